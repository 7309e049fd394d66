#include "app/ConjuntosInformesModulo.h"

#include "app/ModulosDatos.h"
#include "informes/RegistroConjuntosInforme.h"

namespace rma {

namespace {

using F = ClasePlantilla;

// A dataset that follows the record in hand: read again where it stands, unless the user is
// editing it (the print then shows what is on screen).
void refrescar(ConjuntoDatosSql &ds)
{
    if (ds.activo() && !ds.enEdicion())
        ds.refrescar();
}

int cabeceraActual(TDatosRMAClientes &clientes)
{
    TbvIBDataSet &c = clientes.IBDSETCabeceraRMAClientes;
    return c.activo() && !c.vacio() ? c.campo(QStringLiteral("IDCABRMA")).comoEntero() : 0;
}

} // namespace

void registrarConjuntosInformes(ModulosDatos &modulos)
{
    RegistroConjuntosInforme &r = RegistroConjuntosInforme::instancia();
    r.vaciar();
    // The lambdas keep references to the modules themselves, which outlive the registry's
    // entries (retirarConjuntosInformes runs before they go).
    TDatosRMAProveedores *const pProv = modulos.datosRMAProveedores.get();
    TDatosRMAClientes *const pClientes = modulos.datosRMAClientes.get();
    TDatosInformes *const pInformes = modulos.datosInformes.get();
    ContextoTrabajo *const pCtx = &modulos.contexto;

    const auto empresa = [&prov = *pProv, &ctx = *pCtx](FuentesInforme &f) {
        if (!prov.IBDSETEmpresa.activo())
            prov.abrirEmpresa(ctx.IdEmpresa);
        f.anadir(QStringLiteral("IBDSETEmpresa"), &prov.IBDSETEmpresa);
    };
    r.registrarEnTodos(F::Formulario, empresa);
    r.registrarEnTodos(F::Listado, empresa);

    r.registrar(F::Formulario, 4500, [&prov = *pProv](FuentesInforme &f) {
        refrescar(prov.IBDSETCabecerasRmaProveedores);
        f.anadir(QStringLiteral("IBDSETCabecerasRmaProveedores"), &prov.IBDSETCabecerasRmaProveedores);
    });

    r.registrar(F::Formulario, 4700, [&clientes = *pClientes, &informes = *pInformes](FuentesInforme &f) {
        refrescar(clientes.IBDSETCabeceraRMAClientes);
        // Without an RMA on screen the datasets are opened empty: the designer lists their
        // fields.
        if (!clientes.IBDSETCabeceraRMAClientes.activo())
            clientes.abrirRMA(0);
        const int id = cabeceraActual(clientes);
        TbvIBDataSet &lineas = clientes.IBDSETLineasRMAClientes;
        if ((id > 0 || !lineas.activo()) && !lineas.enEdicion()) {
            if (lineas.activo())
                lineas.cerrar();
            lineas.ParamByName(QStringLiteral("CABRMA"), id);
            lineas.abrir();
        }
        // Open also without an RMA on screen (no rows): the designer lists their fields.
        TbvIBQuery &totales = clientes.TotalAFacturar;
        if (totales.activo())
            totales.cerrar();
        totales.ParamByName(QStringLiteral("IDCABRMA"), id);
        totales.abrir();
        informes.AbrirRMACliente(id);
        if (!informes.RxDatosSeleccion.activo())
            informes.RxDatosSeleccion.abrir();
        f.anadir(QStringLiteral("RxDatosSeleccion"), &informes.RxDatosSeleccion);
        f.anadir(QStringLiteral("TotalAFacturar"), &clientes.TotalAFacturar);
        f.anadir(QStringLiteral("IBDSETCabeceraRmaClientes"), &clientes.IBDSETCabeceraRMAClientes);
        f.anadir(QStringLiteral("IBDSETLineasRmaClientes"), &lineas);
        f.anadir(QStringLiteral("qRMACliente"), &informes.qRMACliente);
        f.anadir(QStringLiteral("IBQLinRMAClientes"), &informes.IBQLinRMAClientes);
    });

    r.registrar(F::Listado, 4650, [&clientes = *pClientes, &ctx = *pCtx](FuentesInforme &f) {
        TbvIBQuery &q = clientes.qResultadoConsulta1;
        if (!q.activo()) {
            q.ParamByName(QStringLiteral("EMPRESA"), ctx.IdEmpresa);
            q.abrir();
        }
        f.anadir(QStringLiteral("qResultadoConsulta1"), &q);
    });

    r.registrar(F::Listado, 4652, [&clientes = *pClientes, &informes = *pInformes](FuentesInforme &f) {
        TbvIBQuery &q = informes.qHistorial;
        // The history screen gives the query its own statement and opens it; otherwise it is
        // the history of the RMA in hand.
        if (!q.activo()) {
            q.ParamByName(QStringLiteral("PARIDCABRMA"), cabeceraActual(clientes));
            q.abrir();
        }
        f.anadir(QStringLiteral("qHistorial"), &q);
    });

    r.registrar(F::Listado, 4701, [&prov = *pProv](FuentesInforme &f) {
        f.anadir(QStringLiteral("IBDSetUsuarios"), &prov.IBDSETUsuarios);
    });
}

void retirarConjuntosInformes()
{
    RegistroConjuntosInforme::instancia().vaciar();
}

} // namespace rma
