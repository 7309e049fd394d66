/*
 * Paints a group box frame as a one-pixel rounded rectangle in a chosen colour, with the title and
 * optional check box placed where the current style puts them. TbvGroupBox and TbvRadioGroup both
 * paint through pintarMarcoGrupo, so setting the colour only stores it and calls update.
 */
#include "ui/TbvGroupBox.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionGroupBox>

namespace rma {

TbvGroupBox::TbvGroupBox(QWidget *parent) : TbvGroupBox(QString(), parent) {}

TbvGroupBox::TbvGroupBox(const QString &titulo, QWidget *parent)
    : QGroupBox(titulo, parent), m_colorBorde(QColor(0xB8, 0xC4, 0xD2))
{
}

void TbvGroupBox::setBorderColor(const QColor &color)
{
    m_colorBorde = color;
    update();
}

void TbvGroupBox::paintEvent(QPaintEvent *)
{
    pintarMarcoGrupo(this, m_colorBorde);
}

void pintarMarcoGrupo(QGroupBox *grupo, const QColor &colorBorde)
{
    QPainter p(grupo);
    p.setRenderHint(QPainter::Antialiasing);
    QStyleOptionGroupBox opt;
    opt.initFrom(grupo);
    opt.text = grupo->title();
    // Label and frame rectangles are asked from the same option, so the frame leaves room for the
    // title as the style lays it out.
    opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (grupo->isCheckable()) opt.subControls |= QStyle::SC_GroupBoxCheckBox;
    const QRect etiqueta =
        grupo->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, grupo);
    const QRect marco =
        grupo->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxFrame, grupo);
    QPainterPath borde;
    // The half-pixel inset puts the 1-pixel pen on pixel centres so the antialiased line stays
    // sharp. The corner radius is 5.
    borde.addRoundedRect(QRectF(marco).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    p.setPen(QPen(colorBorde, 1));
    p.setBrush(Qt::NoBrush);
    if (!grupo->title().isEmpty()) {
        // The title interrupts the frame.
        p.save();
        QRegion fuera(grupo->rect());
        // Widening the label rectangle by 4 pixels on each side leaves a gap in the border around
        // the title text.
        fuera -= QRegion(etiqueta.adjusted(-4, 0, 4, 0));
        p.setClipRegion(fuera);
        p.drawPath(borde);
        p.restore();
        p.setFont(grupo->font());
        // The title colour follows the enabled state through the palette group.
        p.setPen(grupo->palette().color(grupo->isEnabled() ? QPalette::Active : QPalette::Disabled,
                                        QPalette::WindowText));
        p.drawText(etiqueta, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
                   grupo->title());
    } else {
        p.drawPath(borde);
    }
    if (grupo->isCheckable()) {
        QStyleOptionGroupBox c = opt;
        c.subControls = QStyle::SC_GroupBoxCheckBox;
        c.state |= grupo->isChecked() ? QStyle::State_On : QStyle::State_Off;
        QStyleOptionButton b;
        b.initFrom(grupo);
        // The indicator is drawn at the style's check-box rectangle, ticked or not according to
        // isChecked.
        b.rect = grupo->style()->subControlRect(QStyle::CC_GroupBox, &opt,
                                                QStyle::SC_GroupBoxCheckBox, grupo);
        b.state |= grupo->isChecked() ? QStyle::State_On : QStyle::State_Off;
        grupo->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &b, &p, grupo);
    }
}

} // namespace rma
