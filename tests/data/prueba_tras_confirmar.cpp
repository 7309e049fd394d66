// What leaves the database (notices, messages, files) waits for the commit of the work it
// reports: Transaccion::trasConfirmar.

#include "BaseDatosPrueba.h"
#include "data/ErrorBaseDatos.h"
#include "data/Sentencia.h"
#include "data/UnidadDeTrabajo.h"

#include <gtest/gtest.h>

#include <functional>

using namespace rma;
using namespace rma::pruebas;

namespace {

class TrasConfirmarPrueba : public ::testing::Test
{
public:
    void SetUp() override
    {
        // Each test gets a fresh database with the AVISOS table and a commit trigger that raises
        // CONFIRMACION_RECHAZADA while the transaction's RECHAZAR context variable is '1'. The
        // second connection `otra` is then opened on the same parameters and serves only to count
        // committed rows.
        RMA_EXIGIR_BASE_DATOS();
        bd = std::make_unique<BaseDatosPrueba>();
        bd->ejecutar({QStringLiteral("CREATE TABLE AVISOS (ID INTEGER NOT NULL PRIMARY KEY)"),
                      QStringLiteral("CREATE EXCEPTION CONFIRMACION_RECHAZADA 'Rechazada'"),
                      // The commit itself fails when the transaction asked for it.
                      QStringLiteral(
                          "CREATE TRIGGER RECHAZAR_CONFIRMACION ON TRANSACTION COMMIT AS BEGIN "
                          "IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'RECHAZAR') = '1') THEN "
                          "EXCEPTION CONFIRMACION_RECHAZADA; END")});
        otra.conectar(bd->parametros());
    }

    Transaccion &t() { return bd->transaccion(); }
    void insertar(int id)
    {
        Sentencia::ejecutarUna(t(), QStringLiteral("INSERT INTO AVISOS (ID) VALUES (:ID)"),
                               {{QStringLiteral("ID"), id}});
    }
    // What another connection sees: only committed rows.
    int filasVistasPorOtro()
    {
        // A transaction of its own on the other connection, opened on each call, so the count
        // never includes rows the fixture's transaction has written but not committed.
        Transaccion t2(otra);
        return Sentencia::ejecutarUna(t2, QStringLiteral("SELECT COUNT(*) FROM AVISOS"))
            .value(0)
            .toInt();
    }
    // An action that records how many rows were durable when it ran.
    std::function<void()> anotar(const char *nombre)
    {
        // The name pointer is stored as given; every call passes a string literal, so it outlives
        // the action. The recorded count is taken when the action runs, so {"aviso", 1} means it
        // ran after row 1 was committed, and {"aviso", 0} means it ran before anything was
        // durable.
        return [this, nombre] { ejecutadas.push_back({nombre, filasVistasPorOtro()}); };
    }

