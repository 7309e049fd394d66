/*
 * Shows a dialog on top of BusquedaScan, which owns the list query and the search logic. The
 * dialog builds the widgets, forwards keys, box changes and typing to BusquedaScan, and mirrors
 * its state back. Inicializar passes the parameters on and decides which parts show, and the first
 * show sizes the window, loads and counts. Each load ends in the cargado signal, where trasCargar
 * refreshes the labels, the ordering column and the grid row. Counting runs only in recontar,
 * deferred so the list appears first. Here F2 sets mode 0 and F5 sets mode 2, the reverse of
 * TScanFormBase.
 */
#include "resolucion/pantallas/TbvScan.h"

#include "data/Mensajes.h"
#include "data/TbvIBQuery.h"
#include "resolucion/pantallas/TbvScanModelo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace rma {

namespace {

// Turns CR-LF into LF so two-line texts on buttons and labels break once.
QString enPantalla(const QString &texto)
{
    QString t = texto;
    return t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QPushButton *botonTecla(QWidget *padre, const QString &nombre, const QString &tooltip)
{
    auto *b = new QPushButton(padre);
    b->setObjectName(nombre);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    b->setToolTip(tooltip);
    b->setAccessibleName(tooltip);
    b->setMinimumWidth(78);
    return b;
}

} // namespace

TbvScan::TbvScan(QWidget *parent) : QDialog(parent), m_busqueda(new BusquedaScan(this))
{
    setObjectName(QStringLiteral("bvScan"));
    setSizeGripEnabled(true);

    LabelBusqueda = new QLabel(QStringLiteral("&Buscar"), this);
    EditBusqueda = new QLineEdit(this);
    EditBusqueda->setObjectName(QStringLiteral("EditBusqueda"));
    LabelBusqueda->setBuddy(EditBusqueda);
    BotonF2 = botonTecla(this, QStringLiteral("BotonF2"), QStringLiteral("Búsqueda por Código"));
    BotonF4 = botonTecla(this, QStringLiteral("BotonF4"), QStringLiteral("Búsqueda por Nombre"));
    BotonF5 = botonTecla(this, QStringLiteral("BotonF5"), QStringLiteral("Scan por Nombre"));
    // F5's text is fixed here; F2 and F4 take theirs from the search in actualizarTextos, and F6
    // takes its text from textoF6.
    BotonF5->setText(QStringLiteral("   F5\nScan"));
    BotonF6 = botonTecla(this, QStringLiteral("BotonF6"), QStringLiteral("F6"));

    GrupoOtrasBusquedas = new QGroupBox(TextosScan::OtrasBusquedas, this);
    ComboOtrasBusquedas = new QComboBox(GrupoOtrasBusquedas);
    ComboOtrasBusquedas->setObjectName(QStringLiteral("ComboOtrasBusquedas"));
    ComboOtrasBusquedas->setAccessibleName(TextosScan::OtrasBusquedas);
    ComboOtrasBusquedas->setMinimumWidth(180);
    auto *capaOtras = new QHBoxLayout(GrupoOtrasBusquedas);
    capaOtras->addWidget(ComboOtrasBusquedas);

    CheckDescatalogados = new QCheckBox(TextosScan::VerDescatalogados, this);
    CheckDescatalogados->setObjectName(QStringLiteral("CheckDescatalogados"));
    CheckAutoscan = new QCheckBox(TextosScan::DesactivarAutoscan, this);
    CheckAutoscan->setObjectName(QStringLiteral("CheckAutoscan"));
    LabelComodin = new QLabel(enPantalla(TextosScan::Comodin), this);
    LabelComodin->setObjectName(QStringLiteral("LabelComodin"));
    LabelComodin->setStyleSheet(QStringLiteral("color: #555;"));

    LabelAlmacen = new QLabel(this);
    LabelAlmacen->setObjectName(QStringLiteral("LabelAlmacen"));
    GrupoTarifa = new QGroupBox(TextosScan::TarifaVentas, this);
    RadioTarifaDefecto = new QRadioButton(GrupoTarifa);
    RadioTarifaCliente = new QRadioButton(GrupoTarifa);
    auto *capaTarifa = new QHBoxLayout(GrupoTarifa);
    capaTarifa->addWidget(RadioTarifaDefecto);
    capaTarifa->addWidget(RadioTarifaCliente);

    Rejilla = new QTableView(this);
    Rejilla->setObjectName(QStringLiteral("Rejilla"));
    Rejilla->setAccessibleName(QStringLiteral("Resultados"));
    Rejilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    Rejilla->setSelectionMode(QAbstractItemView::SingleSelection);
    Rejilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Rejilla->setAlternatingRowColors(true);
    Rejilla->verticalHeader()->setVisible(false);
    // Row height follows the font plus 6 pixels.
    Rejilla->verticalHeader()->setDefaultSectionSize(Rejilla->fontMetrics().height() + 6);
    Rejilla->horizontalHeader()->setStretchLastSection(true);
    Rejilla->horizontalHeader()->setHighlightSections(false);
    m_modelo = new TbvScanModelo(m_busqueda->lista(), this);
    Rejilla->setModel(m_modelo);

    LabelRegistros = new QLabel(TextosScan::RegistrosDesconocidos, this);
    LabelRegistros->setObjectName(QStringLiteral("LabelRegistros"));
    // The label is wide enough for a seven-digit count, so the footer does not shift as the number
    // grows.
    LabelRegistros->setMinimumWidth(
        LabelRegistros->fontMetrics().horizontalAdvance(QStringLiteral("Nº Reg: 0.000.000")));
    BotonAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    BotonAceptar->setObjectName(QStringLiteral("BotonAceptar"));
    BotonAceptar->setAutoDefault(false);
    BotonCancelar = new QPushButton(TextosScan::Cancelar, this);
    BotonCancelar->setObjectName(QStringLiteral("BotonCancelar"));
    BotonCancelar->setAutoDefault(false);

    auto *capaBusqueda = new QHBoxLayout;
    capaBusqueda->addWidget(LabelBusqueda);
    capaBusqueda->addWidget(EditBusqueda, 1);
    capaBusqueda->addWidget(BotonF2);
    capaBusqueda->addWidget(BotonF4);
    capaBusqueda->addWidget(BotonF5);
    capaBusqueda->addWidget(BotonF6);

    auto *capaOpciones = new QHBoxLayout;
    capaOpciones->addWidget(GrupoOtrasBusquedas);
    auto *capaComodin = new QVBoxLayout;
    capaComodin->addWidget(LabelComodin);
    auto *capaMarcas = new QHBoxLayout;
    capaMarcas->addWidget(CheckDescatalogados);
    capaMarcas->addWidget(CheckAutoscan);
    capaMarcas->addStretch();
    capaComodin->addLayout(capaMarcas);
    capaOpciones->addLayout(capaComodin, 1);

    auto *capaAuxiliares = new QHBoxLayout;
    capaAuxiliares->addWidget(LabelAlmacen, 1);
    capaAuxiliares->addWidget(GrupoTarifa);

    auto *capaPie = new QHBoxLayout;
    capaPie->addWidget(LabelRegistros);
    capaPie->addStretch();
    capaPie->addWidget(BotonAceptar);
    capaPie->addWidget(BotonCancelar);

    auto *capa = new QVBoxLayout(this);
    capa->addLayout(capaBusqueda);
    capa->addLayout(capaOpciones);
    capa->addLayout(capaAuxiliares);
    capa->addWidget(Rejilla, 1);
    capa->addLayout(capaPie);

    setTabOrder(EditBusqueda, Rejilla);
    setTabOrder(Rejilla, ComboOtrasBusquedas);

    EditBusqueda->installEventFilter(this);
    Rejilla->installEventFilter(this);

    // This is the default prompt for other searches from index 2 on; a cancelled dialog gives
    // nothing.
    pedirTexto = [this](const QString &titulo, const QString &etiqueta) -> std::optional<QString> {
        bool ok = false;
        const QString t =
            QInputDialog::getText(this, titulo, etiqueta, QLineEdit::Normal, QString(), &ok);
        if (!ok) return std::nullopt;
        return t;
    };

    // F2 sets mode 0, F4 mode 1 and F5 mode 2, the same as the key handlers below.
    connect(BotonF2, &QPushButton::clicked, this, [this] { cambiarModo(0); });
    connect(BotonF4, &QPushButton::clicked, this, [this] { cambiarModo(1); });
    connect(BotonF5, &QPushButton::clicked, this, [this] { cambiarModo(2); });
    connect(BotonF6, &QPushButton::clicked, this, &TbvScan::pulsarF6);
    connect(BotonAceptar, &QPushButton::clicked, this, &TbvScan::accept);
    connect(BotonCancelar, &QPushButton::clicked, this, &TbvScan::reject);
    connect(Rejilla, &QTableView::doubleClicked, this, &TbvScan::accept);
    connect(EditBusqueda, &QLineEdit::textEdited, this, &TbvScan::textoEditado);
    connect(ComboOtrasBusquedas, &QComboBox::activated, this, &TbvScan::otraBusqueda);
    // Toggling discontinued items reloads at once with the box's current text, then recounts.
    connect(CheckDescatalogados, &QCheckBox::toggled, this, [this](bool marcado) {
        m_busqueda->verDescatalogados = marcado;
        m_busqueda->FTextoScan = EditBusqueda->text();
        m_busqueda->cargar();
        recontar();
    });
    // Ticking turns AutoScan off and remembers the tick. Unticking turns AutoScan back on only
    // after an earlier tick.
    connect(CheckAutoscan, &QCheckBox::toggled, this, [this](bool marcado) {
        if (marcado)
            m_autoscanMarcado = true;
        else if (m_autoscanMarcado)
            m_busqueda->AutoScan = true;
        if (marcado) m_busqueda->AutoScan = false;
    });
    connect(RadioTarifaDefecto, &QRadioButton::clicked, this, [this] {
        // Tariff 0 is the default and 1 the customer's, in the order of entradasTarifa.
        m_busqueda->elegirTarifa(0);
        recontar();
    });
    connect(RadioTarifaCliente, &QRadioButton::clicked, this, [this] {
        m_busqueda->elegirTarifa(1);
        recontar();
    });
    connect(m_busqueda, &BusquedaScan::cargado, this, &TbvScan::trasCargar);
    // Moving the grid row moves the list's cursor, so F6 reads the row the user sees; rows past
    // the list's count are ignored.
    connect(Rejilla->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &actual) {
                if (actual.isValid() && lista()->activo() && actual.row() < lista()->recuento())
                    lista()->moverA(actual.row());
            });
}

