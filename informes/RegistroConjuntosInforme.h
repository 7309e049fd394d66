#pragma once

#include "informes/FuentesInforme.h"
#include "informes/TiposPlantilla.h"

#include <QHash>

#include <functional>

namespace rma {

// Which datasets each template type is laid over, and how they are made ready. The datasets
// belong to the data modules above this folder (customer and supplier RMAs, the company), so
// those modules register, at start-up, one preparation per type; the template operations ask
// for it by type without knowing the modules.
//
// A preparation refreshes or opens its datasets for the record in hand (the current RMA, the
// working company) and returns them under the names the templates use, the main one marked. A
// name of the type's table that no module registers is simply not offered: a template that uses
// it is refused when it is laid out, with the dataset's name in the message.
class RegistroConjuntosInforme
{
public:
    using Preparacion = std::function<void(FuentesInforme &fuentes)>;

    // Adds a preparation for the type; several may be registered for one type (one module
    // offers the company, another the RMA), and they run in the order registered.
    void registrar(ClasePlantilla clase, int tipo, Preparacion preparacion);
    // Registers the preparation for every type of the kind.
    void registrarEnTodos(ClasePlantilla clase, const Preparacion &preparacion);
    void vaciar();
    bool tieneTipo(ClasePlantilla clase, int tipo) const;

    // Runs the type's preparations and returns the datasets they offered that the type's table
    // names, in the table's order, with the table's main dataset as the main one when offered.
    // A type outside the tables throws ErrorPlantilla with the kind's "Debe seleccionar un
    // tipo ..." text; a preparation's failure is thrown as it came.
    FuentesInforme preparar(ClasePlantilla clase, int tipo) const;

    // The registry of the process.
    static RegistroConjuntosInforme &instancia();

private:
    static int clave(ClasePlantilla clase, int tipo)
    {
        return (clase == ClasePlantilla::Formulario ? 0 : 100000) + tipo;
    }
    QHash<int, QList<Preparacion>> m_preparaciones;
};

} // namespace rma
