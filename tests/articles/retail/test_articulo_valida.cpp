#include <gtest/gtest.h>

#include <QDate>

#include <functional>

#include "EnPantalla.h"
#include "articles/retail/ArticuloSuper.h"
#include "articles/ArticulosFixture.h"
#include "CfgMasUsadas.h"
#include "ExtConsulta.h"
#include "articles/window/ModAbrirArticulo.h"
#include "ModFormato.h"

namespace test_articulo_valida {

namespace {

using Campo = ArticuloSuper::Campo;

// The retail form's state loaded over a database with the lookups its fields point into: a
// supplier (also typed by its optional code), a customer, an assignable account and a heading,
// a unit, a category that is weighed, two families, a policy and a task.
class ValidaTest : public ArticulosTest {
protected:
    void SetUp() override
    {
        ArticulosTest::SetUp();
        ArticuloSuper::Liberar();
        Articulos::ResetArticulos();
        db->exec("INSERT INTO TA_USUARIOS (NOMBRE) VALUES ('ANA')");
        Config("CantidadDecimalesArticulos", "2");
        Config("ClasePrecioListaProv", "1");
        Config("PIVA", "21");
        db->exec("INSERT INTO MA_CUENTAS (CODIGO, CODIGOOPCIONAL, DESCRIPCION, TIPOVISTA, TITULO) VALUES "
                 "('P1', 'OP1', 'PROVEEDOR UNO', 'PR', 0), ('C1', NULL, 'CLIENTE UNO', 'CL', 0), "
                 "('4.1', NULL, 'VENTAS', NULL, 0), ('4', NULL, 'INGRESOS', NULL, 1)");
        db->exec("INSERT INTO VT_PROVEEDORES (Codigo, razon_social) VALUES ('P1', 'PROVEEDOR UNO SA')");
        db->exec("INSERT INTO V_TA_UNIDAD (IDUNIDAD, DESCRIPCION) VALUES ('UN', 'UNIDAD'), ('CJ', 'CAJA')");
        db->exec("INSERT INTO V_TA_RUBROS (IDRUBRO, DESCRIPCION, PESABLE) VALUES ('FIAM', 'FIAMBRES', 1)");
        db->exec("INSERT INTO V_TA_FAMILIAS (CODIGO, IDFAMILIA, DESCRIPCION, MKBASE) VALUES "
                 "('01', '01', 'ALIMENTOS', '22.5'), ('0102', '0102', 'LACTEOS', '0')");
        db->exec("INSERT INTO v_ta_politicaprecios (CODIGO, DESCRIPCION, CLASE4) VALUES ('P30', 'TREINTA', 30)");
        db->exec("INSERT INTO V_TA_Tareas (IdTarea, Descripcion, ValorCosto) VALUES (7, 'ARMADO', 600)");
    }
    void TearDown() override
    {
        ArticuloSuper::Liberar();
        ExtConsulta::SetRespuesta(nullptr);
        Articulos::ResetArticulos();
        ArticulosTest::TearDown();
    }

