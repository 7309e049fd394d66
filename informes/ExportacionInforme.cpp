/*
 * Exports a laid-out report in one of six formats; exportar only dispatches to the function of
 * each format. PDF repaints every page with the document's own dibujarPagina. HTML puts each
 * page's shapes, images and barcodes in an SVG layer and its texts in absolutely positioned divs
 * above that layer. Plain text and RTF follow reading order (text through LecturaInforme lines),
 * while CSV and XLSX go through a TablaInforme built from the document. Every format except XLSX
 * writes through QSaveFile, so the target is replaced only once the whole file has been written,
 * and failures throw ErrorPlantilla through noSePuedeEscribir.
 */
#include "informes/ExportacionInforme.h"

#include "informes/ErrorPlantilla.h"
#include "informes/EscritorRtf.h"
#include "informes/EscritorXlsx.h"
#include "informes/LecturaInforme.h"
#include "informes/TablaInforme.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <cmath>

namespace rma {

namespace {

// Uses the same wording as the XLSX writer's errors, so every export failure reads alike.
[[noreturn]] void noSePuedeEscribir(const QString &ruta, const QString &motivo)
{
    throw ErrorPlantilla(
        QStringLiteral("No se puede escribir el fichero «%1»: %2").arg(ruta, motivo));
}

// Whole or nothing: QSaveFile only replaces the file once everything is written.
void escribirFichero(const QString &ruta, const QByteArray &bytes)
{
    QSaveFile f(ruta);
    // Each step is checked in turn: failing to open, a short write, or a failed commit all report
    // QSaveFile's own error text, and the target stays untouched.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        noSePuedeEscribir(ruta, f.errorString());
}

// QString::number ignores the locale, so the decimal separator is always '.', as CSS and SVG need.
// For example, 12.5 gives "12.50".
QString mm(double v)
{
    return QString::number(v, 'f', 2);
}

QString escaparHtml(const QString &t)
{
    return t.toHtmlEscaped();
}

// The font size keeps one decimal, so 9 points gives "font-size:9.0pt;". sans-serif is the
// fallback when the family is missing.
QString estiloFuente(const FuenteElemento &f)
{
    QString s = QStringLiteral("font-family:'%1',sans-serif;font-size:%2pt;")
                    .arg(f.familia, QString::number(f.puntos, 'f', 1));
    if (f.negrita) s += QStringLiteral("font-weight:bold;");
    if (f.cursiva) s += QStringLiteral("font-style:italic;");
    if (f.subrayado) s += QStringLiteral("text-decoration:underline;");
    return s;
}

// Gathers SVG shapes and text divs separately, then emits the SVG first. Both layers are
// absolutely positioned, so the divs, coming later in the page, are painted over the drawings.
QString htmlPagina(const DocumentoInforme &d, const PaginaDocumento &pagina)
{
    QString svg;
    QString textos;
    for (const ItemDibujo &item : pagina.items) {
        const QRectF &r = item.rect;
        switch (item.tipo) {
        case TipoDibujo::Texto: {
            // A text item without text produces no div at all.
            if (item.texto.isEmpty()) break;
            const QString alinear = item.alineacion == Alineacion::Derecha  ? QStringLiteral("right")
                                    : item.alineacion == Alineacion::Centro ? QStringLiteral("center")
                                                                            : QStringLiteral("left");
            QString estilo = QStringLiteral("left:%1mm;top:%2mm;width:%3mm;height:%4mm;"
                                            "text-align:%5;color:%6;")
                                 .arg(mm(r.left()), mm(r.top()), mm(r.width()), mm(r.height()),
                                      alinear, item.color);
            estilo += estiloFuente(item.fuente);
            // Wrapped text undoes the page-wide white-space:pre. Unwrapped text gets a line height
            // equal to the box height, which centres its single line vertically in the box.
            if (item.ajustarTexto)
                estilo += QStringLiteral("white-space:normal;");
            else
                estilo += QStringLiteral("line-height:%1mm;").arg(mm(r.height()));
            textos += QStringLiteral("<div style=\"%1\">%2</div>\n")
                          .arg(estilo, escaparHtml(item.texto));
            break;
        }
        case TipoDibujo::Imagen: {
            // The image is re-encoded as PNG and inlined as a base64 data URI, so the HTML file
            // needs no companion files.
            QByteArray png;
            QBuffer b(&png);
            b.open(QIODevice::WriteOnly);
            item.imagen.save(&b, "PNG");
            svg += QStringLiteral("<image x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" "
                                  "href=\"data:image/png;base64,%5\"/>\n")
                       .arg(mm(r.left()), mm(r.top()), mm(r.width()), mm(r.height()),
                            QString::fromLatin1(png.toBase64()));
            break;
        }
        // The item's rectangle holds the two ends of the line: top-left to bottom-right. A
        // horizontal line therefore has a rectangle of zero height.
        case TipoDibujo::Linea:
            svg += QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" stroke=\"%5\" "
                                  "stroke-width=\"%6\"/>\n")
                       .arg(mm(r.left()), mm(r.top()), mm(r.right()), mm(r.bottom()), item.color,
                            mm(item.grosor));
            break;
        // An empty fill gives "none". A thickness of 0 or less drops the stroke, so the rectangle
        // shows only its fill.
        case TipoDibujo::Recuadro:
            svg += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"%5\" "
                                  "stroke=\"%6\" stroke-width=\"%7\"/>\n")
                       .arg(mm(r.left()), mm(r.top()), mm(r.width()), mm(r.height()),
                            item.relleno.isEmpty() ? QStringLiteral("none") : item.relleno,
                            item.grosor > 0 ? item.color : QStringLiteral("none"),
                            mm(item.grosor));
            break;
        case TipoDibujo::Barras:
            // Bar x and width keep 4 decimals instead of mm()'s 2, so narrow bars keep their exact
            // widths: 0.254 mm would become 0.25 with 2 decimals. The rectangles have no fill
            // attribute, so SVG's default black fill applies.
            for (const QRectF &b : item.barras)
                svg += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\"/>")
                           .arg(QString::number(b.left(), 'f', 4), mm(b.top()),
                                QString::number(b.width(), 'f', 4), mm(b.height()));
            svg += QLatin1Char('\n');
            break;
        }
    }
    // %1 and %2 appear twice each; arg fills every occurrence. The viewBox equals the page size,
    // which makes one SVG user unit one millimetre, matching the unitless coordinates above.
    return QStringLiteral("<div class=\"pagina\" style=\"width:%1mm;height:%2mm\">\n"
                          "<svg width=\"%1mm\" height=\"%2mm\" viewBox=\"0 0 %1 %2\" "
                          "xmlns=\"http://www.w3.org/2000/svg\">\n%3</svg>\n%4</div>\n")
        .arg(mm(d.anchoMm), mm(d.altoMm), svg, textos);
}

