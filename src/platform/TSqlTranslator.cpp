#include "TSqlTranslator.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSet>

#include "ProgramError.h"

#include <algorithm>
#include <vector>

// The translation works on tokens, never on raw text, so that nothing inside a literal, a
// bracketed name or a comment is ever rewritten. Each statement passes, in order: names (dbo.,
// three-part names, table hints), the "+" between texts, the paged grid's page statement, TOP,
// the statement's own form (UPDATE ... FROM, DELETE ... FROM, SELECT ... INTO, IF ... stmt), and
// finally the function rewrites while the text is written out.

namespace {

enum class K : unsigned char { Word, Quoted, String, Number, Var, Op, LP, RP, Comma, Dot, Semi, Raw };

struct Tok {
    K k = K::Raw;
    bool sp = true; // blank before it
    QString t;      // text (for Quoted: the bare name)
    QString up;     // upper case, for Word and Var
};
using Toks = std::vector<Tok>;

Tok raw(const QString& s, bool sp = true)
{
    Tok t;
    t.k = K::Raw;
    t.sp = sp;
    t.t = s;
    return t;
}

[[noreturn]] void fail(const QString& construct, const QString& statement, long native = 0)
{
    throw ProgramError(ErrNumber::ProviderFailure,
                       QStringLiteral("Cannot translate for SQLite: %1").arg(construct),
                       QStringLiteral("TSqlTranslator"), statement, native, QStringLiteral("42000"));
}

bool isWordStart(QChar c) { return c.isLetter() || c == u'_'; }
bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#' || c == u'@'; }

// "#1/31/2024#", "#2024-01-31 10:00:00#": the date literals of the program's own text.
QString dateLiteral(const QString& body, const QString& statement)
{
    static const char* formats[] = {"M/d/yyyy", "M/d/yyyy H:mm:ss", "M/d/yyyy H:mm", "yyyy-MM-dd",
                                    "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd H:mm"};
    const QString b = body.trimmed();
    for (const char* f : formats) {
        const QDateTime dt = QDateTime::fromString(b, QLatin1String(f));
        if (dt.isValid()) return QLatin1Char('\'') + dt.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QLatin1Char('\'');
        const QDate d = QDate::fromString(b, QLatin1String(f));
        if (d.isValid()) return QLatin1Char('\'') + d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("T00:00:00'");
    }
    fail(QStringLiteral("date literal #%1#").arg(body), statement);
}

// With checkParens, a parenthesis without its pair is refused here, naming where it stands: every
// rewrite after this walks from a "(" to its ")".
Toks tokenize(const QString& s, bool checkParens = false)
{
    Toks out;
    out.reserve(s.size() / 4 + 4);
    const int n = s.size();
    bool sp = false;
    int i = 0;
    std::vector<int> open; // where each "(" not yet closed stands
    auto push = [&](K k, QString text) {
        Tok t;
        t.k = k;
        t.sp = sp;
        t.t = std::move(text);
        if (k == K::Word || k == K::Var) t.up = t.t.toUpper();
        out.push_back(std::move(t));
        sp = false;
    };
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            sp = true;
            ++i;
            continue;
        }
        if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
            while (i < n && s[i] != u'\n') ++i;
            sp = true;
            continue;
        }
        if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            const int e = s.indexOf(QLatin1String("*/"), i + 2);
            i = e < 0 ? n : e + 2;
            sp = true;
            continue;
        }
        if (c == u'\'' || ((c == u'N' || c == u'n') && i + 1 < n && s[i + 1] == u'\'')) {
            int j = c == u'\'' ? i + 1 : i + 2;
            const int start = j - 1;
            for (;;) {
                if (j >= n)
                    throw ProgramError(ErrNumber::ProviderFailure,
                                       QStringLiteral("Unclosed quotation mark after the character string '%1'.")
                                           .arg(s.mid(start + 1)),
                                       QStringLiteral("TSqlTranslator"), s, 105, QStringLiteral("42000"));
                if (s[j] == u'\'') {
                    if (j + 1 < n && s[j + 1] == u'\'') {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            push(K::String, s.mid(start, j - start + 1));
            i = j + 1;
            continue;
        }
        if (c == u'[' || c == u'"') {
            const QChar close = c == u'[' ? QChar(u']') : QChar(u'"');
            QString name;
            int j = i + 1;
            for (;;) {
                if (j >= n) fail(QStringLiteral("unclosed name %1").arg(s.mid(i, 20)), s);
                if (s[j] == close) {
                    if (j + 1 < n && s[j + 1] == close) {
                        name += close;
                        j += 2;
                        continue;
                    }
                    break;
                }
                name += s[j++];
            }
            push(K::Quoted, name);
            i = j + 1;
            continue;
        }
        if (c == u'#' && i + 1 < n && s[i + 1].isDigit()) {
            const int e = s.indexOf(u'#', i + 1);
            if (e < 0) fail(QStringLiteral("date literal %1").arg(s.mid(i, 20)), s);
            push(K::String, dateLiteral(s.mid(i + 1, e - i - 1), s));
            i = e + 1;
            continue;
        }
        if (isWordStart(c) || c == u'#' || c == u'@') {
            int j = i + 1;
            while (j < n && isWordChar(s[j])) ++j;
            push(c == u'@' ? K::Var : K::Word, s.mid(i, j - i));
            i = j;
            continue;
        }
        if (c.isDigit() || (c == u'.' && i + 1 < n && s[i + 1].isDigit())) {
            int j = i;
            if (c == u'0' && i + 1 < n && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
                j = i + 2;
                while (j < n && isxdigit(s[j].toLatin1())) ++j;
            } else {
                while (j < n && s[j].isDigit()) ++j;
                if (j < n && s[j] == u'.') {
                    ++j;
                    while (j < n && s[j].isDigit()) ++j;
                }
                if (j < n && (s[j] == u'e' || s[j] == u'E')) {
                    int k = j + 1;
                    if (k < n && (s[k] == u'+' || s[k] == u'-')) ++k;
                    if (k < n && s[k].isDigit()) {
                        j = k;
                        while (j < n && s[j].isDigit()) ++j;
                    }
                }
            }
            push(K::Number, s.mid(i, j - i));
            i = j;
            continue;
        }
        switch (c.unicode()) {
        case u'(': open.push_back(i); push(K::LP, QStringLiteral("(")); ++i; continue;
        case u')':
            if (open.empty()) {
                if (checkParens) fail(QStringLiteral("\")\" without its \"(\" at \"%1\"").arg(s.mid(i, 20)), s);
            } else {
                open.pop_back();
            }
            push(K::RP, QStringLiteral(")"));
            ++i;
            continue;
        case u',': push(K::Comma, QStringLiteral(",")); ++i; continue;
        case u'.': push(K::Dot, QStringLiteral(".")); ++i; continue;
        case u';': push(K::Semi, QStringLiteral(";")); ++i; continue;
        default: break;
        }
        if (i + 1 < n) {
            const QString two = s.mid(i, 2);
            if (two == QLatin1String("<=") || two == QLatin1String(">=") || two == QLatin1String("<>") ||
                two == QLatin1String("!=") || two == QLatin1String("||") || two == QLatin1String("!<") ||
                two == QLatin1String("!>")) {
                push(K::Op, two);
                i += 2;
                continue;
            }
        }
        push(K::Op, QString(c));
        ++i;
    }
    if (checkParens && !open.empty())
        fail(QStringLiteral("\"(\" without its \")\" at \"%1\"").arg(s.mid(open.back(), 20)), s);
    return out;
}

bool isW(const Tok& t, const char* kw) { return t.k == K::Word && t.up == QLatin1String(kw); }
bool isOp(const Tok& t, const char* op) { return t.k == K::Op && t.t == QLatin1String(op); }

// The closing parenthesis of the one at `lp` (or v.size() when unbalanced).
size_t matchParen(const Toks& v, size_t lp)
{
    int depth = 0;
    for (size_t i = lp; i < v.size(); ++i) {
        if (v[i].k == K::LP) ++depth;
        else if (v[i].k == K::RP && --depth == 0) return i;
    }
    return v.size();
}

size_t matchParenBack(const Toks& v, size_t rp)
{
    int depth = 0;
    for (size_t i = rp + 1; i-- > 0;) {
        if (v[i].k == K::RP) ++depth;
        else if (v[i].k == K::LP && --depth == 0) return i;
    }
    return 0;
}

// First token in [from, to) at parenthesis depth 0 that is the word `kw`; npos when none.
constexpr size_t npos = size_t(-1);
size_t findTop(const Toks& v, size_t from, size_t to, const char* kw)
{
    int depth = 0;
    for (size_t i = from; i < to && i < v.size(); ++i) {
        if (v[i].k == K::LP) ++depth;
        else if (v[i].k == K::RP) --depth;
        else if (depth == 0 && isW(v[i], kw)) return i;
    }
    return npos;
}

// Ranges [b, e) split at depth-0 commas.
std::vector<std::pair<size_t, size_t>> splitCommas(const Toks& v, size_t b, size_t e)
{
    std::vector<std::pair<size_t, size_t>> out;
    int depth = 0;
    size_t start = b;
    for (size_t i = b; i < e; ++i) {
        if (v[i].k == K::LP) ++depth;
        else if (v[i].k == K::RP) --depth;
        else if (depth == 0 && v[i].k == K::Comma) {
            out.emplace_back(start, i);
            start = i + 1;
        }
    }
    if (start < e || !out.empty()) out.emplace_back(start, e);
    return out;
}

Toks slice(const Toks& v, size_t b, size_t e)
{
    if (e > v.size()) e = v.size();
    if (b >= e) return {};
    return Toks(v.begin() + b, v.begin() + e);
}

void append(Toks& out, const Toks& more) { out.insert(out.end(), more.begin(), more.end()); }

const QSet<QString>& reservedWords()
{
    static const QSet<QString> s = {
        "SELECT", "FROM", "WHERE", "AND", "OR", "NOT", "ON", "THEN", "ELSE", "WHEN", "CASE", "AS", "BY",
        "SET", "IN", "IS", "LIKE", "BETWEEN", "VALUES", "DISTINCT", "TOP", "RETURN", "EXISTS", "HAVING",
        "UNION", "ALL", "JOIN", "INNER", "OUTER", "CROSS", "FULL", "ORDER", "GROUP", "INTO", "UPDATE",
        "DELETE", "INSERT", "ESCAPE", "ASC", "DESC", "WITH", "LIMIT", "EXCEPT", "INTERSECT", "IF", "BEGIN",
        "COMMIT", "ROLLBACK", "EXEC", "EXECUTE", "CREATE", "DROP", "ALTER", "TRUNCATE", "DECLARE",
        "PRINT", "WHILE", "MERGE", "GO", "OPTION", "USE", "RAISERROR", "SAVE", "WAITFOR", "TABLE"};
    return s;
}
bool reserved(const Tok& t) { return t.k == K::Word && reservedWords().contains(t.up); }

bool isTableHint(const QString& up)
{
    static const QSet<QString> s = {"NOLOCK", "NOEXPAND", "READUNCOMMITTED", "ROWLOCK", "UPDLOCK", "HOLDLOCK",
                                    "TABLOCK", "TABLOCKX", "PAGLOCK", "READPAST", "XLOCK", "INDEX",
                                    "SERIALIZABLE", "REPEATABLEREAD", "READCOMMITTED", "FASTFIRSTROW",
                                    "NOWAIT", "FORCESEEK", "FORCESCAN", "READCOMMITTEDLOCK", "SNAPSHOT"};
    return s.contains(up);
}

bool isNamePart(const Tok& t) { return t.k == K::Word || t.k == K::Quoted; }

QString nameText(const Toks& v, size_t b, size_t e)
{
    QString s;
    for (size_t i = b; i < e; ++i) s += v[i].k == K::Quoted ? v[i].t : v[i].t;
    return s;
}

// ---- names and hints -----------------------------------------------------------------------

struct NameContext {
    QString ownUp, ownBaseUp;
    bool isOwn(const Tok& t) const
    {
        const QString u = t.t.toUpper();
        return u == ownUp || u == ownBaseUp || u == QLatin1String("MAIN");
    }
};

// dbo. disappears; [db].dbo.T becomes T for the connection's own database and db.T for another
// (an attached schema of that name); table hints go.
Toks rewriteNames(const Toks& v, const NameContext& ctx, const QString& stmt)
{
    Toks out;
    out.reserve(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        const Tok& t = v[i];
        // WITH (NOLOCK ...), and the old form T (NOLOCK)
        if ((isW(t, "WITH") && i + 2 < v.size() && v[i + 1].k == K::LP && v[i + 2].k == K::Word &&
             isTableHint(v[i + 2].up)) ||
            (t.k == K::LP && i + 2 < v.size() && v[i + 1].k == K::Word && isTableHint(v[i + 1].up) &&
             (v[i + 2].k == K::RP || v[i + 2].k == K::Comma) && !out.empty() &&
             (out.back().k == K::Word || out.back().k == K::Quoted) && !reserved(out.back()))) {
            const size_t lp = t.k == K::LP ? i : i + 1;
            i = matchParen(v, lp);
            continue;
        }
        if (isW(t, "OPTION") && i + 1 < v.size() && v[i + 1].k == K::LP) { // query hints
            i = matchParen(v, i + 1);
            continue;
        }
        if (!isNamePart(t) || (i > 0 && v[i - 1].k == K::Dot)) {
            out.push_back(t);
            continue;
        }
        // A chain of names: parts separated by dots, a part possibly empty (db..T).
        std::vector<int> parts; // indices into v, -1 for an empty part
        size_t j = i;
        parts.push_back(int(j));
        while (j + 1 < v.size() && v[j + 1].k == K::Dot) {
            if (j + 2 < v.size() && isNamePart(v[j + 2])) {
                parts.push_back(int(j + 2));
                j += 2;
            } else if (j + 2 < v.size() && v[j + 2].k == K::Dot) {
                parts.push_back(-1);
                j += 1;
            } else {
                break; // "T.*" and the like: leave the rest to the copy
            }
        }
        auto isDbo = [&](int p) { return p < 0 || v[size_t(p)].t.compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0; };
        std::vector<int> keep(parts);
        if (parts.size() >= 4 && isDbo(parts[2])) {
            // server.database.dbo.T: the database is the attached schema; without it, nothing names one.
            if (parts[1] < 0)
                fail(QStringLiteral("name without its database %1").arg(nameText(v, i, j + 1)), stmt);
            keep = {parts[1], parts[3]};
            for (size_t p = 4; p < parts.size(); ++p) keep.push_back(parts[p]);
            if (ctx.isOwn(v[size_t(parts[1])])) keep.erase(keep.begin());
        } else if (parts.size() >= 3 && isDbo(parts[1]) && parts[0] >= 0) {
            keep.clear();
            if (!ctx.isOwn(v[size_t(parts[0])])) keep.push_back(parts[0]);
            for (size_t p = 2; p < parts.size(); ++p) keep.push_back(parts[p]);
        } else if (parts.size() >= 2 && parts[0] >= 0 && isDbo(parts[0])) {
            keep.assign(parts.begin() + 1, parts.end());
        }
        bool first = true;
        for (int p : keep) {
            if (p < 0) continue;
            if (!first) out.push_back(raw(QStringLiteral("."), false));
            Tok part = v[size_t(p)];
            part.sp = first ? t.sp : false;
            out.push_back(part);
            first = false;
        }
        i = j;
    }
    return out;
}

// ---- tables of a statement -----------------------------------------------------------------

struct Scope {
    QHash<QString, QString> alias; // upper alias or table -> table as written
    QStringList tables;            // in order of appearance
};

// Reads the table name chain at i; returns the index after it.
size_t readChain(const Toks& v, size_t i)
{
    if (i >= v.size() || !isNamePart(v[i])) return i;
    size_t j = i + 1;
    while (j + 1 < v.size() && v[j].k == K::Dot && isNamePart(v[j + 1])) j += 2;
    return j;
}

Scope buildScope(const Toks& v)
{
    Scope sc;
    for (size_t i = 0; i < v.size(); ++i) {
        const Tok& t = v[i];
        const bool fromList = isW(t, "FROM");
        if (!(fromList || isW(t, "JOIN") || isW(t, "UPDATE") || isW(t, "INTO") || isW(t, "TABLE"))) continue;
        size_t j = i + 1;
        for (;;) {
            if (j >= v.size()) break;
            QString table;
            if (v[j].k == K::LP) {
                j = matchParen(v, j) + 1;
            } else if (isNamePart(v[j]) && !reserved(v[j])) {
                const size_t e = readChain(v, j);
                table = nameText(v, j, e);
                j = e;
            } else {
                break;
            }
            if (!table.isEmpty()) {
                sc.tables << table;
                const QString last = table.mid(table.lastIndexOf(u'.') + 1);
                sc.alias.insert(last.toUpper(), table);
            }
            if (j < v.size() && isW(v[j], "AS")) ++j;
            if (j < v.size() && isNamePart(v[j]) && !reserved(v[j]) && !isW(v[j], "LEFT") && !isW(v[j], "RIGHT") &&
                !(j + 1 < v.size() && v[j + 1].k == K::LP)) {
                sc.alias.insert(v[j].t.toUpper(), table);
                ++j;
            }
            if (fromList && j < v.size() && v[j].k == K::Comma) {
                ++j;
                continue;
            }
            break;
        }
    }
    return sc;
}

// ---- "+" between texts ---------------------------------------------------------------------

enum class Ty { Unknown, Text, Number, Date };

Ty classify(const QString& declared)
{
    if (declared.isEmpty()) return Ty::Unknown;
    const QString t = declared.toUpper();
    if (t.contains("CHAR") || t.contains("TEXT") || t.contains("CLOB") || t.contains("STRING")) return Ty::Text;
    if (t.contains("DATE") || t.contains("TIME")) return Ty::Date;
    return Ty::Number;
}

Ty typeOfTypeName(const QString& up)
{
    if (up.contains("CHAR") || up.contains("TEXT")) return Ty::Text;
    if (up.contains("DATE") || up.contains("TIME")) return Ty::Date;
    return Ty::Number;
}

Ty combine(Ty l, Ty r)
{
    if ((l == Ty::Text && r != Ty::Number && r != Ty::Date) || (r == Ty::Text && l != Ty::Number && l != Ty::Date))
        return Ty::Text;
    if (l == Ty::Date || r == Ty::Date) return Ty::Date;
    if (l == Ty::Number || r == Ty::Number) return Ty::Number;
    return Ty::Unknown;
}

class PlusTyper {
public:
    PlusTyper(Toks& v, const Scope& sc, const TSqlTranslator::ColumnTypeLookup& lookup, const QString& stmt)
        : m_v(v), m_sc(sc), m_lookup(lookup), m_stmt(stmt)
    {
    }

    void run()
    {
        for (size_t p = 0; p < m_v.size(); ++p) {
            if (!isOp(m_v[p], "+") || p == 0 || !operandEnd(p - 1) || p + 1 >= m_v.size()) continue;
            const size_t ls = chainStart(p - 1);
            const Ty l = exprType(ls, p);
            size_t re = 0;
            Ty r = primaryType(p + 1, &re);
            if (re < m_v.size() && (isOp(m_v[re], "*") || isOp(m_v[re], "/") || isOp(m_v[re], "%"))) r = Ty::Number;
            if ((l == Ty::Text || r == Ty::Text) && combine(l, r) == Ty::Text) m_v[p].t = QStringLiteral("||");
            // The server adds days to a date; SQLite would add to the year as a number.
            else if ((l == Ty::Date && r == Ty::Number) || (l == Ty::Number && r == Ty::Date))
                fail(QStringLiteral("\"+\" between a date and a number (use DATEADD)"), m_stmt);
        }
    }

private:
    bool operandEnd(size_t i) const
    {
        const Tok& t = m_v[i];
        switch (t.k) {
        case K::Word: return !reserved(t) || t.up == QLatin1String("END");
        case K::Quoted: case K::String: case K::Number: case K::Var: case K::RP: case K::Raw: return true;
        default: return false;
        }
    }
    bool binaryOp(size_t i) const
    {
        const Tok& t = m_v[i];
        return t.k == K::Op && (t.t == u'+' || t.t == u'-' || t.t == u'*' || t.t == u'/' || t.t == u'%' ||
                                t.t == QLatin1String("||"));
    }
    // Start of the primary that ends at j.
    size_t primaryStartBack(size_t j) const
    {
        const Tok& t = m_v[j];
        if (t.k == K::RP) {
            const size_t lp = matchParenBack(m_v, j);
            if (lp > 0 && m_v[lp - 1].k == K::Word && (!reserved(m_v[lp - 1]))) return lp - 1;
            return lp;
        }
        if (isW(t, "END")) {
            int depth = 0;
            for (size_t i = j + 1; i-- > 0;) {
                if (isW(m_v[i], "END")) ++depth;
                else if (isW(m_v[i], "CASE") && --depth == 0) return i;
            }
            return 0;
        }
        size_t s = j;
        while (s >= 2 && m_v[s - 1].k == K::Dot && isNamePart(m_v[s - 2])) s -= 2;
        return s;
    }
    size_t chainStart(size_t j) const
    {
        size_t s = primaryStartBack(j);
        while (s >= 2 && binaryOp(s - 1) && operandEnd(s - 2)) s = primaryStartBack(s - 2);
        return s;
    }
    // End (exclusive) of the primary starting at i.
    size_t primaryEnd(size_t i) const
    {
        const Tok& t = m_v[i];
        if (t.k == K::LP) return matchParen(m_v, i) + 1;
        if (isW(t, "CASE")) {
            int depth = 0;
            for (size_t k = i; k < m_v.size(); ++k) {
                if (isW(m_v[k], "CASE")) ++depth;
                else if (isW(m_v[k], "END") && --depth == 0) return k + 1;
            }
            return m_v.size();
        }
        if (t.k == K::Word && i + 1 < m_v.size() && m_v[i + 1].k == K::LP) return matchParen(m_v, i + 1) + 1;
        if (isNamePart(t)) return readChain(m_v, i);
        return i + 1;
    }
    Ty exprType(size_t b, size_t e) const
    {
        if (b >= e) return Ty::Unknown;
        size_t end = 0;
        Ty acc = primaryType(b, &end);
        size_t i = end;
        while (i < e && binaryOp(i) && i + 1 < e) {
            const QString op = m_v[i].t;
            Ty r = primaryType(i + 1, &end);
            if (op == u'+') acc = combine(acc, r);
            else if (op == QLatin1String("||")) acc = Ty::Text;
            else acc = acc == Ty::Date && op == u'-' ? Ty::Date : Ty::Number;
            i = end;
        }
        return acc;
    }
    Ty primaryType(size_t i, size_t* end) const
    {
        *end = i + 1;
        if (i >= m_v.size()) return Ty::Unknown;
        const Tok& t = m_v[i];
        switch (t.k) {
        case K::String: return Ty::Text;
        case K::Number: return Ty::Number;
        case K::Var: return t.up.startsWith(QLatin1String("@@")) ? Ty::Number : Ty::Unknown;
        case K::Op:
            if (t.t == u'-' || t.t == u'+') {
                primaryType(i + 1, end);
                return Ty::Number;
            }
            return Ty::Unknown;
        case K::LP: {
            const size_t rp = matchParen(m_v, i);
            *end = rp + 1;
            if (i + 1 < m_v.size() && isW(m_v[i + 1], "SELECT")) return Ty::Unknown;
            return exprType(i + 1, rp);
        }
        default: break;
        }
        if (!isNamePart(t)) return Ty::Unknown;
        *end = primaryEnd(i);
        if (isW(t, "CASE")) {
            const size_t th = findTop(m_v, i + 1, *end, "THEN");
            if (th == npos) return Ty::Unknown;
            size_t e2 = th + 1;
            int depth = 0;
            for (; e2 < *end; ++e2) {
                if (m_v[e2].k == K::LP) ++depth;
                else if (m_v[e2].k == K::RP) --depth;
                else if (depth == 0 && (isW(m_v[e2], "WHEN") || isW(m_v[e2], "ELSE") || isW(m_v[e2], "END") ||
                                        isW(m_v[e2], "CASE")))
                    break;
            }
            return exprType(th + 1, e2);
        }
        if (isW(t, "NULL")) return Ty::Unknown;
        if (t.k == K::Word && i + 1 < m_v.size() && m_v[i + 1].k == K::LP) return functionType(i, *end);
        return columnType(i, *end);
    }
    Ty functionType(size_t i, size_t end) const
    {
        static const QSet<QString> text = {"LTRIM", "RTRIM", "TRIM", "UPPER", "LOWER", "SUBSTRING", "SUBSTR",
                                           "LEFT", "RIGHT", "REPLACE", "REPLICATE", "SPACE", "STR", "CHAR",
                                           "NCHAR", "QUOTENAME", "STUFF", "REVERSE", "FORMAT", "CONCAT", "NEWID"};
        static const QSet<QString> number = {"LEN", "COUNT", "SUM", "AVG", "ROUND", "ABS", "CHARINDEX",
                                             "DATEDIFF", "YEAR", "MONTH", "DAY", "FLOOR", "CEILING", "DATALENGTH",
                                             "DATEPART", "SCOPE_IDENTITY", "POWER", "SQRT", "SIGN", "LENGTH",
                                             "INSTR", "ASCII", "UNICODE"};
        static const QSet<QString> firstArg = {"ISNULL", "COALESCE", "IFNULL", "NULLIF", "MAX", "MIN"};
        const QString& f = m_v[i].up;
        if (text.contains(f)) return Ty::Text;
        if (number.contains(f)) return Ty::Number;
        if (f == QLatin1String("GETDATE") || f == QLatin1String("DATEADD")) return Ty::Date;
        const size_t lp = i + 1, rp = end - 1;
        if (f == QLatin1String("CONVERT") && lp + 1 < rp && m_v[lp + 1].k == K::Word) return typeOfTypeName(m_v[lp + 1].up);
        if (f == QLatin1String("CAST")) {
            const size_t as = findTop(m_v, lp + 1, rp, "AS");
            if (as != npos && as + 1 < rp) return typeOfTypeName(m_v[as + 1].up);
            return Ty::Unknown;
        }
        if (firstArg.contains(f)) {
            for (const auto& a : splitCommas(m_v, lp + 1, rp)) {
                const Ty ty = exprType(a.first, a.second);
                if (ty != Ty::Unknown) return ty;
            }
        }
        return Ty::Unknown;
    }
    Ty columnType(size_t b, size_t e) const
    {
        if (!m_lookup) return Ty::Unknown;
        const QString column = m_v[e - 1].t;
        if (e - b >= 3) {
            const QString q = m_v[e - 3].t.toUpper();
            const QString table = m_sc.alias.value(q, m_v[e - 3].t);
            return classify(m_lookup(table, column));
        }
        for (const QString& table : m_sc.tables) {
            const QString d = m_lookup(table, column);
            if (!d.isEmpty()) return classify(d);
        }
        return Ty::Unknown;
    }

    Toks& m_v;
    const Scope& m_sc;
    const TSqlTranslator::ColumnTypeLookup& m_lookup;
    const QString& m_stmt;
};

// ---- TOP -> LIMIT --------------------------------------------------------------------------

void rewriteTop(Toks& v, const QString& stmt)
{
    for (;;) {
        size_t top = npos;
        for (size_t i = 0; i < v.size(); ++i)
            if (isW(v[i], "TOP")) {
                top = i;
                break;
            }
        if (top == npos) return;
        size_t sel = top;
        while (sel > 0 && (isW(v[sel - 1], "DISTINCT") || isW(v[sel - 1], "ALL"))) --sel;
        if (sel == 0 || !isW(v[sel - 1], "SELECT")) fail(QStringLiteral("TOP outside a SELECT"), stmt);
        Toks count;
        size_t after;
        if (top + 1 < v.size() && v[top + 1].k == K::LP) {
            after = matchParen(v, top + 1) + 1;
            count = slice(v, top + 1, after);
        } else if (top + 1 < v.size() && v[top + 1].k == K::Number) {
            after = top + 2;
            count = slice(v, top + 1, after);
        } else {
            fail(QStringLiteral("TOP without a count"), stmt);
        }
        if (after < v.size() && (isW(v[after], "PERCENT") || isW(v[after], "WITH")))
            fail(QStringLiteral("TOP ... %1").arg(v[after].t.toUpper()), stmt);
        // End of this SELECT: the parenthesis that closes its level, or the end of the statement.
        size_t end = after;
        int depth = 0;
        for (; end < v.size(); ++end) {
            if (v[end].k == K::LP) ++depth;
            else if (v[end].k == K::RP && --depth < 0) break;
            else if (depth == 0 && (isW(v[end], "UNION") || isW(v[end], "EXCEPT") || isW(v[end], "INTERSECT")))
                fail(QStringLiteral("TOP in a UNION"), stmt);
        }
        Toks tail;
        tail.push_back(raw(QStringLiteral("LIMIT")));
        count.front().sp = true;
        append(tail, count);
        v.insert(v.begin() + end, tail.begin(), tail.end());
        v.erase(v.begin() + top, v.begin() + after);
    }
}

// ---- statement splitting ---------------------------------------------------------------------

struct Stmt {
    Toks toks;
    Toks cond; // IF condition guarding the statement, when any
};

bool isStatementKeyword(const QString& up)
{
    static const QSet<QString> s = {"SELECT", "INSERT", "UPDATE", "DELETE", "IF", "ELSE", "BEGIN", "COMMIT",
                                    "ROLLBACK", "SAVE", "SET", "EXEC", "EXECUTE", "TRUNCATE", "CREATE", "DROP",
                                    "ALTER", "DECLARE", "PRINT", "WHILE", "RETURN", "MERGE", "GO", "RAISERROR",
                                    "USE", "WAITFOR", "ATTACH", "DETACH", "PRAGMA", "VACUUM", "REINDEX",
                                    "ANALYZE", "REPLACE"};
    return s.contains(up);
}

std::vector<Stmt> splitBatch(const Toks& all, const QString& text)
{
    std::vector<Stmt> out;
    Stmt cur;
    Toks pendingCond;
    bool inCond = false;
    QString kind;
    bool sawSet = false, sawSelect = false, sawValues = false, trigger = false;
    int depth = 0;
    int caseDepth = 0; // ELSE and END of a CASE are no statement words
    auto finish = [&] {
        if (!cur.toks.empty()) out.push_back(std::move(cur));
        cur = Stmt();
        kind.clear();
        sawSet = sawSelect = sawValues = trigger = false;
    };
    auto andCond = [&](Toks c) {
        if (pendingCond.empty()) {
            pendingCond = std::move(c);
            return;
        }
        Toks m;
        m.push_back(raw(QStringLiteral("(")));
        append(m, pendingCond);
        m.push_back(raw(QStringLiteral(") AND (")));
        append(m, c);
        m.push_back(raw(QStringLiteral(")")));
        pendingCond = std::move(m);
    };
    Toks condBuf;
    for (size_t i = 0; i < all.size(); ++i) {
        const Tok& t = all[i];
        if (depth == 0 && t.k == K::Semi) {
            if (inCond) fail(QStringLiteral("IF without a statement"), text);
            if (trigger && !isW(all[i > 0 ? i - 1 : 0], "END")) {
                cur.toks.push_back(t);
                continue;
            }
            finish();
            continue;
        }
        if (t.k == K::Word && (i == 0 || all[i - 1].k != K::Dot)) {
            if (t.up == QLatin1String("CASE")) ++caseDepth;
            else if (t.up == QLatin1String("END") && caseDepth > 0) --caseDepth;
        }
        const bool keyword = depth == 0 && caseDepth == 0 && t.k == K::Word && (i == 0 || all[i - 1].k != K::Dot) &&
                             isStatementKeyword(t.up);
        if (keyword) {
            const Tok* prev = i > 0 ? &all[i - 1] : nullptr;
            if (inCond) {
                if (t.up == QLatin1String("SELECT")) goto plain; // IF (SELECT ...) = ... is inside parentheses
                inCond = false;
                andCond(condBuf);
                condBuf.clear();
            } else if (!cur.toks.empty()) {
                bool split = true;
                if (trigger) split = false;
                else if (kind == QLatin1String("ALTER"))
                    split = !(t.up == QLatin1String("DROP") || t.up == QLatin1String("ALTER") || t.up == QLatin1String("SET"));
                else if (t.up == QLatin1String("SELECT")) {
                    if (prev && (isW(*prev, "UNION") || isW(*prev, "ALL") || isW(*prev, "EXCEPT") || isW(*prev, "INTERSECT")))
                        split = false;
                    else if (kind == QLatin1String("INSERT") && !sawSelect && !sawValues) {
                        split = false;
                        sawSelect = true;
                    } else if (kind == QLatin1String("CREATE") && prev && isW(*prev, "AS"))
                        split = false;
                } else if (t.up == QLatin1String("SET") && kind == QLatin1String("UPDATE") && !sawSet) {
                    split = false;
                    sawSet = true;
                } else if (t.up == QLatin1String("REPLACE")) {
                    split = false; // REPLACE(...) is the function; the statement form is SQLite's own
                }
                if (split) {
                    finish();
                    if (!pendingCond.empty()) pendingCond.clear();
                }
            }
            if (cur.toks.empty()) {
                kind = t.up;
                if (kind == QLatin1String("GO")) {
                    kind.clear();
                    continue;
                }
                if (kind == QLatin1String("ELSE")) fail(QStringLiteral("IF ... ELSE"), text);
                if (kind == QLatin1String("IF")) {
                    inCond = true;
                    condBuf.clear();
                    continue;
                }
                if (!pendingCond.empty()) {
                    cur.cond = std::move(pendingCond);
                    pendingCond.clear();
                }
            }
        }
    plain:
        if (t.k == K::LP) ++depth;
        else if (t.k == K::RP) --depth;
        if (inCond) {
            condBuf.push_back(t);
            continue;
        }
        if (depth == 0 && kind == QLatin1String("INSERT") && isW(t, "VALUES")) sawValues = true;
        if (kind == QLatin1String("CREATE") && (isW(t, "TRIGGER"))) trigger = true;
        cur.toks.push_back(t);
    }
    if (inCond) fail(QStringLiteral("IF without a statement"), text);
    finish();
    return out;
}

// ---- writing out, with the function rewrites -------------------------------------------------

class Emitter {
public:
    explicit Emitter(const QString& stmt) : m_stmt(stmt) {}

    QString write(const Toks& v) { return write(v, 0, v.size()); }

    QString write(const Toks& v, size_t b, size_t e)
    {
        QString out;
        out.reserve(int(e - b) * 6);
        for (size_t i = b; i < e; ++i) {
            const Tok& t = v[i];
            QString piece;
            if (t.k == K::Word && i + 1 < e && v[i + 1].k == K::LP) {
                const size_t rp = matchParen(v, i + 1);
                if (rp < e && function(v, i, rp, piece)) {
                    sep(out, t.sp);
                    out += piece;
                    i = rp;
                    continue;
                }
            }
            sep(out, t.sp);
            out += text(t);
        }
        return out;
    }

private:
    static void sep(QString& out, bool sp)
    {
        if (sp && !out.isEmpty() && !out.endsWith(u' ')) out += u' ';
    }

    QString text(const Tok& t)
    {
        switch (t.k) {
        case K::Quoted: return quoteName(t.t);
        case K::Word:
            if (t.t.startsWith(u'#')) return quoteName(t.t);
            if (t.up == QLatin1String("CURRENT_TIMESTAMP")) return now(true);
            return t.t;
        case K::Var:
            if (t.up == QLatin1String("@@IDENTITY")) return QStringLiteral("last_insert_rowid()");
            if (t.up == QLatin1String("@@ROWCOUNT")) return QStringLiteral("changes()");
            fail(QStringLiteral("variable %1").arg(t.t), m_stmt);
        default: return t.t;
        }
    }

    static QString quoteName(const QString& n)
    {
        QString s = n;
        s.replace(u'"', QLatin1String("\"\""));
        return u'"' + s + u'"';
    }

    static QString now(bool local)
    {
        return local ? QStringLiteral("strftime('%Y-%m-%dT%H:%M:%S','now','localtime')")
                     : QStringLiteral("strftime('%Y-%m-%dT%H:%M:%S','now')");
    }

    struct Args {
        QStringList text;
        std::vector<std::pair<size_t, size_t>> ranges;
    };
    Args args(const Toks& v, size_t lp, size_t rp)
    {
        Args a;
        a.ranges = splitCommas(v, lp + 1, rp);
        for (const auto& r : a.ranges) a.text << write(v, r.first, r.second).trimmed();
        return a;
    }
    void need(const Args& a, int lo, int hi, const QString& f)
    {
        if (a.text.size() < lo || a.text.size() > hi) fail(QStringLiteral("%1 with %2 arguments").arg(f).arg(a.text.size()), m_stmt);
    }

    // Date part names of DATEADD/DATEDIFF/DATEPART.
    static QString datePart(const Toks& v, const std::pair<size_t, size_t>& r)
    {
        if (r.second != r.first + 1) return QString();
        const Tok& t = v[r.first];
        QString p = (t.k == K::String ? t.t.mid(1, t.t.size() - 2) : t.t).toUpper();
        static const QHash<QString, QString> names = {
            {"YEAR", "year"}, {"YY", "year"}, {"YYYY", "year"}, {"QUARTER", "quarter"}, {"QQ", "quarter"},
            {"Q", "quarter"}, {"MONTH", "month"}, {"MM", "month"}, {"M", "month"}, {"DAY", "day"},
            {"DD", "day"}, {"D", "day"}, {"DAYOFYEAR", "dayofyear"}, {"DY", "dayofyear"}, {"Y", "dayofyear"},
            {"WEEK", "week"}, {"WK", "week"}, {"WW", "week"}, {"WEEKDAY", "weekday"}, {"DW", "weekday"},
            {"HOUR", "hour"}, {"HH", "hour"}, {"MINUTE", "minute"}, {"MI", "minute"}, {"N", "minute"},
            {"SECOND", "second"}, {"SS", "second"}, {"S", "second"}};
        return names.value(p);
    }

    // CONVERT(type, x [, style]) and CAST(x AS type).
    QString convert(const Toks& v, size_t tb, size_t te, const QString& x, int style)
    {
        if (tb >= te || v[tb].k != K::Word) fail(QStringLiteral("conversion without a type"), m_stmt);
        const QString type = v[tb].up;
        int len = -1, scale = -1;
        if (tb + 1 < te && v[tb + 1].k == K::LP) {
            const size_t rp = matchParen(v, tb + 1);
            const auto ps = splitCommas(v, tb + 2, rp);
            if (!ps.empty() && ps[0].second == ps[0].first + 1 && v[ps[0].first].k == K::Number) len = v[ps[0].first].t.toInt();
            if (ps.size() > 1 && ps[1].second == ps[1].first + 1) scale = v[ps[1].first].t.toInt();
        }
        const bool isText = type.contains(QLatin1String("CHAR")) || type == QLatin1String("TEXT") ||
                            type == QLatin1String("NTEXT") || type == QLatin1String("SYSNAME");
        if (isText) {
            QString s;
            if (style > 0 && style != 100) {
                s = dateToText(x, style);
            } else {
                s = QStringLiteral("CAST(%1 AS TEXT)").arg(x);
            }
            if (len > 0) s = QStringLiteral("SUBSTR(%1, 1, %2)").arg(s).arg(len);
            return s;
        }
        static const QSet<QString> ints = {"INT", "INTEGER", "BIGINT", "SMALLINT", "TINYINT"};
        if (ints.contains(type)) return QStringLiteral("CAST(%1 AS INTEGER)").arg(x);
        if (type == QLatin1String("BIT")) return QStringLiteral("(CAST(%1 AS REAL) <> 0)").arg(x);
        if (type == QLatin1String("MONEY") || type == QLatin1String("SMALLMONEY"))
            return QStringLiteral("ROUND(CAST(%1 AS REAL), 4)").arg(x);
        if (type == QLatin1String("DECIMAL") || type == QLatin1String("NUMERIC"))
            return QStringLiteral("ROUND(CAST(%1 AS REAL), %2)").arg(x).arg(scale < 0 ? 0 : scale);
        if (type == QLatin1String("FLOAT") || type == QLatin1String("REAL")) return QStringLiteral("CAST(%1 AS REAL)").arg(x);
        if (type == QLatin1String("DATETIME") || type == QLatin1String("SMALLDATETIME") ||
            type == QLatin1String("DATETIME2") || type == QLatin1String("DATE")) {
            const QString fmt = type == QLatin1String("DATE") ? QStringLiteral("%Y-%m-%dT00:00:00")
                                                               : QStringLiteral("%Y-%m-%dT%H:%M:%S");
            if (style == 103 || style == 3)
                return QStringLiteral("strftime('%1', SUBSTR(%2,7,4)||'-'||SUBSTR(%2,4,2)||'-'||SUBSTR(%2,1,2)||SUBSTR(%2,11))")
                    .arg(fmt, x);
            if (style == 101 || style == 1)
                return QStringLiteral("strftime('%1', SUBSTR(%2,7,4)||'-'||SUBSTR(%2,1,2)||'-'||SUBSTR(%2,4,2)||SUBSTR(%2,11))")
                    .arg(fmt, x);
            if (style == 112)
                return QStringLiteral("strftime('%1', SUBSTR(%2,1,4)||'-'||SUBSTR(%2,5,2)||'-'||SUBSTR(%2,7,2))").arg(fmt, x);
            return QStringLiteral("strftime('%1', %2)").arg(fmt, x);
        }
        if (type == QLatin1String("TIME")) return QStringLiteral("strftime('%H:%M:%S', %1)").arg(x);
        fail(QStringLiteral("conversion to %1").arg(type), m_stmt);
    }

    QString dateToText(const QString& x, int style)
    {
        static const QHash<int, QString> fmts = {
            {101, "%m/%d/%Y"}, {102, "%Y.%m.%d"}, {103, "%d/%m/%Y"}, {104, "%d.%m.%Y"}, {105, "%d-%m-%Y"},
            {108, "%H:%M:%S"}, {8, "%H:%M:%S"}, {24, "%H:%M:%S"}, {110, "%m-%d-%Y"}, {111, "%Y/%m/%d"},
            {112, "%Y%m%d"}, {120, "%Y-%m-%d %H:%M:%S"}, {20, "%Y-%m-%d %H:%M:%S"}, {121, "%Y-%m-%d %H:%M:%f"},
            {21, "%Y-%m-%d %H:%M:%f"}, {23, "%Y-%m-%d"}, {126, "%Y-%m-%dT%H:%M:%S"}};
        if (fmts.contains(style)) return QStringLiteral("strftime('%1', %2)").arg(fmts.value(style), x);
        // Two-digit years: the four-digit style cut down.
        static const QHash<int, int> shortYear = {{1, 101}, {3, 103}, {4, 104}, {5, 105}, {10, 110}};
        if (shortYear.contains(style)) {
            const QString s = QStringLiteral("strftime('%1', %2)").arg(fmts.value(shortYear.value(style)), x);
            return QStringLiteral("(SUBSTR(%1, 1, 6) || SUBSTR(%1, 9, 2))").arg(s);
        }
        static const QHash<int, int> shortYearFirst = {{2, 102}, {11, 111}, {12, 112}};
        if (shortYearFirst.contains(style))
            return QStringLiteral("SUBSTR(strftime('%1', %2), 3)").arg(fmts.value(shortYearFirst.value(style)), x);
        fail(QStringLiteral("CONVERT style %1").arg(style), m_stmt);
    }

    bool function(const Toks& v, size_t name, size_t rp, QString& out)
    {
        const QString& f = v[name].up;
        const size_t lp = name + 1;
        switch (f.isEmpty() ? 0 : f[0].unicode()) {
        case 'A': case 'C': case 'D': case 'F': case 'G': case 'I': case 'L': case 'M': case 'N': case 'R':
        case 'S': case 'Y': break;
        default: return false;
        }
        if (f == QLatin1String("ISNULL")) {
            const Args a = args(v, lp, rp);
            need(a, 2, 2, f);
            out = QStringLiteral("IFNULL(%1, %2)").arg(a.text[0], a.text[1]);
        } else if (f == QLatin1String("LEN")) {
            const Args a = args(v, lp, rp);
            need(a, 1, 1, f);
            out = QStringLiteral("LENGTH(RTRIM(%1))").arg(a.text[0]);
        } else if (f == QLatin1String("DATALENGTH")) {
            out = QStringLiteral("LENGTH(%1)").arg(args(v, lp, rp).text.value(0));
        } else if (f == QLatin1String("GETDATE") || f == QLatin1String("SYSDATETIME")) {
            out = now(true);
        } else if (f == QLatin1String("GETUTCDATE")) {
            out = now(false);
        } else if (f == QLatin1String("SCOPE_IDENTITY")) {
            out = QStringLiteral("last_insert_rowid()");
        } else if (f == QLatin1String("LEFT")) {
            const Args a = args(v, lp, rp);
            need(a, 2, 2, f);
            out = QStringLiteral("SUBSTR(%1, 1, %2)").arg(a.text[0], a.text[1]);
        } else if (f == QLatin1String("RIGHT")) {
            const Args a = args(v, lp, rp);
            need(a, 2, 2, f);
            out = QStringLiteral("SUBSTR(%1, -(%2), %2)").arg(a.text[0], a.text[1]);
        } else if (f == QLatin1String("SUBSTRING")) {
            const Args a = args(v, lp, rp);
            need(a, 3, 3, f);
            out = QStringLiteral("SUBSTR(%1, %2, %3)").arg(a.text[0], a.text[1], a.text[2]);
        } else if (f == QLatin1String("CHARINDEX")) {
            const Args a = args(v, lp, rp);
            need(a, 2, 3, f);
            // The server's collation ignores case in the search too.
            if (a.text.size() == 2) {
                out = QStringLiteral("INSTR(UPPER(%1), UPPER(%2))").arg(a.text[1], a.text[0]);
            } else {
                const QString in = QStringLiteral("INSTR(UPPER(SUBSTR(%1, %2)), UPPER(%3))").arg(a.text[1], a.text[2], a.text[0]);
                out = QStringLiteral("(CASE WHEN %1 > 0 THEN %1 + (%2) - 1 ELSE 0 END)").arg(in, a.text[2]);
            }
        } else if (f == QLatin1String("CONVERT")) {
            const Args a = args(v, lp, rp);
            need(a, 2, 3, f);
            int style = -1;
            if (a.text.size() == 3) {
                bool ok = false;
                style = a.text[2].toInt(&ok);
                if (!ok) fail(QStringLiteral("CONVERT style %1").arg(a.text[2]), m_stmt);
            }
            out = convert(v, a.ranges[0].first, a.ranges[0].second, a.text[1], style);
        } else if (f == QLatin1String("CAST")) {
            const size_t as = findTop(v, lp + 1, rp, "AS");
            if (as == npos) fail(QStringLiteral("CAST without AS"), m_stmt);
            out = convert(v, as + 1, rp, write(v, lp + 1, as).trimmed(), -1);
        } else if (f == QLatin1String("STR")) {
            const Args a = args(v, lp, rp);
            need(a, 1, 3, f);
            out = QStringLiteral("printf('%*.*f', %1, %2, %3)")
                      .arg(a.text.value(1, QStringLiteral("10")), a.text.value(2, QStringLiteral("0")), a.text[0]);
        } else if (f == QLatin1String("REPLICATE")) {
            const Args a = args(v, lp, rp);
            need(a, 2, 2, f);
            out = QStringLiteral("REPLACE(HEX(ZEROBLOB(%1)), '00', %2)").arg(a.text[1], a.text[0]);
        } else if (f == QLatin1String("SPACE")) {
            const Args a = args(v, lp, rp);
            need(a, 1, 1, f);
            out = QStringLiteral("printf('%*s', %1, '')").arg(a.text[0]);
        } else if (f == QLatin1String("NEWID")) {
            out = QStringLiteral("lower(hex(randomblob(16)))");
        } else if (f == QLatin1String("YEAR") || f == QLatin1String("MONTH") || f == QLatin1String("DAY")) {
            const Args a = args(v, lp, rp);
            need(a, 1, 1, f);
            const char* p = f == QLatin1String("YEAR") ? "%Y" : f == QLatin1String("MONTH") ? "%m" : "%d";
            out = QStringLiteral("CAST(strftime('%1', %2) AS INTEGER)").arg(QLatin1String(p), a.text[0]);
        } else if (f == QLatin1String("FN_SOLO_FECHA")) {
            const Args a = args(v, lp, rp);
            need(a, 1, 1, f);
            out = QStringLiteral("strftime('%Y-%m-%dT00:00:00', %1)").arg(a.text[0]);
        } else if (f == QLatin1String("DATEADD")) {
            const Args a = args(v, lp, rp);
            need(a, 3, 3, f);
            const QString part = datePart(v, a.ranges[0]);
            QString mod;
            if (part == QLatin1String("year")) mod = QStringLiteral("(%1) || ' years'");
            else if (part == QLatin1String("quarter")) mod = QStringLiteral("((%1) * 3) || ' months'");
            else if (part == QLatin1String("month")) mod = QStringLiteral("(%1) || ' months'");
            else if (part == QLatin1String("day") || part == QLatin1String("dayofyear") || part == QLatin1String("weekday"))
                mod = QStringLiteral("(%1) || ' days'");
            else if (part == QLatin1String("week")) mod = QStringLiteral("((%1) * 7) || ' days'");
            else if (part == QLatin1String("hour")) mod = QStringLiteral("(%1) || ' hours'");
            else if (part == QLatin1String("minute")) mod = QStringLiteral("(%1) || ' minutes'");
            else if (part == QLatin1String("second")) mod = QStringLiteral("(%1) || ' seconds'");
            else fail(QStringLiteral("DATEADD(%1, ...)").arg(a.text[0]), m_stmt);
            out = QStringLiteral("strftime('%Y-%m-%dT%H:%M:%S', %1, %2)").arg(a.text[2], mod.arg(a.text[1]));
        } else if (f == QLatin1String("DATEDIFF")) {
            const Args a = args(v, lp, rp);
            need(a, 3, 3, f);
            const QString part = datePart(v, a.ranges[0]);
            const QString& x = a.text[1];
            const QString& y = a.text[2];
            auto ydiff = QStringLiteral("(CAST(strftime('%Y', %2) AS INTEGER) - CAST(strftime('%Y', %1) AS INTEGER))").arg(x, y);
            auto span = [&](const char* fmt, int mult) {
                return QStringLiteral("CAST(ROUND((julianday(strftime('%1', %3)) - julianday(strftime('%1', %2))) * %4) AS INTEGER)")
                    .arg(QLatin1String(fmt), x, y)
                    .arg(mult);
            };
            if (part == QLatin1String("year")) out = ydiff;
            else if (part == QLatin1String("month"))
                out = QStringLiteral("(%1 * 12 + CAST(strftime('%m', %3) AS INTEGER) - CAST(strftime('%m', %2) AS INTEGER))")
                          .arg(ydiff, x, y);
            else if (part == QLatin1String("day") || part == QLatin1String("dayofyear")) out = span("%Y-%m-%d", 1);
            else if (part == QLatin1String("hour")) out = span("%Y-%m-%d %H:00:00", 24);
            else if (part == QLatin1String("minute")) out = span("%Y-%m-%d %H:%M:00", 1440);
            else if (part == QLatin1String("second")) out = span("%Y-%m-%d %H:%M:%S", 86400);
            else fail(QStringLiteral("DATEDIFF(%1, ...)").arg(a.text[0]), m_stmt);
        } else if (f == QLatin1String("DATEPART")) {
            const Args a = args(v, lp, rp);
            need(a, 2, 2, f);
            const QString part = datePart(v, a.ranges[0]);
            static const QHash<QString, QString> fmt = {{"year", "%Y"}, {"month", "%m"}, {"day", "%d"},
                                                        {"dayofyear", "%j"}, {"hour", "%H"},
                                                        {"minute", "%M"}, {"second", "%S"}};
            if (part == QLatin1String("weekday"))
                out = QStringLiteral("(CAST(strftime('%w', %1) AS INTEGER) + 1)").arg(a.text[1]);
            else if (fmt.contains(part))
                out = QStringLiteral("CAST(strftime('%1', %2) AS INTEGER)").arg(fmt.value(part), a.text[1]);
            else fail(QStringLiteral("DATEPART(%1, ...)").arg(a.text[0]), m_stmt);
        } else if (f == QLatin1String("ROUND")) {
            const Args a = args(v, lp, rp);
            need(a, 1, 3, f);
            if (a.text.size() == 3 && a.text[2] != QLatin1String("0")) fail(QStringLiteral("ROUND with truncation"), m_stmt);
            out = a.text.size() == 1 ? QStringLiteral("ROUND(%1)").arg(a.text[0])
                                     : QStringLiteral("ROUND(%1, %2)").arg(a.text[0], a.text[1]);
        } else {
            return false;
        }
        return true;
    }

    const QString& m_stmt;
};

// ---- statement forms -------------------------------------------------------------------------

// UPDATE and DELETE with a FROM clause of their own become a statement on the bare table whose
// rows are chosen through rowid, so that joins keep exactly the server's meaning.
struct TargetInfo {
    QString table;    // bare table as written (possibly db.T)
    Toks tableToks;
    Toks ref;         // how the FROM clause names it (alias or table)
    bool inFrom = false;
};

TargetInfo resolveTarget(const Toks& target, const Toks& fromClause)
{
    TargetInfo ti;
    ti.ref = target;
    for (auto& t : ti.ref) t.sp = false;
    const QString name = nameText(target, 0, target.size()).toUpper();
    const QString last = target.back().t.toUpper();
    // Look for "name" as an alias or a table in the FROM clause.
    for (size_t i = 0; i < fromClause.size(); ++i) {
        if (!isNamePart(fromClause[i]) || (i > 0 && fromClause[i - 1].k == K::Dot)) continue;
        const size_t e = readChain(fromClause, i);
        const QString tn = nameText(fromClause, i, e);
        const bool tableItem = i == 0 || isW(fromClause[i - 1], "JOIN") || fromClause[i - 1].k == K::Comma;
        if (!tableItem) {
            i = e - 1;
            continue;
        }
        size_t a = e;
        if (a < fromClause.size() && isW(fromClause[a], "AS")) ++a;
        const bool hasAlias = a < fromClause.size() && isNamePart(fromClause[a]) && !reserved(fromClause[a]) &&
                              !isW(fromClause[a], "LEFT") && !isW(fromClause[a], "RIGHT");
        if (hasAlias && fromClause[a].t.toUpper() == last && target.size() == 1) {
            ti.table = tn;
            ti.tableToks = slice(fromClause, i, e);
            ti.inFrom = true;
            return ti;
        }
        if (tn.toUpper() == name) {
            ti.table = tn;
            ti.tableToks = slice(fromClause, i, e);
            ti.inFrom = true;
            if (hasAlias) ti.ref = {fromClause[a]};
            return ti;
        }
        i = e - 1;
    }
    ti.table = nameText(target, 0, target.size());
    ti.tableToks = target;
    return ti;
}

QString bareName(const QString& table) { return table.mid(table.lastIndexOf(u'.') + 1); }

Toks withSp(Toks v, bool sp)
{
    if (!v.empty()) v.front().sp = sp;
    return v;
}

// Adds the IF condition to a statement's WHERE.
Toks addCondition(const Toks& v, const Toks& cond)
{
    const size_t w = findTop(v, 0, v.size(), "WHERE");
    Toks out;
    if (w == npos) {
        out = v;
        out.push_back(raw(QStringLiteral("WHERE")));
        append(out, withSp(cond, true));
        return out;
    }
    out = slice(v, 0, w + 1);
    out.push_back(raw(QStringLiteral("(")));
    append(out, withSp(cond, false));
    out.push_back(raw(QStringLiteral(") AND ("), false));
    append(out, withSp(slice(v, w + 1, v.size()), false));
    out.push_back(raw(QStringLiteral(")"), false));
    return out;
}

// ---- the paged grid's NOT IN page -> LIMIT/OFFSET ------------------------------------------
//
// The server's classic page statement
//   SELECT TOP m <cols> FROM T WHERE <key> NOT IN (SELECT TOP n <key> FROM T WHERE <w> ORDER BY <o>)
//     AND <w> ORDER BY <o>
// reads the skipped keys twice on SQLite. When the inner FROM, WHERE and ORDER BY are the outer
// ones token for token (the WHERE as the same conjuncts, in any order) and the sort ends with the
// key, the page is rows n+1 .. n+m of that sort, which SQLite fetches directly with LIMIT/OFFSET.
// The key of a page statement is the table's unique key (never Null), which is what makes the two
// the same rows. Any other shape is left to the general rewrites.

bool sameTok(const Tok& a, const Tok& b)
{
    if (a.k != b.k) return false;
    switch (a.k) {
    case K::Word: case K::Var: return a.up == b.up;
    case K::Quoted: return a.t.compare(b.t, Qt::CaseInsensitive) == 0;
    default: return a.t == b.t;
    }
}

bool sameRange(const Toks& v, size_t b1, size_t e1, size_t b2, size_t e2)
{
    if (e1 - b1 != e2 - b2) return false;
    for (size_t i = 0; i < e1 - b1; ++i)
        if (!sameTok(v[b1 + i], v[b2 + i])) return false;
    return true;
}

bool isDotTok(const Tok& t) { return t.k == K::Dot || (t.k == K::Raw && t.t == QLatin1String(".")); }

// End of the column or table name chain at i (a.b.c; the dots may already be rewritten); i when
// there is none.
size_t nameChainEnd(const Toks& v, size_t i, size_t e)
{
    if (i >= e || !isNamePart(v[i]) || reserved(v[i])) return i;
    size_t j = i + 1;
    while (j + 1 < e && isDotTok(v[j]) && isNamePart(v[j + 1])) j += 2;
    return j;
}

// One name written with or without brackets ("ID" and "[id]").
bool sameName(const Toks& v, size_t b1, size_t e1, size_t b2, size_t e2)
{
    if (e1 - b1 != e2 - b2) return false;
    for (size_t i = 0; i < e1 - b1; ++i) {
        const Tok& a = v[b1 + i];
        const Tok& b = v[b2 + i];
        if (isNamePart(a) && isNamePart(b)) {
            if (a.t.compare(b.t, Qt::CaseInsensitive) != 0) return false;
        } else if (!(isDotTok(a) && isDotTok(b))) {
            return false;
        }
    }
    return true;
}

using Range = std::pair<size_t, size_t>;

// The AND-ed conjuncts of a condition; false when it has an OR at its own level (then it is no
// list of conjuncts) or an empty part. The AND of a BETWEEN and those inside CASE do not split.
bool conjuncts(const Toks& v, size_t b, size_t e, std::vector<Range>& out)
{
    out.clear();
    int depth = 0, caseDepth = 0;
    bool between = false;
    size_t start = b;
    for (size_t i = b; i < e; ++i) {
        const Tok& t = v[i];
        if (t.k == K::LP) ++depth;
        else if (t.k == K::RP) --depth;
        else if (depth == 0 && t.k == K::Word) {
            if (t.up == QLatin1String("CASE")) ++caseDepth;
            else if (t.up == QLatin1String("END") && caseDepth > 0) --caseDepth;
            else if (caseDepth > 0) continue;
            else if (t.up == QLatin1String("OR")) return false;
            else if (t.up == QLatin1String("BETWEEN")) between = true;
            else if (t.up == QLatin1String("AND")) {
                if (between) {
                    between = false;
                    continue;
                }
                if (start == i) return false;
                out.emplace_back(start, i);
                start = i + 1;
            }
        }
    }
    if (start >= e || depth != 0 || caseDepth != 0) return false;
    out.emplace_back(start, e);
    return true;
}

// A SELECT TOP <count> of one table with a WHERE (optional) and an ORDER BY and nothing else.
struct TopSelect {
    size_t end = 0;               // one past its last token
    QString count;                // the TOP count, digits
    Range cols, from, where{0, 0}, order;
    size_t fromTok = 0, whereTok = npos, orderTok = 0;
};

bool parseTopSelect(const Toks& v, size_t sel, size_t limit, TopSelect& p)
{
    if (sel + 2 >= limit || !isW(v[sel], "SELECT") || !isW(v[sel + 1], "TOP")) return false;
    if (sel > 0 && (isW(v[sel - 1], "UNION") || isW(v[sel - 1], "ALL") || isW(v[sel - 1], "EXCEPT") ||
                    isW(v[sel - 1], "INTERSECT")))
        return false;
    auto digits = [](const Tok& t) {
        if (t.k != K::Number || t.t.isEmpty()) return false;
        for (QChar c : t.t)
            if (!c.isDigit()) return false;
        return true;
    };
    size_t after;
    if (digits(v[sel + 2])) {
        p.count = v[sel + 2].t;
        after = sel + 3;
    } else if (v[sel + 2].k == K::LP && sel + 4 < limit && digits(v[sel + 3]) && v[sel + 4].k == K::RP) {
        p.count = v[sel + 3].t;
        after = sel + 5;
    } else {
        return false;
    }
    static const QSet<QString> foreign = {"UNION", "EXCEPT", "INTERSECT", "GROUP", "HAVING", "INTO", "LIMIT",
                                          "OFFSET", "FETCH", "FOR", "OPTION", "WINDOW", "PERCENT", "WITH"};
    size_t from = npos, where = npos, order = npos;
    int depth = 0;
    size_t end = after;
    for (; end < limit; ++end) {
        const Tok& t = v[end];
        if (t.k == K::LP) ++depth;
        else if (t.k == K::RP && --depth < 0) break;
        else if (depth == 0 && t.k == K::Semi) return false;
        else if (depth == 0 && t.k == K::Word) {
            if (foreign.contains(t.up)) return false;
            if (t.up == QLatin1String("FROM") && from == npos) from = end;
            else if (t.up == QLatin1String("WHERE") && from != npos && where == npos && order == npos) where = end;
            else if (t.up == QLatin1String("ORDER") && from != npos && order == npos && end + 1 < limit &&
                     isW(v[end + 1], "BY"))
                order = end;
            else if ((t.up == QLatin1String("FROM") || t.up == QLatin1String("WHERE") || t.up == QLatin1String("ORDER")))
                return false;
        }
    }
    if (from == npos || order == npos || from == after) return false;
    p.end = end;
    p.cols = {after, from};
    p.fromTok = from;
    p.whereTok = where;
    p.orderTok = order;
    p.from = {from + 1, where != npos ? where : order};
    if (where != npos) {
        p.where = {where + 1, order};
        if (p.where.first >= p.where.second) return false;
    }
    p.order = {order + 2, end};
    if (p.order.first >= p.order.second) return false;
    // One table, perhaps with an alias: the key names one row of it.
    size_t f = nameChainEnd(v, p.from.first, p.from.second);
    if (f == p.from.first) return false;
    if (f < p.from.second && isW(v[f], "AS")) ++f;
    if (f < p.from.second && isNamePart(v[f]) && !reserved(v[f])) ++f;
    return f == p.from.second;
}

// The last item of the ORDER BY is the key (ASC or DESC): the sort is then total.
bool sortEndsWithKey(const Toks& v, const Range& order, const Range& key)
{
    const auto items = splitCommas(v, order.first, order.second);
    if (items.empty()) return false;
    Range last = items.back();
    if (last.second > last.first && (isW(v[last.second - 1], "ASC") || isW(v[last.second - 1], "DESC"))) --last.second;
    return sameName(v, last.first, last.second, key.first, key.second);
}

// Same conjuncts, each token for token, in any order.
bool sameConjuncts(const Toks& v, std::vector<Range> a, const std::vector<Range>& b)
{
    if (a.size() != b.size()) return false;
    for (const Range& r : b) {
        auto it = std::find_if(a.begin(), a.end(), [&](const Range& x) { return sameRange(v, x.first, x.second, r.first, r.second); });
        if (it == a.end()) return false;
        a.erase(it);
    }
    return true;
}

// A page statement whose skipped keys are those of the same sort and filter: its two TOP selects.
struct PageParts {
    TopSelect outer; // SELECT TOP m ... WHERE <key> NOT IN (...) ... ORDER BY ...
    TopSelect inner; // SELECT TOP n <key> ... inside the NOT IN
};

bool parsePage(const Toks& v, size_t sel, size_t limit, PageParts& p)
{
    TopSelect& outer = p.outer;
    if (!parseTopSelect(v, sel, limit, outer) || outer.whereTok == npos) return false;
    std::vector<Range> conj;
    if (!conjuncts(v, outer.where.first, outer.where.second, conj)) return false;
    for (size_t c = 0; c < conj.size(); ++c) {
        const Range r = conj[c];
        // <key> NOT IN ( SELECT TOP n <key> FROM ... ), the parenthesis closing the conjunct.
        const size_t ke = nameChainEnd(v, r.first, r.second);
        if (ke == r.first || ke + 4 >= r.second || !isW(v[ke], "NOT") || !isW(v[ke + 1], "IN") ||
            v[ke + 2].k != K::LP || matchParen(v, ke + 2) != r.second - 1)
            continue;
        TopSelect& inner = p.inner;
        if (!parseTopSelect(v, ke + 3, r.second - 1, inner) || inner.end != r.second - 1) continue;
        const Range key{r.first, ke};
        if (!sameRange(v, inner.cols.first, inner.cols.second, key.first, key.second)) continue;
        if (!sameRange(v, inner.from.first, inner.from.second, outer.from.first, outer.from.second)) continue;
        if (!sameRange(v, inner.order.first, inner.order.second, outer.order.first, outer.order.second)) continue;
        if (!sortEndsWithKey(v, outer.order, key)) continue;
        std::vector<Range> rest = conj;
        rest.erase(rest.begin() + std::ptrdiff_t(c));
        std::vector<Range> innerConj;
        if (inner.whereTok != npos && !conjuncts(v, inner.where.first, inner.where.second, innerConj)) continue;
        if (!sameConjuncts(v, rest, innerConj)) continue;
        return true;
    }
    return false;
}

// "SELECT <cols> FROM <table> [WHERE <w>] ORDER BY <o> LIMIT m OFFSET n" for the page.
Toks pageSelect(const Toks& v, const PageParts& p, const Tok& select, const Range& cols)
{
    Toks out;
    out.push_back(select);
    append(out, withSp(slice(v, cols.first, cols.second), true));
    Tok fromTok = v[p.outer.fromTok];
    fromTok.sp = true;
    out.push_back(fromTok);
    append(out, withSp(slice(v, p.outer.from.first, p.outer.from.second), true));
    if (p.inner.whereTok != npos) {
        out.push_back(raw(QStringLiteral("WHERE")));
        append(out, withSp(slice(v, p.inner.where.first, p.inner.where.second), true));
    }
    out.push_back(raw(QStringLiteral("ORDER BY")));
    append(out, withSp(slice(v, p.outer.order.first, p.outer.order.second), true));
    out.push_back(raw(QStringLiteral("LIMIT %1 OFFSET %2").arg(p.outer.count, p.inner.count)));
    return out;
}

// The replacement of the page statement starting at `sel`, or nothing.
bool pageAsLimitOffset(const Toks& v, size_t sel, size_t limit, Toks& out, size_t& end)
{
    PageParts p;
    if (!parsePage(v, sel, limit, p)) return false;
    out = pageSelect(v, p, v[sel], p.outer.cols);
    end = p.outer.end;
    return true;
}

// The outer columns of a page read through its derived table, when each gives one value of one
// page row whatever query it stands in: a name, *, or an expression of the row's columns, perhaps
// with an alias (given in `aliases`). DISTINCT, an aggregate or a window (which read more than one
// row), a subquery, a variable or a qualified name (the derived table's own, outside) make it false.
bool pageColumns(const Toks& v, const Range& cols, QStringList& aliases)
{
    static const QSet<QString> multiRow = {"COUNT", "COUNT_BIG", "SUM", "AVG", "MIN", "MAX", "TOTAL", "GROUP_CONCAT",
                                           "STRING_AGG", "STDEV", "STDEVP", "VAR", "VARP", "CHECKSUM_AGG", "GROUPING",
                                           "OVER", "SELECT", "DISTINCT", "ALL", "TOP", "FROM", "INTO", "EXISTS"};
    for (const Range& c : splitCommas(v, cols.first, cols.second)) {
        if (c.first >= c.second) return false;
        const Tok& first = v[c.first];
        if (c.second == c.first + 1) {
            if (!((isNamePart(first) && !reserved(first)) || isOp(first, "*"))) return false;
            continue;
        }
        for (size_t k = c.first; k < c.second; ++k) {
            const Tok& t = v[k];
            if (isDotTok(t) || t.k == K::Semi || t.k == K::Var || (t.k == K::Word && multiRow.contains(t.up)))
                return false;
        }
        // "expr AS alias", "expr alias" and "alias = expr".
        const Tok& last = v[c.second - 1];
        const Tok& before = v[c.second - 2];
        if (isNamePart(last) && !reserved(last) && before.k != K::Op && before.k != K::LP) aliases << last.t;
        if (isNamePart(first) && !reserved(first) && isOp(v[c.first + 1], "=")) aliases << first.t;
    }
    return true;
}

// The grid reads its page through a derived table that filters and sorts the page again:
//   SELECT <cols> FROM (<page statement>) AS Paginacion [WHERE <w>] ORDER BY <o>
// With the page's own SELECT * and, outside, only values of one row each (pageColumns), its
// condition and its sort again, the outer query changes nothing: the page's rows already meet <w>
// and the sort is total (it ends with the key). SQLite cannot merge a LIMIT subquery into the
// outer query and would sort the page a second time, every column of it, so the whole becomes the
// page statement with the outer columns. Qualified names outside (Paginacion.X), an alias that the
// condition or the sort names, or anything else in the outer query keep the nested form.
bool flatPage(const Toks& v, size_t sel, Toks& out, size_t& end)
{
    if (sel + 3 >= v.size() || !isW(v[sel], "SELECT")) return false;
    if (sel > 0 && (isW(v[sel - 1], "UNION") || isW(v[sel - 1], "ALL") || isW(v[sel - 1], "EXCEPT") ||
                    isW(v[sel - 1], "INTERSECT")))
        return false;
    // The columns: plain names or *, up to the FROM of the derived table.
    const size_t from = findTop(v, sel + 1, v.size(), "FROM");
    if (from == npos || from == sel + 1 || from + 2 >= v.size() || v[from + 1].k != K::LP) return false;
    const Range cols{sel + 1, from};
    QStringList aliases;
    if (!pageColumns(v, cols, aliases)) return false;
    const size_t rp = matchParen(v, from + 1);
    if (rp >= v.size()) return false;
    PageParts p;
    if (!parsePage(v, from + 2, rp, p) || p.outer.end != rp) return false;
    if (!(p.outer.cols.second == p.outer.cols.first + 1 && isOp(v[p.outer.cols.first], "*"))) return false;
    // ") [AS] alias [WHERE <w>] ORDER BY <o>" and then the end of the statement or of its parenthesis.
    size_t i = rp + 1;
    if (i < v.size() && isW(v[i], "AS")) ++i;
    if (i >= v.size() || !isNamePart(v[i]) || reserved(v[i])) return false;
    ++i;
    static const QSet<QString> foreign = {"UNION", "EXCEPT", "INTERSECT", "GROUP", "HAVING", "INTO", "LIMIT", "OFFSET",
                                          "FETCH", "FOR", "OPTION", "WINDOW", "WITH", "COMPUTE", "SELECT", "FROM",
                                          "WHERE", "ORDER", "JOIN"};
    size_t where = npos, order = npos;
    if (i < v.size() && isW(v[i], "WHERE")) where = i++;
    int depth = 0;
    size_t e = i;
    for (; e < v.size(); ++e) {
        const Tok& t = v[e];
        if (isDotTok(t) || t.k == K::Semi) return false;
        if (t.k == K::LP) ++depth;
        else if (t.k == K::RP && --depth < 0) break;
        else if (depth == 0 && isW(t, "ORDER") && order == npos && e + 1 < v.size() && isW(v[e + 1], "BY")) order = e++;
        else if (depth == 0 && t.k == K::Word && foreign.contains(t.up)) return false;
    }
    if (order == npos) return false;
    if (where != npos) {
        if (p.inner.whereTok == npos ||
            !sameRange(v, where + 1, order, p.inner.where.first, p.inner.where.second))
            return false;
    } else if (p.inner.whereTok != npos || order != i) {
        return false;
    }
    if (!sameRange(v, order + 2, e, p.outer.order.first, p.outer.order.second)) return false;
    // Merged, the condition and the sort are read beside the outer columns: a name of theirs that
    // is also an alias there would take the alias's value instead of the page's column, and a sort
    // by position would count the outer columns instead of the page's.
    for (const Range& item : splitCommas(v, p.outer.order.first, p.outer.order.second))
        if (item.first < item.second && v[item.first].k == K::Number) return false;
    if (!aliases.isEmpty()) {
        const auto usaAlias = [&](size_t b, size_t e2) {
            for (size_t k = b; k < e2; ++k)
                if (isNamePart(v[k]) && aliases.contains(v[k].t, Qt::CaseInsensitive)) return true;
            return false;
        };
        if (usaAlias(p.outer.order.first, p.outer.order.second)) return false;
        if (p.inner.whereTok != npos && usaAlias(p.inner.where.first, p.inner.where.second)) return false;
    }
    out = pageSelect(v, p, v[sel], cols);
    end = e;
    return true;
}

void rewritePaging(Toks& v)
{
    for (size_t i = 0; i + 1 < v.size(); ++i) {
        if (!isW(v[i], "SELECT")) continue;
        Toks page;
        size_t end = 0;
        if (isW(v[i + 1], "TOP") ? !pageAsLimitOffset(v, i, v.size(), page, end) : !flatPage(v, i, page, end)) continue;
        v.erase(v.begin() + std::ptrdiff_t(i), v.begin() + std::ptrdiff_t(end));
        v.insert(v.begin() + std::ptrdiff_t(i), page.begin(), page.end());
    }
}

// ---- COUNT(*) of a view or a join -----------------------------------------------------------
//
// SQLite looks up every outer join of a counted view row by row, although a LEFT JOIN on a unique
// key can never change the number of rows; it leaves such joins out only where they feed a result
// list. So "SELECT COUNT(*) FROM <from> [WHERE ...]" with nothing else becomes
// "SELECT COUNT(*) FROM (SELECT 1 FROM <from> [WHERE ...] LIMIT -1)": the same number (LIMIT -1 is
// no limit; it keeps the subquery from being merged back into the count).

bool countsViewOrJoin(const Toks& v, const std::function<bool(const QString&)>& isView)
{
    if (v.size() < 7 || !isW(v[0], "SELECT") || !isW(v[1], "COUNT") || v[2].k != K::LP || v[3].k != K::Op ||
        v[3].t != QLatin1String("*") || v[4].k != K::RP || !isW(v[5], "FROM"))
        return false;
    static const QSet<QString> foreign = {"UNION", "EXCEPT", "INTERSECT", "GROUP", "HAVING", "ORDER", "INTO", "LIMIT",
                                          "OFFSET", "FETCH", "FOR", "OPTION", "WINDOW", "WITH", "COMPUTE"};
    bool join = false;
    int depth = 0;
    for (size_t i = 6; i < v.size(); ++i) {
        const Tok& t = v[i];
        if (t.k == K::LP) ++depth;
        else if (t.k == K::RP) --depth;
        else if (depth == 0 && t.k == K::Semi) return false;
        else if (depth == 0 && t.k == K::Raw && (t.t.startsWith(QLatin1String("LIMIT"), Qt::CaseInsensitive) ||
                                                 t.t.startsWith(QLatin1String("OFFSET"), Qt::CaseInsensitive)))
            return false;
        else if (depth == 0 && t.k == K::Word) {
            if (foreign.contains(t.up)) return false;
            if (t.up == QLatin1String("JOIN")) join = true;
        }
    }
    if (depth != 0) return false;
    if (join) return true;
    if (!isView) return false;
    const size_t e = nameChainEnd(v, 6, v.size());
    if (e == 6 || (e < v.size() && !isW(v[e], "WHERE") && !isNamePart(v[e]) && !isW(v[e], "AS"))) return false;
    return isView(v[e - 1].t);
}

void rewriteCount(Toks& v, const std::function<bool(const QString&)>& isView)
{
    if (!countsViewOrJoin(v, isView)) return;
    Toks out(v.begin(), v.begin() + 5);
    out.push_back(raw(QStringLiteral("FROM (SELECT 1")));
    append(out, slice(v, 5, v.size()));
    out.push_back(raw(QStringLiteral("LIMIT -1)")));
    v = std::move(out);
}

// A table of rows written out, "(VALUES (...), (...)) AS v (a, b)": SQLite names its columns
// column1, column2 ... and takes no list of names after the alias, so the rows are read through a
// SELECT that gives them the names. Rows sent in one statement (a batch's updates) come this way.
void rewriteValuesTables(Toks& v, const QString& stmt)
{
    for (size_t i = 0; i + 1 < v.size(); ++i) {
        if (v[i].k != K::LP || !isW(v[i + 1], "VALUES")) continue;
        const size_t rp = matchParen(v, i);
        if (rp >= v.size()) fail(QStringLiteral("VALUES table"), stmt);
        size_t a = rp + 1;
        if (a < v.size() && isW(v[a], "AS")) ++a;
        if (a >= v.size() || !isNamePart(v[a]) || reserved(v[a])) continue;
        const size_t lp = a + 1;
        if (lp >= v.size() || v[lp].k != K::LP) continue;
        const size_t nrp = matchParen(v, lp);
        if (nrp >= v.size()) fail(QStringLiteral("VALUES table"), stmt);
        Toks out = slice(v, 0, i);
        out.push_back(raw(QStringLiteral("(SELECT"), v[i].sp));
        int k = 0;
        for (const auto& r : splitCommas(v, lp + 1, nrp)) {
            if (r.second != r.first + 1 || !isNamePart(v[r.first])) fail(QStringLiteral("VALUES table column"), stmt);
            if (k > 0) out.push_back(raw(QStringLiteral(","), false));
            out.push_back(raw(QStringLiteral("column%1 AS").arg(++k)));
            Tok nombre = v[r.first];
            nombre.sp = true;
            out.push_back(nombre);
        }
        out.push_back(raw(QStringLiteral("FROM")));
        append(out, withSp(slice(v, i, rp + 1), true));
        out.push_back(raw(QStringLiteral(") AS"), false));
        out.push_back(v[a]);
        const size_t seguido = out.size();
        append(out, slice(v, nrp + 1, v.size()));
        v = std::move(out);
        i = seguido - 1;
    }
}

Toks rewriteUpdate(const Toks& v, const QString& stmt)
{
    if (v.size() > 1 && isW(v[1], "TOP")) fail(QStringLiteral("UPDATE TOP"), stmt);
    const size_t set = findTop(v, 1, v.size(), "SET");
    if (set == npos) fail(QStringLiteral("UPDATE without SET"), stmt);
    const size_t from = findTop(v, set + 1, v.size(), "FROM");
    const size_t where = findTop(v, from == npos ? set + 1 : from + 1, v.size(), "WHERE");
    const size_t assignEnd = from != npos ? from : where != npos ? where : v.size();
    const Toks target = slice(v, 1, set);
    if (target.empty()) fail(QStringLiteral("UPDATE without a table"), stmt);

    struct Assign { Toks column; Toks value; };
    std::vector<Assign> assigns;
    for (const auto& r : splitCommas(v, set + 1, assignEnd)) {
        size_t eq = npos;
        for (size_t i = r.first; i < r.second; ++i)
            if (isOp(v[i], "=")) {
                eq = i;
                break;
            }
        if (eq == npos || eq == r.first) fail(QStringLiteral("UPDATE assignment"), stmt);
        if (v[r.first].k == K::Var) fail(QStringLiteral("variable %1").arg(v[r.first].t), stmt);
        Assign a;
        a.column = {v[eq - 1]}; // the qualifier goes: SQLite names the column alone
        a.column.front().sp = true;
        a.value = slice(v, eq + 1, r.second);
        assigns.push_back(std::move(a));
    }
    Toks out;
    out.push_back(v[0]);
    if (from == npos) {
        append(out, target);
        out.push_back(v[set]);
        for (size_t i = 0; i < assigns.size(); ++i) {
            if (i) out.push_back(raw(QStringLiteral(","), false));
            append(out, assigns[i].column);
            out.push_back(raw(QStringLiteral("=")));
            append(out, withSp(assigns[i].value, true));
        }
        append(out, slice(v, assignEnd, v.size()));
        return out;
    }
    const Toks fromClause = slice(v, from + 1, where == npos ? v.size() : where);
    const TargetInfo ti = resolveTarget(target, fromClause);
    append(out, withSp(ti.tableToks, true));
    out.push_back(raw(QStringLiteral("SET")));
    for (size_t i = 0; i < assigns.size(); ++i) {
        if (i) out.push_back(raw(QStringLiteral(","), false));
        append(out, assigns[i].column);
        out.push_back(raw(QStringLiteral("= tv_u.tv_v%1").arg(i)));
    }
    out.push_back(raw(QStringLiteral("FROM (SELECT")));
    append(out, withSp(ti.ref, true));
    out.push_back(raw(QStringLiteral(".rowid AS tv_rid"), false));
    for (size_t i = 0; i < assigns.size(); ++i) {
        out.push_back(raw(QStringLiteral(", ("), false));
        append(out, withSp(assigns[i].value, false));
        out.push_back(raw(QStringLiteral(") AS tv_v%1").arg(i), false));
    }
    out.push_back(raw(QStringLiteral("FROM")));
    if (!ti.inFrom) {
        append(out, withSp(ti.tableToks, true));
        out.push_back(raw(QStringLiteral(","), false));
    }
    append(out, withSp(fromClause, true));
    if (where != npos) append(out, slice(v, where, v.size()));
    out.push_back(raw(QStringLiteral(") AS tv_u WHERE %1.rowid = tv_u.tv_rid").arg(bareName(ti.table)), false));
    return out;
}

Toks rewriteDelete(const Toks& v, const QString& stmt)
{
    size_t i = 1;
    if (i < v.size() && isW(v[i], "TOP")) fail(QStringLiteral("DELETE TOP"), stmt);
    if (i < v.size() && isW(v[i], "FROM")) ++i;
    const size_t te = readChain(v, i);
    if (te == i) fail(QStringLiteral("DELETE without a table"), stmt);
    const Toks target = slice(v, i, te);
    size_t next = te;
    if (next < v.size() && isW(v[next], "FROM")) {
        const size_t where = findTop(v, next + 1, v.size(), "WHERE");
        const Toks fromClause = slice(v, next + 1, where == npos ? v.size() : where);
        const TargetInfo ti = resolveTarget(target, fromClause);
        Toks out;
        out.push_back(raw(QStringLiteral("DELETE FROM"), v[0].sp));
        append(out, withSp(ti.tableToks, true));
        out.push_back(raw(QStringLiteral("WHERE rowid IN (SELECT")));
        append(out, withSp(ti.ref, true));
        out.push_back(raw(QStringLiteral(".rowid FROM"), false));
        if (!ti.inFrom) {
            append(out, withSp(ti.tableToks, true));
            out.push_back(raw(QStringLiteral(","), false));
        }
        append(out, withSp(fromClause, true));
        if (where != npos) append(out, slice(v, where, v.size()));
        out.push_back(raw(QStringLiteral(")"), false));
        return out;
    }
    Toks out;
    out.push_back(raw(QStringLiteral("DELETE FROM"), v[0].sp));
    append(out, withSp(target, true));
    append(out, slice(v, next, v.size()));
    return out;
}

Toks rewriteInsert(const Toks& v, const Toks& cond, const QString& stmt)
{
    Toks out = v;
    if (out.size() > 1 && !isW(out[1], "INTO")) out.insert(out.begin() + 1, raw(QStringLiteral("INTO")));
    if (cond.empty()) return out;
    // Body after the table and its column list.
    size_t i = readChain(out, 2);
    if (i < out.size() && out[i].k == K::LP) i = matchParen(out, i) + 1;
    if (i >= out.size()) fail(QStringLiteral("IF ... INSERT"), stmt);
    Toks res = slice(out, 0, i);
    if (isW(out[i], "VALUES")) {
        const auto rows = splitCommas(out, i + 1, out.size());
        if (rows.size() == 1) {
            const size_t lp = rows[0].first;
            const size_t rp = matchParen(out, lp);
            if (out[lp].k != K::LP || rp + 1 != rows[0].second) fail(QStringLiteral("IF ... INSERT VALUES"), stmt);
            res.push_back(raw(QStringLiteral("SELECT")));
            append(res, withSp(slice(out, lp + 1, rp), true));
        } else {
            res.push_back(raw(QStringLiteral("SELECT * FROM (")));
            append(res, withSp(slice(out, i, out.size()), false));
            res.push_back(raw(QStringLiteral(")"), false));
        }
    } else if (isW(out[i], "SELECT")) {
        res.push_back(raw(QStringLiteral("SELECT * FROM (")));
        append(res, withSp(slice(out, i, out.size()), false));
        res.push_back(raw(QStringLiteral(")"), false));
    } else {
        fail(QStringLiteral("IF ... INSERT %1").arg(out[i].t), stmt);
    }
    res.push_back(raw(QStringLiteral("WHERE")));
    append(res, withSp(cond, true));
    return res;
}

Toks rewriteSelect(const Toks& v, const Toks& cond, const QString& stmt)
{
    Toks out = v;
    const size_t into = findTop(out, 1, out.size(), "INTO");
    if (into != npos) {
        const size_t te = readChain(out, into + 1);
        if (te == into + 1) fail(QStringLiteral("SELECT ... INTO"), stmt);
        const Toks name = slice(out, into + 1, te);
        const bool temp = name.front().t.startsWith(u'#');
        Toks res;
        res.push_back(raw(temp ? QStringLiteral("CREATE TEMP TABLE") : QStringLiteral("CREATE TABLE"), false));
        append(res, withSp(name, true));
        res.push_back(raw(QStringLiteral("AS")));
        append(res, withSp(slice(out, 0, into), true));
        append(res, slice(out, te, out.size()));
        out = std::move(res);
    }
    if (!cond.empty()) {
        Toks res;
        res.push_back(raw(QStringLiteral("SELECT * FROM ("), false));
        append(res, withSp(out, false));
        res.push_back(raw(QStringLiteral(") WHERE"), false));
        append(res, withSp(cond, true));
        out = std::move(res);
    }
    return out;
}

} // namespace

