/*
 * Builds the filter dialog of a list, where the user adds conditions one field at a time, edits
 * them, loads or stores saved filters and applies the result to the list. The constructor installs
 * the four replaceable window hooks and builds the widgets. It then fills the saved-filter combo,
 * shows the current lines, sets the save caption and opens the starting field. Every change goes
 * through m_estado (a FiltroDialogo), and the screen is redrawn from m_estado.legibles afterwards.
 * m_campo holds the field whose page is showing. FiltrarPorCampo is the entry point: it checks the
 * field's origin before the dialog is created.
 */
#include "listas/pantallas/TFormDialogoFiltrarRMA.h"

#include "data/Campo.h"
#include "data/ErrorBaseDatos.h"
#include "data/Mensajes.h"
#include "data/Numerico.h"
#include "data/TbvIBQuery.h"
#include "data/pantallas/DialogosComunes.h"
#include "listas/FiltroLista.h"
#include "listas/pantallas/TFormInsertarFiltro.h"
#include "listas/pantallas/TFormModoExperto.h"
#include "listas/pantallas/TFormSeleccionColumnas.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDateEdit>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace rma {

namespace T = TextosFiltroDialogo;

namespace {

// Default for editarTexto: a modal dialog with a fixed-width memo. It returns the memo text only
// when accepted, and nullopt on cancel or close. The memo belongs to d, so it is read before d
// goes out of scope.
std::optional<QString> editarTextoModal(QWidget *padre, const QString &titulo, const QString &texto)
{
    QDialog d(padre);
    d.setWindowTitle(titulo);
    auto *memo = new QPlainTextEdit(&d);
    memo->setObjectName(QStringLiteral("MemoTexto"));
    memo->setPlainText(texto);
    // Tab moves focus on to the buttons instead of inserting a tab character into the text.
    memo->setTabChangesFocus(true);
    memo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto *aceptar = crearBoton(QStringLiteral("&Aceptar"), QStringLiteral("BotonAceptar"), &d);
    auto *cancelar = crearBoton(QStringLiteral("&Cancelar"), QStringLiteral("BotonCancelar"), &d);
    QObject::connect(aceptar, &QPushButton::clicked, &d, &QDialog::accept);
    QObject::connect(cancelar, &QPushButton::clicked, &d, &QDialog::reject);
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(aceptar);
    botones->addWidget(cancelar);
    auto *todo = new QVBoxLayout(&d);
    todo->addWidget(memo, 1);
    todo->addLayout(botones);
    d.resize(640, 320);
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    return memo->toPlainText();
}

// The current value of a number field as the user types numbers: "," before the decimals.
QString textoNumero(const QVariant &v)
{
    // A null value leaves the number fields blank, so a field without a current value starts
    // empty.
    if (v.isNull()) return {};
    QString t = v.canConvert<Numerico>() && v.userType() == qMetaTypeId<Numerico>()
                    ? v.value<Numerico>().texto()
                    : QString::number(v.toDouble(), 'g', 15);
    // Swapping the point for a comma gives text in the form the number validator in montar
    // expects.
    return t.replace(QLatin1Char('.'), QLatin1Char(','));
}

// autoDefault is off so that no button becomes the default one that Enter would press inside the
// QDialog. The line edits handle Enter themselves.
QPushButton *boton(const QString &texto, const QString &nombre, QWidget *padre,
                   const QString &ayuda = {})
{
    QPushButton *b = crearBoton(texto, nombre, padre);
    b->setAutoDefault(false);
    if (!ayuda.isEmpty()) b->setToolTip(ayuda);
    return b;
}

} // namespace

