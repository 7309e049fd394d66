#include "informes/DocumentoInforme.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

#include <cmath>

namespace rma {

namespace {

Qt::Alignment alineacionQt(const ItemDibujo &item)
{
    Qt::Alignment a = item.ajustarTexto ? Qt::AlignTop : Qt::AlignVCenter;
    switch (item.alineacion) {
    case Alineacion::Izquierda: return a | Qt::AlignLeft;
    case Alineacion::Centro: return a | Qt::AlignHCenter;
    case Alineacion::Derecha: return a | Qt::AlignRight;
    }
    return a;
}

QColor colorDe(const QString &texto, const QColor &defecto)
{
    const QColor c = QColor::fromString(texto);
    return c.isValid() ? c : defecto;
}

} // namespace

void DocumentoInforme::dibujarPagina(QPainter &p, int indice, const QRectF &destino) const
{
    if (indice < 0 || indice >= numeroPaginas() || anchoMm <= 0 || altoMm <= 0) return;
    const double kx = destino.width() / anchoMm;
    const double ky = destino.height() / altoMm;
    const auto aDestino = [&](const QRectF &mm) {
        return QRectF(destino.left() + mm.left() * kx, destino.top() + mm.top() * ky,
                      mm.width() * kx, mm.height() * ky);
    };
    // A font of P points is P * dpi / 72 units tall on this device; the page wants
    // puntos * 25.4 / 72 mm, that is puntos * 25.4 * ky / 72 units.
    const int dpi = p.device() ? p.device()->logicalDpiY() : 96;
    const double escalaFuente = 25.4 * ky / (dpi > 0 ? dpi : 96);

    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const ItemDibujo &item : paginas[indice].items) {
        const QRectF r = aDestino(item.rect);
        const QColor color = colorDe(item.color, Qt::black);
        switch (item.tipo) {
        case TipoDibujo::Texto: {
            if (item.texto.isEmpty()) break;
            QFont f(item.fuente.familia);
            f.setPointSizeF(std::max(0.01, item.fuente.puntos * escalaFuente));
            f.setBold(item.fuente.negrita);
            f.setItalic(item.fuente.cursiva);
            f.setUnderline(item.fuente.subrayado);
            // No ligatures: a PDF's text must read, search and copy as the letters typed
            // ("fi", not one ligature character).
            f.setStyleStrategy(QFont::PreferNoShaping);
            p.setFont(f);
            p.setPen(color);
            // Qt would clip to the box on every side; a line of text slightly taller than its
            // box must keep its accents and descenders, so only the cases below clip.
            int banderas = static_cast<int>(alineacionQt(item)) | Qt::TextDontClip;
            if (item.ajustarTexto) banderas |= Qt::TextWordWrap;
            // Text wider (or, wrapped, taller) than its box is cut at the box, as a printed
            // form's field would be, instead of running over its neighbours; it keeps its
            // beginning in view. The whole text stays in a PDF's text for search and copy.
            const QFontMetricsF medidas(f, p.device());
            QRectF recorte;
            if (item.ajustarTexto) {
                if (medidas.boundingRect(r, banderas, item.texto).height() > r.height())
                    recorte = r;
            } else if (medidas.horizontalAdvance(item.texto) > r.width()) {
                recorte = QRectF(r.left(), r.top() - r.height(), r.width(), 3 * r.height());
                banderas = (banderas & ~Qt::AlignHorizontal_Mask) | Qt::AlignLeft;
            }
            if (recorte.isNull()) {
                p.drawText(r, banderas, item.texto);
            } else {
                p.save();
                p.setClipRect(recorte, Qt::IntersectClip);
                p.drawText(r, banderas, item.texto);
                p.restore();
            }
            break;
        }
        case TipoDibujo::Imagen: {
            if (item.imagen.isNull()) break;
            QSizeF tam = item.imagen.size();
            tam.scale(r.size(), Qt::KeepAspectRatio);
            const QRectF dentro(r.left() + (r.width() - tam.width()) / 2,
                                r.top() + (r.height() - tam.height()) / 2, tam.width(),
                                tam.height());
            p.drawImage(dentro, item.imagen);
            break;
        }
        case TipoDibujo::Linea: {
            QPen pen(color);
            pen.setWidthF(std::max(0.0, item.grosor * ky));
            p.setPen(pen);
            p.drawLine(r.topLeft(), r.bottomRight());
            break;
        }
        case TipoDibujo::Recuadro: {
            if (!item.relleno.isEmpty()) p.fillRect(r, colorDe(item.relleno, Qt::white));
            if (item.grosor > 0) {
                QPen pen(color);
                pen.setWidthF(item.grosor * ky);
                p.setPen(pen);
                p.setBrush(Qt::NoBrush);
                p.drawRect(r);
            }
            break;
        }
        case TipoDibujo::Barras: {
            // Sharp edges: a blurred bar reads worse than one a fraction of a pixel off.
            p.setRenderHint(QPainter::Antialiasing, false);
            for (const QRectF &barra : item.barras)
                p.fillRect(aDestino(barra), Qt::black);
            p.setRenderHint(QPainter::Antialiasing, true);
            break;
        }
        }
    }
    p.restore();
}

QImage DocumentoInforme::imagenPagina(int indice, double puntosPorPulgada) const
{
    const int ancho = static_cast<int>(std::lround(anchoMm * puntosPorPulgada / 25.4));
    const int alto = static_cast<int>(std::lround(altoMm * puntosPorPulgada / 25.4));
    if (ancho <= 0 || alto <= 0) return {};
    QImage imagen(ancho, alto, QImage::Format_RGB32);
    const int puntosPorMetro = static_cast<int>(std::lround(puntosPorPulgada / 0.0254));
    imagen.setDotsPerMeterX(puntosPorMetro);
    imagen.setDotsPerMeterY(puntosPorMetro);
    imagen.fill(Qt::white);
    QPainter p(&imagen);
    dibujarPagina(p, indice, QRectF(0, 0, ancho, alto));
    p.end();
    return imagen;
}

QVector<DocumentoInforme::Coincidencia> DocumentoInforme::buscar(const QString &texto,
                                                                Qt::CaseSensitivity mayusculas) const
{
    QVector<Coincidencia> r;
    if (texto.isEmpty()) return r;
    for (int p = 0; p < numeroPaginas(); ++p) {
        const auto &items = paginas[p].items;
        for (int i = 0; i < items.size(); ++i)
            if (items[i].tipo == TipoDibujo::Texto && items[i].texto.contains(texto, mayusculas))
                r.append(Coincidencia{p, i, items[i].rect});
    }
    return r;
}

} // namespace rma
