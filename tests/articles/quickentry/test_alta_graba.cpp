// The quick entry's saves: a scanned barcode known to the master barcode base becomes an
// article with its catalogue codes, picture and price row; a known article is saved back; the
// next free code at the first gap.

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>

#include "EnPantalla.h"
#include "AltaFixture.h"
#include "AltaHttpServer.h"

namespace test_alta_graba {

namespace {

QByteArray Png()
{
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return bytes;
}

QString C25(const char* c) { return QString::fromLatin1(c).rightJustified(25); }

class AltaGraba : public AltaTest {
protected:
    void SetUp() override
    {
        AltaTest::SetUp();
        Config("WSArticulos", s.base() + "/maestra/");
        Config("WS_PRODUCTINFO_URL", s.base() + "/api");
        Config("WS_PRODUCTINFO_API_KEY", "clave");
        Config("Vrel_ListaPR", "1");
        Config("RutaImagenes", temp.path() + "/imagenes/");
        db->exec("INSERT INTO V_MA_PRECIOSCAB (IDLISTA, NOMBRE, TIPOLISTA) VALUES ('   1', 'GENERAL', 'V')");
    }
    AltaHttpServer s;
};

TEST_F(AltaGraba, CodigoDeLaBaseMaestraCreaElArticuloConSusDatos)
{
    s.route("/maestra/7790001",
            200, R"([{"descripcion":"YERBA SUAVE 1KG","descRubro":"ALMACEN","descMarca":"MONTE","descUnidad":"KILO"}])");
    s.route("/api/ProductInfo/7790001", 200,
            R"({"data":{"description":"otra","imageName":"photo.png","prices":[
               {"commerce":"Super A","priceDate":"2025-03-07","isAvailable":true,"availableQuantity":3,"currentPrice":1234.5,"url":"https://a.example/1"}]}})");
    s.route("/api/ProductImage/7790001", 200, Png());
    db->exec("INSERT INTO V_TA_RUBROS (IDRUBRO, DESCRIPCION) VALUES ('1004', 'ALMACEN')");
    Articulo(C25("1"), "UD");

    a().Form_Load();
    EXPECT_EQ(a().ChkBaseMaestra, 1); // the master base is configured
    a().TxtFields[ArtAlta::iCodigo].Texto = "7790001";
    a().CampoValida(a().TxtFields[ArtAlta::iCodigo]);
    EXPECT_FALSE(a().HayError);
    EXPECT_TRUE(a().ArticuloNuevo);
    EXPECT_EQ(Texto("Descripcion").toStdString(), "YERBA SUAVE 1KG");
    EXPECT_EQ(Texto("IdRubro").toStdString(), "1004"); // the existing category
    EXPECT_EQ(Texto("IdTipo").toStdString(), "1000"); // a new brand
    EXPECT_EQ(Texto("IdUnidad").toStdString(), "1000");
    EXPECT_EQ(Valor("V_TA_TIPOARTICULO", "DESCRIPCION", "IDTIPO = '1000'").toString().toStdString(), "MONTE");
    ASSERT_EQ(a().ListView1.size(), 1);
    EXPECT_EQ(a().ListView1[0].join("|").toStdString(), ("Super A|07/03/25|$ " + EnPantalla("1234.50") + "|3|SI|https://a.example/1").toStdString());
    EXPECT_FALSE(a().imglogo.isNull()); // the product picture, from the picture cache
    EXPECT_EQ(a().LblProceso.toStdString(), "Consultando Base Maestra...");
    // the reference prices were asked without clearing the form, with the key
    EXPECT_TRUE(s.requestLines().contains("GET /api/ProductInfo/7790001?ApiKey=clave HTTP/1.1"));

    Pone("Costo", "50");
    Pone("Precio", "121");
    Pone("Utl_P1", "142");
    a().CmdAlta_Click();
    EXPECT_FALSE(a().HayError) << TestOperator().messages().join("|").toStdString();
    EXPECT_EQ(a().CodArtNuevo.toStdString(), "2"); // the article saved, for the caller
    EXPECT_TRUE(a().LblProceso.startsWith("Se ha grabado correctamente el articulo ")) << a().LblProceso.toStdString();

    // The barcode in the stored form of codes.
    ASSERT_EQ(db->count("V_MA_ARTICULOS", "CODIGOBARRA = '" + C25("7790001") + "'"), 1);
    const QString id = Valor("V_MA_ARTICULOS", "IDARTICULO", "CODIGOBARRA = '" + C25("7790001") + "'").toString();
    EXPECT_EQ(id.size(), 25);
    EXPECT_EQ(id.trimmed().toStdString(), "2");
    const QString w = "IDARTICULO = '" + id + "'";
    EXPECT_EQ(Valor("V_MA_ARTICULOS", "DESCRIPCION", w).toString().toStdString(), "YERBA SUAVE 1KG");
    EXPECT_EQ(Valor("V_MA_ARTICULOS", "IDRUBRO", w).toString().toStdString(), "1004");
    EXPECT_EQ(Valor("V_MA_ARTICULOS", "IDTIPO", w).toString().toStdString(), "1000");
    EXPECT_EQ(Valor("V_MA_ARTICULOS", "IDUNIDAD", w).toString().toStdString(), "1000");
    EXPECT_DOUBLE_EQ(Valor("V_MA_ARTICULOS", "COSTO", w).toDouble(), 50);
    EXPECT_DOUBLE_EQ(Valor("V_MA_ARTICULOS", "PRECIO1", w).toDouble(), 121);
    EXPECT_FALSE(Valor("V_MA_ARTICULOS", "FHALTA", w).isNull());
    // the picture stored under the code, with its thumbnails, and the row sent on
    const QString ruta = Valor("V_MA_ARTICULOS", "RUTAIMAGEN", w).toString();
    EXPECT_TRUE(ruta.endsWith("imagenes/2.jpg")) << ruta.toStdString();
    EXPECT_TRUE(QFile::exists(ruta));
    EXPECT_TRUE(QFile::exists(temp.path() + "/imagenes/thumbs4/2.bmp"));
    EXPECT_EQ(replicados, QStringList{"'" + id + "'"});
    // the price row of the window's list
    const QString wp = "IDARTICULO = '" + id + "' AND IDLISTA = '   1' AND TIPOLISTA = 'V'";
    ASSERT_EQ(db->count("V_MA_PRECIOS", wp), 1);
    EXPECT_EQ(Valor("V_MA_PRECIOS", "NOMBRE", wp).toString().toStdString(), "GENERAL");
    EXPECT_DOUBLE_EQ(Valor("V_MA_PRECIOS", "PRECIO1", wp).toDouble(), 121);
    EXPECT_DOUBLE_EQ(Valor("V_MA_PRECIOS", "COSTO", wp).toDouble(), 50);
    EXPECT_DOUBLE_EQ(Valor("V_MA_PRECIOS", "UTILIDAD", wp).toDouble(), 142);
    EXPECT_EQ(Valor("V_MA_PRECIOS", "DESCRIPCIONARTICULO", wp).toString().toStdString(), "YERBA SUAVE 1KG");
}