// m_estado is built from the list's filterable fields and its query name. The hooks are set before
// montar, and each default opens a real window that tests can replace after construction.
TFormDialogoFiltrarRMA::TFormDialogoFiltrarRMA(FiltroLista &lista, const QString &campoActual,
                                               const QVariant &valorActual, QWidget *parent)
    : QDialog(parent), m_lista(lista), m_estado(lista.camposDisponibles(), lista.nombreConsulta())
{
    setObjectName(QStringLiteral("FormDialogoFiltrarRMA"));
    setWindowTitle(T::Titulo);
    editarTexto = [this](const QString &titulo, const QString &texto) {
        return editarTextoModal(this, titulo, texto);
    };
    editarExperto = [this](const QString &texto) -> std::optional<QString> {
        // The expert editor gets a check callback that hands each text to
        // m_estado.comprobarExperto.
        TFormModoExperto d(
            texto, [this](const QString &t) { m_estado.comprobarExperto(t); }, this);
        if (d.exec() != QDialog::Accepted) return std::nullopt;
        return d.texto();
    };
    pedirDatosFiltro = [this](const FiltroGuardado &f) -> std::optional<FiltroGuardado> {
        // The save dialog receives the filter, the list's initial columns and the current user id.
        TFormInsertarFiltro d(f, m_lista.Columnas.iniciales(), m_lista.IdUsuario, this);
        if (d.exec() != QDialog::Accepted) return std::nullopt;
        return d.resultado();
    };
    elegirColumnas = [this](const QStringList &elegidas) -> std::optional<QStringList> {
        TFormSeleccionColumnas d(m_lista.Columnas.iniciales(), elegidas, this);
        if (d.exec() != QDialog::Accepted) return std::nullopt;
        return d.columnas();
    };
    // The order matters: the widgets must exist before the combo, the lines, the caption and the
    // starting page are filled. indiceCampo gives the starting row, and an index outside the
    // fields leaves the empty page.
    montar();
    recargarFiltros();
    mostrarLineas();
    fijarNombreGuardar();
    seleccionarCampo(m_estado.indiceCampo(campoActual), valorActual);
}

