// Several clerks on the same customer RMAs of one Firebird server: four client processes, each
// making 250 random edits (a header's other expenses, a line's expected cost) on the same 20
// RMAs through the customer RMA data module, each edit adding 1 to the value the clerk has on
// screen after a short pause (the clerk typing). A save refused because someone changed the
// row meanwhile is retried on the row as it now is; a save stopped by a lock is retried as it
// stands. At the end every row must hold its starting value plus the saves reported done on
// it: a lower value is a lost save, a higher one a refused save that was written.
//
// Run by hand against a server (the one of the tests will do):
//   eval "$(bash scripts/servidor_pruebas.sh arrancar /tmp/srv-concurrencia 3052)"
//   build-pruebas/normal/bench/bench_concurrencia
//   bash scripts/servidor_pruebas.sh parar /tmp/srv-concurrencia
// RMA_BENCH_CLIENTES and RMA_BENCH_EDICIONES change the four clients and 250 edits.
#include "ModulosDemo.h"
#include "data/ErrorBaseDatos.h"
#include "data/Proceso.h"
#include "data/Sentencia.h"
#include "herramientas/demo/ConstructorDemo.h"
#include "herramientas/demo/DemoRMAClientes.h"
#include "rma_clientes/TDatosRMAClientes.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <exception>

using namespace rma;

