/*
 * Runs the stock procedures of the customer and supplier RMA flows against a test database through
 * EntornoStock, then checks the rows and stock they leave. The internal RMA cases call
 * PRINSERTARRMACLIENTE with the parameter hash built below. They read back the header, its line,
 * both warehouse movements and the serial unit. The weight case feeds PRRMACLIENTEPESOALBARAN_AUX
 * a mix of complete and incomplete lines. The supplier cases seed one supplier RMA line through
 * prepararRMAProveedor and answer it through responder. Stock is compared as whole foto()
 * snapshots taken before and after, so a change in any other article or warehouse also fails.
 */
#include "../resolucion/EntornoStock.h"
#include "data/ErrorBaseDatos.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace rma;
using namespace rma::pruebas;

using E = EntornoStock;

// ----------------------------------------------------------------------------- internal RMA

namespace {

// Builds the named parameters for the internal RMA procedure. Customer 50 is the row the first
// test inserts, and the second test leaves it out. unidad is the serial unit being sent and
// cantidad the requested quantity.
QVariantHash parametrosRMAInterno(int unidad, QVariant cantidad)
{
    return {{QStringLiteral("PARCLIENTE"), 50},
            {QStringLiteral("PAREMPRESA"), E::Empresa},
            {QStringLiteral("PARSERIE"), 1},
            {QStringLiteral("PARFECHALIMITE"), QDateTime(QDate(2030, 1, 1), QTime(0, 0))},
            {QStringLiteral("PARUSUALTA"), QStringLiteral("ANA 7/3/21")},
            {QStringLiteral("PARALMACENENTRADA"), E::AlmacenEntrada},
            {QStringLiteral("PARALMACENSALIDA"), E::AlmacenSalida},
            {QStringLiteral("PARDIVISA"), 1},
            {QStringLiteral("PARMONEDAEMPRESA"), 1},
            {QStringLiteral("PARSERIEFACTURA"), QVariant()},
            {QStringLiteral("PARNUMEROSERIE"), unidad},
            {QStringLiteral("PARNUMEROFACTURA"), QVariant()},
            {QStringLiteral("PARDETALLEAVERIA"), QStringLiteral("Pantalla rota")},
            {QStringLiteral("PARGARANTIA"), 1},
            {QStringLiteral("PARFABRICANTE"), 1},
            {QStringLiteral("PARAVERIA"), QVariant()},
            {QStringLiteral("PARLOCALIZACION"), QVariant()},
            {QStringLiteral("PARARTICULO"), E::ArticuloA},
            {QStringLiteral("PARCANTIDAD"), cantidad}};
}

// Each :NAME placeholder is bound by name from the hash parametrosRMAInterno returns, so the two
// lists must stay in step.
const QString kLlamadaRMAInterno = QStringLiteral(
    "EXECUTE PROCEDURE PRINSERTARRMACLIENTE :PARCLIENTE, :PAREMPRESA, :PARSERIE, :PARFECHALIMITE, "
    ":PARUSUALTA, :PARALMACENENTRADA, :PARALMACENSALIDA, :PARDIVISA, :PARMONEDAEMPRESA, "
    ":PARSERIEFACTURA, :PARNUMEROSERIE, :PARNUMEROFACTURA, :PARDETALLEAVERIA, :PARGARANTIA, "
    ":PARFABRICANTE, :PARAVERIA, :PARLOCALIZACION, :PARARTICULO, :PARCANTIDAD");

} // namespace

