#pragma once

#include <QStringList>

namespace rma {

class Transaccion;

// The in-place schema adjustments that need no administrator rights: they run on the main
// connection when the main window is first shown.
QStringList sentenciasActualizacionInterna();

// Runs each adjustment on the transaction, committing after each one. A failure (usually
// because the change is already made) is ignored and the next one runs; nothing is reported.
// Returns how many of them were applied. Call it outside any unit of work: a failing
// adjustment rolls back what the transaction had not committed.
int Actualizacion_Interna_BD(Transaccion &transaccion);

} // namespace rma
