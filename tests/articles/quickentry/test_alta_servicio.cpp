// The product-information service client: replies read into the product's fields and
// reference prices, failures into the error text; address escaping.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include "AltaHttpServer.h"
#include "ExtUtil.h"
#include "articles/quickentry/ModServicioProductos.h"
#include "ProgramError.h"

namespace test_alta_servicio {

using namespace ModServicioProductos;

namespace {

// Checks the product service client at two levels: LeeRespuesta, which turns the text of a reply
// into an InfoProducto with no network, and the two request functions, run against a server on
// this machine. This sample reply serves both, parsed directly and then sent by that server.
// Failures return false and leave their reason in err, which may be the client's own Spanish text,
// the service's message or the raw body. URLEncode and URLDecode are tested apart, and there an
// address that is too long raises ProgramError instead.
const char* kRespuesta = R"({"data":{"description":"Yerba Suave 1kg","imageLinkToDownload":"http://x/y.png",
 "imageName":"photo.png","descriptionBrand":"Monte","descriptionUnitOfMeasurement":null,
 "prices":[{"commerce":"Super A","priceDate":"2025-11-03T10:15:00","isAvailable":true,"availableQuantity":12,
            "currentPrice":1234.5,"url":"https://a.example/o"},
           {"commerce":"Super B","priceDate":"2025-03-07","isAvailable":false,"availableQuantity":0,
            "currentPrice":99,"url":""}]}})";

TEST(AltaServicio, RespuestaConDatosLlenaLosCamposYLosPrecios)
{
    InfoProducto info;
    // Starts with text so that the test proves a successful read clears an earlier error.
    QString err = "previo";
    ASSERT_TRUE(LeeRespuesta(QString::fromUtf8(kRespuesta), info, err));
    EXPECT_TRUE(err.isEmpty());
    EXPECT_EQ(info.Description.toStdString(), "Yerba Suave 1kg");
    EXPECT_EQ(info.DescriptionBrand.toStdString(), "Monte");
    // A null unit is read as empty text, whereas a null description makes the whole reply fail, as
    // a later test shows.
    EXPECT_TRUE(info.DescriptionUnitOfMeasurement.isEmpty());
    EXPECT_EQ(info.ImageName.toStdString(), "photo.png");
    // Stops the test here if the count is wrong, since the lines below index the list.
    ASSERT_EQ(info.Precios.size(), 2);
    EXPECT_EQ(info.Precios[0].Commerce.toStdString(), "Super A");
    // The time of day is dropped: 2025-11-03T10:15:00 gives the same kind of plain date as the
    // second price's 2025-03-07.
    EXPECT_EQ(info.Precios[0].PriceDate, QDate(2025, 11, 3));
    EXPECT_EQ(info.Precios[0].CurrentPrice.toString(2).toStdString(), "1234.50");
    EXPECT_TRUE(info.Precios[0].IsAvailable);
    EXPECT_EQ(info.Precios[0].AvailableQuantity, 12);
    EXPECT_EQ(info.Precios[1].PriceDate, QDate(2025, 3, 7));
    EXPECT_FALSE(info.Precios[1].IsAvailable);

    // A description and a list of prices are enough; the list may be empty and the other members
    // absent.
    InfoProducto vacio;
    EXPECT_TRUE(LeeRespuesta(R"({"data":{"description":"X","prices":[]}})", vacio, err));
    EXPECT_TRUE(vacio.Precios.isEmpty());
}

TEST(AltaServicio, RespuestasQueNoSonDatos)
{
    struct Caso {
        const char* cuerpo;
        const char* error; // nullptr: the whole body
    };
    // An error message from the service is passed on as it is, except "barcode not found", which
    // is translated. A blank message, or a body not recognised as data or error, comes back whole.
    // The blank after the brace already makes a body unrecognised, while the text in front of the
    // brace gives the unreadable reply message.
    const Caso casos[] = {
        {R"({"error":{"message":"barcode not found"}})", "No se ha encontrado el CODIGO de BARRAS en nuestro web service"},
        {R"({"error":{"message":"Cuota excedida"}})", "Cuota excedida"},
        {R"({"error":{"message":"  "}})", nullptr},
        {"<html><body>Gateway</body></html>", nullptr},
        {"", nullptr},
        {R"({ "data":{"description":"X","prices":[]}})", nullptr}, // a blank after the brace
        {R"(xx{"data":{"description":"X"}})", "La respuesta del servicio de productos no se puede leer."}, // no object at the start
    };
    for (const Caso& c : casos) {
        InfoProducto info;
        QString err;
        EXPECT_FALSE(LeeRespuesta(QString::fromUtf8(c.cuerpo), info, err)) << c.cuerpo;
        // With an empty body the expected error is empty too, so a caller must go by the return
        // value and not by whether err has text.
        EXPECT_EQ(err.toStdString(), c.error ? std::string(c.error) : std::string(c.cuerpo)) << c.cuerpo;
    }
    // Members of the wrong kind fail saying so in Spanish, not with the reader's words nor a crash.
    for (const char* malo : {R"({"data":{"description":null,"prices":[]}})",
                             R"({"data":{"description":"X","prices":{"a":1}}})",
                             R"({"data":{"description":"X"}})",
                             R"({"data":{"description":"X","prices":[{"priceDate":"ayer"}]}})"}) {
        InfoProducto info;
        QString err;
        // The cases are a null description, prices given as an object, prices missing and a date
        // that cannot be read. Missing prices fail although an empty list is accepted.
        EXPECT_FALSE(LeeRespuesta(QString::fromUtf8(malo), info, err)) << malo;
        EXPECT_EQ(err.toStdString(), "La respuesta del servicio de productos no tiene la forma esperada.") << malo;
    }
}

