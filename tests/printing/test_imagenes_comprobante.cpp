/*
 * Prints invoices through the real print path and checks the pictures that end up on the page: the
 * company logo, the agency's image and the QR code. The fixture replaces the hooks for the printer
 * list, the screen preview and the QR factory, and puts the earlier ones back afterwards.
 * FacturaElectronica prepares the rows and generates the QR, so it has to run before Imprime.
 * Pagina then turns the PDF into a PNG, which Decodifica and Pixeles examine. The last test takes
 * the verification link straight from QRComprobante, with no page involved.
 */
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>

#include <qrencode.h>

#include "ImpresionFixture.h"
#include "driver/ImprimirComprobante.h"
#include "printdata/GeneraAuxiliar.h"
#include "printdata/QRComprobante.h"

namespace test_imagenes_comprobante {

namespace Imp = ModImprimirComprobante;

namespace {

// The QR component of these tests: a real QR code (one pixel per module, four of quiet zone) of
// the values the print data handed it, joined by "|".
class QRReal : public ModGeneraAuxiliar::GeneradorQR {
public:
    // The text goes out through a borrowed pointer, so the QString behind it must outlive this
    // object; the fixture passes its own textoQR.
    QRReal(QString ruta, QString* texto) : m_ruta(std::move(ruta)), m_texto(texto) {}
    // Returns the path without touching the disk; the file appears when GenerarImagen saves it.
    QString CrearArchivo() override { return m_ruta; }
    QString GenerarImagen(const QVariantList& valores) override
    {
        QStringList t;
        for (const QVariant& v : valores)
            t << v.toString();
        *m_texto = t.join(QLatin1Char('|'));
        const QByteArray datos = m_texto->toUtf8();
        // The byte count is passed explicitly, so no terminating zero is needed. Version 0 lets
        // the library pick the smallest symbol that holds the data.
        QRcode* qr = QRcode_encodeData(datos.size(), reinterpret_cast<const unsigned char*>(datos.constData()), 0, QR_ECLEVEL_M);
        // A null result, for example from data too long for a symbol, is reported as an empty
        // string; the joined text has already been stored by then.
        if (!qr)
            return QString();
        // Four white pixels on both sides add 8: a symbol of 21 modules gives an image of 29 by
        // 29.
        QImage img(qr->width + 8, qr->width + 8, QImage::Format_RGB32);
        img.fill(Qt::white);
        // The lowest bit of a module byte says whether it is dark; the others are the library's
        // own flags, so testing the whole byte would blacken light modules. Module (0,0) lands on
        // pixel (4,4).
        for (int y = 0; y < qr->width; ++y)
            for (int x = 0; x < qr->width; ++x)
                if (qr->data[y * qr->width + x] & 1)
                    img.setPixel(x + 4, y + 4, qRgb(0, 0, 0));
        QRcode_free(qr);
        return img.save(m_ruta, "PNG") ? QStringLiteral("ok") : QString();
    }

private:
    QString m_ruta;
    QString* m_texto;
};

class ImagenesComprobanteTest : public ImpresionTest {
protected:
    void SetUp() override
    {
        ImpresionTest::SetUp();
        m_lista = Imp::SetListaImpresoras([] { return QList<Imp::ImpresoraInstalada>{{"Laser", "LPT1"}}; });
        // The hook receives a callback that draws on whatever device it is given. Drawing on a PDF
        // writer leaves the preview in pantalla.pdf, where it can be checked like a printed page;
        // the file is complete once the writer is destroyed at the end of the lambda.
        m_vista = ExtReporte::SetVistaPantalla([this](const std::function<void(QPagedPaintDevice*)>& dibuja) {
            QPdfWriter pdf(QDir(temp.path()).filePath("pantalla.pdf"));
            pdf.setResolution(300);
            dibuja(&pdf);
        });
        // Every object the factory makes writes to the same qr.png and textoQR, so a later QR
        // replaces an earlier one.
        m_qr = ModGeneraAuxiliar::SetFabricaQR(
            [this] { return std::make_unique<QRReal>(QDir(temp.path()).filePath("qr.png"), &textoQR); });
    }
    void TearDown() override
    {
        // The preview and QR hooks capture this fixture, so they must be gone before it is
        // destroyed.
        ModGeneraAuxiliar::SetFabricaQR(m_qr);
        Imp::SetListaImpresoras(m_lista);
        ExtReporte::SetVistaPantalla(m_vista);
        ImpresionTest::TearDown();
    }

