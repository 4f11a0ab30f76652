#include "ArticuloPreciosFixture.h"
#include "TextosImporte.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <memory>

#include "articles/retail/FrmMA_ArticulosSuper.h"
#include "articles/rules/FilasGraba.h"
#include "articles/rules/ValidaCampos.h"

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
    // The numeric fields of the article's own row the operator can type into.
    static QVector<int> CamposNumericos(FrmMA_ArticulosSuper& frm)
    {
        QVector<int> r;
        for (int i = 0; i < frm.TxtFields.size(); ++i) {
            const QString df = frm.Modelo().TxtFields[i].DataField.trimmed();
            ValorNumerico::Regla regla;
            QLineEdit* e = frm.TxtFields[i];
            if (!ValidaCampos::ReglaNumerica(df, regla) || FilasGraba::sinColumnaArticulo(df))
                continue;
            VaAlCampo(e);
            if (e->isVisible() && e->isEnabled() && !e->isReadOnly())
                r << i;
        }
        return r;
    }
    // A text typed into a field and Enter: true when the field took it, false when it refused it
    // with its message (and then the text it showed before is typed back).
    static bool Teclea(FrmMA_ArticulosSuper& frm, int i, const QString& texto, QString& mensaje)
    {
        QLineEdit* e = frm.TxtFields[i];
        const QString antes = e->text();
        TestOperator().clear();
        TestOperator().answerMsgBox(MsgBoxResult::OK);
        TecleaEnCampo(e, texto);
        QTest::keyClick(e, Qt::Key_Return);
        const bool refusado = !TestOperator().shown().empty();
        mensaje = refusado ? TestOperator().shown().front().title + ": " + TestOperator().shown().front().text : QString();
        TestOperator().clear();
        if (refusado) {
            TecleaEnCampo(e, antes);
            QTest::keyClick(e, Qt::Key_Return);
            EXPECT_TRUE(TestOperator().shown().empty()) << TestOperator().messages().join("|").toStdString();
            TestOperator().clear();
        }
        return !refusado;
    }
};

} // namespace

// Every amount field of the form, for each text of the table: what it shows after Enter is what the
// save stores here and at the point of sale, or it refuses the text with its message.
TEST_F(ImportesSuper, EveryAmountFieldStoresWhatItShowsOrRefuses)
{
    for (const char* t : kTextosImporte) {
        const QString texto = QString::fromLatin1(t);
        auto frm = Muestra();
        const QVector<int> campos = CamposNumericos(*frm);
        ASSERT_GE(campos.size(), 10);
        for (int i : campos) {
            QString mensaje;
            if (!Teclea(*frm, i, texto, mensaje))
                EXPECT_TRUE(mensaje.startsWith("Aviso al operador...: "))
                    << t << " " << frm->Modelo().TxtFields[i].DataField.toStdString() << ": " << mensaje.toStdString();
        }
        TestOperator().clear();
        QTest::keyClick(frm->TxtFields[1], Qt::Key_F2);
        ASSERT_TRUE(TestOperator().shown().empty()) << t << ": " << TestOperator().messages().join("|").toStdString();
        for (int i : campos) {
            const QString df = frm->Modelo().TxtFields[i].DataField.trimmed();
            Currency mostrado;
            ASSERT_TRUE(ImporteMostrado(frm->TxtFields[i], mostrado)) << t << " " << df.toStdString() << " shows "
                                                                       << frm->TxtFields[i]->text().toStdString();
            const QVariant aqui = Valor("V_MA_ARTICULOS", df, "IDARTICULO = 'A1'");
            const QVariant alla = EnPuntoVenta("TPV1", "SELECT " + df + " FROM V_MA_ARTICULOS WHERE IDARTICULO = 'A1'");
            EXPECT_EQ(S(Currency::fromDouble(aqui.toDouble())), S(mostrado))
                << t << " " << df.toStdString() << " shows " << frm->TxtFields[i]->text().toStdString();
            EXPECT_EQ(S(Currency::fromDouble(alla.toDouble())), S(mostrado)) << t << " " << df.toStdString() << " at TPV1";
        }
    }
}

// A value no column holds, in every numeric field: refused where it is typed, and a save asked for
// with it still there writes nothing here or at the point of sale.
TEST_F(ImportesSuper, ValuesNoColumnHoldsAreRefusedWhereTyped)
{
    const QVariant costo = Valor("V_MA_ARTICULOS", "COSTO", "IDARTICULO = 'A1'");
    for (const QString& texto : kTextosSinCabida) {
        auto frm = Muestra();
        for (int i : CamposNumericos(*frm)) {
            const QString df = frm->Modelo().TxtFields[i].DataField.trimmed();
            QLineEdit* e = frm->TxtFields[i];
            const QVariant antes = Valor("V_MA_ARTICULOS", df, "IDARTICULO = 'A1'");
            TestOperator().clear();
            TestOperator().answerMsgBox(MsgBoxResult::OK);
            TecleaEnCampo(e, texto);
            const QString tecleado = e->text();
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
            frm.reset();
            frm = Muestra();
        }
    }
}

} // namespace test_articulo_super_importes
