/*
 * Lists the warehouses offered in a two-column, single-row-select grid (code, name). The id of
 * each warehouse is stored on its code cell under Qt::UserRole. Accepting by button, Enter or
 * double click leaves the current row in place, and almacenElegido reads the id back from that
 * row.
 */
#include "data/pantallas/TFormSeleccionAlmacen.h"

#include "data/Mensajes.h"
#include "data/pantallas/DialogosComunes.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace rma {

TFormSeleccionAlmacen::TFormSeleccionAlmacen(const DatosEleccionAlmacen &datos, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormSeleccionAlmacen"));
    // The caption is trimmed of surrounding spaces.
    setWindowTitle(datos.titulo.trimmed());

    Rejilla = new QTableWidget(static_cast<int>(datos.almacenes.size()), 2, this);
    Rejilla->setObjectName(QStringLiteral("Rejilla"));
    Rejilla->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Almacén")});
    Rejilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    Rejilla->setSelectionMode(QAbstractItemView::SingleSelection);
    Rejilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Rejilla->verticalHeader()->hide();
    Rejilla->horizontalHeader()->setStretchLastSection(true);
    for (int i = 0; i < datos.almacenes.size(); ++i) {
        const AlmacenElegible &a = datos.almacenes[i];
        auto *codigo = new QTableWidgetItem(a.codigo);
        // The id travels hidden on the code cell: the grid shows code and name, and almacenElegido
        // reads the id from column 0 of the current row.
        codigo->setData(Qt::UserRole, a.id);
        Rejilla->setItem(i, 0, codigo);
        Rejilla->setItem(i, 1, new QTableWidgetItem(a.nombre));
    }
    // The first row is selected so that an accept with no click still returns a warehouse. With an
    // empty list no row exists and almacenElegido returns 0.
    if (Rejilla->rowCount() > 0) Rejilla->selectRow(0);
    LabelAlmacenes = new QLabel(QStringLiteral("&Almacenes"), this);
    LabelAlmacenes->setBuddy(Rejilla);

    BotonAceptar = crearBoton(TextosMensajes::Aceptar, QStringLiteral("BotonAceptar"), this, true);
    BotonCancelar = crearBoton(TextosMensajes::Cancelar, QStringLiteral("BotonCancelar"), this);
    connect(BotonAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(BotonCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // A double click makes the clicked cell current before accept, so the warehouse returned is
    // the one clicked.
    connect(Rejilla, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);

    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BotonAceptar);
    botones->addWidget(BotonCancelar);
    auto *todo = new QVBoxLayout(this);
    todo->addWidget(LabelAlmacenes);
    todo->addWidget(Rejilla, 1);
    todo->addLayout(botones);
    resize(420, 360);
    // The grid starts with the focus, so the arrow keys move through the warehouses at once.
    Rejilla->setFocus();
}

int TFormSeleccionAlmacen::almacenElegido() const
{
    // currentRow is -1 when no cell is current, which gives 0.
    const int fila = Rejilla->currentRow();
    const QTableWidgetItem *item = fila >= 0 ? Rejilla->item(fila, 0) : nullptr;
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

} // namespace rma
