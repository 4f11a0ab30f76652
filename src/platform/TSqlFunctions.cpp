/*
 * Turns a token list into SQLite text in one pass from left to right, without touching a database.
 * Both writeOut functions build a short-lived Emitter, whose write copies plain tokens and offers
 * a name followed by a parenthesis to function. That method writes the arguments through write
 * again, so nested calls are translated from the inside out before the outer call is put around
 * them. A name it does not know comes out as it stands, while a known one with an argument it
 * cannot express ends in fail. The current time and conversions to a date type give text such as
 * 2024-03-05T14:07:09, whose text order is also time order.
 */
#include "TSqlFunctions.h"

#include <QHash>
#include <QSet>
#include <QStringList>

// The statement written out as SQLite text, the server's functions rewritten on the way: ISNULL,
// LEN, LEFT/RIGHT/SUBSTRING, CHARINDEX, CONVERT and CAST (with the date styles), STR, REPLICATE,
// SPACE, NEWID, the date parts, DATEADD/DATEDIFF/DATEPART, ROUND; names quoted, @@IDENTITY and
// @@ROWCOUNT, the current time.

namespace TSql {

namespace {

class Emitter {
public:
    explicit Emitter(const QString& stmt) : m_stmt(stmt) {}

    QString write(const Toks& v) { return write(v, 0, v.size()); }

