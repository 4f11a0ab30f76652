#include <QTemporaryDir>

#include <QApplication>
#include <QColorDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTest>

#include <gtest/gtest.h>

#include "EnPantalla.h"
#include "LeeLibroExcel.h"
#include "articles/variants/ArtTalles.h"
#include "articles/ArticulosFixture.h"
#include "ExtConsulta.h"
#include "ExtSistema.h"
#include "articles/pictures/ModExportarExcel.h"
#include "articles/variants/frmArtTalles.h"
#include "replication/ModGruposEmp.h"
#include "TestDb.h"

#include <QListWidget>
#include <QTabWidget>
#include <QTableWidget>

namespace test_talles {

namespace {

using Col = ArtTalles::Columna;

// A parent article with prices and a small catalogue made through the size and colour commands.
class TallesTest : public ArticulosTest {
protected:
    void SetUp() override
    {
        ArticulosTest::SetUp();
        Articulo("CAMISA01", "UN", 100, "PRECIO1, CUENTAPROVEEDOR, IDRUBRO", "150, 'P01', 'R1'");
    }
    void TearDown() override
    {
        ExtSistema::SetShellHook({});
        ModExportarExcel::SetCarpetaExportacion(QString());
        ArticulosTest::TearDown();
    }
    ArtTalles Abre(const QString& padre = "CAMISA01", const QString& desc = "CAMISA")
    {
        ArtTalles t;
        t.pCodArtPadre = padre;
        t.pDescPadre = desc;
        t.Form_Load();
        return t;
    }
    void Catalogo(ArtTalles& t)
    {
        for (const char* talle : {"S", "M"}) {
            t.txtNombreTalle = talle;
            t.cmdNuevoTalle_Click();
        }
        for (auto [color, valor] : {std::pair{"ROJO", 255}, std::pair{"AZUL", 16711680}}) {
            t.txtNombre = color;
            t.cmdSelColor_Click(valor);
            t.cmdNuevoColor_Click();
        }
    }
    static void Tilda(QVector<ArtTalles::Item>& l, const QStringList& textos)
    {
        for (ArtTalles::Item& i : l)
            i.Checked = textos.contains(i.Key.isEmpty() ? i.Text : i.Key);
    }
    // The catalogue made, men's sizes and colours ticked and their children saved from the grid's tab.
    void GrabaHijos(ArtTalles& t, const QStringList& talles, const QStringList& colores)
    {
        Catalogo(t);
        Tilda(t.LstSexo, {"H"});
        Tilda(t.lstTalles, talles);
        Tilda(t.lstColores, colores);
        t.SeleccionaTab(3);
        TestOperator().answerMsgBox(MsgBoxResult::OK);
        t.cmdGrabarArticulos_Click();
    }
    static QStringList Codigos(const ArtTalles& t)
    {
        QStringList c;
        for (int r = 1; r < t.MSFlexGrid1.Rows(); ++r)
            if (!t.MSFlexGrid1.TextMatrix(r, Col::ColCodigo).isEmpty())
                c << t.MSFlexGrid1.TextMatrix(r, Col::ColCodigo);
        return c;
    }
    int Cuenta(const QString& where) { return Valor("V_MA_ARTICULOS", "COUNT(*)", where).toInt(); }
};

TEST_F(TallesTest, GeneraGrabaYRecargaLaMatriz)
{
    ArtTalles t = Abre();
    // No children yet: the sizes tab, unisex ticked, one empty row.
    EXPECT_EQ(t.Tab, 1);
    EXPECT_TRUE(t.LstSexo[2].Checked);
    EXPECT_EQ(t.LstSexo[2].Text, "U - UNISEX");
    EXPECT_EQ(t.MSFlexGrid1.Rows(), 2);
    EXPECT_EQ(t.Caption, "Detalle de Sexo, Talles y Colores del articulo CAMISA01 - CAMISA");
    EXPECT_EQ(Valor("TA_CONFIGURACION", "VALOR", "CLAVE = 'TIPO_LISTA_COLORES'").toString(), "2");

    Catalogo(t);
    EXPECT_EQ(t.CodigoTalle("S"), "1");
    EXPECT_EQ(t.CodigoTalle("M"), "2");
    EXPECT_EQ(t.CodigoColor("AZUL"), "2");
    EXPECT_EQ(t.CodigoColor("VERDE"), "");
    EXPECT_EQ(t.lblEstadoColores, "Grabado Correctamente.");
    ASSERT_EQ(t.lstTalles.size(), 2);
    ASSERT_EQ(t.lstColores.size(), 2);
    EXPECT_EQ(t.lstColores[0].Color, 255);

    Tilda(t.LstSexo, {"H", "M"});
    Tilda(t.lstTalles, {"S", "M"});
    Tilda(t.lstColores, {"ROJO", "AZUL"});
    t.SeleccionaTab(3);
    EXPECT_EQ(t.Tab, 3);
    EXPECT_EQ(Codigos(t), (QStringList{"CAMISA01|H|1|1", "CAMISA01|H|1|2", "CAMISA01|H|2|1", "CAMISA01|H|2|2",
                                       "CAMISA01|M|1|1", "CAMISA01|M|1|2", "CAMISA01|M|2|1", "CAMISA01|M|2|2"}));
    EXPECT_EQ(t.MSFlexGrid1.Rows(), 10); // header, eight children, the empty row
    EXPECT_EQ(t.MSFlexGrid1.TextMatrix(2, Col::ColDescripcion), "CAMISA H S AZUL");
    EXPECT_EQ(t.MSFlexGrid1.TextMatrix(2, Col::ColWeb), "NO");
    EXPECT_EQ(t.MSFlexGrid1.CellBackColor(2, Col::ColWeb), ArtTalles::kRojo);

    // A barcode typed on one child, then saved: eight children copied from the parent.
    ASSERT_TRUE(t.EditaCelda(1, Col::ColBarra, "BAR-1"));
    EXPECT_TRUE(t.HayCambios);
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    t.cmdGrabarArticulos_Click();
    EXPECT_EQ(TestOperator().messages().back(), "Grabado correctamente!");
    EXPECT_FALSE(t.HayCambios);
    EXPECT_EQ(Cuenta("IDARTICULO LIKE 'CAMISA01|%'"), 8);
    EXPECT_EQ(Cuenta("IDARTICULO = 'CAMISA01|M|2|1' AND DESCRIPCION = 'CAMISA M M ROJO' AND SEXODEFAULT = 'M' AND "
                     "TALLEDEFAULT = 'M' AND COLORDEFAULT = 'ROJO' AND PRECIO1 = 150 AND COSTO = 100 AND "
                     "CUENTAPROVEEDOR = 'P01' AND IDRUBRO = 'R1' AND URL1 = '0'"),
              1);
    EXPECT_EQ(Valor("V_MA_ARTICULOS", "CODIGOBARRA", "IDARTICULO = 'CAMISA01|H|1|1'").toString(), "BAR-1");
    EXPECT_EQ(t.MSFlexGrid1.TextMatrix(8, Col::ColClave), "CAMISA01|M|2|2");

    // A second save without changes updates: still eight.
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    t.cmdGrabarArticulos_Click();
    EXPECT_EQ(Cuenta("IDARTICULO LIKE 'CAMISA01|%'"), 8);

    // Opened again: the children listed, the catalogue ticked as they use it, the matrix tab.
    ArtTalles u = Abre();
    EXPECT_EQ(u.Tab, 3);
    QStringList codigos = Codigos(u);
    codigos.sort();
    EXPECT_EQ(codigos.size(), 8);
    EXPECT_EQ(codigos.first(), "CAMISA01|H|1|1");
    EXPECT_EQ(u.MSFlexGrid1.Rows(), 10);
    EXPECT_TRUE(u.LstSexo[0].Checked && u.LstSexo[1].Checked);
    EXPECT_FALSE(u.LstSexo[2].Checked);
    for (const ArtTalles::Item& i : u.lstColores)
        EXPECT_TRUE(i.Checked) << i.Text.toStdString();
    // The catalogue comes sorted by name.
    EXPECT_EQ(u.lstTalles[0].Text, "M");
    for (int r = 1; r < 9; ++r)
        if (u.MSFlexGrid1.TextMatrix(r, Col::ColCodigo) == "CAMISA01|H|1|1") {
            EXPECT_EQ(u.MSFlexGrid1.TextMatrix(r, Col::ColBarra), "BAR-1");
            EXPECT_EQ(u.MSFlexGrid1.TextMatrix(r, Col::ColTalle), "S");
            EXPECT_EQ(u.MSFlexGrid1.TextMatrix(r, Col::ColColor), "ROJO");
        }
}

TEST_F(TallesTest, SuspendeLosHijosDeUnColorDestildadoYMuestraElStock)
{
    ArtTalles t = Abre();
    GrabaHijos(t, {"S", "M"}, {"ROJO", "AZUL"});
    ASSERT_EQ(Cuenta("IDARTICULO LIKE 'CAMISA01|%'"), 4);
    // A child of another parent whose code begins alike is not one of these children.
    Articulo("CAMISA011|H|1|2", "UN");

    // Blue unticked: on arriving at the matrix its children are suspended, and still listed.
    Tilda(t.lstColores, {"ROJO"});
    t.SeleccionaTab(0);
    t.SeleccionaTab(3);
    EXPECT_EQ(Cuenta("IDARTICULO LIKE 'CAMISA01|%' AND SUSPENDIDO = 1"), 2);
    EXPECT_EQ(Valor("V_MA_ARTICULOS", "SUSPENDIDO", "IDARTICULO = 'CAMISA011|H|1|2'").toInt(), 0);
    ASSERT_EQ(Codigos(t), (QStringList{"CAMISA01|H|1|1", "CAMISA01|H|2|1", "CAMISA01|H|1|2", "CAMISA01|H|2|2"}));
    EXPECT_EQ(t.MSFlexGrid1.TextMatrix(3, Col::ColSuspendido), "1");
    EXPECT_EQ(t.MSFlexGrid1.CellBackColor(3, Col::ColDescripcion), ArtTalles::kRojo);
    EXPECT_EQ(t.MSFlexGrid1.TextMatrix(1, Col::ColSuspendido), "0");

    // The stock by colour and size; a child without stock rows shows 0.
    db->exec("INSERT INTO STK_MA_ARTICULOS (IDARTICULO, IDDEPOSITO, STOCK) VALUES ('CAMISA01|H|1|1', '1', 3), "
             "('CAMISA01|H|1|1', '2', 4.5), ('CAMISA01|H|2|2', '1', 2)");
    t.SeleccionaTab(4);
    EXPECT_TRUE(t.cmdExcelVisible);
    const ArtTalles::Grilla& s = t.MSFlexGrid2;

    ASSERT_EQ(s.Cols(), 3);
    EXPECT_EQ(s.TextMatrix(0, 1), "M");
    EXPECT_EQ(s.TextMatrix(0, 2), "S");
    ASSERT_EQ(s.Rows(), 5); // two colours and three more rows
    const int rojo = t.queFila("rojo"), azul = t.queFila("AZUL");
    ASSERT_GT(rojo, 0);
    ASSERT_GT(azul, 0);
    EXPECT_EQ(s.TextMatrix(rojo, t.queColumna("S")), EnPantalla("7.5")); // as the operator reads numbers
    EXPECT_EQ(s.TextMatrix(azul, t.queColumna("M")), "2");
    EXPECT_EQ(s.TextMatrix(rojo, t.queColumna("M")), "0");
    EXPECT_EQ(s.TextMatrix(azul, t.queColumna("S")), "0");
    EXPECT_EQ(s.CellBackColor(rojo, 0), 255);
    EXPECT_EQ(t.queColumna("XL"), 0);

    // Exported: the stock table in a spreadsheet file.
    QTemporaryDir carpeta;
    ModExportarExcel::SetCarpetaExportacion(carpeta.path());
    QStringList abiertos;
    ExtSistema::SetShellHook([&](const ExtSistema::ShellRequest& r) {
        abiertos << r.destino;
        return true;
    });
    // The print preview of the sheet first, then the file.
    TestOperator().expectPreview();
    t.cmdExcel_Click();
    ASSERT_EQ(abiertos.size(), 1);
    ASSERT_GE(TestOperator().shown().size(), 2u);
    EXPECT_EQ(TestOperator().shown().end()[-2].kind, "preview");
    EXPECT_EQ(TestOperator().shown().back().kind, "notice");
    ModExportarExcel::Hoja h;
    ASSERT_TRUE(LeeHojaExcel(abiertos[0], h));
    EXPECT_EQ(h.Texto(1, 2), "M");
    EXPECT_EQ(h.Texto(1 + rojo, 3), "7.5");
}

TEST_F(TallesTest, CodigoDeBarrasRepetidoNoGraba)
{
    Articulo("OTRO", "UN", 0, "CODIGOBARRA", "'B-9'");
    ArtTalles t = Abre();
    Catalogo(t);
    Tilda(t.LstSexo, {"U"});
    Tilda(t.lstTalles, {"S"});
    Tilda(t.lstColores, {"ROJO", "AZUL"});
    t.SeleccionaTab(3);
    EXPECT_EQ(t.MSFlexGrid1.TextMatrix(1, Col::ColDescripcion), "CAMISA S ROJO"); // unisex: no letter
    // The barcode of another article is refused as it is typed.
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    EXPECT_FALSE(t.EditaCelda(1, Col::ColBarra, "b-9"));
    EXPECT_TRUE(TestOperator().messages().back().startsWith("Ya se informo el codigo de barras ingresado.\nArticulo : OTRO"));
    // Two rows with one barcode: nothing is written.
    t.MSFlexGrid1.SetTextMatrix(1, Col::ColBarra, "X1");
    t.MSFlexGrid1.SetTextMatrix(2, Col::ColBarra, "x1");
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    t.cmdGrabarArticulos_Click();
    EXPECT_TRUE(t.HayCambios);
    EXPECT_EQ(Cuenta("IDARTICULO LIKE 'CAMISA01|%'"), 0);
    EXPECT_TRUE(TestOperator().messages().back().endsWith("Codigo de Barra : X1"));
}

TEST_F(TallesTest, ReglasDelFormulario)
{
    const std::pair<const char*, const char*> sino[] = {{"1", "SI"},  {"si", "SI"}, {" S ", "SI"}, {"true", "SI"},
                                                        {"Verdadero", "SI"}, {"-1", "NO"}, {"0", "NO"}, {"", "NO"}};
    for (const auto& [t, e] : sino)
        EXPECT_EQ(ArtTalles::NormalizaSiNo(t), e) << t;
    EXPECT_EQ(ArtTalles::SiNoAUnoCero("si"), "1");

    // Pattern characters in the parent's code stand for themselves.
    Articulo("P_1", "UN");
    Articulo("P_1|H|1|1", "UN");
    Articulo("PX1|H|1|1", "UN");
    Articulo("O'K|H|1|1", "UN");
    ArtTalles t;
    t.pCodArtPadre = "P_1";
    EXPECT_EQ(Cuenta(t.FiltroArticulosHijos()), 1);
    t.pCodArtPadre = "O'K";
    EXPECT_EQ(Cuenta(t.FiltroArticulosHijos()), 1);
    EXPECT_EQ(t.ArmaProcedencia("", "M"), ""); // outside procedencia mode
    t.UsaProcedenciaComoId = true;
    EXPECT_EQ(t.ArmaProcedencia("", "M"), "O'K|M");
    EXPECT_EQ(t.ArmaProcedencia(" ", ""), "O'K");
    EXPECT_EQ(t.FiltroArticulosHijos(), "PROCEDENCIA = 'O''K'");

    // Side mode: captions, headers and the list.
    ArtTalles l;
    l.pLados = true;
    l.pCodArtPadre = "CAMISA01";
    l.Form_Load();
    EXPECT_EQ(l.TabCaption[0], "LADO");
    EXPECT_EQ(l.TabCaption[1], "MEDIDAS");
    EXPECT_EQ(l.MSFlexGrid1.TextMatrix(0, Col::ColSexo), "Lado");
    EXPECT_EQ(l.MSFlexGrid1.TextMatrix(0, Col::ColTalle), "Medida");
    ASSERT_EQ(l.LstSexo.size(), 3);
    EXPECT_EQ(l.LstSexo[2].Text, "U - INDISTINTO");
    EXPECT_TRUE(l.LstSexo[2].Checked);
    // The single size and colour of an empty catalogue.
    ASSERT_EQ(l.lstTalles.size(), 1);
    EXPECT_EQ(l.lstTalles[0].Text, "UNICO");
    EXPECT_EQ(l.CodigoTalle("UNICO"), "1");
    EXPECT_EQ(Valor("TA_CONFIGURACION", "VALORAUX", "CLAVE = 'COLOR_ART_UNICO'").toString(), "-2147483633");

    // Leaving with changes asks; No keeps the window.
    l.HayCambios = true;
    TestOperator().answerMsgBox(MsgBoxResult::No);
    EXPECT_FALSE(l.cmdSalir_Click());
    EXPECT_EQ(TestOperator().messages().back(), "Esta seguro que desea salir sin grabar?");

    // Wizard order: the colours tab needs a size.
    ArtTalles w = Abre();
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    w.SeleccionaTab(2);
    EXPECT_EQ(w.Tab, 1);
    EXPECT_EQ(TestOperator().messages().back(), "Debe seleccionar al menos un talle.");
    // The wizard buttons: "Siguiente >" needs a tick on its tab, "< Anterior" goes back.
    w.SeleccionaTab(0);
    for (ArtTalles::Item& i : w.LstSexo)
        i.Checked = false;
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    w.cmdContinuar_Click();
    EXPECT_EQ(TestOperator().messages().back(), "Debe seleccionar al menos un sexo.");
    EXPECT_EQ(w.Tab, 0);
    w.LstSexo[0].Checked = true;
    w.cmdContinuar_Click();
    EXPECT_EQ(w.Tab, 1);
    w.cmdVolver_Click();
    EXPECT_EQ(w.Tab, 0);
    // No colour ticked: no generation.
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    w.SeleccionaTab(3);
    EXPECT_EQ(TestOperator().messages().back(), "Debe seleccionar al menos un color.");
    EXPECT_EQ(w.MSFlexGrid1.Rows(), 2);
}

TEST_F(TallesTest, RenombrarYBorrarDelCatalogo)
{
    ArtTalles t = Abre();
    GrabaHijos(t, {"S"}, {"ROJO"});
    Articulo("OTRA|H|1|1", "UN", 0, "TALLEDEFAULT", "'S'");

    // Renaming a size keeps its code and renames this parent's children only.
    t.lstTalles_Click(0);
    EXPECT_EQ(t.lblCodTalle, "1");
    t.txtNombreTalle = "CHICO";
    t.cmdNuevoTalle_Click();
    EXPECT_EQ(t.CodigoTalle("CHICO"), "1");
    EXPECT_EQ(t.lstTalles[0].Text, "CHICO");
    EXPECT_EQ(Valor("V_MA_ARTICULOS", "TALLEDEFAULT", "IDARTICULO = 'CAMISA01|H|1|1'").toString(), "CHICO");
    EXPECT_EQ(Valor("V_MA_ARTICULOS", "TALLEDEFAULT", "IDARTICULO = 'OTRA|H|1|1'").toString(), "S");
    EXPECT_EQ(t.lblCodTalle, ".");

    // A colour in use by name can't go; one that is not used can.
    Articulo("X|ROJO", "UN");
    t.lstColores_Click(0);
    EXPECT_EQ(t.txtColor, "255");
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    t.cmdEliminarColor_Click();
    EXPECT_EQ(TestOperator().messages().back(), "No puede eliminar el color ya que hay articulos que lo utilizan!");
    t.lstColores_Click(1);
    t.cmdEliminarColor_Click();
    EXPECT_EQ(t.lblEstadoColores, "Eliminado correctamente.");
    EXPECT_EQ(t.CodigoColor("AZUL"), "");
    EXPECT_EQ(t.lstColores.size(), 1);
    // Messages of the empty entries.
    t.CmdNuevocol_Click();
    TestOperator().answerMsgBox(MsgBoxResult::OK).answerMsgBox(MsgBoxResult::OK);
    t.cmdNuevoColor_Click();
    t.cmdEliminarTalle_Click();
    EXPECT_EQ(TestOperator().messages().mid(TestOperator().messages().size() - 2),
              (QStringList{"Debe informar el nombre del color!", "No selecciono un talle!"}));
    // The next code follows the highest.
    EXPECT_EQ(t.NuevoTalle().trimmed(), "3");
}

TEST_F(TallesTest, ModoProcedenciaResuelveElPadreYGrabaLosHijos)
{
    Articulo("REM", "UN", 50, "PRECIO1", "80");
    Articulo("REM-ROJA-M", "UN", 50, "PROCEDENCIA, SEXODEFAULT, TALLEDEFAULT, COLORDEFAULT, URL1", "'REM', 'U', 'M', 'ROJO', '1'");
    Articulo("SUELTA", "UN", 10, "TALLEDEFAULT", "'XL'");
    ArtTalles t;
    t.UsaProcedenciaComoId = true;
    t.pCodArtPadre = "REM-ROJA-M"; // opened from a child: its parent is resolved
    t.pDescPadre = "x";
    t.Form_Load();
    EXPECT_EQ(t.pCodArtPadre, "REM");
    EXPECT_EQ(t.pDescPadre, "REM");
    EXPECT_EQ(t.pCodArtSeleccionado, "REM-ROJA-M");
    EXPECT_EQ(t.Tab, 3);
    EXPECT_EQ(t.TabCaption[3], "ARTICULOS");
    EXPECT_FALSE(t.TabVisible[0] || t.TabVisible[1] || t.TabVisible[2] || t.TabVisible[4]);
    EXPECT_EQ(t.MSFlexGrid1.Anchos[Col::ColWeb], 1300);
    ASSERT_EQ(t.MSFlexGrid1.Rows(), 3);
    EXPECT_EQ(t.MSFlexGrid1.TextMatrix(1, Col::ColProcedencia), "REM|U|M");
    EXPECT_EQ(t.MSFlexGrid1.TextMatrix(1, Col::ColWeb), "SI");
    EXPECT_EQ(t.MSFlexGrid1.CellBackColor(1, Col::ColCodigo), ArtTalles::kAmarillo); // the child it was opened from
    EXPECT_EQ(t.chkMostrarWebColor, ArtTalles::kRojo);                               // parent and child disagree
    // Other tabs send it back to the matrix, without a generation.
    t.SeleccionaTab(1);
    EXPECT_EQ(t.Tab, 3);
    EXPECT_EQ(t.MSFlexGrid1.Rows(), 3);

    // An article put on the empty row, a new row typed, the web flag for the whole family.
    t.CargaFilaArticulo(2, "SUELTA");
    EXPECT_EQ(t.MSFlexGrid1.TextMatrix(2, Col::ColProcedencia), "REM|XL");
    ASSERT_EQ(t.MSFlexGrid1.Rows(), 4);
    ASSERT_TRUE(t.EditaCelda(3, Col::ColSexo, "H"));
    ASSERT_TRUE(t.EditaCelda(3, Col::ColTalle, "L"));
    ASSERT_TRUE(t.EditaCelda(3, Col::ColDescripcion, "REM H L"));
    EXPECT_EQ(t.MSFlexGrid1.TextMatrix(3, Col::ColProcedencia), "REM|H|L");
    t.chkMostrarWeb_Click(true);
    EXPECT_TRUE(t.WebModificado);
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    t.cmdGrabarArticulos_Click();
    EXPECT_EQ(TestOperator().messages().back(), "Grabado correctamente!");
    EXPECT_EQ(Cuenta("IDARTICULO = 'SUELTA' AND PROCEDENCIA = 'REM'"), 1);
    EXPECT_EQ(Cuenta("IDARTICULO = 'REM|H|L' AND PROCEDENCIA = 'REM' AND DESCRIPCION = 'REM H L' AND PRECIO1 = 80"), 1);
    EXPECT_EQ(Cuenta("(IDARTICULO = 'REM' OR PROCEDENCIA = 'REM') AND URL1 = '1'"), 4);
    EXPECT_FALSE(t.WebModificado);
    EXPECT_FALSE(t.HayCambios);
}

TEST_F(TallesTest, CrearUnPadreNuevoYAtarleLosArticulos)
{
    Articulo("REM", "UN", 50, "PRECIO1, CODIGOBARRA", "80, 'B-REM'");
    Articulo("SUELTA", "UN", 10);
    ArtTalles t;
    t.UsaProcedenciaComoId = true;
    t.pCodArtPadre = "REM";
    t.Form_Load();
    t.CargaFilaArticulo(1, "SUELTA");
    t.HayCambios = true;
    TestOperator().answerMsgBox(MsgBoxResult::Yes);
    t.cmdCrearArt_Click();
    ASSERT_TRUE(t.CreandoPadre);
    EXPECT_EQ(t.txtCodigoPadre, "REM");
    // The pre-filled code is taken.
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    t.cmdAceptarCrearArt_Click();
    EXPECT_EQ(TestOperator().messages().back(), "Ya existe un articulo con ese codigo.");
    EXPECT_TRUE(t.CreandoPadre);
    t.txtCodigoPadre = "REM2";
    t.txtDescripcionPadre = "REMERA NUEVA";
    TestOperator().answerMsgBox(MsgBoxResult::Yes).answerMsgBox(MsgBoxResult::OK).answerMsgBox(MsgBoxResult::OK);
    t.cmdAceptarCrearArt_Click();
    EXPECT_EQ(TestOperator().messages().back(), "Articulo padre creado correctamente.");
    EXPECT_EQ(t.pCodArtPadre, "REM2");
    EXPECT_FALSE(t.CreandoPadre);
    EXPECT_EQ(Cuenta("IDARTICULO = 'REM2' AND DESCRIPCION = 'REMERA NUEVA' AND PRECIO1 = 80 AND CODIGOBARRA = '' AND "
                     "PROCEDENCIA IS NULL"),
              1);
    EXPECT_EQ(Cuenta("IDARTICULO = 'SUELTA' AND PROCEDENCIA = 'REM2'"), 1);
    // The window shows the new parent's children.
    EXPECT_TRUE(t.ArticuloEnGrilla("SUELTA"));
    EXPECT_EQ(t.Caption, "Detalle de Sexo, Talles y Colores del articulo REM2 - REMERA NUEVA");
}

TEST_F(TallesTest, EdicionDeCeldas)
{
    ArtTalles t = Abre();
    GrabaHijos(t, {"S", "M"}, {"ROJO"});
    ArtTalles::Grilla& g = t.MSFlexGrid1;
    ASSERT_EQ(g.Rows(), 4);

    // The code and the parts take no input outside procedencia mode; the description does.
    g.Row = 1;
    g.Col = Col::ColCodigo;
    EXPECT_FALSE(t.MsflexGridEdt('x'));
    g.Col = Col::ColDescripcion;
    ASSERT_TRUE(t.MsflexGridEdt('x'));
    EXPECT_EQ(t.txtEdit, "x");
    EXPECT_EQ(t.txtEdit_KeyPress('a'), 'a'); // every key typed is a change
    t.txtEdit = "Nueva";
    t.txtEdit_KeyDown(13);
    EXPECT_EQ(g.TextMatrix(1, Col::ColDescripcion), "Nueva");
    EXPECT_TRUE(t.HayCambios);
    // Escape keeps the text the cell had.
    ASSERT_TRUE(t.MsflexGridEdt(32));
    EXPECT_EQ(t.txtEdit, "Nueva");
    t.txtEdit = "otra";
    t.CierraEditor(false);
    EXPECT_EQ(g.TextMatrix(1, Col::ColDescripcion), "Nueva");
    // Enter on the last column of the walk moves to the barcode of the next row.
    g.Col = Col::ColBarra;
    ASSERT_TRUE(t.MsflexGridEdt(32));
    t.txtEdit_KeyDown(13);
    EXPECT_EQ(g.Row, 2);
    EXPECT_EQ(g.Col, Col::ColBarra);

    // The web flag toggles both ways on a double click.
    g.Row = 2;
    g.Col = Col::ColWeb;
    t.MSFlexGrid1_DblClick();
    EXPECT_EQ(g.TextMatrix(2, Col::ColWeb), "SI");
    t.MSFlexGrid1_DblClick();
    EXPECT_EQ(g.TextMatrix(2, Col::ColWeb), "NO");
    EXPECT_EQ(g.CellBackColor(2, Col::ColWeb), ArtTalles::kRojo);
    t.MSFlexGrid1_DblClick();
    EXPECT_EQ(g.TextMatrix(2, Col::ColWeb), "SI");

    // Insert puts an empty row at the current one; Delete suspends the row's article and removes it.
    g.Row = 2;
    t.MsflexKey(45);
    EXPECT_EQ(g.Rows(), 5);
    EXPECT_EQ(g.TextMatrix(2, Col::ColCodigo), "");
    t.MsflexKey(46); // an empty code: nothing
    EXPECT_EQ(g.Rows(), 5);
    g.Row = 3;
    const QString codigo = g.TextMatrix(3, Col::ColCodigo);
    t.MsflexKey(46);
    EXPECT_EQ(g.Rows(), 4);
    EXPECT_EQ(Cuenta("IDARTICULO = " + Sql(codigo) + " AND SUSPENDIDO = 1 AND SUSPENDIDOC = 1 AND SUSPENDIDOV = 1"), 1);

    // F5 on the description fills the row from the chosen article.
    Articulo("OTRO", "UN", 0, "CODIGOBARRA", "'Z-1'");
    ExtConsulta::SetRespuesta([](const ExtConsulta::Lista& l) {
        for (int i = 0; i < l.Filas.size(); ++i)
            if (l.Filas[i].contains("OTRO"))
                return QList<int>{i};
        return QList<int>{};
    });
    g.Row = 2;
    g.Col = Col::ColDescripcion;
    g.SetTextMatrix(2, Col::ColDescripcion, "");
    t.ConsultaDesdeCelda();
    ExtConsulta::SetRespuesta({});
    EXPECT_EQ(g.TextMatrix(2, Col::ColCodigo), "OTRO");
    EXPECT_EQ(g.TextMatrix(2, Col::ColBarra), "Z-1");

    // Drag fill: only the sex and colour columns, only in procedencia mode.
    t.IniciaArrastre(1, Col::ColSexo);
    EXPECT_FALSE(t.Arrastrando);
    t.UsaProcedenciaComoId = true;
    g.SetTextMatrix(3, Col::ColSexo, "M");
    t.IniciaArrastre(3, Col::ColSexo);
    ASSERT_TRUE(t.Arrastrando);
    t.ExtiendeArrastre(1);
    t.CompletaArrastre();
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(g.TextMatrix(r, Col::ColSexo), "M") << r;
    EXPECT_EQ(g.TextMatrix(1, Col::ColProcedencia), "CAMISA01|M|" + g.TextMatrix(1, Col::ColTalle));
    t.IniciaArrastre(1, Col::ColTalle);
    EXPECT_FALSE(t.Arrastrando);
}

TEST_F(TallesTest, RenumeraLosDatosViejos)
{
    Config(ArtTalles::kClaveRenumerar, "Abc12");
    for (const char* t : {"CHICO", "MEDIANO"})
        db->exec(QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'TALLE_ART_%1', '%1')").arg(t));
    db->exec("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'COLOR_ART_ROJO', 'ROJO')");
    db->exec("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'COLOR_ART_AMARILLO', 'AMARILLO')");
    Articulo("P", "UN");
    db->exec("UPDATE V_MA_ARTICULOS SET DESCRIPCION = 'PANT' WHERE IDARTICULO = 'P'");
    Articulo("P|H|MEDIANO|ROJO", "UN", 0, "TALLEDEFAULT", "'x'");
    Articulo("P|M|CHICO|AMARILL", "UN", 0, "TALLEDEFAULT", "'x'");
    Articulo("P|H|GRANDE|ROJO", "UN", 0, "TALLEDEFAULT", "'x'");
    Articulo("P|U|2|1", "UN", 0, "TALLEDEFAULT", "''");
    Articulo("P|H|2", "UN", 0, "TALLEDEFAULT", "'x'");
    Equiv("P|H|MEDIANO|ROJO", "UN", "CJ", "12");

    ArtTalles t;
    t.pCodArtPadre = "OTRO";
    t.pDescPadre = "OTRO";
    TestOperator().answerInput("nada").answerMsgBox(MsgBoxResult::OK);
    t.CmdQuiron_Click();
    EXPECT_EQ(TestOperator().messages().back(), "CLAVE INCORRECTA");
    EXPECT_EQ(Cuenta("IDARTICULO = 'P|H|MEDIANO|ROJO'"), 1);

    TestOperator().answerInput("abc12");
    t.CmdQuiron_Click();
    EXPECT_EQ(t.CodigoTalle("CHICO"), "1");
    EXPECT_EQ(t.CodigoTalle("MEDIANO"), "2");
    EXPECT_EQ(t.CodigoColor("ROJO"), "2"); // the colours in key order: AMARILLO, ROJO
    EXPECT_EQ(Cuenta("IDARTICULO = 'P|H|2|2' AND TALLEDEFAULT = 'MEDIANO'"), 1);
    EXPECT_EQ(Cuenta("IDARTICULO = 'P|M|1|1'"), 1); // AMARILL read as AMARILLO
    EXPECT_EQ(Cuenta("IDARTICULO LIKE 'P|H|GRANDE%'"), 0); // a size without a code: the child goes
    EXPECT_EQ(Valor("S_TA_EQUIV", "COUNT(*)", "IDARTICULO = 'P|H|MEDIANO|ROJO'").toInt(), 0);
    EXPECT_EQ(Valor("V_MA_ARTICULOS", "DESCRIPCION", "IDARTICULO = 'P|U|2|1'").toString(), "PANT MEDIANO AMARILLO");
    EXPECT_EQ(Valor("V_MA_ARTICULOS", "TALLEDEFAULT", "IDARTICULO = 'P|U|2|1'").toString(), "MEDIANO");
    EXPECT_EQ(Valor("V_MA_ARTICULOS", "TALLEDEFAULT", "IDARTICULO = 'P|H|2'").toString(), "x"); // three parts: untouched
    EXPECT_FALSE(t.lblMensajeVisible);
}

TEST_F(TallesTest, ConsultaDeCatalogoYArticulosSimilares)
{
    ArtTalles t = Abre("CAMISA01", "CAMISA LISA XL");
    Catalogo(t);
    t.MSFlexGrid1.Row = 1;
    t.MSFlexGrid1.Col = Col::ColSexo;
    t.UsaProcedenciaComoId = true;
    t.AbreConsulta(1, Col::ColSexo, "mujer");
    EXPECT_TRUE(t.frmConsultarVisible);
    EXPECT_EQ(t.frmConsultarCaption, "Consultar Sexo");
    ASSERT_EQ(t.lstConsultar.size(), 2);
    EXPECT_EQ(t.lstConsultar[0].Texto, "H - HOMBRE");
    EXPECT_EQ(t.SelConsulta, 0);
    t.SelConsulta = 1;
    t.EligeConsulta();
    EXPECT_EQ(t.MSFlexGrid1.TextMatrix(1, Col::ColSexo), "M");
    EXPECT_EQ(t.MSFlexGrid1.TextMatrix(1, Col::ColProcedencia), "CAMISA01|M");
    EXPECT_FALSE(t.frmConsultarVisible);

    // New entries from the search text.
    const std::pair<const char*, const char*> altas[] = {{"NIÑOS", "N - NIÑOS"}, {"X-Extra", "X - EXTRA"}, {"Y-", "Y - Y"}};
    for (const auto& [texto, entrada] : altas) {
        t.AbreConsulta(1, Col::ColSexo, texto);
        t.DarDeAltaConsulta();
        EXPECT_EQ(t.LstSexo.back().Text, entrada) << texto;
        EXPECT_EQ(t.MSFlexGrid1.TextMatrix(1, Col::ColSexo), t.LstSexo.back().Key) << texto;
    }
    const int sexos = int(t.LstSexo.size());
    t.AbreConsulta(1, Col::ColSexo, "-Extra");
    t.DarDeAltaConsulta();
    EXPECT_EQ(t.LstSexo.size(), sexos);
    EXPECT_TRUE(t.frmConsultarVisible);
    t.CierraConsulta();
    // A size: listed by part of its name; a new one goes to the catalogue with the next code.
    t.AbreConsulta(1, Col::ColTalle, "");
    EXPECT_EQ(t.lstConsultar.size(), 2);
    t.txtConsultar_Change("XXL");
    EXPECT_TRUE(t.lstConsultar.isEmpty());
    t.DarDeAltaConsulta();
    EXPECT_EQ(t.CodigoTalle("XXL"), "3");
    EXPECT_EQ(t.MSFlexGrid1.TextMatrix(1, Col::ColTalle), "XXL");
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    t.AbreConsulta(1, Col::ColColor, "");
    t.DarDeAltaConsulta();
    EXPECT_EQ(TestOperator().messages().back(), "Debe ingresar un valor.");

    // Similar articles: every word of the parent's description but the size words.
    Articulo("C1", "UN");
    Articulo("C2", "UN");
    Articulo("C3", "UN");
    db->exec("UPDATE V_MA_ARTICULOS SET DESCRIPCION = 'CAMISA LISA AZUL' WHERE IDARTICULO = 'C1'");
    db->exec("UPDATE V_MA_ARTICULOS SET DESCRIPCION = 'LISA CAMISA' WHERE IDARTICULO = 'C2'");
    db->exec("UPDATE V_MA_ARTICULOS SET DESCRIPCION = 'CAMISA RAYADA' WHERE IDARTICULO = 'C3'");
    EXPECT_EQ(t.FiltroDescripcionSimilar(), " AND DESCRIPCION LIKE '%CAMISA%' AND DESCRIPCION LIKE '%LISA%'");
    t.cmdBuscarart_Click();
    ASSERT_TRUE(t.frmConsultarVisible);
    QStringList codigos;
    for (const auto& e : t.lstConsultar)
        codigos << e.Texto;
    EXPECT_EQ(codigos, (QStringList{"C1", "C2"}));
    t.SeleccionaTodoConsulta(true);
    t.cmdPasarConsultar_Click();
    EXPECT_TRUE(t.ArticuloEnGrilla("C1") && t.ArticuloEnGrilla("c2"));
    EXPECT_TRUE(t.MSFlexGrid1.TextMatrix(t.MSFlexGrid1.Rows() - 1, Col::ColCodigo).isEmpty());
    EXPECT_TRUE(t.HayCambios);
    // Passed again: nothing new, told so.
    t.cmdBuscarart_Click();
    t.SeleccionaTodoConsulta(true);
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    t.cmdPasarConsultar_Click();
    EXPECT_EQ(TestOperator().messages().back(), "No se agregaron articulos nuevos al listado.");
    EXPECT_TRUE(ArtTalles::EsPalabraTalle("42") && ArtTalles::EsPalabraTalle("xl"));
    EXPECT_FALSE(ArtTalles::EsPalabraTalle("LISA"));
}

TEST_F(TallesTest, LaVentanaMuestraElEstadoYLeDaSusEventos)
{
    frmArtTalles f;
    f.Estado.pCodArtPadre = "CAMISA01";
    f.Estado.pDescPadre = "CAMISA";
    f.Form_Load();
    Catalogo(f.Estado);
    f.Refresca();
    EXPECT_EQ(f.SSTab1->currentIndex(), 1);
    EXPECT_EQ(f.LstSexo->count(), 5);
    EXPECT_EQ(f.LstSexo->item(2)->checkState(), Qt::Checked);
    // Ticks made in the lists reach the state.
    f.lstTalles->item(0)->setCheckState(Qt::Checked);
    f.lstColores->item(1)->setCheckState(Qt::Checked);
    EXPECT_TRUE(f.Estado.lstTalles[0].Checked);
    EXPECT_TRUE(f.Estado.HayCambios);
    // Arriving at the matrix tab generates it.
    f.SSTab1->setCurrentIndex(3);
    EXPECT_EQ(f.Estado.Tab, 3);
    ASSERT_EQ(f.MSFlexGrid1->rowCount(), 2); // one child and the empty row
    EXPECT_EQ(f.MSFlexGrid1->item(0, ArtTalles::ColCodigo)->text(), "CAMISA01|U|1|2");
    EXPECT_TRUE(f.MSFlexGrid1->isColumnHidden(ArtTalles::ColClave));
    EXPECT_TRUE(f.MSFlexGrid1->isColumnHidden(ArtTalles::ColProcedencia));
    // A cell typed in the grid is the state's.
    f.MSFlexGrid1->item(0, ArtTalles::ColProveedor)->setText("PRV-7");
    EXPECT_EQ(f.Estado.MSFlexGrid1.TextMatrix(1, ArtTalles::ColProveedor), "PRV-7");
    // Leaving the matrix with changes saves it first.
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    f.SSTab1->setCurrentIndex(4);
    EXPECT_EQ(Cuenta("IDARTICULO = 'CAMISA01|U|1|2' AND CODIGOARTPROVEEDOR = 'PRV-7'"), 1);
    EXPECT_EQ(f.MSFlexGrid2->columnCount(), 3);
}

} // namespace

namespace {

// The hints say "presione siguiente": the button is on tabs 0 and 1, and it moves on only once
// something is ticked.
TEST_F(TallesTest, SiguienteDeLasPestanasDeSexoYTalle)
{
    frmArtTalles f;
    f.Estado.pCodArtPadre = "CAMISA01";
    f.Estado.pDescPadre = "CAMISA";
    f.Form_Load();
    Catalogo(f.Estado);
    f.Refresca();
    f.show();
    auto siguiente = [&](int tab) -> QPushButton* {
        for (QPushButton* b : f.SSTab1->widget(tab)->findChildren<QPushButton*>())
            if (b->text() == "Siguiente >") return b;
        return nullptr;
    };
    ASSERT_NE(siguiente(0), nullptr);
    ASSERT_NE(siguiente(1), nullptr);
    EXPECT_TRUE(f.lblAyudaSexo->text().contains("presione siguiente"));
    f.SSTab1->setCurrentIndex(0);
    for (int i = 0; i < f.LstSexo->count(); ++i) f.LstSexo->item(i)->setCheckState(Qt::Unchecked);
    TestOperator().expectMsgBox("Debe seleccionar al menos un sexo.");
    QTest::mouseClick(siguiente(0), Qt::LeftButton);
    EXPECT_EQ(f.SSTab1->currentIndex(), 0);
    f.LstSexo->item(2)->setCheckState(Qt::Checked);
    QTest::mouseClick(siguiente(0), Qt::LeftButton);
    EXPECT_EQ(f.SSTab1->currentIndex(), 1);
    EXPECT_EQ(f.Estado.Tab, 1);
    f.lstTalles->item(0)->setCheckState(Qt::Checked);
    QTest::mouseClick(siguiente(1), Qt::LeftButton);
    EXPECT_EQ(f.SSTab1->currentIndex(), 2);
}

// The catalogue through the window's buttons, a child saved at the point of sale too: a size the
// children use is not deleted (so its code is never given again), a name typed right after
// "Borrar" is saved as a new size with a code of its own, a size whose row the database refuses is
// not reported saved, the colour tab offers what its hint names, and leaving asks nothing once
// everything is saved.
TEST_F(TallesTest, ElCatalogoPorLaVentanaNoReusaCodigosNiPierdeNombres)
{
    PuntoVenta("TPV1");
    frmArtTalles f;
    f.Estado.pCodArtPadre = "CAMISA01";
    f.Estado.pDescPadre = "CAMISA";
    f.Form_Load();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    auto boton = [&](int tab, const QString& texto) -> QPushButton* {
        for (QPushButton* b : f.SSTab1->widget(tab)->findChildren<QPushButton*>())
            if (b->text() == texto) return b;
        ADD_FAILURE() << texto.toStdString();
        return nullptr;
    };
    auto talle = [&](const char* nombre) {
        f.txtNombreTalle->setFocus();
        f.txtNombreTalle->selectAll();
        QTest::keyClicks(f.txtNombreTalle, nombre);
        QTest::mouseClick(boton(1, "&Grabar "), Qt::LeftButton);
    };
    f.LstSexo->item(0)->setCheckState(Qt::Checked); // H
    f.SSTab1->setCurrentIndex(1);
    talle("S");
    talle("M");
    EXPECT_EQ(f.lblEstadoTalle->text(), "Grabado correctamente.");
    f.lstTalles->findItems("S", Qt::MatchExactly).value(0)->setCheckState(Qt::Checked);
    // The colour tab: its boxes named, the colour picked with "...", and the button its hint asks for.
    f.SSTab1->setCurrentIndex(2);
    QStringList rotulos;
    for (QLabel* l : f.SSTab1->widget(2)->findChildren<QLabel*>()) rotulos << l->text();
    EXPECT_TRUE(rotulos.contains("Nombre :") && rotulos.contains("Color :")) << rotulos.join("|").toStdString();
    ASSERT_EQ(f.SSTab1->currentIndex(), 2);
    f.txtNombre->setFocus();
    QTest::keyClicks(f.txtNombre, "ROJO");
    QTimer::singleShot(50, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QColorDialog*>(w); d && d->isVisible()) {
                d->setCurrentColor(Qt::red);
                d->accept();
            }
    });
    QTest::mouseClick(boton(2, "..."), Qt::LeftButton);
    QTest::mouseClick(boton(2, "G&rabar"), Qt::LeftButton);
    ASSERT_EQ(f.lstColores->count(), 1);
    f.lstColores->item(0)->setCheckState(Qt::Checked);
    TestOperator().answerMsgBox(MsgBoxResult::OK); // "Grabado correctamente!"
    QTest::mouseClick(boton(2, "&Generar"), Qt::LeftButton);
    ASSERT_EQ(f.SSTab1->currentIndex(), 3);
    QTest::mouseClick(f.cmdGrabarArticulos, Qt::LeftButton);
    const char* hijo = "IDARTICULO = 'CAMISA01|H|1|1' AND TALLEDEFAULT = 'S'";
    ASSERT_EQ(Cuenta(hijo), 1);
    EXPECT_EQ(EnPuntoVenta("TPV1", QString("SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE ") + hijo).toInt(), 1);

