/*
 * Tests, without a database, how the search's SQL is built from configured queries. The tests
 * cover parsing the lookup query, turning typed text into bound patterns, accepting only plain
 * column names, and the windowless statement. They also cover the window's list and count
 * statements, BusquedaScan set-up and its other searches, the generic window's modes, and adding a
 * screen's own conditions. Every check compares produced lines, parameters or fields with literal
 * expectations. The local helpers only build QString and QStringList values from UTF-8 literals.
 */
#include "data/ErrorBaseDatos.h"
#include "data/ErrorDataSet.h"
#include "resolucion/BusquedaScan.h"
#include "resolucion/BusquedaScanGenerico.h"
#include "resolucion/BusquedaSql.h"
#include "resolucion/BusquedasConfiguradas.h"

#include <gtest/gtest.h>

// gtest uses this overload to print QString values in failure messages, as quoted UTF-8 text
// instead of raw bytes.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace rma;

namespace {

// Literals are read as UTF-8, so accented expectations such as "Código" compare equal with the
// produced text.
QString L(const char *t)
{
    return QString::fromUtf8(t);
}

QStringList lineas(std::initializer_list<const char *> t)
{
    QStringList l;
    for (const char *x : t)
        l.append(L(x));
    return l;
}

} // namespace

// How the lookup query is read: code and name columns, table, alias, WHERE, GROUP and ORDER.
TEST(BusquedaSql, AnalisisDeLaConsultaConfigurada)
{
    struct Caso
    {
        const char *nombre;
        QStringList sql;
        const char *codigo, *nombreCol, *tabla, *alias;
        bool where;
        const char *group, *order;
    };
    // The code and name columns are the first two select items, with AS names, FIRST n and
    // DISTINCT removed and expressions such as MAX(CODIGO) kept whole. The alias comes from the
    // FROM table. A WHERE right after the table is not taken as an alias, and lower-case where
    // counts as a WHERE.
    const Caso casos[] = {
        {"alias y order",
         lineas({"SELECT A.CODIGO,", "A.NOMBRE, A.CODIGOEAN", "FROM ARTICULOS A",
                 "order by A.NOMBRE"}),
         "A.CODIGO", "A.NOMBRE", "ARTICULOS", "A", false, "", "order by A.NOMBRE"},
        {"sin alias, AS en el código",
         lineas({"SELECT CODIGO AS COD,", "NOMBRE AS NOM, ID", "FROM ALMACENES",
                 "where grupoempresas = 1"}),
         "CODIGO", "NOMBRE", "ALMACENES", "", true, "", ""},
        {"FIRST y DISTINCT",
         lineas({"SELECT FIRST 10 DISTINCT NS.NUMEROSERIE,", "A.NOMBRE", "FROM ARTICULOS A",
                 "INNER JOIN NUMEROSSERIE NS ON (1=1)"}),
         "NS.NUMEROSERIE", "A.NOMBRE", "ARTICULOS", "A", false, "", ""},
        {"agregado y group",
         lineas({"SELECT MAX(CODIGO),", "NOMBRE", "FROM SERIES S", "GROUP BY NOMBRE"}),
         "MAX(CODIGO)", "NOMBRE", "SERIES", "S", false, "GROUP BY NOMBRE", ""},
        {"todo en una línea",
         lineas({"SELECT A.CODIGO, A.NOMBRE FROM ARTICULOS A INNER JOIN X ON (1=1)"}), "A.CODIGO",
         "A.NOMBRE", "ARTICULOS", "A", false, "", ""},
        {"tabla seguida de WHERE",
         lineas({"SELECT CODIGO,", "NOMBRE", "FROM AVERIAS WHERE TIPO = 'A'"}), "CODIGO", "NOMBRE",
         "AVERIAS", "", true, "", ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const ConsultaBusqueda q = ConsultaBusqueda::analizar(c.sql);
        EXPECT_EQ(q.campoCodigo, L(c.codigo));
        EXPECT_EQ(q.campoNombre, L(c.nombreCol));
        EXPECT_EQ(q.tabla, L(c.tabla));
        EXPECT_EQ(q.alias, L(c.alias));
        EXPECT_EQ(q.tieneWhere, c.where);
        EXPECT_EQ(q.lineaGroup, L(c.group));
        EXPECT_EQ(q.lineaOrder, L(c.order));
    }
}

// The typed text only ever travels as a parameter; wildcards stay wildcards, duplicate
// patterns are dropped, and prefix patterns with a literal head get STARTING WITH.
TEST(BusquedaSql, PatronesComoParametros)
{
    // A quote in the typed text must reach the database only through parameters, never inside the
    // SQL text.
    const Condicion c = condicionBusqueda(L("A.CODIGO"), L("ab'c"), TipoPatron::Prefijo,
                                          VariantesPatron::MayusculasEnColumna, L("P"));
    EXPECT_FALSE(c.texto.contains(L("ab'c")));
    EXPECT_FALSE(c.texto.contains(L("AB'C")));
    // The lower-cased text is the typed one: its pattern is not repeated.
    EXPECT_EQ(c.texto, L("((A.CODIGO STARTING WITH CAST(:P1I AS VARCHAR(1024)) AND "
                         "A.CODIGO LIKE CAST(:P1 AS VARCHAR(1024))) OR "
                         "(UPPER(A.CODIGO) STARTING WITH CAST(:P2I AS VARCHAR(1024)) AND "
                         "UPPER(A.CODIGO) LIKE CAST(:P2 AS VARCHAR(1024))))"));
    // Prefix patterns get a trailing %. The P1I/P2I parameters hold the literal head without it,
    // for the STARTING WITH half of each condition.
    EXPECT_EQ(c.parametros.value(L("P1")).toString(), L("ab'c%"));
    EXPECT_EQ(c.parametros.value(L("P2")).toString(), L("AB'C%"));
    EXPECT_FALSE(c.parametros.contains(L("P3")));
    EXPECT_EQ(c.parametros.value(L("P2I")).toString(), L("AB'C"));

    struct Caso
    {
        const char *texto;
        TipoPatron tipo;
        VariantesPatron variantes;
        QStringList patrones;
        int comienzos; // how many STARTING WITH
    };
    // Contiene gives the typed, upper-cased and lower-cased patterns, dropping any that repeat the
    // typed one. A pattern starting with a wildcard gets no STARTING WITH. "12_4" is the same in
    // all three cases, so it yields one pattern; its head "12" gets one STARTING WITH.
    const Caso casos[] = {
        {"Castellana", TipoPatron::Contiene, VariantesPatron::MayusculasEnColumna,
         lineas({"%Castellana%", "%CASTELLANA%", "%castellana%"}), 0},
        {"%10%of", TipoPatron::Prefijo, VariantesPatron::MayusculasEnColumna,
         lineas({"%10%of%", "%10%OF%"}), 0}, // the lower-cased one is the typed one
        {"__123", TipoPatron::Prefijo, VariantesPatron::MayusculasEnColumna,
         lineas({"__123%", "__123%"}), 0}, // on the column and on UPPER(column)
        {"12_4", TipoPatron::Prefijo, VariantesPatron::TresTextos, lineas({"12_4%"}), 1},
        {"Sl24", TipoPatron::Prefijo, VariantesPatron::TecleadoYMayusculas,
         lineas({"Sl24%", "SL24%"}), 2},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.texto);
        const Condicion x = condicionBusqueda(L("C"), L(k.texto), k.tipo, k.variantes, L("P"));
        QStringList patrones;
        // Collects P1, P2, ... in order, stopping at the first number that is missing.
        for (int i = 1; x.parametros.contains(L("P") + QString::number(i)); ++i)
            patrones.append(x.parametros.value(L("P") + QString::number(i)).toString());
        EXPECT_EQ(patrones, k.patrones);
        EXPECT_EQ(x.texto.count(L("STARTING WITH")), k.comienzos);
    }
}

