/*
 * Integration tests for Sentencia, run against a real database that BaseDatosPrueba sets up before
 * each test with the TIPOS table. Statements are prepared, bound by parameter name with fijar,
 * then run with ejecutar, or opened with abrir and read row by row through siguiente and valor;
 * ejecutarUna does all of that in one call and returns the first row. Failures arrive as
 * ErrorBaseDatos, and tests compare its tipo() to a category, using capturar to turn a throw into
 * a value. The later tests open a second Conexion with the fixture's parametros() to check what
 * another connection sees, lock conflicts and UnidadDeTrabajo rollback.
 */
#include "BaseDatosPrueba.h"
#include "data/ErrorBaseDatos.h"
#include "data/Sentencia.h"
#include "data/UnidadDeTrabajo.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace rma;
using namespace rma::pruebas;

namespace {

// Has one column for each value type under test, so a single row can carry every conversion; it is
// a list because bd->ejecutar takes a list of statements.
const QStringList kTablaTipos = {
    QStringLiteral("CREATE TABLE TIPOS (ID INTEGER NOT NULL PRIMARY KEY, PEQUENO SMALLINT, "
                   "GRANDE NUMERIC(18,0), VALORREAL DOUBLE PRECISION, IMPORTE NUMERIC(15,2), "
                   "PRECIO NUMERIC(9,4), CODIGO CHAR(6), NOMBRE VARCHAR(40), FECHA DATE, "
                   "NOTAS BLOB SUB_TYPE 1, IMAGEN BLOB SUB_TYPE 0)"),
};

// Returns the ErrorBaseDatos that f throws. If f returns normally, it records a non-fatal failure
// and returns a placeholder of type Otro, so the caller's later EXPECTs still run and fail against
// it. Exceptions of any other type pass through and fail the test.
template <typename F> ErrorBaseDatos capturar(F &&f)
{
    try {
        f();
    } catch (const ErrorBaseDatos &e) {
        return e;
    }
    ADD_FAILURE() << "No se produjo el error esperado";
    return ErrorBaseDatos(TipoErrorBaseDatos::Otro, {});
}

class SentenciaPrueba : public ::testing::Test
{
protected:
    // The database check comes before the BaseDatosPrueba is built, so no database work happens if
    // it stops the test.
    void SetUp() override
    {
        RMA_EXIGIR_BASE_DATOS();
        bd = std::make_unique<BaseDatosPrueba>();
        bd->ejecutar(kTablaTipos);
    }
    std::unique_ptr<BaseDatosPrueba> bd;
};

TEST_F(SentenciaPrueba, CadaTipoVuelveExactoConTextoEspanolYNulos)
{
    const QString texto = QStringLiteral("Recepción Múltiple, Año, ¿Desea?");
    const QDateTime fecha(QDate(2026, 2, 28), QTime(23, 59, 59, 999));
    QByteArray imagen;
    // Cycles through all 256 byte values, including zero, so the binary blob round-trip covers
    // every byte.
    for (int i = 0; i < 100000; ++i)
        imagen.append(static_cast<char>(i % 256));

    Sentencia ins(bd->transaccion());
    ins.preparar(QStringLiteral(
        "insert into TIPOS (ID, PEQUENO, GRANDE, VALORREAL, IMPORTE, PRECIO, CODIGO, NOMBRE, "
        "FECHA, "
        "NOTAS, IMAGEN) values (:ID, :PEQUENO, :GRANDE, :VALORREAL, :IMPORTE, :PRECIO, :CODIGO, "
        ":NOMBRE, :FECHA, :NOTAS, :IMAGEN)"));
    // Lowercase "id" binds to :ID, so parameter names are matched regardless of case; an unknown
    // name would throw a Parametro error instead.
    ins.fijar(QStringLiteral("id"), 1);
    ins.fijar(QStringLiteral("PEQUENO"), -7);
    ins.fijar(QStringLiteral("GRANDE"), 123456789012LL);
    ins.fijar(QStringLiteral("VALORREAL"), 0.1);
    // Read as an integer of 123456789012345 with scale 2, i.e. 1234567890123.45, which fills all
    // fifteen digits of IMPORTE.
    ins.fijar(QStringLiteral("IMPORTE"), QVariant::fromValue(Numerico{123456789012345, 2}));
    // {30, 2} is 0.30; stored in a scale-4 column it reads back formatted as "0.3000".
    ins.fijar(QStringLiteral("PRECIO"), QVariant::fromValue(Numerico{30, 2}));
    // Two characters in a CHAR(6) column; the later equality check means the read returns no
    // trailing fill.
    ins.fijar(QStringLiteral("CODIGO"), QStringLiteral("AÑ"));
    ins.fijar(QStringLiteral("NOMBRE"), texto);
    ins.fijar(QStringLiteral("FECHA"), fecha);
    ins.fijar(QStringLiteral("NOTAS"), texto.repeated(1000));
    ins.fijar(QStringLiteral("IMAGEN"), imagen);
    ins.ejecutar();
    EXPECT_EQ(ins.filasAfectadas(), 1u);

    // Only ID is bound again, so every other column of row 2 goes in as null, which the second
    // fetch checks.
    ins.limpiarParametros();
    ins.fijar(QStringLiteral("ID"), 2);
    ins.ejecutar();
    // Makes both rows durable while keeping the transaction open for the select below.
    bd->transaccion().commitRetaining();

    Sentencia sel(bd->transaccion());
    sel.preparar(QStringLiteral("select * from TIPOS order by ID"));
    sel.abrir();
    ASSERT_TRUE(sel.siguiente());
    EXPECT_EQ(sel.valor(QStringLiteral("PEQUENO")).toInt(), -7);
    EXPECT_EQ(sel.valor(QStringLiteral("GRANDE")).toLongLong(), 123456789012LL);
    // 0.1 has no exact binary form, so the comparison allows a few units in the last place.
    EXPECT_DOUBLE_EQ(sel.valor(QStringLiteral("VALORREAL")).toDouble(), 0.1);
    // NUMERIC(15,2) is kept as double precision by a dialect-1 database: still exact to the cent.
    EXPECT_EQ(sel.valor(QStringLiteral("IMPORTE")).value<Numerico>(),
              (Numerico{123456789012345, 2}));
    EXPECT_EQ(sel.valor(QStringLiteral("PRECIO")).value<Numerico>().texto(),
              QStringLiteral("0.3000"));
    EXPECT_EQ(sel.valor(QStringLiteral("CODIGO")).toString(), QStringLiteral("AÑ"));
    EXPECT_EQ(sel.valor(QStringLiteral("NOMBRE")).toString(), texto);
    // The millisecond part must survive the round trip, not just whole seconds.
    EXPECT_EQ(sel.valor(QStringLiteral("FECHA")).toDateTime(), fecha);
    EXPECT_EQ(sel.valor(QStringLiteral("NOTAS")).toString(), texto.repeated(1000));
    EXPECT_EQ(sel.valor(QStringLiteral("IMAGEN")).toByteArray(), imagen);

    ASSERT_TRUE(sel.siguiente());
    // Starts at 1 to skip ID, the only column given a value in row 2.
    for (int i = 1; i < sel.numeroColumnas(); ++i)
        EXPECT_TRUE(sel.valor(i).isNull()) << sel.columnas()[i].nombre.toStdString();
    EXPECT_FALSE(sel.siguiente());

    const auto &cols = sel.columnas();
    // Besides values, columnas() reports each column's type, scale, declared length and source
    // table.
    EXPECT_EQ(cols[sel.indiceColumna(QStringLiteral("IMPORTE"))].tipo, TipoDato::Numerico);
    EXPECT_EQ(cols[sel.indiceColumna(QStringLiteral("IMPORTE"))].escala, 2);
    EXPECT_EQ(cols[sel.indiceColumna(QStringLiteral("NOMBRE"))].longitud, 40);
    EXPECT_EQ(cols[sel.indiceColumna(QStringLiteral("NOMBRE"))].tabla, QStringLiteral("TIPOS"));
    EXPECT_EQ(cols[sel.indiceColumna(QStringLiteral("NOTAS"))].tipo, TipoDato::BlobTexto);
}

TEST_F(SentenciaPrueba, ParametroRepetidoYValoresDeOtroTipo)
{
    bd->ejecutar({QStringLiteral("insert into TIPOS (ID, NOMBRE, IMPORTE) values (1, 'uno', 10.5)"),
                  QStringLiteral("insert into TIPOS (ID, NOMBRE, IMPORTE) values (2, 'dos', 3)")});
    // A number given as text, a text compared with a number column, the same name twice.
    const auto r = Sentencia::ejecutarUna(
        bd->transaccion(),
        QStringLiteral(
            "select count(*) from TIPOS where (ID = :X or ID = :x + 1) and IMPORTE > :MIN"),
        {{QStringLiteral("X"), QStringLiteral("1")}, {QStringLiteral("MIN"), 2}});
    // Worked case: :X = "1" matches ID 1 and :x + 1 = 2 matches ID 2; both IMPORTE values (10.5
    // and 3) exceed 2, so the count is 2.
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].toInt(), 2);
}

