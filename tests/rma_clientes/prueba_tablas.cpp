/*
 * Tests database triggers on the customer RMA tables, writing rows directly through EntornoStock
 * and firing each trigger with a single statement. Deleting a line must reverse the stock or
 * repair quantity of each movement the line names, delete that movement and its serial-number
 * links, and set the line's units free or back to the supplier RMA. Updating a line fixes the
 * received quantity and nulls in a generated-movement flag. Updating a header keeps all customer
 * columns when the stamped user lacks the right. Each case builds a fresh environment and compares
 * a stock snapshot or reread columns.
 */
#include "../resolucion/EntornoStock.h"

#include <gtest/gtest.h>

using namespace rma;
using namespace rma::pruebas;

using E = EntornoStock;

// ----------------------------------------------------------------------------- delete trigger

namespace {

// The line every case starts from; each case adds one movement column of one type.
QVariantHash lineaBase()
{
    // Article A comes in with quantity 2, article B goes out with 3, and every warehouse role is
    // different. The expected stock row then shows which article, quantity and warehouse the
    // trigger used. For example, Salida1SRCReposicion expects +3 on article B in
    // AlmacenDevolucion.
    return {{QStringLiteral("ARTICULOENTRADA"), E::ArticuloA},
            {QStringLiteral("ARTICULONUEVO"), E::ArticuloB},
            {QStringLiteral("CANTIDADENTRADA1"), 2},
            {QStringLiteral("CANTIDADNUEVO1"), 3},
            {QStringLiteral("ALMACENENTRADA"), E::AlmacenEntrada},
            {QStringLiteral("ALMACENDEVOLUCION"), E::AlmacenDevolucion},
            {QStringLiteral("ALMACENRETORNO"), E::AlmacenRetorno},
            {QStringLiteral("ALMACENPRODUCTOTERMINADO"), E::AlmacenAveriado},
            {QStringLiteral("SELECCIONARARTICULO"), 1}};
}

// One parameter of the delete test. Each case puts a single movement id in one line column, and
// the fields after cambios state the one stock row expected to move.
struct CasoBorrado
{
    const char *nombre;
    const char *columna; // movement column of the line
    const char *tipo;    // code of the movement's type
    QVariantHash cambios; // on top of lineaBase()
    // When this is left at 0, the whole snapshot must come out unchanged after the delete.
    int articulo = 0;     // the stock row that must change (0: none)
    int almacen = 0;
    double stock = 0;      // change of STOCKACTUAL1
    double reparacion = 0; // change of REPARACION
};

// Lets gtest print a failing parameter by its name instead of dumping the struct's bytes.
void PrintTo(const CasoBorrado &c, std::ostream *os)
{
    *os << c.nombre;
}

class BorradoLinea : public ::testing::TestWithParam<CasoBorrado>
{
};

} // namespace

