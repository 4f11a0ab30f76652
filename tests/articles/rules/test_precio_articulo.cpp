#include <gtest/gtest.h>

#include "Currency.h"
#include "ProgramError.h"
#include "articles/rules/PrecioArticulo.h"

namespace test_precio_articulo {

namespace {

Currency M(const char* t) { return Currency::fromString(QString::fromLatin1(t)); }

enum class Que { Margen, Precio, SinIva, ConIva, ADecimales };

// One call of the price arithmetic: the amounts it takes (a, b as the operation names them), the
// VAT of the price (applies, rate) and the decimals, and what it gives.
struct Caso {
    const char* nombre;
    Que que;
    const char* a;     // Margen: the price; Precio: the cost; SinIva, ConIva, ADecimales: the amount
    const char* b;     // Margen: the cost; Precio: the margin
    bool conIva;
    const char* tasa;
    int decimales;     // the price without VAT's decimals (Margen, SinIva), the decimals shown (ADecimales)
    const char* esperado;
};

class Tabla : public ::testing::TestWithParam<Caso> {};

TEST_P(Tabla, DaLoQueDiceLaRegla)
{
    const Caso& c = GetParam();
    PrecioArticulo::Iva iva;
    iva.aplica = c.conIva;
    iva.tasa = M(c.tasa);
    Currency r;
    switch (c.que) {
    case Que::Margen: r = PrecioArticulo::Margen(M(c.a), M(c.b), iva, c.decimales); break;
    case Que::Precio: r = PrecioArticulo::Precio(M(c.a), M(c.b), iva); break;
    case Que::SinIva: r = PrecioArticulo::SinIva(M(c.a), iva, c.decimales); break;
    case Que::ConIva: r = PrecioArticulo::ConIva(M(c.a), iva); break;
    case Que::ADecimales: r = PrecioArticulo::ADecimales(M(c.a), c.decimales); break;
    }
    EXPECT_EQ(r.toString(4), M(c.esperado).toString(4)) << c.nombre;
}

// Each rule of the arithmetic, the places where a road's own rule gives another argument (the
// sheet's price without VAT at two decimals, the forms' at the articles' decimals, the quick
// entry's at four), the edges of the cost and the margin, and the half-to-even steps.
INSTANTIATE_TEST_SUITE_P(
    PrecioArticulo, Tabla,
    ::testing::Values(
        Caso{"MargenSinIva", Que::Margen, "100", "80", false, "21", 2, "25"},
        Caso{"MargenConIvaDelPrecio", Que::Margen, "121", "100", true, "21", 2, "0"},
        Caso{"MargenSinIvaADosDecimales", Que::Margen, "100", "100", true, "21", 2, "-17.36"},
        Caso{"MargenSinIvaACuatroDecimales", Que::Margen, "100", "100", true, "21", 4, "-17.3554"},
        Caso{"MargenDeLaPlanillaConIva", Que::Margen, "10", "3", true, "21", 2, "175.3333"},
        Caso{"MargenSinIvaSinDecimales", Que::Margen, "100", "80", true, "21", 0, "3.75"},
        Caso{"MargenSinIvaDelMedioAlPar", Que::Margen, "20.01", "10", true, "100", 2, "0"},
        Caso{"MargenCuatroDecimalesAlPar", Que::Margen, "4", "3", false, "0", 2, "33.3333"},
        Caso{"MargenDelMedioAlPar", Que::Margen, "8.0001", "8", false, "0", 2, "0.0012"},
        Caso{"MargenSobreUnCostoNuevo", Que::Margen, "886.13", "850", false, "0", 2, "4.2506"},
        Caso{"MargenPrecioBajoElCosto", Que::Margen, "1149.19", "1234.5", false, "0", 2, "-6.9105"},
        Caso{"MargenSinCostoConPrecio", Que::Margen, "50", "0", false, "0", 2, "100"},
        Caso{"MargenSinCostoNiPrecio", Que::Margen, "0", "0", true, "21", 2, "0"},
        Caso{"MargenCostoNegativo", Que::Margen, "50", "-5", false, "0", 2, "100"},
        Caso{"PrecioSinIva", Que::Precio, "100", "30", false, "21", 0, "130"},
        Caso{"PrecioConIva", Que::Precio, "100", "30", true, "21", 0, "157.3"},
        Caso{"PrecioConIvaUnaVez", Que::Precio, "708.9", "25", true, "10.5", 0, "979.1681"},
        Caso{"PrecioMargenCeroEsElCosto", Que::Precio, "100", "0", true, "21", 0, "100"},
        Caso{"PrecioMargenNegativo", Que::Precio, "100", "-10", false, "0", 0, "90"},
        Caso{"PrecioDelMedioAlPar", Que::Precio, "1.0001", "50", false, "0", 0, "1.5002"},
        Caso{"PrecioDelMedioAlParArriba", Que::Precio, "1.0003", "50", false, "0", 0, "1.5004"},
        Caso{"SinIvaADosDecimales", Que::SinIva, "100", "", true, "21", 2, "82.64"},
        Caso{"SinIvaSinIvaQueQuitar", Que::SinIva, "100.125", "", false, "21", 2, "100.12"},
        Caso{"ConIva", Que::ConIva, "82.6446", "", true, "21", 0, "100"},
        Caso{"ConIvaSinIva", Que::ConIva, "82.6446", "", false, "21", 0, "82.6446"},
        Caso{"ADosDecimalesAlPar", Que::ADecimales, "2.345", "", false, "0", 2, "2.34"},
        Caso{"ADosDecimalesArriba", Que::ADecimales, "2.3451", "", false, "0", 2, "2.35"},
        Caso{"ACuatroDecimales", Que::ADecimales, "2.3456", "", false, "0", 4, "2.3456"},
        Caso{"NingunDecimal", Que::ADecimales, "2.5", "", false, "0", -2, "2"}),
    [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nombre); });

TEST(PrecioArticuloIva, LaTasaDelArticuloOLaGeneral)
{
    const Currency general = M("21"), propia = M("10.5");
    struct {
        bool conIva, exento;
        Currency tasa;
        bool aplica;
        Currency usada;
    } casos[] = {
        {true, false, propia, true, propia},
        {true, false, Currency(), true, general},
        {true, true, propia, false, Currency()},
        {false, false, propia, false, Currency()},
    };
    for (const auto& c : casos) {
        const PrecioArticulo::Iva iva = PrecioArticulo::IvaDe(c.conIva, c.exento, c.tasa, general);
        EXPECT_EQ(iva.aplica, c.aplica);
        EXPECT_EQ(iva.tasa, c.usada);
    }
}

TEST(PrecioArticuloIva, UnPrecioFueraDelTipoEsElDesbordeDeLaBase)
{
    PrecioArticulo::Iva iva{true, M("21")};
    EXPECT_THROW(PrecioArticulo::Precio(M("900000000000000"), M("900"), iva), ProgramError);
}

} // namespace

} // namespace test_precio_articulo
