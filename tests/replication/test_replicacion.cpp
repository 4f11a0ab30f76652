#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QMessageBox>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <cstdlib>
#include <memory>

#include "CfgMasUsadas.h"
#include "ConexionesRemotas.h"
#include "ConteoSentencias.h"
#include "DB_Dll.h"
#include "Dll_Display.h"
#include "Eventos.h"
#include "ExtIni.h"
#include "ExtSistema.h"
#include "ExtUtil.h"
#include "ModConfiguracion.h"
#include "ModGlobal.h"
#include "OdbcProvider.h"
#include "replication/Aplicacion.h"
#include "replication/Destinos.h"
#include "replication/Diario.h"
#include "replication/Emisor.h"
#include "replication/ModGruposEmp.h"
#include "ProgramError.h"
#include "QtOperator.h"
#include "ScriptedOperator.h"
#include "SqliteProvider.h"
#include "SqliteSchema.h"
#include "TestDb.h"
#include "platform/PeerTds.h"

namespace test_replicacion {

using namespace ModGruposEmp;

namespace {

// Builds a database file from schema/. While a schema file of another area does not load, the
// tables come from a copy of the schema without its comment lines.
void ConstruyeBase(const QString& ruta, const QString& carpetaTemporal)
{
    try {
        TestDb::BuildSchema(ruta);
        return;
    } catch (const ProgramError&) {
        QFile::remove(ruta);
    }
    const QString copia = QDir(carpetaTemporal).filePath("schema_copia");
    if (!QDir(copia).exists()) {
        QDir().mkpath(copia);
        const QDir origen(DefaultSchemaDirectory());
        for (const QString& f : origen.entryList({"*.sql"}, QDir::Files, QDir::Name)) {
            QFile in(origen.filePath(f));
            in.open(QIODevice::ReadOnly);
            QStringList lineas;
            for (const QString& l : QString::fromUtf8(in.readAll()).split('\n'))
                if (!l.trimmed().startsWith("--")) lineas << l;
            QFile out(QDir(copia).filePath(f));
            out.open(QIODevice::WriteOnly);
            out.write(lineas.join('\n').toUtf8());
        }
    }
    SqliteProvider db;
    ConnectionParams params;
    params.database = ruta;
    db.open(params);
    ApplySchemaDirectory(db, copia);
    db.close();
}

// The main database file, read and written with plain SQLite.
class Principal {
public:
    explicit Principal(const QString& carpeta) : m_ruta(QDir(carpeta).filePath("principal.db"))
    {
        ConstruyeBase(m_ruta, carpeta);
        ConnectionParams params;
        params.database = m_ruta;
        m_db.open(params);
    }
    ~Principal() { m_db.close(); }
    const QString& path() const { return m_ruta; }
    QString dir() const { return QFileInfo(m_ruta).absolutePath(); }
    void exec(const QString& sql) { m_db.executeNative(sql); }
    QVariant scalar(const QString& sql)
    {
        auto rs = m_db.queryNative(sql);
        return rs && !rs->eof() && rs->fieldCount() > 0 ? rs->value(0) : QVariant();
    }
    int count(const QString& t, const QString& w = QString())
    {
        return scalar("SELECT COUNT(*) FROM " + t + (w.isEmpty() ? QString() : " WHERE " + w)).toInt();
    }

private:
    QString m_ruta;
    SqliteProvider m_db;
};

// A main database with two points of sale (TPV1, TPV2) and the company-group database GRUPO,
// each a file beside the main one built from the schema.
class Replicacion : public ::testing::Test {
protected:
    void SetUp() override
    {
        ModGlobal::ResetSessionGlobals();
        ModConfiguracion::ResetModConfiguracion();
        ModCfgMasUsadas::ResetCfgMasUsadas();
        ConexionesRemotas::ResetConexionesRemotas();
        ResetModGruposEmp();
        ResetExtUtil();
        TestOperator().clear();
        m_tempAnterior = qgetenv("TEMP");
        qputenv("TEMP", temp.path().toUtf8());
        gExtUtil().setArchivoErrores(temp.filePath("KXERR.LOG"));
        ModGlobal::SetNombreEjecutable("Tarvel");
        ModGlobal::gUsuarioSistema = "ANA";
        db = std::make_unique<Principal>(carpeta.path());

        db->exec("INSERT INTO V_TA_TPV (CODIGO, Descripcion, Server, Dbname, Usuario) VALUES "
                 "('   1', 'Local 1', '#SQLITE', 'TPV1', 'u1'), ('   2', 'Local 2', '#SQLITE', 'TPV2', 'u2')");
        Cfg("GRP_Deshabilitado", "0");
        Cfg("GRP_Tablas", "", "V_MA_ARTICULOS|V_MA_PRECIOS|");
        Cfg("GRP_Tipos", "111");
        Cfg("GRP_Server", "#SQLITE:1433");
        Cfg("GRP_Base", "GRUPO");
        Cfg("GRP_User", "grp");

        DB_Dll& m = ModGlobal::gDB();
        m.gServidor = "#SQLITE";
        m.gDBName = db->path();
        m.gUsuario = "prueba";
        m.gUserPassWord = "prueba";
        m.OpenServerADODB(false, 3, QString(), false, false);
        ASSERT_TRUE(m.gOpenFlag);
        for (const char* n : {"TPV1", "TPV2", "GRUPO"}) CreaDestino(n);
    }
    void TearDown() override
    {
        EsperaEnvio();
        EXPECT_TRUE(TestOperator().allAnswersUsed());
        TestOperator().clear();
        LiberaDisplay();
        ResetModGruposEmp();
        ModGlobal::ResetSessionGlobals();
        ModConfiguracion::ResetModConfiguracion();
        ConexionesRemotas::ResetConexionesRemotas();
        ResetExtUtil();
        db.reset();
        if (m_tempAnterior.isEmpty())
            qunsetenv("TEMP");
        else
            qputenv("TEMP", m_tempAnterior);
    }

    void Cfg(const QString& clave, const QString& valor, const QString& aux = QString())
    {
        db->exec(QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR, VALORAUX) VALUES ('DATOS', '%1', "
                                "'%2', '%3')")
                     .arg(clave, valor, aux));
    }
    QString Ruta(const QString& nombre) { return QDir(db->dir()).filePath(nombre + ".db"); }
    void CreaDestino(const QString& nombre) { ConstruyeBase(Ruta(nombre), temp.path()); }
    // Plain SQLite on a target file.
    std::shared_ptr<SqliteProvider> Destino(const QString& nombre)
    {
        auto p = std::make_shared<SqliteProvider>();
        ConnectionParams params;
        params.database = Ruta(nombre);
        p->open(params);
        return p;
    }
    // What a target holds once the sender, on its own thread, delivered what it was asked.
    QVariant Valor(const QString& base, const QString& sql)
    {
        EsperaEnvio();
        auto p = Destino(base);
        auto rs = p->queryNative(sql);
        const QVariant v = rs && !rs->eof() ? rs->value(0) : QVariant();
        p->close();
        return v;
    }
    void Exec(const QString& base, const QString& sql)
    {
        auto p = Destino(base);
        p->executeNative(sql);
        p->close();
    }
    // The failures recorded, and the journal entries a target still lacks (all targets' when none is named).
    int AuxErr()
    {
        EsperaEnvio();
        return db->count("AUX_ERR");
    }
    int Pendientes(const QString& base = QString())
    {
        EsperaEnvio();
        static const QMap<QString, QString> claves = {{"TPV1", "TPV|1"}, {"TPV2", "TPV|2"}, {"GRUPO", "GRP|GRUPO"}};
        return db->count("AUX_REPLICACION", base.isEmpty() ? QString() : "DESTINO = '" + claves.value(base) + "'");
    }
    QVariant Tpv(const QString& columna, const QString& codigo)
    {
        EsperaEnvio();
        return db->scalar(QStringLiteral("SELECT %1 FROM V_TA_TPV WHERE CODIGO = '%2'").arg(columna, codigo));
    }

    QTemporaryDir temp;
    QTemporaryDir carpeta;
    std::unique_ptr<Principal> db;

private:
    QByteArray m_tempAnterior;
};

const QStringList kDestinos = {"TPV1", "TPV2", "GRUPO"};
const QString kArt = "'                        7'"; // a numeric code right-aligned in 25

void InsertaArticulo(Principal& db, const QString& descripcion = "Yerba")
{
    db.exec("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, COSTO, USUARIO) VALUES ('                        7', '"
            + descripcion + "', 12.5, 'ANA')");
}

} // namespace

// ---- key columns ----------------------------------------------------------------------------

TEST(ReplicacionClaves, KeyColumnsByRule)
{
    struct Caso {
        const char* tabla;
        QStringList claves;
    };
    const Caso casos[] = {
        {"V_MA_ARTICULOS", {"IDARTICULO"}},
        {"v_ma_precios", {"IDLISTA", "TipoLista", "IDARTICULO"}},
        {"S_TA_EQUIV", {"IDARTICULO", "IDUNIDAD", "IDUNIDAD_EQUIV"}},
        {"@Admin_V_TA_Cajas", {"IDCajas"}},
        {"v_ta_bancos", {"IDbanco"}},
        {"V_TA_Tareas", {"IDTarea"}},
        {"V_TA_TECNICOS", {"IDTECNICO"}},
        {"V_TA_Unidad", {"IDUnidad"}},
        {"P_TA_Areas", {"IDAreas"}},
        {"P_TA_TITULOs", {"IDTITULO"}},
        {"P_TA_IDIOMAS", {"IDIDIOMA"}},
        {"P_MA_Empresas", {"IDEmpresa"}},
        {"P_TA_Funciones", {"IDFunciones"}},
        {"TA_CPRA_VTA", {"CODIGO"}},
        {"V_TA_CPRA_VTA", {"IDCOND_CPRA_VTA"}},
        {"TA_TipoArticulo", {"IDTIPO"}},
        {"TA_Rubros", {"IDRubro"}},
        {"TA_USUARIOS", {"NOMBRE", "GRUPO"}},
        {"ta_estados", {"CODIGO"}},
        {"TA_CONFIGURACION", {"Clave"}},
        {"MA_CUENTASADIC", {"CODIGO"}},
        {"MA_CUENTAS", {"codigo"}},
        {"MA_CASH-GRUPO", {"CODIGO_CASH"}},
        {"MA_PROVINCIAS", {"Codigo", "Razon_Social"}},
        {"MA_NINGUNA", {"Codigo"}},
        {"[MA_CAMIONES]", {"Codigo", "nombre"}},
        {"MV_CUALQUIERA", {}},
        {"V_TA_CUALQUIERA", {}},
        {"V_MA_PRECIOS_BORRADOR", {}},
        {"VT_MA_PRECIOS_ARTICULOS", {}},
        {"MV_ASIENTOS", {"CUENTA", "SECUENCIA", "TC", "SUCURSAL", "NUMERO", "LETRA", "[NUMERO ASIENTO]", "MES_OPERATIVO"}},
    };
    for (const Caso& c : casos) {
        QStringList esperado = c.claves;
        while (esperado.size() < 8) esperado << QString();
        EXPECT_EQ(CamposClaveTabla(c.tabla), esperado) << c.tabla;
    }
}

TEST_F(Replicacion, ColumnListLeavesOutTheExcludedNamesInAnyCase)
{
    QString s = "", b = "TPV1", u = "";
    ConectaGrupoEmpresas(s = "#SQLITE", b, u);
    ASSERT_TRUE(gDBDestino().gOpenFlag);
    Exec("TPV1", "CREATE TABLE TA_PRUEBA (Id INTEGER, CODIGO VARCHAR(4), imagen BLOB, PRECIO MONEY, Observaciones TEXT)");
    QString tipos;
    EXPECT_EQ(VerificaCampos("TA_PRUEBA", gDBDestino(), "ID", "IMAGEN", "TRANSMISION", "RECEPCION", false, tipos,
                             "OBSERVACIONES"),
              "CODIGO,PRECIO");
    EXPECT_EQ(tipos, "200,6");
    EXPECT_EQ(VerificaCampos("TA_PRUEBA", gDBDestino(), "ID", "", "", "", true, tipos, ""),
              "[CODIGO],[imagen],[PRECIO],[Observaciones]");
    EXPECT_EQ(VerificaCampos("TA_NO_EXISTE", gDBDestino(), "ID", "", "", "", false, tipos, ""), "");
}

// ---- literals ---------------------------------------------------------------------------------

TEST(ReplicacionLiterales, LiteralsByType)
{
    struct Caso {
        QVariant valor;
        int tipo;
        const char* literal;
    };
    const Caso casos[] = {
        {QVariant(), 200, "Null"},
        {QVariant(), 3, "Null"},
        {QVariant(), 11, "Null"},
        {QString("O'Brien"), 200, "'O''Brien'"},
        {QString("dos '' juntos"), 200, "'dos '''' juntos'"},
        {QString("2026-03-01T10:20:30"), 135, "'2026-03-01T10:20:30'"},
        {QDateTime(QDate(2026, 3, 1), QTime(10, 20, 30)), 135, "'2026-03-01T10:20:30'"},
        {qlonglong(42), 3, "42"},
        {-7, 3, "-7"},
        {1234.5678, 6, "1234.5678"},
        {0.1, 5, "0.1"},
        {1.0 / 3.0, 5, "0.3333333333333333"},
        {QString("12,5"), 5, "12.5"},
        {1, 11, "1"},
        {QString("-1"), 11, "1"},
        {QString("NO"), 11, "0"},
        {QString(""), 11, "0"},
        {QString(""), 200, "''"},
    };
    for (const Caso& c : casos) EXPECT_EQ(LiteralValor(c.valor, c.tipo), c.literal) << c.literal;
}

// ---- targets ----------------------------------------------------------------------------------

TEST_F(Replicacion, CompanyGroupTables)
{
    EXPECT_TRUE(TablaEnGrupoEmpresas("V_MA_ARTICULOS"));
    EXPECT_TRUE(TablaEnGrupoEmpresas("@admin_v_ma_precios"));
    EXPECT_FALSE(TablaEnGrupoEmpresas("V_MA_PRECIOSCAB"));
    EXPECT_TRUE(TablaEnGrupoEmpresas("ma_contactos_cuentas"));
    EXPECT_TRUE(TablaEnGrupoEmpresas("V_MV_CPTEDOC"));
}

TEST_F(Replicacion, CompanyGroupTablesWhenDisabledOrListWithoutLastBar)
{
    db->exec("UPDATE TA_CONFIGURACION SET VALOR = '1' WHERE CLAVE = 'GRP_Deshabilitado'");
    ModConfiguracion::ResetModConfiguracion();
    EXPECT_FALSE(TablaEnGrupoEmpresas("V_MA_ARTICULOS"));
    db->exec("UPDATE TA_CONFIGURACION SET VALOR = '0' WHERE CLAVE = 'GRP_Deshabilitado'");
    db->exec("UPDATE TA_CONFIGURACION SET VALORAUX = 'V_MA_ARTICULOS|V_MA_PRECIOS' WHERE CLAVE = 'GRP_Tablas'");
    ModConfiguracion::ResetModConfiguracion();
    EXPECT_TRUE(TablaEnGrupoEmpresas("V_MA_ARTICULOS"));
    EXPECT_FALSE(TablaEnGrupoEmpresas("V_MA_PRECIOS"));
}

TEST_F(Replicacion, GroupConnectionFillsEmptyArgumentsAndCutsThePort)
{
    QString s, b, u;
    ConectaGrupoEmpresas(s, b, u);
    EXPECT_EQ(s, "#SQLITE:1433");
    EXPECT_EQ(b, "GRUPO");
    EXPECT_EQ(u, "grp");
    EXPECT_TRUE(gDBDestino().gOpenFlag);
    EXPECT_EQ(gDBDestino().gServidor, "#SQLITE");
    EXPECT_EQ(gDBDestino().gDBName, Ruta("GRUPO"));
    EXPECT_EQ(gDBDestino().gUsuario, "GRUPO");
    // A database that does not exist is not reached, and no file is made for it.
    QString s2 = "#SQLITE", b2 = "NOEXISTE", u2 = "x";
    ConectaGrupoEmpresas(s2, b2, u2);
    EXPECT_FALSE(gDBDestino().gOpenFlag);
    EXPECT_FALSE(QFile::exists(Ruta("NOEXISTE")));
    EsperaEnvio();
    EXPECT_TRUE(TestOperator().shown().empty());
}

// The logins of the targets come from the program's INI file as it stands when each replication
// starts walking its targets.
TEST_F(Replicacion, TargetLoginsAreReadAtEveryReplication)
{
    QTemporaryDir programa;
    const QByteArray anterior = qgetenv("TARVEL_PROGRAM_DIR");
    const bool habia = qEnvironmentVariableIsSet("TARVEL_PROGRAM_DIR");
    qputenv("TARVEL_PROGRAM_DIR", programa.path().toUtf8());
    auto ingreso = [](const QString& usuario, const QString& clave) {
        ASSERT_TRUE(ExtIni().GrabaIni("ZM400qt.INI", "Replicacion", "Usuario_GRUPO", usuario));
        ASSERT_TRUE(ExtIni().GrabaIni("ZM400qt.INI", "Replicacion", "Clave_GRUPO", gExtUtil().Codifica(clave)));
    };
    InsertaArticulo(*db);
    ingreso("grupo_a", "clave a");
    ActualizaGEmpresas("V_MA_ARTICULOS", 2, kArt);
    EsperaEnvio();
    // The group database's connection, as the sender kept it.
    const auto grupo = [] { return ModGruposEmp::Destinos::Guardada("#SQLITE", "GRUPO"); };
    ASSERT_NE(grupo(), nullptr);
    EXPECT_EQ(grupo()->gUsuario, "grupo_a");
    EXPECT_EQ(grupo()->gUserPassWord, "clave a");
    ingreso("grupo_b", "clave b");
    EXPECT_EQ(UsuarioDestino("GRUPO"), "grupo_b");
    ReplicaSentenciaPuntosVenta("V_MA_ARTICULOS", "BEGIN TRANSACTION\r\nUPDATE V_MA_ARTICULOS SET COSTO = 3");
    EsperaEnvio();
    EXPECT_EQ(grupo()->gUsuario, "grupo_b");
    EXPECT_EQ(grupo()->gUserPassWord, "clave b");
    // Without keys a target's login is its database name.
    EXPECT_EQ(UsuarioDestino("TPV1"), "TPV1");
    EXPECT_EQ(ClaveDestino("TPV1"), "TPV1");
    EsperaEnvio();
    EXPECT_TRUE(TestOperator().shown().empty());
    if (habia)
        qputenv("TARVEL_PROGRAM_DIR", anterior);
    else
        qunsetenv("TARVEL_PROGRAM_DIR");
}

// ---- row replication --------------------------------------------------------------------------

TEST_F(Replicacion, AnArticleInsertReachesEveryTarget)
{
    InsertaArticulo(*db, "Te O''Hara");
    ActualizaGEmpresas("V_MA_ARTICULOS", 2, kArt);
    for (const QString& d : kDestinos) {
        EXPECT_EQ(Valor(d, "SELECT DESCRIPCION FROM V_MA_ARTICULOS WHERE IDARTICULO = '                        7'")
                      .toString(),
                  "Te O'Hara")
            << d.toStdString();
        EXPECT_DOUBLE_EQ(Valor(d, "SELECT COSTO FROM V_MA_ARTICULOS").toDouble(), 12.5);
        // A Null arrives as Null.
        EXPECT_TRUE(Valor(d, "SELECT CODIGOBARRA IS NULL FROM V_MA_ARTICULOS").toBool());
    }
    EXPECT_EQ(Tpv("CONECTADO", "   1").toInt(), 1);
    EXPECT_EQ(AuxErr(), 0);
    EsperaEnvio();
    EXPECT_TRUE(TestOperator().shown().empty());
}

// The session's connection opened again on another database (the same connection, another file)
// journals for that database's own points of sale: nothing read from the first one is taken for it.
TEST_F(Replicacion, AnotherDatabaseOnTheSameConnectionTakesItsOwnPointsOfSale)
{
    InsertaArticulo(*db, "Yerba");
    ActualizaGEmpresas("V_MA_ARTICULOS", 2, kArt);
    ASSERT_EQ(Valor("TPV1", "SELECT DESCRIPCION FROM V_MA_ARTICULOS").toString(), "Yerba");
    QTemporaryDir otraCarpeta;
    Principal otra(otraCarpeta.path());
    otra.exec("INSERT INTO V_TA_TPV (CODIGO, Descripcion, Server, Dbname, Usuario) VALUES ('   9', 'Local 9', '#SQLITE', "
              "'TPV9', 'u9')");
    otra.exec("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'GRP_Deshabilitado', '1')");
    ConstruyeBase(QDir(otraCarpeta.path()).filePath("TPV9.db"), temp.path());
    DB_Dll& m = ModGlobal::gDB();
    EsperaEnvio();
    m.gCnn->close();
    m.gDBName = otra.path();
    m.OpenServerADODB(false, 3, QString(), false, false);
    ASSERT_TRUE(m.gOpenFlag);
    InsertaArticulo(otra, "Mate");
    ActualizaGEmpresas("V_MA_ARTICULOS", 2, kArt);
    EsperaEnvio();
    SqliteProvider tpv9;
    ConnectionParams params;
    params.database = QDir(otraCarpeta.path()).filePath("TPV9.db");
    tpv9.open(params);
    const RecordsetPtr rs = tpv9.queryNative("SELECT DESCRIPCION FROM V_MA_ARTICULOS");
    EXPECT_EQ(rs && !rs->eof() ? rs->value(0).toString() : QString(), "Mate");
    tpv9.close();
    EXPECT_EQ(otra.count("AUX_REPLICACION"), 0);
    EXPECT_EQ(Valor("TPV1", "SELECT DESCRIPCION FROM V_MA_ARTICULOS").toString(), "Yerba");
    EXPECT_TRUE(TestOperator().shown().empty()) << qPrintable(TestOperator().messages().join(" / "));
    m.gCnn->close();
}