void TFormDialogoFiltrarRMA::montar()
{
    // The rows follow the order of m_estado.campos(), so a row number is also an index into
    // campos().
    ListaCampos = new QListWidget(this);
    ListaCampos->setObjectName(QStringLiteral("ListaCampos"));
    for (const CampoFiltrable &c : m_estado.campos())
        ListaCampos->addItem(c.titulo);
    auto *etCampos = new QLabel(QStringLiteral("Ca&mpos Disponibles"), this);
    etCampos->setBuddy(ListaCampos);
    // Clearing the selection (-1) and picking the field already shown are both ignored, so typed
    // values are not reset. A new pick passes no value, so text and numbers start blank and dates
    // start on today.
    connect(ListaCampos, &QListWidget::currentRowChanged, this, [this](int fila) {
        if (fila >= 0 && fila != m_campo) seleccionarCampo(fila);
    });

    // --- text
    PaginaTexto = new QWidget;
    EditTexto = new QLineEdit(PaginaTexto);
    EditTexto->setObjectName(QStringLiteral("EditTexto"));
    auto *etTexto = new QLabel(QStringLiteral("&Información a Buscar"), PaginaTexto);
    etTexto->setBuddy(EditTexto);
    RadioIgual = new QRadioButton(QStringLiteral("I&gual"), PaginaTexto);
    RadioIgual->setObjectName(QStringLiteral("RadioIgual"));
    RadioDistinto = new QRadioButton(QStringLiteral("Dis&tinto"), PaginaTexto);
    RadioDistinto->setObjectName(QStringLiteral("RadioDistinto"));
    // Igual is the default; anadirCampo reads RadioDistinto to choose the comparison.
    RadioIgual->setChecked(true);
    // This box is only a legend for * and ?; the line itself is built by filtro::lineaTexto.
    GrupoComodines = new QGroupBox(QStringLiteral("  Comodines  "), PaginaTexto);
    auto *comodines = new QGridLayout(GrupoComodines);
    comodines->addWidget(new QLabel(QStringLiteral("*"), GrupoComodines), 0, 0);
    comodines->addWidget(new QLabel(QStringLiteral("Cualquier Letra"), GrupoComodines), 0, 1);
    comodines->addWidget(new QLabel(QStringLiteral("?"), GrupoComodines), 1, 0);
    comodines->addWidget(new QLabel(QStringLiteral("Una Letra"), GrupoComodines), 1, 1);
    auto *lt = new QGridLayout(PaginaTexto);
    lt->addWidget(etTexto, 0, 0, 1, 2);
    lt->addWidget(EditTexto, 1, 0, 1, 2);
    lt->addWidget(RadioIgual, 2, 0);
    lt->addWidget(RadioDistinto, 2, 1);
    lt->addWidget(GrupoComodines, 3, 0, 1, 2);
    lt->setRowStretch(4, 1);
    // Enter in the text field adds the line at once.
    connect(EditTexto, &QLineEdit::returnPressed, this, &TFormDialogoFiltrarRMA::anadirCampo);

    // --- yes/no
    PaginaLogico = new QWidget;
    RadioVerdadero = new QRadioButton(QStringLiteral("&Verdadero"), PaginaLogico);
    RadioVerdadero->setObjectName(QStringLiteral("RadioVerdadero"));
    RadioFalso = new QRadioButton(QStringLiteral("&Falso"), PaginaLogico);
    RadioFalso->setObjectName(QStringLiteral("RadioFalso"));
    auto *ll = new QVBoxLayout(PaginaLogico);
    auto *etLogico = new QLabel(QStringLiteral("Seleccione valor:"), PaginaLogico);
    etLogico->setBuddy(RadioVerdadero);
    ll->addWidget(etLogico);
    ll->addWidget(RadioVerdadero);
    ll->addWidget(RadioFalso);
    ll->addStretch();

    // --- numbers: digits, "." thousands, "," decimals, sign, exponent
    PaginaNumeros = new QWidget;
    // One validator, owned by the dialog, serves both ends. It accepts "-1.234,5e3" but also "",
    // "+" or "1e". Anything filtro::lineaNumero then rejects as ErrorFiltro becomes a warning in
    // anadirCampo.
    auto *validador = new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[+-]?[0-9.]*(,[0-9]*)?([eE][+-]?[0-9]*)?")), this);
    EditDesde = new QLineEdit(PaginaNumeros);
    EditDesde->setObjectName(QStringLiteral("EditDesde"));
    EditHasta = new QLineEdit(PaginaNumeros);
    EditHasta->setObjectName(QStringLiteral("EditHasta"));
    for (QLineEdit *e : {EditDesde, EditHasta}) {
        e->setValidator(validador);
        e->setAlignment(Qt::AlignRight);
    }
    // Enter in "Desde" moves to "Hasta"; Enter in "Hasta" adds the line.
    connect(EditDesde, &QLineEdit::returnPressed, this, [this] { EditHasta->setFocus(); });
    connect(EditHasta, &QLineEdit::returnPressed, this, &TFormDialogoFiltrarRMA::anadirCampo);
    auto *ln = new QFormLayout(PaginaNumeros);
    auto *etDesde = new QLabel(QStringLiteral("&Desde Valor:"), PaginaNumeros);
    etDesde->setBuddy(EditDesde);
    auto *etHasta = new QLabel(QStringLiteral("&Hasta Valor:"), PaginaNumeros);
    etHasta->setBuddy(EditHasta);
    ln->addRow(etDesde, EditDesde);
    ln->addRow(etHasta, EditHasta);

    // --- dates
    PaginaFechas = new QWidget;
    FechaDesde = new QDateEdit(PaginaFechas);
    FechaDesde->setObjectName(QStringLiteral("FechaDesde"));
    FechaHasta = new QDateEdit(PaginaFechas);
    FechaHasta->setObjectName(QStringLiteral("FechaHasta"));
    // QDateEdit has no returnPressed, so eventFilter gives both date fields the same Enter
    // behaviour as the number fields.
    for (QDateEdit *f : {FechaDesde, FechaHasta}) {
        f->setCalendarPopup(true);
        f->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        f->installEventFilter(this);
    }
    auto *lf = new QFormLayout(PaginaFechas);
    auto *etFDesde = new QLabel(QStringLiteral("&Desde Fecha:"), PaginaFechas);
    etFDesde->setBuddy(FechaDesde);
    auto *etFHasta = new QLabel(QStringLiteral("&Hasta Fecha:"), PaginaFechas);
    etFHasta->setBuddy(FechaHasta);
    lf->addRow(etFDesde, FechaDesde);
    lf->addRow(etFHasta, FechaHasta);

    // The empty page stands for "no usable field". anadirCampo refuses to add anything while it is
    // showing.
    PaginaVacia = new QWidget;
    Paginas = new QStackedWidget(this);
    Paginas->setObjectName(QStringLiteral("Paginas"));
    // The pages were created without a parent; adding them to the stack reparents them to it.
    for (QWidget *p : {PaginaVacia, PaginaTexto, PaginaLogico, PaginaNumeros, PaginaFechas})
        Paginas->addWidget(p);

    BotonAnadir = boton(QStringLiteral("A&plicar Campo Seleccionado al Filtro"),
                        QStringLiteral("BotonAnadir"), this);
    connect(BotonAnadir, &QPushButton::clicked, this, &TFormDialogoFiltrarRMA::anadirCampo);

    ListaLineas = new QListWidget(this);
    ListaLineas->setObjectName(QStringLiteral("ListaLineas"));
    auto *etLineas = new QLabel(QStringLiteral("&Líneas del Filtro Actual"), this);
    etLineas->setBuddy(ListaLineas);
    // A double click deletes the line only after confirmation. BotonBorrarCampo deletes the
    // selected line without asking.
    connect(ListaLineas, &QListWidget::itemDoubleClicked, this,
            [this] { borrarLinea(ListaLineas->currentRow()); });

    BotonBorrarCampo = boton(QStringLiteral("Borrar Campo del Filtro Seleccionado"),
                             QStringLiteral("BotonBorrarCampo"), this);
    BotonBorrarTodo =
        boton(QStringLiteral("Borrar Todo el Filtro"), QStringLiteral("BotonBorrarTodo"), this);
    BotonExperto = boton(T::ModoExperto, QStringLiteral("BotonExperto"), this,
                         QStringLiteral("Modifica la Claúsula Where"));
    BotonObservaciones = boton(QStringLiteral("Modificar Observaciones"),
                               QStringLiteral("BotonObservaciones"), this);
    BotonColumnas =
        boton(QStringLiteral("Modificar Columnas"), QStringLiteral("BotonColumnas"), this);
    BotonSeleccionarFiltro =
        boton(QStringLiteral("Seleccionar &Filtro"), QStringLiteral("BotonSeleccionarFiltro"), this,
              QStringLiteral("Recuperar filtro almacenado"));
    BotonGuardar = boton(T::Guardar, QStringLiteral("BotonGuardar"), this,
                         QStringLiteral("Almacena las modificaciones del filtro"));
    BotonAplicar = boton(QStringLiteral("&Aplicar"), QStringLiteral("BotonAplicar"), this);
    BotonCancelar = boton(QStringLiteral("&Cancelar"), QStringLiteral("BotonCancelar"), this);
    connect(BotonBorrarCampo, &QPushButton::clicked, this, &TFormDialogoFiltrarRMA::borrarCampo);
    connect(BotonBorrarTodo, &QPushButton::clicked, this, &TFormDialogoFiltrarRMA::borrarTodo);
    connect(BotonExperto, &QPushButton::clicked, this, &TFormDialogoFiltrarRMA::modoExperto);
    connect(BotonObservaciones, &QPushButton::clicked, this,
            &TFormDialogoFiltrarRMA::modificarObservaciones);
    connect(BotonColumnas, &QPushButton::clicked, this, &TFormDialogoFiltrarRMA::modificarColumnas);
    connect(BotonSeleccionarFiltro, &QPushButton::clicked, this, [this] { cargarFiltro(); });
    connect(BotonGuardar, &QPushButton::clicked, this, &TFormDialogoFiltrarRMA::guardar);
    connect(BotonAplicar, &QPushButton::clicked, this, &TFormDialogoFiltrarRMA::aplicar);
    connect(BotonCancelar, &QPushButton::clicked, this, &QDialog::reject);

    ComboFiltro = new QComboBox(this);
    ComboFiltro->setObjectName(QStringLiteral("ComboFiltro"));
    ComboFiltro->setEditable(true);
    // A typed name is the name of a new filter, not an entry of the list.
    ComboFiltro->setInsertPolicy(QComboBox::NoInsert);
    ComboFiltro->setToolTip(QStringLiteral("Filtro"));
    ComboFiltro->view()->setToolTip(QStringLiteral("Filtro"));
    // Saved filter names are limited to 35 characters at typing time.
    ComboFiltro->lineEdit()->setMaxLength(35);
    // A name picked from the list (or typed and confirmed with Enter) loads that filter.
    connect(ComboFiltro, &QComboBox::activated, this, [this](int indice) { cargarFiltro(indice); });
    auto *etFiltro = new QLabel(QStringLiteral("Filtro Act&ual: "), this);
    etFiltro->setBuddy(ComboFiltro);

    auto *izquierda = new QVBoxLayout;
    izquierda->addWidget(etCampos);
    izquierda->addWidget(ListaCampos, 1);
    auto *centro = new QVBoxLayout;
    centro->addWidget(Paginas, 1);
    centro->addWidget(BotonAnadir);
    auto *arriba = new QHBoxLayout;
    arriba->addLayout(izquierda, 1);
    arriba->addLayout(centro, 2);
    auto *filtroGuardado = new QHBoxLayout;
    filtroGuardado->addWidget(etFiltro);
    filtroGuardado->addWidget(ComboFiltro, 1);
    filtroGuardado->addWidget(BotonSeleccionarFiltro);
    filtroGuardado->addWidget(BotonGuardar);
    auto *herramientas = new QHBoxLayout;
    for (QPushButton *b :
         {BotonBorrarCampo, BotonBorrarTodo, BotonExperto, BotonObservaciones, BotonColumnas})
        herramientas->addWidget(b);
    auto *abajo = new QHBoxLayout;
    abajo->addStretch();
    abajo->addWidget(BotonAplicar);
    abajo->addWidget(BotonCancelar);
    // The field area gets twice the stretch of the filter-lines list.
    auto *todo = new QVBoxLayout(this);
    todo->addLayout(arriba, 2);
    todo->addWidget(etLineas);
    todo->addWidget(ListaLineas, 1);
    todo->addLayout(herramientas);
    todo->addLayout(filtroGuardado);
    todo->addLayout(abajo);
    resize(780, 560);
}

