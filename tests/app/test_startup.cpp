#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>

#include "BaseLocal.h"
#include "CatalogoDemo.h"
#include "CfgMasUsadas.h"
#include "ConexionFactory.h"
#include "ConexionesRemotas.h"
#include "DB_Dll.h"
#include "Dll_Display.h"
#include "ClavesEstacion.h"
#include "ExtUtil.h"
#include "ModArranque.h"
#include "ModConfiguracion.h"
#include "ModFormato.h"
#include "ModGlobal.h"
#include "ModInicio.h"
#include "ModSesion.h"
#include "ScriptedOperator.h"
#include "SqliteProvider.h"
#include "SqliteSchema.h"
#include "TestDb.h"
#include "Frm_PlanillaEdt.h"
#include "KxFlexGrid.h"
#include "frmAcceso.h"

namespace test_startup {

namespace {

QString RutaTarvel()
{
    const QString dir = qEnvironmentVariable("TARVEL_BIN_DIR");
    if (!dir.isEmpty()) return QDir(dir).filePath("tarvel");
    return QDir(QCoreApplication::applicationDirPath()).filePath("../tarvel");
}

// An Exec value read back by the desktop-entry rules: string escapes first, then the quoting,
// then the field codes ("%%" is "%").
QStringList LeeExec(const QString& valor)
{
    QString s;
    for (int i = 0; i < valor.size(); ++i) {
        if (valor[i] == '\\' && i + 1 < valor.size()) {
            const QChar c = valor[++i];
            s += c == 's' ? QChar(' ') : c == 'n' ? QChar('\n') : c == 't' ? QChar('\t') : c == 'r' ? QChar('\r') : c;
        } else {
            s += valor[i];
        }
    }
    QStringList args;
    QString actual;
    bool hay = false, comillas = false;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (comillas) {
            if (c == '\\' && i + 1 < s.size() && QString("\"`$\\").contains(s[i + 1])) actual += s[++i];
            else if (c == '"') comillas = false;
            else actual += c;
        } else if (c == ' ') {
            if (hay) args << actual;
            actual.clear();
            hay = false;
        } else if (c == '"') {
            comillas = hay = true;
        } else {
            actual += c;
            hay = true;
        }
    }
    if (hay) args << actual;
    for (QString& a : args) a.replace("%%", "%");
    return args;
}

// The operator's keys, where the focus is.
void Pulsa(Qt::Key tecla, int veces = 1)
{
    for (int i = 0; i < veces; ++i) QTest::keyClick(QApplication::focusWidget(), tecla);
}
void Escribe(const QString& texto)
{
    QTest::keyClicks(QApplication::focusWidget(), texto);
}

QString ValorClave(const QString& entrada, const QString& clave)
{
    for (const QString& l : entrada.split('\n'))
        if (l.startsWith(clave + "=")) return l.mid(clave.size() + 1);
    return QString();
}

class Arranque : public ::testing::Test {
protected:
    void SetUp() override
    {
        Reset();
        qputenv("TARVEL_PROGRAM_DIR", programa.path().toUtf8());
        m_temp = qgetenv("TEMP");
        qputenv("TEMP", programa.path().toUtf8());
        db = std::make_unique<TestDb>("arranque.db");
        AgregaUsuarios(*db);
    }
    void TearDown() override
    {
        frmAcceso::SetMostrarModal({});
        frmAcceso::SetCarpetaEscritorio(QString());
        frmAcceso::SetProgramaAccesoDirecto(QString());
        ModArranque::LiberaFormularioAcceso();
        Reset();
        qunsetenv("TARVEL_PROGRAM_DIR");
        if (m_temp.isEmpty()) qunsetenv("TEMP");
        else qputenv("TEMP", m_temp);
    }
    static void Reset()
    {
        ModGlobal::ResetSessionGlobals();
        ModConfiguracion::ResetModConfiguracion();
        ModCfgMasUsadas::ResetCfgMasUsadas();
        ConexionesRemotas::ResetConexionesRemotas();
        ModSesion::ResetModSesion();
        ModInicio::ResetModInicio();
        ResetExtUtil();
        DB_Dll::SetPideParametrosHook({});
        SetFabricaProveedor({});
    }
    static void AgregaUsuarios(TestDb& base)
    {
        const ExtUtil u;
        base.exec(QStringLiteral("INSERT INTO TA_USUARIOS (NOMBRE, PASSWORD, SISTEMA, ADMINISTRADOR) VALUES "
                                 "('ANA', '%1', 'zm400qt', 1), ('LANZA', '', 'zm400qt', 0)")
                      .arg(u.Codifica("Clave1")));
    }
    QProcessEnvironment Entorno() const
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert("QT_QPA_PLATFORM", "offscreen");
        e.insert("TARVEL_EXIT_AFTER_START", "1");
        e.insert("TARVEL_PROGRAM_DIR", programa.path());
        e.insert("TEMP", programa.path());
        return e;
    }
    // Starts the program and waits for it to end; its exit code, -1 when it did not end.
    int Corre(const QString& exe, const QStringList& args, const QProcessEnvironment& env)
    {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(exe, args);
        if (!p.waitForStarted(30000)) return -2;
        if (!p.waitForFinished(120000)) {
            p.kill();
            p.waitForFinished();
            return -1;
        }
        salida = QString::fromLocal8Bit(p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -3;
    }
    void Arranca(const QString& linea)
    {
        ModArranque::InstalaServicios();
        QString conexion;
        ModInicio::VerificaConexion(false, linea, conexion, 3);
    }

    QTemporaryDir programa;
    std::unique_ptr<TestDb> db;
    QString salida;

private:
    QByteArray m_temp;
};

// ---- the executable -----------------------------------------------------------------------------------

TEST_F(Arranque, ExecutableRecordsOneSessionRow)
{
    ASSERT_TRUE(QFileInfo(RutaTarvel()).isExecutable()) << RutaTarvel().toStdString();
    const QString linea = "@Server=#SQLITE;@DbName=" + db->path() + ";@Usuario=ANA;@Password=Clave1;@Caja=1";
    ASSERT_EQ(Corre(RutaTarvel(), {linea}, Entorno()), 0) << salida.toStdString();
    ASSERT_EQ(db->count("Control_Acceso"), 1);
    auto campo = [&](const char* c) { return db->scalar(QString("SELECT %1 FROM Control_Acceso").arg(c)).toString(); };
    EXPECT_FALSE(campo("Maquina").isEmpty());
    EXPECT_EQ(campo("Maquina"), campo("Maquina").toUpper());
    EXPECT_EQ(campo("Usuario"), "ANA");
    EXPECT_EQ(campo("NombreUsuario"), "ANA");
    EXPECT_EQ(campo("Formulario"), "TARVEL");
    EXPECT_EQ(campo("Tarea"), "TARVEL"); // the database-named login, no task row
    // Both stamps in the suite's text form "dd/mm/yy hh:mm", read by its other programs.
    const QDateTime ingreso = QDateTime::fromString(campo("Ingreso"), "dd/MM/yy HH:mm").addYears(100);
    EXPECT_TRUE(ingreso.isValid()) << campo("Ingreso").toStdString();
    EXPECT_LE(qAbs(ingreso.secsTo(QDateTime::currentDateTime())), 180) << campo("Ingreso").toStdString();
    EXPECT_TRUE(QDateTime::fromString(campo("EGRESO"), "dd/MM/yy HH:mm").isValid()) << campo("EGRESO").toStdString();
}

// ---- the login attempts, in process -------------------------------------------------------------------------

TEST_F(Arranque, WrongPasswordRunsThreeAttemptsOnTheLoginForm)
{
    int mostrado = 0;
    frmAcceso::SetMostrarModal([&](frmAcceso& f) {
        ++mostrado;
        EXPECT_EQ(f.TxtUserId->text(), "ANA");
        EXPECT_EQ(f.TxtServidor->text(), "#SQLITE");
        EXPECT_EQ(f.TxtDbName->text(), db->path());
        f.TxtUserPassword->setText("mala");
        f.bcAceptar_Click();
    });
    TestOperator().answerMsgBox(1).answerMsgBox(1).answerMsgBox(1).answerMsgBox(1).answerMsgBox(1);
    EXPECT_THROW(Arranca("@Server=#SQLITE;@DbName=" + db->path() + ";@Usuario=ANA;@Password=x;@Caja=1;"),
                 ProgramTerminated);
    EXPECT_EQ(mostrado, 3);
    EXPECT_EQ(TestOperator().messages().value(4),
              "Demasiados intentos para iniciar sesion!\r\nComuniquese con el administrador de sistemas");
    EXPECT_EQ(db->count("V_MV_CPTEACCIONES", "SYSTEMUSER = 'Intento de inicio de sesion fallido'"), 3);
    EXPECT_EQ(db->count("Control_Acceso"), 0);
    EXPECT_EQ(gDisplay().Ventana(), nullptr); // the notice closed
    // "Conectar" without a registered connections file registered the typed one.
    const QVector<QStringList> bases = LBM_Common::LeeBases(frmAcceso::RutaBases());
    ASSERT_EQ(bases.size(), 1);
    EXPECT_EQ(bases[0].value(0), "#SQLITE / " + db->path().toUpper());
    EXPECT_EQ(bases[0].value(1), db->path());
    EXPECT_EQ(ClavesEstacion::Lee(bases[0].value(3)), db->path());
    EXPECT_EQ(bases[0].value(4), "#SQLITE");
    // Nothing written in the clear carries the password typed.
    QFile f(frmAcceso::RutaBases());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains("mala"));
}

