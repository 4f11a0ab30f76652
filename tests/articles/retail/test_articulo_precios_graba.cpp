#include "EnPantalla.h"
#include "ArticuloPreciosFixture.h"

#include "ModGlobal.h"

namespace test_articulo_precios_graba {

namespace {

// The sale-list grid edited cell by cell and saved through the toolbar: what lands in the price
// rows, in the history and, in draft mode, in the price draft. Beside the fixture's lists, a
// second list "6" SUR of the group ZONA NORTE, so that the group row stands for two lists.
class PreciosGraba : public ArticuloPreciosTest {
protected:
    void SetUp() override
    {
        ArticuloPreciosTest::SetUp();
        db->exec("INSERT INTO V_MA_PRECIOSCAB (IDLISTA, NOMBRE, TIPOLISTA, GRUPO) VALUES ('6', 'SUR', 'V', 'ZONA NORTE')");
        Lista("6", "SUR", 1, 10, "110, 0, 0, 131, 121, 141, 0, 0");
    }
    double Precio(const char* lista, const char* columna)
    {
        return Valor("V_MA_PRECIOS", QString::fromLatin1(columna), QStringLiteral("ID = %1").arg(IdLista(lista))).toDouble();
    }
    // The save as the toolbar runs it, on a form that stays loaded afterwards (as the sheet calls it).
    static void Graba(ArticuloSuper& a)
    {
        a.pLlamadaInterna = true;
        a.UtilVek1_click(QStringLiteral("GRABAR"));
        EXPECT_FALSE(a.mErrorGrabacion);
        EXPECT_EQ(TestOperator().messages().join("|").toStdString(), "");
    }
};

} // namespace

TEST_F(PreciosGraba, AListPriceEditedInTheGridIsSavedAndShownInTheHistory)
{
    ArticuloSuper& a = Form();
    ASSERT_EQ(a.MSFlexGrid6.Cols, 16);
    const int f = Fila(a, "MINORISTA");
    ASSERT_GT(f, 0);
    Edita(a, f, "Venta", "181.5");
    Edita(a, Fila(a, "MAYORISTA"), "Oferta_Desde", "01022026");
    Edita(a, Fila(a, "MAYORISTA"), "Oferta_Hasta", "28022026");
    Graba(a);
    EXPECT_DOUBLE_EQ(Precio("1", "PRECIO4"), 181.5);
    EXPECT_DOUBLE_EQ(Precio("1", "UTILIDAD"), 50); // 181.5 / 1.21 = 150 over a cost of 100
    EXPECT_DOUBLE_EQ(Precio("1", "PRECIO5"), 140);
    EXPECT_EQ(Valor("V_MA_PRECIOS", "FHOFERTADESDE", QStringLiteral("ID = %1").arg(IdLista("2"))).toString().left(10),
              "2026-02-01");
    EXPECT_DOUBLE_EQ(Precio("2", "PRECIO4"), 118); // a row not edited is written back as it was
    EXPECT_EQ(db->count("V_MA_PRECIOS", "IDARTICULO = 'A1' AND DESDETRIGGER <> 0"), 0);

    a.CmdPreciosHis_Click();
    const ArticuloSuper::Grilla& h = a.MSFlexGrid1;
    EXPECT_EQ(h.TextMatrix(0, 6), "Venta");
    // The list's own history row (its list in column 14) holds the new price.
    int fila = -1;
    for (int r = 1; r < h.Rows() && fila < 0; ++r)
        if (h.TextMatrix(r, 14).trimmed() == "1")
            fila = r;
    ASSERT_GT(fila, 0);
    EXPECT_EQ(h.TextMatrix(fila, 6), EnPantalla("181.50"));
}

// The form saved again and again without the article shown anew (as the sheet's edits and the
// cost panel's runs use it): each save compares with the one before it, never with the row first
// shown, so none is taken for another station's change; a field, a list's cell and a group's
// cell each store every value typed, with no question.
TEST_F(PreciosGraba, EachSaveIsTheFormsNewReadOfTheArticle)
{
    // The group's lists hold one survey price: the group row levels them with no question.
    db->exec(QStringLiteral("UPDATE V_MA_PRECIOS SET PRECIO5 = 120 WHERE ID = %1").arg(IdLista("6")));
    ArticuloSuper& a = Form();
    for (const char* t : {"150", "152", "154"}) {
        SCOPED_TRACE(t);
        a.SetTexto("descripcion", QStringLiteral("SILLA ") + t);
        a.CampoValida(*a.CampoDe("descripcion"));
        Edita(a, Fila(a, "MINORISTA"), "Venta", t);
        Edita(a, Fila(a, "ZONA NORTE"), "Compulsa", t);
        Graba(a);
        TestOperator().clear();
        EXPECT_EQ(Valor("V_MA_ARTICULOS", "DESCRIPCION", "IDARTICULO = 'A1'").toString(), QStringLiteral("SILLA ") + t);
        EXPECT_DOUBLE_EQ(Precio("1", "PRECIO4"), QString::fromLatin1(t).toDouble());
        for (const char* l : {"3", "6"})
            EXPECT_DOUBLE_EQ(Precio(l, "PRECIO5"), QString::fromLatin1(t).toDouble()) << l;
    }
}

// A field answered No (the other station's value kept) is left to it for that save only: the
// field shows what is stored, and the next save stores what is typed there again, unasked.
TEST_F(PreciosGraba, ANoLeavesTheFieldToTheOtherStationForThatSaveOnly)
{
    ArticuloSuper& a = Form();
    db->exec("UPDATE V_MA_ARTICULOS SET DESCRIPCION = 'DE LA OTRA' WHERE IDARTICULO = 'A1'");
    a.SetTexto("descripcion", "MIA");
    a.CampoValida(*a.CampoDe("descripcion"));
    TestOperator().answerMsgBox(MsgBoxResult::No);
    a.pLlamadaInterna = true;
    a.UtilVek1_click(QStringLiteral("GRABAR"));
    ASSERT_EQ(TestOperator().messages().size(), 1);
    EXPECT_TRUE(TestOperator().messages()[0].contains("Descripción")) << TestOperator().messages()[0].toStdString();
    EXPECT_EQ(Valor("V_MA_ARTICULOS", "DESCRIPCION", "IDARTICULO = 'A1'").toString(), "DE LA OTRA");
    EXPECT_EQ(a.Texto("descripcion"), "DE LA OTRA");
    TestOperator().clear();
    a.SetTexto("descripcion", "MIA OTRA VEZ");
    a.CampoValida(*a.CampoDe("descripcion"));
    Graba(a);
    EXPECT_EQ(Valor("V_MA_ARTICULOS", "DESCRIPCION", "IDARTICULO = 'A1'").toString(), "MIA OTRA VEZ");
}

TEST_F(PreciosGraba, AGroupRowUpdatesEveryListOfItsGroup)
{
    ArticuloSuper& a = Form();
    const int g = Fila(a, "ZONA NORTE");
    ASSERT_GT(g, 0);
    ASSERT_EQ(a.MSFlexGrid6.TextMatrix(g, a.MSFlexGrid6.Cols - 2), "G");
    // A save that leaves the group row as it was levels nothing: each list keeps its own price.
    Edita(a, Fila(a, "MINORISTA"), "Venta", "181.5");
    Graba(a);
    EXPECT_DOUBLE_EQ(Precio("3", "PRECIO5"), 120);
    EXPECT_DOUBLE_EQ(Precio("6", "PRECIO5"), 121);
    // The group's lists differ in the column changed: asked first, naming each; "No" saves nothing,
    // and says so.
    const QString pregunta = "Las 2 listas del grupo ZONA NORTE no tienen el mismo Compulsa: NORTE " + EnPantalla("120.00") +
                             "; SUR " + EnPantalla("121.00") + QString::fromUtf8(".\n¿Las deja todas en ") + EnPantalla("99.00") + "?";
    Edita(a, Fila(a, "ZONA NORTE"), "Compulsa", "99");
    a.pLlamadaInterna = true;
    TestOperator()
        .expectMsgBox(pregunta, MsgBoxResult::No)
        .expectMsgBox(QString::fromUtf8("No se grabó nada: ni las listas del grupo ZONA NORTE ni los demás cambios"));
    a.UtilVek1_click(QStringLiteral("GRABAR"));
    EXPECT_TRUE(a.mErrorGrabacion);
    EXPECT_DOUBLE_EQ(Precio("3", "PRECIO5"), 120);
    EXPECT_DOUBLE_EQ(Precio("6", "PRECIO5"), 121);
    TestOperator().clear();
    TestOperator().expectMsgBox(pregunta, MsgBoxResult::Yes);
    a.UtilVek1_click(QStringLiteral("GRABAR"));
    EXPECT_FALSE(a.mErrorGrabacion);
    EXPECT_TRUE(TestOperator().allAnswersUsed());
    EXPECT_DOUBLE_EQ(Precio("3", "PRECIO5"), 99);
    EXPECT_DOUBLE_EQ(Precio("6", "PRECIO5"), 99);
    // The lists outside the group keep their own prices.
    EXPECT_DOUBLE_EQ(Precio("1", "PRECIO5"), 140);
    EXPECT_DOUBLE_EQ(Precio("2", "PRECIO5"), 115);
}

// A group row writes each list of its group: another station's change to one of them since the
// form showed it is asked first like a list row's (the group and the list named, the value now,
// the value typed); No leaves the group's cell as stored in every list (the other station's price
// in that one), Yes writes the typed price over it.
TEST_F(PreciosGraba, AGroupRowAsksWhereAnotherStationChangedOneOfItsListsSinceItWasShown)
{
    for (const int respuesta : {MsgBoxResult::No, MsgBoxResult::Yes}) {
        SCOPED_TRACE(respuesta == MsgBoxResult::No ? "No" : "Yes");
        db->exec(QStringLiteral("UPDATE V_MA_PRECIOS SET PRECIO5 = 120, PRECIO6 = 140 WHERE ID = %1").arg(IdLista("3")));
        db->exec(QStringLiteral("UPDATE V_MA_PRECIOS SET PRECIO5 = 121 WHERE ID = %1").arg(IdLista("6")));
        ArticuloSuper& a = Form();
        // The other station: SUR's Compulsa, and NORTE's suggested price, a column this save leaves.
        db->exec(QStringLiteral("UPDATE V_MA_PRECIOS SET PRECIO5 = 120 WHERE ID = %1").arg(IdLista("6")));
        db->exec(QStringLiteral("UPDATE V_MA_PRECIOS SET PRECIO6 = 145 WHERE ID = %1").arg(IdLista("3")));
        Edita(a, Fila(a, "ZONA NORTE"), "Compulsa", "99");
        TestOperator().clear();
        TestOperator().answerMsgBox(respuesta);
        a.pLlamadaInterna = true;
        a.UtilVek1_click(QStringLiteral("GRABAR"));
        EXPECT_FALSE(a.mErrorGrabacion);
        EXPECT_TRUE(TestOperator().allAnswersUsed());
        const QStringList cajas = TestOperator().messages();
        ASSERT_EQ(cajas.size(), 1) << cajas.join("|").toStdString();
        EXPECT_TRUE(cajas[0].contains("ZONA NORTE (SUR), Compulsa") && cajas[0].contains("120") && cajas[0].contains("99"))
            << cajas[0].toStdString();
        EXPECT_DOUBLE_EQ(Precio("3", "PRECIO5"), respuesta == MsgBoxResult::No ? 120 : 99);
        EXPECT_DOUBLE_EQ(Precio("6", "PRECIO5"), respuesta == MsgBoxResult::No ? 120 : 99);
        EXPECT_DOUBLE_EQ(Precio("3", "PRECIO6"), 145);
        // The lists outside the group are not touched.
        EXPECT_DOUBLE_EQ(Precio("1", "PRECIO5"), 140);
    }
}

TEST_F(PreciosGraba, InDraftModeTheListPriceGoesToTheDraftOnly)
{
    ArticuloSuper& a = ArticuloSuper::Global();
    a.pBorrador = true;
    a.ChkLimpiar = 0;
    a.AbreArticulo(QStringLiteral("A1"));
    ASSERT_TRUE(a.EsModificacion);
    const int f = Fila(a, "MINORISTA");
    ASSERT_GT(f, 0);
    Edita(a, f, "Venta", "181.5");
    Edita(a, f, "MKTEORICO", "40");
    Graba(a);
    EXPECT_DOUBLE_EQ(Valor("V_MA_PRECIOS_BORRADOR", "PRECIO4", "IDARTICULO = 'A1' AND TIPOLISTA = 'V' AND TRIM(IDLISTA) = '1'").toDouble(),
                     181.5);
    EXPECT_EQ(Valor("V_MA_PRECIOS_BORRADOR", "USUARIO", "IDARTICULO = 'A1' AND TRIM(IDLISTA) = '1'").toString(), "ANA");
    EXPECT_DOUBLE_EQ(Precio("1", "PRECIO4"), 150);
    // Only the theoretical mark-up reaches the price row itself.
    EXPECT_DOUBLE_EQ(Precio("1", "MKTEORICO"), 40);
    EXPECT_EQ(db->count("V_MA_PRECIOS_BORRADOR", "IDARTICULO = 'A1' AND TRIM(IDLISTA) = '2'"), 0);
}

// Two stations staging one article's draft from the retail form: another station staged
// MINORISTA's sale and survey prices since the form showed them. The sale price typed here is
// asked first (the list, the value staged now, the value typed); the survey price this operator
// did not change keeps what the other station staged, and so does the sale price answered No.
TEST_F(PreciosGraba, InDraftModeASaveAsksWhereAnotherStationStagedTheSamePriceSince)
{
    for (const int respuesta : {MsgBoxResult::No, MsgBoxResult::Yes}) {
        SCOPED_TRACE(respuesta == MsgBoxResult::No ? "No" : "Yes");
        db->exec("DELETE FROM V_MA_PRECIOS_BORRADOR");
        ArticuloSuper& a = ArticuloSuper::Global();
        a.pBorrador = true;
        a.ChkLimpiar = 0;
        a.AbreArticulo(QStringLiteral("A1"));
        ASSERT_TRUE(a.EsModificacion);
        db->exec("INSERT INTO V_MA_PRECIOS_BORRADOR (IDARTICULO, TIPOLISTA, IDLISTA, NOMBRE, UTILIDAD, PRECIO4, PRECIO5, PRECIO6, "
                 "PRECIO7, USUARIO) VALUES ('A1', 'V', '1', 'MINORISTA', 30, 170, 145, 160, 135, 'OTRA')");
        Edita(a, Fila(a, "MINORISTA"), "Venta", "181.5");
        TestOperator().clear();
        TestOperator().answerMsgBox(respuesta);
        a.pLlamadaInterna = true;
        a.UtilVek1_click(QStringLiteral("GRABAR"));
        EXPECT_FALSE(a.mErrorGrabacion);
        const QStringList cajas = TestOperator().messages();
        ASSERT_EQ(cajas.size(), 1) << cajas.join("|").toStdString();
        EXPECT_TRUE(cajas[0].contains("MINORISTA (borrador), Venta") && cajas[0].contains("170") && cajas[0].contains("181"))
            << cajas[0].toStdString();
        const QString v = "IDARTICULO = 'A1' AND TIPOLISTA = 'V' AND TRIM(IDLISTA) = '1'";
        EXPECT_EQ(db->count("V_MA_PRECIOS_BORRADOR", v), 1);
        EXPECT_DOUBLE_EQ(Valor("V_MA_PRECIOS_BORRADOR", "PRECIO4", v).toDouble(), respuesta == MsgBoxResult::No ? 170 : 181.5);
        EXPECT_DOUBLE_EQ(Valor("V_MA_PRECIOS_BORRADOR", "PRECIO5", v).toDouble(), 145);
        // Nothing live changed.
        EXPECT_DOUBLE_EQ(Precio("1", "PRECIO4"), 150);
        TestOperator().clear();
    }
}

// A numeric article code and a numeric list code are stored right-aligned: the draft row of a
// list price keeps both in that form, so that the apply finds the list row they name.
TEST_F(PreciosGraba, InDraftModeTheListRowIsStagedUnderItsStoredCodes)
{
    const QString codigo = QStringLiteral("7").rightJustified(25), lista = QStringLiteral("   9");
    Articulo(codigo, "UN", 100, "PRECIO1, TASAIVA, EXENTO", "100, 21, 0");
    db->exec("INSERT INTO V_MA_PRECIOSCAB (IDLISTA, NOMBRE, TIPOLISTA) VALUES ('" + lista + "', 'NUEVE', 'V')");
    Lista("   9", "NUEVE", 1, 30, "110, 0, 0, 150, 140, 160, 135, 0", codigo.toLatin1().constData());
    ArticuloSuper& a = ArticuloSuper::Global();
    a.pBorrador = true;
    a.ChkLimpiar = 0;
    a.AbreArticulo(QStringLiteral("7"));
    ASSERT_TRUE(a.EsModificacion);
    const int f = Fila(a, "NUEVE");
    ASSERT_GT(f, 0);
    Edita(a, f, "Venta", "181.5");
    Graba(a);
    EXPECT_DOUBLE_EQ(Valor("V_MA_PRECIOS_BORRADOR", "PRECIO4",
                           "IDARTICULO = '" + codigo + "' AND TIPOLISTA = 'V' AND IDLISTA = '" + lista + "'")
                         .toDouble(),
                     181.5);
}


// Another station saved list prices while the form showed the article. GRABAR writes the cells the
// operator changed and leaves the other cells and rows as the other station wrote them; a cell
// both changed is asked first (the list and column, the value now, the value typed), answered No
// here: the other station's price stays, and the grid shows it.
TEST_F(PreciosGraba, ASaveKeepsTheListPricesAnotherStationChangedAndAsksWhereBothChangedOneCell)
{
    ArticuloSuper& a = Form();
    const int minorista = Fila(a, "MINORISTA"), mayorista = Fila(a, "MAYORISTA");
    ASSERT_GT(minorista, 0);
    ASSERT_GT(mayorista, 0);
    db->exec(QStringLiteral("UPDATE V_MA_PRECIOS SET PRECIO5 = 145 WHERE ID = %1").arg(IdLista("1")));
    db->exec(QStringLiteral("UPDATE V_MA_PRECIOS SET PRECIO4 = 119 WHERE ID = %1").arg(IdLista("2")));
    Edita(a, minorista, "Venta", "181.5");
    Edita(a, mayorista, "Venta", "125");
    TestOperator().answerMsgBox(MsgBoxResult::No);
    a.pLlamadaInterna = true;
    a.UtilVek1_click(QStringLiteral("GRABAR"));
    EXPECT_FALSE(a.mErrorGrabacion);
    const QStringList cajas = TestOperator().messages();
    ASSERT_EQ(cajas.size(), 1) << cajas.join("|").toStdString();
    EXPECT_TRUE(cajas[0].contains("MAYORISTA") && cajas[0].contains("119") && cajas[0].contains("125")) << cajas[0].toStdString();
    EXPECT_DOUBLE_EQ(Precio("1", "PRECIO4"), 181.5);
    EXPECT_DOUBLE_EQ(Precio("1", "PRECIO5"), 145); // the other station's, not touched here
    EXPECT_DOUBLE_EQ(Precio("2", "PRECIO4"), 119); // left to the other station
}

} // namespace test_articulo_precios_graba
