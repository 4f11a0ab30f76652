#include "EnPantalla.h"
#include "ArticuloPreciosFixture.h"

namespace test_articulo_precios_listas {

namespace {

// Beside the sale lists of the fixture: a purchase list C1 of supplier P1 holding A1 under the
// supplier's code X-9, a sale row of A1 in a list "9" that has no sale header, list "4" held by
// another article only, list "5" held by none, and one currency.
class PreciosListas : public ArticuloPreciosTest {
protected:
    void SetUp() override
    {
        ArticuloPreciosTest::SetUp();
        db->exec("INSERT INTO TA_MONEDAS VALUES (1, 'PESOS')");
        db->exec("UPDATE VT_PROVEEDORES SET idLista = 'C1' WHERE Codigo = 'P1'");
        db->exec("INSERT INTO VT_PROVEEDORES (Codigo, razon_social, idLista) VALUES ('P2', 'PROV DOS', NULL)");
        db->exec("INSERT INTO V_MA_PRECIOSCAB (IDLISTA, NOMBRE, TIPOLISTA) VALUES ('C1', 'PROV UNO', 'C'), "
                 "('9', 'VIEJA', 'C'), ('5', 'NUEVA', 'V')");
        db->exec("INSERT INTO V_MA_PRECIOS (IDLISTA, NOMBRE, IDARTICULO, TIPOLISTA, COSTO, PRECIO8, IDMONEDA, "
                 "CUENTAPROVEEDOR, IDARTICULOPROVEEDOR) VALUES ('C1', 'PROV UNO', 'A1', 'C', 90, 77, '1', 'P1', 'X-9')");
        db->exec("INSERT INTO V_MA_PRECIOS (IDLISTA, NOMBRE, IDARTICULO, TIPOLISTA, CONIVA, IDMONEDA) VALUES "
                 "('4', 'SIN USO', 'B1', 'V', 1, '7')");
        Lista("9", "VIEJA", 0, 0, "1, 2, 3, 4, 5, 6, 7, 8");
        db->exec("UPDATE V_MA_PRECIOS SET IDMONEDA = '1' WHERE IDLISTA = '1' AND IDARTICULO = 'A1'");
    }
    static QStringList Columna(const ArticuloSuper::ListView& v, int c)
    {
        QStringList r;
        for (const auto& it : v.ListItems)
            r << it.SubItems.value(c);
        return r;
    }
    static QString Marcas(const ArticuloSuper::ListView& v)
    {
        QString r;
        for (const auto& it : v.ListItems)
            r += it.Checked ? "x" : ".";
        return r;
    }
    static int Item(const ArticuloSuper::ListView& v, const QString& codigo)
    {
        for (int i = 0; i < v.ListItems.size(); ++i)
            if (v.ListItems[i].SubItems.value(2) == codigo)
                return i;
        return -1;
    }
};

} // namespace

TEST_F(PreciosListas, VistasDeComprasYVentas)
{
    ArticuloSuper& a = Form();
    a.SetTexto("Precio1", "111");
    a.SSTab1_Click(ArticuloSuper::TabListas);
    EXPECT_TRUE(a.ListasCargadas);
    EXPECT_FALSE(a.LblMensajeListaRoja);
    const ArticuloSuper::ListView& c = a.LvwCompras;
    const ArticuloSuper::ListView& v = a.LvwVentas;
    ASSERT_EQ(c.ColumnHeaders.size(), 13);
    EXPECT_EQ(c.ColumnHeaders[3].Text, "Lista");
    EXPECT_EQ(c.ColumnHeaders[10].Text, "Especial");
    EXPECT_EQ(c.ColumnHeaders[1].Width, 3500);
    EXPECT_EQ(c.ColumnHeaders[12].Width, 0);
    // Purchase view: checked, the form's prices of classes 1 to 7, the list's own class 8.
    ASSERT_EQ(c.ListItems.size(), 1);
    EXPECT_EQ(c.ListItems[0].SubItems[1], QStringLiteral("PROV UNO \u2013 X-9"));
    EXPECT_EQ(c.ListItems[0].SubItems[2], "C1");
    EXPECT_EQ(c.ListItems[0].SubItems[3], "111");
    EXPECT_EQ(c.ListItems[0].SubItems[10], EnPantalla("77.00"));
    EXPECT_EQ(Marcas(c), "x");
    // Sale view: every sale list, the article's checked with its prices and currency; the row of a
    // list without a sale header appended unchecked.
    EXPECT_EQ(Columna(v, 2), (QStringList{"1", "2", "3", "4", "5", "9"}));
    EXPECT_EQ(Marcas(v), "xxx...");
    EXPECT_EQ(v.ListItems[0].SubItems[6], EnPantalla("150.00"));
    EXPECT_EQ(v.ListItems[0].SubItems[11], "PESOS");
    EXPECT_TRUE(v.ListItems[3].SubItems[6].isEmpty());
    EXPECT_EQ(v.ListItems[5].SubItems[1], "VIEJA");
    EXPECT_EQ(v.ListItems[5].SubItems[10], EnPantalla("8.00"));
    // The tab again keeps what the views show; the label turns white each time.
    a.LblMensajeListaRoja = true;
    a.LvwVentas.ListItems[3].Checked = true;
    a.SSTab1_Click(ArticuloSuper::TabListas);
    EXPECT_FALSE(a.LblMensajeListaRoja);
    EXPECT_EQ(Marcas(v), "xxxx..");
}

TEST_F(PreciosListas, MarcarOrdenarYBuscar)
{
    ArticuloSuper& a = Form();
    a.SSTab1_Click(ArticuloSuper::TabListas);
    ArticuloSuper::ListView& v = a.LvwVentas;
    a.cmdDesMarcarV_Click();
    EXPECT_EQ(Marcas(v), "......");
    EXPECT_EQ(v.ListItems[0].SubItems[6], EnPantalla("150.00")); // unchecking copies nothing
    a.SetTexto("Precio2", "22");
    a.cmdMarcarV_Click();
    EXPECT_EQ(Marcas(v), "xxxxxx");
    EXPECT_EQ(v.ListItems[3].SubItems[4], "22");
    a.ListView_ColumnClick(v, 2); // by list name, the other order: descending
    EXPECT_EQ(Columna(v, 1).first(), "VIEJA");
    a.ListView_ColumnClick(v, 2);
    EXPECT_EQ(Columna(v, 1), (QStringList{"MAYORISTA", "MINORISTA", "NORTE", "NUEVA", "SIN USO", "VIEJA"}));
    EXPECT_EQ(v.SortKey, 1);
    a.cmdDesMarcarV_Click();
    int pos = 0;
    EXPECT_FALSE(a.ExisteEnList(v, "7", "A1", pos));
    EXPECT_EQ(pos, 0);
    a.ArticuloGrabado = "A1";
    EXPECT_TRUE(a.ExisteEnList(v, " 4 ", " a1", pos));
    EXPECT_EQ(v.ListItems[pos - 1].SubItems[2], "4");
    EXPECT_TRUE(v.ListItems[pos - 1].Checked);
}

TEST_F(PreciosListas, CambioDeMarcaEnVentasGuardaYRecarga)
{
    ArticuloSuper& a = Form();
    a.SSTab1_Click(ArticuloSuper::TabListas);
    a.MSFlexGrid6.Limpia(2, 10);
    a.LvwVentas.ListItems[4].Checked = true;
    a.LvwVentas_ItemCheck(5);
    EXPECT_TRUE(a.LblMensajeListaRoja);
    // The save ran: the list just checked has its row, and the reloaded grid shows it with the others.
    EXPECT_EQ(db->count("V_MA_PRECIOS", "IDARTICULO = 'A1' AND TIPOLISTA = 'V' AND TRIM(IDLISTA) = '5'"), 1);
    EXPECT_GT(Fila(a, "MINORISTA"), 0);
    EXPECT_GT(Fila(a, "NUEVA"), 0);
}

TEST_F(PreciosListas, NuevaListaDeCompras)
{
    ArticuloSuper& a = Form();
    a.SSTab1_Click(ArticuloSuper::TabListas);
    a.cmdNuevaListaCompras_Click();
    EXPECT_TRUE(a.frmNLCFrameVisible);
    EXPECT_EQ(a.Texto("NLCCuentaProveedor"), "P1");
    EXPECT_EQ(a.Texto("NLCCosto"), EnPantalla("100.00"));
    EXPECT_EQ(a.lblMensajeError, "...");
    ASSERT_EQ(a.cmbNLCMoneda.Items.size(), 1);
    EXPECT_EQ(a.cmbNLCMoneda.Items[0], "PESOS" + QString(100, ' ') + "1");
    EXPECT_EQ(a.cmbNLCMoneda.ListIndex, -1);
    // The checks, in order; blanks count as empty.
    a.SetTexto("NLCCodigoArt", "   ");
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    a.cmdAltaNLC_Click();
    EXPECT_EQ(TestOperator().messages().value(0), "Debe informar el Codigo de articulo del proveedor!");
    EXPECT_EQ(TestOperator().titles().value(0), "Aviso");
    // Already in the supplier's list: the reason at the foot, the frame stays.
    a.SetTexto("NLCCodigoArt", "Z-1");
    a.cmdAltaNLC_Click();
    EXPECT_EQ(a.lblMensajeError, "El articulo ya existe en la lista C1 del proveedor P1");
    EXPECT_TRUE(a.frmNLCFrameVisible);
    // A supplier without list: its list is created and shows in the purchase view.
    a.SetTexto("NLCCuentaProveedor", "P2");
    a.cmbNLCMoneda.ListIndex = 0;
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    a.cmdAltaNLC_Click();
    EXPECT_EQ(TestOperator().messages().value(1), "Articulo agregado correctamente!");
    EXPECT_FALSE(a.frmNLCFrameVisible);
    EXPECT_TRUE(a.lblMensajeError.isEmpty());
    EXPECT_EQ(db->count("V_MA_PRECIOS", "IDARTICULO = 'A1' AND TIPOLISTA = 'C' AND CUENTAPROVEEDOR = 'P2' AND "
                                        "IDARTICULOPROVEEDOR = 'Z-1' AND COSTO = 100 AND TRIM(IDMONEDA) = '1'"),
              1);
    EXPECT_EQ(a.LvwCompras.ListItems.size(), 2);
    EXPECT_EQ(Marcas(a.LvwCompras), "xx");
    EXPECT_TRUE(Columna(a.LvwCompras, 1).join("|").contains(QStringLiteral("PROV DOS \u2013 Z-1")));
    // A user without the right to change prices writes nothing.
    a.PuedeModificarPrecios = false;
    a.SetTexto("NLCCuentaProveedor", "P1");
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    a.cmdAltaNLC_Click();
    EXPECT_EQ(TestOperator().messages().value(2), "No está autorizado para modificar precios!");
    EXPECT_EQ(db->count("V_MA_PRECIOS", "IDARTICULO = 'A1' AND TIPOLISTA = 'C'"), 2);
    a.cmdNLCCancelar_Click();
    EXPECT_FALSE(a.frmNLCFrameVisible);
}

TEST_F(PreciosListas, MarcasEscritasComoFilasDePrecios)
{
    ArticuloSuper& a = Form();
    a.SSTab1_Click(ArticuloSuper::TabListas);
    ArticuloSuper::ListView& v = a.LvwVentas;
    // Before the form's first save nothing is written.
    v.ListItems[Item(v, "2")].Checked = false;
    a.GrabaListasPrecios(v);
    EXPECT_EQ(db->count("V_MA_PRECIOS", "IDARTICULO = 'A1' AND IDLISTA = '2'"), 1);

    a.ArticuloGrabado = "A1";
    v.ListItems[Item(v, "4")].Checked = true;
    auto& cinco = v.ListItems[Item(v, "5")];
    cinco.Checked = true;
    cinco.SubItems[4] = "12.5";
    cinco.SubItems[11] = "PESOS";
    v.ListItems[Item(v, "1")].SubItems[6] = "999"; // a row already there is not updated
    a.GrabaListasPrecios(v);
    EXPECT_EQ(db->count("V_MA_PRECIOS", "IDARTICULO = 'A1' AND IDLISTA = '2'"), 0);
    EXPECT_EQ(db->count("V_MA_PRECIOS", "IDARTICULO = 'A1' AND IDLISTA = '1' AND PRECIO4 = 150"), 1);
    // A list that holds rows: ConIva and currency copied from one of them.
    EXPECT_EQ(db->count("V_MA_PRECIOS", "IDARTICULO = 'A1' AND IDLISTA = '4' AND TIPOLISTA = 'V' AND CONIVA = 1 AND "
                                        "IDMONEDA = '7' AND NOMBRE = 'SIN USO' AND DESDETRIGGER = 0"),
              1);
    // A list without rows: no VAT, the currency of the view's Moneda column, the view's prices.
    EXPECT_EQ(db->count("V_MA_PRECIOS", "IDARTICULO = 'A1' AND IDLISTA = '5' AND CONIVA = 0 AND IDMONEDA = '1' AND "
                                        "PRECIO2 = 12.5"),
              1);

    // Purchase view: an unchecked row is deleted by its list and the supplier's code; one without
    // the dash is passed over.
    ArticuloSuper::ListView& c = a.LvwCompras;
    c.ListItems[0].Checked = false;
    const QString nombre = c.ListItems[0].SubItems[1];
    c.ListItems[0].SubItems[1] = "PROV UNO X-9";
    a.GrabaListasPrecios(c);
    EXPECT_EQ(db->count("V_MA_PRECIOS", "TIPOLISTA = 'C'"), 1);
    c.ListItems[0].SubItems[1] = nombre;
    a.GrabaListasPrecios(c);
    EXPECT_EQ(db->count("V_MA_PRECIOS", "TIPOLISTA = 'C'"), 0);
}

} // namespace test_articulo_precios_listas