TEST_F(Arranque, RightPasswordOnTheFormOpensTheSession)
{
    frmAcceso::SetMostrarModal([](frmAcceso& f) {
        f.TxtUserPassword->setText("clave1");
        f.bcAceptar_Click();
    });
    TestOperator().answerMsgBox(1);
    Arranca("@Server=#SQLITE;@DbName=" + db->path() + ";@Usuario=ANA;@Password=x;@Caja=1;");
    EXPECT_EQ(db->count("Control_Acceso"), 1);
    EXPECT_EQ(ModGlobal::gClaveUsuario, "clave1");
    EXPECT_TRUE(ModGlobal::gDB().gOpenFlag);
}

TEST_F(Arranque, CancellingTheLoginFormEndsTheProgram)
{
    frmAcceso::SetMostrarModal([](frmAcceso& f) { f.bcCancelar_Click(); });
    TestOperator().answerMsgBox(1);
    EXPECT_THROW(Arranca("@Server=#SQLITE;@DbName=" + db->path() + ";@Usuario=ANA;@Password=x;"), ProgramTerminated);
    EXPECT_EQ(db->count("V_MV_CPTEACCIONES"), 0);
    EXPECT_FALSE(QFileInfo::exists(frmAcceso::RutaBases()));
}

// A database file that does not exist: its message, then the login form, where the operator names the
// right file and goes on; the program does not end.
TEST_F(Arranque, AMissingDatabaseFileOffersTheLoginForm)
{
    const QString falta = programa.filePath("no existe.db");
    int mostrado = 0;
    frmAcceso::SetMostrarModal([&](frmAcceso& f) {
        ++mostrado;
        EXPECT_EQ(f.TxtDbName->text(), falta);
        f.TxtDbName->setText(db->path());
        f.TxtUserPassword->setText("Clave1");
        f.bcAceptar_Click();
    });
    TestOperator().expectMsgBox("no existe");
    EXPECT_NO_THROW(Arranca("@Server=#SQLITE;@DbName=" + falta + ";@Usuario=ANA;@Password=Clave1;@Caja=1;"));
    EXPECT_EQ(mostrado, 1);
    EXPECT_TRUE(ModGlobal::gDB().gOpenFlag);
    EXPECT_EQ(db->count("Control_Acceso"), 1);
    EXPECT_FALSE(QFileInfo::exists(falta)); // no empty database made in its place
}

