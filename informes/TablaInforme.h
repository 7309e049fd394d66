#pragma once

#include "informes/DocumentoInforme.h"

#include <QStringList>
#include <QVariant>
#include <QVector>

namespace rma {

// A laid-out report read back as a table, for the exports that want one (CSV, XLSX): one row
// per printed detail band, one column per field or expression item of the detail band, left to
// right. A column's title is the page header's static text lying above it (the one sharing
// most of its width; the title band's when there is no page header), else the field's name.
class TablaInforme
{
public:
    struct Celda
    {
        QString texto;  // as printed
        QVariant valor; // the value behind it (empty when the report shows none or hides it)
    };

    QStringList titulos;
    QVector<QVector<Celda>> filas;

    static TablaInforme desde(const DocumentoInforme &documento);
};

} // namespace rma
