/*
 * Checks that the retail article window and the model behind it agree: what the widgets show must
 * equal what ArticuloSuper holds, and the model opened with no window must give the same values.
 * The fixture seeds one article with a component, a unit and two settings, and each test adds the
 * rows it needs. An article is loaded by setting its code and pLlamadaInterna before the window is
 * activated or shown. The model and the module settings outlive a single test, so both ends of the
 * fixture reset them, and the window is destroyed before a test turns to ArticuloSuper::Global().
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>

#include <memory>

#include "EnPantalla.h"
#include "articles/retail/ArticuloSuper.h"
#include "CfgMasUsadas.h"
#include "DB_Dll.h"
#include "ExtUtil.h"
#include "articles/retail/FrmMA_ArticulosSuper.h"
#include "articles/window/ModAbrirArticulo.h"
#include "ModConfiguracion.h"
#include "ModGlobal.h"
#include "ScriptedOperator.h"
#include "TestDb.h"

namespace test_articulo_super_form {

namespace {

class FrmArticulosSuperTest : public ::testing::Test {
protected:
    // Leftovers go first, then the session opens, then the rows are written through it. If the
    // session fails, the ASSERT ends SetUp; GoogleTest then skips the test body but still calls
    // TearDown.
    void SetUp() override
    {
        Limpia();
        db = std::make_unique<TestDb>("superfrm.db");
        ASSERT_TRUE(db->AbreSesion());
        ModGlobal::gDB().gEsAdmin = true;
        ModGlobal::gUsuarioSistema = QStringLiteral("ANA");
        // With two decimals, 100.5 is expected on screen as 100.50 and 2 x 10.5 as 21.00.
        db->exec("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'CantidadDecimalesArticulos', '2')");
        db->exec("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'UsaTareasEnArticulos', 'SI')");
        // The cost shown is worked out from the supplier list price (class 1) and what is added to it.
        db->exec("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, COSTO, PRECIO1, USATALLE, PERECEDERO) VALUES "
                 "('                    12345', 'MESA ROBLE', 100.5, 100.5, 1, 0)");
        // The component is kept in its own unit, the one the recipe names.
        db->exec("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, COSTO, IDUNIDAD) VALUES ('TAB', 'TABLA', 10.5, 'UN')");
        // The code is stored right-aligned behind blanks, so rows that refer to the article must
        // repeat the padded text, although the tests type just 12345.
        db->exec("INSERT INTO V_MA_INSUMOS (IDARTICULO, IDARTICULOINSUMO, IDUNIDADINSUMO, CANTIDAD) VALUES "
                 "('                    12345', 'TAB', 'UN', 2)");
        db->exec("INSERT INTO V_TA_UNIDAD (IDUNIDAD, DESCRIPCION) VALUES ('UN', 'UNIDAD')"); // the unit the articles name
    }
    // The model is released and the modules are reset while the database still exists; db goes
    // last.
    void TearDown() override
    {
        Limpia();
        db.reset();
    }
    // Drops the state that outlives one fixture object. It runs before and after each test, so
    // nothing is inherited even from a test that stopped halfway.
    static void Limpia()
    {
        ArticuloSuper::Liberar();
        ModGlobal::ResetSessionGlobals();
        ModConfiguracion::ResetModConfiguracion();
        ModCfgMasUsadas::ResetCfgMasUsadas();
        Articulos::ResetArticulos();
        ResetExtUtil();
    }
    std::unique_ptr<TestDb> db;
};

TEST_F(FrmArticulosSuperTest, OpenedByCodeShowsTheModelsValues)
{
    auto frm = std::make_unique<FrmMA_ArticulosSuper>();
    // An ASSERT, because the lines below index into this list.
    ASSERT_EQ(frm->TxtFields.size(), 70);
    EXPECT_EQ(frm->TxtFields[0]->property("DataField").toString(), "IdArticulo");
    EXPECT_EQ(frm->SSTab1->count(), 7);
    EXPECT_EQ(frm->SSTab1->tabText(6), "Planilla");
    EXPECT_EQ(frm->SSTab2->count(), 3);
    EXPECT_FALSE(frm->SSTab1->isTabEnabled(2));
    // Inicializa reads this flag from the computer's INI file, so it is fixed here before the
    // load; otherwise a value saved by an earlier run could change the result.
    frm->Modelo().ChkLimpiar = 0;
    // The code and pLlamadaInterna must both be set before Form_Activate, the call that loads the
    // article here without showing the window.
    frm->SetTextoCodigo("12345");
    frm->pLlamadaInterna = true;
    frm->Form_Activate();
    EXPECT_EQ(frm->TxtFields[1]->text(), "MESA ROBLE");
    EXPECT_EQ(frm->TxtFields[8]->text(), EnPantalla("100.50"));
    EXPECT_TRUE(frm->ChkFields[8]->isChecked());
    EXPECT_FALSE(frm->TxtFields[0]->isEnabled());
    EXPECT_TRUE(frm->SSTab1->isTabEnabled(4));
    // Row 0 holds the headings, so the first component needs at least two rows; without this check
    // item(1, 0) could be null.
    ASSERT_GE(frm->MSFlexGrid2->rowCount(), 2);
    EXPECT_EQ(frm->MSFlexGrid2->item(1, 0)->text(), "TAB");
    EXPECT_EQ(frm->MSFlexGrid2->item(1, 5)->text(), EnPantalla("21.00"));

    // The same article through the model alone, with no window, gives the same values.
    frm.reset();
    // The window takes its model with it, so Global() below builds a new one and its values cannot
    // be left over from the window.
    EXPECT_FALSE(ArticuloSuper::Existe());
    ArticuloSuper& a = ArticuloSuper::Global();
    a.ChkLimpiar = 0;
    a.AbreArticulo("12345");
    EXPECT_EQ(a.TxtFields[1].Texto, "MESA ROBLE");
    EXPECT_EQ(a.TxtFields[8].Texto, EnPantalla("100.50"));
    EXPECT_EQ(a.ChkFields[8].Value, 1);
    // Column 5 is quantity times cost: 2 x 10.50 = 21.00.
    EXPECT_EQ(a.MSFlexGrid2.TextMatrix(1, 5), EnPantalla("21.00"));
}

TEST_F(FrmArticulosSuperTest, RegisteredAsTheRetailEdition)
{
    FrmMA_ArticulosSuper::Registra();
    // The registry hands out the form through its general interface and keeps it: LiberaFormulario
    // below releases it, so the test must not delete the pointer.
    FormularioArticulo* f = RegistroFormularios::Formulario(RegistroFormularios::Edicion::Retail);
    ASSERT_NE(f, nullptr);
    EXPECT_NE(dynamic_cast<FrmMA_ArticulosSuper*>(f), nullptr);
    f->SetTextoCodigo("TAB");
    EXPECT_EQ(f->TextoCodigo(), "TAB");
    EXPECT_EQ(f->Caption(), "Maestro de Articulos");
    // The form is released first, then an empty factory replaces the one Registra installed, so
    // later tests do not find this edition registered.
    RegistroFormularios::LiberaFormulario(RegistroFormularios::Edicion::Retail);
    RegistroFormularios::InstalaFabrica(RegistroFormularios::Edicion::Retail, {});
}

TEST_F(FrmArticulosSuperTest, EveryFieldGridAndStockCardReadBackFromTheWindow)
{
    db->exec("UPDATE V_MA_ARTICULOS SET CODIGOBARRA = '7791234567890', IDUNIDAD = 'UN', PORCSEGURO = 2.5, "
             "NOTAS = 'Lustrada', UD_CPRA = 'CJ', UD_STOCK = 'PQ' WHERE DESCRIPCION = 'MESA ROBLE'");
    // The purchase unit by its own row, the stock unit by the inverse one.
    db->exec("INSERT INTO V_TA_UNIDAD (IDUNIDAD, DESCRIPCION) VALUES ('CJ', 'CAJA'), ('PQ', 'PAQUETE')");
    // The two rows point opposite ways: the first goes from the purchase unit CJ to UN, the second
    // from UN to the stock unit PQ.
    db->exec("INSERT INTO S_TA_EQUIV (IDARTICULO, IDUNIDAD_EQUIV, IDUNIDAD, COEFICIENTE) VALUES "
             "('                    12345', 'UN', 'CJ', 12.5), ('                    12345', 'PQ', 'UN', 4)");
    db->exec("INSERT INTO V_TA_TAREAS (IDTAREA, DESCRIPCION, VALORCOSTO) VALUES (7, 'ARMADO', 10)");
    db->exec("INSERT INTO V_MA_INSUMOSTAREAS (IDARTICULO, IDTAREA, DESCRIPCION, MINUTOS, SEGUNDOS) VALUES "
             "('                    12345', 7, 'ARMADO', 30, 0)");
    // Quantities are stored with their sign: 5 come in on the purchase and 2 go out on the sale,
    // both in March 2026.
    db->exec("INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, IDARTICULO, IDDEPOSITO, CANTIDAD, CANTIDADUD, FECHA, ANULADO, "
             "IDUNIDAD, PRECIOVENTA) VALUES ('FCC', '000100000001A', '                    12345', '1', 5, 5, "
             "'2026-03-02T10:00:00', 0, 'UN', 10), ('FAV', '000100000009B', '                    12345', '1', -2, -2, "
             "'2026-03-05T10:00:00', 0, 'UN', 15)");
    auto frm = std::make_unique<FrmMA_ArticulosSuper>();
    ArticuloSuper& a = frm->Modelo();
    a.ChkLimpiar = 0;
    frm->SetTextoCodigo("12345");
    frm->pLlamadaInterna = true;
    frm->show();
    // show() only queues part of the work; the events must run before the widgets are compared
    // with the model.
    QCoreApplication::processEvents();
    // Every bound field, check box and coefficient box shows what the state holds.
    for (int i = 0; i < 70; ++i)
        EXPECT_EQ(frm->TxtFields[i]->text(), a.TxtFields[i].Texto) << a.TxtFields[i].DataField.toStdString();
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(frm->ChkFields[i]->isChecked(), a.ChkFields[i].Value != 0) << i;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(frm->TxtCoeficiente[i]->text(), a.TxtCoeficiente[i].Texto);
    EXPECT_EQ(frm->TxtFields[a.IndiceCampo("CodigoBarra")]->text(), "7791234567890");
    EXPECT_EQ(frm->TxtFields[a.IndiceCampo("Notas")]->text(), "Lustrada");
    // Rates and coefficients as the operator reads numbers.
    EXPECT_EQ(frm->TxtFields[a.IndiceCampo("PorcSeguro")]->text(), EnPantalla("2.5"));
    EXPECT_EQ(frm->TxtCoeficiente[0]->text(), EnPantalla("12.5"));
    // The stored row is the inverse one with 4, so the box shows 1 / 4 = 0.25, while the direct
    // row above shows its 12.5 unchanged.
    EXPECT_EQ(frm->TxtCoeficiente[1]->text(), EnPantalla("0.25"));
    // The detail grids, cell by cell.
    auto igual = [](QTableWidget* t, const ArticuloSuper::Grilla& g) {
        // A failed ASSERT here leaves only the lambda, which spares the loops a null item; the
        // test itself goes on.
        ASSERT_EQ(t->rowCount(), g.Rows());
        ASSERT_EQ(t->columnCount(), g.Cols);
        for (int r = 0; r < g.Rows(); ++r)
            for (int c = 0; c < g.Cols; ++c)
                EXPECT_EQ(t->item(r, c)->text(), g.TextMatrix(r, c)) << r << "," << c;
    };
    igual(frm->MSFlexGrid2, a.MSFlexGrid2);
    igual(frm->MSFlexGrid4, a.MSFlexGrid4);
    igual(frm->MSFlexGrid5, a.MSFlexGrid5);
    EXPECT_EQ(frm->MSFlexGrid4->item(1, 1)->text(), "ARMADO");
    // 30 minutes at a cost of 10 per hour give 5.00.
    EXPECT_EQ(frm->MSFlexGrid4->item(1, 4)->text(), EnPantalla("5.00"));
    QStringList textos;
    for (QLineEdit* t : frm->TxtFields)
        textos << t->text();
    // Copies, taken before the quantity is edited further down. They hold what the database gave,
    // which the reload at the end must match.
    const auto insumos = a.MSFlexGrid2.Filas, tareas = a.MSFlexGrid4.Filas, personalizados = a.MSFlexGrid5.Filas;

    // The stock card, loaded by its button: movements, balances in yellow, reservations heading.
    frm->SSTab1->setCurrentIndex(ArticuloSuper::TabDatos);
    frm->TxtDesde->setText("01/03/26");
    frm->CmdFicha->click();
    igual(frm->MSFlexGrid3, a.MSFlexGrid3);
    // Headings, two movements, the units heading, the balance and the reservations heading make
    // six rows.
    ASSERT_EQ(frm->MSFlexGrid3->rowCount(), 6);
    EXPECT_EQ(frm->MSFlexGrid3->item(1, 3)->text(), "5");
    // The sale stored as -2 appears without its sign in column 4; incoming quantities go in column
    // 3.
    EXPECT_EQ(frm->MSFlexGrid3->item(2, 4)->text(), "2");
    EXPECT_EQ(frm->MSFlexGrid3->item(3, 2)->text(), "Saldos en Uds");
    EXPECT_EQ(frm->MSFlexGrid3->item(4, 2)->text(), "SALDO");
    EXPECT_EQ(frm->MSFlexGrid3->item(4, 0)->background().color(), QColor(255, 255, 0));
    EXPECT_EQ(frm->MSFlexGrid3->item(5, 2)->text(), "Reservas (Rtos/Ped.preparados)");
    // No movement in the period: the headers and one empty row.
    frm->TxtDesde->setText("01/04/26");
    // The start date is now 1 April, later than both movements.
    frm->CmdFicha->click();
    ASSERT_EQ(frm->MSFlexGrid3->rowCount(), 2);
    EXPECT_EQ(frm->MSFlexGrid3->item(0, 0)->text(), "Fecha");
    EXPECT_EQ(frm->MSFlexGrid3->item(1, 0)->text(), "");

    // Typing on a grid cell opens its floating editor over the cell; Enter commits it.
    frm->SSTab1->setCurrentIndex(ArticuloSuper::TabInsumos);
    // Lets the newly chosen tab lay itself out, since the editor's position is compared with the
    // cell's below.
    QCoreApplication::processEvents();
    frm->MSFlexGrid2->setCurrentCell(1, 3);
    QKeyEvent siete(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
    // sendEvent delivers at once and does not take ownership, so an event on the stack is enough.
    QCoreApplication::sendEvent(frm->MSFlexGrid2, &siete);
    ASSERT_TRUE(frm->TxtEdit2->isVisible());
    EXPECT_EQ(frm->TxtEdit2->text(), "7");
    EXPECT_EQ(frm->TxtEdit2->geometry(), frm->MSFlexGrid2->visualRect(frm->MSFlexGrid2->model()->index(1, 3)));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(frm->TxtEdit2, &enter);
    EXPECT_FALSE(frm->TxtEdit2->isVisible());
    EXPECT_EQ(frm->MSFlexGrid2->item(1, 3)->text(), "7");
    // The commit has to reach the model as well as the widget.
    EXPECT_EQ(a.MSFlexGrid2.TextMatrix(1, 3), "7");
    // The window's close box with a quantity typed and not saved asks first.
    TestOperator().expectMsgBox(QString::fromUtf8("¿Realmente desea abandonar la carga de datos?"), MsgBoxResult::Yes);
    // The answer is queued before this call because the question comes up inside close().
    frm->close();
    frm.reset();

    // The same article through the state alone, with no window: the same values.
    ArticuloSuper& solo = ArticuloSuper::Global();
    solo.ChkLimpiar = 0;
    solo.AbreArticulo("12345");
    for (int i = 0; i < 70; ++i)
        EXPECT_EQ(solo.TxtFields[i].Texto, textos[i]) << solo.TxtFields[i].DataField.toStdString();
    // The 7 typed above was abandoned, so the quantity read again is the stored 2.
    EXPECT_EQ(solo.MSFlexGrid2.Filas, insumos);
    EXPECT_EQ(solo.MSFlexGrid4.Filas, tareas);
    EXPECT_EQ(solo.MSFlexGrid5.Filas, personalizados);
}

TEST_F(FrmArticulosSuperTest, FreightTabThroughItsControls)
{
    db->exec("INSERT INTO VT_PROVEEDORES (Codigo, razon_social) VALUES ('P1', 'ACME SA')");
    // The document number joins branch 0001, number 00001234 and letter A. The net amount of 200
    // is the base for the freight percentage.
    db->exec("INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, CUENTA, IMPORTE_S_IVA) VALUES ('FCC', '000100001234A', 'P1', 200)");
    db->exec("INSERT INTO C_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, CUENTA, SECUENCIA, IDARTICULO, DESCRIPCION) VALUES "
             "('FCC', '000100001234A', 'P1', 1, 'TAB', 'TABLA')");
    auto frm = std::make_unique<FrmMA_ArticulosSuper>();
    frm->show();
    frm->SSTab1->setCurrentIndex(ArticuloSuper::TabOtras);
    QCoreApplication::processEvents();
    // Types into one box as an operator would. setText does not emit textEdited, so the signal is
    // sent by hand before Enter confirms the box.
    auto escribe = [&](int i, const QString& t) {
        frm->TxtAux1[i]->setFocus();
        frm->TxtAux1[i]->setText(t);
        emit frm->TxtAux1[i]->textEdited(t);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCoreApplication::sendEvent(frm->TxtAux1[i], &enter);
    };
    // Supplier, branch, number and letter together identify the invoice, so its net amount and
    // lines are checked only after the fourth box.
    escribe(0, "P1");
    EXPECT_EQ(frm->lblprovotro->text(), "ACME SA");
    escribe(1, "1");
    escribe(2, "1234");
    escribe(3, "A");
    EXPECT_EQ(frm->TxtAux1[1]->text(), "0001");
    EXPECT_EQ(frm->lblnetofactura->text(), frm->Modelo().lblnetofactura);
    ASSERT_EQ(frm->lvwDetalleCpra->rowCount(), 1);
    EXPECT_EQ(frm->lvwDetalleCpra->item(0, 0)->text(), "TAB");
    EXPECT_EQ(frm->lvwDetalleCpra->horizontalHeaderItem(2)->text(), "% seg actual");
    // Freight of 10 over a net 200 is 5 %, and the result is copied into the percentage box.
    escribe(6, "10");
    EXPECT_EQ(frm->TxtAux1[5]->text(), frm->lblcalculoflete->text());
    EXPECT_EQ(frm->Modelo().TxtAux1[5].Texto, frm->Modelo().lblcalculoflete);
    // The row is selected first because the model opens the line it has as selected; the load then
    // moves to the general data tab.
    frm->lvwDetalleCpra->selectRow(0);
    emit frm->lvwDetalleCpra->cellDoubleClicked(0, 0);
    EXPECT_EQ(frm->TxtFields[1]->text(), "TABLA");
    EXPECT_EQ(frm->SSTab1->currentIndex(), ArticuloSuper::TabDatosGenerales);
    frm->close();
}

} // namespace

} // namespace test_articulo_super_form
