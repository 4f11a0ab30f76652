/*
 * Checks that numbers are read and written with a decimal point whatever the locale. One shared
 * routine holds the readings and the writings; the first test runs it directly, the second while a
 * LocaleOperador is alive, and is skipped when that locale is not available.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "LocaleOperador.h"
#include "TextoNumero.h"

namespace test_texto_numero {

namespace {

struct Lectura {
    const char* texto;
    bool numero;
    double valor;
};

// The same reading and writing under C and under the operators' own comma-decimal locale.
void CompruebaLecturasYEscrituras()
{
    const Lectura casos[] = {
        {"1.5", true, 1.5},         {"-1.5", true, -1.5},      {"+2", true, 2},           {"007", true, 7},
        {"1.5E+03", true, 1500},    {"2e-3", true, 0.002},     {".5", true, 0.5},         {"5.", true, 5},
        {"1e-400", true, 0},        {"1e400", false, 0},       {"1,5", false, 0},         {"1.2.3", false, 0},
        {" 1", false, 0},           {"1 ", false, 0},          {"", false, 0},            {"e5", false, 0},
        {"1e", false, 0},           {"1e+", false, 0},         {"-", false, 0},           {"1.000,5", false, 0},
        {"0.1", true, 0.1},         {"123456789012345678", true, 123456789012345678.0},
    };
    for (const Lectura& c : casos) {
        // The -99 shows that a refused text leaves the output untouched. 1e400 overflows and is
        // refused, while 1e-400 underflows and is read as 0.
        double v = -99;
        EXPECT_EQ(TextoNumero::Lee(QString::fromLatin1(c.texto), &v), c.numero) << c.texto;
        if (c.numero)
            EXPECT_DOUBLE_EQ(v, c.valor) << c.texto;
        else
            EXPECT_EQ(v, -99) << c.texto;
    }
    EXPECT_EQ(TextoNumero::Escribe(1.5), "1.5");
    // In binary 0.1 + 0.2 is slightly above 0.3, so this holds only while the default precision
    // rounds that excess away.
    EXPECT_EQ(TextoNumero::Escribe(0.1 + 0.2), "0.3");
    EXPECT_EQ(TextoNumero::Escribe(1.5e20), "1.5E+20");
    EXPECT_EQ(TextoNumero::Escribe(0.00001), "1E-05");
    EXPECT_EQ(TextoNumero::Escribe(1.0 / 3, 'G', 7), "0.3333333");
    EXPECT_EQ(TextoNumero::Escribe(2.5, 'f', 2), "2.50");
    EXPECT_EQ(TextoNumero::Escribe(-1234.5, 'g', 15), "-1234.5");
}

} // namespace

TEST(TextoNumero, ReadsAndWritesWithAPointUnderC)
{
    CompruebaLecturasYEscrituras();
}

TEST(TextoNumero, ReadsAndWritesWithAPointUnderTheOperatorsLocale)
{
    LocaleOperador es;
    if (!es.Disponible()) GTEST_SKIP() << "es_AR.UTF-8 is not installed (tools/setup.sh installs it)";
    CompruebaLecturasYEscrituras();
}

} // namespace test_texto_numero
