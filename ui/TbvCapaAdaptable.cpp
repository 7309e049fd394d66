/*
 * Arranges three widgets in one of three layouts chosen from the width available, and reports
 * heights that follow that choice. disposicion picks the arrangement, and heightForWidth and
 * setGeometry both call it with the width inside the margins, so the height asked for and the
 * placement done agree. The items are fixed at construction, in the order main, second, side, and
 * indexed by the anonymous enum. Every size method returns an empty or zero result once fewer than
 * three items remain.
 */
#include "ui/TbvCapaAdaptable.h"

#include <QWidget>
#include <QWidgetItem>

namespace rma {

namespace {
// Positions in m_items, set by the order in which the constructor appends the widgets.
enum { Principal, Segundo, Lateral };
} // namespace

TbvCapaAdaptable::TbvCapaAdaptable(QWidget *principal, QWidget *segundo, QWidget *lateral,
                                   QWidget *padre)
    : QLayout(padre)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(6);
    // addChildWidget reparents each widget to the layout's widget; the QWidgetItem wrappers belong
    // to the layout and the destructor deletes them.
    for (QWidget *w : {principal, segundo, lateral}) {
        addChildWidget(w);
        m_items.append(new QWidgetItem(w));
    }
}

TbvCapaAdaptable::~TbvCapaAdaptable()
{
    while (QLayoutItem *i = takeAt(0))
        delete i;
}

// QLayout hands the item's ownership over here, so it is deleted rather than dropped, and the
// three blocks keep their order.
void TbvCapaAdaptable::addItem(QLayoutItem *item)
{
    // The three blocks are given at construction; nothing else belongs here.
    delete item;
}

QLayoutItem *TbvCapaAdaptable::takeAt(int indice)
{
    if (indice < 0 || indice >= m_items.size()) return nullptr;
    QLayoutItem *i = m_items.takeAt(indice);
    // Makes the parent layout ask for sizes again now that an item is gone.
    invalidate();
    return i;
}

QSize TbvCapaAdaptable::minimo(int i) const
{
    const QLayoutItem *it = item(i);
    // A hidden block counts as zero-sized, so it adds nothing to any of the sums below.
    return it && !it->isEmpty() ? it->minimumSize() : QSize(0, 0);
}

TbvCapaAdaptable::Disposicion TbvCapaAdaptable::disposicion(int ancho) const
{
    if (m_items.size() < 3) return Disposicion::BajoPrincipal;
    const int g = spacing();
    // Side by side only while main and second keep their natural width.
    const int natural = item(Principal)->sizeHint().width() + item(Segundo)->sizeHint().width();
    // Example with spacing 6: main hint 400, second hint 300 and side minimum 120 need 400 + 300 +
    // 120 + 12 = 832, so a width of 832 gives the row and 831 falls through to the next test.
    if (ancho >= natural + minimo(Lateral).width() + 2 * g) return Disposicion::EnFila;
    // Main and second stay side by side while their minimum widths plus one gap fit; the side
    // block's width is not part of this test.
    if (ancho >= minimo(Principal).width() + minimo(Segundo).width() + g)
        return Disposicion::LateralBajoSegundo;
    return Disposicion::BajoPrincipal;
}

int TbvCapaAdaptable::heightForWidth(int ancho) const
{
    if (m_items.size() < 3) return 0;
    const int g = spacing();
    const int hP = minimo(Principal).height();
    const int hS = minimo(Segundo).height();
    const int hL = minimo(Lateral).height();
    const QMargins m = contentsMargins();
    int alto = 0;
    // The margins come off first because disposicion and setGeometry both work on the inner width.
    switch (disposicion(ancho - m.left() - m.right())) {
    case Disposicion::EnFila:
        // A screen this wide is tall enough for the blocks' natural height.
        alto = qMax(item(Principal)->sizeHint().height(),
                    qMax(item(Segundo)->sizeHint().height(), hL));
        break;
    case Disposicion::LateralBajoSegundo:
        // Main spans the full height beside a column that holds second over side.
        alto = qMax(hP, hS + g + hL);
        break;
    case Disposicion::BajoPrincipal:
        // Main is on top, and second and side share one row under it.
        alto = hP + g + qMax(hS, hL);
        break;
    }
    return alto + m.top() + m.bottom();
}

