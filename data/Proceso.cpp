/*
 * Points TZ at the local zone file when the environment leaves TZ unset.
 */
#include "data/Proceso.h"

#include <QByteArray>

namespace rma {

void prepararProceso()
{
    if (qEnvironmentVariableIsEmpty("TZ")) qputenv("TZ", QByteArrayLiteral(":/etc/localtime"));
}

} // namespace rma
