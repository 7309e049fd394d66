/*
 * A push button that paints itself in one of three styles, with its glyph on any side of the
 * caption. sizeHint() and paintEvent() measure the same block of glyph, gap and caption, so the
 * button sized by layouts matches what is drawn. Enter and leave events keep m_encima up to date
 * for the hover look. The setters trigger both a relayout and a repaint, because position and
 * style affect the size as well as the drawing.
 */
#include "ui/TbvBoton.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>

namespace rma {

namespace {
constexpr int kSeparacion = 6;
constexpr int kMargenH = 10;
constexpr int kMargenV = 5;

bool vertical(TbvBoton::PosicionGlifo p)
{
    return p == TbvBoton::PosicionGlifo::Arriba || p == TbvBoton::PosicionGlifo::Abajo;
}
} // namespace

TbvBoton::TbvBoton(QWidget *parent) : QPushButton(parent)
{
    // Requests hover updates from Qt so the button is repainted when the pointer enters or leaves.
    setAttribute(Qt::WA_Hover);
}

TbvBoton::TbvBoton(const QIcon &glifo, const QString &texto, QWidget *parent)
    : QPushButton(glifo, texto, parent)
{
    setAttribute(Qt::WA_Hover);
}

void TbvBoton::setEstilo(Estilo estilo)
{
    m_estilo = estilo;
    updateGeometry();
    update();
}

void TbvBoton::setPosicionGlifo(PosicionGlifo posicion)
{
    m_posicion = posicion;
    updateGeometry();
    update();
}

QSize TbvBoton::sizeHint() const
{
    const QFontMetrics fm = fontMetrics();
    QString t = text();
    // Mnemonic markers take no width when drawn, so they are left out of the measurement.
    t.remove(QLatin1Char('&'));
    const QSize texto = t.isEmpty() ? QSize(0, 0) : QSize(fm.horizontalAdvance(t), fm.height());
    const QSize glifo = icon().isNull() ? QSize(0, 0) : iconSize();
    // The gap is added only when both glyph and caption are present.
    const int sep = (texto.width() && glifo.width()) ? kSeparacion : 0;
    QSize s =
        vertical(m_posicion)
            ? QSize(qMax(texto.width(), glifo.width()), texto.height() + glifo.height() + sep)
            : QSize(texto.width() + glifo.width() + sep, qMax(texto.height(), glifo.height()));
    s += QSize(2 * kMargenH, 2 * kMargenV);
    // Example: a 16x16 glyph to the left of a caption 40 wide and 14 high gives 40+16+6+20 = 82 by
    // max(14,16)+10 = 26, which grows to 82x28.
    return s.expandedTo(QSize(28, 28));
}

void TbvBoton::enterEvent(QEnterEvent *evento)
{
    m_encima = true;
    update();
    QPushButton::enterEvent(evento);
}

void TbvBoton::leaveEvent(QEvent *evento)
{
    m_encima = false;
    update();
    QPushButton::leaveEvent(evento);
}

void TbvBoton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A checked toggle button is drawn as pressed.
    const bool pulsado = isDown() || isChecked();
    // The half-pixel inset puts one-pixel antialiased lines on pixel centres, keeping them sharp.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPalette &pal = palette();

    switch (m_estilo) {
    case Estilo::Normal: {
        QStyleOptionButton opt;
        initStyleOption(&opt);
        // The desktop style draws only the bevel; glyph and caption are drawn below, the same way
        // for all three styles.
        opt.text.clear();
        opt.icon = QIcon();
        style()->drawControl(QStyle::CE_PushButtonBevel, &opt, &p, this);
        break;
    }
    case Estilo::Encarta:
        // In the flat style, a frame appears only while the button is hovered, focused or pressed.
        if (m_encima || hasFocus() || pulsado) {
            p.setPen(pal.color(QPalette::Mid));
            p.setBrush(pulsado ? pal.color(QPalette::Midlight) : pal.color(QPalette::Light));
            p.drawRect(r);
        }
        break;
    case Estilo::Moderno: {
        QColor fondo = pal.color(QPalette::Button);
        if (!isEnabled())
            fondo = pal.color(QPalette::Window);
        else if (pulsado)
            fondo = fondo.darker(115);
        else if (m_encima)
            fondo = fondo.lighter(106);
        QPainterPath forma;
        forma.addRoundedRect(r, 4, 4);
        p.fillPath(forma, fondo);
        p.setPen(QPen(hasFocus() ? pal.color(QPalette::Highlight) : QColor(0xB8, 0xC4, 0xD2),
                      hasFocus() ? 1.5 : 1.0));
        p.drawPath(forma);
        break;
    }
    }

    // Glyph and caption, centred as a block.
    const QIcon::Mode modo = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    const QPixmap glifo = icon().isNull() ? QPixmap() : icon().pixmap(iconSize(), modo);
    // The device-independent size keeps the layout in logical pixels on high-DPI screens.
    const QSize g = glifo.isNull() ? QSize(0, 0) : glifo.deviceIndependentSize().toSize();
    const QFontMetrics fm = fontMetrics();
    QString limpio = text();
    limpio.remove(QLatin1Char('&'));
    const QSize t =
        limpio.isEmpty() ? QSize(0, 0) : QSize(fm.horizontalAdvance(limpio), fm.height());
    const int sep = (g.width() && t.width()) ? kSeparacion : 0;
    const QSize bloque = vertical(m_posicion)
                             ? QSize(qMax(g.width(), t.width()), g.height() + t.height() + sep)
                             : QSize(g.width() + t.width() + sep, qMax(g.height(), t.height()));
    const int desplazamiento = pulsado ? 1 : 0;
    // Example: an 82x26 block in a 100x30 button starts at (9,2), or at (10,3) while pressed.
    QPoint o((width() - bloque.width()) / 2 + desplazamiento,
             (height() - bloque.height()) / 2 + desplazamiento);
    QRect rg, rt;
    switch (m_posicion) {
    case PosicionGlifo::Izquierda:
        rg = QRect(o.x(), o.y() + (bloque.height() - g.height()) / 2, g.width(), g.height());
        rt = QRect(o.x() + g.width() + sep, o.y(), t.width(), bloque.height());
        break;
    case PosicionGlifo::Derecha:
        rt = QRect(o.x(), o.y(), t.width(), bloque.height());
        rg = QRect(o.x() + t.width() + sep, o.y() + (bloque.height() - g.height()) / 2, g.width(),
                   g.height());
        break;
    case PosicionGlifo::Arriba:
        rg = QRect(o.x() + (bloque.width() - g.width()) / 2, o.y(), g.width(), g.height());
        rt = QRect(o.x(), o.y() + g.height() + sep, bloque.width(), t.height());
        break;
    case PosicionGlifo::Abajo:
        rt = QRect(o.x(), o.y(), bloque.width(), t.height());
        rg = QRect(o.x() + (bloque.width() - g.width()) / 2, o.y() + t.height() + sep, g.width(),
                   g.height());
        break;
    }
    if (!glifo.isNull()) p.drawPixmap(rg, glifo);
    if (!limpio.isEmpty()) {
        p.setPen(
            pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        // The mnemonic is underlined as the desktop does.
        p.drawText(rt, Qt::AlignCenter | Qt::TextShowMnemonic, text());
    }
}

} // namespace rma
