/*
 * Runs FTP jobs against a loopback server and compares the files that end up on each side. A job
 * is a text of KEY=value items, each closed by ";", handed to EjecutarTareaFTP together with a
 * result flag and a folder that it may change. The tests then read the flag, the notice history
 * and the counters of the browser hooks. The runner's state, the settings and the operator's
 * replies are global, so the fixture resets them around each test, and a test that needs a fresh
 * history halfway resets the runner itself.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "LocalFtpServer.h"
#include "ScriptedOperator.h"
#include "ftp/ModTareaFTP.h"
#include "settings/AjustesPublicacion.h"

namespace test_tarea_ftp {

namespace {

// Returns void because ASSERT_TRUE needs it; a failed open marks the test as failed but the caller
// goes on. An existing file is overwritten, its folder must already exist, and the data is on disk
// on return because the QFile closes there.
void Escribe(const QString& ruta, const QByteArray& datos)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(datos);
}

// A file that cannot be opened gives a marker text instead of empty bytes, so a comparison can
// tell it from an empty file.
QByteArray Lee(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray("<no existe>");
    return f.readAll();
}

// Replaces the browser with two counters, so a test can see whether a job opened or closed it.
class TareaFtp : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestOperator().clear();
        ModTareaFTP::ResetModTareaFTP();
        AjustesPublicacion::Ajustes a;
        // Only the host is set: a job that falls back keeps its own port, which is how it still
        // reaches the local server.
        a.servidorFTPAlternativo = QStringLiteral("127.0.0.1");
        AjustesPublicacion::Establece(a);
        // The hooks that were installed before are returned and kept, so TearDown can put them
        // back.
        previo = ModTareaFTP::InstalaNavegador({[this] { ++abiertos; }, [this] { ++cerrados; }});
    }
    void TearDown() override
    {
        // The counting hooks capture this fixture, so they must be gone before it is destroyed.
        ModTareaFTP::InstalaNavegador(previo);
        ModTareaFTP::ResetModTareaFTP();
        AjustesPublicacion::Reset();
        // A queued reply left unused means an expected box never appeared, and this makes the test
        // fail.
        EXPECT_TRUE(TestOperator().allAnswersUsed());
    }
    // Builds an upload job. DIRDESTINO names the local folder the files are read from, despite its
    // name, and must end in "/". The caller's last part brings its own ";", as in
    // "DIRWEB=img/art;".
    QString Trabajo(const LocalFtpServer& srv, const QString& servidor, const QString& archivo, const QString& resto)
    {
        return QStringLiteral("DOWNLOAD=NO;SERVER=") + servidor + QStringLiteral(";USUARIO=") +
               LocalFtpServer::usuario() + QStringLiteral(";PASSWORD=") + LocalFtpServer::clave() +
               QStringLiteral(";PUERTO=") + QString::number(srv.port()) + QStringLiteral(";ARCHIVO=") + archivo +
               QStringLiteral(";DIRDESTINO=") + local.path() + QStringLiteral("/;") + resto;
    }
    QTemporaryDir local;
    int abiertos = 0, cerrados = 0;
    ModTareaFTP::Navegador previo;
};

} // namespace

TEST_F(TareaFtp, CommandListUploadsEachLineWithItsPositionAndRetriesOnce)
{
    REQUIERE_FTP(srv);
    Escribe(local.filePath("a.bmp"), "AAA");
    Escribe(local.filePath("b.bmp"), "BB");
    Escribe(local.filePath("c.bmp"), "C");
    // The command list lives apart from the pictures: it is read from the folder passed as
    // carpeta, the pictures from DIRDESTINO.
    QTemporaryDir comandos;
    // Five lines, two empty: three uploads, numbered against the total 5.
    Escribe(comandos.filePath("ComandosI.txt"), "a.bmp\r\n\r\nb.bmp\r\n\r\nc.bmp\r\n");
    QString carpeta = comandos.path();
    bool resultado = false;
    // The remote folder without a leading slash is taken from the root, and the value case does not matter.
    ModTareaFTP::EjecutarTareaFTP(Trabajo(srv, QStringLiteral("127.0.0.1"), QStringLiteral("comandosi.TXT"),
                                          QStringLiteral("DIRWEB=img/art;")),
                                  resultado, carpeta);
    EXPECT_FALSE(resultado); // something went up
    // Nothing in the test creates img/art on the server, so the job has to make both levels.
    EXPECT_EQ(Lee(srv.path("img/art/a.bmp")), QByteArray("AAA"));
    EXPECT_EQ(Lee(srv.path("img/art/b.bmp")), QByteArray("BB"));
    EXPECT_EQ(Lee(srv.path("img/art/c.bmp")), QByteArray("C"));
    const QStringList h = ModTareaFTP::HistorialAvisos();
    EXPECT_EQ(h, (QStringList{QStringLiteral("||FTP Subiendo|||Subiendo 1 de 5|Subiendo a.bmp"),
                              QStringLiteral("||FTP Subiendo|||Subiendo 3 de 5|Subiendo b.bmp"),
                              QStringLiteral("||FTP Subiendo|||Subiendo 5 de 5|Subiendo c.bmp")}));
    EXPECT_EQ(cerrados, 1);
    EXPECT_EQ(abiertos, 0);

    // Every file failing twice leaves the flag true; each failure reconnects and retries once.
    ModTareaFTP::ResetModTareaFTP();
    // The first name has no local file. The second line holds three blanks, so unlike an empty
    // line it is not skipped.
    Escribe(comandos.filePath("ComandosI.txt"), "falta.bmp\r\n   \r\n");
    resultado = false;
    ModTareaFTP::EjecutarTareaFTP(Trabajo(srv, QStringLiteral("127.0.0.1"), QStringLiteral("ComandosI.txt"),
                                          QStringLiteral("DIRWEB=/img;")),
                                  resultado, carpeta);
    EXPECT_TRUE(resultado);
    EXPECT_EQ(ModTareaFTP::HistorialAvisos().filter(QStringLiteral("** REINTENTANDO  falta.bmp")).size(), 1);
    // One failure is falta.bmp after its retry, the other is the line of blanks: two in all.
    EXPECT_EQ(ModTareaFTP::HistorialAvisos().filter(QStringLiteral("** FALLO  ")).size(), 2); // the blank line too
    EXPECT_FALSE(QFile::exists(srv.path("img/falta.bmp")));
}

TEST_F(TareaFtp, FallbackServerSingleFilesAndEveryFile)
{
    REQUIERE_FTP(srv);
    // The job's server refuses: the fallback server (a setting) takes the job.
    Escribe(local.filePath("uno.txt"), "uno");
    QString carpeta;
    bool resultado = false;
    ModTareaFTP::EjecutarTareaFTP(
        Trabajo(srv, QStringLiteral("127.0.0.2"), QStringLiteral("uno.txt"), QStringLiteral("DIRWEB=/s;")), resultado,
        carpeta);
    // The flag went in as false, so the runner set it; a single-file job reports true.
    EXPECT_TRUE(resultado);
    EXPECT_FALSE(carpeta.isEmpty()); // the program folder comes back
    EXPECT_EQ(Lee(srv.path("s/uno.txt")), QByteArray("uno"));

    // Download of every remote file into a local folder that does not exist yet.
    Escribe(srv.path("s/dos.txt"), "dos");
    // A folder among the remote files, to show that downloading everything takes files only.
    QDir(srv.root()).mkpath(QStringLiteral("s/sub"));
    const QString destino = local.filePath("nueva");
    QString trabajo = QStringLiteral("download=si;SERVER=127.0.0.1;USUARIO=") + LocalFtpServer::usuario() +
                      QStringLiteral(";PASSWORD=") + LocalFtpServer::clave() + QStringLiteral(";PUERTO=") +
                      QString::number(srv.port()) + QStringLiteral(";ARCHIVO=todos;DIRWEB=s;DIRDESTINO=") + destino +
                      QStringLiteral("/;");
    ModTareaFTP::EjecutarTareaFTP(trabajo, resultado, carpeta);
    EXPECT_EQ(Lee(destino + QStringLiteral("/uno.txt")), QByteArray("uno"));
    EXPECT_EQ(Lee(destino + QStringLiteral("/dos.txt")), QByteArray("dos"));
    EXPECT_FALSE(QFile::exists(destino + QStringLiteral("/sub")));

    // Delete one remote file.
    trabajo.replace(QStringLiteral("download=si"), QStringLiteral("DOWNLOAD=borrar"))
        .replace(QStringLiteral("ARCHIVO=todos"), QStringLiteral("ARCHIVO=dos.txt"));
    // The same job text with two items swapped. The replacements match the exact spelling used
    // above, so a change there must be repeated here.
    ModTareaFTP::EjecutarTareaFTP(trabajo, resultado, carpeta);
    EXPECT_FALSE(QFile::exists(srv.path("s/dos.txt")));
    EXPECT_TRUE(resultado);
}

TEST_F(TareaFtp, BlankJobOpensTheBrowserAndKeysReadAsWritten)
{
    QString carpeta;
    bool resultado = false;
    // A job made only of blanks counts as no job: it opens the browser and returns without closing
    // it.
    ModTareaFTP::EjecutarTareaFTP(QStringLiteral("   "), resultado, carpeta);
    EXPECT_TRUE(resultado);
    EXPECT_EQ(abiertos, 1);
    EXPECT_EQ(cerrados, 0);

    QString v;
    // "PROXY" is found inside an earlier "PROXYPASS" item.
    ASSERT_TRUE(ModTareaFTP::LeeClave(QStringLiteral("PROXYPASS=clave;PROXY=host;"), QStringLiteral("PROXY"), v));
    // The key matches at position 0. Five letters plus one place for "=" are skipped, here the
    // second "P", and reading runs from position 6 to the ";".
    EXPECT_EQ(v, QStringLiteral("ASS=clave"));
    ASSERT_TRUE(ModTareaFTP::LeeClave(QStringLiteral("server=ftp.x;"), QStringLiteral("SERVER"), v));
    EXPECT_EQ(v, QStringLiteral("ftp.x"));
    ASSERT_TRUE(ModTareaFTP::LeeClave(QStringLiteral("SERVER=ftp.x;"), QStringLiteral("PUERTO"), v));
    // A key that is not in the job still returns true, with an empty value. False is kept for a
    // key whose value has no closing ";".
    EXPECT_TRUE(v.isEmpty());
    EXPECT_FALSE(ModTareaFTP::LeeClave(QStringLiteral("SERVER=ftp.x"), QStringLiteral("SERVER"), v));

    // A last value without its ";" stops in the error box; Ignore leaves it empty and the job goes
    // on (here to a server that refuses, with nothing else shown).
    AjustesPublicacion::Ajustes a;
    // The fallback is pointed at an address that refuses as well, otherwise the job would be taken
    // by the default one from SetUp.
    a.servidorFTPAlternativo = QStringLiteral("127.0.0.2");
    AjustesPublicacion::Establece(a);
    // 5 is the Ignore reply of the message box; the abort case in the next test uses 3.
    TestOperator().answerMsgBox(5);
    ModTareaFTP::EjecutarTareaFTP(QStringLiteral("SERVER=127.0.0.2;PUERTO=1;ARCHIVO=x.txt;DIRDESTINO=/tmp"), resultado,
                                  carpeta);
    ASSERT_EQ(TestOperator().shown().size(), 1u);
    EXPECT_EQ(TestOperator().shown()[0].title, QStringLiteral("Atencion"));
    EXPECT_TRUE(TestOperator().shown()[0].text.startsWith(QStringLiteral("Error ")));
    // ARCHIVO had its ";" and was read, while DIRDESTINO is last without one, so the box shows an
    // empty destination.
    EXPECT_TRUE(TestOperator().shown()[0].text.contains(QStringLiteral("\r\nArchivo:x.txt\r\nDest: \r\n")));
    EXPECT_TRUE(resultado);
    // The blank job left this at 0, so the one close comes from the job that went on after Ignore.
    EXPECT_EQ(cerrados, 1);
}

TEST_F(TareaFtp, EveryLocalFileGoesUpAndAbortLeavesTheRunner)
{
    REQUIERE_FTP(srv);
    Escribe(local.filePath("x.txt"), "X");
    Escribe(local.filePath("y.txt"), "YY");
    QDir(local.path()).mkdir(QStringLiteral("carpeta")); // folders are not sent
    QString carpeta;
    bool resultado = false;
    // An empty DIRWEB puts the files in the server's root.
    ModTareaFTP::EjecutarTareaFTP(Trabajo(srv, QStringLiteral("127.0.0.1"), QStringLiteral("TODOS"), QStringLiteral("DIRWEB=;")),
                                  resultado, carpeta);
    EXPECT_TRUE(resultado); // only a command list clears it
    EXPECT_EQ(Lee(srv.path("x.txt")), QByteArray("X"));
    EXPECT_EQ(Lee(srv.path("y.txt")), QByteArray("YY"));
    EXPECT_FALSE(QFile::exists(srv.path("carpeta")));
    // One notice per file sent; the local folder produces none.
    EXPECT_EQ(ModTareaFTP::HistorialAvisos().size(), 2);

    // Abort in the error box leaves at once: nothing connects and the browser is not closed.
    const int antes = cerrados;
    TestOperator().answerMsgBox(3);
    // ARCHIVO is the unfinished value this time, which brings up the box answered with Abort.
    ModTareaFTP::EjecutarTareaFTP(QStringLiteral("SERVER=127.0.0.1;ARCHIVO=x.txt"), resultado, carpeta);
    EXPECT_EQ(cerrados, antes);
}

TEST_F(TareaFtp, NamesThatReachOutsideTheirFoldersAreRefusedOnBothRoads)
{
    // Up: a command line naming a file beside the local folder sends nothing anywhere.
    LocalFtpServer::Opciones raro;
    // Makes the server give this name in its listings; it has to be set before the server starts.
    raro.nombreEnListados = QStringLiteral("../x");
    REQUIERE_FTP_CON(srv, raro);
    QTemporaryDir fuera;
    // One level below the temporary folder, so "../secreto.txt" leads to a file that really exists
    // and its refusal is not just a failed open.
    const QString dentro = fuera.filePath("local");
    QDir().mkpath(dentro);
    Escribe(fuera.filePath("secreto.txt"), "secreto");
    Escribe(dentro + QStringLiteral("/a.bmp"), "A");
    QTemporaryDir comandos;
    // A parent path, a subfolder written with a backslash, and a plain name; only the last may be
    // sent.
    Escribe(comandos.filePath("ComandosI.txt"), "../secreto.txt\r\nsub\\a.bmp\r\na.bmp\r\n");
    QString carpeta = comandos.path();
    // Starts as true, so finding false afterwards shows that the run cleared it.
    bool resultado = true;
    // Holds what the three jobs share. Each adds ARCHIVO and DIRDESTINO, and the downloads change
    // the mode on a copy.
    const QString base = QStringLiteral("DOWNLOAD=NO;SERVER=127.0.0.1;USUARIO=") + LocalFtpServer::usuario() +
                         QStringLiteral(";PASSWORD=") + LocalFtpServer::clave() + QStringLiteral(";PUERTO=") +
                         QString::number(srv.port()) + QStringLiteral(";DIRWEB=/web/img;");
    ModTareaFTP::EjecutarTareaFTP(base + QStringLiteral("ARCHIVO=ComandosI.txt;DIRDESTINO=") + dentro + QStringLiteral("/;"),
                                  resultado, carpeta);
    EXPECT_FALSE(resultado); // a.bmp went up
    EXPECT_EQ(Lee(srv.path("web/img/a.bmp")), QByteArray("A"));
    EXPECT_EQ(ModTareaFTP::EnviadosUltimaTarea(), QStringList{QStringLiteral("a.bmp")});
    // This is where /web/img/../secreto.txt would have landed.
    EXPECT_FALSE(QFile::exists(srv.path("web/secreto.txt")));
    // Hidden files are listed too, so a leftover starting with a dot would also show up.
    EXPECT_EQ(QDir(srv.path("web/img")).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("a.bmp")});
    // Refused, not retried.
    EXPECT_EQ(ModTareaFTP::HistorialAvisos().filter(QStringLiteral("** FALLO  ../secreto.txt")).size(), 1);
    EXPECT_TRUE(ModTareaFTP::HistorialAvisos().filter(QStringLiteral("REINTENTANDO")).isEmpty());

    // Down: a listing naming "../x" writes nothing beside the local folder.
    Escribe(srv.path("web/x"), "fuera del listado");
    // The local folder already holds a.bmp from the upload part; afterwards it must contain that
    // file, unchanged, and nothing else.
    ModTareaFTP::EjecutarTareaFTP(QString(base).replace(QStringLiteral("DOWNLOAD=NO"), QStringLiteral("DOWNLOAD=SI")) +
                                      QStringLiteral("ARCHIVO=TODOS;DIRDESTINO=") + dentro + QStringLiteral("/;"),
                                  resultado, carpeta);
    EXPECT_FALSE(QFile::exists(fuera.filePath("x")));
    EXPECT_EQ(Lee(dentro + QStringLiteral("/a.bmp")), QByteArray("A"));
    QStringList locales = QDir(dentro).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(locales, QStringList{QStringLiteral("a.bmp")});
    // A single-file job naming one does nothing either.
    ModTareaFTP::EjecutarTareaFTP(QString(base).replace(QStringLiteral("DOWNLOAD=NO"), QStringLiteral("DOWNLOAD=SI")) +
                                      QStringLiteral("ARCHIVO=../x;DIRDESTINO=") + dentro + QStringLiteral("/;"),
                                  resultado, carpeta);
    // The same target as before, this time named by the job itself instead of by the server's
    // listing.
    EXPECT_FALSE(QFile::exists(fuera.filePath("x")));
}

} // namespace test_tarea_ftp
