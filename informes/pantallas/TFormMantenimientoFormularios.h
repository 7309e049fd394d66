#pragma once

#include "informes/pantallas/TFormMantenimientoPlantillas.h"

namespace rma {

// "Mantenimiento de formularios": the form templates of the working company.
class TFormMantenimientoFormularios : public TFormMantenimientoPlantillas
{
    Q_OBJECT

public:
    explicit TFormMantenimientoFormularios(TDatosInformes &datos, QWidget *parent = nullptr);
};

} // namespace rma
