#pragma once

#include <QMetaType>
#include <QString>

#include <cstdint>
#include <optional>

namespace rma {

// An exact decimal: an integer count of 10^-escala units. NUMERIC/DECIMAL columns are read
// into it so that money never goes through binary floating point.
struct Numerico
{
    std::int64_t unidades = 0;
    int escala = 0; // digits after the decimal point

    static Numerico desdeDouble(double v, int escala);
    // "1234.5", "-0,30", "12.345,50" (Spanish thousands) are all accepted.
    static std::optional<Numerico> desdeTexto(const QString &texto);

    Numerico conEscala(int nuevaEscala) const; // rounds halves away from zero
    double aDouble() const;
    QString texto() const; // "1234.50": point as decimal separator, no thousands

    friend bool operator==(const Numerico &a, const Numerico &b);
    friend bool operator!=(const Numerico &a, const Numerico &b) { return !(a == b); }
};

} // namespace rma

Q_DECLARE_METATYPE(rma::Numerico)