    // S is used by the child: kept, with its code.
    f.SSTab1->setCurrentIndex(1);
    QListWidgetItem* s = f.lstTalles->findItems("S", Qt::MatchExactly).value(0);
    ASSERT_TRUE(s);
    QTest::mouseClick(f.lstTalles->viewport(), Qt::LeftButton, {}, f.lstTalles->visualItemRect(s).center());
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    QTest::mouseClick(boton(1, "Borrar"), Qt::LeftButton);
    EXPECT_EQ(TestOperator().messages().back(), "No puede eliminar el talle ya que hay articulos que lo utilizan!");
    EXPECT_EQ(f.Estado.CodigoTalle("S").trimmed(), "1");
    // M is not: it goes, and a name typed right after is saved as a new size with its own code.
    QListWidgetItem* m = f.lstTalles->findItems("M", Qt::MatchExactly).value(0);
    QTest::mouseClick(f.lstTalles->viewport(), Qt::LeftButton, {}, f.lstTalles->visualItemRect(m).center());
    QTest::mouseClick(boton(1, "Borrar"), Qt::LeftButton);
    EXPECT_EQ(f.lblEstadoTalle->text(), "Eliminado correctamente.");
    talle("L");
    EXPECT_EQ(f.lblEstadoTalle->text(), "Grabado correctamente.");
    EXPECT_FALSE(f.Estado.CodigoTalle("L").trimmed().isEmpty());
    EXPECT_NE(f.Estado.CodigoTalle("L").trimmed(), "1");
    EXPECT_EQ(f.lstTalles->findItems("L", Qt::MatchExactly).size(), 1);
    // A size the database refuses is told, not reported saved, and leaves no row.
    db->exec("CREATE TRIGGER rechaza_xl BEFORE INSERT ON TA_CONFIGURACION WHEN NEW.CLAVE = 'TALLE_ART_XL' "
             "BEGIN SELECT RAISE(ABORT, 'talle bloqueado'); END");
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    talle("XL");
    EXPECT_TRUE(TestOperator().messages().back().contains("talle bloqueado")) << TestOperator().messages().back().toStdString();
    EXPECT_EQ(f.lblEstadoTalle->text(), "No se grabo el talle.");
    EXPECT_EQ(db->count("TA_CONFIGURACION", "CLAVE = 'TALLE_ART_XL'"), 0);
    // Everything is saved: leaving asks nothing.
    QTest::mouseClick(f.cmdSalir, Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());
}