// Started with no command line, as its desktop entry starts it: the operator picks the embedded
// database on the login form with the keys the package check types, asks for the demo catalogue,
// and the program makes the default file from the schema, opens the session on it and the sheet
// loads its articles.
TEST_F(Arranque, WithNoCommandLineTheLoginFormMakesTheLocalDatabaseAndTheSheetOpensOnIt)
{
    const QString archivo = BaseLocal::ArchivoPorDefecto();
    ASSERT_FALSE(QFileInfo::exists(archivo));
    frmAcceso::SetMostrarModal([&](frmAcceso& f) {
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        EXPECT_EQ(f.CboPlataformaDB->currentText(), "SQL Server");
        ASSERT_EQ(QApplication::focusWidget(), f.TxtUserId);
        Escribe("ANA");
        Pulsa(Qt::Key_Return);
        Escribe("Clave1");
        Pulsa(Qt::Key_Return);
        Pulsa(Qt::Key_Tab, 2);
        Pulsa(Qt::Key_End);
        EXPECT_EQ(f.CboPlataformaDB->currentText(), "Base local");
        EXPECT_EQ(f.TxtServidor->text(), "#SQLITE");
        EXPECT_EQ(f.TxtDbName->text(), archivo);
        Pulsa(Qt::Key_Tab);
        Pulsa(Qt::Key_Space);
        EXPECT_TRUE(f.ChkCatalogoDemo->isChecked());
        Pulsa(Qt::Key_Tab, 4);
        ASSERT_EQ(QApplication::focusWidget(), f.bcAceptar);
        Pulsa(Qt::Key_Return);
    });
    TestOperator().expectMsgBox("No existe la base local " + archivo + "\r\nDesea crearla con el catalogo de demostracion?",
                                MsgBoxResult::Yes);
    Arranca("");
    ASSERT_TRUE(ModGlobal::gDB().gOpenFlag);
    EXPECT_EQ(ModGlobal::gDB().gDBName, archivo);
    auto cuenta = [&](const QString& sql) { return TestDb::ScalarIn(archivo, "SELECT COUNT(*) FROM " + sql).toInt(); };
    EXPECT_EQ(cuenta("Control_Acceso WHERE Usuario = 'ANA'"), 1);
    EXPECT_EQ(cuenta("V_MA_ARTICULOS"), CatalogoDemo::kArticulos);
    // The demo's users, and the one who made it as its administrator.
    EXPECT_EQ(cuenta("TA_USUARIOS WHERE NOMBRE IN ('ADMIN', 'OPERADOR')"), 2);
    EXPECT_EQ(cuenta("TA_USUARIOS WHERE NOMBRE = 'ANA' AND ADMINISTRADOR = 1"), 1);
    EXPECT_EQ(LBM_Common::LeeBases(frmAcceso::RutaBases()).value(0).value(4), "#SQLITE");

    Frm_PlanillaEdt planilla;
    planilla.Form_Load();
    planilla.CmdCargar_Click();
    EXPECT_GT(planilla.GrillaPlanilla->Rows(), 1);
    planilla.Form_Unload();
}

