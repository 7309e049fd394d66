// Applying a text filter to the customer RMA list query (headers, lines and articles) on a
// database with 200,000 lines, until its first screen of rows is read, against the same
// statement prepared, opened and read for one screen directly through the access layer.
// Prints both medians and their ratio (goal: filter <= 1.5 x direct).

#include "data/Conexion.h"
#include "data/EsquemaSuite.h"
#include "data/Proceso.h"
#include "data/Sentencia.h"
#include "data/TbvIBQuery.h"
#include "data/Transaccion.h"
#include "listas/FiltroLista.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace rma;

namespace {

// 200,000 lines in 40,000 headers of 5 each, and 2,000 articles; the static_assert in rellenar
// ties these to the literal bounds in its SQL.
constexpr int kLineas = 200000;
constexpr int kLineasPorCabecera = 5;
constexpr int kArticulos = 2000;
// One screen is one fetch block of ConjuntoDatosSql, so directo reads the number of rows a list
// reads when it first opens.
constexpr int kPantalla = ConjuntoDatosSql::kFilasPorBloque;
// Timed runs of each kind; with 7, the median is the 4th value after sorting.
constexpr int kRepeticiones = 7;

// List query filtered by :ParIdEmpresa. main inserts the text condition just before the last line,
// so ORDER BY must stay last.
const QStringList kListaRMA{
    QStringLiteral("SELECT CABECERARMACLIENTES.IDCABRMA, CABECERARMACLIENTES.RMAASIGNADO,"),
    QStringLiteral("CABECERARMACLIENTES.FECHAALTA, CABECERARMACLIENTES.RAZONSOCIAL,"),
    QStringLiteral("CABECERARMACLIENTES.ESTADO, CABECERARMACLIENTES.USUALTA,"),
    QStringLiteral("LINEASRMACLIENTES.IDLINRMA, LINEASRMACLIENTES.LINEA,"),
    QStringLiteral("LINEASRMACLIENTES.ESTADOARTICULO, LINEASRMACLIENTES.FECHARECEPCION,"),
    QStringLiteral("ARTICULOS.CODIGO, ARTICULOS.NOMBRE"),
    QStringLiteral("FROM CABECERARMACLIENTES"),
    QStringLiteral("INNER JOIN LINEASRMACLIENTES ON (LINEASRMACLIENTES.CABRMA = "
                   "CABECERARMACLIENTES.IDCABRMA)"),
    QStringLiteral("INNER JOIN ARTICULOS ON (ARTICULOS.IDARTICULOS = "
                   "LINEASRMACLIENTES.ARTICULOENTRADA)"),
    QStringLiteral("WHERE (CABECERARMACLIENTES.EMPRESA = :ParIdEmpresa)"),
    QStringLiteral("ORDER BY CABECERARMACLIENTES.IDCABRMA DESC"),
};

// Takes the vector by value, so the caller's order is kept; for an even count it returns the upper
// middle value.
double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Fills the articles, the headers and the lines in three EXECUTE BLOCK statements.
void rellenar(Transaccion &t)
{
    // Articles: one in ten is a cable; company 2 holds one header in ten.
    const char *bloques[] = {
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 2000) DO BEGIN "
        "INSERT INTO ARTICULOS (IDARTICULOS, CODIGO, NOMBRE, GRUPOEMPRESAS) VALUES (:I, "
        "'A' || :I, IIF(MOD(:I, 10) = 0, 'Cable HDMI ', 'Monitor ') || :I, 1); "
        "I = I + 1; END END",
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 40000) DO BEGIN "
        "INSERT INTO CABECERARMACLIENTES (IDCABRMA, RMAASIGNADO, FECHAALTA, EMPRESA, CLIENTE, "
        "RAZONSOCIAL, FECHALIMITE, USUALTA) VALUES (:I, 'RMA-' || :I, "
        "DATEADD(MOD(:I, 700) DAY TO TIMESTAMP '2024-01-01 10:00:00'), IIF(MOD(:I, 10) = 0, 2, 1), "
        "MOD(:I, 500) + 1, 'Cliente ' || MOD(:I, 500), TIMESTAMP '2026-01-01 00:00:00', "
        "'DEMO 01/01/24'); I = I + 1; END END",
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 200000) DO BEGIN "
        "INSERT INTO LINEASRMACLIENTES (IDLINRMA, CABRMA, LINEA, ARTICULOENTRADA, "
        "ESTADOARTICULO) VALUES (:I + 1, ((:I - MOD(:I, 5)) / 5) + 1, MOD(:I, 5) + 1, MOD(:I * 7, "
        "2000) + 1, "
        "'P'); I = I + 1; END END",
    };
    for (const char *b : bloques) {
        Sentencia::ejecutarUna(t, QString::fromLatin1(b));
        t.commitRetaining();
    }
    // Fails the build if the constants change without the SQL above.
    static_assert(kLineas == 40000 * kLineasPorCabecera && kArticulos == 2000);
}