TEST_F(SentenciaPrueba, GeneradoresYProcedimientos)
{
    bd->ejecutar(
        {QStringLiteral("CREATE GENERATOR GEN_PRUEBA"),
         QStringLiteral("CREATE PROCEDURE DOBLE (A INTEGER) RETURNS (B INTEGER) AS "
                        "BEGIN B = :A * 2; END"),
         QStringLiteral("CREATE PROCEDURE SERIE (N INTEGER) RETURNS (I INTEGER) AS "
                        "BEGIN I = 0; WHILE (I < N) DO BEGIN I = I + 1; SUSPEND; END END")});
    auto g1 = Sentencia::ejecutarUna(
        bd->transaccion(), QStringLiteral("select GEN_ID(GEN_PRUEBA, 1) from RDB$DATABASE"));
    auto g2 = Sentencia::ejecutarUna(
        bd->transaccion(), QStringLiteral("select GEN_ID(GEN_PRUEBA, 1) from RDB$DATABASE"));
    // Each GEN_ID call advances the generator by one, even inside the same uncommitted
    // transaction.
    EXPECT_EQ(g2[0].toLongLong(), g1[0].toLongLong() + 1);

    // An executable procedure returns its output parameters as the single result row, so B = 21 *
    // 2.
    auto d = Sentencia::ejecutarUna(bd->transaccion(), QStringLiteral("execute procedure DOBLE :A"),
                                    {{QStringLiteral("A"), 21}});
    EXPECT_EQ(d[0].toInt(), 42);

    Sentencia s(bd->transaccion());
    s.preparar(QStringLiteral("select I from SERIE(:N)"));
    s.fijar(QStringLiteral("N"), 3);
    s.abrir();
    int suma = 0;
    // The selectable procedure yields one row for each SUSPEND: 1 + 2 + 3 = 6.
    while (s.siguiente())
        suma += s.valor(0).toInt();
    EXPECT_EQ(suma, 6);
}