// The platforms the form offers: one this build cannot reach is said so and "Conectar" refuses
// it; a local file that does not exist is made only for a named user and only when the operator
// says so, empty unless the demo catalogue is asked for, and a file that cannot be made leaves
// the form open.
TEST_F(Arranque, LoginFormPlatformsAndANewLocalDatabase)
{
    frmAcceso f;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.CboPlataformaDB->setFocus();
    Pulsa(Qt::Key_Down);
    EXPECT_EQ(f.LblPlataforma->text(), "La plataforma ORACLE no esta disponible en esta instalacion.");
    TestOperator().expectMsgBox("La plataforma ORACLE no esta disponible en esta instalacion.");
    QTest::mouseClick(f.bcAceptar, Qt::LeftButton);
    EXPECT_FALSE(f.Aceptar);
    EXPECT_TRUE(f.isVisible());

    f.CboPlataformaDB->setFocus();
    Pulsa(Qt::Key_Down);
    EXPECT_EQ(f.TxtDbName->text(), BaseLocal::ArchivoPorDefecto());
    const QString archivo = programa.filePath("datos/nueva.db");
    f.TxtDbName->setFocus();
    f.TxtDbName->selectAll();
    Escribe(archivo);
    auto conecta = [&](const QString& dice, int respuesta) {
        TestOperator().expectMsgBox(dice, respuesta);
        QTest::mouseClick(f.bcAceptar, Qt::LeftButton);
    };
    conecta("Para crearla, ingrese el usuario y la contrasena con que entrara en ella.", MsgBoxResult::OK);
    f.TxtUserId->setFocus();
    Escribe("ROSA");
    f.TxtUserPassword->setFocus();
    Escribe("x1");
    conecta("Desea crearla vacia?", MsgBoxResult::No);
    EXPECT_FALSE(f.Aceptar);
    EXPECT_FALSE(QFileInfo::exists(archivo));
    // A folder that cannot be made: the reason, and the form stays.
    ASSERT_TRUE(QFile(programa.filePath("archivo")).open(QIODevice::WriteOnly));
    f.TxtDbName->setText(programa.filePath("archivo/otra.db"));
    TestOperator().expectMsgBox("Desea crearla vacia?", MsgBoxResult::Yes);
    conecta("No se pudo crear la base local " + programa.filePath("archivo/otra.db"), MsgBoxResult::OK);
    EXPECT_FALSE(f.Aceptar);

    f.TxtDbName->setText(archivo);
    conecta("Desea crearla vacia?", MsgBoxResult::Yes);
    EXPECT_TRUE(f.Aceptar);
    auto cuenta = [&](const QString& sql) { return TestDb::ScalarIn(archivo, "SELECT COUNT(*) FROM " + sql).toInt(); };
    EXPECT_EQ(cuenta("V_MA_ARTICULOS"), 0);
    EXPECT_GT(cuenta("TA_CONFIGURACION"), 0);
    EXPECT_EQ(cuenta("TA_USUARIOS"), 1);
    EXPECT_EQ(ExtUtil().Decodifica(TestDb::ScalarIn(archivo, "SELECT PASSWORD FROM TA_USUARIOS WHERE NOMBRE = 'ROSA' "
                                                             "AND ADMINISTRADOR = 1").toString()),
              "x1");
    EXPECT_FALSE(QFileInfo::exists(archivo + ".nueva"));
}

// ---- the desktop entry ---------------------------------------------------------------------------------------

