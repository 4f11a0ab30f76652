/*
 * Drives the sales totals window without a screen and checks its arithmetic, payment grid,
 * validations and the hand-over of results to clsTotales. A test fills the window's input struct
 * m, calls CargaSiHaceFalta to load it, then acts as the operator by validating boxes, cells or
 * key presses and reads back the texts. Dialogs and the window's presenter are process-wide hooks,
 * which the fixture swaps before each test and puts back afterwards. Message boxes are answered
 * through TestOperator, whose reply has to be queued before the action that raises the box.
 */
#include <QLineEdit>
#include <QLocale>

#include <gtest/gtest.h>

#include "EnPantalla.h"

#include "CfgMasUsadas.h"
#include "ExtForm.h"
#include "FrmMvVentas.h"
#include "FrmMvVentasTotales.h"
#include "ModConfiguracion.h"
#include "ModGlobal.h"
#include "TotalesFixture.h"
#include "VentasTotales.h"

namespace test_totales_form {

namespace {

// Amounts are written as text, so a figure such as 1210.01 reaches Currency without passing
// through a binary double.
Currency C(const char* t) { return Currency::fromString(QString::fromLatin1(t)); }

// Adds to the base fixture the accounts, bank and dialog hooks that the window's validations
// consult, plus helpers that act as the operator. A test normally calls Venta, adjusts v.m, and
// calls CargaSiHaceFalta last, since the load works from what m holds at that moment.
class TotalesForm : public TotalesTest {
protected:
    void SetUp() override
    {
        // The base goes first because the statements below already use db, which this class
        // inherits.
        TotalesTest::SetUp();
        // Caps the discount at 50 %. The discount test depends on it: 10 and 20 pass, 60 is
        // refused, and 100 passes as a special case.
        ModCfgMasUsadas::gMaxDto = Currency::fromInt(50);
        // Tests type the short CODIGOOPCIONAL, while the card dialogs receive the long CODIGO,
        // e.g. TJ becomes 1110301. TJ and MP share the kind TJ, so MP is a card that differs just
        // by its code, which the terminal tests then put in the configuration.
        db->exec("INSERT INTO MA_CUENTAS (CODIGO, CODIGOOPCIONAL, DESCRIPCION, MedioDePago) VALUES "
                 "('1110101', 'EF', 'Efectivo', 'EF'), ('1110201', 'CH', 'Cheques de terceros', 'CH'), "
                 "('1110301', 'TJ', 'Tarjeta Visa', 'TJ'), ('1110401', 'MP', 'Cobro con terminal', 'TJ')");
        // With 0 the card data are asked for, which the card test needs to see its data dialog
        // called.
        db->exec("UPDATE MA_CUENTAS SET NoPideDatosTarjeta = 0 WHERE CODIGOOPCIONAL IN ('TJ', 'MP')");
        db->exec("INSERT INTO V_TA_BANCOS (IDBANCO, DESCRIPCION) VALUES ('BP1', 'Banco Provincia')");
        // The swap has to come before the hooks are filled in: it hands back the earlier set for
        // TearDown and leaves an empty one, so a hook not assigned below is unset unless a test
        // assigns it.
        previos = SetDialogosTotales({});
        DialogosTotales& d = Dialogos();
        // Two results: the codes go out through the parameter and the readable list is returned.
        // The readable list ends up inside the refusal messages, so its exact text matters to
        // CuentaEImporteDeUnaLineaDePago.
        d.ListaMediosDePago = [](QString& codigos) {
            codigos = QStringLiteral("CH , EF , TJ , ");
            return QStringLiteral("CH: Cheques de terceros\r\nEF: Efectivo\r\nTJ: Tarjeta Visa\r\n");
        };
        d.EsCheque = [](const QString& c) { return c.compare(QLatin1String("CH"), Qt::CaseInsensitive) == 0; };
        // MP has to count as a card here too, matching its kind in MA_CUENTAS.
        d.EsTarjeta = [](const QString& c) {
            return c.compare(QLatin1String("TJ"), Qt::CaseInsensitive) == 0 || c.compare(QLatin1String("MP"), Qt::CaseInsensitive) == 0;
        };
        // Starts each test with no presenter; the tests that go through clsTotales install their
        // own.
        presentadorPrevio = VentasTotales::SetPresentador({});
    }
    void TearDown() override
    {
        // The hooks are put back before the base tears down. Some tests install lambdas that
        // capture their local counters or the fixture by reference, so leaving them in place would
        // let a later test call into objects that are gone.
        SetDialogosTotales(std::move(previos));
        VentasTotales::SetPresentador(std::move(presentadorPrevio));
        TotalesTest::TearDown();
    }