TEST_F(AltaGraba, BaseMaestraSinDatosOInalcanzable)
{
    // No description in the master base: the product-information service fills the form.
    s.route("/maestra/", 200, R"([{"descripcion":"  "}])");
    s.route("/api/ProductInfo/", 200,
            R"({"data":{"description":"Leche Entera","descriptionBrand":"La Vaca","descriptionUnitOfMeasurement":"litro","prices":[]}})");
    a().Form_Load();
    a().ChkBuscarImagen = 0;
    bool pError = false;
    QString mensaje;
    EXPECT_EQ(a().ObtenerDescMaestra("7790009", pError, mensaje).toStdString(), "LECHE ENTERA");
    EXPECT_TRUE(pError);
    EXPECT_EQ(mensaje.toStdString(), "Actualmente el codigo informado no existe en la base maestra");
    EXPECT_EQ(a().TxtDesc[1].Texto.toStdString(), "LA VACA");
    EXPECT_EQ(a().TxtDesc[2].Texto.toStdString(), "LITRO");
    EXPECT_EQ(a().LblProcesoFondo, QColor(255, 255, 255));

    // A reply that is not JSON goes to the error treatment; nothing is filled.
    s.route("/maestra/", 200, "<html>caido</html>");
    TestOperator().answerMsgBox(MsgBoxResult::Abort);
    pError = false;
    EXPECT_TRUE(a().ObtenerDescMaestra("7790009", pError, mensaje).isEmpty());

    // An empty list is no article of the master base.
    s.route("/maestra/", 200, "[]");
    EXPECT_TRUE(a().ObtenerDescMaestra("7790009", pError, mensaje).isEmpty());
    EXPECT_EQ(a().LblProceso.toStdString(), "Actualmente el codigo informado no existe en la base maestra");

    // Unticked: no request at all.
    const int antes = s.requestLines().size();
    a().ChkBaseMaestra = 0;
    EXPECT_TRUE(a().ObtenerDescMaestra("7790009", pError, mensaje).isEmpty());
    EXPECT_EQ(a().LblProceso.toStdString(), "Consultando Base Maestra DESACTIVADA...");
    EXPECT_EQ(s.requestLines().size(), antes);
}

