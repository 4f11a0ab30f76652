/*
 * Gives tests their SQLite databases and the means to query them. Running the schema scripts is
 * done once per build: the result is kept as a template file named by a hash, and BuildSchema
 * copies it. An instance opens one connection on first use through provider(), while the functions
 * ending in "In" open one of their own on any path. Those that read wait on EsperaEnvio() first,
 * so that the sender's pending writes are in the database.
 */
#include "TestDb.h"

#include "DB_Dll.h"
#include "ModGlobal.h"

#include "SqliteProvider.h"
#include "SqliteSchema.h"
#include "replication/ModGruposEmp.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <unistd.h>

namespace {

// Where the templates are kept: the build folder's, or the temporary folder without one.
QString TemplateFolder()
{
    QString folder = qEnvironmentVariable("TARVEL_BIN_DIR");
    folder = folder.isEmpty() ? QDir::tempPath() : folder + QStringLiteral("/test-schema");
    QDir().mkpath(folder);
    return folder;
}

// A template is built aside and renamed into place, so that parallel test processes never read half
// a file; the first to finish places it. False when it could not be built.
bool PlaceTemplate(const QString& path, const std::function<bool(const QString&)>& build)
{
    if (QFileInfo::exists(path)) return true;
    // The process number keeps parallel builders apart. The file is in the same folder as the
    // final one, so the rename stays within one file system and is atomic.
    const QString aside = path + QStringLiteral(".") + QString::number(::getpid());
    QFile::remove(aside);
    const bool built = build(aside);
    if (!built || std::rename(QFile::encodeName(aside).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(aside);
        // A failure here does not matter if another process has placed the template meanwhile.
        // Otherwise a failed build returns false and a failed rename throws.
        if (!QFileInfo::exists(path)) {
            if (built) throw std::runtime_error("cannot place a test database template");
            return false;
        }
    }
    return true;
}

// The template belongs to one build of one test program and one text of the schema: its name carries
// a hash of the schema files and of the program file's time, so a changed schema or a rebuilt
// loader never serves a stale copy.
QString TemplatePath()
{
    static const QString path = [] {
        QCryptographicHash hash(QCryptographicHash::Sha1);
        const QDir schema(DefaultSchemaDirectory());
        // Sorting by name gives the same hash on each run whatever order the folder lists its
        // files in. Names are hashed as well as contents, so renaming a script also makes a new
        // template.
        for (const QString& name : schema.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
            QFile f(schema.filePath(name));
            if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read schema file");
            hash.addData(name.toUtf8());
            hash.addData(f.readAll());
        }
        const QFileInfo program(QCoreApplication::applicationFilePath());
        hash.addData(program.absoluteFilePath().toUtf8());
        hash.addData(QByteArray::number(program.lastModified().toMSecsSinceEpoch()));
        return QDir(TemplateFolder()).filePath(QStringLiteral("schema-") + QString::fromLatin1(hash.result().toHex()) +
                                               QStringLiteral(".db"));
    }();
    // The path is worked out once per process, but the file is checked on each call, so a template
    // deleted in between is built again.
    PlaceTemplate(path, [](const QString& aside) {
        TestDb::BuildSchemaFresh(aside);
        return true;
    });
    return path;
}

} // namespace

TestDb::TestDb(const QString& fileName, Build build)
{
    m_path = m_dir.filePath(fileName);
    // FreshSchema runs the scripts for this database; the other choice copies the template.
    if (build == FreshSchema) BuildSchemaFresh(m_path);
    else BuildSchema(m_path);
}

TestDb::~TestDb()
{
    // The provider is shared, so others may still hold it: closing it here ends the connection
    // regardless. It is null when no test step asked for it.
    if (m_provider) m_provider->close();
}

void TestDb::BuildSchema(const QString& path)
{
    // QFile::copy does not overwrite, so an old database at this path has to go first.
    QFile::remove(path);
    if (!QFile::copy(TemplatePath(), path)) throw std::runtime_error("cannot copy the schema template");
    // The copy takes over the template's permissions; this makes sure that its owner can write to
    // it.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}

void TestDb::BuildSchemaFresh(const QString& path)
{
    SqliteProvider db;
    ConnectionParams params;
    params.database = path;
    db.open(params);
    ApplySchemaDirectory(db, DefaultSchemaDirectory());
    // Closed before returning because PlaceTemplate renames the file next, and it must be complete
    // by then.
    db.close();
}

DbProviderPtr TestDb::provider()
{
    // Opened on the first call and then shared by exec, scalar and count, which therefore see the
    // same connection.
    if (!m_provider) {
        ConnectionParams params;
        params.database = m_path;
        m_provider = CreateProvider(params);
    }
    return m_provider;
}

void TestDb::exec(const QString& sqliteSql)
{
    // The SQL goes to SQLite as written, which needs the provider to be a SqliteProvider. Unlike
    // ExecIn, this does not wait for the sender.
    auto p = std::dynamic_pointer_cast<SqliteProvider>(provider());
    p->executeNative(sqliteSql);
}

QVariant TestDb::scalar(const QString& sqliteSql)
{
    // The journal as the sender left it, once it delivered what it was asked.
    ModGruposEmp::EsperaEnvio();
    auto p = std::dynamic_pointer_cast<SqliteProvider>(provider());
    auto rs = p->queryNative(sqliteSql);
    // No row gives an invalid QVariant, which toInt() turns into 0; a test that must tell "no row"
    // from zero should check isValid().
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

void TestDb::ExecIn(const QString& path, const QString& sqliteSql)
{
    ModGruposEmp::EsperaEnvio();
    AbreEn(path)->executeNative(sqliteSql);
}

QVariant TestDb::ScalarIn(const QString& path, const QString& sqliteSql)
{
    ModGruposEmp::EsperaEnvio();
    // Declared before the result set so that it is destroyed after it.
    auto p = AbreEn(path);
    auto rs = p->queryNative(sqliteSql);
    if (!rs || rs->eof() || rs->fieldCount() == 0) return QVariant();
    return rs->value(0);
}

QStringList TestDb::ColumnIn(const QString& path, const QString& sqliteSql)
{
    ModGruposEmp::EsperaEnvio();
    auto p = AbreEn(path);
    auto rs = p->queryNative(sqliteSql);
    QStringList l;
    // Just the first column is taken, one entry per row; a query without rows gives an empty list.
    for (; rs && !rs->eof() && rs->fieldCount() > 0; rs->moveNext()) l << rs->value(0).toString();
    return l;
}

bool TestDb::OtraEstacionEscribe(const QString& path, const QString& sqliteSql, int esperaMs, QString* error)
{
    sqlite3* c = nullptr;
    // Without the create flag a missing file is an error instead of a new empty database. A failed
    // open can still leave a handle, which is why it is closed on that path too.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &c, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        if (error) *error = QString::fromUtf8(sqlite3_errmsg(c));
        sqlite3_close(c);
        return false;
    }
    // The longest wait for another connection's lock: with 0 a locked database fails at once.
    sqlite3_busy_timeout(c, esperaMs);
    // IMMEDIATE asks for the write lock at the start, so a conflict shows before the SQL runs. The
    // SQL may hold several statements but no transaction of its own. If one fails, COMMIT is not
    // reached and closing the connection rolls the work back.
    const QByteArray sql = ("BEGIN IMMEDIATE; " + sqliteSql + "; COMMIT;").toUtf8();
    char* mensaje = nullptr;
    const bool ok = sqlite3_exec(c, sql.constData(), nullptr, nullptr, &mensaje) == SQLITE_OK;
    // The message is copied before sqlite3_free releases it.
    if (!ok && error) *error = QString::fromUtf8(mensaje ? mensaje : sqlite3_errmsg(c));
    sqlite3_free(mensaje);
    sqlite3_close(c);
    return ok;
}

int TestDb::count(const QString& table, const QString& where)
{
    // The condition goes in without the word WHERE and is pasted as it is, so text values need
    // their quotes.
    return scalar("SELECT COUNT(*) FROM " + table + (where.isEmpty() ? QString() : " WHERE " + where)).toInt();
}

bool TestDb::AbreSesion(const QString& usuario, const QString& clave) const
{
    // This fills in the program's global connection object, not provider(). The fields must be set
    // before the open call, and they stay set after the return.
    DB_Dll& m = ModGlobal::gDB();
    m.gServidor = QStringLiteral("#SQLITE");
    m.gDBName = m_path;
    m.gUsuario = usuario;
    m.gUserPassWord = clave;
    m.OpenServerADODB(false, 3, QString(), false, false);
    return m.gOpenFlag;
}

QString TestDb::DemoGenerator()
{
    const QString dir = qEnvironmentVariable("TARVEL_BIN_DIR");
    // Without the variable the generator is looked for one folder above the test program. A
    // missing one gives an empty string, which makes DemoTemplate return an empty path.
    const QString p = dir.isEmpty() ? QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../tarvel_demo_db"))
                                    : QDir(dir).filePath(QStringLiteral("tarvel_demo_db"));
    return QFile::exists(p) ? p : QString();
}

QString TestDb::DemoTemplate(int articulos, bool retail)
{
    const QFileInfo generator(DemoGenerator());
    if (generator.filePath().isEmpty()) return QString();
    QStringList args{QString::number(articulos)};
    if (retail) args << QStringLiteral("retail");
    // One per build of the generator, of the schema and of this program, and per arguments.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    // The schema template's path already carries the hash of the schema and of this program, so
    // either change gives a new demo file. Asking for it also builds that template if needed.
    hash.addData(TemplatePath().toUtf8());
    hash.addData(generator.absoluteFilePath().toUtf8());
    hash.addData(QByteArray::number(generator.lastModified().toMSecsSinceEpoch()));
    hash.addData(args.join(u' ').toUtf8());
    const QString path = QDir(TemplateFolder()).filePath(QStringLiteral("demo-") + QString::fromLatin1(hash.result().toHex()) +
                                                         QStringLiteral(".db"));
    const bool ok = PlaceTemplate(path, [&](const QString& aside) {
        // The generator gets the side path first and then the arguments, such as "500 retail". A
        // crash or a failed start gives a negative code, so it counts as not built.
        return QProcess::execute(generator.absoluteFilePath(), QStringList{aside} + args) == 0;
    });
    return ok ? path : QString();
}
