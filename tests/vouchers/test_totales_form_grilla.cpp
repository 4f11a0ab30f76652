/*
 * Exercises the totals window through its state object VentasTotales, mostly without a widget. A
 * test fills the members of v.m with Venta, calls CargaSiHaceFalta to turn them into fields and
 * texts, then plays the operator: it sets a field's Text, or the grid's Row and Col, and calls the
 * event handler directly. Shown amounts are compared through EnPantalla. The dialogs and the
 * presenter are process-wide, so the fixture swaps them out before a test and puts them back after
 * it. One test lays the Qt window over the same state object.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QTableWidget>

#include <gtest/gtest.h>

#include "EnPantalla.h"

#include "CfgMasUsadas.h"
#include "FrmMvVentasTotales.h"
#include "TotalesFixture.h"
#include "VentasTotales.h"

namespace test_totales_form_grilla {

namespace {

Currency C(const char* t) { return Currency::fromString(QString::fromLatin1(t)); }

class TotalesGrilla : public TotalesTest {
protected:
    void SetUp() override
    {
        TotalesTest::SetUp();
        // Has to admit the largest discount typed below, 50; a percentage above gMaxDto is refused
        // with a message instead of being applied.
        ModCfgMasUsadas::gMaxDto = Currency::fromInt(50);
        db->exec("INSERT INTO MA_CUENTAS (CODIGO, CODIGOOPCIONAL, DESCRIPCION, MedioDePago) VALUES "
                 "('1110101', 'EF', 'Efectivo', 'EF'), ('1110201', 'CH', 'Cheques de terceros', 'CH')");
        // The swap returns the set in force, kept for TearDown. It comes before the two predicates
        // because they are written into the new, empty set.
        previos = SetDialogosTotales({});
        Dialogos().EsEfectivoORetencion = [](const QString& c) { return c.trimmed() == QLatin1String("EF"); };
        Dialogos().EsCheque = [](const QString& c) { return c.trimmed() == QLatin1String("CH"); };
        presentadorPrevio = VentasTotales::SetPresentador({});
    }
    void TearDown() override
    {
        SetDialogosTotales(std::move(previos));
        VentasTotales::SetPresentador(std::move(presentadorPrevio));
        TotalesTest::TearDown();
    }
    // Call it before CargaSiHaceFalta, which works from these members. With the default amount the
    // IVA is 420 and the total 2420. The payment means are switched off; a test that needs their
    // tab sets the flag back to false before loading.
    void Venta(VentasTotales& v, const char* neto = "2000")
    {
        v.m.pParcial = C(neto);
        v.m.pNetoGravado = C(neto);
        v.m.pAlicIVA = "21";
        v.m.pCondicionIVA = "1";
        v.m.pNoHabilitarMediosDePago = true;
    }
    DialogosTotales previos;
    VentasTotales::Presentador presentadorPrevio;
};

// Perceptions handed in with the sale are recomputed from their percentage and minimum once a
// discount changes the base.
TEST_F(TotalesGrilla, PercepcionesSiguenAlDescuento)
{
    db->exec("INSERT INTO V_Ta_Percepcion (IdPercepcion, Percepcion, MinimoNoImponible) VALUES ('PIVA', 3, 1000), "
             "('PIB', 1.2346, 0)");
    VentasTotales v;
    Venta(v);
    // The blanks around the code do not stop it from finding the PIVA row: the 45 expected below
    // is its 3 % of 1500.
    v.m.pIdPercepIVA = " PIVA ";
    v.m.pIdPercepIB = "PIB";
    // Both agree with the undiscounted base of 2000: 3 % is 60, and 1.2346 % is 24.692, rounded to
    // 24.69.
    v.m.pPercepcionIVA = C("60");
    v.m.pPercepcionIBrutos = C("24.69");
    v.CargaSiHaceFalta();
    EXPECT_EQ(v.TextoDe("TOTAL"), EnPantalla("2504.69"));   // 2000 + 420 + 60 + 24.69
    v.Campo("PorcentDescuento").Text = "25";
    // Setting Text alone recomputes nothing; the validation applies the percentage and refreshes
    // the total and the perceptions.
    v.CampoValida(v.Campo("PorcentDescuento"));
    // base 1500: VAT perception 45 (four decimals kept), gross income 18.519 -> 18.52
    EXPECT_EQ(v.m.pPercepcionIVA, C("45"));
    EXPECT_EQ(v.m.pPercepcionIBrutos, C("18.52"));
    EXPECT_EQ(v.TextoDe("PercepIB"), EnPantalla("18.52"));
    EXPECT_EQ(v.TextoDe("TOTAL"), EnPantalla("1878.52"));   // 1500 + 315 + 45 + 18.52
    // down to the VAT minimum: that perception falls to 0
    v.Campo("PorcentDescuento").Text = "50";
    v.CampoValida(v.Campo("PorcentDescuento"));
    // The minimum must be exceeded, not just reached: a base of 1000 against a minimum of 1000
    // perceives nothing.
    EXPECT_TRUE(v.m.pPercepcionIVA.isZero());
    EXPECT_EQ(v.TextoDe("TOTAL"), EnPantalla("1222.35"));   // 1000 + 210 + 0 + 12.346 -> 12.35
}

TEST_F(TotalesGrilla, EdicionDeCeldasPorTipoDeLinea)
{
    VentasTotales v;
    Venta(v);
    v.CargaSiHaceFalta();
    GrillaPagos& g = v.MSFlexGrid2;
    // Row 0 is the heading, so three rows give two payment lines, 1 for cash and 2 for a cheque.
    g.SetRows(3);
    g.SetTextMatrix(1, 0, "EF");
    g.SetTextMatrix(2, 0, "CH");
    struct Caso {
        int fila, columna;
        // The cash line opens its account (0) and amount (7) but not the bank and cheque columns
        // tried here; the cheque line opens those. Column 3, the bank's name, is filled from the
        // bank's code.
        bool editable;
    } casos[] = {
        {1, 1, false}, {1, 3, false}, {1, 2, false}, {1, 5, false}, {1, 8, false}, {1, 7, true}, {1, 0, true},
        {2, 2, true},  {2, 5, true},  {2, 6, true},  {2, 8, true},  {2, 15, true},
    };
    for (const Caso& c : casos) EXPECT_EQ(v.CeldaEditable(c.fila, c.columna), c.editable) << c.fila << "," << c.columna;
    // The same cheque line under a supplier's voucher. The flag is put back afterwards because the
    // key moves that follow are those of a sale.
    v.m.pEsProveedores = true;
    EXPECT_FALSE(v.CeldaEditable(2, 15));
    EXPECT_FALSE(v.CeldaEditable(2, 7));   // a portfolio cheque's amount comes from the cheque
    v.m.pEsProveedores = false;

    // Enter moves by column: a cheque's account to its bank, bank to series, amount to clearing,
    // clearing to the next row; a cash line's account to its amount
    g.Row = 2;
    g.Col = 0;
    // A 0 opens the editor on the text the cell already has, here CH; a character code, as '5'
    // further down, starts it with that character instead.
    ASSERT_TRUE(v.MsflexGridEdt(0));
    EXPECT_EQ(v.txtEdit2.Text, "CH");
    EXPECT_EQ(v.txtEdit2.DataField, "MP_Cuenta");
    v.TxtEdit2_KeyDown(13);
    EXPECT_EQ(g.Col, 2);
    // From the bank, column 2, Enter goes to 4 and skips 3, the bank's name, which is not typed.
    v.EditKeyCode(13);
    EXPECT_EQ(g.Col, 4);
    g.Col = 7;
    v.EditKeyCode(13);
    EXPECT_EQ(g.Col, 8);
    // Clearing is the last stop of a line. Row 2 was the last one, so a row is appended (3 to 4
    // rows) and the caret lands on its account.
    v.EditKeyCode(13);
    EXPECT_EQ(g.Rows(), 4);
    EXPECT_EQ(g.Row, 3);
    EXPECT_EQ(g.Col, 0);
    g.Row = 1;
    g.Col = 0;
    v.EditKeyCode(13);
    EXPECT_EQ(g.Col, 7);
    // a typed amount committed into its cell; a foreign-currency amount opens no editor
    ASSERT_TRUE(v.MsflexGridEdt('5'));
    EXPECT_EQ(v.txtEdit2.Text, "5");
    v.txtEdit2.Text = "500";
    v.TxtEdit2_KeyDown(13);
    EXPECT_EQ(g.TextMatrix(1, 7), EnPantalla("500.00"));
    g.Row = 1;
    g.SetTextMatrix(1, 16, "2");
    g.Col = 7;
    // Refusing the editor also moves on: the call returns false and leaves the grid on row 2.
    EXPECT_FALSE(v.MsflexGridEdt(0));
    EXPECT_EQ(g.Row, 2);

    // Insert puts an empty line below; Delete removes a line, or empties the only one
    g.Row = 1;
    v.MsflexKey(45);
    EXPECT_EQ(g.Rows(), 5);
    EXPECT_EQ(g.TextMatrix(2, 0), "");
    EXPECT_EQ(g.TextMatrix(3, 0), "CH");
    // Row 1 is still the current one, so the EF line goes, not the empty one: 5 rows become 4 and
    // the empty line moves up to row 1.
    v.MsflexKey(46);
    EXPECT_EQ(g.Rows(), 4);
    EXPECT_EQ(g.TextMatrix(1, 0), "");
    // Heading plus one line. Delete then keeps the row and clears its text, so the grid is never
    // left without a line to type in.
    g.SetRows(2);
    g.SetTextMatrix(1, 0, "EF");
    g.Row = 1;
    v.MsflexKey(46);
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.TextMatrix(1, 0), "");
}

TEST_F(TotalesGrilla, ChequeDeCarteraElegidoYRepetido)
{
    db->exec("INSERT INTO V_TA_BANCOS (IDBANCO, DESCRIPCION) VALUES ('BNA', 'Banco Nacion')");
    // The stored number is split at the dash when loaded, X as series and 77 as number, and the
    // account 1110201 comes back as its payment code, CH.
    db->exec("INSERT INTO V_MV_CHEQUES (IdBanco, NroComprobanteBancario, CUENTA, Importe, Vencimiento, Clearing, Propio, "
             "EnCartera) VALUES ('BNA', 'X-77', '1110201', 120, '2026-07-01', 24, 0, 1)");
    int consultas = 0;
    // Plays the pick list: it counts the calls and answers with bank and number joined by a bar,
    // the form CmdConsultar takes apart.
    Dialogos().Consulta = [&](const CampoTotales& c) {
        ++consultas;
        EXPECT_EQ(c.Tag, "Serie");
        return QStringLiteral("BNA|X-77");
    };
    VentasTotales v;
    Venta(v);
    v.CargaSiHaceFalta();
    GrillaPagos& g = v.MSFlexGrid2;
    g.Row = 1;
    g.Col = 4;
    // Sets the editor up for column 4, which gives it the tag Serie that the pick list checks;
    // mControlEdicion then tells CmdConsultar which field is being consulted.
    v.TextPropiedades(v.txtEdit2, 4);
    v.mControlEdicion = &v.txtEdit2;
    v.CmdConsultar();                 // a sale: no cheque pick list
    EXPECT_EQ(consultas, 0);
    v.m.pEsProveedores = true;
    v.CmdConsultar();
    EXPECT_EQ(consultas, 1);
    EXPECT_EQ(g.TextMatrix(1, 0), "CH");
    EXPECT_EQ(g.TextMatrix(1, 2), "BNA");
    EXPECT_EQ(g.TextMatrix(1, 3), "Banco Nacion");
    EXPECT_EQ(g.TextMatrix(1, 4), "X");
    EXPECT_EQ(g.TextMatrix(1, 5), "77");
    EXPECT_EQ(g.TextMatrix(1, 8), "24");
    EXPECT_EQ(v.txtEdit2.Text, "CH");
    // the same cheque on a later line: the earlier line goes, the cheque stays where it was loaded
    g.SetRows(4);
    // The cheque already sits in row 1 and is now loaded in row 3. Removing row 1 shifts the new
    // line up, so it ends in row 2 and row 1 is an empty line.
    g.Row = 3;
    // The answer is queued first because the message comes up inside AgregaCheque.
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    v.AgregaCheque("BNA", "X-77");
    EXPECT_EQ(TestOperator().messages().last(), "El Cheque Informado Ya fue Cargado en la Fila 1");
    EXPECT_EQ(g.Row, 2);
    EXPECT_EQ(g.TextMatrix(2, 5), "77");
    EXPECT_EQ(g.TextMatrix(1, 5), "");
}

TEST_F(TotalesGrilla, VentanaQtMuestraElEstadoYCierraAlCancelar)
{
    VentasTotales v;
    Venta(v);
    v.m.pNoHabilitarMediosDePago = false;
    v.CargaSiHaceFalta();
    v.Visible = true;
    FrmMvVentasTotales f(v);
    EXPECT_EQ(f.windowTitle(), "Totales - Carga de Medios de Pago");
    bool hayTotal = false;
    for (QLineEdit* e : f.findChildren<QLineEdit*>())
        if (e->text() == EnPantalla("2420.00")) hayTotal = true;
    EXPECT_TRUE(hayTotal);
    auto* grilla = f.findChild<QTableWidget*>();
    ASSERT_TRUE(grilla);
    EXPECT_EQ(grilla->rowCount(), 1);
    EXPECT_EQ(grilla->horizontalHeaderItem(7)->text(), "Importe");
    // Set to true beforehand so that the final check proves Escape clears it.
    v.m.pAcepto = true;
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&f, &esc);
    EXPECT_FALSE(v.Visible);
    EXPECT_FALSE(v.m.pAcepto);
}

} // namespace

namespace {

TEST_F(TotalesGrilla, EquivalenciasContablesYBienesDeUso)
{
    // The code asked for is trimmed and matched regardless of case, and the value is trimmed too:
    // " nc " finds EQU_NC and gives NCV.
    Config("EQU_NC", " NCV ");
    Config("NUM_NC", "FC");
    VentasTotales v;
    EXPECT_EQ(v.FNTC(), "CB");
    EXPECT_EQ(v.ObtieneEQCpteCont(" nc "), "NCV");
    EXPECT_EQ(v.ObtieneEQCpteCont("FCC"), "");
    EXPECT_EQ(v.NumerarEnBaseA("NC"), "FC");
    // Without a NUM_ entry the code numbers itself, whereas a missing EQU_ entry gives an empty
    // text.
    EXPECT_EQ(v.NumerarEnBaseA("ND"), "ND");
    EXPECT_EQ(v.ObtieneTipoRegCont(), " ");

    db->exec("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, BIENES, Codigo_Deprec_Acumulada, Codigo_Deprec_Ejercicio) VALUES "
             "('1410101', 'Rodados', 1, '1410901', '5210101'), ('1410201', 'Muebles', 1, NULL, NULL), "
             "('1110901', 'Caja', 0, '9', '8')");
    struct Caso {
        // The first account carries trailing blanks and a null character and must still match
        // 1410101.
        QString cuenta;
        bool bien;
        const char *acum, *ejer;
    } casos[] = {
        {QString("1410101  ") + QChar(0), true, "1410901", "5210101"},
        {"1410201", true, "", ""},
        {"1110901", false, "9", "8"},
        {"9999", false, "", ""},
    };
    for (const Caso& c : casos) {
        // Both start as "x" to show that they are overwritten even when the answer is false: an
        // unknown account empties them, and 1110901, not an asset, still returns its 9 and 8.
        QString acum = "x", ejer = "x";
        EXPECT_EQ(v.EsBiendeUso(c.cuenta, acum, ejer), c.bien) << c.cuenta.toStdString();
        EXPECT_EQ(acum, c.acum);
        EXPECT_EQ(ejer, c.ejer);
    }
}

} // namespace

namespace {

TEST_F(TotalesGrilla, ResaltadoYTotalManual)
{
    VentasTotales v;
    Venta(v, "175");
    v.m.pTotalManual = true;
    v.CargaSiHaceFalta();
    v.TxtFields_GotFocus(1);                    // the discount percentage has no caption of its own
    EXPECT_EQ(v.EtiquetaResaltada, "");
    v.TxtFields_GotFocus(13);
    EXPECT_EQ(v.EtiquetaResaltada, "lblTotales(1)");
    v.TxtFields_LostFocus(13);
    EXPECT_EQ(v.EtiquetaResaltada, "");
    // The three subtotals add up to 175, so the partial and the net come to 175 and TOTAL to 175 +
    // 36.75 = 211.75.
    v.Campo("SubServicios").Text = "100";
    v.Campo("SubArticulos").Text = "50";
    v.Campo("SubOtrosConceptos").Text = "25";
    v.TxtFields_GotFocus(14);
    EXPECT_EQ(v.EtiquetaResaltada, "lbldescServicios");
    EXPECT_EQ(v.m.pParcial, C("175"));
    EXPECT_EQ(v.m.pNetoGravado, C("175"));
    EXPECT_FALSE(v.Campo("TOTAL").Locked);
    EXPECT_EQ(v.TextoDe("TOTAL"), EnPantalla("211.75"));
}

} // namespace

namespace {

TEST_F(TotalesGrilla, CargaAtajosCotizacionYTeclas)
{
    // One configured shortcut is enough to stop the automatic filling: position 3 gets EF and
    // position 0 stays empty.
    Config("MpMasUtilizados3", "EF");
    Config("ImprimeRecibo_" + ModGlobal::NombreEjecutable(), "1");
    VentasTotales v;
    Venta(v);
    v.m.pNoHabilitarMediosDePago = false;
    v.m.pCotizacion = C("1.5");
    v.CargaSiHaceFalta();
    EXPECT_EQ(v.Atajos[3].Tag, "EF");
    EXPECT_EQ(v.Atajos[3].Descripcion, "Efectivo ");
    EXPECT_EQ(v.Atajos[0].Tag, "");
    EXPECT_TRUE(v.ChkImprimeCobranza);
    EXPECT_EQ(v.Label2, "Medios de Pago - Cotizacion Moneda: " + EnPantalla("1.5"));
    EXPECT_TRUE(v.Label2Rojo);
    EXPECT_EQ(v.m.pTotalCobrarComanda, C("3630"));   // 2420 x 1.5 on the payment tab
    int k = 13;
    v.Form_KeyDown(k, 1);
    EXPECT_EQ(v.Tab, 0);
    EXPECT_EQ(k, 0);
    // The handler takes the key by reference and sets it to 0 once used, so it is loaded again for
    // the second press, which returns to the payment tab.
    k = 13;
    v.Form_KeyDown(k, 1);
    EXPECT_EQ(v.Tab, 1);
    v.ImgMP_Click(3);                 // the shortcut enters its payment means
    EXPECT_EQ(v.MSFlexGrid2.TextMatrix(1, 0), "EF");
    EXPECT_EQ(v.LblDescAux, "Efectivo");

    // without configured shortcuts the payment accounts fill them by description
    db->exec("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'MpMasUtilizados3'");
    // The row was deleted directly in the table; the reset makes w load without the old value.
    ModConfiguracion::ResetModConfiguracion();
    VentasTotales w;
    Venta(w);
    w.CargaSiHaceFalta();
    // Description order puts Cheques before Efectivo, although the account codes run the other
    // way.
    EXPECT_EQ(w.Atajos[0].Tag, "CH");
    EXPECT_EQ(w.Atajos[0].Descripcion, "Cheques de terceros  ");
    EXPECT_EQ(w.Atajos[1].Tag, "EF");
}

} // namespace

namespace {

TEST_F(TotalesGrilla, TotalTecleadoDerivaElNetoGravado)
{
    VentasTotales v;
    Venta(v, "1000");
    v.m.pPercepcionIBrutos = C("15");
    v.CargaSiHaceFalta();
    CampoTotales& total = v.Campo("TOTAL");
    // This sale does not set pTotalManual, so the field is unlocked directly.
    total.Locked = false;
    total.Text = "1300";
    v.TxtFields_KeyDown(v.IndiceCampo("TOTAL"), 13);
    EXPECT_EQ(total.Text, EnPantalla("1300.00"));
    EXPECT_EQ(v.TextoDe("NetoGravado"), EnPantalla("1075.00"));   // 1300 - 15 - 210
    // With the same perception and IVA the subtraction gives 100 - 15 - 210 = -125, which is cut
    // to 0.
    total.Text = "100";
    v.TxtFields_KeyDown(v.IndiceCampo("TOTAL"), 13);
    EXPECT_EQ(v.TextoDe("NetoGravado"), EnPantalla("0.00"));      // never below zero
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    total.Text = "-5";
    v.TxtFields_KeyDown(v.IndiceCampo("TOTAL"), 13);
    EXPECT_TRUE(v.ErrorValidacion());
    EXPECT_EQ(TestOperator().messages().last(), "Debe ingresar un positivo.");
}

} // namespace

} // namespace test_totales_form_grilla
