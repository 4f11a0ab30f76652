#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "LocalFtpServer.h"
#include "ProgramError.h"
#include "ftp/cFTP.h"

namespace test_ftp_cliente {

namespace {

QByteArray Bytes(int n)
{
    QByteArray b;
    for (int i = 0; i < n; ++i) b.append(static_cast<char>('a' + i % 26));
    return b;
}

void Escribe(const QString& ruta, const QByteArray& datos)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(datos);
}

QByteArray Lee(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray("<no existe>");
    return f.readAll();
}

bool Conecta(cFTP& ftp, const LocalFtpServer& srv)
{
    ftp.SetModePassive();
    ftp.SetTransferBinary();
    return ftp.OpenConnection(QStringLiteral("127.0.0.1"), LocalFtpServer::usuario(), LocalFtpServer::clave(),
                              QString::number(srv.port()));
}

} // namespace

TEST(cFTP, UploadsInBlocksListsAndDownloadsBack)
{
    REQUIERE_FTP(srv);
    QTemporaryDir local;
    cFTP ftp;
    ASSERT_TRUE(Conecta(ftp, srv)) << ftp.GetLastErrorMessage().toStdString();
    EXPECT_EQ(ftp.GetFTPDirectory(), QStringLiteral("/"));

    std::vector<std::pair<int, int>> eventos;
    ftp.FileTransferProgress = [&](std::int32_t a, std::int32_t t) { eventos.emplace_back(a, t); };

    // 510 bytes: two full blocks and a final step of nothing.
    Escribe(local.filePath("dos.bin"), Bytes(510));
    QString l = QStringLiteral("  ") + local.filePath("dos.bin") + QStringLiteral(" "), r = QStringLiteral(" dos.bin ");
    ASSERT_TRUE(ftp.FTPUploadFile(l, r)) << ftp.GetLastErrorMessage().toStdString();
    EXPECT_EQ(r, QStringLiteral("dos.bin")); // the trimmed names come back
    EXPECT_EQ(l, local.filePath("dos.bin"));
    EXPECT_EQ(Lee(srv.path("dos.bin")), Bytes(510));
    EXPECT_EQ(eventos, (std::vector<std::pair<int, int>>{{255, 510}, {510, 510}, {510, 510}}));

    // An empty file: one event (0, 0) and an empty remote file.
    eventos.clear();
    Escribe(local.filePath("vacio.txt"), QByteArray());
    l = local.filePath("vacio.txt");
    r = QStringLiteral("vacio.txt");
    ASSERT_TRUE(ftp.FTPUploadFile(l, r));
    EXPECT_EQ(eventos, (std::vector<std::pair<int, int>>{{0, 0}}));
    EXPECT_TRUE(QFile::exists(srv.path("vacio.txt")));
    EXPECT_EQ(Lee(srv.path("vacio.txt")), QByteArray());

    QDir(srv.root()).mkdir(QStringLiteral("carpeta"));
    const cDirList* lista = ftp.GetDirectoryListing(QStringLiteral("*.*"));
    ASSERT_NE(lista, nullptr) << ftp.GetLastErrorMessage().toStdString();
    EXPECT_EQ(lista->Count(), 3);
    EXPECT_EQ(lista->Item(QStringLiteral("DOS.BIN")).FileSize, 510); // names found without regard to case
    EXPECT_FALSE(lista->Item(QStringLiteral("dos.bin")).Directory);
    EXPECT_TRUE(lista->Item(QStringLiteral("carpeta")).Directory);
    EXPECT_TRUE(lista->Item(QStringLiteral("dos.bin")).LastWriteTime.isValid());
    EXPECT_EQ(ftp.GetFTPFileSize(QStringLiteral("dos.bin")), 510);
    EXPECT_THROW(lista->Item(9), ProgramError);

    // Down again, in both directions the same bytes; an existing longer local file keeps no tail.
    eventos.clear();
    Escribe(local.filePath("bajado.bin"), Bytes(2000));
    QString bl = local.filePath("bajado.bin"), br = QStringLiteral("dos.bin");
    ASSERT_TRUE(ftp.FTPDownloadFile(bl, br)) << ftp.GetLastErrorMessage().toStdString();
    EXPECT_EQ(Lee(local.filePath("bajado.bin")), Bytes(510));
    EXPECT_EQ(eventos, (std::vector<std::pair<int, int>>{{255, 510}, {510, 510}, {510, 510}}));

    // A missing or empty remote file: false, and the local file untouched.
    const QString previo = ftp.GetLastErrorMessage();
    EXPECT_EQ(ftp.GetFTPFileSize(QStringLiteral("no_esta.bin")), -1);
    EXPECT_EQ(ftp.GetLastErrorMessage(), previo);
    for (const char* remoto : {"no_esta.bin", "vacio.txt"}) {
        QString a = local.filePath("bajado.bin"), b = QString::fromLatin1(remoto);
        EXPECT_FALSE(ftp.FTPDownloadFile(a, b)) << remoto;
        EXPECT_EQ(Lee(local.filePath("bajado.bin")), Bytes(510)) << remoto;
    }
}

