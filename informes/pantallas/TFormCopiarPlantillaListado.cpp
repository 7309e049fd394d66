/*
 * Builds the copy dialog with ClasePlantilla::Listado, which takes its texts and object name from
 * that class.
 */
#include "informes/pantallas/TFormCopiarPlantillaListado.h"

namespace rma {

TFormCopiarPlantillaListado::TFormCopiarPlantillaListado(const QList<OpcionPlantilla> &opciones,
                                                         QWidget *parent)
    : TFormCopiarPlantilla(ClasePlantilla::Listado, opciones, parent)
{
}

} // namespace rma