TEST(PrInsertarRMACliente, CreaElRMAInternoConSusMovimientos)
{
    RMA_EXIGIR_BASE_DATOS();
    E e;
    // The owning company is inserted as customer 50. The header is expected to copy its name, NIF
    // and phone from this row.
    e.bd.ejecutar({QStringLiteral("INSERT INTO CLIENTES (IDCLIENTES, CODIGO, NOMBRE, NIF, TELEFONO1) "
                                  "VALUES (50, 'EMP', 'La Empresa', 'B123', '900')")});
    // The serial unit starts available, so the test can see the procedure take it out of
    // availability.
    const int unidad = e.crearUnidad(E::ArticuloA, {{QStringLiteral("DISPONIBLE"), 1}});
    // Snapshot before the call; afterwards only the two counters adjusted below may differ.
    const auto antes = e.foto();

    // The procedure's first output is the new header id and its second the assigned number.
    const auto r = e.fila(kLlamadaRMAInterno, parametrosRMAInterno(unidad, 0));
    const int cabecera = r.value(0).toInt();
    // The header shows this number as RMA-126, and both movement descriptions repeat that form.
    EXPECT_EQ(r.value(1).toInt(), 126);

    const auto c = e.fila(QStringLiteral("SELECT RMAASIGNADO, REFERENCIA, NOTASRMA, ESTADO, CLIENTE, "
                                         "NOMBRE, NIF, TELFCONTACTO, ALMACEN, CLIENTEOCASIONALSN, USUALTA "
                                         "FROM CABECERARMACLIENTES WHERE IDCABRMA = :ID"),
                          {{QStringLiteral("ID"), cabecera}});
    ASSERT_FALSE(c.isEmpty());
    EXPECT_EQ(c.value(0).toString(), QStringLiteral("RMA-126"));
    EXPECT_EQ(c.value(1).toString(), QStringLiteral("Artículo de la Empresa"));
    EXPECT_EQ(c.value(2).toString(), QStringLiteral("Artículo propiedad de la empresa enviado a Reparación"));
    // A new header starts in state P, not an occasional customer, with PARUSUALTA copied as the
    // creating user.
    EXPECT_EQ(c.value(3).toString(), QStringLiteral("P"));
    EXPECT_EQ(c.value(4).toInt(), 50);
    EXPECT_EQ(c.value(5).toString(), QStringLiteral("La Empresa"));
    EXPECT_EQ(c.value(6).toString(), QStringLiteral("B123"));
    EXPECT_EQ(c.value(7).toString(), QStringLiteral("900"));
    EXPECT_EQ(c.value(8).toInt(), E::AlmacenEntrada);
    EXPECT_EQ(c.value(9).toInt(), 0);
    EXPECT_EQ(c.value(10).toString(), QStringLiteral("ANA 7/3/21"));

    const auto l = e.fila(QStringLiteral("SELECT IDLINRMA, LINEA, PENDIENTERECEPCION, FECHARECEPCION, "
                                         "ESTADOARTICULO, MOVSALIDA, MOVENTRADA, CANTIDADENTRADA1, "
                                         "NUMSERIEENTRADA, GENERADOMOVALMACENENTRADA "
                                         "FROM LINEASRMACLIENTES WHERE CABRMA = :ID"),
                          {{QStringLiteral("ID"), cabecera}});
    // The single line is numbered 1. It is still flagged as pending reception, yet it carries a
    // reception date and an entry serial, and GENERADOMOVALMACENENTRADA is 0.
    ASSERT_FALSE(l.isEmpty());
    const int linea = l.value(0).toInt();
    EXPECT_EQ(l.value(1).toInt(), 1);
    EXPECT_EQ(l.value(2).toInt(), 1);
    EXPECT_FALSE(l.value(3).isNull());
    EXPECT_EQ(l.value(4).toString(), QStringLiteral("P"));
    // PARCANTIDAD was 0, yet the line records 1 unit entered, the one serial unit sent.
    EXPECT_EQ(l.value(7).toDouble(), 1.0);
    EXPECT_EQ(l.value(8).toInt(), unidad);
    EXPECT_EQ(l.value(9).toInt(), 0);

    // Reads one movement joined to its type code, so the exit and entry ids on the line are
    // checked the same way.
    const auto movimiento = [&](const QVariant &id) {
        return e.fila(QStringLiteral("SELECT T.CODIGO, M.DESCRIPCIONMOVIMIENTO, M.ALMACEN, M.CANTIDADSTOCK1 "
                                     "FROM MOVIMIENTOSALMACEN M INNER JOIN TIPOSMOVIMIENTOSALMACEN T "
                                     "ON (T.IDTIPOSMOVIMIENTOSALMACEN = M.TIPOMOVIMIENTO) "
                                     "WHERE M.IDMOVIMIENTOSALMACEN = :ID"),
                      {{QStringLiteral("ID"), id}});
    };
    // The exit movement (SRC) leaves the outgoing warehouse and the entry (ERR) goes into the
    // incoming one. Both descriptions name the RMA by its assigned number.
    const auto salida = movimiento(l.value(5));
    EXPECT_EQ(salida.value(0).toString(), QStringLiteral("SRC"));
    EXPECT_EQ(salida.value(1).toString(), QStringLiteral("Salida de Stock RMA Nº RMA-126"));
    EXPECT_EQ(salida.value(2).toInt(), E::AlmacenSalida);
    const auto entrada = movimiento(l.value(6));
    EXPECT_EQ(entrada.value(0).toString(), QStringLiteral("ERR"));
    EXPECT_EQ(entrada.value(1).toString(), QStringLiteral("Entrada en Reparación RMA Nº RMA-126"));
    EXPECT_EQ(entrada.value(2).toInt(), E::AlmacenEntrada);

    // One unit less in the first counter of the exit warehouse and one more in the second counter
    // of the entry warehouse; every other article and warehouse stays as it was.
    auto esperado = antes;
    esperado[{E::ArticuloA, E::AlmacenSalida}].first -= 1;
    esperado[{E::ArticuloA, E::AlmacenEntrada}].second += 1;
    EXPECT_EQ(e.foto(), esperado);

    // The unit becomes unavailable, goes to REP and points back at the customer line just created.
    const E::Unidad u = e.unidad(unidad);
    EXPECT_EQ(u.disponible.toInt(), 0);
    EXPECT_EQ(u.estado.toString(), QStringLiteral("REP"));
    EXPECT_EQ(u.lineaCliente.toInt(), linea);
}

