/*
 * Unit tests for the filtro helpers and the classes around them. Typed text, numbers, dates and
 * flags become a SQL condition line plus a readable label, and every typed value has to stay
 * inside its literal. Lines for the same field merge into one OR group, and origenDeLinea traces a
 * line back to its column. Hand-written expert conditions are either rebuilt token by token
 * against a known column list or refused with a message and a cursor position, carried by
 * ErrorFiltro. Grid column specs, saved-filter helpers and the dialog's state are checked against
 * the behaviour the list screens depend on.
 */
#include "listas/ColumnasRejilla.h"
#include "listas/FiltroCondicionEscrita.h"
#include "listas/FiltroCondiciones.h"
#include "listas/FiltroDialogo.h"
#include "listas/FiltrosBusquedas.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace rma;
using namespace Qt::StringLiterals;

namespace {

// Column origin used by the text tests; the expected conditions below spell it out literally.
const QString A = QStringLiteral("ARTICULOS.NOMBRE");

TEST(FiltroCondiciones, TextoIgualYDistintoConSusTresPruebas)
{
    // "Año*" gives three LIKE tests joined by OR: as typed ('Año%'), upper-cased ('AÑO%') and
    // lower-cased ('año%'). The '*' becomes '%' in every one, and the readable value shows the
    // pattern after that swap.
    const LineaFiltro igual = filtro::lineaTexto(A, QStringLiteral("Año*"), false);
    EXPECT_EQ(igual.condicion,
              QStringLiteral(" AND ( (ARTICULOS.NOMBRE like 'Año%' )  OR (ARTICULOS.NOMBRE like "
                             "'AÑO%' )  OR (ARTICULOS.NOMBRE like 'año%' )  ) "));
    EXPECT_EQ(igual.valorLegible, QStringLiteral("Año%"));

    // With distinto set, the group opens with NOT(, '?' becomes the one-letter wildcard '_', and
    // the readable value gets the "(no)" prefix.
    const LineaFiltro distinto = filtro::lineaTexto(A, QStringLiteral("a?c"), true);
    EXPECT_TRUE(
        distinto.condicion.startsWith(QStringLiteral(" AND NOT( (ARTICULOS.NOMBRE like 'a_c' )")));
    EXPECT_EQ(distinto.valorLegible, QStringLiteral("(no)a_c"));

    // A null value builds an IS NULL or empty-string test instead of LIKE, labelled "Valor Nulo".
    const LineaFiltro nulo = filtro::lineaTexto(A, QString(), false);
    EXPECT_EQ(nulo.condicion, QStringLiteral(" AND ( (ARTICULOS.NOMBRE IS NULL)  OR "
                                             "(ARTICULOS.NOMBRE= '') )"));
    EXPECT_EQ(nulo.valorLegible, QStringLiteral("Valor Nulo"));
}

// What a typed value becomes inside its literal: the value can only ever be data.
struct CasoLiteral
{
    // Used as the generated test name, so it must be a valid identifier suffix.
    const char *nombre;
    // The raw text the user types, given as UTF-8.
    const char *tecleado;
    const char *patron; // the first LIKE test, as written
};

// Parameterised fixture: each CasoLiteral in the instantiation below runs
// ElValorQuedaDentroDeSuLiteral once.
class LiteralesTexto : public ::testing::TestWithParam<CasoLiteral>
{
};

TEST_P(LiteralesTexto, ElValorQuedaDentroDeSuLiteral)
{
    const CasoLiteral &c = GetParam();
    const LineaFiltro l = filtro::lineaTexto(A, QString::fromUtf8(c.tecleado), false);
    // Only the first, as-typed LIKE test is checked. The expected prefix includes the closing " )
    // ", so a value that broke out of its quotes would not match it.
    const QString primera = QStringLiteral(" AND ( (ARTICULOS.NOMBRE like ") +
                            QString::fromUtf8(c.patron) + QStringLiteral(" ) ");
    EXPECT_TRUE(l.condicion.startsWith(primera)) << l.condicion.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Hostiles, LiteralesTexto,
    ::testing::Values(CasoLiteral{"ComillaSimple", "O'Brien", "'O''Brien'"},
                      CasoLiteral{"ComillaDoble", "di \"hola\"", "'di _hola_'"},
                      CasoLiteral{"Porcentaje", "100%", "'100\\%' ESCAPE '\\'"},
                      CasoLiteral{"Subrayado", "a_b", "'a\\_b' ESCAPE '\\'"},
                      CasoLiteral{"BarraConComodin", "c:\\x_1", "'c:\\\\x\\_1' ESCAPE '\\'"},
                      CasoLiteral{"BarraSola", "c:\\x", "'c:\\x'"},
                      CasoLiteral{"Comentario", "x -- y /* z", "'x -- y /% z'"},
                      CasoLiteral{"Terminador", "a; DELETE FROM T", "'a; DELETE FROM T'"},
                      CasoLiteral{"Parentesis", "x') OR (1=1", "'x'') OR (1=1'"},
                      CasoLiteral{"SaltoDeLinea", "a\nb", "'a_b'"}),
    [](const auto &info) { return std::string(info.param.nombre); });

TEST(FiltroCondiciones, UnaLetraFueraDelJuegoDeCaracteresSeRechaza)
{
    // A letter outside the character set lineaTexto accepts makes it throw ErrorFiltro instead of
    // returning a line.
    EXPECT_THROW(filtro::lineaTexto(A, QStringLiteral("5 €"), false), ErrorFiltro);
}

TEST(FiltroCondiciones, NumerosTecleadosSeEscribenComoNumeros)
{
    const QString N = QStringLiteral("T.IMPORTE");
    // numeroSql reads '.' as the thousands mark and ',' as the decimal mark: "12.345,5" drops the
    // dot and turns the comma into a point, giving 12345.5.
    EXPECT_EQ(filtro::numeroSql(QStringLiteral("12.345,5")), QStringLiteral("12345.5"));
    EXPECT_EQ(filtro::numeroSql(QStringLiteral("-0,25")), QStringLiteral("-0.25"));
    // A leading '+' is dropped and the exponent kept as written.
    EXPECT_EQ(filtro::numeroSql(QStringLiteral("+1,5E3")), QStringLiteral("1.5E3"));
    // A bare leading decimal mark gets a 0 in front.
    EXPECT_EQ(filtro::numeroSql(QStringLiteral(",5")), QStringLiteral("0.5"));
    // Each of these is refused: letters, an injected condition, a trailing ';', two decimal marks,
    // empty text, a doubled sign and an exponent with no digits.
    for (const char *malo : {"abc", "1) OR (1=1", "1;", "1,2,3", "", "--1", "1e"})
        EXPECT_THROW(filtro::numeroSql(QString::fromLatin1(malo)), ErrorFiltro) << malo;

    // Both bounds go into one group joined by AND, each number passed through numeroSql first.
    const LineaFiltro ambos =
        filtro::lineaNumero(N, QStringLiteral("12.345,5"), QStringLiteral("20.000"));
    EXPECT_EQ(ambos.condicion, QStringLiteral(" AND ( (T.IMPORTE >= 12345.5 )  AND (T.IMPORTE <= "
                                              "20000 )  ) "));
    EXPECT_EQ(ambos.valorLegible, QStringLiteral(">= 12345.5 y <=20000"));
    // With only an upper bound, the group holds that single test.
    EXPECT_EQ(filtro::lineaNumero(N, {}, QStringLiteral("7")).condicion,
              QStringLiteral(" AND ( (T.IMPORTE <= 7 )  ) "));
    EXPECT_EQ(filtro::lineaNumero(N, QStringLiteral("7"), {}).valorLegible, QStringLiteral(">= 7"));
    // With neither bound, the label is the same "Valor Nulo" as for an empty text.
    EXPECT_EQ(filtro::lineaNumero(N, {}, {}).valorLegible, QStringLiteral("Valor Nulo"));
}

TEST(FiltroCondiciones, FechasMesDiaAnoDelPrimerInstanteAlUltimo)
{
    // Dates are written month/day/year without zero padding. The lower bound starts at 00:00:00
    // and the upper one ends at 23:59:59.999, so every instant of the last day is included. The
    // label shows dd/MM/yyyy.
    const LineaFiltro f =
        filtro::lineaFecha(QStringLiteral("T.FECHA"), QDate(2024, 3, 5), QDate(2024, 11, 20));
    EXPECT_EQ(f.condicion, QStringLiteral(" AND ( (T.FECHA >= '3/5/2024 00:00:00' )  AND (T.FECHA "
                                          "<= '11/20/2024 23:59:59.999' )  ) "));
    EXPECT_EQ(f.valorLegible, QStringLiteral(">= 05/03/2024 y <=20/11/2024"));
}

// A range that starts after it ends could find nothing: it is refused saying why, and a range
// of one value is still one value.
TEST(FiltroCondiciones, UnDesdeMayorQueElHastaSeRechaza)
{
    const QString N = QStringLiteral("T.IMPORTE"), F = QStringLiteral("T.FECHA");
    // One range case: the lambda builds the line, and rechazo is the exact ErrorFiltro text
    // expected.
    struct Caso
    {
        const char *nombre;
        std::function<LineaFiltro()> linea;
        QString rechazo; // empty = accepted
    };
    // Bounds are compared after parsing, so "1.000" is 1000, which is above 999,99 and refused,
    // and "7" equals "7,0", which is accepted.
    const Caso casos[] = {
        {"NumerosAlReves", [&] { return filtro::lineaNumero(N, u"20"_s, u"10"_s); },
         filtro::DesdeMayorQueHasta},
        // As numbers, not as text: "9" is less than "10" and "1.000" is a thousand.
        {"NumerosQueComoTextoIrianAlReves",
         [&] { return filtro::lineaNumero(N, u"9"_s, u"10"_s); },
         {}},
        {"MilesConPunto", [&] { return filtro::lineaNumero(N, u"1.000"_s, u"999,99"_s); },
         filtro::DesdeMayorQueHasta},
        {"DecimalesConComa", [&] { return filtro::lineaNumero(N, u"0,5"_s, u"0,25"_s); },
         filtro::DesdeMayorQueHasta},
        {"Negativos", [&] { return filtro::lineaNumero(N, u"-5"_s, u"-10"_s); },
         filtro::DesdeMayorQueHasta},
        {"UnSoloNumero", [&] { return filtro::lineaNumero(N, u"7"_s, u"7,0"_s); }, {}},
        {"SoloDesde", [&] { return filtro::lineaNumero(N, u"20"_s, {}); }, {}},
        {"FechasAlReves",
         [&] { return filtro::lineaFecha(F, QDate(2024, 3, 6), QDate(2024, 3, 5)); },
         filtro::DesdePosteriorAHasta},
        {"AnoSiguiente",
         [&] { return filtro::lineaFecha(F, QDate(2025, 1, 1), QDate(2024, 12, 31)); },
         filtro::DesdePosteriorAHasta},
        {"UnSoloDia",
         [&] { return filtro::lineaFecha(F, QDate(2024, 3, 5), QDate(2024, 3, 5)); },
         {}},
    };
    // An accepted case must yield a non-empty condition. A refused case must throw with exactly
    // its message, and returning normally counts as a failure.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        if (c.rechazo.isEmpty()) {
            EXPECT_FALSE(c.linea().condicion.isEmpty());
            continue;
        }
        try {
            c.linea();
            ADD_FAILURE() << "se aceptó";
        } catch (const ErrorFiltro &e) {
            EXPECT_EQ(e.texto(), c.rechazo);
        }
    }
    // Pins the two user-facing refusal messages word for word.
    EXPECT_EQ(filtro::DesdeMayorQueHasta,
              u"El valor de «Desde Valor» no puede ser mayor que el de «Hasta Valor»."_s);
    EXPECT_EQ(filtro::DesdePosteriorAHasta,
              u"«Desde Fecha» no puede ser posterior a «Hasta Fecha»."_s);
}

