/*
 * Checks DB_Dll and its companions in ModGlobal: the connection texts it builds, opening with its
 * errors and retries, the renaming of confidential tables, the Oracle translation, and helpers for
 * literals, type codes and names. Most opening tests replace the provider factory with a double
 * that records each connection text, while others open a real SQLite file. The object under test
 * is usually the session's gDB(), whose fields are filled in before OpenServerADODB and inspected
 * after it. Factory, parameter hook and session globals are shared by the whole process, so the
 * fixture resets them. Answers to message boxes are queued before the call that shows the box.
 */
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "ConexionFactory.h"
#include "DB_Dll.h"
#include "ModGlobal.h"
#include "Operator.h"
#include "ProveedorDoble.h"
#include "ScriptedOperator.h"
#include "TestDb.h"

namespace test_dbdll {

namespace {

class DbDllTest : public ::testing::Test {
protected:
    void SetUp() override { ModGlobal::ResetSessionGlobals(); }
    void TearDown() override
    {
        // The factory lambda keeps a pointer to this fixture, so it must be dropped before the
        // fixture is destroyed. An empty function brings back the normal choice of provider.
        SetFabricaProveedor({});
        DB_Dll::SetPideParametrosHook({});
        ModGlobal::ResetSessionGlobals();
    }

    // Captures the text each open is given and answers with a provider double.
    void capturaAperturas()
    {
        // Created before the factory is installed, so a test can still set up its failures between
        // this call and the opening.
        doble = std::make_shared<ProveedorDoble>();
        SetFabricaProveedor([this](const QString& cs) {
            cadenas << cs;
            // Every opening returns the same double, so it is made open again each time; its
            // recorded state survives a retry.
            doble->reabre();
            return std::static_pointer_cast<DbProvider>(doble);
        });
    }

