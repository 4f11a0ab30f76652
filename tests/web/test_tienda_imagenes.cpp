#include <QImage>

#include "TiendaFixture.h"

#include "ModConfiguracion.h"
#include "Paths.h"
#include "shop/KWBImgWeb.h"
#include "shop/ModImagenesKC.h"

namespace test_tienda_imagenes {

namespace {

// The FTP job runner is a recorder: each job text and the command list it would read.
class SubidaImagenes : public TiendaSinServidorTest {
protected:
    void SetUp() override
    {
        TiendaTest::SetUp();
        KWBMySQL::InstalaEjecutorTareaFTP([this](const QString& tarea, bool& resultado, QString& carpeta) {
            tareas << tarea;
            carpetas << carpeta;
            listas << Comandos();
            resultado = false; // the files went up
        });
    }
    QString Comandos()
    {
        QFile f(KWBMySQL::ArchivoComandos());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<ninguno>");
    }
    QString Carpeta(const QString& nombre)
    {
        QDir(temp.path()).mkpath(nombre);
        return QDir(temp.path()).filePath(nombre);
    }
    static void Imagen(const QString& ruta, int ancho, int alto)
    {
        QImage i(ancho, alto, QImage::Format_RGB32);
        i.fill(Qt::blue);
        ASSERT_TRUE(i.save(ruta));
    }
    QStringList tareas, carpetas, listas;
};

} // namespace

TEST_F(SubidaImagenes, ArticuloAlServidorDeImagenes)
{
    bool error = false;
    QString mensaje;
    // Without the FTP job runner nothing starts.
    auto runner = KWBMySQL::InstalaEjecutorTareaFTP(nullptr);
    ModImagenesKC::SubirImagenesArticulo({"A1.jpg"}, error, mensaje);
    EXPECT_TRUE(error);
    EXPECT_EQ(mensaje, "No se encuentra el cliente FRP KXFTP. Comuniquelo al encargado de sistemas.");
    EXPECT_EQ(gDisplay().Ventana(), nullptr);
    KWBMySQL::InstalaEjecutorTareaFTP(runner);

    mensaje.clear();
    ModImagenesKC::SubirImagenesArticulo({"A1.jpg"}, error, mensaje);
    EXPECT_TRUE(error);
    EXPECT_EQ(mensaje, "No tiene informado el codigo de cuenta de kesavek.");
    EXPECT_EQ(ModConfiguracion::Cfg("RutaImagenes"), "Imagenes\\ImagenesWeb\\"); // the default was written

    const QString imagenes = Carpeta("imagenes");
    db->exec("UPDATE TA_CONFIGURACION SET VALOR = " + Q(imagenes) + " WHERE CLAVE = 'RUTAIMAGENES'");
    Config("FTP_CODIGOCTA", " 42 ");
    // One name whose file is missing: the list is written, nothing is sent.
    mensaje.clear();
    ModImagenesKC::SubirImagenesArticulo({"A1.jpg"}, error, mensaje);
    EXPECT_FALSE(error);
    EXPECT_TRUE(tareas.isEmpty());
    EXPECT_EQ(Comandos(), "A1.jpg\r\n");

    Imagen(QDir(imagenes).filePath("A1.jpg"), 20, 20);
    ModImagenesKC::SubirImagenesArticulo({"A1.jpg"}, error, mensaje);
    ASSERT_EQ(tareas.size(), 1);
    EXPECT_FALSE(error);
    EXPECT_EQ(tareas.first().toStdString(),
              "DOWNLOAD=NO;SERVER=ftp.kesavek.com;USUARIO=kcimagenes;PASSWORD=Rivo@6143;ARCHIVO=ComandosI.txt;"
              "DIRWEB=/public_html/kc/public/assets/images/42;DIRDESTINO=" + Paths::AgregaBarra(imagenes).toStdString() + ";");
    EXPECT_EQ(carpetas.first(), "");
    // (the configuration store hands values back trimmed, so the account's blanks do not reach
    // the folder)

    // Several names (blank ones skipped) are sent without checking the files; the server is a
    // setting, its password stored encoded.
    Config("KC_IMG_SERVIDOR", "img.local");
    Config("KC_IMG_CLAVE", gExtUtil().Codifica("otra"));
    ModImagenesKC::SubirImagenesArticulo({" B 1.jpg", "  ", "C.jpg"}, error, mensaje);
    ASSERT_EQ(tareas.size(), 2);
    EXPECT_TRUE(tareas.last().startsWith("DOWNLOAD=NO;SERVER=img.local;USUARIO=kcimagenes;PASSWORD=otra;"));
    EXPECT_EQ(listas.last(), " B 1.jpg\r\nC.jpg\r\n");

    // Without the FTP area's runner nothing can be sent.
    KWBMySQL::InstalaEjecutorTareaFTP(nullptr);
    ModImagenesKC::SubirImagenesArticulo({"A1.jpg"}, error, mensaje);
    EXPECT_TRUE(error);
}

TEST_F(SubidaImagenes, MiniaturasALaTienda)
{
    const QString web = Carpeta("web");
    Carpeta("web/thumbs3");
    Config("SHOPCART_CARPETAIMG", web);
    Config("DIR_WEB_IMG", " img/web/ ");
    KWBMySQL::gFTPServidor = "ftp.tienda.com/public/x";
    KWBMySQL::gFTPUsuario = "u";
    KWBMySQL::gFTPClave = "c";

    // Missing FTP client: the operator is told, nothing is sent, no error reported.
    auto runner = KWBMySQL::InstalaEjecutorTareaFTP(nullptr);
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    bool error = true;
    KWBMySQL::SubirImagenesWeb({QString(), "A.bmp", "B.bmp"}, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(TestOperator().messages(),
              QStringList({"NO SE ENCUENTRA EL CLIENTE FTP KXFTP, COMUNIQUELO A SU PROVEEDOR DE SISTEMAS..."}));

    KWBMySQL::InstalaEjecutorTareaFTP(runner);
    KWBMySQL::GrabarArchivoTexto(KWBMySQL::ArchivoComandos(), "A.bmp", true);
    KWBMySQL::SubirImagenesWeb({QString(), "A.bmp", "B.bmp"}, error);
    ASSERT_EQ(tareas.size(), 1);
    const QString local = Paths::AgregaBarra(Paths::AgregaBarra(web) + "thumbs3");
    EXPECT_EQ(tareas.first().toStdString(), "DOWNLOAD=NO;SERVER=ftp.tienda.com;USUARIO=u;PASSWORD=c;ARCHIVO=ComandosI.txt;"
                                            "DIRWEB=img/web/;DIRDESTINO=" + local.toStdString() + ";");
    EXPECT_EQ(listas.first(), "A.bmp\r\n"); // the caller's list is left as it was
    EXPECT_EQ(KWBMySQL::gFTPServidor, "ftp.tienda.com"); // the host stays cut

    // The article upload writes its own list; DIR_WEB_IMG_TMP comes first.
    Config("DIR_WEB_IMG_TMP", "tmp/logos");
    KWBImgWeb::SubirImagenesArticulosWeb({QString(), "A.bmp", "A.bmp", " "}, error);
    ASSERT_EQ(tareas.size(), 2);
    EXPECT_TRUE(tareas.last().contains(";DIRWEB=tmp/logos;"));
    EXPECT_EQ(listas.last(), "A.bmp\r\nA.bmp\r\n \r\n");

    // WordPress: DIR_WEB_IMG_TMP stored empty falls back to DIR_WEB_IMG; missing, to its own folder.
    db->exec("UPDATE TA_CONFIGURACION SET VALOR = '' WHERE CLAVE = 'DIR_WEB_IMG_TMP'");
    KWBMySQL::SubirImagenesWordPress({QString(), "X.bmp", "Y.bmp"}, error);
    EXPECT_TRUE(tareas.last().contains(";DIRWEB=img/web/;"));
    db->exec("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'DIR_WEB_IMG_TMP'");
    KWBMySQL::SubirImagenesWordPress({QString(), "X.bmp", "Y.bmp"}, error);
    EXPECT_TRUE(tareas.last().contains(";DIRWEB=public_html/wp-content/uploads/KesaShopCart;"));

    // One file that is not there: nothing sent, no error.
    const int antes = tareas.size();
    KWBImgWeb::SubirImagenesArticulosWeb({QString(), "falta.bmp"}, error);
    EXPECT_EQ(tareas.size(), antes);
    EXPECT_FALSE(error);
    // A category without its image sends nothing either.
    KWBImgWeb::SubirImagenesRubros(" 0001 ");
    EXPECT_EQ(tareas.size(), antes);
    Imagen(QDir(local).filePath("Rubro_0001.bmp"), 30, 30);
    KWBImgWeb::SubirImagenesRubros(" 0001 ");
    ASSERT_EQ(tareas.size(), antes + 1);
    EXPECT_EQ(listas.last(), "Rubro_0001.bmp\r\n");
}

TEST_F(SubidaImagenes, MiniaturaDemasiadoBajaSeRehace)
{
    const QString web = Carpeta("web");
    Carpeta("web/thumbs3");
    Config("SHOPCART_CARPETAIMG", web);
    Config("RutaImagenes", web);
    const QString origen = QDir(temp.path()).filePath("origen.png");
    Imagen(origen, 400, 300);
    db->exec("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, RUTAIMAGEN) VALUES ('A1', 'x', " + Q("\"" + origen + "\"") + ")");
    const QString thumbs3 = QDir(web).filePath("thumbs3");
    Imagen(QDir(thumbs3).filePath("A1.bmp"), 12, 10);
    bool error = false;
    KWBMySQL::SubirImagenesWeb({QString(), "A1.bmp"}, error);
    EXPECT_EQ(QImage(QDir(thumbs3).filePath("A1.bmp")).height(), 10); // 10 pixels high: left alone
    Imagen(QDir(thumbs3).filePath("A1.bmp"), 12, 9);
    KWBMySQL::SubirImagenesWeb({QString(), "A1.bmp"}, error);
    EXPECT_GT(QImage(QDir(thumbs3).filePath("A1.bmp")).height(), 9); // rebuilt from the article's picture
    EXPECT_EQ(tareas.size(), 2);
}

TEST_F(SubidaImagenes, LogoDeLaCuentaEnLaCorridaDeCatalogo)
{
    const QString web = Carpeta("web");
    Carpeta("web/thumbs3");
    Carpeta("web/thumbs4");
    Imagen(QDir(web).filePath("thumbs3/logo.bmp"), 40, 40);
    Config("SHOPCART_CARPETAIMG", web);
    Config("FTP_CODIGOCTA", "123");
    Config("DIR_WEB_IMG", "img");
    Config("CPOSTAL", "2000");
    Conectar();
    Enviar("3");
    const QDate hoy = QDate::currentDate();
    const QString logo = "123" + QString::number(hoy.day()) + QString::number(hoy.month()) + QString::number(hoy.year()) + ".bmp";
    EXPECT_EQ(Tienda("SELECT logo, direccion FROM cuentas"), QStringList({logo + "|    -   (2000)"}));
    EXPECT_TRUE(QFile::exists(QDir(web).filePath("thumbs3/" + logo)));
    ASSERT_EQ(tareas.size(), 1);
    EXPECT_TRUE(tareas.first().contains(";DIRWEB=img/logos;")) << tareas.first().toStdString();
    EXPECT_EQ(listas.first(), logo + "\r\n");
}

TEST(TextosWeb, LimpiezaYArchivo)
{
    EXPECT_EQ(KWBMySQL::LimpiarTextoWeb("  a/b c,d.e%f&g@h  ").toStdString(), "a_b_c_d_e_f_g_h");
    EXPECT_EQ(KWBImgWeb::LimpiarTexto(" x.y ", "ignorado").toStdString(), "x_y");
    EXPECT_EQ(KWBMySQL::DevuelveTexto(" t "), " t ");
    QTemporaryDir d;
    const QString f = d.filePath("t.txt");
    KWBMySQL::GrabarArchivoTexto(f, "uno", false);
    KWBMySQL::GrabarArchivoTexto(f, "dos", false);
    QFile a(f);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), "uno\r\ndos\r\n");
    a.close();
    KWBMySQL::GrabarArchivoTexto(f, "tres", true);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), "tres\r\n");
}

} // namespace test_tienda_imagenes
