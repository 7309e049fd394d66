/*
 * Implements the base maintenance screen: a widget with a list tab over a query, a record tab over
 * a table, a navigator, a context menu and the list tools. The first show runs FormShow once.
 * Focus moving into or out of the screen runs FormActivate or FormDeactivate, which switch tabs by
 * ModoMantenimiento (1 for list, 2 for record) through IrALista and IrAFicha, carrying the current
 * id from one data set to the other. Each list-tool action emits a signal and then delegates to a
 * process-wide HerramientasListaMantenimiento, which is MantenimientoFiltros unless another was
 * installed. Steps run through paso, so an exception becomes a warning instead of leaving the Qt
 * event.
 */
#include "mantenimiento/pantallas/TFormMantenimientoRMA.h"

#include "contexto/ContextoTrabajo.h"
#include "contexto/Preferencias.h"
#include "data/ConjuntoDatosSql.h"
#include "data/ErrorBaseDatos.h"
#include "data/Mensajes.h"
#include "data/OperacionAbortada.h"
#include "data/TbvIBDataSet.h"
#include "listas/OrdenConsulta.h"
#include "mantenimiento/pantallas/MantenimientoFiltros.h"
#include "mantenimiento/pantallas/HerramientasListaMantenimiento.h"
#include "ui/ContenedorVentanas.h"
#include "ui/TbvDBEdit.h"
#include "ui/TbvDBGrid.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace rma {

namespace {

// Process-wide replacement for the list tools; null means the built-in MantenimientoFiltros. Only
// the raw pointer is stored, so whoever installs an object keeps it alive.
HerramientasListaMantenimiento *g_instaladas = nullptr;

HerramientasListaMantenimiento *herramientas()
{
    // A function-local static, so the default tools are built on first use and shared by every
    // screen.
    static MantenimientoFiltros porDefecto;
    return g_instaladas ? g_instaladas : &porDefecto;
}

// Moving between screens gives memory back to the system, as the suite's programs do.
void recortarMemoria()
{
#ifdef __GLIBC__
    // malloc_trim(0) asks glibc to hand free heap memory back to the system. On other C libraries
    // this function does nothing.
    malloc_trim(0);
#endif
}

// Runs a step of a screen event; an error shows under the event's caption and ends the step.
template <typename F> void paso(const QString &titulo, F &&trabajo)
{
    // OperacionAbortada ends the step silently. Any other std::exception has its text shown under
    // titulo. Exceptions not derived from std::exception are not caught here.
    try {
        trabajo();
    } catch (const OperacionAbortada &) {
    } catch (const std::exception &e) {
        MostrarAviso(titulo, textoDeError(e));
    }
}

} // namespace

EstadoMantenimientos &TFormMantenimientoRMA::Compartido()
{
    return EstadoFiltrosCompartido::global();
}

void TFormMantenimientoRMA::instalarHerramientasLista(HerramientasListaMantenimiento *h)
{
    g_instaladas = h;
}

HerramientasListaMantenimiento *TFormMantenimientoRMA::herramientasLista()
{
    return herramientas();
}

TFormMantenimientoRMA::TFormMantenimientoRMA(QWidget *parent) : QWidget(parent)
{
    // construir() runs before anything in this step touches m_rejilla or m_pestanas.
    paso(TextosMantenimiento::ErrorCreate, [this] {
        construir();
        // Creating a screen clears the shared active filter id, so the new screen does not open
        // its list with a saved filter left in force by another.
        Compartido().IdFiltroActivo = 0;
        Visualizado = false;
        // The list's columns and their layout in "Rejillas.ini" are the list tools' (the shown
        // columns also travel in saved filters); the grid only shows them.
        m_rejilla->setGuardarColumnas(false);
        connect(m_pestanas, &QTabWidget::currentChanged, this,
                &TFormMantenimientoRMA::alCambiarPestana);
        // The application-wide focus signal drives activation; see alCambiarFoco.
        connect(qApp, &QApplication::focusChanged, this, &TFormMantenimientoRMA::alCambiarFoco);
        actualizarNavegador();
    });
}

