/*
 * Runs the message routines against a real database, seeded by the fixture with five committed
 * clients. The tests cover the code-availability warning, the next-code proposal and its search,
 * and how each engine failure is classified by ErrorBaseDatos and shown by TraducirErrorBaseDatos.
 * Codes are passed as statement parameters, and table and column names must pass the identifier
 * check. Of the translated errors, only a lost connection leads to CerrarAplicacion.
 */
#include "BaseDatosPrueba.h"
#include "MensajesGuion.h"
#include "data/BusquedaUltimoCodigo.h"
#include "data/ErrorBaseDatos.h"
#include "data/ErrorDataSet.h"
#include "data/Mensajes.h"
#include "data/Sentencia.h"
#include "data/TbvIBQuery.h"

#include <gtest/gtest.h>

using namespace rma;
using namespace rma::pruebas;

namespace {

class MensajesBD : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RMA_EXIGIR_BASE_DATOS();
        bd = std::make_unique<BaseDatosPrueba>(plantillaSuite());
        // The codes serve the cases below: CLIENT0007 shares the six-character root CLIENT with
        // CLIENTE01 and CLIENTE02, O'BRIEN holds a quote, and OTRO99 grows a digit when
        // incremented.
        for (const auto &[id, codigo, nombre] :
             std::initializer_list<std::tuple<int, QString, QString>>{
                 {1, QStringLiteral("CLIENT0007"), QStringLiteral("Antiguo")},
                 {2, QStringLiteral("CLIENTE01"), QStringLiteral("Talleres Pérez")},
                 {3, QStringLiteral("CLIENTE02"), QStringLiteral("Bar \"El Muelle\"")},
                 {4, QStringLiteral("O'BRIEN"), QStringLiteral("O'Brien e hijos")},
                 {5, QStringLiteral("OTRO99"), QStringLiteral("Otro")},
             }) {
            Sentencia::ejecutarUna(
                bd->transaccion(),
                QStringLiteral("INSERT INTO CLIENTES (IDCLIENTES, CODIGO, NOMBRE) "
                               "VALUES (:ID, :CODIGO, :NOMBRE)"),
                {{QStringLiteral("ID"), id},
                 {QStringLiteral("CODIGO"), codigo},
                 {QStringLiteral("NOMBRE"), nombre}});
        }
        // commitRetaining commits the seed rows while keeping the transaction open, so the second
        // connections opened in later tests can see them.
        bd->transaccion().commitRetaining();
    }

    Transaccion &t() { return bd->transaccion(); }

    // Runs a statement that must fail and returns the engine's error.
    static ErrorBaseDatos fallo(Transaccion &tr, const QString &sql, const QVariantHash &p = {})
    {
        try {
            Sentencia::ejecutarUna(tr, sql, p);
        } catch (const ErrorBaseDatos &e) {
            return e;
        }
        // When the statement succeeds, the test is marked failed and an Otro error with empty text
        // is returned, so the caller's checks fail too.
        ADD_FAILURE() << "La sentencia no falló: " << sql.toStdString();
        return ErrorBaseDatos(TipoErrorBaseDatos::Otro, {});
    }

    MensajesGuion guion;
    std::unique_ptr<BaseDatosPrueba> bd;
};

// ------------------------------------------------------------------ code uniqueness

