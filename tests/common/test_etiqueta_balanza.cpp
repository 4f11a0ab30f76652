/*
 * Checks how a scale label is split by a mask into a lookup code, a quantity and an amount, and
 * how the quantity is then corrected for articles not sold by weight. A table of labels drives
 * DecodificaEtiqueta, one test per row. Two more tests cover the divisor taken from the configured
 * decimals and CorrigeUnidad. The settings involved are globals, so the tests put them back when
 * they end.
 */
#include <gtest/gtest.h>

#include "CfgMasUsadas.h"
#include "LookupFixture.h"
#include "ModEtiquetaBalanza.h"

namespace test_etiqueta_balanza {

using namespace ModEtiquetaBalanza;

namespace {

// One row: the mask and label given to the decoder, then the state expected after it. In the first
// row, 2|12345|001234|5 read under 2|CCCCC|TTTTTT|0 gives code 12345 and amount 1234; the last
// digit is not part of the amount.
struct CasoEtiqueta {
    const char* mascara;
    const char* etiqueta;
    const char* codigo;  // what is looked up
    double cantidad;     // Cantidad afterwards (it starts at 0)
    double importe;      // Importe afterwards (it starts at 7)
    bool sigueEtiqueta;  // label flag afterwards
};

// Cantidad starts at 0 and Importe at 7, so "untouched" shows.
const CasoEtiqueta kCasos[] = {
    {"2CCCCCTTTTTT0", "2123450012345", "12345", 1, 1234, true},
    {"2CCCCCTTTTTT0", "-2123450012345", "12345", -1, -1234, true},
    {"2ccccctttttt0", "2123450012345", "12345", 1, 1234, true},       // masks ignore case
    {"2CCCCCTTTTTT0", "123450012345", "12345", 1, 1234, true},        // 12 characters: value at 6
    {"2CCCCCTTTTTT0", "0123450012345 ", "0123450012345 ", 1, 7, true}, // 14 with the blank: no value
    {"0CCCCCPPPPPP", "0123450015007", "12345", 1.5, 7, true},
    {"0CCCCCPPPPPP", "123450015007", "12345", 1.5, 7, true},
    {"0CCCCCTTTTT", "012345012340", "12345", 1, 1234, true},
    {"CCCCCTTTTTT", "123450012345", "12345", 1, 1234, true},
    {"CCCCCTTTTTT", "2123450012345", "12345", 1, 1234, true},
    {"CCCC0TTTTTT", "123400123456", "1234", 1, 7, true},
    {"CCCCCCTTTTT", "-012345000020", "012345", -1, 2, true},          // amount without the sign
    {"CCCCC0PPPPP", "123450015007", "1234", 0, 7, true},              // four characters, nothing read
    {"CCCCC0QQQQQ", "123450000050", "12345", 0, 7, true},
    {"CCCCCCPPPPP", "012345015000", "012345", 1.5, 7, true},
    {"CCCCCTTTTT", "012345001234", "12345", 1, 123, true},
    {"CCCCTTTTT", "001234012345", "1234", 1, 1234, true},
    {"CCCCCCQQQQQ", "-012345000020", "012345", -2, 7, true},
    {"00CCCCPPPPP", "001234015007", "1234", 1.5, 7, true},
    {"00CCCCQQQQQ", "001234000030", "1234", 3, 7, true},
    {"0CCCCCPPPPP", "012345015007", "12345", 1.5, 7, true},
    {"0CCCCCQQQQQ", "012345000040", "12345", 4, 7, true},
    {"7CCCPPPPPP", "7012300015007", "123", 1.5, 7, true},
    {"CCCCCPPPPPP", "012345001500", "12345", 0.15, 7, true},
    // What is never a label.
    {"2CCCCCTTTTTT0", "7790001234567", "7790001234567", 0, 7, false},  // the country's own numbers
    {"2CCCCCTTTTTT0", "3123456789012", "3123456789012", 0, 7, false},  // 13 digits beginning with 3
    {"0CCCCCPPPPPP", "12.450015007", "12.450015007", 0, 7, false},
    {"0CCCCCPPPPPP", "1234/0015007", "1234/0015007", 0, 7, false},
    {"0CCCCCPPPPPP", "12345-015007", "12345-015007", 0, 7, false},
    {"0CCCCCPPPPPP", "12345", "12345", 0, 7, false},
    {"", "-0123450015007", "-0123450015007", 0, 7, false},            // 14 characters after "-0"
    // Any 12 characters are a candidate; an empty mask only drops the "-".
    {"CCCCCCQQQQQ", "ABCDEFGHIJKL", "ABCDEF", 0, 7, true},
    {"", "-012345001500", "012345001500", 0, 7, true},
    {"XYZ", "2123450012345", "2123450012345", 0, 7, true},              // an unknown mask decodes nothing
};

class EtiquetaBalanza : public ::testing::TestWithParam<CasoEtiqueta> {
protected:
    // Runs after each row, so no row starts with label settings left by another.
    void TearDown() override { Reset(); }
};

} // namespace

TEST_P(EtiquetaBalanza, Mascara)
{
    const CasoEtiqueta& c = GetParam();
    // The same string goes in as the full label and comes out as the code to look up, so a fresh
    // copy is made per row.
    QString codigo = QString::fromLatin1(c.etiqueta);
    double cantidad = 0;
    Currency importe = Currency::fromInt(7);
    EstadoEtiqueta estado;
    // The decoder takes its divisor from the state, so this has to be filled in before the call.
    estado.Divisor = DivisorBalanza();
    DecodificaEtiqueta(codigo, cantidad, importe, estado, QString::fromLatin1(c.mascara));
    EXPECT_TXT(codigo, QString::fromLatin1(c.codigo));
    // Weights are scaled to fractions, as 001500 to 1.5, hence the comparison that tolerates
    // rounding in the last bits.
    EXPECT_DOUBLE_EQ(cantidad, c.cantidad);
    EXPECT_TXT(importe, Currency::fromDouble(c.importe));
    EXPECT_TXT(estado.Etiqueta, c.sigueEtiqueta);
}

// Turns the rows into separate tests numbered from 0 in table order, so a row inserted in the
// middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Tabla, EtiquetaBalanza, ::testing::ValuesIn(kCasos));

TEST(EtiquetaBalanzaDivisor, DecimalesDeLaEtiqueta)
{
    // One to four decimals give the matching power of ten. Empty, "0" and "7" give 1, which leaves
    // the amount undivided.
    const std::pair<const char*, int> casos[] = {{"", 1}, {"0", 1}, {"1", 10}, {"2", 100}, {"3", 1000}, {"4", 10000}, {"7", 1}};
    for (const auto& [dec, div] : casos) {
        gDecimalesBalanza = QString::fromLatin1(dec);
        EXPECT_TXT(DivisorBalanza(), div) << dec;
    }
    gDecimalesBalanza = QStringLiteral("2");
    QString codigo = QStringLiteral("2123450012345");
    double cantidad = 0;
    Currency importe;
    EstadoEtiqueta estado;
    // Read after gDecimalesBalanza is set; a divisor taken earlier would not reflect the two
    // decimals.
    estado.Divisor = DivisorBalanza();
    DecodificaEtiqueta(codigo, cantidad, importe, estado, QStringLiteral("2CCCCCTTTTTT0"));
    // The amount digits 001234 divided by 100 give 12.34.
    EXPECT_TXT(importe, Currency::fromString(QStringLiteral("12.34")));
    Reset();
}

TEST(EtiquetaBalanzaUnidad, CorreccionPorUnidad)
{
    // The trailing blank is deliberate input: together with " kg" in the table it shows that the
    // units are compared without case or outer blanks.
    ModCfgMasUsadas::gUnidadKG = QStringLiteral("KG ");
    // Under the two masks with a leading 0 and P digits, a unit other than the kilogram turns 1.5
    // into 1500, a factor of 1000. The Q row instead ends at the bare sign, 4 becoming -1, and the
    // mask with six C digits leaves the weight alone.
    struct Caso {
        const char* mascara;
        const char* udBase;
        double antes;
        int signo;
        double despues;
    } casos[] = {
        {"0CCCCCPPPPPP", "UN", 1.5, 1, 1500},
        {"0CCCCCPPPPPP", " kg", 1.5, 1, 1.5}, // sold by the kilogram: the weight stays
        {"0CCCCCPPPPP", "UN", -1.5, -1, -1500},
        {"0CCCCCPPPPP", "", 1.5, 1, 1500},    // nothing found
        {"0CCCCCQQQQQ", "UN", 4, -1, -1},
        {"CCCCCCPPPPP", "UN", 1.5, 1, 1.5},
    };
    for (const Caso& c : casos) {
        // Etiqueta is not set here, so the expected corrections also rely on a new state counting
        // as a label.
        EstadoEtiqueta estado;
        estado.Signo = c.signo;
        double cantidad = c.antes;
        CorrigeUnidad(cantidad, QString::fromLatin1(c.udBase), estado, QString::fromLatin1(c.mascara));
        EXPECT_DOUBLE_EQ(cantidad, c.despues) << c.mascara << " " << c.udBase;
    }
    EstadoEtiqueta sinEtiqueta;
    sinEtiqueta.Etiqueta = false;
    double cantidad = 1.5;
    // The mask, unit and quantity are those of the first row, which gave 1500; only the cleared
    // label flag keeps 1.5.
    CorrigeUnidad(cantidad, QStringLiteral("UN"), sinEtiqueta, QStringLiteral("0CCCCCPPPPPP"));
    EXPECT_DOUBLE_EQ(cantidad, 1.5);
    // gUnidadKG is global, so it is reset for the tests that follow.
    ModCfgMasUsadas::ResetCfgMasUsadas();
}

} // namespace test_etiqueta_balanza
