/*
 * Draws a template's bands stacked top to bottom, converting millimetres to pixels with escala(),
 * and turns mouse, key and wheel input into edits made through EdicionPlantilla. recalcular() lays
 * out m_bandas in ordenBandas() order and sets the widget's minimum size; painting, hit tests and
 * rectElemento all read those rectangles, so they are recomputed after every zoom or template
 * change. The selection changes through seleccionar(), except on Delete, and each change refreshes
 * the tooltip and accessible text. A drag records its start point and the item's start rectangle
 * on press, applies offsets from that start on each move, and closes the undo step on release.
 */
#include "informes/pantallas/LienzoDisenoInforme.h"

#include "informes/BocetoInforme.h"
#include "informes/EdicionPlantilla.h"

#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace rma {

namespace {

constexpr int kTira = 18;   // the strip with the band's name, pixels
constexpr int kMargen = 12; // around the page, pixels
constexpr double kAsa = 7;  // the resize handle, pixels

} // namespace

LienzoDisenoInforme::LienzoDisenoInforme(EdicionPlantilla &edicion, QWidget *parent)
    : QWidget(parent)
    , m_edicion(edicion)
{
    setObjectName(QStringLiteral("LienzoDisenoInforme"));
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Bandas de la plantilla"));
    setMouseTracking(true);
    setAutoFillBackground(true);
    // Every template change, edits and undo alike, comes through here. If the selected band is
    // gone, the selection falls back to the first band or to none; if only the item is gone, it
    // falls back to its band. recalcular() then resizes m_bandas to the new band count before
    // painting.
    connect(&m_edicion, &EdicionPlantilla::cambiada, this, [this] {
        // An undo may take away the band or item selected.
        const auto &bandas = m_edicion.plantilla().bandas;
        if (m_banda >= bandas.size())
            seleccionar(bandas.isEmpty() ? -1 : 0, -1);
        else if (m_banda >= 0 && m_elemento >= bandas[m_banda].elementos.size())
            seleccionar(m_banda, -1);
        recalcular();
        describir();
        update();
    });
    recalcular();
}

void LienzoDisenoInforme::seleccionar(int banda, int elemento)
{
    // An unchanged selection returns early, so seleccionCambiada fires only on a real change and a
    // repeated click does not repaint.
    if (banda == m_banda && elemento == m_elemento)
        return;
    m_banda = banda;
    m_elemento = elemento;
    describir();
    update();
    Q_EMIT seleccionCambiada(m_banda, m_elemento);
}

QString LienzoDisenoInforme::descripcion() const
{
    const PlantillaInforme &p = m_edicion.plantilla();
    if (m_banda < 0 || m_banda >= p.bandas.size())
        return QStringLiteral("Ninguna banda seleccionada");
    const QString banda = PlantillaInforme::nombreBanda(p.bandas[m_banda].tipo);
    const ElementoInforme *e = m_edicion.elemento(m_banda, m_elemento);
    // With no item selected the band is described by its kind and height in mm.
    if (!e)
        return QStringLiteral("Banda %1, %2 mm de alto").arg(banda, QLocale().toString(p.bandas[m_banda].alto));
    QString que = PlantillaInforme::nombreElemento(e->tipo);
    if (e->tipo == TipoElemento::Expresion)
        que += QLatin1Char(' ') + PlantillaInforme::nombreExpresion(e->expresion);
    // A field is named as conjunto.campo when the item has its own dataset. An item without a
    // field but with text shows that text in guillemets instead.
    if (!e->campo.isEmpty())
        que += QLatin1Char(' ') + (e->conjunto.isEmpty() ? e->campo : e->conjunto + QLatin1Char('.') + e->campo);
    else if (!e->texto.isEmpty())
        que += QStringLiteral(" «%1»").arg(e->texto);
    // Lengths as the user writes them ("0,5" in Spanish).
    const QLocale l;
    return QStringLiteral("%1 en %2: %3 × %4 mm desde %5; %6 mm")
        .arg(que, banda, l.toString(e->ancho), l.toString(e->alto), l.toString(e->x),
             l.toString(e->y));
}

void LienzoDisenoInforme::describir()
{
    // What a screen reader announces and the tooltip shows: the selection, in words.
    const QString d = descripcion();
    setAccessibleDescription(d);
    setToolTip(d);
}