// Two points of sale listed on one database (by one login or by two): their deliveries go one
// after the other there, while the other targets are written at once.
TEST_F(Replicacion, TwoPointsOfSaleOnOneDatabaseAreWrittenInTurn)
{
    // One by the same login (the same connection), one by another (a connection of its own).
    db->exec("INSERT INTO V_TA_TPV (CODIGO, Descripcion, Server, Dbname, Usuario) VALUES ('   8', 'Local 1 bis', '#SQLITE', "
             "'TPV1', 'u1'), ('   9', 'Local 2 bis', '#SQLITE', 'TPV2', 'otro')");
    InsertaArticulo(*db);
    for (int k = 0; k < 20; ++k) {
        db->exec(QStringLiteral("UPDATE V_MA_ARTICULOS SET COSTO = %1").arg(k));
        ActualizaGEmpresas("V_MA_ARTICULOS", 2, kArt);
    }
    for (const QString& d : kDestinos) {
        EXPECT_EQ(Valor(d, "SELECT COUNT(*) FROM V_MA_ARTICULOS").toInt(), 1) << d.toStdString();
        EXPECT_DOUBLE_EQ(Valor(d, "SELECT COSTO FROM V_MA_ARTICULOS").toDouble(), 19) << d.toStdString();
    }
    EXPECT_EQ(Pendientes(), 0);
    EXPECT_EQ(AuxErr(), 0);
    EsperaEnvio();
    EXPECT_TRUE(TestOperator().shown().empty());
}

TEST_F(Replicacion, AnUpdateSendsTheChangedColumnsAsStored)
{
    InsertaArticulo(*db);
    ActualizaGEmpresas("V_MA_ARTICULOS", 2, kArt);
    // A change of letter case is a change too; a value that becomes Null arrives as Null.
    db->exec("UPDATE V_MA_ARTICULOS SET DESCRIPCION = 'YERBA d''Oro', COSTO = 13.75, USUARIO = NULL");
    ActualizaGEmpresas("V_MA_ARTICULOS", 2, kArt);
    for (const QString& d : kDestinos) {
        EXPECT_EQ(Valor(d, "SELECT DESCRIPCION FROM V_MA_ARTICULOS").toString(), "YERBA d'Oro") << d.toStdString();
        EXPECT_DOUBLE_EQ(Valor(d, "SELECT COSTO FROM V_MA_ARTICULOS").toDouble(), 13.75);
        EXPECT_TRUE(Valor(d, "SELECT USUARIO IS NULL FROM V_MA_ARTICULOS").toBool());
        EXPECT_EQ(Valor(d, "SELECT COUNT(*) FROM V_MA_ARTICULOS").toInt(), 1);
    }
    EsperaEnvio();
    EXPECT_TRUE(TestOperator().shown().empty());
}

TEST_F(Replicacion, APriceRowWithDatesAndDecimals)
{
    db->exec("INSERT INTO V_MA_PRECIOS (IDLISTA, IDARTICULO, TIPOLISTA, PRECIO1, PRECIO2, FHOFERTADESDE, NOMBRE) VALUES "
             "('1', '                        7', 'V', 1234.5678, 0.1, '2026-03-01T10:20:30', 'Lista ''A''')");
    ActualizaGEmpresas("V_MA_PRECIOS", 2, "'1'", "'V'", kArt);
    db->exec("UPDATE V_MA_PRECIOS SET PRECIO1 = 99.99, FHOFERTADESDE = '2026-12-31T23:59:00'");
    ActualizaGEmpresas("V_MA_PRECIOS", 2, "'1'", "'V'", kArt);
    for (const QString& d : kDestinos) {
        EXPECT_DOUBLE_EQ(Valor(d, "SELECT PRECIO1 FROM V_MA_PRECIOS").toDouble(), 99.99) << d.toStdString();
        EXPECT_DOUBLE_EQ(Valor(d, "SELECT PRECIO2 FROM V_MA_PRECIOS").toDouble(), 0.1);
        EXPECT_EQ(Valor(d, "SELECT FHOFERTADESDE FROM V_MA_PRECIOS").toString(), "2026-12-31T23:59:00");
        EXPECT_EQ(Valor(d, "SELECT NOMBRE FROM V_MA_PRECIOS").toString(), "Lista 'A'");
    }
}

TEST_F(Replicacion, ADeleteReachesEveryTarget)
{
    InsertaArticulo(*db);
    ActualizaGEmpresas("V_MA_ARTICULOS", 2, kArt);
    db->exec("DELETE FROM V_MA_ARTICULOS");
    ActualizaGEmpresas("V_MA_ARTICULOS", 3, kArt);
    for (const QString& d : kDestinos)
        EXPECT_EQ(Valor(d, "SELECT COUNT(*) FROM V_MA_ARTICULOS").toInt(), 0) << d.toStdString();
}

TEST_F(Replicacion, TheGroupOperationFlagsLimitTheGroupOnly)
{
    InsertaArticulo(*db);
    ActualizaGEmpresas("V_MA_ARTICULOS", 2, kArt);
    db->exec("UPDATE TA_CONFIGURACION SET VALOR = '110' WHERE CLAVE = 'GRP_Tipos'");
    ModConfiguracion::ResetModConfiguracion();
    ActualizaGEmpresas("V_MA_ARTICULOS", 3, kArt);
    EXPECT_EQ(Valor("TPV1", "SELECT COUNT(*) FROM V_MA_ARTICULOS").toInt(), 0);
    EXPECT_EQ(Valor("GRUPO", "SELECT COUNT(*) FROM V_MA_ARTICULOS").toInt(), 1);
}

TEST_F(Replicacion, AnExceptedPointOfSaleGetsNoPrices)
{
    db->exec("UPDATE V_TA_TPV SET OL_ExceptoPrecios = 1 WHERE CODIGO = '   2'");
    db->exec("UPDATE V_TA_TPV SET OL_ExceptoPrecios = NULL WHERE CODIGO = '   1'");
    db->exec("INSERT INTO V_MA_PRECIOS (IDLISTA, IDARTICULO, TIPOLISTA, PRECIO1) VALUES ('1', 'A', 'V', 3)");
    InsertaArticulo(*db);
    ActualizaGEmpresas("V_MA_PRECIOS", 2, "'1'", "'V'", "'A'");
    ActualizaGEmpresas("V_MA_ARTICULOS", 2, kArt);
    EXPECT_EQ(Valor("TPV1", "SELECT COUNT(*) FROM V_MA_PRECIOS").toInt(), 1);
    EXPECT_EQ(Valor("TPV2", "SELECT COUNT(*) FROM V_MA_PRECIOS").toInt(), 0);
    EXPECT_EQ(Valor("TPV2", "SELECT COUNT(*) FROM V_MA_ARTICULOS").toInt(), 1);
}

TEST_F(Replicacion, AnOfflinePointOfSaleIsRecordedAndTheOthersGetTheChange)
{
    QFile::remove(Ruta("TPV2"));
    InsertaArticulo(*db);
    TestOperator().answerMsgBox(1);
    ActualizaGEmpresas("V_MA_ARTICULOS", 2, kArt);
    EsperaEnvio();
    ASSERT_EQ(TestOperator().messages().size(), 1);
    EXPECT_TRUE(TestOperator().messages().at(0).startsWith("No se pudo conectar al Punto de ventas Local 2"));
    EXPECT_EQ(Valor("TPV1", "SELECT COUNT(*) FROM V_MA_ARTICULOS").toInt(), 1);
    EXPECT_EQ(Valor("GRUPO", "SELECT COUNT(*) FROM V_MA_ARTICULOS").toInt(), 1);
    EXPECT_FALSE(QFile::exists(Ruta("TPV2")));
    EXPECT_EQ(Tpv("CONECTADO", "   2").toInt(), 0);
    EXPECT_EQ(Tpv("PEND_ARTICULOS", "   2").toInt(), 1);
    EXPECT_EQ(Tpv("PEND_PRECIOS", "   2").toInt(), 1);
    EXPECT_FALSE(Tpv("ULTIMA_DETECCION", "   2").isNull());
    EXPECT_EQ(AuxErr(), 1);
    EXPECT_EQ(db->scalar("SELECT Descripcion FROM AUX_ERR").toString(), "No se pudo conectar al Punto de ventas Local 2");
    EXPECT_EQ(db->scalar("SELECT Proceso FROM AUX_ERR").toString(), "Tarvel/#SQLITE/TPV2");
    // What it missed is kept for it, and only for it.
    EXPECT_EQ(Pendientes("TPV2"), 1);
    EXPECT_EQ(Pendientes(), 1);
}

TEST_F(Replicacion, AStatementRejectedByATargetIsShownAndRecorded)
{
    Exec("TPV1", "DROP TABLE V_MA_ARTICULOS");
    Exec("TPV1", "CREATE TABLE V_MA_ARTICULOS (ID INTEGER PRIMARY KEY, IDARTICULO VARCHAR(25) NOT NULL UNIQUE, "
                 "DESCRIPCION VARCHAR(100), COSTO REAL, DESDETRIGGER INTEGER, USUARIO VARCHAR(50), CODIGOBARRA "
                 "VARCHAR(25), RUTAIMAGEN VARCHAR(255))");
    Exec("TPV1", "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, COSTO) VALUES ('                        7', 'x', 1)");
    InsertaArticulo(*db);
    db->exec("UPDATE V_MA_ARTICULOS SET SUSPENDIDO = 1");
    // The target's columns decide what is compared: its row is updated, the rest are inserted.
    ActualizaGEmpresas("V_MA_ARTICULOS", 2, kArt);
    EXPECT_EQ(Valor("TPV1", "SELECT DESCRIPCION FROM V_MA_ARTICULOS").toString(), "Yerba");
    EXPECT_EQ(Valor("TPV2", "SELECT SUSPENDIDO FROM V_MA_ARTICULOS").toInt(), 1);
    // A delete that the target refuses (a view there) is shown and recorded.
    Exec("TPV1", "DROP TABLE V_MA_ARTICULOS");
    Exec("TPV1", "CREATE VIEW V_MA_ARTICULOS AS SELECT 1 AS IDARTICULO");
    TestOperator().answerMsgBox(1);
    ActualizaGEmpresas("V_MA_ARTICULOS", 3, kArt);
    EsperaEnvio();
    ASSERT_EQ(TestOperator().messages().size(), 1);
    EXPECT_TRUE(TestOperator().messages().at(0).contains("No se pudo actualizar la base de datos TPV1 Server: #SQLITE"));
    EXPECT_EQ(AuxErr(), 1);
    EXPECT_TRUE(db->scalar("SELECT sql FROM AUX_ERR").toString().startsWith("DELETE V_MA_ARTICULOS WHERE"));
    EXPECT_EQ(Pendientes("TPV1"), 1);
    EXPECT_EQ(Valor("TPV2", "SELECT COUNT(*) FROM V_MA_ARTICULOS").toInt(), 0);
    EXPECT_EQ(Valor("GRUPO", "SELECT COUNT(*) FROM V_MA_ARTICULOS").toInt(), 0);
}

TEST_F(Replicacion, AWholeTableIsNeverDeletedOrUpdated)
{
    db->exec("INSERT INTO V_MA_PRECIOS (IDLISTA, IDARTICULO, TIPOLISTA, PRECIO1) VALUES ('1', 'A', 'V', 3)");
    ActualizaGEmpresas("V_MA_PRECIOS", 2, "'1'", "'V'", "'A'");
    // No key value and no condition; a value for a table without key columns.
    ActualizaGEmpresas("V_MA_PRECIOS", 3);
    ActualizaGEmpresas("VT_PROVEEDORES", 3, "'P1'");
    for (const QString& d : kDestinos)
        EXPECT_EQ(Valor(d, "SELECT COUNT(*) FROM V_MA_PRECIOS").toInt(), 1) << d.toStdString();
    EXPECT_GE(AuxErr(), 3);
    EXPECT_EQ(db->count("AUX_ERR", "Descripcion LIKE 'Replicacion sin condicion rechazada%'"), 3);
    EsperaEnvio();
    EXPECT_TRUE(TestOperator().shown().empty());
}

TEST_F(Replicacion, ConditionsAndDraftRowsByArticleCode)
{
    db->exec("INSERT INTO V_MA_PRECIOS (IDLISTA, IDARTICULO, TIPOLISTA, PRECIO1) VALUES ('1', 'A', 'M', 3), ('2', 'A', 'M', 4), "
             "('3', 'B', 'V', 5)");
    // Every row the condition selects is inserted.
    ActualizaGEmpresas("V_MA_PRECIOS", 1, "", "", "'A'", "", "", "", "TIPOLISTA = 'M'");
    EXPECT_EQ(Valor("TPV1", "SELECT COUNT(*) FROM V_MA_PRECIOS").toInt(), 2);
    ActualizaGEmpresas("V_MA_PRECIOS", 3, "", "", "", "", "", "", " where idarticulo = 'A'");
    EXPECT_EQ(Valor("GRUPO", "SELECT COUNT(*) FROM V_MA_PRECIOS").toInt(), 0);
}

// A change asked for while the sender's thread is in the middle of a send is journalled and goes
// once the running send has ended (the window goes on meanwhile).
TEST_F(Replicacion, AReplicationAskedDuringAnotherWaitsForItsEnd)
{
    InsertaArticulo(*db);
    db->exec("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION) VALUES ('B', 'Segundo')");
    ModGruposEmp::Diario::SetEnvioTrasConfirmar(false);
    ActualizaGEmpresas("V_MA_ARTICULOS", 2, kArt);
    ModGruposEmp::Diario::SetEnvioTrasConfirmar(true);
    // The send is held at its first target's commit until the second change was asked for.
    std::atomic<bool> dentro{false}, suelta{false};
    const AlConfirmar anterior = SetAlConfirmar([&](const QString& base, bool confirmado) {
        if (confirmado || base != "TPV1" || dentro.exchange(true)) return;
        while (!suelta) QThread::msleep(2);
    });
    EnviaPendientes();
    for (int i = 0; i < 5000 && !dentro; ++i) QThread::msleep(2);
    ASSERT_TRUE(dentro);
    const bool enCursoDentro = ReplicacionEnCurso();
    ActualizaGEmpresas("V_MA_ARTICULOS", 2, "'B'");
    // Read at once, without waiting for the sender.
    const int segundoDentro = Destino("TPV1")->queryNative("SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE IDARTICULO = 'B'")->value(0).toInt();
    suelta = true;
    EsperaEnvio();
    SetAlConfirmar(anterior);
    EXPECT_TRUE(enCursoDentro);
    EXPECT_EQ(segundoDentro, 0);
    EXPECT_FALSE(ReplicacionEnCurso());
    for (const QString& d : kDestinos)
        EXPECT_EQ(Valor(d, "SELECT COUNT(*) FROM V_MA_ARTICULOS").toInt(), 2) << d.toStdString();
    EXPECT_EQ(Pendientes(), 0);
}

// ---- statement replication --------------------------------------------------------------------

namespace {
const QString kLote = "BEGIN TRANSACTION\r\nINSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, COSTO) VALUES ('N1', "
                      "'Nuevo d''Aqui', 3.25)\r\nUPDATE V_MA_ARTICULOS SET SUSPENDIDO = 1, DESCRIPCION = 'Viejo 2' WHERE "
                      "IDARTICULO = 'V1'";
}

TEST_F(Replicacion, ABatchCommitsAtEveryTarget)
{
    for (const QString& d : kDestinos) Exec(d, "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION) VALUES ('V1', 'Viejo')");
    ReplicaSentenciaPuntosVenta("V_MA_ARTICULOS", kLote);
    for (const QString& d : kDestinos) {
        EXPECT_EQ(Valor(d, "SELECT DESCRIPCION FROM V_MA_ARTICULOS WHERE IDARTICULO = 'N1'").toString(), "Nuevo d'Aqui")
            << d.toStdString();
        EXPECT_EQ(Valor(d, "SELECT DESCRIPCION FROM V_MA_ARTICULOS WHERE IDARTICULO = 'V1'").toString(), "Viejo 2");
    }
    EXPECT_EQ(AuxErr(), 0);
    EsperaEnvio();
    EXPECT_TRUE(TestOperator().shown().empty());
}

TEST_F(Replicacion, ABatchRejectedByOneTargetLeavesItWhole)
{
    for (const QString& d : kDestinos) Exec(d, "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION) VALUES ('V1', 'Viejo')");
    // TPV1's articles lack the column the batch's second statement sets.
    Exec("TPV1", "DROP TABLE V_MA_ARTICULOS");
    Exec("TPV1", "CREATE TABLE V_MA_ARTICULOS (ID INTEGER PRIMARY KEY, IDARTICULO VARCHAR(25), DESCRIPCION VARCHAR(100), "
                 "COSTO REAL)");
    Exec("TPV1", "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION) VALUES ('V1', 'Viejo')");
    TestOperator().answerMsgBox(1);
    ReplicaSentenciaPuntosVenta("V_MA_ARTICULOS", kLote);
    EsperaEnvio();
    ASSERT_EQ(TestOperator().messages().size(), 1);
    EXPECT_TRUE(TestOperator().messages().at(0).contains("No se pudo actualizar la base de datos TPV1"));
    EXPECT_EQ(TestOperator().titles().at(0), "Atencion");
    EXPECT_EQ(Valor("TPV1", "SELECT COUNT(*) FROM V_MA_ARTICULOS").toInt(), 1);
    EXPECT_EQ(Valor("TPV1", "SELECT DESCRIPCION FROM V_MA_ARTICULOS").toString(), "Viejo");
    for (const char* d : {"TPV2", "GRUPO"}) {
        EXPECT_EQ(Valor(d, "SELECT COUNT(*) FROM V_MA_ARTICULOS").toInt(), 2) << d;
        EXPECT_EQ(Valor(d, "SELECT SUSPENDIDO FROM V_MA_ARTICULOS WHERE IDARTICULO = 'V1'").toInt(), 1) << d;
    }
    EXPECT_EQ(AuxErr(), 1);
    EXPECT_EQ(db->scalar("SELECT sql FROM AUX_ERR").toString(), kLote);
    // The target connection is usable afterwards: no transaction left open there.
    EXPECT_FALSE(gDBDestino().gCnn && gDBDestino().gCnn->inTransaction());
}

// A point of sale whose file is missing is told once, as one that is locked, whatever it lacks (a
// batch as a row copy), naming it and its missing file; its changes stay pending.
TEST_F(Replicacion, APointOfSaleWhoseFileIsMissingIsToldOnceAndRecorded)
{
    QFile::remove(Ruta("TPV1"));
    db->exec("UPDATE V_TA_TPV SET BAJA = 1 WHERE CODIGO = '   2'"); // still gets batches
    TestOperator().answerMsgBox(1);
    ReplicaSentenciaPuntosVenta("V_MA_ARTICULOS", kLote);
    EsperaEnvio();
    ASSERT_EQ(TestOperator().messages().size(), 1);
    const QString m = TestOperator().messages().at(0);
    EXPECT_TRUE(m.startsWith("No se pudo conectar al Punto de ventas Local 1")) << m.toStdString();
    EXPECT_TRUE(m.contains("No se encuentra el archivo de su base de datos TPV1.")) << m.toStdString();
    EXPECT_TRUE(m.contains("quedan pendientes")) << m.toStdString();
    EXPECT_EQ(Valor("TPV2", "SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE IDARTICULO = 'N1'").toInt(), 1);
    EXPECT_EQ(Valor("GRUPO", "SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE IDARTICULO = 'N1'").toInt(), 1);
    EXPECT_EQ(Tpv("CONECTADO", "   1").toInt(), 0);
    EXPECT_EQ(Tpv("PEND_ARTICULOS", "   1").toInt(), 1);
    EXPECT_EQ(AuxErr(), 1);
    EXPECT_EQ(db->scalar("SELECT sql FROM AUX_ERR").toString(), kLote);
    EXPECT_EQ(Pendientes("TPV1"), 1);
    // Still missing at the next change, a row copy now: not told again, kept with the first.
    InsertaArticulo(*db);
    ActualizaGEmpresas("V_MA_ARTICULOS", 2, kArt);
    EXPECT_EQ(TestOperator().messages().size(), 1);
    EXPECT_EQ(AuxErr(), 1);
    EXPECT_EQ(Pendientes("TPV1"), 2);
}

// A transaction that copies a row and runs a ready batch reaches each target in the two requests
// of any copy by key, the batch after the row's write as the journal holds them; a batch the
// target refuses there is that entry's refusal, recorded as the batch, and nothing of it lands.
TEST_F(Replicacion, ARowCopyAndABatchGoWithTheCommitAndLandWholeOrNotAtAll)
{
    InsertaArticulo(*db);
    ActualizaGEmpresas("V_MA_ARTICULOS", 2, kArt);
    EsperaEnvio();
    DB_Dll& m = ModGlobal::gDB();
    const QString dobla = "BEGIN TRANSACTION\r\nUPDATE V_MA_ARTICULOS SET COSTO = COSTO * 2 WHERE IDARTICULO = " + kArt;
    auto cambia = [&](const QString& descripcion, int costo) {
        ConteoSentencias::Reinicia();
        m.gCnn->beginTransaction();
        m.EjecutaConsultaSQL("UPDATE V_MA_ARTICULOS SET DESCRIPCION = '" + descripcion + "', COSTO = " + QString::number(costo)
                             + " WHERE IDARTICULO = " + kArt);
        ActualizaGEmpresas("V_MA_ARTICULOS", 2, kArt);
        ReplicaSentenciaPuntosVenta("V_MA_ARTICULOS", dobla);
        m.gCnn->commitTransaction();
        EsperaEnvio();
    };
    auto fila = [&](const QString& d) {
        return Valor(d, "SELECT DESCRIPCION || ':' || CAST(COSTO AS INTEGER) FROM V_MA_ARTICULOS WHERE IDARTICULO = " + kArt)
            .toString();
    };
    cambia("Mate", 20);
    for (const QString& d : kDestinos) EXPECT_EQ(fila(d), "Mate:40") << d.toStdString();
    EXPECT_EQ(Pendientes(), 0);

    Exec("TPV2", "CREATE TRIGGER costo_tope BEFORE UPDATE OF COSTO ON V_MA_ARTICULOS WHEN NEW.COSTO > 50 "
                 "BEGIN SELECT RAISE(ABORT, 'costo fuera de tope'); END");
    TestOperator().answerMsgBox(1);
    cambia("Cocido", 30);
    ASSERT_EQ(TestOperator().messages().size(), 1);
    EXPECT_TRUE(TestOperator().messages().at(0).contains("No se pudo actualizar la base de datos TPV2"));
    EXPECT_TRUE(TestOperator().messages().at(0).contains("costo fuera de tope"));
    EXPECT_EQ(fila("TPV2"), "Mate:40");
    EXPECT_EQ(fila("TPV1"), "Cocido:60");
    EXPECT_EQ(fila("GRUPO"), "Cocido:60");
    EXPECT_EQ(AuxErr(), 1);
    EXPECT_EQ(db->scalar("SELECT sql FROM AUX_ERR").toString(), dobla);
    EXPECT_EQ(Pendientes("TPV2"), 1);
    EXPECT_EQ(db->count("AUX_REPLICACION", "RECHAZO LIKE '%costo fuera de tope%'"), 1);
    // Mended, the next start lands it once.
    Exec("TPV2", "DROP TRIGGER costo_tope");
    ResetModGruposEmp();
    EnviaPendientes();
    EXPECT_EQ(fila("TPV2"), "Cocido:60");
    EXPECT_EQ(Pendientes(), 0);
}

