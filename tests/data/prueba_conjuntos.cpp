/*
 * Tests the dataset layer against a template database holding ARTICULOS with 250 rows, a generator
 * and the procedure SUMAR. Each test gets a fresh copy, and the fixture sets up an editable
 * dataset over ARTICULOS keyed by ID. MensajesGuion answers questions from a script, so commit
 * prompts can be answered yes or no, and records each question asked. contarFuera counts rows
 * through a second connection, which sees only committed data, so tests can tell saved work from
 * pending work. The tests cover block fetching, locating, inserts with audit fields, refused
 * commits, unit-of-work rollback, parameterized queries, the Qt model and stored procedures.
 */
#include "BaseDatosPrueba.h"
#include "MensajesGuion.h"
#include "data/ErrorBaseDatos.h"
#include "data/ErrorDataSet.h"
#include "data/ModeloConjuntoDatos.h"
#include "data/Sentencia.h"
#include "data/TbvIBDataSet.h"
#include "data/TbvIBQuery.h"
#include "data/TbvIBStoredProc.h"
#include "data/UnidadDeTrabajo.h"

#include <gtest/gtest.h>

using namespace rma;
using namespace rma::pruebas;

namespace {

QString plantillaArticulos()
{
    // Builds the template under the name "articulos" with this filler.
    return plantilla(QStringLiteral("articulos"), [](Conexion &, Transaccion &t) {
        for (const char *sql : {
                 "CREATE TABLE ARTICULOS (ID INTEGER NOT NULL PRIMARY KEY, CODIGO VARCHAR(10), "
                 "NOMBRE VARCHAR(40), PRECIO DOUBLE PRECISION, IMPORTE NUMERIC(15,2), "
                 "USUARIOALTA INTEGER, FECHAALTA TIMESTAMP, USUARIOMODIFICACION INTEGER, "
                 "FECHAMODIFICACION TIMESTAMP)",
                 "CREATE GENERATOR GEN_ARTICULOS",
                 "CREATE PROCEDURE SUMAR (A INTEGER, B DOUBLE PRECISION) RETURNS (TOTAL DOUBLE "
                 "PRECISION, TEXTO VARCHAR(20)) AS BEGIN TOTAL = A + B; TEXTO = 'Año ' || A; END",
             }) {
            Sentencia s(t);
            s.preparar(QString::fromUtf8(sql));
            s.ejecutar();
            // Each DDL statement is committed before the next so that later statements and the
            // inserts can use the objects just created.
            t.commitRetaining();
        }
        // One prepared insert is reused, with new parameter values for each row.
        Sentencia ins(t);
        ins.preparar(QStringLiteral("insert into ARTICULOS (ID, CODIGO, NOMBRE, PRECIO) values "
                                    "(:ID, :COD, :NOM, :PRE)"));
        for (int i = 1; i <= 250; ++i) {
            ins.fijar(QStringLiteral("ID"), i);
            // Codes are zero-padded to four digits: i = 240 gives A0240.
            ins.fijar(QStringLiteral("COD"), QStringLiteral("A%1").arg(i, 4, 10, QLatin1Char('0')));
            ins.fijar(QStringLiteral("NOM"), QStringLiteral("Artículo %1").arg(i));
            // Price is i × 1.5: ID 241 costs 361.5, used by the model test.
            ins.fijar(QStringLiteral("PRE"), i * 1.5);
            ins.ejecutar();
        }
        t.commitRetaining();
    });
}

// Counts what another connection sees: committed data only.
int contarFuera(BaseDatosPrueba &bd, const QString &donde)
{
    // A separate connection and transaction, so nothing the test has not committed is counted.
    Conexion c;
    c.conectar(bd.parametros());
    Transaccion t(c);
    return Sentencia::ejecutarUna(t,
                                  QStringLiteral("select count(*) from ARTICULOS where ") + donde)
        .value(0)
        .toInt();
}

class ConjuntosPrueba : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RMA_EXIGIR_BASE_DATOS();
        bd = std::make_unique<BaseDatosPrueba>(plantillaArticulos());
        ds = std::make_unique<TbvIBDataSet>(&bd->transaccion());
        ds->setObjectName(QStringLiteral("IBDSETArticulos"));
        ds->configurarComoModulo();
        ds->SQL =
            QStringList{QStringLiteral("select * from ARTICULOS"), QStringLiteral("order by ID")};
        // Naming the table and key ID makes the dataset writable.
        ds->configurarActualizacion(QStringLiteral("ARTICULOS"), {QStringLiteral("ID")});
    }
    MensajesGuion mensajes;
    std::unique_ptr<BaseDatosPrueba> bd;
    std::unique_ptr<TbvIBDataSet> ds;
};