void LienzoDisenoInforme::fijarZoom(double zoom)
{
    // Zoom is kept between 0.3 and 4. At 1.0, escala() gives 96/25.4 ≈ 3.78 pixels per mm, so a
    // 190 mm useful width is drawn about 718 pixels wide.
    m_zoom = std::clamp(zoom, 0.3, 4.0);
    recalcular();
    update();
}

void LienzoDisenoInforme::recalcular()
{
    const PlantillaInforme &p = m_edicion.plantilla();
    // The vector is sized by band count, but only bands listed in ordenBandas() get a rectangle
    // here; any other entry stays a null QRectF.
    m_bandas = QVector<QRectF>(p.bandas.size());
    const double k = escala();
    const double ancho = p.pagina.anchoUtil() * k;
    double y = kMargen;
    // Each band gets an 18-pixel name strip above it and a 4-pixel gap below. Example at zoom 1:
    // the first strip runs from 12 to 30, a 20 mm band fills 30 to about 105.6, and the next strip
    // starts at about 109.6.
    for (int i : m_edicion.ordenBandas()) {
        y += kTira;
        // A zero-height band is still given one pixel, so it shows and can be clicked.
        const double alto = std::max(1.0, p.bandas[i].alto * k);
        m_bandas[i] = QRectF(kMargen, y, ancho, alto);
        y += alto + 4;
    }
    // The height is rounded up and a bottom margin is added. sizeHint() reads it, and the minimum
    // size keeps layouts from shrinking the canvas below its drawing.
    m_altoTotal = static_cast<int>(std::ceil(y)) + kMargen;
    setMinimumSize(sizeHint());
    updateGeometry();
}

QSize LienzoDisenoInforme::sizeHint() const
{
    const double ancho = m_edicion.plantilla().pagina.anchoUtil() * escala();
    // The width is the useful page width in pixels, rounded up, plus a 12-pixel margin on each
    // side.
    return {static_cast<int>(std::ceil(ancho)) + 2 * kMargen, m_altoTotal};
}

QRectF LienzoDisenoInforme::rectBanda(int banda) const
{
    // An index out of range gives a null rectangle.
    return banda >= 0 && banda < m_bandas.size() ? m_bandas[banda] : QRectF();
}

QRectF LienzoDisenoInforme::rectElemento(int banda, int elemento) const
{
    const ElementoInforme *e = m_edicion.elemento(banda, elemento);
    if (!e)
        return {};
    // Item coordinates are millimetres from the band's top-left corner, converted to pixels with
    // the current scale.
    const double k = escala();
    const QRectF b = rectBanda(banda);
    // A flat line still gets a few pixels to be clicked.
    return QRectF(b.left() + e->x * k, b.top() + e->y * k, std::max(3.0, e->ancho * k),
                  std::max(3.0, e->alto * k));
}

QRectF LienzoDisenoInforme::asa() const
{
    const QRectF r = rectElemento(m_banda, m_elemento);
    if (r.isNull())
        return {};
    // The handle is a kAsa-pixel square centred on the item's lower-right corner. With no item
    // selected, rectElemento is null and so is the handle.
    return QRectF(r.right() - kAsa / 2, r.bottom() - kAsa / 2, kAsa, kAsa);
}

void LienzoDisenoInforme::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Mid));
    const PlantillaInforme &plantilla = m_edicion.plantilla();
    // Bands are painted by index rather than print order; each band's position already comes from
    // m_bandas.
    for (int i = 0; i < m_bandas.size(); ++i) {
        const QRectF r = m_bandas[i];
        const BandaInforme &b = plantilla.bandas[i];
        // The name strip: kind, and the dataset or group field it works on.
        QRectF tira(r.left(), r.top() - kTira, r.width(), kTira - 1);
        p.fillRect(tira, i == m_banda ? QColor(0x30, 0x60, 0xb0) : QColor(0x70, 0x78, 0x88));
        p.setPen(Qt::white);
        QString nombre = PlantillaInforme::nombreBanda(b.tipo);
        if (!b.campoGrupo.isEmpty())
            nombre += QStringLiteral(" (%1)").arg(b.campoGrupo);
        else if (!b.conjunto.isEmpty())
            nombre += QStringLiteral(" (%1)").arg(b.conjunto);
        p.drawText(tira.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, nombre);
        p.fillRect(r, Qt::white);
        // The band's content is drawn as page 0 of the sketch BocetoInforme builds for band i,
        // fitted to r.
        BocetoInforme::banda(plantilla, i).dibujarPagina(p, 0, r);
        // Each item's outline, so empty ones (a field not yet bound) can be seen and caught.
        p.setPen(QPen(QColor(0xb0, 0xb8, 0xc8), 0, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        for (int e = 0; e < b.elementos.size(); ++e)
            p.drawRect(rectElemento(i, e));
    }
    // The selected item's dashed frame and handle are painted after all bands, so nothing covers
    // them.
    if (m_banda >= 0 && m_elemento >= 0) {
        const QRectF r = rectElemento(m_banda, m_elemento);
        p.setPen(QPen(QColor(0x20, 0x60, 0xe0), 1.5, Qt::DashLine));
        p.drawRect(r.adjusted(-1, -1, 1, 1));
        p.fillRect(asa(), QColor(0x20, 0x60, 0xe0));
    }
    // The canvas fills its whole area itself, so it draws its own focus frame.
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 2));
        p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}

