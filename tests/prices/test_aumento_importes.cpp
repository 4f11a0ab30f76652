#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "AumentoFixture.h"
#include "EnPantalla.h"
#include "ModFormato.h"
#include "Operator.h"
#include "TextosImporte.h"
#include "frmActualizacionListasEnlazadas.h"
#include "frmAumentoBorradorPrecios.h"

namespace test_aumento_importes {

using namespace modAplicarAumento;

// Every text of the table typed into the increase dialog's two percentages: the engine gets the
// amount the field shows (or the field refuses it, a percentage of zero or below); "0.500" is half
// a percent, never 500.
TEST_F(AumentoDb, ThePercentageTypedReachesTheEngineAsTheFieldShowsIt)
{
    frmAumentoBorradorPrecios f(&grilla);
    f.Form_Load();
    f.show();
    Marca(f.lstListas, {"L-1"});
    std::vector<double> recibidos;
    auto previo = frmAumentoBorradorPrecios::SetMotor(
        [&](double& p, const QString&, QLabel*, QString&, const QVariant&, const QString&) { recibidos.push_back(p); });
    for (const ImporteTecleado& tabla : kImportesTecleados) {
        for (QLineEdit* campo : {f.txtAumento, f.TxtUtilidad}) {
            SCOPED_TRACE(std::string(tabla.tecleado) + " " + campo->objectName().toStdString());
            recibidos.clear();
            TecleaEnCampo(campo, QString::fromLatin1(tabla.tecleado));
            QTest::mouseClick(campo == f.txtAumento ? f.cmdAplicar : f.CmdAsignar, Qt::LeftButton);
            const QString rechazo = recibidos.empty() ? f.lblEstado->text() : QString();
            EXPECT_TRUE(TomoImporte(campo->text(), rechazo, tabla));
            if (ImporteEsperado(tabla) > Currency()) {
                ASSERT_EQ(recibidos.size(), 1u) << f.lblEstado->text().toStdString();
                EXPECT_EQ(Currency::fromDouble(recibidos[0]), ImporteEsperado(tabla));
            }
        }
    }
    frmAumentoBorradorPrecios::SetMotor(previo);

    // A paste the keys could not have written is refused naming the field; nothing runs.
    recibidos.clear();
    f.txtAumento->setText("1,234,5");
    QTest::mouseClick(f.cmdAplicar, Qt::LeftButton);
    EXPECT_TRUE(f.lblEstado->text().startsWith(QString::fromUtf8("% AUMENTO: «1,234,5» no es un número."))) << f.lblEstado->text().toStdString();
    EXPECT_EQ(f.txtAumento->selectedText(), "1,234,5");
    EXPECT_TRUE(TestOperator().shown().empty());
}

// The engine itself with "0.500" typed: list 1 of A1 goes from 10 to 10,05, at the point of sale
// too.
TEST_F(AumentoDb, HalfAPercentTypedRaisesByHalfAPercent)
{
    Borrador(false);
    frmAumentoBorradorPrecios f(&grilla);
    f.Form_Load();
    f.show();
    Marca(f.lstListas, {"L-1"});
    TecleaEnCampo(f.txtAumento, QStringLiteral("0.500"));
    EXPECT_EQ(f.txtAumento->text(), EnPantalla("0.500"));
    TestOperator().answerMsgBox(MsgBoxResult::Yes);
    QTest::mouseClick(f.cmdAplicar, Qt::LeftButton);
    ASSERT_EQ(TestOperator().messages().size(), 1);
    EXPECT_TRUE(TestOperator().messages()[0].contains(QString::fromUtf8("variación del %1%").arg(ModFormato::FmtPlano(Currency::fromString("0.5")))))
        << TestOperator().messages()[0].toStdString();
    EXPECT_DOUBLE_EQ(Lista("PRECIO1", "   1", "A1").toDouble(), 10.05);
    EXPECT_DOUBLE_EQ(ValorTpv("SELECT PRECIO1 FROM V_MA_PRECIOS WHERE IDARTICULO = 'A1' AND IDLISTA = '   1'").toDouble(), 10.05);
}

// Every text of the table typed into a linked list's percentage: list 2 of A1 takes list 1's price
// (10) raised by the amount the field shows, at the main database and the point of sale; the
// stored link keeps the text as the field shows it.
TEST_F(AumentoDb, TheLinkedPercentageTypedIsTheOneApplied)
{
    Borrador(false);
    for (const ImporteTecleado& tabla : kImportesTecleados) {
        SCOPED_TRACE(tabla.tecleado);
        frmActualizacionListasEnlazadas w;
        w.Form_Load();
        w.show();
        w.txtOrigen[0]->setText("1");
        w.txtDestino[0]->setText("2");
        TecleaEnCampo(w.txtPorcentaje[0], QString::fromLatin1(tabla.tecleado));
        EXPECT_TRUE(TomoImporte(w.txtPorcentaje[0]->text(), QString(), tabla));
        const QString mostrado = w.txtPorcentaje[0]->text();
        // A confirmation lasts the whole run of the program: each case asks its own.
        gAumentoConfirmado = false;
        TestOperator().answerMsgBox(MsgBoxResult::Yes);
        QTest::mouseClick(w.cmdAplicar, Qt::LeftButton);
        ASSERT_EQ(TestOperator().messages().size(), 1);
        EXPECT_TRUE(TestOperator().messages()[0].contains(
            QString::fromUtf8("variación del %1%").arg(ModFormato::FmtPlano(ImporteEsperado(tabla)))))
            << TestOperator().messages()[0].toStdString();
        TestOperator().clear();
        EXPECT_EQ(w.lblEstado->text(), "Finalizado");
        // The price raised by the percentage, to the list's two decimals (rounded as the price rules
        // round), the same at the point of sale.
        const double exacto = 10.0 + 10.0 * ImporteEsperado(tabla).toDouble() / 100.0;
        const double guardado = Lista("PRECIO1", "   2", "A1").toDouble();
        EXPECT_NEAR(guardado, exacto, 0.005 + 1e-9);
        EXPECT_EQ(ValorTpv("SELECT PRECIO1 FROM V_MA_PRECIOS WHERE IDARTICULO = 'A1' AND IDLISTA = '   2'").toDouble(), guardado);
        EXPECT_EQ(ModConfiguracion::Cfg("CFG_LISTA_ENLAZADA_0"), QStringLiteral("1|2|") + mostrado.trimmed());
    }
}

} // namespace test_aumento_importes
