/*
 * Runs the maintenance screen shared by form and listing templates. It shows a tab bar of type
 * groups, a grid of the types in the current tab and a grid of the chosen type's templates. On the
 * right are the current template's name and notes, bound to the rules object's template dataset,
 * and a summary read from the stored definition. Selection runs from tab to type to template:
 * llenarTipos refills the types and calls llenarPlantillas, which picks a row and calls
 * plantillaElegida to locate that template. m_llenando mutes the grids' current-cell handlers
 * during refills, and actualizarBotones, run after each action and on each dataset state change,
 * sets what is enabled and which right-hand page shows.
 */
#include "informes/pantallas/TFormMantenimientoPlantillas.h"

#include "data/Campo.h"
#include "data/Mensajes.h"
#include "data/TbvIBDataSet.h"
#include "informes/PlantillaInforme.h"
#include "informes/TDatosInformes.h"
#include "informes/pantallas/DialogosPlantillas.h"
#include "informes/pantallas/TFormEditarObservaciones.h"
#include "informes/pantallas/TFormNuevoFormulario.h"
#include "informes/pantallas/TFormNuevoListado.h"
#include "ui/BotonAyuda.h"
#include "ui/ContenedorVentanas.h"
#include "ui/EnlaceCampo.h"
#include "ui/TbvBoton.h"
#include "ui/TbvDBEdit.h"

#include <QDateTime>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QKeyEvent>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace rma {

namespace {

QTableWidget *nuevaRejilla(const QString &nombre, const QStringList &titulos)
{
    // The column count comes from the titles; rows start at zero and are set by the fill methods.
    auto *r = new QTableWidget(0, static_cast<int>(titulos.size()));
    r->setObjectName(nombre);
    r->setHorizontalHeaderLabels(titulos);
    // The grids only choose a row; whole-row, single, read-only selection leaves editing to the
    // fields on the right.
    r->setSelectionBehavior(QAbstractItemView::SelectRows);
    r->setSelectionMode(QAbstractItemView::SingleSelection);
    r->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid instead of walking its cells, so the tab order set in construir holds.
    r->setTabKeyNavigation(false);
    r->verticalHeader()->hide();
    r->horizontalHeader()->setStretchLastSection(true);
    r->setAlternatingRowColors(true);
    return r;
}

// Stores dato under Qt::UserRole, which is where tipoSeleccionado and plantillaElegida read the
// type number and template id back.
QTableWidgetItem *celda(const QString &texto, const QVariant &dato = {})
{
    auto *c = new QTableWidgetItem(texto);
    // The default, invalid QVariant leaves the cell with no user data.
    if (dato.isValid())
        c->setData(Qt::UserRole, dato);
    return c;
}

// Every button of the screen is built the same way: named, given its tooltip, and never made a
// default button.
TbvBoton *boton(const char *nombre, const QString &texto, const QString &pista)
{
    auto *b = new TbvBoton(QIcon(), texto);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setToolTip(pista);
    b->setAutoDefault(false);
    return b;
}

} // namespace

TFormMantenimientoPlantillas::TFormMantenimientoPlantillas(TDatosInformes &datos, ClasePlantilla clase,
                                                           QWidget *parent)
    : QWidget(parent), m_reglas(datos, clase)
{
    // The object name depends on the class, so each subclass's screen keeps its own name.
    setObjectName(clase == ClasePlantilla::Formulario ? QStringLiteral("TFormMantenimientoFormularios")
                                                      : QStringLiteral("TFormMantenimientoListados"));
    setWindowTitle(m_reglas.textos().tituloPantalla);
    // The rules are opened before construir binds the edit fields to their template dataset, and
    // before actualizarBotones first reads its state.
    m_reglas.abrir();
    construir();
    // Each state change of the template dataset refreshes the buttons, so edits made through the
    // bound fields are reflected as well as those made by the actions.
    connect(&m_reglas.plantillas(), &ConjuntoDatos::estadoCambiado, this,
            &TFormMantenimientoPlantillas::actualizarBotones);
    // The grids are still empty here; they are filled at the first show.
    actualizarBotones();
}

