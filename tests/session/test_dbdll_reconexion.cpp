/*
 * Drives the database class through lost connections, for queries, for action statements and for
 * lookups. Each test scripts a failure on the provider double, sets how many reopenings are to
 * fail and queues the operator's answers, then runs a statement on the global connection. The
 * answers have to be queued beforehand, because the boxes appear inside the call under test. The
 * outcome is read from counters of reopenings and pauses, from the boxes shown and from the rows
 * that really reached the database.
 */
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "ConexionFactory.h"
#include "DB_Dll.h"
#include "ModGlobal.h"
#include "Operator.h"
#include "ProveedorDoble.h"
#include "ScriptedOperator.h"
#include "TestDb.h"
#include "frmReconectar.h"

namespace test_dbdll_reconexion {

namespace {

// The number alone does not decide the treatment: the tests pair it with 08S01 for a lost
// connection and with 42000 or 22001 for a statement that failed on a live one.
constexpr long EFail = ErrNumber::ProviderFailure;

// Both questions are compared whole, so the line ends and blanks inside them count. The query box
// names only the server, while the action box names the database too.
const QString kPreguntaConsulta = "SE PERDIO LA CONEXION CON EL SERVIDOR. (SRV-CENTRAL) \r\n\r\n"
                                  "Queres que intentemos reconectar (Si) \r\no cerrar la aplicacion (No)?";
const QString kPreguntaAccion = "\r\n\r\n\r\nSe perdio la conexion con la base de datos EMPRESA\r\n Servidor SRV-CENTRAL"
                                "\r\n\r\nElija SI para reintentar conectarse\r\nElija NO para cerrar la aplicacion"
                                "\r\n\r\n\r\n";

// The main connection on a provider double over a real database; every reopen goes to the
// double, and the pauses of the reconnection window are recorded instead of waited.
class ReconexionTest : public ::testing::Test {
protected:
    // The session is reset first so that nothing set by an earlier test reaches the connection
    // configured here. The two users inserted are the source of the 2 expected wherever a
    // statement has no filter.
    void SetUp() override
    {
        ModGlobal::ResetSessionGlobals();
        tdb = std::make_unique<TestDb>();
        tdb->exec("INSERT INTO TA_USUARIOS (NOMBRE, SISTEMA, UNEGOCIO) VALUES ('ana', 'KESA', '   1'), "
                  "('beto', 'KESA', '   2')");
        d = std::make_shared<ProveedorDoble>(tdb->provider());
        // Whatever connection string is asked for, the same double comes back, so its scripted
        // failures, its counters and its data last across reopenings. The first connection is
        // handed over directly further down and does not pass through here, which is why aperturas
        // counts reopenings only.
        SetFabricaProveedor([this](const QString&) {
            d->reabre();
            return std::static_pointer_cast<DbProvider>(d);
        });
        // The counter goes up before the callback runs, so a callback sees 1 during the first
        // pause. ReintentarEmpiezaOtroCicloDeDiezIntentos chooses its steps by that number.
        DB_Dll::SetEsperaReconexion([this](frmReconectar* v, int ms) {
            ++esperas;
            EXPECT_EQ(ms, 500);
            if (alEsperar) alEsperar(v);
        });
        DB_Dll& db = ModGlobal::gDB();
        db.AsignarConexion(d, "PROVIDER=SQLOLEDB;Server=#SQLITE;Database =" + tdb->path()
                                  + ";UId=EMPRESA;Pwd=EMPRESA;Connect Timeout=5;");
        // Fixed names for the messages, so the expected texts do not depend on the path of the
        // test database.
        db.gServidor = "SRV-CENTRAL";
        db.gDBName = "EMPRESA";
        db.ArchivoErrores(tdb->dir() + "/KXERR.LOG");
    }
    void TearDown() override
    {
        // The factory and the pause hook capture this fixture, so they are removed before it goes
        // away. The double is released ahead of the database because it works over that database's
        // provider.
        SetFabricaProveedor({});
        DB_Dll::SetEsperaReconexion({});
        ModGlobal::ResetSessionGlobals();
        d.reset();
        tdb.reset();
    }
    DB_Dll& db() { return ModGlobal::gDB(); }
    // Gives -1 for a null recordset, so that a missing recordset is not mistaken for an empty one,
    // which gives 0.
    int filas(RecordsetPtr rs) { return rs ? rs->recordCount() : -1; }

