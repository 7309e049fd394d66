// The line operations of the customer RMA screen: each checks the user's rights (and the
// inventory closing when it changes stock), opens its window and brings the RMA back with the
// cursor on the line it was on.
#include "rma_clientes/pantallas/TFormMantenimientoRMAClientes.h"

#include "contexto/PermisosUsuario.h"
#include "contexto/Preferencias.h"
#include "data/Mensajes.h"
#include "rma_clientes/TDatosRMAClientes.h"
#include "ui/TbvBoton.h"
#include "ui/TbvDBGrid.h"

#include <QItemSelectionModel>

namespace rma {

namespace {

using Permisos = QList<std::pair<QString, QString>>;

const QString kLineas = QStringLiteral("TIPOACCESO_LIN_RMACLIENTES");

// Every line operation needs the modify right on lines; a non-empty tipo adds one more (tipo,
// columna) pair. permisosModificar() yields one pair, while permisosAnadir() yields two: modify on
// lines plus add on the "_AN" access type.
Permisos permisosModificar(const QString &tipo = {}, const QString &columna = {})
{
    Permisos p{{TiposPermiso::Modificar, kLineas}};
    if (!tipo.isEmpty()) p.append({tipo, columna});
    return p;
}

// Each operation on a line also needs its own right.
Permisos permisosAnadir()
{
    return permisosModificar(TiposPermiso::Anadir, QStringLiteral("TIPOACCESO_LIN_RMACLIENTES_AN"));
}

Permisos permisosRecepcionar()
{
    return permisosModificar(TiposPermiso::Recepcionar,
                             QStringLiteral("TIPOACCESO_LIN_RMACLIENTES_RE"));
}

// Shared by Solucion, CambioDirecto and SolucionGlobal, so these three are allowed or refused
// together.
Permisos permisosSolucionar()
{
    return permisosModificar(TiposPermiso::Solucionar,
                             QStringLiteral("TIPOACCESO_LIN_RMACLIENTES_SO"));
}

} // namespace

// The first button whose object name, or whose caption with every '&' dropped, equals texto;
// "&Añadir" matches "Añadir". text() returns a copy, so remove() leaves the caption as it is.
// Returns nullptr when nothing matches.
TbvBoton *TFormMantenimientoRMAClientes::botonLinea(const QString &texto) const
{
    for (TbvBoton *b : m_botonesLinea)
        if (b->objectName() == texto || b->text().remove(QLatin1Char('&')) == texto) return b;
    return nullptr;
}

// Returns the IDLINRMA of each row selected in the grid, reading the dataset by the grid's row
// number, so a grid row must be the dataset row of the same index. It is empty when the lines are
// not open or the grid has no selection model.
QList<int> TFormMantenimientoRMAClientes::lineasSeleccionadas() const
{
    QList<int> ids;
    const TbvIBDataSet &l = m_rma.IBDSETLineasRMAClientes;
    if (!l.activo() || !rejillaLineas->selectionModel()) return ids;
    const int columna = l.campo(QStringLiteral("IDLINRMA")).indice();
    for (const QModelIndex &i : rejillaLineas->selectionModel()->selectedRows())
        ids.append(l.valorEnFila(i.row(), columna).toInt());
    return ids;
}

// True at once when the header is not being edited. Otherwise the user is asked to save it: a
// refusal warns that a line needs a saved header and returns false. An acceptance presses Grabar
// and returns true only if the header actually left edit mode, so a failed save also stops the
// operation.
bool TFormMantenimientoRMAClientes::confirmarCabecera()
{
    TbvIBDataSet &c = m_rma.IBDSETCabeceraRMAClientes;
    if (!c.enEdicion()) return true;
    if (!PedirConfirmacion(TextosRMAClientes::Aviso, TextosRMAClientes::ConfirmaCabecera)) {
        MostrarAviso(TextosRMAClientes::Aviso, TextosRMAClientes::LineaSinCabecera);
        return false;
    }
    pulsar(BotonNavegador::Grabar);
    return !c.enEdicion();
}

// An empty function means the window is not installed, and the user is warned instead.
void TFormMantenimientoRMAClientes::operacionLinea(const std::function<void(int)> &abrir, int id)
{
    if (!abrir) {
        DialogosRMAClientes::avisarNoDisponible();
        return;
    }
    // Whatever the window answers, the RMA is read again: it may have saved part of its work.
    abrir(id);
    ejecutarInformando([&] {
        CargarRMAActual();
        volverALinea(id);
    });
}

// The window gets the header id, read before the call. The line that was current is passed on so
// that, after the reload, the cursor returns to it.
void TFormMantenimientoRMAClientes::operacionCabecera(const std::function<void(int)> &abrir)
{
    if (!abrir) {
        DialogosRMAClientes::avisarNoDisponible();
        return;
    }
    const int cabecera = idCabecera();
    operacionLinea([&](int) { abrir(cabecera); }, idLinea());
}

// The order is rights first, then the add rule, then the header saved; any one failing stops it
// before the window opens.
void TFormMantenimientoRMAClientes::Anadir()
{
    if (!m_reglas.permitirOperacionLinea(permisosAnadir(), true)) return;
    if (!m_reglas.puedeAnadir() || !confirmarCabecera()) return;
    const DialogosRMAClientes &d = DialogosRMAClientes::instalados();
    if (!d.anadirLinea) {
        DialogosRMAClientes::avisarNoDisponible();
        return;
    }
    // The flag is raised only while the add window is open.
    AnadiendoLinea = true;
    const int nueva = d.anadirLinea(idCabecera(), 0);
    AnadiendoLinea = false;
    // The RMA is read again and the new line is the current one.
    ejecutarInformando([&] {
        CargarRMAActual();
        // The cursor goes to the id the window returned, not to the line that was current before.
        volverALinea(nueva);
    });
}

void TFormMantenimientoRMAClientes::ModificarArticuloRecibido()
{
    const TbvIBDataSet &l = m_rma.IBDSETLineasRMAClientes;
    // With no open or non-empty lines there is nothing to change, so it returns before any right
    // is checked or message is shown.
    if (!l.activo() || l.vacio()) return;
    if (!m_reglas.permitirOperacionLinea(permisosModificar(), true)) return;
    if (!confirmarCabecera()) return;
    const DialogosRMAClientes &d = DialogosRMAClientes::instalados();
    const int cabecera = idCabecera();
    operacionLinea(d.modificarLinea ? std::function<void(int)>(
                                          [&](int linea) { d.modificarLinea(cabecera, linea); })
                                    : std::function<void(int)>(),
                   idLinea());
}

void TFormMantenimientoRMAClientes::Recepcion()
{
    if (!m_reglas.permitirOperacionLinea(permisosRecepcionar(), true)) return;
    if (!m_reglas.puedeRecepcionar()) return;
    operacionLinea(DialogosRMAClientes::instalados().recepcion, idLinea());
}

void TFormMantenimientoRMAClientes::Solucion()
{
    if (!m_reglas.permitirOperacionLinea(permisosSolucionar(), true)) return;
    if (!m_reglas.puedeSolucionar()) return;
    operacionLinea(DialogosRMAClientes::instalados().solucion, idLinea());
}

void TFormMantenimientoRMAClientes::CambioDirecto()
{
    if (!m_reglas.permitirOperacionLinea(permisosSolucionar(), true)) return;
    if (!m_reglas.puedeCambioDirecto()) return;
    operacionLinea(DialogosRMAClientes::instalados().cambioDirecto, idLinea());
}

// Works on the whole RMA, so it has no per-line rule check after the rights.
void TFormMantenimientoRMAClientes::SolucionGlobal()
{
    if (!m_reglas.permitirOperacionLinea(permisosSolucionar(), true)) return;
    operacionCabecera(DialogosRMAClientes::instalados().solucionGlobal);
}

void TFormMantenimientoRMAClientes::CambioMasivo()
{
    if (!m_reglas.permitirOperacionLinea(permisosModificar(), true)) return;
    operacionCabecera(DialogosRMAClientes::instalados().cambioMasivo);
}

// When UnSoloArticuloCliente is 1, the delete action opens the line's card without the rights
// check and never deletes.
void TFormMantenimientoRMAClientes::BorrarLinea()
{
    if (m_rma.preferencias().UnSoloArticuloCliente == 1) {
        // The single-line panel's button shows the line instead.
        VerFichaLinea(false);
        return;
    }
    if (!m_reglas.permitirOperacionLinea({{TiposPermiso::Borrar, kLineas}}, true)) return;
    ejecutarInformando([this] {
        // Reloads only when there was a line and the rules deleted it; there is no line to return
        // to afterwards.
        if (NumeroLineas > 0 && m_reglas.BorrarLinea(true)) CargarRMAActual();
    });
}

void TFormMantenimientoRMAClientes::FichaNumeroSerie()
{
    const TbvIBDataSet &l = m_rma.IBDSETLineasRMAClientes;
    // 0 when there is no current line, so an empty RMA and a line without a serial both end in the
    // same warning.
    const int serie =
        l.activo() && !l.vacio() ? l.campo(QStringLiteral("NUMSERIEENTRADA")).comoEntero() : 0;
    if (serie <= 0) {
        MostrarAviso(TextosRMAClientes::Aviso, TextosRMAClientes::SinNumerosSerie);
        return;
    }
    DialogosRMAClientes::abrir(DialogosRMAClientes::instalados().historicoSerie, serie);
}

void TFormMantenimientoRMAClientes::Historial()
{
    DialogosRMAClientes::abrir(DialogosRMAClientes::instalados().historial, idCabecera());
}

// With conPermisos the user's rights decide between editing and read-only, and a header being
// edited is saved or cancelled first. Without conPermisos no right is checked, but the line must
// exist and have a non-zero ARTICULOENTRADA. When no PermisosUsuario instance exists, the line
// opens editable.
void TFormMantenimientoRMAClientes::VerFichaLinea(bool conPermisos)
{
    bool soloLectura = false;
    if (conPermisos) {
        PermisosUsuario *p = PermisosUsuario::instancia();
        // A user who may only read lines is told so, then sees the line without changing it.
        if (p && !p->permitido(TiposPermiso::Modificar, kLineas, true)) {
            // This second check passes false, unlike the modify check.
            if (!p->permitido(TiposPermiso::Lectura, kLineas, false)) return;
            soloLectura = true;
        }
        TbvIBDataSet &c = m_rma.IBDSETCabeceraRMAClientes;
        if (c.enEdicion()) {
            if (PedirConfirmacion(TextosRMAClientes::Aviso, TextosRMAClientes::ConfirmaCabecera))
                pulsar(BotonNavegador::Grabar);
            else
                pulsar(BotonNavegador::Cancelar);
            // Still editing means the save failed, so the card is not opened.
            if (c.enEdicion()) return;
        }
    } else {
        const TbvIBDataSet &l = m_rma.IBDSETLineasRMAClientes;
        if (!l.activo() || l.vacio() ||
            l.campo(QStringLiteral("ARTICULOENTRADA")).comoEntero() == 0)
            return;
    }
    const DialogosRMAClientes &d = DialogosRMAClientes::instalados();
    operacionLinea(d.fichaLinea ? std::function<void(int)>(
                                      [&](int linea) { d.fichaLinea(linea, soloLectura); })
                                : std::function<void(int)>(),
                   idLinea());
}

void TFormMantenimientoRMAClientes::QuitarRecepcionProductos()
{
    // The selection and the current line are taken before the reload, which rebuilds the grid.
    // Every selected line goes to the rules in one call.
    const QList<int> ids = lineasSeleccionadas();
    const int actual = idLinea();
    ejecutarInformando([&] {
        m_reglas.QuitarRecepcion(ids);
        CargarRMAActual();
        volverALinea(actual);
    });
}

} // namespace rma
