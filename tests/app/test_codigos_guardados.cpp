// One stored form of codes and barcodes: whichever road wrote an article's code and barcode, every
// road that looks an article up finds it by what the operator types, and the barcode-repeat checks
// refuse that barcode to another article.

#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QWidget>

#include <memory>
#include <tuple>

#include "articles/ArticulosFixture.h"
#include "articles/quickentry/FrmArtAltaEstado.h"
#include "articles/retail/ArticuloSuper.h"
#include "articles/window/ModAbrirArticulo.h"
#include "articles/standard/Articulo.h"
#include "articles/variants/ArtTalles.h"
#include "BorradorPrecios.h"
#include "BusquedaCodigo.h"
#include "CodigoGuardado.h"
#include "Dll_Display.h"
#include "ExtForm.h"
#include "ExtIni.h"
#include "Frm_PlanillaEdt.h"
#include "KxDbGrid.h"
#include "KxFlexGrid.h"
#include "ModArticulos.h"
#include "ModSQL.h"
#include "Rt_BusquedaCodigo.h"
#include "clsTotales.h"
#include "replication/ModGruposEmp.h"

namespace test_codigos_guardados {

namespace {

using Estandar = ::Articulo;

enum class Escritor { Planilla, Retail, Estandar, AltaNueva, AltaExistente, Matriz, Borrador };

const char* Nombre(Escritor e)
{
    switch (e) {
    case Escritor::Planilla: return "SheetCell";
    case Escritor::Retail: return "RetailForm";
    case Escritor::Estandar: return "StandardForm";
    case Escritor::AltaNueva: return "QuickEntryNew";
    case Escritor::AltaExistente: return "QuickEntryExisting";
    case Escritor::Matriz: return "VariantMatrixChild";
    case Escritor::Borrador: return "DraftApply";
    }
    return "";
}

// An article code of digits alone or a mixed one, each with a valid EAN-13 barcode.
struct Codigos {
    const char* codigo;
    const char* barra;
};
const Codigos kDigitos{"4711", "7790001000019"};
const Codigos kMixto{"AB12", "7790001000026"};

using Parametro = std::tuple<Escritor, bool>; // the writer, and whether the code is the mixed one

// A review grid of the draft window: captions in row 0, one line selected.
class GrillaFija : public GrillaRevision {
public:
    QVector<QStringList> celdas;
    int Rows() const override { return int(celdas.size()); }
    int Cols() const override { return celdas.isEmpty() ? 0 : int(celdas[0].size()); }
    int Row() const override { return 1; }
    int RowSel() const override { return 1; }
    void SetRow(int) override {}
    QString TextMatrix(int r, int c) const override { return celdas.value(r).value(c); }
};

class CodigosGuardados : public ArticulosTest, public ::testing::WithParamInterface<Parametro> {
protected:
    void SetUp() override
    {
        ArticulosTest::SetUp();
        Libera();
        m_iniExistia = QFile::exists(ExtIni::RutaArchivo(QStringLiteral("ZM400qt.INI")));
        ModGlobal::SetNombreEjecutable("Tarvel");
        gExtUtil().setArchivoErrores(temp.filePath("KXERR.LOG"));
        db->exec("INSERT INTO TA_USUARIOS (NOMBRE, ADMINISTRADOR) VALUES ('ANA', 1)");
        db->exec("INSERT INTO V_TA_UNIDAD (IDUNIDAD, DESCRIPCION) VALUES ('UN', 'Unidad')");
        const QStringList clases = {"Lista", "Mayorista", "Minorista", "Oferta", "Distribuidor", "Web", "Compulsa", "Especial"};
        for (int k = 0; k < clases.size(); ++k) Config(QString("NOM_PCLASE%1").arg(k + 1), clases[k]);
        Config("ClasePrecioVenta", "1");
        Config("CantidadDecimalesArticulos", "2");
        Config("GRP_Deshabilitado", "1");
        // Another article, which the repeat checks must tell apart.
        Inserta("9", "OTRO", QString(), 1);
        const Codigos& c = std::get<1>(GetParam()) ? kMixto : kDigitos;
        codigo = c.codigo;
        barra = c.barra;
    }
    void TearDown() override
    {
        planilla.reset();
        Libera();
        if (!m_iniExistia) QFile::remove(ExtIni::RutaArchivo(QStringLiteral("ZM400qt.INI")));
        ArticulosTest::TearDown();
    }
    static void Libera()
    {
        ArticuloSuper::Liberar();
        ArtAlta::Liberar();
        ModSQL::Reset();
        Articulos::ResetArticulos();
        ModGruposEmp::ResetModGruposEmp();
        LiberaDisplay();
    }