TEST(cFTP, FoldersRenameDeleteAndFailures)
{
    REQUIERE_FTP(srv);
    QTemporaryDir local;
    cFTP ftp;
    ASSERT_TRUE(Conecta(ftp, srv));
    QDir(srv.root()).mkdir(QStringLiteral("otra"));
    ASSERT_TRUE(ftp.SetFTPDirectory(QStringLiteral("otra")));
    EXPECT_EQ(ftp.GetFTPDirectory(), QStringLiteral("/otra"));

    // A two-level path without a leading slash is made from the root, not below the current folder.
    ftp.FtpCreaArbolDirectorios(QStringLiteral("Clientes/ABC"));
    EXPECT_TRUE(QDir(srv.path("Clientes/ABC")).exists());
    EXPECT_FALSE(QDir(srv.path("otra/Clientes")).exists());
    EXPECT_EQ(ftp.GetFTPDirectory(), QStringLiteral("/Clientes/ABC"));
    // An empty folder lists as nothing, with an empty list behind it.
    EXPECT_EQ(ftp.GetDirectoryListing(QStringLiteral("*.*")), nullptr);
    EXPECT_EQ(ftp.Directory().Count(), 0);

    // A folder that does not exist: false with a text, the current folder unchanged.
    EXPECT_FALSE(ftp.SetFTPDirectory(QStringLiteral("/no/existe")));
    EXPECT_TRUE(ftp.GetLastErrorMessage().startsWith(QStringLiteral("550"))) << ftp.GetLastErrorMessage().toStdString();
    EXPECT_EQ(ftp.GetFTPDirectory(), QStringLiteral("/Clientes/ABC"));

    Escribe(local.filePath("a.txt"), "uno");
    QString l = local.filePath("a.txt"), r = QStringLiteral("a.txt");
    ASSERT_TRUE(ftp.FTPUploadFile(l, r));
    EXPECT_TRUE(ftp.RenameFTPFile(QStringLiteral("a.txt"), QStringLiteral("b.txt")));
    EXPECT_EQ(Lee(srv.path("Clientes/ABC/b.txt")), QByteArray("uno"));

    // A local file that cannot be read leaves the remote file of that name as it was.
    QString falta = local.filePath("falta.txt"), destino = QStringLiteral("b.txt");
    EXPECT_FALSE(ftp.FTPUploadFile(falta, destino));
    EXPECT_TRUE(ftp.GetLastErrorMessage().startsWith(QStringLiteral("FtpOpenFile:PutFile")));
    EXPECT_EQ(Lee(srv.path("Clientes/ABC/b.txt")), QByteArray("uno"));
    // A name with a line break cannot smuggle a second command to the server.
    EXPECT_FALSE(ftp.DeleteFTPFile(QStringLiteral("b.txt\r\nRMD /otra")));
    EXPECT_TRUE(QDir(srv.path("otra")).exists());

    EXPECT_TRUE(ftp.DeleteFTPFile(QStringLiteral("b.txt")));
    EXPECT_FALSE(QFile::exists(srv.path("Clientes/ABC/b.txt")));
    EXPECT_FALSE(ftp.DeleteFTPFile(QStringLiteral("b.txt")));
    EXPECT_FALSE(ftp.GetLastErrorMessage().isEmpty());
    EXPECT_TRUE(ftp.CreateFTPDirectory(QStringLiteral("nueva")));
    EXPECT_TRUE(QDir(srv.path("Clientes/ABC/nueva")).exists());
    EXPECT_TRUE(ftp.RemoveFTPDirectory(QStringLiteral("nueva")));
    EXPECT_FALSE(QDir(srv.path("Clientes/ABC/nueva")).exists());

    // Reconnecting closes the old connection; a refused login leaves the object not connected.
    EXPECT_FALSE(ftp.OpenConnection(QStringLiteral("127.0.0.1"), LocalFtpServer::usuario(), QStringLiteral("mala"),
                                    srv.port()));
    EXPECT_FALSE(ftp.Conectado());
    EXPECT_TRUE(ftp.GetLastErrorMessage().startsWith(QStringLiteral("530")) ||
                ftp.GetLastErrorMessage().startsWith(QStringLiteral("InternetConnect")))
        << ftp.GetLastErrorMessage().toStdString();
    EXPECT_FALSE(ftp.SetFTPDirectory(QStringLiteral("/")));
    EXPECT_THROW(ftp.OpenConnection(QStringLiteral("127.0.0.1"), QString(), QString(), QStringLiteral("x21")),
                 ProgramError);
}

TEST(cFTP, ActiveModeActsAtTheNextConnection)
{
    REQUIERE_FTP(srv);
    QTemporaryDir local;
    cFTP ftp;
    ASSERT_TRUE(Conecta(ftp, srv));
    ftp.SetModeActive(); // the passive connection stays as it is
    Escribe(local.filePath("x.txt"), "x");
    QString l = local.filePath("x.txt"), r = QStringLiteral("x.txt");
    EXPECT_TRUE(ftp.FTPUploadFile(l, r));
    ASSERT_TRUE(ftp.OpenConnection(QStringLiteral("127.0.0.1"), LocalFtpServer::usuario(), LocalFtpServer::clave(),
                                   srv.port()));
    EXPECT_NE(ftp.GetDirectoryListing(QStringLiteral("*.*")), nullptr) << ftp.GetLastErrorMessage().toStdString();
}

