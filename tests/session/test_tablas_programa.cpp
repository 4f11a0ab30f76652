#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "DB_Dll.h"
#include "ExtUtil.h"
#include "ProveedorDoble.h"
#include "SqliteProvider.h"
#include "SqliteSchema.h"
#include "TablasPrograma.h"
#include "TestDb.h"

namespace test_tablas_programa {

namespace {

QString Script()
{
    QFile f(TablasPrograma::RutaScript());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The columns a CREATE TABLE of the script declares, upper case and in order.
QStringList ColumnasDelScript(const QString& script, const QString& tabla)
{
    const QRegularExpression crea(QStringLiteral("CREATE\\s+TABLE\\s+(?:dbo\\.)?") + tabla + QStringLiteral("\\s*\\("),
                                  QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = crea.match(script);
    if (!m.hasMatch()) return {};
    QStringList columnas;
    QString pieza;
    int nivel = 0;
    for (qsizetype i = m.capturedEnd(); i < script.size(); ++i) {
        const QChar c = script[i];
        if (c == '(') ++nivel;
        if ((c == ',' || c == ')') && nivel == 0) {
            const QString nombre = pieza.trimmed().section(QRegularExpression("\\s+"), 0, 0).remove('[').remove(']');
            static const QStringList restricciones = {"CONSTRAINT", "PRIMARY", "UNIQUE", "FOREIGN", "CHECK", "INDEX"};
            if (!nombre.isEmpty() && !restricciones.contains(nombre.toUpper())) columnas << nombre.toUpper();
            pieza.clear();
            if (c == ')') break;
            continue;
        }
        if (c == ')') --nivel;
        pieza += c;
    }
    return columnas;
}

// A server that answers the catalogue and the permission question, and takes the script.
class Servidor : public ProveedorDoble {
public:
    bool puede = true;
    QStringList tablas;
    // The columns the catalogue tells of a table (none told: the table is taken at its word).
    QHash<QString, QStringList> columnas;
    QList<ColumnInfo> columns(const QString& t) override
    {
        QList<ColumnInfo> l;
        for (const QString& n : columnas.value(t.toUpper())) {
            ColumnInfo c;
            c.name = n;
            l << c;
        }
        return l;
    }

    RecordsetPtr query(const QString& sql) override
    {
        registro << QStringLiteral("query: ") + sql;
        if (!sql.contains(QLatin1String("HAS_PERMS_BY_NAME"))) return std::make_shared<Recordset>();
        ColumnInfo columna;
        columna.name = QStringLiteral("PUEDE");
        return std::make_shared<Recordset>(QVector<ColumnInfo>{columna}, QVector<QVector<QVariant>>{{QVariant(puede ? 1 : 0)}});
    }
    long execute(const QString& sql) override
    {
        registro << QStringLiteral("execute: ") + sql;
        tablas << TablasPrograma::Tablas(sql);
        static const QRegularExpression agrega("ALTER TABLE dbo\\.(\\w+) ADD (\\w+)");
        for (auto it = agrega.globalMatch(sql); it.hasNext();) {
            const auto m = it.next();
            if (columnas.contains(m.captured(1).toUpper())) columnas[m.captured(1).toUpper()] << m.captured(2);
        }
        return 0;
    }
    QStringList tableNames() override { return tablas; }
};

// Every table of the server script is the embedded schema's table of that name, column for column:
// a table or a column added to one and not to the other fails here. And the embedded schema's
// applier, which reads the schema folder, reads nothing of the script's folder.
TEST(TablasPrograma, TheServerScriptHoldsTheEmbeddedSchemasOwnTables)
{
    const QString script = Script();
    const QStringList tablas = TablasPrograma::Tablas(script);
    ASSERT_TRUE(tablas.contains("AUX_CORRIDAS")) << TablasPrograma::RutaScript().toStdString();
    TestDb db;
    for (const QString& t : tablas) {
        QStringList embebida;
        for (const QString& c : TestDb::ColumnIn(db.path(), "SELECT name FROM pragma_table_info('" + t + "')"))
            embebida << c.toUpper();
        QStringList servidor = ColumnasDelScript(script, t);
        std::sort(embebida.begin(), embebida.end());
        std::sort(servidor.begin(), servidor.end());
        EXPECT_EQ(servidor, embebida) << t.toStdString();
    }

    QTemporaryDir dir;
    QDir(dir.path()).mkpath("server");
    ASSERT_TRUE(QFile::copy(TablasPrograma::RutaScript(), dir.filePath("server/tablas_programa.sql")));
    SqliteProvider base;
    ConnectionParams p;
    p.database = dir.filePath("vacia.db");
    base.open(p);
    EXPECT_NO_THROW(ApplySchemaDirectory(base, dir.path()));
    EXPECT_TRUE(base.tableNames().isEmpty());
}

TEST(TablasPrograma, BatchesAreCutAtTheLinesOfGo)
{
    const QString script = "-- nota\nIF 1 = 1\nCREATE TABLE dbo.A (X INT);\nGO\n  go  \r\n-- solo nota\nGO\n"
                           "CREATE TABLE [B] (GOTAS INT)\nGO";
    EXPECT_EQ(TablasPrograma::Lotes(script),
              QStringList({"-- nota\nIF 1 = 1\nCREATE TABLE dbo.A (X INT);", "CREATE TABLE [B] (GOTAS INT)"}));
    EXPECT_EQ(TablasPrograma::Tablas(script), QStringList({"A", "B"}));
}

// On a server that lacks them, the script runs batch by batch when the login may create tables;
// when it may not, nothing is sent and the error log names the script for the administrator; a
// server that has them is sent nothing. A server whose run table an earlier version made, without
// the columns this one adds, gets the script too (each step made only when missing).
TEST(TablasPrograma, AServerGetsThemWhenItLacksThemAndMay)
{
    const QString script = Script();
    const QStringList todas = TablasPrograma::Tablas(script);
    const int lotes = TablasPrograma::Lotes(script).size();
    ASSERT_TRUE(TablasPrograma::Columnas(script).contains("AUX_CORRIDAS.LATIDO")) << "the run table's later columns";
    struct Caso {
        bool puede;
        bool yaEstan;
        bool sinColumnasNuevas; // the run table as an earlier version made it
        int ejecutados;
        bool faltan;
    };
    const Caso casos[] = {{true, false, false, lotes, false}, {false, false, false, 0, true}, {true, true, false, 0, false},
                          {true, true, true, lotes, false}, {false, true, true, 0, true}};
    for (const Caso& c : casos) {
        auto servidor = std::make_shared<Servidor>();
        servidor->puede = c.puede;
        if (c.yaEstan) servidor->tablas = todas;
        servidor->columnas["AUX_CORRIDAS"] = QStringList{"ID", "PROCESO", "LISTA"}
                                             + (c.sinColumnasNuevas ? QStringList() : QStringList{"CLAVE", "LATIDO", "DEFINICION", "CERRADA", "SIGUE", "MARCA", "DESDE",
                                                                                               "HASTA", "LOTES"});
        DB_Dll db;
        db.gServidor = "SRV01";
        db.AsignarConexion(servidor, "PROVIDER=SQLOLEDB;Server=SRV01;Database =EMPRESA;");
        QFile::remove(gExtUtil().ArchivoErrores());
        const QStringList faltan = TablasPrograma::Verifica(db);
        const int ejecutados = int(std::count_if(servidor->registro.begin(), servidor->registro.end(),
                                                 [](const QString& r) { return r.startsWith("execute: "); }));
        EXPECT_EQ(ejecutados, c.ejecutados) << c.puede << c.yaEstan << c.sinColumnasNuevas;
        const QStringList esperadas = !c.faltan ? QStringList() : c.yaEstan ? TablasPrograma::Columnas(script) : todas;
        EXPECT_EQ(faltan, esperadas) << c.puede << c.yaEstan << c.sinColumnasNuevas;
        QFile log(gExtUtil().ArchivoErrores());
        const QString anotado = log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll()) : QString();
        EXPECT_EQ(anotado.contains("tablas_programa.sql"), c.faltan) << anotado.toStdString();
    }
}

} // namespace

} // namespace test_tablas_programa
