/*
 * Checks that looking up a price policy by its eight class values returns the code of the row that
 * holds them, or inserts a new row under the next free code. The tests fill v_ta_politicaprecios
 * through the fixture's db, call ObtenerPoliticaPrecios and read the table back, so the returned
 * code and the rows written are compared together. Codes are text: the first character names a
 * series and three digits follow, which is why full digit series lead on to letters.
 */
#include <gtest/gtest.h>

#include <array>

#include "../common/CommonFixture.h"
#include "articles/rules/ModPoliticaPrecios.h"

namespace test_politica {

namespace {

using Clases = std::array<Currency, 8>;

// Builds the eight class values from at most eight texts. Slots without a text keep a zero
// Currency, so C({"10"}) means 10 followed by seven zeros.
Clases C(std::initializer_list<const char*> v)
{
    Clases c{};
    int i = 0;
    for (const char* t : v)
        c[i++] = Currency::fromString(QString::fromLatin1(t));
    return c;
}

class PoliticaTest : public CommonDbTest {
protected:
    // The class goes into the SQL unquoted, as a number. The default 99 differs from the values
    // the tests look up, so these rows take up codes without ever being the match.
    void Politica(const QString& codigo, const QString& clase1 = QStringLiteral("99"))
    {
        db->exec(QStringLiteral("INSERT INTO v_ta_politicaprecios (CODIGO, DESCRIPCION, CLASE1) VALUES ('%1', 'x', %2)")
                     .arg(codigo, clase1));
    }
    // Every digit series full (1999, 2999 ... 9999).
    void DigitosLlenos()
    {
        for (char d = '1'; d <= '9'; ++d)
            Politica(QString(QLatin1Char(d)) + QStringLiteral("999"));
    }
};

TEST_F(PoliticaTest, CombinacionExistenteDevuelveSuCodigoSinEscribir)
{
    db->exec("INSERT INTO v_ta_politicaprecios (CODIGO, DESCRIPCION, CLASE1, CLASE2) VALUES ('1000', 'a', 30, 25.5)");
    db->exec("INSERT INTO v_ta_politicaprecios (CODIGO, DESCRIPCION, CLASE1, CLASE2) VALUES ('1001', 'b', 30, 20)");
    // Both rows share 30 in the first class, so only the second class can tell 1001 from 1000.
    EXPECT_EQ(Articulos::ObtenerPoliticaPrecios(C({"30", "20"})), "1001");
    EXPECT_EQ(Articulos::ObtenerPoliticaPrecios(C({"30", "25.5"})), "1000");
    EXPECT_EQ(db->count("v_ta_politicaprecios"), 2);
}

TEST_F(PoliticaTest, TablaVaciaEmpiezaEn1000YSigue)
{
    EXPECT_EQ(Articulos::ObtenerPoliticaPrecios(C({"30", "25.5", "20"})), "1000");
    EXPECT_EQ(db->scalar("SELECT DESCRIPCION FROM v_ta_politicaprecios WHERE CODIGO = '1000'").toString(),
              "30/25.5/20/0/0/0/0/0");
    EXPECT_EQ(db->scalar("SELECT CLASE2 FROM v_ta_politicaprecios WHERE CODIGO = '1000'").toDouble(), 25.5);
    EXPECT_EQ(Articulos::ObtenerPoliticaPrecios(C({"10"})), "1001");
    // The same values again find the policy just created.
    EXPECT_EQ(Articulos::ObtenerPoliticaPrecios(C({"30", "25.5", "20"})), "1000");
    // Three calls leave two rows, because the third one found the policy of the first.
    EXPECT_EQ(db->count("v_ta_politicaprecios"), 2);
    EXPECT_TRUE(TestOperator().shown().empty());
}

TEST_F(PoliticaTest, CodigosSiguientesPorSerie)
{
    struct Caso { QStringList existentes; QString esperado; };
    const QList<Caso> casos = {
        {{"1999"}, "2000"},                // series 1 full: the series 2, empty
        {{"1999", "2005"}, "2006"},         // series 2 goes on
        {{"15"}, "1006"},                   // 16, rewritten with three digits after the first
        {{" 12"}, " 013"},                  // the blank series
        {{"1999", "2999", "3999", "4999", "5999", "6999", "7999", "8999", "9999"}, "A001"},
    };
    for (const Caso& c : casos) {
        // The cases share one database, and codes left by one would change the next code of
        // another.
        db->exec("DELETE FROM v_ta_politicaprecios");
        // Existing rows get classes 100, 101 and so on, none equal to the 1 asked for, so the call
        // has to insert.
        int n = 0;
        for (const QString& e : c.existentes)
            Politica(e, QString::number(100 + n++));
        EXPECT_EQ(Articulos::ObtenerPoliticaPrecios(C({"1", "2"})), c.esperado) << c.existentes.join(',').toStdString();
        EXPECT_EQ(db->count("v_ta_politicaprecios", QStringLiteral("CODIGO = '%1'").arg(c.esperado)), 1);
    }
}

TEST_F(PoliticaTest, SeriesDeLetras)
{
    DigitosLlenos();
    Politica("A124", "50");
    EXPECT_EQ(Articulos::ObtenerPoliticaPrecios(C({"1"})), "A125");
    Politica("A999", "51");
    // A125 was inserted by the call above. With both gone, A999 is the highest code left in series
    // A.
    db->exec("DELETE FROM v_ta_politicaprecios WHERE CODIGO IN ('A124', 'A125')");
    EXPECT_EQ(Articulos::ObtenerPoliticaPrecios(C({"2"})), "B001"); // A1000 would be too long
}

TEST_F(PoliticaTest, MaximoQueNoEsNumeroLevantaErrorSinInsertar)
{
    DigitosLlenos();
    // The full digit series push the search into series A, where X gives no number to add one to.
    Politica("AX", "60");
    const int antes = db->count("v_ta_politicaprecios");
    EXPECT_THROW(Articulos::ObtenerPoliticaPrecios(C({"3"})), ProgramError);
    EXPECT_EQ(db->count("v_ta_politicaprecios"), antes);
}

TEST_F(PoliticaTest, DescripcionLargaSeCortaA50)
{
    // Uncut, the text would be 81 characters: seven values of 10, seven slashes and the 4 of
    // "-1.5".
    const Clases c = C({"12345.6789", "12345.6789", "12345.6789", "12345.6789", "12345.6789", "12345.6789",
                        "12345.6789", "-1.5"});
    const QString d = Articulos::DescripcionPolitica(c);
    EXPECT_EQ(d.size(), 50);
    EXPECT_TRUE(d.startsWith("12345.6789/12345.6789/"));
    EXPECT_EQ(Articulos::DescripcionPolitica(C({"0.0001", "-3"})), "0.0001/-3/0/0/0/0/0/0");
    EXPECT_EQ(Articulos::ObtenerPoliticaPrecios(c), "1000");
    EXPECT_EQ(db->scalar("SELECT DESCRIPCION FROM v_ta_politicaprecios").toString(), d);
}

} // namespace

} // namespace test_politica
