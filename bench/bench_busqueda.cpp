// Lookup searches on a suite database with 1,000,000 serial numbers (the demo at scale 1 plus
// generated units), embedded engine:
//  - the search without a window of a scanned serial number (goal: median < 50 ms), in a serial
//    lookup and in an article lookup, as typed and in lower case;
//  - the first page of the search window's contains-search over the serial numbers (goal:
//    < 300 ms), by article name and by serial number, and its count apart.
// The database is built once in the folder given (default /tmp/bench_busqueda) and reused.
//
// bench_busqueda [carpeta] [--rehacer]

#include "data/Conexion.h"
#include "data/EsquemaSuite.h"
#include "data/Sentencia.h"
#include "data/TbvIBQuery.h"
#include "data/Transaccion.h"
#include "herramientas/demo/ConstructorDemo.h"
#include "resolucion/BusquedaLookup.h"
#include "resolucion/BusquedaScan.h"
#include "resolucion/BusquedasConfiguradas.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

using namespace rma;

namespace {

// The table is filled up to exactly this many rows: the demo's serial numbers plus generated ones.
constexpr int kSeries = 1000000;

struct Medida
{
    double mediana = 0, p90 = 0, maximo = 0;
};

// Sorts a copy and picks index size / 2 for the median, size * 9 / 10 for p90, and the last
// element for the maximum. With 200 searches that is indexes 100, 180 and 199; with 18 window
// timings it is 9, 16 and 17. An empty input must not be passed.
Medida medir(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v[v.size() * 9 / 10], v.back()};
}

void imprimir(const char *nombre, const Medida &m, double objetivo)
{
    // Only the median is compared with the goal; p90 and the maximum are just printed.
    std::printf("%-58s mediana %7.2f ms  p90 %7.2f ms  máx %7.2f ms  %s\n", nombre, m.mediana,
                m.p90, m.maximo, m.mediana < objetivo ? "OK" : "LENTO");
}

ParametrosConexion parametros(const QString &ruta)
{
    ParametrosConexion p;
    p.baseDatos = ruta;
    p.usuario = QStringLiteral("SYSDBA");
    p.clave = QStringLiteral("masterkey");
    return p;
}

