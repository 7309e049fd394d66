/*
 * Builds the display texts for the warehouse and for the two tariff choices by joining a fixed
 * prefix, the code, a space and the name, and tells whether all six texts are empty.
 */
#include "resolucion/TDatosAuxiliares.h"

namespace rma {

QString TDatosAuxiliares::textoAlmacen() const
{
    // An empty code and name still give the prefix and a space.
    return QStringLiteral("Almacén: ") + CodigoAlmacen + QLatin1Char(' ') + NombreAlmacen;
}

QString TDatosAuxiliares::textoTarifaDefecto() const
{
    return QStringLiteral("   Defecto ") + CodigoTarifaVentas + QLatin1Char(' ') +
           NombreTarifaVentas;
}

QString TDatosAuxiliares::textoTarifaCliente() const
{
    return QStringLiteral("   Cliente   ") + CodigoTarifaCliente + QLatin1Char(' ') +
           NombreTarifaCliente;
}

bool TDatosAuxiliares::vacio() const
{
    return CodigoTarifaVentas.isEmpty() && NombreTarifaVentas.isEmpty() &&
           CodigoTarifaCliente.isEmpty() && NombreTarifaCliente.isEmpty() &&
           CodigoAlmacen.isEmpty() && NombreAlmacen.isEmpty();
}

} // namespace rma
