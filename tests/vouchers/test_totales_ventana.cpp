#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "CfgMasUsadas.h"
#include "EnPantalla.h"
#include "FrmCuotas.h"
#include "FrmMvVentasTotales.h"
#include "LocaleOperador.h"
#include "ModFormato.h"
#include "TextosImporte.h"
#include "TotalesFixture.h"
#include "VentasTotales.h"

namespace test_totales_ventana {

namespace {

Currency C(const char* t) { return Currency::fromString(QString::fromLatin1(t)); }

// The totals window on screen, with the program's own payment-means predicates and dialogs, over
// a sale with no cash account configured: the whole amount stays missing until a line pays it.
class TotalesVentana : public TotalesTest {
protected:
    void SetUp() override
    {
        TotalesTest::SetUp();
        db->exec("INSERT INTO MA_CUENTAS (CODIGO, CODIGOOPCIONAL, DESCRIPCION, MedioDePago) VALUES "
                 "('1110101', 'EF', 'Efectivo', 'EF'), ('1110301', 'TJ', 'Tarjeta Visa', 'TJ')");
        db->exec("UPDATE MA_CUENTAS SET NoPideDatosTarjeta = 1 WHERE CODIGOOPCIONAL = 'TJ'");
        db->exec("INSERT INTO TA_MONEDAS_BILLETE (CUENTA, DENOMINACION, Recargo) VALUES ('1110301', 1, 0), ('1110301', 3, 10)");
        previos = SetDialogosTotales({});
        InstalaVentasTotales();
        presentadorPrevio = VentasTotales::SetPresentador({});
        SetFabricaVentanaTotales({});
    }
    void TearDown() override
    {
        SetMostradorCuotas({});
        SetDialogosTotales(std::move(previos));
        VentasTotales::SetPresentador(std::move(presentadorPrevio));
        TotalesTest::TearDown();
    }
    // An untaxed sale of the amount given, its payment tab open.
    void Venta(VentasTotales& v, const char* importe)
    {
        v.m.pParcial = C(importe);
        v.m.pRepuestosSinIVA = C(importe);
        v.m.pNetoNoGravado = C(importe);
        v.m.pAlicIVA = "21";
        v.m.pCondicionIVA = "1";
        v.m.pNoHabilitarMediosDePago = false;
        v.CargaSiHaceFalta();
        v.Visible = true;
    }
    static QLineEdit* Caja(QWidget& w, const char* nombre) { return w.findChild<QLineEdit*>(QString::fromLatin1(nombre)); }
    // The window active, a payment's code typed in the quick entry and Enter: the amount box.
    static QLineEdit* CodigoTecleado(FrmMvVentasTotales& f, const char* codigo)
    {
        f.show();
        f.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        QLineEdit* caja = Caja(f, "TxtAux1");
        caja->setFocus();
        QTest::keyClicks(caja, QString::fromLatin1(codigo));
        QTest::keyClick(caja, Qt::Key_Return);
        return Caja(f, "TxtAux2");
    }
    static QString Celda(FrmMvVentasTotales& f, int fila, int col)
    {
        auto* g = f.findChild<QTableWidget*>();
        return g && g->item(fila, col) ? g->item(fila, col)->text() : QString();
    }

