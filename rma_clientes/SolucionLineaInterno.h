#pragma once

#include "data/Numerico.h"
#include "rma_clientes/SolucionLinea.h"

#include <QString>
#include <QVariant>

#include <initializer_list>

namespace rma::solucion_linea {

// What the two halves of the solution's rules share (the choice and fields, the accept).
namespace T = TiposSolucion;

bool esUno(const QString &tipo, std::initializer_list<QString> tipos);
bool reposicionOCambio(const QString &tipo);
// A value of the database as an exact decimal (DOUBLE PRECISION columns come as double).
Numerico numerico(const QVariant &v);

} // namespace rma::solucion_linea