TEST_F(TallesTest, UnColorQueUsanLosHijosPorSuCodigoNoSeBorra)
{
    ArtTalles t = Abre();
    GrabaHijos(t, {"S"}, {"AZUL"});
    ASSERT_EQ(Cuenta("IDARTICULO = 'CAMISA01|H|1|2'"), 1); // AZUL's code, not its name

    t.lstColores_Click(1);
    ASSERT_EQ(t.txtNombre, "AZUL");
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    t.cmdEliminarColor_Click();
    EXPECT_EQ(TestOperator().messages().back(), "No puede eliminar el color ya que hay articulos que lo utilizan!");
    EXPECT_EQ(t.CodigoColor("AZUL"), "2");
    EXPECT_EQ(t.lstColores.size(), 2);
    // So the next colour gets a code of its own, and the children keep theirs.
    t.CmdNuevocol_Click();
    t.txtNombre = "VERDE";
    t.cmdSelColor_Click(65280);
    t.cmdNuevoColor_Click();
    EXPECT_EQ(t.CodigoColor("VERDE"), "3");
}

TEST_F(TallesTest, SinArticuloPadreNoSeGrabaNingunHijo)
{
    ArtTalles t = Abre();
    GrabaHijos(t, {"S"}, {"ROJO"});
    ASSERT_EQ(Cuenta("IDARTICULO LIKE 'CAMISA01|%'"), 1);

    // The parent goes (another station); one more colour and a new description on the stored child.
    db->exec("DELETE FROM V_MA_ARTICULOS WHERE IDARTICULO = 'CAMISA01'");
    Tilda(t.lstColores, {"ROJO", "AZUL"});
    t.SeleccionaTab(2);
    t.SeleccionaTab(3);
    ASSERT_EQ(Codigos(t), (QStringList{"CAMISA01|H|1|1", "CAMISA01|H|1|2"}));
    t.MSFlexGrid1.SetTextMatrix(1, Col::ColDescripcion, "CAMISA CAMBIADA");
    t.HayCambios = true;
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    t.cmdGrabarArticulos_Click();
    EXPECT_EQ(TestOperator().messages().back(), "No existe el articulo padre CAMISA01.\nNo se grabo ningun articulo.");
    EXPECT_EQ(Cuenta("IDARTICULO LIKE 'CAMISA01|%'"), 1);
    EXPECT_EQ(Cuenta("DESCRIPCION = 'CAMISA CAMBIADA'"), 0);
    EXPECT_TRUE(t.HayCambios); // the changes are still to be saved
}