TEST(AltaServicio, PeticionesAlServicioLocal)
{
    AltaHttpServer s;
    // The route is matched without the query, so the key sent after the question mark does not
    // affect which answer is given.
    s.route("/api/ProductInfo/779", 200, kRespuesta);
    s.route("/api/ProductImage/779", 200, "PNGDATA");
    InfoProducto info;
    QString err;
    ASSERT_TRUE(GetProductInfo(s.base() + "/api", "k+ey", "779", info, err)) << err.toStdString();
    EXPECT_EQ(info.Precios.size(), 2);
    // No route exists for 123 and the server answers 404, which the client reports with the status
    // number.
    EXPECT_FALSE(GetProductInfo(s.base() + "/api", "k", "123", info, err));
    EXPECT_EQ(err.toStdString(), "El servicio de productos respondió con un error (estado HTTP 404).");

    QTemporaryDir dir;
    const QString archivo = dir.path() + "/p.jpg";
    // The bytes are written as received: PNGDATA is no picture, yet it must reach the file
    // unchanged.
    EXPECT_TRUE(DownloadProductImage(s.base() + "/api", "k", "779", archivo, err, true));
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("PNGDATA"));
    EXPECT_FALSE(DownloadProductImage(s.base() + "/api", "k", "000", archivo, err, false));
    EXPECT_EQ(err.toStdString(), "El servicio de productos respondió con un error (estado HTTP 404).");
    const QStringList lineas = s.requestLines();
    // The plus sign of the key k+ey has to travel as %2B, because a bare plus in a query is read
    // as a space.
    EXPECT_TRUE(lineas.contains("GET /api/ProductInfo/779?ApiKey=k%2Bey HTTP/1.1")) << lineas.join("|").toStdString();
    EXPECT_TRUE(lineas.contains("GET /api/ProductImage/779?ApiKey=k&format=JPG HTTP/1.1"));
}

// A service where nothing listens: said in Spanish, the transfer library's English text only in the
// error log.
TEST(AltaServicio, UnServicioQueNoEscuchaSeDiceEnCastellano)
{
    // A server is started just to obtain a free port and destroyed at the end of the block, so the
    // request below finds nobody listening there.
    quint16 puerto = 0;
    {
        AltaHttpServer s;
        puerto = quint16(QUrl(s.base()).port());
    }
    // Must come before the request, so that the failure is logged in the file read below.
    gExtUtil().setArchivoErrores(QDir(qEnvironmentVariable("TEMP")).filePath("KXERR.LOG"));
    InfoProducto info;
    QString err;
    EXPECT_FALSE(GetProductInfo(QString("http://127.0.0.1:%1/api").arg(puerto), "k", "779", info, err));
    EXPECT_EQ(err.toStdString(), "No se pudo conectar con el servicio de productos.");
    QFile log(gExtUtil().ArchivoErrores());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("GetProductInfo"));
}

TEST(AltaServicio, EscapadoDeDirecciones)
{
    // Before the question mark a space becomes %20. After it, with true, a space becomes a plus
    // and a real plus becomes %2B; with false the query's space stays as it is.
    EXPECT_EQ(URLEncode("http://h/a b?q=c d+e", true).toStdString(), "http://h/a%20b?q=c+d%2Be");
    EXPECT_EQ(URLEncode("http://h/a b?q=c d", false).toStdString(), "http://h/a%20b?q=c d");
    EXPECT_EQ(URLEncode("100%", false).toStdString(), "100%25");
    // The limit is inclusive and counts the characters given: 2048 pass, 2049 raise the error.
    EXPECT_EQ(URLEncode(QString(2048, 'a'), false).size(), 2048);
    try {
        URLEncode(QString(2049, 'a'), false);
        // Reached only if the call did not throw; without it a missing error would pass unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.description().toStdString(), "URL parameter too long");
        EXPECT_EQ(e.number(), -2147166464L);
    }
    // With true, decoding turns both the plus and %20 into a space.
    EXPECT_EQ(URLDecode("a+b%20c", true).toStdString(), "a b c");
}

} // namespace

} // namespace test_alta_servicio
