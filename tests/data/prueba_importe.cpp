/*
 * Tests an exact decimal amount type. It checks parsing from text, rounding half away from zero to
 * a chosen number of decimals, and exact sums, differences and products compared by value. It also
 * checks conversion to and from Numerico and double, and that overflow raises std::overflow_error.
 * Each table test runs its cases under SCOPED_TRACE, so a failure names its input.
 */
#include "data/Importe.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace rma;

namespace {

// Parses a literal and throws std::invalid_argument when desdeTexto returns no value, so a
// mistyped case fails loudly instead of dereferencing an empty optional.
Importe de(const char *texto)
{
    const auto v = Importe::desdeTexto(QString::fromLatin1(texto));
    if (!v) throw std::invalid_argument(texto);
    return *v;
}

} // namespace

TEST(Importe, RedondeaMitadesLejosDelCero)
{
    struct Caso
    {
        const char *valor;
        int decimales;
        const char *esperado;
    };
    // Halves go away from zero at either sign: 12.345 gives 12.35 and -12.345 gives -12.35, while
    // 0.0049 drops to 0.00. 99.995 carries into a new integer digit, giving 100.00, and 7 is
    // padded to 7.00.
    const Caso casos[] = {
        {"12.345", 2, "12.35"},   {"-12.345", 2, "-12.35"}, {"12.344", 2, "12.34"},
        {"-12.344", 2, "-12.34"}, {"0.005", 2, "0.01"},     {"-0.005", 2, "-0.01"},
        {"0.0049", 2, "0.00"},    {"2.675", 2, "2.68"},     {"1.005", 2, "1.01"},
        {"7", 2, "7.00"},         {"-0.5", 0, "-1"},        {"0.4999999", 0, "0"},
        {"1.5", 3, "1.500"},      {"99.995", 2, "100.00"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.valor);
        EXPECT_EQ(de(c.valor).redondeado(c.decimales).texto(), QString::fromLatin1(c.esperado));
    }
}

TEST(Importe, OperacionesExactas)
{
    struct Caso
    {
        const char *a;
        char op;
        const char *b;
        const char *esperado; // exact, before any rounding
    };
    const Caso casos[] = {
        {"0.1", '+', "0.2", "0.3"},     {"10", '*', "-2", "-20"},
        {"4.115", '*', "3", "12.345"},  {"-3", '*', "4.115", "-12.345"},
        {"1.10", '-', "1.1", "0"},      {"0.07", '*', "0.07", "0.0049"},
        {"12.5", '*', "0.21", "2.625"}, {"-0.01", '+', "0.01", "0"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.a) + c.op + c.b);
        const Importe a = de(c.a);
        const Importe b = de(c.b);
        // Any operator other than '+' or '-' is taken as multiplication.
        const Importe r = c.op == '+' ? a + b : c.op == '-' ? a - b : a * b;
        EXPECT_EQ(r, de(c.esperado));
    }
    // Equal values compare equal whatever their scale, and order by value.
    EXPECT_EQ(de("1.50"), de("1.5"));
    EXPECT_LT(de("-12.35"), de("-12.345"));
    EXPECT_TRUE(de("0.000").esCero());
    EXPECT_EQ(-de("12.345"), de("-12.345"));
    // In double, 4.115 * 3 rounds to 12.34: the exact product does not.
    EXPECT_EQ((de("4.115") * Importe::entero(3)).redondeado(2).texto(), QStringLiteral("12.35"));
}

TEST(Importe, TextoYNumerico)
{
    EXPECT_EQ(de("1.234,50").texto(), QStringLiteral("1234.50"));
    EXPECT_FALSE(Importe::desdeTexto(QStringLiteral("12a")).has_value());
    const Importe n = Importe::desdeNumerico(Numerico{-12345, 3});
    EXPECT_EQ(n.texto(), QStringLiteral("-12.345"));
    EXPECT_EQ(n.numerico(), (Numerico{-12345, 3}));
    EXPECT_DOUBLE_EQ(de("-12.35").aDouble(), -12.35);
}

TEST(Importe, DesbordamientoLanza)
{
    // INT64_MAX / 2 doubled is INT64_MAX - 1, which still fits, so only adding the third term
    // overflows; multiplying by three overflows at once.
    const Importe grande(INT64_MAX / 2, 0);
    EXPECT_THROW(grande + grande + grande, std::overflow_error);
    EXPECT_THROW(grande * Importe::entero(3), std::overflow_error);
    // A product with more digits than kept is rounded, not refused.
    EXPECT_EQ(Importe(1, 9) * Importe(5, 1), Importe(1, 9));
}
