/*
 * Ties one unit of work to this object's lifetime: it is opened on construction and undone by the
 * destructor unless confirmar() ran first.
 */
#include "data/UnidadDeTrabajo.h"

#include "data/Transaccion.h"

namespace rma {

UnidadDeTrabajo::UnidadDeTrabajo(Transaccion &transaccion) : m_transaccion(transaccion)
{
    m_transaccion.abrirUnidad();
}

UnidadDeTrabajo::~UnidadDeTrabajo()
{
    // Errors while undoing are swallowed, because a destructor that may be running during stack
    // unwinding must not throw.
    if (!m_terminada) {
        try {
            m_transaccion.deshacerUnidad();
        } catch (...) {
        }
    }
}

void UnidadDeTrabajo::confirmar()
{
    // The flag is set first, so the destructor never calls deshacerUnidad for this unit, even when
    // confirmarUnidad throws.
    m_terminada = true;
    m_transaccion.confirmarUnidad();
}

} // namespace rma