    DialogosTotales previos;
    VentasTotales::Presentador presentadorPrevio;
};

// The operator types a card's code where the amount missing reads with thousands: the instalments
// dialog proposes that amount, and its texts and the card line come out in the workstation's marks.
TEST_F(TotalesVentana, TarjetaConFaltanteConMilesProponeElImporteExacto)
{
    LocaleOperador es;
    if (!es.Disponible()) GTEST_SKIP() << "es_AR.UTF-8 no instalado";
    VentasTotales v;
    Venta(v, "1234.56");
    ASSERT_EQ(v.lblVuelto, "Faltante: 1.234,56");

    Currency propuesto;
    QString importe, recargo, total;
    SetMostradorCuotas([&](EstadoCuotas& e) {
        propuesto = e.pTotalTjt;
        FrmCuotas d(e);
        d.show();
        QLineEdit* cuotas = d.TxtFields[EstadoCuotas::CUOTAS];
        cuotas->setFocus();
        QTest::keyClicks(cuotas, "3");
        QTest::keyClick(cuotas, Qt::Key_Return);
        importe = d.TxtFields[EstadoCuotas::IMPORTE]->text();
        recargo = d.TxtFields[EstadoCuotas::RECARGO]->text();
        total = d.TxtFields[EstadoCuotas::TOTAL]->text();
        QTest::keyClick(&d, Qt::Key_F2);
    });
    FrmMvVentasTotales f(v);
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QLineEdit* codigo = Caja(f, "TxtAux1");
    codigo->setFocus();
    QTest::keyClicks(codigo, "TJ");
    QTest::keyClick(codigo, Qt::Key_Return);

    EXPECT_EQ(propuesto, C("1234.56"));
    EXPECT_EQ(total, "1234,56");
    EXPECT_EQ(recargo, "123,46");   // 10 % of the amount, two decimals
    EXPECT_EQ(importe, "1358,02");
    // the surcharged line completes itself, and reads back as what it shows
    EXPECT_EQ(Celda(f, 0, GrillaPagos::Importe), "1358,02");
    EXPECT_EQ(Celda(f, 0, GrillaPagos::Observaciones), "@123,46");
    EXPECT_EQ(v.TxtImporteRecargo, "123,46");
    EXPECT_EQ(v.lblVuelto, "Su vuelto: 0,00");
}

// A code and Enter move the caret to the amount; the amount and Enter complete the line and bring
// it back to the code, as the operator types them one after another.
TEST_F(TotalesVentana, CodigoYEnterLlevanAlImporteYElImporteVuelveAlCodigo)
{
    VentasTotales v;
    Venta(v, "1000");
    FrmMvVentasTotales f(v);
    QLineEdit* codigo = Caja(f, "TxtAux1");
    QLineEdit* monto = CodigoTecleado(f, "EF");
    EXPECT_EQ(QApplication::focusWidget(), monto);
    QTest::keyClicks(monto, EnPantalla("600.5"));
    QTest::keyClick(monto, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), codigo);
    EXPECT_EQ(Celda(f, 0, GrillaPagos::Importe), EnPantalla("600.50"));
    EXPECT_EQ(v.lblVuelto, "Faltante: " + EnPantalla("399.50"));
    // the amount box without a code sends the caret back to the code
    monto->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), codigo);
}

// The texts the window writes from an amount, read back as that amount, in the operator's locale.
TEST_F(TotalesVentana, TextosDeImportesEnElLocaleDelOperador)
{
    LocaleOperador es;
    if (!es.Disponible()) GTEST_SKIP() << "es_AR.UTF-8 no instalado";
    ModCfgMasUsadas::gMaxDto = C("12.5");
    VentasTotales v;
    Venta(v, "1000");
    v.m.pCotizacion = C("1.5");
    v.Form_Load();
    EXPECT_EQ(v.Label2, "Medios de Pago - Cotizacion Moneda: 1,5");
    CampoTotales& dto = v.Campo(QStringLiteral("PorcentDescuento"));
    dto.Text = "13";
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    v.CampoValida(dto);
    EXPECT_EQ(TestOperator().messages().last(), "* No se puede ingresar un descuento mayor al 12,5 %");
    // a cheque's stored amount in its payment line
    db->exec("INSERT INTO V_MV_CHEQUES (IdBanco, NroComprobanteBancario, Importe, EnCartera) VALUES ('BP1', '1-77', 1500.25, 1)");
    v.MSFlexGrid2.Row = 1;
    v.AgregaCheque("BP1", "1-77");
    EXPECT_EQ(v.MSFlexGrid2.TextMatrix(1, GrillaPagos::Importe), "1500,25");
}