TEST_F(AltaGraba, ArticuloExistenteSeCompletaYActualiza)
{
    s.route("/api/ProductInfo/", 404, "");
    const QString id = C25("42");
    Articulo(id, "UD", 10, "CODIGOBARRA, TASAIVA", "'" + C25("7790002") + "', 21");
    db->exec("INSERT INTO V_MA_PRECIOS (IDLISTA, NOMBRE, IDARTICULO, TIPOLISTA, COSTO, PRECIO1) VALUES ('   1', 'GENERAL', '" +
             id + "', 'V', 10, 20)");
    a().Form_Load();
    a().TxtFields[ArtAlta::iCodigo].Texto = "7790002";
    a().CampoValida(a().TxtFields[ArtAlta::iCodigo]);
    ASSERT_TRUE(a().ArticuloExistente);
    EXPECT_TRUE(a().LblProceso.contains("estado HTTP 404")) << a().LblProceso.toStdString();
    Pone("Descripcion", "YERBA COMPLETA");
    Pone("Costo", "60");
    Pone("Precio", "90");
    Pone("Utl_P1", "50");
    a().TxtDesc[1].Texto = "MARCA NUEVA"; // a brand typed by description only
    a().CmdAlta_Click();
    EXPECT_FALSE(a().HayError) << TestOperator().messages().join("|").toStdString();

    EXPECT_EQ(db->count("V_MA_ARTICULOS"), 1);
    const QString w = "IDARTICULO = '" + id + "'";
    EXPECT_EQ(Valor("V_MA_ARTICULOS", "DESCRIPCION", w).toString().toStdString(), "YERBA COMPLETA");
    EXPECT_DOUBLE_EQ(Valor("V_MA_ARTICULOS", "COSTO", w).toDouble(), 60);
    EXPECT_DOUBLE_EQ(Valor("V_MA_ARTICULOS", "PRECIO1", w).toDouble(), 90);
    EXPECT_EQ(Valor("V_MA_ARTICULOS", "IDTIPO", w).toString().toStdString(), "1000");
    EXPECT_EQ(Valor("V_TA_TIPOARTICULO", "DESCRIPCION", "IDTIPO = '1000'").toString().toStdString(), "MARCA NUEVA");
    const QString wp = w + " AND IDLISTA = '   1'";
    EXPECT_EQ(db->count("V_MA_PRECIOS", wp), 1);
    EXPECT_DOUBLE_EQ(Valor("V_MA_PRECIOS", "COSTO", wp).toDouble(), 60);
    EXPECT_DOUBLE_EQ(Valor("V_MA_PRECIOS", "PRECIO1", wp).toDouble(), 90);
    EXPECT_DOUBLE_EQ(Valor("V_MA_PRECIOS", "UTILIDAD", wp).toDouble(), 50);
    EXPECT_EQ(Valor("V_MA_PRECIOS", "DESCRIPCIONARTICULO", wp).toString().toStdString(), "YERBA COMPLETA");
    EXPECT_EQ(replicados, QStringList{"'" + id + "'"}); // sent on with or without a picture
}

