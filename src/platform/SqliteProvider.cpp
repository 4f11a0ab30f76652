#include "SqliteProvider.h"

#include "IdentidadArchivo.h"
#include "SqliteComun.h"
#include "SqliteFunctions.h"
#include "SqliteProviderImpl.h"

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

#include <sqlite3.h>

#include "Currency.h"
#include "Quoting.h"
#include "SqliteErrors.h"
#include "TSqlTranslator.h"
#include "VolcadoWal.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <list>
#include <new>
#include <optional>
#include <utility>

// The provider's own work: opening and closing the connection (the journal mode, the page cache),
// translating, preparing, binding and running statements and fetching their rows, the batch,
// transactions with the check of a commit the engine reports failed, and the catalogue. How SQLite
// compares text as the server does is SqliteFunctions.cpp's; editable recordsets' writes are
// SqliteEditable.cpp's; the schema and its width checks are SqliteSchema.cpp's.

using namespace SqliteComun;

namespace {

// ---- statements ---------------------------------------------------------------------------

// "VARCHAR(50)" -> "VARCHAR", 50; "NUMERIC(15,2)" -> "NUMERIC", 0
void splitType(const QString& declared, QString* base, int* size)
{
    const QString t = declared.trimmed().toUpper();
    const int lp = t.indexOf(u'(');
    *base = (lp < 0 ? t : t.left(lp)).trimmed();
    *size = 0;
    if (lp >= 0 && base->contains(QLatin1String("CHAR"))) *size = t.mid(lp + 1).section(u')', 0, 0).section(u',', 0, 0).trimmed().toInt();
}

QString firstWord(const QString& s)
{
    int i = 0;
    while (i < s.size() && s[i].isSpace()) ++i;
    int j = i;
    while (j < s.size() && s[j].isLetter()) ++j;
    // The words every statement of a run begins with are given as they are kept, not made anew.
    static const QString comunes[] = {QStringLiteral("SELECT"), QStringLiteral("INSERT"), QStringLiteral("UPDATE"),
                                      QStringLiteral("DELETE"), QStringLiteral("SAVEPOINT"), QStringLiteral("RELEASE")};
    const QStringView palabra = QStringView(s).mid(i, j - i);
    for (const QString& c : comunes)
        if (palabra.compare(c, Qt::CaseInsensitive) == 0) return c;
    return palabra.toString().toUpper();
}

// Whether a script may change what the catalogue holds (a definition, an attached file, or a
// rollback that undoes one): the rows it writes do not, and the catalogue stays as read.
bool mayChangeCatalogue(const QString& sql)
{
    static const QRegularExpression words(QStringLiteral("\\b(CREATE|ALTER|DROP|ATTACH|DETACH|ROLLBACK|VACUUM|PRAGMA)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    return words.match(sql).hasMatch();
}

} // namespace

QString SqliteLiteral(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return QStringLiteral("NULL");
    if (v.userType() == qMetaTypeId<Currency>()) return v.value<Currency>().toString();
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::Short: case QMetaType::Char:
    case QMetaType::SChar: case QMetaType::Long:
        return QString::number(v.toLongLong());
    case QMetaType::UInt: case QMetaType::ULongLong: case QMetaType::UShort: case QMetaType::UChar:
    case QMetaType::ULong:
        return QString::number(v.toULongLong());
    case QMetaType::Double: case QMetaType::Float: {
        const double d = v.toDouble();
        if (!std::isfinite(d)) return QStringLiteral("NULL");
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    case QMetaType::QDate: return SqlQuote(v.toDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("T00:00:00"));
    case QMetaType::QDateTime: return SqlQuote(v.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
    case QMetaType::QTime: return SqlQuote(v.toTime().toString(QStringLiteral("HH:mm:ss")));
    case QMetaType::QByteArray: return QStringLiteral("X'") + QString::fromLatin1(v.toByteArray().toHex()) + u'\'';
    default: return SqlQuote(v.toString());
    }
}

namespace {
// Below this every whole number is a double exactly, and its shortest digits are its own.
constexpr std::int64_t kEnteroExacto = std::int64_t(1) << 53;

int cifras(std::uint64_t n)
{
    int c = 1;
    while (n >= 10) {
        n /= 10;
        ++c;
    }
    return c;
}

// Whether SQLite reads a literal as an integer: an optional minus and digits only, within the
// integers' range; the integer in `n`.
bool leeEntero(const QString& lit, qint64* n)
{
    if (lit.isEmpty()) return false;
    for (qsizetype k = lit.startsWith(u'-') ? 1 : 0; k < lit.size(); ++k)
        if (!lit[k].isDigit()) return false;
    bool ok = false;
    *n = lit.toLongLong(&ok);
    return ok;
}
} // namespace

bool LiteralEsEntero(double d, qint64* n)
{
    if (!std::isfinite(d) || d != std::trunc(d)) return false;
    if (std::fabs(d) >= double(kEnteroExacto)) return leeEntero(SqliteLiteral(d), n);
    // The shortest form is the shorter of the digits and the exponent form ("1.2e+07": the
    // significant digits, a point when more than one, "e+" and at least two digits), the digits
    // when both are as long.
    const std::int64_t v = std::int64_t(d);
    const std::uint64_t a = std::uint64_t(v < 0 ? -v : v);
    *n = v;
    if (a == 0) return true;
    const int largo = cifras(a);
    int ceros = 0;
    for (std::uint64_t r = a; r % 10 == 0; r /= 10) ++ceros;
    const int significativas = largo - ceros;
    const int exponente = std::max(2, cifras(std::uint64_t(largo - 1)));
    return largo <= significativas + (significativas > 1 ? 1 : 0) + 2 + exponente;
}

namespace {

// Puts a value where SQLite takes it as it holds its literal once it has read it: the literal's
// text (SqliteLiteral) read back as SQLite's parser reads it (NULL, a text, a blob, an integer, or
// a real when the digits carry a point or an exponent or overflow an integer), so that a bound
// value and the same value written inline land alike, type included. `d` is where it goes: a
// statement's mark (Marca) or a function's result (Resultado).
template <typename Destino>
int ponValor(const Destino& d, const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return d.nulo();
    switch (v.typeId()) {
    case QMetaType::QString: return d.texto(v.toString().toUtf8());
    // An integer's literal is its digits, which SQLite reads back as the same integer.
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::Short: case QMetaType::Char:
    case QMetaType::SChar: case QMetaType::Long:
        return d.entero(v.toLongLong());
    case QMetaType::Bool: return d.entero(v.toBool() ? 1 : 0);
    case QMetaType::Double: {
        // A number whose literal SQLite reads as an integer goes as that integer; any other (a
        // fraction, an exponent form, digits past the integers' range) as the same real.
        const double x = v.toDouble();
        if (!std::isfinite(x)) return d.nulo();
        qint64 n = 0;
        if (LiteralEsEntero(x, &n)) return d.entero(n);
        return d.real(x);
    }
    default:
        if (v.userType() == qMetaTypeId<Currency>()) {
            // An amount's literal is its digits with at most four decimals: a whole one reads back
            // as the integer, any other as the nearest real to the amount, which is its value
            // divided by the scale wherever both are exact.
            const std::int64_t raw = v.value<Currency>().raw();
            if (raw % Currency::Scale == 0) return d.entero(raw / Currency::Scale);
            if (raw > -kEnteroExacto && raw < kEnteroExacto) return d.real(double(raw) / Currency::Scale);
        }
        break;
    }
    const QString lit = SqliteLiteral(v);
    if (lit == QLatin1String("NULL")) return d.nulo();
    if (lit.startsWith(u'\'')) return d.texto(lit.mid(1, lit.size() - 2).replace(QLatin1String("''"), QLatin1String("'")).toUtf8());
    if (lit.startsWith(QLatin1String("X'"))) return d.blob(QByteArray::fromHex(lit.mid(2, lit.size() - 3).toLatin1()));
    bool entero = !lit.isEmpty();
    for (qsizetype k = lit.startsWith(u'-') ? 1 : 0; k < lit.size() && entero; ++k) entero = lit[k].isDigit();
    if (entero) {
        bool ok = false;
        const qlonglong n = lit.toLongLong(&ok);
        if (ok) return d.entero(n);
    }
    return d.real(lit.toDouble());
}

// A statement's mark.
struct Marca {
    sqlite3_stmt* st;
    int i;
    int nulo() const { return sqlite3_bind_null(st, i); }
    int entero(qint64 n) const { return sqlite3_bind_int64(st, i, n); }
    int real(double x) const { return sqlite3_bind_double(st, i, x); }
    int texto(const QByteArray& u) const { return sqlite3_bind_text(st, i, u.constData(), int(u.size()), SQLITE_TRANSIENT); }
    int blob(const QByteArray& b) const { return sqlite3_bind_blob(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT); }
};

// A function's result.
struct Resultado {
    sqlite3_context* ctx;
    int nulo() const { return sqlite3_result_null(ctx), SQLITE_OK; }
    int entero(qint64 n) const { return sqlite3_result_int64(ctx, n), SQLITE_OK; }
    int real(double x) const { return sqlite3_result_double(ctx, x), SQLITE_OK; }
    int texto(const QByteArray& u) const { return sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT), SQLITE_OK; }
    int blob(const QByteArray& b) const { return sqlite3_result_blob(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT), SQLITE_OK; }
};

int ligaValor(sqlite3_stmt* st, int i, const QVariant& v) { return ponValor(Marca{st, i}, v); }

// A value as the connection reads a column's: `pon` takes a number or a blob (a MONEY column's
// real rounded as the recordset holds it, its integer as a real), `texto` a text's bytes, `nulo`
// a Null.
template <typename Pon, typename Texto, typename Nulo>
void leeValor(sqlite3_value* valor, bool dinero, Pon&& pon, Texto&& texto, Nulo&& nulo)
{
    switch (sqlite3_value_type(valor)) {
    case SQLITE_INTEGER: {
        const sqlite3_int64 v = sqlite3_value_int64(valor);
        if (dinero) pon(double(v));
        else pon(qlonglong(v));
        break;
    }
    case SQLITE_FLOAT: {
        const double v = sqlite3_value_double(valor);
        pon(dinero ? ValorCrudo::Monto(v) : v);
        break;
    }
    case SQLITE_TEXT:
        texto(reinterpret_cast<const char*>(sqlite3_value_text(valor)), sqlite3_value_bytes(valor));
        break;
    case SQLITE_BLOB: pon(QByteArray(static_cast<const char*>(sqlite3_value_blob(valor)), sqlite3_value_bytes(valor))); break;
    default: nulo(); break;
    }
}

// A value as the engine holds it, for a reader that takes it so (LectorFilas::crudas).
void ponCrudo(ValorCrudo& v, sqlite3_value* valor, bool dinero)
{
    v.dinero = dinero;
    switch (sqlite3_value_type(valor)) {
    case SQLITE_INTEGER:
        v.tipo = ValorCrudo::Tipo::Entero;
        v.entero = sqlite3_value_int64(valor);
        break;
    case SQLITE_FLOAT:
        v.tipo = ValorCrudo::Tipo::Real;
        v.real = sqlite3_value_double(valor);
        break;
    case SQLITE_TEXT:
        v.tipo = ValorCrudo::Tipo::Texto;
        v.bytes = reinterpret_cast<const char*>(sqlite3_value_text(valor));
        v.largo = sqlite3_value_bytes(valor);
        break;
    case SQLITE_BLOB:
        v.tipo = ValorCrudo::Tipo::Otro;
        v.bytes = static_cast<const char*>(sqlite3_value_blob(valor));
        v.largo = sqlite3_value_bytes(valor);
        break;
    default: v.tipo = ValorCrudo::Tipo::Nulo; break;
    }
}

// A long statement with its values written in (a thousand codes of a deletion) is met once: it is
// neither kept translated nor kept prepared, where it would hold its text and program for nothing.
bool deUnaVez(const QString& sql)
{
    return sql.size() > 4096 && !sql.contains(u'?');
}

// The statement's own kinds that a prepared statement can serve again (no definition, no pragma).
bool reutilizable(const QString& word)
{
    return word == QLatin1String("SELECT") || word == QLatin1String("INSERT") || word == QLatin1String("UPDATE")
        || word == QLatin1String("DELETE") || word == QLatin1String("REPLACE") || word == QLatin1String("WITH")
        || word == QLatin1String("SAVEPOINT") || word == QLatin1String("RELEASE");
}

// The marks "?" of a statement numbered "?1", "?2" ... so that the translation may move them.
QString numeraMarcadores(const QString& sql, int* marcas)
{
    int n = 0;
    const QString out = ReemplazaMarcadores(sql, [&n](int i) {
        n = i + 1;
        return QStringLiteral("?") + QString::number(i + 1);
    });
    *marcas = n;
    return out;
}

} // namespace

SqliteProvider::SqliteProvider() : m_translator(std::make_unique<TSqlTranslator>()), d(std::make_unique<Impl>())
{
    m_translator->setColumnTypeLookup([this](const QString& table, const QString& column) {
        return declaredType(table, column);
    });
    m_translator->setViewLookup([this](const QString& name) { return isView(name); });
}

SqliteProvider::~SqliteProvider()
{
    setTransactionHooks({});
    close();
}

void SqliteProvider::open(const ConnectionParams& params)
{
    // The program reads no memory statistics of the engine, which otherwise takes a process-wide
    // lock around every allocation. Possible only before the engine starts (later it is refused).
    static const int sinEstadisticas = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    Q_UNUSED(sinEstadisticas);
    close();
    m_errors.clear();
    d->danada = false;
    m_path = params.database;
    cuentaPara(m_path);
    d->abriendo = true;
    sqlite3* db = nullptr;
    // A connection serves the thread that opened it only, so it takes no lock of its own around
    // every call (each value of each fetched row paid for two).
    const int rc = sqlite3_open_v2(params.database.toUtf8().constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
        if (db) sqlite3_close(db);
        try {
            raise(rc, QStringLiteral("%1: %2").arg(msg, params.database), QString());
        } catch (...) {
            d->abriendo = false;
            throw;
        }
    }
    m_db = db;
    sqlite3_extended_result_codes(m_db, 1);
    if (ConteoSentencias::EnBibliotecaActivo())
        sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT | SQLITE_TRACE_PROFILE, &SqliteProvider::trazaBiblioteca, this);
    // In place of the engine's own hook, which checkpoints on the committing thread: the
    // checkpoint goes to the file's own thread (VolcadoWal).
    sqlite3_wal_hook(m_db, &SqliteProvider::walBiblioteca, this);
    // The open waits for a lock another connection holds on the file as long as a login may take
    // (a few seconds): a database in use is told as such, not after the whole command time-out.
    sqlite3_busy_timeout(m_db, std::max(1, std::min(params.loginTimeoutSeconds, m_commandTimeout)) * 1000);
    // A double-quoted name is always a name, as on the server: an unknown column must be error
    // 207, never silently read as a text constant.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    RegisterServerTextFunctions(m_db);
    try {
        // Reading the file's header tells a file that is not a database at once. The catalogue
        // itself (every table, view and trigger parsed) is read by the first statement that needs
        // it: a connection opened only to see that a database answers never pays for it.
        executeNative(QStringLiteral("PRAGMA foreign_keys = ON; PRAGMA schema_version;"));
        d->abriendo = false;
        ponModoDiario(params.database);
        d->pageCachePending = true;
    } catch (...) {
        d->abriendo = false;
        sqlite3_close(m_db);
        m_db = nullptr;
        throw;
    }
    sqlite3_busy_timeout(m_db, std::max(1, m_commandTimeout) * 1000);
    m_translator->setOwnDatabase(params.database);
    d->archivo = IdentidadArchivo::De(params.database);
}

int SqliteProvider::walBiblioteca(void* yo, sqlite3* db, const char* base, int paginas)
{
    auto* p = static_cast<SqliteProvider*>(yo);
    // A commit in WAL mode has let the write lock go when the engine calls its hook: a hold that
    // is being measured ends here, before any checkpoint.
    if (p->d->retieneDesde >= 0) {
        if (ConteoSentencias::Contador* contador = p->contador()) {
            const qint64 ahora =
                std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
            ConteoSentencias::Retuvo(*contador, ahora - p->d->retieneDesde);
        }
        p->d->retieneDesde = -1;
    }
    // The engine's own rule, a passive checkpoint once the log holds a thousand pages, run by the
    // file's thread: the writer's next transaction does not wait for it. A log the thread let grow
    // far is checkpointed here, as the engine would.
    if (paginas >= VolcadoWal::kPaginas
        && (paginas >= VolcadoWal::kPaginasEnLinea || !VolcadoWal::Pide(QString::fromUtf8(sqlite3_db_filename(db, base)))))
        sqlite3_wal_checkpoint_v2(db, base, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return SQLITE_OK;
}

int SqliteProvider::trazaBiblioteca(unsigned tipo, void* yo, void* sentencia, void* x)
{
    auto* p = static_cast<SqliteProvider*>(yo);
    ConteoSentencias::Contador* contador = p->contador();
    if (!contador) return 0;
    const auto ahora = [] {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };
    if (tipo == SQLITE_TRACE_STMT) {
        const char* texto = static_cast<const char*>(x);
        // A trigger's program is told as a comment: it is the statement's own work.
        if (texto && texto[0] == '-' && texto[1] == '-') return 0;
        ConteoSentencias::EjecutadaEnBiblioteca(*contador);
        if (p->d->retieneDesde < 0 && texto && qstrnicmp(texto, "BEGIN", 5) == 0) p->d->retieneDesde = ahora();
        return 0;
    }
    // The end of a statement: a transaction that ended with it is a hold of the file's lock.
    if (tipo == SQLITE_TRACE_PROFILE && p->d->retieneDesde >= 0
        && sqlite3_get_autocommit(sqlite3_db_handle(static_cast<sqlite3_stmt*>(sentencia)))) {
        ConteoSentencias::Retuvo(*contador, ahora() - p->d->retieneDesde);
        p->d->retieneDesde = -1;
    }
    return 0;
}

bool SqliteProvider::sameFileAsOpened() const
{
    if (!m_db) return false;
    if (m_path.isEmpty() || m_path == QLatin1String(":memory:") || m_path.startsWith(QLatin1String("file:")))
        return true;
    return d->archivo.MismoQue(IdentidadArchivo::De(m_path));
}

namespace {
// The journal mode the header of the connection's file says: bytes 18 and 19 are 2 for the
// shared-memory journal (WAL), 1 for the rollback journal; 0 when it cannot be read (a new file).
// Read through the engine's own handle of the file: a second handle of this process, once closed,
// would take away every lock the process holds on the file.
int modoEnCabecera(sqlite3* db)
{
    sqlite3_file* f = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &f) != SQLITE_OK || !f || !f->pMethods) return 0;
    unsigned char h[20] = {};
    if (f->pMethods->xRead(f, h, int(sizeof h), 0) != SQLITE_OK) return 0;
    return h[18] == h[19] ? h[18] : 0;
}
} // namespace

