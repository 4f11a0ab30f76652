#include <QApplication>
#include <QCheckBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

#include "EnPantalla.h"
#include "articles/standard/Articulo.h"
#include "articles/ArticulosFixture.h"
#include "CfgMasUsadas.h"
#include "ExtConsulta.h"
#include "ExtForm.h"
#include "UtilVek.h"
#include "articles/standard/frmMA_Articulos.h"
#include "articles/window/ModAbrirArticulo.h"
#include "ProgramError.h"
#include "ModGlobal.h"
#include "VentanasRelacionadas.h"

namespace test_articulo_std_valida {

namespace {

// A number's refusal is its first line (naming the field) and what the field takes after it: the
// message without that second part when it begins with `esperado`.
QString SinLoQueAdmite(const QString& m, const QString& esperado)
{
    return m.startsWith(esperado + QLatin1Char('\n')) ? esperado : m;
}

// A barcode as an SQL literal in its stored form.
QString B25(const char* b) { return "'" + QString::fromLatin1(b).rightJustified(25) + "'"; }

using Estandar = ::Articulo;
using Grilla = ::Articulo::Grilla;

// The standard form over a small article master: an article with a supplier, its barcode and
// supplier code, another article that shares the supplier code, accounts of every kind, units,
// lines, policies by percentage and by formula, a family with a policy and tasks.
class ArticuloStdValida : public ArticulosTest {
protected:
    void SetUp() override
    {
        ArticulosTest::SetUp();
        Articulos::ResetArticulos();
        VentanasRelacionadas::Reset();
        ModCfgMasUsadas::gValidaCodigoBarra = false;
        Config("CantidadDecimalesArticulos", "2");
        Config("PIVA", "21");
        db->exec("INSERT INTO V_TA_UNIDAD (IDUNIDAD, DESCRIPCION) VALUES ('UN', 'Unidad'), ('KG', 'Kilo'), ('CJ', 'Caja')");
        db->exec("INSERT INTO MA_CUENTAS (CODIGO, CODIGOOPCIONAL, DESCRIPCION, TIPOVISTA, TITULO) VALUES "
                 "('P1', 'OP1', 'Proveedor Uno', 'PR', 0), ('C1', NULL, 'Cliente Uno', 'CL', 0), "
                 "('V1', NULL, 'Vendedor', 'VE', 0), ('T1', NULL, 'Activo', NULL, 1), ('I1', NULL, 'Caja', NULL, 0)");
        db->exec("INSERT INTO V_TA_RUBROS (IDRUBRO, DESCRIPCION, PESABLE) VALUES ('BAL', 'Balanza', 1), ('SEC', 'Secos', 0)");
        db->exec("INSERT INTO v_ta_politicaprecios (CODIGO, DESCRIPCION, CLASE1, CLASE2, CLASE3) VALUES "
                 "('P30', 'treinta', 30, 0, -5)");
        db->exec("INSERT INTO v_ta_politicaprecios (CODIGO, DESCRIPCION, FCOSTO, FCLASE1, FCLASE2, FCLASE3, FCLASE4, "
                 "FCLASE5, FCLASE6, FCLASE7, FCLASE8) VALUES ('FOR', 'formulas', '<COSTO>', '<COSTO>*2', "
                 "'<CLASE1>+<CLASE3>', '<COSTO>+1', '', '', '', '', '')");
        db->exec("INSERT INTO V_TA_FAMILIAS (CODIGO, IDFAMILIA, DESCRIPCION, IDPOLITICA) VALUES "
                 "('F1', 'F1', 'Con politica', 'P30'), ('F2', 'F2', 'Sin politica', NULL), "
                 "('F3', 'F3', 'Politica larga', 'P30XX')");
        db->exec("INSERT INTO V_TA_Tareas (IdTarea, Descripcion, ValorCosto) VALUES (7, 'CORTE', 10)");
        Articulo("MESA", "UN", 100,
                 "CODIGOBARRA, CUENTAPROVEEDOR, CODIGOARTPROVEEDOR, PRECIO1, TASAIVA, POLITICAPRECIOS",
                 B25("7790000000003") + ", 'P1', 'X-1', 150, 21, NULL");
        Articulo("SILLA", "UN", 40, "CODIGOBARRA3, CUENTAPROVEEDOR, CODIGOARTPROVEEDOR", B25("7791234567898") + ", 'P1', 'X-2'");
        Articulo("SOFA", "UN", 90, "CODIGOBARRADUN", B25("7791234567898"));
        Articulo("BANCO", "UN", 30, "CODIGOBARRADUN, CUENTAPROVEEDOR, CODIGOARTPROVEEDOR, PRECIO2",
                 B25("17791234567895") + ", 'P1', 'X-2', 60");
        Articulo("TAB", "KG", 8);
        Equiv("TAB", "CJ", "KG", "5");
    }
    void TearDown() override
    {
        ExtConsulta::SetRespuesta({});
        ModCfgMasUsadas::gValidaCodigoBarra = false;
        VentanasRelacionadas::Reset();
        Articulos::ResetArticulos();
        ArticulosTest::TearDown();
    }
    static std::unique_ptr<Estandar> Abierto(const QString& codigo = QStringLiteral("MESA"))
    {
        auto a = std::make_unique<Estandar>();
        a->Form_Load();
        a->TxtFields[0].Texto = codigo;
        a->TxtFields_KeyDown(0, 13, 0);
        return a;
    }
    // Types a value into the field of a data field (or a coefficient box) and accepts it.
    static Estandar::Campo& Acepta(Estandar& a, const QString& campo, const QString& valor)
    {
        Estandar::Campo* c = nullptr;
        for (auto* lista : {&a.TxtFields, &a.TxtCoeficiente, &a.txtCoefEAN})
            for (auto& x : *lista)
                if (!c && x.DataField.compare(campo, Qt::CaseInsensitive) == 0)
                    c = &x;
        EXPECT_NE(c, nullptr) << campo.toStdString();
        c->Texto = valor;
        a.CampoValida(*c);
        return *c;
    }
    // The window shown, with the article MESA typed into its code field and accepted with Enter.
    static bool MesaEnVentana(frmMA_Articulos& frm)
    {
        frm.show();
        if (!QTest::qWaitForWindowActive(&frm))
            return false;
        QLineEdit* codigo = frm.TxtFields[0];
        codigo->setFocus();
        QTest::keyClicks(codigo, "MESA");
        QTest::keyClick(codigo, Qt::Key_Return);
        return frm.Modelo().mModificacion;
    }
    static QString Etiqueta(const Estandar& a, const QString& campo)
    {
        for (const auto& l : a.lblDesc)
            if (l.DataField.compare(campo, Qt::CaseInsensitive) == 0)
                return l.Texto;
        return QStringLiteral("<none>");
    }
};

// ---- one field at a time -----------------------------------------------------------------------------

struct Caso {
    const char* nombre;
    const char* campo;
    QString valor;
    QString mensaje; // empty: accepted
    std::function<void(ArticuloStdValida&, Estandar&)> prepara;
    std::function<void(Estandar&)> comprueba;
};

TEST_F(ArticuloStdValida, EachFieldIsAcceptedWithItsFollowUpOrRefusedWithItsMessage)
{
    auto nada = [](ArticuloStdValida&, Estandar&) {};
    auto claseVenta = [](ArticuloStdValida&, Estandar& a) { a.mClasePrecioVenta = QStringLiteral("1"); };
    const std::vector<Caso> casos = {
        {"description empty", "descripcion", "", " Debe informar la Descripción! ", nada, {}},
        {"base unit empty", "IdUnidad", "  ", "Debe Informar la Unidad!!!", nada, {}},
        {"base unit shows its description", "IdUnidad", "KG", "", nada,
         [](Estandar& a) { EXPECT_EQ(Etiqueta(a, "IdUnidad"), "Kilo"); }},
        {"supplier by optional code", "CuentaProveedor", "OP1", "", nada,
         [](Estandar& a) {
             EXPECT_EQ(a.Texto("CuentaProveedor"), "P1");
             EXPECT_EQ(Etiqueta(a, "CuentaProveedor"), "Proveedor Uno");
         }},
        {"customer account as supplier", "CuentaProveedor", "C1", "", nada, {}},
        {"supplier unknown", "CuentaProveedor", "X9", "El Codigo Ingresado es inexistente!!!", nada, {}},
        {"supplier of another view", "CuentaProveedor", "V1", "El Codigo Ingresado no Corresponde a un Proveedor ", nada, {}},
        {"new list's supplier", "NLCCuentaProveedor", "P1", "", nada,
         [](Estandar& a) { EXPECT_EQ(a.lbldescprov, "Proveedor Uno"); }},
        {"new list's supplier unknown", "NLCCuentaProveedor", "X9", "El Codigo Ingresado es inexistente!!!", nada,
         [](Estandar& a) { EXPECT_EQ(a.lbldescprov, "..."); }},
        {"ledger heading account", "CuentaContable", "T1", "El Codigo Ingresado no es imputable", nada, {}},
        {"ledger postable account", "CuentaContableC", "I1", "", nada, {}},
        {"discount not numeric", "DTO1", "abc", "Dto 1: «abc» no es un número.", nada, {}},
        {"discount from the supplier list", "DTO1", "10", "",
         [](ArticuloStdValida&, Estandar& a) {
             a.mClasePrecioListaProv = QStringLiteral("2");
             a.SetTexto("Precio2", "200");
             a.SetTexto("Dto2", "5");
         },
         [](Estandar& a) {
             // 200 less 10 % less 5 %: 171.
             EXPECT_EQ(a.Texto("Costo"), EnPantalla("171.00"));
             EXPECT_EQ(a.mCostoConfirmado.toString(), "171");
         }},
        {"price as percent over cost", "Precio3", "30%", "", nada,
         [](Estandar& a) { EXPECT_EQ(a.Texto("Precio3"), EnPantalla("130.00")); }},
        // A percentage that is not last is no number: refused as typed, not emptied.
        {"percent not last", "Precio3", "30%5", "Clase 3: «30%5» no es un número.", nada, {}},
        {"taxes as percent", "Impuestos", "5%", "", nada, [](Estandar& a) { EXPECT_EQ(a.Texto("Impuestos"), EnPantalla("105.00")); }},
        {"sale class price moves the mark-up", "Precio1", "120", "", claseVenta,
         [](Estandar& a) { EXPECT_EQ(a.Texto("Utilidad"), EnPantalla("20.00")); }},
        {"class 2 with VAT from class 1", "Precio1", "100", "",
         [](ArticuloStdValida&, Estandar& a) { a.mClase2ConIVA = true; },
         [](Estandar& a) { EXPECT_EQ(a.Texto("Precio2"), EnPantalla("121.00")); }},
        {"class 1 from class 2 with VAT", "Precio2", "121", "",
         [](ArticuloStdValida&, Estandar& a) { a.mClase2ConIVA = true; },
         [](Estandar& a) { EXPECT_EQ(a.Texto("Precio1"), EnPantalla("100.00")); }},
        {"class margin gives its price", "Utl_P4", "25", "", nada,
         [](Estandar& a) { EXPECT_EQ(a.Texto("Precio4"), EnPantalla("125.00")); }},
        {"mark-up gives the sale class price", "UTILIDAD", "50", "", claseVenta,
         [](Estandar& a) { EXPECT_EQ(a.Texto("Precio1"), EnPantalla("150.00")); }},
        {"VAT rate above 100", "TasaIVA", "100.01",
         "Alicuota de IVA debe ser Mayor o Igual a 0 y menor o igual a 100", nada, {}},
        {"VAT rate below 0", "TasaIVA", "-1", "Alícuota de IVA: «-1» es negativo y no admite valores negativos.", nada, {}},
        {"VAT rate not configured", "TasaIVA", "7", "Alicuota de IVA no habilitada en configuración", nada, {}},
        {"VAT rate configured", "TasaIVA", "21", "", nada, {}},
        {"VAT rate zero", "TasaIVA", "0", "", nada, {}},
        {"policy unknown", "PoliticaPrecios", "ZZ", "La Politica informada no existe", nada, {}},
        {"percentage policy", "PoliticaPrecios", "P30", "", nada,
         [](Estandar& a) {
             EXPECT_EQ(a.Texto("Precio1"), EnPantalla("130.00"));
             EXPECT_EQ(a.Texto("Precio3"), EnPantalla("0.00")); // a negative percentage keeps its price
             EXPECT_EQ(a.Texto("Utl_P1"), EnPantalla("30.00"));
             EXPECT_EQ(a.Texto("Utl_P3"), EnPantalla("-5.00"));
             EXPECT_EQ(Etiqueta(a, "PoliticaPrecios"), "treinta");
         }},
        {"coefficient not numeric", "CoefCpra", "abc", "Coeficiente de compra: «abc» no es un número.", nada, {}},
        {"barcode-unit coefficient not numeric", "CoefEAN2", "x1", "Coeficiente EAN 2: «x1» no es un número.", nada, {}},
        {"coefficient empty", "CoefStk", "", "", nada, {}},
        {"stock unit like the purchase unit", "UD_STOCK", "CJ", "",
         [](ArticuloStdValida&, Estandar& a) {
             a.SetTexto("UD_CPRA", "CJ");
             a.TxtCoeficiente[0].Texto = "12";
         },
         [](Estandar& a) { EXPECT_EQ(a.TxtCoeficiente[1].Texto, "12"); }},
        {"units like the base unit", "UD_TTE", "un", "",
         [](ArticuloStdValida&, Estandar& a) {
             a.SetTexto("UD_CPRA", "UN");
             a.SetTexto("UD_STOCK", "UN");
         },
         [](Estandar& a) {
             for (int i = 0; i < 3; ++i)
                 EXPECT_EQ(a.TxtCoeficiente[i].Texto, "1");
         }},
        {"barcode with a wrong check digit", "CodigoBarra", "779123456789", "El Código de barra ingresado no es válido.",
         [](ArticuloStdValida&, Estandar&) { ModCfgMasUsadas::gValidaCodigoBarra = true; }, {}},
        {"barcode repeated on the form", "CodigoBarra2", "7790000000003", "No puede haber dos código de barra iguales.",
         nada, {}},
        {"barcode of another article while typing", "CodigoBarra1", "7791234567898", "", nada, {}},
        {"scale product skips the checks", "CodigoBarra2", "7790000000003", "",
         [](ArticuloStdValida&, Estandar& a) { a.CheckDe("Pesable")->Value = 1; }, {}},
        {"main barcode mirrored beside the picture", "CodigoBarra", "7791234567898", "",
         [](ArticuloStdValida&, Estandar& a) { a.imglogo = QImage(2, 2, QImage::Format_RGB32); },
         [](Estandar& a) { EXPECT_EQ(a.txtCodigoBarra, "7791234567898"); }},
        {"supplier code used by two articles", "CodigoArtProveedor", "X-2",
         "El Codigo Ingresado para ese proveedor ya existe!!!", nada,
         [](Estandar& a) { EXPECT_EQ(a.Texto("CodigoArtProveedor"), ""); }},
        {"supplier code of one article", "CodigoArtProveedor", "X-1", "", nada, {}},
        {"variant code", "IdArticulo", "MESA|M|40|ROJO",
         " CODIGO MESA|M|40|ROJO NO MODIFICABLE, SOLO PUEDE MODIFICAR EL CODIGO PRINCIPAL MESA", nada, {}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        TestOperator().clear();
        auto a = Abierto();
        caso.prepara(*this, *a);
        Estandar::Campo* antes = nullptr;
        if (!caso.mensaje.isEmpty())
            TestOperator().answerMsgBox(1);
        Estandar::Campo& c = Acepta(*a, caso.campo, caso.valor);
        (void)antes;
        if (caso.mensaje.isEmpty()) {
            EXPECT_FALSE(a->mHayError);
            EXPECT_TRUE(TestOperator().messages().isEmpty()) << TestOperator().messages().join("|").toStdString();
        } else {
            EXPECT_TRUE(a->mHayError);
            ASSERT_EQ(TestOperator().messages().size(), 1);
            // A number's refusal names the field on its first line, then what it takes.
            EXPECT_EQ(SinLoQueAdmite(TestOperator().messages().first(), caso.mensaje), caso.mensaje);
            EXPECT_EQ(TestOperator().titles().first(), "Aviso al operador...");
            // A refused value stays as typed (the supplier code is the one field that is emptied)
            // and the prices are left alone.
            if (QString::fromLatin1(caso.campo) != QLatin1String("CodigoArtProveedor")) {
                EXPECT_EQ(c.Texto, caso.valor);
            }
            EXPECT_EQ(a->Texto("Precio1"), EnPantalla("150.00"));
        }
        if (caso.comprueba)
            caso.comprueba(*a);
        EXPECT_TRUE(TestOperator().allAnswersUsed());
    }
}

TEST_F(ArticuloStdValida, ACodeIsLoadedPaddedOrPreparedAsNew)
{
    // An empty code does nothing outside a save.
    auto a = Abierto(QString());
    EXPECT_FALSE(a->mHayError);
    EXPECT_FALSE(a->mAlta);
    // A code of three parts is looked up like any other code.
    Acepta(*a, "IdArticulo", "A|B|C");
    EXPECT_TRUE(a->mAlta);
    // Padding to the configured width, without a second lookup; text is left as typed.
    a->mRellenarCodigo = true;
    a->mAnchoCodigo = 6;
    a->ChkLimpiar = 0;
    Acepta(*a, "IdArticulo", "12");
    EXPECT_EQ(a->TxtFields[0].Texto, "000012");
    EXPECT_TRUE(a->mAlta);
    EXPECT_FALSE(a->mModificacion);
    Acepta(*a, "IdArticulo", "ABC");
    EXPECT_EQ(a->TxtFields[0].Texto, "ABC");
    // "Mantener valores" ticked announces the new article.
    a->ChkLimpiar = 1;
    TestOperator().answerMsgBox(1);
    Acepta(*a, "IdArticulo", "NUEVO");
    EXPECT_EQ(TestOperator().messages().last(), "Se dará de alta un nuevo articulo");
    EXPECT_EQ(TestOperator().titles().last(), "Altas");
    EXPECT_EQ(a->CodigoActual, "NUEVO");
    // An existing article is shown; stock limits by warehouse lock the two limits.
    db->exec("INSERT INTO V_TA_DEPOSITO_MM (IDARTICULO, IDDEPOSITO, MINIMO, MAXIMO) VALUES ('MESA', '1', 5, 10)");
    Acepta(*a, "IdArticulo", "MESA");
    EXPECT_TRUE(a->mModificacion);
    EXPECT_EQ(a->Texto("Costo"), EnPantalla("100.00"));
    EXPECT_FALSE(a->CampoDe("PuntoPedido")->Enabled);
    EXPECT_FALSE(a->CampoDe("PuntoMaximo")->Enabled);
}

TEST_F(ArticuloStdValida, ALongNewCodeOpensTheQuickEntryAndValidatesWhatItCreated)
{
    QStringList pedidos;
    VentanasRelacionadas::Instalados().AltaRapidaCodigo = [&](const QString& codigo) {
        pedidos << codigo;
        return VentanasRelacionadas::AltaRapida{true, QStringLiteral("SILLA")};
    };
    auto a = Abierto(QString());
    a->mWSArticulos = QStringLiteral("http://ws/");
    Acepta(*a, "IdArticulo", "779000000000");
    EXPECT_TRUE(pedidos.isEmpty()); // 12 characters
    Acepta(*a, "IdArticulo", "7790000000099");
    EXPECT_EQ(pedidos, QStringList{"7790000000099"});
    EXPECT_EQ(a->TxtFields[0].Texto, "SILLA");
    EXPECT_TRUE(a->mModificacion);
    EXPECT_EQ(a->Texto("Costo"), EnPantalla("40.00"));
}

TEST_F(ArticuloStdValida, TheWrongCheckDigitIsAskedAboutUnlessTheSettingRefusesIt)
{
    auto a = Abierto();
    TestOperator().answerMsgBox(MsgBoxResult::Yes);
    Acepta(*a, "CodigoBarra1", "779123456789");
    EXPECT_FALSE(a->mHayError);
    EXPECT_EQ(TestOperator().messages().last(), "El Código de barra ingresado no es válido.\n¿Desea continuar igualmente?");
    EXPECT_EQ(TestOperator().titles().last(), "ATENCIÓN");
    TestOperator().answerMsgBox(MsgBoxResult::No).answerMsgBox(1);
    Acepta(*a, "CodigoBarra1", "779123456789");
    EXPECT_TRUE(a->mHayError);
    EXPECT_EQ(TestOperator().messages().last(), "Modifique el código de barra y vuelva a intentarlo.");
}

TEST_F(ArticuloStdValida, ALineTicksTheScaleFlagOfANewArticleOnly)
{
    auto a = Abierto("NUEVO");
    Acepta(*a, "IdRubro", "BAL");
    EXPECT_EQ(a->CheckDe("Pesable")->Value, 1);
    Acepta(*a, "IdRubro", "NOHAY");
    EXPECT_EQ(a->CheckDe("Pesable")->Value, 1);
    Acepta(*a, "IdRubro", "SEC");
    EXPECT_EQ(a->CheckDe("Pesable")->Value, 0);
    auto b = Abierto("MESA");
    Acepta(*b, "IdRubro", "BAL");
    EXPECT_EQ(b->CheckDe("Pesable")->Value, 0);
}

// A family gives the form its policy, which prices the article on the form; nothing is stored
// until the article is saved.
TEST_F(ArticuloStdValida, TheFamilyGivesTheFormItsPolicyAndStoresNothing)
{
    auto a = Abierto();
    const QString antes = Valor("V_MA_ARTICULOS", "IFNULL(POLITICAPRECIOS, '') || '|' || PRECIO1", "IDARTICULO = 'MESA'").toString();
    Acepta(*a, "IdFamilia", "F1");
    EXPECT_FALSE(a->mHayError);
    EXPECT_EQ(a->Texto("PoliticaPrecios"), "P30");
    EXPECT_EQ(a->Texto("Precio1"), EnPantalla("130.00"));
    // No policy: the form's policy goes with the family.
    Acepta(*a, "IdFamilia", "F2");
    EXPECT_EQ(a->Texto("PoliticaPrecios"), "");
    // A policy code that does not exist is refused as the policy field refuses it.
    TestOperator().answerMsgBox(1);
    Acepta(*a, "IdFamilia", "F3");
    EXPECT_TRUE(a->mHayError);
    EXPECT_EQ(TestOperator().messages().last(), "La Politica informada no existe");
    // An unknown family, an empty one and any family while saving leave the policy alone.
    a->SetTexto("PoliticaPrecios", "Q");
    Acepta(*a, "IdFamilia", "NOHAY");
    Acepta(*a, "IdFamilia", "");
    a->mGrabando = true;
    Acepta(*a, "IdFamilia", "F1");
    EXPECT_EQ(a->Texto("PoliticaPrecios"), "Q");
    EXPECT_EQ(Valor("V_MA_ARTICULOS", "IFNULL(POLITICAPRECIOS, '') || '|' || PRECIO1", "IDARTICULO = 'MESA'").toString(), antes);
}

TEST_F(ArticuloStdValida, ASupplierDiscountsAndAPolicyBringCostAndPricesInLine)
{
    auto a = Abierto();
    // Percentage policy with VAT added over the price less the taxes.
    a->mPreciosConIVA = true;
    a->mCostoConIVA = false;
    a->SetTexto("Impuestos", "10");
    Acepta(*a, "PoliticaPrecios", "P30");
    // 130 + 21 % of 120.
    EXPECT_EQ(a->Texto("Precio1"), EnPantalla("155.20"));
    // Exempt: no VAT.
    a->CheckDe("Exento")->Value = 1;
    Acepta(*a, "PoliticaPrecios", "P30");
    EXPECT_EQ(a->Texto("Precio1"), EnPantalla("130.00"));
    a->CheckDe("Exento")->Value = 0;
    a->mPreciosConIVA = false;
    a->SetTexto("Impuestos", "");
    // Formula policy: three passes, then the cost validated once more and nothing applied again.
    Acepta(*a, "PoliticaPrecios", "FOR");
    EXPECT_FALSE(a->mHayError);
    EXPECT_EQ(a->Texto("Costo"), EnPantalla("100.00"));
    EXPECT_EQ(a->Texto("Precio1"), EnPantalla("200.00"));
    EXPECT_EQ(a->Texto("Precio3"), EnPantalla("101.00"));
    // Class 2 reads class 3 of the pass before: settled after three passes.
    EXPECT_EQ(a->Texto("Precio2"), EnPantalla("301.00"));
    EXPECT_EQ(a->Texto("Precio4"), EnPantalla("0.00"));
    EXPECT_GE(a->RondasFormula, 3);
    EXPECT_TRUE(a->FormulasAplicadas);
    a->SetTexto("Precio1", "5");
    Acepta(*a, "Costo", "100");
    EXPECT_EQ(a->Texto("Precio1"), EnPantalla("5.00")); // no new pass
    // A price typed starts the formulas again.
    Acepta(*a, "Precio5", "7");
    EXPECT_EQ(a->Texto("Precio1"), EnPantalla("200.00"));
    EXPECT_EQ(a->Texto("Precio5"), EnPantalla("0.00"));
}

TEST_F(ArticuloStdValida, TheCostIsConfirmedBeyondTheToleranceAndMovesTheSaleClassPrice)
{
    Config("cfgVerificaCambioCosto", "10");
    auto a = Abierto();
    a->mClasePrecioVenta = QStringLiteral("1");
    a->SetTexto("Utilidad", "50");
    // Declined: refused without a message of its own, the accepted cost stays.
    TestOperator().answerMsgBox(MsgBoxResult::No);
    Acepta(*a, "Costo", "200");
    EXPECT_TRUE(a->mHayError);
    EXPECT_EQ(TestOperator().messages().size(), 1);
    EXPECT_EQ(a->mCostoConfirmado.toString(), "100");
    EXPECT_EQ(a->Texto("Precio1"), EnPantalla("150.00"));
    // Within the tolerance: the sale class follows the cost and the mark-up.
    Acepta(*a, "Costo", "105");
    EXPECT_FALSE(a->mHayError);
    EXPECT_EQ(a->mCostoConfirmado.toString(), "105");
    EXPECT_EQ(a->Texto("Precio1"), EnPantalla("157.50"));
    // With a policy the policy rules the prices.
    a->SetTexto("PoliticaPrecios", "P30");
    Acepta(*a, "Costo", "110");
    EXPECT_EQ(a->Texto("Precio1"), EnPantalla("143.00"));
    // The VAT rate with class 2 held with VAT: class 2 from class 1 at the article's rate.
    a->mClase2ConIVA = true;
    a->mClasePrecioVenta.clear();
    a->SetTexto("PoliticaPrecios", "");
    a->SetTexto("Precio1", "100");
    Acepta(*a, "TasaIVA", "21");
    EXPECT_EQ(a->Texto("Precio2"), EnPantalla("121.00"));
    // A refused rate still leaves class 2 derived, then shows its message.
    TestOperator().answerMsgBox(1);
    a->SetTexto("Precio1", "200");
    Acepta(*a, "TasaIVA", "7");
    EXPECT_TRUE(a->mHayError);
    EXPECT_EQ(a->Texto("Precio2"), EnPantalla("214.00"));
}

// ---- policy formulas --------------------------------------------------------------------------------------

TEST_F(ArticuloStdValida, FormulasAreReadLeftToRightOverTheFields)
{
    auto a = Abierto();
    a->SetTexto("Costo", "100");
    a->SetTexto("Precio1", "200");
    a->SetTexto("TasaIVA", "21");
    a->SetTexto("Kilos", "-2");
    struct F {
        const char* formula;
        const char* resultado;
    };
    const F casos[] = {
        {"<COSTO>", "100"},
        {"<costo> * 2", "200"},
        {"<COSTO>+10*2", "220"},
        {"2*<COSTO>", "100"},
        {"<COSTO>*0", "100"},
        {"<COSTO>*0+1", "1"},
        {"<COSTO>%+30%+<IVA>", "157.3"},
        {"<CLASE1>%-10%-5", "171"},
        {"<COSTO>+<COSTO>+<COSTO>", "300"},
        {"<COSTO>+<KILOS>", "98"},
        {"<COSTO>*<KILOS>", "-2"},
        {"<COSTO>*-1", "-1"},
        {"<COSTO>/0", "100"},
        {"<COSTO>/3", "33.3333"},
        {"<COSTO", "0"},
        {"", "0"},
        {"<NADA>+5", "0"},
        {"<CLASE2>+5", "0"},
    };
    for (const F& c : casos)
        EXPECT_EQ(a->EvaluaFormula(QString::fromUtf8(c.formula)).toString(), c.resultado) << c.formula;
    a->SetTexto("Costo", "10.5");
    EXPECT_EQ(a->EvaluaFormula("<COSTO>\\3").toString(), "3");
    a->SetTexto("Costo", "11.5");
    EXPECT_EQ(a->EvaluaFormula("<COSTO>\\3").toString(), "4");
    // The VAT rate: the configured one when the field is empty, none for an exempt article.
    a->SetTexto("TasaIVA", "");
    EXPECT_EQ(a->EvaluaFormula("<IVA>").toString(), "21");
    a->CheckDe("Exento")->Value = 1;
    EXPECT_EQ(a->EvaluaFormula("<IVA>+3").toString(), "0");
    // Errors go to the validation's error treatment.
    auto numero = [&](const char* f) {
        try {
            a->EvaluaFormula(QString::fromLatin1(f));
        } catch (const ProgramError& e) {
            return e.number();
        }
        return 0L;
    };
    EXPECT_EQ(numero("<COSTO>+"), ErrNumber::TypeMismatch);
    EXPECT_EQ(numero("<COSTO>/0+1"), ErrNumber::DivisionByZero);
    EXPECT_EQ(numero("x>1<COSTO"), 5);
    a->SetTexto("Costo", "abc");
    EXPECT_EQ(numero("<COSTO>"), ErrNumber::TypeMismatch);
}

// ---- the whole form before a save ---------------------------------------------------------------------------

TEST_F(ArticuloStdValida, TheSaveCheckRefusesTheFormAtTheFirstFault)
{
    struct R {
        const char* nombre;
        std::function<void(Estandar&)> prepara;
        QString mensaje;
    };
    const std::vector<R> casos = {
        {"conditional quantity not above the first",
         [](Estandar& a) {
             a.TxtCondicionMayor = "5";
             a.TxtCondicionClase = "2";
             a.TxtCondicionMayor1 = "5";
             a.TxtCondicionClase1 = "3";
         },
         " La cantidad condicional 1  debe ser mayor a la anterior"},
        {"second conditional quantity without class",
         [](Estandar& a) {
             a.TxtCondicionMayor = "5";
             a.TxtCondicionClase = "2";
             a.TxtCondicionMayor1 = "10";
         },
         " La cantidad condicional 1  debe tener una clase de precios asociada"},
        {"first conditional quantity without class", [](Estandar& a) { a.TxtCondicionMayor = "5"; },
         " La cantidad condicional   debe tener una clase de precios asociada"},
        {"component percentages below 100",
         [](Estandar& a) {
             a.ChkInsumosPorPorcentaje = 1;
             a.MSFlexGrid2.SetTextMatrix(1, 3, "60");
             a.MSFlexGrid2.AgregaFila();
             a.MSFlexGrid2.SetTextMatrix(2, 3, "39.99");
         },
         " La Suma de los porcentajes de Insumos es Menor a 100 %"},
        {"component percentages above 100",
         [](Estandar& a) {
             a.ChkInsumosPorPorcentaje = 1;
             a.MSFlexGrid2.SetTextMatrix(1, 3, "100.5");
         },
         " La Suma de los porcentajes de Insumos es Mayor a 100 %"},
        {"empty description", [](Estandar& a) { a.TxtFields[1].Texto.clear(); }, " Debe informar la Descripción! "},
        {"barcode of another article",
         [](Estandar& a) { a.SetTexto("CodigoBarra1", "17791234567895"); },
         "El código de barras se repite en el artículo BANCO - BANCO"},
        {"barcode found in the first column that has it",
         [](Estandar& a) { a.SetTexto("CodigoBarra1", "7791234567898"); },
         "El código de barras se repite en el artículo SOFA - SOFA"},
    };
    for (const R& r : casos) {
        SCOPED_TRACE(r.nombre);
        TestOperator().clear();
        auto a = Abierto();
        r.prepara(*a);
        a->mGrabando = true;
        TestOperator().answerMsgBox(1);
        EXPECT_FALSE(a->DatosValidos());
        EXPECT_TRUE(a->mHayError);
        ASSERT_EQ(TestOperator().messages().size(), 1);
        EXPECT_EQ(TestOperator().messages().first().toStdString(), r.mensaje.toStdString());
    }
    // A clean article passes, percentages of exactly 100 included.
    TestOperator().clear();
    auto a = Abierto();
    a->ChkInsumosPorPorcentaje = 1;
    a->MSFlexGrid2.SetTextMatrix(1, 3, "100");
    a->mGrabando = true;
    EXPECT_TRUE(a->DatosValidos());
    EXPECT_TRUE(TestOperator().messages().isEmpty()) << TestOperator().messages().join("|").toStdString();
}

TEST_F(ArticuloStdValida, ANewCodeTakenMeanwhileIsRefusedAndKeepsTheTypedDetails)
{
    auto a = Abierto("NUEVA");
    EXPECT_TRUE(a->mAlta);
    a->SetTexto("Notas", "Nueva mesa");
    Articulo("NUEVA", "UN", 1);
    a->mGrabando = true;
    TestOperator().answerMsgBox(1);
    EXPECT_FALSE(a->DatosValidos());
    EXPECT_EQ(TestOperator().messages().last(),
              " El Codigo informado ya fue utilizado, por favor cambie el mismo y vuelva a grabar!");
    EXPECT_TRUE(a->mConservaDetalle);
    a->mGrabando = false;
    Acepta(*a, "IdArticulo", "NUEVA2");
    EXPECT_EQ(a->Texto("Notas"), "Nueva mesa");
    // An empty code is refused while saving.
    a->TxtFields[0].Texto.clear();
    a->mGrabando = true;
    TestOperator().answerMsgBox(1);
    EXPECT_FALSE(a->DatosValidos());
    EXPECT_EQ(TestOperator().messages().last(), " Debe informar el Codigo!");
}

// ---- component and task cells -------------------------------------------------------------------------------

TEST_F(ArticuloStdValida, ComponentCellsCheckTheirRowAndValueIt)
{
    auto a = Abierto();
    Grilla& g = a->MSFlexGrid2;
    auto celda = [&](int fila, const char* campo, const QString& v, const QString& mensaje = QString()) {
        g.Row = fila;
        a->TxtEdit2.DataField = QString::fromLatin1(campo);
        a->TxtEdit2.Texto = v;
        if (!mensaje.isEmpty())
            TestOperator().answerMsgBox(1);
        a->CampoValida(a->TxtEdit2);
        EXPECT_EQ(a->mHayError, !mensaje.isEmpty()) << campo;
        if (!mensaje.isEmpty()) {
            EXPECT_EQ(SinLoQueAdmite(TestOperator().messages().last(), mensaje), mensaje) << campo;
        }
    };
    celda(1, "INSUMO_IdArticulo", "", " Debe informar el Codigo!");
    celda(1, "INSUMO_IdArticulo", "NOHAY", "Codigo Inexistente! ");
    celda(1, "INSUMO_IdArticulo", "mesa", "El codigo de Insumo no puede ser el mismo que lo contiene! ");
    celda(1, "INSUMO_IdArticulo", "TAB");
    EXPECT_EQ(g.TextMatrix(1, 1), "TAB");
    EXPECT_EQ(g.TextMatrix(1, 2), "KG");
    EXPECT_EQ(g.TextMatrix(1, 5), ""); // the code alone values nothing
    celda(1, "INSUMO_Cantidad", "3");
    EXPECT_EQ(g.TextMatrix(1, 5), EnPantalla("24.00"));
    EXPECT_EQ(a->Texto("CostoInsumos"), EnPantalla("24.00"));
    celda(1, "INSUMO_ClasePr", "9", "La Clase de precio informada es incorrecta\r\nDebe ser un número entre 0 y 8");
    celda(1, "INSUMO_ClasePr", "x", "La Clase de precio informada es incorrecta\r\nDebe ser un número entre 0 y 8");
    // By the box: 5 kilos a box.
    celda(1, "INSUMO_IdUnidad", "", " Debe informar el Codigo!");
    celda(1, "INSUMO_IdUnidad", "LT", "Codigo de Unidad Inexistente! ");
    celda(1, "INSUMO_IdUnidad", "CJ");
    EXPECT_EQ(g.TextMatrix(1, 5), EnPantalla("120.00"));
    // A unit without an equivalence keeps the cell and the old cost.
    celda(1, "INSUMO_IdUnidad", "UN", "No tiene equivalencia informada");
    EXPECT_EQ(g.TextMatrix(1, 2), "UN");
    EXPECT_EQ(g.TextMatrix(1, 5), EnPantalla("120.00"));
    // Repeats: a code in another row; "*" rows told apart by their description.
    g.AgregaFila();
    celda(2, "INSUMO_IdArticulo", "tab", "El insumo ya ha sido informado!");
    celda(2, "INSUMO_IdArticulo", "*");
    g.SetTextMatrix(2, 1, "TORNILLOS");
    g.AgregaFila();
    celda(3, "INSUMO_IdArticulo", "*");
    celda(3, "INSUMO_Descripcion", "tornillos ", "El insumo (la descripcion) ya ha sido informado!");
    celda(3, "INSUMO_Descripcion", "CLAVOS");
    // Quantity checks; a row without code takes nothing.
    celda(2, "INSUMO_Cantidad", "", " Debe informar la Cantidad!");
    celda(2, "INSUMO_Cantidad", "dos", QString::fromUtf8("Cantidad del insumo: «dos» no es un número."));
    g.AgregaFila();
    celda(4, "INSUMO_Cantidad", "");
    // A component gone from the master leaves its row cost and the article cost alone.
    db->exec("DELETE FROM V_MA_ARTICULOS WHERE IDARTICULO = 'TAB'");
    a->SetTexto("CostoInsumos", "99");
    celda(1, "INSUMO_IdUnidad", "CJ");
    EXPECT_EQ(g.TextMatrix(1, 5), EnPantalla("120.00"));
    EXPECT_EQ(a->Texto("CostoInsumos"), "99");
}

TEST_F(ArticuloStdValida, PercentageComponentsAddUpToAHundredOnlyWhenSaving)
{
    auto a = Abierto();
    a->ChkInsumosPorPorcentaje = 1;
    Grilla& g = a->MSFlexGrid2;
    g.SetTextMatrix(1, 0, "TAB");
    g.SetTextMatrix(1, 3, "60");
    g.AgregaFila();
    g.SetTextMatrix(2, 0, "*");
    g.Row = 2;
    a->TxtEdit2.DataField = "INSUMO_Cantidad";
    a->TxtEdit2.Texto = "50";
    TestOperator().answerMsgBox(1);
    a->CampoValida(a->TxtEdit2);
    EXPECT_EQ(TestOperator().messages().last(), " La Suma de los porcentajes es Mayor a 100 %");
    a->TxtEdit2.Texto = "30";
    a->CampoValida(a->TxtEdit2);
    EXPECT_FALSE(a->mHayError);
    EXPECT_EQ(g.TextMatrix(2, 5), ""); // no row cost in percentage mode
    a->mGrabando = true;
    TestOperator().answerMsgBox(1);
    a->CampoValida(a->TxtEdit2);
    EXPECT_EQ(TestOperator().messages().last(), " La Suma de los porcentajes es Menor a 100 %");
}

TEST_F(ArticuloStdValida, TaskCellsCheckTheCodeAndSecondsAndValueTheRow)
{
    auto a = Abierto();
    Grilla& t = a->MSFlexGrid4;
    auto celda = [&](const char* campo, const QString& v, const QString& mensaje = QString()) {
        t.Row = 1;
        a->txtEdit3.DataField = QString::fromLatin1(campo);
        a->txtEdit3.Texto = v;
        if (!mensaje.isEmpty())
            TestOperator().answerMsgBox(1);
        a->CampoValida(a->txtEdit3);
        EXPECT_EQ(a->mHayError, !mensaje.isEmpty()) << campo;
        if (!mensaje.isEmpty()) {
            EXPECT_EQ(SinLoQueAdmite(TestOperator().messages().last(), mensaje), mensaje) << campo;
        }
    };
    celda("TAREA_IDArticulo", "", " Debe informar el Codigo!");
    celda("TAREA_IDArticulo", "99", "Codigo Inexistente! ");
    celda("TAREA_IDArticulo", "7");
    EXPECT_EQ(t.TextMatrix(1, 1), "CORTE");
    celda("TAREA_MINUTOS", "90");
    celda("TAREA_SEGUNDOS", "30");
    // 90.5 minutes are 1.5083 hours at 10 an hour.
    EXPECT_EQ(a->mCostoTarea.toString(), "15.083");
    EXPECT_EQ(a->Texto("CostoInsumos"), EnPantalla("15.08"));
    celda("TAREA_SEGUNDOS", "60");
    celda("TAREA_SEGUNDOS", "61", "Debe ingresar un valor entre 0 y 60 !!!");
    celda("TAREA_SEGUNDOS", "-1", QString::fromUtf8("Segundos de la tarea: «-1» es negativo y no admite valores negativos."));
    EXPECT_EQ(t.TextMatrix(1, 3), "60");
    // An unknown task code in the row: the row keeps its cost, the article cost is summed again.
    t.SetTextMatrix(1, 0, "99");
    a->SetTexto("CostoInsumos", "1");
    celda("TAREA_MINUTOS", "10");
    EXPECT_EQ(a->Texto("CostoInsumos"), EnPantalla("15.17"));
}

// ---- entry events ------------------------------------------------------------------------------------------

TEST_F(ArticuloStdValida, EnterValidatesOnceAndThePriceKeysAreFiltered)
{
    auto a = Abierto();
    const int d = a->IndiceCampo("descripcion");
    a->TxtFields_GotFocus(d);
    a->TxtFields[d].Texto.clear();
    TestOperator().answerMsgBox(1);
    a->TxtFields_KeyDown(d, 13, 0);
    EXPECT_TRUE(a->mHayError);
    a->TxtFields_Validate(d); // leaving after Enter does not validate again
    EXPECT_EQ(TestOperator().messages().size(), 1);
    a->TxtFields_GotFocus(d);
    TestOperator().answerMsgBox(1);
    a->TxtFields_Validate(d);
    EXPECT_EQ(TestOperator().messages().size(), 2);
    // Price keys: letters are refused, Enter is swallowed; a "," or "." is left to the window's
    // field, which knows where the caret stands.
    const int p1 = a->IndiceCampo("precio1");
    int k = ',';
    a->TxtFields_KeyPress(p1, k);
    EXPECT_EQ(k, ',');
    k = 'a';
    a->TxtFields_KeyPress(p1, k);
    EXPECT_EQ(k, 0);
    k = '%';
    a->TxtFields_KeyPress(p1, k);
    EXPECT_EQ(k, '%');
    k = 13;
    a->TxtFields_KeyPress(p1, k);
    EXPECT_EQ(k, 0);
    // The cost is locked while it is computed from the components.
    a->chkCosto = 1;
    a->TxtFields_GotFocus(a->IndiceCampo("Costo"));
    EXPECT_TRUE(a->CampoDe("Costo")->Locked);
    EXPECT_EQ(a->CampoDe("Costo")->ToolTip, "El Costo se Calcula Automáticamente!!!");
    // Labels: "..." for an empty code; with ValidaFamilia NO an unknown unit is reported.
    a->SetTexto("UD_CPRA", "");
    a->VerRelacion();
    EXPECT_EQ(Etiqueta(*a, "UD_CPRA"), "...");
    a->mValidaFamilia = "NO";
    a->SetTexto("UD_CPRA", "ZZ");
    TestOperator().answerMsgBox(1);
    a->VerRelacion();
    EXPECT_EQ(TestOperator().messages().last(), "Codigo Inexistente, Tabla V_ta_unidad");
}


// ---- the error treatment, step by step ----------------------------------------------------------------------

// A formula policy whose class 2 cannot be computed: each failing step goes to the error
// treatment; ignore goes on with the next step, retry runs the same step again, abort leaves the
// validation failed without a message of its own.
TEST_F(ArticuloStdValida, RetryAndIgnoreAreHonouredStepByStepInTheRecomputation)
{
    db->exec("INSERT INTO v_ta_politicaprecios (CODIGO, DESCRIPCION, FCOSTO, FCLASE1, FCLASE2, FCLASE3) VALUES "
             "('MAL', 'rota', '<COSTO>', '<COSTO>*2', '<COSTO>/0+1', '<COSTO>+1')");
    gExtUtil().setArchivoErrores(temp.filePath("KXERR.LOG"));
    auto a = Abierto();
    auto errores = [&] {
        int n = 0;
        for (const QString& m : TestOperator().messages())
            n += m.contains("Division by zero") ? 1 : 0;
        return n;
    };
    // Ignore at each of the three rounds: every other class is priced, the field is accepted.
    a->SetTexto("Precio3", "7");
    for (int i = 0; i < 3; ++i)
        TestOperator().answerMsgBox(MsgBoxResult::Ignore);
    Acepta(*a, "PoliticaPrecios", "MAL");
    EXPECT_FALSE(a->mHayError);
    EXPECT_EQ(errores(), 3);
    EXPECT_EQ(C(a->Texto("Precio1").toLatin1().constData()), C("200"));
    EXPECT_EQ(C(a->Texto("Precio3").toLatin1().constData()), C("101"));

    // Retry runs the failing step again (and asks again), then ignore goes on.
    TestOperator().clear();
    for (int r : {MsgBoxResult::Retry, MsgBoxResult::Ignore, MsgBoxResult::Ignore, MsgBoxResult::Ignore})
        TestOperator().answerMsgBox(r);
    Acepta(*a, "PoliticaPrecios", "MAL");
    EXPECT_FALSE(a->mHayError);
    EXPECT_EQ(errores(), 4);

    // Abort leaves at the failing step: what came before it is written, what follows is not.
    TestOperator().clear();
    a->SetTexto("Precio1", "1");
    a->SetTexto("Precio3", "7");
    TestOperator().answerMsgBox(MsgBoxResult::Abort);
    Acepta(*a, "PoliticaPrecios", "MAL");
    EXPECT_TRUE(a->mHayError);
    EXPECT_EQ(TestOperator().messages().size(), 1);
    EXPECT_EQ(C(a->Texto("Precio1").toLatin1().constData()), C("200"));
    EXPECT_EQ(a->Texto("Precio3"), "7");
}

// A case's query that the database refuses (its table renamed away): the data layer asks first,
// then the step that ran the query goes to the validation's treatment. Retry runs that step again
// (the operator has put the table back meanwhile) and the case goes on from it; ignore skips it
// and the case goes on with the next step; abort leaves the field failed with no message of its own.
struct PasoRechazado {
    const char* nombre;
    const char* tabla;
    const char* campo; // a data field of the form, or of the tasks grid's editor
    const char* valor;
    int respuesta;
    std::function<void(Estandar&)> prepara;
    std::function<void(Estandar&)> comprueba;
};

TEST_F(ArticuloStdValida, RetryAndIgnoreAreHonouredStepByStepInTheFieldCases)
{
    gExtUtil().setArchivoErrores(temp.filePath("KXERR.LOG"));
    // Task 7 (10 an hour) in the first row of the tasks grid, with that row's cost as given.
    auto tarea = [](const char* costo) {
        return [costo](Estandar& a) {
            a.MSFlexGrid4.Row = 1;
            a.MSFlexGrid4.SetTextMatrix(1, 0, "7");
            a.MSFlexGrid4.SetTextMatrix(1, 4, costo);
            a.SetTexto("CostoInsumos", "1");
        };
    };
    auto politicaGuardada = [this] { return Valor("V_MA_ARTICULOS", "POLITICAPRECIOS", "IDARTICULO = 'MESA'"); };
    const std::vector<PasoRechazado> casos = {
        {"a family read again gives its policy to the article", "V_TA_FAMILIAS", "IdFamilia", "F1", MsgBoxResult::Retry,
         {},
         [&](Estandar& a) {
             EXPECT_FALSE(a.mHayError);
             EXPECT_TRUE(politicaGuardada().toString().isEmpty()); // stored by the save
             EXPECT_EQ(a.Texto("PoliticaPrecios"), "P30");
             EXPECT_EQ(a.Texto("Precio1"), EnPantalla("130.00"));
         }},
        {"a family left on abort writes nothing", "V_TA_FAMILIAS", "IdFamilia", "F1", MsgBoxResult::Abort, {},
         [&](Estandar& a) {
             EXPECT_TRUE(a.mHayError);
             EXPECT_TRUE(politicaGuardada().isNull());
             EXPECT_EQ(a.Texto("PoliticaPrecios"), "");
         }},
        {"a new article's line read again ticks the scale flag", "V_TA_RUBROS", "IdRubro", "BAL", MsgBoxResult::Retry,
         [](Estandar& a) {
             a.TxtFields[0].Texto = "NUEVO";
             a.CampoValida(a.TxtFields[0]);
         },
         [](Estandar& a) {
             EXPECT_FALSE(a.mHayError);
             EXPECT_EQ(a.CheckDe("Pesable")->Value, 1);
         }},
        {"task minutes read again value the row", "V_TA_TAREAS", "TAREA_MINUTOS", "30", MsgBoxResult::Retry, tarea(""),
         [](Estandar& a) {
             EXPECT_FALSE(a.mHayError);
             EXPECT_EQ(a.MSFlexGrid4.TextMatrix(1, 2), "30");
             EXPECT_EQ(a.mCostoTarea.toString(), "5");
             EXPECT_EQ(a.Texto("CostoInsumos"), EnPantalla("5.00"));
         }},
        {"task minutes ignored keep the row's cost and the article's cost is summed again", "V_TA_TAREAS",
         "TAREA_MINUTOS", "30", MsgBoxResult::Ignore, tarea("3"),
         [](Estandar& a) {
             EXPECT_FALSE(a.mHayError);
             EXPECT_EQ(a.MSFlexGrid4.TextMatrix(1, 2), "30");
             EXPECT_EQ(a.MSFlexGrid4.TextMatrix(1, 4), "3");
             EXPECT_EQ(a.Texto("CostoInsumos"), EnPantalla("3.00"));
         }},
    };
    for (const PasoRechazado& c : casos) {
        SCOPED_TRACE(c.nombre);
        db->exec("UPDATE V_MA_ARTICULOS SET POLITICAPRECIOS = NULL WHERE IDARTICULO = 'MESA'");
        auto a = Abierto();
        if (c.prepara)
            c.prepara(*a);
        const QString tabla = QString::fromLatin1(c.tabla);
        db->exec("ALTER TABLE " + tabla + " RENAME TO " + tabla + "_FUERA");
        auto vuelve = [&] { db->exec("ALTER TABLE " + tabla + "_FUERA RENAME TO " + tabla); };
        TestOperator().clear();
        TestOperator().answerMsgBox(MsgBoxResult::Abort);
        if (c.respuesta == MsgBoxResult::Retry)
            TestOperator().expectMsgBox("no such table", c.respuesta, vuelve);
        else
            TestOperator().expectMsgBox("no such table", c.respuesta);
        if (QString::fromLatin1(c.campo).startsWith("TAREA_")) {
            a->txtEdit3.DataField = QString::fromLatin1(c.campo);
            a->txtEdit3.Texto = QString::fromLatin1(c.valor);
            a->CampoValida(a->txtEdit3);
        } else {
            Acepta(*a, QString::fromLatin1(c.campo), QString::fromLatin1(c.valor));
        }
        if (c.respuesta != MsgBoxResult::Retry)
            vuelve();
        // Asked once by the data layer and once by the step: a retried step that succeeds asks no more.
        ASSERT_EQ(TestOperator().titles().size(), 2);
        EXPECT_TRUE(TestOperator().titles().at(0).contains("AbrirRecordset"));
        EXPECT_TRUE(TestOperator().titles().at(1).contains("CampoValida"));
        EXPECT_TRUE(TestOperator().allAnswersUsed());
        c.comprueba(*a);
    }
}

// Leaving the family field of the window while its table is gone: the operator puts it back and
// retries, and the family's policy lands as if nothing had failed.
TEST_F(ArticuloStdValida, TheWindowRetriesTheFamilyReadTheDatabaseRefused)
{
    gExtUtil().setArchivoErrores(temp.filePath("KXERR.LOG"));
    frmMA_Articulos frm;
    ASSERT_TRUE(MesaEnVentana(frm));
    db->exec("ALTER TABLE V_TA_FAMILIAS RENAME TO V_TA_FAMILIAS_FUERA");
    QLineEdit* familia = frm.TxtFields[23];
    familia->setFocus();
    QTest::keyClicks(familia, "F1");
    TestOperator().answerMsgBox(MsgBoxResult::Abort);
    TestOperator().expectMsgBox("no such table", MsgBoxResult::Retry,
                                [&] { db->exec("ALTER TABLE V_TA_FAMILIAS_FUERA RENAME TO V_TA_FAMILIAS"); });
    QTest::keyClick(familia, Qt::Key_Return);
    EXPECT_TRUE(TestOperator().allAnswersUsed());
    EXPECT_FALSE(frm.Modelo().mHayError);
    EXPECT_EQ(frm.Modelo().Texto("PoliticaPrecios"), "P30");
    EXPECT_EQ(frm.Modelo().Texto("Precio1"), EnPantalla("130.00"));
    frm.hide();
}

// ---- the window: leaving a field, the price keys, the lookups ------------------------------------------------

TEST_F(ArticuloStdValida, TheWindowValidatesAFieldLeftAndFiltersThePriceKeys)
{
    frmMA_Articulos frm;
    ASSERT_TRUE(MesaEnVentana(frm));

    // An emptied description left with Tab is refused, and the focus comes back to it.
    QLineEdit* d = frm.TxtFields[1];
    d->setFocus();
    d->selectAll();
    QTest::keyClick(d, Qt::Key_Backspace);
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    QTest::keyClick(d, Qt::Key_Tab);
    EXPECT_EQ(TestOperator().messages(), QStringList{QString::fromUtf8(" Debe informar la Descripción! ")});
    EXPECT_TRUE(frm.Modelo().mHayError);
    EXPECT_EQ(QApplication::focusWidget(), d);
    // Accepted with Enter, the focus moves on without validating it a second time.
    QTest::keyClicks(d, "Mesa");
    QTest::keyClick(d, Qt::Key_Return);
    EXPECT_FALSE(frm.Modelo().mHayError);
    EXPECT_NE(QApplication::focusWidget(), d);
    EXPECT_EQ(TestOperator().messages().size(), 1);

    // The price classes take digits and one decimal separator; a letter is dropped.
    const QString sep = gExtForm().CaracterDecimal();
    QLineEdit* p1 = frm.TxtFields[10];
    p1->selectAll();
    QTest::keyClicks(p1, "1a2,5.3");
    EXPECT_EQ(p1->text(), "12" + sep + "53");
    EXPECT_EQ(frm.Modelo().TxtFields[10].Texto, p1->text());
    frm.hide();
}

// A component priced in another currency, typed into the components grid on "&Insumos": its row
// costs the price at the currency's rate times the quantity, and with the automatic cost ticked
// the article's cost is that too.
TEST_F(ArticuloStdValida, AComponentInAnotherCurrencyCostsItsPriceAtTheRate)
{
    ModCfgMasUsadas::gUsaMultiplesMonedas = true;
    db->exec("INSERT INTO ta_Cotizacion (fecha_hora, Moneda1, Moneda2) VALUES ('2000-01-01T00:00:00', 1, 1000)");
    Articulo("DOLAR", "UN", 10, "MONEDA", "2");
    frmMA_Articulos frm;
    ASSERT_TRUE(MesaEnVentana(frm));
    frm.chkCosto->click();
    QTabBar* pestanas = frm.SSTab1->tabBar();
    QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(4).center());
    QTableWidget* g = frm.MSFlexGrid2;
    ASSERT_TRUE(g->isVisible());
    auto escribe = [&](int col, const QString& texto) {
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(1, col)).center());
        for (QChar c : texto) QTest::keyClick(QApplication::focusWidget(), c.toLatin1()); // the first opens the editor
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    };
    escribe(0, "DOLAR");
    escribe(3, "2");
    EXPECT_TRUE(TestOperator().shown().empty()) << TestOperator().messages().join("|").toStdString();
    EXPECT_EQ(g->item(1, 5)->text(), EnPantalla("20000.00"));
    EXPECT_EQ(frm.Modelo().Texto("CostoInsumos"), EnPantalla("20000.00"));
    EXPECT_EQ(gExtUtil().ValorCurrency(frm.Modelo().Texto("Costo")), Currency::fromInt(20000));
    frm.hide();
    ModCfgMasUsadas::gUsaMultiplesMonedas = false;
}

