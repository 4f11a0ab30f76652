#include "ProgramError.h"
#include "SqliteProvider.h"
#include "SqliteSchema.h"

#include <QFile>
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

} // namespace test_schema_loader
