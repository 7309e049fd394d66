/*
 * Dialog that searches codes by root through BusquedaUltimoCodigo and lets the user accept a
 * proposed code. The grid reads the search's query through ModeloConjuntoDatos. buscar() runs the
 * search, moves to the last row found and puts the returned proposal in the edit, while a change
 * of row asks for that row's proposal. The m_buscando flag keeps the row changes that the search
 * itself causes from overwriting its proposal. An event filter on the edit turns F11 into a search
 * and passes the navigation keys to the grid.
 */
#include "data/pantallas/TFormBuscarUltimoCodigo.h"

#include "data/BusquedaUltimoCodigo.h"
#include "data/Mensajes.h"
#include "data/ModeloConjuntoDatos.h"
#include "data/TbvIBQuery.h"
#include "data/pantallas/DialogosComunes.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace rma {

namespace {
const QString kBuscarUltimo = QStringLiteral("Buscar último generado");
}

TFormBuscarUltimoCodigo::TFormBuscarUltimoCodigo(BusquedaUltimoCodigo &busqueda, QWidget *parent)
    : QDialog(parent), m_busqueda(busqueda)
{
    setObjectName(QStringLiteral("FormBuscarUltimoCodigo"));
    setWindowTitle(QStringLiteral("Buscar Ultimo Codigo"));

    LabelInstrucciones = new QLabel(
        QStringLiteral("         Teclee la Raiz y pulse F11 o pulse en el botón Buscar"), this);
    LabelInstrucciones->setObjectName(QStringLiteral("LabelInstrucciones"));

    // The model reads the search's own query, and the first column's width is set again after
    // every reset of the model.
    m_modelo = new ModeloConjuntoDatos(&busqueda.consulta(), this);
    Rejilla = new QTableView(this);
    Rejilla->setObjectName(QStringLiteral("Rejilla"));
    Rejilla->setAccessibleName(QStringLiteral("Códigos"));
    Rejilla->setModel(m_modelo);
    Rejilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    Rejilla->setSelectionMode(QAbstractItemView::SingleSelection);
    Rejilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Rejilla->setTabKeyNavigation(false);
    Rejilla->verticalHeader()->hide();
    Rejilla->verticalHeader()->setDefaultSectionSize(Rejilla->fontMetrics().height() + 6);
    Rejilla->horizontalHeader()->setStretchLastSection(true);
    // currentRowChanged reports row -1 when there is no current row; filaCambiada ignores it.
    connect(Rejilla->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &actual) { filaCambiada(actual.row()); });
    connect(m_modelo, &QAbstractItemModel::modelReset, this,
            [this] { Rejilla->setColumnWidth(0, 120); });

    EditCodigoPropuesto = new QLineEdit(this);
    EditCodigoPropuesto->setObjectName(QStringLiteral("EditCodigoPropuesto"));
    // The dialog filters the edit's keys; see eventFilter.
    EditCodigoPropuesto->installEventFilter(this);
    LabelCodigoPropuesto = new QLabel(QStringLiteral("&Cód. propuesto"), this);
    LabelCodigoPropuesto->setObjectName(QStringLiteral("LabelCodigoPropuesto"));
    LabelCodigoPropuesto->setBuddy(EditCodigoPropuesto);

    BotonBuscar = new QToolButton(this);
    BotonBuscar->setObjectName(QStringLiteral("BotonBuscar"));
    BotonBuscar->setIcon(QIcon::fromTheme(
        QStringLiteral("edit-find"), style()->standardIcon(QStyle::SP_FileDialogContentsView)));
    BotonBuscar->setToolTip(kBuscarUltimo);
    BotonBuscar->setAccessibleName(kBuscarUltimo);
    connect(BotonBuscar, &QToolButton::clicked, this,
            [this] { buscar(EditCodigoPropuesto->text()); });

    BotonAceptar =
        crearBoton(QStringLiteral("Aceptar"), QStringLiteral("BotonAceptar"), this, true);
    connect(BotonAceptar, &QPushButton::clicked, this, &QDialog::accept);

    auto *codigo = new QHBoxLayout;
    codigo->addWidget(LabelCodigoPropuesto);
    codigo->addWidget(EditCodigoPropuesto, 1);
    codigo->addWidget(BotonBuscar);
    codigo->addSpacing(24);
    codigo->addWidget(BotonAceptar);
    auto *todo = new QVBoxLayout(this);
    todo->addWidget(LabelInstrucciones);
    todo->addWidget(Rejilla, 1);
    todo->addLayout(codigo);
    resize(480, 400);

    setTabOrder(EditCodigoPropuesto, BotonBuscar);
    setTabOrder(BotonBuscar, BotonAceptar);
    setTabOrder(BotonAceptar, Rejilla);
    EditCodigoPropuesto->setFocus();
}

void TFormBuscarUltimoCodigo::buscar(const QString &raiz)
{
    ejecutarInformando([&] {
        m_buscando = true;
        // Fin clears m_buscando when the lambda is left, also by an exception from the search, so
        // a failed search does not leave row changes ignored for good.
        struct Fin
        {
            bool &b;
            ~Fin() { b = false; }
        } fin{m_buscando};
        const QString propuesta = m_busqueda.buscar(raiz);
        const int filas = m_modelo->rowCount();
        // With 5 rows, row 4 becomes current; the row change this fires is ignored because
        // m_buscando is still true, so the edit keeps the search's own proposal.
        if (filas > 0) {
            const QModelIndex ultimo = m_modelo->index(filas - 1, 0);
            Rejilla->setCurrentIndex(ultimo);
            Rejilla->scrollTo(ultimo);
        }
        EditCodigoPropuesto->setText(propuesta);
        // Selected so that typing replaces the proposal at once.
        EditCodigoPropuesto->selectAll();
    });
}

QString TFormBuscarUltimoCodigo::codigoPropuesto() const
{
    return EditCodigoPropuesto->text();
}

void TFormBuscarUltimoCodigo::filaCambiada(int fila)
{
    // Ignored while a search is running, and for the row -1 of an empty grid.
    if (m_buscando || fila < 0) return;
    ejecutarInformando([&] { EditCodigoPropuesto->setText(m_busqueda.propuestaEnFila(fila)); });
}

bool TFormBuscarUltimoCodigo::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == EditCodigoPropuesto && evento->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(evento);
        switch (tecla->key()) {
        case Qt::Key_F11:
            buscar(EditCodigoPropuesto->text());
            // Consumed, so F11 does nothing more in the edit.
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // The arrows walk the grid without leaving the edit.
            if (m_modelo->rowCount() > 0) {
                // A copy with the same key, modifiers and text goes to the grid. The original is
                // consumed either way, so the edit's cursor never moves, and an empty grid is sent
                // nothing.
                QKeyEvent copia(tecla->type(), tecla->key(), tecla->modifiers(), tecla->text());
                QApplication::sendEvent(Rejilla, &copia);
            }
            return true;
        default:
            break;
        }
    }
    // Every other key, and every event for other objects, gets the default handling.
    return QDialog::eventFilter(objeto, evento);
}

} // namespace rma
