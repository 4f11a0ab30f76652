#pragma once

#include <algorithm>
#include <cmath>

#include "ConteoSentencias.h"
#include "Recordset.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

// One error of the provider's error collection, as the suite's code reads it.
struct ProviderErrorInfo {
    long number = 0;     // ADO error number (E_FAIL for statement errors)
    long nativeError = 0; // the server's own number: 2627, 547, 515, 207, 209, 8152, 11 ...
    QString sqlState;
    QString description; // the server's wording, with the embedded engine's text after it
};

// Server error numbers that callers test.
namespace NativeError {
constexpr long LockTimeout = 1222;   // the write lock was not freed within the wait
constexpr long Deadlock = 1205;
constexpr long ReadOnly = 3906;
constexpr long DiskFull = 1105;
constexpr long FileIo = 823;        // the file could not be read or written
constexpr long FileCorrupt = 824;   // the file is damaged
constexpr long UniqueKey = 2627;
constexpr long ForeignKey = 547;
constexpr long NotNull = 515;
constexpr long InvalidColumn = 207;
constexpr long AmbiguousColumn = 209;
constexpr long InvalidObject = 208;
constexpr long Truncation = 8152;
constexpr long Syntax = 102;
constexpr long ConnectionLost = 11;
} // namespace NativeError

// What a provider needs to open a connection.
struct ConnectionParams {
    enum class Kind { Sqlite, Odbc } kind = Kind::Sqlite;
    QString database;   // SQLite: the file path (or ":memory:"); ODBC: the database name
    QString server;
    QString user;
    QString password;
    QString driver;     // ODBC driver name ("FreeTDS", "SQLite3" ...)
    QString odbcConnectionString; // when set, used as is for SQLDriverConnect
    int loginTimeoutSeconds = 5;
    // The TDS version FreeTDS speaks ("7.4"); empty: the driver's own choice, which leaves the
    // login time-out unarmed while it probes the server.
    QString tdsVersion;
};

// Takes the rows of a query as they are read, none of them kept: `columnas` with the result's
// columns, then `fila` with each row's values (as a recordset would hold them, valid for the call
// only). A statement run again (a batch's later SELECT) starts with `columnas` again: the reader
// keeps only the rows after the last one.
//
// A reader may take some columns as the engine holds them (`crudas`, asked after `columnas`, true
// for each such column): `fila` then gets those as ValorCrudo, their QVariant left unset, and may
// make a value's QVariant by ValorCrudo::Variante where it needs one. A provider that cannot tell
// its values so gives every column as a QVariant, with `crudos` null.
struct ValorCrudo {
    enum class Tipo : unsigned char { Nulo, Entero, Real, Texto, Otro };
    Tipo tipo = Tipo::Nulo;
    bool dinero = false;      // a money column's value, which a recordset holds as its amount
    qint64 entero = 0;
    double real = 0;
    const char* bytes = nullptr; // a text's UTF-8, or another kind's bytes, valid for the call only
    int largo = 0;
    // The value as a recordset holds it.
    QVariant Variante() const;
    // A money column's real number as a recordset holds it: rounded to four decimals.
    static double Monto(double v) { return std::round(v * 10000.0) / 10000.0; }
};

class LectorFilas {
public:
    virtual ~LectorFilas() = default;
    virtual void columnas(const QVector<ColumnInfo>& columnas) = 0;
    virtual const QVector<bool>* crudas() const { return nullptr; }
    virtual void fila(const QVariant* valores, int n) = 0;
    virtual void fila(const QVariant* valores, const ValorCrudo* crudos, int n)
    {
        (void)crudos;
        fila(valores, n);
    }
};

// One statement of a batch, its values apart as execute(sql, Valores) takes them.
struct SentenciaLote {
    QString sql;
    QVariantList valores;
    // A ready batch, run as execute(sql) runs it: it binds nothing and gives no rows.
    bool texto = false;
};
// What one statement of a batch gave: a SELECT's rows; a write's records affected.
struct ResultadoLote {
    RecordsetPtr filas;
    long afectadas = 0;
};

// Work bound to the end of a connection's outermost transaction: beforeCommit runs inside it just
// before its COMMIT (what it raises rolls the transaction back and goes up to the committer);
// afterCommit once the transaction landed; afterRollback once it was undone, by the program or by
// the engine itself.
struct TransactionHooks {
    std::function<void()> beforeCommit;
    std::function<void()> afterCommit;
    std::function<void()> afterRollback;
};

