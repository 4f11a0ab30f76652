#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "CfgMasUsadas.h"
#include "EnPantalla.h"
#include "FrmCargaPercepciones.h"
#include "FrmCotiz.h"
#include "FrmCuotas.h"
#include "FrmDatosTarjeta.h"
#include "TextosImporte.h"
#include "UCTecladoNum.h"
#include "VouchersFixture.h"

namespace test_importes_pagos {

namespace {

// The payment dialogs over two currencies, the card plans of VISA (1, 3, 6 and 12 instalments) and
// the provinces of the perceptions.
class ImportesPagos : public VouchersDbTest {
protected:
    void SetUp() override
    {
        VouchersDbTest::SetUp();
        ModCfgMasUsadas::gCantidadDecimales = QStringLiteral("2");
        db->exec("INSERT INTO TA_MONEDAS (CODIGO, DESCRIPCION) VALUES (1, 'Pesos'), (2, 'Dolares')");
        db->exec("INSERT INTO TA_MONEDAS_BILLETE (CUENTA, DENOMINACION, Recargo) VALUES "
                 "('VISA', 12, 20), ('VISA', 1, 0), ('VISA', 6, 10), ('VISA', 3, 5)");
        db->exec("INSERT INTO TA_ESTADOS (CODIGO, DESCRIPCION) VALUES ('AR-X', 'Cordoba')");
    }
};

} // namespace

// The rate and the quantity of a currency payment: each field shows the table's amount, the
// dialog's amount is their product and the rate accepted is the one shown.
TEST_F(ImportesPagos, CurrencyRateAndQuantityTakeWhatTheyShow)
{
    for (const ImporteTecleado& tabla : kImportesTecleados) {
        SCOPED_TRACE(tabla.tecleado);
        EstadoCotiz e;
        FrmCotiz w(e);
        w.show();
        TecleaEnCampo(w.TxtCotiz, QString::fromLatin1(tabla.tecleado));
        EXPECT_TRUE(TomoImporte(w.TxtCotiz->text(), QString(), tabla));
        TecleaEnCampo(w.TxtCantidad, QString::fromLatin1(tabla.tecleado));
        EXPECT_TRUE(TomoImporte(w.TxtCantidad->text(), QString(), tabla));
        QTest::keyClick(w.TxtCantidad, Qt::Key_Return);
        const Currency v = ImporteEsperado(tabla);
        EXPECT_EQ(ModFormato::ValorImporte(w.TxtImporte->text()), (v * v).round(2));
        QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("CmdOK")), Qt::LeftButton);
        EXPECT_EQ(e.Cotizacion, v);
        EXPECT_TRUE(w.isHidden());
    }
    // A pasted quantity that is no number is refused naming the field, not taken for 0.
    EstadoCotiz e;
    FrmCotiz w(e);
    w.show();
    TecleaEnCampo(w.TxtCotiz, QStringLiteral("900"));
    w.TxtCantidad->setFocus();
    QApplication::clipboard()->setText(QStringLiteral("1,234,5"));
    QTest::keyClick(w.TxtCantidad, Qt::Key_V, Qt::ControlModifier);
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("CmdOK")), Qt::LeftButton);
    ASSERT_EQ(TestOperator().messages().size(), 1);
    EXPECT_TRUE(TestOperator().messages()[0].startsWith(QString::fromUtf8("Cantidad: «1,234,5» no es un número.")))
        << TestOperator().messages()[0].toStdString();
    EXPECT_FALSE(w.isHidden());
}

// The instalments and the amount to charge of a card payment: the field shows the table's amount or
// refuses it for a limit of its own (instalments are whole and covered by a plan, the amount above
// zero and within the total and its surcharge); a refused text is selected for the next key.
TEST_F(ImportesPagos, InstalmentsAndAmountTakeWhatTheyShowOrRefuse)
{
    for (const ImporteTecleado& tabla : kImportesTecleados) {
        SCOPED_TRACE(tabla.tecleado);
        EstadoCuotas e;
        e.pCuenta = QStringLiteral("VISA");
        e.pTotalTjt = Currency::fromInt(2000);
        e.Cargar();
        FrmCuotas w(e);
        w.show();
        QLineEdit* cuotas = w.TxtFields[EstadoCuotas::CUOTAS];
        QLineEdit* importe = w.TxtFields[EstadoCuotas::IMPORTE];
        QString m = TecleaYAcepta(cuotas, QString::fromLatin1(tabla.tecleado));
        EXPECT_TRUE(TomoImporte(cuotas->text(), m, tabla));
        if (!m.isEmpty()) {
            EXPECT_EQ(cuotas->selectedText(), cuotas->text());
            EXPECT_EQ(TecleaYAcepta(cuotas, QStringLiteral("6")), QString());
        }
        m = TecleaYAcepta(importe, QString::fromLatin1(tabla.tecleado));
        EXPECT_TRUE(TomoImporte(importe->text(), m, tabla));
        if (m.isEmpty()) EXPECT_EQ(ModFormato::ValorImporte(e.Texto(EstadoCuotas::IMPORTE)), ImporteEsperado(tabla));
        else EXPECT_EQ(importe->selectedText(), importe->text());
    }
}

