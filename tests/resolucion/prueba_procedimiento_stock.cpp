/*
 * Tests the stock step of a customer RMA line against a real database. The first test checks the
 * flags that `indicadoresStockLinea` returns for each case and received state. The parameterised
 * test builds units and a line in an `EntornoStock`, runs `ejecutarStockLinea`, and compares the
 * stock snapshot, the movement rows, the line's movement columns, the units and the serial links
 * with what the case's flags predict. The refusal tests check that a missing movement type, a
 * missing line or a failure part way leave stock, movements and links as they were.
 */
#include "EntornoStock.h"
#include "data/ErrorBaseDatos.h"
#include "resolucion/ErrorOperacionStock.h"
#include "resolucion/ProcedimientoStockLinea.h"

#include <gtest/gtest.h>

using namespace rma;
using namespace rma::pruebas;

using E = EntornoStock;

// ----------------------------------------------------------------------------- the flag table

TEST(IndicadoresStockLinea, TablaDeLlamadas)
{
    using I = IndicadoresStockLinea;
    // One row of the flag table; `esperado` is nullopt where that case and received state have no
    // flags at all.
    struct Caso
    {
        CasoStockLinea caso;
        bool recibido;
        std::optional<I> esperado;
    };
    const Caso casos[] = {
        {CasoStockLinea::Recepcion, false, I{true, false, true}},
        {CasoStockLinea::Recepcion, true, I{true, false, true}},
        {CasoStockLinea::ReposicionOCambio, false, I{true, true, false}},
        {CasoStockLinea::ReposicionOCambio, true, I{false, true, false}},
        {CasoStockLinea::Abono, false, I{true, true, false}},
        {CasoStockLinea::Abono, true, std::nullopt},
        {CasoStockLinea::ReparadoSinArregloSinAveria, true, I{false, true, true}},
        {CasoStockLinea::ReparadoSinArregloSinAveria, false, std::nullopt},
    };
    for (const Caso &c : casos) {
        // The trace number is the case's enum value times ten plus one when received, so a case
        // with value 2 and `recibido` true shows as 21.
        SCOPED_TRACE(static_cast<int>(c.caso) * 10 + (c.recibido ? 1 : 0));
        EXPECT_EQ(indicadoresStockLinea(c.caso, c.recibido), c.esperado);
    }
}

// ----------------------------------------------------------------------------- the procedure

namespace {

// How the line gets its new article: none, a different article (`ArticuloB`), or the returned unit
// itself coming back as the new one.
enum class Nuevo { Ninguno, OtroArticulo, MismaUnidad };

struct CasoProcedimiento
{
    const char *nombre;
    QVariant cantidadEntrada;
    QVariant cantidadNuevo;
    Nuevo nuevo;
    IndicadoresStockLinea indicadores;
    double movidoEntrada; // units the entry moves
    double movidoSalida;  // units the exit moves
};

// Lets gtest print a failing case by its name instead of its raw bytes.
void PrintTo(const CasoProcedimiento &c, std::ostream *os)
{
    *os << c.nombre;
}

class ProcedimientoStock : public ::testing::TestWithParam<CasoProcedimiento>
{
};

} // namespace