TSqlTranslator::TSqlTranslator(ColumnTypeLookup lookup, QString ownDatabase)
    : m_lookup(std::move(lookup)), m_ownDatabase(std::move(ownDatabase))
{
}

void TSqlTranslator::registerProcedure(const QString& name, ProcedureTranslation translation)
{
    m_procedures.insert(name.toUpper(), std::move(translation));
    ++m_version;
}

QString TSqlTranslator::mainTable(const QString& sqliteSelect)
{
    const Toks v = tokenize(sqliteSelect);
    const size_t from = findTop(v, 0, v.size(), "FROM");
    if (from == npos) return QString();
    const size_t e = readChain(v, from + 1);
    if (e == from + 1) return QString();
    // A join or a second table: not a single-table read.
    if (findTop(v, e, v.size(), "JOIN") != npos) return QString();
    size_t a = e;
    if (a < v.size() && isW(v[a], "AS")) ++a;
    if (a < v.size() && isNamePart(v[a]) && !reserved(v[a])) ++a;
    if (a < v.size() && v[a].k == K::Comma) return QString();
    return nameText(v, from + 1, e);
}

QStringList TSqlTranslator::translate(const QString& tsql) const
{
    QStringList result;
    const Toks all = tokenize(tsql, true);
    if (all.empty()) return result;
    std::vector<Stmt> stmts = splitBatch(all, tsql);
    NameContext ctx;
    ctx.ownUp = m_ownDatabase.toUpper();
    ctx.ownBaseUp = QFileInfo(m_ownDatabase).completeBaseName().toUpper();
    for (Stmt& st : stmts) {
        Toks v = rewriteNames(st.toks, ctx, tsql);
        Toks cond = rewriteNames(st.cond, ctx, tsql);
        if (v.empty()) continue;
        v.front().sp = false;
        const QString kind = v[0].k == K::Word ? v[0].up : QString();
        // Statements that stand on their own.
        if (kind == QLatin1String("SET")) {
            static const QSet<QString> dropped = {"NOCOUNT", "XACT_ABORT", "DATEFORMAT", "ANSI_NULLS",
                                                  "ANSI_WARNINGS", "ANSI_PADDING", "QUOTED_IDENTIFIER",
                                                  "ARITHABORT", "LANGUAGE", "TRANSACTION", "LOCK_TIMEOUT",
                                                  "IDENTITY_INSERT", "CONCAT_NULL_YIELDS_NULL", "DEADLOCK_PRIORITY",
                                                  "NUMERIC_ROUNDABORT", "DATEFIRST", "ROWCOUNT"};
            if (v.size() > 1 && v[1].k == K::Word && dropped.contains(v[1].up) &&
                !(v[1].up == QLatin1String("ROWCOUNT") && !(v.size() > 2 && v[2].t == QLatin1String("0"))))
                continue;
            fail(QStringLiteral("SET %1").arg(v.size() > 1 ? v[1].t : QString()), tsql);
        }
        if (kind == QLatin1String("PRINT")) continue;
        if (kind == QLatin1String("BEGIN") || kind == QLatin1String("COMMIT") || kind == QLatin1String("ROLLBACK")) {
            const bool tranWord = v.size() > 1 && (isW(v[1], "TRAN") || isW(v[1], "TRANSACTION") || isW(v[1], "WORK"));
            if (kind == QLatin1String("BEGIN") && !tranWord) fail(QStringLiteral("BEGIN ... END block"), tsql);
            if (!cond.empty()) fail(QStringLiteral("IF ... %1 TRANSACTION").arg(kind), tsql);
            if (v.size() > 3 || (v.size() == 2 && !tranWord) || (v.size() == 3 && !tranWord))
                fail(QStringLiteral("%1 %2").arg(kind, v.size() > 1 ? v[1].t : QString()), tsql);
            result << kind + QStringLiteral(" TRANSACTION");
            continue;
        }
        if (kind == QLatin1String("EXEC") || kind == QLatin1String("EXECUTE")) {
            if (v.size() < 2 || !isNamePart(v[1])) fail(QStringLiteral("EXEC of dynamic text"), tsql);
            const size_t ne = readChain(v, 1);
            const QString proc = nameText(v, 1, ne);
            const auto it = m_procedures.constFind(bareName(proc).toUpper());
            if (it == m_procedures.constEnd())
                throw ProgramError(ErrNumber::ProviderFailure,
                                   QStringLiteral("Could not find stored procedure '%1'. (cannot translate for SQLite: exec %1)")
                                       .arg(proc),
                                   QStringLiteral("TSqlTranslator"), tsql, 2812, QStringLiteral("42000"));
            Emitter em(tsql);
            QStringList args;
            for (const auto& r : splitCommas(v, ne, v.size())) {
                if (r.first < r.second && v[r.first].k == K::Var && r.first + 1 < r.second && isOp(v[r.first + 1], "="))
                    args << em.write(v, r.first + 2, r.second).trimmed(); // @name = value
                else if (r.first < r.second)
                    args << em.write(v, r.first, r.second).trimmed();
            }
            if (!cond.empty()) fail(QStringLiteral("IF ... EXEC"), tsql);
            result << it.value()(args);
            continue;
        }
        if (kind == QLatin1String("TRUNCATE")) {
            if (v.size() < 3 || !isW(v[1], "TABLE")) fail(QStringLiteral("TRUNCATE"), tsql);
            Toks d;
            d.push_back(raw(QStringLiteral("DELETE FROM"), false));
            append(d, withSp(slice(v, 2, v.size()), true));
            v = std::move(d);
        }
        static const QSet<QString> unsupported = {"DECLARE", "WHILE", "RETURN", "MERGE", "SAVE", "RAISERROR",
                                                  "USE", "WAITFOR", "ELSE"};
        if (unsupported.contains(kind)) fail(kind, tsql);

        const bool dml = kind == QLatin1String("SELECT") || kind == QLatin1String("INSERT") ||
                         kind == QLatin1String("UPDATE") || kind == QLatin1String("DELETE") ||
                         kind == QLatin1String("TRUNCATE") || kind == QLatin1String("CREATE");
        if (!cond.empty() && !(kind == QLatin1String("SELECT") || kind == QLatin1String("INSERT") ||
                               kind == QLatin1String("UPDATE") || kind == QLatin1String("DELETE")))
            fail(QStringLiteral("IF ... %1").arg(kind), tsql);
        if (dml) {
            rewriteValuesTables(v, tsql);
            Scope sc = buildScope(v);
            if (!cond.empty()) {
                const Scope cs = buildScope(cond);
                for (auto it = cs.alias.begin(); it != cs.alias.end(); ++it)
                    if (!sc.alias.contains(it.key())) sc.alias.insert(it.key(), it.value());
                sc.tables << cs.tables;
                PlusTyper(cond, sc, m_lookup, tsql).run();
                rewritePaging(cond);
                rewriteTop(cond, tsql);
            }
            PlusTyper(v, sc, m_lookup, tsql).run();
            rewritePaging(v);
            rewriteTop(v, tsql);
            if (kind == QLatin1String("SELECT") && cond.empty()) rewriteCount(v, m_isView);
            if (kind == QLatin1String("UPDATE")) {
                if (!cond.empty()) v = addCondition(v, cond);
                v = rewriteUpdate(v, tsql);
            } else if (kind == QLatin1String("DELETE")) {
                if (!cond.empty()) v = addCondition(v, cond);
                v = rewriteDelete(v, tsql);
            } else if (kind == QLatin1String("INSERT")) {
                if (v.size() > 1 && (isW(v.back(), "EXEC") || findTop(v, 1, v.size(), "EXEC") != npos))
                    fail(QStringLiteral("INSERT ... EXEC"), tsql);
                v = rewriteInsert(v, cond, tsql);
            } else if (kind == QLatin1String("SELECT")) {
                v = rewriteSelect(v, cond, tsql);
            } else if (kind == QLatin1String("CREATE") && v.size() > 2 && isW(v[1], "TABLE") && v[2].t.startsWith(u'#')) {
                v.insert(v.begin() + 1, raw(QStringLiteral("TEMP")));
            }
        }
        Emitter em(tsql);
        QString s = em.write(v).trimmed();
        if (!s.isEmpty()) result << s;
    }
    return result;
}