// The instalments of the card data: a whole number, or refused naming the field.
TEST_F(ImportesPagos, CardInstalmentsAreAWholeNumberAsShown)
{
    for (const ImporteTecleado& tabla : kImportesTecleados) {
        SCOPED_TRACE(tabla.tecleado);
        EstadoDatosTarjeta e;
        e.pCodigoCta = QStringLiteral("1.1.04");
        e.Cargar();
        FrmDatosTarjeta w(e);
        w.show();
        QLineEdit* cuotas = w.TxtFields[EstadoDatosTarjeta::CUOTAS];
        const QString m = TecleaYAcepta(cuotas, QString::fromLatin1(tabla.tecleado));
        EXPECT_TRUE(TomoImporte(cuotas->text(), m, tabla));
        if (!m.isEmpty()) {
            EXPECT_TRUE(m.startsWith(QStringLiteral("Cuotas: "))) << m.toStdString();
            EXPECT_EQ(cuotas->selectedText(), cuotas->text());
        }
    }
}

// A perception's amount: the list shows the table's amount and the total accepted is the sum of the
// amounts shown.
TEST_F(ImportesPagos, PerceptionAmountsAreTheOnesShown)
{
    for (const ImporteTecleado& tabla : kImportesTecleados) {
        SCOPED_TRACE(tabla.tecleado);
        EstadoCargaPercepciones e;
        e.Cargar();
        FrmCargaPercepciones w(e);
        w.show();
        w.CmbProvincias->setCurrentIndex(0);
        TecleaEnCampo(w.txtImporte, QString::fromLatin1(tabla.tecleado));
        EXPECT_TRUE(TomoImporte(w.txtImporte->text(), QString(), tabla));
        QTest::keyClick(w.txtImporte, Qt::Key_Return);
        ASSERT_EQ(w.LstPercepciones->topLevelItemCount(), 1);
        EXPECT_TRUE(TomoImporte(w.LstPercepciones->topLevelItem(0)->text(2), QString(), tabla));
        QTest::keyClick(w.CmbProvincias, Qt::Key_F2);
        EXPECT_EQ(e.pTotalPercepciones, ImporteEsperado(tabla));
    }
}

// The keypad's point key is a "." key: the decimal mark once, and after the grouped form the
// windows show the number turns plain; typed on the keyboard the same rule holds.
TEST_F(ImportesPagos, TheKeypadsPointIsTheDecimalMarkOnce)
{
    UCTecladoNum k;
    k.show();
    for (int b : {1, 10, 5, 10, 0})
        QTest::mouseClick(k.Boton(b), Qt::LeftButton);
    EXPECT_EQ(k.findChild<QLineEdit*>(QStringLiteral("TxtImporte"))->text(), EnPantalla("1.50"));
    k.SetImporte(EnPantallaConMiles("1,234"));
    QTest::mouseClick(k.Boton(10), Qt::LeftButton);
    QTest::mouseClick(k.Boton(5), Qt::LeftButton);
    QLineEdit* txt = k.findChild<QLineEdit*>(QStringLiteral("TxtImporte"));
    EXPECT_EQ(txt->text(), EnPantalla("1234.5"));
    for (const ImporteTecleado& tabla : kImportesTecleados) {
        SCOPED_TRACE(tabla.tecleado);
        TecleaEnCampo(txt, QString::fromLatin1(tabla.tecleado));
        EXPECT_TRUE(TomoImporte(txt->text(), QString(), tabla));
    }
}

} // namespace test_importes_pagos
