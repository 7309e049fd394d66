/*
 * Tests the stock operations for a damaged-goods transfer, the repair counter and a credited
 * repair exit, plus a randomized invariant that ties them together. EntornoStock::foto snapshots
 * every stock row as a map from article and warehouse to a pair. The tests compare first with
 * stock movements and second with repair counter adjustments. Failure cases throw mid-operation,
 * commit what is left and check that nothing persisted. A threaded test runs two connections
 * against one counter to check that concurrent adjustments add up.
 */
#include "EntornoStock.h"
#include "data/ErrorBaseDatos.h"
#include "resolucion/ErrorOperacionStock.h"
#include "resolucion/OperacionesStock.h"
#include "resolucion/ProcedimientoStockLinea.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <random>
#include <thread>

using namespace rma;
using namespace rma::pruebas;

using E = EntornoStock;

// ----------------------------------------------------------------------------- damaged goods

TEST(EnviarAAlmacenProductoAveriado, TrasladaLaUnidadYSusMovimientos)
{
    RMA_EXIGIR_BASE_DATOS();
    E e;
    // The unit starts in ESTADO RMA and tied to a supplier line, so the transfer can be seen
    // clearing both.
    const int unidad =
        e.crearUnidad(E::ArticuloA, {{QStringLiteral("ESTADO"), QStringLiteral("RMA")},
                                     {QStringLiteral("LINEARMAPROVEEDORES"), 4}});
    // Client line whose incoming unit is the one being transferred; the operation records its
    // movement ids on this line.
    const int id = e.crearLinea({{QStringLiteral("NUMSERIEENTRADA"), unidad}});
    const auto antes = e.foto();

    // The arguments are the article, origin warehouse, RMA number used in the descriptions, unit,
    // company, quantity, line and destination. It returns the exit and entry movement ids.
    const MovimientosTraslado m = EnviarAAlmacenProductoAveriado(
        e.t(), E::ArticuloA, E::AlmacenEntrada, QStringLiteral("RMA-125"), unidad, E::Empresa, 2,
        id, E::AlmacenAveriado);

    // Only the stock half of each pair moves, 2 out of the origin and 2 into the damaged
    // warehouse; the repair counters stay.
    auto esperado = antes;
    esperado[{E::ArticuloA, E::AlmacenEntrada}].first -= 2;
    esperado[{E::ArticuloA, E::AlmacenAveriado}].first += 2;
    EXPECT_EQ(e.foto(), esperado);
    // The line stores both movement ids in MOVSALIDA4 and MOVENTRADA4.
    EXPECT_EQ(e.columnaLinea(id, QStringLiteral("MOVSALIDA4")).toInt(), m.salida);
    EXPECT_EQ(e.columnaLinea(id, QStringLiteral("MOVENTRADA4")).toInt(), m.entrada);

    // Joins the movement to its type to read the type code alongside the movement columns.
    const auto movimiento = [&](int idMov) {
        return e.fila(QStringLiteral("SELECT T.CODIGO, M.DESCRIPCIONMOVIMIENTO, M.CANTIDADSTOCK1, "
                                     "M.ALMACEN, M.ARTICULO, M.EMPRESA FROM MOVIMIENTOSALMACEN M "
                                     "INNER JOIN TIPOSMOVIMIENTOSALMACEN T ON "
                                     "(T.IDTIPOSMOVIMIENTOSALMACEN = M.TIPOMOVIMIENTO) "
                                     "WHERE M.IDMOVIMIENTOSALMACEN = :ID"),
                      {{QStringLiteral("ID"), idMov}});
    };
    const auto salida = movimiento(m.salida);
    // The exit is type SRC with the RMA number appended to its description.
    EXPECT_EQ(salida.value(0).toString(), QStringLiteral("SRC"));
    EXPECT_EQ(salida.value(1).toString(), QStringLiteral("Salida de Stock RMA Nº RMA-125"));
    EXPECT_EQ(salida.value(2).toDouble(), 2.0);
    EXPECT_EQ(salida.value(3).toInt(), E::AlmacenEntrada);
    const auto entrada = movimiento(m.entrada);
    // The entry is type ERP and lands in the damaged warehouse with the same article and company.
    EXPECT_EQ(entrada.value(0).toString(), QStringLiteral("ERP"));
    EXPECT_EQ(entrada.value(1).toString(), QStringLiteral("Entrada de Proveedores RMA Nº RMA-125"));
    EXPECT_EQ(entrada.value(3).toInt(), E::AlmacenAveriado);
    EXPECT_EQ(entrada.value(4).toInt(), E::ArticuloA);
    EXPECT_EQ(entrada.value(5).toInt(), E::Empresa);

    // Only the entry movement names the unit; the unit is free in the damaged-goods warehouse.
    EXPECT_EQ(e.entero(QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTOSNUMEROSSERIE "
                                      "WHERE NUMEROSERIE = :U AND MOVIMIENTOALMACEN = :M"),
                       {{QStringLiteral("U"), unidad}, {QStringLiteral("M"), m.entrada}}),
              1);
    // One link in total means the exit movement carries no serial link.
    EXPECT_EQ(e.enlacesSerie(), 1);
    const E::Unidad u = e.unidad(unidad);
    // After the transfer the unit is available again, has no state or RMA links, and sits in the
    // damaged warehouse.
    EXPECT_EQ(u.disponible.toInt(), 1);
    EXPECT_TRUE(u.estado.isNull());
    EXPECT_TRUE(u.lineaCliente.isNull());
    EXPECT_TRUE(u.lineaProveedor.isNull());
    EXPECT_EQ(u.almacen.toInt(), E::AlmacenAveriado);
}

