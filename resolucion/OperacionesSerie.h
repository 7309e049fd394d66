#pragma once

#include <QDate>

namespace rma {

class Transaccion;

// The state changes of a serialised unit (NUMEROSSERIE) made by the customer RMA screens. Each
// is one unit of work; a unit id that does not exist changes nothing. `idUsuario` is the
// working user, written as USUARIOMODIFICACION.

// The unit is held by a customer RMA line: not available, state "RMA", linked to the line.
void VincularSerieRMACliente(Transaccion &transaccion, int idNumeroSerie, int idLinea,
                             int idUsuario);

// The unit leaves its customer RMA line: no line, no state. DISPONIBLE keeps its value (0 for
// a unit delivered before the RMA).
void DesvincularSerieRMACliente(Transaccion &transaccion, int idNumeroSerie, int idUsuario);

// The unit given as replacement is linked to the solved line; its warranty dates stay.
void AsignarSerieNuevaRMACliente(Transaccion &transaccion, int idNumeroSerie, int idLinea,
                                 int idUsuario);

void MarcarSerieNoDisponible(Transaccion &transaccion, int idNumeroSerie);

// The end of the warranty given to the customer; only the date is kept.
void FijarGarantiaVentaSerie(Transaccion &transaccion, int idNumeroSerie, const QDate &fecha);

} // namespace rma