TEST(FiltroCondiciones, VariosValoresDeUnCampoSeUnenConOr)
{
    QStringList lineas;
    // anadirCondicion returns the index of the line the condition went into: 0 here, a new line
    // for A.
    EXPECT_EQ(
        filtro::anadirCondicion(lineas, A, filtro::lineaTexto(A, QStringLiteral("uno"), false)), 0);
    // A field whose name begins like the first one is another field.
    const QString B = QStringLiteral("ARTICULOS.NOMBRELARGO");
    EXPECT_EQ(filtro::anadirCondicion(lineas, B, filtro::lineaTexto(B, QStringLiteral("x"), false)),
              1);
    EXPECT_EQ(
        filtro::anadirCondicion(lineas, A, filtro::lineaTexto(A, QStringLiteral("dos"), false)), 0);
    EXPECT_EQ(
        filtro::anadirCondicion(lineas, A, filtro::lineaTexto(A, QStringLiteral("tres"), true)), 0);
    ASSERT_EQ(lineas.size(), 2);
    const QString &l = lineas[0];
    EXPECT_TRUE(l.startsWith(QStringLiteral(" AND ( (ARTICULOS.NOMBRE like 'uno' )")));
    EXPECT_TRUE(l.contains(QStringLiteral("OR ( (ARTICULOS.NOMBRE like 'dos' )")));
    EXPECT_TRUE(l.contains(QStringLiteral("OR NOT( (ARTICULOS.NOMBRE like 'tres' )")));
    // Equal counts of '(' and ')' show the merged group still closes every group it opens.
    EXPECT_EQ(l.count(QLatin1Char('(')), l.count(QLatin1Char(')')));
    EXPECT_EQ(filtro::origenDeLinea(l), A);
    // origenDeLinea also recovers the column from a flag line built by lineaLogico.
    EXPECT_EQ(filtro::origenDeLinea(filtro::lineaLogico(QStringLiteral("T.SN"), true).condicion),
              QStringLiteral("T.SN"));
}