// The title is refreshed from m_estado at each show, replacing the T::Titulo set in the
// constructor.
void TFormDialogoFiltrarRMA::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    setWindowTitle(m_estado.tituloMostrado());
}

// Enter in FechaDesde moves focus to FechaHasta, and Enter in FechaHasta adds the line. Returning
// true consumes the key; every other event and object goes to the base class.
bool TFormDialogoFiltrarRMA::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            if (objeto == FechaDesde) {
                FechaHasta->setFocus();
                return true;
            }
            if (objeto == FechaHasta) {
                anadirCampo();
                return true;
            }
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

// m_campo is set first, even for an out-of-range index. anadirCampo then refuses because the empty
// page is showing, not because of m_campo.
void TFormDialogoFiltrarRMA::seleccionarCampo(int indice, const QVariant &valor)
{
    m_campo = indice;
    if (indice < 0 || indice >= m_estado.campos().size()) {
        Paginas->setCurrentWidget(PaginaVacia);
        return;
    }
    // The blocker keeps setCurrentRow from calling back into this method through
    // currentRowChanged.
    const QSignalBlocker bloqueo(ListaCampos);
    ListaCampos->setCurrentRow(indice);
    const CampoFiltrable &c = m_estado.campos()[indice];
    // A field with no origin or of type Ninguno shows the empty page and a warning naming the
    // field.
    if (c.origen.isEmpty() || c.tipo == TipoFiltroCampo::Ninguno) {
        Paginas->setCurrentWidget(PaginaVacia);
        MostrarAviso(T::CampoNoValido, T::NoSePuedeFiltrar + c.nombre);
        return;
    }
    switch (c.tipo) {
    case TipoFiltroCampo::Texto:
        // The text page shows the value as a string; an invalid QVariant gives "".
        EditTexto->setText(valor.toString());
        Paginas->setCurrentWidget(PaginaTexto);
        EditTexto->setFocus();
        break;
    case TipoFiltroCampo::Logico:
        // The yes/no page always starts on Verdadero; the current value is not used.
        RadioVerdadero->setChecked(true);
        Paginas->setCurrentWidget(PaginaLogico);
        break;
    case TipoFiltroCampo::Numerico:
        // Both ends get the same value, so the default range is equality, for example 12.5 shown
        // as "12,5" twice.
        EditDesde->setText(textoNumero(valor));
        EditHasta->setText(textoNumero(valor));
        Paginas->setCurrentWidget(PaginaNumeros);
        EditDesde->setFocus();
        break;
    case TipoFiltroCampo::Fecha: {
        // Tries a QDate, then the date part of a QDateTime, and falls back to today.
        QDate d = valor.toDate();
        if (!d.isValid()) d = valor.toDateTime().date();
        if (!d.isValid()) d = QDate::currentDate();
        FechaDesde->setDate(d);
        FechaHasta->setDate(d);
        Paginas->setCurrentWidget(PaginaFechas);
        FechaDesde->setFocus();
        break;
    }
    case TipoFiltroCampo::Ninguno:
        break;
    }
}

