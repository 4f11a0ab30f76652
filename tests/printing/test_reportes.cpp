/*
 * Checks how a voucher type is turned into a report file and a printer. NombreReporte looks for a
 * configured file, falls back to the program folder and normally returns a copy in the cache
 * folder, filling in the files of copies 1 to 4 when given an array. The tests create small text
 * files as reports and compare bytes, since the cached name differs from that of the source.
 * Others cover the naming and renewal of cached copies, the forms of electronic vouchers, the
 * printer row chosen for a station and the reading of numbers stored as text.
 */
#include <QDir>
#include <QFileInfo>
#include <QThread>

#include "ImpresionFixture.h"
#include "reports/ModReportes.h"

namespace test_reportes {

using ModReportes::ArchivosCopias;
using ModReportes::NombreCarpetaCache;
using ModReportes::NombreReporte;
using ModReportes::RutaReporteCache;

namespace {

class ReportesTest : public ImpresionTest {
protected:
    // The source a cached copy was made from: the copy's name begins with the source's base name
    // and holds the same bytes.
    static QByteArray Contenido(const QString& ruta)
    {
        // The result of open is not checked: a file that cannot be opened reads as empty, and the
        // comparison with the expected bytes then fails.
        QFile f(ruta);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    // Both paths are normalised first, so separators and a trailing slash do not affect the prefix
    // test.
    bool EnCache(const QString& ruta) const { return QDir::cleanPath(ruta).startsWith(QDir::cleanPath(CarpetaCache())); }
};

TEST(NombreCarpetaCache, TablaDeCarpetas)
{
    // The name is the last folder in upper case plus sixteen hexadecimal digits. The first two
    // rows differ only in case and final backslash and must share one name. Blanks and dots become
    // "_", and the readable part stops at 20 characters, as in FORMULARIOS_DE_FACTU. A bare drive
    // gives its letter, and an empty path gives RPT.
    const std::pair<const char*, const char*> casos[] = {
        {"C:\\REPORTES\\", "REPORTES_4C17C73C12BFF7CA"},
        {"c:\\reportes", "REPORTES_4C17C73C12BFF7CA"},
        {"C:\\", "C_00000857000009E9"},
        {"", "RPT_0000000000000000"},
        {"D:\\Formularios Ver.2\\", "FORMULARIOS_VER_2_13A225C43C074525"},
        {"E:\\Formularios de Facturacion\\", "FORMULARIOS_DE_FACTU_02377099221FBC5E"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(NombreCarpetaCache(QString::fromLatin1(c.first)).toStdString(), c.second) << c.first;
}

TEST_F(ReportesTest, ReporteDelTipoConArchivoPropioYSinEl)
{
    // FC-A has a file of its own in the report table; FC-B has no row and takes FC-B.rpt of the
    // program folder; ND-A has neither and falls back to ND.RPT.
    const QString propio = Archivo("FACTURA_A.rpt", "Titulo=Factura A\n");
    Reporte("FC-A", propio);
    Archivo("FC-B.rpt", "Titulo=Factura B\n");
    Archivo("ND.RPT", "Titulo=Nota de debito\n");

    ArchivosCopias a;
    const QString fca = NombreReporte("FC-A", "", &a, "0001000000012A");
    EXPECT_TRUE(EnCache(fca)) << fca.toStdString();
    EXPECT_TRUE(QFileInfo(fca).fileName().startsWith("FACTURA_A_"));
    EXPECT_EQ(Contenido(fca), QByteArray("Titulo=Factura A\n"));
    // With no separate file configured for the copies, copies 1 to 4 take the main report. The
    // array is used from index 1.
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(a[n], fca) << n;

    ArchivosCopias b;
    const QString fcb = NombreReporte("FC-B", "", &b, "0001000000013B");
    EXPECT_TRUE(QFileInfo(fcb).fileName().startsWith("FC-B_"));
    EXPECT_EQ(Contenido(fcb), QByteArray("Titulo=Factura B\n"));
    EXPECT_EQ(b[4], fcb);

    // The array of copies is optional, and an empty voucher number is accepted.
    const QString nda = NombreReporte("ND-A", "", nullptr, "");
    EXPECT_TRUE(QFileInfo(nda).fileName().startsWith("ND_"));
    EXPECT_EQ(Contenido(nda), QByteArray("Titulo=Nota de debito\n"));
    // A type without a row falls back silently; the warning is kept for a row whose file is
    // missing, as tested further down.
    EXPECT_TRUE(TestOperator().messages().isEmpty());
}

TEST_F(ReportesTest, FilaDeLaEstacionYCopias)
{
    const QString general = Archivo("GENERAL.rpt", "general"), estacion = Archivo("ESTACION.rpt", "estacion");
    const QString tercera = Archivo("TERCERA.rpt", "tercera");
    Reporte("FC-A", general);
    // The station's row is the type with the station and "|" in front. Its four files are
    // ESTACION, blank, TERCERA and blank, so copies 1 and 2 print ESTACION and copies 3 and 4
    // print TERCERA.
    Reporte(Station() + "|FC-A", estacion, "", tercera, "");

    ArchivosCopias a;
    const QString r = NombreReporte("FC-A", "", &a, "");
    EXPECT_EQ(Contenido(r), QByteArray("estacion"));
    EXPECT_EQ(a[2], a[1]);                          // blank: the previous copy's file
    EXPECT_EQ(Contenido(a[3]), QByteArray("tercera"));
    EXPECT_EQ(a[4], a[3]);

    // With a station given, only the general row is read.
    EXPECT_EQ(Contenido(NombreReporte("FC-A", "OTRA", nullptr, "")), QByteArray("general"));
}

TEST_F(ReportesTest, ArchivoFaltanteAvisaYTomaElFormularioDelPrograma)
{
    Reporte("RM-X", QDir(programa.path()).filePath("NOESTA.rpt"));
    Archivo("RM-X.rpt", "por defecto");
    // The answer is queued before the call, because the warning appears while NombreReporte is
    // running.
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    const QString r = NombreReporte("RM-X", "", nullptr, "");
    ASSERT_EQ(TestOperator().messages().size(), 1);
    EXPECT_TRUE(TestOperator().messages().first().startsWith("No se encuentra el Archivo "));
    EXPECT_TRUE(TestOperator().messages().first().contains("(RM-X) por favor verifique la configuracion de Reportes"));
    EXPECT_EQ(TestOperator().titles().first().toStdString(), "Aviso al Operador");
    EXPECT_EQ(Contenido(r), QByteArray("por defecto"));
}

TEST_F(ReportesTest, CacheCopiaUnaVezYRenuevaAlCambiarLaFuente)
{
    const QString fuente = Archivo("OT-X.rpt", "version 1");
    const QString c1 = RutaReporteCache(fuente, "OT-X");
    ASSERT_TRUE(EnCache(c1));
    // The copy's own time is remembered: if it is the same after the second call, the file was not
    // written again.
    const QDateTime copiado = QFileInfo(c1).lastModified();
    EXPECT_EQ(RutaReporteCache(fuente, "OT-X"), c1);          // unchanged source: same copy
    EXPECT_EQ(QFileInfo(c1).lastModified(), copiado);

    // Waiting over a second gives the source a different modification time even where file times
    // have whole seconds. The new text is also longer, 11 bytes against 9.
    QThread::msleep(1100);
    Archivo("OT-X.rpt", "version dos");
    const QString c2 = RutaReporteCache(fuente, "OT-X");
    // The cached name changes with the state of the source, so a caller must ask for the path
    // again and not keep an old one.
    EXPECT_NE(c2, c1);
    EXPECT_EQ(Contenido(c2), QByteArray("version dos"));
    EXPECT_FALSE(QFileInfo::exists(c1));                        // the superseded copy is gone

    // A truncated copy of the right name is copied again.
    { QFile f(c2); f.open(QIODevice::WriteOnly | QIODevice::Truncate); f.write("v"); }
    // The block above closed the file, so its single byte is on disk by now. A matching name is
    // therefore not enough for a copy to be reused.
    EXPECT_EQ(Contenido(RutaReporteCache(fuente, "OT-X")), QByteArray("version dos"));

    // An empty source is not cached; RPT_SinCache (any case) turns the cache off.
    const QString vacio = Archivo("VACIO.rpt", "");
    EXPECT_EQ(RutaReporteCache(vacio, "VACIO"), vacio);
    Config("RPT_SinCache", "si");
    EXPECT_EQ(RutaReporteCache(fuente, "OT-X"), fuente);
}

TEST_F(ReportesTest, ImpresoraPorTipoDeComprobante)
{
    // FC A has a general row, with no user, and one for each of two stations; FC B has only the
    // general row. The odd texts are deliberate: blanks around values, words after a number,
    // halves and empty counts.
    db->exec("INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, USUARIO, impresora, CantCopias, CantLineas, DestinoDefault) VALUES "
             "('FC','A',NULL,'Laser|LPT1','3','40','Pantalla'),"
             "('FC','A','CAJA1|ana',' Caja Uno|LPT2 ','2 copias','',' Impresora '),"
             "('FC','A','CAJA2|pepe','Deposito|','1.5','2.5','Impresora'),"
             "('FC','B',NULL,'Laser|','','','E-M@ail')");
    // Starting values that the lookup would not produce, to tell an output that was written from
    // one left alone.
    QString imp, dest = "sin tocar";
    int copias = -1, lineas = -1;
    ModReportes::ObtieneImpresoraComprobante("FC", "A", imp, copias, lineas, dest);
    EXPECT_EQ(imp.toStdString(), "Caja Uno|LPT2");   // the station's row wins
    EXPECT_EQ(copias, 2);
    // The station's row has an empty line count, which is read as 0. The 40 of the general row is
    // not used to fill it in.
    EXPECT_EQ(lineas, 0);
    EXPECT_EQ(dest.toStdString(), "Impresora");

    // A station passed explicitly replaces the current one in the lookup.
    ModReportes::ObtieneImpresoraComprobante("FC", "A", imp, copias, lineas, dest, "CAJA2|pepe");
    EXPECT_EQ(imp.toStdString(), "Deposito|");
    EXPECT_EQ(copias, 2);                              // 1.5 to even
    EXPECT_EQ(lineas, 2);                              // 2.5 to even

    ModReportes::ObtieneImpresoraComprobante("FC", "B", imp, copias, lineas, dest);
    EXPECT_EQ(imp.toStdString(), "Laser|");            // the row of every station
    EXPECT_EQ(dest.toStdString(), "E-M@ail");

    dest = "sin tocar";
    lineas = 7;
    // With no row for the type, the printer is emptied and the copies become 0, but the line count
    // and the destination keep the caller's values. A caller must set those two beforehand.
    ModReportes::ObtieneImpresoraComprobante("ND", "A", imp, copias, lineas, dest);
    EXPECT_TRUE(imp.isEmpty());
    EXPECT_EQ(copias, 0);
    EXPECT_EQ(lineas, 7);
    EXPECT_EQ(dest.toStdString(), "sin tocar");
}

TEST_F(ReportesTest, FormulariosElectronicosYRemitosR)
{
    QTemporaryDir formularios;
    Archivo("eFC-A.RPT", "electronica", formularios.path());
    Archivo("eFC-A_SINQR.RPT", "sin qr", formularios.path());
    Archivo("eFC-E.RPT", "exportacion", formularios.path());
    Archivo("RM-R.rpt", "remito R", formularios.path());
    Config("RUTA_FORMULARIOS_EFACTURA", formularios.path());
    Reporte("FC-A", Archivo("FC-A.rpt", "comun"));
    // The first two dates are consecutive days on either side of the change of form: 01/03/2021
    // takes eFC-A and 28/02/2021 takes eFC-A_SINQR. They are stored as text with the day first.
    db->exec("INSERT INTO V_MV_CPTE_ELECTRONICOS (TC, IDCOMPROBANTE, Fecha_CPTE) VALUES ('FC', '000100000001A', '01/03/2021'),"
             " ('FC', '000100000002A', '28/02/2021'), ('EEFC', '000100000003E', '10/03/2025')");

    ArchivosCopias a;
    EXPECT_EQ(Contenido(NombreReporte("FC-A", "", &a, "000100000001A")), QByteArray("electronica"));
    EXPECT_EQ(a[3], NombreReporte("FC-A", "", nullptr, "000100000001A"));
    EXPECT_EQ(Contenido(NombreReporte("FC-A", "", nullptr, "000100000002A")), QByteArray("sin qr")); // before the QR start
    // The export form's own report is looked up first and told missing.
    TestOperator().expectMsgBox("(FC-E) por favor verifique la configuracion de Reportes");
    // EEFC-E is looked up as FC-E, as the warning shows, and its form is eFC-E.RPT.
    EXPECT_EQ(Contenido(NombreReporte("EEFC-E", "", nullptr, "000100000003E")), QByteArray("exportacion"));
    EXPECT_EQ(Contenido(NombreReporte("FC-A", "", nullptr, "000100000009A")), QByteArray("comun")); // not electronic

    // The per-computer folder takes precedence.
    QTemporaryDir propia;
    Archivo("eFC-A.RPT", "de la caja", propia.path());
    // The key is the computer part of the station, CAJA1 of CAJA1|ana, in front of the general
    // key. The general folder is still configured, so this proves precedence and not a mere
    // fallback.
    Config("CAJA1_RUTA_FORMULARIOS_EFACTURA", propia.path());
    EXPECT_EQ(Contenido(NombreReporte("FC-A", "", nullptr, "000100000001A")), QByteArray("de la caja"));

    // Delivery notes of letter R: the forms folder's RM-R.rpt, used as it is.
    db->exec("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, UNegocio) VALUES ('RM', '000100000004R', '07')");
    // A file of the same name in the program folder, which must lose to the one in the forms
    // folder.
    Archivo("RM-R.rpt", "del programa");
    ArchivosCopias r;
    const QString rm = NombreReporte("RM-R", "", &r, "000100000004R");
    // The path is compared, not the bytes, because a cached copy would hold the same text and go
    // unnoticed.
    EXPECT_EQ(QDir::cleanPath(rm), QDir::cleanPath(QDir(formularios.path()).filePath("RM-R.rpt")));
    EXPECT_EQ(r[4], rm);
}

// Reads the number at the start of a text, ignoring leading blanks and what follows. No number
// gives 0, and halves go to the even neighbour, so 1.5 and 2.5 both give 2. A signed 16-bit value
// ends at 32767, so 40000 throws instead of wrapping.
TEST(NumeroInicial16, Casos)
{
    EXPECT_EQ(ModReportes::NumeroInicial16("2 copias"), 2);
    EXPECT_EQ(ModReportes::NumeroInicial16(""), 0);
    EXPECT_EQ(ModReportes::NumeroInicial16("copias"), 0);
    EXPECT_EQ(ModReportes::NumeroInicial16("1.5"), 2);
    EXPECT_EQ(ModReportes::NumeroInicial16("2.5"), 2);
    EXPECT_EQ(ModReportes::NumeroInicial16(" 3"), 3);
    EXPECT_THROW(ModReportes::NumeroInicial16("40000"), ProgramError);
}

} // namespace

} // namespace test_reportes
