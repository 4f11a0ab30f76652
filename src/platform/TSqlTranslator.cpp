/*
 * Turns a batch of T-SQL into the list of statements that SQLite is to run in its place.
 * translate() drives the work: the batch becomes tokens, splitBatch() cuts them into statements
 * that carry their IF condition, and the rewrite passes hand token lists on until writeOut() makes
 * text of them. The passes find their way by index, so a pass that changes the length of a list
 * has to put its own position right. Column types come from the lookup given to the constructor
 * and decide what "+" means; procedures must be registered before a batch that calls them. A
 * construct with no counterpart goes to fail(), which gives up the whole batch and not just one
 * statement.
 */
#include "TSqlTranslator.h"

#include <QFileInfo>
#include <QSet>

#include "ProgramError.h"
#include "TSqlFunctions.h"
#include "TSqlPaging.h"
#include "TSqlTokens.h"

#include <algorithm>
#include <vector>

// The translation works on tokens (TSqlTokens), never on raw text, so that nothing inside a
// literal, a bracketed name or a comment is ever rewritten. A batch is split into its statements
// here, and each statement passes, in order: names (dbo., three-part names, table hints), the "+"
// between texts, the paged grid's page statement (TSqlPaging), TOP, the statement's own form
// (UPDATE ... FROM, DELETE ... FROM, SELECT ... INTO, IF ... stmt), and finally the function
// rewrites while the text is written out (TSqlFunctions).

namespace TSql {

namespace {

// ---- names and hints -----------------------------------------------------------------------

struct NameContext {
    // Both are upper case and filled in by translate(): the database string as given, and its file
    // name without the last suffix. An own database "data/shop.db" gives "DATA/SHOP.DB" and
    // "SHOP", so a batch may call it [shop].
    QString ownUp, ownBaseUp;
    bool isOwn(const Tok& t) const
    {
        const QString u = t.t.toUpper();
        // "main" is SQLite's own name for the connection's first database, so main.dbo.T counts as
        // a table of this connection too.
        return u == ownUp || u == ownBaseUp || u == QLatin1String("MAIN");
    }
};

// dbo. disappears; [db].dbo.T becomes T for the connection's own database and db.T for another
// (an attached schema of that name); table hints go.
Toks rewriteNames(const Toks& v, const NameContext& ctx, const QString& stmt)
{
    // The result is built beside the input, because the tests below look at both: at the coming
    // tokens in v, and at the last token kept in out, to tell a hint after a table name from an
    // ordinary parenthesis.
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
            // i is left on the closing parenthesis and the loop's own ++i steps past it, so the
            // hint leaves no token behind. In the WITH form the parenthesis is one token further
            // on.
            const size_t lp = t.k == K::LP ? i : i + 1;
            i = matchParen(v, lp);
            continue;
        }
        if (isW(t, "OPTION") && i + 1 < v.size() && v[i + 1].k == K::LP) { // query hints
            i = matchParen(v, i + 1);
            continue;
        }
        // Work starts at the head of a chain only. A name part that comes after a dot is copied as
        // it stands, or the tail of a chain would be taken for a name of its own.
        if (!isNamePart(t) || (i > 0 && v[i - 1].k == K::Dot)) {
            out.push_back(t);
            continue;
        }
        // A chain of names: parts separated by dots, a part possibly empty (db..T).
        std::vector<int> parts; // indices into v, -1 for an empty part
        // j stays on the last token that belongs to the chain. For db..T it starts on db, moves to
        // the first dot while -1 is noted for the empty part, then to T, which gives the parts
        // {db, -1, T}. A word with no dot after it gives one part and comes out unchanged.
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
        // An empty part stands for the default schema, so db..T is treated like db.dbo.T. The test
        // for p < 0 must come first, since -1 is no index into v.
        auto isDbo = [&](int p) { return p < 0 || v[size_t(p)].t.compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0; };
        // The longest form is tried first, because the position of dbo tells what the parts before
        // it are. With dbo third, srv.db.dbo.T.Col becomes db.T.Col; with dbo second, db.dbo.T.Col
        // becomes db.T.Col; with dbo first, dbo.T.Col becomes T.Col. Parts after the table are
        // kept, so qualified columns survive.
        std::vector<int> keep(parts);
        if (parts.size() >= 4 && isDbo(parts[2])) {
            // server.database.dbo.T: the database is the attached schema; without it, nothing names one.
            if (parts[1] < 0)
                fail(QStringLiteral("name without its database %1").arg(nameText(v, i, j + 1)), stmt);
            keep = {parts[1], parts[3]};
            for (size_t p = 4; p < parts.size(); ++p) keep.push_back(parts[p]);
            // For the connection's own database the name goes altogether, which leaves the bare
            // table as in the three-part case.
            if (ctx.isOwn(v[size_t(parts[1])])) keep.erase(keep.begin());
        } else if (parts.size() >= 3 && isDbo(parts[1]) && parts[0] >= 0) {
            keep.clear();
            if (!ctx.isOwn(v[size_t(parts[0])])) keep.push_back(parts[0]);
            for (size_t p = 2; p < parts.size(); ++p) keep.push_back(parts[p]);
        } else if (parts.size() >= 2 && parts[0] >= 0 && isDbo(parts[0])) {
            keep.assign(parts.begin() + 1, parts.end());
        }
        bool first = true;
        // The first part that is kept takes over the spacing of the chain's original head, which
        // may itself have been dropped. Without that "FROM dbo.T" would come out as "FROMT". The
        // later parts follow their dot with no space.
        for (int p : keep) {
            if (p < 0) continue;
            if (!first) out.push_back(raw(QStringLiteral("."), false));
            Tok part = v[size_t(p)];
            part.sp = first ? t.sp : false;
            out.push_back(part);
            first = false;
        }
        // Continues after the chain. For "T.*" j is still on T, so the dot and the star are copied
        // by the next rounds.
        i = j;
    }
    return out;
}

