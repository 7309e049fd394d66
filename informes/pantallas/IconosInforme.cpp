/*
 * Draws the toolbar pictures with QPainter on a 24-unit grid in one dark ink colour. icono()
 * paints each picture twice, at scale 1 and 2, and adds both pixmaps with their device pixel
 * ratio, so Qt can pick the sharper one on high-density screens. dibujar() chooses the picture.
 * The helpers triangulo, lupa and hoja draw the shapes several pictures share, all in the same
 * 24-unit coordinates.
 */
#include "informes/pantallas/IconosInforme.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace rma {

namespace {

constexpr int kLado = 24;
const QColor kTinta(0x2b, 0x3a, 0x55);

// Draws an 8-wide, 12-tall triangle spanning y 6 to 18, with its box starting at x. With derecha
// it points right (apex at x+8); otherwise it points left (apex at x).
void triangulo(QPainter &p, double x, bool derecha)
{
    QPainterPath t;
    if (derecha) {
        t.moveTo(x, 6);
        t.lineTo(x + 8, 12);
        t.lineTo(x, 18);
    } else {
        t.moveTo(x + 8, 6);
        t.lineTo(x, 12);
        t.lineTo(x + 8, 18);
    }
    t.closeSubpath();
    p.fillPath(t, kTinta);
}

// Draws a 13-unit lens at (3,3) with a round-capped handle to the lower right. A null signo draws
// no sign, '-' draws only the horizontal bar, and '+' adds the vertical bar.
void lupa(QPainter &p, QChar signo)
{
    p.setPen(QPen(kTinta, 2));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(3, 3, 13, 13));
    p.setPen(QPen(kTinta, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(15, 15), QPointF(21, 21));
    p.setPen(QPen(kTinta, 2));
    if (!signo.isNull()) {
        p.drawLine(QPointF(6.5, 9.5), QPointF(12.5, 9.5));
        if (signo == QLatin1Char('+'))
            p.drawLine(QPointF(9.5, 6.5), QPointF(9.5, 12.5));
    }
}

void hoja(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(kTinta, 1.5));
    p.setBrush(Qt::white);
    p.drawRect(r);
}

void dibujar(QPainter &p, IconosInforme::Icono tipo)
{
    using I = IconosInforme::Icono;
    switch (tipo) {
    case I::Primera:
        p.fillRect(QRectF(5, 6, 2.5, 12), kTinta);
        triangulo(p, 9, false);
        break;
    case I::Anterior:
        triangulo(p, 8, false);
        break;
    case I::Siguiente:
        triangulo(p, 8, true);
        break;
    case I::Ultima:
        triangulo(p, 7, true);
        p.fillRect(QRectF(16.5, 6, 2.5, 12), kTinta);
        break;
    case I::Acercar:
        lupa(p, QLatin1Char('+'));
        break;
    case I::Alejar:
        lupa(p, QLatin1Char('-'));
        break;
    case I::Buscar:
        lupa(p, QChar());
        break;
    case I::AjustarAncho:
        hoja(p, QRectF(2.5, 5.5, 19, 13));
        p.setPen(QPen(kTinta, 1.5));
        p.drawLine(QPointF(5, 12), QPointF(19, 12));
        triangulo(p, 4.5, false);
        triangulo(p, 11.5, true);
        break;
    case I::AjustarPagina:
        hoja(p, QRectF(6.5, 2.5, 11, 19));
        p.setPen(QPen(kTinta, 1));
        // Draws rules at y 6, 9, 12, 15 and 18, five lines inside a sheet that ends at 21.5.
        for (double y = 6; y < 19; y += 3)
            p.drawLine(QPointF(8.5, y), QPointF(15.5, y));
        break;
    case I::Imprimir:
        hoja(p, QRectF(7.5, 2.5, 9, 7));
        p.setPen(QPen(kTinta, 1.5));
        p.setBrush(QColor(0xc8, 0xd0, 0xdc));
        p.drawRoundedRect(QRectF(2.5, 8.5, 19, 9), 2, 2);
        hoja(p, QRectF(7.5, 14.5, 9, 7));
        break;
    case I::VistaPrevia:
        hoja(p, QRectF(3.5, 2.5, 12, 17));
        lupa(p, QChar());
        break;
    }
}

} // namespace

QIcon IconosInforme::icono(Icono tipo)
{
    QIcon icono;
    for (const int escala : {1, 2}) {
        QPixmap pixmap(kLado * escala, kLado * escala);
        // A new QPixmap's contents are undefined, so it is cleared to transparent and only the
        // drawn shapes show.
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        // Scaling the painter lets dibujar() keep 24-unit coordinates at both sizes. With
        // setDevicePixelRatio(2), the 48-pixel map still reports a 24-point size.
        p.scale(escala, escala);
        dibujar(p, tipo);
        p.end();
        pixmap.setDevicePixelRatio(escala);
        icono.addPixmap(pixmap);
    }
    return icono;
}

} // namespace rma
