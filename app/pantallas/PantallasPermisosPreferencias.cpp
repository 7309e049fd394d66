/*
 * Adds the creators for the preferences and user-permission screens to the registry, and installs
 * the administrator-password dialog as the password prompt.
 */
#include "app/pantallas/PantallasPermisosPreferencias.h"

#include "app/InstalacionPermisosPreferencias.h"
#include "app/ModulosDatos.h"
#include "app/pantallas/RegistroPantallas.h"
#include "app/pantallas/TFormComunes.h"
#include "app/pantallas/TFormEntradaClaveAdministrador.h"
#include "app/pantallas/TFormPermisosUsuarios.h"
#include "contexto/CierreInventario.h"
#include "contexto/PermisosUsuario.h"

namespace rma {

void registrarPantallasPermisosPreferencias(RegistroPantallas &registro, ModulosDatos &modulos,
                                            Preferencias &preferencias)
{
    // The lambdas keep these pointers, so modulos and preferencias must outlive the registry's
    // stored creators.
    ModulosDatos *m = &modulos;
    Preferencias *p = &preferencias;
    registro.registrar(AccionPrincipal::Preferencias, [m, p](QWidget *padre) -> QWidget * {
        return new TFormComunes(*m, *p, padre);
    });
    registro.registrar(AccionPrincipal::PermisosUsuario, [m, p](QWidget *padre) -> QWidget * {
        // Every opening calls instalarPermisosPreferencias again and builds the screen on its
        // result.
        return new TFormPermisosUsuarios(instalarPermisosPreferencias(*m, *p), padre);
    });
}

void instalarDialogoClaveAdministrador()
{
    instalarPeticionClaveAdministrador([] { return TFormEntradaClaveAdministrador::pedir(); });
}

} // namespace rma
