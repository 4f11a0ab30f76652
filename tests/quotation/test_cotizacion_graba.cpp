#include "CotizarFixture.h"

namespace test_cotizacion_graba {

namespace {

// Saves a quotation of the code with the given colour, percentage and value per kilo.
void GrabaConColor(Cotizacion& c, const QString& color, const QString& porcentaje, const QString& valor)
{
    c.Form_Load();
    c.SetTexto("Cot_Bolsas", "100");
    c.SetTexto("Cot_Color", color);
    c.SetTexto("cot_ColorPor", porcentaje);
    c.SetTexto("Cot_ColorValorKg", valor);
    c.UtilVek1_click("GRABAR");
}

} // namespace

// The colour of each save goes into the catalogue by its trimmed text: added once, then its
// percentage and value follow the latest quotation; a blank colour is a colour too.
TEST_F(CotizarTest, SaveRecordsTheColourByItsTrimmedText)
{
    codigoFormulario = QStringLiteral("BOL1");
    Cotizacion c;
    GrabaConColor(c, "  Rojo ", "10", "3.5");
    ASSERT_FALSE(c.mError);
    EXPECT_EQ(db->count("V_TA_Colores"), 1);
    EXPECT_TXT(db->scalar("SELECT Color FROM V_TA_Colores").toString(), "Rojo");

    Cotizacion d;
    GrabaConColor(d, "Rojo", "12", "4");
    EXPECT_EQ(db->count("V_TA_Colores"), 1);
    EXPECT_DOUBLE_EQ(db->scalar("SELECT Porcentaje FROM V_TA_Colores").toDouble(), 12);
    EXPECT_DOUBLE_EQ(db->scalar("SELECT Valor FROM V_TA_Colores").toDouble(), 4);

    codigoFormulario = QStringLiteral("B2");
    Cotizacion e;
    GrabaConColor(e, "", "", "");
    Cotizacion f;
    GrabaConColor(f, " ", "0", "1");
    EXPECT_EQ(db->count("V_TA_Colores"), 2);
    EXPECT_DOUBLE_EQ(db->scalar("SELECT Valor FROM V_TA_Colores WHERE Color = ''").toDouble(), 1);
    EXPECT_EQ(db->count("V_MV_COTIZAR"), 2);
    EXPECT_TRUE(TestOperator().shown().empty());
}

// A colour typed with an apostrophe and statement text is stored as typed and changes nothing else.
TEST_F(CotizarTest, AColourTextCannotAlterTheStatement)
{
    codigoFormulario = QStringLiteral("BOL1");
    const QString raro = QStringLiteral("Rojo'); DELETE FROM V_MV_COTIZAR; --");
    Cotizacion c;
    GrabaConColor(c, raro, "10", "2");
    ASSERT_FALSE(c.mError);
    EXPECT_EQ(db->count("V_MV_COTIZAR"), 1);
    EXPECT_EQ(db->scalar("SELECT Color FROM V_TA_Colores").toString(), raro);
    Cotizacion d;
    GrabaConColor(d, raro, "11", "2");
    EXPECT_EQ(db->count("V_TA_Colores"), 1);
    EXPECT_EQ(db->count("V_MV_COTIZAR"), 1);
    EXPECT_DOUBLE_EQ(db->scalar("SELECT Porcentaje FROM V_TA_Colores").toDouble(), 11);
}

// The colour script fails after the row was stored: the database's words in the box, the log
// row, the colour rolled back, the quotation kept, and the form left as typed.
TEST_F(CotizarTest, FailedColourScriptIsLoggedRolledBackAndKeepsTheRow)
{
    db->exec("CREATE TRIGGER TR_COLORES_NO BEFORE INSERT ON V_TA_Colores BEGIN "
             "SELECT RAISE(ABORT, 'colores bloqueados'); END");
    codigoFormulario = QStringLiteral("BOL1");
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    Cotizacion c;
    GrabaConColor(c, "Verde", "5", "2");
    EXPECT_TRUE(c.mError);
    ASSERT_EQ(TestOperator().messages().size(), 1);
    EXPECT_TRUE(TestOperator().messages()[0].contains("colores bloqueados")) << TestOperator().messages()[0].toStdString();
    EXPECT_TXT(TestOperator().titles()[0], "Aviso al operador");
    EXPECT_EQ(TestOperator().shown()[0].style, MsgBoxStyle::Critical);
    EXPECT_EQ(db->count("V_MV_COTIZAR"), 1);
    EXPECT_EQ(db->count("V_TA_Colores"), 0);
    ASSERT_EQ(db->count("AUX_ERR"), 1);
    const QString proceso = db->scalar("SELECT Proceso FROM AUX_ERR").toString();
    EXPECT_TRUE(proceso.startsWith("Artorn.EXE - ACTUALIZARDATOS (ERROR:")) << proceso.toStdString();
    EXPECT_TRUE(db->scalar("SELECT sql FROM AUX_ERR").toString().startsWith("BEGIN TRANSACTION\r"));
    EXPECT_TXT(c.Texto("Cot_Color"), "Verde"); // not initialised again
    EXPECT_TRUE(c.mNuevo);
    // The connection is usable afterwards: no transaction left open.
    EXPECT_FALSE(ModGlobal::gDB().gCnn->inTransaction());
}

// BORRAR: No deletes nothing; Yes deletes only the quotation's row; the window closes either way.
TEST_F(CotizarTest, DeletingAQuotation)
{
    codigoFormulario = QStringLiteral("BOL1");
    Cotizacion c;
    GrabaConColor(c, "Azul", "1", "1");
    codigoFormulario = QStringLiteral("B2");
    Cotizacion d;
    GrabaConColor(d, "Azul", "1", "1");
    ASSERT_EQ(db->count("V_MV_COTIZAR"), 2);

    codigoFormulario = QStringLiteral("BOL1");
    Cotizacion e;
    e.Form_Load();
    TestOperator().answerMsgBox(MsgBoxResult::No);
    e.UtilVek1_click("Borrar");
    EXPECT_TXT(TestOperator().messages().value(0), "Confirma la baja de este registro?");
    EXPECT_TXT(TestOperator().titles().value(0), "Atención!");
    EXPECT_EQ(TestOperator().shown()[0].style,
              MsgBoxStyle::YesNo | MsgBoxStyle::Exclamation | MsgBoxStyle::DefaultButton2);
    EXPECT_EQ(db->count("V_MV_COTIZAR"), 2);
    EXPECT_FALSE(e.Visible);

    e.Form_Load();
    TestOperator().answerMsgBox(MsgBoxResult::Yes);
    e.UtilVek1_click("BORRAR");
    EXPECT_FALSE(e.mError);
    EXPECT_EQ(db->count("V_MV_COTIZAR"), 1);
    EXPECT_EQ(db->count("V_MV_COTIZAR", "IdArticulo = 'B2'"), 1);
    EXPECT_EQ(db->count("V_TA_Colores"), 1);
    EXPECT_FALSE(e.mBorrar); // initialised again
    EXPECT_FALSE(e.TxtFields[1].Enabled);
    EXPECT_FALSE(e.Visible);
}

TEST_F(CotizarTest, ToolbarNewCancelReportAndClose)
{
    codigoFormulario = QStringLiteral("BOL1");
    Cotizacion c;
    int foco = -1;
    c.SeleccionaCampo = [&](int i) { foco = i; };
    c.Form_Load();
    c.SetTexto("Cot_Bolsas", "77");

    TestOperator().answerMsgBox(MsgBoxResult::No);
    c.UtilVek1_click("cancelar");
    EXPECT_TXT(TestOperator().messages().value(0), "¿Realmente desea abandonar la carga de datos?");
    EXPECT_TXT(TestOperator().titles().value(0), "Aviso al Operador");
    EXPECT_TXT(c.Texto("Cot_Bolsas"), "77");
    EXPECT_TRUE(c.mNuevo);

    TestOperator().answerMsgBox(MsgBoxResult::Yes);
    c.UtilVek1_click("CANCELAR");
    EXPECT_TXT(c.Texto("Cot_Bolsas"), "");
    EXPECT_FALSE(c.mNuevo);
    EXPECT_EQ(foco, 0);

    c.UtilVek1_click("NUEVO");
    EXPECT_TRUE(c.mNuevo);
    EXPECT_FALSE(c.mModificar);

    // The report's selection is the code as a quoted string, its quotes doubled.
    QString seleccion, reporte, conexion;
    QStringList formulas;
    Cotizacion::SetImprimeReporte([&](const QString& r, const QStringList& f, const QString& s, const QString& cx) {
        reporte = r;
        formulas = f;
        seleccion = s;
        conexion = cx;
    });
    ModGlobal::gCadenaODBC = QStringLiteral("DSN=tarvel");
    c.SetTexto("IdArticulo", "A\"B");
    c.UtilVek1_click("REPORTE");
    EXPECT_TXT(reporte, "MA_ART5Cot");
    EXPECT_EQ(formulas, QStringList({QString(), QString()}));
    EXPECT_TXT(seleccion, "{V_MV_Cotizar.IdArticulo} = \"A\"\"B\"");
    EXPECT_TXT(conexion, "DSN=tarvel");
    c.SetTexto("IdArticulo", "");
    c.UtilVek1_click("REPORTE");
    EXPECT_TXT(seleccion, "{V_MV_Cotizar.IdArticulo} = \"\"");

    c.UtilVek1_click("OTRA");
    EXPECT_TRUE(c.Visible);
    c.UtilVek1_click("CERRAR");
    EXPECT_FALSE(c.Visible);
    EXPECT_TRUE(TestOperator().allAnswersUsed());
}

// The lookups of the focused field: the colour brings its percentage and value; a lookup closed
// without a choice empties the field, which is then validated; F11 with no list only turns the
// field into an article field.
TEST_F(CotizarTest, FieldLookups)
{
    db->exec("INSERT INTO V_TA_Colores (Color, Porcentaje, Valor) VALUES ('Azul', 7, 2.5)");
    codigoFormulario = QStringLiteral("BOL1");
    Cotizacion c;
    c.Form_Load();
    int eleccion = 0;
    QStringList sentencias;
    ExtConsulta::SetRespuesta([&](const ExtConsulta::Lista& l) {
        sentencias << l.Sentencia;
        return eleccion < 0 ? QList<int>() : QList<int>{eleccion};
    });

    c.TxtFields_GotFocus(c.IndiceCampo("Cot_Color"));
    EXPECT_TRUE(c.ItemEnabled["CONSULTAR"]);
    c.UtilVek1_click("CONSULTAR");
    EXPECT_TXT(c.Texto("Cot_Color"), "Azul");
    EXPECT_TXT(c.Texto("cot_ColorPor"), "7");
    EXPECT_TXT(c.Texto("Cot_ColorValorKg"), "2.5");

    eleccion = -1;
    c.UtilVek1_click("CONSULTAR");
    EXPECT_TXT(c.Texto("Cot_Color"), "");
    EXPECT_TXT(c.Texto("cot_ColorPor"), "7");

    eleccion = 0;
    c.TxtFields_GotFocus(c.IndiceCampo("Cot_Lista"));
    c.UtilVek1_click("CONSULTAR");
    EXPECT_TXT(sentencias.last(), "SELECT DISTINCT IDLISTA, NOMBRE FROM V_MA_PRECIOS WHERE TIPOLISTA = 'V'");
    EXPECT_TXT(c.Texto("Cot_Lista"), "1");

    // F11 on the extrusion field with the list given: the list's articles, the list quoted.
    const int ext = c.IndiceCampo("Cot_Extrusion");
    c.TxtFields_GotFocus(ext);
    c.SetTexto("Cot_Lista", "1'x");
    c.Form_KeyDown(122, 0);
    EXPECT_TRUE(sentencias.last().contains("'   1''x'") || sentencias.last().contains("'1''x'"))
        << sentencias.last().toStdString();
    EXPECT_TXT(c.TxtFields[ext].Tag, "V_MA_ARTICULOS");

    // F11 with no list: nothing shown, the text kept, the tag changed all the same.
    const int otros = c.IndiceCampo("Cot_Otros2");
    c.TxtFields_GotFocus(otros);
    c.SetTexto("Cot_Lista", "");
    c.SetTexto("Cot_Otros2", "algo");
    const int antes = sentencias.size();
    c.Form_KeyDown(122, 0);
    EXPECT_EQ(sentencias.size(), antes);
    EXPECT_TXT(c.Texto("Cot_Otros2"), "algo");
    EXPECT_TXT(c.TxtFields[otros].Tag, "V_MA_ARTICULOS");

    // The code's lookup closed without a choice: the field emptied and refused.
    eleccion = -1;
    c.TxtFields_GotFocus(0);
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    c.ConsultaCampoCotizar();
    EXPECT_TXT(c.Texto("IdArticulo"), "");
    EXPECT_TXT(TestOperator().messages().value(0), " Debe informar el Codigo!");
}

// During GRABAR the fields are validated as typed: the code neither reloads nor clears them and
// the costing runs once, while the profit is checked.
TEST_F(CotizarTest, SaveValidatesAsTypedAndCostsOnce)
{
    codigoFormulario = QStringLiteral("BOL1");
    Cotizacion c;
    c.Form_Load();
    c.SetTexto("Cot_Observaciones", "Pedido especial");
    c.SetTexto("Cot_Fecha", "01/02/26");
    c.SetTexto("Cot_Material", "MAT");
    int precios = 0;
    Cotizacion::SetImporteLista([&](const QString&, int&, const QString&, QString&, const QString&) {
        ++precios;
        return Currency::fromInt(1);
    });
    c.UtilVek1_click("GRABAR");
    EXPECT_FALSE(c.mError);
    EXPECT_EQ(precios, 10);
    EXPECT_TXT(db->scalar("SELECT Cot_Observaciones FROM V_MV_COTIZAR").toString(), "Pedido especial");
    EXPECT_TRUE(db->scalar("SELECT Cot_fecha FROM V_MV_COTIZAR").toString().startsWith("2026-02-01"));
}

} // namespace test_cotizacion_graba