TbvScan::~TbvScan() = default;

TbvIBQuery *TbvScan::lista() const
{
    return m_busqueda->lista();
}

void TbvScan::Inicializar(const ParametrosScan &p)
{
    // The search is initialised first, because the columns, list entries and visibility below are
    // read from it.
    m_busqueda->Inicializar(p);
    m_modelo->setColumnas(m_busqueda->columnas());
    ComboOtrasBusquedas->clear();
    ComboOtrasBusquedas->addItems(m_busqueda->entradasOtrasBusquedas());
    const bool grande = m_busqueda->esGrande();
    GrupoOtrasBusquedas->setVisible(grande);
    LabelComodin->setVisible(grande);
    LabelAlmacen->setVisible(p.UsarDatosAuxiliares);
    GrupoTarifa->setVisible(p.UsarDatosAuxiliares);
    if (p.UsarDatosAuxiliares) {
        LabelAlmacen->setText(m_busqueda->textoAlmacen());
        const QStringList tarifas = m_busqueda->entradasTarifa();
        RadioTarifaDefecto->setText(tarifas.value(0));
        RadioTarifaCliente->setText(tarifas.value(1));
        // setChecked does not emit clicked, so no tariff choice is sent to the search here.
        RadioTarifaDefecto->setChecked(true);
    }
    BotonF6->setVisible(m_busqueda->f6Visible());
    BotonF6->setText(m_busqueda->textoF6());
    CheckDescatalogados->setVisible(m_busqueda->descatalogadosVisible());
    CheckAutoscan->setVisible(m_busqueda->tecleoPendiente());
    // An empty FTextoScan falls back to Auxtecleado.
    EditBusqueda->setText(m_busqueda->FTextoScan.isEmpty() ? m_busqueda->Auxtecleado
                                                           : m_busqueda->FTextoScan);
    actualizarTextos();
}