// Readers never wait for a writer where the engine allows it: a file on this machine's own disks
// is kept in WAL mode (once set, it stays with the file). A file reached over the network keeps
// the rollback journal, which is the only one the engine supports there. Changing the mode needs
// the file to itself: when another connection has it open the change is left to a later open.
void SqliteProvider::ponModoDiario(const QString& ruta)
{
    if (ruta.isEmpty() || ruta == QLatin1String(":memory:") || ruta.startsWith(QLatin1String("file:"))) return;
    const bool local = EnDiscoLocal(ruta);
    const int modo = modoEnCabecera(m_db);
    if (local ? modo == 2 : modo != 2) return;
    sqlite3_busy_timeout(m_db, 100);
    sqlite3_exec(m_db, local ? "PRAGMA journal_mode = WAL" : "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
}

// The page cache holds up to 64 MiB unless set otherwise (the default 2000 pages is less than one
// scan of a large article table, which then went back to the file for every page each time);
// SQLite drops it whenever another connection changes the file, so every read still sees the
// current data. Setting it reads the catalogue, so it waits for the first statement, which reads
// it anyway.
void SqliteProvider::setPageCache() const
{
    if (!m_db || !d->pageCachePending) return;
    d->pageCachePending = false;
    const QByteArray pragma = "PRAGMA cache_size = -" + QByteArray::number(d->pageCacheKib);
    sqlite3_exec(m_db, pragma.constData(), nullptr, nullptr, nullptr);
}

void SqliteProvider::setMarcaConfirmacion(bool si) { d->conMarcas = si; }

void SqliteProvider::setPageCacheKib(int kib)
{
    d->pageCacheKib = std::max(1, kib);
    // Already set by a statement: set again now.
    if (m_db && !d->pageCachePending) {
        d->pageCachePending = true;
        setPageCache();
    }
}

sqlite3* SqliteProvider::handle() const
{
    setPageCache();
    return m_db;
}

void SqliteProvider::close()
{
    if (!m_db) return;
    const bool enTransaccion = d->tranCount > 0;
    d->pageCachePending = false;
    d->olvidaSentencias();
    // A checkpoint the file's thread runs ends first: the engine's close then finds this one the
    // last connection, as before, and leaves the file whole with no log.
    VolcadoWal::Espera(QString::fromUtf8(sqlite3_db_filename(m_db, "main")));
    sqlite3_close_v2(m_db);
    for (auto& [nombre, f] : d->funciones) f->registrada = false;
    m_db = nullptr;
    d->tranCount = 0;
    d->escritura.termina();
    d->forgetCatalogue();
    // Closed inside a transaction: the engine undid it.
    if (enTransaccion) runAfterRollback();
}

void SqliteProvider::setCommandTimeout(int seconds)
{
    DbProvider::setCommandTimeout(seconds);
    // A statement waits this long for a lock held by another connection.
    if (m_db) sqlite3_busy_timeout(m_db, std::max(1, seconds) * 1000);
}

int SqliteProvider::valoresPorSentencia() const
{
    return m_db ? sqlite3_limit(m_db, SQLITE_LIMIT_VARIABLE_NUMBER, -1) : 999;
}

bool SqliteProvider::isOpen() const
{
    return m_db != nullptr;
}

void SqliteProvider::refreshCatalogue()
{
    d->forgetCatalogue();
}

void SqliteProvider::raise(int code, const QString& message, const QString& statement)
{
    // An I/O failure the system says was a full disk, or a file system that takes no writes, is
    // told as that: the engine reports some (the shared memory's, the journal's) as plain I/O.
    if ((code & 0xff) == SQLITE_IOERR && m_db) {
        const int sistema = sqlite3_system_errno(m_db);
        if (sistema == ENOSPC) code = SQLITE_FULL;
        else if (sistema == EROFS) code = SQLITE_READONLY;
    }
    ProviderErrorInfo info = MapSqliteError(code, message, statement, m_path, d->abriendo);
    const int primaria = code & 0xff;
    if ((primaria == SQLITE_CORRUPT || primaria == SQLITE_NOTADB) && !d->abriendo && tellsDamage()) {
        // A damaged file is told once, with nothing held: a transaction open is undone first.
        if (m_db && !sqlite3_get_autocommit(m_db)) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        if (d->tranCount > 0) {
            d->tranCount = 0;
            d->escritura.termina();
            runAfterRollback();
        }
        if (!std::exchange(d->danada, true)) tellDamage();
        info.number = ErrNumber::AlreadyTold;
        m_errors.append(info);
        throw ProgramError(info.number, info.description, providerName(), statement, info.nativeError, info.sqlState);
    }
    if (m_db && d->tranCount > 0 && sqlite3_get_autocommit(m_db)) d->finPorMotor = info;
    m_errors.append(info);
    throw ProgramError(info.number, info.description, providerName(), statement, info.nativeError, info.sqlState);
}

void SqliteProvider::raise(const ProgramError& e)
{
    ProviderErrorInfo info;
    info.number = e.number();
    info.nativeError = e.nativeError();
    info.sqlState = e.sqlState();
    info.description = e.description();
    m_errors.append(info);
    throw e;
}

void SqliteProvider::requireOpen(const QString& statement)
{
    if (!m_db) raise(SQLITE_MISUSE, QStringLiteral("the connection is closed"), statement);
}

namespace {
// The marks of a translated statement as bare "?" where they stand in their own order, ?1, ?2 ...
// each once: SQLite parses every numbered mark by looking its number up among those before it,
// which made a batch of thousands of values cost seconds to prepare; bare marks take the values
// in the same order. Any other statement is left as it is.
QString sinNumeros(const QString& s)
{
    if (!s.contains(u'?')) return s;
    QString out;
    out.reserve(s.size());
    int siguiente = 1;
    QChar cierre;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (!cierre.isNull()) {
            out += c;
            if (c == cierre) cierre = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') cierre = c;
        else if (c == u'[') cierre = u']';
        if (c != u'?' || i + 1 >= s.size() || !s.at(i + 1).isDigit()) {
            out += c;
            continue;
        }
        qsizetype j = i + 1;
        int numero = 0;
        while (j < s.size() && s.at(j).isDigit() && numero < 1000000) numero = numero * 10 + s.at(j++).digitValue();
        if (numero != siguiente++) return s;
        out += u'?';
        i = j - 1;
    }
    return out;
}
} // namespace

QStringList SqliteProvider::traduce(const QString& sql)
{
    // A change of the translation's settings makes the ones kept stale.
    if (d->versionTraducciones != m_translator->version()) {
        d->traducciones.clear();
        d->traduccionesLigadas.clear();
        d->versionTraducciones = m_translator->version();
    }
    QHash<QString, QStringList>& guardadas = sql.contains(u'?') ? d->traduccionesLigadas : d->traducciones;
    const auto it = guardadas.constFind(sql);
    if (it != guardadas.constEnd()) return *it;
    QStringList statements;
    try {
        statements = m_translator->translate(sql);
    } catch (const ProgramError& e) {
        raise(e);
    }
    for (QString& st : statements) st = sinNumeros(st);
    // A procedure's stand-in is the caller's own code: what it gives is not kept.
    if (deUnaVez(sql) || sql.contains(QLatin1String("EXEC"), Qt::CaseInsensitive)) return statements;
    // Statements with their values apart can be long (a thousand rows' marks): few are kept.
    if (guardadas.size() >= (&guardadas == &d->traducciones ? Impl::kTraducciones : Impl::kTraduccionesLigadas))
        guardadas.clear();
    guardadas.insert(sql, statements);
    return statements;
}

long SqliteProvider::execute(const QString& sql)
{
    const Envio envio(*this);
    m_errors.clear();
    requireOpen(sql);
    return runBatch(traduce(sql), sql, nullptr);
}

RecordsetPtr SqliteProvider::query(const QString& sql)
{
    const Envio envio(*this);
    m_errors.clear();
    requireOpen(sql);
    RecordsetPtr rs;
    runBatch(traduce(sql), sql, &rs);
    if (!rs) rs = std::make_shared<Recordset>();
    return rs;
}

namespace {
// Puts a reader in place for a span and the one before it back after it, however the span ends.
struct PonLector {
    LectorFilas*& lugar;
    LectorFilas* antes;
    PonLector(LectorFilas*& l, LectorFilas* nuevo) : lugar(l), antes(std::exchange(l, nuevo)) {}
    ~PonLector() { lugar = antes; }
    PonLector(const PonLector&) = delete;
    PonLector& operator=(const PonLector&) = delete;
};
} // namespace

RecordsetPtr SqliteProvider::queryInto(const QString& sql, LectorFilas& lector)
{
    const Envio envio(*this);
    m_errors.clear();
    requireOpen(sql);
    const QStringList sentencias = traduce(sql);
    // Only the fetch of the batch's last statement takes it (the others keep no rows).
    const PonLector puesto(m_lector, &lector);
    RecordsetPtr rs;
    runBatch(sentencias, sql, &rs);
    if (!rs) rs = std::make_shared<Recordset>();
    return rs;
}

QString SqliteProvider::conMarcas(const QString& sql, const QVariantList& Valores)
{
    // A statement that repeats has its marks numbered once for its text.
    auto it = d->numeradas.constFind(sql);
    if (it == d->numeradas.constEnd()) {
        if (d->numeradas.size() >= 256) d->numeradas.clear();
        int marcas = 0;
        QString out = numeraMarcadores(sql, &marcas);
        it = d->numeradas.insert(sql, {out, marcas});
    }
    if (it->second != Valores.size())
        raise(ProgramError(ErrNumber::ProviderFailure,
                           QStringLiteral("The statement has %1 parameters for %2 values.").arg(it->second).arg(Valores.size()),
                           QStringLiteral("SQLite"), sql));
    return it->first;
}

long SqliteProvider::execute(const QString& sql, const QVariantList& Valores)
{
    const Envio envio(*this);
    m_errors.clear();
    requireOpen(sql);
    return runBatch(traduce(conMarcas(sql, Valores)), sql, nullptr, &Valores);
}

RecordsetPtr SqliteProvider::query(const QString& sql, const QVariantList& Valores)
{
    const Envio envio(*this);
    m_errors.clear();
    requireOpen(sql);
    RecordsetPtr rs;
    runBatch(traduce(conMarcas(sql, Valores)), sql, &rs, &Valores);
    if (!rs) rs = std::make_shared<Recordset>();
    return rs;
}

RecordsetPtr SqliteProvider::queryInto(const QString& sql, const QVariantList& Valores, LectorFilas& lector)
{
    const Envio envio(*this);
    m_errors.clear();
    requireOpen(sql);
    const QStringList sentencias = traduce(conMarcas(sql, Valores));
    const PonLector puesto(m_lector, &lector);
    RecordsetPtr rs;
    runBatch(sentencias, sql, &rs, &Valores);
    if (!rs) rs = std::make_shared<Recordset>();
    return rs;
}

// The whole batch is one request: the engine runs it in-process. What a commit's hooks send is the
// program's own work after the batch, counted apart as it is after any commit.
QList<ResultadoLote> SqliteProvider::enviaLote(const QList<SentenciaLote>& sentencias, bool abre, bool confirma)
{
    if (sentencias.isEmpty() && !abre && !confirma) return {};
    const bool ganchos = transactionHooks().beforeCommit || transactionHooks().afterCommit;
    QList<ResultadoLote> out;
    {
        const Envio envio(*this);
        out = DbProvider::enviaLote(sentencias, abre, confirma && !ganchos);
    }
    if (confirma && ganchos) commitTransaction();
    return out;
}

// A script runs statement by statement; when it opened a transaction and a statement fails, the
// whole transaction is rolled back before the error goes up, so nothing of the script remains.
long SqliteProvider::runBatch(const QStringList& statements, const QString& original, RecordsetPtr* rs,
                              const QVariantList* valores)
{
    const int startLevel = d->tranCount;
    long total = 0;
    try {
        for (int i = 0; i < statements.size(); ++i) {
            const QString& s = statements[i];
            if (s == QLatin1String("BEGIN TRANSACTION")) beginTransaction();
            else if (s == QLatin1String("COMMIT TRANSACTION")) commitTransaction();
            else if (s == QLatin1String("ROLLBACK TRANSACTION")) rollbackTransaction();
            else total += runOne(s, original, rs && i == statements.size() - 1 ? rs : nullptr, valores);
        }
    } catch (...) {
        if (d->tranCount > startLevel || (d->tranCount > 0 && sqlite3_get_autocommit(m_db))) {
            if (!sqlite3_get_autocommit(m_db)) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
            d->tranCount = 0;
            d->escritura.termina();
            runAfterRollback();
        }
        throw;
    }
    return total;
}

namespace {
// Leaves a kept statement ready for its next use, holding no lock and no value.
struct Rearma {
    sqlite3_stmt* s;
    ~Rearma()
    {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
};

bool soloBlancos(const char* p, const char* end)
{
    for (; p < end; ++p)
        if (!(*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n' || *p == ';')) return false;
    return true;
}
} // namespace

namespace {
// The value each mark of a statement takes: "?N" the N-th, a mark without a number the next one;
// -1 for a mark of another kind, which no value fills.
QVector<int> marcasDe(sqlite3_stmt* st)
{
    const int n = sqlite3_bind_parameter_count(st);
    // A statement whose marks are all "?N" or all bare "?", and which names no value (no ':', '@'
    // or '$' anywhere), takes value k - 1 at mark k: told from its text at once, where asking
    // SQLite for each mark's name walks its list of names again (a batch of thousands of values
    // took seconds).
    bool conNumero = false, sinNumero = false, nombradas = false;
    for (const char* c = sqlite3_sql(st); c && *c; ++c) {
        if (*c == ':' || *c == '@' || *c == '$') nombradas = true;
        else if (*c == '?') (c[1] >= '0' && c[1] <= '9' ? conNumero : sinNumero) = true;
    }
    QVector<int> marcas(n);
    if (!nombradas && !(conNumero && sinNumero)) {
        for (int k = 0; k < n; ++k) marcas[k] = k;
        return marcas;
    }
    for (int k = 1; k <= n; ++k) {
        const char* nombre = sqlite3_bind_parameter_name(st, k);
        int i = k - 1;
        if (nombre && nombre[0] == '?' && nombre[1]) {
            int numero = 0;
            const char* c = nombre + 1;
            for (; *c >= '0' && *c <= '9' && numero < 1000000; ++c) numero = numero * 10 + (*c - '0');
            i = *c ? -1 : numero - 1;
        }
        marcas[k - 1] = i;
    }
    return marcas;
}
} // namespace

void SqliteProvider::liga(void* handle, const QVariantList* valores, const QString& original, void* kept)
{
    auto* st = static_cast<sqlite3_stmt*>(handle);
    // A kept statement's marks are read once: its text does not change.
    auto* guardadas = static_cast<Impl::Columnas*>(kept);
    QVector<int> propias;
    if (guardadas && !guardadas->marcasLeidas) {
        guardadas->marcas = marcasDe(st);
        guardadas->marcasLeidas = true;
    }
    if (!guardadas) propias = marcasDe(st);
    const QVector<int>& marcas = guardadas ? guardadas->marcas : propias;
    const int n = int(marcas.size());
    for (int k = 1; k <= n; ++k) {
        const int i = marcas[k - 1];
        if (!valores || i < 0 || i >= valores->size())
            raise(ProgramError(ErrNumber::ProviderFailure, QStringLiteral("No value for the parameter %1.").arg(k),
                               providerName(), original));
        if (ligaValor(st, k, valores->at(i)) != SQLITE_OK)
            raise(sqlite3_extended_errcode(m_db), QString::fromUtf8(sqlite3_errmsg(m_db)), original);
    }
}

long SqliteProvider::runPrepared(void* handle, const QString& word, const QString& original, RecordsetPtr* rs,
                                 const QVariantList* valores, void* columnas)
{
    auto* st = static_cast<sqlite3_stmt*>(handle);
    liga(st, valores, original, columnas);
    setPageCache();
    const sqlite3_int64 before = sqlite3_total_changes64(m_db);
    if (rs && (sqlite3_column_count(st) > 0 || !*rs)) {
        *rs = fetch(st, original, columnas);
    } else {
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE) raise(sqlite3_extended_errcode(m_db), QString::fromUtf8(sqlite3_errmsg(m_db)), original);
    }
    if (word == QLatin1String("INSERT") || word == QLatin1String("UPDATE") || word == QLatin1String("DELETE") ||
        word == QLatin1String("REPLACE")) {
        long n = long(sqlite3_changes64(m_db));
        // Writes to a view go through its INSTEAD OF triggers, which sqlite3_changes does not count.
        if (n == 0) n = long(sqlite3_total_changes64(m_db) - before);
        return n;
    }
    return 0;
}

long SqliteProvider::runOne(const QString& statement, const QString& original, RecordsetPtr* rs,
                            const QVariantList* valores)
{
    const QString word = firstWord(statement);
    // A single statement of the kinds that repeat runs prepared once, from the connection's kept ones.
    const bool repite = reutilizable(word) && !deUnaVez(statement);
    if (repite) {
        if (const Impl::Guardada* kept = d->toma(statement)) {
            const std::shared_ptr<Impl::Columnas> columnas = kept->columnas;
            const Rearma r{kept->st};
            return runPrepared(kept->st, word, original, rs, valores, columnas.get());
        }
    }
    const QByteArray utf8 = statement.toUtf8();
    const char* tail = utf8.constData();
    const char* end = tail + utf8.size();
    if (repite) {
        sqlite3_stmt* st = nullptr;
        const char* next = nullptr;
        const int rc = sqlite3_prepare_v3(m_db, tail, int(end - tail), SQLITE_PREPARE_PERSISTENT, &st, &next);
        if (rc != SQLITE_OK) raise(sqlite3_extended_errcode(m_db), QString::fromUtf8(sqlite3_errmsg(m_db)), original);
        if (st && soloBlancos(next, end)) {
            const std::shared_ptr<Impl::Columnas> columnas = d->guarda(statement, st).columnas;
            const Rearma r{st};
            return runPrepared(st, word, original, rs, valores, columnas.get());
        }
        sqlite3_finalize(st);
    }
    long total = 0;
    while (tail < end) {
        StmtGuard g;
        const char* next = nullptr;
        int rc = sqlite3_prepare_v2(m_db, tail, int(end - tail), &g.s, &next);
        if (rc != SQLITE_OK) raise(sqlite3_extended_errcode(m_db), QString::fromUtf8(sqlite3_errmsg(m_db)), original);
        tail = next;
        if (!g.s) continue; // blanks or a comment
        total += runPrepared(g.s, word, original, rs, valores);
    }
    if (word == QLatin1String("CREATE") || word == QLatin1String("ALTER") || word == QLatin1String("DROP") ||
        word == QLatin1String("ATTACH") || word == QLatin1String("DETACH"))
        d->forgetCatalogue();
    return total;
}

RecordsetPtr SqliteProvider::fetch(void* handle, const QString& statement, void* kept)
{
    auto* st = static_cast<sqlite3_stmt*>(handle);
    LectorFilas* const lector = m_lector;
    // The first step comes before the columns are read: a statement whose schema changed meanwhile
    // (a column added by another connection) is prepared again by it, and only then shows its columns.
    int rc = sqlite3_step(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        raise(sqlite3_extended_errcode(m_db), QString::fromUtf8(sqlite3_errmsg(m_db)), statement);
    const int n = sqlite3_column_count(st);
    auto* guardadas = static_cast<Impl::Columnas*>(kept);
    const int reprepara = guardadas ? sqlite3_stmt_status(st, SQLITE_STMTSTATUS_REPREPARE, 0) : 0;
    const bool vigentes = guardadas && guardadas->generacion == d->generacion && guardadas->reprepara == reprepara
        && guardadas->cols.size() == n;
    QVector<ColumnInfo> cols = vigentes ? guardadas->cols : QVector<ColumnInfo>(n);
    QVector<bool> money = vigentes ? guardadas->money : QVector<bool>(n, false);
    // The columns of a table come in its own order (SELECT *): each is looked for first where the
    // previous one was found.
    const char* lastTable = nullptr;
    QList<ColumnInfo> tableCols;
    qsizetype next = 0;
    for (int c = 0; c < n && !vigentes; ++c) {
        ColumnInfo& ci = cols[c];
        ci.name = QString::fromUtf8(sqlite3_column_name(st, c));
        const char* decl = sqlite3_column_decltype(st, c);
        const char* table = sqlite3_column_table_name(st, c);
        const char* origin = sqlite3_column_origin_name(st, c);
        const ColumnInfo* found = nullptr;
        if (table && origin) {
            if (!lastTable || qstrcmp(lastTable, table) != 0) {
                tableCols = columns(QString::fromUtf8(table));
                lastTable = table;
                next = 0;
            }
            const QString on = QString::fromUtf8(origin);
            if (next < tableCols.size() && tableCols.at(next).name == on) {
                found = &tableCols.at(next);
            } else {
                for (qsizetype i = 0; i < tableCols.size(); ++i)
                    if (tableCols.at(i).name.compare(on, Qt::CaseInsensitive) == 0) {
                        found = &tableCols.at(i);
                        break;
                    }
            }
            if (found) next = (found - tableCols.constData()) + 1;
        }
        if (found && decl) {
            // The table's own declaration, already split.
            ci.declaredType = found->declaredType;
            ci.size = found->size;
        } else if (decl) {
            splitType(QString::fromUtf8(decl), &ci.declaredType, &ci.size);
        }
        ci.typeFound();
        if (found) {
            ci.nullable = found->nullable;
            ci.primaryKey = found->primaryKey;
            ci.autoIncrement = found->autoIncrement;
        }
        money[c] = ci.isMoney() && decl;
    }
    if (guardadas && !vigentes) {
        guardadas->cols = cols;
        guardadas->indice = std::make_shared<const FieldNameIndex>(cols);
        guardadas->money = money;
        guardadas->generacion = d->generacion;
        guardadas->reprepara = reprepara;
    }
    if (lector) lector->columnas(cols);
    // The columns the reader takes as the engine holds them: their values are not made.
    const QVector<bool>* crudas = lector ? lector->crudas() : nullptr;
    if (crudas && crudas->size() != n) crudas = nullptr;
    std::vector<ValorCrudo> crudos(crudas ? size_t(n) : 0);
    QVector<QVector<QVariant>> rows;
    qsizetype leidas = 0;
    const bool* dinero = money.constData();
    // Texts repeated down a column (a supplier's name, a category) share one copy: each column
    // keeps the last two distinct texts it read, beside their bytes.
    struct Reciente {
        std::string bytes;
        QString texto;
        bool es(const char* t, size_t largo) const
        {
            return !texto.isNull() && bytes.size() == largo && std::memcmp(bytes.data(), t, largo) == 0;
        }
    };
    // Kept from the second row on: a lookup of one row makes no copies to share.
    std::vector<std::array<Reciente, 2>> recientes;
    // The row's values, each through `pon` into its cell (`nulo` for a Null).
    const auto leeFila = [&](QVariant* celda, auto pon, auto nulo) {
        for (int c = 0; c < n; ++c) {
            // The cell's value is taken once and read from there: the column routines look the
            // value up again at every call. The connection serves this thread only.
            sqlite3_value* valor = sqlite3_column_value(st, c);
            if (crudas && crudas->at(c)) {
                ponCrudo(crudos[size_t(c)], valor, dinero[c]);
                continue;
            }
            leeValor(
                valor, dinero[c], [&](auto&& v) { pon(celda + c, std::forward<decltype(v)>(v)); },
                [&](const char* t, int largo) {
                    if (recientes.empty()) {
                        pon(celda + c, QString::fromUtf8(t, largo));
                        return;
                    }
                    auto& r = recientes[size_t(c)];
                    if (!r[0].es(t, size_t(largo))) {
                        std::swap(r[0], r[1]);
                        if (!r[0].es(t, size_t(largo))) {
                            r[0].bytes.assign(t, size_t(largo));
                            r[0].texto = QString::fromUtf8(t, largo);
                        }
                    }
                    pon(celda + c, std::as_const(r[0].texto));
                },
                [&] { nulo(celda + c); });
        }
    };
    // Rows handed to a reader pass through one row: a column mostly keeps its type from row to
    // row, and each value is written over the one before in its place.
    QVector<QVariant> paso(lector ? n : 0);
    for (; rc == SQLITE_ROW; rc = sqlite3_step(st)) {
        if (recientes.empty() && leidas > 0) recientes.resize(size_t(std::max(n, 0)));
        ++leidas;
        if (lector) {
            leeFila(
                paso.data(), [](QVariant* c, auto&& v) { c->setValue(std::forward<decltype(v)>(v)); },
                [](QVariant* c) {
                    if (c->isValid()) *c = QVariant();
                });
            if (crudas) lector->fila(paso.constData(), crudos.data(), n);
            else lector->fila(paso.constData(), n);
            continue;
        }
        // The row is made whole as Nulls (many cells of a page are) and each other value is made
        // in the place of its Null, which holds nothing to release: a page is tens of thousands
        // of values, and appending them one by one checked the row's room at each.
        QVector<QVariant> row(n);
        leeFila(
            row.data(), [](QVariant* c, auto&& v) { new (c) QVariant(std::forward<decltype(v)>(v)); },
            [](QVariant*) {});
        rows.append(std::move(row));
    }
    if (rc != SQLITE_DONE) raise(sqlite3_extended_errcode(m_db), QString::fromUtf8(sqlite3_errmsg(m_db)), statement);
    // Expressions have no declared type: the first value tells it (of rows kept).
    for (int c = 0; c < n; ++c) {
        // Read through the constant form: the columns kept for the statement stay shared.
        if (!cols.at(c).declaredType.isEmpty()) continue;
        for (const auto& row : rows) {
            const QVariant& v = row[c];
            if (v.isNull()) continue;
            cols[c].declaredType = v.typeId() == QMetaType::LongLong ? QStringLiteral("INTEGER")
                                   : v.typeId() == QMetaType::Double  ? QStringLiteral("FLOAT")
                                   : v.typeId() == QMetaType::QByteArray ? QStringLiteral("BLOB")
                                                                         : QStringLiteral("VARCHAR");
            cols[c].typeFound();
            break;
        }
    }
    return std::make_shared<Recordset>(std::move(cols), std::move(rows), guardadas ? guardadas->indice : nullptr);
}

// A write transaction takes the write lock as it begins (IMMEDIATE): a deferred one that read
// first was refused at once, without any wait, when it came to write while another connection
// held the lock. Its reads then see what it writes on: nobody writes in between.
void SqliteProvider::beginTransaction()
{
    requireOpen(QStringLiteral("BEGIN TRANSACTION"));
    if (d->danada) {
        // Told damaged: the program keeps to reading.
        ProviderErrorInfo info = MapSqliteError(SQLITE_CORRUPT, QString(), QStringLiteral("BEGIN TRANSACTION"), m_path);
        info.number = ErrNumber::AlreadyTold;
        m_errors.append(info);
        throw ProgramError(info.number, info.description, providerName(), QStringLiteral("BEGIN TRANSACTION"),
                           info.nativeError, info.sqlState);
    }
    if (d->tranCount == 0 && d->esperandoTurno) {
        // Started by an event let through while another write of this connection waits for the
        // lock (a timer's work): it gives way at once, and says nothing.
        ProviderErrorInfo info = MapSqliteError(SQLITE_BUSY, QString(), QStringLiteral("BEGIN TRANSACTION"), m_path);
        info.number = ErrNumber::AlreadyTold;
        m_errors.append(info);
        throw ProgramError(info.number, info.description, providerName(), QStringLiteral("BEGIN TRANSACTION"),
                           info.nativeError, info.sqlState);
    }
    if (d->tranCount == 0) {
        // Seen by the operator, the wait goes in short steps between which the window is painted
        // and told how long it has waited; the question comes after the wait the setting gives.
        const bool visible = showsLockWait() && asksLockWait();
        struct FinEspera {
            const SqliteProvider& p;
            sqlite3* db;
            bool& esperando;
            bool corta = false;    // the engine's own wait shortened to a step
            bool mostrada = false; // the operator is being shown the wait
            void termina()
            {
                if (corta) sqlite3_busy_timeout(db, std::max(1, p.commandTimeout()) * 1000);
                if (mostrada) p.showLockWait(-1);
                corta = mostrada = esperando = false;
            }
            ~FinEspera() { termina(); }
        } fin{*this, m_db, d->esperandoTurno};
        QElapsedTimer reloj;
        reloj.start();
        const Envio envio(*this);
        // Among this process's writers to the file, a short write of another thread that asked
        // for its turn goes first (half a second at most); the transaction counts from here, so
        // that the next one waits for it. It stops counting where it does not begin.
        struct Cuenta {
            TurnoArchivo::Transaccion& t;
            bool empezada = false;
            ~Cuenta()
            {
                if (!empezada) t.termina();
            }
        } cuenta{d->escritura};
        d->escritura.empieza(d->archivo);
        for (;;) {
            if (visible && !fin.corta) {
                sqlite3_busy_timeout(m_db, 100);
                fin.corta = true;
            }
            if (sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK) break;
            const int code = sqlite3_extended_errcode(m_db);
            const QString msg = QString::fromUtf8(sqlite3_errmsg(m_db));
            if ((code & 0xff) == SQLITE_BUSY && visible && reloj.elapsed() < lockWaitBeforeAsking()) {
                fin.mostrada = true;
                d->esperandoTurno = true;
                showLockWait(int(reloj.elapsed()));
                continue;
            }
            if ((code & 0xff) == SQLITE_BUSY && asksLockWait()) {
                fin.termina();
                reloj.restart();
                // The operator's answer may take long: meanwhile no turn waits for this one.
                d->escritura.termina();
                const bool otraVez = askLockWait();
                d->escritura.empieza(d->archivo);
                if (otraVez) continue;
                // Asked and answered: the action ends with nothing more to show.
                ProviderErrorInfo info = MapSqliteError(code, msg, QStringLiteral("BEGIN TRANSACTION"), m_path);
                info.number = ErrNumber::AlreadyTold;
                m_errors.append(info);
                throw ProgramError(info.number, info.description, providerName(), QStringLiteral("BEGIN TRANSACTION"),
                                   info.nativeError, info.sqlState);
            }
            raise(code, msg, QStringLiteral("BEGIN TRANSACTION"));
        }
        cuenta.empezada = true;
        d->cambiosAlEmpezar = sqlite3_total_changes(m_db);
        d->finPorMotor.reset();
    }
    ++d->tranCount;
}

// Whether the commit's mark is worth writing: the database is a file of its own and the
// transaction changed something.
bool SqliteProvider::marcaConfirmacion()
{
    if (m_path.isEmpty() || m_path == QLatin1String(":memory:") || m_path.startsWith(QLatin1String("file:")))
        return false;
    if (!d->conMarcas || sqlite3_total_changes(m_db) == d->cambiosAlEmpezar) return false;
    if (!d->tablaMarcas) {
        // Made in the first transaction that needs it (inside it: the write lock is held); the
        // marks of connections gone a day ago are cleared then.
        if (sqlite3_exec(m_db,
                         "CREATE TABLE IF NOT EXISTS AUX_CONFIRMACIONES (CONEXION INTEGER PRIMARY KEY, "
                         "NUMERO INTEGER NOT NULL, MOMENTO TEXT);"
                         "DELETE FROM AUX_CONFIRMACIONES WHERE MOMENTO < datetime('now', '-1 day');",
                         nullptr, nullptr, nullptr)
            != SQLITE_OK)
            return false;
        d->tablaMarcas = true;
    }
    if (!d->marca
        && sqlite3_prepare_v2(m_db,
                              "INSERT OR REPLACE INTO AUX_CONFIRMACIONES (CONEXION, NUMERO, MOMENTO) "
                              "VALUES (?1, ?2, datetime('now'))",
                              -1, &d->marca, nullptr)
            != SQLITE_OK)
        return false;
    if (!d->conexion) d->conexion = qint64(QRandomGenerator::global()->generate64() >> 1) | 1;
    // The identity the transaction's own last insert gave stays the one callers read after it.
    const sqlite3_int64 identidad = sqlite3_last_insert_rowid(m_db);
    sqlite3_bind_int64(d->marca, 1, d->conexion);
    sqlite3_bind_int64(d->marca, 2, ++d->confirmaciones);
    const int rc = sqlite3_step(d->marca);
    sqlite3_reset(d->marca);
    sqlite3_set_last_insert_rowid(m_db, identidad);
    return rc == SQLITE_DONE;
}

// After a COMMIT the engine reported failed (the disk's sync refused, say), what the file holds:
// the transaction's mark read back under the write lock. When it is not there, the mark is
// written again with another value and committed: the pages the failed commit left in the write-
// ahead log past its last commit are written over, so no later recovery of the log brings the
// transaction back after the operator was told it was not saved.
SqliteProvider::Verdad SqliteProvider::verdadDeConfirmacion()
{
    if (!sqlite3_get_autocommit(m_db)) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    if (sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        if (!sqlite3_get_autocommit(m_db)) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return Verdad::Desconocida;
    }
    sqlite3_stmt* st = nullptr;
    Verdad v = Verdad::Desconocida;
    if (sqlite3_prepare_v2(m_db, "SELECT NUMERO FROM AUX_CONFIRMACIONES WHERE CONEXION = ?1", -1, &st, nullptr)
        == SQLITE_OK) {
        sqlite3_bind_int64(st, 1, d->conexion);
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW)
            v = sqlite3_column_int64(st, 0) == d->confirmaciones ? Verdad::Grabada : Verdad::NoGrabada;
        else if (rc == SQLITE_DONE)
            v = Verdad::NoGrabada;
        sqlite3_finalize(st);
    }
    const sqlite3_int64 identidad = sqlite3_last_insert_rowid(m_db);
    if (v == Verdad::NoGrabada && d->marca) {
        sqlite3_bind_int64(d->marca, 1, d->conexion);
        sqlite3_bind_int64(d->marca, 2, -d->confirmaciones);
        sqlite3_step(d->marca);
        sqlite3_reset(d->marca);
    }
    if (sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK && !sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_set_last_insert_rowid(m_db, identidad);
    return v;
}

void SqliteProvider::commitTransaction()
{
    requireOpen(QStringLiteral("COMMIT TRANSACTION"));
    if (d->tranCount == 0 || sqlite3_get_autocommit(m_db)) {
        // Ended by the engine itself (a full disk, an I/O error): nothing of it landed, and the
        // statement's own cause is what the operator reads.
        const bool deshecha = d->tranCount > 0;
        d->tranCount = 0;
        d->escritura.termina();
        if (deshecha) runAfterRollback();
        // The batch that met the statement's failure may have closed the count already.
        if (d->finPorMotor) {
            const ProviderErrorInfo causa = *std::exchange(d->finPorMotor, std::nullopt);
            raise(ProgramError(causa.number, causa.description + QStringLiteral(" Los cambios no se grabaron."),
                               providerName(), QStringLiteral("COMMIT TRANSACTION"), causa.nativeError, causa.sqlState));
        }
        raise(ProgramError(ErrNumber::ProviderFailure,
                           QStringLiteral("The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION."),
                           providerName(), QStringLiteral("COMMIT TRANSACTION"), 3902, QStringLiteral("25000")));
    }
    if (d->tranCount > 1) {
        --d->tranCount;
        return;
    }
    try {
        runBeforeCommit();
    } catch (...) {
        if (!sqlite3_get_autocommit(m_db)) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        d->tranCount = 0;
        d->escritura.termina();
        runAfterRollback();
        throw;
    }
    d->tranCount = 0;
    {
        // The transaction ends for the other threads' turns once its COMMIT returned, however it
        // went, and before the hooks after it (the sender they wake must not wait for it).
        struct Fin {
            TurnoArchivo::Transaccion& t;
            ~Fin() { t.termina(); }
        } fin{d->escritura};
        // The commit alone: what its hook sends after it is counted statement by statement. The
        // mark goes with it, in the same request.
        const Envio envio(*this);
        if (sqlite3_get_autocommit(m_db)) {
            // Ended by the engine while the commit's hooks ran.
            runAfterRollback();
            const QString base = NombreBaseSqlite(m_path);
            const ProviderErrorInfo causa = d->finPorMotor.value_or(ProviderErrorInfo{});
            raise(ProgramError(ErrNumber::ProviderFailure,
                               (d->finPorMotor ? causa.description + u' '
                                               : QStringLiteral("La base de datos %1 deshizo la transacción.").arg(base) + u' ')
                                   + QStringLiteral("Los cambios no se grabaron."),
                               providerName(), QStringLiteral("COMMIT TRANSACTION"),
                               d->finPorMotor ? causa.nativeError : 3902, d->finPorMotor ? causa.sqlState : QStringLiteral("25000")));
        }
        const bool marcada = marcaConfirmacion();
        const bool sinMarca = !d->conMarcas && sqlite3_total_changes(m_db) != d->cambiosAlEmpezar;
        if (sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            const int code = sqlite3_extended_errcode(m_db);
            const QString msg = QString::fromUtf8(sqlite3_errmsg(m_db));
            // A lock or a busy reader leaves the transaction open and nothing written: undone, it
            // is not saved. Any other failure may have left it in the file: the file is asked.
            const int primaria = code & 0xff;
            const bool dudosa = marcada && primaria != SQLITE_BUSY && primaria != SQLITE_LOCKED;
            if (!sqlite3_get_autocommit(m_db)) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
            const bool ocupada = primaria == SQLITE_BUSY || primaria == SQLITE_LOCKED;
            const Verdad v = dudosa ? verdadDeConfirmacion()
                             : sinMarca && !ocupada ? Verdad::Desconocida
                                                    : Verdad::NoGrabada;
            if (v != Verdad::Grabada) {
                runAfterRollback();
                ProviderErrorInfo info = MapSqliteError(code, msg, QStringLiteral("COMMIT TRANSACTION"), m_path);
                // Without a mark its writes' own record tells what landed, and whoever reads it
                // says so: nothing is added.
                info.description += v == Verdad::NoGrabada ? QStringLiteral(" Los cambios no se grabaron.")
                    : sinMarca                             ? QString()
                                                           : QString::fromUtf8(kConfirmacionDudosa);
                raise(ProgramError(info.number, info.description, providerName(), QStringLiteral("COMMIT TRANSACTION"),
                                   info.nativeError, info.sqlState));
            }
            // In the file for every connection: it was saved, whatever the engine said.
        }
    }
    runAfterCommit();
}

void SqliteProvider::rollbackTransaction()
{
    requireOpen(QStringLiteral("ROLLBACK TRANSACTION"));
    const bool abierta = d->tranCount > 0 || !sqlite3_get_autocommit(m_db);
    // Tolerant: the failing statement of a script may have rolled back already.
    if (!sqlite3_get_autocommit(m_db)) {
        const Envio envio(*this);
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    d->tranCount = 0;
    d->escritura.termina();
    d->finPorMotor.reset();
    if (abierta) runAfterRollback();
}

bool SqliteProvider::inTransaction() const
{
    return m_db && d->tranCount > 0 && !sqlite3_get_autocommit(m_db);
}

QVariant SqliteProvider::lastIdentity()
{
    if (!m_db) return QVariant();
    const sqlite3_int64 id = sqlite3_last_insert_rowid(m_db);
    return id ? QVariant(qlonglong(id)) : QVariant();
}

// Read straight from the statement: every open of another connection asks for the list.
QStringList SqliteProvider::tableNames()
{
    static const char* const sql =
        "SELECT name FROM sqlite_master WHERE type IN ('table','view') AND name NOT LIKE 'sqlite!_%' ESCAPE '!' ORDER BY name";
    const Envio envio(*this);
    m_errors.clear();
    requireOpen(QString::fromLatin1(sql));
    StmtGuard g;
    if (sqlite3_prepare_v2(m_db, sql, -1, &g.s, nullptr) != SQLITE_OK)
        raise(sqlite3_extended_errcode(m_db), QString::fromUtf8(sqlite3_errmsg(m_db)), QString::fromLatin1(sql));
    setPageCache();
    QStringList out;
    int rc;
    while ((rc = sqlite3_step(g.s)) == SQLITE_ROW)
        out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(g.s, 0)), sqlite3_column_bytes(g.s, 0));
    if (rc != SQLITE_DONE)
        raise(sqlite3_extended_errcode(m_db), QString::fromUtf8(sqlite3_errmsg(m_db)), QString::fromLatin1(sql));
    return out;
}

namespace {
// A table's name as the catalogue holds it: unquoted, without the server's "dbo." owner.
QString nombreDeTabla(const QString& tableName)
{
    const QString table = unquoteName(tableName);
    return table.startsWith(QLatin1String("dbo."), Qt::CaseInsensitive) ? table.mid(4) : table;
}
} // namespace

QList<ColumnInfo> SqliteProvider::columns(const QString& tableName)
{
    if (!m_db) return {};
    const QString table = nombreDeTabla(tableName);
    const QString key = table.toUpper();
    const auto it = d->columns.constFind(key);
    if (it != d->columns.constEnd()) return *it;
    QString schema, bare = table;
    if (table.contains(u'.')) {
        schema = unquoteName(table.section(u'.', 0, 0));
        bare = unquoteName(table.section(u'.', -1));
    }
    const Envio envio(*this);
    QList<ColumnInfo> out;
    const QString sql = QStringLiteral("PRAGMA %1table_info(%2)")
                            .arg(schema.isEmpty() ? QString() : quoteIdent(schema) + u'.', quoteIdent(bare));
    StmtGuard g;
    const QByteArray u = sql.toUtf8();
    if (sqlite3_prepare_v2(m_db, u.constData(), u.size(), &g.s, nullptr) == SQLITE_OK && g.s) {
        setPageCache();
        int pkCount = 0;
        while (sqlite3_step(g.s) == SQLITE_ROW) {
            ColumnInfo ci;
            ci.name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(g.s, 1)));
            splitType(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(g.s, 2))), &ci.declaredType, &ci.size);
            ci.typeFound();
            ci.nullable = sqlite3_column_int(g.s, 3) == 0;
            ci.primaryKey = sqlite3_column_int(g.s, 5) > 0;
            pkCount += ci.primaryKey ? 1 : 0;
            out.append(ci);
        }
        // INTEGER PRIMARY KEY is the rowid: the database numbers it.
        if (pkCount == 1)
            for (ColumnInfo& ci : out)
                if (ci.primaryKey && ci.declaredType == QLatin1String("INTEGER")) ci.autoIncrement = true;
    }
    d->columns.insert(key, out); // unknown names too: the translation asks again and again
    return out;
}