TEST_F(Replicacion, ABatchOfAnotherTableReachesOnlyTheGroup)
{
    db->exec("UPDATE TA_CONFIGURACION SET VALORAUX = 'TA_CONFIGURACION|' WHERE CLAVE = 'GRP_Tablas'");
    db->exec("UPDATE TA_CONFIGURACION SET VALOR = '000' WHERE CLAVE = 'GRP_Tipos'");
    ModConfiguracion::ResetModConfiguracion();
    ReplicaSentenciaPuntosVenta("TA_CONFIGURACION",
                                "BEGIN TRANSACTION\r\nINSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', "
                                "'NUEVA', 'SI')");
    EXPECT_EQ(Valor("TPV1", "SELECT COUNT(*) FROM TA_CONFIGURACION WHERE CLAVE = 'NUEVA'").toInt(), 0);
    EXPECT_EQ(Valor("GRUPO", "SELECT COUNT(*) FROM TA_CONFIGURACION WHERE CLAVE = 'NUEVA'").toInt(), 1);
}

TEST_F(Replicacion, ABatchWithoutItsOwnTransactionStillLandsWholeOrNotAtAll)
{
    Exec("TPV2", "DROP TABLE V_MA_ARTICULOS");
    Exec("TPV2", "CREATE TABLE V_MA_ARTICULOS (ID INTEGER PRIMARY KEY, IDARTICULO VARCHAR(25), DESCRIPCION VARCHAR(100))");
    TestOperator().answerMsgBox(1);
    ReplicaSentenciaPuntosVenta("V_MA_ARTICULOS",
                                "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION) VALUES ('N1', 'x')\r\n"
                                "UPDATE V_MA_ARTICULOS SET COSTO = 1 WHERE IDARTICULO = 'N1'");
    EXPECT_EQ(Valor("TPV2", "SELECT COUNT(*) FROM V_MA_ARTICULOS").toInt(), 0);
    EXPECT_EQ(Valor("TPV1", "SELECT COSTO FROM V_MA_ARTICULOS WHERE IDARTICULO = 'N1'").toInt(), 1);
}

TEST_F(Replicacion, ACaseOnlyChangeIsSent)
{
    InsertaArticulo(*db, "yerba mate");
    ActualizaGEmpresas("V_MA_ARTICULOS", 2, kArt);
    db->exec("UPDATE V_MA_ARTICULOS SET DESCRIPCION = 'Yerba Mate'");
    ActualizaGEmpresas("V_MA_ARTICULOS", 2, kArt);
    for (const QString& d : kDestinos)
        EXPECT_EQ(Valor(d, "SELECT DESCRIPCION FROM V_MA_ARTICULOS").toString(), "Yerba Mate") << d.toStdString();
}

TEST_F(Replicacion, AnUnreachableGroupDatabaseIsShownAndRecorded)
{
    QFile::remove(Ruta("GRUPO"));
    InsertaArticulo(*db);
    TestOperator().answerMsgBox(1);
    ActualizaGEmpresas("V_MA_ARTICULOS", 2, kArt);
    EsperaEnvio();
    ASSERT_EQ(TestOperator().messages().size(), 1);
    EXPECT_TRUE(TestOperator().messages().at(0).startsWith("No se pudo conectar a la base de datos GRUPO"));
    EXPECT_EQ(Valor("TPV1", "SELECT COUNT(*) FROM V_MA_ARTICULOS").toInt(), 1);
    EXPECT_EQ(Valor("TPV2", "SELECT COUNT(*) FROM V_MA_ARTICULOS").toInt(), 1);
    EXPECT_EQ(AuxErr(), 1);
    EXPECT_FALSE(QFile::exists(Ruta("GRUPO")));
    // A batch for it waits too, without another message or record while it stays out of reach.
    TestOperator().clear();
    ReplicaSentenciaPuntosVenta("V_MA_ARTICULOS", kLote);
    EsperaEnvio();
    EXPECT_TRUE(TestOperator().shown().empty());
    EXPECT_EQ(AuxErr(), 1);
    EXPECT_EQ(Pendientes("GRUPO"), 2);
    EXPECT_EQ(Pendientes(), 2);
}

TEST_F(Replicacion, DraftRowsAreDeletedByArticleCode)
{
    const QString tabla = "CREATE TABLE IF NOT EXISTS V_MA_PRECIOS_BORRADOR (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                          "IDARTICULO VARCHAR(25), TipoLista VARCHAR(1), IDLISTA VARCHAR(4))";
    db->exec(tabla);
    for (const QString& d : kDestinos) {
        Exec(d, tabla);
        Exec(d, "INSERT INTO V_MA_PRECIOS_BORRADOR (IDARTICULO, TipoLista, IDLISTA) VALUES ('A', 'B', '1'), ('A', 'V', "
                "'2'), ('C', 'B', '1')");
    }
    ActualizaGEmpresas("V_MA_PRECIOS_BORRADOR", 3, "'A'");
    for (const QString& d : {QString("TPV1"), QString("TPV2")}) {
        EXPECT_EQ(Valor(d, "SELECT COUNT(*) FROM V_MA_PRECIOS_BORRADOR").toInt(), 1) << d.toStdString();
        EXPECT_EQ(Valor(d, "SELECT IDARTICULO FROM V_MA_PRECIOS_BORRADOR").toString(), "C");
    }
    EXPECT_EQ(AuxErr(), 0);
}

TEST_F(Replicacion, EverySourceRowAConditionSelectsReachesItsOwnTargetRow)
{
    db->exec("INSERT INTO V_MA_PRECIOS (IDLISTA, IDARTICULO, TIPOLISTA, PRECIO1, NOMBRE) VALUES "
             "('1', 'A', 'M', 3, 'Uno'), ('2', 'A', 'M', 4, 'Dos'), ('1', 'B', 'M', 9, 'Otro')");
    ActualizaGEmpresas("V_MA_PRECIOS", 1, "", "", "'A'", "", "", "", "TIPOLISTA = 'M'");
    // Each row changes in its own way; one is missing at a point of sale, a third is new.
    db->exec("UPDATE V_MA_PRECIOS SET PRECIO1 = 30, NOMBRE = 'Uno bis' WHERE IDLISTA = '1' AND IDARTICULO = 'A'");
    db->exec("UPDATE V_MA_PRECIOS SET PRECIO1 = 40.25 WHERE IDLISTA = '2'");
    db->exec("INSERT INTO V_MA_PRECIOS (IDLISTA, IDARTICULO, TIPOLISTA, PRECIO1, NOMBRE) VALUES ('3', 'A', 'M', 5, 'Tres')");
    Exec("TPV2", "DELETE FROM V_MA_PRECIOS WHERE IDLISTA = '2'");
    Exec("GRUPO", "INSERT INTO V_MA_PRECIOS (IDLISTA, IDARTICULO, TIPOLISTA, PRECIO1, NOMBRE) VALUES "
                  "('1', 'B', 'M', 9, 'Otro')");
    ActualizaGEmpresas("V_MA_PRECIOS", 2, "", "", "'A'", "", "", "", "TIPOLISTA = 'M'");

    struct Caso {
        const char* lista;
        double precio;
        const char* nombre;
    };
    const Caso casos[] = {{"1", 30, "Uno bis"}, {"2", 40.25, "Dos"}, {"3", 5, "Tres"}};
    for (const QString& d : kDestinos) {
        EXPECT_EQ(Valor(d, "SELECT COUNT(*) FROM V_MA_PRECIOS WHERE IDARTICULO = 'A'").toInt(), 3) << d.toStdString();
        for (const Caso& c : casos) {
            const QString w = QStringLiteral(" FROM V_MA_PRECIOS WHERE IDARTICULO = 'A' AND IDLISTA = '%1'").arg(c.lista);
            EXPECT_DOUBLE_EQ(Valor(d, "SELECT PRECIO1" + w).toDouble(), c.precio) << d.toStdString() << " " << c.lista;
            EXPECT_EQ(Valor(d, "SELECT NOMBRE" + w).toString(), c.nombre) << d.toStdString() << " " << c.lista;
        }
    }
    // A row outside the condition is left as it was.
    EXPECT_DOUBLE_EQ(Valor("GRUPO", "SELECT PRECIO1 FROM V_MA_PRECIOS WHERE IDARTICULO = 'B'").toDouble(), 9);
    EXPECT_EQ(AuxErr(), 0);
    EsperaEnvio();
    EXPECT_TRUE(TestOperator().shown().empty());
}

TEST_F(Replicacion, SeveralSourceRowsOfATableWithoutKeyAreNotCopiedOverEachOther)
{
    db->exec("INSERT INTO V_MA_PRECIOS_BORRADOR (IDARTICULO, TIPOLISTA, IDLISTA, PRECIO1) VALUES "
             "('A', 'V', '1', 3), ('A', 'V', '2', 4)");
    ActualizaGEmpresas("V_MA_PRECIOS_BORRADOR", 1, "", "", "", "", "", "", "IDARTICULO = 'A'");
    EXPECT_EQ(Valor("TPV1", "SELECT COUNT(*) FROM V_MA_PRECIOS_BORRADOR").toInt(), 2);
    db->exec("UPDATE V_MA_PRECIOS_BORRADOR SET PRECIO1 = PRECIO1 * 10");
    ActualizaGEmpresas("V_MA_PRECIOS_BORRADOR", 2, "", "", "", "", "", "", "IDARTICULO = 'A'");
    // Nothing names each row at the target: it is refused and recorded, not written over.
    for (const QString& d : {QString("TPV1"), QString("TPV2")}) {
        EXPECT_DOUBLE_EQ(Valor(d, "SELECT PRECIO1 FROM V_MA_PRECIOS_BORRADOR WHERE IDLISTA = '1'").toDouble(), 3)
            << d.toStdString();
        EXPECT_DOUBLE_EQ(Valor(d, "SELECT PRECIO1 FROM V_MA_PRECIOS_BORRADOR WHERE IDLISTA = '2'").toDouble(), 4);
    }
    EXPECT_EQ(db->count("AUX_ERR", "Descripcion LIKE 'La condicion elige varias filas%'"), 2);
    EsperaEnvio();
    EXPECT_TRUE(TestOperator().shown().empty());
}

// The draft rows of a run, each named by its article, list type and list (no key of their own):
// they reach their own rows at each target in a few statements, whatever the letter case a
// condition names them in or how often; a condition of another form still goes by itself.
TEST_F(Replicacion, DraftRowsOfManyArticlesInOneTransactionEachReachTheirOwnRow)
{
    db->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 250) "
             "INSERT INTO V_MA_PRECIOS_BORRADOR (IDARTICULO, TIPOLISTA, IDLISTA, PRECIO1) "
             "SELECT printf('D%03d', i), 'V', '   1', i FROM n");
    db->exec("INSERT INTO V_MA_PRECIOS_BORRADOR (IDARTICULO, TIPOLISTA, IDLISTA, PRECIO1) VALUES ('E1', 'V', '   1', 8)");
    for (const QString& d : {QString("TPV1"), QString("TPV2")}) {
        // A hundred are staged there already with another price; the article master's draft row of
        // the first article is not the list's.
        Exec(d, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100) "
                "INSERT INTO V_MA_PRECIOS_BORRADOR (IDARTICULO, TIPOLISTA, IDLISTA, PRECIO1) "
                "SELECT printf('D%03d', i), 'V', '   1', 0 FROM n");
        Exec(d, "INSERT INTO V_MA_PRECIOS_BORRADOR (IDARTICULO, TIPOLISTA, IDLISTA, PRECIO1) VALUES ('D001', 'B', '   1', 77)");
    }
    auto fila = [](const QString& articulo) {
        return QStringLiteral(" IDARTICULO = '%1' AND TIPOLISTA = 'V' and idlista ='   1'").arg(articulo);
    };
    DB_Dll& m = ModGlobal::gDB();
    ConteoSentencias::Reinicia();
    m.gCnn->beginTransaction();
    for (int i = 1; i <= 250; ++i) ActualizaGEmpresas("V_MA_PRECIOS_BORRADOR", 1, "", "", "", "", "", "", fila(QString::asprintf("D%03d", i)));
    ActualizaGEmpresas("V_MA_PRECIOS_BORRADOR", 1, "", "", "", "", "", "", fila("D005"));
    ActualizaGEmpresas("V_MA_PRECIOS_BORRADOR", 1, "", "", "", "", "", "", fila("d007"));
    ActualizaGEmpresas("V_MA_PRECIOS_BORRADOR", 1, "", "", "", "", "", "", " IDARTICULO = 'E1' AND PRECIO1 > 0");
    m.gCnn->commitTransaction();

    for (const QString& d : {QString("TPV1"), QString("TPV2")}) {
        SCOPED_TRACE(d.toStdString());
        EXPECT_EQ(Valor(d, "SELECT COUNT(*) FROM V_MA_PRECIOS_BORRADOR WHERE TIPOLISTA = 'V' AND IDARTICULO LIKE 'D%'").toInt(), 250);
        EXPECT_EQ(Valor(d, "SELECT COUNT(*) FROM V_MA_PRECIOS_BORRADOR WHERE TIPOLISTA = 'V' AND PRECIO1 = CAST(SUBSTR(IDARTICULO, 2) AS INTEGER)").toInt(), 250);
        EXPECT_DOUBLE_EQ(Valor(d, "SELECT PRECIO1 FROM V_MA_PRECIOS_BORRADOR WHERE TIPOLISTA = 'B'").toDouble(), 77);
        EXPECT_DOUBLE_EQ(Valor(d, "SELECT PRECIO1 FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO = 'E1'").toDouble(), 8);
    }
    EXPECT_EQ(AuxErr(), 0);
    EXPECT_EQ(Pendientes(), 0);
    EsperaEnvio();
    EXPECT_TRUE(TestOperator().shown().empty());
}

// Draft rows named by their texts, as the apply deletes them: each condition reaches its own row
// at each target whatever its texts hold (an apostrophe) or the order it names its columns in,
// over more rows than one statement takes; a row no condition names stays.
TEST_F(Replicacion, DraftRowsNamedByTheirTextsAreCopiedAndDeletedEachAsItsOwn)
{
    const char* const filas = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 210) "
                              "INSERT INTO V_MA_PRECIOS_BORRADOR (IDARTICULO, TIPOLISTA, IDLISTA, PRECIO1) "
                              "SELECT printf('D%03d', i), 'V', '   1', i FROM n";
    db->exec(filas);
    db->exec("INSERT INTO V_MA_PRECIOS_BORRADOR (IDARTICULO, TIPOLISTA, IDLISTA, PRECIO1) VALUES "
             "('O''B', 'V', '   1', 5), ('O''B', 'V', '   2', 6)");
    for (const QString& d : {QString("TPV1"), QString("TPV2")}) Exec(d, filas);
    struct Caso {
        QString articulo, condicion;
    };
    const QVector<Caso> casos = {
        {"O'B", " IDARTICULO = 'O''B' AND TIPOLISTA = 'V' AND IDLISTA = '   1'"},
        {"D002", "IDLISTA = '   1' AND IDARTICULO = 'D002' AND TIPOLISTA = 'V'"},
    };
    auto corre = [&](int operacion) {
        DB_Dll& m = ModGlobal::gDB();
        m.gCnn->beginTransaction();
        for (const Caso& c : casos) ActualizaGEmpresas("V_MA_PRECIOS_BORRADOR", operacion, "", "", "", "", "", "", c.condicion);
        for (int i = 3; i <= 205; ++i)
            ActualizaGEmpresas("V_MA_PRECIOS_BORRADOR", operacion, "", "", "", "", "", "",
                               QStringLiteral("IDARTICULO = 'D%1' AND TIPOLISTA = 'V' AND IDLISTA = '   1'")
                                   .arg(i, 3, 10, QLatin1Char('0')));
        m.gCnn->commitTransaction();
    };
    corre(1);
    for (const QString& d : {QString("TPV1"), QString("TPV2")}) {
        SCOPED_TRACE(d.toStdString());
        EXPECT_DOUBLE_EQ(Valor(d, "SELECT PRECIO1 FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO = 'O''B'").toDouble(), 5);
        EXPECT_EQ(Valor(d, "SELECT COUNT(*) FROM V_MA_PRECIOS_BORRADOR").toInt(), 211);
    }
    corre(3);
    for (const QString& d : {QString("TPV1"), QString("TPV2")}) {
        SCOPED_TRACE(d.toStdString());
        EXPECT_EQ(Valor(d, "SELECT group_concat(IDARTICULO, ',') FROM (SELECT IDARTICULO FROM V_MA_PRECIOS_BORRADOR "
                           "ORDER BY IDARTICULO)")
                      .toString(),
                  "D001,D206,D207,D208,D209,D210");
    }
    EXPECT_EQ(AuxErr(), 0);
    EXPECT_EQ(Pendientes(), 0);
    EsperaEnvio();
    EXPECT_TRUE(TestOperator().shown().empty());
}

// ---- the journal: what each target lacks ----------------------------------------------------------

// A change's journal entries, one per target, are there before the first target is written; each
// leaves the journal once its target acknowledged it.
TEST_F(Replicacion, EveryTargetHasItsJournalEntryUntilItTookIt)
{
    QStringList visto;
    const AlConfirmar anterior = SetAlConfirmar([&](const QString& base, bool confirmado) {
        if (!confirmado)
            visto << base + ":" + QString::number(Pendientes("TPV1")) + QString::number(Pendientes("TPV2"))
                         + QString::number(Pendientes("GRUPO"));
    });
    ReplicaSentenciaPuntosVenta("V_MA_ARTICULOS", kLote);
    EsperaEnvio();
    InsertaArticulo(*db);
    ActualizaGEmpresas("V_MA_ARTICULOS", 2, kArt);
    EsperaEnvio();
    SetAlConfirmar(anterior);
    EXPECT_EQ(visto, (QStringList{"TPV1:111", "TPV2:111", "GRUPO:111", "TPV1:111", "TPV2:111", "GRUPO:111"}));
    EXPECT_EQ(Pendientes(), 0);
    EXPECT_EQ(AuxErr(), 0);
    for (const QString& d : kDestinos) {
        EXPECT_EQ(Valor(d, "SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE IDARTICULO = 'N1'").toInt(), 1) << d.toStdString();
        EXPECT_EQ(Valor(d, "SELECT DESCRIPCION FROM V_MA_ARTICULOS WHERE IDARTICULO = " + kArt).toString(), "Yerba");
        // Each target records the last entry it applied from this main database.
        EXPECT_EQ(Valor(d, "SELECT COUNT(*) FROM AUX_REPLICACION_APLICADA").toInt(), 1) << d.toStdString();
        EXPECT_EQ(Valor(d, "SELECT ORIGEN FROM AUX_REPLICACION_APLICADA").toString(),
                  db->scalar("SELECT ORIGEN FROM AUX_REPLICACION_ORIGEN").toString());
    }
    EsperaEnvio();
    EXPECT_TRUE(TestOperator().shown().empty());
}

// Changes asked for inside a transaction of the main database are journalled in it: they land
// with the change or not at all, one entry per target for the whole transaction, and nothing is
// sent before the commit. An entry committed and never sent is sent by the next change.
TEST_F(Replicacion, ChangesAskedInsideATransactionLandWithItAndGoOnlyAfterItsCommit)
{
    InsertaArticulo(*db);
    ActualizaGEmpresas("V_MA_ARTICULOS", 2, kArt);
    DB_Dll& m = ModGlobal::gDB();
    auto cambia = [&](const QString& descripcion) {
        m.gCnn->beginTransaction();
        m.EjecutaConsultaSQL("UPDATE V_MA_ARTICULOS SET DESCRIPCION = '" + descripcion + "' WHERE IDARTICULO = " + kArt);
    };
    auto enDestinos = [&] {
        QStringList l;
        for (const QString& d : kDestinos)
            l << Valor(d, "SELECT GROUP_CONCAT(TRIM(IDARTICULO) || ':' || DESCRIPCION) FROM V_MA_ARTICULOS").toString();
        return l.join('|');
    };

    // Rolled back: neither the change nor its entries, and nothing sent.
    cambia("Revertida");
    ActualizaGEmpresas("V_MA_ARTICULOS", 2, kArt);
    EXPECT_EQ(CambiosEnTransaccion(), 1);
    m.gCnn->rollbackTransaction();
    EXPECT_EQ(CambiosEnTransaccion(), 0);
    EXPECT_EQ(Pendientes(), 0);
    EXPECT_EQ(enDestinos(), "7:Yerba|7:Yerba|7:Yerba");

    // Two changes in one transaction: one entry per target holding both, in the order asked.
    db->exec("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, COSTO, USUARIO) VALUES ('9', 'Segundo', 3, 'ANA')");
    cambia("Mate");
    ActualizaGEmpresas("V_MA_ARTICULOS", 2, kArt);
    ActualizaGEmpresas("V_MA_ARTICULOS", 2, "'9'");
    EXPECT_EQ(Pendientes(), 0) << "the entries are the transaction's until it commits";
    QStringList alConfirmar;
    const AlConfirmar anterior = SetAlConfirmar([&](const QString& base, bool confirmado) {
        if (!confirmado && base == "TPV1")
            alConfirmar << db->scalar("SELECT GROUP_CONCAT(CAMBIOS) FROM AUX_REPLICACION").toString();
    });
    m.gCnn->commitTransaction();
    EsperaEnvio();
    SetAlConfirmar(anterior);
    EXPECT_EQ(alConfirmar, QStringList{"2,2,2"});
    EXPECT_EQ(enDestinos(), "7:Mate,9:Segundo|7:Mate,9:Segundo|7:Mate,9:Segundo");
    EXPECT_EQ(Pendientes(), 0);

    // Committed while the sender does not follow the commit (a process ended right after it):
    // the next change sends both, the older first.
    ModGruposEmp::Diario::SetEnvioTrasConfirmar(false);
    cambia("Cocido");
    ActualizaGEmpresas("V_MA_ARTICULOS", 2, kArt);
    m.gCnn->commitTransaction();
    ModGruposEmp::Diario::SetEnvioTrasConfirmar(true);
    EXPECT_EQ(Pendientes(), 3);
    EXPECT_EQ(enDestinos(), "7:Mate,9:Segundo|7:Mate,9:Segundo|7:Mate,9:Segundo");
    db->exec("DELETE FROM V_MA_ARTICULOS WHERE IDARTICULO = '9'");
    ActualizaGEmpresas("V_MA_ARTICULOS", 3, "'9'");
    EXPECT_EQ(enDestinos(), "7:Cocido|7:Cocido|7:Cocido");
    EXPECT_EQ(Pendientes(), 0);
    EsperaEnvio();
    EXPECT_TRUE(TestOperator().shown().empty());
}