TEST_F(MensajesBD, ComprobarCodigoLibre)
{
    const QString aviso = QStringLiteral("Ya existe un cliente con ese código");
    // CLIENTE99 is free, so the call returns true and shows no dialog.
    EXPECT_TRUE(
        ComprobarCodigoLibre(t(), QStringLiteral("CLIENTE99"), QStringLiteral("CLIENTES"), aviso));
    EXPECT_TRUE(guion.dialogos.empty());

    // A taken code returns false and shows the warning followed by the existing row's code and
    // name.
    EXPECT_FALSE(
        ComprobarCodigoLibre(t(), QStringLiteral("CLIENTE01"), QStringLiteral("CLIENTES"), aviso));
    ASSERT_EQ(guion.avisos.size(), 1);
    EXPECT_EQ(guion.avisos.last(), QStringLiteral("\nYa existe un cliente con ese código\n\n"
                                                  "  Código: CLIENTE01\n  Nombre: Talleres Pérez"));

    // Quotes are data: they find their row and never reach the statement's text.
    EXPECT_FALSE(
        ComprobarCodigoLibre(t(), QStringLiteral("O'BRIEN"), QStringLiteral("CLIENTES"), aviso));
    EXPECT_TRUE(guion.avisos.last().endsWith(QStringLiteral("  Nombre: O'Brien e hijos")));
    // The quoted text is matched as a plain value; no row has it, so the code counts as free.
    EXPECT_TRUE(ComprobarCodigoLibre(t(), QStringLiteral("X' OR '1'='1"),
                                     QStringLiteral("CLIENTES"), aviso));

    // A table name that fails the identifier check throws ErrorDataSet before any warning, so the
    // count stays at two.
    EXPECT_THROW(ComprobarCodigoLibre(t(), QStringLiteral("A"),
                                      QStringLiteral("CLIENTES WHERE 1=1 OR CODIGO"), aviso),
                 ErrorDataSet);
    EXPECT_EQ(guion.avisos.size(), 2);
}

// ------------------------------------------------------------------ next free code

TEST_F(MensajesBD, ProponerSiguienteCodigoBuscaConLaRaizCortada)
{
    // CLIENTE01 searches CLIENT%: the last of CLIENT0007, CLIENTE01, CLIENTE02 is CLIENTE02.
    EXPECT_EQ(ProponerSiguienteCodigo(t(), QStringLiteral("CODIGO"), QStringLiteral("CLIENTES"),
                                      QStringLiteral("CLIENTE01")),
              QStringLiteral("CLIENTE03"));
    // The proposal is shown in a BuscarCodigo dialog with the proposed code as its text.
    EXPECT_EQ(guion.ultimo().tipo, Dialogo::BuscarCodigo);
    EXPECT_EQ(guion.ultimo().titulo, QStringLiteral("Buscar Ultimo Codigo"));
    EXPECT_EQ(guion.ultimo().texto, QStringLiteral("CLIENTE03"));

    // Nothing begins with the root: nothing proposed, and OK returns empty text.
    EXPECT_EQ(ProponerSiguienteCodigo(t(), QStringLiteral("CODIGO"), QStringLiteral("CLIENTES"),
                                      QStringLiteral("ZZZ")),
              QString());
    EXPECT_TRUE(guion.ultimo().texto.isEmpty());

    // Cancelled: empty; the user's own code on OK.
    guion.responder(false);
    EXPECT_EQ(ProponerSiguienteCodigo(t(), QStringLiteral("CODIGO"), QStringLiteral("CLIENTES"),
                                      QStringLiteral("OTRO")),
              QString());
    guion.teclearCodigo(QStringLiteral("OTRO500"));
    EXPECT_EQ(ProponerSiguienteCodigo(t(), QStringLiteral("CODIGO"), QStringLiteral("CLIENTES"),
                                      QStringLiteral("OTRO")),
              QStringLiteral("OTRO500"));
}

TEST_F(MensajesBD, BusquedaUltimoCodigoProponeTrasLaFilaElegida)
{
    BusquedaUltimoCodigo b(t(), QStringLiteral("CODIGO"), QStringLiteral("CLIENTES"));
    // "CLI" matches the three codes that begin with CLI, in ascending order, and the proposal
    // follows the last, CLIENTE02.
    EXPECT_EQ(b.buscar(QStringLiteral("CLI")), QStringLiteral("CLIENTE03"));
    EXPECT_EQ(b.consulta().recuento(), 3);
    EXPECT_EQ(b.consulta().campo(QStringLiteral("CODIGO")).etiqueta(), QStringLiteral("Código"));
    // propuestaEnFila gives the code after the chosen row. Row 0 holds CLIENT0007, so the result
    // is CLIENT0008 at the same width; row 1 holds CLIENTE01, giving CLIENTE02.
    EXPECT_EQ(b.propuestaEnFila(0), QStringLiteral("CLIENT0008"));
    EXPECT_EQ(b.propuestaEnFila(1), QStringLiteral("CLIENTE02"));
    // A root with LIKE's own characters is a parameter like any other.
    EXPECT_EQ(b.buscar(QStringLiteral("O'")), QStringLiteral("O'BRIEN1"));
    // The % still matches inside the pattern and finds OTRO99. Its successor OTRO100 would be
    // seven characters, so one root character is dropped to keep six: OTR100.
    EXPECT_EQ(b.buscar(QStringLiteral("%99")), QStringLiteral("OTR100"));

    // A column name carrying SQL is refused by the constructor itself.
    EXPECT_THROW(
        BusquedaUltimoCodigo(t(), QStringLiteral("CODIGO) OR (1=1"), QStringLiteral("CLIENTES")),
        ErrorDataSet);
}

