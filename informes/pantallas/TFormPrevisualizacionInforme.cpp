/*
 * Shows a DocumentoInforme one page at a time in a dialog with page navigation, zoom, fit-to-width
 * and fit-to-page, printing, export and text search. Every change of page, zoom, fit mode or
 * search match ends in mostrar. It renders the current page at the zoom and the screen's pixel
 * ratio, paints the current match over it, and refreshes the page box, the enabled actions and the
 * status line. A fit mode stays in m_ajuste and is recomputed from the viewport size on each
 * resize, while any explicit zoom clears it. Export goes through the replaceable
 * elegirFicheroExportacion hook.
 */
#include "informes/pantallas/TFormPrevisualizacionInforme.h"

#include "data/Mensajes.h"
#include "informes/ErrorPlantilla.h"
#include "informes/ExportacionInforme.h"
#include "informes/InformePreparado.h"
#include "informes/pantallas/DialogosPlantillas.h"
#include "informes/pantallas/IconosInforme.h"
#include "informes/pantallas/ImpresionInforme.h"

#include <QAction>
#include <QEvent>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace rma {

namespace {

// Zoom is a factor over the page's real size at 96 dpi, kept between 0.1 and 8. Each step
// multiplies or divides by 1.25, for example 1.0 → 1.25 → 1.5625.
constexpr double kZoomMinimo = 0.1;
constexpr double kZoomMaximo = 8.0;
constexpr double kPasoZoom = 1.25;
// Room around the page inside the scroll area, in pixels.
constexpr int kMarco = 24;

// The prepared-report filter is listed after the export formats.
const QString kFiltroPreparado = QStringLiteral("Informe preparado (*.qrp)");

QString filtrosExportacion()
{
    // ";;" is the separator between filters in QFileDialog's filter syntax.
    return ExportacionInforme::filtros() + QStringLiteral(";;") + kFiltroPreparado;
}

// The extension of the first pattern of a filter ("Documento PDF (*.pdf)" -> "pdf").
QString extensionDeFiltro(const QString &filtro)
{
    // Only the first pattern counts, so "Imágenes (*.png *.jpg)" gives "png". A filter with no
    // "*.ext" gives an empty string, and the typed name is then left as it is.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("\\*\\.([A-Za-z0-9]+)")).match(filtro);
    return m.hasMatch() ? m.captured(1) : QString();
}

// This is the default chooser: a save dialog over the active window that proposes the given name.
// Cancelling returns an empty path unchanged.
QString dialogoGuardar(const QString &filtros, const QString &propuesto)
{
    QString filtroElegido;
    QString ruta = QFileDialog::getSaveFileName(QApplication::activeWindow(),
                                                QStringLiteral("Exportar informe"), propuesto,
                                                filtros, &filtroElegido);
    // A name typed without an extension takes the chosen filter's.
    if (!ruta.isEmpty() && QFileInfo(ruta).suffix().isEmpty()) {
        const QString ext = extensionDeFiltro(filtroElegido);
        if (!ext.isEmpty())
            ruta += QLatin1Char('.') + ext;
    }
    return ruta;
}

} // namespace

// A static function pointer, so another chooser with the same signature can be put in its place;
// exportar does nothing while it is null.
TFormPrevisualizacionInforme::ElegirFichero TFormPrevisualizacionInforme::elegirFicheroExportacion =
    &dialogoGuardar;

