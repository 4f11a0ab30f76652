/*
 * Drives the retail article window with simulated keys and clicks and checks what its widgets
 * show, reading the form's state through Modelo(). A single test runs one session from top to
 * bottom: a price typed in the sale-list grid, the survey panel, the price history and the list
 * tab. Focus, current cell and loaded article carry over from step to step, so the order matters.
 * Rows changed in the database midway stand for data that appears while the window is open.
 */
#include "EnPantalla.h"
#include "ArticuloPreciosFixture.h"

#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <memory>

#include "articles/retail/FrmMA_ArticulosSuper.h"

namespace test_articulo_precios_ventana {

namespace {

using PreciosVentana = ArticuloPreciosTest;

} // namespace

TEST_F(PreciosVentana, EditarUnPrecioEnLaGrillaDeLaVentana)
{
    auto frm = std::make_unique<FrmMA_ArticulosSuper>();
    frm->Modelo().ChkLimpiar = 0;
    frm->SetTextoCodigo("A1");
    // Set before the activation, which loads the code already in the field only for an internal
    // call.
    frm->pLlamadaInterna = true;
    frm->Form_Activate();
    frm->show();
    frm->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frm.get()));
    QTableWidget* g = frm->MSFlexGrid6;
    ASSERT_EQ(g->rowCount(), 6);
    EXPECT_EQ(g->item(1, 0)->text(), "MINORISTA");
    g->setFocus();
    g->setCurrentCell(1, 3);
    EXPECT_EQ(frm->Modelo().MSFlexGrid6Col, 3);
    // The first key goes to the grid and opens the editor holding it, so the keys typed there
    // complete "1" to "181.5".
    QTest::keyClicks(g, "1");
    auto* editor = g->findChild<QLineEdit*>("txtEditV");
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isVisible());
    QTest::keyClicks(editor, "81.5");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(g->item(1, 3)->text(), EnPantalla("181.50"));
    // The mark-up is worked out again from the new price: 181.5 / 1.21 = 150, which is 50 % over a
    // cost of 100.
    EXPECT_EQ(g->item(1, 2)->text(), EnPantalla("50.00"));
    EXPECT_EQ(frm->Modelo().MSFlexGrid6Col, 4);

    // After a click on the grid, moving to a row with a survey shows the panel.
    db->exec("INSERT INTO v_mv_compulsa (idcompulsa, idarticulo, competidor1, compulsa1) VALUES (42, 'A1', 'ALFA', 10)");
    db->exec(QStringLiteral("UPDATE V_MA_PRECIOS SET idcompulsa = 42 WHERE ID = %1").arg(IdLista("1")));
    auto click = [&](int r, int c) {
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(g->item(r, c)).center());
    };
    click(2, 1);
    auto* panel = frm->findChild<QFrame*>("FrmCompulsa");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isVisible());
    click(1, 1);
    EXPECT_TRUE(panel->isVisible());
    frm->TxtFields[1]->setFocus();
    EXPECT_FALSE(frm->Modelo().ClickEnGrillaListas);

    // The history button fills the history grid.
    db->exec(QStringLiteral("UPDATE V_MA_PRECIOS SET PRECIO4 = 165 WHERE ID = %1").arg(IdLista("1")));
    // The 181.5 typed above was never saved, so the history must show the 165 written straight to
    // the table.
    frm->CmdPreciosHis->click();
    ASSERT_GE(frm->MSFlexGrid1->rowCount(), 2);
    EXPECT_EQ(frm->MSFlexGrid1->item(0, 0)->text(), "Fecha/Hora");
    EXPECT_EQ(frm->MSFlexGrid1->item(1, 6)->text(), EnPantalla("165.00"));

    // The "Listas" tab shows the sale lists with their marks.
    frm->SSTab1->setTabEnabled(ArticuloSuper::TabListas, true);
    frm->SSTab1->setCurrentIndex(ArticuloSuper::TabListas);
    auto* ventas = frm->findChild<QTableWidget*>("LvwVentas");
    ASSERT_NE(ventas, nullptr);
    ASSERT_EQ(ventas->rowCount(), 4);
    EXPECT_EQ(ventas->item(0, 1)->text(), "MINORISTA");
    EXPECT_EQ(ventas->item(0, 0)->checkState(), Qt::Checked);
    EXPECT_EQ(ventas->item(3, 0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(ventas->horizontalHeaderItem(2)->text(), "Codigo");
    frm->hide();
}

} // namespace test_articulo_precios_ventana
