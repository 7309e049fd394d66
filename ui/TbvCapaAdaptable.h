#pragma once

#include <QLayout>

namespace rma {

// The top of a record: a main block (the header's fields), a second one (its pages) and a side
// block (printing). They stand side by side on a wide screen; as the room narrows the side block
// goes under the second one, and then both go under the main block. The height asked for is the
// one the chosen arrangement needs, so the rest of the screen gets what is left.
class TbvCapaAdaptable : public QLayout
{
public:
    TbvCapaAdaptable(QWidget *principal, QWidget *segundo, QWidget *lateral,
                     QWidget *padre = nullptr);
    ~TbvCapaAdaptable() override;

    enum class Disposicion {
        EnFila,           // main | second | side
        LateralBajoSegundo, // main | second over side
        BajoPrincipal,    // main over (second | side)
    };
    Disposicion disposicion(int ancho) const;

    void addItem(QLayoutItem *item) override;
    int count() const override { return static_cast<int>(m_items.size()); }
    QLayoutItem *itemAt(int indice) const override { return m_items.value(indice); }
    QLayoutItem *takeAt(int indice) override;

    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    QLayoutItem *item(int i) const { return m_items.value(i); }
    QSize minimo(int i) const;

    QList<QLayoutItem *> m_items;
};

} // namespace rma