void construir(const QString &ruta)
{
    std::printf("Creando %s con %d números de serie...\n", qPrintable(ruta), kSeries);
    QElapsedTimer reloj;
    reloj.start();
    ParametrosConexion p = parametros(ruta);
    // Forced writes are off while building, so the bulk load is not written synchronously page by
    // page.
    p.escrituraForzada = false;
    Conexion c;
    c.crearBaseDatos(p);
    {
        Transaccion t(c);
        crearEsquemaSuite(t);
        // The schema is committed before the demo data is filled in.
        t.commit();
        OpcionesDemo o;
        o.fechaReferencia = QDate(2025, 6, 30);
        ConstructorDemo(o).rellenar(t);
        // hay and desde size the generated block: it adds kSeries - hay rows, with IDs starting
        // right after the current maximum, so the table ends with exactly kSeries rows and no key
        // clashes.
        const int hay =
            Sentencia::ejecutarUna(t, QStringLiteral("SELECT COUNT(*) FROM NUMEROSSERIE"))
                .value(0)
                .toInt();
        const int desde = Sentencia::ejecutarUna(
                              t, QStringLiteral("SELECT MAX(IDNUMEROSSERIE) FROM NUMEROSSERIE"))
                              .value(0)
                              .toInt() +
                          1;
        // Units of the 40 serialised articles, with the brand-like prefixes of the demo.
        Sentencia bloque(t);
        bloque.preparar(
            QStringLiteral("EXECUTE BLOCK AS\n"
                           "DECLARE I INTEGER = 0;\n"
                           "DECLARE DESDE INTEGER = %1;\n"
                           "DECLARE N INTEGER = %2;\n"
                           "BEGIN\n"
                           "  WHILE (I < N) DO BEGIN\n"
                           "    INSERT INTO NUMEROSSERIE (IDNUMEROSSERIE, NUMEROSERIE, ARTICULO, "
                           "ALMACEN, DISPONIBLE)\n"
                           "    VALUES (:DESDE + :I,\n"
                           "      SUBSTRING('SLKVAXORMEZPNBTQ' FROM MOD(:I, 8) * 2 + 1 FOR 2) ||\n"
                           "      LPAD(MOD(:I, 7) + 19, 2, '0') || LPAD(:DESDE + :I, 7, '0'),\n"
                           "      1 + MOD(:I, 40), 1, MOD(:I, 2));\n"
                           "    I = I + 1;\n"
                           "  END\n"
                           "END")
                .arg(desde)
                .arg(kSeries - hay));
        // The whole loop runs inside the engine as a single statement.
        bloque.ejecutar();
        t.commit();
        for (const char *indice :
             {"IX_NUMEROSSERIE_SERIE", "IX_NUMEROSSERIE_ARTICULO", "IX_NUMEROSSERIE_SERIE_MAY",
              "PK_NUMEROSSERIE", "IX_ARTICULOS_NOMBRE"}) {
            Sentencia s(t);
            // SET STATISTICS recomputes each index's selectivity after the bulk insert, so the
            // optimizer plans with the new distribution.
            s.preparar(QStringLiteral("SET STATISTICS INDEX ") + QString::fromLatin1(indice));
            s.ejecutar();
        }
        t.commit();
    }
    c.desconectar();
    std::printf("Base creada en %.1f s\n", reloj.elapsed() / 1000.0);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QString carpeta = QStringLiteral("/tmp/bench_busqueda");
    bool rehacer = false;
    // Any argument other than --rehacer is taken as the folder; if several are given, the last one
    // wins.
    for (const QString &a : app.arguments().mid(1)) {
        if (a == QStringLiteral("--rehacer"))
            rehacer = true;
        else
            carpeta = a;
    }
    QDir().mkpath(carpeta);
    const QString ruta = carpeta + QStringLiteral("/busqueda.fdb");
    if (rehacer) QFile::remove(ruta);
    // An existing database is reused; --rehacer deletes it first, so it is rebuilt.
    if (!QFile::exists(ruta)) construir(ruta);

    Conexion c;
    c.conectar(parametros(ruta));
    Transaccion t(c);
    std::printf("Números de serie: %d\n",
                Sentencia::ejecutarUna(t, QStringLiteral("SELECT COUNT(*) FROM NUMEROSSERIE"))
                    .value(0)
                    .toInt());

    // Serial numbers picked across the table.
    std::mt19937 azar(7);
    // With the fixed seed on the line above, the same IDs are drawn on every run.
    std::uniform_int_distribution<int> id(1, kSeries);
    QStringList series;
    {
        Sentencia s(t);
        s.preparar(
            QStringLiteral("SELECT NUMEROSERIE FROM NUMEROSSERIE WHERE IDNUMEROSSERIE = :ID"));
        // A drawn ID with no row is skipped and another is drawn until 200 serials are found;
        // repeated draws are kept.
        while (series.size() < 200) {
            s.fijar(QStringLiteral("ID"), id(azar));
            s.abrir();
            if (s.siguiente()) series.append(s.valor(0).toString());
            s.cerrarCursor();
        }
    }

    auto sinVentana = [&](TipoBusqueda tipo, bool minusculas) {
        BusquedaLookup b;
        aplicarDefinicion(b, definicionBusqueda(tipo), {t, 1, 1});
        int confirmadas = 0;
        b.OnConfirmarCambios = [&] { ++confirmadas; };
        // This warm-up search runs before timing starts, so its first preparation is not measured.
        b.CargarDataSetResultadoSinVentana(series.first(), true); // warm-up
        std::vector<double> tiempos;
        for (const QString &serie : series) {
            QElapsedTimer reloj;
            reloj.start();
            // The lower-case run checks that a serial still matches when typed in a different
            // case.
            b.CargarDataSetResultadoSinVentana(minusculas ? serie.toLower() : serie, true);
            tiempos.push_back(reloj.nsecsElapsed() / 1e6);
        }
        // OnConfirmarCambios fires once per search that finds its serial, so 201 calls are
        // expected including the warm-up; the printed count leaves the warm-up out.
        if (confirmadas != series.size() + 1)
            std::printf("  ¡Atención! %d de %lld series encontradas\n", confirmadas - 1,
                        static_cast<long long>(series.size()));
        return medir(tiempos);
    };
    {
        // Where the time of one search goes: preparing and running the statement alone.
        const DefinicionBusqueda d = definicionBusqueda(TipoBusqueda::NumeroSerie);
        const ConsultaBusqueda q = ConsultaBusqueda::analizar(d.SQLSinVentana);
        std::vector<double> preparar, ejecutar;
        for (const QString &serie : series) {
            // The statement text is rebuilt and a fresh Sentencia prepared for each serial, so
            // preparation is timed apart from binding, opening and reading.
            const SentenciaBusqueda sb =
                sentenciaSinVentana(q, serie, TOpciones::Filtrar_por_Grupo_de_Empresas, 1);
            QElapsedTimer reloj;
            reloj.start();
            Sentencia s(t);
            s.preparar(sb.texto());
            preparar.push_back(reloj.nsecsElapsed() / 1e6);
            reloj.restart();
            for (auto it = sb.parametros.cbegin(); it != sb.parametros.cend(); ++it)
                s.fijar(it.key(), it.value());
            s.abrir();
            // The rows are drained so the execution time includes fetching them.
            while (s.siguiente()) {
            }
            ejecutar.push_back(reloj.nsecsElapsed() / 1e6);
        }
        imprimir("  (sentencia sola: preparar)", medir(preparar), 50);
        imprimir("  (sentencia sola: ejecutar y leer)", medir(ejecutar), 50);
    }
    imprimir("Sin ventana, lookup de series, tal cual",
             sinVentana(TipoBusqueda::NumeroSerie, false), 50);
    imprimir("Sin ventana, lookup de series, en minúsculas",
             sinVentana(TipoBusqueda::NumeroSerie, true), 50);
    imprimir("Sin ventana, serie leída en el lookup de artículos",
             sinVentana(TipoBusqueda::Articulo, false), 50);

    const DefinicionBusqueda d = definicionBusqueda(TipoBusqueda::NumeroSerie);
    ParametrosScan p;
    // The window parameters come from the serial lookup's definition, searching within group of
    // companies 1.
    p.DataBase = &t;
    p.FormatoCampos = d.FormatoCampos;
    p.OrigenFormatoCampos = d.OrigenFormatoCampos;
    p.TextoSQL = d.SQL;
    p.GrupoEmpresas = 1;
    p.UsarGrupoEmpresas = true;
    p.Repetidos = true;
    // Contains on the serial number itself: a window whose name column is the serial.
    ParametrosScan pSerie = p;
    // The "+ 0" and the "|| ''" turn the join column and the sort key into expressions, which
    // Firebird does not resolve through an index.
    pSerie.TextoSQL = QStringList{
        QStringLiteral("SELECT NS.NUMEROSERIE,"),
        QStringLiteral("NS.NUMEROSERIE AS SERIE, A.NOMBRE, A.CODIGO, NS.IDNUMEROSSERIE"),
        QStringLiteral("FROM ARTICULOS A"),
        QStringLiteral("INNER JOIN NUMEROSSERIE NS ON (NS.ARTICULO + 0 = A.IDARTICULOS)"),
        QStringLiteral("ORDER BY NS.NUMEROSERIE || ''")};
    // A single BusquedaScan is reused for every search; each text is searched in all three rounds,
    // so six texts give 18 timings.
    auto primeraPagina = [&](const ParametrosScan &ps, const QStringList &textos, bool contar) {
        BusquedaScan b;
        b.Inicializar(ps);
        std::vector<double> tiempos;
        for (int vuelta = 0; vuelta < 3; ++vuelta) {
            for (const QString &texto : textos) {
                QElapsedTimer reloj;
                reloj.start();
                b.cambiarModo(2, texto);
                // When contar is set, the count runs inside the same timing as the page.
                if (contar) b.contar();
                tiempos.push_back(reloj.nsecsElapsed() / 1e6);
            }
        }
        return medir(tiempos);
    };
    const QStringList nombres{QStringLiteral("book"),    QStringLiteral("SSD"),
                              QStringLiteral("monitor"), QStringLiteral("Gamer"),
                              QStringLiteral("wifi"),    QStringLiteral("16gb")};
    QStringList trozos;
    for (int i = 0; i < 6; ++i)
        trozos.append(series.at(i).mid(4, 5));
    imprimir("Ventana, contiene en el nombre: primera página", primeraPagina(p, nombres, false),
             300);
    imprimir("Ventana, contiene en el nombre: página y cuenta", primeraPagina(p, nombres, true),
             300);
    imprimir("Ventana, contiene en el Nº de serie: primera página",
             primeraPagina(pSerie, trozos, false), 300);
    return 0;
}
