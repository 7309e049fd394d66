#pragma once

#include <QString>

namespace rma {

// Tariff and warehouse texts a lookup edit hands to its search window, which shows the
// warehouse and lets the user price the list with the default or the customer's tariff.
class TDatosAuxiliares
{
public:
    QString CodigoTarifaVentas;
    QString NombreTarifaVentas;
    QString CodigoTarifaCliente;
    QString NombreTarifaCliente;
    QString CodigoAlmacen;
    QString NombreAlmacen;

    // "Almacén: " + code + " " + name, as the window's label shows it.
    QString textoAlmacen() const;
    // The two entries of the " Tarifa Ventas " choice, default first.
    QString textoTarifaDefecto() const;
    QString textoTarifaCliente() const;
    bool vacio() const;
};

} // namespace rma
