#include "SubirWebFixture.h"

#include "LocalFtpServer.h"
#include "Lbf_CtrlDisplay.h"

namespace test_subirweb_publicar {

namespace {

class PublicarTest : public SubirWebTest {
protected:
    // Catalogue 5 of list 5, price class 2: A1 (no mark, category R1, one extra picture), A2 (price
    // 0), A3 (mark 0, category r1, an apostrophe) and A4 (mark 1, category R2, not in the list).
    void Catalogo()
    {
        Config("FTP_CODIGOCTA", "ABC");
        Config("DIR_WEB_IMG", "catalogo/assets/images/");
        Config("SHOPCART_CARPETAIMG", "Imagenes\\ImagenesWeb");
        Config("VREL_ClasePr", "2");
        db->exec("INSERT INTO V_MA_PRECIOSCAB (IDLISTA, NOMBRE) VALUES ('   5', 'Web')");
        db->exec("INSERT INTO V_MA_PRECIOS (IDLISTA, IDARTICULO, TIPO, DESCRIPCIONARTICULO, COSTO, PRECIO2) VALUES "
                 "('   5', 'A1', 'M1', 'Uno', 4, 10), ('   5', 'A2', 'M1', 'Dos', 1, 0), "
                 "('   5', 'A3', 'M2', 'O''Brien', 0.25, 0.5)");
        db->exec("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDRUBRO, MODIFICOIMAGEN) VALUES "
                 "('A1', 'Uno', 'R1', NULL), ('A3', 'Tres', 'r1', '0'), ('A4', 'Cuatro', 'R2', '1')");
        db->exec("INSERT INTO CATALOGOS_DETALLE (IDCATALOGO, IDARTICULO) VALUES (5, 'A1'), (5, 'A3'), (5, 'A4')");
        db->exec("INSERT INTO V_MA_ARTICULOS_REL (IDARTICULO, Observaciones) VALUES ('A1', '1'), ('A1', '9')");
        db->exec("INSERT INTO V_TA_TPV (CODIGO, Server, Dbname, Usuario, Password, Puerto) VALUES "
                 "('9999', 'mysql.local', 'tienda', 'web', 'x', ' 3306')");
        for (const char* n : {"A1", "A1_1", "A3", "A4"}) {
            const QByteArray datos = QByteArray("BM-") + n;
            Escribe(EnPrograma(QStringLiteral("Imagenes/ImagenesWeb/%1.bmp").arg(QString::fromLatin1(n))), datos);
            Escribe(EnPrograma(QStringLiteral("Imagenes/ImagenesWeb/thumbs3/%1.bmp").arg(QString::fromLatin1(n))), datos);
        }
        Escribe(EnPrograma("Imagenes/ImagenesWeb/thumbs3/Rubro_R1.bmp"), "RUBRO");
    }
};

} // namespace

TEST_F(PublicarTest, CatalogueRowsFollowListClassAndPriceFilter)
{
    Catalogo();
    db->exec("INSERT INTO V_MV_INSERT (IdInsert, IdArticulo) VALUES (5, 'VIEJO'), (6, 'OTRO')");
    SubirWeb w;
    w.catalogo = QStringLiteral("5");
    w.CrearCatalogo();
    EXPECT_EQ(db->count("V_MV_INSERT", "IdInsert = 5"), 2);
    EXPECT_EQ(db->count("V_MV_INSERT", "IdInsert = 6"), 1); // other catalogues untouched
    EXPECT_EQ(db->scalar("SELECT group_concat(IdArticulo || ':' || PRECIO || ':' || COSTO || ':' || marca || ':' || IdLista || ':' "
                         "|| FINALIZADO || ':' || VigenciaHasta, ' ') FROM (SELECT * FROM V_MV_INSERT WHERE IdInsert = 5 "
                         "ORDER BY IdArticulo)")
                  .toString(),
              QStringLiteral("A1:10:4:M1:5:0:31/12/9999 A3:0.5:0.25:M2:5:0:31/12/9999"));
    EXPECT_EQ(db->scalar("SELECT DescripcionArticulo FROM V_MV_INSERT WHERE IdArticulo = 'A3'").toString(),
              QStringLiteral("O'Brien"));
    EXPECT_EQ(w.lblTitulo, QStringLiteral("Publicar Catalogo Nro 5 Web Clase de precio 2"));

    // "Ignorar precio 0" admits the zero price too, and a missing one (Null counts as 0); never a
    // negative one.
    db->exec("INSERT INTO V_MA_PRECIOS (IDLISTA, IDARTICULO, TIPO, DESCRIPCIONARTICULO, COSTO, PRECIO2) VALUES "
             "('   5', 'A8', 'M1', 'Sin precio', 1, NULL), ('   5', 'A9', 'M1', 'Negativo', 1, -1)");
    w.CrearCatalogo();
    EXPECT_EQ(db->count("V_MV_INSERT", "IdInsert = 5"), 2);
    w.chkIgnorarPrecio.Value = true;
    w.CrearCatalogo();
    EXPECT_EQ(db->scalar("SELECT group_concat(IdArticulo || ':' || PRECIO, ' ') FROM (SELECT * FROM V_MV_INSERT "
                         "WHERE IdInsert = 5 ORDER BY IdArticulo)")
                  .toString(),
              QStringLiteral("A1:10 A2:0 A3:0.5 A8:0"));

    // Catalogue 0 takes the default list; a missing one (one blank) reads no rows, and the title stays.
    SubirWeb c;
    c.catalogo = QStringLiteral("0");
    c.CrearCatalogo();
    EXPECT_EQ(db->count("V_MV_INSERT", "IdInsert = 0"), 0);
    EXPECT_EQ(c.lblTitulo, QStringLiteral("Publicar Catalogo"));
}

TEST_F(PublicarTest, PublishRunWritesTheCatalogueAndSendsModifiedImagesAndCategories)
{
    REQUIERE_FTP(srv);
    Catalogo();
    Config("SHOPCART_SERVER", QStringLiteral("127.0.0.1:%1").arg(srv.port()));
    Config("SHOPCART_USER", LocalFtpServer::usuario());
    Config("SHOPCART_PASS", gExtUtil().Codifica(LocalFtpServer::clave()));
    int conexiones = 0;
    QStringList enviados;
    SubirWeb::InstalaServicios({[&](SubirWeb&, const QString& s, const QString& d, const QString&, const QString&) {
                                    EXPECT_EQ(s, QStringLiteral("mysql.local"));
                                    EXPECT_EQ(d, QStringLiteral("tienda"));
                                    ++conexiones;
                                },
                                [&](SubirWeb&, const QString& c) { enviados << c; return true; },
                                [](SubirWeb& s, bool e) {
                                    EXPECT_FALSE(e);
                                    s.txtLink = QStringLiteral("https://tienda.ejemplo/catalogo/5");
                                },
                                {}, {}, {}});
    SubirWeb w;
    w.catalogo = QStringLiteral("5");
    w.Form_Load();
    w.CmdPublicar_Click();

    // The catalogue: rebuilt and marked finished; the synchronisation ran once.
    EXPECT_EQ(db->count("V_MV_INSERT", "IdInsert = 5 AND FINALIZADO = 1"), 2);
    EXPECT_EQ(enviados, QStringList{QStringLiteral("5")});
    EXPECT_EQ(conexiones, 3); // once for the run, once after each of the two categories
    EXPECT_EQ(Valor("DIR_WEB_IMG_TMP"), QStringLiteral("catalogo/assets/images/ABC5/rubros"));
    // The modified images (no mark, mark 1, the extra picture) went up; the one marked 0 did not.
    const QString remota = QStringLiteral("catalogo/assets/images/ABC5/");
    EXPECT_EQ(Lee(srv.path(remota + "A1.bmp")), QByteArray("BM-A1"));
    EXPECT_EQ(Lee(srv.path(remota + "A1_1.bmp")), QByteArray("BM-A1_1"));
    EXPECT_EQ(Lee(srv.path(remota + "A4.bmp")), QByteArray("BM-A4"));
    EXPECT_FALSE(QFile::exists(srv.path(remota + "A3.bmp")));
    // The command list was last written for the category image.
    EXPECT_EQ(Lee(EnPrograma("ComandosI.txt")), QByteArray("Rubro_R1.bmp\r\n"));
    EXPECT_EQ(db->count("V_MA_ARTICULOS", "MODIFICOIMAGEN = '0'"), 3);
    // One category image per distinct category (case ignored); a missing one is not sent.
    EXPECT_EQ(Lee(srv.path(remota + "rubros/Rubro_R1.bmp")), QByteArray("RUBRO"));
    EXPECT_FALSE(QFile::exists(srv.path(remota + "rubros/Rubro_R2.bmp")));
    // The link is opened; the run ends with everything cleared.
    EXPECT_EQ(w.LblGrabado, QStringLiteral("FINALIZADO!"));
    ASSERT_EQ(abiertos.size(), 1u);
    EXPECT_EQ(abiertos[0].destino, QStringLiteral("https://tienda.ejemplo/catalogo/5"));
    EXPECT_FALSE(w.PublicarTodasImagenes);

    // "PUBLICAR TODO" sends every existing image whatever its mark, now from the thumbs3 folder.
    QFile::remove(srv.path(remota + "A1.bmp"));
    w.cmdPublicarTodo_Click();
    EXPECT_EQ(Lee(srv.path(remota + "A3.bmp")), QByteArray("BM-A3"));
    EXPECT_EQ(Lee(srv.path(remota + "A1.bmp")), QByteArray("BM-A1"));
    EXPECT_FALSE(w.PublicarTodasImagenes);
}

TEST_F(PublicarTest, APictureTheServerRefusedKeepsItsModifiedMark)
{
    REQUIERE_FTP(srv);
    Catalogo();
    Config("SHOPCART_SERVER", QStringLiteral("127.0.0.1:%1").arg(srv.port()));
    Config("SHOPCART_USER", LocalFtpServer::usuario());
    Config("SHOPCART_PASS", gExtUtil().Codifica(LocalFtpServer::clave()));
    db->exec("UPDATE V_MA_ARTICULOS SET MODIFICOIMAGEN = NULL WHERE IDARTICULO = 'A3'");
    SubirWeb::InstalaServicios({[](SubirWeb&, const QString&, const QString&, const QString&, const QString&) {},
                                [](SubirWeb&, const QString&) { return true; }, [](SubirWeb&, bool) {}, {}, {}, {}});
    // A folder on the server under A4's picture name: that upload cannot land, the others do.
    const QString remota = QStringLiteral("catalogo/assets/images/ABC5/");
    ASSERT_TRUE(QDir().mkpath(srv.path(remota + "A4.bmp")));
    SubirWeb w;
    w.catalogo = QStringLiteral("5");
    w.Form_Load();
    w.CmdPublicar_Click();
    EXPECT_EQ(Lee(srv.path(remota + "A1.bmp")), QByteArray("BM-A1"));
    EXPECT_EQ(Lee(srv.path(remota + "A3.bmp")), QByteArray("BM-A3"));
    EXPECT_TRUE(QFileInfo(srv.path(remota + "A4.bmp")).isDir());
    // The pictures sent lose their mark; the refused one keeps it for the next run.
    EXPECT_EQ(db->count("V_MA_ARTICULOS", "MODIFICOIMAGEN = '0'"), 2);
    EXPECT_EQ(db->scalar("SELECT MODIFICOIMAGEN FROM V_MA_ARTICULOS WHERE IDARTICULO = 'A4'").toString(), QStringLiteral("1"));
}

TEST_F(PublicarTest, PublishRunRefusalsAndNoShopRow)
{
    SubirWeb w;
    w.catalogo = QStringLiteral("   ");
    w.txtLink = QStringLiteral("viejo");
    TestOperator().answerMsgBox(1);
    w.CmdPublicar_Click();
    EXPECT_EQ(TestOperator().messages(), QStringList{QStringLiteral("Debe seleccionar un catalogo!")});
    EXPECT_TRUE(w.txtLink.isEmpty());

    // No account code in automatic mode: silent, the window stays open.
    w.catalogo = QStringLiteral("5");
    w.Automatico = true;
    w.PublicarTodasImagenes = true;
    w.CmdPublicar_Click();
    EXPECT_EQ(TestOperator().shown().size(), 1u);
    EXPECT_FALSE(w.Cerrada);
    EXPECT_TRUE(w.PublicarTodasImagenes); // a run that stops early keeps it

    // No shop row: the rows are rebuilt, nothing is sent, nothing finished.
    Catalogo();
    db->exec("DELETE FROM V_TA_TPV");
    w.Automatico = false;
    w.CmdPublicar_Click();
    EXPECT_EQ(db->count("V_MV_INSERT", "IdInsert = 5 AND FINALIZADO = 0"), 2);
    EXPECT_EQ(Valor("DIR_WEB_IMG_TMP"), QString());
    EXPECT_TRUE(w.txtLink.isEmpty());
    EXPECT_FALSE(w.PublicarTodasImagenes);
}

// A synchronisation that did not send the whole catalogue: the catalogue is not marked finished,
// no picture is sent, no link is opened and the run does not say it finished.
TEST_F(PublicarTest, ACatalogueTheShopDidNotTakeWholeIsNotMarkedFinished)
{
    Catalogo();
    int enlaces = 0;
    SubirWeb::InstalaServicios({[](SubirWeb&, const QString&, const QString&, const QString&, const QString&) {},
                                [](SubirWeb&, const QString&) { return false; },
                                [&](SubirWeb& s, bool) {
                                    ++enlaces;
                                    s.txtLink = QStringLiteral("https://tienda.ejemplo/catalogo/5");
                                },
                                {}, {}, {}});
    SubirWeb w;
    w.catalogo = QStringLiteral("5");
    w.Form_Load();
    enlaces = 0; // the window shows the link it already has when it loads
    w.CmdPublicar_Click();
    EXPECT_EQ(db->count("V_MV_INSERT", "IdInsert = 5 AND FINALIZADO = 1"), 0);
    EXPECT_EQ(db->count("V_MA_ARTICULOS", "MODIFICOIMAGEN = '0'"), 1); // the one marked 0 before the run
    EXPECT_NE(w.LblGrabado, QStringLiteral("FINALIZADO!"));
    EXPECT_EQ(enlaces, 0);
    EXPECT_TRUE(abiertos.empty());
}

TEST_F(PublicarTest, CancelledCatalogueCreationStopsTheRunBeforeAnythingIsSent)
{
    Catalogo();
    int enviados = 0;
    SubirWeb::InstalaServicios({{}, [&](SubirWeb&, const QString&) { ++enviados; return true; }, {}, {}, {}, {}});
    SubirWeb w;
    w.catalogo = QStringLiteral("5");
    w.PublicarTodasImagenes = true;
    // The operator presses "Cancelar" while the rows are being written.
    w.Refresca = [] {};
    gDisplay().CartelInicio(QStringLiteral("x"), true);
    gDisplay().Ventana()->CmdDisplayCancelar_Click();
    w.CmdPublicar_Click();
    EXPECT_EQ(enviados, 0);
    EXPECT_EQ(db->count("V_MV_INSERT", "IdInsert = 5"), 0);
    EXPECT_TRUE(w.PublicarTodasImagenes);
}

TEST_F(PublicarTest, ImagesOfACloudCatalogueGoToTheCatalogueImageServer)
{
    REQUIERE_FTP(srv);
    SubirWeb w;
    // Refusals: no catalogue, a missing base identifier.
    w.catalogo = QStringLiteral("x");
    TestOperator().answerMsgBox(1).answerMsgBox(1);
    w.cmdPublicarImagenes_Click();
    Config("FTP_CODIGOCTA", "ABC");
    w.catalogo = QStringLiteral("7");
    w.cmdPublicarImagenes_Click();
    EXPECT_EQ(TestOperator().messages(),
              (QStringList{QStringLiteral("Debe seleccionar un catalogo."),
                           QStringLiteral("Debe completar 'Codigo Kesa' e 'Id Base' antes de publicar imagenes.")}));

    Config("KESACORE_IDBASE", "12");
    Config("SHOPCART_CARPETAIMG", "Imagenes");
    AjustesPublicacion::Ajustes a;
    a.hostImagenesCatalogo = QStringLiteral("127.0.0.1");
    a.usuarioImagenesCatalogo = LocalFtpServer::usuario();
    a.claveImagenesCatalogo = LocalFtpServer::clave();
    a.puertoImagenesCatalogo = srv.port();
    AjustesPublicacion::Establece(a);
    db->exec("INSERT INTO CATALOGOS_DETALLE (IDCATALOGO, IDARTICULO) VALUES (7, ' B1 '), (7, 'B2'), (7, 'B3'), (7, 'B4')");
    Escribe(EnPrograma("Imagenes/B1.bmp"), "B1-BMP");
    Escribe(EnPrograma("Imagenes/B1.jpg"), "B1-JPG");
    Escribe(EnPrograma("Imagenes/thumbs4/B1.bmp"), "B1-MINI");
    Escribe(EnPrograma("Imagenes/B2.jpg"), "B2-JPG");
    Escribe(EnPrograma("Imagenes/B4.bmp"), "B4-BMP");
    // B4's upload fails: a folder holds its name on the server.
    QDir(srv.root()).mkpath(QStringLiteral("Clientes/ABC/12/imagenes/B4.bmp"));
    TestOperator().clear();
    TestOperator().answerMsgBox(1);
    w.cmdPublicarImagenes_Click();
    ASSERT_EQ(TestOperator().shown().size(), 1u);
    EXPECT_EQ(TestOperator().shown()[0].title, QStringLiteral("Publicar Imagenes"));
    EXPECT_EQ(TestOperator().shown()[0].text,
              QStringLiteral("Publicacion de imagenes finalizada.\r\nArticulos en el catalogo: 4\r\nImagenes subidas OK: 2\r\n"
                             "Sin imagen local: 1\r\nCon error al subir: 1"));
    const QString base = QStringLiteral("Clientes/ABC/12/imagenes/");
    EXPECT_EQ(Lee(srv.path(base + "B1.bmp")), QByteArray("B1-BMP"));
    EXPECT_FALSE(QFile::exists(srv.path(base + "B1.jpg")));
    EXPECT_EQ(Lee(srv.path(base + "B2.jpg")), QByteArray("B2-JPG"));
    EXPECT_EQ(Lee(srv.path(base + "thumbs4/B1.bmp")), QByteArray("B1-MINI"));
    EXPECT_EQ(w.MsgLinea1, QStringLiteral("Subiendo 3 de 3"));
    EXPECT_EQ(w.MsgProgreso, 100);
    EXPECT_FALSE(w.MsgVisible);
}

TEST_F(PublicarTest, AutomaticRunWithALinkClosesTheWindow)
{
    Config("FTP_CODIGOCTA", "ABC");
    db->exec("INSERT INTO V_TA_TPV (CODIGO, Server, Puerto) VALUES ('9999', 'mysql.local', '3306')");
    bool conLink = false;
    SubirWeb::InstalaServicios({{}, {}, [&](SubirWeb& s, bool) { if (conLink) s.txtLink = QStringLiteral("https://x/1"); }, {}, {}, {}});
    SubirWeb w;
    w.catalogo = QStringLiteral("8");
    w.Automatico = true;
    w.CmdPublicar_Click(); // no link: the window stays open
    EXPECT_FALSE(w.Cerrada);
    conLink = true;
    w.CmdPublicar_Click();
    EXPECT_TRUE(w.Cerrada);
    EXPECT_TRUE(abiertos.empty()); // in automatic mode the link is not opened
    // DIR_WEB_IMG missing (one blank): the trimming store keeps "/ABC8".
    EXPECT_EQ(Valor("DIR_WEB_IMG_TMP"), QStringLiteral("/ABC8"));
}

TEST(SubirWebComandos, ProgramsRunFromArgumentListsAndWaitForTheirEnd)
{
    QString error;
    EXPECT_TRUE(SubirWeb::EjecutarCmd({QStringLiteral("true")}, error));
    EXPECT_FALSE(SubirWeb::EjecutarCmd({QStringLiteral("no-existe-este-programa-xyz")}, error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace test_subirweb_publicar