// The small interface behind which every database the program reaches sits.
// Statements are the program's T-SQL; a provider whose target is SQLite translates them.
// Failures raise ProgramError carrying the first provider error; the full list stays in errors().
class DbProvider {
public:
    virtual ~DbProvider() = default;

    virtual QString providerName() const = 0;
    virtual void open(const ConnectionParams& params) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    // Runs a statement or a batch of statements; returns the records affected (the sum over the
    // batch). A batch that opened a transaction and fails is rolled back before the error is raised.
    virtual long execute(const QString& sql) = 0;
    // Runs a query (a batch whose last statement is a SELECT); the rows are fetched whole.
    virtual RecordsetPtr query(const QString& sql) = 0;
    // Same, with the recordset made editable on the single table it reads.
    virtual RecordsetPtr queryEditable(const QString& sql) = 0;
    // Same, with the rows handed to `lector` as they are read instead of kept: the recordset
    // returned has the result's columns and no rows. A failure raises as query does, after the
    // rows read before it were handed over.
    virtual RecordsetPtr queryInto(const QString& sql, LectorFilas& lector);
    // The same with the statement's values apart: each "?" outside literals and names stands for
    // the next of Valores, which lands exactly as its literal would. A provider that binds runs one
    // prepared statement for every text; the others write the values in as literals.
    virtual long execute(const QString& sql, const QVariantList& Valores);
    virtual RecordsetPtr query(const QString& sql, const QVariantList& Valores);
    virtual RecordsetPtr queryEditable(const QString& sql, const QVariantList& Valores);
    // queryInto with the values bound the same way.
    virtual RecordsetPtr queryInto(const QString& sql, const QVariantList& Valores, LectorFilas& lector);

    // Runs the statements in turn, their values bound, and gives each one's result: `abre` begins
    // the transaction before them (as beginTransaction), `confirma` commits it after them (as
    // commitTransaction). A provider that can hands the whole over as one request (the embedded
    // engine runs it in-process); the others send each part as it would go alone. A statement
    // refused raises as execute does, its text the error's statement, and a transaction the batch
    // began is rolled back first.
    virtual QList<ResultadoLote> enviaLote(const QList<SentenciaLote>& sentencias, bool abre, bool confirma);
    // The statements (writes, none of them reading rows) as one transaction of their own, begun and
    // committed with them: in one request where the provider can (a server takes them as one batch
    // text), else as enviaLote sends them. A statement refused raises, and nothing of them stays.
    virtual void enviaTransaccion(const QList<SentenciaLote>& sentencias) { enviaLote(sentencias, true, true); }

    // A write transaction takes the write lock as it begins, waiting for another connection's
    // to be freed as long as the command time-out; a lock not freed by then is asked about
    // (setLockWaitQuestion) or raised as the server's lock time-out (1222).
    virtual void beginTransaction() = 0;
    virtual void commitTransaction() = 0;
    virtual void rollbackTransaction() = 0;
    virtual bool inTransaction() const = 0;

    void setTransactionHooks(TransactionHooks hooks) { m_hooks = std::move(hooks); }
    const TransactionHooks& transactionHooks() const { return m_hooks; }
    // Asked, with no transaction open, when the write lock was not freed within the wait: true
    // waits again; false raises the lock error numbered ErrNumber::AlreadyTold (the operator
    // heard of it).
    void setLockWaitQuestion(std::function<bool()> ask) { m_lockWaitQuestion = std::move(ask); }
    // Told once, with no transaction open (the one open is undone first), when a statement finds
    // the connection's file damaged; it may end the program. Once told, every later fault of the
    // damaged file and every write transaction is refused numbered ErrNumber::AlreadyTold: the
    // program keeps to reading what can still be read.
    void setDamageNotice(std::function<void()> tell) { m_damageNotice = std::move(tell); }
    // A wait for another connection's write lock the operator sees: `progress` is called about
    // every tenth of a second with the milliseconds waited (the window is painted meanwhile), and
    // with -1 when the wait is over; the question (setLockWaitQuestion) comes after `seconds`, or
    // the command time-out when that is shorter.
    void setLockWaitProgress(std::function<void(int)> progress, int seconds)
    {
        m_lockWaitProgress = std::move(progress);
        m_lockWaitSeconds = seconds;
    }

    virtual QVariant lastIdentity() = 0;

