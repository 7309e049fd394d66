/*
 * Builds the process's data modules and keeps a pointer to the first set created, which the free
 * accessors return. Only that first set registers the report datasets and publishes its context
 * and state. Its destructor undoes all three; later sets neither register nor unregister anything.
 */
#include "app/ModulosDatos.h"

#include "app/ConjuntosInformesModulo.h"

namespace rma {

namespace {
ModulosDatos *g_actual = nullptr;

ModulosDatos &exigirActual()
{
    // Reaching an accessor before any set exists, or after the first is destroyed, fails this
    // assertion in debug builds.
    Q_ASSERT_X(g_actual, "ModulosDatos", "los módulos de datos aún no existen");
    return *g_actual;
}
} // namespace

// Members are built in declaration order. The supplier module comes first because the others take
// its IBTProveedores connection, and contexto, declared earlier, is already built when the
// customers module receives it.
ModulosDatos::ModulosDatos()
    : datosRMAProveedores(std::make_unique<TDatosRMAProveedores>()),
      datosRMAClientes(std::make_unique<TDatosRMAClientes>(*datosRMAProveedores, contexto)),
      datosInformes(std::make_unique<TDatosInformes>(datosRMAProveedores->IBTProveedores)),
      datos(std::make_unique<TDatos>(datosRMAProveedores->IBTProveedores))
{
    datosRMAClientes->instalarReglasLineas(datos->tLineasRMAClientes);
    datosInformes->usarContexto(&contexto);
    if (!g_actual) {
        g_actual = this;
        // Registration comes after every module exists, since the registered lambdas keep
        // references to them.
        registrarConjuntosInformes(*this);
        ContextoTrabajo::fijarActual(&contexto);
        EstadoCompartido::fijarActual(&estado);
    }
}

ModulosDatos::~ModulosDatos()
{
    if (g_actual == this) {
        g_actual = nullptr;
        retirarConjuntosInformes();
        ContextoTrabajo::fijarActual(nullptr);
        EstadoCompartido::fijarActual(nullptr);
    }
    // Members go in reverse order: TDatos first, the connection's owner last.
}

ModulosDatos *ModulosDatos::actual()
{
    return g_actual;
}

ContextoTrabajo &Contexto()
{
    return exigirActual().contexto;
}

EstadoCompartido &EstadoPrincipal()
{
    return exigirActual().estado;
}

TDatosRMAProveedores &DatosRMAProveedores()
{
    return *exigirActual().datosRMAProveedores;
}

TDatosRMAClientes &DatosRMAClientes()
{
    return *exigirActual().datosRMAClientes;
}

TDatosInformes &DatosInformes()
{
    return *exigirActual().datosInformes;
}

TDatos &Datos()
{
    return *exigirActual().datos;
}

} // namespace rma