    std::unique_ptr<TestDb> tdb;
    std::shared_ptr<ProveedorDoble> d;
    int esperas = 0;
    // Runs inside each pause with the live window, which lets a test look at its controls or press
    // its buttons halfway through a reconnection.
    std::function<void(frmReconectar*)> alEsperar;
};

const QString kConsulta = "SELECT NOMBRE FROM TA_USUARIOS";

// ---- queries: the lost-connection question and the reconnection window ------------------------------

TEST_F(ReconexionTest, ConsultaReabreEnSilencio)
{
    // Each number costs one reopening, after which the same query gives its rows with no box
    // shown; two rounds make the 2 openings checked below.
    for (long numero : {3704L, 3709L}) {
        d->falla(numero, 0, QString(), true);
        RecordsetPtr rs;
        db().AbrirRecordset(kConsulta, rs);
        EXPECT_EQ(filas(rs), 2) << numero;
        EXPECT_FALSE(db().FalloUltimaSentencia);
    }
    EXPECT_EQ(d->aperturas, 2);
    EXPECT_TRUE(TestOperator().shown().empty());
    EXPECT_EQ(d->commandTimeout(), 10);
}

TEST_F(ReconexionTest, ConsultaPreguntaSiYLaVentanaReconecta)
{
    // The same error that an action statement meets in AccionPreguntaSiYReconecta, but a query
    // leads to another question and to the reconnection window.
    d->falla(EFail, 11, "08S01", true);
    d->aperturasFallidas = 2; // the quiet reopen and the window's first attempt
    alEsperar = [](frmReconectar* v) {
        ASSERT_NE(v, nullptr);
        EXPECT_TRUE(v->isVisible());
        EXPECT_EQ(v->windowTitle(), "Intentando reconectar con el servidor...");
        EXPECT_EQ(v->lblMensaje->text(), "Intentando reconectar con el servidor...\r\nAbrirRecordset");
        EXPECT_EQ(v->prgIntentos->value(), 10);
        // The retry button stays disabled while a cycle of attempts is running.
        EXPECT_FALSE(v->CmdReintentar->isEnabled());
        EXPECT_EQ(v->cmdCancelar->text(), "Cerrar Sistema");
    };
    TestOperator().answerMsgBox(MsgBoxResult::Yes);
    RecordsetPtr rs;
    db().AbrirRecordset(kConsulta, rs);
    EXPECT_EQ(filas(rs), 2);
    ASSERT_EQ(TestOperator().messages().size(), 1);
    EXPECT_EQ(TestOperator().messages()[0], kPreguntaConsulta);
    EXPECT_EQ(TestOperator().titles()[0], "Conexion a la base de datos");
    EXPECT_EQ(TestOperator().shown()[0].style, MsgBoxStyle::YesNo + MsgBoxStyle::Critical + MsgBoxStyle::EscapeIsDefault);
    // The quiet reopening fails and the operator says yes; the window's first attempt fails and
    // pauses, and the second succeeds. That makes three openings and a single pause, with the bar
    // at 10 during it.
    EXPECT_EQ(esperas, 1);
    EXPECT_EQ(d->aperturas, 3);
    EXPECT_TRUE(db().gOpenFlag);
}

TEST_F(ReconexionTest, ConsultaPreguntaNoTerminaElPrograma)
{
    d->falla(3709, 0, QString(), true);
    // A negative count makes the reopenings fail until the test changes it.
    d->aperturasFallidas = -1;
    TestOperator().answerMsgBox(MsgBoxResult::No);
    RecordsetPtr rs;
    // The end of the program arrives as an exception, so the test can go on and check that the
    // window did not pause even once.
    EXPECT_THROW(db().AbrirRecordset(kConsulta, rs), ProgramTerminated);
    EXPECT_EQ(esperas, 0);
}

TEST_F(ReconexionTest, CerrarSistemaEnLaVentanaTerminaElPrograma)
{
    d->falla(3704, 0, QString(), true);
    d->aperturasFallidas = -1;
    // The click comes during the first pause and takes effect before another one, hence exactly
    // one pause in all.
    alEsperar = [](frmReconectar* v) { v->cmdCancelar->click(); };
    TestOperator().answerMsgBox(MsgBoxResult::Yes);
    RecordsetPtr rs;
    EXPECT_THROW(db().AbrirRecordset(kConsulta, rs), ProgramTerminated);
    EXPECT_EQ(esperas, 1);
}

TEST_F(ReconexionTest, ReintentarEmpiezaOtroCicloDeDiezIntentos)
{
    d->falla(3704, 0, QString(), true);
    d->aperturasFallidas = -1;
    int progresoAlFinal = -1;
    frmReconectar* ventana = nullptr;
    alEsperar = [&](frmReconectar* v) {
        ventana = v;
        if (esperas == 1) {
            EXPECT_EQ(v->prgIntentos->value(), 10);
            // The window keeps this button disabled during a cycle, and click() on a disabled Qt
            // button does nothing, so it has to be enabled by hand first.
            v->CmdReintentar->setEnabled(true);
            v->CmdReintentar->click();
        }
        // The third pause is the second of the new cycle, so the bar reads 20; had the click not
        // started the count again it would read 30. Clearing the failure count lets the next
        // attempt succeed and ends the loop.
        if (esperas == 3) {
            progresoAlFinal = v->prgIntentos->value();
            d->aperturasFallidas = 0;
        }
    };
    TestOperator().answerMsgBox(MsgBoxResult::Yes);
    RecordsetPtr rs;
    db().AbrirRecordset(kConsulta, rs);
    EXPECT_EQ(filas(rs), 2);
    // quiet reopen, one attempt of the first cycle, three of the second (the last succeeds)
    EXPECT_EQ(d->aperturas, 5);
    EXPECT_EQ(esperas, 3);
    EXPECT_EQ(progresoAlFinal, 20); // the second cycle started again from the first attempt
}

TEST_F(ReconexionTest, DosReaperturasSilenciosasFallidasLlevanALaPregunta)
{
    d->aperturasFallidas = -1;
    // With messages off no question can be asked, so each round makes one quiet reopening, fails,
    // and comes back with an empty recordset that is not null.
    db().SinMensajes = true;
    for (int i = 0; i < 2; ++i) {
        d->falla(3709);
        RecordsetPtr rs;
        db().AbrirRecordset(kConsulta, rs);
        EXPECT_TRUE(db().FalloUltimaSentencia);
        EXPECT_EQ(filas(rs), 0);
        d->abierto = true; // the object still reads as open, its statements fail
    }
    EXPECT_EQ(d->aperturas, 2);
    db().SinMensajes = false;
    // The two failed rounds are remembered: with messages on again, the third failure goes
    // straight to the question and the opening count stays at 2.
    d->falla(3709);
    TestOperator().answerMsgBox(MsgBoxResult::No);
    RecordsetPtr rs;
    EXPECT_THROW(db().AbrirRecordset(kConsulta, rs), ProgramTerminated);
    EXPECT_EQ(d->aperturas, 2); // asked without a further quiet attempt
}

TEST_F(ReconexionTest, ErrorDeSentenciaNoEsConexionPerdida)
{
    // A plain statement error takes the ordinary error box instead of the reconnection path. After
    // Abort the call returns normally, and the failure is read from the flag and from UltimoError.
    d->falla(EFail, 102, "42000"); // the connection is still open
    TestOperator().answerMsgBox(MsgBoxResult::Abort);
    RecordsetPtr rs;
    db().AbrirRecordset(kConsulta, rs);
    EXPECT_EQ(d->aperturas, 0);
    EXPECT_TRUE(db().FalloUltimaSentencia);
    EXPECT_EQ(db().UltimoError.nativeError(), 102);
    ASSERT_EQ(TestOperator().titles().size(), 1);
    EXPECT_EQ(TestOperator().titles()[0], "Doble - AbrirRecordset Aviso al operador!!! - 5 ");
}

// A query whose rows go to a reader: reopened in silence and run again, the reader has the rows
// once; a failed statement leaves the outcome failed, whatever the reader had.
TEST_F(ReconexionTest, LectorRecibeLasFilasUnaVezTrasReabrir)
{
    // Collects the rows as they are delivered. The list is emptied when the columns are announced,
    // so a run that started over would not leave its rows twice.
    struct Lector : LectorFilas {
        int columnas_ = 0;
        QStringList nombres;
        void columnas(const QVector<ColumnInfo>&) override
        {
            ++columnas_;
            nombres.clear();
        }
        void fila(const QVariant* v, int n) override
        {
            ASSERT_EQ(n, 1);
            nombres << v[0].toString();
        }
    } lector;
    d->falla(3704, 0, QString(), true);
    RecordsetPtr rs;
    db().AbrirRecordset(kConsulta + " ORDER BY NOMBRE", lector, rs);
    EXPECT_FALSE(db().FalloUltimaSentencia);
    EXPECT_EQ(lector.nombres, QStringList({"ana", "beto"}));
    // One announcement shows that the failed first run had not reached the reader at all.
    EXPECT_EQ(lector.columnas_, 1);
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->fieldName(0), "NOMBRE");
    // The rows went to the reader, so the recordset keeps the field names and holds no rows of its
    // own.
    EXPECT_EQ(rs->recordCount(), 0);
    EXPECT_EQ(d->aperturas, 1);

