/*
 * Checks the access record that a program run leaves in Control_Acceso, from entry to shutdown.
 * RegistraIngresoTarea inserts a row and keeps its ID in gIdControlAcceso; RegistraEgreso later
 * uses that ID to stamp EGRESO, and LiberaObjetosGlobales does so before it drops the connection.
 * The tests set the user and login in the session globals, call these functions and read the table
 * back through the fixture's db. The rest covers small helpers for server names, elapsed time and
 * the scale label mask.
 */
#include <QDateTime>

#include "CfgTestFixture.h"
#include "ExtSistema.h"
#include "ModSesion.h"

namespace test_sesion {

using namespace ModSesion;

namespace {

// Adds menu rows and a start time to the configuration fixture. No user has a task at first; a
// test that needs one inserts it into TA_TAREAS.
class Sesion : public CfgTest {
protected:
    void SetUp() override
    {
        // The base comes first because db, used below, belongs to it. TearDown goes the other way
        // round.
        CfgTest::SetUp();
        ResetModSesion();
        m_antes = QDateTime::currentDateTime();
        // M1 and M2 both name the program in Proceso, in different letter case, and M3 does not.
        // This lets a test check the match and which row wins.
        db->exec("INSERT INTO TA_MENU (Clave, Proceso, Nombre) VALUES ('M1', 'shell:Tarvel', 'Planilla de articulos'),"
                 " ('M2', 'TARVEL.EXE BORRADOR', 'Borrador de precios'), ('M3', 'Artorn', 'Maestro')");
    }
    void TearDown() override
    {
        ResetModSesion();
        CfgTest::TearDown();
    }
    // The texts of the minute before the call and of now (the call may cross a minute).
    QStringList Momento() const
    {
        const QDateTime ahora = QDateTime::currentDateTime();
        return {m_antes.toString("dd/MM/yy HH:mm"), ahora.toString("dd/MM/yy HH:mm")};
    }
    // Reads the row with the highest ID, which is the one the latest call inserted, so a test can
    // register several times and check each result in turn.
    QString Campo(const QString& campo)
    {
        return db->scalar("SELECT " + campo + " FROM Control_Acceso ORDER BY ID DESC LIMIT 1").toString();
    }
    QDateTime m_antes;
};

// The apostrophe in the user is doubled inside the SQL text, so it cannot end the value. A program
// called "tarvel2" is searched as "TARVEL", while "Tarvel" passes unchanged.
TEST_F(Sesion, TaskStatementKeepsValuesAsValues)
{
    EXPECT_EQ(SentenciaTarea("O'Hara", "Tarvel"),
              "SELECT TA_TAREAS.USUARIO, TA_MENU.Proceso, TA_MENU.Clave, TA_MENU.Nombre FROM TA_TAREAS with(nolock) "
              "INNER JOIN TA_MENU with(nolock) ON TA_TAREAS.TAREA = TA_MENU.Clave WHERE TA_TAREAS.USUARIO = 'O''Hara' "
              "AND TA_MENU.Proceso LIKE '%Tarvel%'");
    EXPECT_EQ(ClavePrograma("tarvel2"), "TARVEL");
    EXPECT_EQ(ClavePrograma("Tarvel"), "Tarvel");
}

// An empty program name comes back filled with "Tarvel". Of the user's three tasks M1 and M2 match
// it, and the row takes the name of M1 in capitals. NombreUsuario keeps the user as typed, while
// Usuario is in capitals.
TEST_F(Sesion, RowWithTheUsersTask)
{
    db->exec("INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES ('ana', 'M1'), ('ana', 'M2'), ('ana', 'M3')");
    ModGlobal::gUsuarioSistema = "ana";
    QString programa;
    RegistraIngresoTarea(programa);
    EXPECT_EQ(programa, "Tarvel");
    ASSERT_EQ(db->count("Control_Acceso"), 1);
    EXPECT_EQ(Campo("Maquina"), ExtSistema().NombreEquipo().trimmed().toUpper());
    EXPECT_EQ(Campo("Usuario"), "ANA");
    EXPECT_EQ(Campo("NombreUsuario"), "ana");
    EXPECT_EQ(Campo("Formulario"), "TARVEL");
    EXPECT_EQ(Campo("Tarea"), "PLANILLA DE ARTICULOS"); // the first of the two rows that name the program
    EXPECT_TRUE(db->scalar("SELECT EGRESO FROM Control_Acceso").isNull());
    // The suite's text form, "dd/mm/yy hh:mm", of that moment.
    EXPECT_TRUE(Momento().contains(Campo("Ingreso"))) << Campo("Ingreso").toStdString();
    EXPECT_EQ(ModGlobal::gIdControlAcceso, db->scalar("SELECT ID FROM Control_Acceso").toLongLong());
}

// With no task row the login decides the text: a login equal to the database name in capitals, or
// the supervisor one, gives "TARVEL", and another gives an empty text. A row is written in all
// three cases.
TEST_F(Sesion, TaskTextWithoutATaskRow)
{
    struct Caso {
        const char* login;
        const char* tarea;
    };
    DB_Dll& m = ModGlobal::gDB();
    const Caso casos[] = {{"", "TARVEL"},                       // the database-named login (set below)
                          {"supervisor vekware mc", "TARVEL"},
                          {"otro", ""}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.login);
        // The empty login in the table stands for the database name, which is known only at run
        // time.
        m.gUsuario = *c.login ? QString::fromUtf8(c.login) : m.gDBName.toUpper();
        ModGlobal::gUsuarioSistema = "luis";
        RegistraIngresoTarea(QString());
        EXPECT_EQ(Campo("Tarea"), c.tarea);
    }
    EXPECT_EQ(db->count("Control_Acceso"), 3);
}

// Here apostrophes are dropped, not doubled as in the task statement: "O'Hara" is stored as
// "OHARA" and "OHara".
TEST_F(Sesion, EmptyUserTakesTheLoginAndApostrophesAreRemoved)
{
    ModGlobal::gDB().gUsuario = "login";
    ModGlobal::gUsuarioSistema.clear();
    RegistraIngresoTarea(QString());
    EXPECT_EQ(Campo("Usuario"), "LOGIN");
    ModGlobal::gUsuarioSistema = "O'Hara";
    RegistraIngresoTarea(QString());
    EXPECT_EQ(Campo("Usuario"), "OHARA");
    EXPECT_EQ(Campo("NombreUsuario"), "OHara");
}

// The counterpart of the calls with an empty program name, which write a row even when the user
// has no task.
TEST_F(Sesion, MainMenuProgramWritesNoRowWithoutATask)
{
    ModGlobal::gUsuarioSistema = "ana";
    RegistraIngresoTarea(QStringLiteral("zm400qt"));
    EXPECT_EQ(db->count("Control_Acceso"), 0);
}

TEST_F(Sesion, ScriptServiceAndFailedInsert)
{
    QStringList recibido;
    // When this service is set, the insert goes to it as a list of two statements, the second one
    // empty. Returning false reports a failed insert.
    ServiciosVentanas().EjecutaScript = [&](const QStringList& s) {
        recibido = s;
        return false;
    };
    ModGlobal::gUsuarioSistema = "ana";
    ModGlobal::gIdControlAcceso = 41;
    RegistraIngresoTarea(QString());
    ASSERT_EQ(recibido.size(), 2);
    EXPECT_TRUE(recibido[0].startsWith("INSERT INTO Control_Acceso (Maquina,Usuario,Formulario,Tarea,Ingreso,NombreUsuario)"
                                       " VALUES ("));
    EXPECT_TRUE(recibido[1].isEmpty());
    EXPECT_EQ(ModGlobal::gIdControlAcceso, 41); // unchanged by a failed insert
}

TEST_F(Sesion, EndStampOnlyOnTheRunsOwnOpenRow)
{
    // One open row of another user and one closed row, both present before the run's own, show
    // that the stamp goes by ID and not to whatever is open.
    db->exec("INSERT INTO Control_Acceso (Usuario, EGRESO) VALUES ('otro', NULL), ('cerrada', '2026-01-01T00:00:00')");
    ModGlobal::gUsuarioSistema = "ana";
    RegistraIngresoTarea(QString());
    const long propia = ModGlobal::gIdControlAcceso;
    RegistraEgreso();
    EXPECT_FALSE(db->scalar(QString("SELECT EGRESO FROM Control_Acceso WHERE ID = %1").arg(propia)).isNull());
    EXPECT_TRUE(db->scalar("SELECT EGRESO FROM Control_Acceso WHERE Usuario = 'otro'").isNull());
    const QString primera = db->scalar(QString("SELECT EGRESO FROM Control_Acceso WHERE ID = %1").arg(propia)).toString();
    // An old date replaces the stamp so that a second write would show. The second RegistraEgreso
    // must leave 2020 in place, since the row is already closed.
    db->exec(QString("UPDATE Control_Acceso SET EGRESO = '2020-01-01T00:00:00' WHERE ID = %1").arg(propia));
    RegistraEgreso();
    EXPECT_EQ(db->scalar(QString("SELECT EGRESO FROM Control_Acceso WHERE ID = %1").arg(propia)).toString(),
              "2020-01-01T00:00:00");
    EXPECT_EQ(db->scalar("SELECT EGRESO FROM Control_Acceso WHERE Usuario = 'cerrada'").toString(), "2026-01-01T00:00:00");
    EXPECT_FALSE(primera.isEmpty());
}

TEST_F(Sesion, EndStampFailureIsShownAndShutDownGoesOn)
{
    // An ID is needed for the stamp to be tried at all, and the dropped table then makes it fail.
    // The windows must still be released once and the connection dropped.
    ModGlobal::gIdControlAcceso = 5;
    db->exec("DROP TABLE Control_Acceso");
    TestOperator().answerMsgBox(1);
    int liberados = 0;
    ServiciosVentanas().LiberaObjetosVentanas = [&] { ++liberados; };
    LiberaObjetosGlobales();
    ASSERT_EQ(TestOperator().shown().size(), 1u);
    EXPECT_EQ(TestOperator().shown()[0].title, "Tarvel");
    EXPECT_EQ(liberados, 1);
    EXPECT_FALSE(ModGlobal::HayDB());
}

// The stamp needs the connection, so it has to be written before the release. The fixture's db can
// still read the table afterwards.
TEST_F(Sesion, ShutDownStampsAndReleases)
{
    ModGlobal::gUsuarioSistema = "ana";
    RegistraIngresoTarea(QString());
    LiberaObjetosGlobales();
    EXPECT_FALSE(ModGlobal::HayDB());
    EXPECT_EQ(db->count("Control_Acceso", "EGRESO IS NOT NULL"), 1);
    // Both stamps in the text form the suite's other programs read.
    EXPECT_TRUE(Momento().contains(Campo("Ingreso"))) << Campo("Ingreso").toStdString();
    EXPECT_TRUE(Momento().contains(Campo("EGRESO"))) << Campo("EGRESO").toStdString();
    // A fresh instance is not connected.
    EXPECT_FALSE(ModGlobal::gDB().gOpenFlag);
}

// The host is what follows the first slash, if there is one, up to the colon: "a/b/c:1" gives
// "b/c". An instance name after a backslash stays.
TEST(ObtieneIP, HostOfAServerText)
{
    const std::pair<const char*, const char*> casos[] = {
        {"SRV01/192.168.0.10:1433", "192.168.0.10"}, {"SRV01:1433", "SRV01"}, {"SRV01\\SQLEXPRESS", "SRV01\\SQLEXPRESS"},
        {"", ""}, {"/", ""}, {"a/b/c:1", "b/c"}, {"#SQLITE", "#SQLITE"}};
    for (const auto& [servidor, host] : casos) EXPECT_EQ(ObtieneIP(servidor), host) << servidor;
}

TEST(Rendimiento, ElapsedSeconds)
{
    EXPECT_FLOAT_EQ(SegundosTranscurridos(100.0f, 102.5f), 2.5f);
    EXPECT_FLOAT_EQ(SegundosTranscurridos(100.0f, 100.005f), 0.0f);
    EXPECT_FLOAT_EQ(SegundosTranscurridos(86399.0f, 1.0f), 2.0f); // midnight passed
    QStringList vistos;
    SetLogRendimientoObservador([&](const QString& e, const QString& d) { vistos << e + ":" + d; });
    LogRendimiento("paso", Timer(), "detalle");
    // Taking the observer away before the next call keeps that entry out of vistos, so the list
    // must hold just the first one.
    SetLogRendimientoObservador({});
    LogRendimiento("nadie lo ve", Timer());
    EXPECT_EQ(vistos, QStringList({"paso:detalle"}));
}

// Without a TIPOEAN row the result is 5 and the mask is empty. With one, the mask is stored
// without its outer blanks and the result is 4.
TEST_F(Sesion, ScaleLabelMask)
{
    EXPECT_EQ(CargaTipoEAN(), 5);
    EXPECT_EQ(gTipoEAN, "");
    db->exec("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'TIPOEAN', ' 20CCCCPPPPPD ')");
    EXPECT_EQ(CargaTipoEAN(), 4);
    EXPECT_EQ(gTipoEAN, "20CCCCPPPPPD");
}

} // namespace

} // namespace test_sesion