TEST_P(BorradoLinea, DeshaceElStockYBorraElMovimiento)
{
    RMA_EXIGIR_BASE_DATOS();
    const CasoBorrado &c = GetParam();
    E e;
    // The unit is tied to the movement through MOVIMIENTOSNUMEROSSERIE so that the test can check
    // the delete removes those links as well.
    const int unidad = e.crearUnidad(E::ArticuloA);
    // The movement carries quantity 1, but the expected changes use the line's quantities (2 or
    // 3). So the reversal has to come from the line's columns, not from the movement's own
    // quantity.
    const int mov = e.crearMovimiento(QString::fromLatin1(c.tipo), E::ArticuloA, E::AlmacenEntrada, 1);
    e.insertar(QStringLiteral("MOVIMIENTOSNUMEROSSERIE"),
               {{QStringLiteral("NUMEROSERIE"), unidad}, {QStringLiteral("MOVIMIENTOALMACEN"), mov}});
    // This is a movement of the same type, article and warehouse that the line never names. It
    // must survive, which shows the trigger deletes only the ids held in the line's columns.
    const int otro = e.crearMovimiento(QStringLiteral("ERP"), E::ArticuloA, E::AlmacenEntrada, 1);
    QVariantHash linea = lineaBase();
    // Case changes override the base values. A null QVariant, as in
    // EntradaERPCantidadNulaDevuelveUna, stores NULL, and that case expects 1 unit reversed
    // instead of 2.
    for (auto it = c.cambios.begin(); it != c.cambios.end(); ++it)
        linea.insert(it.key(), it.value());
    linea.insert(QString::fromLatin1(c.columna), mov);
    const int id = e.crearLinea(linea);
    // The snapshot before the delete maps each article and warehouse pair to its stock (first) and
    // repair quantity (second). Only the case's row is shifted to give the expected result.
    auto esperado = e.foto();
    if (c.articulo) {
        esperado[{c.articulo, c.almacen}].first += c.stock;
        esperado[{c.articulo, c.almacen}].second += c.reparacion;
    }

    // This single delete is what fires the trigger. Nothing else changes the tables between the
    // two snapshots.
    e.bd.ejecutar({QStringLiteral("DELETE FROM LINEASRMACLIENTES WHERE IDLINRMA = %1").arg(id)});

    EXPECT_EQ(e.foto(), esperado);
    EXPECT_EQ(e.entero(QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTOSALMACEN WHERE IDMOVIMIENTOSALMACEN = :M"),
                       {{QStringLiteral("M"), mov}}),
              0);
    EXPECT_EQ(e.entero(QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTOSNUMEROSSERIE WHERE MOVIMIENTOALMACEN = :M"),
                       {{QStringLiteral("M"), mov}}),
              0);
    // A movement the line does not name stays.
    EXPECT_EQ(e.entero(QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTOSALMACEN WHERE IDMOVIMIENTOSALMACEN = :M"),
                       {{QStringLiteral("M"), otro}}),
              1);
}

// The type code decides which column is reversed. ERP and SRC entries move STOCKACTUAL1, while ERR
// and SRR entries move REPARACION (e.g. EntradaERRReparacion gives -2 repair and no stock change).
// SELECCIONARARTICULO 0 leaves the MOVSALIDA1 and MOVENTRADA1 cases untouched. With TIPOSOLUCION
// 'A' the MOVENTRADA1 reversal goes to the entry warehouse instead of ALMACENSALIDA. The name
// lambda turns nombre into the test-name suffix, so names must stay unique and contain only
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Casos, BorradoLinea,
    ::testing::Values(
        CasoBorrado{"EntradaAveriadoERP", "MOVENTRADA4", "ERP", {}, E::ArticuloA, E::AlmacenAveriado, -2, 0},
        CasoBorrado{"SalidaHaciaAveriadoSRC", "MOVSALIDA4", "SRC", {}, E::ArticuloA, E::AlmacenEntrada, 2, 0},
        CasoBorrado{"SalidaSRCEnAlmacenSalida", "MOVSALIDA", "SRC",
                    {{QStringLiteral("ALMACENSALIDA"), E::AlmacenSalida}}, E::ArticuloA, E::AlmacenSalida, 2, 0},
        CasoBorrado{"SalidaSRCSinAlmacenSalida", "MOVSALIDA", "SRC", {}, E::ArticuloA, E::AlmacenEntrada, 2, 0},
        CasoBorrado{"Salida1SRCReposicion", "MOVSALIDA1", "SRC", {}, E::ArticuloB, E::AlmacenDevolucion, 3, 0},
        CasoBorrado{"Salida1SRCSinSeleccionarArticulo", "MOVSALIDA1", "SRC",
                    {{QStringLiteral("SELECCIONARARTICULO"), 0}}},
        CasoBorrado{"Salida1SRRReparacion", "MOVSALIDA1", "SRR", {}, E::ArticuloA, E::AlmacenEntrada, 0, 2},
        CasoBorrado{"EntradaERP", "MOVENTRADA", "ERP", {}, E::ArticuloA, E::AlmacenEntrada, -2, 0},
        CasoBorrado{"EntradaERPCantidadNulaDevuelveUna", "MOVENTRADA", "ERP",
                    {{QStringLiteral("CANTIDADENTRADA1"), QVariant()}}, E::ArticuloA, E::AlmacenEntrada, -1, 0},
        CasoBorrado{"EntradaERRReparacion", "MOVENTRADA", "ERR", {}, E::ArticuloA, E::AlmacenEntrada, 0, -2},
        CasoBorrado{"EntradaDeOtroTipoNoTocaStock", "MOVENTRADA", "SRC", {}},
        CasoBorrado{"Entrada1ERPEnAlmacenSalida", "MOVENTRADA1", "ERP",
                    {{QStringLiteral("ALMACENSALIDA"), E::AlmacenSalida}, {QStringLiteral("TIPOSOLUCION"), QStringLiteral("O")}},
                    E::ArticuloA, E::AlmacenSalida, -3, 0},
        CasoBorrado{"Entrada1ERPAbonoEnAlmacenEntrada", "MOVENTRADA1", "ERP",
                    {{QStringLiteral("ALMACENSALIDA"), E::AlmacenSalida}, {QStringLiteral("TIPOSOLUCION"), QStringLiteral("A")}},
                    E::ArticuloA, E::AlmacenEntrada, -3, 0},
        CasoBorrado{"Entrada1ERPSinSeleccionarArticulo", "MOVENTRADA1", "ERP",
                    {{QStringLiteral("SELECCIONARARTICULO"), 0}}},
        CasoBorrado{"Entrada1ERRReparacion", "MOVENTRADA1", "ERR", {}, E::ArticuloB, E::AlmacenDevolucion, 0, -3},
        CasoBorrado{"Entrada3RetornoERP", "MOVENTRADA3", "ERP", {}, E::ArticuloA, E::AlmacenRetorno, -3, 0},
        CasoBorrado{"Salida3RetornoSRR", "MOVSALIDA3", "SRR", {}, E::ArticuloB, E::AlmacenDevolucion, 0, 3}),
    [](const ::testing::TestParamInfo<CasoBorrado> &i) { return std::string(i.param.nombre); });

