#include "ArticuloPreciosFixture.h"
#include "articles/ImportesArticulo.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <memory>

#include "articles/retail/FrmMA_ArticulosSuper.h"

namespace test_articulo_super_importes {

namespace {

// The retail window over the price fixture's article, with a point of sale that holds it.
class ImportesSuper : public ArticuloPreciosTest {
protected:
    void SetUp() override
    {
        ArticuloPreciosTest::SetUp();
        PuntoVenta("TPV1");
        CopiaAPuntoVenta("TPV1", "V_MA_ARTICULOS", "IDARTICULO = 'A1'");
    }
    std::unique_ptr<FrmMA_ArticulosSuper> Muestra()
    {
        auto frm = std::make_unique<FrmMA_ArticulosSuper>();
        frm->Modelo().ChkLimpiar = 0;
        frm->SetTextoCodigo("A1");
        frm->pLlamadaInterna = true;
        frm->show();
        frm->Form_Activate();
        QApplication::processEvents();
        return frm;
    }
};

} // namespace

// Every amount field of the form, for each text of the table: what it shows after Enter is what the
// save stores here and at the point of sale, or it refuses the text with its message.
TEST_F(ImportesSuper, EveryAmountFieldStoresWhatItShowsOrRefuses)
{
    for (const ImporteTecleado& tabla : kImportesTecleados) {
        const char* t = tabla.tecleado;
        const QString texto = QString::fromLatin1(t);
        auto frm = Muestra();
        const QVector<int> campos = CamposNumericos(*frm);
        ASSERT_GE(campos.size(), 10);
        const QStringList textos = TecleaEnTodosYGraba(*frm, campos, tabla);
        ASSERT_TRUE(TestOperator().shown().empty()) << t << ": " << TestOperator().messages().join("|").toStdString();
        for (int k = 0; k < campos.size(); ++k) {
            const int i = campos[k];
            const QString df = frm->Modelo().TxtFields[i].DataField.trimmed();
            Currency mostrado;
            ASSERT_TRUE(textos[k].trimmed().isEmpty() || ModFormato::LeeImporte(textos[k], mostrado))
                << t << " " << df.toStdString() << " shows " << textos[k].toStdString();
            const QVariant aqui = Valor("V_MA_ARTICULOS", df, "IDARTICULO = 'A1'");
            const QVariant alla = EnPuntoVenta("TPV1", "SELECT " + df + " FROM V_MA_ARTICULOS WHERE IDARTICULO = 'A1'");
            EXPECT_EQ(S(Currency::fromDouble(aqui.toDouble())), S(mostrado))
                << t << " " << df.toStdString() << " shows " << textos[k].toStdString();
            EXPECT_EQ(S(Currency::fromDouble(alla.toDouble())), S(mostrado)) << t << " " << df.toStdString() << " at TPV1";
        }
    }
}

// A value no column holds, in every numeric field: refused where it is typed, and a save asked for
// with it still there writes nothing here or at the point of sale.
TEST_F(ImportesSuper, ValuesNoColumnHoldsAreRefusedWhereTyped)
{
    const QVariant costo = Valor("V_MA_ARTICULOS", "COSTO", "IDARTICULO = 'A1'");
    auto frm = Muestra();
    const QVector<int> campos = CamposNumericos(*frm);
    ASSERT_GE(campos.size(), 10);
    for (const QString& texto : kTextosSinCabida) {
        for (int i : campos) {
            const QString df = frm->Modelo().TxtFields[i].DataField.trimmed();
            QLineEdit* e = frm->TxtFields[i];
            const QVariant antes = Valor("V_MA_ARTICULOS", df, "IDARTICULO = 'A1'");
            const QString mostrado = e->text();
            TestOperator().clear();
            TestOperator().answerMsgBox(MsgBoxResult::OK);
            TecleaEnCampo(e, texto);
            const QString tecleado = e->text();
            if (!TestOperator().shown().empty()) {
                // Refused as it came in (a paste): the field kept its own text.
                EXPECT_EQ(TestOperator().shown().front().title.toStdString(), "Aviso al operador...") << df.toStdString();
                EXPECT_EQ(tecleado, mostrado) << df.toStdString();
                TestOperator().clear();
                continue;
            }
            QTest::keyClick(e, Qt::Key_Return);
            const bool refusado = !TestOperator().shown().empty();
            // A key the field's filter drops never reaches the screen: what it shows is a number.
            if (!refusado) {
                Currency c;
                EXPECT_NE(tecleado, texto) << df.toStdString() << " took " << texto.toStdString();
                EXPECT_TRUE(ImporteMostrado(e, c)) << df.toStdString() << " shows " << e->text().toStdString();
                TestOperator().clear();
                continue;
            }
            EXPECT_EQ(TestOperator().shown().front().title.toStdString(), "Aviso al operador...")
                << df.toStdString() << ": " << TestOperator().shown().front().text.toStdString();
            // The save asked for with the refused text: refused again, nothing written.
            TestOperator().clear();
            TestOperator().answerMsgBox(MsgBoxResult::OK);
            QTest::keyClick(e, Qt::Key_F2);
            EXPECT_EQ(TestOperator().shown().size(), 1u) << df.toStdString() << ": " << TestOperator().messages().join("|").toStdString();
            TestOperator().clear();
            EXPECT_EQ(Valor("V_MA_ARTICULOS", df, "IDARTICULO = 'A1'"), antes) << df.toStdString();
            EXPECT_EQ(Valor("V_MA_ARTICULOS", "COSTO", "IDARTICULO = 'A1'"), costo) << df.toStdString();
            EXPECT_EQ(EnPuntoVenta("TPV1", "SELECT " + df + " FROM V_MA_ARTICULOS WHERE IDARTICULO = 'A1'"), antes) << df.toStdString();
            // The field's own text back for the next one.
            TecleaEnCampo(e, mostrado);
            QTest::keyClick(e, Qt::Key_Return);
            ASSERT_TRUE(TestOperator().shown().empty()) << df.toStdString() << ": " << TestOperator().messages().join("|").toStdString();
        }
    }
}

// The supplier's list price typed as the keypad gives it, with an insurance rate: the price, the
// insurance and the cost worked from it are one reading of the one text, and the save stores them
// as shown, here and at the point of sale.
TEST_F(ImportesSuper, TheInsuranceAndTheCostFollowTheListPriceAsItReads)
{
    Config("ClasePrecioListaProv", "1");
    auto frm = Muestra();
    auto campo = [&](const char* df) { return frm->TxtFields[frm->Modelo().IndiceCampo(QString::fromLatin1(df))]; };
    auto importe = [](QLineEdit* e) {
        Currency c;
        EXPECT_TRUE(ModFormato::LeeImporte(e->text(), c)) << e->text().toStdString();
        return c;
    };
    for (const char* df : {"PorcSeguro", "precio1"}) {
        TecleaEnCampo(campo(df), QString::fromLatin1(df[0] == 'P' ? "2.5" : "1.500"));
        QTest::keyClick(campo(df), Qt::Key_Return);
    }
    ASSERT_TRUE(TestOperator().shown().empty()) << TestOperator().messages().join("|").toStdString();
    const Currency lista = importe(campo("precio1")), seguro = importe(campo("precio3"));
    EXPECT_EQ(S(lista), "1.5"); // the keypad's point is the decimal mark, as typed
    EXPECT_EQ(S(seguro), S(ModFormato::ValorImporte(ModFormato::FmtMoneda(lista * Currency::fromString("0.025"), 2))));
    EXPECT_EQ(S(importe(campo("Costo"))), S(lista + seguro));
    QTest::keyClick(frm->TxtFields[1], Qt::Key_F2);
    ASSERT_TRUE(TestOperator().shown().empty()) << TestOperator().messages().join("|").toStdString();
    for (const char* df : {"precio1", "precio3", "Costo"}) {
        const QString sql = QStringLiteral("SELECT %1 FROM V_MA_ARTICULOS WHERE IDARTICULO = 'A1'").arg(QString::fromLatin1(df));
        EXPECT_EQ(S(Currency::fromDouble(db->scalar(sql).toDouble())), S(importe(campo(df)))) << df;
        EXPECT_EQ(S(Currency::fromDouble(EnPuntoVenta("TPV1", sql).toDouble())), S(importe(campo(df)))) << df;
    }
}

// A NUL pasted into a text field (the description, the notes) is refused as it comes in, and the
// field keeps its text.
TEST_F(ImportesSuper, ANulInATextFieldIsRefusedWhereTyped)
{
    auto frm = Muestra();
    for (const char* df : {"descripcion", "Notas"}) {
        QLineEdit* e = frm->TxtFields[frm->Modelo().IndiceCampo(QString::fromLatin1(df))];
        VaAlCampo(e);
        const QString antes = e->text();
        TestOperator().clear();
        TestOperator().expectMsgBox(QString::fromUtf8("carácter nulo"));
        TecleaEnCampo(e, QStringLiteral("SILLA") + QChar(0) + QStringLiteral("ROTA"));
        EXPECT_EQ(e->text(), antes) << df;
        EXPECT_FALSE(frm->Modelo().TxtFields[frm->Modelo().IndiceCampo(QString::fromLatin1(df))].Texto.contains(QChar(0))) << df;
    }
}

} // namespace test_articulo_super_importes
