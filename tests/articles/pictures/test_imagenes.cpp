#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "Currency.h"
#include "Dll_Display.h"
#include "Lbf_CtrlDisplay.h"
#include "HojaLibreOffice.h"
#include "LeeLibroExcel.h"
#include "ModFormato.h"
#include "articles/ArticulosFixture.h"
#include "articles/pictures/ArticulosSimilares.h"
#include "ExtConsulta.h"
#include "ExtForm.h"
#include "ExtSistema.h"
#include "articles/pictures/FrmImgNew.h"
#include "articles/pictures/FrmSimilares.h"

#include <QLabel>
#include <QTableWidget>
#include "articles/pictures/ModExportarExcel.h"
#include "articles/rules/ModFormatoFijo.h"
#include "replication/ModGruposEmp.h"
#include "articles/rules/ModImagenesArticulo.h"
#include "articles/window/ModImagenesInstala.h"
#include "VentanasRelacionadas.h"

namespace test_imagenes {

using namespace ModImagenesArticulo;

namespace {

// A program folder and an images folder of the test's own.
class ImagenesTest : public ArticulosTest {
protected:
    void SetUp() override
    {
        qputenv("TARVEL_PROGRAM_DIR", programa.path().toUtf8());
        ArticulosTest::SetUp();
        carpeta = programa.path() + "/Imagenes/";
    }
    void TearDown() override
    {
        ExtConsulta::SetRespuesta({});
        ExtSistema::SetShellHook({});
        ModExportarExcel::SetCarpetaExportacion(QString());
        ArticulosTest::TearDown();
        qunsetenv("TARVEL_PROGRAM_DIR");
    }
    QString Foto(const QString& nombre, int w, int h, const char* formato = "PNG")
    {
        const QString ruta = fuera.path() + "/" + nombre;
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(Qt::blue);
        EXPECT_TRUE(img.save(ruta, formato));
        return ruta;
    }
    static QSize Tamanio(const QString& archivo)
    {
        QImageReader r(archivo);
        r.setDecideFormatFromContent(true);
        return r.size();
    }
    QString Mini(int k, const QString& codigo) const { return carpeta + QStringLiteral("thumbs%1/").arg(k) + codigo + ".bmp"; }

