/*
 * Exercises list price increases and cost re-pricing against test databases, reading results back
 * from the live price lists, the draft table and the point-of-sale copy. The linked-list tests
 * fill the rows of the form and click its apply handler, or call the increase run directly with an
 * origin and a destination list. The cost tests rebuild one article's cost from its components,
 * first alone and then as the follow-up to raising a component. Both fixtures extend the base
 * fixture's data, and configuration keys decide whether a run stages drafts or writes in place.
 * Handlers such as Form_Load are called by hand, so each form must be loaded before its boxes are
 * read or filled.
 */
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "AumentoFixture.h"
#include "ExtConsulta.h"
#include "ModFormato.h"
#include "Operator.h"
#include "frmActualizacionListasEnlazadas.h"
#include "modAplicarAumento.h"

namespace test_aumento_costos {

using namespace modAplicarAumento;

namespace {

// ---- linked lists ------------------------------------------------------------------------------

class ListasEnlazadas : public AumentoDb {
protected:
    void SetUp() override
    {
        AumentoDb::SetUp();
        // A1 starts in list 3 at 5, so the later 11.05 can only have come from the link with list
        // 1.
        Precio("   3", "A1", 5, 0);
        // Mark-up pass cases, all in list 3 only (no origin row: the linked run leaves them).
        Articulo("E5", 80, 0);
        // E5 has a cost of 80 and a class-4 price of 100, while F6 and G7 have no cost to divide
        // by and differ only in margin, 0 against 30. H8 is priced at 90, below its cost of 100,
        // and already has a margin of 7.
        Articulo("F6", 0, 0);
        Articulo("G7", 0, 0);
        Articulo("H8", 100, 0);
        Precio("   3", "E5", 1, 0, 0, 100);
        Precio("   3", "F6", 1, 0, 0, 50);
        Precio("   3", "G7", 1, 30, 0, 50);
        Precio("   3", "H8", 1, 7, 0, 90);
    }
    // Writes one link row. The three box arrays run in parallel, so the same index must be used
    // for origin, destination and percentage.
    void Fila(frmActualizacionListasEnlazadas& w, int i, const QString& o, const QString& d, const QString& p)
    {
        w.txtOrigen[i]->setText(o);
        w.txtDestino[i]->setText(d);
        w.txtPorcentaje[i]->setText(p);
    }
};

TEST_F(ListasEnlazadas, LinksAreStoredAppliedAndMarkupsRecomputed)
{
    // With drafts off the run writes straight to the live lists, which is why the checks below
    // read Lista and not Draft.
    Borrador(false);
    {
        frmActualizacionListasEnlazadas w;
        w.Form_Load();
        // The stray spaces around the list codes are deliberate: the link is expected to be stored
        // trimmed, as "1|2|10".
        Fila(w, 0, " 1", "2 ", "10");
        Fila(w, 1, "1", "3", "10,5");
        Fila(w, 2, "1", "2", "abc");
        // A row without an origin is not a valid link. It is passed over silently, unlike the
        // unreadable percentage in the row above it.
        Fila(w, 3, "", "2", "5");
        // A percentage the one reader cannot read is refused before any row runs.
        w.cmdAplicar_Click();
        EXPECT_TRUE(w.lblEstado->text().startsWith(QString::fromUtf8("% aumento: «abc» no es un número."))) << qPrintable(w.lblEstado->text());
        EXPECT_TRUE(TestOperator().messages().isEmpty());
        // Rows 0 and 1 are valid, yet nothing of them is stored or applied: one bad percentage
        // stops the whole click, so no half-applied set of links is left.
        EXPECT_EQ(db.count("TA_CONFIGURACION", "CLAVE LIKE 'CFG_LISTA_ENLAZADA_%'"), 0);
        EXPECT_DOUBLE_EQ(Lista("PRECIO1", "   2", "A1").toDouble(), 20.0);
        // An empty percentage, unlike "abc", is no error; the row is just skipped, and two links
        // remain.
        Fila(w, 2, "1", "2", "");
        TestOperator().answerMsgBox(MsgBoxResult::Yes);
        w.cmdAplicar_Click();
        // The comparison is with the complete message list, so it also proves that one question is
        // asked for two links. It names the first link, and its Yes lets the second one run too.
        EXPECT_EQ(TestOperator().messages(),
                  QStringList({QString::fromUtf8("Esta por aplicar una variación del 10% a la lista 2 - MAYOR desde la "
                                                 "lista 1 - GENERAL en todos sus artículos.\r\n¿Confirma?")}));
        EXPECT_EQ(w.lblEstado->text(), "Finalizado");
        EXPECT_TRUE(w.PicMsg->isHidden());
    }
    EXPECT_EQ(ModConfiguracion::Cfg("CFG_LISTA_ENLAZADA_0"), "1|2|10");
    EXPECT_EQ(ModConfiguracion::Cfg("CFG_LISTA_ENLAZADA_1"), "1|3|10,5");
    EXPECT_EQ(db.count("TA_CONFIGURACION", "CLAVE LIKE 'CFG_LISTA_ENLAZADA_%'"), 2);

    // The destinations take the origin's price raised by the percentage ("10,5" reads 10.5 as the
    // operator wrote it), and the margin of the origin's own price over the cost.
    EXPECT_DOUBLE_EQ(Lista("PRECIO1", "   2", "A1").toDouble(), 11.0);
    // The raised price is not used here: 10 over a cost of 8 gives 25, where 11 would give 37.5.
    // The staged run in the next test does give 37.5.
    EXPECT_DOUBLE_EQ(Lista("UTILIDAD", "   2", "A1").toDouble(), 25.0);
    EXPECT_DOUBLE_EQ(Lista("PRECIO1", "   3", "A1").toDouble(), 11.05);
    EXPECT_DOUBLE_EQ(Lista("PRECIO1", "   1", "A1").toDouble(), 10.0);
    // The new price must also have been copied to the point-of-sale database, not only written to
    // the main one.
    EXPECT_DOUBLE_EQ(ValorTpv("SELECT PRECIO1 FROM V_MA_PRECIOS WHERE IDARTICULO = 'A1' AND IDLISTA = '   3'").toDouble(), 11.05);
    // Articles with no row in the origin list are left as they were.
    EXPECT_DOUBLE_EQ(Lista("PRECIO1", "   3", "E5").toDouble(), 1.0);

    // The mark-up pass, from the class-4 price.
    EXPECT_DOUBLE_EQ(Lista("UTILIDAD", "   3", "E5").toDouble(), 25.0);
    EXPECT_EQ(Lista("DESDETRIGGER", "   3", "E5").toInt(), 1);
    EXPECT_DOUBLE_EQ(Lista("UTILIDAD", "   3", "F6").toDouble(), 100.0);
    EXPECT_DOUBLE_EQ(Lista("UTILIDAD", "   3", "G7").toDouble(), 30.0);
    EXPECT_DOUBLE_EQ(Lista("UTILIDAD", "   3", "H8").toDouble(), 7.0);

    // The next opening shows the stored links; a row emptied on screen keeps its stored value.
    frmActualizacionListasEnlazadas w;
    w.Form_Load();
    EXPECT_EQ(w.txtPorcentaje[1]->text(), "10,5");
    EXPECT_EQ(w.txtDestino[0]->text(), "2");
    // Row 2 had no percentage when applied, so it was never stored and comes back empty.
    EXPECT_TRUE(w.txtOrigen[2]->text().isEmpty());
    Fila(w, 0, "", "", "");
    Fila(w, 1, "", "", "");
    w.cmdAplicar_Click(); // no valid row: no question, no pass
    EXPECT_EQ(w.lblEstado->text(), "Finalizado");
    EXPECT_EQ(ModConfiguracion::Cfg("CFG_LISTA_ENLAZADA_0"), "1|2|10");
}

TEST_F(ListasEnlazadas, StagedLinkCarriesTheOriginRowIntoTheDestinationDraft)
{
    Borrador(true);
    // This global flag stands in for the operator's confirmation; no message box answer is
    // prepared in this test.
    gAumentoConfirmado = true;
    double p = 10;
    // The list goes in as a named variable because the run can change it: the cost component test
    // below finds it emptied after the call.
    QString lista = "1";
    AplicarAumentoBorrador(p, QString(), nullptr, lista, QVariant(false), "2");
    EXPECT_DOUBLE_EQ(Draft("PRECIO1", "   2", "A1").toDouble(), 11.0);
    // The staged margin follows the raised price: 11 over a cost of 8 is 37.5.
    EXPECT_DOUBLE_EQ(Draft("UTILIDAD", "   2", "A1").toDouble(), 37.5);
    EXPECT_DOUBLE_EQ(Draft("PRECIO9", "   2", "A1").toDouble(), 9.5);
    // The row's figures come from list 1, but the name must be that of the destination; list 1 is
    // called GENERAL.
    EXPECT_EQ(Draft("NOMBRE", "   2", "A1").toString(), "MAYOR");
    // Staging leaves the live row of the destination at its old price until the draft is applied,
    // and the origin list gets no draft row of its own.
    EXPECT_DOUBLE_EQ(Lista("PRECIO1", "   2", "A1").toDouble(), 20.0);
    EXPECT_EQ(Lista("DESDETRIGGER", "   2", "A1").toInt(), 0);
    EXPECT_EQ(db.count("V_MA_PRECIOS_BORRADOR", "IDLISTA = '   1' AND USUARIO = 'ANA'"), 0);
}

TEST_F(ListasEnlazadas, F5FillsTheListBoxThatLastHadTheFocus)
{
    QStringList sentencias;
    int elegida = 1;
    // Replaces the lookup dialog with a scripted answer and records each query. The lambda holds
    // references to this test's locals, so the previous responder has to be put back before they
    // go out of scope.
    auto previa = ExtConsulta::SetRespuesta([&](const ExtConsulta::Lista& l) {
        sentencias << l.Sentencia;
        return elegida < 0 ? QList<int>() : QList<int>({elegida});
    });
    frmActualizacionListasEnlazadas w;
    w.Form_Load();
    w.Form_KeyDown(116, 0);
    // No box has been made active yet, so the first origin box is the default target after
    // loading. Answer 1 brings in list 2.
    EXPECT_EQ(w.txtOrigen[0]->text(), "2");
    ASSERT_EQ(sentencias.size(), 1);
    EXPECT_TRUE(sentencias[0].contains("V_MA_PRECIOSCAB WHERE TIPOLISTA='V'"));
    w.mListaActiva = w.txtDestino[4];
    // A negative value makes the responder return an empty selection, as when the operator picks
    // nothing; the box must then stay empty.
    elegida = -1;
    w.Form_KeyDown(116, 0);
    EXPECT_TRUE(w.txtDestino[4]->text().isEmpty());
    // A percentage box has no lookup.
    w.mListaActiva = w.txtPorcentaje[0];
    w.Form_KeyDown(116, 0);
    // Three key presses gave two queries: the one made with a percentage box active never reached
    // the lookup.
    EXPECT_EQ(sentencias.size(), 2);
    ExtConsulta::SetRespuesta(previa);
}

// ---- cost re-pricing -----------------------------------------------------------------------------

class CostosAumento : public AumentoDb {
protected:
    // Sets up one article whose stored cost of 900 and insurance of 7 are both out of date, so a
    // rebuild visibly changes them. List 1 has a margin of 30 and list 2 a margin of 0 with VAT
    // included, which covers both ways of pricing from cost.
    void SetUp() override
    {
        AumentoDb::SetUp();
        Config("ClasePrecioListaProv", "1");
        Config("RespetarMKUP", "si");
        // The lists sell at class 4: its price is the one their margin is of.
        Config("ClasePrecioVenta", "4");
        db.exec("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, COSTO, PRECIO1, PRECIO2, PRECIO3, DTO1, REC1, "
                "IMPUESTOS, PORCSEGURO, SUSPENDIDO, TASAIVA) VALUES ('X9', 'Cafe', 900, 1000, 50, 7, 10, 5, 0, 2, 0, 21)");
        db.exec("INSERT INTO V_MA_PRECIOS (IDLISTA, IDARTICULO, TIPOLISTA, COSTO, PRECIO4, UTILIDAD, CONIVA, IDMONEDA) VALUES "
                "('   1', 'X9', 'V', 900, 1, 30, 0, '1'), ('   2', 'X9', 'V', 900, 1, 0, 1, '1')");
        grilla.setRows(2);
        grilla.setTextMatrix(1, 1, "X9");
    }
};

TEST_F(CostosAumento, RebuiltCostGoesIntoTheArticleAndItsLists)
{
    // The expected amounts are rounded to two decimals, so the test stops here if the local
    // currency is set up differently.
    ASSERT_EQ(ModFormato::DecimalesMonedaLocale(), 2);
    CorrigeCostoArticulo("X9");
    // 1000 less 10 % is 900, plus 5 % is 945. Insurance is 2 % of that 945, or 18.9, and does not
    // count the freight of 50. The sum 945 + 50 + 18.9 is 1013.9.
    EXPECT_DOUBLE_EQ(Valor("SELECT COSTO FROM V_MA_ARTICULOS WHERE IDARTICULO = 'X9'").toDouble(), 1013.9);
    EXPECT_DOUBLE_EQ(Valor("SELECT PRECIO3 FROM V_MA_ARTICULOS WHERE IDARTICULO = 'X9'").toDouble(), 18.9);
    EXPECT_EQ(Valor("SELECT DESDETRIGGER FROM V_MA_ARTICULOS WHERE IDARTICULO = 'X9'").toInt(), 1);
    EXPECT_EQ(Valor("SELECT USUARIO FROM V_MA_ARTICULOS WHERE IDARTICULO = 'X9'").toString(), "ANA");
    EXPECT_FALSE(Valor("SELECT FHULTIMOCOSTO FROM V_MA_ARTICULOS WHERE IDARTICULO = 'X9'").isNull());
    EXPECT_DOUBLE_EQ(Lista("COSTO", "   1", "X9").toDouble(), 1013.9);
    EXPECT_DOUBLE_EQ(Lista("PRECIO3", "   2", "X9").toDouble(), 18.9);
    // The margin of 30 is applied to the rebuilt cost: 1013.9 × 1.3 = 1318.07.
    EXPECT_DOUBLE_EQ(Lista("PRECIO4", "   1", "X9").toDouble(), 1318.07);
    // A list whose margin is 0 gets its cost, VAT or not.
    EXPECT_DOUBLE_EQ(Lista("PRECIO4", "   2", "X9").toDouble(), 1013.9);

    // Without RespetarMKUP the prices stay.
    Config("RespetarMKUP", "NO");
    // With a rate of 0 no insurance is calculated, so the 18.9 stored by the first rebuild stays
    // and is still part of the cost, which comes out at 1013.9 again.
    db.exec("UPDATE V_MA_ARTICULOS SET PORCSEGURO = 0 WHERE IDARTICULO = 'X9'");
    CorrigeCostoArticulo("X9");
    EXPECT_DOUBLE_EQ(Lista("PRECIO3", "   1", "X9").toDouble(), 18.9); // the article's own insurance
    EXPECT_DOUBLE_EQ(Lista("PRECIO4", "   1", "X9").toDouble(), 1318.07);
    EXPECT_DOUBLE_EQ(Lista("COSTO", "   1", "X9").toDouble(), 1013.9);
}

TEST_F(CostosAumento, DiscountPeriodAndTaxesTakeTheirTurn)
{
    struct Caso {
        QString desde, hasta;
        double costo;
    };
    const QString ayer = QDate::currentDate().addDays(-1).toString(Qt::ISODate) + "T00:00:00";
    const QString manana = QDate::currentDate().addDays(1).toString(Qt::ISODate) + "T00:00:00";
    // Clears freight, surcharge and insurance so that only taxes and discounts act on the cost.
    db.exec("UPDATE V_MA_ARTICULOS SET PRECIO2 = 0, PORCSEGURO = 0, REC1 = 0, PRECIO3 = 0, IMPUESTOS = 100, DTO4 = 50 "
            "WHERE IDARTICULO = 'X9'");
    // Taxes come off before the discounts: (1000 − 100) less 10 % is 810. DTO4 halves that to 405
    // only while today lies inside its period. A reversed period does not count, nor does one with
    // no start date.
    for (const Caso& c : {Caso{ayer, manana, 405}, Caso{manana, ayer, 810}, Caso{QString(), manana, 810}}) {
        db.exec(QString("UPDATE V_MA_ARTICULOS SET FHDTODESDE = %1, FHDTOHASTA = %2 WHERE IDARTICULO = 'X9'")
                    .arg(c.desde.isEmpty() ? "NULL" : "'" + c.desde + "'", "'" + c.hasta + "'"));
        CorrigeCostoArticulo("X9");
        EXPECT_DOUBLE_EQ(Valor("SELECT COSTO FROM V_MA_ARTICULOS WHERE IDARTICULO = 'X9'").toDouble(), c.costo)
            << c.desde.toStdString();
    }
}

TEST_F(CostosAumento, CostComponentRunStagesOrWritesTheRepricing)
{
    // Draft: freight 50 raised 10 % is 55; the article's row stays, its own draft row takes the
    // component, the rebuilt cost and its insurance, and its sale lists are staged re-priced.
    Borrador(true);
    gAumentoConfirmado = true;
    double p = 10;
    // The component code is accepted in lower case here and in upper case further down.
    QString lista = "p02";
    AplicarAumentoBorrador(p, "X9", nullptr, lista, QVariant(false), QString());
    EXPECT_TRUE(lista.isEmpty());
    EXPECT_DOUBLE_EQ(Valor("SELECT PRECIO2 FROM V_MA_ARTICULOS WHERE IDARTICULO = 'X9'").toDouble(), 50.0);
    // Type 'B' marks the draft row of the article itself, while its sale lists are staged as type
    // 'V'.
    const QString base = " FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO = 'X9' AND TIPOLISTA = 'B'";
    EXPECT_DOUBLE_EQ(Valor("SELECT PRECIO2" + base).toDouble(), 55.0);
    // Only the freight differs from the plain rebuild: 945 + 55 + 18.9 = 1018.9, and list 1 then
    // sells at 1018.9 × 1.3 = 1324.57.
    EXPECT_DOUBLE_EQ(Valor("SELECT COSTO" + base).toDouble(), 1018.9);
    EXPECT_DOUBLE_EQ(Valor("SELECT PRECIO3" + base).toDouble(), 18.9);
    EXPECT_DOUBLE_EQ(Valor("SELECT PRECIO1" + base).toDouble(), 1000.0);
    EXPECT_DOUBLE_EQ(Draft("COSTO", "   1", "X9").toDouble(), 1018.9);
    EXPECT_DOUBLE_EQ(Draft("PRECIO3", "   1", "X9").toDouble(), 18.9);
    EXPECT_DOUBLE_EQ(Draft("PRECIO4", "   1", "X9").toDouble(), 1324.57);
    EXPECT_EQ(Draft("NOMBRE", "   1", "X9").toString(), "GENERAL");
    EXPECT_EQ(Draft("IDMONEDA", "   1", "X9").toString(), "1");
    EXPECT_EQ(Draft("USUARIO", "   2", "X9").toString(), "ANA");
    // The staged rows go on to the point of sale as the increase's own draft rows do.
    EXPECT_EQ(ValorTpv("SELECT COUNT(*) FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO = 'X9' AND TIPOLISTA = 'V'").toInt(), 2);
    EXPECT_DOUBLE_EQ(ValorTpv("SELECT PRECIO4 FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO = 'X9' AND IDLISTA = '   1'").toDouble(),
                     1324.57);

    // In place with RETAIL: the component is raised, the article re-costed and replicated.
    Config("PreciosArticulosPorBorrador", "NO");
    // The first run emptied this variable, so the component has to be named again before the
    // second.
    lista = "P02";
    AplicarAumentoBorrador(p, "X9", nullptr, lista, QVariant(false), QString());
    // The draft run left the live freight at 50, so this run gives 55 again and not a second
    // increase on top of 55.
    EXPECT_DOUBLE_EQ(Valor("SELECT PRECIO2 FROM V_MA_ARTICULOS WHERE IDARTICULO = 'X9'").toDouble(), 55.0);
    EXPECT_DOUBLE_EQ(Valor("SELECT COSTO FROM V_MA_ARTICULOS WHERE IDARTICULO = 'X9'").toDouble(), 1018.9);
    EXPECT_DOUBLE_EQ(Lista("PRECIO4", "   1", "X9").toDouble(), 1324.57);
    EXPECT_DOUBLE_EQ(ValorTpv("SELECT COSTO FROM V_MA_ARTICULOS WHERE IDARTICULO = 'X9'").toDouble(), 1018.9);
    // The re-costed lists reach the point of sale too.
    EXPECT_DOUBLE_EQ(ValorTpv("SELECT PRECIO4 FROM V_MA_PRECIOS WHERE IDARTICULO = 'X9' AND IDLISTA = '   1'").toDouble(), 1324.57);
    EXPECT_DOUBLE_EQ(ValorTpv("SELECT COSTO FROM V_MA_PRECIOS WHERE IDARTICULO = 'X9' AND IDLISTA = '   2'").toDouble(), 1018.9);

    // A class key the rebuild cannot take goes to the error treatment; ignoring it goes on.
    Config("ClasePrecioListaProv", "x");
    TestOperator().answerMsgBox(MsgBoxResult::Ignore);
    AplicarAumentoBorrador(p, "X9", nullptr, lista = "P01", QVariant(false), QString());
    EXPECT_EQ(TestOperator().messages().size(), 1);
    // The raise from 1000 to 1100 is kept even though the re-costing that follows it failed and
    // was ignored.
    EXPECT_DOUBLE_EQ(Valor("SELECT PRECIO1 FROM V_MA_ARTICULOS WHERE IDARTICULO = 'X9'").toDouble(), 1100.0);
}

TEST_F(CostosAumento, ARefusedListUpdateLeavesTheArticleAndItsListsAsTheyWere)
{
    // The trigger refuses only list 2, so the failure comes from one list while updates to the
    // article and list 1 would be accepted. This shows whether they are undone together.
    db.exec("CREATE TRIGGER T_LISTA BEFORE UPDATE ON V_MA_PRECIOS WHEN NEW.IDARTICULO = 'X9' AND NEW.IDLISTA = '   2' "
            "BEGIN SELECT RAISE(ABORT, 'lista cerrada'); END");
    EXPECT_THROW(CorrigeCostoArticulo("X9"), ProgramError);
    EXPECT_DOUBLE_EQ(Valor("SELECT COSTO FROM V_MA_ARTICULOS WHERE IDARTICULO = 'X9'").toDouble(), 900);
    EXPECT_DOUBLE_EQ(Lista("COSTO", "   1", "X9").toDouble(), 900);
    // A transaction left open after the exception would take in whatever is written next on this
    // connection.
    EXPECT_FALSE(ModGlobal::gDB().gCnn->inTransaction());

    // Through the run: the engine's error box, and nothing of the re-costing here or at the point of sale.
    Borrador(false);
    Config("RETAIL", "SI");
    gAumentoConfirmado = true;
    double p = 10;
    QString lista = "P02";
    TestOperator().answerMsgBox(MsgBoxResult::Ignore);
    AplicarAumentoBorrador(p, "X9", nullptr, lista, QVariant(false), QString());
    ASSERT_EQ(TestOperator().messages().size(), 1);
    EXPECT_TRUE(TestOperator().messages()[0].contains("lista cerrada")) << TestOperator().messages()[0].toStdString();
    EXPECT_DOUBLE_EQ(Valor("SELECT COSTO FROM V_MA_ARTICULOS WHERE IDARTICULO = 'X9'").toDouble(), 900);
    EXPECT_DOUBLE_EQ(Lista("PRECIO4", "   1", "X9").toDouble(), 1);
    // No list row of X9 may reach the point of sale when its re-costing was undone, or the two
    // databases would disagree.
    EXPECT_EQ(ValorTpv("SELECT COUNT(*) FROM V_MA_PRECIOS WHERE IDARTICULO = 'X9'").toInt(), 0);
}

} // namespace

} // namespace test_aumento_costos
