#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include "DB_Dll.h"
#include "ExtIni.h"
#include "ModErrores.h"
#include "ModConfiguracion.h"
#include "ModGlobal.h"
#include "ProgramError.h"
#include "ScriptedOperator.h"
#include "TestDb.h"

namespace test_turno_principal {

namespace {

// The main database of this station, and another station's raw connection to the same file.
class TurnoPrincipal : public ::testing::Test {
protected:
    void SetUp() override
    {
        ModGlobal::ResetSessionGlobals();
        TestOperator().clear();
        db.exec("CREATE TABLE CONTADOR (N INTEGER); INSERT INTO CONTADOR VALUES (0);");
        db.provider()->close();
        sqlite3_open_v2(db.path().toUtf8().constData(), &otra, SQLITE_OPEN_READWRITE, nullptr);
    }
    void TearDown() override
    {
        EXPECT_TRUE(TestOperator().allAnswersUsed());
        TestOperator().clear();
        ModGlobal::ResetSessionGlobals();
        sqlite3_close(otra);
    }
    void enOtra(const char* sql) { ASSERT_EQ(sqlite3_exec(otra, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; }
    void abre(bool muestraError)
    {
        DB_Dll& m = ModGlobal::gDB();
        m.gServidor = "#SQLITE";
        m.gDBName = db.path();
        m.OpenServerADODB(false, 3,
                          "PROVIDER=SQLOLEDB;Server=#SQLITE;Database =" + db.path() + ";UId=a;Pwd=a;Connect Timeout=1;",
                          false, muestraError);
    }

    // The installation's wait before the question, 1 s here (the command time-out being far
    // longer), in a program folder of the case's own.
    struct EsperaCorta {
        QTemporaryDir programa;
        const QByteArray anterior = qgetenv("TARVEL_PROGRAM_DIR");
        EsperaCorta()
        {
            qputenv("TARVEL_PROGRAM_DIR", programa.path().toUtf8());
            ExtIni().GrabaIni("ZM400qt.INI", "Conexiones", "EsperaBloqueo", "1");
        }
        ~EsperaCorta()
        {
            if (anterior.isEmpty()) qunsetenv("TARVEL_PROGRAM_DIR");
            else qputenv("TARVEL_PROGRAM_DIR", anterior);
        }
    };

    // The connection open with a long command time-out, while the other station holds the write lock.
    DB_Dll& AbreConLaOtraEscribiendo()
    {
        abre(false);
        DB_Dll& m = ModGlobal::gDB();
        EXPECT_TRUE(m.gOpenFlag);
        m.gCnn->setCommandTimeout(600);
        enOtra("BEGIN IMMEDIATE; UPDATE CONTADOR SET N = 5;");
        return m;
    }

    TestDb db{"empresa.db"};
    sqlite3* otra = nullptr;
};

} // namespace

// At start a database another station holds is said to be in use, and tried again at the word;
// it is never the login's fault.
TEST_F(TurnoPrincipal, ALockedDatabaseAtStartIsInUseNotALoginFault)
{
    enOtra("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE CONTADOR SET N = 1;");
    TestOperator().expectMsgBox(QString::fromUtf8("La base de datos empresa está en uso por otra estación"),
                                MsgBoxResult::Yes, [&] {
                                    enOtra("COMMIT");
                                    sqlite3_close(otra);
                                    otra = nullptr;
                                });
    abre(true);
    EXPECT_TRUE(ModGlobal::gDB().gOpenFlag);
    ASSERT_EQ(TestOperator().messages().size(), 1);
    EXPECT_FALSE(TestOperator().messages().at(0).contains("Verifique el Usuario"));
    EXPECT_FALSE(TestOperator().messages().at(0).contains("locked"));
    EXPECT_EQ(ModGlobal::gDB().gCnn->query("SELECT N FROM CONTADOR")->value(0).toInt(), 1);
}

// A write of this station while another holds the lock past the wait is one question, asked with
// no transaction open; trying again after the other finished writes, giving up writes nothing and
// no error treatment speaks of it again.
TEST_F(TurnoPrincipal, AWriteWaitingTooLongIsOneQuestionAndRunsAgainAtTheWord)
{
    abre(false);
    DB_Dll& m = ModGlobal::gDB();
    ASSERT_TRUE(m.gOpenFlag);
    m.gCnn->setCommandTimeout(1);
    enOtra("BEGIN IMMEDIATE; UPDATE CONTADOR SET N = 5;");
    TestOperator().expectMsgBox(QString::fromUtf8("está en uso por otra estación y no se pudo escribir en ella"),
                                MsgBoxResult::Retry, [&] {
                                    EXPECT_FALSE(m.gCnn->inTransaction());
                                    enOtra("COMMIT");
                                });
    m.EjecutaConsultaSQL("BEGIN TRANSACTION UPDATE CONTADOR SET N = N + 1 COMMIT TRANSACTION");
    EXPECT_FALSE(m.FalloUltimaSentencia) << m.UltimoError.description().toStdString();
    EXPECT_EQ(m.gCnn->query("SELECT N FROM CONTADOR")->value(0).toInt(), 6);

    enOtra("BEGIN IMMEDIATE; UPDATE CONTADOR SET N = 9;");
    TestOperator().expectMsgBox(QString::fromUtf8("está en uso"), MsgBoxResult::Cancel);
    try {
        m.gCnn->beginTransaction();
        FAIL();
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.number(), ErrNumber::AlreadyTold);
        EXPECT_EQ(ModErrores::MuestraError(e), MsgBoxResult::Abort);
        EXPECT_EQ(ModErrores::TratamientoErroresComun(e), MsgBoxResult::Abort);
    }
    enOtra("ROLLBACK");
    EXPECT_EQ(TestOperator().messages().size(), 2);
    EXPECT_EQ(m.gCnn->query("SELECT N FROM CONTADOR")->value(0).toInt(), 6);
}

// A setting written at the start (GrabaCfg) while another station holds the file is asked about
// after the installation's wait, as a save is, not after the whole command time-out with an error
// box; the answer to try again writes it once the other is done, Cancel writes nothing.
TEST_F(TurnoPrincipal, ASettingWrittenWhileTheFileIsHeldIsAskedAboutAfterTheWait)
{
    const EsperaCorta espera;
    DB_Dll& m = AbreConLaOtraEscribiendo();
    TestOperator().expectMsgBox(QString::fromUtf8("está en uso por otra estación y no se pudo escribir en ella"),
                                MsgBoxResult::Retry, [&] { enOtra("COMMIT"); });
    ModConfiguracion::GrabaCfg("PRUEBA_INICIO", "SI");
    EXPECT_EQ(m.gCnn->query("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'PRUEBA_INICIO'")->value(0).toString(), "SI");
    enOtra("BEGIN IMMEDIATE; UPDATE CONTADOR SET N = 6;");
    TestOperator().expectMsgBox(QString::fromUtf8("está en uso"), MsgBoxResult::Cancel);
    ModConfiguracion::GrabaCfg("PRUEBA_INICIO", "NO");
    enOtra("ROLLBACK");
    EXPECT_EQ(TestOperator().messages().size(), 2) << TestOperator().messages().join("|").toStdString();
    EXPECT_EQ(m.gCnn->query("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'PRUEBA_INICIO'")->value(0).toString(), "SI");
    EXPECT_FALSE(m.gCnn->inTransaction());
}

// A write waiting for another station's lock keeps the program's windows painted and says so in a
// window of its own; after the wait the installation sets (1 s here, the command time-out being
// far longer) it asks whether to keep waiting, with the window gone and no transaction open, and
// Cancel drops the action whole.
TEST_F(TurnoPrincipal, AWriteWaitingForAnotherStationSaysSoAndAsksAfterTheSetWait)
{
    const EsperaCorta espera;
    DB_Dll& m = AbreConLaOtraEscribiendo();
    // Seen while the wait goes on: a timer of the program fires, and the window says what it waits for.
    QStringList vistos;
    QTimer mira;
    // A timer's own write meanwhile (the program's timers run during the wait) gives way at once,
    // with nothing to show; its reads go on.
    int cedidas = 0, leidas = 0;
    QObject::connect(&mira, &QTimer::timeout, [&] {
        try {
            m.gCnn->beginTransaction();
            ADD_FAILURE() << "a second write began during the wait";
        } catch (const ProgramError& e) {
            cedidas += e.number() == ErrNumber::AlreadyTold;
        }
        leidas += m.gCnn->query("SELECT N FROM CONTADOR")->value(0).toInt() == 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == "EsperaOtraEstacion")
                for (QLabel* l : w->findChildren<QLabel*>()) vistos << l->text();
    });
    mira.start(100);
    TestOperator().expectMsgBox(QString::fromUtf8("¿Desea seguir esperando?"), MsgBoxResult::Cancel, [&] {
        EXPECT_FALSE(m.gCnn->inTransaction());
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_FALSE(w->isVisible() && w->objectName() == "EsperaOtraEstacion");
    });
    m.EjecutaConsultaSQL("BEGIN TRANSACTION UPDATE CONTADOR SET N = N + 1 UPDATE CONTADOR SET N = N * 10 COMMIT TRANSACTION");
    mira.stop();
    EXPECT_TRUE(m.FalloUltimaSentencia);
    ASSERT_FALSE(vistos.isEmpty());
    EXPECT_GT(cedidas, 0);
    EXPECT_EQ(leidas, cedidas);
    EXPECT_TRUE(vistos.last().contains(QString::fromUtf8("La base de datos empresa está en uso por otra estación")))
        << vistos.last().toStdString();
    EXPECT_EQ(TestOperator().messages().size(), 1) << TestOperator().messages().join("|").toStdString();
    enOtra("ROLLBACK");
    EXPECT_EQ(m.gCnn->query("SELECT N FROM CONTADOR")->value(0).toInt(), 0);
}

// A read that fails while this station holds a write transaction goes to the write's own
// treatment (thrown), which asks once the transaction is undone; outside one it is asked at once.
TEST_F(TurnoPrincipal, AReadFailingInsideAWriteIsThrownNotAskedAbout)
{
    abre(false);
    DB_Dll& m = ModGlobal::gDB();
    ASSERT_TRUE(m.gOpenFlag);
    struct Caso {
        const char* lectura;
        std::function<void()> lee;
    };
    const Caso casos[] = {
        {"AbrirRecordset", [&] {
             RecordsetPtr rs;
             m.AbrirRecordset(QStringLiteral("SELECT NADA FROM NO_EXISTE"), rs);
         }},
        {"DatosTabla", [&] { m.DatosTabla(QStringLiteral("NO_EXISTE"), QStringLiteral("1"), QStringLiteral("NADA"), QStringLiteral("ID")); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.lectura);
        m.gCnn->beginTransaction();
        m.gCnn->execute(QStringLiteral("UPDATE CONTADOR SET N = N + 1"));
        EXPECT_THROW(c.lee(), ProgramError);
        EXPECT_TRUE(TestOperator().shown().empty());
        m.gCnn->rollbackTransaction();

        TestOperator().clear();
        TestOperator().expectMsgBox("", MsgBoxResult::Abort);
        EXPECT_NO_THROW(c.lee());
        EXPECT_EQ(TestOperator().shown().size(), 1u);
        TestOperator().clear();
    }
    EXPECT_EQ(m.gCnn->query("SELECT N FROM CONTADOR")->value(0).toInt(), 0);
}

} // namespace test_turno_principal
