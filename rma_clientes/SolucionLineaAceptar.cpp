/*
 * Settles a customer RMA line. Cancelar clears the solution in the edit buffer, Aceptar validates
 * and saves it with its stock and document consequences, and Cerrar saves a pending credit or
 * unrepaired solution when the screen closes. Aceptar asks every question before it opens one
 * UnidadDeTrabajo. Inside that unit it marks and posts the line, runs the stock routine, the
 * optional credit note, the stock exits, serial marking and the damaged-goods move, then commits
 * and reloads the RMA. Each step rereads the posted row with leerFila, because earlier steps in
 * the same transaction change it. m_unidadEnAveriados, set in rutinaStock, keeps later steps from
 * moving the unit twice.
 */
#include "rma_clientes/SolucionLinea.h"

#include "contexto/ContextoTrabajo.h"
#include "contexto/EstadoCompartido.h"
#include "contexto/Preferencias.h"
#include "data/Importe.h"
#include "data/Mensajes.h"
#include "data/Sentencia.h"
#include "data/Transaccion.h"
#include "data/UnidadDeTrabajo.h"
#include "resolucion/AlbaranAbono.h"
#include "resolucion/CreacionNumeroSerie.h"
#include "resolucion/OperacionesSerie.h"
#include "resolucion/OperacionesStock.h"
#include "resolucion/ProcedimientoStockLinea.h"
#include "rma_clientes/AsignacionLinea.h"
#include "rma_clientes/EdicionLinea.h"
#include "rma_clientes/RecepcionLinea.h"
#include "rma_clientes/SolucionLineaInterno.h"
#include "rma_clientes/TDatosRMAClientes.h"

#include <QLocale>
#include <QPointer>

#include <cstdlib>
#include <utility>

