#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "articles/retail/ArticuloSuper.h"
#include "CfgMasUsadas.h"
#include "ConfirmarCosto.h"
#include "FrmConfirmar.h"
#include "PreciosFixture.h"

namespace test_confirmar {

namespace {

// Quotations over a film article priced in list L1 (cost 2) and a printing article (cost 0.5).
class ConfirmarTest : public PreciosTest {
protected:
    void SetUp() override
    {
        PreciosTest::SetUp();
        ModCfgMasUsadas::gCantidadDecimales = QStringLiteral("2");
        Articulo("FILM", "KG", 2);
        Articulo("TINTA", "UN", 0.5);
        Articulo("BOLSA", "UN", 0);
        Articulo("CAJA", "UN", 0);
        db->exec("INSERT INTO V_MA_PRECIOS (IDLISTA, IDARTICULO, TIPOLISTA, COSTO) VALUES ('L1', 'FILM', 'V', 2), "
                 "('L1', 'TINTA', 'V', 0.5)");
    }
    // A quotation of bag BOLSA: 40 x 60, 50 microns, specific weight 0.92 (weight factor 11.04),
    // 1000 bags (600 metres), material FILM, printing TINTA and FILM again as other item 1.
    void Cotizacion(const QString& articulo, const QString& extraCols = {}, const QString& extraVals = {})
    {
        db->exec(QStringLiteral("INSERT INTO V_MV_COTIZAR (IdArticulo, Cot_fecha, cot_lista, Cot_Ancho, Cot_Largo, "
                                "Cot_micrones, Cot_Pesoesp, Cot_Bolsas, Cot_Material, Cot_CodImpresion, Cot_Otros1, "
                                "cot_caras, Cot_PorRecargo, Cot_porutilidad%1) VALUES (%2, '2026-12-01', 'L1', 40, 60, "
                                "50, 0.92, 1000, 'FILM', 'TINTA', 'FILM', 1, 10, 50%3)")
                     .arg(extraCols.isEmpty() ? QString() : ", " + extraCols, Sql(articulo),
                          extraVals.isEmpty() ? QString() : ", " + extraVals));
    }
    ConfirmarCosto Cotizaciones(const QString& codigo)
    {
        ConfirmarCosto c;
        c.CodigoFormulario = codigo;
        c.pMonedaOriginal = "1";
        c.Form_Load();
        return c;
    }
};

TEST_F(ConfirmarTest, AQuotationUsingTheArticleTwiceIsListedOnceAndAuthorisingRecomputesIt)
{
    Cotizacion("BOLSA");
    db->exec("INSERT INTO V_MV_COTIZAR (IdArticulo, Cot_Material) VALUES ('CAJA', 'TINTA')");
    ConfirmarCosto c = Cotizaciones("FILM");
    ASSERT_TRUE(c.HayDatos);
    ASSERT_EQ(c.LvwActualizar.size(), 1);
    EXPECT_EQ(c.LvwActualizar[0].Codigo, "BOLSA");
    EXPECT_EQ(c.LvwActualizar[0].Descripcion, "BOLSA");

    TestOperator().answerMsgBox(MsgBoxResult::OK);
    c.cmdAutorizar_Click();
    EXPECT_EQ(TestOperator().messages(), QStringList{"Actualizanción Finalizada!!!"});
    EXPECT_TRUE(c.Descargado);
    EXPECT_FALSE(c.gCancelo);
    EXPECT_EQ(c.PBValor, 100);
    // Material 2 x 11.04; other item 1 the same; printing 0.5 a metre over 600 metres.
    const QString q = "IdArticulo = 'BOLSA'";
    EXPECT_DOUBLE_EQ(Num("V_MV_COTIZAR", "cot_costootros1", q), 2);
    EXPECT_DOUBLE_EQ(Num("V_MV_COTIZAR", "cot_costoimp", q), 0.5);
    EXPECT_DOUBLE_EQ(Num("V_MV_COTIZAR", "cot_costoimpresion", q), 300);
    // (22.08 + 22.08 + 300) + 10 % = 378.576; + 50 % = 567.864; stored at two decimals.
    EXPECT_DOUBLE_EQ(Num("V_MA_ARTICULOS", "COSTO", q), 378.58);
    EXPECT_DOUBLE_EQ(Num("V_MA_ARTICULOS", "PRECIO1", q), 567.86);
    EXPECT_EQ(Valor("V_MA_ARTICULOS", "USUARIO", q).toString(), "ANA");
    // The other quotation does not use FILM and is left alone.
    EXPECT_DOUBLE_EQ(Num("V_MA_ARTICULOS", "COSTO", "IdArticulo = 'CAJA'"), 0);
}

TEST_F(ConfirmarTest, ARefusedArticleUpdateIsReportedAndLeavesItsQuotationAsItWas)
{
    Cotizacion("BOLSA");
    db->exec("CREATE TRIGGER T_CERRADO BEFORE UPDATE ON V_MA_ARTICULOS WHEN NEW.IDARTICULO = 'BOLSA' "
             "BEGIN SELECT RAISE(ABORT, 'articulo cerrado'); END");
    const QVariant impresion = Valor("V_MV_COTIZAR", "cot_costoimpresion", "IdArticulo = 'BOLSA'");
    ConfirmarCosto c = Cotizaciones("FILM");
    ASSERT_TRUE(c.HayDatos);
    TestOperator().answerMsgBox(MsgBoxResult::Ignore).answerMsgBox(MsgBoxResult::OK);
    c.cmdAutorizar_Click();
    ASSERT_EQ(TestOperator().messages().size(), 2);
    EXPECT_TRUE(TestOperator().messages()[0].contains("articulo cerrado")) << TestOperator().messages()[0].toStdString();
    // The quotation's row and its article go together: neither was written.
    const QString q = "IdArticulo = 'BOLSA'";
    EXPECT_EQ(Valor("V_MV_COTIZAR", "cot_costoimpresion", q), impresion);
    EXPECT_DOUBLE_EQ(Num("V_MA_ARTICULOS", "COSTO", q), 0);
    EXPECT_FALSE(ModGlobal::gDB().gCnn->inTransaction());
    // Retried once the article is open again, both land.
    db->exec("DROP TRIGGER T_CERRADO");
    ConfirmarCosto d = Cotizaciones("FILM");
    TestOperator().clear();
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    d.cmdAutorizar_Click();
    EXPECT_DOUBLE_EQ(Num("V_MV_COTIZAR", "cot_costoimpresion", q), 300);
    EXPECT_DOUBLE_EQ(Num("V_MA_ARTICULOS", "COSTO", q), 378.58);
}

TEST_F(ConfirmarTest, QuotationTotalsFollowColourFacesAndPrintingMetres)
{
    struct Caso {
        const char* nombre;
        QString config; // CotizarCostoImpresionMts | cotizarporcentajeimpresion
        QString cols, vals;
        double impresion, costo, precio;
    };
    const Caso casos[] = {
        // 20 % colour at 5 a kilo: material 22.08 - 4.416, colour 11.04; two faces at +10 %.
        {"colour and two faces", "100|10", "cot_colorpor, Cot_ColorValorKg, cot_caras, Cot_PorRecargo, Cot_porutilidad",
         "20, 5, 2, 0, 0", 6.3, 53.78, 53.78},
        // One face: printing total is the face alone; a negative margin leaves the price at cost.
        {"one face", "|", "cot_caras, Cot_PorRecargo, Cot_porutilidad", "1, 0, -5", 300, 344.16, 344.16},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        db->exec("DELETE FROM V_MV_COTIZAR");
        db->exec("DELETE FROM TA_CONFIGURACION");
        ModConfiguracion::ResetModConfiguracion();
        const QStringList cfg = k.config.split('|');
        if (!cfg[0].isEmpty()) Config("CotizarCostoImpresionMts", cfg[0]);
        if (!cfg[1].isEmpty()) Config("cotizarporcentajeimpresion", cfg[1]);
        db->exec("INSERT INTO V_MV_COTIZAR (IdArticulo, Cot_fecha, cot_lista, Cot_Ancho, Cot_Largo, Cot_micrones, "
                 "Cot_Pesoesp, Cot_Bolsas, Cot_Material, Cot_CodImpresion, Cot_Otros1, " +
                 k.cols + ") VALUES ('BOLSA', '2026-12-01', 'L1', 40, 60, 50, 0.92, 1000, 'FILM', 'TINTA', 'FILM', " +
                 k.vals + ")");
        ConfirmarCosto c = Cotizaciones("TINTA");
        ASSERT_TRUE(c.HayDatos);
        c.RsActualizar->moveFirst();
        c.pMonedaOriginal = " ";
        c.Totaliza_Cotizar();
        EXPECT_EQ(c.pMonedaOriginal, "1"); // a blank currency is taken as the local one
        EXPECT_DOUBLE_EQ(c.RsActualizar->field("cot_costoimpresion").toDouble(), k.impresion);
        EXPECT_EQ(c.CostoCotizacion, Currency::fromDouble(k.costo));
        EXPECT_EQ(c.PrecioCotizacion, Currency::fromDouble(k.precio));
    }
}

// A cost kept in another currency comes over at the rates of the day before, every digit kept:
// 1 234 567 890.1234 at 350.75 is 433 024 687 460.78255, rounded once to 433 024 687 460.7826.
TEST_F(ConfirmarTest, AnItemInAnotherCurrencyIsConvertedExactly)
{
    Articulo("DOLAR", "UN", 0);
    db->exec("INSERT INTO V_MA_PRECIOS (IDLISTA, IDARTICULO, TIPOLISTA, COSTO, IDMONEDA) VALUES "
             "('L1', 'DOLAR', 'V', 1234567890.1234, '2')");
    db->exec("INSERT INTO ta_Cotizacion (fecha_hora, Moneda1, Moneda2) VALUES ('2026-11-30 00:00:00', 1, 350.75)");
    EXPECT_EQ(ConfirmarCosto::ImporteLista("L1", 0, "DOLAR", "2026-12-01", "1"), Currency::fromRaw(4330246874607826));
}

TEST_F(ConfirmarTest, AnItemMissingFromTheListIsPricedFromTheArticleWithItsNotice)
{
    Cotizacion("BOLSA", "Cot_Extrusion", "'CAJA'");
    db->exec("UPDATE V_MA_ARTICULOS SET COSTO = 3 WHERE IDARTICULO = 'CAJA'");
    ConfirmarCosto c = Cotizaciones("CAJA");
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    c.Totaliza_Cotizar();
    EXPECT_EQ(TestOperator().messages(),
              QStringList{"El Articulo informado no existe en la lista de precios especificada, se tomaran los precios de la lista base"});
    EXPECT_DOUBLE_EQ(c.RsActualizar->field("Cot_CostoExtrusion").toDouble(), 3);
}

// Composed articles: B and C are built from X, A from B and C (a diamond), D from X without
// following its inputs' cost, and X from A (a loop).
class ComposicionTest : public ConfirmarTest {
protected:
    void SetUp() override
    {
        ConfirmarTest::SetUp();
        for (const char* a : {"X", "A", "B", "C"}) Articulo(a, "UN", 0, "ActualizaCosto", "1");
        Articulo("D", "UN", 0, "ActualizaCosto", "0");
        db->exec("INSERT INTO V_MA_INSUMOS (IdArticulo, IdArticuloInsumo, IdUnidadInsumo, Cantidad) VALUES "
                 "('B', 'X', 'UN', 1), ('C', 'X', 'UN', 1), ('D', 'X', 'UN', 1), ('A', 'B', 'UN', 1), "
                 "('A', 'C', 'UN', 1), ('X', 'A', 'UN', 1)");
    }
    QStringList Codigos(const ConfirmarCosto& c)
    {
        QStringList l;
        for (const auto& x : c.LvwActualizar) l << x.Codigo;
        return l;
    }
    ConfirmarCosto Compuestos(const QString& codigo)
    {
        ConfirmarCosto c;
        c.Insumos = true;
        c.CodigoFormulario = codigo;
        c.pMonedaOriginal = "1";
        c.Form_Load();
        return c;
    }
};

TEST_F(ComposicionTest, OnlyTheDirectComposedArticlesAreListedUnlessEveryLevelIsAsked)
{
    EXPECT_EQ(Codigos(Compuestos("X")), (QStringList{"B", "C"}));
    Config("ActualizaNivelesInsumos", "si");
    ModConfiguracion::ResetModConfiguracion();
    // Every level; A once per path; the loop back to X ends the search.
    EXPECT_EQ(Codigos(Compuestos("X")), (QStringList{"B", "C", "A", "A", "X"}));
    ConfirmarCosto nada = Compuestos("D");
    EXPECT_FALSE(nada.HayDatos);
    EXPECT_TRUE(nada.Oculto);
}

TEST_F(ComposicionTest, AuthorisingRollsTheCostUpAndCancellingAsksFirst)
{
    db->exec("UPDATE V_MA_ARTICULOS SET COSTO = 7 WHERE IDARTICULO = 'X'");
    ConfirmarCosto c = Compuestos("X");
    TestOperator().answerMsgBox(MsgBoxResult::No);
    c.cmdCancelar_Click();
    EXPECT_FALSE(c.Descargado);
    EXPECT_FALSE(c.gCancelo);
    EXPECT_DOUBLE_EQ(Num("V_MA_ARTICULOS", "COSTO", "IDARTICULO = 'B'"), 0);

    TestOperator().answerMsgBox(MsgBoxResult::OK);
    c.cmdAutorizar_Click();
    EXPECT_TRUE(c.Descargado);
    EXPECT_DOUBLE_EQ(Num("V_MA_ARTICULOS", "COSTO", "IDARTICULO = 'B'"), 7);
    EXPECT_DOUBLE_EQ(Num("V_MA_ARTICULOS", "COSTO", "IDARTICULO = 'C'"), 7);
    EXPECT_DOUBLE_EQ(Num("V_MA_ARTICULOS", "COSTO", "IDARTICULO = 'A'"), 14); // one level above
    EXPECT_DOUBLE_EQ(Num("V_MA_ARTICULOS", "COSTO", "IDARTICULO = 'D'"), 0);

    ConfirmarCosto n = Compuestos("X");
    TestOperator().answerMsgBox(MsgBoxResult::Yes).answerMsgBox(MsgBoxResult::OK);
    n.cmdCancelar_Click();
    EXPECT_TRUE(n.gCancelo);
    EXPECT_TRUE(n.Descargado);
    EXPECT_EQ(TestOperator().messages().last(), "Grabación Cancelada");
}

// The retail form's save with the window installed as its confirmation: FILM's cost changes,
// a quotation uses it and the composed article KIT is built from it.
class ConfirmarGrabaTest : public ConfirmarTest {
protected:
    void SetUp() override
    {
        ConfirmarTest::SetUp();
        db->exec("INSERT INTO TA_USUARIOS (NOMBRE) VALUES ('ANA')");
        db->exec("INSERT INTO V_TA_UNIDAD (IDUNIDAD, DESCRIPCION) VALUES ('UN', 'Unidad'), ('KG', 'Kilo')");
        ArticuloSuper::Liberar();
        ModGlobal::SetNombreEjecutable("Tarvel");
        gExtUtil().setArchivoErrores(temp.filePath("KXERR.LOG"));
        db->exec("UPDATE V_MA_ARTICULOS SET PRECIO1 = 2 WHERE IDARTICULO = 'FILM'");
        Articulo("KIT", "UN", 0, "ActualizaCosto", "1");
        db->exec("INSERT INTO V_MA_INSUMOS (IdArticulo, IdArticuloInsumo, IdUnidadInsumo, Cantidad) VALUES ('KIT', 'FILM', 'KG', 3)");
        // The quotation prices its items from the articles themselves (no list).
        Cotizacion("BOLSA");
        db->exec("UPDATE V_MV_COTIZAR SET cot_lista = NULL, Cot_CodImpresion = NULL, Cot_Otros1 = NULL");
        ModConfirmar::InstalaConfirmar();
    }
    void TearDown() override
    {
        ArticuloSuper::FrmConfirmar() = {};
        ArticuloSuper::Liberar();
        ConfirmarTest::TearDown();
    }
    // Opens FILM, types a new supplier price (the cost follows it) and saves.
    void GrabaFilm(const QString& precio)
    {
        ArticuloSuper& a = ArticuloSuper::Global();
        a.AbreArticulo("FILM");
        a.pLlamadaInterna = true;
        a.DescargaFormulario = [] {};
        a.SetTexto("precio1", precio);
        a.UtilVek1_click("GRABAR");
    }
};

TEST_F(ConfirmarGrabaTest, YesRecomputesTheQuotationsFromTheSavedCostAndTheComposedArticles)
{
    QList<QStringList> listas;
    FrmConfirmar::SetMuestra([&](FrmConfirmar& f) {
        QStringList l;
        for (int i = 0; i < f.LvwActualizar->topLevelItemCount(); ++i) l << f.LvwActualizar->topLevelItem(i)->text(1);
        listas << l;
        EXPECT_EQ(f.lblTitulo->text(), "El cambio en el Costo del Articulo FILM afecta el costo de los siguientes articulos:");
        f.cmdAutorizar->click();
    });
    // The quotation's update and then the composed articles' each end with the notice.
    TestOperator().answerMsgBox(MsgBoxResult::OK).answerMsgBox(MsgBoxResult::OK);
    GrabaFilm("3");
    EXPECT_EQ(listas, (QList<QStringList>{{"BOLSA"}, {"KIT"}}));
    EXPECT_DOUBLE_EQ(Num("V_MA_ARTICULOS", "COSTO", "IDARTICULO = 'FILM'"), 3);
    EXPECT_DOUBLE_EQ(Num("V_MA_ARTICULOS", "COSTO", "IDARTICULO = 'KIT'"), 9);
    // Material at the new cost: 3 x 11.04 = 33.12, + 10 % = 36.432.
    EXPECT_DOUBLE_EQ(Num("V_MA_ARTICULOS", "COSTO", "IDARTICULO = 'BOLSA'"), 36.43);
    EXPECT_DOUBLE_EQ(Num("V_MA_ARTICULOS", "PRECIO1", "IDARTICULO = 'BOLSA'"), 54.65);
}

TEST_F(ConfirmarGrabaTest, RefusingTheQuotationsLeavesEverythingAsItWas)
{
    int mostradas = 0;
    FrmConfirmar::SetMuestra([&](FrmConfirmar& f) {
        ++mostradas;
        f.cmdCancelar->click();
    });
    TestOperator().answerMsgBox(MsgBoxResult::Yes).answerMsgBox(MsgBoxResult::OK);
    GrabaFilm("3");
    EXPECT_EQ(mostradas, 1); // the article was not saved: no second confirmation
    EXPECT_EQ(TestOperator().messages(),
              (QStringList{"Si no autoriza, los cambios realizados no se aplicaran. ¿Continuar?", "Grabación Cancelada"}));
    EXPECT_DOUBLE_EQ(Num("V_MA_ARTICULOS", "COSTO", "IDARTICULO = 'FILM'"), 2);
    EXPECT_DOUBLE_EQ(Num("V_MA_ARTICULOS", "COSTO", "IDARTICULO = 'KIT'"), 0);
    EXPECT_DOUBLE_EQ(Num("V_MA_ARTICULOS", "COSTO", "IDARTICULO = 'BOLSA'"), 0);
    EXPECT_DOUBLE_EQ(Num("V_MV_COTIZAR", "cot_costoimpresion", "IdArticulo = 'BOLSA'"), 0);
}

// The composed articles through the window's Autorizar: when the database refuses one of them,
// nothing of the roll-up stays (not the articles done before it, not a sale list priced from the
// refused cost), anywhere, and no success is told; once it takes them, everything lands, here and
// at the point of sale.
TEST_F(ConfirmarGrabaTest, ARefusedComposedArticleLeavesTheWholeRollUpUndone)
{
    PuntoVenta("TPV1");
    db->exec("DELETE FROM V_MV_COTIZAR");
    Config("RespetarMKUP", "SI");
    Articulo("KIT2", "UN", 0, "ActualizaCosto", "1");
    db->exec("INSERT INTO V_MA_INSUMOS (IdArticulo, IdArticuloInsumo, IdUnidadInsumo, Cantidad) VALUES ('KIT2', 'FILM', 'KG', 1)");
    db->exec("INSERT INTO V_MA_PRECIOS (IDLISTA, IDARTICULO, TIPOLISTA, UTILIDAD, CONIVA, PRECIO4, COSTO) VALUES "
             "('L1', 'KIT', 'V', 50, 0, 1, 0), ('L1', 'KIT2', 'V', 50, 0, 1, 0)");
    db->exec("CREATE TRIGGER rechaza_kit2 BEFORE UPDATE ON V_MA_ARTICULOS WHEN NEW.IDARTICULO = 'KIT2' AND "
             "NEW.COSTO <> OLD.COSTO BEGIN SELECT RAISE(ABORT, 'costo bloqueado'); END");
    QStringList antes, despues;
    FrmConfirmar::SetMuestra([&](FrmConfirmar& f) {
        TestOperator().answerMsgBox(MsgBoxResult::Cancel); // the database's refusal
        f.cmdAutorizar->click();
        antes = TestOperator().messages();
        EXPECT_DOUBLE_EQ(Num("V_MA_ARTICULOS", "COSTO", "IDARTICULO = 'KIT'"), 0);
        EXPECT_DOUBLE_EQ(Num("V_MA_PRECIOS", "PRECIO4", "IDARTICULO = 'KIT'"), 1);
        EXPECT_DOUBLE_EQ(Num("V_MA_PRECIOS", "PRECIO4", "IDARTICULO = 'KIT2'"), 1);
        EXPECT_EQ(EnPuntoVenta("TPV1", "SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE IDARTICULO LIKE 'KIT%'").toInt(), 0);
        db->exec("DROP TRIGGER rechaza_kit2");
        TestOperator().clear();
        TestOperator().answerMsgBox(MsgBoxResult::OK);
        f.cmdAutorizar->click();
        despues = TestOperator().messages();
    });
    GrabaFilm("3");
    ASSERT_EQ(antes.size(), 1);
    EXPECT_TRUE(antes[0].contains("costo bloqueado")) << antes[0].toStdString();
    EXPECT_EQ(despues, QStringList{"Actualizanción Finalizada!!!"});
    for (const QString& base : {QString(), QStringLiteral("TPV1")}) {
        SCOPED_TRACE(base.toStdString());
        auto valor = [&](const QString& sql) { return (base.isEmpty() ? db->scalar(sql) : EnPuntoVenta(base, sql)).toDouble(); };
        EXPECT_DOUBLE_EQ(valor("SELECT COSTO FROM V_MA_ARTICULOS WHERE IDARTICULO = 'KIT'"), 9);
        EXPECT_DOUBLE_EQ(valor("SELECT COSTO FROM V_MA_ARTICULOS WHERE IDARTICULO = 'KIT2'"), 3);
        EXPECT_DOUBLE_EQ(valor("SELECT PRECIO4 FROM V_MA_PRECIOS WHERE IDARTICULO = 'KIT'"), 13.5);
        EXPECT_DOUBLE_EQ(valor("SELECT PRECIO4 FROM V_MA_PRECIOS WHERE IDARTICULO = 'KIT2'"), 4.5);
    }
}

TEST_F(ConfirmarGrabaTest, NothingToConfirmShowsNoWindow)
{
    db->exec("DELETE FROM V_MV_COTIZAR");
    db->exec("DELETE FROM V_MA_INSUMOS");
    int mostradas = 0;
    FrmConfirmar::SetMuestra([&](FrmConfirmar&) { ++mostradas; });
    GrabaFilm("3");
    EXPECT_EQ(mostradas, 0);
    EXPECT_DOUBLE_EQ(Num("V_MA_ARTICULOS", "COSTO", "IDARTICULO = 'FILM'"), 3);
}

} // namespace

} // namespace test_confirmar