TEST_F(Arranque, DesktopEntryStartsTheProgramWithTheSameCommandText)
{
    ASSERT_TRUE(QFileInfo(RutaTarvel()).isExecutable());
    // A database in a folder whose name needs every kind of quoting.
    QDir(programa.path()).mkpath("con blancos $HOME `x` 'q' 100% (a)");
    const QString ruta = programa.filePath("con blancos $HOME `x` 'q' 100% (a)/base.db");
    TestDb::BuildSchema(ruta);
    {
        SqliteProvider base;
        ConnectionParams params;
        params.database = ruta;
        base.open(params);
        base.executeNative("INSERT INTO TA_USUARIOS (NOMBRE, PASSWORD, SISTEMA) VALUES ('LANZA', '', 'zm400qt')");
        base.close();
    }
    const QString escritorio = programa.filePath("Escritorio");
    frmAcceso::SetCarpetaEscritorio(escritorio);
    frmAcceso::SetProgramaAccesoDirecto(RutaTarvel());

    frmAcceso f;
    f.TxtServidor->setText("#SQLITE");
    f.TxtDbName->setText(ruta);
    f.TxtUserId->setText("LANZA");
    f.TxtUserPassword->setText("no va al archivo");
    TestOperator().answerMsgBox(1);
    f.CmdLineaComando_Click();
    EXPECT_EQ(TestOperator().messages(), QStringList({"Acceso directo creado correctamente en el escritorio."}));
    const QString archivo = QDir(escritorio).filePath(QCoreApplication::applicationName() + ".desktop");
    QFile entrada(archivo);
    ASSERT_TRUE(entrada.open(QIODevice::ReadOnly)) << archivo.toStdString();
    const QString texto = QString::fromUtf8(entrada.readAll());
    EXPECT_TRUE(texto.startsWith("[Desktop Entry]\n"));
    EXPECT_FALSE(texto.contains("no va al archivo"));
    const QString esperado = f.ArgumentosAccesoDirecto();
    EXPECT_EQ(esperado, " ; @server=#SQLITE; @dbname=" + ruta + "; @usuario=LANZA; @Password=; @ParametroAdicional=; rivo@ ;"
                        " @UsuarioLogeado = ; @Caja=;");

    const QStringList exec = LeeExec(ValorClave(texto, "Exec"));
    ASSERT_EQ(exec.size(), 2) << ValorClave(texto, "Exec").toStdString();
    EXPECT_EQ(exec[0], RutaTarvel());
    EXPECT_EQ(exec[1], esperado);

    // Start it from the Exec line: the program receives the same text and opens the session.
    QProcessEnvironment env = Entorno();
    const QString eco = programa.filePath("eco.txt");
    env.insert("TARVEL_COMMAND_ECHO", eco);
    ASSERT_EQ(Corre(exec[0], exec.mid(1), env), 0) << salida.toStdString();
    QFile e(eco);
    ASSERT_TRUE(e.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(e.readAll()), esperado);
    e.close();
    auto sesiones = [&] {
        SqliteProvider base;
        ConnectionParams params;
        params.database = ruta;
        base.open(params);
        return base.queryNative("SELECT COUNT(*) FROM Control_Acceso WHERE Usuario = 'LANZA' AND EGRESO IS NOT NULL")
            ->value(0)
            .toInt();
    };
    EXPECT_EQ(sesiones(), 1);

    // The desktop's own launcher reads the entry the same way.
    const QString gio = QStandardPaths::findExecutable("gio");
    if (!gio.isEmpty()) {
        QFile::remove(eco);
        QProcess p;
        p.setProcessEnvironment(env);
        // The program outlives gio: it must not write into a pipe that nobody reads.
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setStandardErrorFile(QProcess::nullDevice());
        p.start(gio, {"launch", archivo});
        ASSERT_TRUE(p.waitForFinished(60000));
        const QString dicho = "gio exit code " + QString::number(p.exitCode());
        // The program runs detached from gio: wait for it to write what it received.
        for (int i = 0; i < 300 && !QFileInfo::exists(eco); ++i) QThread::msleep(100);
        QThread::msleep(200);
        QFile g(eco);
        ASSERT_TRUE(g.open(QIODevice::ReadOnly)) << dicho.toStdString();
        EXPECT_EQ(QString::fromUtf8(g.readAll()), esperado);
        // ... and ends its session before the folder goes.
        for (int i = 0; i < 600 && sesiones() < 2; ++i) QThread::msleep(100);
        EXPECT_EQ(sesiones(), 2);
    }

    // A second time the entry exists already and nothing changes.
    TestOperator().clear();
    TestOperator().answerMsgBox(1);
    f.CmdLineaComando_Click();
    EXPECT_EQ(TestOperator().messages(), QStringList({"El acceso directo ya existe."}));
}

// ---- the article sheet as the program's window ------------------------------------------------------------

// A schema built statement by statement (a column two areas both add passed over at its whole
// statement) when the shared loader cannot build it.
void ConstruyeBaseHoja(const QString& ruta)
{
    try {
        TestDb::BuildSchema(ruta);
        return;
    } catch (const ProgramError&) {
        QFile::remove(ruta);
    }
    SqliteProvider db;
    ConnectionParams params;
    params.database = ruta;
    db.open(params);
    const QDir d(DefaultSchemaDirectory());
    for (const QString& f : d.entryList({"*.sql"}, QDir::Files, QDir::Name)) {
        QFile file(d.filePath(f));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray actual;
        for (const QByteArray& parte : file.readAll().split(';')) {
            actual += parte + ';';
            if (!sqlite3_complete(actual.constData())) continue;
            char* err = nullptr;
            if (sqlite3_exec(db.handle(), actual.constData(), nullptr, nullptr, &err) != SQLITE_OK) {
                const QString msg = QString::fromUtf8(err ? err : "");
                sqlite3_free(err);
                ASSERT_TRUE(msg.contains("duplicate column name")) << (f + ": " + msg).toStdString();
            }
            actual.clear();
        }
    }
    CreateWidthChecks(db);
}

