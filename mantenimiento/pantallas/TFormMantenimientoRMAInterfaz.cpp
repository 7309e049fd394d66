// The widgets of the maintenance base: navigator, tabs, title panels, list tools, context menu.
#include "mantenimiento/pantallas/MantenimientoIconos.h"
#include "mantenimiento/pantallas/TFormMantenimientoRMA.h"

#include "ui/TbvBoton.h"
#include "ui/TbvDBEdit.h"
#include "ui/TbvDBGrid.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace rma {

namespace {

// One row of the navigator's table: the button it stands for, the object name its QToolButton
// gets, and the text used as both its tooltip and its accessible name.
struct DefinicionBoton
{
    BotonNavegador boton;
    const char *nombre;
    QString hint;
};

// Fixed list of navigator buttons in display order, built once on first call. botonNavegador
// indexes the built buttons by the enum's integer value, so each row's position here has to equal
// the value of its BotonNavegador. Inserting or reordering a row without matching the enum makes
// lookups return the wrong button.
const QList<DefinicionBoton> &definicionesNavegador()
{
    static const QList<DefinicionBoton> d{
        {BotonNavegador::Primero, "BotonPrimero", QStringLiteral("Primer Registro")},
        {BotonNavegador::Anterior, "BotonAnterior", QStringLiteral("Registro Anterior")},
        {BotonNavegador::Siguiente, "BotonSiguiente", QStringLiteral("Registro Siguiente")},
        {BotonNavegador::Ultimo, "BotonUltimo", QStringLiteral("Ultimo Registro")},
        {BotonNavegador::Insertar, "BotonInsertar", QStringLiteral("Añadir Registro")},
        {BotonNavegador::Borrar, "BotonBorrar", QStringLiteral("Eliminar Registro")},
        {BotonNavegador::Editar, "BotonEditar", QStringLiteral("Modificar registro")},
        {BotonNavegador::Grabar, "BotonGrabar", QStringLiteral("Confirmar Cambios")},
        {BotonNavegador::Cancelar, "BotonCancelar", QStringLiteral("Cancelar Cambios")},
        {BotonNavegador::Refrescar, "BotonRefrescar", QStringLiteral("Refrescar Datos")},
        {BotonNavegador::Imprimir, "BotonImprimir", QStringLiteral("Imprimir Listados/Documentos")},
        {BotonNavegador::Ayuda, "BotonAyuda", QStringLiteral("Ayuda")},
        {BotonNavegador::Ventanas, "BotonVentanas", QStringLiteral("Menú de Ventanas")},
        {BotonNavegador::Excel, "BotonExcel",
         QStringLiteral("Exportar datos del modo lista a Excel")},
        {BotonNavegador::Cerrar, "BotonCerrar", QStringLiteral("Cerrar Formulario")},
    };
    return d;
}

// Shortcuts the navigator adds for people who work without the mouse; they show in the hints.
QKeySequence atajoNavegador(BotonNavegador b)
{
    // Only post and cancel get a key here. Every other button gets an empty sequence, which
    // construirNavegador reads as no shortcut to show. The same sequences are bound to the hidden
    // actions in construirMenu, so the tooltip and the key stay in step.
    switch (b) {
    case BotonNavegador::Grabar:
        return QKeySequence(Qt::CTRL | Qt::Key_Return);
    case BotonNavegador::Cancelar:
        return QKeySequence(Qt::Key_Escape);
    default:
        return {};
    }
}

// Style sheet applied to the whole form in construir. Its selectors match object names set below
// (PanelTitulo, Navegador, BarraLista, TextoOrden), so renaming one of those widgets drops its
// styling.
const char *kEstilo = R"(
QFrame#PanelTitulo {
    background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #1F4E8C, stop:1 #4F83C2);
    border-radius: 4px;
}
QFrame#PanelTitulo QLabel { color: white; font-weight: bold; }
QFrame#PanelTitulo QToolButton { border: none; border-radius: 3px; padding: 2px; }
QFrame#PanelTitulo QToolButton:hover { background: rgba(255, 255, 255, 50); }
QFrame#Navegador {
    background: #F4F6F9;
    border: 1px solid #D5DCE5;
    border-radius: 4px;
}
QFrame#Navegador QToolButton { border: 1px solid transparent; border-radius: 3px; padding: 3px; }
QFrame#Navegador QToolButton:hover { background: #E3ECF7; border-color: #B8C9DE; }
QFrame#Navegador QToolButton:pressed { background: #CFDDF0; }
QFrame#Navegador QToolButton:focus { border-color: #1F4E8C; }
QFrame#BarraLista { background: transparent; }
QLabel#TextoOrden { color: #1F4E8C; font-weight: bold; }
QTableView { gridline-color: #E1E6ED; selection-background-color: #CFE0F5;
             selection-color: black; alternate-background-color: #F6F9FC; }
QHeaderView::section { background: #EDF1F6; border: none; border-right: 1px solid #D5DCE5;
                       border-bottom: 1px solid #C3CDD9; padding: 3px 6px; font-weight: bold;
                       color: #2B3A4A; }
QTabWidget::pane { border: 1px solid #D5DCE5; border-radius: 4px; top: -1px; background: #FAFBFD; }
QTabBar::tab { padding: 5px 20px 5px 8px; margin-right: 3px; border: 1px solid #D5DCE5;
               border-bottom: none; border-top-left-radius: 4px; border-top-right-radius: 4px;
               background: #EDF1F6; color: #2B3A4A; }
QTabBar::tab:selected { background: #FAFBFD; color: #1F4E8C; font-weight: bold; }
QTabBar::tab:!selected:hover { background: #E3ECF7; }
)";

} // namespace

// Builds the form once: the navigator on top, then the tab widget, which takes the remaining
// height, with the list page at index 0 and the record page at index 1. The title must be set
// before the pages and the menu, because construirPanelTitulo and construirMenu copy windowTitle()
// into their labels at build time. The navigator code treats index 0 as the list and 1 as the
// record, so the tab order must not change.
void TFormMantenimientoRMA::construir()
{
    setWindowTitle(TextosMantenimiento::Titulo);
    setStyleSheet(QString::fromUtf8(kEstilo));
    auto *capa = new QVBoxLayout(this);
    capa->setContentsMargins(8, 8, 8, 8);
    capa->setSpacing(6);
    capa->addWidget(construirNavegador());

    m_pestanas = new QTabWidget(this);
    m_pestanas->setObjectName(QStringLiteral("PageControl"));
    m_pestanas->setDocumentMode(false);
    m_paginaLista = construirPaginaLista();
    m_paginaFicha = construirPaginaFicha();
    m_pestanas->addTab(m_paginaLista, TextosMantenimiento::PestanaLista);
    m_pestanas->addTab(m_paginaFicha, TextosMantenimiento::PestanaFicha);
    capa->addWidget(m_pestanas, 1);
    construirMenu();
}

QWidget *TFormMantenimientoRMA::construirNavegador()
{
    auto *barra = new QFrame(this);
    barra->setObjectName(QStringLiteral("Navegador"));
    auto *capa = new QHBoxLayout(barra);
    capa->setContentsMargins(4, 3, 4, 3);
    capa->setSpacing(2);
    // Each button is created, named and wired from its table row. A click goes through pulsar,
    // which re-checks the enabled state, so clicks and the form's shortcuts share one path.
    for (const DefinicionBoton &d : definicionesNavegador()) {
        auto *b = new QToolButton(barra);
        b->setObjectName(QString::fromLatin1(d.nombre));
        b->setIcon(iconoNavegador(d.boton));
        b->setIconSize(QSize(22, 22));
        b->setAccessibleName(d.hint);
        const QKeySequence atajo = atajoNavegador(d.boton);
        // Appends the shortcut in the platform's text form, e.g. "Confirmar Cambios (Ctrl+Return)"
        // on Windows or Linux. Buttons without a shortcut show the bare hint.
        b->setToolTip(atajo.isEmpty()
                          ? d.hint
                          : d.hint + QStringLiteral(" (") +
                                atajo.toString(QKeySequence::NativeText) + QLatin1Char(')'));
        // Tab focus only, so clicking a navigator button does not take focus away from the field
        // being edited.
        b->setFocusPolicy(Qt::TabFocus);
        // Copied out of the row so the lambda captures just the enum value.
        const BotonNavegador boton = d.boton;
        connect(b, &QToolButton::clicked, this, [this, boton] { pulsar(boton); });
        // m_navegador receives buttons in table order, which is what lets botonNavegador index it
        // by enum value.
        m_navegador.append(b);
        capa->addWidget(b);
        // Groups: moving, changing, the screen's own commands.
        if (boton == BotonNavegador::Ultimo || boton == BotonNavegador::Refrescar) {
            auto *sep = new QFrame(barra);
            sep->setFrameShape(QFrame::VLine);
            sep->setStyleSheet(QStringLiteral("color: #D5DCE5;"));
            capa->addSpacing(4);
            capa->addWidget(sep);
            capa->addSpacing(4);
        }
        // The stretch after Excel pushes the last button, Cerrar, to the right end of the bar.
        if (boton == BotonNavegador::Excel) capa->addStretch(1);
    }
    return barra;
}

// Builds the title strip for one tab page: a label holding the window title as it is now, enlarged
// by 15%, and a help button. The label is named after the argument and collected in m_titulos. The
// button is named after the argument plus "Ayuda", e.g. "TituloListaAyuda". It calls
// MostrarAyudaPantalla directly, so unlike the navigator's Ayuda it bypasses pulsar and its
// enabled check.
QFrame *TFormMantenimientoRMA::construirPanelTitulo(const QString &nombre)
{
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("PanelTitulo"));
    auto *capa = new QHBoxLayout(panel);
    capa->setContentsMargins(10, 4, 4, 4);
    auto *titulo = new QLabel(windowTitle(), panel);
    titulo->setObjectName(nombre);
    QFont f = titulo->font();
    // For example, a 9-point font becomes 10.35 points.
    f.setPointSizeF(f.pointSizeF() * 1.15);
    titulo->setFont(f);
    m_titulos.append(titulo);
    auto *ayuda = new QToolButton(panel);
    ayuda->setObjectName(nombre + QStringLiteral("Ayuda"));
    ayuda->setIcon(iconoAyuda());
    ayuda->setIconSize(QSize(20, 20));
    ayuda->setToolTip(QStringLiteral("Ayuda"));
    ayuda->setAccessibleName(QStringLiteral("Ayuda"));
    ayuda->setFocusPolicy(Qt::NoFocus);
    connect(ayuda, &QToolButton::clicked, this, [this] { MostrarAyudaPantalla(); });
    capa->addWidget(titulo, 1);
    capa->addWidget(ayuda);
    return panel;
}

// Builds the list tab in this order: title strip, a tool row with the saved-filter combo and the
// list buttons, the grid taking the spare height, and a footer that shows the current order. It
// also makes the grid ControlFocoLista.
QWidget *TFormMantenimientoRMA::construirPaginaLista()
{
    auto *pagina = new QWidget(this);
    pagina->setObjectName(QStringLiteral("TabSheetLista"));
    auto *capa = new QVBoxLayout(pagina);
    capa->setContentsMargins(8, 8, 8, 8);
    capa->setSpacing(6);
    capa->addWidget(construirPanelTitulo(QStringLiteral("TituloLista")));

    auto *barra = new QFrame(pagina);
    barra->setObjectName(QStringLiteral("BarraLista"));
    auto *filas = new QHBoxLayout(barra);
    filas->setContentsMargins(0, 0, 0, 0);
    filas->setSpacing(6);
    auto *etiquetaFiltro = new QLabel(TextosMantenimiento::FiltradoPor, barra);
    m_comboFiltros = new QComboBox(barra);
    m_comboFiltros->setObjectName(QStringLiteral("ComboFiltros"));
    m_comboFiltros->setToolTip(TextosMantenimiento::HintFiltro);
    m_comboFiltros->setAccessibleName(TextosMantenimiento::ColumnaFiltro);
    m_comboFiltros->setMaxVisibleItems(5);
    m_comboFiltros->setMinimumContentsLength(22);
    m_comboFiltros->setPlaceholderText(TextosMantenimiento::HintFiltro);
    etiquetaFiltro->setBuddy(m_comboFiltros);
    // activated fires only on the user's own choice, not when code changes the current index, so
    // filling or resetting the combo applies no filter. The item's data is read as the filter's
    // id, which is 0 when the item has none, and is passed along with the item's text.
    connect(m_comboFiltros, &QComboBox::activated, this, [this](int i) {
        FiltroGuardadoElegido(m_comboFiltros->itemData(i).toInt(), m_comboFiltros->itemText(i));
    });
    filas->addWidget(etiquetaFiltro);
    filas->addWidget(m_comboFiltros);
    filas->addSpacing(10);

    // Text, hint and handler of one list button. The handler is a std::function so that each row
    // can bind a different member call.
    struct DefinicionLista
    {
        QString texto, hint;
        std::function<void()> accion;
    };
    const QList<DefinicionLista> botones{
        {TextosMantenimiento::Asc, TextosMantenimiento::HintAsc, [this] { Ordenar(true); }},
        {TextosMantenimiento::Desc, TextosMantenimiento::HintDesc, [this] { Ordenar(false); }},
        {TextosMantenimiento::Buscar, TextosMantenimiento::HintBuscar, [this] { Buscar(); }},
        {TextosMantenimiento::Ficha, TextosMantenimiento::HintFicha,
         [this] { IrAFichaDesdeLista(); }},
        {TextosMantenimiento::Colum, TextosMantenimiento::HintColum, [this] { ElegirColumnas(); }},
        {TextosMantenimiento::Inicial, TextosMantenimiento::HintInicial, [this] { Inicial(); }},
    };
    m_panelBotones = new QWidget(barra);
    auto *capaBotones = new QHBoxLayout(m_panelBotones);
    capaBotones->setContentsMargins(0, 0, 0, 0);
    capaBotones->setSpacing(4);
    // A button's text is also its lookup key for botonLista, so it is found only by the exact
    // string given here, ampersand and spaces included.
    for (const DefinicionLista &d : botones) {
        auto *b = new TbvBoton(m_panelBotones);
        b->setText(d.texto);
        b->setToolTip(d.hint);
        // Drops the mnemonic marker and the padding, e.g. "  &Ficha" becomes "Ficha".
        b->setAccessibleName(QString(d.texto).remove(QLatin1Char('&')).trimmed());
        b->setFocusPolicy(Qt::TabFocus);
        connect(b, &QPushButton::clicked, this, d.accion);
        m_botonesLista.append(b);
        capaBotones->addWidget(b);
    }
    // "  &Ficha" does what the record tab's own Alt+F does: the tab keeps the shortcut, so the
    // two never compete for it.
    botonLista(TextosMantenimiento::Ficha)->setShortcut(QKeySequence());
    filas->addWidget(m_panelBotones);
    filas->addStretch(1);
    capa->addWidget(barra);

    // Grid wiring: the corner button opens the order chooser, a click on a column title orders by
    // that column index, and a double-click on a row goes to the record tab, as the Ficha button
    // does.
    m_rejilla = new TbvDBGrid(pagina);
    m_rejilla->setObjectName(QStringLiteral("bvDBGridLista"));
    m_rejilla->setBotonEsquinaVisible(true);
    m_rejilla->botonEsquina()->setToolTip(TextosMantenimiento::HintEsquina);
    m_rejilla->botonEsquina()->setAccessibleName(TextosMantenimiento::HintEsquina);
    connect(m_rejilla, &TbvDBGrid::botonEsquinaPulsado, this, [this] { ElegirOrden(); });
    connect(m_rejilla, &TbvDBGrid::tituloPulsado, this, [this](int c) { OrdenarPorTitulo(c); });
    connect(m_rejilla, &QAbstractItemView::doubleClicked, this, [this] { IrAFichaDesdeLista(); });
    capa->addWidget(m_rejilla, 1);

    auto *pie = new QHBoxLayout;
    pie->setSpacing(6);
    auto *etiquetaOrden = new QLabel(TextosMantenimiento::OrdenadoPor, pagina);
    // Starts with the no-order text and is styled by the TextoOrden rule of kEstilo.
    m_textoOrden = new QLabel(TextosMantenimiento::SinOrden, pagina);
    m_textoOrden->setObjectName(QStringLiteral("TextoOrden"));
    pie->addWidget(etiquetaOrden);
    pie->addWidget(m_textoOrden, 1);
    capa->addLayout(pie);
    ControlFocoLista = m_rejilla;
    return pagina;
}

// Builds the record tab: a title strip and an empty PanelFicha that takes the spare height. The id
// editor is parented to the page but never added to its layout, and it stays hidden and read-only.
// enlazarNavegador binds it to DataSourcebvTable while the record tab is shown.
QWidget *TFormMantenimientoRMA::construirPaginaFicha()
{
    auto *pagina = new QWidget(this);
    pagina->setObjectName(QStringLiteral("TabSheetFicha"));
    auto *capa = new QVBoxLayout(pagina);
    capa->setContentsMargins(8, 8, 8, 8);
    capa->setSpacing(8);
    capa->addWidget(construirPanelTitulo(QStringLiteral("TituloFicha")));
    m_panelFicha = new QWidget(pagina);
    m_panelFicha->setObjectName(QStringLiteral("PanelFicha"));
    capa->addWidget(m_panelFicha, 1);
    // The record's id, kept bound so the record tab always knows which row it shows.
    m_editId = new TbvDBEdit(pagina);
    m_editId->setObjectName(QStringLiteral("bvDBEditId"));
    m_editId->setReadOnly(true);
    m_editId->hide();
    return pagina;
}

// Builds the context menu and the form's shortcuts. The first item is a disabled bold caption
// holding the window title at build time, followed by a separator and the record actions. Each
// action is also added to the form, so its key works while the menu is closed.
// WidgetWithChildrenShortcut limits the key to when focus is inside this form, so several open
// forms do not compete for Ctrl+A or Escape. Every action goes through pulsar, so a key does
// nothing while the matching navigator button is disabled.
void TFormMantenimientoRMA::construirMenu()
{
    m_menu = new QMenu(this);
    m_cabeceraMenu = m_menu->addAction(windowTitle());
    QFont f = m_cabeceraMenu->font();
    f.setBold(true);
    m_cabeceraMenu->setFont(f);
    m_cabeceraMenu->setEnabled(false);
    m_menu->addSeparator();
    auto accion = [this](const QString &texto, const QKeySequence &atajo,
                         std::function<void()> hacer) {
        QAction *a = m_menu->addAction(texto);
        a->setShortcut(atajo);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(a, &QAction::triggered, this, std::move(hacer));
        addAction(a);
        return a;
    };
    m_anadir = accion(TextosMantenimiento::MenuAnadir, QKeySequence(Qt::CTRL | Qt::Key_A),
                      [this] { pulsar(BotonNavegador::Insertar); });
    m_modificar = accion(TextosMantenimiento::MenuModificar, QKeySequence(Qt::CTRL | Qt::Key_M),
                         [this] { pulsar(BotonNavegador::Editar); });
    m_eliminar = accion(TextosMantenimiento::MenuEliminar, QKeySequence(Qt::CTRL | Qt::Key_E),
                        [this] { pulsar(BotonNavegador::Borrar); });
    m_imprimir = accion(TextosMantenimiento::MenuImprimir, QKeySequence(Qt::Key_F10),
                        [this] { pulsar(BotonNavegador::Imprimir); });
    // Export has no key; only the menu and the navigator reach it.
    m_exportar = accion(TextosMantenimiento::MenuExportar, QKeySequence(),
                        [this] { pulsar(BotonNavegador::Excel); });
    // Not in the menu: the keyboard's way to the navigator's post and cancel.
    m_grabar = new QAction(this);
    m_grabar->setShortcut(atajoNavegador(BotonNavegador::Grabar));
    m_grabar->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(m_grabar, &QAction::triggered, this, [this] { pulsar(BotonNavegador::Grabar); });
    addAction(m_grabar);
    m_cancelar = new QAction(this);
    m_cancelar->setShortcut(atajoNavegador(BotonNavegador::Cancelar));
    m_cancelar->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(m_cancelar, &QAction::triggered, this, [this] { pulsar(BotonNavegador::Cancelar); });
    addAction(m_cancelar);
    // prepararMenuContextual runs every time, just before the menu opens.
    connect(m_menu, &QMenu::aboutToShow, this, &TFormMantenimientoRMA::prepararMenuContextual);
}

// Looks the button up by the enum's integer value. A value outside the built list returns null,
// and so does any call made before construirNavegador.
QToolButton *TFormMantenimientoRMA::botonNavegador(BotonNavegador boton) const
{
    const int i = static_cast<int>(boton);
    return i >= 0 && i < m_navegador.size() ? m_navegador[i] : nullptr;
}

// Linear search by exact button text: the first match wins, and the result is null when none
// matches.
TbvBoton *TFormMantenimientoRMA::botonLista(const QString &texto) const
{
    for (TbvBoton *b : m_botonesLista)
        if (b->text() == texto) return b;
    return nullptr;
}

// Searches the menu's items by exact text. The caption item matches the window title it was built
// with.
QAction *TFormMantenimientoRMA::accionMenu(const QString &texto) const
{
    const QList<QAction *> acciones = m_menu->actions();
    for (QAction *a : acciones)
        if (a->text() == texto) return a;
    return nullptr;
}

} // namespace rma
