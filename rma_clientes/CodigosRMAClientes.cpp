#include "rma_clientes/CodigosRMAClientes.h"

namespace rma {

namespace {

const CodigoRMA *buscar(const QList<CodigoRMA> &tabla, const QString &codigo)
{
    const QString c = codigo.trimmed();
    for (const CodigoRMA &x : tabla)
        if (x.codigo == c)
            return &x;
    return nullptr;
}

CodigoRMA codigo(const QString &c, const QString &texto, const QString &textoFiltro = {})
{
    return {c, texto, textoFiltro.isEmpty() ? texto : textoFiltro};
}

} // namespace

const QList<CodigoRMA> &CodigosRMAClientes::estadosCabecera()
{
    static const QList<CodigoRMA> tabla = {
        codigo(EstadoPendiente, QStringLiteral("Pendiente Solución")),
        codigo(EstadoSolucionado, QStringLiteral("Solucionado")),
    };
    return tabla;
}

const QList<CodigoRMA> &CodigosRMAClientes::situaciones()
{
    static const QList<CodigoRMA> tabla = {
        codigo(SituacionPendienteGestion, QStringLiteral("Pendiente de Gestión")),
        codigo(SituacionEnviadoProveedor, QStringLiteral("Enviado al Proveedor")),
        codigo(SituacionDevueltoProveedor, QStringLiteral("Devuelto por el Proveedor")),
        codigo(SituacionPendienteEnvio, QStringLiteral("Pendiente de Envío")),
        codigo(SituacionAbonadoSinArreglo, QStringLiteral("Abonado / Sin Arreglo / Sin Avería")),
        codigo(SituacionEnviadoCliente, QStringLiteral("Enviado al Cliente")),
        codigo(SituacionRetornadoAlmacen, QStringLiteral("Retornado al Almacén")),
        codigo(SituacionEntregadoAlmacen, QStringLiteral("Entregado al Almacén")),
        codigo(SituacionRetornoPendiente, QStringLiteral("Retorno Pendiente")),
        codigo(SituacionAbonoComercial, QStringLiteral("Abono Comercial")),
        codigo(SituacionNoRecepcionado, QStringLiteral("No Recepcionado")),
    };
    return tabla;
}

const QList<CodigoRMA> &CodigosRMAClientes::tiposSolucion()
{
    static const QList<CodigoRMA> tabla = {
        codigo(SolucionPendiente, QStringLiteral("Pendiente Solución"), QStringLiteral("Pendiente")),
        codigo(SolucionAbonado, QStringLiteral("Abonado")),
        codigo(SolucionReposicion, QStringLiteral("Reposicionado"), QStringLiteral("Reposición")),
        codigo(SolucionReparado, QStringLiteral("Reparado")),
        codigo(SolucionCambio, QStringLiteral("Cambiado"), QStringLiteral("Cambio")),
        codigo(SolucionSinArreglo, QStringLiteral("Sin Arreglo")),
        codigo(SolucionSinAveria, QStringLiteral("Sin Avería")),
    };
    return tabla;
}

QString CodigosRMAClientes::textoEstadoCabecera(const QString &c)
{
    const CodigoRMA *x = buscar(estadosCabecera(), c);
    return x ? x->texto : QString();
}

QString CodigosRMAClientes::textoSituacion(const QString &c)
{
    const CodigoRMA *x = buscar(situaciones(), c);
    return x ? x->texto : QString();
}

QString CodigosRMAClientes::textoSituacionConCodigo(const QString &c)
{
    const CodigoRMA *x = buscar(situaciones(), c);
    return x ? QStringLiteral("(%1) %2").arg(x->codigo, x->texto) : QString();
}

QString CodigosRMAClientes::textoTipoSolucion(const QString &c)
{
    const CodigoRMA *x = buscar(tiposSolucion(), c.trimmed().isEmpty() ? SolucionPendiente : c);
    return x ? x->texto : QString();
}

QString CodigosRMAClientes::textoFiltroTipoSolucion(const QString &c)
{
    const CodigoRMA *x = buscar(tiposSolucion(), c.trimmed().isEmpty() ? SolucionPendiente : c);
    return x ? x->textoFiltro : QString();
}

bool CodigosRMAClientes::esSituacionDeCierre(const QString &c)
{
    const QString s = c.trimmed();
    return s == SituacionEnviadoCliente || s == SituacionRetornadoAlmacen
        || s == SituacionNoRecepcionado || s == SituacionAbonadoSinArreglo;
}

} // namespace rma