    static void Imagen(const QString& ruta, QColor color, QSize tamanio, const char* formato)
    {
        // ASSERT_TRUE needs a function returning void, and its failure leaves just this helper;
        // the calling test goes on.
        QImage img(tamanio, QImage::Format_RGB32);
        img.fill(color);
        ASSERT_TRUE(img.save(ruta, formato));
    }

    // An electronic invoice FC A 0001-00000012 with its authorisation code, the company logo
    // (pure red) in the images folder and the agency's image (pure blue) in the program folder,
    // prepared for the station.
    void FacturaElectronica(const char* importe = "1500")
    {
        db->exec("INSERT INTO v_ta_unidadNegocio (codigo, razon_social, Cuit, PDV) VALUES ('01', 'Sucursal Norte SA', '30-1', '0001')");
        // The amount is spliced in as bare SQL, so it must be a number with a decimal point, such
        // as 1234.56.
        db->exec(QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IdComplemento, UNegocio, Fecha, Importe, Moneda, "
                                "DOCUMENTONUMERO) VALUES ('FC', '000100000012A', '0', '01', '2025-03-10', %1, '1', '20-11222333-4')")
                     .arg(QLatin1String(importe)));
        db->exec("INSERT INTO V_MV_CPTEINSUMOS (TC, IdComprobante, IdComplemento, IdArticulo, Descripcion, IdUnidad, Cantidad, "
                 "Importe, Importe_S_IVA, Total, AlicIVA) VALUES ('FC', '000100000012A', 0, 'ART1', 'Tornillo', 'UN', 3, 500, "
                 "413.22, 1500, 21)");
        db->exec("INSERT INTO V_MV_CPTE_ELECTRONICOS (TC, IDCOMPROBANTE, CAE, Fecha_CPTE) VALUES "
                 "('FC', '000100000012A', '75123456789012', '10/03/2025')");
        db->exec("INSERT INTO TA_CONDIVA (Codigo, DESCRIPCION) VALUES ('1', 'Responsable Inscripto')");
        // JPEG is lossy, so the red that reaches the page may differ a little from (255,0,0);
        // Pixeles allows for that.
        Imagen(QDir(imagenes.path()).filePath("logo.jpg"), QColor(255, 0, 0), QSize(300, 120), "JPG");
        // The same blue picture is stored under both names, so the colour checks hold whichever of
        // the two is printed.
        Imagen(QDir(programa.path()).filePath("ARCA.PNG"), QColor(0, 0, 255), QSize(200, 60), "PNG");
        Imagen(QDir(programa.path()).filePath("AFIP.PNG"), QColor(0, 0, 255), QSize(200, 60), "PNG");
        Config("RutaImagenes", QDir(imagenes.path()).absolutePath() + "/");
        Config("CUIT", "30-12345678-9");
        Config("CONDIVAEMPRESA", "1");
        Config("PrintLogo_FC_NC_ND", "SI");
        Config("FORMULARIOS_LOGO_IZQUIERDA", "SI");
        Reporte("FC-A", Archivo("FACTURA_A.rpt", "Titulo=Factura A\nColumnas=Columna1:Codigo,Columna2:Descripcion,Columna6:Importe\n"));
        db->exec("INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, impresora, CantCopias, DestinoDefault) VALUES "
                 "('FC', 'A', '', '1', 'Pantalla')");
        // This step comes last because it reads the rows and settings above. The QR is generated
        // here, so textoQR is filled when the helper returns, before anything is printed.
        QString tc = "FC";
        ModGeneraAuxiliar::GeneraAuxiliarComprobantes(tc, "0001", "00000012", "A", "0", 3);
    }
    void Imprime(int destino)
    {
        // The print writes back the selection, the destination and the accounting flag, hence the
        // locals; their final values are dropped here.
        QStringList orden{QString()};
        QString seleccion;
        int codigo = destino;
        bool contable = false;
        Imp::ImprimirComprobante("FC", "000100000012A", "0", "FC", orden, seleccion, QStringList{QString()}, codigo, false,
                                 "2025-03-10", QString(), contable, false);
    }

