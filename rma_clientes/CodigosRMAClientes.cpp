/*
 * Turns the codes stored in the customer RMA columns into the texts that screens and filters show.
 * Three static tables are built once, on first use, and searched by a linear lookup that trims the
 * code first. Every text accessor returns an empty string when the code is not in its table. The
 * solution-type accessors read an empty code as pending, and one predicate picks out the line
 * situations that close a header.
 */
#include "rma_clientes/CodigosRMAClientes.h"

namespace rma {

namespace {

// Compares the trimmed code with each entry in table order and returns a pointer into the static
// table, which lives as long as the program; " E " finds the "E" entry, and an unknown code gives
// nullptr.
const CodigoConTexto *buscar(const QList<CodigoConTexto> &tabla, const QString &codigo)
{
    const QString c = codigo.trimmed();
    for (const CodigoConTexto &x : tabla)
        if (x.codigo == c)
            return &x;
    return nullptr;
}

// The filter text falls back to the display text, so only the solution types that are named
// differently in filters pass a third argument; "Abonado" gets "Abonado" for both.
CodigoConTexto codigo(const QString &c, const QString &texto, const QString &textoFiltro = {})
{
    return {c, texto, textoFiltro.isEmpty() ? texto : textoFiltro};
}

} // namespace

const QList<CodigoConTexto> &CodigosRMAClientes::estadosCabecera()
{
    // A function-local static built on the first call, so the reference handed out stays valid for
    // callers to keep.
    static const QList<CodigoConTexto> tabla = {
        codigo(EstadoPendiente, QStringLiteral("Pendiente Solución")),
        codigo(EstadoSolucionado, QStringLiteral("Solucionado")),
    };
    return tabla;
}

const QList<CodigoConTexto> &CodigosRMAClientes::situaciones()
{
    static const QList<CodigoConTexto> tabla = {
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

const QList<CodigoConTexto> &CodigosRMAClientes::tiposSolucion()
{
    static const QList<CodigoConTexto> tabla = {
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
    const CodigoConTexto *x = buscar(estadosCabecera(), c);
    return x ? x->texto : QString();
}

QString CodigosRMAClientes::textoSituacion(const QString &c)
{
    const CodigoConTexto *x = buscar(situaciones(), c);
    return x ? x->texto : QString();
}

QString CodigosRMAClientes::textoSituacionConCodigo(const QString &c)
{
    const CodigoConTexto *x = buscar(situaciones(), c);
    // "E" gives "(E) Enviado al Proveedor"; the code shown is the table's own, already without
    // blanks.
    return x ? QStringLiteral("(%1) %2").arg(x->codigo, x->texto) : QString();
}

QString CodigosRMAClientes::textoTipoSolucion(const QString &c)
{
    // A blank or whitespace-only code is looked up as SolucionPendiente, so "" gives "Pendiente
    // Solución".
    const CodigoConTexto *x = buscar(tiposSolucion(), c.trimmed().isEmpty() ? SolucionPendiente : c);
    return x ? x->texto : QString();
}

QString CodigosRMAClientes::textoFiltroTipoSolucion(const QString &c)
{
    // The same fallback as textoTipoSolucion, but it returns the filter name: "" and "P" give
    // "Pendiente", and "O" gives "Reposición".
    const CodigoConTexto *x = buscar(tiposSolucion(), c.trimmed().isEmpty() ? SolucionPendiente : c);
    return x ? x->textoFiltro : QString();
}

bool CodigosRMAClientes::esSituacionDeCierre(const QString &c)
{
    // Trimmed, so a value with trailing blanks such as "C " still counts; only these four of the
    // eleven situations close, while "A" and "G" do not.
    const QString s = c.trimmed();
    return s == SituacionEnviadoCliente || s == SituacionRetornadoAlmacen
        || s == SituacionNoRecepcionado || s == SituacionAbonadoSinArreglo;
}

} // namespace rma
