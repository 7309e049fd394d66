/*
 * Solves a customer RMA line by exchange or replacement. The dialog calls Abrir first, since it
 * resets `estado`, which carries the rest of the session: whether stock was found, the entry and
 * exit warehouses, the article and serial handed over, and the line's sale-warranty date. Choices
 * are written on the current line of IBDSETLineasRMAClientes as they are made. Aceptar and Cerrar
 * both end in grabarCambio. That method saves the line and runs rutinaCambio (stock procedure,
 * damaged-goods transfer, internal RMA, supplier link), then marks the serial, all in one
 * UnidadDeTrabajo. On failure it restores what was typed on the line.
 */
#include "rma_clientes/CambioArticulo.h"

#include "contexto/ContextoTrabajo.h"
#include "contexto/Preferencias.h"
#include "data/Mensajes.h"
#include "data/Sentencia.h"
#include "data/Transaccion.h"
#include "data/UnidadDeTrabajo.h"
#include "resolucion/CreacionNumeroSerie.h"
#include "resolucion/OperacionesSerie.h"
#include "resolucion/OperacionesStock.h"
#include "resolucion/ProcedimientoStockLinea.h"
#include "rma_clientes/AsignacionLinea.h"
#include "rma_clientes/EdicionLinea.h"
#include "rma_clientes/SolucionLinea.h"
#include "rma_clientes/TDatosRMAClientes.h"

#include <QDateTime>

namespace rma {

using namespace edicion_linea;

namespace {

// Matches the serial text case-insensitively against every article's serials. Columns 0 to 3 build
// the row for ElegirNumeroSerie; the fifth column is not read.
const QString kSqlSerie = QStringLiteral(
    "SELECT N.IDNUMEROSSERIE, N.ARTICULO, A.CODIGO, A.NOMBRE, N.NUMEROSERIE FROM NUMEROSSERIE N\n"
    "  INNER JOIN ARTICULOS A ON (N.ARTICULO = A.IDARTICULOS)\n"
    "WHERE (UPPER(N.NUMEROSERIE) = UPPER(:NUMEROSERIE))");

} // namespace

// Only references are kept, so the data module and the context must outlive this object.
CambioArticulo::CambioArticulo(TDatosRMAClientes &datos, ContextoTrabajo &contexto)
    : m_datos(datos), m_contexto(contexto)
{
}

// Starts from the generic article look-up and replaces its query. The `:` parameter named by
// kParametroAlmacen is left for the caller to bind to the warehouse. FormatoCampos and
// OrigenFormatoCampos are matched by position, so both lists must keep the same order and length.
DefinicionBusqueda CambioArticulo::BusquedaArticulos()
{
    DefinicionBusqueda d = definicionBusqueda(TipoBusqueda::Articulo);
    // Written from the article so the group filter falls on its alias; the inner join leaves
    // out the articles that were never stocked in the exit warehouse.
    d.SQL = QStringList{
        QStringLiteral("SELECT A.CODIGO,"),
        QStringLiteral("A.NOMBRE, AA.STOCKACTUAL1, AA.REPARACION, AA.ENVIORMA, A.CODIGOEAN, "
                       "A.REFERENCIAPROVEEDOR, A.PARTNUMBER, A.IDARTICULOS, A.NUMEROSSERIE, "
                       "A.DESCATALOGADO"),
        QStringLiteral("FROM ARTICULOS A"),
        QStringLiteral("INNER JOIN ARTICULOSALMACEN AA ON (AA.ARTICULOCARACTERISTICA = "
                       "A.IDARTICULOS)"),
        QStringLiteral("WHERE (AA.ALMACEN = :") + kParametroAlmacen + QLatin1Char(')'),
    };
    d.FormatoCampos = QStringList{
        QStringLiteral("CODIGO@18@Código"),
        QStringLiteral("NOMBRE@35@Nombre"),
        QStringLiteral("STOCKACTUAL1@10@Stock"),
        QStringLiteral("REPARACION@12@Reparacion"),
        QStringLiteral("ENVIORMA@12@Envíado al Proveedor"),
        QStringLiteral("CODIGOEAN@18@Código EAN"),
        QStringLiteral("REFERENCIAPROVEEDOR@35@ Ref. Proveedor"),
        QStringLiteral("PARTNUMBER@9@ Part Number"),
    };
    d.OrigenFormatoCampos = QStringList{
        QStringLiteral("A.CODIGO"),
        QStringLiteral("A.NOMBRE"),
        QStringLiteral("AA.STOCKACTUAL1"),
        QStringLiteral("AA.REPARACION"),
        QStringLiteral("AA.ENVIORMA"),
        QStringLiteral("A.CODIGOEAN"),
        QStringLiteral("A.REFERENCIAPROVEEDOR"),
        QStringLiteral("A.PARTNUMBER"),
    };
    d.Caption_Ventana = QStringLiteral("Artículos del Almacén");
    d.Ventana_Scan_Grande = true;
    return d;
}

// Blank gives 1, 0 gives 1, and text that is not a whole number or is negative gives nothing. For
// example, " 3 " gives 3, "0" gives 1, "-2" and "abc" give nothing.
std::optional<int> CambioArticulo::cantidadDe(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty()) return 1;
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok || n < 0) return std::nullopt;
    return n == 0 ? 1 : n;
}