TEST(FiltroCondiciones, RestriccionDeUsuarioConSuNombreComoLiteral)
{
    const QString c = QStringLiteral("CABECERARMACLIENTES.USUALTA");
    // The user name becomes a LIKE prefix followed by a space and '%', so "ANA" matches "ANA ..."
    // but not "ANAXB ...".
    EXPECT_EQ(filtro::lineaRestriccionUsuario(c, QStringLiteral("ANA")),
              QStringLiteral(" AND (CABECERARMACLIENTES.USUALTA like 'ANA %') "));
    // In the name, the quote is doubled and '_' escaped, which adds the ESCAPE '\' clause.
    EXPECT_EQ(filtro::lineaRestriccionUsuario(c, QStringLiteral("O'_K")),
              QStringLiteral(" AND (CABECERARMACLIENTES.USUALTA like 'O''\\_K %' ESCAPE '\\') "));
}

// Written conditions: the columns of a small list, one of them filtered by an expression.
const QVector<filtro::ColumnaEscrita> kColumnas{
    {QStringLiteral("ID"), QStringLiteral("T.ID")},
    {QStringLiteral("TEXTO"), QStringLiteral("T.TEXTO")},
    {QStringLiteral("FECHA"), QStringLiteral("T.FECHA")},
    {QStringLiteral("NOMBRECLIENTE"), QStringLiteral("COALESCE(CLI.NOMBRE, AUX.NOMBRE)")},
};