TFormMantenimientoRMA::~TFormMantenimientoRMA() = default;

// ------------------------------------------------------------------------------ show, close

void TFormMantenimientoRMA::showEvent(QShowEvent *evento)
{
    QWidget::showEvent(evento);
    // m_mostrada makes FormShow run only on the first show, not each time the widget is shown
    // again after being hidden.
    if (!m_mostrada) {
        m_mostrada = true;
        FormShow();
    }
}

void TFormMantenimientoRMA::leerPreferenciasUsuarioSuite()
{
    const ContextoTrabajo *ctx = ContextoTrabajo::actual();
    // Without a working context, the preference members keep their current values.
    if (!ctx) return;
    // The section of the file is named after the screen's class, without the namespace.
    const QString clase = QString::fromLatin1(metaObject()->className()).section(QStringLiteral("::"), -1);
    const PreferenciasUsuarioSuite p = leerPreferenciasUsuario(ctx->Usuario, clase);
    AvisarClienteBloqueado = p.AvisarClienteBloqueado;
    AvisarArticuloBloqueado = p.AvisarArticuloBloqueado;
    AvisarStock = p.AvisarStock;
    PreciosConIVACompras = p.PreciosConIVACompras;
    PreciosConIVAVentas = p.PreciosConIVAVentas;
}

void TFormMantenimientoRMA::FormShow()
{
    // Preferences are read before the steps below, so anything those steps trigger sees the
    // current values.
    leerPreferenciasUsuarioSuite();
    paso(TextosMantenimiento::ErrorShow, [this] {
        // With m_cambiandoPestana set, alCambiarPestana ignores this switch, so it runs neither
        // IrALista nor IrAFicha. Mode 2 opens on the record tab (index 1); any other mode opens on
        // the list tab (index 0).
        m_cambiandoPestana = true;
        m_pestanas->setCurrentIndex(ModoMantenimiento == 2 ? 1 : 0);
        m_cambiandoPestana = false;
        // The check-box fields are handed to the grid before its data set is attached.
        m_rejilla->presentacion().camposCasilla = CamposCasilla;
        m_rejilla->setConjunto(DataSourcebvQuery);
        m_rejilla->ColumnasIniciales();
        // Look-up edits search the company group or the working company, as each one asks.
        const ContextoTrabajo *ctx = ContextoTrabajo::actual();
        if (ctx) {
            const QList<QWidget *> hijos = findChildren<QWidget *>();
            for (QWidget *w : hijos) {
                // Only widgets that carry a FiltroGrupoEmpresas property are touched. A true value
                // gives them the company group id as IdEmpresaBusqueda; false gives them the
                // working company id.
                const QVariant grupo = w->property("FiltroGrupoEmpresas");
                if (!grupo.isValid()) continue;
                w->setProperty("IdEmpresaBusqueda",
                               grupo.toBool() ? ctx->IdGrupoEmpresas : ctx->IdEmpresa);
            }
        }
        for (QLabel *t : std::as_const(m_titulos))
            t->setText(windowTitle());
        enlazarNavegador();
        // With the default tools, this call creates the screen's filter control if no earlier call
        // has.
        herramientas()->cargarFiltros(*this);
        // A screen whose list was not opened by its creator opens it now.
        if (ModoMantenimiento == 1 && DataSourcebvQuery && !DataSourcebvQuery->activo()) IrALista();
        // Visualizado becomes true only when every step above succeeded; an exception leaves it
        // false.
        Visualizado = true;
    });
}

void TFormMantenimientoRMA::FormClose()
{
    // Visualizado is cleared first. The list tools then store any column widths the user dragged,
    // and only after that is the list query closed.
    Visualizado = false;
    herramientas()->cerrarFiltros(*this);
    if (DataSourcebvQuery) ejecutarInformando([this] { DataSourcebvQuery->cerrar(); });
}

