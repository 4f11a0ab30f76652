/*
 * Exercises the tools of the retail article form: grid editing, pictures, freight percentages,
 * code search, components, stock card and user rights. Most tests drive ArticuloSuper directly,
 * calling the handlers that the window's controls would call, and one clicks the real buttons.
 * Work that would leave the form, such as the shell, uploads, printing, pick lists and message
 * boxes, goes to hooks or queued answers, which must be in place before the handler runs. Settings
 * and rows the model reads while loading have to be written before Form() first creates it.
 * SuperFlete extends the common fixture with a supplier and an invoice.
 */
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "EnPantalla.h"
#include "../platform/LocalHttpServer.h"
#include "articles/ArticulosFixture.h"
#include "articles/retail/ArticuloSuper.h"
#include "articles/retail/FrmMA_ArticulosSuper.h"
#include "Dll_Display.h"
#include "Lbf_CtrlDisplay.h"
#include "ExtConsulta.h"
#include "ExtForm.h"
#include "ExtIni.h"
#include "ExtSistema.h"
#include "articles/window/ModAbrirArticulo.h"
#include "ModFormato.h"
#include "articles/rules/ModImagenesArticulo.h"
#include "VentanasRelacionadas.h"

namespace test_articulo_super_herramientas {

namespace {

using Grilla = ArticuloSuper::Grilla;

// The retail form's state over a database with a few articles, an images folder of the test's
// own and a program folder of the test's own.
class SuperHerramientas : public ArticulosTest {
protected:
    // The program folder is set before the base fixture starts, so anything that asks for it finds
    // the test's own folder. The model and related windows are then reset before the rows are
    // written, and no model exists until a test calls Form().
    void SetUp() override
    {
        qputenv("TARVEL_PROGRAM_DIR", programa.path().toUtf8());
        ArticulosTest::SetUp();
        ArticuloSuper::Liberar();
        Articulos::ResetArticulos();
        VentanasRelacionadas::Reset();
        // Short time-outs, so the test with a silent server ends quickly.
        ArticuloSuper::SetTiemposDescarga(300, 300, 300, 800);
        db->exec("INSERT INTO TA_USUARIOS (NOMBRE) VALUES ('ANA')");
        Config("CantidadDecimalesArticulos", "2");
        Config("RutaImagenes", imagenes.path() + "/");
        db->exec("INSERT INTO V_TA_UNIDAD (IDUNIDAD, DESCRIPCION) VALUES ('UN', 'Unidad')");
        // No test creates algo.jpg. A path found by article code can therefore be told apart from
        // the stored one.
        Articulo(N("12345"), "UN", 100, "PRECIO1, RUTAIMAGEN, CODIGOBARRA", "150, 'algo.jpg', '7791234567890'");
        Articulo("TAB", "UN", 10.5);
        Articulo("PATA", "UN", 4.25);
    }
    // The hooks may hold lambdas that capture locals of the test body by reference, and those are
    // gone by now, so they are cleared before anything else can call them. The program folder is
    // unset last, after the base fixture has finished.
    void TearDown() override
    {
        ArticuloSuper::Liberar();
        VentanasRelacionadas::Reset();
        ExtSistema::SetShellHook({});
        ExtConsulta::SetRespuesta({});
        Articulos::ResetArticulos();
        ArticulosTest::TearDown();
        qunsetenv("TARVEL_PROGRAM_DIR");
    }
    // A numeric code as stored: right-aligned in 25 characters.
    static QString N(const QString& codigo) { return gExtUtil().LimitaLargo(codigo, 25); }
    // Creates the model on the first call of a test and returns the same one afterwards.
    // ChkLimpiar is forced to 0 because the model takes its initial value from the INI file.
    ArticuloSuper& Form()
    {
        ArticuloSuper& a = ArticuloSuper::Global();
        a.ChkLimpiar = 0;
        return a;
    }
    // Writes a plain red picture below the images folder, creating subfolders such as thumbs4 on
    // the way, and returns its full path.
    QString Imagen(const QString& relativa, int ancho = 40, int alto = 20)
    {
        const QString ruta = imagenes.path() + "/" + relativa;
        QDir().mkpath(QFileInfo(ruta).path());
        QImage img(ancho, alto, QImage::Format_RGB32);
        img.fill(Qt::red);
        // The format follows the suffix, so 12345.bmp really is a BMP and 12345.jpg a JPG.
        EXPECT_TRUE(img.save(ruta, QFileInfo(ruta).suffix().toUpper().toLatin1().constData())) << ruta.toStdString();
        return ruta;
    }
    // Fills a row from column 0, adding rows until it exists. Cells beyond the given list keep
    // their text.
    static void Fila(Grilla& g, int fila, const QStringList& celdas)
    {
        while (g.Rows() <= fila)
            g.AgregaFila();
        for (int c = 0; c < celdas.size(); ++c)
            g.SetTextMatrix(fila, c, celdas[c]);
    }