    // Writes the tokens [b, e). It calls itself through args and function for each argument range,
    // so it must not look at tokens from e on.
    QString write(const Toks& v, size_t b, size_t e)
    {
        QString out;
        out.reserve(int(e - b) * 6);
        for (size_t i = b; i < e; ++i) {
            const Tok& t = v[i];
            QString piece;
            if (t.k == K::Word && i + 1 < e && v[i + 1].k == K::LP) {
                const size_t rp = matchParen(v, i + 1);
                // When function declines, the name is written as plain text and the loop goes on
                // into its parentheses, so known functions inside an unknown one are still
                // rewritten.
                if (rp < e && function(v, i, rp, piece)) {
                    sep(out, t.sp);
                    out += piece;
                    // The piece already covers everything up to the closing parenthesis; the
                    // loop's own step then moves past it.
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
    // Keeps the spacing of the source, but never starts the text with a space or doubles one.
    static void sep(QString& out, bool sp)
    {
        if (sp && !out.isEmpty() && !out.endsWith(u' ')) out += u' ';
    }

    QString text(const Tok& t)
    {
        switch (t.k) {
        case K::Quoted: return quoteName(t.t);
        case K::Word:
            // SQLite does not take # in a bare name, so a temporary table's name has to be quoted.
            if (t.t.startsWith(u'#')) return quoteName(t.t);
            if (t.up == QLatin1String("CURRENT_TIMESTAMP")) return now(true);
            return t.t;
        case K::Var:
            if (t.up == QLatin1String("@@IDENTITY")) return QStringLiteral("last_insert_rowid()");
            if (t.up == QLatin1String("@@ROWCOUNT")) return QStringLiteral("changes()");
            // fail raises an error, so control does not run on into the default case.
            fail(QStringLiteral("variable %1").arg(t.t), m_stmt);
        default: return t.t;
        }
    }

    // Doubles the quotes inside the name, so that a"b becomes "a""b" and stays one identifier.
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

    // The arguments in two parallel forms: the SQLite text, and the token range it came from. The
    // ranges are needed where an argument is a keyword or a type and not a value, as in DATEADD
    // and CONVERT.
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
    // Both bounds are inclusive. The branches that index a.text directly rely on this check having
    // run first.
    void need(const Args& a, int lo, int hi, const QString& f)
    {
        if (a.text.size() < lo || a.text.size() > hi) fail(QStringLiteral("%1 with %2 arguments").arg(f).arg(a.text.size()), m_stmt);
    }

    // Date part names of DATEADD/DATEDIFF/DATEPART.
    static QString datePart(const Toks& v, const std::pair<size_t, size_t>& r)
    {
        // A date part is a single token; anything longer gives an empty name, as an unknown part
        // does, and the caller's chain of cases then ends in fail.
        if (r.second != r.first + 1) return QString();
        const Tok& t = v[r.first];
        // A part written as a string loses its quotes here, so 'day' and day are the same.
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
        // -1 means not given. DECIMAL(10,2) gives len 10 and scale 2; VARCHAR(MAX) leaves len at
        // -1, because MAX is no number, and so the text is not cut.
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
            // A style above 0 means that x is a date to be formatted. Without a style (-1), and
            // with 0 or 100, the value is cast as it is.
            if (style > 0 && style != 100) {
                s = dateToText(x, style);
            } else {
                s = QStringLiteral("CAST(%1 AS TEXT)").arg(x);
            }
            // The length often picks part of a date: VARCHAR(10) with style 120 cuts 2024-03-05
            // 14:07:09 to 2024-03-05.
            if (len > 0) s = QStringLiteral("SUBSTR(%1, 1, %2)").arg(s).arg(len);
            return s;
        }
        static const QSet<QString> ints = {"INT", "INTEGER", "BIGINT", "SMALLINT", "TINYINT"};
        if (ints.contains(type)) return QStringLiteral("CAST(%1 AS INTEGER)").arg(x);
        // Goes through REAL so that a fraction counts as set: 0.5 gives 1, where a cast to INTEGER
        // would first make it 0. Null stays Null.
        if (type == QLatin1String("BIT")) return QStringLiteral("(CAST(%1 AS REAL) <> 0)").arg(x);
        if (type == QLatin1String("MONEY") || type == QLatin1String("SMALLMONEY"))
            return QStringLiteral("ROUND(CAST(%1 AS REAL), 4)").arg(x);
        // Without a scale the value is rounded to a whole number, the server's default scale being
        // 0. With DECIMAL(10,2), 3.14159 becomes 3.14.
        if (type == QLatin1String("DECIMAL") || type == QLatin1String("NUMERIC"))
            return QStringLiteral("ROUND(CAST(%1 AS REAL), %2)").arg(x).arg(scale < 0 ? 0 : scale);
        if (type == QLatin1String("FLOAT") || type == QLatin1String("REAL")) return QStringLiteral("CAST(%1 AS REAL)").arg(x);
        if (type == QLatin1String("DATETIME") || type == QLatin1String("SMALLDATETIME") ||
            type == QLatin1String("DATETIME2") || type == QLatin1String("DATE")) {
            // A DATE keeps a midnight time, so it compares as text with DATETIME values of the
            // same day.
            const QString fmt = type == QLatin1String("DATE") ? QStringLiteral("%Y-%m-%dT00:00:00")
                                                               : QStringLiteral("%Y-%m-%dT%H:%M:%S");
            // strftime does not read day-first text, so the parts are put in ISO order by
            // position: 05/03/2024 14:07 becomes 2024-03-05 14:07, the tail from position 11
            // carrying the time. Both values go into one arg call, so a %1 or %2 inside x is not
            // taken for a placeholder.
            if (style == 103 || style == 3)
                return QStringLiteral("strftime('%1', SUBSTR(%2,7,4)||'-'||SUBSTR(%2,4,2)||'-'||SUBSTR(%2,1,2)||SUBSTR(%2,11))")
                    .arg(fmt, x);
            if (style == 101 || style == 1)
                return QStringLiteral("strftime('%1', SUBSTR(%2,7,4)||'-'||SUBSTR(%2,1,2)||'-'||SUBSTR(%2,4,2)||SUBSTR(%2,11))")
                    .arg(fmt, x);
            // Undelimited text: 20240305 becomes 2024-03-05 before strftime reads it.
            if (style == 112)
                return QStringLiteral("strftime('%1', SUBSTR(%2,1,4)||'-'||SUBSTR(%2,5,2)||'-'||SUBSTR(%2,7,2))").arg(fmt, x);
            // Here x must already be in a form SQLite reads as a date; strftime gives Null for
            // other text.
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
            // The year stands last in these styles: 05/03/2024 gives its first six characters,
            // 05/03/, and then 24 from position 9.
            return QStringLiteral("(SUBSTR(%1, 1, 6) || SUBSTR(%1, 9, 2))").arg(s);
        }
        static const QHash<int, int> shortYearFirst = {{2, 102}, {11, 111}, {12, 112}};
        // The year stands first here, so dropping two characters is enough: 2024.03.05 becomes
        // 24.03.05.
        if (shortYearFirst.contains(style))
            return QStringLiteral("SUBSTR(strftime('%1', %2), 3)").arg(fmts.value(shortYearFirst.value(style)), x);
        fail(QStringLiteral("CONVERT style %1").arg(style), m_stmt);
    }

    // Rewrites the call whose name is at `name` and whose closing parenthesis is at `rp`. It
    // returns false, with out untouched, for a function it does not know.
    bool function(const Toks& v, size_t name, size_t rp, QString& out)
    {
        const QString& f = v[name].up;
        const size_t lp = name + 1;
        // A quick way out on the first letter. A function added below needs its initial in this
        // list, or its branch is never reached.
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
            // The server's LEN leaves trailing spaces out, so 'ab  ' counts 2.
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
            // The LEFT of a LEFT JOIN does not come here, as no parenthesis follows it.
            const Args a = args(v, lp, rp);
            need(a, 2, 2, f);
            out = QStringLiteral("SUBSTR(%1, 1, %2)").arg(a.text[0], a.text[1]);
        } else if (f == QLatin1String("RIGHT")) {
            const Args a = args(v, lp, rp);
            need(a, 2, 2, f);
            // A negative start counts from the end: RIGHT('abcdef', 2) starts at -2 and gives
            // 'ef'. The parentheses make the minus apply to the whole of a count such as 1+1. A
            // count beyond the length gives the whole text.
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
                // INSTR takes the searched text first and CHARINDEX takes it second, hence the
                // swapped arguments.
                out = QStringLiteral("INSTR(UPPER(%1), UPPER(%2))").arg(a.text[1], a.text[0]);
            } else {
                const QString in = QStringLiteral("INSTR(UPPER(SUBSTR(%1, %2)), UPPER(%3))").arg(a.text[1], a.text[2], a.text[0]);
                // The search runs on the tail, so its position is shifted back: CHARINDEX('a',
                // 'banana', 3) finds 2 in 'nana' and gives 2 + 3 - 1 = 4. The CASE keeps "not
                // found" at 0, which the shift would turn into 2.
                out = QStringLiteral("(CASE WHEN %1 > 0 THEN %1 + (%2) - 1 ELSE 0 END)").arg(in, a.text[2]);
            }
        } else if (f == QLatin1String("CONVERT")) {
            const Args a = args(v, lp, rp);
            need(a, 2, 3, f);
            int style = -1;
            if (a.text.size() == 3) {
                bool ok = false;
                style = a.text[2].toInt(&ok);
                // The style picks the SQL that is written, so it has to be a literal number here;
                // an expression cannot be resolved at this point.
                if (!ok) fail(QStringLiteral("CONVERT style %1").arg(a.text[2]), m_stmt);
            }
            // The type is read from its tokens; the text written for the first argument is not
            // used.
            out = convert(v, a.ranges[0].first, a.ranges[0].second, a.text[1], style);
        } else if (f == QLatin1String("CAST")) {
            const size_t as = findTop(v, lp + 1, rp, "AS");
            if (as == npos) fail(QStringLiteral("CAST without AS"), m_stmt);
            // CAST has the value before AS and the type after it, the reverse of CONVERT, and
            // takes no style.
            out = convert(v, as + 1, rp, write(v, lp + 1, as).trimmed(), -1);
        } else if (f == QLatin1String("STR")) {
            const Args a = args(v, lp, rp);
            need(a, 1, 3, f);
            // Width 10 and no decimals when they are left out. STR(3.14159, 6, 2) gives 3.14
            // padded on the left to six characters.
            out = QStringLiteral("printf('%*.*f', %1, %2, %3)")
                      .arg(a.text.value(1, QStringLiteral("10")), a.text.value(2, QStringLiteral("0")), a.text[0]);
        } else if (f == QLatin1String("REPLICATE")) {
            const Args a = args(v, lp, rp);
            need(a, 2, 2, f);
            // ZEROBLOB(3) in hex is 000000, three pairs of zeros, and each pair is replaced by the
            // text: 'ab' three times gives 'ababab'.
            out = QStringLiteral("REPLACE(HEX(ZEROBLOB(%1)), '00', %2)").arg(a.text[1], a.text[0]);
        } else if (f == QLatin1String("SPACE")) {
            const Args a = args(v, lp, rp);
            need(a, 1, 1, f);
            // Pads an empty text to the wanted width.
            out = QStringLiteral("printf('%*s', %1, '')").arg(a.text[0]);
        } else if (f == QLatin1String("NEWID")) {
            out = QStringLiteral("lower(hex(randomblob(16)))");
        } else if (f == QLatin1String("YEAR") || f == QLatin1String("MONTH") || f == QLatin1String("DAY")) {
            const Args a = args(v, lp, rp);
            need(a, 1, 1, f);
            const char* p = f == QLatin1String("YEAR") ? "%Y" : f == QLatin1String("MONTH") ? "%m" : "%d";
            // The cast makes a number of strftime's text, so March is 3 and not '03'.
            out = QStringLiteral("CAST(strftime('%1', %2) AS INTEGER)").arg(QLatin1String(p), a.text[0]);
        } else if (f == QLatin1String("FN_SOLO_FECHA")) {
            const Args a = args(v, lp, rp);
            need(a, 1, 1, f);
            out = QStringLiteral("strftime('%Y-%m-%dT00:00:00', %1)").arg(a.text[0]);
        } else if (f == QLatin1String("DATEADD")) {
            const Args a = args(v, lp, rp);
            need(a, 3, 3, f);
            const QString part = datePart(v, a.ranges[0]);
            // The amount becomes an SQLite date modifier, such as '6 months' for two quarters;
            // quarters and weeks have no modifier of their own and are multiplied out. The amount
            // is in parentheses because || binds tighter than +, which would split an amount like
            // 1+1.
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
            // Counts year boundaries crossed, not time elapsed: from 2023-12-31 to 2024-01-01 is
            // 1.
            auto ydiff = QStringLiteral("(CAST(strftime('%Y', %2) AS INTEGER) - CAST(strftime('%Y', %1) AS INTEGER))").arg(x, y);
            // Cuts both dates down to the unit before subtracting, so boundaries are counted here
            // too: 10:59 to 11:01 is one hour. julianday counts in days, so mult is the number of
            // units in a day, and ROUND removes the floating-point error before the cast.
            auto span = [&](const char* fmt, int mult) {
                return QStringLiteral("CAST(ROUND((julianday(strftime('%1', %3)) - julianday(strftime('%1', %2))) * %4) AS INTEGER)")
                    .arg(QLatin1String(fmt), x, y)
                    .arg(mult);
            };
            // Months build on the year difference: November 2023 to February 2024 is 1 * 12 + 2 -
            // 11 = 3. Quarter, week and weekday, which datePart also knows, have no case here and
            // end in fail.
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
            // SQLite numbers Sunday 0 and the result has to start at 1, so Sunday gives 1 and
            // Saturday 7.
            if (part == QLatin1String("weekday"))
                out = QStringLiteral("(CAST(strftime('%w', %1) AS INTEGER) + 1)").arg(a.text[1]);
            else if (fmt.contains(part))
                out = QStringLiteral("CAST(strftime('%1', %2) AS INTEGER)").arg(fmt.value(part), a.text[1]);
            else fail(QStringLiteral("DATEPART(%1, ...)").arg(a.text[0]), m_stmt);
        } else if (f == QLatin1String("ROUND")) {
            const Args a = args(v, lp, rp);
            need(a, 1, 3, f);
            // A third argument other than 0 asks the server to truncate, so it is refused rather
            // than rounded. The test is on the written text: only a literal 0 passes.
            if (a.text.size() == 3 && a.text[2] != QLatin1String("0")) fail(QStringLiteral("ROUND with truncation"), m_stmt);
            out = a.text.size() == 1 ? QStringLiteral("ROUND(%1)").arg(a.text[0])
                                     : QStringLiteral("ROUND(%1, %2)").arg(a.text[0], a.text[1]);
        } else {
            return false;
        }
        return true;
    }

    // A reference, used for error messages; the caller's string has to outlive the Emitter.
    const QString& m_stmt;
};

} // namespace

QString writeOut(const Toks& v, const QString& stmt) { return Emitter(stmt).write(v); }

QString writeOut(const Toks& v, size_t b, size_t e, const QString& stmt) { return Emitter(stmt).write(v, b, e); }

} // namespace TSql
