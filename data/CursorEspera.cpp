/*
 * Turns the wait cursor on when constructed and off when destroyed, through the message service.
 */
#include "data/CursorEspera.h"

#include "data/ServicioMensajes.h"

namespace rma {

CursorEspera::CursorEspera()
{
    ServicioMensajes::instancia()->cursorEspera(true);
}

CursorEspera::~CursorEspera()
{
    ServicioMensajes::instancia()->cursorEspera(false);
}

} // namespace rma
