#pragma once

#include <QRectF>
#include <QVector>
#include <QWidget>

namespace rma {

class EdicionPlantilla;

// The designer's drawing of a template: its bands one under another, in the order they print,
// each under a strip with its name, and the items as BocetoInforme draws them. A click selects
// an item (or the band, clicking where there is none); dragging an item moves it and dragging
// its corner handle resizes it. With the focus here the arrow keys move the selected item by
// 1 mm (Shift: resize), Tab and Shift+Tab go through the items of the page, Delete removes it;
// Ctrl+wheel zooms.
// Every change goes through EdicionPlantilla, so each one can be undone.
class LienzoDisenoInforme : public QWidget
{
    Q_OBJECT

public:
    explicit LienzoDisenoInforme(EdicionPlantilla &edicion, QWidget *parent = nullptr);

    int banda() const { return m_banda; }       // index in the template's bands; -1: none
    int elemento() const { return m_elemento; } // index in that band's items; -1: the band
    void seleccionar(int banda, int elemento);

    // Pixels per millimetre (1.0 zoom: the paper's real size).
    double escala() const { return m_zoom * 96.0 / 25.4; }
    void fijarZoom(double zoom);
    double zoom() const { return m_zoom; }

    // Where a band and an item are drawn, in this widget's pixels (for tests and hit tests).
    QRectF rectBanda(int banda) const;
    QRectF rectElemento(int banda, int elemento) const;

    QSize sizeHint() const override;
    // The selection in words ("Texto «Total» en Resumen: 30 × 5 mm desde 2; 0,5 mm"), also its
    // accessible description and tooltip.
    QString descripcion() const;

Q_SIGNALS:
    void seleccionCambiada(int banda, int elemento);

protected:
    void paintEvent(QPaintEvent *evento) override;
    void mousePressEvent(QMouseEvent *evento) override;
    void mouseMoveEvent(QMouseEvent *evento) override;
    void mouseReleaseEvent(QMouseEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    void wheelEvent(QWheelEvent *evento) override;
    bool focusNextPrevChild(bool siguiente) override;

private:
    void recalcular();
    void describir();
    // Every item of the page in drawing order, as (band, item) pairs, for Tab.
    QVector<QPair<int, int>> recorrido() const;
    QRectF asa() const; // the resize handle of the selected item

    EdicionPlantilla &m_edicion;
    double m_zoom = 1.0;
    int m_banda = -1;
    int m_elemento = -1;
    // The band areas (without their name strips), by band index, in pixels.
    QVector<QRectF> m_bandas;
    int m_altoTotal = 0;
    enum class Arrastre { Nada, Mover, Tamano } m_arrastre = Arrastre::Nada;
    QPointF m_origen;   // where the drag started, in pixels
    QRectF m_inicio;    // the item's rectangle in mm when the drag started
};

} // namespace rma
