#include "app/InstalacionPermisosPreferencias.h"

#include "app/LecturaPreferencias.h"
#include "app/ModulosDatos.h"
#include "contexto/PermisosUsuario.h"
#include "contexto/Preferencias.h"
#include "contexto/TextosAvisos.h"

namespace rma {

PermisosUsuario &instalarPermisosPreferencias(ModulosDatos &modulos, Preferencias &preferencias)
{
    PermisosUsuario *permisos = PermisosUsuario::instancia();
    if (!permisos)
        permisos = new PermisosUsuario(modulos.datosRMAProveedores->IBTProveedores,
                                       modulos.contexto, modulos.datos.get());
    modulos.datosRMAClientes->usarPreferencias(preferencias);
    // The notification texts live in their template files, read with the preferences and
    // written when the preferences screen is accepted.
    AlmacenTextosAvisos::instalar(&PlantillasAvisosEnFicheros::delPrograma());
    Preferencias *p = &preferencias;
    TDatos::leerPreferencias = [p](ModulosDatos &m) { LeerPreferencias(m, *p); };
    TDatos::comprobarFilaPermisos = [](ModulosDatos &) {
        if (PermisosUsuario *x = PermisosUsuario::instancia()) x->comprobarFilaPermisos();
    };
    // Without the permissions service nothing is known to be allowed.
    TDatos::permisoLectura = [](const QString &columna) {
        PermisosUsuario *x = PermisosUsuario::instancia();
        return x && x->PermisoLectura(columna);
    };
    return *permisos;
}

} // namespace rma