// Plain text: each item goes to the column of its position at 2 mm a character (about the
// width of a 9-point character), never over the previous item of its line.
QString textoPagina(const PaginaDocumento &pagina, double margen)
{
    constexpr double kMmPorCaracter = 2.0;
    QString salida;
    // LecturaInforme::lineas yields each line's items in the order they are placed left to right
    // here.
    for (const LecturaInforme::Linea &linea : LecturaInforme::lineas(pagina)) {
        QString renglon;
        for (const ItemDibujo *item : linea) {
            const QString t = item->texto.simplified();
            // Shifting by the left margin puts text that starts at the margin in column 0.
            const QRectF r = item->rect.translated(-margen, 0);
            // Left-aligned text uses its left edge: 30 mm gives column 15. Right-aligned text ends
            // at its right edge: 60 mm gives column 30, and 5 characters put the start at 25.
            int columna = static_cast<int>(std::lround(r.left() / kMmPorCaracter));
            const int largo = static_cast<int>(t.size());
            if (item->alineacion == Alineacion::Derecha)
                columna = static_cast<int>(std::lround(r.right() / kMmPorCaracter)) - largo;
            else if (item->alineacion == Alineacion::Centro)
                columna = static_cast<int>(std::lround(r.center().x() / kMmPorCaracter)) - largo / 2;
            // From the second item onward, the item starts at least one column past the current
            // end of the line, so two items never touch or overlap.
            const int minimo = renglon.isEmpty() ? 0 : static_cast<int>(renglon.size()) + 1;
            columna = std::max(columna, minimo);
            renglon += QString(columna - renglon.size(), QLatin1Char(' ')) + t;
        }
        salida += renglon + QLatin1Char('\n');
    }
    return salida;
}