SqliteProvider::Mantenimiento SqliteProvider::mantenimiento(const QString& tableName)
{
    if (!m_db) return {};
    const QString table = nombreDeTabla(tableName);
    const QString key = table.toUpper();
    const auto it = d->mantenimientos.constFind(key);
    if (it != d->mantenimientos.constEnd()) return *it;
    static const char* const sql =
        "SELECT 'i', ii.name FROM sqlite_master m, pragma_index_info(m.name) ii WHERE m.type = 'index' AND m.tbl_name = ?1 "
        "COLLATE NOCASE UNION ALL SELECT 't', sql FROM sqlite_master WHERE type = 'trigger' AND tbl_name = ?1 COLLATE NOCASE";
    const Envio envio(*this);
    Mantenimiento out;
    StmtGuard g;
    if (sqlite3_prepare_v2(m_db, sql, -1, &g.s, nullptr) != SQLITE_OK || !g.s) {
        // Not known: as if every column were held.
        out.todas = true;
        return out;
    }
    setPageCache();
    const QByteArray nombre = table.toUtf8();
    sqlite3_bind_text(g.s, 1, nombre.constData(), int(nombre.size()), SQLITE_TRANSIENT);
    int rc;
    while ((rc = sqlite3_step(g.s)) == SQLITE_ROW) {
        const bool indice = sqlite3_column_text(g.s, 0)[0] == 'i';
        const auto* texto = reinterpret_cast<const char*>(sqlite3_column_text(g.s, 1));
        const QString t = texto ? QString::fromUtf8(texto, sqlite3_column_bytes(g.s, 1)) : QString();
        if (!indice) out.disparadores << t;
        else if (!texto) out.todas = true; // an expression
        else out.indexadas.insert(t.toUpper());
    }
    if (rc != SQLITE_DONE) out.todas = true;
    else d->mantenimientos.insert(key, out);
    return out;
}