void TFormMantenimientoRMA::changeEvent(QEvent *evento)
{
    // A title change updates every title label, and the menu header when it exists.
    if (evento->type() == QEvent::WindowTitleChange) {
        for (QLabel *t : std::as_const(m_titulos))
            t->setText(windowTitle());
        if (m_cabeceraMenu) m_cabeceraMenu->setText(windowTitle());
    }
    QWidget::changeEvent(evento);
}

void TFormMantenimientoRMA::CerrarFormulario()
{
    // Switching to the record tab runs IrAFicha through alCambiarPestana, and then any pending
    // edit is posted. If the table is still in edit mode afterwards, the screen refuses to close.
    if (m_pestanas->currentIndex() != 1) m_pestanas->setCurrentIndex(1);
    ConfirmarCambios(true);
    if (DataSourcebvTable && DataSourcebvTable->enEdicion()) {
        MostrarAviso(TextosMantenimiento::Aviso, TextosMantenimiento::NoCerrar);
        return;
    }
    cerrarPantalla();
}

void TFormMantenimientoRMA::cerrarPantalla()
{
    FormClose();
    Q_EMIT cerrada();
    // Inside a ContenedorVentanas the container is asked to close the screen; otherwise the widget
    // closes itself. In both cases FormClose runs and cerrada is emitted first.
    if (auto *contenedor = qobject_cast<ContenedorVentanas *>(parentWidget())) {
        contenedor->pedirCierre(this);
        return;
    }
    close();
}

// ------------------------------------------------------------------------------ activation

void TFormMantenimientoRMA::alCambiarFoco(QWidget *anterior, QWidget *actual)
{
    (void)anterior;
    // dentro means the new focus widget is the screen itself or one of its descendants. Activation
    // happens only when an inactive screen gains focus, so focus moving among its own controls
    // does nothing.
    const bool dentro = actual && (actual == this || isAncestorOf(actual));
    if (dentro && !m_activa) {
        Activar();
    } else if (!dentro && m_activa && actual && actual->window() == window() &&
               !actual->isAncestorOf(this)) {
        // Another part of the same window took the focus; a dialog or a pop-up does not count,
        // nor does the container holding this screen, where Qt parks the focus for a moment
        // when the focused control is hidden (changing tab, opening a dialog).
        Desactivar();
    }
}

void TFormMantenimientoRMA::hideEvent(QHideEvent *evento)
{
    QWidget::hideEvent(evento);
    // A hide made by the program, not by the window system, deactivates an active screen.
    if (m_activa && !evento->spontaneous()) Desactivar();
}

void TFormMantenimientoRMA::Activar()
{
    // m_activa is set before FormActivate runs, so the focus changes that FormActivate causes do
    // not re-enter Activar.
    m_activa = true;
    FormActivate();
}

void TFormMantenimientoRMA::Desactivar()
{
    m_activa = false;
    FormDeactivate();
}

void TFormMantenimientoRMA::FormActivate()
{
    paso(TextosMantenimiento::ErrorActivate, [this] {
        // In list mode the list is reopened only if the record tab is showing. In record mode the
        // table is repositioned only if the list tab is showing, and the record is refreshed when
        // Refrescar is enabled.
        if (ModoMantenimiento == 1) {
            if (m_pestanas->currentIndex() != 0) IrALista();
            m_cambiandoPestana = true;
            m_pestanas->setCurrentIndex(0);
            m_cambiandoPestana = false;
            if (ControlFocoLista && ControlFocoLista->isEnabled()) enfocar(ControlFocoLista);
        } else {
            if (m_pestanas->currentIndex() != 1) IrAFicha();
            m_cambiandoPestana = true;
            m_pestanas->setCurrentIndex(1);
            m_cambiandoPestana = false;
            if (ControlFocoFicha && ControlFocoFicha->isEnabled()) enfocar(ControlFocoFicha);
            if (botonNavegador(BotonNavegador::Refrescar)->isEnabled())
                pulsar(BotonNavegador::Refrescar);
        }
        enlazarNavegador();
        recortarMemoria();
    });
}

