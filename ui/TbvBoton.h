#pragma once

#include <QPushButton>

namespace rma {

// The module's painted button: three looks (Normal: the desktop's own button; Encarta: flat,
// raised only under the mouse or with the focus; Moderno: a rounded, filled button) and the
// glyph on any side of the caption.
class TbvBoton : public QPushButton
{
    Q_OBJECT

public:
    enum class Estilo { Normal, Encarta, Moderno };
    enum class PosicionGlifo { Izquierda, Derecha, Arriba, Abajo };

    explicit TbvBoton(QWidget *parent = nullptr);
    TbvBoton(const QIcon &glifo, const QString &texto, QWidget *parent = nullptr);

    Estilo estilo() const { return m_estilo; }
    void setEstilo(Estilo estilo);
    PosicionGlifo posicionGlifo() const { return m_posicion; }
    void setPosicionGlifo(PosicionGlifo posicion);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *evento) override;
    void enterEvent(QEnterEvent *evento) override;
    void leaveEvent(QEvent *evento) override;

private:
    Estilo m_estilo = Estilo::Moderno;
    PosicionGlifo m_posicion = PosicionGlifo::Izquierda;
    bool m_encima = false;
};

} // namespace rma
