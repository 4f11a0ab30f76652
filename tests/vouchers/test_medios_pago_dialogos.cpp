/*
 * Exercises four payment dialogs: currency and rate, card data, instalments with surcharge, and
 * perceptions by province. Each has a state object that holds the texts and the rules, and a
 * window that shows that state; most rules are tested on the state alone, while focus, keys and
 * the keypad are tested through the window. Message boxes are answered from a queue in
 * TestOperator, which also records their texts, so the answers are queued before the step that
 * asks. Expected amounts go through EnPantalla, since the fields hold numbers in the workstation's
 * notation.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "EnPantalla.h"
#include "CfgMasUsadas.h"
#include "FrmCargaPercepciones.h"
#include "FrmCotiz.h"
#include "FrmCuotas.h"
#include "FrmDatosTarjeta.h"
#include "UCTecladoNum.h"
#include "VouchersFixture.h"

namespace test_medios_pago_dialogos {

class DialogosPagoTest : public VouchersDbTest {
protected:
    void SetUp() override
    {
        VouchersDbTest::SetUp();
        // A global setting that amounts such as "0.00" and "2551.50" below rely on, so it is set
        // for each test.
        ModCfgMasUsadas::gCantidadDecimales = QStringLiteral("2");
        // The blanks around Pesos check that the list of currencies is trimmed.
        db->exec(QStringLiteral("INSERT INTO TA_MONEDAS (CODIGO, DESCRIPCION) VALUES (1, ' Pesos '), (2, 'Dolares')"));
    }
};

// ---- currency and rate -------------------------------------------------------------------------------

TEST_F(DialogosPagoTest, CurrencyDialogAmountIsQuantityTimesRateAndTheRateIsChecked)
{
    // The currencies are read while the state is being built, so the rows must already be in the
    // table. The first one starts selected.
    EstadoCotiz e;
    EXPECT_EQ(e.Monedas, (QStringList{"Pesos", "Dolares"}));
    EXPECT_EQ(e.PosicionMoneda, 0);
    EXPECT_FALSE(e.Cancelar);
    // A stale amount, which leaving the rate field must replace.
    e.SetTexto(EstadoCotiz::Importe, QStringLiteral("5"));
    e.SetTexto(EstadoCotiz::Cotiz, EnPantalla("850.5"));
    e.PierdeFoco(EstadoCotiz::Cotiz);
    EXPECT_EQ(e.Texto(EstadoCotiz::Importe), EnPantalla("0.00")); // empty quantity
    e.SetTexto(EstadoCotiz::Cantidad, QStringLiteral("3"));
    // The accept key recomputes as leaving a field does: 3 x 850.5 = 2551.50.
    e.TeclaAceptar(EstadoCotiz::Cantidad);
    EXPECT_EQ(e.Texto(EstadoCotiz::Importe), EnPantalla("2551.50"));

    struct Caso { const char* cotiz; const char* mensaje; };
    for (Caso c : {Caso{"abc", "El campo cotización debe ser numérico"}, Caso{"", "El campo cotización debe ser numérico"},
                   Caso{"0", "La cotización no puede ser un Cero (0)"}}) {
        // Emptied on each turn, so that the recorded messages belong to this case alone.
        TestOperator().clear();
        TestOperator().answerMsgBox(MsgBoxResult::OK);
        e.SetTexto(EstadoCotiz::Cotiz, QString::fromLatin1(c.cotiz));
        EXPECT_FALSE(e.Aceptar()) << c.cotiz;
        EXPECT_EQ(TestOperator().messages(), QStringList{QString::fromUtf8(c.mensaje)});
        EXPECT_EQ(TestOperator().titles(), QStringList{"Aviso al operador"});
        // The mask drops the low four bits, so the check covers only the part of the style in
        // which Critical lies.
        EXPECT_EQ(TestOperator().shown().front().style & 0xF0, MsgBoxStyle::Critical);
    }
    TestOperator().clear();
    e.SetTexto(EstadoCotiz::Cotiz, QStringLiteral("1000"));
    // Position 1 is the second currency, whose code 2 is what the caller gets in Moneda.
    e.SeleccionaMoneda(1);
    EXPECT_TRUE(e.Aceptar());
    EXPECT_EQ(e.Moneda, QStringLiteral("2"));
    EXPECT_EQ(e.Cotizacion, Currency::fromInt(1000));
    EXPECT_FALSE(e.Cancelar);
    // The quantity of 3 has survived the refused rates, so the amount is 3 x 1000.
    EXPECT_EQ(e.Texto(EstadoCotiz::Importe), EnPantalla("3000.00"));
}

TEST_F(DialogosPagoTest, CurrencyDialogKeypadEditsTheFieldFocusedLast)
{
    EstadoCotiz& e = *new EstadoCotiz;
    FrmCotiz w(e);
    w.show();
    w.activateWindow();
    // Focus changes reach the fields only in an active window, so the test stops here if the
    // window can't become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    UCTecladoNum* k = w.UCTecladoNum1;
    // Before any field had the focus a key changes no field; the amount is still computed.
    QTest::mouseClick(k->Boton(9), Qt::LeftButton);
    EXPECT_TRUE(w.TxtCotiz->text().isEmpty());
    EXPECT_EQ(w.TxtImporte->text(), EnPantalla("0.00"));
    QTest::mouseClick(k->CmdAceptar(), Qt::LeftButton); // the next key starts a fresh entry
    e.SetTexto(EstadoCotiz::Cotiz, QStringLiteral("800"));
    e.SetTexto(EstadoCotiz::Cantidad, QStringLiteral("2"));
    // The texts were set on the state directly; this brings them to the window's fields.
    w.Refresca();
    // The rate takes the focus, then the keypad: its first key replaces the rate.
    w.TxtCotiz->setFocus();
    // Lets pending focus events arrive before the state is asked which field the keypad edits.
    QApplication::processEvents();
    EXPECT_EQ(e.CampoTeclado(), EstadoCotiz::Cotiz);
    QTest::mouseClick(k->Boton(9), Qt::LeftButton);
    QTest::mouseClick(k->Boton(0), Qt::LeftButton);
    QTest::mouseClick(k->Boton(0), Qt::LeftButton);
    // The 9 replaces 800 and the two zeros are appended, giving 900. With a quantity of 2 the
    // amount is 1800.
    EXPECT_EQ(w.TxtCotiz->text(), QStringLiteral("900"));
    EXPECT_EQ(w.TxtImporte->text(), EnPantalla("1800.00"));
    // The quantity takes the focus: the keypad's next keys are appended to its text.
    w.TxtCantidad->setFocus();
    QApplication::processEvents();
    // The keypad entry begun on the rate is still open, so the 5 is added to the 2 instead of
    // replacing it: 25 x 900 = 22500.
    QTest::mouseClick(k->Boton(5), Qt::LeftButton);
    EXPECT_EQ(w.TxtCantidad->text(), QStringLiteral("25"));
    EXPECT_EQ(w.TxtImporte->text(), EnPantalla("22500.00"));
    QTest::mouseClick(k->CmdAceptar(), Qt::LeftButton);
    EXPECT_EQ(w.TxtImporte->text(), EnPantalla("22500.00"));
    // Cancelar hides the dialog, leaves the texts and sets Cancelar.
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("CmdCancelar")), Qt::LeftButton);
    EXPECT_TRUE(e.Cancelar);
    EXPECT_TRUE(w.isHidden());
    EXPECT_EQ(e.Texto(EstadoCotiz::Cantidad), QStringLiteral("25"));
    delete &e;
}

// ---- card data ---------------------------------------------------------------------------------------

TEST_F(DialogosPagoTest, CardDialogReadsTheCardReaderAndAsksForTheObligatoryFields)
{
    // The account and card values are set first, because Cargar turns them into the title and the
    // field texts.
    EstadoDatosTarjeta e;
    e.pCodigoCta = QStringLiteral("1.1.04");
    e.pDescripcionCta = QStringLiteral("Visa");
    e.SocioNro = QStringLiteral("  ");
    e.Observaciones = QStringLiteral(" nota ");
    e.Cargar();
    FrmDatosTarjeta w(e);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(w.lblTarjeta->text(), QStringLiteral("1.1.04 - Visa"));
    EXPECT_EQ(w.TxtFields[EstadoDatosTarjeta::OBSERVACIONES]->text(), QStringLiteral("nota"));
    // The field has to take a whole reader's track before it is split, so the limit of ten digits
    // is applied by the accept key and not by the field's length.
    EXPECT_EQ(w.TxtFields[EstadoDatosTarjeta::SOCIO]->maxLength(), 200);
    // A reader's track, lower-case "%b": number and holder split, the focus on the coupon.
    QLineEdit* socio = w.TxtFields[EstadoDatosTarjeta::SOCIO];
    socio->setFocus();
    // The text between the prefix and the first "&" becomes the number, the text up to the second
    // "&" becomes the holder, and the rest is dropped.
    QTest::keyClicks(socio, QStringLiteral("%b4509123412341234&PEREZ/JUAN&2512101"));
    QTest::keyClick(socio, Qt::Key_Return);
    EXPECT_EQ(socio->text(), QStringLiteral("4509123412341234"));
    EXPECT_EQ(w.TxtFields[EstadoDatosTarjeta::OBSERVACIONES]->text(), QStringLiteral("PEREZ/JUAN"));
    EXPECT_TRUE(w.TxtFields[EstadoDatosTarjeta::CUPONNRO]->hasFocus());
    // A typed number longer than ten is cut to ten by an accept key.
    socio->setFocus();
    // The field now holds a plain number of 16 digits and no track, so this second accept takes
    // the path for typed numbers.
    QTest::keyClick(socio, Qt::Key_Return);
    EXPECT_EQ(socio->text(), QStringLiteral("4509123412"));
    // A track without a number before "&" is left alone.
    e.SetTexto(EstadoDatosTarjeta::SOCIO, QStringLiteral("%B1&X&"));
    // Nada means the window has nothing to do. The text has six characters, so the cut to ten
    // doesn't touch it either.
    EXPECT_EQ(e.TeclaAceptar(EstadoDatosTarjeta::SOCIO), EstadoDatosTarjeta::Nada);
    EXPECT_EQ(e.Texto(EstadoDatosTarjeta::SOCIO), QStringLiteral("%B1&X&"));
    e.SetTexto(EstadoDatosTarjeta::SOCIO, QStringLiteral("4509123412"));
    w.Refresca();

    // Aceptar with the coupon empty: the question; Yes stays, No accepts as they are.
    auto* aceptar = w.findChild<QPushButton*>(QStringLiteral("CmdAceptar"));
    // One answer for each of the two clicks below, in that order.
    TestOperator().answerMsgBox(MsgBoxResult::Yes).answerMsgBox(MsgBoxResult::No);
    QTest::mouseClick(aceptar, Qt::LeftButton);
    EXPECT_FALSE(w.isHidden());
    EXPECT_EQ(TestOperator().titles().value(0), QStringLiteral("Confirmacion"));
    EXPECT_TRUE(TestOperator().messages().value(0).startsWith(QStringLiteral("Los Campos Nro de Socio, Nro de Cupon")));
    QTest::mouseClick(aceptar, Qt::LeftButton);
    EXPECT_TRUE(w.isHidden());
    // Accepting copies the field texts to the members the caller reads; the coupon goes out empty
    // because the operator answered No.
    EXPECT_EQ(e.SocioNro, QStringLiteral("4509123412"));
    EXPECT_TRUE(e.CuponNro.isEmpty());
    EXPECT_EQ(e.Observaciones, QStringLiteral("PEREZ/JUAN"));
    // All obligatory fields filled: no question.
    e.SetTexto(EstadoDatosTarjeta::CUPONNRO, QStringLiteral("1"));
    e.SetTexto(EstadoDatosTarjeta::CUOTAS, QStringLiteral("1"));
    e.SetTexto(EstadoDatosTarjeta::AUTORIZACION, QStringLiteral("1"));
    // The remarks are not obligatory, so emptying them brings no question.
    e.SetTexto(EstadoDatosTarjeta::OBSERVACIONES, QString());
    EXPECT_EQ(e.Aceptar(), EstadoDatosTarjeta::Ocultar);
    // Esc presses Cancelar: the card values are emptied, the account stays.
    w.show();
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_TRUE(w.isHidden());
    EXPECT_TRUE(e.SocioNro.isEmpty());
    EXPECT_TRUE(e.Observaciones.isEmpty());
    // The caller still needs to know which account the cancelled data was for.
    EXPECT_EQ(e.pCodigoCta, QStringLiteral("1.1.04"));
}

// ---- instalments and surcharge -----------------------------------------------------------------------

class CuotasTest : public DialogosPagoTest {
protected:
    void SetUp() override
    {
        DialogosPagoTest::SetUp();
        // The plans go in unsorted to show that loading orders them. The row for OTRA must not
        // appear among the VISA plans.
        db->exec(QStringLiteral("INSERT INTO TA_MONEDAS_BILLETE (CUENTA, DENOMINACION, Recargo) VALUES "
                                "('VISA', 12, 20), ('VISA', 1, 0), ('VISA', 6, 10), ('VISA', 3, 5), ('OTRA', 2, 50)"));
        e.pCuenta = QStringLiteral("VISA");
        e.pTotalTjt = Currency::fromInt(1000);
        // The 50 of perceptions is part of the total of 1000, not an addition to it.
        e.pTotalPer = Currency::fromInt(50);
    }
    // Enters an instalment count the way the operator does: text first, then the check that runs
    // on leaving the field.
    void Cuotas(const QString& n)
    {
        e.SetTexto(EstadoCuotas::CUOTAS, n);
        e.CampoValida(EstadoCuotas::CUOTAS);
    }
    // Built before SetUp runs, so nothing from the database is in it until a test calls Cargar.
    EstadoCuotas e;
};

TEST_F(CuotasTest, PlanCoveringTheInstalmentsSetsTheSurcharge)
{
    e.Cargar();
    EXPECT_EQ(e.Titulo, QStringLiteral("TARJETA DE CREDITO VISA"));
    EXPECT_EQ(e.TxtBilletes[0], QStringLiteral("1"));
    // Sorted, the plans are 1, 3, 6 and 12. Places beyond the last plan stay empty.
    EXPECT_EQ(e.TxtBilletes[3], QStringLiteral("12"));
    EXPECT_TRUE(e.TxtBilletes[4].isEmpty());
    EXPECT_EQ(e.Texto(EstadoCuotas::TOTAL), QStringLiteral("1000"));
    EXPECT_EQ(e.Texto(EstadoCuotas::PERCEPCIONES), QStringLiteral("50"));
    EXPECT_TRUE(e.Texto(EstadoCuotas::RECARGO).isEmpty());
    // No plan has exactly 4 instalments, so the next larger one applies: 6, at position 2, with 10
    // %. That gives 1000 x 10 % = 100 and an amount of 1100.
    Cuotas(QStringLiteral("4"));
    EXPECT_FALSE(e.ErrorValidacion());
    EXPECT_TRUE(e.Resaltado[2]);
    // At this stage pRecargoTjt holds the percentage. Aceptar later replaces it with the surcharge
    // amount.
    EXPECT_EQ(e.pRecargoTjt, Currency::fromInt(10));
    EXPECT_EQ(e.Texto(EstadoCuotas::RECARGO), EnPantalla("100.00"));
    EXPECT_EQ(e.Texto(EstadoCuotas::IMPORTE), QStringLiteral("1100"));

    // Too many instalments: the message, every plan white, the earlier values kept.
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    // One more than the largest plan, so no plan covers it.
    Cuotas(QStringLiteral("13"));
    EXPECT_TRUE(e.ErrorValidacion());
    EXPECT_EQ(TestOperator().messages(), QStringList{"Cantidad de Cuotas incorrecto"});
    EXPECT_EQ(TestOperator().titles(), QStringList{"Aviso al operador..."});
    EXPECT_EQ(std::count(e.Resaltado.begin(), e.Resaltado.end(), true), 0);
    EXPECT_EQ(e.pRecargoTjt, Currency::fromInt(10));
    EXPECT_EQ(e.Texto(EstadoCuotas::RECARGO), EnPantalla("100.00"));
    // An empty count is treated like zero.
    for (const char* n : {"0", "-2", ""}) {
        TestOperator().clear();
        TestOperator().answerMsgBox(MsgBoxResult::OK);
        Cuotas(QString::fromLatin1(n));
        EXPECT_EQ(TestOperator().messages(), QStringList{"Debe ingresar un valor mayor a cero!!!"}) << n;
    }
}

TEST_F(CuotasTest, PerceptionsLeftOutOfTheBaseWhenConfigured)
{
    Config(QStringLiteral("NoIncluirPercepcionEnCoefTJT"), QStringLiteral("si"));
    e.Cargar();
    Cuotas(QStringLiteral("4"));
    // The base is 1000 - 50 = 950, so 10 % gives 95. The perceptions are still charged, hence 1000
    // + 95 in the amount.
    EXPECT_EQ(e.Texto(EstadoCuotas::RECARGO), EnPantalla("95.00"));
    EXPECT_EQ(e.Texto(EstadoCuotas::IMPORTE), QStringLiteral("1095"));
}

TEST_F(CuotasTest, AmountBelowTheTotalRecomputesTheSurcharge)
{
    e.Cargar();
    Cuotas(QStringLiteral("6"));
    struct Caso { const char* importe; const char* recargo; const char* mensaje; };
    // With 6 instalments the upper limit is 1100. Amounts from 1000 up to it keep the surcharge of
    // 100, and an amount below the total gets 10 % of itself: 500 gives 50, 500.5 gives 50.05.
    const Caso casos[] = {{"1050", "100.00", nullptr}, {"1100", "100.00", nullptr},
                          {"1100.01", "100.00", "Importe Incorrecto, no puede superar el total mas recargos"},
                          {"0", "100.00", "Debe ingresar un valor mayor a cero!!!"}, {"500", "50", nullptr},
                          {"500.5", "50.05", nullptr}};
    for (const Caso& c : casos) {
        TestOperator().clear();
        if (c.mensaje)
            TestOperator().answerMsgBox(MsgBoxResult::OK);
        // Puts back the surcharge of the 6-instalment plan, so that one case's result doesn't
        // become the next one's starting point.
        e.SetTexto(EstadoCuotas::RECARGO, EnPantalla("100.00"));
        e.SetTexto(EstadoCuotas::IMPORTE, EnPantalla(c.importe));
        e.CampoValida(EstadoCuotas::IMPORTE);
        EXPECT_EQ(e.Texto(EstadoCuotas::RECARGO), EnPantalla(c.recargo)) << c.importe;
        EXPECT_EQ(TestOperator().messages(), c.mensaje ? QStringList{QString::fromLatin1(c.mensaje)} : QStringList())
            << c.importe;
        // A refused amount stays in the field for the operator to correct.
        EXPECT_EQ(e.Texto(EstadoCuotas::IMPORTE), EnPantalla(c.importe));
    }
    // Accept takes the surcharge amount; cancel and the close box read as cancelled.
    e.Aceptar();
    EXPECT_TRUE(e.pAceptar);
    // The last case left 50.05 in the surcharge field, and that amount replaces the percentage of
    // 10.
    EXPECT_EQ(e.pRecargoTjt, Currency::fromString(QStringLiteral("50.05")));
    e.Cancelar();
    EXPECT_FALSE(e.pAceptar);
    // Cancelling must also clear the surcharge already accepted, or the caller could still add it.
    EXPECT_EQ(e.pRecargoTjt, Currency());
}

TEST_F(CuotasTest, WindowValidatesOnLeavingExceptTheAmountAndAcceptsWithF2)
{
    e.Cargar();
    FrmCuotas w(e);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QLineEdit* cuotas = w.TxtFields[EstadoCuotas::CUOTAS];
    QLineEdit* importe = w.TxtFields[EstadoCuotas::IMPORTE];
    cuotas->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(cuotas, QStringLiteral("3"));
    importe->setFocus(); // left with the mouse: validated
    QApplication::processEvents();
    // Three instalments match the 3-instalment plan exactly: 5 % of 1000 is 50.
    EXPECT_EQ(w.TxtFields[EstadoCuotas::RECARGO]->text(), EnPantalla("50.00"));
    EXPECT_EQ(importe->text(), QStringLiteral("1050"));
    // The amount left without the accept key is not validated.
    importe->setText(QString());
    QTest::keyClicks(importe, QStringLiteral("99999"));
    w.TxtFields[EstadoCuotas::SOCIO]->setFocus();
    QApplication::processEvents();
    // 99999 is far above the limit of 1050, so a message would be recorded here if leaving the
    // field had checked it.
    EXPECT_TRUE(TestOperator().messages().isEmpty());
    QTest::keyClick(&w, Qt::Key_F2);
    EXPECT_TRUE(e.pAceptar);
    EXPECT_EQ(e.pRecargoTjt, Currency::fromInt(50));
    EXPECT_TRUE(w.isHidden());
}

TEST_F(CuotasTest, AccountWithoutPlansRefusesEveryCount)
{
    // The quotes must be treated as part of the account code. If they changed the query, plans of
    // other accounts would appear below.
    e.pCuenta = QStringLiteral("SINPLAN' OR '1'='1");
    e.Cargar();
    for (const QString& b : e.TxtBilletes)
        EXPECT_TRUE(b.isEmpty());
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    // Even a single instalment needs a plan, so it is refused.
    Cuotas(QStringLiteral("1"));
    EXPECT_EQ(TestOperator().messages(), QStringList{"Cantidad de Cuotas incorrecto"});
}

// ---- perceptions by province -------------------------------------------------------------------------

class PercepcionesTest : public DialogosPagoTest {
protected:
    void SetUp() override
    {
        DialogosPagoTest::SetUp();
        // The perceptions state is shared and outlives a test. Unloading it and assigning a fresh
        // one keeps entries and totals of an earlier test out of this one.
        DescargaCargaPercepciones();
        CargaPercepciones() = EstadoCargaPercepciones();
        // XXAR-B ends like AR-B, which makes the two provinces share an entry, and AR-S has no
        // name and must be skipped.
        db->exec(QStringLiteral("INSERT INTO TA_ESTADOS (codigo, Descripcion) VALUES ('AR-B', 'Buenos Aires'), "
                                "('AR-X', 'Cordoba'), ('XXAR-B', 'Otra B'), ('AR-S', NULL)"));
    }
    void TearDown() override
    {
        // The handler is removed so that a later test opening this dialog doesn't run it.
        SetMostradorCargaPercepciones(nullptr);
        DescargaCargaPercepciones();
        DialogosPagoTest::TearDown();
    }
    // Matches by the start of the text, because each list text is the name followed by blanks and
    // the code. Returns -1 when nothing matches, the same value the state uses for no selection.
    static int Indice(const EstadoCargaPercepciones& e, const QString& descripcion)
    {
        for (int i = 0; i < e.Provincias.size(); ++i)
            if (e.Provincias[i].startsWith(descripcion))
                return i;
        return -1;
    }
    // Does what the operator does for one entry: choose the province, type the amount, add it.
    static void Agrega(EstadoCargaPercepciones& e, const QString& provincia, const QString& importe)
    {
        e.ProvinciaSeleccionada = Indice(e, provincia);
        e.TxtImporte = importe;
        e.Agregar();
    }
};

TEST_F(PercepcionesTest, ProvincesListedOnceAndSummedOnAccept)
{
    EstadoCargaPercepciones& e = CargaPercepciones();
    SetMostradorCargaPercepciones([](EstadoCargaPercepciones& s) {
        Agrega(s, QStringLiteral("Buenos Aires"), QStringLiteral("100"));
        Agrega(s, QStringLiteral("Buenos Aires"), QStringLiteral("150"));
        Agrega(s, QStringLiteral("Cordoba"), EnPantalla("12.50"));
        Agrega(s, QStringLiteral("Otra B"), QStringLiteral("-20"));
        s.Aceptar();
    });
    MuestraCargaPercepciones();
    EXPECT_EQ(e.Provincias.size(), 3); // the province without a name adds nothing
    EXPECT_EQ(e.Provincias[0], QStringLiteral("Buenos Aires") + QString(200, ' ') + QStringLiteral("AR-B"));
    // Codes ending alike share one entry; the amount is replaced, kept as typed.
    ASSERT_EQ(e.Entradas.size(), 2);
    // The province chosen last was XXAR-B, but the entry is kept under AR-B. Its description and
    // amount come from that last addition.
    EXPECT_EQ(e.Entradas[0].Provincia, QStringLiteral("AR-B"));
    EXPECT_EQ(e.Entradas[0].Descripcion, QStringLiteral("Otra B"));
    EXPECT_EQ(e.Entradas[0].Percepcion, QStringLiteral("-20"));
    EXPECT_EQ(e.Entradas[1].Percepcion, EnPantalla("12.50"));
    EXPECT_TRUE(e.pAcepto);
    // 12.50 - 20 = -7.5, so a negative amount is accepted and lowers the total.
    EXPECT_EQ(e.pTotalPercepciones, Currency::fromString(QStringLiteral("-7.5"))); // the typed amount in full
    // The selection and amount are blank again, ready for the next opening.
    EXPECT_EQ(e.ProvinciaSeleccionada, -1);
    EXPECT_TRUE(e.TxtImporte.isEmpty());

    // Cancel keeps the entries for the next opening, which does not load again.
    SetMostradorCargaPercepciones([](EstadoCargaPercepciones& s) {
        Agrega(s, QStringLiteral("Cordoba"), QStringLiteral("30"));
        s.Cancelar();
    });
    MuestraCargaPercepciones();
    EXPECT_FALSE(e.pAcepto);
    // The 30 for Cordoba is already in the list, but the total changes only on accept.
    EXPECT_EQ(e.pTotalPercepciones, Currency::fromString(QStringLiteral("-7.5")));
    SetMostradorCargaPercepciones([](EstadoCargaPercepciones& s) { s.Aceptar(); });
    MuestraCargaPercepciones();
    // Accepting without adding anything sums what the cancelled opening left: 30 - 20 = 10.
    EXPECT_EQ(e.pTotalPercepciones, Currency::fromInt(10));
}

TEST_F(PercepcionesTest, MessagesForMissingProvinceAmountAndSelection)
{
    EstadoCargaPercepciones& e = CargaPercepciones();
    // Loaded by hand, since this test doesn't go through MuestraCargaPercepciones.
    e.Cargar();
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    // A valid amount, so that the missing province is the only thing to complain about.
    e.TxtImporte = QStringLiteral("10");
    e.Agregar();
    EXPECT_EQ(TestOperator().messages(),
              QStringList{"Debe seleccionar una provincia, verifiquelo y vuelva a intentarlo!!!"});
    for (const char* malo : {"abc", "0", "0.00", ""}) {
        TestOperator().clear();
        TestOperator().answerMsgBox(MsgBoxResult::OK);
        Agrega(e, QStringLiteral("Cordoba"), QString::fromLatin1(malo));
        EXPECT_EQ(TestOperator().messages(),
                  QStringList{"Debe Informar un importe, verifiquelo y vuelva a intentarlo!!!"})
            << malo;
        EXPECT_EQ(TestOperator().titles(), QStringList{"Aviso al operador!!!"});
    }
    EXPECT_TRUE(e.Entradas.isEmpty());
    Agrega(e, QStringLiteral("Cordoba"), QStringLiteral("5"));
    TestOperator().clear();
    // Answers in the order of the three deletions: OK to the missing selection, No to the first
    // question, Yes to the second.
    TestOperator().answerMsgBox(MsgBoxResult::OK).answerMsgBox(MsgBoxResult::No).answerMsgBox(MsgBoxResult::Yes);
    e.EntradaSeleccionada = -1;
    e.Eliminar();
    e.EntradaSeleccionada = 0;
    e.Eliminar();
    EXPECT_EQ(e.Entradas.size(), 1);
    // Answering No keeps the selection, so the same entry can be deleted without choosing it
    // again.
    e.Eliminar();
    EXPECT_TRUE(e.Entradas.isEmpty());
    EXPECT_EQ(TestOperator().messages(),
              (QStringList{"Debe seleccionar un item para poder eliminarlo", "Realmente desea eliminar el item seleccionado?",
                           "Realmente desea eliminar el item seleccionado?"}));
    e.Aceptar();
    EXPECT_TRUE(e.pAcepto);
    // Accepting an empty list is allowed and gives a total of zero.
    EXPECT_EQ(e.pTotalPercepciones, Currency());
}

TEST_F(PercepcionesTest, WindowEnterAddsAndF2Accepts)
{
    EstadoCargaPercepciones& e = CargaPercepciones();
    e.Cargar();
    FrmCargaPercepciones w(e);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // The combo box lists the provinces in the state's order, so an index into the state also
    // serves here.
    w.CmbProvincias->setCurrentIndex(Indice(e, QStringLiteral("Cordoba")));
    w.txtImporte->setFocus();
    QTest::keyClicks(w.txtImporte, EnPantalla("42.5"));
    QTest::keyClick(w.txtImporte, Qt::Key_Return);
    ASSERT_EQ(w.LstPercepciones->topLevelItemCount(), 1);
    EXPECT_EQ(w.LstPercepciones->topLevelItem(0)->text(0), QStringLiteral("AR-X"));
    // The amount is shown as typed, without a second decimal.
    EXPECT_EQ(w.LstPercepciones->topLevelItem(0)->text(2), EnPantalla("42.5"));
    EXPECT_TRUE(w.txtImporte->text().isEmpty());
    // The focus goes back to the province, so that the next one can be entered from the keyboard.
    EXPECT_TRUE(w.CmbProvincias->hasFocus());
    // Sent to the combo box, which shows that F2 works while a field has the focus.
    QTest::keyClick(w.CmbProvincias, Qt::Key_F2);
    EXPECT_TRUE(e.pAcepto);
    EXPECT_EQ(e.pTotalPercepciones, Currency::fromString(QStringLiteral("42.5")));
    EXPECT_TRUE(w.isHidden());
}

} // namespace test_medios_pago_dialogos
