// The maintenance list grid (TbvDBGrid over a TbvIBQuery) on 100,000 rows, embedded engine,
// offscreen: how long until the first rows are painted, how long to reach the very last row
// (Ctrl+End), how many rows the model held after the first paint and after scrolling, and the
// process's peak memory. Goals: first rows < 300 ms, peak memory < 150 MB.

#include "data/Conexion.h"
#include "data/Proceso.h"
#include "data/Sentencia.h"
#include "data/TbvIBQuery.h"
#include "data/Transaccion.h"
#include "ui/TbvDBGrid.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace rma;

namespace {

// Number of rows inserted into AGENCIAS. The check after Ctrl+End expects the grid's current row
// to be kFilas - 1 (99,999).
constexpr int kFilas = 100000;

// Converts the nanosecond count to milliseconds, so a paint shorter than one millisecond still
// shows as a fraction instead of rounding to zero.
double ms(const QElapsedTimer &r)
{
    return static_cast<double>(r.nsecsElapsed()) / 1e6;
}

// Takes the vector by value, so sorting leaves the caller's samples alone. With the five runs of
// medir, index 5 / 2 = 2 is the true middle. The vector must not be empty.
double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Peak resident memory of the process, in MB.
double picoMemoriaMB()
{
    // Reads the Linux proc status file; where it can't be opened, -1 is returned and printed as
    // the peak.
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    // The line reads like "VmHWM:   153600 kB": dropping the 6-character prefix, trimming and
    // taking the first space-separated token gives the kB figure, so 153600 / 1024 = 150 MB.
    for (const QByteArray &linea : f.readAll().split('\n'))
        if (linea.startsWith("VmHWM:"))
            return linea.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    // Also -1 when no VmHWM line is present.
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    prepararProceso();
    // Defaults to the offscreen platform only when the environment doesn't already name one, so an
    // explicit QT_QPA_PLATFORM is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    const QString ruta = QDir::tempPath() + QStringLiteral("/rma_bench_rejilla.fdb");
    // Deletes a database left by an earlier run, so crearBaseDatos starts from an empty file.
    QFile::remove(ruta);
    ParametrosConexion p;
    p.baseDatos = ruta;
    p.usuario = QStringLiteral("SYSDBA");
    p.clave = QStringLiteral("masterkey");
    Conexion c;
    c.crearBaseDatos(p);
    // One transaction serves the table, the rows, the index and every query. commitRetaining keeps
    // it open, and only the commit at the end closes it.
    Transaccion t(c);
    {
        Sentencia ddl(t);
        ddl.preparar(QStringLiteral(
            "create table AGENCIAS (ID integer not null primary key, CODIGO varchar(10), "
            "NOMBRE varchar(40), LOCALIDAD varchar(35), PRECIO double precision, "
            "FECHAALTA timestamp, GRUPOEMPRESAS integer)"));
        ddl.ejecutar();
        // Commits the table before the insert is prepared against it.
        t.commitRetaining();
        Sentencia ins(t);
        // GRUPOEMPRESAS is fixed at 1, so the query's filter with parameter 1 matches all 100,000
        // rows.
        ins.preparar(QStringLiteral("insert into AGENCIAS values (:ID, :C, :N, :L, :P, :F, 1)"));
        const QDateTime f(QDate(2026, 1, 1), QTime(10, 0));
        for (int i = 0; i < kFilas; ++i) {
            ins.fijar(QStringLiteral("ID"), i);
            // Codes are zero-padded to six digits (A000000 to A099999), so ordering by CODIGO
            // follows ID order and the last row is ID 99,999.
            ins.fijar(QStringLiteral("C"), QStringLiteral("A%1").arg(i, 6, 10, QLatin1Char('0')));
            ins.fijar(QStringLiteral("N"), QStringLiteral("Agencia de transporte %1").arg(i));
            ins.fijar(QStringLiteral("L"), QStringLiteral("Localidad %1").arg(i % 500));
            ins.fijar(QStringLiteral("P"), (i % 1000) * 0.01);
            ins.fijar(QStringLiteral("F"), f.addSecs(i));
            ins.ejecutar();
        }
        t.commitRetaining();
    }

    // Each column spec holds field name, width and caption, separated by tabs.
    const QStringList columnas{
        QStringLiteral("CODIGO\t8\tCódigo"),         QStringLiteral("NOMBRE\t32\tNombre"),
        QStringLiteral("LOCALIDAD\t18\tLocalidad"),  QStringLiteral("PRECIO\t10\tPrecio Kg"),
        QStringLiteral("FECHAALTA\t16\tFecha Alta"),
    };
    // Five runs, each with a fresh query and grid, so no run reuses rows fetched by the previous
    // one. Times are reported as medians; the row and child counts come from the last run only.
    auto medir = [&](const char *variante) {
        std::vector<double> primeras, ultima, consulta;
        int filasTrasAbrir = 0, filasTrasDesplazar = 0, filasAlFinal = 0, hijos = 0;
        for (int r = 0; r < 5; ++r) {
            TbvIBQuery q(&t);
            q.SQL = QStringList{
                QStringLiteral("SELECT ID, CODIGO, NOMBRE, LOCALIDAD, PRECIO, FECHAALTA"),
                QStringLiteral("FROM AGENCIAS"),
                QStringLiteral("WHERE GRUPOEMPRESAS = :ParIdGrupoEmpresas"),
                QStringLiteral("ORDER BY CODIGO ASC;"),
            };
            TbvDBGrid rejilla;
            rejilla.setGuardarColumnas(false);
            rejilla.setColumnasDiseno(columnas);
            rejilla.resize(1000, 600);
            rejilla.show();
            // The grid is created, shown and laid out before the clock starts, so that cost stays
            // out of the first-paint time.
            QApplication::processEvents();

            QElapsedTimer reloj;
            reloj.start();
            q.ParamByName(QStringLiteral("ParIdGrupoEmpresas"), 1);
            q.abrir();
            // Covers only the parameter and the opening of the query; primeras adds attaching the
            // grid and painting it.
            consulta.push_back(ms(reloj));
            rejilla.setConjunto(&q);
            // repaint paints synchronously, so the time taken next includes the paint itself.
            rejilla.repaint(); // the first rows on the screen
            primeras.push_back(ms(reloj));
            filasTrasAbrir = q.recuento();

            // Scrolling with the bar: each time the view reaches the end it fetches one more chunk.
            for (int i = 0; i < 10; ++i) {
                // Each pass moves the bar to its end and lets the event loop run, giving the grid
                // ten chances to ask for more rows.
                rejilla.verticalScrollBar()->setValue(rejilla.verticalScrollBar()->maximum());
                QApplication::processEvents();
            }
            filasTrasDesplazar = q.recuento();

            // Ctrl+End: the dataset reads to its last row and the grid shows it.
            reloj.restart();
            // The clock was restarted, so this time excludes the scroll passes and covers reading
            // to the last row plus one paint.
            q.ultimo();
            rejilla.repaint();
            ultima.push_back(ms(reloj));
            filasAlFinal = q.recuento();
            // findChildren is recursive, so this counts every descendant widget of the grid.
            hijos = static_cast<int>(rejilla.findChildren<QWidget *>().size());
            if (rejilla.currentIndex().row() != kFilas - 1)
                std::printf("¡la rejilla no está en la última fila (%d)!\n",
                            rejilla.currentIndex().row());
            // Closes the query before it and the grid leave scope at the end of the run.
            q.cerrar();
        }
        std::printf("Rejilla de lista sobre %d filas (embebido, offscreen), mediana de 5, %s:\n",
                    kFilas, variante);
        std::printf(
            "  abrir y mostrar las primeras filas: %.1f ms (objetivo < 300 ms); filas leídas: %d\n",
            mediana(primeras), filasTrasAbrir);
        std::printf("    de ellos, la consulta (ordenar en el motor y leer 100 filas): %.1f ms\n",
                    mediana(consulta));
        std::printf(
            "  tras 10 desplazamientos al final de la barra: %d filas leídas (de 100 en 100)\n",
            filasTrasDesplazar);
        std::printf(
            "  Ctrl+Fin hasta la última fila: %.1f ms; filas leídas: %d; controles hijos de la "
            "rejilla: %d\n",
            mediana(ultima), filasAlFinal, hijos);
        std::printf("  pico de memoria del proceso: %.1f MB (objetivo < 150 MB)\n",
                    picoMemoriaMB());
    };
    medir("ORDER BY sin índice (el motor ordena todas las filas antes de dar la primera)");
    {
        Sentencia idx(t);
        // Created in the same transaction and committed before the second measurement, so the
        // second ORDER BY CODIGO runs with the index in place.
        idx.preparar(QStringLiteral("create index IDX_AGENCIAS_CODIGO on AGENCIAS (CODIGO)"));
        idx.ejecutar();
        t.commitRetaining();
    }
    medir("ORDER BY por una columna con índice");
    // Ends the transaction and the connection before the database file is deleted.
    t.commit();
    c.desconectar();
    QFile::remove(ruta);
    return 0;
}
