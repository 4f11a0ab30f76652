#include "CotizarFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "EnPantalla.h"
#include "FrmCotizar.h"
#include "TextosImporte.h"

namespace test_cotizacion_importes {

namespace {

// The amount fields of the window, in two openings: the largest texts in every field of one
// opening at once would give a quotation beyond what an amount holds (a cost of thousands of
// kilos times thousands a kilo, raised by thousands per cent). The colour's value per kilo comes
// before its percentage: a percentage without it stops the costing.
const std::vector<std::vector<const char*>> kCamposImporte = {
    {"Cot_Bolsas", "Cot_Ancho", "Cot_Largo", "Cot_Micrones", "Cot_PesoEsp", "Cot_ColorValorKg", "Cot_Cant5",
     "Cot_Cant6", "Cot_Cant7", "Cot_PorRecargo", "Cot_porRecargovs"},
    {"Cot_ColorValorKg", "cot_ColorPor", "Cot_porutilidad"},
};

class CotizarVentanaTest : public CotizarTest {
protected:
    QLineEdit* Campo(FrmCotizar& w, const char* dataField)
    {
        return w.TxtFields[w.Estado().IndiceCampo(QString::fromLatin1(dataField))];
    }
    // The operator's keys into the field, then Enter; the refusal the field gave (empty: none).
    QString Teclea(FrmCotizar& w, const char* dataField, const QString& texto)
    {
        return TecleaYAcepta(Campo(w, dataField), texto);
    }
    double Guardado(const char* columna)
    {
        return db->scalar(QStringLiteral("SELECT %1 FROM V_MV_COTIZAR WHERE IdArticulo = 'BOL1'").arg(QString::fromLatin1(columna)))
            .toDouble();
    }
};

} // namespace

// Every text of the table typed into every amount field of the window: the field shows after Enter
// the amount the table gives (or refuses it for a limit of its own, as a percentage above 100), and
// GRABAR stores what each field shows.
TEST_F(CotizarVentanaTest, EveryAmountFieldStoresWhatItShowsOrRefuses)
{
    codigoFormulario = QStringLiteral("BOL1");
    for (const ImporteTecleado& tabla : kImportesTecleados) {
        for (const std::vector<const char*>& campos : kCamposImporte) {
            SCOPED_TRACE(std::string(tabla.tecleado) + " " + campos.front());
            db->exec("DELETE FROM V_MV_COTIZAR");
            db->exec("DELETE FROM V_TA_Colores");
            FrmCotizar w;
            w.Form_Load();
            w.show();
            QMap<QString, QString> mostrado;
            for (const char* campo : campos) {
                const QString mensaje = Teclea(w, campo, QString::fromLatin1(tabla.tecleado));
                EXPECT_TRUE(TomoImporte(Campo(w, campo)->text(), mensaje, tabla)) << campo;
                if (!mensaje.isEmpty()) {
                    // Refused: the refused text is selected, so the next key types over it.
                    EXPECT_EQ(Campo(w, campo)->selectedText(), Campo(w, campo)->text().trimmed()) << campo;
                    QTest::keyClick(Campo(w, campo), Qt::Key_Backspace);
                    QTest::keyClick(Campo(w, campo), Qt::Key_Return);
                }
                mostrado[QString::fromLatin1(campo)] = Campo(w, campo)->text();
            }
            EXPECT_TRUE(TestOperator().shown().empty());
            w.UtilVek1_click("GRABAR");
            ASSERT_TRUE(TestOperator().shown().empty()) << TestOperator().messages().join("|").toStdString();
            ASSERT_EQ(db->count("V_MV_COTIZAR", "IdArticulo = 'BOL1'"), 1);
            for (const char* campo : campos) {
                const QString texto = mostrado[QString::fromLatin1(campo)];
                Currency c;
                if (!texto.trimmed().isEmpty()) {
                    ASSERT_TRUE(ModFormato::LeeImporte(texto, c)) << campo;
                }
                EXPECT_EQ(Currency::fromDouble(Guardado(campo)).toString().toStdString(), c.toString().toStdString()) << campo;
            }
            // The colour catalogue takes the percentage and the value per kilo as the fields show them.
            EXPECT_EQ(Currency::fromDouble(db->scalar("SELECT Valor FROM V_TA_Colores").toDouble()),
                      Currency::fromDouble(Guardado("Cot_ColorValorKg")));
            EXPECT_EQ(Currency::fromDouble(db->scalar("SELECT Porcentaje FROM V_TA_Colores").toDouble()),
                      Currency::fromDouble(Guardado("cot_ColorPor")));
        }
    }
}

// A text the keys could not have written (pasted) is refused where it is typed, naming the field, and
// the costing and the save never read it as another number.
TEST_F(CotizarVentanaTest, APastedTextThatIsNoNumberIsRefusedNamingTheField)
{
    codigoFormulario = QStringLiteral("BOL1");
    FrmCotizar w;
    w.Form_Load();
    w.show();
    for (const QString& texto : {QStringLiteral("1,234,5"), QStringLiteral("0.5.00"), QStringLiteral("12abc")}) {
        QLineEdit* t = Campo(w, "Cot_Largo");
        VaAlCampo(t);
        QApplication::clipboard()->setText(texto);
        QTest::keyClick(t, Qt::Key_V, Qt::ControlModifier);
        TestOperator().answerMsgBox(MsgBoxResult::OK);
        QTest::keyClick(t, Qt::Key_Return);
        ASSERT_EQ(TestOperator().messages().size(), 1) << texto.toStdString();
        EXPECT_TRUE(TestOperator().messages()[0].startsWith(QString::fromUtf8("Largo: «%1» no es un número").arg(texto)))
            << TestOperator().messages()[0].toStdString();
        EXPECT_TXT(TestOperator().titles()[0], "Aviso al operador...");
        EXPECT_TRUE(w.Estado().mError);
        // The next key types over the refused text.
        QTest::keyClick(t, '4');
        EXPECT_TXT(t->text(), "4");
        TestOperator().clear();
    }
    // GRABAR with such a text: refused the same way, and nothing is stored.
    QLineEdit* t = Campo(w, "Cot_Micrones");
    VaAlCampo(t);
    QApplication::clipboard()->setText(QStringLiteral("1,234,5"));
    QTest::keyClick(t, Qt::Key_V, Qt::ControlModifier);
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    w.UtilVek1_click("GRABAR");
    ASSERT_EQ(TestOperator().messages().size(), 1);
    EXPECT_TRUE(TestOperator().messages()[0].startsWith(QString::fromUtf8("Mic: «1,234,5» no es un número")))
        << TestOperator().messages()[0].toStdString();
    EXPECT_EQ(db->count("V_MV_COTIZAR"), 0);
}

// The costing with three configured decimals and the two settings written "0.250": the print
// metres are a quarter of a metre (the printing price is 400 a metre, not 0,4) and the second face
// costs 0,25 % more than the first; the kilos show 13,8. Typed through the window and stored.
TEST_F(CotizarVentanaTest, CostingWithThreeDecimalsAndSettingsOfAQuarter)
{
    ModCfgMasUsadas::gCantidadDecimales = QStringLiteral("3");
    Config("CotizarCostoImpresionMts", "0.250");
    Config("cotizarporcentajeimpresion", "0.250");
    codigoFormulario = QStringLiteral("BOL1");
    FrmCotizar w;
    w.Form_Load();
    w.show();
    for (const auto& [campo, texto] : {std::pair{"Cot_Lista", "1"}, std::pair{"Cot_Material", "MAT"},
                                       std::pair{"Cot_Bolsas", "1000"}, std::pair{"Cot_Ancho", "30"},
                                       std::pair{"Cot_Largo", "40"}, std::pair{"Cot_Micrones", "50"},
                                       std::pair{"Cot_PesoEsp", "0.92"}, std::pair{"Cot_CodImpresion", "IMP"},
                                       std::pair{"Cot_Caras", "2"}})
        EXPECT_TXT(Teclea(w, campo, QString::fromLatin1(texto)), "") << campo;
    const auto etiqueta = [&](const char* n) { return w.Resultados[QString::fromUtf8(n)]->text(); };
    EXPECT_NUMERO(etiqueta("lblMetros"), "400");
    EXPECT_NUMERO(etiqueta("lblKilos"), "13.8");
    EXPECT_NUMERO(etiqueta("lblValMatT"), "11.04");
    EXPECT_NUMERO(etiqueta("lblMaterial"), "11.040");
    EXPECT_NUMERO(etiqueta("lblValImp"), "400");
    EXPECT_NUMERO(etiqueta("lblValImpt"), "160000");
    EXPECT_NUMERO(etiqueta("lblValCaras"), "160400");
    EXPECT_NUMERO(etiqueta("lblImpresión"), "320400.000");
    EXPECT_NUMERO(etiqueta("lblCosto"), "320411.04");

    w.UtilVek1_click("GRABAR");
    ASSERT_TRUE(TestOperator().shown().empty()) << TestOperator().messages().join("|").toStdString();
    EXPECT_DOUBLE_EQ(Guardado("Cot_PesoEsp"), 0.92);
    EXPECT_DOUBLE_EQ(Guardado("Cot_Costoimp"), 400);
    EXPECT_DOUBLE_EQ(Guardado("Cot_TotalCaras"), 160400);
    EXPECT_DOUBLE_EQ(Guardado("Cot_CostoImpresion"), 320400);
    EXPECT_DOUBLE_EQ(Guardado("Cot_CostoMaterial"), 11.04);

    // Opened again, the stored quotation shows its measures as the operator reads them, and costs
    // the same.
    FrmCotizar otra;
    otra.Form_Load();
    EXPECT_NUMERO(Campo(otra, "Cot_PesoEsp")->text(), "0.92");
    EXPECT_NUMERO(otra.Resultados[QString::fromUtf8("lblImpresión")]->text(), "320400.000");
}

} // namespace test_cotizacion_importes