TFormMantenimientoPlantillas::~TFormMantenimientoPlantillas() = default;

// ------------------------------------------------------------------------------ building

void TFormMantenimientoPlantillas::construir()
{
    const TextosPlantillas &t = m_reglas.textos();
    auto *capa = new QVBoxLayout(this);
    etiquetaPanel = new QLabel(t.tituloPanel);
    etiquetaPanel->setObjectName(QStringLiteral("PanelTitulo"));
    QFont grande = etiquetaPanel->font();
    grande.setBold(true);
    // The title is bold and 1.4 times the base size, for example 9 pt becomes 12.6 pt.
    grande.setPointSizeF(grande.pointSizeF() * 1.4);
    etiquetaPanel->setFont(grande);
    etiquetaPanel->setMargin(6);
    etiquetaPanel->setAutoFillBackground(true);
    etiquetaPanel->setBackgroundRole(QPalette::Midlight);
    capa->addWidget(etiquetaPanel);

    auto *divisor = new QSplitter(Qt::Horizontal);
    divisor->setObjectName(QStringLiteral("Divisor"));
    divisor->addWidget(construirIzquierda());
    divisor->addWidget(construirDerecha());
    // Extra width is shared 3:2 between the lists and the template's fields.
    divisor->setStretchFactor(0, 3);
    divisor->setStretchFactor(1, 2);
    capa->addWidget(divisor, 1);

    // The mnemonics leave out the letters of the main window's menu bar (P, C, I, U, R, V, S),
    // which would take them first while the screen is hosted there; the lists and the notes
    // are reached with Tab.
    auto *botones = new QHBoxLayout;
    botonNuevo = boton("BotonNuevo", QStringLiteral(" Nuev&o"), t.pistaNuevo);
    botonBorrar = boton("BotonBorrar", QStringLiteral(" &Borrar"), t.pistaBorrar);
    botonVer = boton("BotonVerPlantilla", QStringLiteral("Ver Plan&tilla"),
                     QStringLiteral("Vista previa de la plantilla"));
    botonEditar = boton("BotonEditarPlantilla", QStringLiteral("E&ditar plantilla"),
                        QStringLiteral("Abre la plantilla en el diseñador"));
    botonExportar = boton("BotonExportar", QStringLiteral(" E&xportar"),
                          QStringLiteral("Guarda la plantilla en un fichero"));
    botonImportar = boton("BotonImportar", QStringLiteral(" I&mportar"),
                          QStringLiteral("Carga la plantilla de un fichero"));
    botonAceptar = boton("BotonAceptar", QStringLiteral("&Aceptar"), QStringLiteral("Validar cambios"));
    botonCancelar = boton("BotonCancelar", QStringLiteral("Ca&ncelar"), QStringLiteral("Cancelar cambios"));
    botonSalir = boton("BotonSalir", QStringLiteral("Sa&lir"), QStringLiteral("Cierra la ventana"));
    botonAyuda = new BotonAyuda;
    // Record actions sit on the left and Aceptar, Cancelar, Salir and help on the right, with a
    // stretch between the two groups.
    for (QWidget *w : std::initializer_list<QWidget *>{botonNuevo, botonBorrar, botonVer, botonEditar,
                                                       botonExportar, botonImportar})
        botones->addWidget(w);
    botones->addStretch();
    for (QWidget *w : std::initializer_list<QWidget *>{botonAceptar, botonCancelar, botonSalir, botonAyuda})
        botones->addWidget(w);
    capa->addLayout(botones);

    connect(botonNuevo, &QPushButton::clicked, this, &TFormMantenimientoPlantillas::nuevo);
    connect(botonBorrar, &QPushButton::clicked, this, &TFormMantenimientoPlantillas::borrar);
    connect(botonVer, &QPushButton::clicked, this, [this] { m_reglas.verPlantilla(); });
    connect(botonEditar, &QPushButton::clicked, this, [this] {
        // Text still typed in a field reaches the dataset before the designer opens. The lists are
        // reread only when editarPlantilla reports a change.
        escribirEdiciones();
        if (m_reglas.editarPlantilla())
            releer();
        actualizarBotones();
    });
    connect(botonExportar, &QPushButton::clicked, this, [this] { m_reglas.exportar(); });
    connect(botonImportar, &QPushButton::clicked, this, [this] {
        // Import changes only the current record, so the buttons are refreshed without rereading
        // the lists.
        m_reglas.importar();
        actualizarBotones();
    });
    connect(botonAceptar, &QPushButton::clicked, this, &TFormMantenimientoPlantillas::aceptar);
    connect(botonCancelar, &QPushButton::clicked, this, &TFormMantenimientoPlantillas::cancelar);
    connect(botonSalir, &QPushButton::clicked, this, &TFormMantenimientoPlantillas::salir);
    connect(botonAyuda, &QPushButton::clicked, this, &TFormMantenimientoPlantillas::ayuda);

    // Focus runs from tabs to types, templates, name, notes and the notes button, then through the
    // buttons from Nuevo to Salir. The help button is left out of the chain.
    setTabOrder(pestanas, rejillaTipos);
    setTabOrder(rejillaTipos, rejillaPlantillas);
    setTabOrder(rejillaPlantillas, editNombre);
    setTabOrder(editNombre, editObservaciones);
    setTabOrder(editObservaciones, botonObservaciones);
    setTabOrder(botonObservaciones, botonNuevo);
    QWidget *anterior = botonNuevo;
    // Each button is linked after the one before it, starting from botonNuevo.
    for (QWidget *w : std::initializer_list<QWidget *>{botonBorrar, botonVer, botonEditar, botonExportar,
                                                       botonImportar, botonAceptar, botonCancelar, botonSalir}) {
        setTabOrder(anterior, w);
        anterior = w;
    }
}