TEST_P(ProcedimientoStock, MovimientosStockYUnidades)
{
    RMA_EXIGIR_BASE_DATOS();
    const CasoProcedimiento &c = GetParam();
    E e;
    constexpr int ClienteCompra = 33;
    constexpr int LineaProveedor = 9;

    // Only `OtroArticulo` switches to `ArticuloB`; for `Ninguno` the value is never written to the
    // line, and for `MismaUnidad` it matches the returned unit's article.
    const int articuloNuevo = c.nuevo == Nuevo::OtroArticulo ? E::ArticuloB : E::ArticuloA;
    const int unidadEntrada = e.crearUnidad(E::ArticuloA, {{QStringLiteral("ESTADO"), QStringLiteral("RMA")},
                                                           {QStringLiteral("LINEARMAPROVEEDORES"), LineaProveedor}});
    // For `MismaUnidad` there is a single row, so the entry and the exit both write the same unit.
    const int unidadNueva = c.nuevo == Nuevo::MismaUnidad
        ? unidadEntrada
        : e.crearUnidad(articuloNuevo, {{QStringLiteral("DISPONIBLE"), 1},
                                        {QStringLiteral("ALMACEN"), E::AlmacenSalida}});
    // Null and zero quantities are passed through unchanged; the cases expect the procedure to
    // move one unit for them.
    QVariantHash linea{{QStringLiteral("NUMSERIEENTRADA"), unidadEntrada},
                       {QStringLiteral("CANTIDADENTRADA1"), c.cantidadEntrada},
                       {QStringLiteral("CANTIDADNUEVO1"), c.cantidadNuevo},
                       {QStringLiteral("CLIENTECOMPRA"), ClienteCompra}};
    if (c.nuevo != Nuevo::Ninguno) {
        linea.insert(QStringLiteral("ARTICULONUEVO"), articuloNuevo);
        linea.insert(QStringLiteral("NUMSERIENUEVO"), unidadNueva);
    }
    const int id = e.crearLinea(linea);
    // The unit is pointed back at the line only here, because the line's id exists only after
    // `crearLinea`.
    e.bd.ejecutar({QStringLiteral("UPDATE NUMEROSSERIE SET LINEARMACLIENTES = %1 WHERE IDNUMEROSSERIE = %2")
                    .arg(id)
                    .arg(unidadEntrada)});
    // The snapshot maps (article, warehouse) to a pair whose `.first` holds the stock quantity
    // compared below.
    const auto antes = e.foto();

    ejecutarStockLinea(e.t(), {E::AlmacenEntrada, E::AlmacenSalida, id, E::Empresa,
                               QStringLiteral("RMA-125"), c.indicadores});

    // Stock: only the two rows the procedure names change, by the units moved.
    auto esperado = antes;
    const bool hayEntrada = c.indicadores.entrada;
    // An exit needs a new article, so in "SalidaSinArticuloNuevoSoloEntrada" the salida flag is
    // set but only the entry happens.
    const bool haySalida = c.indicadores.salida && c.nuevo != Nuevo::Ninguno;
    if (hayEntrada)
        esperado[{E::ArticuloA, E::AlmacenEntrada}].first += c.movidoEntrada;
    if (haySalida)
        esperado[{articuloNuevo, E::AlmacenSalida}].first -= c.movidoSalida;
    EXPECT_EQ(e.foto(), esperado);

    // Movements and the line's columns.
    const QString colEntrada = c.indicadores.recepcion ? QStringLiteral("MOVENTRADA")
                                                       : QStringLiteral("MOVENTRADA1");
    const QString colSalida = c.indicadores.recepcion ? QStringLiteral("MOVSALIDA")
                                                      : QStringLiteral("MOVSALIDA1");
    // Each side that happens writes exactly one movement.
    EXPECT_EQ(e.movimientos(), (hayEntrada ? 1 : 0) + (haySalida ? 1 : 0));
    for (const QString &otra : {QStringLiteral("MOVENTRADA"), QStringLiteral("MOVENTRADA1"),
                                QStringLiteral("MOVSALIDA"), QStringLiteral("MOVSALIDA1")}) {
        // Each of the four columns must be filled only when it is the chosen column of a side that
        // happened, so a movement written to the wrong column fails twice.
        const bool debe = (hayEntrada && otra == colEntrada) || (haySalida && otra == colSalida);
        EXPECT_EQ(!e.columnaLinea(id, otra).isNull(), debe) << otra.toStdString();
    }
    // Reads the movement whose id the line stores in `col`, joined to its type to get the type's
    // code.
    const auto movimiento = [&](const QString &col) {
        return e.fila(QStringLiteral("SELECT T.CODIGO, M.CANTIDADSTOCK1, M.ALMACEN, M.ARTICULO, "
                                     "M.DESCRIPCIONMOVIMIENTO, M.EMPRESA, M.CANTIDADSTOCK2, M.LOTE "
                                     "FROM MOVIMIENTOSALMACEN M INNER JOIN TIPOSMOVIMIENTOSALMACEN T "
                                     "ON (T.IDTIPOSMOVIMIENTOSALMACEN = M.TIPOMOVIMIENTO) "
                                     "WHERE M.IDMOVIMIENTOSALMACEN = :ID"),
                      {{QStringLiteral("ID"), e.columnaLinea(id, col)}});
    };
    if (hayEntrada) {
        const auto m = movimiento(colEntrada);
        // Entry movements use type "ERP", carry the moved quantity in `CANTIDADSTOCK1`, a zero
        // second quantity and no lot.
        EXPECT_EQ(m.value(0).toString(), QStringLiteral("ERP"));
        EXPECT_EQ(m.value(1).toDouble(), c.movidoEntrada);
        EXPECT_EQ(m.value(2).toInt(), E::AlmacenEntrada);
        EXPECT_EQ(m.value(3).toInt(), E::ArticuloA);
        EXPECT_EQ(m.value(4).toString(), QStringLiteral("Entrada de Clientes RMA N. RMA-125"));
        EXPECT_EQ(m.value(5).toInt(), E::Empresa);
        EXPECT_EQ(m.value(6).toDouble(), 0.0);
        EXPECT_TRUE(m.value(7).isNull());
    }
    if (haySalida) {
        const auto m = movimiento(colSalida);
        EXPECT_EQ(m.value(0).toString(), QStringLiteral("SRC"));
        EXPECT_EQ(m.value(1).toDouble(), c.movidoSalida);
        EXPECT_EQ(m.value(2).toInt(), E::AlmacenSalida);
        EXPECT_EQ(m.value(3).toInt(), articuloNuevo);
        EXPECT_EQ(m.value(4).toString(), QStringLiteral("Salida de Stock RMA N. RMA-125"));
    }

    // Units: the returned one released into the entry warehouse, the new one delivered to the
    // buying customer out of the exit warehouse (a repaired unit goes through both, in that
    // order).
    const E::Unidad entrada = e.unidad(unidadEntrada);
    const E::Unidad nueva = e.unidad(unidadNueva);
    // A delivered unit is no longer available, has no state, is linked to this line and customer
    // 33, has lost its supplier link and sits in the exit warehouse.
    if (haySalida) {
        EXPECT_EQ(nueva.disponible.toInt(), 0);
        EXPECT_TRUE(nueva.estado.isNull());
        EXPECT_EQ(nueva.lineaCliente.toInt(), id);
        EXPECT_TRUE(nueva.lineaProveedor.isNull());
        EXPECT_EQ(nueva.cliente.toInt(), ClienteCompra);
        EXPECT_EQ(nueva.almacen.toInt(), E::AlmacenSalida);
    }
    // When the same unit is also delivered, the exit rewrites the row after the release, so the
    // release values are checked only where nothing wrote over them.
    if (hayEntrada && !(haySalida && c.nuevo == Nuevo::MismaUnidad)) {
        EXPECT_EQ(entrada.disponible.toInt(), 1);
        EXPECT_TRUE(entrada.estado.isNull());
        EXPECT_TRUE(entrada.lineaCliente.isNull());
        EXPECT_TRUE(entrada.lineaProveedor.isNull());
        EXPECT_EQ(entrada.almacen.toInt(), E::AlmacenEntrada);
    }
    // With no entry, for example "ReposicionYaRecibida", the returned unit keeps its "RMA" state
    // and its link to the line; "ReparadoRecibidoEnAlmacen" is excluded because its exit rewrote
    // that row.
    if (!hayEntrada && c.nuevo != Nuevo::MismaUnidad) {
        EXPECT_EQ(entrada.estado.toString(), QStringLiteral("RMA"));
        EXPECT_EQ(entrada.lineaCliente.toInt(), id);
    }
    // One serial link per side that happened.
    EXPECT_EQ(e.enlacesSerie(), (hayEntrada ? 1 : 0) + (haySalida ? 1 : 0));
}