TEST_F(ArticuloStdValida, TheLookupFillsTheFamilyAndSeveralCategoriesAndLeavesTheDateToItsPicker)
{
    db->exec("INSERT INTO V_TA_CATEGORIAARTICULO (IDCATEGORIA, DESCRIPCION) VALUES ('C1', 'Muebles'), ('C2', 'Madera'), "
             "('C3', 'Pino')");
    frmMA_Articulos frm;
    ASSERT_TRUE(MesaEnVentana(frm));
    auto consultar = [&] {
        UtilVek* b = frm.UtilVek1;
        ASSERT_TRUE(b->ItemEnabled("CONSULTAR"));
        const QRectF r = b->Elemento(b->FindItem("CONSULTAR")).Caja;
        QTest::mouseClick(b, Qt::LeftButton, {},
                          QPoint(int(r.center().x() / UtilVek::kTwipsPorPixel), int(r.center().y() / UtilVek::kTwipsPorPixel)));
    };
    auto elige = [](const QStringList& claves) {
        ExtConsulta::SetRespuesta([claves](const ExtConsulta::Lista& l) {
            QList<int> r;
            for (int i = 0; i < l.Filas.size(); ++i)
                if (claves.contains(l.Filas[i].value(l.ColumnaClave)))
                    r << i;
            return r;
        });
    };

    // The family: its key into the field, accepted as by Enter (its policy goes to the form).
    frm.TxtFields[23]->setFocus();
    elige({"F1"});
    consultar();
    EXPECT_EQ(frm.TxtFields[23]->text(), "F1");
    EXPECT_EQ(frm.Modelo().Texto("PoliticaPrecios"), "P30");

    // Several categories: their descriptions in the field, their keys kept for the save.
    QTest::keyClick(frm.TxtFields[23], Qt::Key_F12);
    frm.TxtFields[33]->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), frm.TxtFields[33]);
    elige({"C1", "C3"});
    consultar();
    EXPECT_EQ(frm.TxtFields[33]->text(), "Muebles, Pino, ");
    EXPECT_EQ(frm.Modelo().mCategorias, (QVariantList{QVariant(), "C1", "C3"}));
    ExtConsulta::SetRespuesta([](const ExtConsulta::Lista&) { return QList<int>{}; }); // cancelled: nothing changes
    consultar();
    EXPECT_EQ(frm.TxtFields[33]->text(), "Muebles, Pino, ");
    frm.hide();

    // A date field opens the picker over itself; the lookup writes nothing of its own.
    auto a = Abierto();
    Estandar::Campo* fecha = a->CampoDe("FhAlta");
    fecha->Tag = "FECHA";
    a->mControlActivo = fecha;
    a->mIndiceCampo = a->IndiceCampo("FhAlta");
    int abiertos = 0;
    a->EligeFecha = [&](Estandar::Campo& c) {
        ++abiertos;
        EXPECT_EQ(&c, fecha);
    };
    const QString antes = fecha->Texto;
    a->ConsultaCampo();
    EXPECT_EQ(abiertos, 1);
    EXPECT_EQ(fecha->Texto, antes);
}

} // namespace

} // namespace test_articulo_std_valida
