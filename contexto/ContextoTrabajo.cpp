/*
 * Stores the process-wide current context pointer; fijarActual only records it and does not own
 * the context.
 */
#include "contexto/ContextoTrabajo.h"

namespace rma {

namespace {
ContextoTrabajo *g_actual = nullptr;
}

ContextoTrabajo *ContextoTrabajo::actual()
{
    return g_actual;
}

void ContextoTrabajo::fijarActual(ContextoTrabajo *contexto)
{
    g_actual = contexto;
}

} // namespace rma
