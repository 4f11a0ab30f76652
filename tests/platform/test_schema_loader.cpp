#include "ProgramError.h"
#include "SqliteProvider.h"
#include "SqliteSchema.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace test_schema_loader {

namespace {
void write(const QString& path, const QByteArray& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}
} // namespace

// Two areas may both add a column to a shared table: the second addition is passed over, any
// other failure still stops the schema with the file named.
TEST(SchemaLoader, RepeatedColumnIsAddedOnceOtherErrorsStop)
{
    QTemporaryDir dir;
    write(dir.filePath("10_a.sql"), "CREATE TABLE T (ID INTEGER PRIMARY KEY);\n"
                                    "ALTER TABLE T ADD COLUMN CODIGO VARCHAR(10) COLLATE NOCASE;\n");
    write(dir.filePath("20_b.sql"), "-- the same column, from another area\n"
                                    "ALTER TABLE T ADD COLUMN CODIGO VARCHAR(10) COLLATE NOCASE;\n"
                                    "ALTER TABLE T ADD COLUMN NOMBRE VARCHAR(20);\n");
    SqliteProvider db;
    ConnectionParams params;
    params.database = dir.filePath("x.db");
    db.open(params);
    ApplySchemaDirectory(db, dir.path());
    EXPECT_EQ(db.columns("T").size(), 3);

    write(dir.filePath("30_c.sql"), "CREATE TABLE T (ID INTEGER);\n");
    SqliteProvider db2;
    params.database = dir.filePath("y.db");
    db2.open(params);
    try {
        ApplySchemaDirectory(db2, dir.path());
        FAIL() << "a table created twice must stop the schema";
    } catch (const ProgramError& e) {
        EXPECT_TRUE(e.description().contains("30_c.sql")) << e.description().toStdString();
    }
    EXPECT_TRUE(db2.tableNames().isEmpty()) << "nothing of a failed schema remains";
}

// A table the files now declare WITHOUT ROWID, held by a database made earlier with a rowid, is
// made anew in the new form with its rows, a column added after it too; a view that names it
// reads the new table. A database already in the new form, or made new, is left as it is.
TEST(SchemaLoader, ATableNowWithoutRowidIsMadeAnewWithItsRows)
{
    QTemporaryDir dir;
    const QByteArray vista = "CREATE VIEW IF NOT EXISTS V AS SELECT CORRIDA, IDARTICULO FROM A WHERE ALCANZADO = 0;\n";
    write(dir.filePath("10_a.sql"), "CREATE TABLE IF NOT EXISTS A (CORRIDA INTEGER NOT NULL, IDARTICULO VARCHAR(25) COLLATE NOCASE "
                                    "NOT NULL, ALCANZADO INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (CORRIDA, IDARTICULO));\n"
                                    + vista);
    SqliteProvider db;
    ConnectionParams params;
    params.database = dir.filePath("x.db");
    db.open(params);
    ApplySchemaDirectory(db, dir.path());
    db.executeNative("INSERT INTO A VALUES (1, 'A1', 0), (1, 'a''2', 1), (2, 'Ñ3', 0)");
    const auto forma = [&] { return db.queryNative("SELECT sql FROM sqlite_master WHERE name = 'A'")->rows().value(0).value(0).toString(); };
    const auto filas = [&](const QString& sql) {
        QStringList l;
        const auto rs = db.queryNative(sql);
        for (const auto& r : rs->rows()) l << r.value(0).toString() + "|" + r.value(1).toString();
        return l;
    };
    ASSERT_FALSE(forma().contains("WITHOUT ROWID", Qt::CaseInsensitive));

    write(dir.filePath("10_a.sql"), "CREATE TABLE IF NOT EXISTS A (CORRIDA INTEGER NOT NULL, IDARTICULO VARCHAR(25) COLLATE NOCASE "
                                    "NOT NULL, ALCANZADO INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (CORRIDA, IDARTICULO))\n"
                                    "  without  rowid ;\nALTER TABLE A ADD COLUMN NOTA VARCHAR(10);\n"
                                    + vista);
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        ApplySchemaDirectory(db, dir.path());
        EXPECT_TRUE(forma().contains(QRegularExpression("\\)\\s*without\\s+rowid\\s*$", QRegularExpression::CaseInsensitiveOption)))
            << forma().toStdString();
        EXPECT_EQ(filas("SELECT IDARTICULO, ALCANZADO || coalesce(NOTA, '') FROM A ORDER BY CORRIDA, IDARTICULO"),
                  QStringList({"a'2|1", "A1|0", "Ñ3|0"}));
        EXPECT_EQ(filas("SELECT CORRIDA, IDARTICULO FROM V ORDER BY 1, 2"), QStringList({"1|A1", "2|Ñ3"}));
        EXPECT_EQ(db.queryNative("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'")->value(0).toInt(), 1);
        // The key still refuses a repeat, in any case.
        EXPECT_THROW(db.executeNative("INSERT INTO A (CORRIDA, IDARTICULO) VALUES (1, 'a1')"), ProgramError);
    }
}

} // namespace test_schema_loader
