// The customer RMA maintenance screen opened on its list tab, on the demo database (its sample
// RMAs, one row per line: 37 rows of 58 columns), with and without the desktop's accessibility
// bridge. Desktops that start the screen reader stack turn the bridge on for every Qt program.
//
// The program measures itself in child processes, each opening the screen five times (the
// first opening of a process pays for fonts, styles and the first queries):
//   - offscreen, no accessibility;
//   - on an X server (xvfb-run), no accessibility;
//   - on an X server, in a D-Bus session (dbus-run-session) with the AT-SPI bridge forced on
//     (QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1; the child checks QAccessible::isActive());
//   - the same with a screen reader at work: another connection registers for every event and,
//     once the list is painted, reads what the window shows (role, state, name and children of
//     every object on the screen), as a screen reader does when a window appears. That time
//     ends when the reader has read the last object: the program answers every question on its
//     main thread, so until then the user hears nothing. RMA_BENCH_LEER_TODO=1 makes it read
//     hidden objects too (as accessibility inspectors do); RMA_BENCH_DETALLE=1 prints the
//     objects read by AT-SPI role.
// Measured: from creating the screen to its list painted (and, with the reader, read).
// Goal: under 300 ms with the bridge on. The time with the reader at work is for reference: it
// grows with the objects on the screen (four round trips through the bus each, on the
// program's main thread), and the grid's cells are most of them.
//
// Needs xvfb-run (xvfb), dbus-run-session and dbus-daemon (dbus), and the AT-SPI bus and
// registry (at-spi2-core). RMA_BENCH_BASE=RUTA.fdb measures on that database instead of
// building the demo.
#include "ModulosDemo.h"
#include "contexto/Preferencias.h"
#include "data/Proceso.h"
#include "data/TbvIBQuery.h"
#include "herramientas/demo/ConstructorDemo.h"
#include "herramientas/demo/DemoRMAClientes.h"
#include "rma_clientes/TDatosRMAClientes.h"
#include "rma_clientes/pantallas/TFormMantenimientoRMAClientes.h"
#include "ui/TbvDBGrid.h"

#include <QAccessible>
#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>
#include <memory>
#include <vector>

using namespace rma;

namespace {

constexpr int kAperturas = 5;
constexpr double kObjetivoMs = 300;
const char *const kMarcaMedir = "--medir";
const char *const kMarcaPuente = "--puente";
const char *const kMarcaLector = "--lector";

const QString kRegistro = QStringLiteral("org.a11y.atspi.Registry");
const QString kRaiz = QStringLiteral("/org/a11y/atspi/accessible/root");
const QString kAccesible = QStringLiteral("org.a11y.atspi.Accessible");

// Counts the paints of a widget.
class ContadorPintados : public QObject
{
public:
    int pintados = 0;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (evento->type() == QEvent::Paint) ++pintados;
        return QObject::eventFilter(objeto, evento);
    }
};

// The screen reader's reading of the program's tree, on a connection and a thread of its own
// (a screen reader is another process): the objects of every application on the registry's
// desktop, depth first, four questions each.
class LecturaArbol : public QThread
{
public:
    explicit LecturaArbol(const QString &direccion)
        : m_direccion(direccion), m_todo(qEnvironmentVariableIntValue("RMA_BENCH_LEER_TODO") == 1)
    {
    }
    std::atomic<int> objetos{0};
    std::atomic<int> fallos{0};
    QMap<uint, int> papeles; // objects read by AT-SPI role; read once the thread has finished

protected:
    void run() override
    {
        QDBusConnection c = QDBusConnection::connectToBus(
            m_direccion, QStringLiteral("lectura_%1").arg(reinterpret_cast<quintptr>(this)));
        for (const auto &[servicio, ruta] : hijos(c, kRegistro, kRaiz))
            leer(c, servicio, ruta, 0);
        QDBusConnection::disconnectFromBus(c.name());
    }

private:
    using Referencia = std::pair<QString, QString>; // bus name, object path

    QList<Referencia> hijos(QDBusConnection &c, const QString &servicio, const QString &ruta)
    {
        const QDBusMessage r = c.call(
            QDBusMessage::createMethodCall(servicio, ruta, kAccesible, QStringLiteral("GetChildren")));
        QList<Referencia> lista;
        if (r.type() != QDBusMessage::ReplyMessage || r.arguments().isEmpty()) {
            ++fallos;
            return lista;
        }
        const QDBusArgument a = r.arguments().constFirst().value<QDBusArgument>();
        a.beginArray();
        while (!a.atEnd()) {
            QString nombre;
            QDBusObjectPath camino;
            a.beginStructure();
            a >> nombre >> camino;
            a.endStructure();
            lista.append({nombre, camino.path()});
        }
        a.endArray();
        return lista;
    }