TEST(cFTP, ProgressTextAndFileTimes)
{
    const QString t = cFTP::MuestraMB(1048576, 2097152);
    EXPECT_TRUE(t.startsWith(QLatin1Char('1'))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral(" de 2"))) << t.toStdString();
    EXPECT_TRUE(t.endsWith(QStringLiteral(" MB")));

    // 30 December 1899 00:00 local time gives 0.
    const QDateTime local(QDate(1899, 12, 30), QTime(0, 0));
    const QDateTime utc = local.toUTC();
    const qint64 ms = QDateTime(QDate(1601, 1, 1), QTime(0, 0), Qt::UTC).msecsTo(utc);
    EXPECT_NEAR(cFTP::ConvertirFileTime(ms * 10000), 0.0, 1e-9);
    EXPECT_NEAR(cFTP::ConvertirFileTime((ms + 43200000LL) * 10000), 0.5, 1e-9);

    cDirList d;
    d.Add(FtpAtributo::ReadOnly | FtpAtributo::Directory | FtpAtributo::Offline, {}, {}, {}, 7, QStringLiteral("Uno"));
    d.Add(FtpAtributo::Normal, {}, {}, {}, 1, QStringLiteral("UNO")); // the same key: left out, no failure
    ASSERT_EQ(d.Count(), 1);
    EXPECT_TRUE(d.Item(1).ReadOnly && d.Item(1).Directory && d.Item(1).Offline);
    EXPECT_FALSE(d.Item(1).Hidden || d.Item(1).Normal || d.Item(1).Archive);
}

TEST(cFTP, AnUploadCutHalfWayLeavesNothingUnderItsName)
{
    LocalFtpServer::Opciones corte;
    corte.cortaSubidasTras = 100 * 1024;
    REQUIERE_FTP_CON(srv, corte);
    QTemporaryDir local;
    Escribe(local.filePath("grande.bin"), Bytes(1024 * 1024));
    Escribe(srv.path("viejo.bin"), "lo que habia");
    cFTP ftp;
    ASSERT_TRUE(Conecta(ftp, srv)) << ftp.GetLastErrorMessage().toStdString();
    // The server drops the data connection after 100 KB of the 1 MB: no file under the new name,
    // the old file under its name as it was, and no piece left anywhere in the folder.
    for (const char* remoto : {"nuevo.bin", "viejo.bin"}) {
        QString l = local.filePath("grande.bin"), r = QString::fromLatin1(remoto);
        EXPECT_FALSE(ftp.FTPUploadFile(l, r)) << remoto;
        EXPECT_FALSE(ftp.GetLastErrorMessage().isEmpty());
    }
    EXPECT_FALSE(QFile::exists(srv.path("nuevo.bin")));
    EXPECT_EQ(Lee(srv.path("viejo.bin")), QByteArray("lo que habia"));
    EXPECT_EQ(QDir(srv.root()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("viejo.bin")});

    // A file that goes up whole takes the place of the old one.
    Escribe(local.filePath("chico.bin"), Bytes(300));
    QString l = local.filePath("chico.bin"), r = QStringLiteral("viejo.bin");
    ASSERT_TRUE(ftp.FTPUploadFile(l, r)) << ftp.GetLastErrorMessage().toStdString();
    EXPECT_EQ(Lee(srv.path("viejo.bin")), Bytes(300));
    EXPECT_EQ(QDir(srv.root()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("viejo.bin")});
}

TEST(cFTP, AListingLeavesOutNamesThatAreNoEntryOfTheFolder)
{
    LocalFtpServer::Opciones raro;
    raro.nombreEnListados = QStringLiteral("../x");
    REQUIERE_FTP_CON(srv, raro);
    QDir(srv.root()).mkdir(QStringLiteral("web"));
    Escribe(srv.path("x"), "fuera");
    Escribe(srv.path("web/a.bmp"), "A");
    cFTP ftp;
    ASSERT_TRUE(Conecta(ftp, srv));
    ASSERT_TRUE(ftp.SetFTPDirectory(QStringLiteral("/web")));
    const cDirList* lista = ftp.GetDirectoryListing(QStringLiteral("*.*"));
    ASSERT_NE(lista, nullptr) << ftp.GetLastErrorMessage().toStdString();
    EXPECT_EQ(lista->Count(), 1);
    EXPECT_TRUE(lista->Existe(QStringLiteral("a.bmp")));

    for (const char* n : {"a.bmp", " b.jpg "})
        EXPECT_TRUE(cFTP::NombreDeCarpeta(QString::fromLatin1(n))) << n;
    for (const char* n : {"", "  ", ".", "..", "../x", "a/b", "a\\b", "/etc"})
        EXPECT_FALSE(cFTP::NombreDeCarpeta(QString::fromLatin1(n))) << n;
}

} // namespace test_ftp_cliente
