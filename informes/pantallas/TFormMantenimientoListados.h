#pragma once

#include "informes/pantallas/TFormMantenimientoPlantillas.h"

namespace rma {

// "Mantenimiento de listados": the listing templates of the working company.
class TFormMantenimientoListados : public TFormMantenimientoPlantillas
{
    Q_OBJECT

public:
    explicit TFormMantenimientoListados(TDatosInformes &datos, QWidget *parent = nullptr);
};

} // namespace rma