bool SqliteProvider::isView(const QString& name)
{
    if (!m_db) return false;
    if (!d->viewsRead) {
        const Envio envio(*this);
        StmtGuard g;
        if (sqlite3_prepare_v2(m_db, "SELECT name FROM sqlite_master WHERE type = 'view'", -1, &g.s, nullptr) != SQLITE_OK || !g.s)
            return false;
        setPageCache();
        while (sqlite3_step(g.s) == SQLITE_ROW)
            d->views.insert(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(g.s, 0))).toUpper());
        d->viewsRead = true;
    }
    return d->views.contains(name.toUpper());
}

QString SqliteProvider::declaredType(const QString& table, const QString& column)
{
    for (const ColumnInfo& ci : columns(table))
        if (ci.name.compare(column, Qt::CaseInsensitive) == 0) return ci.declaredType;
    return QString();
}

void SqliteProvider::executeNative(const QString& sqliteSql)
{
    const Envio envio(*this);
    m_errors.clear();
    requireOpen(sqliteSql);
    char* err = nullptr;
    setPageCache();
    const int rc = sqlite3_exec(m_db, sqliteSql.toUtf8().constData(), nullptr, nullptr, &err);
    if (mayChangeCatalogue(sqliteSql)) d->forgetCatalogue();
    if (rc != SQLITE_OK) {
        const QString msg = err ? QString::fromUtf8(err) : QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_free(err);
        raise(sqlite3_extended_errcode(m_db), msg, sqliteSql);
    }
}

