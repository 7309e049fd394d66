/*
 * Sets the shared template maintenance screen to the form class; all of its behaviour lives in
 * TFormMantenimientoPlantillas.
 */
#include "informes/pantallas/TFormMantenimientoFormularios.h"

namespace rma {

TFormMantenimientoFormularios::TFormMantenimientoFormularios(TDatosInformes &datos, QWidget *parent)
    : TFormMantenimientoPlantillas(datos, ClasePlantilla::Formulario, parent)
{
}

} // namespace rma
