#include "informes/RegistroConjuntosInforme.h"

#include "informes/ErrorPlantilla.h"
#include "informes/TextosPlantillas.h"

namespace rma {

void RegistroConjuntosInforme::registrar(ClasePlantilla clase, int tipo, Preparacion preparacion)
{
    m_preparaciones[clave(clase, tipo)].append(std::move(preparacion));
}

void RegistroConjuntosInforme::registrarEnTodos(ClasePlantilla clase, const Preparacion &preparacion)
{
    for (const TipoPlantilla &t : TiposPlantilla::tipos(clase))
        registrar(clase, t.tipo, preparacion);
}

void RegistroConjuntosInforme::vaciar()
{
    m_preparaciones.clear();
}

bool RegistroConjuntosInforme::tieneTipo(ClasePlantilla clase, int tipo) const
{
    return m_preparaciones.contains(clave(clase, tipo));
}

FuentesInforme RegistroConjuntosInforme::preparar(ClasePlantilla clase, int tipo) const
{
    const TipoPlantilla *t = TiposPlantilla::buscar(clase, tipo);
    if (!t)
        throw ErrorPlantilla(TextosPlantillas::de(clase).tipoNoValido);
    // Each preparation offers what its module has; only the names of the type's table pass,
    // so a template never binds a dataset its type does not own (a form of another type used
    // before leaves its datasets behind in the modules, not in the offer).
    FuentesInforme ofrecidas;
    for (const Preparacion &p : m_preparaciones.value(clave(clase, tipo)))
        p(ofrecidas);
    FuentesInforme fuentes;
    for (const QString &nombre : t->ofrecidos)
        if (ConjuntoDatos *c = ofrecidas.conjunto(nombre))
            fuentes.anadir(nombre, c, nombre.compare(t->principal, Qt::CaseInsensitive) == 0);
    return fuentes;
}

RegistroConjuntosInforme &RegistroConjuntosInforme::instancia()
{
    static RegistroConjuntosInforme registro;
    return registro;
}

} // namespace rma