struct CasoRechazado
{
    const char *texto;
    const char *mensaje; // the whole message, position included
    int posicion;        // where the editor puts the cursor
};

// Each refused with the reason and the place; none reaches a statement.
const CasoRechazado kRechazados[] = {
    {"q'{x}' = q'{x}' OR 1=1",
     "Condición no válida en la posición 1: se esperaba el nombre de una columna y hay "
     "«q'{x}'».",
     0},
    {"1=1) OR (1=1", "Condición no válida en la posición 4: sobra un «)».", 3},
    {"ID = 1) OR (1=1", "Condición no válida en la posición 7: sobra un «)».", 6},
    {"(ID = 1", "Condición no válida en la posición 1: falta el «)» que cierra este «(».", 0},
    {"EXISTS (SELECT 1 FROM RDB$DATABASE)",
     "Condición no válida en la posición 1: no se admiten subconsultas.", 0},
    {"ID IN (SELECT ID FROM T)",
     "Condición no válida en la posición 8: no se admiten subconsultas.", 7},
    {"ID = (SELECT MAX(ID) FROM T)",
     "Condición no válida en la posición 7: no se admiten subconsultas.", 6},
    {"GEN_ID(G,1) > 0",
     "Condición no válida en la posición 1: no se admiten llamadas a funciones ni a "
     "procedimientos («GEN_ID»).",
     0},
    {"UPPER(TEXTO) = 'A'",
     "Condición no válida en la posición 1: no se admiten llamadas a funciones ni a "
     "procedimientos («UPPER»).",
     0},
    {"ID = 1 -- ", "Condición no válida en la posición 8: no se admiten comentarios.", 7},
    {"ID = 1 /* */", "Condición no válida en la posición 8: no se admiten comentarios.", 7},
    {"ID = 1; DELETE FROM T",
     "Condición no válida en la posición 7: no se admite «;»: la condición no puede terminar "
     "la sentencia.",
     6},
    // The q-string holds one quote; what follows is read as condition, not as text.
    {"TEXTO = q'<'>' OR (1=1) OR TEXTO = '>'",
     "Condición no válida en la posición 20: se esperaba el nombre de una columna y hay «1».",
     19},
    // A q-string whose closing pair a quote-only reader would take for two literals.
    {"TEXTO = q'{a'}' -- '}'",
     "Condición no válida en la posición 17: no se admiten comentarios.", 16},
    {"TEXTO = q'{x' OR ID > 0",
     "Condición no válida en la posición 9: falta cerrar un texto q'...'.", 8},
    {"TEXTO = 'abierto",
     "Condición no válida en la posición 9: falta cerrar un texto entre comillas.", 8},
    {"EMPRESA = 2", "Condición no válida en la posición 1: columna desconocida «EMPRESA».", 0},
    {"T.EMPRESA = 2", "Condición no válida en la posición 1: columna desconocida «T.EMPRESA».",
     0},
    {"ID = :ParIdEmpresa",
     "Condición no válida en la posición 6: no se admiten parámetros («:»).", 5},
    {"ID = ?", "Condición no válida en la posición 6: no se admiten parámetros («?»).", 5},
    {"ID = ID + 1",
     "Condición no válida en la posición 9: se esperaba «AND», «OR» o el final de la condición "
     "y hay «+».",
     8},
    {"TEXTO || 'x' = 'x'", "Condición no válida en la posición 7: no se admite «|».", 6},
    {"ID SIMILAR TO '1'",
     "Condición no válida en la posición 4: se esperaba un operador (=, <>, <, >, <=, >=, LIKE, "
     "CONTAINING, STARTING, IN, BETWEEN, IS NULL) y hay «SIMILAR».",
     3},
    {"TEXTO = CURRENT_USER",
     "Condición no válida en la posición 9: se esperaba un valor o una columna y hay "
     "«CURRENT_USER».",
     8},
    {"ID =",
     "Condición no válida en la posición 5: la condición está incompleta: se esperaba un valor "
     "o una columna.",
     4},
    {"ID IN (1, ID)", "Condición no válida en la posición 11: se esperaba un valor y hay «ID».",
     10},
    {"ID = 1\nAND \"x\" = 1",
     "Condición no válida en la línea 2, posición 5: se esperaba el nombre de una columna y hay "
     "«\"x\"».",
     11},
    {"ID = 1e", "Condición no válida en la posición 6: número no válido.", 5},
    {"TEXTO = X'4'",
     "Condición no válida en la posición 9: «X'...'» debe llevar un número par de cifras "
     "hexadecimales.",
     8},
    {"AND", "Condición no válida en la posición 4: no hay ninguna condición.", 3},
    {"FECHA > TIME '10:00'",
     "Condición no válida en la posición 9: la base de datos no tiene horas sin fecha; escriba "
     "TIMESTAMP '...'.",
     8},
    {"TEXTO = n'y'", "Condición no válida en la posición 9: columna desconocida «n».", 8},
};

