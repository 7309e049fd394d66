/*
 * Checks the pieces that turn what a user types into SQL filter text, and those that keep filter
 * and column choices. The filtro functions build one condition line per field, each opening with '
 * AND (' and paired with a readable form; anadirCondicion merges a later value for the same field
 * into its existing line with OR, and origenDeLinea reads the field back from a line. Free expert
 * text is accepted only when it stays one condition. ColumnasRejilla saves and reloads visible
 * grid columns in an ini file, FiltrosBusquedas joins saved lines and picks a default, and
 * FiltroDialogo keeps condition lines and readable entries in step.
 */
#include "FiltroColumnasRejilla.h"
#include "FiltroCondiciones.h"
#include "FiltroDialogo.h"
#include "FiltrosBusquedas.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace rma;

namespace {

// The field used by most text tests; every expected condition names it.
const QString A = QStringLiteral("ARTICULOS.NOMBRE");

TEST(FiltroCondiciones, TextoIgualYDistintoConSusTresPruebas)
{
    // '*' becomes '%', and the line ORs three LIKE tests: as typed, upper case and lower case, so
    // 'Año*' gives 'Año%', 'AÑO%' and 'año%'.
    const LineaFiltro igual = filtro::lineaTexto(A, QStringLiteral("Año*"), false);
    EXPECT_EQ(igual.condicion,
              QStringLiteral(" AND ( (ARTICULOS.NOMBRE like 'Año%' )  OR (ARTICULOS.NOMBRE like "
                             "'AÑO%' )  OR (ARTICULOS.NOMBRE like 'año%' )  ) "));
    EXPECT_EQ(igual.valorLegible, QStringLiteral("Año%"));

    // The negated form wraps the group in NOT and prefixes '(no)' to the readable value; '?'
    // becomes '_'.
    const LineaFiltro distinto = filtro::lineaTexto(A, QStringLiteral("a?c"), true);
    EXPECT_TRUE(
        distinto.condicion.startsWith(QStringLiteral(" AND NOT( (ARTICULOS.NOMBRE like 'a_c' )")));
    EXPECT_EQ(distinto.valorLegible, QStringLiteral("(no)a_c"));

    // An empty value matches NULL or the empty string and reads as 'Valor Nulo'.
    const LineaFiltro nulo = filtro::lineaTexto(A, QString(), false);
    EXPECT_EQ(nulo.condicion, QStringLiteral(" AND ( (ARTICULOS.NOMBRE IS NULL)  OR "
                                             "(ARTICULOS.NOMBRE= '') )"));
    EXPECT_EQ(nulo.valorLegible, QStringLiteral("Valor Nulo"));
}

// What a typed value becomes inside its literal: the value can only ever be data.
struct CasoLiteral
{
    const char *nombre;
    const char *tecleado;
    const char *patron; // the first LIKE test, as written
};

class LiteralesTexto : public ::testing::TestWithParam<CasoLiteral>
{
};

TEST_P(LiteralesTexto, ElValorQuedaDentroDeSuLiteral)
{
    const CasoLiteral &c = GetParam();
    const LineaFiltro l = filtro::lineaTexto(A, QString::fromUtf8(c.tecleado), false);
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
    // A typed '€' throws ErrorFiltro instead of giving a condition.
    EXPECT_THROW(filtro::lineaTexto(A, QStringLiteral("5 €"), false), ErrorFiltro);
}

TEST(FiltroCondiciones, NumerosTecleadosSeEscribenComoNumeros)
{
    const QString N = QStringLiteral("T.IMPORTE");
    // A dot as thousands mark is dropped and the comma becomes the decimal point, so '12.345,5'
    // gives '12345.5'; a leading '+' is dropped, a bare ',5' gets a 0 and the exponent is kept.
    EXPECT_EQ(filtro::numeroSql(QStringLiteral("12.345,5")), QStringLiteral("12345.5"));
    EXPECT_EQ(filtro::numeroSql(QStringLiteral("-0,25")), QStringLiteral("-0.25"));
    EXPECT_EQ(filtro::numeroSql(QStringLiteral("+1,5E3")), QStringLiteral("1.5E3"));
    EXPECT_EQ(filtro::numeroSql(QStringLiteral(",5")), QStringLiteral("0.5"));
    // Each of these throws, including the empty string and a dangling exponent.
    for (const char *malo : {"abc", "1) OR (1=1", "1;", "1,2,3", "", "--1", "1e"})
        EXPECT_THROW(filtro::numeroSql(QString::fromLatin1(malo)), ErrorFiltro) << malo;

    // Both bounds give >= and <= joined by AND in one group, with '20.000' written as 20000. Only
    // one bound gives only its test, and neither gives 'Valor Nulo'.
    const LineaFiltro ambos =
        filtro::lineaNumero(N, QStringLiteral("12.345,5"), QStringLiteral("20.000"));
    EXPECT_EQ(ambos.condicion, QStringLiteral(" AND ( (T.IMPORTE >= 12345.5 )  AND (T.IMPORTE <= "
                                              "20000 )  ) "));
    EXPECT_EQ(ambos.valorLegible, QStringLiteral(">= 12345.5 y <=20000"));
    EXPECT_EQ(filtro::lineaNumero(N, {}, QStringLiteral("7")).condicion,
              QStringLiteral(" AND ( (T.IMPORTE <= 7 )  ) "));
    EXPECT_EQ(filtro::lineaNumero(N, QStringLiteral("7"), {}).valorLegible, QStringLiteral(">= 7"));
    EXPECT_EQ(filtro::lineaNumero(N, {}, {}).valorLegible, QStringLiteral("Valor Nulo"));
}

TEST(FiltroCondiciones, FechasMesDiaAnoDelPrimerInstanteAlUltimo)
{
    // SQL dates are month/day/year without leading zeros, from 00:00:00 of the first day to
    // 23:59:59.999 of the last, so the whole last day is inside; the readable form is
    // day/month/year.
    const LineaFiltro f =
        filtro::lineaFecha(QStringLiteral("T.FECHA"), QDate(2024, 3, 5), QDate(2024, 11, 20));
    EXPECT_EQ(f.condicion, QStringLiteral(" AND ( (T.FECHA >= '3/5/2024 00:00:00' )  AND (T.FECHA "
                                          "<= '11/20/2024 23:59:59.999' )  ) "));
    EXPECT_EQ(f.valorLegible, QStringLiteral(">= 05/03/2024 y <=20/11/2024"));
}

TEST(FiltroCondiciones, VariosValoresDeUnCampoSeUnenConOr)
{
    QStringList lineas;
    // anadirCondicion returns the index of the line the condition went into: 0 for the first line,
    // and 0 again whenever the same field is added.
    EXPECT_EQ(
        filtro::anadirCondicion(lineas, A, filtro::lineaTexto(A, QStringLiteral("uno"), false)), 0);
    // A field whose name begins like the first one is another field.
    const QString B = QStringLiteral("ARTICULOS.NOMBRELARGO");
    // The field name is matched whole, so NOMBRELARGO gets a line of its own, index 1.
    EXPECT_EQ(filtro::anadirCondicion(lineas, B, filtro::lineaTexto(B, QStringLiteral("x"), false)),
              1);
    EXPECT_EQ(
        filtro::anadirCondicion(lineas, A, filtro::lineaTexto(A, QStringLiteral("dos"), false)), 0);
    // A negated value joins with OR NOT.
    EXPECT_EQ(
        filtro::anadirCondicion(lineas, A, filtro::lineaTexto(A, QStringLiteral("tres"), true)), 0);
    ASSERT_EQ(lineas.size(), 2);
    const QString &l = lineas[0];
    EXPECT_TRUE(l.startsWith(QStringLiteral(" AND ( (ARTICULOS.NOMBRE like 'uno' )")));
    EXPECT_TRUE(l.contains(QStringLiteral("OR ( (ARTICULOS.NOMBRE like 'dos' )")));
    EXPECT_TRUE(l.contains(QStringLiteral("OR NOT( (ARTICULOS.NOMBRE like 'tres' )")));
    // The merged line must keep its brackets balanced.
    EXPECT_EQ(l.count(QLatin1Char('(')), l.count(QLatin1Char(')')));
    EXPECT_EQ(filtro::origenDeLinea(l), A);
    // origenDeLinea also reads the field back from a line built by lineaLogico.
    EXPECT_EQ(filtro::origenDeLinea(filtro::lineaLogico(QStringLiteral("T.SN"), true).condicion),
              QStringLiteral("T.SN"));
}

TEST(FiltroCondiciones, RestriccionDeUsuarioConSuNombreComoLiteral)
{
    const QString c = QStringLiteral("CABECERARMACLIENTES.USUALTA");
    // The user name is followed by ' %'; a quote is doubled and '_' escaped with an ESCAPE clause,
    // so O'_K gives 'O''\_K %'.
    EXPECT_EQ(filtro::lineaRestriccionUsuario(c, QStringLiteral("ANA")),
              QStringLiteral(" AND (CABECERARMACLIENTES.USUALTA like 'ANA %') "));
    EXPECT_EQ(filtro::lineaRestriccionUsuario(c, QStringLiteral("O'_K")),
              QStringLiteral(" AND (CABECERARMACLIENTES.USUALTA like 'O''\\_K %' ESCAPE '\\') "));
}

// Expert mode: kept when it is one condition, refused when it could be anything else.
TEST(FiltroCondiciones, ModoExpertoSoloUnaCondicion)
{
    // Lines that are each an AND group stay as written.
    const QStringList propias{QStringLiteral(" AND ( (T.A like 'x;--' ) ) "),
                              QStringLiteral("and not (T.B = 1)")};
    // Lines that start with AND each stay a line of their own, padded with a space at both ends;
    // ';' and '--' inside a quoted literal are accepted.
    EXPECT_EQ(filtro::condicionesExperto(propias.join(QLatin1Char('\n'))),
              (QStringList{QStringLiteral(" AND ( (T.A like 'x;--' ) ) "),
                           QStringLiteral(" and not (T.B = 1) ")}));
    // Anything else is enclosed whole, so an OR cannot reach past the list's restriction.
    EXPECT_EQ(filtro::condicionesExperto(QStringLiteral("AND (T.A = 1) OR 1=1")),
              QStringList{QStringLiteral(" AND ( (T.A = 1) OR 1=1 ) ")});
    // Wrapped text keeps its lines: the first gets the opening ' AND ( ' and the last the closing
    // ' ) ', and '\r\n' splits like '\n'. Blank text gives no lines.
    EXPECT_EQ(filtro::condicionesExperto(QStringLiteral("T.A = 1\r\nOR T.B = 2")),
              (QStringList{QStringLiteral(" AND ( T.A = 1"), QStringLiteral("OR T.B = 2 ) ")}));
    EXPECT_TRUE(filtro::condicionesExperto(QStringLiteral("  \n ")).isEmpty());

    // Refused: a statement terminator, comments, unbalanced brackets, an open quote, a '?' and a
    // double quote.
    for (const char *malo : {"T.A = 1; DELETE FROM T", "T.A = 1 -- x", "T.A = 1 /* x */",
                             "1=1) OR (1=1", "(T.A = 1", "T.A = 'abierto", "T.A = ?", "T.A = \"x"})
        EXPECT_THROW(filtro::condicionesExperto(QString::fromLatin1(malo)), ErrorFiltro) << malo;
}

TEST(FiltroColumnas, EspecificacionesYRejillasIni)
{
    QTemporaryDir dir;
    // The ini path is shared by every ColumnasRejilla, so the test points it at a temporary folder
    // and clears it at the end.
    ColumnasRejilla::setFicheroRejillas(dir.filePath(QStringLiteral("Rejillas.ini")));
    // Each spec is tab-separated: field, width, title and optional flags; '~' in a title is a line
    // break when shown.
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
    // BORRADA is not an initial column and is dropped; the chosen order PRECIO, CODIGO is kept.
    EXPECT_EQ(c.camposVisibles(),
              (QStringList{QStringLiteral("PRECIO"), QStringLiteral("CODIGO")}));
    ASSERT_TRUE(c.guardar());

    // A second object with the same grid name reads back the saved choice; an empty choice then
    // means all initial columns.
    ColumnasRejilla otra;
    otra.setNombreRejilla(QStringLiteral("TFormPrueba.Rejilla"));
    otra.setIniciales(iniciales);
    ASSERT_TRUE(otra.cargar());
    EXPECT_EQ(otra.camposVisibles(), c.camposVisibles());
    otra.setVisibles({});
    EXPECT_EQ(otra.visibles(), iniciales);

    ColumnasRejilla sinGuardar;
    sinGuardar.setNombreRejilla(QStringLiteral("OtraRejilla"));
    // A grid name never saved does not load.
    EXPECT_FALSE(sinGuardar.cargar());
    ColumnasRejilla::setFicheroRejillas({});
}

TEST(FiltrosGuardados, LineasDeLasColumnasDeTexto)
{
    const QStringList lineas{QStringLiteral(" AND ( (A like 'x' ) ) "),
                             QStringLiteral(" AND ( B = 1 ) ")};
    // Each line, the last too, ends with '\r\n'; separarLineas undoes it, and no text gives no
    // lines.
    const QString texto = FiltrosBusquedas::unirLineas(lineas);
    EXPECT_EQ(texto, lineas[0] + QStringLiteral("\r\n") + lineas[1] + QStringLiteral("\r\n"));
    EXPECT_EQ(FiltrosBusquedas::separarLineas(texto), lineas);
    EXPECT_TRUE(FiltrosBusquedas::separarLineas(QString()).isEmpty());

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
    // User 7 gets 3, their own default, ahead of 2, an earlier default of user 9; user 5 has no
    // default of their own and gets 2, the first default. A list with no default gives nothing.
    EXPECT_EQ(FiltrosBusquedas::porDefecto(ofrecidos, 7)->id, 3);
    EXPECT_EQ(FiltrosBusquedas::porDefecto(ofrecidos, 5)->id, 2);
    EXPECT_FALSE(FiltrosBusquedas::porDefecto({f(1, 7, true, false)}, 7));
}

} // namespace