// The process ends right after the first point of sale committed a copy: every target still has
// its entry (the first one's was not yet dropped); the next send brings the others level and
// passes over what the first had applied.
TEST_F(Replicacion, ASendKilledAfterItsFirstTargetLeavesEveryEntryInTheJournal)
{
    InsertaArticulo(*db);
    EXPECT_EXIT(
        {
            SetAlConfirmar([](const QString& base, bool confirmado) {
                if (!confirmado && base == "TPV2") std::_Exit(9);
            });
            ActualizaGEmpresas("V_MA_ARTICULOS", 2, kArt);
            EsperaEnvio();
        },
        ::testing::ExitedWithCode(9), "");
    EXPECT_EQ(Valor("TPV1", "SELECT COUNT(*) FROM V_MA_ARTICULOS").toInt(), 1);
    EXPECT_EQ(Valor("TPV2", "SELECT COUNT(*) FROM V_MA_ARTICULOS").toInt(), 0);
    EXPECT_EQ(Valor("GRUPO", "SELECT COUNT(*) FROM V_MA_ARTICULOS").toInt(), 0);
    EXPECT_EQ(Pendientes("TPV1"), 1);
    EXPECT_EQ(Pendientes("TPV2"), 1);
    EXPECT_EQ(Pendientes("GRUPO"), 1);

    // The next start sends what the journal holds.
    EnviaPendientes();
    for (const QString& d : kDestinos)
        EXPECT_EQ(Valor(d, "SELECT DESCRIPCION FROM V_MA_ARTICULOS WHERE IDARTICULO = " + kArt).toString(), "Yerba")
            << d.toStdString();
    EXPECT_EQ(Pendientes(), 0);
    EXPECT_EQ(AuxErr(), 0);
    EsperaEnvio();
    EXPECT_TRUE(TestOperator().shown().empty());
}

// A batch cut after its first target: sent again, it lands at the others and the first one
// passes over it (run twice, its insert would be refused as a duplicate key).
TEST_F(Replicacion, ABatchKilledAfterItsFirstTargetLandsOnceAtEach)
{
    for (const QString& d : kDestinos) Exec(d, "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION) VALUES ('V1', 'Viejo')");
    EXPECT_EXIT(
        {
            SetAlConfirmar([](const QString& base, bool confirmado) {
                if (!confirmado && base == "TPV2") std::_Exit(9);
            });
            ReplicaSentenciaPuntosVenta("V_MA_ARTICULOS", kLote);
            EsperaEnvio();
        },
        ::testing::ExitedWithCode(9), "");
    EXPECT_EQ(Valor("TPV1", "SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE IDARTICULO = 'N1'").toInt(), 1);
    EXPECT_EQ(Valor("TPV2", "SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE IDARTICULO = 'N1'").toInt(), 0);
    EXPECT_EQ(Pendientes(), 3);

    const QString otro = "BEGIN TRANSACTION\r\nUPDATE V_MA_ARTICULOS SET COSTO = 7 WHERE IDARTICULO = 'V1'";
    ReplicaSentenciaPuntosVenta("V_MA_ARTICULOS", otro);
    for (const QString& d : kDestinos) {
        EXPECT_EQ(Valor(d, "SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE IDARTICULO = 'N1'").toInt(), 1) << d.toStdString();
        EXPECT_EQ(Valor(d, "SELECT DESCRIPCION || '/' || CAST(COSTO AS INTEGER) FROM V_MA_ARTICULOS WHERE IDARTICULO = 'V1'").toString(),
                  "Viejo 2/7")
            << d.toStdString();
    }
    EXPECT_EQ(Pendientes(), 0);
    EXPECT_EQ(AuxErr(), 0);
    EsperaEnvio();
    EXPECT_TRUE(TestOperator().shown().empty());
}

// An entry delivered twice (its acknowledgement lost, or two stations sending the same journal)
// is applied once: the target's record of the last entry it applied passes over it.
TEST_F(Replicacion, AJournalEntryDeliveredTwiceIsAppliedOnce)
{
    for (const QString& d : kDestinos) Exec(d, "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION) VALUES ('V1', 'Viejo')");
    ModGruposEmp::Diario::SetEnvioTrasConfirmar(false);
    ReplicaSentenciaPuntosVenta("V_MA_ARTICULOS", kLote);
    ModGruposEmp::Diario::SetEnvioTrasConfirmar(true);
    const QString entradas = "SELECT ID, DESTINO, CAMBIOS, CONTENIDO, FECHA FROM AUX_REPLICACION";
    db->exec("CREATE TABLE copia AS " + entradas);
    EnviaPendientes();
    EXPECT_EQ(Pendientes(), 0);
    // The same entries again, as another station that read the journal before they were dropped.
    db->exec("INSERT INTO AUX_REPLICACION (ID, DESTINO, CAMBIOS, CONTENIDO, FECHA) SELECT * FROM copia");
    EnviaPendientes();
    for (const QString& d : kDestinos) {
        EXPECT_EQ(Valor(d, "SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE IDARTICULO = 'N1'").toInt(), 1) << d.toStdString();
        EXPECT_EQ(Valor(d, "SELECT ULTIMA FROM AUX_REPLICACION_APLICADA").toLongLong(),
                  db->scalar("SELECT MAX(ID) FROM copia WHERE DESTINO = '" + QString(d == "GRUPO" ? "GRP|GRUPO" : "TPV|" + d.right(1)) + "'").toLongLong());
    }
    EXPECT_EQ(Pendientes(), 0);
    EXPECT_EQ(AuxErr(), 0);
    EsperaEnvio();
    EXPECT_TRUE(TestOperator().shown().empty());
}

// An entry two senders deliver to one point of sale (two stations, each on its own connection) is
// applied once: the second, even while the first holds the point of sale between its read and its
// commit, waits, is told it may pass, and then finds the entry applied and leaves what the point
// of sale did since. A delivery of one row takes two requests there, the one passed over too, and a
// write refused in the second is the entry's own refusal.
TEST_F(Replicacion, AnEntryAnotherSenderIsApplyingOrAppliedIsAppliedOnce)
{
    InsertaArticulo(*db);
    const QString origen = Diario::Origen();
    auto conexion = [&] {
        auto d = std::make_unique<DB_Dll>();
        d->AsignarConexion(Destino("TPV1"));
        return d;
    };
    const auto a = conexion(), b = conexion();
    auto entrada = [&](qlonglong id) {
        Diario::Cambio c;
        c.tabla = "V_MA_ARTICULOS";
        c.operacion = 2;
        c.valores = QStringList{kArt, "", "", "", "", ""};
        c.flags = "111";
        Diario::Entrada e;
        e.id = id;
        e.destino = "TPV|1";
        e.cambios = 1;
        e.lista = {c};
        return QList<Diario::Entrada>{e};
    };
    auto descripcion = [&] {
        return Valor("TPV1", "SELECT DESCRIPCION FROM V_MA_ARTICULOS WHERE IDARTICULO = " + kArt).toString();
    };
    // Each connection's first delivery finds the record of applied entries.
    ASSERT_TRUE(Aplicacion::Entrega(*a, "TPV1", entrada(1), origen).ok);
    ASSERT_TRUE(Aplicacion::Entrega(*b, "TPV1", entrada(1), origen).ok);
    ASSERT_EQ(descripcion().toStdString(), "Yerba");

    db->exec("UPDATE V_MA_ARTICULOS SET DESCRIPCION = 'Mate' WHERE IDARTICULO = " + kArt);
    Aplicacion::OlvidaFuentes(); // a sender's next round reads its source rows again
    b->gCnn->setCommandTimeout(1);
    Aplicacion::Resultado mientras;
    bool probado = false;
    const AlConfirmar anterior = SetAlConfirmar([&](const QString&, bool confirmado) {
        if (confirmado || std::exchange(probado, true)) return;
        mientras = Aplicacion::Entrega(*b, "TPV1", entrada(2), origen);
    });
    a->gCnn->reiniciaSentencias();
    const Aplicacion::Resultado r = Aplicacion::Entrega(*a, "TPV1", entrada(2), origen);
    EsperaEnvio();
    SetAlConfirmar(anterior);
    EXPECT_TRUE(r.ok) << r.descripcion.toStdString();
    ASSERT_TRUE(probado);
    EXPECT_FALSE(mientras.ok);
    EXPECT_TRUE(mientras.pasajero);
    EXPECT_EQ(descripcion().toStdString(), "Mate");

    Exec("TPV1", "UPDATE V_MA_ARTICULOS SET DESCRIPCION = 'Mate del local' WHERE IDARTICULO = " + kArt);
    b->gCnn->reiniciaSentencias();
    EXPECT_TRUE(Aplicacion::Entrega(*b, "TPV1", entrada(2), origen).ok);
    EXPECT_EQ(descripcion().toStdString(), "Mate del local");
    EXPECT_EQ(Valor("TPV1", "SELECT ULTIMA FROM AUX_REPLICACION_APLICADA").toLongLong(), 2);

    // A write the point of sale refuses, sent with the commit, is the entry's own refusal: nothing
    // of it lands, the record of applied entries included.
    Exec("TPV1", "CREATE TRIGGER no_cambia BEFORE UPDATE ON V_MA_ARTICULOS BEGIN SELECT RAISE(ABORT, 'articulo cerrado'); END");
    const Aplicacion::Resultado rechazo = Aplicacion::Entrega(*a, "TPV1", entrada(3), origen);
    EXPECT_FALSE(rechazo.ok);
    EXPECT_FALSE(rechazo.pasajero);
    EXPECT_EQ(rechazo.indice, 0);
    EXPECT_TRUE(rechazo.descripcion.contains("articulo cerrado")) << rechazo.descripcion.toStdString();
    EXPECT_TRUE(rechazo.sentencia.startsWith("UPDATE V_MA_ARTICULOS")) << rechazo.sentencia.toStdString();
    EXPECT_FALSE(a->gCnn->inTransaction());
    EXPECT_EQ(Valor("TPV1", "SELECT ULTIMA FROM AUX_REPLICACION_APLICADA").toLongLong(), 2);
}

// A point of sale that could not be reached gets what it missed, in order, with the next change
// that reaches it; meanwhile the operator heard of it once and the journal kept it for it alone.
TEST_F(Replicacion, AnUnreachablePointOfSaleGetsWhatItMissedWhenItIsBack)
{
    QFile::rename(Ruta("TPV2"), Ruta("TPV2_fuera"));
    InsertaArticulo(*db);
    TestOperator().answerMsgBox(1);
    ActualizaGEmpresas("V_MA_ARTICULOS", 2, kArt);
    for (int i = 0; i < 3; ++i) {
        db->exec(QString("UPDATE V_MA_ARTICULOS SET DESCRIPCION = 'Yerba %1'").arg(i));
        ActualizaGEmpresas("V_MA_ARTICULOS", 2, kArt);
    }
    EsperaEnvio();
    EXPECT_EQ(TestOperator().messages().size(), 1);
    EXPECT_EQ(Pendientes("TPV2"), 4);
    EXPECT_EQ(Pendientes(), 4);
    EXPECT_EQ(PendientesPorDestino(), (QList<QPair<QString, int>>{{"Local 2", 4}}));
    QFile::rename(Ruta("TPV2_fuera"), Ruta("TPV2"));
    db->exec("INSERT INTO V_MA_PRECIOS (IDLISTA, IDARTICULO, TIPOLISTA, PRECIO1) VALUES ('   1', "
             "'                        7', 'V', 5)");
    ActualizaGEmpresas("V_MA_PRECIOS", 2, "'   1'", "'V'", kArt);
    EXPECT_EQ(Valor("TPV2", "SELECT DESCRIPCION FROM V_MA_ARTICULOS").toString(), "Yerba 2");
    EXPECT_EQ(Valor("TPV2", "SELECT COUNT(*) FROM V_MA_PRECIOS").toInt(), 1);
    EXPECT_EQ(Pendientes(), 0);
    EXPECT_TRUE(PendientesPorDestino().isEmpty());
    // The failed connection test raised the point of sale's flags for its own catch-up.
    EXPECT_EQ(Tpv("PEND_PRECIOS", "   2").toInt(), 1);
    EXPECT_EQ(Tpv("CONECTADO", "   2").toInt(), 1);
    EXPECT_EQ(AuxErr(), 1);
}

// A point of sale whose database may not be written (read-only, as one full is) for many changes
// keeps every one of them pending, told once; the next start, once it takes writes again, brings
// it level.
TEST_F(Replicacion, APointOfSaleReadOnlyForManyChangesIsToldOnceAndBroughtLevelAtTheNextStart)
{
    InsertaArticulo(*db);
    ActualizaGEmpresas("V_MA_ARTICULOS", 2, kArt);
    EsperaEnvio();
    QString s = "#SQLITE", b = "TPV2", u;
    ConectaGrupoEmpresas(s, b, u);
    auto* tpv2 = dynamic_cast<SqliteProvider*>(gDBDestino().gCnn.get());
    ASSERT_NE(tpv2, nullptr);
    tpv2->executeNative("PRAGMA query_only = 1");
    TestOperator().answerMsgBox(1);
    for (int i = 0; i < 100; ++i) {
        db->exec(QString("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION) VALUES ('L%1', 'x')").arg(i));
        ActualizaGEmpresas("V_MA_ARTICULOS", 2, QString("'L%1'").arg(i));
    }
    EsperaEnvio();
    ASSERT_EQ(TestOperator().messages().size(), 1);
    EXPECT_TRUE(TestOperator().messages().at(0).contains("es de solo lectura")) << TestOperator().messages().at(0).toStdString();
    EXPECT_TRUE(TestOperator().messages().at(0).contains("quedan pendientes"));
    EXPECT_EQ(Pendientes("TPV2"), 100);
    EXPECT_EQ(Pendientes(), 100);
    EXPECT_EQ(AuxErr(), 1);
    EXPECT_EQ(Valor("TPV1", "SELECT COUNT(*) FROM V_MA_ARTICULOS").toInt(), 101);

    // The next start: the connection opened afresh, the database takes writes again.
    ResetModGruposEmp();
    EnviaPendientes();
    EXPECT_EQ(Valor("TPV2", "SELECT COUNT(*) FROM V_MA_ARTICULOS").toInt(), 101);
    EXPECT_EQ(Pendientes(), 0);
    EsperaEnvio();
    EXPECT_EQ(TestOperator().messages().size(), 1);
}

// A point of sale locked by another writer is waited for a few seconds at most; what it does not
// take stays pending and goes with the next change once it is free, in order.
TEST_F(Replicacion, ALockedPointOfSaleKeepsTheChangeAndTakesItWithTheNextOne)
{
    InsertaArticulo(*db);
    SqliteProvider otro;
    ConnectionParams params;
    params.database = Ruta("TPV1");
    otro.open(params);
    otro.beginTransaction();
    otro.execute("UPDATE V_MA_ARTICULOS SET COSTO = 0 WHERE 1 = 0");
    TestOperator().answerMsgBox(1);
    ActualizaGEmpresas("V_MA_ARTICULOS", 2, kArt);
    EsperaEnvio();
    ASSERT_EQ(TestOperator().messages().size(), 1);
    EXPECT_TRUE(TestOperator().messages().at(0).contains(QString::fromUtf8("en uso por otra estación")))
        << TestOperator().messages().at(0).toStdString();
    EXPECT_EQ(Pendientes("TPV1"), 1);
    EXPECT_EQ(Valor("TPV2", "SELECT COUNT(*) FROM V_MA_ARTICULOS").toInt(), 1);
    otro.rollbackTransaction();
    db->exec("UPDATE V_MA_ARTICULOS SET DESCRIPCION = 'Yerba nueva'");
    ActualizaGEmpresas("V_MA_ARTICULOS", 2, kArt);
    EXPECT_EQ(Valor("TPV1", "SELECT DESCRIPCION FROM V_MA_ARTICULOS").toString(), "Yerba nueva");
    EXPECT_EQ(Pendientes(), 0);
    EsperaEnvio();
    EXPECT_EQ(TestOperator().messages().size(), 1);
}

// The same with the program's own boxes, on a station nobody attends: the box that tells of the
// locked point of sale holds no window (the next change is saved and sent meanwhile), and it goes
// by itself once the point of sale took what it lacked.
TEST_F(Replicacion, TheBoxOfALockedPointOfSaleHoldsNothingAndGoesOnceItIsLevel)
{
    InsertaArticulo(*db);
    auto antes = SetOperator(std::make_unique<QtOperator>());
    struct Repone {
        std::unique_ptr<OperatorInterface>& o;
        ~Repone() { SetOperator(std::move(o)); }
    } repone{antes};
    SqliteProvider otro;
    ConnectionParams params;
    params.database = Ruta("TPV1");
    otro.open(params);
    otro.beginTransaction();
    otro.execute("UPDATE V_MA_ARTICULOS SET COSTO = 0 WHERE 1 = 0");
    ActualizaGEmpresas("V_MA_ARTICULOS", 2, kArt);
    EsperaEnvio();
    auto caja = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<QMessageBox*>(w); m && m->isVisible() && m->text().contains(QString::fromUtf8("en uso por otra estación")))
                return m;
        return static_cast<QMessageBox*>(nullptr);
    };
    ASSERT_NE(caja(), nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    otro.rollbackTransaction();
    db->exec("UPDATE V_MA_ARTICULOS SET DESCRIPCION = 'Yerba nueva'");
    ActualizaGEmpresas("V_MA_ARTICULOS", 2, kArt);
    EXPECT_EQ(Valor("TPV1", "SELECT DESCRIPCION FROM V_MA_ARTICULOS").toString(), "Yerba nueva");
    EsperaEnvio();
    QCoreApplication::processEvents();
    EXPECT_EQ(caja(), nullptr);
}

// What is pending is sent on an interval while the program runs, with no change to carry it.
TEST_F(Replicacion, WhatIsPendingIsSentOnAnInterval)
{
    QFile::rename(Ruta("TPV1"), Ruta("TPV1_fuera"));
    InsertaArticulo(*db);
    TestOperator().answerMsgBox(1);
    ActualizaGEmpresas("V_MA_ARTICULOS", 2, kArt);
    ASSERT_EQ(Pendientes("TPV1"), 1);
    QFile::rename(Ruta("TPV1_fuera"), Ruta("TPV1"));
    EnviaPendientesCada(20);
    for (int i = 0; i < 500 && Pendientes() > 0; ++i) QTest::qWait(10);
    EnviaPendientesCada(0);
    EXPECT_EQ(Pendientes(), 0);
    EXPECT_EQ(Valor("TPV1", "SELECT COUNT(*) FROM V_MA_ARTICULOS").toInt(), 1);
}

TEST_F(Replicacion, ATargetDeletedDuringItsTransactionIsToldOnceAndNeverClaimedWritten)
{
    const AlConfirmar anterior = SetAlConfirmar([&](const QString& base, bool confirmado) {
        if (!confirmado && base == "TPV2") QFile::remove(Ruta("TPV2"));
    });
    TestOperator().answerMsgBox(1);
    ReplicaSentenciaPuntosVenta("V_MA_ARTICULOS", kLote);
    EsperaEnvio();
    SetAlConfirmar(anterior);
    EsperaEnvio();
    ASSERT_EQ(TestOperator().messages().size(), 1);
    const QString m = TestOperator().messages().at(0);
    EXPECT_TRUE(m.contains("TPV2 (Local 2)")) << m.toStdString();
    EXPECT_TRUE(m.contains("borrado o reemplazado")) << m.toStdString();
    EXPECT_FALSE(QFile::exists(Ruta("TPV2")));
    for (const char* d : {"TPV1", "GRUPO"})
        EXPECT_EQ(Valor(d, "SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE IDARTICULO = 'N1'").toInt(), 1) << d;
    EXPECT_EQ(AuxErr(), 1);
    EXPECT_EQ(db->scalar("SELECT Proceso FROM AUX_ERR WHERE Error = -3").toString(), "Tarvel/#SQLITE/TPV2");
    EXPECT_EQ(Pendientes("TPV2"), 1);
    EXPECT_EQ(Pendientes(), 1);
}

// A copy of many rows whose target vanishes at its commit: one message naming it, one failure
// recorded, the entry kept; the other targets get every row.
TEST_F(Replicacion, ATargetVanishedInACopyOfManyRowsIsToldOnce)
{
    QStringList valores;
    for (int i = 1; i <= 30; ++i) valores << QStringLiteral("('%1', 'A', 'M', %1)").arg(i);
    db->exec("INSERT INTO V_MA_PRECIOS (IDLISTA, IDARTICULO, TIPOLISTA, PRECIO1) VALUES " + valores.join(','));
    const AlConfirmar anterior = SetAlConfirmar([&](const QString& base, bool confirmado) {
        if (!confirmado && base == "TPV1") QFile::remove(Ruta("TPV1"));
    });
    TestOperator().answerMsgBox(1);
    ActualizaGEmpresas("V_MA_PRECIOS", 2, "", "", "'A'", "", "", "", "TIPOLISTA = 'M'");
    EsperaEnvio();
    SetAlConfirmar(anterior);
    EsperaEnvio();
    ASSERT_EQ(TestOperator().messages().size(), 1);
    EXPECT_TRUE(TestOperator().messages().at(0).contains("TPV1 (Local 1)"));
    EXPECT_EQ(AuxErr(), 1);
    EXPECT_EQ(Pendientes(), 1);
    for (const char* d : {"TPV2", "GRUPO"}) EXPECT_EQ(Valor(d, "SELECT COUNT(*) FROM V_MA_PRECIOS").toInt(), 30) << d;
}

// ---- kept target connections -------------------------------------------------------------------

// A target's connection stays open from one change to the next while its file stays the same:
// a temporary table made on it is still there at the next connection.
TEST_F(Replicacion, ATargetConnectionIsKeptFromOneChangeToTheNext)
{
    QString servidor = "#SQLITE", base = "TPV1", usuario;
    ConectaGrupoEmpresas(servidor, base, usuario);
    ASSERT_TRUE(gDBDestino().gOpenFlag);
    gDBDestino().gCnn->execute("CREATE TEMP TABLE t_conexion (x INTEGER)");
    InsertaArticulo(*db);
    ActualizaGEmpresas("V_MA_ARTICULOS", 2, kArt);
    ConectaGrupoEmpresas(servidor, base, usuario);
    ASSERT_TRUE(gDBDestino().gOpenFlag);
    EXPECT_NO_THROW(gDBDestino().gCnn->query("SELECT COUNT(*) FROM temp.t_conexion"));
    EXPECT_EQ(Valor("TPV1", "SELECT COUNT(*) FROM V_MA_ARTICULOS").toInt(), 1);
}