    // Role, state and name of the object; then its children, unless it is not on the screen
    // (a hidden tab, a cell scrolled away): readers present what the user can see.
    void leer(QDBusConnection &c, const QString &servicio, const QString &ruta, int nivel)
    {
        constexpr uint kPapelAplicacion = 75; // ATSPI_ROLE_APPLICATION
        constexpr uint kEnPantalla = 1u << 25; // ATSPI_STATE_SHOWING
        if (nivel > 60 || ruta == QLatin1String("/org/a11y/atspi/null")) return;
        ++objetos;
        uint papel = 0;
        const QDBusMessage rp = c.call(
            QDBusMessage::createMethodCall(servicio, ruta, kAccesible, QStringLiteral("GetRole")));
        if (rp.type() == QDBusMessage::ReplyMessage && !rp.arguments().isEmpty()) {
            papel = rp.arguments().constFirst().toUInt();
            ++papeles[papel];
        } else {
            ++fallos;
        }
        bool enPantalla = false;
        const QDBusMessage re = c.call(
            QDBusMessage::createMethodCall(servicio, ruta, kAccesible, QStringLiteral("GetState")));
        if (re.type() == QDBusMessage::ReplyMessage && !re.arguments().isEmpty()) {
            const auto estado =
                qdbus_cast<QList<uint>>(re.arguments().constFirst().value<QDBusArgument>());
            enPantalla = !estado.isEmpty() && (estado.constFirst() & kEnPantalla);
        } else {
            ++fallos;
        }
        QDBusMessage nombre = QDBusMessage::createMethodCall(
            servicio, ruta, QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("Get"));
        nombre << kAccesible << QStringLiteral("Name");
        if (c.call(nombre).type() != QDBusMessage::ReplyMessage) ++fallos;
        if (!enPantalla && papel != kPapelAplicacion && !m_todo) return;
        for (const auto &[s, r] : hijos(c, servicio, ruta))
            leer(c, s, r, nivel + 1);
    }

    QString m_direccion;
    bool m_todo; // also what is not on the screen, as accessibility inspectors do
};

