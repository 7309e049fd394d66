/*
 * Holds the customer RMA datasets, queries and stored procedures, all bound to the supplier
 * module's IBTProveedores, so both modules read and write in one transaction. The constructor sets
 * up SQL, keys, generators and calculated fields before the rule installers run, and the first
 * instance becomes the one instancia() returns. The operations number and code RMAs, pick default
 * warehouses, and load browse lists into memory. They also insert internal customer or supplier
 * RMAs through stored procedures, each inside a UnidadDeTrabajo whose notification waits on
 * trasConfirmar. m_preferencias starts at a shared default object.
 */
#include "rma_clientes/TDatosRMAClientes.h"

#include "contexto/ContextoTrabajo.h"
#include "contexto/PermisosUsuario.h"
#include "contexto/Preferencias.h"
#include "contexto/SellosRMA.h"
#include "contexto/TDatos.h"
#include "data/ErrorBaseDatos.h"
#include "data/ErrorDataSet.h"
#include "data/Mensajes.h"
#include "data/OperacionAbortada.h"
#include "data/Sentencia.h"
#include "data/ServicioMensajes.h"
#include "data/UnidadDeTrabajo.h"
#include "rma_clientes/CodigosRMAClientes.h"
#include "rma_clientes/SentenciasRMAClientes.h"
#include "rma_proveedores/TDatosRMAProveedores.h"

#include <QDateTime>
#include <QPointer>

