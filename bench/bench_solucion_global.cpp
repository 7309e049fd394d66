// The global solution of a customer RMA on the demo database at scale 10: one RMA of 1,000
// received lines (written with plain SQL, made out to a demo customer with its tax id, so the
// credit note finds its customer; half of the lines entered the SAT warehouse's stock at
// reception, half did not, so their credit moves stock) is credited in one run, as the screen
// does it: all rows selected, "Abono" chosen, Aceptar with the memo, every amount question
// answered 10 and every note question yes. One credit note and one internal RMA hold the 1,000
// lines. Goal: the run in 3 s at most, with the progress window updated for every line.
//
// Then a second RMA of 200 lines is credited with the progress window closed at the 50th line:
// reports how long the stop takes to be honoured (from the close to the end of the run) and the
// longest wait between two checks of the window (the most a close can wait to be seen).
//
// Embedded engine, forced writes off as in the other benchmarks: this measures the module and
// the engine, not the disk. RMA_PERFIL_GLOBAL=1 skips the second part (for a profiler).
#include "ModulosDemo.h"
#include "app/ActualizacionBD.h"
#include "data/Proceso.h"
#include "data/Sentencia.h"
#include "data/ServicioMensajes.h"
#include "herramientas/demo/ConstructorDemo.h"
#include "rma_clientes/SolucionGlobal.h"
#include "rma_clientes/TDatosRMAClientes.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <exception>
#include <vector>

using namespace rma;

namespace {

constexpr int kLineas = 1000;
constexpr int kLineasParada = 200;
constexpr int kPasoParada = 50;
constexpr double kObjetivoSegundos = 3.0;

// Answers yes to every question, shows nothing and counts what the progress window would
// show; the next window can be closed by the "user" at a given check.
class MensajesBench : public ServicioMensajes
{
public:
    MensajesBench() { ServicioMensajes::instalar(this); }
    ~MensajesBench() override { ServicioMensajes::instalar(nullptr); }

    bool preguntar(const QString &) override { return true; }
    void avisar(const QString &) override {}
    void mostrarAviso(const DatosAviso &) override { ++avisos; }
    bool mostrarAvisoNuevo(const DatosAvisoNuevo &) override { return true; }
    bool confirmarProceso(const DatosConfirmacion &) override { return true; }

    std::unique_ptr<Progreso> abrirProgreso(const DatosProgreso &d) override
    {
        actualizaciones = 0;
        comprobaciones = 0;
        cerradaEn = 0;
        mayorEspera = 0;
        ultimaPosicion = 0;
        ultimaComprobacion = reloj.nsecsElapsed();
        momentos.assign(1, ultimaComprobacion);
        maximo = d.maximo;
        return std::make_unique<ProgresoBench>(d, *this);
    }

    int cerrarEnPaso = 0; // 0: never closed
    int actualizaciones = 0;
    int comprobaciones = 0;
    int maximo = 0;
    int ultimaPosicion = 0;
    qint64 cerradaEn = 0; // ns on the reloj when the window was closed
    qint64 mayorEspera = 0; // ns, the longest time between two checks of the window
    qint64 ultimaComprobacion = 0;
    std::vector<qint64> momentos; // ns on the reloj: the window opened, then each line done
    int avisos = 0;
    QElapsedTimer reloj;

private:
    class ProgresoBench : public Progreso
    {
    public:
        ProgresoBench(const DatosProgreso &d, MensajesBench &m) : Progreso(d), m_m(m) {}

    protected:
        void cambiado() override
        {
            ++m_m.actualizaciones;
            if (posicion() != m_m.ultimaPosicion) m_m.momentos.push_back(m_m.reloj.nsecsElapsed());
            m_m.ultimaPosicion = posicion();
        }
        void atenderEventos() override
        {
            ++m_m.comprobaciones;
            const qint64 ahora = m_m.reloj.nsecsElapsed();
            m_m.mayorEspera = std::max(m_m.mayorEspera, ahora - m_m.ultimaComprobacion);
            m_m.ultimaComprobacion = ahora;
            if (m_m.cerrarEnPaso > 0 && m_m.comprobaciones == m_m.cerrarEnPaso) {
                m_m.cerradaEn = ahora;
                detener();
            }
        }

