#pragma once

#include <QString>

namespace rma {

class TFormMantenimientoRMA;

// The list-tab tools of every maintenance screen: saved filters, the search dialog, the
// reset, sorting and the column choice. The maintenance base places and wires the controls and
// calls these; MantenimientoFiltros serves them unless another implementation is installed for
// the process (TFormMantenimientoRMA::instalarHerramientasLista). The defaults below do nothing.
class HerramientasListaMantenimiento
{
public:
    virtual ~HerramientasListaMantenimiento() = default;

    // Opening the list in list mode when no saved filter is in force: looks for the screen's
    // default filter and applies it. True when it opened the list (the screen's own procedure
    // is then not run).
    virtual bool abrirConFiltroDefecto(TFormMantenimientoRMA &pantalla)
    {
        (void)pantalla;
        return false;
    }
    // Applies the saved filter in force (TFormMantenimientoRMA::Compartido().IdFiltroActivo).
    virtual void aplicarFiltro(TFormMantenimientoRMA &pantalla) { (void)pantalla; }
    // A name chosen in the filter box.
    virtual void filtroElegido(TFormMantenimientoRMA &pantalla, int idFiltro, const QString &nombre)
    {
        (void)pantalla;
        (void)idFiltro;
        (void)nombre;
    }
    // Fills the filter box with the screen's saved filters (on show and after changes).
    virtual void cargarFiltros(TFormMantenimientoRMA &pantalla) { (void)pantalla; }
    // The screen closes: its saved filters go.
    virtual void cerrarFiltros(TFormMantenimientoRMA &pantalla) { (void)pantalla; }
    // "  &Buscar".
    virtual void buscar(TFormMantenimientoRMA &pantalla) { (void)pantalla; }
    // "  &Inicial".
    virtual void inicial(TFormMantenimientoRMA &pantalla) { (void)pantalla; }
    // "  &Asc." / "  &Desc.", by the grid's current column.
    virtual void ordenar(TFormMantenimientoRMA &pantalla, bool ascendente)
    {
        (void)pantalla;
        (void)ascendente;
    }
    // A click on a column title.
    virtual void ordenarPorTitulo(TFormMantenimientoRMA &pantalla, int columna)
    {
        (void)pantalla;
        (void)columna;
    }
    // The grid's corner button: choose the sort columns.
    virtual void elegirOrden(TFormMantenimientoRMA &pantalla) { (void)pantalla; }
    // "  &Colum.": choose the shown columns.
    virtual void elegirColumnas(TFormMantenimientoRMA &pantalla) { (void)pantalla; }
    // The navigator's export button and "Exportar lista a Excell".
    virtual void exportar(TFormMantenimientoRMA &pantalla) { (void)pantalla; }
};

} // namespace rma
