/*
 * Stores the process-wide current shared state pointer; fijarActual only records it and does not
 * own the state.
 */
#include "contexto/EstadoCompartido.h"

namespace rma {

namespace {
EstadoCompartido *g_actual = nullptr;
}

EstadoCompartido *EstadoCompartido::actual()
{
    return g_actual;
}

void EstadoCompartido::fijarActual(EstadoCompartido *estado)
{
    g_actual = estado;
}

} // namespace rma
