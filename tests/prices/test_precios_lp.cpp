/*
 * Exercises the dialog that takes eight class prices, a cost and a currency for one article in one
 * price list, first through its state object PreciosLP and then through the Qt window
 * FrmPreciosLP. A fake article form supplies class names, currencies and master data, while the
 * database supplies the lock digits. The list row built by Fila is both the input and the place
 * where accepted values land. Window tests must install their callback with SetMuestra before
 * calling AbreLista, which hands it the window; the checks after AbreLista then see the finished
 * row.
 */
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "MoneyRange.h"

#include <map>

#include "EnPantalla.h"
#include "CfgMasUsadas.h"
#include "FrmPreciosLP.h"
#include "PreciosFixture.h"
#include "TextosImporte.h"

namespace test_precios_lp {

namespace {

// The article form as the dialog reads it.
class FormularioDoble : public FormularioPreciosLP {
public:
    // Keys must be upper case, because TextoCampo upper-cases the name it is asked for before
    // looking it up. PRECIO1 to PRECIO8 are left out on purpose of the default set, so a test adds
    // just the prices it needs.
    std::map<QString, QString> campos{{"IDARTICULO", "MESA"}, {"COSTO", "10"}, {"TASAIVA", "21"}};
    QStringList monedas{"Pesos", "Dolares"};
    QString moneda = "Pesos";
    QString TextoCampo(const QString& d) const override
    {
        const auto it = campos.find(d.toUpper());
        // An unknown field reads as an empty text, not as an error; the master data test relies on
        // this to see a missing PRECIO2 turn into "0".
        return it == campos.end() ? QString() : it->second;
    }
    QStringList ListaMonedas() const override { return monedas; }
    QString TextoMoneda() const override { return moneda; }
    QString NombreClase(int n) const override { return QStringLiteral("Lista%1").arg(n); }
};

// Row layout: entry 0 is blank, 1 the list's name, 2 its code, 3 the cost, 4 to 11 classes 1 to 8,
// and 12 the currency. Without valores the row ends after entry 2, which stands for a list the
// article has not joined yet, so mid(3) being empty means nothing was written.
PreciosLP::Fila Fila(const QString& lista, const QStringList& valores = {})
{
    PreciosLP::Fila f;
    f.Checked = true;
    f.SubItems = QStringList{QString(), "Lista " + lista, lista} + valores;
    return f;
}

class PreciosLPTest : public PreciosTest {
protected:
    void SetUp() override
    {
        PreciosTest::SetUp();
        Articulo("MESA", "UN", 10);
        // Each digit of MODIFICAPRECIOS locks one field: '13' locks classes 1 and 3 of C1. The C2
        // row belongs to another article and is there to show that its digit 2 does not lock
        // MESA's class 2.
        db->exec("INSERT INTO V_MA_PRECIOS (IDLISTA, IDARTICULO, TIPOLISTA, MODIFICAPRECIOS) VALUES "
                 "('C1', 'MESA', 'C', '13'), ('V1', 'MESA', 'V', '0'), ('C2', 'OTRA', 'C', '2')");
    }
    void TearDown() override
    {
        // The callback is static and outlives the test, while the lambdas capture the test's
        // locals by reference. Clearing it here keeps a later test from running one whose locals
        // are gone.
        FrmPreciosLP::SetMuestra({});
        PreciosTest::TearDown();
    }
    // Builds the state in the order the window would: inputs first, then Form_Load, then
    // Form_Activate. The result keeps pointers to the fixture's form and to the caller's row, so
    // fila must be a named variable that lives as long as the returned object.
    PreciosLP Carga(const QString& lvw, PreciosLP::Fila& fila)
    {
        PreciosLP p;
        p.frmMA_Articulos = &form;
        p.Lvw = lvw;
        p.Item = &fila;
        p.TasaIVAArt = Currency::fromInt(21);
        p.Form_Load();
        p.Form_Activate();
        return p;
    }
    // The order is that of TxtFields: positions 0 to 7 are classes 1 to 8 and position 8 is the
    // cost, which differs from the row, where the cost comes first.
    static QList<bool> Habilitados(const PreciosLP& p)
    {
        QList<bool> l;
        for (const auto& c : p.TxtFields) l << c.Enabled;
        return l;
    }
    FormularioDoble form;
};

TEST_F(PreciosLPTest, LockDigitsOfTheArticlesRowDisableTheirClassesAndTheCostFollowsTheListKind)
{
    PreciosLP::Fila compra = Fila("C1");
    PreciosLP p = Carga("LvwCompras", compra);
    // Classes 1 and 3 locked; the cost of a purchase list may be typed.
    EXPECT_EQ(Habilitados(p), (QList<bool>{false, true, false, true, true, true, true, true, true}));
    EXPECT_EQ(p.Foco, -1); // class 1 takes no focus, and says nothing
    // Labels count from 0 and NombreClase from 1, so label 7 carries the name of class 8.
    EXPECT_EQ(p.lblPrecio[7], "Lista8");
    EXPECT_EQ(p.cboMonedaList, (QStringList{"Pesos", "Dolares"}));

    // A sale list: the cost is never typed, whatever the digits say; class 1 is free.
    PreciosLP::Fila venta = Fila("V1");
    PreciosLP v = Carga("LvwVentas", venta);
    EXPECT_EQ(Habilitados(v), (QList<bool>{true, true, true, true, true, true, true, true, false}));
    EXPECT_EQ(v.Foco, 0);
    // Another article's digits do not count.
    PreciosLP::Fila otra = Fila("C2");
    EXPECT_TRUE(Carga("LvwCompras", otra).TxtFields[1].Enabled);
}

TEST_F(PreciosLPTest, AListNotYetJoinedIsAcceptedOnlyWithEveryFieldAndTheCurrency)
{
    PreciosLP::Fila fila = Fila("C1");
    PreciosLP p = Carga("LvwCompras", fila);
    EXPECT_FALSE(p.cmdAceptarEnabled);
    // Puts 1 to 8 in the classes and 9 in the cost, so that each value can be told apart when the
    // row is checked at the end.
    for (int i = 0; i < 9; ++i) p.SetTexto(i, QString::number(i + 1));
    EXPECT_FALSE(p.cmdAceptarEnabled); // no currency yet
    p.cboMoneda_Click("Dolares");
    EXPECT_TRUE(p.cmdAceptarEnabled);
    p.SetTexto(4, "");
    EXPECT_FALSE(p.cmdAceptarEnabled);
    p.CmdAceptar_Click(); // disabled: nothing happens
    EXPECT_FALSE(p.Descargado);
    // A text that is no number is refused, the row keeps what it had and the dialog stays.
    for (const char* malo : {"abc", "12,3x", "5-"}) {
        p.SetTexto(4, malo);
        TestOperator().answerMsgBox(MsgBoxResult::OK);
        p.CmdAceptar_Click();
        EXPECT_FALSE(p.Descargado) << malo;
        EXPECT_EQ(p.Foco, 4);
        // The row is still without amounts although the other eight fields are valid: one bad
        // field stops the whole write, not just its own entry.
        EXPECT_TRUE(fila.SubItems.mid(3).isEmpty());
    }
    QStringList primeras;
    // Just the first line of each message is compared, the one that names the field and quotes the
    // text. Field index 4 is reported as "Clase 5".
    for (const QString& m : TestOperator().messages()) primeras << m.section('\n', 0, 0);
    EXPECT_EQ(primeras, QStringList({QString::fromUtf8("Clase 5: «abc» no es un número."), QString::fromUtf8("Clase 5: «12,3x» no es un número."),
                                     QString::fromUtf8("Clase 5: «5-» no es un número.")}));
    EXPECT_EQ(TestOperator().titles(), QStringList(3, "Aviso al operador..."));
    // An amount beyond what the price row holds: the database's refusal, told before it is written.
    TestOperator().clear();
    p.SetTexto(4, "1000000000000000");
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    p.CmdAceptar_Click();
    EXPECT_FALSE(p.Descargado);
    EXPECT_EQ(p.Foco, 4);
    EXPECT_TRUE(fila.SubItems.mid(3).isEmpty());
    ASSERT_EQ(TestOperator().messages().size(), 1);
    EXPECT_EQ(TestOperator().messages()[0].section('\n', 0, 0), QString::fromUtf8("Clase 5: «1000000000000000» es mayor de lo que admite."));
    p.SetTexto(4, "5.5");
    p.CmdAceptar_Click();
    EXPECT_TRUE(p.Descargado);
    EXPECT_TRUE(fila.Checked);
    // The cost from field 8 moves to the front, the eight classes follow and the currency closes
    // the row. The texts are stored as typed: "5.5" gets no second decimal.
    EXPECT_EQ(fila.SubItems.mid(3),
              (QStringList{"9", "1", "2", "3", "4", "5.5", "6", "7", "8", "Dolares"}));
}

TEST_F(PreciosLPTest, Class2IsClass1WithTheArticlesVat)
{
    struct Caso {
        const char* nombre;
        QString clase2ConIva, piva, decimales;
        int tasa;
        int campo; // field left: 0 class 1, 1 class 2
        QString valor, esperado1, esperado2;
    };
    // The field that was left keeps its text and the other one is derived with two decimals: 100 *
    // 1.21 gives 121.00, 121 / 1.21 gives 100.00, and with the configured 10.5 rate 200 * 1.105
    // gives 221.00. An empty esperado2 means class 2 must stay blank, not become zero.
    const Caso casos[] = {
        {"class 1 to class 2", "SI", "", "2", 21, 0, "100", "100", "121.00"},
        {"class 2 to class 1", "SI", "", "2", 21, 1, "121", "100.00", "121"},
        {"configured rate when the article has none", "SI", "10.5", "2", 0, 0, "200", "200", "221.00"},
        {"lower-case si: no coupling", "si", "", "2", 21, 0, "100", "100", ""},
        {"no rate at all", "SI", "", "2", 0, 0, "100", "100", ""},
        {"zero price", "SI", "", "2", 21, 0, "0", "0", ""},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        // Each case starts from an empty configuration. Otherwise the PIVA of 10.5 set by the
        // third case would still be there for "no rate at all", which expects no derived price.
        db->exec("DELETE FROM TA_CONFIGURACION");
        ModConfiguracion::ResetModConfiguracion();
        Config("Clase2ConIVA", k.clase2ConIva);
        Config("CantidadDecimalesArticulos", k.decimales);
        if (!k.piva.isEmpty()) Config("PIVA", k.piva);
        PreciosLP::Fila fila = Fila("V1");
        PreciosLP p = Carga("LvwVentas", fila);
        // Must follow Carga, which sets the rate to 21 for every test; a rate of 0 here is what
        // brings the configured PIVA into play.
        p.TasaIVAArt = Currency::fromInt(k.tasa);
        p.SetTexto(k.campo, k.valor);
        p.CampoValida(k.campo);
        EXPECT_EQ(p.TxtFields[0].Texto, EnPantalla(k.esperado1));
        EXPECT_EQ(p.TxtFields[1].Texto, EnPantalla(k.esperado2));
    }
}

TEST_F(PreciosLPTest, MasterDataOverwriteDisabledFieldsAndCancelUnchecksTheRow)
{
    form.campos["PRECIO1"] = "12.50";
    form.moneda = "Euros"; // not one of the listed currencies
    // A row that already has its cost, classes and currency, so the dialog can be accepted as soon
    // as it loads.
    PreciosLP::Fila fila = Fila("C1", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "Pesos"});
    PreciosLP p = Carga("LvwCompras", fila);
    EXPECT_TRUE(p.cmdAceptarEnabled);
    p.cmdDatosAct_Click();
    EXPECT_EQ(p.TxtFields[0].Texto, EnPantalla("12.5")); // disabled by its lock, filled all the same
    EXPECT_EQ(p.TxtFields[8].Texto, "10");
    EXPECT_EQ(p.TxtFields[1].Texto, "0");
    EXPECT_EQ(p.cboMonedaText, "Euros");
    p.cmdCancelar_Click();
    EXPECT_TRUE(p.Descargado);
    EXPECT_FALSE(fila.Checked);
    // The master data reached the dialog's fields alone; cancelling drops them and the row still
    // has its first values, with just its check mark removed.
    EXPECT_EQ(fila.SubItems.mid(3), (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "Pesos"}));
}

