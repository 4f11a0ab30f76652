#include "../platform/LocalHttpServer.h"
#include "SubirWebFixture.h"
#include <QUrl>
#include <QUrlQuery>

#include "ExtIni.h"
#include "ExtUtil.h"
#include "settings/AjustesPublicacion.h"

namespace test_subirweb_ajustes {

TEST_F(SubirWebTest, SiteSettingsAreSavedWithThePasswordEncodedAndReadBack)
{
    SubirWeb w;
    w.SetTexto(QStringLiteral("FTPSERVER"), QStringLiteral("  tienda.ejemplo.com "));
    w.SetTexto(QStringLiteral("FTPUSER"), QStringLiteral("editor"));
    w.SetTexto(QStringLiteral("FTPPASS"), QStringLiteral("S3creta'"));
    w.SetTexto(QStringLiteral("RutaImagenes"), QStringLiteral("\\Imagenes\\Web"));
    w.SetTexto(QStringLiteral("DIR_WEB_IMG"), QStringLiteral("catalogo/images/"));
    w.SetTexto(QStringLiteral("codigoKesa"), QStringLiteral(" ABC "));
    w.txtcorreo = QStringLiteral(" pedidos@ejemplo.com ");
    for (const auto& [c, v] : {std::pair{"SERVER", "db.local"}, {"DBNAME", "tienda"}, {"USUARIO", "web"},
                               {"PASSWORD", "x"}, {"PUERTO", "3306"}})
        w.SetTexto(QString::fromLatin1(c), QString::fromLatin1(v));
    // 9999 and 9998 are taken: the shop row gets 9997.
    db->exec("INSERT INTO V_TA_TPV (CODIGO, Puerto) VALUES ('9999', '1433'), ('9998', '1433')");
    w.CmdGuardar_Click();

    EXPECT_EQ(w.LblGrabado, QStringLiteral("Grabado correctamente!."));
    EXPECT_EQ(Valor("SHOPCART_SERVER"), QStringLiteral("tienda.ejemplo.com"));
    EXPECT_EQ(Valor("FTP_CODIGOCTA"), QStringLiteral("ABC"));
    EXPECT_EQ(Valor("EMAIL_DE"), QStringLiteral("pedidos@ejemplo.com"));
    EXPECT_EQ(Valor("CATALOGO_SERVER_KESA"), QStringLiteral("NO"));
    // The password never lands in clear.
    const QString guardada = Valor("SHOPCART_PASS");
    EXPECT_FALSE(guardada.contains(QStringLiteral("S3creta")));
    EXPECT_EQ(gExtUtil().Decodifica(guardada), QStringLiteral("S3creta'"));
    // The module values join the program folder and the field text as they are.
    EXPECT_EQ(KWBMySQL::gRutaImagenesWeb, Paths::AgregaBarra(Paths::CarpetaPrograma()) + QStringLiteral("\\Imagenes\\Web"));
    EXPECT_EQ(KWBMySQL::gFTPClave, QStringLiteral("S3creta'"));
    EXPECT_EQ(db->count("V_TA_TPV", "LTRIM(Puerto) = '3306'"), 1);
    EXPECT_EQ(db->scalar("SELECT CODIGO || '|' || Sucursal || '|' || INTERNET || '|' || Descripcion || '|' || Server "
                         "FROM V_TA_TPV WHERE Puerto = '3306'")
                  .toString(),
              QStringLiteral("9997|9997|1|Tienda Catalogo|db.local"));

    // With the row present, changed MySQL fields change nothing in it.
    w.SetTexto(QStringLiteral("SERVER"), QStringLiteral("otro"));
    w.CmdGuardar_Click();
    EXPECT_EQ(db->count("V_TA_TPV"), 3);
    EXPECT_EQ(db->scalar("SELECT Server FROM V_TA_TPV WHERE Puerto = '3306'").toString(), QStringLiteral("db.local"));

    // A fresh window reads every value back, the password decoded for its masked field.
    SubirWeb l;
    l.Form_Load();
    EXPECT_EQ(l.Texto(QStringLiteral("FTPSERVER")), QStringLiteral("tienda.ejemplo.com"));
    EXPECT_EQ(l.Texto(QStringLiteral("FTPPASS")), QStringLiteral("S3creta'"));
    EXPECT_TRUE(l.Campo_(QStringLiteral("ftppass")).Mascara); // found without regard to case
    EXPECT_EQ(l.Texto(QStringLiteral("codigoKesa")), QStringLiteral("ABC"));
    EXPECT_EQ(l.Texto(QStringLiteral("CAT_CodigoKesa")), QStringLiteral("ABC"));
    EXPECT_EQ(l.Texto(QStringLiteral("SERVER")), QStringLiteral("db.local"));
    EXPECT_EQ(l.Texto(QStringLiteral("PUERTO")), QStringLiteral("3306"));
    EXPECT_EQ(l.txtcorreo, QStringLiteral("pedidos@ejemplo.com"));
    EXPECT_FALSE(l.chkCfgServerKesa.Value);
    EXPECT_EQ(l.lblTitulo, QStringLiteral("Publicar Catalogo"));
    EXPECT_EQ(l.Width, 10245);
}

TEST_F(SubirWebTest, LoadDefaultsTheImageFolderAndReadsAPlainOldPassword)
{
    Config("SHOPCART_PASS", "vieja clave"); // stored plain by an older save
    SubirWeb w;
    w.catalogo = QStringLiteral(" 15 ");
    w.Form_Load();
    EXPECT_EQ(Valor("SHOPCART_CARPETAIMG"), QStringLiteral("Imagenes\\ImagenesWeb"));
    EXPECT_EQ(w.Texto(QStringLiteral("RutaImagenes")), QStringLiteral("Imagenes\\ImagenesWeb"));
    EXPECT_EQ(KWBMySQL::gRutaImagenesWeb, Paths::AgregaBarra(Paths::CarpetaPrograma()) + QStringLiteral("Imagenes\\ImagenesWeb"));
    EXPECT_EQ(w.Texto(QStringLiteral("FTPPASS")), QStringLiteral("vieja clave"));
    EXPECT_EQ(w.lblTitulo, QStringLiteral("Publicar Catalogo Nro 15"));
    // A missing key reads as one blank and stays so.
    EXPECT_EQ(w.Texto(QStringLiteral("DIR_WEB_IMG")), QStringLiteral(" "));
}

// The publishing passwords of the station's INI file: an old encoded one is read and written anew,
// sealed; read again it gives the same password.
TEST_F(SubirWebTest, LasClavesDelIniDePublicacionSeReescribenSelladas)
{
    const ExtIni ini;
    ASSERT_TRUE(ini.GrabaIni("ZM400qt.INI", "Publicacion", "ClaveFTPKesa", gExtUtil().Codifica("ftp vieja")));
    AjustesPublicacion::Reset();
    EXPECT_EQ(AjustesPublicacion::Actuales().claveFTPKesa, QStringLiteral("ftp vieja"));
    const QString guardada = ini.LeeIni("ZM400qt.INI", "Publicacion", "ClaveFTPKesa");
    EXPECT_TRUE(guardada.startsWith("S1:")) << guardada.toStdString();
    AjustesPublicacion::Reset();
    EXPECT_EQ(AjustesPublicacion::Actuales().claveFTPKesa, QStringLiteral("ftp vieja"));
    EXPECT_EQ(ini.LeeIni("ZM400qt.INI", "Publicacion", "ClaveFTPKesa"), guardada);
    AjustesPublicacion::Reset();
}

TEST_F(SubirWebTest, MakerServersBoxFillsLocksAndEmpties)
{
    // Ticked at load: the stored values stay, masked and locked, and nothing is saved.
    Config("CATALOGO_SERVER_KESA", "si");
    Config("SHOPCART_SERVER", "propio.com");
    {
        SubirWeb w;
        w.Form_Load();
        EXPECT_TRUE(w.chkCfgServerKesa.Value);
        EXPECT_EQ(w.Texto(QStringLiteral("FTPSERVER")), QStringLiteral("propio.com"));
        for (const QString& c : SubirWeb::CamposServidor()) {
            EXPECT_FALSE(w.Campo_(c).Enabled) << c.toStdString();
            EXPECT_TRUE(w.Campo_(c).Mascara) << c.toStdString();
        }
        EXPECT_EQ(Valor("SHOPCART_SERVER"), QStringLiteral("propio.com"));
        // Unticking empties all nine for the customer's own servers; nothing stored.
        w.SetCheck(&SubirWeb::chkCfgServerKesa, false);
        for (const QString& c : SubirWeb::CamposServidor()) {
            EXPECT_TRUE(w.Campo_(c).Enabled);
            EXPECT_TRUE(w.Texto(c).isEmpty());
        }
        EXPECT_EQ(Valor("SHOPCART_SERVER"), QStringLiteral("propio.com"));
        // Ticking by hand fills the maker's servers and saves at once.
        w.SetCheck(&SubirWeb::chkCfgServerKesa, true);
    }
    const auto& aj = AjustesPublicacion::Actuales();
    EXPECT_EQ(Valor("SHOPCART_SERVER"), aj.hostWebKesa + QStringLiteral("/catalogo"));
    EXPECT_EQ(Valor("DIR_WEB_IMG"), QStringLiteral("catalogo/assets/images/"));
    EXPECT_EQ(Valor("CATALOGO_SERVER_KESA"), QStringLiteral("SI"));
    EXPECT_EQ(gExtUtil().Decodifica(Valor("SHOPCART_PASS")), aj.claveFTPKesa);
    EXPECT_EQ(db->scalar("SELECT Dbname FROM V_TA_TPV WHERE Puerto = '3306'").toString(), QStringLiteral("kesagest_catalogo"));
}

TEST_F(SubirWebTest, CloudCatalogueSettingsUnlockAndPriceClass)
{
    SubirWeb w;
    w.Form_Load();
    // A wrong or cancelled password leaves the fields locked, silently; another letter case unlocks.
    TestOperator().answerInput(QStringLiteral("mala")).answerInput(QString(), false).answerInput(QStringLiteral("rIVO@6143"));
    w.cmdEditar_Click();
    w.cmdEditar_Click();
    EXPECT_FALSE(w.Campo_(QStringLiteral("IDBASE")).Enabled);
    EXPECT_EQ(w.cmdEditarCaption, QStringLiteral("Habilitar edicion"));
    w.cmdEditar_Click();
    EXPECT_TRUE(w.Campo_(QStringLiteral("IDBASE")).Enabled);
    EXPECT_TRUE(w.Campo_(QStringLiteral("CATALOGOS-RutaWeb")).Enabled);
    EXPECT_EQ(w.cmdEditarCaption, QStringLiteral("Bloquear edicion"));
    EXPECT_EQ(TestOperator().shown().size(), 3u);
    w.cmdEditar_Click(); // locks again, no question
    EXPECT_FALSE(w.Campo_(QStringLiteral("CAT_CodigoKesa")).Enabled);

    w.SetTexto(QStringLiteral("CATALOGOS-NOMBRE-PUBLICO"), QStringLiteral(" Mi tienda "));
    w.SetTexto(QStringLiteral("CATALOGOS-RutaWeb"), QStringLiteral("https://c.ejemplo/w1/12/"));
    w.SetTexto(QStringLiteral("CAT_CodigoKesa"), QStringLiteral("XYZ"));
    w.SetTexto(QStringLiteral("IDBASE"), QStringLiteral("12"));
    w.chkCfgCatalogoWeb.Value = true;
    w.chkCfgQrPredeterminado.Value = false;
    int links = 0;
    SubirWeb::InstalaServicios({{}, {}, [&](SubirWeb& s, bool) { ++links; s.txtLink = QStringLiteral("https://c.ejemplo/l"); }, {}, {}, {}});
    w.cmdGrabar_Click();
    EXPECT_EQ(Valor("CATALOGOS-NOMBRE-PUBLICO"), QStringLiteral("Mi tienda"));
    EXPECT_EQ(db->scalar("SELECT CLAVE FROM TA_CONFIGURACION WHERE VALOR = 'https://c.ejemplo/w1/12/'").toString(),
              QStringLiteral("CATALOGOS-RUTAWEB")); // the store upper-cases the key
    EXPECT_EQ(Valor("CATALOGOS-ConfigurarWeb"), QStringLiteral("SI"));
    EXPECT_EQ(Valor("CATALOGOS-QR-USAR-PRED"), QStringLiteral("NO"));
    EXPECT_EQ(Valor("FTP_CODIGOCTA"), QStringLiteral("XYZ"));
    EXPECT_EQ(Valor("KESACORE_IDBASE"), QStringLiteral("12"));
    EXPECT_EQ(links, 1);
    EXPECT_EQ(w.txtLink, QStringLiteral("https://c.ejemplo/l"));
    EXPECT_FALSE(w.chkQrPredeterminado.Visible);
    // Ticking the enabling box and saving shows the QR option.
    w.chkCfgQrPredeterminado.Value = true;
    w.cmdGrabar_Click();
    EXPECT_TRUE(w.chkQrPredeterminado.Visible);
    EXPECT_TRUE(w.chkQrPredeterminado.Value);

    // The price class is stored whenever any entry field loses the focus.
    w.SetTexto(QStringLiteral("VREL_ClasePr"), QStringLiteral(" 3 "));
    w.TxtFields_LostFocus(w.IndiceCampo(QStringLiteral("Nombre")));
    EXPECT_EQ(Valor("VREL_ClasePr"), QStringLiteral("3"));

    // The task frame: opened with the proposed name, closed by its icon.
    w.cmdCrearTarea_Click();
    EXPECT_TRUE(w.frmTareaProgramadaVisible);
    EXPECT_EQ(w.Width, 14745);
    EXPECT_EQ(w.Texto(QStringLiteral("Nombre")), QStringLiteral("CATALOGO"));
    EXPECT_EQ(w.Texto(QStringLiteral("Parametros")), QStringLiteral("0"));
    w.Image1_Click(0);
    EXPECT_FALSE(w.frmTareaProgramadaVisible);
    EXPECT_EQ(w.Width, 10245);
}

TEST_F(SubirWebTest, UploaderModeWordsAndCatalogueEditorLine)
{
    struct {
        const char* parametro;
        const char* catalogo;
        bool automatico, lista, desde, modo;
    } casos[] = {{"15|AUTOMATICO", "15", true, false, false, false},
                 {"7|ModoLista", "7", false, true, false, false},
                 {"9|EsDesdeCatalogo", "9", false, false, true, true},
                 {"4|ModoCatalogo", "4", false, false, false, true},
                 {"   ", "0", false, false, false, false},
                 {" 12 ", "12", false, false, false, false}};
    for (const auto& c : casos) {
        SubirWeb w;
        w.LeeModos(QString::fromLatin1(c.parametro));
        EXPECT_EQ(w.catalogo, QString::fromLatin1(c.catalogo)) << c.parametro;
        EXPECT_EQ(w.Automatico, c.automatico) << c.parametro;
        EXPECT_EQ(w.ModoLista, c.lista) << c.parametro;
        EXPECT_EQ(w.EsDesdeCatalogo, c.desde) << c.parametro;
        EXPECT_EQ(w.ModoCatalogo, c.modo) << c.parametro;
    }
    // A number set by the opener stays.
    SubirWeb w;
    w.catalogo = QStringLiteral("3");
    w.LeeModos(QStringLiteral("15|AUTOMATICO"));
    EXPECT_EQ(w.catalogo, QStringLiteral("3"));
    EXPECT_FALSE(w.Automatico);

    // The editor's command line hands over the database name, never the login password.
    const QString linea = w.LineaEditorCatalogo();
    EXPECT_TRUE(linea.startsWith(QStringLiteral("@server=#SQLITE; @dbname=")));
    EXPECT_TRUE(linea.contains(QStringLiteral("; @ParametroAdicional=3|; ")));
    EXPECT_FALSE(linea.contains(QStringLiteral("clave-de-la-base")));
    w.cmdEditarCatalogo_Click();
    ASSERT_EQ(abiertos.size(), 1u);
    EXPECT_TRUE(abiertos[0].destino.endsWith(QStringLiteral("Catalvo.exe")));
    EXPECT_EQ(abiertos[0].argumentos, QStringList{linea});
}

TEST_F(SubirWebTest, LinkCopyAndQrCode)
{
    SubirWeb w;
    // Site mode with an empty link: nothing happens; "Copiar" first builds the link.
    w.cmdGenerarQR_Click();
    EXPECT_TRUE(w.txtURLQR.isEmpty());
    SubirWeb::InstalaServicios({{}, {}, [](SubirWeb& s, bool) { s.txtLink = QStringLiteral("https://t.ejemplo/?c=5&x=1"); }, {}, {}, {}});
    w.CmdCopiarLink_Click();
    EXPECT_EQ(w.Portapapeles, QStringLiteral("https://t.ejemplo/?c=5&x=1"));
    // No size selected: 300x300; the link is one value of the address, its own "&" and "?" encoded
    // so that the service reads it whole.
    w.optSizeQR = -1;
    w.cmdGenerarQR_Click();
    EXPECT_EQ(w.txtURLQR, QStringLiteral("https://") + AjustesPublicacion::Actuales().hostServicioQR +
                              QStringLiteral("/v1/create-qr-code/?size=300x300&data=https%3A%2F%2Ft.ejemplo%2F%3Fc%3D5%26x%3D1"));
    EXPECT_EQ(QUrlQuery(QUrl(w.txtURLQR)).queryItemValue(QStringLiteral("data"), QUrl::FullyDecoded),
              QStringLiteral("https://t.ejemplo/?c=5&x=1"));
    ASSERT_EQ(abiertos.size(), 1u);
    EXPECT_TRUE(abiertos[0].destino.endsWith(QStringLiteral(".png")));
    QImage qr(abiertos[0].destino);
    EXPECT_EQ(qr.size(), QSize(300, 300));
    w.optSizeQR = 0;
    w.cmdGenerarQR_Click();
    EXPECT_TRUE(w.txtURLQR.contains(QStringLiteral("size=150x150")));
    w.cmdCopiarURL_Click();
    EXPECT_EQ(w.Portapapeles, w.txtURLQR);

    // Catalogue-web mode with the default catalogue and no IdWeb: the warning, nothing else.
    w.chkCfgCatalogoWeb.Value = true;
    w.chkQrPredeterminado.Value = true;
    const QString antes = w.txtURLQR;
    TestOperator().answerMsgBox(1);
    w.cmdGenerarQR_Click();
    EXPECT_EQ(TestOperator().messages().value(0),
              QStringLiteral("No se pudo determinar el IdWeb a partir de la ruta publica configurada en CATALOGOS-RutaWeb."));
    EXPECT_EQ(w.txtURLQR, antes);
    SubirWeb::InstalaServicios({{}, {}, {}, [](const SubirWeb&) { return QStringLiteral("w1"); },
                                [](const SubirWeb&) { return 12L; },
                                [](const SubirWeb&) { return QStringLiteral("https://c.ejemplo"); }});
    w.cmdGenerarQR_Click();
    EXPECT_TRUE(w.txtURLQR.endsWith(QStringLiteral("&data=https%3A%2F%2Fc.ejemplo%2Fw1%2F12%2Fcatalogo%2F0")));

    // The download member fetches a web address into a file; a local file's address is refused.
    LocalHttpServer http;
    http.setReply(200, "hola", "text/plain");
    EXPECT_TRUE(w.DownloadFile(http.base() + QStringLiteral("/qr.png"), temp.filePath("copia.txt")));
    EXPECT_EQ(Lee(temp.filePath("copia.txt")), QByteArray("hola"));
    const QString origen = temp.filePath("origen.txt");
    Escribe(origen, "secreto");
    EXPECT_FALSE(w.DownloadFile(QStringLiteral("file://") + origen, temp.filePath("otra.txt")));
    EXPECT_FALSE(QFile::exists(temp.filePath("otra.txt")));
}

} // namespace test_subirweb_ajustes