    // The loaded form on a new article with that code ("&Mantener valores" clear: no question).
    ArticuloSuper& Nuevo(const QString& codigo = QStringLiteral("NUEVO1"))
    {
        ArticuloSuper& a = ArticuloSuper::Global();
        a.ChkLimpiar = 0;
        a.TxtFields[0].Texto = codigo;
        a.CampoValida(a.TxtFields[0]);
        EXPECT_TRUE(a.EsAlta);
        return a;
    }
    // Types the text into the field and validates it; true when it was refused.
    static bool Valida(ArticuloSuper& a, const QString& campo, const QString& texto)
    {
        Campo* c = a.CampoDe(campo);
        c->Texto = texto;
        a.CampoValida(*c);
        return a.ErrorValidacion;
    }
    static QString T(const ArticuloSuper& a, const char* campo) { return a.Texto(QString::fromLatin1(campo)); }
    static QString Etiqueta(const ArticuloSuper& a, int i) { return a.lblDesc[i].Texto; }
    // The messages shown so far, and forgets them.
    // The messages shown, a number's refusal by its first line (the field named), without what the
    // field takes that follows it.
    static QStringList Mensajes()
    {
        QStringList m = TestOperator().messages();
        for (QString& t : m)
            if (const qsizetype i = t.indexOf(QStringLiteral("\nAdmite ")); i >= 0) t.truncate(i);
        TestOperator().clear();
        return m;
    }
};

// ---- every field case: one value accepted with its follow-up, one refused ----------------------------

struct CasoCampo {
    const char* nombre;
    std::function<void(ArticuloSuper&)> prepara;
    const char* campo;
    const char* valido;
    std::function<void(const ArticuloSuper&)> tras; // the follow-up of the accepted value
    const char* invalido;
    const char* mensaje;
    const char* queda; // the field's text after the refusal (nullptr: as typed)
};

TEST_F(ValidaTest, EachFieldAcceptsAValidValueAndRefusesAnInvalidOneWithItsMessage)
{
    const QDate hoy = QDate::currentDate();
    const QString ayer = hoy.addDays(-1).toString("dd/MM/yyyy");
    const std::vector<CasoCampo> casos = {
        {"supplier by optional code", nullptr, "CuentaProveedor", "OP1",
         [](const ArticuloSuper& a) {
             EXPECT_EQ(T(a, "CuentaProveedor"), "P1");
             EXPECT_EQ(Etiqueta(a, 3), "PROVEEDOR UNO SA");
         },
         "NOEXISTE", "El Codigo Ingresado es inexistente!!!", nullptr},
        {"customer as supplier", nullptr, "CuentaProveedor", "P1", nullptr, "C1",
         "El Codigo Ingresado no Corresponde a un Proveedor ", "C1"},
        {"account", nullptr, "CuentaContable", "4.1", [](const ArticuloSuper& a) { EXPECT_EQ(Etiqueta(a, 5), "VENTAS"); },
         "4", "El Codigo Ingresado no es imputable", nullptr},
        {"maximum stock", [](ArticuloSuper& a) { a.SetTexto("PuntoPedido", "10"); }, "PuntoMaximo", "10", nullptr, "5",
         "El Stock Maximo no puede ser inferior al minimo!", nullptr},
        {"offer start", [](ArticuloSuper& a) { a.SetTexto("Dto4", "5"); }, "FhDtoDesde", "01/01/2020", nullptr, "abc",
         "Fecha oferta desde, incorrecta!", nullptr},
        {"offer end",
         [](ArticuloSuper& a) {
             a.SetTexto("Dto4", "5");
             a.SetTexto("FhDtoDesde", "10/01/2020");
         },
         "FhDtoHasta", "10/01/2020", nullptr, "09/01/2020", "Error de Carga! Fecha Ofera Desde Mayor que Hasta", nullptr},
        {"offer end without bonus", [](ArticuloSuper& a) { a.SetTexto("FhDtoDesde", "10/01/2020"); }, "FhDtoHasta", "",
         nullptr, "09/01/2020", "No ha informado bonificaciones!", nullptr},
        {"VAT rate", [](ArticuloSuper& a) { a.SetTexto("precio1", "50"); }, "TasaIVA", "21",
         [](const ArticuloSuper& a) { EXPECT_EQ(T(a, "Costo"), EnPantalla("50.00")); }, "22",
         "Alicuota de IVA no habilitada en configuración", nullptr},
        {"VAT range", nullptr, "TasaIVA", "0", nullptr, "101",
         "Alicuota de IVA debe ser Mayor o Igual a 0 y menor o igual a 100", nullptr},
        {"unit", nullptr, "IdUnidad", "UN", [](const ArticuloSuper& a) { EXPECT_EQ(Etiqueta(a, 2), "UNIDAD"); }, "",
         "Debe Informar la Unidad!!!", nullptr},
        {"discount", [](ArticuloSuper& a) { a.SetTexto("precio1", "100"); }, "Dto3", "10",
         [](const ArticuloSuper& a) {
             EXPECT_EQ(T(a, "Costo"), EnPantalla("90.00"));
             EXPECT_EQ(a.CostoValidado, Currency::fromInt(90));
         },
         "abc", "Dto 3: «abc» no es un número.", nullptr},
        {"surcharge", [](ArticuloSuper& a) { a.SetTexto("precio1", "100"); }, "Rec2", "4",
         [](const ArticuloSuper& a) { EXPECT_EQ(T(a, "Costo"), EnPantalla("104.00")); }, "x", "Recargo 2: «x» no es un número.",
         nullptr},
        {"price policy", [](ArticuloSuper& a) { a.SetTexto("precio1", "100"); }, "PoliticaPrecios", "P30",
         [](const ArticuloSuper& a) { EXPECT_EQ(T(a, "precio4"), EnPantalla("130.00")); }, "ZZ", "La Politica informada no existe",
         nullptr},
        {"category of a new article", nullptr, "IdRubro", "FIAM",
         [](const ArticuloSuper& a) {
             EXPECT_EQ(a.ChkFields[a.IndiceCheck("Pesable")].Value, 1);
             EXPECT_EQ(Etiqueta(a, 1), "FIAMBRES");
         },
         "ZZ", "Codigo Inexistente, Tabla v_ta_rubros", nullptr},
        {"family", nullptr, "IdFamilia", "0102",
         [](const ArticuloSuper& a) {
             EXPECT_EQ(Etiqueta(a, 7), EnPantalla("LACTEOS (MKBase=22.5)"));
             EXPECT_EQ(a.mMarkUpBaseFamilia, Currency::fromString(QStringLiteral("22.5")));
         },
         "99", "Codigo Inexistente, Tabla V_TA_FAMILIAS", nullptr},
        {"barcode", [](ArticuloSuper& a) { a.SetTexto("CodigoBarra", "7791234567898"); }, "CodigoBarra1",
         "17791234567895", nullptr, "7791234567898", "No puede haber dos Codigo de barra iguales.", nullptr},
        {"barcode check digit", nullptr, "CodigoBarra", "7791234567898",
         [](const ArticuloSuper& a) { EXPECT_EQ(a.txtCodigoBarra, "7791234567898"); }, "779123456789",
         "El Codigo de barra ingresado no es valido.", nullptr},
        {"offer start, past offer", [&](ArticuloSuper& a) {
             a.SetTexto("Dto4", "20");
             a.SetTexto("precio1", "100");
             a.SetTexto("FhDtoHasta", ayer);
         },
         "FhDtoDesde", "01/01/2020", [](const ArticuloSuper& a) { EXPECT_EQ(T(a, "Costo"), EnPantalla("100.00")); }, "32/01/2020",
         "Fecha oferta desde, incorrecta!", nullptr},
    };
    ModCfgMasUsadas::gValidaCodigoBarra = true;
    for (const CasoCampo& c : casos) {
        SCOPED_TRACE(c.nombre);
        ArticuloSuper::Liberar();
        ArticuloSuper& a = Nuevo();
        if (c.prepara)
            c.prepara(a);
        EXPECT_FALSE(Valida(a, c.campo, c.valido));
        if (c.tras)
            c.tras(a);
        EXPECT_EQ(Mensajes(), QStringList());

        const QString costo = T(a, "Costo");
        TestOperator().answerMsgBox(MsgBoxResult::OK);
        EXPECT_TRUE(Valida(a, c.campo, c.invalido));
        EXPECT_EQ(Mensajes(), QStringList{QString::fromUtf8(c.mensaje)});
        EXPECT_EQ(T(a, c.campo), c.queda ? QString::fromLatin1(c.queda) : QString::fromLatin1(c.invalido));
        if (QString::fromLatin1(c.campo).startsWith("Dto") || QString::fromLatin1(c.campo).startsWith("Rec")) {
            EXPECT_EQ(T(a, "Costo"), costo); // nothing recomputed for a refused value
        }
    }
}

TEST_F(ValidaTest, CoefficientBoxesAndUnitsFollowTheUnitRules)
{
    ArticuloSuper& a = Nuevo();
    a.SetTexto("IdUnidad", "un");
    a.SetTexto("UD_CPRA", "UN ");
    a.SetTexto("UD_STOCK", "CJ");
    a.SetTexto("UD_TTE", "CJ");
    a.TxtCoeficiente[1].Texto = "6";
    a.TxtCoeficiente_KeyDown(1, 13);
    EXPECT_FALSE(a.ErrorValidacion);
    EXPECT_EQ(a.TxtCoeficiente[0].Texto, "1"); // the purchase unit is the article's unit
    EXPECT_EQ(a.TxtCoeficiente[1].Texto, "6");
    EXPECT_EQ(a.TxtCoeficiente[2].Texto, "6"); // transport = stock

    TestOperator().answerMsgBox(MsgBoxResult::OK).answerMsgBox(MsgBoxResult::OK);
    a.TxtCoeficiente[1].Texto = "abc";
    a.CampoValida(a.TxtCoeficiente[1]);
    EXPECT_TRUE(a.ErrorValidacion);
    a.txtCoefEAN[1].Texto = "x";
    a.CampoValida(a.txtCoefEAN[1]);
    EXPECT_TRUE(a.ErrorValidacion);
    EXPECT_EQ(Mensajes(), (QStringList{"Coeficiente de stock: «abc» no es un número.", "Coeficiente EAN 2: «x» no es un número."}));
}

TEST_F(ValidaTest, SupplierArticleCodeRepeatedForTheSupplierIsRefusedAndEmptied)
{
    db->exec("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, CUENTAPROVEEDOR, CODIGOARTPROVEEDOR) VALUES "
             "('A1', 'UNO', 'P1', 'X''1'), ('A2', 'DOS', 'P1', 'X''1'), ('A3', 'TRES', 'P1', 'Y')");
    ArticuloSuper& a = Nuevo();
    a.SetTexto("CuentaProveedor", "P1");
    EXPECT_FALSE(Valida(a, "CodigoArtProveedor", "Y")); // one article, the same code: accepted
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    EXPECT_TRUE(Valida(a, "CodigoArtProveedor", "X'1")); // the apostrophe is part of the value
    EXPECT_EQ(T(a, "CodigoArtProveedor"), "");
    EXPECT_EQ(Mensajes(), QStringList{"El Codigo Ingresado para ese proveedor ya existe!!!"});
}

// ---- the price entry cases -------------------------------------------------------------------------------------

struct CasoPrecio {
    const char* nombre;
    std::vector<std::pair<const char*, const char*>> campos; // typed before (not validated)
    std::function<void(ArticuloSuper&)> prepara;
    const char* campo;
    const char* texto;
    std::vector<std::pair<const char*, const char*>> esperado; // field texts afterwards
};

TEST_F(ValidaTest, PriceEntryCasesAndTheirRecalculation)
{
    const QString pasado = QDate::currentDate().addDays(-10).toString("dd/MM/yyyy");
    const QString ayer = QDate::currentDate().addDays(-1).toString("dd/MM/yyyy");
    const QString hoy = QDate::currentDate().toString("dd/MM/yyyy");
    const QByteArray p = pasado.toLatin1(), y = ayer.toLatin1(), h = hoy.toLatin1();
    auto sinLista = [](ArticuloSuper& a) { a.ClaseListaProveedor.clear(); };
    db->exec("INSERT INTO v_ta_politicaprecios (CODIGO, CLASE4, CLASE5) VALUES ('T', 33.333, 0)");
    // Z's formulas are empty, so that the formula mode shows (it writes 0 where a formula is empty).
    db->exec("INSERT INTO v_ta_politicaprecios (CODIGO, CLASE1, CLASE2, FCOSTO, FCLASE1) VALUES ('Z', 10, -10, '', '')");
    db->exec("INSERT INTO v_ta_politicaprecios (CODIGO, FCOSTO, FCLASE1, FCLASE2, FCLASE3) VALUES "
             "('F', '<COSTO>', '<COSTO>%+30', '<CLASE1>%-10', '')");
    db->exec("INSERT INTO v_ta_politicaprecios (CODIGO, FCOSTO, FCLASE1) VALUES ('L', '<CLASE1>', '<CLASE1>')");
    const std::vector<CasoPrecio> casos = {
        {"25% over cost 80", {{"Costo", "80"}}, nullptr, "precio1", "25%", {{"precio1", "100.00"}, {"Costo", "100.00"}}},
        {"0%", {{"Costo", "80"}}, sinLista, "precio2", "0%", {{"precio2", ""}, {"Costo", "80"}}},
        {"% over no cost", {}, sinLista, "precio2", "25%", {{"precio2", ""}}},
        {"taxes 10% of cost 200 added to the cost", {{"Costo", "200"}, {"precio1", "200"}}, nullptr, "Impuestos", "10%",
         {{"Impuestos", "220.00"}, {"Costo", "420.00"}, {"precio3", "0"}}},
        {"class 2 with VAT gives class 1", {{"TasaIVA", ""}},
         [&](ArticuloSuper& a) {
             a.Clase2ConIva = true;
             a.ClaseListaProveedor.clear();
         },
         "precio2", "242", {{"precio1", "200.00"}, {"precio2", "242"}}},
        {"offer not in force",
         {{"precio1", "100"}, {"Dto1", "10"}, {"Dto2", "5"}, {"Dto4", "20"}, {"Rec1", "4"}, {"Impuestos", "2.5"},
          {"precio2", "4"}, {"FhDtoDesde", p.constData()}, {"FhDtoHasta", p.constData()}},
         nullptr, "PorcSeguro", "1.5", {{"precio3", "1.50"}, {"Costo", "96.92"}}},
        {"offer from yesterday to today",
         {{"precio1", "100"}, {"Dto1", "10"}, {"Dto2", "5"}, {"Dto4", "20"}, {"Rec1", "4"}, {"Impuestos", "2.5"},
          {"precio2", "4"}, {"FhDtoDesde", y.constData()}, {"FhDtoHasta", h.constData()}},
         nullptr, "PorcSeguro", "1.5", {{"precio3", "1.50"}, {"Costo", "79.14"}}},
        {"insurance with the article's decimals", {{"precio1", "1001.63"}}, nullptr, "PorcSeguro", "20",
         {{"precio3", "200.33"}, {"Costo", "1201.96"}}},
        {"one offer date only: no bonus", {{"precio1", "100"}, {"Dto4", "20"}, {"FhDtoDesde", y.constData()}}, nullptr,
         "Dto1", "10", {{"Costo", "90.00"}}},
        {"negative discount ignored, discounts compound", {{"precio1", "100"}, {"Dto2", "-5"}, {"Dto3", "10"}}, nullptr,
         "Dto1", "10", {{"Costo", "81.00"}, {"PorcSeguro", "0"}}},
        {"policy percentages", {{"Costo", "10"}, {"precio5", "7"}, {"PoliticaPrecios", "T"}}, sinLista, "TasaIVA", "",
         {{"precio4", "13.33"}, {"precio5", "7"}, {"Costo", "10"}}},
        {"percentages cancelling out run the formulas", {{"Costo", "10"}, {"precio1", "5"}, {"PoliticaPrecios", "Z"}},
         sinLista, "TasaIVA", "", {{"Costo", "0.00"}, {"precio1", "0.00"}}},
        {"policy formulas", {{"Costo", "100"}, {"precio3", "9"}, {"PoliticaPrecios", "F"}}, sinLista, "PorcSeguro", "",
         {{"Costo", "100.00"}, {"precio1", "130.00"}, {"precio2", "117.00"}, {"precio3", "0.00"}}},
        {"cost formula less the discounts", {{"precio1", "50"}, {"Dto1", "10"}, {"PoliticaPrecios", "L"}}, nullptr,
         "TasaIVA", "", {{"Costo", "45.00"}, {"precio1", "50.00"}}},
        {"mark-up of the sale class", {{"Costo", "100"}}, [](ArticuloSuper& a) { a.ClaseVenta = "2"; }, "Utilidad", "25",
         {{"precio2", "125.00"}}},
        {"sale class price gives the mark-up", {{"Costo", "3"}},
         [](ArticuloSuper& a) {
             a.ClaseVenta = "2";
             a.ClaseListaProveedor.clear();
         },
         "precio2", "10", {{"Utilidad", "233.3333"}}},
        {"cost unchanged: no recalculation, still the mark-up", {{"Costo", "80"}, {"precio2", "100"}, {"PoliticaPrecios", "T"}},
         [](ArticuloSuper& a) {
             a.ClaseVenta = "2";
             a.ClaseListaProveedor.clear();
             a.CostoValidado = Currency::fromInt(80);
         },
         "Costo", "80", {{"Utilidad", "25"}, {"precio4", ""}}},
    };
    for (const CasoPrecio& c : casos) {
        SCOPED_TRACE(c.nombre);
        ArticuloSuper::Liberar();
        ArticuloSuper& a = Nuevo();
        for (const auto& [campo, texto] : c.campos)
            a.SetTexto(campo, QString::fromLatin1(texto));
        if (c.prepara)
            c.prepara(a);
        EXPECT_FALSE(Valida(a, c.campo, c.texto));
        for (const auto& [campo, texto] : c.esperado)
            EXPECT_EQ(T(a, campo), EnPantalla(QString::fromLatin1(texto))) << campo;
    }
    EXPECT_EQ(Mensajes(), QStringList());
    // A "%" that is not last makes no number: refused as typed, never emptied.
    ArticuloSuper::Liberar();
    ArticuloSuper& a = Nuevo();
    a.SetTexto("Costo", "80");
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    EXPECT_TRUE(Valida(a, "precio1", "10%5"));
    EXPECT_EQ(T(a, "precio1"), "10%5");
    EXPECT_EQ(T(a, "Costo"), "80");
    EXPECT_EQ(Mensajes(), QStringList{QString::fromUtf8("P.L. Proveed: «10%5» no es un número.")});
    // A formula that reads a field left holding no number names that field: the refusal, never the
    // error box of the type mismatch.
    db->exec("INSERT INTO v_ta_politicaprecios (CODIGO, FCOSTO, FCLASE1) VALUES ('M', '<COSTO>*<M3>', '<COSTO>')");
    ArticuloSuper::Liberar();
    ArticuloSuper& b = Nuevo();
    b.ClaseListaProveedor.clear();
    b.SetTexto("Costo", "100");
    b.SetTexto("PoliticaPrecios", "M");
    b.SetTexto("M3", "1,5x");
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    EXPECT_TRUE(Valida(b, "PorcSeguro", ""));
    EXPECT_EQ(Mensajes(), QStringList{QString::fromUtf8("M3: «1,5x» no es un número.")});
    EXPECT_EQ(TestOperator().titles(), QStringList());
}

TEST_F(ValidaTest, WhileSavingPriceFieldsRecalculateNothing)
{
    ArticuloSuper& a = Nuevo();
    a.SetTexto("precio1", "100");
    a.SetTexto("Costo", "7");
    a.Grabando = true;
    EXPECT_FALSE(Valida(a, "Dto1", "10"));
    EXPECT_EQ(T(a, "Costo"), "7");
    EXPECT_FALSE(Valida(a, "precio2", "10%")); // the percentage rule still applies
    EXPECT_EQ(T(a, "precio2"), EnPantalla("7.70"));
}

// ---- the formula evaluator ---------------------------------------------------------------------------------

TEST_F(ValidaTest, FormulaEvaluatorWorksLeftToRightOverTheFields)
{
    ArticuloSuper& a = Nuevo();
    auto campos = [&] {
        a.SetTexto("Costo", "100");
        a.SetTexto("precio1", "150");
        a.SetTexto("TasaIVA", "21");
        a.SetTexto("Kilos", "2");
        a.SetTexto("M3", "");
        a.SetTexto("Impuestos", "0");
        a.ChkFields[a.IndiceCheck("Exento")].Value = 0;
    };
    struct C {
        const char* formula;
        const char* resultado;
        std::function<void()> antes;
    };
    const std::vector<C> casos = {
        {"<COSTO>*13/10", "130", nullptr},
        {"<COSTO> + 10 %+ 21", "133.1", nullptr},
        {"<CLASE1>%-10%-5", "128.25", nullptr},
        {"<costo>*<IVA>/100", "21", nullptr},
        {"<COSTO>/<KILOS>", "50", nullptr},
        {"<COSTO>*<M3>+5", "5", nullptr},
        {"<COSTO>*<COSTO>+<COSTO>", "10100", nullptr},
        {"<COSTO>\\3", "33", nullptr},
        {"<COSTO>/3", "33.3333", nullptr},
        {"2*<COSTO>", "100", nullptr},
        {"<COSTO>+10", "0", [&] { a.SetTexto("Costo", ""); }},
        {"<COSTO>*0", "100", nullptr},
        {"<COSTO>/0", "100", nullptr},
        {"<COSTO>/<KILOS>", "100", [&] { a.SetTexto("Kilos", ""); }},
        {"<CLASE9>*2", "0", nullptr},
        {"<COSTO>5*2", "200", nullptr},
        {"<IVA>", "21", [&] { a.SetTexto("TasaIVA", ""); }},
        {"<COSTO>%+<IVA>", "121", nullptr},
        {"<COSTO>%+<IVA>", "100", [&] { a.ChkFields[a.IndiceCheck("Exento")].Value = 1; }},
        {"<IMPUESTOS>*2", "14", [&] { a.SetTexto("Impuestos", "7"); }},
        {"<IMPUESTOS>*2", "0", [&] { a.SetTexto("Impuestos", ""); }},
        {"<COSTO>*<CLASE1>", "-10", [&] { a.SetTexto("precio1", "-10"); }},
        {"", "0", nullptr},
    };
    for (const C& c : casos) {
        SCOPED_TRACE(c.formula);
        campos();
        if (c.antes)
            c.antes();
        QString f = QString::fromLatin1(c.formula);
        EXPECT_EQ(a.EvaluaFormulaPrecio(f).toString(), c.resultado);
        EXPECT_FALSE(f.contains(' '));
    }
    campos();
    for (const char* mala : {"<COSTO>/0+1", "<COSTO>+", "<COSTO>*<CLASE9>", "x>y<COSTO>", "<COSTO>\\0+1"}) {
        SCOPED_TRACE(mala);
        QString f = QString::fromLatin1(mala);
        EXPECT_THROW(a.EvaluaFormulaPrecio(f), ProgramError);
    }
    a.SetTexto("Costo", "abc");
    QString f = QStringLiteral("<COSTO>+1");
    EXPECT_THROW(a.EvaluaFormulaPrecio(f), ProgramError);
}

TEST_F(ValidaTest, RunTimeErrorInsideAValidationRejectsTheValue)
{
    db->exec("INSERT INTO v_ta_politicaprecios (CODIGO, FCOSTO, FCLASE1, FCLASE2, FCLASE3) VALUES "
             "('E', '<COSTO>', '<COSTO>*2', '<COSTO>*3', '<COSTO>/0+1')");
    ArticuloSuper& a = Nuevo();
    a.ClaseListaProveedor.clear();
    a.SetTexto("Costo", "10");
    a.SetTexto("precio4", "4");
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    EXPECT_TRUE(Valida(a, "PoliticaPrecios", "E"));
    const QStringList m = Mensajes();
    ASSERT_EQ(m.size(), 1);
    EXPECT_TRUE(m[0].contains("(11)")) << m[0].toStdString();
    // The steps already done keep their texts, the later ones their old texts.
    EXPECT_EQ(T(a, "precio1"), EnPantalla("20.00"));
    EXPECT_EQ(T(a, "precio2"), EnPantalla("30.00"));
    EXPECT_EQ(T(a, "precio4"), "4");

    // A seconds cell that is no number is refused too, not taken silently.
    a.MSFlexGrid4.SetTextMatrix(1, 0, "7");
    Campo editor;
    editor.DataField = "TAREA_Segundos";
    editor.Texto = "abc";
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    a.CampoValida(editor);
    EXPECT_TRUE(a.ErrorValidacion);
    EXPECT_EQ(a.MSFlexGrid4.TextMatrix(1, 3), "");
    EXPECT_EQ(Mensajes().size(), 1);
}

// ---- the whole-form check -----------------------------------------------------------------------------------

TEST_F(ValidaTest, WholeFormCheckRefusesEachMissingMandatoryField)
{
    struct C {
        const char* codigo;
        const char* descripcion;
        const char* unidad;
        const char* mensaje;
    };
    const std::vector<C> casos = {
        {"", "MESA", "UN", " Debe informar el Codigo!"},
        {"NUEVO1", "", "UN", " Debe informar la Descripción! "},
        {"NUEVO1", "MESA", "", "Debe Informar la Unidad!!!"},
    };
    for (const C& c : casos) {
        SCOPED_TRACE(c.mensaje);
        ArticuloSuper::Liberar();
        ArticuloSuper& a = Nuevo();
        a.TxtFields[0].Texto = c.codigo;
        a.SetTexto("descripcion", QString::fromUtf8(c.descripcion));
        a.SetTexto("IdUnidad", c.unidad);
        a.Grabando = true;
        TestOperator().answerMsgBox(MsgBoxResult::OK);
        EXPECT_FALSE(a.DatosValidos());
        EXPECT_TRUE(a.ErrorValidacion);
        EXPECT_FALSE(a.ValidandoTodo);
        EXPECT_EQ(Mensajes(), QStringList{QString::fromUtf8(c.mensaje)});
    }
}

TEST_F(ValidaTest, WholeFormCheckRecalculatesOnceAndChecksTheGrids)
{
    ArticuloSuper& a = Nuevo();
    a.SetTexto("descripcion", "MESA");
    a.SetTexto("IdUnidad", "UN");
    a.SetTexto("precio1", "100");
    a.Grabando = true;
    EXPECT_FALSE(Valida(a, "Dto1", "10")); // while saving: nothing recalculated yet
    EXPECT_EQ(T(a, "Costo"), "");
    EXPECT_TRUE(a.DatosValidos());
    EXPECT_EQ(T(a, "Costo"), EnPantalla("90.00"));

    // The base mark-up of the family: a list a ten-thousandth below it is refused.
    a.UsaMarkUpBase = true;
    a.mMarkUpBaseFamilia = Currency::fromString(QStringLiteral("12.5"));
    a.MSFlexGrid6.Limpia(3, 4);
    a.MSFlexGrid6.Filas[0] = QStringList{"Lista", "Nombre", "Clase 1", "MK REAL"};
    a.MSFlexGrid6.Filas[1] = QStringList{"1", "A", "10", EnPantalla("12.50")};
    a.MSFlexGrid6.Filas[2] = QStringList{"2", "B", "10", EnPantalla("12.4999")};
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    EXPECT_FALSE(a.DatosValidos());
    // both mark-ups as the operator reads numbers
    EXPECT_EQ(Mensajes(), QStringList{"El Mark UP Real informado (" + EnPantalla("12.4999") + ") esta por debajo del "
                                      "Mark Up base informado para la familia del producto! (" + EnPantalla("12.5") + ")"});
    a.UsaMarkUpBase = false;

    // Components by percentage must add up to 100.
    a.ChkInsumosPorPorcentaje = 1;
    a.MSFlexGrid2.Limpia(3, 4);
    a.MSFlexGrid2.Filas[1] = QStringList{"TAB", "TABLA", "UN", "60"};
    a.MSFlexGrid2.Filas[2] = QStringList{"PATA", "PATA", "UN", "39.99"};
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    EXPECT_FALSE(a.DatosValidos());
    EXPECT_EQ(Mensajes(), QStringList{" La Suma de los porcentajes de Insumos es Menor a 100 %"});
    a.MSFlexGrid2.Filas[2][3] = "40";
    EXPECT_TRUE(a.DatosValidos());
    a.MSFlexGrid2.Limpia(2, 4); // no component listed: no sum
    EXPECT_TRUE(a.DatosValidos());
}

TEST_F(ValidaTest, SavingANewArticleWithACodeInUseIsRefused)
{
    Articulo("USADO", "UN");
    ArticuloSuper& a = Nuevo("USADO2");
    a.TxtFields[0].Texto = "USADO";
    a.SetTexto("descripcion", "OTRA");
    a.SetTexto("IdUnidad", "UN");
    a.Grabando = true;
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    EXPECT_FALSE(a.DatosValidos());
    EXPECT_TRUE(a.mCodigoDuplicado);
    EXPECT_TRUE(a.EsAlta);
    EXPECT_EQ(Mensajes(), QStringList{" El Codigo informado ya fue utilizado, por favor cambie el mismo y vuelva a grabar!"});
}

// ---- keys, grids and the lookup -------------------------------------------------------------------------------

TEST_F(ValidaTest, EnterValidatesAndMovesOnOnlyWhenAccepted)
{
    ArticuloSuper& a = Nuevo();
    int pasos = 0;
    a.PasaFoco = [&] { ++pasos; };
    a.TxtFields_KeyDown(a.IndiceCampo("Kilos"), 13, 0);
    EXPECT_EQ(pasos, 1);
    a.TxtFields_KeyDown(a.IndiceCampo("Notas"), 13, 0); // nothing validated, nothing moved
    EXPECT_EQ(pasos, 1);
    a.TxtFields[0].Texto = "NUEVO2";
    a.TxtFields_KeyDown(0, 13, 0); // the code places the focus itself
    EXPECT_EQ(pasos, 1);
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    a.SetTexto("IdUnidad", "");
    a.TxtFields_KeyDown(a.IndiceCampo("IdUnidad"), 13, 0);
    EXPECT_EQ(pasos, 1);
    EXPECT_TRUE(a.ConsultaEnabled);
    EXPECT_EQ(Mensajes(), QStringList{"Debe Informar la Unidad!!!"});

    // The marks are the window's (it knows the caret): the price filter lets them through.
    int k = ',';
    EXPECT_TRUE(a.FiltraTeclaPrecio(a.IndiceCampo("precio1"), k));
    EXPECT_EQ(k, ',');
    int letra = 'a', porc = '%';
    a.FiltraTeclaPrecio(a.IndiceCampo("precio1"), letra);
    a.FiltraTeclaPrecio(a.IndiceCampo("precio1"), porc);
    EXPECT_EQ(letra, 0);
    EXPECT_EQ(porc, '%');
    EXPECT_FALSE(a.FiltraTeclaPrecio(a.IndiceCampo("Costo"), letra));
}

TEST_F(ValidaTest, TaskAndComponentRows)
{
    ArticuloSuper& a = Nuevo();
    Campo tarea;
    tarea.DataField = "TAREA_IDArticulo";
    tarea.Texto = "7";
    a.CampoValida(tarea);
    EXPECT_FALSE(a.ErrorValidacion);
    EXPECT_EQ(a.MSFlexGrid4.TextMatrix(1, 1), "ARMADO");
    a.MSFlexGrid4.SetTextMatrix(1, 0, "7");
    tarea.DataField = "TAREA_Minutos";
    tarea.Texto = "1";
    a.CampoValida(tarea);
    EXPECT_EQ(a.MSFlexGrid4.TextMatrix(1, 4), EnPantalla("10.02")); // 0.0167 hours x 600
    tarea.DataField = "TAREA_Segundos";
    tarea.Texto = "60";
    a.CampoValida(tarea);
    EXPECT_FALSE(a.ErrorValidacion);
    TestOperator().answerMsgBox(MsgBoxResult::OK).answerMsgBox(MsgBoxResult::OK);
    tarea.Texto = "61";
    a.CampoValida(tarea);
    EXPECT_TRUE(a.ErrorValidacion);
    tarea.DataField = "TAREA_IDArticulo";
    tarea.Texto = "99";
    a.CampoValida(tarea);
    EXPECT_EQ(Mensajes(), (QStringList{"Debe ingresar un valor entre 0 y 60 !!!", "Codigo Inexistente! "}));

    Articulo("TAB", "UN", 10.5);
    Articulo("PATA", "UN", 4);
    Campo insumo;
    insumo.DataField = "INSUMO_IdArticulo";
    insumo.Texto = "TAB";
    a.CampoValida(insumo);
    EXPECT_FALSE(a.ErrorValidacion);
    EXPECT_EQ(a.MSFlexGrid2.TextMatrix(1, 1), "TAB");
    EXPECT_EQ(a.MSFlexGrid2.TextMatrix(1, 2), "UN");
    EXPECT_EQ(a.MSFlexGrid2.TextMatrix(1, 5), EnPantalla("10.50")); // the stored cost, unmultiplied
    a.MSFlexGrid2.SetTextMatrix(1, 0, "TAB");
    insumo.DataField = "INSUMO_Cantidad";
    insumo.Texto = "2";
    a.CampoValida(insumo);
    EXPECT_EQ(a.MSFlexGrid2.TextMatrix(1, 5), EnPantalla("21.00"));
    EXPECT_EQ(a.lblCosto, EnPantalla("40.98")); // components (21.00) and the task's two minutes (19.98)
    a.MSFlexGrid2.AgregaFila();
    insumo.DataField = "INSUMO_IDArticulo";
    TestOperator().answerMsgBox(MsgBoxResult::OK).answerMsgBox(MsgBoxResult::OK).answerMsgBox(MsgBoxResult::OK);
    insumo.Texto = "TAB";
    a.CampoValida(insumo);
    Articulo("NUEVO1", "UN");
    a.TxtFields[0].Texto = "nuevo1"; // the comparison ignores case
    insumo.Texto = "NUEVO1";
    a.CampoValida(insumo);
    a.TxtFields[0].Texto = "NUEVO1";
    a.MSFlexGrid2.SetTextMatrix(2, 0, "PATA");
    a.MSFlexGrid2.SetTextMatrix(2, 2, "UN");
    insumo.DataField = "INSUMO_IdUnidad";
    insumo.Texto = "CJ";
    a.CampoValida(insumo);
    EXPECT_EQ(a.MSFlexGrid2.TextMatrix(2, 2), "CJ");
    EXPECT_EQ(Mensajes(), (QStringList{"El insumo ya ha sido informado!",
                                       "El codigo de Insumo no puede ser el mismo que lo contiene! ",
                                       "No tiene equivalencia informada"}));
}

TEST_F(ValidaTest, SalePriceListCells)
{
    ArticuloSuper& a = Nuevo();
    ArticuloSuper::Grilla& g = a.MSFlexGrid6;
    g.Limpia(2, 4);
    g.Filas[0] = QStringList{"Clase 1", "Oferta_Desde", "Oferta_Hasta", "MKTEORICO"};
    g.Filas[1] = QStringList{"", "01/01/2024", "05/01/2024", ""};
    g.Row = 1;
    auto celda = [&](const char* titulo, const char* texto) {
        a.txtEditV.DataField = titulo;
        a.txtEditV.Texto = texto;
        a.CampoValida(a.txtEditV);
        return a.ErrorValidacion;
    };
    EXPECT_FALSE(celda(" clase 1 ", "12.5"));
    EXPECT_FALSE(celda("MKTEORICO", "100"));
    EXPECT_FALSE(celda("Oferta_Hasta", "01/01/2024"));
    TestOperator().answerMsgBox(MsgBoxResult::OK).answerMsgBox(MsgBoxResult::OK).answerMsgBox(MsgBoxResult::OK)
        .answerMsgBox(MsgBoxResult::OK);
    EXPECT_TRUE(celda("Clase 1", "abc"));
    EXPECT_TRUE(celda("MKTEORICO", "100.01"));
    EXPECT_TRUE(celda("Oferta_Desde", "06/01/2024"));
    EXPECT_TRUE(celda("Oferta_Hasta", ""));
    EXPECT_EQ(Mensajes(), (QStringList{"Clase 1: «abc» no es un número.",
                                       "Mk Teórico: «100.01» es mayor de lo que admite.",
                                       "Fecha Oferta desde mayor a hasta, corrija el campo y vuelva a intentarlo",
                                       "Debe informar la Fecha Hasta"}));
    EXPECT_FALSE(celda("Oferta_Desde", ""));
    EXPECT_EQ(g.TextMatrix(1, 2), ""); // no start date, no end date
}

TEST_F(ValidaTest, LookupWritesTheChoiceAndAcceptsTheField)
{
    ArticuloSuper& a = Nuevo();
    ExtConsulta::SetRespuesta([](const ExtConsulta::Lista& l) {
        for (int i = 0; i < l.Filas.size(); ++i)
            if (l.Filas[i].value(0).trimmed() == "0102")
                return QList<int>{i};
        return QList<int>{};
    });
    a.TxtFields_GotFocus(a.IndiceCampo("IdFamilia"));
    EXPECT_TRUE(a.ConsultaEnabled);
    a.ConsultaCampo();
    EXPECT_EQ(T(a, "IdFamilia"), "0102");
    EXPECT_EQ(Etiqueta(a, 7), EnPantalla("LACTEOS (MKBase=22.5)"));
    EXPECT_EQ(Mensajes(), QStringList());
}

} // namespace

namespace {

TEST_F(ValidaTest, CodeFieldFillsZerosOffersTheQuickEntryAndFollowsThePricesPage)
{
    Articulo("CREADO", "UN", 5);
    ArticuloSuper& a = Nuevo();
    a.RellenaCodigo = true;
    a.AnchoCodigo = 6;
    EXPECT_FALSE(Valida(a, "IdArticulo", "42"));
    EXPECT_EQ(a.TxtFields[0].Texto, "000042");
    EXPECT_EQ(a.LblArt, "000042");
    a.RellenaCodigo = false;

    QStringList ofrecidos;
    a.AltaRapida = [&](const QString& codigo) {
        ofrecidos << codigo;
        return QStringLiteral("CREADO");
    };
    EXPECT_FALSE(Valida(a, "IdArticulo", "12345678901")); // 11 characters: no quick entry
    EXPECT_TRUE(ofrecidos.isEmpty());
    EXPECT_FALSE(Valida(a, "IdArticulo", "7791234567898"));
    EXPECT_EQ(ofrecidos, QStringList{"7791234567898"});
    EXPECT_EQ(a.TxtFields[0].Texto.trimmed(), "CREADO"); // the article just created is shown
    EXPECT_TRUE(a.EsModificacion);

    // On the prices page an existing article refreshes the page once more and then goes to the VAT
    // rate: the focus moves the display's refresh gives the VAT rate come twice, plus one.
    QVector<int> enfocados;
    a.Enfoca = [&](int i) { enfocados << i; };
    const int iva = a.IndiceCampo("TasaIVA");
    a.SubTab = ArticuloSuper::SubDatosGenerales;
    EXPECT_FALSE(Valida(a, "IdArticulo", "CREADO"));
    const int porMostrar = enfocados.count(iva);
    enfocados.clear();
    a.SubTab = ArticuloSuper::SubPrecios;
    EXPECT_FALSE(Valida(a, "IdArticulo", "CREADO"));
    ASSERT_GT(porMostrar, 0);
    EXPECT_EQ(enfocados.count(iva), 2 * porMostrar + 1);
    EXPECT_EQ(enfocados.last(), iva);
    EXPECT_EQ(Mensajes(), QStringList());
}

// The activation of a form opened internally and the pick from the embedded sheet accept the code
// through the field's validation, so its whole case runs (here: a long new code offers the quick entry).
TEST_F(ValidaTest, ActivationAndSheetPickValidateTheCodeField)
{
    ArticuloSuper& a = ArticuloSuper::Global();
    a.ChkLimpiar = 0;
    QStringList ofrecidos;
    a.AltaRapida = [&](const QString& codigo) {
        ofrecidos << codigo;
        return QString();
    };
    a.pLlamadaInterna = true;
    a.TxtFields[0].Texto = "7791234567898";
    a.Form_Activate();
    EXPECT_TRUE(a.ActivacionHecha);
    EXPECT_TRUE(a.EsAlta);
    a.EDITAR("7791234567881");
    EXPECT_EQ(ofrecidos, (QStringList{"7791234567898", "7791234567881"}));
    EXPECT_EQ(Mensajes(), QStringList());
}

// The sheet drives the form with no window, addressing the fields by index.
TEST_F(ValidaTest, HiddenPriceEditByFieldIndex)
{
    const std::vector<std::pair<int, const char*>> indices = {
        {0, "IdArticulo"}, {9, "Impuestos"}, {10, "precio1"}, {11, "precio2"}, {13, "Dto9"}, {14, "Dto8"},
        {17, "Dto7"},      {49, "PorcSeguro"}, {50, "Rec1"},  {51, "Rec2"},    {52, "Rec3"}};
    ArticuloSuper& a = ArticuloSuper::Global();
    for (const auto& [i, campo] : indices)
        EXPECT_EQ(a.TxtFields[i].DataField, campo);

    Articulo("HID", "UN", 100, "PRECIO1", "100");
    a.ChkLimpiar = 0;
    a.TxtFields[0].Texto = "HID";
    a.CampoValida(a.TxtFields[0]);
    ASSERT_TRUE(a.EsModificacion);
    EXPECT_EQ(a.TxtFields[10].Texto, EnPantalla("100.00"));
    a.TxtFields[13].Texto = "10";
    a.CampoValida(a.TxtFields[13]);
    EXPECT_EQ(a.Texto("Costo"), EnPantalla("90.00"));
    a.TxtFields[49].Texto = "15";
    a.CampoValida(a.TxtFields[49]);
    EXPECT_EQ(a.Texto("precio3"), EnPantalla("15.00"));
    EXPECT_EQ(a.Texto("Costo"), EnPantalla("105.00"));
    EXPECT_FALSE(a.ErrorValidacion);
}

TEST_F(ValidaTest, MarkUpFollowUpConfirmsTheSaleListsWithAPrice)
{
    ArticuloSuper& a = Nuevo();
    a.ClaseVenta = "1";
    a.NombreClaseVenta = "Clase 1";
    a.ClaseListaProveedor.clear();
    a.MSFlexGrid6Visible = true;
    a.MSFlexGrid6.Limpia(3, 3);
    a.MSFlexGrid6.Filas[0] = QStringList{"Lista", "Clase 1", "MK REAL"};
    a.MSFlexGrid6.Filas[1] = QStringList{"1", "15.50", ""};
    a.MSFlexGrid6.Filas[2] = QStringList{"2", "0", ""};
    QVector<std::pair<int, int>> confirmadas;
    a.EditKeyCodeVentas = [&](int r, int c) { confirmadas << std::make_pair(r, c); };
    QVector<int> enfocados;
    a.Enfoca = [&](int i) { enfocados << i; };
    a.SetTexto("Costo", "80");
    EXPECT_FALSE(Valida(a, "precio1", "100"));
    EXPECT_EQ(a.Texto("Utilidad"), "25");
    EXPECT_EQ(confirmadas, (QVector<std::pair<int, int>>{{1, 1}}));
    EXPECT_EQ(a.txtEditV.DataField, "Clase 1");
    ASSERT_FALSE(enfocados.isEmpty());
    EXPECT_EQ(enfocados.last(), a.IndiceCampo("precio1")); // the focus back on the field
}

TEST_F(ValidaTest, CategoryLookupChoosesSeveral)
{
    db->exec("INSERT INTO V_TA_CATEGORIAARTICULO VALUES ('C1', 'MUEBLES'), ('C2', 'MADERA')");
    ArticuloSuper& a = Nuevo();
    ExtConsulta::SetRespuesta([](const ExtConsulta::Lista& l) {
        EXPECT_TRUE(l.MultiSeleccion);
        return QList<int>{0, 1};
    });
    a.TxtFields_GotFocus(a.IndiceCampo("IdCategoria"));
    a.ConsultaCampo();
    EXPECT_EQ(T(a, "IdCategoria"), "MUEBLES, MADERA, ");
    ASSERT_EQ(a.CategoriasArticulo.size(), 3);
    EXPECT_EQ(a.CategoriasArticulo[1].toString(), "C1");
    EXPECT_EQ(a.CategoriasArticulo[2].toString(), "C2");
    EXPECT_FALSE(gExtConsulta().MultiSeleccion);
}

TEST_F(ValidaTest, OfferClassPriceOfAnArticleInAnInsertWarnsAndIsAccepted)
{
    Config("NOM_PCLASE3", "Oferta");
    ArticuloSuper& a = Nuevo();
    a.ClaseOferta = "3";
    a.LblPrecioInsert = "5.00";
    ArticuloSuper::Grilla& g = a.MSFlexGrid6;
    g.Limpia(2, 3);
    g.Filas[0] = QStringList{"Oferta", "Clase 1", "Oferta_Hasta"};
    g.Filas[1] = QStringList{"", "", QDate::currentDate().addDays(5).toString("dd/MM/yyyy")};
    a.txtEditV.DataField = "OFERTA";
    a.txtEditV.Texto = "9";
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    a.CampoValida(a.txtEditV);
    EXPECT_FALSE(a.ErrorValidacion);
    EXPECT_EQ(Mensajes(), QStringList{"Atencion, el articulo esta en un Insert"});
    a.txtEditV.DataField = "Clase 1"; // another class: no warning
    a.CampoValida(a.txtEditV);
    EXPECT_EQ(Mensajes(), QStringList());
}

} // namespace

} // namespace test_articulo_valida