void TbvScan::actualizarTextos()
{
    BotonF2->setText(enPantalla(m_busqueda->textoTeclaF2()));
    BotonF4->setText(enPantalla(m_busqueda->textoTeclaF4()));
    setWindowTitle(m_busqueda->caption());
}

void TbvScan::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    if (m_mostrada) return;
    m_mostrada = true;
    // The width comes from the search, and the height is at least 460.
    resize(m_busqueda->anchoVentana(), qMax(height(), 460));
    actualizarTextos();
    m_busqueda->cargar(true);
    recontar();
    const int ignorados = m_busqueda->caracteresIgnorados();
    // The first caracteresIgnorados characters stay unselected, so typing replaces only the rest.
    // For example, with 2 ignored, "AB123" selects "123".
    EditBusqueda->setSelection(ignorados, qMax(0, EditBusqueda->text().size() - ignorados));
    if (m_busqueda->parametros().ControlEnRejilla)
        Rejilla->setFocus();
    else
        EditBusqueda->setFocus();
}

void TbvScan::recontar()
{
    // The list is on the screen first; the count follows when the events of the load are done.
    QTimer::singleShot(0, this, [this] {
        // The timer is tied to this dialog, so a count still pending when the dialog is destroyed
        // never runs.
        m_busqueda->contar();
        LabelRegistros->setText(m_busqueda->textoRegistros());
    });
}

