#include "CotizarFixture.h"
#include "ExtForm.h"

#include "ModGlobal.h"

namespace test_cotizacion_carga {

namespace {

// A new quotation of the article BOL1 typed field by field, as the window does it.
void CargaBolsa(Cotizacion& c)
{
    Entra(c, "Cot_Lista", "1");
    Entra(c, "Cot_Material", "MAT");
    Entra(c, "Cot_Bolsas", "1000");
    Entra(c, "Cot_Ancho", "30");
    Entra(c, "Cot_Largo", "40");
    Entra(c, "Cot_Micrones", "50");
    Entra(c, "Cot_PesoEsp", "0.92");
    Entra(c, "Cot_Color", "Azul");
    // The percentage before its value per kilo: the costing stops at the colour line and says so.
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    Entra(c, "cot_ColorPor", "10");
    EXPECT_TXT(TestOperator().titles().value(0), "Aviso al operador...");
    EXPECT_FALSE(c.mError);
    TestOperator().clear();
    Entra(c, "Cot_ColorValorKg", "3");
    Entra(c, "Cot_Extrusion", "EXT");
    Entra(c, "Cot_CodImpresion", "IMP");
    Entra(c, "Cot_Caras", "1");
    Entra(c, "Cot_PorRecargo", "10");
    Entra(c, "Cot_porutilidad", "20");
}

} // namespace

TEST_F(CotizarTest, NewQuotationEnteredFieldByFieldSavedAndReadBack)
{
    Config("CotizarCostoImpresionMts", "100");
    codigoFormulario = QStringLiteral("BOL1");
    Cotizacion c;
    c.Form_Load();
    // A code without a quotation that is an article: a new quotation with its description and today.
    EXPECT_TRUE(c.mNuevo);
    EXPECT_FALSE(c.mModificar);
    EXPECT_TXT(c.Texto("Cot_Observaciones"), "Bolsa camiseta 30x40");
    EXPECT_EQ(c.Texto("Cot_Fecha"), Hoy());
    EXPECT_TRUE(c.TxtFields[27].Enabled);
    EXPECT_FALSE(c.ItemEnabled["NUEVO"]);
    EXPECT_TRUE(c.ItemEnabled["GRABAR"]);

    CargaBolsa(c);
    EXPECT_TRUE(TestOperator().shown().empty()) << TestOperator().messages().join("|").toStdString() << TestOperator().titles().join("|").toStdString();
    EXPECT_TXT(c.lblDesc[6].Caption, "Polietileno baja densidad");
    EXPECT_TXT(c.lblDesc[5].Caption, "Extrusion");
    EXPECT_TXT(c.lblDesc[11].Caption, "Impresion flexo");
    EXPECT_TXT(c.lblDesc[7].Caption, "...");
    // W 5.52, M 400: material 11.04 less its 10 % for the colour, colour 1.656, extrusion 2.76;
    // printing 100 a list price for 100 m, one face: 400.
    EXPECT_NUMERO(c.Caption("lblValMatT"), "9.936");
    EXPECT_NUMERO(c.Caption("lblValExtt"), "2.76");
    EXPECT_NUMERO(c.Caption("lblMaterial"), "14.35");
    EXPECT_NUMERO(c.Caption("lblImpresión"), "400.00");
    EXPECT_NUMERO(c.Caption("lblCosto"), "455.785");
    EXPECT_NUMERO(c.Caption("LblTotFinal"), "546.942");

    c.UtilVek1_click("grabar");
    EXPECT_TRUE(TestOperator().shown().empty());
    EXPECT_FALSE(c.mError);
    EXPECT_FALSE(c.mGrabando);
    EXPECT_FALSE(c.Visible);
    EXPECT_FALSE(c.mNuevo); // initialised again
    EXPECT_FALSE(c.TxtFields[1].Enabled);

    ASSERT_EQ(db->count("V_MV_COTIZAR"), 1);
    const auto col = [&](const char* c) {
        return db->scalar(QStringLiteral("SELECT %1 FROM V_MV_COTIZAR WHERE IdArticulo = 'BOL1'").arg(c));
    };
    EXPECT_TXT(col("Cot_Observaciones").toString(), "Bolsa camiseta 30x40");
    EXPECT_TXT(col("Cot_Material").toString(), "MAT");
    EXPECT_TXT(col("cot_lista").toString().trimmed(), "1");
    EXPECT_DOUBLE_EQ(col("Cot_Bolsas").toDouble(), 1000);
    EXPECT_DOUBLE_EQ(col("Cot_PesoEsp").toDouble(), 0.92);
    EXPECT_DOUBLE_EQ(col("Cot_CostoMat").toDouble(), 2);
    EXPECT_DOUBLE_EQ(col("Cot_CostoMaterial").toDouble(), 14.35);
    EXPECT_DOUBLE_EQ(col("Cot_CostoImpresion").toDouble(), 400);
    EXPECT_DOUBLE_EQ(col("Cot_Costoimp").toDouble(), 1);
    EXPECT_DOUBLE_EQ(col("Cot_CostoExtrusion").toDouble(), 0.5);
    EXPECT_TXT(col("cot_caras").toString(), "1");
    EXPECT_TRUE(col("Cot_fecha").toString().startsWith(QDate::currentDate().toString("yyyy-MM-dd")));
    // The colour is recorded for its next lookups.
    EXPECT_DOUBLE_EQ(db->scalar("SELECT Porcentaje FROM V_TA_Colores WHERE Color = 'Azul'").toDouble(), 10);
    EXPECT_DOUBLE_EQ(db->scalar("SELECT Valor FROM V_TA_Colores WHERE Color = 'Azul'").toDouble(), 3);

    // Opened again on the same code: the stored quotation is shown, and costs the same.
    Cotizacion otra;
    otra.Form_Load();
    EXPECT_TRUE(otra.mModificar);
    EXPECT_FALSE(otra.mNuevo);
    EXPECT_TXT(otra.Texto("Cot_Material"), "MAT");
    EXPECT_TXT(otra.Texto("Cot_Bolsas"), "1000");
    EXPECT_NUMERO(otra.Texto("Cot_PesoEsp"), "0.92");
    EXPECT_TXT(otra.Texto("Cot_Color"), "Azul");
    EXPECT_NUMERO(otra.Texto("Cot_CostoMaterial"), "14.35");
    EXPECT_EQ(otra.Texto("Cot_Fecha"), QDate::currentDate().toString("dd/MM/yyyy"));
    Entra(otra, "Cot_porutilidad", "20");
    EXPECT_NUMERO(otra.Caption("LblTotFinal"), "546.942");

    // A change of the stored quotation updates its row and the colour's values.
    Entra(otra, "cot_ColorPor", "5");
    otra.UtilVek1_click("GRABAR");
    EXPECT_FALSE(otra.mError);
    EXPECT_EQ(db->count("V_MV_COTIZAR"), 1);
    EXPECT_DOUBLE_EQ(col("cot_colorpor").toDouble(), 5);
    EXPECT_EQ(db->count("V_TA_Colores"), 1);
    EXPECT_DOUBLE_EQ(db->scalar("SELECT Porcentaje FROM V_TA_Colores WHERE Color = 'Azul'").toDouble(), 5);
}

// The checks of the entry fields: each bad value shows its message and keeps the field; the
// values at the limits pass.
TEST_F(CotizarTest, FieldValuesRefusedWithTheirMessage)
{
    struct Caso {
        const char* campo;
        const char* texto;
        const char* mensaje; // nullptr: accepted
        int avisos = 1;      // messages shown, the field's own last
    };
    const Caso casos[] = {
        {"IdArticulo", "   ", " Debe informar el Codigo!"},
        {"Cot_PorRecargo", "100.01", "El porcentaje de recargo debe estar entre 0 y 100"},
        {"Cot_PorRecargo", "-0.5", "El porcentaje de recargo debe estar entre 0 y 100"},
        {"Cot_PorRecargo", "100", nullptr},
        {"Cot_PorRecargo", "0", nullptr},
        {"Cot_porRecargovs", "101", "El porcentaje de recargo debe estar entre 0 y 100"},
        {"Cot_porutilidad", "-1", "El porcentaje de utilidad debe ser mayor o igual a 0"},
        {"Cot_porutilidad", "0", nullptr},
        // a text that is no number (a paste) is refused naming the field, what it takes said after
        {"Cot_porutilidad", "abc", "% Utilidad: «abc» no es un número."},
        {"Cot_Caras", "3", "El valor de las caras debe ser entre 1 y 2"},
        {"Cot_Caras", "0", "El valor de las caras debe ser entre 1 y 2"},
        {"Cot_Caras", "1.5", "El valor de las caras debe ser entre 1 y 2"},
        {"Cot_Caras", "", nullptr},
        {"Cot_Caras", "2", nullptr},
        // 1.5 whatever the workstation's decimal separator, as every window reads it.
        {"Cot_Caras", "1,5", "El valor de las caras debe ser entre 1 y 2"},
        // the costing's price lookup tells of it too
        {"Cot_Material", "NOEXISTE", "Codigo Inexistente, Tabla v_ma_articulos", 2},
    };
    Cotizacion c;
    c.Inicializa();
    c.SetTexto("IdArticulo", "BOL1");
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.campo) + " = " + k.texto);
        TestOperator().clear();
        for (int i = 0; k.mensaje && i < k.avisos; ++i) TestOperator().answerMsgBox(MsgBoxResult::OK);
        int pasos = 0;
        c.PasaFoco = [&](int) { ++pasos; };
        Entra(c, k.campo, k.texto);
        EXPECT_EQ(c.mError, k.mensaje != nullptr);
        EXPECT_EQ(pasos, k.mensaje ? 0 : 1); // the focus stays in a refused field
        EXPECT_TXT(c.Texto(k.campo), k.texto);
        if (k.mensaje) {
            ASSERT_EQ(TestOperator().messages().size(), k.avisos);
            EXPECT_TRUE(TestOperator().messages().last().startsWith(QString::fromUtf8(k.mensaje)))
                << TestOperator().messages().last().toStdString();
            EXPECT_TXT(TestOperator().titles().last(), "Aviso al operador...");
            EXPECT_EQ(TestOperator().shown().back().style, MsgBoxStyle::Information);
        } else {
            EXPECT_TRUE(TestOperator().shown().empty());
        }
    }
}