void TFormMantenimientoRMA::FormDeactivate()
{
    recortarMemoria();
    // A screen left on its list tab is moved to the record tab, and IrAFicha sets
    // ModoMantenimiento to 2. A screen already on the record tab is left as it is.
    if (m_pestanas->currentIndex() == 0) {
        m_cambiandoPestana = true;
        m_pestanas->setCurrentIndex(1);
        m_cambiandoPestana = false;
        IrAFicha();
        enlazarNavegador();
    }
}

void TFormMantenimientoRMA::enfocar(QWidget *control)
{
    // Focus failures are of no consequence here.
    if (control && control->isVisible() && control->isEnabled())
        control->setFocus(Qt::OtherFocusReason);
}

// ------------------------------------------------------------------------------ tabs

void TFormMantenimientoRMA::alCambiarPestana(int indice)
{
    // Switches made with m_cambiandoPestana set are ignored; any other tab change runs the
    // matching mode change.
    if (m_cambiandoPestana) return;
    if (indice == 0) {
        IrALista();
        enfocar(ControlFocoLista);
    } else {
        IrAFicha();
        enfocar(ControlFocoFicha);
    }
    enlazarNavegador();
}

void TFormMantenimientoRMA::IrAFichaDesdeLista()
{
    // The tab change itself, not a direct call, runs IrAFicha, through alCambiarPestana.
    enfocar(m_rejilla);
    enfocar(ControlFocoLista);
    m_pestanas->setCurrentIndex(1);
}

void TFormMantenimientoRMA::habilitarBotonesNavegacion()
{
    // Enables the eight movement and editing buttons; Grabar, Cancelar and the other buttons are
    // not touched here.
    for (BotonNavegador b :
         {BotonNavegador::Primero, BotonNavegador::Anterior, BotonNavegador::Siguiente,
          BotonNavegador::Ultimo, BotonNavegador::Insertar, BotonNavegador::Borrar,
          BotonNavegador::Editar, BotonNavegador::Refrescar})
        botonNavegador(b)->setEnabled(true);
}

void TFormMantenimientoRMA::IrALista()
{
    paso(TextosMantenimiento::ErrorIrALista, [this] {
        habilitarBotonesNavegacion();
        // The shared sort fields are cleared and any pending record edit is posted before the list
        // is reopened.
        Compartido().CamposOrdenacion.clear();
        ConfirmarCambios(true);
        // The record's id is read before the list is reopened, so the list can be put back on the
        // same record. A record with id 57 on the record tab leaves the reopened list on 57 when
        // that row is present.
        const QVariant id = idFicha();
        abrirListaModoLista();
        if (DataSourcebvQuery && DataSourcebvQuery->activo() && !id.isNull()) posicionarListaEn(id);
        actualizarTextoOrden();
        // The mode and modoCambiado change only when the steps above did not throw;
        // actualizarNavegador runs either way.
        ModoMantenimiento = 1;
        Q_EMIT modoCambiado(1);
    });
    actualizarNavegador();
}

void TFormMantenimientoRMA::abrirListaModoLista()
{
    // Order of choice: a saved filter in force comes first, then the tools' default filter, then
    // the screen's own opening procedure. The first that applies opens the list.
    if (Compartido().IdFiltroActivo != 0) {
        ProcedureAplicarFiltro();
        return;
    }
    if (herramientas()->abrirConFiltroDefecto(*this)) return;
    if (ProcedureAbrirbvQuery) ProcedureAbrirbvQuery();
}