// A child the database refuses takes the web flag of the family down with it: the refusal is
// shown, nothing of the save is written and the changes stay marked to be saved.
TEST_F(TallesTest, UnHijoRechazadoNoGrabaNadaNiLaMarcaWeb)
{
    Articulo("REM", "UN", 50, "PRECIO1, URL1", "80, '0'");
    Articulo("REM-ROJA-M", "UN", 50, "PROCEDENCIA, SEXODEFAULT, TALLEDEFAULT, COLORDEFAULT, URL1", "'REM', 'U', 'M', 'ROJO', '0'");
    db->exec("CREATE TRIGGER rechaza_hijo BEFORE INSERT ON V_MA_ARTICULOS WHEN NEW.IDARTICULO = 'REM|H|L' "
             "BEGIN SELECT RAISE(ABORT, 'hijo rechazado'); END");
    ArtTalles t;
    t.UsaProcedenciaComoId = true;
    t.pCodArtPadre = "REM";
    t.pDescPadre = "REM";
    t.Form_Load();
    ASSERT_EQ(t.MSFlexGrid1.Rows(), 3);
    ASSERT_TRUE(t.EditaCelda(2, Col::ColSexo, "H"));
    ASSERT_TRUE(t.EditaCelda(2, Col::ColTalle, "L"));
    ASSERT_TRUE(t.EditaCelda(2, Col::ColDescripcion, "REM H L"));
    t.chkMostrarWeb_Click(true);
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    t.cmdGrabarArticulos_Click();
    ASSERT_FALSE(TestOperator().messages().isEmpty());
    EXPECT_TRUE(TestOperator().messages().back().contains("hijo rechazado")) << TestOperator().messages().back().toStdString();
    EXPECT_FALSE(TestOperator().messages().contains("Grabado correctamente!"));
    EXPECT_EQ(Cuenta("IDARTICULO = 'REM|H|L'"), 0);
    EXPECT_EQ(Cuenta("URL1 = '1'"), 0);
    EXPECT_TRUE(t.WebModificado);
    EXPECT_TRUE(t.HayCambios);

    // Without the refusal the same save lands whole.
    db->exec("DROP TRIGGER rechaza_hijo");
    TestOperator().clear();
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    t.cmdGrabarArticulos_Click();
    EXPECT_EQ(TestOperator().messages().back(), "Grabado correctamente!");
    EXPECT_EQ(Cuenta("IDARTICULO = 'REM|H|L' AND PROCEDENCIA = 'REM'"), 1);
    EXPECT_EQ(Cuenta("(IDARTICULO = 'REM' OR PROCEDENCIA = 'REM') AND URL1 = '1'"), 3);
    EXPECT_FALSE(t.WebModificado);
    EXPECT_FALSE(t.HayCambios);
}