TEST_F(PreciosLPTest, TheWindowEntersAListAndSwallowsTypedCurrencies)
{
    PreciosLP::Fila fila = Fila("C1");
    fila.Checked = false;
    int mostradas = 0;
    // The lambda is stored here and runs inside AbreLista, so the counter tells whether the window
    // was opened at all.
    FrmPreciosLP::SetMuestra([&](FrmPreciosLP& f) {
        ++mostradas;
        EXPECT_EQ(f.lblTitulo->text(), "Ingrese las clases de precios para la lista de precios Lista C1");
        EXPECT_FALSE(f.TxtFields[0]->isEnabled());
        EXPECT_FALSE(f.TxtFields[2]->isEnabled());
        EXPECT_EQ(f.lblPrecio[1]->text(), "Lista2");
        // Typed values follow the field index: class 2 gets 11, class 4 gets 13 and the cost, at
        // index 8, gets 18. Classes 1 and 3 are locked and stay blank for now.
        for (int i = 0; i < 9; ++i)
            if (f.TxtFields[i]->isEnabled()) QTest::keyClicks(f.TxtFields[i], QString::number(10 + i));
        f.Estado.TxtFields[0].Texto = "5"; // the locked classes keep what the row had
        f.Estado.TxtFields[2].Texto = "7";
        // The two texts above were put straight into the state, so the widgets and the button have
        // to be brought up to date from it. The button stays disabled because the currency is
        // still missing.
        f.Refresca();
        EXPECT_FALSE(f.CmdAceptar->isEnabled());
        QTest::keyClicks(f.cboMoneda, "Yen");
        EXPECT_TRUE(f.cboMoneda->currentText().isEmpty());
        f.cboMoneda->setCurrentIndex(1);
        // Qt emits activated when the user picks an entry, not when setCurrentIndex is called, so
        // the test has to emit it for the dialog to take the currency.
        emit f.cboMoneda->activated(1);
        EXPECT_TRUE(f.CmdAceptar->isEnabled());
        // A letter typed after an amount goes nowhere; a paste that is no number is refused, the
        // dialog stays open.
        QTest::keyClicks(f.TxtFields[1], "x");
        EXPECT_EQ(f.TxtFields[1]->text(), "11");
        // A paste brings in a text that typing would not, which is how an invalid amount gets as
        // far as the accept button.
        QApplication::clipboard()->setText("1,234,5");
        f.TxtFields[1]->selectAll();
        QTest::keyClick(f.TxtFields[1], Qt::Key_V, Qt::ControlModifier);
        TestOperator().answerMsgBox(MsgBoxResult::OK);
        f.CmdAceptar->click();
        EXPECT_FALSE(f.Estado.Descargado);
        ASSERT_EQ(TestOperator().messages().size(), 1);
        EXPECT_TRUE(TestOperator().messages()[0].contains(QString::fromUtf8("«1,234,5» no es un número.")))
            << TestOperator().messages()[0].toStdString();
        EXPECT_TRUE(fila.SubItems.mid(3).isEmpty());
        // Selecting first makes the new keys replace the pasted text instead of adding to it.
        f.TxtFields[1]->selectAll();
        QTest::keyClicks(f.TxtFields[1], "11");
        f.CmdAceptar->click();
    });
    FrmPreciosLP::AbreLista(form, "LvwCompras", fila); // unchecked: nothing opens
    EXPECT_EQ(mostradas, 0);
    fila.Checked = true;
    FrmPreciosLP::AbreLista(form, "LvwCompras", fila);
    EXPECT_EQ(mostradas, 1);
    EXPECT_TRUE(fila.Checked);
    // Cost 18 first, then class 1 to class 8 with the 5 and 7 of the locked classes in their
    // places, then the currency at index 1.
    EXPECT_EQ(fila.SubItems.mid(3), (QStringList{"18", "5", "11", "7", "13", "14", "15", "16", "17", "Dolares"}));
}

