/*
 * Hosts screens as hidden children of one container and shows one at a time. anadir adopts a
 * screen under a class name; mostrar hides the rest, stores the chosen alignment and lays the
 * screen out through colocar, which resizeEvent repeats. olvidar removes the entry of a screen
 * destroyed elsewhere, destruir removes one on purpose, and each change emits ventanasCambiadas.
 * With no screen shown, paintEvent draws the background picture or a gradient with the title and
 * subtitle.
 */
#include "ui/ContenedorVentanas.h"

#include <QApplication>
#include <QLinearGradient>
#include <QMetaMethod>
#include <QPainter>
#include <QResizeEvent>

namespace rma {

ContenedorVentanas::ContenedorVentanas(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("bvFormContainer"));
    setAutoFillBackground(false);
}

ContenedorVentanas::~ContenedorVentanas()
{
    // The screens go with the container's children, after this object's members: they must
    // not tell a list that no longer exists.
    for (const Entrada &e : m_entradas)
        if (e.pantalla)
            disconnect(e.pantalla, nullptr, this, nullptr);
}

bool ContenedorVentanas::cargarFondo(const QString &ruta)
{
    QPixmap p;
    if (!p.load(ruta)) {
        // A failed load clears any earlier picture, so the gradient is drawn instead.
        m_fondo = QPixmap();
        return false;
    }
    m_fondo = p;
    update();
    return true;
}

void ContenedorVentanas::setTextoFondo(const QString &titulo, const QString &subtitulo)
{
    m_titulo = titulo;
    m_subtitulo = subtitulo;
    update();
}

void ContenedorVentanas::anadir(QWidget *pantalla, const QString &clase)
{
    if (!pantalla)
        return;
    pantalla->setParent(this);
    // Qt::Widget turns a screen made as a top-level window into a plain child drawn inside the
    // container; it stays hidden until mostrar.
    pantalla->setWindowFlags(Qt::Widget);
    pantalla->hide();
    m_entradas.append({pantalla, clase, AlineacionPantalla::Llenar});
    // A screen deleted by anyone else takes its entry with it through olvidar.
    connect(pantalla, &QObject::destroyed, this, &ContenedorVentanas::olvidar);
    Q_EMIT ventanasCambiadas();
}

QWidget *ContenedorVentanas::buscar(const QString &clase) const
{
    for (const Entrada &e : m_entradas)
        if (e.pantalla && e.clase == clase)
            return e.pantalla;
    return nullptr;
}

QString ContenedorVentanas::claseDe(QWidget *pantalla) const
{
    for (const Entrada &e : m_entradas)
        if (e.pantalla == pantalla)
            return e.clase;
    return {};
}

AlineacionPantalla ContenedorVentanas::alineacionDe(QWidget *pantalla, AlineacionPantalla pedida)
{
    if (pedida != AlineacionPantalla::Propia)
        return pedida;
    // Only Propia defers to the screen: a PantallaContenida's own alignment is used unless it also
    // says Propia; any other widget gets Llenar.
    if (const auto *p = dynamic_cast<const PantallaContenida *>(pantalla))
        return p->alineacionPropia() == AlineacionPantalla::Propia ? AlineacionPantalla::Llenar
                                                                    : p->alineacionPropia();
    return AlineacionPantalla::Llenar;
}

void ContenedorVentanas::mostrar(QWidget *pantalla, AlineacionPantalla alineacion)
{
    // claseDe gives a null string for a screen that was never added, so such screens are ignored.
    if (!pantalla || claseDe(pantalla).isNull())
        return;
    for (Entrada &e : m_entradas) {
        if (e.pantalla == pantalla)
            e.alineacion = alineacionDe(pantalla, alineacion);
        else if (e.pantalla)
            e.pantalla->hide();
    }
    m_actual = pantalla;
    m_alineacionActual = alineacionDe(pantalla, alineacion);
    colocar();
    pantalla->show();
    pantalla->raise();
    // Focus already inside the screen stays where it is; otherwise the screen itself takes it.
    if (!pantalla->isAncestorOf(QApplication::focusWidget()))
        pantalla->setFocus(Qt::OtherFocusReason);
    // The minimum size depends on the shown screen and its alignment, so the layout must ask
    // again.
    updateGeometry();
    update();
    Q_EMIT ventanasCambiadas();
}

QList<QWidget *> ContenedorVentanas::ventanas() const
{
    QList<QWidget *> r;
    for (const Entrada &e : m_entradas)
        if (e.pantalla)
            r.append(e.pantalla);
    return r;
}

