#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QApplication>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "EnPantalla.h"
#include "articles/standard/Articulo.h"
#include "articles/ArticulosFixture.h"
#include "ExtConsulta.h"
#include "ExtIni.h"
#include "ExtSistema.h"
#include "ExtUtil.h"
#include "ModFormato.h"
#include "articles/window/FormularioArticulo.h"
#include "articles/window/ModAbrirArticulo.h"
#include "VentanasRelacionadas.h"
#include "articles/standard/frmMA_Articulos.h"
#include "articles/variants/frmArtTalles.h"
#include "articles/window/CajaImagenArticulo.h"

namespace test_articulo_std {

namespace {

// The fixture has a helper of the same name as the state class.
using Estandar = ::Articulo;
using Grilla = ::Articulo::Grilla;

// The standard form over a database with one composed article that uses every side tab: a
// component and a free-text component, a task, two categories, stock limits in two deposits, a
// reverse unit equivalence, custom fields, related documents and a picture in the images folder.
class ArticuloStd : public ArticulosTest {
protected:
    void SetUp() override
    {
        qputenv("TARVEL_PROGRAM_DIR", programa.path().toUtf8());
        ArticulosTest::SetUp();
        Articulos::ResetArticulos();
        VentanasRelacionadas::Reset();
        Config("CantidadDecimalesArticulos", "2");
        Config("UsaTareasEnArticulos", "SI");
        Config("RutaImagenes", imagenes.path() + "/");
        db->exec("INSERT INTO TA_USUARIOS (NOMBRE) VALUES ('ANA')");
        db->exec("INSERT INTO V_TA_UNIDAD (IDUNIDAD, DESCRIPCION) VALUES ('UN', 'Unidad')");
        db->exec("INSERT INTO V_TA_UNIDAD (IDUNIDAD, DESCRIPCION) VALUES ('KG', 'Kilo')");
        for (const char* c : {"P_COLOR VARCHAR(20)", "p_peso REAL", "P_ACTIVO VARCHAR(10)", "XP_OTRO VARCHAR(5)"})
            db->exec(QStringLiteral("ALTER TABLE V_MA_ARTICULOS ADD COLUMN ") + c);
        Articulo("MESA", "UN", 100.5,
                 "CODIGOBARRA, IDRUBRO, PRECIO1, PRECIO2, PROCEDENCIA, USASERIE, PESABLE, EXENTO, INSUMOSPORPORCENTAJE, "
                 "ACTUALIZACOSTO, UD_CPRA, UMCB1, UMCB2, UMCB3, UMCB4, CODIGOBARRA1, URL1, NOTAS, OBSERVACIONES, "
                 "P_COLOR, p_peso, P_ACTIVO, XP_OTRO, TASAIVA, KILOS, FHALTA",
                 "'7791234567890', 'R1', 150, 181.5, 'produccion', 1, 1, NULL, 0, 1, 'KG', 'UN', 'UN', 'UN', 'UN', "
                 "'B1', 'http://x/mesa', 'nota de calidad', 'obs', 'rojo', NULL, 'Verdadero', 'n', 21, 12.5, "
                 "'2024-03-05T00:00:00'");
        Articulo("TAB", "UN", 10.5);
        db->exec("INSERT INTO V_MA_INSUMOS (IDARTICULO, IDARTICULOINSUMO, IDUNIDADINSUMO, CANTIDAD, CLASEPR) VALUES "
                 "('MESA', 'TAB', 'UN', 2, 0), ('MESA', '*TORNILLOS', 'UN', 3, 0)");
        db->exec("INSERT INTO V_TA_Tareas (IdTarea, Descripcion, ValorCosto) VALUES (7, 'CORTE', 10)");
        db->exec("INSERT INTO V_MA_INSUMOSTAREAS (IDARTICULO, IdTarea, Descripcion, Minutos, Segundos) VALUES "
                 "('MESA', 7, 'CORTE', 90, 0)");
        db->exec("INSERT INTO V_TA_CATEGORIAARTICULO (IDCATEGORIA, DESCRIPCION) VALUES ('C1', 'Muebles'), ('C2', 'Madera')");
        db->exec("INSERT INTO V_MA_ARTCATREL (IDARTICULO, IDCATEGORIA) VALUES ('MESA', 'C1'), ('MESA', 'C2')");
        db->exec("INSERT INTO V_TA_DEPOSITO_MM (IDARTICULO, IDDEPOSITO, MINIMO, MAXIMO) VALUES "
                 "('MESA', '1', 5, 10), ('MESA', '2', 7, 20)");
        Equiv("MESA", "UN", "KG", "4");
        documento = programa.path() + "/plano.txt";
        QFile f(documento);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("plano");
        f.close();
        db->exec(QStringLiteral("INSERT INTO V_MA_ARTICULOS_REL (IDARTICULO, RUTA_ARCHIVO, OBSERVACIONES) VALUES "
                                "('MESA', %1, 'el plano'), ('MESA', '/no/existe.pdf', 'perdido')")
                     .arg(Sql(documento)));
        QImage img(40, 20, QImage::Format_RGB32);
        img.fill(Qt::red);
        foto = imagenes.path() + "/MESA.jpg";
        EXPECT_TRUE(img.save(foto, "JPG"));
    }
    void TearDown() override
    {
        VentanasRelacionadas::Reset();
        ExtSistema::SetShellHook({});
        ExtConsulta::SetRespuesta({});
        Articulo::FrmArtTalles() = {};
        Articulos::ResetArticulos();
        ArticulosTest::TearDown();
        qunsetenv("TARVEL_PROGRAM_DIR");
    }
    static std::unique_ptr<Estandar> Cargado()
    {
        auto a = std::make_unique<Estandar>();
        a->Form_Load();
        return a;
    }
    static void Abre(Estandar& a, const QString& codigo)
    {
        a.TxtFields[0].Texto = codigo;
        a.TxtFields_KeyDown(0, 13, 0);
    }
    // The window shown and the article's code typed into it with Enter.
    static void AbrePorTeclado(frmMA_Articulos& frm, const char* codigo)
    {
        frm.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frm));
        frm.TxtFields[0]->setFocus();
        QTest::keyClicks(frm.TxtFields[0], codigo);
        QTest::keyClick(frm.TxtFields[0], Qt::Key_Return);
    }
    static QStringList FilaDe(const Grilla& g, int fila)
    {
        QStringList r;
        for (int c = 0; c < g.Cols; ++c)
            r << g.TextMatrix(fila, c);
        return r;
    }

    QTemporaryDir programa, imagenes;
    QString documento, foto;
};

// ---- an article opened by code -------------------------------------------------------------------

