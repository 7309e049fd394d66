// The navigator of the maintenance base: which dataset it works on, its buttons' state and
// what each button does.
#include "mantenimiento/pantallas/TFormMantenimientoRMA.h"

#include "data/ConjuntoDatosSql.h"
#include "data/Mensajes.h"
#include "ui/TbvDBEdit.h"

#include <QAction>
#include <QTabWidget>
#include <QToolButton>

namespace rma {

// Tab 0, the list, works on DataSourcebvQuery, and any other tab on DataSourcebvTable. The cast
// gives both branches the common ConjuntoDatos type.
ConjuntoDatos *TFormMantenimientoRMA::conjuntoNavegador() const
{
    return m_pestanas->currentIndex() == 0 ? static_cast<ConjuntoDatos *>(DataSourcebvQuery)
                                           : DataSourcebvTable;
}

// The dataset the four move buttons walk. On the record tab it is NavegacionFicha when one is set,
// so the user steps through its rows. Otherwise it is the same dataset as conjuntoNavegador.
ConjuntoDatos *TFormMantenimientoRMA::conjuntoMovimiento() const
{
    if (m_pestanas->currentIndex() == 1 && NavegacionFicha) return NavegacionFicha;
    return conjuntoNavegador();
}

// Rebinds the navigator's signal connections only when a tab change altered either dataset. It
// then binds the hidden id editor while the record tab is showing, and refreshes the button state.
void TFormMantenimientoRMA::enlazarNavegador()
{
    ConjuntoDatos *c = conjuntoNavegador();
    ConjuntoDatos *m = conjuntoMovimiento();
    if (m_enlazado != c || m_enlazadoMovimiento != m) {
        // Only the navigator's own connections go: the derived screen has its own on the same
        // datasets.
        for (const QMetaObject::Connection &conexion : std::as_const(m_conexionesNavegador))
            disconnect(conexion);
        m_conexionesNavegador.clear();
        m_enlazado = c;
        m_enlazadoMovimiento = m;
        auto actualizar = [this] { actualizarNavegador(); };
        // When both datasets are the same object, the second pass is skipped because the first one
        // already connected it; otherwise each change would refresh the navigator twice. A null
        // dataset gets no connections.
        for (ConjuntoDatos *d : {c, m}) {
            if (!d || (d == m && m == c && !m_conexionesNavegador.isEmpty())) continue;
            m_conexionesNavegador << connect(d, &ConjuntoDatos::abierto, this, actualizar)
                                  << connect(d, &ConjuntoDatos::cerrado, this, actualizar)
                                  << connect(d, &ConjuntoDatos::reiniciado, this, actualizar)
                                  << connect(d, &ConjuntoDatos::estadoCambiado, this, actualizar)
                                  << connect(d, &ConjuntoDatos::posicionCambiada, this, actualizar)
                                  << connect(d, &ConjuntoDatos::filaEliminada, this, actualizar);
        }
    }
    // Binds the id at most once per table. It runs only on the record tab, only when IdPrincipal
    // names a field, and only when the editor is unbound or bound to another dataset.
    if (m_pestanas->currentIndex() == 1 && DataSourcebvTable && !IdPrincipal.isEmpty() &&
        (!m_editId->enlace() || m_editId->enlace()->conjunto() != DataSourcebvTable))
        m_editId->enlazar(DataSourcebvTable, IdPrincipal);
    actualizarNavegador();
}

// Recomputes the enabled state of the buttons from the datasets; Imprimir, Ayuda, Ventanas and
// Cerrar are never touched here. Returns early before the navigator exists. For example, on the
// list tab with rows, the record table open and nothing being edited, Editar and Borrar are on,
// while Grabar and Cancelar are off.
void TFormMantenimientoRMA::actualizarNavegador()
{
    if (m_navegador.isEmpty()) return;
    const bool enLista = m_pestanas->currentIndex() == 0;
    ConjuntoDatos *c = conjuntoNavegador();
    const bool activo = c && c->activo();
    const bool editando = activo && c->enEdicion();
    const bool ficha = DataSourcebvTable && DataSourcebvTable->activo();
    const bool fichaEditando = ficha && DataSourcebvTable->enEdicion();
    const bool hayFilas = activo && !c->vacio();
    auto fijar = [this](BotonNavegador b, bool v) { botonNavegador(b)->setEnabled(v); };
    ConjuntoDatos *m = conjuntoMovimiento();
    // A list of ids cannot move away from a record being entered: it would be lost from view.
    const bool mueve = m && m->activo() && !m->vacio() && !(m == NavegacionFicha && fichaEditando);
    fijar(BotonNavegador::Primero, mueve && !m->bof());
    fijar(BotonNavegador::Anterior, mueve && !m->bof());
    // The forward moves stay on at the end of the rows while more rows remain to be fetched.
    fijar(BotonNavegador::Siguiente, mueve && (!m->eof() || m->hayMasFilas()));
    fijar(BotonNavegador::Ultimo, mueve && (!m->eof() || m->hayMasFilas()));
    fijar(BotonNavegador::Insertar, ficha);
    fijar(BotonNavegador::Editar, ficha && hayFilas && !fichaEditando);
    fijar(BotonNavegador::Borrar, ficha && hayFilas && !(enLista && fichaEditando));
    fijar(BotonNavegador::Grabar, !enLista && fichaEditando);
    fijar(BotonNavegador::Cancelar, !enLista && fichaEditando);
    fijar(BotonNavegador::Refrescar, activo && !editando);
    fijar(BotonNavegador::Excel, enLista);
    actualizarAcciones();
}

// Every button and shortcut enters here. A missing or disabled button does nothing, and
// antesDeBoton can veto the press. The action then runs through ejecutarInformando and
// despuesDeBoton follows. Finally the state is refreshed, because the action may have moved,
// posted or closed a dataset.
void TFormMantenimientoRMA::pulsar(BotonNavegador boton)
{
    QToolButton *b = botonNavegador(boton);
    if (!b || !b->isEnabled()) return;
    if (!antesDeBoton(boton)) return;
    ejecutarInformando([this, boton] { accionNavegador(boton); });
    despuesDeBoton(boton);
    actualizarNavegador();
}

bool TFormMantenimientoRMA::antesDeBoton(BotonNavegador boton)
{
    (void)boton;
    // Here every button is allowed.
    return true;
}

void TFormMantenimientoRMA::despuesDeBoton(BotonNavegador boton)
{
    (void)boton;
}

// Runs one button's action. The move buttons use conjuntoMovimiento, Refrescar uses
// conjuntoNavegador, and the record buttons always use DataSourcebvTable.
void TFormMantenimientoRMA::accionNavegador(BotonNavegador boton)
{
    ConjuntoDatos *c = conjuntoNavegador();
    ConjuntoDatos *m = conjuntoMovimiento();
    // Changes are made in the record tab: from the list, the navigator takes the user there
    // with the list's row (the list itself is read-only).
    auto aLaFicha = [this] {
        if (m_pestanas->currentIndex() != 1) m_pestanas->setCurrentIndex(1);
        return DataSourcebvTable;
    };
    switch (boton) {
    case BotonNavegador::Primero:
        m->primero();
        break;
    case BotonNavegador::Anterior:
        m->anterior();
        break;
    case BotonNavegador::Siguiente:
        m->siguiente();
        break;
    case BotonNavegador::Ultimo:
        m->ultimo();
        break;
    // A pending edit is posted before the new insert. Focus moves only when the record tab is
    // current and Visualizado is set.
    case BotonNavegador::Insertar: {
        ConjuntoDatos *ficha = aLaFicha();
        if (ficha->enEdicion()) ficha->grabar();
        ficha->insertar();
        if (m_pestanas->currentIndex() == 1 && Visualizado) enfocar(ControlFocoFicha);
        break;
    }
    case BotonNavegador::Editar:
        aLaFicha()->editar();
        enfocar(ControlFocoFicha);
        break;
    // The tab switches before the question is asked, so declining still leaves the user on the
    // record tab.
    case BotonNavegador::Borrar: {
        ConjuntoDatos *ficha = aLaFicha();
        if (!PedirConfirmacion(TextosMantenimiento::TituloBorrar,
                               TextosMantenimiento::PreguntaBorrar))
            return;
        ficha->borrar();
        break;
    }
    case BotonNavegador::Grabar:
        DataSourcebvTable->grabar();
        break;
    case BotonNavegador::Cancelar:
        DataSourcebvTable->cancelar();
        break;
    case BotonNavegador::Refrescar:
        // Only SQL-backed datasets refresh; for any other dataset the button does nothing.
        if (auto *sql = qobject_cast<ConjuntoDatosSql *>(c)) sql->refrescar();
        break;
    case BotonNavegador::Imprimir:
        Imprimir();
        break;
    case BotonNavegador::Ayuda:
        MostrarAyudaPantalla();
        break;
    case BotonNavegador::Ventanas:
        Q_EMIT menuVentanasSolicitado();
        break;
    case BotonNavegador::Excel:
        ExportarExcel();
        break;
    case BotonNavegador::Cerrar:
        CerrarFormulario();
        break;
    }
}

void TFormMantenimientoRMA::Imprimir()
{
    Q_EMIT imprimirSolicitado();
    // After the print request, the navigator's dataset is refreshed through pulsar, but only when
    // its button is enabled.
    if (botonNavegador(BotonNavegador::Refrescar)->isEnabled()) pulsar(BotonNavegador::Refrescar);
}

void TFormMantenimientoRMA::MostrarAyudaPantalla()
{
    Q_EMIT ayudaSolicitada(TemaAyuda);
    // Help is announced by the signal, and the mostrarAyuda callback, when set, also receives the
    // same topic.
    if (mostrarAyuda) mostrarAyuda(TemaAyuda);
}

} // namespace rma