    // A sale of 1000 taxed at 21 % with perceptions of 30 (VAT) and 15 (gross income).
    void Venta(VentasTotales& v)
    {
        // These inputs give 1000 + 210 + 30 + 15 = 1255, the total most expectations start from.
        // Clearing both perceptions makes it 1210.
        v.m.pParcial = C("1000");
        v.m.pRepuestosSinIVA = C("1000");
        v.m.pNetoGravado = C("1000");
        v.m.pNetoGravado1 = C("1000");
        v.m.pAlicIVA = "21";
        v.m.pImporteIVA = C("210");
        v.m.pPercepcionIVA = C("30");
        v.m.pPercepcionIBrutos = C("15");
        v.m.pCondicionIVA = "1";
        // Payments are off by default, so the window stays on tab 0. A test that wants the payment
        // tab has to set this to false before loading.
        v.m.pNoHabilitarMediosDePago = true;
    }
    QString Box(VentasTotales& v, const char* campo) { return v.TextoDe(QString::fromLatin1(campo)); }
    void Valida(VentasTotales& v, const char* campo, const QString& texto)
    {
        // Campo gives a reference, so the text is written into the window's own box and
        // CampoValida then runs on it as if the operator had left it. The outcome is read from
        // ErrorValidacion.
        CampoTotales& c = v.Campo(QString::fromLatin1(campo));
        c.Text = texto;
        v.CampoValida(c);
    }
    // Validates a payment cell of the current line through the cell editor.
    bool Celda(VentasTotales& v, int columna, const QString& texto)
    {
        // The cell editor is one box shared by all columns: TextPropiedades ties it to the column
        // and must run before CampoValida, which otherwise would judge the text by another
        // column's rules. The line is the grid's current Row, so callers set Row first.
        v.txtEdit2.Text = texto;
        v.TextPropiedades(v.txtEdit2, columna);
        v.CampoValida(v.txtEdit2);
        return !v.ErrorValidacion();
    }
    // Checks the latest box only, both text and title, so it has to be called straight after the
    // action under test.
    void EsperaAviso(const QString& texto)
    {
        const QStringList m = TestOperator().messages();
        // Guards the last() calls below, which need a non-empty list. A fatal assertion in a
        // helper leaves the helper, not the calling test.
        ASSERT_FALSE(m.isEmpty());
        EXPECT_EQ(m.last(), texto);
        EXPECT_EQ(TestOperator().titles().last(), "Aviso al operador!!");
    }

