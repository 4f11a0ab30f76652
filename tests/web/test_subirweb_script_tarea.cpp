/*
 * Generates the picture upload script, runs it with the system shell against a loopback FTP
 * server, and checks the systemd unit and command lists built for scheduled publishing. Both tests
 * go through the window's click handlers, which read settings stored beforehand and show boxes
 * whose replies are queued first. The script test follows the pictures from the local folder to
 * the server. The task test calls ArmaTarea directly, then repeats the work through the window
 * with an executor that records commands instead of running them.
 */
#include <QProcess>

#include "LocalFtpServer.h"
#include "SubirWebFixture.h"

namespace test_subirweb_script_tarea {


// The script is a POSIX shell script: it runs here, with the system's shell and curl, against
// the loopback FTP server.
TEST_F(SubirWebTest, UploadScriptRunsAndSendsThePicturesWithoutThePassword)
{
    REQUIERE_FTP(srv);
    SubirWeb w;
    const QString script = EnPrograma("subir_imagenes_articulos.sh");
    // Either value missing: only the warning, no file.
    Config("FTP_CODIGOCTA", "ABC");
    TestOperator().answerMsgBox(1);
    w.cmdGenerarScriptImagenes_Click();
    EXPECT_EQ(TestOperator().messages().value(0),
              QStringLiteral("Debe completar 'Codigo Kesa' e 'Id Base' antes de generar el script."));
    EXPECT_FALSE(QFile::exists(script));

    // No picture password is set here; the script gets it only later, through FTP_PASS in its
    // environment.
    AjustesPublicacion::Ajustes aj;
    aj.hostImagenesCatalogo = QStringLiteral("127.0.0.1:%1").arg(srv.port());
    aj.usuarioImagenesCatalogo = LocalFtpServer::usuario();
    AjustesPublicacion::Establece(aj);
    // The blanks around 12 are deliberate: the script must contain IDBASE='12'.
    Config("KESACORE_IDBASE", " 12 ");
    Config("SHOPCART_CARPETAIMG", "Imagenes\\Fotos de Ana's"); // relative: under the program folder
    // chopped(1) drops the last character of the absolute path, because the lines below add their
    // own "/".
    const QString F = ModImagenesArticulo::RutaAbsolutaImagenes(QStringLiteral("Imagenes\\Fotos de Ana's")).chopped(1);
    // One file per rule: 526.jpg is counted, TMP_1.jpg is only reported as omitted, nota.txt is
    // not a picture, and the thumbnail has its extension in capitals.
    Escribe(F + "/526.jpg", "foto");
    Escribe(F + "/TMP_1.jpg", "temporal");
    Escribe(F + "/nota.txt", "no es foto");
    Escribe(F + "/thumbs4/526.JPG", "mini");
    TestOperator().clear();
    TestOperator().answerMsgBox(1);
    w.cmdGenerarScriptImagenes_Click();
    // An assertion that stops the test, since shown()[0] is read next.
    ASSERT_EQ(TestOperator().shown().size(), 1u);
    EXPECT_EQ(TestOperator().shown()[0].title, QStringLiteral("Generar Script"));
    const QByteArray texto = Lee(script);
    ASSERT_TRUE(texto.startsWith("#!/bin/sh\n"));
    EXPECT_TRUE(QFileInfo(script).isExecutable());
    EXPECT_FALSE(texto.contains(LocalFtpServer::clave().toUtf8()));
    // Inside single quotes the shell has no escape, so the apostrophe closes the quote, adds \'
    // and opens it again: Ana's becomes Ana'\''s.
    EXPECT_TRUE(texto.contains("\nCARPETA_ORIGEN='" + F.toUtf8().replace("'", "'\\''") + "'\n"));
    EXPECT_TRUE(texto.contains("\nIDCLIENTE='ABC'\nIDBASE='12'\n"));

    QProcess sh;
    // Starting from the system environment keeps PATH, which the script needs to find curl.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("FTP_PASS", LocalFtpServer::clave());
    sh.setProcessEnvironment(env);
    // Merging both channels makes the password check on the output cover error messages too.
    sh.setProcessChannelMode(QProcess::MergedChannels);
    sh.start("/bin/sh", {script});
    // Waits up to 60 seconds; on a timeout the test stops before reading an exit code.
    ASSERT_TRUE(sh.waitForFinished(60000));
    const QString salida = QString::fromUtf8(sh.readAll());
    EXPECT_EQ(sh.exitCode(), 0) << salida.toStdString();
    EXPECT_TRUE(salida.contains("Archivos a subir: 1 (omitidos TMP_: 1)")) << salida.toStdString();
    EXPECT_TRUE(salida.contains("Subidos correctamente: 1 | Con error: 0")) << salida.toStdString();
    EXPECT_FALSE(salida.contains(LocalFtpServer::clave())) << salida.toStdString();
    EXPECT_EQ(Lee(srv.path("Clientes/ABC/12/imagenes/526.jpg")), QByteArray("foto"));
    // Locally thumbs4 lies inside the picture folder, but on the server it sits beside imagenes.
    // The extension keeps its capitals.
    EXPECT_EQ(Lee(srv.path("Clientes/ABC/12/thumbs4/526.JPG")), QByteArray("mini"));
    EXPECT_FALSE(QFile::exists(srv.path("Clientes/ABC/12/imagenes/TMP_1.jpg")));
    EXPECT_FALSE(QFile::exists(srv.path("Clientes/ABC/12/imagenes/nota.txt")));

    // A code, host or user that is not what it says never reaches the script.
    struct Caso {
        // Each row spoils one value and keeps the other two acceptable, so a refusal can be traced
        // to that value.
        const char* cuenta;
        const char* host;
        const char* usuario;
    } casos[] = {{"A&del x", "127.0.0.1", "u"}, {"ABC", "h&calc", "u"}, {"ABC", "h;rm -rf x", "u"},
                 {"ABC", "127.0.0.1", "u$(id)"}, {"ABC", "127.0.0.1", "u\nx"}};
    for (const Caso& c : casos) {
        db->exec(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '%1' WHERE CLAVE = 'FTP_CODIGOCTA'").arg(c.cuenta));
        // The row was changed directly in the database, so the configuration module is reset
        // before the click reads it.
        ModConfiguracion::ResetModConfiguracion();
        aj.hostImagenesCatalogo = QString::fromUtf8(c.host);
        aj.usuarioImagenesCatalogo = QString::fromUtf8(c.usuario);
        AjustesPublicacion::Establece(aj);
        // The earlier successful run left a script here; unless it is removed, the check below
        // would find that old file.
        QFile::remove(script);
        TestOperator().clear();
        TestOperator().answerMsgBox(1);
        w.cmdGenerarScriptImagenes_Click();
        EXPECT_FALSE(QFile::exists(script)) << c.cuenta << " " << c.host << " " << c.usuario;
    }
}

TEST_F(SubirWebTest, ScheduledTaskDocumentAndCommands)
{
    const QString hoy = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // The second argument, "0", ends up in @ParametroAdicional before "|AUTOMATICO"; the user name
    // appears only in the closing comment line of the unit.
    const SubirWeb::TareaProgramada t = SubirWeb::ArmaTarea(QStringLiteral("CATALOGO"), QStringLiteral("0"),
                                                            QStringLiteral("ana"), QStringLiteral("/opt/tarvel"),
                                                            QStringLiteral("/home/ana/.config/systemd/user"), QDate::currentDate());
    EXPECT_EQ(t.unidad, QStringLiteral("CATALOGO.service"));
    // Read from the start settings rather than written out, so the expected text follows that
    // setting.
    const QString marca = ModInicio::Ajustes().marcaLineaComando;
    const QString esperado =
        QStringLiteral("# Tarea programada: CATALOGO\n# Autor: KESA\n# Fecha: ") + hoy +
        QStringLiteral("\n[Unit]\nDescription=Publicar catalogo CATALOGO\nAfter=graphical-session.target\n\n[Service]\n"
                       "Type=oneshot\nExecStart=\"/opt/tarvel/Zq_Sendor\" \" @server=#SQLITE; @dbname=") +
        ModGlobal::gDB().gDBName + QStringLiteral(";@usuario=prueba; @Password=") + ModGlobal::gDB().gDBName +
        QStringLiteral("; @ParametroAdicional=0|AUTOMATICO; ") + marca +
        QStringLiteral("  \"\nWorkingDirectory=\"/opt/tarvel\"\nTimeoutStartSec=72h\nNice=7\n\n[Install]\n"
                       "WantedBy=default.target\n# Usuario: ana\n");
    EXPECT_EQ(t.documento, esperado);
    EXPECT_FALSE(t.documento.contains(QStringLiteral("clave-de-la-base")));
    ASSERT_EQ(t.comandos.size(), 4u);
    // "--now" also stops a running unit of the same name before its file is replaced.
    EXPECT_EQ(t.comandos[0], (QStringList{"systemctl", "--user", "disable", "--now", "CATALOGO.service"}));
    EXPECT_EQ(t.comandos[1], (QStringList{"install", "-D", "-m", "0644", "/opt/tarvel/CATALOGO.service",
                                          "/home/ana/.config/systemd/user/CATALOGO.service"}));
    // Without "--now", enabling does not start the unit at once; WantedBy=default.target ties it
    // to the start of the user's session manager.
    EXPECT_EQ(t.comandos[3], (QStringList{"systemctl", "--user", "enable", "CATALOGO.service"}));

    // A name with blanks and the shell's characters stays one escaped word; values cannot break the unit.
    const auto raro = SubirWeb::ArmaTarea(QStringLiteral("Mi tarea;rm -rf"), QStringLiteral("5\nExecStartPre=/bin/x %h"),
                                          QStringLiteral("ana"), QStringLiteral("/opt/tarvel"), QStringLiteral("/u"),
                                          QDate::currentDate());
    // Blank is 0x20 and ";" is 0x3b, so they become \x20 and \x3b, while "-" stays as it is.
    EXPECT_EQ(raro.unidad, QStringLiteral("Mi\\x20tarea\\x3brm\\x20-rf.service"));
    // The line break inside the value was turned into a blank, so it cannot begin a directive of
    // its own.
    EXPECT_FALSE(raro.documento.contains(QStringLiteral("\nExecStartPre")));
    // systemd expands "%h" to the home directory; doubling the sign keeps it as plain text.
    EXPECT_TRUE(raro.documento.contains(QStringLiteral("@ParametroAdicional=5 ExecStartPre=/bin/x %%h|AUTOMATICO")));

    // Accepting writes both files, runs the commands as argument lists, and keeps only the command record.
    std::vector<QStringList> corridos;
    SubirWeb::InstalaEjecutor([&](const QStringList& c, QString&) {
        corridos.push_back(c);
        // Argument 4 of the install command is the source file. It must be checked during the
        // call, because the window deletes it afterwards.
        if (c.value(0) == QLatin1String("install")) { EXPECT_TRUE(QFile::exists(c.value(4))); }
        return true;
    });
    SubirWeb w;
    w.cmdCrearTarea_Click();
    TestOperator().answerMsgBox(1);
    w.CmdAceptar_Click();
    ASSERT_EQ(corridos.size(), 4u);
    EXPECT_EQ(corridos[3], (QStringList{"systemctl", "--user", "enable", "CATALOGO.service"}));
    EXPECT_EQ(TestOperator().messages().value(0),
              QStringLiteral("Proceso ejecutado. Por favor verifique desde el Programador de tareas la tarea CATALOGO"));
    EXPECT_FALSE(QFile::exists(EnPrograma("CATALOGO.service")));
    const QStringList registro = QString::fromLatin1(Lee(EnPrograma("TAREA.CMD"))).split(QStringLiteral("\r\n"));
    EXPECT_EQ(registro.value(0), QStringLiteral("\"systemctl\" \"--user\" \"disable\" \"--now\" \"CATALOGO.service\""));
    // Four commands, each ending in CRLF, split into five pieces, the last one empty.
    EXPECT_EQ(registro.size(), 5);
}

} // namespace test_subirweb_script_tarea
