// The multiple reception of customer RMAs on the demo database at scale 10: 500 RMAs of 10
// serialised lines each (5,000 lines, written with plain SQL, each with its own unit in
// NUMEROSSERIE) are loaded RMA by RMA in the reception grid, all ticked and received with a
// date, a location, the SAT warehouse and the stock entry on. Goal: the 5,000 lines received in
// 5 s at most (1,000 lines/s), with the progress window updated for every line. Then 50 more
// RMAs are received with the progress window closed halfway: the loop must stop at once.
//
// Runs on the embedded engine and, when RMA_PRUEBAS_SERVIDOR and RMA_PRUEBAS_CLAVE are set (see
// bench_concurrencia.cpp), again on that server. The database's forced writes are off, as in
// the other benchmarks: this measures the module and the engine, not the disk.
#include "ModulosDemo.h"
#include "app/ActualizacionBD.h"
#include "data/Proceso.h"
#include "data/Sentencia.h"
#include "data/ServicioMensajes.h"
#include "herramientas/demo/ConstructorDemo.h"
#include "rma_clientes/RecepcionMultiple.h"
#include "rma_clientes/TDatosRMAClientes.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <exception>

using namespace rma;

namespace {

// With 10 lines each, the 500 RMAs give the 5,000 rows that `completa` requires of the grid, of
// the reception and of each database count.
constexpr int kRMAs = 500;
constexpr int kLineasPorRMA = 10;
// 50 RMAs of 10 lines give the 500-row halted reception, whose window is closed at step 250.
constexpr int kRMAsParada = 50;
// Also gives the printed target rate: 5,000 lines / 5 s = 1,000 lines/s.
constexpr double kObjetivoSegundos = 5.0;

// A message service that answers yes, shows nothing and counts what the progress window
// would show; the window of the next reception can be closed by the "user" at a given step.
class MensajesBench : public ServicioMensajes
{
public:
    // Registers itself as the process-wide message service for its lifetime and unregisters on
    // destruction, so it must outlive every reception that reports through it.
    MensajesBench() { ServicioMensajes::instalar(this); }
    ~MensajesBench() override { ServicioMensajes::instalar(nullptr); }

    // Every question is answered yes, so no reception step waits on a dialog.
    bool preguntar(const QString &) override { return true; }
    void avisar(const QString &) override {}
    void mostrarAviso(const DatosAviso &) override { ++avisos; }
    bool mostrarAvisoNuevo(const DatosAvisoNuevo &) override { return true; }
    bool confirmarProceso(const DatosConfirmacion &) override { return true; }

    // Counters are reset per progress window, so the figures read after each Aceptar belong to
    // that reception only; the first reception's figures are printed before the second one opens
    // its window.
    std::unique_ptr<Progreso> abrirProgreso(const DatosProgreso &d) override
    {
        actualizaciones = 0;
        comprobaciones = 0;
        cerradaEn = 0;
        return std::make_unique<ProgresoBench>(d, *this);
    }

    // Compared with `comprobaciones`, which counts from 1; the window closes on exactly that
    // check.
    int cerrarEnPaso = 0; // 0: never closed
    int actualizaciones = 0;
    int comprobaciones = 0;
    // Stays 0 when the window is never closed.
    qint64 cerradaEn = 0; // ns on the reloj when the window was closed
    int avisos = 0;
    QElapsedTimer reloj;

private:
    class ProgresoBench : public Progreso
    {
    public:
        // Holds a reference to the service, so a progress object must not outlive the
        // MensajesBench that made it.
        ProgresoBench(const DatosProgreso &d, MensajesBench &m) : Progreso(d), m_m(m) {}

    protected:
        // Every progress change counts once; `progresoOk` needs at least one per received line.
        void cambiado() override { ++m_m.actualizaciones; }
        // Called at each stop check of the loop. When the count reaches `cerrarEnPaso` (250 in the
        // halted run), it stamps the time and calls detener, as a user closing the window would.
        void atenderEventos() override
        {
            ++m_m.comprobaciones;
            if (m_m.cerrarEnPaso > 0 && m_m.comprobaciones == m_m.cerrarEnPaso) {
                m_m.cerradaEn = m_m.reloj.nsecsElapsed();
                detener();
            }
        }

