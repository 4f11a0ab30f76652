/*
 * Checks how timber pieces are loaded into the articles grid, where repeated pieces are joined in
 * one row. The fixture switches the timber mode on and seeds the header, each test adds its pieces
 * in order, and Carga then fills g2. The order of the pieces matters, because the first of its
 * kind fixes the row that receives the later ones.
 */
#include "CptesFixture.h"

namespace test_cptes_madera {

namespace {
const QString kId = QStringLiteral("000100000003B");
}

class MaderaTest : public CargaTest {
protected:
    void SetUp() override
    {
        CargaTest::SetUp();
        Tipo("FC", "VENTAS");
        ModCfgMasUsadas::gMaderera = true;
        ModCfgMasUsadas::gMadTiras = QStringLiteral("TIR");
        Config("PideBultosAPP", "SI");
        Articulo({{"IDARTICULO", "M1"}, {"PIDEMEDIDAS", "SI"}});
        Articulo({{"IDARTICULO", "X2"}, {"PIDEMEDIDAS", "NO"}});
        Cabecera("V_", "FC", kId, {{"CondicionIva", "5"}, {"IdReparto", 0}});
    }
    // Thickness 2 and width 4 are the same for every piece, so the tests tell pieces apart by
    // article, unit and amount per unit.
    void Pieza(const QString& art, double cantidad, double largo, double importe, double costo, double bultos,
               const QString& unidad = QStringLiteral("TIR"), double importeUd = 15)
    {
        Linea("V_", "FC", kId,
              {{"IdArticulo", art}, {"Cantidad", cantidad}, {"IdUnidad", unidad}, {"IdUnidadBase", unidad}, {"Espesor", 2},
               {"ancho", 4}, {"Equiv_UDBase", largo}, {"Importe", importe}, {"Importe_S_IVA", importe}, {"Costo", costo},
               {"Total", importe * cantidad}, {"Ud_Pr", "M2"}, {"Importe_Ud", importeUd}, {"Cant_BL", bultos}});
    }
};

TEST_F(MaderaTest, PiezasRepetidasSeUnenEnLaPrimeraFila)
{
    Pieza("M1", 1, 2, 10, 8, 1);
    Pieza("X2", 5, 1, 7, 1, 7);
    Pieza("M1", 3, 4, 20, 12, 9, QStringLiteral("tir")); // the same piece, its unit in small letters
    Pieza("M1", 1, 2, 10, 8, 1, QStringLiteral("TIR"), 15.5); // another amount per unit: its own row
    ClsCmnCptes c;
    Carga(c, "FC", kId);
    // Header, three articles and the empty row: the third piece has joined the first, although its
    // length, price and cost differ.
    ASSERT_EQ(g2->Rows(), 5);
    EXPECT_EQ(Fila(g2.get(), 1, {0, 3, 4, 15, 16, 86}), QStringList({"M1", "2", "4", "M2", "15", "1"}));
    // Quantities and totals are added, 1 + 3 = 4 and 10 + 60 = 70. Length, price and cost are
    // averages weighted by quantity: (2 + 12) / 4 = 3.5, 70 / 4 = 17.5 and (8 + 36) / 4 = 11.
    EXPECT_EQ(Fila(g2.get(), 1, {10, 87, 8, 17, 20, 18, 41, 21}),
              QStringList({"3.5", "3.5", "4", "17.5", "17.5", "70", "11", "70"}));
    EXPECT_EQ(g2->TextMatrix(2, 0), "X2");
    EXPECT_EQ(g2->TextMatrix(3, 16), "15.5");
    // The merged line's last columns go to the row that received it, not to the line in between.
    EXPECT_EQ(g2->TextMatrix(2, 66), "7");
    // Column 66 is replaced by the later piece's 9, not added up to 10.
    EXPECT_EQ(g2->TextMatrix(1, 66), "9");
    // Measure cells of an article not sold by measure are painted white; the piece's are not.
    EXPECT_EQ(g2->CellForeColorAt(2, 3), QColor(255, 255, 255));
    EXPECT_EQ(g2->CellForeColorAt(2, 10), QColor(255, 255, 255));
    EXPECT_EQ(g2->TextMatrix(2, 86), "0");
    EXPECT_NE(g2->CellForeColorAt(1, 10), QColor(255, 255, 255));
}

TEST_F(MaderaTest, SinMadereraLasPiezasQuedanSeparadas)
{
    // SetUp has turned the flag on, so it must be cleared before the load.
    ModCfgMasUsadas::gMaderera = false;
    Pieza("M1", 1, 2, 10, 8, 1);
    Pieza("M1", 3, 4, 20, 12, 9);
    ClsCmnCptes c;
    Carga(c, "FC", kId);
    EXPECT_EQ(g2->Rows(), 4);
    EXPECT_EQ(g2->TextMatrix(1, 15), "");
    EXPECT_EQ(g2->TextMatrix(2, 8), "3");
}

TEST_F(MaderaTest, ArticulosComodinNoSeUnen)
{
    // These two pieces are identical and would be joined under a normal code; with "*" both keep
    // their row.
    Pieza("*", 1, 2, 10, 8, 1);
    Pieza("*", 1, 2, 10, 8, 1);
    ClsCmnCptes c;
    Carga(c, "FC", kId);
    EXPECT_EQ(g2->Rows(), 4);
}

} // namespace test_cptes_madera