// A rename the database refuses on the children leaves the catalogue row with its old name too.
TEST_F(TallesTest, UnRenombreRechazadoNoCambiaElCatalogoNiLosHijos)
{
    ArtTalles t = Abre();
    GrabaHijos(t, {"S"}, {"ROJO"});
    ASSERT_EQ(Cuenta("COLORDEFAULT = 'ROJO'"), 1);
    db->exec("CREATE TRIGGER rechaza_renombre BEFORE UPDATE OF COLORDEFAULT, TALLEDEFAULT ON V_MA_ARTICULOS "
             "BEGIN SELECT RAISE(ABORT, 'renombre rechazado'); END");
    t.lstColores_Click(0);
    t.txtNombre = "BORDO";
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    t.cmdNuevoColor_Click();
    ASSERT_FALSE(TestOperator().messages().isEmpty());
    EXPECT_TRUE(TestOperator().messages().back().contains("renombre rechazado")) << TestOperator().messages().back().toStdString();
    EXPECT_EQ(t.CodigoColor("ROJO"), "1");
    EXPECT_EQ(t.CodigoColor("BORDO"), "");
    EXPECT_EQ(t.lstColores[0].Text, "ROJO");
    EXPECT_EQ(Cuenta("COLORDEFAULT = 'ROJO'"), 1);

    t.lstTalles_Click(0);
    t.txtNombreTalle = "CHICO";
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    t.cmdNuevoTalle_Click();
    EXPECT_TRUE(TestOperator().messages().back().contains("renombre rechazado"));
    EXPECT_EQ(t.CodigoTalle("S"), "1");
    EXPECT_EQ(t.CodigoTalle("CHICO"), "");
    EXPECT_EQ(t.lstTalles[0].Text, "S");
    EXPECT_EQ(Cuenta("TALLEDEFAULT = 'S'"), 1);
}

