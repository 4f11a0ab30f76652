#include "TSqlTokens.h"

#include <QDateTime>
#include <QSet>

#include "ProgramError.h"

// The tokenizer of the T-SQL translation (strings, N'...' too, [names] and "names", comments,
// numbers, variables, the program's #date# literals), and the token helpers too long to inline:
// the split at commas, a name's text and the tables of reserved words and table hints.

namespace TSql {

namespace {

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

} // namespace

void fail(const QString& construct, const QString& statement, long native)
{
    throw ProgramError(ErrNumber::ProviderFailure,
                       QStringLiteral("Cannot translate for SQLite: %1").arg(construct),
                       QStringLiteral("TSqlTranslator"), statement, native, QStringLiteral("42000"));
}

Toks tokenize(const QString& s, bool checkParens)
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

QString nameText(const Toks& v, size_t b, size_t e)
{
    QString s;
    for (size_t i = b; i < e; ++i) s += v[i].k == K::Quoted ? v[i].t : v[i].t;
    return s;
}

} // namespace TSql