TEST(PrInsertarRMACliente, ClienteInexistenteNoCreaNada)
{
    RMA_EXIGIR_BASE_DATOS();
    E e;
    const int cabeceras = e.entero(QStringLiteral("SELECT COUNT(*) FROM CABECERARMACLIENTES"));
    // With no customer 50 row the procedure raises, and the error reaches the test as
    // ErrorBaseDatos.
    EXPECT_THROW(e.fila(kLlamadaRMAInterno, parametrosRMAInterno(0, 1)), ErrorBaseDatos);
    // Rolling back with retaining undoes whatever the failed call wrote and keeps the transaction
    // usable for the counts below.
    e.t().rollbackRetaining();
    EXPECT_EQ(e.entero(QStringLiteral("SELECT COUNT(*) FROM CABECERARMACLIENTES")), cabeceras);
    // Neither a header nor any movement may remain from the failed call.
    EXPECT_EQ(e.movimientos(), 0);
}

// ----------------------------------------------------------------------------- RMA weight

TEST(PrRMAClientePesoAlbaranAux, PesoDeLosArticulosEntregados)
{
    RMA_EXIGIR_BASE_DATOS();
    struct Caso
    {
        const char *nombre;
        int dobleStockEmpresa;
        int empresa;
        double peso;
    };
    // The article updated to weight 2.5 has a two-unit line, adding 2.5 × 2 = 5. The article with
    // weight 4 and DOBLESTOCK = 1 has first quantity -1 and second quantity 3. Without company
    // double stock it adds 4 × 1 = 4, so the sign is ignored. With double stock on both company
    // and article it adds 4 × 3 = 12 from the second quantity. Lines with no article or no
    // quantity add nothing. Asking for company 2 gives 0.
    const Caso casos[] = {
        {"sin doble stock", 0, E::Empresa, 2.5 * 2 + 4 * 1},
        {"con doble stock en empresa y articulo", 1, E::Empresa, 2.5 * 2 + 4 * 3},
        {"otra empresa", 0, 2, 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // A fresh environment per case, so the EMPRESAS insert and the article updates start from
        // the same state each time.
        E e;
        e.bd.ejecutar({
            QStringLiteral("INSERT INTO EMPRESAS (IDEMPRESAS, DOBLESTOCK) VALUES (1, %1)").arg(c.dobleStockEmpresa),
            QStringLiteral("UPDATE ARTICULOS SET PESOUNIDAD = 2.5 WHERE IDARTICULOS = 101"),
            QStringLiteral("UPDATE ARTICULOS SET PESOUNIDAD = 4, DOBLESTOCK = 1 WHERE IDARTICULOS = 102"),
        });
        e.crearLinea({{QStringLiteral("ARTICULONUEVO"), E::ArticuloA}, {QStringLiteral("CANTIDADNUEVO1"), 2}});
        e.crearLinea({{QStringLiteral("ARTICULONUEVO"), E::ArticuloB},
                      {QStringLiteral("CANTIDADNUEVO1"), -1},
                      {QStringLiteral("CANTIDADNUEVO2"), 3}});
        e.crearLinea({{QStringLiteral("CANTIDADNUEVO1"), 7}}); // no article given
        e.crearLinea({{QStringLiteral("ARTICULONUEVO"), E::ArticuloA}}); // no quantity
        const auto r = e.fila(QStringLiteral("EXECUTE PROCEDURE PRRMACLIENTEPESOALBARAN_AUX :RMA, :EMPRESA"),
                              {{QStringLiteral("RMA"), E::Cabecera}, {QStringLiteral("EMPRESA"), c.empresa}});
        EXPECT_DOUBLE_EQ(r.value(0).toDouble(), c.peso);
    }
}

// ----------------------------------------------------------------------------- supplier answer

namespace {

void prepararRMAProveedor(E &e, const QString &solucion, int unidadEnviada)
{
    e.bd.ejecutar({
        QStringLiteral("INSERT INTO CABECERARMAPROVEEDORES (IDCABRMA, EMPRESA, FECHAALTA, PROVEEDOR, ESTADO, "
                       "RMAASIGNADO) VALUES (1, 1, CURRENT_TIMESTAMP, 3, 'P', 'RP-1')"),
        QStringLiteral("INSERT INTO LINEASRMAPROVEEDORES (IDLINRMA, CABRMA, LINEA, ARTICULOSALIDA, "
                       "ALMACENSALIDA, FECHASALIDA, CANTIDADSALIDA1, NUMSERIESALIDA, TIPOREPARACION, "
                       "ARTICULOENTRADA, ALMACENENTRADA, CANTIDADENTRADA1) VALUES (60, 1, 1, 101, 1, "
                       "CURRENT_TIMESTAMP, 2, %1, '%2', 101, 2, 1)")
            .arg(unidadEnviada)
            .arg(solucion),
        QStringLiteral("UPDATE ARTICULOSALMACEN SET ENVIORMA = 5 WHERE ARTICULOCARACTERISTICA = 101 AND ALMACEN = 1"),
    });
}

QVector<QVariant> responder(E &e, const QString &serie)
{
    return e.fila(QStringLiteral("EXECUTE PROCEDURE PRINSERTARMOVENTRADARMAPRO 1, 60, 1, :ALMACEN, 9, "
                                 ":SERIE, 'RP-1', :FECHA"),
                  {{QStringLiteral("ALMACEN"), E::AlmacenSalida},
                   {QStringLiteral("SERIE"), serie},
                   {QStringLiteral("FECHA"), QDate(2025, 6, 1)}});
}

} // namespace

TEST(PrInsertarMovEntradaRMAPro, AbonoDescuentaLoEnviadoYEscribeTipo15)
{
    RMA_EXIGIR_BASE_DATOS();
    E e;
    // The sent unit starts in state RMA, which the credit answer must clear.
    const int enviada = e.crearUnidad(E::ArticuloA, {{QStringLiteral("ESTADO"), QStringLiteral("RMA")}});
    prepararRMAProveedor(e, QStringLiteral("A"), enviada);
    // An empty serial: the credit answer looks for no unit.
    responder(e, QString());

    // ENVIORMA drops from 5 to 3, the 2 units sent on the line.
    EXPECT_EQ(e.fila(QStringLiteral("SELECT ENVIORMA FROM ARTICULOSALMACEN WHERE ARTICULOCARACTERISTICA = 101 "
                                    "AND ALMACEN = 1")).value(0).toDouble(),
              3.0);
    EXPECT_TRUE(e.unidad(enviada).estado.isNull());
    const auto m = e.fila(QStringLiteral("SELECT M.TIPOMOVIMIENTO, M.DESCRIPCIONMOVIMIENTO, M.CANTIDADSTOCK1, "
                                         "M.ALMACEN, M.ARTICULO FROM MOVIMIENTOSALMACEN M INNER JOIN "
                                         "LINEASRMAPROVEEDORES L ON (L.MOVENTRADA = M.IDMOVIMIENTOSALMACEN) "
                                         "WHERE L.IDLINRMA = 60"));
    ASSERT_FALSE(m.isEmpty());
    // Exactly one movement, of type 15, for the 2 units sent, in the answering warehouse and for
    // the sent article.
    EXPECT_EQ(m.value(0).toInt(), 15);
    EXPECT_EQ(m.value(1).toString(), QStringLiteral("Abono RMA RP-1"));
    EXPECT_EQ(m.value(2).toDouble(), 2.0);
    EXPECT_EQ(m.value(3).toInt(), E::AlmacenSalida);
    EXPECT_EQ(m.value(4).toInt(), E::ArticuloA);
    EXPECT_EQ(e.movimientos(), 1);
}

TEST(PrInsertarMovEntradaRMAPro, ReparadoConLineaDeClienteEnStock)
{
    RMA_EXIGIR_BASE_DATOS();
    E e;
    const int unidad = e.crearUnidad(E::ArticuloA, {{QStringLiteral("DISPONIBLE"), 1}});
    prepararRMAProveedor(e, QStringLiteral("R"), unidad);
    e.crearLinea({{QStringLiteral("LINEARMAPRO"), 60}, {QStringLiteral("MOVENTRADA"), 77}});
    const auto antes = e.foto();

    // The serial text is NS followed by the unit's id, and the line's NUMSERIEENTRADA must end up
    // as that unit's id.
    responder(e, QStringLiteral("NS%1").arg(unidad));

    const E::Unidad u = e.unidad(unidad);
    EXPECT_EQ(u.disponible.toInt(), 0);
    EXPECT_EQ(u.estado.toString(), QStringLiteral("REP"));
    EXPECT_EQ(u.lineaProveedor.toInt(), 60);
    const auto l = e.fila(QStringLiteral("SELECT NUMSERIEENTRADA, MOVSALIDA1, MOVENTRADA1 FROM LINEASRMAPROVEEDORES "
                                         "WHERE IDLINRMA = 60"));
    EXPECT_EQ(l.value(0).toInt(), unidad);
    const auto tipo = [&](const QVariant &id) {
        return e.fila(QStringLiteral("SELECT TIPOMOVIMIENTO, DESCRIPCIONMOVIMIENTO FROM MOVIMIENTOSALMACEN "
                                     "WHERE IDMOVIMIENTOSALMACEN = :ID"),
                      {{QStringLiteral("ID"), id}});
    };
    // The answer writes an exit movement of type 15 and an entry of type 12, each describing the
    // supplier RMA RP-1.
    EXPECT_EQ(tipo(l.value(1)).value(0).toInt(), 15);
    EXPECT_EQ(tipo(l.value(1)).value(1).toString(), QStringLiteral("Salida RMA RP-1"));
    EXPECT_EQ(tipo(l.value(2)).value(0).toInt(), 12);
    EXPECT_EQ(tipo(l.value(2)).value(1).toString(), QStringLiteral("Entrada Reparacion RMA RP-1"));
    // enlacesSerie() is expected to report 2 after the answer.
    EXPECT_EQ(e.enlacesSerie(), 2);

    // Stock changes only in that one counter, while ENVIORMA still drops by the 2 units sent.
    auto esperado = antes;
    esperado[{E::ArticuloA, E::AlmacenSalida}].second += 1; // repair counter of the entry warehouse
    EXPECT_EQ(e.foto(), esperado);
    EXPECT_EQ(e.fila(QStringLiteral("SELECT ENVIORMA FROM ARTICULOSALMACEN WHERE ARTICULOCARACTERISTICA = 101 "
                                    "AND ALMACEN = 1")).value(0).toDouble(),
              3.0);
}

TEST(PrInsertarMovEntradaRMAPro, SerieNuevaSinEntradaDelClienteNoMueveStock)
{
    RMA_EXIGIR_BASE_DATOS();
    E e;
    prepararRMAProveedor(e, QStringLiteral("O"), 0);
    e.crearLinea({{QStringLiteral("LINEARMAPRO"), 60}});
    const auto antes = e.foto();

    // A serial text that matches no existing unit, so a new NUMEROSSERIE row is expected.
    responder(e, QStringLiteral("NUEVA-9"));

    const auto s = e.fila(QStringLiteral("SELECT IDNUMEROSSERIE, ESTADO, DISPONIBLE, FECHAGARANTIACOMPRA, "
                                         "FECHAGARANTIAVENTA, ALMACEN, USUARIOALTA, LINEARMAPROVEEDORES "
                                         "FROM NUMEROSSERIE WHERE NUMEROSERIE = 'NUEVA-9'"));
    ASSERT_FALSE(s.isEmpty());
    // The new serial is in REP and unavailable. It has the answer date as purchase warranty, no
    // sale warranty, the answering warehouse, user 9 as creator and no supplier line link.
    EXPECT_EQ(s.value(1).toString(), QStringLiteral("REP"));
    EXPECT_EQ(s.value(2).toInt(), 0);
    EXPECT_EQ(s.value(3).toDateTime().date(), QDate(2025, 6, 1));
    EXPECT_TRUE(s.value(4).isNull());
    EXPECT_EQ(s.value(5).toInt(), E::AlmacenSalida);
    EXPECT_EQ(s.value(6).toInt(), 9);
    EXPECT_TRUE(s.value(7).isNull());
    // The line's entry serial points at the created row, yet no movement is written and stock is
    // untouched.
    EXPECT_EQ(e.fila(QStringLiteral("SELECT NUMSERIEENTRADA FROM LINEASRMAPROVEEDORES WHERE IDLINRMA = 60"))
                  .value(0)
                  .toInt(),
              s.value(0).toInt());
    EXPECT_EQ(e.movimientos(), 0);
    EXPECT_EQ(e.foto(), antes);

    // No text and nothing found: the line ends with 0.
    responder(e, QStringLiteral("   "));
    // The blank text gets no new serial row, and the line's entry serial resets to 0.
    EXPECT_EQ(e.fila(QStringLiteral("SELECT NUMSERIEENTRADA FROM LINEASRMAPROVEEDORES WHERE IDLINRMA = 60"))
                  .value(0)
                  .toInt(),
              0);
}
