#pragma once

#include "informes/EnlacesInformes.h"

namespace rma {

// The report windows the template operations borrow (EnlacesInformes): the designer
// (TFormDisenadorInforme), the preview (TFormPrevisualizacionInforme) and printing without
// preview. The program installs them at start-up; each window runs through
// DialogosPlantillas::ejecutar, so tests can answer it.
class VentanasInformes
{
public:
    static void instalar();

    static std::optional<QByteArray> disenar(const PeticionDiseno &peticion);
    static void previsualizar(const PeticionSalida &peticion);
    // Straight to the printer chosen, with the copies chosen: no dialog.
    static void imprimir(const PeticionSalida &peticion);
};

} // namespace rma