    // Null until capturaAperturas is called.
    std::shared_ptr<ProveedorDoble> doble;
    // One entry per call of the factory. An empty list therefore proves that an opening was given
    // up before any provider was asked for.
    QStringList cadenas;
};

// ---- connection-string texts ----------------------------------------------------------------

TEST_F(DbDllTest, CadenaSqlServerExacta)
{
    capturaAperturas();
    DB_Dll& db = ModGlobal::gDB();
    db.gServidor = "SRV01\\INST";
    db.gDBName = "EMPRESA";
    db.gUsuario = "EMPRESA";
    db.gUserPassWord = "clave1";
    db.gExtended = "Application Name=Tarvel;";
    // The third argument, a ready-made connection text, is null, so the text is built from the
    // fields. The fourth turns the administrator check off and the fifth turns messages off.
    db.OpenServerADODB(false, 3, QString(), false, false);
    EXPECT_TRUE(db.gOpenFlag);
    // The order matters as much as the values: the time-out comes before gExtended, and "Database
    // =" has its blank before the equals sign.
    EXPECT_EQ(db.gConnString, "PROVIDER=SQLOLEDB;Server=SRV01\\INST;Database =EMPRESA;UId=EMPRESA;Pwd=clave1;"
                              "Connect Timeout=5;Application Name=Tarvel;");
    EXPECT_EQ(db.gProveedor, "SQLOLEDB");
    EXPECT_TRUE(db.gEsAdmin); // ValidaAdmin False
    ASSERT_EQ(cadenas.size(), 1);
    EXPECT_EQ(cadenas[0], db.gConnString);
}

TEST_F(DbDllTest, CadenaOracleExactaSinTimeout)
{
    capturaAperturas();
    DB_Dll& db = ModGlobal::gDB();
    // The leading "#" selects Oracle.
    db.gServidor = "#ORA1";
    db.gDBName = "XE";
    db.gUsuario = "ventas";
    db.gUserPassWord = "pw";
    db.gExtended = "Extra=1;";
    db.OpenServerADODB(false, 3, QString(), false, false);
    // Neither the server name nor gExtended appears in this form: gDBName alone becomes the data
    // source.
    EXPECT_EQ(db.gConnString, "Provider=OraOLEDB.Oracle.1;Data Source=XE;User Id=ventas;Password=pw;");
}

TEST_F(DbDllTest, CadenaArchivoLocalExacta)
{
    capturaAperturas();
    DB_Dll& db = ModGlobal::gDB();
    // The provider is set by hand here because, unlike the server opening, nothing in a file path
    // tells which one to use.
    db.gProveedor = DB_Dll::pJETOLEDB40();
    db.gDBName = "C:\\datos\\base.mdb";
    db.gUsuario = "Admin";
    db.gUserPassWord = "";
    db.gExtended = "Mode=Share Deny None;";
    // The last two arguments are the names of the user and password fields, copied as given into
    // the text; the values come from gUsuario and gUserPassWord.
    db.OpenLocalADODB(QString(), "User ID", "Password");
    EXPECT_EQ(db.gConnString,
              "PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source =C:\\datos\\base.mdb;User ID=Admin;Password=;"
              "Mode=Share Deny None;");
}

TEST_F(DbDllTest, CadenaDadaConTimeoutSeUsaSinCambios)
{
    capturaAperturas();
    DB_Dll& db = ModGlobal::gDB();
    // Its time-out of 30 differs from the usual 5, so a rebuilt text or an added second time-out
    // would show.
    const QString dada = "PROVIDER=SQLOLEDB;Server=X;Database =Y;UId=Y;Pwd=Y;Connect Timeout=30;";
    db.OpenServerADODB(false, 3, dada, false, false);
    EXPECT_EQ(db.gConnString, dada);
    EXPECT_EQ(cadenas.value(0), dada);
}

TEST_F(DbDllTest, ProveedoresPorNombre)
{
    EXPECT_EQ(DB_Dll::pJETOLEDB40(), "Microsoft.Jet.OLEDB.4.0");
    EXPECT_EQ(DB_Dll::pJETOLEDB35(), "Microsoft.Jet.OLEDB.3.51");
    EXPECT_EQ(DB_Dll::pSQLOLEDB(), "SQLOLEDB");
}

// ---- opening for real -------------------------------------------------------------------------

TEST_F(DbDllTest, SqliteSeAbrePorServidorYValidaAdministrador)
{
    TestDb tdb;
    // The name is stored with an apostrophe, which also tests that the administrator query doubles
    // it.
    tdb.exec("INSERT INTO TA_USUARIOS (NOMBRE, SISTEMA, ADMINISTRADOR) VALUES ('O''Hara', 'zm400qt', 1)");
    ModGlobal::gUsuarioSistema = "O'Hara";
    DB_Dll& db = ModGlobal::gDB();
    db.gServidor = "#sqlite"; // any case; ahead of the Oracle "#"
    db.gDBName = tdb.path();
    db.gUsuario = db.gUserPassWord = "empresa";
    db.OpenServerADODB(false, 3, QString(), true, true);
    ASSERT_TRUE(db.gOpenFlag);
    ASSERT_TRUE(db.gCnn);
    EXPECT_TRUE(db.gCnn->targetIsSqlite());
    EXPECT_TRUE(db.gConnString.startsWith("PROVIDER=SQLOLEDB;Server=#sqlite;Database =" + tdb.path() + ";"));
    // The query found ADMINISTRADOR = 1 for the current system user.
    EXPECT_TRUE(db.gEsAdmin);

    ModGlobal::gUsuarioSistema = "otro";
    db.gCnn->close();
    // The user "otro" has no row. That removes the administrator mark but does not stop the
    // opening.
    db.OpenServerADODB(false, 3, QString(), true, true);
    ASSERT_TRUE(db.gOpenFlag);
    EXPECT_FALSE(db.gEsAdmin);
}

TEST_F(DbDllTest, AperturaFallidaDejaOpenFlagFalso)
{
    QTemporaryDir dir;
    DB_Dll& db = ModGlobal::gDB();
    db.gServidor = "#SQLITE";
    db.gDBName = dir.filePath("no_existe.db");
    db.gUsuario = "u";
    db.gUserPassWord = "Secreto99";
    // Messages are off for this attempt, so the single message counted below belongs to the second
    // one.
    db.OpenServerADODB(false, 3, QString(), false, false);
    EXPECT_FALSE(db.gOpenFlag);
    EXPECT_FALSE(QFile::exists(db.gDBName)); // no empty database made in its place

    // With messages: the plain box of an error that is no provider error, and still False.
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    db.OpenServerADODB(false, 3, QString(), false, true);
    EXPECT_FALSE(db.gOpenFlag);
    ASSERT_EQ(TestOperator().messages().size(), 1);
    EXPECT_TRUE(TestOperator().messages()[0].contains("No existe el archivo de la base de datos"));
    EXPECT_FALSE(TestOperator().messages()[0].contains("Secreto99"));
}

TEST_F(DbDllTest, OracleNoTieneProveedor)
{
    DB_Dll& db = ModGlobal::gDB();
    db.gServidor = "#ORA";
    db.gDBName = "XE";
    // No factory was installed in this test, so the real choice of provider runs and refuses.
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    db.OpenServerADODB(false, 3, QString(), false, true);
    EXPECT_FALSE(db.gOpenFlag);
    ASSERT_EQ(TestOperator().messages().size(), 1);
    EXPECT_TRUE(TestOperator().messages()[0].contains("no Oracle provider"));
}

TEST_F(DbDllTest, ValoresConSeparadoresSeRechazan)
{
    capturaAperturas();
    // A semicolon inside a value would start a new field in the connection text, here
    // Trusted_Connection=yes, and braces are its quoting marks. Such a server name is refused, not
    // escaped.
    for (const char* servidor : {"SRV;Trusted_Connection=yes", "SRV{x}"}) {
        DB_Dll& db = ModGlobal::gDB();
        db.gServidor = servidor;
        db.gDBName = "EMPRESA";
        TestOperator().answerMsgBox(MsgBoxResult::OK);
        db.OpenServerADODB(false, 3, QString(), false, true);
        EXPECT_FALSE(db.gOpenFlag) << servidor;
        EXPECT_TRUE(TestOperator().messages().last().contains("caracteres no permitidos")) << servidor;
    }
    // Both names were rejected before the factory was called.
    EXPECT_TRUE(cadenas.isEmpty());
    // Reading a finished text applies the same rule as building one: a braced database name raises
    // a ProgramError.
    EXPECT_THROW(EspecDesdeCadena("PROVIDER=SQLOLEDB;Server=S;Database ={x};UId=u;Pwd=p;"), ProgramError);
}

TEST_F(DbDllTest, ErrorDeProveedorPreguntaYNoDejaFalso)
{
    capturaAperturas();
    // This makes the opening fail with a provider error, which brings a question with Yes and No,
    // unlike the plain box of the missing-file case.
    doble->aperturasFallidas = -1;
    DB_Dll& db = ModGlobal::gDB();
    db.gServidor = "SRV";
    db.gDBName = db.gUsuario = db.gUserPassWord = "EMPRESA";
    // No ends the attempt at once and leaves the connection closed.
    TestOperator().answerMsgBox(MsgBoxResult::No);
    db.OpenServerADODB(false, 3, QString(), false, true);
    EXPECT_FALSE(db.gOpenFlag);
    ASSERT_EQ(TestOperator().titles().value(0), " Error de Conexion a Base de Datos");
    const QString texto = TestOperator().messages().value(0);
    // First the provider's own state, number, description and native code, then the name of the
    // running process and the hints. Fields are parted by a single \r, paragraphs by \r\n.
    EXPECT_TRUE(texto.startsWith(" Estado de Sql: 08001\rNumero de Error: -2147467259\rDescripcion: [DBNETLIB] El "
                                 "servidor no existe\rCodigo Nativo: 17\r\r\nNombre de Proceso: Tarvel\r\r\n\r\n"
                                 "1. Verifique el Usuario, contrasena y base de datos\r\n"))
        << texto.toStdString();
    // Server and user are filled in from the current fields, so the hints name SRV and EMPRESA.
    EXPECT_TRUE(texto.contains("por ejemplo : SRV\\KESAVEK\r\n3. Verifique si el inicio de sesion para el usuario "
                               "EMPRESA existe\r\n\r\n\r\n - Desea Intentarlo Nuevamente??? "));
}

TEST_F(DbDllTest, SiVuelveAPedirLosParametros)
{
    capturaAperturas();
    // Just the first opening fails, so the retry after Yes succeeds.
    doble->aperturasFallidas = 1;
    int pedidos = 0;
    // Stands in for the form that asks for the access data. It receives the current values, may
    // change them and returns true to accept.
    DB_Dll::SetPideParametrosHook([&](ParametrosAcceso& p) {
        ++pedidos;
        EXPECT_EQ(p.TxtServidor, "SRV");
        p.TxtServidor = "SRV2";
        p.TxtDbName = "OTRA";
        return true;
    });
    DB_Dll& db = ModGlobal::gDB();
    db.gServidor = "SRV";
    db.gDBName = db.gUsuario = db.gUserPassWord = "EMPRESA";
    TestOperator().answerMsgBox(MsgBoxResult::Yes);
    db.OpenServerADODB(false, 3, QString(), false, true);
    EXPECT_TRUE(db.gOpenFlag);
    EXPECT_EQ(pedidos, 1);
    // The form changed the server and the base alone, yet user and password became OTRA too: both
    // follow the name of the base, as they did with EMPRESA.
    EXPECT_EQ(db.gConnString, "PROVIDER=SQLOLEDB;Server=SRV2;Database =OTRA;UId=OTRA;Pwd=OTRA;Connect Timeout=5;");
}

TEST_F(DbDllTest, PedirParametrosCanceladoNoAbre)
{
    capturaAperturas();
    DB_Dll::SetPideParametrosHook([](ParametrosAcceso&) { return false; });
    DB_Dll& db = ModGlobal::gDB();
    // True as the first argument asks for the parameters before any attempt, without waiting for a
    // failure. The hook's false cancels the opening.
    db.OpenServerADODB(true, 3, QString(), false, true);
    EXPECT_FALSE(db.gOpenFlag);
    EXPECT_TRUE(cadenas.isEmpty());
}

TEST_F(DbDllTest, PlataformaOracleEnElFormulario)
{
    capturaAperturas();
    // The form gives the server as a plain "ORA"; platform 1 is what makes it Oracle.
    DB_Dll::SetPideParametrosHook([](ParametrosAcceso& p) {
        p.TxtServidor = "ORA";
        p.TxtDbName = "XE";
        p.CboPlataformaDB = 1;
        return true;
    });
    DB_Dll& db = ModGlobal::gDB();
    db.OpenServerADODB(true, 3, QString(), false, false);
    // The "#" is added to the server name, so later openings recognise the platform from gServidor
    // alone.
    EXPECT_EQ(db.gServidor, "#ORA");
    EXPECT_EQ(db.gProveedor, "OraOLEDB.Oracle.1");
    EXPECT_EQ(db.gConnString, "Provider=OraOLEDB.Oracle.1;Data Source=XE;User Id=XE;Password=XE;");
}

TEST_F(DbDllTest, BaseHermanaJuntoALaPrincipal)
{
    DB_Dll& db = ModGlobal::gDB();
    // Neither file exists: the path is worked out from the text alone, keeping the folder and the
    // extension and changing the base name.
    db.gDBName = "/datos/empresa/principal.db";
    EXPECT_EQ(db.RutaBaseHermana("ESTADISTICAS"), "/datos/empresa/ESTADISTICAS.db");
}

TEST_F(DbDllTest, ClaveOcultaEnLaCadena)
{
    // The key is recognised as Pwd, PWD or Password and keeps its spelling. In "PWD= {a}};b;c};"
    // the doubled brace is part of the value, so the value ends at the brace after c, and the
    // blank before the opening brace goes with it.
    const std::pair<const char*, const char*> casos[] = {
        {"PROVIDER=SQLOLEDB;Server=S;UId=u;Pwd=abc;Connect Timeout=5;",
         "PROVIDER=SQLOLEDB;Server=S;UId=u;Pwd=****;Connect Timeout=5;"},
        {"Provider=OraOLEDB.Oracle.1;Data Source=XE;User Id=v;Password=x y;",
         "Provider=OraOLEDB.Oracle.1;Data Source=XE;User Id=v;Password=****;"},
        // Between braces the value is hidden whole: its ";" and its doubled "}}" included.
        {"DRIVER={FreeTDS};UID=u;PWD={Wb3;Hk6Qs};DATABASE=D;", "DRIVER={FreeTDS};UID=u;PWD=****;DATABASE=D;"},
        {"UID=u;PWD= {a}};b;c};SERVER=S", "UID=u;PWD=****;SERVER=S"},
        // Unclosed, nothing after it can be told from the password.
        {"Error en UID=u;PWD={Wb3;Hk6Qs", "Error en UID=u;PWD=****"},
    };
    for (const auto& [cadena, oculta] : casos) EXPECT_EQ(DB_Dll::OcultaClave(cadena), oculta) << cadena;
}

// ---- synonyms -------------------------------------------------------------------------------------

TEST_F(DbDllTest, SinonimosDeConfidencialidad)
{
    // admin and confidencial are the two switches of the rule and exe the running program, which
    // can exempt single tables.
    struct Caso {
        bool admin;
        bool confidencial;
        const char* exe;
        const char* entrada;
        const char* salida;
    };
    // A synonym is normally the table's name with SS_ in front, the original letters kept:
    // ma_cuentas gives SS_ma_cuentas. AC_CUENTASDIARIO_CCOSTO is the exception, since its synonym
    // also gains an underscore inside the name. With the setting off, a statement that mentions
    // MV_ASIENTOS is left whole, so the MA_CUENTAS beside it keeps its name too.
    const Caso casos[] = {
        // The forms of the rule.
        {false, false, "Tarvel", "SELECT * FROM MA_CUENTAS WHERE A=1", "SELECT * FROM SS_MA_CUENTAS WHERE A=1"},
        {false, false, "Tarvel", "SELECT * FROM (MA_CUENTAS X)", "SELECT * FROM (SS_MA_CUENTAS X)"},
        {false, false, "Tarvel", "SELECT MA_CUENTAS.CODIGO FROM X", "SELECT SS_MA_CUENTAS.CODIGO FROM X"},
        {false, false, "Tarvel", "SELECT (MA_CUENTAS.CODIGO) FROM X", "SELECT (SS_MA_CUENTAS.CODIGO) FROM X"},
        {false, false, "Tarvel", "SELECT A,MA_CUENTAS.CODIGO FROM X", "SELECT A,SS_MA_CUENTAS.CODIGO FROM X"},
        {false, false, "Tarvel", "SELECT {MA_CUENTAS.CODIGO} FROM X", "SELECT {SS_MA_CUENTAS.CODIGO} FROM X"},
        {false, false, "Tarvel", "select * from ma_cuentas where a=1", "select * from SS_ma_cuentas where a=1"},
        {false, false, "Tarvel", "select * from v_ta_familias f", "select * from SS_v_ta_familias f"},
        {false, false, "Tarvel", "SELECT * FROM V_TA_DEPOSITO D", "SELECT * FROM SS_V_TA_DEPOSITO D"},
        {false, false, "Tarvel", "SELECT * FROM V_TA_FAMILIAS F", "SELECT * FROM SS_V_TA_FAMILIAS F"},
        {false, false, "Tarvel", "SELECT * FROM V_TA_CAJAS C", "SELECT * FROM SS_V_TA_CAJAS C"},
        {false, false, "Tarvel", "SELECT * FROM AC_CUENTASDIARIO A", "SELECT * FROM SS_AC_CUENTASDIARIO A"},
        {false, false, "Tarvel", "SELECT * FROM AC_CUENTASDIARIO_CCOSTO A",
         "SELECT * FROM SS_AC_CUENTAS_DIARIO_CCOSTO A"},
        // Administrators read the tables themselves.
        {true, true, "Tarvel", "SELECT * FROM MA_CUENTAS WHERE A=1", "SELECT * FROM MA_CUENTAS WHERE A=1"},
        {true, true, "Tarvel", "SELECT * FROM @Admin_V_TA_CAJAS", "SELECT * FROM V_TA_CAJAS"},
        // The placeholder exempts its table for everyone.
        {false, false, "Tarvel", "SELECT * FROM @Admin_V_TA_CAJAS C", "SELECT * FROM V_TA_CAJAS C"},
        {false, false, "Tarvel", "SELECT * FROM @Admin_MA_CUENTAS A, MA_CUENTAS B",
         "SELECT * FROM MA_CUENTAS A, MA_CUENTAS B"},
        // MV_ASIENTOS only with the confidentiality setting on; then the whole statement.
        {false, false, "Tarvel", "SELECT * FROM MV_ASIENTOS M, MA_CUENTAS C", "SELECT * FROM MV_ASIENTOS M, MA_CUENTAS C"},
        {false, true, "Tarvel", "SELECT * FROM MV_ASIENTOS M, MA_CUENTAS C",
         "SELECT * FROM SS_MV_ASIENTOS M, SS_MA_CUENTAS C"},
        // Names as tokens: at the start, before a line break, a comma or a bracket, at the end.
        {false, false, "Tarvel", "MA_CUENTAS.CODIGO = 1", "SS_MA_CUENTAS.CODIGO = 1"},
        {false, false, "Tarvel", "SELECT * FROM V_TA_DEPOSITO\r\nWHERE 1=1", "SELECT * FROM SS_V_TA_DEPOSITO\r\nWHERE 1=1"},
        {false, false, "Tarvel", "SELECT * FROM V_TA_FAMILIAS,V_TA_CAJAS", "SELECT * FROM SS_V_TA_FAMILIAS,SS_V_TA_CAJAS"},
        {false, true, "Tarvel", "SELECT * FROM (SELECT * FROM MV_ASIENTOS)", "SELECT * FROM (SELECT * FROM SS_MV_ASIENTOS)"},
        {false, false, "Tarvel", "SELECT * FROM [MA_CUENTAS]", "SELECT * FROM [SS_MA_CUENTAS]"},
        {false, false, "Tarvel", "SELECT * FROM MA_CUENTAS", "SELECT * FROM SS_MA_CUENTAS"},
        // Other names that only hold a confidential one stay.
        {false, false, "Tarvel", "SELECT * FROM MA_CUENTAS_USUARIOS", "SELECT * FROM MA_CUENTAS_USUARIOS"},
        {false, false, "Tarvel", "SELECT * FROM XMA_CUENTAS", "SELECT * FROM XMA_CUENTAS"},
        {false, false, "Tarvel", "SELECT * FROM SS_MA_CUENTAS", "SELECT * FROM SS_MA_CUENTAS"},
        {false, false, "Tarvel", "SELECT * FROM T WHERE N = 'MA_CUENTAS'", "SELECT * FROM T WHERE N = 'MA_CUENTAS'"},
        // Programs that read deposits and families directly.
        {false, false, "Fichor", "SELECT * FROM V_TA_DEPOSITO D", "SELECT * FROM V_TA_DEPOSITO D"},
        {false, false, "brevan", "SELECT * FROM V_TA_DEPOSITO D", "SELECT * FROM V_TA_DEPOSITO D"},
        {false, false, "QOR", "SELECT * FROM V_TA_FAMILIAS F", "SELECT * FROM V_TA_FAMILIAS F"},
        {false, false, "Brintel", "SELECT * FROM V_TA_FAMILIAS F, V_TA_CAJAS C",
         "SELECT * FROM V_TA_FAMILIAS F, SS_V_TA_CAJAS C"},
    };
    // The administrator mark sits on a new object for each case, but the setting and the program
    // name are session globals, so both are assigned every time to keep one case from deciding the
    // next.
    for (const Caso& c : casos) {
        DB_Dll db;
        db.gEsAdmin = c.admin;
        ModGlobal::gConfidencialidad = c.confidencial;
        ModGlobal::SetNombreEjecutable(c.exe);
        EXPECT_EQ(db.SS_TSinonimos(c.entrada), QString(c.salida)) << c.entrada << " / " << c.exe;
    }
}

TEST_F(DbDllTest, SentenciasDeAccionYSinonimos)
{
    auto d = std::make_shared<ProveedorDoble>();
    DB_Dll& db = ModGlobal::gDB();
    // Attaches the double as an already open connection, so the test starts without any opening.
    db.AsignarConexion(d, "PROVIDER=SQLOLEDB;Server=#SQLITE;Database =x.db;");
    // A plain UPDATE goes to the table itself, although gEsAdmin was not set and the name is a
    // confidential one.
    db.EjecutaConsultaSQL("UPDATE MA_CUENTAS SET DESCRIPCION = 'x' WHERE CODIGO = '1'");
    // The batch starts with CREATE TABLE but reads through a SELECT, and there the synonym does
    // apply.
    db.EjecutaConsultaSQL("CREATE TABLE #T (A INT) INSERT INTO #T SELECT CODIGO FROM MA_CUENTAS DROP TABLE #T");
    db.EjecutaConsultaSQL("CREATE TABLE #T (A INT) DELETE FROM @Admin_MA_CUENTAS DROP TABLE #T");
    // The placeholder is removed even from an action statement; left in place, the server would
    // receive a table name that does not exist.
    db.EjecutaConsultaSQL("UPDATE @Admin_V_TA_CAJAS SET X = 1");
    EXPECT_EQ(d->sentencias(),
              QStringList({"execute: UPDATE MA_CUENTAS SET DESCRIPCION = 'x' WHERE CODIGO = '1'",
                           "execute: CREATE TABLE #T (A INT) INSERT INTO #T SELECT CODIGO FROM SS_MA_CUENTAS DROP TABLE #T",
                           "execute: CREATE TABLE #T (A INT) DELETE FROM MA_CUENTAS DROP TABLE #T",
                           "execute: UPDATE V_TA_CAJAS SET X = 1"}));
}

// ---- Oracle dialect ---------------------------------------------------------------------------------

TEST_F(DbDllTest, TraduccionOracle)
{
    struct Caso {
        const char* entrada;
        const char* salida;
    };
    // TOP n turns into a ROWNUM condition placed before GROUP BY or ORDER BY: with AND if the
    // query has a WHERE, otherwise with a WHERE of its own. Date literals in either layout become
    // TO_DATE in day/month/year, so '2024-01-05' gives 05/01/2024, while '0012' stays text. Oracle
    // treats empty text as Null, hence IS NULL for = '' in a condition; the same words in the
    // column list stay.
    const Caso casos[] = {
        {"len", "LENGTH"},
        {"codigo", "codigo"},
        {"SELECT TOP 10 codigo FROM t WHERE a = 1 ORDER BY codigo",
         "SELECT  codigo FROM t WHERE a = 1    AND ROWNUM <= 10  ORDER BY codigo"},
        {"SELECT TOP 5 rubro, COUNT(*) FROM t GROUP BY rubro ORDER BY rubro",
         "SELECT  rubro, COUNT(*) FROM t    WHERE ROWNUM <= 5  GROUP BY rubro ORDER BY rubro "},
        {"SELECT TOP 1 * FROM t", "SELECT  * FROM t  WHERE ROWNUM <= 1  "},
        // The split is at the first "top", also inside a longer word.
        {"SELECT laptops FROM t WHERE x IN (SELECT TOP 1 y FROM u)",
         "SELECT lap FROM t WHERE x IN (SELECT TOP 1 y FROM u)  AND ROWNUM <= s  "},
        {"SELECT a FROM t WHERE (LEN(a) > 1) AND x = LEN (b)", "SELECT a FROM t WHERE (LEN(a) > 1) AND x = LENGTH(b)"},
        {"LEN(a) + LEN(b)", "LEN(a) + LENGTH(b)"},
        {"SELECT a, LEN(b) FROM t", "SELECT a, LENGTH(b) FROM t"},
        {"SELECT [Nombre Largo] FROM [t]", "SELECT \"Nombre Largo\" FROM \"t\""},
        {"SELECT a FROM t WHERE f >= '05/01/2024' AND g <= '05/01/2024'",
         "SELECT a FROM t WHERE f >= TO_DATE('05/01/2024','DD/MM/YYYY') AND g <= TO_DATE('05/01/2024','DD/MM/YYYY')"},
        {"SELECT a FROM t WHERE f = '2024-01-05'", "SELECT a FROM t WHERE f = TO_DATE('05/01/2024','DD/MM/YYYY')"},
        {"SELECT a FROM t WHERE n = 'ACME' AND c = '0012'", "SELECT a FROM t WHERE n = 'ACME' AND c = '0012'"},
        {"SELECT Charindex('-', a) FROM t", "SELECT InStr('-', a) FROM t"},
        {"SELECT CONVERT(NVARCHAR, f, 103), CONVERT(INT, c) FROM t",
         "SELECT TO_CHAR( f, 'DD/MM/YYYY'), TO_NUMBER( c) FROM t"},
        {"SELECT a = '' FROM t WHERE b = '' AND c=''", "SELECT a = '' FROM t WHERE b  IS NULL  AND c IS NULL "},
        {"SELECT SUBSTRING(a,1,2), ISNULL(b,0) FROM t", "SELECT SUBSTR(a,1,2), NVL(b,0) FROM t"},
    };
    DB_Dll db;
    // The provider named in the connection text decides whether anything is translated; no
    // connection has to be open.
    db.gConnString = "Provider=OraOLEDB.Oracle.1;Data Source=XE;User Id=u;Password=p;";
    for (const Caso& c : casos) EXPECT_EQ(db.ORACLE_Dicc(c.entrada), QString(c.salida)) << c.entrada;

    // A literal without its closing apostrophe cannot be delimited, so the translation stops with
    // an error.
    EXPECT_THROW(db.ORACLE_Dicc("SELECT a FROM t WHERE n = 'O"), ProgramError);

    DB_Dll servidor;
    servidor.gConnString = "PROVIDER=SQLOLEDB;Server=S;Database =D;UId=D;Pwd=D;Connect Timeout=5;";
    // On a SQL Server connection every one of these texts comes back untouched.
    for (const Caso& c : casos) EXPECT_EQ(servidor.ORACLE_Dicc(c.entrada), QString(c.entrada));
}

TEST_F(DbDllTest, TraduccionOracleDelModuloPrincipal)
{
    // Before the main connection's text names Oracle the statement passes unchanged.
    EXPECT_EQ(ModGlobal::TraduceSQLOracle("SELECT TOP 3 * FROM t"), "SELECT TOP 3 * FROM t");
    ModGlobal::gDB().gConnString = "Provider=OraOLEDB.Oracle.1;Data Source=XE;";
    EXPECT_EQ(ModGlobal::TraduceSQLOracle("LEN"), "LENGTH");
    EXPECT_EQ(ModGlobal::TraduceSQLOracle("SELECT TOP 3 * FROM t WHERE a = 1 ORDER BY b"),
              "SELECT  *  FROM t WHERE a = 1 ORDER BY b WHERE ROWNUM <=  3 ");
    EXPECT_EQ(ModGlobal::TraduceSQLOracle("SELECT a FROM t"), "SELECT a FROM t");
    // This translator refuses TOP with a named column, a shape that ORACLE_Dicc does translate.
    EXPECT_THROW(ModGlobal::TraduceSQLOracle("SELECT TOP 3 a FROM t"), ProgramError);
}

TEST_F(DbDllTest, ScriptEnOracleSentenciaPorSentencia)
{
    auto d = std::make_shared<ProveedorDoble>();
    // The double reports two rows for each executed statement, which gives the total checked
    // below.
    d->filasPorSentencia = 2;
    DB_Dll& db = ModGlobal::gDB();
    db.AsignarConexion(d, "Provider=OraOLEDB.Oracle.1;Data Source=XE;User Id=u;Password=p;");
    QString script = "SET NOCOUNT ON\r\nBEGIN TRANSACTION\r\nINSERT INTO T (A) VALUES (ISNULL(1,0))\r\n"
                     "COMMIT TRANSACTION";
    long filas = 0;
    // The script is split and each part handled by kind: SET NOCOUNT ON is dropped, the
    // transaction lines become calls on the provider and the INSERT is translated and executed.
    // One executed statement at two rows gives filas = 2.
    db.EjecutaConsultaSQL(script, filas);
    EXPECT_FALSE(db.FalloUltimaSentencia);
    EXPECT_EQ(filas, 2);
    EXPECT_EQ(d->sentencias(), QStringList({"begin", "execute: INSERT INTO T (A) VALUES (NVL(1,0))", "commit"}));
}

// ---- literals, type codes, names -----------------------------------------------------------------

TEST_F(DbDllTest, ValoresSql)
{
    // This locale writes a decimal comma. SQL literals need a point whatever the locale, and that
    // is what the numeric cases test.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    // The second argument chooses the form: "@" for a number, an apostrophe for quoted text,
    // anything else for the bare value. A null becomes 0 as a number and NULL in the other forms.
    EXPECT_EQ(DB_Dll::SQLValue(QVariant(), "@"), "0");
    EXPECT_EQ(DB_Dll::SQLValue(QVariant(), "'"), "NULL");
    EXPECT_EQ(DB_Dll::SQLValue(QVariant(), "x"), "NULL");
    EXPECT_EQ(DB_Dll::SQLValue(1234.5678, "@"), "1234.5678");
    // Four decimals are kept and trailing zeros dropped: 2.000049 rounds to 2.0000 and is written
    // as 2, while 1234.5678 above stays whole.
    EXPECT_EQ(DB_Dll::SQLValue(2.000049, "@"), "2");
    // Text is read with the locale's comma and written with a point.
    EXPECT_EQ(DB_Dll::SQLValue("12,5", "@"), "12.5");
    EXPECT_EQ(DB_Dll::SQLValue(7, "@"), "7");
    EXPECT_EQ(DB_Dll::SQLValue("O'Brien", "'"), "'O''Brien'");
    // The leading apostrophe is doubled, so the rest stays inside the literal and is stored as
    // plain text.
    EXPECT_EQ(DB_Dll::SQLValue("'; DROP TABLE X; --", "'"), "'''; DROP TABLE X; --'");
    EXPECT_EQ(DB_Dll::SQLValue(QDateTime(QDate(2024, 3, 9), QTime(14, 5, 7)), "'"), "'2024-03-09T14:05:07'");
    // A date without a time is written as midnight, in the same layout as a full date and time.
    EXPECT_EQ(DB_Dll::SQLValue(QDate(2024, 3, 9), "'"), "'2024-03-09T00:00:00'");
    EXPECT_EQ(DB_Dll::SQLValue("abc", "x"), "abc");
    EXPECT_EQ(DB_Dll::SQLValue2("O'Brien", "'"), "'O''Brien'");
    // The default locale is shared by the process; left as it was, later tests would read numbers
    // with a decimal comma. Failed EXPECT checks do not stop the test, so this line is still
    // reached.
    QLocale::setDefault(QLocale::c());
}

TEST_F(DbDllTest, PredicadosDeTipo)
{
    // The three lists share no code, so a column's type falls into one group at most.
    for (int t : {7, 64, 133, 134, 135, 137}) EXPECT_TRUE(DB_Dll::adodate(t)) << t;
    for (int t : {8, 129, 130, 200, 201, 202, 203}) EXPECT_TRUE(DB_Dll::ADOText(t)) << t;
    for (int t : {2, 3, 4, 5, 14, 16, 17, 18, 19, 20, 21, 131}) EXPECT_TRUE(DB_Dll::ADONumeric(t)) << t;
    EXPECT_FALSE(DB_Dll::adodate(200));
    // Code 6 has a predicate of its own, so a caller that wants all amounts must ask ADOCurrency
    // as well as ADONumeric.
    EXPECT_FALSE(DB_Dll::ADONumeric(6));
    EXPECT_TRUE(DB_Dll::ADOCurrency(6));
    EXPECT_TRUE(DB_Dll::ADOBoolean(11));
    EXPECT_FALSE(DB_Dll::ADOBoolean(3));
    // Text and date types get an apostrophe and numeric ones nothing, ready to be placed around a
    // value.
    EXPECT_EQ(DB_Dll::ADOComilla(200), "'");
    EXPECT_EQ(DB_Dll::ADOComilla(135), "'");
    EXPECT_EQ(DB_Dll::ADOComilla(3), "");
}

TEST_F(DbDllTest, NombresDeObjetos)
{
    // A named variable is needed because stSTF takes it by reference. With two parts, index 1
    // gives the object and index 0 the owner, and the variable is still whole for the second call.
    QString n = "dbo.TABLA";
    EXPECT_EQ(DB_Dll::stSTF(n, 1), "TABLA");
    EXPECT_EQ(DB_Dll::stSTF(n, 0), "dbo");
    QString tres = "base.dbo.TABLA";
    // With three parts, index 0 removes the base name and also writes the shorter form back into
    // the variable.
    EXPECT_EQ(DB_Dll::stSTF(tres, 0), "dbo.TABLA");
    EXPECT_EQ(tres, "dbo.TABLA");
    QString sin = "TABLA";
    EXPECT_EQ(DB_Dll::stSTF(sin, 0), "TABLA");
    // Brackets are added for a name with a blank inside, and a name that already has them is not
    // wrapped twice.
    EXPECT_EQ(DB_Dll::AddBrackets("Nombre Largo"), "[Nombre Largo]");
    EXPECT_EQ(DB_Dll::AddBrackets("[Nombre Largo]"), "[Nombre Largo]");
    EXPECT_EQ(DB_Dll::AddBrackets("NOMBRE"), "NOMBRE");
    // The arrow and the blank before it are cut off along with the connection's name.
    EXPECT_EQ(DB_Dll::StripConnect("CLIENTES ->Conexion1"), "CLIENTES");
    EXPECT_EQ(DB_Dll::StripConnect("CLIENTES"), "CLIENTES");
    EXPECT_EQ(DB_Dll::StripBrackets("[CLIENTES]"), "CLIENTES");
    EXPECT_EQ(DB_Dll::StripBrackets("CLIENTES"), "CLIENTES");
    QString o = "dbo.CLIENTES";
    // The result is also written back, so the caller's variable loses its owner.
    EXPECT_EQ(DB_Dll::StripOwner(o), "CLIENTES");
    EXPECT_EQ(o, "CLIENTES");
    // The folder is returned without its final backslash, and a bare file name gives empty text.
    EXPECT_EQ(DB_Dll::StripFileName("C:\\datos\\empresa\\base.mdb"), "C:\\datos\\empresa");
    EXPECT_EQ(DB_Dll::StripFileName("base.mdb"), "");
}

// ---- error treatment --------------------------------------------------------------------------------

TEST_F(DbDllTest, TratamientoDeErroresTituloYLinea)
{
    QTemporaryDir dir;
    DB_Dll db;
    // With an argument the function sets the log's path; without one it returns it.
    db.ArchivoErrores(dir.filePath("KXERR.LOG"));
    EXPECT_EQ(db.ArchivoErrores(), dir.filePath("KXERR.LOG"));
    // The answers are taken in this order, Retry by the first error and OK by the second.
    TestOperator().answerMsgBox(MsgBoxResult::Retry).answerMsgBox(MsgBoxResult::OK);
    const ProgramError e(3704, "Operation is not allowed; Pwd=Secreto1;", "Proveedor");
    // The style goes to the message box as given and the routine's name into the title and the
    // log. The button pressed is the result, which lets the caller decide whether to retry.
    EXPECT_EQ(db.TratamientoErrores(e, 18, "AsegurarConexion"), MsgBoxResult::Retry);
    EXPECT_EQ(db.TratamientoErrores(ProgramError(5, "Otro", "Proveedor"), 0), MsgBoxResult::OK);
    ASSERT_EQ(TestOperator().titles().size(), 2);
    EXPECT_EQ(TestOperator().titles()[0], "Proveedor - AsegurarConexion Aviso al operador!!! - 5 ");
    // The password is hidden before the text is shown, and the log line checked below has it
    // hidden too.
    EXPECT_EQ(TestOperator().messages()[0], "Ha ocurrido el Siguiente Error (3704) Operation is not allowed; Pwd=****;");
    EXPECT_EQ(TestOperator().shown()[0].style, 18);
    // Without a routine the title leaves out the dash and the name.
    EXPECT_EQ(TestOperator().titles()[1], "Proveedor Aviso al operador!!! - 5 ");

    QFile f(dir.filePath("KXERR.LOG"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Each error adds one line ended by \r\n. Empty parts are skipped because the last ending
    // leaves one behind.
    const QStringList lineas = QString::fromUtf8(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lineas.size(), 2);
    EXPECT_TRUE(lineas[0].contains(" Rutina: - AsegurarConexion Mensaje Ha ocurrido el Siguiente Error (3704) "));
    EXPECT_TRUE(lineas[0].endsWith(" Respondio : Reintentar"));
    EXPECT_FALSE(lineas[0].contains("Secreto1"));
    EXPECT_TRUE(lineas[1].contains(" Rutina:  Mensaje "));
    // The answer is noted in words for Retry, while OK leaves the place after the colon empty.
    EXPECT_TRUE(lineas[1].endsWith(" Respondio : "));

    // With messages silenced no box is opened, so no answer is queued, and the result is 0, which
    // stands for no button.
    db.SinMensajes = true;
    EXPECT_EQ(db.TratamientoErrores(e), 0);
    db.SinMensajes = false;
    // An error numbered 0 counts as no error: messages are on again, yet nothing is asked and the
    // result is 0.
    EXPECT_EQ(db.TratamientoErrores(ProgramError(0, "nada")), 0);
}

} // namespace

} // namespace test_dbdll
