/*
 * Runs the stock procedure PRINSERTARLINEARMACLIENTE for one customer RMA line.
 * indicadoresStockLinea turns the line's case and reception status into the entry, exit and
 * reception flags, or refuses the combination. ejecutarStockLinea first reads the line's articles
 * and checks the needed movement types. It then creates any missing counter rows and calls the
 * procedure with the flags bound as 1 or 0, all in one unit of work. An optional CacheSentencias
 * serves both the short reads and the prepared procedure call. Without one, each statement is
 * built on the transaction.
 */
#include "resolucion/ProcedimientoStockLinea.h"

#include "data/CacheSentencias.h"
#include "data/Sentencia.h"
#include "data/Transaccion.h"
#include "data/UnidadDeTrabajo.h"
#include "resolucion/ErrorOperacionStock.h"
#include "resolucion/OperacionesStock.h"
#include "resolucion/ReintentoBloqueo.h"
#include "resolucion/TiposMovimientoAlmacen.h"

#include <memory>

namespace rma {

// Abono is refused once the unit was received in the warehouse, and ReparadoSinArregloSinAveria is
// refused until it was. ReposicionOCambio flips one flag according to the reception status. Any
// value outside the four cases also yields no flags.
std::optional<IndicadoresStockLinea> indicadoresStockLinea(CasoStockLinea caso,
                                                           bool recepcionadoEnAlmacen)
{
    switch (caso) {
    case CasoStockLinea::Recepcion:
        return IndicadoresStockLinea{true, false, true};
    case CasoStockLinea::ReposicionOCambio:
        return IndicadoresStockLinea{!recepcionadoEnAlmacen, true, false};
    case CasoStockLinea::Abono:
        if (recepcionadoEnAlmacen) return std::nullopt;
        return IndicadoresStockLinea{true, true, false};
    case CasoStockLinea::ReparadoSinArregloSinAveria:
        if (!recepcionadoEnAlmacen) return std::nullopt;
        return IndicadoresStockLinea{false, true, true};
    }
    return std::nullopt;
}

namespace {

// A short statement, through the cache when there is one.
QVector<QVariant> ejecutarUna(Transaccion &t, CacheSentencias *cache, const QString &sql,
                              const QVariantHash &parametros)
{
    return cache ? cache->ejecutarUna(sql, parametros) : Sentencia::ejecutarUna(t, sql, parametros);
}

// The movement type must exist (the procedure refuses a missing one too; asking first gives
// the user a clear text).
void exigirTipo(Transaccion &t, CacheSentencias *cache, const QString &codigo)
{
    // Without a cache the check is left to TiposMovimientoAlmacen::idPorCodigo, and its result is
    // discarded.
    if (!cache) {
        TiposMovimientoAlmacen::idPorCodigo(t, codigo);
        return;
    }
    const auto fila = cache->ejecutarUna(
        QStringLiteral("SELECT FIRST 1 IDTIPOSMOVIMIENTOSALMACEN FROM TIPOSMOVIMIENTOSALMACEN "
                       "WHERE (CODIGO = :CODIGO) ORDER BY IDTIPOSMOVIMIENTOSALMACEN"),
        {{QStringLiteral("CODIGO"), codigo}});
    // A missing row and a NULL id are refused alike, with the same text that
    // TiposMovimientoAlmacen builds.
    if (fila.isEmpty() || fila.value(0).isNull())
        throw ErrorOperacionStock(TiposMovimientoAlmacen::textoTipoInexistente(codigo));
}

} // namespace

void ejecutarStockLinea(Transaccion &transaccion, const LlamadaStockLinea &llamada,
                        CacheSentencias *sentencias)
{
    UnidadDeTrabajo unidad(transaccion);

    // COALESCE turns a missing article into 0, and AsegurarFilaStock skips an id of 0. The error
    // below is raised before anything is written.
    const auto linea = ejecutarUna(
        transaccion, sentencias,
        QStringLiteral("SELECT COALESCE(ARTICULONUEVO, 0), COALESCE(ARTICULOENTRADA, 0) "
                       "FROM LINEASRMACLIENTES WHERE (IDLINRMA = :IDLINRMA)"),
        {{QStringLiteral("IDLINRMA"), llamada.idLinea}});
    if (linea.isEmpty())
        throw ErrorOperacionStock(
            QStringLiteral("No existe la línea de RMA %1. No se ha realizado ningún movimiento "
                           "de stock.")
                .arg(llamada.idLinea));
    if (llamada.indicadores.entrada) {
        exigirTipo(transaccion, sentencias, TiposMovimientoAlmacen::EntradaRMACliente);
        // The procedure moves the stock of an existing row only: an article never kept in the
        // entry warehouse would get its movement and no stock.
        AsegurarFilaStock(transaccion, linea.value(1).toInt(), llamada.almacenEntrada, sentencias);
    }
    // The exit is prepared only when the line has a new article. With ARTICULONUEVO 0, the type
    // check and the row are skipped even if the exit flag is set.
    if (llamada.indicadores.salida && linea.value(0).toInt() != 0) {
        exigirTipo(transaccion, sentencias, TiposMovimientoAlmacen::SalidaRMACliente);
        // The same for the exit: a replacement taken from a warehouse that never kept the
        // article must leave its stock at minus the quantity, as its movement says.
        AsegurarFilaStock(transaccion, linea.value(0).toInt(), llamada.almacenSalida, sentencias);
    }

    const QString sql = QStringLiteral(
        "EXECUTE PROCEDURE PRINSERTARLINEARMACLIENTE :PARALMACENENTRADA, :PARALMACENSALIDA, "
        ":PARIDLINEA, :PAREMPRESA, :PARRMAASIGNADO, :PARREALIZARENTRADA, :PARREALIZARSALIDA, "
        ":PARRECEPCION");
    // The cache keeps its own prepared statement. Otherwise one is prepared here and owned by this
    // call.
    std::unique_ptr<Sentencia> propia;
    if (!sentencias) {
        propia = std::make_unique<Sentencia>(transaccion);
        propia->preparar(sql);
    }
    Sentencia &s = sentencias ? sentencias->preparada(sql) : *propia;
    s.fijar(QStringLiteral("PARALMACENENTRADA"), llamada.almacenEntrada);
    s.fijar(QStringLiteral("PARALMACENSALIDA"), llamada.almacenSalida);
    s.fijar(QStringLiteral("PARIDLINEA"), llamada.idLinea);
    s.fijar(QStringLiteral("PAREMPRESA"), llamada.empresa);
    s.fijar(QStringLiteral("PARRMAASIGNADO"), llamada.rmaAsignado);
    s.fijar(QStringLiteral("PARREALIZARENTRADA"), llamada.indicadores.entrada ? 1 : 0);
    s.fijar(QStringLiteral("PARREALIZARSALIDA"), llamada.indicadores.salida ? 1 : 0);
    s.fijar(QStringLiteral("PARRECEPCION"), llamada.indicadores.recepcion ? 1 : 0);
    ejecutarReintentandoBloqueos(s);
    // The owned statement is destroyed before the unit is confirmed. A cached statement stays with
    // the cache.
    propia.reset();

    unidad.confirmar();
}

} // namespace rma
