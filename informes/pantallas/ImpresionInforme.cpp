/*
 * Prepares a QPrinter for a laid-out report and prints it. configurar() picks the system printer
 * by index and sets the copy count, the paper size cut portrait and the orientation. imprimir()
 * then opens a QPainter on that printer and lets the document draw each page over the whole paper
 * rectangle. It starts a new sheet before every page but the first. A printer that will not start
 * becomes an ErrorPlantilla.
 */
#include "informes/pantallas/ImpresionInforme.h"

#include "informes/ErrorPlantilla.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

namespace rma {

void ImpresionInforme::configurar(QPrinter &impresora, const DocumentoInforme &documento,
                                  int indice, int copias)
{
    const QList<QPrinterInfo> impresoras = QPrinterInfo::availablePrinters();
    if (indice >= 0 && indice < impresoras.size())
        impresora.setPrinterName(impresoras.at(indice).printerName());
    // Zero or negative copy counts become 1.
    impresora.setCopyCount(std::max(1, copias));
    // The document's size is the page as printed; the paper is cut portrait.
    const bool horizontal = documento.anchoMm > documento.altoMm;
    // Example: a 297 × 210 mm document is horizontal, so the page size is given as 210 × 297 with
    // Landscape orientation, which lays it out 297 wide again.
    const QSizeF corte = horizontal ? QSizeF(documento.altoMm, documento.anchoMm)
                                    : QSizeF(documento.anchoMm, documento.altoMm);
    impresora.setPageSize(QPageSize(corte, QPageSize::Millimeter));
    impresora.setPageOrientation(horizontal ? QPageLayout::Landscape : QPageLayout::Portrait);
    impresora.setFullPage(true);
    if (!documento.titulo.isEmpty())
        impresora.setDocName(documento.titulo);
}

void ImpresionInforme::imprimir(const DocumentoInforme &documento, QPrinter &impresora)
{
    // Full page: the template's margins, not the printer's, place what is drawn.
    impresora.setFullPage(true);
    QPainter p;
    if (!p.begin(&impresora)) {
        // With no output file and no installed printers the message says there is none; any other
        // failure names the printer, or "la impresora" when it has no name.
        if (impresora.outputFileName().isEmpty() && QPrinterInfo::availablePrinters().isEmpty())
            throw ErrorPlantilla(QStringLiteral("No hay ninguna impresora instalada."));
        throw ErrorPlantilla(QStringLiteral("No se puede imprimir en %1.")
                                 .arg(impresora.printerName().isEmpty()
                                          ? QStringLiteral("la impresora")
                                          : impresora.printerName()));
    }
    // The rectangle is taken in device pixels, the painter's own units on the printer. Each page
    // is drawn from (0,0) over the whole sheet, because full-page mode puts the origin at the
    // paper's corner.
    const QRectF papel = impresora.paperRect(QPrinter::DevicePixel);
    for (int i = 0; i < documento.numeroPaginas(); ++i) {
        if (i > 0)
            impresora.newPage();
        documento.dibujarPagina(p, i, QRectF(QPointF(0, 0), papel.size()));
    }
    p.end();
}

} // namespace rma