QSize TbvCapaAdaptable::minimumSize() const
{
    if (m_items.size() < 3) return {};
    // The narrowest arrangement's width, the most compact one's height: the screen's minimum
    // must fit a laptop whatever the arrangement, and the layouts above ask heightForWidth for
    // the height the arrangement in force really needs.
    const int g = spacing();
    const QMargins m = contentsMargins();
    // Example with spacing 6: minimums main 300x200, second 250x150, side 100x80 give width
    // max(300, 356) = 356 and height max(200, 236) = 236.
    const int ancho = qMax(minimo(Principal).width(),
                           minimo(Segundo).width() + g + minimo(Lateral).width());
    const int alto = qMax(minimo(Principal).height(),
                          minimo(Segundo).height() + g + minimo(Lateral).height());
    return QSize(ancho + m.left() + m.right(), alto + m.top() + m.bottom());
}

QSize TbvCapaAdaptable::sizeHint() const
{
    if (m_items.size() < 3) return {};
    const int g = spacing();
    const QMargins m = contentsMargins();
    // This is the width at which disposicion just picks EnFila, so the hint's height is the height
    // of the row.
    const int ancho = item(Principal)->sizeHint().width() + item(Segundo)->sizeHint().width() +
                      minimo(Lateral).width() + 2 * g + m.left() + m.right();
    return QSize(ancho, heightForWidth(ancho));
}

void TbvCapaAdaptable::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    if (m_items.size() < 3) return;
    const QRect r = rect.marginsRemoved(contentsMargins());
    const int g = spacing();
    const QSize mP = minimo(Principal);
    const QSize mS = minimo(Segundo);
    const QSize mL = minimo(Lateral);
    // Main and second share the width 3 to 2, neither below its minimum.
    auto reparto = [&](int ancho, int &aP, int &aS) {
        // Example: a width of 1000 with main minimum 400 and second minimum 450 gives aP = 600,
        // then aS = 400, which is below 450, so aS becomes 450 and aP becomes 550.
        aP = qMax(mP.width(), ancho * 3 / 5);
        aS = ancho - aP;
        if (aS < mS.width()) {
            aS = mS.width();
            aP = ancho - aS;
        }
    };
    int aP = 0;
    int aS = 0;
    switch (disposicion(r.width())) {
    case Disposicion::EnFila: {
        // The side block gets its hint width, never less than its minimum; main and second split
        // what is left after two gaps.
        const int aL = qMax(mL.width(), item(Lateral)->sizeHint().width());
        reparto(r.width() - aL - 2 * g, aP, aS);
        item(Principal)->setGeometry(QRect(r.x(), r.y(), aP, r.height()));
        item(Segundo)->setGeometry(QRect(r.x() + aP + g, r.y(), aS, r.height()));
        // r.right() + 1 is the exclusive right edge, so the side block ends flush with the
        // rectangle.
        item(Lateral)->setGeometry(QRect(r.right() + 1 - aL, r.y(), aL, r.height()));
        break;
    }
    case Disposicion::LateralBajoSegundo: {
        reparto(r.width() - g, aP, aS);
        item(Principal)->setGeometry(QRect(r.x(), r.y(), aP, r.height()));
        // The side block keeps only its minimum height at the foot of the column, and second takes
        // the rest of the height above it.
        const int hS = r.height() - g - mL.height();
        item(Segundo)->setGeometry(QRect(r.x() + aP + g, r.y(), aS, hS));
        item(Lateral)->setGeometry(QRect(r.x() + aP + g, r.y() + hS + g, aS, mL.height()));
        break;
    }
    case Disposicion::BajoPrincipal: {
        // Main keeps only its minimum height, so the row below gets all the remaining height.
        item(Principal)->setGeometry(QRect(r.x(), r.y(), r.width(), mP.height()));
        const int y = r.y() + mP.height() + g;
        const int aL = qMax(mL.width(), item(Lateral)->sizeHint().width());
        const int h = r.bottom() + 1 - y;
        // Second takes the width that is left once the side block and one gap are taken off.
        item(Segundo)->setGeometry(QRect(r.x(), y, r.width() - aL - g, h));
        item(Lateral)->setGeometry(QRect(r.right() + 1 - aL, y, aL, h));
        break;
    }
    }
}

} // namespace rma
