/*
 * Wraps a ModeloConjuntoDatos over a data set in an identity proxy that shapes what the search
 * grid shows. The source model turns the set-up's field names into columns. data() reads each
 * value straight from the data set by row and field index, and returns display text, check state,
 * colour or alignment from the field's type. Titles and widths come from the ColumnaScan entries,
 * matched to a column's field by name regardless of case, so setColumnas must run before headers
 * or widths mean anything. setCampoOrdenacion only repaints the text colour.
 */
#include "resolucion/pantallas/TbvScanModelo.h"

#include "data/Campo.h"
#include "data/ConjuntoDatos.h"
#include "data/ModeloConjuntoDatos.h"
#include "data/Numerico.h"

#include <QBrush>
#include <QColor>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

namespace rma {

// Trims the two-decimal text: "1.200,00" becomes "1.200" and "12,50" becomes "12,5", while "12,35"
// stays. The comma test keeps a text that has no decimal part from losing a trailing zero.
QString textoNumeroScan(double valor)
{
    QString t = formatearNumero(valor, 2);
    if (t.endsWith(QStringLiteral(",00")))
        t.chop(3);
    else if (t.contains(QLatin1Char(',')) && t.endsWith(QLatin1Char('0')))
        t.chop(1);
    return t;
}

// The source model is parented to the proxy, so it lives and dies with it.
TbvScanModelo::TbvScanModelo(ConjuntoDatos *conjunto, QObject *parent)
    : QIdentityProxyModel(parent), m_origen(new ModeloConjuntoDatos(conjunto, this))
{
    setSourceModel(m_origen);
}

// The whole set-up is kept for titles and widths; only the field names, in set-up order, go to the
// source model, which decides the columns.
void TbvScanModelo::setColumnas(const QVector<ColumnaScan> &columnas)
{
    m_columnas = columnas;
    QStringList campos;
    for (const ColumnaScan &c : columnas)
        campos.append(c.campo);
    m_origen->setColumnas(campos);
}

// Only the colour depends on the search field, so the signal names only ForegroundRole and spans
// every cell; an empty grid needs no repaint.
void TbvScanModelo::setCampoOrdenacion(const QString &campo)
{
    m_campoOrdenacion = campo;
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                           {Qt::ForegroundRole});
}

// The field comes from the mapped source column, and a column without a field falls back to the
// base model. The value is read from the data set itself rather than through the source model's
// data().
QVariant TbvScanModelo::data(const QModelIndex &index, int role) const
{
    if (!index.isValid()) return {};
    const Campo *campo = m_origen->campoDeColumna(mapToSource(index).column());
    if (!campo) return QIdentityProxyModel::data(index, role);
    // Small-integer and boolean fields show no text, only a check: non-zero is Checked, zero or
    // null is Unchecked.
    const bool casilla = campo->tipo() == TipoDato::Entero16 || campo->tipo() == TipoDato::Logico;
    const QVariant valor = m_origen->conjunto()->valorEnFila(index.row(), campo->indice());
    switch (role) {
    case Qt::DisplayRole:
        if (casilla) return {};
        // A null value shows as empty text for every type, before any number or date formatting.
        if (valor.isNull()) return QString();
        if (campo->tipo() == TipoDato::Flotante) return textoNumeroScan(valor.toDouble());
        if (campo->tipo() == TipoDato::Numerico)
            return textoNumeroScan(valor.value<Numerico>().aDouble());
        if (campo->tipo() == TipoDato::FechaHora)
            return valor.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
        if (campo->tipo() == TipoDato::Fecha)
            return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        return QIdentityProxyModel::data(index, role);
    case Qt::CheckStateRole:
        if (!casilla) return {};
        return valor.toInt() != 0 ? Qt::Checked : Qt::Unchecked;
    case Qt::ForegroundRole:
        // The comparison ignores case, so "nombre" as the search field still colours the NOMBRE
        // column.
        if (campo->nombre().compare(m_campoOrdenacion, Qt::CaseInsensitive) == 0)
            return QBrush(QColor(Qt::darkBlue));
        return {};
    case Qt::TextAlignmentRole:
        if (campo->esNumerico() && !casilla)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return QIdentityProxyModel::data(index, role);
    }
}

// The title is the trimmed title of the set-up entry whose field matches the column; a column with
// no entry keeps the source model's header.
QVariant TbvScanModelo::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        const Campo *campo = m_origen->campoDeColumna(section);
        for (const ColumnaScan &c : m_columnas)
            if (campo && c.campo.compare(campo->nombre(), Qt::CaseInsensitive) == 0)
                return c.titulo.trimmed();
    }
    return QIdentityProxyModel::headerData(section, orientation, role);
}

// Editing and user checking are removed, so the check boxes only show values and the grid stays
// read-only.
Qt::ItemFlags TbvScanModelo::flags(const QModelIndex &index) const
{
    return QIdentityProxyModel::flags(index) & ~(Qt::ItemIsEditable | Qt::ItemIsUserCheckable);
}

void TbvScanModelo::aplicarAnchos(QTableView *rejilla) const
{
    // Six pixels per unit of width, as the window's own width is reckoned, so the columns of
    // the set-up fill the window; never narrower than the title.
    // A grid wider than the window is narrowed as a whole, titles kept readable.
    const QFontMetrics metricas = rejilla->horizontalHeader()->fontMetrics();
    // Columns with no matching set-up entry keep width 0 and are left at their current width
    // below.
    QVector<int> anchos(columnCount(), 0), minimos(columnCount(), 0);
    int total = 0;
    for (int i = 0; i < columnCount(); ++i) {
        const Campo *campo = m_origen->campoDeColumna(i);
        for (const ColumnaScan &c : m_columnas) {
            if (!campo || c.campo.compare(campo->nombre(), Qt::CaseInsensitive) != 0) continue;
            minimos[i] = metricas.horizontalAdvance(c.titulo.trimmed()) + 16;
            // For example, a set-up width of 30 gives 180 px, unless the title plus its 16 px
            // margin is wider.
            anchos[i] = qMax(c.ancho * 6, minimos[i]);
        }
        total += anchos[i];
    }
    // The excess comes out of the wide (name-like) columns; codes keep their width.
    const int disponible =
        rejilla->viewport()->width() - rejilla->verticalScrollBar()->sizeHint().width();
    constexpr int kEstrecha = 130;
    int holgura = 0;
    for (int a : anchos)
        holgura += qMax(0, a - kEstrecha);
    const int exceso = total - disponible;
    for (int i = 0; i < columnCount(); ++i) {
        if (anchos[i] <= 0) continue;
        int ancho = anchos[i];
        if (exceso > 0 && holgura > 0 && ancho > kEstrecha)
            ancho -= qMin(ancho - kEstrecha, exceso * (ancho - kEstrecha) / holgura + 1);
        // The title minimum wins over the shrink, so a grid can still end up wider than the
        // window.
        rejilla->setColumnWidth(i, qMax(minimos[i], ancho));
    }
}

} // namespace rma
