/*
 * Runs SQL over an ODBC connection and gives results back as recordsets held in memory, for a SQL
 * server or for SQLite reached through its driver. Text enters through execute or query, is split
 * by OdbcBatch::Split, passes the translator on SQLite and ends in runStatement; fetch and
 * readValue turn the driver's rows into QVariants. Transaction statements in the text and the
 * transaction methods share one depth counter, txDepth. Driver failures go through raise, which
 * fills m_errors and throws ProgramError. The connection must be open before statements run, and
 * closing it resets handles, depth, translator and column cache.
 */
#include "OdbcProvider.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>

#include <sql.h>
#include <sqlext.h>
#include <sqlite3.h>

#include <cmath>
#include <optional>

#include "Currency.h"
#include "ExtUtil.h"
#include "OdbcBatch.h"
#include "OdbcCausas.h"
#include "OdbcConnectionString.h"
#include "ProgramError.h"
#include "Quoting.h"
#include "SqliteErrors.h"
#include "TSqlTranslator.h"

namespace {

const QString kSource = QStringLiteral("ODBC");

// ADO's numbers for a closed connection and for a row an editable recordset no longer finds.
constexpr long ErrClosed = 3704;
constexpr long ErrRowNotFound = -2147217864;
// The server's numbers for a transaction statement with no transaction open.
constexpr long CommitWithoutBegin = 3902;

// One driver diagnostic, copied out of the handle because the driver discards its records at the
// next call made on that handle.
struct DiagRecord {
    QString state;
    long native = 0;
    QString text;
};

// Reads the records of a handle from 1 upwards until the driver has no more, with 99 as the
// ceiling. A null handle gives an empty list, which raise turns into an error of its own.
QList<DiagRecord> diagnostics(SQLSMALLINT type, SQLHANDLE h)
{
    QList<DiagRecord> out;
    if (!h) return out;
    for (SQLSMALLINT i = 1; i < 100; ++i) {
        SQLCHAR state[6] = {0};
        SQLINTEGER native = 0;
        QByteArray msg(1024, '\0');
        SQLSMALLINT len = 0;
        auto read = [&] {
            return SQLGetDiagRec(type, h, i, state, &native, reinterpret_cast<SQLCHAR*>(msg.data()),
                                 SQLSMALLINT(msg.size()), &len);
        };
        SQLRETURN r = read();
        // A message longer than the buffer comes back cut, with its full length in len. The record
        // is read again with room for it plus the closing zero: for len 1500 the second buffer has
        // 1501 bytes. Reading the same record number twice is allowed.
        if (r == SQL_SUCCESS_WITH_INFO && len >= msg.size()) {
            msg = QByteArray(len + 1, '\0');
            r = read();
        }
        if (!SQL_SUCCEEDED(r)) break;
        const int n = std::min<int>(len, msg.size() - 1);
        out.append(DiagRecord{QString::fromLatin1(reinterpret_cast<const char*>(state), 5), long(native),
                              QString::fromUtf8(msg.constData(), n)});
    }
    return out;
}

// Types whose reported column size can stand as a text width. The long text types are left out, so
// their reported size is not taken for a width.
bool isCharType(SQLSMALLINT t)
{
    return t == SQL_CHAR || t == SQL_VARCHAR || t == SQL_WCHAR || t == SQL_WVARCHAR;
}

// How a column's values are fetched and turned into QVariants.
enum class ValueKind { Integer, SqliteInteger, Bit, Real, Decimal, Money, Text, Binary, Date, Time, Timestamp };

// Chooses how readValue will fetch a column. The type name is expected in upper case, as
// splitTypeName leaves it, and is looked at first, because a driver may report money as a plain
// decimal and the SQL type would then hide it.
ValueKind valueKind(SQLSMALLINT sqlType, const QString& typeName, SQLSMALLINT digits, bool sqlite)
{
    if (typeName.contains(QLatin1String("MONEY")) || typeName.contains(QLatin1String("CURRENCY"))) return ValueKind::Money;
    switch (sqlType) {
    case SQL_BIT:
        return sqlite ? ValueKind::SqliteInteger : ValueKind::Bit;
    case SQL_TINYINT: case SQL_SMALLINT: case SQL_INTEGER: case SQL_BIGINT:
        // SQLite keeps any value in any column: a number is read by what it holds.
        return sqlite ? ValueKind::SqliteInteger : ValueKind::Integer;
    case SQL_REAL: case SQL_FLOAT: case SQL_DOUBLE:
        return ValueKind::Real;
    case SQL_DECIMAL: case SQL_NUMERIC:
        // A decimal without decimals is read as text and tried as a 64-bit integer first, on the
        // server too, so a NUMERIC(18,0) key keeps digits that a double would round. With
        // decimals, as in NUMERIC(15,2), it becomes a double.
        return digits == 0 ? ValueKind::SqliteInteger : ValueKind::Decimal;
    case SQL_BINARY: case SQL_VARBINARY: case SQL_LONGVARBINARY:
        return ValueKind::Binary;
    case SQL_TYPE_DATE: case SQL_DATE:
        return sqlite ? ValueKind::Text : ValueKind::Date;
    case SQL_TYPE_TIME: case SQL_TIME:
        return sqlite ? ValueKind::Text : ValueKind::Time;
    case SQL_TYPE_TIMESTAMP: case SQL_TIMESTAMP:
        // Dates on SQLite are ISO text, and come back as the text the SQLite provider gives.
        return sqlite ? ValueKind::Text : ValueKind::Timestamp;
    default:
        return ValueKind::Text;
    }
}

// "VARCHAR(20)" -> "VARCHAR" and 20; "INT IDENTITY" -> "INT" with the identity flag.
void splitTypeName(QString typeName, QString* base, int* size, bool* identity)
{
    // Later comparisons of the base name, such as "INTEGER" or "MONEY", are case sensitive, so the
    // name is brought to upper case here once.
    typeName = typeName.trimmed().toUpper();
    *identity = false;
    if (typeName.endsWith(QLatin1String(" IDENTITY"))) {
        *identity = true;
        // Nine characters are the blank and "IDENTITY". They go before the parenthesis is looked
        // for, so "numeric() identity" ends as base "NUMERIC", identity true and size -1.
        typeName.chop(9);
    }
    *size = -1;
    const int open = typeName.indexOf(QLatin1Char('('));
    if (open >= 0) {
        const int close = typeName.indexOf(QLatin1Char(')'), open);
        const QString inside = typeName.mid(open + 1, close < 0 ? -1 : close - open - 1);
        bool ok = false;
        // The first number inside the parentheses is the candidate: 20 for "VARCHAR(20)", 15 for
        // "NUMERIC(15,2)". "VARCHAR(MAX)" does not convert, so ok stays false and the size remains
        // -1, meaning not known.
        const int n = inside.section(QLatin1Char(','), 0, 0).trimmed().toInt(&ok);
        typeName = typeName.left(open).trimmed();
        // Only a text's width is a size; NUMERIC(15,2) has none.
        if (ok && typeName.contains(QLatin1String("CHAR"))) *size = n;
    }
    *base = typeName;
}

bool isPlainIdentifier(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(s).hasMatch();
}

// Writes one name for SQL, bracketed only when it has characters outside letters, digits and
// underscore or starts with a digit. A closing bracket inside is doubled so it does not end the
// name: "Order Date" becomes "[Order Date]" and "a]b" becomes "[a]]b]".
QString quoteName(const QString& name)
{
    if (isPlainIdentifier(name)) return name;
    QString n = name;
    n.replace(QLatin1Char(']'), QLatin1String("]]"));
    return QLatin1Char('[') + n + QLatin1Char(']');
}

// A qualified table name ("dbo.T", "[Base].[dbo].[T]") as written in SQL.
QString quoteTable(const QString& table)
{
    // A name that already carries brackets or quotes is taken as written by the caller. Quoting it
    // again would make the brackets part of the name. Otherwise each part is quoted alone, so
    // "dbo.Order Lines" becomes "dbo.[Order Lines]".
    if (table.contains(QLatin1Char('[')) || table.contains(QLatin1Char('"'))) return table;
    QStringList parts = table.split(QLatin1Char('.'));
    for (QString& p : parts) p = quoteName(p);
    return parts.join(QLatin1Char('.'));
}

// The parts of a table name without brackets or quotes: {schema, table}.
std::pair<QString, QString> tableParts(const QString& table)
{
    QStringList parts;
    QString cur;
    // The character that ends the quoted part being read, or null outside quotes. While it is set,
    // dots belong to the name: "[a.b]" is one part, "a.b".
    QChar close;
    for (QChar c : table) {
        if (!close.isNull()) {
            if (c == close) close = QChar();
            else cur.append(c);
        } else if (c == QLatin1Char('[')) {
            close = QLatin1Char(']');
        } else if (c == QLatin1Char('"')) {
            close = QLatin1Char('"');
        } else if (c == QLatin1Char('.')) {
            parts << cur;
            cur.clear();
        } else {
            cur.append(c);
        }
    }
    parts << cur;
    const QString name = parts.last().trimmed();
    // Parts in front of the schema are dropped, so "[Base].[dbo].[T]" gives {"dbo", "T"}. A lone
    // "T" has an empty schema, and so has "Base..T", whose middle part is empty.
    const QString schema = parts.size() >= 2 ? parts[parts.size() - 2].trimmed() : QString();
    return {schema, name};
}

// Tells the columns whose values pass through a double when read and may not compare equal to what
// the table stores. editTarget keeps them out of the condition that finds a row while it has other
// columns to use. Money counts, since readValue hands it back as a double.
bool isRealColumn(const ColumnInfo& c)
{
    const QString t = c.declaredType.toUpper();
    return c.isMoney() || t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA"))
           || t.contains(QLatin1String("DOUB"));
}

// Owns a statement handle and frees it on leaving the scope, also when check or fetch throws.
// Freeing the handle closes its cursor, which leaves the connection free for the next command.
// Keep it in place and do not copy it: two copies would free the same handle.
struct StatementHandle {
    SQLHSTMT h = SQL_NULL_HSTMT;
    ~StatementHandle()
    {
        if (h) SQLFreeHandle(SQL_HANDLE_STMT, h);
    }
    operator SQLHSTMT() const { return h; }
};

} // namespace

