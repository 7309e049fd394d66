#pragma once

#include <QLayout>
#include <QList>

namespace rma {

// Lays its items out in a row, left to right, and starts a new row when the next item would
// not fit: a bar of buttons that stays whole on a narrow screen instead of running off its edge.
class TbvCapaFlujo : public QLayout
{
public:
    explicit TbvCapaFlujo(QWidget *padre = nullptr, int espacioH = 6, int espacioV = 6);
    ~TbvCapaFlujo() override;

    void addItem(QLayoutItem *item) override;
    int count() const override { return static_cast<int>(m_items.size()); }
    QLayoutItem *itemAt(int indice) const override { return m_items.value(indice); }
    QLayoutItem *takeAt(int indice) override;

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override { return colocar(QRect(0, 0, ancho, 0), false); }
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    // Places the items in `rect` (or only measures, when `aplicar` is false); the height used.
    int colocar(const QRect &rect, bool aplicar) const;

    QList<QLayoutItem *> m_items;
    int m_espacioH;
    int m_espacioV;
};

} // namespace rma