TEST_F(ArticuloStd, OpenedByCodeTheStateShowsEveryPart)
{
    auto a = Cargado();
    ASSERT_EQ(a->TxtFields.size(), 75);
    ASSERT_EQ(a->ChkFields.size(), 15);
    Abre(*a, "MESA");
    EXPECT_TRUE(a->mModificacion);
    EXPECT_FALSE(a->mAlta);
    // Bound fields, amounts with the article decimals, the date of creation.
    EXPECT_EQ(a->TxtFields[1].Texto, "MESA");
    EXPECT_EQ(a->Texto("codigobarra"), "7791234567890");
    EXPECT_EQ(a->Texto("IDRUBRO"), "R1");
    // The prices as the rounding of the price computation rewrites them: plain decimal text.
    EXPECT_EQ(a->Texto("precio1"), EnPantalla("150.00"));
    EXPECT_EQ(a->Texto("Precio2"), EnPantalla("181.50"));
    EXPECT_EQ(a->Texto("URL1"), "http://x/mesa");
    EXPECT_EQ(a->Texto("Notas"), "nota de calidad");
    EXPECT_EQ(a->Texto("FhAlta"), "05/03/2024");
    EXPECT_EQ(a->Texto("CODIGOBARRA1"), "B1");
    EXPECT_EQ(a->txtCodigoBarra, "7791234567890");
    EXPECT_EQ(a->lblTitulo, "MESA ¦ MESA");
    // The descriptions beside the coded fields.
    EXPECT_EQ(a->lblDesc[2].Texto, "Unidad"); // IdUnidad
    EXPECT_EQ(a->lblDesc[8].Texto, "Kilo");   // UD_CPRA
    // Production: the box ticked, the origin locked with its mark.
    EXPECT_EQ(a->ChkProduccion, 1);
    EXPECT_EQ(a->Texto("Procedencia"), "PRODUCCION");
    EXPECT_FALSE(a->CampoDe("Procedencia")->Enabled);
    // Flags.
    EXPECT_EQ(a->CheckDe("UsaSerie")->Value, 1);
    EXPECT_EQ(a->CheckDe("Pesable")->Value, 1);
    EXPECT_EQ(a->CheckDe("Exento")->Value, 0);
    EXPECT_EQ(a->CheckDe("Suspendido")->Value, 0);
    // Components: the free-text one split into "*" and its text; the priced one valued.
    EXPECT_EQ(a->MSFlexGrid2.Rows(), 3);
    EXPECT_EQ(FilaDe(a->MSFlexGrid2, 0), (QStringList{"Codigo", "Descripción", "UD", "Cant.", "ClasePr", "Costo"}));
    EXPECT_EQ(FilaDe(a->MSFlexGrid2, 1), (QStringList{"TAB", "TAB", "UN", "2", "0", EnPantalla("21.00")}));
    EXPECT_EQ(FilaDe(a->MSFlexGrid2, 2).mid(0, 4), (QStringList{"*", "TORNILLOS", "UN", "3"}));
    // Tasks: 90 minutes at 10 an hour.
    EXPECT_EQ(a->MSFlexGrid4.Rows(), 2);
    EXPECT_EQ(FilaDe(a->MSFlexGrid4, 1).mid(0, 4), (QStringList{"7", "CORTE", "90", "0"}));
    EXPECT_EQ(gExtUtil().ValorCurrency(a->MSFlexGrid4.TextMatrix(1, 4)).toString(), "15");
    EXPECT_TRUE(a->mTareasCargadas);
    // The automatic cost takes the components and the labour.
    EXPECT_EQ(a->chkCosto, 1);
    EXPECT_EQ(a->lblCosto, EnPantalla("36.00"));
    EXPECT_EQ(a->Texto("CostoInsumos"), EnPantalla("36.00"));
    EXPECT_EQ(a->Texto("Costo"), EnPantalla("36.00"));
    // Categories.
    EXPECT_EQ(a->Texto("IdCategoria"), "Muebles, Madera, ");
    ASSERT_EQ(a->mCategorias.size(), 4);
    EXPECT_EQ(a->mCategorias[1].toString(), "C1");
    EXPECT_EQ(a->mCategorias[2].toString(), "C2");
    EXPECT_TRUE(a->mCategorias[3].isNull());
    // Stock limits summed over the deposits; the purchase coefficient from the reverse row.
    EXPECT_EQ(a->Texto("PuntoPedido"), "12");
    EXPECT_EQ(a->Texto("PuntoMaximo"), "30");
    EXPECT_EQ(gExtUtil().ValorCurrency(a->TxtCoeficiente[0].Texto).toString(), "0.25");
    // Custom fields: in column order, a lower-case prefix too, Null empty, "Verdadero" as 1.
    EXPECT_EQ(a->MSFlexGrid5.Rows(), 4);
    EXPECT_EQ(FilaDe(a->MSFlexGrid5, 0), (QStringList{"Campo", "Valor"}));
    EXPECT_EQ(FilaDe(a->MSFlexGrid5, 1), (QStringList{"COLOR", "rojo"}));
    EXPECT_EQ(FilaDe(a->MSFlexGrid5, 2), (QStringList{"peso", ""}));
    EXPECT_EQ(FilaDe(a->MSFlexGrid5, 3), (QStringList{"ACTIVO", "1"}));
    // Related documents: both kept, only the one that exists listed.
    ASSERT_EQ(a->mDocumentos.size(), 3);
    EXPECT_EQ(a->mDocumentos[2].Ruta, "/no/existe.pdf");
    ASSERT_EQ(a->ListView1.size(), 1);
    EXPECT_EQ(a->ListView1[0].Ruta, documento);
    EXPECT_EQ(a->ListView1[0].Observaciones, "el plano");
    EXPECT_FALSE(a->ListView1[0].Icono.isNull());
    // The picture found in the images folder, its path now in the field.
    EXPECT_FALSE(a->imglogo.isNull());
    EXPECT_TRUE(a->Texto("RutaImagen").endsWith("MESA.jpg"));
    // The detail is on: code locked, save and cancel offered.
    EXPECT_FALSE(a->TxtFields[0].Enabled);
    EXPECT_TRUE(a->TxtFields[1].Enabled);
    EXPECT_TRUE(a->GrabarEnabled);
    EXPECT_FALSE(a->NuevoEnabled);
    EXPECT_TRUE(a->TabEnabled[Estandar::TabInsumos]);
    EXPECT_TRUE(a->CmdUnidadesDeMedidaEnabled);
}

TEST_F(ArticuloStd, OpenedByCodeTheWindowShowsTheSameOffscreen)
{
    frmMA_Articulos frm;
    ASSERT_EQ(frm.TxtFields.size(), 75);
    // Every free text takes at most what its column holds.
    EXPECT_EQ(MasAnchosQueSuColumna(frm, *db), QStringList());
    EXPECT_EQ(frm.TxtFields[19]->property("DataField").toString(), "RutaImagen");
    EXPECT_EQ(frm.SSTab1->count(), 6);
    EXPECT_EQ(frm.SSTab1->tabText(5), "&Planilla");
    EXPECT_EQ(frm.SSTab2->tabText(1), "Precios  (F12)");
    EXPECT_EQ(frm.SSTab3->tabText(2), "Pide Medidas");
    EXPECT_FALSE(frm.SSTab1->isTabEnabled(4));
    frm.SetTextoCodigo("MESA");
    frm.pLlamadaInterna = true;
    frm.Form_Activate();
    EXPECT_EQ(frm.TxtFields[1]->text(), "MESA");
    EXPECT_EQ(frm.TxtFields[10]->text(), EnPantalla("150.00"));
    EXPECT_EQ(frm.TxtFields[68]->text(), "PRODUCCION");
    EXPECT_FALSE(frm.TxtFields[68]->isEnabled());
    EXPECT_TRUE(frm.ChkFields[1]->isChecked());
    EXPECT_TRUE(frm.ChkFields[5]->isChecked());
    EXPECT_FALSE(frm.ChkFields[3]->isChecked());
    EXPECT_TRUE(frm.ChkProduccion->isChecked());
    EXPECT_TRUE(frm.chkCosto->isChecked());
    EXPECT_EQ(frm.lblTitulo->text(), "MESA ¦ MESA");
    EXPECT_TRUE(frm.SSTab1->isTabEnabled(4));
    ASSERT_EQ(frm.MSFlexGrid2->rowCount(), 3);
    EXPECT_EQ(frm.MSFlexGrid2->item(0, 1)->text(), "Descripción");
    EXPECT_EQ(frm.MSFlexGrid2->item(1, 5)->text(), EnPantalla("21.00"));
    EXPECT_EQ(frm.MSFlexGrid2->item(2, 0)->text(), "*");
    EXPECT_EQ(frm.MSFlexGrid2->item(2, 1)->text(), "TORNILLOS");
    ASSERT_EQ(frm.MSFlexGrid4->rowCount(), 2);
    EXPECT_EQ(frm.MSFlexGrid4->item(1, 1)->text(), "CORTE");
    ASSERT_EQ(frm.MSFlexGrid5->rowCount(), 4);
    EXPECT_EQ(frm.MSFlexGrid5->item(1, 0)->text(), "COLOR");
    EXPECT_EQ(frm.MSFlexGrid5->item(1, 1)->text(), "rojo");
    ASSERT_EQ(frm.ListView1->topLevelItemCount(), 1);
    EXPECT_EQ(frm.ListView1->topLevelItem(0)->text(0), documento);
    EXPECT_EQ(frm.ListView1->topLevelItem(0)->text(1), "el plano");
    EXPECT_FALSE(frm.PicLogo->pixmap().isNull());
    EXPECT_EQ(frm.txtCodigoBarra->text(), "7791234567890");
    EXPECT_EQ(frm.TxtFields[33]->text(), "Muebles, Madera, ");
    EXPECT_EQ(frm.Notas->toPlainText(), "nota de calidad");
    EXPECT_EQ(frm.Observaciones->toPlainText(), "obs");
    // Every field and flag shows what the state holds.
    const Estandar& a = frm.Modelo();
    for (int i = 0; i < 75; ++i)
        EXPECT_EQ(frm.TxtFields[i]->text(), a.TxtFields[i].Texto) << i;
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(frm.ChkFields[i]->isChecked(), a.ChkFields[i].Value != 0) << i;
    for (int r = 0; r < a.MSFlexGrid4.Rows(); ++r)
        for (int c = 0; c < a.MSFlexGrid4.Cols; ++c)
            EXPECT_EQ(frm.MSFlexGrid4->item(r, c)->text(), a.MSFlexGrid4.TextMatrix(r, c));
    // A tip put on a field from outside (the draft marks) survives the next refresh.
    frm.TxtFields[10]->setToolTip("125.00");
    frm.Refresca();
    EXPECT_EQ(frm.TxtFields[10]->toolTip(), "125.00");
    // A note typed in its box reaches the state.
    frm.Notas->setPlainText("linea 1\nlinea 2");
    EXPECT_EQ(a.Texto("Notas"), "linea 1\nlinea 2");
}