TEST_F(AltaGraba, AltaSinCodigoDeBarrasDeArticuloPesable)
{
    a().Form_Load();
    a().ChkLimpiar = 0;
    Pone("Descripcion", "QUESO TYBO");
    Pone("Costo", "5");
    Pone("Precio", "8");
    a().CheckDe("Pesable")->Value = 1;
    a().DesdeConsulta = true;
    a().CmdAlta_Click();
    EXPECT_FALSE(a().HayError) << TestOperator().messages().join("|").toStdString();
    const QString w = "DESCRIPCION = 'QUESO TYBO'";
    ASSERT_EQ(db->count("V_MA_ARTICULOS", w), 1);
    const QString id = Valor("V_MA_ARTICULOS", "IDARTICULO", w).toString();
    EXPECT_EQ(Valor("V_MA_ARTICULOS", "CODIGOBARRA", w).toString().toStdString(),
              id.trimmed().rightJustified(5, '0').rightJustified(25).toStdString());
    EXPECT_EQ(Valor("V_MA_ARTICULOS", "PESABLE", w).toInt(), 1);
    // an empty unit becomes UD, created with its default description
    EXPECT_EQ(Valor("V_MA_ARTICULOS", "IDUNIDAD", w).toString().toStdString(), "UD");
    EXPECT_EQ(Valor("V_TA_UNIDAD", "DESCRIPCION", "IDUNIDAD = 'UD'").toString().toStdString(), "UNIDAD");
    EXPECT_EQ(replicados.size(), 1);
    // unchecked "keep values": the window is empty again for the next article
    EXPECT_TRUE(Texto("Descripcion").isEmpty());

    // The same description typed again is another article: two articles may share one.
    Pone("Descripcion", "QUESO TYBO");
    Pone("Costo", "6");
    a().CmdAlta_Click();
    EXPECT_EQ(db->count("V_MA_ARTICULOS", w), 2);
    // The article picked with F5 is the one saved.
    a().BuscaArticulo = [id] { return id.trimmed(); };
    a().CampoActivo = ArtAlta::iIdArticulo;
    a().Consultar();
    Pone("Costo", "7");
    a().CmdAlta_Click();
    EXPECT_EQ(db->count("V_MA_ARTICULOS", w), 2);
    EXPECT_DOUBLE_EQ(Valor("V_MA_ARTICULOS", "COSTO", "IDARTICULO = '" + id + "'").toDouble(), 7);
}

TEST_F(AltaGraba, ProximoCodigoLibrePorHueco)
{
    EXPECT_TRUE(a().ProximoCodigoLibre().isEmpty());
    for (const char* c : {"2", "3", "4"}) Articulo(C25(c), "UD");
    a().TxtFields[ArtAlta::iIdArticulo].Texto = "sin tocar";
    EXPECT_EQ(a().ProximoCodigoLibre().toStdString(), "5");
    EXPECT_EQ(a().TxtFields[ArtAlta::iIdArticulo].Texto.toStdString(), "sin tocar");
    Articulo(C25("7"), "UD");
    EXPECT_EQ(a().ProximoCodigoLibre().toStdString(), "5");
    EXPECT_EQ(a().TxtFields[ArtAlta::iIdArticulo].Texto.toStdString(), "5");
}

} // namespace

namespace {

TEST_F(AltaGraba, ArticuloNuevoRecibeLasEquivalenciasCompartidas)
{
    Articulo("OTRO", "KG");
    db->exec("INSERT INTO S_TA_EQUIV (IdArticulo, IDUNIDAD, IDUNIDAD_EQUIV, Coeficiente, PARATODOS) VALUES "
             "('OTRO', 'KG', 'GR', 1000, 1), ('OTRO', 'KG', 'TN', 0.001, 0)");
    a().Form_Load();
    Pone("IdArticulo", "NUEVO1");
    Pone("Descripcion", "HARINA");
    Pone("IdUnidad", "KG");
    a().ArticuloNuevo = true;
    a().ArticuloExistente = false;
    a().ListaActualizar.clear();
    a().pIdLista.clear();
    a().ActualizarDatos();
    EXPECT_FALSE(a().HayError) << TestOperator().messages().join("|").toStdString();
    EXPECT_EQ(db->count("V_MA_ARTICULOS", "IDARTICULO = 'NUEVO1'"), 1);
    EXPECT_EQ(db->count("S_TA_EQUIV", "IdArticulo = 'NUEVO1'"), 1);
    EXPECT_DOUBLE_EQ(Valor("S_TA_EQUIV", "Coeficiente", "IdArticulo = 'NUEVO1' AND IDUNIDAD_EQUIV = 'GR'").toDouble(), 1000);
}

} // namespace