TEST(CondicionEscrita, LoQueNoEsUnaCondicionDeLaListaSeRechazaDiciendoDonde)
{
    // condicionesExperto must throw for every case. Returning counts as a failure and prints what
    // was accepted. Both the message and the cursor offset are compared.
    for (const CasoRechazado &c : kRechazados) {
        SCOPED_TRACE(c.texto);
        try {
            const QStringList r =
                filtro::condicionesExperto(QString::fromUtf8(c.texto), kColumnas);
            ADD_FAILURE() << "accepted as: " << r.join(QLatin1Char('|')).toStdString();
        } catch (const ErrorFiltro &e) {
            EXPECT_EQ(e.texto(), QString::fromUtf8(c.mensaje));
            EXPECT_EQ(e.posicion(), c.posicion);
        }
    }
}

struct CasoValido
{
    const char *texto;
    // Expected output lines; an empty list means the input held no condition at all.
    QStringList lineas;
};

// Written again from their tokens: columns as their origins, every literal as '...'.
TEST(CondicionEscrita, LoQueEsUnaCondicionSeEscribeDeNuevoConSusPiezas)
{
    // The cases show the rewrite. Keywords are upper-cased and column names replaced by their
    // origins. q'...' and double-quoted texts become '...' with inner quotes doubled. DATE becomes
    // TIMESTAMP, != becomes <>, and x'..' becomes X'..'. Lines already in the dialog's AND/AND NOT
    // shape stay one line each. Anything else becomes one line wrapped whole in AND ( ... ), and
    // blank input gives no line.
    const CasoValido casos[] = {
        {"TEXTO = q'{O'Brien}' AND id BETWEEN 1 AND -5.5e3",
         {u" AND (T.TEXTO = 'O''Brien' AND T.ID BETWEEN 1 AND -5.5e3) "_s}},
        {"t.texto = q'[a]b]' or texto = q'(c)' or texto = q'!d'!' or texto = Q'<e>'",
         {u" AND (T.TEXTO = 'a]b' OR T.TEXTO = 'c' OR T.TEXTO = 'd''' OR T.TEXTO = 'e') "_s}},
        // Dialect 1: a double-quoted text is text.
        {"TEXTO = \"di \"\"hola\"\" y 'adiós'\"",
         {u" AND (T.TEXTO = 'di \"hola\" y ''adiós''') "_s}},
        {"texto like 'a\\_b' escape '\\' or NOT TEXTO is not null",
         {u" AND (T.TEXTO LIKE 'a\\_b' ESCAPE '\\' OR NOT T.TEXTO IS NOT NULL) "_s}},
        {"NOT (ID IN (1,2, 3)) AND FECHA >= DATE '2024-03-07' and fecha < '3/9/2024'",
         {u" AND (NOT (T.ID IN (1, 2, 3)) AND T.FECHA >= TIMESTAMP '2024-03-07' AND T.FECHA < "
          u"'3/9/2024') "_s}},
        {"FECHA between TIMESTAMP '2024-03-07 10:00:00' and 'NOW'",
         {u" AND (T.FECHA BETWEEN TIMESTAMP '2024-03-07 10:00:00' AND 'NOW') "_s}},
        {"TEXTO STARTING 'C' AND TEXTO NOT STARTING WITH 'Ca' AND NOT TEXTO CONTAINING 'b'",
         {u" AND (T.TEXTO STARTING 'C' AND T.TEXTO NOT STARTING WITH 'Ca' AND NOT T.TEXTO "
          u"CONTAINING 'b') "_s}},
        {"ID = 0x1F OR TEXTO = x'4142' OR TEXTO = _ISO8859_1 'x'",
         {u" AND (T.ID = 0x1F OR T.TEXTO = X'4142' OR T.TEXTO = _ISO8859_1 'x') "_s}},
        {"ID != 2 AND ID <> TEXTO AND ID<=+3 AND ID>=.5",
         {u" AND (T.ID <> 2 AND T.ID <> T.TEXTO AND T.ID <= +3 AND T.ID >= .5) "_s}},
        // An expression origin is written as the column, by its name or by itself.
        {"NOMBRECLIENTE = 'x' or coalesce(cli.nombre, aux.nombre) starting with 'a'",
         {u" AND (COALESCE(CLI.NOMBRE, AUX.NOMBRE) = 'x' OR COALESCE(CLI.NOMBRE, AUX.NOMBRE) "
          u"STARTING WITH 'a') "_s}},
        // The dialog's own lines stay one line each, with their shape.
        {" AND ( (T.TEXTO like 'x;--' ) OR (T.TEXTO like 'X' ) ) \r\n and not( (T.ID >= 3 ) ) ",
         {u" AND ((T.TEXTO LIKE 'x;--') OR (T.TEXTO LIKE 'X')) "_s,
          u" AND NOT ((T.ID >= 3)) "_s}},
        // Anything else is one line, enclosed whole: an OR stays inside it.
        {"AND (ID = 1) OR ID > 0", {u" AND ((T.ID = 1) OR T.ID > 0) "_s}},
        {"ID = 1\r\nOR TEXTO = 'a'", {u" AND (T.ID = 1 OR T.TEXTO = 'a') "_s}},
        {"(ID = 1) OR (ID = 2)", {u" AND ((T.ID = 1) OR (T.ID = 2)) "_s}},
        {"  \n ", {}},
    };
    // Each case must produce exactly its list of lines, in order.
    for (const CasoValido &c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(filtro::condicionesExperto(QString::fromUtf8(c.texto), kColumnas), c.lineas);
    }
}