// GRABAR whose validation fails: the message, nothing saved, the fields as typed, the window closed.
TEST_F(CotizarTest, SaveRefusedByABadFieldKeepsTheFields)
{
    codigoFormulario = QStringLiteral("BOL1");
    Cotizacion c;
    c.Form_Load();
    CargaBolsa(c);
    c.SetTexto("Cot_Caras", "3");
    TestOperator().clear();
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    c.UtilVek1_click("GRABAR");
    EXPECT_TXT(TestOperator().messages().value(0), "El valor de las caras debe ser entre 1 y 2");
    EXPECT_TRUE(c.mError);
    EXPECT_FALSE(c.mGrabando);
    EXPECT_FALSE(c.Visible);
    EXPECT_EQ(db->count("V_MV_COTIZAR"), 0);
    EXPECT_EQ(db->count("V_TA_Colores"), 0);
    EXPECT_TXT(c.Texto("Cot_Material"), "MAT");
    EXPECT_TRUE(c.mNuevo);
}

// A code that is neither a quotation nor an article starts one with an empty detail; Enter on a
// loaded quotation's code reloads it, dropping what was typed.
TEST_F(CotizarTest, CodeValidationStartsOrReloads)
{
    codigoFormulario = QStringLiteral("XYZ");
    Cotizacion c;
    c.Form_Load();
    EXPECT_TRUE(c.mNuevo);
    EXPECT_TXT(c.Texto("Cot_Observaciones"), "");
    EXPECT_EQ(c.Texto("Cot_Fecha"), Hoy());
    Entra(c, "Cot_Bolsas", "500");
    c.UtilVek1_click("GRABAR");
    ASSERT_FALSE(c.mError);

    Cotizacion d;
    d.Form_Load();
    EXPECT_TRUE(d.mModificar);
    d.SetTexto("Cot_Bolsas", "999");
    Entra(d, "IdArticulo", "XYZ");
    EXPECT_TXT(d.Texto("Cot_Bolsas"), "500");

    // The article form showing no code: the load asks for one.
    codigoFormulario.clear();
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    Cotizacion e;
    e.Form_Load();
    EXPECT_TXT(TestOperator().messages().value(0), " Debe informar el Codigo!");
    EXPECT_FALSE(e.TxtFields[1].Enabled);
    EXPECT_TRUE(e.TxtFields[0].Enabled);
    EXPECT_TRUE(e.ItemEnabled["NUEVO"]);
    EXPECT_TRUE(e.ItemEnabled["CERRAR"]);
    EXPECT_FALSE(e.ItemEnabled["GRABAR"]);
    EXPECT_FALSE(e.ItemEnabled["BORRAR"]);
    EXPECT_FALSE(e.ItemEnabled["CANCELAR"]);
}