// Builds a LineaFiltro from the showing page with the filtro helper for the field's type, then
// adds it to m_estado. On ErrorFiltro the warning shows and the page keeps the user's input for
// correction. On success the field is deselected and the empty page returns.
void TFormDialogoFiltrarRMA::anadirCampo()
{
    if (m_campo < 0 || Paginas->currentWidget() == PaginaVacia) return;
    const CampoFiltrable &c = m_estado.campos()[m_campo];
    try {
        LineaFiltro l;
        switch (c.tipo) {
        case TipoFiltroCampo::Texto:
            l = filtro::lineaTexto(c.origen, EditTexto->text(), RadioDistinto->isChecked());
            break;
        case TipoFiltroCampo::Logico:
            l = filtro::lineaLogico(c.origen, RadioVerdadero->isChecked());
            break;
        case TipoFiltroCampo::Numerico:
            l = filtro::lineaNumero(c.origen, EditDesde->text(), EditHasta->text());
            break;
        case TipoFiltroCampo::Fecha:
            l = filtro::lineaFecha(c.origen, FechaDesde->date(), FechaHasta->date());
            break;
        case TipoFiltroCampo::Ninguno:
            return;
        }
        // anadir is inside the try, so an ErrorFiltro it raises also keeps the page as typed.
        m_estado.anadir(m_campo, l);
    } catch (const ErrorFiltro &e) {
        MostrarAviso(TextosMensajes::Aviso, e.texto());
        return;
    }
    mostrarLineas();
    const QSignalBlocker bloqueo(ListaCampos);
    ListaCampos->clearSelection();
    ListaCampos->setCurrentRow(-1);
    // With m_campo at -1, a later Enter or BotonAnadir does nothing until another field is picked.
    m_campo = -1;
    Paginas->setCurrentWidget(PaginaVacia);
    ListaCampos->setFocus();
}