// A damaged-goods warehouse that never held the article gets its stock row with the unit:
// without it the entry movement was written and no stock changed.
TEST(EnviarAAlmacenProductoAveriado, AlmacenSinFilaDelArticuloLaCrea)
{
    RMA_EXIGIR_BASE_DATOS();
    E e;
    e.bd.ejecutar({QStringLiteral("DELETE FROM ARTICULOSALMACEN WHERE "
                                  "ARTICULOCARACTERISTICA = 101 AND ALMACEN = 3")});
    // An empty line and unit 0 keep serial-number handling out of this case.
    const int id = e.crearLinea({});
    EnviarAAlmacenProductoAveriado(e.t(), E::ArticuloA, E::AlmacenEntrada,
                                   QStringLiteral("RMA-125"), 0, E::Empresa, 1, id,
                                   E::AlmacenAveriado);
    // This can only read 1 if the operation recreated the row that the DELETE removed.
    EXPECT_EQ(e.stock(E::ArticuloA, E::AlmacenAveriado), 1.0);
    EXPECT_EQ(e.stock(E::ArticuloA, E::AlmacenEntrada), 9.0);
}

TEST(EnviarAAlmacenProductoAveriado, SinUnidadYCantidadCeroMueveUnaYNoTocaSeries)
{
    RMA_EXIGIR_BASE_DATOS();
    E e;
    const int ajena =
        e.crearUnidad(E::ArticuloA, {{QStringLiteral("ESTADO"), QStringLiteral("RMA")}});
    // The line names no unit, and unit 0 is passed, so the unrelated unit must not be touched.
    const int id = e.crearLinea({});
    const auto antes = e.foto();

    EnviarAAlmacenProductoAveriado(e.t(), E::ArticuloA, E::AlmacenEntrada,
                                   QStringLiteral("RMA-125"), 0, E::Empresa, 0, id,
                                   E::AlmacenAveriado);

    auto esperado = antes;
    // A quantity of 0 moves one unit, as the expected snapshot shows.
    esperado[{E::ArticuloA, E::AlmacenEntrada}].first -= 1;
    esperado[{E::ArticuloA, E::AlmacenAveriado}].first += 1;
    EXPECT_EQ(e.foto(), esperado);
    // Exactly an exit and an entry movement, and no serial links because no unit was given.
    EXPECT_EQ(e.movimientos(), 2);
    EXPECT_EQ(e.enlacesSerie(), 0);
    // The unrelated unit keeps its RMA state, so the operation did not search for a unit by state.
    EXPECT_EQ(e.unidad(ajena).estado.toString(), QStringLiteral("RMA"));
}