TEST_F(ArticuloStd, FlagsAreSetInIndexOrderAndSizeDefaultsFollowTheArticle)
{
    db->exec("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'TallesHabilitados', 'S,M,L')");
    Articulo("TRES", "UN", 1, "USALOTE, PERECEDERO, USATALLE, TALLEDEFAULT, SEXODEFAULT", "1, 1, 1, 'XL', 'i'");
    Articulo("DOS", "UN", 1, "USALOTE, PERECEDERO, TALLEDEFAULT", "1, 1, 'M'");
    Articulo("TALLE", "UN", 1, "USATALLE, TALLEDEFAULT", "1, 'M'");
    auto a = Cargado();
    Abre(*a, "TRES");
    EXPECT_EQ(a->CheckDe("UsaTalle")->Value, 1);
    EXPECT_EQ(a->CheckDe("UsaLote")->Value, 0);
    EXPECT_EQ(a->CheckDe("Perecedero")->Value, 0);
    EXPECT_TRUE(a->Tab3Enabled[Estandar::SubUsaTalle]);
    EXPECT_EQ(a->dpdTalle.ListIndex, 0); // "XL" is not among the enabled sizes
    EXPECT_EQ(a->dpdSexo.ListIndex, 1);
    a->Inicializa();
    Abre(*a, "DOS");
    EXPECT_EQ(a->CheckDe("Perecedero")->Value, 1);
    EXPECT_EQ(a->CheckDe("UsaLote")->Value, 0);
    EXPECT_FALSE(a->Tab3Enabled[Estandar::SubUsaTalle]);
    a->Inicializa();
    a->dpdTalle.ListIndex = 2;
    Abre(*a, "TALLE");
    EXPECT_EQ(a->dpdTalle.ListIndex, 1);
    EXPECT_EQ(a->SubTab3, Estandar::SubUsaTalle);
    // A flag for measures hides the perishable box and the expiry days.
    a->CheckDe("PideMedidas")->Value = 1;
    a->ChkFields_Click(a->IndiceCheck("PideMedidas"));
    EXPECT_FALSE(a->ChkFields[4].Visible);
    EXPECT_FALSE(a->TxtDiasCaducidadVisible);
    EXPECT_EQ(a->SubTab3, Estandar::SubPideMedidas);
}

TEST_F(ArticuloStd, TheWindowIsDrivenFromTheKeyboard)
{
    frmMA_Articulos frm;
    AbrePorTeclado(frm, "MESA");
    EXPECT_EQ(frm.TxtFields[1]->text(), "MESA");
    EXPECT_FALSE(frm.TxtFields[0]->isEnabled());
    // F12 goes to the prices.
    QTest::keyClick(frm.TxtFields[1], Qt::Key_F12);
    EXPECT_EQ(frm.SSTab2->currentIndex(), 1);
    // On the components tab a digit typed on a quantity opens the editor; Enter accepts it.
    frm.SSTab1->setCurrentIndex(4);
    QTableWidget* g = frm.MSFlexGrid2;
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(g->item(1, 3)).center());
    QTest::keyClicks(g, "5");
    ASSERT_TRUE(frm.TxtEdit2->isVisible());
    QTest::keyClick(frm.TxtEdit2, Qt::Key_Return);
    EXPECT_EQ(g->item(1, 3)->text(), "5");
    EXPECT_EQ(g->item(1, 5)->text(), EnPantalla("52.50"));
    frm.hide();
}

TEST_F(ArticuloStd, RoundedPricesShowTheConfiguredDecimalsAndAreKeptExact)
{
    // Prices rounded up to a step of 0.05.
    Articulos::gRedondeoArticulos = 0.05f;
    Articulos::gDecimalesArticulos = 2;
    frmMA_Articulos frm;
    AbrePorTeclado(frm, "MESA");
    QTest::keyClick(frm.TxtFields[1], Qt::Key_F12);
    ASSERT_EQ(frm.SSTab2->currentIndex(), 1);
    // A price typed off the step, confirmed with Enter: rounded, and shown as every amount is.
    QLineEdit* precio2 = frm.TxtFields[11];
    ASSERT_TRUE(precio2->isVisible());
    precio2->setFocus();
    precio2->selectAll();
    QTest::keyClicks(precio2, EnPantalla("1425.17"));
    QTest::keyClick(precio2, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(precio2->text(), EnPantalla("1425.20"));
    EXPECT_EQ(frm.TxtFields[10]->text(), EnPantalla("150.00"));
    EXPECT_EQ(frm.Modelo().Texto("Precio2"), EnPantalla("1425.20"));
    // The form's text reads back as the amount itself, so that what is stored does not change.
    EXPECT_EQ(gExtUtil().ValorCurrency(precio2->text()).toString(), "1425.2");
    frm.hide();
}

TEST_F(ArticuloStd, TheOpenerOpensTheStandardFormWhenRetailIsOff)
{
    const auto anterior = RegistroFormularios::InstalaFabrica(RegistroFormularios::Edicion::Estandar, {});
    InstalaFormularioArticulo();
    FormularioArticulo* f = RegistroFormularios::Formulario(RegistroFormularios::Edicion::Estandar);
    ASSERT_NE(dynamic_cast<frmMA_Articulos*>(f), nullptr);
    f->SetTextoCodigo("MESA");
    f->pLlamadaInterna = true;
    f->CampoValidaCodigo();
    EXPECT_EQ(static_cast<frmMA_Articulos*>(f)->Modelo().Texto("precio1"), EnPantalla("150.00"));
    // Draft mode hides the tabs the opener names.
    f->SetSolapaVisible(1, 4, false);
    f->SetSolapaVisible(2, 0, false);
    EXPECT_FALSE(static_cast<frmMA_Articulos*>(f)->SSTab1->isTabVisible(4));
    EXPECT_FALSE(static_cast<frmMA_Articulos*>(f)->SSTab2->isTabVisible(0));
    RegistroFormularios::LiberaFormulario(RegistroFormularios::Edicion::Estandar);
    RegistroFormularios::InstalaFabrica(RegistroFormularios::Edicion::Estandar, anterior);
}

TEST_F(ArticuloStd, TheSheetsOpenerShowsTheStandardFormModallyAndReleasesIt)
{
    const auto anterior = RegistroFormularios::InstalaFabrica(RegistroFormularios::Edicion::Estandar, {});
    InstalaFormularioArticulo();
    Config("retail", "NO");
    Articulos::gLlamadaInterna = true;
    Articulos::gLlamadaPrecios = true;
    Articulos::gCod = " MESA ";
    QString descripcion;
    int subTab = -1;
    bool modal = false;
    // The window is looked for until it is up inside its own loop: a fixed delay can run out
    // before a loaded machine shows it, and the window would then wait for ever.
    QTimer vigia;
    vigia.setInterval(10);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        auto* f = qobject_cast<frmMA_Articulos*>(QApplication::activeModalWidget());
        if (QThread::currentThread()->loopLevel() == 0 || !f || !f->isVisible())
            return;
        vigia.stop();
        modal = true;
        descripcion = f->TxtFields[1]->text();
        subTab = f->SSTab2->currentIndex();
        f->hide();
    });
    vigia.start();
    Articulos::AbrirFichaArticulo();
    vigia.stop();
    EXPECT_TRUE(modal);
    EXPECT_EQ(descripcion, "MESA");
    EXPECT_EQ(subTab, Estandar::SubPrecios);
    EXPECT_FALSE(RegistroFormularios::HayFormulario(RegistroFormularios::Edicion::Estandar));
    // In draft mode only the prices stay, under the draft's caption.
    Articulos::gBorrador = true;
    QString titulo;
    QVector<bool> solapas;
    bool limpiar = true;
    QTimer vigia2;
    vigia2.setInterval(10);
    QObject::connect(&vigia2, &QTimer::timeout, [&] {
        auto* f = qobject_cast<frmMA_Articulos*>(QApplication::activeModalWidget());
        if (QThread::currentThread()->loopLevel() == 0 || !f || !f->isVisible())
            return;
        vigia2.stop();
        titulo = f->windowTitle();
        for (int i = 0; i < 6; ++i)
            solapas << f->SSTab1->isTabVisible(i);
        for (int i = 0; i < 3; ++i)
            solapas << f->SSTab2->isTabVisible(i);
        limpiar = f->ChkLimpiar->isVisible();
        f->hide();
    });
    vigia2.start();
    Articulos::AbrirFichaArticulo();
    vigia2.stop();
    EXPECT_EQ(titulo, "Borrador de Cambios de Precios (MESA - MESA)");
    EXPECT_EQ(solapas, (QVector<bool>{true, false, false, false, false, true, false, true, false}));
    EXPECT_FALSE(limpiar);
    RegistroFormularios::InstalaFabrica(RegistroFormularios::Edicion::Estandar, anterior);
}