// ------------------------------------------------------------------ database errors, real ones

TEST_F(MensajesBD, ClaveDuplicada)
{
    // Id 2 already exists, so the primary key rejects the insert.
    const ErrorBaseDatos e =
        fallo(t(), QStringLiteral("INSERT INTO CLIENTES (IDCLIENTES, CODIGO) VALUES (2, 'X')"));
    ASSERT_EQ(e.tipo(), TipoErrorBaseDatos::ClaveDuplicada);
    // The translated box carries a fixed explanation, the engine code -803 and the engine's own
    // text, and the program is not closed.
    TraducirErrorBaseDatos(e);
    ASSERT_EQ(guion.dialogos.size(), 1u);
    EXPECT_EQ(guion.ultimo().tipo, Dialogo::AvisoError);
    EXPECT_EQ(guion.ultimo().titulo, QStringLiteral("Aviso"));
    EXPECT_EQ(guion.ultimo().texto, QStringLiteral("Clave duplicada"));
    EXPECT_EQ(
        guion.ultimo().textoLargo,
        QStringLiteral("Ya hay un registro igual al selecionado.\n\nError InterBase: (-803)\n") +
            e.texto());
    EXPECT_TRUE(e.texto().contains(QStringLiteral("PK_CLIENTES")));
    EXPECT_EQ(guion.cierresAplicacion, 0);
}

TEST_F(MensajesBD, ClaveExternaAlBorrar)
{
    // An albarán pointing at client 2 makes deleting that client fail on the foreign key. The box
    // shows code -530, then the engine text, then the hint about linked tables.
    Sentencia::ejecutarUna(t(), QStringLiteral("INSERT INTO ALBARANESVENTA (IDALBARANESVENTA, "
                                               "CLIENTE) VALUES (1, 2)"));
    const ErrorBaseDatos e =
        fallo(t(), QStringLiteral("DELETE FROM CLIENTES WHERE IDCLIENTES = 2"));
    ASSERT_EQ(e.tipo(), TipoErrorBaseDatos::ClaveAjena);
    TraducirErrorBaseDatos(e);
    EXPECT_EQ(guion.ultimo().texto, QStringLiteral("Error al eliminar clave externa"));
    EXPECT_EQ(guion.ultimo().textoLargo,
              QStringLiteral("Error InterBase: (-530)\n") + e.texto() +
                  QStringLiteral("\nEs posible que el registro que intenta borrar esté enlazado "
                                 "en otra tabla, debe asegurarse antes de eliminarlo que no se "
                                 "utiliza en otras tablas"));
}

// Two users change the same record: the second is told so, and the program goes on.
TEST_F(MensajesBD, ConflictoDeBloqueoNoCierraElPrograma)
{
    // This update is left uncommitted, so the row is still locked when the second connection tries
    // to change it.
    Sentencia::ejecutarUna(
        t(), QStringLiteral("UPDATE CLIENTES SET NOMBRE = 'Uno' WHERE IDCLIENTES = 3"));
    Conexion otra;
    otra.conectar(bd->parametros());
    Transaccion t2(otra);
    const ErrorBaseDatos e =
        fallo(t2, QStringLiteral("UPDATE CLIENTES SET NOMBRE = 'Dos' WHERE IDCLIENTES = 3"));
    ASSERT_EQ(e.tipo(), TipoErrorBaseDatos::Bloqueo);
    TraducirErrorBaseDatos(e);
    // A lock conflict is explained in the long text, with the engine's code and message, but does
    // not close the program.
    EXPECT_EQ(guion.ultimo().texto, QStringLiteral("Error InterBase"));
    EXPECT_EQ(guion.ultimo().textoLargo,
              QStringLiteral("Otro usuario ha modificado o borrado el registro mientras usted lo "
                             "editaba.\n\nError InterBase: (%1)\n")
                      .arg(e.sqlCode()) +
                  e.texto());
    EXPECT_EQ(guion.cierresAplicacion, 0);
}