// Handing over the same article that came in is a replacement; any other article is an exchange.
QString CambioArticulo::tipoSolucion(int articuloNuevo, int articuloEntrada)
{
    return articuloNuevo == articuloEntrada ? TiposSolucion::Reposicion : TiposSolucion::Cambio;
}

// When the article has no ARTICULOSALMACEN row in that warehouse, value(0) of the empty result
// converts to 0, so a missing row counts as no stock.
double CambioArticulo::stockDe(int idArticulo, int idAlmacen)
{
    return Sentencia::ejecutarUna(
               m_datos.transaccion(),
               QStringLiteral(
                   "SELECT STOCKACTUAL1 FROM ARTICULOSALMACEN\n"
                   "WHERE (ARTICULOCARACTERISTICA = :ARTICULO) AND (ALMACEN = :ALMACEN)"),
               {{QStringLiteral("ARTICULO"), idArticulo}, {QStringLiteral("ALMACEN"), idAlmacen}})
        .value(0)
        .toDouble();
}

// Returns true, after warning, only when internal RMAs are wanted (NoSolicitarRMACliente 0) and
// EmpresaCliente is not above 0.
bool CambioArticulo::faltaClienteEmpresa() const
{
    // Without it the engine refuses the internal RMA with its own words; the user is told
    // what to set before anything is written.
    const Preferencias &p = m_datos.preferencias();
    if (p.NoSolicitarRMACliente != 0 || p.EmpresaCliente > 0) return false;
    MostrarAviso(TextosSolucion::Aviso, TextosCambio::FaltaClienteEmpresa);
    return true;
}

// Only warehouse ids still at 0 are filled from RevisarAlmacen, so a warehouse already chosen or
// read from the line is kept.
void CambioArticulo::almacenesPorDefecto()
{
    if (estado.idAlmacenEntrada == 0)
        estado.idAlmacenEntrada = m_datos.RevisarAlmacen(QStringLiteral("C"), QStringLiteral("E"));
    if (estado.idAlmacenSalida == 0)
        estado.idAlmacenSalida = m_datos.RevisarAlmacen(QStringLiteral("C"), QStringLiteral("S"));
}

