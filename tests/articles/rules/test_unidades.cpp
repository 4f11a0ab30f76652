/*
 * Checks unit conversion for articles: finding the operator and coefficient between two units,
 * converting quantities both ways, applying a coefficient to an amount and reading an article's
 * own unit. SetUp stores one relation for A, 1 CAJ = 12 UN, and tests add others as needed. The
 * operator found turns an amount of the requested unit into the reference unit, so CAJ against UN
 * gives "*" and 12.
 */
#include "articles/ArticulosFixture.h"

#include "CfgMasUsadas.h"

namespace test_unidades {

namespace {

class Unidades : public ArticulosTest {
protected:
    void SetUp() override
    {
        ArticulosTest::SetUp();
        Articulo("A", "UN");
        Equiv("A", "CAJ", "UN", "12");
        Articulo("SINU", QString());
    }
    struct Eq {
        bool hay;
        QString op, unidad;
        double coef;
        bool sinUnidad;
    };
    // An empty unidad asks for the article's own unit, which the lookup writes back into e.unidad.
    static Eq Busca(const QString& art, const QString& pedida, const QString& unidad = QString())
    {
        Eq e{};
        e.unidad = unidad;
        // The operator and coefficient start with values no test expects, so a result the lookup
        // failed to write would show.
        e.op = "?";
        e.coef = -1;
        e.sinUnidad = true;
        e.hay = Stock::IdArticuloTieneEquivalencias(art, pedida, e.op, e.unidad, e.coef, e.sinUnidad);
        return e;
    }
};

} // namespace

TEST_F(Unidades, EquivalenciaDirectaEInversa)
{
    Eq e = Busca("A", "CAJ"); // against the own unit
    EXPECT_TRUE(e.hay);
    EXPECT_EQ(e.op.toStdString(), "*");
    EXPECT_DOUBLE_EQ(e.coef, 12);
    EXPECT_EQ(e.unidad.toStdString(), "UN"); // the own unit handed back
    EXPECT_FALSE(e.sinUnidad);

    // Swapping the two units keeps the coefficient at 12 and changes only the operator.
    e = Busca("A", "UN", "CAJ");
    EXPECT_TRUE(e.hay);
    EXPECT_EQ(e.op.toStdString(), "/");
    EXPECT_DOUBLE_EQ(e.coef, 12);
}

TEST_F(Unidades, SinRelacionYCoeficientesNulos)
{
    // LT has a zero coefficient, PAQ a null one and KG no row at all; the three must give the same
    // answer.
    Equiv("A", "LT", "UN", "0");
    Equiv("A", "UN", "PAQ", "NULL");
    for (const char* u : {"LT", "PAQ", "KG"}) {
        const Eq e = Busca("A", u);
        EXPECT_FALSE(e.hay) << u;
        EXPECT_EQ(e.op.toStdString(), "") << u;
        EXPECT_DOUBLE_EQ(e.coef, 0) << u;
    }
}

TEST_F(Unidades, SinUnidadDeReferencia)
{
    Eq e = Busca("SINU", "CAJ");
    EXPECT_FALSE(e.hay);
    EXPECT_TRUE(e.sinUnidad);
    e = Busca("A", "CAJ", "   "); // blanks are not replaced by the own unit
    EXPECT_FALSE(e.hay);
    EXPECT_TRUE(e.sinUnidad);
    EXPECT_EQ(e.unidad.toStdString(), "   ");
}

TEST_F(Unidades, ConversionesTablaDeCasos)
{
    struct {
        const char* unidad;
        double cantidad;
        const char* equivalente;
        // From unidad to equivalente; without a relation the result is 0.
        double directa;
        // Takes cantidad as given in equivalente and turns it into unidad, unrounded. Without a
        // relation the quantity comes back unchanged, as the 5 of the LT case.
        double inversa;
    } casos[] = {
        {"UN", 24, "CAJ", 2, 288},          // 24 UN are 2 CAJ; 24 CAJ are 288 UN
        {"UN", 1, "CAJ", 0.0833, 12},       // four decimals on the direct one only
        {"CAJ", 2, "UN", 24, 2.0 / 12},
        {" un ", 7.123456, "UN", 7.123456, 7.123456}, // same unit: no lookup, no rounding
        {"UN", 5, "LT", 0, 5},              // no relation
        {"UN", 0, "CAJ", 0, 0},
    };
    for (const auto& c : casos) {
        EXPECT_DOUBLE_EQ(Stock::ConvierteCantidadEquivalente("A", c.unidad, c.cantidad, c.equivalente), c.directa)
            << c.unidad << " " << c.cantidad << " " << c.equivalente;
        EXPECT_DOUBLE_EQ(Stock::ConvierteCantidadEquivalenteInversa("A", c.unidad, c.cantidad, c.equivalente), c.inversa)
            << c.unidad << " " << c.cantidad << " " << c.equivalente;
    }
}

TEST_F(Unidades, CadenaDelKilo)
{
    ModCfgMasUsadas::gUnidadKG = "KG";
    // CAJ and KG have no row of their own and are joined through UN: 1 CAJ = 12 UN = 6 KG, so 1 KG
    // is 1/6 CAJ.
    Equiv("A", "UN", "KG", "0.5");
    const Eq e = Busca("A", "KG", "CAJ");
    EXPECT_TRUE(e.hay);
    EXPECT_EQ(e.op.toStdString(), "*");
    EXPECT_NEAR(e.coef, 1.0 / 6, 1e-12);
    // 3 CAJ are 36 UN, which are 18 KG.
    EXPECT_DOUBLE_EQ(Stock::ConvierteCantidadEquivalente("A", "CAJ", 3, "KG"), 18);
    // Not through the own unit when the reference is the own unit: the direct row answers.
    const Eq d = Busca("A", "KG", "UN");
    EXPECT_EQ(d.op.toStdString(), "/");
    EXPECT_DOUBLE_EQ(d.coef, 0.5);
    // Without the configured kilogram unit there is no chain.
    ModCfgMasUsadas::gUnidadKG.clear();
    EXPECT_FALSE(Busca("A", "KG", "CAJ").hay);
}

// A zero coefficient leaves the value as it was, an operator other than "*" or "/" gives 0, and 1
// / 3 is kept to four decimals.
TEST_F(Unidades, AplicaCoeficienteTablaDeCasos)
{
    struct {
        const char* valor;
        const char* op;
        double coef;
        const char* esperado;
    } casos[] = {{"10", "*", 12, "120"}, {"120", "/", 12, "10"},  {"1", "/", 3, "0.3333"}, {"0", "*", 12, "0"},
                 {"7", "*", 0, "7"},     {"7", "x", 2, "0"},      {"2.5", "*", 0.5, "1.25"}};
    for (const auto& c : casos)
        EXPECT_EQ(S(Stock::AplicaCoeficiente(C(c.valor), c.op, c.coef)), c.esperado) << c.valor << c.op << c.coef;
}

TEST_F(Unidades, UnidadArticulo)
{
    EXPECT_EQ(RT_ARTICULOS::UnidadArticulo("A").toStdString(), "UN");
    EXPECT_EQ(RT_ARTICULOS::UnidadArticulo("NOEXISTE").toStdString(), "");
    EXPECT_EQ(RT_ARTICULOS::UnidadArticulo("O'Brien").toStdString(), ""); // quoted, no error
}

} // namespace test_unidades