TEST(BusquedaSql, SoloNombresConfiguradosEnLaSentencia)
{
    // Surrounding spaces are trimmed and one qualifier is allowed. Separators, parentheses,
    // expressions, three-part names and the empty text throw ErrorDataSet.
    EXPECT_EQ(nombreSql(L(" A.CODIGO ")), L("A.CODIGO"));
    for (const char *malo : {"A.CODIGO; DROP TABLE X", "CODIGO)", "1=1 OR A", "A.B.C", ""})
        EXPECT_THROW(nombreSql(L(malo)), ErrorDataSet) << malo;
}

// The search without a window: WHERE or AND by the query (ignoring case), the company filters
// as bound ids, the GROUP line before the ORDER line, ORDER BY the code column by default.
TEST(BusquedaSql, SentenciaSinVentana)
{
    auto q = ConsultaBusqueda::analizar(
        lineas({"SELECT A.CODIGO,", "A.NOMBRE", "FROM ARTICULOS A", "where (A.NUMEROSSERIE = 1)"}));
    // The query already has a where, so the search joins it with AND. The group and company
    // filters follow as bound parameters, both taking the id passed (7), and ORDER BY the code
    // column is added because the query has none.
    SentenciaBusqueda s = sentenciaSinVentana(
        q, L("x"), TOpciones::Filtrar_por_Grupo_de_Empresas | TOpciones::Filtrar_por_Empresa, 7);
    ASSERT_EQ(s.lineas.size(), 8);
    EXPECT_TRUE(s.lineas.at(4).startsWith(L("AND ((A.CODIGO STARTING WITH")));
    EXPECT_EQ(s.lineas.at(5), L("AND (A.GRUPOEMPRESAS = :ParFiltroGrupoEmpresas)"));
    EXPECT_EQ(s.lineas.at(6), L("AND (A.EMPRESA = :ParFiltroEmpresa)"));
    EXPECT_EQ(s.lineas.at(7), L("ORDER BY A.CODIGO"));
    EXPECT_EQ(s.parametros.value(L("ParFiltroGrupoEmpresas")).toInt(), 7);

    q = ConsultaBusqueda::analizar(lineas(
        {"SELECT MAX(S.CODIGO),", "S.NOMBRE", "FROM SERIES S", "GROUP BY S.NOMBRE", "ORDER BY 2"}));
    // Without a WHERE the company filter opens it. The query's GROUP line comes next and its own
    // ORDER line is kept, so no default ordering is added.
    s = sentenciaSinVentana(q, L("x"), TOpciones::Filtrar_por_Empresa, 3);
    EXPECT_EQ(s.lineas.mid(3),
              lineas({"WHERE (S.EMPRESA = :ParFiltroEmpresa)", "GROUP BY S.NOMBRE", "ORDER BY 2"}));
}