// The units of a deleted line: free again, or back with the supplier RMA that holds them.
TEST(BorradoLinea, EstadoDeLasUnidades)
{
    RMA_EXIGIR_BASE_DATOS();
    // Each unit starts with ESTADO 'RMA' and DISPONIBLE 0. The cases vary which line column holds
    // it, whether a movement put it in or out, and whether a supplier line holds it.
    struct Caso
    {
        const char *nombre;
        const char *columnaUnidad; // NUMSERIEENTRADA or NUMSERIENUEVO
        const char *columnaMov;    // the movement that put the unit in or out, or nullptr
        QVariant lineaProveedor;
        QVariant estado;           // expected ESTADO
        int disponible;            // expected DISPONIBLE (the unit starts at 0)
    };
    const Caso casos[] = {
        {"devuelta y recibida", "NUMSERIEENTRADA", "MOVENTRADA", QVariant(), QVariant(), 1},
        {"devuelta sin recibir", "NUMSERIEENTRADA", nullptr, 0, QVariant(), 0},
        {"devuelta y enviada al proveedor", "NUMSERIEENTRADA", "MOVENTRADA", 55, QStringLiteral("RMA"), 0},
        {"entregada como reposicion", "NUMSERIENUEVO", "MOVSALIDA1", QVariant(), QVariant(), 1},
        {"asignada sin salida", "NUMSERIENUEVO", nullptr, QVariant(), QVariant(), 0},
        {"nueva con RMA de proveedor", "NUMSERIENUEVO", "MOVSALIDA1", 55, QStringLiteral("RMA"), 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        E e;
        const int unidad = e.crearUnidad(E::ArticuloA, {{QStringLiteral("ESTADO"), QStringLiteral("RMA")}});
        QVariantHash linea{{QString::fromLatin1(c.columnaUnidad), unidad},
                           {QStringLiteral("LINEARMAPRO"), c.lineaProveedor},
                           {QStringLiteral("ALMACENENTRADA"), E::AlmacenEntrada}};
        if (c.columnaMov)
            linea.insert(QString::fromLatin1(c.columnaMov),
                         e.crearMovimiento(QStringLiteral("ERP"), E::ArticuloA, E::AlmacenEntrada, 1));
        const int id = e.crearLinea(linea);
        // The unit's back-link to the customer line can only be set once the line exists and its
        // id is known. The delete is then expected to clear it.
        e.bd.ejecutar({QStringLiteral("UPDATE NUMEROSSERIE SET LINEARMACLIENTES = %1 WHERE IDNUMEROSSERIE = %2")
                           .arg(id)
                           .arg(unidad)});

        e.bd.ejecutar({QStringLiteral("DELETE FROM LINEASRMACLIENTES WHERE IDLINRMA = %1").arg(id)});

        const E::Unidad u = e.unidad(unidad);
        EXPECT_TRUE(u.lineaCliente.isNull());
        EXPECT_EQ(u.estado.isNull(), c.estado.isNull());
        EXPECT_EQ(u.estado.toString(), c.estado.toString());
        EXPECT_EQ(u.disponible.toInt(), c.disponible);
    }
}

// ----------------------------------------------------------------------------- update triggers

TEST(DisparadoresLinea, CantidadRecibidaAlGenerarLaEntrada)
{
    RMA_EXIGIR_BASE_DATOS();
    E e;
    // A single movement of quantity 5 is shared by both lines, so the order of the two updates
    // matters. The movement's quantity is checked after each update.
    const int mov = e.crearMovimiento(QStringLiteral("ERP"), E::ArticuloA, E::AlmacenEntrada, 5);
    const int sinCantidad = e.crearLinea({{QStringLiteral("CANTIDADENTRADA1"), 0}});
    const int conCantidad = e.crearLinea({{QStringLiteral("CANTIDADENTRADA1"), 2}});
    e.bd.ejecutar({QStringLiteral("UPDATE LINEASRMACLIENTES SET MOVENTRADA = %1 WHERE IDLINRMA = %2")
                       .arg(mov)
                       .arg(conCantidad)});
    // When the line already has a received quantity, both it and the movement keep their own
    // values (2 and 5).
    EXPECT_EQ(e.columnaLinea(conCantidad, QStringLiteral("CANTIDADENTRADA1")).toDouble(), 2.0);
    EXPECT_EQ(e.entero(QStringLiteral("SELECT CANTIDADSTOCK1 FROM MOVIMIENTOSALMACEN WHERE IDMOVIMIENTOSALMACEN = %1")
                           .arg(mov)),
              5);

    e.bd.ejecutar({QStringLiteral("UPDATE LINEASRMACLIENTES SET MOVENTRADA = %1 WHERE IDLINRMA = %2")
                       .arg(mov)
                       .arg(sinCantidad)});
    // A received quantity of 0 is raised to 1 when the entry movement is set. The movement's
    // CANTIDADSTOCK1 is rewritten to 1 as well, replacing the 5.
    EXPECT_EQ(e.columnaLinea(sinCantidad, QStringLiteral("CANTIDADENTRADA1")).toDouble(), 1.0);
    EXPECT_EQ(e.entero(QStringLiteral("SELECT CANTIDADSTOCK1 FROM MOVIMIENTOSALMACEN WHERE IDMOVIMIENTOSALMACEN = %1")
                           .arg(mov)),
              1);
}

TEST(DisparadoresLinea, MovimientoDeAlmacenGeneradoNuloPasaACero)
{
    RMA_EXIGIR_BASE_DATOS();
    E e;
    // An explicit NULL on insert comes back as 0, not NULL, so readers of the flag never see null.
    const int id = e.crearLinea({{QStringLiteral("GENERADOMOVALMACENENTRADA"), QVariant()}});
    EXPECT_EQ(e.columnaLinea(id, QStringLiteral("GENERADOMOVALMACENENTRADA")).toInt(), 0);
    EXPECT_FALSE(e.columnaLinea(id, QStringLiteral("GENERADOMOVALMACENENTRADA")).isNull());
}

namespace {

// These customer columns are all kept or all changed together. Their order here is also their
// order in the SELECT built at 876, so a column's index in this list is its index in the result
// row.
const QStringList kColumnasCliente = {
    QStringLiteral("CLIENTE"),        QStringLiteral("IDCONTACTO"),     QStringLiteral("CLIENTEOCASIONALSN"),
    QStringLiteral("ID_DIRECCIONENVIO"), QStringLiteral("MOVILCONTACTO"), QStringLiteral("TIPOCLIENTE"),
    QStringLiteral("NOMBRE"),         QStringLiteral("RAZONSOCIAL"),    QStringLiteral("DIRECCION"),
    QStringLiteral("LOCALIDAD"),      QStringLiteral("PROVINCIA"),      QStringLiteral("CODIGOPOSTAL"),
    QStringLiteral("NIF"),            QStringLiteral("NOMBRECONTACTO"), QStringLiteral("CARGOCONTACTO"),
    QStringLiteral("TELFCONTACTO"),   QStringLiteral("FAXCONTACTO"),    QStringLiteral("EMAILCONTACTO"),
};

// Values for every customer column: the old ones (suffix "1") or the new ones ("2").
QVariantHash valoresCliente(int n)
{
    // For n = 1 the values are 10, 0, "MEDI" and e.g. "NOMBR1"; for n = 2 they are 20, 1, "FINA"
    // and "NOMBR2". Every column differs between old and new, so a column the trigger kept or
    // overwrote shows up on its own.
    QVariantHash r;
    for (const QString &c : kColumnasCliente) {
        if (c == QStringLiteral("CLIENTE") || c == QStringLiteral("IDCONTACTO") ||
            c == QStringLiteral("ID_DIRECCIONENVIO"))
            r.insert(c, 10 * n);
        else if (c == QStringLiteral("CLIENTEOCASIONALSN"))
            r.insert(c, n - 1);
        else if (c == QStringLiteral("TIPOCLIENTE"))
            r.insert(c, n == 1 ? QStringLiteral("MEDI") : QStringLiteral("FINA"));
        else
            r.insert(c, QStringLiteral("%1%2").arg(c.left(5)).arg(n));
    }
    return r;
}

} // namespace

TEST(DisparadorCambioCliente, SinPermisoSeConservanTodasLasColumnasDelCliente)
{
    RMA_EXIGIR_BASE_DATOS();
    struct Caso
    {
        const char *nombre;
        const char *sello; // USUMODIFICACION sent with the change
        bool seConserva;
    };
    // Per these expectations, the stamp's user is the longest USUARIOS name that the stamp starts
    // with. So "ANABEL 7/3/21" resolves to ANABEL (right 1), not ANA, and "MARIA DEL CARMEN
    // 17/11/23" resolves to that user (right 0), not MARIA. Only a permission row with 0 in this
    // header's company keeps the customer. An unknown user, or one whose only row belongs to
    // company 2, may change it.
    const Caso casos[] = {
        {"usuario sin permiso", "ANA 7/3/21", true},
        {"sello de solo el nombre", "ANA", true},
        {"nombre con blancos, el mas largo que encaja", "MARIA DEL CARMEN 17/11/23", true},
        {"nombre mas corto con permiso", "MARIA 17/11/23", false},
        {"otro usuario que empieza igual, con permiso", "ANABEL 7/3/21", false},
        {"usuario desconocido", "PEPE 1/1/24", false},
        {"usuario sin fila de permisos", "LUIS 2/2/22", false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        E e;
        e.bd.ejecutar({
            QStringLiteral("INSERT INTO USUARIOS (IDUSUARIOS, USUARIO, VISIBLE, GRUPOUSUARIOS) VALUES (1, 'ANA', 1, 1)"),
            QStringLiteral("INSERT INTO USUARIOS (IDUSUARIOS, USUARIO, VISIBLE, GRUPOUSUARIOS) VALUES (2, 'ANABEL', 1, 1)"),
            QStringLiteral("INSERT INTO USUARIOS (IDUSUARIOS, USUARIO, VISIBLE, GRUPOUSUARIOS) VALUES (3, 'LUIS', 1, 1)"),
            QStringLiteral("INSERT INTO USUARIOS (IDUSUARIOS, USUARIO, VISIBLE, GRUPOUSUARIOS) "
                           "VALUES (4, 'MARIA DEL CARMEN', 1, 1)"),
            QStringLiteral("INSERT INTO USUARIOS (IDUSUARIOS, USUARIO, VISIBLE, GRUPOUSUARIOS) VALUES (5, 'MARIA', 1, 1)"),
            QStringLiteral("INSERT INTO PERMISOS_USUARIOS_RMA (ID_USUARIO, ID_EMPRESA, TIPOACCESO_MODIFICAR_CLIENTE) VALUES (5, 1, 1)"),
            QStringLiteral("INSERT INTO PERMISOS_USUARIOS_RMA (ID_USUARIO, ID_EMPRESA, TIPOACCESO_MODIFICAR_CLIENTE) VALUES (1, 1, 0)"),
            QStringLiteral("INSERT INTO PERMISOS_USUARIOS_RMA (ID_USUARIO, ID_EMPRESA, TIPOACCESO_MODIFICAR_CLIENTE) VALUES (2, 1, 1)"),
            QStringLiteral("INSERT INTO PERMISOS_USUARIOS_RMA (ID_USUARIO, ID_EMPRESA, TIPOACCESO_MODIFICAR_CLIENTE) VALUES (4, 1, 0)"),
            // Without the right in another company: not this header's.
            QStringLiteral("INSERT INTO PERMISOS_USUARIOS_RMA (ID_USUARIO, ID_EMPRESA, TIPOACCESO_MODIFICAR_CLIENTE) VALUES (3, 2, 0)"),
        });
        // Builds a single UPDATE of the stamp, REFERENCIA and every given column, each bound to a
        // parameter of the same name. commitRetaining makes the change committed before the next
        // update or read while keeping the transaction open.
        const auto actualizar = [&](const QVariantHash &valores, const QString &sello,
                                    const QString &referencia) {
            QStringList asignaciones{QStringLiteral("USUMODIFICACION = :USUMODIFICACION"),
                                     QStringLiteral("REFERENCIA = :REFERENCIA")};
            QVariantHash p = valores;
            for (auto it = valores.begin(); it != valores.end(); ++it)
                asignaciones << QStringLiteral("%1 = :%1").arg(it.key());
            p.insert(QStringLiteral("USUMODIFICACION"), sello);
            p.insert(QStringLiteral("REFERENCIA"), referencia);
            Sentencia::ejecutarUna(e.t(),
                                   QStringLiteral("UPDATE CABECERARMACLIENTES SET %1 WHERE IDCABRMA = 1")
                                       .arg(asignaciones.join(QStringLiteral(", "))),
                                   p);
            e.t().commitRetaining();
        };
        // The header's customer as it was first chosen (by a user with the right).
        actualizar(valoresCliente(1), QStringLiteral("ANABEL 1/1/21"), QStringLiteral("R1"));

        actualizar(valoresCliente(2), QString::fromUtf8(c.sello), QStringLiteral("R2"));

        const QVariantHash esperado = valoresCliente(c.seConserva ? 1 : 2);
        const auto fila = e.fila(QStringLiteral("SELECT %1, REFERENCIA, USUMODIFICACION FROM CABECERARMACLIENTES "
                                                "WHERE IDCABRMA = 1")
                                     .arg(kColumnasCliente.join(QStringLiteral(", "))));
        for (int i = 0; i < kColumnasCliente.size(); ++i)
            EXPECT_EQ(fila.value(i).toString(), esperado.value(kColumnasCliente[i]).toString())
                << kColumnasCliente[i].toStdString();
        // The rest of the update goes through.
        EXPECT_EQ(fila.value(kColumnasCliente.size()).toString(), QStringLiteral("R2"));
        EXPECT_EQ(fila.value(kColumnasCliente.size() + 1).toString(), QString::fromUtf8(c.sello));
    }
}

// Only NOMBRE changes and CLIENTE stays the same. ANA, whose right is 0 and whose customer change
// is kept back in the test above, can still correct the name.
TEST(DisparadorCambioCliente, SinCambiarDeClienteLosDatosSePuedenCorregir)
{
    RMA_EXIGIR_BASE_DATOS();
    E e;
    e.bd.ejecutar({
        QStringLiteral("INSERT INTO USUARIOS (IDUSUARIOS, USUARIO, VISIBLE, GRUPOUSUARIOS) VALUES (1, 'ANA', 1, 1)"),
        QStringLiteral("INSERT INTO PERMISOS_USUARIOS_RMA (ID_USUARIO, ID_EMPRESA, TIPOACCESO_MODIFICAR_CLIENTE) VALUES (1, 1, 0)"),
        QStringLiteral("UPDATE CABECERARMACLIENTES SET NOMBRE = 'Nombre corregido', USUMODIFICACION = 'ANA 7/3/21' "
                       "WHERE IDCABRMA = 1"),
    });
    EXPECT_EQ(e.fila(QStringLiteral("SELECT NOMBRE FROM CABECERARMACLIENTES WHERE IDCABRMA = 1")).value(0).toString(),
              QStringLiteral("Nombre corregido"));
}
