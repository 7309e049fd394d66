#pragma once

namespace rma {

class ModulosDatos;
class RegistroPantallas;
struct Preferencias;

// "Utilidades" > "Preferencias" (TFormComunes, embedded) and "Permisos de Usuario"
// (TFormPermisosUsuarios, modal, behind the administrator's password).
void registrarPantallasPermisosPreferencias(RegistroPantallas &registro, ModulosDatos &modulos,
                                            Preferencias &preferencias);

// The inventory-closing lock asks for the administrator's password with
// TFormEntradaClaveAdministrador.
void instalarDialogoClaveAdministrador();

} // namespace rma
