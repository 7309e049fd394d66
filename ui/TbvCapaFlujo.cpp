/*
 * Flows items left to right and starts a new row when the next item would pass the right edge.
 * colocar runs the same loop to measure, for heightForWidth, and to place, for setGeometry, so the
 * height reported for a width is the one the placement uses. Each item keeps its own sizeHint, and
 * hidden items are skipped everywhere.
 */
#include "ui/TbvCapaFlujo.h"

#include <QWidget>

namespace rma {

TbvCapaFlujo::TbvCapaFlujo(QWidget *padre, int espacioH, int espacioV)
    : QLayout(padre), m_espacioH(espacioH), m_espacioV(espacioV)
{
    setContentsMargins(0, 0, 0, 0);
}

TbvCapaFlujo::~TbvCapaFlujo()
{
    // takeAt returns null past the end, which stops the loop once every item has been deleted.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void TbvCapaFlujo::addItem(QLayoutItem *item)
{
    m_items.append(item);
    invalidate();
}

QLayoutItem *TbvCapaFlujo::takeAt(int indice)
{
    if (indice < 0 || indice >= m_items.size()) return nullptr;
    QLayoutItem *item = m_items.takeAt(indice);
    invalidate();
    return item;
}

QSize TbvCapaFlujo::minimumSize() const
{
    // The widest item alone on its row.
    QSize minimo;
    for (const QLayoutItem *item : m_items)
        if (!item->isEmpty()) minimo = minimo.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return minimo + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize TbvCapaFlujo::sizeHint() const
{
    // Everything on one row.
    int ancho = 0;
    int alto = 0;
    for (const QLayoutItem *item : m_items) {
        if (item->isEmpty()) continue;
        const QSize s = item->sizeHint();
        // The gap goes only between items, never before the first one.
        ancho += (ancho > 0 ? m_espacioH : 0) + s.width();
        alto = qMax(alto, s.height());
    }
    const QMargins m = contentsMargins();
    return QSize(ancho + m.left() + m.right(), alto + m.top() + m.bottom());
}

void TbvCapaFlujo::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    colocar(rect, true);
}

int TbvCapaFlujo::colocar(const QRect &rect, bool aplicar) const
{
    const QMargins m = contentsMargins();
    const QRect zona = rect.marginsRemoved(m);
    int x = zona.x();
    int y = zona.y();
    int altoFila = 0;
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty()) continue;
        const QSize s = item->sizeHint();
        // An item wider than the row is still placed when it is the first of its row, so no row
        // stays empty.
        if (x > zona.x() && x + s.width() > zona.right() + 1) {
            x = zona.x();
            y += altoFila + m_espacioV;
            altoFila = 0;
        }
        if (aplicar) item->setGeometry(QRect(QPoint(x, y), s));
        x += s.width() + m_espacioH;
        altoFila = qMax(altoFila, s.height());
    }
    // Measured from rect's top: with no margins, two rows of 50-high items and a gap of 6, the
    // second row starts at y = 56 and the result is 56 + 50 = 106.
    return y + altoFila - rect.y() + m.bottom();
}

} // namespace rma