TEST(BusquedaSql, ListaYCuentaDeLaVentana)
{
    const auto q = ConsultaBusqueda::analizar(
        lineas({"SELECT A.CODIGO,", "A.NOMBRE, A.CODIGOEAN", "FROM ARTICULOS A"}));
    PeticionScan p;
    p.modo = 2;
    p.texto = L("ssd");
    p.opciones = TOpciones::Es_Tabla_Articulos | TOpciones::Filtrar_por_Grupo_de_Empresas;
    p.valorGrupoEmpresas = 1;
    // Mode 2 searches a part of the name. Article tables get DISTINCT unless repeated values are
    // allowed, and also a DESCATALOGADO = 0 filter. The window orders by the searched column.
    SentenciasScan s = sentenciasScan(q, p);
    EXPECT_EQ(s.lista.lineas.first(), L("SELECT DISTINCT A.CODIGO,"));
    EXPECT_TRUE(s.lista.lineas.at(3).startsWith(L("WHERE (A.NOMBRE LIKE CAST(:ParBusqueda1 AS")));
    EXPECT_TRUE(s.lista.lineas.contains(L("AND (A.DESCATALOGADO = 0)")));
    EXPECT_EQ(s.lista.lineas.last(), L("ORDER BY A.NOMBRE"));
    EXPECT_TRUE(
        s.cuenta.lineas.first().startsWith(L("Select count(*) as contador FROM ARTICULOS A")));
    // The count statement's filter lines are the list's lines without the three select/from lines
    // and the final ORDER line.
    EXPECT_EQ(s.cuenta.lineas.mid(1), s.lista.lineas.mid(3, s.lista.lineas.size() - 4));

    // Mode 0 orders by the code. Showing discontinued articles removes their filter, and allowing
    // repeated values removes DISTINCT.
    p.modo = 0;
    p.verDescatalogados = true;
    p.opciones |= TOpciones::Incluir_Valores_Repetidos;
    s = sentenciasScan(q, p);
    EXPECT_EQ(s.lista.lineas.first(), L("SELECT A.CODIGO,"));
    EXPECT_FALSE(s.lista.lineas.join(L(" ")).contains(L("DESCATALOGADO")));
    EXPECT_EQ(s.lista.lineas.last(), L("ORDER BY A.CODIGO"));
}

