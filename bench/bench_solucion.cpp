// One credit solution ("Abonado") of a received customer RMA line, with its credit delivery
// note, on the demo database at scale 10: 50 RMAs of one line each (written with plain SQL,
// made out to demo customers with their tax id, so the note finds its customer) are solved one
// by one through SolucionLinea as the solution screen does it (open, choose the solution,
// accept, the credit-note question answered yes). Reports the median and the worst solution.
// Goal: median 100 ms at most.
//
// Embedded engine, forced writes off as in the other benchmarks: this measures the module and
// the engine, not the disk.
#include "ModulosDemo.h"
#include "app/ActualizacionBD.h"
#include "data/Proceso.h"
#include "data/Sentencia.h"
#include "data/ServicioMensajes.h"
#include "herramientas/demo/ConstructorDemo.h"
#include "rma_clientes/SolucionLinea.h"
#include "rma_clientes/TDatosRMAClientes.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <vector>

using namespace rma;

namespace {

// RMAs to create and solve, and also the number of credit delivery notes expected.
constexpr int kSoluciones = 50;
constexpr double kObjetivoMs = 100.0;

// Answers yes to every question and shows nothing.
class MensajesBench : public ServicioMensajes
{
public:
    // Installed before ModulosDemo in medir and removed after it, like the message service of the
    // other benchmarks.
    MensajesBench() { ServicioMensajes::instalar(this); }
    ~MensajesBench() override { ServicioMensajes::instalar(nullptr); }