TEST(CondicionEscrita, LasLineasDelDialogoSiguenSiendoDeSuCampo)
{
    // After the expert mode writes them again, a line is still found by its column, so adding
    // a value to the field or removing the field works on it.
    const QString t = QStringLiteral("T.TEXTO");
    QStringList c;
    // A NOT line for T.TEXTO, rebuilt through expert mode from the newline-joined text, as the
    // editor holds it.
    filtro::anadirCondicion(c, t, filtro::lineaTexto(t, QStringLiteral("a"), true));
    c = filtro::condicionesExperto(c.join(QLatin1Char('\n')), kColumnas);
    ASSERT_EQ(c.size(), 1);
    EXPECT_EQ(filtro::origenDeLinea(c[0]), t);
    // Adding another value must find the rebuilt line by its origin and merge into it, leaving one
    // line.
    filtro::anadirCondicion(c, t, filtro::lineaTexto(t, QStringLiteral("b"), false));
    ASSERT_EQ(c.size(), 1);
    // The merged line must still parse back as a single line.
    EXPECT_EQ(filtro::condicionesExperto(c.join(QLatin1Char('\n')), kColumnas).size(), 1);
}

TEST(FiltroColumnas, EspecificacionesYRejillasIni)
{
    QTemporaryDir dir;
    // The ini file name is shared by every ColumnasRejilla, so it points to a temporary directory
    // here and is cleared at the end.
    ColumnasRejilla::setFicheroRejillas(dir.filePath(QStringLiteral("Rejillas.ini")));
    // Spec format: field, width and title separated by tabs, with an optional flags column. A '~'
    // in the title becomes a line break in tituloVisible.
    const QStringList iniciales{QStringLiteral("CODIGO\t10\tCódigo"),
                                QStringLiteral("NOMBRE\t30\tNombre~Artículo\tF"),
                                QStringLiteral("PRECIO\t8\tPrecio")};
    ColumnasRejilla c;
    c.setNombreRejilla(QStringLiteral("TFormPrueba.Rejilla"));
    c.setIniciales(iniciales);
    EXPECT_EQ(c.visibles(), iniciales);
    EXPECT_EQ(EspecificacionColumna::leer(iniciales[1]).tituloVisible(),
              QStringLiteral("Nombre\nArtículo"));
    EXPECT_EQ(EspecificacionColumna::leer(iniciales[1]).banderas, QStringList{QStringLiteral("F")});

    // Columns not in the initial list are dropped; none chosen means all initial ones.
    c.setVisibles({iniciales[2], QStringLiteral("BORRADA\t5\tVieja"), iniciales[0]});
    EXPECT_EQ(c.camposVisibles(),
              (QStringList{QStringLiteral("PRECIO"), QStringLiteral("CODIGO")}));
    // guardar stores the visible columns under the grid name in that file.
    ASSERT_TRUE(c.guardar());

    // A second instance with the same grid name and initial list reads back what the first one
    // saved.
    ColumnasRejilla otra;
    otra.setNombreRejilla(QStringLiteral("TFormPrueba.Rejilla"));
    otra.setIniciales(iniciales);
    ASSERT_TRUE(otra.cargar());
    EXPECT_EQ(otra.camposVisibles(), c.camposVisibles());
    // An empty choice falls back to the full initial list.
    otra.setVisibles({});
    EXPECT_EQ(otra.visibles(), iniciales);

    ColumnasRejilla sinGuardar;
    sinGuardar.setNombreRejilla(QStringLiteral("OtraRejilla"));
    // A grid name with nothing saved makes cargar return false.
    EXPECT_FALSE(sinGuardar.cargar());
    ColumnasRejilla::setFicheroRejillas({});
}

