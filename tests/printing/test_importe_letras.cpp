/*
 * Checks the conversion of an amount written as text into Spanish words, with the cents as a
 * fraction of 100. The conversion is tested under the Argentine locale, which the fixture makes
 * the default during each test and then undoes. One test runs a table of amounts; the other varies
 * the currency, the cents name and the width.
 */
#include <QLocale>

#include <gtest/gtest.h>

#include "words/ImporteEnLetras.h"

namespace test_importe_letras {

using ModImporteEnLetras::ImporteEnLetras;

namespace {

class ImporteEnLetrasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // setDefault changes the locale of the whole process, so the current one is saved for
        // TearDown.
        m_anterior = QLocale();
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina)); // "," decimal, "." thousands
    }
    void TearDown() override { QLocale::setDefault(m_anterior); }
    QLocale m_anterior;
};

TEST_F(ImporteEnLetrasTest, TablaDeCasos)
{
    struct Caso {
        const char* monto;
        const char* frase;
    };
    // Without a comma the phrase ends in 00/100, but decimals that cut to zero drop the cents:
    // "12,009" becomes 00 and gives just "doce Pesos". A zero whole part loses its minus sign, as
    // "-0,50" shows.
    const Caso casos[] = {
        {"0", "cero Pesos con 00/100"},
        {"0,00", "cero Pesos"},
        {"0,50", "cero Pesos con 50/100"},
        {"1", "un Pesos con 00/100"},
        {"7", "siete Pesos con 00/100"},
        {"11", "once Pesos con 00/100"},
        {"15", "quince Pesos con 00/100"},
        {"16", "dieciseis Pesos con 00/100"},
        {"21", "veintiun Pesos con 00/100"},
        {"35", "treinta y cinco Pesos con 00/100"},
        {"100", "cien Pesos con 00/100"},
        {"101", "ciento un Pesos con 00/100"},
        {"115", "ciento quince Pesos con 00/100"},
        {"116", "ciento dieciseis Pesos con 00/100"},
        {"1.000", "un mil Pesos con 00/100"},
        {"1.001", "un mil un Pesos con 00/100"},
        {"21.000", "veintiun mil Pesos con 00/100"},
        {"100.000", "cien mil Pesos con 00/100"},
        {"1.000.000", "un millon Pesos con 00/100"},
        {"1.500.000", "un millon quinientos mil Pesos con 00/100"},
        {"2.000.000", "dos millones Pesos con 00/100"},
        {"2.001.000", "dos millones un mil Pesos con 00/100"},
        {"1.000.000.000", "un mil millones Pesos con 00/100"},
        {"999.999.999.999", "novecientos noventa y nueve mil novecientos noventa y nueve millones novecientos noventa y nueve mil "
                            "novecientos noventa y nueve Pesos con 00/100"},
        {"1.000.000.000.001", "1000000000001 Pesos con 00/100"}, // past the words: the digits, never another amount
        {"-1.000.000.000.001,50", "menos 1000000000001 Pesos con 50/100"},
        {"-12,50", "menos doce Pesos con 50/100"},
        {"-0,50", "cero Pesos con 50/100"},
        {"1.234,567", "un mil doscientos treinta y cuatro Pesos con 56/100"},
        {"1234,05", "un mil doscientos treinta y cuatro Pesos con 05/100"},
        {"12,009", "doce Pesos"},
        {"12,999", "doce Pesos con 99/100"},  // cents are cut, never rounded up
        {"12,5", "doce Pesos con 50/100"},    // one decimal digit gets a trailing 0
        {" 1 234,5 ", "un mil doscientos treinta y cuatro Pesos con 50/100"}, // blanks ignored
        {"abc", "cero Pesos con 00/100"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ImporteEnLetras(QString::fromLatin1(c.monto), 0, QStringLiteral("Pesos")).toStdString(), c.frase)
            << c.monto;
}

TEST_F(ImporteEnLetrasTest, MonedaCentavosYAncho)
{
    EXPECT_EQ(ImporteEnLetras("1234,56").toStdString(), "un mil doscientos treinta y cuatro con 56/100");
    // An empty currency name still takes up its place and leaves two blanks; leaving the argument
    // out leaves one.
    EXPECT_EQ(ImporteEnLetras("10,25", 0, QString("")).toStdString(), "diez  con 25/100");
    // Naming the cents does not change the phrase.
    EXPECT_EQ(ImporteEnLetras("10,25", 0, "Pesos", "Centavos"), ImporteEnLetras("10,25", 0, "Pesos"));
    EXPECT_EQ(ImporteEnLetras("2", 0, " Dolares ").toStdString(), "dos Dolares con 00/100");
    // A width left-aligns the words; without decimals the cents follow the field.
    EXPECT_EQ(ImporteEnLetras("2", 12, "Pesos").toStdString(), "dos Pesos    con 00/100");
    // With decimals the width covers the whole phrase: this one is exactly 20 characters long, and
    // a width of 5 cuts it to "dos P". In the case above, the 9 characters of "dos Pesos" are
    // padded to 12 before the cents are added.
    EXPECT_EQ(ImporteEnLetras("2,10", 20, "Pesos").toStdString(), "dos Pesos con 10/100");
    EXPECT_EQ(ImporteEnLetras("2,10", 5, "Pesos").toStdString(), "dos P");
}

} // namespace

} // namespace test_importe_letras