TEST(Planilla, ExecutableOpensTheSheetInEachModeAndLoadsIt)
{
    const QString exe = RutaTarvel();
    ASSERT_TRUE(QFileInfo(exe).isExecutable());
    QTemporaryDir dir;
    const QString ruta = dir.filePath("hoja.db");
    ConstruyeBaseHoja(ruta);
    {
        SqliteProvider base;
        ConnectionParams params;
        params.database = ruta;
        base.open(params);
        base.executeNative("INSERT INTO TA_USUARIOS (NOMBRE, PASSWORD, SISTEMA) VALUES ('LANZA', '', 'zm400qt')");
        base.executeNative("INSERT INTO V_MA_ARTICULOS (ID, IDARTICULO, DESCRIPCION, SUSPENDIDO, STOCK) VALUES "
                           "(1, '                        1', 'Arroz', 0, 5), (2, '                        2', 'Agua', 0, 0), "
                           "(3, '                        3', 'Baja', 1, 0)");
        base.close();
    }
    struct Caso {
        QString modo, caption, vista;
    };
    const QVector<Caso> casos = {{"", QString::fromUtf8("Planilla Edición de Articulos"), " FROM VT_PLANILLA_ART_SIN_STOCK "},
                                 {"borrador", "Borrador de Cambios de Precios", " FROM VT_PLANILLA_ART_BORRADOR "},
                                 {"CBAR", "SOLO PARA EDITAR CODIGOS DE BARRA", " FROM VT_PLANILLA_ART_SIN_STOCK "}};
    for (const Caso& c : casos) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("TARVEL_EXIT_AFTER_START", "1");
        env.insert("TARVEL_EJECUTAR_AL_INICIO", "1");
        env.insert("TARVEL_PROGRAM_DIR", dir.path());
        env.insert("TEMP", dir.path());
        const QString informe = dir.filePath("informe.txt");
        env.insert("TARVEL_INFORME_PLANILLA", informe);
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(exe, {"@Server=#SQLITE;@DbName=" + ruta + ";@Usuario=LANZA;@Password=;@Caja=1;@ParametroAdicional=" +
                      c.modo + ";"});
        ASSERT_TRUE(p.waitForFinished(120000));
        ASSERT_EQ(p.exitCode(), 0) << QString::fromLocal8Bit(p.readAllStandardError()).toStdString();
        QFile f(informe);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << c.modo.toStdString();
        const QStringList l = QString::fromUtf8(f.readAll()).split('\n');
        ASSERT_GE(l.size(), 3);
        EXPECT_EQ(l[0], c.caption);
        EXPECT_TRUE(l[1].contains(c.vista)) << l[1].toStdString();
        EXPECT_TRUE(l[1].endsWith("SUSPENDIDO = 0 Order by [idarticulo] Asc")) << l[1].toStdString();
        EXPECT_EQ(l[2], "1,2") << c.modo.toStdString();
        // From the start to the first page the main database is sent few statements: the
        // configuration is read once, whole.
        ASSERT_GE(l.size(), 4);
        EXPECT_GT(l[3].toInt(), 0);
        EXPECT_LE(l[3].toInt(), 60) << c.modo.toStdString();
    }
}

TEST(AccesoDirecto, ExecQuoting)
{
    using namespace AccesoDirecto;
    EXPECT_EQ(ArgumentoExec("/usr/bin/tarvel"), "/usr/bin/tarvel");
    EXPECT_EQ(ArgumentoExec("a b"), "\"a b\"");
    EXPECT_EQ(ArgumentoExec(""), "\"\"");
    EXPECT_EQ(ArgumentoExec("x\"y$z`w\\v"), "\"x\\\"y\\$z\\`w\\\\v\"");
    // In the file a quoted backslash takes four, and "%" two.
    EXPECT_EQ(ValorExec("/p", {"a\\b 5%"}), "/p \"a\\\\\\\\b 5%%\"");
    const QStringList raros = {" ; @server=a;b", "tab\there", "line\nbreak", "%u", "\\\\srv\\db", "$(rm -rf x)", "'"};
    EXPECT_EQ(LeeExec(ValorExec("/ruta con blanco/tarvel", raros)), QStringList{"/ruta con blanco/tarvel"} + raros);
}

// ---- the login form's rules ------------------------------------------------------------------------------------