// Quotes a field only when it contains the separator ';', a quote or a line break; commas need no
// quoting. Quotes inside are doubled: a"b becomes "a""b".
QString campoCsv(const QString &t)
{
    if (!t.contains(QLatin1Char(';')) && !t.contains(QLatin1Char('"')) &&
        !t.contains(QLatin1Char('\n')) && !t.contains(QLatin1Char('\r')))
        return t;
    QString c = t;
    c.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + c + QLatin1Char('"');
}

} // namespace

void ExportacionInforme::exportar(const DocumentoInforme &documento, Formato formato,
                                  const QString &ruta)
{
    // Each case returns. An out-of-range Formato value falls out of the switch without writing
    // anything.
    switch (formato) {
    case Formato::Pdf: pdf(documento, ruta); return;
    case Formato::Html: html(documento, ruta); return;
    case Formato::Csv: csv(documento, ruta); return;
    case Formato::Texto: texto(documento, ruta); return;
    case Formato::Xlsx: xlsx(documento, ruta); return;
    case Formato::Rtf: rtf(documento, ruta); return;
    }
}

void ExportacionInforme::pdf(const DocumentoInforme &documento, const QString &ruta)
{
    QSaveFile fichero(ruta);
    if (!fichero.open(QIODevice::WriteOnly)) noSePuedeEscribir(ruta, fichero.errorString());
    {
        QPdfWriter pdf(&fichero);
        pdf.setTitle(documento.titulo);
        pdf.setCreator(QStringLiteral("Módulo RMA"));
        // At 600 dpi, an A4 width of 210 mm is about 4961 device units. dibujarPagina receives
        // those units as its page rectangle.
        pdf.setResolution(600);
        pdf.setPageSize(QPageSize(documento.tamanoMm(), QPageSize::Millimeter));
        pdf.setPageOrientation(QPageLayout::Portrait); // the size already has the orientation
        // With zero margins, the painter's area is the whole sheet, and the page rectangle below
        // starts at (0, 0).
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter p;
        // Throwing here leaves the QSaveFile uncommitted; its destructor discards the partial
        // file.
        if (!p.begin(&pdf)) noSePuedeEscribir(ruta, QStringLiteral("no se puede generar el PDF"));
        // The page as QPdfWriter sees it: its own size, possibly snapped to a standard one.
        const QRectF pagina(0, 0, pdf.width(), pdf.height());
        for (int i = 0; i < documento.numeroPaginas(); ++i) {
            // The writer already starts on a page, so a new page is opened only from the second
            // page on.
            if (i > 0) pdf.newPage();
            documento.dibujarPagina(p, i, pagina);
        }
        p.end();
    }
    if (!fichero.commit()) noSePuedeEscribir(ruta, fichero.errorString());
}

void ExportacionInforme::html(const DocumentoInforme &documento, const QString &ruta)
{
    // Only the title passes through escaping; the style block is fixed. On screen the pages are
    // grey-framed cards; in print each page ends with a page break.
    QString h = QStringLiteral(
                    "<!DOCTYPE html>\n<html lang=\"es\">\n<head>\n<meta charset=\"utf-8\">\n"
                    "<title>%1</title>\n<style>\n"
                    "body{background:#8a8a8a;margin:0;padding:5mm 0}\n"
                    ".pagina{position:relative;background:#fff;margin:0 auto 5mm auto;"
                    "overflow:hidden;box-shadow:0 0 2mm #444}\n"
                    ".pagina svg{position:absolute;left:0;top:0}\n"
                    ".pagina div{position:absolute;white-space:pre;overflow:hidden}\n"
                    "@media print{body{background:none;padding:0}.pagina{margin:0;box-shadow:none;"
                    "page-break-after:always}}\n"
                    "</style>\n</head>\n<body>\n")
                    .arg(escaparHtml(documento.titulo));
    for (const PaginaDocumento &pagina : documento.paginas)
        h += htmlPagina(documento, pagina);
    h += QStringLiteral("</body>\n</html>\n");
    escribirFichero(ruta, h.toUtf8());
}

