#pragma once

#include <QAccessibleObject>
#include <QHash>

class QHeaderView;
class QTableView;

namespace rma {

// What screen readers see of a module grid (TbvDBGrid): a table whose children are only the
// column titles and the cells on the screen, where Qt's own table lists every cell of every
// row read so far. A reader that walks a window's tree when it appears (screen readers and
// inspectors do) asks several questions per object; with every cell a child, a list of a few
// dozen rows of 58 columns took it seconds, during which the program answered nothing else.
//
// Every cell stays reachable through the table interface (row and column counts, the cell at
// any row and column, its titles), and the grid announces its current cell (focus) and its
// selection with the cell's own object, so the focused cell is always known; the table says it
// manages its descendants (AT-SPI), which tells readers that its children come and go.
//
// Cells and titles are made when first asked for and kept until the rows or columns change.
class AccesibleRejilla : public QAccessibleObject, public QAccessibleTableInterface
{
public:
    explicit AccesibleRejilla(QTableView *vista);
    ~AccesibleRejilla() override;

    // Makes every TbvDBGrid use this interface; call once QApplication exists.
    static void instalar();

    QTableView *vista() const;
    QHeaderView *titulos() const;

    // QAccessibleInterface
    bool isValid() const override;
    QAccessible::Role role() const override { return QAccessible::Table; }
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int indice) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface *hijo) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;
    void *interface_cast(QAccessible::InterfaceType tipo) override;

    // QAccessibleTableInterface
    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int fila, int columna) const override;
    QString columnDescription(int columna) const override;
    QString rowDescription(int) const override { return {}; }
    int columnCount() const override;
    int rowCount() const override;
    int selectedCellCount() const override;
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override;
    QList<QAccessibleInterface *> selectedCells() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override;
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int fila) const override;
    bool selectRow(int fila) override;
    bool selectColumn(int) override { return false; }
    bool unselectRow(int fila) override;
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *evento) override;

    // The title of a column (model column), made when first asked for.
    QAccessibleInterface *titulo(int columna) const;

private:
    // What is on the screen: the model columns in the order shown, and the rows.
    struct Visible
    {
        QList<int> columnas;
        int primeraFila = 0;
        int filas = 0;
    };
    Visible visible() const;
    void olvidarCeldas(int desdeFila);
    void olvidarTitulos();

    // Made interfaces by (row, column) and by column; the ids of QAccessible's registry.
    mutable QHash<quint64, QAccessible::Id> m_celdas;
    mutable QHash<int, QAccessible::Id> m_titulos;
};

} // namespace rma
