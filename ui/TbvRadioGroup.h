#pragma once

#include <QColor>
#include <QGroupBox>
#include <QList>
#include <QStringList>

class QButtonGroup;
class QGridLayout;
class QRadioButton;

namespace rma {

// A framed group of exclusive choices (Items), laid out in Columns, with a painted border of
// its own colour (BorderColor). ItemIndex is the chosen item, -1 for none.
class TbvRadioGroup : public QGroupBox
{
    Q_OBJECT
    Q_PROPERTY(QColor BorderColor READ BorderColor WRITE setBorderColor)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE setItemIndex NOTIFY elegido)

public:
    explicit TbvRadioGroup(QWidget *parent = nullptr);
    explicit TbvRadioGroup(const QString &titulo, QWidget *parent = nullptr);

    void setItems(const QStringList &items);
    QStringList Items() const { return m_items; }
    void setColumns(int columnas);
    int ItemIndex() const;
    void setItemIndex(int indice);
    QRadioButton *boton(int indice) const;
    QColor BorderColor() const { return m_colorBorde; }
    void setBorderColor(const QColor &color);

Q_SIGNALS:
    // The user or the program chose another item.
    void elegido(int indice);

protected:
    void paintEvent(QPaintEvent *evento) override;
    // The buttons, for derived groups that watch their keys.
    const QList<QRadioButton *> &botones() const { return m_botones; }
    virtual void botonCreado(QRadioButton *boton) { (void)boton; }

private:
    void reconstruir();

    QStringList m_items;
    QList<QRadioButton *> m_botones;
    QButtonGroup *m_grupo = nullptr;
    QGridLayout *m_capa = nullptr;
    int m_columnas = 1;
    QColor m_colorBorde;
};

} // namespace rma
