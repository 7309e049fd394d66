#include "PantallasPermisosPreferencias.h"

#include "CierreInventario.h"
#include "InstalacionPermisosPreferencias.h"
#include "ModulosDatos.h"
#include "PermisosUsuario.h"
#include "RegistroPantallas.h"
#include "TFormComunes.h"
#include "TFormEntradaClaveAdministrador.h"
#include "TFormPermisosUsuarios.h"

namespace rma {

void registrarPantallasPermisosPreferencias(RegistroPantallas &registro, ModulosDatos &modulos,
                                            Preferencias &preferencias)
{
    ModulosDatos *m = &modulos;
    Preferencias *p = &preferencias;
    registro.registrar(AccionPrincipal::Preferencias, [m, p](QWidget *padre) -> QWidget * {
        return new TFormComunes(*m, *p, padre);
    });
    registro.registrar(AccionPrincipal::PermisosUsuario, [m, p](QWidget *padre) -> QWidget * {
        return new TFormPermisosUsuarios(instalarPermisosPreferencias(*m, *p), padre);
    });
}

void instalarDialogoClaveAdministrador()
{
    instalarPeticionClaveAdministrador([] { return TFormEntradaClaveAdministrador::pedir(); });
}

} // namespace rma
