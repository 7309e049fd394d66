/*
 * Tests the serial-number unit operations against the database through EntornoStock. The table
 * test creates a unit and an identical twin for each case and runs one operation in the
 * environment's transaction. It then reads the unit's full row back by column name and checks that
 * the twin kept its starting DISPONIBLE and got no modification stamp. The CrearArticulo tests
 * check two kinds of unit. A unit created from a customer return goes on the client side of the
 * row, with only leading blanks trimmed and duplicate or blank text refused. A unit created from a
 * supplier return takes its purchase warranty from the unit sent out on that supplier line.
 */
#include "EntornoStock.h"
#include "resolucion/CreacionNumeroSerie.h"
#include "resolucion/OperacionesSerie.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <functional>

using namespace rma;
using namespace rma::pruebas;

using E = EntornoStock;

namespace {

// User id passed to the operations that stamp a modification; the table compares
// USUARIOMODIFICACION with it.
constexpr int Usuario = 5;
// Client RMA line id the operations write into LINEARMACLIENTES; CrearArticulo also receives it as
// idLineaRMA.
constexpr int Linea = 40;

// The columns of a unit these operations touch, read as text so a case can name them.
struct Estado
{
    // Kept as QVariant so a NULL column stays distinguishable from 0 or an empty string.
    QVariant disponible, estado, lineaCliente, lineaProveedor, garantiaCompra, garantiaVenta,
        usuarioModificacion;
};

Estado leer(E &e, int id)
{
    const auto f = e.fila(QStringLiteral("SELECT DISPONIBLE, ESTADO, LINEARMACLIENTES, "
                                         "LINEARMAPROVEEDORES, FECHAGARANTIACOMPRA, "
                                         "FECHAGARANTIAVENTA, USUARIOMODIFICACION "
                                         "FROM NUMEROSSERIE WHERE IDNUMEROSSERIE = :ID"),
                          {{QStringLiteral("ID"), id}});
    // The value indices follow the SELECT list order, so a column added to one must be added to
    // the other at the same position.
    return {f.value(0), f.value(1), f.value(2), f.value(3), f.value(4), f.value(5), f.value(6)};
}

} // namespace