    private:
        MensajesBench &m_m;
    };
};

// CPU time of the whole process (the engine runs in it), in seconds: the machine is shared,
// so the wall time alone can include other programs' turns.
double segundosCpu()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// Mean ms per line of the lines [desde, hasta) of the run, from the progress window's moments.
double msPorLinea(const std::vector<qint64> &momentos, int desde, int hasta)
{
    if (hasta >= static_cast<int>(momentos.size()) || desde >= hasta) return 0;
    return static_cast<double>(momentos[hasta] - momentos[desde]) / 1e6 / (hasta - desde);
}

int contar(Transaccion &t, const QString &sql)
{
    return Sentencia::ejecutarUna(t, sql).value(0).toInt();
}

// One RMA of `lineas` received lines of a non-serialised article in the SAT warehouse, made
// out to the `orden`-th demo customer with a tax id; returns its id.
int crearRMA(Transaccion &t, int lineas, int orden, int numero)
{
    const int articulo =
        Sentencia::ejecutarUna(t, QStringLiteral("SELECT FIRST 1 IDARTICULOS FROM ARTICULOS WHERE "
                                                 "COALESCE(NUMEROSSERIE, 0) = 0 ORDER BY "
                                                 "IDARTICULOS"))
            .value(0)
            .toInt();
    const QVector<QVariant> cliente = Sentencia::ejecutarUna(
        t, QStringLiteral("SELECT FIRST 1 SKIP %1 IDCLIENTES, NOMBRE, NIF FROM CLIENTES WHERE "
                          "(GRUPOEMPRESAS = 1) AND (IDCLIENTES > 2) AND (NIF IS NOT NULL) ORDER "
                          "BY IDCLIENTES")
               .arg(orden));
    const int idCabecera =
        Sentencia::ejecutarUna(
            t,
            QStringLiteral(
                "INSERT INTO CABECERARMACLIENTES (IDCABRMA, RMAASIGNADO, NOMBRE, NIF, REFERENCIA,\n"
                "  FECHAALTA, EMPRESA, SERIE, NUMERO, CLIENTE, FECHALIMITE, ESTADO, ALMACEN,\n"
                "  USUALTA)\n"
                "VALUES (GEN_ID(GENIDCABECERASRMACLIENTES, 1), :RMA, :NOMBRE, :NIF,\n"
                "  'Banco de pruebas', CURRENT_TIMESTAMP, 1, 2, :NUMERO, :CLIENTE,\n"
                "  CURRENT_TIMESTAMP + 30, 'P', 2, 'DEMO')\n"
                "RETURNING IDCABRMA"),
            {{QStringLiteral("RMA"), QStringLiteral("BG-%1").arg(numero)},
             {QStringLiteral("NOMBRE"), cliente.value(1)},
             {QStringLiteral("NIF"), cliente.value(2)},
             {QStringLiteral("NUMERO"), numero},
             {QStringLiteral("CLIENTE"), cliente.value(0)}})
            .value(0)
            .toInt();
    Sentencia s(t);
    s.preparar(QStringLiteral(
        "INSERT INTO LINEASRMACLIENTES (IDLINRMA, CABRMA, LINEA, ARTICULOENTRADA,\n"
        "  NOMBREARTICULO, CANTIDADSALIDA1, CANTIDADENTRADA1, PENDIENTERECEPCION,\n"
        "  RECEPCIONADOENALMACEN, ALMACENENTRADA, FECHARECEPCION, ESTADOARTICULO, GARANTIA,\n"
        "  DETALLEAVERIA, SOLUCIONADO)\n"
        "VALUES (GEN_ID(GENIDLINEASRMACLIENTES, 1), :CAB, :LINEA, :ARTICULO,\n"
        "  'Artículo devuelto', 1, 1, 1, :ENALMACEN, 2, CURRENT_TIMESTAMP, 'P', 1,\n"
        "  'No funciona', 0)"));
    for (int n = 1; n <= lineas; ++n) {
        s.fijar(QStringLiteral("CAB"), idCabecera);
        s.fijar(QStringLiteral("LINEA"), n);
        s.fijar(QStringLiteral("ARTICULO"), articulo);
        s.fijar(QStringLiteral("ENALMACEN"), n % 2);
        s.ejecutar();
    }
    t.commitRetaining();
    return idCabecera;
}

// The screen's run on the RMA: every row selected, "Abono", Aceptar.
SolucionGlobal::Resultado acreditar(ModulosDemo &demo, int idCabecera)
{
    TDatosRMAClientes &rma = demo.rma();
    rma.abrirRMA(idCabecera);
    SolucionGlobal s(rma, demo.modulos.contexto);
    s.CargarRMA(idCabecera);
    s.SeleccionarTodos();
    if (!s.ElegirSolucion(SolucionGlobal::Abono)) return {};
    return s.Aceptar(QStringLiteral("Abono global"),
                     [](const QString &) { return QStringLiteral("10"); });
}

bool medir(const ParametrosConexion &p, const QString &rutaLocal, const QString &carpeta)
{
    std::printf("Motor embebido\n");
    std::fflush(stdout);
    OpcionesDemo opciones;
    opciones.escala = 10;
    QElapsedTimer reloj;
    reloj.start();
    ConstructorDemo(opciones).crear(p, rutaLocal);
    {
        Conexion administrador;
        administrador.conectar(p);
        ActualizacionBD(administrador, carpeta).ActualizarBD();
    }
    std::printf("  base de demostración (escala 10) y tablas del módulo: %.1f s\n",
                static_cast<double>(reloj.elapsed()) / 1000.0);
    MensajesBench mensajes;
    mensajes.reloj.start();
    ModulosDemo demo(p);
    demo.preferencias.EmpresaCliente = ConstructorDemo::kIdClienteEmpresaDemo;
    demo.preferencias.IdSerieDocumentoAbono = ConstructorDemo::kIdSerieAbonos;
    demo.preferencias.NoSolicitarRMACliente = 0;
    demo.rma().usarPreferencias(demo.preferencias);
    Transaccion &t = demo.transaccion();
    const int rma = crearRMA(t, kLineas, 0, 980000);
    const int rmaParada = crearRMA(t, kLineasParada, 1, 980001);
    const QString sqlAlbaranes = QStringLiteral("SELECT COUNT(*) FROM ALBARANESVENTA");
    const QString sqlInternos = QStringLiteral("SELECT COUNT(*) FROM CABECERARMACLIENTES");
    const int albaranesAntes = contar(t, sqlAlbaranes);
    const int internosAntes = contar(t, sqlInternos);

    reloj.restart();
    const double cpuAntes = segundosCpu();
    const SolucionGlobal::Resultado r = acreditar(demo, rma);
    const double segundos = static_cast<double>(reloj.nsecsElapsed()) / 1e9;
    const double cpu = segundosCpu() - cpuAntes;
    const int albaranes = contar(t, sqlAlbaranes) - albaranesAntes;
    const int internos = contar(t, sqlInternos) - internosAntes;
    const int lineasAlbaran =
        r.idAlbaran > 0
            ? contar(t, QStringLiteral("SELECT COUNT(*) FROM LINEASALBARANVENTA WHERE "
                                       "ALBARANVENTA = %1")
                            .arg(r.idAlbaran))
            : 0;
    const bool completa = r.fallo.isEmpty() && r.solucionadas.size() == kLineas &&
                          albaranes == 1 && lineasAlbaran == kLineas && internos == 1;
    std::printf("  Abono global de %d líneas: %d solucionadas, %d albarán(es) con %d líneas, "
                "%d RMA interno(s) %s%s%s\n",
                kLineas, static_cast<int>(r.solucionadas.size()), albaranes, lineasAlbaran,
                internos, completa ? "OK" : "INCOMPLETA", r.fallo.isEmpty() ? "" : ": ",
                r.fallo.toLocal8Bit().constData());
    std::printf("  tiempo: %.2f s (CPU %.2f s), %.2f ms por línea (objetivo %.0f s) %s\n",
                segundos, cpu, segundos * 1000.0 / kLineas, kObjetivoSegundos,
                segundos <= kObjetivoSegundos ? "OK" : "POR DEBAJO DEL OBJETIVO");
    // A cost that grows with the lines already done shows as later lines slower than early ones.
    std::printf("  ms por línea: líneas 1-100 %.2f, 451-550 %.2f, 901-1000 %.2f\n",
                msPorLinea(mensajes.momentos, 0, 100), msPorLinea(mensajes.momentos, 450, 550),
                msPorLinea(mensajes.momentos, 900, 1000));
    const bool progreso = mensajes.maximo == kLineas && mensajes.ultimaPosicion == kLineas &&
                          mensajes.actualizaciones >= kLineas &&
                          mensajes.comprobaciones >= kLineas;
    std::printf("  ventana de progreso: máximo %d, %d actualizaciones, %d comprobaciones, "
                "posición final %d, mayor espera entre comprobaciones %.1f ms %s\n",
                mensajes.maximo, mensajes.actualizaciones, mensajes.comprobaciones,
                mensajes.ultimaPosicion, static_cast<double>(mensajes.mayorEspera) / 1e6,
                progreso ? "OK" : "SIN ACTUALIZAR");
    std::fflush(stdout);
    if (qEnvironmentVariableIntValue("RMA_PERFIL_GLOBAL") == 1)
        return completa && progreso && segundos <= kObjetivoSegundos;

    mensajes.cerrarEnPaso = kPasoParada;
    const SolucionGlobal::Resultado rp = acreditar(demo, rmaParada);
    const qint64 fin = mensajes.reloj.nsecsElapsed();
    const double msParada =
        mensajes.cerradaEn > 0 ? static_cast<double>(fin - mensajes.cerradaEn) / 1e6 : -1;
    const bool parada = rp.detenida && rp.solucionadas.size() == kPasoParada;
    std::printf("  parada a la línea %d de %d: %s, %d solucionadas; de cerrar la ventana al "
                "final de la ejecución %.1f ms; mayor espera entre comprobaciones %.1f ms %s\n",
                kPasoParada, kLineasParada, rp.detenida ? "detenida" : "NO DETENIDA",
                static_cast<int>(rp.solucionadas.size()), msParada,
                static_cast<double>(mensajes.mayorEspera) / 1e6, parada ? "OK" : "FALLO");
    std::fflush(stdout);
    return completa && progreso && parada && segundos <= kObjetivoSegundos;
}

} // namespace

int main(int argc, char **argv)
{
    prepararProceso();
    QCoreApplication app(argc, argv);
    bool cumple = true;
    try {
        QTemporaryDir carpeta(QDir::tempPath() + QStringLiteral("/bench_solucion_global_XXXXXX"));
        const QString ruta = carpeta.path() + QStringLiteral("/demo.fdb");
        ParametrosConexion p;
        p.baseDatos = ruta;
        p.usuario = QStringLiteral("SYSDBA");
        p.clave = QStringLiteral("masterkey");
        p.escrituraForzada = false;
        cumple = medir(p, ruta, carpeta.path());
    } catch (const std::exception &e) {
        std::printf("fallo: %s\n", e.what());
        return 1;
    }
    std::fflush(stdout);
    return cumple ? 0 : 1;
}