    QTemporaryDir programa;
    QTemporaryDir fuera;
    QString carpeta;
};

TEST_F(ImagenesTest, RutasYNombres)
{
    const QString prog = programa.path() + "/";
    EXPECT_EQ(RutaAbsolutaImagenes(""), "");
    EXPECT_EQ(RutaAbsolutaImagenes("ab"), "");
    EXPECT_EQ(QDir::fromNativeSeparators(RutaAbsolutaImagenes("Imagenes\\ImagenesWeb\\")), prog + "Imagenes/ImagenesWeb/");
    EXPECT_EQ(QDir::fromNativeSeparators(RutaAbsolutaImagenes("Imagenes\\a.jpg")), prog + "Imagenes/a.jpg");
    EXPECT_EQ(RutaAbsolutaImagenes("/srv/img/a.jpg"), "/srv/img/a.jpg");
    EXPECT_EQ(RutaAbsolutaImagenes("/srv/img"), QDir::toNativeSeparators("/srv/img/"));
    EXPECT_EQ(RutaAbsolutaImagenes("\\\\srv\\img\\a.jpg"), QDir::toNativeSeparators("//srv/img/a.jpg"));

    const std::pair<const char*, const char*> nombres[] = {
        {"ABC.1", "ABC_1"},         {"foto.ab.png", "foto_ab.png"}, {"foto.jpeg", "foto"},
        {"FOTO.JPG", "FOTO_JPG"},   {"foto.tif", "foto_tif"},      {"A.B.C.jpg", "A_B_C.jpg"},
        {"x.gif", "x.gif"},         {"sin", "sin"},
    };
    for (const auto& [nombre, esperado] : nombres)
        EXPECT_EQ(NormalizarNombreImagen(nombre), esperado) << nombre;

    EXPECT_EQ(NombreImagen("ABC", 0, "jpg"), "ABC.jpg");
    EXPECT_EQ(NombreImagen("ABC", 2, "jpg"), "ABC_ 2.jpg");
    EXPECT_EQ(NombreImagen("ABC", -1, "jpg"), "ABC_-1.jpg");
}

TEST_F(ImagenesTest, MiniaturasAjustadasALaCaja)
{
    struct Caso {
        QSize imagen;
        QSize esperadas[5];
    };
    const Caso casos[] = {
        {{400, 300}, {{20, 15}, {60, 45}, {100, 75}, {200, 150}, {300, 225}}},
        {{300, 400}, {{18, 24}, {60, 80}, {90, 120}, {180, 240}, {270, 360}}},
        {{10, 10}, {{10, 10}, {10, 10}, {10, 10}, {10, 10}, {10, 10}}},
        {{1000, 1100}, {{20, 22}, {60, 66}, {100, 110}, {200, 220}, {300, 330}}},
    };
    for (const Caso& c : casos)
        for (int k = 0; k < CantidadMiniaturas; ++k)
            EXPECT_EQ(TamanioMiniatura(c.imagen, k), c.esperadas[k]) << c.imagen.width() << "x" << c.imagen.height() << " k" << k;
}

TEST_F(ImagenesTest, GuardarCopiaLaFotoYEscribeLasMiniaturasYBorrarLasQuita)
{
    ASSERT_TRUE(QDir().mkpath(programa.path()));
    const QString origen = Foto("foto.png", 400, 300);
    QString carpetaTexto = "Imagenes"; // relative, without its final separator
    QString guardado;
    ASSERT_TRUE(GuardarImagenArticulo(carpetaTexto, origen, "ABC", 0, guardado, true));
    EXPECT_TRUE(carpetaTexto.endsWith('\\') || carpetaTexto.endsWith('/'));
    EXPECT_EQ(QDir::fromNativeSeparators(guardado), "Imagenes/ABC.jpg"); // relative, as the setting is
    // The bytes are the source's: a PNG under a ".jpg" name.
    QFile a(origen), b(carpeta + "ABC.jpg");
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
    const QSize esperadas[] = {{20, 15}, {60, 45}, {100, 75}, {200, 150}, {300, 225}};
    for (int k = 0; k < CantidadMiniaturas; ++k) {
        EXPECT_EQ(Tamanio(Mini(k, "ABC")), esperadas[k]) << k;
        QFile f(Mini(k, "ABC"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.read(2), "BM") << k;
    }

    // Saved again from the stored file itself (another letter case): nothing copied, the
    // thumbnails rebuilt.
    QFile::remove(Mini(3, "ABC"));
    ASSERT_TRUE(GuardarImagenArticulo(carpetaTexto, carpeta + "abc.JPG", "ABC", 0, guardado, true));
    EXPECT_TRUE(QFile::exists(Mini(3, "ABC")));

    // A further picture (index 2) and its deletion, which also takes the code's thumbnails.
    ASSERT_TRUE(GuardarImagenArticulo(carpetaTexto, origen, "ABC", 2, guardado, false));
    EXPECT_TRUE(QFile::exists(carpeta + "ABC_ 2.png"));
    EXPECT_EQ(BorrarImagenArticulo(carpetaTexto, "ABC", 2), 6);
    EXPECT_FALSE(QFile::exists(carpeta + "ABC_ 2.png"));
    EXPECT_TRUE(QFile::exists(carpeta + "ABC.jpg"));
    for (int k = 0; k < CantidadMiniaturas; ++k)
        EXPECT_FALSE(QFile::exists(Mini(k, "ABC"))) << k;
    EXPECT_EQ(BorrarImagenArticulo(carpetaTexto, "ABC", 0), 1);
    EXPECT_FALSE(QFile::exists(carpeta + "ABC.jpg"));
    EXPECT_EQ(BorrarImagenArticulo(carpetaTexto, "ABC", 0), 0); // nothing left: nothing to do
    EXPECT_TRUE(TestOperator().messages().isEmpty());
}

TEST_F(ImagenesTest, CodigoConBlancosYCodigosQueSaldrianDeLaCarpeta)
{
    const QString origen = Foto("f.png", 30, 30);
    QString guardado;
    // Trailing blanks: the picture without them, the thumbnails with them.
    ASSERT_TRUE(GuardarImagenArticulo(carpeta, origen, "XY  ", 0, guardado, true));
    EXPECT_TRUE(QFile::exists(carpeta + "XY.jpg"));
    EXPECT_TRUE(QFile::exists(Mini(0, "XY  ")));

    // Codes that reduce to no file name, or to the folder itself: refused, nothing written
    // anywhere, the operator told.
    for (const char* codigo : {"..", "   ", "...."}) {
        TestOperator().answerMsgBox(MsgBoxResult::OK);
        EXPECT_FALSE(GuardarImagenArticulo(carpeta, origen, codigo, 0, guardado, true)) << codigo;
        EXPECT_TRUE(guardado.isEmpty()) << codigo;
        EXPECT_TRUE(TestOperator().messages().back().startsWith("No se pudo cargar la imagen ")) << codigo;
        EXPECT_EQ(BorrarImagenArticulo(carpeta, codigo, 0), 0) << codigo;
    }
    // Codes holding "/" or "\" ("10/20") get their picture under the reduced name, inside the
    // folder, and are found there again: by its stored name (the viewer) and by the code (deletion).
    struct Caso {
        const char* codigo;
        const char* archivo;
    };
    for (const Caso& c : {Caso{"10/20", "10_20.jpg"}, Caso{"../fuera", ".._fuera.jpg"}, Caso{"..\\..\\fuera", ".._.._fuera.jpg"},
                          Caso{"a/b", "a_b.jpg"}}) {
        ASSERT_TRUE(GuardarImagenArticulo(carpeta, origen, c.codigo, 0, guardado, true)) << c.codigo;
        EXPECT_TRUE(CodigoValidoImagen(c.codigo)) << c.codigo;
        EXPECT_EQ(QFileInfo(guardado).fileName(), c.archivo) << c.codigo;
        EXPECT_TRUE(QFile::exists(carpeta + c.archivo)) << c.codigo;
        EXPECT_TRUE(QFile::exists(Mini(0, NombreArchivoCodigo(c.codigo)))) << c.codigo;
        FrmImgNew visor;
        visor.pImagen = guardado;
        visor.Form_Load();
        EXPECT_EQ(visor.Imagen().size(), QSize(30, 30)) << c.codigo;
        EXPECT_EQ(BorrarImagenArticulo(carpeta, c.codigo, 0), 6) << c.codigo; // the picture and its thumbnails
    }
    EXPECT_FALSE(QFile::exists(programa.path() + "/fuera.jpg"));
    EXPECT_FALSE(QFile::exists(programa.path() + "/Imagenes/a"));
    EXPECT_EQ(QDir(programa.path()).entryList(QDir::Files).size(), 0);
    EXPECT_TRUE(TestOperator().allAnswersUsed());
    // Characters a file name can't hold become "_": the file stays in the folder.
    ASSERT_TRUE(GuardarImagenArticulo(carpeta, origen, "A:B*C", 0, guardado, true));
    EXPECT_TRUE(QFile::exists(carpeta + "A_B_C.jpg"));
}

TEST_F(ImagenesTest, CopiaFallidaYFotoIlegible)
{
    QString guardado;
    // Two levels missing: the folder is created one level only, so the copy fails.
    const QString origen = Foto("f.png", 30, 30);
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    EXPECT_FALSE(GuardarImagenArticulo(QString("Imagenes\\ImagenesWeb\\"), origen, "ABC", 0, guardado, true));
    // The folder as this system writes its paths, whatever separators the setting holds.
    EXPECT_EQ(TestOperator().messages().back(),
              "No se pudo cargar la imagen " + origen + "\nen " + programa.path() + "/Imagenes/ImagenesWeb/ABC.jpg");
    EXPECT_FALSE(QFileInfo::exists(programa.path() + "/Imagenes"));

    // A file that is no picture is stored, but gives no thumbnails and false, without a message.
    const QString texto = fuera.path() + "/nota.jpg";
    QFile f(texto);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("no es una imagen");
    f.close();
    EXPECT_FALSE(GuardarImagenArticulo(carpeta, texto, "NOTA", 0, guardado, true));
    EXPECT_TRUE(QFile::exists(carpeta + "NOTA.jpg"));
    EXPECT_FALSE(QFile::exists(Mini(0, "NOTA")));
}

TEST_F(ImagenesTest, CopiarImagenAOtrosArticulos)
{
    Articulo("ABC", "UN");
    Articulo("DEF", "UN");
    Articulo("GHI", "UN");
    const QString origen = Foto("f.png", 50, 40);
    QString imagen = origen;
    Config("RutaImagenes", carpeta);

    // Nothing chosen: the current article is re-saved, no "Finalizado".
    ExtConsulta::SetRespuesta([](const ExtConsulta::Lista&) { return QList<int>{}; });
    EXPECT_EQ(CopiarImagenArticulos(imagen, carpeta, "ABC"), "");
    EXPECT_TRUE(QFile::exists(carpeta + "ABC.jpg"));
    EXPECT_EQ(QDir::cleanPath(Valor("V_MA_ARTICULOS", "RUTAIMAGEN", "IDARTICULO = 'ABC'").toString()),
              QDir::cleanPath(carpeta + "ABC.jpg"));

    QString sentencia;
    ExtConsulta::SetRespuesta([&](const ExtConsulta::Lista& l) {
        sentencia = l.Sentencia;
        QList<int> elegidos;
        for (int i = 0; i < l.Filas.size(); ++i)
            if (l.Filas[i].value(0).trimmed() == "DEF" || l.Filas[i].value(0).trimmed() == "GHI")
                elegidos << i;
        return elegidos;
    });
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    EXPECT_EQ(CopiarImagenArticulos(imagen, carpeta, "ABC"), "Finalizado");
    EXPECT_EQ(TestOperator().messages().back(), "Finalizado");
    for (const char* c : {"DEF", "GHI"}) {
        EXPECT_TRUE(QFile::exists(carpeta + c + ".jpg")) << c;
        EXPECT_TRUE(QFile::exists(Mini(4, c))) << c;
        EXPECT_EQ(QDir::cleanPath(Valor("V_MA_ARTICULOS", "RUTAIMAGEN", QString("IDARTICULO = '%1'").arg(c)).toString()),
                  QDir::cleanPath(carpeta + c + ".jpg"));
        EXPECT_EQ(Valor("V_MA_ARTICULOS", "DESDETRIGGER", QString("IDARTICULO = '%1'").arg(c)).toInt(), 1);
    }

    // No picture: told, nothing else.
    QString vacia = " ";
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    EXPECT_EQ(CopiarImagenArticulos(vacia, carpeta, "ABC"), "");
    EXPECT_EQ(TestOperator().messages().back(), "Debe seleccionar una imagen!");
}

TEST_F(ImagenesTest, VisorAjustaYCentra)
{
    struct Caso {
        QSize imagen, caja;
        QRect esperado;
    };
    const Caso casos[] = {
        {{100, 50}, {400, 300}, {150, 125, 100, 50}}, // smaller: own size, centred
        {{800, 300}, {400, 300}, {0, 75, 400, 150}},  // twice as wide: half the height
        {{600, 900}, {400, 300}, {100, 0, 200, 300}}, // taller than wide: by its height
        {{0, 0}, {400, 300}, {}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(FrmImgNew::Escalar_Imagen(c.imagen, c.caja), c.esperado) << c.imagen.width() << "x" << c.imagen.height();

    // The window loads the stored picture by its stored name; a missing one goes to the error
    // treatment and the window opens empty.
    const QString origen = Foto("f.png", 40, 20);
    QString guardado;
    ASSERT_TRUE(GuardarImagenArticulo(carpeta, origen, "VISTA", 0, guardado, true));
    FrmImgNew v;
    v.pImagen = guardado;
    v.Form_Load();
    EXPECT_EQ(v.windowTitle(), guardado);
    EXPECT_EQ(v.Imagen().size(), QSize(40, 20));
    FrmImgNew w;
    w.pImagen = carpeta + "NOESTA.jpg";
    TestOperator().answerMsgBox(MsgBoxResult::Abort);
    w.Form_Load();
    EXPECT_TRUE(w.Imagen().isNull());
    EXPECT_TRUE(TestOperator().shown().back().title.contains("Load"));
}

// ---- similar articles ---------------------------------------------------------------------------

class SimilaresTest : public ArticulosTest {
protected:
    void SetUp() override
    {
        ArticulosTest::SetUp();
        Articulo("CAMISA", "UN");
        Articulo("REMERA", "UN");
        Articulo("BUZO", "UN", 0, "CODIGOBARRA", "'BC-7791'");
        Articulo("O'HARA", "UN");
    }
    int Links(const QString& where) { return Valor("b_articulos_equivalencias", "COUNT(*)", where).toInt(); }
    void Escribe(ArticulosSimilares& s, const QString& texto)
    {
        s.MSFlexGrid5.Col = 1;
        ASSERT_TRUE(s.MsflexGridEdt(32));
        s.txtEdit = texto;
        s.txtEdit_KeyDown(13);
    }
};

TEST_F(SimilaresTest, SeRegistranYSeLeen)
{
    db->exec("INSERT INTO b_articulos_equivalencias VALUES ('BUZO', 'CAMISA')");
    ArticulosSimilares s;
    s.iIdarticulo = "CAMISA";
    s.Form_Load();
    EXPECT_EQ(s.LblDescripcion, "Articulos Similares a CAMISA | CAMISA");
    EXPECT_EQ(s.MSFlexGrid5.Rows(), 2); // header and the empty line
    ASSERT_EQ(s.MSFlexGrid1.Rows(), 3);
    EXPECT_EQ(s.MSFlexGrid1.TextMatrix(1, 1), "BUZO");
    EXPECT_EQ(s.MSFlexGrid1.TextMatrix(0, 2), "Descripción");

    Escribe(s, "REMERA");
    ASSERT_FALSE(s.ErrorValidacion);
    Escribe(s, "BC-7791"); // a barcode: its article's code
    Escribe(s, "O'HARA");
    Escribe(s, "CAMISA"); // its own code is accepted
    ASSERT_EQ(s.MSFlexGrid5.Rows(), 6);
    EXPECT_EQ(s.MSFlexGrid5.TextMatrix(2, 1), "BUZO");
    EXPECT_EQ(s.MSFlexGrid5.TextMatrix(2, 2), "BUZO");
    EXPECT_EQ(s.MSFlexGrid5.Row, 5);

    // Refused codes keep the line as it was.
    TestOperator().answerMsgBox(MsgBoxResult::OK).answerMsgBox(MsgBoxResult::OK);
    Escribe(s, "NOEXISTE");
    EXPECT_TRUE(s.ErrorValidacion);
    Escribe(s, "  ");
    EXPECT_EQ(TestOperator().messages(), (QStringList{"El Articulo Informado No existe", " Debe informar el Codigo!"}));
    EXPECT_EQ(s.MSFlexGrid5.Rows(), 6);

    // Insert adds an empty line (skipped at saving), Delete removes one.
    s.MSFlexGrid5.Row = 1;
    s.MsflexKey(45);
    EXPECT_EQ(s.MSFlexGrid5.TextMatrix(2, 1), "");
    ASSERT_TRUE(s.cmdGrabar_Click());
    EXPECT_EQ(Links("IDARTICULO1 = 'CAMISA'"), 4);
    EXPECT_EQ(Links("IDARTICULO1 = 'CAMISA' AND IDARTICULO2 = 'O''HARA'"), 1);
    EXPECT_EQ(Links("IDARTICULO1 = 'BUZO'"), 1); // the other article's own links untouched

    // Read again: the stored lines and the empty last one.
    ArticulosSimilares t;
    t.iIdarticulo = "CAMISA";
    t.Form_Load();
    ASSERT_EQ(t.MSFlexGrid5.Rows(), 6);
    QStringList codigos;
    for (int r = 1; r < t.MSFlexGrid5.Rows() - 1; ++r)
        codigos << t.MSFlexGrid5.TextMatrix(r, 1);
    codigos.sort();
    EXPECT_EQ(codigos, (QStringList{"BUZO", "CAMISA", "O'HARA", "REMERA"}));
    EXPECT_EQ(t.MSFlexGrid1.TextMatrix(1, 1), "BUZO");

    // Delete all lines but one, then an empty list: every link of the article goes.
    while (t.MSFlexGrid5.Rows() > 2) {
        t.MSFlexGrid5.Row = 1;
        t.MsflexKey(46);
    }
    t.MsflexKey(46); // header and one line: nothing
    EXPECT_EQ(t.MSFlexGrid5.Rows(), 2);
    t.MSFlexGrid5.SetTextMatrix(1, 1, "");
    ASSERT_TRUE(t.cmdGrabar_Click());
    EXPECT_EQ(Links("IDARTICULO1 = 'CAMISA'"), 0);
}

TEST_F(SimilaresTest, EditorYConsulta)
{
    ArticulosSimilares s;
    s.iIdarticulo = "CAMISA";
    s.Form_Load();
    s.MSFlexGrid5.Col = 2;
    EXPECT_FALSE(s.MsflexGridEdt('A')); // the description takes no input
    s.MSFlexGrid5.Col = 1;
    ASSERT_TRUE(s.MsflexGridEdt('R'));
    EXPECT_EQ(s.txtEdit, "R");
    EXPECT_EQ(s.txtEdit_KeyPress(13), 0);
    const int sep = gExtForm().CaracterDecimal().at(0).unicode();
    EXPECT_EQ(s.txtEdit_KeyPress('.'), sep);
    s.txtEdit = "1" + gExtForm().CaracterDecimal();
    EXPECT_EQ(s.txtEdit_KeyPress(','), 0);
    s.CierraEditor(false); // Escape: the text is not kept
    EXPECT_EQ(s.MSFlexGrid5.TextMatrix(1, 1), "");

    // F5: a choice fills the current line; a cancel changes nothing.
    ExtConsulta::SetRespuesta([](const ExtConsulta::Lista&) { return QList<int>{}; });
    s.txtEdit.clear();
    s.CmdConsultar_Click();
    EXPECT_EQ(s.MSFlexGrid5.TextMatrix(1, 1), "");
    ExtConsulta::SetRespuesta([](const ExtConsulta::Lista& l) {
        for (int i = 0; i < l.Filas.size(); ++i)
            if (l.Filas[i].contains("REMERA"))
                return QList<int>{i};
        return QList<int>{};
    });
    s.MSFlexGrid5.Row = 1;
    s.CmdConsultar_Click();
    EXPECT_EQ(s.MSFlexGrid5.TextMatrix(1, 1), "REMERA");
    EXPECT_EQ(s.MSFlexGrid5.Rows(), 3);
    EXPECT_TRUE(TestOperator().messages().isEmpty());
}

// ---- spreadsheet export -------------------------------------------------------------------------

TEST(ExportarExcel, ValoresDeCeldas)
{
    // Amounts as the grid shows them (the workstation's marks), whatever their sign, and in the
    // operators' own "," form: numbers. A code with leading zeros stays text.
    const QString miles = ModFormato::FmtMoneda(Currency::fromString("1234.5"), 2, true);
    const QString negativo = ModFormato::FmtMoneda(Currency::fromString("-3.25"), 2, true);
    const std::tuple<QString, bool, const char*, bool> casos[] = {
        {"12,5", false, "12.5", false},        {"0,00", false, "0.00", false},      {negativo, false, "-3.25", false},
        {miles, false, "1234.50", false},      {"12", false, "12", false},          {"0779123", false, "0779123", true},
        {"05/03/2024", false, "2024/03/05", false}, {"5/3/2024", false, "5/3/2024", false},
        {" 5/3/2024", false, "2024/03/05", false},  {" 5/3/2024", true, "5/3/2024", false},
        {"  texto ", false, "texto", false},   {"", false, "", false},              {"BC-7791", false, "BC-7791", false},
    };
    for (const auto& [texto, dbgrid, esperado, comoTexto] : casos) {
        bool t = false;
        EXPECT_EQ(ModExportarExcel::ValorCelda(texto, dbgrid, nullptr, LibroExcel::General, &t), esperado) << qPrintable(texto);
        EXPECT_EQ(t, comoTexto) << qPrintable(texto);
    }
    // A column that says what it holds: a code is text, an amount a number.
    bool t = false;
    EXPECT_EQ(ModExportarExcel::ValorCelda("12", false, nullptr, LibroExcel::Texto, &t), "12");
    EXPECT_TRUE(t);
    EXPECT_EQ(ModExportarExcel::ValorCelda(ModFormato::FmtMoneda(Currency(), 2), false, nullptr, LibroExcel::Importe, &t),
              "0.00");
    EXPECT_FALSE(t);
}

class ExportarExcelTest : public ImagenesTest {};

TEST_F(ExportarExcelTest, ElArchivoSeLeeDeVuelta)
{
    using namespace ModExportarExcel;
    ModExportarExcel::SetCarpetaExportacion(fuera.path());
    QStringList abiertos;
    ExtSistema::SetShellHook([&](const ExtSistema::ShellRequest& r) {
        abiertos << r.destino;
        return true;
    });
    Grilla g;
    g.Celdas = {{"", "Codigo", "Oculta", "Precio", "Fecha"},
                {"1", "A<1>", "x", "12,5", "05/03/2024"},
                {"2", "B & C", "y", "0,00", "texto"}};
    g.Anchos = {50, 1800, 30, -1, 51};
    TestOperator().expectPreview();
    const QString archivo = ExportarGrillaExcel(g, true, "", "", -1, -1, -1);
    ASSERT_FALSE(archivo.isEmpty());
    EXPECT_EQ(abiertos, QStringList{archivo});
    // The preview came first, and a line says where the file went.
    ASSERT_EQ(TestOperator().shown().size(), 2u);
    EXPECT_EQ(TestOperator().shown()[0].kind, "preview");
    EXPECT_FALSE(TestOperator().lastPreviewPdf().isEmpty());
    EXPECT_EQ(TestOperator().shown()[1].kind, "notice");
    EXPECT_EQ(TestOperator().shown()[1].text, "Planilla exportada a " + archivo);
    EXPECT_TRUE(archivo.endsWith(".xlsx"));
    LibroLeido libro;
    ASSERT_TRUE(LeeLibroExcel(archivo, libro));
    // A new workbook's two sheets; amounts and dates are numbers, the rest text.
    EXPECT_EQ(libro.hojas, QStringList({"Hoja1", "Hoja2"}));
    const Hoja h = libro.hoja;
    EXPECT_TRUE(libro.numerica[2][2]);
    EXPECT_TRUE(libro.numerica[2][3]);
    EXPECT_TRUE(libro.numerica[3][2]) << "a zero amount is a number too";
    EXPECT_FALSE(libro.numerica[3][3]);
    EXPECT_EQ(h.Celdas[2][2].Formato, "#,##0.00"); // the most decimals the column shows ("0,00")
    // Columns of 50 twips or less are not exported; the header is row 1.
    ASSERT_EQ(h.Columnas, 3);
    EXPECT_EQ(h.Filas, 3);
    EXPECT_EQ(h.Texto(1, 1), "Codigo");
    EXPECT_EQ(h.Texto(1, 2), "Precio");
    EXPECT_EQ(h.Texto(1, 3), "Fecha");
    const Celda e = h.Celdas[1][1];
    EXPECT_TRUE(e.Negrita && e.Bordes);
    EXPECT_EQ(e.Relleno, 5);
    EXPECT_EQ(e.Color, 16777215);
    EXPECT_EQ(h.Texto(2, 1), "A<1>");
    EXPECT_EQ(h.Texto(2, 2), "12.5");
    EXPECT_EQ(h.Texto(2, 3), "2024/03/05");
    EXPECT_EQ(h.Texto(3, 1), "B & C");
    EXPECT_EQ(h.Texto(3, 2), "0");
    EXPECT_NEAR(h.AnchoColumna.value(1), 20.0, 0.1);    // 1800 twips / 90
    EXPECT_FALSE(h.AnchoColumna.contains(2));           // the default width stays

    // Titles and a date column: the header moves to row 3.
    const Hoja t = ArmaHoja(g, "Stock", "Por color", 3, -1, 0);
    EXPECT_EQ(t.FilaEncabezado, 3);
    EXPECT_EQ(t.Texto(1, 2), "Stock");
    EXPECT_EQ(t.Celdas[1][2].Tamanio, 16);
    EXPECT_EQ(t.Celdas[1][2].Color, 255);
    EXPECT_EQ(t.Texto(2, 1), "Por color");
    EXPECT_EQ(t.Texto(4, 1), "A<1>");
    EXPECT_EQ(t.FormatoColumna.value(3), "d/m/yyyy;@");
    EXPECT_EQ(t.FormatoColumna.value(2), "#,##0.00"); // the most decimals the column's numbers show
    EXPECT_EQ(t.FormatoColumna.size(), 2);
    const QString otro = fuera.path() + "/t.xls";
    ASSERT_TRUE(EscribeHoja(t, otro));
    Hoja u;
    ASSERT_TRUE(LeeHojaExcel(otro, u));
    EXPECT_EQ(u.Celdas[4][3].Formato, "d/m/yyyy;@");
    EXPECT_EQ(u.Celdas[1][2].Tamanio, 16);
    EXPECT_TRUE(u.Celdas[1][2].Negrita);

    // Only the header row: the header and no data.
    Grilla solo;
    solo.Celdas = {{"A", "B"}};
    EXPECT_EQ(ArmaHoja(solo, "", "", -1, -1, -1).Filas, 1);
}

// The desktop's spreadsheet opens the workbook under the operator's locale: the codes as texts with
// their leading zeros, the amounts as numbers showing every decimal the grid showed, the dates as
// dates.
TEST_F(ExportarExcelTest, LaPlanillaDelEscritorioLeeLasFilasConSusImportes)
{
    using namespace ModExportarExcel;
    ModExportarExcel::SetCarpetaExportacion(fuera.path());
    ExtSistema::SetShellHook([](const ExtSistema::ShellRequest&) { return true; });
    const QString costo = ModFormato::FmtMoneda(Currency::fromString("1.2345"), 4);
    const QString precio = ModFormato::FmtMoneda(Currency::fromString("1234.5"), 2, true);
    Grilla g;
    g.Celdas = {{"", "Codigo", "Precio", "Costo", "Fecha"},
                {"1", "A<1>", precio, costo, "05/03/2024"},
                {"2", "00123", ModFormato::FmtMoneda(Currency::fromString("7.25"), 2, true), "2", "01/12/2025"}};
    g.Anchos = {50, 1800, -1, -1, -1};
    const QString archivo = ExportarGrillaExcel(g, false, "", "", -1, -1, -1);
    ASSERT_FALSE(archivo.isEmpty());
    QString error;
    const HojaLeida h = LeeConLibreOffice(archivo, &error);
    ASSERT_EQ(h.size(), 3) << error.toStdString();
    auto celda = [&](int r, int c) {
        const CeldaLeida x = h[r].value(c);
        return (x.tipo + " " + x.valor + " " + x.texto).toStdString();
    };
    EXPECT_EQ(celda(0, 0), "string Codigo Codigo");
    EXPECT_EQ(celda(1, 0), "string A<1> A<1>");
    EXPECT_EQ(celda(2, 0), "string 00123 00123");
    EXPECT_EQ(celda(1, 1), ("float 1234.5 " + precio).toStdString());
    // The column shows four decimals, its whole number too.
    EXPECT_EQ(celda(1, 2), ("float 1.2345 " + costo).toStdString());
    EXPECT_EQ(celda(2, 2), ("float 2 " + ModFormato::FmtMoneda(Currency::fromString("2"), 4)).toStdString());
    EXPECT_EQ(h[1][3].tipo, "date");
    EXPECT_EQ(h[1][3].valor, "2024-03-05");
    EXPECT_EQ(h[2][3].valor, "2025-12-01");
}

// "Cancelar" on the export's notice: no workbook is written and nothing is opened.
TEST_F(ExportarExcelTest, CanceladaDesdeSuCartelNoEscribeNada)
{
    using namespace ModExportarExcel;
    ModExportarExcel::SetCarpetaExportacion(fuera.path());
    QStringList abiertos;
    ExtSistema::SetShellHook([&](const ExtSistema::ShellRequest& r) {
        abiertos << r.destino;
        return true;
    });
    Grilla g;
    g.Celdas << QStringList{"Codigo", "Precio"};
    for (int r = 1; r <= 300; ++r) g.Celdas << QStringList{QString::number(r), "1,5"};
    bool visto = false;
    QTimer espia;
    QObject::connect(&espia, &QTimer::timeout, [&] {
        if (Lbf_CtrlDisplay* v = gDisplay().Ventana(); v && v->isVisible() && !visto) {
            visto = true;
            EXPECT_TRUE(v->CmdDisplayCancelar->isVisible());
            v->CmdDisplayCancelar_Click();
        }
    });
    espia.start(0);
    EXPECT_EQ(ExportarGrillaExcel(g, false, "", "", -1, -1, -1), QString());
    espia.stop();
    EXPECT_TRUE(visto);
    EXPECT_TRUE(abiertos.isEmpty());
    EXPECT_TRUE(TestOperator().shown().empty());
    EXPECT_TRUE(QDir(fuera.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(ExportarExcelTest, LasVentanasDeLasFichasLasInstalaEstaArea)
{
    VentanasRelacionadas::Reset();
    ModImagenesArticulo::InstalaImagenes();
    const VentanasRelacionadas::Abridores& a = VentanasRelacionadas::Instalados();
    EXPECT_TRUE(a.VerImagen && a.ArticulosSimilares && a.CopiarImagenArticulos && a.ExportarGrillaExcel);
    ModExportarExcel::SetCarpetaExportacion(fuera.path());
    QStringList abiertos;
    ExtSistema::SetShellHook([&](const ExtSistema::ShellRequest& r) {
        abiertos << r.destino;
        EXPECT_TRUE(r.argumentos.isEmpty());
        return true;
    });
    TestOperator().expectPreview();
    a.ExportarGrillaExcel({{"Fecha", "Importe"}, {"01/02/2025", ModFormato::FmtMoneda(Currency::fromString("1234.5"), 2, true)}},
                          true, "", "", -1, -1, -1);
    ASSERT_EQ(abiertos.size(), 1);
    ModExportarExcel::Hoja h;
    ASSERT_TRUE(LeeHojaExcel(abiertos[0], h));
    EXPECT_EQ(h.Texto(2, 1), "2025/02/01");
    EXPECT_EQ(h.Texto(2, 2), "1234.5"); // the amount, as a number
    VentanasRelacionadas::Reset();
}

TEST_F(SimilaresTest, LaVentanaMuestraLasListas)
{
    db->exec("INSERT INTO b_articulos_equivalencias VALUES ('CAMISA', 'REMERA')");
    FrmSimilares f;
    f.Abre("CAMISA");
    EXPECT_EQ(f.LblDescripcion->text(), "Articulos Similares a CAMISA | CAMISA");
    ASSERT_EQ(f.MSFlexGrid5->rowCount(), 3);
    EXPECT_EQ(f.MSFlexGrid5->item(1, 1)->text(), "REMERA");
    EXPECT_EQ(f.MSFlexGrid1->rowCount(), 2);
    // Opened again for another article: its own lists.
    f.Abre("BUZO");
    EXPECT_EQ(f.MSFlexGrid5->rowCount(), 2);
    EXPECT_EQ(f.Estado.iIdarticulo, "BUZO");
}

TEST(FormatoFijo, NumerosDeAnchoFijo)
{
    using ModFormatoFijo::FormatoNumeroFijo;
    const std::tuple<const char*, int, int, const char*, const char*> casos[] = {
        {"1234,5", 13, 2, ",", "000000000123450"},
        {"1234", 13, 2, ",", "000000000123400"},
        {"1,123456789", 13, 6, ",", "0000000000001123456"},
        {"0", 13, 0, ",", "0000000000000"},
        {"2,999", 3, 2, ",", "00299"},
        {"7", 3, 2, ",", "00700"},
        {"", 3, 2, ",", "00000"},
        {"12,50", 4, 2, ".", "001200"},
        {"12.5", 4, 2, ".", "001250"},
        {"123456", 3, 0, ",", "123456"},
    };
    for (const auto& [n, ancho, dec, sep, esperado] : casos)
        EXPECT_EQ(FormatoNumeroFijo(n, ancho, dec, sep), esperado) << n;
    int tc = 5;
    QString t = "DNI";
    bool b = true;
    EXPECT_EQ(ModFormatoFijo::DevuelveCeroTC(tc, t, b), 0);
    EXPECT_EQ(ModFormatoFijo::DevuelveCeroTexto(t), 0);
    EXPECT_EQ(tc, 5);
}

} // namespace

} // namespace test_imagenes