namespace {

TEST_F(AltaGraba, CacheDeImagenesDelServicio)
{
    QDir().mkpath(temp.path() + "/cache");
    Config("PRODUCTINFO_CACHE_IMAGE_DIRECTORY", temp.path() + "/cache");
    s.route("/maestra/", 200, R"({"descripcion":""})");
    s.route("/api/ProductInfo/", 200, R"({"data":{"description":"Pan","imageName":"../photo.png","prices":[]}})");
    s.route("/api/ProductImage/", 200, Png());
    a().Form_Load();
    bool pError = false;
    QString mensaje;
    EXPECT_EQ(a().ObtenerDescMaestra("111", pError, mensaje).toStdString(), "PAN");
    // the reply's name keeps only its file part and becomes a JPEG name in the cache folder
    EXPECT_EQ(Texto("RutaImagen").toStdString(), (temp.path() + "/cache/photo.jpg").toStdString());
    EXPECT_TRUE(QFile::exists(temp.path() + "/cache/photo.jpg"));
    EXPECT_EQ(a().ObtenerDescMaestra("222", pError, mensaje).toStdString(), "PAN");
    int imagenes = 0;
    for (const QString& l : s.requestLines())
        if (l.contains("/ProductImage/")) ++imagenes;
    EXPECT_EQ(imagenes, 1); // the second picture came from the cache
    EXPECT_EQ(a().Label9Tag.toStdString(), "222");
}

} // namespace

namespace {

TEST_F(AltaGraba, ErrorAntesDeInsertarNoSeInformaComoGrabado)
{
    // A stored category code whose number part is not a number stops the code generation.
    db->exec("INSERT INTO V_TA_RUBROS (IDRUBRO, DESCRIPCION) VALUES ('1AB', 'RARO')");
    a().Form_Load();
    Pone("Descripcion", "GALLETITAS");
    a().TxtDesc[0].Texto = "SNACKS";
    TestOperator().answerMsgBox(MsgBoxResult::Abort);
    a().CmdAlta_Click();
    EXPECT_TRUE(a().HayError);
    EXPECT_FALSE(a().LblProceso.startsWith("Se ha grabado"));
    EXPECT_EQ(Texto("Descripcion").toStdString(), "GALLETITAS"); // kept for correction
    EXPECT_EQ(db->count("V_MA_ARTICULOS", "DESCRIPCION = 'GALLETITAS'"), 0);
}

} // namespace