void LienzoDisenoInforme::mousePressEvent(QMouseEvent *evento)
{
    setFocus(Qt::MouseFocusReason);
    // Any button press closes the open undo step before a new drag can start one.
    m_edicion.cerrarPaso();
    const QPointF pos = evento->position();
    if (evento->button() != Qt::LeftButton)
        return;
    // The handle is tested first, with a 2-pixel margin. A press on the corner therefore resizes
    // even where it also lies over another item.
    if (!asa().isNull() && asa().adjusted(-2, -2, 2, 2).contains(pos)) {
        m_arrastre = Arrastre::Tamano;
    } else {
        int banda = -1, elemento = -1;
        // Only the first band whose area, name strip included, holds the point is searched. A
        // press on the strip selects the band, because item rectangles lie below it.
        for (int i = 0; i < m_bandas.size() && banda < 0; ++i) {
            const QRectF conTira = m_bandas[i].adjusted(0, -kTira, 0, 0);
            if (!conTira.contains(pos))
                continue;
            banda = i;
            // The topmost (last drawn) item under the pointer.
            const auto &elementos = m_edicion.plantilla().bandas[i].elementos;
            for (int e = static_cast<int>(elementos.size()) - 1; e >= 0; --e)
                if (rectElemento(i, e).adjusted(-2, -2, 2, 2).contains(pos)) {
                    elemento = e;
                    break;
                }
        }
        seleccionar(banda, elemento);
        // A press on empty band space, or outside every band (selection -1, -1), starts no drag.
        m_arrastre = elemento >= 0 ? Arrastre::Mover : Arrastre::Nada;
    }
    // The start values are read after the selection is updated, so both a new item and a resize of
    // the current one start from the item under the pointer.
    if (const ElementoInforme *e = m_edicion.elemento(m_banda, m_elemento)) {
        m_origen = pos;
        m_inicio = QRectF(e->x, e->y, e->ancho, e->alto);
    }
}

void LienzoDisenoInforme::mouseMoveEvent(QMouseEvent *evento)
{
    const QPointF pos = evento->position();
    // The cursor shows resizing over the handle even when no drag is under way.
    const bool sobreAsa = !asa().isNull() && asa().adjusted(-2, -2, 2, 2).contains(pos);
    setCursor(m_arrastre == Arrastre::Tamano || sobreAsa ? Qt::SizeFDiagCursor
              : m_arrastre == Arrastre::Mover             ? Qt::SizeAllCursor
                                                          : Qt::ArrowCursor);
    const ElementoInforme *actual = m_edicion.elemento(m_banda, m_elemento);
    if (m_arrastre == Arrastre::Nada || !actual)
        return;
    // Whole tenths of a mm: the template keeps hundredths, the hand is not that precise.
    const auto decimas = [](double mm) { return std::round(mm * 10.0) / 10.0; };
    // The pixel offset is converted to mm. Example at zoom 1: dragging 38 pixels right is about
    // 10.05 mm, and rounding to tenths gives 10.1.
    const QPointF d = (pos - m_origen) / escala();
    // The item is copied and only its position or only its size is replaced; every other property
    // passes through unchanged.
    ElementoInforme e = *actual;
    if (m_arrastre == Arrastre::Mover) {
        e.x = decimas(m_inicio.x() + d.x());
        e.y = decimas(m_inicio.y() + d.y());
    } else {
        e.ancho = decimas(m_inicio.width() + d.x());
        e.alto = decimas(m_inicio.height() + d.y());
    }
    // One drag is one step of the undo history.
    m_edicion.cambiarElemento(m_banda, m_elemento, e,
                              m_arrastre == Arrastre::Mover ? EdicionPlantilla::kFusionMover
                                                            : EdicionPlantilla::kFusionTamano);
}