void TFormDialogoFiltrarRMA::mostrarLineas()
{
    // The list is rebuilt whole from legibles, so row n always matches line n of m_estado, which
    // borrar relies on.
    ListaLineas->clear();
    ListaLineas->addItems(m_estado.legibles);
}

void TFormDialogoFiltrarRMA::borrarCampo()
{
    // The current row goes straight to borrar, with no check or confirmation, unlike borrarLinea.
    m_estado.borrar(ListaLineas->currentRow());
    mostrarLineas();
}

void TFormDialogoFiltrarRMA::borrarLinea(int fila)
{
    // No current row (-1) returns before asking anything.
    if (fila < 0) return;
    if (!PedirConfirmacion(T::Confirmacion, T::BorrarFiltro)) return;
    m_estado.borrar(fila);
    mostrarLineas();
}

void TFormDialogoFiltrarRMA::borrarTodo()
{
    m_estado.borrarTodo();
    mostrarLineas();
}

void TFormDialogoFiltrarRMA::modoExperto()
{
    // A cancelled editor changes nothing. An ErrorFiltro from fijarExperto shows as a warning
    // titled with the expert mode's name.
    const std::optional<QString> texto = editarExperto(m_estado.textoExperto());
    if (!texto) return;
    try {
        m_estado.fijarExperto(*texto);
    } catch (const ErrorFiltro &e) {
        MostrarAviso(T::ModoExperto, e.texto());
    }
}