void TbvScan::trasCargar()
{
    LabelRegistros->setText(m_busqueda->textoRegistros());
    m_modelo->setCampoOrdenacion(m_busqueda->FCampoOrdenacion);
    m_modelo->aplicarAnchos(Rejilla);
    actualizarTextos();
    // setText does not emit textEdited, so putting Auxtecleado back in the box does not feed into
    // textoEditado again.
    if (!m_busqueda->Auxtecleado.isEmpty() && EditBusqueda->text() != m_busqueda->Auxtecleado)
        EditBusqueda->setText(m_busqueda->Auxtecleado);
    sincronizarRejilla();
}

void TbvScan::sincronizarRejilla()
{
    // A closed or empty list leaves the grid as it is. A negative current row falls back to row 0,
    // and a row past the model is not selected.
    if (!lista()->activo() || lista()->vacio()) return;
    const int fila = qMax(0, lista()->filaActual());
    if (fila < m_modelo->rowCount()) Rejilla->setCurrentIndex(m_modelo->index(fila, 0));
    Rejilla->scrollTo(Rejilla->currentIndex());
}

void TbvScan::cambiarModo(int modo)
{
    // The box text travels with the mode because the search reloads with it.
    m_busqueda->cambiarModo(modo, EditBusqueda->text());
    recontar();
    EditBusqueda->setFocus();
}

void TbvScan::otraBusqueda(int indice)
{
    QString texto = EditBusqueda->text();
    // Entries 0 and 1 reuse the box text. From 2 on, the user is asked for the text under a title
    // built from the entry's name in upper case. A cancel, or no prompt set, changes nothing; an
    // answer is also put in the box.
    if (indice >= 2) {
        const auto pedido =
            pedirTexto ? pedirTexto(TextosScan::ScanPor +
                                        ComboOtrasBusquedas->itemText(indice).trimmed().toUpper(),
                                    TextosScan::CadenaABuscar)
                       : std::nullopt;
        if (!pedido) return;
        texto = *pedido;
        EditBusqueda->setText(texto);
    }
    m_busqueda->elegirOtraBusqueda(indice, texto);
    recontar();
}

void TbvScan::textoEditado(const QString &texto)
{
    // When tecleado returns true, only a recount follows. Otherwise posicionar may move the list,
    // and if it returns true the grid follows.
    if (m_busqueda->tecleado(texto)) {
        recontar();
        return;
    }
    if (m_busqueda->posicionar(texto)) sincronizarRejilla();
}

void TbvScan::pulsarF6()
{
    // F6 is ignored while hidden, also when it comes from the key. The code passed on is the first
    // column of the current row, or empty when there are no rows.
    if (!BotonF6->isVisible()) return;
    QString codigo;
    if (lista()->activo() && !lista()->vacio() && lista()->numeroCampos() > 0)
        codigo = lista()->campo(0).comoTexto();
    // With no OnBotonF6Click set, F6 does nothing.
    if (OnBotonF6Click) OnBotonF6Click(EditBusqueda->text(), codigo);
}

void TbvScan::accept()
{
    // No value is copied out here; the list is left on the chosen row, or on row 0 when the grid
    // has none.
    if (!lista()->activo() || lista()->vacio()) return;
    const QModelIndex actual = Rejilla->currentIndex();
    lista()->moverA(actual.isValid() ? actual.row() : 0);
    QDialog::accept();
}

bool TbvScan::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(evento);
        switch (tecla->key()) {
        case Qt::Key_F2:
            cambiarModo(0);
            return true;
        case Qt::Key_F4:
            cambiarModo(1);
            return true;
        case Qt::Key_F5:
            cambiarModo(2);
            return true;
        case Qt::Key_F6:
            pulsarF6();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Return and Enter accept from both the box and the grid, with no Shift exception.
            accept();
            return true;
        default:
            break;
        }
        if (objeto == EditBusqueda) {
            if (tecla->key() == Qt::Key_Down) {
                Rejilla->setFocus();
                sincronizarRejilla();
                return true;
            }
            // Backspace in the box turns AutoScan off.
            if (tecla->key() == Qt::Key_Backspace) m_busqueda->AutoScan = false;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

// The same F keys work while focus is on other widgets of the dialog, and every other key goes to
// QDialog.
void TbvScan::keyPressEvent(QKeyEvent *evento)
{
    switch (evento->key()) {
    case Qt::Key_F2:
        cambiarModo(0);
        return;
    case Qt::Key_F4:
        cambiarModo(1);
        return;
    case Qt::Key_F5:
        cambiarModo(2);
        return;
    case Qt::Key_F6:
        pulsarF6();
        return;
    default:
        QDialog::keyPressEvent(evento);
    }
}

} // namespace rma
