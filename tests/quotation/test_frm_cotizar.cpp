#include "CotizarFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "EnPantalla.h"
#include "ExtForm.h"
#include "ExtReporte.h"
#include "FrmCotizar.h"
#include "UtilVek.h"

namespace test_frm_cotizar {

// The window offscreen: its fields bound to the record's columns, the state copied into them,
// typing and Enter handed to the state, the results shown in the labels, GRABAR closing it.
TEST_F(CotizarTest, WindowShowsTheQuotationFields)
{
    Config("CotizarCostoImpresionMts", "100");
    codigoFormulario = QStringLiteral("BOL1");
    FrmCotizar w;
    w.Form_Load();
    w.show();
    EXPECT_TXT(w.windowTitle(), "Cotizar");
    ASSERT_EQ(w.TxtFields.size(), 42);
    for (int i = 0; i < 42; ++i) {
        EXPECT_EQ(w.TxtFields[i]->objectName(), QStringLiteral("TxtFields"));
        EXPECT_EQ(ControlIndex(w.TxtFields[i]), i);
        EXPECT_EQ(DataFieldOf(w.TxtFields[i]), w.Estado().TxtFields[i].DataField);
    }
    EXPECT_TXT(TagOf(w.TxtFields[3]), "V_MA_PRECIOS");
    EXPECT_EQ(w.TxtFields[0]->maxLength(), 10);
    EXPECT_TXT(w.TxtFields[0]->text(), "BOL1");
    EXPECT_TXT(w.TxtFields[1]->text(), "Bolsa camiseta 30x40");
    EXPECT_EQ(w.TxtFields[2]->text(), Hoy());
    EXPECT_TRUE(w.TxtFields[5]->isEnabled());
    EXPECT_TRUE(w.TxtFields[28]->isHidden());  // a work field
    EXPECT_FALSE(w.TxtFields[41]->isHidden()); // the material's price, at the right edge
    EXPECT_EQ(w.lblDesc.size(), 10);
    EXPECT_TXT(w.lblDesc[6]->text(), "...");
    EXPECT_TRUE(w.Resultados.contains(QString::fromUtf8("lblImpresión")));
    EXPECT_EQ(w.Resultados.size(), Cotizacion::Etiquetas().size());
    EXPECT_TRUE(w.UtilVek1->ItemEnabled("GRABAR"));
    EXPECT_FALSE(w.UtilVek1->ItemEnabled("NUEVO"));
    EXPECT_FALSE(w.UtilVek1->ItemVisible("PLANILLA"));

    const auto escribe = [&](const char* dataField, const char* texto) {
        QLineEdit* t = w.TxtFields[w.Estado().IndiceCampo(QString::fromUtf8(dataField))];
        t->setFocus();
        t->clear();
        QTest::keyClicks(t, QString::fromUtf8(texto));
        QTest::keyClick(t, Qt::Key_Return);
    };
    escribe("Cot_Lista", "1");
    escribe("Cot_Material", "MAT");
    escribe("Cot_Bolsas", "1000");
    escribe("Cot_Ancho", "30");
    escribe("Cot_Largo", "40");
    escribe("Cot_Micrones", "50");
    escribe("Cot_PesoEsp", "0.92");
    escribe("Cot_CodImpresion", "IMP");
    EXPECT_TRUE(TestOperator().shown().empty());
    EXPECT_TXT(w.lblDesc[6]->text(), "Polietileno baja densidad");
    EXPECT_TXT(w.Resultados["lblMetros"]->text(), "400");
    EXPECT_NUMERO(w.Resultados["lblKilos"]->text(), "13.8");
    EXPECT_NUMERO(w.Resultados["lblMaterial"]->text(), "11.04");
    EXPECT_NUMERO(w.Resultados["lblCosto"]->text(), "411.04");
    EXPECT_NUMERO(w.TxtFields[w.Estado().IndiceCampo("Cot_CostoMaterial")]->text(), "11.04");

    w.UtilVek1_click("GRABAR");
    EXPECT_TRUE(TestOperator().shown().empty());
    EXPECT_EQ(db->count("V_MV_COTIZAR", "IdArticulo = 'BOL1' AND Cot_CostoMaterial = 11.04"), 1);
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.TxtFields[5]->isEnabled());
    EXPECT_TRUE(w.UtilVek1->ItemEnabled("NUEVO"));
}

