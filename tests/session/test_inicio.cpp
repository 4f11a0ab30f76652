/*
 * Follows the start-up of a session from the command line to the access record. The text is split
 * into items, the connection is opened, the user is checked, and after a refusal the login form is
 * offered up to three times; an accepted user leaves a row in Control_Acceso, and giving up ends
 * the program with an exception. The fixture replaces the windows with functions that record their
 * calls and answer from a script. Much of this state is global, so it is reset before and after
 * each test.
 */
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CfgMasUsadas.h"
#include "ConexionesRemotas.h"
#include "DB_Dll.h"
#include "ExtIni.h"
#include "ExtSistema.h"
#include "ExtUtil.h"
#include "ModConfiguracion.h"
#include "ModGlobal.h"
#include "ModInicio.h"
#include "ModSesion.h"
#include "ScriptedOperator.h"
#include "TestDb.h"

namespace test_inicio {

using namespace ModInicio;

namespace {

// ---- the command-line reader -----------------------------------------------------------------------

struct CasoLinea {
    // The raw text comes first; the columns after it are the values expected once it has been
    // read.
    const char* texto;
    const char* servidor;
    const char* base;
    const char* usuario;      // @Usuario as read
    const char* sesion;       // gUsuarioSistema
    const char* clave;
    const char* caja;         // as the session keeps it
    const char* parametro;
};

// In the row with the upper-case names, the search for @Usuario already matches the start of
// @UsuarioLogeado, so it reads "Logeado=juan", which without its "=" becomes "Logeadojuan". In the
// row of the long mode word, the 19 characters include the "=", which leaves 18: "BORRADOR CON UNA
// C".
const CasoLinea kCasosLinea[] = {
    // Every "=" of a value goes; an empty cash box stays empty.
    {"@server=SRV ; @dbname=DB1; @usuario=ana; @Password=x=y; @Caja=;", "SRV", "DB1", "ana", "ana", "xy", "", ""},
    // No cash box item: "1".
    {"@server=SRV; @dbname=DB1; @usuario=ana; @Password=x;", "SRV", "DB1", "ana", "ana", "x", "1", ""},
    // A last item without ";" reads empty.
    {"@server=SRV; @dbname=DB1; @usuario=ana; @Caja=3", "SRV", "DB1", "ana", "ana", "", "", ""},
    // ... except the mode word, which takes the 19 characters after its name.
    {"@dbname=DB1; @ParametroAdicional=0 |ModoCatalogo", "", "DB1", "", "", "", "1", "0 |ModoCatalogo"},
    {"@dbname=DB1; @ParametroAdicional=BORRADOR CON UNA COLA LARGA", "", "DB1", "", "", "", "1", "BORRADOR CON UNA C"},
    // Names without regard to case; the first occurrence wins.
    {"@SERVER=S1; @DBNAME=B1; @UsuarioLogeado=juan; @Usuario=ana;", "S1", "B1", "Logeadojuan", "juan", "", "1", ""},
    // An empty logged user: the session user is @Usuario.
    {"@Usuario=ana; @UsuarioLogeado = ; @Caja=2;", "", "", "ana", "ana", "", "2", ""},
    // The suite's own form, with the marker and blanks around everything.
    {" ; @server=srv01; @dbname=Ventas; @usuario=ADMIN; @Password=; @ParametroAdicional=CBAR; rivo@ ; "
     "@UsuarioLogeado = ADMIN; @Caja=4;",
     "srv01", "Ventas", "ADMIN", "ADMIN", "", "4", "CBAR"},
};

TEST(LineaComando, ItemsAndTheirQuirks)
{
    for (const CasoLinea& c : kCasosLinea) {
        SCOPED_TRACE(c.texto);
        const LineaComando l = LeeLineaComando(QString::fromUtf8(c.texto));
        EXPECT_EQ(l.Servidor, c.servidor);
        EXPECT_EQ(l.DbName, c.base);
        EXPECT_EQ(l.Usuario, c.usuario);
        EXPECT_EQ(l.Password, c.clave);
        EXPECT_EQ(l.ParametroAdicional, c.parametro);
        // The session user is the logged user unless that is blank, and then the trimmed @Usuario.
        const QString sesion = l.UsuarioLogeado.trimmed().isEmpty() ? l.Usuario.trimmed() : l.UsuarioLogeado;
        EXPECT_EQ(sesion, c.sesion);
        // The flag tells an item that is present but empty, which stays empty, from one that is
        // absent, which becomes "1".
        EXPECT_EQ(l.hayCaja ? l.Caja : QStringLiteral("1"), c.caja);
    }
}

TEST(LineaComando, AbsentItemsAreReportedAbsent)
{
    // Starts as true so that the false below must have been written by the call. The text returned
    // is empty in both cases, and only this flag tells them apart.
    bool presente = true;
    EXPECT_EQ(ValorItem("@Server=x;", "@Password", &presente), "");
    EXPECT_FALSE(presente);
    EXPECT_EQ(ValorItem("@Password=;", "@Password", &presente), "");
    EXPECT_TRUE(presente);
}

TEST(LineaComando, PasswordMaskedForLogs)
{
    // The mask has four asterisks whatever the length of the password, so it does not give the
    // length away. An empty password stays empty, and a text without the item is returned as it
    // came.
    EXPECT_EQ(OcultaClaveLineaComando("@Usuario=a; @Password=secreto; @Caja=1;"), "@Usuario=a; @Password=****; @Caja=1;");
    EXPECT_EQ(OcultaClaveLineaComando("@Usuario=a; @Password=; @Caja=1;"), "@Usuario=a; @Password=; @Caja=1;");
    EXPECT_EQ(OcultaClaveLineaComando("@Usuario=a"), "@Usuario=a");
}

// ---- the start-up -------------------------------------------------------------------------------------

// What the window layer was asked, and a login form that answers from a script.
struct Ventanas {
    // The calls to the notices in the order they were made, each with its arguments, so the order
    // can be checked as well as the texts.
    QStringList carteles;
    struct Respuesta {
        bool aceptar;
        QString usuario, clave, base, servidor; // empty base/servidor: as filled
    };
    // Taken from the front, one each time the form is shown.
    std::vector<Respuesta> respuestas;
    // Copies of what the form was filled with, taken before the scripted answer changes it.
    std::vector<ParametrosAcceso> mostrados;
};

class Inicio : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clears what an earlier test may have left before this one sets its own folders, database
        // and windows.
        Reset();
        // The program folder and TEMP both point to a folder that is deleted with the fixture. The
        // old TEMP is kept so that it can be put back.
        qputenv("TARVEL_PROGRAM_DIR", programa.path().toUtf8());
        m_temp = qgetenv("TEMP");
        qputenv("TEMP", programa.path().toUtf8());
        db = std::make_unique<TestDb>("inicio.db");
        // The table holds encoded passwords, so they are encoded here with the same routine. ANA
        // is an administrator, LUIS belongs to the second accepted system, and EVA to a system
        // that must be refused.
        const ExtUtil u;
        db->exec(QStringLiteral("INSERT INTO TA_USUARIOS (NOMBRE, PASSWORD, SISTEMA, ADMINISTRADOR) VALUES "
                                "('ANA', '%1', 'zm400qt', 1), ('LUIS', '%2', 'KESA', 0), ('EVA', '%3', 'OTRO', 0)")
                     .arg(u.Codifica("Clave1"), u.Codifica("luis"), u.Codifica("eva")));
        auto& s = ModSesion::ServiciosVentanas();
        s.CartelInicio = [this](const QString& t, bool c) { v.carteles << "inicio:" + t + (c ? ":1" : ":0"); };
        s.CartelMostrar = [this](const QString& a, const QString& b, const QString& c) {
            v.carteles << "mostrar:" + a + "|" + b + "|" + c;
        };
        s.CartelCerrar = [this] { v.carteles << "cerrar"; };
        s.MuestraAcceso = [this](ParametrosAcceso& p) {
            // The copy has to be stored before the fields are overwritten, or the test would see
            // the answer instead of what the form was given.
            v.mostrados.push_back(p);
            // A form beyond the script fails the test and counts as cancelled; going on would take
            // the front of an empty vector.
            if (v.respuestas.empty()) {
                ADD_FAILURE() << "login form not expected";
                return false;
            }
            // Held by value, because the next line erases the element it came from.
            const auto r = v.respuestas.front();
            v.respuestas.erase(v.respuestas.begin());
            p.TxtUserId = r.usuario;
            p.TxtUserPassword = r.clave;
            if (!r.base.isEmpty()) p.TxtDbName = r.base;
            if (!r.servidor.isEmpty()) p.TxtServidor = r.servidor;
            return r.aceptar;
        };
    }
    void TearDown() override
    {
        Reset();
        qunsetenv("TARVEL_PROGRAM_DIR");
        // An empty saved value is treated as a variable that was not set.
        if (m_temp.isEmpty()) qunsetenv("TEMP");
        else qputenv("TEMP", m_temp);
    }
    // Brings back the starting state of each module that keeps globals, and removes the hook that
    // asks for connection parameters.
    static void Reset()
    {
        ModGlobal::ResetSessionGlobals();
        ModConfiguracion::ResetModConfiguracion();
        ModCfgMasUsadas::ResetCfgMasUsadas();
        ConexionesRemotas::ResetConexionesRemotas();
        ModSesion::ResetModSesion();
        ResetModInicio();
        ResetExtUtil();
        DB_Dll::SetPideParametrosHook({});
    }
    // Builds a complete command line for the test database: the server is #SQLITE, the database
    // name is the file's path and the cash box is 7. Further items go after these.
    QString Linea(const QString& usuario, const QString& clave, const QString& extra = QString()) const
    {
        return "@Server=#SQLITE;@DbName=" + db->path() + ";@Usuario=" + usuario + ";@Password=" + clave + ";@Caja=7;"
            + extra;
    }
    // Starts up with three attempts allowed at the login form. The connection string produced is
    // dropped; the Oracle test calls VerificaConexion itself because it needs that string.
    void Arranca(const QString& linea)
    {
        QString conexion;
        VerificaConexion(false, linea, conexion, 3);
    }
    int Auditorias() { return db->count("V_MV_CPTEACCIONES"); }