RecordsetPtr SqliteProvider::leeNativa(const QString& sqliteSql, const QVariantList* valores, LectorFilas* lector)
{
    const Envio envio(*this);
    m_errors.clear();
    requireOpen(sqliteSql);
    std::optional<PonLector> puesto;
    if (lector) puesto.emplace(m_lector, lector);
    RecordsetPtr rs;
    runOne(sqliteSql, sqliteSql, &rs, valores);
    if (!rs) rs = std::make_shared<Recordset>();
    return rs;
}

RecordsetPtr SqliteProvider::queryNativeInto(const QString& sqliteSql, LectorFilas& lector)
{
    return leeNativa(sqliteSql, nullptr, &lector);
}

QVariant SqliteProvider::ArgumentosFuncion::operator[](int i) const
{
    if (i < 0 || i >= m_n) return QVariant();
    QVariant r;
    leeValor(
        m_valores[i], i < m_dinero.size() && m_dinero[i], [&](auto&& v) { r = QVariant(std::forward<decltype(v)>(v)); },
        [&](const char* t, int largo) { r = QString::fromUtf8(t, largo); }, [] {});
    return r;
}

qint64 SqliteProvider::ArgumentosFuncion::entero(int i) const
{
    return i >= 0 && i < m_n ? sqlite3_value_int64(m_valores[i]) : 0;
}