QWidget *TFormMantenimientoPlantillas::construirIzquierda()
{
    auto *izquierda = new QWidget;
    auto *capa = new QVBoxLayout(izquierda);
    capa->setContentsMargins(0, 0, 0, 0);
    pestanas = new QTabBar;
    pestanas->setObjectName(QStringLiteral("PestanasTipos"));
    // The tab index is what tiposDePestana and pestanaDeTipo work with, so the tabs follow
    // TiposPlantilla::pestanas' order.
    for (const PestanaPlantillas &p : TiposPlantilla::pestanas(m_reglas.clase()))
        pestanas->addTab(p.titulo);
    auto *etiquetaTipos = new QLabel(QStringLiteral("Tipos"));
    rejillaTipos = nuevaRejilla(QStringLiteral("RejillaTipos"),
                                {QStringLiteral("Tipo"), QStringLiteral("Nombre"), QStringLiteral("Plantillas")});
    rejillaTipos->setAccessibleName(QStringLiteral("Tipos"));
    // The name column takes the spare width.
    rejillaTipos->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    etiquetaTipos->setBuddy(rejillaTipos);
    // Its text is set per type in llenarPlantillas.
    etiquetaPlantillas = new QLabel;
    etiquetaPlantillas->setObjectName(QStringLiteral("LabelPlantillasTipo"));
    rejillaPlantillas = nuevaRejilla(QStringLiteral("RejillaPlantillas"),
                                     {QStringLiteral("Nombre"), QStringLiteral("Observaciones")});
    // The accessible name uses the fixed part of the label text, since the shown text gets the
    // type's name appended.
    rejillaPlantillas->setAccessibleName(m_reglas.textos().etiquetaPlantillasTipo.trimmed());
    etiquetaPlantillas->setBuddy(rejillaPlantillas);
    capa->addWidget(pestanas);
    capa->addWidget(etiquetaTipos);
    capa->addWidget(rejillaTipos, 2);
    capa->addWidget(etiquetaPlantillas);
    capa->addWidget(rejillaPlantillas, 3);

    // A tab change refills the types with no type preferred, so the first one is chosen.
    connect(pestanas, &QTabBar::currentChanged, this, [this] { llenarTipos(); });
    connect(rejillaTipos, &QTableWidget::currentCellChanged, this, [this] {
        // While llenarTipos is filling, this handler stays quiet; llenarTipos calls
        // llenarPlantillas itself once the grid is ready.
        if (!m_llenando)
            llenarPlantillas();
    });
    connect(rejillaPlantillas, &QTableWidget::currentCellChanged, this, [this] {
        // The same guard keeps a refill of the template grid from locating each row it passes
        // through.
        if (!m_llenando)
            plantillaElegida();
    });
    return izquierda;
}

