#pragma once

#include <QString>

namespace rma {

class CacheSentencias;
class Transaccion;

// Stock operations of a customer RMA line besides the stock procedure. Each one is one unit of
// work: all its statements are there afterwards, or none is. Stock counters change by relative
// updates, so concurrent users never lose each other's changes.

struct MovimientosTraslado
{
    int salida = 0;  // exit from the entry warehouse (MOVSALIDA4)
    int entrada = 0; // entry into the damaged-goods warehouse (MOVENTRADA4)
};

// Makes the stock counter row of (article, warehouse), at 0, when it is missing: the stock
// statements and procedures change the counter of an existing row only, and without it a
// movement would be written with no stock change. Nothing for an id of 0.
void AsegurarFilaStock(Transaccion &transaccion, int articulo, int almacen,
                       CacheSentencias *cache = nullptr);

// Moves the returned unit of a solved line from its entry warehouse to the damaged-goods
// warehouse: an exit "SRC" and an entry "ERP", both stock counters, the line's MOVSALIDA4 and
// MOVENTRADA4 and, when there is a unit (serieEntrada > 0), its release into the damaged-goods
// warehouse. A quantity of 0 moves one unit.
MovimientosTraslado EnviarAAlmacenProductoAveriado(Transaccion &transaccion, int articulo,
                                                   int almacenEntrada, const QString &rmaAsignado,
                                                   int serieEntrada, int empresa, int cantidad,
                                                   int idLinea, int almacenProdAveriado);

// Changes the repair counter REPARACION of (article, warehouse) by a signed quantity; a NULL
// counter counts as 0 and a NULL ENVIORMA of the row becomes 0. No row, no change.
void AjustarStockReparacion(Transaccion &transaccion, int articulo, int almacen, int delta);

// Exit of a credited unit that was under repair: a movement of the fixed type 13 described
// "Salida Reparación ABONADO RMA Nº " + the RMA's series code + "-" + its number, at the
// client's clock; the line gets it in MOVSALIDA1 when that was empty and SELECCIONARARTICULO
// 1. The stock counters are not changed here (the caller discounts the repair counter).
// Returns the new movement id.
int SalidaReparacionAbonado(Transaccion &transaccion, int articulo, int almacen, int cantidad,
                            int idLinea, int empresa);

} // namespace rma
