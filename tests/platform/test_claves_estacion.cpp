// The station's passwords when what keeps them fails: the installation's key damaged, missing or
// another's, the desktop's keyring out of reach; and the keyring itself, a real Secret Service of
// the test's own on a private session bus.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include "ClavesEstacion.h"
#include "Paths.h"
#include "ScriptedOperator.h"

namespace test_claves_estacion {

namespace {

QString RutaLlave() { return QDir(Paths::CarpetaPrograma()).filePath("estacion.key"); }

QByteArray Contenido(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Escribe(const QString& ruta, const QByteArray& datos)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(datos);
}

const QString kCuenta = QString::fromUtf8("la conexión registrada VENTAS");

class ClavesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile::remove(RutaLlave());
        for (const QString& n : QDir(Paths::CarpetaPrograma()).entryList({"estacion.key*"})) QDir(Paths::CarpetaPrograma()).remove(n);
    }
};

// The key cut short (a disk that failed mid-write): the password sealed with it is asked for, the
// operator told which and why; the next save keeps the damaged key aside, never writes over it, and
// seals with a new one, which reads back without a word.
TEST_F(ClavesTest, ADamagedKeyIsKeptAsideAndThePasswordAskedFor)
{
    const QString sellada = ClavesEstacion::Guarda("Ventas", "BASES.TXT VENTAS");
    const QByteArray llave = Contenido(RutaLlave());
    ASSERT_EQ(llave.size(), 32);
    Escribe(RutaLlave(), llave.left(11));
    TestOperator().answerInput("Ventas2");
    bool vieja = false;
    EXPECT_EQ(ClavesEstacion::Lee(sellada, &vieja, kCuenta), "Ventas2");
    EXPECT_TRUE(vieja); // to be stored anew
    ASSERT_EQ(TestOperator().shown().size(), 1u);
    EXPECT_EQ(TestOperator().shown()[0].kind, "input");
    EXPECT_EQ(TestOperator().shown()[0].text,
              QString::fromUtf8("No se pudo leer la clave guardada de la conexión registrada VENTAS: la llave de esta "
                                "instalación (estacion.key) está dañada.\nEscríbala de nuevo para usarla y guardarla otra vez."));
    // Reading did not touch the key.
    EXPECT_EQ(Contenido(RutaLlave()), llave.left(11));
    const QString nueva = ClavesEstacion::Guarda("Ventas2", "BASES.TXT VENTAS");
    EXPECT_EQ(Contenido(RutaLlave() + ".danada"), llave.left(11));
    EXPECT_EQ(Contenido(RutaLlave()).size(), 32);
    TestOperator().clear();
    EXPECT_EQ(ClavesEstacion::Lee(nueva, &vieja, kCuenta), "Ventas2");
    EXPECT_FALSE(vieja);
    EXPECT_TRUE(TestOperator().shown().empty());
}

// The key missing, or another installation's (a folder copied from another station): said so; a
// question cancelled gives no password and nothing to store; without an account named nothing is
// asked, and the caller is told it could not be read.
TEST_F(ClavesTest, AMissingOrForeignKeyIsSaidAndThePasswordAskedFor)
{
    const QString sellada = ClavesEstacion::Guarda("Ventas", "BASES.TXT VENTAS");
    const QByteArray propia = Contenido(RutaLlave());
    struct Caso {
        const char* nombre;
        std::function<void()> prepara;
        const char* causa;
    };
    const Caso casos[] = {
        {"missing", [] { QFile::remove(RutaLlave()); }, "falta la llave de esta instalación (estacion.key)"},
        {"foreign", [] { Escribe(RutaLlave(), QByteArray(32, 'x')); },
         "se guardó con otra llave que la de esta instalación (estacion.key)"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        c.prepara();
        TestOperator().answerInput(QString(), false);
        bool vieja = true, ilegible = false;
        EXPECT_EQ(ClavesEstacion::Lee(sellada, &vieja, kCuenta, &ilegible), "");
        EXPECT_FALSE(vieja);
        EXPECT_TRUE(ilegible);
        ASSERT_EQ(TestOperator().shown().size(), 1u);
        EXPECT_TRUE(TestOperator().shown()[0].text.contains(QString::fromUtf8(c.causa))) << TestOperator().shown()[0].text.toStdString();
        TestOperator().clear();
        EXPECT_EQ(ClavesEstacion::Lee(sellada, &vieja, QString(), &ilegible), "");
        EXPECT_TRUE(ilegible);
        EXPECT_TRUE(TestOperator().shown().empty());
        // Never made anew by a read.
        if (QString(c.nombre) == "missing") EXPECT_FALSE(QFile::exists(RutaLlave()));
        else EXPECT_EQ(Contenido(RutaLlave()), QByteArray(32, 'x'));
    }
    Escribe(RutaLlave(), propia);
    EXPECT_EQ(ClavesEstacion::Lee(sellada), "Ventas");
}

// A reference to a keyring entry read where the keyring does not answer (a session bus named that
// is not there) is said so and asked for, never read as an empty password; a save there seals it.
TEST_F(ClavesTest, AnUnreachableKeyringIsSaidNeverReadAsAnEmptyPassword)
{
    const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS"), llavero = qgetenv("TARVEL_LLAVERO");
    QTemporaryDir dir;
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(dir.filePath("no-hay-bus")));
    qunsetenv("TARVEL_LLAVERO");
    ASSERT_TRUE(ClavesEstacion::UsaLlavero());
    TestOperator().answerInput("Ventas");
    bool vieja = false;
    EXPECT_EQ(ClavesEstacion::Lee("K1:BASES.TXT VENTAS", &vieja, kCuenta), "Ventas");
    EXPECT_TRUE(vieja);
    ASSERT_EQ(TestOperator().shown().size(), 1u);
    EXPECT_TRUE(TestOperator().shown()[0].text.contains("el llavero del escritorio no responde")) << TestOperator().shown()[0].text.toStdString();
    const QString guardada = ClavesEstacion::Guarda("Ventas", "BASES.TXT VENTAS");
    EXPECT_TRUE(guardada.startsWith("S1:")) << guardada.toStdString();
    qputenv("TARVEL_LLAVERO", llavero);
    if (bus.isEmpty()) qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    else qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
}