// The exit half is written before the entry type is looked up: the refusal must take it back.
TEST(EnviarAAlmacenProductoAveriado, FalloAMitadNoDejaNada)
{
    RMA_EXIGIR_BASE_DATOS();
    struct Fallo
    {
        const char *nombre;
        QStringList preparar;
        bool errorDeStock; // ErrorOperacionStock, else ErrorBaseDatos
    };
    // A missing ERP type fails in the operation's own code. A trigger raising on any NUMEROSSERIE
    // update fails in the database.
    const Fallo fallos[] = {
        {"sin tipo ERP",
         {QStringLiteral("DELETE FROM TIPOSMOVIMIENTOSALMACEN WHERE CODIGO = 'ERP'")},
         true},
        {"disparador que falla",
         {QStringLiteral("CREATE EXCEPTION EXPRUEBA 'fallo provocado'"),
          QStringLiteral("CREATE TRIGGER NUMEROSSERIE_FALLO FOR NUMEROSSERIE BEFORE UPDATE "
                         "AS BEGIN EXCEPTION EXPRUEBA; END")},
         false},
    };
    for (const Fallo &f : fallos) {
        SCOPED_TRACE(f.nombre);
        // A fresh environment per case, so the deleted type or the created trigger does not carry
        // into the next case.
        E e;
        const int unidad =
            e.crearUnidad(E::ArticuloA, {{QStringLiteral("ESTADO"), QStringLiteral("RMA")}});
        const int id = e.crearLinea({{QStringLiteral("NUMSERIEENTRADA"), unidad}});
        // The failure setup runs after the unit and line exist, so creating them is unaffected,
        // and the snapshot is taken afterwards.
        e.bd.ejecutar(f.preparar);
        const auto antes = e.foto();
        const auto trasladar = [&] {
            EnviarAAlmacenProductoAveriado(e.t(), E::ArticuloA, E::AlmacenEntrada,
                                           QStringLiteral("RMA-125"), unidad, E::Empresa, 1, id,
                                           E::AlmacenAveriado);
        };
        if (f.errorDeStock)
            EXPECT_THROW(trasladar(), ErrorOperacionStock);
        else
            EXPECT_THROW(trasladar(), ErrorBaseDatos);
        // What another user sees: nothing of it.
        e.t().commit();
        EXPECT_EQ(e.foto(), antes);
        EXPECT_EQ(e.movimientos(), 0);
        EXPECT_EQ(e.enlacesSerie(), 0);
        EXPECT_TRUE(e.columnaLinea(id, QStringLiteral("MOVSALIDA4")).isNull());
        EXPECT_TRUE(e.columnaLinea(id, QStringLiteral("MOVENTRADA4")).isNull());
        // The unit's state is unchanged, so its update was also undone.
        EXPECT_EQ(e.unidad(unidad).estado.toString(), QStringLiteral("RMA"));
    }
}

// ----------------------------------------------------------------------------- repair counter

TEST(AjustarStockReparacion, ContadorNuloSumaYEnvioRMANuloPasaACero)
{
    RMA_EXIGIR_BASE_DATOS();
    E e;
    // Starting from an empty counter, adding 3 gives 3.
    AjustarStockReparacion(e.t(), E::ArticuloA, E::AlmacenEntrada, 3);
    EXPECT_EQ(e.reparacion(E::ArticuloA, E::AlmacenEntrada).toDouble(), 3.0);
    // The counter may go negative: 3 - 5 = -2.
    AjustarStockReparacion(e.t(), E::ArticuloA, E::AlmacenEntrada, -5);
    EXPECT_EQ(e.reparacion(E::ArticuloA, E::AlmacenEntrada).toDouble(), -2.0);
    // The same call leaves ENVIORMA at 0 on that row.
    EXPECT_EQ(e.fila(QStringLiteral("SELECT ENVIORMA FROM ARTICULOSALMACEN WHERE "
                                    "ARTICULOCARACTERISTICA = 101 AND ALMACEN = 1"))
                  .value(0)
                  .toDouble(),
              0.0);
    // Other rows untouched; a row that does not exist is no error and changes nothing.
    EXPECT_TRUE(e.reparacion(E::ArticuloA, E::AlmacenSalida).isNull());
    // Article 999 has no stock row: the call neither throws nor inserts one.
    EXPECT_NO_THROW(AjustarStockReparacion(e.t(), 999, E::AlmacenEntrada, 1));
    EXPECT_EQ(e.entero(QStringLiteral(
                  "SELECT COUNT(*) FROM ARTICULOSALMACEN WHERE ARTICULOCARACTERISTICA = 999")),
              0);
}