TEST_F(Arranque, RegisteredConnectionsFile)
{
    const ExtUtil u;
    LBM_Common::RegistraBaseEnArchivo("SRV01 / VENTAS", "Ventas", "Ventas", "Ventas", "srv01", "", false);
    QFile f(frmAcceso::RutaBases());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The password sealed with the installation's key (no keyring in the tests), not in the clear
    // nor in the old form any holder of the program decodes.
    QStringList campos = QString::fromLatin1(f.readAll()).split(',');
    f.close();
    ASSERT_EQ(campos.size(), 5);
    EXPECT_EQ(campos.mid(0, 3), QStringList({"SRV01 / VENTAS", "Ventas", "Ventas"}));
    EXPECT_EQ(campos[4], "srv01\r\n");
    EXPECT_TRUE(campos[3].startsWith("S1:")) << campos[3].toStdString();
    EXPECT_NE(campos[3], u.Codifica("Ventas"));
    EXPECT_EQ(ClavesEstacion::Lee(campos[3]), "Ventas");
    // Each sealing has its own nonce: the same password twice gives two texts.
    EXPECT_NE(ClavesEstacion::Guarda("Ventas", "x"), ClavesEstacion::Guarda("Ventas", "x"));
    // A file whose last line has no line break gets a lone CR first; Oracle and an address.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("A,b,c,d,e");
    f.close();
    LBM_Common::RegistraBaseEnArchivo(" N ", " B ", " U ", "k", " S ", "10.0.0.1", true);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texto = QString::fromLatin1(f.readAll());
    f.close();
    EXPECT_TRUE(texto.startsWith("A,b,c,d,e\rN,B,U,S1:")) << texto.toStdString();
    EXPECT_TRUE(texto.endsWith(",# S/10.0.0.1:\r\n")) << texto.toStdString();
    EXPECT_EQ(LBM_Common::LeeBases(frmAcceso::RutaBases()).size(), 2);
}

