#pragma once

#include <QSet>
#include <QVector>

#include <functional>
#include <QStringList>

#include "DbProvider.h"
#include "ProgramError.h"

struct sqlite3;
struct sqlite3_value;
class TSqlTranslator;

// The embedded database: SQLite through its C API. Statements are T-SQL and go through the
// translation; executeNative/queryNative take plain SQLite SQL (schema, fixtures, tools).
// On its own connection NOCASE ignores case (accented letters too) and trailing blanks, and LIKE,
// UPPER and LOWER know accented letters. Columns declared MONEY read back as doubles rounded to
// four decimals. An editable recordset writes through the provider that opened it, so it must not
// outlive it.
class SqliteProvider : public DbProvider {
public:
    SqliteProvider();
    ~SqliteProvider() override;

    QString providerName() const override { return QStringLiteral("SQLite"); }
    void open(const ConnectionParams& params) override;
    void close() override;
    bool isOpen() const override;

    long execute(const QString& sql) override;
    RecordsetPtr query(const QString& sql) override;
    RecordsetPtr queryEditable(const QString& sql) override;
    RecordsetPtr queryInto(const QString& sql, LectorFilas& lector) override;
    // Prepared once per text and run with the values bound.
    long execute(const QString& sql, const QVariantList& Valores) override;
    RecordsetPtr query(const QString& sql, const QVariantList& Valores) override;
    RecordsetPtr queryEditable(const QString& sql, const QVariantList& Valores) override;
    RecordsetPtr queryInto(const QString& sql, const QVariantList& Valores, LectorFilas& lector) override;

    QList<ResultadoLote> enviaLote(const QList<SentenciaLote>& sentencias, bool abre, bool confirma) override;

    void beginTransaction() override;
    void commitTransaction() override;
    void rollbackTransaction() override;
    bool inTransaction() const override;

    QVariant lastIdentity() override;

    QStringList tableNames() override;
    QList<ColumnInfo> columns(const QString& table) override;
    void setCommandTimeout(int seconds) override;
    int valoresPorSentencia() const override;

    bool targetIsSqlite() const override { return true; }
    QString databaseName() const override { return m_path; }

    // The page cache's size in KiB (64 MiB unless set): a connection that reads little of a file
    // it writes in bulk keeps a smaller one.
    void setPageCacheKib(int kib);

    // Whether each transaction that changed something leaves its mark for a COMMIT reported failed
    // (true unless set). A connection whose writes carry a record of their own that tells whether
    // they landed (a point of sale's record of the entries applied) goes without: such a failure
    // is then told as of unknown outcome.
    void setMarcaConfirmacion(bool si);

    // What an UPDATE of a table's rows keeps up besides the rows: the columns its indexes hold
    // (upper case; `todas` where an index holds an expression, whose columns the engine does not
    // tell) and the text of each trigger on it. Read once with the catalogue.
    struct Mantenimiento {
        QSet<QString> indexadas;
        bool todas = false;
        QStringList disparadores;
    };
    Mantenimiento mantenimiento(const QString& table);

    // Whether the database path still names the very file (device and inode) this connection
    // opened: false once it was deleted or replaced, when the connection would go on writing
    // into a file nobody can read any more. True for a database without a file of its own.
    bool sameFileAsOpened() const;

    void executeNative(const QString& sqliteSql);
    RecordsetPtr queryNative(const QString& sqliteSql);
    // queryNative with its rows given to `lector` as they are read, none kept.
    RecordsetPtr queryNativeInto(const QString& sqliteSql, LectorFilas& lector);
    // One statement of plain SQLite SQL with `valores` bound to its marks: prepared once and kept,
    // so that a statement run again with other values is not read again. The write's count of rows.
    RecordsetPtr queryNative(const QString& sqliteSql, const QVariantList& valores);
    RecordsetPtr queryNativeInto(const QString& sqliteSql, const QVariantList& valores, LectorFilas& lector);
    long executeNative(const QString& sqliteSql, const QVariantList& valores);
    sqlite3* handle() const;