SqliteProvider::ArgumentosFuncion::Tipo SqliteProvider::ArgumentosFuncion::tipo(int i) const
{
    if (i < 0 || i >= m_n) return Tipo::Nulo;
    switch (sqlite3_value_type(m_valores[i])) {
    case SQLITE_INTEGER: return Tipo::Entero;
    case SQLITE_FLOAT: return Tipo::Real;
    case SQLITE_TEXT: return Tipo::Texto;
    case SQLITE_BLOB: return Tipo::Blob;
    default: return Tipo::Nulo;
    }
}

double SqliteProvider::ArgumentosFuncion::real(int i) const
{
    return i >= 0 && i < m_n ? sqlite3_value_double(m_valores[i]) : 0.0;
}

QString SqliteProvider::ArgumentosFuncion::texto(int i) const
{
    if (i < 0 || i >= m_n) return QString();
    const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(m_valores[i]));
    return t ? QString::fromUtf8(t, sqlite3_value_bytes(m_valores[i])) : QString();
}

namespace {
void llamaFuncionPropia(sqlite3_context* ctx, int n, sqlite3_value** valores)
{
    const auto* f = static_cast<const FuncionDefinida*>(sqlite3_user_data(ctx));
    try {
        if (!f->f) throw ProgramError(ErrNumber::ProviderFailure, QStringLiteral("La funcion no esta definida."));
        ponValor(Resultado{ctx}, f->f(SqliteProvider::ArgumentosFuncion(valores, n, f->dinero)));
    } catch (const ProgramError& e) {
        const QByteArray t = e.description().toUtf8();
        sqlite3_result_error(ctx, t.constData(), int(t.size()));
    } catch (...) {
        sqlite3_result_error(ctx, "error", -1);
    }
}
} // namespace