QWidget *TFormMantenimientoPlantillas::construirDerecha()
{
    TbvIBDataSet &ds = m_reglas.plantillas();
    auto *caja = new QGroupBox(QStringLiteral("Plantilla"));
    caja->setObjectName(QStringLiteral("CajaPlantilla"));
    auto *rejilla = new QGridLayout(caja);
    editNombre = new TbvDBEdit;
    editNombre->setObjectName(QStringLiteral("EditNombre"));
    // The name and notes fields read and write the NOMBRE and OBSERVACIONES columns of the current
    // record.
    editNombre->enlazar(&ds, QStringLiteral("NOMBRE"));
    editNombre->setMaxLength(35);
    editNombre->setToolTip(TextosPlantillas::pistaNombre());
    auto *etiquetaNombre = new QLabel(QStringLiteral("Nombr&e"));
    etiquetaNombre->setBuddy(editNombre);
    editNombre->setEtiqueta1(etiquetaNombre);
    editObservaciones = new TbvDBEdit;
    editObservaciones->setObjectName(QStringLiteral("EditObservaciones"));
    editObservaciones->enlazar(&ds, QStringLiteral("OBSERVACIONES"));
    // This is the same limit as TFormEditarObservaciones::kLongitudMaxima, so both editors accept
    // the same length.
    editObservaciones->setMaxLength(1024);
    editObservaciones->setToolTip(QStringLiteral("Doble clic o el botón para editar las observaciones"));
    auto *etiquetaObs = new QLabel(QStringLiteral("Observaciones"));
    etiquetaObs->setBuddy(editObservaciones);
    editObservaciones->setEtiqueta1(etiquetaObs);
    botonObservaciones = new QToolButton;
    botonObservaciones->setObjectName(QStringLiteral("BotonEditarObservaciones"));
    botonObservaciones->setText(QStringLiteral("…"));
    botonObservaciones->setToolTip(QStringLiteral("Editar Observaciones"));
    botonObservaciones->setAccessibleName(QStringLiteral("Editar Observaciones"));
    connect(botonObservaciones, &QToolButton::clicked, this, &TFormMantenimientoPlantillas::editarObservaciones);
    // A double click on the notes opens their editor, as the button does.
    editObservaciones->installEventFilter(this);
    rejilla->addWidget(etiquetaNombre, 0, 0);
    rejilla->addWidget(editNombre, 0, 1, 1, 2);
    rejilla->addWidget(etiquetaObs, 1, 0);
    rejilla->addWidget(editObservaciones, 1, 1);
    rejilla->addWidget(botonObservaciones, 1, 2);
    etiquetaResumen = new QLabel;
    etiquetaResumen->setObjectName(QStringLiteral("LabelResumen"));
    etiquetaResumen->setWordWrap(true);
    etiquetaResumen->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    etiquetaResumen->setTextInteractionFlags(Qt::TextSelectableByMouse);
    rejilla->addWidget(etiquetaResumen, 2, 0, 1, 3);
    // The field column takes the width, and an empty fourth row pushes the content to the top.
    rejilla->setColumnStretch(1, 1);
    rejilla->setRowStretch(3, 1);

    // A type without templates shows no other type's template beside its empty list.
    paginasDerecha = new QStackedWidget;
    paginasDerecha->setObjectName(QStringLiteral("PaginasPlantilla"));
    // Page 0 is the template box and page 1 the "no templates" message; actualizarBotones switches
    // between them by index.
    paginasDerecha->addWidget(caja);
    auto *vacia = new QLabel(QStringLiteral("No hay plantillas de este tipo.\nPulse Nuevo para crear la primera."));
    vacia->setObjectName(QStringLiteral("LabelSinPlantillas"));
    vacia->setAlignment(Qt::AlignCenter);
    vacia->setWordWrap(true);
    paginasDerecha->addWidget(vacia);
    return paginasDerecha;
}