    struct Ejecutada
    {
        std::string nombre;
        int filasDurables;
        // Compares both fields, so EXPECT_EQ on two vectors checks which actions ran, in what
        // order, and how many rows each saw.
        bool operator==(const Ejecutada &o) const
        {
            return nombre == o.nombre && filasDurables == o.filasDurables;
        }
    };
    std::unique_ptr<BaseDatosPrueba> bd;
    Conexion otra;
    std::vector<Ejecutada> ejecutadas;
};

TEST_F(TrasConfirmarPrueba, SoloTrasUnaConfirmacionQueLlegaALaBase)
{
    struct Caso
    {
        const char *nombre;
        std::function<void(TrasConfirmarPrueba &)> operacion;
        std::vector<Ejecutada> esperadas;
        int filasFinales;
    };
    using P = TrasConfirmarPrueba;
    // Each case runs on the shared fixture and gives the actions expected to have run with the
    // durable rows each saw, plus the rows the other connection sees at the end.
    const Caso casos[] = {
        {"unidad confirmada",
         [](P &p) {
             UnidadDeTrabajo u(p.t());
             p.insertar(1);
             p.t().trasConfirmar(p.anotar("aviso"));
             // Registered inside an open unit, so it must not have run yet.
             EXPECT_TRUE(p.ejecutadas.empty());
             u.confirmar();
         },
         {{"aviso", 1}},
         1},
        {"unidad deshecha por una excepción",
         [](P &p) {
             try {
                 UnidadDeTrabajo u(p.t());
                 p.insertar(1);
                 p.t().trasConfirmar(p.anotar("aviso"));
                 throw std::runtime_error("fallo");
             } catch (const std::runtime_error &) {
             }
             // The unit was undone by the exception; this later commit shows that the dropped
             // action does not run and the row is gone (expected {} and 0).
             p.t().commitRetaining();
         },
         {},
         0},
        {"interior confirmada y exterior deshecha",
         [](P &p) {
             try {
                 UnidadDeTrabajo u(p.t());
                 {
                     UnidadDeTrabajo interior(p.t());
                     p.insertar(1);
                     p.t().trasConfirmar(p.anotar("interior"));
                     // Confirming the inner unit does not commit the database, so its action waits
                     // for the outer unit. When the exception undoes the outer unit, both row 1
                     // and the action are dropped.
                     interior.confirmar();
                 }
                 EXPECT_TRUE(p.ejecutadas.empty());
                 throw std::runtime_error("fallo");
             } catch (const std::runtime_error &) {
             }
             p.t().commitRetaining();
         },
         {},
         0},
        {"interior deshecha y exterior confirmada",
         [](P &p) {
             UnidadDeTrabajo u(p.t());
             p.insertar(1);
             p.t().trasConfirmar(p.anotar("exterior"));
             try {
                 UnidadDeTrabajo interior(p.t());
                 p.insertar(2);
                 p.t().trasConfirmar(p.anotar("interior"));
                 throw std::runtime_error("fallo");
             } catch (const std::runtime_error &) {
             }
             // Only the inner unit's row 2 and its action were dropped, so the outer commit runs
             // "exterior" with 1 durable row.
             u.confirmar();
         },
         {{"exterior", 1}},
         1},
        {"la confirmación de la base falla",
         [](P &p) {
             UnidadDeTrabajo u(p.t());
             p.insertar(1);
             // Arms the commit trigger, so confirmar reaches the database and fails with
             // ErrorBaseDatos; the pending action is dropped along with row 1.
             Sentencia::ejecutarUna(p.t(), QStringLiteral(
                 "SELECT RDB$SET_CONTEXT('USER_TRANSACTION', 'RECHAZAR', '1') FROM RDB$DATABASE"));
             p.t().trasConfirmar(p.anotar("aviso"));
             EXPECT_THROW(u.confirmar(), ErrorBaseDatos);
             // Cleared again so the loop's later commitRetaining calls in this case are not
             // rejected by the trigger.
             Sentencia::ejecutarUna(p.t(), QStringLiteral(
                 "SELECT RDB$SET_CONTEXT('USER_TRANSACTION', 'RECHAZAR', NULL) FROM RDB$DATABASE"));
         },
         {},
         0},
        {"sin unidad: espera a la siguiente confirmación",
         [](P &p) {
             p.insertar(1);
             // With no unit open, the action waits for the transaction's next commit, which also
             // carries row 2, inserted after registration: the action sees 2 rows.
             p.t().trasConfirmar(p.anotar("aviso"));
             p.insertar(2);
             EXPECT_TRUE(p.ejecutadas.empty());
             p.t().commitRetaining();
         },
         {{"aviso", 2}},
         2},
        {"sin unidad: lo deshecho no avisa",
         [](P &p) {
             p.insertar(1);
             p.t().trasConfirmar(p.anotar("aviso"));
             // The rollback drops the pending action, so the commit that follows has nothing to
             // run.
             p.t().rollbackRetaining();
             p.t().commitRetaining();
         },
         {},
         0},
        {"sin unidad ni transacción: nada que esperar",
         [](P &p) {
             p.t().commit();
             // After commit() there is nothing to wait for, and the expected {"aviso", 0} shows
             // the action runs at once.
             p.t().trasConfirmar(p.anotar("aviso"));
         },
         {{"aviso", 0}},
         0},
        {"una acción que falla no impide las demás ni la confirmación",
         [](P &p) {
             UnidadDeTrabajo u(p.t());
             p.insertar(1);
             // This action throws; confirmar must still succeed and the next action must still
             // run.
             p.t().trasConfirmar([] { throw std::runtime_error("sin red"); });
             // An action may open its own unit of work: it is durable on its own.
             p.t().trasConfirmar([&p] {
                 UnidadDeTrabajo propia(p.t());
                 p.insertar(2);
                 p.t().trasConfirmar(p.anotar("tras la propia"));
                 propia.confirmar();
             });
             EXPECT_NO_THROW(u.confirmar());
         },
         {{"tras la propia", 2}},
         2},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Each case starts from an empty, committed table with no recorded actions.
        ejecutadas.clear();
        Sentencia::ejecutarUna(t(), QStringLiteral("DELETE FROM AVISOS"));
        t().commitRetaining();
        caso.operacion(*this);
        EXPECT_EQ(ejecutadas, caso.esperadas);
        EXPECT_EQ(filasVistasPorOtro(), caso.filasFinales);
        // After any outcome nothing may stay queued.
        EXPECT_EQ(t().accionesPendientes(), 0);
        // Nothing that was dropped turns up later.
        t().commitRetaining();
        EXPECT_EQ(ejecutadas, caso.esperadas);
    }
}

} // namespace