// The state of the connection and the work on it. The provider holds it by shared pointer so that
// an editable recordset can keep a weak one and find out, when it writes, whether the provider
// still exists.
struct OdbcProvider::Impl {
    explicit Impl(OdbcProvider* owner) : q(owner) {}
    ~Impl() { disconnect(); }

    // The provider that owns this object, not owned here. Errors, hooks and counters live in it.
    OdbcProvider* q;
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    // True between a successful SQLDriverConnect and disconnect. The handles can exist while this
    // is false, as they do during open, and toInfo uses that to tell a refused connection from a
    // failed statement.
    bool connected = false;
    bool sqlite = false;
    // The server connection was found lost in this session.
    bool perdida = false;
    // Not cleared by disconnect, so databaseName() still answers after closing.
    QString database;
    // Open BEGINs, counted as the server counts them. The driver knows a single transaction: it
    // starts when this goes from 0 to 1 and ends when the last level commits or a rollback drops
    // it to 0.
    int txDepth = 0;
    std::unique_ptr<TSqlTranslator> translator;
    QHash<QString, QList<ColumnInfo>> columnCache; // by upper-case table name; unknown tables are not kept

    // What one batch gave back.
    struct Result {
        long affected = 0;
        RecordsetPtr rs;
        QStringList baseTables;  // per column of rs
        QStringList baseColumns; // per column of rs
    };

    // Releases everything and returns to the unopened state. It may be called at any stage and
    // more than once, since absent handles are skipped and released ones are set to null.
    void disconnect()
    {
        if (dbc) {
            if (connected) {
                // ODBC refuses to disconnect while a transaction is open, so the work is undone
                // first. The order after that is fixed too: connection handle, then the
                // environment it was allocated from.
                if (txDepth > 0) SQLEndTran(SQL_HANDLE_DBC, dbc, SQL_ROLLBACK);
                SQLDisconnect(dbc);
            }
            SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        }
        if (env) SQLFreeHandle(SQL_HANDLE_ENV, env);
        dbc = SQL_NULL_HDBC;
        env = SQL_NULL_HENV;
        connected = false;
        sqlite = false;
        perdida = false;
        txDepth = 0;
        translator.reset();
        columnCache.clear();
    }

    // SQLite's extended result code for a driver message ("[SQLite]UNIQUE constraint failed: T.ID (19)"):
    // the driver reports only the primary code, the kind of constraint is in the text.
    int extendedCode(int primary, const QString& message)
    {
        if (primary != SQLITE_CONSTRAINT) return primary;
        if (message.contains(QLatin1String("NOT NULL constraint"))) return SQLITE_CONSTRAINT_NOTNULL;
        if (message.contains(QLatin1String("FOREIGN KEY constraint"))) return SQLITE_CONSTRAINT_FOREIGNKEY;
        if (message.contains(QLatin1String("CHECK constraint"))) return SQLITE_CONSTRAINT_CHECK;
        const int at = message.indexOf(QLatin1String("UNIQUE constraint failed:"));
        if (at < 0) return primary;
        // The same text names a key and a unique index: the catalogue tells which.
        QStringList named;
        QString table;
        for (const QString& item : message.mid(at + 25).split(QLatin1Char(','))) {
            // The text lists the columns with their table, "T.A, T.B". Each item is cut at its
            // first dot, which leaves table "T" and the names "A" and "B".
            table = item.trimmed().section(QLatin1Char('.'), 0, 0);
            named << item.trimmed().section(QLatin1Char('.'), 1).toUpper();
        }
        QStringList keys;
        try {
            for (const ColumnInfo& c : catalogColumns(table))
                if (c.primaryKey) keys << c.name.toUpper();
        } catch (const ProgramError&) {
        }
        // Both lists are sorted because the message and the catalogue may order a composite key
        // differently. With key columns A and B, a failure on "T.B, T.A" is the primary key
        // (1555); a failure on "T.C" is a unique index (2067). Without a known key the answer is
        // the unique index.
        named.sort();
        keys.sort();
        return !keys.isEmpty() && named == keys ? SQLITE_CONSTRAINT_PRIMARYKEY : SQLITE_CONSTRAINT_UNIQUE;
    }

    // Turns a driver record into the provider's error. On a server OdbcCausas may replace the text
    // by a cause and mark the connection lost; on SQLite the message is unwrapped and given to
    // MapSqliteError, so that it reads as the embedded provider's would. The parameter ran is the
    // text that was executed, which on SQLite is the translated statement.
    ProviderErrorInfo toInfo(const DiagRecord& r, const QString& ran)
    {
        ProviderErrorInfo e;
        e.number = ErrNumber::ProviderFailure;
        e.sqlState = r.state;
        e.nativeError = r.native;
        e.description = r.text;
        if (!sqlite) {
            const QString causa = OdbcCausas::Causa(r.state, r.native, !connected);
            if (!causa.isEmpty()) {
                // The operator reads the cause; the log keeps what the driver said.
                AppendErrorLogLine(gExtUtil().ArchivoErrores(), kSource,
                                   QStringLiteral("%1 (%2 %3) %4").arg(causa, r.state).arg(r.native).arg(r.text), 0);
                e.description = causa;
                if (OdbcCausas::EsPerdida(causa)) perdida = true;
            }
        }
        // SQLSTATE class 08 is the standard's class for connection errors, so these records get
        // the program's own number for a lost connection whatever native number the driver gave.
        if (r.state.startsWith(QLatin1String("08"))) {
            e.nativeError = NativeError::ConnectionLost;
        } else if (!sqlite && connected && OdbcCausas::EsPerdida(e.description)) {
            e.nativeError = NativeError::ConnectionLost;
            e.sqlState = QStringLiteral("08S01");
        } else if (sqlite && r.native != 0) {
            // The driver's text around SQLite's own message: "[SQLite]<message> (<code>)".
            static const QRegularExpression wrap(QStringLiteral("^\\[SQLite\\]\\s*(.*?)(?:\\s*\\(\\d+\\))?$"),
                                                 QRegularExpression::DotMatchesEverythingOption);
            // "[SQLite]UNIQUE constraint failed: T.ID (19)" yields the message "UNIQUE constraint
            // failed: T.ID"; the number in parentheses is also in r.native. A text of another
            // shape is used whole.
            const auto m = wrap.match(r.text);
            const QString message = m.hasMatch() ? m.captured(1) : r.text;
            const int code = extendedCode(int(r.native), message);
            const ProviderErrorInfo mapped = MapSqliteError(code, message, ran);
            // The mapped error is taken only when the mapping changed the number or the text.
            // Otherwise the record stays as the driver wrote it, with its own state, native number
            // and wrapping.
            if (mapped.nativeError != code || mapped.description != message) {
                e.nativeError = mapped.nativeError;
                e.sqlState = mapped.sqlState;
                e.description = mapped.description;
            }
        }
        return e;
    }

    // Asks the driver whether it knows the connection to be dead. A driver that cannot answer
    // counts as not dead, so this can confirm a loss but not rule one out.
    bool conexionMuerta()
    {
        if (!connected || !dbc) return false;
        SQLUINTEGER muerta = SQL_CD_FALSE;
        return SQL_SUCCEEDED(SQLGetConnectAttr(dbc, SQL_ATTR_CONNECTION_DEAD, &muerta, SQL_IS_UINTEGER, nullptr))
               && muerta == SQL_CD_TRUE;
    }