// A point-of-sale file deleted and made again between two edits: the kept connection is found
// to hold the old file and is opened again, and the second edit reaches the new file.
TEST_F(Replicacion, APointOfSaleFileMadeAgainBetweenTwoEditsIsOpenedAgain)
{
    InsertaArticulo(*db);
    ActualizaGEmpresas("V_MA_ARTICULOS", 2, kArt);
    EXPECT_EQ(Valor("TPV1", "SELECT DESCRIPCION FROM V_MA_ARTICULOS").toString(), "Yerba");
    QString servidor = "#SQLITE", base = "TPV1", usuario;
    ConectaGrupoEmpresas(servidor, base, usuario);
    gDBDestino().gCnn->execute("CREATE TEMP TABLE t_conexion (x INTEGER)");

    ASSERT_TRUE(QFile::remove(Ruta("TPV1")));
    CreaDestino("TPV1");
    db->exec("UPDATE V_MA_ARTICULOS SET DESCRIPCION = 'Mate cocido'");
    ActualizaGEmpresas("V_MA_ARTICULOS", 2, kArt);
    // The new file got the whole row (inserted: it had none), the others the change.
    for (const QString& d : kDestinos)
        EXPECT_EQ(Valor(d, "SELECT DESCRIPCION FROM V_MA_ARTICULOS").toString(), "Mate cocido") << d.toStdString();
    EXPECT_EQ(AuxErr(), 0);
    EXPECT_EQ(Pendientes(), 0);
    EsperaEnvio();
    EXPECT_TRUE(TestOperator().shown().empty());
    // A new connection: the old one's temporary table is gone.
    ConectaGrupoEmpresas(servidor, base, usuario);
    EXPECT_THROW(gDBDestino().gCnn->query("SELECT COUNT(*) FROM temp.t_conexion"), ProgramError);

    // Deleted and not made again: the point of sale is unreachable, told and kept pending.
    ASSERT_TRUE(QFile::remove(Ruta("TPV1")));
    TestOperator().answerMsgBox(1);
    ActualizaGEmpresas("V_MA_ARTICULOS", 2, kArt);
    EsperaEnvio();
    ASSERT_EQ(TestOperator().messages().size(), 1);
    EXPECT_TRUE(TestOperator().messages().at(0).startsWith("No se pudo conectar al Punto de ventas Local 1"));
    EXPECT_FALSE(QFile::exists(Ruta("TPV1")));
    EXPECT_EQ(Pendientes("TPV1"), 1);
    EXPECT_EQ(Tpv("CONECTADO", "   1").toInt(), 0);
}

// ---- many changes ------------------------------------------------------------------------------

namespace {

QString Articulo(int i)
{
    return QStringLiteral("A%1").arg(i, 2, 10, QLatin1Char('0'));
}

void InsertaArticulos(Principal& db, int desde, int hasta)
{
    for (int i = desde; i <= hasta; ++i)
        db.exec(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION) VALUES ('%1', 'x')").arg(Articulo(i)));
}

const QString kRenombra = "BEGIN TRANSACTION\r\nUPDATE V_MA_ARTICULOS SET DESCRIPCION = '%1' WHERE IDARTICULO = 'A01'";

} // namespace

// A point of sale that goes away in the middle of many changes (its file moved, as a share that
// drops) misses the rest; when it is back, the next change sends it every one it missed, oldest
// first (the two batches keep their order), and the journal is emptied. Told once.
TEST_F(Replicacion, APointOfSaleLostAmongManyChangesGetsEveryOneItMissedWhenItIsBack)
{
    InsertaArticulos(*db, 1, 30);
    TestOperator().answerMsgBox(1);
    for (int i = 1; i <= 30; ++i) {
        if (i == 11) {
            EsperaEnvio();
            ASSERT_TRUE(QFile::rename(Ruta("TPV2"), Ruta("TPV2_fuera")));
        }
        ActualizaGEmpresas("V_MA_ARTICULOS", 2, "'" + Articulo(i) + "'");
        if (i == 20) ReplicaSentenciaPuntosVenta("V_MA_ARTICULOS", kRenombra.arg("uno"));
        if (i == 25) ReplicaSentenciaPuntosVenta("V_MA_ARTICULOS", kRenombra.arg("dos"));
    }
    EsperaEnvio();
    ASSERT_EQ(TestOperator().messages().size(), 1);
    EXPECT_TRUE(TestOperator().messages().at(0).startsWith("No se pudo conectar al Punto de ventas Local 2"));
    for (const char* d : {"TPV1", "GRUPO"}) {
        EXPECT_EQ(Valor(d, "SELECT COUNT(*) FROM V_MA_ARTICULOS").toInt(), 30) << d;
        EXPECT_EQ(Valor(d, "SELECT DESCRIPCION FROM V_MA_ARTICULOS WHERE IDARTICULO = 'A01'").toString(), "dos") << d;
    }
    // The journal keeps what the lost point of sale is owed: the 20 rows and the 2 batches after it went.
    EXPECT_EQ(Pendientes("TPV2"), 22);
    EXPECT_EQ(Pendientes(), 22);

    ASSERT_TRUE(QFile::rename(Ruta("TPV2_fuera"), Ruta("TPV2")));
    ASSERT_EQ(Valor("TPV2", "SELECT COUNT(*) FROM V_MA_ARTICULOS").toInt(), 10);
    InsertaArticulos(*db, 31, 31);
    ActualizaGEmpresas("V_MA_ARTICULOS", 2, "'A31'");
    for (const QString& d : kDestinos)
        EXPECT_EQ(Valor(d, "SELECT COUNT(*) FROM V_MA_ARTICULOS").toInt(), 31) << d.toStdString();
    EXPECT_EQ(Valor("TPV2", "SELECT DESCRIPCION FROM V_MA_ARTICULOS WHERE IDARTICULO = 'A01'").toString(), "dos");
    EXPECT_EQ(Pendientes(), 0);
    EXPECT_EQ(AuxErr(), 1); // the failed connection, recorded once
    EsperaEnvio();
    EXPECT_EQ(TestOperator().messages().size(), 1);
}

// Many changes of one transaction (a batch of a run) are one entry per target; a send killed in
// its middle leaves every target its entry, and the next start sends each its changes once.
TEST_F(Replicacion, ABatchOfManyChangesKilledInItsSendIsSentWholeByTheNextStart)
{
    InsertaArticulos(*db, 1, 25);
    EXPECT_EXIT(
        {
            SetAlConfirmar([&](const QString& base, bool confirmado) {
                if (!confirmado && base == "TPV2") std::_Exit(9);
            });
            DB_Dll& m = ModGlobal::gDB();
            m.gCnn->beginTransaction();
            for (int i = 1; i <= 25; ++i) ActualizaGEmpresas("V_MA_ARTICULOS", 2, "'" + Articulo(i) + "'");
            m.gCnn->commitTransaction();
            EsperaEnvio();
        },
        ::testing::ExitedWithCode(9), "");
    EXPECT_EQ(Valor("TPV1", "SELECT COUNT(*) FROM V_MA_ARTICULOS").toInt(), 25);
    EXPECT_EQ(Valor("TPV2", "SELECT COUNT(*) FROM V_MA_ARTICULOS").toInt(), 0);
    EXPECT_EQ(Valor("GRUPO", "SELECT COUNT(*) FROM V_MA_ARTICULOS").toInt(), 0);
    EXPECT_EQ(Pendientes(), 3);
    EXPECT_EQ(db->scalar("SELECT SUM(CAMBIOS) FROM AUX_REPLICACION").toInt(), 75);

    EnviaPendientes();
    for (const QString& d : kDestinos)
        EXPECT_EQ(Valor(d, "SELECT COUNT(*) FROM V_MA_ARTICULOS").toInt(), 25) << d.toStdString();
    EXPECT_EQ(Pendientes(), 0);
    EXPECT_EQ(AuxErr(), 0);
    EsperaEnvio();
    EXPECT_TRUE(TestOperator().shown().empty());
}

// A change a point of sale refuses itself stops that point of sale's queue there: told once, kept
// with the refusal for review, the changes after it waiting behind it (the others get them). The
// next start tries it once more: refused again it tells nothing; mended, everything lands.
TEST_F(Replicacion, AChangeATargetRefusesStopsItsQueueAndIsToldOnce)
{
    Exec("TPV2", "CREATE TRIGGER no_a03 BEFORE INSERT ON V_MA_ARTICULOS WHEN NEW.IDARTICULO = 'A03' "
                 "BEGIN SELECT RAISE(ABORT, 'articulo bloqueado'); END");
    InsertaArticulos(*db, 1, 7);
    TestOperator().answerMsgBox(1);
    for (int i = 1; i <= 7; ++i) ActualizaGEmpresas("V_MA_ARTICULOS", 2, "'" + Articulo(i) + "'");
    EsperaEnvio();
    ASSERT_EQ(TestOperator().messages().size(), 1);
    EXPECT_TRUE(TestOperator().messages().at(0).contains("No se pudo actualizar la base de datos TPV2"));
    EXPECT_TRUE(TestOperator().messages().at(0).contains("articulo bloqueado"));
    // It names the point of sale and the article.
    EXPECT_TRUE(TestOperator().messages().at(0).startsWith(QString::fromUtf8("El Punto de ventas Local 2 rechazó un cambio.\r\nArtículo: A03\r\n")))
        << TestOperator().messages().at(0).toStdString();
    EXPECT_EQ(Valor("TPV2", "SELECT COUNT(*) FROM V_MA_ARTICULOS").toInt(), 2);
    EXPECT_EQ(Valor("TPV1", "SELECT COUNT(*) FROM V_MA_ARTICULOS").toInt(), 7);
    EXPECT_EQ(AuxErr(), 1);
    EXPECT_EQ(Pendientes("TPV2"), 5);
    EXPECT_EQ(Pendientes(), 5);
    EXPECT_TRUE(db->scalar("SELECT RECHAZO FROM AUX_REPLICACION ORDER BY ID LIMIT 1").toString().contains("articulo bloqueado"));
    EXPECT_EQ(db->count("AUX_REPLICACION", "RECHAZO IS NOT NULL"), 1);
    EXPECT_EQ(PendientesPorDestino(), (QList<QPair<QString, int>>{{QString::fromUtf8("Local 2 (detenido: rechazó un cambio)"), 5}}));

    // The next start, the point of sale still refusing: nothing told again.
    ResetModGruposEmp();
    EnviaPendientes();
    EsperaEnvio();
    EXPECT_EQ(TestOperator().messages().size(), 1);
    EXPECT_EQ(Pendientes("TPV2"), 5);
    // Mended, the next start brings it level.
    Exec("TPV2", "DROP TRIGGER no_a03");
    ResetModGruposEmp();
    EnviaPendientes();
    EXPECT_EQ(Valor("TPV2", "SELECT COUNT(*) FROM V_MA_ARTICULOS").toInt(), 7);
    EXPECT_EQ(Pendientes(), 0);
    EsperaEnvio();
    EXPECT_EQ(TestOperator().messages().size(), 1);
}

// ---- the journal's own values ---------------------------------------------------------------

// A copy by key carries its row's values as they stood at the commit: the point of sale takes
// those, and reads nothing of the main database for it. A row whose values it already holds is
// left alone, so that the price history there records no change for it.
TEST_F(Replicacion, ACopyByKeyCarriesItsRowsValuesAndAnUnchangedRowIsLeftAlone)
{
    InsertaArticulo(*db);
    Diario::SetEnvioTrasConfirmar(false);
    ActualizaGEmpresas("V_MA_ARTICULOS", 2, kArt);
    Diario::SetEnvioTrasConfirmar(true);
    const QString contenido = db->scalar("SELECT CONTENIDO FROM AUX_REPLICACION WHERE DESTINO = 'TPV|1'").toString();
    const QList<Diario::Cambio> cambios = Diario::Cambios(contenido);
    ASSERT_EQ(cambios.size(), 1) << contenido.toStdString();
    ASSERT_TRUE(cambios.first().ConValores()) << contenido.toStdString();
    ASSERT_EQ(cambios.first().CuantasFilas(), 1);
    const int descripcion = cambios.first().columnas.indexOf("DESCRIPCION");
    ASSERT_GE(descripcion, 0);
    EXPECT_EQ(Diario::Filas(cambios.first()).at(0).at(descripcion).toString(), "Yerba");
    // Changed afterwards and not journalled: what goes is what the journal holds.
    db->exec("UPDATE V_MA_ARTICULOS SET DESCRIPCION = 'Otra'");
    EnviaPendientes();
    for (const QString& d : kDestinos) {
        EXPECT_EQ(Valor(d, "SELECT DESCRIPCION FROM V_MA_ARTICULOS").toString(), "Yerba") << d.toStdString();
        EXPECT_DOUBLE_EQ(Valor(d, "SELECT COSTO FROM V_MA_ARTICULOS").toDouble(), 12.5) << d.toStdString();
    }
    auto historia = [&](const QString& d) { return Valor(d, "SELECT COUNT(*) FROM V_MV_PRECIOSHIS").toInt(); };
    const int antes = historia("TPV1");
    // The same values again: nothing written, nothing recorded.
    db->exec("UPDATE V_MA_ARTICULOS SET DESCRIPCION = 'Yerba'");
    ActualizaGEmpresas("V_MA_ARTICULOS", 2, kArt);
    EXPECT_EQ(historia("TPV1"), antes);
    db->exec("UPDATE V_MA_ARTICULOS SET COSTO = 14");
    ActualizaGEmpresas("V_MA_ARTICULOS", 2, kArt);
    EXPECT_EQ(historia("TPV1"), antes + 1);
    EXPECT_DOUBLE_EQ(Valor("TPV1", "SELECT COSTO FROM V_MA_ARTICULOS").toDouble(), 14);
    // A row copied twice in one transaction, and one deleted after it was copied.
    db->exec("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION) VALUES ('B1', 'Borrado')");
    ModGlobal::gDB().gCnn->beginTransaction();
    ActualizaGEmpresas("V_MA_ARTICULOS", 2, kArt);
    ActualizaGEmpresas("V_MA_ARTICULOS", 2, "'B1'");
    ActualizaGEmpresas("V_MA_ARTICULOS", 2, kArt);
    ModGlobal::gDB().gCnn->execute("DELETE FROM V_MA_ARTICULOS WHERE IDARTICULO = 'B1'");
    ActualizaGEmpresas("V_MA_ARTICULOS", 3, "'B1'");
    ModGlobal::gDB().gCnn->commitTransaction();
    for (const QString& d : kDestinos) {
        EXPECT_EQ(Valor(d, "SELECT COUNT(*) FROM V_MA_ARTICULOS").toInt(), 1) << d.toStdString();
        EXPECT_DOUBLE_EQ(Valor(d, "SELECT COSTO FROM V_MA_ARTICULOS").toDouble(), 14) << d.toStdString();
    }
    // The pending counts still count the changes asked for.
    EXPECT_EQ(Pendientes(), 0);
    EXPECT_EQ(AuxErr(), 0);
    EsperaEnvio();
    EXPECT_TRUE(TestOperator().shown().empty());
}

namespace {
// The statements the program's own connection to the main database runs, as their texts.
struct Traza {
    explicit Traza() : db(dynamic_cast<SqliteProvider&>(*ModGlobal::gDB().gCnn).handle())
    {
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &Anota, this);
    }
    ~Traza() { sqlite3_trace_v2(db, 0, nullptr, nullptr); }
    static int Anota(unsigned, void* yo, void*, void* texto)
    {
        static_cast<Traza*>(yo)->sentencias << QString::fromUtf8(static_cast<const char*>(texto));
        return 0;
    }
    QStringList De(const QString& comienzo) const
    {
        QStringList l;
        for (const QString& s : sentencias)
            if (s.startsWith(comienzo, Qt::CaseInsensitive)) l << s;
        return l;
    }
    sqlite3* db;
    QStringList sentencias;
};

QByteArray TextoDeEntrada(const QString& contenido)
{
    return contenido.startsWith("z:") ? qUncompress(QByteArray::fromBase64(contenido.mid(2).toLatin1())) : contenido.toUtf8();
}
} // namespace

// Copies named by one column are read by a list of its values, a thousand a statement, one text for
// every full group; every row reaches every target with its texts as they are stored (quotes,
// backslashes, control characters, letters past ASCII), a row named twice or in another case once.
TEST_F(Replicacion, CopiesByOneColumnAreReadByAListAndTheirTextsArriveAsStored)
{
    db->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2500) "
             "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, COSTO) SELECT printf('L%04d', i), 'Articulo ' || i, i FROM n");
    const QString raro = QString::fromUtf8("Ñandú \"10\" \\ d'Aqui\t€\n\x01 fin");
    db->exec("UPDATE V_MA_ARTICULOS SET DESCRIPCION = '" + QString(raro).replace("'", "''") + "' WHERE IDARTICULO = 'L0007'");
    DB_Dll& m = ModGlobal::gDB();
    Traza traza;
    m.gCnn->beginTransaction();
    for (int i = 1; i <= 2500; ++i) ActualizaGEmpresas("V_MA_ARTICULOS", 2, QStringLiteral("'L%1'").arg(i, 4, 10, QChar('0')));
    ActualizaGEmpresas("V_MA_ARTICULOS", 2, "'L0007'");
    ActualizaGEmpresas("V_MA_ARTICULOS", 2, "'l0008 '");
    m.gCnn->commitTransaction();
    const QStringList lecturas = traza.De("SELECT * FROM V_MA_ARTICULOS");
    ASSERT_EQ(lecturas.size(), 3);
    EXPECT_EQ(QSet<QString>(lecturas.begin(), lecturas.end()).size(), 1);
    EXPECT_TRUE(lecturas.first().contains("IN (")) << lecturas.first().left(80).toStdString();
    for (const QString& d : kDestinos) {
        SCOPED_TRACE(d.toStdString());
        EXPECT_EQ(Valor(d, "SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE IDARTICULO LIKE 'L%'").toInt(), 2500);
        EXPECT_EQ(Valor(d, "SELECT DESCRIPCION FROM V_MA_ARTICULOS WHERE IDARTICULO = 'L0007'").toString(), raro);
        EXPECT_EQ(Valor(d, "SELECT SUM(COSTO) FROM V_MA_ARTICULOS").toInt(), 2500 * 2501 / 2);
    }
    EXPECT_EQ(Pendientes(), 0);
    EXPECT_EQ(AuxErr(), 0);
}

// A copy's entry holds its members as the JSON writer gives them, its rows after them: a program
// that reads entries as JSON reads it as before. Unpacked and packed alike.
TEST_F(Replicacion, AnEntrysCopyIsWrittenAsTheJsonWriterGivesIt)
{
    InsertaArticulo(*db, "Yerba \"suave\"");
    db->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60) "
             "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION) SELECT printf('M%02d', i), 'Mate ' || i FROM n");
    Diario::SetEnvioTrasConfirmar(false);
    DB_Dll& m = ModGlobal::gDB();
    m.gCnn->beginTransaction();
    ActualizaGEmpresas("V_MA_ARTICULOS", 2, kArt);
    ActualizaGEmpresas("V_MA_ARTICULOS", 2, kArt);
    m.gCnn->commitTransaction();
    m.gCnn->beginTransaction();
    for (int i = 1; i <= 60; ++i) ActualizaGEmpresas("V_MA_ARTICULOS", 2, QStringLiteral("'M%1'").arg(i, 2, 10, QChar('0')));
    m.gCnn->commitTransaction();
    Diario::SetEnvioTrasConfirmar(true);
    auto rs = ModGlobal::gDB().gCnn->query("SELECT CONTENIDO FROM AUX_REPLICACION WHERE DESTINO = 'TPV|1' ORDER BY ID");
    int entradas = 0;
    for (; !rs->eof(); rs->moveNext(), ++entradas) {
        const QString contenido = rs->value(0).toString();
        const QByteArray texto = TextoDeEntrada(contenido);
        EXPECT_EQ(contenido.startsWith("z:"), entradas == 1);
        const QJsonArray cambios = QJsonDocument::fromJson(texto).array();
        ASSERT_EQ(cambios.size(), 1) << texto.left(200).toStdString();
        QJsonObject sinFilas = cambios.at(0).toObject();
        const QJsonArray filas = sinFilas.take("filas").toArray();
        EXPECT_EQ(filas.size(), entradas == 0 ? 1 : 60);
        QByteArray cabeza = QJsonDocument(sinFilas).toJson(QJsonDocument::Compact);
        cabeza.chop(1);
        EXPECT_TRUE(texto.startsWith("[" + cabeza + ",\"filas\":[[")) << texto.left(200).toStdString();
        EXPECT_EQ(sinFilas.value("n").toInt(1), entradas == 0 ? 2 : 60);
        const Diario::Cambio c = Diario::Cambios(contenido).at(0);
        EXPECT_TRUE(c.ConValores());
        EXPECT_EQ(c.CuantasFilas(), filas.size());
    }
    EXPECT_EQ(entradas, 2);
    EnviaPendientes();
    for (const QString& d : kDestinos) {
        EXPECT_EQ(Valor(d, "SELECT DESCRIPCION FROM V_MA_ARTICULOS WHERE IDARTICULO = " + kArt).toString(), "Yerba \"suave\"")
            << d.toStdString();
        EXPECT_EQ(Valor(d, "SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE DESCRIPCION LIKE 'Mate %'").toInt(), 60) << d.toStdString();
    }
    EXPECT_EQ(Pendientes(), 0);
}

