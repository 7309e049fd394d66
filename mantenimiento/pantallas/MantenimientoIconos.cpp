/*
 * Draws the navigator's button glyphs in code. Each BotonNavegador value maps to a vector drawing
 * on a 24 x 24 logical canvas, which lienzo renders into a transparent pixmap at a given device
 * pixel ratio. icono renders the drawing at scales 1 and 2. For each scale it adds a normal pixmap
 * and a faded copy for the disabled state, so QIcon can pick the one that matches the screen.
 * iconoAyuda is the Ayuda glyph under its own name.
 */
#include "mantenimiento/pantallas/MantenimientoIconos.h"

#include "mantenimiento/pantallas/TFormMantenimientoRMA.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace rma {

namespace {

// Shared palette. Blue is used for moving, the pencil outline, refresh and help; green for insert
// and save; red for delete, cancel and the close arrow; grey for the outlines of print, windows
// and close.
const QColor kAzul(0x1F, 0x4E, 0x8C);
const QColor kVerde(0x2E, 0x7D, 0x32);
const QColor kRojo(0xC6, 0x28, 0x28);
const QColor kGris(0x45, 0x4F, 0x5B);

// Draws on a 24 x 24 canvas.
QPixmap lienzo(const std::function<void(QPainter &)> &dibujo, qreal escala)
{
    // The pixmap has 24 × escala physical pixels per side. With the ratio set, drawing coordinates
    // stay in the 0 to 24 range at any scale: scale 2 gives a 48 x 48 pixmap drawn with the same
    // numbers.
    QPixmap p(QSize(24, 24) * escala);
    p.setDevicePixelRatio(escala);
    // A new QPixmap's contents are undefined, so it is cleared to transparent before drawing.
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    dibujo(g);
    return p;
}

// Draws a filled triangle 7 wide, spanning y 5 to 19 with its point at y 12. With izquierda the
// point is at x; otherwise it is at x + 7.
void triangulo(QPainter &g, qreal x, bool izquierda, const QColor &c)
{
    QPainterPath t;
    if (izquierda) {
        t.moveTo(x + 7, 5);
        t.lineTo(x, 12);
        t.lineTo(x + 7, 19);
    } else {
        t.moveTo(x, 5);
        t.lineTo(x + 7, 12);
        t.lineTo(x, 19);
    }
    t.closeSubpath();
    g.fillPath(t, c);
}

void dibujar(QPainter &g, BotonNavegador b)
{
    switch (b) {
    case BotonNavegador::Primero:
        // Primero is a bar from x 5 to 7.4 and a left triangle from 9 to 16. Ultimo mirrors it,
        // with the triangle from 7 to 14 and the bar from 16.6 to 19.
        g.fillRect(QRectF(5, 5, 2.4, 14), kAzul);
        triangulo(g, 9, true, kAzul);
        break;
    case BotonNavegador::Anterior:
        // The single arrows sit near the centre: Anterior spans 8 to 15 and Siguiente 9 to 16.
        triangulo(g, 8, true, kAzul);
        break;
    case BotonNavegador::Siguiente:
        triangulo(g, 9, false, kAzul);
        break;
    case BotonNavegador::Ultimo:
        triangulo(g, 7, false, kAzul);
        g.fillRect(QRectF(16.6, 5, 2.4, 14), kAzul);
        break;
    case BotonNavegador::Insertar:
        g.setPen(QPen(kVerde, 3, Qt::SolidLine, Qt::RoundCap));
        g.drawLine(QPointF(12, 5), QPointF(12, 19));
        g.drawLine(QPointF(5, 12), QPointF(19, 12));
        break;
    case BotonNavegador::Borrar:
        g.setPen(QPen(kRojo, 3, Qt::SolidLine, Qt::RoundCap));
        g.drawLine(QPointF(5, 12), QPointF(19, 12));
        break;
    case BotonNavegador::Editar: {
        QPainterPath lapiz;
        lapiz.moveTo(6, 18);
        lapiz.lineTo(7, 14);
        lapiz.lineTo(15.5, 5.5);
        lapiz.lineTo(18.5, 8.5);
        lapiz.lineTo(10, 17);
        lapiz.closeSubpath();
        g.setPen(QPen(kAzul, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        g.setBrush(QColor(0xFF, 0xC1, 0x07));
        g.drawPath(lapiz);
        break;
    }
    case BotonNavegador::Grabar:
        g.setPen(QPen(kVerde, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        g.drawPolyline(QPolygonF({QPointF(5, 12.5), QPointF(10, 17.5), QPointF(19, 6.5)}));
        break;
    case BotonNavegador::Cancelar:
        g.setPen(QPen(kRojo, 3, Qt::SolidLine, Qt::RoundCap));
        g.drawLine(QPointF(6, 6), QPointF(18, 18));
        g.drawLine(QPointF(18, 6), QPointF(6, 18));
        break;
    case BotonNavegador::Refrescar: {
        g.setPen(QPen(kAzul, 2.4, Qt::SolidLine, Qt::RoundCap));
        // Qt arc angles are in sixteenths of a degree. The arc starts at 60 degrees and sweeps
        // 280, which leaves an 80-degree gap on the upper right, where the arrow head is filled
        // in.
        g.drawArc(QRectF(5, 5, 14, 14), 60 * 16, 280 * 16);
        QPainterPath punta;
        punta.moveTo(15.5, 3);
        punta.lineTo(20, 7.5);
        punta.lineTo(14, 9);
        punta.closeSubpath();
        g.fillPath(punta, kAzul);
        break;
    }
    case BotonNavegador::Imprimir:
        g.setPen(QPen(kGris, 1.6));
        g.setBrush(Qt::white);
        // Printer: the paper tray on top, then the body, then the printed sheet. The sheet is
        // drawn last so it overlaps the body's lower edge (body y 9.5 to 17.5, sheet 14.5 to
        // 20.5).
        g.drawRect(QRectF(7.5, 3.5, 9, 6));
        g.setBrush(QColor(0x90, 0xA4, 0xAE));
        g.drawRoundedRect(QRectF(3.5, 9.5, 17, 8), 2, 2);
        g.setBrush(Qt::white);
        g.drawRect(QRectF(7.5, 14.5, 9, 6));
        break;
    case BotonNavegador::Ayuda: {
        g.setPen(Qt::NoPen);
        g.setBrush(kAzul);
        g.drawEllipse(QRectF(3, 3, 18, 18));
        QFont f;
        f.setBold(true);
        f.setPixelSize(14);
        g.setFont(f);
        g.setPen(Qt::white);
        // The question mark is centred in the same 18 x 18 rectangle as the circle, in a 14-pixel
        // bold font.
        g.drawText(QRectF(3, 3, 18, 18), Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    case BotonNavegador::Ventanas:
        g.setPen(QPen(kGris, 1.6));
        g.setBrush(QColor(0xE3, 0xEA, 0xF2));
        g.drawRect(QRectF(3.5, 3.5, 12, 10));
        g.setBrush(QColor(0xBB, 0xDE, 0xFB));
        // Two overlapping frames; the second is drawn later, so it covers the lower right corner
        // of the first.
        g.drawRect(QRectF(8.5, 9.5, 12, 10));
        break;
    case BotonNavegador::Excel: {
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(0x1D, 0x6F, 0x42));
        g.drawRoundedRect(QRectF(3, 3, 18, 18), 3, 3);
        g.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap));
        g.drawLine(QPointF(8, 7.5), QPointF(16, 16.5));
        g.drawLine(QPointF(16, 7.5), QPointF(8, 16.5));
        break;
    }
    case BotonNavegador::Cerrar:
        g.setPen(QPen(kGris, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // A grey upright rectangle, with a red arrow leaving it to the right.
        g.drawRect(QRectF(4.5, 3.5, 10, 17));
        g.setPen(QPen(kRojo, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        g.drawLine(QPointF(10, 12), QPointF(20, 12));
        g.drawPolyline(QPolygonF({QPointF(16.5, 8.5), QPointF(20, 12), QPointF(16.5, 15.5)}));
        break;
    }
}

QIcon icono(const std::function<void(QPainter &)> &dibujo)
{
    QIcon i;
    for (qreal escala : {1.0, 2.0}) {
        const QPixmap normal = lienzo(dibujo, escala);
        i.addPixmap(normal, QIcon::Normal);
        // Disabled buttons: the same glyph, faded.
        QPixmap tenue(normal.size());
        tenue.setDevicePixelRatio(escala);
        tenue.fill(Qt::transparent);
        QPainter g(&tenue);
        // The disabled copy is the normal pixmap painted at 28% opacity onto a transparent pixmap
        // with the same size and ratio. Drawing at 0,0 in logical coordinates lines the two up,
        // and g.end() finishes painting before the copy is added.
        g.setOpacity(0.28);
        g.drawPixmap(0, 0, normal);
        g.end();
        i.addPixmap(tenue, QIcon::Disabled);
    }
    return i;
}

} // namespace

QIcon iconoNavegador(BotonNavegador boton)
{
    // The lambda holds its own copy of the button value, so icono can run the drawing once per
    // scale.
    return icono([boton](QPainter &g) { dibujar(g, boton); });
}

QIcon iconoAyuda()
{
    return iconoNavegador(BotonNavegador::Ayuda);
}

} // namespace rma
