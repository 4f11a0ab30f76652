#include "TSqlPaging.h"

#include <QSet>
#include <QStringList>

#include <algorithm>

// The paged grid's statements made cheap on SQLite, with the same rows: its NOT IN page read
// with LIMIT/OFFSET (directly, or with the derived table it is read through merged away), and a
// plain COUNT(*) of a view or a join read from a subquery.

namespace TSql {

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

namespace {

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

} // namespace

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

namespace {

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

} // namespace

void rewriteCount(Toks& v, const std::function<bool(const QString&)>& isView)
{
    if (!countsViewOrJoin(v, isView)) return;
    Toks out(v.begin(), v.begin() + 5);
    out.push_back(raw(QStringLiteral("FROM (SELECT 1")));
    append(out, slice(v, 5, v.size()));
    out.push_back(raw(QStringLiteral("LIMIT -1)")));
    v = std::move(out);
}

} // namespace TSql
