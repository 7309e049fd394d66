#pragma once

#include "informes/pantallas/TFormCopiarPlantilla.h"

namespace rma {

// "Copiar Plantilla" over listings.
class TFormCopiarPlantillaListado : public TFormCopiarPlantilla
{
    Q_OBJECT

public:
    TFormCopiarPlantillaListado(const QList<OpcionPlantilla> &opciones, QWidget *parent = nullptr);
};

} // namespace rma
