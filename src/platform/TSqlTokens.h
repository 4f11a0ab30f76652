#pragma once

#include <QString>

#include <utility>
#include <vector>

// The tokens the T-SQL translation works on, and the walks every rewrite makes over them. The
// translation never rewrites raw text: a literal, a bracketed name or a comment is one token, so
// nothing inside it is ever touched. Shared by the translator (TSqlTranslator), the function
// rewrites (TSqlFunctions) and the paged grid's statements (TSqlPaging).
namespace TSql {

enum class K : unsigned char { Word, Quoted, String, Number, Var, Op, LP, RP, Comma, Dot, Semi, Raw };

struct Tok {
    K k = K::Raw;
    bool sp = true; // blank before it
    QString t;      // text (for Quoted: the bare name)
    QString up;     // upper case, for Word and Var
};
using Toks = std::vector<Tok>;

inline Tok raw(const QString& s, bool sp = true)
{
    Tok t;
    t.k = K::Raw;
    t.sp = sp;
    t.t = s;
    return t;
}

// The construct that cannot be translated, named in the error the caller sees.
[[noreturn]] void fail(const QString& construct, const QString& statement, long native = 0);

// With checkParens, a parenthesis without its pair is refused here, naming where it stands: every
// rewrite after this walks from a "(" to its ")".
Toks tokenize(const QString& s, bool checkParens = false);

inline bool isW(const Tok& t, const char* kw) { return t.k == K::Word && t.up == QLatin1String(kw); }
inline bool isOp(const Tok& t, const char* op) { return t.k == K::Op && t.t == QLatin1String(op); }

// The closing parenthesis of the one at `lp` (or v.size() when unbalanced).
inline size_t matchParen(const Toks& v, size_t lp)
{
    int depth = 0;
    for (size_t i = lp; i < v.size(); ++i) {
        if (v[i].k == K::LP) ++depth;
        else if (v[i].k == K::RP && --depth == 0) return i;
    }
    return v.size();
}

inline size_t matchParenBack(const Toks& v, size_t rp)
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
inline size_t findTop(const Toks& v, size_t from, size_t to, const char* kw)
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
std::vector<std::pair<size_t, size_t>> splitCommas(const Toks& v, size_t b, size_t e);

inline Toks slice(const Toks& v, size_t b, size_t e)
{
    if (e > v.size()) e = v.size();
    if (b >= e) return {};
    return Toks(v.begin() + b, v.begin() + e);
}

inline void append(Toks& out, const Toks& more) { out.insert(out.end(), more.begin(), more.end()); }

inline Toks withSp(Toks v, bool sp)
{
    if (!v.empty()) v.front().sp = sp;
    return v;
}

// A word the statement's grammar keeps (SELECT, FROM, AND ...): never a name or an alias.
bool reserved(const Tok& t);
bool isTableHint(const QString& up);

inline bool isNamePart(const Tok& t) { return t.k == K::Word || t.k == K::Quoted; }

QString nameText(const Toks& v, size_t b, size_t e);

// Reads the table name chain at i; returns the index after it.
inline size_t readChain(const Toks& v, size_t i)
{
    if (i >= v.size() || !isNamePart(v[i])) return i;
    size_t j = i + 1;
    while (j + 1 < v.size() && v[j].k == K::Dot && isNamePart(v[j + 1])) j += 2;
    return j;
}

} // namespace TSql
