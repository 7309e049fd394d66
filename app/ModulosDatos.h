#pragma once

#include "contexto/ContextoTrabajo.h"
#include "contexto/EstadoCompartido.h"
#include "contexto/TDatos.h"
#include "informes/TDatosInformes.h"
#include "rma_clientes/TDatosRMAClientes.h"
#include "rma_proveedores/TDatosRMAProveedores.h"

#include <memory>

namespace rma {

// The four data modules of the process and the working context, created in the fixed order
// each later one relies on, and destroyed in the reverse order. The first one created is the
// process-wide one that the accessors below return.
class ModulosDatos
{
public:
    ModulosDatos();
    ~ModulosDatos();
    ModulosDatos(const ModulosDatos &) = delete;
    ModulosDatos &operator=(const ModulosDatos &) = delete;

    ContextoTrabajo contexto;
    EstadoCompartido estado;
    const std::unique_ptr<TDatosRMAProveedores> datosRMAProveedores;
    const std::unique_ptr<TDatosRMAClientes> datosRMAClientes;
    const std::unique_ptr<TDatosInformes> datosInformes;
    const std::unique_ptr<TDatos> datos;

    static ModulosDatos *actual();
};

// The process-wide modules, as the screens reach them.
ContextoTrabajo &Contexto();
EstadoCompartido &EstadoPrincipal();
TDatosRMAProveedores &DatosRMAProveedores();
TDatosRMAClientes &DatosRMAClientes();
TDatosInformes &DatosInformes();
TDatos &Datos();

} // namespace rma