// Must run before the other routines, because it replaces `estado` with a fresh one and puts the
// line in edit for the writes that follow.
CambioArticulo::DatosApertura CambioArticulo::Abrir()
{
    TbvIBDataSet &c = m_datos.IBDSETCabeceraRMAClientes;
    TbvIBDataSet &l = m_datos.IBDSETLineasRMAClientes;
    const Preferencias &p = m_datos.preferencias();
    estado = Estado{};
    DatosApertura r;
    r.serieMayusculas = p.ActivarControlNumerosDeSerie == 1;
    if (!l.enEdicion()) l.editar();
    // A line without an entry warehouse takes the default one, so estado.idAlmacenEntrada is never
    // read from an empty field here.
    if (l.campo("ALMACENENTRADA").comoEntero() == 0)
        l.campo("ALMACENENTRADA")
            .fijarValor(idONulo(m_datos.RevisarAlmacen(QStringLiteral("C"), QStringLiteral("E"))));
    estado.idAlmacenEntrada = l.campo("ALMACENENTRADA").comoEntero();
    // Keeps only the date part. A null field gives an invalid date, and grabarCambio passes that
    // date to the delivered serial on Aceptar.
    estado.fechaGarantia = l.campo("FECHAGARANTIAVENTA").valor().toDateTime().date();
    r.mostrarAlmacenAveriado = p.AlmacenProductoTerminadoSN != 0;
    if (r.mostrarAlmacenAveriado && p.Almacen_ProductoAveriado > 0) {
        l.campo("ALMACENPRODUCTOTERMINADO").fijarValor(p.Almacen_ProductoAveriado);
        mostrar(l, "CODIGOALMACENPRODTERMINADO", p.CodigoAlmacen_ProductoAveriado);
        mostrar(l, "NOMBREALMACENPRODTERMINADO", p.NombreAlmacen_ProductoAveriado);
        // A unit not yet in stock enters straight into the damaged-goods warehouse. One the
        // reception already put into stock stays where it entered: Aceptar moves it, and the
        // line must keep saying where it comes from.
        if (l.campo("MOVENTRADA").esNulo()) {
            l.campo("ALMACENENTRADA").fijarValor(p.Almacen_ProductoAveriado);
            mostrar(l, "CODIGOALMACENENTRADA", p.CodigoAlmacen_ProductoAveriado);
            mostrar(l, "NOMBREALMACENENTRADA", p.NombreAlmacen_ProductoAveriado);
            estado.idAlmacenEntrada = p.Almacen_ProductoAveriado;
        }
    }
    // The exchange's own warehouse, else the RMA's.
    estado.idAlmacenSalida =
        p.AlmacenCambioDirecto >= 1 ? p.AlmacenCambioDirecto : c.campo("ALMACEN").comoEntero();
    // Covers the case where neither AlmacenCambioDirecto nor the header's ALMACEN gave an exit
    // warehouse.
    almacenesPorDefecto();
    // When no warehouse row matches, the code and name come back as empty strings.
    const QVector<QVariant> a = Sentencia::ejecutarUna(
        m_datos.transaccion(),
        QStringLiteral("SELECT CODIGO, NOMBRE FROM ALMACENES WHERE (IDALMACENES = :ID)"),
        {{QStringLiteral("ID"), estado.idAlmacenSalida}});
    r.codigoAlmacenSalida = a.value(0).toString();
    r.nombreAlmacenSalida = a.value(1).toString();
    // Looks up the code and name shown for the returned unit's article (ARTICULOENTRADA). When no
    // article matches, both are empty.
    const QVector<QVariant> art = Sentencia::ejecutarUna(
        m_datos.transaccion(),
        QStringLiteral("SELECT CODIGO, NOMBRE FROM ARTICULOS WHERE (IDARTICULOS = :ID)"),
        {{QStringLiteral("ID"), l.campo("ARTICULOENTRADA").comoEntero()}});
    r.codigoArticulo = art.value(0).toString();
    r.nombreArticulo = art.value(1).toString();
    r.numeroSerie = l.campo("NUMENUMEROSERIE").comoTexto();
    return r;
}

// Re-arms the one-time no-stock warning, so the next ComprobarStock that finds no stock warns
// again.
void CambioArticulo::EntrarBusqueda()
{
    estado.avisoStockSN = false;
}

// Stock above 0 marks the stock as controlled and offers an enabled quantity of 1. Stock of 0 or
// below offers "0", not enabled, and warns once until EntrarBusqueda runs again.
CambioArticulo::ResultadoStock CambioArticulo::ComprobarStock(int idArticulo)
{
    ResultadoStock r;
    r.stock = stockDe(idArticulo, estado.idAlmacenSalida);
    if (r.stock > 0) {
        estado.stockControladoSN = true;
        r.cantidadHabilitada = true;
        r.cantidadTexto = QStringLiteral("1");
    } else {
        estado.stockControladoSN = false;
        r.cantidadTexto = QStringLiteral("0");
        if (!estado.avisoStockSN) {
            estado.avisoStockSN = true;
            MostrarAvisoSimple(TextosSolucion::StockDisponible + QString::number(r.stock) +
                               QStringLiteral("    "));
        }
    }
    return r;
}

// The code is trimmed and compared case-insensitively within the company group. An empty result
// means not found, and NUMEROSSERIE equal to 1 marks an article that keeps serials.
std::optional<CambioArticulo::Articulo> CambioArticulo::BuscarArticulo(const QString &codigo)
{
    const QVector<QVariant> f = Sentencia::ejecutarUna(
        m_datos.transaccion(),
        QStringLiteral("SELECT A.IDARTICULOS, A.CODIGO, A.NOMBRE, A.NUMEROSSERIE FROM ARTICULOS A\n"
                       "WHERE (A.GRUPOEMPRESAS = :GRUPO) AND (UPPER(A.CODIGO) = UPPER(:CODIGO))"),
        {{QStringLiteral("GRUPO"), m_contexto.IdGrupoEmpresas},
         {QStringLiteral("CODIGO"), codigo.trimmed()}});
    if (f.isEmpty()) return std::nullopt;
    return Articulo{f.value(0).toInt(), f.value(1).toString(), f.value(2).toString(),
                    f.value(3).toInt() == 1};
}