// The window's set-up: search text with the ignored characters, key captions, width, caption,
// F6 and the small window's pending text.
TEST(BusquedaScan, Inicializacion)
{
    ParametrosScan p;
    p.Articulos = true;
    p.Caract_Ignorar_Codigo = 2;
    p.TextoScan = L("123");
    p.CaptionVentana = L("Artículos");
    p.FormatoCampos = lineas({"CODIGO@18@Código", "NOMBRE@50@Nombre", "CODIGOEAN@3@Código EAN"});
    p.TextoSQL = lineas({"SELECT A.CODIGO,", "A.NOMBRE, A.CODIGOEAN", "FROM ARTICULOS A"});
    BusquedaScan b;
    b.Inicializar(p);
    // Two ignored code characters put two _ wildcards before the text.
    EXPECT_EQ(b.FTextoScan, L("__123"));
    // The widths sum to 84, with the EAN column's configured 3 counted as 16; the window width is
    // six times that sum.
    EXPECT_EQ(b.Long, 18 + 50 + 16);
    EXPECT_EQ(b.anchoVentana(), 6 * 84);
    EXPECT_EQ(b.textoTeclaF2(), L("   F2\r\nCódigo"));
    EXPECT_EQ(b.textoTeclaF4(), L("   F4\r\nNombre"));
    EXPECT_EQ(b.caption(), L("Artículos Búsqueda por Código de ARTICULOS"));
    EXPECT_EQ(b.textoF6(), TextosScan::VerStocks);
    EXPECT_EQ(b.entradasOtrasBusquedas(), lineas({"Código", "Nombre", "Código EAN"}));
    const SentenciasScan s = b.sentencias();
    EXPECT_EQ(s.lista.parametros.value(L("ParBusqueda1")).toString(), L("__123%"));

    // Compras turns F6 into quick creation. A small window keeps the text pending in Auxtecleado
    // instead of searching with it, and its width depends on whether auxiliary data is shown (753
    // against 450).
    p.Compras = true;
    p.VerGrande = false;
    p.FormatoCampos = lineas({"CODIGO@4@Código"});
    p.UsarDatosAuxiliares = true;
    b.Inicializar(p);
    EXPECT_EQ(b.textoF6(), TextosScan::AltaRapida);
    EXPECT_EQ(b.FTextoScan, QString());
    EXPECT_EQ(b.Auxtecleado, L("__123"));
    EXPECT_EQ(b.anchoVentana(), 753);
    p.UsarDatosAuxiliares = false;
    b.Inicializar(p);
    EXPECT_EQ(b.anchoVentana(), 450);
}

