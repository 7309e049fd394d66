/*
 * Sets the shared template maintenance screen to the listing class; the base class does
 * everything.
 */
#include "informes/pantallas/TFormMantenimientoListados.h"

namespace rma {

TFormMantenimientoListados::TFormMantenimientoListados(TDatosInformes &datos, QWidget *parent)
    : TFormMantenimientoPlantillas(datos, ClasePlantilla::Listado, parent)
{
}

} // namespace rma
