/*
 * Implements the exact decimal type: conversion from double and from user text, rescaling with
 * rounding, conversion back to double and to text, and equality across scales. Every operation
 * works on the integer unidades together with powers of ten from potencia10. The conversions to
 * QString and double are registered with QMetaType during static initialization, so QVariant can
 * convert a stored Numerico without the caller doing anything.
 */
#include "data/Numerico.h"

#include <cmath>

namespace rma {

namespace {

// 10^n by repeated multiplication; n of 0 or less gives 1.
std::int64_t potencia10(int n)
{
    std::int64_t p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// Registers the conversions once so that QVariant::toString()/toDouble() work on a Numerico.
const bool g_registrado = [] {
    QMetaType::registerConverter<Numerico, QString>(&Numerico::texto);
    QMetaType::registerConverter<Numerico, double>(&Numerico::aDouble);
    return true;
}();

} // namespace

Numerico Numerico::desdeDouble(double v, int escala)
{
    // Rounds to the nearest unit with halves away from zero: 2.5 at escala 0 gives 3, and -1.25 at
    // escala 1 gives -13 units, that is -1.3.
    const double escalado = v * static_cast<double>(potencia10(escala));
    return {static_cast<std::int64_t>(std::llround(escalado)), escala};
}

std::optional<Numerico> Numerico::desdeTexto(const QString &entrada)
{
    QString t = entrada.trimmed();
    if (t.isEmpty()) return std::nullopt;
    // With both separators present the last one is the decimal separator; a lone comma is
    // always decimal; a lone point is decimal too (so "12.345" reads as twelve point three).
    const int coma = t.lastIndexOf(QLatin1Char(','));
    const int punto = t.lastIndexOf(QLatin1Char('.'));
    QChar decimal;
    // In "12.345,50" the last comma comes after the last point, so the comma is decimal and the
    // point is the thousands separator.
    if (coma >= 0 && punto >= 0)
        decimal = coma > punto ? QLatin1Char(',') : QLatin1Char('.');
    else if (coma >= 0)
        decimal = QLatin1Char(',');
    else if (punto >= 0)
        decimal = QLatin1Char('.');
    const QChar miles = decimal == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
    // A decimal separator that appears twice makes the text invalid, as in "1.2.3".
    if (!decimal.isNull() && t.count(decimal) > 1) return std::nullopt;

    bool negativo = false;
    int i = 0;
    if (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+')) {
        negativo = t[0] == QLatin1Char('-');
        i = 1;
    }
    std::int64_t unidades = 0;
    int escala = 0;
    bool enDecimales = false;
    bool hayDigitos = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c.isDigit()) {
            // Refuses a digit that would overflow the 64-bit count, returning nothing instead of
            // wrapping.
            if (unidades > (INT64_MAX - 9) / 10) return std::nullopt;
            unidades = unidades * 10 + c.digitValue();
            hayDigitos = true;
            if (enDecimales) ++escala;
        } else if (!decimal.isNull() && c == decimal && !enDecimales) {
            enDecimales = true;
        } else if (c == miles && !enDecimales) {
            // Thousands separators are skipped anywhere before the decimal part and rejected after
            // it. Tracing "12.345,50": the digits build 1234550, two of them after the comma, so
            // the result is 1234550 at escala 2.
            continue;
        } else {
            return std::nullopt;
        }
    }
    // A sign or separators alone, such as "-" or ",", carry no digits and are rejected.
    if (!hayDigitos) return std::nullopt;
    return Numerico{negativo ? -unidades : unidades, escala};
}

Numerico Numerico::conEscala(int nuevaEscala) const
{
    if (nuevaEscala == escala) return *this;
    if (nuevaEscala > escala) return {unidades * potencia10(nuevaEscala - escala), nuevaEscala};
    const std::int64_t divisor = potencia10(escala - nuevaEscala);
    std::int64_t q = unidades / divisor;
    const std::int64_t r = unidades % divisor;
    // Rounds halves away from zero: 1235 at escala 3 to escala 2 is 123 with remainder 5, and 5*2
    // >= 10 gives 124; -1235 gives -124.
    if (std::llabs(r) * 2 >= divisor) q += unidades < 0 ? -1 : 1;
    return {q, nuevaEscala};
}

double Numerico::aDouble() const
{
    return static_cast<double>(unidades) / static_cast<double>(potencia10(escala));
}

QString Numerico::texto() const
{
    if (escala <= 0) return QString::number(unidades);
    const std::int64_t divisor = potencia10(escala);
    // The magnitude is taken as unsigned so the sign is written apart: -5 at escala 2 becomes
    // "-0.05", whose integer part alone would lose the minus.
    const std::uint64_t absoluto = unidades < 0 ? 0 - static_cast<std::uint64_t>(unidades)
                                                : static_cast<std::uint64_t>(unidades);
    const QString entero = QString::number(absoluto / static_cast<std::uint64_t>(divisor));
    const QString fraccion = QStringLiteral("%1").arg(
        absoluto % static_cast<std::uint64_t>(divisor), escala, 10, QLatin1Char('0'));
    return (unidades < 0 ? QStringLiteral("-") : QString()) + entero + QLatin1Char('.') + fraccion;
}

bool operator==(const Numerico &a, const Numerico &b)
{
    const int e = std::max(a.escala, b.escala);
    // Both sides go to the larger scale before comparing, so 1.5 (15 at escala 1) equals 1.50 (150
    // at escala 2).
    return a.conEscala(e).unidades == b.conEscala(e).unidades;
}

} // namespace rma