    QTemporaryDir programa;
    std::unique_ptr<TestDb> db;
    Ventanas v;

private:
    // The value of TEMP before the test, restored in TearDown.
    QByteArray m_temp;
};

TEST_F(Inicio, AcceptedUserOpensTheSessionAndRecordsIt)
{
    QStringList pasos;
    ModSesion::SetLogRendimientoObservador([&](const QString& e, const QString&) { pasos << e; });
    // The stored user is ANA with password Clave1, so both are accepted here in another case, and
    // the session keeps the name as it was typed.
    Arranca(Linea("ana", "CLAVE1", "@ParametroAdicional=BORRADOR;"));
    const DB_Dll& m = ModGlobal::gDB();
    EXPECT_TRUE(m.gOpenFlag);
    EXPECT_EQ(m.gServidor, "#SQLITE");
    EXPECT_EQ(m.gDBName, db->path());
    // The connection uses the database name as its own user and password; the operator's name and
    // password serve only for the check against TA_USUARIOS.
    EXPECT_EQ(m.gUsuario, db->path());
    EXPECT_EQ(m.gUserPassWord, db->path());
    EXPECT_TRUE(m.gEsAdmin);
    EXPECT_EQ(ModGlobal::gUsuarioSistema, "ana");
    EXPECT_EQ(ModGlobal::gCaja, "7");
    EXPECT_EQ(ModGlobal::gParametroAdicional, "BORRADOR");
    EXPECT_EQ(ModGlobal::gCadenaODBC, "DSN=" + db->path() + "; UID=" + db->path() + "; PWD=" + db->path());
    EXPECT_EQ(db->count("Control_Acceso"), 1);
    // The session keeps the number of its access row.
    EXPECT_EQ(ModGlobal::gIdControlAcceso, db->scalar("SELECT ID FROM Control_Acceso").toLongLong());
    EXPECT_EQ(v.carteles, QStringList({"inicio:Conectando Base de Datos:0",
                                       "mostrar:Iniciando Aplicacion|Tarvel|Espere por favor", "cerrar"}));
    // The order matters: the connection is opened and the settings are read before the user is
    // checked, and the access row is written only after the user has been accepted.
    EXPECT_EQ(pasos, QStringList({"VerificaConexion inicio", "VerificaConexion parametros", "VerificaConexion ObtieneIP",
                                  "VerificaConexion OpenServerADODB", "VerificaConexion VerificaConexionKX",
                                  "VerificaConexion CfgMasUsadas", "VerificaConexion UsuarioValido ok",
                                  "VerificaConexion RegistraIngresoTarea", "VerificaConexion fin"}));
    // The form is shown only after a refusal, so a good command line goes through without it.
    EXPECT_TRUE(v.mostrados.empty());
    EXPECT_TRUE(TestOperator().shown().empty());
}