    // The common end of driver failures: builds the error list, stores it in the provider and
    // throws its first entry. The exception carries statement, the text the caller knows, while
    // ran, when given, goes to the error mapping. The records must have been read before, because
    // the calls made here and in toInfo can discard them.
    [[noreturn]] void raise(const QList<DiagRecord>& recs, const QString& statement, const QString& what,
                            const QString& ran = QString())
    {
        QList<ProviderErrorInfo> errors;
        // Class 01 holds warnings, which may stand in front of the real error and would otherwise
        // become the exception. The list is built apart and stored afterwards, because toInfo can
        // query the catalogue and a failure there writes m_errors as well.
        for (const DiagRecord& r : recs)
            if (!r.state.startsWith(QLatin1String("01"))) errors.append(toInfo(r, ran.isEmpty() ? statement : ran));
        // A call the driver refused with a text of its own ("Could not change transaction status")
        // on a connection it knows dead is the connection's loss: the operator reads that, and is
        // offered to reconnect; the driver's words go to the log.
        if (!sqlite && !errors.isEmpty() && !OdbcCausas::EsPerdida(errors.first().description) && conexionMuerta()) {
            ProviderErrorInfo& e = errors.first();
            AppendErrorLogLine(gExtUtil().ArchivoErrores(), kSource,
                               QStringLiteral("%1 (%2: %3 %4)").arg(OdbcCausas::kConexionPerdida, what, e.sqlState, e.description), 0);
            perdida = true;
            e.sqlState = QStringLiteral("08S01");
            e.nativeError = NativeError::ConnectionLost;
            e.description = OdbcCausas::kConexionPerdida;
        }
        q->m_errors = errors;
        // Reached when the driver gave no records, or warnings alone. An error is made up so that
        // m_errors.first() below has something to return.
        if (q->m_errors.isEmpty()) {
            ProviderErrorInfo e;
            e.number = ErrNumber::ProviderFailure;
            e.sqlState = QStringLiteral("HY000");
            e.description = QStringLiteral("%1: el controlador ODBC no dio detalle del error.").arg(what);
            // A connection lost fails its calls, mostly without a word: the driver knows it dead.
            if (!sqlite && (perdida || conexionMuerta())) {
                perdida = true;
                AppendErrorLogLine(gExtUtil().ArchivoErrores(), kSource,
                                   QStringLiteral("%1 (%2: sin diagnóstico del controlador, conexión muerta)")
                                       .arg(OdbcCausas::kConexionPerdida, what),
                                   0);
                e.sqlState = QStringLiteral("08S01");
                e.nativeError = NativeError::ConnectionLost;
                e.description = OdbcCausas::kConexionPerdida;
            }
            q->m_errors.append(e);
        }
        const ProviderErrorInfo& e = q->m_errors.first();
        throw ProgramError(e.number, e.description, kSource, statement, e.nativeError, e.sqlState);
    }

    [[noreturn]] void fail(SQLSMALLINT type, SQLHANDLE h, const QString& statement, const QString& what,
                           const QString& ran = QString())
    {
        raise(diagnostics(type, h), statement, what, ran);
    }

    // Raises on SQL_ERROR and SQL_INVALID_HANDLE. SQL_NO_DATA and SQL_SUCCESS_WITH_INFO pass, so a
    // caller for which they mean something has to look at the return code itself. The handle given
    // must be the one the call was made on, since that is where its diagnostics are.
    void check(SQLRETURN r, SQLSMALLINT type, SQLHANDLE h, const QString& statement, const QString& what,
               const QString& ran = QString())
    {
        if (r == SQL_ERROR || r == SQL_INVALID_HANDLE) fail(type, h, statement, what, ran);
    }

    // Raises an error found here rather than by the driver, in the same form: m_errors holds it as
    // its single entry and the exception carries the same number, text and state.
    [[noreturn]] void raiseOwn(long native, const QString& text, const QString& statement, const QString& state)
    {
        ProviderErrorInfo e;
        e.number = ErrNumber::ProviderFailure;
        e.nativeError = native;
        e.sqlState = state;
        e.description = text;
        q->m_errors = {e};
        throw ProgramError(e.number, e.description, kSource, statement, e.nativeError, e.sqlState);
    }

    void requireOpen()
    {
        if (connected) return;
        ProviderErrorInfo e;
        e.number = ErrClosed;
        e.sqlState = QStringLiteral("08003");
        e.description = QStringLiteral("No se permite realizar la operacion si el objeto esta cerrado.");
        q->m_errors = {e};
        throw ProgramError(e.number, e.description, kSource, QString(), 0, e.sqlState);
    }