TEST_F(ArticuloStd, TheFormsInstallerOpensTheVariantMatrixFromTheSizeAndColourButton)
{
    InstalaFormularioArticulo();
    frmMA_Articulos frm;
    AbrePorTeclado(frm, "MESA");
    ASSERT_TRUE(frm.cmdTalles->isEnabled());
    QString padre;
    QTimer vigia;
    vigia.setInterval(10);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        auto* t = qobject_cast<frmArtTalles*>(QApplication::activeModalWidget());
        if (!t || !t->isVisible())
            return;
        vigia.stop();
        padre = t->Estado.pCodArtPadre;
        t->close();
    });
    vigia.start();
    QTest::mouseClick(frm.cmdTalles, Qt::LeftButton);
    vigia.stop();
    EXPECT_EQ(padre, "MESA");
    frm.hide();
}

TEST_F(ArticuloStd, ANewCodePreparesTheFormAndTheDisplayDetailsFollowTheArticle)
{
    auto a = Cargado();
    Abre(*a, "MESA");
    // Back to waiting, then a code that does not exist: a new article with an empty detail.
    a->Inicializa();
    Abre(*a, "NUEVO1");
    EXPECT_TRUE(a->mAlta);
    EXPECT_FALSE(a->mModificacion);
    EXPECT_EQ(a->TxtFields[0].Texto, "NUEVO1");
    EXPECT_TRUE(a->Texto("descripcion").isEmpty());
    EXPECT_TRUE(a->GrabarEnabled);
    EXPECT_FALSE(a->CmdUnidadesDeMedidaEnabled); // only for a stored article
    EXPECT_EQ(a->MSFlexGrid2.Rows(), 2);
    // An article without categories after one with them: the start state again.
    Articulo("SILLA", "UN", 5);
    a->Inicializa();
    Abre(*a, "MESA");
    a->Inicializa();
    Abre(*a, "SILLA");
    EXPECT_TRUE(a->Texto("IdCategoria").isEmpty());
    EXPECT_EQ(a->mCategorias.size(), 1);
    EXPECT_TRUE(a->mDocumentos.size() == 1 && a->ListView1.isEmpty());
    // Its own stock limits stay when it has no rows per deposit.
    EXPECT_EQ(a->Texto("PuntoPedido"), "0");
}

// ---- clearing ---------------------------------------------------------------------------------------

TEST_F(ArticuloStd, ClearingEmptiesOrKeepsValuesAndSwitchesTheDetailOff)
{
    auto a = Cargado();
    // The first start with no stored choice: the box becomes unticked and "0" is written.
    EXPECT_EQ(a->ChkLimpiar, 0);
    EXPECT_EQ(ExtIni().LeeIni("ZM400qt.INI", ModGlobal::gSeccionIni + "LimpiarPantallaDeArticulos", "Valor", "x"), "0");
    // Waiting for a code: only it is open, NUEVO and CERRAR offered, the inner tabs locked.
    EXPECT_TRUE(a->TxtFields[0].Enabled);
    EXPECT_FALSE(a->TxtFields[1].Enabled);
    EXPECT_TRUE(a->NuevoEnabled && a->CerrarEnabled);
    EXPECT_FALSE(a->GrabarEnabled || a->BorrarEnabled || a->CancelarEnabled);
    for (int t = 1; t <= 4; ++t)
        EXPECT_FALSE(a->TabEnabled[t]) << t;
    EXPECT_TRUE(a->TabEnabled[Estandar::TabPlanilla]);
    EXPECT_FALSE(a->SubTabEnabled[1] || a->SubTabEnabled[2]);
    EXPECT_EQ(a->lblClase[2], "3: Clase 3");
    // Without "Mantener valores" everything goes.
    Abre(*a, "MESA");
    a->Inicializa();
    EXPECT_TRUE(a->TxtFields[0].Texto.isEmpty());
    EXPECT_TRUE(a->Texto("descripcion").isEmpty());
    EXPECT_EQ(a->CheckDe("UsaSerie")->Value, 0);
    EXPECT_EQ(a->ChkProduccion, 0);
    EXPECT_EQ(a->chkCosto, 0);
    EXPECT_FALSE(a->mModificacion);
    EXPECT_TRUE(a->imglogo.isNull());
    EXPECT_EQ(a->mDocumentos.size(), 1);
    EXPECT_TRUE(a->ListView1.isEmpty());
    EXPECT_EQ(a->TxtCoeficiente[0].Texto, "0");
    // With it, the values stay except both barcodes and the supplier's code.
    a->ChkLimpiar = 1;
    a->ChkLimpiar_Click();
    Abre(*a, "MESA");
    a->SetTexto("CodigoArtProveedor", "PRV-1");
    a->Inicializa();
    EXPECT_EQ(a->ChkLimpiar, 1);
    EXPECT_EQ(a->Texto("descripcion"), "MESA");
    EXPECT_TRUE(a->Texto("CodigoBarra").isEmpty());
    EXPECT_TRUE(a->Texto("CodigoArtProveedor").isEmpty());
    EXPECT_FALSE(a->TxtFields[1].Enabled);
}

