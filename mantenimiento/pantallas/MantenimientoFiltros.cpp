#include "mantenimiento/pantallas/MantenimientoFiltros.h"

#include "contexto/ContextoTrabajo.h"
#include "data/TbvIBQuery.h"
#include "listas/pantallas/ControlFiltros.h"
#include "mantenimiento/pantallas/TFormMantenimientoRMA.h"
#include "ui/TbvDBGrid.h"

namespace rma {

namespace {

const QString kNombreControl = QStringLiteral("ControlFiltrosLista");

// The grid's section in "Rejillas.ini": the screen (its name, or its class; a screen class
// without its own meta-object goes by its list's name) and the user, so each user keeps a layout.
QString nombreRejilla(const TFormMantenimientoRMA &p, const QString &usuario)
{
    QString pantalla = p.objectName();
    if (pantalla.isEmpty() && p.metaObject() != &TFormMantenimientoRMA::staticMetaObject) {
        pantalla = QString::fromLatin1(p.metaObject()->className());
        pantalla = pantalla.mid(pantalla.lastIndexOf(QLatin1Char(':')) + 1);
    }
    if (pantalla.isEmpty() && p.DataSourcebvQuery) pantalla = p.DataSourcebvQuery->objectName();
    return usuario.isEmpty() ? pantalla : pantalla + QLatin1Char('.') + usuario;
}

} // namespace

ControlFiltros *MantenimientoFiltros::control(TFormMantenimientoRMA &p)
{
    auto *c = p.findChild<ControlFiltros *>(kNombreControl, Qt::FindDirectChildrenOnly);
    if (!c) {
        auto *lista = qobject_cast<TbvIBQuery *>(p.DataSourcebvQuery);
        if (!lista) return nullptr;
        c = new ControlFiltros(*lista, &p);
        c->setObjectName(kNombreControl);
        FiltroLista &f = c->filtro();
        f.FiltroPrincipal = p.FiltroPrincipal;
        f.IdPrincipal = p.IdPrincipal;
        if (const ContextoTrabajo *ctx = ContextoTrabajo::actual()) {
            f.IdUsuario = ctx->IdUsuario;
            f.Usuario = ctx->Usuario;
        }
        f.CamposCasilla = p.CamposCasilla;
        for (auto o = p.OrigenesCampos.constBegin(); o != p.OrigenesCampos.constEnd(); ++o)
            f.setOrigen(o.key(), o.value());
        f.Columnas.setIniciales(p.bvDBGridLista()->ColumnasIniciales());
        f.Columnas.setNombreRejilla(nombreRejilla(p, f.Usuario));
        c->setRejilla(p.bvDBGridLista());
        c->setCajaFiltros(p.comboFiltros());
        QObject::connect(c, &ControlFiltros::listaCambiada, &p,
                         [&p] { p.actualizarTextoOrden(); });
    }
    // The working company may have changed since the screen was made, and a screen may set
    // its user restriction when it is shown (from the preferences it reads then).
    c->filtro().ValorFiltroPrincipal = p.valorFiltroPrincipal();
    c->filtro().ColumnaRestriccionUsuario = p.ColumnaRestriccionUsuario;
    return c;
}

bool MantenimientoFiltros::abrirConFiltroDefecto(TFormMantenimientoRMA &p)
{
    ControlFiltros *c = control(p);
    if (!c) return false;
    c->irALista(p.ProcedureAbrirbvQuery);
    return true;
}

void MantenimientoFiltros::aplicarFiltro(TFormMantenimientoRMA &p)
{
    // The list-mode opening applies the filter in force, and copes with one of another list.
    if (!abrirConFiltroDefecto(p) && p.ProcedureAbrirbvQuery) p.ProcedureAbrirbvQuery();
}

void MantenimientoFiltros::filtroElegido(TFormMantenimientoRMA &p, int idFiltro, const QString &)
{
    if (ControlFiltros *c = control(p)) c->elegirFiltroGuardado(idFiltro);
}

void MantenimientoFiltros::cargarFiltros(TFormMantenimientoRMA &p)
{
    if (ControlFiltros *c = control(p)) c->recargarFiltros();
}

void MantenimientoFiltros::cerrarFiltros(TFormMantenimientoRMA &p)
{
    ControlFiltros *c = control(p);
    if (!c) return;
    // Widths the user dragged in the grid are kept with the layout.
    ColumnasRejilla &columnas = c->filtro().Columnas;
    const QStringList enRejilla = p.bvDBGridLista()->Columnas();
    QStringList campos;
    for (const QString &e : enRejilla)
        campos.append(EspecificacionColumna::leer(e).campo);
    if (!enRejilla.isEmpty() && enRejilla != columnas.visibles() &&
        campos == columnas.camposVisibles()) {
        columnas.setVisibles(enRejilla);
        columnas.guardar();
    }
}

void MantenimientoFiltros::buscar(TFormMantenimientoRMA &p)
{
    if (ControlFiltros *c = control(p)) c->buscar();
}

void MantenimientoFiltros::inicial(TFormMantenimientoRMA &p)
{
    if (ControlFiltros *c = control(p)) c->inicial();
}

void MantenimientoFiltros::ordenar(TFormMantenimientoRMA &p, bool ascendente)
{
    ControlFiltros *c = control(p);
    if (!c) return;
    if (ascendente)
        c->ascendente();
    else
        c->descendente();
}

void MantenimientoFiltros::ordenarPorTitulo(TFormMantenimientoRMA &p, int columna)
{
    if (ControlFiltros *c = control(p)) c->tituloPulsado(columna);
}

void MantenimientoFiltros::elegirOrden(TFormMantenimientoRMA &p)
{
    if (ControlFiltros *c = control(p)) c->elegirOrden();
}

void MantenimientoFiltros::elegirColumnas(TFormMantenimientoRMA &p)
{
    if (ControlFiltros *c = control(p)) c->elegirColumnas();
}

} // namespace rma