    d->falla(EFail, 102, "42000");
    TestOperator().answerMsgBox(MsgBoxResult::Abort);
    db().AbrirRecordset(kConsulta, lector, rs);
    EXPECT_TRUE(db().FalloUltimaSentencia);
    // The recordset used in the successful query is passed in again; after the failure it no
    // longer has its old field.
    EXPECT_EQ(rs->fieldCount(), 0);
}

// ---- action statements: the box of the statement runner -----------------------------------------------

const QString kAccion = "UPDATE TA_USUARIOS SET UNEGOCIO = '   9'";

TEST_F(ReconexionTest, AccionSeRepiteTrasReconectar)
{
    d->falla(EFail, 11, "08S01", true);
    // The value returned is the number of rows changed, here both users. It comes from the
    // repeated statement, since the first run failed.
    EXPECT_EQ(db().EjecutaConsultaSQL(kAccion), 2);
    EXPECT_FALSE(db().FalloUltimaSentencia);
    EXPECT_EQ(d->aperturas, 1);
    EXPECT_TRUE(TestOperator().shown().empty());
}

TEST_F(ReconexionTest, AccionPreguntaSiYReconecta)
{
    d->falla(EFail, 11, "08S01", true);
    d->aperturasFallidas = 4; // the first reopen and the three of the attempt counter
    TestOperator().answerMsgBox(MsgBoxResult::Yes);
    QString sql = kAccion;
    long n = 0;
    db().EjecutaConsultaSQL(sql, n);
    EXPECT_EQ(n, 2);
    // Four failed openings lead to the question, and the fifth, made after the yes, succeeds.
    EXPECT_EQ(d->aperturas, 5);
    ASSERT_EQ(TestOperator().messages().size(), 1);
    EXPECT_EQ(TestOperator().messages()[0], kPreguntaAccion);
    EXPECT_EQ(TestOperator().titles()[0], "AVISO AL OPERADOR");
    EXPECT_EQ(TestOperator().shown()[0].style, MsgBoxStyle::YesNo + MsgBoxStyle::Critical + MsgBoxStyle::EscapeIsDefault);
    // Read through the test database and not through the double, so it proves that the repeated
    // update was really stored.
    EXPECT_EQ(tdb->count("TA_USUARIOS", "UNEGOCIO = '   9'"), 2);
}

TEST_F(ReconexionTest, AccionPreguntaNoTerminaElPrograma)
{
    d->falla(EFail, 11, "08S01", true);
    d->aperturasFallidas = -1;
    TestOperator().answerMsgBox(MsgBoxResult::No);
    EXPECT_THROW(db().EjecutaConsultaSQL(kAccion), ProgramTerminated);
}

TEST_F(ReconexionTest, TruncamientoSigueSiendoUnFallo)
{
    d->falla(EFail, 8152, "22001");
    QString sql = kAccion;
    // Starts at a value that is neither a row count nor the failure mark, so the -1 below must
    // have been written by the call.
    long n = 99;
    db().EjecutaConsultaSQL(sql, n);
    EXPECT_EQ(n, -1);
    EXPECT_TRUE(db().FalloUltimaSentencia);
    EXPECT_EQ(db().UltimoError.nativeError(), 8152);
    EXPECT_TRUE(d->errors().isEmpty()); // the message is cleared, the failure is not
    EXPECT_EQ(tdb->count("TA_USUARIOS", "UNEGOCIO = '   9'"), 0);
    EXPECT_TRUE(TestOperator().shown().empty());
}

TEST_F(ReconexionTest, GuionConTransaccionNoSeRepite)
{
    d->falla(EFail, 11, "08S01", true);
    // Text that opens its own transaction is not run again: if the commit had got through before
    // the connection fell, a repeat would apply the changes twice. The caller gets -1, with no
    // reopening and no box.
    EXPECT_EQ(db().EjecutaConsultaSQL("BEGIN TRANSACTION " + kAccion + " COMMIT TRANSACTION"), -1);
    EXPECT_EQ(d->aperturas, 0);
    EXPECT_FALSE(d->errors().isEmpty()); // the saving routine reads the failure there
    EXPECT_TRUE(TestOperator().shown().empty());
}

TEST_F(ReconexionTest, VarianteSinConexionAvisa)
{
    d->abierto = false;
    d->aperturasFallidas = -1;
    db().gConnString = "PROVIDER=SQLOLEDB;Server=#SQLITE;Database =/no/existe.db;";
    // Without the factory the double no longer answers reopenings, so the attempt is made with the
    // connection string above, whose database does not exist.
    SetFabricaProveedor({});
    // AsegurarConexion's own treatment, then the notice of the statement runner.
    TestOperator().answerMsgBox(MsgBoxResult::Cancel).answerMsgBox(MsgBoxResult::OK);
    EXPECT_EQ(db().EjecutaConsultaRSQL(kAccion), -1);
    ASSERT_EQ(TestOperator().messages().size(), 2);
    EXPECT_EQ(TestOperator().messages()[1], "No hay conexion con el servidor. Intenta de nuevo en unos segundos.");
    EXPECT_EQ(TestOperator().titles()[1], "Tarvel");
}

// ---- lookups -----------------------------------------------------------------------------------------------

TEST_F(ReconexionTest, BusquedaReconectaYRepite)
{
    d->falla(EFail, 11, "08S01", true);
    // The lookup finds the user only after a reopening and a second run; the caller sees a plain
    // true and nothing of the failure.
    EXPECT_TRUE(db().ExisteEnTabla("TA_USUARIOS", "ana", "NOMBRE", nullptr, 8));
    EXPECT_EQ(d->aperturas, 1);
    EXPECT_TRUE(TestOperator().shown().empty());
}

TEST_F(ReconexionTest, BusquedaSinReconexionPregunta)
{
    d->falla(EFail, 11, "08S01", true);
    // Two failed reopenings are enough to bring up the question here, against the four scripted
    // for an action statement. The box has the same text.
    d->aperturasFallidas = 2;
    TestOperator().answerMsgBox(MsgBoxResult::Yes);
    EXPECT_TRUE(db().ExisteEnTabla("TA_USUARIOS", "beto", "NOMBRE", nullptr, 8));
    EXPECT_EQ(TestOperator().messages().value(0), kPreguntaAccion);

    // The same connection is made to fail again, now with no reopening succeeding, so answering no
    // ends the program from a lookup as well.
    d->falla(EFail, 11, "08S01", true);
    d->aperturasFallidas = -1;
    TestOperator().answerMsgBox(MsgBoxResult::No);
    EXPECT_THROW(db().ExisteEnTabla("TA_USUARIOS", "beto", "NOMBRE", nullptr, 8), ProgramTerminated);
}

} // namespace

} // namespace test_dbdll_reconexion
