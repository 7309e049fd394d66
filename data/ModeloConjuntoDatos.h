#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QPointer>
#include <QStringList>

#include <functional>

namespace rma {

class ConjuntoDatos;
class Campo;

// How a grid presents some cells beyond the field's own text: flags kept as small integers
// shown as check boxes, codes shown as their texts, and the look of whole rows.
struct PresentacionCeldas
{
    QStringList camposCasilla;
    QHash<QString, QHash<QString, QString>> textosCodigos; // field -> code -> text
    // Qt::FontRole, Qt::ForegroundRole... of a row; an invalid value leaves the default.
    std::function<QVariant(int fila, int rol)> estiloFila;
};

// A table model over a dataset for grids: one column per visible field, rows fetched in chunks
// as the view scrolls, display text through the field's descriptor. Editing a cell edits the
// dataset's row (the dataset's rules still run on post).
class ModeloConjuntoDatos : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit ModeloConjuntoDatos(ConjuntoDatos *conjunto, QObject *parent = nullptr);

    ConjuntoDatos *conjunto() const { return m_conjunto; }
    Campo *campoDeColumna(int columna) const;
    int columnaDeCampo(const QString &nombre) const;
    // Which fields are shown, in order (empty = every visible field).
    void setColumnas(const QStringList &campos);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    // Kept by the grid, which outlives its models.
    void setPresentacion(const PresentacionCeldas *p) { m_presentacion = p; }

    bool editable() const { return m_editable; }
    void setEditable(bool e) { m_editable = e; }

private:
    void reconstruirColumnas();
    QString textoCelda(int fila, int columna) const;

    QPointer<ConjuntoDatos> m_conjunto;
    QStringList m_nombresPedidos;
    QVector<int> m_columnas; // field index per column
    bool m_editable = false;
    const PresentacionCeldas *m_presentacion = nullptr;
};

} // namespace rma
