/*
 * Builds an RTF byte string from a laid-out document. It writes a font table with one entry per
 * distinct text family, in order of first use, and the page size and template margins in twips.
 * Then each page's lines, as LecturaInforme groups them, become one paragraph apiece, each item
 * reached by a tab stop.
 */
#include "informes/EscritorRtf.h"

#include "informes/LecturaInforme.h"

#include <QStringList>

#include <cmath>

namespace rma {

namespace {

int twips(double mm)
{
    // There are 1440 twips per inch and 25.4 mm per inch, so 10 mm gives 14400 / 25.4 = 566.9,
    // which rounds to 567.
    return static_cast<int>(std::lround(mm * 1440.0 / 25.4));
}

QByteArray escapar(const QString &t)
{
    QByteArray r;
    r.reserve(t.size());
    for (const QChar c : t) {
        const ushort u = c.unicode();
        // Backslash and braces are RTF syntax and are escaped. Tab and newline become control
        // words whose trailing space ends the word, and \r is dropped so CRLF gives one break.
        if (u == '\\' || u == '{' || u == '}') {
            r += '\\';
            r += static_cast<char>(u);
        } else if (u == '\t') {
            r += "\\tab ";
        } else if (u == '\n') {
            r += "\\line ";
        } else if (u == '\r') {
            continue;
        } else if (u >= 32 && u < 128) {
            r += static_cast<char>(u);
        } else if (u >= 32) {
            // \uN takes a signed 16-bit number; the "?" is what readers without Unicode show.
            r += "\\u" + QByteArray::number(static_cast<short>(u)) + '?';
        }
    }
    return r;
}

} // namespace

QByteArray EscritorRtf::generar(const DocumentoInforme &documento)
{
    const PaginaInforme &pagina = documento.plantilla.pagina;
    QStringList familias;
    for (const PaginaDocumento &p : documento.paginas)
        for (const ItemDibujo &i : p.items)
            if (i.tipo == TipoDibujo::Texto && !familias.contains(i.fuente.familia))
                familias.append(i.fuente.familia);
    // Keeps \deff0 pointing at a real entry when the document has no text.
    if (familias.isEmpty()) familias.append(FuenteElemento().familia);

    QByteArray r = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
    for (int f = 0; f < familias.size(); ++f)
        r += "{\\f" + QByteArray::number(f) + "\\fswiss\\fcharset0 " + escapar(familias[f]) + ";}";
    r += "}\n";
    if (!documento.titulo.isEmpty()) r += "{\\info{\\title " + escapar(documento.titulo) + "}}\n";
    r += "\\paperw" + QByteArray::number(twips(documento.anchoMm)) + "\\paperh" +
         QByteArray::number(twips(documento.altoMm)) + "\\margl" +
         QByteArray::number(twips(pagina.margenIzquierdo)) + "\\margr" +
         QByteArray::number(twips(pagina.margenDerecho)) + "\\margt" +
         QByteArray::number(twips(pagina.margenSuperior)) + "\\margb" +
         QByteArray::number(twips(pagina.margenInferior)) + "\n";

    for (int n = 0; n < documento.numeroPaginas(); ++n) {
        if (n > 0) r += "\\page\n";
        // abajo is the bottom of the previous line, starting at the top margin, so the first
        // line's gap is measured from the margin.
        double abajo = pagina.margenSuperior;
        for (const LecturaInforme::Linea &linea : LecturaInforme::lineas(documento.paginas[n])) {
            r += "\\pard\\plain";
            const double hueco = linea.first()->rect.top() - abajo;
            // Gaps of 0.5 mm or less get no space before. A line starting 5 mm below the previous
            // one gets \sb283 (5 × 56.69 = 283.46).
            if (hueco > 0.5) r += "\\sb" + QByteArray::number(twips(hueco));
            abajo = linea.first()->rect.bottom();
            for (const ItemDibujo *i : linea)
                abajo = std::max(abajo, i->rect.bottom());

            // Tab stops first (they belong to the paragraph), then the items.
            QByteArray paradas, contenido;
            int ultima = 0;
            for (const ItemDibujo *i : linea) {
                double x = i->rect.left();
                QByteArray tipo;
                if (i->alineacion == Alineacion::Derecha) {
                    x = i->rect.right();
                    tipo = "\\tqr";
                } else if (i->alineacion == Alineacion::Centro) {
                    x = i->rect.center().x();
                    tipo = "\\tqc";
                }
                // Stops are measured from the left margin. With a 20 mm margin, an item starting
                // at 50 mm gets a stop 30 mm in, which is 1701 twips.
                const int parada = twips(x - pagina.margenIzquierdo);
                // Stops must rise along the line. An item whose stop is not right of the previous
                // one is joined by a space instead, and a first item at or before the margin gets
                // neither tab nor space.
                if (parada > ultima) {
                    paradas += tipo + "\\tx" + QByteArray::number(parada);
                    contenido += "\\tab";
                    ultima = parada;
                } else if (!contenido.isEmpty()) {
                    contenido += ' ';
                }
                contenido += "{\\f" + QByteArray::number(familias.indexOf(i->fuente.familia)) +
                             "\\fs" + QByteArray::number(std::lround(i->fuente.puntos * 2));
                if (i->fuente.negrita) contenido += "\\b";
                if (i->fuente.cursiva) contenido += "\\i";
                if (i->fuente.subrayado) contenido += "\\ul";
                contenido += ' ' + escapar(i->texto) + '}';
            }
            r += paradas + ' ' + contenido + "\\par\n";
        }
    }
    r += "}\n";
    return r;
}

} // namespace rma
