// Several clerks on the same rows: no change is overwritten without notice, a locked row is
// reported and can be retried, a failed commit is never taken for a save, and a typed value
// that does not fit its column is refused before anything is written.
#include "BaseDatosPrueba.h"
#include "MensajesGuion.h"
#include "data/ErrorBaseDatos.h"
#include "data/Mensajes.h"
#include "data/Sentencia.h"
#include "data/TbvIBDataSet.h"
#include "data/TbvIBStoredProc.h"
#include "data/UnidadDeTrabajo.h"

#include <gtest/gtest.h>

using namespace rma;
using namespace rma::pruebas;

namespace {

// Exact text of the dialog shown when a save or delete finds that the row changed or vanished
// since it was read; the tests compare it whole, so a change of wording must be made here too.
const QString kCambiadoPorOtro = QStringLiteral(
    "El registro ha sido modificado o borrado por otro usuario. Se muestran sus datos actuales.");
// Dialog text for a save that meets a row lock held by another transaction; it names the table,
// here FICHAS.
const QString kBloqueado = QStringLiteral(
    "El registro está siendo modificado por otro usuario en este momento (tabla FICHAS). "
    "Inténtelo de nuevo en unos segundos.");

// Builds the FICHAS template: the table, a procedure, an exception and a commit trigger, then five
// rows. Row i gets ID i, NOMBRE 'Ficha i', CODIGO 'Fi' and CANTIDAD i, so row 2 is 'Ficha 2',
// 'F2', 2; NIVEL and the two audit columns stay NULL.
QString plantillaFichas()
{
    return plantilla(QStringLiteral("fichas_concurrentes"), [](Conexion &, Transaccion &t) {
        for (const char *sql : {
                 "CREATE TABLE FICHAS (ID INTEGER NOT NULL PRIMARY KEY, NOMBRE VARCHAR(250), "
                 "CODIGO VARCHAR(10), CANTIDAD INTEGER, NIVEL SMALLINT, PRECIO DOUBLE PRECISION, "
                 "IMPORTE NUMERIC(15,2), UNIDADES NUMERIC(9,3), FECHA TIMESTAMP, "
                 "NOTAS BLOB SUB_TYPE 1, USUARIOMODIFICACION INTEGER, FECHAMODIFICACION "
                 "TIMESTAMP)",
                 "CREATE PROCEDURE NUMERAR (SERIE INTEGER) RETURNS (NUMERO INTEGER) AS "
                 "BEGIN NUMERO = SERIE * 100; END",
                 "CREATE EXCEPTION E_CONFIRMACION 'Confirmacion rechazada'",
                 // Any commit that would make a row named FALLA durable fails.
                 "CREATE TRIGGER FICHAS_CONFIRMAR ON TRANSACTION COMMIT AS BEGIN "
                 "IF (EXISTS(SELECT 1 FROM FICHAS WHERE NOMBRE = 'FALLA')) THEN "
                 "EXCEPTION E_CONFIRMACION; END",
             }) {
            // Each statement is prepared, run and committed before the next one, so the inserts
            // below run against a committed table.
            Sentencia s(t);
            s.preparar(QString::fromUtf8(sql));
            s.ejecutar();
            t.commitRetaining();
        }
        // CANTIDAD is bound to :ID as well, which is why row 1 starts with CANTIDAD 1 in the lock
        // test.
        for (int i = 1; i <= 5; ++i)
            Sentencia::ejecutarUna(
                t,
                QStringLiteral("INSERT INTO FICHAS (ID, NOMBRE, CODIGO, CANTIDAD, PRECIO, "
                               "IMPORTE, UNIDADES, FECHA, NOTAS) VALUES (:ID, :NOMBRE, :CODIGO, "
                               ":ID, 1.5, 10.25, 2.5, '2024-01-02 10:11:12', 'nota')"),
                {{QStringLiteral("ID"), i},
                 {QStringLiteral("NOMBRE"), QStringLiteral("Ficha %1").arg(i)},
                 {QStringLiteral("CODIGO"), QStringLiteral("F%1").arg(i)}});
        // The five rows are committed, so connections opened later see them.
        t.commitRetaining();
    });
}

// One clerk: a connection of its own and the module's usual dataset on FICHAS.
struct Puesto
{
    // Opens a connection and transaction of its own, so two Puesto objects act as two separate
    // users. The dataset reads all five rows ordered by ID and writes back through FICHAS keyed on
    // ID; IdUsuarioActivo 7 is the value later read back from USUARIOMODIFICACION when auditoria
    // is on.
    explicit Puesto(const ParametrosConexion &p, bool auditoria = false)
    {
        conexion.conectar(p);
        transaccion = std::make_unique<Transaccion>(conexion);
        ds = std::make_unique<TbvIBDataSet>(transaccion.get());
        ds->setObjectName(QStringLiteral("IBDSETFichas"));
        ds->configurarComoModulo();
        ds->ControlAuditoria = auditoria;
        ds->IdUsuarioActivo = 7;
        ds->SQL = QStringList{QStringLiteral("SELECT * FROM FICHAS ORDER BY ID")};
        ds->configurarActualizacion(QStringLiteral("FICHAS"), {QStringLiteral("ID")});
        ds->abrir();
    }
    // Releases the dataset before the transaction it was built on; the connection, declared first,
    // goes last.
    ~Puesto()
    {
        ds.reset();
        transaccion.reset();
    }
    // ASSERT_TRUE needs a void function; when the row is not found it returns from ir only, and
    // the caller goes on.
    void ir(int id) { ASSERT_TRUE(ds->localizar(QStringLiteral("ID"), id)); }
    // Edits one field and saves as a screen does: true when the save went through.
    bool cambiar(int id, const QString &campo, const QVariant &valor)
    {
        // Moves to the row, enters edit mode and sets one field; the boolean from
        // ejecutarInformando is what cambiar returns, and the tests read a refused save as false
        // plus one new dialog in guion.
        ir(id);
        ds->editar();
        ds->campo(campo).fijarValor(valor);
        return ejecutarInformando([&] { ds->grabar(); });
    }
    QVariant valor(const QString &campo) const { return ds->campo(campo).valor(); }

