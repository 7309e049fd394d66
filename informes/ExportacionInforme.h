#pragma once

#include "informes/DocumentoInforme.h"

#include <QString>

#include <optional>

namespace rma {

// Writes a laid-out report to a file. Every function throws ErrorPlantilla with a Spanish text
// naming the file when it cannot be written; a failed export leaves no half-written file.
//
// PDF:   the pages as drawn (QPdfWriter): text stays text (selectable, searchable), fonts
//        embedded, images and barcodes as drawn.
// HTML:  one block per page, each item absolutely positioned in mm, images inlined; opens in
//        any browser looking like the PDF.
// Texto: the pages in reading order (top to bottom, left to right), one line of text per line
//        of items, pages separated by a form feed; UTF-8.
// RTF:   the same reading order, items of a line separated by tabs set at their positions,
//        a page break between pages; fonts, sizes, bold and italic kept.
// CSV and XLSX: a table, one row per printed detail band, one column per field or expression
//        item of the detail band (left to right). The first row holds the column titles: the
//        static texts of the page header that lie above each column, or the field names when
//        none does. CSV: UTF-8 with BOM, ";" between values (Spanish spreadsheets read "1,5" as
//        a number), CRLF, values quoted with "" when they hold ; " or a line break. XLSX:
//        numbers and dates are written as such (formatted as the report shows them), the rest
//        as text.
class ExportacionInforme
{
public:
    enum class Formato { Pdf, Html, Csv, Texto, Xlsx, Rtf };

    static void exportar(const DocumentoInforme &documento, Formato formato, const QString &ruta);

    static void pdf(const DocumentoInforme &documento, const QString &ruta);
    static void html(const DocumentoInforme &documento, const QString &ruta);
    static void csv(const DocumentoInforme &documento, const QString &ruta);
    static void texto(const DocumentoInforme &documento, const QString &ruta);
    static void xlsx(const DocumentoInforme &documento, const QString &ruta);
    static void rtf(const DocumentoInforme &documento, const QString &ruta);

    // The format of a file name by its extension, case-insensitive: .pdf, .htm/.html, .csv,
    // .txt, .xlsx/.xls, .rtf. Nothing for any other.
    static std::optional<Formato> formatoDeFichero(const QString &ruta);
    // The extension written for a format (without the dot): "pdf", "html", ...
    static QString extension(Formato formato);
    // The file dialog filter of every format, PDF first ("Documento PDF (*.pdf);;...").
    static QString filtros();
};

} // namespace rma