void SqliteProvider::defineFuncion(const QString& nombre, int argumentos, const QVector<bool>& dinero, FuncionPropia f)
{
    std::unique_ptr<FuncionDefinida>& def = d->funciones[nombre.toUpper()];
    if (!def || def->argumentos != argumentos) {
        if (def && def->registrada && m_db)
            sqlite3_create_function_v2(m_db, nombre.toUtf8().constData(), def->argumentos, SQLITE_UTF8, nullptr, nullptr,
                                       nullptr, nullptr, nullptr);
        def = std::make_unique<FuncionDefinida>();
        def->argumentos = argumentos;
    }
    def->f = std::move(f);
    def->dinero = dinero;
    if (!def->registrada && m_db) {
        requireOpen(nombre);
        if (sqlite3_create_function_v2(m_db, nombre.toUtf8().constData(), argumentos, SQLITE_UTF8, def.get(),
                                       llamaFuncionPropia, nullptr, nullptr, nullptr)
            != SQLITE_OK)
            raise(sqlite3_extended_errcode(m_db), QString::fromUtf8(sqlite3_errmsg(m_db)), nombre);
        def->registrada = true;
    }
}

RecordsetPtr SqliteProvider::queryNative(const QString& sqliteSql)
{
    return leeNativa(sqliteSql, nullptr, nullptr);
}

RecordsetPtr SqliteProvider::queryNative(const QString& sqliteSql, const QVariantList& valores)
{
    return leeNativa(sqliteSql, &valores, nullptr);
}

RecordsetPtr SqliteProvider::queryNativeInto(const QString& sqliteSql, const QVariantList& valores, LectorFilas& lector)
{
    return leeNativa(sqliteSql, &valores, &lector);
}

long SqliteProvider::executeNative(const QString& sqliteSql, const QVariantList& valores)
{
    const Envio envio(*this);
    m_errors.clear();
    requireOpen(sqliteSql);
    return runOne(sqliteSql, sqliteSql, nullptr, &valores);
}