// The desktop's keyring, a Secret Service of the test's own: two saves of one account keep one
// entry (the same reference, the second password read back), and an entry gone is said so.
TEST_F(ClavesTest, TwoSavesOfOneAccountKeepOneKeyringEntry)
{
    const QString daemon = QStandardPaths::findExecutable("gnome-keyring-daemon");
    const QString dbus = QStandardPaths::findExecutable("dbus-daemon");
    if (daemon.isEmpty() || dbus.isEmpty()) GTEST_SKIP() << "gnome-keyring and dbus-daemon are not installed";
    QTemporaryDir dir;
    const QString direccion = "unix:path=" + dir.filePath("bus");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", dir.path());
    env.insert("XDG_DATA_HOME", dir.filePath("data"));
    env.insert("DBUS_SESSION_BUS_ADDRESS", direccion);
    // A bus of its own that starts no service by itself: only the keyring started here answers
    // (the system's session configuration would start another, which asks for a password).
    QFile config(dir.filePath("bus.conf"));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write(("<busconfig><type>session</type><listen>" + direccion + "</listen><auth>EXTERNAL</auth>"
                  "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                  "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>").toUtf8());
    config.close();
    QProcess bus;
    bus.setProcessEnvironment(env);
    bus.start(dbus, {"--config-file=" + config.fileName(), "--nofork"});
    ASSERT_TRUE(bus.waitForStarted());
    for (int i = 0; i < 200 && !QFileInfo::exists(dir.filePath("bus")); ++i) QThread::msleep(10);
    QProcess llavero;
    llavero.setProcessEnvironment(env);
    llavero.start(daemon, {"--unlock", "--components=secrets", "--foreground"});
    ASSERT_TRUE(llavero.waitForStarted());
    // The keyring's own password, by which it makes and unlocks its login keyring (no prompt).
    llavero.write("llavero-de-prueba");
    llavero.closeWriteChannel();
    struct Fin {
        QProcess &a, &b;
        ~Fin()
        {
            for (QProcess* p : {&a, &b}) {
                p->terminate();
                if (!p->waitForFinished(3000)) p->kill();
                p->waitForFinished(3000);
            }
        }
    } fin{llavero, bus};
    qputenv("DBUS_SESSION_BUS_ADDRESS", direccion.toUtf8());
    qputenv("HOME", dir.path().toUtf8());
    qunsetenv("TARVEL_LLAVERO");
    // Up once it takes an entry (the daemon says nothing of its start).
    QString primera;
    for (int i = 0; i < 100 && !primera.startsWith("K1:"); ++i) {
        if (i) QThread::msleep(50);
        primera = ClavesEstacion::Guarda("Ventas", "BASES.TXT VENTAS");
    }
    ASSERT_TRUE(primera.startsWith("K1:")) << primera.toStdString() << " " << llavero.readAllStandardError().toStdString();
    const QString segunda = ClavesEstacion::Guarda("Ventas2", "BASES.TXT VENTAS");
    EXPECT_EQ(segunda, primera);
    EXPECT_EQ(ClavesEstacion::Lee(primera), "Ventas2");
    EXPECT_EQ(ClavesEstacion::Guarda("Compras", "BASES.TXT COMPRAS"), "K1:BASES.TXT COMPRAS");
    EXPECT_EQ(ClavesEstacion::Lee(primera), "Ventas2");
    // An entry the keyring no longer has.
    TestOperator().answerInput(QString(), false);
    bool ilegible = false;
    EXPECT_EQ(ClavesEstacion::Lee("K1:BASES.TXT OTRA", nullptr, kCuenta, &ilegible), "");
    EXPECT_TRUE(ilegible);
    ASSERT_EQ(TestOperator().shown().size(), 1u);
    EXPECT_TRUE(TestOperator().shown()[0].text.contains("el llavero del escritorio no la tiene")) << TestOperator().shown()[0].text.toStdString();
    qputenv("TARVEL_LLAVERO", "0");
}

} // namespace

} // namespace test_claves_estacion
