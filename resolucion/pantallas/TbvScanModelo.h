#pragma once

#include "resolucion/BusquedaScan.h"

#include <QIdentityProxyModel>
#include <QVector>

class QTableView;

namespace rma {

class ConjuntoDatos;
class ModeloConjuntoDatos;

// The grid of the search windows: the columns of the set-up with their titles, small-integer
// and boolean columns as check boxes, numbers "#,##0.##", dates dd/mm/yyyy, and the column
// the search uses drawn navy.
class TbvScanModelo : public QIdentityProxyModel
{
    Q_OBJECT

public:
    explicit TbvScanModelo(ConjuntoDatos *conjunto, QObject *parent = nullptr);

    void setColumnas(const QVector<ColumnaScan> &columnas);
    void setCampoOrdenacion(const QString &campo);
    ModeloConjuntoDatos *origen() const { return m_origen; }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Column widths from the set-up (characters of the grid's font).
    void aplicarAnchos(QTableView *rejilla) const;

private:
    ModeloConjuntoDatos *m_origen;
    QVector<ColumnaScan> m_columnas;
    QString m_campoOrdenacion;
};

// Text of a number with up to two decimals, Spanish separators ("#,##0.##").
QString textoNumeroScan(double valor);

} // namespace rma