// Two item codes that do not exist: two messages in one pass, both descriptions blank, and the
// selection on the field that has the focus.
TEST_F(CotizarTest, MissingItemCodesEachGetTheirMessage)
{
    Cotizacion c;
    c.Inicializa();
    c.SetTexto("IdArticulo", "BOL1");
    c.SetTexto("Cot_Otros1", "NO1");
    c.SetTexto("Cot_Otros5", "NO5");
    int seleccionado = -1;
    c.SeleccionaTexto = [&](int i) { seleccionado = i; };
    c.TxtFields_GotFocus(c.IndiceCampo("Cot_Material"));
    c.SetTexto("Cot_Material", "MAT");
    TestOperator().answerMsgBox(MsgBoxResult::OK).answerMsgBox(MsgBoxResult::OK);
    c.VerRelacion();
    EXPECT_TRUE(c.mError);
    EXPECT_EQ(TestOperator().messages().size(), 2);
    EXPECT_TXT(c.lblDesc[7].Caption, "");
    EXPECT_TXT(c.lblDesc[14].Caption, "");
    EXPECT_TXT(c.lblDesc[6].Caption, "Polietileno baja densidad");
    EXPECT_EQ(seleccionado, c.IndiceCampo("Cot_Material"));
    // A cleared code shows "..." and is not read.
    c.SetTexto("Cot_Otros1", "");
    c.SetTexto("Cot_Otros5", "");
    c.VerRelacion();
    EXPECT_TXT(c.lblDesc[7].Caption, "...");
}

} // namespace test_cotizacion_carga