void TFormMantenimientoRMA::IrAFicha()
{
    paso(TextosMantenimiento::ErrorIrAFicha, [this] {
        habilitarBotonesNavegacion();
        const QVariant id = idLista();
        // The table is moved only when there is a list id, the table is open and its current id
        // differs. Ids are compared as strings, so 5 and "5" count as equal.
        if (!id.isNull() && DataSourcebvTable && DataSourcebvTable->activo() &&
            idFicha().toString() != id.toString()) {
            // The record's controls would follow every row passed on the way.
            m_panelFicha->setUpdatesEnabled(false);
            // Updates are turned back on whether positioning succeeds or throws; an exception then
            // goes on to paso.
            try {
                posicionarFicha(id);
            } catch (...) {
                m_panelFicha->setUpdatesEnabled(true);
                throw;
            }
            m_panelFicha->setUpdatesEnabled(true);
        }
        ModoMantenimiento = 2;
        Q_EMIT modoCambiado(2);
    });
    actualizarNavegador();
}

void TFormMantenimientoRMA::posicionarFicha(const QVariant &id)
{
    DataSourcebvTable->localizar(IdPrincipal, id);
}

QVariant TFormMantenimientoRMA::idFicha() const
{
    // Returns a null QVariant when the id field name is empty, when the table is missing, closed
    // or empty, or when it lacks that field. Callers treat null as no record.
    if (IdPrincipal.isEmpty() || !DataSourcebvTable || !DataSourcebvTable->activo() ||
        DataSourcebvTable->vacio() || !DataSourcebvTable->tieneCampo(IdPrincipal))
        return {};
    return DataSourcebvTable->campo(IdPrincipal).valor();
}

QVariant TFormMantenimientoRMA::idLista() const
{
    // Same rules as idFicha, read from the list query.
    if (IdPrincipal.isEmpty() || !DataSourcebvQuery || !DataSourcebvQuery->activo() ||
        DataSourcebvQuery->vacio() || !DataSourcebvQuery->tieneCampo(IdPrincipal))
        return {};
    return DataSourcebvQuery->campo(IdPrincipal).valor();
}

bool TFormMantenimientoRMA::posicionarListaEn(const QVariant &id)
{
    // Returns false without searching when the id is null, the field name is empty, the list is
    // missing or closed, or the field is absent; otherwise returns localizar's result.
    if (id.isNull() || IdPrincipal.isEmpty() || !DataSourcebvQuery ||
        !DataSourcebvQuery->activo() || !DataSourcebvQuery->tieneCampo(IdPrincipal))
        return false;
    return DataSourcebvQuery->localizar(IdPrincipal, id);
}

int TFormMantenimientoRMA::valorFiltroPrincipal() const
{
    // When the principal filter field is "Empresa", in any case, the working company id is used,
    // falling back to Id_ValorFiltroPrincipal without a context. Any other field uses
    // Id_ValorFiltroPrincipal.
    if (IdFiltroPrincipal.compare(QLatin1String("Empresa"), Qt::CaseInsensitive) == 0) {
        const ContextoTrabajo *ctx = ContextoTrabajo::actual();
        return ctx ? ctx->IdEmpresa : Id_ValorFiltroPrincipal;
    }
    return Id_ValorFiltroPrincipal;
}

// ------------------------------------------------------------------------------ changes

void TFormMantenimientoRMA::ConfirmarCambios(bool HacerPost)
{
    // Does nothing without an open table. The post happens only with HacerPost set and the table
    // in edit mode. The commit is tried even when the post failed. Each error is reported, not
    // thrown, so callers carry on.
    if (!DataSourcebvTable || !DataSourcebvTable->activo()) return;
    if (HacerPost && DataSourcebvTable->enEdicion()) {
        try {
            DataSourcebvTable->grabar();
        } catch (...) {
            informarError(std::current_exception());
        }
    }
    if (auto *ds = qobject_cast<TbvIBDataSet *>(DataSourcebvTable)) {
        try {
            ds->Commit(false);
        } catch (...) {
            informarError(std::current_exception());
        }
    }
    actualizarNavegador();
}

