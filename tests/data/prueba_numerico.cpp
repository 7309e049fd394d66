/*
 * Checks Numerico, a decimal value held as an integer plus a scale. It covers parsing text where
 * either comma or dot may be the decimal mark, refusal of malformed text, rounding when the scale
 * shrinks, and conversion through QVariant to text and double.
 */
#include "data/Numerico.h"

#include <QVariant>

#include <gtest/gtest.h>

using namespace rma;

TEST(Numerico, LeeTextoConSeparadoresEspanolesYDelPrograma)
{
    struct
    {
        const char *entrada;
        const char *texto; // empty = refused
    } casos[] = {
        {"1234.5", "1234.5"}, {"-0,30", "-0.30"}, {"12.345,5", "12345.5"}, {"1,234.75", "1234.75"},
        {"7", "7"},           {"", ""},           {"1,2,3", ""},           {"abc", ""},
        {"1.2.3,4", "123.4"}, {"+3,", "3"},
    };
    for (const auto &c : casos) {
        const auto n = Numerico::desdeTexto(QString::fromUtf8(c.entrada));
        if (*c.texto == 0) {
            EXPECT_FALSE(n.has_value()) << c.entrada;
        } else {
            ASSERT_TRUE(n.has_value()) << c.entrada;
            EXPECT_EQ(n->texto(), QString::fromUtf8(c.texto)) << c.entrada;
        }
    }
}

TEST(Numerico, RedondeaMitadesLejosDeCero)
{
    // 12345 at scale 3 is 12.345. Cutting it to scale 2 leaves exactly half a cent, which goes
    // away from zero to 12.35, and to -12.35 for the negative value.
    EXPECT_EQ((Numerico{12345, 3}.conEscala(2)), (Numerico{1235, 2}));
    EXPECT_EQ((Numerico{-12345, 3}.conEscala(2)), (Numerico{-1235, 2}));
    EXPECT_EQ((Numerico{12344, 3}.conEscala(2)), (Numerico{1234, 2}));
    EXPECT_EQ(Numerico::desdeDouble(0.3, 2).texto(), QStringLiteral("0.30"));
    EXPECT_EQ(QVariant::fromValue(Numerico{-5, 2}).toString(), QStringLiteral("-0.05"));
    EXPECT_DOUBLE_EQ(QVariant::fromValue(Numerico{150, 2}).toDouble(), 1.5);
}