// ------------------------------------------------------------------------------ lists

void TFormMantenimientoPlantillas::showEvent(QShowEvent *evento)
{
    QWidget::showEvent(evento);
    // The grids are filled only at the first show, not on later ones.
    if (m_mostrada)
        return;
    m_mostrada = true;
    const int id = m_reglas.idActual();
    const int tipo = m_reglas.tipoActual();
    // A positive current type means the rules are on a template, so the screen opens on that
    // template's tab, type and row.
    if (tipo > 0)
        seleccionar(tipo, id);
    else
        llenarTipos();
}

int TFormMantenimientoPlantillas::tipoSeleccionado() const
{
    const int fila = rejillaTipos->currentRow();
    // Returns 0 when no type row is current, for example in a tab with no types; callers treat a
    // value of 0 or less as no type.
    return fila < 0 ? 0 : rejillaTipos->item(fila, 0)->data(Qt::UserRole).toInt();
}

void TFormMantenimientoPlantillas::llenarTipos(int tipoElegido)
{
    QList<FilaTipoPlantilla> tipos;
    // When the read does not succeed, the grids keep their previous rows.
    if (!ejecutarInformando([&] { tipos = m_reglas.tiposDePestana(pestanas->currentIndex()); }))
        return;
    m_llenando = true;
    rejillaTipos->setRowCount(static_cast<int>(tipos.size()));
    // The first row is chosen unless the preferred type is found, and -1 clears the selection of
    // an empty grid. For types 3, 5 and 8, tipoElegido 5 picks row 1, while 9 picks row 0.
    int elegida = tipos.isEmpty() ? -1 : 0;
    for (int i = 0; i < tipos.size(); ++i) {
        const FilaTipoPlantilla &f = tipos[i];
        rejillaTipos->setItem(i, 0, celda(QString::number(f.tipo), f.tipo));
        rejillaTipos->setItem(i, 1, celda(f.nombre));
        rejillaTipos->setItem(i, 2, celda(QString::number(f.plantillas)));
        if (f.tipo == tipoElegido)
            elegida = i;
    }
    rejillaTipos->resizeColumnToContents(0);
    // The current cell is set under m_llenando, so the templates are filled once, by the call
    // below.
    rejillaTipos->setCurrentCell(elegida, 0);
    m_llenando = false;
    llenarPlantillas();
}

void TFormMantenimientoPlantillas::llenarPlantillas(int idElegido)
{
    const int tipo = tipoSeleccionado();
    etiquetaPlantillas->setText(m_reglas.textos().etiquetaPlantillasTipo
                                + (tipo > 0 ? TiposPlantilla::nombre(m_reglas.clase(), tipo) : QString()));
    QList<FilaPlantilla> filas;
    // With no type, filas stays empty and the template grid is cleared.
    if (tipo > 0 && !ejecutarInformando([&] { filas = m_reglas.plantillasDeTipo(tipo); }))
        return;
    // An explicit id wins; otherwise the current template is preferred when it belongs to this
    // type.
    if (idElegido == 0 && tipo == m_reglas.tipoActual())
        idElegido = m_reglas.idActual();
    // A template with changes not posted (a new one refused for want of a definition) stays
    // the current one: the list does not move away from it, nor ask about it, by itself.
    const bool cambios = m_reglas.hayCambios();
    m_llenando = true;
    rejillaPlantillas->setRowCount(static_cast<int>(filas.size()));
    // With pending changes no row is chosen by default; only a row whose id matches idElegido
    // becomes current.
    int elegida = filas.isEmpty() || cambios ? -1 : 0;
    for (int i = 0; i < filas.size(); ++i) {
        rejillaPlantillas->setItem(i, 0, celda(filas[i].nombre, filas[i].id));
        rejillaPlantillas->setItem(i, 1, celda(filas[i].observaciones));
        if (filas[i].id == idElegido)
            elegida = i;
    }
    rejillaPlantillas->resizeColumnToContents(0);
    rejillaPlantillas->setCurrentCell(elegida, 0);
    m_llenando = false;
    // With pending changes the dataset stays on the edited record.
    if (!cambios)
        plantillaElegida();
    actualizarBotones();
}