// One table for the five updates: the starting state of the unit, the operation and what
// the unit reads afterwards. A column the case does not name must keep its value.
TEST(OperacionesSerie, EstadoDeLaUnidadTrasCadaOperacion)
{
    RMA_EXIGIR_BASE_DATOS();
    // The purchase date carries a time of day, so the case that keeps both warranties also proves
    // the time is not truncated.
    const QDateTime compra(QDate(2023, 1, 10), QTime(9, 30));
    const QDateTime venta(QDate(2024, 2, 20), QTime(0, 0));
    struct Caso
    {
        const char *nombre;
        QVariantHash inicial;
        // Receives the environment's transaction and the id of the unit under test.
        std::function<void(Transaccion &, int)> operacion;
        QVariantHash esperado; // column -> value; QVariant() = NULL
        // True when the operation must set USUARIOMODIFICACION to Usuario and FECHAMODIFICACION to
        // now; false when USUARIOMODIFICACION must stay NULL.
        bool marcaModificacion;
    };
    // A default QVariant, which the check loop reads as "column must be NULL".
    const QVariant nulo;
    // Unlinking appears twice to show that DISPONIBLE survives whether it was 0 or 1. Assigning a
    // replacement keeps any warranty dates and ESTADO. Marking unavailable and setting the sale
    // warranty take no user, so they expect no stamp. The warranty case passes a bare date and
    // expects midnight of that day.
    const Caso casos[] = {
        {"vincular una unidad entregada",
         {{QStringLiteral("DISPONIBLE"), 1}, {QStringLiteral("LINEARMAPROVEEDORES"), 8}},
         [](Transaccion &t, int u) { VincularSerieRMACliente(t, u, Linea, Usuario); },
         {{QStringLiteral("DISPONIBLE"), 0}, {QStringLiteral("ESTADO"), QStringLiteral("RMA")},
          {QStringLiteral("LINEARMACLIENTES"), Linea}, {QStringLiteral("LINEARMAPROVEEDORES"), 8}},
         true},
        {"desvincular conserva DISPONIBLE 0",
         {{QStringLiteral("DISPONIBLE"), 0}, {QStringLiteral("ESTADO"), QStringLiteral("RMA")},
          {QStringLiteral("LINEARMACLIENTES"), Linea}},
         [](Transaccion &t, int u) { DesvincularSerieRMACliente(t, u, Usuario); },
         {{QStringLiteral("DISPONIBLE"), 0}, {QStringLiteral("ESTADO"), nulo},
          {QStringLiteral("LINEARMACLIENTES"), nulo}},
         true},
        {"desvincular conserva DISPONIBLE 1",
         {{QStringLiteral("DISPONIBLE"), 1}, {QStringLiteral("ESTADO"), QStringLiteral("RMA")},
          {QStringLiteral("LINEARMACLIENTES"), Linea}},
         [](Transaccion &t, int u) { DesvincularSerieRMACliente(t, u, Usuario); },
         {{QStringLiteral("DISPONIBLE"), 1}, {QStringLiteral("ESTADO"), nulo},
          {QStringLiteral("LINEARMACLIENTES"), nulo}},
         true},
        {"asignar la reposicion con sus garantias",
         {{QStringLiteral("DISPONIBLE"), 1}, {QStringLiteral("FECHAGARANTIACOMPRA"), compra},
          {QStringLiteral("FECHAGARANTIAVENTA"), venta}},
         [](Transaccion &t, int u) { AsignarSerieNuevaRMACliente(t, u, Linea, Usuario); },
         {{QStringLiteral("DISPONIBLE"), 1}, {QStringLiteral("LINEARMACLIENTES"), Linea},
          {QStringLiteral("FECHAGARANTIACOMPRA"), compra}, {QStringLiteral("FECHAGARANTIAVENTA"), venta},
          {QStringLiteral("ESTADO"), nulo}},
         true},
        {"asignar la reposicion sin garantias",
         {{QStringLiteral("DISPONIBLE"), 1}, {QStringLiteral("ESTADO"), QStringLiteral("REP")}},
         [](Transaccion &t, int u) { AsignarSerieNuevaRMACliente(t, u, Linea, Usuario); },
         {{QStringLiteral("LINEARMACLIENTES"), Linea}, {QStringLiteral("FECHAGARANTIACOMPRA"), nulo},
          {QStringLiteral("FECHAGARANTIAVENTA"), nulo}, {QStringLiteral("ESTADO"), QStringLiteral("REP")}},
         true},
        {"marcar no disponible",
         {{QStringLiteral("DISPONIBLE"), 1}, {QStringLiteral("ESTADO"), QStringLiteral("RMA")}},
         [](Transaccion &t, int u) { MarcarSerieNoDisponible(t, u); },
         {{QStringLiteral("DISPONIBLE"), 0}, {QStringLiteral("ESTADO"), QStringLiteral("RMA")}},
         false},
        {"fijar la garantia de venta sin hora",
         {{QStringLiteral("FECHAGARANTIAVENTA"), venta.addDays(-400)}},
         [](Transaccion &t, int u) { FijarGarantiaVentaSerie(t, u, QDate(2026, 5, 31)); },
         {{QStringLiteral("FECHAGARANTIAVENTA"), QDateTime(QDate(2026, 5, 31), QTime(0, 0))},
          {QStringLiteral("DISPONIBLE"), 0}},
         false},
    };
    // Each case builds its own environment, so rows and stock from one case never reach the next.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        E e;
        const int u = e.crearUnidad(E::ArticuloA, c.inicial);
        // The twin starts with the same columns as the unit, so a WHERE clause that hit more than
        // one row would show up on it.
        const int testigo = e.crearUnidad(E::ArticuloA, c.inicial);
        // One second back, so a FECHAMODIFICACION stored with less precision than the clock still
        // compares as not earlier.
        const QDateTime desde = QDateTime::currentDateTime().addSecs(-1);

        c.operacion(e.t(), u);

        // SELECT * so any column named in esperado can be looked up.
        const auto fila = e.fila(QStringLiteral("SELECT * FROM NUMEROSSERIE WHERE IDNUMEROSSERIE = :ID"),
                                 {{QStringLiteral("ID"), u}});
        // Prepared only to map column names to indices. It relies on the same SELECT * column
        // order as the row read above.
        Sentencia columnas(e.t());
        columnas.preparar(QStringLiteral("SELECT * FROM NUMEROSSERIE"));
        for (auto it = c.esperado.begin(); it != c.esperado.end(); ++it) {
            const QVariant v = fila.value(columnas.indiceColumna(it.key()));
            // A NULL expectation tests isNull, a QDateTime compares as date-time, and anything
            // else compares as text. For example, an expected int 0 and a stored DISPONIBLE of 0
            // both read as "0".
            if (it.value().isNull())
                EXPECT_TRUE(v.isNull()) << it.key().toStdString();
            else if (it.value().metaType().id() == QMetaType::QDateTime)
                EXPECT_EQ(v.toDateTime(), it.value().toDateTime()) << it.key().toStdString();
            else
                EXPECT_EQ(v.toString(), it.value().toString()) << it.key().toStdString();
        }
        const Estado despues = leer(e, u);
        if (c.marcaModificacion) {
            EXPECT_EQ(despues.usuarioModificacion.toInt(), Usuario);
            // FECHAMODIFICACION is not in Estado, so it is read from the full row by name.
            EXPECT_GE(fila.value(columnas.indiceColumna(QStringLiteral("FECHAMODIFICACION"))).toDateTime(),
                      desde);
        } else {
            EXPECT_TRUE(despues.usuarioModificacion.isNull());
        }
        // Only the unit named changes.
        const Estado otro = leer(e, testigo);
        // Returns the case's starting value for a column, or an invalid QVariant when the case
        // does not set it.
        const auto original = [&](const char *col) { return c.inicial.value(QString::fromLatin1(col)); };
        // An unset DISPONIBLE counts as 0 here. In the "marcar no disponible" case the twin
        // started at 1 and must still read 1 after the unit drops to 0.
        EXPECT_EQ(otro.disponible.toInt(), original("DISPONIBLE").isNull() ? 0 : original("DISPONIBLE").toInt());
        // Only the named unit may get a modification stamp, whatever marcaModificacion says.
        EXPECT_TRUE(otro.usuarioModificacion.isNull());
    }
}