// The printer and copy count are only used to preset the printer in imprimir.
TFormPrevisualizacionInforme::TFormPrevisualizacionInforme(DocumentoInforme documento,
                                                           int impresora, int copias,
                                                           QWidget *parent)
    : QDialog(parent)
    , m_documento(std::move(documento))
    , m_impresora(impresora)
    , m_copias(copias)
{
    setObjectName(QStringLiteral("TFormPrevisualizacionInforme"));
    setWindowTitle(m_documento.titulo.isEmpty()
                       ? QStringLiteral("Vista previa")
                       : QStringLiteral("Vista previa - %1").arg(m_documento.titulo));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(900, 700);

    QStyle *s = style();
    barra = new QToolBar(this);
    barra->setObjectName(QStringLiteral("BarraPrevisualizacion"));
    accionPrimera = accion(QStringLiteral("AccionPrimeraPagina"), QStringLiteral("Primera página"),
                           IconosInforme::icono(IconosInforme::Icono::Primera), {QKeySequence(Qt::Key_Home)});
    accionAnterior = accion(QStringLiteral("AccionPaginaAnterior"), QStringLiteral("Página anterior"),
                            IconosInforme::icono(IconosInforme::Icono::Anterior), {QKeySequence(Qt::Key_PageUp)});
    auto *etiquetaPagina = new QLabel(QStringLiteral("&Página"), this);
    editPagina = new QSpinBox(this);
    editPagina->setObjectName(QStringLiteral("EditPagina"));
    // The range never falls below 1..1, so an empty document still gives the box a valid value.
    editPagina->setRange(1, std::max(1, m_documento.numeroPaginas()));
    editPagina->setAccessibleName(QStringLiteral("Página"));
    // With keyboard tracking off, valueChanged fires on Enter or focus loss, not on each digit.
    // Typing "12" therefore does not first jump to page 1.
    editPagina->setKeyboardTracking(false);
    etiquetaPagina->setBuddy(editPagina);
    etiquetaTotal = new QLabel(QStringLiteral(" de %1 ").arg(m_documento.numeroPaginas()), this);
    barra->addWidget(etiquetaPagina);
    barra->addWidget(editPagina);
    barra->addWidget(etiquetaTotal);
    accionSiguiente = accion(QStringLiteral("AccionPaginaSiguiente"), QStringLiteral("Página siguiente"),
                             IconosInforme::icono(IconosInforme::Icono::Siguiente), {QKeySequence(Qt::Key_PageDown)});
    accionUltima = accion(QStringLiteral("AccionUltimaPagina"), QStringLiteral("Última página"),
                          IconosInforme::icono(IconosInforme::Icono::Ultima), {QKeySequence(Qt::Key_End)});
    barra->addSeparator();
    accionAlejar = accion(QStringLiteral("AccionAlejar"), QStringLiteral("Alejar (Ctrl+-)"),
                          IconosInforme::icono(IconosInforme::Icono::Alejar),
                          {QKeySequence::ZoomOut, QKeySequence(Qt::CTRL | Qt::Key_Minus)});
    accionAcercar = accion(QStringLiteral("AccionAcercar"), QStringLiteral("Acercar (Ctrl++)"),
                           IconosInforme::icono(IconosInforme::Icono::Acercar),
                           {QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Plus),
                            QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    accionAjustarAncho = accion(QStringLiteral("AccionAjustarAncho"), QStringLiteral("Ajustar a pantalla"),
                                IconosInforme::icono(IconosInforme::Icono::AjustarAncho), {QKeySequence(Qt::CTRL | Qt::Key_W)});
    accionAjustarPagina = accion(QStringLiteral("AccionAjustarPagina"), QStringLiteral("Ajustar a papel"),
                                 IconosInforme::icono(IconosInforme::Icono::AjustarPagina), {QKeySequence(Qt::CTRL | Qt::Key_0)});
    barra->addSeparator();
    accionImprimir = accion(QStringLiteral("AccionImprimir"), QStringLiteral("Imprimir (Ctrl+P)"),
                            IconosInforme::icono(IconosInforme::Icono::Imprimir), {QKeySequence::Print});
    accionExportar = accion(QStringLiteral("AccionExportar"), QStringLiteral("Guardar o exportar (Ctrl+S)"),
                            s->standardIcon(QStyle::SP_DialogSaveButton), {QKeySequence::Save});
    barra->addSeparator();
    auto *etiquetaBuscar = new QLabel(QStringLiteral("&Buscar "), this);
    editBuscar = new QLineEdit(this);
    editBuscar->setObjectName(QStringLiteral("EditBuscar"));
    editBuscar->setAccessibleName(QStringLiteral("Buscar"));
    editBuscar->setMaximumWidth(180);
    etiquetaBuscar->setBuddy(editBuscar);
    barra->addWidget(etiquetaBuscar);
    barra->addWidget(editBuscar);
    accionBuscar = accion(QStringLiteral("AccionBuscarSiguiente"), QStringLiteral("Buscar siguiente (F3)"),
                          IconosInforme::icono(IconosInforme::Icono::Buscar), {QKeySequence::FindNext});
    barra->addSeparator();
    // Esc already rejects a QDialog, so this action gets no key of its own.
    accionCerrar = accion(QStringLiteral("AccionCerrar"), QStringLiteral("Cerrar (Esc)"),
                          s->standardIcon(QStyle::SP_DialogCloseButton), {});

    area = new QScrollArea(this);
    area->setObjectName(QStringLiteral("AreaPaginas"));
    area->setAlignment(Qt::AlignCenter);
    area->setBackgroundRole(QPalette::Dark);
    area->setFocusPolicy(Qt::StrongFocus);
    area->setAccessibleName(QStringLiteral("Página del informe"));
    lienzo = new QLabel(area);
    lienzo->setObjectName(QStringLiteral("LienzoPagina"));
    lienzo->setAlignment(Qt::AlignCenter);
    area->setWidget(lienzo);
    // Not resizable: the canvas keeps the size mostrar gives it, and the area scrolls when the
    // canvas is larger than the viewport.
    area->setWidgetResizable(false);

    estado = new QLabel(this);
    estado->setObjectName(QStringLiteral("EstadoPrevisualizacion"));

    auto *capa = new QVBoxLayout(this);
    capa->setContentsMargins(4, 4, 4, 4);
    capa->addWidget(barra);
    capa->addWidget(area, 1);
    capa->addWidget(estado);

    connect(accionPrimera, &QAction::triggered, this, [this] { irAPagina(0); });
    // Indices past either end are clamped by irAPagina, so "previous" on the first page stays
    // there.
    connect(accionAnterior, &QAction::triggered, this, [this] { irAPagina(m_pagina - 1); });
    connect(accionSiguiente, &QAction::triggered, this, [this] { irAPagina(m_pagina + 1); });
    connect(accionUltima, &QAction::triggered, this,
            [this] { irAPagina(m_documento.numeroPaginas() - 1); });
    // The box counts pages from 1, while m_pagina counts from 0.
    connect(editPagina, &QSpinBox::valueChanged, this, [this](int n) { irAPagina(n - 1); });
    connect(accionAlejar, &QAction::triggered, this, [this] { fijarZoom(m_zoom / kPasoZoom); });
    connect(accionAcercar, &QAction::triggered, this, [this] { fijarZoom(m_zoom * kPasoZoom); });
    connect(accionAjustarAncho, &QAction::triggered, this, [this] { ajustar(Ajuste::Ancho); });
    connect(accionAjustarPagina, &QAction::triggered, this, [this] { ajustar(Ajuste::Pagina); });
    connect(accionImprimir, &QAction::triggered, this, &TFormPrevisualizacionInforme::imprimir);
    connect(accionExportar, &QAction::triggered, this, &TFormPrevisualizacionInforme::exportar);
    connect(accionBuscar, &QAction::triggered, this, &TFormPrevisualizacionInforme::buscarSiguiente);
    connect(editBuscar, &QLineEdit::returnPressed, this, &TFormPrevisualizacionInforme::buscarSiguiente);
    connect(accionCerrar, &QAction::triggered, this, &QDialog::reject);
    // This action is not on the toolbar but is added to the dialog, so Ctrl+F works from anywhere.
    // It selects the old search text so that typing replaces it.
    auto *irABuscar = new QAction(this);
    irABuscar->setShortcut(QKeySequence::Find);
    addAction(irABuscar);
    connect(irABuscar, &QAction::triggered, this, [this] {
        editBuscar->setFocus();
        editBuscar->selectAll();
    });

    // The fit follows the visible area: its size is only known once the window is laid out
    // and shown, and changes with the window.
    area->viewport()->installEventFilter(this);
    // The page area starts with the focus, so the arrow keys scroll it.
    area->setFocus();
    // The first render uses the initial zoom; fits are only applied once a fit action runs and
    // then on viewport resizes.
    mostrar();
}

bool TFormPrevisualizacionInforme::eventFilter(QObject *objeto, QEvent *evento)
{
    // Ctrl+wheel zooms, as in every viewer; the wheel alone scrolls.
    if (objeto == area->viewport() && evento->type() == QEvent::Wheel) {
        auto *rueda = static_cast<QWheelEvent *>(evento);
        if (rueda->modifiers() & Qt::ControlModifier) {
            // There is one zoom step per wheel event, whatever the size of the delta. A purely
            // horizontal wheel event (y of 0) is still consumed, so the area never scrolls while
            // Ctrl is held.
            const int paso = rueda->angleDelta().y();
            if (paso != 0)
                fijarZoom(paso > 0 ? m_zoom * kPasoZoom : m_zoom / kPasoZoom);
            return true;
        }
    }
    // The resize is not consumed; after any fit recompute it still goes on to the base handler.
    if (objeto == area->viewport() && evento->type() == QEvent::Resize
        && m_ajuste != Ajuste::Ninguno) {
        const double z = zoomAjustado(m_ajuste);
        // The 0.005 tolerance skips re-rendering for tiny changes: 1.000 against 1.003 keeps the
        // current image.
        if (std::abs(z - m_zoom) > 0.005) {
            m_zoom = z;
            mostrar();
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

// Creates a toolbar action whose shortcuts apply anywhere in the window and whose button is named
// after it.
QAction *TFormPrevisualizacionInforme::accion(const QString &nombre, const QString &texto,
                                              const QIcon &icono, const QList<QKeySequence> &teclas)
{
    // A key listed twice (a standard key that is also one of ours) would be ambiguous.
    QList<QKeySequence> unicas;
    // Empty keys are dropped, since a standard key can have no binding on a platform. Repeats are
    // dropped too: {ZoomOut, Ctrl+-} keeps one entry where ZoomOut is Ctrl+-.
    for (const QKeySequence &k : teclas)
        if (!k.isEmpty() && !unicas.contains(k))
            unicas.append(k);
    auto *a = new QAction(icono, texto, this);
    a->setObjectName(nombre);
    a->setShortcuts(unicas);
    // On the whole window, so the keys work wherever the focus is (the search box keeps only
    // the keys it edits with).
    a->setShortcutContext(Qt::WindowShortcut);
    barra->addAction(a);
    // Adding the action to the dialog as well as the toolbar makes its shortcuts part of the
    // window.
    addAction(a);
    if (QWidget *boton = barra->widgetForAction(a)) {
        // Removes the six-letter "Accion" prefix: "AccionImprimir" becomes "BotonImprimir".
        boton->setObjectName(QStringLiteral("Boton") + nombre.mid(6));
        boton->setToolTip(texto);
        boton->setAccessibleName(texto);
    }
    return a;
}

void TFormPrevisualizacionInforme::irAPagina(int indice)
{
    const int total = m_documento.numeroPaginas();
    if (total == 0)
        return;
    // With 5 pages, irAPagina(7) goes to index 4. An empty document has already returned above.
    indice = std::clamp(indice, 0, total - 1);
    // Nothing is re-rendered when the page is already shown and the box agrees. A real change of
    // page scrolls back to the top.
    if (indice == m_pagina && editPagina->value() == indice + 1 && !lienzo->pixmap().isNull())
        return;
    m_pagina = indice;
    mostrar();
    area->verticalScrollBar()->setValue(0);
}

void TFormPrevisualizacionInforme::fijarZoom(double zoom)
{
    // An explicit zoom leaves fit mode, so later resizes keep the chosen factor.
    m_ajuste = Ajuste::Ninguno;
    // For example, 8 × 1.25 = 10 is held at 8.
    m_zoom = std::clamp(zoom, kZoomMinimo, kZoomMaximo);
    mostrar();
}

void TFormPrevisualizacionInforme::ajustar(Ajuste ajuste)
{
    m_ajuste = ajuste;
    // Ajuste::Ninguno keeps the current zoom and only re-renders.
    if (ajuste != Ajuste::Ninguno)
        m_zoom = zoomAjustado(ajuste);
    mostrar();
}

double TFormPrevisualizacionInforme::zoomAjustado(Ajuste ajuste) const
{
    // The page's real size on screen is mm / 25.4 * 96 pixels (Qt's logical inch).
    const double anchoReal = m_documento.anchoMm / 25.4 * 96.0;
    const double altoReal = m_documento.altoMm / 25.4 * 96.0;
    const QSize vista = area->viewport()->size() - QSize(kMarco, kMarco);
    // A zero page size or an empty viewport (before layout) keeps the current zoom.
    if (anchoReal <= 0 || altoReal <= 0 || vista.width() <= 0 || vista.height() <= 0)
        return m_zoom;
    // An A4 width of 210 mm is about 793.7 px. A viewport 824 px wide leaves 800 after kMarco,
    // giving z ≈ 1.008. A page fit takes the smaller of the width and height ratios.
    double z = vista.width() / anchoReal;
    if (ajuste == Ajuste::Pagina)
        z = std::min(z, vista.height() / altoReal);
    return std::clamp(z, kZoomMinimo, kZoomMaximo);
}

void TFormPrevisualizacionInforme::mostrar()
{
    const int total = m_documento.numeroPaginas();
    const bool hay = total > 0;
    {
        // Blocking the box's signals stops this update from calling irAPagina back.
        const QSignalBlocker bloqueo(editPagina);
        editPagina->setValue(m_pagina + 1);
    }
    accionPrimera->setEnabled(hay && m_pagina > 0);
    accionAnterior->setEnabled(hay && m_pagina > 0);
    accionSiguiente->setEnabled(hay && m_pagina < total - 1);
    accionUltima->setEnabled(hay && m_pagina < total - 1);
    accionAlejar->setEnabled(m_zoom > kZoomMinimo);
    accionAcercar->setEnabled(m_zoom < kZoomMaximo);
    accionImprimir->setEnabled(hay);
    accionExportar->setEnabled(hay);
    if (!hay) {
        lienzo->setText(QStringLiteral("El informe no tiene páginas."));
        lienzo->adjustSize();
        estado->setText(QStringLiteral("Sin páginas"));
        return;
    }
    const qreal ratio = devicePixelRatioF();
    // The image is rendered at 96 × zoom × pixel ratio dpi: zoom 1.5 on a ratio-2 screen gives 288
    // dpi.
    QImage imagen = m_documento.imagenPagina(m_pagina, 96.0 * m_zoom * ratio);
    // The match found last, marked on its page.
    if (m_coincidencia >= 0) {
        // The match list is searched again on each render and only drawn when the current match
        // lies on this page.
        const auto encontradas = m_documento.buscar(m_buscado);
        if (m_coincidencia < encontradas.size() && encontradas[m_coincidencia].pagina == m_pagina) {
            const QRectF r = encontradas[m_coincidencia].rect;
            // The match rectangle is in millimetres; k is image pixels per millimetre, about 7.56
            // for a 1588 px image of a 210 mm page.
            const double k = imagen.width() / m_documento.anchoMm;
            QPainter p(&imagen);
            p.fillRect(QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k),
                       QColor(255, 220, 0, 110));
        }
    }
    QPixmap pagina = QPixmap::fromImage(imagen);
    // Setting the pixel ratio on the pixmap makes it show at its logical size, sharp on
    // high-density screens. The canvas is then sized to that logical size.
    pagina.setDevicePixelRatio(ratio);
    lienzo->setPixmap(pagina);
    lienzo->resize(pagina.deviceIndependentSize().toSize());
    estado->setText(QStringLiteral("Página %1 de %2    Zoom %3 %")
                        .arg(m_pagina + 1)
                        .arg(total)
                        .arg(qRound(m_zoom * 100)));
}

bool TFormPrevisualizacionInforme::exportar()
{
    // Returns false with no chooser, no pages, a cancelled dialog or a caught error; true only
    // once the file has been written.
    if (!elegirFicheroExportacion || m_documento.numeroPaginas() == 0)
        return false;
    const QString propuesto =
        (m_documento.titulo.isEmpty() ? QStringLiteral("informe") : m_documento.titulo)
        + QStringLiteral(".pdf");
    const QString ruta = elegirFicheroExportacion(filtrosExportacion(), propuesto);
    if (ruta.isEmpty())
        return false;
    try {
        // The prepared-report extension is matched case-insensitively. Any other extension must
        // name an ExportacionInforme format.
        if (QFileInfo(ruta).suffix().compare(InformePreparado::extension(), Qt::CaseInsensitive) == 0) {
            InformePreparado::aFichero(m_documento, ruta);
        } else {
            const auto formato = ExportacionInforme::formatoDeFichero(ruta);
            if (!formato)
                throw ErrorPlantilla(
                    QStringLiteral("El fichero %1 no tiene la extensión de ninguno de los formatos "
                                   "en los que se puede guardar el informe.")
                        .arg(ruta));
            QApplication::setOverrideCursor(Qt::WaitCursor);
            try {
                ExportacionInforme::exportar(m_documento, *formato, ruta);
            } catch (...) {
                QApplication::restoreOverrideCursor();
                throw;
            }
            QApplication::restoreOverrideCursor();
        }
    } catch (const ErrorDataSet &e) {
        MostrarAvisoSimple(e.texto());
        return false;
    }
    estado->setText(QStringLiteral("Informe guardado: %1").arg(ruta));
    return true;
}

void TFormPrevisualizacionInforme::imprimir()
{
    if (m_documento.numeroPaginas() == 0)
        return;
    QPrinter impresora(QPrinter::HighResolution);
    // The printer is preset from the document and from the printer and copy count given at
    // construction, and the page range is limited to the document's pages.
    ImpresionInforme::configurar(impresora, m_documento, m_impresora, m_copias);
    QPrintDialog dialogo(&impresora, this);
    dialogo.setObjectName(QStringLiteral("DialogoImprimirInforme"));
    dialogo.setMinMax(1, m_documento.numeroPaginas());
    // Any result other than Accepted ends the call without printing.
    if (DialogosPlantillas::ejecutar(dialogo) != QDialog::Accepted)
        return;
    try {
        ImpresionInforme::imprimir(m_documento, impresora);
        estado->setText(QStringLiteral("Informe enviado a %1").arg(impresora.printerName()));
    } catch (const ErrorDataSet &e) {
        MostrarAvisoSimple(e.texto());
    }
}

bool TFormPrevisualizacionInforme::buscarSiguiente()
{
    // The term is trimmed. When it has no match, the highlight is cleared and the page re-rendered
    // without it.
    const QString texto = editBuscar->text().trimmed();
    const auto encontradas = m_documento.buscar(texto);
    if (encontradas.isEmpty()) {
        m_coincidencia = -1;
        mostrar();
        estado->setText(texto.isEmpty() ? QStringLiteral("Escriba el texto a buscar.")
                                        : QStringLiteral("No se encuentra \"%1\".").arg(texto));
        return false;
    }
    // A new term starts at the first match on or after the current page. Setting i − 1 lets the
    // increment below land on i. If no match lies at or after that page, the value stays −1 and
    // the search begins at the first match.
    if (texto != m_buscado) {
        m_buscado = texto;
        m_coincidencia = -1;
        // The first match from the page on screen onwards.
        for (int i = 0; i < encontradas.size(); ++i)
            if (encontradas[i].pagina >= m_pagina) {
                m_coincidencia = i - 1;
                break;
            }
    }
    // The same term advances one match and wraps around: with 3 matches, the one at index 2 goes
    // back to 0. With matches on pages 0, 2 and 4 while page 3 is shown, a new term goes to page
    // 4.
    m_coincidencia = (m_coincidencia + 1) % static_cast<int>(encontradas.size());
    m_pagina = encontradas[m_coincidencia].pagina;
    mostrar();
    return true;
}

} // namespace rma