void TFormMantenimientoPlantillas::plantillaElegida()
{
    const int fila = rejillaPlantillas->currentRow();
    // No current row, as in an empty grid, means there is nothing to locate.
    if (fila < 0)
        return;
    const int id = rejillaPlantillas->item(fila, 0)->data(Qt::UserRole).toInt();
    // The template is already located, as happens when a refill re-selects it.
    if (id == m_reglas.idActual())
        return;
    // Moving to another template first settles the changes of this one.
    if (m_reglas.hayCambios()) {
        escribirEdiciones();
        // If settling the changes is refused, the move is abandoned.
        if (!m_reglas.salir())
            return;
    }
    ejecutarInformando([&] { m_reglas.localizar(id); });
    actualizarBotones();
}

void TFormMantenimientoPlantillas::seleccionar(int tipo, int idPlantilla)
{
    // The tab holding the type is switched to when it is known and not already showing; -1 leaves
    // the tab as it is.
    const int pestana = m_reglas.pestanaDeTipo(tipo);
    if (pestana >= 0 && pestana != pestanas->currentIndex()) {
        m_llenando = true;
        pestanas->setCurrentIndex(pestana);
        m_llenando = false;
    }
    // The template is located first, so that llenarPlantillas finds it as idActual and selects its
    // row.
    if (idPlantilla > 0)
        ejecutarInformando([&] { m_reglas.localizar(idPlantilla); });
    llenarTipos(tipo);
}

void TFormMantenimientoPlantillas::releer()
{
    // Rereads the lists while keeping the current template, or the selected type when no template
    // is current.
    const int id = m_reglas.idActual();
    const int tipo = m_reglas.tipoActual();
    if (tipo > 0)
        seleccionar(tipo, id);
    else
        llenarTipos(tipoSeleccionado());
    actualizarBotones();
}

void TFormMantenimientoPlantillas::actualizarBotones()
{
    const bool cambios = m_reglas.hayCambios();
    // There is a template to show when the grid has rows and the dataset is on one, or when an
    // unposted record exists. A new template of a type with no templates gives 0 rows with pending
    // changes, so page 0 is shown.
    const bool hayFila = (rejillaPlantillas->rowCount() > 0 && m_reglas.idActual() > 0) || cambios;
    paginasDerecha->setCurrentIndex(hayFila ? 0 : 1);
    botonAceptar->setEnabled(cambios);
    botonCancelar->setEnabled(cambios);
    // This matches nuevo's own guard: a type must be chosen and nothing may be pending.
    botonNuevo->setEnabled(!cambios && tipoSeleccionado() > 0);
    botonBorrar->setEnabled(hayFila);
    for (TbvBoton *b : {botonVer, botonEditar, botonExportar, botonImportar})
        b->setEnabled(hayFila);
    editNombre->setEnabled(hayFila);
    editObservaciones->setEnabled(hayFila);
    botonObservaciones->setEnabled(hayFila);
    etiquetaResumen->setText(hayFila ? resumen() : QString());
    // Long notes show from their beginning, not from where the cursor was left.
    if (!editObservaciones->hasFocus())
        editObservaciones->setCursorPosition(0);
}