// ------------------------------------------------------------------------------ sorting text

void TFormMantenimientoRMA::actualizarTextoOrden()
{
    // The text goes to the shared state as well as to the label, so anything reading
    // Compartido().TextoOrdenacion sees the latest value.
    const QString texto =
        DataSourcebvQuery ? textoOrdenadoPor(*DataSourcebvQuery, OrigenesCampos) : TextosMantenimiento::SinOrden;
    Compartido().TextoOrdenacion = texto;
    m_textoOrden->setText(texto);
}

// ------------------------------------------------------------------------------ list tools

void TFormMantenimientoRMA::ProcedureAplicarFiltro()
{
    herramientas()->aplicarFiltro(*this);
}

void TFormMantenimientoRMA::FiltroGuardadoElegido(int idFiltro, const QString &nombre)
{
    // Each list-tool action emits its signal first, so connected code runs before the installed
    // tools act.
    Q_EMIT filtroGuardadoElegido(idFiltro, nombre);
    herramientas()->filtroElegido(*this, idFiltro, nombre);
}

void TFormMantenimientoRMA::Buscar()
{
    // Searching needs an open list; without one, neither the signal nor the tools run. Ordenar
    // applies the same rule.
    if (!DataSourcebvQuery || !DataSourcebvQuery->activo()) return;
    Q_EMIT filtrarSolicitado();
    herramientas()->buscar(*this);
}

void TFormMantenimientoRMA::Inicial()
{
    Q_EMIT inicialSolicitado();
    herramientas()->inicial(*this);
}

void TFormMantenimientoRMA::Ordenar(bool ascendente)
{
    if (!DataSourcebvQuery || !DataSourcebvQuery->activo()) return;
    Q_EMIT ordenarSolicitado(ascendente);
    herramientas()->ordenar(*this, ascendente);
}

void TFormMantenimientoRMA::OrdenarPorTitulo(int columna)
{
    Q_EMIT ordenarPorTituloSolicitado(columna);
    herramientas()->ordenarPorTitulo(*this, columna);
}

void TFormMantenimientoRMA::ElegirOrden()
{
    Q_EMIT elegirOrdenSolicitado();
    herramientas()->elegirOrden(*this);
}

void TFormMantenimientoRMA::ElegirColumnas()
{
    Q_EMIT columnasSolicitadas();
    herramientas()->elegirColumnas(*this);
}

void TFormMantenimientoRMA::ExportarExcel()
{
    Q_EMIT exportarSolicitado();
    herramientas()->exportar(*this);
}

// ------------------------------------------------------------------------------ context menu

void TFormMantenimientoRMA::contextMenuEvent(QContextMenuEvent *evento)
{
    m_menu->popup(evento->globalPos());
}

void TFormMantenimientoRMA::prepararMenuContextual()
{
    m_cabeceraMenu->setText(windowTitle());
    actualizarAcciones();
}

void TFormMantenimientoRMA::actualizarAcciones()
{
    // Add, modify, delete and print are enabled only in mode 2, and export only outside it. Grabar
    // and Cancelar need an open table in edit mode with the record tab showing.
    const bool ficha = ModoMantenimiento == 2;
    m_anadir->setEnabled(ficha);
    m_modificar->setEnabled(ficha);
    m_eliminar->setEnabled(ficha);
    m_imprimir->setEnabled(ficha);
    m_exportar->setEnabled(!ficha);
    const bool editando = DataSourcebvTable && DataSourcebvTable->activo() &&
                          DataSourcebvTable->enEdicion() && m_pestanas->currentIndex() == 1;
    m_grabar->setEnabled(editando);
    m_cancelar->setEnabled(editando);
}

} // namespace rma
