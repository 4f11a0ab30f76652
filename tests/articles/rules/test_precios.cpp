#include "articles/ArticulosFixture.h"

#include "CfgMasUsadas.h"

namespace test_precios {

namespace {

struct CasoPrecio {
    const char* articulo;
    const char* base;
    const char* utilidad;
    const char* final;
    bool calUtilidad;
    bool conIva;
    const char* esperado;
};

class Precios : public ArticulosTest {
protected:
    void SetUp() override
    {
        ArticulosTest::SetUp();
        ModCfgMasUsadas::gCantidadDecimales = "2";
        Config("piva", "21");
        Articulo("N", "UN", 0, "TasaIVA, Exento", "21, 0");   // ordinary, 21 %
        Articulo("E", "UN", 0, "TasaIVA, Exento", "21, 1");   // exempt
        Articulo("Z", "UN", 0, "TasaIVA, Exento", "0, 0");    // no own rate: the default one
        Articulo("D", "UN", 0, "TasaIVA, Exento", "100, 0");  // 100 %: halves at two decimals
    }
};

} // namespace

TEST_F(Precios, PrecioYUtilidadTablaDeCasos)
{
    const CasoPrecio casos[] = {
        // price from margin
        {"N", "100", "30", "0", false, false, "130"},
        {"N", "100", "30", "0", false, true, "157.3"},     // VAT on the price
        {"E", "100", "30", "0", false, true, "130"},       // exempt: no VAT
        {"Z", "100", "30", "0", false, true, "157.3"},     // rate 0: configured piva 21
        {"N", "100", "0", "0", false, true, "100"},        // margin 0: the cost, no VAT
        {"N", "100", "-10", "0", false, false, "90"},
        {"N", "1.0001", "50", "0", false, false, "1.5002"}, // 1.50015: half to even at four decimals
        {"N", "1.0003", "50", "0", false, false, "1.5004"}, // 1.50045: half to even at four decimals
        {"X", "100", "30", "0", false, true, "157.3"},     // no such article: rate 0, the default rate
        // margin from price
        {"N", "80", "0", "100", true, false, "25"},
        {"N", "100", "0", "121", true, true, "0"},
        {"N", "100", "0", "100", true, true, "-17.36"},    // 100 / 1.21 = 82.6446 -> 82.64 at two decimals
        {"D", "10", "0", "20.01", true, true, "0"},        // 10.005 -> 10.00: half to even at two decimals
        {"E", "100", "0", "121", true, true, "21"},        // exempt: the price as it is
        {"N", "3", "0", "4", true, false, "33.3333"},      // 33.33333...: four decimals
        {"N", "0", "0", "50", true, false, "100"},
        {"N", "0", "0", "0", true, false, "0"},
        {"N", "-5", "0", "50", true, false, "100"},
    };
    for (const auto& c : casos) {
        QString id = QString::fromLatin1(c.articulo);
        const Currency r = RT_ARTICULOS::CalculaPrecioUtilidad(id, C(c.base), C(c.utilidad), C(c.final), c.calUtilidad,
                                                               c.conIva);
        EXPECT_EQ(S(r), c.esperado) << c.articulo << " base " << c.base << " utilidad " << c.utilidad << " final "
                                    << c.final << (c.calUtilidad ? " margen" : " precio") << (c.conIva ? " c/IVA" : "");
    }
}

TEST_F(Precios, CodigoLargoVuelveAjustado)
{
    QString id = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0";
    RT_ARTICULOS::CalculaPrecioUtilidad(id, C("100"), C("30"), C("0"), false, false);
    EXPECT_EQ(id.toStdString(), "ABCDEFGHIJKLMNOPQRSTUVWXY");
}

TEST_F(Precios, TiempoEnHoras)
{
    struct {
        const char* minutos;
        int segundos;
        const char* minutosDespues;
        const char* horas;
    } casos[] = {{"90", 30, "90.5", "1.5083"}, {"0", 1, "0.0167", "0.0003"}, {"60", 0, "60", "1"}, {"0", 0, "0", "0"}};
    for (const auto& c : casos) {
        Currency m = C(c.minutos);
        const Currency h = RT_ARTICULOS::ConvierteTiempoAHoras(m, c.segundos);
        EXPECT_EQ(S(m), c.minutosDespues) << c.minutos << " " << c.segundos;
        EXPECT_EQ(S(h), c.horas) << c.minutos << " " << c.segundos;
    }
}

} // namespace test_precios