    private:
        MensajesBench &m_m;
    };
};

// `cuantas` RMAs of kLineasPorRMA lines, each line with a new sold unit of a serialised article;
// returns the first and last header ids.
QPair<int, int> crearRMAs(Transaccion &t, int cuantas, int desdeNumero)
{
    // Reads the generator with increment 0, so it does not advance. The block's GEN_ID(...,1) then
    // hands out primero, primero+1, … one per header. Example: at 500 it returns 501, and 50
    // headers get 501..550. The range assumes the customer query yields `cuantas` rows and no
    // other writer uses the generator meanwhile.
    const int primero =
        Sentencia::ejecutarUna(t, QStringLiteral("SELECT GEN_ID(GENIDCABECERASRMACLIENTES, 0) "
                                                 "FROM RDB$DATABASE"))
            .value(0)
            .toInt() +
        1;
    Sentencia bloque(t);
    // Each of the first `cuantas` group-1 customers with id above 2 gets one header numbered
    // desdeNumero + I. Its lines are the first kLineasPorRMA serialised articles after skipping
    // MOD(I, 5), so I = 7 skips 2 and neighbouring RMAs start on different articles. Each line
    // gets a new unit sold to that customer (DISPONIBLE 0, 'VEN') for the reception to bring back.
    bloque.preparar(
        QStringLiteral(
            "EXECUTE BLOCK AS\n"
            "DECLARE I INTEGER = 0;\n"
            "DECLARE J INTEGER;\n"
            "DECLARE CAB INTEGER;\n"
            "DECLARE CLI INTEGER;\n"
            "DECLARE NOMBRECLI VARCHAR(50);\n"
            "DECLARE ART INTEGER;\n"
            "DECLARE NOMBREART VARCHAR(50);\n"
            "DECLARE SERIE INTEGER;\n"
            "BEGIN\n"
            "  FOR SELECT FIRST %1 IDCLIENTES, NOMBRE FROM CLIENTES\n"
            "    WHERE GRUPOEMPRESAS = 1 AND IDCLIENTES > 2 ORDER BY IDCLIENTES\n"
            "    INTO :CLI, :NOMBRECLI DO BEGIN\n"
            "    CAB = GEN_ID(GENIDCABECERASRMACLIENTES, 1);\n"
            "    INSERT INTO CABECERARMACLIENTES (IDCABRMA, RMAASIGNADO, NOMBRE, FECHAALTA, "
            "EMPRESA,\n"
            "      SERIE, NUMERO, CLIENTE, FECHALIMITE, ESTADO, ALMACEN, USUALTA)\n"
            "    VALUES (:CAB, 'BR-' || (%2 + :I), :NOMBRECLI, CURRENT_TIMESTAMP, 1, 2, %2 + :I,\n"
            "      :CLI, CURRENT_TIMESTAMP + 30, 'P', 2, 'DEMO');\n"
            "    J = 1;\n"
            "    FOR SELECT FIRST %3 SKIP (MOD(:I, 5)) IDARTICULOS, NOMBRE FROM ARTICULOS\n"
            "      WHERE NUMEROSSERIE = 1 ORDER BY IDARTICULOS INTO :ART, :NOMBREART DO BEGIN\n"
            "      SERIE = GEN_ID(GENIDNUMEROSSERIE, 1);\n"
            "      INSERT INTO NUMEROSSERIE (IDNUMEROSSERIE, NUMEROSERIE, ARTICULO, ALMACEN, "
            "DISPONIBLE,\n"
            "        ESTADO, IDCLIENTE, FECHAVENTA)\n"
            "      VALUES (:SERIE, 'BR' || LPAD(:SERIE, 10, '0'), :ART, 1, 0, 'VEN', :CLI,\n"
            "        CURRENT_TIMESTAMP - 100);\n"
            "      INSERT INTO LINEASRMACLIENTES (IDLINRMA, CABRMA, LINEA, ARTICULOENTRADA,\n"
            "        NUMSERIEENTRADA, NOMBREARTICULO, CANTIDADSALIDA1, PENDIENTERECEPCION,\n"
            "        ESTADOARTICULO, GARANTIA, DETALLEAVERIA)\n"
            "      VALUES (GEN_ID(GENIDLINEASRMACLIENTES, 1), :CAB, :J, :ART, :SERIE, "
            ":NOMBREART,\n"
            "        1, 0, 'P', 1, 'No enciende');\n"
            "      J = J + 1;\n"
            "    END\n"
            "    I = I + 1;\n"
            "  END\n"
            "END")
            .arg(cuantas)
            .arg(desdeNumero)
            .arg(kLineasPorRMA));
    bloque.ejecutar();
    // Commits but keeps the same transaction usable for the module and the counts that follow.
    t.commitRetaining();
    return {primero, primero + cuantas - 1};
}

// Takes the lowest-id location of type 'L'; with none, the id, code and name come back as 0 and
// empty.
RecepcionMultiple::DatosRecepcion datosRecepcion(Transaccion &t)
{
    RecepcionMultiple::DatosRecepcion d;
    d.fechaRecepcion = QDate::currentDate();
    d.fechaEnvio = QDate::currentDate().addDays(-2);
    const QVector<QVariant> loc = Sentencia::ejecutarUna(
        t, QStringLiteral("SELECT FIRST 1 IDAVERIASLOCALIZACIONES, CODIGO, NOMBRE FROM "
                          "AVERIASLOCALIZACIONES WHERE TIPO = 'L' ORDER BY 1"));
    d.idLocalizacion = loc.value(0).toInt();
    d.codigoLocalizacion = loc.value(1).toString();
    d.nombreLocalizacion = loc.value(2).toString();
    d.idAlmacen = ConstructorDemo::kIdAlmacenSat;
    d.codigoAlmacen = QStringLiteral("SAT");
    d.nombreAlmacen = QStringLiteral("Servicio técnico");
    // With this on, each line must also produce a stock entry movement, which the `movimientos`
    // count checks.
    d.recepcionarEnAlmacen = true;
    return d;
}

bool medir(const QString &nombre, const ParametrosConexion &p, const QString &rutaLocal,
           const QString &carpeta)
{
    std::printf("%s\n", qPrintable(nombre));
    std::fflush(stdout);
    OpcionesDemo opciones;
    opciones.escala = 10;
    QElapsedTimer reloj;
    reloj.start();
    // The file is always created at the local path, even when `p` names a server.
    ConstructorDemo(opciones).crear(p, rutaLocal);
    {
        Conexion administrador;
        administrador.conectar(p);
        ActualizacionBD(administrador, carpeta).ActualizarBD();
    }
    std::printf("  base de demostración (escala 10) y tablas del módulo: %.1f s\n",
                static_cast<double>(reloj.elapsed()) / 1000.0);

    // Declared before `demo` and the receptions, so C++ destroys it after them and the service
    // stays installed while they exist.
    MensajesBench mensajes;
    ModulosDemo demo(p);
    // The preference only reaches the RMA module through usarPreferencias, so both steps are
    // needed and in this order.
    demo.preferencias.EmpresaCliente = ConstructorDemo::kIdClienteEmpresaDemo;
    demo.rma().usarPreferencias(demo.preferencias);
    Transaccion &t = demo.transaccion();
    reloj.restart();
    // Starting numbers 900000 and 950000 keep the two sets' NUMERO apart (the first set ends at
    // 900499).
    const QPair<int, int> rmas = crearRMAs(t, kRMAs, 900000);
    const QPair<int, int> rmasParada = crearRMAs(t, kRMAsParada, 950000);
    std::printf("  %d RMAs de %d líneas con número de serie escritos en %.1f s\n",
                kRMAs + kRMAsParada, kLineasPorRMA, static_cast<double>(reloj.elapsed()) / 1000.0);
    const RecepcionMultiple::DatosRecepcion datos = datosRecepcion(t);
    // Binds only the first set's header range, so lines of the halted reception never enter these
    // counts.
    const auto contar = [&](const QString &sql) {
        return Sentencia::ejecutarUna(
                   t, sql,
                   {{QStringLiteral("DESDE"), rmas.first}, {QStringLiteral("HASTA"), rmas.second}})
            .value(0)
            .toInt();
    };

    // 1. The 5,000 lines.
    RecepcionMultiple m(demo.rma(), demo.modulos.contexto);
    reloj.restart();
    // Load time (AnadirRMA for each header plus ticking every row) is measured apart from the
    // reception it prepares.
    for (int id = rmas.first; id <= rmas.second; ++id)
        m.AnadirRMA(id);
    m.SeleccionarTodos();
    const double sCarga = static_cast<double>(reloj.nsecsElapsed()) / 1e9;
    const int filas = m.filas.recuento();
    reloj.restart();
    // Only Aceptar falls inside this interval, which is what is held to the 5 s goal.
    const RecepcionMultiple::Resultado r = m.Aceptar(datos);
    const double sRecepcion = static_cast<double>(reloj.nsecsElapsed()) / 1e9;
    // The lines were written with PENDIENTERECEPCION 0, so a line counts only once Aceptar has set
    // it to 1 and marked it received in the warehouse.
    const int recibidas = contar(QStringLiteral(
        "SELECT COUNT(*) FROM LINEASRMACLIENTES WHERE CABRMA BETWEEN :DESDE AND :HASTA AND "
        "PENDIENTERECEPCION = 1 AND RECEPCIONADOENALMACEN = 1"));
    const int movimientos = contar(QStringLiteral(
        "SELECT COUNT(*) FROM MOVIMIENTOSALMACEN M INNER JOIN LINEASRMACLIENTES L ON "
        "(L.MOVENTRADA = M.IDMOVIMIENTOSALMACEN) WHERE L.CABRMA BETWEEN :DESDE AND :HASTA"));
    // Units were written unavailable in warehouse 1; they count only once available in warehouse
    // 2.
    const int series = contar(QStringLiteral(
        "SELECT COUNT(*) FROM NUMEROSSERIE NS INNER JOIN LINEASRMACLIENTES L ON "
        "(L.NUMSERIEENTRADA = NS.IDNUMEROSSERIE) WHERE L.CABRMA BETWEEN :DESDE AND :HASTA AND "
        "NS.DISPONIBLE = 1 AND NS.ALMACEN = 2"));
    // Guards the division when the interval reads zero.
    const double porSegundo = sRecepcion > 0 ? r.recibidas / sRecepcion : 0;
    // Grid rows, reported receptions, the three database counts and the absence of failures must
    // all agree at 5,000.
    const bool completa = filas == kRMAs * kLineasPorRMA && r.recibidas == filas &&
                          r.fallidas.isEmpty() && recibidas == filas && movimientos == filas &&
                          series == filas;
    const bool aTiempo = sRecepcion <= kObjetivoSegundos;
    // Needs at least one update and one stop check per row, showing the window is touched for
    // every line.
    const bool progresoOk = mensajes.actualizaciones >= filas && mensajes.comprobaciones >= filas;
    std::printf("  carga de %d filas (AnadirRMA x %d y marcar todas): %.2f s\n", filas, kRMAs,
                sCarga);
    std::printf("  recepción: %d recibidas, %d fallidas, %.2f s, %.0f líneas/s (objetivo %.0f s, "
                "%.0f líneas/s) %s\n",
                r.recibidas, static_cast<int>(r.fallidas.size()), sRecepcion, porSegundo,
                kObjetivoSegundos, kObjetivoSegundos > 0 ? filas / kObjetivoSegundos : 0.0,
                aTiempo ? "OK" : "POR DEBAJO DEL OBJETIVO");
    if (!r.fallidas.isEmpty()) std::printf("    primera fallida: %s\n", qPrintable(r.fallidas[0]));
    std::printf("  en la base: %d líneas recibidas en almacén, %d movimientos de entrada, %d "
                "unidades en el almacén de entrada %s\n",
                recibidas, movimientos, series, completa ? "OK" : "INCOMPLETA");
    std::printf("  ventana de progreso: %d actualizaciones, %d comprobaciones de parada %s\n",
                mensajes.actualizaciones, mensajes.comprobaciones, progresoOk ? "OK" : "FALTAN");

    // 2. Closed halfway.
    RecepcionMultiple parada(demo.rma(), demo.modulos.contexto);
    for (int id = rmasParada.first; id <= rmasParada.second; ++id)
        parada.AnadirRMA(id);
    parada.SeleccionarTodos();
    const int filasParada = parada.filas.recuento();
    // 500 rows / 2 = 250; the halt is expected after the 250th stop check.
    mensajes.cerrarEnPaso = filasParada / 2;
    // Started just before Aceptar, so `msTrasCerrar` is the time from detener to Aceptar
    // returning.
    mensajes.reloj.start();
    const RecepcionMultiple::Resultado rp = parada.Aceptar(datos);
    const double msTrasCerrar =
        static_cast<double>(mensajes.reloj.nsecsElapsed() - mensajes.cerradaEn) / 1e6;
    // Cleared so that any later window in this service is not closed.
    mensajes.cerrarEnPaso = 0;
    // Exactly 250 received means the loop stopped right after the check that closed it; it must
    // also return within 500 ms.
    const bool paradaOk = rp.detenida && rp.recibidas == filasParada / 2 && msTrasCerrar < 500;
    std::printf("  cerrada en el paso %d de %d: %d recibidas, %s, %.1f ms hasta volver %s\n",
                filasParada / 2, filasParada, rp.recibidas,
                rp.detenida ? "detenida" : "NO DETENIDA", msTrasCerrar,
                paradaOk ? "OK" : "NO SE DETUVO A TIEMPO");
    std::fflush(stdout);
    return completa && aTiempo && progresoOk && paradaOk;
}

ParametrosConexion parametros(const QString &baseDatos, const QString &clave)
{
    ParametrosConexion p;
    p.baseDatos = baseDatos;
    p.usuario = QStringLiteral("SYSDBA");
    p.clave = clave;
    // Forced writes off for every connection made from these parameters, the embedded and the
    // server run alike.
    p.escrituraForzada = false;
    return p;
}

} // namespace