namespace {

// Retail edition: the sale class's column holds the sale price on both roads and in both tables;
// the cost goes to the supplier-list class when that is another column.
TEST_F(AltaGraba, LaClaseDeVentaGuardaElPrecioDeVentaAlAltaYAlActualizar)
{
    Config("RETAIL", "SI");
    const struct {
        const char* clasesProv;
        const char* columnaCosto; // "" when it is the sale class's own
    } casos[] = {{"", ""}, {"1", ""}, {"3", "PRECIO3"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.clasesProv);
        db->exec("DELETE FROM V_MA_ARTICULOS");
        db->exec("DELETE FROM V_MA_PRECIOS");
        // One row for the key (a second row would leave the first one read).
        db->exec("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'ClasePrecioListaProv'");
        Config("ClasePrecioListaProv", c.clasesProv);
        a().Form_Load();
        a().ChkLimpiar = 0;
        for (auto [costo, precio] : {std::pair{"40", "100"}, std::pair{"50", "120"}}) {
            if (db->count("V_MA_ARTICULOS")) { // the second time the article picked with F5: the update road
                a().BuscaArticulo = [&] { return Valor("V_MA_ARTICULOS", "trim(IDARTICULO)", "1 = 1").toString(); };
                a().CampoActivo = ArtAlta::iIdArticulo;
                a().Consultar();
            }
            Pone("Descripcion", "TE VERDE");
            Pone("Costo", costo);
            Pone("Precio", precio);
            a().CmdAlta_Click();
            ASSERT_FALSE(a().HayError) << TestOperator().messages().join("|").toStdString();
            const QString w = "IDARTICULO = (SELECT IDARTICULO FROM V_MA_ARTICULOS WHERE DESCRIPCION = 'TE VERDE')";
            EXPECT_EQ(db->count("V_MA_ARTICULOS", "DESCRIPCION = 'TE VERDE'"), 1);
            EXPECT_DOUBLE_EQ(Valor("V_MA_ARTICULOS", "PRECIO1", w).toDouble(), QString(precio).toDouble());
            EXPECT_DOUBLE_EQ(Valor("V_MA_PRECIOS", "PRECIO1", w).toDouble(), QString(precio).toDouble());
            EXPECT_DOUBLE_EQ(Valor("V_MA_PRECIOS", "COSTO", w).toDouble(), QString(costo).toDouble());
            if (*c.columnaCosto) {
                EXPECT_DOUBLE_EQ(Valor("V_MA_ARTICULOS", c.columnaCosto, w).toDouble(), QString(costo).toDouble());
                EXPECT_DOUBLE_EQ(Valor("V_MA_PRECIOS", c.columnaCosto, w).toDouble(), QString(costo).toDouble());
            }
        }
    }
}

TEST_F(AltaGraba, ElArticuloActualizadoSeReplicaConSuCodigoDeBarraAutomatico)
{
    Config("CodigoBarraAutomatico", "si");
    const QString id = C25("42");
    Articulo(id, "UD", 10, "CODIGOBARRA", "'" + C25("7790002") + "'");
    QString barraReplicada;
    // Asked for inside the save's transaction, after its last write: it reads the row as it lands.
    a().Replica = [&](const QString& clave) {
        replicados << clave;
        barraReplicada = ModGlobal::gDB().gCnn->query("SELECT CODIGOBARRA FROM V_MA_ARTICULOS WHERE IDARTICULO = " + clave)->value(0).toString();
        EXPECT_TRUE(ModGlobal::gDB().gCnn->inTransaction());
    };
    a().Form_Load();
    Pone("Codigo", "7790002");
    Pone("Descripcion", "MATE COCIDO");
    a().CmdAlta_Click();
    ASSERT_FALSE(a().HayError) << TestOperator().messages().join("|").toStdString();
    const QString numero = Valor("V_MA_ARTICULOS", "ID", "IDARTICULO = '" + id + "'").toString();
    EXPECT_EQ(Valor("V_MA_ARTICULOS", "trim(CODIGOBARRA)", "IDARTICULO = '" + id + "'").toString(), numero);
    // The points of sale got the row as it landed: the new barcode, not the old one.
    EXPECT_EQ(replicados, QStringList{"'" + id + "'"});
    EXPECT_EQ(barraReplicada.trimmed(), numero);
}

TEST_F(AltaGraba, UnaActualizacionRechazadaNoDejaNadaYConservaLoTecleado)
{
    s.route("/api/ProductInfo/", 404, "");
    const QString id = C25("42");
    Articulo(id, "UD", 10, "CODIGOBARRA", "'" + C25("7790002") + "'");
    db->exec("INSERT INTO V_MA_PRECIOS (IDLISTA, NOMBRE, IDARTICULO, TIPOLISTA, COSTO, PRECIO1) VALUES ('   1', 'GENERAL', '" +
             id + "', 'V', 10, 20)");
    db->exec("CREATE TRIGGER sin_precios BEFORE UPDATE ON V_MA_PRECIOS BEGIN SELECT RAISE(ABORT, 'precio bloqueado'); END");
    a().Form_Load();
    a().TxtFields[ArtAlta::iCodigo].Texto = "7790002";
    a().CampoValida(a().TxtFields[ArtAlta::iCodigo]);
    ASSERT_TRUE(a().ArticuloExistente);
    Pone("Descripcion", "YERBA COMPLETA");
    Pone("Costo", "60");
    a().TxtDesc[1].Texto = "MARCA NUEVA";
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    a().CmdAlta_Click();
    EXPECT_TRUE(a().HayError);
    EXPECT_TRUE(TestOperator().messages().join("|").contains("precio bloqueado"));
    EXPECT_FALSE(a().pAceptar);
    EXPECT_TRUE(a().CodArtNuevo.isEmpty());
    EXPECT_FALSE(a().LblProceso.startsWith("Se ha grabado"));
    // Nothing of it stayed: the article as it was, no brand made from the typed description.
    EXPECT_EQ(Valor("V_MA_ARTICULOS", "DESCRIPCION", "IDARTICULO = '" + id + "'").toString(), id);
    EXPECT_DOUBLE_EQ(Valor("V_MA_ARTICULOS", "COSTO", "IDARTICULO = '" + id + "'").toDouble(), 10);
    EXPECT_EQ(db->count("V_TA_TIPOARTICULO", "DESCRIPCION = 'MARCA NUEVA'"), 0);
    EXPECT_TRUE(replicados.isEmpty());
    // The window keeps what was typed, the brand code field still empty.
    EXPECT_EQ(Texto("Descripcion").toStdString(), "YERBA COMPLETA");
    EXPECT_EQ(Texto("Costo").toStdString(), "60");
    EXPECT_TRUE(Texto("IdTipo").trimmed().isEmpty());
}

// A catalogue row the database refuses does not stop the save; it is told once the save has
// committed, with the database free for the other stations while the box is up.
TEST_F(AltaGraba, UnRubroRechazadoSeAvisaDespuesDeGrabar)
{
    s.route("/api/ProductInfo/", 404, "");
    const QString id = C25("43");
    Articulo(id, "UD", 10, "CODIGOBARRA", "'" + C25("7790003") + "'");
    db->exec("CREATE TRIGGER sin_rubros BEFORE INSERT ON V_TA_RUBROS BEGIN SELECT RAISE(ABORT, 'rubro bloqueado'); END");
    a().Form_Load();
    a().TxtFields[ArtAlta::iCodigo].Texto = "7790003";
    a().CampoValida(a().TxtFields[ArtAlta::iCodigo]);
    ASSERT_TRUE(a().ArticuloExistente);
    Pone("Costo", "60");
    a().TxtDesc[0].Texto = "RUBRO NUEVO";
    TestOperator().expectMsgBox("rubro bloqueado", MsgBoxResult::OK, [&] {
        QString error;
        EXPECT_TRUE(TestDb::OtraEstacionEscribe(db->path(), "UPDATE V_MA_PRECIOSCAB SET NOMBRE = NOMBRE", 500, &error))
            << error.toStdString();
        // The save has landed by the time the box is up.
        EXPECT_DOUBLE_EQ(Valor("V_MA_ARTICULOS", "COSTO", "IDARTICULO = '" + id + "'").toDouble(), 60);
    });
    // The code's making and the catalogue's upkeep each met the refusal.
    TestOperator().expectMsgBox("rubro bloqueado", MsgBoxResult::OK);
    a().CmdAlta_Click();
    EXPECT_EQ(TestOperator().shown().size(), 2u);
    EXPECT_DOUBLE_EQ(Valor("V_MA_ARTICULOS", "COSTO", "IDARTICULO = '" + id + "'").toDouble(), 60);
    EXPECT_EQ(db->count("V_TA_RUBROS", "DESCRIPCION = 'RUBRO NUEVO'"), 0);
}

} // namespace