TEST_F(Inicio, DatabaseNameAsPasswordUsesTheStoredOne)
{
    // The name is given in upper case and still matches. The session then holds the user's stored
    // password, decoded, and not the text that was passed.
    Arranca(Linea("ANA", db->path().toUpper()));
    EXPECT_EQ(ModGlobal::gClaveUsuario, "Clave1");
    EXPECT_EQ(db->count("Control_Acceso"), 1);
}

TEST_F(Inicio, HandOverRulesCanBeTurnedOff)
{
    AjustesInicio a;
    a.traspasoPorNombreDeBase = false;
    SetAjustes(a);
    // The database name as password is then an ordinary (wrong) password, and a user named like
    // the database an ordinary (unknown) user.
    v.respuestas = {{false, "", "", "", ""}};
    // Answers the box of the first refusal; after that the scripted form is cancelled.
    TestOperator().answerMsgBox(1);
    EXPECT_THROW(Arranca(Linea("ANA", db->path())), ProgramTerminated);
    // Called directly after the start-up has ended: with the rule off, the name of the database is
    // looked up like any other user and is not found.
    EXPECT_FALSE(UsuarioValido(db->path(), "x"));
    EXPECT_EQ(db->count("Control_Acceso"), 0);
}

TEST_F(Inicio, UserNamedLikeTheDatabaseIsAcceptedWithAnyPassword)
{
    Arranca(Linea(db->path().toUpper(), "cualquiera"));
    // This user is accepted by name alone and has no row to take the administrator mark from, so
    // the mark keeps its earlier value.
    EXPECT_FALSE(ModGlobal::gDB().gEsAdmin); // unchanged
    EXPECT_EQ(db->count("Control_Acceso"), 1);
}