// Each case's `nombre` becomes the test name, so names must be unique and made of identifier
// characters.
INSTANTIATE_TEST_SUITE_P(
    Casos, ProcedimientoStock,
    ::testing::Values(
        CasoProcedimiento{"Recepcion", 1, 1, Nuevo::Ninguno, {true, false, true}, 1, 0},
        CasoProcedimiento{"CantidadNulaMueveUna", QVariant(), 1, Nuevo::Ninguno, {true, false, true}, 1, 0},
        CasoProcedimiento{"CantidadCeroMueveUna", 0, 1, Nuevo::Ninguno, {true, false, true}, 1, 0},
        CasoProcedimiento{"CantidadTres", 3, 1, Nuevo::Ninguno, {true, false, true}, 3, 0},
        CasoProcedimiento{"SalidaSinArticuloNuevoSoloEntrada", 1, 1, Nuevo::Ninguno, {true, true, false}, 1, 0},
        CasoProcedimiento{"Reposicion", 1, 2, Nuevo::OtroArticulo, {true, true, false}, 1, 2},
        CasoProcedimiento{"ReposicionYaRecibida", 1, 2, Nuevo::OtroArticulo, {false, true, false}, 0, 2},
        CasoProcedimiento{"CantidadNuevaNulaMueveUna", 1, QVariant(), Nuevo::OtroArticulo, {false, true, false}, 0, 1},
        CasoProcedimiento{"ReparadoMismaUnidad", 1, 1, Nuevo::MismaUnidad, {true, true, false}, 1, 1},
        CasoProcedimiento{"ReparadoRecibidoEnAlmacen", 1, 1, Nuevo::MismaUnidad, {false, true, true}, 0, 1}),
    [](const ::testing::TestParamInfo<CasoProcedimiento> &i) { return std::string(i.param.nombre); });

// ----------------------------------------------------------------------------- refusals