TEST_F(ConjuntosPrueba, LeeEnBloquesDeCienYLocalizaMasAlla)
{
    ds->abrir();
    // Opening fetches only the first 100 rows.
    EXPECT_EQ(ds->recuento(), 100);
    EXPECT_TRUE(ds->hayMasFilas());
    ds->moverA(99);
    // Moving past row 99 fetches the next block, so 200 rows are loaded and the cursor is on ID
    // 101.
    ds->siguiente();
    EXPECT_EQ(ds->recuento(), 200);
    EXPECT_EQ(ds->campo(QStringLiteral("ID")).comoEntero(), 101);

    // The true flag matches field name and value without regard to case; ID 240 lies beyond the
    // 200 rows fetched, so locating fetches further.
    ASSERT_TRUE(ds->localizar(QStringList{QStringLiteral("codigo")},
                              QVariantList{QStringLiteral("a0240")}, true));
    EXPECT_EQ(ds->campo(QStringLiteral("NOMBRE")).comoTexto(), QStringLiteral("Artículo 240"));
    // A failed locate leaves the cursor where it was.
    EXPECT_FALSE(ds->localizar(QStringLiteral("ID"), 999));
    EXPECT_EQ(ds->campo(QStringLiteral("ID")).comoEntero(), 240);

    ds->ultimo();
    // Going to the last row fetches all 250.
    EXPECT_EQ(ds->recuento(), 250);
    EXPECT_TRUE(ds->eof());
    ds->siguiente();
    // siguiente at the end stays on the last row, and anterior at the start stays on the first.
    EXPECT_TRUE(ds->eof());
    EXPECT_EQ(ds->campo(QStringLiteral("ID")).comoEntero(), 250);
    ds->primero();
    EXPECT_TRUE(ds->bof());
    ds->anterior();
    EXPECT_EQ(ds->campo(QStringLiteral("ID")).comoEntero(), 1);
}

TEST_F(ConjuntosPrueba, AltaGuardaNulosCerosAuditoriaYConfirma)
{
    ds->ControlAuditoria = true;
    ds->IdUsuarioActivo = 7;
    QStringList orden;
    ds->eventos.alNuevoRegistro = [&](ConjuntoDatos &d) {
        orden << QStringLiteral("nuevo");
        // Sets the key as soon as the row is created, before any field is filled.
        d.campo(QStringLiteral("ID")).fijarValor(500);
    };
    ds->eventos.antesDeGrabar = [&](ConjuntoDatos &) { orden << QStringLiteral("antesGrabar"); };
    ds->eventos.despuesDeGrabar = [&](ConjuntoDatos &d) {
        orden << QStringLiteral("despuesGrabar");
        // Runs after the commit: the row is already visible to others.
        EXPECT_FALSE(static_cast<TbvIBDataSet &>(d).Modificado());
    };
    ds->abrir();
    ds->anadir();
    // A double field starts at 0 rather than null.
    EXPECT_EQ(ds->campo(QStringLiteral("PRECIO")).valor(), QVariant(0.0)); // float starts at 0
    ds->campo(QStringLiteral("CODIGO")).fijarValor(QString());
    ds->campo(QStringLiteral("NOMBRE")).fijarValor(QStringLiteral("Nuevo"));
    ds->grabar();
    EXPECT_EQ(orden, (QStringList{QStringLiteral("nuevo"), QStringLiteral("antesGrabar"),
                                  QStringLiteral("despuesGrabar")}));
    EXPECT_EQ(ds->EstadoAnterior(), 1);

    // The null code is saved as null; IMPORTE, never set, is saved as 0; USUARIOALTA and FECHAALTA
    // come from the audit settings.
    EXPECT_EQ(contarFuera(
                  *bd, QStringLiteral("ID = 500 and CODIGO is null and PRECIO = 0 and "
                                      "IMPORTE = 0 and USUARIOALTA = 7 and FECHAALTA is not null")),
              1);
    // Nothing modified: Commit succeeds and does nothing.
    EXPECT_TRUE(ds->Commit(true));
    EXPECT_TRUE(mensajes.preguntas.isEmpty());

    // An edit fills USUARIOMODIFICACION from IdUsuarioActivo.
    ds->editar();
    ds->campo(QStringLiteral("NOMBRE")).fijarValor(QStringLiteral("Cambiado"));
    ds->grabar();
    EXPECT_EQ(contarFuera(*bd, QStringLiteral("ID = 500 and NOMBRE = 'Cambiado' and "
                                              "USUARIOMODIFICACION = 7")),
              1);
}