    // A fixture row: the code and barcode in their stored form.
    void Inserta(const QString& cod, const QString& desc, const QString& bar, double costo)
    {
        db->exec(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD, COSTO, PRECIO1, CODIGOBARRA, "
                                "SUSPENDIDO) VALUES (%1, %2, 'UN', %3, %3, %4, 0)")
                     .arg(Sql(CodigoGuardado::Articulo(cod)), Sql(desc), QString::number(costo),
                          bar.isEmpty() ? QStringLiteral("NULL") : Sql(CodigoGuardado::Articulo(bar))));
    }

    // ---- the writers: each leaves an article with a cost of 10 and the barcode, and sets `codigo`
    // to the code the operator would type for it.

    void Escribe(Escritor e)
    {
        switch (e) {
        case Escritor::Planilla: {
            Inserta(codigo, "YERBA", QString(), 10);
            Planilla();
            EditaCelda(codigo, "CodigoBarra", barra);
            break;
        }
        case Escritor::Retail: {
            ArticuloSuper& a = ArticuloSuper::Global();
            a.TxtFields[0].Texto = codigo;
            a.EsAlta = true;
            a.EsModificacion = false;
            a.SetTexto("descripcion", "YERBA");
            a.SetTexto("IdUnidad", "UN");
            a.SetTexto("Costo", "10");
            a.SetTexto("CodigoBarra", barra);
            ASSERT_TRUE(a.GrabaArticulo()) << TestOperator().messages().join("|").toStdString();
            break;
        }
        case Escritor::Estandar: {
            auto a = std::make_unique<Estandar>();
            a->Form_Load();
            a->TxtFields[0].Texto = codigo;
            a->CampoValida(a->TxtFields[0]);
            ASSERT_TRUE(a->mAlta);
            a->SetTexto("descripcion", "YERBA");
            a->SetTexto("IdUnidad", "UN");
            a->SetTexto("Costo", "10");
            a->SetTexto("precio1", "10");
            a->SetTexto("CodigoBarra", barra);
            a->UtilVek1_click("grabar");
            ASSERT_FALSE(a->mHayError) << TestOperator().messages().join("|").toStdString();
            break;
        }
        case Escritor::AltaNueva:
        case Escritor::AltaExistente: {
            if (e == Escritor::AltaExistente) Inserta(codigo, "YERBA", barra, 5);
            ArtAlta& a = ArtAlta::Global();
            a.Replica = [](const QString&) {};
            a.BuscaArticulo = [] { return QString(); };
            a.BuscaCodigoTabla = [](const QString&) { return QString(); };
            a.Form_Load();
            a.DesdeConsulta = true;
            a.TxtFields[ArtAlta::iCodigo].Texto = barra;
            a.SetTexto("Descripcion", "YERBA");
            a.SetTexto("IdUnidad", "UN");
            a.SetTexto("Costo", "10");
            a.SetTexto("Precio", "12");
            a.CmdAlta_Click();
            ASSERT_FALSE(a.HayError) << TestOperator().messages().join("|").toStdString();
            // A new article takes the next free code.
            if (e == Escritor::AltaNueva)
                codigo = db->scalar("SELECT TRIM(IDARTICULO) FROM V_MA_ARTICULOS WHERE DESCRIPCION = 'YERBA'").toString();
            break;
        }
        case Escritor::Matriz: {
            Inserta(codigo, "CAMISA", QString(), 10);
            ArtTalles t;
            t.pCodArtPadre = codigo;
            t.pDescPadre = "CAMISA";
            t.Form_Load();
            t.txtNombreTalle = "S";
            t.cmdNuevoTalle_Click();
            t.txtNombre = "ROJO";
            t.cmdSelColor_Click(255);
            t.cmdNuevoColor_Click();
            for (auto* l : {&t.LstSexo, &t.lstTalles, &t.lstColores})
                for (ArtTalles::Item& i : *l) i.Checked = QStringList{"U", "S", "ROJO"}.contains(i.Key.isEmpty() ? i.Text : i.Key);
            t.SeleccionaTab(3);
            ASSERT_TRUE(t.EditaCelda(1, ArtTalles::ColBarra, barra)) << TestOperator().messages().join("|").toStdString();
            TestOperator().answerMsgBox(MsgBoxResult::OK);
            t.cmdGrabarArticulos_Click();
            ASSERT_EQ(TestOperator().messages().back(), "Grabado correctamente!");
            // The child is the article the barcode belongs to.
            codigo = t.MSFlexGrid1.TextMatrix(1, ArtTalles::ColCodigo).trimmed();
            ASSERT_FALSE(codigo.isEmpty());
            // The sheet lists active articles; whether the matrix suspends a child is its own rule.
            db->exec("UPDATE V_MA_ARTICULOS SET SUSPENDIDO = 0 WHERE IDARTICULO = " + Sql(Almacenado()));
            break;
        }
        case Escritor::Borrador: {
            // The master prices of the article staged in the draft, applied by its barcode as typed.
            Inserta(codigo, "YERBA", barra, 5);
            db->exec(QStringLiteral("INSERT INTO V_MA_PRECIOS_BORRADOR (IDARTICULO, TIPOLISTA, IDLISTA, NOMBRE, USUARIO, COSTO, "
                                    "PRECIO1) VALUES (%1, 'B', '', 'Lista Base', 'ANA', 10, 12)")
                         .arg(Sql(CodigoGuardado::Articulo(codigo))));
            BorradorPrecios b;
            GrillaFija g;
            g.celdas = {{"", "EAN"}, {"1", barra}};
            TestOperator().answerMsgBox(MsgBoxResult::Yes);
            b.Aplicar(g);
            ASSERT_EQ(db->count("V_MA_PRECIOS_BORRADOR"), 0) << TestOperator().messages().join("|").toStdString();
            break;
        }
        }
        TestOperator().clear();
        Libera();
        planilla.reset();
    }

