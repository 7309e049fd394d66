/*
 * Provides the template designer window: a toolbar, a tree of the sources' datasets and fields, a
 * scrolling canvas and a property panel. All of them work on the one EdicionPlantilla. The
 * canvas's seleccionCambiada signal feeds the panel and enables or disables actions. Edits go
 * through EdicionPlantilla, whose undo stack drives the undo and redo actions and whose cambiada
 * signal refreshes the status line. New items go to the selected band, or else to a detail band.
 * Saving only keeps the template's bytes and marks the edit as saved. Closing asks about pending
 * changes and accepts the dialog if anything was saved during the session.
 */
#include "informes/pantallas/TFormDisenadorInforme.h"

#include "data/Mensajes.h"
#include "informes/ErrorPlantilla.h"
#include "informes/FuentesInforme.h"
#include "informes/RenderizadorInforme.h"
#include "informes/pantallas/DialogosPlantillas.h"
#include "informes/pantallas/IconosInforme.h"
#include "informes/pantallas/LienzoDisenoInforme.h"
#include "informes/pantallas/PanelPropiedadesInforme.h"
#include "informes/pantallas/TFormPrevisualizacionInforme.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace rma {

namespace {

// This order sets the toolbar order and the shortcuts: the first type gets Ctrl+1 and the seventh,
// Recuadro, gets Ctrl+7.
constexpr TipoElemento kTiposElemento[] = {
    TipoElemento::Texto,        TipoElemento::Campo, TipoElemento::Expresion, TipoElemento::Imagen,
    TipoElemento::CodigoBarras, TipoElemento::Linea, TipoElemento::Recuadro,
};

// This order sets the order of the entries in the "Añadir banda" menu.
constexpr TipoBanda kTiposBanda[] = {
    TipoBanda::Titulo,  TipoBanda::CabeceraPagina, TipoBanda::CabeceraGrupo, TipoBanda::Detalle,
    TipoBanda::PieGrupo, TipoBanda::Resumen,       TipoBanda::PiePagina,
};

// The dataset list: Enter on a field adds it, as a double click does.
class ArbolConjuntos : public QTreeWidget
{
public:
    using QTreeWidget::QTreeWidget;
    // Set by the designer and called only with field rows, that is, rows that have a parent.
    std::function<void(QTreeWidgetItem *)> alElegir;

protected:
    void keyPressEvent(QKeyEvent *evento) override
    {
        // Only child rows are fields, so Enter on a dataset row falls through to the tree's
        // default handling.
        if ((evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) && currentItem()
            && currentItem()->parent() && alElegir) {
            alElegir(currentItem());
            // Returning here keeps the base class from also handling the key.
            return;
        }
        QTreeWidget::keyPressEvent(evento);
    }
};

} // namespace

