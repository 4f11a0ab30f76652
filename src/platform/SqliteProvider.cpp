#include "SqliteProvider.h"

#include "IdentidadArchivo.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

#include <sqlite3.h>

#include "CodigoGuardado.h"
#include "Currency.h"
#include "Paths.h"
#include "Quoting.h"
#include "SqliteErrors.h"
#include "TSqlTranslator.h"

#include <array>
#include <cmath>
#include <cstring>
#include <list>
#include <new>
#include <optional>
#include <utility>

namespace {

// ---- functions and collation registered on the connection ------------------------------------

// The server's default collation: case ignored (Unicode-aware) and trailing blanks ignored. It
// replaces the built-in NOCASE on this connection only, so the file keeps opening in the sqlite3
// tool (where NOCASE is the ASCII one).
int noCaseCompare(void*, int n1, const void* p1, int n2, const void* p2)
{
    const auto* a = static_cast<const unsigned char*>(p1);
    const auto* b = static_cast<const unsigned char*>(p2);
    while (n1 > 0 && a[n1 - 1] == ' ') --n1;
    while (n2 > 0 && b[n2 - 1] == ' ') --n2;
    const int n = std::min(n1, n2);
    for (int i = 0; i < n; ++i) {
        unsigned ca = a[i], cb = b[i];
        if ((ca | cb) & 0x80) {
            const int r = QString::fromUtf8(reinterpret_cast<const char*>(a + i), n1 - i)
                              .compare(QString::fromUtf8(reinterpret_cast<const char*>(b + i), n2 - i), Qt::CaseInsensitive);
            return r < 0 ? -1 : r > 0 ? 1 : 0;
        }
        if (ca >= 'A' && ca <= 'Z') ca += 32;
        if (cb >= 'A' && cb <= 'Z') cb += 32;
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return n1 < n2 ? -1 : n1 > n2 ? 1 : 0;
}

QString argText(sqlite3_value* v)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

void resultText(sqlite3_context* ctx, const QString& s)
{
    const QByteArray u = s.toUtf8();
    sqlite3_result_text(ctx, u.constData(), u.size(), SQLITE_TRANSIENT);
}

void upperFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    resultText(ctx, argText(argv[0]).toUpper());
}

void lowerFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    resultText(ctx, argText(argv[0]).toLower());
}

// LIKE as the server has it: case ignored for accented letters too, "_", "%", and the
// character classes "[abc]", "[a-z]", "[^x]".
struct LikeElem {
    enum Kind { Char, Any, Many, Set } kind = Char;
    QChar c;
    bool negate = false;
    QVector<QPair<QChar, QChar>> ranges;
};

QVector<LikeElem> parseLike(const QString& p, QChar esc, bool hasEsc)
{
    QVector<LikeElem> out;
    for (int i = 0; i < p.size(); ++i) {
        LikeElem e;
        const QChar c = p[i];
        if (hasEsc && c == esc && i + 1 < p.size()) {
            e.c = p[++i].toCaseFolded();
        } else if (c == u'%') {
            if (!out.isEmpty() && out.back().kind == LikeElem::Many) continue;
            e.kind = LikeElem::Many;
        } else if (c == u'_') {
            e.kind = LikeElem::Any;
        } else if (c == u'[' && p.indexOf(u']', i + 1) > i + 1) {
            const int close = p.indexOf(u']', i + 2);
            QString body = p.mid(i + 1, close - i - 1);
            e.kind = LikeElem::Set;
            if (body.startsWith(u'^')) {
                e.negate = true;
                body.remove(0, 1);
            }
            for (int k = 0; k < body.size(); ++k) {
                if (k + 2 < body.size() && body[k + 1] == u'-') {
                    e.ranges.append({body[k].toCaseFolded(), body[k + 2].toCaseFolded()});
                    k += 2;
                } else {
                    e.ranges.append({body[k].toCaseFolded(), body[k].toCaseFolded()});
                }
            }
            i = close;
        } else {
            e.c = c.toCaseFolded();
        }
        out.append(e);
    }
    return out;
}

bool elemMatches(const LikeElem& e, QChar c)
{
    switch (e.kind) {
    case LikeElem::Any: return true;
    case LikeElem::Char: return e.c == c;
    case LikeElem::Set: {
        bool in = false;
        for (const auto& r : e.ranges)
            if (c >= r.first && c <= r.second) in = true;
        return in != e.negate;
    }
    default: return false;
    }
}

