#include <gtest/gtest.h>

#include "Currency.h"
#include "articles/window/ModAbrirArticulo.h"
#include "articles/rules/ModRedondeo.h"
#include "ProgramError.h"

namespace test_redondeo {

namespace {

Currency M(const char* t) { return Currency::fromString(QString::fromLatin1(t)); }

struct CasoRedondeo {
    const char* precio;
    int decimales;
    float multiplo;
    const char* esperado;
};

class RedondeoTabla : public ::testing::TestWithParam<CasoRedondeo> {};

TEST_P(RedondeoTabla, AplicaRedondeo)
{
    const CasoRedondeo& c = GetParam();
    EXPECT_EQ(Articulos::AplicaRedondeo(M(c.precio), c.decimales, c.multiplo).toString(4), M(c.esperado).toString(4))
        << "precio " << c.precio << " paso " << c.multiplo << " decimales " << c.decimales;
}

// Every rule: up to the multiple (just below, on and just above each step), the decimals with
// ties to even, zero and negative prices, and four or more decimals left alone.
INSTANTIATE_TEST_SUITE_P(
    Reglas, RedondeoTabla,
    ::testing::Values(
        // step 5, no decimals
        CasoRedondeo{"12.37", 0, 5.0f, "15"}, CasoRedondeo{"14.9999", 0, 5.0f, "15"},
        CasoRedondeo{"15", 0, 5.0f, "15"}, CasoRedondeo{"15.0001", 0, 5.0f, "20"},
        CasoRedondeo{"0", 0, 5.0f, "0"}, CasoRedondeo{"0.0001", 0, 5.0f, "5"},
        // step 0.05 with two and one decimals (10.05 then to one decimal: tie to even 10.0)
        CasoRedondeo{"10.01", 2, 0.05f, "10.05"}, CasoRedondeo{"10.05", 2, 0.05f, "10.05"},
        CasoRedondeo{"10.0499", 2, 0.05f, "10.05"}, CasoRedondeo{"10.0501", 2, 0.05f, "10.10"},
        CasoRedondeo{"10.01", 1, 0.05f, "10.0"}, CasoRedondeo{"10.11", 1, 0.05f, "10.2"},
        // step 0.5: the remainder rule keeps x.5 as it is
        CasoRedondeo{"10.2", 0, 0.5f, "10.5"}, CasoRedondeo{"10.5", 0, 0.5f, "10.5"},
        CasoRedondeo{"11.5", 0, 0.5f, "11.5"}, CasoRedondeo{"10.4999", 0, 0.5f, "10.5"},
        CasoRedondeo{"10.5001", 0, 0.5f, "11"},
        // step 1
        CasoRedondeo{"10", 0, 1.0f, "10"}, CasoRedondeo{"10.0001", 0, 1.0f, "11"},
        CasoRedondeo{"9.9999", 0, 1.0f, "10"},
        // step 0.3: its single-precision value lies slightly above 0.3
        CasoRedondeo{"10.30", 2, 0.3f, "10.50"}, CasoRedondeo{"0.3", 2, 0.3f, "0.30"},
        // decimals after the step, ties to even
        CasoRedondeo{"2.345", 2, 0.0001f, "2.34"}, CasoRedondeo{"2.355", 2, 0.0001f, "2.36"},
        CasoRedondeo{"2.3451", 2, 0.0001f, "2.35"}, CasoRedondeo{"2.3449", 2, 0.0001f, "2.34"},
        CasoRedondeo{"2.3456", 4, 0.0001f, "2.3456"}, CasoRedondeo{"2.3456", 6, 0.0001f, "2.3456"},
        CasoRedondeo{"2.3456", -1, 0.0001f, "2.3456"},
        // negative prices: the quotient is truncated toward zero
        CasoRedondeo{"-10.30", 0, 1.0f, "-9"}, CasoRedondeo{"-10", 0, 1.0f, "-10"},
        CasoRedondeo{"-12.37", 0, 5.0f, "-5"}, CasoRedondeo{"-15", 0, 5.0f, "-15"},
        CasoRedondeo{"-0.0001", 0, 1.0f, "1"}));

class RedondeoConfigurado : public ::testing::Test {
protected:
    void SetUp() override { Articulos::ResetArticulos(); }
    void TearDown() override { Articulos::ResetArticulos(); }
};

TEST_F(RedondeoConfigurado, SinPasoElPrecioVuelveIgualAunConDecimales)
{
    Articulos::gDecimalesArticulos = 1;
    for (float paso : {0.0f, -1.0f}) {
        Articulos::gRedondeoArticulos = paso;
        EXPECT_EQ(Articulos::RedondeaPrecio(M("12.3456")), M("12.3456"));
        EXPECT_EQ(Articulos::RedondeaPrecio(M("-3.21")), M("-3.21"));
    }
}

TEST_F(RedondeoConfigurado, AntesDeLaPrimeraAperturaNoRedondea)
{
    EXPECT_EQ(Articulos::gRedondeoArticulos, 0.0f);
    EXPECT_EQ(Articulos::gDecimalesArticulos, 0.0f);
    EXPECT_EQ(Articulos::RedondeaPrecio(M("7.777")), M("7.777"));
}

TEST_F(RedondeoConfigurado, UsaPasoYDecimalesConfigurados)
{
    Articulos::gRedondeoArticulos = 0.05f;
    Articulos::gDecimalesArticulos = 1;
    EXPECT_EQ(Articulos::RedondeaPrecio(M("10.01")), M("10.0"));
    Articulos::gDecimalesArticulos = 2;
    EXPECT_EQ(Articulos::RedondeaPrecio(M("10.01")), M("10.05"));
    // Decimals come from the value rounded to a whole number, ties to even: 1.5 is 2, 2.5 is 2.
    Articulos::gDecimalesArticulos = 1.5f;
    EXPECT_EQ(Articulos::RedondeaPrecio(M("10.01")), M("10.05"));
    Articulos::gDecimalesArticulos = 0.5f; // 0 decimals: not applied
    EXPECT_EQ(Articulos::RedondeaPrecio(M("10.01")), M("10.05"));
}

TEST(RedondeaAlMultiplo, PasoFueraDelRangoEsDesborde)
{
    EXPECT_THROW(Articulos::RedondeaAlMultiplo(M("10.01"), 1e30f), ProgramError);
}

} // namespace

} // namespace test_redondeo