namespace {

// Number of RMAs, taken as the first ones by IDCABRMA, that the clients edit and the final check
// reads; cliente() and valores() select them with the same FIRST … ORDER BY IDCABRMA, so the rows
// counted are the rows edited.
constexpr int kRMAs = 20;
// Attempts per edit; if all of them end in a conflict or a lock, the edit counts as attempted but
// nothing is reported done for it, so the final check is unaffected.
constexpr int kReintentos = 20;
// First argument that turns a started copy of this program into one clerk; main passes it followed
// by the database path, the seed and the number of edits.
constexpr const char *kMarcaCliente = "--cliente";

// The parent and every client build their connection the same way: the server from
// RMA_PRUEBAS_SERVIDOR and the file path joined by a colon, with the password from
// RMA_PRUEBAS_CLAVE, so all of them open the same database.
ParametrosConexion parametros(const QString &ruta)
{
    ParametrosConexion p;
    p.baseDatos = qEnvironmentVariable("RMA_PRUEBAS_SERVIDOR") + QLatin1Char(':') + ruta;
    p.usuario = QStringLiteral("SYSDBA");
    p.clave = qEnvironmentVariable("RMA_PRUEBAS_CLAVE");
    return p;
}

// Rows edited: "C<id>" a header, "L<id>" a line.
struct Recuento
{
    // Per-process counters. intentadas counts edits chosen; guardadas counts grabar calls that
    // returned; conflictos and bloqueos count retries, so one edit can add several; errores counts
    // edits given up.
    int intentadas = 0;
    int guardadas = 0;
    int conflictos = 0;
    int bloqueos = 0;
    int errores = 0;
    // Keyed by the row tag; main adds up these counts from every client before comparing them with
    // the database.
    QHash<QString, int> porFila; // saves reported done
};

// One clerk: its own connection and data modules.
int cliente(const QString &ruta, int semilla, int ediciones)
{
    // Each client process builds its own ModulosDemo from the same parameters, so the clerks never
    // share a connection or a transaction.
    ModulosDemo demo(parametros(ruta));
    TDatosRMAClientes &rma = demo.rma();
    Transaccion &t = demo.transaccion();
    // The first kRMAs header ids, read once; each edit picks one of them uniformly.
    QList<int> cabeceras;
    {
        Sentencia s(t);
        s.preparar(QStringLiteral("SELECT FIRST %1 IDCABRMA FROM CABECERARMACLIENTES ORDER BY IDCABRMA")
                       .arg(kRMAs));
        s.abrir();
        while (s.siguiente()) cabeceras.append(s.valor(0).toInt());
    }
    // The seed is the client number that main passes (1…N), so each client makes a different
    // sequence of choices but the same sequence on every run.
    QRandomGenerator azar(static_cast<quint32>(semilla));
    Recuento r;
    TbvIBDataSet &c = rma.IBDSETCabeceraRMAClientes;
    TbvIBDataSet &l = rma.IBDSETLineasRMAClientes;
    for (int i = 0; i < ediciones; ++i) {
        const int id = cabeceras.value(azar.bounded(static_cast<int>(cabeceras.size())));
        // The edit starts from the RMA as abrirRMA loads it at this moment, so the value on screen
        // may already include other clerks' saves.
        rma.abrirRMA(id);
        // A line is only chosen when the RMA has lines, with even odds against the header; an RMA
        // without lines always edits its header.
        const bool enLinea = !l.vacio() && azar.bounded(2) == 1;
        TbvIBDataSet &ds = enLinea ? l : c;
        const char *columna = enLinea ? "COSTEPREVISTO" : "OTROSGASTOS";
        if (enLinea) {
            // n runs from 0 to recuento()-1; stepping n times from the first row leaves the cursor
            // on the chosen line.
            const int n = azar.bounded(l.recuento());
            l.primero();
            for (int k = 0; k < n; ++k) l.siguiente();
        }
        const QString fila = (enLinea ? QStringLiteral("L") : QStringLiteral("C")) +
                             ds.campo(enLinea ? "IDLINRMA" : "IDCABRMA").comoTexto();
        ++r.intentadas;
        // A pause of 0–29 ms between reading the value and saving it widens the window in which
        // another client can change the same row.
        QThread::msleep(static_cast<unsigned long>(azar.bounded(30)));
        // Whether the next attempt must put the row in edit and add 1 again. After a conflict the
        // dataset holds the database's current value, so the +1 is applied afresh; after a lock a
        // pending change is resent as it stands.
        bool editar = true;
        for (int intento = 0; intento < kReintentos; ++intento) {
            try {
                if (editar) {
                    ds.editar();
                    // Adds 1 to the value the dataset holds now; e.g. 3 on screen becomes 4 when
                    // saved.
                    ds.campo(columna).fijarValor(ds.campo(columna).comoDouble() + 1);
                }
                ds.grabar();
                ++r.guardadas;
                // Counted only after grabar returns, so porFila holds exactly the saves reported
                // done that the final check compares with the database.
                ++r.porFila[fila];
                break;
            } catch (const ErrorBaseDatos &e) {
                if (e.tipo() == TipoErrorBaseDatos::RegistroCambiado) {
                    // The row on screen is now the database's: the clerk types again.
                    ++r.conflictos;
                    editar = true;
                } else if (e.tipo() == TipoErrorBaseDatos::Bloqueo) {
                    ++r.bloqueos;
                    // If grabar left the dataset in edit, only grabar is repeated with the value
                    // already typed; if not, the next attempt edits and adds 1 again.
                    editar = !ds.enEdicion();
                } else {
                    ++r.errores;
                    std::fprintf(stderr, "cliente %d: %s\n", semilla, e.what());
                    // Any other database error abandons this edit; a pending change is cancelled
                    // so the next abrirRMA does not find the dataset in edit.
                    if (ds.enEdicion()) ds.cancelar();
                    break;
                }
                // A pause of 0–19 ms before the next attempt.
                QThread::msleep(static_cast<unsigned long>(azar.bounded(20)));
            } catch (const std::exception &e) {
                ++r.errores;
                std::fprintf(stderr, "cliente %d: %s\n", semilla, e.what());
                if (ds.enEdicion()) ds.cancelar();
                break;
            }
        }
        // Once the attempts run out, a change still pending is cancelled, so the next edit starts
        // with the dataset out of edit.
        if (ds.enEdicion()) ds.cancelar();
    }
    // Output read by main: one TOTAL line with five counts, then one FILA line per tag. main only
    // accepts lines with exactly those field counts, and tags contain no spaces.
    std::printf("TOTAL %d %d %d %d %d\n", r.intentadas, r.guardadas, r.conflictos, r.bloqueos,
                r.errores);
    for (auto it = r.porFila.cbegin(); it != r.porFila.cend(); ++it)
        std::printf("FILA %s %d\n", qPrintable(it.key()), it.value());
    return 0;
}

// Every edited value of the 20 RMAs, by row.
QHash<QString, double> valores(Transaccion &t)
{
    // Tags header OTROSGASTOS as C<id> and line COSTEPREVISTO as L<id>, for the same first kRMAs
    // headers the clients choose from.
    QHash<QString, double> v;
    Sentencia s(t);
    s.preparar(QStringLiteral(
        "SELECT 'C' || C.IDCABRMA, C.OTROSGASTOS FROM CABECERARMACLIENTES C "
        "WHERE C.IDCABRMA IN (SELECT FIRST %1 IDCABRMA FROM CABECERARMACLIENTES ORDER BY IDCABRMA) "
        "UNION ALL SELECT 'L' || L.IDLINRMA, L.COSTEPREVISTO FROM LINEASRMACLIENTES L "
        "WHERE L.CABRMA IN (SELECT FIRST %1 IDCABRMA FROM CABECERARMACLIENTES ORDER BY IDCABRMA)")
                   .arg(kRMAs));
    s.abrir();
    while (s.siguiente()) v.insert(s.valor(0).toString().trimmed(), s.valor(1).toDouble());
    return v;
}

} // namespace

