/*
 * Gives a grid view a light accessibility tree. The table interface answers row, column, selection
 * and cell questions straight from the view's model and selection model, while childCount, child
 * and indexOfChild cover only the titles and cells now on screen, which visible() works out. Cells
 * and titles are leaf interfaces made on demand by cellAt and titulo, registered with QAccessible
 * and kept by id in m_celdas and m_titulos. modelChange drops the kept ones a row or column change
 * may have made stale, and the destructor deletes whatever remains. instalar registers the factory
 * that gives this interface to TbvDBGrid objects.
 */
#include "ui/AccesibleRejilla.h"

#include "data/ConjuntoDatos.h"
#include "ui/TbvDBGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QPointer>
#include <QTableView>

namespace rma {

namespace {

// Takes its argument by value, so the replace works on a copy. Each newline becomes a space, so a
// multi-line cell or title is read as one line.
QString textoEnUnaLinea(QString texto)
{
    return texto.replace(QLatin1Char('\n'), QLatin1Char(' '));
}

// A widget without its own native window has no handle, so this falls back to the nearest native
// ancestor. A null widget, or one with no native ancestor, gives null.
QWindow *ventanaDe(const QWidget *w)
{
    if (!w) return nullptr;
    if (QWindow *v = w->windowHandle()) return v;
    const QWidget *nativo = w->nativeParentWidget();
    return nativo ? nativo->windowHandle() : nullptr;
}

// The dynamic_cast gives null when the view's interface came from another factory, so every caller
// checks the result.
AccesibleRejilla *tablaDe(QTableView *vista)
{
    return vista ? dynamic_cast<AccesibleRejilla *>(QAccessible::queryAccessibleInterface(vista))
                 : nullptr;
}

// What a cell and a title have in common: an object without children whose parent is the grid.
class HojaRejilla : public QAccessibleInterface
{
public:
    // Leaves never own the view; they only watch it.
    explicit HojaRejilla(QTableView *vista) : m_vista(vista) {}
    const QTableView *vista() const { return m_vista; }