    // Catalogue.
    virtual QStringList tableNames() = 0;          // tables and views
    virtual QList<ColumnInfo> columns(const QString& table) = 0; // empty when the table is unknown
    // The most values one statement may carry apart: the server takes 2,100 parameters in one
    // statement (a little is left for the statement's own); SQLite's limit is set when it is built.
    virtual int valoresPorSentencia() const { return 2000; }
    virtual void setCommandTimeout(int seconds) { m_commandTimeout = seconds; }
    int commandTimeout() const { return m_commandTimeout; }

    // True when statements end on SQLite (and so go through the T-SQL translation).
    virtual bool targetIsSqlite() const = 0;
    virtual QString databaseName() const = 0;

    const QList<ProviderErrorInfo>& errors() const { return m_errors; }
    void clearErrors() { m_errors.clear(); }
    // The list as a caller kept it from an earlier failure (a script's, after its rollback ran).
    void setErrors(const QList<ProviderErrorInfo>& errors) { m_errors = errors; }

    // Statements this connection sent since it was made or reset: on a server each is a round trip
    // (a statement or a batch as handed over, a transaction's start or end, a row an editable
    // recordset writes, a catalogue read). Every connection to the database adds to its count in
    // ConteoSentencias as well.
    quint64 sentenciasEnviadas() const { return m_enviadas; }
    void reiniciaSentencias() { m_enviadas = 0; }
    // The calls made while one lives count as one request: work a caller hands an in-process
    // engine at once (a delivery to an embedded point of sale), as one request would carry it.
    class UnaPeticion;

protected:
    // The database the connection's statements are counted for (set by open).
    void cuentaPara(const QString& base) { m_contador = ConteoSentencias::Para(base); }
    // The count of the database the connection reaches (none before open).
    ConteoSentencias::Contador* contador() const { return m_contador.get(); }
    // One statement sent.
    void cuentaSentencia()
    {
        ++m_enviadas;
        if (m_contador) ConteoSentencias::Enviada(*m_contador);
    }
    // The bytes a request to a server carried (its text, values and all).
    void cuentaBytes(quint64 n)
    {
        if (m_contador) ConteoSentencias::BytesEnviados(*m_contador, n);
    }
    // One request to the engine, counted once however many of the provider's own calls serve it
    // (a batch that begins a transaction, an editable query, the catalogue read for a statement).
    class Envio {
    public:
        explicit Envio(DbProvider& p) : m_p(p)
        {
            if (m_p.m_envios++ == 0) m_p.cuentaSentencia();
        }
        ~Envio() { --m_p.m_envios; }
        Envio(const Envio&) = delete;
        Envio& operator=(const Envio&) = delete;

    private:
        DbProvider& m_p;
    };
    // The hooks, each when set; a hook's own failure is the caller's (beforeCommit) or dropped.
    void runBeforeCommit();
    void runAfterCommit();
    void runAfterRollback();
    bool asksLockWait() const { return bool(m_lockWaitQuestion); }
    bool askLockWait() const { return m_lockWaitQuestion && m_lockWaitQuestion(); }
    bool showsLockWait() const { return bool(m_lockWaitProgress); }
    void showLockWait(int ms) const
    {
        if (m_lockWaitProgress) m_lockWaitProgress(ms);
    }
    // How long a write waits for a lock before the question, in milliseconds.
    int lockWaitBeforeAsking() const
    {
        const int s = m_lockWaitProgress && m_lockWaitSeconds > 0 ? std::min(m_lockWaitSeconds, m_commandTimeout)
                                                                  : m_commandTimeout;
        return std::max(1, s) * 1000;
    }
    bool tellsDamage() const { return bool(m_damageNotice); }
    void tellDamage() const
    {
        if (m_damageNotice) m_damageNotice();
    }

    QList<ProviderErrorInfo> m_errors;
    int m_commandTimeout = 45;

private:
    quint64 m_enviadas = 0;
    int m_envios = 0;
    std::shared_ptr<ConteoSentencias::Contador> m_contador;
    TransactionHooks m_hooks;
    std::function<bool()> m_lockWaitQuestion;
    std::function<void()> m_damageNotice;
    std::function<void(int)> m_lockWaitProgress;
    int m_lockWaitSeconds = 0;
};

class DbProvider::UnaPeticion {
public:
    explicit UnaPeticion(DbProvider& p) : m_envio(p) {}

private:
    Envio m_envio;
};

using DbProviderPtr = std::shared_ptr<DbProvider>;

// Opens the right provider for the connection parameters.
DbProviderPtr CreateProvider(const ConnectionParams& params);
