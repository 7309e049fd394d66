#pragma once

#include <firebird/Interface.h>

#include <QDate>
#include <QTime>

namespace rma {

// Dates and times as the engine stores them: days since 17 November 1858 and ten-thousandths of
// a second since midnight.
ISC_DATE codificarFecha(const QDate &fecha);
ISC_TIME codificarHora(const QTime &hora);
QDate decodificarFecha(ISC_DATE fecha);
QTime decodificarHora(ISC_TIME hora);

} // namespace rma
