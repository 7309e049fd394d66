#include "app/TerminacionPorSenal.h"

#include <QDebug>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>

namespace rma {

namespace {

constexpr int kSenales[] = {SIGTERM, SIGHUP, SIGINT};

// The pipe's ends: the handler writes, the event loop reads. -1 while no object lives.
int g_escritura = -1;
int g_lectura = -1;
// The handlers found when the object was made, one per kSenales.
struct sigaction g_anteriores[std::size(kSenales)];

void alRecibir(int senal)
{
    // Only async-signal-safe calls: write(2), and errno left as it was found.
    const int errnoGuardado = errno;
    const unsigned char byte = static_cast<unsigned char>(senal);
    if (g_escritura >= 0) {
        const ssize_t escritos = ::write(g_escritura, &byte, 1);
        (void)escritos; // a full pipe already holds a request
    }
    errno = errnoGuardado;
}

void instalarManejador(int senal, struct sigaction *anterior)
{
    struct sigaction accion = {};
    accion.sa_handler = alRecibir;
    sigemptyset(&accion.sa_mask);
    // Interrupted system calls resume: the rest of the program never sees EINTR from this.
    accion.sa_flags = SA_RESTART;
    if (::sigaction(senal, &accion, anterior) != 0)
        qWarning().noquote() << "No se pudo atender la señal" << TerminacionPorSenal::nombre(senal);
}

} // namespace

const QList<int> &TerminacionPorSenal::senales()
{
    static const QList<int> s(std::begin(kSenales), std::end(kSenales));
    return s;
}

QString TerminacionPorSenal::nombre(int senal)
{
    switch (senal) {
    case SIGTERM:
        return QStringLiteral("SIGTERM");
    case SIGHUP:
        return QStringLiteral("SIGHUP");
    case SIGINT:
        return QStringLiteral("SIGINT");
    default:
        return QStringLiteral("señal %1").arg(senal);
    }
}

TerminacionPorSenal::TerminacionPorSenal(QObject *parent) : QObject(parent)
{
    if (g_escritura >= 0) {
        qWarning() << "TerminacionPorSenal: ya hay otra instalada; esta no hace nada.";
        return;
    }
    int extremos[2];
    if (::pipe2(extremos, O_CLOEXEC | O_NONBLOCK) != 0) {
        qWarning() << "TerminacionPorSenal: no se pudo crear la tubería:" << errno;
        return;
    }
    g_lectura = extremos[0];
    g_escritura = extremos[1];
    m_aviso = new QSocketNotifier(g_lectura, QSocketNotifier::Read, this);
    connect(m_aviso, &QSocketNotifier::activated, this, &TerminacionPorSenal::leer);
    for (size_t i = 0; i < std::size(kSenales); ++i)
        instalarManejador(kSenales[i], &g_anteriores[i]);
}

TerminacionPorSenal::~TerminacionPorSenal()
{
    if (!m_aviso) return;
    for (size_t i = 0; i < std::size(kSenales); ++i)
        ::sigaction(kSenales[i], &g_anteriores[i], nullptr);
    delete m_aviso;
    ::close(g_escritura);
    ::close(g_lectura);
    g_escritura = g_lectura = -1;
}

void TerminacionPorSenal::reinstalar()
{
    if (g_escritura < 0) return;
    for (int senal : kSenales) {
        struct sigaction actual = {};
        if (::sigaction(senal, nullptr, &actual) == 0 && actual.sa_handler == alRecibir) continue;
        // What the other handler was is not kept: it stays replaced for the program's life.
        instalarManejador(senal, nullptr);
    }
}

void TerminacionPorSenal::leer()
{
    unsigned char bytes[16];
    ssize_t leidos = 0;
    while ((leidos = ::read(g_lectura, bytes, sizeof bytes)) > 0) {
        if (m_senal != 0) continue;
        m_senal = bytes[0];
        Q_EMIT terminacionPedida(m_senal);
    }
}

} // namespace rma
