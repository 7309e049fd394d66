/*
 * Builds the SQL text, captions and list layout for customer RMA headers and their lines, each
 * query as a QStringList of lines. Header and line queries share one column block each, and every
 * public select appends its own WHERE with its own parameter name. The list-tab query is generated
 * from the single kColumnasLista table, which also gives origenesListaMantenimiento its map from
 * output name to expression, so the two stay consistent. The caption tables and the code-to-text
 * tables are function-local statics built on first use, and textoCodigoListaMantenimiento reads
 * stored codes through texts from CodigosRMAClientes.
 */
#include "rma_clientes/SentenciasRMAClientes.h"

#include "rma_clientes/CodigosRMAClientes.h"

#include <iterator>

namespace rma::SentenciasRMAClientes {

using namespace Qt::StringLiterals;

namespace {

// Series and warehouse are INNER JOINs, so a header whose SERIE or ALMACEN has no matching row is
// not returned at all. Agency and shipping address are outer joins and come out NULL when missing.
// No WHERE is included; every caller appends one.
QStringList camposCabecera()
{
    return {
        QStringLiteral("SELECT C.IDCABRMA, C.RMAASIGNADO, C.NOMBRE, C.FECHAALTA, C.REFERENCIA, C.EMPRESA,"),
        QStringLiteral("  C.SERIE, C.NUMERO, C.CLIENTE, C.TIPOCLIENTE, C.RAZONSOCIAL, C.DIRECCION, C.LOCALIDAD,"),
        QStringLiteral("  C.PROVINCIA, C.CODIGOPOSTAL, C.NIF, C.NOMBRECONTACTO, C.CARGOCONTACTO, C.TELFCONTACTO,"),
        QStringLiteral("  C.FAXCONTACTO, C.EMAILCONTACTO, C.FECHALIMITE, C.FORMAENVIO, C.PORTESPAGADOS,"),
        QStringLiteral("  C.COSTOPORTES, C.OTROSGASTOS, C.NOTASRMA, C.USUALTA, C.USUMODIFICACION, C.ALMACEN,"),
        QStringLiteral("  C.ASUNTO, C.DIVISA, C.MONEDAEMPRESA, C.ESTADO, C.ENCABCARTA, C.SERIEFACTURA,"),
        QStringLiteral("  C.NUMFACVENTA, C.MODOENVIO, C.SOLUCIONADO, C.ACCESORIOS, C.PRESUPUESTO, C.IDCONTACTO,"),
        QStringLiteral("  C.DIRECCIONENVIO, C.FECHAENVIO, C.NOTASTRANSPORTE, C.BULTOS, C.PESO,"),
        QStringLiteral("  C.AGENCIATRANSPORTE, AG.CODIGO AS CODIGOAGENCIA, AG.NOMBRE AS NOMBREAGENCIA,"),
        QStringLiteral("  C.EXPORTACIONTRANSPORTE, A.CODIGO AS CODIGOALMACEN, A.NOMBRE AS NOMBREALMACEN,"),
        QStringLiteral("  S.CODIGO AS CODIGOSERIE, S.NOMBRE AS NOMBRESERIE, C.CLIENTEOCASIONALSN,"),
        QStringLiteral("  C.ALBARANVENTA_AUX, C.ID_DIRECCIONENVIO, C.NUMERO_BULTOS, C.NUMERO_PALETS,"),
        QStringLiteral("  A.CODIGOPOSTAL AS CODIGOPOSTALALMACEN, A.DIRECCION AS DIRECCIONALMACEN,"),
        QStringLiteral("  A.LOCALIDAD AS LOCALIDADALMACEN, C.PORTES_FIJOS, C.MOVILCONTACTO,"),
        QStringLiteral("  D.NOMBRE AS DIRENVIO_NOMBRE, D.DIRECCION AS DIRENVIO_DIRECCION,"),
        QStringLiteral("  D.LOCALIDAD AS DIRENVIO_LOCALIDAD, D.CODIGOPOSTAL AS DIRENVIO_CODIGOPOSTAL,"),
        QStringLiteral("  D.PROVINCIA AS DIRENVIO_PROVINCIA"),
        QStringLiteral("FROM CABECERARMACLIENTES C"),
        QStringLiteral("  INNER JOIN SERIESDOCUMENTOS S ON (S.IDSERIESDOCUMENTOS = C.SERIE)"),
        QStringLiteral("  INNER JOIN ALMACENES A ON (A.IDALMACENES = C.ALMACEN)"),
        QStringLiteral("  LEFT OUTER JOIN AGENCIASTRANSPORTE AG ON (AG.IDAGENCIASTRANSPORTE = C.AGENCIATRANSPORTE)"),
        QStringLiteral("  LEFT OUTER JOIN DIRECCIONESENVIO D ON (D.IDDIRECCIONESENVIO = C.ID_DIRECCIONENVIO)"),
    };
}

// Every related table is an outer join, so a line with no article, serial number, warehouse,
// technician or supplier RMA still comes back with NULL names. The new article's id is aliased
// ARTSIDARTICULOS, and etiquetasLineas uses that same key.
QStringList camposLineas()
{
    return {
        QStringLiteral("SELECT L.IDLINRMA, L.CABRMA, L.LINEA, L.ARTICULOENTRADA, L.MOVENTRADA,"),
        QStringLiteral("  L.CANTIDADSALIDA1, L.CANTIDADSALIDA2, L.CLIENTECOMPRA, L.NUMSERIEENTRADA,"),
        QStringLiteral("  L.NUMLOTEENTRADA, L.DETALLEAVERIA, L.COSTEPREVISTO, L.PENDIENTERECEPCION,"),
        QStringLiteral("  L.FECHARECEPCION, L.FECHAENVIO, L.ESTADO, L.FABRICANTE, L.IDCABRMAPRO, L.LINEARMAPRO,"),
        QStringLiteral("  L.TECNICO, L.FECHAENTREGATECNICO, L.FECHAAPROXREPARACION, L.ALMACENENTRADA,"),
        QStringLiteral("  L.SELECCIONARARTICULO, L.TIPOSOLUCION, L.NUMSERIENUEVO, L.NUMLOTENUEVO,"),
        QStringLiteral("  L.ARTICULONUEVO, L.FECHADEVOLUCION, L.SOLUCIONADO, L.CANTIDADNUEVO1,"),
        QStringLiteral("  L.CANTIDADNUEVO2, L.FACTURAREPARACION, L.COSTEREPARACION, L.ALMACENDEVOLUCION,"),
        QStringLiteral("  L.BULTOS, L.PORTESPAGADOS, L.NUMEROENVIO, L.COSTOPORTES, L.FECHAASIGNACION,"),
        QStringLiteral("  L.MOVSALIDA, L.CANTIDADENTRADA1, L.CANTIDADENTRADA2, L.AGENCIATRANSPORTE,"),
        QStringLiteral("  L.IMPORTEABONO, L.TOTALCOSTE, L.FACTURAR, L.GARANTIA, L.AVERIA, L.LOCALIZACION,"),
        QStringLiteral("  L.FECHAMODIFICACION,"),
        QStringLiteral("  ARTE.IDARTICULOS AS ARTEIDARTICULOS, ARTE.CODIGO AS ARTECODIGO, ARTE.NOMBRE AS ARTENOMBRE,"),
        QStringLiteral("  NUME.IDNUMEROSSERIE AS NUMEIDNUMEROSSERIE, NUME.NUMEROSERIE AS NUMENUMEROSERIE,"),
        QStringLiteral("  ARTN.IDARTICULOS AS ARTSIDARTICULOS, ARTN.CODIGO AS ARTNCODIGO, ARTN.NOMBRE AS ARTNNOMBRE,"),
        QStringLiteral("  NUMN.IDNUMEROSSERIE AS NUMNIDNUMEROSSERIE, NUMN.NUMEROSERIE AS NUMNNUMEROSERIE,"),
        QStringLiteral("  AVE.CODIGO AS AVECODIGO, AVE.NOMBRE AS AVENOMBRE,"),
        QStringLiteral("  LOCA.IDAVERIASLOCALIZACIONES AS LOCALIZACIONES, LOCA.CODIGO AS LOCACODIGO,"),
        QStringLiteral("  LOCA.NOMBRE AS LOCANOMBRE,"),
        QStringLiteral("  L.ESTADOARTICULO, L.NOMBREARTICULO, L.MOVENTRADA1, L.MOVSALIDA1,"),
        QStringLiteral("  AVE.IDAVERIASLOCALIZACIONES AS AVERIAS,"),
        QStringLiteral("  ALME.CODIGO AS CODIGOALMACENENTRADA, ALME.NOMBRE AS NOMBREALMACENENTRADA,"),
        QStringLiteral("  ALMD.CODIGO AS CODIGOALMACENDEVOLUCION, ALMD.NOMBRE AS NOMBREALMACENDEVOLUCION,"),
        QStringLiteral("  PRO.RMAASIGNADO,"),
        QStringLiteral("  L.ALMACENSALIDA, L.MOVENTRADA3, L.MOVSALIDA3, L.ALMACENRETORNO, L.AVISOALTASN,"),
        QStringLiteral("  L.AVISORECEPCIONSN, L.AVISOENVIOSN, L.FECHAAVISOALTA, L.FECHAAVISORECEPCION,"),
        QStringLiteral("  L.FECHAAVISOENVIO, L.RECEPCIONADOENALMACEN,"),
        QStringLiteral("  NUME.FECHAGARANTIAVENTA,"),
        QStringLiteral("  TEC.CODIGO AS CODIGOTECNICO, TEC.NOMBRE AS NOMBRETECNICO,"),
        QStringLiteral("  AGE.CODIGO AS CODIGOAGENCIATRANSPORTE, AGE.NOMBRE AS NOMBREAGENCIATRANSPORTE,"),
        QStringLiteral("  L.FECHAENTREGAALMACEN, L.NUMEROENTREGAALMACEN, L.ACTUALIZARWEBSN,"),
        QStringLiteral("  L.FECHAVENTACLIENTEFINAL, L.ALMACENPRODUCTOTERMINADO,"),
        QStringLiteral("  ALMP.CODIGO AS CODIGOALMACENPRODTERMINADO, ALMP.NOMBRE AS NOMBREALMACENPRODTERMINADO,"),
        QStringLiteral("  L.MOVSALIDA4, L.MOVENTRADA4, L.GENERADOMOVALMACENENTRADA, L.DETALLEREPARACION"),
        QStringLiteral("FROM LINEASRMACLIENTES L"),
        QStringLiteral("  LEFT OUTER JOIN ARTICULOS ARTE ON (ARTE.IDARTICULOS = L.ARTICULOENTRADA)"),
        QStringLiteral("  LEFT OUTER JOIN NUMEROSSERIE NUME ON (NUME.IDNUMEROSSERIE = L.NUMSERIEENTRADA)"),
        QStringLiteral("  LEFT OUTER JOIN ARTICULOS ARTN ON (ARTN.IDARTICULOS = L.ARTICULONUEVO)"),
        QStringLiteral("  LEFT OUTER JOIN NUMEROSSERIE NUMN ON (NUMN.IDNUMEROSSERIE = L.NUMSERIENUEVO)"),
        QStringLiteral("  LEFT OUTER JOIN AVERIASLOCALIZACIONES AVE ON (AVE.IDAVERIASLOCALIZACIONES = L.AVERIA)"),
        QStringLiteral("  LEFT OUTER JOIN AVERIASLOCALIZACIONES LOCA ON (LOCA.IDAVERIASLOCALIZACIONES = L.LOCALIZACION)"),
        QStringLiteral("  LEFT OUTER JOIN ALMACENES ALME ON (ALME.IDALMACENES = L.ALMACENENTRADA)"),
        QStringLiteral("  LEFT OUTER JOIN ALMACENES ALMD ON (ALMD.IDALMACENES = L.ALMACENDEVOLUCION)"),
        QStringLiteral("  LEFT OUTER JOIN ALMACENES ALMP ON (ALMP.IDALMACENES = L.ALMACENPRODUCTOTERMINADO)"),
        QStringLiteral("  LEFT OUTER JOIN AGENTESVENTA TEC ON (TEC.IDAGENTESVENTA = L.TECNICO)"),
        QStringLiteral("  LEFT OUTER JOIN AGENCIASTRANSPORTE AGE ON (AGE.IDAGENCIASTRANSPORTE = L.AGENCIATRANSPORTE)"),
        QStringLiteral("  LEFT OUTER JOIN CABECERARMAPROVEEDORES PRO ON (PRO.IDCABRMA = L.IDCABRMAPRO)"),
    };
}

} // namespace

// Binds :PARIDCABRMA, the same name selectLineasPorCabecera uses, so one parameter value can serve
// both queries.
QStringList selectCabecera()
{
    return camposCabecera() << QStringLiteral("WHERE (C.IDCABRMA = :PARIDCABRMA)");
}

// Same filter as selectCabecera but with the parameter named :IDCABRMA, so the caller must bind
// that name instead.
QStringList refrescoCabecera()
{
    return camposCabecera() << QStringLiteral("WHERE (C.IDCABRMA = :IDCABRMA)");
}

// All lines of one header, bound through :CABRMA and returned in line-number order.
QStringList selectLineas()
{
    return camposLineas() << QStringLiteral("WHERE (L.CABRMA = :CABRMA)")
                          << QStringLiteral("ORDER BY L.LINEA");
}

// A single line by its own id, returning the same columns as the header-wide selects.
QStringList refrescoLineas()
{
    return camposLineas() << QStringLiteral("WHERE (L.IDLINRMA = :IDLINRMA)");
}

// Identical to selectLineas except that the parameter is :PARIDCABRMA, matching selectCabecera.
QStringList selectLineasPorCabecera()
{
    return camposLineas() << QStringLiteral("WHERE (L.CABRMA = :PARIDCABRMA)")
                          << QStringLiteral("ORDER BY L.LINEA");
}

// Maps output column names, including the aliases from camposCabecera, to captions. As a
// function-local static it is built once, on the first call, and C++ makes that first
// initialisation thread-safe.
const QHash<QString, QString> &etiquetasCabecera()
{
    static const QHash<QString, QString> e = {
        {u"IDCABRMA"_s, u"Id_Cab_RMA"_s}, {u"RMAASIGNADO"_s, u"RMA Asignado"_s}, {u"NOMBRE"_s, u"Cliente"_s},
        {u"FECHAALTA"_s, u"Fecha Alta"_s}, {u"REFERENCIA"_s, u"Referencia"_s}, {u"EMPRESA"_s, u"Id_Empresa"_s},
        {u"SERIE"_s, u"Id_Serie"_s}, {u"NUMERO"_s, u"Número"_s}, {u"CLIENTE"_s, u"Id_Cliente"_s},
        {u"TIPOCLIENTE"_s, u"Tipo Cliente"_s}, {u"RAZONSOCIAL"_s, u"Razón Social"_s},
        {u"DIRECCION"_s, u"Dirección"_s}, {u"LOCALIDAD"_s, u"Localidad"_s}, {u"PROVINCIA"_s, u"Provincia"_s},
        {u"CODIGOPOSTAL"_s, u"C.P."_s}, {u"NOMBRECONTACTO"_s, u"Nombre Contacto"_s},
        {u"CARGOCONTACTO"_s, u"Cargo Contacto"_s}, {u"TELFCONTACTO"_s, u"Telef. Contacto"_s},
        {u"FAXCONTACTO"_s, u"Fax  Contacto"_s}, {u"EMAILCONTACTO"_s, u"Email  Contacto"_s},
        {u"FECHALIMITE"_s, u"Fecha Límite"_s}, {u"FORMAENVIO"_s, u"Forma Envío"_s},
        {u"PORTESPAGADOS"_s, u"Portes Pagados"_s}, {u"COSTOPORTES"_s, u"Costo Portes"_s},
        {u"OTROSGASTOS"_s, u"Otros Gastos"_s}, {u"NOTASRMA"_s, u"Notas RMA"_s}, {u"USUALTA"_s, u"Usuario Alta"_s},
        {u"USUMODIFICACION"_s, u"Usuario Modificación"_s}, {u"ALMACEN"_s, u"Id_Almacen"_s},
        {u"ASUNTO"_s, u"Id_Asunto"_s}, {u"DIVISA"_s, u"Divisa"_s}, {u"MONEDAEMPRESA"_s, u"Id_Moneda_Empresa"_s},
        {u"ESTADO"_s, u"Estado"_s}, {u"ENCABCARTA"_s, u"Encabezado Carta"_s},
        {u"SERIEFACTURA"_s, u"Id_Serie_Factura"_s}, {u"NUMFACVENTA"_s, u"Número Factura Venta"_s},
        {u"MODOENVIO"_s, u"Modo Envío"_s}, {u"SOLUCIONADO"_s, u"Solucionado"_s},
        {u"ACCESORIOS"_s, u"Accesorios"_s}, {u"PRESUPUESTO"_s, u"Presupuesto"_s},
        {u"IDCONTACTO"_s, u"Id_Contacto"_s}, {u"DIRECCIONENVIO"_s, u"Dirección Envío"_s},
        {u"FECHAENVIO"_s, u"Fecha Envío"_s}, {u"NOTASTRANSPORTE"_s, u"Notas Transporte"_s},
        {u"BULTOS"_s, u"Bultos"_s}, {u"PESO"_s, u"Peso"_s}, {u"AGENCIATRANSPORTE"_s, u"Id_Agencia_Transporte"_s},
        {u"CODIGOAGENCIA"_s, u"Cód. Agencia"_s}, {u"NOMBREAGENCIA"_s, u"Nombre Agencia"_s},
        {u"EXPORTACIONTRANSPORTE"_s, u"Exportación Transporte"_s},
        {u"CODIGOALMACEN"_s, u"Cód. Almacén"_s}, {u"NOMBREALMACEN"_s, u"Nombre Almacén"_s},
        {u"CODIGOSERIE"_s, u"Cód. Serie"_s}, {u"NOMBRESERIE"_s, u"Nombre Serie"_s},
        {u"CLIENTEOCASIONALSN"_s, u"Cliente Ocasional"_s},
        {u"ALBARANVENTA_AUX"_s, u"ID_ALBARANVENTA_AUX"_s}, {u"PESOTOTALRMA"_s, u"Peso Total RMA"_s},
        {u"ID_DIRECCIONENVIO"_s, u"Id_Direccion_Envio"_s}, {u"NUMERO_BULTOS"_s, u"Número Bultos"_s},
        {u"NUMERO_PALETS"_s, u"Número Palets"_s}, {u"CODIGOPOSTALALMACEN"_s, u"C.P. Almacén"_s},
        {u"DIRECCIONALMACEN"_s, u"Dirección Almacén"_s}, {u"LOCALIDADALMACEN"_s, u"Localidad Almacén"_s},
        {u"PORTES_FIJOS"_s, u"Portes Fijos"_s}, {u"MOVILCONTACTO"_s, u"Móvil Contacto"_s},
    };
    // A reference to the static is returned, so it stays valid for the life of the program and is
    // never copied.
    return e;
}

// Keys are the output names of camposLineas, aliases included (ARTECODIGO, NUMNNUMEROSERIE,
// CODIGOTECNICO), so a result column's name can be looked up directly.
const QHash<QString, QString> &etiquetasLineas()
{
    static const QHash<QString, QString> e = {
        {u"LINEA"_s, u"Línea"_s}, {u"ARTICULOENTRADA"_s, u"Id_Articulo_Entrada"_s},
        {u"MOVENTRADA"_s, u"Id_MOV_ENTRADA"_s}, {u"CANTIDADSALIDA1"_s, u"Cantidad"_s},
        {u"CANTIDADSALIDA2"_s, u"Cantidad 2"_s}, {u"CLIENTECOMPRA"_s, u"Id_ClienteCompra"_s},
        {u"NUMSERIEENTRADA"_s, u"Serie Entrada"_s}, {u"DETALLEAVERIA"_s, u"Detalle Avería"_s},
        {u"COSTEPREVISTO"_s, u"Coste Previsto"_s}, {u"PENDIENTERECEPCION"_s, u"Recepcionado"_s},
        {u"FECHARECEPCION"_s, u"Fecha Recepción"_s}, {u"FECHAENVIO"_s, u"Fecha Envío"_s},
        {u"ESTADO"_s, u"Estado"_s}, {u"FABRICANTE"_s, u"Fabricante"_s}, {u"IDCABRMAPRO"_s, u"ID_CAB_RMA_PRO"_s},
        {u"LINEARMAPRO"_s, u"ID_LINEA_RMA_PRO"_s}, {u"TECNICO"_s, u"Id_Tecnico"_s},
        {u"FECHAENTREGATECNICO"_s, u"Fecha Entrega Técnico"_s},
        {u"FECHAAPROXREPARACION"_s, u"Fecha Aproximada Reparación"_s},
        {u"ALMACENENTRADA"_s, u"Id_AlmacenEntrada"_s}, {u"SELECCIONARARTICULO"_s, u"Selección Artículo"_s},
        {u"TIPOSOLUCION"_s, u"Tipo Solución"_s}, {u"NUMSERIENUEVO"_s, u"Id_Numero_Serie_Nuevo"_s},
        {u"ARTICULONUEVO"_s, u"Id_Articulo_Nuevo"_s}, {u"FECHADEVOLUCION"_s, u"Fecha Devolución"_s},
        {u"SOLUCIONADO"_s, u"Solucionado"_s}, {u"CANTIDADNUEVO1"_s, u"Cantidad Nueva"_s},
        {u"CANTIDADNUEVO2"_s, u"Cantidad Nueva 2"_s}, {u"FACTURAREPARACION"_s, u"Factura Reparación"_s},
        {u"COSTEREPARACION"_s, u"Coste Reparación"_s}, {u"ALMACENDEVOLUCION"_s, u"Id_Almacen_Devolucion"_s},
        {u"BULTOS"_s, u"Bultos"_s}, {u"PORTESPAGADOS"_s, u"Portes Pagados"_s},
        {u"NUMEROENVIO"_s, u"Número Envío"_s}, {u"COSTOPORTES"_s, u"Costo Portes"_s},
        {u"FECHAASIGNACION"_s, u"Fecha Asignación"_s}, {u"MOVSALIDA"_s, u"ID_MOV_SALIDA"_s},
        {u"CANTIDADENTRADA1"_s, u"Cantidad Entrada"_s}, {u"CANTIDADENTRADA2"_s, u"Cantidad Entrada 2"_s},
        {u"AGENCIATRANSPORTE"_s, u"Id_Agencia_Transporte"_s}, {u"IMPORTEABONO"_s, u"Importe Abono"_s},
        {u"TOTALCOSTE"_s, u"Total Coste"_s}, {u"FACTURAR"_s, u"Facturar"_s}, {u"GARANTIA"_s, u"Garantía"_s},
        {u"AVERIA"_s, u"Id_Averia"_s}, {u"LOCALIZACION"_s, u"Id_Localizacion"_s},
        {u"FECHAMODIFICACION"_s, u"Fecha Modificación"_s}, {u"ARTEIDARTICULOS"_s, u"Id_ArticuloEntrada"_s},
        {u"ARTECODIGO"_s, u"Código Artículo Entrada"_s}, {u"ARTENOMBRE"_s, u"Nombre Artículo Entrada"_s},
        {u"NUMEIDNUMEROSSERIE"_s, u"Id_NumeroSerie_Entrada"_s},
        {u"NUMENUMEROSERIE"_s, u"Numero Serie Entrada"_s}, {u"ARTSIDARTICULOS"_s, u"Id_Articulo_Salida"_s},
        {u"ARTNCODIGO"_s, u"Código Artículo Salida"_s}, {u"ARTNNOMBRE"_s, u"Nombre Artículo Salida"_s},
        {u"NUMNIDNUMEROSSERIE"_s, u"Id_NumeroSerie_Salida"_s},
        {u"NUMNNUMEROSERIE"_s, u"Numero Serie Salida"_s}, {u"AVECODIGO"_s, u"Cód. Avería"_s},
        {u"AVENOMBRE"_s, u"Nombre Avería"_s}, {u"LOCALIZACIONES"_s, u"Id_Localizaciones"_s},
        {u"LOCACODIGO"_s, u"Cód. Localización"_s}, {u"LOCANOMBRE"_s, u"Nombre Localización"_s},
        {u"ESTADOARTICULO"_s, u"Estado Artículo"_s}, {u"NOMBREARTICULO"_s, u"Nombre Artículo"_s},
        {u"MOVENTRADA1"_s, u"ID_MOV_ENTRADA1"_s}, {u"MOVSALIDA1"_s, u"ID_MOV_SALIDA1"_s},
        {u"AVERIAS"_s, u"Id_Averias"_s}, {u"CODIGOALMACENENTRADA"_s, u"Cód. Almacén Entrada"_s},
        {u"NOMBREALMACENENTRADA"_s, u"Nombre Almacén Entrada"_s},
        {u"CODIGOALMACENDEVOLUCION"_s, u"Cód. Almacén Devolución"_s},
        {u"NOMBREALMACENDEVOLUCION"_s, u"Nombre Almacén Devolución"_s},
        {u"RMAASIGNADO"_s, u"RMA Asignado"_s}, {u"ALMACENSALIDA"_s, u"ID_Almacén_ Salida"_s},
        {u"MOVENTRADA3"_s, u"ID_MOV_ENTRADA3"_s}, {u"MOVSALIDA3"_s, u"ID_MOV_SALIDA3"_s},
        {u"ALMACENRETORNO"_s, u"Id_Almacen_Retorno"_s}, {u"AVISOALTASN"_s, u"Aviso Alta"_s},
        {u"AVISORECEPCIONSN"_s, u"Aviso Recepción"_s}, {u"AVISOENVIOSN"_s, u"Aviso Envío"_s},
        {u"FECHAAVISOALTA"_s, u"Fecha Aviso Alta"_s}, {u"FECHAAVISORECEPCION"_s, u"Fecha Aviso Recepción"_s},
        {u"FECHAAVISOENVIO"_s, u"Fecha Aviso Envío"_s},
        {u"RECEPCIONADOENALMACEN"_s, u"Recepcionado en Almacén"_s},
        {u"FECHAGARANTIAVENTA"_s, u"Fecha Garantía Venta"_s}, {u"CODIGOTECNICO"_s, u"Cód. Técnico"_s},
        {u"NOMBRETECNICO"_s, u"Nombre Técnico"_s},
        {u"CODIGOAGENCIATRANSPORTE"_s, u"Cód. Agencia Transporte"_s},
        {u"NOMBREAGENCIATRANSPORTE"_s, u"Nombre Agencia Transporte"_s},
        {u"FECHAENTREGAALMACEN"_s, u"Fecha Entrega Almacén"_s},
        {u"NUMEROENTREGAALMACEN"_s, u"Nº. Entrega Almacén"_s},
    };
    // Returned by reference for the same reason as etiquetasCabecera.
    return e;
}

// ---------------------------------------------------------------------------------------------
// The list tab of the maintenance screen

namespace {

// One output column of the list: its expression and, when it differs from the column's own
// name, the name it comes out with.
struct ColumnaLista
{
    // A qualified column in the form alias.COLUMN, pasted into the SELECT list as written.
    const char *expresion;
    // Left null when the output name is simply the part after the dot.
    const char *nombre = nullptr;
};

// The header's columns, then the line's, then the names read through the joins. The select
// text and the origins are both built from this one table, so they cannot drift apart.
// clang-format off
const ColumnaLista kColumnasLista[] = {
    {"C.IDCABRMA"}, {"C.RMAASIGNADO"}, {"C.NOMBRE"}, {"C.FECHAALTA"}, {"C.REFERENCIA"},
    {"C.EMPRESA"}, {"C.SERIE"}, {"C.NUMERO"}, {"C.CLIENTE"}, {"C.TIPOCLIENTE"},
    {"C.RAZONSOCIAL"}, {"C.DIRECCION"}, {"C.LOCALIDAD"}, {"C.PROVINCIA"}, {"C.CODIGOPOSTAL"},
    {"C.NIF"}, {"C.IDCONTACTO"}, {"C.NOMBRECONTACTO"}, {"C.CARGOCONTACTO"}, {"C.TELFCONTACTO"},
    {"C.MOVILCONTACTO"}, {"C.FAXCONTACTO"}, {"C.EMAILCONTACTO"}, {"C.ID_DIRECCIONENVIO"},
    {"C.DIRECCIONENVIO"}, {"C.FECHALIMITE"}, {"C.ALMACEN"}, {"C.ASUNTO"}, {"C.DIVISA"},
    {"C.MONEDAEMPRESA"}, {"C.ESTADO"}, {"C.SOLUCIONADO"}, {"C.SERIEFACTURA"},
    {"C.NUMFACVENTA"}, {"C.ACCESORIOS"}, {"C.PRESUPUESTO"}, {"C.NOTASRMA"}, {"C.ENCABCARTA"},
    {"C.USUALTA"}, {"C.USUMODIFICACION"}, {"C.FORMAENVIO"}, {"C.MODOENVIO"},
    {"C.PORTESPAGADOS"}, {"C.PORTES_FIJOS"}, {"C.COSTOPORTES"}, {"C.OTROSGASTOS"},
    {"C.FECHAENVIO"}, {"C.NOTASTRANSPORTE"}, {"C.BULTOS"}, {"C.PESO"}, {"C.NUMERO_BULTOS"},
    {"C.NUMERO_PALETS"}, {"C.AGENCIATRANSPORTE"}, {"C.ALBARANVENTA_AUX"},
    {"C.EXPORTACIONTRANSPORTE"}, {"C.CLIENTEOCASIONALSN"},

    {"L.IDLINRMA"}, {"L.CABRMA"}, {"L.LINEA"}, {"L.ARTICULOENTRADA"}, {"L.NOMBREARTICULO"},
    {"L.NUMSERIEENTRADA"}, {"L.NUMLOTEENTRADA"}, {"L.CANTIDADSALIDA1"}, {"L.CANTIDADSALIDA2"},
    {"L.CANTIDADENTRADA1"}, {"L.CANTIDADENTRADA2"}, {"L.CLIENTECOMPRA"},
    {"L.FECHAVENTACLIENTEFINAL"}, {"L.DETALLEAVERIA"}, {"L.AVERIA"}, {"L.LOCALIZACION"},
    {"L.GARANTIA"}, {"L.FABRICANTE"}, {"L.COSTEPREVISTO"}, {"L.PENDIENTERECEPCION"},
    {"L.FECHARECEPCION"}, {"L.RECEPCIONADOENALMACEN"}, {"L.GENERADOMOVALMACENENTRADA"},
    {"L.ALMACENENTRADA"}, {"L.ALMACENSALIDA"}, {"L.ALMACENDEVOLUCION"}, {"L.ALMACENRETORNO"},
    {"L.ALMACENPRODUCTOTERMINADO"}, {"L.FECHAASIGNACION"},
    {"L.FECHAENVIO", "FECHAENVIOLINEAS"}, {"L.FECHADEVOLUCION"}, {"L.FECHAMODIFICACION"},
    {"L.ESTADO", "ESTADOLINEAS"}, {"L.ESTADOARTICULO"}, {"L.TIPOSOLUCION"},
    {"L.SOLUCIONADO", "SOLUCIONADOLINEAS"}, {"L.SELECCIONARARTICULO"}, {"L.ARTICULONUEVO"},
    {"L.NUMSERIENUEVO"}, {"L.NUMLOTENUEVO"}, {"L.CANTIDADNUEVO1"}, {"L.CANTIDADNUEVO2"},
    {"L.IMPORTEABONO"}, {"L.FACTURAR"}, {"L.TOTALCOSTE"}, {"L.COSTEREPARACION"},
    {"L.FACTURAREPARACION"}, {"L.DETALLEREPARACION"}, {"L.TECNICO"},
    {"L.FECHAENTREGATECNICO"}, {"L.FECHAAPROXREPARACION"}, {"L.IDCABRMAPRO"},
    {"L.LINEARMAPRO"}, {"L.MOVENTRADA"}, {"L.MOVSALIDA"}, {"L.MOVENTRADA1"}, {"L.MOVSALIDA1"},
    {"L.MOVENTRADA3"}, {"L.MOVSALIDA3"}, {"L.MOVENTRADA4"}, {"L.MOVSALIDA4"},
    {"L.BULTOS", "BULTOSLINEAS"}, {"L.PORTESPAGADOS", "PORTESPAGADOSLINEAS"},
    {"L.NUMEROENVIO"}, {"L.COSTOPORTES", "COSTOPORTESLINEAS"},
    {"L.AGENCIATRANSPORTE", "AGENCIATRANSPORTELINEAS"}, {"L.AVISOALTASN"},
    {"L.AVISORECEPCIONSN"}, {"L.AVISOENVIOSN"}, {"L.FECHAAVISOALTA"},
    {"L.FECHAAVISORECEPCION"}, {"L.FECHAAVISOENVIO"}, {"L.ACTUALIZARWEBSN"},
    {"L.FECHAENTREGAALMACEN"}, {"L.NUMEROENTREGAALMACEN"},

    {"S.CODIGO", "CODIGOSERIE"}, {"S.NOMBRE", "NOMBRESERIE"},
    {"ASU.CODIGO", "CODIGOASUNTO"}, {"ASU.NOMBRE", "NOMBREASUNTO"},
    {"CLI.CODIGO", "CODIGOCLIENTE"}, {"CLI.NOMBRE", "NOMBRECLIENTE"},
    {"AUX.CODIGO", "CODIGOCLIENTEOPCIONAL"}, {"AUX.NOMBRE", "NOMBRECLIENTEOPCIONAL"},
    {"GC.CODIGO", "CODIGOGRUPOCLIENTE"}, {"GC.NOMBRE", "NOMBREGRUPOCLIENTE"},
    {"CCOM.CODIGO", "CODIGOCLIENTECOMPRA"}, {"CCOM.NOMBRE", "NOMBRECLIENTECOMPRA"},
    {"AG.CODIGO", "CODIGOAGENCIA"}, {"AG.NOMBRE", "NOMBREAGENCIA"},
    {"ARTE.CODIGO", "ARTECODIGO"}, {"ARTE.NOMBRE", "ARTENOMBRE"},
    {"FAM.CODIGO", "CODIGOFAMILIA"}, {"FAM.NOMBRE", "NOMBREFAMILIA"},
    {"MAR.CODIGO", "CODIGOMARCA"}, {"MAR.NOMBRE", "NOMBREMARCA"},
    {"NUME.NUMEROSERIE", "NUMENUMEROSERIE"},
    {"ARTN.CODIGO", "ARTNCODIGO"}, {"ARTN.NOMBRE", "ARTNNOMBRE"},
    {"NUMN.NUMEROSERIE", "NUMNNUMEROSERIE"},
    {"TEC.CODIGO", "CODIGOTECNICO"}, {"TEC.NOMBRE", "NOMBRETECNICO"},
    {"ALME.CODIGO", "CODIGOALMACENENTRADA"}, {"ALME.NOMBRE", "NOMBREALMACENENTRADA"},
    {"ALMD.CODIGO", "CODIGOALMACENDEVOLUCION"}, {"ALMD.NOMBRE", "NOMBREALMACENDEVOLUCION"},
    {"AGL.CODIGO", "CODIGOAGENCIATRANSPORTE"}, {"AGL.NOMBRE", "NOMBREAGENCIATRANSPORTE"},
    {"AVE.CODIGO", "AVECODIGO"}, {"AVE.NOMBRE", "AVENOMBRE"},
    {"LOCA.CODIGO", "LOCACODIGO"}, {"LOCA.NOMBRE", "LOCANOMBRE"},
};
// clang-format on

QString nombreColumna(const ColumnaLista &c)
{
    // Line columns whose names clash with header ones carry their own name. For example,
    // {"L.ESTADO", "ESTADOLINEAS"} gives ESTADOLINEAS, which keeps the header's ESTADO a distinct
    // column and a distinct key in origenesListaMantenimiento.
    if (c.nombre) return QString::fromLatin1(c.nombre);
    // With no explicit name, the text after the last dot is used. For example, "C.NUMERO" gives
    // "NUMERO", matching the name the database reports for an unaliased column.
    return QString::fromLatin1(c.expresion).section(QLatin1Char('.'), -1);
}

// Suite customers and occasional customers share the id range: each is joined only for the
// headers whose flag says it is theirs (a NULL flag, in rows older than the flag, is a suite
// customer's).
// clang-format off
const char *const kJoinsLista[] = {
    "FROM CABECERARMACLIENTES C",
    "  LEFT OUTER JOIN LINEASRMACLIENTES L ON (L.CABRMA = C.IDCABRMA)",
    "  LEFT OUTER JOIN SERIESDOCUMENTOS S ON (S.IDSERIESDOCUMENTOS = C.SERIE)",
    "  LEFT OUTER JOIN ASUNTOS ASU ON (ASU.IDASUNTOS = C.ASUNTO)",
    "  LEFT OUTER JOIN CLIENTES CLI ON (CLI.IDCLIENTES = C.CLIENTE"
    " AND COALESCE(C.CLIENTEOCASIONALSN, 0) = 0)",
    "  LEFT OUTER JOIN AUXCLIENTES AUX ON (AUX.IDAUXCLI = C.CLIENTE AND C.CLIENTEOCASIONALSN = 1)",
    "  LEFT OUTER JOIN GRUPOSCLIENTES GC ON (GC.IDGRUPOSCLIENTES = CLI.GRUPOCLIENTE)",
    "  LEFT OUTER JOIN AGENCIASTRANSPORTE AG ON (AG.IDAGENCIASTRANSPORTE = C.AGENCIATRANSPORTE)",
    "  LEFT OUTER JOIN CLIENTES CCOM ON (CCOM.IDCLIENTES = L.CLIENTECOMPRA)",
    "  LEFT OUTER JOIN ARTICULOS ARTE ON (ARTE.IDARTICULOS = L.ARTICULOENTRADA)",
    "  LEFT OUTER JOIN FAMILIASARTICULOS FAM ON (FAM.IDFAMILIASARTICULOS = ARTE.FAMILIA)",
    "  LEFT OUTER JOIN MARCAS MAR ON (MAR.IDMARCAS = ARTE.MARCA)",
    "  LEFT OUTER JOIN NUMEROSSERIE NUME ON (NUME.IDNUMEROSSERIE = L.NUMSERIEENTRADA)",
    "  LEFT OUTER JOIN ARTICULOS ARTN ON (ARTN.IDARTICULOS = L.ARTICULONUEVO)",
    "  LEFT OUTER JOIN NUMEROSSERIE NUMN ON (NUMN.IDNUMEROSSERIE = L.NUMSERIENUEVO)",
    "  LEFT OUTER JOIN AGENTESVENTA TEC ON (TEC.IDAGENTESVENTA = L.TECNICO)",
    "  LEFT OUTER JOIN ALMACENES ALME ON (ALME.IDALMACENES = L.ALMACENENTRADA)",
    "  LEFT OUTER JOIN ALMACENES ALMD ON (ALMD.IDALMACENES = L.ALMACENDEVOLUCION)",
    "  LEFT OUTER JOIN AGENCIASTRANSPORTE AGL ON (AGL.IDAGENCIASTRANSPORTE = L.AGENCIATRANSPORTE)",
    "  LEFT OUTER JOIN AVERIASLOCALIZACIONES AVE ON (AVE.IDAVERIASLOCALIZACIONES = L.AVERIA)",
    "  LEFT OUTER JOIN AVERIASLOCALIZACIONES LOCA"
    " ON (LOCA.IDAVERIASLOCALIZACIONES = L.LOCALIZACION)",
};
// clang-format on

} // namespace

// Wraps the SELECT list so no line grows past kAncho characters unless a single column is longer.
// Lines come from the outer-joined header, so a header with n lines yields n rows, and a header
// without lines yields one row whose line columns are NULL. GC is reached through CLI, and FAM and
// MAR through ARTE, so an occasional customer has no group and a line without an article has no
// family or brand.
QStringList listaMantenimiento(OrdenListaMantenimiento orden)
{
    QStringList sql;
    QString linea = QStringLiteral("SELECT");
    constexpr int kAncho = 96;
    // std::size gives the array's element count at compile time, so adding a column to the table
    // needs no other change here.
    const int n = static_cast<int>(std::size(kColumnasLista));
    for (int i = 0; i < n; ++i) {
        const ColumnaLista &c = kColumnasLista[i];
        QString texto = QString::fromLatin1(c.expresion);
        if (c.nombre) texto += QStringLiteral(" AS ") + QString::fromLatin1(c.nombre);
        // The last column gets no comma, so the list ends cleanly before FROM.
        if (i + 1 < n) texto += QLatin1Char(',');
        // The +1 counts the space added below. For example, "SELECT" (6) plus 1 plus "C.IDCABRMA,"
        // (11) is 18, which fits, giving "SELECT C.IDCABRMA,".
        if (linea.size() + 1 + texto.size() > kAncho) {
            sql.append(linea);
            // The new line starts with a space, and the separating space added next makes a
            // two-space indent that matches the joins.
            linea = QStringLiteral(" ");
        }
        linea += QLatin1Char(' ') + texto;
    }
    sql.append(linea);
    // Each join is one string, because adjacent literals in the table were already joined by the
    // compiler.
    for (const char *j : kJoinsLista)
        sql.append(QString::fromLatin1(j));
    // The caller binds :EMPRESA. Every header of that company is listed, with or without lines.
    sql.append(QStringLiteral("WHERE (C.EMPRESA = :EMPRESA)"));
    // Any value other than SerieNumero takes the localisation order, which sorts by the line's
    // LOCALIZACION before the series code and number.
    sql.append(orden == OrdenListaMantenimiento::SerieNumero
                   ? QStringLiteral("ORDER BY C.SERIE, C.NUMERO")
                   : QStringLiteral("ORDER BY L.LOCALIZACION, S.CODIGO, C.NUMERO"));
    return sql;
}

// Keys are output names and values are expressions, both taken from kColumnasLista. Two entries
// with the same output name would leave only the later one in the hash, which is why clashing line
// columns carry their own alias.
QHash<QString, QString> origenesListaMantenimiento()
{
    QHash<QString, QString> r;
    for (const ColumnaLista &c : kColumnasLista)
        r.insert(nombreColumna(c), QString::fromLatin1(c.expresion));
    return r;
}

// Each entry is an output name, a number and a caption, separated by tabs, in display order. Names
// refer to listaMantenimiento's output, so NOMBRE and FECHAENVIO are the header's columns, while
// the line's values appear only under their aliases, such as SOLUCIONADOLINEAS.
QStringList columnasListaMantenimiento()
{
    return {
        u"CODIGOSERIE\t6\tRMA"_s,
        u"NUMERO\t8\tAsignado"_s,
        u"ESTADOARTICULO\t28\tSituación"_s,
        u"PENDIENTERECEPCION\t10\tPendiente Recepción"_s,
        u"SOLUCIONADO\t10\tRMA Solucionado"_s,
        u"SOLUCIONADOLINEAS\t10\tArt. Solucionado"_s,
        u"FECHAALTA\t19\tFecha Alta"_s,
        u"NOMBRE\t30\tCliente Devolución"_s,
        u"NOMBRECONTACTO\t20\tNombre Contacto"_s,
        u"CARGOCONTACTO\t15\tCargo Contacto"_s,
        u"TELFCONTACTO\t12\tTeléfono Contacto"_s,
        u"FAXCONTACTO\t12\tFax Contacto"_s,
        u"EMAILCONTACTO\t25\tE-mail Contacto"_s,
        u"FECHARECEPCION\t19\tFecha Recepción"_s,
        u"CODIGOAGENCIA\t8\tCód. Agencia"_s,
        u"NOMBREAGENCIA\t20\tAgencia Transporte"_s,
        u"LINEA\t5\tLínea"_s,
        u"CANTIDADENTRADA1\t10\tCantidad Recepcionada"_s,
        u"ARTECODIGO\t14\tCód. Artículo"_s,
        u"NOMBREARTICULO\t30\tArtículo"_s,
        u"NUMENUMEROSERIE\t18\tNº Serie de Entrada"_s,
        u"DETALLEAVERIA\t30\tDetalle Avería"_s,
        u"FECHADEVOLUCION\t19\tFecha Solución"_s,
        u"CANTIDADNUEVO1\t10\tCantidad Nueva"_s,
        u"ARTNCODIGO\t14\tCód. Artículo Nuevo"_s,
        u"ARTNNOMBRE\t30\tArtículo Nuevo"_s,
        u"NUMNNUMEROSERIE\t18\tNº Serie Nuevo"_s,
        u"DETALLEREPARACION\t30\tDetalle Reparación"_s,
        u"FACTURAREPARACION\t14\tDoc. Reparación"_s,
        u"FACTURAR\t10\tArt. A Facturar"_s,
        u"IMPORTEABONO\t10\tArt. A Abonar"_s,
        u"TOTALCOSTE\t10\tArt. Total Coste"_s,
        u"REFERENCIA\t15\tReferencia"_s,
        u"FORMAENVIO\t15\tForma Envío"_s,
        u"FECHAENVIO\t19\tFecha Envío Transporte"_s,
        u"PORTESPAGADOS\t8\tPortes Pagados"_s,
        u"COSTOPORTES\t10\tCosto Portes"_s,
        u"OTROSGASTOS\t10\tOtros Gastos"_s,
        u"NOTASRMA\t30\tNotas RMA"_s,
        u"NOMBRETECNICO\t20\tTécnico"_s,
        u"FECHAENTREGATECNICO\t19\tFecha Entrega Técnico"_s,
        u"FECHAAPROXREPARACION\t19\tFecha Aprox. Reparación"_s,
        u"FECHALIMITE\t19\tFecha Límite"_s,
        u"AVENOMBRE\t20\tAvería"_s,
        u"LOCANOMBRE\t20\tLocalización"_s,
        u"NOMBREMARCA\t15\tMarca"_s,
        u"ESTADO\t18\tEstado"_s,
        u"GARANTIA\t8\tGarantía"_s,
        u"PRESUPUESTO\t8\tPresupuestar"_s,
        u"USUALTA\t15\tUsuario Alta"_s,
        u"USUMODIFICACION\t15\tUsuario Modificación"_s,
        u"NOMBREALMACENENTRADA\t20\tAlmacén Entrada"_s,
        u"NOMBREALMACENDEVOLUCION\t20\tAlmacén Devolución"_s,
        u"NOMBREFAMILIA\t15\tFamilia"_s,
        u"CLIENTE\t8\tId. Cliente"_s,
        u"CLIENTEOCASIONALSN\t8\tCliente Ocasional"_s,
        u"FECHAENTREGAALMACEN\t19\tFecha Entrega Almacén"_s,
        u"NUMEROENTREGAALMACEN\t8\tNº Entrega Almacén"_s,
    };
}

// Output names of the flag columns of the list. Line flags are named by their aliases
// (SOLUCIONADOLINEAS, PORTESPAGADOSLINEAS) so they stay apart from the header's SOLUCIONADO and
// PORTESPAGADOS.
QStringList camposCasillaListaMantenimiento()
{
    return {
        u"SOLUCIONADO"_s,
        u"ACCESORIOS"_s,
        u"PRESUPUESTO"_s,
        u"PORTESPAGADOS"_s,
        u"PORTES_FIJOS"_s,
        u"CLIENTEOCASIONALSN"_s,
        u"GARANTIA"_s,
        u"PENDIENTERECEPCION"_s,
        u"RECEPCIONADOENALMACEN"_s,
        u"GENERADOMOVALMACENENTRADA"_s,
        u"SOLUCIONADOLINEAS"_s,
        u"SELECCIONARARTICULO"_s,
        u"PORTESPAGADOSLINEAS"_s,
        u"AVISOALTASN"_s,
        u"AVISORECEPCIONSN"_s,
        u"AVISOENVIOSN"_s,
        u"ACTUALIZARWEBSN"_s,
    };
}

// For each list column that holds a code, a map from code to text. ESTADO here is the header's
// state, because the line's state comes out as ESTADOLINEAS.
QHash<QString, QHash<QString, QString>> textosCodigosListaMantenimiento()
{
    auto mapa = [](const QList<CodigoConTexto> &tabla) {
        // When a table repeats a code, QHash::insert keeps the last text for it.
        QHash<QString, QString> m;
        for (const CodigoConTexto &c : tabla)
            m.insert(c.codigo, c.texto);
        return m;
    };
    return {
        {u"ESTADOARTICULO"_s, mapa(CodigosRMAClientes::situaciones())},
        {u"ESTADO"_s, mapa(CodigosRMAClientes::estadosCabecera())},
    };
}

QString textoCodigoListaMantenimiento(const QString &campo, const QVariant &valor)
{
    // Built once on the first call, so texts are read from CodigosRMAClientes only then and later
    // calls reuse them.
    static const QHash<QString, QHash<QString, QString>> textos = textosCodigosListaMantenimiento();
    // CHAR(1) codes may come padded; a code the tables do not know shows as it is stored.
    const QString codigo = valor.toString().trimmed();
    // The field name is uppercased, so "estado" and "ESTADO" find the same table. An unknown field
    // gives an empty map, so the untrimmed stored value is returned, exactly as it is when the
    // code itself is missing from a known table.
    return textos.value(campo.toUpper()).value(codigo, valor.toString());
}

} // namespace rma::SentenciasRMAClientes
