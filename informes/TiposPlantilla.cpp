/*
 * Holds the fixed lookup tables for both kinds of template. These are the column names of each
 * kind's table, the known types with their default file and datasets, and the tabs that group
 * types by inclusive number ranges. Every table is a function-local static built on first use,
 * with a separate set per kind. The lookups run over these lists in order.
 */
#include "informes/TiposPlantilla.h"

namespace rma {

namespace {

QString s(const char16_t *texto)
{
    return QString::fromUtf16(texto);
}

} // namespace

const TablaPlantillas &TablaPlantillas::de(ClasePlantilla clase)
{
    static const TablaPlantillas formularios{
        QStringLiteral("FORMULARIOS"), QStringLiteral("IDFORMULARIOS"), QStringLiteral("FORMULARIO"),
        QStringLiteral("TIPOFORMULARIO"), QStringLiteral("EMPRESA"), QStringLiteral("GENIDFORMULARIOS")};
    static const TablaPlantillas listados{
        QStringLiteral("LISTADOS"), QStringLiteral("IDLISTADOS"), QStringLiteral("LISTADO"),
        QStringLiteral("TIPOLISTADO"), QStringLiteral("GRUPOEMPRESAS"), QStringLiteral("GENIDLISTADOS")};
    // Any class other than Formulario gets the listing columns.
    return clase == ClasePlantilla::Formulario ? formularios : listados;
}

const QList<TipoPlantilla> &TiposPlantilla::tipos(ClasePlantilla clase)
{
    // Type numbers are unique only within one kind: 4700 is both a form and a listing, and the
    // kind decides which entry is meant.
    static const QList<TipoPlantilla> formularios = {
        {4500, s(u"RMA PROVEEDORES"), s(u"QRCartasRMAProveedoresEG.qr2"),
         s(u"IBDSETLineasRmaProveedores"),
         {s(u"IBDSETEmpresa"), s(u"IBDSETCabecerasRmaProveedores"), s(u"IBDSETLineasRmaProveedores")}},
        {4700, s(u"RMA CLIENTES"), s(u"QRAdjudicacionRMA.QR2"), s(u"IBDSETLineasRmaClientes"),
         {s(u"RxDatosSeleccion"), s(u"TotalAFacturar"), s(u"IBDSETEmpresa"),
          s(u"IBDSETCabeceraRmaClientes"), s(u"IBDSETLineasRmaClientes"), s(u"qRMACliente"),
          s(u"IBQLinRMAClientes")}},
    };
    static const QList<TipoPlantilla> listados = {
        {4600, s(u"RMA Proveedores"), s(u"QRHistoricoSeriesRMA.QR2"), s(u"IBQMovimientosAlmacen"),
         {s(u"IBDSETEmpresa"), s(u"IBDSETLineasRmaProveedores"), s(u"IBQMovimientosAlmacen"),
          s(u"qResultadoConsultaP")}},
        {4650, s(u"RMA Clientes"), s(u"QRHistoricoSeriesRMA.QR2"), s(u"qResultadoConsulta1"),
         {s(u"IBDSETEmpresa"), s(u"qResultadoConsulta1")}},
        {4651, s(u"Entregas al Almacén RMA Clientes"), s(u"QRListadoEntregas_SAT_RMA_Clientes.QR2"),
         s(u"RxEntregasSatAAlmacen"), {s(u"IBDSETEmpresa"), s(u"RxEntregasSatAAlmacen")}},
        {4652, s(u"Historial Modif. RMA Clientes"), s(u"cListadoHistorial_RMA_Clientes.QR2"),
         s(u"qHistorial"), {s(u"IBDSETEmpresa"), s(u"qHistorial")}},
        {4700, s(u"Estado de Artículos"), s(u"QREstadoArticulosRMA.QR2"), s(u"qInformesRMA"),
         {s(u"IBDSETEmpresa"), s(u"qArticulosStock"), s(u"TotalesArticulosStock"), s(u"qInformesRMA")}},
        {4701, s(u"Total Artículos R.M.A. / Ventas"), s(u"QRListadoTotalArticuloRMA_Ventas.QR2"),
         s(u"qInformesTotalesArticulosRMAVentas"),
         {s(u"IBDSETEmpresa"), s(u"IBDSetUsuarios"), s(u"qInformesTotalesArticulosRMAVentas")}},
    };
    return clase == ClasePlantilla::Formulario ? formularios : listados;
}

const QList<PestanaPlantillas> &TiposPlantilla::pestanas(ClasePlantilla clase)
{
    static const QList<PestanaPlantillas> formularios = {
        {s(u"RMA Proveedores"), 4500, 4690},
        {s(u"RMA Clientes"), 4700, 5000},
    };
    // Ranges are inclusive. The first listing tab therefore holds 4600, and the second,
    // [4649,4698], holds 4650, 4651 and 4652.
    static const QList<PestanaPlantillas> listados = {
        {s(u"RMA Proveedores"), 4500, 4600},
        {s(u"RMA Clientes"), 4649, 4698},
        {s(u"Estado Artículos"), 4700, 4749},
    };
    return clase == ClasePlantilla::Formulario ? formularios : listados;
}

// Returns a pointer into the static list, valid for the whole run. Should a number appear twice in
// one kind's list, the first entry wins.
const TipoPlantilla *TiposPlantilla::buscar(ClasePlantilla clase, int tipo)
{
    for (const TipoPlantilla &t : tipos(clase))
        if (t.tipo == tipo)
            return &t;
    return nullptr;
}

QString TiposPlantilla::nombre(ClasePlantilla clase, int tipo)
{
    const TipoPlantilla *t = buscar(clase, tipo);
    // Types outside the table, including those a user stored freely, show as "Libre".
    return t ? t->nombre : QStringLiteral("Libre");
}

// For example, the listing tab "Estado Artículos", [4700,4749], gives {4700, 4701}, in table
// order. A tab that no type falls into gives an empty list.
QList<int> TiposPlantilla::tiposDePestana(ClasePlantilla clase, const PestanaPlantillas &pestana)
{
    QList<int> r;
    for (const TipoPlantilla &t : tipos(clase))
        if (pestana.contiene(t.tipo))
            r.append(t.tipo);
    return r;
}

} // namespace rma
