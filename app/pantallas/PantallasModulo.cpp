#include "RegistroPantallas.h"
#include "TFormCreditos.h"

namespace rma {

void registrarPantallasModulo(RegistroPantallas &registro)
{
    registro.registrar(AccionPrincipal::Creditos,
                       [](QWidget *padre) -> QWidget * { return new TFormCreditos(padre); });
}

} // namespace rma