    // Allocates a statement on the open connection. The caller owns the handle and puts it in a
    // StatementHandle at once. A failure is read from the connection, because no statement exists
    // yet to hold the diagnostics.
    SQLHSTMT allocStatement(const QString& statement)
    {
        requireOpen();
        SQLHSTMT h = SQL_NULL_HSTMT;
        check(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &h), SQL_HANDLE_DBC, dbc, statement, QStringLiteral("SQLAllocHandle"));
        // Zero or less leaves the driver's own limit in place. The result is not checked: a driver
        // without query timeouts still runs the statement.
        if (q->commandTimeout() > 0)
            SQLSetStmtAttr(h, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN(q->commandTimeout())), 0);
        return h;
    }

    QString infoText(SQLUSMALLINT what)
    {
        QByteArray buf(512, '\0');
        SQLSMALLINT len = 0;
        if (!SQL_SUCCEEDED(SQLGetInfo(dbc, what, buf.data(), SQLSMALLINT(buf.size()), &len))) return QString();
        return QString::fromUtf8(buf.constData(), std::min<int>(len, buf.size() - 1));
    }

    // --- transactions ---------------------------------------------------------------------------

    void setAutocommit(bool on, const QString& statement)
    {
        // The driver tells the server (FreeTDS: SET IMPLICIT_TRANSACTIONS): one round trip.
        q->cuentaSentencia();
        const SQLRETURN r = SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT,
                                              reinterpret_cast<SQLPOINTER>(SQLULEN(on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF)),
                                              SQL_IS_UINTEGER);
        check(r, SQL_HANDLE_DBC, dbc, statement, QStringLiteral("SQL_ATTR_AUTOCOMMIT"));
    }

    // Opens a transaction or enters one more level. ODBC has no begin call: with autocommit off,
    // the next statement starts the transaction. The counter goes up after that call, so a failure
    // leaves the depth at 0.
    void begin(const QString& statement)
    {
        requireOpen();
        if (txDepth == 0) setAutocommit(false, statement);
        ++txDepth;
    }

    // Ends the whole transaction, whatever its depth, and puts autocommit back. The depth is
    // cleared before the driver is called, so the provider counts no transaction as open even when
    // the call fails.
    void endTransaction(SQLSMALLINT how, const QString& statement)
    {
        txDepth = 0;
        q->cuentaSentencia();
        const SQLRETURN r = SQLEndTran(SQL_HANDLE_DBC, dbc, how);
        if (r == SQL_ERROR || r == SQL_INVALID_HANDLE) {
            // Read before the rollback and the attribute change below. Both are calls on the same
            // connection handle and would discard the reason for the failure.
            const QList<DiagRecord> recs = diagnostics(SQL_HANDLE_DBC, dbc);
            // A commit that failed leaves nothing half done: the work is undone and the
            // connection goes back to committing each statement.
            if (how == SQL_COMMIT) SQLEndTran(SQL_HANDLE_DBC, dbc, SQL_ROLLBACK);
            SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQLULEN(SQL_AUTOCOMMIT_ON)),
                              SQL_IS_UINTEGER);
            raise(recs, statement, QStringLiteral("SQLEndTran"));
        }
        setAutocommit(true, statement);
    }

    void commit(const QString& statement)
    {
        requireOpen();
        if (txDepth == 0)
            raiseOwn(CommitWithoutBegin,
                     QStringLiteral("The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION."), statement,
                     QStringLiteral("25000"));
        // An inner commit gives up one level and writes nothing: after BEGIN, BEGIN, COMMIT the
        // depth is 1 and the work can still be rolled back. The hooks wait for the outermost
        // commit.
        if (txDepth > 1) {
            --txDepth;
            return;
        }
        try {
            // Runs while the transaction is still open, so what this work writes is committed or
            // undone with the rest. If it throws, the transaction is undone and the commit is not
            // attempted.
            q->runBeforeCommit();
        } catch (...) {
            rollbackQuietly();
            q->runAfterRollback();
            throw;
        }
        try {
            endTransaction(SQL_COMMIT, statement);
        } catch (...) {
            // endTransaction has already undone the work by now, so the hooks are told of a
            // rollback although a commit was asked for.
            q->runAfterRollback();
            throw;
        }
        q->runAfterCommit();
    }

    // Tolerant, as the embedded provider: the failing statement of a script may have rolled back already.
    void rollback(const QString& statement)
    {
        requireOpen();
        // A rollback ends all levels, as in T-SQL: from depth 3 it goes to 0, and a COMMIT after
        // it is an error. At depth 0 it does nothing and the hooks are not run.
        if (txDepth == 0) return;
        try {
            endTransaction(SQL_ROLLBACK, statement);
        } catch (...) {
            q->runAfterRollback();
            throw;
        }
        q->runAfterRollback();
    }

    // Undoes the open transaction after a failure; the failure, not this, is what the caller hears of.
    void rollbackQuietly()
    {
        // Driver results are ignored here, since the caller is about to rethrow the failure that
        // matters. It does not run the rollback hooks; its callers do that afterwards.
        txDepth = 0;
        if (!connected) return;
        SQLEndTran(SQL_HANDLE_DBC, dbc, SQL_ROLLBACK);
        SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQLULEN(SQL_AUTOCOMMIT_ON)),
                          SQL_IS_UINTEGER);
    }

    void apply(OdbcBatch::Kind kind, const QString& statement)
    {
        switch (kind) {
        case OdbcBatch::Kind::Begin: begin(statement); break;
        case OdbcBatch::Kind::Commit: commit(statement); break;
        case OdbcBatch::Kind::Rollback: rollback(statement); break;
        case OdbcBatch::Kind::Sql: break;
        }
    }

    // --- running statements ---------------------------------------------------------------------

    void run(const QString& sql, Result& res, bool wantRows)
    {
        requireOpen();
        q->m_errors.clear();
        // Compared with the depth after a failure, this tells a transaction opened by this text
        // from one the caller had open already.
        const int depthAtStart = txDepth;
        const OdbcBatch::Plan plan = OdbcBatch::Split(sql);
        try {
            for (const OdbcBatch::Part& part : plan.parts) {
                if (part.kind != OdbcBatch::Kind::Sql) {
                    apply(part.kind, sql);
                } else if (sqlite) {
                    for (const QString& stmt : translator->translate(part.text)) {
                        // The translation can itself yield transaction statements. They are
                        // applied here too: sent to the driver as text they would change the
                        // transaction without txDepth knowing.
                        const OdbcBatch::Kind k = OdbcBatch::StatementKind(stmt);
                        if (k == OdbcBatch::Kind::Sql) runStatement(stmt, sql, res, wantRows);
                        else apply(k, sql);
                    }
                } else {
                    runStatement(part.text, sql, res, wantRows);
                }
            }
        } catch (const ProgramError& e) {
            if (q->m_errors.isEmpty()) {
                // Raised before reaching the driver (the translation): still one provider error.
                ProviderErrorInfo info;
                info.number = e.number();
                info.nativeError = e.nativeError();
                info.sqlState = e.sqlState();
                info.description = e.description();
                q->m_errors.append(info);
            }
            undoAfterFailure(plan, depthAtStart);
            throw;
        } catch (...) {
            undoAfterFailure(plan, depthAtStart);
            throw;
        }
        if (res.rs) applyCatalogue(res);
    }

    // The key and Null flags of the columns read from a table, as the catalogue has them (drivers
    // tell them poorly). Asked once the results are all read: a server connection runs one
    // command at a time.
    void applyCatalogue(Result& res)
    {
        QVector<ColumnInfo> cols = res.rs->columns();
        bool changed = false;
        for (int i = 0; i < cols.size(); ++i) {
            const QString table = res.baseTables.value(i);
            // Columns are matched by the name they have in the table, not by the alias: for
            // "SELECT ID AS Num" the origin is ID. When the driver gives no origin, the result's
            // own name is tried.
            const QString origin = res.baseColumns.value(i).isEmpty() ? cols[i].name : res.baseColumns.value(i);
            if (table.isEmpty()) continue;
            try {
                for (const ColumnInfo& tc : catalogColumns(table))
                    if (tc.name.compare(origin, Qt::CaseInsensitive) == 0) {
                        cols[i].nullable = tc.nullable;
                        cols[i].primaryKey = tc.primaryKey;
                        // Either source is enough. The driver may know an identity that the
                        // catalogue does not show, and the other way round.
                        cols[i].autoIncrement = cols[i].autoIncrement || tc.autoIncrement;
                        changed = true;
                        break;
                    }
            } catch (const ProgramError&) {
                // The failed lookup filled m_errors, but the query itself succeeded, so its error
                // list must be empty.
                q->m_errors.clear(); // the flags stay as the driver gave them
            }
        }
        if (changed) {
            // The changed columns are put in place by building a new recordset with the same rows.
            // This has to happen before queryEditable makes the recordset editable, since that is
            // set on the object returned from here.
            auto rebuilt = std::make_shared<Recordset>(std::move(cols), res.rs->rows());
            res.rs = rebuilt;
        }
    }

    void undoAfterFailure(const OdbcBatch::Plan& plan, int depthAtStart)
    {
        // Depth 0 at the start and more now means that this text's BEGIN opened the transaction,
        // so it is undone. With a transaction already open at the start, this branch leaves it to
        // the caller to decide.
        if (depthAtStart == 0 && txDepth > 0) {
            rollbackQuietly();
            q->runAfterRollback();
        } else if (plan.whole && plan.opensTransaction && !sqlite && connected) {
            // The server ran the batch's own transaction: undo whatever of it is still open.
            StatementHandle st;
            // A failure here is ignored, as the original error is being rethrown. The test of
            // @@TRANCOUNT avoids a second error when the server has already rolled back by itself.
            if (SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &st.h))) {
                q->cuentaSentencia();
                SQLExecDirect(st, const_cast<SQLCHAR*>(reinterpret_cast<const SQLCHAR*>("IF @@TRANCOUNT > 0 ROLLBACK TRANSACTION")),
                              SQL_NTS);
            }
        }
    }

    // Runs one statement text (on the server, possibly a batch) and walks all its results.
    void runStatement(const QString& text, const QString& shown, Result& res, bool wantRows)
    {
        // Goes to the driver as it stands, without splitting, translation or transaction counting.
        // The parameter shown is the text that errors will quote. Rows affected are added to what
        // res already holds, so one Result can gather several calls.
        StatementHandle st;
        st.h = allocStatement(shown);
        QByteArray b = text.toUtf8();
        q->cuentaSentencia();
        q->cuentaBytes(quint64(b.size()));
        SQLRETURN r = SQLExecDirect(st, reinterpret_cast<SQLCHAR*>(b.data()), SQLINTEGER(b.size()));
        // All results have to be walked: an error in the third statement of a batch appears when
        // SQLMoreResults reaches it, and the check at the top of the loop raises it. Stopping at
        // the first result would lose it.
        for (;;) {
            check(r, SQL_HANDLE_STMT, st, shown, QStringLiteral("SQLExecDirect"), text);
            // An UPDATE or DELETE that touches no rows may answer SQL_NO_DATA. That is no error
            // and has no result to describe, but more results can follow it.
            if (r != SQL_NO_DATA) {
                SQLSMALLINT nc = 0;
                SQLNumResultCols(st, &nc);
                if (nc == 0) {
                    SQLLEN n = -1;
                    // Drivers give -1 when the count is not known, and adding it would spoil the
                    // total.
                    if (SQL_SUCCEEDED(SQLRowCount(st, &n)) && n > 0) res.affected += long(n);
                } else if (wantRows && (!res.rs || sqlite)) {
                    // The server hands back its first result; on SQLite, as in the embedded provider,
                    // the batch's last query gives the rows.
                    res.rs = fetch(st, nc, shown, &res.baseTables, &res.baseColumns);
                }
            }
            r = SQLMoreResults(st);
            if (r == SQL_NO_DATA) break;
        }
        static const QRegularExpression ddl(QStringLiteral("\\b(CREATE|ALTER|DROP)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
        // A change of structure makes the remembered columns stale. The test is a loose one: the
        // word CREATE inside a quoted text clears the cache as well, which costs a new lookup and
        // nothing else.
        if (ddl.match(text).hasMatch()) columnCache.clear();
    }

    // Reads a value of any length in pieces, as successive SQLGetData calls on a column continue
    // where the last one ended. An empty optional is a database Null, distinct from an empty
    // value. The bytes are joined before decoding, because a piece can end in the middle of a
    // UTF-8 character.
    std::optional<QByteArray> readChunks(SQLHSTMT st, SQLUSMALLINT c, SQLSMALLINT ctype, const QString& shown)
    {
        QByteArray out;
        char buf[8192];
        // Text pieces end in a zero byte that is not data, so a full buffer holds 8191 bytes of
        // text but 8192 of binary. A text of 10000 bytes arrives as 8191 and then 1809.
        const int terminator = ctype == SQL_C_CHAR ? 1 : 0;
        for (;;) {
            SQLLEN ind = 0;
            const SQLRETURN r = SQLGetData(st, c, ctype, buf, sizeof buf, &ind);
            if (r == SQL_NO_DATA) break;
            check(r, SQL_HANDLE_STMT, st, shown, QStringLiteral("SQLGetData"));
            if (ind == SQL_NULL_DATA) return std::nullopt;
            // The indicator gives what was left before this call, or SQL_NO_TOTAL when the driver
            // cannot tell. The warning code alone is not enough, since it can be given for reasons
            // other than truncation.
            const bool more = r == SQL_SUCCESS_WITH_INFO && (ind == SQL_NO_TOTAL || ind > SQLLEN(sizeof buf - terminator));
            if (more) {
                out.append(buf, int(sizeof buf) - terminator);
                continue;
            }
            out.append(buf, ind == SQL_NO_TOTAL ? int(qstrnlen(buf, sizeof buf)) : int(ind));
            break;
        }
        return out;
    }

    // Reads one column of the current row. Fixed types come in their C form; Text, SqliteInteger,
    // Decimal and Money are read as characters and converted below. A database Null is an invalid
    // QVariant. Calls go in ascending column order, as many drivers require, and a value is read
    // once.
    QVariant readValue(SQLHSTMT st, SQLUSMALLINT c, ValueKind kind, const QString& shown)
    {
        SQLLEN ind = 0;
        switch (kind) {
        case ValueKind::Integer: {
            SQLBIGINT v = 0;
            check(SQLGetData(st, c, SQL_C_SBIGINT, &v, 0, &ind), SQL_HANDLE_STMT, st, shown, QStringLiteral("SQLGetData"));
            return ind == SQL_NULL_DATA ? QVariant() : QVariant(qlonglong(v));
        }
        case ValueKind::Bit: {
            unsigned char v = 0;
            check(SQLGetData(st, c, SQL_C_BIT, &v, 0, &ind), SQL_HANDLE_STMT, st, shown, QStringLiteral("SQLGetData"));
            return ind == SQL_NULL_DATA ? QVariant() : QVariant(v != 0);
        }
        case ValueKind::Real: {
            double v = 0;
            check(SQLGetData(st, c, SQL_C_DOUBLE, &v, 0, &ind), SQL_HANDLE_STMT, st, shown, QStringLiteral("SQLGetData"));
            return ind == SQL_NULL_DATA ? QVariant() : QVariant(v);
        }
        case ValueKind::Timestamp: {
            SQL_TIMESTAMP_STRUCT v{};
            check(SQLGetData(st, c, SQL_C_TYPE_TIMESTAMP, &v, sizeof v, &ind), SQL_HANDLE_STMT, st, shown,
                  QStringLiteral("SQLGetData"));
            if (ind == SQL_NULL_DATA) return QVariant();
            // The fraction is in nanoseconds: 500000000 / 1000000 gives 500 milliseconds. Finer
            // digits are dropped.
            return QDateTime(QDate(v.year, v.month, v.day), QTime(v.hour, v.minute, v.second, int(v.fraction / 1000000)));
        }
        case ValueKind::Date: {
            SQL_DATE_STRUCT v{};
            check(SQLGetData(st, c, SQL_C_TYPE_DATE, &v, sizeof v, &ind), SQL_HANDLE_STMT, st, shown,
                  QStringLiteral("SQLGetData"));
            return ind == SQL_NULL_DATA ? QVariant() : QVariant(QDate(v.year, v.month, v.day));
        }
        case ValueKind::Time: {
            SQL_TIME_STRUCT v{};
            check(SQLGetData(st, c, SQL_C_TYPE_TIME, &v, sizeof v, &ind), SQL_HANDLE_STMT, st, shown,
                  QStringLiteral("SQLGetData"));
            return ind == SQL_NULL_DATA ? QVariant() : QVariant(QTime(v.hour, v.minute, v.second));
        }
        case ValueKind::Binary: {
            const auto bytes = readChunks(st, c, SQL_C_BINARY, shown);
            return bytes ? QVariant(*bytes) : QVariant();
        }
        case ValueKind::Text:
        case ValueKind::SqliteInteger:
        case ValueKind::Decimal:
        case ValueKind::Money:
            break;
        }
        const auto bytes = readChunks(st, c, SQL_C_CHAR, shown);
        if (!bytes) return QVariant();
        const QString text = QString::fromUtf8(*bytes);
        bool ok = false;
        switch (kind) {
        case ValueKind::SqliteInteger: {
            // The narrowest reading that fits wins: "12" is the integer 12, "1.5" the double 1.5,
            // and "abc", which SQLite accepts in an INTEGER column, stays text.
            const qlonglong n = text.toLongLong(&ok);
            if (ok) return n;
            const double d = text.toDouble(&ok);
            if (ok) return d;
            return text;
        }
        case ValueKind::Decimal: {
            const double d = text.toDouble(&ok);
            return ok ? QVariant(d) : QVariant(text);
        }
        case ValueKind::Money: {
            // Money reads back at the four decimals of the money type.
            const Currency m = Currency::fromString(text.trimmed(), &ok);
            if (ok) return m.toDouble();
            const double d = text.toDouble(&ok);
            // For text that Currency does not accept but that is a number: 12.34567 is scaled to
            // 123456.7, rounded to 123457 and returned as 12.3457. What is not a number stays
            // text.
            return ok ? QVariant(std::round(d * 10000.0) / 10000.0) : QVariant(text);
        }
        default:
            return text;
        }
    }

    // Reads a text attribute of a result column. An attribute the driver does not support gives an
    // empty string, which callers take as not known. The length is held within the buffer, since
    // the driver reports the full length even when it cut the text.
    QString columnText(SQLHSTMT st, SQLUSMALLINT c, SQLUSMALLINT field)
    {
        QByteArray buf(1024, '\0');
        SQLSMALLINT len = 0;
        if (!SQL_SUCCEEDED(SQLColAttribute(st, c, field, buf.data(), SQLSMALLINT(buf.size()), &len, nullptr)))
            return QString();
        return QString::fromUtf8(buf.constData(), std::clamp<int>(len, 0, buf.size() - 1));
    }

    // Describes the columns and then reads the remaining rows into memory, so the statement can be
    // freed as soon as this returns. The two lists, when asked for, run parallel to the columns.
    // Catalogue calls pass null for them.
    RecordsetPtr fetch(SQLHSTMT st, SQLSMALLINT nc, const QString& shown, QStringList* baseTables, QStringList* baseColumns)
    {
        QVector<ColumnInfo> cols;
        QVector<ValueKind> kinds;
        if (baseTables) baseTables->clear();
        if (baseColumns) baseColumns->clear();
        for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(nc); ++c) {
            QByteArray name(512, '\0');
            SQLSMALLINT nameLen = 0, sqlType = 0, digits = 0, nullable = SQL_NULLABLE_UNKNOWN;
            SQLULEN size = 0;
            check(SQLDescribeCol(st, c, reinterpret_cast<SQLCHAR*>(name.data()), SQLSMALLINT(name.size()), &nameLen,
                                 &sqlType, &size, &digits, &nullable),
                  SQL_HANDLE_STMT, st, shown, QStringLiteral("SQLDescribeCol"));
            ColumnInfo info;
            info.name = QString::fromUtf8(name.constData(), std::clamp<int>(nameLen, 0, name.size() - 1));
            QString base;
            int declaredSize = -1;
            bool identity = false;
            splitTypeName(columnText(st, c, SQL_DESC_TYPE_NAME), &base, &declaredSize, &identity);
            info.declaredType = base;
            info.typeFound();
            SQLLEN autoUnique = SQL_FALSE;
            SQLColAttribute(st, c, SQL_DESC_AUTO_UNIQUE_VALUE, nullptr, 0, nullptr, &autoUnique);
            info.autoIncrement = identity || autoUnique == SQL_TRUE;
            info.nullable = nullable != SQL_NO_NULLS;
            QString table = columnText(st, c, SQL_DESC_BASE_TABLE_NAME);
            if (table.isEmpty()) table = columnText(st, c, SQL_DESC_TABLE_NAME);
            // A width in the type name comes first. Otherwise the reported size serves for
            // character types, unless it is 1073741824 or more, which drivers use for text without
            // a limit. On SQLite a column that belongs to no table gets no size, as an expression
            // declares none.
            if (declaredSize > 0) info.size = declaredSize;
            else if (isCharType(sqlType) && info.isText() && (!sqlite || !table.isEmpty()) && size < (1u << 30))
                info.size = int(size);
            // SQLite's expressions take the type of their first value, named as the embedded provider does.
            if (sqlite && table.isEmpty() && info.declaredType == QLatin1String("DOUBLE")) info.declaredType = QStringLiteral("FLOAT");
            cols.append(info);
            // Uses the name as split, in upper case; the renaming to FLOAT above affects what
            // callers see and not how the values are read.
            kinds.append(valueKind(sqlType, base, digits, sqlite));
            if (baseTables) baseTables->append(table);
            if (baseColumns) baseColumns->append(columnText(st, c, SQL_DESC_BASE_COLUMN_NAME));
        }
        QVector<QVector<QVariant>> rows;
        for (;;) {
            const SQLRETURN r = SQLFetch(st);
            if (r == SQL_NO_DATA) break;
            check(r, SQL_HANDLE_STMT, st, shown, QStringLiteral("SQLFetch"));
            QVector<QVariant> row;
            row.reserve(nc);
            // Columns count from 1 in ODBC and from 0 in kinds, hence the c - 1.
            for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(nc); ++c) row.append(readValue(st, c, kinds[c - 1], shown));
            rows.append(row);
        }
        return std::make_shared<Recordset>(std::move(cols), std::move(rows));
    }

    // --- catalogue ------------------------------------------------------------------------------

    QList<ColumnInfo> catalogColumns(const QString& table)
    {
        requireOpen();
        const auto [schemaAsked, name] = tableParts(table);
        // The key is built from the bare parts, so "dbo.T" and "[DBO].[t]" share the entry
        // "DBO.T". "T" without a schema has an entry of its own.
        const QString key = (schemaAsked.isEmpty() ? name : schemaAsked + QLatin1Char('.') + name).toUpper();
        const auto hit = columnCache.constFind(key);
        if (hit != columnCache.constEnd()) return *hit;

        const QString shown = QStringLiteral("SQLColumns %1").arg(table);
        QList<ColumnInfo> out;
        QString schema, exactName;
        {
            StatementHandle st;
            st.h = allocStatement(shown);
            QByteArray s = schemaAsked.toUtf8(), n = name.toUtf8();
            q->cuentaSentencia();
            check(SQLColumns(st, nullptr, 0, schemaAsked.isEmpty() ? nullptr : reinterpret_cast<SQLCHAR*>(s.data()),
                             schemaAsked.isEmpty() ? 0 : SQL_NTS, reinterpret_cast<SQLCHAR*>(n.data()), SQL_NTS, nullptr, 0),
                  SQL_HANDLE_STMT, st, shown, QStringLiteral("SQLColumns"));
            SQLSMALLINT nc = 0;
            SQLNumResultCols(st, &nc);
            const RecordsetPtr rs = fetch(st, nc, shown, nullptr, nullptr);
            bool first = true;
            for (const auto& row : rs->rows()) {
                // The name is a search pattern ('_' matches any character): keep the table asked for,
                // and only the first schema that holds it.
                const QString rowSchema = row.value(1).toString();
                const QString rowTable = row.value(2).toString();
                if (rowTable.compare(name, Qt::CaseInsensitive) != 0) continue;
                if (first) {
                    schema = rowSchema;
                    exactName = rowTable;
                    first = false;
                } else if (rowSchema != schema) {
                    continue;
                }
                ColumnInfo c;
                c.name = row.value(3).toString();
                // The positions follow the result ODBC defines for SQLColumns, counted from 0: 1
                // schema, 2 table, 3 column, 4 SQL type, 5 type name, 6 size and 10 nullability.
                const int sqlType = row.value(4).toInt();
                QString base;
                int declaredSize = -1;
                bool identity = false;
                splitTypeName(row.value(5).toString(), &base, &declaredSize, &identity);
                c.declaredType = base;
                c.typeFound();
                const qlonglong colSize = row.value(6).toLongLong();
                if (declaredSize > 0) c.size = declaredSize;
                else if (isCharType(SQLSMALLINT(sqlType)) && !sqlite && colSize > 0 && colSize < (1 << 30)) c.size = int(colSize);
                c.nullable = row.value(10).toInt() != SQL_NO_NULLS;
                c.autoIncrement = identity;
                out.append(c);
            }
        }
        // Returning before the insert below keeps an unknown name out of the cache, so the next
        // call asks again.
        if (out.isEmpty()) return out;
        {
            StatementHandle st;
            st.h = allocStatement(shown);
            // SQLPrimaryKeys takes plain names and no patterns, so it is asked with the schema and
            // spelling that the catalogue gave, not with those of the caller.
            QByteArray s = schema.toUtf8(), n = exactName.toUtf8();
            q->cuentaSentencia();
            const SQLRETURN r = SQLPrimaryKeys(st, nullptr, 0, schema.isEmpty() ? nullptr : reinterpret_cast<SQLCHAR*>(s.data()),
                                               schema.isEmpty() ? 0 : SQL_NTS, reinterpret_cast<SQLCHAR*>(n.data()), SQL_NTS);
            // The keys are optional: if the driver cannot tell them, the columns are returned
            // without key flags, and editTarget then finds rows by their values.
            if (SQL_SUCCEEDED(r)) {
                SQLSMALLINT nc = 0;
                SQLNumResultCols(st, &nc);
                const RecordsetPtr rs = fetch(st, nc, shown, nullptr, nullptr);
                for (const auto& row : rs->rows())
                    for (ColumnInfo& c : out)
                        if (c.name.compare(row.value(3).toString(), Qt::CaseInsensitive) == 0) c.primaryKey = true;
            }
        }
        if (sqlite) {
            // A single INTEGER key is SQLite's row number, numbered by the engine.
            int keys = 0;
            for (const ColumnInfo& c : out) keys += c.primaryKey ? 1 : 0;
            for (ColumnInfo& c : out)
                if (keys == 1 && c.primaryKey && c.declaredType == QLatin1String("INTEGER")) c.autoIncrement = true;
        }
        columnCache.insert(key, out);
        return out;
    }

    // The declared type the translation asks for ("VARCHAR", "MONEY" ...), as the embedded provider
    // answers it; empty when unknown.
    QString declaredType(const QString& table, const QString& column)
    {
        try {
            for (const ColumnInfo& c : catalogColumns(table))
                if (c.name.compare(column, Qt::CaseInsensitive) == 0)
                    return c.declaredType;
        } catch (const ProgramError&) {
            // An unknown type only means no text rewrite; the statement itself reports real faults.
        }
        return QString();
    }

    // --- editable recordsets --------------------------------------------------------------------

    struct EditTarget {
        // Names the table that changes are written to. Empty means the result cannot be edited.
        // The lists below have one entry for each recordset column, so an index into the recordset
        // is valid in them too.
        QString table;
        QStringList baseNames;  // per recordset column; empty for a column that is not the table's
        QVector<ColumnInfo> columns; // per recordset column, as the table declares it
        QVector<int> keyColumns;     // recordset columns that find a row
    };

    // Writes a value as an SQL literal. Binary depends on the target: the bytes 0A FF are X'0aff'
    // on SQLite and 0x0aff on a server. Types without a case of their own go as quoted text.
    QString literal(const QVariant& v) const
    {
        if (!v.isValid() || v.isNull()) return QStringLiteral("NULL");
        // Currency is a registered type without a constant to switch on, so it is tested first.
        // Its own text keeps the four decimals exact instead of passing through a double.
        if (v.metaType() == QMetaType::fromType<Currency>()) return v.value<Currency>().toString();
        switch (v.metaType().id()) {
        case QMetaType::Bool:
            return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
        case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
        case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
            return v.toString();
        case QMetaType::Double: case QMetaType::Float: {
            const double d = v.toDouble();
            // Infinity and NaN have no literal in SQL and are written as NULL. Other values use
            // the shortest digits that read back as the same double, so 0.1 is written as 0.1.
            if (!std::isfinite(d)) return QStringLiteral("NULL");
            return QString::number(d, 'g', QLocale::FloatingPointShortest);
        }
        case QMetaType::QDateTime:
            return SqlQuote(v.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
        case QMetaType::QDate:
            return SqlQuote(v.toDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("T00:00:00"));
        case QMetaType::QTime:
            return SqlQuote(v.toTime().toString(QStringLiteral("HH:mm:ss")));
        case QMetaType::QByteArray: {
            const QString hex = QString::fromLatin1(v.toByteArray().toHex());
            return sqlite ? QStringLiteral("X'%1'").arg(hex) : QStringLiteral("0x%1").arg(hex);
        }
        default:
            return SqlQuote(v.toString());
        }
    }

    // Builds the WHERE that finds the row as it was read. It uses the original values, so a row
    // whose key was just edited is still found by its old key.
    QString condition(const EditTarget& t, const RecordsetChange& c) const
    {
        QStringList parts;
        for (int i : t.keyColumns) {
            const QVariant& v = c.original.value(i);
            const QString col = quoteName(t.baseNames[i]);
            // A comparison with NULL using = matches no row, so Null columns need IS NULL. With ID
            // 5 and an empty Name the result is "ID = 5 AND Name IS NULL".
            parts << (v.isNull() ? col + QStringLiteral(" IS NULL") : col + QStringLiteral(" = ") + literal(v));
        }
        return parts.join(QStringLiteral(" AND "));
    }

    // Sends one change of an editable recordset. It goes through the provider's execute, so on
    // SQLite it is translated and it takes part in an open transaction like any other statement.
    void write(const EditTarget& t, const RecordsetChange& c)
    {
        const QString table = quoteTable(t.table);
        if (c.kind == RecordsetChange::Insert) {
            QStringList names, values;
            for (int i = 0; i < t.baseNames.size(); ++i) {
                // Columns not filled in are left out instead of being sent as NULL, so the table's
                // defaults and automatic numbers apply. With nothing filled in, the DEFAULT VALUES
                // form is used.
                if (t.baseNames[i].isEmpty() || !c.changed.value(i)) continue;
                names << quoteName(t.baseNames[i]);
                values << literal(c.current.value(i));
            }
            const QString sql = names.isEmpty()
                                    ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                                    : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                          .arg(table, names.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
            q->execute(sql);
            return;
        }
        if (t.keyColumns.isEmpty())
            throw ProgramError(3251, QStringLiteral("El recordset no admite actualizaciones: no hay columnas que ubiquen la fila."),
                               kSource);
        QString sql;
        if (c.kind == RecordsetChange::Update) {
            QStringList sets;
            for (int i = 0; i < t.baseNames.size(); ++i) {
                if (t.baseNames[i].isEmpty() || !c.changed.value(i)) continue;
                sets << quoteName(t.baseNames[i]) + QStringLiteral(" = ") + literal(c.current.value(i));
            }
            // Without changed columns of the table there is nothing to send, and a SET without
            // assignments is not valid SQL.
            if (sets.isEmpty()) return;
            sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table, sets.join(QStringLiteral(", ")), condition(t, c));
        } else {
            sql = QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, condition(t, c));
        }
        // No row matched: it was deleted, or a value in the condition has changed since it was
        // read. This is how a concurrent change is noticed.
        if (q->execute(sql) == 0)
            raiseOwn(ErrRowNotFound,
                     QStringLiteral("No se encuentra la fila para su actualizacion. Algunos valores pueden haber "
                                    "cambiado desde su ultima lectura."),
                     sql, QStringLiteral("HY000"));
    }

    // Decides whether a result can be edited and how its rows are found again. The table comes
    // from the columns' origins and, when the driver gives none, from the first FROM in the text.
    // A result with columns from two tables gives an empty target.
    EditTarget editTarget(const QString& sql, const Result& res)
    {
        EditTarget t;
        for (const QString& bt : res.baseTables) {
            if (bt.isEmpty()) continue;
            if (t.table.isEmpty()) t.table = bt;
            else if (t.table.compare(bt, Qt::CaseInsensitive) != 0) return EditTarget(); // a join: not editable
        }
        if (t.table.isEmpty()) {
            static const QRegularExpression from(QStringLiteral("\\bFROM\\s+((?:\\[[^\\]]+\\]|[\\w#@$]+)(?:\\.(?:\\[[^\\]]+\\]|[\\w#@$]+))*)"),
                                                 QRegularExpression::CaseInsensitiveOption);
            const auto m = from.match(sql);
            if (m.hasMatch()) t.table = m.captured(1);
        }
        if (t.table.isEmpty()) return t;
        const QList<ColumnInfo> tableCols = catalogColumns(t.table);
        if (tableCols.isEmpty()) {
            t.table.clear();
            return t;
        }
        const auto& rsCols = res.rs->columns();
        QVector<int> pkSeen;
        int pkCount = 0;
        for (const ColumnInfo& tc : tableCols) pkCount += tc.primaryKey ? 1 : 0;
        for (int i = 0; i < rsCols.size(); ++i) {
            // An alias does not prevent editing: the column's origin is looked up, and the alias
            // only when no origin was given.
            QString baseName = res.baseColumns.value(i);
            if (baseName.isEmpty()) baseName = rsCols[i].name;
            const QString bt = res.baseTables.value(i);
            const ColumnInfo* found = nullptr;
            for (const ColumnInfo& tc : tableCols)
                if (tc.name.compare(baseName, Qt::CaseInsensitive) == 0) found = &tc;
            // A column that is not the table's, such as an expression, still gets an empty entry,
            // so that the lists stay in step with the recordset. write skips the entries without a
            // name.
            if (!found || (!bt.isEmpty() && bt.compare(t.table, Qt::CaseInsensitive) != 0)) {
                t.baseNames << QString();
                t.columns << ColumnInfo();
                continue;
            }
            t.baseNames << found->name;
            t.columns << *found;
            if (found->primaryKey) pkSeen << i;
        }
        // The key serves only when the result holds all its columns. With key A and B and just A
        // selected, pkSeen has 1 entry against a pkCount of 2, and A alone could match several
        // rows.
        if (pkCount > 0 && pkSeen.size() == pkCount) {
            t.keyColumns = pkSeen;
        } else {
            // No key in the rows: the row is found by every value it had, floats and binaries aside
            // unless nothing else is there.
            QVector<int> exact, all;
            for (int i = 0; i < t.baseNames.size(); ++i) {
                if (t.baseNames[i].isEmpty()) continue;
                all << i;
                const int ado = t.columns[i].adoType();
                if (!isRealColumn(t.columns[i]) && ado != 205) exact << i;
            }
            t.keyColumns = exact.isEmpty() ? all : exact;
        }
        return t;
    }
};

