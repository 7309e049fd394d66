#include "app/pantallas/RegistroPantallas.h"
#include "app/pantallas/TFormCreditos.h"
#include "rma_clientes/TDatosRMAClientes.h"
#include "rma_clientes/pantallas/TFormMantenimientoRMAClientes.h"

namespace rma {

void registrarPantallasModulo(RegistroPantallas &registro)
{
    registro.registrar(AccionPrincipal::Creditos,
                       [](QWidget *padre) -> QWidget * { return new TFormCreditos(padre); });
    // The customer RMAs page through the browse list, which is read before the screen exists.
    registro.registrar(
        AccionPrincipal::RMAClientes,
        [](QWidget *padre) -> QWidget * {
            return new TFormMantenimientoRMAClientes(*TDatosRMAClientes::instancia(), padre);
        },
        [] { TDatosRMAClientes::instancia()->CargarRxCabeceraClientes(); });
}

} // namespace rma