TFormDisenadorInforme::TFormDisenadorInforme(const PlantillaInforme &plantilla,
                                             const FuentesInforme *fuentes, const QString &titulo,
                                             QWidget *parent)
    : QDialog(parent)
    , m_edicion(plantilla)
    , m_fuentes(fuentes)
{
    setObjectName(QStringLiteral("TFormDisenadorInforme"));
    setWindowTitle(titulo);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    // As big as the screen allows, up to a size where the page and the panel both fit.
    QSize tamano(1200, 760);
    // Uses the parent's screen, or else the primary one, at 95% of its free area. For example, a
    // 1280×720 area gives 1216×684, bounded to 1200×684.
    if (const QScreen *pantalla = parent ? parent->screen() : QGuiApplication::primaryScreen())
        tamano = tamano.boundedTo(pantalla->availableGeometry().size() * 0.95);
    resize(tamano);

    QStyle *s = style();
    barra = new QToolBar(this);
    barra->setObjectName(QStringLiteral("BarraDisenador"));
    accionGuardar = accion(QStringLiteral("AccionGuardar"), QStringLiteral("Guardar la plantilla (Ctrl+S)"),
                           s->standardIcon(QStyle::SP_DialogSaveButton), {QKeySequence::Save});
    accionPrevisualizar = accion(QStringLiteral("AccionPrevisualizar"), QStringLiteral("Vista previa con datos (F5)"),
                                 IconosInforme::icono(IconosInforme::Icono::VistaPrevia),
                                 {QKeySequence(Qt::Key_F5)});
    barra->addSeparator();
    // Actions made by the undo stack follow its enabled state and the name of the step by
    // themselves.
    accionDeshacer = m_edicion.historial().createUndoAction(this, QStringLiteral("Deshacer"));
    accionDeshacer->setObjectName(QStringLiteral("AccionDeshacer"));
    accionDeshacer->setIcon(s->standardIcon(QStyle::SP_ArrowBack));
    accionDeshacer->setShortcuts(QKeySequence::Undo);
    accionRehacer = m_edicion.historial().createRedoAction(this, QStringLiteral("Rehacer"));
    accionRehacer->setObjectName(QStringLiteral("AccionRehacer"));
    accionRehacer->setIcon(s->standardIcon(QStyle::SP_ArrowForward));
    // Ctrl+Y besides the platform's redo keys (which may already hold it: a key twice is
    // ambiguous and does nothing).
    QList<QKeySequence> rehacer = QKeySequence::keyBindings(QKeySequence::Redo);
    if (!rehacer.contains(QKeySequence(Qt::CTRL | Qt::Key_Y)))
        rehacer.prepend(QKeySequence(Qt::CTRL | Qt::Key_Y));
    accionRehacer->setShortcuts(rehacer);
    for (QAction *a : {accionDeshacer, accionRehacer}) {
        // Window-wide shortcuts on actions added to the dialog work wherever focus is in this
        // window, not only on the toolbar.
        a->setShortcutContext(Qt::WindowShortcut);
        barra->addAction(a);
        addAction(a);
        // The undo action's text names the step ("Deshacer Añadir Texto"): the tooltip follows.
        const auto nombrar = [this, a] {
            if (QWidget *b = barra->widgetForAction(a)) {
                b->setToolTip(a->text());
                b->setAccessibleName(a->text());
            }
        };
        // The lambda runs on every text change and once now, for the starting text.
        connect(a, &QAction::changed, this, nombrar);
        nombrar();
    }
    barra->addSeparator();
    int n = 1;
    for (TipoElemento t : kTiposElemento) {
        const QString nombre = PlantillaInforme::nombreElemento(t);
        auto *a = new QAction(nombre, this);
        a->setObjectName(QStringLiteral("AccionAnadir%1").arg(n));
        // The digit keys are consecutive, so Key_0 + n gives the digit n. For example, n = 3 is
        // Ctrl+3, which adds an Expresion.
        a->setShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_0 + n)));
        a->setShortcutContext(Qt::WindowShortcut);
        a->setToolTip(QStringLiteral("Añadir %1 a la banda (Ctrl+%2)").arg(nombre).arg(n));
        barra->addAction(a);
        addAction(a);
        if (QWidget *b = barra->widgetForAction(a))
            b->setAccessibleName(a->toolTip());
        connect(a, &QAction::triggered, this, [this, t] { anadirElemento(t); });
        accionesElemento.append(a);
        ++n;
    }
    accionDuplicar = new QAction(QStringLiteral("Duplicar"), this);
    accionDuplicar->setObjectName(QStringLiteral("AccionDuplicar"));
    accionDuplicar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    accionDuplicar->setShortcutContext(Qt::WindowShortcut);
    accionDuplicar->setToolTip(QStringLiteral("Duplicar el elemento seleccionado (Ctrl+D)"));
    barra->addAction(accionDuplicar);
    addAction(accionDuplicar);
    if (QWidget *b = barra->widgetForAction(accionDuplicar))
        b->setAccessibleName(accionDuplicar->toolTip());
    barra->addSeparator();
    botonAnadirBanda = new QToolButton(this);
    botonAnadirBanda->setObjectName(QStringLiteral("BotonAnadirBanda"));
    botonAnadirBanda->setText(QStringLiteral("Añadir banda"));
    botonAnadirBanda->setToolTip(QStringLiteral("Añadir una banda"));
    botonAnadirBanda->setAccessibleName(QStringLiteral("Añadir una banda"));
    botonAnadirBanda->setPopupMode(QToolButton::InstantPopup);
    auto *menuBandas = new QMenu(botonAnadirBanda);
    for (TipoBanda t : kTiposBanda)
        menuBandas->addAction(PlantillaInforme::nombreBanda(t), this, [this, t] {
            const int i = m_edicion.anadirBanda(t);
            lienzo->seleccionar(i, -1);
        });
    botonAnadirBanda->setMenu(menuBandas);
    barra->addWidget(botonAnadirBanda);
    accionQuitarBanda = accion(QStringLiteral("AccionQuitarBanda"), QStringLiteral("Quitar la banda seleccionada"),
                               s->standardIcon(QStyle::SP_TrashIcon), {});
    barra->addSeparator();
    accionAlejar = accion(QStringLiteral("AccionAlejar"), QStringLiteral("Alejar (Ctrl+-)"),
                          IconosInforme::icono(IconosInforme::Icono::Alejar), {QKeySequence(Qt::CTRL | Qt::Key_Minus)});
    // Ctrl+= is kept as well, so zooming in also works where "+" needs Shift.
    accionAcercar = accion(QStringLiteral("AccionAcercar"), QStringLiteral("Acercar (Ctrl++)"),
                           IconosInforme::icono(IconosInforme::Icono::Acercar),
                           {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    barra->addSeparator();
    // Has no keys of its own: Escape already reaches reject through QDialog.
    accionCerrar = accion(QStringLiteral("AccionCerrar"), QStringLiteral("Cerrar el diseñador (Esc)"),
                          s->standardIcon(QStyle::SP_DialogCloseButton), {});

    auto *arbol = new ArbolConjuntos(this);
    arbolConjuntos = arbol;
    arbolConjuntos->setObjectName(QStringLiteral("ArbolConjuntos"));
    arbolConjuntos->setHeaderLabel(QStringLiteral("Conjuntos de datos"));
    arbolConjuntos->setAccessibleName(QStringLiteral("Conjuntos de datos y sus campos"));
    arbolConjuntos->setToolTip(QStringLiteral("Intro o doble clic en un campo lo añade a la banda"));
    // i->parent() is the dataset row and i is the field row. Both callers check first that a
    // parent exists.
    arbol->alElegir = [this](QTreeWidgetItem *i) {
        anadirCampo(i->parent()->text(0), i->text(0));
    };
    // Double clicks on dataset rows are ignored here, so only fields are added.
    connect(arbolConjuntos, &QTreeWidget::itemDoubleClicked, this, [arbol](QTreeWidgetItem *i) {
        if (i->parent())
            arbol->alElegir(i);
    });
    llenarConjuntos();

    lienzo = new LienzoDisenoInforme(m_edicion, this);
    area = new QScrollArea(this);
    area->setObjectName(QStringLiteral("AreaBandas"));
    area->setWidget(lienzo);
    area->setWidgetResizable(true);
    area->setBackgroundRole(QPalette::Mid);
    // The scroll area takes no focus, so keyboard focus stays on the canvas.
    area->setFocusPolicy(Qt::NoFocus);

    panel = new PanelPropiedadesInforme(m_edicion, m_fuentes, this);
    auto *areaPanel = new QScrollArea(this);
    areaPanel->setWidget(panel);
    areaPanel->setWidgetResizable(true);
    areaPanel->setMinimumWidth(300);
    // The panel never scrolls sideways: its width follows the splitter.
    areaPanel->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto *division = new QSplitter(this);
    division->addWidget(arbolConjuntos);
    division->addWidget(area);
    division->addWidget(areaPanel);
    // Only the canvas (index 1) grows with the window. The starting widths are 200, 660 and 340
    // px.
    division->setStretchFactor(1, 1);
    division->setSizes({200, 660, 340});

    estado = new QLabel(this);
    estado->setObjectName(QStringLiteral("EstadoDisenador"));

    auto *capa = new QVBoxLayout(this);
    capa->setContentsMargins(4, 4, 4, 4);
    capa->addWidget(barra);
    capa->addWidget(division, 1);
    capa->addWidget(estado);

    // The panel always shows what the canvas has selected.
    connect(lienzo, &LienzoDisenoInforme::seleccionCambiada, panel, &PanelPropiedadesInforme::mostrar);
    // The status line: the selection in words, and whether there is something to save.
    const auto rotular = [this] {
        estado->setText(m_edicion.modificada()
                            ? lienzo->descripcion() + QStringLiteral("    (cambios sin guardar)")
                            : lienzo->descripcion());
    };
    // Duplicating is enabled only when the selection names an existing item, and removing a band
    // only when a band is selected.
    connect(lienzo, &LienzoDisenoInforme::seleccionCambiada, this, [this, rotular](int banda, int) {
        accionQuitarBanda->setEnabled(banda >= 0);
        accionDuplicar->setEnabled(m_edicion.elemento(banda, lienzo->elemento()) != nullptr);
        rotular();
    });
    // Runs after every change, undo or redo, so the "(cambios sin guardar)" mark stays current.
    connect(&m_edicion, &EdicionPlantilla::cambiada, this, rotular);
    connect(accionGuardar, &QAction::triggered, this, &TFormDisenadorInforme::guardar);
    connect(accionPrevisualizar, &QAction::triggered, this, &TFormDisenadorInforme::previsualizar);
    connect(accionQuitarBanda, &QAction::triggered, this, [this] {
        const int banda = lienzo->banda();
        if (banda < 0)
            return;
        // The selection is cleared first, so the canvas and panel no longer point at the band when
        // its index goes away.
        lienzo->seleccionar(-1, -1);
        m_edicion.quitarBanda(banda);
    });
    connect(accionDuplicar, &QAction::triggered, this, [this] {
        const ElementoInforme *e = m_edicion.elemento(lienzo->banda(), lienzo->elemento());
        if (!e)
            return;
        // A little lower and to the right, so the copy is seen apart from its original.
        ElementoInforme copia = *e;
        // For example, an item at (10, 5) gets its copy at (12, 7).
        copia.x += 2;
        copia.y += 2;
        const int banda = lienzo->banda();
        // anadirElemento returns the copy's index, and the copy becomes the selection.
        const int i = m_edicion.anadirElemento(banda, copia);
        lienzo->seleccionar(banda, i);
        lienzo->setFocus();
    });
    connect(accionCerrar, &QAction::triggered, this, &TFormDisenadorInforme::reject);
    // An action with no button: the help key opens the topic only when temaAyuda is positive and
    // the help hook is set.
    auto *ayuda = new QAction(this);
    ayuda->setShortcut(QKeySequence::HelpContents);
    ayuda->setShortcutContext(Qt::WindowShortcut);
    addAction(ayuda);
    connect(ayuda, &QAction::triggered, this, [this] {
        if (temaAyuda > 0 && DialogosPlantillas::mostrarAyuda)
            DialogosPlantillas::mostrarAyuda(temaAyuda);
    });
    // Each step multiplies or divides by 1.25, so from 1.0 zoom goes to 1.25 and then 1.5625, and
    // zooming out walks the same steps back.
    connect(accionAcercar, &QAction::triggered, this, [this] { lienzo->fijarZoom(lienzo->zoom() * 1.25); });
    connect(accionAlejar, &QAction::triggered, this, [this] { lienzo->fijarZoom(lienzo->zoom() / 1.25); });
    // Undoing back to the saved state changes whether the template is modified, and this keeps the
    // status line in step with that.
    connect(&m_edicion.historial(), &QUndoStack::cleanChanged, this, rotular);

    // The detail band selected, as that is where most items go.
    const auto orden = m_edicion.ordenBandas();
    // The last detail band in display order wins, otherwise the first band in order, otherwise -1.
    // For example, order [0,2,1] with bands 2 and 1 as detail bands gives 1.
    int inicial = orden.isEmpty() ? -1 : orden.first();
    for (int i : orden)
        if (m_edicion.plantilla().bandas[i].tipo == TipoBanda::Detalle)
            inicial = i;
    lienzo->seleccionar(inicial, -1);
    // The panel and actions are set here directly for the starting selection.
    panel->mostrar(inicial, -1);
    accionQuitarBanda->setEnabled(inicial >= 0);
    accionDuplicar->setEnabled(false);
    // Preview needs non-empty sources. previsualizar checks this again.
    accionPrevisualizar->setEnabled(m_fuentes && !m_fuentes->vacia());
    lienzo->setFocus();
}

// Builds a toolbar action with a window-wide shortcut and the text as its tooltip and accessible
// name. barra must already exist.
QAction *TFormDisenadorInforme::accion(const QString &nombre, const QString &texto,
                                       const QIcon &icono, const QList<QKeySequence> &teclas)
{
    auto *a = new QAction(icono, texto, this);
    a->setObjectName(nombre);
    a->setShortcuts(teclas);
    a->setShortcutContext(Qt::WindowShortcut);
    barra->addAction(a);
    addAction(a);
    if (QWidget *b = barra->widgetForAction(a)) {
        b->setToolTip(texto);
        b->setAccessibleName(texto);
    }
    return a;
}

void TFormDisenadorInforme::llenarConjuntos()
{
    // Clearing first means a refill never leaves duplicate rows.
    arbolConjuntos->clear();
    if (!m_fuentes)
        return;
    for (const QString &nombre : m_fuentes->nombres()) {
        auto *conjunto = new QTreeWidgetItem(arbolConjuntos, {nombre});
        // The main dataset is matched case-insensitively and marked only by a tooltip.
        if (nombre.compare(m_fuentes->nombrePrincipal(), Qt::CaseInsensitive) == 0)
            conjunto->setToolTip(0, QStringLiteral("Conjunto principal"));
        for (const QString &campo : m_fuentes->campos(nombre))
            new QTreeWidgetItem(conjunto, {campo});
    }
    // Only the first dataset starts expanded.
    if (arbolConjuntos->topLevelItemCount() > 0)
        arbolConjuntos->topLevelItem(0)->setExpanded(true);
}

// Uses the selected band first, then the lowest-index detail band, then band 0. It returns -1 only
// when there are no bands.
int TFormDisenadorInforme::bandaDestino() const
{
    if (lienzo->banda() >= 0)
        return lienzo->banda();
    const auto &bandas = m_edicion.plantilla().bandas;
    for (int i = 0; i < bandas.size(); ++i)
        if (bandas[i].tipo == TipoBanda::Detalle)
            return i;
    return bandas.isEmpty() ? -1 : 0;
}

void TFormDisenadorInforme::anadirElemento(TipoElemento tipo)
{
    const int banda = bandaDestino();
    // The message stays only until the next selection change or edit rewrites the status line.
    if (banda < 0) {
        estado->setText(QStringLiteral("Añada primero una banda."));
        return;
    }
    const int i = m_edicion.anadirElemento(banda, tipo);
    lienzo->seleccionar(banda, i);
    lienzo->setFocus();
}

void TFormDisenadorInforme::anadirCampo(const QString &conjunto, const QString &campo)
{
    const int banda = bandaDestino();
    if (banda < 0) {
        estado->setText(QStringLiteral("Añada primero una banda."));
        return;
    }
    ElementoInforme e = EdicionPlantilla::elementoNuevo(TipoElemento::Campo);
    e.x = 2;
    // Places the item near the band's top-left corner.
    e.y = 0.5;
    // The band's own dataset needs no name: the item then follows the band's dataset.
    const QString &propio = m_edicion.plantilla().bandas[banda].conjunto;
    // A band with no dataset of its own uses the main one. For example, with an empty band dataset
    // and main "Pedidos", a field from "pedidos" gets an empty conjunto, while one from "Clientes"
    // keeps "Clientes".
    const QString deBanda = propio.isEmpty() && m_fuentes ? m_fuentes->nombrePrincipal() : propio;
    e.conjunto = conjunto.compare(deBanda, Qt::CaseInsensitive) == 0 ? QString() : conjunto;
    e.campo = campo;
    const int i = m_edicion.anadirElemento(banda, e);
    lienzo->seleccionar(banda, i);
    lienzo->setFocus();
}

void TFormDisenadorInforme::guardar()
{
    // Nothing is written elsewhere here: the bytes are kept in m_guardada, which reject tests when
    // the dialog closes.
    m_guardada = m_edicion.plantilla().aBytes();
    m_edicion.marcarGuardada();
    estado->setText(QStringLiteral("Plantilla guardada."));
}

void TFormDisenadorInforme::previsualizar()
{
    if (!m_fuentes || m_fuentes->vacia())
        return;
    try {
        // The inner catch restores the cursor before rethrowing, so a failed render never leaves
        // the wait cursor on.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        DocumentoInforme documento;
        try {
            documento = RenderizadorInforme::componer(m_edicion.plantilla(), *m_fuentes);
        } catch (...) {
            QApplication::restoreOverrideCursor();
            throw;
        }
        QApplication::restoreOverrideCursor();
        TFormPrevisualizacionInforme vista(std::move(documento), -1, 1, this);
        DialogosPlantillas::ejecutar(vista);
    } catch (const ErrorDataSet &e) {
        MostrarAvisoSimple(QStringLiteral("No se puede previsualizar la plantilla:\r\n") + e.texto());
    }
}

void TFormDisenadorInforme::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // Fits only on the first show, so later shows keep any zoom the user set.
    if (m_ajustado)
        return;
    m_ajustado = true;
    // The page's width in view, never larger than its real size.
    // The vertical scroll bar may not be there yet: its room is kept anyway.
    const double ancho = m_edicion.plantilla().pagina.anchoUtil() * 96.0 / 25.4;
    // Leaves a 30 px margin and, while the scroll bar is hidden, its width too.
    const int visible = area->viewport()->width() - 30
                        - (area->verticalScrollBar()->isVisible()
                               ? 0
                               : style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    // Only zooms out. For example, 600 px visible against 718 px gives a zoom of about 0.84.
    // Viewports of 100 px or less are left alone.
    if (visible > 100 && ancho > visible)
        lienzo->fijarZoom(visible / ancho);
}

// Escape, the close action and the window's close button all end here.
void TFormDisenadorInforme::reject()
{
    if (m_edicion.modificada()) {
        switch (PreguntarCambiosPendientes(windowTitle(),
                                           QStringLiteral("¿Desea guardar los cambios de la plantilla?"))) {
        case RespuestaCambiosPendientes::Grabar:
            guardar();
            break;
        case RespuestaCambiosPendientes::Descartar:
            break;
        case RespuestaCambiosPendientes::Cancelar:
            // Cancelar keeps the designer open with its changes.
            return;
        }
    }
    // The dialog is accepted if the template was saved at any point, even when later changes were
    // discarded.
    if (m_guardada)
        QDialog::accept();
    else
        QDialog::reject();
}

} // namespace rma