TEST(FiltrosGuardados, LineasDeLasColumnasDeTexto)
{
    const QStringList lineas{QStringLiteral(" AND ( (A like 'x' ) ) "),
                             QStringLiteral(" AND ( B = 1 ) ")};
    // unirLineas ends every line, the last one included, with CRLF; separarLineas undoes it, and a
    // null text gives no lines.
    const QString texto = FiltrosBusquedas::unirLineas(lineas);
    EXPECT_EQ(texto, lineas[0] + QStringLiteral("\r\n") + lineas[1] + QStringLiteral("\r\n"));
    EXPECT_EQ(FiltrosBusquedas::separarLineas(texto), lineas);
    EXPECT_TRUE(FiltrosBusquedas::separarLineas(QString()).isEmpty());

    // Builds a saved filter with only its id, owner and the two flags set.
    auto f = [](int id, int usuario, bool privado, bool defecto) {
        FiltroGuardado g;
        g.id = id;
        g.usuarioAlta = usuario;
        g.privado = privado;
        g.defecto = defecto;
        return g;
    };
    // In the order the offer query gives: private first, defaults first.
    const QVector<FiltroGuardado> ofrecidos{f(1, 7, true, false), f(2, 9, false, true),
                                            f(3, 7, false, true), f(4, 9, false, false)};
    // User 7 owns the default with id 3, which is chosen even though the public default of user 9
    // (id 2) comes earlier in the list.
    EXPECT_EQ(FiltrosBusquedas::porDefecto(ofrecidos, 7)->id, 3);
    // User 5 owns no default, so the public default with id 2 is returned.
    EXPECT_EQ(FiltrosBusquedas::porDefecto(ofrecidos, 5)->id, 2);
    // With no default in the list, nothing is returned.
    EXPECT_FALSE(FiltrosBusquedas::porDefecto({f(1, 7, true, false)}, 7));
}

