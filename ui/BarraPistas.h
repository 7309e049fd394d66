#pragma once

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QPushButton;

namespace rma {

class TCustomBvDBEditLookup;

// The key-hint row of a form: while one of the form's look-ups has the focus, its buttons show
// that look-up's searches ("F2 Buscar por Código", ...) and a click opens the search. A search
// or message window on top keeps the hints of the field it was opened from.
class BarraPistas : public QWidget
{
    Q_OBJECT
public:
    explicit BarraPistas(QWidget *parent = nullptr);
    ~BarraPistas() override;

    // The hints of a look-up in button order; `busquedas` is the search each button opens (by
    // default its position: F2, F4, F5).
    void anadir(TCustomBvDBEditLookup *campo, const QStringList &textos,
                const QList<int> &busquedas = {});

    QPushButton *boton(int i) const { return m_botones.value(i); }

Q_SIGNALS:
    // Around the search a button opens.
    void antesDeBuscar(TCustomBvDBEditLookup *campo);
    void despuesDeBuscar(TCustomBvDBEditLookup *campo);

private:
    struct Pista
    {
        QPointer<TCustomBvDBEditLookup> campo;
        QStringList textos;
        QList<int> busquedas;
    };
    void actualizar();
    void buscar(int boton);

    QList<Pista> m_pistas;
    QList<QPushButton *> m_botones;
    int m_actual = -1;
    QMetaObject::Connection m_foco;
};

} // namespace rma
