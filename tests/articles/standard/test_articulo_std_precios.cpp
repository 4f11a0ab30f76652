/*
 * Exercises the price side of the article form: mark-ups, price policies, list views, saving,
 * currency, history and the window around it. Tests drive the form's event methods directly, as an
 * operator would, then compare its fields and views or count rows in the test database. The
 * fixture seeds the rows that the tests share, with different amounts in the article and in its
 * lists so that an expected value shows where it came from. Dialogs, message boxes and program
 * launches are met by hooks or queued answers, which have to be in place before the call that
 * triggers them.
 */
#include "EnPantalla.h"
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "articles/standard/Articulo.h"
#include "articles/ArticulosFixture.h"
#include "ExtSistema.h"
#include "FrmPreciosLP.h"
#include "articles/window/ModAbrirArticulo.h"
#include "ModConfiguracion.h"
#include "ModFormato.h"
#include "articles/rules/ModRedondeo.h"
#include "Operator.h"
#include "articles/standard/frmMA_Articulos.h"

namespace test_articulo_std_precios {

namespace {

using Estandar = ::Articulo;
using Lista = ::Articulo::ListaPrecios;

// The standard form over one article with eight class prices, standing in two supplier lists
// and in one of three sale lists; another article shares a sale list and a supplier code.
class ArticuloStdPrecios : public ArticulosTest {
protected:
    // The base fixture goes first because the statements below need its database. Configuration is
    // written here, before a test builds a form, since Form_Load fills parts of the form according
    // to it.
    void SetUp() override
    {
        ArticulosTest::SetUp();
        Articulos::ResetArticulos();
        Config("CantidadDecimalesArticulos", "2");
        Config("PIVA", "21");
        // Names 5 and 8 are left empty on purpose: the column titles must then fall back to "Clase
        // 5" and "Clase 8".
        const char* nombres[8] = {"Lista", "Flete", "Seguro", "Venta", "", "Sugerido", "Oferta", ""};
        for (int i = 0; i < 8; ++i)
            Config(QStringLiteral("NOM_PCLASE%1").arg(i + 1), QString::fromLatin1(nombres[i]));
        db->exec("INSERT INTO TA_USUARIOS (NOMBRE) VALUES ('ANA')");
        db->exec("INSERT INTO V_TA_UNIDAD (IDUNIDAD, DESCRIPCION) VALUES ('UN', 'Unidad')");
        db->exec("INSERT INTO VT_PROVEEDORES (Codigo, razon_social) VALUES ('P1', 'PROV UNO'), ('P3', 'PROV TRES')");
        db->exec("INSERT INTO MA_CUENTAS (CODIGO, TIPOVISTA, RAZON_SOCIAL) VALUES ('P1', 'PR', 'PROV UNO'), "
                 "('P3', 'PR', 'PROV TRES')");
        // The stray spaces and mixed case are test data. The new-list combo must show "pesos"
        // trimmed, and the form's own currency combo must show "PESOS" in capitals.
        db->exec("INSERT INTO TA_MONEDAS (CODIGO, DESCRIPCION) VALUES (1, ' pesos '), (2, 'dolares'), (3, 'Euros')");
        // Inside the fixture the name Articulo is the inherited helper that inserts an article
        // row, which is why the form class goes by the alias Estandar. The eight prices run from
        // 110 to 180 in steps of ten, so a price reveals its class: 140 is class 4.
        Articulo("MESA", "UN", 100,
                 "TASAIVA, PRECIO1, PRECIO2, PRECIO3, PRECIO4, PRECIO5, PRECIO6, PRECIO7, PRECIO8, CUENTAPROVEEDOR, "
                 "CODIGOARTPROVEEDOR, MONEDA",
                 "21, 110, 120, 130, 140, 150, 160, 170, 180, 'P1', 'M-1', 3");
        Articulo("TAB", "UN", 10);
        // P3 is a supplier with no list here, which the new-list test relies on: recording a
        // purchase price for P3 has to create the list as well.
        db->exec("INSERT INTO V_MA_PRECIOSCAB (IDLISTA, NOMBRE, TIPOLISTA) VALUES ('P1', 'Prov Uno', 'C'), "
                 "('P2', 'Prov Dos', 'C'), ('L1', 'Minorista', 'V'), ('L2', 'Mayorista', 'V'), ('L3', 'Norte', 'V')");
        // The purchase rows store eight zero prices and costs other than the article's 100. A view
        // that shows 110.00 next to a cost of 95.00 has therefore mixed the form's prices with the
        // row's cost, as it should.
        Precio("P1", "MESA", "C", 0, "95", "0, 0, 0, 0, 0, 0, 0, 0", "1", "M-1");
        Precio("P2", "MESA", "C", 0, "97", "0, 0, 0, 0, 0, 0, 0, 0", "1", "M-9");
        Precio("P1", "TAB", "C", 0, "9", "0, 0, 0, 0, 0, 0, 0, 0", "1", "M-1"); // the same supplier code
        // Each amount differs slightly from the article's own, 111 against 110 for class 1, so a
        // sale row filled from the form instead of from its list would fail the comparison.
        Precio("L1", "MESA", "V", 0, "100", "111, 121, 131, 141, 151, 161, 171, 181.5", "2");
        // L2 holds TAB but not MESA, with its VAT flag set and currency 2. When MESA is added to
        // L2 later, the new row must take both values from this one.
        Precio("L2", "TAB", "V", 1, "10", "11, 12, 13, 14, 15, 16, 17, 18", "2");
    }
    // Runs after the test body has returned. The hooks set by tests capture local variables by
    // reference, so one left installed would point at variables that no longer exist when the next
    // test triggers it.
    void TearDown() override
    {
        FrmPreciosLP::SetMuestra({});
        ExtSistema::SetShellHook({});
        Articulos::ResetArticulos();
        ArticulosTest::TearDown();
    }
    // Inserts one price row. The parameter precios is a piece of SQL holding eight comma-separated
    // values, pasted in unquoted to fill PRECIO1 to PRECIO8, so it must contain exactly eight.
    // NOMBRE is a fixed 'x', which lets the save test tell a name taken from the list header from
    // one copied out of an existing row.
    void Precio(const char* lista, const char* articulo, const char* tipo, int conIva, const char* costo,
                const char* precios, const char* moneda, const char* codProv = "")
    {
        // The texts go into the statement without escaping, so arguments must not contain an
        // apostrophe. The single arg call with eight values fills the places in one pass, so a
        // percent sign inside a value is not taken for another place.
        db->exec(QStringLiteral("INSERT INTO V_MA_PRECIOS (IDLISTA, NOMBRE, IDARTICULO, CONIVA, TIPOLISTA, COSTO, PRECIO1, "
                                "PRECIO2, PRECIO3, PRECIO4, PRECIO5, PRECIO6, PRECIO7, PRECIO8, IDMONEDA, IDARTICULOPROVEEDOR) "
                                "VALUES ('%1', 'x', '%2', %3, '%4', %5, %6, '%7', '%8')")
                     .arg(QLatin1String(lista), QLatin1String(articulo), QString::number(conIva), QLatin1String(tipo),
                          QLatin1String(costo), QLatin1String(precios), QLatin1String(moneda), QLatin1String(codProv)));
    }
    // Builds a form and opens an article the way the operator does, by typing the code and
    // pressing Enter (key 13). Form_Load has to come first, and configuration a test wants the
    // form to see has to be written before this call.
    static std::unique_ptr<Estandar> Abierto(const QString& codigo = QStringLiteral("MESA"))
    {
        auto a = std::make_unique<Estandar>();
        a->Form_Load();
        a->TxtFields[0].Texto = codigo;
        a->TxtFields_KeyDown(0, 13, 0);
        return a;
    }
    // Turns the check boxes into a text, one character per row in view order, so one comparison
    // covers both the number of rows and their state: "x.." is three rows with the first checked.
    static QString Marcas(const Lista& v)
    {
        QString s;
        for (const PreciosLP::Fila& f : v.ListItems)
            s += f.Checked ? QLatin1Char('x') : QLatin1Char('.');
        return s;
    }
    // Replaces points with the decimal separator in use, so expected texts hold under either
    // setting. It adds no thousands separators and changes each point it finds, so it suits plain
    // amounts such as "181.50".
    static QString Dec(QString t) { return t.replace('.', ModFormato::SeparadorDecimal()); }
    // Finds a row by its list code in sub-item 2, because sorting moves rows and a fixed index
    // would then hit another list. Returns -1 when the code is absent, so the result can index
    // ListItems only if the list is known to be there.
    static int Fila(const Lista& v, const QString& codigo)
    {
        for (int i = 0; i < v.ListItems.size(); ++i)
            if (v.ListItems[i].SubItem(2) == codigo)
                return i;
        return -1;
    }
};

// ---- class prices and mark-ups ---------------------------------------------------------------------

TEST_F(ArticuloStdPrecios, AMarkUpPricesItsClassAndAPriceGivesItsMarkUpBack)
{
    // One row of the table: the VAT settings, the field typed with its value, and the three texts
    // expected afterwards. The class under test is the digit that ends the field's name.
    struct Caso {
        const char* nombre;
        bool preciosConIva, clase2ConIva;
        int exento;
        const char* impuestos;
        const char* campo; // the field typed
        const char* valor;
        const char* precio; // then the price field of the class
        const char* utilidad;
        const char* sinIva;
    };
    // With cost 100 and mark-up 50 the net price is 150, and 21 % VAT makes it 181.50. In the
    // taxed row the 10 of taxes bears no VAT: (150 - 10) * 1.21 + 10 = 179.40. The exempt row
    // stays at 150.00 although prices include VAT. Field names vary in case because the form must
    // find them regardless.
    const Caso casos[] = {
        {"inclusive", true, false, 0, "0", "Utl_P1", "50", "181.50", "50.00", "150.00"},
        {"inclusive back", true, false, 0, "0", "Precio1", "181.50", "181.50", "50.00", "150.00"},
        {"class 2 only", false, true, 0, "0", "UTL_P2", "50", "181.50", "50.00", "150.00"},
        {"class 3 without VAT", false, true, 0, "0", "Utl_P3", "50", "150.00", "50.00", "123.97"},
        {"class 3 typed back", false, true, 0, "0", "PRECIO3", "150", "150.00", "50.00", "150.00"},
        {"exempt", true, false, 1, "0", "Utl_P1", "50", "150.00", "50.00", "150.00"},
        {"with taxes", true, false, 0, "10", "Utl_P1", "50", "179.40", "50.00", "150.00"},
        {"with taxes back", true, false, 0, "10", "Precio1", "179.40", "179.40", "43.83", "143.83"},
        {"price zero", true, false, 0, "0", "Precio1", "0", "0.00", "0.00", "0.00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A fresh form for each row, so that no mark-up or label left by the previous case can
        // satisfy the next one.
        Estandar a;
        a.Form_Load();
        // These members are set after Form_Load, so each case decides them itself whatever the
        // load has put there.
        a.mDecimales = 2;
        a.mPreciosConIVA = c.preciosConIva;
        a.mClase2ConIVA = c.clase2ConIva;
        a.mCostoConIVA = false;
        a.SetTexto("Costo", "100");
        a.SetTexto("TasaIVA", "21");
        a.SetTexto("Impuestos", c.impuestos);
        a.CheckDe("Exento")->Value = c.exento;
        a.SetTexto(c.campo, c.valor);
        // The third argument of CalculaPrecio tells the direction: true derives the price from a
        // mark-up, false derives the mark-up from a price. It is worked out from the field's name,
        // ignoring case, because the table spells it both "Utl_" and "UTL_".
        const bool utilidad = QString::fromLatin1(c.campo).startsWith("Utl", Qt::CaseInsensitive);
        a.CalculaPrecio(c.campo, c.valor, utilidad);
        const int n = QString::fromLatin1(c.campo).right(1).toInt();
        EXPECT_EQ(a.Texto(QStringLiteral("Precio%1").arg(n)), Dec(c.precio));
        // The mark-up field is compared only when a price was typed, since in the other direction
        // it is the input. For those rows the utilidad column is informative.
        if (!utilidad) {
            EXPECT_EQ(a.Texto(QStringLiteral("Utl_P%1").arg(n)), Dec(c.utilidad));
        }
        // The labels are an array from zero while classes count from one, so class 1 is found at
        // index 0.
        EXPECT_EQ(a.lblPrecioSinIVA[n - 1], Dec(c.sinIva));
    }
}

TEST_F(ArticuloStdPrecios, ZeroMarkUpPolicyCodeRoundingAndTheSupplierClass)
{
    Estandar a;
    a.Form_Load();
    a.mDecimales = 2;
    a.mPreciosConIVA = true;
    a.SetTexto("Costo", "100");
    a.SetTexto("TasaIVA", "21");
    a.SetTexto("Precio1", "5.00");
    // The marker "x" is no amount, so if it survives the two calls below, the label was not
    // rewritten at all. A recalculation that happened to give the same number would go unnoticed
    // without it.
    a.lblPrecioSinIVA[0] = "x";
    // A mark-up of zero or blank changes nothing, not even the label.
    a.CalculaPrecio("Utl_P1", "", true);
    a.CalculaPrecio("Utl_P1", "0", true);
    EXPECT_EQ(a.Texto("Precio1"), "5.00");
    EXPECT_EQ(a.lblPrecioSinIVA[0], "x");
    // With a policy code a typed price rewrites the label only.
    a.SetTexto("PoliticaPrecios", "X");
    // A mark-up of 7 does not fit the price: 121 with VAT is 100 net, which on a cost of 100 would
    // give 0. Finding 7 afterwards shows that the policy code stopped the mark-up from being
    // recalculated, while the label still became 100.00.
    a.SetTexto("Utl_P1", "7");
    a.SetTexto("Precio1", "121");
    a.CalculaPrecio("Precio1", "121", false);
    EXPECT_EQ(a.Texto("Utl_P1"), "7");
    EXPECT_EQ(a.lblPrecioSinIVA[0], Dec("100.00"));
    // The supplier-list class is never rounded; the others follow the rounding step.
    Articulos::gRedondeoArticulos = 1;
    Articulos::gDecimalesArticulos = 2;
    a.mClasePrecioListaProv = "2";
    a.SetTexto("Precio2", "10.30");
    a.SetTexto("Precio3", "10.30");
    a.RedondeaPrecios();
    EXPECT_EQ(a.Texto("Precio2"), "10.30");
    EXPECT_EQ(a.Texto("Precio3"), EnPantalla("11.00"));
    // The general mark-up and its price.
    EXPECT_EQ(a.CalPorcUtilidad(C("0"), C("0"), C("5"), true, false).toString(), "100");
    EXPECT_EQ(a.CalPorcUtilidad(C("0"), C("0"), C("0"), true, false).toString(), "0");
    // When a price is wanted and the cost is zero, the price passed in comes back: 7. With a cost
    // of 100 and no mark-up the cost itself is the price, and the 7 is ignored.
    EXPECT_EQ(a.CalPorcUtilidad(C("0"), C("10"), C("7"), false, false).toString(), "7");
    EXPECT_EQ(a.CalPorcUtilidad(C("100"), C("0"), C("7"), false, false).toString(), "100");
    // Here VAT comes in from the form's TasaIVA: 100 * 1.5 * 1.21 = 181.5. The next line goes
    // back, 181.5 / 1.21 = 150, which is 50 over the cost, and the last reaches the same 50 from a
    // price without VAT.
    EXPECT_EQ(a.CalPorcUtilidad(C("100"), C("50"), C("0"), false, true).toString(), "181.5");
    EXPECT_EQ(a.CalPorcUtilidad(C("100"), C("0"), C("181.5"), true, true).toString(), "50");
    EXPECT_EQ(a.CalPorcUtilidad(C("100"), C("0"), C("150"), true, false).toString(), "50");
}

TEST_F(ArticuloStdPrecios, TheGeneralMarkUpShowsWithASaleClassAndTheBoxUnticked)
{
    Estandar a;
    a.Form_Load();
    // A sale class made of blanks counts as none, so the general mark-up stays hidden even with
    // the box unticked.
    a.mClasePrecioVenta = " ";
    a.ChkRespetaPorcentaje = 0;
    a.UtilidadEnabled();
    EXPECT_FALSE(a.CampoDe("UTILIDAD")->Visible);
    a.mClasePrecioVenta = "4";
    a.UtilidadEnabled();
    EXPECT_TRUE(a.CampoDe("UTILIDAD")->Visible);
    a.ChkRespetaPorcentaje = 1;
    a.ChkRespetaPorcentaje_Click();
    EXPECT_FALSE(a.CampoDe("UTILIDAD")->Visible);
    // Unticking empties the policy and unlocks every price and mark-up.
    a.SetTexto("PoliticaPrecios", "X");
    // Locks one class by hand to imitate what a policy leaves behind, so that the unlocking below
    // has something to undo.
    a.CampoDe("Precio3")->Enabled = false;
    a.CampoDe("Utl_P3")->Enabled = false;
    a.ChkRespetaPorcentaje = 0;
    a.ChkRespetaPorcentaje_Click();
    EXPECT_TRUE(a.CampoDe("UTILIDAD")->Visible);
    EXPECT_TRUE(a.Texto("PoliticaPrecios").isEmpty());
    EXPECT_TRUE(a.CampoDe("Precio3")->Enabled);
    EXPECT_TRUE(a.CampoDe("Utl_P3")->Enabled);
}

// ---- the price policy ----------------------------------------------------------------------------------

TEST_F(ArticuloStdPrecios, APolicyLocksWhatItDerivesAndPricesTheClassesByItsFormulas)
{
    // Between them the classes cover the cases of a policy: a percentage, a formula on the cost, a
    // formula on another class, a formula that is only the class's own token, and no formula. A
    // percentage of 0, as in CLASE2, does not count as one.
    db->exec("INSERT INTO v_ta_politicaprecios (CODIGO, CLASE1, CLASE2, FCOSTO, FCLASE1, FCLASE2, FCLASE3, FCLASE4, "
             "FCLASE5, FCLASE6, FCLASE7, FCLASE8) VALUES ('A', 30, 0, '<COSTO>', '<CLASE1>', '<clase2>', '<COSTO>*2', "
             "'<CLASE1>%+10', NULL, '<COSTO>+<IVA>', '<CLASE7>', '<CLASE3>/4')");
    db->exec("INSERT INTO v_ta_politicaprecios (CODIGO, FCOSTO) VALUES ('B', '<COSTO>%-10')");
    auto a = Abierto();
    a->mDecimales = 2;
    // Without a policy all eight prices are open, so the locks found further down come from policy
    // A.
    for (int n = 1; n <= 8; ++n)
        EXPECT_TRUE(a->CampoDe(QStringLiteral("Precio%1").arg(n))->Enabled) << n;
    a->SetTexto("PoliticaPrecios", "A");
    a->PoliticaEnabled();
    // Class 1 by percentage, 3, 4, 6, 8 by formula; 2 (own token in lower case), 5 (null) and 7 stay open.
    const bool abiertas[8] = {false, true, false, false, true, false, true, false};
    for (int n = 1; n <= 8; ++n) {
        EXPECT_EQ(a->CampoDe(QStringLiteral("Precio%1").arg(n))->Enabled, abiertas[n - 1]) << n;
        EXPECT_EQ(a->CampoDe(QStringLiteral("Utl_P%1").arg(n))->Enabled, abiertas[n - 1]) << n;
    }
    // The cost formula of policy A is just the cost's own token. As with a class, that derives
    // nothing, so the field stays open.
    EXPECT_TRUE(a->CampoDe("Costo")->Enabled);
    EXPECT_FALSE(a->lblTipPrecioProvVisible);
    // The order of the classes matters, since a formula reads what an earlier class has just
    // received. Class 4 takes the new 130 of class 1, giving 143 and not 121 from the old 110, and
    // class 8 takes the new 200 of class 3, giving 50.
    a->CalculaPreciosPolitica();
    EXPECT_EQ(a->Texto("Precio1"), EnPantalla("130.00"));   // 100 + 30 %
    EXPECT_EQ(a->Texto("Precio2"), EnPantalla("120.00"));   // typed, left alone
    EXPECT_EQ(a->Texto("Precio3"), EnPantalla("200.00"));   // cost times 2
    EXPECT_EQ(a->Texto("Precio4"), EnPantalla("143.00"));   // class 1 just priced plus 10 %
    EXPECT_EQ(a->Texto("Precio5"), EnPantalla("150.00"));
    // The VAT token stands for the rate as a plain number, so the sum is 100 + 21. It matches a
    // VAT amount here only because the cost is 100.
    EXPECT_EQ(a->Texto("Precio6"), EnPantalla("121.00"));   // cost plus the VAT rate
    EXPECT_EQ(a->Texto("Precio8"), EnPantalla("50.00"));    // class 3 over 4
    // The cost formula rewrites the cost.
    a->SetTexto("PoliticaPrecios", "B");
    a->CalculaPreciosPolitica();
    EXPECT_EQ(a->Texto("Costo"), Dec("90.00"));
    // A stored code that is gone unlocks everything; the supplier class locks the cost.
    a->SetTexto("PoliticaPrecios", "ZZ");
    // The supplier-list class is a text counting from one, so "4" concerns index 3 of the label
    // array. Its net-price label is hidden while its neighbour's at index 2 stays.
    a->mClasePrecioListaProv = "4";
    a->PoliticaEnabled();
    EXPECT_TRUE(a->CampoDe("Precio1")->Enabled);
    EXPECT_FALSE(a->CampoDe("Costo")->Enabled);
    EXPECT_TRUE(a->lblTipPrecioProvVisible);
    EXPECT_FALSE(a->lblPrecioSinIVAVisible[3]);
    EXPECT_TRUE(a->lblPrecioSinIVAVisible[2]);
    // Formulas that are no formulas are refused.
    EXPECT_THROW(a->EvaluaFormulaPolitica("<COSTO>*x"), ProgramError);
    EXPECT_THROW(a->EvaluaFormulaPolitica("<COSTO>/0"), ProgramError);
    // The literal holds a single backslash, which the formula accepts as a division sign: 90 by 3
    // is 30. The lower-case token shows that tokens are matched regardless of case.
    EXPECT_EQ(a->EvaluaFormulaPolitica("<costo>\\3").toString(), "30"); // the cost is 90 now
}

// ---- the price-list views --------------------------------------------------------------------------------

TEST_F(ArticuloStdPrecios, OpeningAnArticleFillsBothListViews)
{
    auto a = Abierto();
    EXPECT_EQ(a->ArticuloLista, "MESA");
    // Columns: check box, list, code, cost, the eight class names, currency, a hidden one.
    ASSERT_EQ(a->LvwCompras.ColumnHeaders.size(), 14);
    QStringList titulos;
    for (const auto& c : a->LvwVentas.ColumnHeaders)
        titulos << c.Text;
    EXPECT_EQ(titulos, (QStringList{"", "Lista de Precios", "Codigo", "COSTO", "Lista", "Flete", "Seguro", "Venta",
                                    "Clase 5", "Sugerido", "Oferta", "Clase 8", "Moneda", ""}));
    EXPECT_EQ(a->LvwVentas.ColumnHeaders[13].Width, 0);
    EXPECT_EQ(a->LvwVentas.ColumnHeaders[1].Width, 3500);
    // Purchase: the article's two supplier lists, all checked, their cost, the form's prices.
    const Lista& c = a->LvwCompras;
    ASSERT_EQ(c.ListItems.size(), 2);
    EXPECT_EQ(Marcas(c), "xx");
    // In a purchase row the name carries the article's code at that supplier after a broken bar,
    // so two lists of one article can be told apart by it.
    EXPECT_EQ(c.ListItems[0].SubItems.mid(1, 3), (QStringList{QStringLiteral("Prov Uno \u00A6 M-1"), "P1", Dec("95.00")}));
    EXPECT_EQ(c.ListItems[1].SubItems.mid(1, 3), (QStringList{QStringLiteral("Prov Dos \u00A6 M-9"), "P2", Dec("97.00")}));
    QStringList formulario;
    for (int k = 1; k <= 8; ++k)
        formulario << a->Texto(QStringLiteral("Precio%1").arg(k));
    EXPECT_EQ(c.ListItems[0].SubItems.mid(4, 8), formulario);
    // Fixes the first price to a known amount. Comparing the row with the form alone would also
    // pass if both were empty.
    EXPECT_EQ(formulario.first(), EnPantalla("110.00"));
    // Sale: every sale list, the article's one checked with its amounts and currency.
    const Lista& v = a->LvwVentas;
    ASSERT_EQ(v.ListItems.size(), 3);
    EXPECT_EQ(Marcas(v), "x..");
    EXPECT_EQ(v.ListItems[0].SubItems.mid(1, 12),
              (QStringList{"Minorista", "L1", Dec("100.00"), Dec("111.00"), Dec("121.00"), Dec("131.00"), Dec("141.00"),
                           Dec("151.00"), Dec("161.00"), Dec("171.00"), Dec("181.50"), "dolares"}));
    // L2 has a price row, but for TAB. Opening MESA must leave the amounts of the L2 row empty and
    // not borrow those of another article.
    EXPECT_EQ(v.ListItems[1].SubItems.mid(1, 12), (QStringList{"Mayorista", "L2", "", "", "", "", "", "", "", "", "", ""}));
    // A new code: no purchase rows, every sale list unchecked.
    auto b = Abierto("NUEVO");
    EXPECT_TRUE(b->LvwCompras.ListItems.isEmpty());
    EXPECT_EQ(Marcas(b->LvwVentas), "...");
}

TEST_F(ArticuloStdPrecios, MarkingSortingAndTheDialogOfACheckedRow)
{
    // Has to precede the opening: without this setting the form's currency combo stays empty, and
    // marking all could not put "EUROS" in the rows.
    Config("UsaMultilesMonedas", "SI");
    auto a = Abierto();
    Lista& v = a->LvwVentas;
    // Sorting by a column flips the view's order at each click (ascending before the first);
    // amounts sort as texts.
    v.ListItems[1].SetSubItem(3, Dec("20.00"));
    v.ListItems[2].SetSubItem(3, Dec("3.00"));
    // The clicked column counts from one and SortKey from zero, so column 4 sorts by sub-item 3,
    // the cost.
    a->ListView_ColumnClick(v, 4);
    EXPECT_EQ(v.SortKey, 3);
    EXPECT_TRUE(v.Sorted);
    EXPECT_TRUE(v.SortDescending);
    EXPECT_EQ(v.ListItems[0].SubItem(2), "L3"); // "3.00" after "20.00" after "100.00"
    EXPECT_EQ(v.ListItems[2].SubItem(2), "L1");
    a->ListView_ColumnClick(v, 4);
    EXPECT_EQ(v.ListItems[0].SubItem(2), "L1");
    EXPECT_EQ(v.ListItems[1].SubItem(2), "L2");
    // The direction was ascending after the second click, so this one makes it descending although
    // the column is new: Norte, Minorista, Mayorista, which puts L3 on top.
    a->ListView_ColumnClick(v, 2); // the order belongs to the view: descending by name now
    EXPECT_EQ(v.ListItems[0].SubItem(2), "L3");
    a->ListView_ColumnClick(v, 3);
    EXPECT_EQ(v.ListItems[0].SubItem(2), "L1");
    // Mark all copies the form's prices and currency; unmark only the boxes.
    a->cmdMarcarV_Click();
    EXPECT_EQ(Marcas(v), "xxx");
    EXPECT_EQ(v.ListItems[2].SubItem(4), a->Texto("Precio1"));
    EXPECT_EQ(v.ListItems[2].SubItem(12), "EUROS");
    EXPECT_EQ(v.ListItems[Fila(v, "L2")].SubItem(3), Dec("20.00")); // the cost stays
    // Unmarking clears the boxes but leaves the copied amounts and currencies, so a row checked
    // again still shows them.
    a->cmdDesMarcarV_Click();
    EXPECT_EQ(Marcas(v), "...");
    EXPECT_EQ(v.ListItems[2].SubItem(12), "EUROS");
    a->ListView_ColumnClick(v, 3); // back to L1, L2, L3
    // The operator's check opens the dialog of the row; cancelling unchecks it.
    int mostradas = 0;
    // The hook receives the dialog in place of an operator and presses its buttons. The counter is
    // what proves that a dialog opened, since the checks inside the hook do not run when none
    // does.
    FrmPreciosLP::SetMuestra([&](FrmPreciosLP& f) {
        ++mostradas;
        EXPECT_EQ(f.Estado.lblTitulo, "Ingrese las clases de precios para la lista de precios Mayorista");
        EXPECT_EQ(f.Estado.TasaIVAArt.toString(), "21");
        f.Estado.cmdCancelar_Click();
    });
    // L2 is the middle code of the three, so it stands at index 1 whichever way the codes are
    // sorted. ItemCheck counts rows from one, hence the 2 in the calls below for ListItems[1].
    ASSERT_EQ(Fila(v, "L2"), 1);
    a->LvwVentas_ItemCheck(2); // unchecked: nothing opens
    EXPECT_EQ(mostradas, 0);
    // The box is set before the call because the view has already changed its state when the event
    // arrives, and the handler reads the new state to decide whether to open the dialog.
    v.ListItems[1].Checked = true;
    a->LvwVentas_ItemCheck(2);
    EXPECT_EQ(mostradas, 1);
    EXPECT_FALSE(v.ListItems[1].Checked);
    // Accepting writes its cost, prices and currency into the row.
    FrmPreciosLP::SetMuestra([&](FrmPreciosLP& f) {
        f.Estado.cmdDatosAct_Click();
        f.Estado.CmdAceptar_Click();
    });
    v.ListItems[1].Checked = true;
    a->LvwVentas_ItemCheck(2);
    EXPECT_TRUE(v.ListItems[1].Checked);
    // Sub-item 11 is the price of class 8, 180 on the article. It is read back as an amount so
    // that the comparison does not depend on how the dialog formats it.
    EXPECT_EQ(gExtUtil().ValorCurrency(v.ListItems[1].SubItem(11)).toString(), "180");
    EXPECT_EQ(v.ListItems[1].SubItem(12), "EUROS");
}

// ---- the save of the checked lists -------------------------------------------------------------------------

TEST_F(ArticuloStdPrecios, CheckedListsAreSavedAsPriceRows)
{
    auto a = Abierto();
    Lista& c = a->LvwCompras;
    Lista& v = a->LvwVentas;
    // Purchase: P1 unchecked leaves the list, P2 checked with other amounts writes nothing.
    c.ListItems[0].Checked = false;
    // P2 stays checked and its cost in the view becomes 55, yet 97 must remain in the table: for
    // purchase lists the save acts on the box, not on edited amounts.
    c.ListItems[1].SetSubItem(3, "55");
    // Sale: L1 updated, L2 added (takes the list's VAT flag and currency), L3 added (no rows:
    // no VAT, the currency shown).
    v.ListItems[0].SetSubItem(3, Dec("90.00"));
    v.ListItems[0].SetSubItem(4, Dec("123.45"));
    v.ListItems[0].SetSubItem(12, "Euros");
    v.ListItems[1].Checked = true;
    // Gives every amount its own value, ten times its column: the cost becomes 30, class 1 becomes
    // 40 and class 8 becomes 110. A shift by one column in the save would show in the counts.
    for (int i = 3; i <= 11; ++i)
        v.ListItems[1].SetSubItem(i, QString::number(i * 10));
    // The view says Euros, which is currency 3, but the saved row must carry 2, the currency L2
    // already uses for TAB.
    v.ListItems[1].SetSubItem(12, "Euros");
    v.ListItems[2].Checked = true;
    v.ListItems[2].SetSubItem(3, "7");
    v.ListItems[2].SetSubItem(11, "8");
    v.ListItems[2].SetSubItem(12, "dolares");
    // Saves both views in one go. Each check below puts the whole expectation in the condition of
    // a count, so 1 means that one row exists with all those values at once.
    a->GrabaListasPreciosAmbas();
    EXPECT_EQ(a->ArticuloLista, "MESA");
    EXPECT_EQ(db->count("V_MA_PRECIOS", "IDARTICULO = 'MESA' AND TIPOLISTA = 'C' AND IDLISTA = 'P1'"), 0);
    // TAB has the same supplier code in the same list. Its row must survive, which shows that the
    // removal goes by article and not by supplier code.
    EXPECT_EQ(db->count("V_MA_PRECIOS", "IDARTICULO = 'TAB' AND TIPOLISTA = 'C' AND IDLISTA = 'P1'"), 1);
    EXPECT_EQ(db->count("V_MA_PRECIOS", "IDARTICULO = 'MESA' AND TIPOLISTA = 'C' AND IDLISTA = 'P2' AND COSTO = 97"), 1);
    EXPECT_EQ(db->count("V_MA_PRECIOS", "IDARTICULO = 'MESA' AND TIPOLISTA = 'V' AND IDLISTA = 'L1' AND COSTO = 90 AND "
                                        "PRECIO1 = 123.45 AND PRECIO8 = 181.5 AND IDMONEDA = '3' AND CONIVA = 0"),
              1);
    EXPECT_EQ(db->count("V_MA_PRECIOS", "IDARTICULO = 'MESA' AND TIPOLISTA = 'V' AND IDLISTA = 'L2' AND COSTO = 30 AND "
                                        "PRECIO1 = 40 AND PRECIO8 = 110 AND IDMONEDA = '2' AND CONIVA = 1 AND "
                                        "DESDETRIGGER = 0 AND NOMBRE = 'Mayorista'"),
              1);
    EXPECT_EQ(db->count("V_MA_PRECIOS", "IDARTICULO = 'MESA' AND TIPOLISTA = 'V' AND IDLISTA = 'L3' AND COSTO = 7 AND "
                                        "PRECIO8 = 8 AND IDMONEDA = '2' AND CONIVA = 0"),
              1);
    // The views are left as they were.
    EXPECT_EQ(Marcas(c), ".x");
    EXPECT_EQ(Marcas(v), "xxx");
    // Unchecking removes the sale row; a list the article is not on stays as it is.
    v.ListItems[0].Checked = false;
    a->GrabaListasPreciosAmbas();
    EXPECT_EQ(db->count("V_MA_PRECIOS", "IDARTICULO = 'MESA' AND TIPOLISTA = 'V' AND IDLISTA = 'L1'"), 0);
    EXPECT_EQ(db->count("V_MA_PRECIOS", "IDARTICULO = 'TAB' AND TIPOLISTA = 'V' AND IDLISTA = 'L2'"), 1);
    // An apostrophe in the code reaches the statements as text.
    a->TxtFields[0].Texto = "O'HARA";
    v.ListItems[2].Checked = true;
    a->GrabaListasPreciosAmbas();
    // The doubled apostrophe is SQL's way of writing one inside a text, so the condition looks for
    // O'HARA itself.
    EXPECT_EQ(db->count("V_MA_PRECIOS", "IDARTICULO = 'O''HARA' AND IDLISTA = 'L3'"), 1);
}

// ---- new supplier purchase list ------------------------------------------------------------------------------

TEST_F(ArticuloStdPrecios, ANewSupplierListIsCheckedThenRecordedAndShown)
{
    auto a = Abierto();
    a->cmdNuevaListaCompras_Click();
    EXPECT_TRUE(a->frmNLCFrameVisible);
    // The panel starts from the article's own supplier, supplier code and cost, so the operator
    // changes just what differs.
    EXPECT_EQ(a->Texto("NLCCuentaProveedor"), "P1");
    EXPECT_EQ(a->Texto("NLCCodigoArt"), "M-1");
    EXPECT_EQ(a->Texto("NLCCosto"), a->Texto("Costo"));
    ASSERT_EQ(a->cmbNLCMoneda.Items.size(), 3);
    // The currency code follows the description after 100 spaces, which keeps it in the item's
    // text but away from the words. Nothing is selected at the start, hence the index of -1.
    EXPECT_EQ(a->cmbNLCMoneda.Items[0], "pesos" + QString(100, ' ') + "1");
    EXPECT_EQ(a->cmbNLCMoneda.ListIndex, -1);
    a->cmdNuevaListaCompras_Click(); // never doubles the currencies
    EXPECT_EQ(a->cmbNLCMoneda.Items.size(), 3);
    struct Caso {
        const char* cuenta;
        const char* codigo;
        const char* costo;
        const char* mensaje;
    };
    // Each case fills correctly what is checked earlier and fails on the next field, which fixes
    // the order of the checks: account, article code, cost. A cost that is no number gets the same
    // message as a blank one.
    const Caso casos[] = {
        {"  ", "Z", "5", "Debe informar la cuenta del proveedor!"},
        {"P3", " ", "5", "Debe informar el código de articulo del proveedor!"},
        {"P3", "Z", " ", "Debe informar el costo del producto!"},
        {"P3", "Z", "abc", "Debe informar el costo del producto!"},
    };
    for (const Caso& k : casos) {
        TestOperator().clear();
        // The answer must be queued before the click, as the message box asks for it at once.
        // Clearing first makes message 0 belong to this case and not to the previous one.
        TestOperator().answerMsgBox(MsgBoxResult::OK);
        a->SetTexto("NLCCuentaProveedor", k.cuenta);
        a->SetTexto("NLCCodigoArt", k.codigo);
        a->SetTexto("NLCCosto", k.costo);
        a->cmdAltaNLC_Click();
        EXPECT_EQ(TestOperator().messages().value(0), QString::fromUtf8(k.mensaje)) << k.mensaje;
        EXPECT_EQ(TestOperator().titles().value(0), "Aviso");
        EXPECT_TRUE(a->frmNLCFrameVisible);
    }
    EXPECT_EQ(db->count("V_MA_PRECIOS", "IDARTICULO = 'MESA' AND TIPOLISTA = 'C'"), 2);
    // A supplier without a list: its list is made and the row shows at once, checked.
    TestOperator().clear();
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    a->SetTexto("NLCCuentaProveedor", "P3");
    a->SetTexto("NLCCodigoArt", "Z-3");
    a->SetTexto("NLCCosto", "88");
    // Index 2 is the third currency, code 3. The condition below trims the stored code, so spaces
    // carried over from the item's text do not matter.
    a->cmbNLCMoneda.ListIndex = 2;
    a->cmdAltaNLC_Click();
    EXPECT_EQ(TestOperator().messages().value(0), "Articulo agregado correctamente!");
    EXPECT_FALSE(a->frmNLCFrameVisible);
    EXPECT_TRUE(a->lblMensajeError.isEmpty());
    EXPECT_EQ(db->count("V_MA_PRECIOS", "IDARTICULO = 'MESA' AND TIPOLISTA = 'C' AND CUENTAPROVEEDOR = 'P3' AND "
                                        "IDARTICULOPROVEEDOR = 'Z-3' AND COSTO = 88 AND TRIM(IDMONEDA) = '3'"),
              1);
    ASSERT_EQ(a->LvwCompras.ListItems.size(), 3);
    EXPECT_EQ(Marcas(a->LvwCompras), "xxx");
    bool hallada = false;
    // The new row is looked for by its supplier code instead of by position, so the test does not
    // depend on where the reload places it.
    for (const auto& f : a->LvwCompras.ListItems)
        hallada = hallada || f.SubItem(1).endsWith(QStringLiteral("\u00A6 Z-3"));
    EXPECT_TRUE(hallada);
    // The same supplier again: the refusal at the foot, the panel stays open.
    TestOperator().clear();
    a->cmdNuevaListaCompras_Click();
    a->SetTexto("NLCCuentaProveedor", "P3");
    a->SetTexto("NLCCodigoArt", "Z-3");
    a->SetTexto("NLCCosto", "88");
    a->cmdAltaNLC_Click();
    EXPECT_TRUE(TestOperator().messages().isEmpty());
    EXPECT_TRUE(a->frmNLCFrameVisible);
    EXPECT_FALSE(a->lblMensajeError.isEmpty());
    EXPECT_NE(a->lblMensajeError, "...");
    a->cmdNLCCancelar_Click();
    EXPECT_FALSE(a->frmNLCFrameVisible);
}

// ---- currency ----------------------------------------------------------------------------------------------

TEST_F(ArticuloStdPrecios, TheArticlesCurrencyAndItsLocalEquivalent)
{
    // Changes one setting in mid-test. The old row is deleted first so that the key ends up with
    // one row, and the module is reset so that the next form reads the new value and not one kept
    // from before.
    auto clave = [&](const char* k, const char* v) {
        db->exec(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = '%1'").arg(QLatin1String(k)));
        Config(k, v);
        ModConfiguracion::ResetModConfiguracion();
    };
    // "SIN" begins like "SI", so it catches a comparison of the first letters only. Further down,
    // lower-case "si" has to work.
    for (const char* v : {"no", " ", "SIN"}) {
        clave("UsaMultilesMonedas", v);
        Estandar a;
        a.Form_Load();
        EXPECT_FALSE(a.CmbMonedaVisible) << v;
        EXPECT_TRUE(a.CmbMoneda.Items.isEmpty());
    }
    clave("UsaMultilesMonedas", "si");
    clave("ClasePrecioVenta", "2");
    // The rate is three days old, so the test also requires the form to use the last known rate
    // when there is none for today.
    db->exec(QStringLiteral("INSERT INTO ta_Cotizacion (fecha_hora, Moneda1, Moneda2, moneda3) VALUES ('%1', 1, 900, 1000.5)")
                 .arg(QDate::currentDate().addDays(-3).toString("yyyy-MM-dd") + "T00:00:00"));
    auto a = Abierto();
    EXPECT_TRUE(a->CmbMonedaVisible);
    EXPECT_EQ(a->CmbMoneda.Items, (QStringList{"PESOS", "DOLARES", "EUROS"}));
    // Stored currency 3: the third item, its number kept, the rate and the sale-class price converted.
    EXPECT_EQ(a->CmbMoneda.ListIndex, 2);
    EXPECT_EQ(a->MonedaSeleccionada(), "3");
    EXPECT_EQ(a->CmbMonedaToolTip, "Los Precios están expresados en la Moneda seleccionada");
    EXPECT_TRUE(a->LBLMONEDAPESOSVisible);
    EXPECT_EQ(a->LBLMONEDAPESOS[1], "Cotiz: " + ModFormato::FmtMoneda(QStringLiteral("1000.5"), 2, true, 0));
    // The sale class is 2, whose price is 120, and the rate of currency 3 is 1000.5: 120 * 1000.5
    // = 120060.
    EXPECT_EQ(a->LBLMONEDAPESOS[0], ModFormato::FmtMoneda(QStringLiteral("120060"), 2, true, 0));
    // Typing into the combo is thrown away; the local currency hides the labels.
    int tecla = 'x';
    // The key is passed by reference, and setting it to 0 cancels it, so the combo can be changed
    // by choosing an item but not by typing.
    a->CmbMoneda_KeyPress(tecla);
    EXPECT_EQ(tecla, 0);
    a->CmbMoneda.ListIndex = 0;
    a->CmbMoneda_Click();
    EXPECT_EQ(a->MonedaSeleccionada(), "1");
    a->ValorEnPesos();
    EXPECT_FALSE(a->LBLMONEDAPESOSVisible);
}

// ---- price history and side commands --------------------------------------------------------------------------

TEST_F(ArticuloStdPrecios, TheHistoryShowsEachChangeNewestFirst)
{
    // The rows are inserted out of date order, so the order in the grid must come from sorting.
    // The nulls in user and remarks must show as empty texts, and the TAB row must not appear
    // among those of MESA.
    db->exec("INSERT INTO V_MV_PRECIOSHIS (FECHAHORA, IDARTICULO, COSTO, IMPUESTOS, PRECIO1, PRECIO8, MONEDA, USUARIO, "
             "OBSERVACIONES, IDLISTA) VALUES "
             "('2024-01-01T10:00:00', 'MESA', 80, 0, 100, 150, '1', 'ANA', NULL, ''), "
             "('2024-03-01T10:00:00', 'MESA', 100, 1, 110, 180, '1', NULL, 'aumento', 'L1'), "
             "('2024-02-01T10:00:00', 'MESA', 90, 0, 105, 165, '1', 'ANA', 'ajuste', ''), "
             "('2024-02-01T10:00:00', 'TAB', 1, 0, 1, 1, '1', 'ANA', '', '')");
    auto a = Abierto();
    const auto& g = a->MSFlexGrid1;
    // One title row plus the three changes of MESA. Columns 3 to 10 are the eight classes; the
    // title "Lista" occurs twice because class 1 is called that, and column 14 is the price list
    // of the change.
    ASSERT_EQ(g.Rows(), 4);
    ASSERT_EQ(g.Cols, 15);
    EXPECT_EQ(g.Filas[0], (QStringList{"Fecha/Hora", "Costo", "Impuestos", "Lista", "Flete", "Seguro", "Venta", "Clase 5",
                                       "Sugerido", "Oferta", "Clase 8", "Moneda", "Usuario", "Observaciones", "Lista"}));
    EXPECT_EQ(a->MSFlexGrid1Letras.value(0), 20);
    EXPECT_EQ(a->MSFlexGrid1Letras.value(3), 12);
    // Newest first: the cost and the prices rising from row to row.
    QStringList costos, precios, finales;
    for (int f = 1; f <= 3; ++f) {
        costos << g.TextMatrix(f, 1);
        precios << g.TextMatrix(f, 3);
        finales << g.TextMatrix(f, 10);
    }
    EXPECT_EQ(costos, (QStringList{EnPantalla("100.00"), EnPantalla("90.00"), EnPantalla("80.00")}));
    EXPECT_EQ(precios, (QStringList{EnPantalla("110.00"), EnPantalla("105.00"), EnPantalla("100.00")}));
    EXPECT_EQ(finales, (QStringList{EnPantalla("180.00"), EnPantalla("165.00"), EnPantalla("150.00")}));
    EXPECT_TRUE(g.TextMatrix(1, 0).startsWith("2024-03-01") || g.TextMatrix(1, 0).contains("2024")) << g.TextMatrix(1, 0).toStdString();
    EXPECT_EQ(g.TextMatrix(1, 12), "");
    EXPECT_EQ(g.TextMatrix(1, 13), "aumento");
    EXPECT_EQ(g.TextMatrix(1, 14), "L1");
    EXPECT_EQ(g.TextMatrix(3, 13), "");
    // Without history: the titles and one empty row.
    auto b = Abierto("TAB");
    db->exec("DELETE FROM V_MV_PRECIOSHIS");
    b->CmdPreciosHis_Click();
    ASSERT_EQ(b->MSFlexGrid1.Rows(), 2);
    EXPECT_EQ(b->MSFlexGrid1.TextMatrix(1, 1), "");
    EXPECT_EQ(b->MSFlexGrid1.TextMatrix(0, 0), "Fecha/Hora");
}

TEST_F(ArticuloStdPrecios, TheGlobalIncreaseIsLaunchedEachTime)
{
    QTemporaryDir carpeta;
    // Points the program folder at a temporary one, where a small executable script plays the
    // program to be launched. The variable belongs to the whole process, so it has to be removed
    // again before the test ends.
    qputenv("TARVEL_PROGRAM_DIR", carpeta.path().toUtf8());
    QFile programa(carpeta.filePath("Pendrel"));
    ASSERT_TRUE(programa.open(QIODevice::WriteOnly));
    programa.write("#!/bin/sh\n");
    programa.close();
    programa.setPermissions(programa.permissions() | QFileDevice::ExeOwner);
    QStringList lanzados;
    // Records the target of each launch request and returns true to report that it was dealt with.
    ExtSistema::SetShellHook([&](const ExtSistema::ShellRequest& r) {
        lanzados << r.destino;
        return true;
    });
    auto a = Abierto();
    a->CmdAumentoGlobal_Click();
    a->CmdAumentoGlobal_Click();
    // This command must not add a launch: the list is expected to hold exactly the two requests of
    // the global increase.
    a->CmdCotizar_Click();
    // Done before the ASSERT below, which leaves the function at once when it fails and would skip
    // the clean-up.
    qunsetenv("TARVEL_PROGRAM_DIR");
    ASSERT_EQ(lanzados.size(), 2);
    EXPECT_EQ(lanzados[0], programa.fileName());
}

} // namespace

namespace {

TEST_F(ArticuloStdPrecios, TheWindowShowsTheListsAndHandsTheirChecksToTheForm)
{
    frmMA_Articulos frm;
    frm.SetTextoCodigo("MESA");
    // Set before Form_Activate together with the code, so that activating the window loads MESA
    // and fills the lists straight away.
    frm.pLlamadaInterna = true;
    frm.Form_Activate();
    ASSERT_EQ(frm.LvwCompras->topLevelItemCount(), 2);
    ASSERT_EQ(frm.LvwVentas->topLevelItemCount(), 3);
    EXPECT_EQ(frm.LvwVentas->headerItem()->text(1), "Lista de Precios");
    EXPECT_EQ(frm.LvwVentas->headerItem()->text(4), "Lista");
    // Column 13 is the one the form gives a width of 0; in the window it becomes a hidden column.
    EXPECT_TRUE(frm.LvwVentas->isColumnHidden(13));
    EXPECT_EQ(frm.LvwVentas->topLevelItem(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(frm.LvwVentas->topLevelItem(0)->text(12), "dolares");
    EXPECT_EQ(frm.LvwVentas->topLevelItem(1)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(frm.LvwCompras->topLevelItem(0)->text(1), QStringLiteral("Prov Uno \u00A6 M-1"));
    // Unchecking a row reaches the form and opens nothing.
    int mostradas = 0;
    FrmPreciosLP::SetMuestra([&](FrmPreciosLP& f) {
        ++mostradas;
        f.Estado.cmdCancelar_Click();
    });
    // Setting the state on the widget's item makes the tree signal the change just as a mouse
    // click would, so this exercises the path from the window to the form.
    frm.LvwCompras->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(mostradas, 0);
    EXPECT_FALSE(frm.Modelo().LvwCompras.ListItems[0].Checked);
    // Checking one opens its dialog; cancelling leaves it unchecked on screen too.
    frm.LvwVentas->topLevelItem(2)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(mostradas, 1);
    // The cancelled dialog unchecks the row in the form, and the window must copy that back to its
    // own item. Checking both sides shows that they stay in step.
    EXPECT_FALSE(frm.Modelo().LvwVentas.ListItems[2].Checked);
    EXPECT_EQ(frm.LvwVentas->topLevelItem(2)->checkState(0), Qt::Unchecked);
    // A title click sorts the rows (descending first, by list name).
    frm.LvwVentas->header()->sectionClicked(1);
    EXPECT_EQ(frm.LvwVentas->topLevelItem(0)->text(2), "L3");
    // The panel of a new supplier list.
    auto* nueva = frm.findChild<QPushButton*>("cmdNuevaListaCompras");
    ASSERT_NE(nueva, nullptr);
    nueva->click();
    // Uses isHidden and not isVisible because the window itself is never shown here: a child of an
    // unshown window is not visible even when its own state is to be shown.
    EXPECT_FALSE(frm.frmNLCFrame->isHidden());
    auto* moneda = frm.findChild<QComboBox*>("cmbNLCMoneda");
    ASSERT_NE(moneda, nullptr);
    EXPECT_EQ(moneda->count(), 3);
    frm.findChild<QPushButton*>("cmdNLCCancelar")->click();
    EXPECT_TRUE(frm.frmNLCFrame->isHidden());
}

} // namespace

namespace {

// An empty amount in a price row reads as zero: the load neither stops nor asks the operator.
TEST_F(ArticuloStdPrecios, AnEmptyAmountOfAPriceRowShowsAsZero)
{
    // Empties the cost and one price but leaves the other classes filled. That way the test can
    // tell an empty amount read as zero from a row whose amounts were all lost.
    db->exec("UPDATE V_MA_PRECIOS SET PRECIO1 = NULL, COSTO = NULL WHERE IDARTICULO = 'MESA' AND IDLISTA = 'L1'");
    auto a = Abierto();
    ASSERT_EQ(a->LvwVentas.ListItems.size(), 3);
    EXPECT_EQ(Marcas(a->LvwVentas), "x..");
    EXPECT_EQ(a->LvwVentas.ListItems[0].SubItem(3), Dec("0.00"));
    EXPECT_EQ(a->LvwVentas.ListItems[0].SubItem(4), Dec("0.00"));
    // Class 2 still shows its stored 121.00, so the nulls before it neither stopped the row nor
    // shifted its columns.
    EXPECT_EQ(a->LvwVentas.ListItems[0].SubItem(5), Dec("121.00"));
    EXPECT_TRUE(TestOperator().messages().isEmpty());
}

} // namespace

} // namespace test_articulo_std_precios
