#include "OdbcBatch.h"

#include <QSet>
#include <QStringList>

namespace OdbcBatch {

namespace {

struct Word {
    QString upper;
    int start = 0;
    int end = 0;   // one past the last character
    int depth = 0; // parenthesis depth
};

bool isWordStart(QChar c) { return c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('@') || c == QLatin1Char('#'); }
bool isWordChar(QChar c) { return isWordStart(c) || c.isDigit() || c == QLatin1Char('$'); }

// The words of the text standing outside literals, quoted names and comments.
QList<Word> words(const QString& s)
{
    QList<Word> out;
    int depth = 0;
    const int n = s.size();
    int i = 0;
    while (i < n) {
        const QChar c = s[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            ++i;
            while (i < n) {
                if (s[i] == close) {
                    if (i + 1 < n && s[i + 1] == close) { i += 2; continue; }
                    break;
                }
                ++i;
            }
            ++i;
        } else if (c == QLatin1Char('-') && i + 1 < n && s[i + 1] == QLatin1Char('-')) {
            while (i < n && s[i] != QLatin1Char('\n')) ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
            int nest = 1; // the server nests block comments
            i += 2;
            while (i < n && nest > 0) {
                if (s[i] == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) { ++nest; i += 2; }
                else if (s[i] == QLatin1Char('*') && i + 1 < n && s[i + 1] == QLatin1Char('/')) { --nest; i += 2; }
                else ++i;
            }
        } else if (c == QLatin1Char('(')) {
            ++depth; ++i;
        } else if (c == QLatin1Char(')')) {
            if (depth > 0) --depth;
            ++i;
        } else if (isWordStart(c)) {
            const int b = i;
            while (i < n && isWordChar(s[i])) ++i;
            out.append(Word{s.mid(b, i - b).toUpper(), b, i, depth});
        } else if (c.isDigit()) {
            while (i < n && (s[i].isLetterOrNumber() || s[i] == QLatin1Char('.'))) ++i;
        } else {
            ++i;
        }
    }
    return out;
}

bool isTranWord(const QString& w) { return w == QLatin1String("TRAN") || w == QLatin1String("TRANSACTION"); }

// Words that start a statement, so that they are never taken for a transaction's name.
const QSet<QString>& statementWords()
{
    static const QSet<QString> s = {
        "SELECT", "INSERT", "UPDATE", "DELETE", "IF", "ELSE", "BEGIN", "END", "COMMIT", "ROLLBACK", "SAVE",
        "SET", "EXEC", "EXECUTE", "DECLARE", "CREATE", "ALTER", "DROP", "TRUNCATE", "WHILE", "PRINT", "RETURN",
        "WITH", "MERGE", "USE", "RAISERROR", "THROW", "GRANT", "REVOKE", "DENY", "GOTO", "BREAK", "CONTINUE",
        "WAITFOR", "REPLACE", "PRAGMA", "VALUES"};
    return s;
}

// Words that make the batch's flow conditional: its transaction statements are then left to the server.
const QSet<QString>& controlWords()
{
    static const QSet<QString> s = {"IF", "ELSE", "WHILE", "GOTO", "RETURN", "TRY", "CATCH", "SAVE", "BREAK",
                                    "CONTINUE", "@@ERROR", "@@TRANCOUNT", "XACT_ABORT", "XACT_STATE", "DISTRIBUTED"};
    return s;
}

struct Found {
    Kind kind;
    int start;
    int end;
};

// Transaction statements at the top level of the batch; sets `control` when the batch has flow control.
QList<Found> findTransactions(const QString& s, const QList<Word>& w, bool* control)
{
    QList<Found> out;
    int caseDepth = 0;
    *control = false;
    for (int i = 0; i < w.size(); ++i) {
        const QString& u = w[i].upper;
        if (u == QLatin1String("CASE")) { ++caseDepth; continue; }
        if (u == QLatin1String("END")) {
            if (caseDepth > 0) --caseDepth;
            else *control = true; // END of a BEGIN … END block
            continue;
        }
        if (controlWords().contains(u)) { *control = true; continue; }
        if (w[i].depth > 0) continue;
        Kind k = Kind::Sql;
        int last = i;
        if (u == QLatin1String("BEGIN")) {
            if (i + 1 < w.size() && isTranWord(w[i + 1].upper)) { k = Kind::Begin; last = i + 1; }
            else { *control = true; continue; } // BEGIN … END, BEGIN TRY, BEGIN DISTRIBUTED
        } else if (u == QLatin1String("COMMIT") || u == QLatin1String("ROLLBACK")) {
            k = u == QLatin1String("COMMIT") ? Kind::Commit : Kind::Rollback;
            if (i + 1 < w.size() && (isTranWord(w[i + 1].upper) || w[i + 1].upper == QLatin1String("WORK"))) last = i + 1;
        } else {
            continue;
        }
        // An optional transaction name follows TRAN/TRANSACTION.
        if (last > i && last + 1 < w.size() && !statementWords().contains(w[last + 1].upper)) {
            // Only a name written right after (nothing but blanks between).
            const QString gap = s.mid(w[last].end, w[last + 1].start - w[last].end);
            if (gap.trimmed().isEmpty()) ++last;
        }
        out.append(Found{k, w[i].start, w[last].end});
        i = last;
    }
    return out;
}

void addSql(QList<Part>& parts, const QString& text)
{
    // The ";" that ended the statement before is no statement of its own.
    QString t = text.trimmed();
    while (t.startsWith(QLatin1Char(';'))) t = t.mid(1).trimmed();
    if (!t.isEmpty()) parts.append(Part{Kind::Sql, t});
}

} // namespace

Plan Split(const QString& tsql)
{
    Plan plan;
    const QList<Word> w = words(tsql);
    bool control = false;
    const QList<Found> found = findTransactions(tsql, w, &control);
    for (const Found& f : found)
        if (f.kind == Kind::Begin) plan.opensTransaction = true;
    if (found.isEmpty() || control) {
        plan.whole = control && !found.isEmpty();
        addSql(plan.parts, tsql);
        return plan;
    }
    int pos = 0;
    for (const Found& f : found) {
        addSql(plan.parts, tsql.mid(pos, f.start - pos));
        plan.parts.append(Part{f.kind, tsql.mid(f.start, f.end - f.start)});
        pos = f.end;
    }
    addSql(plan.parts, tsql.mid(pos));
    return plan;
}

Kind StatementKind(const QString& sql)
{
    QString t = sql.trimmed();
    while (t.endsWith(QLatin1Char(';'))) t.chop(1);
    const QList<Word> w = words(t);
    if (w.isEmpty() || w.size() > 3) return Kind::Sql;
    // Nothing but words may stand in a transaction statement.
    QString rest = t;
    for (int i = w.size() - 1; i >= 0; --i) rest.remove(w[i].start, w[i].end - w[i].start);
    if (!rest.trimmed().isEmpty()) return Kind::Sql;
    const QString& a = w[0].upper;
    const QString b = w.size() > 1 ? w[1].upper : QString();
    if (a == QLatin1String("BEGIN")) {
        static const QSet<QString> modes = {"DEFERRED", "IMMEDIATE", "EXCLUSIVE"};
        int i = 1;
        const bool mode = i < w.size() && modes.contains(w[i].upper);
        if (mode) ++i;
        const bool tran = i < w.size() && isTranWord(w[i].upper);
        if (tran) ++i;
        if (!mode && !tran) return Kind::Sql; // a lone BEGIN opens a block on the server
        const int extra = int(w.size()) - i;  // a transaction's name may follow TRAN
        return extra == 0 || (tran && extra == 1) ? Kind::Begin : Kind::Sql;
    }
    if (a == QLatin1String("COMMIT") || a == QLatin1String("END") || a == QLatin1String("ROLLBACK")) {
        if (a == QLatin1String("END") && !isTranWord(b)) return Kind::Sql;
        if (a == QLatin1String("ROLLBACK") && b == QLatin1String("TO")) return Kind::Sql; // to a savepoint
        if (w.size() > 1 && !isTranWord(b) && b != QLatin1String("WORK")) return Kind::Sql;
        return a == QLatin1String("ROLLBACK") ? Kind::Rollback : Kind::Commit;
    }
    return Kind::Sql;
}

} // namespace OdbcBatch