// One matcher for both text forms: `at(i)` gives the case-folded character i of the text.
template <typename At>
bool likeMatchWith(const QVector<LikeElem>& p, int size, At at)
{
    int si = 0, pi = 0, starP = -1, starS = 0;
    while (si < size) {
        if (pi < p.size() && p[pi].kind != LikeElem::Many && elemMatches(p[pi], at(si))) {
            ++si;
            ++pi;
        } else if (pi < p.size() && p[pi].kind == LikeElem::Many) {
            starP = pi++;
            starS = si;
        } else if (starP >= 0) {
            pi = starP + 1;
            si = ++starS;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi].kind == LikeElem::Many) ++pi;
    return pi == p.size();
}

bool likeMatch(const QVector<LikeElem>& p, const QString& text)
{
    const QString s = text.toCaseFolded();
    return likeMatchWith(p, int(s.size()), [&s](int i) { return s[i]; });
}

unsigned char foldAscii(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

// The parsed pattern, kept by SQLite beside a constant pattern argument for the rows that follow.
// The usual shapes ("abc", "abc%", "%abc", "%abc%" with ASCII letters only) also keep the letters,
// folded, so that an ASCII text is matched by a plain comparison or search.
struct LikePattern {
    enum Shape { General, Exact, Prefix, Suffix, Contains };
    QVector<LikeElem> elems;
    QChar esc;
    bool hasEsc = false;
    Shape shape = General;
    QByteArray literal;

    LikePattern(QVector<LikeElem> e, QChar escape, bool escaped) : elems(std::move(e)), esc(escape), hasEsc(escaped)
    {
        int b = 0, n = int(elems.size());
        const bool lead = n > 0 && elems[0].kind == LikeElem::Many;
        if (lead) ++b;
        const bool trail = n > b && elems[n - 1].kind == LikeElem::Many;
        if (trail) --n;
        for (int i = b; i < n; ++i) {
            if (elems[i].kind != LikeElem::Char || elems[i].c.unicode() >= 0x80) return;
            literal += char(elems[i].c.unicode());
        }
        shape = lead ? (trail ? Contains : Suffix) : (trail ? Prefix : Exact);
    }

    // A text of ASCII bytes only folds byte by byte (A-Z to a-z, nothing else changes), so it is
    // matched in place; any other byte sends the text through the full Unicode path.
    bool matches(const unsigned char* text, int n) const
    {
        for (int i = 0; i < n; ++i)
            if (text[i] & 0x80) return likeMatch(elems, QString::fromUtf8(reinterpret_cast<const char*>(text), n));
        const int m = int(literal.size());
        const auto* lit = reinterpret_cast<const unsigned char*>(literal.constData());
        auto sameAt = [&](int at) {
            for (int k = 0; k < m; ++k)
                if (foldAscii(text[at + k]) != lit[k]) return false;
            return true;
        };
        switch (shape) {
        case Exact: return n == m && sameAt(0);
        case Prefix: return n >= m && sameAt(0);
        case Suffix: return n >= m && sameAt(n - m);
        case Contains:
            for (int at = 0; at + m <= n; ++at)
                if (sameAt(at)) return true;
            return false;
        case General: break;
        }
        return likeMatchWith(elems, n, [text](int i) { return QChar(foldAscii(text[i])); });
    }
};

void freeLikePattern(void* p) { delete static_cast<LikePattern*>(p); }

void likeFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    QChar esc;
    bool hasEsc = false;
    if (argc == 3 && sqlite3_value_type(argv[2]) != SQLITE_NULL) {
        const QString e = argText(argv[2]);
        if (e.size() != 1) return sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
        esc = e[0];
        hasEsc = true;
    }
    const auto* text = sqlite3_value_text(argv[1]);
    const int bytes = sqlite3_value_bytes(argv[1]);
    const auto* kept = static_cast<const LikePattern*>(sqlite3_get_auxdata(ctx, 0));
    if (kept && kept->hasEsc == hasEsc && kept->esc == esc) return sqlite3_result_int(ctx, kept->matches(text, bytes) ? 1 : 0);
    auto* parsed = new LikePattern(parseLike(argText(argv[0]), esc, hasEsc), esc, hasEsc);
    const bool match = parsed->matches(text, bytes);
    // Handed over last: SQLite keeps it while the pattern stays the same and frees it otherwise.
    sqlite3_set_auxdata(ctx, 0, parsed, freeLikePattern);
    sqlite3_result_int(ctx, match ? 1 : 0);
}