    // No QObject stands behind a leaf, so QAccessible knows it only by the id it was registered
    // under.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return ventanaDe(m_vista); }
    QAccessibleInterface *parent() const override
    {
        // For a TbvDBGrid this lookup reaches the AccesibleRejilla made by the factory.
        return m_vista ? QAccessible::queryAccessibleInterface(m_vista.data()) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

protected:
    // QPointer turns null once the view is destroyed, which each isValid checks before touching
    // the view.
    QPointer<QTableView> m_vista;
};

// One cell of the grid: its text and state come from the model each time they are asked for.
class CeldaAccesible : public HojaRejilla,
                       public QAccessibleTableCellInterface,
                       public QAccessibleActionInterface
{
public:
    CeldaAccesible(QTableView *vista, const QModelIndex &indice) : HojaRejilla(vista), m_indice(indice)
    {
    }

    // Still the cell at this row and column of the grid's model.
    bool en(int fila, int columna) const
    {
        // Example: a cell kept under (5, 2) whose row became 6 after an insertion reports row 6
        // here, so cellAt(5, 2) makes a new cell.
        return isValid() && m_indice.row() == fila && m_indice.column() == columna;
    }

    bool isValid() const override
    {
        // Also false after the view gets another model, because the persistent index still points
        // into the old one.
        return m_vista && m_indice.isValid() && m_indice.model() == m_vista->model();
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    void setText(QAccessible::Text, const QString &) override {}

    QString text(QAccessible::Text t) const override
    {
        if (!isValid()) return {};
        if (t == QAccessible::Description)
            return m_indice.data(Qt::AccessibleDescriptionRole).toString();
        if (t != QAccessible::Name) return {};
        // The name prefers the model's accessible text and falls back to the displayed text.
        QString texto = m_indice.data(Qt::AccessibleTextRole).toString();
        if (texto.isEmpty()) texto = m_indice.data(Qt::DisplayRole).toString();
        return textoEnUnaLinea(texto);
    }

    QRect rect() const override
    {
        if (!isValid()) return {};
        // visualRect is in viewport coordinates and is null when the cell is not laid out; adding
        // the viewport's screen origin turns it into screen coordinates.
        QRect r = m_vista->visualRect(m_indice);
        if (r.isNull()) return {};
        return r.translated(m_vista->viewport()->mapToGlobal(QPoint(0, 0)));
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        if (!m_vista->isVisible()) s.invisible = true;
        // Set when the cell has been scrolled out of the viewport.
        if (!m_vista->viewport()->rect().intersects(m_vista->visualRect(m_indice)))
            s.offscreen = true;
        const Qt::ItemFlags f = m_indice.flags();
        if (!(f & Qt::ItemIsEnabled)) s.disabled = true;
        // Editable needs both the item flag and at least one edit trigger on the view, since
        // without a trigger the user cannot start editing.
        if (f & Qt::ItemIsEditable && m_vista->editTriggers() != QAbstractItemView::NoEditTriggers)
            s.editable = true;
        s.focusable = true;
        s.focused = m_vista->hasFocus() && m_vista->currentIndex() == m_indice;
        s.selectable = m_vista->selectionMode() != QAbstractItemView::NoSelection;
        s.selected = isSelected();
        // Any valid check-state value makes the cell checkable; only Qt::Checked counts as
        // checked, so a partly checked cell reads as unchecked.
        const QVariant casilla = m_indice.data(Qt::CheckStateRole);
        if (casilla.isValid()) {
            s.checkable = true;
            s.checked = casilla.toInt() == Qt::Checked;
        }
        return s;
    }

    // With multiple inheritance each base sits at its own address, so the static_cast picks the
    // right subobject pointer.
    void *interface_cast(QAccessible::InterfaceType tipo) override
    {
        if (tipo == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface *>(this);
        if (tipo == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface *>(this);
        return nullptr;
    }

    // QAccessibleTableCellInterface
    bool isSelected() const override
    {
        return isValid() && m_vista->selectionModel() &&
               m_vista->selectionModel()->isSelected(m_indice);
    }
    QList<QAccessibleInterface *> columnHeaderCells() const override
    {
        AccesibleRejilla *tabla = isValid() ? tablaDe(m_vista) : nullptr;
        // Goes through the grid's title cache, so the header cell given here is the same object
        // child() returns.
        QAccessibleInterface *t = tabla ? tabla->titulo(m_indice.column()) : nullptr;
        return t ? QList<QAccessibleInterface *>{t} : QList<QAccessibleInterface *>{};
    }
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_indice.column(); }
    int rowIndex() const override { return m_indice.row(); }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return parent(); }

    // QAccessibleActionInterface: a reader can take the user to the cell.
    QStringList actionNames() const override { return {setFocusAction()}; }
    void doAction(const QString &accion) override
    {
        // Any other action name, or a cell whose row or model is gone, is ignored.
        if (accion != setFocusAction() || !isValid()) return;
        // Setting the current index first lets scrollTo and the focus land on the cell the reader
        // named.
        m_vista->setCurrentIndex(m_indice);
        m_vista->scrollTo(m_indice);
        m_vista->setFocus(Qt::OtherFocusReason);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    // A persistent index follows its row when rows are inserted or removed before it, and becomes
    // invalid when its row is removed or the model is reset.
    QPersistentModelIndex m_indice;
};

// The title of one column.
class TituloAccesible : public HojaRejilla
{
public:
    TituloAccesible(QTableView *vista, int columna) : HojaRejilla(vista), m_columna(columna) {}

    int columna() const { return m_columna; }

    bool isValid() const override
    {
        // A title becomes invalid when the model no longer has its column, as after a reset to
        // fewer columns.
        return m_vista && m_vista->model() && m_columna < m_vista->model()->columnCount();
    }
    QAccessible::Role role() const override { return QAccessible::ColumnHeader; }
    void setText(QAccessible::Text, const QString &) override {}

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !isValid()) return {};
        return textoEnUnaLinea(
            m_vista->model()->headerData(m_columna, Qt::Horizontal, Qt::DisplayRole).toString());
    }

    QRect rect() const override
    {
        if (!isValid()) return {};
        const QHeaderView *h = m_vista->horizontalHeader();
        if (h->isHidden()) return {};
        const QPoint origen = h->viewport()->mapToGlobal(QPoint(0, 0));
        // sectionViewportPosition already subtracts the horizontal scroll; the height is the whole
        // header's.
        return QRect(origen.x() + h->sectionViewportPosition(m_columna), origen.y(),
                     h->sectionSize(m_columna), h->height());
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        const QHeaderView *h = m_vista->horizontalHeader();
        if (!h->isVisible() || h->isSectionHidden(m_columna)) s.invisible = true;
        const int x = h->sectionViewportPosition(m_columna);
        // Example: a section at x = -80 that is 80 px wide ends at 0, so it is wholly scrolled off
        // to the left.
        if (x + h->sectionSize(m_columna) <= 0 || x >= h->viewport()->width()) s.offscreen = true;
        return s;
    }

private:
    int m_columna;
};

// Row goes to the high 32 bits, column to the low ones; the quint32 casts stop a negative value
// from sign-extending over the other half. Example: row 3, column 5 gives 0x0000000300000005.
quint64 clave(int fila, int columna)
{
    return (static_cast<quint64>(static_cast<quint32>(fila)) << 32) |
           static_cast<quint32>(columna);
}

// Recovers the row from the high half, which olvidarCeldas uses to pick keys by row.
int filaDeClave(quint64 clave)
{
    return static_cast<int>(static_cast<quint32>(clave >> 32));
}

QAccessibleInterface *fabrica(const QString &clase, QObject *objeto)
{
    // Answers only for TbvDBGrid's own class name and an object that casts to it; otherwise
    // returns null and leaves the object to other factories.
    if (clase == QLatin1String(TbvDBGrid::staticMetaObject.className()))
        if (auto *rejilla = qobject_cast<TbvDBGrid *>(objeto)) return new AccesibleRejilla(rejilla);
    return nullptr;
}

} // namespace

AccesibleRejilla::AccesibleRejilla(QTableView *vista) : QAccessibleObject(vista) {}

AccesibleRejilla::~AccesibleRejilla()
{
    // Cells and titles are registered with QAccessible by id and would otherwise outlive the
    // table.
    for (QAccessible::Id id : std::as_const(m_celdas))
        QAccessible::deleteAccessibleInterface(id);
    for (QAccessible::Id id : std::as_const(m_titulos))
        QAccessible::deleteAccessibleInterface(id);
}

void AccesibleRejilla::instalar()
{
    // A function-local static runs its initializer once, so repeated calls install the factory
    // only once.
    static const bool instalada = [] {
        QAccessible::installFactory(fabrica);
        return true;
    }();
    Q_UNUSED(instalada);
}

QTableView *AccesibleRejilla::vista() const
{
    // object() is the view given to the constructor, which is why the static_cast holds.
    return static_cast<QTableView *>(object());
}

QHeaderView *AccesibleRejilla::titulos() const
{
    return vista() ? vista()->horizontalHeader() : nullptr;
}

bool AccesibleRejilla::isValid() const
{
    return QAccessibleObject::isValid() && vista();
}

QAccessible::State AccesibleRejilla::state() const
{
    QAccessible::State s;
    const QTableView *v = vista();
    if (!v) {
        s.invalid = true;
        return s;
    }
    if (!v->isVisible()) s.invisible = true;
    if (!v->isEnabled()) s.disabled = true;
    if (v->focusPolicy() != Qt::NoFocus) s.focusable = true;
    if (v->hasFocus()) s.focused = true;
    const auto modo = v->selectionMode();
    // Both multi and extended modes let several cells be selected; only extended also selects
    // ranges.
    s.multiSelectable =
        modo == QAbstractItemView::MultiSelection || modo == QAbstractItemView::ExtendedSelection;
    s.extSelectable = modo == QAbstractItemView::ExtendedSelection;
    return s;
}

QString AccesibleRejilla::text(QAccessible::Text t) const
{
    const QTableView *v = vista();
    if (!v) return {};
    // Name and description come from the widget's accessible properties, not from the model.
    if (t == QAccessible::Name) return v->accessibleName();
    if (t == QAccessible::Description) return v->accessibleDescription();
    return {};
}

QRect AccesibleRejilla::rect() const
{
    const QTableView *v = vista();
    if (!v || !v->isVisible()) return {};
    return QRect(v->mapToGlobal(QPoint(0, 0)), v->size());
}

QAccessibleInterface *AccesibleRejilla::parent() const
{
    const QTableView *v = vista();
    if (!v) return nullptr;
    QObject *padre = v->parent();
    // A view without a parent hangs directly under the application's interface.
    return QAccessible::queryAccessibleInterface(padre ? padre : qApp);
}

AccesibleRejilla::Visible AccesibleRejilla::visible() const
{
    Visible r;
    const QTableView *v = vista();
    if (!v || !v->model()) return r;
    const QHeaderView *h = v->horizontalHeader();
    const int ancho = v->viewport()->width();
    // Maps the viewport's left and right pixels to visual positions and walks the positions
    // between them, converting each to its model column and skipping hidden ones, so moved columns
    // come out in screen order. No column under the left edge gives no columns.
    if (ancho > 0 && h->count() > 0) {
        const int primera = h->visualIndexAt(0);
        int ultima = h->visualIndexAt(ancho - 1);
        // Past the last section visualIndexAt gives -1, so the last position is used.
        if (ultima < 0) ultima = h->count() - 1;
        for (int i = qMax(0, primera); primera >= 0 && i <= ultima; ++i) {
            const int columna = h->logicalIndex(i);
            if (!h->isSectionHidden(columna)) r.columnas.append(columna);
        }
    }
    const QHeaderView *vh = v->verticalHeader();
    const int alto = v->viewport()->height();
    if (alto > 0 && vh->count() > 0) {
        const int primera = vh->visualIndexAt(0);
        int ultima = vh->visualIndexAt(alto - 1);
        if (ultima < 0) ultima = vh->count() - 1;
        // Rows stay visual positions. Example: viewport 300 px high, rows 20 px, scrolled to row
        // 10: primera 10, ultima 24, filas 15.
        if (primera >= 0) {
            r.primeraFila = primera;
            r.filas = ultima - primera + 1;
        }
    }
    return r;
}

int AccesibleRejilla::childCount() const
{
    const Visible v = visible();
    const qsizetype titulosVisibles = titulos() && !titulos()->isHidden() ? v.columnas.size() : 0;
    // Example: 6 visible columns, 15 rows and a shown header give 6 + 90 = 96 children.
    return static_cast<int>(titulosVisibles + v.columnas.size() * v.filas);
}

QAccessibleInterface *AccesibleRejilla::child(int indice) const
{
    const Visible v = visible();
    const int columnas = static_cast<int>(v.columnas.size());
    if (indice < 0 || columnas == 0) return nullptr;
    // Same layout as childCount: titles first, then the cells row by row. Example: 6 columns,
    // header shown, indice 20 becomes 14, which is row 2, column slot 2.
    if (titulos() && !titulos()->isHidden()) {
        if (indice < columnas) return titulo(v.columnas[indice]);
        indice -= columnas;
    }
    const int fila = indice / columnas;
    if (fila >= v.filas) return nullptr;
    // primeraFila is a visual position, so logicalIndex turns it back into the model row that
    // cellAt wants.
    return cellAt(vista()->verticalHeader()->logicalIndex(v.primeraFila + fila),
                  v.columnas[indice % columnas]);
}

int AccesibleRejilla::indexOfChild(const QAccessibleInterface *hijo) const
{
    // The inverse of child(): anything not on screen, or not from this grid, gives -1 even when it
    // is one of this grid's cells.
    if (!hijo || !vista()) return -1;
    const Visible v = visible();
    const int columnas = static_cast<int>(v.columnas.size());
    const int titulosVisibles = titulos() && !titulos()->isHidden() ? columnas : 0;
    if (const auto *t = dynamic_cast<const TituloAccesible *>(hijo)) {
        if (t->vista() != vista() || titulosVisibles == 0) return -1;
        return static_cast<int>(v.columnas.indexOf(t->columna()));
    }
    if (const auto *c = dynamic_cast<const CeldaAccesible *>(hijo)) {
        if (c->vista() != vista() || !c->isValid()) return -1;
        const int columna = static_cast<int>(v.columnas.indexOf(c->columnIndex()));
        // The cell's model row becomes a visual position, counted from the first row on screen.
        const int fila = vista()->verticalHeader()->visualIndex(c->rowIndex()) - v.primeraFila;
        if (columna < 0 || fila < 0 || fila >= v.filas) return -1;
        return titulosVisibles + fila * columnas + columna;
    }
    return -1;
}

QAccessibleInterface *AccesibleRejilla::childAt(int x, int y) const
{
    QTableView *v = vista();
    if (!v) return nullptr;
    const QPoint global(x, y);
    const QHeaderView *h = v->horizontalHeader();
    const QPoint enTitulos = h->viewport()->mapFromGlobal(global);
    // The header lies outside the cells' viewport, so it is tested first; x and y are screen
    // coordinates.
    if (h->isVisible() && h->viewport()->rect().contains(enTitulos)) {
        const int columna = h->logicalIndexAt(enTitulos.x());
        return columna >= 0 ? titulo(columna) : nullptr;
    }
    const QPoint enCeldas = v->viewport()->mapFromGlobal(global);
    if (!v->viewport()->rect().contains(enCeldas)) return nullptr;
    const QModelIndex i = v->indexAt(enCeldas);
    return i.isValid() ? cellAt(i.row(), i.column()) : nullptr;
}

QAccessibleInterface *AccesibleRejilla::focusChild() const
{
    const QTableView *v = vista();
    // Only the current cell counts, and only while the view itself has the focus.
    if (!v || !v->hasFocus() || !v->currentIndex().isValid()) return nullptr;
    return cellAt(v->currentIndex().row(), v->currentIndex().column());
}

void *AccesibleRejilla::interface_cast(QAccessible::InterfaceType tipo)
{
    // The static_cast gives the address of the table-interface base, as QAccessible expects.
    if (tipo == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface *>(this);
    return nullptr;
}

QAccessibleInterface *AccesibleRejilla::cellAt(int fila, int columna) const
{
    QTableView *v = vista();
    const QAbstractItemModel *m = v ? v->model() : nullptr;
    // Bounds use the model under the view's root index, so a row or column outside it gives null
    // instead of a cell.
    if (!m || fila < 0 || columna < 0 || fila >= m->rowCount(v->rootIndex()) ||
        columna >= m->columnCount(v->rootIndex()))
        return nullptr;
    const quint64 k = clave(fila, columna);
    const auto it = m_celdas.constFind(k);
    if (it != m_celdas.constEnd()) {
        // Without a reader listening the grid sends no model changes: a cell whose row moved
        // or whose model was reset is made again.
        auto *celda = static_cast<CeldaAccesible *>(QAccessible::accessibleInterface(*it));
        // A kept cell is reused only while it still sits at the asked row and column.
        if (celda && celda->en(fila, columna)) return celda;
        QAccessible::deleteAccessibleInterface(*it);
        m_celdas.remove(k);
    }
    auto *celda = new CeldaAccesible(v, m->index(fila, columna, v->rootIndex()));
    // QAccessible now owns the cell; only its id is kept here.
    m_celdas.insert(k, QAccessible::registerAccessibleInterface(celda));
    return celda;
}

QAccessibleInterface *AccesibleRejilla::titulo(int columna) const
{
    QTableView *v = vista();
    if (!v || !v->model() || columna < 0 || columna >= v->model()->columnCount(v->rootIndex()))
        return nullptr;
    const auto it = m_titulos.constFind(columna);
    // Titles are not checked again here; modelChange drops them when the columns may have changed.
    if (it != m_titulos.constEnd()) return QAccessible::accessibleInterface(*it);
    auto *t = new TituloAccesible(v, columna);
    m_titulos.insert(columna, QAccessible::registerAccessibleInterface(t));
    return t;
}

QString AccesibleRejilla::columnDescription(int columna) const
{
    const QTableView *v = vista();
    if (!v || !v->model()) return {};
    return textoEnUnaLinea(v->model()->headerData(columna, Qt::Horizontal).toString());
}

int AccesibleRejilla::columnCount() const
{
    const QTableView *v = vista();
    return v && v->model() ? v->model()->columnCount(v->rootIndex()) : 0;
}

int AccesibleRejilla::rowCount() const
{
    const QTableView *v = vista();
    return v && v->model() ? v->model()->rowCount(v->rootIndex()) : 0;
}

int AccesibleRejilla::selectedCellCount() const
{
    const QTableView *v = vista();
    // Counts every selected index, so a row of 58 selected columns counts 58 cells.
    return v && v->selectionModel() ? static_cast<int>(v->selectionModel()->selectedIndexes().size())
                                    : 0;
}

int AccesibleRejilla::selectedRowCount() const
{
    // The selection model's selectedRows lists only rows whose every column is selected.
    return static_cast<int>(selectedRows().size());
}

QList<QAccessibleInterface *> AccesibleRejilla::selectedCells() const
{
    QList<QAccessibleInterface *> celdas;
    const QTableView *v = vista();
    if (!v || !v->selectionModel()) return celdas;
    const QModelIndexList indices = v->selectionModel()->selectedIndexes();
    for (const QModelIndex &i : indices)
        if (QAccessibleInterface *c = cellAt(i.row(), i.column())) celdas.append(c);
    return celdas;
}

QList<int> AccesibleRejilla::selectedRows() const
{
    QList<int> filas;
    const QTableView *v = vista();
    if (!v || !v->selectionModel()) return filas;
    const QModelIndexList indices = v->selectionModel()->selectedRows();
    for (const QModelIndex &i : indices)
        filas.append(i.row());
    return filas;
}

bool AccesibleRejilla::isRowSelected(int fila) const
{
    const QTableView *v = vista();
    return v && v->selectionModel() && v->selectionModel()->isRowSelected(fila, v->rootIndex());
}

bool AccesibleRejilla::selectRow(int fila)
{
    QTableView *v = vista();
    if (!v || !v->model() || !v->selectionModel() || fila < 0 || fila >= rowCount() ||
        v->selectionMode() == QAbstractItemView::NoSelection)
        return false;
    // In single-selection mode the old selection is cleared first, so only this row ends up
    // selected.
    if (v->selectionMode() == QAbstractItemView::SingleSelection) v->clearSelection();
    // The Rows flag spreads the selection from the index in column 0 across the whole row.
    v->selectionModel()->select(v->model()->index(fila, 0, v->rootIndex()),
                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
    return true;
}

bool AccesibleRejilla::unselectRow(int fila)
{
    QTableView *v = vista();
    // Unlike selectRow, no selection mode is checked; deselecting is always accepted for a row in
    // range.
    if (!v || !v->model() || !v->selectionModel() || fila < 0 || fila >= rowCount()) return false;
    v->selectionModel()->select(v->model()->index(fila, 0, v->rootIndex()),
                                QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    return true;
}

void AccesibleRejilla::modelChange(QAccessibleTableModelChangeEvent *evento)
{
    switch (evento->modelChangeType()) {
    case QAccessibleTableModelChangeEvent::DataChanged:
        // Nothing is dropped on a data change.
        break; // cells read the model each time
    case QAccessibleTableModelChangeEvent::RowsInserted:
    case QAccessibleTableModelChangeEvent::RowsRemoved:
        // Rows read as the list scrolls are added at the end and leave every made cell alone.
        olvidarCeldas(evento->firstRow());
        break;
    default:
        // Any other change, such as columns moving or a reset, drops every cell and title.
        olvidarCeldas(0);
        olvidarTitulos();
        break;
    }
}

void AccesibleRejilla::olvidarCeldas(int desdeFila)
{
    for (auto it = m_celdas.begin(); it != m_celdas.end();) {
        if (filaDeClave(it.key()) >= desdeFila) {
            QAccessible::deleteAccessibleInterface(it.value());
            // erase returns the next iterator, so the walk goes on without skipping an entry.
            it = m_celdas.erase(it);
        } else {
            ++it;
        }
    }
}

void AccesibleRejilla::olvidarTitulos()
{
    for (QAccessible::Id id : std::as_const(m_titulos))
        QAccessible::deleteAccessibleInterface(id);
    // Clearing the hash lets titulo make fresh titles for the new columns.
    m_titulos.clear();
}

} // namespace rma