TEST_F(ConjuntosPrueba, RespuestaNoAlConfirmarDeshaceYQuitaLaFilaNueva)
{
    ds->AvisoCommit = true;
    ds->TextoAvisoCommit = QStringLiteral("¿ Confirma los cambios ?");
    ds->abrir();
    // The next question is answered No.
    mensajes.responder(false);
    ds->insertar();
    ds->campo(QStringLiteral("ID")).fijarValor(600);
    ds->grabar();
    EXPECT_EQ(mensajes.preguntas, QStringList{QStringLiteral("¿ Confirma los cambios ?")});
    // Refusing removes the new row, so the count is back to 100, and nothing reaches the database.
    EXPECT_EQ(ds->recuento(), 100);
    EXPECT_FALSE(ds->localizar(QStringLiteral("ID"), 600));
    EXPECT_EQ(contarFuera(*bd, QStringLiteral("ID = 600")), 0);

    // An undone edit shows the row as the database has it.
    ds->primero();
    mensajes.responder(false);
    ds->editar();
    ds->campo(QStringLiteral("NOMBRE")).fijarValor(QStringLiteral("No vale"));
    ds->grabar();
    EXPECT_EQ(ds->campo(QStringLiteral("NOMBRE")).comoTexto(), QStringLiteral("Artículo 1"));
    EXPECT_EQ(contarFuera(*bd, QStringLiteral("NOMBRE = 'No vale'")), 0);
}

// Deleting while editing drops the unsaved edit, deletes the row and commits the pending update
// with it.
TEST_F(ConjuntosPrueba, BorrarDuranteUnaEdicionLaCancelaYConfirmaLoPendiente)
{
    ds->abrir();
    // Work done by other statements, marked to be committed with the dataset.
    Sentencia::ejecutarUna(
        bd->transaccion(),
        QStringLiteral("update ARTICULOS set NOMBRE = 'pendiente' where ID = 3"));
    // Marks the outside update as pending on the dataset.
    ds->EstadoModificado();
    // Row 1 is ID 2; after the delete the cursor moves to ID 3.
    ds->moverA(1);
    ds->editar();
    ds->campo(QStringLiteral("NOMBRE")).fijarValor(QStringLiteral("sin grabar"));
    ds->borrar();
    EXPECT_EQ(ds->estado(), EstadoConjunto::Navegacion);
    EXPECT_EQ(ds->campo(QStringLiteral("ID")).comoEntero(), 3);
    EXPECT_EQ(contarFuera(*bd, QStringLiteral("ID = 2")), 0);
    EXPECT_EQ(contarFuera(*bd, QStringLiteral("NOMBRE = 'pendiente'")), 1);
    EXPECT_EQ(contarFuera(*bd, QStringLiteral("NOMBRE = 'sin grabar'")), 0);
}