TEST(ProcedimientoStockRechazos, TipoDeMovimientoInexistenteNoEscribeNada)
{
    RMA_EXIGIR_BASE_DATOS();
    E e;
    // The line has a new article, so the exit needs type "SRC"; deleting that type makes the call
    // refuse before writing anything.
    const int id = e.crearLinea({{QStringLiteral("ARTICULONUEVO"), E::ArticuloB},
                                 {QStringLiteral("CANTIDADNUEVO1"), 1}});
    e.bd.ejecutar({QStringLiteral("DELETE FROM TIPOSMOVIMIENTOSALMACEN WHERE CODIGO = 'SRC'")});
    const auto antes = e.foto();

    // The refusal must come as `ErrorOperacionStock` whose text names "SRC" in quotes; returning
    // normally fails the test.
    try {
        ejecutarStockLinea(e.t(), {E::AlmacenEntrada, E::AlmacenSalida, id, E::Empresa,
                                   QStringLiteral("RMA-125"), {true, true, false}});
        FAIL() << "sin tipo SRC no debe moverse nada";
    } catch (const ErrorOperacionStock &error) {
        EXPECT_TRUE(error.texto().contains(QStringLiteral("\"SRC\""))) << error.what();
    }
    EXPECT_EQ(e.foto(), antes);
    EXPECT_EQ(e.movimientos(), 0);
    EXPECT_TRUE(e.columnaLinea(id, QStringLiteral("MOVENTRADA1")).isNull());

    // The procedure itself refuses too when called directly: nothing half-written either.
    EXPECT_THROW(Sentencia::ejecutarUna(e.t(),
                                        QStringLiteral("EXECUTE PROCEDURE PRINSERTARLINEARMACLIENTE "
                                                       "1, 2, :ID, 1, 'RMA-125', 1, 1, 0"),
                                        {{QStringLiteral("ID"), id}}),
                 ErrorBaseDatos);
    // Discards whatever the direct call left in the transaction before the snapshot is compared
    // again.
    e.t().rollbackRetaining();
    EXPECT_EQ(e.foto(), antes);
    EXPECT_EQ(e.movimientos(), 0);

    // Without a new article the exit type is not needed: the entry goes ahead.
    const int sinNuevo = e.crearLinea({});
    ejecutarStockLinea(e.t(), {E::AlmacenEntrada, E::AlmacenSalida, sinNuevo, E::Empresa,
                               QStringLiteral("RMA-125"), {true, true, false}});
    EXPECT_EQ(e.movimientos(), 1);
}

TEST(ProcedimientoStockRechazos, LineaInexistente)
{
    RMA_EXIGIR_BASE_DATOS();
    E e;
    EXPECT_THROW(ejecutarStockLinea(e.t(), {E::AlmacenEntrada, E::AlmacenSalida, 999, E::Empresa,
                                            QStringLiteral("RMA-125"), {true, false, true}}),
                 ErrorOperacionStock);
    EXPECT_EQ(e.movimientos(), 0);
}

// A failure inside the procedure (here a unit that cannot be written) undoes all of it.
TEST(ProcedimientoStockRechazos, FalloAMitadNoDejaNada)
{
    RMA_EXIGIR_BASE_DATOS();
    E e;
    const int unidad = e.crearUnidad(E::ArticuloB, {{QStringLiteral("DISPONIBLE"), 1}});
    const int id = e.crearLinea({{QStringLiteral("ARTICULONUEVO"), E::ArticuloB},
                                 {QStringLiteral("NUMSERIENUEVO"), unidad}});
    // Every update of `NUMEROSSERIE` now raises an exception, so the procedure fails when it
    // writes the unit and must surface as `ErrorBaseDatos`.
    e.bd.ejecutar({QStringLiteral("CREATE EXCEPTION EXPRUEBA 'fallo provocado'"),
                   QStringLiteral("CREATE TRIGGER NUMEROSSERIE_FALLO FOR NUMEROSSERIE BEFORE UPDATE "
                                  "AS BEGIN EXCEPTION EXPRUEBA; END")});
    const auto antes = e.foto();
    EXPECT_THROW(ejecutarStockLinea(e.t(), {E::AlmacenEntrada, E::AlmacenSalida, id, E::Empresa,
                                            QStringLiteral("RMA-125"), {true, true, false}}),
                 ErrorBaseDatos);
    EXPECT_EQ(e.foto(), antes);
    EXPECT_EQ(e.movimientos(), 0);
    EXPECT_EQ(e.enlacesSerie(), 0);
    EXPECT_TRUE(e.columnaLinea(id, QStringLiteral("MOVENTRADA1")).isNull());
    // The unit is still available, so its failed update left no partial change behind.
    EXPECT_EQ(e.unidad(unidad).disponible.toInt(), 1);
}
