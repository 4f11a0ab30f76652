/*
 * Turns an SQLite result code and its message into the error fields that callers of the server
 * test. MapSqliteError runs a ladder of tests in which the first match fills the result and
 * returns, so their order matters: message texts that outrank the code, then constraint kinds by
 * extended code, then generic errors told apart only by their wording, then faults of the file.
 * What matches nothing keeps SQLite's own code and message. The small helpers cut table, column
 * and verb out of the message and the statement, and no state is kept between calls except the
 * compiled patterns.
 */
#include "SqliteErrors.h"

#include <QFileInfo>
#include <QRegularExpression>

#include "ProgramError.h"

#include <sqlite3.h>

namespace {

QString after(const QString& message, const QString& prefix)
{
    // An absent prefix gives an empty string, so the error text then shows an empty name. "UNIQUE
    // constraint failed: T.A, T.B" with "failed:" gives "T.A, T.B".
    const int i = message.indexOf(prefix);
    return i < 0 ? QString() : message.mid(i + prefix.size()).trimmed();
}

// "X.ID, X.B" -> "X"
QString tableOf(const QString& columns)
{
    const QString first = columns.section(u',', 0, 0).trimmed();
    // Text without a dot comes back whole, since it is then its own first section.
    return first.section(u'.', 0, 0);
}

// Whatever does not start with UPDATE or DELETE, an empty statement included, counts as INSERT, so
// the messages have a verb to show.
QString verbOf(const QString& statement)
{
    const QString s = statement.trimmed().section(u' ', 0, 0).toUpper();
    if (s == QLatin1String("UPDATE") || s == QLatin1String("DELETE")) return s;
    return QStringLiteral("INSERT");
}

} // namespace

QString NombreBaseSqlite(const QString& database)
{
    if (database.isEmpty() || database == QLatin1String(":memory:")) return QStringLiteral("en memoria");
    // Only the last extension is dropped: "datos/tienda.sur.db" gives "tienda.sur". A name such as
    // ".db" leaves nothing, and the path is then given as it came.
    const QString nombre = QFileInfo(database).completeBaseName();
    return nombre.isEmpty() ? database : nombre;
}