// An amount of the voucher is kept at the configured decimals (two here): the cell shows the table's
// amount so rounded, and holds what it shows.
::testing::AssertionResult ImporteDeLinea(const QString& mostrado, const QString& tenido, const ImporteTecleado& t)
{
    Currency visto, guardado;
    if (!ModFormato::LeeImporte(mostrado, visto) || !ModFormato::LeeImporte(tenido, guardado) || visto != guardado)
        return ::testing::AssertionFailure() << t.tecleado << " shows " << mostrado.toStdString() << ", holds " << tenido.toStdString();
    const Currency diferencia = visto - ImporteEsperado(t);
    if (diferencia > Currency::fromString(QStringLiteral("0.005")) || diferencia < Currency::fromString(QStringLiteral("-0.005")))
        return ::testing::AssertionFailure() << t.tecleado << " shows " << mostrado.toStdString() << ", not " << t.importe;
    return ::testing::AssertionSuccess();
}

// Every text of the table typed through the keys into the payment's amount box, into the amount
// cell of the payment line and into the discount percentage: the line holds the amount it shows,
// the table's at two decimals; the percentage shows the table's amount and is the one applied, or
// is refused for a limit of its own (a discount above 100 %).
TEST_F(TotalesVentana, EveryAmountTypedIsTheOneShown)
{
    ModCfgMasUsadas::gMaxDto = Currency::fromInt(100);
    for (const ImporteTecleado& tabla : kImportesTecleados) {
        SCOPED_TRACE(tabla.tecleado);
        VentasTotales v;
        Venta(v, "100000");
        FrmMvVentasTotales f(v);
        QLineEdit* monto = CodigoTecleado(f, "EF");
        ASSERT_EQ(QApplication::focusWidget(), monto);
        TestOperator().clear();
        TestOperator().answerMsgBox(MsgBoxResult::OK);
        for (QChar k : QString::fromLatin1(tabla.tecleado)) QTest::keyClick(monto, k.toLatin1());
        EXPECT_TRUE(TomoImporte(monto->text(), QString(), tabla));
        QTest::keyClick(monto, Qt::Key_Return);
        QString mensaje = TestOperator().messages().value(0);
        TestOperator().clear();
        if (mensaje.isEmpty())
            EXPECT_TRUE(ImporteDeLinea(Celda(f, 0, GrillaPagos::Importe), v.MSFlexGrid2.TextMatrix(1, GrillaPagos::Importe), tabla));
        else
            EXPECT_TRUE(TomoImporte(monto->text(), mensaje, tabla));

        // The line's amount typed on its cell: the key replaces the text.
        auto* g = f.findChild<QTableWidget*>();
        g->setFocus();
        g->setCurrentCell(0, GrillaPagos::Importe);
        TestOperator().answerMsgBox(MsgBoxResult::OK);
        const QString texto = QString::fromLatin1(tabla.tecleado);
        for (QChar k : texto) QTest::keyClick(QApplication::focusWidget(), k.toLatin1());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        mensaje = TestOperator().messages().value(0);
        TestOperator().clear();
        if (mensaje.isEmpty())
            EXPECT_TRUE(ImporteDeLinea(Celda(f, 0, GrillaPagos::Importe), v.MSFlexGrid2.TextMatrix(1, GrillaPagos::Importe), tabla));
        else
            EXPECT_TRUE(TomoImporte(Celda(f, 0, GrillaPagos::Importe), mensaje, tabla));

        // The discount percentage on the totals tab.
        QLineEdit* dto = nullptr;
        for (QLineEdit* e : f.findChildren<QLineEdit*>())
            if (e->property("indice").isValid() && e->property("indice").toInt() == v.IndiceCampo(QStringLiteral("PorcentDescuento")))
                dto = e;
        ASSERT_TRUE(dto);
        f.findChild<QTabWidget*>()->setCurrentIndex(0);
        TestOperator().answerMsgBox(MsgBoxResult::OK);
        TecleaEnCampo(dto, texto);
        EXPECT_TRUE(TomoImporte(dto->text(), QString(), tabla));
        QTest::keyClick(dto, Qt::Key_Return);
        mensaje = TestOperator().messages().value(0);
        TestOperator().clear();
        EXPECT_TRUE(TomoImporte(dto->text(), mensaje, tabla));
        if (mensaje.isEmpty()) {
            EXPECT_EQ(Currency::fromDouble(v.m.pDescuento), ImporteEsperado(tabla));
        }
        v.Visible = false;
        f.close();
    }
}

} // namespace

} // namespace test_totales_ventana