    // What SetUp displaced, kept here until TearDown moves it back.
    DialogosTotales previos;
    VentasTotales::Presentador presentadorPrevio;
};

TEST_F(TotalesForm, MuestraSubtotalesIvaYPercepciones)
{
    VentasTotales v;
    Venta(v);
    v.CargaSiHaceFalta();
    EXPECT_EQ(Box(v, "Parcial"), EnPantalla("1000.00"));
    EXPECT_EQ(Box(v, "SubArticulos"), EnPantalla("1000.00"));
    EXPECT_EQ(Box(v, "SubTOTAL"), EnPantalla("1000.00"));
    EXPECT_EQ(Box(v, "NetoGravado"), EnPantalla("1000.00"));
    EXPECT_EQ(Box(v, "AlicIva"), EnPantalla("21.00"));
    EXPECT_EQ(Box(v, "ImporteIVA"), EnPantalla("210.00"));
    EXPECT_EQ(Box(v, "PercepIVA"), EnPantalla("30.00"));
    EXPECT_EQ(Box(v, "PercepIb"), EnPantalla("15.00"));
    // 1000 net + 210 VAT + 30 + 15 of perceptions.
    EXPECT_EQ(Box(v, "TOTAL"), EnPantalla("1255.00"));
    EXPECT_EQ(v.TxtTot_Debitos, EnPantalla("1255.00"));
    EXPECT_EQ(v.m.pTotal, C("1255"));
    EXPECT_EQ(v.m.pAlicIVARec, "0");          // not a surcharge customer
    // The payment tab is hidden because Venta turns payments off.
    EXPECT_FALSE(v.TabVisibleFlag[1]);
    EXPECT_EQ(v.Tab, 0);
    EXPECT_EQ(v.LBLTOTAL, "Total :   " + EnPantallaConMiles("1,255.00"));
}

// Each block builds its own window, so no figure carries over from one case to the next.
TEST_F(TotalesForm, CasosDeCalculo)
{
    {   // letter C: every rate 0 and no VAT
        VentasTotales v;
        Venta(v);
        v.m.pEsComprobanteC = true;
        v.CargaSiHaceFalta();
        EXPECT_EQ(Box(v, "AlicIva"), EnPantalla("0.00"));
        EXPECT_EQ(Box(v, "ImporteIVA"), EnPantalla("0.00"));
        // The perceptions survive although the VAT drops out: 1000 + 0 + 30 + 15.
        EXPECT_EQ(Box(v, "TOTAL"), EnPantalla("1045.00"));
    }
    {   // the exact total of the class brings the VAT to it (0.01 of rounding)
        VentasTotales v;
        Venta(v);
        // Without perceptions the computed total is 1210.00, which makes the distance to the exact
        // total easy to see: 0.01 here, 0.05 in the second window.
        v.m.pPercepcionIVA = v.m.pPercepcionIBrutos = Currency();
        v.m.pTotalExacto = C("1210.01");
        v.CargaSiHaceFalta();
        // The missing 0.01 goes to the VAT, 210.00 to 210.01, and the net stays as it was.
        EXPECT_EQ(Box(v, "ImporteIVA"), EnPantalla("210.01"));
        EXPECT_EQ(Box(v, "TOTAL"), EnPantalla("1210.01"));
        VentasTotales lejos;             // more than 0.02 away: left alone
        Venta(lejos);
        lejos.m.pPercepcionIVA = lejos.m.pPercepcionIBrutos = Currency();
        lejos.m.pTotalExacto = C("1210.05");
        lejos.CargaSiHaceFalta();
        EXPECT_EQ(Box(lejos, "ImporteIVA"), EnPantalla("210.00"));
        EXPECT_EQ(Box(lejos, "TOTAL"), EnPantalla("1210.00"));
    }
    {   // advance applied: 300 off the taxed base; 1100 also eats the untaxed base
        VentasTotales v;
        Venta(v);
        v.m.pPercepcionIVA = v.m.pPercepcionIBrutos = Currency();
        v.m.pNetoNoGravado = C("200");
        v.m.pNetoGravado1 = Currency();  // VAT then goes on the whole discounted base
        v.m.pImporteFCAnticipo = C("300");
        v.CargaSiHaceFalta();
        // The advance comes off the taxed base first: 1000 - 300 = 700, with the untaxed 200
        // untouched. VAT follows the reduced base, 21 % of 700 = 147.
        EXPECT_EQ(Box(v, "NetoGravado"), EnPantalla("700.00"));
        EXPECT_EQ(Box(v, "NetoNoGravado"), EnPantalla("200.00"));
        EXPECT_EQ(Box(v, "ImporteIVA"), EnPantalla("147.00"));
        EXPECT_EQ(Box(v, "SubTOTAL"), EnPantalla("700.00"));
        EXPECT_EQ(v.lblTotales2, "(Incluye Anticipo: " + EnPantalla("300.00") + ")  SUBTOTAL: ");
        v.m.pImporteFCAnticipo = C("1100");
        // The window is already loaded, so the new advance shows in the boxes after an explicit
        // recalculation.
        v.CalcularTotales(true, true);
        EXPECT_EQ(Box(v, "NetoGravado"), EnPantalla("0.00"));
        // Of the 1100, the taxed base absorbs 1000 and the remaining 100 comes off the untaxed
        // 200.
        EXPECT_EQ(Box(v, "NetoNoGravado"), EnPantalla("100.00"));
    }
    {   // purchase with chained discounts of 10 % and 10 %: the same figures on every call
        Config("UsaMultiplesDescuentosCompras", "SI");
        VentasTotales v;
        Venta(v);
        v.m.pEsProveedores = true;
        v.m.PorcMDescuento1 = 10;
        v.m.PorcMDescuento2 = 10;
        v.CargaSiHaceFalta();
        // The second pass proves that recalculating starts again from 1000. If it started from the
        // discounted 810, the first discount would come out as 81 instead of 100.
        for (int vez = 0; vez < 2; ++vez) {
            // The second discount applies to what the first one leaves: 10 % of 1000 is 100, then
            // 10 % of 900 is 90. The fields in m hold the amounts taken off, while the boxes of
            // the same name show the base remaining after each step, 900 and 810.
            EXPECT_EQ(v.m.ImpMDescuento1, C("100"));
            EXPECT_EQ(v.m.ImpMDescuento2, C("90"));
            EXPECT_EQ(Box(v, "ImpMDescuento1"), "900");
            EXPECT_EQ(Box(v, "ImpMDescuento2"), "810");
            EXPECT_EQ(v.lblTotalDescontado, "190");
            EXPECT_EQ(Box(v, "Parcial"), EnPantalla("1000.00"));
            EXPECT_EQ(Box(v, "NetoGravado"), EnPantalla("810.00"));
            v.CalcularTotales(true, true);
        }
    }
}

TEST_F(TotalesForm, DescuentoTecleadoRecalculaLosTotales)
{
    VentasTotales v;
    Venta(v);
    v.CargaSiHaceFalta();
    Valida(v, "PorcentDescuento", "10");
    EXPECT_FALSE(v.ErrorValidacion());
    EXPECT_EQ(v.m.pDescuento, 10);
    EXPECT_EQ(Box(v, "ImpDescuento"), EnPantalla("100.00"));
    EXPECT_EQ(Box(v, "SubTOTAL"), EnPantalla("900.00"));
    EXPECT_EQ(Box(v, "NetoGravado"), EnPantalla("900.00"));
    EXPECT_EQ(Box(v, "ImporteIVA"), EnPantalla("189.00"));
    // 900 + 189 + 45; the perceptions are not scaled by the discount.
    EXPECT_EQ(Box(v, "TOTAL"), EnPantalla("1134.00"));

    // the amount typed instead: 100 x amount / total gives the percentage
    Valida(v, "ImpDescuento", EnPantalla("226.8"));
    EXPECT_FALSE(v.ErrorValidacion());
    // The percentage is measured against the total on display, which already carries the earlier
    // 10 %: 100 x 226.8 / 1134 = 20.
    EXPECT_EQ(Box(v, "PorcentDescuento"), EnPantalla("20.00"));
    // The 20 % replaces the earlier 10 % instead of stacking on it: 800, not 720. The total is
    // then 800 + 168 + 45 = 1013.
    EXPECT_EQ(Box(v, "NetoGravado"), EnPantalla("800.00"));
    EXPECT_EQ(Box(v, "TOTAL"), EnPantalla("1013.00"));

    // One refused entry per row: the box, what is typed and the notice expected. The order of the
    // checks shows in the percentages: 120 fails the 0 to 100 range, while 60 is in range and
    // fails the maximum set in SetUp.
    struct Caso {
        const char* campo;
        const char* texto;
        const char* mensaje;
    } rechazos[] = {
        {"PorcentDescuento", "x", "El Campo debe ser numerico"},
        {"PorcentDescuento", "120", "El Porcentaje debe ser >= 0 y <= 100"},
        {"PorcentDescuento", "60", "* No se puede ingresar un descuento mayor al 50 %"},
        {"AlicIva", "150", "La Alicuota de Iva debe ser mayor a cero y menor o igual a 100"},
        {"ImporteIVA", "abc", "El campo debe ser numerico!!!"},
        {"PorcentDescuento1", "5", "No puede descontar Servicios porque el Importe es 0.00"},
    };
    for (const Caso& c : rechazos) {
        // The reply is queued before validating, because the box opens inside that call.
        TestOperator().answerMsgBox(MsgBoxResult::OK);
        Valida(v, c.campo, QString::fromLatin1(c.texto));
        EXPECT_TRUE(v.ErrorValidacion()) << c.campo << " " << c.texto;
        EsperaAviso(QString::fromLatin1(c.mensaje));
    }
    // a discount of exactly 100 % passes whatever the maximum
    Valida(v, "PorcentDescuento", "100");
    // 100 is above the maximum of 50, yet it is accepted and leaves a net of 0.
    EXPECT_FALSE(v.ErrorValidacion());
    EXPECT_EQ(Box(v, "NetoGravado"), EnPantalla("0.00"));
}

TEST_F(TotalesForm, LineaDeContadoCambioYFaltante)
{
    // Names the account that the window proposes when the payment tab opens.
    Config("MedioDePagoContado", "EF");
    VentasTotales v;
    Venta(v);
    v.m.pPercepcionIVA = v.m.pPercepcionIBrutos = Currency();
    // Turning payments on must come before the load, which is when the window chooses its opening
    // tab.
    v.m.pNoHabilitarMediosDePago = false;
    v.CargaSiHaceFalta();
    // the payment tab opens with the cash account proposed for the whole amount
    EXPECT_EQ(v.Tab, 1);
    EXPECT_EQ(v.TxtAux1.Text, "EF");
    EXPECT_EQ(v.LblDescAux, "Efectivo");
    // The proposed amount is a plain number, 1210, unlike the labels, which use the screen format.
    EXPECT_EQ(v.TxtAux2.Text, "1210");
    EXPECT_EQ(v.lblVuelto, "Faltante: " + EnPantallaConMiles("1,210.00"));

    // the operator enters cash 1500: the change comes out as a negative cash line
    int k = 13;
    v.TxtAux1_KeyPress(k);
    EXPECT_FALSE(v.ErrorValidacion());
    EXPECT_EQ(v.MSFlexGrid2.TextMatrix(1, 0), "EF");
    EXPECT_EQ(v.MSFlexGrid2.TextMatrix(1, 1), "Efectivo");
    v.TxtAux2.Text = "1500";
    v.TxtAux2_KeyPress(k);
    EXPECT_FALSE(v.ErrorValidacion());
    EXPECT_EQ(v.MSFlexGrid2.TextMatrix(1, 7), EnPantalla("1500.00"));
    EXPECT_EQ(v.MSFlexGrid2.TextMatrix(2, 0), "EF");
    // 1210 - 1500 = -290. Keeping the change as a line of its own makes the grid add up to the
    // sale: 1500 - 290 = 1210, the figure expected in TxtTot_Cobrado.
    EXPECT_EQ(v.MSFlexGrid2.TextMatrix(2, 7), EnPantalla("-290.00"));
    EXPECT_TRUE(v.MSFlexGrid2.ImporteRojo(2));
    EXPECT_EQ(v.lblVuelto, "Su vuelto: " + EnPantalla("290.00"));
    EXPECT_EQ(v.TxtTot_Cobrado, EnPantalla("1210.00"));
    v.MuestraVuelto();
    // Once the negative line is in the grid the payments match the total, so working the change
    // out again gives 0.
    EXPECT_EQ(v.lblVuelto, "Su vuelto: 0");

    // payments short of the total show what is missing
    VentasTotales w;
    Venta(w);
    w.m.pPercepcionIVA = w.m.pPercepcionIBrutos = Currency();
    w.m.pNoHabilitarMediosDePago = false;
    w.CargaSiHaceFalta();
    // Writing to the grid directly skips the cell validation and its recalculation, hence the
    // explicit MuestraVuelto call.
    w.MSFlexGrid2.SetTextMatrix(1, 0, "EF");
    w.MSFlexGrid2.SetTextMatrix(1, 7, "1000");
    w.MuestraVuelto();
    EXPECT_EQ(w.lblVuelto, "Faltante: " + EnPantalla("210.00"));
    // The missing 1210 - 1000 = 210 is also proposed as the amount of the next payment.
    EXPECT_EQ(w.TxtAux2.Text, EnPantalla("210.00"));
}

TEST_F(TotalesForm, TotalesDePagosRetencionesYDuplicados)
{
    VentasTotales v;
    Venta(v);
    v.CargaSiHaceFalta();
    GrillaPagos& g = v.MSFlexGrid2;
    // Row 0 is the heading, so four rows hold three payment lines.
    g.SetRows(4);
    g.SetTextMatrix(1, 0, "EF");
    g.SetTextMatrix(1, 7, "1000");
    g.SetTextMatrix(2, 0, "TJ");
    g.SetTextMatrix(2, 7, "400");
    // Column 13 carries the line's surcharge behind an @ sign; ObtieneTotales reads the 150 out of
    // it.
    g.SetTextMatrix(2, 13, "@150");
    g.SetTextMatrix(3, 0, "RI");
    g.SetTextMatrix(3, 7, "25");
    // The kind in column 15 is given with spaces and in lower case to show that the withholding is
    // still recognised and its 25 reaches mTotalRetIVA.
    g.SetTextMatrix(3, 15, " ri ");
    v.TxtTot_Descuentos = "5";
    bool lerror = false;
    v.ObtieneTotales(lerror);
    EXPECT_FALSE(lerror);
    // 1000 + 400 + 25 from the lines plus the 5 of discounts.
    EXPECT_EQ(v.TxtTot_Cobrado, EnPantalla("1430.00"));
    EXPECT_EQ(v.TxtImporteRecargo, EnPantalla("150.00"));
    EXPECT_EQ(v.TxtAnticipo, EnPantalla("25.00"));   // 1430 - (1255 + 150)
    EXPECT_EQ(v.m.mTotalRetIVA, C("25"));
    // The surcharge raises what is due: 1255 + 150 = 1405.
    EXPECT_EQ(v.LBLTOTAL, "Total :   " + EnPantallaConMiles("1,405.00"));
    // The collected sum falls to 1000 + 400 - 1255 + 5 = 150, no more than the surcharge itself,
    // and ObtieneTotales reports it through lerror as well as by a message.
    g.SetTextMatrix(3, 7, "-1255");
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    v.ObtieneTotales(lerror);
    EXPECT_TRUE(lerror);
    EXPECT_EQ(TestOperator().messages().last(), "Medios de pago incorrectos, verifique duplicados.");
    // Emptying a line works the totals out again: the duplicated lines are still there.
    TestOperator().expectMsgBox("verifique duplicados");
    v.PagoCpteMPVaciaLinea(1);
    EXPECT_EQ(g.Rows(), 3);
    EXPECT_EQ(g.TextMatrix(1, 0), "TJ");
}

TEST_F(TotalesForm, CuentaEImporteDeUnaLineaDePago)
{
    VentasTotales v;
    Venta(v);
    v.CargaSiHaceFalta();
    // Celda works on the current row, so it has to be chosen before the first cell is validated.
    v.MSFlexGrid2.Row = 1;
    // Must equal the text returned by the ListaMediosDePago hook of SetUp, since the two account
    // messages embed it.
    const QString lista = "CH: Cheques de terceros\r\nEF: Efectivo\r\nTJ: Tarjeta Visa\r\n";
    struct Caso {
        int columna;
        QString texto, mensaje;
    } casos[] = {
        {0, "", "Debe informar el Medio de Pago\r" + lista},
        {0, "ZZ", "Tipo de Movimiento Incorrecto!!!\r\rPosibles Valores:\r" + lista},
        {7, "", "Debe informar el Importe"},
        {7, "12a", "Campo Importe: Se requiere un valor numerico"},
    };
    for (const Caso& c : casos) {
        TestOperator().answerMsgBox(MsgBoxResult::OK);
        EXPECT_FALSE(Celda(v, c.columna, c.texto)) << c.texto.toStdString();
        EsperaAviso(c.mensaje);
    }
    // The same wrong code gives a different notice when there is no account to offer at all.
    Dialogos().ListaMediosDePago = [](QString& codigos) { codigos.clear(); return QString(); };
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    EXPECT_FALSE(Celda(v, 0, "ZZ"));
    EsperaAviso("No se ha definido las cuentas a utilizar para medios de Pago");

    // a cash account fills the description and kind; a negative amount passes on a sale
    EXPECT_TRUE(Celda(v, 0, "EF"));
    // Accepting the account also fills the rest of the line, so the operator types just the code.
    EXPECT_EQ(v.MSFlexGrid2.Celda(1), "Efectivo");
    EXPECT_EQ(v.MSFlexGrid2.Celda(15), "EF");
    EXPECT_EQ(v.MSFlexGrid2.Celda(17), "1");
    EXPECT_TRUE(Celda(v, 7, "-100"));
    EXPECT_EQ(v.MSFlexGrid2.TextMatrix(1, 7), "-100");
}

TEST_F(TotalesForm, TarjetaConCuotasYRecargo)
{
    // Two plans for the TJ account: 1 instalment without surcharge and 3 with 10. Having at least
    // one surcharged plan is what makes the instalments dialog open.
    db->exec("INSERT INTO TA_MONEDAS_BILLETE (CUENTA, DENOMINACION, Recargo) VALUES ('1110301', 1, 0), ('1110301', 3, 10)");
    int vecesCuotas = 0;
    // Plays the operator choosing 3 instalments: 1000 plus a surcharge of 100 gives 1100. It also
    // checks what the window passes in: the line's amount as TotalTjt and the perceptions, 30 + 15
    // = 45, as TotalPer.
    Dialogos().FrmCuotas = [&](DialogosTotales::Cuotas& d) {
        ++vecesCuotas;
        EXPECT_EQ(d.Cuenta, "1110301");
        EXPECT_EQ(d.TotalTjt, C("1000"));
        EXPECT_EQ(d.TotalPer, C("45"));
        d.CuotasTexto = "3";
        d.Importe = "1100";
        d.Recargo = C("100");
        d.Socio = "4509";
        return true;
    };
    VentasTotales v;
    Venta(v);
    v.CargaSiHaceFalta();
    GrillaPagos& g = v.MSFlexGrid2;
    g.Row = 1;
    g.SetCelda(0, "TJ");
    // The amount is put in the cell before the account is validated, because the dialog opened by
    // the account check is given that amount.
    g.SetCelda(7, "1000");
    EXPECT_TRUE(Celda(v, 0, "TJ"));
    EXPECT_EQ(vecesCuotas, 1);
    // The surcharge is stored apart in column 13, while column 7 already includes it: 1000 + 100 =
    // 1100. The @ mark also tells later validations that the surcharge is fixed.
    EXPECT_EQ(g.Celda(13), "@100");
    EXPECT_EQ(g.Celda(11), "3");
    EXPECT_EQ(g.Celda(7), "1100");
    EXPECT_EQ(g.Celda(9), "4509");
    EXPECT_EQ(g.Celda(10), "1");
    EXPECT_EQ(v.TxtAux2.Text, "1100");
    bool lerror = false;
    v.ObtieneTotales(lerror);
    EXPECT_EQ(v.TxtImporteRecargo, EnPantalla("100.00"));

    // the amount cell of a card whose data are asked: the card-data dialog, not for a fixed surcharge
    int vecesDatos = 0;
    Dialogos().PideDatosTarjetaCredito = [&](const QString& codigo, const QString&, QString& socio, QString&, QString& cuotas,
                                             QString&, QString&) {
        ++vecesDatos;
        EXPECT_EQ(codigo, "1110301");
        socio = "777";
        cuotas = "1";
    };
    // Column 13 still holds @100, so the amount passes without asking for card data. Clearing that
    // cell, below, makes the same kind of edit open the dialog once.
    EXPECT_TRUE(Celda(v, 7, "1100"));
    EXPECT_EQ(vecesDatos, 0);
    g.SetCelda(13, QString());
    EXPECT_TRUE(Celda(v, 7, "500"));
    EXPECT_EQ(vecesDatos, 1);
    EXPECT_EQ(g.Celda(9), "777");

    // a card without surcharged plans opens no instalments dialog
    db->exec("UPDATE TA_MONEDAS_BILLETE SET Recargo = 0");
    // The mark is cleared again so that the account check starts from a line without a surcharge;
    // the count staying at 1 is then due to the plans alone.
    g.SetCelda(13, QString());
    EXPECT_TRUE(Celda(v, 0, "TJ"));
    EXPECT_EQ(vecesCuotas, 1);
}

TEST_F(TotalesForm, TerminalDeCobroDeTarjetas)
{
    Config("Point_Token", "token", "Mercado_Pago");
    // Lists the payment codes that are charged through the terminal; a line with code MP is sent
    // there instead of to the card dialogs.
    Config("Point_Medios_Pago", "MP", "Mercado_Pago");
    VentasTotales v;
    Venta(v);
    v.CargaSiHaceFalta();
    GrillaPagos& g = v.MSFlexGrid2;
    g.Row = 1;
    g.SetCelda(0, "MP");
    // without a terminal window: its notice, then the refusal
    TestOperator().answerMsgBox(MsgBoxResult::OK).answerMsgBox(MsgBoxResult::OK);
    // Two boxes open in this one call, which is why two replies were queued. The first is read by
    // position, the refusal as the latest message.
    EXPECT_FALSE(Celda(v, 7, "1000"));
    EXPECT_EQ(TestOperator().messages().value(0), "Este programa no tiene habilitado el cobro con Mercado Pago Point.");
    EsperaAviso("El pago con Mercado Pago Point no fue aprobado o fue cancelado.");
    // The amount stays in the cell after the refusal, and the direct charge below picks it up from
    // there.
    EXPECT_EQ(g.Celda(7), "1000");

    // a stand-in terminal that charges 1100 for the line of 1000
    DialogosTotales::CobroPoint visto;
    // The request is copied before the answers are filled in, so visto shows what the window sent
    // and not what the terminal replied.
    Dialogos().PagoPoint = [&](DialogosTotales::CobroPoint& c) {
        visto = c;
        c.Aprobado = true;
        c.ImporteCobrado = C("1100");
        c.CuotasResultado = "6";
    };
    EXPECT_TRUE(v.ProcesarPagoPointFila(0));
    EXPECT_EQ(visto.Importe, C("1000"));
    EXPECT_EQ(visto.Cuenta, "MP");
    EXPECT_TRUE(visto.Referencia.startsWith("VTA-1-"));
    // The prefix takes 6 characters and 14 more follow; only the prefix and the length are
    // checked.
    EXPECT_EQ(visto.Referencia.size(), 6 + 14);
    // The terminal charged 1100 for 1000, and the difference of 100 is recorded as a surcharge in
    // the same form the instalments dialog uses.
    EXPECT_EQ(g.Celda(13), "@100");
    EXPECT_EQ(g.Celda(7), "1100");
    EXPECT_EQ(g.Celda(11), "6");
    EXPECT_EQ(g.Celda(9), "1");
    EXPECT_TRUE(v.m.pAcepto);   // the approved charge accepted the window
    EXPECT_EQ(visto.NumeroVenta, "0"); // no sales window open
}

// The sale number handed to the terminal: the open sales window's branch, number and letter.
TEST_F(TotalesForm, NumeroDeLaVentaAbierta)
{
    EXPECT_EQ(VentasTotales::NumeroComprobanteVenta(), "0");
    FrmMvVentas& ventas = gFrmMvVentas();
    for (QLineEdit* e : ventas.txtfields) {
        // The fields are told apart by the data column they are bound to, not by position;
        // whichever is neither branch nor number receives the letter.
        const QString dato = DataFieldOf(e).toUpper();
        e->setText(dato == "SUCURSAL" ? " 0001 " : dato == "NUMERO" ? "00000042" : "A");
    }
    // The parts are trimmed and joined without separators: 0001, 00000042 and A.
    EXPECT_EQ(VentasTotales::NumeroComprobanteVenta(), "000100000042A");
    for (QLineEdit* e : ventas.txtfields) e->clear();
    // An open window with blank fields counts the same as no window.
    EXPECT_EQ(VentasTotales::NumeroComprobanteVenta(), "0");
    // The sales window is shared by the process. Left open it would reach other tests, such as the
    // terminal one, which expects the sale number to be 0.
    LiberaFrmMvVentas();
}

TEST_F(TotalesForm, ChequesBancosClearingYVencimientos)
{
    VentasTotales v;
    Venta(v);
    // Set before loading: due dates are compared with this voucher date.
    v.pFechaCpte = "10/05/2026";
    v.CargaSiHaceFalta();
    GrillaPagos& g = v.MSFlexGrid2;
    g.Row = 1;
    g.SetCelda(0, "CH");
    // All cases run on the same cheque line, in order, and what is accepted stays in it. A due
    // date equal to the voucher's passes, one day earlier is refused, and 31/02/2026 is treated as
    // no date at all.
    struct Caso {
        int columna;
        const char* texto;
        const char* mensaje; // nullptr: passes
    } casos[] = {
        {8, "48", nullptr},
        {8, "168", nullptr},
        {8, "50", "Campo Clearing: Valor incorrecto"},
        {8, "0", "Campo Clearing: Valor incorrecto"},
        {8, "abc", "Campo Clearing: Se requiere un valor numerico"},
        {4, "", nullptr},
        {5, "", "Numero Comprobante: Se requiere un valor"},
        {5, "12x", "Numero Comprobante: Se requiere un valor numerico"},
        {5, "1234", nullptr},
        {2, "", "Codigo de Banco: Se requiere un valor"},
        {2, "99", "Codigo de Banco Inexistente!!1"},
        {2, "BP1", nullptr},
        {6, "", "Campo Vencimiento: Se requiere una Fecha"},
        {6, "31/02/2026", "Campo Vencimiento: Se requiere una Fecha"},
        {6, "09/05/2026", "Campo Vencimiento: La fecha no puede ser menor a la fecha del Comprobante (10/05/2026)"},
        {6, "10/05/2026", nullptr},
    };
    for (const Caso& c : casos) {
        // A reply is queued just for the cases that open a box.
        if (c.mensaje) TestOperator().answerMsgBox(MsgBoxResult::OK);
        EXPECT_EQ(Celda(v, c.columna, QString::fromLatin1(c.texto)), c.mensaje == nullptr) << c.columna << " " << c.texto;
        if (c.mensaje) EsperaAviso(QString::fromUtf8(c.mensaje));
    }
    // Filled in by the accepted BP1 case, which looks the bank up by its code.
    EXPECT_EQ(g.Celda(3), "Banco Provincia");
    // an empty clearing takes 48 once the line has a bank
    g.SetCelda(2, "BP1");
    g.SetCelda(8, QString());
    EXPECT_TRUE(Celda(v, 8, ""));
    EXPECT_EQ(g.Celda(8), "48");
    // a cash line needs neither number, bank nor due date
    g.SetCelda(0, "EF");
    EXPECT_TRUE(Celda(v, 5, ""));
    EXPECT_TRUE(Celda(v, 6, ""));

    // a purchase paid with a portfolio cheque: the cheque must be held, and fills the line
    db->exec("INSERT INTO V_MV_CHEQUES (IdBanco, NroComprobanteBancario, CUENTA, Importe, Vencimiento, Clearing, Propio, "
             "EnCartera) VALUES ('BP1', 'A-555', '1110201', 350, '2026-06-01', 48, 0, 1)");
    // Switches the window to a purchase, where the cheque number is looked up among the cheques
    // held.
    v.m.pEsProveedores = true;
    g.SetCelda(0, "CH");
    g.SetCelda(2, "BP1");
    // Bank and letter must be in the line before the number is validated, since the three together
    // identify the cheque: BP1 with A and 555 finds the one stored as A-555.
    g.SetCelda(4, "A");
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    EXPECT_FALSE(Celda(v, 5, "556"));
    EsperaAviso("El Cheque Informado es Inexistente!!");
    EXPECT_TRUE(Celda(v, 5, "555"));
    // The amount and the due date come from the stored cheque, the date turned from 2026-06-01
    // into the day-first form of the grid.
    EXPECT_EQ(g.TextMatrix(1, 7), "350");
    EXPECT_EQ(g.TextMatrix(1, 6), "01/06/2026");
    EXPECT_EQ(g.TextMatrix(1, 0), "CH");      // the account holding the cheque
    EXPECT_EQ(g.TextMatrix(1, 3), "Banco Provincia");
    // Heading, cheque line and one empty line for the next payment.
    EXPECT_EQ(g.Rows(), 3);
    int fila = 0;
    // The search skips the current row. From row 2 the cheque is found in row 1, which fila
    // returns; from row 1 itself it is no duplicate, otherwise revalidating a line would refuse
    // it. The number is compared with its letter and without a hyphen.
    g.Row = 2;
    EXPECT_TRUE(v.PagoCpteMPDuplicado("CH", "BP1", "A555", fila));
    EXPECT_EQ(fila, 1);
    g.Row = 1;
    EXPECT_FALSE(v.PagoCpteMPDuplicado("CH", "BP1", "A555", fila));
}

TEST_F(TotalesForm, AceptarDevuelveLosTotalesALaClase)
{
    InstalaVentasTotales();
    // The presenter runs inside Totalizar, in place of an operator at the window, so it must be
    // installed before that call. The texts are checked there, while the window is still open.
    VentasTotales::SetPresentador([this](VentasTotales& v) {
        EXPECT_EQ(v.TextoDe("TOTAL"), EnPantalla("242.00"));
        Valida(v, "PorcentDescuento", "10");
        EXPECT_EQ(v.TextoDe("TOTAL"), EnPantalla("217.80"));
        v.CmdAceptar_Click();
        EXPECT_FALSE(v.Visible);
    });
    // Two units at 100 net, 121 with VAT: 242 in all. With 10 % off, the net is 180, the VAT 37.80
    // and the total 217.80, the figures the class must receive.
    Articulo("A1", "2", "", "121", "0", "100", "21");
    clsTotales t;
    // Without the payment step there are no payment lines, so the class lets go of the window
    // afterwards.
    t.mNoMostrarMediosDePago = true;
    t.Totalizar(&tareas, &articulos, &otros, "1", "A");
    EXPECT_TRUE(t.Aceptar);
    EXPECT_EQ(t.mDescuento, 10);
    EXPECT_EQ(t.mImporteDescuento, C("20"));
    EXPECT_EQ(t.mSubtotal, C("180"));
    EXPECT_EQ(t.mNetoGravado, C("180"));
    EXPECT_EQ(t.mImporteIVA, C("37.8"));
    EXPECT_EQ(t.mTotal, C("217.8"));
    EXPECT_EQ(t.mTotalDebitos, C("217.8"));
    EXPECT_FALSE(t.mTienePagos);
    EXPECT_FALSE(t.FrmMvVTotales);   // released: no payment lines
}

TEST_F(TotalesForm, AceptarConPagosYCancelar)
{
    InstalaVentasTotales();
    Config("MedioDePagoContado", "EF");
    // accept with the cash line: first press moves to the payments, the second closes
    VentasTotales::SetPresentador([](VentasTotales& v) {
        EXPECT_EQ(v.Tab, 1);
        int k = 13;
        // Both boxes are confirmed as proposed, EF and 242, without typing anything. The payment
        // tab is already showing, so one press of accept is enough to close.
        v.TxtAux1_KeyPress(k);
        v.TxtAux2_KeyPress(k);
        v.CmdAceptar_Click();
        EXPECT_FALSE(v.Visible);
    });
    Articulo("A1", "2", "", "121", "0", "100", "21");
    clsTotales t;
    t.Totalizar(&tareas, &articulos, &otros, "1", "A");
    EXPECT_TRUE(t.Aceptar);
    EXPECT_TRUE(t.mTienePagos);
    EXPECT_EQ(t.mTotalCobrado, C("242"));
    // Fatal on purpose: the pointer is used right below.
    ASSERT_TRUE(t.FrmMvVTotales);    // kept for the voucher program
    auto* v = dynamic_cast<VentasTotales*>(t.FrmMvVTotales.get());
    ASSERT_TRUE(v);
    EXPECT_EQ(v->MSFlexGrid2.TextMatrix(1, 0), "EF");
    EXPECT_EQ(v->MSFlexGrid2.TextMatrix(1, 7), "242");

    // cancel: nothing of what the operator typed reaches the class
    VentasTotales::SetPresentador([this](VentasTotales& v) {
        // The discount is validated and recalculated in the window before cancelling, so the zeros
        // expected below show that results are copied on acceptance and not while typing.
        Valida(v, "PorcentDescuento", "10");
        v.cmdCancelar_Click();
    });
    clsTotales c;
    c.mNoMostrarMediosDePago = true;
    c.Totalizar(&tareas, &articulos, &otros, "1", "A");
    EXPECT_FALSE(c.Aceptar);
    EXPECT_EQ(c.mDescuento, 0);
    EXPECT_TRUE(c.mImporteDescuento.isZero());
    EXPECT_TRUE(c.mSubtotal.isZero());
    EXPECT_FALSE(c.FrmMvVTotales);
}

TEST_F(TotalesForm, AceptarValidaAlicuotasYLineas)
{
    VentasTotales v;
    Venta(v);
    v.m.pAlicIVA = "0";
    // The configured rate is set to 0 as well as the one in m, so the taxed net of 1000 is left
    // with no rate behind it.
    Config("PIVA", "0", "OTRO");
    v.CargaSiHaceFalta();
    Valida(v, "AlicIva", "0");
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    v.CmdAceptar_Click();
    // The message has accented letters, so the literal is decoded as UTF-8 and not as Latin-1.
    EXPECT_EQ(TestOperator().messages().last(), QString::fromUtf8("Datos no válidos, no puede haber neto gravado sin alícuotas de iva"));
    EXPECT_FALSE(v.m.pAcepto);

    // a cheque line without its number stops the acceptance with the cell's message
    VentasTotales w;
    Venta(w);
    w.m.pNoHabilitarMediosDePago = false;
    w.CargaSiHaceFalta();
    // The cells are written directly, which skips their checks; acceptance has to run them again
    // and stops at the missing number.
    w.MSFlexGrid2.SetTextMatrix(1, 0, "CH");
    w.MSFlexGrid2.SetTextMatrix(1, 7, "1255");
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    w.CmdAceptar_Click();
    EsperaAviso("Numero Comprobante: Se requiere un valor");
    EXPECT_FALSE(w.m.pAcepto);
    w.MSFlexGrid2.SetTextMatrix(1, 5, "123");
    w.MSFlexGrid2.SetTextMatrix(1, 6, "01/01/2030");
    // No presenter shows the window here, so it is marked visible by hand; otherwise the final
    // check that accepting hides it would prove nothing.
    w.Visible = true;
    w.CmdAceptar_Click();
    EXPECT_TRUE(w.m.pAcepto);
    EXPECT_TRUE(w.m.pCargoMediosDePago);
    EXPECT_FALSE(w.Visible);
}

} // namespace

namespace {

TEST_F(TotalesForm, SinPagosCierraAlTercerIntento)
{
    VentasTotales v;
    Venta(v);
    v.m.pNoHabilitarMediosDePago = false;
    v.CargaSiHaceFalta();
    // Set by hand so that the loop can see on which attempt the window closes.
    v.Visible = true;
    v.ChkImprimeCobranza = true;
    for (int intento = 1; intento <= 3; ++intento) {
        // With payments enabled but no line entered, the first two presses mark the window as
        // accepted yet keep it open on the payment tab; the third closes it.
        v.CmdAceptar_Click();
        EXPECT_TRUE(v.m.pAcepto) << intento;
        EXPECT_EQ(v.Visible, intento < 3) << intento;
        EXPECT_EQ(v.Tab, 1);
    }
    EXPECT_FALSE(v.m.pImprimirRecibo);     // closed without payment means
    EXPECT_FALSE(v.m.pCargoMediosDePago);
    // The operator's tick is remembered under the program's name even though no receipt is printed
    // this time.
    EXPECT_EQ(ModConfiguracion::Cfg("ImprimeRecibo_" + ModGlobal::NombreEjecutable()), "1");
    // a card-terminal line is charged at acceptance; refused, the window stays open
    Config("Point_Token", "token", "Mercado_Pago");
    Config("Point_Medios_Pago", "MP", "Mercado_Pago");
    // The terminal settings are written after a window of this test has already used the
    // configuration, so it is reset before the second window loads.
    ModConfiguracion::ResetModConfiguracion();
    VentasTotales w;
    Venta(w);
    w.m.pNoHabilitarMediosDePago = false;
    w.CargaSiHaceFalta();
    w.Visible = true;
    w.MSFlexGrid2.SetTextMatrix(1, 0, "MP");
    w.MSFlexGrid2.SetTextMatrix(1, 7, "1255");
    // The hook is present but declines, so a single box opens, unlike the case without a hook,
    // which shows a notice before the refusal.
    Dialogos().PagoPoint = [](DialogosTotales::CobroPoint& c) { c.Aprobado = false; };
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    w.CmdAceptar_Click();
    EXPECT_EQ(TestOperator().messages().last(), "El pago con Mercado Pago Point no fue aprobado o fue cancelado.");
    // The title differs from the one EsperaAviso expects, so the message and title are checked
    // separately here.
    EXPECT_EQ(TestOperator().titles().last(), "Atencion");
    EXPECT_TRUE(w.Visible);
    // The refused charge cancels the whole acceptance, and the operator can change the payment
    // line and try again.
    EXPECT_FALSE(w.m.pAcepto);
}

} // namespace

} // namespace test_totales_form