    // The first page of a PDF as pdftoppm renders it at 150 dpi.
    QImage Pagina(const QString& pdf)
    {
        // The PNG takes the PDF's base name: factura.pdf becomes factura.png in the same temporary
        // folder. Tests pass that name to Decodifica, so Pagina has to run first. With -singlefile
        // no page number is added to it.
        const QString base = QDir(temp.path()).filePath(QFileInfo(pdf).completeBaseName());
        QProcess p;
        p.start(QStringLiteral("pdftoppm"), {"-r", "150", "-f", "1", "-l", "1", "-png", "-singlefile", pdf, base});
        // The function returns a value, so it can't use ASSERT; if the tool fails the image is
        // null, which the tests check.
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QImage(base + ".png");
    }
    // What zbarimg reads in a picture file (empty when it finds no code).
    static QString Decodifica(const QString& png)
    {
        // The exit code is not checked, because zbarimg also reports a picture without a code
        // through it, and that is an expected outcome for the voucher without a QR.
        QProcess p;
        p.start(QStringLiteral("zbarimg"), {"--raw", "-q", png});
        EXPECT_TRUE(p.waitForFinished(60000));
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    // Pixels of a colour (within a tolerance, for the JPEG) in a region of the page.
    static int Pixeles(const QImage& img, const QRect& region, QColor color)
    {
        int n = 0;
        // QRect's bottom and right are inclusive, hence <=: a region of height 10 from 0 covers
        // rows 0 to 9. The second condition clips regions that reach past the image.
        for (int y = region.top(); y <= region.bottom() && y < img.height(); ++y)
            for (int x = region.left(); x <= region.right() && x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                // Each channel may be off by up to 39. Against pure red, (250,10,8) counts, while
                // white fails on green and blue.
                if (qAbs(c.red() - color.red()) < 40 && qAbs(c.green() - color.green()) < 40 && qAbs(c.blue() - color.blue()) < 40)
                    ++n;
            }
        return n;
    }

    QTemporaryDir imagenes;
    QString textoQR;

private:
    // The hooks that were in force before SetUp, kept for TearDown.
    Imp::ListaImpresoras m_lista;
    ExtReporte::Vista m_vista;
    ModGeneraAuxiliar::FabricaQR m_qr;
};

TEST_F(ImagenesComprobanteTest, FacturaElectronicaEnPdfConSuQRYElLogo)
{
    ASSERT_FALSE(QStandardPaths::findExecutable("pdftoppm").isEmpty()) << "tools/setup.sh installs poppler-utils";
    ASSERT_FALSE(QStandardPaths::findExecutable("zbarimg").isEmpty()) << "tools/setup.sh installs zbar-tools";
    FacturaElectronica();
    // The identifiers lose their hyphens and the numbers their leading zeros: 30-12345678-9
    // becomes 30123456789 and 00000012 becomes 12. The amount is in hundredths over 15 digits, so
    // 1500 gives 000000000150000.
    EXPECT_EQ(textoQR.toStdString(), "1|2025-03-10|30123456789|1|0|12|000000000150000|PES|1|0|20112223334|A|75123456789012");

    const QString pdf = QDir(temp.path()).filePath("factura.pdf");
    // With an output file set, the printer destination writes this PDF.
    gExtReporte().ArchivoSalida = pdf;
    Imprime(ExtReporte::DestinoImpresora);
    // An empty list would let the loop below pass without comparing anything.
    ASSERT_FALSE(gExtReporte().Llamadas.isEmpty());
    for (const auto& ll : gExtReporte().Llamadas) // every copy
        EXPECT_EQ(ll.imagenes.join(",").toStdString(), "LOGO_EMPRESA:IZ,QR_AFIP,IMG_AFIP");

    const QImage pagina = Pagina(pdf);
    ASSERT_FALSE(pagina.isNull());
    const QString png = QDir(temp.path()).filePath("factura.png");
    EXPECT_EQ(Decodifica(png), textoQR);
    // The logo at the top left of the page; nothing red elsewhere. The agency's image is on the page.
    const QRect arribaIzquierda(0, 0, pagina.width() / 2, pagina.height() / 6);
    // 2000 pixels is an area of about 50 by 40, enough to tell a drawn logo from stray dots.
    EXPECT_GT(Pixeles(pagina, arribaIzquierda, QColor(255, 0, 0)), 2000);
    EXPECT_EQ(Pixeles(pagina, QRect(pagina.width() / 2, 0, pagina.width() / 2, pagina.height()), QColor(255, 0, 0)), 0);
    EXPECT_GT(Pixeles(pagina, pagina.rect(), QColor(0, 0, 255)), 500);
}

TEST_F(ImagenesComprobanteTest, VistaEnPantallaLogoCentradoYComprobanteSinFilaQR)
{
    ASSERT_FALSE(QStandardPaths::findExecutable("pdftoppm").isEmpty()) << "tools/setup.sh installs poppler-utils";
    ASSERT_FALSE(QStandardPaths::findExecutable("zbarimg").isEmpty()) << "tools/setup.sh installs zbar-tools";
    // FacturaElectronica later gives this same key the value SI, yet the logo is expected centred
    // (CE): the test relies on the value set first being the one read.
    Config("FORMULARIOS_LOGO_IZQUIERDA", "NO");
    FacturaElectronica();
    // The preview draws the same pictures: the QR reads, the logo in the centre.
    Imprime(ExtReporte::DestinoPantalla);
    ASSERT_EQ(gExtReporte().Llamadas.size(), 1);
    EXPECT_EQ(gExtReporte().Llamadas[0].imagenes.join(",").toStdString(), "LOGO_EMPRESA:CE,QR_AFIP,IMG_AFIP");
    QImage pagina = Pagina(QDir(temp.path()).filePath("pantalla.pdf"));
    ASSERT_FALSE(pagina.isNull());
    EXPECT_EQ(Decodifica(QDir(temp.path()).filePath("pantalla.png")), textoQR);
    // On a page 1200 pixels wide, red must appear between columns 400 and 799 and be absent from
    // columns 0 to 299.
    const int w = pagina.width();
    EXPECT_GT(Pixeles(pagina, QRect(w / 3, 0, w / 3, pagina.height() / 6), QColor(255, 0, 0)), 2000);
    EXPECT_EQ(Pixeles(pagina, QRect(0, 0, w / 4, pagina.height()), QColor(255, 0, 0)), 0);

    // Without its QR row the voucher prints without pictures.
    db->exec("DELETE FROM AUX_MV_CPTEQR");
    // Drops the preview's recorded call, which did have pictures, so the loop below sees just the
    // second print.
    ResetExtReporte();
    const QString pdf = QDir(temp.path()).filePath("sinqr.pdf");
    gExtReporte().ArchivoSalida = pdf;
    Imprime(ExtReporte::DestinoImpresora);
    ASSERT_FALSE(gExtReporte().Llamadas.isEmpty());
    for (const auto& ll : gExtReporte().Llamadas) {
        // Rows were read, so the absence of pictures is not simply the result of an empty print.
        EXPECT_GT(ll.filas, 0);
        EXPECT_TRUE(ll.imagenes.isEmpty());
    }
    pagina = Pagina(pdf);
    ASSERT_FALSE(pagina.isNull());
    EXPECT_EQ(Decodifica(QDir(temp.path()).filePath("sinqr.png")), QString());
    EXPECT_EQ(Pixeles(pagina, pagina.rect(), QColor(255, 0, 0)), 0);
    EXPECT_EQ(Pixeles(pagina, pagina.rect(), QColor(0, 0, 255)), 0);
}

// The program's own QR component, as the program installs it at start-up: the printed invoice's
// QR reads back as the agency's verification link, its JSON carrying the voucher's values, the
// amount a decimal with "." under every locale.
TEST_F(ImagenesComprobanteTest, ElComponenteDelProgramaImprimeElEnlaceDelOrganismo)
{
    ASSERT_FALSE(QStandardPaths::findExecutable("pdftoppm").isEmpty()) << "tools/setup.sh installs poppler-utils";
    ASSERT_FALSE(QStandardPaths::findExecutable("zbarimg").isEmpty()) << "tools/setup.sh installs zbar-tools";
    // Replaces the QRReal factory from SetUp. It must precede FacturaElectronica, which generates
    // the QR; TearDown still restores the factory saved at the start.
    QRComprobante::Instala();
    FacturaElectronica("1234.56");
    const QString pdf = QDir(temp.path()).filePath("factura.pdf");
    gExtReporte().ArchivoSalida = pdf;
    Imprime(ExtReporte::DestinoImpresora);
    ASSERT_FALSE(Pagina(pdf).isNull());
    const QString leido = Decodifica(QDir(temp.path()).filePath("factura.png"));
    const QString prefijo = QString::fromLatin1(QRComprobante::kPaginaVerificacion);
    ASSERT_TRUE(leido.startsWith(prefijo)) << leido.toStdString();
    // What follows the prefix is the JSON in Base64.
    const QByteArray json = QByteArray::fromBase64(leido.mid(prefijo.size()).toLatin1());
    // Compared as text, so the order of the members and the way numbers are written count too:
    // importe must be 1234.56, with no quotes.
    EXPECT_EQ(json.toStdString(), "{\"ver\":1,\"fecha\":\"2025-03-10\",\"cuit\":30123456789,\"ptoVta\":1,\"tipoCmp\":0,"
                                  "\"nroCmp\":12,\"importe\":1234.56,\"moneda\":\"PES\",\"ctz\":1,\"tipoDocRec\":0,"
                                  "\"nroDocRec\":20112223334,\"tipoCodAut\":\"A\",\"codAut\":75123456789012}");
    // What a JSON reader makes of it.
    const QJsonObject o = QJsonDocument::fromJson(json).object();
    // Exact comparison works here: both sides come from the same decimal text, and the 14-digit
    // code is below 2^53, so a double holds it exactly.
    EXPECT_EQ(o.value("importe").toDouble(), 1234.56);
    EXPECT_EQ(o.value("codAut").toDouble(), 75123456789012.0);
}

// The amount and the rate as the print data hands them (fixed digits, no separator) become decimals.
TEST(QRComprobanteEnlace, ImporteYCotizacionComoDecimales)
{
    struct Caso {
        QVariant importe, cotizacion;
        const char* moneda;
        const char* json;
    };
    // The amount has two implied decimals, so 000000000000005 is 0.05. A rate given as digits has
    // six, so 0000000001234500000 is 1234.500000, while a plain 1 stays 1. The minus sign stays in
    // front.
    const Caso casos[] = {
        {"000000000150000", 1, "PES", "\"importe\":1500.00,\"moneda\":\"PES\",\"ctz\":1"},
        {"000000000000005", "0000000001234500000", "DOL", "\"importe\":0.05,\"moneda\":\"DOL\",\"ctz\":1234.500000"},
        {"-000000001234599", 1, "PES", "\"importe\":-12345.99,\"moneda\":\"PES\",\"ctz\":1"},
    };
    for (const Caso& c : casos) {
        // The values are told apart by position, in the same order as the joined text checked
        // above for the whole invoice.
        const QVariantList valores{1, "2025-03-10", "30123456789", 1, 0, 12, c.importe, c.moneda, c.cotizacion, 0, "", "A", ""};
        const QString enlace = QRComprobante::Enlace(valores);
        const QString prefijo = QString::fromLatin1(QRComprobante::kPaginaVerificacion);
        ASSERT_TRUE(enlace.startsWith(prefijo));
        const QByteArray json = QByteArray::fromBase64(enlace.mid(prefijo.size()).toLatin1());
        EXPECT_TRUE(json.contains(c.json)) << json.toStdString();
        // fromJson gives a null document on a syntax error, so this checks that the JSON stays
        // well formed even with the two empty values.
        EXPECT_FALSE(QJsonDocument::fromJson(json).isNull()) << json.toStdString();
    }
}

} // namespace

} // namespace test_imagenes_comprobante