namespace rma {

namespace {

// Holds the first live instance only: a later one does not replace it, and only the registered
// instance's destructor clears it, after which instancia() returns null.
TDatosRMAClientes *g_instancia = nullptr;

// Built on the first call and shared by every instance whose m_preferencias still points here. A
// change made through one instance, such as the warehouse RevisarAlmacen writes, is seen by all of
// them.
Preferencias &preferenciasPorDefecto()
{
    static Preferencias p;
    return p;
}

// Serves as the header's update table and as one of the two tables ComprobarNumero accepts.
const QString kTablaCabeceras = QStringLiteral("CABECERARMACLIENTES");

} // namespace

// Every dataset, query and procedure takes the supplier module's transaction, and m_transaccion
// and m_sentencias refer to the same one. Work done here and in TDatosRMAProveedores therefore
// commits together.
TDatosRMAClientes::TDatosRMAClientes(TDatosRMAProveedores &proveedores, ContextoTrabajo &contexto,
                                     QObject *parent)
    : QObject(parent), IBDSETCabeceraRMAClientes(&proveedores.IBTProveedores),
      IBDSETLineasRMAClientes(&proveedores.IBTProveedores),
      IBSobtenerNumeroRmaCliente(&proveedores.IBTProveedores,
                                 QStringLiteral("PROBTENERNUMERORMACLIENTE")),
      sInsertarRMACliente(&proveedores.IBTProveedores, QStringLiteral("PRINSERTARRMACLIENTE")),
      sInsertarRMAProveedor(&proveedores.IBTProveedores, QStringLiteral("PRINSERTARRMAPROVEEDOR")),
      sprInsertarLineaRMAClientes(&proveedores.IBTProveedores,
                                  QStringLiteral("PRINSERTARLINEARMACLIENTE")),
      IBQEstado(&proveedores.IBTProveedores), qPesoArticulo(&proveedores.IBTProveedores),
      TotalAFacturar(&proveedores.IBTProveedores), IBQClientes(&proveedores.IBTProveedores),
      QDatosdeCompras(&proveedores.IBTProveedores), qHistorialSerie(&proveedores.IBTProveedores),
      qLineasRMACliente(&proveedores.IBTProveedores),
      IBQConfirmarCliente(&proveedores.IBTProveedores),
      IBQAgenciasTransportes(&proveedores.IBTProveedores),
      IBQSeriesDocumentos(&proveedores.IBTProveedores), IBQArticulos(&proveedores.IBTProveedores),
      IBQSeriesNuevas(&proveedores.IBTProveedores), IBQNumeroFactura(&proveedores.IBTProveedores),
      IBQFacturas(&proveedores.IBTProveedores), IBQAlbaranSerie(&proveedores.IBTProveedores),
      IBQSeries(&proveedores.IBTProveedores), IBQLineaFactura(&proveedores.IBTProveedores),
      IBQLineaFacturaCompra(&proveedores.IBTProveedores),
      IBQAlbaranesCompra(&proveedores.IBTProveedores),
      IBDSETArticulosAlmacen(&proveedores.IBTProveedores),
      qResultadoConsulta1(&proveedores.IBTProveedores), tAccesorios(&proveedores.IBTProveedores),
      qAccesorios(&proveedores.IBTProveedores), tLinRMAAccesorios(&proveedores.IBTProveedores),
      IBDSETAverias(&proveedores.IBTProveedores), IBQAverias(&proveedores.IBTProveedores),
      IBQLocalizaciones(&proveedores.IBTProveedores),
      tArticulosExtraviados(&proveedores.IBTProveedores),
      qArticulosExtraviados(&proveedores.IBTProveedores), qUltimoCodigo(&proveedores.IBTProveedores),
      m_proveedores(proveedores), m_contexto(contexto), m_transaccion(proveedores.IBTProveedores),
      m_preferencias(&preferenciasPorDefecto()), m_sentencias(proveedores.IBTProveedores)
{
    // The datasets get their SQL, keys and fields first; the rule installers then run on them.
    configurarDatasets();
    instalarReglasCabecera();
    instalarReglasLineasModulo();
    instalarReglasAccesorios();
    instalarReglasAverias();
    // A second module built while the first lives stays unregistered.
    if (!g_instancia) g_instancia = this;
}

TDatosRMAClientes::~TDatosRMAClientes()
{
    // Only the registered instance clears the pointer, so destroying an unregistered one leaves it
    // in place.
    if (g_instancia == this) g_instancia = nullptr;
}

// Null when no instance is registered.
TDatosRMAClientes *TDatosRMAClientes::instancia()
{
    return g_instancia;
}

// ---------------------------------------------------------------------------------- datasets

void TDatosRMAClientes::configurarDatasets()
{
    // Each object's Qt object name is set to its member name.
    auto nombrar = [](QObject &o, const char *nombre) { o.setObjectName(QString::fromLatin1(nombre)); };

    nombrar(IBDSETCabeceraRMAClientes, "IBDSETCabeceraRMAClientes");
    IBDSETCabeceraRMAClientes.configurarComoModulo();
    IBDSETCabeceraRMAClientes.UnidadPorOperacion = true;
    IBDSETCabeceraRMAClientes.SQL = SentenciasRMAClientes::selectCabecera();
    IBDSETCabeceraRMAClientes.RefreshSQL = SentenciasRMAClientes::refrescoCabecera();
    // Posts go to CABECERARMACLIENTES keyed by IDCABRMA, and new rows draw that key from the
    // generator.
    IBDSETCabeceraRMAClientes.configurarActualizacion(kTablaCabeceras, {QStringLiteral("IDCABRMA")});
    IBDSETCabeceraRMAClientes.configurarGenerador(QStringLiteral("IDCABRMA"),
                                                  QStringLiteral("GENIDCABECERASRMACLIENTES"));
    IBDSETCabeceraRMAClientes.anadirCampoCalculado(QStringLiteral("PesoTotalRMA"), TipoDato::Flotante);
    IBDSETCabeceraRMAClientes.fijarEtiquetas(SentenciasRMAClientes::etiquetasCabecera());

    nombrar(IBDSETLineasRMAClientes, "IBDSETLineasRMAClientes");
    IBDSETLineasRMAClientes.configurarComoModulo();
    IBDSETLineasRMAClientes.UnidadPorOperacion = true;
    IBDSETLineasRMAClientes.SQL = SentenciasRMAClientes::selectLineas();
    IBDSETLineasRMAClientes.RefreshSQL = SentenciasRMAClientes::refrescoLineas();
    IBDSETLineasRMAClientes.configurarActualizacion(QStringLiteral("LINEASRMACLIENTES"),
                                                    {QStringLiteral("IDLINRMA")});
    IBDSETLineasRMAClientes.configurarGenerador(QStringLiteral("IDLINRMA"),
                                                QStringLiteral("GENIDLINEASRMACLIENTES"));
    IBDSETLineasRMAClientes.fijarEtiquetas(SentenciasRMAClientes::etiquetasLineas());

    nombrar(IBQEstado, "IBQEstado");
    // Selects the lines of one header whose ESTADOARTICULO is none of the four listed codes.
    IBQEstado.SQL = {QStringLiteral("SELECT SOLUCIONADO, ESTADOARTICULO, CABRMA FROM LINEASRMACLIENTES"),
                     QStringLiteral("WHERE (CABRMA = :IDCABRMA)"),
                     QStringLiteral("  AND (ESTADOARTICULO NOT IN ('C', 'R', 'N', 'S'))")};

    nombrar(qPesoArticulo, "qPesoArticulo");
    // Null weights or quantities count as 0, and the inner join leaves out lines without a new
    // article (Aceptar stores a zero article as null). Example: 2 units at 1.5 and 1 unit at 0.5
    // give 3.5. With no matching line SUM yields null.
    qPesoArticulo.SQL = {
        QStringLiteral("SELECT SUM(COALESCE(A.PESOUNIDAD, 0) * COALESCE(L.CANTIDADNUEVO1, 0)) AS PESOTOTALARTICULOS"),
        QStringLiteral("FROM LINEASRMACLIENTES L"),
        QStringLiteral("  INNER JOIN ARTICULOS A ON (A.IDARTICULOS = L.ARTICULONUEVO)"),
        QStringLiteral("WHERE (L.CABRMA = :CABRMA)")};

    nombrar(TotalAFacturar, "TotalAFacturar");
    // Per-header totals. SUM skips nulls and yields null when every value is null or the header
    // has no lines.
    TotalAFacturar.SQL = {
        QStringLiteral("SELECT SUM(FACTURAR) AS FACTURAR, SUM(COSTOPORTES) AS COSTOPORTES,"),
        QStringLiteral("  SUM(COSTEREPARACION) AS COSTEREPARACION, SUM(TOTALCOSTE) AS TOTALCOSTE"),
        QStringLiteral("FROM LINEASRMACLIENTES WHERE (CABRMA = :IDCABRMA)")};

    nombrar(IBQClientes, "IBQClientes");
    // Returns one row per contact, the principal one first. The left join still gives a customer
    // with no contacts one row, with its contact columns null.
    IBQClientes.SQL = {
        QStringLiteral("SELECT C.*, P.IDPERSONASCONTACTO, P.NOMBRE AS NOMBRECONTACTO, P.CARGO AS CARGOCONTACTO,"),
        QStringLiteral("  P.TELEFONOMOVIL AS MOVILCONTACTO, P.EMAIL1 AS EMAILCONTACTO, P.PRINCIPAL"),
        QStringLiteral("FROM CLIENTES C"),
        QStringLiteral("  LEFT OUTER JOIN PERSONASCONTACTO P ON (P.CLIENTE = C.IDCLIENTES)"),
        QStringLiteral("WHERE (C.GRUPOEMPRESAS = :GRUPOEMPRESAS) AND (C.IDCLIENTES = :IDCLIENTES)"),
        QStringLiteral("ORDER BY P.PRINCIPAL DESC, P.NOMBRE")};

    nombrar(QDatosdeCompras, "QDatosdeCompras");
    // Returns one serial with its purchase and sale chain. Each left join keeps the serial when a
    // document is missing, leaving that document's columns null. rutinaStock reads the sale
    // invoice and warranty date from it.
    QDatosdeCompras.SQL = {
        QStringLiteral("SELECT N.IDNUMEROSSERIE, N.NUMEROSERIE, N.FECHACOMPRA, N.FECHAVENTA,"),
        QStringLiteral("  N.FECHAGARANTIACOMPRA, N.FECHAGARANTIAVENTA, N.IDPROVEEDOR, N.IDCLIENTE,"),
        QStringLiteral("  AC.IDALBARANESCOMPRA, AC.NUMERO AS NUMEROALBARANCOMPRA, AC.FECHAALBARAN AS FECHAALBARANCOMPRA,"),
        QStringLiteral("  FC.IDFACTURASCOMPRA, FC.NUMERO AS NUMEROFACTURACOMPRA, FC.PROVEEDOR AS PROVEEDORFACTURA,"),
        QStringLiteral("  AV.IDALBARANESVENTA, AV.NUMERO AS NUMEROALBARANVENTA, AV.FECHAALBARAN AS FECHAALBARANVENTA,"),
        QStringLiteral("  FV.IDFACTURASVENTA, FV.NUMERO AS NUMEROFACTURAVENTA, FV.SERIEFACTURA AS SERIEFACTURAVENTA"),
        QStringLiteral("FROM NUMEROSSERIE N"),
        QStringLiteral("  LEFT OUTER JOIN LINEASALBARANCOMPRA LAC ON (LAC.IDLINEASALBARANCOMPRA = N.LINEAALBARANCOMPRA)"),
        QStringLiteral("  LEFT OUTER JOIN ALBARANESCOMPRA AC ON (AC.IDALBARANESCOMPRA = LAC.ALBARANCOMPRA)"),
        QStringLiteral("  LEFT OUTER JOIN FACTURASCOMPRA FC ON (FC.IDFACTURASCOMPRA = AC.FACTURACOMPRA)"),
        QStringLiteral("  LEFT OUTER JOIN LINEASALBARANVENTA LAV ON (LAV.IDLINEASALBARANVENTA = N.LINEAALBARANVENTA)"),
        QStringLiteral("  LEFT OUTER JOIN ALBARANESVENTA AV ON (AV.IDALBARANESVENTA = LAV.ALBARANVENTA)"),
        QStringLiteral("  LEFT OUTER JOIN FACTURASVENTA FV ON (FV.IDFACTURASVENTA = AV.FACTURAVENTA)"),
        QStringLiteral("WHERE (N.IDNUMEROSSERIE = :IDNUMEROSERIE)")};

    nombrar(qHistorialSerie, "qHistorialSerie");
    qHistorialSerie.SQL = QDatosdeCompras.SQL;
    qHistorialSerie.SQL.last() = QStringLiteral("WHERE (N.IDNUMEROSSERIE = :IDNUMEROSERIE)");

    nombrar(qLineasRMACliente, "qLineasRMACliente");
    // Both queries select customer lines linked to one supplier RMA line; IBQConfirmarCliente
    // reads only their entry movement.
    qLineasRMACliente.SQL = {QStringLiteral("SELECT * FROM LINEASRMACLIENTES WHERE (LINEARMAPRO = :IDLINRMAPRO)")};
    nombrar(IBQConfirmarCliente, "IBQConfirmarCliente");
    IBQConfirmarCliente.SQL = {QStringLiteral(
        "SELECT MOVENTRADA FROM LINEASRMACLIENTES WHERE (LINEARMAPRO = :LINRMAPRO)")};

    nombrar(IBQAgenciasTransportes, "IBQAgenciasTransportes");
    IBQAgenciasTransportes.SQL = {
        QStringLiteral("SELECT * FROM AGENCIASTRANSPORTE WHERE (GRUPOEMPRESAS = :ParGrupoEmpresas)"),
        QStringLiteral("ORDER BY CODIGO")};
    nombrar(IBQSeriesDocumentos, "IBQSeriesDocumentos");
    IBQSeriesDocumentos.SQL = {QStringLiteral(
        "SELECT CODIGO, NOMBRE FROM SERIESDOCUMENTOS WHERE (IDSERIESDOCUMENTOS = :IDSERIE)")};
    nombrar(IBQArticulos, "IBQArticulos");
    IBQArticulos.SQL = {QStringLiteral("SELECT * FROM ARTICULOS WHERE (IDARTICULOS = :IDARTICULO)")};
    nombrar(IBQSeriesNuevas, "IBQSeriesNuevas");
    IBQSeriesNuevas.SQL = {QStringLiteral("SELECT * FROM NUMEROSSERIE WHERE (IDNUMEROSSERIE = :IDNUMEROSERIE)")};
    nombrar(IBQNumeroFactura, "IBQNumeroFactura");
    IBQNumeroFactura.SQL = {QStringLiteral("SELECT * FROM FACTURASVENTA WHERE (IDFACTURASVENTA = :IDFACTURA)")};
    nombrar(IBQFacturas, "IBQFacturas");
    IBQFacturas.SQL = {QStringLiteral("SELECT * FROM LINEASFACTURAVENTA WHERE (FACTURAVENTA = :IDFACTURA)")};
    nombrar(IBQAlbaranSerie, "IBQAlbaranSerie");
    IBQAlbaranSerie.SQL = {QStringLiteral(
        "SELECT * FROM LINEASALBARANVENTA WHERE (IDLINEASALBARANVENTA = :IDLINEAALBARAN)")};
    nombrar(IBQSeries, "IBQSeries");
    IBQSeries.SQL = {QStringLiteral("SELECT * FROM SERIESDOCUMENTOS WHERE (IDSERIESDOCUMENTOS = :IDSERIE)")};
    nombrar(IBQLineaFactura, "IBQLineaFactura");
    IBQLineaFactura.SQL = {QStringLiteral(
        "SELECT * FROM LINEASFACTURAVENTA WHERE (IDLINEASFACTURAVENTA = :IDLINEAFACTURA)")};
    nombrar(IBQLineaFacturaCompra, "IBQLineaFacturaCompra");
    IBQLineaFacturaCompra.SQL = {QStringLiteral(
        "SELECT * FROM LINEASALBARANCOMPRA WHERE (IDLINEASALBARANCOMPRA = :IDLINEAALBARAN)")};
    nombrar(IBQAlbaranesCompra, "IBQAlbaranesCompra");
    IBQAlbaranesCompra.SQL = {QStringLiteral(
        "SELECT * FROM ALBARANESCOMPRA WHERE (IDALBARANESCOMPRA = :IDALBARAN)")};
    nombrar(IBDSETArticulosAlmacen, "IBDSETArticulosAlmacen");
    // Selects the stock row of one article in one warehouse.
    IBDSETArticulosAlmacen.SQL = {QStringLiteral(
        "SELECT * FROM ARTICULOSALMACEN WHERE (ARTICULOCARACTERISTICA = :IDARTICULO) "
        "AND (ALMACEN = :IDALMACEN)")};

    nombrar(qResultadoConsulta1, "qResultadoConsulta1");
    qResultadoConsulta1.SQL = {
        QStringLiteral("SELECT C.RMAASIGNADO, C.FECHAALTA, C.NOMBRE, C.ESTADO, L.LINEA, L.NOMBREARTICULO,"),
        QStringLiteral("  L.FECHARECEPCION, L.ESTADOARTICULO, L.TIPOSOLUCION, L.SOLUCIONADO"),
        QStringLiteral("FROM CABECERARMACLIENTES C"),
        QStringLiteral("  INNER JOIN LINEASRMACLIENTES L ON (L.CABRMA = C.IDCABRMA)"),
        QStringLiteral("WHERE (C.EMPRESA = :EMPRESA)"),
        QStringLiteral("ORDER BY C.FECHAALTA, C.RMAASIGNADO, L.LINEA")};
    // A 40-character text column, filled only by the calculation below.
    qResultadoConsulta1.anadirCampoCalculado(QStringLiteral("Prioridad"), TipoDato::Texto, 40);
    // Prioridad is recomputed for each row from the calendar days between reception and now. A
    // line never received counts as 0 days, so it reads as on time whenever DiasValidezC is
    // positive.
    qResultadoConsulta1.eventos.alCalcularCampos = [this](ConjuntoDatos &ds) {
        const QVariant recepcion = ds.campo(QStringLiteral("FECHARECEPCION")).valor();
        const qint64 dias =
            recepcion.isNull() ? 0 : recepcion.toDateTime().daysTo(QDateTime::currentDateTime());
        ds.campo(QStringLiteral("Prioridad"))
            .fijarValor(textoPrioridad(dias, m_preferencias->DiasValidezC));
    };

    nombrar(RxCabeceraClientes, "RxCabeceraClientes");
    // An in-memory list holding only header ids, filled by CargarRxCabeceraClientes.
    RxCabeceraClientes.anadirCampo(QStringLiteral("IDCABRMA"), TipoDato::Entero32);

    nombrar(tAccesorios, "tAccesorios");
    tAccesorios.configurarComoModulo();
    tAccesorios.SQL = {
        QStringLiteral("SELECT AC.IDACCESORIOS, AC.ARTICULO, AC.CODIGO, AC.NOMBRE, AC.OBSERVACIONES,"),
        QStringLiteral("  A.CODIGO AS CODIGOARTICULO, A.NOMBRE AS NOMBREARTICULO"),
        QStringLiteral("FROM ACCESORIOS AC"),
        QStringLiteral("  INNER JOIN ARTICULOS A ON (A.IDARTICULOS = AC.ARTICULO)"),
        QStringLiteral("WHERE (AC.ARTICULO = :ParIdArticulo)"),
        QStringLiteral("ORDER BY AC.CODIGO")};
    // Accessory maintenance posts to ACCESORIOS keyed by IDACCESORIOS, with keys drawn from
    // GENIDACCESORIOS.
    tAccesorios.configurarActualizacion(QStringLiteral("ACCESORIOS"), {QStringLiteral("IDACCESORIOS")});
    tAccesorios.configurarGenerador(QStringLiteral("IDACCESORIOS"), QStringLiteral("GENIDACCESORIOS"));
    tAccesorios.fijarEtiquetas({{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                                {QStringLiteral("NOMBRE"), QStringLiteral("Accesorio")}});

    nombrar(qAccesorios, "qAccesorios");
    qAccesorios.SQL = {
        QStringLiteral("SELECT AC.IDACCESORIOS, AC.ARTICULO, AC.CODIGO, AC.NOMBRE, AC.OBSERVACIONES,"),
        QStringLiteral("  A.CODIGO AS CODIGOARTICULO, A.NOMBRE AS NOMBREARTICULO"),
        QStringLiteral("FROM ACCESORIOS AC"),
        QStringLiteral("  INNER JOIN ARTICULOS A ON (A.IDARTICULOS = AC.ARTICULO)"),
        QStringLiteral("WHERE (A.GRUPOEMPRESAS = :ParIdGrupoEmpresas)"),
        QStringLiteral("ORDER BY AC.CODIGO")};

    nombrar(RxArticulos, "RxArticulos");
    RxArticulos.anadirCampo(QStringLiteral("IdArticulos"), TipoDato::Entero32);
    RxArticulos.anadirCampo(QStringLiteral("Codigo"), TipoDato::Texto, 18);
    RxArticulos.anadirCampo(QStringLiteral("Nombre"), TipoDato::Texto, 50);

    nombrar(tLinRMAAccesorios, "tLinRMAAccesorios");
    tLinRMAAccesorios.configurarComoModulo();
    tLinRMAAccesorios.SQL = {
        QStringLiteral("SELECT LA.IDLINRMA, LA.IDACCESORIO, LA.OBSERVACIONES, AC.CODIGO, AC.NOMBRE"),
        QStringLiteral("FROM LINRMAACCESORIOS LA"),
        QStringLiteral("  INNER JOIN ACCESORIOS AC ON (AC.IDACCESORIOS = LA.IDACCESORIO)"),
        QStringLiteral("WHERE (LA.IDLINRMA = :PARIDLINRMA)"),
        QStringLiteral("ORDER BY AC.CODIGO")};
    // The row key is the line and accessory pair, so the insert names both columns.
    tLinRMAAccesorios.InsertSQL = {QStringLiteral(
        "INSERT INTO LINRMAACCESORIOS (IDLINRMA, IDACCESORIO, OBSERVACIONES) "
        "VALUES (:IDLINRMA, :IDACCESORIO, :OBSERVACIONES)")};
    // Only the note changes: written when changed, and only over the note as it was read.
    tLinRMAAccesorios.configurarActualizacion(QStringLiteral("LINRMAACCESORIOS"),
                                              {QStringLiteral("IDLINRMA"), QStringLiteral("IDACCESORIO")});
    // The delete matches the pair as it was read, through the OLD_ values, so a row whose key
    // columns were edited is still found.
    tLinRMAAccesorios.DeleteSQL = {QStringLiteral(
        "DELETE FROM LINRMAACCESORIOS WHERE (IDLINRMA = :OLD_IDLINRMA) AND (IDACCESORIO = :OLD_IDACCESORIO)")};
    // CamposClave names the same pair used by the update and delete.
    tLinRMAAccesorios.CamposClave = {QStringLiteral("IDLINRMA"), QStringLiteral("IDACCESORIO")};

    nombrar(IBDSETAverias, "IBDSETAverias");
    IBDSETAverias.configurarComoModulo();
    // Here the type is a parameter; IBQAverias and IBQLocalizaciones below fix it to 'A' and 'L'.
    IBDSETAverias.SQL = {QStringLiteral("SELECT * FROM AVERIASLOCALIZACIONES"),
                         QStringLiteral("WHERE (TIPO = :TIPO) AND (GRUPOEMPRESAS = :IDGRUPOEMPRESA)"),
                         QStringLiteral("ORDER BY CODIGO")};
    IBDSETAverias.configurarActualizacion(QStringLiteral("AVERIASLOCALIZACIONES"),
                                          {QStringLiteral("IDAVERIASLOCALIZACIONES")});
    IBDSETAverias.configurarGenerador(QStringLiteral("IDAVERIASLOCALIZACIONES"),
                                      QStringLiteral("GENIDAVERIAS"));
    nombrar(IBQAverias, "IBQAverias");
    IBQAverias.SQL = {QStringLiteral("SELECT * FROM AVERIASLOCALIZACIONES"),
                      QStringLiteral("WHERE (TIPO = 'A') AND (GRUPOEMPRESAS = :IDGRUPOEMPRESA)"),
                      QStringLiteral("ORDER BY CODIGO")};
    nombrar(IBQLocalizaciones, "IBQLocalizaciones");
    IBQLocalizaciones.SQL = {QStringLiteral("SELECT * FROM AVERIASLOCALIZACIONES"),
                             QStringLiteral("WHERE (TIPO = 'L') AND (GRUPOEMPRESAS = :IDGRUPOEMPRESA)"),
                             QStringLiteral("ORDER BY CODIGO")};

    nombrar(tArticulosExtraviados, "tArticulosExtraviados");
    tArticulosExtraviados.configurarComoModulo();
    tArticulosExtraviados.SQL = {QStringLiteral("SELECT * FROM ARTICULOSEXTRAVIADOS ORDER BY CODIGO, NUMEROSERIE")};
    // Lost-article rows are keyed by article and serial together.
    tArticulosExtraviados.configurarActualizacion(
        QStringLiteral("ARTICULOSEXTRAVIADOS"), {QStringLiteral("ARTICULO"), QStringLiteral("IDNUMEROSSERIE")});
    nombrar(qArticulosExtraviados, "qArticulosExtraviados");
    qArticulosExtraviados.SQL = tArticulosExtraviados.SQL;

    // Only all-digit codes are cast and compared, and a null TIPOCLIENTE counts as not web.
    // Example: codes 12, 007 and A3 give 12, because A3 is skipped and 007 casts to 7. With no
    // such code MAX yields null.
    nombrar(qUltimoCodigo, "qUltimoCodigo");
    // Web customers carry codes of their own that are not part of the count.
    qUltimoCodigo.SQL = {QStringLiteral(
        "SELECT MAX(CAST(CODIGO AS INTEGER)) AS ULTIMO FROM AUXCLIENTES "
        "WHERE (COALESCE(TIPOCLIENTE, '') <> 'CW') AND (CODIGO SIMILAR TO '[0-9]+')")};
}

// The lines are closed before the header changes and opened only after it, both with the same
// header id.
void TDatosRMAClientes::abrirRMA(int idCabecera)
{
    IBDSETLineasRMAClientes.cerrar();
    IBDSETCabeceraRMAClientes.cerrar();
    IBDSETCabeceraRMAClientes.ParamByName(QStringLiteral("PARIDCABRMA"), idCabecera);
    IBDSETCabeceraRMAClientes.abrir();
    IBDSETLineasRMAClientes.ParamByName(QStringLiteral("CABRMA"), idCabecera);
    IBDSETLineasRMAClientes.abrir();
}

// ---------------------------------------------------------------------------------- operations

void TDatosRMAClientes::ObtenerNumeroRMACliente(ConjuntoDatos &ds, int actualizar)
{
    // Asks the procedure for the company's next number in the record's series, passing
    // PARACTUALIZAR through unchanged.
    try {
        IBSobtenerNumeroRmaCliente.ParamByName(QStringLiteral("PAREMPRESA"), m_contexto.IdEmpresa);
        IBSobtenerNumeroRmaCliente.ParamByName(QStringLiteral("PARSERIEDOCUMENTO"),
                                               ds.campo(QStringLiteral("SERIE")).valor());
        IBSobtenerNumeroRmaCliente.ParamByName(QStringLiteral("PARACTUALIZAR"), actualizar);
        IBSobtenerNumeroRmaCliente.Ejecutar();
        const QVariant n = IBSobtenerNumeroRmaCliente.valor(QStringLiteral("PARNUMERORMACLIENTE"));
        // A null result is stored as 0.
        ds.campo(QStringLiteral("NUMERO")).fijarValor(n.isNull() ? QVariant(0) : n);
    } catch (const ErrorBaseDatos &e) {
        // Without its number the record must not be saved: report and stop the save.
        TraducirErrorBaseDatos(e);
        throw OperacionAbortada();
    } catch (const OperacionAbortada &) {
        // An abort raised inside passes through as it came, without the generic message.
        throw;
    } catch (const std::exception &e) {
        MostrarAvisoError(QStringLiteral("Error al buscar número de Rma de Cliente ..."), textoDeError(e));
        throw OperacionAbortada();
    }
}

// Series 0 or number 0 answers false without a query. A table name cannot be a bound parameter, so
// it is concatenated, and the assertion limits it to the two header tables. Returns true when at
// least one header has that company, series and number.
bool TDatosRMAClientes::ComprobarNumero(int empresa, int serie, qint64 numero, const QString &tabla)
{
    if (serie == 0 || numero == 0) return false;
    // The table is always one of the module's own header tables, never a typed text.
    Q_ASSERT(tabla == kTablaCabeceras || tabla == QStringLiteral("CABECERARMAPROVEEDORES"));
    const QVector<QVariant> f = m_sentencias.ejecutarUna(
        QStringLiteral("SELECT COUNT(*) AS EXISTE FROM ") + tabla +
            QStringLiteral(" WHERE ((EMPRESA = :ParIdEmpresa) AND (SERIE = :ParIdSerie) AND "
                           "(NUMERO = :ParNumero));"),
        {{QStringLiteral("ParIdEmpresa"), empresa},
         {QStringLiteral("ParIdSerie"), serie},
         {QStringLiteral("ParNumero"), numero}});
    return !f.isEmpty() && f.value(0).toLongLong() > 0;
}

// On a duplicate, the series and number go back to m_serieAnterior and m_numeroAnterior and a
// warning is shown. Otherwise RMAASIGNADO is rebuilt from the series code and the number. This
// happens only when the supplier module's series query is open, the number is positive and the
// series is found; otherwise the field keeps its value.
void TDatosRMAClientes::GenerarRMA()
{
    TbvIBDataSet &c = IBDSETCabeceraRMAClientes;
    const int serie = c.campo(QStringLiteral("SERIE")).comoEntero();
    const qint64 numero = c.campo(QStringLiteral("NUMERO")).comoEntero64();
    if (ComprobarNumero(m_contexto.IdEmpresa, serie, numero, kTablaCabeceras)) {
        MostrarAviso(TextosMensajes::Aviso, QStringLiteral("La Serie y el Número Introducido ya existe."));
        c.campo(QStringLiteral("SERIE")).fijarValor(m_serieAnterior);
        c.campo(QStringLiteral("NUMERO")).fijarValor(m_numeroAnterior);
        return;
    }
    TbvIBQuery &series = m_proveedores.IBQSeriesDocumentos;
    if (series.activo() && numero > 0 &&
        series.localizar(QStringLiteral("IDSERIESDOCUMENTOS"), serie))
        c.campo(QStringLiteral("RMAASIGNADO"))
            .fijarValor(CodigoRMA(series.campo(QStringLiteral("CODIGO")).comoTexto(), numero));
}

// Code and name of one agency; the vector is empty when the id matches no row.
QVector<QVariant> TDatosRMAClientes::CodigoNombreAgencia(int idAgencia)
{
    return m_sentencias.ejecutarUna(
        QStringLiteral("SELECT CODIGO, NOMBRE FROM AGENCIASTRANSPORTE WHERE "
                       "(IDAGENCIASTRANSPORTE = :ParIdAgencia);"),
        {{QStringLiteral("ParIdAgencia"), idAgencia}});
}

bool TDatosRMAClientes::PermitirCambiarCliente()
{
    // Without a permissions object the change is allowed.
    PermisosUsuario *p = PermisosUsuario::instancia();
    return !p || p->activo(QStringLiteral("TIPOACCESO_MODIFICAR_CLIENTE"));
}

// Origin "C" uses AlmacenC and any other origin uses AlmacenP. The preference is held by
// reference, so the choice is written back and the user is asked only while it is 0. Tipo "E" asks
// for the entry warehouse, origin "C" or tipo "S" for the exit warehouse, and anything else for
// the default one. Example: origin "P" with tipo "X" asks for the default RMA warehouse.
int TDatosRMAClientes::RevisarAlmacen(const QString &origen, const QString &tipo)
{
    const bool clientes = origen == QStringLiteral("C");
    int &preferencia = clientes ? m_preferencias->AlmacenC : m_preferencias->AlmacenP;
    TbvIBDataSet &almacenes = m_proveedores.IBDSETAlmacenes;
    if (preferencia == 0) {
        QString titulo;
        if (tipo == QStringLiteral("E"))
            titulo = QStringLiteral(" Indicar Almacén Entrada.");
        else if (clientes || tipo == QStringLiteral("S"))
            titulo = QStringLiteral(" Indicar Almacén Salida.");
        else
            titulo = QStringLiteral(" Indicar Almacén de RMA por Defecto.");
        DatosEleccionAlmacen datos{titulo, {}};
        m_proveedores.abrirAlmacenes(m_contexto.IdGrupoEmpresas);
        // Read to the end so that recuento counts every warehouse.
        almacenes.leerTodo();
        for (int i = 0; i < almacenes.recuento(); ++i) {
            almacenes.moverA(i);
            datos.almacenes.append({almacenes.campo(QStringLiteral("IDALMACENES")).comoEntero(),
                                    almacenes.campo(QStringLiteral("CODIGO")).comoTexto(),
                                    almacenes.campo(QStringLiteral("NOMBRE")).comoTexto()});
        }
        // Without any warehouse the picker could never be left.
        if (datos.almacenes.isEmpty())
            throw ErrorDataSet(QStringLiteral("No hay ningún almacén en el grupo de empresas."));
        int elegido = 0;
        // elegirAlmacen returns 0 when nothing was chosen; the loop warns and asks again, which is
        // why an empty list is refused above.
        while ((elegido = ServicioMensajes::instancia()->elegirAlmacen(datos)) == 0)
            MostrarAviso(TextosMensajes::Aviso, QStringLiteral("Debe de seleccionar un Almacén."));
        preferencia = elegido;
    }
    // Positions the warehouse dataset on the result when it is open, also when no question was
    // asked.
    if (almacenes.activo()) almacenes.localizar(QStringLiteral("IDALMACENES"), preferencia);
    return preferencia;
}

void TDatosRMAClientes::ControlDatosTransporte()
{
    TDatos *datos = TDatos::instancia();
    // Runs only when shared data exists and has transport, and only when a hook is set in enlaces.
    if (!datos || !datos->ExisteTransporte) return;
    if (enlaces.controlDatosTransporte) enlaces.controlDatosTransporte(*this);
}

void TDatosRMAClientes::CargarRxCabeceraClientes()
{
    // IDCABRMA is the key: the ids are distinct without asking the engine to sort them. A
    // company may hold hundreds of thousands of RMAs: the first ones are read now and the rest
    // as the browsing reaches them, from the same cursor.
    QString sql = QStringLiteral("SELECT IDCABRMA FROM CABECERARMACLIENTES\n"
                                 "WHERE (EMPRESA = :ParIdEmpresa)");
    // Only the company's headers are read; the user filter below is added when the preference asks
    // for it.
    QVariantHash parametros{{QStringLiteral("ParIdEmpresa"), m_contexto.IdEmpresa}};
    if (m_preferencias->VerSoloUsuarioActivo_SN == 1) {
        sql += QStringLiteral("\n  AND (USUALTA LIKE :ParUsuario ESCAPE '\\')");
        QString usuario = m_contexto.Usuario;
        // The user name is escaped for LIKE: backslash first, so the escapes added next are not
        // doubled, then % and _. The trailing " %" matches USUALTA values that start with the name
        // followed by a space. Example: user a_b becomes a\_b %.
        usuario.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
            .replace(QLatin1Char('%'), QStringLiteral("\\%"))
            .replace(QLatin1Char('_'), QStringLiteral("\\_"));
        parametros.insert(QStringLiteral("ParUsuario"), usuario + QStringLiteral(" %"));
    }
    // A shared pointer, so the reader lambda holds the cursor and keeps it open for rows read
    // later.
    auto cursor = std::make_shared<Sentencia>(m_transaccion);
    cursor->preparar(sql);
    for (auto it = parametros.constBegin(); it != parametros.constEnd(); ++it)
        cursor->fijar(it.key(), it.value());
    cursor->abrir();
    // Reads at most n ids, appends them and returns how many it read. The same reader serves the
    // first batch and each later one.
    auto leer = [cursor](QVector<qint32> &ids, int n) {
        int leidas = 0;
        while (leidas < n && cursor->siguiente()) {
            ids.append(cursor->valor(0).toInt());
            ++leidas;
        }
        return leidas;
    };
    constexpr int kPrimeras = 1000;
    QVector<qint32> primeras;
    primeras.reserve(kPrimeras);
    // Exactly 1000 rows means more may follow, so the reader is handed over as the source. Fewer
    // means the cursor is exhausted and an empty source is passed.
    const bool hayMas = leer(primeras, kPrimeras) == kPrimeras;
    // m_cargandoLista is set during the load and then restored to its earlier value, also on
    // failure, so a nested load leaves the outer load's flag as it was.
    const bool antes = m_cargandoLista;
    m_cargandoLista = true;
    try {
        RxCabeceraClientes.abrir();
        RxCabeceraClientes.cargarEnteros(primeras, hayMas ? TbvRxMemoryData::FuenteEnteros(leer)
                                                          : TbvRxMemoryData::FuenteEnteros());
    } catch (...) {
        m_cargandoLista = antes;
        throw;
    }
    m_cargandoLista = antes;
}

// Lists each article that has accessories once, ordered by code, after emptying the list. A
// std::exception shows a message and returns without rethrowing, and the flag is cleared on both
// paths.
void TDatosRMAClientes::CargarRxArticulos()
{
    m_cargandoAccesorios = true;
    try {
        RxArticulos.abrir();
        RxArticulos.vaciar();
        Sentencia s(m_transaccion);
        s.preparar(QStringLiteral(
            "SELECT DISTINCT AC.ARTICULO, A.CODIGO, A.NOMBRE FROM ACCESORIOS AC\n"
            "  INNER JOIN ARTICULOS A ON (A.IDARTICULOS = AC.ARTICULO)\n"
            "WHERE (A.GRUPOEMPRESAS = :ParIdGrupoEmpresas)\n"
            "ORDER BY A.CODIGO;"));
        s.fijar(QStringLiteral("ParIdGrupoEmpresas"), m_contexto.IdGrupoEmpresas);
        s.abrir();
        while (s.siguiente()) {
            RxArticulos.anadir();
            RxArticulos.campo(0).fijarValor(s.valor(0));
            RxArticulos.campo(1).fijarValor(s.valor(1));
            RxArticulos.campo(2).fijarValor(s.valor(2));
            RxArticulos.grabar();
        }
        RxArticulos.primero();
    } catch (const std::exception &) {
        m_cargandoAccesorios = false;
        MostrarAvisoSimple(QStringLiteral("No se puede cargar la tabla Accesorios, comprobar que la "
                                          "Base de Datos se encuentre Actualizada."));
        return;
    }
    m_cargandoAccesorios = false;
}

// Creates an internal customer RMA for the company's own customer and series. Its valid-until date
// is today plus DiasValidezC, the user name is cut to 25 characters, and a quantity of 0 is sent
// as 1.
TDatosRMAClientes::ResultadoRMA TDatosRMAClientes::InsercionRMACliente(const DatosRMAInterno &d)
{
    ResultadoRMA r;
    const QDateTime ahora = QDateTime::currentDateTime();
    // Warranty is 1 only when the sale warranty date is valid and later than today: a date of
    // tomorrow gives 1, today or an invalid date gives 0. The same value fills both PARGARANTIA
    // and PARFABRICANTE.
    const int garantia =
        d.fechaGarantiaVenta.isValid() && d.fechaGarantiaVenta.date() > ahora.date() ? 1 : 0;
    TbvIBStoredProc &sp = sInsertarRMACliente;
    const QVariantHash valores = {
        {QStringLiteral("PARCLIENTE"), m_preferencias->EmpresaCliente},
        {QStringLiteral("PAREMPRESA"), m_contexto.IdEmpresa},
        {QStringLiteral("PARSERIE"), m_preferencias->SerieC},
        {QStringLiteral("PARFECHALIMITE"), ahora.addDays(m_preferencias->DiasValidezC)},
        {QStringLiteral("PARUSUALTA"), m_contexto.Usuario.left(25)},
        {QStringLiteral("PARALMACENENTRADA"), d.almacenEntrada},
        {QStringLiteral("PARALMACENSALIDA"), d.almacenSalida},
        {QStringLiteral("PARDIVISA"), m_contexto.ParIDMonedaEmpresa},
        {QStringLiteral("PARMONEDAEMPRESA"), m_contexto.ParIDMonedaEmpresa},
        {QStringLiteral("PARSERIEFACTURA"), d.serieFactura},
        {QStringLiteral("PARNUMEROSERIE"), d.idNumeroSerie},
        {QStringLiteral("PARNUMEROFACTURA"), d.numeroFactura},
        {QStringLiteral("PARDETALLEAVERIA"), d.textoReparacion},
        {QStringLiteral("PARGARANTIA"), garantia},
        {QStringLiteral("PARFABRICANTE"), garantia},
        {QStringLiteral("PARAVERIA"), d.averia},
        {QStringLiteral("PARLOCALIZACION"), d.localizacion},
        {QStringLiteral("PARARTICULO"), d.articulo},
        {QStringLiteral("PARCANTIDAD"), d.cantidad == 0 ? 1.0 : d.cantidad},
    };
    // The RMA and its document message are one operation: the message only for a saved RMA.
    UnidadDeTrabajo unidad(m_transaccion);
    try {
        sp.Preparar();
        // Each input parameter of the procedure is bound by its upper-cased name; a name missing
        // from the table gets a null QVariant.
        for (const QString &p : sp.parametrosEntrada())
            sp.ParamByName(p, valores.value(p.toUpper()));
        sp.Ejecutar();
    } catch (const std::exception &e) {
        // A failing call shows its error and becomes OperacionAbortada, so confirmar is never
        // reached for this unit.
        MostrarAvisoError(QStringLiteral("Error en PrInsertarRMACliente"), textoDeError(e));
        throw OperacionAbortada();
    }
    r.idCabecera = sp.valor(QStringLiteral("IDCABECERARMACLIENTE")).toInt();
    r.numero = sp.valor(QStringLiteral("NUMERORMA")).toLongLong();
    // Queued before confirmar, so the notification belongs to this unit's commit.
    avisarDocumentoGenerado({r.idCabecera, r.numero, false});
    unidad.confirmar();
    return r;
}

// Creates a supplier RMA for the current customer line, with the line's delivery notes when it has
// a serial.
TDatosRMAClientes::ResultadoRMA TDatosRMAClientes::InsercionRMAProveedor()
{
    TbvIBDataSet &l = IBDSETLineasRMAClientes;
    const int idLinea = l.campo(QStringLiteral("IDLINRMA")).comoEntero();
    const int idCabecera = l.campo(QStringLiteral("CABRMA")).comoEntero();
    int proveedor = 0;
    QVariant albaranCompra, albaranVenta;
    const QVariant serie = l.campo(QStringLiteral("NUMSERIEENTRADA")).valor();
    // Only a positive serial id is looked up. The supplier comes from the purchase invoice, or
    // else from the serial's own supplier.
    if (serie.toInt() > 0) {
        const QVector<QVariant> f = m_sentencias.ejecutarUna(
            // A serial bought outside the purchase documents still names its supplier.
            QStringLiteral("SELECT COALESCE(FC.PROVEEDOR, N.IDPROVEEDOR), N.LINEAALBARANCOMPRA,\n"
                           "  N.LINEAALBARANVENTA\n"
                           "FROM NUMEROSSERIE N\n"
                           "  LEFT OUTER JOIN LINEASALBARANCOMPRA LAC ON (LAC.IDLINEASALBARANCOMPRA = N.LINEAALBARANCOMPRA)\n"
                           "  LEFT OUTER JOIN ALBARANESCOMPRA AC ON (AC.IDALBARANESCOMPRA = LAC.ALBARANCOMPRA)\n"
                           "  LEFT OUTER JOIN FACTURASCOMPRA FC ON (FC.IDFACTURASCOMPRA = AC.FACTURACOMPRA)\n"
                           "WHERE (N.IDNUMEROSSERIE = :IDNUMEROSERIE)"),
            {{QStringLiteral("IDNUMEROSERIE"), serie}});
        if (!f.isEmpty()) {
            proveedor = f.value(0).toInt();
            albaranCompra = f.value(1);
            albaranVenta = f.value(2);
        }
    }
    // With neither, enlaces.proveedorActual supplies the supplier when that hook is set; otherwise
    // 0 is sent.
    if (proveedor == 0 && enlaces.proveedorActual) proveedor = enlaces.proveedorActual();
    TbvIBStoredProc &sp = sInsertarRMAProveedor;
    UnidadDeTrabajo unidad(m_transaccion);
    sp.ParamByName(QStringLiteral("PARIDCABRMACLIENTES"), idCabecera);
    sp.ParamByName(QStringLiteral("PARIDLINRMACLIENTES"), idLinea);
    sp.ParamByName(QStringLiteral("PARPROVEEDOR"), proveedor);
    sp.ParamByName(QStringLiteral("PARNUMALBCOMPRA"), albaranCompra);
    sp.ParamByName(QStringLiteral("PARNUMALBVENTA"), albaranVenta);
    sp.ParamByName(QStringLiteral("PARSERIE"), m_preferencias->SerieP);
    sp.Ejecutar();
    ResultadoRMA r{sp.valor(QStringLiteral("IDCABECERARMAPROVEEDOR")).toInt(),
                   sp.valor(QStringLiteral("NUMERORMA")).toLongLong()};
    // The third value is true here and false for the customer RMA.
    avisarDocumentoGenerado({r.idCabecera, r.numero, true});
    unidad.confirmar();
    return r;
}

void TDatosRMAClientes::avisarDocumentoGenerado(const DocumentoGenerado &documento)
{
    QPointer<TDatosRMAClientes> modulo(this);
    // The callback runs after the commit. The QPointer skips it when the module was destroyed in
    // between, and a missing hook skips it too.
    m_transaccion.trasConfirmar([modulo, documento] {
        if (modulo && modulo->enlaces.mostrarDocumentoGenerado)
            modulo->enlaces.mostrarDocumentoGenerado(documento);
    });
}

// Example with diasValidez 15: 10 days is on time, 20 gives ¡¡ATENCIÓN!! (15-30), 45 gives
// (30-60), and 61 the top level. With diasValidez 40, 35 days is on time and 45 days goes straight
// to (30-60).
QString TDatosRMAClientes::textoPrioridad(qint64 dias, int diasValidez)
{
    if (dias < diasValidez) return QStringLiteral("Reparación en Fecha");
    if (dias < 30)
        return QStringLiteral("¡¡ATENCIÓN!! (") + QString::number(diasValidez) + QStringLiteral("-30)");
    if (dias <= 60) return QStringLiteral("¡¡OJO - ATENCIÓN!! (30-60)");
    return QStringLiteral("¡¡PRIORIDAD MÁXIMA!! (+60)");
}

} // namespace rma