    // Each test gets its own folders; QTemporaryDir deletes them when the fixture is destroyed,
    // which is after TearDown.
    QTemporaryDir programa, imagenes;
};

// ---- in-cell editing ------------------------------------------------------------------------------

TEST_F(SuperHerramientas, EditorDeInsumosSeAbreAvanzaYSeCierra)
{
    // Follows one component row through the editor's life: open, cancel, reopen, commit, then on
    // to a second row.
    ArticuloSuper& a = Form();
    Grilla& g = a.MSFlexGrid2;
    Fila(g, 1, {"TAB", "TABLA", "UN", "1", "", "10.50"});
    g.Row = 1;
    g.Col = 3;
    // A typed digit opens the editor holding it alone; the column gives its field name.
    a.Grilla_KeyPress(g, '7');
    EXPECT_TRUE(a.TxtEdit2.Visible);
    EXPECT_EQ(a.TxtEdit2.Texto, "7");
    EXPECT_EQ(a.TxtEdit2.DataField, "INSUMO_Cantidad");
    EXPECT_EQ(a.EnfocarEditor, &a.TxtEdit2);
    // Escape drops it; the cell keeps its text.
    a.Editor_KeyDown(g, 27);
    EXPECT_FALSE(a.TxtEdit2.Visible);
    EXPECT_EQ(g.TextMatrix(1, 3), "1");
    // A double click opens it with the cell's text; "," becomes the separator, once.
    a.Grilla_DblClick(g);
    EXPECT_EQ(a.TxtEdit2.Texto, "1");
    const QString sep = gExtForm().CaracterDecimal();
    // The key goes in by reference and the handler may rewrite it: a comma comes back as the
    // decimal separator, and 0 means the key is swallowed.
    int k = ',';
    a.Editor_KeyPress(g, k);
    EXPECT_EQ(k, sep.at(0).unicode());
    // The text now holds a separator, so the next "." must be swallowed.
    a.TxtEdit2.Texto = "1" + sep + "5";
    k = '.';
    a.Editor_KeyPress(g, k);
    EXPECT_EQ(k, 0);
    // Enter is swallowed here because Editor_KeyDown is what acts on it.
    k = 13;
    a.Editor_KeyPress(g, k);
    EXPECT_EQ(k, 0);
    // Enter on the quantity of the last row commits it, adds a row and goes to its code.
    a.Editor_KeyDown(g, 13);
    EXPECT_EQ(g.TextMatrix(1, 3), "1" + sep + "5");
    EXPECT_FALSE(a.TxtEdit2.Visible);
    EXPECT_EQ(g.Rows(), 3);
    EXPECT_EQ(g.Row, 2);
    EXPECT_EQ(g.Col, 0);
    // Enter on the code (of an article that exists) goes to the quantity; the description opens
    // no editor.
    a.Grilla_KeyPress(g, 'P');
    EXPECT_EQ(a.TxtEdit2.Tag, "V_MA_ARTICULOS_Insumos");
    // The editor already holds the "P" that opened it, so adding "ATA" gives the existing code
    // PATA.
    a.TxtEdit2.Texto += "ATA";
    a.Editor_KeyDown(g, 13);
    EXPECT_EQ(g.TextMatrix(2, 0), "PATA");
    EXPECT_EQ(g.Col, 3);
    g.Col = 1;
    a.Grilla_KeyPress(g, 'x');
    EXPECT_FALSE(a.TxtEdit2.Visible);
    // Row keys: Delete keeps the last data row; Insert adds an empty one at the current row.
    Fila(g, 3, {"TAB"});
    // The rows are the headings, TAB, PATA and TAB. Deleting row 2 removes PATA and moves the last
    // TAB up.
    g.Row = 2;
    a.Grilla_KeyDown(g, 46);
    EXPECT_EQ(g.Rows(), 3);
    EXPECT_EQ(g.TextMatrix(2, 0), "TAB");
    // The first of these leaves the headings and one data row; the second is refused, so the count
    // stays at 2.
    a.Grilla_KeyDown(g, 46);
    a.Grilla_KeyDown(g, 46);
    EXPECT_EQ(g.Rows(), 2);
    // The new row takes the current position and pushes TAB down to row 2.
    a.Grilla_KeyDown(g, 45);
    EXPECT_EQ(g.Rows(), 3);
    EXPECT_EQ(g.TextMatrix(1, 0), "");
    EXPECT_EQ(g.TextMatrix(2, 0), "TAB");
}

TEST_F(SuperHerramientas, InsumosPorPorcentajeSaltanDescripcionYUnidad)
{
    ArticuloSuper& a = Form();
    Grilla& g = a.MSFlexGrid2;
    // 60 and 40 add up to the 100 % expected below.
    Fila(g, 1, {"TAB", "", "", "60"});
    Fila(g, 2, {"PATA", "", "", "40"});
    a.ChkInsumosPorPorcentaje = 1;
    // The click adds up the old rows before it empties the grid; in the other order the label
    // could not show 100 %.
    a.ChkInsumosPorPorcentaje_Click();
    EXPECT_EQ(a.lblAcumPorcentaje, "100 %"); // the rows that were there
    EXPECT_TRUE(a.lblAcumPorcentajeVisible);
    // In this mode the grid ends at column 3, which holds the percentage instead of the quantity.
    EXPECT_EQ(g.Cols, 4);
    EXPECT_EQ(g.Rows(), 2); // both grids emptied
    EXPECT_EQ(g.TextMatrix(0, 3), "Porc.");
    g.Row = 1;
    // Description and unit cannot be typed here: a key on column 1 only moves the cursor on to
    // column 2.
    g.Col = 1;
    a.Grilla_KeyPress(g, '5');
    EXPECT_FALSE(a.TxtEdit2.Visible);
    EXPECT_EQ(g.Col, 2); // moved on
    g.Col = 3;
    a.Grilla_KeyPress(g, '5'); // no code on the row
    EXPECT_FALSE(a.TxtEdit2.Visible);
}

TEST_F(SuperHerramientas, TareasYCamposPersonalizados)
{
    // Task 7 has to exist, since its code is entered in the first column.
    db->exec("INSERT INTO V_TA_TAREAS (IDTAREA, DESCRIPCION, VALORCOSTO) VALUES (7, 'ARMADO', 10)");
    ArticuloSuper& a = Form();
    Grilla& t = a.MSFlexGrid4;
    t.Row = 1;
    t.Col = 0;
    a.Grilla_KeyPress(t, '7');
    EXPECT_EQ(a.txtEdit3.DataField, "TAREA_IDArticulo");
    a.Editor_KeyDown(t, 13);
    EXPECT_EQ(t.Col, 2); // the description is skipped
    // While the editor is reflected every keystroke reaches the cell.
    a.Grilla_KeyPress(t, '3');
    a.txtEdit3.Texto = "30";
    // Stores the text in the cell without waiting for Enter, unlike the component editor, whose
    // cell changes on the commit.
    a.Editor_Change(t);
    EXPECT_EQ(t.TextMatrix(1, 2), "30");
    a.Editor_KeyDown(t, 13);
    EXPECT_EQ(t.Col, 3);
    a.Grilla_KeyPress(t, '5');
    a.Editor_KeyDown(t, 13);
    // Enter on the seconds of the last row adds a row and returns to its code, as the quantity
    // does in the component grid.
    EXPECT_EQ(t.Rows(), 3);
    EXPECT_EQ(t.Row, 2);
    EXPECT_EQ(t.Col, 0);

    // Custom fields: the names open no editor, row keys do nothing, Enter stays on the last row.
    Grilla& p = a.MSFlexGrid5;
    Fila(p, 1, {"COLOR", ""});
    Fila(p, 2, {"Talle", ""});
    p.Row = 1;
    p.Col = 0;
    a.Grilla_KeyPress(p, 'R');
    EXPECT_FALSE(a.txtEdit.Visible);
    p.Col = 1;
    a.Grilla_KeyPress(p, 'R');
    ASSERT_TRUE(a.txtEdit.Visible);
    a.txtEdit.Texto = "ROJO";
    a.Editor_KeyDown(p, 13);
    EXPECT_EQ(p.TextMatrix(1, 1), "ROJO");
    // Enter goes down to the value of the next field; on the last row, below, it stays where it
    // is.
    EXPECT_EQ(p.Row, 2);
    EXPECT_EQ(p.Col, 1);
    a.Grilla_KeyPress(p, 'M');
    a.Editor_KeyDown(p, 13);
    EXPECT_EQ(p.TextMatrix(2, 1), "M");
    EXPECT_EQ(p.Row, 2);
    for (int tecla : {46, 45, 35})
        a.Grilla_KeyDown(p, tecla);
    EXPECT_EQ(p.Rows(), 3);
}

// ---- picture ------------------------------------------------------------------------------------------

TEST_F(SuperHerramientas, AjusteDeLaImagenALaCaja)
{
    // A picture's size and the size expected once it is fitted into a box of 2655 x 2535.
    struct Caso {
        double w, h, aw, ah;
    };
    // The tighter side sets the scale. 4000 x 2000 is limited by width: 2655 / 4000 = 0.66375, and
    // 2000 x 0.66375 = 1327.5. 1000 x 3000 is limited by height: 2535 / 3000 = 0.845. 1000 x 500
    // already fits and is not enlarged.
    const Caso casos[] = {{4000, 2000, 2655, 1327.5}, {1000, 3000, 845, 2535}, {1000, 500, 1000, 500},
                          {6000, 6000, 2535, 2535}};
    for (const Caso& c : casos) {
        double w = 0, h = 0;
        ArticuloSuper::AjustaImagen(c.w, c.h, 2655, 2535, w, h);
        EXPECT_NEAR(w, c.aw, 0.5) << c.w << "x" << c.h;
        EXPECT_NEAR(h, c.ah, 0.5) << c.w << "x" << c.h;
    }
    ArticuloSuper& a = Form();
    // The model measures 15 units to a pixel. The whole-number division gives 266 x 133 pixels,
    // which is why the width below has a tolerance.
    QImage img(4000 / 15, 2000 / 15, QImage::Format_RGB32);
    img.fill(Qt::blue);
    a.Escalar_Imagen(img, a.PicLogo);
    EXPECT_NEAR(a.AreaPintada.width(), 2655, 1);
    // The painted height is 1327.5, so the top margin is (2535 - 1327.5) / 2 = 603.75.
    EXPECT_NEAR(a.AreaPintada.top(), (2535 - a.AreaPintada.height()) / 2, 0.01); // centred
    // The canvas has the size of the whole box, 177 x 169 pixels, not that of the painted picture.
    EXPECT_EQ(a.PicLogo.size(), QSize(2655 / 15, 2535 / 15));
}

TEST_F(SuperHerramientas, ImagenPorCodigoMiniaturasPrimero)
{
    // Both formats exist as thumbnails, and a JPG also lies in the main folder, so the test can
    // see which one wins.
    const QString bmpMini = Imagen("thumbs4/12345.bmp");
    Imagen("thumbs4/12345.jpg");
    const QString jpg = Imagen("12345.jpg");
    ArticuloSuper& a = Form();
    a.AbreArticulo("12345");
    EXPECT_EQ(a.imglogoToolTip, bmpMini); // a stored path with both thumbnails: the ".bmp" one
    // A thumbnail is only displayed: the field keeps its stored path, and the tooltip tells which
    // file is on show.
    EXPECT_EQ(a.Texto("RutaImagen"), "algo.jpg");
    EXPECT_FALSE(a.PicLogo.isNull());
    // Without thumbnails the folder's picture is shown and its path goes into the field.
    QDir(imagenes.path() + "/thumbs4").removeRecursively();
    // Another article in between makes the next line a real change of article, not a repeat of the
    // one on show.
    a.AbreArticulo("TAB");
    a.AbreArticulo("12345");
    EXPECT_EQ(QDir::cleanPath(a.Texto("RutaImagen")), QDir::cleanPath(jpg));
    // An empty stored path with both pictures in the folder: the ".bmp".
    const QString bmp = Imagen("12345.bmp");
    // No WHERE clause: the path is emptied on every article, which also leaves PATA without one
    // for the last case.
    db->exec("UPDATE V_MA_ARTICULOS SET RUTAIMAGEN = NULL");
    a.AbreArticulo("TAB");
    a.AbreArticulo("12345");
    EXPECT_EQ(QDir::cleanPath(a.Texto("RutaImagen")), QDir::cleanPath(bmp));
    // Nothing found: both pictures cleared, the field as the binding showed it.
    a.AbreArticulo("PATA");
    EXPECT_TRUE(a.imglogo.isNull());
    EXPECT_TRUE(a.PicLogo.isNull());
    EXPECT_EQ(a.Texto("RutaImagen"), "");
    // Naming a file that does not exist raises no error; the tooltip reports it.
    a.AsignarFoto(imagenes.path() + "/nada.jpg");
    EXPECT_EQ(a.imglogoToolTip, "No existe el archivo...");
}

TEST_F(SuperHerramientas, NombresDeArchivoSegurosYCarpeta)
{
    using namespace ModImagenesArticulo;
    EXPECT_EQ(NombreArchivoCodigo("   12345 "), "12345");
    EXPECT_EQ(NombreArchivoCodigo("A-1_b.2"), "A-1_b.2"); // stored pictures keep their names
    // The slash is replaced, so a code cannot name another folder. In the next case the colon, the
    // backslash and the quote each become "_".
    EXPECT_EQ(NombreArchivoCodigo("../x"), ".._x");
    EXPECT_EQ(NombreArchivoCodigo("C:\\a\"b"), "C__a_b");
    // The dot before "jpg" is kept as that of the extension and the others become "_". In "A.B"
    // the only dot is replaced too.
    EXPECT_EQ(NormalizarNombreImagen("A.B.C.jpg"), "A_B_C.jpg");
    EXPECT_EQ(NormalizarNombreImagen("A.B"), "A_B");
    EXPECT_EQ(RutaAbsolutaImagenes("ab"), "");
    // A relative path is resolved against the program folder. cleanPath drops a closing separator
    // from both sides, so the line below checks separately that there is one.
    EXPECT_EQ(QDir::cleanPath(RutaAbsolutaImagenes("Imagenes\\ImagenesWeb\\")),
              QDir::cleanPath(programa.path() + "/Imagenes/ImagenesWeb"));
    EXPECT_TRUE(RutaAbsolutaImagenes("Imagenes\\ImagenesWeb\\").endsWith(QDir::separator()));
    // A path that is already absolute comes back unchanged.
    EXPECT_EQ(RutaAbsolutaImagenes(imagenes.path() + "/x.jpg"), imagenes.path() + "/x.jpg");
}

// Removing a picture has two steps: cmdQuitar_Click empties the field and the display and notes
// the files, and the save deletes them. Until then the operator can still give up the change.
TEST_F(SuperHerramientas, QuitarBorraLosArchivosRecienAlGrabar)
{
    const QString jpg = Imagen("12345.jpg");
    const QString mini = Imagen("thumbs2/12345.bmp");
    ArticuloSuper& a = Form();
    a.AbreArticulo("12345");
    a.cmdQuitar_Click();
    EXPECT_EQ(a.Texto("RutaImagen"), "");
    EXPECT_TRUE(a.imglogo.isNull());
    EXPECT_TRUE(QFile::exists(jpg)); // nothing deleted before the save
    // Another article shown: the removal is abandoned with the unsaved article.
    a.AbreArticulo("TAB");
    // This is the deletion step called on its own. Opening TAB dropped the pending removal, so it
    // finds nothing to delete.
    a.BorraImagenesQuitadas();
    EXPECT_TRUE(QFile::exists(jpg));
    a.AbreArticulo("12345");
    a.cmdQuitar_Click();
    // The save runs the deletion itself. It is asserted because the checks below mean nothing if
    // it failed.
    ASSERT_TRUE(a.GrabaArticulo());
    EXPECT_FALSE(QFile::exists(jpg));
    // The thumbnail made from the same code goes together with the main picture.
    EXPECT_FALSE(QFile::exists(mini));
    EXPECT_TRUE(Valor("V_MA_ARTICULOS", "RUTAIMAGEN", "IDARTICULO = " + Sql(N("12345"))).toString().isEmpty());
}

TEST_F(SuperHerramientas, EspecificarUbicacionMuestraYPublica)
{
    QStringList subidos;
    // The hook records the names and reports them all as uploaded through n.
    VentanasRelacionadas::Instalados().SubirImagenesArticulo = [&](const QStringList& f, int& n, QString&) {
        subidos << f;
        n = f.size();
    };
    ArticuloSuper& a = Form();
    a.AbreArticulo("12345");
    // An empty answer stands for a cancelled file dialog.
    TestOperator().answerOpenFile("");
    a.CmdBuscar_Click();
    EXPECT_EQ(a.Texto("RutaImagen"), "algo.jpg"); // cancelled: nothing changes
    EXPECT_FALSE(a.ImagenModificada);
    EXPECT_EQ(TestOperator().shown().back().title, "Buscar Archivos");
    // The picture comes from outside the images folder, so a file found there afterwards must have
    // been written by the command.
    QTemporaryDir otra;
    QImage img(30, 30, QImage::Format_RGB32);
    img.fill(Qt::green);
    const QString origen = otra.path() + "/foto.bmp";
    ASSERT_TRUE(img.save(origen, "BMP"));
    // The blanks around the path are trimmed before it is used and stored.
    TestOperator().answerOpenFile(" " + origen + " ");
    a.CmdBuscar_Click();
    EXPECT_EQ(a.Texto("RutaImagen"), origen);
    EXPECT_TRUE(a.ImagenModificada);
    EXPECT_FALSE(a.PicLogo.isNull());
    // The upload gets a bare file name built from the article code, and a JPG although the source
    // was a BMP.
    EXPECT_EQ(subidos, QStringList{"12345.jpg"});
    EXPECT_TRUE(QFile::exists(imagenes.path() + "/12345.jpg"));
    // Publishing writes a thumbnail into each of the folders thumbs0 to thumbs4.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(QFile::exists(imagenes.path() + QStringLiteral("/thumbs%1/12345.bmp").arg(i))) << i;
}

TEST_F(SuperHerramientas, DescargaPorCodigoDeBarras)
{
    // A server on this machine answers the download, so the exact request can be checked without a
    // network.
    LocalHttpServer srv;
    Config("ServidorImagenesCodigoBarra", srv.base() + "/img");
    // Builds a valid PNG in memory to serve as the reply.
    QByteArray png;
    {
        QImage img(20, 20, QImage::Format_RGB32);
        img.fill(Qt::yellow);
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        img.save(&b, "PNG");
    }
    ArticuloSuper& a = Form();
    a.AbreArticulo("12345");
    // The outer blanks are trimmed. The inner blank becomes %20 and the slash %2F, so the barcode
    // stays a single segment of the path.
    a.SetTexto("CodigoBarra", " 779 1/2 ");
    srv.setReply(200, png, "image/png");
    a.cmdDescargar_Click();
    // Asserted because first() must not be called on an empty list.
    ASSERT_EQ(srv.requestLines().size(), 1);
    EXPECT_EQ(srv.requestLines().first(), "GET /img/UPC/779%201%2F2.png HTTP/1.1");
    EXPECT_EQ(a.LblMensaje, "Imagen descargada con exito...");
    EXPECT_EQ(a.Texto("CodigoBarra"), "779 1/2");
    const QString final = imagenes.path() + "/12345.jpg";
    EXPECT_EQ(QDir::cleanPath(a.Texto("RutaImagen")), QDir::cleanPath(final));
    EXPECT_FALSE(QImage(final).isNull());
    // The download goes through a TMP_ file, which must be gone once the final picture is in
    // place.
    EXPECT_FALSE(QFile::exists(imagenes.path() + "/TMP_12345.jpg"));

    // No picture on the server, or a reply that is no picture: the message, nothing else changes.
    a.SetTexto("RutaImagen", "x.jpg");
    // The second case answers 200 with HTML: a good status is not enough, the body must decode as
    // a picture.
    for (auto [estado, cuerpo] : {std::pair{404, QByteArray("no")}, std::pair{200, QByteArray("<html>")}}) {
        srv.setReply(estado, cuerpo, "text/html");
        a.cmdDescargar_Click();
        EXPECT_EQ(a.LblMensaje, "No se encontro la imagen para el Codigo 779 1/2");
        EXPECT_EQ(a.Texto("RutaImagen"), "x.jpg");
    }
    // A silent server: the time-out, the same message.
    srv.setSilent(true);
    a.cmdDescargar_Click();
    EXPECT_EQ(a.LblMensaje, "No se encontro la imagen para el Codigo 779 1/2");
    // No barcode: it is asked for; blanks end the command.
    a.SetTexto("CodigoBarra", "");
    // An answer of blanks counts as none, so the command ends with a message and sends no request.
    TestOperator().answerInput("   ");
    a.cmdDescargar_Click();
    EXPECT_EQ(TestOperator().shown().back().text, "Ingrese el codigo de barras");
    EXPECT_EQ(a.LblMensaje, "para descargar la imagen debe informar el codigo de barras...");
    // While a save is under way nothing happens.
    const int pedidos = srv.requests().size();
    a.SetTexto("CodigoBarra", "1");
    a.Grabando = true;
    a.cmdDescargar_Click();
    EXPECT_EQ(srv.requests().size(), pedidos);
}

TEST_F(SuperHerramientas, AbrirVerYBuscarEnLaWeb)
{
    QVector<ExtSistema::ShellRequest> pedidos;
    // Returning true tells the caller that the launch worked, so nothing is really opened.
    ExtSistema::SetShellHook([&](const ExtSistema::ShellRequest& r) {
        pedidos << r;
        return true;
    });
    QStringList vistas;
    VentanasRelacionadas::Instalados().VerImagen = [&](const QString& p) { vistas << p; };
    ArticuloSuper& a = Form();
    a.SetTexto("RutaImagen", "");
    // With no path stored, neither the click nor the double click may reach a hook.
    a.imglogo_Click();
    a.imglogo_DblClick();
    EXPECT_TRUE(pedidos.isEmpty());
    EXPECT_TRUE(vistas.isEmpty());
    const QString f = Imagen("v.jpg");
    a.SetTexto("RutaImagen", f);
    // The two gestures differ: a click opens the file through the shell, a double click goes to
    // the picture viewer. That leaves one entry in each list.
    a.imglogo_Click();
    a.imglogo_DblClick();
    ASSERT_EQ(pedidos.size(), 1);
    EXPECT_EQ(pedidos[0].operacion, "open");
    EXPECT_EQ(vistas, QStringList{f});
    // The text is trimmed, then each blank becomes "+", so two blanks give "++". The "&" is
    // encoded as %26, or it would start another parameter of the search.
    a.SetTexto("Descripcion", " MESA  DE ROBLE&CIA ");
    a.CmdGoogle_Click();
    ASSERT_EQ(pedidos.size(), 2);
    EXPECT_EQ(pedidos[1].destino, "https://www.google.com/search?q=MESA++DE+ROBLE%26CIA");
}

// ---- freight and insurance tab ------------------------------------------------------------------

class SuperFlete : public SuperHerramientas {
protected:
    // Adds an invoice with a net amount of 2500 and two lines, inserted in reverse sequence so
    // that the listing has to sort them.
    void SetUp() override
    {
        SuperHerramientas::SetUp();
        db->exec("INSERT INTO VT_PROVEEDORES (Codigo, razon_social) VALUES ('P1', ' ACME SA ')");
        db->exec("INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, CUENTA, IMPORTE_S_IVA) VALUES "
                 "('FCC', '000100001234A', 'P1', 2500)");
        db->exec("INSERT INTO C_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, CUENTA, SECUENCIA, IDARTICULO, DESCRIPCION) VALUES "
                 "('FCC', '000100001234A', 'P1', 2, 'PATA', 'PATA DE MESA'), "
                 "('FCC', '000100001234A', 'P1', 1, 'TAB', 'TABLA LISA')");
        // The two creation dates are a minute apart across midnight: a search for the 15th must
        // include 23:59 and leave out 00:00 of the next day.
        db->exec("UPDATE V_MA_ARTICULOS SET PORCSEGURO = 5, CUENTAPROVEEDOR = 'P1', FHALTA = '2026-03-15T23:59:00' "
                 "WHERE IDARTICULO = 'TAB'");
        db->exec("UPDATE V_MA_ARTICULOS SET FHALTA = '2026-03-16T00:00:00' WHERE IDARTICULO = 'PATA'");
    }
    // Confirms a box the way the window does, with the key-down handler first and the key-press
    // handler after it. The key is a local variable because TxtAux1_KeyPress takes it by
    // reference.
    void Enter(ArticuloSuper& a, int i, const QString& texto)
    {
        a.TxtAux1[i].Texto = texto;
        a.TxtAux1_KeyDown(i, 13, 0);
        int k = 13;
        a.TxtAux1_KeyPress(i, k);
    }
    // Collects the first column. value(0) gives an empty text for a line without cells instead of
    // failing.
    static QStringList Codigos(const ArticuloSuper& a)
    {
        QStringList r;
        for (const QStringList& l : a.lvwDetalleCpra)
            r << l.value(0);
        return r;
    }
};

TEST_F(SuperFlete, FacturaPorcentajeYListados)
{
    ArticuloSuper& a = Form();
    // Freight before any invoice: only reformatted.
    Enter(a, 6, "125");
    // There is no net amount yet, so there is nothing to take a percentage of and the label stays
    // at 0.
    EXPECT_EQ(a.lblcalculoflete, "0");
    EXPECT_EQ(a.TxtAux1[6].Texto, ModFormato::FmtMoneda(QStringLiteral("125"), 2, true, 0));
    Enter(a, 0, "P1");
    EXPECT_EQ(a.lblprovotro, "ACME SA");
    // The invoice is looked up with the texts as they stand: "1" not confirmed is not "0001".
    a.TxtAux1[1].Texto = "1";
    a.TxtAux1[2].Texto = "00001234";
    Enter(a, 3, " A ");
    EXPECT_EQ(a.lblnetofactura, "0");
    // Enter pads the branch to four digits, and below it pads the number to eight. Only then do
    // the pieces join into the stored key 000100001234A.
    Enter(a, 1, "1");
    EXPECT_EQ(a.TxtAux1[1].Texto, "0001");
    Enter(a, 2, "1234");
    EXPECT_EQ(a.TxtAux1[2].Texto, "00001234");
    Enter(a, 3, " A ");
    EXPECT_EQ(a.TxtAux1[3].Texto, "A");
    EXPECT_EQ(a.lblnetofactura, ModFormato::FmtMoneda(QStringLiteral("2500"), 2, true, 0));
    EXPECT_EQ(a.lvwDetalleCpraColumnas, QStringList({"IdArticulo", "Descripcion", "% seg actual"}));
    EXPECT_EQ(Codigos(a), QStringList({"TAB", "PATA"})); // by sequence
    // The third column is the insurance percentage the article has now, seeded as 5.
    EXPECT_EQ(a.lvwDetalleCpra[0], QStringList({"TAB", "TABLA LISA", "5"}));
    Enter(a, 6, "125");
    // 125 / 2500 = 0.05, shown as 5 and copied into the percentage box.
    EXPECT_EQ(a.lblcalculoflete, ModFormato::FmtMoneda(QStringLiteral("5"), 2, false, 0));
    EXPECT_EQ(a.TxtAux1[5].Texto, a.lblcalculoflete);
    // A negative freight is accepted and keeps its sign.
    Enter(a, 6, "-125");
    EXPECT_TRUE(a.lblcalculoflete.startsWith('-'));
    // A blank branch stays as it is.
    Enter(a, 1, "   ");
    // Blanks are not padded into a branch of zeros.
    EXPECT_EQ(a.TxtAux1[1].Texto, "   ");
    // By creation day (both ends of the day), by supplier, and by an empty supplier.
    Enter(a, 4, " 15/03/2026 ");
    EXPECT_EQ(Codigos(a), QStringList({"TAB"}));
    a.TxtAux1[4].Texto = "16/03/2026";
    // The button must give the same search as Enter in the date box.
    a.cmdBuscarArts_Click();
    EXPECT_EQ(Codigos(a), QStringList({"PATA"}));
    Enter(a, 4, "no es fecha");
    // An unreadable date empties the list but keeps its three headings.
    EXPECT_TRUE(a.lvwDetalleCpra.isEmpty());
    EXPECT_EQ(a.lvwDetalleCpraColumnas.size(), 3);
    // Without a date the search falls back to the supplier still in box 0, P1, whose only article
    // is TAB.
    Enter(a, 4, "");
    EXPECT_EQ(Codigos(a), QStringList({"TAB"}));
    a.TxtAux1[0].Texto = "";
    a.cmdBuscarArts_Click();
    EXPECT_EQ(Codigos(a).size(), 2); // 12345 and PATA have no supplier
}

TEST_F(SuperFlete, AplicarPorcentajes)
{
    ArticuloSuper& a = Form();
    // None of these is a number above zero, so each must be refused. The box's answer is queued
    // inside the loop because every round raises one.
    for (const char* p : {"", "0", "-3", "abc"}) {
        a.TxtAux1[5].Texto = QString::fromLatin1(p);
        TestOperator().answerMsgBox(1);
        a.cmdAplicar_Click();
        EXPECT_EQ(TestOperator().messages().back(), "debe completar el % del campo seguro") << p;
    }
    a.TxtAux1[5].Texto = " 5 ";
    TestOperator().answerMsgBox(1);
    a.cmdAplicar_Click();
    EXPECT_EQ(TestOperator().messages().back(), "No hay articulos para procesar.");
    EXPECT_EQ(TestOperator().titles().back(), "Aviso");

    // TAB already has 5 %, the second line has no code, and the other two need the change. The
    // code 12345 is listed without padding, although its row is stored padded.
    a.lvwDetalleCpra = {{"TAB", "TABLA", "5"}, {"", "SIN CODIGO", ""}, {"PATA", "PATA", "0"}, {"12345", "MESA", ""}};
    QStringList cargados;
    int eventos = 0;
    // The model calls Eventos during the run, which lets a test count the turns here and interrupt
    // the process below.
    a.Eventos = [&] { ++eventos; };
    a.cmdAplicar_Click();
    // Loaded: the ones without that percentage; each got it in its insurance field and was saved.
    EXPECT_DOUBLE_EQ(Valor("V_MA_ARTICULOS", "PORCSEGURO", "IDARTICULO = " + Sql(N("12345"))).toDouble(), 5);
    EXPECT_DOUBLE_EQ(Valor("V_MA_ARTICULOS", "PORCSEGURO", "IDARTICULO = 'PATA'").toDouble(), 5);
    EXPECT_DOUBLE_EQ(Valor("V_MA_ARTICULOS", "PORCSEGURO", "IDARTICULO = 'TAB'").toDouble(), 5);
    EXPECT_GT(eventos, 4);
    // Escape pressed meanwhile stops before the next line, and the flag is cleared.
    a.Eventos = [&] {
        // The flag is raised on the third turn, so the run stops partway through the list.
        cargados << a.Texto("IdArticulo");
        if (cargados.size() == 3)
            a.CancelarProceso = true;
    };
    // The first run left another article loaded. Starting again from TAB gives the final check
    // against 12345 a known beginning.
    a.AbreArticulo("TAB");
    TestOperator().answerMsgBox(1);
    a.cmdAplicar_Click();
    EXPECT_EQ(TestOperator().messages().back(), "Proceso cancelado.");
    // If the flag stayed set, the next run would be cancelled at once.
    EXPECT_FALSE(a.CancelarProceso);
    EXPECT_NE(a.Texto("IdArticulo"), "12345"); // the last line was never reached
}

TEST_F(SuperFlete, VerComprobanteYAbrirLaLinea)
{
    QStringList impresos;
    VentanasRelacionadas::Instalados().ImprimirComprobanteGenerico = [&](const QString& tc, const QString& id,
                                                                         const QString& cuenta, const QString& extra) {
        impresos << tc + "|" + id + "|" + cuenta + "|" + extra;
    };
    ArticuloSuper& a = Form();
    // With the invoice boxes still empty nothing may be printed.
    a.cmdverfcc_Click();
    EXPECT_TRUE(impresos.isEmpty());
    a.TxtAux1[0].Texto = "P1";
    a.TxtAux1[1].Texto = "0001";
    a.TxtAux1[2].Texto = "00001234";
    a.TxtAux1[3].Texto = "A";
    a.cmdverfcc_Click();
    // The document number is branch, number and letter joined without separators.
    EXPECT_EQ(impresos, QStringList{"fcc|000100001234A|P1|"});
    a.lvwDetalleCpra = {{"TAB", "TABLA", "5"}};
    // No line is selected yet, so the double click is ignored and the description stays empty.
    a.lvwDetalleCpra_DblClick();
    EXPECT_EQ(a.Texto("Descripcion"), "");
    // The selection is an index from 0, so this picks the only line.
    a.lvwDetalleCpraSeleccion = 0;
    a.Tab = ArticuloSuper::TabOtras;
    a.lvwDetalleCpra_DblClick();
    EXPECT_EQ(a.Texto("Descripcion"), "TAB");
    EXPECT_EQ(a.Tab, ArticuloSuper::TabDatosGenerales);
}

// ---- code tools ---------------------------------------------------------------------------------

TEST_F(SuperHerramientas, BusquedaDeCodigosLibres)
{
    // Codes are padded with zeros to six characters, and this has to be set before the model is
    // created.
    Config("ART_RellenarCodigo", "SI");
    Config("ART_AnchoCodigo", "6");
    // Codes 010001 to 010050 are taken, and so is 010052 below, which leaves 010051 as the gap to
    // find.
    for (int i = 10001; i <= 10050; ++i)
        Articulo(N(QStringLiteral("0%1").arg(i)), "UN");
    Articulo(N("010052"), "UN");
    ArticuloSuper& a = Form();
    int enfocado = 0;
    a.Enfoca = [&](int) { ++enfocado; };
    // Cancel pressed in the progress window: it closes at once, nothing padded or focused.
    int vueltas = 0;
    // The third turn presses Cancel, provided the progress window exists by then.
    a.Eventos = [&] {
        if (++vueltas == 3 && gDisplay().Ventana())
            gDisplay().Ventana()->CmdDisplayCancelar_Click();
    };
    a.cmdBuscaHuecos_Click();
    EXPECT_EQ(a.TxtFields[0].Texto, "1"); // written at the first row, not padded
    EXPECT_EQ(enfocado, 0);
    EXPECT_EQ(gDisplay().Ventana() ? gDisplay().Ventana()->isVisible() : false, false);
    // The cancelling callback is replaced by an empty one so that the second search can run to its
    // end.
    a.Eventos = [] {};
    a.cmdBuscaHuecos_Click();
    EXPECT_EQ(a.TxtFields[0].Texto, "010051");
    EXPECT_EQ(enfocado, 1);
    // First free code: 1, 2, 3 and 5 (and the ones above) give 4.
    for (const char* c : {"1", "2", "3", "5"})
        Articulo(N(QString::fromLatin1(c)), "UN");
    // This search starts from the lowest numbers: 1, 2 and 3 are taken, so it gives 4, padded to
    // 000004.
    a.cmdlibre_Click();
    EXPECT_EQ(a.TxtFields[0].Texto, "000004");
}

TEST_F(SuperHerramientas, DigitoVerificador)
{
    ArticuloSuper& a = Form();
    struct Caso {
        const char* antes;
        QString despues;
    };
    // The new code is a "7", eleven digits and a check digit. "123" is filled with zeros to
    // 00000000123; "7791234567890" is cut to its first eleven digits, 77912345678. An empty
    // barcode stays empty.
    const Caso casos[] = {{"123", "700000000123" + ModFormato::DigitoEAN("700000000123")},
                          {"7791234567890", "777912345678" + ModFormato::DigitoEAN("777912345678")},
                          {"", ""}};
    for (const Caso& c : casos) {
        a.SetTexto("CodigoBarra", QString::fromLatin1(c.antes));
        a.cmdDV_Click();
        EXPECT_EQ(a.Texto("CodigoBarra"), c.despues) << c.antes;
        EXPECT_EQ(a.Texto("CodigoBarra").size(), c.despues.size());
    }
}

TEST_F(SuperHerramientas, CargaRapidaSimilaresYUnidades)
{
    // Says that an article was saved, and its code with blanks that must be trimmed. The hook
    // captures it by reference, so changing it later changes the next answer.
    VentanasRelacionadas::AltaRapida respuesta{true, " TAB "};
    int altas = 0;
    VentanasRelacionadas::Instalados().CargaRapida = [&] {
        ++altas;
        return respuesta;
    };
    QStringList similares;
    VentanasRelacionadas::Instalados().ArticulosSimilares = [&](const QString& c) { similares << c; };
    ArticuloSuper& a = Form();
    a.CmdBaseMaestra_Click();
    EXPECT_EQ(altas, 1);
    EXPECT_EQ(a.Texto("Descripcion"), "TAB"); // the new article is shown
    EXPECT_EQ(a.TxtFields[0].Texto, "TAB");
    a.CmdArtSimilares_Click();
    EXPECT_EQ(similares, QStringList{"TAB"});
    // The default value means that nothing was saved.
    respuesta = {};
    a.CmdBaseMaestra_Click(); // nothing saved there: the form keeps the article it holds
    EXPECT_EQ(a.TxtFields[0].Texto, "TAB");
    EXPECT_EQ(a.Texto("Descripcion"), "TAB");

    // The units program gets the code as one item; a code that could start another is refused.
    QFile programaUnidades(programa.path() + "/Tolvar");
    // An empty file is enough: the launch goes to the hook, so the program is not run.
    ASSERT_TRUE(programaUnidades.open(QIODevice::WriteOnly));
    programaUnidades.close();
    QVector<ExtSistema::ShellRequest> lanzados;
    ExtSistema::SetShellHook([&](const ExtSistema::ShellRequest& r) {
        lanzados << r;
        return true;
    });
    // Parameters are joined with ";" in one text, so this code would add a @Server entry. It is
    // refused with a box, and the hook must see no launch.
    a.TxtFields[0].Texto = "A;@Server=otro";
    TestOperator().answerMsgBox(1);
    a.CmdUnidadesDeMedida_Click();
    EXPECT_TRUE(lanzados.isEmpty());
    // A blank inside the code is allowed and must not split the argument in two.
    a.TxtFields[0].Texto = "A B";
    a.CmdUnidadesDeMedida_Click();
    ASSERT_EQ(lanzados.size(), 1);
    ASSERT_EQ(lanzados[0].argumentos.size(), 1);
    EXPECT_TRUE(lanzados[0].argumentos[0].contains("; @ParametroAdicional=A B; ")) << lanzados[0].argumentos[0].toStdString();

    // "&Mantener valores" is kept per computer in the INI file.
    a.ChkLimpiar = 1;
    // The click writes the flag to the INI file, and Inicializa below reads it back, which shows
    // the full round trip.
    a.ChkLimpiar_Click();
    EXPECT_EQ(ExtIni().LeeIni("ZM400qt.INI", ModGlobal::gSeccionIni + "LimpiarPantallaDeArticulos", "Valor"), "1");
    a.Inicializa();
    EXPECT_EQ(a.ChkLimpiar, 1);
}

// ---- components, stock card -------------------------------------------------------------------------

TEST_F(SuperHerramientas, CopiarInsumosDeOtroProducto)
{
    // PATA gets one component that is an article and one of free text, marked by the leading "*".
    db->exec("INSERT INTO V_MA_INSUMOS (IDARTICULO, IDARTICULOINSUMO, IDUNIDADINSUMO, CANTIDAD) VALUES "
             "('PATA', 'TAB', 'UN', 2), ('PATA', '*TORNILLOS VARIOS ', 'UN', 8)");
    QStringList filasVistas;
    // An empty selection stands for a cancelled pick list. The rows offered are recorded on the
    // way.
    ExtConsulta::SetRespuesta([&](const ExtConsulta::Lista& l) {
        for (const QStringList& f : l.Filas)
            filasVistas << f.join("|");
        return QList<int>{};
    });
    ArticuloSuper& a = Form();
    Fila(a.MSFlexGrid2, 1, {"X"});
    a.CmdCopiarInsumos_Click();
    EXPECT_EQ(filasVistas, QStringList{"PATA|PATA"}); // only products with components
    EXPECT_EQ(a.MSFlexGrid2.TextMatrix(1, 0), "X"); // cancelled: untouched
    // Now the first row is picked, which is PATA.
    ExtConsulta::SetRespuesta([](const ExtConsulta::Lista&) { return QList<int>{0}; });
    // A task is put in to show that copying the components clears it.
    Fila(a.MSFlexGrid4, 1, {"7", "ARMADO"});
    a.CmdCopiarInsumos_Click();
    ASSERT_EQ(a.MSFlexGrid2.Rows(), 3);
    EXPECT_EQ(a.MSFlexGrid2.Filas[1].mid(0, 4), QStringList({"TAB", "TAB", "UN", "2"}));
    // Copying splits free text: "*" becomes the code and the rest, trimmed, the description.
    EXPECT_EQ(a.MSFlexGrid2.Filas[2].mid(0, 4), QStringList({"*", "TORNILLOS VARIOS", "UN", "8"}));
    EXPECT_EQ(a.MSFlexGrid4.TextMatrix(1, 0), ""); // the tasks are emptied
    EXPECT_EQ(a.TxtEdit2.DataField, "INSUMO_Cantidad");
}

TEST_F(SuperHerramientas, CostoDeInsumosAplicado)
{
    ArticuloSuper& a = Form();
    a.AbreArticulo("12345");
    // The cost adds column 5 of the components and column 4 of the tasks: 10.50 + 4.25 + 5 =
    // 19.75.
    Fila(a.MSFlexGrid2, 1, {"TAB", "", "", "1", "", "10.50"});
    Fila(a.MSFlexGrid2, 2, {"PATA", "", "", "1", "", "4.25"});
    Fila(a.MSFlexGrid4, 1, {"7", "", "30", "0", "5"});
    a.CmdAplicarCostosInsumos_Click(); // unchecked: only the labels
    EXPECT_EQ(a.lblCosto, EnPantalla("19.75"));
    EXPECT_EQ(a.LblCalculoInsumos, EnPantalla("Calculo Insumos $ 19.75"));
    EXPECT_TRUE(a.CampoDe("COSTO")->Enabled);
    // With the box checked, the same button also writes the total into the price and locks price
    // and cost, so the computed value cannot be typed over.
    a.chkCosto = 1;
    a.chkCosto_Click();
    EXPECT_TRUE(a.lblCostoVisible);
    a.CmdAplicarCostosInsumos_Click();
    EXPECT_EQ(a.Texto("PRECIO1"), EnPantalla("19.75"));
    EXPECT_FALSE(a.CampoDe("PRECIO1")->Enabled);
    EXPECT_FALSE(a.CampoDe("COSTO")->Enabled);
}

TEST_F(SuperHerramientas, FichaDeStockComprobanteYExportacion)
{
    db->exec("INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, IDARTICULO, IDDEPOSITO, CANTIDAD, CANTIDADUD, FECHA, ANULADO, "
             "IDUNIDAD, PRECIOVENTA) VALUES ('FCC', '000100000001A', '" + N("12345") + "', '1', 5, 5, "
             "'2026-03-02T10:00:00', 0, 'UN', 10)");
    // The account P9 is on the document only. The stock movement does not carry it, so it has to
    // be looked up for printing.
    db->exec("INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, CUENTA) VALUES ('FCC', '000100000001A', 'P9')");
    QStringList impresos;
    VentanasRelacionadas::Instalados().ImprimirComprobanteGenerico = [&](const QString& tc, const QString& id,
                                                                         const QString& cuenta, const QString&) {
        impresos << tc + "|" + id + "|" + cuenta;
    };
    int exportadas = 0;
    VentanasRelacionadas::Instalados().ExportarGrillaExcel = [&](const QVector<QStringList>& c, bool vista, const QString&,
                                                                 const QString&, int f1, int, int) {
        // Counted because the checks inside the hook would pass unnoticed if it were never called.
        ++exportadas;
        EXPECT_TRUE(vista);
        EXPECT_EQ(f1, -1);
        EXPECT_EQ(c.value(0).value(0), "Fecha");
    };
    ArticuloSuper& a = Form();
    a.AbreArticulo("12345");
    a.TxtDesde = "01/03/26";
    a.CmdFicha_Click();
    // A heading row has no document behind it, so the command must do nothing.
    a.MSFlexGrid3.Row = 2; // the heading "Saldos en Uds"
    a.cmdVerComprobante_Click();
    EXPECT_TRUE(impresos.isEmpty());
    a.MSFlexGrid3.Row = 1;
    a.cmdVerComprobante_Click();
    EXPECT_EQ(impresos, QStringList{"FCC|000100000001A|P9"});
    a.cmdExcelfh_Click();
    EXPECT_EQ(exportadas, 1);
}

TEST_F(SuperHerramientas, DerechoDePreciosDenegadoSiNoSeLeeElUsuario)
{
    // Renaming the table makes the read of the user fail.
    db->exec("ALTER TABLE TA_USUARIOS RENAME TO TA_USUARIOS_X");
    // The load reads the user twice; each failed read is reported and ignored.
    TestOperator().answerMsgBox(MsgBoxResult::Ignore).answerMsgBox(MsgBoxResult::Ignore);
    // The two answers are already queued because creating the model is what reads the user.
    ArticuloSuper& a = Form();
    EXPECT_FALSE(a.PuedeModificarPrecios);
    EXPECT_FALSE(a.TabEnabled[ArticuloSuper::TabDatos]);
    EXPECT_EQ(TestOperator().shown().size(), 2u);
    // A user the table does not hold has no right either; the user's own row grants it.
    db->exec("ALTER TABLE TA_USUARIOS_X RENAME TO TA_USUARIOS");
    // The table can be read again but has no row for the user, which is a different case from a
    // failed read.
    db->exec("DELETE FROM TA_USUARIOS");
    // Reads the right again on the existing model, with no need to build a new one.
    a.DatosUsuario();
    EXPECT_FALSE(a.PuedeModificarPrecios);
    EXPECT_EQ(a.LblUsuario, "(No autorizado para modificar precios) ");
    // Only the name is given, so the column with the right stays Null.
    db->exec("INSERT INTO TA_USUARIOS (NOMBRE) VALUES (" + DB_Dll::SQLValue(ModGlobal::gUsuarioSistema, "'") + ")");
    a.DatosUsuario();
    EXPECT_TRUE(a.PuedeModificarPrecios); // a Null right grants it

}

TEST_F(SuperHerramientas, InsumoDeTextoLibreSeCarga)
{
    db->exec("INSERT INTO V_MA_INSUMOS (IDARTICULO, IDARTICULOINSUMO, IDUNIDADINSUMO, CANTIDAD) VALUES "
             "('" + N("12345") + "', 'TAB', 'UN', 2), ('" + N("12345") + "', '*BARNIZ', 'LT', 1)");
    ArticuloSuper& a = Form();
    a.AbreArticulo("12345");
    ASSERT_EQ(a.MSFlexGrid2.Rows(), 3);
    EXPECT_EQ(a.MSFlexGrid2.TextMatrix(1, 0), "TAB");
    // Loading keeps the "*" and the text together in column 0, whereas copying from another
    // product splits them.
    EXPECT_EQ(a.MSFlexGrid2.TextMatrix(2, 0), "*BARNIZ");
    EXPECT_EQ(a.MSFlexGrid2.TextMatrix(2, 2), "LT");
}

TEST_F(SuperHerramientas, PegarDesdeElPortapapeles)
{
    QStringList subidos;
    VentanasRelacionadas::Instalados().SubirImagenesArticulo = [&](const QStringList& f, int&, QString&) { subidos << f; };
    db->exec("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION) VALUES ('A.B', 'CON PUNTO')");
    ArticuloSuper& a = Form();
    a.AbreArticulo("A.B");
    QImage img(25, 25, QImage::Format_RGB32);
    img.fill(Qt::cyan);
    // The clipboard is shared by the whole application, so each part of the test sets the content
    // it relies on.
    QGuiApplication::clipboard()->setImage(img);
    a.CmdPegar_Click();
    const QString temporal = imagenes.path() + "/TMP_A_B.jpg"; // the dots of the code become "_"
    EXPECT_TRUE(QFile::exists(temporal));
    EXPECT_EQ(QDir::cleanPath(a.Texto("RutaImagen")), QDir::cleanPath(temporal));
    EXPECT_TRUE(a.ImagenModificada);
    EXPECT_FALSE(a.PicLogo.isNull());
    // The field points at the TMP_ file, but the name handed to the upload has no prefix.
    EXPECT_EQ(subidos, QStringList{"A_B.jpg"});
    // A clipboard without a picture is told on the panel's line, with no box; the picture stays.
    QGuiApplication::clipboard()->setText("texto");
    a.CmdPegar_Click();
    EXPECT_TRUE(TestOperator().shown().empty());
    EXPECT_EQ(a.LblMensaje, CajaImagenArticulo::SinImagenEnPortapapeles());
    // The path from the first paste must survive the failed second one.
    EXPECT_EQ(QDir::cleanPath(a.Texto("RutaImagen")), QDir::cleanPath(temporal));
}

// Every picture button of the window, clicked as the operator does: it does its work, or the line
// over the picture says why not; no box comes up.
TEST_F(SuperHerramientas, PictureButtonsDoTheirWorkOrSayWhyNot)
{
    QVector<ExtSistema::ShellRequest> pedidos;
    ExtSistema::SetShellHook([&](const ExtSistema::ShellRequest& r) {
        pedidos << r;
        // Returning false makes the web search report that the browser could not be opened.
        return false; // no browser on this station
    });
    FrmMA_ArticulosSuper frm;
    frm.Modelo().ChkLimpiar = 0;
    frm.SetTextoCodigo("12345");
    frm.pLlamadaInterna = true;
    frm.show();
    frm.Form_Activate();
    QApplication::processEvents();
    ArticuloSuper& a = frm.Modelo();
    ASSERT_EQ(a.Texto("RutaImagen"), "algo.jpg");
    // A barcode on the article: the download's note has nothing to ask for.
    EXPECT_FALSE(frm.lblDescargaSinBarra->isVisible());
    QGuiApplication::clipboard()->setText("texto");
    // A button, the line expected over the picture after its click, and an optional step to run
    // first.
    struct Caso {
        QPushButton* boton;
        QString linea;
        std::function<void()> antes;
    };
    // The rows run in order and build on each other. The first cmdQuitar removes the picture, so
    // the second one and the buttons after it find none. CmdGoogle is clicked first with a
    // description and again after it has been deleted.
    const Caso casos[] = {
        {frm.CmdPegar, CajaImagenArticulo::SinImagenEnPortapapeles(), {}},
        {frm.CmdAbrir, "No se encuentra el archivo de la imagen: algo.jpg", {}},
        {frm.cmdDescargar, "No hay servidor de imágenes por código de barras configurado.", {}},
        {frm.CmdGoogle, "No se pudo abrir el navegador para buscar en la web.", {}},
        {frm.cmdQuitar, QString::fromUtf8("Imagen quitada: sus archivos se borran al grabar el artículo."), {}},
        {frm.cmdQuitar, QString::fromUtf8("El artículo no tiene imagen para quitar."), {}},
        {frm.CmdAbrir, QString::fromUtf8("El artículo no tiene imagen para abrir."), {}},
        {frm.cmdCopiarImagen, QString::fromUtf8("El artículo no tiene imagen para copiar."), {}},
        {frm.CmdSubirWeb, QString::fromUtf8("El artículo no tiene imagen para subir."), {}},
        {frm.CmdGoogle, QString::fromUtf8("Escriba la descripción del artículo para buscarla en la web."),
         [&] {
             // The text is deleted with a real key so that the window passes the edit on to the
             // model.
             frm.TxtFields[1]->selectAll();
             QTest::keyClick(frm.TxtFields[1], Qt::Key_Delete);
         }},
    };
    for (const Caso& c : casos) {
        if (c.antes) c.antes();
        QTest::mouseClick(c.boton, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(frm.LblMensaje->text().toStdString(), c.linea.toStdString()) << c.boton->text().toStdString();
        EXPECT_TRUE(frm.LblMensaje->isVisible()) << c.boton->text().toStdString();
        EXPECT_TRUE(TestOperator().shown().empty()) << c.boton->text().toStdString();
    }
    // Only the first CmdGoogle reached the shell. The missing file and the empty description were
    // turned down before any launch.
    EXPECT_EQ(pedidos.size(), 1) << "one search handed to the (missing) browser";
    EXPECT_TRUE(a.Texto("RutaImagen").isEmpty());
    // The barcode wiped: the note says the download needs one.
    frm.txtCodigoBarra->clear();
    EXPECT_TRUE(frm.lblDescargaSinBarra->isVisible());
    // A picture on the clipboard: PEGAR does its work, and the line is clear of the last refusal.
    QImage img(25, 25, QImage::Format_RGB32);
    img.fill(Qt::cyan);
    QGuiApplication::clipboard()->setImage(img);
    QTest::mouseClick(frm.CmdPegar, Qt::LeftButton);
    EXPECT_FALSE(a.PicLogo.isNull());
    EXPECT_TRUE(frm.imglogo->isVisible());
    // A command that succeeds has to clear the message left by the last refusal.
    EXPECT_TRUE(frm.LblMensaje->text().isEmpty()) << frm.LblMensaje->text().toStdString();
    EXPECT_TRUE(TestOperator().shown().empty());
    // hide() and not close(): the article has unsaved changes, and closing asks about those with a
    // box.
    frm.hide();
}

TEST_F(SuperFlete, ProveedorConApostrofo)
{
    // The doubled quote is how SQL writes a single one, so the stored supplier is O'NEIL.
    db->exec("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, CUENTAPROVEEDOR) VALUES ('OX', 'O', 'O''NEIL')");
    ArticuloSuper& a = Form();
    a.TxtAux1[0].Texto = "O'NEIL";
    // The supplier is typed with its apostrophe, so the search has to quote it for the database;
    // otherwise the text would end after the O and the article would not be found.
    a.cmdBuscarArts_Click();
    EXPECT_EQ(Codigos(a), QStringList{"OX"});
}

} // namespace

} // namespace test_articulo_super_herramientas