    bool preguntar(const QString &) override { return true; }
    void avisar(const QString &) override {}
    void mostrarAviso(const DatosAviso &) override {}
    bool mostrarAvisoNuevo(const DatosAvisoNuevo &) override { return true; }
    // Confirmations are answered yes as well, so the accept step never waits for input.
    bool confirmarProceso(const DatosConfirmacion &) override { return true; }
};

// `cuantas` RMAs of one received line each (a non-serialised article in the SAT warehouse's
// stock); returns the line ids.
std::vector<int> crearRMAs(Transaccion &t, int cuantas)
{
    // First article without serial control; a null NUMEROSSERIE counts as 0.
    const int articulo =
        Sentencia::ejecutarUna(t, QStringLiteral("SELECT FIRST 1 IDARTICULOS FROM ARTICULOS WHERE "
                                                 "COALESCE(NUMEROSSERIE, 0) = 0 ORDER BY "
                                                 "IDARTICULOS"))
            .value(0)
            .toInt();
    Sentencia clientes(t);
    // Customers of group 1 with a tax id, skipping ids 1 and 2. If fewer than cuantas exist, fewer
    // RMAs are created and medir reports the run as incomplete.
    clientes.preparar(QStringLiteral("SELECT IDCLIENTES, NOMBRE, NIF FROM CLIENTES WHERE "
                                     "(GRUPOEMPRESAS = 1) AND (IDCLIENTES > 2) AND (NIF IS NOT "
                                     "NULL) ORDER BY IDCLIENTES"));
    clientes.abrir();
    QVector<QVector<QVariant>> elegidos;
    while (elegidos.size() < cuantas && clientes.siguiente())
        elegidos.append({clientes.valor(0), clientes.valor(1), clientes.valor(2)});
    clientes.cerrarCursor();
    // Each header gets NUMERO from 970000 up and RMAASIGNADO BS-970000 and onward, state 'P',
    // warehouse 2 and a deadline 30 days ahead. RETURNING gives the new id.
    const QString sqlCabecera = QStringLiteral(
        "INSERT INTO CABECERARMACLIENTES (IDCABRMA, RMAASIGNADO, NOMBRE, NIF, REFERENCIA,\n"
        "  FECHAALTA, EMPRESA, SERIE, NUMERO, CLIENTE, FECHALIMITE, ESTADO, ALMACEN, USUALTA)\n"
        "VALUES (GEN_ID(GENIDCABECERASRMACLIENTES, 1), :RMA, :NOMBRE, :NIF, 'Banco de pruebas',\n"
        "  CURRENT_TIMESTAMP, 1, 2, :NUMERO, :CLIENTE, CURRENT_TIMESTAMP + 30, 'P', 2, 'DEMO')\n"
        "RETURNING IDCABRMA");
    const QString sqlLinea = QStringLiteral(
        "INSERT INTO LINEASRMACLIENTES (IDLINRMA, CABRMA, LINEA, ARTICULOENTRADA,\n"
        "  NOMBREARTICULO, CANTIDADSALIDA1, CANTIDADENTRADA1, PENDIENTERECEPCION,\n"
        "  RECEPCIONADOENALMACEN, ALMACENENTRADA, FECHARECEPCION, ESTADOARTICULO, GARANTIA,\n"
        "  DETALLEAVERIA)\n"
        "VALUES (GEN_ID(GENIDLINEASRMACLIENTES, 1), :CAB, 1, :ARTICULO, 'Artículo devuelto', 1,\n"
        "  1, 1, 1, 2, CURRENT_TIMESTAMP, 'P', 1, 'No funciona')\n"
        "RETURNING IDLINRMA");
    std::vector<int> r;
    int numero = 970000;
    for (const auto &c : elegidos) {
        const int idCabecera =
            Sentencia::ejecutarUna(t, sqlCabecera,
                                   {{QStringLiteral("RMA"), QStringLiteral("BS-%1").arg(numero)},
                                    {QStringLiteral("NOMBRE"), c[1]},
                                    {QStringLiteral("NIF"), c[2]},
                                    {QStringLiteral("NUMERO"), numero},
                                    {QStringLiteral("CLIENTE"), c[0]}})
                .value(0)
                .toInt();
        r.push_back(Sentencia::ejecutarUna(t, sqlLinea,
                                           {{QStringLiteral("CAB"), idCabecera},
                                            {QStringLiteral("ARTICULO"), articulo}})
                        .value(0)
                        .toInt());
        ++numero;
    }
    // Commits the RMAs before any solution opens them.
    t.commitRetaining();
    return r;
}

// Header id of a line, needed to open its RMA before the line can be located.
int cabeceraDe(Transaccion &t, int idLinea)
{
    return Sentencia::ejecutarUna(
               t, QStringLiteral("SELECT CABRMA FROM LINEASRMACLIENTES WHERE IDLINRMA = :L"),
               {{QStringLiteral("L"), idLinea}})
        .value(0)
        .toInt();
}

bool medir(const ParametrosConexion &p, const QString &rutaLocal, const QString &carpeta)
{
    std::printf("Motor embebido\n");
    std::fflush(stdout);
    OpcionesDemo opciones;
    opciones.escala = 10;
    QElapsedTimer reloj;
    reloj.start();
    // Builds the scale-10 demo. The admin connection then runs the database update and closes at
    // the block's end, before ModulosDemo connects.
    ConstructorDemo(opciones).crear(p, rutaLocal);
    {
        Conexion administrador;
        administrador.conectar(p);
        ActualizacionBD(administrador, carpeta).ActualizarBD();
    }
    std::printf("  base de demostración (escala 10) y tablas del módulo: %.1f s\n",
                static_cast<double>(reloj.elapsed()) / 1000.0);
    MensajesBench mensajes;
    ModulosDemo demo(p);
    // The company customer and the credit-note series are set and handed to the module before any
    // solution runs.
    demo.preferencias.EmpresaCliente = ConstructorDemo::kIdClienteEmpresaDemo;
    demo.preferencias.IdSerieDocumentoAbono = ConstructorDemo::kIdSerieAbonos;
    demo.rma().usarPreferencias(demo.preferencias);
    Transaccion &t = demo.transaccion();
    const std::vector<int> lineas = crearRMAs(t, kSoluciones);
    // Notes are counted before the loop, so only those made by the solutions are compared with
    // kSoluciones.
    const int albaranesAntes =
        Sentencia::ejecutarUna(t, QStringLiteral("SELECT COUNT(*) FROM ALBARANESVENTA"))
            .value(0)
            .toInt();

    TDatosRMAClientes &rma = demo.rma();
    std::vector<double> ms;
    int fallidas = 0;
    for (const int idLinea : lineas) {
        const int cabecera = cabeceraDe(t, idLinea);
        // Each time covers opening the RMA, locating the line and the whole solution, including
        // any failure.
        reloj.restart();
        try {
            rma.abrirRMA(cabecera);
            rma.IBDSETLineasRMAClientes.localizar(QStringLiteral("IDLINRMA"), idLinea);
            SolucionLinea s(rma, demo.modulos.contexto);
            s.Abrir();
            s.ElegirSolucion(TiposSolucion::Abonado);
            if (!s.Aceptar({QStringLiteral("ART"), {}, {}})) ++fallidas;
        } catch (const std::exception &e) {
            // An exception counts as a failure too; only the first one is printed.
            if (fallidas++ == 0) std::printf("  primera fallida: %s\n", e.what());
        }
        ms.push_back(static_cast<double>(reloj.nsecsElapsed()) / 1e6);
    }
    const int albaranes =
        Sentencia::ejecutarUna(t, QStringLiteral("SELECT COUNT(*) FROM ALBARANESVENTA"))
            .value(0)
            .toInt() -
        albaranesAntes;
    std::sort(ms.begin(), ms.end());
    // Upper middle for an even count: with 50 solutions, index 25. An empty list gives 0.
    const double mediana = ms.empty() ? 0 : ms[ms.size() / 2];
    const double peor = ms.empty() ? 0 : ms.back();
    // Complete only when all 50 lines were created, none failed and exactly 50 notes appeared.
    const bool completa =
        static_cast<int>(lineas.size()) == kSoluciones && fallidas == 0 && albaranes == kSoluciones;
    std::printf("  %d soluciones Abonado con albarán de abono: %d fallidas, %d albaranes %s\n",
                static_cast<int>(lineas.size()), fallidas, albaranes,
                completa ? "OK" : "INCOMPLETA");
    std::printf("  por solución: mediana %.1f ms, peor %.1f ms (objetivo mediana %.0f ms) %s\n",
                mediana, peor, kObjetivoMs,
                mediana <= kObjetivoMs ? "OK" : "POR DEBAJO DEL OBJETIVO");
    std::fflush(stdout);
    // The worst time is printed but doesn't decide the result.
    return completa && mediana <= kObjetivoMs;
}

} // namespace

int main(int argc, char **argv)
{
    prepararProceso();
    QCoreApplication app(argc, argv);
    bool cumple = true;
    try {
        // The temporary folder lives inside the try block, so it is removed when the block is
        // left, whether by a result or by an exception.
        QTemporaryDir carpeta(QDir::tempPath() + QStringLiteral("/bench_solucion_XXXXXX"));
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