// A copy's values reach every target as the main database holds them, of every kind in every kind
// of column: whole numbers and reals of number and amount columns (an amount's real rounded to
// four decimals, as a recordset reads it), at the edge of the amounts' range, texts plain and not,
// numbers as texts, Nulls; a text in a number column arrives as the number its literal reads as.
TEST_F(Replicacion, ACopysValuesOfEveryKindArriveAsStored)
{
    struct Caso {
        const char* precio1; // MONEY
        const char* costo;   // REAL
        const char* descripcion;
        const char* desdetrigger; // INTEGER
        const char* llega;        // quote() of the four at a target, where not as stored
    };
    const Caso casos[] = {
        {"130", "3", "'plana'", "1", nullptr},
        {"12.34", "1.5", "'Ñandú \"x\" \\ fin'", "0", nullptr},
        {"12.34567", "0.30000000000000004", "'007'", "2.5", "12.3457 | 3.00000000000000044408e-01 | '007' | 2.5"},
        {"-5", "-0.0001", "42", "'x'", "-5 | -0.0001 | '42' | 0"},
        {"99999999999999", "1e300", "'tab\tcontrol' || char(1)", "NULL", nullptr},
        {"100000000000000", "-7", "'Ω €'", "4503599627370496", nullptr},
        {"'12,5'", "'abc'", "NULL", "-3", "12.5 | 0.0 | NULL | -3"},
        {"NULL", "NULL", "''", "-9223372036854775807", nullptr},
        {"0.1", "2", "char(127) || 'z'", "0", nullptr},
    };
    const int n = int(std::size(casos));
    for (int k = 0; k < n; ++k) {
        const Caso& c = casos[k];
        db->exec(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, PRECIO1, COSTO, DESCRIPCION, DESDETRIGGER) "
                                "VALUES ('Q%1', %2, %3, %4, %5)")
                     .arg(k)
                     .arg(c.precio1, c.costo, c.descripcion, c.desdetrigger));
    }
    DB_Dll& m = ModGlobal::gDB();
    m.gCnn->beginTransaction();
    for (int k = 0; k < n; ++k) ActualizaGEmpresas("V_MA_ARTICULOS", 2, QStringLiteral("'Q%1'").arg(k));
    m.gCnn->commitTransaction();
    EnviaPendientes();
    const QString columnas = "quote(PRECIO1), quote(COSTO), quote(DESCRIPCION), quote(DESDETRIGGER)";
    for (int k = 0; k < n; ++k) {
        SCOPED_TRACE(k);
        const QString donde = QStringLiteral(" FROM V_MA_ARTICULOS WHERE IDARTICULO = 'Q%1'").arg(k);
        QStringList esperado;
        auto principal = m.gCnn->query("SELECT " + columnas + donde);
        ASSERT_FALSE(principal->eof());
        for (int i = 0; i < 4; ++i) esperado << principal->value(i).toString();
        if (casos[k].llega) esperado = QString::fromUtf8(casos[k].llega).split(" | ");
        for (const QString& d : kDestinos) {
            QStringList llego;
            for (int i = 0; i < 4; ++i)
                llego << Valor(d, "SELECT " + columnas.split(", ").at(i) + donde).toString();
            EXPECT_EQ(llego.join(" | ").toStdString(), esperado.join(" | ").toStdString()) << d.toStdString();
        }
    }
    EXPECT_EQ(Pendientes(), 0);
    EXPECT_EQ(AuxErr(), 0);
}

// An entry's rows are read into the values the JSON reader's would be, of every kind the writers
// write (whole numbers to the ends of 64 bits and past them, reals in their shortest form and whole
// ones, texts with every escape, Nulls, marks), whatever the order of a change's members; rows the
// reader cannot take so (a value that is an array) leave the entry to the JSON reader.
TEST_F(Replicacion, AnEntrysRowsAreReadAsTheJsonReaderReadsThem)
{
    const QStringList entradas = {
        R"([{"columnas":["A","B","C"],"n":3,"operacion":2,"tabla":"T","filas":[[1,-0,9223372036854775807],)"
        R"([-9223372036854775808,9223372036854775808,-9223372036854775809],[0.30000000000000004,1e+15,-1.5e-07],)"
        R"([1e+300,12345678901234567890,0.1],[2.0,-0.0,9.2e18,-9.3e18,9.223372036854775807e18,9007199254740993.0]]}])",
        R"([{"claves":["K"],"columnas":["K","D"],"filas":[["a\"b\\c\/d",null],["\b\f\n\r\t\u0001\u001f",true],)"
        R"(["\u00e9\ud83d\ude00 \u00f1",false],["Ñandú €",""],[" ",7]],"flags":"101","operacion":1,"tabla":"U"}])",
        R"([{"operacion":3,"tabla":"V","valores":["'x'","","","","",""]},{"lote":"UPDATE T SET A = 1","tabla":"T"},)"
        R"({"columnas":["A"],"filas":[],"operacion":2,"tabla":"W"}])",
        R"([ { "columnas" : [ "A" , "B" ] , "filas" : [ [ 1 , "x" ] , [ 2.5 , null ] ] , "operacion" : 2 , "tabla" : "X" } ])",
        R"([{"columnas":["A"],"filas":[[[1,2]],[3]],"operacion":2,"tabla":"Y"}])",
    };
    auto comoTexto = [](const QVariant& v) {
        if (!v.isValid()) return QString("none");
        if (v.typeId() == QMetaType::Double) return QString("double:") + QString::number(v.toDouble(), 'g', 17);
        return QString(v.metaType().name()) + ":" + v.toString();
    };
    auto describe = [&](const Diario::Cambio& c, const QVector<QVariantList>& filas) {
        QStringList t{c.tabla, QString::number(c.operacion), c.columnas.join('/'), c.claves.join('/'), QString::number(c.cuenta),
                      c.flags, c.valores.join('/'), c.condicion, c.lote};
        for (const QVariantList& f : filas) {
            QStringList v;
            for (const QVariant& x : f) v << comoTexto(x);
            t << "[" + v.join(", ") + "]";
        }
        return t.join(" | ").toStdString();
    };
    for (const QString& e : entradas) {
        SCOPED_TRACE(e.toStdString());
        const QList<Diario::Cambio> leidos = Diario::Cambios(e);
        const QJsonArray json = QJsonDocument::fromJson(e.toUtf8()).array();
        ASSERT_EQ(leidos.size(), json.size());
        for (qsizetype i = 0; i < json.size(); ++i) {
            const Diario::Cambio q = Diario::Cambio::De(json.at(i).toObject());
            QVector<QVariantList> filas;
            for (const QJsonValue& f : q.filas) {
                QVariantList v;
                for (const QJsonValue& x : f.toArray()) v << (x.isNull() ? QVariant() : x.toVariant());
                filas << v;
            }
            const Diario::Cambio& c = leidos.at(i);
            EXPECT_EQ(c.CuantasFilas(), q.filas.size());
            EXPECT_EQ(describe(c, Diario::Filas(c)), describe(q, filas));
        }
    }
    EXPECT_EQ(Diario::Cambios(entradas.first()).at(0).CuantasFilas(), 5);
}

// The rows a write gives back are journalled as the commit's read of the same rows journals them,
// byte for byte, whatever they hold (whole numbers going into a REAL column among them, which the
// write gives back as integers): for a table with key columns and for one without, whose rows are
// named by the columns its copies name. Each target then holds what the main database holds.
TEST_F(Replicacion, RowsAWriteGivesBackAreJournalledAsTheCommitReadsThem)
{
    // IDARTICULO, then PRECIO1 (MONEY), COSTO (REAL), DESCRIPCION and DESDETRIGGER (INTEGER).
    const QStringList filas = {
        "'Q0', 130, 3, 'plana', 1",
        "'Q1', 12.34, 1.5, 'Ñandú \"x\" \\ fin', 0",
        "'Q2', 12.34567, 0.30000000000000004, '007', 2.5",
        "'Q3', -5, -7, 42, 'x'",
        "'Q4', 99999999999999, 1e15, 'tab' || char(9) || char(1), NULL",
        "'Q5', '12,5', 'abc', NULL, -3",
        "'Q6', NULL, NULL, '', 4503599627370496",
        "'Q7', 0.1, 9007199254740993, 'Ω €', 0",
    };
    const int n = int(filas.size());
    db->exec("CREATE TABLE FUENTE (ID, P, C, D, T)");
    for (const QString& f : filas) {
        db->exec("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION) VALUES (" + f.section(',', 0, 0) + ", 'antes')");
        db->exec("INSERT INTO FUENTE VALUES (" + f + ")");
    }
    const QString actualiza = "UPDATE V_MA_ARTICULOS SET PRECIO1 = f.P, COSTO = f.C, DESCRIPCION = f.D, DESDETRIGGER = f.T "
                              "FROM FUENTE f WHERE V_MA_ARTICULOS.IDARTICULO = f.ID";
    const QString inserta = "INSERT INTO V_MA_PRECIOS_BORRADOR (IDARTICULO, TIPOLISTA, IDLISTA, PRECIO4, NOMBRE) "
                            "SELECT ID, 'V', 'L1', P, D FROM FUENTE ORDER BY ID";
    DB_Dll& m = ModGlobal::gDB();
    auto* s = dynamic_cast<SqliteProvider*>(m.gCnn.get());
    ASSERT_NE(s, nullptr);
    auto principal = [&](const QString& sql) {
        const RecordsetPtr rs = s->queryNative(sql);
        return rs && !rs->eof() ? rs->value(0) : QVariant();
    };
    const QString articulos = "SELECT group_concat(IDARTICULO || ':' || quote(PRECIO1) || ':' || quote(COSTO) || ':' || "
                              "quote(DESCRIPCION) || ':' || quote(DESDETRIGGER), ' | ') FROM (SELECT * FROM V_MA_ARTICULOS "
                              "WHERE IDARTICULO LIKE 'Q%' ORDER BY IDARTICULO)";
    const QString borradores = "SELECT group_concat(IDARTICULO || ':' || quote(PRECIO4) || ':' || quote(NOMBRE), ' | ') FROM "
                               "(SELECT * FROM V_MA_PRECIOS_BORRADOR ORDER BY IDARTICULO)";
    const QStringList vacia = {"UPDATE V_MA_ARTICULOS SET PRECIO1 = 0, COSTO = 0, DESCRIPCION = 'antes', DESDETRIGGER = 0",
                               "DELETE FROM V_MA_PRECIOS_BORRADOR"};
    // The entry one transaction writes for TPV1, the rows journalled as given back or as read, and
    // what each target holds once it was delivered.
    auto entrada = [&](bool devueltas) {
        for (const QString& q : vacia) {
            db->exec(q);
            for (const QString& d : kDestinos) Exec(d, q);
        }
        db->exec("DELETE FROM AUX_REPLICACION");
        Diario::SetEnvioTrasConfirmar(false);
        m.gCnn->beginTransaction();
        if (devueltas) {
            EXPECT_TRUE(ActualizaGEmpresasEscritas("V_MA_ARTICULOS", 2, n, [&](LectorFilas* l) {
                ASSERT_NE(l, nullptr);
                s->queryNativeInto(actualiza + " RETURNING *", *l);
            }));
            EXPECT_TRUE(ActualizaGEmpresasEscritas(
                "V_MA_PRECIOS_BORRADOR", 1, n,
                [&](LectorFilas* l) {
                    ASSERT_NE(l, nullptr);
                    s->queryNativeInto(inserta + " RETURNING *", *l);
                },
                {"IDARTICULO", "TIPOLISTA", "idlista"}));
        } else {
            s->executeNative(actualiza);
            for (int k = 0; k < n; ++k) ActualizaGEmpresas("V_MA_ARTICULOS", 2, QString("'Q%1'").arg(k));
            s->executeNative(inserta);
            for (int k = 0; k < n; ++k)
                ActualizaGEmpresas("V_MA_PRECIOS_BORRADOR", 1, QString(), QString(), QString(), QString(), QString(), QString(),
                                   QString(" IDARTICULO = 'Q%1' AND TIPOLISTA = 'V' and idlista = 'L1'").arg(k));
        }
        m.gCnn->commitTransaction();
        Diario::SetEnvioTrasConfirmar(true);
        QStringList llegado{QString::fromUtf8(
            TextoDeEntrada(principal("SELECT CONTENIDO FROM AUX_REPLICACION WHERE DESTINO = 'TPV|1'").toString()))};
        EnviaPendientes();
        for (const QString& d : kDestinos) llegado << d + ": " + Valor(d, articulos).toString() + " / " + Valor(d, borradores).toString();
        EXPECT_EQ(Pendientes(), 0);
        return llegado;
    };
    const QStringList leida = entrada(false);
    const QStringList devuelta = entrada(true);
    ASSERT_EQ(Diario::Cambios(devuelta.at(0)).size(), 2) << devuelta.at(0).toStdString();
    for (qsizetype i = 0; i < leida.size(); ++i) EXPECT_EQ(devuelta.at(i).toStdString(), leida.at(i).toStdString());
    // A whole number of the REAL column arrives as the real the main database reads.
    EXPECT_TRUE(devuelta.at(1).contains("Q3:-5:-7.0:")) << devuelta.at(1).toStdString();
    EXPECT_TRUE(devuelta.at(1).contains("Q0:130:'plana'")) << devuelta.at(1).toStdString();
    EXPECT_EQ(Pendientes(), 0);
    EXPECT_EQ(AuxErr(), 0);
}

// Changes without rows' values (deletions by key and by condition, a ready batch) are written as
// the JSON writer gives them, whatever their texts hold, and each target applies them.
TEST_F(Replicacion, AnEntrysPlainChangesAreWrittenAsTheJsonWriterGivesThem)
{
    const QString raro = QString::fromUtf8("Ñ\"q\" \\ d\b\f\n\r\t\x01\x1f\x7f € \u2028 \xF0\x9F\x98\x80 fin");
    const QString literal = "'" + QString(raro).replace("'", "''") + "'";
    db->exec("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION) VALUES ('B1', 'Uno'), ('B2', " + literal + ")");
    for (const QString& d : kDestinos)
        Exec(d, "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION) VALUES ('B1', 'Uno'), ('B2', " + literal + "), ('B3', 'Tres')");
    Diario::SetEnvioTrasConfirmar(false);
    DB_Dll& m = ModGlobal::gDB();
    m.gCnn->beginTransaction();
    m.gCnn->execute("DELETE FROM V_MA_ARTICULOS");
    ActualizaGEmpresas("V_MA_ARTICULOS", 3, "'B1'");
    ActualizaGEmpresas("V_MA_ARTICULOS", 3, QString(), QString(), QString(), QString(), QString(), QString(),
                       " WHERE DESCRIPCION = " + literal);
    ReplicaSentenciaPuntosVenta("V_MA_ARTICULOS", "UPDATE V_MA_ARTICULOS SET DESCRIPCION = " + literal + " WHERE IDARTICULO = 'B3'");
    m.gCnn->commitTransaction();
    Diario::SetEnvioTrasConfirmar(true);
    auto rs = m.gCnn->query("SELECT CONTENIDO FROM AUX_REPLICACION WHERE DESTINO = 'TPV|1'");
    ASSERT_FALSE(rs->eof());
    const QString contenido = rs->value(0).toString();
    const QList<Diario::Cambio> cambios = Diario::Cambios(contenido);
    ASSERT_EQ(cambios.size(), 3);
    QByteArray escrito = "[";
    for (const Diario::Cambio& c : cambios)
        escrito += (escrito.size() > 1 ? "," : "") + QJsonDocument(c.Json()).toJson(QJsonDocument::Compact);
    EXPECT_EQ(TextoDeEntrada(contenido), escrito + "]");
    EXPECT_TRUE(cambios.at(1).condicion.contains(raro));
    EXPECT_TRUE(cambios.at(2).lote.contains(raro));
    EnviaPendientes();
    for (const QString& d : kDestinos) {
        SCOPED_TRACE(d.toStdString());
        EXPECT_EQ(Valor(d, "SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE IDARTICULO IN ('B1', 'B2')").toInt(), 0);
        EXPECT_EQ(Valor(d, "SELECT DESCRIPCION FROM V_MA_ARTICULOS WHERE IDARTICULO = 'B3'").toString(), raro);
    }
    EXPECT_EQ(Pendientes(), 0);
    EXPECT_EQ(AuxErr(), 0);
}

// With every point of sale out of service and no group database, a transaction's copies are not
// read for the journal and write no entry; a batch, which a point out of service still takes,
// goes alone, its copies left unread.
TEST_F(Replicacion, CopiesNoTargetTakesAreNotRead)
{
    db->exec("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION) VALUES ('V1', 'Viejo')");
    for (const QString& d : kDestinos) Exec(d, "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION) VALUES ('V1', 'Viejo')");
    db->exec("UPDATE V_TA_TPV SET BAJA = 1");
    db->exec("UPDATE TA_CONFIGURACION SET VALOR = '1' WHERE CLAVE = 'GRP_Deshabilitado'");
    ModConfiguracion::ResetModConfiguracion();
    DB_Dll& m = ModGlobal::gDB();
    {
        Traza traza;
        m.gCnn->beginTransaction();
        m.gCnn->execute("UPDATE V_MA_ARTICULOS SET DESCRIPCION = 'Nuevo' WHERE IDARTICULO = 'V1'");
        ActualizaGEmpresas("V_MA_ARTICULOS", 2, "'V1'");
        m.gCnn->commitTransaction();
        EXPECT_TRUE(traza.De("SELECT * FROM V_MA_ARTICULOS").isEmpty()) << traza.sentencias.join("\n").toStdString();
        EXPECT_EQ(Pendientes(), 0);
    }
    Traza traza;
    m.gCnn->beginTransaction();
    ActualizaGEmpresas("V_MA_ARTICULOS", 2, "'V1'");
    ReplicaSentenciaPuntosVenta("V_MA_ARTICULOS", "UPDATE V_MA_ARTICULOS SET COSTO = 3 WHERE IDARTICULO = 'V1'");
    m.gCnn->commitTransaction();
    EXPECT_TRUE(traza.De("SELECT * FROM V_MA_ARTICULOS").isEmpty()) << traza.sentencias.join("\n").toStdString();
    for (const QString& d : {QString("TPV1"), QString("TPV2")}) {
        EXPECT_DOUBLE_EQ(Valor(d, "SELECT COSTO FROM V_MA_ARTICULOS WHERE IDARTICULO = 'V1'").toDouble(), 3) << d.toStdString();
        EXPECT_EQ(Valor(d, "SELECT DESCRIPCION FROM V_MA_ARTICULOS WHERE IDARTICULO = 'V1'").toString(), "Viejo") << d.toStdString();
    }
    EXPECT_EQ(Valor("GRUPO", "SELECT COSTO FROM V_MA_ARTICULOS WHERE IDARTICULO = 'V1'").toDouble(), 0);
    EXPECT_EQ(Pendientes(), 0);
    EXPECT_EQ(AuxErr(), 0);
}

// An entry with its rows' values delivered again (an acknowledgement lost, another station's
// sender) writes nothing the second time: what a point of sale changed since stays.
TEST_F(Replicacion, AnEntryWithItsValuesDeliveredTwiceIsAppliedOnce)
{
    InsertaArticulo(*db);
    Diario::SetEnvioTrasConfirmar(false);
    ActualizaGEmpresas("V_MA_ARTICULOS", 2, kArt);
    Diario::SetEnvioTrasConfirmar(true);
    db->exec("CREATE TABLE copia AS SELECT ID, DESTINO, CAMBIOS, CONTENIDO, FECHA FROM AUX_REPLICACION");
    EnviaPendientes();
    EXPECT_EQ(Pendientes(), 0);
    for (const QString& d : kDestinos) Exec(d, "UPDATE V_MA_ARTICULOS SET DESCRIPCION = 'Del local'");
    db->exec("INSERT INTO AUX_REPLICACION (ID, DESTINO, CAMBIOS, CONTENIDO, FECHA) SELECT * FROM copia");
    EnviaPendientes();
    for (const QString& d : kDestinos)
        EXPECT_EQ(Valor(d, "SELECT DESCRIPCION FROM V_MA_ARTICULOS").toString(), "Del local") << d.toStdString();
    EXPECT_EQ(Pendientes(), 0);
    EXPECT_EQ(AuxErr(), 0);
    EsperaEnvio();
    EXPECT_TRUE(TestOperator().shown().empty());
}

// At an embedded point of sale the columns an index holds (the key among them) are set by an
// UPDATE of their own, ahead of the others and only where one of them changed. What lands is the
// same, and the price history there records each real change once and nothing for a row left as it
// was, wherever a row's changes fall; a trigger that would tell two UPDATEs from one (here one that
// counts every row an UPDATE touches) keeps the one.
TEST_F(Replicacion, IndexColumnsGoByAnUpdateOfTheirOwnAndTheHistoryRecordsEachChangeOnce)
{
    Exec("TPV2", "CREATE TABLE toques (IDARTICULO TEXT); CREATE TRIGGER toca AFTER UPDATE ON V_MA_PRECIOS BEGIN "
                 "INSERT INTO toques VALUES (NEW.IDARTICULO); END;");
    struct Caso {
        const char* articulo;
        const char* cambio; // at the main database
        int historia;       // rows the history records for it
        int toques;         // rows an UPDATE touches
    };
    const Caso casos[] = {{"A1", "IDARTICULOPROVEEDOR = 'Q'", 0, 1},
                          {"A2", "PRECIO4 = 11", 1, 1},
                          {"A3", "IDARTICULOPROVEEDOR = 'Q', PRECIO4 = 12", 1, 1},
                          {"A4", "PRECIO4 = 10", 0, 0},
                          {"A5", "IDARTICULO = 'a5'", 0, 1},
                          {"A6", "IDARTICULO = 'a6', PRECIO4 = 13", 1, 1}};
    auto copia = [&] {
        ModGlobal::gDB().gCnn->beginTransaction();
        for (const Caso& c : casos) ActualizaGEmpresas("V_MA_PRECIOS", 2, "'1'", "'V'", QStringLiteral("'%1'").arg(c.articulo));
        ModGlobal::gDB().gCnn->commitTransaction();
    };
    for (const Caso& c : casos)
        db->exec(QStringLiteral("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, PRECIO4, IDARTICULOPROVEEDOR) VALUES "
                                "('1', 'V', '%1', 10, 'P')")
                     .arg(c.articulo));
    copia();
    for (const Caso& c : casos)
        db->exec(QStringLiteral("UPDATE V_MA_PRECIOS SET %1 WHERE IDARTICULO = '%2'").arg(c.cambio, c.articulo));
    copia();
    const QString fila = "SELECT IDARTICULO || ':' || IDARTICULOPROVEEDOR || ':' || CAST(PRECIO4 AS INTEGER) FROM V_MA_PRECIOS "
                         "WHERE IDARTICULO = '%1'";
    for (const QString& d : {QString("TPV1"), QString("TPV2")}) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(d.toStdString() + " " + c.articulo);
            EXPECT_EQ(Valor(d, fila.arg(c.articulo)).toString().toStdString(), db->scalar(fila.arg(c.articulo)).toString().toStdString());
            EXPECT_EQ(Valor(d, QStringLiteral("SELECT COUNT(*) FROM V_MV_PRECIOSHIS WHERE IDARTICULO = '%1'").arg(c.articulo)).toInt(),
                      c.historia);
            // What it records is the row as it ends.
            const QString registro = "SELECT IDARTICULO || ':' || CAST(PRECIO4 AS INTEGER) FROM %1 WHERE IDARTICULO = '%2'";
            if (c.historia) {
                EXPECT_EQ(Valor(d, registro.arg("V_MV_PRECIOSHIS", c.articulo)).toString().toStdString(),
                          db->scalar(registro.arg("V_MA_PRECIOS", c.articulo)).toString().toStdString());
            }
            if (d == "TPV2") {
                EXPECT_EQ(Valor(d, QStringLiteral("SELECT COUNT(*) FROM toques WHERE IDARTICULO = '%1' COLLATE NOCASE").arg(c.articulo)).toInt(),
                          c.toques);
            }
        }
    }
    EXPECT_EQ(Pendientes(), 0);
    EXPECT_EQ(AuxErr(), 0);

    // The statements a delivery of such rows runs there: the columns an index holds, then the
    // others, each set by one UPDATE only.
    EsperaEnvio();
    auto destino = std::make_unique<DB_Dll>();
    destino->AsignarConexion(Destino("TPV1"));
    auto* embebida = dynamic_cast<SqliteProvider*>(destino->gCnn.get());
    ASSERT_NE(embebida, nullptr);
    std::vector<std::string> corridas;
    sqlite3_trace_v2(
        embebida->handle(), SQLITE_TRACE_STMT,
        [](unsigned, void* a, void*, void* x) {
            static_cast<std::vector<std::string>*>(a)->push_back(static_cast<const char*>(x));
            return 0;
        },
        &corridas);
    Diario::Cambio c;
    c.tabla = "V_MA_PRECIOS";
    c.operacion = 2;
    c.flags = "111";
    c.columnas = QStringList{"IDLISTA", "TIPOLISTA", "IDARTICULO", "IDARTICULOPROVEEDOR", "PRECIO4"};
    c.filas = QJsonArray{QJsonArray{"1", "V", "A1", "R", 20}, QJsonArray{"1", "V", "A2", "Q", 21}};
    Diario::Entrada e;
    e.id = 1000;
    e.destino = "TPV|1";
    e.cambios = 1;
    e.lista = {c};
    ASSERT_TRUE(Aplicacion::Entrega(*destino, "TPV1", {e}, Diario::Origen()).ok);
    sqlite3_trace_v2(embebida->handle(), 0, nullptr, nullptr);
    QStringList sets;
    for (const std::string& t : corridas) {
        const QString s = QString::fromStdString(t);
        if (s.startsWith("UPDATE V_MA_PRECIOS SET", Qt::CaseInsensitive)) sets << s.section(" FROM ", 0, 0).mid(24).simplified();
    }
    ASSERT_EQ(sets.size(), 2) << sets.join(" | ").toStdString();
    for (const char* k : {"IDLISTA", "TIPOLISTA", "IDARTICULO", "IDARTICULOPROVEEDOR"}) {
        EXPECT_TRUE(sets[0].contains(QStringLiteral("%1 =").arg(k))) << sets[0].toStdString();
        EXPECT_FALSE(sets[1].contains(QStringLiteral("%1 =").arg(k))) << sets[1].toStdString();
    }
    EXPECT_TRUE(sets[1].startsWith("PRECIO4 =")) << sets[1].toStdString();
    EXPECT_FALSE(sets[0].contains("PRECIO4")) << sets[0].toStdString();
    destino.reset();
    EXPECT_EQ(Valor("TPV1", fila.arg("A1")).toString().toStdString(), "A1:R:20");
    EXPECT_EQ(Valor("TPV1", "SELECT COUNT(*) FROM V_MV_PRECIOSHIS WHERE IDARTICULO IN ('A1', 'A2')").toInt(), 3);
}