OdbcProvider::OdbcProvider() : d(std::make_shared<Impl>(this)) {}

OdbcProvider::~OdbcProvider()
{
    // Disconnects here instead of waiting for the last reference, since a write in progress can
    // hold one for a moment. An open transaction is rolled back but, unlike in close(), the
    // rollback hooks are not run.
    d->disconnect();
}

// Lists the names of the drivers that the ODBC driver manager knows. It uses an environment of its
// own, so no connection is needed. If the environment cannot be created the list is empty.
QStringList OdbcProvider::InstalledDrivers()
{
    QStringList out;
    SQLHENV env = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) return out;
    // The driver manager requires the version to be declared before other calls on the
    // environment.
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLCHAR name[512];
    SQLCHAR attrs[2048];
    SQLSMALLINT nameLen = 0, attrLen = 0;
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    while (SQL_SUCCEEDED(SQLDrivers(env, direction, name, sizeof name, &nameLen, attrs, sizeof attrs, &attrLen))) {
        out << QString::fromUtf8(reinterpret_cast<const char*>(name));
        direction = SQL_FETCH_NEXT;
    }
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return out;
}

// Closes what was open, connects and finds out what kind of database answered. On failure after
// the connection handle exists, everything allocated is released, so the provider is left closed.
void OdbcProvider::open(const ConnectionParams& params)
{
    close();
    m_errors.clear();
    QString cs;
    try {
        cs = OdbcConnectionString::Build(params);
    } catch (const ProgramError& e) {
        m_errors = {ProviderErrorInfo{e.number(), 0, QStringLiteral("01S00"), e.description()}};
        throw;
    }
    const QString what = QStringLiteral("SQLDriverConnect");
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &d->env)))
        d->raise({}, QString(), QStringLiteral("SQLAllocHandle"));
    SQLSetEnvAttr(d->env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, d->env, &d->dbc))) {
        // The diagnostics live in the environment that disconnect frees, so they are read first.
        const auto recs = diagnostics(SQL_HANDLE_ENV, d->env);
        d->disconnect();
        d->raise(recs, QString(), QStringLiteral("SQLAllocHandle"));
    }
    // This limit applies to the connecting itself, so it has to be set before SQLDriverConnect.
    if (params.loginTimeoutSeconds > 0)
        SQLSetConnectAttr(d->dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN(params.loginTimeoutSeconds)), 0);
    // Known before connecting, so that a refused SQLite file reads as the embedded provider's error.
    d->sqlite = OdbcConnectionString::TargetsSqlite(params);
    QByteArray text = cs.toUtf8();
    SQLCHAR out[2048];
    SQLSMALLINT outLen = 0;
    const SQLRETURN r = SQLDriverConnect(d->dbc, nullptr, reinterpret_cast<SQLCHAR*>(text.data()), SQLSMALLINT(text.size()),
                                         out, sizeof out, &outLen, SQL_DRIVER_NOPROMPT);
    // The connection text holds the password: it never goes into an error.
    text.fill('\0');
    std::fill(std::begin(out), std::end(out), SQLCHAR(0));
    if (!SQL_SUCCEEDED(r)) {
        const auto recs = diagnostics(SQL_HANDLE_DBC, d->dbc);
        try {
            // raise comes before disconnect because it reads the sqlite flag to choose the error
            // mapping, and disconnect resets it.
            d->raise(recs, QString(), what);
        } catch (...) {
            d->disconnect();
            throw;
        }
    }
    d->connected = true;
    // Asked again once connected: with a connection text of the caller's own, the name the driver
    // reports can reveal SQLite where the parameters did not.
    d->sqlite = d->infoText(SQL_DBMS_NAME).contains(QLatin1String("SQLite"), Qt::CaseInsensitive)
                || OdbcConnectionString::TargetsSqlite(params);
    d->database = params.database.isEmpty() ? d->infoText(SQL_DATABASE_NAME) : params.database;
    // An embedded file counts as the file, whichever provider reaches it.
    cuentaPara(d->sqlite ? d->database : QStringLiteral("odbc:") + params.server + u'/' + d->database);
    if (d->sqlite) {
        // A plain pointer is enough in the callback: the translator belongs to the Impl and is
        // destroyed with it or in disconnect.
        Impl* impl = d.get();
        d->translator = std::make_unique<TSqlTranslator>(
            [impl](const QString& table, const QString& column) { return impl->declaredType(table, column); },
            d->database);
        try {
            // The same rules as the embedded provider: foreign keys are enforced.
            Impl::Result res;
            // Sent with runStatement and not with execute, so that it skips the translator. SQLite
            // keeps this setting per connection, which is why it is repeated at each open.
            d->runStatement(QStringLiteral("PRAGMA foreign_keys = ON"), QStringLiteral("PRAGMA foreign_keys = ON"), res, false);
        } catch (...) {
            close();
            throw;
        }
    }
}