TEST_F(ArticuloStd, ClearingAppliesTheSettingsThatShapeTheForm)
{
    Config("NombreArticulos", "CODIGO DE ARTICULO");
    Config("ClasePrecioListaProv", "3");
    Config("MultiplesDescuentosArticulos", "SI");
    Config("UsaNroSerie", "no");
    Config("ART_RellenarCodigo", "SI");
    Config("ART_AnchoCodigo", "8");
    Config("NOM_PCLASE2", "Mayorista");
    Config("NOM_PCLASE3", "   ");
    Config("Clase2ConIVA", "SI");
    db->exec("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'UsaTareasEnArticulos'");
    auto a = Cargado();
    EXPECT_EQ(a->lblNombreArticulo, "Codigo De Articulo");
    // The supplier-list class is read after the first clearing: the next one hides its mark-up.
    EXPECT_TRUE(a->CampoDe("Utl_P3")->Visible);
    a->Inicializa();
    EXPECT_FALSE(a->CampoDe("Utl_P3")->Visible);
    EXPECT_TRUE(a->CampoDe("Utl_P2")->Visible);
    EXPECT_TRUE(a->CampoDe("Dto1")->Visible);
    EXPECT_FALSE(a->CheckDe("UsaSerie")->Visible);
    EXPECT_EQ(a->CodigoMaxLength, 8);
    EXPECT_EQ(a->NOM_PCLASE[1], "Mayorista");
    EXPECT_EQ(a->NOM_PCLASE[2], "Clase 3");
    EXPECT_EQ(a->lblClase[1], "2: Mayorista C/IVA");
    EXPECT_EQ(a->lblClase[0], "1: Clase 1 NETO");
    EXPECT_TRUE(a->Precio1Cian);
    // No sale class: the mark-up field and its label hidden and locked.
    EXPECT_FALSE(a->CampoDe("UTILIDAD")->Visible);
    EXPECT_FALSE(a->UtilidadLabelVisible);
    // No tasks: the grid and its title hidden, the components grid taller.
    EXPECT_FALSE(a->MSFlexGrid4Visible);
    EXPECT_EQ(a->MSFlexGrid2Alto, Estandar::AltoFormulario - 2800);
    // Not a timber yard: the measures tab and its flag hidden.
    EXPECT_FALSE(a->Tab3Visible[Estandar::SubPideMedidas]);
    EXPECT_FALSE(a->CheckDe("PideMedidas")->Visible);
}

TEST_F(ArticuloStd, GridLayoutsFollowTheGridWidthAndThePercentageMode)
{
    auto a = Cargado();
    EXPECT_EQ(a->MSFlexGrid2Anchos, (QVector<int>{992, 2992, 992, 992, 992, 992}));
    EXPECT_EQ(a->MSFlexGrid4Anchos, (QVector<int>{1291, 3291, 1291, 1291, 1291}));
    a->ChkInsumosPorPorcentaje = 1;
    a->ChkInsumosPorPorcentaje_Click();
    EXPECT_EQ(a->MSFlexGrid2.Cols, 6);
    EXPECT_EQ(FilaDe(a->MSFlexGrid2, 0), (QStringList{"Codigo", "Descripción", "UD", "Porc.", "", ""}));
    EXPECT_EQ(FilaDe(a->MSFlexGrid4, 0), (QStringList{"Código", "Descripción", "Minutos", "Segundos", "Costo"}));
    // A record without custom columns: the title row alone.
    Grilla g;
    RecordsetPtr nada;
    a->AsignarPersonalizados(g, nada, true);
    EXPECT_EQ(g.Rows(), 1);
}

// ---- editing the detail grids ------------------------------------------------------------------------

TEST_F(ArticuloStd, ComponentAndTaskEditorsMoveValidateAndValue)
{
    auto a = Cargado();
    Abre(*a, "MESA");
    Grilla& g = a->MSFlexGrid2;
    // A letter on the description of a priced component opens nothing and moves right.
    g.Row = 1;
    g.Col = 1;
    a->Grilla_KeyPress(g, 'x');
    EXPECT_FALSE(a->TxtEdit2.Visible);
    EXPECT_EQ(g.Col, 2);
    // A new quantity values the row again; Enter in the last row's quantity adds a row.
    g.Row = 2;
    g.Col = 3;
    a->Grilla_KeyPress(g, '4');
    EXPECT_EQ(a->TxtEdit2.DataField, "INSUMO_Cantidad");
    a->Editor_KeyDown(g, 13);
    EXPECT_EQ(g.TextMatrix(2, 3), "4");
    EXPECT_EQ(g.Rows(), 4);
    EXPECT_EQ(g.Row, 3);
    EXPECT_EQ(g.Col, 0);
    // A "*" code goes on to its description; an unknown code is refused and the editor stays.
    a->Grilla_KeyPress(g, '*');
    a->Editor_KeyDown(g, 13);
    EXPECT_EQ(g.Col, 1);
    g.Col = 0;
    a->Grilla_KeyPress(g, 'Z');
    TestOperator().answerMsgBox(1);
    a->Editor_KeyDown(g, 13);
    EXPECT_TRUE(a->mHayError);
    EXPECT_TRUE(a->TxtEdit2.Visible);
    EXPECT_EQ(TestOperator().messages().last(), "Codigo Inexistente! ");
    a->Editor_KeyDown(g, 27);
    // The article cannot be its own component.
    a->Grilla_KeyPress(g, 'M');
    a->TxtEdit2.Texto = "MESA";
    TestOperator().answerMsgBox(1);
    a->Editor_KeyDown(g, 13);
    EXPECT_EQ(TestOperator().messages().last(), "El codigo de Insumo no puede ser el mismo que lo contiene! ");
    a->Editor_KeyDown(g, 27);
    // Delete keeps the header and one row at least.
    while (g.Rows() > 2)
        a->Grilla_KeyDown(g, 46);
    a->Grilla_KeyDown(g, 46);
    EXPECT_EQ(g.Rows(), 2);
    // Tasks: 30 minutes and 30 seconds at 10 an hour are 0.5083 hours.
    Grilla& t = a->MSFlexGrid4;
    t.Row = 1;
    t.Col = 3;
    a->Grilla_KeyPress(t, '3');
    a->txtEdit3.Texto = "30";
    a->Editor_KeyDown(t, 13);
    t.Row = 1;
    t.Col = 2;
    a->Grilla_KeyPress(t, '3');
    a->txtEdit3.Texto = "30";
    a->Editor_KeyDown(t, 13);
    EXPECT_EQ(a->mCostoTarea.toString(), "5.083");
    // Custom fields: Enter moves down the values and stays on the last one.
    Grilla& p = a->MSFlexGrid5;
    p.Row = 3;
    p.Col = 1;
    a->Grilla_KeyPress(p, 's');
    a->Editor_KeyDown(p, 13);
    EXPECT_EQ(p.TextMatrix(3, 1), "s");
    EXPECT_EQ(p.Row, 3);
    EXPECT_EQ(p.Rows(), 4);
    // Seconds above 60 are refused.
    t.Row = 1;
    t.Col = 3;
    a->Grilla_KeyPress(t, '9');
    a->txtEdit3.Texto = "61";
    TestOperator().answerMsgBox(1);
    a->Editor_KeyDown(t, 13);
    EXPECT_EQ(TestOperator().messages().last(), "Debe ingresar un valor entre 0 y 60 !!!");
}

TEST_F(ArticuloStd, PercentagesAreCheckedWhileTypingAndBeforeASave)
{
    auto a = Cargado();
    Abre(*a, "MESA");
    a->ChkInsumosPorPorcentaje = 1;
    a->ChkInsumosPorPorcentaje_Click();
    // The rows there before are summed, then both grids are laid out empty.
    EXPECT_EQ(a->lblAcumPorcentaje, "5 %");
    EXPECT_EQ(a->MSFlexGrid2.Rows(), 2);
    EXPECT_TRUE(a->MSFlexGrid4.TextMatrix(1, 0).isEmpty());
    Grilla& g = a->MSFlexGrid2;
    g.SetTextMatrix(1, 0, "TAB");
    g.SetTextMatrix(1, 3, "60");
    g.AgregaFila();
    g.SetTextMatrix(2, 0, "*");
    g.Row = 2;
    g.Col = 3;
    a->Grilla_KeyPress(g, '5');
    a->TxtEdit2.Texto = "50";
    TestOperator().answerMsgBox(1);
    a->Editor_KeyDown(g, 13);
    EXPECT_EQ(TestOperator().messages().last(), " La Suma de los porcentajes es Mayor a 100 %");
    a->TxtEdit2.Texto = "30";
    a->Editor_KeyDown(g, 13);
    EXPECT_FALSE(a->mHayError);
    EXPECT_EQ(a->lblAcumPorcentaje, "90 %");
    TestOperator().answerMsgBox(1);
    EXPECT_FALSE(a->DatosValidosInsumos());
    EXPECT_EQ(TestOperator().messages().last(), " La Suma de los porcentajes de Insumos es Menor a 100 %");
    // In percentage mode the components cost nothing.
    a->CalculaCostoConInsumos();
    EXPECT_EQ(a->lblCosto, EnPantalla("0.00"));
}

