#pragma once

#include "informes/pantallas/TFormNuevaPlantilla.h"

namespace rma {

// "Nuevo Formulario": a new form of the type.
class TFormNuevoFormulario : public TFormNuevaPlantilla
{
    Q_OBJECT

public:
    using TFormNuevaPlantilla::TFormNuevaPlantilla;
};

} // namespace rma