TEST_F(MensajesBD, ConexionPerdidaCierraElPrograma)
{
    // CURRENT_CONNECTION returns this connection's attachment id, which the other connection uses
    // to cut it.
    const int id =
        Sentencia::ejecutarUna(t(), QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"))
            .value(0)
            .toInt();
    t().commitRetaining();
    {
        // The administrator cuts this program's connection from elsewhere.
        Conexion otra;
        otra.conectar(bd->parametros());
        Transaccion t2(otra);
        // Deleting this connection's row from MON$ATTACHMENTS ends the attachment; the deletion is
        // committed inside the block.
        Sentencia::ejecutarUna(
            t2, QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = :ID"),
            {{QStringLiteral("ID"), id}});
        t2.commit();
    }
    // The next statement on the cut connection fails with kind ConexionPerdida.
    const ErrorBaseDatos e = fallo(t(), QStringLiteral("SELECT COUNT(*) FROM CLIENTES"));
    ASSERT_EQ(e.tipo(), TipoErrorBaseDatos::ConexionPerdida) << e.texto().toStdString();
    TraducirErrorBaseDatos(e);
    EXPECT_EQ(guion.ultimo().texto, QStringLiteral("Error InterBase"));
    EXPECT_EQ(guion.ultimo().textoLargo,
              QStringLiteral("Se ha perdido la conexión con el servidor InterBase\n\n"
                             "Error InterBase: (%1)\n")
                      .arg(e.sqlCode()) +
                  e.texto());
    // A lost connection is the only case in these tests that closes the program.
    EXPECT_EQ(guion.cierresAplicacion, 1);
}

TEST_F(MensajesBD, FalloAlConectar)
{
    ParametrosConexion p = bd->parametros();
    // Appending a suffix to the database path names a database that does not exist.
    p.baseDatos += QStringLiteral(".no_existe");
    Conexion c;
    // Declared before the try so the caught error can be kept for the checks after it.
    ErrorBaseDatos e(TipoErrorBaseDatos::Otro, {});
    try {
        c.conectar(p);
        FAIL() << "Conectó a una base de datos que no existe";
    } catch (const ErrorBaseDatos &err) {
        e = err;
    }
    ASSERT_EQ(e.tipo(), TipoErrorBaseDatos::Conexion) << e.texto().toStdString();
    TraducirErrorBaseDatos(e);
    // A connection failure gets its own title and advice text, and does not close the program.
    EXPECT_EQ(guion.ultimo().texto, QStringLiteral("Error de conexión"));
    EXPECT_EQ(guion.ultimo().textoLargo,
              QStringLiteral("Revise el equipo Servidor, el Tipo de Motor, el Nombre de Usuario, "
                             "Password y la Base de Datos que quiere utilizar\n"
                             "Error InterBase: (%1)\n")
                      .arg(e.sqlCode()) +
                  e.texto());
    EXPECT_EQ(guion.cierresAplicacion, 0);
}

TEST_F(MensajesBD, OtrosErroresDelMotor)
{
    // A syntax error, engine code -104, has no special explanation: only the code and the engine's
    // message under the engine's general title.
    const ErrorBaseDatos e = fallo(t(), QStringLiteral("SELECT FROM CLIENTES"));
    TraducirErrorBaseDatos(e);
    EXPECT_EQ(guion.ultimo().texto, QStringLiteral("Error InterBase"));
    EXPECT_EQ(guion.ultimo().textoLargo, QStringLiteral("Error InterBase: (-104)\n") + e.texto());

    // Screens wrap their work: a database error is translated, the operation ends quietly.
    EXPECT_FALSE(ejecutarInformando([&] {
        Sentencia::ejecutarUna(t(), QStringLiteral("INSERT INTO CLIENTES (IDCLIENTES) VALUES (1)"));
    }));
    EXPECT_EQ(guion.ultimo().texto, QStringLiteral("Clave duplicada"));
    EXPECT_EQ(guion.dialogos.size(), 2u);
}

} // namespace