TEST_F(ArticuloStd, ComponentsAreCopiedFromAnotherProductAndTheClassIsPickedFromAList)
{
    Articulo("SILLA", "UN", 5);
    db->exec("INSERT INTO V_MA_INSUMOS (IDARTICULO, IDARTICULOINSUMO, IDUNIDADINSUMO, CANTIDAD, CLASEPR) VALUES "
             "('SILLA', '*PEGAMENTO', 'UN', 1, 0), ('SILLA', 'TAB', 'UN', 4, 0)");
    auto a = Cargado();
    Abre(*a, "MESA");
    // Cancelled: components and tasks stay.
    ExtConsulta::SetRespuesta([](const ExtConsulta::Lista&) { return QList<int>{}; });
    a->CmdCopiarInsumos_Click();
    EXPECT_EQ(a->MSFlexGrid2.Rows(), 3);
    EXPECT_EQ(a->MSFlexGrid4.TextMatrix(1, 0), "7");
    // SILLA chosen: its components replace these, the tasks go.
    QStringList ofrecidos;
    ExtConsulta::SetRespuesta([&](const ExtConsulta::Lista& l) {
        for (const QStringList& f : l.Filas)
            ofrecidos << f.join("|");
        for (int i = 0; i < l.Filas.size(); ++i)
            if (l.Filas[i].join("|").contains("SILLA"))
                return QList<int>{i};
        return QList<int>{};
    });
    a->CmdCopiarInsumos_Click();
    EXPECT_EQ(ofrecidos.size(), 2); // MESA and SILLA, each once
    ASSERT_EQ(a->MSFlexGrid2.Rows(), 3);
    EXPECT_EQ(FilaDe(a->MSFlexGrid2, 1).mid(0, 4), (QStringList{"*", "PEGAMENTO", "UN", "1"}));
    EXPECT_EQ(FilaDe(a->MSFlexGrid2, 2), (QStringList{"TAB", "TAB", "UN", "4", "0", EnPantalla("42.00")}));
    EXPECT_EQ(a->MSFlexGrid4.Rows(), 2);
    EXPECT_TRUE(a->MSFlexGrid4.TextMatrix(1, 0).isEmpty());
    // The price class of a component is picked from the list of classes.
    Grilla& g = a->MSFlexGrid2;
    g.Row = 2;
    g.Col = 4;
    a->Grilla_Click(g);
    EXPECT_EQ(a->mControlActivo, &a->TxtEdit2);
    EXPECT_EQ(a->TxtEdit2.Tag, "CLASES_PRECIOS");
    ExtConsulta::SetRespuesta([](const ExtConsulta::Lista& l) {
        EXPECT_EQ(l.Titulo, "Clases de Precios");
        return QList<int>{2}; // "Precio2"
    });
    a->ConsultaCampo();
    EXPECT_EQ(g.TextMatrix(2, 4), "2");
    EXPECT_EQ(g.TextMatrix(2, 5), EnPantalla("0.00")); // TAB has no price in class 2
}

// ---- related documents ----------------------------------------------------------------------------------

TEST_F(ArticuloStd, DocumentsAreAddedAnnotatedAndRemovedInTheFormOnly)
{
    auto a = Cargado();
    Abre(*a, "MESA");
    const QString otro = programa.path() + "/Otro.txt";
    QFile f(otro);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    TestOperator().answerOpenFile(otro);
    a->TbarDoc_ButtonClick(1);
    ASSERT_EQ(a->ListView1.size(), 2);
    EXPECT_EQ(a->ListView1[1].Ruta, otro);
    // A note on the selected row; a blank answer leaves it.
    a->ListView1Seleccion = 1;
    TestOperator().answerInput("revisar");
    a->TbarDoc_ButtonClick(4);
    EXPECT_EQ(a->ListView1[1].Observaciones, "revisar");
    a->ListView1Seleccion = 1;
    TestOperator().answerInput("   ");
    a->TbarDoc_ButtonClick(4);
    EXPECT_EQ(a->mDocumentos[3].Observaciones, "revisar");
    // Removing leaves a blank element; nothing selected changes nothing.
    a->ListView1Seleccion = 0;
    a->TbarDoc_ButtonClick(2);
    ASSERT_EQ(a->ListView1.size(), 1);
    EXPECT_EQ(a->ListView1[0].Ruta, otro);
    EXPECT_EQ(a->mDocumentos.size(), 4);
    EXPECT_TRUE(a->mDocumentos[1].Ruta.isEmpty());
    a->TbarDoc_ButtonClick(2);
    EXPECT_EQ(a->ListView1.size(), 1);
    // The table is untouched until the save.
    EXPECT_EQ(Valor("V_MA_ARTICULOS_REL", "COUNT(*)", "IDARTICULO = 'MESA'").toInt(), 2);
}

// ---- code tools ----------------------------------------------------------------------------------------

TEST_F(ArticuloStd, TheGapSearchProposesTheFirstFreeNumber)
{
    struct Caso {
        QStringList codigos;
        QString tecleado;
        bool rellena;
        QString esperado;
    };
    const Caso casos[] = {
        {{"2", "3", "5"}, "", false, "4"},
        {{"2", "3", "4"}, "", false, "1"},
        {{"1", "2", "3", "4"}, "", false, "5"},
        {{"1", "5", "6", "7"}, "", false, "8"},
        {{}, "", false, ""},
        {{}, "MESA", false, "1"}, // an existing typed code: the highest plus one (a letter code reads 0)
        {{"3", "4"}, "MESA", false, "1"},
        {{"2", "3", "5"}, "", true, "000004"},
    };
    for (const Caso& c : casos) {
        // Only numeric codes, so that the highest code of the column is a number (a letter code
        // would read as 0).
        db->exec("DELETE FROM V_MA_ARTICULOS");
        for (const QString& n : c.codigos)
            Articulo(gExtUtil().LimitaLargo(n, 25), "UN");
        if (!c.tecleado.isEmpty())
            Articulo(c.tecleado, "UN");
        auto a = Cargado();
        a->mRellenarCodigo = c.rellena;
        a->mAnchoCodigo = 6;
        a->TxtFields[0].Texto = c.tecleado;
        TestOperator().answerMsgBox(MsgBoxResult::Yes);
        a->ToolbarCodigo_ButtonClick(1);
        EXPECT_EQ(a->TxtFields[0].Texto, c.esperado) << c.codigos.join(",").toStdString();
        EXPECT_TRUE(TestOperator().messages().last().startsWith("Esta opcion busca el primer numero disponible"));
    }
    // No: nothing changes.
    auto a = Cargado();
    a->TxtFields[0].Texto = "x";
    TestOperator().answerMsgBox(MsgBoxResult::No);
    a->cmdBuscaHuecos();
    EXPECT_EQ(a->TxtFields[0].Texto, "x");
    // The separator button does nothing.
    a->ToolbarCodigo_ButtonClick(2);
}

TEST_F(ArticuloStd, TheCheckDigitButtonBuildsAnEan13)
{
    auto a = Cargado();
    const std::pair<const char*, const char*> casos[] = {
        {"123", "7000000001239"},
        {" 123 ", "7000000001239"},
        {"12345678901234", "7123456789011"},
    };
    for (auto [entrada, salida] : casos) {
        a->SetTexto("CodigoBarra", entrada);
        a->cmdDV_Click();
        const QString r = a->Texto("CodigoBarra");
        EXPECT_EQ(r.left(12), QString(salida).left(12)) << entrada;
        EXPECT_EQ(r.size(), 13) << entrada;
        EXPECT_TRUE(ModFormato::VerificaDigitoEAN(r)) << entrada;
    }
    EXPECT_EQ(a->Texto("CodigoBarra").left(12), "712345678901");
}