TEST_F(SentenciaPrueba, EntradasMalasDanErrorConTextoYCodigos)
{
    Transaccion &t = bd->transaccion();
    auto sintaxis = capturar([&] {
        // The Sentencia is created inside the lambda, so it is destroyed while the exception
        // unwinds.
        Sentencia s(t);
        s.preparar(QStringLiteral("selec * form X"));
    });
    EXPECT_EQ(sintaxis.tipo(), TipoErrorBaseDatos::Sintaxis);
    EXPECT_EQ(sintaxis.sqlCode(), -104);
    EXPECT_FALSE(sintaxis.texto().isEmpty());
    EXPECT_FALSE(sintaxis.codigosGds().isEmpty());

    auto parametro = capturar([&] {
        Sentencia s(t);
        s.preparar(QStringLiteral("select * from TIPOS where ID = :ID"));
        // Binding a name that the statement lacks throws Parametro, and the message contains that
        // name.
        s.fijar(QStringLiteral("NOEXISTE"), 1);
    });
    EXPECT_EQ(parametro.tipo(), TipoErrorBaseDatos::Parametro);
    EXPECT_TRUE(parametro.texto().contains(QStringLiteral("NOEXISTE")));

    auto largo = capturar([&] {
        // Seven characters into CHAR(6) must be rejected as Truncamiento.
        Sentencia::ejecutarUna(t, QStringLiteral("insert into TIPOS (ID, CODIGO) values (1, :C)"),
                               {{QStringLiteral("C"), QStringLiteral("1234567")}});
    });
    EXPECT_EQ(largo.tipo(), TipoErrorBaseDatos::Truncamiento);
    EXPECT_FALSE(largo.texto().isEmpty());

    auto euro = capturar([&] {
        // The euro sign must be rejected as a Conversion error rather than stored.
        Sentencia::ejecutarUna(t, QStringLiteral("insert into TIPOS (ID, NOMBRE) values (1, :N)"),
                               {{QStringLiteral("N"), QStringLiteral("10 €")}});
    });
    EXPECT_EQ(euro.tipo(), TipoErrorBaseDatos::Conversion);

    // The first insert of ID 5 succeeds, so the identical second one breaks the primary key.
    Sentencia::ejecutarUna(t, QStringLiteral("insert into TIPOS (ID) values (5)"));
    auto duplicado = capturar(
        [&] { Sentencia::ejecutarUna(t, QStringLiteral("insert into TIPOS (ID) values (5)")); });
    EXPECT_EQ(duplicado.tipo(), TipoErrorBaseDatos::ClaveDuplicada);
    EXPECT_EQ(duplicado.sqlCode(), -803);

    // A Conexion that fails to connect must report conectada() as false afterwards.
    Conexion c;
    auto ruta = capturar([&] { c.conectar(parametrosPara(QStringLiteral("/no/existe/x.fdb"))); });
    EXPECT_EQ(ruta.tipo(), TipoErrorBaseDatos::Conexion);
    EXPECT_FALSE(c.conectada());
}