// The parent prepares the database, starts the clients, adds up what they report and compares it
// with what the database holds.
int main(int argc, char **argv)
{
    prepararProceso();
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // A copy started with "--cliente path seed edits" runs only the clerk loop and returns its
    // result. Every other start runs as the parent.
    if (args.value(1) == QLatin1String(kMarcaCliente)) {
        try {
            return cliente(args.value(2), args.value(3).toInt(), args.value(4).toInt());
        } catch (const std::exception &e) {
            std::fprintf(stderr, "cliente: %s\n", e.what());
            return 1;
        }
    }
    // Exit code 2 means no server was given; exit code 1 means preparing the database or the check
    // failed.
    if (qEnvironmentVariable("RMA_PRUEBAS_SERVIDOR").isEmpty()) {
        std::fprintf(stderr, "Falta el servidor: RMA_PRUEBAS_SERVIDOR=host/puerto y RMA_PRUEBAS_CLAVE "
                             "(scripts/servidor_pruebas.sh arrancar CARPETA PUERTO).\n");
        return 2;
    }
    // An unset variable gives the defaults of 4 and 250; a set but non-numeric value gives 0
    // through qEnvironmentVariableIntValue.
    const int clientes = qEnvironmentVariableIsSet("RMA_BENCH_CLIENTES")
                             ? qEnvironmentVariableIntValue("RMA_BENCH_CLIENTES")
                             : 4;
    const int ediciones = qEnvironmentVariableIsSet("RMA_BENCH_EDICIONES")
                              ? qEnvironmentVariableIntValue("RMA_BENCH_EDICIONES")
                              : 250;

    // The database is created in a temporary folder that QTemporaryDir removes when main returns.
    // The path is handed to the server as it stands, so the server must be able to reach it.
    QTemporaryDir carpeta(QDir::tempPath() + QStringLiteral("/bench_concurrencia_XXXXXX"));
    const QString ruta = carpeta.path() + QStringLiteral("/demo.fdb");
    QHash<QString, double> inicio;
    Conexion conexion;
    try {
        ConstructorDemo constructor;
        // Once the database is built, the callback receives its parameters and calls
        // completarDemoModulo with default customer RMA options and the temporary folder.
        constructor.alCompletar([&](const ParametrosConexion &p) {
            completarDemoModulo(p, OpcionesRMAClientesDemo{}, carpeta.path());
        });
        constructor.crear(parametros(ruta), ruta);
        conexion.conectar(parametros(ruta));
        Transaccion t(conexion);
        t.iniciar();
        // Both edited columns start at 0 and are committed before any client starts, so every
        // starting value is 0.
        Sentencia::ejecutarUna(t, QStringLiteral("UPDATE CABECERARMACLIENTES SET OTROSGASTOS = 0"));
        Sentencia::ejecutarUna(t, QStringLiteral("UPDATE LINEASRMACLIENTES SET COSTEPREVISTO = 0"));
        t.commit();
        t.iniciar();
        // Snapshot of the starting values, read in a fresh transaction after the commit.
        inicio = valores(t);
        t.commit();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "No se pudo preparar la base de datos: %s\n", e.what());
        return 1;
    }

    std::printf("%d clientes, %d ediciones cada uno, sobre %d RMAs (%lld filas) del servidor %s\n",
                clientes, ediciones, kRMAs, static_cast<long long>(inicio.size()),
                qPrintable(qEnvironmentVariable("RMA_PRUEBAS_SERVIDOR")));
    // Flushed before any child starts, so this header line comes out before the clients' forwarded
    // error messages.
    std::fflush(stdout);
    std::vector<std::unique_ptr<QProcess>> procesos;
    for (int i = 0; i < clientes; ++i) {
        auto p = std::make_unique<QProcess>();
        // Each child's error output goes straight to this console; its standard output stays in a
        // pipe, to be parsed after it exits.
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Starts this same executable as client i+1. All clients run at once, and the loop below
        // only collects their results.
        p->start(QCoreApplication::applicationFilePath(),
                 {QString::fromLatin1(kMarcaCliente), ruta, QString::number(i + 1),
                  QString::number(ediciones)});
        procesos.push_back(std::move(p));
    }
    Recuento total;
    bool fallo = false;
    for (auto &p : procesos) {
        // Waits without a time limit. A client with a nonzero exit code marks the run as failed,
        // but its reported lines still count.
        p->waitForFinished(-1);
        if (p->exitCode() != 0) fallo = true;
        for (const QByteArray &linea : p->readAllStandardOutput().split('\n')) {
            const QList<QByteArray> c = linea.split(' ');
            if (c.value(0) == "TOTAL" && c.size() == 6) {
                total.intentadas += c[1].toInt();
                total.guardadas += c[2].toInt();
                total.conflictos += c[3].toInt();
                total.bloqueos += c[4].toInt();
                total.errores += c[5].toInt();
            } else if (c.value(0) == "FILA" && c.size() == 3) {
                // Saves reported for a row are added up across clients.
                total.porFila[QString::fromLatin1(c[1])] += c[2].toInt();
            }
        }
    }

    int perdidas = 0;
    int sobrantes = 0;
    try {
        Transaccion t(conexion);
        t.iniciar();
        const QHash<QString, double> fin = valores(t);
        t.commit();
        for (auto it = fin.cbegin(); it != fin.cend(); ++it) {
            // Saves actually written to a row. E.g. a row that starts at 0 and ends at 37: if 38
            // saves were reported done, one is lost; if 36 were, one refused save was written.
            const int escritas = static_cast<int>(it.value() - inicio.value(it.key()));
            const int dichas = total.porFila.value(it.key());
            if (escritas < dichas) perdidas += dichas - escritas;
            if (escritas > dichas) sobrantes += escritas - dichas;
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "No se pudo leer el resultado: %s\n", e.what());
        return 1;
    }
    std::printf("Ediciones intentadas: %d\n", total.intentadas);
    std::printf("Guardadas: %d\n", total.guardadas);
    std::printf("Rechazadas por cambio de otro usuario (y reintentadas): %d\n", total.conflictos);
    std::printf("Detenidas por bloqueo (y reintentadas): %d\n", total.bloqueos);
    std::printf("Errores: %d\n", total.errores);
    std::printf("Perdidas (dadas por guardadas y no escritas): %d (objetivo 0)\n", perdidas);
    std::printf("Escritas sin darse por guardadas: %d (objetivo 0)\n", sobrantes);
    // The run fails on a failed client, a lost or extra save, or any error; conflicts and locks
    // that were retried do not fail it.
    return fallo || perdidas > 0 || sobrantes > 0 || total.errores > 0 ? 1 : 0;
}
