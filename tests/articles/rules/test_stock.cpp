#include "articles/ArticulosFixture.h"

#include <QMap>

#include "CfgMasUsadas.h"
#include "ModFormato.h"

namespace test_stock {

namespace {

class StockTest : public ArticulosTest {
protected:
    void SetUp() override
    {
        ArticulosTest::SetUp();
        Articulo("A", "UN");
        Equiv("A", "CAJ", "UN", "12");
        Equiv("A", "UN", "KG", "0.5");
        // Balances kept in two units, in two warehouses.
        db->exec("INSERT INTO STK_SALDOS_UNIDADES (IDARTICULO, EQUIVALENCIA, IDDEPOSITO, STOCK) VALUES "
                 "('A', 'UN', '   1', 10), ('A', 'CAJ', '   1', 2), ('A', 'UN', '   2', 5.5)");
    }
};

// The voucher's article grid as the engine lays it out.
class GrillaPrueba : public Stock::GrillaArticulos {
public:
    int Row() const override { return 1; }
    QString TextMatrix(int f, int c) const override { return celdas.value({f, c}); }
    void SetTextMatrix(int f, int c, const QString& t) override { celdas[{f, c}] = t; }
    void Linea(const QString& art, const QString& ud, const QString& cant, const QString& ud2, const QString& cant2)
    {
        using namespace Stock::ColGrilla;
        SetTextMatrix(1, Articulo, art);
        SetTextMatrix(1, Unidad, ud);
        SetTextMatrix(1, Cantidad, cant);
        SetTextMatrix(1, UnidadEquiv, ud2);
        SetTextMatrix(1, CantidadEquiv, cant2);
    }
    QMap<QPair<int, int>, QString> celdas;
};

double Stk(const QString& dep, const QString& art, const QString& ud, double inicial = -99)
{
    double s = inicial;
    Stock::ControlStock(dep, art, ud, s);
    return s;
}

} // namespace

TEST_F(StockTest, PorDepositoYUnidad)
{
    EXPECT_DOUBLE_EQ(Stk("1", "A", "UN"), 10);
    EXPECT_DOUBLE_EQ(Stk("   1", "A", "CAJ"), 2);
    EXPECT_DOUBLE_EQ(Stk("2", "A", "UN"), 5.5);
    EXPECT_DOUBLE_EQ(Stk("2", "A", "CAJ"), 0);  // no balance row
    EXPECT_DOUBLE_EQ(Stk("", "A", "UN"), 15.5); // every warehouse
    EXPECT_DOUBLE_EQ(Stk(" ", "A", "CAJ"), 2);
    EXPECT_DOUBLE_EQ(Stk("", "B", "UN"), 0);    // the sum over no rows
    EXPECT_DOUBLE_EQ(Stk("1", " ", "UN", 7), 7); // no article: untouched
}

TEST_F(StockTest, EnUnidadesYKilos)
{
    ModCfgMasUsadas::gUsaStockUdKg = true;
    db->exec("INSERT INTO STK_STOCK_UDKG (IDARTICULO, IDDEPOSITO, CantidadUd) VALUES ('A', '   1', 7.5), ('A', '   2', 1)");
    EXPECT_DOUBLE_EQ(Stk("1", "A", "UN"), 7.5);
    EXPECT_DOUBLE_EQ(Stk("1", "A", "CAJ"), 7.5); // the unit plays no part
    EXPECT_DOUBLE_EQ(Stk("", "A", "UN"), 8.5);   // no warehouse: all of them, as by unit
    EXPECT_DOUBLE_EQ(Stk("3", "A", "UN"), 0);
}

TEST_F(StockTest, CantidadesEquivalentesDeLaLinea)
{
    using namespace Stock::ColGrilla;
    ModCfgMasUsadas::gUnidadBL = "CAJ";
    ModCfgMasUsadas::gUnidadM3 = "M3";
    ModCfgMasUsadas::gUnidadKG = "KG";
    const QString sep = ModFormato::SeparadorDecimal();

    GrillaPrueba g;
    g.Linea("A", "CAJ", "5", "M3", "0.25");
    Stock::CompletaCantidadesEquivalentes(g);
    EXPECT_EQ(g.TextMatrix(1, CantidadBultos).toStdString(), "5");  // copied, not converted
    EXPECT_EQ(g.TextMatrix(1, CantidadM3).toStdString(), "0.25");   // the second unit's quantity
    EXPECT_EQ(g.TextMatrix(1, CantidadKg).toStdString(), "30");     // 5 CAJ = 60 UN = 30 KG

    GrillaPrueba p; // the article asks for its equivalent: packages untouched
    p.Linea("A", "UN", "3", "", "");
    p.SetTextMatrix(1, PideEquivalencia, "-1");
    p.SetTextMatrix(1, CantidadBultos, "previo");
    Stock::CompletaCantidadesEquivalentes(p);
    EXPECT_EQ(p.TextMatrix(1, CantidadBultos).toStdString(), "previo");
    EXPECT_EQ(p.TextMatrix(1, CantidadKg).toStdString(), ("1" + sep + "5").toStdString());
    EXPECT_EQ(p.TextMatrix(1, CantidadM3).toStdString(), "0"); // no relation with M3

    GrillaPrueba q; // no package unit and no second unit: the second quantity
    ModCfgMasUsadas::gUnidadBL.clear();
    q.Linea("A", "UN", "3", "", "9");
    Stock::CompletaCantidadesEquivalentes(q);
    EXPECT_EQ(q.TextMatrix(1, CantidadBultos).toStdString(), "9");
}

} // namespace test_stock
