#pragma once

#include "informes/TablaInforme.h"

#include <QString>

namespace rma {

// Writes a report's table to an .xlsx workbook (libxlsxwriter): one sheet "Informe", the column
// titles in bold on the first row, frozen, then one row per detail band. Numbers and dates are
// written as numbers and dates, with the decimals the report shows; everything else as text.
// The workbook is written beside the target and renamed onto it at the end, so a failure
// leaves no half file. Throws ErrorPlantilla naming the file.
class EscritorXlsx
{
public:
    static void escribir(const TablaInforme &tabla, const QString &titulo, const QString &ruta);
};

} // namespace rma
