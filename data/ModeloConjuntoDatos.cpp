/*
 * Exposes a dataset to Qt item views as a flat table. The constructor ties the dataset's open,
 * close and reset signals to a full model reset that rebuilds the column map, and its row signals
 * to the matching insert, remove and change notifications. The column map m_columnas turns each
 * view column into a field index, and the data, header, flags and edit calls go through
 * campoDeColumna to reach the field. Rows arrive from the dataset in chunks of 100 through
 * canFetchMore and fetchMore, and cell edits go into the dataset's current row.
 */
#include "data/ModeloConjuntoDatos.h"

#include "data/ConjuntoDatos.h"
#include "data/ErrorBaseDatos.h"

namespace rma {

ModeloConjuntoDatos::ModeloConjuntoDatos(ConjuntoDatos *conjunto, QObject *parent)
    : QAbstractTableModel(parent), m_conjunto(conjunto)
{
    // Opening, closing or resetting the dataset can change its fields, so the column map is
    // rebuilt between beginResetModel and endResetModel, while views hold no indexes into it.
    auto reiniciar = [this] {
        beginResetModel();
        reconstruirColumnas();
        endResetModel();
    };
    connect(conjunto, &ConjuntoDatos::abierto, this, reiniciar);
    connect(conjunto, &ConjuntoDatos::cerrado, this, reiniciar);
    connect(conjunto, &ConjuntoDatos::reiniciado, this, reiniciar);
    connect(conjunto, &ConjuntoDatos::filasAnadidas, this, [this](int primera, int ultima) {
        // The dataset has already added them: announce and confirm at once.
        beginInsertRows({}, primera, ultima);
        endInsertRows();
    });
    connect(conjunto, &ConjuntoDatos::filaEliminada, this, [this](int fila) {
        beginRemoveRows({}, fila, fila);
        endRemoveRows();
    });
    connect(conjunto, &ConjuntoDatos::filaCambiada, this, [this](int fila) {
        // Only the row's shown columns are refreshed, from 0 to the last mapped one; a negative
        // row or an empty column map sends nothing.
        if (fila >= 0 && !m_columnas.isEmpty())
            Q_EMIT dataChanged(index(fila, 0),
                               index(fila, static_cast<int>(m_columnas.size()) - 1));
    });
    // Builds the map now in case the dataset is already active; otherwise it stays empty until the
    // next abierto.
    reconstruirColumnas();
}

void ModeloConjuntoDatos::setColumnas(const QStringList &campos)
{
    beginResetModel();
    m_nombresPedidos = campos;
    reconstruirColumnas();
    endResetModel();
}

void ModeloConjuntoDatos::reconstruirColumnas()
{
    m_columnas.clear();
    // An inactive or destroyed dataset leaves no columns, so columnCount is 0 until the next
    // reset.
    if (!m_conjunto || !m_conjunto->activo()) return;
    if (m_nombresPedidos.isEmpty()) {
        for (int i = 0; i < m_conjunto->numeroCampos(); ++i)
            if (m_conjunto->campo(i).visible()) m_columnas.append(i);
        return;
    }
    // Requested names keep their order, and names the dataset does not have are skipped: asking
    // for CODIGO, XX and NOMBRE with no XX field gives two columns.
    for (const QString &n : std::as_const(m_nombresPedidos))
        if (const Campo *c = m_conjunto->buscarCampo(n)) m_columnas.append(c->indice());
}

Campo *ModeloConjuntoDatos::campoDeColumna(int columna) const
{
    if (!m_conjunto || columna < 0 || columna >= m_columnas.size()) return nullptr;
    return &m_conjunto->campo(m_columnas[columna]);
}

int ModeloConjuntoDatos::columnaDeCampo(const QString &nombre) const
{
    // Compares case-insensitively, so "codigo" finds a column of CODIGO; -1 when no shown column
    // has that name.
    for (int i = 0; i < m_columnas.size(); ++i)
        if (campoDeColumna(i)->nombre().compare(nombre, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

int ModeloConjuntoDatos::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_conjunto || !m_conjunto->activo()) return 0;
    return m_conjunto->recuento();
}

int ModeloConjuntoDatos::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columnas.size());
}

