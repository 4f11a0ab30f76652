#include "SubirWebFixture.h"

#include "Win1252.h"

namespace {

QStringList Lineas(const QByteArray& crudo)
{
    return Win1252::Decode(crudo).split(QStringLiteral("\r\n"));
}

} // namespace

TEST_F(SubirWebTest, UploadScriptIsWrittenLineByLineWithoutThePassword)
{
    SubirWeb w;
    const QString script = EnPrograma("subir_imagenes_articulos.bat");
    // Either value missing: only the warning, no file.
    Config("FTP_CODIGOCTA", "ABC");
    TestOperator().answerMsgBox(1);
    w.cmdGenerarScriptImagenes_Click();
    EXPECT_EQ(TestOperator().messages().value(0),
              QStringLiteral("Debe completar 'Codigo Kesa' e 'Id Base' antes de generar el script."));
    EXPECT_FALSE(QFile::exists(script));

    Config("KESACORE_IDBASE", " 12 ");
    Config("SHOPCART_CARPETAIMG", "Imagenes\\ImagenesWeb"); // relative: under the program folder
    TestOperator().clear();
    TestOperator().answerMsgBox(1);
    w.cmdGenerarScriptImagenes_Click();
    ASSERT_EQ(TestOperator().shown().size(), 1u);
    EXPECT_EQ(TestOperator().shown()[0].title, QStringLiteral("Generar Script"));
    const QByteArray crudo = Lee(script);
    ASSERT_TRUE(crudo.endsWith("exit /b 0\r\n"));
    EXPECT_FALSE(crudo.contains(AjustesPublicacion::Actuales().claveImagenesCatalogo.toUtf8()));
    const QStringList l = Lineas(crudo);
    ASSERT_EQ(l.size(), 128); // 127 lines and the end
    const QString F = ModImagenesArticulo::RutaAbsolutaImagenes(QStringLiteral("Imagenes\\ImagenesWeb")).chopped(1);
    EXPECT_EQ(l[0], QStringLiteral("@echo off"));
    EXPECT_TRUE(l[15].startsWith(QStringLiteral("REM Generado automaticamente desde Tarvel el ")));
    EXPECT_TRUE(l[15].endsWith(QStringLiteral(", con los valores")));
    EXPECT_EQ(l[17], QStringLiteral("REM   Carpeta:   ") + F + QStringLiteral("\\  (y su subcarpeta thumbs4\\)"));
    EXPECT_EQ(l[18], QStringLiteral("REM   IDCLIENTE: ABC"));
    EXPECT_EQ(l[19], QStringLiteral("REM   IDBASE:    12"));
    EXPECT_EQ(l[24], QString());
    EXPECT_EQ(l[27], QStringLiteral("set \"CARPETA_ORIGEN=") + F + QStringLiteral("\\\""));
    EXPECT_EQ(l[28], QStringLiteral("set \"IDCLIENTE=ABC\""));
    EXPECT_EQ(l[29], QStringLiteral("set \"IDBASE=12\""));
    EXPECT_EQ(l[35], QStringLiteral("if \"%CARPETA_ORIGEN:~-1%\"==\"\\\" set \"CARPETA_ORIGEN=%CARPETA_ORIGEN:~0,-1%\""));
    EXPECT_EQ(l[52], QStringLiteral("set \"FTP_HOST=") + AjustesPublicacion::Actuales().hostImagenesCatalogo + QStringLiteral("\""));
    EXPECT_EQ(l[53], QStringLiteral("set \"FTP_USER=") + AjustesPublicacion::Actuales().usuarioImagenesCatalogo + QStringLiteral("\""));
    EXPECT_TRUE(l[54].startsWith(QStringLiteral("if not defined FTP_PASS set /p \"FTP_PASS=")));
    EXPECT_EQ(l[55], QStringLiteral("set \"FTP_CARPETA_BASE=Clientes/%IDCLIENTE%/%IDBASE%\""));
    EXPECT_EQ(l[80], QStringLiteral(":SubirCarpeta"));
    EXPECT_EQ(l[87], l[108]);
    EXPECT_EQ(l[88], l[109]);
    EXPECT_EQ(l[89], QStringLiteral("    if /i \"!base:~0,4!\"==\"TMP_\" ("));
    EXPECT_EQ(l[115], QStringLiteral("        curl -s -S --ftp-create-dirs -T \"%%F\" "
                                     "\"ftp://%FTP_USER%:%FTP_PASS%@%FTP_HOST%/%DESTINO%/%%~nxF\""));
    EXPECT_EQ(l[125], QStringLiteral("echo Subidos correctamente: %SUBIDOS% ^| Con error: %ERRORES%"));
    EXPECT_EQ(l[126], QStringLiteral("exit /b 0"));

    // A code the interpreter would read as a command never reaches the script.
    db->exec("UPDATE TA_CONFIGURACION SET VALOR = 'A&del x' WHERE CLAVE = 'FTP_CODIGOCTA'");
    ModConfiguracion::ResetModConfiguracion();
    QFile::remove(script);
    TestOperator().clear();
    TestOperator().answerMsgBox(1);
    w.cmdGenerarScriptImagenes_Click();
    EXPECT_FALSE(QFile::exists(script));
}

TEST_F(SubirWebTest, ScheduledTaskDocumentAndCommands)
{
    const QString hoy = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    const SubirWeb::TareaProgramada t = SubirWeb::ArmaTarea(QStringLiteral("CATALOGO"), QStringLiteral("0"),
                                                            QStringLiteral("ana"), QStringLiteral("/opt/tarvel"),
                                                            QStringLiteral("/home/ana/.config/systemd/user"), QDate::currentDate());
    EXPECT_EQ(t.unidad, QStringLiteral("CATALOGO.service"));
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
    EXPECT_EQ(t.comandos[0], (QStringList{"systemctl", "--user", "disable", "--now", "CATALOGO.service"}));
    EXPECT_EQ(t.comandos[1], (QStringList{"install", "-D", "-m", "0644", "/opt/tarvel/CATALOGO.service",
                                          "/home/ana/.config/systemd/user/CATALOGO.service"}));
    EXPECT_EQ(t.comandos[3], (QStringList{"systemctl", "--user", "enable", "CATALOGO.service"}));

    // A name with blanks and the shell's characters stays one escaped word; values cannot break the unit.
    const auto raro = SubirWeb::ArmaTarea(QStringLiteral("Mi tarea;rm -rf"), QStringLiteral("5\nExecStartPre=/bin/x %h"),
                                          QStringLiteral("ana"), QStringLiteral("/opt/tarvel"), QStringLiteral("/u"),
                                          QDate::currentDate());
    EXPECT_EQ(raro.unidad, QStringLiteral("Mi\\x20tarea\\x3brm\\x20-rf.service"));
    EXPECT_FALSE(raro.documento.contains(QStringLiteral("\nExecStartPre")));
    EXPECT_TRUE(raro.documento.contains(QStringLiteral("@ParametroAdicional=5 ExecStartPre=/bin/x %%h|AUTOMATICO")));

    // Accepting writes both files, runs the commands as argument lists, and keeps only the command record.
    std::vector<QStringList> corridos;
    SubirWeb::InstalaEjecutor([&](const QStringList& c, QString&) {
        corridos.push_back(c);
        if (c.value(0) == QLatin1String("install")) EXPECT_TRUE(QFile::exists(c.value(4)));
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
    EXPECT_EQ(registro.size(), 5);
}