    // The arguments of a call to a function of the program's own (defineFuncion): each read as
    // the connection reads a column's value, an amount's where the definition marks it so (as a
    // MONEY column's), when it is asked for.
    class ArgumentosFuncion {
    public:
        ArgumentosFuncion(sqlite3_value** valores, int n, const QVector<bool>& dinero)
            : m_valores(valores), m_n(n), m_dinero(dinero)
        {
        }
        int size() const { return m_n; }
        QVariant operator[](int i) const;
        // An argument taken as an integer, as the engine converts it (0 for a Null or a text
        // that is not one): no value is made for it.
        qint64 entero(int i) const;
        // An argument's stored kind, and a number's value as the engine holds it (a real's as
        // stored, an integer's as its own): what a check of many values a row reads without a
        // value made for each.
        enum class Tipo { Nulo, Entero, Real, Texto, Blob };
        Tipo tipo(int i) const;
        double real(int i) const;
        // A text argument's characters (a Null's none).
        QString texto(int i) const;

    private:
        sqlite3_value** m_valores;
        int m_n;
        const QVector<bool>& m_dinero;
    };
    using FuncionPropia = std::function<QVariant(const ArgumentosFuncion&)>;
    // A function of the program's own that this connection's statements call by name with
    // `argumentos` arguments: its result goes into the statement as a bound value would, and a
    // ProgramError it raises fails the statement. Defining the name again replaces the function
    // (the statements prepared with it stay good); an empty one fails every call.
    void defineFuncion(const QString& nombre, int argumentos, const QVector<bool>& dinero, FuncionPropia f);

    // The translation this connection applies (procedure stand-ins are registered on it).
    TSqlTranslator& translator() { return *m_translator; }
    // Forgets the cached catalogue (after schema changes made behind the provider's back).
    void refreshCatalogue();

private:
    QStringList traduce(const QString& sql);
    // The statement with its marks numbered for the values (raises when they do not match).
    QString conMarcas(const QString& sql, const QVariantList& Valores);
    long runBatch(const QStringList& statements, const QString& original, RecordsetPtr* rs,
                  const QVariantList* valores = nullptr);
    // The native queries' one road: `valores` bound where given, the rows to `lector` where given.
    RecordsetPtr leeNativa(const QString& sqliteSql, const QVariantList* valores, LectorFilas* lector);
    long runOne(const QString& statement, const QString& original, RecordsetPtr* rs,
                const QVariantList* valores = nullptr);
    long runPrepared(void* stmt, const QString& word, const QString& original, RecordsetPtr* rs,
                     const QVariantList* valores, void* columnas = nullptr);
    void liga(void* stmt, const QVariantList* valores, const QString& original, void* kept = nullptr);
    RecordsetPtr editable(RecordsetPtr rs, const QString& sql);
    RecordsetPtr fetch(void* stmt, const QString& statement, void* columnas = nullptr);
    [[noreturn]] void raise(int code, const QString& message, const QString& statement);
    [[noreturn]] void raise(const ProgramError& e);
    void requireOpen(const QString& statement);
    void writeChange(const RecordsetChange& change);
    struct FormaCambio;
    const FormaCambio& forma(const QString& tabla, const QStringList& campos);
    void planCambio(const FormaCambio& f, const RecordsetChange& c, QString* sql, QVector<int>* valores);
    QString declaredType(const QString& table, const QString& column);
    bool isView(const QString& name);
    void setPageCache() const;
    void ponModoDiario(const QString& ruta);
    bool marcaConfirmacion();
    enum class Verdad { Grabada, NoGrabada, Desconocida };
    Verdad verdadDeConfirmacion();
    // The engine's statements and write transactions counted for ConteoSentencias::SetEnBiblioteca.
    static int trazaBiblioteca(unsigned tipo, void* yo, void* sentencia, void* x);
    static int walBiblioteca(void* yo, sqlite3* db, const char* base, int paginas);

    sqlite3* m_db = nullptr;
    QString m_path;
    // The reader of the query under way (queryInto), taken by its rows' fetch.
    LectorFilas* m_lector = nullptr;
    std::unique_ptr<TSqlTranslator> m_translator;
    // (further private state is the provider's own)
    struct Impl;
    std::unique_ptr<Impl> d;
};

// A value written as an SQLite literal: NULL, numbers with ".", texts and dates (ISO
// 'yyyy-mm-ddThh:mm:ss') between apostrophes with inner apostrophes doubled.
QString SqliteLiteral(const QVariant& value);
// Whether the literal of a number (SqliteLiteral) reads back in SQLite as an integer, told without
// writing it out: a whole number whose shortest form is its digits, within the integers' range.
// The integer in `n`. False for a fraction, an exponent form, digits past the range, NaN.
bool LiteralEsEntero(double d, qint64* n);