// ----------------------------------------------------------------------------- CrearArticulo

TEST(CrearArticulo, DesdeElClienteCreaLaUnidadRetenidaPorLaLinea)
{
    RMA_EXIGIR_BASE_DATOS();
    E e;
    // Lower bound for the creation and warranty timestamps checked below.
    const QDateTime desde = QDateTime::currentDateTime().addSecs(-1);
    DatosCrearArticulo d;
    // Blanks on both sides: the stored text keeps the trailing blank.
    d.numeroSerie = QStringLiteral("   SN-001 ");
    d.notas = QStringLiteral("Creación de Nº Serie por Devolución de Clientes");
    d.almacen = E::AlmacenEntrada;
    d.cliente = E::Cliente;
    d.idLineaRMA = Linea;
    d.articulo = E::ArticuloA;
    d.estado = QStringLiteral("RMA");

    // An empty optional means no row was inserted; the duplicate and blank cases below rely on
    // that.
    const auto id = CrearArticulo(e.t(), d, Usuario);
    ASSERT_TRUE(id.has_value());
    const auto f = e.fila(QStringLiteral("SELECT NUMEROSERIE, DISPONIBLE, OBSERVACIONES, USUARIOALTA, "
                                         "ARTICULO, ESTADO, ALMACEN, IDCLIENTE, LINEARMACLIENTES, "
                                         "IDPROVEEDOR, LINEARMAPROVEEDORES, FECHAGARANTIACOMPRA, "
                                         "FECHAGARANTIAVENTA, FECHAALTA FROM NUMEROSSERIE "
                                         "WHERE IDNUMEROSSERIE = :ID"),
                          {{QStringLiteral("ID"), *id}});
    ASSERT_FALSE(f.isEmpty());
    EXPECT_EQ(f.value(0).toString(), QStringLiteral("SN-001 ")); // only leading blanks go
    // A unit created for a line starts held, with DISPONIBLE 0.
    EXPECT_EQ(f.value(1).toInt(), 0);
    EXPECT_EQ(f.value(2).toString(), d.notas);
    EXPECT_EQ(f.value(3).toInt(), Usuario);
    EXPECT_EQ(f.value(4).toInt(), E::ArticuloA);
    EXPECT_EQ(f.value(5).toString(), QStringLiteral("RMA"));
    EXPECT_EQ(f.value(6).toInt(), E::AlmacenEntrada);
    EXPECT_EQ(f.value(7).toInt(), E::Cliente);
    EXPECT_EQ(f.value(8).toInt(), Linea);
    // A unit created from a customer return leaves both supplier columns NULL.
    EXPECT_TRUE(f.value(9).isNull());
    EXPECT_TRUE(f.value(10).isNull());
    // From the client side, both warranty dates and FECHAALTA are set to the moment of creation.
    EXPECT_GE(f.value(11).toDateTime(), desde);
    EXPECT_GE(f.value(12).toDateTime(), desde);
    EXPECT_GE(f.value(13).toDateTime(), desde);
    // Chooses the client line column that holds the unit: false gives the incoming unit, true the
    // replacement.
    EXPECT_EQ(columnaSerieLineaCliente(false), QStringLiteral("NUMSERIEENTRADA"));
    EXPECT_EQ(columnaSerieLineaCliente(true), QStringLiteral("NUMSERIENUEVO"));

    // The same text for the same article creates nothing; for another article it does.
    const int filas = e.entero(QStringLiteral("SELECT COUNT(*) FROM NUMEROSSERIE"));
    // This equals the stored text after trimming, so it is a duplicate for the same article.
    d.numeroSerie = QStringLiteral("SN-001 ");
    EXPECT_FALSE(CrearArticulo(e.t(), d, Usuario).has_value());
    EXPECT_EQ(e.entero(QStringLiteral("SELECT COUNT(*) FROM NUMEROSSERIE")), filas);
    // Same text under another article is accepted, so uniqueness is per article.
    d.articulo = E::ArticuloB;
    EXPECT_TRUE(CrearArticulo(e.t(), d, Usuario).has_value());

    // Blanks only: nothing.
    d.numeroSerie = QStringLiteral("    ");
    EXPECT_FALSE(CrearArticulo(e.t(), d, Usuario).has_value());
    // The count is one above filas because of the unit just created for ArticuloB.
    EXPECT_EQ(e.entero(QStringLiteral("SELECT COUNT(*) FROM NUMEROSSERIE")), filas + 1);
}