// A filter is told apart in the filter box by its name alone: without one it is not stored.
TEST(FiltrosGuardados, SinNombreNoSeGuarda)
{
    FiltroGuardado g;
    g.clausulaWhere = {QStringLiteral(" AND ( A.X = 1 ) ")};
    g.camposSeleccionados = {QStringLiteral("X (1) ")};
    // Null text and text made only of spaces or tabs count as no name, and all are refused with
    // the same message.
    for (const QString &nombre : {QString(), u"   "_s, u"\t "_s}) {
        SCOPED_TRACE(nombre.toStdString());
        g.nombre = nombre;
        try {
            FiltrosBusquedas::comprobarAntesDeGuardar(g);
            ADD_FAILURE() << "se aceptó";
        } catch (const ErrorFiltro &e) {
            EXPECT_EQ(e.texto(), u"Debe indicar un nombre para el filtro."_s);
        }
    }
    // A name with text between spaces is accepted.
    g.nombre = u" Mío "_s;
    EXPECT_NO_THROW(FiltrosBusquedas::comprobarAntesDeGuardar(g));
}

} // namespace

namespace {

TEST(FiltroDialogoEstado, BorrarUnaLineaLegibleQuitaLasCondicionesDeSuCampo)
{
    const QString T = QStringLiteral("A.TEXTO"), N = QStringLiteral("A.NUMERO");
    // Fields are given as title, name, origin and type, followed by the list's query name.
    FiltroDialogo d(
        {{QStringLiteral("Texto"), QStringLiteral("TEXTO"), T, TipoFiltroCampo::Texto},
         {QStringLiteral("Texto largo"), QStringLiteral("TEXTOLARGO"),
          QStringLiteral("A.TEXTOLARGO"), TipoFiltroCampo::Texto},
         {QStringLiteral("Importe"), QStringLiteral("NUMERO"), N, TipoFiltroCampo::Numerico}},
        QStringLiteral("IBQLista"));
    EXPECT_EQ(d.tituloMostrado(), QStringLiteral("Filtrar Información de: BQLists."));
    // anadir takes the field index. The two "Texto" values share one condition line but keep a
    // label each, giving 3 lines and 4 labels.
    d.anadir(0, filtro::lineaTexto(T, QStringLiteral("uno"), false));
    d.anadir(2, filtro::lineaNumero(N, QStringLiteral("5"), {}));
    d.anadir(0, filtro::lineaTexto(T, QStringLiteral("dos"), false));
    d.anadir(1, filtro::lineaTexto(QStringLiteral("A.TEXTOLARGO"), QStringLiteral("x"), false));
    ASSERT_EQ(d.condiciones.size(), 3);
    ASSERT_EQ(d.legibles.size(), 4);

    // The second value of "Texto" shares its line with the first: both go, nothing else.
    d.borrar(2);
    EXPECT_EQ(d.legibles,
              (QStringList{QStringLiteral("Importe (>= 5) "), QStringLiteral("Texto largo (x) ")}));
    ASSERT_EQ(d.condiciones.size(), 2);
    EXPECT_EQ(filtro::origenDeLinea(d.condiciones[0]), N);
    EXPECT_EQ(filtro::origenDeLinea(d.condiciones[1]), QStringLiteral("A.TEXTOLARGO"));

    // A filter of another list is not loaded.
    FiltroGuardado otro;
    otro.id = 3;
    otro.nombreQuery = QStringLiteral("IBQOtra");
    otro.clausulaWhere = {QStringLiteral(" AND ( A.X = 1 ) ")};
    // cargar refuses a saved filter whose nombreQuery names another list. After that and nuevo(),
    // the two lines are still there.
    EXPECT_FALSE(d.cargar(otro));
    EXPECT_TRUE(d.nuevo());
    EXPECT_EQ(d.condiciones.size(), 2);
}

} // namespace