QString TFormMantenimientoPlantillas::resumen() const
{
    // Builds a multi-line text for the current record: type, paper, bands, title and dates.
    TbvIBDataSet &ds = m_reglas.plantillas();
    const int tipo = m_reglas.tipoActual();
    QString texto = QStringLiteral("Tipo: %1 - %2").arg(tipo).arg(TiposPlantilla::nombre(m_reglas.clase(), tipo));
    // The definition's column name comes from the rules' table description. A null or empty value
    // gives the hint instead of a layout.
    const QVariant v = ds.campo(m_reglas.tabla().campoPlantilla).valor();
    const QByteArray bytes = v.isNull() ? QByteArray() : v.toByteArray();
    if (bytes.isEmpty())
        return texto + QStringLiteral("\nSin definición: impórtela de un fichero o cópiela de otra plantilla.");
    // desdeBytes can throw; the message goes into the summary instead of breaking the refresh.
    try {
        const PlantillaInforme p = PlantillaInforme::desdeBytes(bytes);
        QStringList bandas;
        for (const BandaInforme &b : p.bandas)
            bandas.append(PlantillaInforme::nombreBanda(b.tipo));
        // Sizes are shown in millimetres with no decimals, for example "Papel: 210 x 297 mm,
        // vertical".
        texto += QStringLiteral("\nPapel: %1 x %2 mm, %3")
                     .arg(p.pagina.anchoImpreso(), 0, 'f', 0)
                     .arg(p.pagina.altoImpreso(), 0, 'f', 0)
                     .arg(p.pagina.horizontal ? QStringLiteral("horizontal") : QStringLiteral("vertical"));
        texto += QStringLiteral("\nBandas: ") + bandas.join(QStringLiteral(", "));
        if (!p.titulo.isEmpty())
            texto += QStringLiteral("\nTítulo: ") + p.titulo;
    } catch (const std::exception &e) {
        texto += QStringLiteral("\nLa definición no se puede leer: ") + textoDeError(e);
    }
    // Each date line is added only when that column is not null.
    const QVariant alta = ds.campo(QStringLiteral("FECHAALTA")).valor();
    if (!alta.isNull())
        texto += QStringLiteral("\nAlta: ") + alta.toDateTime().toString(QStringLiteral("dd/MM/yyyy"));
    const QVariant mod = ds.campo(QStringLiteral("FECHAMODIFICACION")).valor();
    if (!mod.isNull())
        texto += QStringLiteral("   Última modificación: ") + mod.toDateTime().toString(QStringLiteral("dd/MM/yyyy"));
    return texto;
}

// ------------------------------------------------------------------------------ actions

void TFormMantenimientoPlantillas::escribirEdiciones()
{
    // Only a field that still has the focus is written, so its typed text reaches the dataset
    // before the action reads or posts it.
    for (TbvDBEdit *e : {editNombre, editObservaciones})
        if (e->enlace() && e->hasFocus())
            e->enlace()->escribir();
}

void TFormMantenimientoPlantillas::nuevo()
{
    const int tipo = tipoSeleccionado();
    // This is the same condition that disables botonNuevo; it covers calls made while the button
    // state is stale.
    if (tipo <= 0 || m_reglas.hayCambios())
        return;
    std::unique_ptr<TFormNuevaPlantilla> dialogo;
    // If building the dialog does not succeed, nothing more is done.
    if (!ejecutarInformando([&] {
            if (m_reglas.clase() == ClasePlantilla::Formulario)
                dialogo = std::make_unique<TFormNuevoFormulario>(m_reglas, tipo, this);
            else
                dialogo = std::make_unique<TFormNuevoListado>(m_reglas, tipo, this);
        }))
        return;
    // The new row is on the right while the dialog asks for its name.
    actualizarBotones();
    const int resultado = DialogosPlantillas::ejecutar(*dialogo);
    // The dialog is destroyed before the record is posted or cancelled and the lists are reread.
    dialogo.reset();
    // An accepted dialog posts the new record; otherwise the record is cancelled.
    if (resultado == QDialog::Accepted)
        m_reglas.aceptar();
    else
        m_reglas.cancelar();
    releer();
    // When posting leaves changes pending, as for a new template refused for want of a definition,
    // the name gets the focus.
    if (m_reglas.hayCambios())
        editNombre->setFocus();
}

void TFormMantenimientoPlantillas::aceptar()
{
    // Typed text first, then the post, then a reread, so names and counts in the grids follow the
    // saved record.
    escribirEdiciones();
    m_reglas.aceptar();
    releer();
}

void TFormMantenimientoPlantillas::cancelar()
{
    m_reglas.cancelar();
    releer();
}

