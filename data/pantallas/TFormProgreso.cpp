/*
 * Draws an indeterminate progress bar and hosts it in a non-modal window that stays on top.
 * BarraAnimada's timer calls avanzar every 120 ms, which moves m_paso and repaints. paintEvent
 * lights the kBloque segments just behind m_paso. The timer does not start by itself: the owner
 * calls iniciar and detener, and TFormProgreso only builds the window.
 */
#include "data/pantallas/TFormProgreso.h"

#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace rma {

namespace {
// The width of the moving block, in segments.
constexpr int kBloque = 3; // lit segments
constexpr int kIntervaloMs = 120;
} // namespace

BarraAnimada::BarraAnimada(QWidget *parent) : QWidget(parent), m_temporizador(new QTimer(this))
{
    setObjectName(QStringLiteral("Barra"));
    m_temporizador->setInterval(kIntervaloMs);
    connect(m_temporizador, &QTimer::timeout, this, &BarraAnimada::avanzar);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void BarraAnimada::iniciar()
{
    m_temporizador->start();
}

void BarraAnimada::detener()
{
    m_temporizador->stop();
}

bool BarraAnimada::animando() const
{
    return m_temporizador->isActive();
}

// m_paso cycles through 0..17 (15 segments + 3). The extra three steps let the block slide fully
// off the right before it comes back at 0.
void BarraAnimada::avanzar()
{
    // The block enters from the left and leaves on the right before starting again.
    m_paso = (m_paso + 1) % (kSegmentos + kBloque);
    update();
}

QSize BarraAnimada::sizeHint() const
{
    // 15 segments of about 18 px each: 270 x 18.
    return {kSegmentos * 18, 18};
}

void BarraAnimada::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = rect().adjusted(0, 0, -1, -1);
    p.setPen(palette().color(QPalette::Mid));
    p.setBrush(palette().color(QPalette::Base));
    p.drawRect(r);
    // The inner width, less the 2-px frame, is split evenly into kSegmentos slots.
    const double ancho = static_cast<double>(r.width() - 2) / kSegmentos;
    for (int i = 0; i < kSegmentos; ++i) {
        // Segment i is lit when m_paso-3 <= i < m_paso. At step 0 none are lit, at step 1 only
        // segment 0, at step 5 segments 2 to 4, and at step 17 only segment 14.
        const bool encendido = i < m_paso && i >= m_paso - kBloque;
        if (!encendido) continue;
        // Each segment is drawn 2 px narrower than its slot, which leaves the gap between blocks.
        const QRectF segmento(r.left() + 2 + i * ancho, r.top() + 2, ancho - 2, r.height() - 3);
        p.fillRect(segmento, palette().color(QPalette::Highlight));
    }
}

TFormProgreso::TFormProgreso(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormProgreso"));
    setWindowTitle(QStringLiteral("Estado del Progreso"));
    // No close box: the loop that opened it closes it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowStaysOnTopHint);
    // Non-modal, so the code that shows it keeps running its loop while the window is up.
    setModal(false);

    LabelMensaje = new QLabel(this);
    LabelMensaje->setObjectName(QStringLiteral("LabelMensaje"));
    LabelMensaje->setWordWrap(true);
    LabelMensaje->setAlignment(Qt::AlignCenter);
    Barra = new BarraAnimada(this);

    auto *todo = new QVBoxLayout(this);
    todo->addWidget(LabelMensaje);
    todo->addWidget(Barra);
    resize(380, 100);
}

} // namespace rma
