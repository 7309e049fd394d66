/*
 * Drives a list screen's filter and sort tools on top of a FiltroLista over the list query, a grid
 * and an optional saved-filter combo box. Most tools first call campoActual, which records the
 * grid column and moves the dataset to the grid's row. They then run the FiltroLista operation and
 * finish with trasCambio, which reapplies the chosen columns, puts the grid's current cell back on
 * the dataset row and saved column, and emits listaCambiada. recargarFiltros refills the combo box
 * from filtrosOfrecidos, and the box is kept showing NombreFiltroActivo. Its signals are blocked
 * while it is rewritten, so a refill never reports an index change.
 */
#include "listas/pantallas/ControlFiltros.h"

#include "data/Campo.h"
#include "data/Mensajes.h"
#include "data/ModeloConjuntoDatos.h"
#include "data/TbvIBQuery.h"
#include "listas/OrdenConsulta.h"
#include "listas/pantallas/TFormDialogoFiltrarRMA.h"
#include "listas/pantallas/TFormSeleccionColumnas.h"
#include "listas/pantallas/TFormSeleccionColumnasRMA.h"
#include "ui/TbvDBGrid.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>

namespace rma {

ControlFiltros::ControlFiltros(TbvIBQuery &consulta, QObject *parent)
    : QObject(parent), m_filtro(consulta)
{
    // Titles and widths follow every reopen of the list.
    connect(&consulta, &ConjuntoDatos::abierto, this, &ControlFiltros::aplicarColumnas);
}

void ControlFiltros::setRejilla(QTableView *rejilla)
{
    // Only the grid to show the columns in: its title clicks and corner button belong to the
    // screen, which calls tituloPulsado() and elegirOrden().
    m_rejilla = rejilla;
    // Applying at once covers a query that was already open before the grid was attached.
    if (rejilla) aplicarColumnas();
}

void ControlFiltros::setCajaFiltros(QComboBox *caja)
{
    m_caja = caja;
    if (!caja) return;
    caja->setEditable(true);
    // NoInsert keeps a typed name from being added as an item; comprobarNombreEscrito decides what
    // a typed name means.
    caja->setInsertPolicy(QComboBox::NoInsert);
    caja->setMaxVisibleItems(5);
    caja->setToolTip(QStringLiteral("Seleccione un Filtro"));
    caja->view()->setToolTip(QStringLiteral("Nombre del Filtro"));
    // The popup list takes the tooltip colours.
    QPalette p = caja->view()->palette();
    p.setColor(QPalette::Base, p.color(QPalette::ToolTipBase));
    p.setColor(QPalette::Text, p.color(QPalette::ToolTipText));
    caja->view()->setPalette(p);
    // Double clicks on the edit field are caught by eventFilter and open the popup.
    caja->lineEdit()->installEventFilter(this);
    connect(caja->lineEdit(), &QLineEdit::editingFinished, this,
            &ControlFiltros::comprobarNombreEscrito);
}

bool ControlFiltros::eventFilter(QObject *objeto, QEvent *evento)
{
    if (m_caja && objeto == m_caja->lineEdit() && evento->type() == QEvent::MouseButtonDblClick) {
        m_caja->showPopup();
        // Returning true consumes the double click, so the edit field does not act on it as well.
        return true;
    }
    return QObject::eventFilter(objeto, evento);
}

ModeloConjuntoDatos *ControlFiltros::modelo() const
{
    // Null when there is no grid or its model is not a ModeloConjuntoDatos; callers then skip
    // their work.
    return m_rejilla ? qobject_cast<ModeloConjuntoDatos *>(m_rejilla->model()) : nullptr;
}

QWidget *ControlFiltros::ventana() const
{
    return m_rejilla ? m_rejilla->window() : nullptr;
}

QString ControlFiltros::campoActual()
{
    ModeloConjuntoDatos *m = modelo();
    if (!m || !m_rejilla) return {};
    const QModelIndex i = m_rejilla->currentIndex();
    // With no current cell, column 0 is used.
    const int columna = i.isValid() ? i.column() : 0;
    // Saved so that mostrarFilaActual can return to this column after the query reopens.
    m_columna = columna;
    TbvIBQuery &q = m_filtro.consulta();
    // The dataset follows the grid only to a row it holds and is not already on, so the tools read
    // the values of the row the user sees.
    if (i.isValid() && q.activo() && i.row() < q.recuento() && i.row() != q.filaActual())
        q.moverA(i.row());
    const Campo *c = m->campoDeColumna(columna);
    return c ? c->nombre() : QString();
}

void ControlFiltros::mostrarFilaActual()
{
    ModeloConjuntoDatos *m = modelo();
    TbvIBQuery &q = m_filtro.consulta();
    if (!m || !m_rejilla || !q.activo() || q.filaActual() < 0) return;
    // Reopening resets the view's current cell: the user stays on the column he was on.
    const int columna = std::max(0, std::min(m_columna, m->columnCount() - 1));
    m_rejilla->setCurrentIndex(m->index(q.filaActual(), columna));
}

void ControlFiltros::aplicarColumnas()
{
    TbvIBQuery &q = m_filtro.consulta();
    ColumnasRejilla &columnas = m_filtro.Columnas;
    // The first layout seen while the query is open is captured as the initial columns; later
    // calls leave it alone.
    if (!columnas.tieneIniciales() && q.activo()) columnas.capturarIniciales(q);
    QVector<EspecificacionColumna> visibles;
    for (const QString &e : columnas.visibles())
        visibles.append(EspecificacionColumna::leer(e));
    // Titles become the fields' labels, with "~" read as a blank, so labels shown elsewhere, such
    // as by textoOrdenadoPor, match the grid.
    for (const EspecificacionColumna &e : std::as_const(visibles))
        if (Campo *c = q.buscarCampo(e.campo))
            c->setEtiqueta(QString(e.titulo).replace(QLatin1Char('~'), QLatin1Char(' ')));
    // The module's grid draws titles and widths itself; another view is given them here.
    if (auto *g = qobject_cast<TbvDBGrid *>(m_rejilla.data())) {
        // Columns are set only when they differ, so a reopen with the same layout does not rebuild
        // the grid.
        if (g->Columnas() != columnas.visibles()) g->setColumnas(columnas.visibles());
        return;
    }
    ModeloConjuntoDatos *m = modelo();
    if (!m) return;
    m->setColumnas(columnas.camposVisibles());
    // Widths are stored in characters: 10 characters at an average width of 7 pixels give 10 × 7 +
    // 12 = 82 pixels.
    const int letra = m_rejilla->fontMetrics().averageCharWidth();
    for (int i = 0; i < m->columnCount(); ++i) {
        const Campo *c = m->campoDeColumna(i);
        // Matching is by field name, ignoring case; a column with no specification keeps its
        // width.
        for (const EspecificacionColumna &e : std::as_const(visibles))
            if (c && e.campo.compare(c->nombre(), Qt::CaseInsensitive) == 0)
                m_rejilla->horizontalHeader()->resizeSection(i, e.ancho * letra + 12);
    }
}

void ControlFiltros::recargarFiltros()
{
    if (!m_caja) return;
    try {
        // A failed query leaves the box empty and reports the error instead of throwing into the
        // slot's caller.
        m_ofrecidos = m_filtro.filtrosOfrecidos();
    } catch (...) {
        m_ofrecidos.clear();
        informarError(std::current_exception());
    }
    // Blocking signals keeps clear() and addItem() from reporting an index change.
    const QSignalBlocker bloqueo(m_caja);
    m_caja->clear();
    for (const FiltroGuardado &f : std::as_const(m_ofrecidos))
        m_caja->addItem(f.nombre, f.id);
    mostrarNombreFiltro();
}

void ControlFiltros::mostrarNombreFiltro()
{
    if (!m_caja) return;
    const QSignalBlocker bloqueo(m_caja);
    const int i = m_caja->findText(m_filtro.NombreFiltroActivo);
    // An empty name shows no selection; a name that is not in the box still shows as text, with no
    // item selected.
    m_caja->setCurrentIndex(m_filtro.NombreFiltroActivo.isEmpty() ? -1 : i);
    m_caja->setEditText(m_filtro.NombreFiltroActivo);
}

void ControlFiltros::trasCambio()
{
    // Columns are applied first, so the cell restored next uses the final column count.
    aplicarColumnas();
    mostrarFilaActual();
    Q_EMIT listaCambiada();
}

void ControlFiltros::irALista(const std::function<void()> &abrirNormal, const QVariant &idActual)
{
    // The saved layout is loaded only once, on the first opening in list mode.
    if (!m_disposicionLeida) {
        // The layout the user left in the previous run.
        m_filtro.Columnas.cargar();
        m_disposicionLeida = true;
    }
    m_filtro.abrirLista(abrirNormal, idActual);
    recargarFiltros();
    // Filters are reloaded after opening because opening can put a default filter in force.
    trasCambio();
}

void ControlFiltros::aplicarFiltroActivo()
{
    m_filtro.ProcedureAplicarFiltro();
    mostrarNombreFiltro();
    trasCambio();
}

void ControlFiltros::filtroElegido(int indice)
{
    if (indice < 0 || indice >= m_ofrecidos.size()) return;
    // Read before the list reopens, so the grid returns to the row and column the user was on.
    campoActual();
    // Chosen by hand: the list simply opens, without the row-count question.
    m_filtro.aplicarFiltroGuardado(m_ofrecidos[indice].id, false);
    // The layout is saved after the filter is applied, since a saved filter can carry its own
    // columns.
    m_filtro.Columnas.guardar();
    mostrarNombreFiltro();
    trasCambio();
}

void ControlFiltros::elegirFiltroGuardado(int idFiltro)
{
    // An id that is not among the offered filters is ignored.
    for (int i = 0; i < m_ofrecidos.size(); ++i)
        if (m_ofrecidos[i].id == idFiltro) {
            filtroElegido(i);
            return;
        }
}

void ControlFiltros::comprobarNombreEscrito()
{
    if (!m_caja) return;
    const QString nombre = m_caja->currentText().trimmed();
    // Blank text, or the name already in force, means there is nothing to do.
    if (nombre.isEmpty() || nombre == m_filtro.NombreFiltroActivo) return;
    // MatchFixedString compares without case, so typing "clientes" picks "Clientes".
    const int i = m_caja->findText(nombre, Qt::MatchFixedString);
    if (i >= 0) {
        filtroElegido(i);
        return;
    }
    MostrarAvisoSimple(QStringLiteral("Filtro: ") + nombre + QStringLiteral("\r\n") +
                       TextosFiltro::NoExiste);
    // After the warning, the box shows the filter in force again.
    mostrarNombreFiltro();
}

void ControlFiltros::buscar()
{
    if (!m_filtro.consulta().activo()) return;
    const QString campo = campoActual();
    const Campo *c = m_filtro.consulta().buscarCampo(campo);
    // A null value is passed when the current field is unknown or the dataset has no rows.
    const QVariant valor = c && !m_filtro.consulta().vacio() ? c->valor() : QVariant();
    // When FiltrarPorCampo returns false, the list is only refreshed and the name in force is
    // kept.
    if (!FiltrarPorCampo(m_filtro, campo, valor, ventana())) {
        trasCambio();
        return;
    }
    // The new conditions stay unnamed unless a saved filter matches them; if the lookup fails,
    // they stay unnamed too.
    m_filtro.NombreFiltroActivo.clear();
    try {
        if (const auto f = m_filtro.filtroConCondiciones(m_filtro.CondicionesActuales))
            m_filtro.NombreFiltroActivo = f->nombre;
    } catch (...) {
        informarError(std::current_exception());
    }
    recargarFiltros();
    trasCambio();
}

void ControlFiltros::inicial()
{
    m_filtro.inicial();
    recargarFiltros();
    trasCambio();
}

void ControlFiltros::ascendente()
{
    if (!m_filtro.consulta().activo()) return;
    // Sorts by the source expression that FiltroLista gives for the current field.
    m_filtro.ordenar(true, m_filtro.origen(campoActual()));
    trasCambio();
}

void ControlFiltros::descendente()
{
    if (!m_filtro.consulta().activo()) return;
    m_filtro.ordenar(false, m_filtro.origen(campoActual()));
    trasCambio();
}

void ControlFiltros::tituloPulsado(int columna)
{
    ModeloConjuntoDatos *m = modelo();
    const Campo *c = m ? m->campoDeColumna(columna) : nullptr;
    if (!c || !m_filtro.consulta().activo()) return;
    campoActual();
    const QString origen = m_filtro.origen(c->nombre());
    // A field with no origin skips the question and passes ascending with the empty expression.
    const bool ascendente = origen.isEmpty() || preguntarOrdenCampo(c->etiqueta());
    m_filtro.ordenar(ascendente, origen);
    trasCambio();
}

void ControlFiltros::elegirOrden()
{
    QStringList campos;
    campoActual();
    if (ElegirOrden(m_filtro.Columnas, campos, ventana())) {
        // The chosen fields are stored in the global shared state before the sort runs.
        EstadoFiltrosCompartido::global().CamposOrdenacion = campos;
        const QString expresion = m_filtro.expresionOrdenCampos(campos);
        // An empty expression skips the question.
        const bool ascendente = expresion.isEmpty() || preguntarOrden();
        m_filtro.ordenar(ascendente, expresion);
    }
    // This runs even when the choice is cancelled, which restores the grid's cell.
    trasCambio();
}

void ControlFiltros::elegirColumnas()
{
    // A cancelled choice leaves the grid as it is.
    if (ElegirColumnas(m_filtro.Columnas, ventana())) aplicarColumnas();
}

} // namespace rma