// Puts the line in edit before writing. articuloDevolucion is what CondicionesListaSeries filters
// the serial list by.
void CambioArticulo::fijarArticulo(int id, const QString &codigo, const QString &nombre)
{
    TbvIBDataSet &l = m_datos.IBDSETLineasRMAClientes;
    if (!l.enEdicion()) l.editar();
    l.campo("ARTICULONUEVO").fijarValor(idONulo(id));
    mostrar(l, "ARTNCODIGO", codigo);
    mostrar(l, "ARTNNOMBRE", nombre);
    estado.articuloDevolucion = id;
}

// Stock is checked only until some article had stock, so later choices are not rechecked. When the
// check is skipped, the empty quantity text becomes an enabled 1. After a check with no stock, the
// "0" stays.
CambioArticulo::ResultadoStock CambioArticulo::ElegirArticulo(const Articulo &articulo)
{
    ResultadoStock r;
    if (!estado.stockControladoSN) r = ComprobarStock(articulo.id);
    fijarArticulo(articulo.id, articulo.codigo, articulo.nombre);
    if (r.cantidadTexto.isEmpty()) {
        r.cantidadHabilitada = true;
        r.cantidadTexto = QStringLiteral("1");
    }
    return r;
}

// With no article chosen there is no article condition, so the list offers every available unit in
// the exit warehouse.
CambioArticulo::CondicionesSerie CambioArticulo::CondicionesListaSeries() const
{
    CondicionesSerie r;
    if (estado.articuloDevolucion > 0) {
        r.condiciones.append(QStringLiteral("N.ARTICULO = :ARTICULODEVOLUCION"));
        r.parametros.insert(QStringLiteral("ARTICULODEVOLUCION"), estado.articuloDevolucion);
    }
    // The unit handed over comes from stock: the available units of the exit warehouse, as
    // the solution's replacement offers them. The serial preference of the look-ups (sold
    // units by default) is about finding returned units; here it offered none to hand over.
    r.condiciones.append(QStringLiteral("N.DISPONIBLE = 1"));
    r.condiciones.append(QStringLiteral("N.ALMACEN = :ALMACENSALIDA"));
    r.parametros.insert(QStringLiteral("ALMACENSALIDA"), estado.idAlmacenSalida);
    return r;
}

// The serial's article replaces any chosen article. fijarArticulo runs first because it is what
// puts the line in edit before NUMSERIENUEVO is written. serieNuevo is what grabarCambio later
// marks as no longer available.
void CambioArticulo::ElegirNumeroSerie(const FilaSerie &fila)
{
    TbvIBDataSet &l = m_datos.IBDSETLineasRMAClientes;
    if (!estado.stockControladoSN) ComprobarStock(fila.idArticulo);
    fijarArticulo(fila.idArticulo, fila.codigoArticulo, fila.nombreArticulo);
    l.campo("NUMSERIENUEVO").fijarValor(idONulo(fila.idSerie));
    estado.serieNuevo = fila.idSerie;
}

// Returns true once a unit is chosen. Blank text, a refused creation, no chosen article, a
// rejected format, or a unit that still cannot be read after creation all return false.
bool CambioArticulo::ConfirmarNumeroSerie(const QString &texto)
{
    TbvIBDataSet &c = m_datos.IBDSETCabeceraRMAClientes;
    TbvIBDataSet &l = m_datos.IBDSETLineasRMAClientes;
    Transaccion &t = m_datos.transaccion();
    if (texto.trimmed().isEmpty()) return false;
    // The same look-up runs again after the unit is created, to read it back with its article.
    const auto buscar = [&] {
        return Sentencia::ejecutarUna(t, kSqlSerie, {{QStringLiteral("NUMEROSERIE"), texto}});
    };
    QVector<QVariant> f = buscar();
    if (f.isEmpty()) {
        const int idArticulo = estado.articuloDevolucion;
        if (!PedirConfirmacion(TextosSolucion::Aviso, TextosSolucion::CrearSerie) ||
            idArticulo <= 0)
            return false;
        // The format is checked before the unit is created: a refused text leaves no unit.
        if (m_datos.preferencias().ActivarControlNumerosDeSerie == 1) {
            AsignacionLinea asignacion(m_datos, m_contexto);
            const int resultado = asignacion.ValidarNumeroSerie(texto, idArticulo);
            // Any failed check is shown, but only the out-of-warranty result still lets the unit
            // be created.
            if (resultado > 0) {
                MostrarAviso(TextosSolucion::Aviso, AsignacionLinea::MensajeValidacion(resultado));
                if (resultado != AsignacionLinea::SerieFueraGarantia) return false;
            }
        }
        // The new unit is placed in the exit warehouse and tied to the header's customer and to
        // this line, so it can be handed over at once.
        DatosCrearArticulo nueva;
        nueva.numeroSerie = texto;
        nueva.notas = TextosSolucion::NotasCreacionSerie;
        nueva.articuloNuevo = true;
        nueva.almacen = estado.idAlmacenSalida;
        nueva.cliente = c.campo("CLIENTE").comoEntero();
        nueva.idLineaRMA = l.campo("IDLINRMA").comoEntero();
        nueva.articulo = idArticulo;
        nueva.estado = QStringLiteral("RMA");
        // The creation is committed in its own unit of work here, before the exchange itself is
        // saved.
        UnidadDeTrabajo unidad(t);
        CrearArticulo(t, nueva, m_contexto.IdUsuario);
        unidad.confirmar();
        f = buscar();
        if (f.isEmpty()) return false;
    }
    ElegirNumeroSerie(
        {f.value(0).toInt(), f.value(1).toInt(), f.value(2).toString(), f.value(3).toString()});
    return true;
}