void LienzoDisenoInforme::mouseReleaseEvent(QMouseEvent *)
{
    m_arrastre = Arrastre::Nada;
    // The next drag or key run starts a step of its own.
    m_edicion.cerrarPaso();
}

void LienzoDisenoInforme::wheelEvent(QWheelEvent *evento)
{
    // Ctrl+wheel zooms; the wheel alone scrolls the bands.
    if ((evento->modifiers() & Qt::ControlModifier) && evento->angleDelta().y() != 0) {
        // Each wheel step multiplies or divides the zoom by 1.25, and fijarZoom clamps the result.
        // From 1.0, the seventh step up (1.25^7 ≈ 4.77) is held at 4.0.
        fijarZoom(evento->angleDelta().y() > 0 ? m_zoom * 1.25 : m_zoom / 1.25);
        evento->accept();
        return;
    }
    QWidget::wheelEvent(evento);
}

QVector<QPair<int, int>> LienzoDisenoInforme::recorrido() const
{
    QVector<QPair<int, int>> r;
    const PlantillaInforme &p = m_edicion.plantilla();
    // Bands come in print order and items in index order, the order they are drawn within each
    // band.
    for (int b : m_edicion.ordenBandas())
        for (int e = 0; e < p.bandas[b].elementos.size(); ++e)
            r.append({b, e});
    return r;
}

bool LienzoDisenoInforme::focusNextPrevChild(bool siguiente)
{
    // Tab goes through the items while the canvas has the focus; Ctrl+Tab leaves it.
    const auto lista = recorrido();
    if (lista.isEmpty())
        return QWidget::focusNextPrevChild(siguiente);
    const int n = static_cast<int>(lista.size());
    int i = static_cast<int>(lista.indexOf(qMakePair(m_banda, m_elemento)));
    // When no item is selected, Tab starts at the first item and Shift+Tab at the last. Otherwise
    // the index wraps: going back adds n-1, so with n = 3 and i = 0 it moves to 2.
    i = i < 0 ? (siguiente ? 0 : n - 1) : (i + (siguiente ? 1 : n - 1)) % n;
    // Returning true keeps the focus on the canvas instead of passing it to the next widget.
    seleccionar(lista[i].first, lista[i].second);
    return true;
}

void LienzoDisenoInforme::keyPressEvent(QKeyEvent *evento)
{
    const bool ajustar = evento->modifiers() & Qt::ShiftModifier;
    double dx = 0, dy = 0;
    switch (evento->key()) {
    case Qt::Key_Left: dx = -1; break;
    case Qt::Key_Right: dx = 1; break;
    case Qt::Key_Up: dy = -1; break;
    case Qt::Key_Down: dy = 1; break;
    // m_elemento is cleared before removal, so anything that reacts while quitarElemento updates
    // the template sees no item selected. The signal is emitted directly because seleccionar() is
    // bypassed.
    case Qt::Key_Delete:
        if (m_elemento >= 0) {
            const int banda = m_banda;
            const int quitado = m_elemento;
            m_elemento = -1;
            m_edicion.quitarElemento(banda, quitado);
            Q_EMIT seleccionCambiada(m_banda, m_elemento);
        }
        return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (evento->modifiers() & Qt::ControlModifier) {
            // Ctrl+Tab calls the base class directly, skipping this widget's override, so the
            // focus leaves the canvas.
            QWidget::focusNextPrevChild(evento->key() == Qt::Key_Tab);
            return;
        }
        break;
    default:
        QWidget::keyPressEvent(evento);
        return;
    }
    // Arrow keys with only a band, or nothing, selected are passed on to the base class unhandled.
    if (m_elemento < 0) {
        QWidget::keyPressEvent(evento);
        return;
    }
    // The one-unit steps set above go to EdicionPlantilla, which applies them as a resize with
    // Shift and as a move without.
    if (ajustar)
        m_edicion.redimensionar(m_banda, m_elemento, dx, dy);
    else
        m_edicion.desplazar(m_banda, m_elemento, dx, dy);
}

} // namespace rma