TEST_F(TallesTest, LaDescripcionLargaSeCortaTambienAlAlta)
{
    ArtTalles t = Abre();
    Catalogo(t);
    Tilda(t.LstSexo, {"H"});
    Tilda(t.lstTalles, {"S"});
    Tilda(t.lstColores, {"ROJO", "AZUL"});
    t.SeleccionaTab(3);
    const QString larga = QString(120, QLatin1Char('X'));
    t.MSFlexGrid1.SetTextMatrix(1, Col::ColDescripcion, larga);
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    t.cmdGrabarArticulos_Click();
    EXPECT_EQ(TestOperator().messages().back(), "Grabado correctamente!");
    EXPECT_EQ(Cuenta("IDARTICULO LIKE 'CAMISA01|%'"), 2);
    EXPECT_EQ(Valor("V_MA_ARTICULOS", "DESCRIPCION", "IDARTICULO = 'CAMISA01|H|1|1'").toString(), larga.left(100));
}

// Size and colour names up to the 50 characters the matrix keeps fit their columns.
TEST_F(TallesTest, NombresLargosDeTalleYColorSeGuardanEnElHijo)
{
    ArtTalles t = Abre();
    const QString talle = "EXTRA GRANDE ESPECIAL", color = "AZUL MARINO OSCURO";
    t.txtNombreTalle = talle;
    t.cmdNuevoTalle_Click();
    t.txtNombre = color;
    t.cmdSelColor_Click(8388608);
    t.cmdNuevoColor_Click();
    Tilda(t.LstSexo, {"H"});
    Tilda(t.lstTalles, {talle});
    Tilda(t.lstColores, {color});
    t.SeleccionaTab(3);
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    t.cmdGrabarArticulos_Click();
    EXPECT_EQ(TestOperator().messages().back(), "Grabado correctamente!");
    EXPECT_EQ(Cuenta("IDARTICULO LIKE 'CAMISA01|%' AND TALLEDEFAULT = '" + talle + "' AND COLORDEFAULT = '" + color + "'"), 1);
}