// Another station saved the article (and its list row) while the quick entry showed it: the save
// writes what the operator changed, here a new cost, and leaves the description and the list's
// price another station wrote; a field both changed is asked first (its name, its value now, the
// value typed), answered No here: the other station's value stays.
TEST_F(AltaGraba, UnArticuloCambiadoEnOtraEstacionConservaLoAjenoYPreguntaLoTocadoPorAmbas)
{
    s.route("/api/ProductInfo/", 404, "");
    const QString id = C25("42");
    Articulo(id, "UD", 10, "CODIGOBARRA, TASAIVA, PUNTOPEDIDO", "'" + C25("7790002") + "', 21, 2");
    db->exec("INSERT INTO V_MA_PRECIOS (IDLISTA, NOMBRE, IDARTICULO, TIPOLISTA, COSTO, PRECIO1, UTILIDAD) VALUES ('   1', "
             "'GENERAL', '" + id + "', 'V', 10, 20, 100)");
    a().Form_Load();
    a().TxtFields[ArtAlta::iCodigo].Texto = "7790002";
    a().CampoValida(a().TxtFields[ArtAlta::iCodigo]);
    ASSERT_TRUE(a().ArticuloExistente);
    const QString w = "IDARTICULO = '" + id + "'";
    db->exec("UPDATE V_MA_ARTICULOS SET DESCRIPCION = 'YERBA DE OTRA', COSTO = 11, PUNTOPEDIDO = 7 WHERE " + w);
    Pone("Costo", "12");
    TestOperator().clear();
    TestOperator().answerMsgBox(MsgBoxResult::No);
    a().CmdAlta_Click();
    EXPECT_FALSE(a().HayError) << TestOperator().messages().join("|").toStdString();
    const QStringList cajas = TestOperator().messages();
    ASSERT_EQ(cajas.size(), 1) << cajas.join("|").toStdString();
    EXPECT_TRUE(cajas[0].contains("Costo") && cajas[0].contains("11") && cajas[0].contains("12")) << cajas[0].toStdString();
    EXPECT_EQ(db->count("V_MA_ARTICULOS", w + " AND DESCRIPCION = 'YERBA DE OTRA' AND COSTO = 11 AND PUNTOPEDIDO = 7"), 1);
}

} // namespace test_alta_graba
