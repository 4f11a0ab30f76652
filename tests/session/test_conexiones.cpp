/*
 * Checks remote connections against embedded database files: the statistics base, the points of
 * sale listed in V_TA_TPV and the central server. The fixture gives the central servers the name
 * #SQLITE, as Tpv does for its rows, so a test stages an unreachable server by leaving out the
 * CreaBaseHermana call that would make its file. ConectaBaseRemota then reports through its
 * result, gDBCentral and the columns of V_TA_TPV. The central server's settings are read with
 * CfgKX from the statistics base, so those tests open that base first with AbreEstadisticas.
 */
#include <QDateTime>

#include "CfgTestFixture.h"
#include "ExtIni.h"
#include "ModFechas.h"

namespace test_conexiones {

using namespace ConexionesRemotas;
using ModConfiguracion::CfgKX;

namespace {

class Conexiones : public CfgTest {
protected:
    void SetUp() override
    {
        CfgTest::SetUp();
        // The central servers of this installation are embedded databases too.
        Ajustes a;
        // The two spellings differ in case on purpose: tests that read these back from the
        // configuration compare them in upper case.
        a.servidorCentral = "#SQLITE";
        a.servidorCentralAlternativo = "#sqlite";
        a.baseCentral = "CENTRAL";
        SetAjustesConexion(a);
    }
    void Tpv(const QString& codigo)
    {
        // One argument fills every %1, so the code with its leading blanks also ends up in the
        // base name: "   1" gives Dbname 'TPV   1', with three blanks inside.
        db->exec(QStringLiteral("INSERT INTO V_TA_TPV (CODIGO, Descripcion, Server, Dbname) VALUES ('%1', 'Local %1', "
                                "'#SQLITE', 'TPV%1')")
                     .arg(codigo));
    }
    QVariant Columna(const QString& columna, const QString& codigo)
    {
        // The code is compared as stored, so callers pass the padded form "   1" here even where
        // they gave ConectaBaseRemota the short "1".
        return db->scalar(QStringLiteral("SELECT %1 FROM V_TA_TPV WHERE CODIGO = '%2'").arg(columna, codigo));
    }
    void AbreEstadisticas()
    {
        // The file has to exist before VerificaConexionKX runs; without it the connection stays
        // closed and the CfgKX reads that follow have no table behind them.
        CreaBaseHermana("KX_ESTADISTICAS");
        VerificaConexionKX();
        ASSERT_TRUE(ModGlobal::gDBEstadisticas().gOpenFlag);
    }
};

} // namespace

TEST_F(Conexiones, StatisticsConnectionOpensASecondDatabaseFile)
{
    const QString ruta = CreaBaseHermana("KX_ESTADISTICAS");
    VerificaConexionKX();
    DB_Dll& kx = ModGlobal::gDBEstadisticas();
    ASSERT_TRUE(kx.gOpenFlag);
    EXPECT_EQ(kx.gDBName, ruta);
    // A separate provider object proves that the main connection was not reused for the second
    // file.
    EXPECT_NE(kx.gCnn, ModGlobal::gDB().gCnn);
    EXPECT_EQ(kx.gUsuario, "KX_ESTADISTICAS");
    // A missing time-out is stored as 0 in its group; the session keeps 45.
    EXPECT_EQ(ModGlobal::gTimeOut, 45);
    EXPECT_EQ(CfgKX("TIMEOUT"), "0");
    EXPECT_TRUE(TestOperator().shown().empty());
}

TEST_F(Conexiones, TimeOutFromTheStatisticsConfiguration)
{
    AbreEstadisticas();
    struct Caso {
        const char* valor;
        int sesion;
        const char* guardado;
    };
    // Text without a leading number falls back to 45 for the session and is stored as "0", while "
    // 90 segundos" yields its leading 90 and keeps its words without the outer blank.
    const Caso casos[] = {{"120", 120, "120"}, {"abc", 45, "0"}, {" 90 segundos", 90, "90 segundos"}};
    for (const auto& c : casos) {
        ModConfiguracion::GrabaCfgKX("TimeOut", c.valor, QString(), false, "BaseDeDatos", true);
        VerificaConexionKX();
        EXPECT_EQ(ModGlobal::gTimeOut, c.sesion) << c.valor;
        EXPECT_EQ(CfgKX("TimeOut"), c.guardado) << c.valor;
    }
}

TEST_F(Conexiones, WithoutTheStatisticsDatabaseNothingIsShownAndTheTimeOutIs45)
{
    // Starting from 10 shows that the call itself sets 45, even though no statistics base could be
    // opened.
    ModGlobal::gTimeOut = 10;
    VerificaConexionKX();
    EXPECT_FALSE(ModGlobal::gDBEstadisticas().gOpenFlag);
    EXPECT_EQ(ModGlobal::gTimeOut, 45);
    EXPECT_TRUE(TestOperator().shown().empty());
}

TEST_F(Conexiones, TheWebShopPortIsNeverTried)
{
    Tpv("   1");
    EXPECT_FALSE(ConectaBaseRemota("#SQLITE", "TPV1", "TPV1", "TPV1", "   1", " 3306"));
    EXPECT_FALSE(ModGlobal::gDBCentral().gOpenFlag);
    EXPECT_EQ(Columna("CONECTADO", "   1").toInt(), 0);
    // A failed attempt would stamp ULTIMA_DETECCION, as the unreachable case below shows. Null
    // here tells a skipped attempt apart from a failed one.
    EXPECT_TRUE(Columna("ULTIMA_DETECCION", "   1").isNull());
}

TEST_F(Conexiones, AReachablePointOfSaleIsMarkedConnected)
{
    Tpv("   1");
    CreaBaseHermana("TPV   1");
    // A row that never recorded a test says so too.
    db->exec("UPDATE V_TA_TPV SET Dbname = 'TPV   1', CONECTADO = NULL");
    // The code arrives as "1" but the row marked is "   1": it is padded on the left to four
    // characters before the update. CONECTADO goes from NULL to 1.
    EXPECT_TRUE(ConectaBaseRemota("#SQLITE", "TPV   1", "TPV   1", "TPV   1", "1", ""));
    EXPECT_TRUE(ModGlobal::gDBCentral().gOpenFlag);
    EXPECT_EQ(ModGlobal::gDBCentral().gCnn->commandTimeout(), 360);
    EXPECT_EQ(Columna("CONECTADO", "   1").toInt(), 1);
    EXPECT_EQ(Columna("PEND_ARTICULOS", "   1").toInt(), 0);
}

TEST_F(Conexiones, AnUnreachablePointOfSaleGivesFalseQuietlyAndLeavesItsWorkPending)
{
    Tpv("   2");
    // Two seconds of slack at each end absorb the fraction of a second that the stored text may
    // lack.
    const QDateTime antes = QDateTime::currentDateTime().addSecs(-2);
    EXPECT_FALSE(ConectaBaseRemota(" #SQLITE ", "TPV_NO_EXISTE", "TPV_NO_EXISTE", "TPV_NO_EXISTE", "2", ""));
    EXPECT_TRUE(TestOperator().shown().empty());
    EXPECT_FALSE(ModGlobal::gDBCentral().gOpenFlag);
    EXPECT_EQ(Columna("CONECTADO", "   2").toInt(), 0);
    const QDateTime detectado = QDateTime::fromString(Columna("ULTIMA_DETECCION", "   2").toString(), Qt::ISODate);
    EXPECT_TRUE(detectado >= antes && detectado <= QDateTime::currentDateTime().addSecs(2))
        << Columna("ULTIMA_DETECCION", "   2").toString().toStdString();
    // The running program decides which flags are raised; under the fixture's default name,
    // Tarvel, these are articles and prices, and the others stay 0.
    EXPECT_EQ(Columna("PEND_ARTICULOS", "   2").toInt(), 1);
    EXPECT_EQ(Columna("PEND_PRECIOS", "   2").toInt(), 1);
    EXPECT_EQ(Columna("PEND_CLIENTES", "   2").toInt(), 0);
    EXPECT_EQ(Columna("PEND_TABLAS", "   2").toInt(), 0);
}

TEST_F(Conexiones, PendingFlagsFollowTheProgramThatFailed)
{
    struct Caso {
        const char* programa;
        const char* columnas; // the flags set, in this order: clientes, proveedores, tablas, articulos, precios
    };
    // The names mix upper and lower case, and a program outside the rule, "Otro", raises no flag
    // at all.
    const Caso casos[] = {{"Justor", "11000"}, {"perbol", "00100"}, {"Tarvel2", "00011"}, {"Otro", "00000"}};
    Tpv("   3");
    for (const auto& c : casos) {
        // Flags are cleared on each turn because a failure sets them and leaves the rest alone:
        // Justor's 11000 would otherwise turn perbol's 00100 into 11100. CONECTADO goes back to 1
        // so that its later 0 is known to be written.
        db->exec("UPDATE V_TA_TPV SET PEND_CLIENTES = 0, PEND_PROVEEDORES = 0, PEND_TABLAS = 0, PEND_ARTICULOS = 0, "
                 "PEND_PRECIOS = 0, CONECTADO = 1");
        ModGlobal::SetNombreEjecutable(c.programa);
        EXPECT_FALSE(ConectaBaseRemota("#SQLITE", "NO_ESTA", "NO_ESTA", "NO_ESTA", "3"));
        const QString flags = QString::number(Columna("PEND_CLIENTES", "   3").toInt())
                              + QString::number(Columna("PEND_PROVEEDORES", "   3").toInt())
                              + QString::number(Columna("PEND_TABLAS", "   3").toInt())
                              + QString::number(Columna("PEND_ARTICULOS", "   3").toInt())
                              + QString::number(Columna("PEND_PRECIOS", "   3").toInt());
        EXPECT_EQ(flags, c.columnas) << c.programa;
        EXPECT_EQ(Columna("CONECTADO", "   3").toInt(), 0);
    }
}

TEST_F(Conexiones, AnUnreachablePointOfSaleWithoutCodeUpdatesNothing)
{
    Tpv("   4");
    // The row starts as connected, since a 0 left from the insert could not be told from a 0
    // written by the call.
    db->exec("UPDATE V_TA_TPV SET CONECTADO = 1");
    EXPECT_FALSE(ConectaBaseRemota("#SQLITE", "NO_ESTA", "NO_ESTA", "NO_ESTA", ""));
    EXPECT_EQ(Columna("CONECTADO", "   4").toInt(), 1);
    EXPECT_TRUE(Columna("ULTIMA_DETECCION", "   4").isNull());
}

TEST_F(Conexiones, ConfiguredCentralServerWritesItsDefaultsAndTriesTheAlternative)
{
    AbreEstadisticas();
    // Empty arguments select the configured central server. No CENTRAL file exists yet, so both
    // attempts fail, but the keys of each have been filled from the settings by then.
    EXPECT_FALSE(ConectaBaseRemota("", "", "", "", ""));
    for (const char* k : {"grServer", "grServer1"}) EXPECT_EQ(CfgKX(k).toUpper(), "#SQLITE") << k;
    // Base, user and password all take baseCentral, for the first server and for the alternative
    // whose keys end in 1.
    for (const char* k : {"grdbname", "gruser", "grpass", "grdbname1", "gruser1", "grpass1"})
        EXPECT_EQ(CfgKX(k), "CENTRAL") << k;
    EXPECT_TRUE(TestOperator().shown().empty());

    // Once the central database exists it is reached on the first attempt.
    CreaBaseHermana("CENTRAL");
    EXPECT_TRUE(ConectaBaseRemota("", "", "", "", ""));
    EXPECT_EQ(ModGlobal::gDBCentral().gDBName, ModGlobal::gDB().RutaBaseHermana("CENTRAL"));
}

TEST_F(Conexiones, RetiredCentralServerIsReplacedByTheDefault)
{
    AbreEstadisticas();
    Ajustes a = AjustesConexion();
    // The settings are replaced as a whole, so a copy of the current ones is changed and the
    // #SQLITE servers from SetUp are kept.
    a.servidoresRetirados = {"VIEJO1", "VIEJO2"};
    SetAjustesConexion(a);
    // Written in lower case while the retired list holds "VIEJO2": the comparison ignores case.
    ModConfiguracion::GrabaCfgKX("grServer", "viejo2");
    CreaBaseHermana("CENTRAL");
    EXPECT_TRUE(ConectaBaseRemota("", "", "", "", ""));
    EXPECT_EQ(CfgKX("grServer"), "#SQLITE");
}

TEST_F(Conexiones, SettingsComeFromTheIniFileWithThePasswordEncoded)
{
    QTemporaryDir programa;
    const QByteArray anterior = qgetenv("TARVEL_PROGRAM_DIR");
    // Points the program folder at a temporary directory, which keeps the ini file of a real
    // installation out of the test.
    qputenv("TARVEL_PROGRAM_DIR", programa.path().toUtf8());
    const ExtIni ini;
    ASSERT_TRUE(ini.GrabaIni("ZM400qt.INI", "Conexiones", "UsuarioEstadisticas", "lector"));
    ASSERT_TRUE(ini.GrabaIni("ZM400qt.INI", "Conexiones", "ClaveEstadisticas", gExtUtil().Codifica("s3creta")));
    ASSERT_TRUE(ini.GrabaIni("ZM400qt.INI", "Conexiones", "ServidoresRetirados", "VIEJO1, VIEJO2"));
    // Drops the settings that SetUp put in memory, so the next AjustesConexion has to read the
    // file.
    ResetConexionesRemotas();
    const Ajustes a = AjustesConexion();
    EXPECT_EQ(a.usuarioEstadisticas, "lector");
    EXPECT_EQ(a.claveEstadisticas, "s3creta");
    EXPECT_EQ(a.servidoresRetirados, QStringList({"VIEJO1", "VIEJO2"}));
    EXPECT_EQ(a.baseCentral, Ajustes().baseCentral); // not in the file: the default
    // The old encoded form is written anew, sealed with the installation's key, and reads the same.
    const QString guardada = ini.LeeIni("ZM400qt.INI", "Conexiones", "ClaveEstadisticas");
    EXPECT_TRUE(guardada.startsWith("S1:")) << guardada.toStdString();
    EXPECT_FALSE(guardada.contains("s3creta"));
    // A second reset forces another read from the file, this time of the sealed form; without it
    // the value in memory would answer.
    ResetConexionesRemotas();
    EXPECT_EQ(AjustesConexion().claveEstadisticas, "s3creta");
    // qgetenv gives an empty array for an unset variable, so empty means unset here. Later tests
    // in the same process depend on this being put back.
    if (anterior.isEmpty())
        qunsetenv("TARVEL_PROGRAM_DIR");
    else
        qputenv("TARVEL_PROGRAM_DIR", anterior);
}

} // namespace test_conexiones
