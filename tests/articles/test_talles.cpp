#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "ArtTalles.h"
#include "ArticulosFixture.h"
#include "ExtSistema.h"
#include "ModExportarExcel.h"
#include "frmArtTalles.h"

#include <QListWidget>
#include <QTabWidget>
#include <QTableWidget>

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
    Catalogo(t);
    Tilda(t.LstSexo, {"H"});
    Tilda(t.lstTalles, {"S", "M"});
    Tilda(t.lstColores, {"ROJO", "AZUL"});
    t.SeleccionaTab(3);
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    t.cmdGrabarArticulos_Click();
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
    EXPECT_EQ(s.TextMatrix(rojo, t.queColumna("S")), "7.5");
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
    t.cmdExcel_Click();
    ASSERT_EQ(abiertos.size(), 1);
    ModExportarExcel::Hoja h;
    ASSERT_TRUE(ModExportarExcel::LeeHoja(abiertos[0], h));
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
    // No colour ticked: no generation.
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    w.SeleccionaTab(3);
    EXPECT_EQ(TestOperator().messages().back(), "Debe seleccionar al menos un color.");
    EXPECT_EQ(w.MSFlexGrid1.Rows(), 2);
}

TEST_F(TallesTest, RenombrarYBorrarDelCatalogo)
{
    ArtTalles t = Abre();
    Catalogo(t);
    Tilda(t.LstSexo, {"H"});
    Tilda(t.lstTalles, {"S"});
    Tilda(t.lstColores, {"ROJO"});
    t.SeleccionaTab(3);
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    t.cmdGrabarArticulos_Click();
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