// Two users adjusting the same counter at the same time: every change counts.
TEST(AjustarStockReparacion, DosConexionesALaVezNoPierdenNingunCambio)
{
    RMA_EXIGIR_BASE_DATOS();
    E e;
    // Commits the environment's setup so the threads' connections see its rows and are not blocked
    // by its open transaction.
    e.t().commit();
    constexpr int Veces = 200;
    // Errors are counted atomically across threads; only the first message is kept, for the
    // failure output.
    std::atomic<int> errores{0};
    std::string primerError;
    std::mutex mutexError;
    const auto trabajar = [&](int delta) {
        try {
            // Each thread opens its own connection and transaction with the environment's
            // parameters, so the two really run concurrently.
            Conexion c;
            c.conectar(e.bd.parametros());
            Transaccion t(c);
            // All 200 adjustments run in one transaction, committed at the end.
            for (int i = 0; i < Veces; ++i)
                AjustarStockReparacion(t, E::ArticuloA, E::AlmacenEntrada, delta);
            t.commit();
        } catch (const std::exception &ex) {
            // The post-increment yields the previous count, so only the thread that sees 0 records
            // its message.
            if (errores++ == 0) {
                std::lock_guard<std::mutex> bloqueo(mutexError);
                primerError = ex.what();
            }
        }
    };
    std::thread uno(trabajar, 1);
    std::thread otro(trabajar, 3);
    uno.join();
    otro.join();

    EXPECT_EQ(errores.load(), 0) << primerError;
    // 200 × 1 + 200 × 3 = 800; a lost update would leave a smaller total.
    EXPECT_EQ(e.reparacion(E::ArticuloA, E::AlmacenEntrada).toDouble(), Veces * 1.0 + Veces * 3.0);
}

// ----------------------------------------------------------------------------- credited repair

TEST(SalidaReparacionAbonado, MovimientoTipo13YLineaSinTocarElStock)
{
    RMA_EXIGIR_BASE_DATOS();
    E e;
    // The line already has an entry movement, so the test can check that it is kept.
    const int id = e.crearLinea({{QStringLiteral("MOVENTRADA1"), 77}});
    const auto antes = e.foto();
    const QDateTime desde = QDateTime::currentDateTime().addSecs(-1);

    const int mov =
        SalidaReparacionAbonado(e.t(), E::ArticuloA, E::AlmacenEntrada, 2, id, E::Empresa);

    // A credited repair exit writes a movement but changes no stock row.
    EXPECT_EQ(e.foto(), antes);
    const auto m =
        e.fila(QStringLiteral("SELECT TIPOMOVIMIENTO, DESCRIPCIONMOVIMIENTO, CANTIDADSTOCK1, "
                              "CANTIDADSTOCK2, EMPRESA, ALMACEN, LOTE, ARTICULO, "
                              "FECHAMOVIMIENTO, MOVIMIENTOORIGEN FROM MOVIMIENTOSALMACEN "
                              "WHERE IDMOVIMIENTOSALMACEN = :ID"),
               {{QStringLiteral("ID"), mov}});
    ASSERT_FALSE(m.isEmpty());
    // Type 13, quantity in CANTIDADSTOCK1 with CANTIDADSTOCK2 0, no lot and no origin movement.
    EXPECT_EQ(m.value(0).toInt(), 13);
    EXPECT_EQ(m.value(1).toString(), QStringLiteral("Salida Reparación ABONADO RMA Nº RMA-125"));
    EXPECT_EQ(m.value(2).toDouble(), 2.0);
    EXPECT_EQ(m.value(3).toDouble(), 0.0);
    EXPECT_EQ(m.value(4).toInt(), E::Empresa);
    EXPECT_EQ(m.value(5).toInt(), E::AlmacenEntrada);
    EXPECT_TRUE(m.value(6).isNull());
    EXPECT_EQ(m.value(7).toInt(), E::ArticuloA);
    EXPECT_GE(m.value(8).toDateTime(), desde);
    EXPECT_TRUE(m.value(9).isNull());

    // The line gets the exit id and SELECCIONARARTICULO 1, and its entry id stays.
    EXPECT_EQ(e.columnaLinea(id, QStringLiteral("MOVSALIDA1")).toInt(), mov);
    EXPECT_EQ(e.columnaLinea(id, QStringLiteral("MOVENTRADA1")).toInt(), 77);
    EXPECT_EQ(e.columnaLinea(id, QStringLiteral("SELECCIONARARTICULO")).toInt(), 1);

    // A line that already has its exit keeps it.
    const int otra =
        SalidaReparacionAbonado(e.t(), E::ArticuloA, E::AlmacenEntrada, 1, id, E::Empresa);
    EXPECT_NE(otra, mov);
    EXPECT_EQ(e.columnaLinea(id, QStringLiteral("MOVSALIDA1")).toInt(), mov);
}

