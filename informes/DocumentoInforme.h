#pragma once

#include "informes/PlantillaInforme.h"

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QVariant>
#include <QVector>

class QPainter;

namespace rma {

// One thing to draw on a laid-out page. Rectangles are in millimetres from the paper's
// top-left corner, so a page can be drawn at any size on any device.
enum class TipoDibujo {
    Texto,    // texto in rect with fuente, alineacion, ajustarTexto, color
    Imagen,   // imagen scaled into rect keeping its proportions
    Linea,    // from rect.topLeft() to rect.bottomRight()
    Recuadro, // rect, border color/grosor (grosor 0: no border), background relleno
    Barras,   // the bars of a barcode: each rectangle of barras filled black
};

struct ItemDibujo
{
    TipoDibujo tipo = TipoDibujo::Texto;
    QRectF rect;
    QString texto;
    FuenteElemento fuente;
    Alineacion alineacion = Alineacion::Izquierda;
    bool ajustarTexto = false;
    QString color = QStringLiteral("#000000");
    QString relleno;
    double grosor = 0.2;
    QImage imagen;
    QVector<QRectF> barras;

    // Where the item comes from, for the exports that rebuild a table (CSV, XLSX) and for the
    // designer's preview.
    TipoBanda banda = TipoBanda::Detalle;
    int indiceBanda = -1;    // the band in PlantillaInforme::bandas
    int indiceElemento = -1; // the item in that band's elementos
    int instancia = -1;      // which printing of a band (counts every band placed, all pages)
    int fila = -1;           // detail band: the row of the detail dataset; otherwise -1
    bool dato = false;       // a field or an expression: one column of a table export
    QVariant valor;          // the value behind a field or an aggregate (texto is its display)
};

struct PaginaDocumento
{
    QVector<ItemDibujo> items; // in the order they are drawn (bands top to bottom)
};

// A report laid out by RenderizadorInforme: the pages and what each holds. Drawing needs no
// dataset any more, so a preview can show, print or export it after the data are gone.
class DocumentoInforme
{
public:
    QString titulo;
    double anchoMm = 210; // the printed page, orientation applied
    double altoMm = 297;
    QVector<PaginaDocumento> paginas;
    // The template's detail band column order and its page header, for table exports: the
    // headers of the columns are the page header's texts above them (see ExportacionInforme).
    PlantillaInforme plantilla;

    int numeroPaginas() const { return static_cast<int>(paginas.size()); }
    QSizeF tamanoMm() const { return {anchoMm, altoMm}; }

    // Draws page `indice` (from 0) scaled into `destino`, a rectangle in the painter's
    // coordinates (normally the whole page of a printer or PDF writer, or a preview image);
    // the page keeps its proportions only if destino does. Fonts are scaled with the page, so
    // a page drawn at 50 % on screen and at 1200 dpi in a PDF look the same. The painter's
    // state is restored afterwards. Text stays text on vector devices (PDF, printers).
    // On a QPrinter, draw into the paper: with setFullPage(true), destino is
    // printer.paperRect(QPrinter::DevicePixel); without it, the same rectangle moved by minus
    // the top-left corner of pageRect(QPrinter::DevicePixel), so the margins of the template
    // (not the printer's) place the items.
    void dibujarPagina(QPainter &p, int indice, const QRectF &destino) const;

    // The page as an image at that resolution, on white (a preview page or a thumbnail).
    QImage imagenPagina(int indice, double puntosPorPulgada = 96) const;

    // Where a text appears (the preview's search): every text item containing it, page by
    // page in reading order of the items as placed. An empty text finds nothing.
    struct Coincidencia
    {
        int pagina;
        int item; // index in that page's items
        QRectF rect;
    };
    QVector<Coincidencia> buscar(const QString &texto,
                                 Qt::CaseSensitivity mayusculas = Qt::CaseInsensitive) const;
};

} // namespace rma
