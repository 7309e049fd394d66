#pragma once

#include <QAbstractTableModel>
#include <QPointer>

namespace rma {

class ConjuntoDatos;
class Campo;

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

    bool editable() const { return m_editable; }
    void setEditable(bool e) { m_editable = e; }

private:
    void reconstruirColumnas();
    QString textoCelda(int fila, int columna) const;

    QPointer<ConjuntoDatos> m_conjunto;
    QStringList m_nombresPedidos;
    QVector<int> m_columnas; // field index per column
    bool m_editable = false;
};

} // namespace rma
