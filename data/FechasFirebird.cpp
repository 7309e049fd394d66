/*
 * Converts between Qt dates and times and the engine's day and ten-thousandth-of-a-second counts;
 * for example 00:00:01.500 is 1500 ms, stored as 15000, and decoding divides by 10 again.
 */
#include "data/FechasFirebird.h"

namespace rma {

namespace {
const QDate kFechaBase(1858, 11, 17); // day 0 of Firebird dates
} // namespace

ISC_DATE codificarFecha(const QDate &d)
{
    return static_cast<ISC_DATE>(kFechaBase.daysTo(d));
}

ISC_TIME codificarHora(const QTime &t)
{
    return static_cast<ISC_TIME>(t.msecsSinceStartOfDay()) * 10;
}

QDate decodificarFecha(ISC_DATE d)
{
    return kFechaBase.addDays(d);
}

QTime decodificarHora(ISC_TIME t)
{
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(t / 10));
}

} // namespace rma