ProviderErrorInfo MapSqliteError(int code, const QString& message, const QString& statement, const QString& database,
                                 bool alAbrir)
{
    ProviderErrorInfo e;
    e.number = ErrNumber::ProviderFailure;
    // Joined to the server's wording by plain concatenation, so a "%1" inside SQLite's message is
    // not taken for a placeholder.
    const QString own = QStringLiteral(" (%1)").arg(message);
    // The low byte of an extended code is its primary code: SQLITE_CONSTRAINT_UNIQUE is 2067, and
    // 2067 & 0xff is 19, SQLITE_CONSTRAINT.
    const int primary = code & 0xff;
    auto set = [&](long native, const char* state, const QString& server) {
        e.nativeError = native;
        e.sqlState = QLatin1String(state);
        e.description = server + own;
    };
    // Tested before the codes, because a width check also arrives as SQLITE_CONSTRAINT_CHECK and
    // would otherwise end as 547 instead of 8152.
    const int check = message.indexOf(QLatin1String("CHECK constraint failed: ") + QLatin1String(kWidthCheckPrefix));
    if (check >= 0) {
        // A width check of a table's definition names its table and column, as the triggers of
        // files made earlier say them.
        const QString name = message.mid(check + int(qstrlen("CHECK constraint failed: ") + qstrlen(kWidthCheckPrefix)));
        const QString table = name.section(u':', 0, 0);
        // Everything after the first colon is the column: "tv_width:CLIENTES:NOMBRE" leaves
        // "CLIENTES:NOMBRE", which gives table CLIENTES and column NOMBRE.
        const QString column = name.section(u':', 1);
        e.nativeError = 8152;
        e.sqlState = QStringLiteral("22001");
        e.description = QStringLiteral("String or binary data would be truncated. (%1 in table 'dbo.%2', column '%3'.)")
                            .arg(QLatin1String(kTruncationMessage), table, column);
        return e;
    }
    // A trigger's refusal is a constraint failure too, so this text must be looked for before the
    // general constraint case turns it into 547.
    if (message.contains(QLatin1String(kTruncationMessage))) {
        set(8152, "22001", QStringLiteral("String or binary data would be truncated."));
        return e;
    }
    // The full code is switched on here, since the primary code is the same for all these
    // constraints.
    switch (code) {
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_ROWID: {
        // SQLite words a repeated primary key as "UNIQUE constraint failed: T.ID" too, so the
        // code, not the text, separates this case from the next. The constraint name is composed
        // from the table, here PK_T, and not read from the schema.
        const QString t = tableOf(after(message, QStringLiteral("failed:")));
        set(2627, "23000", QStringLiteral("Violation of PRIMARY KEY constraint 'PK_%1'. Cannot insert duplicate key in object 'dbo.%1'.").arg(t));
        return e;
    }
    case SQLITE_CONSTRAINT_UNIQUE: {
        const QString t = tableOf(after(message, QStringLiteral("failed:")));
        set(2627, "23000", QStringLiteral("Violation of UNIQUE KEY constraint 'UQ_%1'. Cannot insert duplicate key in object 'dbo.%1'.").arg(t));
        return e;
    }
    case SQLITE_CONSTRAINT_FOREIGNKEY: {
        // SQLite's message names neither table nor constraint, so the statement's verb is the only
        // detail available.
        const QString verb = verbOf(statement);
        set(547, "23000", verb == QLatin1String("DELETE")
                              ? QStringLiteral("The DELETE statement conflicted with the REFERENCE constraint.")
                              : QStringLiteral("The %1 statement conflicted with the FOREIGN KEY constraint.").arg(verb));
        return e;
    }
    case SQLITE_CONSTRAINT_NOTNULL: {
        const QString col = after(message, QStringLiteral("failed:"));
        const QString verb = verbOf(statement);
        set(515, "23000", QStringLiteral("Cannot insert the value NULL into column '%1', table 'dbo.%2'; column does not allow nulls. %3 fails.")
                              .arg(col.section(u'.', 1), col.section(u'.', 0, 0), verb));
        return e;
    }
    case SQLITE_CONSTRAINT_CHECK:
        set(547, "23000", QStringLiteral("The %1 statement conflicted with the CHECK constraint.").arg(verbOf(statement)));
        return e;
    default: break;
    }
    // Takes the remaining constraint kinds, and a bare SQLITE_CONSTRAINT when the caller passes no
    // extended code.
    if (primary == SQLITE_CONSTRAINT) {
        set(547, "23000", QStringLiteral("The %1 statement conflicted with a constraint.").arg(verbOf(statement)));
        return e;
    }
    if (primary == SQLITE_ERROR) {
        static const QRegularExpression noColumn(QStringLiteral("^no such column: (.*)$"));
        static const QRegularExpression ambiguous(QStringLiteral("^ambiguous column name: (.*)$"));
        static const QRegularExpression noTable(QStringLiteral("^no such (?:table|view): (.*)$"));
        static const QRegularExpression syntax(QStringLiteral("^near \"(.*)\": syntax error$"));
        static const QRegularExpression noFunction(QStringLiteral("^no such function: (.*)$"));
        // Not anchored at the start, because the table's name comes before these words.
        static const QRegularExpression hasNoColumn(QStringLiteral("has no column named (.*)$"));
        QRegularExpressionMatch m;
        // The second pattern runs only if the first fails, so m holds the one that matched. The
        // last dotted part is kept: "no such column: C.NOMBRE" names NOMBRE.
        if ((m = noColumn.match(message)).hasMatch() || (m = hasNoColumn.match(message)).hasMatch()) {
            set(207, "42S22", QStringLiteral("Invalid column name '%1'.").arg(m.captured(1).section(u'.', -1)));
            return e;
        }
        if ((m = ambiguous.match(message)).hasMatch()) {
            set(209, "42000", QStringLiteral("Ambiguous column name '%1'.").arg(m.captured(1).section(u'.', -1)));
            return e;
        }
        if ((m = noTable.match(message)).hasMatch()) {
            set(208, "42S02", QStringLiteral("Invalid object name '%1'.").arg(m.captured(1)));
            return e;
        }
        if ((m = syntax.match(message)).hasMatch()) {
            set(102, "42000", QStringLiteral("Incorrect syntax near '%1'.").arg(m.captured(1)));
            return e;
        }
        if (message.contains(QLatin1String("incomplete input"))) {
            set(102, "42000", QStringLiteral("Incorrect syntax near the end of the statement."));
            return e;
        }
        if ((m = noFunction.match(message)).hasMatch()) {
            set(195, "42000", QStringLiteral("'%1' is not a recognized built-in function name.").arg(m.captured(1)));
            return e;
        }
        if (message.contains(QLatin1String("already exists"))) {
            set(2714, "42S01", QStringLiteral("There is already an object named in the database."));
            return e;
        }
    }
    // The faults of the file are the operator's to read: Spanish, the database named, no engine text.
    const QString base = NombreBaseSqlite(database);
    // Unlike set, this leaves the engine's message out; each text passed needs a %1 for the
    // database's name.
    auto archivo = [&](long native, const char* state, const QString& texto) {
        e.nativeError = native;
        e.sqlState = QLatin1String(state);
        e.description = texto.arg(base);
    };
    // Stands before the open's own cases so that a lock is 1222 in both situations and only the
    // wording changes.
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
        archivo(1222, "HYT00", alAbrir ? QStringLiteral("La base de datos %1 está en uso por otra estación: no se pudo abrir.")
                                       : QStringLiteral("La base de datos %1 está en uso por otra estación: no se pudo escribir en ella."));
        return e;
    }
    // A code not listed here goes on to the tests below, even during an open.
    if (alAbrir) {
        switch (primary) {
        case SQLITE_NOTADB:
            archivo(11, "08S01", QStringLiteral("El archivo de la base de datos %1 no es una base de datos."));
            return e;
        case SQLITE_CORRUPT:
            archivo(11, "08S01", QStringLiteral("El archivo de la base de datos %1 está dañado."));
            return e;
        case SQLITE_IOERR:
            archivo(11, "08S01", code == SQLITE_IOERR_READ || code == SQLITE_IOERR_SHORT_READ
                                     ? QStringLiteral("No se pudo leer el archivo de la base de datos %1.")
                                     : QStringLiteral("No se pudo leer o escribir el archivo de la base de datos %1."));
            return e;
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            archivo(11, "08S01", QStringLiteral("No se pudo abrir el archivo de la base de datos %1."));
            return e;
        default: break;
        }
    }
    // Must precede the switch, where the primary code would make it a general read or write
    // failure. During an open, SQLITE_IOERR has already returned above.
    if (code == SQLITE_IOERR_FSYNC || code == SQLITE_IOERR_DIR_FSYNC) {
        archivo(NativeError::FileIo, "HY000",
                QStringLiteral("El disco no pudo asegurar lo escrito en el archivo de la base de datos %1."));
        return e;
    }
    switch (primary) {
    // Still the connection's failure (11) after the open, whereas damage and disk errors now get
    // numbers of their own.
    case SQLITE_CANTOPEN:
        archivo(11, "08S01", QStringLiteral("No se pudo abrir el archivo de la base de datos %1."));
        return e;
    case SQLITE_MISUSE:
        archivo(11, "08S01", QStringLiteral("No hay conexión con la base de datos %1."));
        return e;
    case SQLITE_NOTADB:
        archivo(NativeError::FileCorrupt, "HY000", QStringLiteral("El archivo de la base de datos %1 no es una base de datos."));
        return e;
    case SQLITE_CORRUPT:
        archivo(NativeError::FileCorrupt, "HY000", QStringLiteral("El archivo de la base de datos %1 está dañado."));
        return e;
    case SQLITE_IOERR:
        archivo(NativeError::FileIo, "HY000", QStringLiteral("No se pudo leer o escribir el archivo de la base de datos %1."));
        return e;
    case SQLITE_FULL:
        archivo(NativeError::DiskFull, "HY000", QStringLiteral("No hay lugar en el disco para la base de datos %1: el disco está lleno."));
        return e;
    case SQLITE_READONLY:
        archivo(3906, "25000", QStringLiteral("La base de datos %1 es de solo lectura: no se pudo escribir en ella."));
        return e;
    // A value over SQLite's own size limit shares 8152 with the width checks, so callers test one
    // number for both.
    case SQLITE_TOOBIG:
        set(8152, "22001", QStringLiteral("String or binary data would be truncated."));
        return e;
    default: break;
    }
    // The native number here is SQLite's code, extended part included, and the message stands
    // alone without server wording.
    e.nativeError = code;
    e.sqlState = QStringLiteral("HY000");
    e.description = message;
    return e;
}