// The filter as the dialog builds it, applied by the list's filter machinery.
double aplicarFiltro(FiltroLista &filtro, const QStringList &condiciones, int &filas)
{
    QElapsedTimer reloj;
    reloj.start();
    // The timed span covers applying the conditions and asking the query for its count; the
    // description list only labels the filter.
    if (!filtro.aplicarCondiciones(condiciones, {QStringLiteral("Nombre (%Cable%) ")}))
        std::printf("¡el filtro no se aplicó!\n");
    filas = filtro.consulta().recuento();
    const double ms = static_cast<double>(reloj.nsecsElapsed()) / 1e6;
    // Closed after the timer is read, so closing is not timed and each run opens the query again.
    filtro.consulta().cerrar();
    return ms;
}

// The same statement, through the access layer: prepare, bind, open, one screen of rows.
double directo(Transaccion &t, const QString &sql, int &filas)
{
    QElapsedTimer reloj;
    reloj.start();
    Sentencia s(t);
    s.preparar(sql);
    // Company 1 is the same value main gives ValorFiltroPrincipal, so both sides read the same
    // rows.
    s.fijar(QStringLiteral("ParIdEmpresa"), 1);
    s.abrir();
    filas = 0;
    // Stops after one screen or at the end of the result; each row is copied with fila() so the
    // direct side also pays for reading the values.
    while (filas < kPantalla && s.siguiente()) {
        const QVector<QVariant> fila = s.fila();
        (void)fila;
        ++filas;
    }
    const double ms = static_cast<double>(reloj.nsecsElapsed()) / 1e6;
    // The cursor is closed outside the timed span; the statement itself is released when s goes
    // out of scope.
    s.cerrarCursor();
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    prepararProceso();
    QCoreApplication app(argc, argv);
    const QString ruta = QDir::tempPath() + QStringLiteral("/rma_bench_filtro.fdb");
    // Removes any file left by an earlier run before the suite database is created at the same
    // path.
    QFile::remove(ruta);
    ParametrosConexion p;
    p.baseDatos = ruta;
    p.usuario = QStringLiteral("SYSDBA");
    p.clave = QStringLiteral("masterkey");
    crearBaseDatosSuite(p, ruta);
    Conexion c;
    c.conectar(p);
    Transaccion t(c);
    QElapsedTimer relleno;
    relleno.start();
    rellenar(t);
    std::printf("Relleno: %d líneas de RMA, %d cabeceras, %d artículos en %.1f s\n", kLineas,
                kLineas / kLineasPorCabecera, kArticulos,
                static_cast<double>(relleno.elapsed()) / 1000.0);

    // Without a message service installed, questions are answered yes and warnings logged.
    TbvIBQuery lista(&t);
    lista.setObjectName(QStringLiteral("IBQListaRMAClientes"));
    lista.SQL = kListaRMA;
    FiltroLista filtro(lista);
    // The parameter name and value that FiltroLista binds to the :ParIdEmpresa of kListaRMA.
    filtro.FiltroPrincipal = QStringLiteral("ParIdEmpresa");
    filtro.ValorFiltroPrincipal = 1;
    QStringList condiciones;
    // Builds the condition for "*Cable*" on ARTICULOS.NOMBRE into condiciones. The same first
    // condition is spliced into the direct SQL one line before ORDER BY, so both sides run the
    // same statement.
    filtro::anadirCondicion(
        condiciones, QStringLiteral("ARTICULOS.NOMBRE"),
        filtro::lineaTexto(QStringLiteral("ARTICULOS.NOMBRE"), QStringLiteral("*Cable*"), false));
    QStringList sql = kListaRMA;
    sql.insert(sql.size() - 1, condiciones.first());
    const QString sentencia = sql.join(QLatin1Char('\n'));

    std::vector<double> conFiltro, sinCapa;
    int filasFiltro = 0, filasDirecto = 0;
    // One of each to warm the page cache, then alternating.
    aplicarFiltro(filtro, condiciones, filasFiltro);
    directo(t, sentencia, filasDirecto);
    for (int r = 0; r < kRepeticiones; ++r) {
        conFiltro.push_back(aplicarFiltro(filtro, condiciones, filasFiltro));
        sinCapa.push_back(directo(t, sentencia, filasDirecto));
    }
    // E.g. 12 ms with the filter against 10 ms direct gives 1.2, within the 1.5 goal.
    const double f = mediana(conFiltro), d = mediana(sinCapa);
    std::printf("Primera pantalla (%d/%d filas) con el filtro de texto \"*Cable*\" sobre "
                "ARTICULOS.NOMBRE:\n  aplicar el filtro (FiltroLista) %.1f ms, la misma sentencia "
                "directa (Sentencia) %.1f ms, proporción %.2f (objetivo <= 1.5) %s\n",
                filasFiltro, filasDirecto, f, d, f / d, f / d <= 1.5 ? "OK" : "NO CUMPLE");

    // For information: what the row-count question of a saved filter adds.
    filtro.aplicarCondiciones(condiciones, {});
    QElapsedTimer cuenta;
    cuenta.start();
    const qint64 n = filtro.contarRegistros();
    std::printf(
        "  recuento de la lista filtrada (pregunta de más de 5000): %lld filas en %.1f ms\n",
        static_cast<long long>(n), static_cast<double>(cuenta.nsecsElapsed()) / 1e6);
    lista.cerrar();
    t.commit();
    c.desconectar();
    QFile::remove(ruta);
    // The exit code depends only on the filter-to-direct ratio.
    return f / d <= 1.5 ? 0 : 1;
}
