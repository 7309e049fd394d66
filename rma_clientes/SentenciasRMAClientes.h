#pragma once

#include <QHash>
#include <QStringList>
#include <QVariant>

namespace rma {

// The statements and display labels of the customer RMA header and lines datasets. The field
// order of the selects is the order the change history lists changes in.
namespace SentenciasRMAClientes {

// One header with its series, warehouse, carrier and shipping address, by :PARIDCABRMA.
QStringList selectCabecera();
// The same row located by its own id (:IDCABRMA), to re-read it after a post.
QStringList refrescoCabecera();
// The lines of one header (:CABRMA) ordered by LINEA, with every joined description.
QStringList selectLineas();
// One line by its own id (:IDLINRMA), to re-read it after a post.
QStringList refrescoLineas();
// The lines of one header for the general module's dataset, by :PARIDCABRMA.
QStringList selectLineasPorCabecera();

const QHash<QString, QString> &etiquetasCabecera();
const QHash<QString, QString> &etiquetasLineas();

// --- the list tab of the maintenance screen

// How the list is ordered when it opens.
enum class OrdenListaMantenimiento {
    // By the line's location, the series code and the number: the engine sorts every row of the
    // company before the first one arrives (no index can give this order: its keys are in three
    // tables).
    Localizacion,
    // By series and number: read in that order from the header index (EMPRESA, SERIE, NUMERO),
    // the first rows arrive at once whatever the size of the company.
    SerieNumero,
};

// One row per header and line (a header without lines once) of the company :EMPRESA, with every
// header and line column and the names read through joins. The restriction is the one "WHERE "
// line and the ORDER BY is the last line, as the list's filtering and sorting expect. Line
// columns whose name the header also has come out with the suffix LINEAS (SOLUCIONADOLINEAS,
// FECHAENVIOLINEAS, ESTADOLINEAS, BULTOSLINEAS, PORTESPAGADOSLINEAS, COSTOPORTESLINEAS,
// AGENCIATRANSPORTELINEAS).
QStringList listaMantenimiento(OrdenListaMantenimiento = OrdenListaMantenimiento::Localizacion);
// The expression every column of the list is filtered and sorted by (output name -> SQL), for
// the maintenance base's OrigenesCampos: the list names several tables under two aliases
// (articles, serial numbers, warehouses, carriers, customers, faults and locations), which the
// engine's description of the columns cannot tell apart.
QHash<QString, QString> origenesListaMantenimiento();
// The grid's default columns, "FIELD\tWIDTH\tLabel", in their order.
QStringList columnasListaMantenimiento();
// The flag columns of the list, shown and filtered as check boxes.
QStringList camposCasillaListaMantenimiento();
// The texts the list shows for its coded columns: field -> (code -> text); ESTADOARTICULO the
// line situation, ESTADO the header state.
QHash<QString, QHash<QString, QString>> textosCodigosListaMantenimiento();
// The text of one coded value of the list (the value itself when the field or code has none).
QString textoCodigoListaMantenimiento(const QString &campo, const QVariant &valor);

} // namespace SentenciasRMAClientes

} // namespace rma