// ---- tables of a statement -----------------------------------------------------------------

struct Scope {
    // The alias of a derived table is entered with an empty table name. The last part of a table
    // name is a key as well, so for db.Orders both ORDERS and the alias lead to "db.Orders".
    QHash<QString, QString> alias; // upper alias or table -> table as written
    // The order matters: PlusTyper::columnType() asks these tables in turn for a column without a
    // qualifier and takes the first that knows it. Duplicates are kept.
    QStringList tables;            // in order of appearance
};

// Collects the tables of a statement at every depth into one flat scope, so an inner SELECT shares
// its names with the outer one and a later entry replaces an earlier one of the same name. "FROM
// db.Orders o, Items AS i" gives the tables db.Orders and Items and the keys ORDERS, O, ITEMS and
// I. It expects names already shortened by rewriteNames().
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
                // Jumps over a derived table to reach its alias. The tables inside are not lost,
                // since the outer loop goes on token by token from i and meets the inner FROM
                // itself.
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
            // LEFT and RIGHT are ruled out by name because they are also functions. Without this
            // "FROM A LEFT JOIN B" would make LEFT an alias of A. A word followed by a parenthesis
            // is not taken as an alias either.
            if (j < v.size() && isNamePart(v[j]) && !reserved(v[j]) && !isW(v[j], "LEFT") && !isW(v[j], "RIGHT") &&
                !(j + 1 < v.size() && v[j + 1].k == K::LP)) {
                // For a derived table the stored name is empty on purpose of the lookup:
                // columnType() then finds the alias and does not mistake it for a real table of
                // that name.
                sc.alias.insert(v[j].t.toUpper(), table);
                ++j;
            }
            // A comma leads to another table only after FROM. After UPDATE, INTO or JOIN it
            // belongs to something else, so those take a single name.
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

// Sorts a column's declared type, in whatever case it was written. An empty type means that the
// lookup does not know the column; a type that is neither text nor date counts as a number, so
// "VARCHAR(20)" is Text, "datetime" is Date and "INTEGER" is Number.
Ty classify(const QString& declared)
{
    if (declared.isEmpty()) return Ty::Unknown;
    const QString t = declared.toUpper();
    if (t.contains("CHAR") || t.contains("TEXT") || t.contains("CLOB") || t.contains("STRING")) return Ty::Text;
    if (t.contains("DATE") || t.contains("TIME")) return Ty::Date;
    return Ty::Number;
}

// The same sorting for a type named in CAST or CONVERT. It expects upper case and has no Unknown,
// because a type written in the statement is there to be read.
Ty typeOfTypeName(const QString& up)
{
    if (up.contains("CHAR") || up.contains("TEXT")) return Ty::Text;
    if (up.contains("DATE") || up.contains("TIME")) return Ty::Date;
    return Ty::Number;
}

// Type of l + r by the server's precedence, where text gives way to a number or a date. 'a' +
// unknown is Text, '1' + 2 is Number, text + date is Date. Unknown yields to whatever the other
// side is, so one literal is enough to make a join of texts out of two operands.
Ty combine(Ty l, Ty r)
{
    if ((l == Ty::Text && r != Ty::Number && r != Ty::Date) || (r == Ty::Text && l != Ty::Number && l != Ty::Date))
        return Ty::Text;
    if (l == Ty::Date || r == Ty::Date) return Ty::Date;
    if (l == Ty::Number || r == Ty::Number) return Ty::Number;
    return Ty::Unknown;
}

// Decides for each "+" whether it adds or joins texts, and turns the joining ones into "||". It
// replaces the text of a token in place and neither adds nor removes one, so indices stay valid
// during the run.
class PlusTyper {
public:
    PlusTyper(Toks& v, const Scope& sc, const TSqlTranslator::ColumnTypeLookup& lookup, const QString& stmt)
        : m_v(v), m_sc(sc), m_lookup(lookup), m_stmt(stmt)
    {
    }

