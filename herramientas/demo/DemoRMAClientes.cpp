/*
 * Writes sample customer RMAs into a demo database through the module's own data classes.
 * completarDemoModulo first runs the module's database update over an admin connection and refuses
 * any failed statement. It then calls the parameters overload of crearRMAClientesDemo, which
 * builds a fresh ModulosDatos with the demo company, group, user and currency and attaches it. The
 * ModulosDatos overload plans the RMAs, writes them and commits through the supplier module's
 * transaction, while PreferenciasDemo swaps in the demo series and SAT warehouse for the duration.
 */
#include "herramientas/demo/DemoRMAClientes.h"

#include "app/ActualizacionBD.h"
#include "app/ModulosDatos.h"
#include "contexto/Preferencias.h"
#include "contexto/TDatos.h"
#include "herramientas/demo/ConstructorDemo.h"
#include "herramientas/demo/InternoRMAClientesDemo.h"
#include "rma_clientes/TDatosRMAClientes.h"
#include "rma_proveedores/TDatosRMAProveedores.h"

#include <stdexcept>
#include <vector>

namespace rma {

using demo::rma_clientes::escribirRMAClientes;
using demo::rma_clientes::planificarRMAClientes;
using demo::rma_clientes::PlanRMA;
using demo::rma_clientes::u;

namespace {

// The module's preferences for the demo while the RMAs are written, the former ones after.
class PreferenciasDemo
{
public:
    // m_anteriores is taken before usarPreferencias installs m_demo. m_demo starts as a copy of
    // the current preferences, so only the series and warehouse differ, and the destructor puts
    // the former object back even when writing throws.
    explicit PreferenciasDemo(TDatosRMAClientes &rma)
        : m_rma(rma), m_anteriores(&rma.preferencias()), m_demo(rma.preferencias())
    {
        m_demo.SerieC = ConstructorDemo::kIdSerieRmaClientes;
        m_demo.AlmacenC = ConstructorDemo::kIdAlmacenSat;
        m_rma.usarPreferencias(m_demo);
    }
    ~PreferenciasDemo() { m_rma.usarPreferencias(*m_anteriores); }
    PreferenciasDemo(const PreferenciasDemo &) = delete;
    PreferenciasDemo &operator=(const PreferenciasDemo &) = delete;

private:
    TDatosRMAClientes &m_rma;
    // Points at the object in use before the swap; that object must stay alive until the
    // destructor restores it.
    Preferencias *m_anteriores;
    Preferencias m_demo;
};

} // namespace

ResultadoRMAClientesDemo crearRMAClientesDemo(ModulosDatos &modulos,
                                              const OpcionesRMAClientesDemo &opciones)
{
    // A count of zero is allowed and returns an empty result after the checks below, without
    // touching preferences or the database.
    if (opciones.cuantas < 0)
        throw ErrorDemo(u("El número de RMAs de demostración no puede ser negativo."));
    const ContextoTrabajo &ctx = modulos.contexto;
    if (ctx.IdEmpresa != ConstructorDemo::kIdEmpresaDemo)
        throw ErrorDemo(
            u("Las RMAs de demostración son de la empresa %1 (el contexto es de la %2).")
                .arg(ConstructorDemo::kIdEmpresaDemo)
                .arg(ctx.IdEmpresa));
    // Without the process-wide general module the change history would go elsewhere or nowhere.
    if (TDatos::instancia() != modulos.datos.get())
        throw std::logic_error("crearRMAClientesDemo: los módulos no son los del proceso");

    ResultadoRMAClientesDemo resultado;
    if (opciones.cuantas == 0) return resultado;
    TDatosRMAClientes &rma = *modulos.datosRMAClientes;
    Transaccion &t = modulos.datosRMAProveedores->IBTProveedores;
    // Declared after the zero-count return so that an empty run changes no preferences. The former
    // preferences come back when the function returns.
    PreferenciasDemo preferencias(rma);

    const std::vector<PlanRMA> plan =
        planificarRMAClientes(t, opciones, ctx.IdEmpresa, ctx.IdGrupoEmpresas, opciones.cuantas);
    // Committed between planning and writing, and again after the two datasets are closed.
    t.commitRetaining();
    escribirRMAClientes(modulos, rma, plan, resultado);
    rma.IBDSETLineasRMAClientes.cerrar();
    rma.IBDSETCabeceraRMAClientes.cerrar();
    t.commitRetaining();
    return resultado;
}

ResultadoRMAClientesDemo crearRMAClientesDemo(const ParametrosConexion &parametros,
                                              const OpcionesRMAClientesDemo &opciones)
{
    // The other overload requires this ModulosDatos's data module to be the process-wide TDatos
    // instance, so no other modules may exist yet.
    if (ModulosDatos::actual() || TDatos::instancia())
        throw std::logic_error("crearRMAClientesDemo: ya hay módulos de datos en el proceso");
    ModulosDatos modulos;
    ContextoTrabajo &ctx = modulos.contexto;
    // Sets the context to the fixed demo ids, so the company check of the other overload passes.
    ctx.IdEmpresa = ConstructorDemo::kIdEmpresaDemo;
    ctx.IdGrupoEmpresas = ConstructorDemo::kIdGrupo;
    ctx.IdUsuario = ConstructorDemo::kIdUsuarioDemo;
    ctx.Usuario = ConstructorDemo::usuarioDemo();
    ctx.ParIDMonedaEmpresa = ConstructorDemo::kIdMonedaEuro;
    // Only the supplier module's database is attached here, and its transaction is the one the
    // other overload plans and commits through.
    modulos.datosRMAProveedores->IBDBRmaProveedores.conectar(parametros);
    return crearRMAClientesDemo(modulos, opciones);
}

ResultadoRMAClientesDemo completarDemoModulo(const ParametrosConexion &parametros,
                                             const OpcionesRMAClientesDemo &opciones,
                                             const QString &carpetaRegistros,
                                             const std::function<void(const QString &)> &progreso)
{
    // Counts failed statements across every update step. The admin connection closes at the end of
    // the block, before the RMAs attach.
    int fallos = 0;
    {
        Conexion administrador;
        administrador.conectar(parametros);
        const ResultadoActualizacion r =
            ActualizacionBD(administrador, carpetaRegistros).ActualizarBD();
        for (const ResultadoPasoActualizacion &paso : r.pasos)
            fallos += static_cast<int>(paso.fallos.size());
    }
    // On a new demo database every statement must go through: anything else is a fault here.
    if (fallos > 0)
        throw ErrorDemo(u("La actualización de la base de datos del módulo tuvo %1 sentencias con "
                          "error (véanse los ficheros Actualizacion_RMA_*.log de %2).")
                            .arg(fallos)
                            .arg(carpetaRegistros));
    // progreso may be empty, and each report is skipped in that case.
    if (progreso) progreso(u("Tablas del módulo RMA creadas."));
    const ResultadoRMAClientesDemo resultado = crearRMAClientesDemo(parametros, opciones);
    if (progreso) progreso(u("RMAs de clientes de demostración: %1").arg(resultado.cabeceras));
    return resultado;
}

} // namespace rma