// Recorded only in `estado`. ComprobarStock reads it, and grabarCambio writes it as
// ALMACENDEVOLUCION.
void CambioArticulo::ElegirAlmacenSalida(int idAlmacen)
{
    estado.idAlmacenSalida = idAlmacen;
}

// The preference values changed here are what Abrir reads when the dialog is opened for the next
// line.
void CambioArticulo::ElegirAlmacenAveriado(int idAlmacen)
{
    TbvIBDataSet &l = m_datos.IBDSETLineasRMAClientes;
    if (!l.enEdicion()) l.editar();
    const QVector<QVariant> a = Sentencia::ejecutarUna(
        m_datos.transaccion(),
        QStringLiteral("SELECT CODIGO, NOMBRE FROM ALMACENES WHERE (IDALMACENES = :ID)"),
        {{QStringLiteral("ID"), idAlmacen}});
    // The choice is the default for the rest of the session.
    Preferencias &p = m_datos.preferencias();
    p.Almacen_ProductoAveriado = idAlmacen;
    p.CodigoAlmacen_ProductoAveriado = a.value(0).toString();
    p.NombreAlmacen_ProductoAveriado = a.value(1).toString();
    l.campo("ALMACENPRODUCTOTERMINADO").fijarValor(idONulo(idAlmacen));
    mostrar(l, "CODIGOALMACENPRODTERMINADO", a.value(0));
    mostrar(l, "NOMBREALMACENPRODTERMINADO", a.value(1));
}

// CodigoNombreAgencia gives the code in column 0 and the name in column 1, which are shown on the
// line.
void CambioArticulo::ElegirAgencia(int idAgencia)
{
    TbvIBDataSet &l = m_datos.IBDSETLineasRMAClientes;
    if (!l.enEdicion()) l.editar();
    l.campo("AGENCIATRANSPORTE").fijarValor(idONulo(idAgencia));
    const QVector<QVariant> a = m_datos.CodigoNombreAgencia(idAgencia);
    mostrar(l, "CODIGOAGENCIATRANSPORTE", a.value(0));
    mostrar(l, "NOMBREAGENCIATRANSPORTE", a.value(1));
}

// Returning false keeps the dialog open. The checks run in this order: the no-stock question
// (answering yes stops), the quantity, the line's state, the article, the company customer, and
// then the supplier-link question, all before anything is written.
bool CambioArticulo::Aceptar(const DatosAceptar &datos)
{
    TbvIBDataSet &l = m_datos.IBDSETLineasRMAClientes;
    const Preferencias &p = m_datos.preferencias();

    // 1.
    if (!estado.stockControladoSN &&
        PedirConfirmacion(TextosSolucion::Aviso, TextosSolucion::SinStockCambio))
        return false;
    // A quantity that is not a number keeps the screen open before anything is written.
    const std::optional<int> cantidad = cantidadDe(datos.textoCantidad);
    if (!cantidad) {
        MostrarAviso(TextosSolucion::Aviso, TextosCambio::CantidadNoValida);
        return false;
    }
    // 2.
    if (l.estado() != EstadoConjunto::Edicion && l.estado() != EstadoConjunto::Insercion)
        return true;
    // Without a new article, the line's edit is cancelled and the dialog may close. Returning true
    // here does not mean anything was saved.
    if (datos.textoArticulo.trimmed().isEmpty() || l.campo("ARTICULONUEVO").comoEntero() <= 0) {
        MostrarAvisoSimple(TextosCambio::IntroducirArticulo);
        l.cancelar();
        return true;
    }
    if (faltaClienteEmpresa()) return false;
    // The supplier-link question comes before the work: nothing waits on the user mid-way.
    const bool enlazada =
        l.campo("IDCABRMAPRO").comoEntero() > 0 && l.campo("LINEARMAPRO").comoEntero() > 0;
    const bool enlazarProveedor =
        p.NoSolicitarRMACliente == 0 && enlazada &&
        PedirConfirmacion(TextosSolucion::Aviso, TextosCambio::EnlaceProveedor);

    return grabarCambio(*cantidad, enlazarProveedor, true);
}