    // ---- the sheet -----------------------------------------------------------------------------

    Frm_PlanillaEdt& Planilla(const QString& desde = QString())
    {
        planilla = std::make_unique<Frm_PlanillaEdt>();
        planilla->Form_Load();
        planilla->show();
        planilla->TxtFields[planilla->IndiceCampo("CodigoDesde")]->setText(desde);
        planilla->TxtFields[planilla->IndiceCampo("CodigoHasta")]->setText(desde);
        planilla->CmdCargar_Click();
        return *planilla;
    }
    KxFlexGrid* Grilla() { return planilla->GrillaPlanilla; }
    int FilaDe(const QString& cod)
    {
        const int c = planilla->ColId("IDARTICULO");
        for (int r = 1; r < Grilla()->Rows(); ++r)
            if (c >= 0 && Grilla()->TextMatrix(r, c).trimmed() == cod) return r;
        return -1;
    }
    // A cell typed and confirmed with Enter, as the operator does it.
    void EditaCelda(const QString& cod, const QString& titulo, const QString& texto)
    {
        const int c = planilla->ColId(titulo);
        ASSERT_GE(c, 0) << qPrintable(titulo);
        const int r = FilaDe(cod);
        ASSERT_GE(r, 1) << qPrintable(cod);
        Grilla()->setRow(r);
        Grilla()->setCol(c);
        QTest::keyClick(Grilla(), texto.isEmpty() ? Qt::Key_Space : Qt::Key(texto.at(0).unicode()));
        ASSERT_FALSE(planilla->EditorCelda->isHidden());
        planilla->EditorCelda->setText(texto);
        QTest::keyClick(planilla->EditorCelda, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    // ---- the code search control ---------------------------------------------------------------

    QStringList BuscaConControl(const QString& texto)
    {
        QWidget form;
        form.resize(700, 500);
        auto* campo = new QLineEdit(&form);
        SetTag(campo, QStringLiteral("V_MA_ARTICULOS"));
        auto* ctl = new BusquedaCodigo(&form);
        ctl->hide();
        const QString cadena = QStringLiteral("PROVIDER=SQLOLEDB;Server=#SQLITE;Database =") + db->path() +
                               QStringLiteral(";UId=EMPRESA;Pwd=secreto;");
        for (QChar ch : texto) {
            campo->setText(campo->text() + ch);
            ctl->setGConnString(cadena);
            ctl->Buscar = campo->text();
            const int tecla = ch.isDigit()    ? Qt::Key_0 + (ch.unicode() - '0')
                              : ch.isLetter() ? Qt::Key_A + (ch.toUpper().unicode() - 'A')
                                              : Qt::Key_Space;
            Rt_BusquedaCodigo::MostrarBusquedaCodigo(ctl, campo, Rt_BusquedaCodigo::TeclaVirtual(tecla, Qt::NoModifier), "0");
        }
        QStringList out;
        for (int i = 0; i < ctl->LstBusqueda->count(); ++i) out << ctl->CodigoDeFila(i);
        return out;
    }

    QString Almacenado() const { return CodigoGuardado::Articulo(codigo); }
    QString Mensajes() const { return TestOperator().messages().join("|"); }

    QString codigo, barra;
    std::unique_ptr<Frm_PlanillaEdt> planilla;

private:
    bool m_iniExistia = false;
};

TEST_P(CodigosGuardados, EveryReaderFindsWhatTheWriterStored)
{
    const Escritor escritor = std::get<0>(GetParam());
    ASSERT_NO_FATAL_FAILURE(Escribe(escritor));
    ASSERT_EQ(db->count("V_MA_ARTICULOS", "IDARTICULO = " + Sql(Almacenado()) + " AND CODIGOBARRA = " +
                                              Sql(CodigoGuardado::Articulo(barra))),
              1)
        << "the article as written: "
        << db->scalar("SELECT '[' || IDARTICULO || '] [' || IFNULL(CODIGOBARRA, '') || ']' FROM V_MA_ARTICULOS "
                      "WHERE DESCRIPCION <> 'OTRO'")
               .toString()
               .toStdString();

    {
        SCOPED_TRACE("ExisteArticulo");
        for (const QString& tipeado : {codigo, barra}) {
            QString c = tipeado;
            RecordsetPtr rs;
            EXPECT_TRUE(ModArticulos::ExisteArticulo(c, rs, true)) << tipeado.toStdString();
            EXPECT_EQ(c, Almacenado()) << tipeado.toStdString();
        }
    }
    {
        SCOPED_TRACE("code search control");
        EXPECT_TRUE(BuscaConControl(codigo).contains(codigo)) << BuscaConControl(codigo).join("|").toStdString();
    }
    {
        SCOPED_TRACE("sheet code range");
        Planilla(codigo);
        ASSERT_EQ(Grilla()->Rows(), 2) << Mensajes().toStdString();
        EXPECT_EQ(FilaDe(codigo), 1);
        planilla.reset();
    }
    {
        SCOPED_TRACE("voucher article lookup");
        clsTotales t;
        for (const QString& tipeado : {codigo, barra}) {
            std::int16_t clase = 0;
            QString fecha = "15/01/2026";
            EXPECT_EQ(t.ImporteLista("", clase, tipeado, fecha), Currency::fromInt(10)) << tipeado.toStdString();
        }
        EXPECT_TRUE(TestOperator().messages().isEmpty()) << Mensajes().toStdString();
    }
    TestOperator().clear();
    const QString otro = CodigoGuardado::Articulo("9");
    {
        SCOPED_TRACE("retail form repeat check");
        ArticuloSuper& a = ArticuloSuper::Global();
        a.TxtFields[0].Texto = "9";
        a.CampoValida(a.TxtFields[0]);
        ASSERT_TRUE(a.EsModificacion) << Mensajes().toStdString();
        a.SetTexto("CodigoBarra", barra);
        TestOperator().answerMsgBox(MsgBoxResult::OK);
        a.UtilVek1_click("GRABAR");
        EXPECT_TRUE(Mensajes().contains("El Codigo de barras se repite en el artículo " + codigo)) << Mensajes().toStdString();
        EXPECT_TRUE(db->scalar("SELECT CODIGOBARRA FROM V_MA_ARTICULOS WHERE IDARTICULO = " + Sql(otro)).isNull());
        TestOperator().clear();
        Libera();
    }
    {
        SCOPED_TRACE("standard form repeat check");
        auto a = std::make_unique<Estandar>();
        a->Form_Load();
        a->TxtFields[0].Texto = "9";
        a->CampoValida(a->TxtFields[0]);
        ASSERT_TRUE(a->mModificacion) << Mensajes().toStdString();
        a->SetTexto("CodigoBarra", barra);
        TestOperator().answerMsgBox(MsgBoxResult::OK);
        a->UtilVek1_click("grabar");
        EXPECT_TRUE(Mensajes().contains("El código de barras se repite en el artículo " + codigo)) << Mensajes().toStdString();
        EXPECT_TRUE(db->scalar("SELECT CODIGOBARRA FROM V_MA_ARTICULOS WHERE IDARTICULO = " + Sql(otro)).isNull());
        TestOperator().clear();
    }
    {
        SCOPED_TRACE("sheet repeat check");
        Planilla();
        TestOperator().answerMsgBox(MsgBoxResult::OK);
        EditaCelda("9", "CodigoBarra", barra);
        EXPECT_TRUE(Mensajes().startsWith("El código de barras se repite en el artículo " + codigo)) << Mensajes().toStdString();
        EXPECT_TRUE(db->scalar("SELECT CODIGOBARRA FROM V_MA_ARTICULOS WHERE IDARTICULO = " + Sql(otro)).isNull());
    }
}

std::vector<Parametro> Casos()
{
    std::vector<Parametro> v;
    for (Escritor e : {Escritor::Planilla, Escritor::Retail, Escritor::Estandar, Escritor::AltaNueva, Escritor::AltaExistente,
                       Escritor::Matriz, Escritor::Borrador})
        for (bool mixto : {false, true})
            // The quick entry gives a new article a free number: no mixed code of its own.
            if (!(mixto && e == Escritor::AltaNueva)) v.emplace_back(e, mixto);
    return v;
}

INSTANTIATE_TEST_SUITE_P(Escritores, CodigosGuardados, ::testing::ValuesIn(Casos()),
                         [](const ::testing::TestParamInfo<Parametro>& i) {
                             return std::string(Nombre(std::get<0>(i.param))) + (std::get<1>(i.param) ? "Mixed" : "Digits");
                         });

} // namespace

} // namespace test_codigos_guardados