double mediana(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Apertura
{
    double ms = 0;
    int filas = -1, columnas = -1, objetosLeidos = 0;
};

// One opening of the screen on its list: from creating the screen in a window of its own (as
// the main window's container holds it) to the list grid painted with its rows and, when there
// is a reader (`direccionLector`), to the reader done with the window.
Apertura abrirLista(TDatosRMAClientes &rma, const QString &direccionLector)
{
    Apertura a;
    QElapsedTimer reloj;
    reloj.start();
    auto ventana = std::make_unique<QWidget>();
    ventana->resize(1366, 768);
    auto *pantalla = new TFormMantenimientoRMAClientes(rma, ventana.get());
    pantalla->resize(ventana->size());
    TbvDBGrid *rejilla = pantalla->bvDBGridLista();
    ContadorPintados contador;
    rejilla->viewport()->installEventFilter(&contador);
    ventana->show();
    // The event loop waits as the program's own does (a busy loop would steal the processor
    // from the reader).
    {
        QEventLoop bucle;
        QTimer vigilante;
        QElapsedTimer espera;
        espera.start();
        QObject::connect(&vigilante, &QTimer::timeout, &bucle, [&] {
            if ((contador.pintados > 0 && pantalla->PageControl()->currentIndex() == 0) ||
                espera.elapsed() > 10000)
                bucle.quit();
        });
        vigilante.start(1);
        bucle.exec();
    }
    if (contador.pintados == 0) std::printf("¡la lista no llegó a pintarse!\n");
    if (!direccionLector.isEmpty()) {
        LecturaArbol lectura(direccionLector);
        QEventLoop bucle;
        QObject::connect(&lectura, &QThread::finished, &bucle, &QEventLoop::quit);
        lectura.start();
        bucle.exec();
        a.objetosLeidos = lectura.objetos;
        if (qEnvironmentVariableIsSet("RMA_BENCH_DETALLE")) {
            std::printf("objetos leídos por papel AT-SPI:");
            for (auto it = lectura.papeles.cbegin(); it != lectura.papeles.cend(); ++it)
                std::printf(" %u:%d", it.key(), it.value());
            std::printf("\n");
        }
        if (lectura.fallos > 0) std::printf("%d preguntas del lector sin respuesta\n", lectura.fallos.load());
    }
    a.ms = static_cast<double>(reloj.nsecsElapsed()) / 1e6;
    a.filas = rejilla->model() ? rejilla->model()->rowCount() : -1;
    a.columnas = rejilla->model() ? rejilla->model()->columnCount() : -1;
    ventana.reset();
    rma.RxCabeceraClientes.cerrar();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return a;
}

// Asks the session for the accessibility bus (which starts it, as a desktop session does
// before any program runs: Qt's bridge waits for it to appear) and waits for the bridge to
// turn on. With `lector`, another connection registers for every object, window and focus
// event, as a screen reader does: only then does the bridge send its events. Returns the
// accessibility bus's address, empty when the bridge did not turn on.
QString activarAccesibilidad(bool lector)
{
    const QDBusReply<QString> direccion =
        QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
            QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
            QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")));
    if (!direccion.isValid()) {
        std::printf("sin bus de accesibilidad: %s\n", qPrintable(direccion.error().message()));
        return {};
    }
    QElapsedTimer espera;
    espera.start();
    while (!QAccessible::isActive() && espera.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    if (!QAccessible::isActive()) return {};
    if (!lector) return direccion.value();
    QDBusConnection conexion =
        QDBusConnection::connectToBus(direccion.value(), QStringLiteral("lector_pantalla"));
    for (const char *evento : {"object:", "window:", "focus:"}) {
        QDBusMessage m = QDBusMessage::createMethodCall(
            kRegistro, QStringLiteral("/org/a11y/atspi/registry"), kRegistro,
            QStringLiteral("RegisterEvent"));
        m << QString::fromLatin1(evento) << QStringList() << QString();
        const QDBusMessage r = conexion.call(m);
        if (r.type() == QDBusMessage::ErrorMessage) {
            std::printf("el registro de AT-SPI no aceptó %s: %s\n", evento,
                        qPrintable(r.errorMessage()));
            return {};
        }
    }
    // The bridge asks the registry for the listeners when it hears of a new one.
    espera.restart();
    while (espera.elapsed() < 500)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    return direccion.value();
}

// The measuring child: prints one line "RESULTADO <first> <median of the rest> <rows>
// <columns> <accessibility active> <objects the reader read>".
int medir(int argc, char **argv, const QString &ruta, bool accesible, bool lector)
{
    QApplication app(argc, argv);
    QString direccion;
    if (accesible) {
        direccion = activarAccesibilidad(lector);
        if (direccion.isEmpty()) return 1;
    }
    ParametrosConexion p;
    p.baseDatos = ruta;
    p.usuario = QStringLiteral("SYSDBA");
    p.clave = QStringLiteral("masterkey");
    try {
        ModulosDemo demo(p);
        demo.preferencias.ModoLista = 1;
        std::vector<double> tiempos;
        Apertura a;
        for (int i = 0; i < kAperturas; ++i) {
            a = abrirLista(demo.rma(), lector ? direccion : QString());
            tiempos.push_back(a.ms);
        }
        const double primera = tiempos.front();
        tiempos.erase(tiempos.begin());
        std::printf("RESULTADO %.1f %.1f %d %d %d %d\n", primera, mediana(tiempos), a.filas,
                    a.columnas, QAccessible::isActive() ? 1 : 0, a.objetosLeidos);
    } catch (const std::exception &e) {
        std::printf("fallo: %s\n", e.what());
        return 1;
    }
    std::fflush(stdout);
    return 0;
}

struct Medida
{
    bool hecha = false;
    double primera = 0, resto = 0;
    int filas = 0, columnas = 0, objetosLeidos = 0;
    bool accesible = false;
};

Medida lanzar(const QString &programa, const QStringList &argumentos,
              const QProcessEnvironment &entorno)
{
    QProcess hijo;
    hijo.setProcessEnvironment(entorno);
    hijo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    hijo.start(programa, argumentos);
    Medida m;
    if (!hijo.waitForFinished(600000)) {
        std::printf("  %s no terminó: %s\n", qPrintable(programa), qPrintable(hijo.errorString()));
        hijo.kill();
        hijo.waitForFinished();
        return m;
    }
    const QList<QByteArray> lineas = hijo.readAllStandardOutput().split('\n');
    for (const QByteArray &linea : lineas) {
        const QList<QByteArray> partes = linea.trimmed().split(' ');
        if (partes.value(0) == "RESULTADO" && partes.size() == 7) {
            m.hecha = true;
            m.primera = partes[1].toDouble();
            m.resto = partes[2].toDouble();
            m.filas = partes[3].toInt();
            m.columnas = partes[4].toInt();
            m.accesible = partes[5] == "1";
            m.objetosLeidos = partes[6].toInt();
        } else if (!linea.trimmed().isEmpty()) {
            std::printf("  %s\n", linea.constData());
        }
    }
    return m;
}

void informar(const char *variante, const Medida &m)
{
    if (!m.hecha) {
        std::printf("%-42s sin medida\n", variante);
        return;
    }
    std::printf("%-42s primera %7.1f ms, siguientes (mediana de %d) %7.1f ms; %d filas x %d "
                "columnas; accesibilidad %s",
                variante, m.primera, kAperturas - 1, m.resto, m.filas, m.columnas,
                m.accesible ? "activa" : "inactiva");
    if (m.objetosLeidos > 0) std::printf("; %d objetos leídos", m.objetosLeidos);
    std::printf("\n");
}

} // namespace

int main(int argc, char **argv)
{
    prepararProceso();
    if (argc >= 3 && qstrcmp(argv[1], kMarcaMedir) == 0) {
        const QByteArray modo = argc >= 4 ? QByteArray(argv[3]) : QByteArray();
        return medir(argc, argv, QString::fromLocal8Bit(argv[2]),
                     modo == kMarcaPuente || modo == kMarcaLector, modo == kMarcaLector);
    }

    QCoreApplication app(argc, argv);
    QTemporaryDir carpeta(QDir::tempPath() + QStringLiteral("/bench_lista_accesible_XXXXXX"));
    QString ruta = qEnvironmentVariable("RMA_BENCH_BASE");
    if (ruta.isEmpty()) {
        ruta = carpeta.path() + QStringLiteral("/demo.fdb");
        ParametrosConexion p;
        p.baseDatos = ruta;
        p.usuario = QStringLiteral("SYSDBA");
        p.clave = QStringLiteral("masterkey");
        try {
            QElapsedTimer reloj;
            reloj.start();
            ConstructorDemo constructor;
            constructor.alCompletar([&](const ParametrosConexion &parametros) {
                completarDemoModulo(parametros, OpcionesRMAClientesDemo{}, carpeta.path());
            });
            constructor.crear(p, ruta);
            std::printf("Base de datos de demostración con sus RMAs de ejemplo creada en %.1f s\n",
                        static_cast<double>(reloj.elapsed()) / 1000.0);
        } catch (const std::exception &e) {
            std::printf("fallo: %s\n", e.what());
            return 1;
        }
    }

    const QString yo = QCoreApplication::applicationFilePath();
    const QStringList medir{QString::fromLatin1(kMarcaMedir), ruta};
    QProcessEnvironment base = QProcessEnvironment::systemEnvironment();
    base.remove(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"));
    base.remove(QStringLiteral("QT_ACCESSIBILITY"));

    std::printf("Pestaña lista de Mto. RMA de Clientes, desde crear la pantalla hasta la lista "
                "pintada, %d aperturas por variante:\n",
                kAperturas);
    QProcessEnvironment offscreen = base;
    offscreen.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    informar("offscreen, sin accesibilidad:", lanzar(yo, medir, offscreen));

    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    const QString dbus = QStandardPaths::findExecutable(QStringLiteral("dbus-run-session"));
    if (xvfb.isEmpty() || dbus.isEmpty()) {
        std::printf("Faltan xvfb-run o dbus-run-session (paquetes xvfb y dbus): sin medida con "
                    "el puente de accesibilidad.\n");
        return 1;
    }
    QProcessEnvironment x = base;
    x.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    const QStringList servidorX{QStringLiteral("-a"), QStringLiteral("-s"),
                                QStringLiteral("-screen 0 1600x1000x24")};
    informar("X (xvfb), sin accesibilidad:", lanzar(xvfb, servidorX + QStringList{yo} + medir, x));

    QProcessEnvironment accesible = x;
    accesible.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    const QStringList enSesion = servidorX + QStringList{dbus, QStringLiteral("--"), yo} + medir;
    const Medida puente =
        lanzar(xvfb, enSesion + QStringList{QString::fromLatin1(kMarcaPuente)}, accesible);
    informar("X y D-Bus, puente AT-SPI activo:", puente);
    std::printf("  (con lector: hasta la lista pintada y leída por el lector)\n");
    const Medida lector =
        lanzar(xvfb, enSesion + QStringList{QString::fromLatin1(kMarcaLector)}, accesible);
    informar("X y D-Bus, puente activo, con lector:", lector);
    const auto veredicto = [](const char *variante, const Medida &m) {
        const bool ok =
            m.hecha && m.accesible && m.primera < kObjetivoMs && m.resto < kObjetivoMs;
        std::printf("%s: objetivo %.0f ms %s\n", variante, kObjetivoMs,
                    !m.hecha       ? "SIN MEDIDA"
                    : !m.accesible ? "SIN MEDIDA (la accesibilidad no llegó a activarse)"
                    : ok           ? "OK"
                                   : "POR ENCIMA DEL OBJETIVO");
        return ok;
    };
    const bool okPuente = veredicto("Con el puente de accesibilidad", puente);
    // The reader's time is for reference: it grows with the objects on the screen and depends
    // on the reader, not only on the program.
    veredicto("Con el lector de pantalla (referencia)", lector);
    std::fflush(stdout);
    return okPuente ? 0 : 1;
}