void TFormMantenimientoPlantillas::borrar()
{
    escribirEdiciones();
    // Only a successful delete refills the types, keeping the selected type so its count is
    // updated.
    if (m_reglas.borrar())
        llenarTipos(tipoSeleccionado());
    actualizarBotones();
}

void TFormMantenimientoPlantillas::salir()
{
    escribirEdiciones();
    // A refused exit keeps the screen open and refreshes its state.
    if (!m_reglas.salir()) {
        actualizarBotones();
        return;
    }
    // Inside the window container, closing is requested from it; a standalone screen closes
    // itself.
    if (auto *contenedor = qobject_cast<ContenedorVentanas *>(parentWidget()))
        contenedor->pedirCierre(this);
    else
        close();
}

void TFormMantenimientoPlantillas::editarObservaciones()
{
    // The double-click path reaches this method too, so the button's state decides for both.
    if (!botonObservaciones->isEnabled())
        return;
    // The editor starts from the dataset's value of the notes.
    TFormEditarObservaciones dialogo(m_reglas.plantillas().campo(QStringLiteral("OBSERVACIONES")).comoTexto(),
                                     this);
    if (DialogosPlantillas::ejecutar(dialogo) != QDialog::Accepted)
        return;
    // The value is written through the field's link, so the field and the record show the same
    // notes.
    if (editObservaciones->enlace())
        editObservaciones->enlace()->escribirValor(dialogo.texto());
    actualizarBotones();
}

void TFormMantenimientoPlantillas::ayuda()
{
    // mostrarAyuda is a settable function; while it is unset, F1 and the help button do nothing.
    if (DialogosPlantillas::mostrarAyuda)
        DialogosPlantillas::mostrarAyuda(m_reglas.textos().temaAyuda);
}

bool TFormMantenimientoPlantillas::event(QEvent *evento)
{
    // F1 is the screen's own help, not the main window's: the key is claimed before the main
    // window's shortcut sees it, and handled when it arrives from the field with the focus.
    if (evento->type() == QEvent::ShortcutOverride
        && static_cast<QKeyEvent *>(evento)->key() == Qt::Key_F1) {
        // Accepting the override sends the key to keyPressEvent instead of the main window's
        // shortcut.
        evento->accept();
        return true;
    }
    return QWidget::event(evento);
}

void TFormMantenimientoPlantillas::keyPressEvent(QKeyEvent *evento)
{
    // F1 reaches here from the focused child when that child does not handle it.
    if (evento->key() == Qt::Key_F1) {
        ayuda();
        return;
    }
    QWidget::keyPressEvent(evento);
}

bool TFormMantenimientoPlantillas::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == editObservaciones && evento->type() == QEvent::MouseButtonDblClick) {
        editarObservaciones();
        // The double click is consumed, so the field does not also react to it.
        return true;
    }
    return QWidget::eventFilter(objeto, evento);
}

// ------------------------------------------------------------------------------ container

bool TFormMantenimientoPlantillas::sePuedeCerrar(ModoCierre modo)
{
    escribirEdiciones();
    // SinPreguntar discards pending changes by cancelling the dataset and always allows the close;
    // otherwise salir decides.
    if (modo == ModoCierre::SinPreguntar) {
        if (m_reglas.hayCambios())
            m_reglas.plantillas().cancelar();
        return true;
    }
    return m_reglas.salir();
}

void TFormMantenimientoPlantillas::ConfirmarCambios(bool preguntar)
{
    // With nothing pending, nothing is asked or posted; preguntar goes through salir, otherwise
    // the changes are posted directly.
    if (!m_reglas.hayCambios())
        return;
    if (preguntar)
        m_reglas.salir();
    else
        m_reglas.aceptar();
}

void TFormMantenimientoPlantillas::recibirArgumentos(const QVariantList &argumentos)
{
    // The arguments are the type then the template id; a list with fewer than two entries is
    // ignored.
    if (argumentos.size() < 2)
        return;
    seleccionar(argumentos[0].toInt(), argumentos[1].toInt());
}

} // namespace rma