// A journal holding more than one read of the sender takes (a few batches of a mass run) is sent
// whole by one send: the round reads on.
TEST_F(Replicacion, AJournalOfManyBatchesIsSentWholeByOneSend)
{
    for (int i = 1; i <= 6; ++i)
        for (const QString& destino : {QString("TPV|1"), QString("TPV|2"), QString("GRP|GRUPO")})
            db->exec(QStringLiteral("INSERT INTO AUX_REPLICACION (DESTINO, CAMBIOS, CONTENIDO) VALUES ('%1', 5000, "
                                    "'[{\"tabla\":\"V_MA_ARTICULOS\",\"operacion\":2,\"columnas\":[\"IDARTICULO\",\"DESCRIPCION\"],"
                                    "\"filas\":[[\"L%2\",\"Lote %2\"]],\"n\":5000}]')")
                         .arg(destino)
                         .arg(i));
    EnviaPendientes();
    EXPECT_EQ(Pendientes(), 0);
    for (const QString& d : kDestinos)
        EXPECT_EQ(Valor(d, "SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE DESCRIPCION LIKE 'Lote %'").toInt(), 6) << d.toStdString();
    EXPECT_EQ(AuxErr(), 0);
}

// A send of many reads whose targets' queues stop at different points: each target gets every
// entry before its stop, the entries it took leave the journal, those from its stop on wait, and
// the next start, the stop mended, brings it level.
TEST_F(Replicacion, ASendOfManyReadsLeavesEachTargetWhatItDidNotTake)
{
    const QString entrada = "[{\"tabla\":\"V_MA_ARTICULOS\",\"operacion\":2,\"columnas\":[\"IDARTICULO\",\"DESCRIPCION\"],"
                            "\"filas\":[[\"L%1\",\"Lote %1\"]],\"n\":5000}]";
    for (int i = 1; i <= 9; ++i)
        for (const QString& destino : {QString("TPV|1"), QString("TPV|2"), QString("GRP|GRUPO")}) {
            // TPV2 cannot read its fifth entry: its queue stops there.
            const QString contenido = destino == "TPV|2" && i == 5 ? QString("y:AAAA") : entrada.arg(i);
            db->exec(QStringLiteral("INSERT INTO AUX_REPLICACION (DESTINO, CAMBIOS, CONTENIDO) VALUES ('%1', 5000, '%2')")
                         .arg(destino, QString(contenido).replace("'", "''")));
        }
    TestOperator().answerMsgBox(1);
    EnviaPendientes();
    ASSERT_EQ(TestOperator().messages().size(), 1);
    EXPECT_EQ(Valor("TPV1", "SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE DESCRIPCION LIKE 'Lote %'").toInt(), 9);
    EXPECT_EQ(Valor("GRUPO", "SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE DESCRIPCION LIKE 'Lote %'").toInt(), 9);
    EXPECT_EQ(Valor("TPV2", "SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE DESCRIPCION LIKE 'Lote %'").toInt(), 4);
    EXPECT_EQ(Pendientes("TPV1"), 0);
    EXPECT_EQ(Pendientes("TPV2"), 5);
    EXPECT_EQ(Pendientes(), 5);

    // Mended, the next start brings it level.
    db->exec("UPDATE AUX_REPLICACION SET CONTENIDO = '" + QString(entrada.arg(5)).replace("'", "''")
             + "' WHERE CONTENIDO = 'y:AAAA'");
    ResetModGruposEmp();
    EnviaPendientes();
    EXPECT_EQ(Pendientes(), 0);
    for (const QString& d : kDestinos)
        EXPECT_EQ(Valor(d, "SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE DESCRIPCION LIKE 'Lote %'").toInt(), 9) << d.toStdString();
    EXPECT_EQ(TestOperator().messages().size(), 1);
}

// An entry an older program journalled (its copies by key and condition only, no values) still
// delivers, the rows read from the main database as then; beside one of the new form.
TEST_F(Replicacion, AnEntryJournalledInTheOldFormStillDelivers)
{
    InsertaArticulo(*db, "Yerba vieja");
    db->exec("INSERT INTO V_MA_PRECIOS (IDLISTA, IDARTICULO, TIPOLISTA, PRECIO1) VALUES ('1', '                        7', 'V', 3.5)");
    const QString viejo = "[{\"tabla\":\"V_MA_ARTICULOS\",\"operacion\":2,\"valores\":[\"" + kArt
        + "\",\"\",\"\",\"\",\"\",\"\"]},{\"tabla\":\"V_MA_PRECIOS\",\"operacion\":1,\"valores\":[],\"condicion\":\"IDLISTA = '1'\"}]";
    for (const QString& destino : {QString("TPV|1"), QString("TPV|2"), QString("GRP|GRUPO")})
        db->exec("INSERT INTO AUX_REPLICACION (DESTINO, CAMBIOS, CONTENIDO) VALUES ('" + destino + "', 2, '"
                 + QString(viejo).replace("'", "''") + "')");
    db->exec("UPDATE V_MA_ARTICULOS SET COSTO = 20");
    ActualizaGEmpresas("V_MA_ARTICULOS", 2, kArt);
    for (const QString& d : kDestinos) {
        EXPECT_EQ(Valor(d, "SELECT DESCRIPCION FROM V_MA_ARTICULOS").toString(), "Yerba vieja") << d.toStdString();
        EXPECT_DOUBLE_EQ(Valor(d, "SELECT COSTO FROM V_MA_ARTICULOS").toDouble(), 20) << d.toStdString();
        EXPECT_DOUBLE_EQ(Valor(d, "SELECT PRECIO1 FROM V_MA_PRECIOS").toDouble(), 3.5) << d.toStdString();
    }
    EXPECT_EQ(Pendientes(), 0);
    EXPECT_EQ(AuxErr(), 0);
}

// An entry this program cannot read (another version of it wrote it) is refused where it stands,
// told once, and kept: nothing after it reaches that point of sale, and it does not leave the
// journal as if it had been applied. The other targets go on.
TEST_F(Replicacion, AnEntryThisProgramCannotReadStaysInTheJournal)
{
    InsertaArticulo(*db, "Yerba");
    ActualizaGEmpresas("V_MA_ARTICULOS", 2, kArt);
    const double antes = db->scalar("SELECT COSTO FROM V_MA_ARTICULOS").toDouble();
    db->exec("INSERT INTO AUX_REPLICACION (DESTINO, CAMBIOS, CONTENIDO) VALUES ('TPV|1', 3, 'y:AAAA')");
    db->exec("UPDATE V_MA_ARTICULOS SET COSTO = 20");
    TestOperator().answerMsgBox(1);
    ActualizaGEmpresas("V_MA_ARTICULOS", 2, kArt);
    EsperaEnvio();
    ASSERT_EQ(TestOperator().messages().size(), 1);
    EXPECT_TRUE(TestOperator().messages().at(0).contains("no se pueden leer")) << TestOperator().messages().at(0).toStdString();
    EXPECT_DOUBLE_EQ(Valor("TPV1", "SELECT COSTO FROM V_MA_ARTICULOS").toDouble(), antes);
    EXPECT_DOUBLE_EQ(Valor("TPV2", "SELECT COSTO FROM V_MA_ARTICULOS").toDouble(), 20);
    EXPECT_EQ(db->count("AUX_REPLICACION", "CONTENIDO = 'y:AAAA'"), 1);
    // The entry and the change after it.
    EXPECT_EQ(Pendientes("TPV1"), 2);
}

// A value the points of sale cannot take, put into the main database past the program's windows
// (the money type's top, kept as a real that reads back beyond it): each target refuses the entry,
// which is told once naming the point of sale, the article and the value; the changes after it wait
// there, said nothing more of, and what is pending names those targets stopped, at this start and
// at the next.
TEST_F(Replicacion, ARefusedEntryIsToldOnceNamingThePointOfSaleTheArticleAndTheValue)
{
    InsertaArticulo(*db, "Yerba");
    ActualizaGEmpresas("V_MA_ARTICULOS", 2, kArt);
    EsperaEnvio();
    db->exec("UPDATE V_MA_ARTICULOS SET PRECIO1 = 922337203685477.5807");
    for (int i = 0; i < 3; ++i) TestOperator().answerMsgBox(1);
    ActualizaGEmpresas("V_MA_ARTICULOS", 2, kArt);
    EsperaEnvio();
    const QStringList m = TestOperator().messages();
    ASSERT_EQ(m.size(), 3) << m.join("|").toStdString();
    for (const QString& t : m) {
        EXPECT_TRUE(t.contains(QString::fromUtf8("Artículo: 7\r\n"))) << t.toStdString();
        EXPECT_TRUE(t.contains("Valor que no admite: 7 PRECIO1 = 922337203685478")) << t.toStdString();
    }
    // Each point of sale is served at its own pace: the boxes come in the order they refused.
    for (const char* local : {"Local 1", "Local 2"}) {
        const QString inicio = QString::fromUtf8("El Punto de ventas %1 rechazó un cambio.").arg(QLatin1String(local));
        EXPECT_EQ(std::count_if(m.cbegin(), m.cend(), [&](const QString& t) { return t.startsWith(inicio); }), 1)
            << m.join("|").toStdString();
    }
    // The next change waits behind it, said nothing of; the refusal is recorded.
    TestOperator().clear();
    db->exec("UPDATE V_MA_ARTICULOS SET DESCRIPCION = 'Yerba nueva'");
    ActualizaGEmpresas("V_MA_ARTICULOS", 2, kArt);
    EsperaEnvio();
    EXPECT_TRUE(TestOperator().shown().empty());
    EXPECT_EQ(db->count("AUX_REPLICACION", "RECHAZO LIKE '%Desbordamiento%'"), 3);
    // What is pending names them stopped, and so does the next start before its first send.
    const QList<QPair<QString, int>> esperado = {{QString::fromUtf8("GRUPO (detenido: rechazó un cambio)"), 2},
                                                 {QString::fromUtf8("Local 1 (detenido: rechazó un cambio)"), 2},
                                                 {QString::fromUtf8("Local 2 (detenido: rechazó un cambio)"), 2}};
    EXPECT_EQ(ModGruposEmp::PendientesPorDestino(), esperado);
    ResetModGruposEmp();
    EXPECT_EQ(ModGruposEmp::PendientesPorDestino(), esperado);
    EnviaPendientes();
    EsperaEnvio();
    EXPECT_TRUE(TestOperator().shown().empty());
    EXPECT_EQ(ModGruposEmp::PendientesPorDestino(), esperado);
}

// A packed entry damaged in the journal: its head claims 3.6 GB for 83 bytes, or its packed bytes
// are cut. It is refused where it stands, saying it is damaged, asks for no memory of that size,
// and stays in the journal with what follows it.
TEST_F(Replicacion, ADamagedPackedEntryIsRefusedAndKept)
{
    InsertaArticulo(*db, "Yerba");
    ActualizaGEmpresas("V_MA_ARTICULOS", 2, kArt);
    EsperaEnvio();
    const double antes = db->scalar("SELECT COSTO FROM V_MA_ARTICULOS").toDouble();
    QByteArray texto;
    for (int i = 0; i < 2000; ++i) texto += QByteArray::number(i * 7919 % 10007) + ',';
    const QByteArray empaquetado = qCompress(texto, 1);
    QByteArray cabeza = empaquetado;
    cabeza[0] = char(0xd6); // 3.6 GB claimed
    const QByteArray cortado = empaquetado.left(empaquetado.size() / 2);
    for (const QByteArray& malo : {cabeza.left(83), cortado}) {
        SCOPED_TRACE(malo.size());
        db->exec("DELETE FROM AUX_REPLICACION");
        db->exec("INSERT INTO AUX_REPLICACION (DESTINO, CAMBIOS, CONTENIDO) VALUES ('TPV|1', 3, 'z:" + QString::fromLatin1(malo.toBase64())
                 + "')");
        db->exec("UPDATE V_MA_ARTICULOS SET COSTO = COSTO + 1");
        TestOperator().answerMsgBox(1);
        ResetModGruposEmp();
        ActualizaGEmpresas("V_MA_ARTICULOS", 2, kArt);
        EsperaEnvio();
        ASSERT_EQ(TestOperator().messages().size(), 1);
        EXPECT_TRUE(TestOperator().messages().at(0).contains(QString::fromUtf8("está dañado"))) << TestOperator().messages().at(0).toStdString();
        TestOperator().clear();
        EXPECT_DOUBLE_EQ(Valor("TPV1", "SELECT COSTO FROM V_MA_ARTICULOS").toDouble(), antes);
        EXPECT_EQ(db->count("AUX_REPLICACION", "CONTENIDO LIKE 'z:%'"), 1);
        EXPECT_EQ(Pendientes("TPV1"), 2);
    }
}

// A point of sale on the server road (through ODBC: here the SQLite ODBC driver) takes a cell's
// change and an increase of many articles as the embedded one takes them. What it is sent for
// them is a benchmark's figure (bench_celda, bench_aumento).
TEST_F(Replicacion, APointOfSaleThroughOdbcTakesWhatTheEmbeddedOneTakes)
{
    if (!OdbcProvider::InstalledDrivers().contains(QStringLiteral("SQLite3")))
        GTEST_SKIP() << "The ODBC driver \"SQLite3\" is not installed";
    const QString anterior = ModGlobal::gDriverODBC;
    ModGlobal::gDriverODBC = "SQLite3";
    struct Repone {
        QString d;
        ~Repone() { ModGlobal::gDriverODBC = d; }
    } repone{anterior};
    CreaDestino("TPV3");
    db->exec("INSERT INTO V_TA_TPV (CODIGO, Descripcion, Server, Dbname, Usuario) VALUES ('   3', 'Local 3', 'localhost', '"
             + Ruta("TPV3") + "', 'u3')");
    InsertaArticulo(*db);
    ActualizaGEmpresas("V_MA_ARTICULOS", 2, kArt);
    EXPECT_EQ(Valor("TPV3", "SELECT DESCRIPCION FROM V_MA_ARTICULOS").toString(), "Yerba");
    // A cell edit.
    db->exec("UPDATE V_MA_ARTICULOS SET COSTO = 13.25, DESCRIPCION = 'Yerba O''Hara'");
    ActualizaGEmpresas("V_MA_ARTICULOS", 2, kArt);
    EXPECT_DOUBLE_EQ(Valor("TPV3", "SELECT COSTO FROM V_MA_ARTICULOS").toDouble(), 13.25);
    EXPECT_EQ(Valor("TPV3", "SELECT DESCRIPCION FROM V_MA_ARTICULOS").toString(), "Yerba O'Hara");
    // An increase of 1,000 articles in one transaction, a price row each.
    const int n = 1000;
    QString filas;
    for (int i = 0; i < n; ++i)
        filas += QStringLiteral("%1('1', 'V', 'P%2', %3)").arg(i ? ", " : "").arg(i).arg(i + 0.5);
    db->exec("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, PRECIO4) VALUES " + filas);
    // Their first copy: the connection reads the table's columns once.
    ModGlobal::gDB().gCnn->beginTransaction();
    for (int i = 0; i < n; ++i) ActualizaGEmpresas("V_MA_PRECIOS", 2, "'1'", "'V'", QStringLiteral("'P%1'").arg(i));
    ModGlobal::gDB().gCnn->commitTransaction();
    EsperaEnvio();
    ModGlobal::gDB().gCnn->execute("UPDATE V_MA_PRECIOS SET PRECIO4 = PRECIO4 * 2");
    ModGlobal::gDB().gCnn->beginTransaction();
    for (int i = 0; i < n; ++i) ActualizaGEmpresas("V_MA_PRECIOS", 2, "'1'", "'V'", QStringLiteral("'P%1'").arg(i));
    ModGlobal::gDB().gCnn->commitTransaction();
    EsperaEnvio();
    for (const QString& d : {QString("TPV1"), QString("TPV3")}) {
        EXPECT_EQ(Valor(d, "SELECT COUNT(*) FROM V_MA_PRECIOS").toInt(), n) << d.toStdString();
        EXPECT_DOUBLE_EQ(Valor(d, "SELECT SUM(PRECIO4) FROM V_MA_PRECIOS").toDouble(), n * double(n)) << d.toStdString();
        // Each price changed once, each recorded once in the history there.
        EXPECT_EQ(Valor(d, "SELECT COUNT(*) FROM V_MV_PRECIOSHIS WHERE IDLISTA = '1'").toInt(), n) << d.toStdString();
    }
    EXPECT_EQ(Pendientes(), 0);
    EXPECT_EQ(AuxErr(), 0);
    EsperaEnvio();
    EXPECT_TRUE(TestOperator().shown().empty());
}

// A point of sale on the server road beside the others: TPV3 ("Local 3") through the SQLite ODBC
// driver.
class ReplicacionPorOdbc : public Replicacion {
protected:
    void SetUp() override
    {
        Replicacion::SetUp();
        if (HasFatalFailure()) return;
        if (!OdbcProvider::InstalledDrivers().contains(QStringLiteral("SQLite3")))
            GTEST_SKIP() << "The ODBC driver \"SQLite3\" is not installed";
        ModGlobal::gDriverODBC = "SQLite3";
        CreaDestino("TPV3");
        db->exec("INSERT INTO V_TA_TPV (CODIGO, Descripcion, Server, Dbname, Usuario) VALUES ('   3', 'Local 3', 'localhost', '"
                 + Ruta("TPV3") + "', 'u3')");
    }
    // TPV3 the only target: its connection is the sender's current one while it delivers.
    void SoloElPuntoPorOdbc()
    {
        db->exec("DELETE FROM V_TA_TPV WHERE CODIGO <> '   3'");
        db->exec("UPDATE TA_CONFIGURACION SET VALOR = '1' WHERE CLAVE = 'GRP_Deshabilitado'");
        ModConfiguracion::ResetModConfiguracion();
    }
    int PendientesTpv3()
    {
        EsperaEnvio();
        return db->count("AUX_REPLICACION", "DESTINO = 'TPV|3'");
    }
    int Historia() { return Valor("TPV3", "SELECT COUNT(*) FROM V_MV_PRECIOSHIS").toInt(); }
};

// The link to a server point of sale closed just before the commit (the server went away): the
// connection is opened again and the change sent once more in the same round. It lands once and
// nothing is told; the connection opened again is kept, and the next change goes on it.
TEST_F(ReplicacionPorOdbc, ALinkClosedJustBeforeTheCommitIsOpenedAgainAndTheChangeLandsOnce)
{
    SoloElPuntoPorOdbc();
    InsertaArticulo(*db);
    ActualizaGEmpresas("V_MA_ARTICULOS", 2, kArt);
    ASSERT_EQ(Valor("TPV3", "SELECT DESCRIPCION FROM V_MA_ARTICULOS").toString(), "Yerba");
    const int historia = Historia();
    std::atomic<int> envios{0};
    const Aplicacion::AlConfirmar anterior = Aplicacion::SetAlConfirmar([&](const QString&, bool confirmado) {
        if (!confirmado && envios++ == 0) Destinos::Actual().gCnn->close();
    });
    db->exec("UPDATE V_MA_ARTICULOS SET COSTO = 13.25");
    ActualizaGEmpresas("V_MA_ARTICULOS", 2, kArt);
    EsperaEnvio();
    Aplicacion::SetAlConfirmar(anterior);
    EXPECT_EQ(envios, 2);
    EXPECT_DOUBLE_EQ(Valor("TPV3", "SELECT COSTO FROM V_MA_ARTICULOS").toDouble(), 13.25);
    EXPECT_EQ(Historia(), historia + 1);
    EXPECT_EQ(PendientesTpv3(), 0);
    EXPECT_EQ(AuxErr(), 0);
    EXPECT_TRUE(TestOperator().shown().empty());
    EXPECT_EQ(Tpv("CONECTADO", "   3").toInt(), 1);

    DB_Dll* guardada = Destinos::Guardada("localhost", Ruta("TPV3"));
    ASSERT_NE(guardada, nullptr);
    const DbProvider* abierta = guardada->gCnn.get();
    db->exec("UPDATE V_MA_ARTICULOS SET COSTO = 14");
    ActualizaGEmpresas("V_MA_ARTICULOS", 2, kArt);
    EsperaEnvio();
    EXPECT_EQ(Destinos::Guardada("localhost", Ruta("TPV3")), guardada);
    EXPECT_EQ(guardada->gCnn.get(), abierta);
    EXPECT_TRUE(guardada->gCnn && guardada->gCnn->isOpen());
    EXPECT_DOUBLE_EQ(Valor("TPV3", "SELECT COSTO FROM V_MA_ARTICULOS").toDouble(), 14);
}

