#pragma once

#include <QString>

namespace rma {

// A progress window for a long loop. Closing the window (only the percentage kind has a close
// box) makes continuar() false; loops check it after every step. The window closes when the
// object goes, so an exception in the loop never leaves it on the screen.
enum class TipoProgreso {
    Animado,    // TFormProgreso: a moving bar, no end known
    Porcentaje, // TFormProgresoNew: position of a maximum, as a percentage
};

struct DatosProgreso
{
    TipoProgreso tipo = TipoProgreso::Porcentaje;
    QString mensaje;
    int maximo = 0;
};

class Progreso
{
public:
    explicit Progreso(const DatosProgreso &datos);
    virtual ~Progreso();
    Progreso(const Progreso &) = delete;
    Progreso &operator=(const Progreso &) = delete;

    TipoProgreso tipo() const { return m_tipo; }
    const QString &mensaje() const { return m_mensaje; }
    int maximo() const { return m_maximo; }
    int posicion() const { return m_posicion; }
    // Whole percentage of the maximum reached (0 with no maximum).
    int porcentaje() const;

    void setMensaje(const QString &mensaje);
    void setMaximo(int maximo);
    void setPosicion(int posicion);
    void avanzar() { setPosicion(m_posicion + 1); }
    // Lets pending window events run and tells whether the loop may go on.
    bool continuar();
    bool detenido() const { return m_detenido; }

protected:
    // The user closed the window.
    void detener() { m_detenido = true; }
    virtual void cambiado() {}
    virtual void atenderEventos() {}

private:
    TipoProgreso m_tipo;
    QString m_mensaje;
    int m_maximo = 0;
    int m_posicion = 0;
    bool m_detenido = false;
};

} // namespace rma