TEST_F(ConjuntosPrueba, UnidadDeTrabajoFallidaDevuelveLosConjuntosAlEstadoDeLaBase)
{
    // A second dataset on the same transaction, limited to IDs 1 to 5.
    TbvIBDataSet otro(&bd->transaccion());
    otro.configurarComoModulo();
    otro.SQL = QStringList{QStringLiteral("select * from ARTICULOS where ID <= 5 order by ID")};
    otro.configurarActualizacion(QStringLiteral("ARTICULOS"), {QStringLiteral("ID")});
    ds->abrir();
    otro.abrir();
    // The failing save throws out of the block before confirmar, and the unit is left unconfirmed.
    try {
        UnidadDeTrabajo u(bd->transaccion());
        ds->anadir();
        ds->campo(QStringLiteral("ID")).fijarValor(700);
        ds->grabar();
        otro.editar();
        otro.campo(QStringLiteral("NOMBRE")).fijarValor(QStringLiteral("dentro de la unidad"));
        otro.grabar();
        otro.siguiente();
        otro.editar();
        otro.campo(QStringLiteral("ID")).fijarValor(1); // duplicate key: the unit fails
        otro.grabar();
        u.confirmar();
        FAIL() << "Se esperaba un error de clave duplicada";
    } catch (const ErrorBaseDatos &e) {
        EXPECT_EQ(e.tipo(), TipoErrorBaseDatos::ClaveDuplicada);
    }
    // Both datasets are expected back in browse mode, with the new row gone and the edited name
    // back to its database value.
    EXPECT_EQ(ds->estado(), EstadoConjunto::Navegacion);
    EXPECT_FALSE(ds->localizar(QStringLiteral("ID"), 700));
    EXPECT_EQ(otro.estado(), EstadoConjunto::Navegacion);
    otro.primero();
    EXPECT_EQ(otro.campo(QStringLiteral("NOMBRE")).comoTexto(), QStringLiteral("Artículo 1"));
    EXPECT_EQ(contarFuera(*bd, QStringLiteral("ID = 700 or NOMBRE = 'dentro de la unidad'")), 0);

    // The same work, confirmed, is durable at once.
    {
        UnidadDeTrabajo u(bd->transaccion());
        ds->anadir();
        ds->campo(QStringLiteral("ID")).fijarValor(701);
        ds->grabar();
        // Inside an unconfirmed unit the row is not yet visible to the other connection.
        EXPECT_EQ(contarFuera(*bd, QStringLiteral("ID = 701")), 0);
        u.confirmar();
    }
    EXPECT_EQ(contarFuera(*bd, QStringLiteral("ID = 701")), 1);
}

TEST_F(ConjuntosPrueba, ConsultaProcedimientoYModelo)
{
    TbvIBQuery q(&bd->transaccion());
    q.SQL = QStringList{QStringLiteral("select ID, NOMBRE, PRECIO from ARTICULOS"),
                        QStringLiteral("where ID > :DESDE"), QStringLiteral("order by ID")};
    // Parameter names match without regard to case; IDs above 240 give 10 rows.
    q.ParamByName(QStringLiteral("desde"), 240);
    q.abrir();
    EXPECT_EQ(q.recuento(), 10);
    EXPECT_TRUE(q.EsCampoValido(QStringLiteral("nombre")));
    EXPECT_FALSE(q.EsCampoValido(QStringLiteral("CODIGO")));
    // A plain query is read-only, so editar throws.
    EXPECT_THROW(q.editar(), ErrorDataSet);

    ModeloConjuntoDatos modelo(&q);
    EXPECT_EQ(modelo.rowCount(), 10);
    EXPECT_EQ(modelo.columnCount(), 3);
    EXPECT_EQ(modelo.headerData(1, Qt::Horizontal).toString(), QStringLiteral("NOMBRE"));
    // Row 0 is ID 241, priced 361.5, shown with two decimals and a decimal comma.
    EXPECT_EQ(modelo.data(modelo.index(0, 2)).toString(), QStringLiteral("361,50"));
    EXPECT_EQ(q.filaActual(), 0); // formatting a cell does not move the dataset

    TbvIBQuery todos(&bd->transaccion());
    todos.SQL = QStringList{QStringLiteral("select * from ARTICULOS")};
    todos.abrir();
    ModeloConjuntoDatos grande(&todos);
    // The model shows only the 100 rows fetched; fetchMore brings in the next block.
    EXPECT_EQ(grande.rowCount(), 100);
    ASSERT_TRUE(grande.canFetchMore({}));
    grande.fetchMore({});
    EXPECT_EQ(grande.rowCount(), 200);

    TbvIBStoredProc sp(&bd->transaccion(), QStringLiteral("SUMAR"));
    sp.ParamByName(QStringLiteral("A"), 2);
    sp.ParamByName(QStringLiteral("B"), 0.5);
    sp.Preparar();
    sp.Ejecutar();
    // TOTAL = A + B = 2 + 0.5; TEXTO joins 'Año ' with A.
    EXPECT_DOUBLE_EQ(sp.valor(QStringLiteral("TOTAL")).toDouble(), 2.5);
    EXPECT_EQ(sp.valor(QStringLiteral("texto")).toString(), QStringLiteral("Año 2"));
    EXPECT_EQ(sp.parametrosEntrada(), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
}

} // namespace
