/*
 * Keeps the filter dialog's state. condiciones holds the SQL lines and legibles holds what the
 * user reads: anadir adds to both, borrar removes by field, and fijarExperto replaces only
 * condiciones. cargar and comoFiltroGuardado copy the same fields into and out of a
 * FiltroGuardado.
 */
#include "listas/FiltroDialogo.h"

namespace rma {

FiltroDialogo::FiltroDialogo(QVector<CampoFiltrable> campos, QString nombreQuery)
    : m_campos(std::move(campos)), m_nombreQuery(std::move(nombreQuery))
{
}

int FiltroDialogo::indiceCampo(const QString &nombre) const
{
    for (int i = 0; i < m_campos.size(); ++i)
        if (m_campos[i].nombre.compare(nombre, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QString FiltroDialogo::tituloMostrado() const
{
    // For example, a query name "[Pedido]" gives "Filtrar Información de: Pedidos."
    return QStringLiteral("Filtrar Información de: ") +
           m_nombreQuery.mid(1, m_nombreQuery.size() - 2) + QStringLiteral("s.");
}

void FiltroDialogo::anadir(int campo, const LineaFiltro &linea)
{
    const CampoFiltrable &c = m_campos.at(campo);
    // The condition may be merged into the field's existing line, but a readable line is always
    // appended, so legibles can outnumber condiciones.
    filtro::anadirCondicion(condiciones, c.origen, linea);
    legibles.append(filtro::lineaLegible(c.titulo, linea.valorLegible));
}

void FiltroDialogo::borrar(int legible)
{
    if (legible < 0 || legible >= legibles.size()) return;
    // The field of the readable line, by its title.
    const CampoFiltrable *campo = nullptr;
    // The longest matching title wins, so when one title begins another (for example "Fecha" and
    // "Fecha Alta") the right field is chosen.
    for (const CampoFiltrable &c : m_campos)
        if (legibles[legible].startsWith(c.titulo + QStringLiteral(" (")) &&
            (!campo || c.titulo.size() > campo->titulo.size()))
            campo = &c;
    int linea = -1;
    if (campo && !campo->origen.isEmpty())
        for (int i = 0; i < condiciones.size() && linea < 0; ++i)
            if (filtro::origenDeLinea(condiciones[i]).compare(campo->origen, Qt::CaseInsensitive) ==
                0)
                linea = i;
    // When no builder line of the field is found, the same index is removed from both lists, with
    // condiciones touched only when it has that index.
    if (linea < 0) {
        // Lines written by hand: they go by position.
        legibles.removeAt(legible);
        if (legible < condiciones.size()) condiciones.removeAt(legible);
        return;
    }
    // The field's single line held all its values, so every readable line with that title is
    // removed as well.
    condiciones.removeAt(linea);
    const QString prefijo = campo->titulo + QStringLiteral(" (");
    for (int i = static_cast<int>(legibles.size()) - 1; i >= 0; --i)
        if (legibles[i].startsWith(prefijo)) legibles.removeAt(i);
}

void FiltroDialogo::borrarTodo()
{
    condiciones.clear();
    legibles.clear();
}

void FiltroDialogo::fijarExperto(const QString &texto)
{
    // When the text is refused, the throw comes before the assignment, so condiciones keeps its
    // old lines; legibles is never changed here.
    condiciones = filtro::condicionesExperto(texto, columnasEscritas());
}

QVector<filtro::ColumnaEscrita> FiltroDialogo::columnasEscritas() const
{
    QVector<filtro::ColumnaEscrita> r;
    for (const CampoFiltrable &c : m_campos)
        if (!c.origen.isEmpty()) r.append({c.nombre, c.origen});
    return r;
}

void FiltroDialogo::comprobarExperto(const QString &texto) const
{
    filtro::condicionesExperto(texto, columnasEscritas());
}

bool FiltroDialogo::cargar(const FiltroGuardado &f)
{
    if (f.nombreQuery != m_nombreQuery) {
        // A filter of another list loads nothing and resets idFiltro to 0, so what the dialog
        // holds is treated as a new filter.
        idFiltro = 0;
        return false;
    }
    columnas = f.columnas;
    legibles = f.camposSeleccionados;
    condiciones = f.clausulaWhere;
    camposOrdenacion = f.camposOrdenacion;
    observaciones = f.observaciones;
    nombreFiltro = f.nombre;
    idFiltro = f.id;
    usuarioFiltro = f.usuarioAlta;
    privado = f.privado;
    defecto = f.defecto;
    return true;
}

FiltroGuardado FiltroDialogo::comoFiltroGuardado() const
{
    FiltroGuardado f;
    f.id = idFiltro;
    f.nombre = nombreFiltro;
    f.nombreQuery = m_nombreQuery;
    f.camposSeleccionados = legibles;
    f.clausulaWhere = condiciones;
    f.columnas = columnas;
    f.camposOrdenacion = camposOrdenacion;
    f.privado = privado;
    f.defecto = defecto;
    f.observaciones = observaciones;
    f.usuarioAlta = usuarioFiltro;
    return f;
}

} // namespace rma
