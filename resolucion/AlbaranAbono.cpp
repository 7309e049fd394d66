#include "resolucion/AlbaranAbono.h"

#include <stdexcept>

namespace rma {

AlbaranAbono::AlbaranAbono(Transaccion &transaccion, const ContextoTrabajo &contexto)
    : m_transaccion(transaccion), m_contexto(contexto)
{
}

int AlbaranAbono::Generar(const DatosAbono &)
{
    throw std::logic_error("no disponible");
}

RMAInterno AlbaranAbono::CrearRMAInterno(const DatosRMAInterno &)
{
    throw std::logic_error("no disponible");
}

} // namespace rma