TEST_F(Inicio, ThreeRefusedAttemptsEndTheProgramWithAuditRows)
{
    v.respuestas = {{true, "ana", "mala1", "", ""}, {true, "ana", "mala2", "", ""}, {true, "nadie", "x", "", ""}};
    // Five boxes: one for the refused command line, one for each of the three refused forms, and
    // the last one before the program ends.
    TestOperator().answerMsgBox(1).answerMsgBox(1).answerMsgBox(1).answerMsgBox(1).answerMsgBox(1);
    // Caught by hand instead of with EXPECT_THROW, because the exit code has to be read from the
    // exception.
    try {
        Arranca(Linea("ana", "mala"));
        FAIL() << "the program did not end";
    } catch (const ProgramTerminated& t) {
        EXPECT_EQ(t.exitCode, SalidaSinSesion);
    }
    const QStringList textos = TestOperator().messages();
    ASSERT_EQ(textos.size(), 5);
    EXPECT_EQ(textos[0], "El usuario o clave en la base de datos es incorrecto!\r\nIntentelo nuevamente");
    EXPECT_EQ(textos[1], "Usuario o Clave incorrecta");
    EXPECT_EQ(textos[3], "Usuario o Clave incorrecta");
    EXPECT_EQ(textos[4], "Demasiados intentos para iniciar sesion!\r\nComuniquese con el administrador de sistemas");
    EXPECT_EQ(TestOperator().titles(), QStringList({"Atencion!", "Atencion", "Atencion", "Atencion", "Atencion!"}));
    EXPECT_EQ(TestOperator().shown()[0].style, MsgBoxStyle::Critical);
    EXPECT_EQ(TestOperator().shown()[1].style, MsgBoxStyle::Information);
    // There is one audit row for each refused form; the refusal of the command line itself leaves
    // none, although four checks failed in all.
    EXPECT_EQ(Auditorias(), 3);
    EXPECT_EQ(db->count("V_MV_CPTEACCIONES", "SYSTEMUSER = 'Intento de inicio de sesion fallido' AND Tipo_accion = 'A'"
                                              " AND IdComplemento = 0"),
              3);
    EXPECT_EQ(db->count("Control_Acceso"), 0);
    // The form was filled from the session each time; the password typed never lands in a row.
    ASSERT_EQ(v.mostrados.size(), 3u);
    EXPECT_EQ(v.mostrados[0].TxtUserId, "ana");
    EXPECT_EQ(v.mostrados[0].TxtUserPassword, "mala");
    // The second form already holds what was typed in the first, so each refusal leaves its text
    // in the session.
    EXPECT_EQ(v.mostrados[1].TxtUserPassword, "mala1");
    EXPECT_EQ(v.mostrados[0].TxtDbName, db->path());
    EXPECT_EQ(v.mostrados[0].TxtServidor, "#SQLITE");
    // The pattern covers "mala", "mala1" and "mala2", that is, the refused passwords of user ana.
    EXPECT_EQ(db->count("V_MV_CPTEACCIONES", "SYSTEMUSER LIKE '%mala%'"), 0);
    // The notice is closed even when the program ends without a session.
    EXPECT_EQ(v.carteles.last(), "cerrar");
}

