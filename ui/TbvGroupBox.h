#pragma once

#include <QColor>
#include <QGroupBox>

namespace rma {

// A framed group with a painted border of its own colour (BorderColor) and rounded corners.
class TbvGroupBox : public QGroupBox
{
    Q_OBJECT
    Q_PROPERTY(QColor BorderColor READ BorderColor WRITE setBorderColor)

public:
    explicit TbvGroupBox(QWidget *parent = nullptr);
    explicit TbvGroupBox(const QString &titulo, QWidget *parent = nullptr);

    QColor BorderColor() const { return m_colorBorde; }
    void setBorderColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *evento) override;

private:
    QColor m_colorBorde;
};

// Paints the frame and title of a group the module's way; shared by the radio groups.
void pintarMarcoGrupo(QGroupBox *grupo, const QColor &colorBorde);

} // namespace rma