void ExportacionInforme::csv(const DocumentoInforme &documento, const QString &ruta)
{
    // Column titles form the first line and each table row one line; each cell is written as the
    // text the report shows.
    const TablaInforme tabla = TablaInforme::desde(documento);
    QString s;
    const auto renglon = [&s](const QStringList &campos) {
        QStringList c;
        for (const QString &t : campos)
            c.append(campoCsv(t));
        // Fields are joined by ';' and each line, the last included, ends in CRLF.
        s += c.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    };
    renglon(tabla.titulos);
    for (const auto &fila : tabla.filas) {
        QStringList textos;
        for (const TablaInforme::Celda &c : fila)
            textos.append(c.texto);
        renglon(textos);
    }
    // The BOM tells spreadsheets the text is UTF-8 (without it they read accents wrong).
    escribirFichero(ruta, QByteArray("\xEF\xBB\xBF") + s.toUtf8());
}

void ExportacionInforme::texto(const DocumentoInforme &documento, const QString &ruta)
{
    QString s;
    for (int i = 0; i < documento.numeroPaginas(); ++i) {
        // A form feed is put between pages, not after the last one.
        if (i > 0) s += QLatin1Char('\f');
        // The template's left margin is passed so that text columns count from the margin rather
        // than from the paper's edge.
        s += textoPagina(documento.paginas[i], documento.plantilla.pagina.margenIzquierdo);
    }
    escribirFichero(ruta, s.toUtf8());
}

void ExportacionInforme::xlsx(const DocumentoInforme &documento, const QString &ruta)
{
    // EscritorXlsx does its own temporary-file-and-rename write instead of going through
    // escribirFichero.
    EscritorXlsx::escribir(TablaInforme::desde(documento), documento.titulo, ruta);
}

void ExportacionInforme::rtf(const DocumentoInforme &documento, const QString &ruta)
{
    escribirFichero(ruta, EscritorRtf::generar(documento));
}

std::optional<ExportacionInforme::Formato> ExportacionInforme::formatoDeFichero(const QString &ruta)
{
    // suffix() is the part after the last dot, lowercased here: "Informe.PDF" gives Pdf,
    // "datos.tar.gz" gives "gz" and therefore nothing, and a name with no dot also gives nothing.
    const QString ext = QFileInfo(ruta).suffix().toLower();
    if (ext == QLatin1String("pdf")) return Formato::Pdf;
    if (ext == QLatin1String("htm") || ext == QLatin1String("html")) return Formato::Html;
    if (ext == QLatin1String("csv")) return Formato::Csv;
    if (ext == QLatin1String("txt")) return Formato::Texto;
    // Both extensions select Xlsx, which always writes the .xlsx format.
    if (ext == QLatin1String("xlsx") || ext == QLatin1String("xls")) return Formato::Xlsx;
    if (ext == QLatin1String("rtf")) return Formato::Rtf;
    return std::nullopt;
}

QString ExportacionInforme::extension(Formato formato)
{
    switch (formato) {
    case Formato::Pdf: return QStringLiteral("pdf");
    case Formato::Html: return QStringLiteral("html");
    case Formato::Csv: return QStringLiteral("csv");
    case Formato::Texto: return QStringLiteral("txt");
    case Formato::Xlsx: return QStringLiteral("xlsx");
    case Formato::Rtf: return QStringLiteral("rtf");
    }
    // Reached only for a value outside the enumeration; it yields an empty string.
    return {};
}

QString ExportacionInforme::filtros()
{
    return QStringLiteral("Documento PDF (*.pdf);;Documento HTML (*.html *.htm);;"
                          "Hoja de Excel (*.xlsx);;Fichero RTF (*.rtf);;"
                          "Fichero de texto (*.txt);;Delimitado por punto y coma (*.csv)");
}

} // namespace rma