TEST_F(TallesTest, BuscaValorCatalogoPorValorOCodigo)
{
    ArtTalles t = Abre();
    Catalogo(t);
    const struct {
        const char* prefijo;
        const char* texto;
        const char* valor;
    } casos[] = {{"COLOR_ART_", " azu ", "AZUL"}, {"COLOR_ART_", "2", "AZUL"}, {"COLOR_ART_", "o", "ROJO"},
                 {"TALLE_ART_", "m", "M"},         {"TALLE_ART_", "ROJO", ""},  {"COLOR_ART_", "VERDE", ""},
                 {"COLOR_ART_", "  ", ""}};
    for (const auto& c : casos)
        EXPECT_EQ(t.BuscaValorCatalogo(c.prefijo, c.texto), c.valor) << c.prefijo << c.texto;
}

// Another station saved a variant while the matrix showed it: the save writes the cells the
// operator changed and leaves the others as the other station wrote them; a cell both changed is
// asked first (the variant and column, the value now, the value typed), answered No here: the
// other station's value stays, and the matrix shows it.
TEST_F(TallesTest, ASaveKeepsWhatAnotherStationChangedInAVariantAndAsksWhereBothChangedOneCell)
{
    {
        ArtTalles t = Abre();
        GrabaHijos(t, {"S"}, {"ROJO", "AZUL"});
    }
    ASSERT_EQ(Cuenta("IDARTICULO LIKE 'CAMISA01|%'"), 2);
    TestOperator().clear();
    ArtTalles u = Abre();
    db->exec("UPDATE V_MA_ARTICULOS SET DESCRIPCION = 'CAMISA DE OTRA' WHERE IDARTICULO = 'CAMISA01|H|1|1'");
    db->exec("UPDATE V_MA_ARTICULOS SET CODIGOBARRA = 'BAR-OTRA' WHERE IDARTICULO = 'CAMISA01|H|1|2'");
    int uno = -1, dos = -1;
    for (int r = 1; r < u.MSFlexGrid1.Rows(); ++r) {
        if (u.MSFlexGrid1.TextMatrix(r, Col::ColCodigo) == "CAMISA01|H|1|1") uno = r;
        if (u.MSFlexGrid1.TextMatrix(r, Col::ColCodigo) == "CAMISA01|H|1|2") dos = r;
    }
    ASSERT_GT(uno, 0);
    ASSERT_GT(dos, 0);
    ASSERT_TRUE(u.EditaCelda(uno, Col::ColBarra, "BAR-1"));
    ASSERT_TRUE(u.EditaCelda(dos, Col::ColBarra, "BAR-2"));
    TestOperator().answerMsgBox(MsgBoxResult::No).answerMsgBox(MsgBoxResult::OK);
    u.cmdGrabarArticulos_Click();
    const QStringList cajas = TestOperator().messages();
    ASSERT_EQ(cajas.size(), 2) << cajas.join("|").toStdString();
    EXPECT_TRUE(cajas[0].contains("CAMISA01|H|1|2") && cajas[0].contains("BAR-OTRA") && cajas[0].contains("BAR-2"))
        << cajas[0].toStdString();
    EXPECT_EQ(cajas[1], "Grabado correctamente!");
    EXPECT_EQ(Cuenta("IDARTICULO = 'CAMISA01|H|1|1' AND DESCRIPCION = 'CAMISA DE OTRA' AND CODIGOBARRA = 'BAR-1'"), 1);
    EXPECT_EQ(Cuenta("IDARTICULO = 'CAMISA01|H|1|2' AND CODIGOBARRA = 'BAR-OTRA'"), 1);
    EXPECT_EQ(u.MSFlexGrid1.TextMatrix(dos, Col::ColBarra), "BAR-OTRA");
}

