#pragma once

#include <QHash>
#include <QStringList>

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

} // namespace SentenciasRMAClientes

} // namespace rma