int main(int argc, char **argv)
{
    prepararProceso();
    QCoreApplication app(argc, argv);
    bool cumple = true;
    try {
        {
            // The directory and its database file are deleted when this scope ends, after medir
            // has returned.
            QTemporaryDir carpeta(QDir::tempPath() + QStringLiteral("/bench_recepcion_XXXXXX"));
            const QString ruta = carpeta.path() + QStringLiteral("/demo.fdb");
            // medir is written first so it runs even when an earlier result already failed.
            cumple = medir(QStringLiteral("Motor embebido"),
                           parametros(ruta, QStringLiteral("masterkey")), ruta, carpeta.path()) &&
                     cumple;
        }
        const QString servidor = qEnvironmentVariable("RMA_PRUEBAS_SERVIDOR");
        if (!servidor.isEmpty()) {
            QTemporaryDir carpeta(QDir::tempPath() + QStringLiteral("/bench_recepcion_XXXXXX"));
            const QString ruta = carpeta.path() + QStringLiteral("/demo.fdb");
            // The server is given "server:path" with a path inside this local temporary directory,
            // while ConstructorDemo gets the bare path.
            cumple = medir(QStringLiteral("Servidor ") + servidor,
                           parametros(servidor + QLatin1Char(':') + ruta,
                                      qEnvironmentVariable("RMA_PRUEBAS_CLAVE")),
                           ruta, carpeta.path()) &&
                     cumple;
        } else {
            std::printf("Servidor: sin RMA_PRUEBAS_SERVIDOR / RMA_PRUEBAS_CLAVE, no se mide.\n");
        }
    } catch (const std::exception &e) {
        std::printf("fallo: %s\n", e.what());
        return 1;
    }
    std::fflush(stdout);
    // Exit code 0 only when every run that was measured passed all of its checks.
    return cumple ? 0 : 1;
}
