/*
 * Implements exact decimal arithmetic on a 64-bit count of units with a scale. Sums align both
 * values to the larger scale; products add the scales and round down to kEscalaMaxima.
 * Intermediate values use a 128-bit type so only the final narrowing to 64 bits can overflow,
 * which throws std::overflow_error.
 */
#include "data/Importe.h"

#include <stdexcept>

namespace rma {

namespace {

__extension__ typedef __int128 Ancho; // products of two 64-bit counts

std::int64_t potencia10(int n)
{
    std::int64_t p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

std::int64_t estrechar(Ancho v)
{
    // Any value outside the 64-bit range throws instead of wrapping.
    if (v > static_cast<Ancho>(INT64_MAX) || v < static_cast<Ancho>(INT64_MIN))
        throw std::overflow_error("Importe fuera de rango");
    return static_cast<std::int64_t>(v);
}

// a x 10^n, exact.
Ancho escalar(std::int64_t a, int n)
{
    Ancho v = a;
    for (int i = 0; i < n; ++i)
        v *= 10;
    return v;
}

// v / 10^n rounded half away from zero.
Ancho dividirRedondeando(Ancho v, int n)
{
    // Remainder doubled against the divisor: 12345 with n = 1 gives 1234 remainder 5, 10 >= 10, so
    // 1235; -12345 gives -1234 remainder -5, so -1235.
    if (n <= 0) return v;
    const Ancho d = potencia10(n);
    const Ancho cociente = v / d;
    const Ancho resto = v % d; // same sign as v
    const Ancho dobleResto = resto < 0 ? -2 * resto : 2 * resto;
    if (dobleResto >= d) return v < 0 ? cociente - 1 : cociente + 1;
    return cociente;
}

// A result with more digits than kEscalaMaxima is rounded to it.
Importe normalizar(Ancho unidades, int escala)
{
    // 1.5 times 0.25 is 15 x 25 = 375 at scale 3, 0.375; only scales above 9 are rounded.
    if (escala > Importe::kEscalaMaxima) {
        unidades = dividirRedondeando(unidades, escala - Importe::kEscalaMaxima);
        escala = Importe::kEscalaMaxima;
    }
    return Importe(estrechar(unidades), escala);
}

} // namespace

Importe::Importe(std::int64_t unidades, int escala) : m_unidades(unidades), m_escala(escala)
{
    // Scales outside 0..18 throw std::out_of_range.
    if (escala < 0 || escala > 18) throw std::out_of_range("Escala de importe no válida");
}

std::optional<Importe> Importe::desdeTexto(const QString &texto)
{
    const auto n = Numerico::desdeTexto(texto);
    // Text with more than 18 decimals gives no value instead of throwing from the constructor.
    if (!n || n->escala > 18) return std::nullopt;
    return desdeNumerico(*n);
}

Importe Importe::redondeado(int decimales) const
{
    // A negative count is treated as 0; more decimals than the value has appends zeros.
    if (decimales < 0) decimales = 0;
    if (decimales >= m_escala)
        return Importe(estrechar(escalar(m_unidades, decimales - m_escala)), decimales);
    return Importe(estrechar(dividirRedondeando(m_unidades, m_escala - decimales)), decimales);
}

Importe Importe::operator-() const
{
    return Importe(estrechar(-static_cast<Ancho>(m_unidades)), m_escala);
}

Importe operator+(const Importe &a, const Importe &b)
{
    // 1.5 (15, scale 1) + 0.25 (25, scale 2) becomes 150 + 25 = 175 at scale 2.
    const int escala = std::max(a.m_escala, b.m_escala);
    return Importe(estrechar(escalar(a.m_unidades, escala - a.m_escala) +
                             escalar(b.m_unidades, escala - b.m_escala)),
                   escala);
}

Importe operator-(const Importe &a, const Importe &b)
{
    return a + (-b);
}

Importe operator*(const Importe &a, const Importe &b)
{
    return normalizar(static_cast<Ancho>(a.m_unidades) * b.m_unidades, a.m_escala + b.m_escala);
}

bool operator==(const Importe &a, const Importe &b)
{
    return (a <=> b) == 0;
}

std::strong_ordering operator<=>(const Importe &a, const Importe &b)
{
    // Both sides are aligned to the larger scale, so 1.50 and 1.5 compare as 150 and 150.
    const int escala = std::max(a.m_escala, b.m_escala);
    return escalar(a.m_unidades, escala - a.m_escala) <=>
           escalar(b.m_unidades, escala - b.m_escala);
}

double Importe::aDouble() const
{
    return numerico().aDouble();
}

QString Importe::texto() const
{
    return numerico().texto();
}

} // namespace rma