// `completo` is true from Aceptar and false from Cerrar. Only the true case moves the returned
// unit to the damaged-goods warehouse and copies the warranty date. The line id and the typed
// values are captured first, so the recovery path can find the line and restore them.
bool CambioArticulo::grabarCambio(int cantidad, bool enlazarProveedor, bool completo)
{
    TbvIBDataSet &c = m_datos.IBDSETCabeceraRMAClientes;
    TbvIBDataSet &l = m_datos.IBDSETLineasRMAClientes;
    const Preferencias &p = m_datos.preferencias();
    Transaccion &t = m_datos.transaccion();
    const int idLinea = l.campo("IDLINRMA").comoEntero();
    const edicion_linea::Tecleado tecleado(l);
    const int idCabecera = c.campo("IDCABRMA").comoEntero();
    // Cleared so that an internal RMA from an earlier call is not the one shown afterwards.
    estado.idCabeceraGenerada = 0;
    try {
        // The whole exchange is one unit: a failing stock step used to leave a solved line
        // without its movements.
        UnidadDeTrabajo unidad(t);
        const int articuloEntrada = l.campo("ARTICULOENTRADA").comoEntero();
        l.campo("SOLUCIONADO").fijarValor(1);
        if (p.IdSerieWeb > 0 && c.campo("SERIE").comoEntero() == p.IdSerieWeb &&
            l.campo("LINEA").comoEntero() == 1)
            l.campo("ACTUALIZARWEBSN").fijarValor(1);
        l.campo("TIPOSOLUCION")
            .fijarValor(tipoSolucion(l.campo("ARTICULONUEVO").comoEntero(), articuloEntrada));
        l.campo("ESTADOARTICULO").fijarValor(QStringLiteral("X"));
        l.campo("CANTIDADNUEVO1").fijarValor(cantidad);
        l.campo("FECHADEVOLUCION").fijarValor(QDateTime::currentDateTime());
        l.campo("FABRICANTE").fijarValor(1);
        l.campo("ALMACENDEVOLUCION").fijarValor(idONulo(estado.idAlmacenSalida));
        l.campo("NUMSERIENUEVO").fijarValor(idONulo(estado.serieNuevo));
        l.campo("SELECCIONARARTICULO").fijarValor(1);
        // An entry quantity of 0 is saved as 1, so the stock routine always moves at least one
        // unit in.
        if (l.campo("CANTIDADENTRADA1").valor().toDouble() == 0)
            l.campo("CANTIDADENTRADA1").fijarValor(1);
        // Exchange routine, 1: a unit that never entered goes into the entry warehouse.
        if (l.campo("MOVENTRADA").esNulo())
            l.campo("ALMACENENTRADA")
                .fijarValor(idONulo(estado.idAlmacenEntrada > 0 ? estado.idAlmacenEntrada
                                                                : estado.idAlmacenSalida));
        // Written before rutinaCambio, because that routine reads the line back from
        // LINEASRMACLIENTES inside the same transaction.
        l.grabar();

        rutinaCambio(idLinea, cantidad, enlazarProveedor, completo);

        // 5. The delivered unit leaves stock; on Aceptar it takes the returned unit's warranty
        // (date only; a line without one leaves the unit without one).
        if (estado.serieNuevo > 0) {
            MarcarSerieNoDisponible(t, estado.serieNuevo);
            if (completo) FijarGarantiaVentaSerie(t, estado.serieNuevo, estado.fechaGarantia);
        }

        unidad.confirmar();
    } catch (...) {
        // Nothing was saved: the line goes back to edit as it was typed, still unsolved.
        estado.idCabeceraGenerada = 0;
        // If the line is no longer in edit (it was saved), it is refreshed, found again and
        // reopened, so the typed values can be put back on it.
        try {
            if (l.estado() != EstadoConjunto::Edicion &&
                l.localizar(QStringLiteral("IDLINRMA"), idLinea)) {
                l.refrescar();
                l.localizar(QStringLiteral("IDLINRMA"), idLinea);
                l.editar();
            }
            if (l.enEdicion()) tecleado.reponer(l);
        } catch (const std::exception &) {
            // The exchange's own error is the one that counts.
        }
        informarError(std::current_exception());
        return false;
    }

    // 7. The new internal RMA when one was made, else the RMA being solved.
    const int mostrar = estado.idCabeceraGenerada > 0 ? estado.idCabeceraGenerada : idCabecera;
    // A new internal RMA is added to the browse list when that list is open and does not already
    // hold it.
    if (estado.idCabeceraGenerada > 0) {
        TbvRxMemoryData &lista = m_datos.RxCabeceraClientes;
        if (lista.activo() && !lista.localizar(QStringLiteral("IDCABRMA"), mostrar)) {
            lista.anadir();
            lista.campo(QStringLiteral("IDCABRMA")).fijarValor(mostrar);
            lista.grabar();
        }
    }
    m_datos.abrirRMA(mostrar);
    // Staying on the same RMA, the cursor returns to the line just solved.
    if (mostrar == idCabecera && l.activo()) l.localizar(QStringLiteral("IDLINRMA"), idLinea);
    return true;
}