void TFormDialogoFiltrarRMA::modificarObservaciones()
{
    // Cancelling keeps the notes; any accepted text, even an empty one, replaces them.
    if (const auto t = editarTexto(T::ModifiqueObservaciones, m_estado.observaciones))
        m_estado.observaciones = *t;
}

void TFormDialogoFiltrarRMA::modificarColumnas()
{
    // Empty columns mean the list's initial ones, so the chooser opens on those. Its answer is
    // stored as given.
    const QStringList actuales =
        m_estado.columnas.isEmpty() ? m_lista.Columnas.iniciales() : m_estado.columnas;
    if (const auto elegidas = elegirColumnas(actuales)) m_estado.columnas = *elegidas;
}

void TFormDialogoFiltrarRMA::recargarFiltros()
{
    // The typed name is kept so refreshing the list does not wipe what the user wrote.
    const QString escrito = ComboFiltro->currentText();
    try {
        // Any failure is reported and leaves an empty list instead of an exception.
        m_ofrecidos = m_lista.filtrosOfrecidos();
    } catch (...) {
        informarError(std::current_exception());
        m_ofrecidos.clear();
    }
    // The sort is stable and by locale, so equal names keep their original order. It runs before
    // filling the combo, so combo index i is always m_ofrecidos[i], as cargarFiltro(int) needs.
    std::stable_sort(m_ofrecidos.begin(), m_ofrecidos.end(),
                     [](const FiltroGuardado &a, const FiltroGuardado &b) {
                         return a.nombre.localeAwareCompare(b.nombre) < 0;
                     });
    const QSignalBlocker bloqueo(ComboFiltro);
    ComboFiltro->clear();
    for (const FiltroGuardado &f : std::as_const(m_ofrecidos))
        ComboFiltro->addItem(f.nombre, f.id);
    // No entry is selected after refilling; only the typed text comes back.
    ComboFiltro->setCurrentIndex(-1);
    ComboFiltro->setEditText(escrito);
}

void TFormDialogoFiltrarRMA::fijarNombreGuardar()
{
    // The caption reflects whether m_estado holds a filter not yet stored or one already stored.
    BotonGuardar->setText(m_estado.nuevo() ? T::Guardar : T::Cambiar);
}

void TFormDialogoFiltrarRMA::cargarFiltro()
{
    // findText matches the whole name, case-sensitively by default. An unknown name gives -1,
    // which cargarFiltro(int) ignores.
    cargarFiltro(ComboFiltro->findText(ComboFiltro->currentText()));
}

void TFormDialogoFiltrarRMA::cargarFiltro(int i)
{
    // Lines are redrawn only when cargar reports a change, but the caption is updated in every
    // case.
    if (i < 0 || i >= m_ofrecidos.size()) return;
    if (m_estado.cargar(m_ofrecidos[i])) mostrarLineas();
    fijarNombreGuardar();
}