TEST_F(ArticuloStd, PastingStoresTheClipboardPictureUnderTheImagesFolder)
{
    auto a = Cargado();
    Articulo("A.1", "UN", 1);
    Abre(*a, "A.1");
    QImage img(30, 30, QImage::Format_RGB32);
    img.fill(Qt::green);
    QGuiApplication::clipboard()->setImage(img);
    a->CmdPegar_Click();
    // The images folder is absolute here: the file goes there, not under the program folder.
    const QString esperado = QDir(imagenes.path()).filePath("TMP_A_1.jpg");
    EXPECT_TRUE(QFile::exists(esperado));
    EXPECT_EQ(QDir::cleanPath(a->Texto("RutaImagen")), QDir::cleanPath(esperado));
    EXPECT_TRUE(a->mImagenModificada);
    EXPECT_FALSE(a->PicLogo.isNull());
}

TEST_F(ArticuloStd, TheCommandLineItemMustEndInASemicolonAndPeaNamesAnArticle)
{
    Articulos::SetLineaComando("@Server=x;@IdArticulo=MESA");
    auto a = Cargado();
    EXPECT_FALSE(a->mModificacion);
    EXPECT_TRUE(a->TxtFields[1].Texto.isEmpty());
    Articulos::SetLineaComando("");
    ModGlobal::gParametroAdicional = "peaTAB";
    auto b = Cargado();
    EXPECT_TRUE(b->mModificacion);
    EXPECT_EQ(b->TxtFields[0].Texto, "TAB");
    ModGlobal::gParametroAdicional.clear();
}

TEST_F(ArticuloStd, TheWholeNumberingScanFindsTheFirstGapFromOne)
{
    db->exec("DELETE FROM V_MA_ARTICULOS");
    for (const char* n : {"1", "2", "3", "5"})
        Articulo(gExtUtil().LimitaLargo(n, 25), "UN");
    auto a = Cargado();
    a->BuscaNumeroDisponible();
    EXPECT_EQ(a->TxtFields[0].Texto, "4");
}

// ---- picture ---------------------------------------------------------------------------------------------

TEST_F(ArticuloStd, PicturesAreFittedIntoTheBoxWithoutEnlarging)
{
    struct Caso {
        double w, h, W, H;
    };
    const Caso casos[] = {
        {1000, 800, 1000, 800},
        {4000, 3000, 2775, 2081.25},
        {3000, 4000, 1901.25, 2535},
        {3000, 3000, 2535, 2535},
    };
    for (const Caso& c : casos) {
        double W = 0, H = 0;
        Estandar::AjustaImagen(c.w, c.h, 2775, 2535, W, H);
        EXPECT_NEAR(W, c.W, 0.01) << c.w << "x" << c.h;
        EXPECT_NEAR(H, c.H, 0.01) << c.w << "x" << c.h;
    }
    auto a = Cargado();
    QImage vacia;
    QImage caja(5, 5, QImage::Format_RGB32);
    caja.fill(Qt::blue);
    a->Escalar_Imagen(vacia, caja);
    EXPECT_EQ(caja.pixelColor(0, 0), QColor(Qt::blue)); // an empty picture leaves the box
    // A picture that fits is drawn centred at its natural size.
    QImage chica(20, 10, QImage::Format_RGB32);
    chica.fill(Qt::red);
    a->Escalar_Imagen(chica, caja);
    EXPECT_NEAR(a->AreaPintada.width(), 300, 0.01);
    EXPECT_NEAR(a->AreaPintada.x(), (2775 - 300) / 2.0, 0.01);
}

TEST_F(ArticuloStd, DownloadWithoutBarcodeAndRemovalOfThePicture)
{
    auto a = Cargado();
    Abre(*a, "TAB");
    TestOperator().answerInput("", false);
    a->cmdDescargar_Click();
    EXPECT_EQ(a->LblMensaje, "para descargar la imagen debe informar el codigo de barras...");
    // Leaving the barcode box with no picture held asks for the code as well.
    a->txtCodigoBarra.clear();
    TestOperator().answerInput("", false);
    a->txtCodigoBarra_LostFocus();
    EXPECT_EQ(TestOperator().shown().back().title, "Codigo de Barra");
    // During a save the download does nothing.
    a->mGrabando = true;
    a->LblMensaje = "Imagen";
    a->cmdDescargar_Click();
    EXPECT_EQ(a->LblMensaje, "Imagen");
    a->mGrabando = false;
    // "Borrar" empties the path even with no picture held; "Abrir" with no path does nothing.
    a->SetTexto("RutaImagen", "algo.jpg");
    a->cmdQuitar_Click();
    EXPECT_TRUE(a->Texto("RutaImagen").isEmpty());
    bool visto = false;
    VentanasRelacionadas::Instalados().VerImagen = [&](const QString&) { visto = true; };
    a->CmdAbrir_Click();
    EXPECT_FALSE(visto);
    a->SetTexto("RutaImagen", foto);
    a->CmdAbrir_Click();
    EXPECT_TRUE(visto);
}