// Returns false, keeping the dialog open, only when the line is in edit, an article was looked up,
// no stock was found, and the user answers yes to the no-stock question.
bool CambioArticulo::Salir(bool articuloBuscado)
{
    TbvIBDataSet &l = m_datos.IBDSETLineasRMAClientes;
    return !(l.enEdicion() && articuloBuscado && !estado.stockControladoSN &&
             PedirConfirmacion(TextosSolucion::Aviso, TextosSolucion::SinStockCambio));
}

// Closing with unsaved edits asks whether to save the exchange. Any refusal or missing requirement
// cancels the edit instead, so the line never stays in edit afterwards.
void CambioArticulo::Cerrar(const DatosAceptar &datos)
{
    TbvIBDataSet &l = m_datos.IBDSETLineasRMAClientes;
    const Preferencias &p = m_datos.preferencias();
    if (!l.activo() || !l.enEdicion()) return;
    if (!PedirConfirmacion(TextosSolucion::Aviso, TextosCambio::ConfirmarCambio) ||
        datos.textoArticulo.trimmed().isEmpty() || l.campo("ARTICULONUEVO").comoEntero() <= 0) {
        // Cancelling the edit undoes whatever the screen wrote on the line.
        l.cancelar();
        return;
    }
    if (faltaClienteEmpresa()) {
        l.cancelar();
        return;
    }
    // Closing never stops on the quantity: one that is not a number is 1.
    const int cantidad = cantidadDe(datos.textoCantidad).value_or(1);
    const bool enlazada =
        l.campo("IDCABRMAPRO").comoEntero() > 0 && l.campo("LINEARMAPRO").comoEntero() > 0;
    const bool enlazarProveedor =
        p.NoSolicitarRMACliente == 0 && enlazada &&
        PedirConfirmacion(TextosSolucion::Aviso, TextosCambio::EnlaceProveedor);
    // On failure grabarCambio has put the typed values back, and closing drops them.
    if (!grabarCambio(cantidad, enlazarProveedor, false) && l.enEdicion()) l.cancelar();
}