// Through the window's keys and buttons: a size renamed onto a name another size has is refused
// with its message and changes nothing; variants whose codes would not fit in 25 characters are
// not generated, and the message names them; nothing of either reaches the point of sale.
TEST_F(TallesTest, UnNombreRepetidoYLosCodigosQueNoEntranSeRechazanConSuMensaje)
{
    PuntoVenta("TPV1");
    Articulo("CAMISAMANGALARGA0001", "UN", 100);
    frmArtTalles f;
    f.Estado.pCodArtPadre = "CAMISAMANGALARGA0001";
    f.Estado.pDescPadre = "CAMISA";
    f.Form_Load();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    auto boton = [&](int tab, const QString& texto) -> QPushButton* {
        for (QPushButton* b : f.SSTab1->widget(tab)->findChildren<QPushButton*>())
            if (b->text() == texto) return b;
        ADD_FAILURE() << texto.toStdString();
        return nullptr;
    };
    auto talle = [&](const char* nombre) {
        f.txtNombreTalle->setFocus();
        f.txtNombreTalle->selectAll();
        QTest::keyClicks(f.txtNombreTalle, nombre);
        QTest::mouseClick(boton(1, "&Grabar "), Qt::LeftButton);
    };
    f.LstSexo->item(0)->setCheckState(Qt::Checked); // H
    f.SSTab1->setCurrentIndex(1);
    talle("L");
    talle("M");
    // M chosen in the list and renamed "L".
    QListWidgetItem* m = f.lstTalles->findItems("M", Qt::MatchExactly).value(0);
    ASSERT_TRUE(m);
    QTest::mouseClick(f.lstTalles->viewport(), Qt::LeftButton, {}, f.lstTalles->visualItemRect(m).center());
    TestOperator().expectMsgBox("Ya existe un talle con ese nombre: L.");
    talle("L");
    EXPECT_EQ(db->count("TA_CONFIGURACION", "CLAVE = 'TALLE_ART_L'"), 1);
    EXPECT_EQ(db->count("TA_CONFIGURACION", "CLAVE = 'TALLE_ART_M'"), 1);
    EXPECT_EQ(f.lstTalles->findItems("L", Qt::MatchExactly).size(), 1);
    EXPECT_EQ(f.lstTalles->findItems("M", Qt::MatchExactly).size(), 1);

    // "CAMISAMANGALARGA0001|H|1|1" has 26 characters.
    f.lstTalles->findItems("L", Qt::MatchExactly).value(0)->setCheckState(Qt::Checked);
    f.SSTab1->setCurrentIndex(2);
    f.txtNombre->setFocus();
    QTest::keyClicks(f.txtNombre, "ROJO");
    f.Estado.cmdSelColor_Click(255);
    QTest::mouseClick(boton(2, "G&rabar"), Qt::LeftButton);
    ASSERT_EQ(f.lstColores->count(), 1);
    f.lstColores->item(0)->setCheckState(Qt::Checked);
    TestOperator().expectMsgBox(QString::fromUtf8("Los códigos de estas 2 variantes no entran en 25 caracteres: "
                                                  "CAMISAMANGALARGA0001|H|1|1, CAMISAMANGALARGA0001|U|1|1."));
    QTest::mouseClick(boton(2, "&Generar"), Qt::LeftButton);
    EXPECT_NE(f.SSTab1->currentIndex(), 3);
    EXPECT_EQ(Cuenta("IDARTICULO LIKE 'CAMISAMANGALA%|%'"), 0);
    EXPECT_EQ(EnPuntoVenta("TPV1", "SELECT COUNT(*) FROM V_MA_ARTICULOS").toInt(), 0);
    EXPECT_TRUE(TestOperator().allAnswersUsed());
    f.hide();
}

// The renumbering repair's changes reach the point of sale through the journal: the child whose
// code is rewritten is there under its new code only, the child deleted is gone, and the
// description rewritten arrives.
TEST_F(TallesTest, LaRenumeracionLlegaAlPuntoDeVenta)
{
    PuntoVenta("TPV1");
    const QString tpv = QDir(db->dir()).filePath("TPV1.db");
    Config(ArtTalles::kClaveRenumerar, "Abc12");
    for (const char* t : {"CHICO", "MEDIANO"})
        db->exec(QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'TALLE_ART_%1', '%1')").arg(t));
    db->exec("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'COLOR_ART_ROJO', 'ROJO')");
    db->exec("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'COLOR_ART_AMARILLO', 'AMARILLO')");
    Articulo("P", "UN");
    db->exec("UPDATE V_MA_ARTICULOS SET DESCRIPCION = 'PANT' WHERE IDARTICULO = 'P'");
    Articulo("P|H|MEDIANO|ROJO", "UN", 0, "TALLEDEFAULT", "'x'");
    Articulo("P|H|GRANDE|ROJO", "UN", 0, "TALLEDEFAULT", "'x'");
    Articulo("P|U|2|1", "UN", 0, "TALLEDEFAULT", "''");
    // The point of sale holds the children as they were.
    for (const char* c : {"P|H|MEDIANO|ROJO", "P|H|GRANDE|ROJO", "P|U|2|1"})
        TestDb::ExecIn(tpv, QString("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD, TALLEDEFAULT) "
                                    "VALUES ('%1', '%1', 'UN', 'x')").arg(c));
    ArtTalles t;
    t.pCodArtPadre = "OTRO";
    t.pDescPadre = "OTRO";
    TestOperator().answerInput("abc12");
    t.CmdQuiron_Click();
    ModGruposEmp::EnviaPendientes();
    EXPECT_EQ(Cuenta("IDARTICULO = 'P|H|2|2'"), 1);
    auto enTpv = [&](const char* where) {
        return EnPuntoVenta("TPV1", QString("SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE ") + where).toInt();
    };
    EXPECT_EQ(enTpv("IDARTICULO = 'P|H|2|2' AND TALLEDEFAULT = 'MEDIANO'"), 1);
    EXPECT_EQ(enTpv("IDARTICULO = 'P|H|MEDIANO|ROJO'"), 0);
    EXPECT_EQ(enTpv("IDARTICULO LIKE 'P|H|GRANDE%'"), 0);
    EXPECT_EQ(EnPuntoVenta("TPV1", "SELECT DESCRIPCION FROM V_MA_ARTICULOS WHERE IDARTICULO = 'P|U|2|1'").toString(),
              "PANT MEDIANO AMARILLO");
}

} // namespace

} // namespace test_talles
