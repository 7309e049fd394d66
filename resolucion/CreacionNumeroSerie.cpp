/*
 * Creates a NUMEROSSERIE row for a serial typed at reception and returns its generated id. The
 * typed text loses its leading blanks, and a blank text stops before any database work. On the
 * supplier side the warranty dates are first read from the unit sent on the supplier line. Then
 * the (serial, article) pair is checked for an existing row, and only when none exists is the row
 * inserted, all inside one unit of work. columnaSerieLineaCliente picks the customer-line column
 * the caller stores the new id in.
 */
#include "resolucion/CreacionNumeroSerie.h"

#include "data/Sentencia.h"
#include "data/Transaccion.h"
#include "data/UnidadDeTrabajo.h"

#include <QDateTime>

namespace rma {

namespace {

// Skips only the leading characters that QChar::isSpace accepts and keeps trailing ones, so "  AB
// 1 " becomes "AB 1 ". An all-blank text gives an empty string.
QString sinBlancosIniciales(const QString &texto)
{
    qsizetype i = 0;
    while (i < texto.size() && texto.at(i).isSpace())
        ++i;
    return texto.mid(i);
}

} // namespace

// true gives NUMSERIENUEVO and false gives NUMSERIEENTRADA.
QString columnaSerieLineaCliente(bool articuloNuevo)
{
    return articuloNuevo ? QStringLiteral("NUMSERIENUEVO") : QStringLiteral("NUMSERIEENTRADA");
}

std::optional<int> CrearArticulo(Transaccion &transaccion, const DatosCrearArticulo &datos,
                                 int idUsuario)
{
    const QString numeroSerie = sinBlancosIniciales(datos.numeroSerie);
    // A blank serial returns here, before the unit of work is opened, so nothing is read or
    // written.
    if (numeroSerie.isEmpty())
        return std::nullopt;

    UnidadDeTrabajo unidad(transaccion);

    // One timestamp serves as both default warranty dates and as FECHAALTA, so a row with no
    // supplier dates has all three equal.
    const QDateTime ahora = QDateTime::currentDateTime();
    QVariant garantiaCompra = ahora;
    QVariant garantiaVenta = ahora;
    // Supplier side only. A missing line or a NULL column keeps today's value for that date alone,
    // so one date can come from the sent unit and the other from today.
    if (datos.proveedor > 0) {
        const auto enviada = Sentencia::ejecutarUna(
            transaccion,
            QStringLiteral("SELECT N.FECHAGARANTIACOMPRA, N.FECHAGARANTIAVENTA\n"
                           "FROM LINEASRMAPROVEEDORES L\n"
                           "INNER JOIN NUMEROSSERIE N ON (N.IDNUMEROSSERIE = L.NUMSERIESALIDA)\n"
                           "WHERE (L.IDLINRMA = :IDLINRMA)"),
            {{QStringLiteral("IDLINRMA"), datos.idLineaRMA}});
        if (!enviada.isEmpty()) {
            if (!enviada.value(0).isNull())
                garantiaCompra = enviada.value(0);
            if (!enviada.value(1).isNull())
                garantiaVenta = enviada.value(1);
        }
    }

    const auto existente = Sentencia::ejecutarUna(
        transaccion,
        QStringLiteral("SELECT FIRST 1 IDNUMEROSSERIE FROM NUMEROSSERIE\n"
                       "WHERE (NUMEROSERIE = :NUMEROSERIE) AND (ARTICULO = :ARTICULO)"),
        {{QStringLiteral("NUMEROSERIE"), numeroSerie},
         {QStringLiteral("ARTICULO"), datos.articulo}});
    // The duplicate check runs after the warranty read. An existing pair confirms the unit with
    // nothing written and returns no id.
    if (!existente.isEmpty()) {
        unidad.confirmar();
        return std::nullopt;
    }

    const bool deCliente = datos.cliente > 0;
    const bool deProveedor = datos.proveedor > 0;
    // A blank state and ids of 0 or less bind as NULL. The RMA line id goes to the customer
    // column, the supplier column or both, depending on which of cliente and proveedor is
    // positive. DISPONIBLE is written as 0.
    const auto nueva = Sentencia::ejecutarUna(
        transaccion,
        QStringLiteral("INSERT INTO NUMEROSSERIE (IDNUMEROSSERIE, NUMEROSERIE, FECHAGARANTIACOMPRA,\n"
                       "FECHAGARANTIAVENTA, DISPONIBLE, OBSERVACIONES, FECHAALTA, USUARIOALTA,\n"
                       "ARTICULO, ESTADO, ALMACEN, IDCLIENTE, LINEARMACLIENTES, IDPROVEEDOR,\n"
                       "LINEARMAPROVEEDORES)\n"
                       "VALUES (GEN_ID(GENIDNUMEROSSERIE, 1), :NUMEROSERIE, :FECHAGARANTIACOMPRA,\n"
                       ":FECHAGARANTIAVENTA, 0, :OBSERVACIONES, :FECHAALTA, :USUARIOALTA,\n"
                       ":ARTICULO, :ESTADO, :ALMACEN, :IDCLIENTE, :LINEARMACLIENTES, :IDPROVEEDOR,\n"
                       ":LINEARMAPROVEEDORES)\n"
                       "RETURNING IDNUMEROSSERIE"),
        {{QStringLiteral("NUMEROSERIE"), numeroSerie},
         {QStringLiteral("FECHAGARANTIACOMPRA"), garantiaCompra},
         {QStringLiteral("FECHAGARANTIAVENTA"), garantiaVenta},
         {QStringLiteral("OBSERVACIONES"), datos.notas},
         {QStringLiteral("FECHAALTA"), ahora},
         {QStringLiteral("USUARIOALTA"), idUsuario},
         {QStringLiteral("ARTICULO"), datos.articulo},
         {QStringLiteral("ESTADO"), datos.estado.isEmpty() ? QVariant() : QVariant(datos.estado)},
         {QStringLiteral("ALMACEN"), datos.almacen > 0 ? QVariant(datos.almacen) : QVariant()},
         {QStringLiteral("IDCLIENTE"), deCliente ? QVariant(datos.cliente) : QVariant()},
         {QStringLiteral("LINEARMACLIENTES"), deCliente ? QVariant(datos.idLineaRMA) : QVariant()},
         {QStringLiteral("IDPROVEEDOR"), deProveedor ? QVariant(datos.proveedor) : QVariant()},
         {QStringLiteral("LINEARMAPROVEEDORES"),
          deProveedor ? QVariant(datos.idLineaRMA) : QVariant()}});
    unidad.confirmar();
    return nueva.value(0).toInt();
}

} // namespace rma