TEST_F(Inicio, CancellingTheLoginFormEndsTheProgram)
{
    v.respuestas = {{false, "", "", "", ""}};
    TestOperator().answerMsgBox(1);
    EXPECT_THROW(Arranca(Linea("ana", "mala")), ProgramTerminated);
    // Cancelling is not an attempt: the command line was refused, but no audit row is written.
    EXPECT_EQ(Auditorias(), 0);
    EXPECT_EQ(db->count("Control_Acceso"), 0);
}

TEST_F(Inicio, SecondAttemptAccepted)
{
    v.respuestas = {{true, "x", "y", "", ""}, {true, "LUIS", "LUIS", "", ""}};
    // One box for the command line and one for the first form; the second form is accepted and
    // brings none.
    TestOperator().answerMsgBox(1).answerMsgBox(1);
    Arranca(Linea("ana", "mala"));
    EXPECT_EQ(ModGlobal::gUsuarioSistema, "LUIS");
    EXPECT_FALSE(ModGlobal::gDB().gEsAdmin);
    // The refused first form leaves its audit row even though the session opens afterwards.
    EXPECT_EQ(Auditorias(), 1);
    EXPECT_EQ(db->count("Control_Acceso", "Usuario = 'LUIS'"), 1);
}

TEST_F(Inicio, AnotherDatabaseTypedInTheFormIsConnected)
{
    // Here ANA has another password, so what was accepted on the first database is refused on this
    // one.
    TestDb otra("otra.db");
    const ExtUtil u;
    otra.exec(QStringLiteral("INSERT INTO TA_USUARIOS (NOMBRE, PASSWORD, SISTEMA) VALUES ('ANA', '%1', 'KESA')")
                  .arg(u.Codifica("otra")));
    // Accepted against the first database, then checked again on the one typed, where a
    // refusal starts a new series of attempts.
    v.respuestas = {{true, "ana", "Clave1", otra.path(), ""}, {true, "ana", "otra", "", ""}};
    // The boxes are the refusal of the command line on the first database and the refusal of
    // Clave1 on the second.
    TestOperator().answerMsgBox(1).answerMsgBox(1);
    Arranca(Linea("ana", "mala"));
    EXPECT_EQ(ModGlobal::gDB().gDBName, otra.path());
    // The longer text opens a series of attempts, while a refusal within a series gives the short
    // one. Finding it as the second message shows that the count began again.
    EXPECT_EQ(TestOperator().messages().value(1).left(20), "El usuario o clave e");
    ASSERT_EQ(v.mostrados.size(), 2u);
    EXPECT_EQ(v.mostrados[1].TxtDbName, otra.path());
    EXPECT_EQ(otra.count("Control_Acceso"), 1);
    // The first database accepted the user but gets no access row, because the session ended up on
    // the other one.
    EXPECT_EQ(db->count("Control_Acceso"), 0);
}

