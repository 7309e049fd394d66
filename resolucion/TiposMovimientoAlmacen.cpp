/*
 * Looks up stock movement types in TIPOSMOVIMIENTOSALMACEN and turns a missing type into
 * ErrorOperacionStock, all with the same message. A code resolves to one id, nuevoMovimiento also
 * draws a new movement id in the same query, and exigirId only checks that a fixed id exists.
 */
#include "resolucion/TiposMovimientoAlmacen.h"

#include "data/Sentencia.h"
#include "resolucion/ErrorOperacionStock.h"

namespace rma {

QString TiposMovimientoAlmacen::textoTipoInexistente(const QString &codigo)
{
    return QStringLiteral("No existe el tipo de movimiento de almacén \"%1\". "
                          "No se ha realizado ningún movimiento de stock.")
        .arg(codigo);
}

int TiposMovimientoAlmacen::idPorCodigo(Transaccion &transaccion, const QString &codigo)
{
    // FIRST 1 with ORDER BY takes the lowest id when the same code appears more than once.
    const auto fila = Sentencia::ejecutarUna(
        transaccion,
        QStringLiteral("SELECT FIRST 1 IDTIPOSMOVIMIENTOSALMACEN FROM TIPOSMOVIMIENTOSALMACEN "
                       "WHERE (CODIGO = :CODIGO) ORDER BY IDTIPOSMOVIMIENTOSALMACEN"),
        {{QStringLiteral("CODIGO"), codigo}});
    // No row and a null id are refused alike, before any movement can be written.
    if (fila.isEmpty() || fila.value(0).isNull())
        throw ErrorOperacionStock(textoTipoInexistente(codigo));
    return fila.value(0).toInt();
}

TiposMovimientoAlmacen::TipoYMovimiento
TiposMovimientoAlmacen::nuevoMovimiento(Transaccion &transaccion, const QString &codigo)
{
    // Reads the type and the next GENIDMOVIMIENTOSALMACEN value in one statement.
    const auto fila = Sentencia::ejecutarUna(
        transaccion,
        QStringLiteral("SELECT FIRST 1 IDTIPOSMOVIMIENTOSALMACEN, "
                       "GEN_ID(GENIDMOVIMIENTOSALMACEN, 1) AS IDMOVIMIENTO "
                       "FROM TIPOSMOVIMIENTOSALMACEN WHERE (CODIGO = :CODIGO) "
                       "ORDER BY IDTIPOSMOVIMIENTOSALMACEN"),
        {{QStringLiteral("CODIGO"), codigo}});
    if (fila.isEmpty() || fila.value(0).isNull())
        throw ErrorOperacionStock(textoTipoInexistente(codigo));
    return {fila.value(0).toInt(), fila.value(1).toInt()};
}

void TiposMovimientoAlmacen::exigirId(Transaccion &transaccion, int id)
{
    const auto fila = Sentencia::ejecutarUna(
        transaccion,
        QStringLiteral("SELECT COUNT(*) FROM TIPOSMOVIMIENTOSALMACEN "
                       "WHERE (IDTIPOSMOVIMIENTOSALMACEN = :ID)"),
        {{QStringLiteral("ID"), id}});
    // COUNT(*) always returns one row, so a zero marks a missing id; the message shows the id as
    // text in place of a code.
    if (fila.value(0).toInt() == 0)
        throw ErrorOperacionStock(textoTipoInexistente(QString::number(id)));
}

} // namespace rma
