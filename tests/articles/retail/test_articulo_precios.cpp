/*
 * Builds the article form over a prepared test database and checks the price grid it loads: row
 * order, titles, widths, and which of sale price and mark-up is derived from the other. Config
 * values and extra rows are written before Form(), because the form comes back with its grid
 * already loaded. The later tests change form state or grid cells directly and call the handlers
 * and calculations by hand, then read the cells back as text. Expected amounts go through
 * EnPantalla, so they are compared in the form's display format.
 */
#include "EnPantalla.h"
#include "ArticuloPreciosFixture.h"

#include "CfgMasUsadas.h"
#include "ModGlobal.h"
#include "articles/rules/ModRedondeo.h"

namespace test_articulo_precios {

namespace {

using PreciosSuper = ArticuloPreciosTest;

// Blank cells stay in the result as empty strings, so the list has g.Cols entries and a comparison
// also catches a shifted or missing column.
QStringList FilaTexto(const ArticuloSuper::Grilla& g, int f)
{
    QStringList r;
    for (int c = 0; c < g.Cols; ++c)
        r << g.TextMatrix(f, c);
    return r;
}

} // namespace

// ---- loading and layout -------------------------------------------------------------------------------

TEST_F(PreciosSuper, GrillaDeTresListasConOchoClases)
{
    // Set before Form(): with this rule on, the first load already replaces the stored sale price,
    // 150.00 for MINORISTA, by the calculated 157.30.
    Config("RespetarMKUP", "SI");
    ArticuloSuper& a = Form();
    const ArticuloSuper::Grilla& g = a.MSFlexGrid6;
    std::cout << Tabla(g, 9).toStdString();
    ASSERT_EQ(g.Cols, 16);
    EXPECT_EQ(FilaTexto(g, 0), (QStringList{"LISTA O GRUPO", "MKTEORICO", "MK REAL", "Venta", "Compulsa ", "Sugerido ",
                                       "Oferta ", "Oferta_Desde", "Oferta_Hasta", "CantidadOf2", "Precio9",
                                       "CantidadOf3", "Precio10", "ConIVA", "", "ID"}));
    // List rows first (list order), then the group row with its first list's values; two spare
    // rows, since the group statement returned rows.
    ASSERT_EQ(g.Rows(), 6);
    EXPECT_EQ(g.TextMatrix(1, 0), "MINORISTA");
    EXPECT_EQ(g.TextMatrix(2, 0), "MAYORISTA"); // its group stored as an empty text makes no group row here
    EXPECT_EQ(g.TextMatrix(3, 0), "ZONA NORTE");
    EXPECT_EQ(g.TextMatrix(1, 14), "L");
    EXPECT_EQ(g.TextMatrix(2, 14), "L");
    EXPECT_EQ(g.TextMatrix(3, 14), "G");
    EXPECT_EQ(g.TextMatrix(3, 15), QString::number(IdLista("3")));
    // Joined without a separator, the row gives an empty text just when none of its cells holds
    // anything.
    EXPECT_TRUE(FilaTexto(g, 4).join(QString()).isEmpty());
    EXPECT_TRUE(FilaTexto(g, 5).join(QString()).isEmpty());
    // The mark-up is respected: the sale price follows from the cost, with VAT where the list has it.
    const struct {
        const char* lista;
        const char* mk;
        const char* venta;
        const char* compulsa;
    } esperado[] = {{"MINORISTA", "30", "157.30", "140.00"}, {"MAYORISTA", "20", "120.00", "115.00"}, {"ZONA NORTE", "10", "133.10", "120.00"}};
    // With a cost of 100: 100 x 1.30 x 1.21 = 157.30, 100 x 1.20 = 120.00 for the list without
    // VAT, and 100 x 1.10 x 1.21 = 133.10.
    for (const auto& e : esperado) {
        EXPECT_EQ(Celda(a, e.lista, "MK REAL"), e.mk) << e.lista;
        EXPECT_EQ(Celda(a, e.lista, "Venta"), EnPantalla(e.venta)) << e.lista;
        // The column is found although its title is "Compulsa ", with a capital and a trailing
        // blank.
        EXPECT_EQ(Celda(a, e.lista, "compulsa"), EnPantalla(e.compulsa)) << e.lista;
    }
    EXPECT_EQ(a.MSFlexGrid6Anchos.value(0), 2000);
    // Columns 14 and 15 hold the L/G letter and the row's id; width 0 keeps them out of sight
    // while their texts can still be read.
    EXPECT_EQ(a.MSFlexGrid6Anchos.value(14), 0);
    EXPECT_EQ(a.MSFlexGrid6Anchos.value(15), 0);
    EXPECT_EQ(a.MSFlexGrid6Anchos.value(3), 10 * 120 + 100); // a class named "Venta" is ten letters wide
}

TEST_F(PreciosSuper, MarkUpDesdeElPrecioSinRespetarMarkUp)
{
    ArticuloSuper& a = Form();
    std::cout << Tabla(a.MSFlexGrid6, 9).toStdString();
    EXPECT_EQ(Celda(a, "MINORISTA", "MK REAL"), EnPantalla("23.97")); // 150 / 1.21 = 123.97 before the mark-up
    // No VAT is taken out for this list: 118 over a cost of 100 is 18.00. For ZONA NORTE, 130 /
    // 1.21 = 107.44 gives 7.44.
    EXPECT_EQ(Celda(a, "MAYORISTA", "MK REAL"), EnPantalla("18.00"));
    EXPECT_EQ(Celda(a, "ZONA NORTE", "MK REAL"), EnPantalla("7.44"));
    EXPECT_EQ(Celda(a, "MINORISTA", "Venta"), EnPantalla("150.00"));
}

TEST_F(PreciosSuper, ClaseSinConfigurarNoCargaNada)
{
    // A blank counts as not configured. The load then leaves the grid at 2 rows and 10 columns
    // without titles, and the operator sees no message.
    db->exec("UPDATE TA_CONFIGURACION SET VALOR = ' ' WHERE CLAVE = 'ClasePrecioOferta'");
    ArticuloSuper& a = Form();
    EXPECT_EQ(a.MSFlexGrid6.Rows(), 2);
    EXPECT_EQ(a.MSFlexGrid6.Cols, 10);
    EXPECT_TRUE(a.MSFlexGrid6.TextMatrix(0, 0).isEmpty());
    EXPECT_TRUE(TestOperator().shown().empty());
}

TEST_F(PreciosSuper, OfertaPorDescuentoYColumnasPorTitulo)
{
    Config("OfertaPorDescuento", "si");
    ArticuloSuper& a = Form();
    // The option renames the quantity and offer price columns but leaves them at their positions,
    // here 9, 10 and 12.
    EXPECT_EQ(a.MSFlexGrid6.TextMatrix(0, 9), "Cant. 1");
    EXPECT_EQ(a.MSFlexGrid6.TextMatrix(0, 10), "% Desc. 1");
    EXPECT_EQ(a.MSFlexGrid6.TextMatrix(0, 12), "% Desc. 2");
    // Both lookups ignore case and outer blanks.
    EXPECT_EQ(a.IndiceGrid6("  oferta_desde "), 7);
    EXPECT_EQ(a.ColGrid(" mk real "), 2);
    EXPECT_EQ(a.ColGrid("MINORISTA"), -1); // a data cell is no title
    // The two lookups report a missing title differently: IndiceGrid6 gives Cols, one past the
    // last column, and ColGrid gives -1. A caller has to test for the value of the one it uses.
    EXPECT_EQ(a.IndiceGrid6("NADA"), a.MSFlexGrid6.Cols);
}

TEST_F(PreciosSuper, DesagruparMuestraLasListasDelGrupo)
{
    Lista("5", "NORTE BIS", 0, 5, "0, 0, 0, 99, 0, 0, 0, 0");
    db->exec("INSERT INTO V_MA_PRECIOSCAB (IDLISTA, NOMBRE, TIPOLISTA, GRUPO) VALUES ('5', 'NORTE BIS', 'V', 'ZONA NORTE'), "
             "('6', 'SUR', 'V', 'ZONA SUR')");
    Lista("6", "SUR", 0, 5, "0, 0, 0, 77, 0, 0, 0, 0");
    ArticuloSuper& a = Form();
    const int grupo = Fila(a, "ZONA NORTE");
    // Row 0 holds the titles, so a group row found there or not found at all must stop the test
    // before it is used as an index.
    ASSERT_GT(grupo, 0);
    EXPECT_EQ(a.MSFlexGrid6.TextMatrix(grupo, 15), QString::number(IdLista("3"))); // the first list of the run
    // Setting Row and column fires no event here, so the handler is called explicitly to update
    // the button.
    a.MSFlexGrid6.Row = grupo;
    a.MSFlexGrid6Col = 0;
    a.MSFlexGrid6_RowColChange();
    EXPECT_TRUE(a.cmdDesagruparVisible);
    a.cmdDesagrupar_Click();
    const ArticuloSuper::Grilla& g = a.MSFlexGrid6;
    std::cout << Tabla(g).toStdString();
    // Four columns fewer than in the grouped layout: ConIVA moves from 13 to 9 and the L/G letter
    // from 14 to 10, so column numbers of one layout do not fit the other.
    EXPECT_EQ(g.Cols, 12);
    EXPECT_EQ(g.TextMatrix(0, 9), "ConIVA");
    QStringList nombres, tipos;
    // The data rows end at the first empty name; spare rows may follow.
    for (int f = 1; f < g.Rows() && !g.TextMatrix(f, 0).isEmpty(); ++f) {
        nombres << g.TextMatrix(f, 0);
        tipos << g.TextMatrix(f, 10);
    }
    // The two lists of the chosen group take its place, while ZONA SUR stays a group row.
    EXPECT_EQ(nombres, (QStringList{"MINORISTA", "MAYORISTA", "NORTE", "NORTE BIS", "ZONA SUR"}));
    EXPECT_EQ(tipos, (QStringList{"L", "L", "L", "L", "G"}));
    a.MSFlexGrid6.Row = 1;
    a.MSFlexGrid6_RowColChange();
    EXPECT_FALSE(a.cmdDesagruparVisible);
}

// ---- mark-up rules --------------------------------------------------------------------------------------

TEST_F(PreciosSuper, CalPorcUtilidadDelFormulario)
{
    ArticuloSuper& a = Form();
    const int exento = a.IndiceCheck("Exento");
    // With calUtilidad false the result is a price, with true it is a mark-up: 157.3 / 1.21 = 130
    // over 100 gives 30. When the mark-up is respected, the price comes back in both cases. A
    // mark-up of 0 gives the bare base, without VAT.
    struct Caso {
        const char* base;
        const char* mk;
        const char* precio;
        bool calUtilidad;
        bool conIva;
        bool respeta;
        int exento;
        const char* tasa;
        const char* esperado;
    } casos[] = {
        {"100", "30", "0", false, true, false, 0, "21", "157.3"},
        {"100", "0", "999", false, true, false, 0, "21", "100"},
        {"100", "0", "157.3", true, true, false, 0, "21", "30"},
        {"100", "30", "0", false, true, false, 1, "21", "130"},   // exempt
        {"100", "30", "0", false, false, false, 0, "21", "130"},  // list without VAT
        {"100", "0", "130", true, false, false, 0, "21", "30"},
        {"100", "30", "0", false, true, false, 0, "0", "157.3"},  // rate 0: the general rate
        {"100", "30", "1", true, true, true, 0, "21", "157.3"},   // the price that respects the mark-up
        {"100", "30", "1", true, false, true, 0, "21", "130"},
        {"0", "0", "50", true, false, false, 0, "21", "100"},
        {"0", "0", "0", true, false, false, 0, "21", "0"},
        {"100", "0", "0", true, false, false, 0, "21", "-100"},
    };
    for (const Caso& c : casos) {
        // The rule, the exemption and the rate are read from the form and not passed as arguments,
        // so they are set anew for each case.
        a.mRespetarMKUP = c.respeta;
        a.ChkFields[exento].Value = c.exento;
        a.SetTexto("TasaIVA", QLatin1String(c.tasa));
        EXPECT_EQ(S(a.CalPorcUtilidad(C(c.base), C(c.mk), C(c.precio), c.calUtilidad, c.conIva)), c.esperado)
            << c.base << " " << c.mk << " " << c.precio;
    }
}

TEST_F(PreciosSuper, RecalculoPorFilaSegunReglas)
{
    ArticuloSuper& a = Form();
    ArticuloSuper::Grilla& g = a.MSFlexGrid6;
    const int f = Fila(a, "MINORISTA"), m = a.ColGrid("MK REAL"), c = a.ColGrid("Venta"), iva = a.ColGrid("ConIVA");
    // Writes the three cells the calculation works from, bypassing the cell editor.
    auto fija = [&](const char* mk, const char* precio, const char* conIva = "1") {
        g.SetTextMatrix(f, m, QLatin1String(mk));
        g.SetTextMatrix(f, c, QLatin1String(precio));
        g.SetTextMatrix(f, iva, QLatin1String(conIva));
    };
    struct Caso {
        bool respeta, ventaSobreMk;
        const char* mk;
        const char* precio;
        const char* conIva;
        const char* mkFinal;
        const char* precioFinal;
    } casos[] = {
        {true, true, "30", "181.5", "1", "50.00", "181.50"}, // the price leads
        {true, false, "30", "1", "1", "30", "157.30"},      // the mark-up leads
        {true, false, "0", "1", "1", "0", "100.00"},         // mark-up 0: the cost, no VAT
        {false, false, "99", "118", "Falso", "18.00", "118.00"},
        {false, false, "99", "118", "0", "18.00", "118.00"},
        {false, false, "99", "121", "SI", "0.00", "121.00"},
    };
    for (const Caso& k : casos) {
        a.mRespetarMKUP = k.respeta;
        a.VentaSobreMkupActivo = k.ventaSobreMk;
        // The VAT cell is read as text: "Falso" and "0" mean without VAT, "SI" and "1" with it. So
        // 118 gives 18.00 without VAT, and 121 / 1.21 = 100 gives 0.00.
        fija(k.mk, k.precio, k.conIva);
        a.CalculaUtilidadGrid();
        EXPECT_EQ(g.TextMatrix(f, m), EnPantalla(k.mkFinal)) << k.mk << " " << k.precio;
        EXPECT_EQ(g.TextMatrix(f, c), EnPantalla(k.precioFinal)) << k.mk << " " << k.precio;
    }
    a.VentaSobreMkupActivo = false;
    // Saving, an empty mark-up, and the real mark-up as the current column without an edit: untouched.
    a.mRespetarMKUP = false;
    // Three decimals on purpose: a recalculated row would show its price rounded to two.
    fija("99", "118.456");
    a.Grabando = true;
    a.CalculaUtilidadGrid();
    EXPECT_EQ(g.TextMatrix(f, m), "99");
    a.Grabando = false;
    fija("", "118.456");
    a.CalculaUtilidadGrid();
    EXPECT_EQ(g.TextMatrix(f, c), "118.456");
    fija("99", "118.456");
    a.MSFlexGrid6Col = m;
    a.CalculaUtilidadGrid();
    EXPECT_EQ(g.TextMatrix(f, m), "99");
    // The edit flag lets the typed mark-up lead although mRespetarMKUP is off; without it the same
    // column stays as it was.
    a.mEditandoMkReal = true;
    a.CalculaUtilidadGrid();
    EXPECT_EQ(g.TextMatrix(f, c), EnPantalla("240.79")); // 100 x 1.99 x 1.21
    a.mEditandoMkReal = false;
    // Cost 0: no row changes, the price column is still rounded (here up to a step of 0.5).
    a.MSFlexGrid6Col = 1;
    Articulos::gRedondeoArticulos = 0.5f;
    Articulos::gDecimalesArticulos = 2;
    // With no cost there is no base for a mark-up, so 99 stays; 118.2 goes up to the next half,
    // 118.50.
    a.SetTexto("Costo", "0");
    fija("99", "118.2");
    a.CalculaUtilidadGrid();
    EXPECT_EQ(g.TextMatrix(f, m), "99");
    EXPECT_EQ(g.TextMatrix(f, c), EnPantalla("118.50"));
}

} // namespace test_articulo_precios