void OdbcProvider::close()
{
    // Taken before disconnect sets the depth to 0. The hooks run afterwards, when the connection
    // is already closed, so work bound to a rollback cannot use it.
    const bool enTransaccion = d->txDepth > 0;
    d->disconnect();
    if (enTransaccion) runAfterRollback();
}

bool OdbcProvider::isOpen() const
{
    return d->connected;
}

long OdbcProvider::execute(const QString& sql)
{
    // Returns the rows affected by all statements of the text together: an UPDATE of 3 rows
    // followed by a DELETE of 2 gives 5. Rows of a SELECT in the text are not fetched.
    Impl::Result res;
    d->run(sql, res, false);
    return res.affected;
}

RecordsetPtr OdbcProvider::query(const QString& sql)
{
    Impl::Result res;
    d->run(sql, res, true);
    // A text that returns no columns gives an empty recordset and not a null pointer.
    return res.rs ? res.rs : std::make_shared<Recordset>();
}

// Like query, but changes to the recordset are written back to its table. If no single table can
// be found, the same recordset is returned without being made editable.
RecordsetPtr OdbcProvider::queryEditable(const QString& sql)
{
    Impl::Result res;
    d->run(sql, res, true);
    if (!res.rs) return std::make_shared<Recordset>();
    const Impl::EditTarget target = d->editTarget(sql, res);
    if (target.table.isEmpty()) return res.rs;
    // The recordset may outlive the provider. A strong pointer here would keep the Impl alive with
    // an owner pointer that no longer leads anywhere; with a weak one, the write reports a closed
    // connection instead. The target is copied into the callback.
    std::weak_ptr<Impl> weak = d;
    res.rs->makeEditable(target.table, [weak, target](const RecordsetChange& c) {
        const auto impl = weak.lock();
        if (!impl)
            throw ProgramError(ErrClosed, QStringLiteral("No se permite realizar la operacion si el objeto esta cerrado."),
                               kSource);
        impl->requireOpen(); // closed since it was read
        impl->write(target, c);
    });
    return res.rs;
}

