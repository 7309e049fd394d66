/*
 * Holds the progress state: every setter clamps negative values to zero and then calls the
 * cambiado() hook, and continuar() runs the atenderEventos() hook before it reads the stop flag.
 */
#include "data/Progreso.h"

#include <algorithm>

namespace rma {

Progreso::Progreso(const DatosProgreso &datos)
    : m_tipo(datos.tipo), m_mensaje(datos.mensaje), m_maximo(std::max(datos.maximo, 0))
{
}

Progreso::~Progreso() = default;

int Progreso::porcentaje() const
{
    if (m_maximo <= 0) return 0;
    // The product is taken in 64 bits so it cannot overflow. For example, position 3 of 8 gives
    // 37, and a position past the maximum stays at 100.
    return static_cast<int>(
        std::clamp(static_cast<qint64>(m_posicion) * 100 / m_maximo, qint64{0}, qint64{100}));
}

void Progreso::setMensaje(const QString &mensaje)
{
    m_mensaje = mensaje;
    cambiado();
}

void Progreso::setMaximo(int maximo)
{
    m_maximo = std::max(maximo, 0);
    cambiado();
}

void Progreso::setPosicion(int posicion)
{
    m_posicion = std::max(posicion, 0);
    cambiado();
}

bool Progreso::continuar()
{
    atenderEventos();
    return !m_detenido;
}

} // namespace rma
