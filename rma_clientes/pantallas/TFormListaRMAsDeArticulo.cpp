/*
 * Runs the modal choice between linking a new incidence to one of the earlier RMAs that hold its
 * serial or keeping it on the RMA in progress. The constructor copies the RMAs into m_rmas and
 * fills one table row per entry in the same order, so a table row index is also an index into
 * m_rmas. After exec() the caller reads elegido(). The F5 key and the list's context action both
 * call CopiarDatos, which writes the marked row to a text file and opens it. Enter on the list or
 * a double click accepts, and Cancel or Escape rejects.
 */
#include "rma_clientes/pantallas/TFormListaRMAsDeArticulo.h"

#include "ui/TbvBoton.h"
#include "ui/TbvComun.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTextStream>
#include <QUrl>
#include <QVBoxLayout>

namespace rma {

namespace {

// An invalid date gives empty text, so the cell and the copied line stay blank instead of showing
// a formatted null date.
QString fecha(const QDateTime &f)
{
    return f.isValid() ? f.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// ClickFocus keeps Tab from stopping on these display fields, and cursor position 0 shows the
// start of a text longer than the edit.
QLineEdit *soloLectura(const QString &nombre, const QString &texto)
{
    auto *e = new QLineEdit(texto);
    e->setObjectName(nombre);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::ClickFocus);
    e->setCursorPosition(0);
    return e;
}

} // namespace

TFormListaRMAsDeArticulo::TFormListaRMAsDeArticulo(
    const QString &articulo, const QString &numeroSerie, const QString &cliente,
    const QVector<AsignacionLinea::RMAVinculado> &rmas, QWidget *parent)
    : QDialog(parent), m_rmas(rmas)
{
    setObjectName(QStringLiteral("TFormListaRMAsDeArticulo"));
    setWindowTitle(QStringLiteral("  Series vinculadas a RMAs"));
    setModal(true);
    auto *capa = new QVBoxLayout(this);

    auto *titulo = tbv::tituloDialogo(QStringLiteral("Número de Serie vinculado a RMAs"));
    capa->addWidget(titulo);

    auto *datos = new QGridLayout;
    // The & in each caption, with setBuddy below, gives an Alt mnemonic that moves the focus to
    // the matching read-only edit.
    const QList<std::pair<QString, QLineEdit *>> campos{
        {QStringLiteral("Ar&tículo"), soloLectura(QStringLiteral("EditArticulo"), articulo)},
        {QStringLiteral("Nº S&erie"), soloLectura(QStringLiteral("EditNumeroSerie"), numeroSerie)},
        {QStringLiteral("C&liente"), soloLectura(QStringLiteral("EditCliente"), cliente)},
    };
    int fila = 0;
    for (const auto &[texto, edit] : campos) {
        auto *etiqueta = new QLabel(texto);
        etiqueta->setBuddy(edit);
        datos->addWidget(etiqueta, fila, 0);
        datos->addWidget(edit, fila++, 1);
    }
    datos->setColumnStretch(1, 1);
    capa->addLayout(datos);

    auto *explicacion = new QLabel(
        QStringLiteral("Si desea Vincular esta Incidencia a uno de los RMAs ya existentes, marque "
                       "el RMA deseado y pulse Aceptar.\nSi Cancela, se dará de Alta en el RMA "
                       "en curso."));
    explicacion->setObjectName(QStringLiteral("Explicacion"));
    explicacion->setWordWrap(true);
    capa->addWidget(explicacion);

    // Seven columns: the seventh holds idCabRMA and is hidden at column index 6, so it is neither
    // shown nor needed for elegido().
    lista = new QTableWidget(int(rmas.size()), 7);
    lista->setObjectName(QStringLiteral("ListaRMAs"));
    lista->setAccessibleName(QStringLiteral("RMAs vinculados"));
    lista->setHorizontalHeaderLabels(
        {QStringLiteral("RMA Asignado"), QStringLiteral("Cliente"), QStringLiteral("Fecha RMA"),
         QStringLiteral("Detalle Avería"), QStringLiteral("F. Reparación"),
         QStringLiteral("Detalle Reparación"), QStringLiteral("IdCabRMA")});
    lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    lista->setSelectionMode(QAbstractItemView::SingleSelection);
    // With Tab navigation off, Tab leaves the table for the buttons instead of walking its cells.
    lista->setTabKeyNavigation(false);
    lista->verticalHeader()->hide();
    lista->setColumnHidden(6, true);
    for (int i = 0; i < rmas.size(); ++i) {
        const AsignacionLinea::RMAVinculado &r = rmas.at(i);
        const QStringList valores{r.rmaAsignado,
                                  r.cliente,
                                  fecha(r.fechaRMA),
                                  r.detalleAveria,
                                  fecha(r.fechaSolucion),
                                  r.detalleReparacion,
                                  QString::number(r.idCabRMA)};
        for (int c = 0; c < valores.size(); ++c) {
            auto *item = new QTableWidgetItem(valores.at(c));
            item->setToolTip(valores.at(c));
            lista->setItem(i, c, item);
        }
    }
    lista->resizeColumnsToContents();
    // The customer and the two detail columns are clamped to 120–260 pixels after sizing to
    // contents. For example, a 600-pixel fault text becomes 260 wide, and the full text stays
    // readable in the cell's tooltip.
    for (int c : {1, 3, 5})
        lista->setColumnWidth(c, qBound(120, lista->columnWidth(c), 260));
    lista->horizontalHeader()->setStretchLastSection(true);
    // Making row 0 current lets Enter or Aceptar link the first RMA without a click.
    if (!rmas.isEmpty()) lista->selectRow(0);
    lista->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The "F5" in the caption is only a label; the key itself is handled in keyPressEvent.
    auto *copiar = new QAction(QStringLiteral("F5 - Copiar Datos"), lista);
    connect(copiar, &QAction::triggered, this, [this] { CopiarDatos(); });
    lista->addAction(copiar);
    capa->addWidget(lista, 1);

    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botonAceptar = new TbvBoton(QIcon(), QStringLiteral("&Aceptar"));
    botonAceptar->setObjectName(QStringLiteral("BotonAceptar"));
    botonAceptar->setToolTip(QStringLiteral("Vincular la incidencia al RMA marcado"));
    botonCancelar = new TbvBoton(QIcon(), QStringLiteral("&Cancelar"));
    botonCancelar->setObjectName(QStringLiteral("BotonCancelar"));
    botonCancelar->setToolTip(QStringLiteral("Dar de alta la línea en el RMA en curso"));
    // With auto-default off, no button takes Enter, so keyPressEvent alone decides what Enter
    // does.
    for (TbvBoton *b : {botonAceptar, botonCancelar}) {
        b->setAutoDefault(false);
        botones->addWidget(b);
    }
    capa->addLayout(botones);
    connect(botonAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(botonCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(lista, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);
    lista->setFocus();
    resize(860, 420);
}

const AsignacionLinea::RMAVinculado *TFormListaRMAsDeArticulo::elegido() const
{
    const int fila = lista->currentRow();
    // With no current row (currentRow() is -1), this falls back to the first RMA, and it returns
    // nullptr only when the list is empty. The pointer refers into m_rmas and lives as long as the
    // dialog.
    if (fila < 0 || fila >= m_rmas.size()) return m_rmas.isEmpty() ? nullptr : &m_rmas.first();
    return &m_rmas.at(fila);
}

bool TFormListaRMAsDeArticulo::CopiarDatos()
{
    const AsignacionLinea::RMAVinculado *r = elegido();
    if (!r) return false;
    // The lines follow the order rmaAsignado, the two dates and details, then the customer. This
    // is not the table's column order, and the hidden id is left out.
    const QStringList lineas{r->rmaAsignado,          fecha(r->fechaRMA),   r->detalleAveria,
                             fecha(r->fechaSolucion), r->detalleReparacion, r->cliente};
    bool vacio = true;
    for (const QString &l : lineas)
        if (!l.isEmpty()) vacio = false;
    // When all six values are empty, no file is written.
    if (vacio) return false;
    // The same file in the program's folder is truncated on each copy, so only the last copied row
    // remains in it.
    const QString ruta = QDir(QCoreApplication::applicationDirPath())
                             .filePath(QStringLiteral("RMA_CopiaDatosTemp.txt"));
    QFile fichero(ruta);
    // If the file cannot be opened for writing (for example, a read-only folder), nothing is shown
    // and the call returns false.
    if (!fichero.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) return false;
    QTextStream salida(&fichero);
    for (const QString &l : lineas)
        salida << l << '\n';
    fichero.close();
    // The file goes to the desktop's default handler for local .txt files.
    QDesktopServices::openUrl(QUrl::fromLocalFile(ruta));
    return true;
}

void TFormListaRMAsDeArticulo::keyPressEvent(QKeyEvent *evento)
{
    // F5 counts only with no modifier; Shift+F5 and the like fall through to QDialog.
    if (evento->key() == Qt::Key_F5 && evento->modifiers() == Qt::NoModifier) {
        CopiarDatos();
        return;
    }
    // Enter on the list marks the RMA and accepts; elsewhere it does not close the window.
    if ((evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) &&
        focusWidget() == lista) {
        accept();
        return;
    }
    // Return or Enter outside the list is swallowed, so QDialog's default-button handling cannot
    // accept or close the window.
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) return;
    // Every other key, Escape included, gets QDialog's normal handling, where Escape rejects.
    QDialog::keyPressEvent(evento);
}

} // namespace rma