    Conexion conexion;
    std::unique_ptr<Transaccion> transaccion;
    std::unique_ptr<TbvIBDataSet> ds;
};

// What a third connection reads: committed data only.
QVariant leerFuera(BaseDatosPrueba &bd, const QString &expresion, int id)
{
    // A new connection and transaction on each call, so nothing A or B hold uncommitted is seen.
    // expresion is pasted into the SQL text while id is bound; value(0) is the first column, so
    // COUNT(*) for a deleted row gives 0.
    Conexion c;
    c.conectar(bd.parametros());
    Transaccion t(c);
    return Sentencia::ejecutarUna(
               t, QStringLiteral("SELECT %1 FROM FICHAS WHERE ID = :ID").arg(expresion),
               {{QStringLiteral("ID"), id}})
        .value(0);
}

class EscrituraConcurrente : public ::testing::Test
{
protected:
    // Runs before each test, so each test builds its own BaseDatosPrueba from the FICHAS template.
    void SetUp() override
    {
        RMA_EXIGIR_BASE_DATOS();
        bd = std::make_unique<BaseDatosPrueba>(plantillaFichas());
    }
    // Collects the dialogs raised while a test runs; the tests check dialogos.size() and ultimo().
    MensajesGuion guion;
    std::unique_ptr<BaseDatosPrueba> bd;
};

// ------------------------------------------------------------------ the same column, by type

struct CasoColumna
{
    const char *nombre;
    const char *columna;
    const char *inicial; // SQL expression stored before both clerks read the row
    // Values A and B type; the numeric ones are text with a comma as decimal point, as typed on
    // screen.
    QVariant deA;
    QVariant deB;
    const char *fuera;  // how another connection reads the column
    QString textoFuera; // what B's value reads as there, as text
};

class MismaColumna : public EscrituraConcurrente, public ::testing::WithParamInterface<CasoColumna>
{
};

// Both read the row; A saves a new value; B's save of the same column is refused and B sees
// A's value; B's second save goes through. The stored values are the engine's own (a
// timestamp with 1/10,000 s, a dialect-1 NUMERIC kept as a double that is not exactly two
// decimals): comparing with them as read must not raise a false conflict.
TEST_P(MismaColumna, ElSegundoEsAvisadoYVeElValorDelPrimero)
{
    const CasoColumna &caso = GetParam();
    const QString columna = QString::fromLatin1(caso.columna);
    // Puts the case's starting value in row 1 before either clerk opens, so both read the engine's
    // stored form of it, such as 0.1 + 0.2 in IMPORTE.
    bd->ejecutar({QStringLiteral("UPDATE FICHAS SET %1 = %2 WHERE ID = 1")
                      .arg(columna, QString::fromLatin1(caso.inicial))});
    Puesto a(bd->parametros());
    Puesto b(bd->parametros());
    // B moves to row 1 before A saves, so B holds the old values that its save will compare.
    b.ir(1);

    // A's save has no rival yet; on failure the long dialog text is printed.
    ASSERT_TRUE(a.cambiar(1, columna, caso.deA)) << guion.ultimo().textoLargo.toStdString();
    EXPECT_TRUE(guion.dialogos.empty());

    // B's save is refused; B leaves edit mode with A's value reloaded, and the set still has its
    // five rows.
    EXPECT_FALSE(b.cambiar(1, columna, caso.deB));
    ASSERT_EQ(guion.dialogos.size(), 1u);
    EXPECT_EQ(guion.ultimo().texto, kCambiadoPorOtro);
    EXPECT_EQ(b.ds->estado(), EstadoConjunto::Navegacion);
    EXPECT_EQ(b.ds->campo(columna).valor(), a.ds->campo(columna).valor());
    EXPECT_EQ(b.ds->recuento(), 5);

    // The same edit again now passes, since B compares with A's value it has just read; no second
    // dialog appears.
    ASSERT_TRUE(b.cambiar(1, columna, caso.deB)) << guion.ultimo().textoLargo.toStdString();
    EXPECT_EQ(guion.dialogos.size(), 1u);
    // Cast to VARCHAR(40) so every type is compared as text.
    EXPECT_EQ(leerFuera(*bd,
                        QStringLiteral("CAST(%1 AS VARCHAR(40))").arg(QString::fromLatin1(caso.fuera)),
                        1)
                  .toString(),
              caso.textoFuera);
}

// fuera turns each column into an integer so the text compared has no decimal or date format: 6,75
// gives IMPORTE 6.75, times 100 is 675; 3,003 times 1000 is 3003; 3.5 times 10 is 35; B's date
// 2025-02-02 gives 2 * 100 + 2 = 202.
INSTANTIATE_TEST_SUITE_P(
    PorTipo, MismaColumna,
    ::testing::Values(
        CasoColumna{"Texto", "NOMBRE", "'inicial'", QStringLiteral("de A"),
                    QStringLiteral("de B"), "NOMBRE", QStringLiteral("de B")},
        CasoColumna{"TextoNulo", "NOMBRE", "NULL", QStringLiteral("de A"), QStringLiteral("de B"),
                    "NOMBRE", QStringLiteral("de B")},
        CasoColumna{"Entero", "CANTIDAD", "1", 2, 3, "CANTIDAD", QStringLiteral("3")},
        CasoColumna{"NumericoComoDouble", "IMPORTE", "0.1 + 0.2", QStringLiteral("4,5"),
                    QStringLiteral("6,75"), "CAST(IMPORTE * 100 AS INTEGER)",
                    QStringLiteral("675")},
        CasoColumna{"NumericoEscalado", "UNIDADES", "1.001", QStringLiteral("2,002"),
                    QStringLiteral("3,003"), "CAST(UNIDADES * 1000 AS INTEGER)",
                    QStringLiteral("3003")},
        CasoColumna{"Doble", "PRECIO", "1.0 / 3.0", 2.25, 3.5, "CAST(PRECIO * 10 AS INTEGER)",
                    QStringLiteral("35")},
        CasoColumna{"FechaConDiezmilesimas", "FECHA",
                    "CAST('2024-03-04 05:06:07.8912' AS TIMESTAMP)",
                    QDateTime(QDate(2025, 1, 1), QTime(9, 0)),
                    QDateTime(QDate(2025, 2, 2), QTime(10, 30)),
                    "CAST(EXTRACT(MONTH FROM FECHA) * 100 + EXTRACT(DAY FROM FECHA) AS INTEGER)",
                    QStringLiteral("202")}),
    [](const ::testing::TestParamInfo<CasoColumna> &i) { return std::string(i.param.nombre); });

// ---------------------------------------------------------------- different columns

struct CasoColumnasDistintas
{
    const char *nombre;
    bool auditoria;
    bool conflicto; // audited rows carry who changed them last: every edit touches them
};

class ColumnasDistintas : public EscrituraConcurrente,
                          public ::testing::WithParamInterface<CasoColumnasDistintas>
{
};

// A changes NOMBRE and B, who read row 2 before, changes CODIGO. Without audit both saves pass
// with no dialog; with audit B is refused, reloads A's name, keeps CODIGO F2 on screen and in the
// database, and passes on a second try. Either way row 2 ends with both changes.
TEST_P(ColumnasDistintas, AmbosCambiosQuedan)
{
    const CasoColumnasDistintas &caso = GetParam();
    Puesto a(bd->parametros(), caso.auditoria);
    Puesto b(bd->parametros(), caso.auditoria);
    b.ir(2);

    ASSERT_TRUE(a.cambiar(2, QStringLiteral("NOMBRE"), QStringLiteral("Nombre de A")));
    // B's first save passes exactly when no conflict is expected.
    EXPECT_EQ(b.cambiar(2, QStringLiteral("CODIGO"), QStringLiteral("B-2")), !caso.conflicto);
    if (caso.conflicto) {
        EXPECT_EQ(guion.ultimo().texto, kCambiadoPorOtro);
        EXPECT_EQ(b.valor(QStringLiteral("NOMBRE")).toString(), QStringLiteral("Nombre de A"));
        EXPECT_EQ(b.valor(QStringLiteral("CODIGO")).toString(), QStringLiteral("F2"));
        EXPECT_EQ(leerFuera(*bd, QStringLiteral("CODIGO"), 2).toString(), QStringLiteral("F2"));
        ASSERT_TRUE(b.cambiar(2, QStringLiteral("CODIGO"), QStringLiteral("B-2")));
    } else {
        EXPECT_TRUE(guion.dialogos.empty());
    }
    EXPECT_EQ(leerFuera(*bd, QStringLiteral("NOMBRE"), 2).toString(), QStringLiteral("Nombre de A"));
    EXPECT_EQ(leerFuera(*bd, QStringLiteral("CODIGO"), 2).toString(), QStringLiteral("B-2"));
}

INSTANTIATE_TEST_SUITE_P(
    Auditoria, ColumnasDistintas,
    ::testing::Values(CasoColumnasDistintas{"SinAuditoria", false, false},
                      CasoColumnasDistintas{"ConAuditoria", true, true}),
    [](const ::testing::TestParamInfo<CasoColumnasDistintas> &i) {
        return std::string(i.param.nombre);
    });

// An edit that changes nothing writes nothing: not even the audit stamp, and it cannot
// conflict with anyone.
TEST_F(EscrituraConcurrente, EdicionSinCambiosNoEscribe)
{
    // Both clerks audited. B sets row 3's name back to 'Ficha 3', the value it read, so nothing is
    // written and A's newer 'de A' and user 7 stay, with no dialog.
    Puesto a(bd->parametros(), true);
    Puesto b(bd->parametros(), true);
    b.ir(3);
    ASSERT_TRUE(a.cambiar(3, QStringLiteral("NOMBRE"), QStringLiteral("de A")));
    ASSERT_TRUE(b.cambiar(3, QStringLiteral("NOMBRE"), QStringLiteral("Ficha 3")));
    EXPECT_TRUE(guion.dialogos.empty());
    EXPECT_EQ(leerFuera(*bd, QStringLiteral("NOMBRE"), 3).toString(), QStringLiteral("de A"));
    EXPECT_EQ(leerFuera(*bd, QStringLiteral("USUARIOMODIFICACION"), 3).toInt(), 7);
    // Row 4 has never been saved with audit, so its FECHAMODIFICACION starts NULL; setting its
    // name to its current value 'Ficha 4' leaves it NULL.
    EXPECT_TRUE(leerFuera(*bd, QStringLiteral("FECHAMODIFICACION"), 4).isNull());
    ASSERT_TRUE(a.cambiar(4, QStringLiteral("NOMBRE"), QStringLiteral("Ficha 4")));
    EXPECT_TRUE(leerFuera(*bd, QStringLiteral("FECHAMODIFICACION"), 4).isNull());
}

// A blob is written but not compared: a change of the text by another clerk is no conflict
// for a clerk who changed only the notes, and the notes are stored.
TEST_F(EscrituraConcurrente, BlobSeEscribeSinCompararse)
{
    Puesto a(bd->parametros());
    Puesto b(bd->parametros());
    b.ir(1);
    // A and B both change only NOTAS; B read row 1 before A's save, yet B's save passes and B's
    // text is what is stored.
    ASSERT_TRUE(a.cambiar(1, QStringLiteral("NOTAS"), QStringLiteral("notas de A")));
    ASSERT_TRUE(b.cambiar(1, QStringLiteral("NOTAS"), QStringLiteral("notas de B")));
    EXPECT_TRUE(guion.dialogos.empty());
    EXPECT_EQ(leerFuera(*bd, QStringLiteral("CAST(NOTAS AS VARCHAR(40))"), 1).toString(),
              QStringLiteral("notas de B"));
}

// ---------------------------------------------------------------- rows deleted by another

TEST_F(EscrituraConcurrente, FilaBorradaPorOtroSeQuitaAlBorrarOModificar)
{
    Puesto a(bd->parametros());
    Puesto b(bd->parametros());
    // A deletes rows 4 and 5 through its own dataset while B still holds them.
    for (int id : {4, 5}) {
        a.ir(id);
        ASSERT_TRUE(ejecutarInformando([&] { a.ds->borrar(); }));
    }
    EXPECT_TRUE(guion.dialogos.empty());

    b.ir(4);
    // B's delete of row 4 is refused with the changed-or-deleted message and the row is dropped
    // from B's set: 5 rows become 4.
    EXPECT_FALSE(ejecutarInformando([&] { b.ds->borrar(); }));
    ASSERT_EQ(guion.dialogos.size(), 1u);
    EXPECT_EQ(guion.ultimo().texto, kCambiadoPorOtro);
    EXPECT_EQ(b.ds->recuento(), 4);
    EXPECT_FALSE(b.ds->localizar(QStringLiteral("ID"), 4));

    // Editing row 5, also gone, is refused the same way; B is left browsing with 3 rows, and
    // COUNT(*) outside reads 0 for ID 5.
    EXPECT_FALSE(b.cambiar(5, QStringLiteral("NOMBRE"), QStringLiteral("de B")));
    ASSERT_EQ(guion.dialogos.size(), 2u);
    EXPECT_EQ(guion.ultimo().texto, kCambiadoPorOtro);
    EXPECT_EQ(b.ds->estado(), EstadoConjunto::Navegacion);
    EXPECT_EQ(b.ds->recuento(), 3);
    EXPECT_FALSE(b.ds->localizar(QStringLiteral("ID"), 5));
    EXPECT_EQ(leerFuera(*bd, QStringLiteral("COUNT(*)"), 5).toInt(), 0);
}

// ---------------------------------------------------------------- lock held by another

TEST_F(EscrituraConcurrente, BloqueoAvisaYConservaLaEdicion)
{
    Puesto a(bd->parametros());
    Puesto b(bd->parametros());
    // A has changed row 1 and not committed yet.
    Sentencia::ejecutarUna(*a.transaccion,
                           QStringLiteral("UPDATE FICHAS SET CANTIDAD = 99 WHERE ID = 1"));

    // Each pass clears guion first, so each expects exactly one dialog. The save meets A's lock:
    // kBloqueado is shown, B stays in Edicion with both typed values, and cancelar ends the edit
    // before the next pass.
    for (const bool enUnidad : {false, true}) {
        SCOPED_TRACE(enUnidad ? "con unidad por operación" : "sin unidad");
        guion.dialogos.clear();
        b.ds->UnidadPorOperacion = enUnidad;
        b.ir(1);
        b.ds->editar();
        b.ds->campo(QStringLiteral("NOMBRE")).fijarValor(QStringLiteral("de B"));
        b.ds->campo(QStringLiteral("CODIGO")).fijarValor(QStringLiteral("B1"));
        EXPECT_FALSE(ejecutarInformando([&] { b.ds->grabar(); }));
        ASSERT_EQ(guion.dialogos.size(), 1u);
        EXPECT_EQ(guion.ultimo().texto, kBloqueado);
        EXPECT_EQ(b.ds->estado(), EstadoConjunto::Edicion);
        EXPECT_EQ(b.valor(QStringLiteral("NOMBRE")).toString(), QStringLiteral("de B"));
        EXPECT_EQ(b.valor(QStringLiteral("CODIGO")).toString(), QStringLiteral("B1"));
        b.ds->cancelar();
    }
    // Nothing B tried reached row 1.
    EXPECT_EQ(leerFuera(*bd, QStringLiteral("NOMBRE"), 1).toString(), QStringLiteral("Ficha 1"));

    // A gives up; B tries again with what is still on the screen and saves.
    b.ds->editar();
    b.ds->campo(QStringLiteral("NOMBRE")).fijarValor(QStringLiteral("de B"));
    // Still locked, so refused again. The rollback frees the row and undoes A's CANTIDAD 99; B,
    // still editing, then saves, and CANTIDAD reads 1, the template value.
    EXPECT_FALSE(ejecutarInformando([&] { b.ds->grabar(); }));
    a.transaccion->rollbackRetaining();
    ASSERT_TRUE(ejecutarInformando([&] { b.ds->grabar(); }));
    EXPECT_EQ(leerFuera(*bd, QStringLiteral("NOMBRE"), 1).toString(), QStringLiteral("de B"));
    EXPECT_EQ(leerFuera(*bd, QStringLiteral("CANTIDAD"), 1).toInt(), 1);
}

// ---------------------------------------------------------------- failed commit

TEST_F(EscrituraConcurrente, ConfirmacionFallidaNoSeDaPorGuardada)
{
    // The commit trigger refuses any commit that would keep a row named FALLA. In the second pass
    // a UnidadDeTrabajo is open around the save and confirmar is called after grabar. Both passes
    // must end in one AvisoError dialog whose long text carries the exception's message, the
    // dataset browsing with 'Ficha 2' again and row 2 unchanged outside.
    Puesto a(bd->parametros());
    for (const bool enUnidad : {false, true}) {
        SCOPED_TRACE(enUnidad ? "en una unidad de trabajo" : "confirmación del conjunto");
        guion.dialogos.clear();
        const bool guardado = ejecutarInformando([&] {
            // u lives only inside the lambda, so each pass ends with it destroyed whether or not a
            // call threw.
            std::unique_ptr<UnidadDeTrabajo> u;
            if (enUnidad) u = std::make_unique<UnidadDeTrabajo>(*a.transaccion);
            a.ir(2);
            a.ds->editar();
            a.ds->campo(QStringLiteral("NOMBRE")).fijarValor(QStringLiteral("FALLA"));
            a.ds->grabar();
            if (u) u->confirmar();
        });
        EXPECT_FALSE(guardado);
        ASSERT_EQ(guion.dialogos.size(), 1u);
        EXPECT_EQ(guion.ultimo().tipo, Dialogo::AvisoError);
        EXPECT_TRUE(guion.ultimo().textoLargo.contains(QStringLiteral("Confirmacion rechazada")))
            << guion.ultimo().textoLargo.toStdString();
        EXPECT_EQ(a.ds->estado(), EstadoConjunto::Navegacion);
        EXPECT_EQ(a.valor(QStringLiteral("NOMBRE")).toString(), QStringLiteral("Ficha 2"));
        EXPECT_EQ(leerFuera(*bd, QStringLiteral("NOMBRE"), 2).toString(), QStringLiteral("Ficha 2"));
    }
    // The connection goes on working.
    ASSERT_TRUE(a.cambiar(2, QStringLiteral("NOMBRE"), QStringLiteral("bien")));
    // After both failures a normal save on the same connection is committed and read outside.
    EXPECT_EQ(leerFuera(*bd, QStringLiteral("NOMBRE"), 2).toString(), QStringLiteral("bien"));
}

// ---------------------------------------------------------------- stored procedures

TEST_F(EscrituraConcurrente, ParametroDeProcedimientoMalEscritoEsUnError)
{
    // NUMERAR returns SERIE * 100: 3 gives 300.
    TbvIBStoredProc sp(&bd->transaccion(), QStringLiteral("NUMERAR"));
    sp.ParamByName(QStringLiteral("SERIE"), 3);
    sp.Ejecutar();
    EXPECT_EQ(sp.valor(QStringLiteral("NUMERO")).toInt(), 300);

    // SERIES is not a parameter of NUMERAR; Ejecutar must throw an ErrorBaseDatos of type
    // Parametro whose text names SERIES, and FAIL stops the test if nothing is thrown.
    TbvIBStoredProc mal(&bd->transaccion(), QStringLiteral("NUMERAR"));
    mal.ParamByName(QStringLiteral("SERIES"), 3);
    try {
        mal.Ejecutar();
        FAIL() << "Un parámetro que el procedimiento no tiene se aceptó";
    } catch (const ErrorBaseDatos &e) {
        EXPECT_EQ(e.tipo(), TipoErrorBaseDatos::Parametro);
        EXPECT_TRUE(e.texto().contains(QStringLiteral("SERIES"))) << e.texto().toStdString();
    }
}

// ---------------------------------------------------------------- values that do not fit

struct CasoValor
{
    const char *nombre;
    const char *campo;
    QVariant valor;
    // Whether fijarValor must accept the value.
    bool cabe;
};

class ValorTecleado : public EscrituraConcurrente, public ::testing::WithParamInterface<CasoValor>
{
};

TEST_P(ValorTecleado, LoQueNoCabeSeRechazaNombrandoElCampo)
{
    const CasoValor &caso = GetParam();
    const QString campo = QString::fromLatin1(caso.campo);
    Puesto a(bd->parametros());
    // Labels give each field the name the refusal message must quote in «», such as «Descripción»
    // for NOMBRE.
    a.ds->fijarEtiquetas({{QStringLiteral("CANTIDAD"), QStringLiteral("Cantidad")},
                          {QStringLiteral("NIVEL"), QStringLiteral("Nivel")},
                          {QStringLiteral("IMPORTE"), QStringLiteral("Importe")},
                          {QStringLiteral("NOMBRE"), QStringLiteral("Descripción")},
                          {QStringLiteral("NOTAS"), QStringLiteral("Notas")}});
    const QString etiqueta = a.ds->campo(campo).etiqueta();
    // Row 1's value as text before the edit, read outside; compared with the value after the save.
    const QString antes = leerFuera(*bd, QStringLiteral("CAST(%1 AS VARCHAR(300))").arg(campo), 1)
                              .toString();
    a.ir(1);
    a.ds->editar();
    // Only fijarValor runs inside ejecutarInformando, so a refusal happens while setting the
    // field, before any save.
    const bool aceptado =
        ejecutarInformando([&] { a.ds->campo(campo).fijarValor(caso.valor); });
    EXPECT_EQ(aceptado, caso.cabe);
    if (!caso.cabe) {
        ASSERT_EQ(guion.dialogos.size(), 1u);
        // The label may appear in either the short or the long text.
        EXPECT_TRUE(guion.ultimo().textoLargo.contains(QStringLiteral("«%1»").arg(etiqueta)) ||
                    guion.ultimo().texto.contains(QStringLiteral("«%1»").arg(etiqueta)))
            << guion.ultimo().texto.toStdString() << " / "
            << guion.ultimo().textoLargo.toStdString();
    }
    // The save must pass in both cases: a refused value leaves the field as it was, so row 1 stays
    // equal to antes, while an accepted one changes it.
    ASSERT_TRUE(ejecutarInformando([&] { a.ds->grabar(); }));
    const QString despues =
        leerFuera(*bd, QStringLiteral("CAST(%1 AS VARCHAR(300))").arg(campo), 1).toString();
    if (caso.cabe)
        EXPECT_NE(despues, antes);
    else
        EXPECT_EQ(despues, antes);
}

// Boundaries by column: INTEGER takes 2147483647 but not 3000000000 or -2147483649, whether typed
// as text or given as a number; SMALLINT takes 32767 but not 40000; NOMBRE VARCHAR(250) takes 250
// characters but not 300. Text is also judged by character: '10 €' is four characters and is
// refused in NOMBRE and in the NOTAS blob, while 'año µ ÿ' is accepted.
INSTANTIATE_TEST_SUITE_P(
    Limites, ValorTecleado,
    ::testing::Values(
        CasoValor{"EnteroDemasiadoGrande", "CANTIDAD", QVariant(qlonglong(3000000000LL)), false},
        CasoValor{"EnteroTecleadoDemasiadoGrande", "CANTIDAD", QStringLiteral("3000000000"),
                  false},
        CasoValor{"EnteroNegativoDemasiadoGrande", "CANTIDAD", QStringLiteral("-2147483649"),
                  false},
        CasoValor{"EnteroAlLimite", "CANTIDAD", QStringLiteral("2147483647"), true},
        CasoValor{"CortoDemasiadoGrande", "NIVEL", 40000, false},
        CasoValor{"CortoAlLimite", "NIVEL", 32767, true},
        CasoValor{"NumericoEnorme", "IMPORTE", QVariant(1e300), false},
        CasoValor{"NumericoEnormeTecleado", "IMPORTE", QStringLiteral("1e300"), false},
        CasoValor{"NumericoDeDieciochoDigitos", "IMPORTE",
                  QStringLiteral("99999999999999999999"), false},
        CasoValor{"NumericoNormal", "IMPORTE", QStringLiteral("1234567,89"), true},
        CasoValor{"TextoDemasiadoLargo", "NOMBRE", QString(300, QLatin1Char('x')), false},
        CasoValor{"TextoAlLimite", "NOMBRE", QString(250, QLatin1Char('x')), true},
        CasoValor{"TextoConEuro", "NOMBRE", QStringLiteral("10 €"), false},
        CasoValor{"TextoConEmoji", "NOMBRE", QStringLiteral("hola 😀"), false},
        CasoValor{"TextoConLatin1", "NOMBRE", QStringLiteral("año µ ÿ"), true},
        CasoValor{"NotaConEuro", "NOTAS", QStringLiteral("10 €"), false}),
    [](const ::testing::TestParamInfo<CasoValor> &i) { return std::string(i.param.nombre); });

} // namespace
