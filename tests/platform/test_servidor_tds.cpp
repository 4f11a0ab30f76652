// The server road through the real FreeTDS driver against peers on loopback: one that accepts and
// never answers, one that refuses the login, one that drops the connection after the login, and a
// port where nothing listens. Each gives the operator its Spanish cause within the login time-out;
// the driver's own words go to the error log.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

#include "DB_Dll.h"
#include "ModSQL.h"
#include "DbProvider.h"
#include "ExtUtil.h"
#include "ModGlobal.h"
#include "OdbcCausas.h"
#include "OdbcConnectionString.h"
#include "OdbcProvider.h"
#include "Operator.h"
#include "frmReconectar.h"
#include "ProgramError.h"
#include "ScriptedOperator.h"
#include "platform/PeerTds.h"

namespace test_servidor_tds {

namespace {

using PruebasTds::PeerTds;

// A port of loopback where nothing listens.
int PuertoLibre()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    ::close(s);
    return ntohs(a.sin_port);
}

constexpr int kEspera = 2; // the login time-out of these connections, seconds

ConnectionParams Conexion(int puerto)
{
    ConnectionParams p;
    p.kind = ConnectionParams::Kind::Odbc;
    p.driver = QStringLiteral("FreeTDS");
    p.server = QStringLiteral("127.0.0.1,%1").arg(puerto);
    p.database = QStringLiteral("Base");
    p.user = QStringLiteral("operador");
    p.password = QStringLiteral("clave");
    p.tdsVersion = QStringLiteral("7.4");
    p.loginTimeoutSeconds = kEspera;
    return p;
}

class ServidorTdsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_log = gExtUtil().ArchivoErrores();
        gExtUtil().setArchivoErrores(QDir(dir.path()).filePath("KXERR.LOG"));
    }
    void TearDown() override { gExtUtil().setArchivoErrores(m_log); }
    // The program's main connection pointed at the peer, as the start-up gives it its values.
    static DB_Dll& Principal(const PeerTds& peer)
    {
        ModGlobal::ResetSessionGlobals();
        DB_Dll& db = ModGlobal::gDB();
        db.gServidor = QStringLiteral("127.0.0.1,%1").arg(peer.Puerto());
        db.gDBName = db.gUsuario = db.gUserPassWord = QStringLiteral("EMPRESA");
        return db;
    }
    QString Log() const
    {
        QFile f(QDir(dir.path()).filePath("KXERR.LOG"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QTemporaryDir dir;

private:
    QString m_log;
};

TEST_F(ServidorTdsTest, CadaFallaDelIngresoDaSuCausaDentroDelTiempoDeEspera)
{
    struct Caso {
        const char* nombre;
        std::optional<PeerTds::Modo> modo; // none: nothing listens
        QString causa;
        const char* delControlador; // a piece of the driver's text the log keeps
    };
    const Caso casos[] = {
        {"nadie escucha", std::nullopt, OdbcCausas::kNoResponde, "08001"},
        {"acepta y no responde", PeerTds::Modo::Mudo, OdbcCausas::kNoResponde, "HYT00"},
        {"rechaza el ingreso", PeerTds::Modo::Rechaza, OdbcCausas::kClaveIncorrecta, "Login failed for user"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        std::optional<PeerTds> peer;
        if (c.modo) peer.emplace(*c.modo);
        OdbcProvider prov;
        try {
            prov.open(Conexion(peer ? peer->Puerto() : PuertoLibre()));
            ADD_FAILURE() << "the connection opened";
        } catch (const ProgramError& e) {
            EXPECT_EQ(e.description(), c.causa);
        }
        // The driver gave up at its time-out (a hang fails the case at the suite's own).
        EXPECT_FALSE(prov.isOpen());
        EXPECT_TRUE(Log().contains(QLatin1String(c.delControlador))) << Log().toStdString();
    }
}

TEST_F(ServidorTdsTest, UnaConexionQueSeCortaEnLaSesionSeDaPorPerdida)
{
    PeerTds peer(PeerTds::Modo::Corta);
    OdbcProvider prov;
    ASSERT_NO_THROW(prov.open(Conexion(peer.Puerto())));
    ASSERT_TRUE(prov.isOpen());
    peer.Corta();
    for (int vez = 0; vez < 2; ++vez) { // the call after the loss finds the connection lost as well
        SCOPED_TRACE(vez);
        try {
            prov.execute(QStringLiteral("UPDATE T SET A = 1"));
            ADD_FAILURE() << "the statement ran";
        } catch (const ProgramError& e) {
            EXPECT_EQ(e.description().toStdString(), OdbcCausas::kConexionPerdida.toStdString());
            EXPECT_EQ(e.nativeError(), NativeError::ConnectionLost);
            EXPECT_TRUE(e.sqlState().startsWith(QLatin1String("08"))) << e.sqlState().toStdString();
        }
    }
    EXPECT_TRUE(Log().contains(QLatin1String("08S01"))) << Log().toStdString();
}

// A window that counts the times it was drawn.
class Pintada : public QWidget {
public:
    int veces = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++veces; }
};

// The program's own open, as at start-up: the server that never answers is told in Spanish once
// the string's login time-out has passed, and the operator may try again. Meanwhile the windows
// go on being drawn (the splash of the start stayed black for the whole wait).
TEST_F(ServidorTdsTest, LaAperturaDelProgramaDiceQueElServidorNoResponde)
{
    PeerTds peer(PeerTds::Modo::Mudo);
    DB_Dll& db = Principal(peer);
    TestOperator().answerMsgBox(MsgBoxResult::No);
    Pintada cartel;
    cartel.show();
    QCoreApplication::processEvents();
    // Asked to draw itself again and again while the open waits: each time it is drawn, the next.
    QTimer pide;
    QObject::connect(&pide, &QTimer::timeout, &cartel, [&] { cartel.update(); });
    pide.start(50);
    const int antes = cartel.veces;
    db.OpenServerADODB(false, 3, QString(), false, true);
    EXPECT_GT(cartel.veces, antes + 1) << "no window was drawn while the open waited";
    pide.stop();
    EXPECT_FALSE(db.gOpenFlag);
    ASSERT_EQ(TestOperator().messages().size(), 1);
    EXPECT_EQ(TestOperator().messages()[0].toStdString(),
              (OdbcCausas::kNoResponde + QStringLiteral("\r\n\r\n¿Desea intentarlo nuevamente?")).toStdString());
    ModGlobal::ResetSessionGlobals();
}

// A server that goes away in the session, through the program's own road: the quiet reopens find
// nothing, then the operator is offered to reconnect; "No" ends the program. No wait is left
// without an end.
TEST_F(ServidorTdsTest, UnaConexionPerdidaEnLaSesionOfreceReconectar)
{
    PeerTds peer(PeerTds::Modo::Corta);
    DB_Dll& db = Principal(peer);
    db.OpenServerADODB(false, 3, QString(), false, true);
    ASSERT_TRUE(db.gOpenFlag) << TestOperator().messages().join("|").toStdString();
    peer.Corta();
    DB_Dll::SetEsperaReconexion([](frmReconectar*, int) {});
    TestOperator().answerMsgBox(MsgBoxResult::No);
    RecordsetPtr rs;
    EXPECT_THROW(db.AbrirRecordset(QStringLiteral("SELECT NOMBRE FROM TA_USUARIOS"), rs), ProgramTerminated);
    ASSERT_EQ(TestOperator().messages().size(), 1);
    EXPECT_TRUE(TestOperator().messages()[0].startsWith(QStringLiteral("SE PERDIO LA CONEXION CON EL SERVIDOR. (127.0.0.1,")))
        << TestOperator().messages()[0].toStdString();
    EXPECT_TRUE(Log().contains(OdbcCausas::kConexionPerdida)) << Log().toStdString();
    DB_Dll::SetEsperaReconexion({});
    ModGlobal::ResetSessionGlobals();
}

// A connection dropped after the login, met by a step under the error treatment (a setting
// written) and by a save's script: never the general box whose Retry ran the step again on the dead
// connection. A server that is back at once is reconnected without a word and the step lands; one
// that stays away a moment is told as the lost connection with the offer to reconnect, and Sí
// reconnects and runs it again; No ends the program.
TEST_F(ServidorTdsTest, UnaConexionCortadaTrasElIngresoSeReconectaYElPasoSeHaceDeNuevo)
{
    PeerTds peer(PeerTds::Modo::Corta);
    DB_Dll& db = Principal(peer);
    db.OpenServerADODB(false, 3, QString(), false, true);
    ASSERT_TRUE(db.gOpenFlag) << TestOperator().messages().join("|").toStdString();
    // The reconnection window's pauses: the server comes back during the first.
    DB_Dll::SetEsperaReconexion([&](frmReconectar*, int) { peer.Rechaza(false); });
    const QString pregunta = QStringLiteral("SE PERDIO LA CONEXION CON EL SERVIDOR. (127.0.0.1,");
    // A step as the program's routines run them, under the general error treatment.
    int corridas = 0;
    auto paso = [&] {
        StepRunner pasos([](const ProgramError& e) { return gExtUtil().TratamientoErrores(e); });
        pasos.step([&] {
            ++corridas;
            ModGlobal::gDB().gCnn->execute(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = 'SI' WHERE CLAVE = 'X'"));
        });
        return pasos.run();
    };
    struct Caso {
        const char* nombre;
        bool script;   // a save's script rather than a step
        bool ausente;  // the server refuses new connections until the first pause
        int respuesta; // to the question, when it comes
    };
    const Caso casos[] = {
        {"paso, el servidor sigue", false, false, 0},
        {"paso, el servidor vuelve", false, true, MsgBoxResult::Yes},
        {"guion, el servidor sigue", true, false, 0},
        {"guion, el servidor vuelve", true, true, MsgBoxResult::Yes},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        TestOperator().clear();
        const int conexiones = peer.Conexiones(), pedidos = peer.Pedidos();
        peer.Rechaza(c.ausente);
        peer.CortaSesiones();
        if (c.respuesta) TestOperator().expectMsgBox(pregunta, c.respuesta);
        corridas = 0;
        if (c.script) {
            const ModSQL::ResultadoScript r =
                ModSQL::GActualizarDatoScript({QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = 'SI' WHERE CLAVE = 'X'")}, true);
            EXPECT_FALSE(r.HuboError) << r.DescripcionError.toStdString();
        } else {
            EXPECT_TRUE(paso());
            EXPECT_EQ(corridas, 2);
        }
        // Told only as the lost connection, and only where the server was away.
        EXPECT_EQ(TestOperator().messages().size(), c.respuesta ? 1 : 0) << TestOperator().messages().join("|").toStdString();
        EXPECT_GT(peer.Conexiones(), conexiones);
        EXPECT_GT(peer.Pedidos(), pedidos) << "the step did not run on the new connection";
        EXPECT_TRUE(db.gOpenFlag);
    }
    // No: the program ends, as the question says.
    TestOperator().clear();
    peer.Rechaza(true);
    peer.CortaSesiones();
    DB_Dll::SetEsperaReconexion([](frmReconectar*, int) {});
    TestOperator().expectMsgBox(pregunta, MsgBoxResult::No);
    EXPECT_THROW(paso(), ProgramTerminated);
    for (const QString& m : TestOperator().messages()) EXPECT_FALSE(m.contains(QLatin1String("Ha ocurrido"))) << m.toStdString();
    DB_Dll::SetEsperaReconexion({});
    ModGlobal::ResetSessionGlobals();
}

// The causes the driver's diagnostics map to; a statement's own failure keeps its text.
TEST(OdbcCausasTest, CausaDeCadaDiagnostico)
{
    struct Caso {
        const char* estado;
        long nativo;
        bool conectando;
        QString causa;
    };
    const Caso casos[] = {
        {"08001", 20009, true, OdbcCausas::kNoResponde},
        {"HYT00", 0, true, OdbcCausas::kNoResponde},
        {"08S01", 20004, true, OdbcCausas::kNoResponde},
        {"28000", 18456, true, OdbcCausas::kClaveIncorrecta},
        {"42000", 18456, true, OdbcCausas::kClaveIncorrecta},
        {"08S01", 20006, false, OdbcCausas::kConexionPerdida},
        {"HY000", 20047, false, OdbcCausas::kConexionPerdida},
        {"HYT00", 0, false, QString()},
        {"23000", 2627, false, QString()},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(OdbcCausas::Causa(QLatin1String(c.estado), c.nativo, c.conectando), c.causa) << c.estado << " " << c.nativo;
}

} // namespace

} // namespace test_servidor_tds