// A line of the old form (Codifica's hex) is read once and written anew, sealed; the other lines
// stay as they were.
TEST_F(Arranque, RegisteredConnectionOldPasswordIsRewritten)
{
    const ExtUtil u;
    const QByteArray antes = ("SRV01 / DB1,Db1,Db1," + u.Codifica("clave vieja") + ",srv01\r\nOTRA,x,y," +
                              u.Codifica("z") + ",srv02\r\n").toLatin1();
    {
        QFile f(QDir(programa.path()).filePath("BASES.TXT"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(antes);
    }
    frmAcceso form;
    ASSERT_TRUE(form.DatosBase("SRV01 / DB1"));
    EXPECT_EQ(form.EncontradoClave, "clave vieja");
    QFile f(frmAcceso::RutaBases());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texto = QString::fromLatin1(f.readAll());
    f.close();
    const QStringList lineas = texto.split("\r\n");
    ASSERT_EQ(lineas.size(), 3) << texto.toStdString();
    EXPECT_TRUE(lineas[0].startsWith("SRV01 / DB1,Db1,Db1,S1:")) << lineas[0].toStdString();
    EXPECT_TRUE(lineas[0].endsWith(",srv01"));
    EXPECT_EQ(lineas[1], "OTRA,x,y," + u.Codifica("z") + ",srv02");
    EXPECT_FALSE(texto.contains(u.Codifica("clave vieja")));
    // Read again: the new form, nothing more to rewrite.
    ASSERT_TRUE(form.DatosBase("SRV01 / DB1"));
    EXPECT_EQ(form.EncontradoClave, "clave vieja");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(f.readAll()), texto);
}

TEST_F(Arranque, LoginFormRegisteredEntries)
{
    const ExtUtil u;
    LBM_Common::RegistraBaseEnArchivo("SRV01 / DB1", "Db1", "Db1", "Db1", "srv01:1500", "", false);
    LBM_Common::RegistraBaseEnArchivo("SRV02 / DB2", "Db2", "Db2", "Db2", "srv02", "", false);
    frmAcceso f;
    ASSERT_EQ(f.lstBases->count(), 2);
    EXPECT_EQ(f.lstBases->currentRow(), 0);
    f.lstBases_Click();
    EXPECT_EQ(f.TxtServidor->text(), "SRV01");
    EXPECT_EQ(f.TxtPuerto->text(), "1500");
    EXPECT_EQ(f.TxtDbName->text(), "Db1");
    EXPECT_EQ(f.EncontradoClave, "Db1");
    // An entry without a port leaves the port box as it was.
    f.lstBases->setCurrentRow(1);
    f.lstBases_Click();
    EXPECT_EQ(f.TxtServidor->text(), "srv02");
    EXPECT_EQ(f.TxtPuerto->text(), "1500");

    // The same connection again (port and case aside) is refused, and nothing is written.
    f.TxtServidor->setText("srv01:1433");
    f.TxtDbName->setText("db1");
    TestOperator().answerMsgBox(1);
    f.CmdRegistrar_Click();
    EXPECT_EQ(TestOperator().messages(), QStringList({"La conexion que intenta registrar ya existe "}));
    EXPECT_EQ(LBM_Common::LeeBases(frmAcceso::RutaBases()).size(), 2);
}

// A double click on a registered connection logs on with the user and password the operator
// typed (the file keeps no application password); with none typed, the user box takes the focus
// and nothing is refused.
TEST_F(Arranque, DobleClicEnUnaConexionRegistradaIngresaConElUsuarioTipeado)
{
    LBM_Common::RegistraBaseEnArchivo("#SQLITE / BASE", db->path(), db->path(), db->path(), "#SQLITE", "", false);
    for (bool conUsuario : {false, true}) {
        SCOPED_TRACE(conUsuario);
        frmAcceso f;
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        if (conUsuario) {
            f.TxtUserId->setFocus();
            f.TxtUserId->selectAll();
            QTest::keyClicks(f.TxtUserId, "ADMIN");
            QTest::keyClick(f.TxtUserId, Qt::Key_Return);
            QTest::keyClicks(f.TxtUserPassword, "admin");
        }
        QListWidgetItem* item = f.lstBases->item(0);
        ASSERT_NE(item, nullptr);
        const QPoint centro = f.lstBases->visualItemRect(item).center();
        QTest::mouseClick(f.lstBases->viewport(), Qt::LeftButton, {}, centro);
        QTest::mouseDClick(f.lstBases->viewport(), Qt::LeftButton, {}, centro);
        EXPECT_EQ(f.TxtServidor->text(), "#SQLITE");
        EXPECT_EQ(f.TxtDbName->text(), db->path());
        EXPECT_EQ(f.Aceptar, conUsuario);
        if (conUsuario) {
            EXPECT_EQ(ModGlobal::gUsuarioSistema, "ADMIN");
            EXPECT_EQ(ModGlobal::gClaveUsuario, "admin");
        } else {
            EXPECT_TRUE(f.TxtUserId->hasFocus());
            EXPECT_TRUE(f.isVisible());
        }
        EXPECT_TRUE(TestOperator().messages().isEmpty()) << TestOperator().messages().join("|").toStdString();
    }
}

TEST_F(Arranque, LoginFormHintsAndEnterChain)
{
    frmAcceso f;
    // The hints stand in the empty boxes and are their real text.
    EXPECT_EQ(f.TxtDbName->text(), "ingrese el nombre de la base de datos");
    EXPECT_EQ(f.TxtServidor->text(), "ingrese el nombre del servidor e instancia");
    EXPECT_EQ(f.TxtUserId->text(), "Ingrese el usuario");
    f.TxtDbName->setText("");
    EXPECT_EQ(f.TxtDbName->text(), "ingrese el nombre de la base de datos");
    EXPECT_EQ(f.TxtDbName->selectedText(), "ingrese el nombre de la base de datos");
    // Registering fails: the server does not answer (the open's box, then the form's).
    SetFabricaProveedor([](const QString&) -> DbProviderPtr {
        throw ProgramError(-2147467259, "[FreeTDS][SQL Server]Unable to connect to data source", "ODBC");
    });
    TestOperator().answerMsgBox(1).answerMsgBox(1);
    f.TxtServidor->setText("srv01");
    f.TxtDbName->setText("VENTAS");
    ModGlobal::gDB().gServidor = "#SQLITE";
    ModGlobal::gDB().gDBName = programa.filePath("tampoco.db");
    DB_Dll::SetPideParametrosHook([](ParametrosAcceso&) { return false; });
    f.bcAceptar_Click();
    EXPECT_TRUE(f.Aceptar);
    EXPECT_EQ(ModGlobal::gUsuarioSistema, "Ingrese el usuario");
    EXPECT_TRUE(TestOperator().messages().value(1).startsWith("NO SE PUDO CONECTAR AL SERVIDOR srv01"));
    // The session kept its own connection values.
    EXPECT_EQ(ModGlobal::gDB().gDBName, programa.filePath("tampoco.db"));

    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.TxtUserId->setFocus();
    QTest::keyClick(f.TxtUserId, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(f.TxtUserPassword));
    QTest::keyClick(f.TxtUserPassword, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(f.TxtDbName));
    QTest::keyClick(f.TxtDbName, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(f.TxtServidor));
    f.Aceptar = false;
    QTest::keyClick(f.TxtServidor, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(f.bcAceptar));
    EXPECT_FALSE(f.Aceptar); // the button has the focus, it was not pressed
    QTest::keyClick(f.TxtServidor, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(f.Aceptar);
}

TEST(Totalizador, CountersByCategory)
{
    ModArranque::TotalizadorControl({{"BEBIDAS", "2"}, {" ", "9"}, {"bebidas ", 3.5}, {"LIMPIEZA", "1"}});
    const auto& l = ModFormato::gListaTotalizador;
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l[1].Campo, "BEBIDAS");
    EXPECT_EQ(l[1].Valor, "5.5");
    EXPECT_EQ(l[2].Campo, "LIMPIEZA");
    EXPECT_EQ(l[2].Valor, "1");
}

} // namespace

} // namespace test_startup