    void run()
    {
        // Left to right matters, because a "||" written earlier makes the rest of the chain text.
        // In 'a' + x + y with x and y unknown, the first "+" changes because of the literal and
        // the second because its left side now holds a "||".
        for (size_t p = 0; p < m_v.size(); ++p) {
            // A "+" with no operand before it is a sign and stays, as in "SELECT +1" or "(+1)".
            if (!isOp(m_v[p], "+") || p == 0 || !operandEnd(p - 1) || p + 1 >= m_v.size()) continue;
            // "+" groups to the left, so the left side is the whole chain before it and the right
            // side just the next primary.
            const size_t ls = chainStart(p - 1);
            const Ty l = exprType(ls, p);
            size_t re = 0;
            Ty r = primaryType(p + 1, &re);
            // Multiplication binds tighter than "+", so what follows the primary decides: in a + b
            // * 2 the right side is a number whatever b is.
            if (re < m_v.size() && (isOp(m_v[re], "*") || isOp(m_v[re], "/") || isOp(m_v[re], "%"))) r = Ty::Number;
            if ((l == Ty::Text || r == Ty::Text) && combine(l, r) == Ty::Text) m_v[p].t = QStringLiteral("||");
            // The server adds days to a date; SQLite would add to the year as a number.
            else if ((l == Ty::Date && r == Ty::Number) || (l == Ty::Number && r == Ty::Date))
                fail(QStringLiteral("\"+\" between a date and a number (use DATEADD)"), m_stmt);
        }
    }

private:
    // Tells whether a value can end at token i. A reserved word ends none, except the END that
    // closes a CASE.
    bool operandEnd(size_t i) const
    {
        const Tok& t = m_v[i];
        switch (t.k) {
        case K::Word: return !reserved(t) || t.up == QLatin1String("END");
        case K::Quoted: case K::String: case K::Number: case K::Var: case K::RP: case K::Raw: return true;
        default: return false;
        }
    }
    // "||" belongs here because run() may already have rewritten earlier signs of the same chain;
    // without it chainStart() would stop there and lose the text on the left.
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
            // A name in front of the parenthesis makes it a call, so LEN(x) starts at LEN. After a
            // reserved word, the parenthesis itself is the start.
            const size_t lp = matchParenBack(m_v, j);
            if (lp > 0 && m_v[lp - 1].k == K::Word && (!reserved(m_v[lp - 1]))) return lp - 1;
            return lp;
        }
        if (isW(t, "END")) {
            int depth = 0;
            // The count begins on the END at j, which makes the depth 1, and the walk back ends at
            // the CASE that brings it to 0. Inner CASE ... END pairs cancel out on the way.
            for (size_t i = j + 1; i-- > 0;) {
                if (isW(m_v[i], "END")) ++depth;
                else if (isW(m_v[i], "CASE") && --depth == 0) return i;
            }
            return 0;
        }
        // Goes back over a dotted name two tokens at a time, the dot and the part before it: from
        // c in a.b.c to b, then to a.
        size_t s = j;
        while (s >= 2 && m_v[s - 1].k == K::Dot && isNamePart(m_v[s - 2])) s -= 2;
        return s;
    }
    // Extends the primary that ends at j to the left as long as an operator with an operand before
    // it stands there. In "SELECT a.x + 1 + b", starting from 1, it finds the "+" and x and stops
    // at a. The test s >= 2 also keeps the unsigned index from running below zero.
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
        // CASE has to be tested before the call form below, or "CASE (a) WHEN ..." would end at
        // the first closing parenthesis as if CASE were a function.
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
    // Folds the operands in [b, e) from left to right without regard to precedence and stops at
    // the first token that is no binary operator. An empty range is Unknown.
    Ty exprType(size_t b, size_t e) const
    {
        if (b >= e) return Ty::Unknown;
        size_t end = 0;
        Ty acc = primaryType(b, &end);
        size_t i = end;
        while (i < e && binaryOp(i) && i + 1 < e) {
            const QString op = m_v[i].t;
            Ty r = primaryType(i + 1, &end);
            // Once a "||" has been met the value is text. Taking something from a date keeps it a
            // date, so GETDATE() - 1 is Date; the remaining operators give a number.
            if (op == u'+') acc = combine(acc, r);
            else if (op == QLatin1String("||")) acc = Ty::Text;
            else acc = acc == Ty::Date && op == u'-' ? Ty::Date : Ty::Number;
            i = end;
        }
        return acc;
    }
    // Type of the one operand that starts at i. The first step sets *end to i + 1, so callers move
    // forward even when the answer is Unknown.
    Ty primaryType(size_t i, size_t* end) const
    {
        *end = i + 1;
        if (i >= m_v.size()) return Ty::Unknown;
        const Tok& t = m_v[i];
        switch (t.k) {
        case K::String: return Ty::Text;
        case K::Number: return Ty::Number;
        // The server's @@ values count as numbers. The type of an ordinary parameter is not known
        // here, so the operand beside it has to decide.
        case K::Var: return t.up.startsWith(QLatin1String("@@")) ? Ty::Number : Ty::Unknown;
        case K::Op:
            if (t.t == u'-' || t.t == u'+') {
                // Called for the sake of *end: the signed operand must be stepped over as a whole,
                // while the sign alone makes the result a number.
                primaryType(i + 1, end);
                return Ty::Number;
            }
            return Ty::Unknown;
        case K::LP: {
            const size_t rp = matchParen(m_v, i);
            *end = rp + 1;
            // The type of a scalar subquery is not worked out. *end is already behind it, so the
            // chain goes on with Unknown.
            if (i + 1 < m_v.size() && isW(m_v[i + 1], "SELECT")) return Ty::Unknown;
            return exprType(i + 1, rp);
        }
        default: break;
        }
        if (!isNamePart(t)) return Ty::Unknown;
        *end = primaryEnd(i);
        if (isW(t, "CASE")) {
            // A CASE takes the type of its first THEN branch; the other branches are not looked
            // at.
            const size_t th = findTop(m_v, i + 1, *end, "THEN");
            if (th == npos) return Ty::Unknown;
            // The branch ends at the next WHEN, ELSE or END outside parentheses. It also ends at a
            // nested CASE, so a branch that begins with one gives an empty range and therefore
            // Unknown.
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
    // Type of a call, where i is the function's name and end lies just past its closing
    // parenthesis. The sets hold SQLite's names beside the server's, such as SUBSTR, IFNULL and
    // LENGTH, so both spellings are typed. A function found nowhere here is Unknown and leaves the
    // decision to the other operand.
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
        // CONVERT names its type first, CAST after AS: CONVERT(VARCHAR(10), d) and CAST(d AS
        // VARCHAR(10)) are both Text.
        if (f == QLatin1String("CONVERT") && lp + 1 < rp && m_v[lp + 1].k == K::Word) return typeOfTypeName(m_v[lp + 1].up);
        if (f == QLatin1String("CAST")) {
            const size_t as = findTop(m_v, lp + 1, rp, "AS");
            if (as != npos && as + 1 < rp) return typeOfTypeName(m_v[as + 1].up);
            return Ty::Unknown;
        }
        if (firstArg.contains(f)) {
            // Takes the first argument whose type is known, not simply the first one. ISNULL(@p,
            // '') is Text, because @p is Unknown and the literal is asked next.
            for (const auto& a : splitCommas(m_v, lp + 1, rp)) {
                const Ty ty = exprType(a.first, a.second);
                if (ty != Ty::Unknown) return ty;
            }
        }
        return Ty::Unknown;
    }
    // The tokens [b, e) are a dotted name with the column last.
    Ty columnType(size_t b, size_t e) const
    {
        if (!m_lookup) return Ty::Unknown;
        const QString column = m_v[e - 1].t;
        // Three tokens are the least for a qualified column: qualifier, dot, column. The qualifier
        // nearest to the column is enough, because buildScope() maps it back to the full name:
        // db.T.C looks up T and gets "db.T". A qualifier that is not in the scope is passed on as
        // written.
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

    // These four members refer to the caller's objects and own nothing. translate() creates the
    // object for a single run() call, and a longer life would need those objects to outlive it.
    Toks& m_v;
    const Scope& m_sc;
    const TSqlTranslator::ColumnTypeLookup& m_lookup;
    const QString& m_stmt;
};

// ---- TOP -> LIMIT --------------------------------------------------------------------------

void rewriteTop(Toks& v, const QString& stmt)
{
    // Each round removes one TOP, so the loop ends when none is left. That covers a TOP in a
    // subquery as well, and each LIMIT lands at the end of its own SELECT.
    for (;;) {
        size_t top = npos;
        for (size_t i = 0; i < v.size(); ++i)
            if (isW(v[i], "TOP")) {
                top = i;
                break;
            }
        if (top == npos) return;
        // In "SELECT DISTINCT TOP 5" a word stands between SELECT and TOP, so those are stepped
        // over before SELECT is asked for.
        size_t sel = top;
        while (sel > 0 && (isW(v[sel - 1], "DISTINCT") || isW(v[sel - 1], "ALL"))) --sel;
        if (sel == 0 || !isW(v[sel - 1], "SELECT")) fail(QStringLiteral("TOP outside a SELECT"), stmt);
        Toks count;
        size_t after;
        if (top + 1 < v.size() && v[top + 1].k == K::LP) {
            after = matchParen(v, top + 1) + 1;
            // The parentheses are kept, so an expression stays whole: TOP (@n + 1) becomes LIMIT
            // (@n + 1).
            count = slice(v, top + 1, after);
        } else if (top + 1 < v.size() && v[top + 1].k == K::Number) {
            after = top + 2;
            count = slice(v, top + 1, after);
        } else {
            // Must not return: after is set in just the two branches above.
            fail(QStringLiteral("TOP without a count"), stmt);
        }
        if (after < v.size() && (isW(v[after], "PERCENT") || isW(v[after], "WITH")))
            fail(QStringLiteral("TOP ... %1").arg(v[after].t.toUpper()), stmt);
        // End of this SELECT: the parenthesis that closes its level, or the end of the statement.
        size_t end = after;
        // Depth 0 is the level of this SELECT. The closing parenthesis that takes it below 0
        // belongs to the query around it, and LIMIT has to go in front of that.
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
        // Insertion comes before removal, because end lies behind top and after, which therefore
        // stay valid. "SELECT TOP 5 a FROM t" first becomes "SELECT TOP 5 a FROM t LIMIT 5" and
        // then "SELECT a FROM t LIMIT 5".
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

// Walks once over the tokens. A statement word outside parentheses and outside a CASE closes the
// current statement unless the rules below say that it belongs to it.
std::vector<Stmt> splitBatch(const Toks& all, const QString& text)
{
    std::vector<Stmt> out;
    Stmt cur;
    // Condition waiting for the statement it guards. It moves into that statement as soon as its
    // first word is met.
    Toks pendingCond;
    bool inCond = false;
    QString kind;
    // State of the current statement, reset by finish(). The saw... flags make sure that a SET or
    // SELECT is taken as part of the statement once; a second one starts a new statement.
    bool sawSet = false, sawSelect = false, sawValues = false, trigger = false;
    int depth = 0;
    int caseDepth = 0; // ELSE and END of a CASE are no statement words
    auto finish = [&] {
        if (!cur.toks.empty()) out.push_back(std::move(cur));
        cur = Stmt();
        kind.clear();
        sawSet = sawSelect = sawValues = trigger = false;
    };
    // "IF a IF b UPDATE ..." guards the UPDATE with both, as (a) AND (b). The parentheses keep an
    // OR inside either condition from joining across the AND.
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
            // The body of a trigger has semicolons of its own. They stay in the statement until
            // one comes directly after END.
            if (trigger && !isW(all[i > 0 ? i - 1 : 0], "END")) {
                cur.toks.push_back(t);
                continue;
            }
            finish();
            continue;
        }
        // After a dot the word is a column name, as in t.case, and must not disturb the count.
        if (t.k == K::Word && (i == 0 || all[i - 1].k != K::Dot)) {
            if (t.up == QLatin1String("CASE")) ++caseDepth;
            else if (t.up == QLatin1String("END") && caseDepth > 0) --caseDepth;
        }
        const bool keyword = depth == 0 && caseDepth == 0 && t.k == K::Word && (i == 0 || all[i - 1].k != K::Dot) &&
                             isStatementKeyword(t.up);
        if (keyword) {
            // The word before is needed to tell a SELECT that continues a statement, after UNION
            // or AS, from one that starts anew.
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
                    // "ALL" is here for UNION ALL, where it is the word directly before SELECT.
                    if (prev && (isW(*prev, "UNION") || isW(*prev, "ALL") || isW(*prev, "EXCEPT") || isW(*prev, "INTERSECT")))
                        split = false;
                    else if (kind == QLatin1String("INSERT") && !sawSelect && !sawValues) {
                        // The first SELECT after INSERT supplies its rows. In "INSERT INTO t
                        // SELECT a FROM b SELECT c" the second SELECT finds the flag set and
                        // starts a statement of its own, as does a SELECT after VALUES.
                        split = false;
                        sawSelect = true;
                    } else if (kind == QLatin1String("CREATE") && prev && isW(*prev, "AS"))
                        split = false;
                } else if (t.up == QLatin1String("SET") && kind == QLatin1String("UPDATE") && !sawSet) {
                    // The first SET belongs to the UPDATE. A later one, as in "UPDATE t SET a = 1
                    // SET NOCOUNT ON", starts the next statement.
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
                // GO separates batches and leaves no statement. Its kind is cleared, so the next
                // word starts afresh.
                if (kind == QLatin1String("GO")) {
                    kind.clear();
                    continue;
                }
                // An ELSE outside a CASE can only belong to an IF. One condition put into a WHERE
                // clause cannot express the other branch, so the batch is refused.
                if (kind == QLatin1String("ELSE")) fail(QStringLiteral("IF ... ELSE"), text);
                if (kind == QLatin1String("IF")) {
                    inCond = true;
                    condBuf.clear();
                    continue;
                }
                // The condition goes to one statement only, the first after the IF, which is how
                // far an IF without a block reaches.
                if (!pendingCond.empty()) {
                    cur.cond = std::move(pendingCond);
                    pendingCond.clear();
                }
            }
        }
    plain:
        // Counted for the tokens of a condition too, so a SELECT inside IF EXISTS (...) is at
        // depth 1 and is not seen as a statement word.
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

// ---- statement forms -------------------------------------------------------------------------

// UPDATE and DELETE with a FROM clause of their own become a statement on the bare table whose
// rows are chosen through rowid, so that joins keep exactly the server's meaning.
struct TargetInfo {
    QString table;    // bare table as written (possibly db.T)
    Toks tableToks;
    // Goes before ".rowid" in the inner SELECT, so it must be the alias when the FROM clause gives
    // one: a table with an alias can no longer be reached by its own name.
    Toks ref;         // how the FROM clause names it (alias or table)
    // When false, the FROM clause does not list the target, and the rewrite adds it in front of
    // the others.
    bool inFrom = false;
};

// Finds which table of the FROM clause is the target. "UPDATE o ... FROM Orders o" and "UPDATE
// Orders ... FROM Orders o" both give the table Orders with the reference o.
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
        // A table stands at the start, after JOIN or after a comma. Other names, such as aliases
        // and the columns of an ON clause, are skipped, since a column could bear the target's
        // name.
        const bool tableItem = i == 0 || isW(fromClause[i - 1], "JOIN") || fromClause[i - 1].k == K::Comma;
        if (!tableItem) {
            i = e - 1;
            continue;
        }
        size_t a = e;
        if (a < fromClause.size() && isW(fromClause[a], "AS")) ++a;
        const bool hasAlias = a < fromClause.size() && isNamePart(fromClause[a]) && !reserved(fromClause[a]) &&
                              !isW(fromClause[a], "LEFT") && !isW(fromClause[a], "RIGHT");
        // An alias has no qualifier, so it is compared only with a target of one token.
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
    // Not listed in the FROM clause: the target is its own table and reference, and inFrom stays
    // false.
    ti.table = nameText(target, 0, target.size());
    ti.tableToks = target;
    return ti;
}

// "db.T" gives "T". Without a dot lastIndexOf() is -1, so the text is taken from 0 and comes back
// whole.
QString bareName(const QString& table) { return table.mid(table.lastIndexOf(u'.') + 1); }

// Adds the IF condition to a statement's WHERE.
Toks addCondition(const Toks& v, const Toks& cond)
{
    // translate() calls this before rewriteUpdate() and rewriteDelete(), so that with a FROM
    // clause the condition ends up in the inner SELECT that picks the rows. With no WHERE to
    // extend, one is added at the end.
    const size_t w = findTop(v, 0, v.size(), "WHERE");
    Toks out;
    if (w == npos) {
        out = v;
        out.push_back(raw(QStringLiteral("WHERE")));
        append(out, withSp(cond, true));
        return out;
    }
    out = slice(v, 0, w + 1);
    // Both halves are put in parentheses: a guard g on "WHERE b = 2 OR c = 3" gives "WHERE (g) AND
    // (b = 2 OR c = 3)". Without them the OR would let rows through although g is false.
    out.push_back(raw(QStringLiteral("(")));
    append(out, withSp(cond, false));
    out.push_back(raw(QStringLiteral(") AND ("), false));
    append(out, withSp(slice(v, w + 1, v.size()), false));
    out.push_back(raw(QStringLiteral(")"), false));
    return out;
}

// A table of rows written out, "(VALUES (...), (...)) AS v (a, b)": SQLite names its columns
// column1, column2 ... and takes no list of names after the alias, so the rows are read through a
// SELECT that gives them the names. Rows sent in one statement (a batch's updates) come this way.
void rewriteValuesTables(Toks& v, const QString& stmt)
{
    // "(VALUES (1, 2)) AS v (a, b)" becomes "(SELECT column1 AS a, column2 AS b FROM (VALUES (1,
    // 2))) AS v". A VALUES table without an alias or without a list of names is left as it is.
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
            // An entry must be exactly one name token, since it is used as the column's new name.
            if (r.second != r.first + 1 || !isNamePart(v[r.first])) fail(QStringLiteral("VALUES table column"), stmt);
            if (k > 0) out.push_back(raw(QStringLiteral(","), false));
            // k is raised before use, because SQLite counts these columns from 1.
            out.push_back(raw(QStringLiteral("column%1 AS").arg(++k)));
            Tok nombre = v[r.first];
            nombre.sp = true;
            out.push_back(nombre);
        }
        out.push_back(raw(QStringLiteral("FROM")));
        append(out, withSp(slice(v, i, rp + 1), true));
        out.push_back(raw(QStringLiteral(") AS"), false));
        out.push_back(v[a]);
        // First token after the rewritten table in the new list. The search goes on there, since i
        // no longer fits the rebuilt v and the VALUES now inside the new SELECT is done.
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
    // The assignments end at whichever comes first of FROM, WHERE and the end of the statement.
    // WHERE is searched behind FROM when there is one.
    const size_t assignEnd = from != npos ? from : where != npos ? where : v.size();
    const Toks target = slice(v, 1, set);
    if (target.empty()) fail(QStringLiteral("UPDATE without a table"), stmt);

    struct Assign { Toks column; Toks value; };
    std::vector<Assign> assigns;
    for (const auto& r : splitCommas(v, set + 1, assignEnd)) {
        // The first "=" splits column from value; later ones belong to the value, as in a = CASE
        // WHEN b = 1 THEN 2 END.
        size_t eq = npos;
        for (size_t i = r.first; i < r.second; ++i)
            if (isOp(v[i], "=")) {
                eq = i;
                break;
            }
        if (eq == npos || eq == r.first) fail(QStringLiteral("UPDATE assignment"), stmt);
        // "SET @v = ..." fills a variable of the server, and SQLite has none.
        if (v[r.first].k == K::Var) fail(QStringLiteral("variable %1").arg(v[r.first].t), stmt);
        Assign a;
        a.column = {v[eq - 1]}; // the qualifier goes: SQLite names the column alone
        a.column.front().sp = true;
        a.value = slice(v, eq + 1, r.second);
        assigns.push_back(std::move(a));
    }
    Toks out;
    out.push_back(v[0]);
    // Without FROM the statement keeps its shape, and only the qualifiers of the assigned columns
    // have gone.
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
    // "UPDATE o SET Qty = i.n FROM Orders o JOIN Items i ON ..." becomes "UPDATE Orders SET Qty =
    // tv_u.tv_v0 FROM (SELECT o.rowid AS tv_rid, (i.n) AS tv_v0 FROM Orders o JOIN Items i ON ...)
    // AS tv_u WHERE Orders.rowid = tv_u.tv_rid". The values are computed in the inner SELECT, the
    // one place where the aliases o and i exist. The target needs a rowid.
    append(out, withSp(ti.tableToks, true));
    out.push_back(raw(QStringLiteral("SET")));
    for (size_t i = 0; i < assigns.size(); ++i) {
        if (i) out.push_back(raw(QStringLiteral(","), false));
        append(out, assigns[i].column);
        // The number is the position of the assignment and must match the names given in the inner
        // SELECT below.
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
    // The target has to take part in the inner SELECT, or its rowid could not be read there. The
    // comma joins it with the other tables, and the WHERE clause narrows the pairs.
    if (!ti.inFrom) {
        append(out, withSp(ti.tableToks, true));
        out.push_back(raw(QStringLiteral(","), false));
    }
    append(out, withSp(fromClause, true));
    if (where != npos) append(out, slice(v, where, v.size()));
    // SQLite knows the updated table db.T by its last part here, hence the bare name.
    out.push_back(raw(QStringLiteral(") AS tv_u WHERE %1.rowid = tv_u.tv_rid").arg(bareName(ti.table)), false));
    return out;
}

Toks rewriteDelete(const Toks& v, const QString& stmt)
{
    size_t i = 1;
    if (i < v.size() && isW(v[i], "TOP")) fail(QStringLiteral("DELETE TOP"), stmt);
    // FROM is optional on the server: "DELETE T" and "DELETE FROM T" both have the target next.
    // Another FROM after the target opens the clause with the joins.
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
        // "DELETE o FROM Orders o JOIN ..." becomes "DELETE FROM Orders WHERE rowid IN (SELECT
        // o.rowid FROM Orders o JOIN ...)". A row that the join finds several times is still
        // deleted once, because IN does not mind duplicates.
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
    // The server lets INTO be left out, SQLite does not. Adding it first also puts the table at
    // index 2, which the code below counts on.
    if (out.size() > 1 && !isW(out[1], "INTO")) out.insert(out.begin() + 1, raw(QStringLiteral("INTO")));
    if (cond.empty()) return out;
    // Body after the table and its column list.
    size_t i = readChain(out, 2);
    if (i < out.size() && out[i].k == K::LP) i = matchParen(out, i) + 1;
    if (i >= out.size()) fail(QStringLiteral("IF ... INSERT"), stmt);
    Toks res = slice(out, 0, i);
    if (isW(out[i], "VALUES")) {
        const auto rows = splitCommas(out, i + 1, out.size());
        // VALUES takes no WHERE, so a guarded insert is turned into a SELECT. "IF NOT EXISTS (...)
        // INSERT INTO T (a) VALUES (1)" becomes "INSERT INTO T (a) SELECT 1 WHERE NOT EXISTS
        // (...)"; with several rows the VALUES list is read as a table.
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
        // The SELECT is wrapped, so the guard gets a WHERE of its own whatever clauses the SELECT
        // already has.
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
        // A leading # marks a temporary table on the server; SQLite wants the word TEMP instead.
        // "SELECT a INTO #t FROM b" becomes "CREATE TEMP TABLE #t AS SELECT a FROM b".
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

} // namespace TSql

TSqlTranslator::TSqlTranslator(ColumnTypeLookup lookup, QString ownDatabase)
    : m_lookup(std::move(lookup)), m_ownDatabase(std::move(ownDatabase))
{
}

void TSqlTranslator::registerProcedure(const QString& name, ProcedureTranslation translation)
{
    // Stored in upper case, so that calls match in whatever case they are written. translate()
    // searches by the last part of the name, so register it without a schema. A second
    // registration under the same name replaces the first.
    m_procedures.insert(name.toUpper(), std::move(translation));
    ++m_version;
}

// Gives the table that a SELECT reads from when it is a single one, as written but without its
// alias. An empty result stands for no FROM, a derived table, a join or a list of tables.
QString TSqlTranslator::mainTable(const QString& sqliteSelect)
{
    using namespace TSql;
    const Toks v = tokenize(sqliteSelect);
    const size_t from = findTop(v, 0, v.size(), "FROM");
    if (from == npos) return QString();
    const size_t e = readChain(v, from + 1);
    if (e == from + 1) return QString();
    // A join or a second table: not a single-table read.
    if (findTop(v, e, v.size(), "JOIN") != npos) return QString();
    // Steps over an optional alias, so that the comma in "FROM A x, B y" is found.
    size_t a = e;
    if (a < v.size() && isW(v[a], "AS")) ++a;
    if (a < v.size() && isNamePart(v[a]) && !reserved(v[a])) ++a;
    if (a < v.size() && v[a].k == K::Comma) return QString();
    return nameText(v, from + 1, e);
}

QStringList TSqlTranslator::translate(const QString& tsql) const
{
    using namespace TSql;
    // Statements come out in the order of the batch, but not one for one: some are dropped, and a
    // procedure adds what its translation returns.
    QStringList result;
    const Toks all = tokenize(tsql, true);
    if (all.empty()) return result;
    std::vector<Stmt> stmts = splitBatch(all, tsql);
    NameContext ctx;
    ctx.ownUp = m_ownDatabase.toUpper();
    ctx.ownBaseUp = QFileInfo(m_ownDatabase).completeBaseName().toUpper();
    for (Stmt& st : stmts) {
        Toks v = rewriteNames(st.toks, ctx, tsql);
        // The condition gets the same shortening of names, since it ends up inside the statement.
        Toks cond = rewriteNames(st.cond, ctx, tsql);
        if (v.empty()) continue;
        v.front().sp = false;
        const QString kind = v[0].k == K::Word ? v[0].up : QString();
        // Statements that stand on their own.
        if (kind == QLatin1String("SET")) {
            // Options of the server's session that are dropped without a trace. A SET of anything
            // else is refused, as leaving it out could change what the batch does.
            static const QSet<QString> dropped = {"NOCOUNT", "XACT_ABORT", "DATEFORMAT", "ANSI_NULLS",
                                                  "ANSI_WARNINGS", "ANSI_PADDING", "QUOTED_IDENTIFIER",
                                                  "ARITHABORT", "LANGUAGE", "TRANSACTION", "LOCK_TIMEOUT",
                                                  "IDENTITY_INSERT", "CONCAT_NULL_YIELDS_NULL", "DEADLOCK_PRIORITY",
                                                  "NUMERIC_ROUNDABORT", "DATEFIRST", "ROWCOUNT"};
            // ROWCOUNT may go only with the value 0, which means no limit. Another value would cut
            // later results short, so it falls through to the refusal.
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
            // One word, two with TRAN, TRANSACTION or WORK, or three with a transaction name are
            // accepted: COMMIT, COMMIT TRAN, COMMIT TRAN t1. The name is dropped from the output.
            if (v.size() > 3 || (v.size() == 2 && !tranWord) || (v.size() == 3 && !tranWord))
                fail(QStringLiteral("%1 %2").arg(kind, v.size() > 1 ? v[1].t : QString()), tsql);
            result << kind + QStringLiteral(" TRANSACTION");
            continue;
        }
        if (kind == QLatin1String("EXEC") || kind == QLatin1String("EXECUTE")) {
            if (v.size() < 2 || !isNamePart(v[1])) fail(QStringLiteral("EXEC of dynamic text"), tsql);
            const size_t ne = readChain(v, 1);
            const QString proc = nameText(v, 1, ne);
            // The schema is ignored, so "EXEC dbo.p" and "exec P" find the same entry.
            const auto it = m_procedures.constFind(bareName(proc).toUpper());
            if (it == m_procedures.constEnd())
                throw ProgramError(ErrNumber::ProviderFailure,
                                   QStringLiteral("Could not find stored procedure '%1'. (cannot translate for SQLite: exec %1)")
                                       .arg(proc),
                                   QStringLiteral("TSqlTranslator"), tsql, 2812, QStringLiteral("42000"));
            QStringList args;
            for (const auto& r : splitCommas(v, ne, v.size())) {
                // The names of the arguments are dropped. The translation receives the values in
                // the order written in the call, already in SQLite's form.
                if (r.first < r.second && v[r.first].k == K::Var && r.first + 1 < r.second && isOp(v[r.first + 1], "="))
                    args << writeOut(v, r.first + 2, r.second, tsql).trimmed(); // @name = value
                else if (r.first < r.second)
                    args << writeOut(v, r.first, r.second, tsql).trimmed();
            }
            if (!cond.empty()) fail(QStringLiteral("IF ... EXEC"), tsql);
            result << it.value()(args);
            continue;
        }
        if (kind == QLatin1String("TRUNCATE")) {
            if (v.size() < 3 || !isW(v[1], "TABLE")) fail(QStringLiteral("TRUNCATE"), tsql);
            // SQLite has no TRUNCATE. kind keeps its old value, so the DELETE takes the common
            // passes below but not rewriteDelete(), and a guarded TRUNCATE is refused.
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
            // The scope is built after the VALUES tables, whose rewriting changes the tokens, and
            // before "+" is typed, which needs it.
            Scope sc = buildScope(v);
            if (!cond.empty()) {
                const Scope cs = buildScope(cond);
                // The tables of the condition are added so that its columns can be typed. Where
                // both use a name, the statement's own meaning wins, and its tables are asked
                // first.
                for (auto it = cs.alias.begin(); it != cs.alias.end(); ++it)
                    if (!sc.alias.contains(it.key())) sc.alias.insert(it.key(), it.value());
                sc.tables << cs.tables;
                PlusTyper(cond, sc, m_lookup, tsql).run();
                rewritePaging(cond);
                rewriteTop(cond, tsql);
            }
            // "+" is settled while the SELECTs still have the shape that the scope was built from;
            // paging and TOP move tokens afterwards.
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
                // "CREATE TABLE #t" becomes "CREATE TEMP TABLE #t", in line with what
                // rewriteSelect() does for SELECT ... INTO #t.
                v.insert(v.begin() + 1, raw(QStringLiteral("TEMP")));
            }
        }
        QString s = writeOut(v, tsql).trimmed();
        if (!s.isEmpty()) result << s;
    }
    return result;
}
