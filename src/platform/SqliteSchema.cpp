#include "SqliteSchema.h"
#include "SqliteComun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sqlite3.h>

#include <utility>
#include <vector>

#include "CodigoGuardado.h"
#include "Paths.h"
#include "ProgramError.h"
#include "Quoting.h"
#include "SqliteErrors.h"
#include "SqliteProvider.h"

// The embedded database's schema: the folder of *.sql files run on an open provider, where that
// folder is, and the width checks that make the file refuse a text too long as the server does.

using namespace SqliteComun;

namespace {
// A table a file now declares WITHOUT ROWID (its key its only index) that the database holds as
// made earlier, with a rowid: set aside under this name while the files make it anew, its rows
// brought over once they ran.
struct Apartada {
    QString tabla, aparte;
};
void applySchemaFile(SqliteProvider& db, const QDir& d, const QString& f, std::vector<Apartada>& apartadas);
void traeApartadas(SqliteProvider& db, const std::vector<Apartada>& apartadas);
}

void ApplySchemaDirectory(SqliteProvider& db, const QString& dir)
{
    const QDir d(dir);
    const QStringList files = d.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    // One transaction for the whole schema: a file with its statements one by one would wait for the
    // disk after each of them.
    const bool own = sqlite3_get_autocommit(db.handle()) != 0;
    if (own) db.executeNative(QStringLiteral("BEGIN"));
    try {
        std::vector<Apartada> apartadas;
        for (const QString& f : files) applySchemaFile(db, d, f, apartadas);
        traeApartadas(db, apartadas);
        CreateWidthChecks(db);
        // Rows a file made earlier holds in another form are brought to the stored form of codes.
        CodigoGuardado::AjustaBaseEmbebida(db);
    } catch (...) {
        if (own && !sqlite3_get_autocommit(db.handle())) sqlite3_exec(db.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    if (own) db.executeNative(QStringLiteral("COMMIT"));
}

namespace {
// Sets the table of a "CREATE TABLE IF NOT EXISTS ... WITHOUT ROWID" aside when the database
// holds it with a rowid. The rename leaves the views and triggers that name it as they are: they
// name the table made anew.
void apartaConRowid(SqliteProvider& db, const QString& stmtText, std::vector<Apartada>& apartadas)
{
    static const QRegularExpression crea(
        QStringLiteral("^CREATE\\s+TABLE\\s+IF\\s+NOT\\s+EXISTS\\s+([A-Za-z_][A-Za-z0-9_]*)\\s*\\((?s:.*)\\)\\s*WITHOUT\\s+ROWID\\s*;?$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression sinRowid(QStringLiteral("\\)\\s*WITHOUT\\s+ROWID\\s*$"), QRegularExpression::CaseInsensitiveOption);
    const auto m = crea.match(stmtText);
    if (!m.hasMatch()) return;
    const QString tabla = m.captured(1);
    const auto hecha = db.queryNative(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                                      {tabla});
    if (hecha->rows().isEmpty() || sinRowid.match(hecha->rows().first().value(1).toString()).hasMatch()) return;
    Apartada a{hecha->rows().first().value(0).toString(), QString()};
    a.aparte = a.tabla + QStringLiteral("_tv_con_rowid");
    db.executeNative(QStringLiteral("PRAGMA legacy_alter_table = ON; ALTER TABLE %1 RENAME TO %2; PRAGMA legacy_alter_table = OFF;")
                         .arg(quoteIdent(a.tabla), quoteIdent(a.aparte)));
    apartadas.push_back(a);
}

// The rows of the tables set aside, in the columns both forms have, and the old forms dropped.
void traeApartadas(SqliteProvider& db, const std::vector<Apartada>& apartadas)
{
    for (const Apartada& a : apartadas) {
        const auto columnasDe = [&](const QString& t) {
            QStringList l;
            const auto rs = db.queryNative(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {t});
            for (const auto& c : rs->rows()) l << c.value(0).toString();
            return l;
        };
        const QStringList nuevas = columnasDe(a.tabla);
        QStringList comunes;
        for (const QString& c : columnasDe(a.aparte))
            if (nuevas.contains(c, Qt::CaseInsensitive)) comunes << quoteIdent(c);
        const QString columnas = comunes.join(QStringLiteral(", "));
        db.executeNative(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3; DROP TABLE %3;")
                             .arg(quoteIdent(a.tabla), columnas, quoteIdent(a.aparte)));
    }
}

void applySchemaFile(SqliteProvider& db, const QDir& d, const QString& f, std::vector<Apartada>& apartadas)
{
    QFile file(d.filePath(f));
    if (!file.open(QIODevice::ReadOnly))
        throw ProgramError(ErrNumber::ProviderFailure, QStringLiteral("Cannot read the schema file %1").arg(file.fileName()),
                           QStringLiteral("ApplySchemaDirectory"));
    const QByteArray text = file.readAll();
    // Statement by statement, so that a column that two areas both add is added once: the second
    // "ALTER TABLE ... ADD COLUMN" of the same column is passed over.
    static const QRegularExpression addColumn(QStringLiteral("^\\s*ALTER\\s+TABLE\\s+\\S+\\s+ADD\\s+(COLUMN\\s+)?"),
                                              QRegularExpression::CaseInsensitiveOption);
    const char* tail = text.constData();
    const char* end = tail + text.size();
    while (tail < end) {
        // The statement ends at the first ";" that completes it (triggers hold inner ones).
        const char* stop = end;
        for (const char* p = tail; p < end; ++p) {
            if (*p != ';') continue;
            const QByteArray piece(tail, int(p + 1 - tail));
            if (sqlite3_complete(piece.constData())) { stop = p + 1; break; }
        }
        const QByteArray piece(tail, int(stop - tail));
        tail = stop;
        QString stmtText = QString::fromUtf8(piece).trimmed();
        // Leading comments are not part of the statement's form.
        for (;;) {
            if (stmtText.startsWith(QLatin1String("--"))) {
                const int nl = stmtText.indexOf('\n');
                stmtText = nl < 0 ? QString() : stmtText.mid(nl + 1).trimmed();
            } else if (stmtText.startsWith(QLatin1String("/*"))) {
                const int close = stmtText.indexOf(QLatin1String("*/"));
                stmtText = close < 0 ? QString() : stmtText.mid(close + 2).trimmed();
            } else {
                break;
            }
        }
        apartaConRowid(db, stmtText, apartadas);
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db.handle(), piece.constData(), piece.size(), &st, nullptr);
        if (rc == SQLITE_OK && !st) continue; // blanks and comments only
        if (rc == SQLITE_OK) {
            do rc = sqlite3_step(st); while (rc == SQLITE_ROW);
            const int fin = sqlite3_finalize(st);
            rc = rc == SQLITE_DONE ? fin : rc;
        }
        if (rc != SQLITE_OK) {
            const QString msg = QString::fromUtf8(sqlite3_errmsg(db.handle()));
            const bool repeatedColumn = msg.contains(QLatin1String("duplicate column name")) && addColumn.match(stmtText).hasMatch();
            if (!repeatedColumn)
                throw ProgramError(ErrNumber::ProviderFailure, QStringLiteral("%1: %2").arg(f, msg),
                                   QStringLiteral("ApplySchemaDirectory"), stmtText);
        }
    }
}
} // namespace

QString DefaultSchemaDirectory()
{
    // A build for installing names no source folder.
    const QString fuente = QStringLiteral(TARVEL_SCHEMA_DIR);
    if (!fuente.isEmpty() && QFileInfo(fuente).isDir()) return fuente;
    // Installed: the schema of the installed data folder.
    for (const QString& carpeta : Paths::CarpetasInstalacion()) {
        const QString esquema = QDir(carpeta).filePath(QStringLiteral("schema"));
        if (QFileInfo(esquema).isDir()) return esquema;
    }
    return fuente.isEmpty() ? QDir(Paths::CarpetasInstalacion().constLast()).filePath(QStringLiteral("schema")) : fuente;
}

namespace {

// A width check as it stands in a table's definition: a named column constraint, so that the
// error names the table and the column (see MapSqliteError).
QString widthConstraint(const QString& table, const QString& col, const QString& width)
{
    QString quotedName = QStringLiteral("%1%2:%3").arg(QLatin1String(kWidthCheckPrefix), table, col);
    quotedName.replace(u'"', QStringLiteral("\"\""));
    return QStringLiteral(" CONSTRAINT \"%1\" CHECK (length(rtrim(%2)) <= %3)").arg(quotedName, quoteIdent(col), width);
}

// The definition of a table with a width check after the type of every limited column (those of an
// earlier call taken away first); empty when a column's definition can't be found in the text.
QString withWidthConstraints(const QString& table, QString sql, const QList<std::pair<QString, QString>>& limited)
{
    static const QRegularExpression earlier(
        QStringLiteral(" CONSTRAINT \"%1(?:[^\"]|\"\")*\" CHECK \\(length\\(rtrim\\(\"(?:[^\"]|\"\")*\"\\)\\) <= \\d+\\)")
            .arg(QRegularExpression::escape(QLatin1String(kWidthCheckPrefix))));
    sql.remove(earlier);
    for (const auto& [col, width] : limited) {
        const QString e = QRegularExpression::escape(col);
        const QRegularExpression def(
            QStringLiteral("([(,]\\s*)(\"%1\"|\\[%1\\]|`%1`|%1(?![\\w$]))(\\s+N?(?:VAR)?CHAR\\s*\\(\\s*\\d+\\s*\\))")
                .arg(e),
            QRegularExpression::CaseInsensitiveOption);
        const auto m = def.match(sql);
        if (!m.hasMatch()) return QString();
        sql.insert(m.capturedEnd(3), widthConstraint(table, col, width));
    }
    return sql;
}

} // namespace

void CreateWidthChecks(SqliteProvider& db)
{
    static const QRegularExpression width(QStringLiteral("^\\s*N?(?:VAR)?CHAR\\s*\\(\\s*(\\d+)\\s*\\)"),
                                          QRegularExpression::CaseInsensitiveOption);
    const auto tables = db.queryNative(QStringLiteral(
        "SELECT name, sql FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite!_%' ESCAPE '!' ORDER BY name"));
    // The checks are constraints of the tables' own definitions: a connection parses them with the
    // table, once, where triggers (one per event) cost every connection much more to parse. The
    // definitions are rewritten in the catalogue, which changes nothing stored in the rows.
    // A table whose definition can't be rewritten keeps the checks as triggers.
    QString triggers;
    QStringList rewrites;
    for (const auto& row : tables->rows()) {
        const QString t = row.value(0).toString();
        const QString sql = row.value(1).toString();
        const auto info = db.queryNative(QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdent(t)));
        QList<std::pair<QString, QString>> limited;
        QStringList checks, names;
        for (const auto& c : info->rows()) {
            const QString col = c.value(1).toString();
            const auto m = width.match(c.value(2).toString());
            if (!m.hasMatch()) continue;
            limited.append({col, m.captured(1)});
            const QString msg = QStringLiteral("%1 in table 'dbo.%2', column '%3'.").arg(QLatin1String(kTruncationMessage), t, col);
            checks << QStringLiteral("WHEN length(rtrim(NEW.%1)) > %2 THEN RAISE(ABORT, %3)")
                          .arg(quoteIdent(col), m.captured(1), SqlQuote(msg));
            names << quoteIdent(col);
        }
        const QString ins = quoteIdent(QStringLiteral("tv_width_%1_ins").arg(t));
        const QString upd = quoteIdent(QStringLiteral("tv_width_%1_upd").arg(t));
        triggers += QStringLiteral("DROP TRIGGER IF EXISTS %1; DROP TRIGGER IF EXISTS %2;\n").arg(ins, upd);
        const QString rewritten = withWidthConstraints(t, sql, limited);
        if (!rewritten.isEmpty()) {
            if (rewritten != sql)
                rewrites << QStringLiteral("UPDATE sqlite_master SET sql = %1 WHERE type = 'table' AND name = %2;\n")
                                .arg(SqlQuote(rewritten), SqlQuote(t));
            continue;
        }
        if (checks.isEmpty()) continue;
        const QString body = QStringLiteral("SELECT CASE %1 END;").arg(checks.join(u' '));
        triggers += QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON %2 BEGIN %3 END;\n").arg(ins, quoteIdent(t), body);
        triggers += QStringLiteral("CREATE TRIGGER %1 BEFORE UPDATE OF %2 ON %3 BEGIN %4 END;\n")
                        .arg(upd, names.join(QStringLiteral(", ")), quoteIdent(t), body);
    }
    QString script = triggers;
    if (!rewrites.isEmpty()) {
        const qint64 version = db.queryNative(QStringLiteral("PRAGMA schema_version"))->value(0).toLongLong();
        script += QStringLiteral("PRAGMA writable_schema = ON;\n") + rewrites.join(QString())
            + QStringLiteral("PRAGMA schema_version = %1;\nPRAGMA writable_schema = OFF;\n").arg(version + 1);
    }
    if (script.isEmpty()) return;
    const bool own = sqlite3_get_autocommit(db.handle()) != 0;
    db.executeNative(own ? QStringLiteral("BEGIN;\n") + script + QStringLiteral("COMMIT;") : script);
}