TEST_F(Inicio, ChangingOnlyTheCaseOfTheDatabaseDoesNotReconnect)
{
    v.respuestas = {{true, "ana", "Clave1", db->path(), "#sqlite"}};
    TestOperator().answerMsgBox(1);
    // The server typed as "#sqlite" equals the current one when case is ignored, so the connection
    // and its name stay as they were.
    Arranca(Linea("ana", "mala"));
    EXPECT_EQ(ModGlobal::gDB().gServidor, "#SQLITE");
    EXPECT_EQ(db->count("Control_Acceso"), 1);
}

TEST_F(Inicio, NoServerAsksForTheConnectionAndCancelEnds)
{
    int preguntas = 0;
    // Stands in for the window that asks for the connection data; false means cancelled. It is
    // asked once, and the program then ends with no box.
    DB_Dll::SetPideParametrosHook([&](ParametrosAcceso&) {
        ++preguntas;
        return false;
    });
    EXPECT_THROW(Arranca("@DbName=x.db; @Usuario=ana; @Password=a;"), ProgramTerminated);
    EXPECT_EQ(preguntas, 1);
    EXPECT_TRUE(TestOperator().shown().empty());
}

TEST_F(Inicio, OracleServerBuildsItsConnectionString)
{
    TestOperator().answerMsgBox(1); // the refused provider's box
    QString conexion;
    // The string is filled in before the connection is tried, so it can be checked although the
    // call throws. The user and password come from the command line here, unlike with the test
    // database, where the database name serves for both.
    EXPECT_THROW(VerificaConexion(false, "@Server=#ORCL; @DbName=TNS1; @Usuario=ana; @Password=pw;", conexion, 3),
                 ProgramTerminated);
    EXPECT_EQ(conexion, "Provider=OraOLEDB.Oracle.1;Data Source=TNS1;User Id=ana;Password=pw;");
    // The leading "#" only marks the kind of server and is dropped from the name kept in the
    // session.
    EXPECT_EQ(ModGlobal::gDB().gServidor, "ORCL");
    // The box never shows the password.
    ASSERT_EQ(TestOperator().messages().size(), 1);
    EXPECT_FALSE(TestOperator().messages()[0].contains("pw;"));
}

TEST_F(Inicio, SectionOfTheComputerIsCutToFiftyCharacters)
{
    const QByteArray antes = qgetenv("COMPUTERNAME"), usuario = qgetenv("USERNAME");
    // The 45 letters, the bar and the 8 letters of the user make 54 characters; the cut to 50
    // leaves only the first four of the user name.
    qputenv("COMPUTERNAME", QByteArray(45, 'p'));
    qputenv("USERNAME", "operador");
    Arranca(Linea("ana", "Clave1"));
    EXPECT_EQ(ModGlobal::gSeccionIni.size(), 50);
    EXPECT_TRUE(ModGlobal::gSeccionIni.startsWith(QString(45, QChar('P')) + "|"));
    EXPECT_EQ(gFlatToolbars.toDouble(), 1.0);
    // These two variables are not covered by TearDown, so the test puts them back itself.
    if (antes.isEmpty()) qunsetenv("COMPUTERNAME");
    else qputenv("COMPUTERNAME", antes);
    if (usuario.isEmpty()) qunsetenv("USERNAME");
    else qputenv("USERNAME", usuario);
}

TEST_F(Inicio, SecondCallWhileConnectedRecordsAnotherRow)
{
    Arranca(Linea("ana", "Clave1"));
    const long primera = ModGlobal::gIdControlAcceso;
    // The connection is already open, so the names in this text are ignored and only a new access
    // row is added, with a higher number.
    Arranca("@Server=otro; @DbName=otra;"); // not read: the connection is kept
    EXPECT_EQ(ModGlobal::gDB().gDBName, db->path());
    EXPECT_EQ(db->count("Control_Acceso"), 2);
    EXPECT_GT(ModGlobal::gIdControlAcceso, primera);
}

