#pragma once

#include "mantenimiento/pantallas/HerramientasListaMantenimiento.h"

namespace rma {

class ControlFiltros;

// The list tools every maintenance screen gets: filtering, saved filters, sorting and the column
// choice of its list query, through a ControlFiltros the screen keeps as a child, made and
// configured from the screen's own configuration members the first time it is needed. A screen
// whose list is not a TbvIBQuery opens its list with its own procedure and has no tools.
class MantenimientoFiltros : public HerramientasListaMantenimiento
{
public:
    // The screen's control (nullptr when its list cannot be filtered).
    static ControlFiltros *control(TFormMantenimientoRMA &pantalla);

    bool abrirConFiltroDefecto(TFormMantenimientoRMA &pantalla) override;
    void aplicarFiltro(TFormMantenimientoRMA &pantalla) override;
    void filtroElegido(TFormMantenimientoRMA &pantalla, int idFiltro,
                       const QString &nombre) override;
    void cargarFiltros(TFormMantenimientoRMA &pantalla) override;
    void cerrarFiltros(TFormMantenimientoRMA &pantalla) override;
    void buscar(TFormMantenimientoRMA &pantalla) override;
    void inicial(TFormMantenimientoRMA &pantalla) override;
    void ordenar(TFormMantenimientoRMA &pantalla, bool ascendente) override;
    void ordenarPorTitulo(TFormMantenimientoRMA &pantalla, int columna) override;
    void elegirOrden(TFormMantenimientoRMA &pantalla) override;
    void elegirColumnas(TFormMantenimientoRMA &pantalla) override;
};

} // namespace rma