QString ModeloConjuntoDatos::textoCelda(int fila, int columna) const
{
    // Formatting reads the current row: borrow it without the scroll events.
    Campo *c = campoDeColumna(columna);
    const QVariant v = m_conjunto->valorEnFila(fila, c->indice());
    // A null value shows as an empty cell rather than as the field's formatted text.
    if (v.isNull()) return {};
    return m_conjunto->textoEnFila(fila, c->indice());
}

QVariant ModeloConjuntoDatos::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_conjunto || index.column() >= m_columnas.size()) return {};
    const Campo *c = campoDeColumna(index.column());
    // A column is a check box when the field is logical or the presentation lists its name in
    // camposCasilla, matched case-insensitively.
    const bool casilla =
        c->tipo() == TipoDato::Logico ||
        (m_presentacion && m_presentacion->camposCasilla.contains(c->nombre(), Qt::CaseInsensitive));
    switch (role) {
    case Qt::DisplayRole: {
        // Check-box cells return no text so the view draws only the box.
        if (casilla) return {};
        if (m_presentacion) {
            const auto codigos = m_presentacion->textosCodigos.constFind(c->nombre());
            if (codigos != m_presentacion->textosCodigos.cend()) {
                const QString codigo = m_conjunto->valorEnFila(index.row(), c->indice()).toString();
                // The stored code is looked up trimmed and an unknown code shows as it is: with
                // "A" mapped to "Activo", "A " shows "Activo" and "Z" shows "Z". The field name
                // itself is looked up case-sensitively.
                return codigos->value(codigo.trimmed(), codigo);
            }
        }
        return textoCelda(index.row(), index.column());
    }
    case Qt::EditRole:
        return m_conjunto->valorEnFila(index.row(), c->indice());
    case Qt::CheckStateRole:
        if (casilla)
            return m_conjunto->valorEnFila(index.row(), c->indice()).toInt() != 0 ? Qt::Checked
                                                                                   : Qt::Unchecked;
        return {};
    case Qt::FontRole:
    case Qt::ForegroundRole:
    case Qt::BackgroundRole:
        // Styling is per row: estiloFila gets the row and the role, and its answer applies to
        // every column of that row.
        if (m_presentacion && m_presentacion->estiloFila)
            return m_presentacion->estiloFila(index.row(), role);
        return {};
    case Qt::TextAlignmentRole:
        if (c->esNumerico()) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant ModeloConjuntoDatos::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        if (const Campo *c = campoDeColumna(section)) return c->etiqueta();
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags ModeloConjuntoDatos::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    const Campo *c = campoDeColumna(index.column());
    // A cell is editable only when the model is editable and the field is neither read-only nor
    // calculated.
    if (m_editable && c && !c->soloLectura() && !c->calculado()) f |= Qt::ItemIsEditable;
    return f;
}

bool ModeloConjuntoDatos::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !m_editable || !index.isValid()) return false;
    Campo *c = campoDeColumna(index.column());
    if (!c) return false;
    // Editing works on the dataset's current row, so it moves there first, then puts the row in
    // edit mode before storing the value; nothing is posted here.
    if (m_conjunto->filaActual() != index.row()) m_conjunto->moverA(index.row());
    m_conjunto->editar();
    c->fijarValor(value);
    return true;
}

bool ModeloConjuntoDatos::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_conjunto && m_conjunto->activo() && m_conjunto->hayMasFilas();
}

void ModeloConjuntoDatos::fetchMore(const QModelIndex &parent)
{
    // Each call reads up to 100 more rows; views call it again while canFetchMore stays true.
    if (canFetchMore(parent)) m_conjunto->leerMas(100);
}

} // namespace rma