void TFormDialogoFiltrarRMA::guardar()
{
    // An empty filter is never stored.
    if (m_estado.legibles.isEmpty()) {
        MostrarAviso(TextosMensajes::Aviso, T::FiltroVacio);
        return;
    }
    FiltroGuardado f = m_estado.comoFiltroGuardado();
    // Only a new filter takes its name from the combo; a stored one keeps its own.
    if (m_estado.nuevo()) f.nombre = ComboFiltro->currentText().trimmed();
    const std::optional<FiltroGuardado> datos = pedirDatosFiltro(f);
    if (!datos) {
        MostrarAviso(TextosMensajes::Aviso, T::NoGuardado);
        return;
    }
    try {
        // The check runs before any database access, so a refusal leaves everything unchanged.
        FiltrosBusquedas::comprobarAntesDeGuardar(*datos);
    } catch (const ErrorFiltro &e) {
        MostrarAviso(TextosMensajes::Aviso, e.texto());
        return;
    }
    // nuevo is captured before cargar replaces m_estado, because the error title below must
    // describe the operation that was attempted.
    const bool nuevo = m_estado.nuevo();
    try {
        FiltrosBusquedas filtros = m_lista.filtros();
        // A modified filter keeps its id; an inserted one takes the id returned by insertar.
        int id = datos->id;
        if (nuevo)
            id = filtros.insertar(*datos, m_lista.IdUsuario);
        else
            filtros.modificar(*datos, m_lista.IdUsuario);
        FiltroGuardado guardado = *datos;
        guardado.id = id;
        // A new filter's copy loaded into m_estado records the current user as usuarioAlta.
        if (nuevo) guardado.usuarioAlta = m_lista.IdUsuario;
        m_estado.cargar(guardado);
        recargarFiltros();
        // recargarFiltros restores the previously typed text, so the stored name is put back in
        // the edit afterwards.
        ComboFiltro->setEditText(guardado.nombre);
        fijarNombreGuardar();
    } catch (const ErrorBaseDatos &e) {
        // Database errors go to TraducirErrorBaseDatos and filter errors to a warning. Any other
        // std::exception gets a title saying whether the insert or the modify failed.
        TraducirErrorBaseDatos(e);
    } catch (const ErrorFiltro &e) {
        MostrarAviso(TextosFiltro::Error, e.texto());
    } catch (const std::exception &e) {
        MostrarAviso(nuevo ? T::ErrorInsertar : T::ErrorModificar, textoDeError(e));
    }
}

void TFormDialogoFiltrarRMA::aplicar()
{
    // The list receives the conditions, the readable lines and the columns. The dialog closes only
    // when the list reports success; otherwise it stays open and aplicado() stays false.
    m_aplicado =
        m_lista.aplicarCondiciones(m_estado.condiciones, m_estado.legibles, m_estado.columnas);
    if (m_aplicado) accept();
}

bool FiltrarPorCampo(FiltroLista &lista, const QString &campoActual, const QVariant &valorActual,
                     QWidget *parent)
{
    // The initial columns are captured once from the list's query, because the dialog's save and
    // column hooks read them.
    if (!lista.Columnas.tieneIniciales()) lista.Columnas.capturarIniciales(lista.consulta());
    bool sinOrigen = true;
    try {
        // An exception while finding the origin is reported and ends the call with false.
        sinOrigen = lista.origen(campoActual).isEmpty();
    } catch (...) {
        informarError(std::current_exception());
        return false;
    }
    if (sinOrigen) {
        MostrarAvisoSimple(TextosFiltro::ImposibleFiltrar);
        return false;
    }
    TFormDialogoFiltrarRMA dialogo(lista, campoActual, valorActual, parent);
    // The dialog is modal and lives on the stack. Cancelling leaves aplicado() false, so the
    // result is false.
    dialogo.exec();
    return dialogo.aplicado();
}

} // namespace rma