// Every text of the table typed through the keys into every field the dialog lets the operator
// type: each field shows the table's amount and the list row takes it (as the article form's save
// reads the row), or the dialog refuses it for a limit of its own (a price below zero), naming the
// field, and the row keeps what it had.
TEST_F(PreciosLPTest, EveryAmountFieldTakesWhatItShowsOrRefuses)
{
    for (const ImporteTecleado& tabla : kImportesTecleados) {
        SCOPED_TRACE(tabla.tecleado);
        PreciosLP::Fila fila = Fila("V1");
        FrmPreciosLP::SetMuestra([&](FrmPreciosLP& f) {
            f.show();
            int abiertos = 0;
            for (QLineEdit* t : f.TxtFields) {
                if (!t->isEnabled()) continue;
                ++abiertos;
                TecleaEnCampo(t, QString::fromLatin1(tabla.tecleado));
                EXPECT_TRUE(TomoImporte(t->text(), QString(), tabla)) << t->objectName().toStdString();
            }
            EXPECT_EQ(abiertos, 8); // a sale list: every class, not the cost
            // The cost of a sale list is disabled and cannot be typed, yet accepting needs all
            // nine fields filled, so it is set in the state directly.
            f.Estado.TxtFields[8].Texto = "1";
            f.cboMoneda->setCurrentIndex(0);
            emit f.cboMoneda->activated(0);
            // Queued whether or not a message will appear; if the amount is accepted the answer
            // goes unused and the clear() further down discards it before the next text.
            TestOperator().answerMsgBox(MsgBoxResult::OK);
            f.CmdAceptar->click();
            const QString mensaje = TestOperator().messages().value(0);
            EXPECT_TRUE(TomoImporte(f.TxtFields[0]->text(), mensaje, tabla));
            if (!mensaje.isEmpty()) {
                // All eight classes hold the same text, so a refusal names the first of them.
                EXPECT_TRUE(mensaje.startsWith(QStringLiteral("Clase 1: "))) << mensaje.toStdString();
                EXPECT_FALSE(f.Estado.Descargado);
                EXPECT_TRUE(fila.SubItems.mid(3).isEmpty());
            } else {
                EXPECT_TRUE(f.Estado.Descargado);
            }
            TestOperator().clear();
            f.close();
        });
        FrmPreciosLP::AbreLista(form, "LvwVentas", fila);
        // A refused row still has just its three leading entries, so its prices are not read. An
        // accepted one has 13: those three, the cost, eight classes and the currency, with class n
        // at entry 3 + n.
        if (!EsNegativo(tabla)) {
            ASSERT_EQ(fila.SubItems.size(), 13);
            for (int n = 1; n <= 8; ++n)
                EXPECT_EQ(ModFormato::ValorImporte(fila.SubItems[3 + n]), ImporteEsperado(tabla)) << n;
        }
    }
}

} // namespace

} // namespace test_precios_lp
