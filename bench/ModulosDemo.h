#pragma once

// The data modules attached to a demo database, working as the demo user in the demo company,
// with the customer RMA preferences the demo's series and SAT warehouse.
#include "app/ModulosDatos.h"
#include "contexto/Preferencias.h"
#include "herramientas/demo/ConstructorDemo.h"
#include "rma_clientes/TDatosRMAClientes.h"
#include "rma_proveedores/TDatosRMAProveedores.h"

namespace rma {

struct ModulosDemo
{
    explicit ModulosDemo(const ParametrosConexion &p)
    {
        ContextoTrabajo &ctx = modulos.contexto;
        ctx.IdEmpresa = ConstructorDemo::kIdEmpresaDemo;
        ctx.IdGrupoEmpresas = ConstructorDemo::kIdGrupo;
        ctx.IdUsuario = ConstructorDemo::kIdUsuarioDemo;
        ctx.Usuario = QStringLiteral("DEMO");
        modulos.datosRMAProveedores->IBDBRmaProveedores.conectar(p);
        preferencias.SerieC = ConstructorDemo::kIdSerieRmaClientes;
        preferencias.AlmacenC = ConstructorDemo::kIdAlmacenSat;
        modulos.datosRMAClientes->usarPreferencias(preferencias);
    }

    TDatosRMAClientes &rma() { return *modulos.datosRMAClientes; }
    Transaccion &transaccion() { return modulos.datosRMAProveedores->IBTProveedores; }

    ModulosDatos modulos;
    Preferencias preferencias;
};

} // namespace rma
