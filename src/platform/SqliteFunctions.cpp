#include "SqliteFunctions.h"

#include <QByteArray>
#include <QPair>
#include <QString>
#include <QVector>

#include <sqlite3.h>

#include <algorithm>
#include <utility>

// The collation and functions that make SQLite compare text as the server does, and their
// registration on a connection.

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

} // namespace

void RegisterServerTextFunctions(sqlite3* db)
{
    sqlite3_create_collation_v2(db, "NOCASE", SQLITE_UTF8, nullptr, noCaseCompare, nullptr);
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(db, "upper", 1, flags, nullptr, upperFn, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "lower", 1, flags, nullptr, lowerFn, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "like", 2, flags, nullptr, likeFn, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "like", 3, flags, nullptr, likeFn, nullptr, nullptr, nullptr);
}