// ---- statements ---------------------------------------------------------------------------

struct StmtGuard {
    sqlite3_stmt* s = nullptr;
    ~StmtGuard() { if (s) sqlite3_finalize(s); }
};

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

QString unquoteName(QString n)
{
    n = n.trimmed();
    if ((n.startsWith(u'[') && n.endsWith(u']')) || (n.startsWith(u'"') && n.endsWith(u'"'))) n = n.mid(1, n.size() - 2);
    return n;
}

QString quoteIdent(const QString& n)
{
    QString s = n;
    s.replace(u'"', QLatin1String("\"\""));
    return u'"' + s + u'"';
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

// Binds a value as SQLite holds its literal once it has read it: the literal's text (SqliteLiteral)
// read back as SQLite's parser reads it (NULL, a text, a blob, an integer, or a real when the digits
// carry a point or an exponent or overflow an integer), so that a bound value and the same value
// written inline land alike, type included.
int ligaValor(sqlite3_stmt* st, int i, const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return sqlite3_bind_null(st, i);
    switch (v.typeId()) {
    case QMetaType::QString: {
        const QByteArray u = v.toString().toUtf8();
        return sqlite3_bind_text(st, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }
    // An integer's literal is its digits, which SQLite reads back as the same integer.
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::Short: case QMetaType::Char:
    case QMetaType::SChar: case QMetaType::Long:
        return sqlite3_bind_int64(st, i, v.toLongLong());
    case QMetaType::Bool: return sqlite3_bind_int64(st, i, v.toBool() ? 1 : 0);
    case QMetaType::Double: {
        // A fraction's shortest digits carry a point or an exponent and read back as the same
        // real; a whole number's may read back as an integer, and goes the long way.
        const double d = v.toDouble();
        if (std::isfinite(d)) {
            if (d != std::trunc(d)) return sqlite3_bind_double(st, i, d);
            // A whole number below 10,000 is written in its digits (shorter than any exponent
            // form), which read back as an integer: bound as one without writing it out.
            if (std::fabs(d) < 10000.0) return sqlite3_bind_int64(st, i, sqlite3_int64(d));
        }
        break;
    }
    default: break;
    }
    const QString lit = SqliteLiteral(v);
    if (lit == QLatin1String("NULL")) return sqlite3_bind_null(st, i);
    if (lit.startsWith(u'\'')) {
        const QByteArray u = lit.mid(1, lit.size() - 2).replace(QLatin1String("''"), QLatin1String("'")).toUtf8();
        return sqlite3_bind_text(st, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }
    if (lit.startsWith(QLatin1String("X'"))) {
        const QByteArray b = QByteArray::fromHex(lit.mid(2, lit.size() - 3).toLatin1());
        return sqlite3_bind_blob(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    bool entero = !lit.isEmpty();
    for (qsizetype k = lit.startsWith(u'-') ? 1 : 0; k < lit.size() && entero; ++k) entero = lit[k].isDigit();
    if (entero) {
        bool ok = false;
        const qlonglong n = lit.toLongLong(&ok);
        if (ok) return sqlite3_bind_int64(st, i, n);
    }
    return sqlite3_bind_double(st, i, lit.toDouble());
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

struct SqliteProvider::FormaCambio {
    QStringList campos;          // the recordset's fields
    QVector<int> todos;          // the fields that are columns of the table, in order
    QStringList nombre;          // per field: its column's name, quoted
    QVector<bool> dinero;        // per field: a money column
    QVector<bool> esClave;       // per field: a column of the view's key
    QVector<int> pk;             // the fields of the primary key
    QVector<int> clave;          // a view: the first field of each column of its key
    bool pkCompleto = false;
    bool vista = false;
    bool claveCompleta = false;
    QString tabla;               // the table's name, quoted
    // A change's statement and where each of its values comes from, by the change's kind and, per
    // field, whether it changed and which of its values are Null: changes alike are written alike.
    struct Plan {
        QString sql;
        QVector<int> valores; // i: the field's current value; -1 - i: its fetched one
    };
    mutable QHash<QByteArray, Plan> planes;
};

struct SqliteProvider::Impl {
    QHash<QString, QList<ColumnInfo>> columns; // by upper-case table name
    QSet<QString> views;                        // upper-case names, valid while viewsRead
    bool viewsRead = false;
    QHash<QString, QSet<QString>> viewKeys;     // by upper-case view name: its key columns, upper case
    int tranCount = 0;
    // The commit's mark: a row of AUX_CONFIRMACIONES this connection rewrites in each transaction
    // that changed something, just before its COMMIT, so that a commit the engine reports failed
    // can be looked for in the file (SqliteProvider::verdadDeConfirmacion).
    qint64 conexion = 0;      // the connection's own key (random), its row in the table
    qint64 confirmaciones = 0; // the mark the last transaction wrote
    bool tablaMarcas = false;  // the table is known to be in the file
    sqlite3_stmt* marca = nullptr;
    int cambiosAlEmpezar = 0; // sqlite3_total_changes when the transaction began
    // The error of a statement after which the engine itself ended the open transaction (a full
    // disk, an I/O error): the COMMIT that follows tells that cause, not a missing transaction.
    std::optional<ProviderErrorInfo> finPorMotor;
    bool danada = false; // the file was found damaged and that was told (setDamageNotice)
    bool esperandoTurno = false; // a write waits for the lock, the window's events let through
    bool abriendo = false;         // the open reads the header: its failures are the open's
    bool pageCachePending = false; // the page cache size is set with the catalogue's first read
    IdentidadArchivo archivo;      // the database file as the open found it
    // Statements prepared once and run again with their values bound, by their text, the most
    // recently used first; finalized when the connection closes (SQLite prepares one again by
    // itself when the schema changed).
    // The columns a kept query's rows come in, as read the last time: good while the catalogue
    // stays as read and SQLite has not prepared the statement again.
    struct Columnas {
        // The value each mark takes ("?N" the N-th, a bare "?" the next one; -1 none), read once.
        QVector<int> marcas;
        bool marcasLeidas = false;
        QVector<ColumnInfo> cols;
        std::shared_ptr<const FieldNameIndex> indice; // of the names of cols
        QVector<bool> money;
        int generacion = -1;
        int reprepara = -1;
    };
    struct Guardada {
        sqlite3_stmt* st = nullptr;
        std::list<QString>::iterator orden;
        std::shared_ptr<Columnas> columnas = std::make_shared<Columnas>();
    };
    int generacion = 0; // of the catalogue as read
    static constexpr int kGuardadas = 64;
    QHash<QString, Guardada> guardadas;
    std::list<QString> orden;
    // The shapes of the editable recordsets' changes, by upper-case table (SqliteProvider::forma).
    QHash<QString, QVector<FormaCambio>> formas;
    QHash<QString, std::pair<QString, int>> numeradas; // statements by their text, their marks numbered
    // Translations by the program's text: they depend on the catalogue, and go with it.
    static constexpr int kTraducciones = 512;
    static constexpr int kTraduccionesLigadas = 64;
    QHash<QString, QStringList> traducciones;
    // Those of statements whose values go apart, kept apart: they repeat, while a run of statements
    // with their values written in (each text once) would clear them with the others.
    QHash<QString, QStringList> traduccionesLigadas;
    int versionTraducciones = -1;
    QHash<QString, QString> principales; // the table each translated statement reads (editable)
    void forgetCatalogue()
    {
        ++generacion;
        columns.clear();
        views.clear();
        viewsRead = false;
        viewKeys.clear();
        traducciones.clear();
        traduccionesLigadas.clear();
        formas.clear();
    }
    const Guardada* toma(const QString& sql)
    {
        const auto it = guardadas.find(sql);
        if (it == guardadas.end()) return nullptr;
        orden.splice(orden.begin(), orden, it->orden);
        return &*it;
    }
    Guardada guarda(const QString& sql, sqlite3_stmt* st)
    {
        if (guardadas.size() >= kGuardadas) {
            const auto viejo = guardadas.find(orden.back());
            sqlite3_finalize(viejo->st);
            guardadas.erase(viejo);
            orden.pop_back();
        }
        orden.push_front(sql);
        Guardada g;
        g.st = st;
        g.orden = orden.begin();
        guardadas.insert(sql, g);
        return g;
    }
    void olvidaSentencias()
    {
        if (marca) sqlite3_finalize(marca);
        marca = nullptr;
        tablaMarcas = false;
        for (const Guardada& g : std::as_const(guardadas)) sqlite3_finalize(g.st);
        guardadas.clear();
        orden.clear();
    }
    QSet<QString> viewKey(sqlite3* db, const QString& view,
                          const std::function<QList<ColumnInfo>(const QString&)>& columnsOf);
};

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
    // The open waits for a lock another connection holds on the file as long as a login may take
    // (a few seconds): a database in use is told as such, not after the whole command time-out.
    sqlite3_busy_timeout(m_db, std::max(1, std::min(params.loginTimeoutSeconds, m_commandTimeout)) * 1000);
    // A double-quoted name is always a name, as on the server: an unknown column must be error
    // 207, never silently read as a text constant.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    sqlite3_create_collation_v2(m_db, "NOCASE", SQLITE_UTF8, nullptr, noCaseCompare, nullptr);
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(m_db, "upper", 1, flags, nullptr, upperFn, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(m_db, "lower", 1, flags, nullptr, lowerFn, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(m_db, "like", 2, flags, nullptr, likeFn, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(m_db, "like", 3, flags, nullptr, likeFn, nullptr, nullptr, nullptr);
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

// The page cache holds up to 64 MiB (the default 2000 pages is less than one scan of a large
// article table, which then went back to the file for every page each time); SQLite drops it
// whenever another connection changes the file, so every read still sees the current data. Setting
// it reads the catalogue, so it waits for the first statement, which reads it anyway.
void SqliteProvider::setPageCache() const
{
    if (!m_db || !d->pageCachePending) return;
    d->pageCachePending = false;
    sqlite3_exec(m_db, "PRAGMA cache_size = -65536", nullptr, nullptr, nullptr);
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
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    d->tranCount = 0;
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
    ProviderErrorInfo info = MapSqliteError(code, message, statement, m_path, d->abriendo);
    const int primaria = code & 0xff;
    if ((primaria == SQLITE_CORRUPT || primaria == SQLITE_NOTADB) && !d->abriendo && tellsDamage()) {
        // A damaged file is told once, with nothing held: a transaction open is undone first.
        if (m_db && !sqlite3_get_autocommit(m_db)) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        if (d->tranCount > 0) {
            d->tranCount = 0;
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
    if (sql.contains(QLatin1String("EXEC"), Qt::CaseInsensitive)) return statements;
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
    const bool repite = reutilizable(word);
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
            switch (sqlite3_value_type(valor)) {
            case SQLITE_INTEGER: {
                const sqlite3_int64 v = sqlite3_value_int64(valor);
                if (dinero[c]) pon(celda + c, double(v));
                else pon(celda + c, qlonglong(v));
                break;
            }
            case SQLITE_FLOAT: {
                const double v = sqlite3_value_double(valor);
                pon(celda + c, dinero[c] ? std::round(v * 10000.0) / 10000.0 : v);
                break;
            }
            case SQLITE_TEXT: {
                const char* t = reinterpret_cast<const char*>(sqlite3_value_text(valor));
                const int largo = sqlite3_value_bytes(valor);
                if (recientes.empty()) {
                    pon(celda + c, QString::fromUtf8(t, largo));
                    break;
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
                break;
            }
            case SQLITE_BLOB: {
                const char* b = static_cast<const char*>(sqlite3_value_blob(valor));
                pon(celda + c, QByteArray(b, sqlite3_value_bytes(valor)));
                break;
            }
            default: nulo(celda + c); break;
            }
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
            lector->fila(paso.constData(), n);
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

RecordsetPtr SqliteProvider::queryEditable(const QString& sql)
{
    const Envio envio(*this);
    return editable(query(sql), sql);
}

RecordsetPtr SqliteProvider::queryEditable(const QString& sql, const QVariantList& Valores)
{
    const Envio envio(*this);
    RecordsetPtr rs = query(sql, Valores);
    return editable(rs, conMarcas(sql, Valores));
}

RecordsetPtr SqliteProvider::editable(RecordsetPtr rs, const QString& sql)
{
    QString table;
    try {
        const QStringList statements = traduce(sql);
        if (!statements.isEmpty()) {
            // The table a statement reads is its text's own: found once for each.
            const QString& ultima = statements.last();
            auto it = d->principales.constFind(ultima);
            if (it == d->principales.constEnd()) {
                if (d->principales.size() >= Impl::kTraducciones) d->principales.clear();
                it = d->principales.insert(ultima, unquoteName(TSqlTranslator::mainTable(ultima)));
            }
            table = *it;
        }
    } catch (const ProgramError&) {
    }
    if (!table.isEmpty() && !columns(table).isEmpty())
        rs->makeEditable(table, [this](const RecordsetChange& c) { writeChange(c); });
    return rs;
}

// A view's key: its columns that are the primary key of the table they come from (a table's whole
// key, not part of it). Empty when the view shows no such column, or only part of a table's key.
QSet<QString> SqliteProvider::Impl::viewKey(sqlite3* db, const QString& view,
                                            const std::function<QList<ColumnInfo>(const QString&)>& columnsOf)
{
    const QString name = view.toUpper();
    const auto it = viewKeys.constFind(name);
    if (it != viewKeys.constEnd()) return *it;
    QSet<QString> key;
    QHash<QString, QSet<QString>> shown; // by table: the key columns of it the view shows
    StmtGuard g;
    const QByteArray sql = QStringLiteral("SELECT * FROM %1").arg(quoteIdent(view)).toUtf8();
    if (sqlite3_prepare_v2(db, sql.constData(), sql.size(), &g.s, nullptr) == SQLITE_OK && g.s) {
        for (int i = 0; i < sqlite3_column_count(g.s); ++i) {
            const char* table = sqlite3_column_table_name(g.s, i);
            const char* origin = sqlite3_column_origin_name(g.s, i);
            if (!table || !origin) continue;
            for (const ColumnInfo& ci : columnsOf(QString::fromUtf8(table)))
                if (ci.primaryKey && ci.name.compare(QString::fromUtf8(origin), Qt::CaseInsensitive) == 0) {
                    key.insert(QString::fromUtf8(sqlite3_column_name(g.s, i)).toUpper());
                    shown[QString::fromUtf8(table).toUpper()].insert(ci.name.toUpper());
                }
        }
    }
    for (auto t = shown.constBegin(); t != shown.constEnd(); ++t) {
        int whole = 0;
        for (const ColumnInfo& ci : columnsOf(t.key())) whole += ci.primaryKey ? 1 : 0;
        if (t.value().size() != whole) key.clear();
    }
    viewKeys.insert(name, key);
    return key;
}

// Writes one change of an editable recordset, its values bound (forma tells how its row is found).
void SqliteProvider::writeChange(const RecordsetChange& c)
{
    const Envio envio(*this);
    requireOpen(QString());
    const FormaCambio& f = forma(c.table, c.fields);
    auto cambiado = [&c](int i) { return i < c.changed.size() && c.changed[i]; };
    const int n = int(c.fields.size());
    QByteArray clave(n + 1, Qt::Uninitialized);
    clave[0] = char('0' + int(c.kind));
    for (int i = 0; i < n; ++i)
        clave[i + 1] = char('a' + (cambiado(i) ? 1 : 0) + (i >= c.current.size() || c.current.at(i).isNull() ? 2 : 0)
                            + (i < c.original.size() && c.original.at(i).isNull() ? 4 : 0));
    auto plan = f.planes.constFind(clave);
    if (plan == f.planes.constEnd()) {
        if (f.planes.size() >= 64) f.planes.clear();
        FormaCambio::Plan nuevo;
        planCambio(f, c, &nuevo.sql, &nuevo.valores);
        plan = f.planes.insert(clave, nuevo);
    }
    // The values go apart, bound to one prepared statement for every change of the same shape.
    QVariantList valores;
    valores.reserve(plan->valores.size());
    for (int v : plan->valores) valores << (v >= 0 ? c.current.value(v) : c.original.value(-1 - v));
    if (plan->sql.isEmpty()) return; // an update that changes nothing
    const sqlite3_int64 before = sqlite3_total_changes64(m_db);
    m_errors.clear();
    runOne(plan->sql, plan->sql, nullptr, &valores);
    if (c.kind != RecordsetChange::Insert && sqlite3_changes64(m_db) == 0 && sqlite3_total_changes64(m_db) == before)
        raise(ProgramError(-2147217864, QStringLiteral("Row cannot be located for updating. Some values may have been changed since it was last read."),
                           providerName(), plan->sql, 0, QStringLiteral("HY000")));
}

// The statement that writes a change, and where each of its values comes from.
void SqliteProvider::planCambio(const FormaCambio& f, const RecordsetChange& c, QString* sql, QVector<int>* valores)
{
    // The marks "?1" ... of a change's values, written once for the whole session.
    static const QStringList marcas = [] {
        QStringList m;
        for (int k = 1; k <= 256; ++k) m << QStringLiteral("?") + QString::number(k);
        return m;
    }();
    auto marca = [valores](int origen) {
        *valores << origen;
        const qsizetype k = valores->size();
        return k <= marcas.size() ? marcas.at(k - 1) : QStringLiteral("?") + QString::number(k);
    };
    auto cambiado = [&c](int i) { return i < c.changed.size() && c.changed[i]; };
    // The condition on a field's fetched value.
    auto condicion = [&](int i) {
        const QVariant& v = c.original.value(i);
        return f.dinero[i] && !v.isNull() ? QStringLiteral("ROUND(%1, 4) = %2").arg(f.nombre[i], marca(-1 - i))
                                          : QStringLiteral("%1 IS %2").arg(f.nombre[i], marca(-1 - i));
    };
    auto junta = [&](const QVector<int>& campos) {
        QStringList conds;
        for (int i : campos) conds << condicion(i);
        return conds.join(QStringLiteral(" AND "));
    };
    auto locate = [&]() {
        if (f.pkCompleto) return junta(f.pk);
        if (f.todos.isEmpty())
            raise(ProgramError(ErrNumber::ProviderFailure,
                               QStringLiteral("The row cannot be located: no column of %1 was fetched.").arg(c.table),
                               providerName()));
        if (f.vista) {
            if (!f.claveCompleta) return junta(f.todos);
            QVector<int> optimista = f.clave;
            for (int i : f.todos)
                if (cambiado(i) && !f.esClave[i]) optimista << i;
            return junta(optimista);
        }
        return QStringLiteral("rowid = (SELECT rowid FROM %1 WHERE %2 LIMIT 1)").arg(f.tabla, junta(f.todos));
    };
    if (c.kind == RecordsetChange::Insert) {
        QStringList names, values;
        for (int i : f.todos) {
            if (c.current.value(i).isNull() && !cambiado(i)) continue; // the column's default applies
            names << f.nombre[i];
            values << marca(i);
        }
        *sql = names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(f.tabla)
                               : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(f.tabla, names.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
    } else if (c.kind == RecordsetChange::Update) {
        QStringList sets;
        for (int i : f.todos)
            if (cambiado(i)) sets << QStringLiteral("%1 = %2").arg(f.nombre[i], marca(i));
        if (sets.isEmpty()) return;
        *sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(f.tabla, sets.join(QStringLiteral(", ")), locate());
    } else {
        *sql = QStringLiteral("DELETE FROM %1 WHERE %2").arg(f.tabla, locate());
    }
}

// How the fields a recordset fetched map onto its table, worked out once for each table and list of
// fields: every change of the recordsets of that shape is written alike. The row is found by its
// primary key when all of it was fetched, else (a table without one) by the rowid of the first row
// equal to the one fetched. A view's row is found by its key and, for an update, the fetched values
// of the columns the update changes, so that a change another station made to them meanwhile is not
// overwritten; a view without a key, by every fetched column.
const SqliteProvider::FormaCambio& SqliteProvider::forma(const QString& tabla, const QStringList& campos)
{
    QVector<FormaCambio>& deTabla = d->formas[tabla.toUpper()];
    for (const FormaCambio& f : std::as_const(deTabla))
        if (f.campos == campos) return f;
    FormaCambio f;
    f.campos = campos;
    f.tabla = quoteIdent(tabla);
    const QList<ColumnInfo> tcols = columns(tabla);
    QHash<QString, int> porNombre;
    for (int k = 0; k < tcols.size(); ++k) porNombre.insert(tcols[k].name.toUpper(), k);
    f.vista = isView(tabla);
    const QSet<QString> clave = f.vista ? d->viewKey(m_db, tabla, [this](const QString& t) { return columns(t); }) : QSet<QString>();
    int pkCount = 0;
    for (const ColumnInfo& ci : tcols) pkCount += ci.primaryKey ? 1 : 0;
    const int n = int(campos.size());
    f.nombre.resize(n);
    f.dinero.fill(false, n);
    f.esClave.fill(false, n);
    QSet<QString> claveVista;
    for (int i = 0; i < n; ++i) {
        const QString up = campos[i].toUpper();
        const auto it = porNombre.constFind(up);
        if (it == porNombre.constEnd()) continue;
        const ColumnInfo& ci = tcols[*it];
        f.todos << i;
        f.nombre[i] = quoteIdent(ci.name);
        f.dinero[i] = ci.isMoney();
        f.esClave[i] = clave.contains(up);
        if (f.esClave[i] && !claveVista.contains(up)) {
            claveVista.insert(up);
            f.clave << i;
        }
        if (ci.primaryKey) f.pk << i;
    }
    f.pkCompleto = pkCount > 0 && f.pk.size() == pkCount;
    f.claveCompleta = !clave.isEmpty() && clave.size() == f.clave.size();
    deTabla.append(std::move(f));
    return deTabla.last();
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
                if (askLockWait()) continue;
                // Asked and answered: the action ends with nothing more to show.
                ProviderErrorInfo info = MapSqliteError(code, msg, QStringLiteral("BEGIN TRANSACTION"), m_path);
                info.number = ErrNumber::AlreadyTold;
                m_errors.append(info);
                throw ProgramError(info.number, info.description, providerName(), QStringLiteral("BEGIN TRANSACTION"),
                                   info.nativeError, info.sqlState);
            }
            raise(code, msg, QStringLiteral("BEGIN TRANSACTION"));
        }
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
    if (sqlite3_total_changes(m_db) == d->cambiosAlEmpezar) return false;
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
        runAfterRollback();
        throw;
    }
    d->tranCount = 0;
    {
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
        if (sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            const int code = sqlite3_extended_errcode(m_db);
            const QString msg = QString::fromUtf8(sqlite3_errmsg(m_db));
            // A lock or a busy reader leaves the transaction open and nothing written: undone, it
            // is not saved. Any other failure may have left it in the file: the file is asked.
            const int primaria = code & 0xff;
            const bool dudosa = marcada && primaria != SQLITE_BUSY && primaria != SQLITE_LOCKED;
            if (!sqlite3_get_autocommit(m_db)) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
            const Verdad v = dudosa ? verdadDeConfirmacion() : Verdad::NoGrabada;
            if (v != Verdad::Grabada) {
                runAfterRollback();
                ProviderErrorInfo info = MapSqliteError(code, msg, QStringLiteral("COMMIT TRANSACTION"), m_path);
                info.description += v == Verdad::NoGrabada
                    ? QStringLiteral(" Los cambios no se grabaron.")
                    : QStringLiteral(" No se pudo saber si los cambios se grabaron: revise los datos antes de seguir.");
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

QList<ColumnInfo> SqliteProvider::columns(const QString& tableName)
{
    if (!m_db) return {};
    QString table = unquoteName(tableName);
    if (table.startsWith(QLatin1String("dbo."), Qt::CaseInsensitive)) table = table.mid(4);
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

RecordsetPtr SqliteProvider::queryNative(const QString& sqliteSql)
{
    const Envio envio(*this);
    m_errors.clear();
    requireOpen(sqliteSql);
    RecordsetPtr rs;
    runOne(sqliteSql, sqliteSql, &rs);
    if (!rs) rs = std::make_shared<Recordset>();
    return rs;
}

namespace {
void applySchemaFile(SqliteProvider& db, const QDir& d, const QString& f);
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
        for (const QString& f : files) applySchemaFile(db, d, f);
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
void applySchemaFile(SqliteProvider& db, const QDir& d, const QString& f)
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
