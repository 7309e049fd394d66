#pragma once

#include "data/Numerico.h"

#include <QString>

#include <compare>
#include <cstdint>
#include <optional>

namespace rma {

// An exact decimal value for money, prices, percentages and the quantities they multiply: an
// integer count of 10^-escala units, as Firebird keeps a NUMERIC. Sums and products are exact
// (an overflow throws std::overflow_error); rounding is explicit and takes halves away from
// zero (12.345 -> 12.35, -12.345 -> -12.35). Binary floating point only appears at the edge,
// when a value is handed to a DOUBLE PRECISION parameter of the suite's procedures.
class Importe
{
public:
    static constexpr int kEscalaMaxima = 9;

    Importe() = default;
    Importe(std::int64_t unidades, int escala); // unidades x 10^-escala
    static Importe entero(std::int64_t valor) { return Importe(valor, 0); }
    static Importe desdeNumerico(const Numerico &n) { return Importe(n.unidades, n.escala); }
    // "12.345", "-0,30", "1.234,50" (see Numerico::desdeTexto).
    static std::optional<Importe> desdeTexto(const QString &texto);

    std::int64_t unidades() const { return m_unidades; }
    int escala() const { return m_escala; }
    Numerico numerico() const { return {m_unidades, m_escala}; }

    // To `decimales` digits, halves away from zero; more digits than it has add zeros.
    Importe redondeado(int decimales = 2) const;
    bool esCero() const { return m_unidades == 0; }

    Importe operator-() const;
    friend Importe operator+(const Importe &a, const Importe &b);
    friend Importe operator-(const Importe &a, const Importe &b);
    friend Importe operator*(const Importe &a, const Importe &b);

    // Equal values are equal whatever their scale (1.50 == 1.5).
    friend bool operator==(const Importe &a, const Importe &b);
    friend std::strong_ordering operator<=>(const Importe &a, const Importe &b);

    double aDouble() const;
    QString texto() const; // "-12.35": point as decimal separator, no thousands

private:
    std::int64_t m_unidades = 0;
    int m_escala = 0;
};

} // namespace rma