namespace rma {

using namespace edicion_linea;
using namespace solucion_linea;

namespace {

// The line as the database has it, for the steps that follow its post.
struct FilaLinea
{
    int cabecera = 0;
    int articuloEntrada = 0;
    int almacenEntrada = 0;
    int serieEntrada = 0;
    int serieNueva = 0;
    double cantidadEntrada = 0;
    // Compared with 1 as "received"; rutinaStock, traspasoReparacion and the stock exit in Aceptar
    // branch on it.
    int recepcionado = 0;
    int generadoEntrada = 0;
    int movSalida = 0;
    int almacenAveriado = 0;
    int fabricante = 0;
    // True when the line carries either supplier-RMA link (IDCABRMAPRO or LINEARMAPRO non-zero),
    // the same test Aceptar makes on the edit buffer.
    bool enlazadaProveedor = false;
    int averia = 0;
    int localizacion = 0;
    QString notas;
};

// Reads through t, so it sees what the same transaction has already written, including the line
// posted by l.grabar() inside the unit. QVector::value returns a default QVariant past the end, so
// a missing row yields zeros and empty notes rather than an error.
FilaLinea leerFila(Transaccion &t, int idLinea)
{
    const QVector<QVariant> f = Sentencia::ejecutarUna(
        t,
        QStringLiteral(
            "SELECT CABRMA, ARTICULOENTRADA, ALMACENENTRADA, NUMSERIEENTRADA, NUMSERIENUEVO,\n"
            "  CANTIDADENTRADA1, RECEPCIONADOENALMACEN, GENERADOMOVALMACENENTRADA, MOVSALIDA,\n"
            "  ALMACENPRODUCTOTERMINADO, FABRICANTE, IDCABRMAPRO, LINEARMAPRO, AVERIA,\n"
            "  LOCALIZACION, DETALLEREPARACION\n"
            "FROM LINEASRMACLIENTES WHERE (IDLINRMA = :IDLINRMA)"),
        {{QStringLiteral("IDLINRMA"), idLinea}});
    FilaLinea r;
    r.cabecera = f.value(0).toInt();
    r.articuloEntrada = f.value(1).toInt();
    r.almacenEntrada = f.value(2).toInt();
    r.serieEntrada = f.value(3).toInt();
    r.serieNueva = f.value(4).toInt();
    r.cantidadEntrada = f.value(5).toDouble();
    r.recepcionado = f.value(6).toInt();
    r.generadoEntrada = f.value(7).toInt();
    r.movSalida = f.value(8).toInt();
    r.almacenAveriado = f.value(9).toInt();
    r.fabricante = f.value(10).toInt();
    r.enlazadaProveedor = f.value(11).toInt() != 0 || f.value(12).toInt() != 0;
    r.averia = f.value(13).toInt();
    r.localizacion = f.value(14).toInt();
    r.notas = f.value(15).toString();
    return r;
}

} // namespace

// ---------------------------------------------------------------------------------- buttons

void SolucionLinea::Cancelar()
{
    // Only the edit buffer changes: nothing is posted, so the database row keeps its solution
    // until a later save. The two flags are set to 0 rather than cleared, so they stay non-null,
    // and the screen-side solution type and credit data are reset to match.
    TbvIBDataSet &l = m_datos.IBDSETLineasRMAClientes;
    ponerLineaEnEdicion();
    for (const char *campo :
         {"ARTICULONUEVO", "NUMSERIENUEVO", "NUMLOTENUEVO", "TIPOSOLUCION", "FECHADEVOLUCION",
          "CANTIDADNUEVO1", "FACTURAREPARACION", "COSTEREPARACION", "ALMACENDEVOLUCION",
          "DETALLEREPARACION", "BULTOS", "NUMEROENVIO", "COSTOPORTES", "AGENCIATRANSPORTE",
          "TOTALCOSTE", "FACTURAR"})
        l.campo(campo).limpiar();
    l.campo("SOLUCIONADO").fijarValor(0);
    l.campo("PORTESPAGADOS").fijarValor(0);
    estado.tipoSolucion.clear();
    estado.abono = DatosAbono{};
}

// A blank quantity text falls back to estado.cantidad; otherwise cantidadDe parses the typed text.
void SolucionLinea::marcarSolucionado(const QString &textoCantidad)
{
    TbvIBDataSet &c = m_datos.IBDSETCabeceraRMAClientes;
    TbvIBDataSet &l = m_datos.IBDSETLineasRMAClientes;
    const Preferencias &p = m_datos.preferencias();
    l.campo("CANTIDADNUEVO1")
        .fijarValor(textoCantidad.trimmed().isEmpty() ? estado.cantidad
                                                      : cantidadDe(textoCantidad));
    l.campo("SOLUCIONADO").fijarValor(1);
    // ACTUALIZARWEBSN is raised only when the header is in the web series and the line's LINEA is
    // 1. It is never raised when IdSerieWeb is 0 or less.
    if (p.IdSerieWeb > 0 && c.campo("SERIE").comoEntero() == p.IdSerieWeb &&
        l.campo("LINEA").comoEntero() == 1)
        l.campo("ACTUALIZARWEBSN").fijarValor(1);
}

// Returns false when the screen must stay open (zero quantity, missing stock not accepted, unknown
// serial). Returns true when there is nothing to do or the solution was committed. A failing step
// rethrows after putting the typed line back in edit.
bool SolucionLinea::Aceptar(const DatosAceptar &datos)
{
    TbvIBDataSet &c = m_datos.IBDSETCabeceraRMAClientes;
    TbvIBDataSet &l = m_datos.IBDSETLineasRMAClientes;
    const Preferencias &p = m_datos.preferencias();
    Transaccion &t = m_datos.transaccion();
    const QString tipo = estado.tipoSolucion;
    const bool reposicion = reposicionOCambio(tipo);

    // 1 and 2.
    if (reposicion && l.campo("CANTIDADNUEVO1").comoEntero() == 0) {
        MostrarAviso(TextosSolucion::Aviso, TextosSolucion::CantidadCero);
        return false;
    }
    // The stock question is reached only for a replacement or exchange whose stock is not
    // controlled and whose new article has no stock in the return warehouse. When
    // PedirConfirmacion returns true there, the accept stops.
    if (reposicion && !estado.stockControladoSN &&
        stockDe(l.campo("ARTICULONUEVO").comoEntero(), l.campo("ALMACENDEVOLUCION").comoEntero()) <=
            0 &&
        PedirConfirmacion(TextosSolucion::Aviso, TextosSolucion::SinStockCambio))
        return false;

    // 3 and 4. Nothing to save: nothing moves either (a stock exit for a solution that was not
    // saved would leave the line and the stock apart).
    const int idLinea = l.campo("IDLINRMA").comoEntero();
    // Returning true here leaves the dataset exactly as it was, in whatever state it had.
    if (datos.textoArticulo.trimmed().isEmpty() &&
        esUno(tipo, {T::Reposicion, T::Cambio, T::Reparado}))
        return true;
    // A line that is neither being edited nor inserted has nothing to post: any pending state is
    // cancelled and the accept counts as done.
    if (l.estado() != EstadoConjunto::Edicion && l.estado() != EstadoConjunto::Insercion) {
        if (l.activo()) l.cancelar();
        return true;
    }

    // The typed serial must exist before anything is written: the screen stays open on it.
    std::optional<std::pair<int, int>> serie; // unit, its article
    // The serial is looked up for the new article only, so the same text on another article is
    // rejected. The pair keeps the serial's id and article for the writes made inside the unit.
    if (!datos.textoSerie.isEmpty()) {
        const QVector<QVariant> f = Sentencia::ejecutarUna(
            t,
            QStringLiteral("SELECT IDNUMEROSSERIE, ARTICULO FROM NUMEROSSERIE\n"
                           "WHERE (NUMEROSERIE = :NUMEROSERIE) AND (ARTICULO = :ARTICULO)"),
            {{QStringLiteral("NUMEROSERIE"), datos.textoSerie},
             {QStringLiteral("ARTICULO"), l.campo("ARTICULONUEVO").comoEntero()}});
        if (f.isEmpty()) {
            MostrarAvisoSimple(TextosSolucion::SerieNoExiste);
            return false;
        }
        serie = std::make_pair(f.value(0).toInt(), f.value(1).toInt());
    }

    // 6. The question comes before the work: nothing waits on the user mid-way.
    const bool albaranAbono =
        tipo == T::Abonado &&
        PedirConfirmacion(TextosSolucion::Aviso, TextosSolucion::GenerarAlbaranAbono);

    // The note's windows and checks (destination, customer) come before the unit too.
    std::optional<AlbaranAbono> albaran;
    if (albaranAbono) {
        albaran.emplace(t, m_contexto);
        albaran->Preparar(destinoAbono(c.campo("NIF").comoTexto(), p));
    }

    // The line as typed, to put it back in edit when the solution is undone.
    const edicion_linea::Tecleado tecleado(l);

    const int idCabecera = c.campo("IDCABRMA").comoEntero();
    // Parsed once here and passed to every stock step, so they all move the same quantity.
    const int cantidadReparacion = cantidadDe(datos.textoCantidad);
    try {
        // The whole solution is one unit: each step used to be committed on its own, and a
        // failing stock or document step left a solved line without its movements.
        UnidadDeTrabajo unidad(t);
        // Reset on each accept. Only rutinaStock sets it, when it leaves the returned unit in the
        // damaged-goods warehouse; the repair transfer and the final damaged-goods move both skip
        // their own work when it is true.
        m_unidadEnAveriados = false;

        // 4.
        marcarSolucionado(datos.textoCantidad);
        if (serie) {
            AsignarSerieNuevaRMACliente(t, serie->first, idLinea, m_contexto.IdUsuario);
            l.campo("NUMSERIENUEVO").fijarValor(serie->first);
            l.campo("ARTICULONUEVO").fijarValor(serie->second);
        }
        // A zero article is stored as null, not 0.
        if (l.campo("ARTICULONUEVO").comoEntero() == 0) l.campo("ARTICULONUEVO").limpiar();
        almacenDevolucionPorDefecto();
        l.campo("FECHADEVOLUCION").fijarValor(QDateTime::currentDateTime());
        l.campo("TIPOSOLUCION").fijarValor(tipo);
        if (reposicion) l.campo("SELECCIONARARTICULO").fijarValor(1);
        const bool enlazada =
            l.campo("IDCABRMAPRO").comoEntero() != 0 || l.campo("LINEARMAPRO").comoEntero() != 0;
        const bool conStock = !estado.proveedor && !enlazada;
        // Stock routine, 1: an exchange whose unit never entered takes the exit warehouse.
        if (conStock && tipo == T::Cambio && l.campo("MOVENTRADA").esNulo())
            l.campo("ALMACENENTRADA").fijarValor(idONulo(estado.idAlmacenSalida));
        // Posted before the stock steps because they read the line back through leerFila. Since
        // the post is inside the unit, it is undone if a later step fails.
        l.grabar();

        // 5.
        if (!estado.proveedor && enlazada) {
            // Passed to trasConfirmar so it waits for the commit instead of interrupting the unit.
            t.trasConfirmar([] { MostrarAvisoSimple(TextosSolucion::DesdeRMAProveedor); });
        } else if (conStock && (reposicion || tipo == T::Abonado)) {
            rutinaStock(idLinea, cantidadReparacion);
            // The unit under repair is in the damaged-goods warehouse already.
            if (reposicion && !m_unidadEnAveriados) traspasoReparacion(idLinea, cantidadReparacion);
        }

        // 6.
        if (albaran) {
            const FilaLinea f = leerFila(t, idLinea);
            // IMPORTEABONO is read as an exact decimal. completarAbono then combines it with the
            // entry quantity into the credit data that crearAlbaranAbono writes.
            const Numerico importe =
                numerico(Sentencia::ejecutarUna(t,
                                                QStringLiteral("SELECT IMPORTEABONO FROM "
                                                               "LINEASRMACLIENTES WHERE "
                                                               "(IDLINRMA = :ID)"),
                                                {{QStringLiteral("ID"), idLinea}})
                             .value(0));
            crearAlbaranAbono(*albaran, completarAbono(estado.abono, importe, f.cantidadEntrada),
                              idLinea);
        }

        // 8. The repaired or returned unit leaves the stock it entered.
        if (esUno(tipo, {T::Reparado, T::SinArreglo, T::SinAveria})) {
            const FilaLinea f = leerFila(t, idLinea);
            // Only a unit that was received and had its entry movement generated has stock to
            // leave. The entry warehouse is passed as both warehouses.
            if (f.recepcionado == 1 && f.generadoEntrada == 1)
                ejecutarStockLinea(
                    t, {estado.idAlmacenEntrada, estado.idAlmacenEntrada, idLinea,
                        c.campo("EMPRESA").comoEntero(), c.campo("RMAASIGNADO").comoTexto(),
                        *indicadoresStockLinea(CasoStockLinea::ReparadoSinArregloSinAveria, true)});
        }

        // 9.
        if (reposicion) {
            const FilaLinea f = leerFila(t, idLinea);
            // serieNueva comes from the database, so it includes a serial assigned earlier in this
            // accept.
            if (f.serieNueva > 0) MarcarSerieNoDisponible(t, f.serieNueva);
        }

        // 11. The returned unit to the damaged-goods warehouse (unless its internal RMA took
        // it there).
        if ((reposicion || tipo == T::Abonado) && p.AlmacenProductoTerminadoSN != 0 &&
            !m_unidadEnAveriados) {
            // Reached only when the preference is on and rutinaStock did not already move the
            // unit. A line without a damaged-goods warehouse still moves nothing.
            const FilaLinea f = leerFila(t, idLinea);
            if (f.almacenAveriado > 0)
                EnviarAAlmacenProductoAveriado(
                    t, f.articuloEntrada, f.almacenEntrada, c.campo("RMAASIGNADO").comoTexto(),
                    f.serieEntrada, c.campo("EMPRESA").comoEntero(),
                    static_cast<int>(f.cantidadEntrada), idLinea, f.almacenAveriado);
        }
        unidad.confirmar();
    } catch (...) {
        // The unit was undone: the line goes back to edit as it was typed, still unsolved.
        try {
            // After a failure the dataset may have left edit through grabar. The line is then
            // refreshed, located again and edited, so that reponer can write back the values
            // tecleado captured before any write.
            if (l.estado() != EstadoConjunto::Edicion &&
                l.localizar(QStringLiteral("IDLINRMA"), idLinea)) {
                l.refrescar();
                l.localizar(QStringLiteral("IDLINRMA"), idLinea);
                l.editar();
            }
            if (l.enEdicion()) tecleado.reponer(l);
        } catch (const std::exception &) {
            // The solution's own error is the one that counts.
        }
        throw;
    }
    // Stock routine, 6: the RMA as the database has it now.
    recargar(idCabecera, idLinea);
    return true;
}

// Runs the stock part of a solution: the line's stock movement, a repair-stock exit for a credit
// of the company's own unit not yet received, and an internal customer RMA for the returned unit.
// A credit uses idAlmacenEntrada as entry and idAlmacenSalida as exit, while a replacement uses
// idAlmacenSalida for both. When indicadoresStockLinea returns no flags, no line movement is made.
// articuloEnvio is stored here for traspasoReparacion, which Aceptar runs afterwards.
void SolucionLinea::rutinaStock(int idLinea, int cantidadReparacion)
{
    TbvIBDataSet &c = m_datos.IBDSETCabeceraRMAClientes;
    Transaccion &t = m_datos.transaccion();
    const QString tipo = estado.tipoSolucion;
    const FilaLinea f = leerFila(t, idLinea);
    const bool recepcionado = f.recepcionado == 1;
    const int empresa = c.campo("EMPRESA").comoEntero();
    const QString rmaAsignado = c.campo("RMAASIGNADO").comoTexto();

    // 2.
    const auto indicadores = indicadoresStockLinea(
        tipo == T::Abonado ? CasoStockLinea::Abono : CasoStockLinea::ReposicionOCambio,
        recepcionado);
    if (indicadores) {
        const int entrada = tipo == T::Abonado ? estado.idAlmacenEntrada : estado.idAlmacenSalida;
        ejecutarStockLinea(
            t, {entrada, estado.idAlmacenSalida, idLinea, empresa, rmaAsignado, *indicadores});
    }

    // 3.
    estado.articuloEnvio = f.articuloEntrada;

    // 4. A credit of the company's own unit under repair.
    if (tipo == T::Abonado && !recepcionado && clientePropio()) {
        AjustarStockReparacion(t, f.articuloEntrada, estado.idAlmacenEntrada, -cantidadReparacion);
        SalidaReparacionAbonado(t, f.articuloEntrada, estado.idAlmacenEntrada, cantidadReparacion,
                                idLinea, empresa);
    }

    // 5. The internal RMA of the returned unit. With the damaged-goods warehouse on, the unit
    // goes there first: moved after the RMA, the move would mark the unit under repair
    // available again and unlink it from that RMA, which would hold it in a warehouse it had
    // left.
    if (reposicionOCambio(tipo) && m_datos.preferencias().NoSolicitarRMACliente == 0) {
        // The internal RMA records where the unit now is: the entry warehouse, or the
        // damaged-goods warehouse when the preference is on and the line has one. The flag is set
        // even when the unit already stood there and no move was needed.
        int almacenUnidad = estado.idAlmacenEntrada;
        if (m_datos.preferencias().AlmacenProductoTerminadoSN != 0) {
            const FilaLinea g = leerFila(t, idLinea);
            if (g.almacenAveriado > 0) {
                if (g.almacenEntrada != g.almacenAveriado)
                    EnviarAAlmacenProductoAveriado(
                        t, g.articuloEntrada, g.almacenEntrada, rmaAsignado, g.serieEntrada,
                        empresa, static_cast<int>(g.cantidadEntrada), idLinea,
                        g.almacenAveriado);
                almacenUnidad = g.almacenAveriado;
                m_unidadEnAveriados = true;
            }
        }
        // Built from f, which was read before any move, with both warehouses set to where the unit
        // ended up.
        TDatosRMAClientes::DatosRMAInterno d;
        d.almacenEntrada = almacenUnidad;
        d.almacenSalida = almacenUnidad;
        d.idNumeroSerie = f.serieEntrada;
        d.articulo = f.articuloEntrada;
        d.cantidad = f.cantidadEntrada;
        d.textoReparacion = f.notas;
        d.averia = f.averia;
        d.localizacion = f.localizacion;
        // Sale invoice and warranty data exist only for a serialised unit; without a matching row
        // they keep their defaults. The query is closed before binding and again after reading.
        if (f.serieEntrada > 0) {
            TbvIBQuery &compras = m_datos.QDatosdeCompras;
            compras.cerrar();
            compras.ParamByName(QStringLiteral("IDNUMEROSERIE"), f.serieEntrada);
            compras.abrir();
            if (!compras.vacio()) {
                d.serieFactura = compras.campo(QStringLiteral("SERIEFACTURAVENTA")).comoEntero();
                d.numeroFactura = compras.campo(QStringLiteral("NUMEROFACTURAVENTA")).comoEntero();
                d.fechaGarantiaVenta =
                    compras.campo(QStringLiteral("FECHAGARANTIAVENTA")).valor().toDateTime();
            }
            compras.cerrar();
        }
        // Called inside the open unit of Aceptar or Cerrar, so the internal RMA is committed or
        // undone together with the solution.
        m_datos.InsercionRMACliente(d);
    }
}

// Moves repair stock of estado.articuloEnvio from the entry to the exit warehouse and points the
// line's entry and return warehouses at the exit one. It relies on rutinaStock having run first,
// and acts only for a unit not received, with different warehouses and an exit movement. Example:
// quantity 2, entry 5, exit 7 gives -2 at 5, +2 at 7, and both columns set to 7.
void SolucionLinea::traspasoReparacion(int idLinea, int cantidadReparacion)
{
    Transaccion &t = m_datos.transaccion();
    const FilaLinea f = leerFila(t, idLinea);
    if (f.recepcionado != 0 || estado.idAlmacenSalida == estado.idAlmacenEntrada ||
        f.movSalida <= 0)
        return;
    AjustarStockReparacion(t, estado.articuloEnvio, estado.idAlmacenEntrada, -cantidadReparacion);
    AjustarStockReparacion(t, estado.articuloEnvio, estado.idAlmacenSalida, cantidadReparacion);
    Sentencia::ejecutarUna(
        t,
        QStringLiteral("UPDATE LINEASRMACLIENTES SET ALMACENENTRADA = :ALMACEN, "
                       "ALMACENDEVOLUCION = :ALMACEN WHERE (IDLINRMA = :ID)"),
        {{QStringLiteral("ALMACEN"), estado.idAlmacenSalida}, {QStringLiteral("ID"), idLinea}});
}

// The session's document series wins when shared state exists and its value is positive; otherwise
// the preference gives it. Example: shared 0 and preference 4 give 4.
rma::DatosAbono SolucionLinea::destinoAbono(const QString &nif, const Preferencias &p)
{
    rma::DatosAbono d;
    d.nif = nif;
    const EstadoCompartido *estado = EstadoCompartido::actual();
    d.serieDocumento = estado && estado->IdSerieDocumentoAbono > 0 ? estado->IdSerieDocumentoAbono
                                                                   : p.IdSerieDocumentoAbono;
    d.solicitarEmpresaDestino = p.EmpresaDestino_SN != 0;
    return d;
}

// Fills the note from the line as saved. Article, quantity, warehouse and serial come from
// leerFila. Names come through left joins, so an unknown article or serial gives empty text. The
// destination comes again from destinoAbono, and the amounts from the completed credit.
void SolucionLinea::crearAlbaranAbono(AlbaranAbono &albaran, const DatosAbono &abono, int idLinea)
{
    Transaccion &t = m_datos.transaccion();
    const FilaLinea f = leerFila(t, idLinea);
    const QVector<QVariant> nombres = Sentencia::ejecutarUna(
        t,
        QStringLiteral("SELECT A.NOMBRE, N.NUMEROSERIE FROM LINEASRMACLIENTES L\n"
                       "  LEFT OUTER JOIN ARTICULOS A ON (A.IDARTICULOS = L.ARTICULOENTRADA)\n"
                       "  LEFT OUTER JOIN NUMEROSSERIE N ON (N.IDNUMEROSSERIE = "
                       "L.NUMSERIEENTRADA)\nWHERE (L.IDLINRMA = :ID)"),
        {{QStringLiteral("ID"), idLinea}});
    rma::DatosAbono d = destinoAbono(m_datos.IBDSETCabeceraRMAClientes.campo("NIF").comoTexto(),
                                     m_datos.preferencias());
    d.referencia = abono.referenciaAlbaran;
    d.articuloEntrada = f.articuloEntrada;
    d.nombreArticulo = nombres.value(0).toString();
    d.cantidad = Importe::desdeNumerico(numericoDesdeDouble(f.cantidadEntrada));
    d.almacenEntrada = f.almacenEntrada;
    d.numeroSerie = f.serieEntrada;
    d.textoNumeroSerie = nombres.value(1).toString();
    aplicarAbono(d, abono);
    // Nested in the solution's unit: the note is saved with the rest or not at all.
    albaran.Generar(d);
}

// Converts each credit amount from Numerico to Importe and copies the VAT table id.
void SolucionLinea::aplicarAbono(rma::DatosAbono &d, const DatosAbono &abono)
{
    d.precio = Importe::desdeNumerico(abono.precioAbono);
    d.porcentajeIva = Importe::desdeNumerico(abono.porcentajeIva);
    d.porcentajeRecargo = Importe::desdeNumerico(abono.porcentajeRecargo);
    d.importeIva = Importe::desdeNumerico(abono.importeIva);
    d.importeRecargo = Importe::desdeNumerico(abono.importeRecargo);
    d.precioCosto = Importe::desdeNumerico(abono.precioCosto);
    d.idTablaIva = abono.idTablaIva;
}

// Reopens the header and lines of the RMA, then moves back to the solved line when the lines are
// open.
void SolucionLinea::recargar(int idCabecera, int idLinea)
{
    TbvIBDataSet &l = m_datos.IBDSETLineasRMAClientes;
    m_datos.abrirRMA(idCabecera);
    if (l.activo()) l.localizar(QStringLiteral("IDLINRMA"), idLinea);
}

// Saves only a pending edit of a credit, no-repair or no-fault solution that the user confirms;
// any other type, or a refusal, cancels the edit. Marking, post and stock routine share one unit.
// The stock routine runs only for a credit with FABRICANTE 1 outside supplier mode, and conStock
// is read from the buffer before the post.
void SolucionLinea::Cerrar(const QString &textoCantidad)
{
    TbvIBDataSet &c = m_datos.IBDSETCabeceraRMAClientes;
    TbvIBDataSet &l = m_datos.IBDSETLineasRMAClientes;
    const QString tipo = estado.tipoSolucion;
    if (!l.activo() || !lineaEnEdicion()) return;
    if (!esUno(tipo, {T::Abonado, T::SinArreglo, T::SinAveria}) ||
        !PedirConfirmacion(TextosSolucion::Aviso, TextosSolucion::ConfirmarDatosLinea)) {
        l.cancelar();
        return;
    }
    const int idLinea = l.campo("IDLINRMA").comoEntero();
    const int idCabecera = c.campo("IDCABRMA").comoEntero();
    const int cantidadReparacion = cantidadDe(textoCantidad);
    Transaccion &t = m_datos.transaccion();
    {
        UnidadDeTrabajo unidad(t);
        marcarSolucionado(textoCantidad);
        const bool conStock =
            tipo == T::Abonado && l.campo("FABRICANTE").comoEntero() == 1 && !estado.proveedor;
        l.grabar();
        if (conStock) rutinaStock(idLinea, cantidadReparacion);
        unidad.confirmar();
    }
    recargar(idCabecera, idLinea);
}

} // namespace rma