void OdbcProvider::beginTransaction()
{
    m_errors.clear();
    d->begin(QStringLiteral("BEGIN TRANSACTION"));
}

void OdbcProvider::commitTransaction()
{
    m_errors.clear();
    d->commit(QStringLiteral("COMMIT TRANSACTION"));
}

void OdbcProvider::rollbackTransaction()
{
    m_errors.clear();
    d->rollback(QStringLiteral("ROLLBACK TRANSACTION"));
}

bool OdbcProvider::inTransaction() const
{
    return d->txDepth > 0;
}

// Sends a list of statements as one text with its own transaction, so that they take a single
// trip. When that form does not fit, the base class does the work. The fallbacks come before
// anything is sent, so no statement runs twice.
void OdbcProvider::enviaTransaccion(const QList<SentenciaLote>& sentencias)
{
    // Inside a transaction of the caller, or with work bound to its commit, it goes as enviaLote.
    if (d->txDepth > 0 || transactionHooks().beforeCommit || transactionHooks().afterCommit
        || transactionHooks().afterRollback) {
        DbProvider::enviaTransaccion(sentencias);
        return;
    }
    d->requireOpen();
    m_errors.clear();
    // Each statement as it would go alone (on SQLite translated), its values written in.
    QStringList partes;
    for (const SentenciaLote& s : sentencias) {
        // There are no bound parameters in a joined text, so the values are written into the
        // statement. An entry marked as text goes as it is.
        const QString texto = s.texto ? s.sql : SqlConValores(s.sql, s.valores);
        const OdbcBatch::Plan plan = OdbcBatch::Split(texto);
        for (const OdbcBatch::Part& part : plan.parts) {
            // A transaction statement of its own would end or nest this one.
            if (part.kind != OdbcBatch::Kind::Sql || plan.whole) {
                DbProvider::enviaTransaccion(sentencias);
                return;
            }
            if (!d->sqlite) {
                partes << part.text;
                continue;
            }
            for (const QString& stmt : d->translator->translate(part.text)) {
                if (OdbcBatch::StatementKind(stmt) != OdbcBatch::Kind::Sql) {
                    DbProvider::enviaTransaccion(sentencias);
                    return;
                }
                partes << stmt;
            }
        }
    }
    if (partes.isEmpty()) return;
    // On SQLite, statements A and B give "BEGIN IMMEDIATE; A; B; COMMIT;", where IMMEDIATE takes
    // the write lock at the start and not at the first write. On a server XACT_ABORT makes a
    // run-time error end the batch and undo the transaction; it is turned off at the end because
    // it lasts for the session.
    const QString texto = d->sqlite
        ? QStringLiteral("BEGIN IMMEDIATE;\n") + partes.join(QStringLiteral(";\n")) + QStringLiteral(";\nCOMMIT;")
        : QStringLiteral("SET XACT_ABORT ON;\nBEGIN TRANSACTION;\n") + partes.join(QStringLiteral(";\n"))
            + QStringLiteral(";\nCOMMIT TRANSACTION;\nSET XACT_ABORT OFF;");
    Impl::Result res;
    try {
        // Sent with runStatement because run would take the transaction statements out again.
        // txDepth therefore stays at 0 and inTransaction() does not see this transaction.
        d->runStatement(texto, texto, res, false);
    } catch (...) {
        // What the batch began and did not end is undone (on the server its failure did already).
        if (d->connected) {
            Impl::Result nada;
            try {
                d->runStatement(d->sqlite ? QStringLiteral("ROLLBACK") : QStringLiteral("IF @@TRANCOUNT > 0 ROLLBACK TRANSACTION"),
                                texto, nada, false);
            } catch (...) {
            }
            if (!d->sqlite) {
                // The failed batch stopped before its last line, so the session setting is put
                // back apart. Failures of this clean-up are swallowed so that the original
                // exception is the one rethrown.
                try {
                    d->runStatement(QStringLiteral("SET XACT_ABORT OFF"), texto, nada, false);
                } catch (...) {
                }
            }
        }
        throw;
    }
}