// On the server road an entry delivered twice (its acknowledgement lost) is applied once too: the
// record of applied entries, moved on by the delivery's own request (and made by it where the
// point of sale lacks it), passes over the second delivery, and what the point of sale did since
// stays.
TEST_F(ReplicacionPorOdbc, AnEntryDeliveredTwiceIsAppliedOnce)
{
    SoloElPuntoPorOdbc();
    InsertaArticulo(*db);
    ActualizaGEmpresas("V_MA_ARTICULOS", 2, kArt);
    ASSERT_EQ(PendientesTpv3(), 0);
    Exec("TPV3", "DELETE FROM AUX_REPLICACION_APLICADA");
    ModGruposEmp::Diario::SetEnvioTrasConfirmar(false);
    db->exec("UPDATE V_MA_ARTICULOS SET COSTO = 13.25");
    ActualizaGEmpresas("V_MA_ARTICULOS", 2, kArt);
    ModGruposEmp::Diario::SetEnvioTrasConfirmar(true);
    db->exec("CREATE TABLE copia AS SELECT ID, DESTINO, CAMBIOS, CONTENIDO, FECHA FROM AUX_REPLICACION");
    const qlonglong ultima = db->scalar("SELECT MAX(ID) FROM copia").toLongLong();
    EnviaPendientes();
    EXPECT_EQ(PendientesTpv3(), 0);
    EXPECT_DOUBLE_EQ(Valor("TPV3", "SELECT COSTO FROM V_MA_ARTICULOS").toDouble(), 13.25);
    EXPECT_EQ(Valor("TPV3", "SELECT ULTIMA FROM AUX_REPLICACION_APLICADA").toLongLong(), ultima);

    Exec("TPV3", "UPDATE V_MA_ARTICULOS SET COSTO = 20");
    const int historia = Historia();
    db->exec("INSERT INTO AUX_REPLICACION (ID, DESTINO, CAMBIOS, CONTENIDO, FECHA) SELECT * FROM copia");
    EnviaPendientes();
    EXPECT_EQ(PendientesTpv3(), 0);
    EXPECT_DOUBLE_EQ(Valor("TPV3", "SELECT COSTO FROM V_MA_ARTICULOS").toDouble(), 20);
    EXPECT_EQ(Historia(), historia);
    EXPECT_EQ(Valor("TPV3", "SELECT COUNT(*) FROM AUX_REPLICACION_APLICADA").toInt(), 1);
    EXPECT_EQ(Valor("TPV3", "SELECT ULTIMA FROM AUX_REPLICACION_APLICADA").toLongLong(), ultima);
    EXPECT_EQ(AuxErr(), 0);
    EXPECT_TRUE(TestOperator().shown().empty());
}

// A link lost that cannot be opened again (the point of sale's database cannot be opened now):
// the point of sale is out of reach, told once and recorded so; what it lacks waits, and lands in
// order once it can be reached.
TEST_F(ReplicacionPorOdbc, ALinkLostAndNotReachableAgainIsToldOnceAndWhatItLacksWaits)
{
    SoloElPuntoPorOdbc();
    InsertaArticulo(*db);
    ActualizaGEmpresas("V_MA_ARTICULOS", 2, kArt);
    ASSERT_EQ(Valor("TPV3", "SELECT DESCRIPCION FROM V_MA_ARTICULOS").toString(), "Yerba");
    const int historia = Historia();
    const QString ruta = Ruta("TPV3"), aparte = ruta + ".aparte";
    std::atomic<bool> cortado{false};
    const Aplicacion::AlConfirmar anterior = Aplicacion::SetAlConfirmar([&](const QString&, bool confirmado) {
        if (confirmado || cortado.exchange(true)) return;
        Destinos::Actual().gCnn->close();
        // A folder where the file was: no driver opens it.
        QFile::rename(ruta, aparte);
        QDir().mkdir(ruta);
    });
    TestOperator().answerMsgBox(1);
    db->exec("UPDATE V_MA_ARTICULOS SET COSTO = 13.25");
    ActualizaGEmpresas("V_MA_ARTICULOS", 2, kArt);
    EsperaEnvio();
    Aplicacion::SetAlConfirmar(anterior);
    ASSERT_TRUE(cortado);
    ASSERT_EQ(TestOperator().messages().size(), 1);
    EXPECT_TRUE(TestOperator().messages().at(0).startsWith("No se pudo conectar al Punto de ventas Local 3"))
        << TestOperator().messages().at(0).toStdString();
    EXPECT_EQ(Tpv("CONECTADO", "   3").toInt(), 0);
    EXPECT_EQ(PendientesTpv3(), 1);
    EXPECT_EQ(AuxErr(), 1);

    // Still out of reach: not told again.
    db->exec("UPDATE V_MA_ARTICULOS SET COSTO = 14");
    ActualizaGEmpresas("V_MA_ARTICULOS", 2, kArt);
    EXPECT_EQ(PendientesTpv3(), 2);
    EXPECT_EQ(TestOperator().messages().size(), 1);

    ASSERT_TRUE(QDir().rmdir(ruta));
    ASSERT_TRUE(QFile::rename(aparte, ruta));
    Emisor::Envia();
    EXPECT_EQ(PendientesTpv3(), 0);
    EXPECT_DOUBLE_EQ(Valor("TPV3", "SELECT COSTO FROM V_MA_ARTICULOS").toDouble(), 14);
    EXPECT_EQ(Historia(), historia + 2);
    EXPECT_EQ(Tpv("CONECTADO", "   3").toInt(), 1);
    EXPECT_EQ(TestOperator().messages().size(), 1);
}

// A change only in trailing blanks, or only in letter case, is a change at every target (the
// embedded ones, the company-group database and the one on the server road), written once; the
// same text again writes nothing.
TEST_F(ReplicacionPorOdbc, AChangeOnlyInTrailingBlanksOrLetterCaseReachesEveryTarget)
{
    const QStringList destinos = {"TPV1", "TPV2", "GRUPO", "TPV3"};
    InsertaArticulo(*db);
    ActualizaGEmpresas("V_MA_ARTICULOS", 2, kArt);
    for (const QString& d : destinos) {
        Exec(d, "CREATE TABLE ESCRITURAS (N INTEGER)");
        Exec(d, "CREATE TRIGGER CUENTA_ESCRITURAS AFTER UPDATE ON V_MA_ARTICULOS BEGIN INSERT INTO ESCRITURAS VALUES (1); END");
    }
    struct Caso {
        const char* que;
        const char* descripcion;
    };
    const Caso casos[] = {
        {"blancos agregados", "Yerba  "},
        {"un blanco quitado", "Yerba "},
        {"solo mayusculas", "YERBA "},
        {"blancos quitados", "YERBA"},
    };
    int escrituras = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        db->exec(QStringLiteral("UPDATE V_MA_ARTICULOS SET DESCRIPCION = '%1'").arg(c.descripcion));
        ActualizaGEmpresas("V_MA_ARTICULOS", 2, kArt);
        ++escrituras;
        for (const QString& d : destinos) {
            EXPECT_EQ(Valor(d, "SELECT DESCRIPCION FROM V_MA_ARTICULOS").toString().toStdString(), c.descripcion)
                << d.toStdString();
            EXPECT_EQ(Valor(d, "SELECT COUNT(*) FROM ESCRITURAS").toInt(), escrituras) << d.toStdString();
        }
    }
    ActualizaGEmpresas("V_MA_ARTICULOS", 2, kArt);
    for (const QString& d : destinos)
        EXPECT_EQ(Valor(d, "SELECT COUNT(*) FROM ESCRITURAS").toInt(), escrituras) << d.toStdString();
    EXPECT_EQ(Pendientes(), 0);
    EXPECT_EQ(AuxErr(), 0);
    EXPECT_TRUE(TestOperator().shown().empty());
}

// Rows journalled with their values reach the server road as every other target holds them,
// whichever of their values their rows share: a value shared by every row, one that differs, a
// Null among them or in every row, a single row, a key changed only in letter case.
TEST_F(ReplicacionPorOdbc, RowsWithTheirValuesLandAlikeWhateverTheirRowsShare)
{
    const QStringList destinos = {"TPV1", "TPV3"};
    const QString filas = "SELECT group_concat(IDLISTA || ':' || TIPOLISTA || ':' || IDARTICULO || ':' || quote(PRECIO4) || ':' || "
                          "quote(COSTO), ' | ') FROM (SELECT * FROM V_MA_PRECIOS ORDER BY IDARTICULO)";
    const QStringList columnas = {"IDLISTA", "TIPOLISTA", "IDARTICULO", "PRECIO4", "COSTO"};
    struct Caso {
        const char* que;
        QVector<QVariantList> filas;
    };
    const Caso casos[] = {
        {"todas nuevas", {{"1", "V", "P1", 10.5, 3.0}, {"1", "V", "P2", 10.5, 4.0}, {"1", "V", "P3", 10.5, 5.0}}},
        {"un precio distinto", {{"1", "V", "P1", 11.0, 3.0}, {"1", "V", "P2", 12.25, 3.0}, {"1", "V", "P3", 11.0, 3.0}}},
        {"un nulo entre ellas", {{"1", "V", "P1", QVariant(), 3.0}, {"1", "V", "P2", 7.0, 3.0}, {"1", "V", "P3", 7.0, 3.0}}},
        {"nulos en todas", {{"1", "V", "P1", QVariant(), 1.0}, {"1", "V", "P2", QVariant(), 2.0}, {"1", "V", "P3", QVariant(), 3.0}}},
        {"una sola", {{"1", "V", "P2", 99.0, 9.0}}},
        {"la clave en minusculas", {{"1", "V", "p1", 1.0, 1.0}, {"1", "v", "p3", 1.0, 1.0}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        ModGlobal::gDB().gCnn->beginTransaction();
        for (const QVariantList& f : c.filas)
            ModGlobal::gDB().gCnn->execute("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, PRECIO4, COSTO) SELECT ?, ?, ?, ?, ? "
                                           "WHERE NOT EXISTS (SELECT 1 FROM V_MA_PRECIOS WHERE IDLISTA = '1' AND TIPOLISTA = 'V' "
                                           "AND IDARTICULO = ?)",
                                           f + QVariantList{f.at(2)});
        for (const QVariantList& f : c.filas)
            ModGlobal::gDB().gCnn->execute("UPDATE V_MA_PRECIOS SET TIPOLISTA = ?, IDARTICULO = ?, PRECIO4 = ?, COSTO = ? "
                                           "WHERE IDLISTA = ? AND TIPOLISTA = ? AND IDARTICULO = ?",
                                           {f.at(1), f.at(2), f.at(3), f.at(4), f.at(0), f.at(1), f.at(2)});
        ActualizaGEmpresasFilas("V_MA_PRECIOS", Operacion::Modificacion, columnas, c.filas, false);
        ModGlobal::gDB().gCnn->commitTransaction();
        const QString principal = db->scalar(filas).toString();
        for (const QString& d : destinos) EXPECT_EQ(Valor(d, filas).toString().toStdString(), principal.toStdString()) << d.toStdString();
    }
    EXPECT_TRUE(Valor("TPV3", filas).toString().contains("1:v:p3:1.0:1.0")) << Valor("TPV3", filas).toString().toStdString();
    EXPECT_EQ(Pendientes(), 0);
    EXPECT_EQ(AuxErr(), 0);
    EXPECT_TRUE(TestOperator().shown().empty());
}

// Wide rows written as new (a run's draft rows) land at an embedded point of sale as the main
// database holds them whether it held none of them or some (its own, left from before, written
// over once, the others added), and a row under another key stays as it was.
TEST_F(Replicacion, WideRowsWrittenAsNewLandWhetherThePointOfSaleHeldSomeOrNone)
{
    const QStringList destinos = {"TPV1", "TPV2"};
    const QStringList columnas = {"IDARTICULO", "TIPOLISTA", "IDLISTA", "NOMBRE",  "PRECIO1", "PRECIO2", "PRECIO3",
                                  "PRECIO4",    "PRECIO5",   "PRECIO6", "PRECIO7", "PRECIO8", "USUARIO", "FECHA"};
    const QString filas = "SELECT group_concat(IDARTICULO || ':' || IDLISTA || ':' || NOMBRE || ':' || quote(PRECIO1) || ':' || "
                          "quote(PRECIO4) || ':' || quote(PRECIO8) || ':' || USUARIO || ':' || quote(FECHA), ' | ') FROM (SELECT * "
                          "FROM V_MA_PRECIOS_BORRADOR ORDER BY IDARTICULO, IDLISTA)";
    auto fila = [](const char* articulo, double precio, const QVariant& fecha) {
        return QVariantList{articulo, "V", "L1", "GENERAL", precio, 1.5, 2.0, precio * 2, 3.0, 4.0, 5.0, QVariant(), "ANA", fecha};
    };
    struct Caso {
        const char* que;
        const char* suyas; // the point of sale's own rows before
        QVector<QVariantList> nuevas;
        int escritas;      // rows written over there
    };
    const Caso casos[] = {
        {"ninguna estaba", "('D9', 'V', 'L1', 'APARTE', 9, 'OTRO')",
         {fila("D0", 10, QVariant()), fila("D1", 11.5, "2026-01-02T00:00:00"), fila("D2", 10, QVariant())}, 0},
        {"una estaba", "('D9', 'V', 'L1', 'APARTE', 9, 'OTRO'), ('D1', 'V', 'L1', 'VIEJA', 1, 'OTRO')",
         {fila("D0", 12, QVariant()), fila("D1", 13.5, QVariant()), fila("D2", 12, "2026-01-03T00:00:00")}, 1},
    };
    for (const QString& d : destinos) {
        Exec(d, "CREATE TABLE ESCRITURAS (N INTEGER)");
        Exec(d, "CREATE TRIGGER CUENTA_ESCRITURAS AFTER UPDATE ON V_MA_PRECIOS_BORRADOR BEGIN INSERT INTO ESCRITURAS VALUES (1); END");
    }
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        const QString suyas = QStringLiteral("INSERT INTO V_MA_PRECIOS_BORRADOR (IDARTICULO, TIPOLISTA, IDLISTA, NOMBRE, PRECIO4, "
                                             "USUARIO) VALUES %1").arg(c.suyas);
        db->exec("DELETE FROM V_MA_PRECIOS_BORRADOR");
        db->exec("INSERT INTO V_MA_PRECIOS_BORRADOR (IDARTICULO, TIPOLISTA, IDLISTA, NOMBRE, PRECIO4, USUARIO) VALUES "
                 "('D9', 'V', 'L1', 'APARTE', 9, 'OTRO')");
        for (const QString& d : destinos) {
            Exec(d, "DELETE FROM V_MA_PRECIOS_BORRADOR");
            Exec(d, "DELETE FROM ESCRITURAS");
            Exec(d, suyas);
        }
        ModGlobal::gDB().gCnn->beginTransaction();
        QStringList marcas;
        for (int k = 0; k < columnas.size(); ++k) marcas << "?";
        for (const QVariantList& f : c.nuevas)
            ModGlobal::gDB().gCnn->execute("INSERT INTO V_MA_PRECIOS_BORRADOR (" + columnas.join(", ") + ") VALUES ("
                                               + marcas.join(", ") + ")",
                                           f);
        ActualizaGEmpresasFilas("V_MA_PRECIOS_BORRADOR", Operacion::Alta, columnas, c.nuevas, false, 0,
                                {"IDARTICULO", "TIPOLISTA", "IDLISTA"});
        ModGlobal::gDB().gCnn->commitTransaction();
        EsperaEnvio();
        const QString principal = db->scalar(filas).toString();
        for (const QString& d : destinos) {
            EXPECT_EQ(Valor(d, filas).toString().toStdString(), principal.toStdString()) << d.toStdString();
            EXPECT_EQ(Valor(d, "SELECT COUNT(*) FROM ESCRITURAS").toInt(), c.escritas) << d.toStdString();
        }
    }
    EXPECT_EQ(Pendientes(), 0);
    EXPECT_EQ(AuxErr(), 0);
    EXPECT_TRUE(TestOperator().shown().empty());
}

// Draft rows written as new reach a point of sale on the server road as an embedded one takes
// them: one row each, a row the point of sale held under the same article, list kind and list
// (its own, left from before) replaced by the new one, its rows under other keys as they were;
// the rows of one list (found by the list of their articles) or of two.
TEST_F(ReplicacionPorOdbc, DraftRowsWrittenAsNewTakeThePlaceOfWhatThePointOfSaleHeldUnderTheirKey)
{
    const QStringList destinos = {"TPV1", "TPV3"};
    const QString filas = "SELECT group_concat(IDARTICULO || ':' || TIPOLISTA || ':' || IDLISTA || ':' || NOMBRE || ':' || "
                          "quote(PRECIO4) || ':' || USUARIO || ':' || quote(FECHA), ' | ') FROM (SELECT * FROM "
                          "V_MA_PRECIOS_BORRADOR %1 ORDER BY IDARTICULO, IDLISTA)";
    const QStringList columnas = {"IDARTICULO", "TIPOLISTA", "IDLISTA", "NOMBRE", "PRECIO4", "USUARIO", "FECHA"};
    struct Caso {
        const char* que;
        QVector<QVariantList> nuevas;
        const char* otraLista; // the list of the stale row under another key than the new rows'
    };
    const Caso casos[] = {
        {"una lista",
         {{"D0", "V", "L1", "GENERAL", 10.0, "ANA", QVariant()},
          {"D1", "V", "L1", "GENERAL", 11.5, "ANA", QVariant()},
          {"D2", "V", "L1", "GENERAL", 10.0, "ANA", QVariant()}},
         "L2"},
        {"dos listas",
         {{"D0", "V", "L1", "GENERAL", 10.0, "ANA", QVariant()},
          {"D1", "V", "L2", "OTRA", 11.5, "ANA", "2026-01-02T00:00:00"},
          {"D2", "V", "L2", "OTRA", 10.0, "ANA", QVariant()}},
         "L1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        const QString aparte = "INSERT INTO V_MA_PRECIOS_BORRADOR (IDARTICULO, TIPOLISTA, IDLISTA, NOMBRE, PRECIO4, USUARIO) "
                               "VALUES ('D9', 'V', 'L1', 'APARTE', 9, 'OTRO')";
        db->exec("DELETE FROM V_MA_PRECIOS_BORRADOR");
        db->exec(aparte);
        for (const QString& d : destinos) {
            Exec(d, "DELETE FROM V_MA_PRECIOS_BORRADOR");
            Exec(d, aparte);
            Exec(d, "INSERT INTO V_MA_PRECIOS_BORRADOR (IDARTICULO, TIPOLISTA, IDLISTA, NOMBRE, PRECIO4, USUARIO) VALUES "
                    "('D1', 'V', 'L1', 'VIEJA', 1, 'OTRO'), ('D1', 'V', 'L2', 'VIEJA', 2, 'OTRO')");
        }
        ModGlobal::gDB().gCnn->beginTransaction();
        for (const QVariantList& f : c.nuevas)
            ModGlobal::gDB().gCnn->execute("INSERT INTO V_MA_PRECIOS_BORRADOR (IDARTICULO, TIPOLISTA, IDLISTA, NOMBRE, PRECIO4, "
                                           "USUARIO, FECHA) VALUES (?, ?, ?, ?, ?, ?, ?)",
                                           f);
        ActualizaGEmpresasFilas("V_MA_PRECIOS_BORRADOR", Operacion::Alta, columnas, c.nuevas, false, 0,
                                {"IDARTICULO", "TIPOLISTA", "IDLISTA"});
        ModGlobal::gDB().gCnn->commitTransaction();
        const QString suya = QStringLiteral("IDARTICULO = 'D1' AND IDLISTA = '%1' AND NOMBRE = 'VIEJA'").arg(c.otraLista);
        const QString principal = db->scalar(filas.arg(QString())).toString();
        for (const QString& d : destinos) {
            EXPECT_EQ(Valor(d, filas.arg("WHERE NOT (" + suya + ")")).toString().toStdString(), principal.toStdString())
                << d.toStdString();
            EXPECT_EQ(Valor(d, "SELECT COUNT(*) FROM V_MA_PRECIOS_BORRADOR WHERE " + suya).toInt(), 1) << d.toStdString();
        }
    }
    EXPECT_EQ(Pendientes(), 0);
    EXPECT_EQ(AuxErr(), 0);
    EXPECT_TRUE(TestOperator().shown().empty());
}

// A kept connection to a server (here through FreeTDS to a TDS server of the tests' own) is used
// again without a word to the server; opened again on a lost link's word, it is a new connection,
// and with the server gone it cannot be.
TEST(ReplicacionServidorTds, AKeptServerConnectionIsUsedAgainWithoutARequest)
{
    if (!OdbcProvider::InstalledDrivers().contains(QStringLiteral("FreeTDS")))
        GTEST_SKIP() << "The ODBC driver \"FreeTDS\" is not installed";
    ModGlobal::ResetSessionGlobals();
    ResetModGruposEmp();
    PruebasTds::PeerTds peer(PruebasTds::PeerTds::Modo::Corta);
    const QString servidor = QStringLiteral("127.0.0.1,%1").arg(peer.Puerto());
    DB_Dll& a = Destinos::Conexion(servidor, "Base", "operador", "clave");
    ASSERT_TRUE(Destinos::Abierta(a));
    const int pedidos = peer.Pedidos();
    DB_Dll& b = Destinos::Conexion(servidor, "Base", "operador", "clave");
    EXPECT_EQ(&a, &b);
    EXPECT_TRUE(Destinos::Abierta(b));
    EXPECT_EQ(peer.Pedidos(), pedidos);
    EXPECT_EQ(peer.Conexiones(), 1);
    EXPECT_TRUE(Destinos::Reabre(a));
    EXPECT_EQ(peer.Conexiones(), 2);
    peer.Corta();
    EXPECT_FALSE(Destinos::Reabre(a));
    EXPECT_FALSE(Destinos::Abierta(a));
    ResetModGruposEmp();
    ModGlobal::ResetSessionGlobals();
}

} // namespace test_replicacion