// A number typed with "." gets the workstation's decimal mark, once, as the form reads it.
TEST_F(CotizarTest, ElPuntoTecleadoEsLaMarcaDecimalDelPuestoUnaVez)
{
    codigoFormulario = QStringLiteral("BOL1");
    FrmCotizar w;
    w.Form_Load();
    w.show();
    QLineEdit* t = w.TxtFields[w.Estado().IndiceCampo(QStringLiteral("Cot_PesoEsp"))];
    t->setFocus();
    t->clear();
    QTest::keyClicks(t, QStringLiteral("1.5."));
    EXPECT_EQ(t->text(), EnPantalla("1.5"));
    t->clear();
    QTest::keyClicks(t, QStringLiteral("2,5,"));
    EXPECT_EQ(t->text(), EnPantalla("2.5"));
}

// The entry point for the article form: one window, kept loaded across closings.
TEST_F(CotizarTest, EntryPointOpensOneWindow)
{
    codigoFormulario = QStringLiteral("BOL1");
    FrmCotizar* a = FrmCotizar::Abrir();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->isVisible());
    EXPECT_TRUE(a->Estado().mNuevo);
    a->UtilVek1_click("CERRAR");
    EXPECT_FALSE(a->isVisible());
    FrmCotizar* b = FrmCotizar::Abrir();
    EXPECT_EQ(a, b);
    b->UtilVek1_click("CERRAR");
    delete b;
}

// A report the printing object cannot print (its printer is not installed) fails the REPORTE
// command's statement: retry prints it again (and fails again), ignore goes on and the command
// ends, the window still open and at work; abort leaves the command the same way.
TEST_F(CotizarTest, ReporteReintentaEIgnoraLaImpresionQueFalla)
{
    ResetExtReporte();
    Cotizacion::SetImprimeReporte(&ImprimeReporteConFormulas);
    gExtReporte().Destino = ExtReporte::DestinoImpresora;
    gExtReporte().ImpresoraDispositivo = QStringLiteral("Impresora que no existe");
    codigoFormulario = QStringLiteral("BOL1");
    FrmCotizar w;
    w.Form_Load();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const auto clic = [&](const char* clave) {
        const QRectF r = w.UtilVek1->Elemento(w.UtilVek1->FindItem(QString::fromLatin1(clave))).Caja;
        QTest::mouseClick(w.UtilVek1, Qt::LeftButton, {},
                          QPoint(int(r.center().x() / UtilVek::kTwipsPorPixel), int(r.center().y() / UtilVek::kTwipsPorPixel)));
    };
    TestOperator().answerMsgBox(MsgBoxResult::Retry).answerMsgBox(MsgBoxResult::Ignore);
    clic("REPORTE");
    ASSERT_EQ(TestOperator().titles().size(), 2);
    for (const QString& t : TestOperator().titles())
        EXPECT_TRUE(t.contains("UtilVek1_Click")) << t.toStdString();
    EXPECT_TRUE(TestOperator().messages()[0].contains("no esta instalada")) << TestOperator().messages()[0].toStdString();
    // The retry ran the print again.
    ASSERT_EQ(gExtReporte().Llamadas.size(), 2);
    EXPECT_TXT(gExtReporte().Llamadas[1].seleccion, "{V_MV_Cotizar.IdArticulo} = \"BOL1\"");
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(TestOperator().allAnswersUsed());

    // Once the printer goes to the screen the same command prints.
    TestOperator().clear();
    ExtReporte::SetVistaPantalla([](const std::function<void(QPagedPaintDevice*)>&) {});
    gExtReporte().Destino = ExtReporte::DestinoPantalla;
    clic("REPORTE");
    ExtReporte::SetVistaPantalla({});
    EXPECT_TRUE(TestOperator().shown().empty());
    EXPECT_EQ(gExtReporte().Llamadas.size(), 3);
    ResetExtReporte();
}

} // namespace test_frm_cotizar
