#pragma once

#include "informes/pantallas/TFormNuevaPlantilla.h"

namespace rma {

// "Nuevo Listado": a new listing of the type.
class TFormNuevoListado : public TFormNuevaPlantilla
{
    Q_OBJECT

public:
    using TFormNuevaPlantilla::TFormNuevaPlantilla;
};

} // namespace rma