// `almacenAveriado` receives grabarCambio's `completo`. The line is read back by column position:
// 0 entry article, 1 entry serial, 2 entry quantity, 3 reception flag, 4 to 6 repair text, fault
// and location, 7 and 8 supplier link, 9 entry warehouse, 10 damaged-goods warehouse.
void CambioArticulo::rutinaCambio(int idLinea, int cantidad, bool enlazarProveedor,
                                  bool almacenAveriado)
{
    TbvIBDataSet &c = m_datos.IBDSETCabeceraRMAClientes;
    Transaccion &t = m_datos.transaccion();
    const QVector<QVariant> f = Sentencia::ejecutarUna(
        t,
        QStringLiteral("SELECT ARTICULOENTRADA, NUMSERIEENTRADA, CANTIDADENTRADA1,\n"
                       "  RECEPCIONADOENALMACEN, DETALLEREPARACION, AVERIA, LOCALIZACION,\n"
                       "  IDCABRMAPRO, LINEARMAPRO, ALMACENENTRADA, ALMACENPRODUCTOTERMINADO\n"
                       "FROM LINEASRMACLIENTES WHERE (IDLINRMA = :ID)"),
        {{QStringLiteral("ID"), idLinea}});
    // 2 and 3. Its failure is the exchange's: nothing is saved.
    almacenesPorDefecto();
    // The reception flag (column 3 equal to 1) selects the stock indicators for this
    // replacement-or-exchange case. Any failure here propagates and undoes the whole exchange.
    ejecutarStockLinea(
        t, {estado.idAlmacenEntrada, estado.idAlmacenSalida, idLinea,
            c.campo("EMPRESA").comoEntero(), c.campo("RMAASIGNADO").comoTexto(),
            *indicadoresStockLinea(CasoStockLinea::ReposicionOCambio, f.value(3).toInt() == 1)});

    // The returned unit to the damaged-goods warehouse (Aceptar only). It goes before the
    // internal RMA: moved after it, the transfer would mark the unit under repair available
    // again and unlink it from that RMA, and the RMA would take its unit from a warehouse it
    // had left. A unit that entered straight into that warehouse stays.
    int almacenUnidad = estado.idAlmacenEntrada;
    const int averiados = f.value(10).toInt();
    if (almacenAveriado && m_datos.preferencias().AlmacenProductoTerminadoSN != 0 &&
        averiados > 0) {
        // The transfer runs only when the entry warehouse differs from the damaged-goods one. For
        // example, with entry 3 and damaged 7, the unit moves from 3 to 7 and the internal RMA
        // uses 7; with entry 7, nothing moves and it still uses 7.
        if (f.value(9).toInt() != averiados)
            EnviarAAlmacenProductoAveriado(
                t, f.value(0).toInt(), f.value(9).toInt(), c.campo("RMAASIGNADO").comoTexto(),
                f.value(1).toInt(), c.campo("EMPRESA").comoEntero(),
                static_cast<int>(f.value(2).toDouble()), idLinea, averiados);
        almacenUnidad = averiados;
    }

    // 5. The internal RMA of the returned unit.
    if (m_datos.preferencias().NoSolicitarRMACliente != 0) return;
    TDatosRMAClientes::DatosRMAInterno d;
    d.almacenEntrada = almacenUnidad;
    d.almacenSalida = almacenUnidad;
    d.articulo = f.value(0).toInt();
    d.idNumeroSerie = f.value(1).toInt();
    d.cantidad = cantidad;
    d.textoReparacion = f.value(4).toString();
    d.averia = f.value(5).toInt();
    d.localizacion = f.value(6).toInt();
    // Sale invoice and warranty data are copied only for a unit with a serial whose purchase query
    // returns a row; otherwise those fields of `d` keep their defaults.
    if (d.idNumeroSerie > 0) {
        TbvIBQuery &compras = m_datos.QDatosdeCompras;
        compras.cerrar();
        compras.ParamByName(QStringLiteral("IDNUMEROSERIE"), d.idNumeroSerie);
        compras.abrir();
        if (!compras.vacio()) {
            d.serieFactura = compras.campo(QStringLiteral("SERIEFACTURAVENTA")).comoEntero();
            d.numeroFactura = compras.campo(QStringLiteral("NUMEROFACTURAVENTA")).comoEntero();
            d.fechaGarantiaVenta =
                compras.campo(QStringLiteral("FECHAGARANTIAVENTA")).valor().toDateTime();
        }
        compras.cerrar();
    }
    estado.idCabeceraGenerada = m_datos.InsercionRMACliente(d).idCabecera;

    // 6. The supplier link moves to the new internal RMA.
    if (!enlazarProveedor || estado.idCabeceraGenerada <= 0) return;
    const int idCabRMAPro = f.value(7).toInt();
    const int lineaRMAPro = f.value(8).toInt();
    Sentencia::ejecutarUna(t,
                           QStringLiteral("UPDATE LINEASRMACLIENTES SET IDCABRMAPRO = 0, "
                                          "LINEARMAPRO = 0 WHERE (IDLINRMA = :ID)"),
                           {{QStringLiteral("ID"), idLinea}});
    Sentencia::ejecutarUna(
        t,
        QStringLiteral("UPDATE LINEASRMACLIENTES SET IDCABRMAPRO = :CABPRO, LINEARMAPRO = "
                       ":LINPRO WHERE (CABRMA = :CAB)"),
        {{QStringLiteral("CABPRO"), idCabRMAPro},
         {QStringLiteral("LINPRO"), lineaRMAPro},
         {QStringLiteral("CAB"), estado.idCabeceraGenerada}});
    Sentencia::ejecutarUna(t,
                           QStringLiteral("UPDATE LINEASRMAPROVEEDORES SET CLIENTEDEVOLUCION = "
                                          ":CLIENTE WHERE (IDLINRMA = :LINPRO)"),
                           {{QStringLiteral("CLIENTE"), m_datos.preferencias().EmpresaCliente},
                            {QStringLiteral("LINPRO"), lineaRMAPro}});
}

} // namespace rma
