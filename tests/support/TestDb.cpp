#include "TestDb.h"

#include "SqliteProvider.h"

#include <gtest/gtest.h>

TestDb::TestDb(const QString& fileName)
{
    m_path = m_dir.filePath(fileName);
    BuildSchema(m_path);
}

TestDb::~TestDb()
{
    if (m_provider) m_provider->close();
}

void TestDb::BuildSchema(const QString& path)
{
    SqliteProvider db;
    ConnectionParams params;
    params.database = path;
    db.open(params);
    ApplySchemaDirectory(db, DefaultSchemaDirectory());
    db.close();
}

DbProviderPtr TestDb::provider()
{
    if (!m_provider) {
        ConnectionParams params;
        params.database = m_path;
        m_provider = CreateProvider(params);
    }
    return m_provider;
}

void TestDb::exec(const QString& sqliteSql)
{
    auto p = std::dynamic_pointer_cast<SqliteProvider>(provider());
    p->executeNative(sqliteSql);
}

QVariant TestDb::scalar(const QString& sqliteSql)
{
    auto p = std::dynamic_pointer_cast<SqliteProvider>(provider());
    auto rs = p->queryNative(sqliteSql);
    if (!rs || rs->eof() || rs->fieldCount() == 0) return QVariant();
    return rs->value(0);
}

int TestDb::count(const QString& table, const QString& where)
{
    return scalar("SELECT COUNT(*) FROM " + table + (where.isEmpty() ? QString() : " WHERE " + where)).toInt();
}
