#include "TestDb.h"

#include "DB_Dll.h"
#include "ModGlobal.h"

#include "SqliteProvider.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <unistd.h>

namespace {

// The template belongs to one build of one test program and one text of the schema: its name carries
// a hash of the schema files and of the program file's time, so a changed schema or a rebuilt
// loader never serves a stale copy.
QString TemplatePath()
{
    static const QString path = [] {
        QCryptographicHash hash(QCryptographicHash::Sha1);
        const QDir schema(DefaultSchemaDirectory());
        for (const QString& name : schema.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
            QFile f(schema.filePath(name));
            if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read schema file");
            hash.addData(name.toUtf8());
            hash.addData(f.readAll());
        }
        const QFileInfo program(QCoreApplication::applicationFilePath());
        hash.addData(program.absoluteFilePath().toUtf8());
        hash.addData(QByteArray::number(program.lastModified().toMSecsSinceEpoch()));
        QString folder = qEnvironmentVariable("TARVEL_BIN_DIR");
        folder = folder.isEmpty() ? QDir::tempPath() : folder + QStringLiteral("/test-schema");
        QDir().mkpath(folder);
        return QDir(folder).filePath(QStringLiteral("schema-") + QString::fromLatin1(hash.result().toHex()) +
                                     QStringLiteral(".db"));
    }();
    if (!QFileInfo::exists(path)) {
        // Built aside and renamed into place, so that parallel test processes never read half a file.
        const QString aside = path + QStringLiteral(".") + QString::number(::getpid());
        QFile::remove(aside);
        TestDb::BuildSchemaFresh(aside);
        if (std::rename(QFile::encodeName(aside).constData(), QFile::encodeName(path).constData()) != 0) {
            QFile::remove(aside);
            if (!QFileInfo::exists(path)) throw std::runtime_error("cannot place the schema template");
        }
    }
    return path;
}

} // namespace

TestDb::TestDb(const QString& fileName, Build build)
{
    m_path = m_dir.filePath(fileName);
    if (build == FreshSchema) BuildSchemaFresh(m_path);
    else BuildSchema(m_path);
}

TestDb::~TestDb()
{
    if (m_provider) m_provider->close();
}

void TestDb::BuildSchema(const QString& path)
{
    QFile::remove(path);
    if (!QFile::copy(TemplatePath(), path)) throw std::runtime_error("cannot copy the schema template");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}

void TestDb::BuildSchemaFresh(const QString& path)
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

namespace {

std::unique_ptr<SqliteProvider> AbreEn(const QString& path)
{
    auto p = std::make_unique<SqliteProvider>();
    ConnectionParams params;
    params.database = path;
    p->open(params);
    return p;
}

} // namespace

void TestDb::ExecIn(const QString& path, const QString& sqliteSql) { AbreEn(path)->executeNative(sqliteSql); }

QVariant TestDb::ScalarIn(const QString& path, const QString& sqliteSql)
{
    auto p = AbreEn(path);
    auto rs = p->queryNative(sqliteSql);
    if (!rs || rs->eof() || rs->fieldCount() == 0) return QVariant();
    return rs->value(0);
}

QStringList TestDb::ColumnIn(const QString& path, const QString& sqliteSql)
{
    auto p = AbreEn(path);
    auto rs = p->queryNative(sqliteSql);
    QStringList l;
    for (; rs && !rs->eof() && rs->fieldCount() > 0; rs->moveNext()) l << rs->value(0).toString();
    return l;
}

int TestDb::count(const QString& table, const QString& where)
{
    return scalar("SELECT COUNT(*) FROM " + table + (where.isEmpty() ? QString() : " WHERE " + where)).toInt();
}

bool TestDb::AbreSesion(const QString& usuario, const QString& clave) const
{
    DB_Dll& m = ModGlobal::gDB();
    m.gServidor = QStringLiteral("#SQLITE");
    m.gDBName = m_path;
    m.gUsuario = usuario;
    m.gUserPassWord = clave;
    m.OpenServerADODB(false, 3, QString(), false, false);
    return m.gOpenFlag;
}
