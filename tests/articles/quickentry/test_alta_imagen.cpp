// The quick entry's picture (paste, download by barcode, the shown article's files), the
// re-initialisation between articles and the retail edition's price columns.

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>

#include "EnPantalla.h"
#include "AltaFixture.h"
#include "AltaHttpServer.h"
#include "Paths.h"

namespace test_alta_imagen {

namespace {

// Drives the quick entry's logic object, reached through a(), by calling its handlers directly.
// Most tests write the configuration, call Form_Load so that it is read, fill fields with Pone and
// then run a button or validation handler. The outcome is read from the fields, from lblMensaje or
// the database, and from the picture members, where imglogo is the picture a save stores and
// PicLogoPicture one that is merely displayed. The price class test needs no form: it calls a
// static function on the configuration alone.
class AltaImagen : public AltaTest {};

TEST_F(AltaImagen, PegarYQuitar)
{
    // A folder given without a full path is taken under the program's folder, not under the test's
    // temporary one, so the test has to delete it at the end.
    Config("RutaImagenes", "ImgAlta");
    a().Form_Load();
    // A generated picture stands in for the system clipboard, whose content the test could not
    // rely on.
    a().Portapapeles = [] {
        QImage i(60, 40, QImage::Format_RGB32);
        i.fill(Qt::blue);
        return i;
    };
    Pone("IdArticulo", "A.B");
    a().CmdPegar_Click();
    const QString archivo = Texto("RutaImagen");
    // The dot of the code becomes an underscore: A.B gives TMP_A_B.jpg, whose single dot is the
    // extension's.
    EXPECT_TRUE(archivo.endsWith("ImgAlta/TMP_A_B.jpg")) << archivo.toStdString();
    EXPECT_TRUE(archivo.startsWith(Paths::CarpetaPrograma()));
    EXPECT_TRUE(QFile::exists(archivo));
    EXPECT_FALSE(a().imglogo.isNull());
    EXPECT_FALSE(a().PicLogoDibujo.isNull());
    a().CmdQuitar1_Click();
    EXPECT_TRUE(a().imglogo.isNull());
    EXPECT_TRUE(Texto("RutaImagen").isEmpty());
    QFile::remove(archivo);
    QDir(Paths::CarpetaPrograma() + "/ImgAlta").removeRecursively();
}

TEST_F(AltaImagen, DescargaPorCodigoDeBarras)
{
    AltaHttpServer s;
    QImage img(20, 20, QImage::Format_RGB32);
    img.fill(Qt::green);
    QByteArray png;
    {
        // The buffer writes straight into png; the block ends it before the bytes go to the
        // server.
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        img.save(&b, "PNG");
    }
    s.route("/img/UPC/7790001.png", 200, png);
    Config("ServidorImagenesCodigoBarra", s.base() + "/img/");
    Config("RutaImagenes", temp.path() + "/img");
    a().Form_Load();
    // No barcode and an empty answer: nothing is asked of the server.
    TestOperator().answerInput("");
    a().DescargarImagen();
    EXPECT_EQ(a().lblMensaje.toStdString(), "para descargar la imagen debe informar el codigo de barras...");
    EXPECT_TRUE(s.requestLines().isEmpty());

    // The blanks must go before the address is built: only 7790001 matches the route
    // /img/UPC/7790001.png. The field keeps the trimmed code too.
    Pone("Codigo", " 7790001 ");
    a().DescargarImagen();
    EXPECT_EQ(a().lblMensaje.toStdString(), "Imagen descargada con exito...");
    EXPECT_FALSE(a().PicLogoPicture.isNull());
    EXPECT_TRUE(a().imglogo.isNull()); // only shown: the save does not store it
    EXPECT_TRUE(Texto("RutaImagen").isEmpty());
    EXPECT_EQ(Texto("Codigo").toStdString(), "7790001");
    EXPECT_FALSE(QFile::exists(a().ArchivoTemporal(QString())));

    // No route exists for 123, so this is the failed download, and the message names the code.
    Pone("Codigo", "123");
    a().DescargarImagen();
    EXPECT_EQ(a().lblMensaje.toStdString(), "No se encontro la imagen para el Codigo 123");
}

TEST_F(AltaImagen, ArticuloMostradoPrefiereLaMiniatura)
{
    const QString carpeta = temp.path() + "/fotos/";
    Config("RutaImagenes", carpeta);
    QDir().mkpath(carpeta + "thumbs4");
    // The sizes tell which file was loaded: a width of 30 is the thumbnail, 300 the full picture.
    QImage grande(300, 200, QImage::Format_RGB32), chica(30, 20, QImage::Format_RGB32);
    grande.fill(Qt::red);
    chica.fill(Qt::blue);
    grande.save(carpeta + "9.jpg", "JPG");
    chica.save(carpeta + "thumbs4/9.jpg", "JPG");
    // The stored path x.jpg names no file in the folder; the thumbnail is found by the article's
    // code, 9, without the padding to 25 characters.
    Articulo(QString("9").rightJustified(25), "UD", 0, "CODIGOBARRA, RUTAIMAGEN", "'" + QString("7790009").rightJustified(25) + "', 'x.jpg'");
    Articulo(QString("8").rightJustified(25), "UD", 0, "CODIGOBARRA", "'" + QString("7790008").rightJustified(25) + "'");
    a().Form_Load();
    Pone("Codigo", "7790009");
    a().CampoValida(a().TxtFields[ArtAlta::iCodigo]);
    EXPECT_EQ(a().imglogo.width(), 30);
    EXPECT_TRUE(a().imglogoToolTip.endsWith("thumbs4/9.jpg"));
    // Without a stored path the full picture of the folder is shown and its path kept.
    QFile::copy(carpeta + "9.jpg", carpeta + "8.jpg");
    // Article 8 has no file in thumbs4 and no stored path, so the search ends at 8.jpg in the
    // folder itself.
    Pone("Codigo", "7790008");
    a().CampoValida(a().TxtFields[ArtAlta::iCodigo]);
    EXPECT_EQ(a().imglogo.width(), 300);
    EXPECT_TRUE(Texto("RutaImagen").endsWith("8.jpg"));
}

TEST_F(AltaImagen, InicializaSegunMantenerValores)
{
    Config("PIVA", "21");
    a().Form_Load();
    Pone("IdArticulo", "X1");
    Pone("Descripcion", "ALGO");
    a().TxtDesc[0].Texto = "RUBRO";
    a().ChkFields[1].Value = 1;
    // At 1 the typed description outlives Inicializa, but the code, the rubro's text and the check
    // box are still cleared.
    a().ChkLimpiar = 1;
    a().Inicializa();
    EXPECT_TRUE(Texto("IdArticulo").isEmpty());
    EXPECT_EQ(Texto("Descripcion").toStdString(), "ALGO");
    EXPECT_TRUE(a().TxtDesc[0].Texto.isEmpty());
    EXPECT_EQ(a().ChkFields[1].Value, 0);
    a().ChkLimpiar = 0;
    a().TasaIvaActual = C("10.5"); // the rate of the last article shown stays
    // The rate comes from TasaIvaActual, 10.5, and not from the configured PIVA of 21.
    a().Inicializa();
    EXPECT_TRUE(Texto("Descripcion").isEmpty());
    EXPECT_EQ(Texto("TasaIVA"), EnPantalla("10.5"));
}

TEST_F(AltaImagen, OpcionesGuardadasAlCargar)
{
    QStringList guardadas;
    // Records the name of each option the form asks to store, so the test can tell a load that
    // stores nothing from one that stores a single option.
    a().GuardaOpcion = [&](const QString& c) { guardadas << c; };
    a().Form_Load(); // no master base configured: the box stays as it was
    EXPECT_TRUE(guardadas.isEmpty());
    a().Form_Unload();
    // Having an address configured is enough to tick the box and store it; no server is started
    // here.
    Config("WSArticulos", "http://127.0.0.1:1/m/");
    a().Form_Load();
    EXPECT_EQ(a().ChkBaseMaestra, 1);
    EXPECT_EQ(guardadas, QStringList{"ChkBaseMaestra"});
    a().Form_Unload();

    // "Keep values" lives in the INI file under the program's section.
    ExtIni().GrabaIni("ZM400qt.INI", a().SeccionIni(), "Valor", "1");
    // Set to 0 first, so that the 1 seen after the load can only come from the INI file.
    a().ChkLimpiar = 0;
    a().Form_Load();
    EXPECT_EQ(a().ChkLimpiar, 1);
    // Unloading writes the current value back, replacing the 1 stored above.
    a().ChkLimpiar = 0;
    a().Form_Unload();
    EXPECT_EQ(ExtIni().LeeIni("ZM400qt.INI", a().SeccionIni(), "Valor").toStdString(), "0");
}

TEST_F(AltaImagen, EdicionRetailConLaMismaClaseParaCostoYVenta)
{
    Config("RETAIL", "si");
    // ClasePrecioVenta is left unset, so the sale price falls in class 1 and must appear in
    // PRECIO1 as 70, not as the cost of 40.
    Config("Vrel_ListaPR", "1");
    db->exec("INSERT INTO V_MA_PRECIOSCAB (IDLISTA, NOMBRE) VALUES ('   1', 'GENERAL')");
    a().Form_Load();
    Pone("Descripcion", "ACEITE");
    Pone("Costo", "40");
    Pone("Precio", "70");
    a().CmdAlta_Click();
    EXPECT_FALSE(a().HayError) << TestOperator().messages().join("|").toStdString();
    const QString w = "DESCRIPCION = 'ACEITE'";
    ASSERT_EQ(db->count("V_MA_ARTICULOS", w), 1);
    EXPECT_DOUBLE_EQ(Valor("V_MA_ARTICULOS", "COSTO", w).toDouble(), 40);
    // No code was typed, so the one the save assigned is read back to find the price row.
    const QString id = Valor("V_MA_ARTICULOS", "IDARTICULO", w).toString();
    EXPECT_DOUBLE_EQ(Valor("V_MA_PRECIOS", "PRECIO1", "IDARTICULO = '" + id + "'").toDouble(), 70);
    EXPECT_DOUBLE_EQ(Valor("V_MA_PRECIOS", "COSTO", "IDARTICULO = '" + id + "'").toDouble(), 40);
}

} // namespace

namespace {

TEST_F(AltaImagen, ClaseDePrecioSoloDeUnoAOcho)
{
    // A single digit from 1 to 8 is accepted, with blanks around it allowed; 9, a missing setting
    // or longer text such as "1,precio2" gives class 1.
    for (auto [valor, clase] : {std::pair{"", "1"}, {" 3 ", "3"}, {"8", "8"}, {"9", "1"}, {"1,precio2", "1"}}) {
        db->exec("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'ClasePrecioVenta'");
        if (*valor) Config("ClasePrecioVenta", valor);
        // Without the reset, a value remembered from the previous round could answer instead of
        // the row just written.
        ModConfiguracion::ResetModConfiguracion();
        EXPECT_EQ(ArtAlta::ClasePrecio("ClasePrecioVenta").toStdString(), clase) << valor;
    }
}

} // namespace

} // namespace test_alta_imagen
