#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QSocketNotifier;

namespace rma {

// The end of the session reaches the program as a signal: SIGTERM at logout or shutdown,
// SIGHUP when its terminal goes, SIGINT for Ctrl+C. While an object of this class lives, those
// signals no longer end the program on the spot: the handler only writes the signal's number
// to a pipe (nothing else is safe inside a handler) and the event loop, reading it, emits
// terminacionPedida() so that the program closes in order.
//
// The embedded database engine puts its own handler on SIGINT and SIGTERM at the process's
// first attachment (it shuts the engine down and leaves the program running without its
// database): start-up calls reinstalar() once connected to take them back.
//
// One object per process; the handlers in place before it come back when it goes.
class TerminacionPorSenal : public QObject
{
    Q_OBJECT

public:
    explicit TerminacionPorSenal(QObject *parent = nullptr);
    ~TerminacionPorSenal() override;

    static const QList<int> &senales();
    // "SIGTERM", "SIGHUP", "SIGINT".
    static QString nombre(int senal);
    // Puts this program's handler back on every signal (after someone else took one); does
    // nothing while no object lives.
    static void reinstalar();

    // A signal already arrived (also before anyone was connected to terminacionPedida).
    bool pedida() const { return m_senal != 0; }
    int senal() const { return m_senal; }

Q_SIGNALS:
    // Once, for the first signal that arrives.
    void terminacionPedida(int senal);

private:
    void leer();

    QSocketNotifier *m_aviso = nullptr;
    int m_senal = 0;
};

} // namespace rma
