#pragma once

namespace rma {

class ModulosDatos;
class PermisosUsuario;
struct Preferencias;

// Plugs the user's permissions and the preferences into start-up and the main window:
//  - creates the permissions row service (owned by the general data module) and returns it;
//  - start-up's preferences step reads "PreferenciasRMA" into `preferencias` (LeerPreferencias);
//  - the six notification texts are kept in their template files next to the executable;
//  - the first showing of the main window makes sure the user has a permissions row;
//  - opening a screen asks for the reading permission of its column.
// `preferencias` must live as long as the modules (the working context's member).
PermisosUsuario &instalarPermisosPreferencias(ModulosDatos &modulos, Preferencias &preferencias);

} // namespace rma