TEST(CrearArticulo, DesdeElProveedorTomaLaGarantiaDeLaUnidadEnviada)
{
    RMA_EXIGIR_BASE_DATOS();
    E e;
    const QDateTime compra(QDate(2022, 3, 4), QTime(0, 0));
    // The unit sent out has a purchase warranty but no sale warranty, which the later checks rely
    // on.
    const int enviada = e.crearUnidad(E::ArticuloA, {{QStringLiteral("FECHAGARANTIACOMPRA"), compra}});
    e.bd.ejecutar({QStringLiteral("INSERT INTO CABECERARMAPROVEEDORES (IDCABRMA, EMPRESA, FECHAALTA, "
                                  "PROVEEDOR, ESTADO) VALUES (1, 1, CURRENT_TIMESTAMP, 3, 'P')"),
                   QStringLiteral("INSERT INTO LINEASRMAPROVEEDORES (IDLINRMA, CABRMA, LINEA, ARTICULOSALIDA, "
                                  "ALMACENSALIDA, FECHASALIDA, NUMSERIESALIDA) VALUES (60, 1, 1, 101, 1, "
                                  "CURRENT_TIMESTAMP, %1)")
                       .arg(enviada)});
    const QDateTime desde = QDateTime::currentDateTime().addSecs(-1);
    DatosCrearArticulo d;
    d.numeroSerie = QStringLiteral("DEVUELTA-1");
    d.almacen = E::AlmacenEntrada;
    // Same supplier as the header inserted above.
    d.proveedor = 3;
    d.idLineaRMA = 60;
    d.articulo = E::ArticuloA;
    d.estado = QStringLiteral("REP");

    const auto id = CrearArticulo(e.t(), d, Usuario);
    ASSERT_TRUE(id.has_value());
    const auto f = e.fila(QStringLiteral("SELECT FECHAGARANTIACOMPRA, FECHAGARANTIAVENTA, IDPROVEEDOR, "
                                         "LINEARMAPROVEEDORES, IDCLIENTE, LINEARMACLIENTES, ESTADO "
                                         "FROM NUMEROSSERIE WHERE IDNUMEROSSERIE = :ID"),
                          {{QStringLiteral("ID"), *id}});
    // The purchase warranty is copied from the sent unit unchanged.
    EXPECT_EQ(f.value(0).toDateTime(), compra);
    EXPECT_GE(f.value(1).toDateTime(), desde); // the unit sent had none: today's
    EXPECT_EQ(f.value(2).toInt(), 3);
    EXPECT_EQ(f.value(3).toInt(), 60);
    // A unit created from a supplier return leaves the client columns NULL.
    EXPECT_TRUE(f.value(4).isNull());
    EXPECT_TRUE(f.value(5).isNull());
    EXPECT_EQ(f.value(6).toString(), QStringLiteral("REP"));
}