// "Otras Búsquedas por Scan": every entry searches its own configured column (the grid column
// when none is configured), with the alias in front when it has none; entry 1 by the beginning
// of the text (mode 0), entry 2 too (mode 1), later entries by a part of it (mode 2).
TEST(BusquedaScan, OtrasBusquedasPorSuColumna)
{
    const QStringList articulos = lineas(
        {"SELECT A.CODIGO,", "A.NOMBRE, A.CODIGOEAN, A.REFERENCIAPROVEEDOR", "FROM ARTICULOS A"});
    const QStringList almacenes = lineas({"SELECT CODIGO,", "NOMBRE, NIF", "FROM ALMACENES"});
    const QStringList origenes = lineas({"CODIGOEAN", "A.REFERENCIAPROVEEDOR", "NOMBRE"});
    struct Caso
    {
        const char *nombre;
        QStringList sql;
        QStringList origen;
        int entrada;
        const char *columna;
        int modo;
        const char *patron;
    };
    // An origin with no dot gets the query's alias, or the table name when there is no alias
    // (ALMACENES.NIF). With no origins, an entry uses the grid column at its index. Entries 0 and
    // 1 search by prefix in modes 0 and 1, later ones by a part in mode 2.
    const Caso casos[] = {
        {"entrada 1, su columna sin alias", articulos, origenes, 0, "A.CODIGOEAN", 0, "x%"},
        {"entrada 2, su columna con alias", articulos, origenes, 1, "A.REFERENCIAPROVEEDOR", 1,
         "x%"},
        {"entrada 3, contiene", articulos, origenes, 2, "A.NOMBRE", 2, "%x%"},
        {"entrada 1 sin columnas configuradas", articulos, {}, 0, "A.CODIGO", 0, "x%"},
        {"entrada 3 sin columnas configuradas", articulos, {}, 2, "A.CODIGOEAN", 2, "%x%"},
        {"tabla sin alias", almacenes, lineas({"NIF", "NOMBRE"}), 0, "ALMACENES.NIF", 0, "x%"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        ParametrosScan p;
        p.TextoSQL = c.sql;
        p.FormatoCampos =
            lineas({"CODIGO@18@Código", "NOMBRE@50@Nombre", "CODIGOEAN@18@Código EAN"});
        p.OrigenFormatoCampos = c.origen;
        // Opening in a mode different from the entry's proves elegirOtraBusqueda sets the mode
        // itself.
        p.TipoOrdenacion = c.entrada == 0 ? 1 : 0; // another mode than the entry's
        BusquedaScan b;
        b.Inicializar(p);
        b.elegirOtraBusqueda(c.entrada, QString()); // no text: nothing is loaded yet
        // Set after choosing the entry, so sentencias() builds the pattern from "x" without
        // anything having been loaded.
        b.FTextoScan = L("x");
        EXPECT_EQ(b.FTipoOrdenacion, c.modo);
        EXPECT_EQ(b.columnaBusqueda(), L(c.columna));
        // The ordering field is the searched column without its qualifier.
        EXPECT_EQ(b.FCampoOrdenacion, L(c.columna).section(QLatin1Char('.'), -1));
        const SentenciasScan s = b.sentencias();
        EXPECT_TRUE(s.lista.texto().contains(L(c.columna) + L(" LIKE CAST(:ParBusqueda1")))
            << s.lista.texto().toStdString();
        EXPECT_EQ(s.lista.parametros.value(L("ParBusqueda1")).toString(), L(c.patron));
        EXPECT_EQ(s.cuenta.parametros, s.lista.parametros);
    }
}

// The generic window (TScanForm) by mode: 0 a part of the name, 1 the name's beginning, 2 the
// code's beginning; serial numbers always search the serial, a part of it in mode 0.
TEST(BusquedaSql, ModosDeLaVentanaGenerica)
{
    struct Caso
    {
        const char *tabla;
        int modo;
        const char *columna;
        const char *patron;
    };
    // Serial numbers always search the serial: a part of it in mode 0, its beginning otherwise.
    // Clients search a part of the name, the name's beginning or the code's beginning.
    const Caso casos[] = {
        {"NUMEROSSERIE", 0, "NUMEROSERIE", "%ab%"}, {"NUMEROSSERIE", 1, "NUMEROSERIE", "ab%"},
        {"NUMEROSSERIE", 2, "NUMEROSERIE", "ab%"},  {"CLIENTES", 0, "NOMBRE", "%ab%"},
        {"CLIENTES", 1, "NOMBRE", "ab%"},           {"CLIENTES", 2, "CODIGO", "ab%"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.tabla) + " modo " + std::to_string(c.modo));
        PeticionScanGenerico g;
        g.modo = c.modo;
        g.tabla = L(c.tabla);
        const QString primera = g.tabla == L("CLIENTES") ? L("CODIGO") : L("NUMEROSERIE");
        g.columnas = analizarFormatoCampos({primera + L("#18#Primera"), L("NOMBRE#35#Nombre")},
                                           QLatin1Char('#'));
        g.texto = L("ab");
        const SentenciasScan s = sentenciasScanGenerico(g, ContextoScan{});
        // Either form is accepted, since a prefix with a literal head may be written as a STARTING
        // WITH test combined with LIKE.
        EXPECT_TRUE(s.lista.texto().contains(L("WHERE (") + L(c.columna) + L(" LIKE CAST(")) ||
                    s.lista.texto().contains(L("WHERE ((") + L(c.columna) + L(" STARTING WITH")))
            << s.lista.texto().toStdString();
        EXPECT_EQ(s.lista.parametros.value(L("ParBusqueda1")).toString(), L(c.patron));
        EXPECT_EQ(s.lista.lineas.last(), L("ORDER BY ") + L(c.columna));
    }
}

