/*
 * Tests two SQL text routines. convertirParametrosNombrados turns each :name marker found outside
 * quotes and comments into a positional ?, and returns the names upper-cased in order of
 * appearance; it leaves procedure bodies and execute blocks as they are. Each Caso runs as its own
 * named instance of the parameterised suite. dividirScript splits a script into statements,
 * honouring comments, quoted text and SET TERM, and reports each statement's starting line and
 * whether it is a COMMIT.
 */
#include "data/ParametrosNombrados.h"

#include <gtest/gtest.h>

using namespace rma;

namespace {

// One conversion case. nombre becomes the instance's name through the lambda at the end, so it
// must be unique and use only letters, digits and underscores. nombres holds one entry per marker,
// so a repeated name appears twice.
struct Caso
{
    const char *nombre;
    const char *sql;
    const char *esperado;
    QStringList nombres;
};

class ParametrosNombrados : public ::testing::TestWithParam<Caso>
{
};

TEST_P(ParametrosNombrados, ConvierteAPosicionales)
{
    const Caso &c = GetParam();
    const SentenciaPosicional r = convertirParametrosNombrados(QString::fromUtf8(c.sql));
    EXPECT_EQ(r.texto, QString::fromUtf8(c.esperado));
    EXPECT_EQ(r.nombres, c.nombres);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ParametrosNombrados,
    ::testing::Values(Caso{"simple",
                           "select * from T where A = :ParIdEmpresa",
                           "select * from T where A = ?",
                           {QStringLiteral("PARIDEMPRESA")}},
                      Caso{"repetido",
                           "where A = :X or B = :x",
                           "where A = ? or B = ?",
                           {QStringLiteral("X"), QStringLiteral("X")}},
                      Caso{"comillas_simples",
                           "where A = ':NO' and B = :SI",
                           "where A = ':NO' and B = ?",
                           {QStringLiteral("SI")}},
                      Caso{"comillas_dobles_dialecto1",
                           "where A = \":NO\" and B = :SI",
                           "where A = \":NO\" and B = ?",
                           {QStringLiteral("SI")}},
                      Caso{"comilla_duplicada",
                           "where A = 'O''Neil :NO' and B = :SI",
                           "where A = 'O''Neil :NO' and B = ?",
                           {QStringLiteral("SI")}},
                      Caso{"comentarios",
                           "select /* :NO */ 1 -- :NI\nfrom T where A=:SI",
                           "select /* :NO */ 1 -- :NI\nfrom T where A=?",
                           {QStringLiteral("SI")}},
                      Caso{"horas_en_literal", "where F = '10:30:00'", "where F = '10:30:00'", {}},
                      Caso{"ddl_intacto",
                           "CREATE PROCEDURE P AS DECLARE X INTEGER; BEGIN X = :X; END",
                           "CREATE PROCEDURE P AS DECLARE X INTEGER; BEGIN X = :X; END",
                           {}},
                      Caso{"execute_block_intacto",
                           "  execute block as begin :a = 1; end",
                           "  execute block as begin :a = 1; end",
                           {}},
                      Caso{"ctenes_y_acentos",
                           "where NOMBRE = :ParAño",
                           "where NOMBRE = ?",
                           {QStringLiteral("PARAÑO")}}),
    [](const ::testing::TestParamInfo<Caso> &i) { return std::string(i.param.nombre); });

} // namespace

#include "data/ScriptSql.h"

// The ';' in the header comment, in the line comment and in the quoted texts splits nothing. After
// SET TERM ^ the procedure's inner ';' and its ';^' literal stay in one statement. Neither SET
// TERM line nor any comment becomes a statement, which leaves six.
TEST(ScriptSql, DivideRespetandoSetTermComentariosYTextos)
{
    const QString script =
        QStringLiteral("/* cabecera; con punto y coma */\n"
                       "CREATE TABLE A (X INTEGER);\n"
                       "INSERT INTO A VALUES (1); -- comentario; aquí\n"
                       "INSERT INTO B VALUES ('a;b', \"c;d\", 'it''s;');\n"
                       "COMMIT;\n"
                       "SET TERM ^ ;\n"
                       "CREATE PROCEDURE P AS\nBEGIN\n  X = 1;\n  Y = ';^';\nEND^\n"
                       "SET TERM ; ^\n"
                       "SELECT 1 FROM RDB$DATABASE;\n");
    const auto r = dividirScript(script);
    ASSERT_EQ(r.size(), 6);
    EXPECT_EQ(r[0].texto, QStringLiteral("CREATE TABLE A (X INTEGER)"));
    EXPECT_EQ(r[0].linea, 2);
    EXPECT_EQ(r[1].texto, QStringLiteral("INSERT INTO A VALUES (1)"));
    EXPECT_EQ(r[2].texto, QStringLiteral("INSERT INTO B VALUES ('a;b', \"c;d\", 'it''s;')"));
    EXPECT_TRUE(r[3].esCommit);
    // The ^ terminator is dropped, but the body keeps its line breaks and indentation.
    EXPECT_EQ(r[4].texto,
              QStringLiteral("CREATE PROCEDURE P AS\nBEGIN\n  X = 1;\n  Y = ';^';\nEND"));
    EXPECT_EQ(r[4].linea, 7);
    EXPECT_EQ(r[5].texto, QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
}