QVariant OdbcProvider::lastIdentity()
{
    d->requireOpen();
    m_errors.clear();
    // Both forms answer for this connection and whatever table was inserted into last, so it
    // should be asked right after the insert. It goes through runStatement, without translation or
    // catalogue lookups that would come in between.
    const QString sql = d->sqlite ? QStringLiteral("SELECT last_insert_rowid()") : QStringLiteral("SELECT @@IDENTITY");
    Impl::Result res;
    d->runStatement(sql, sql, res, true);
    if (!res.rs || res.rs->recordCount() == 0) return QVariant();
    const QVariant id = res.rs->rows().first().value(0);
    // SQLite answers 0 when the connection inserted nothing; the server answers Null.
    if (d->sqlite && id.toLongLong() == 0) return QVariant();
    return id;
}

// Lists tables and views by name alone, without the schema, so a name present in two schemas
// appears twice.
QStringList OdbcProvider::tableNames()
{
    d->requireOpen();
    m_errors.clear();
    const QString shown = QStringLiteral("SQLTables");
    StatementHandle st;
    st.h = d->allocStatement(shown);
    QByteArray types("TABLE,VIEW");
    cuentaSentencia();
    d->check(SQLTables(st, nullptr, 0, nullptr, 0, nullptr, 0, reinterpret_cast<SQLCHAR*>(types.data()), SQL_NTS),
             SQL_HANDLE_STMT, st, shown, shown);
    SQLSMALLINT nc = 0;
    SQLNumResultCols(st, &nc);
    const RecordsetPtr rs = d->fetch(st, nc, shown, nullptr, nullptr);
    QStringList out;
    for (const auto& row : rs->rows()) {
        // Positions 1 and 2, counted from 0, are the schema and the name in the result ODBC
        // defines for SQLTables.
        const QString schema = row.value(1).toString();
        const QString name = row.value(2).toString();
        // The server's own catalogue views and SQLite's bookkeeping tables are not the program's.
        if (schema.compare(QLatin1String("sys"), Qt::CaseInsensitive) == 0
            || schema.compare(QLatin1String("INFORMATION_SCHEMA"), Qt::CaseInsensitive) == 0
            || name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
            continue;
        out << name;
    }
    return out;
}

// An unknown table gives an empty list. The answer can come from the cache, which is emptied on
// closing and when a statement run through this connection contains CREATE, ALTER or DROP.
QList<ColumnInfo> OdbcProvider::columns(const QString& table)
{
    m_errors.clear();
    return d->catalogColumns(table);
}

bool OdbcProvider::targetIsSqlite() const
{
    // Meaningful while open: disconnect sets it back to false.
    return d->sqlite;
}

QString OdbcProvider::databaseName() const
{
    return d->database;
}