namespace {

TEST(FiltroDialogoEstado, BorrarUnaLineaLegibleQuitaLasCondicionesDeSuCampo)
{
    const QString T = QStringLiteral("A.TEXTO"), N = QStringLiteral("A.NUMERO");
    // Each field has a label, a name, a column and a type; the last argument names the list's
    // query.
    FiltroDialogo d(
        {{QStringLiteral("Texto"), QStringLiteral("TEXTO"), T, TipoFiltroCampo::Texto},
         {QStringLiteral("Texto largo"), QStringLiteral("TEXTOLARGO"),
          QStringLiteral("A.TEXTOLARGO"), TipoFiltroCampo::Texto},
         {QStringLiteral("Importe"), QStringLiteral("NUMERO"), N, TipoFiltroCampo::Numerico}},
        QStringLiteral("IBQLista"));
    EXPECT_EQ(d.tituloMostrado(), QStringLiteral("Filtrar Información de: BQLists."));
    // anadir takes the field's index; 'dos' on field 0 joins the line of 'uno', so four readable
    // entries share three condition lines.
    d.anadir(0, filtro::lineaTexto(T, QStringLiteral("uno"), false));
    d.anadir(2, filtro::lineaNumero(N, QStringLiteral("5"), {}));
    d.anadir(0, filtro::lineaTexto(T, QStringLiteral("dos"), false));
    d.anadir(1, filtro::lineaTexto(QStringLiteral("A.TEXTOLARGO"), QStringLiteral("x"), false));
    ASSERT_EQ(d.condiciones.size(), 3);
    ASSERT_EQ(d.legibles.size(), 4);

    // The second value of "Texto" shares its line with the first: both go, nothing else.
    d.borrar(2);
    // Deleting readable entry 2, 'dos', removes both 'Texto' entries and their shared line;
    // Importe and Texto largo remain, in order.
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
    // A saved filter whose nombreQuery names another list is not loaded; neither that nor nuevo
    // changes the two lines left.
    EXPECT_FALSE(d.cargar(otro));
    EXPECT_TRUE(d.nuevo());
    EXPECT_EQ(d.condiciones.size(), 2);
}

} // namespace