TEST_F(Inicio, IniDefaultsCommandText)
{
    const ExtUtil u;
    AjustesInicio a;
    // Used when the INI file has no password for the station. The other items take their own
    // defaults, and the text is compared whole, blanks included.
    a.clavePorDefecto = "defecto";
    SetAjustes(a);
    const QString texto = LineaComandoDesdeIni();
    EXPECT_EQ(texto, "@server=; @dbname= ; @usuario= VekWare; @Password= defecto; @ParametroAdicional=; @Caja=1;rivo@");
}

// The station's password for the command text, kept in the INI file in the old encoded form: read,
// and written anew sealed with the installation's key, which reads the same.
TEST_F(Inicio, IniPasswordOfTheOldFormIsReadAndKeptSealed)
{
    const ExtIni ini;
    const ExtSistema sis;
    // The section has to be built exactly as the reader builds it, with the computer and user
    // names in upper case and the suffix as written, or the value stored below would not be found.
    const QString seccion = sis.NombreEquipo().toUpper() + "|" + sis.UsuarioEquipo().toUpper() + "BaseDeDatos";
    ASSERT_TRUE(ini.GrabaIni("ZM400qt.INI", seccion, "UserPassWord", gExtUtil().Codifica("s3creta")));
    // This first read also rewrites the stored value, so the check of the file has to come after
    // it.
    EXPECT_TRUE(LineaComandoDesdeIni().contains("@Password= s3creta;")) << LineaComandoDesdeIni().toStdString();
    const QString guardada = ini.LeeIni("ZM400qt.INI", seccion, "UserPassWord");
    EXPECT_TRUE(guardada.startsWith("S1:")) << guardada.toStdString();
    // The second read starts from the rewritten form, which shows that both forms give the same
    // password.
    EXPECT_TRUE(LineaComandoDesdeIni().contains("@Password= s3creta;"));
}

// ---- the user check ---------------------------------------------------------------------------------------

TEST_F(Inicio, UserCheck)
{
    // The check looks users up through the session's connection, so a session has to be open
    // first.
    Arranca(Linea("ana", "Clave1"));
    struct Caso {
        const char* usuario;
        const char* clave;
        bool valido;
    };
    const Caso casos[] = {
        {"ana", "clave1", true},    // the password without regard to case
        {" ANA ", "Clave1", true},  // the name trimmed for the lookup
        {"ana", "Clave", false},
        {"LUIS", "luis", true},     // the second system code
        {"EVA", "eva", false},      // another system's user
        {"nadie", "", false},
        {"x' OR '1'='1", "", false}, // a name is a value, never SQL
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.usuario);
        EXPECT_EQ(UsuarioValido(c.usuario, c.clave), c.valido);
    }
    UsuarioValido(" ANA ", "mala");
    // The name becomes the session user even when the password is wrong, and it keeps its blanks
    // although the lookup trims them. A caller that tries a name therefore changes the session.
    EXPECT_EQ(ModGlobal::gUsuarioSistema, " ANA "); // untrimmed, whatever the password gave
    EXPECT_TRUE(ModGlobal::gDB().gEsAdmin);
    // Under the personnel program's name only its own system counts.
    ModGlobal::SetNombreEjecutable("HALVEC");
    // The same name and password that were accepted above are refused now, because that row
    // belongs to another system.
    EXPECT_FALSE(UsuarioValido("ana", "Clave1"));
    db->exec("INSERT INTO TA_USUARIOS (NOMBRE, PASSWORD, SISTEMA) VALUES ('ana', '" + ExtUtil().Codifica("h") + "', 'HALVEC')");
    // Both rows match the name without regard to case, and the one of this system is the one that
    // decides.
    EXPECT_TRUE(UsuarioValido("ana", "h"));
}

} // namespace

} // namespace test_inicio