TEST_F(SentenciaPrueba, ClaveIncorrectaRechazadaEnServidor)
{
    // Skipped unless the tests run against a server, since the embedded engine accepts any
    // password.
    if (!modoServidor()) GTEST_SKIP() << "El motor embebido no comprueba claves";
    ParametrosConexion p = bd->parametros();
    p.clave = QStringLiteral("incorrecta");
    Conexion c;
    auto e = capturar([&] { c.conectar(p); });
    EXPECT_EQ(e.tipo(), TipoErrorBaseDatos::Conexion);
    EXPECT_TRUE(e.tieneCodigo(335544472L)) << e.texto().toStdString(); // isc_login
}

TEST_F(SentenciaPrueba, DosConexionesLecturaConfirmadaSinEspera)
{
    bd->ejecutar({QStringLiteral("insert into TIPOS (ID, NOMBRE) values (1, 'original')")});
    Conexion otra;
    otra.conectar(bd->parametros());
    // This transaction belongs to the second connection, separate from the fixture's transaction.
    Transaccion t2(otra);

    Sentencia::ejecutarUna(bd->transaccion(),
                           QStringLiteral("update TIPOS set NOMBRE = 'mio' where ID = 1"));
    // Uncommitted: the other connection still reads the committed version (record version).
    auto visto =
        Sentencia::ejecutarUna(t2, QStringLiteral("select NOMBRE from TIPOS where ID = 1"));
    EXPECT_EQ(visto[0].toString(), QStringLiteral("original"));
    // A conflicting update fails at once instead of waiting.
    auto e = capturar([&] {
        Sentencia::ejecutarUna(t2, QStringLiteral("update TIPOS set NOMBRE = 'suyo' where ID = 1"));
    });
    EXPECT_EQ(e.tipo(), TipoErrorBaseDatos::Bloqueo) << e.texto().toStdString();

    // Publishes the update, so the second connection's next select in t2 sees it without starting
    // a new transaction.
    bd->transaccion().commitRetaining();
    // Read committed: the same transaction of the other connection now sees the change.
    visto = Sentencia::ejecutarUna(t2, QStringLiteral("select NOMBRE from TIPOS where ID = 1"));
    EXPECT_EQ(visto[0].toString(), QStringLiteral("mio"));
}

TEST_F(SentenciaPrueba, UnidadDeTrabajoFallidaDejaTodoComoEstaba)
{
    bd->ejecutar({QStringLiteral("insert into TIPOS (ID, NOMBRE) values (1, 'antes')")});
    Transaccion &t = bd->transaccion();
    // The duplicate insert throws before confirmar, so the unit's destructor undoes the update and
    // the insert of ID 2, even though commitRetaining ran in between.
    EXPECT_THROW(
        {
            UnidadDeTrabajo u(t);
            Sentencia::ejecutarUna(
                t, QStringLiteral("update TIPOS set NOMBRE = 'durante' where ID = 1"));
            Sentencia::ejecutarUna(t, QStringLiteral("insert into TIPOS (ID) values (2)"));
            t.commitRetaining(); // deferred: nothing becomes durable yet
            Sentencia::ejecutarUna(
                t, QStringLiteral("insert into TIPOS (ID) values (1)")); // duplicate
            u.confirmar();
        },
        ErrorBaseDatos);
    // Whatever commitRetaining publishes here, the reading below must show only the original row:
    // count 1, NOMBRE "antes".
    t.commitRetaining();

    Conexion otra;
    otra.conectar(bd->parametros());
    Transaccion t2(otra);
    auto r = Sentencia::ejecutarUna(t2, QStringLiteral("select count(*), max(NOMBRE) from TIPOS"));
    EXPECT_EQ(r[0].toInt(), 1);
    EXPECT_EQ(r[1].toString(), QStringLiteral("antes"));

    // A confirmed unit is durable for others; an inner failed unit undoes only its part.
    {
        UnidadDeTrabajo u(t);
        Sentencia::ejecutarUna(t, QStringLiteral("insert into TIPOS (ID) values (10)"));
        try {
            // This inner unit is destroyed without confirmar while the exception leaves the try
            // block, so only the insert of ID 11 is undone.
            UnidadDeTrabajo interior(t);
            Sentencia::ejecutarUna(t, QStringLiteral("insert into TIPOS (ID) values (11)"));
            throw std::runtime_error("fallo");
        } catch (const std::runtime_error &) {
        }
        u.confirmar();
    }
    // The outer unit is confirmed, so the other connection sees IDs 1 and 10: count 2, max 10.
    r = Sentencia::ejecutarUna(t2, QStringLiteral("select count(*), max(ID) from TIPOS"));
    EXPECT_EQ(r[0].toInt(), 2);
    EXPECT_EQ(r[1].toInt(), 10);
}

} // namespace
