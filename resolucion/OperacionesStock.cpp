/*
 * Writes the stock movements and counter changes of a customer RMA line that the stock procedure
 * does not cover. The private helper ejecutar prepares, binds and runs one statement inside
 * whatever unit of work the caller has open. AsegurarFilaStock makes sure an (article, warehouse)
 * counter row exists so that the later relative updates have a row to hit.
 * EnviarAAlmacenProductoAveriado pairs an exit and an entry movement with their counter changes
 * and line links. AjustarStockReparacion shifts the repair counter. SalidaReparacionAbonado checks
 * the line and the movement type before it writes anything. Movement ids come from
 * TiposMovimientoAlmacen or from the GENIDMOVIMIENTOSALMACEN generator.
 */
#include "resolucion/OperacionesStock.h"

#include "data/CacheSentencias.h"
#include "data/Sentencia.h"
#include "data/Transaccion.h"
#include "data/UnidadDeTrabajo.h"
#include "resolucion/ErrorOperacionStock.h"
#include "resolucion/ReintentoBloqueo.h"
#include "resolucion/TiposMovimientoAlmacen.h"

#include <QDateTime>

namespace rma {

namespace {

// Shared by the exit and the entry of a transfer, which bind different values to the same names.
// The 'NOW' literal takes the server's clock. Lote and MovimientoOrigen are always NULL and
// CantidadStock2 is always 0.
const QString kInsertarMovimiento =
    QStringLiteral("INSERT INTO MovimientosAlmacen (IdMovimientosAlmacen, FechaMovimiento,\n"
                   "DescripcionMovimiento, CantidadStock1, CantidadStock2,\n"
                   "Empresa, TipoMovimiento, Almacen, Lote, MovimientoOrigen, Articulo)\n"
                   "VALUES (\n"
                   ":AuxMovimiento, 'NOW', :AuxDetalleAveria, :PARCANTIDAD, 0, :PAREMPRESA,\n"
                   ":AuxTipoMovimiento, :PRALMACEN, NULL, NULL, :PRARTICULOENTRADA);");

// Opens no unit of work of its own. It relies on the caller's unit, so a failure part-way through
// a sequence of calls leaves the caller's unit unconfirmed.
void ejecutar(Transaccion &t, const QString &sql, const QVariantHash &parametros)
{
    Sentencia s(t);
    s.preparar(sql);
    for (auto it = parametros.begin(); it != parametros.end(); ++it)
        s.fijar(it.key(), it.value());
    ejecutarReintentandoBloqueos(s);
}

QString textoLineaInexistente(int idLinea)
{
    return QStringLiteral("No existe la línea de RMA %1. No se ha realizado ningún movimiento "
                          "de stock.")
        .arg(idLinea);
}

} // namespace

void AsegurarFilaStock(Transaccion &transaccion, int articulo, int almacen, CacheSentencias *cache)
{
    // An id of 0 or less returns before any query, and the missing row is left to the caller.
    if (articulo <= 0 || almacen <= 0) return;
    const QString existe =
        QStringLiteral("SELECT COUNT(*) FROM ARTICULOSALMACEN\n"
                       "WHERE (ARTICULOCARACTERISTICA = :ARTICULO) AND (ALMACEN = :ALMACEN)");
    const QVariantHash clave{{QStringLiteral("ARTICULO"), articulo},
                             {QStringLiteral("ALMACEN"), almacen}};
    // Only the existence check goes through the cache when one is given. The INSERT always runs
    // directly on the transaction.
    const QVector<QVariant> hay = cache ? cache->ejecutarUna(existe, clave)
                                        : Sentencia::ejecutarUna(transaccion, existe, clave);
    if (hay.value(0).toInt() > 0) return;
    Sentencia::ejecutarUna(transaccion,
                           QStringLiteral("INSERT INTO ARTICULOSALMACEN (ARTICULOCARACTERISTICA, "
                                          "ALMACEN, STOCKACTUAL1) VALUES (:ARTICULO, :ALMACEN, 0)"),
                           clave);
}

MovimientosTraslado EnviarAAlmacenProductoAveriado(Transaccion &transaccion, int articulo,
                                                   int almacenEntrada, const QString &rmaAsignado,
                                                   int serieEntrada, int empresa, int cantidad,
                                                   int idLinea, int almacenProdAveriado)
{
    // Only exactly 0 becomes 1. A negative quantity is passed on unchanged, which reverses both
    // counter updates.
    if (cantidad == 0) cantidad = 1;
    UnidadDeTrabajo unidad(transaccion);
    // Both rows are ensured first, because an UPDATE on a missing row changes nothing while its
    // movement would still be written.
    AsegurarFilaStock(transaccion, articulo, almacenEntrada);
    AsegurarFilaStock(transaccion, articulo, almacenProdAveriado);
    MovimientosTraslado r;

    // Out of the entry warehouse.
    const auto salida = TiposMovimientoAlmacen::nuevoMovimiento(
        transaccion, TiposMovimientoAlmacen::SalidaRMACliente);
    // The result is filled as each movement is created, so the caller gets both movement ids.
    r.salida = salida.movimiento;
    ejecutar(transaccion, kInsertarMovimiento,
             {{QStringLiteral("AuxMovimiento"), salida.movimiento},
              {QStringLiteral("AuxDetalleAveria"),
               QStringLiteral("Salida de Stock RMA Nº ") + rmaAsignado},
              {QStringLiteral("PARCANTIDAD"), cantidad},
              {QStringLiteral("PAREMPRESA"), empresa},
              {QStringLiteral("AuxTipoMovimiento"), salida.tipo},
              {QStringLiteral("PRALMACEN"), almacenEntrada},
              {QStringLiteral("PRARTICULOENTRADA"), articulo}});
    ejecutar(transaccion,
             QStringLiteral("UPDATE LINEASRMACLIENTES SET MOVSALIDA4 = :AuxMovimiento\n"
                            "WHERE (IDLINRMA = :PARIDLINEA);"),
             {{QStringLiteral("AuxMovimiento"), salida.movimiento},
              {QStringLiteral("PARIDLINEA"), idLinea}});
    // With a quantity of 2, STOCKACTUAL1 of the entry warehouse drops by 2 here, and the
    // damaged-goods warehouse gains 2 below.
    ejecutar(
        transaccion,
        QStringLiteral("UPDATE ARTICULOSALMACEN SET STOCKACTUAL1 = STOCKACTUAL1 - :PARCANTIDAD\n"
                       "WHERE ((ARTICULOCARACTERISTICA = :PRARTICULOENTRADA) AND "
                       "(ALMACEN = :PRALMACENENTRADA));"),
        {{QStringLiteral("PARCANTIDAD"), cantidad},
         {QStringLiteral("PRARTICULOENTRADA"), articulo},
         {QStringLiteral("PRALMACENENTRADA"), almacenEntrada}});

    // Into the damaged-goods warehouse.
    const auto entrada = TiposMovimientoAlmacen::nuevoMovimiento(
        transaccion, TiposMovimientoAlmacen::EntradaRMACliente);
    r.entrada = entrada.movimiento;
    ejecutar(transaccion, kInsertarMovimiento,
             {{QStringLiteral("AuxMovimiento"), entrada.movimiento},
              {QStringLiteral("AuxDetalleAveria"),
               QStringLiteral("Entrada de Proveedores RMA Nº ") + rmaAsignado},
              {QStringLiteral("PARCANTIDAD"), cantidad},
              {QStringLiteral("PAREMPRESA"), empresa},
              {QStringLiteral("AuxTipoMovimiento"), entrada.tipo},
              {QStringLiteral("PRALMACEN"), almacenProdAveriado},
              {QStringLiteral("PRARTICULOENTRADA"), articulo}});
    ejecutar(transaccion,
             QStringLiteral("UPDATE LINEASRMACLIENTES SET MOVENTRADA4 = :AuxMovimiento\n"
                            "WHERE (IDLINRMA = :PARIDLINEA);"),
             {{QStringLiteral("AuxMovimiento"), entrada.movimiento},
              {QStringLiteral("PARIDLINEA"), idLinea}});
    ejecutar(
        transaccion,
        QStringLiteral("UPDATE ARTICULOSALMACEN SET STOCKACTUAL1 = STOCKACTUAL1 + :PARCANTIDAD\n"
                       "WHERE ((ARTICULOCARACTERISTICA = :PRARTICULOENTRADA) AND "
                       "(ALMACEN = :PRALMACENPRODUCTOAVERIADO));"),
        {{QStringLiteral("PARCANTIDAD"), cantidad},
         {QStringLiteral("PRARTICULOENTRADA"), articulo},
         {QStringLiteral("PRALMACENPRODUCTOAVERIADO"), almacenProdAveriado}});

    // The serial history row points at the entry movement, not the exit. The unit is then freed
    // from both RMA links and its state, marked available, and placed in the damaged-goods
    // warehouse with a server-clock modification date and no modification user.
    if (serieEntrada > 0) {
        ejecutar(
            transaccion,
            QStringLiteral("INSERT INTO MovimientosNumerosSerie (NumeroSerie,MovimientoAlmacen)\n"
                           "VALUES (:PARSERIEENTRADA,:AuxMovimiento);"),
            {{QStringLiteral("PARSERIEENTRADA"), serieEntrada},
             {QStringLiteral("AuxMovimiento"), entrada.movimiento}});
        ejecutar(transaccion,
                 QStringLiteral("UPDATE NUMEROSSERIE SET LINEARMACLIENTES = NULL, "
                                "LINEARMAPROVEEDORES = NULL,\n"
                                "DISPONIBLE = 1, FECHAMODIFICACION = 'NOW', ESTADO = NULL, "
                                "ALMACEN = :PRALMACENPRODUCTOAVERIADO\n"
                                "WHERE (IDNUMEROSSERIE = :PARSERIEENTRADA);"),
                 {{QStringLiteral("PRALMACENPRODUCTOAVERIADO"), almacenProdAveriado},
                  {QStringLiteral("PARSERIEENTRADA"), serieEntrada}});
    }

    unidad.confirmar();
    return r;
}

void AjustarStockReparacion(Transaccion &transaccion, int articulo, int almacen, int delta)
{
    // One relative update: read-change-write would lose one of two users' changes made at
    // the same time.
    UnidadDeTrabajo unidad(transaccion);
    // With REPARACION NULL and a delta of -1, the counter becomes -1. An ENVIORMA that is NULL is
    // rewritten as 0 in the same statement, and an existing value is kept.
    ejecutar(
        transaccion,
        QStringLiteral("UPDATE ARTICULOSALMACEN\n"
                       "SET REPARACION = COALESCE(REPARACION, 0) + :DELTA,\n"
                       "    ENVIORMA = COALESCE(ENVIORMA, 0)\n"
                       "WHERE ((ARTICULOCARACTERISTICA = :ARTICULO) AND (ALMACEN = :ALMACEN))"),
        {{QStringLiteral("DELTA"), delta},
         {QStringLiteral("ARTICULO"), articulo},
         {QStringLiteral("ALMACEN"), almacen}});
    unidad.confirmar();
}

int SalidaReparacionAbonado(Transaccion &transaccion, int articulo, int almacen, int cantidad,
                            int idLinea, int empresa)
{
    UnidadDeTrabajo unidad(transaccion);

    const auto rma = Sentencia::ejecutarUna(
        transaccion,
        QStringLiteral("SELECT S.CODIGO, C.NUMERO FROM LINEASRMACLIENTES L\n"
                       "INNER JOIN CABECERARMACLIENTES C ON (C.IDCABRMA = L.CABRMA)\n"
                       "LEFT JOIN SERIESDOCUMENTOS S ON (S.IDSERIESDOCUMENTOS = C.SERIE)\n"
                       "WHERE (L.IDLINRMA = :IDLINRMA)"),
        {{QStringLiteral("IDLINRMA"), idLinea}});
    // Both checks run before any write, so a missing line or movement type leaves the database
    // untouched.
    if (rma.isEmpty()) throw ErrorOperacionStock(textoLineaInexistente(idLinea));
    TiposMovimientoAlmacen::exigirId(transaccion, TiposMovimientoAlmacen::IdSalidaReparacion);

    // The series code is trimmed and the number is not. For example, code " A " with number 57
    // gives "... RMA Nº A-57". A header with no series yields an empty code, giving "Nº -57".
    const QString descripcion = QStringLiteral("Salida Reparación ABONADO RMA Nº ") +
                                rma.value(0).toString().trimmed() + QLatin1Char('-') +
                                rma.value(1).toString();
    // The id is drawn from the generator before the INSERT so that the same value can go into the
    // movement, the line and the return value.
    const int idMovimiento =
        Sentencia::ejecutarUna(transaccion,
                               QStringLiteral("SELECT GEN_ID(GENIDMOVIMIENTOSALMACEN, 1) "
                                              "FROM RDB$DATABASE"))
            .value(0)
            .toInt();
    ejecutar(
        transaccion,
        QStringLiteral("INSERT INTO MOVIMIENTOSALMACEN (IDMOVIMIENTOSALMACEN, FECHAMOVIMIENTO,\n"
                       "DESCRIPCIONMOVIMIENTO, CANTIDADSTOCK1, CANTIDADSTOCK2, EMPRESA,\n"
                       "TIPOMOVIMIENTO, ALMACEN, LOTE, MOVIMIENTOORIGEN, ARTICULO)\n"
                       "VALUES (:ID, :FECHA, :DESCRIPCION, :CANTIDAD, 0, :EMPRESA, :TIPO,\n"
                       ":ALMACEN, NULL, NULL, :ARTICULO)"),
        {{QStringLiteral("ID"), idMovimiento},
         {QStringLiteral("FECHA"), QDateTime::currentDateTime()},
         {QStringLiteral("DESCRIPCION"), descripcion},
         {QStringLiteral("CANTIDAD"), cantidad},
         {QStringLiteral("EMPRESA"), empresa},
         {QStringLiteral("TIPO"), TiposMovimientoAlmacen::IdSalidaReparacion},
         {QStringLiteral("ALMACEN"), almacen},
         {QStringLiteral("ARTICULO"), articulo}});
    // COALESCE keeps an earlier MOVSALIDA1, so on a second call the line still points at the first
    // movement while a new movement is still inserted and returned.
    ejecutar(transaccion,
             QStringLiteral("UPDATE LINEASRMACLIENTES\n"
                            "SET MOVSALIDA1 = COALESCE(MOVSALIDA1, :ID), SELECCIONARARTICULO = 1\n"
                            "WHERE (IDLINRMA = :IDLINRMA)"),
             {{QStringLiteral("ID"), idMovimiento}, {QStringLiteral("IDLINRMA"), idLinea}});

    unidad.confirmar();
    return idMovimiento;
}

} // namespace rma
