/*
 * Checks the retail article form without a window, from its load and configuration through opening
 * articles to its tabs and stock card. Each test gets a fresh database, adds its own settings and
 * then takes the program-wide instance through Form() or ArticuloSuper::Global(). The first such
 * call loads the form and reads the configuration, so rows and globals it depends on have to be in
 * place by then. Results are read from the form's public fields and grids. The instance and the
 * module globals outlive a test, which is why the fixture clears them on both sides.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

#include "EnPantalla.h"
#include "articles/retail/ArticuloSuper.h"
#include "CfgMasUsadas.h"
#include "DB_Dll.h"
#include "ExtUtil.h"
#include "articles/window/ModAbrirArticulo.h"
#include "ModConfiguracion.h"
#include "ModEtiquetaBalanza.h"
#include "ModGlobal.h"
#include "ScriptedOperator.h"
#include "TestDb.h"

namespace test_articulo_super {

namespace {

// A fresh database with one composed article (two components, one task, two categories, limits
// in two deposits, a purchase-unit equivalence) and its parts.
class ArticuloSuperTest : public ::testing::Test {
protected:
    // Leftover globals are cleared first, because the session, the administrator flag and the user
    // set afterwards would be wiped by a later reset. The form itself is not created here, so a
    // test can still add or change configuration.
    void SetUp() override
    {
        Limpia();
        db = std::make_unique<TestDb>("super.db");
        ASSERT_TRUE(db->AbreSesion());
        ModGlobal::gDB().gEsAdmin = true;
        ModGlobal::gUsuarioSistema = QStringLiteral("ANA");
        db->exec("INSERT INTO TA_USUARIOS (NOMBRE) VALUES ('ANA')");
        Config("CantidadDecimalesArticulos", "2");
        Config("RutaImagenes", "Imagenes\\");
        Config("UsaTareasEnArticulos", "SI");
        // The cost shown is worked out from the supplier list price (class 1) and what is added to it.
        db->exec("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, COSTO, PRECIO1, PRECIO2, IDUNIDAD, UD_CPRA, "
                 "CODIGOBARRA, PROCEDENCIA, USALOTE, PERECEDERO, EXENTO, TASAIVA, CODIGOARTPROVEEDOR, LARGO, "
                 "UMCB1, CODIGOBARRA1, ACTUALIZACOSTO, PUNTOPEDIDO) VALUES "
                 "('                    12345', 'MESA ROBLE', 100.5, 88.15, 12.346, 'UN', 'CJ', '7791234567890', "
                 "'exento ley', 1, 1, 1, 21, 'PRV-9', 30, 'CJ', '17791234567897', 1, 3)");
        // The components are kept in their own unit, the one the recipe names.
        db->exec("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, COSTO, IDUNIDAD) VALUES ('TAB', 'TABLA', 10.5, 'UN')");
        db->exec("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, COSTO, IDUNIDAD) VALUES ('PATA', 'PATA', 4.25, 'UN')");
        // An article with no recipe, task, category or limit, to show that details of the one
        // opened before it do not linger.
        db->exec("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, COSTO) VALUES ('SUELTO', 'SIN NADA', 1)");
        // The article's code is stored right-aligned in 25 characters, and every detail row has to
        // repeat that padded form to belong to it, while the tests open it as plain "12345".
        db->exec("INSERT INTO V_MA_INSUMOS (IDARTICULO, IDARTICULOINSUMO, IDUNIDADINSUMO, CANTIDAD) VALUES "
                 "('                    12345', 'TAB', 'UN', 1), ('                    12345', 'PATA', 'UN', 1)");
        // The value is per hour: the 30 minutes of the next row cost 10 x 30 / 60 = 5.00.
        db->exec("INSERT INTO V_TA_TAREAS (IDTAREA, DESCRIPCION, VALORCOSTO) VALUES (7, 'ARMADO', 10)");
        db->exec("INSERT INTO V_MA_INSUMOSTAREAS (IDARTICULO, IDTAREA, DESCRIPCION, MINUTOS, SEGUNDOS) VALUES "
                 "('                    12345', 7, 'ARMADO', 30, 0)");
        db->exec("INSERT INTO V_TA_CATEGORIAARTICULO VALUES ('C1', 'MUEBLES'), ('C2', 'MADERA')");
        db->exec("INSERT INTO V_MA_ARTCATREL (IDARTICULO, IDCATEGORIA) VALUES ('                    12345', 'C1'), "
                 "('                    12345', 'C2')");
        // The minimums add up to the form's reorder point, 5 + 7 = 12; the empty maximums count as
        // 0.
        db->exec("INSERT INTO V_TA_DEPOSITO_MM (IDARTICULO, IDDEPOSITO, MINIMO, MAXIMO) VALUES "
                 "('                    12345', '1', 5, NULL), ('                    12345', '2', 7, NULL)");
        // Stored only in the direction CJ to UN with 4, so the form has to invert it and show
        // 0.25.
        db->exec("INSERT INTO S_TA_EQUIV (IDARTICULO, IDUNIDAD_EQUIV, IDUNIDAD, COEFICIENTE) VALUES "
                 "('                    12345', 'CJ', 'UN', 4)");
        // The units the articles name are known.
        db->exec("INSERT INTO V_TA_UNIDAD (IDUNIDAD, DESCRIPCION) VALUES ('UN', 'UNIDAD'), ('CJ', 'CAJA')");
    }
    // The form is released while its database is still open; the database goes last.
    void TearDown() override
    {
        ArticuloSuper::Liberar();
        Limpia();
        db.reset();
    }
    // Drops the program-wide form before resetting the modules it uses, so that the next Global()
    // loads a new one from the current configuration instead of returning the old state.
    static void Limpia()
    {
        ArticuloSuper::Liberar();
        ModGlobal::ResetSessionGlobals();
        ModConfiguracion::ResetModConfiguracion();
        ModCfgMasUsadas::ResetCfgMasUsadas();
        Articulos::ResetArticulos();
        ResetExtUtil();
    }
    // Adds a row and does not replace one, so a key already set in SetUp has to be deleted or
    // updated instead. The value goes into the SQL text as it is and cannot hold a single quote.
    // Call it before Form(), since the load reads the settings.
    void Config(const char* clave, const char* valor)
    {
        db->exec(QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', '%1', '%2')")
                     .arg(QString::fromLatin1(clave), QString::fromLatin1(valor)));
    }
    // The program-wide instance, loaded, with "&Mantener valores" clear.
    ArticuloSuper& Form()
    {
        ArticuloSuper& a = ArticuloSuper::Global();
        a.ChkLimpiar = 0;
        return a;
    }

    std::unique_ptr<TestDb> db;
};

TEST_F(ArticuloSuperTest, LoadReadsConfigurationDefaults)
{
    Config("NOM_PCLASE2", "Mayorista");
    // A name of blanks counts as none: class 3 falls back to "Clase 3", just as class 1 does with
    // no row at all.
    Config("NOM_PCLASE3", "   ");
    // The code positions are the C's in either case: c, CC, cc and CC make 7, while P and X are
    // not counted.
    Config("TIPOEAN", "PPcCCccCCXX");
    Config("MultiplesDescuentosArticulos", "no");
    // With the row gone, the load has to use its default folder and also write it back to the
    // configuration, as checked below.
    db->exec("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'RutaImagenes'");
    ArticuloSuper& a = Form();
    EXPECT_EQ(a.NOM_PCLASE[0], "Clase 1");
    EXPECT_EQ(a.NOM_PCLASE[1], "Mayorista");
    EXPECT_EQ(a.NOM_PCLASE[2], "Clase 3");
    EXPECT_EQ(a.PosicionesCodigo, 7);
    EXPECT_EQ(ModEtiquetaBalanza::gTipoEAN, "PPcCCccCCXX");
    EXPECT_EQ(a.CarpetaImagenes, "Imagenes\\ImagenesWeb\\");
    EXPECT_EQ(db->scalar("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'RutaImagenes'").toString(),
              "Imagenes\\ImagenesWeb\\");
    EXPECT_EQ(a.ClaseListaProveedor, "1");
    EXPECT_FALSE(a.TxtFields[a.IndiceCampo("Dto1")].Visible);
    EXPECT_FALSE(a.TxtFields[a.IndiceCampo("Rec3")].Visible);
    EXPECT_TRUE(a.TxtFields[a.IndiceCampo("Dto9")].Visible);
    // These totals pin the size of the field arrays; a field added to or removed from the form
    // changes them.
    EXPECT_EQ(a.TxtFields.size(), 70);
    EXPECT_EQ(a.ChkFields.size(), 12);
    // Right after the load only the code can be typed; "Datos" is disabled.
    EXPECT_TRUE(a.TxtFields[0].Enabled);
    EXPECT_FALSE(a.TxtFields[1].Enabled);
    EXPECT_FALSE(a.TabEnabled[ArticuloSuper::TabDatos]);
    EXPECT_TRUE(a.TabEnabled[ArticuloSuper::TabPlanilla]);
    EXPECT_TRUE(a.NuevoEnabled);
    EXPECT_FALSE(a.GrabarEnabled);
    EXPECT_EQ(a.LblUsuario, "ANA");
}

TEST_F(ArticuloSuperTest, SizesComboFromConfiguration)
{
    Config("TallesHabilitados", "S,M,,L,");
    ArticuloSuper& a = Form();
    // The empty entry between two commas is kept as an item, the one after the last comma is
    // dropped: "S,M,,L," gives four items, not five.
    EXPECT_EQ(a.dpdTalle.Items, (QStringList{"S", "M", "", "L"}));
    EXPECT_EQ(a.dpdTalle.ListIndex, 0);
    EXPECT_TRUE(a.dpdColor.Items.isEmpty());
    // With no colours configured the list is empty and nothing is selected, whereas a filled list
    // starts on its first item.
    EXPECT_EQ(a.dpdColor.ListIndex, -1);
    ASSERT_EQ(a.dpdSexo.Items.size(), 5);
    // The text is padded with blanks and ends in the code, so the value to store can be taken from
    // the end of the item.
    EXPECT_TRUE(a.dpdSexo.Items[1].startsWith("M - MUJER   "));
    EXPECT_TRUE(a.dpdSexo.Items[1].endsWith("M"));
}

TEST_F(ArticuloSuperTest, OpensArticleIntoFieldsByDataField)
{
    ArticuloSuper& a = Form();
    EXPECT_TRUE(a.AbreArticulo("12345"));
    EXPECT_TRUE(a.EsModificacion);
    EXPECT_FALSE(a.EsAlta);
    EXPECT_EQ(a.Texto("IdArticulo"), "12345");
    // Fields are found by data field name whatever its case: the tests ask for "DESCRIPCION",
    // "Descripcion" and "descripcion" alike.
    EXPECT_EQ(a.Texto("DESCRIPCION"), "MESA ROBLE");
    EXPECT_EQ(a.TxtFields[1].Texto, "MESA ROBLE");
    EXPECT_EQ(a.Texto("Costo"), EnPantalla("100.50"));
    // a price with more decimals than configured shows every one it holds: what a save stores
    EXPECT_EQ(a.Texto("precio2"), EnPantalla("12.346"));
    EXPECT_EQ(a.txtCodigoBarra, "7791234567890");
    EXPECT_EQ(a.ChkIVA0, 1); // "exento ley" in small letters
    EXPECT_EQ(a.Texto("Procedencia"), "exento ley");
    // The values as loaded are kept apart from the editable fields, so they remain available after
    // the operator types over them.
    EXPECT_EQ(a.CostoOriginal, Currency::fromString("100.5"));
    EXPECT_EQ(a.CodArtProveedorOriginal, "PRV-9");
    // The article's LARGO column, 30 in the fixture, is what this box shows.
    EXPECT_EQ(a.TxtDiasCaducidad, "30");
    EXPECT_EQ(a.Texto("UMCB1"), "CJ");
    EXPECT_EQ(a.Texto("CodigoBarra1"), "17791234567897");
    // Detail on: code locked, rest usable.
    EXPECT_FALSE(a.TxtFields[0].Enabled);
    EXPECT_TRUE(a.TxtFields[1].Enabled);
    EXPECT_TRUE(a.GrabarEnabled);
    EXPECT_TRUE(a.BorrarEnabled);
    EXPECT_TRUE(a.TabEnabled[ArticuloSuper::TabInsumos]);
    EXPECT_FALSE(a.TxtFields[a.IndiceCampo("PuntoPedido")].Enabled); // limits live per deposit
}

TEST_F(ArticuloSuperTest, CheckBoxesFollowTheirClickRules)
{
    ArticuloSuper& a = Form();
    a.AbreArticulo("12345");
    // UsaLote and Perecedero stored together: only the later one stays ticked.
    EXPECT_EQ(a.ChkFields[a.IndiceCheck("UsaLote")].Value, 0);
    EXPECT_EQ(a.ChkFields[a.IndiceCheck("Perecedero")].Value, 1);
    EXPECT_EQ(a.ChkFields[a.IndiceCheck("Exento")].Value, 1);
    EXPECT_EQ(a.Texto("TasaIVA"), "0"); // the exempt box writes 0 over the stored rate
    EXPECT_FALSE(a.FrmTalleColorSexoVisible);
}

TEST_F(ArticuloSuperTest, CategoriesTasksLimitsAndCoefficients)
{
    ArticuloSuper& a = Form();
    a.AbreArticulo("12345");
    EXPECT_EQ(a.Texto("IdCategoria"), "MUEBLES, MADERA, ");
    // Slot 0 is unused and one empty slot follows the last category, so two categories take four
    // entries; an article with none has just slot 0.
    ASSERT_EQ(a.CategoriasArticulo.size(), 4);
    EXPECT_TRUE(a.CategoriasArticulo[0].isNull());
    EXPECT_EQ(a.CategoriasArticulo[1].toString(), "C1");
    EXPECT_EQ(a.CategoriasArticulo[2].toString(), "C2");
    EXPECT_TRUE(a.CategoriasArticulo[3].isNull());
    EXPECT_EQ(a.Texto("PuntoPedido"), "12");
    EXPECT_EQ(a.Texto("PuntoMaximo"), "0");
    ASSERT_EQ(a.MSFlexGrid4.Rows(), 2);
    EXPECT_EQ(a.MSFlexGrid4.TextMatrix(1, 0), "7");
    EXPECT_EQ(a.MSFlexGrid4.TextMatrix(1, 4), EnPantalla("5.00"));
    // Only the reverse row for the purchase unit: a quarter.
    EXPECT_EQ(a.TxtCoeficiente[0].Texto, EnPantalla("0.25"));
    EXPECT_EQ(a.TxtCoeficiente[1].Texto, "1");
    EXPECT_EQ(a.txtCoefEAN[0].Texto, "");
}

TEST_F(ArticuloSuperTest, ComponentsGiveTheCost)
{
    ArticuloSuper& a = Form();
    a.AbreArticulo("12345");
    ASSERT_EQ(a.MSFlexGrid2.Rows(), 3);
    EXPECT_EQ(a.MSFlexGrid2.TextMatrix(1, 0), "TAB");
    EXPECT_EQ(a.MSFlexGrid2.TextMatrix(1, 1), "TABLA");
    EXPECT_EQ(a.MSFlexGrid2.TextMatrix(1, 5), EnPantalla("10.50"));
    EXPECT_EQ(a.MSFlexGrid2.TextMatrix(2, 5), EnPantalla("4.25"));
    // 10.50 + 4.25 for one unit of each component, plus 5.00 for the task, gives 19.75.
    EXPECT_EQ(a.lblCosto, EnPantalla("19.75"));
    EXPECT_EQ(a.LblCalculoInsumos, EnPantalla("Calculo Insumos $ 19.75"));
    EXPECT_EQ(a.Texto("CostoInsumos"), EnPantalla("19.75"));
    EXPECT_TRUE(a.LblCalculoInsumosVisible);
    // Percentage mode: the components add nothing, the task alone.
    a.ChkInsumosPorPorcentaje = 1;
    // With false the cost is only worked out and shown; true, further down, also passes it to the
    // price field.
    a.CalculaCostoConInsumos(false);
    EXPECT_EQ(a.lblCosto, EnPantalla("5.00"));
    a.SumaPorcentajesInsumos();
    // In this mode the recipe quantities are read as percentages, here 1 + 1.
    EXPECT_EQ(a.lblAcumPorcentaje, "2 %");
    // Aplicar with the automatic cost ticked passes it to the supplier list price and locks it.
    a.ChkInsumosPorPorcentaje = 0;
    a.CalculaCostoConInsumos(true);
    EXPECT_EQ(a.Texto("precio1"), EnPantalla("19.75"));
    EXPECT_FALSE(a.TxtFields[a.IndiceCampo("precio1")].Enabled);
    EXPECT_FALSE(a.TxtFields[a.IndiceCampo("Costo")].Enabled);
}

TEST_F(ArticuloSuperTest, AnotherArticleLeavesNoDetailsBehind)
{
    ArticuloSuper& a = Form();
    a.AbreArticulo("12345");
    // Set by hand, since the list tab was not opened; opening the other article has to clear it,
    // or the tab would go on showing the first article's lists.
    a.ListasCargadas = true;
    a.DetalleOn(false);
    a.AbreArticulo("SUELTO");
    EXPECT_EQ(a.Texto("Descripcion"), "SIN NADA");
    // An empty grid keeps one blank row under its header, so 2 rows here mean no components, and
    // the blank cell below confirms it.
    EXPECT_EQ(a.MSFlexGrid2.Rows(), 2);
    EXPECT_EQ(a.MSFlexGrid2.TextMatrix(1, 0), "");
    EXPECT_EQ(a.MSFlexGrid4.TextMatrix(1, 0), "");
    EXPECT_EQ(a.CategoriasArticulo.size(), 1);
    EXPECT_FALSE(a.ListasCargadas);
    EXPECT_EQ(a.Texto("IdCategoria"), "");
    EXPECT_EQ(a.lblCosto, EnPantalla("0.00"));
}

TEST_F(ArticuloSuperTest, NewCodePreparesAnEmptyArticle)
{
    Config("UNIDADDEMEDIDADEFAULT", " KG ");
    ArticuloSuper& a = Form();
    a.AbreArticulo("12345");
    a.Inicializa();
    a.ChkLimpiar = 0;
    // Inicializa fills in the default unit, with the blanks around it trimmed, before any code is
    // typed.
    EXPECT_EQ(a.Texto("IdUnidad"), "KG");
    EXPECT_EQ(a.Texto("Descripcion"), "");
    // False says that the code is not stored, not that the opening failed: the form is left ready
    // to add the article under that code, with saving enabled.
    EXPECT_FALSE(a.AbreArticulo("NUEVO1"));
    EXPECT_TRUE(a.EsAlta);
    EXPECT_FALSE(a.EsModificacion);
    EXPECT_EQ(a.Texto("IdArticulo"), "NUEVO1");
    EXPECT_TRUE(a.GrabarEnabled);
    EXPECT_EQ(a.SubTab, ArticuloSuper::SubDatosGenerales);
}

TEST_F(ArticuloSuperTest, MantenerValoresKeepsAllButCodes)
{
    ArticuloSuper& a = Form();
    a.AbreArticulo("12345");
    a.ChkLimpiar = 1;
    a.Inicializa();
    // Set again so that opening the new code also runs with the values kept, whatever Inicializa
    // left in the box.
    a.ChkLimpiar = 1;
    EXPECT_EQ(a.Texto("Descripcion"), "MESA ROBLE");
    // Bar code and supplier's code belong to one article, so they are cleared even when the other
    // values are kept; the unit coefficient goes back to 0 as well.
    EXPECT_EQ(a.Texto("CodigoBarra"), "");
    EXPECT_EQ(a.Texto("CodigoArtProveedor"), "");
    EXPECT_EQ(a.TxtCoeficiente[0].Texto, "0");
    // Queued before the opening, because the message box comes up inside AbreArticulo.
    TestOperator().answerMsgBox(1);
    a.AbreArticulo("NUEVO2");
    EXPECT_EQ(TestOperator().messages().value(0), "Se dará de alta un nuevo articulo");
    EXPECT_EQ(a.Texto("Descripcion"), "MESA ROBLE");
}

TEST_F(ArticuloSuperTest, UserWithoutPriceRight)
{
    // Has to come before Form(): the right is already in force right after the load, before any
    // article is opened.
    db->exec("UPDATE TA_USUARIOS SET V_ModificaPrecio = 0");
    ArticuloSuper& a = Form();
    EXPECT_FALSE(a.PuedeModificarPrecios);
    EXPECT_EQ(a.LblUsuario, "ANA"); // the load's user label replaces the right's caption
    a.AbreArticulo("12345");
    EXPECT_FALSE(a.BorrarEnabled);
    EXPECT_FALSE(a.FrmCostoEnabled);
    EXPECT_FALSE(a.FrmPreciosEnabled);
    EXPECT_FALSE(a.CmdAumentoGlobalEnabled);
}

TEST_F(ArticuloSuperTest, ConfigurationHidesAndRenames)
{
    Config("UsaNroSerie", "no");
    Config("NombreArticulos", "CODIGO INTERNO");
    Config("Clase2ConIVA", "SI");
    ArticuloSuper& a = Form();
    EXPECT_FALSE(a.ChkFields[a.IndiceCheck("UsaSerie")].Visible);
    EXPECT_TRUE(a.ChkFields[a.IndiceCheck("UsaLote")].Visible);
    // The configured name is in capitals and is shown with only the first letter of each word as a
    // capital.
    EXPECT_EQ(a.lblNombreArticulo, "Codigo Interno");
    EXPECT_EQ(a.lblClase[0], "Clase 1 NETO");
    // Only class 2 was configured as including VAT, so the classes are marked one by one and class
    // 1 stays net.
    EXPECT_EQ(a.lblClase[1], "Clase 2 C/IVA");
    a.Inicializa();
    EXPECT_EQ(a.lblClase[0], "Clase 1 NETO"); // never doubled
    EXPECT_TRUE(a.Precio1Cian);
    EXPECT_FALSE(a.UtilidadVisible); // no sale class configured
}

TEST_F(ArticuloSuperTest, ModeWordPeaOpensTheArticle)
{
    // The mode word is matched in either case but only at the start of the parameter, and what
    // follows it is the article code. "XPEA12345" below therefore opens nothing.
    ModGlobal::gParametroAdicional = QStringLiteral("pea12345");
    ArticuloSuper& a = ArticuloSuper::Global();
    EXPECT_EQ(a.Texto("Descripcion"), "MESA ROBLE");
    // The parameter is read when the form loads, so without the release Global() would return the
    // form that already shows the article.
    ArticuloSuper::Liberar();
    ModGlobal::gParametroAdicional = QStringLiteral("XPEA12345");
    ArticuloSuper& b = ArticuloSuper::Global();
    EXPECT_EQ(b.Texto("Descripcion"), "");
}

TEST_F(ArticuloSuperTest, ActivationRunsOnceForInternalCalls)
{
    ArticuloSuper& a = Form();
    a.TxtFields[0].Texto = "12345";
    // This first activation uses up the only run, so setting pLlamadaInterna afterwards no longer
    // has any effect.
    a.Form_Activate();
    EXPECT_TRUE(a.ActivacionHecha);
    EXPECT_FALSE(a.EsModificacion); // not an internal call: nothing loaded
    a.pLlamadaInterna = true;
    a.Form_Activate();
    EXPECT_FALSE(a.EsModificacion); // never later either

    ArticuloSuper::Liberar();
    ArticuloSuper& b = Form();
    b.pLlamadaInterna = true;
    // Makes the activation end on the prices sub-tab once the article is loaded.
    b.pLlamadaPrecios = true;
    b.TxtFields[0].Texto = "12345";
    b.Form_Activate();
    EXPECT_TRUE(b.EsModificacion);
    EXPECT_EQ(b.SubTab, ArticuloSuper::SubPrecios);
}

TEST_F(ArticuloSuperTest, TabsLoadWhatTheyOwn)
{
    ArticuloSuper& a = Form();
    int listas = 0, planilla = 0, historial = 0;
    // Counters take the place of the loaders, so the test sees how often each tab asks for its
    // data without running the real loads.
    a.CargaListas = [&] { ++listas; };
    a.CargaTabArti = [&] { ++planilla; };
    a.CargaHistorialPrecios = [&] { ++historial; };
    a.SSTab1_Click(ArticuloSuper::TabPlanilla);
    EXPECT_TRUE(a.KxDbGrid1Visible);
    a.SSTab1_Click(ArticuloSuper::TabObservaciones);
    EXPECT_FALSE(a.KxDbGrid1Visible);
    a.SSTab1_Click(ArticuloSuper::TabListas);
    a.SSTab1_Click(ArticuloSuper::TabListas);
    EXPECT_EQ(listas, 1);
    // Starting a new article marks the lists as not loaded, so the next visit to the tab loads
    // them again; the repeated click above did not.
    a.Inicializa();
    a.SSTab1_Click(ArticuloSuper::TabListas);
    EXPECT_EQ(listas, 2);
    a.FrmPreciosEnabled = false;
    a.SSTab1_Click(ArticuloSuper::TabDatos);
    a.FrmPreciosEnabled = true;
    a.SSTab1_Click(ArticuloSuper::TabDatos);
    a.SSTab1_Click(ArticuloSuper::TabDatos);
    // Of the three visits to "Datos" the first does not count, as the price frame is disabled; the
    // other two each load the history, which is not kept between visits the way the lists are.
    EXPECT_EQ(historial, 2);
    EXPECT_EQ(planilla, 1);
    // Shift+Enter walks the sub-tabs, back to 0 after the last; other keys go to the toolbar.
    QVector<int> teclas;
    a.KeyAnalisis = [&](int k) { teclas << k; };
    a.SubTab = ArticuloSuper::SubMasDatos;
    EXPECT_TRUE(a.Form_KeyDown(13, 1));
    EXPECT_EQ(a.SubTab, ArticuloSuper::SubDatosGenerales);
    // 13 is Enter and 1 is Shift alone. Shift with Ctrl, 3, is another combination, so the key is
    // not consumed and goes on to KeyAnalisis.
    EXPECT_FALSE(a.Form_KeyDown(13, 3));
    EXPECT_EQ(teclas, (QVector<int>{13}));
    // Picking a sheet row loads that article on tab 0.
    a.Tab = ArticuloSuper::TabPlanilla;
    a.EDITAR("TAB");
    EXPECT_EQ(a.Tab, ArticuloSuper::TabDatosGenerales);
    EXPECT_EQ(a.Texto("Descripcion"), "TABLA");
}

TEST_F(ArticuloSuperTest, CustomFieldsFromPColumns)
{
    // The columns are added before the load, which builds one grid row for each. The prefix is
    // recognised in either case and removed, and the rest of the name keeps its own case.
    db->exec("ALTER TABLE V_MA_ARTICULOS ADD COLUMN P_COLOR VARCHAR(20)");
    db->exec("ALTER TABLE V_MA_ARTICULOS ADD COLUMN p_Talle VARCHAR(20)");
    db->exec("UPDATE V_MA_ARTICULOS SET P_COLOR = 'ROJO' WHERE DESCRIPCION = 'TABLA'");
    ArticuloSuper& a = Form();
    ASSERT_EQ(a.MSFlexGrid5.Rows(), 3);
    EXPECT_EQ(a.MSFlexGrid5.TextMatrix(1, 0), "COLOR");
    EXPECT_EQ(a.MSFlexGrid5.TextMatrix(2, 0), "Talle");
    EXPECT_EQ(a.MSFlexGrid5.TextMatrix(1, 1), "");
    a.AbreArticulo("TAB");
    EXPECT_EQ(a.MSFlexGrid5.TextMatrix(1, 1), "ROJO");
    // A column that is NULL for this article shows as an empty cell.
    EXPECT_EQ(a.MSFlexGrid5.TextMatrix(2, 1), "");
}

} // namespace

namespace {

TEST_F(ArticuloSuperTest, StockCardWithAndWithoutMovementsInThePeriod)
{
    // The movements cover an entry, an exit, one of zero quantity and a cancelled one; the last
    // must appear neither as a row nor in the balances.
    db->exec("INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, IDARTICULO, IDDEPOSITO, CANTIDAD, CANTIDADUD, FECHA, ANULADO, "
             "IDUNIDAD, PRECIOVENTA, NROLOTE) VALUES "
             "('FCC', '0001-00000001', '                    12345', '1', 2.5, 2.5, '2026-03-02T10:00:00', 0, 'UN', 10, 'L1'), "
             "('FAV', '0001-00000009', '                    12345', '1', -5, -5, '2026-03-05T10:00:00', 0, 'UN', 15, 'L1'), "
             "('FAV', '0001-00000010', '                    12345', '2', 0, 0, '2026-03-06T10:00:00', 0, 'UN', 15, NULL), "
             "('FAV', '0001-00000011', '                    12345', '2', -1, -1, '2026-03-07T10:00:00', 1, 'UN', 15, NULL)");
    db->exec("INSERT INTO STK_Reservas (IDARTICULO, IDDEPOSITO, CANTIDAD) VALUES ('                    12345', '1', 2), "
             "('                    12345', '2', 0)");
    ArticuloSuper& a = Form();
    a.AbreArticulo("12345");
    a.TxtDesde = "01/03/26";
    a.CmdFicha_Click();
    const auto& g = a.MSFlexGrid3;
    // One header, three movements, the balances title, a balance for each of two deposits, the
    // reservations title and one reservation make 9 rows.
    ASSERT_EQ(g.Rows(), 9);
    EXPECT_EQ(g.TextMatrix(0, 3), "Entradas");
    EXPECT_EQ(g.TextMatrix(1, 0), "02/03/2026");
    EXPECT_EQ(g.TextMatrix(1, 1), "FCC");
    EXPECT_EQ(g.TextMatrix(1, 3), EnPantalla("2.5")); // a quantity in the notation of the amount beside it
    EXPECT_EQ(g.TextMatrix(1, 6), EnPantalla("10.00"));
    EXPECT_EQ(g.TextMatrix(2, 4), "5"); // an outgoing -5 shows as 5
    EXPECT_EQ(g.TextMatrix(3, 4), "0"); // a zero movement is an outgoing one
    EXPECT_EQ(g.TextMatrix(4, 2), "Saldos en Uds");
    EXPECT_EQ(g.TextMatrix(5, 1), "1");
    EXPECT_EQ(g.TextMatrix(5, 2), "SALDO");
    EXPECT_EQ(g.TextMatrix(5, 7), "L1");
    // Deposit 1 received 2.5 and gave out 5, so its balance is 2.5 - 5 = -2.50. The negative
    // figure goes in the entries column with its sign, unlike the movement rows, and this row is
    // marked yellow.
    EXPECT_EQ(g.TextMatrix(5, 3), EnPantalla("-2.50"));
    EXPECT_TRUE(a.MSFlexGrid3Amarilla[5]);
    EXPECT_EQ(g.TextMatrix(6, 1), "2"); // a deposit whose movements add up to zero
    EXPECT_EQ(g.TextMatrix(7, 2), "Reservas (Rtos/Ped.preparados)");
    EXPECT_EQ(g.TextMatrix(8, 1), "1"); // the zero reservation gives no row
    QString tipo, numero;
    EXPECT_TRUE(a.ComprobanteFicha(2, tipo, numero));
    EXPECT_EQ(tipo, "FAV");
    EXPECT_EQ(numero, "0001-00000009");
    // Row 4 is the balances title and has no voucher behind it, so nothing can be opened from it.
    EXPECT_FALSE(a.ComprobanteFicha(4, tipo, numero));

    // No movement in the period: the headers alone, no balances.
    a.TxtDesde = "01/04/26";
    a.CmdFicha_Click();
    // The earlier rows are gone and one blank row stays under the header. The reservation of
    // deposit 1 still exists, but without movements in the period it is not listed either.
    EXPECT_EQ(a.MSFlexGrid3.Rows(), 2);
    EXPECT_EQ(a.MSFlexGrid3.TextMatrix(1, 2), "");
}

} // namespace

} // namespace test_articulo_super