// The picture buttons of the window, clicked as the operator does: each does its work or says why not
// on the panel's line, with no box; "Borrar" clears the box too.
TEST_F(ArticuloStd, PictureButtonsDoTheirWorkOrSayWhyNot)
{
    ExtSistema::SetShellHook([](const ExtSistema::ShellRequest&) { return false; });
    frmMA_Articulos frm;
    frm.SetTextoCodigo("MESA");
    frm.pLlamadaInterna = true;
    frm.show();
    frm.Form_Activate();
    QApplication::processEvents();
    ASSERT_FALSE(frm.Modelo().PicLogo.isNull()) << "the article's picture is shown";
    EXPECT_FALSE(frm.lblDescargaSinBarra->isVisible()) << "a barcode is filled";
    QGuiApplication::clipboard()->setText("texto");
    const std::pair<QPushButton*, QString> casos[] = {
        {frm.CmdPegar, CajaImagenArticulo::SinImagenEnPortapapeles()},
        {frm.cmdDescargar, QString::fromUtf8("No hay servidor de imágenes por código de barras configurado.")},
        {frm.CmdGoogle, QString::fromUtf8("No se pudo abrir el navegador para buscar en la web.")},
        {frm.cmdQuitar, QString::fromUtf8("Imagen quitada del artículo.")},
        {frm.cmdQuitar, QString::fromUtf8("El artículo no tiene imagen para quitar.")},
        {frm.CmdAbrir, QString::fromUtf8("El artículo no tiene imagen para abrir.")},
        {frm.CmdSubirWeb, QString::fromUtf8("El artículo no tiene imagen para subir.")},
        {frm.cmdCopiarImagen, QString::fromUtf8("El artículo no tiene imagen para copiar.")},
    };
    for (const auto& [boton, linea] : casos) {
        QTest::mouseClick(boton, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(frm.lblMensaje->text().toStdString(), linea.toStdString()) << boton->text().toStdString();
        EXPECT_TRUE(TestOperator().shown().empty()) << boton->text().toStdString();
    }
    EXPECT_TRUE(frm.PicLogo->pixmap().isNull()) << "the removed picture left the box";
    frm.txtCodigoBarra->clear();
    EXPECT_TRUE(frm.lblDescargaSinBarra->isVisible());
    frm.hide();
}

// ---- side commands -----------------------------------------------------------------------------------------

TEST_F(ArticuloStd, SideCommandsHandTheArticleOn)
{
    auto a = Cargado();
    QStringList abiertos;
    ExtSistema::SetShellHook([&](const ExtSistema::ShellRequest& r) {
        abiertos << r.destino;
        return true;
    });
    // An empty address does nothing; the search turns each blank into "+".
    a->CmdAbreURL1_Click();
    EXPECT_TRUE(abiertos.isEmpty());
    Abre(*a, "MESA");
    a->CmdAbreURL1_Click();
    a->SetTexto("descripcion", " MESA  ROBLE ");
    a->CmdGoogle_Click();
    ASSERT_EQ(abiertos.size(), 2);
    EXPECT_EQ(abiertos[0], "http://x/mesa");
    EXPECT_TRUE(abiertos[1].endsWith("/search?q=MESA++ROBLE"));
    // The variant matrix needs a stored article.
    Estandar::PedidoTalles pedido;
    Estandar::FrmArtTalles() = [&](const Estandar::PedidoTalles& p) { pedido = p; };
    a->cmdTalles_Click();
    EXPECT_EQ(pedido.pCodArtPadre, "MESA");
    EXPECT_FALSE(pedido.pLados);
    a->TxtFields[0].Texto = "NOEXISTE";
    pedido = {};
    TestOperator().answerMsgBox(1);
    a->cmdTalles_Click();
    EXPECT_EQ(TestOperator().messages().last(), "Debe grabar el articulo para poder ingresar al detalle.");
    EXPECT_TRUE(pedido.pCodArtPadre.isEmpty());
    // The quick load puts its code in and loads it; left without accepting, the code only.
    VentanasRelacionadas::Instalados().CargaRapida = [] { return VentanasRelacionadas::AltaRapida{true, " TAB "}; };
    a->Inicializa();
    a->CmdBaseMaestra_Click();
    EXPECT_EQ(a->TxtFields[0].Texto, "TAB");
    EXPECT_TRUE(a->mModificacion);
    VentanasRelacionadas::Instalados().CargaRapida = [] { return VentanasRelacionadas::AltaRapida{false, " X "}; };
    a->Inicializa();
    a->UtilVek1_click("Carga Rapida");
    EXPECT_EQ(a->TxtFields[0].Texto, "X");
    EXPECT_FALSE(a->mModificacion);
}

TEST_F(ArticuloStd, SiblingProgramsDocumentsAndThePictureSearchGetTheArticle)
{
    for (const char* f : {"/Tolvar", "/Fichor.EXE"}) {
        QFile programaHermano(programa.path() + f);
        ASSERT_TRUE(programaHermano.open(QIODevice::WriteOnly));
    }
    QVector<ExtSistema::ShellRequest> lanzados;
    ExtSistema::SetShellHook([&](const ExtSistema::ShellRequest& r) {
        lanzados << r;
        return true;
    });
    auto a = Cargado();
    Abre(*a, "MESA");
    a->CmdUnidadesDeMedida_Click();
    a->ToolbarCodigo_ButtonClick(3);
    ASSERT_EQ(lanzados.size(), 2);
    EXPECT_TRUE(lanzados[0].destino.endsWith("Tolvar"));
    EXPECT_TRUE(lanzados[0].argumentos.value(0).contains("@ParametroAdicional=MESA;"))
        << lanzados[0].argumentos.value(0).toStdString();
    EXPECT_TRUE(lanzados[1].argumentos.value(0).contains("@ParametroAdicional=@IDARTICULO=MESA;"))
        << lanzados[1].argumentos.value(0).toStdString();
    // A code that would start another item of the command line is refused.
    a->TxtFields[0].Texto = "A;@Server=otro";
    TestOperator().answerMsgBox(1).answerMsgBox(1);
    a->CmdUnidadesDeMedida_Click();
    a->ConsultaFichaStock();
    EXPECT_EQ(lanzados.size(), 2);
    a->TxtFields[0].Texto = "MESA";
    // "Ejecutar Documento" opens the selected document.
    a->ListView1Seleccion = 0;
    a->TbarDoc_ButtonClick(3);
    ASSERT_EQ(lanzados.size(), 3);
    EXPECT_EQ(lanzados[2].destino, documento);
    // "Ver Imagenes" empties the control last entered and searches with the code field's text.
    a->mControlActivo = a->CampoDe("descripcion");
    QString sentencia;
    ExtConsulta::SetRespuesta([&](const ExtConsulta::Lista& l) {
        sentencia = l.Sentencia;
        EXPECT_EQ(Valor("TA_CONFIGURACION", "VALOR", "CLAVE = 'ANA_CONSULTAARTICULOCONIMAGENAUX'").toString(), "SI");
        return QList<int>{};
    });
    a->CmdImagenes_Click();
    EXPECT_TRUE(a->Texto("descripcion").isEmpty());
    EXPECT_TRUE(sentencia.contains("MESA")) << sentencia.toStdString();
    EXPECT_EQ(Valor("TA_CONFIGURACION", "VALOR", "CLAVE = 'ANA_CONSULTAARTICULOCONIMAGENAUX'").toString(), "NO");
}

// ---- start-up, keys and tabs -----------------------------------------------------------------------------

TEST_F(ArticuloStd, StartUpReadsItsSettingsAndLoadsAnArticleNamedOnTheCommandLine)
{
    Config("TIPOEAN", "2CCCPPPP");
    Config("SincronizaPrecios", "si");
    db->exec("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'TallesHabilitados', 'S,M,L')");
    Articulos::SetLineaComando("@Server=x;@idarticulo = MESA ;@Caja=1;");
    auto a = Cargado();
    EXPECT_EQ(a->mDigitosCodigoEAN, 3);
    EXPECT_EQ(a->cmdTallesCaption, "Lados");
    EXPECT_EQ(a->dpdTalle.Items, (QStringList{"S", "M", "L"}));
    EXPECT_EQ(a->dpdTalle.ListIndex, 0);
    ASSERT_EQ(a->dpdSexo.Items.size(), 3);
    EXPECT_EQ(a->dpdSexo.Items[1].right(1), "I");
    EXPECT_TRUE(a->dpdColor.Items.isEmpty());
    EXPECT_EQ(a->mRutaImagenes, imagenes.path() + "/");
    EXPECT_TRUE(a->mModificacion);
    EXPECT_EQ(a->TxtFields[1].Texto, "MESA");
    // F12 goes to the prices; the browse list loads once.
    int cargas = 0, filas = 0;
    a->FilasPlanilla = [&] { return filas; };
    a->CargaPlanilla = [&] {
        ++cargas;
        filas = 10;
    };
    a->Form_KeyDown(123, 0);
    EXPECT_EQ(a->Tab, Estandar::TabDatosGenerales);
    EXPECT_EQ(a->SubTab, Estandar::SubPrecios);
    a->SSTab1_Click(Estandar::TabPlanilla);
    a->SSTab1_Click(Estandar::TabDatosGenerales);
    a->SSTab1_Click(Estandar::TabPlanilla);
    EXPECT_EQ(cargas, 1);
    EXPECT_TRUE(a->KxDbGrid1Visible);
    a->EDITAR("TAB");
    EXPECT_FALSE(a->KxDbGrid1Visible);
    EXPECT_EQ(a->TxtFields[1].Texto, "TAB");
}

TEST_F(ArticuloStd, ClosingHidesAnInternalCallAndEndsAProgramStartedForOneArticle)
{
    auto a = Cargado();
    int ocultado = 0;
    a->OcultaFormulario = [&] { ++ocultado; };
    a->pLlamadaInterna = true;
    a->UtilVek1_click("CERRAR");
    EXPECT_EQ(ocultado, 1);
    EXPECT_TRUE(a->pCancelar);
    EXPECT_FALSE(a->pAceptar);
    a->pLlamadaInterna = false;
    EXPECT_THROW(a->Form_Unload(), ProgramTerminated);
    EXPECT_EQ(ocultado, 2);
}

TEST_F(ArticuloStd, AUserWithoutThePriceRightCannotDeleteNorChangePrices)
{
    db->exec("UPDATE TA_USUARIOS SET V_ModificaPrecio = 0 WHERE NOMBRE = 'ANA'");
    auto a = Cargado();
    EXPECT_FALSE(a->mModificaPrecios);
    EXPECT_EQ(a->LblUsuario, "ANA");
    Abre(*a, "MESA");
    EXPECT_FALSE(a->FrmPreciosEnabled);
    EXPECT_FALSE(a->CmdAumentoGlobalEnabled);
    EXPECT_FALSE(a->BorrarEnabled);
    EXPECT_TRUE(a->GrabarEnabled);
    a->Inicializa();
    EXPECT_EQ(a->LblUsuario, "(No autorizado para modificar precios) ");
}

} // namespace

} // namespace test_articulo_std