TEST(SalidaReparacionAbonado, SinLineaOSinTipo13NoEscribeNada)
{
    RMA_EXIGIR_BASE_DATOS();
    E e;
    // A line id with no row is refused with ErrorOperacionStock.
    EXPECT_THROW(
        SalidaReparacionAbonado(e.t(), E::ArticuloA, E::AlmacenEntrada, 1, 999, E::Empresa),
        ErrorOperacionStock);
    const int id = e.crearLinea({});
    // With type 13 deleted, a valid line is refused too.
    e.bd.ejecutar({QStringLiteral(
        "DELETE FROM TIPOSMOVIMIENTOSALMACEN WHERE IDTIPOSMOVIMIENTOSALMACEN = 13")});
    EXPECT_THROW(SalidaReparacionAbonado(e.t(), E::ArticuloA, E::AlmacenEntrada, 1, id, E::Empresa),
                 ErrorOperacionStock);
    // Neither refusal left a movement or set the line's exit id.
    EXPECT_EQ(e.movimientos(), 0);
    EXPECT_TRUE(e.columnaLinea(id, QStringLiteral("MOVSALIDA1")).isNull());
}

// ----------------------------------------------------------------------------- invariant

// After any sequence of these operations, every stock row changed by exactly the signed sum
// of the movements written for it: entries "ERP" add, exits "SRC" subtract. (Type 13, the
// exit of a credited unit under repair, belongs to the repair counter, which the caller
// discounts with AjustarStockReparacion; the counter is checked against those adjustments.)
TEST(InvarianteStock, CadaFilaCambiaLoQueSumanSusMovimientos)
{
    RMA_EXIGIR_BASE_DATOS();
    E e;
    // A fixed seed makes the run repeatable; SCOPED_TRACE prints it with any failure.
    const unsigned semilla = 20240611u;
    SCOPED_TRACE(semilla);
    std::mt19937 azar(semilla);
    // Both bounds are inclusive.
    const auto entre = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(azar); };
    const QList<int> almacenes = E::almacenes();
    const auto almacen = [&] {
        return almacenes[entre(0, static_cast<int>(almacenes.size()) - 1)];
    };
    const auto articulo = [&] { return entre(0, 1) ? E::ArticuloA : E::ArticuloB; };
    // A quarter of draws give NULL, a quarter give 0 and half give 1 to 4, so the line procedure
    // also sees empty and zero quantities.
    const auto cantidad = [&]() -> QVariant {
        switch (entre(0, 3)) {
        case 0:
            return QVariant();
        case 1:
            return 0;
        default:
            return entre(1, 4);
        }
    };

    const auto inicio = e.foto();
    std::map<std::pair<int, int>, double> ajustes;
    QList<int> lineas;
    // Sixty random steps, each one of four operations on random articles and warehouses.
    for (int paso = 0; paso < 60; ++paso) {
        switch (entre(0, 3)) {
        case 0: { // the stock procedure of a new line, any flags
            QVariantHash l{{QStringLiteral("ARTICULOENTRADA"), articulo()},
                           {QStringLiteral("CANTIDADENTRADA1"), cantidad()},
                           {QStringLiteral("CANTIDADNUEVO1"), cantidad()}};
            // Two draws in three add a replacement article to the line.
            if (entre(0, 2) > 0) l.insert(QStringLiteral("ARTICULONUEVO"), articulo());
            const int id = e.crearLinea(l);
            lineas << id;
            // Runs the line's stock procedure between two random warehouses, which may be the
            // same, with three random flags.
            ejecutarStockLinea(e.t(), {almacen(),
                                       almacen(),
                                       id,
                                       E::Empresa,
                                       QStringLiteral("RMA-125"),
                                       {entre(0, 1) == 1, entre(0, 1) == 1, entre(0, 1) == 1}});
            break;
        }
        case 1: { // damaged-goods transfer
            const int id = e.crearLinea({});
            // Quantity 0 to 3, where 0 moves one unit; the origin and destination may be the same
            // warehouse.
            EnviarAAlmacenProductoAveriado(e.t(), articulo(), almacen(), QStringLiteral("RMA-125"),
                                           0, E::Empresa, entre(0, 3), id, almacen());
            break;
        }
        case 2: { // repair counter
            const int a = articulo();
            const int w = almacen();
            const int delta = entre(-3, 3);
            AjustarStockReparacion(e.t(), a, w, delta);
            // Every counter change is recorded so the counter half of the snapshot can be checked
            // at the end.
            ajustes[{a, w}] += delta;
            break;
        }
        // The counter decrement is paired with the type 13 exit on the latest line, or on a new
        // one when there is none yet.
        default: { // credited unit under repair, as the credit screens pair them
            const int a = articulo();
            const int w = almacen();
            const int q = entre(1, 2);
            const int id = lineas.isEmpty() ? e.crearLinea({}) : lineas.last();
            AjustarStockReparacion(e.t(), a, w, -q);
            ajustes[{a, w}] -= q;
            SalidaReparacionAbonado(e.t(), a, w, q, id, E::Empresa);
            break;
        }
        }
    }

    // Signed movement sum per article and warehouse: ERP adds, SRC subtracts, and any other type,
    // including 13, counts as 0.
    std::map<std::pair<int, int>, double> porMovimientos;
    {
        Sentencia s(e.t());
        s.preparar(QStringLiteral(
            "SELECT M.ARTICULO, M.ALMACEN, SUM(CASE T.CODIGO WHEN 'ERP' THEN M.CANTIDADSTOCK1 "
            "WHEN 'SRC' THEN -M.CANTIDADSTOCK1 ELSE 0 END) FROM MOVIMIENTOSALMACEN M "
            "INNER JOIN TIPOSMOVIMIENTOSALMACEN T ON (T.IDTIPOSMOVIMIENTOSALMACEN = "
            "M.TIPOMOVIMIENTO) "
            "GROUP BY M.ARTICULO, M.ALMACEN"));
        s.abrir();
        while (s.siguiente())
            porMovimientos[{s.valor(0).toInt(), s.valor(1).toInt()}] = s.valor(2).toDouble();
    }
    // More than 20 movements, so the invariant is checked against real activity.
    EXPECT_GT(e.movimientos(), 20);
    const auto fin = e.foto();
    for (const auto &[clave, valores] : fin) {
        SCOPED_TRACE(QStringLiteral("articulo %1, almacen %2")
                         .arg(clave.first)
                         .arg(clave.second)
                         .toStdString());
        // Stock change must equal the movement sum and counter change must equal the recorded
        // adjustments; a key with neither reads as 0 from the maps. at() requires each final row
        // to be in the starting snapshot.
        EXPECT_EQ(valores.first - inicio.at(clave).first, porMovimientos[clave]);
        EXPECT_EQ(valores.second - inicio.at(clave).second, ajustes[clave]);
    }
    // Every movement written is one of those rows (none went to a row that does not exist).
    for (const auto &[clave, suma] : porMovimientos)
        EXPECT_TRUE(fin.count(clave)) << clave.first << "/" << clave.second;
}