// A screen's own conditions join the search's query before its ordering, with WHERE or AND as
// the query already filters or not, in both the window's query and the one without a window.
TEST(CondicionesBusqueda, SeAnadenAntesDelOrdenConWhereOAnd)
{
    struct Caso
    {
        QStringList sql;
        QStringList condiciones;
        QStringList esperado;
    };
    const QString sel = QStringLiteral("SELECT NS.NUMEROSERIE FROM NUMEROSSERIE NS");
    const QString orden = QStringLiteral("ORDER BY NS.NUMEROSERIE");
    const QString a = QStringLiteral("NS.ARTICULO = :ParArticulo");
    const QString b = QStringLiteral("NS.DISPONIBLE = 1");
    // Conditions go before the ORDER line or at the end when there is none, each in parentheses
    // and joined by AND. An existing where, indented and in lower case, makes the first one start
    // with AND; no conditions leave the query unchanged.
    const Caso casos[] = {
        {{sel, orden}, {a}, {sel, QStringLiteral("WHERE (") + a + QLatin1Char(')'), orden}},
        {{sel, orden},
         {a, b},
         {sel, QStringLiteral("WHERE (") + a + QStringLiteral(") AND (") + b + QLatin1Char(')'),
          orden}},
        {{sel, QStringLiteral("  where NS.EMPRESA = 1"), orden},
         {a},
         {sel, QStringLiteral("  where NS.EMPRESA = 1"),
          QStringLiteral("AND (") + a + QLatin1Char(')'), orden}},
        {{sel}, {a}, {sel, QStringLiteral("WHERE (") + a + QLatin1Char(')')}},
        {{sel, orden}, {}, {sel, orden}},
    };
    for (const Caso &c : casos) {
        DefinicionBusqueda d;
        d.SQL = c.sql;
        d.SQLSinVentana = c.sql;
        const DefinicionBusqueda r = conCondiciones(d, c.condiciones);
        EXPECT_EQ(r.SQL, c.esperado);
        EXPECT_EQ(r.SQLSinVentana, c.esperado);
    }
    // A definition without its own windowless query keeps it empty rather than receiving the
    // conditions.
    DefinicionBusqueda sinVentanaPropia;
    sinVentanaPropia.SQL = {sel, orden};
    EXPECT_TRUE(conCondiciones(sinVentanaPropia, {a}).SQLSinVentana.isEmpty());
}
