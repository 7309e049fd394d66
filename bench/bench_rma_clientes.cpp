// Creates 2,000 customer RMAs of 3 lines each through the customer RMA data module, with every
// event running (history, header state, weight), on the demo database at scale 10, and prints
// line posts per second (goal: 500). Then fills the company up to 200,000 headers and loads
// the maintenance screen's browse list of them (goals: under 150 ms, under 20 MB).
//
// The measured run has the database's forced writes off, so it measures the module and the
// engine, not the disk: with them on (as a customer's database should be) every commit also
// waits for the disk: RMA_BENCH_FORZADA=1 measures that case. RMA_BENCH_CABECERAS changes the
// number of RMAs (for profiling).
#include "ModulosDemo.h"
#include "app/ActualizacionBD.h"
#include "app/ModulosDatos.h"
#include "contexto/Preferencias.h"
#include "data/Proceso.h"
#include "data/Sentencia.h"
#include "herramientas/demo/ConstructorDemo.h"
#include "rma_clientes/TDatosRMAClientes.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <exception>

using namespace rma;

namespace {

long residenteKB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray &linea : f.readAll().split('\n'))
        if (linea.startsWith("VmRSS:")) return linea.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    prepararProceso();
    QCoreApplication app(argc, argv);
    QTemporaryDir carpeta(QDir::tempPath() + QStringLiteral("/bench_rma_XXXXXX"));
    const QString ruta = carpeta.path() + QStringLiteral("/demo.fdb");
    ParametrosConexion p;
    p.baseDatos = ruta;
    p.usuario = QStringLiteral("SYSDBA");
    p.clave = QStringLiteral("masterkey");
    bool cumple = true;
    try {
        OpcionesDemo opciones;
        opciones.escala = 10;
        ConstructorDemo(opciones).crear(p, ruta);
        {
            Conexion administrador;
            administrador.conectar(p);
            ActualizacionBD(administrador, carpeta.path()).ActualizarBD();
        }

        const bool conFlush = qEnvironmentVariableIntValue("RMA_BENCH_FORZADA") == 1;
        p.escrituraForzada = conFlush;
        ModulosDemo demo(p);
        TDatosRMAClientes &rma = demo.rma();
        Transaccion &t = demo.transaccion();
        const int articulo =
            Sentencia::ejecutarUna(t, QStringLiteral("SELECT MIN(IDARTICULOS) FROM ARTICULOS")).value(0).toInt();

        const int kCabeceras = qEnvironmentVariableIsSet("RMA_BENCH_CABECERAS")
                                   ? qEnvironmentVariableIntValue("RMA_BENCH_CABECERAS")
                                   : 2000;
        constexpr int kLineas = 3;
        TbvIBDataSet &c = rma.IBDSETCabeceraRMAClientes;
        TbvIBDataSet &l = rma.IBDSETLineasRMAClientes;
        c.ParamByName(QStringLiteral("PARIDCABRMA"), 0);
        c.abrir();
        QElapsedTimer reloj;
        reloj.start();
        qint64 msLineas = 0;
        for (int i = 0; i < kCabeceras; ++i) {
            c.anadir();
            c.campo(QStringLiteral("CLIENTE")).fijarValor(ConstructorDemo::kIdClienteEmpresaDemo);
            c.campo(QStringLiteral("NOMBRE")).fijarValor(QStringLiteral("Cliente de prueba"));
            c.grabar();
            rma.abrirRMA(c.campo(QStringLiteral("IDCABRMA")).comoEntero());
            QElapsedTimer lineas;
            lineas.start();
            for (int j = 0; j < kLineas; ++j) {
                l.anadir();
                l.campo(QStringLiteral("ARTICULOENTRADA")).fijarValor(articulo);
                l.campo(QStringLiteral("NOMBREARTICULO")).fijarValor(QStringLiteral("Artículo devuelto"));
                l.campo(QStringLiteral("CANTIDADSALIDA1")).fijarValor(1);
                l.grabar();
            }
            msLineas += lineas.elapsed();
        }
        const double total = static_cast<double>(reloj.elapsed()) / 1000.0;
        const double porSegundo = kCabeceras * kLineas / (static_cast<double>(msLineas) / 1000.0);
        cumple = porSegundo >= 500;
        std::printf("%d RMAs de %d líneas (escrituras forzadas %s): %.1f s en total, %.0f grabaciones "
                    "de línea/s (objetivo 500) %s\n",
                    kCabeceras, kLineas, conFlush ? "sí" : "no", total, porSegundo,
                    cumple ? "OK" : "POR DEBAJO DEL OBJETIVO");

        // Up to 200,000 headers of the company, written straight by the engine.
        Sentencia relleno(t);
        relleno.preparar(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 198000) DO BEGIN "
            "INSERT INTO CABECERARMACLIENTES (IDCABRMA, EMPRESA, SERIE, NUMERO, FECHAALTA, CLIENTE, "
            "FECHALIMITE, ESTADO, ALMACEN, USUALTA) VALUES (GEN_ID(GENIDCABECERASRMACLIENTES, 1), 1, 2, "
            "100000 + :I, CURRENT_TIMESTAMP, 1, CURRENT_TIMESTAMP, 'P', 2, 'DEMO 1/1/26'); I = I + 1; "
            "END END"));
        relleno.ejecutar();
        t.commitRetaining();
        const long antes = residenteKB();
        reloj.restart();
        rma.CargarRxCabeceraClientes();
        const qint64 ms = reloj.elapsed();
        // The rest of the list arrives as the browsing reaches it; reading it all is the worst
        // case (going to the last RMA).
        reloj.restart();
        rma.RxCabeceraClientes.ultimo();
        const qint64 msTodo = reloj.elapsed();
        const double mb = static_cast<double>(residenteKB() - antes) / 1024.0;
        const bool listaOk = ms < 150 && mb < 20;
        cumple = cumple && listaOk;
        std::printf("Lista de %d cabeceras: %lld ms hasta poder navegar (objetivo 150), %lld ms más "
                    "hasta la última, %.1f MB con todas (objetivo 20) %s\n",
                    rma.RxCabeceraClientes.recuento(), static_cast<long long>(ms),
                    static_cast<long long>(msTodo), mb, listaOk ? "OK" : "POR DEBAJO DEL OBJETIVO");
    } catch (const std::exception &e) {
        std::printf("fallo: %s\n", e.what());
        return 1;
    }
    std::fflush(stdout);
    return cumple ? 0 : 1;
}