void ContenedorVentanas::destruir(QWidget *pantalla)
{
    if (!pantalla)
        return;
    for (int i = 0; i < m_entradas.size(); ++i) {
        if (m_entradas[i].pantalla == pantalla) {
            m_entradas.removeAt(i);
            break;
        }
    }
    // Disconnecting before deleteLater stops olvidar from running for this screen and emitting a
    // second change.
    disconnect(pantalla, &QObject::destroyed, this, &ContenedorVentanas::olvidar);
    pantalla->hide();
    pantalla->deleteLater();
    if (m_actual == pantalla)
        m_actual = nullptr;
    update();
    Q_EMIT ventanasCambiadas();
}

void ContenedorVentanas::destruirTodas()
{
    const QList<QWidget *> todas = ventanas();
    for (QWidget *w : todas)
        destruir(w);
    // Also drops entries whose screens were already gone and so were not in the list.
    m_entradas.clear();
}

void ContenedorVentanas::pedirCierre(QWidget *pantalla)
{
    // When someone listens to cierrePedido, that receiver decides whether the screen closes; with
    // no receiver the screen is destroyed at once.
    if (isSignalConnected(QMetaMethod::fromSignal(&ContenedorVentanas::cierrePedido)))
        Q_EMIT cierrePedido(pantalla);
    else
        destruir(pantalla);
}

void ContenedorVentanas::olvidar(QObject *pantalla)
{
    for (int i = 0; i < m_entradas.size(); ++i) {
        if (m_entradas[i].pantalla == nullptr || m_entradas[i].pantalla == pantalla) {
            m_entradas.removeAt(i);
            // Stepping back keeps the loop on the entry that slid into the removed place.
            --i;
        }
    }
    if (m_actual == nullptr || m_actual == pantalla)
        m_actual = nullptr;
    update();
    Q_EMIT ventanasCambiadas();
}

QSize ContenedorVentanas::minimumSizeHint() const
{
    // A centred screen keeps its size: below it the scroll box scrolls.
    if (m_actual && m_alineacionActual == AlineacionPantalla::Centrada)
        return m_actual->sizeHint().expandedTo(m_actual->minimumSizeHint());
    if (m_actual)
        return m_actual->minimumSizeHint();
    return {200, 150};
}

void ContenedorVentanas::colocar()
{
    if (!m_actual)
        return;
    if (m_alineacionActual == AlineacionPantalla::Centrada) {
        // Size hint grown to the minimum, capped by the container, then grown again to the
        // minimum, so a screen never shrinks below it.
        QSize s = m_actual->sizeHint().expandedTo(m_actual->minimumSizeHint());
        s = s.boundedTo(size()).expandedTo(m_actual->minimumSizeHint());
        const QPoint esquina((width() - s.width()) / 2, (height() - s.height()) / 2);
        // Clamping at 0 puts a screen larger than the container at the top-left corner. Example:
        // container 800x600 and screen 500x400 give the corner (150, 100).
        m_actual->setGeometry(QRect(QPoint(qMax(0, esquina.x()), qMax(0, esquina.y())), s));
    } else {
        m_actual->setGeometry(rect());
    }
}

void ContenedorVentanas::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    colocar();
}

void ContenedorVentanas::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!m_fondo.isNull()) {
        p.drawPixmap(rect(), m_fondo.scaled(size(), Qt::KeepAspectRatioByExpanding,
                                            Qt::SmoothTransformation));
        // A picture replaces both the gradient and the text.
        return;
    }
    QLinearGradient g(rect().topLeft(), rect().bottomRight());
    g.setColorAt(0, QColor(0xf4, 0xf6, 0xf9));
    g.setColorAt(1, QColor(0xe3, 0xe8, 0xef));
    p.fillRect(rect(), g);
    // The title and subtitle show only while no screen is shown and a title is set.
    if (m_actual || m_titulo.isEmpty())
        return;
    p.setRenderHint(QPainter::Antialiasing);
    QFont f = font();
    f.setPointSizeF(f.pointSizeF() * 2.6);
    f.setWeight(QFont::DemiBold);
    p.setFont(f);
    p.setPen(QColor(0x9a, 0xa7, 0xb8));
    const QRect zona = rect().adjusted(20, 0, -20, 0);
    const int alto = p.fontMetrics().height();
    // The title ends just above the vertical centre; the subtitle starts 6 px below it with room
    // for two lines.
    p.drawText(QRect(zona.left(), height() / 2 - alto, zona.width(), alto), Qt::AlignCenter, m_titulo);
    QFont f2 = font();
    f2.setPointSizeF(f2.pointSizeF() * 1.3);
    p.setFont(f2);
    p.setPen(QColor(0xa9, 0xb4, 0xc3));
    p.drawText(QRect(zona.left(), height() / 2 + 6, zona.width(), p.fontMetrics().height() * 2),
               Qt::AlignHCenter | Qt::AlignTop, m_subtitulo);
}

} // namespace rma
