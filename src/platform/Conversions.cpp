/*
 * Converts between texts, numbers, dates and masks, with error texts in Spanish and day and month
 * names of its own. Format decides from the mask whether to write a number, a date or a text and
 * sends the value to the matching formatter. Numbers pass through Dec, a decimal digit string, so
 * that rounding is done on the digits shown and not on the binary value. Texts are read by
 * NormalizeNumber and TryParseDate, which report failure by their result, while the conversions
 * CInt, CLng, CDbl and CDate raise ProgramError. The tables and patterns are constant, so no call
 * leaves state behind for the next.
 */
#include "Conversions.h"

#include "Currency.h"
#include "ProgramError.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>
#include <vector>

namespace {

const QString kOverflow = QStringLiteral("Desbordamiento");
const QString kTypeMismatch = QStringLiteral("No coinciden los tipos");
const QString kInvalidNull = QStringLiteral("Uso no válido de Null");

// Day 0 of the serial dates: serial 1 is 31 December 1899 and 2 is 1 January 1900. A time without
// a date is placed on this day, and generalDate relies on that to show the time alone.
const QDate kSerialZero(1899, 12, 30);

const char* const kMonths[12] = {"enero", "febrero", "marzo", "abril", "mayo", "junio",
                                 "julio", "agosto", "septiembre", "octubre", "noviembre", "diciembre"};
const char* const kMonthsShort[12] = {"ene", "feb", "mar", "abr", "may", "jun",
                                      "jul", "ago", "sep", "oct", "nov", "dic"};
// Sunday first, as the runtime counts weekdays.
const char* const kDays[7] = {"domingo", "lunes", "martes", "miércoles", "jueves", "viernes", "sábado"};
const char* const kDaysShort[7] = {"dom", "lun", "mar", "mié", "jue", "vie", "sáb"};

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// The locale gives its separators as texts; this takes the first character and covers the case of
// an empty one.
QChar firstChar(const QString& s, QChar fallback) { return s.isEmpty() ? fallback : s.at(0); }

bool isCurrency(const QVariant& v) { return v.metaType() == QMetaType::fromType<Currency>(); }

bool isDateType(const QVariant& v)
{
    const int id = v.metaType().id();
    return id == QMetaType::QDate || id == QMetaType::QDateTime || id == QMetaType::QTime;
}

// Bool and Currency count as numbers here, so callers that treat them differently must test for
// them first, as CDbl does.
bool isNumberType(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Long: case QMetaType::ULong: case QMetaType::Char: case QMetaType::SChar:
    case QMetaType::UChar: case QMetaType::Bool:
        return true;
    default:
        return isCurrency(v);
    }
}

// A bare time lands on day zero, so that ToSerialDate gives only its fraction: 06:00 becomes 0.25.
QDateTime toDateTime(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::QDate: return QDateTime(v.toDate(), QTime(0, 0));
    case QMetaType::QTime: return QDateTime(kSerialZero, v.toTime());
    default: return v.toDateTime();
    }
}

// ---------------------------------------------------------------------------------------------
// Exact decimal values for Format: integer digits and fraction digits, no leading or trailing
// zeros, so that rounding happens on the decimal value the operator sees.
struct Dec {
    // Can stay set on a value that rounding has brought to zero, so test isZero as well before
    // writing a sign.
    bool neg = false;
    QString ip; // integer digits
    QString fp; // fraction digits

    // Drops the outer zeros, so "007" and "50" become "7" and "5". Zero ends with both parts
    // empty, which is what isZero tests; code that fills ip or fp directly has to call this
    // afterwards.
    void normalize()
    {
        int i = 0;
        while (i < ip.size() && ip.at(i) == QLatin1Char('0')) ++i;
        ip = ip.mid(i);
        int j = fp.size();
        while (j > 0 && fp.at(j - 1) == QLatin1Char('0')) --j;
        fp.truncate(j);
    }
    bool isZero() const { return ip.isEmpty() && fp.isEmpty(); }
    // Moves the decimal point k places to the right, adding zeros when the fraction runs out: 1.2
    // with k = 3 gives "12" and then "1200".
    void mul10(int k)
    {
        const int take = std::min<int>(k, fp.size());
        ip += fp.left(take);
        fp = fp.mid(take);
        ip += QString(k - take, QLatin1Char('0'));
        normalize();
    }
    // Moves the point k places to the left, adding zeros when the integer part runs out: 45 with k
    // = 3 gives the fraction "045".
    void div10(int k)
    {
        const int take = std::min<int>(k, ip.size());
        fp = ip.right(take) + fp;
        ip.chop(take);
        fp = QString(k - take, QLatin1Char('0')) + fp;
        normalize();
    }
    // Half away from zero to f fraction digits.
    void roundTo(int f)
    {
        // A fraction that is already short enough is left alone; this also guarantees that the
        // digit at f exists for the test below.
        if (fp.size() <= f) return;
        // The first dropped digit decides alone, which is enough for half away from zero: whatever
        // follows a 5 can only add to it.
        const bool up = fp.at(f) >= QLatin1Char('5');
        QString all = ip + fp.left(f);
        if (up) {
            // Carries the increment leftwards through the nines. 9.96 to one place keeps "99",
            // which turns into "00" and gets a 1 in front.
            int i = all.size() - 1;
            for (; i >= 0; --i) {
                if (all.at(i) == QLatin1Char('9')) {
                    all[i] = QLatin1Char('0');
                } else {
                    all[i] = QChar(all.at(i).unicode() + 1);
                    break;
                }
            }
            if (i < 0) all.prepend(QLatin1Char('1'));
        }
        // Splitting from the right keeps f fraction digits even when the carry has made the text
        // longer: "100" with f = 1 gives 10 and 0.
        ip = all.left(all.size() - f);
        fp = all.right(f);
        normalize();
    }
};

Dec decFromDouble(double v)
{
    Dec d;
    // Infinity and NaN have no digits and come out as zero.
    if (!std::isfinite(v)) return d;
    d.neg = v < 0;
    v = std::fabs(v);
    if (v == 0) return d;
    // 15 significant digits: what the value was typed as.
    const QString e = QString::number(v, 'e', 14); // d.dddddddddddddde+XX
    // Separates mantissa and exponent: 1234.5 arrives as 1.23450000000000e+03, so exp is 3 and the
    // first four digits form the integer part.
    const int ePos = e.indexOf(QLatin1Char('e'));
    QString digits = e.left(ePos);
    digits.remove(QLatin1Char('.'));
    const int exp = e.mid(ePos + 1).toInt();
    if (exp >= 0) {
        // Numbers of more than 15 integer digits get zeros up to their size, since only 15 digits
        // were taken from the double.
        if (digits.size() < exp + 1) digits += QString(exp + 1 - digits.size(), QLatin1Char('0'));
        d.ip = digits.left(exp + 1);
        d.fp = digits.mid(exp + 1);
    } else {
        // A negative exponent means zeros after the point: 0.05 has exponent -2, so one zero goes
        // before the 5.
        d.fp = QString(-exp - 1, QLatin1Char('0')) + digits;
    }
    d.normalize();
    return d;
}

// Takes the magnitude unsigned and the sign apart, so that the lowest 64-bit integer, which has no
// positive counterpart, can also be given.
Dec decFromInteger(qulonglong magnitude, bool neg)
{
    Dec d;
    d.neg = neg;
    d.ip = QString::number(magnitude);
    d.normalize();
    return d;
}

Dec decFromCurrency(const Currency& c)
{
    const std::int64_t raw = c.raw();
    const bool neg = raw < 0;
    // Negates in unsigned arithmetic, because negating the lowest signed value would overflow.
    const qulonglong mag = neg ? qulonglong(0) - qulonglong(raw) : qulonglong(raw);
    Dec d;
    d.neg = neg;
    d.ip = QString::number(mag / Currency::Scale);
    // Padded to four digits, as the remainder 50 stands for .0050 and would read as .50 without
    // the zeros.
    d.fp = QStringLiteral("%1").arg(mag % Currency::Scale, 4, 10, QLatin1Char('0'));
    d.normalize();
    return d;
}

// The canonical text of NormalizeNumber as an exact decimal.
Dec decFromCanonical(const QString& canonical)
{
    // Text with an exponent goes through a double and keeps 15 significant digits; plain digits
    // are copied below and stay exact at any length.
    if (canonical.contains(QLatin1Char('e'))) return decFromDouble(canonical.toDouble());
    Dec d;
    QString s = canonical;
    if (s.startsWith(QLatin1Char('-'))) { d.neg = true; s = s.mid(1); }
    const int p = s.indexOf(QLatin1Char('.'));
    d.ip = p < 0 ? s : s.left(p);
    d.fp = p < 0 ? QString() : s.mid(p + 1);
    d.normalize();
    return d;
}

Dec decFromVariant(const QVariant& v)
{
    if (isCurrency(v)) return decFromCurrency(v.value<Currency>());
    switch (v.metaType().id()) {
    // True is worth -1: magnitude 1 with the negative sign, the same value CDbl gives.
    case QMetaType::Bool: return decFromInteger(v.toBool() ? 1 : 0, v.toBool());
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::Short: case QMetaType::Long:
    case QMetaType::SChar: case QMetaType::Char: {
        const qlonglong n = v.toLongLong();
        return decFromInteger(n < 0 ? qulonglong(0) - qulonglong(n) : qulonglong(n), n < 0);
    }
    case QMetaType::UInt: case QMetaType::ULongLong: case QMetaType::UShort: case QMetaType::ULong:
    case QMetaType::UChar:
        return decFromInteger(v.toULongLong(), false);
    default: return decFromDouble(v.toDouble());
    }
}

// ---------------------------------------------------------------------------------------------
// Mask scanning shared by the number, date and text formats.

// Splits a mask at ";" outside quotes and escapes.
QStringList splitSections(const QString& mask)
{
    // Quotes and backslashes stay in the pieces, because the section is tokenized later and needs
    // them to recognise literals. For example, 0;"a;b" gives two sections, not three.
    QStringList out;
    QString cur;
    bool inQuote = false;
    for (int i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        if (inQuote) {
            cur += c;
            if (c == QLatin1Char('"')) inQuote = false;
        } else if (c == QLatin1Char('\\') && i + 1 < mask.size()) {
            cur += c;
            cur += mask.at(++i);
        } else if (c == QLatin1Char('"')) {
            cur += c;
            inQuote = true;
        } else if (c == QLatin1Char(';')) {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The last piece is added even when empty, so there is at least one section and formatNumber
    // can take the first without checking.
    out << cur;
    return out;
}

// The characters of the mask outside quotes and escapes, for deciding what kind it is.
QString bareChars(const QString& mask)
{
    QString out;
    bool inQuote = false;
    for (int i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        if (inQuote) {
            if (c == QLatin1Char('"')) inQuote = false;
        } else if (c == QLatin1Char('\\')) {
            ++i;
        } else if (c == QLatin1Char('"')) {
            inQuote = true;
        } else {
            out += c;
        }
    }
    return out;
}

enum class MaskKind { Number, Date, Text, Literal };

// The order of the tests matters. Number places win over date letters, so "0 un" is a number mask
// despite its n, and date letters win over text places. A mask with none of these, such as "kg",
// is Literal, and so is an empty one.
MaskKind maskKind(const QString& mask)
{
    const QString bare = bareChars(mask);
    if (bare.contains(QLatin1Char('0')) || bare.contains(QLatin1Char('#')) || bare.contains(QLatin1Char('%')))
        return MaskKind::Number;
    static const QRegularExpression dateLetters(QStringLiteral("[dmyhnswqc]|am/pm|a/p|ampm|ttttt"),
                                                QRegularExpression::CaseInsensitiveOption);
    if (dateLetters.match(bare).hasMatch()) return MaskKind::Date;
    for (QChar c : bare)
        if (c == QLatin1Char('@') || c == QLatin1Char('&') || c == QLatin1Char('<') || c == QLatin1Char('>') ||
            c == QLatin1Char('!'))
            return MaskKind::Text;
    return MaskKind::Literal;
}

// ---------------------------------------------------------------------------------------------
// Numbers.

struct NumTok {
    enum Kind { Zero, Hash, Point, Comma, Percent, Exp, Lit } kind;
    QString text; // literal text; for Exp the sign character
    int phase = 0; // 0 integer part, 1 fraction, 2 exponent
};

// Splits a section into places, marks and literals, tagging each with the part of the number it
// stands in. A point or comma after the first decimal point is no longer a mark and becomes
// literal text.
std::vector<NumTok> tokenizeNumber(const QString& sec)
{
    std::vector<NumTok> toks;
    int phase = 0;
    // Joins neighbouring literal characters of the same part into one token.
    auto lit = [&](const QString& t) {
        if (!toks.empty() && toks.back().kind == NumTok::Lit && toks.back().phase == phase) toks.back().text += t;
        else toks.push_back({NumTok::Lit, t, phase});
    };
    for (int i = 0; i < sec.size(); ++i) {
        const QChar c = sec.at(i);
        if (c == QLatin1Char('0')) toks.push_back({NumTok::Zero, {}, phase});
        else if (c == QLatin1Char('#')) toks.push_back({NumTok::Hash, {}, phase});
        else if (c == QLatin1Char('.') && phase == 0) { toks.push_back({NumTok::Point, {}, phase}); phase = 1; }
        else if (c == QLatin1Char(',') && phase == 0) toks.push_back({NumTok::Comma, {}, phase});
        else if (c == QLatin1Char('%')) toks.push_back({NumTok::Percent, {}, phase});
        else if ((c == QLatin1Char('E') || c == QLatin1Char('e')) && phase < 2 && i + 1 < sec.size() &&
                 (sec.at(i + 1) == QLatin1Char('+') || sec.at(i + 1) == QLatin1Char('-'))) {
            // An E counts as an exponent mark only when a sign follows it; otherwise it falls
            // through to the literals.
            phase = 2;
            toks.push_back({NumTok::Exp, QString(c) + sec.at(i + 1), phase});
            ++i;
        } else if (c == QLatin1Char('\\') && i + 1 < sec.size()) lit(QString(sec.at(++i)));
        else if (c == QLatin1Char('"')) {
            // A quote left open takes the rest of the section as literal. Setting i to the closing
            // quote lets the loop's own increment step over it.
            const int end = sec.indexOf(QLatin1Char('"'), i + 1);
            lit(end < 0 ? sec.mid(i + 1) : sec.mid(i + 1, end - i - 1));
            i = end < 0 ? sec.size() : end;
        } else lit(QString(c));
    }
    return toks;
}

// Works in three stages: it sorts the tokens into integer, fraction and exponent places, scales
// and rounds the value to fit them, and then walks the tokens again to write digits and literals
// in mask order. Rounding has to come after scaling, because the places refer to the scaled value.
QString formatNumberSection(Dec d, const QString& section, bool showSign, const QLocale& loc)
{
    const std::vector<NumTok> toks = tokenizeNumber(section);
    std::vector<int> intPh, fracPh, expPh;
    int percent = 0;
    for (int i = 0; i < int(toks.size()); ++i) {
        const auto& t = toks[i];
        if (t.kind == NumTok::Zero || t.kind == NumTok::Hash) {
            (t.phase == 0 ? intPh : t.phase == 1 ? fracPh : expPh).push_back(i);
        } else if (t.kind == NumTok::Percent) {
            ++percent;
        }
    }
    // A comma between integer places asks for grouping, as in "#,##0". One after the last place
    // divides by a thousand instead, so 5000000 under "0,," shows 5. A comma before the first
    // place does nothing.
    bool grouping = false;
    int scale = 0;
    for (int i = 0; i < int(toks.size()); ++i) {
        if (toks[i].kind != NumTok::Comma) continue;
        const bool before = !intPh.empty() && intPh.front() < i;
        const bool after = !intPh.empty() && intPh.back() > i;
        if (before && after) grouping = true;
        else if (before) ++scale;
    }
    const int expIdx = [&] {
        for (int i = 0; i < int(toks.size()); ++i)
            if (toks[i].kind == NumTok::Exp) return i;
        return -1;
    }();

    // Each percent sign multiplies by 100, so 0.5 under "0%" shows 50%.
    if (percent) d.mul10(2 * percent);
    if (scale) d.div10(3 * scale);

    const int F = int(fracPh.size());
    int exponent = 0;
    if (expIdx >= 0) {
        const int nInt = std::max<int>(1, int(intPh.size()));
        // Zero has no first digit to measure from, so it keeps exponent 0.
        if (!d.isZero()) {
            const QString all = d.ip + d.fp;
            int first = 0;
            while (first < all.size() && all.at(first) == QLatin1Char('0')) ++first;
            // For 12345 this is 4. For 0.05 the integer part is empty and one zero is skipped,
            // which gives -2.
            const int pos = int(d.ip.size()) - 1 - first; // power of ten of the first digit
            // The exponent leaves as many digits before the point as the mask has integer places:
            // 12345 under "0.00E+00" gets exponent 4 and becomes 1.2345.
            exponent = pos - (nInt - 1);
            if (exponent > 0) d.div10(exponent);
            else if (exponent < 0) d.mul10(-exponent);
            d.roundTo(F);
            // Rounding can add an integer digit: 9.996 with two places becomes 10, so the point
            // moves once more to give 1.00 and the exponent grows by one.
            if (d.ip.size() > nInt) { d.div10(1); ++exponent; d.roundTo(F); }
        }
    } else {
        d.roundTo(F);
    }

    // Fraction digits: '0' places always shown, trailing zeros dropped from '#' places.
    QString frac = d.fp.leftJustified(F, QLatin1Char('0'), true);
    // Finds the last '0' among the fraction places; digits up to there stay. Under "0.0#" the
    // value 1.5 has "50", loses the last zero and shows 1.5.
    int minFrac = 0;
    for (int k = 0; k < F; ++k)
        if (toks[fracPh[k]].kind == NumTok::Zero) minFrac = k + 1;
    while (frac.size() > minFrac && frac.endsWith(QLatin1Char('0'))) frac.chop(1);

    // Integer digits, zero-padded to the places from the first '0'.
    QString ints = d.ip;
    int firstZero = -1;
    for (int k = 0; k < int(intPh.size()); ++k)
        if (toks[intPh[k]].kind == NumTok::Zero) { firstZero = k; break; }
    // Under "#00" the first '0' is the second of three places, so at least two digits are shown
    // and 5 becomes 05. With only '#' places the minimum is 0, and a zero shows no integer digit.
    const int minInt = firstZero < 0 ? 0 : int(intPh.size()) - firstZero;
    if (ints.size() < minInt) ints = QString(minInt - ints.size(), QLatin1Char('0')) + ints;
    if (grouping) {
        const QString sep = loc.groupSeparator();
        QString g;
        for (int k = 0; k < ints.size(); ++k) {
            // Puts the separator wherever a multiple of three digits remains: 1234567 is split
            // before the 2 and before the 5.
            if (k > 0 && (ints.size() - k) % 3 == 0) g += sep;
            g += ints.at(k);
        }
        ints = g;
    }

    // A value that rounds to zero shows no sign.
    QString out;
    if (showSign && d.neg && !d.isZero()) out += QLatin1Char('-');
    const int P = int(intPh.size());
    const int n = int(ints.size());
    int intPlace = 0, fracPlace = 0;
    bool intsEmitted = false;
    // Writes the integer digits in one go and at most once, for masks with grouping or without
    // integer places.
    auto emitInts = [&] { if (!intsEmitted) { out += ints; intsEmitted = true; } };
    for (int i = 0; i < int(toks.size()); ++i) {
        const auto& t = toks[i];
        switch (t.kind) {
        case NumTok::Zero: case NumTok::Hash:
            if (t.phase == 0) {
                if (grouping) {
                    emitInts();
                } else {
                    const int j = intPlace;
                    // Digits are matched to places from the right, so literals between the places
                    // keep their position: 1234 under "00-00" shows 12-34.
                    const int k = P - 1 - j; // places to its right
                    if (j == 0) {
                        // The first place also takes the digits that exceed the places, so none is
                        // lost: 12345 under "00-00" shows 123-45.
                        if (n - P >= 0) out += ints.left(n - P + 1);
                    } else if (n - 1 - k >= 0) {
                        out += ints.at(n - 1 - k);
                    }
                    intsEmitted = true;
                }
                ++intPlace;
            } else if (t.phase == 1) {
                if (P == 0) emitInts();
                // Places whose trailing zeros were dropped write nothing.
                if (fracPlace < frac.size()) out += frac.at(fracPlace);
                ++fracPlace;
            }
            break;
        case NumTok::Point:
            // A mask such as ".00" has no integer place, so the integer digits go out just before
            // the point: 12.5 shows as 12.50.
            if (P == 0) emitInts();
            out += loc.decimalPoint();
            break;
        case NumTok::Comma:
            break;
        case NumTok::Percent:
            // A mask with a percent sign but no places still shows the integer digits: 0.5 under
            // "%" gives 50%.
            if (P == 0 && F == 0) emitInts();
            out += QLatin1Char('%');
            break;
        case NumTok::Exp: {
            if (P == 0 && F == 0) emitInts();
            out += t.text.at(0);
            // A negative exponent shows its sign under both "E+" and "E-"; a positive one only
            // under "E+".
            if (exponent < 0) out += QLatin1Char('-');
            else if (t.text.at(1) == QLatin1Char('+')) out += QLatin1Char('+');
            int zeros = 0;
            for (int k : expPh)
                if (toks[k].kind == NumTok::Zero) ++zeros;
            // Padded to the number of '0' places in the exponent, with one digit as the least:
            // exponent 4 under "E+00" gives E+04.
            out += QString::number(std::abs(exponent)).rightJustified(std::max(1, zeros), QLatin1Char('0'));
            break;
        }
        case NumTok::Lit:
            out += t.text;
            break;
        }
    }
    return out;
}

// Writes a value without a mask, with as many decimals as it has.
QString generalNumber(const Dec& d, const QLocale& loc)
{
    if (d.isZero()) return QStringLiteral("0");
    QString s;
    if (d.neg) s += QLatin1Char('-');
    // The small case needs both four leading zeros and more than 15 fraction digits, so 0.00001 is
    // still written out in full, while 1E+16, with 17 integer digits, is not.
    if (d.ip.size() > 15 || (d.ip.isEmpty() && d.fp.size() > 15 && d.fp.startsWith(QStringLiteral("0000")))) {
        // Very large or very small: the exponent form.
        const QString all = d.ip + d.fp;
        int first = 0;
        while (first < all.size() && all.at(first) == QLatin1Char('0')) ++first;
        const int exp = int(d.ip.size()) - 1 - first;
        QString mant = all.mid(first, 15);
        while (mant.size() > 1 && mant.endsWith(QLatin1Char('0'))) mant.chop(1);
        s += mant.left(1);
        if (mant.size() > 1) s += loc.decimalPoint() + mant.mid(1);
        s += QStringLiteral("E") + (exp < 0 ? QStringLiteral("-") : QStringLiteral("+")) +
             QString::number(std::abs(exp)).rightJustified(2, QLatin1Char('0'));
        return s;
    }
    s += d.ip.isEmpty() ? QStringLiteral("0") : d.ip;
    if (!d.fp.isEmpty()) s += loc.decimalPoint() + d.fp;
    return s;
}

QString formatNumber(const Dec& value, const QString& mask, const QLocale& loc)
{
    if (mask.isEmpty()) return generalNumber(value, loc);
    const QStringList secs = splitSections(mask);
    // A negative value takes the second section without a sign, as the section supplies its own
    // marking: -5 under "0;(0)" shows (5). With an empty second section it falls back to the first
    // and keeps the minus.
    if (value.neg && !value.isZero() && secs.size() >= 2 && !secs.at(1).isEmpty()) {
        Dec a = value;
        a.neg = false;
        return formatNumberSection(a, secs.at(1), false, loc);
    }
    // Tests the value before rounding, so 0.001 does not use the zero section even if it would
    // show as 0.00.
    if (value.isZero() && secs.size() >= 3 && !secs.at(2).isEmpty())
        return formatNumberSection(value, secs.at(2), false, loc);
    return formatNumberSection(value, secs.at(0), true, loc);
}

// ---------------------------------------------------------------------------------------------
// Dates.

QString formatDate(const QDateTime& dt, const QString& mask);

QString generalDate(const QDateTime& dt)
{
    // Midnight counts as having no time. Day zero at midnight is therefore shown as the date
    // 30/12/1899, and day zero at any other time as the time alone.
    const bool noTime = dt.time() == QTime(0, 0);
    if (dt.date() == kSerialZero && !noTime) return formatDate(dt, QStringLiteral("hh:mm:ss"));
    if (noTime) return formatDate(dt, QStringLiteral("dd/mm/yyyy"));
    return formatDate(dt, QStringLiteral("dd/mm/yyyy hh:mm:ss"));
}

// Counts equal characters without regard to case, so "DD" and "dD" are one run of two.
int runLength(const QString& s, int i)
{
    const QChar c = s.at(i).toLower();
    int j = i;
    while (j < s.size() && s.at(j).toLower() == c) ++j;
    return j - i;
}

// The AM/PM marker starting at i, its length (0 when none).
int ampmAt(const QString& s, int i)
{
    // The length also tells the caller which marker it was: 5 for am/pm, 4 for ampm and 3 for a/p.
    for (const char* m : {"am/pm", "ampm", "a/p"})
        if (s.mid(i, int(strlen(m))).compare(QLatin1String(m), Qt::CaseInsensitive) == 0) return int(strlen(m));
    return 0;
}

// Whether the next date token after position i is seconds (so "mm" before ":ss" is minutes).
bool nextTokenIsSeconds(const QString& s, int i)
{
    for (; i < s.size(); ++i) {
        const QChar c = s.at(i).toLower();
        if (c == QLatin1Char('s')) return true;
        // Any other date letter ends the search, while separators, quoted texts and escaped
        // characters are passed over.
        if (QStringLiteral("dmyhnwqc").contains(c)) return false;
        if (c == QLatin1Char('"')) {
            const int end = s.indexOf(QLatin1Char('"'), i + 1);
            if (end < 0) return false;
            i = end;
        } else if (c == QLatin1Char('\\')) {
            ++i;
        } else if (ampmAt(s, i)) {
            return false;
        }
    }
    return false;
}

QString formatDate(const QDateTime& dt, const QString& mask)
{
    if (mask.isEmpty()) return generalDate(dt);
    const QDate d = dt.date();
    const QTime t = dt.time();
    // The whole mask is searched beforehand, because the hour is usually written before the marker
    // that changes it to twelve hours.
    bool twelve = false;
    for (int i = 0; i < mask.size(); ++i)
        if (ampmAt(mask, i)) { twelve = true; break; }
    auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    // Qt counts Monday as 1 and Sunday as 7; the remainder turns Sunday into 0, to match the day
    // tables.
    const int weekday = d.dayOfWeek() % 7; // 0 Sunday
    QString out;
    // Set by an hour token and cleared by the next date token, but not by separators or literals.
    // That is how "mm" means minutes in "hh:mm" and the month in "dd/mm".
    bool afterHour = false;
    for (int i = 0; i < mask.size();) {
        const QChar c = mask.at(i);
        const QChar lc = c.toLower();
        if (const int am = ampmAt(mask, i)) {
            const bool pm = t.hour() >= 12;
            if (am == 3) { // A/P
                const QChar ch = pm ? QLatin1Char('P') : QLatin1Char('A');
                out += c.isUpper() ? ch : ch.toLower();
            } else {
                QString m = pm ? QStringLiteral("PM") : QStringLiteral("AM");
                // The case follows the mask only for the am/pm marker; AMPM gives capitals however
                // it is written.
                if (am == 5 && c.isLower()) m = m.toLower();
                out += m;
            }
            i += am;
            afterHour = false;
            continue;
        }
        if (c == QLatin1Char('\\') && i + 1 < mask.size()) { out += mask.at(i + 1); i += 2; continue; }
        if (c == QLatin1Char('"')) {
            const int end = mask.indexOf(QLatin1Char('"'), i + 1);
            out += end < 0 ? mask.mid(i + 1) : mask.mid(i + 1, end - i - 1);
            i = end < 0 ? mask.size() : end + 1;
            continue;
        }
        const int n = runLength(mask, i);
        // Runs of one to four give the day number or name, five the short date and six or more the
        // long one. The long mask quotes its "de", since the d would otherwise be read as a day.
        if (lc == QLatin1Char('d')) {
            if (n == 1) out += QString::number(d.day());
            else if (n == 2) out += two(d.day());
            else if (n == 3) out += QString::fromUtf8(kDaysShort[weekday]);
            else if (n == 4) out += QString::fromUtf8(kDays[weekday]);
            else if (n == 5) out += formatDate(dt, QStringLiteral("dd/mm/yyyy"));
            else out += formatDate(dt, QStringLiteral("dddd, d \"de\" mmmm \"de\" yyyy"));
            afterHour = false;
        } else if (lc == QLatin1Char('m')) {
            // Only one or two letters can mean minutes: after an hour, or with seconds as the next
            // token, as in "mm:ss". Three or more are the month's name in any place.
            const bool minutes = n <= 2 && (afterHour || nextTokenIsSeconds(mask, i + n));
            if (minutes) out += n == 1 ? QString::number(t.minute()) : two(t.minute());
            else if (n == 1) out += QString::number(d.month());
            else if (n == 2) out += two(d.month());
            else if (n == 3) out += QString::fromUtf8(kMonthsShort[d.month() - 1]);
            else out += QString::fromUtf8(kMonths[d.month() - 1]);
            afterHour = false;
        } else if (lc == QLatin1Char('y')) {
            // A single y is the day of the year, two or three give the year's last two digits, and
            // four or more the whole year.
            if (n == 1) out += QString::number(d.dayOfYear());
            else if (n < 4) out += two(d.year() % 100);
            else out += QString::number(d.year()).rightJustified(4, QLatin1Char('0'));
            afterHour = false;
        } else if (lc == QLatin1Char('h')) {
            int h = t.hour();
            // On the twelve-hour clock 0 becomes 12 and 13 becomes 1.
            if (twelve) { h %= 12; if (h == 0) h = 12; }
            out += n == 1 ? QString::number(h) : two(h);
            afterHour = true;
            // Takes at most two letters of the run, unlike the other tokens, and skips the common
            // advance at the end of the loop.
            i += std::min(n, 2);
            continue;
        } else if (lc == QLatin1Char('n')) {
            out += n == 1 ? QString::number(t.minute()) : two(t.minute());
            afterHour = false;
        } else if (lc == QLatin1Char('s')) {
            out += n == 1 ? QString::number(t.second()) : two(t.second());
            afterHour = false;
        } else if (lc == QLatin1Char('w')) {
            if (n == 1) {
                out += QString::number(weekday + 1);
            } else {
                // Weeks start on Sunday; the first holds 1 January.
                const int jan1 = QDate(d.year(), 1, 1).dayOfWeek() % 7;
                // When 1 January is a Monday, jan1 is 1: the 6th gives (5 + 1) / 7 + 1 = 1, and
                // the 7th, a Sunday, starts week 2.
                out += QString::number((d.dayOfYear() - 1 + jan1) / 7 + 1);
            }
            afterHour = false;
        } else if (lc == QLatin1Char('q')) {
            // May gives (5 - 1) / 3 + 1 = 2, the second quarter.
            out += QString::number((d.month() - 1) / 3 + 1);
            afterHour = false;
        } else if (lc == QLatin1Char('c') && n == 1) {
            out += generalDate(dt);
            afterHour = false;
        } else if (lc == QLatin1Char('t') && n == 5) {
            out += formatDate(dt, QStringLiteral("hh:mm:ss"));
            afterHour = false;
        } else {
            // Separators and letters without a meaning here are copied as they stand, the whole
            // run at once; afterHour is left untouched on purpose of the minutes rule.
            out += mask.mid(i, n);
        }
        i += n;
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Texts.

QString formatText(const QString& text, const QString& mask)
{
    // The case marks apply to the whole text wherever they stand in the mask, and the last one
    // wins.
    bool upper = false, lower = false, leftToRight = false;
    struct Item { bool place; QChar ch; QString lit; };
    std::vector<Item> items;
    int places = 0;
    for (int i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        if (c == QLatin1Char('>')) { upper = true; lower = false; }
        else if (c == QLatin1Char('<')) { lower = true; upper = false; }
        else if (c == QLatin1Char('!')) leftToRight = true;
        else if (c == QLatin1Char('@') || c == QLatin1Char('&')) { items.push_back({true, c, {}}); ++places; }
        else if (c == QLatin1Char('\\') && i + 1 < mask.size()) items.push_back({false, {}, QString(mask.at(++i))});
        else if (c == QLatin1Char('"')) {
            const int end = mask.indexOf(QLatin1Char('"'), i + 1);
            items.push_back({false, {}, end < 0 ? mask.mid(i + 1) : mask.mid(i + 1, end - i - 1)});
            i = end < 0 ? mask.size() : end;
        } else items.push_back({false, {}, QString(c)});
    }
    QString s = upper ? text.toUpper() : lower ? text.toLower() : text;
    // A mask without places only changes the case: ">" turns "ab" into "AB".
    if (places == 0) return s;
    // Characters go to the places from the right (or from the left with "!"); those left over
    // stand before (or after) the formatted text.
    std::vector<QString> fill(places);
    QString extra;
    if (leftToRight) {
        for (int k = 0; k < places; ++k) fill[k] = k < s.size() ? QString(s.at(k)) : QString();
        extra = s.size() > places ? s.mid(places) : QString();
    } else {
        // Negative when the text is shorter than the places, which leaves the first ones empty:
        // "ab" under "@@@@" has off = -2 and fills only the last two.
        const int off = int(s.size()) - places;
        for (int k = 0; k < places; ++k) {
            const int idx = off + k;
            fill[k] = idx >= 0 ? QString(s.at(idx)) : QString();
        }
        // "abcde" under "@@@" fills the places with "cde" and keeps "ab" to go in front.
        extra = off > 0 ? s.left(off) : QString();
    }
    QString out;
    if (!leftToRight) out += extra;
    int k = 0;
    for (const auto& it : items) {
        if (!it.place) { out += it.lit; continue; }
        // An empty place writes a blank for '@' and nothing for '&', so "ab" takes four characters
        // under "@@@@" and two under "&&&&".
        if (!fill[k].isEmpty()) out += fill[k];
        else if (it.ch == QLatin1Char('@')) out += QLatin1Char(' ');
        ++k;
    }
    if (leftToRight) out += extra;
    return out;
}

// Gives the mask behind a format name, or the mask itself when it is no name. The flag is needed
// because "general date" stands for an empty mask, which the result alone cannot tell from no
// mask.
QString namedFormat(const QString& mask, bool* isNamed)
{
    struct Named { const char* name; const char* mask; };
    static const Named named[] = {
        {"general number", ""}, {"fixed", "0.00"}, {"standard", "#,##0.00"}, {"percent", "0.00%"},
        {"scientific", "0.00E+00"}, {"general date", ""}, {"long date", "dddddd"},
        {"medium date", "dd-mmm-yy"}, {"short date", "dd/mm/yyyy"}, {"long time", "hh:mm:ss"},
        {"medium time", "hh:mm AMPM"}, {"short time", "hh:mm"}};
    *isNamed = false;
    const QString key = mask.trimmed().toLower();
    for (const auto& n : named)
        if (key == QLatin1String(n.name)) { *isNamed = true; return QString::fromUtf8(n.mask); }
    return mask;
}

} // namespace

namespace Rt {

// Reads the number at the start of a text and ignores what follows: "12abc" gives 12 and "abc"
// gives 0. Blanks are dropped everywhere first, so "1 234" gives 1234. The decimal mark is the
// point, whatever the locale.
double Val(const QString& text)
{
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (!isBlank(c)) s += c;
    if (s.startsWith(QLatin1Char('&')) && s.size() > 1) {
        const QChar k = s.at(1).toUpper();
        const int base = k == QLatin1Char('H') ? 16 : k == QLatin1Char('O') ? 8 : 0;
        if (base) {
            quint64 v = 0;
            int digits = 0;
            for (int i = 2; i < s.size(); ++i) {
                const int dv = s.at(i).isDigit() ? s.at(i).digitValue()
                               : (base == 16 && s.at(i).toUpper() >= QLatin1Char('A') && s.at(i).toUpper() <= QLatin1Char('F'))
                                   ? s.at(i).toUpper().unicode() - 'A' + 10
                                   : -1;
                // The first character that is no digit of the base ends the number, just as in the
                // decimal case.
                if (dv < 0 || dv >= base) break;
                v = v * base + dv;
                ++digits;
                if (v > 0xFFFFFFFFull) return double(v);
            }
            // Hexadecimal values of up to four digits are read as signed 16-bit numbers, so &HFFFF
            // is -1. With a fifth digit, as in &H0FFFF, the value goes to the 32-bit case and
            // stays 65535.
            if (v <= 0xFFFF && (base == 16 ? digits <= 4 : v <= 0177777)) return double(std::int16_t(std::uint16_t(v)));
            if (v <= 0xFFFFFFFFull) return double(std::int32_t(std::uint32_t(v)));
            return double(v);
        }
    }
    // Sign, digits, one ".", an exponent.
    static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eEdD][+-]?\\d+)?"));
    const auto m = re.match(s);
    if (!m.hasMatch()) return 0;
    QString num = m.captured(0);
    num.replace(QLatin1Char('d'), QLatin1Char('e')).replace(QLatin1Char('D'), QLatin1Char('e'));
    bool ok = false;
    const double v = num.toDouble(&ok);
    if (!ok) {
        // "1." and exponents out of range.
        if (num.endsWith(QLatin1Char('.'))) return num.chopped(1).toDouble();
        throw ProgramError(ErrNumber::Overflow, kOverflow, QStringLiteral("Val"));
    }
    return v;
}

double Round(double value, int decimals)
{
    if (!std::isfinite(value)) return value;
    // Without decimals the current rounding mode decides, by default ties to the even number: 2.5
    // gives 2 and 3.5 gives 4. Negative decimals are treated as 0.
    if (decimals <= 0) return std::nearbyint(value);
    // Decide on the decimal text so that 2.675 rounds as typed, not as stored in binary.
    Dec d = decFromDouble(value);
    if (d.fp.size() > decimals) {
        // An exact half is a single 5 after the kept digits. The test holds because Dec has no
        // trailing zeros, so a further digit means more than a half.
        const bool tie = d.fp.size() == decimals + 1 && d.fp.at(decimals) == QLatin1Char('5');
        const int lastKept = d.fp.at(decimals - 1).digitValue();
        // A tie goes to the even digit: 2.665 has an even 6 and is cut to 2.66, while 2.675 has an
        // odd 7 and is rounded up to 2.68.
        if (tie && lastKept % 2 == 0) {
            d.fp.truncate(decimals);
            d.normalize();
        } else {
            d.roundTo(decimals);
        }
    }
    const QString t = (d.neg ? QStringLiteral("-") : QString()) + (d.ip.isEmpty() ? QStringLiteral("0") : d.ip) +
                      (d.fp.isEmpty() ? QString() : QStringLiteral(".") + d.fp);
    return t.toDouble();
}

std::int16_t CInt(double value)
{
    const double r = std::nearbyint(value);
    // The range is checked after rounding, so 32767.4 passes and 32767.5 raises. Written as a
    // negation, the test also catches NaN, for which every comparison is false.
    if (!(r >= -32768.0 && r <= 32767.0)) throw ProgramError(ErrNumber::Overflow, kOverflow, QStringLiteral("CInt"));
    return static_cast<std::int16_t>(r);
}

std::int32_t CLng(double value)
{
    const double r = std::nearbyint(value);
    // The same negated test as in CInt, needed before the cast because converting a double outside
    // the range is undefined.
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        throw ProgramError(ErrNumber::Overflow, kOverflow, QStringLiteral("CLng"));
    return static_cast<std::int32_t>(r);
}

double CDbl(const QVariant& value)
{
    if (!value.isValid() || value.isNull()) throw ProgramError(94, kInvalidNull, QStringLiteral("CDbl"));
    if (isCurrency(value)) return value.value<Currency>().toDouble();
    // Tested before the general number case, which also accepts Bool and would give 1 for true.
    if (value.metaType().id() == QMetaType::Bool) return value.toBool() ? -1.0 : 0.0;
    if (isNumberType(value)) return value.toDouble();
    if (isDateType(value)) return ToSerialDate(toDateTime(value));
    QString canonical;
    // Goes through the normalized text, so that grouping marks and a decimal comma are understood
    // before the conversion to double.
    if (!NormalizeNumber(value.toString(), &canonical))
        throw ProgramError(ErrNumber::TypeMismatch, kTypeMismatch, QStringLiteral("CDbl"));
    return canonical.toDouble();
}

std::int16_t CInt(const QVariant& value)
{
    if (isCurrency(value)) {
        // Money is exact: its ties are decided on the four decimals, not on a double.
        const Currency c = value.value<Currency>().round(0, Currency::Rounding::HalfEven);
        return CInt(c.toDouble());
    }
    return CInt(CDbl(value));
}

std::int32_t CLng(const QVariant& value)
{
    // Rounds money on its exact decimals first, as CInt does; the double then holds a whole
    // number.
    if (isCurrency(value)) return CLng(value.value<Currency>().round(0, Currency::Rounding::HalfEven).toDouble());
    return CLng(CDbl(value));
}

// Checks that a text is one whole number and gives it with a point as decimal mark and no
// grouping. First it takes off the sign and the exponent, then decides which character is the
// decimal mark, and last walks the characters to check the groups. On failure *canonical is left
// as it was.
bool NormalizeNumber(const QString& text, QString* canonical, const QLocale& loc)
{
    QString s = text.trimmed();
    if (s.isEmpty()) return false;
    bool neg = false;
    if (s.at(0) == QLatin1Char('-') || s.at(0) == QLatin1Char('+')) {
        neg = s.at(0) == QLatin1Char('-');
        s = s.mid(1).trimmed();
    }
    QString exp;
    // At most one of the two letters is expected; if both appear, one stays in the other part and
    // the text is refused.
    const int e = std::max(s.indexOf(QLatin1Char('e')), s.indexOf(QLatin1Char('E')));
    if (e >= 0) {
        exp = s.mid(e + 1);
        s = s.left(e);
        static const QRegularExpression expRe(QStringLiteral("^[+-]?\\d+$"));
        if (!expRe.match(exp).hasMatch()) return false;
        if (exp.startsWith(QLatin1Char('+'))) exp = exp.mid(1);
    }
    const QChar locDec = firstChar(loc.decimalPoint(), QLatin1Char('.'));
    const QChar locGroup = firstChar(loc.groupSeparator(), QLatin1Char(','));
    const QChar dot = QLatin1Char('.'), comma = QLatin1Char(',');
    QChar dec;   // the decimal point of this text, null when none
    // A workstation separator other than "." and "," wins when present.
    if (locDec != dot && locDec != comma && s.contains(locDec)) {
        dec = locDec;
    } else {
        // With both marks present the later one is the decimal: the comma in "1.234,56", the point
        // in "1,234.56". A single point is a decimal in any locale, but a single comma only where
        // the locale uses it so. A mark that repeats is grouping.
        const int lastDot = s.lastIndexOf(dot), lastComma = s.lastIndexOf(comma);
        if (lastDot >= 0 && lastComma >= 0) dec = lastDot > lastComma ? dot : comma;
        else if (lastDot >= 0) dec = s.count(dot) == 1 ? dot : QChar();
        else if (lastComma >= 0) dec = (s.count(comma) == 1 && locDec == comma) ? comma : QChar();
    }
    QString ip, fp;
    bool seenDec = false, grouped = false;
    int groupLen = 0; // digits since the last grouping separator
    for (QChar c : s) {
        // Restricted to ASCII, because isDigit also accepts the digits of other scripts.
        if (c.isDigit() && c.unicode() < 128) {
            (seenDec ? fp : ip) += c;
            ++groupLen;
        } else if (!dec.isNull() && c == dec) {
            // Refuses a second decimal mark, and a last group before it that has not three digits,
            // as in "1.23,5".
            if (seenDec || (grouped && groupLen != 3)) return false;
            seenDec = true;
        } else if (c == dot || c == comma || c == locGroup) {
            // Grouping stands between groups of three digits, before any decimal point.
            if (seenDec || ip.isEmpty() || (grouped && groupLen != 3)) return false;
            grouped = true;
            groupLen = 0;
        } else {
            return false;
        }
    }
    // Checks the last group when no decimal mark closed it. This is what refuses "1,5" where the
    // comma is not the decimal mark.
    if (grouped && !seenDec && groupLen != 3) return false;
    if (ip.isEmpty() && fp.isEmpty()) return false;
    // Leaves at least one digit, so "007" becomes "7" and "0" stays "0".
    int lead = 0;
    while (lead + 1 < ip.size() && ip.at(lead) == QLatin1Char('0')) ++lead;
    ip = ip.mid(lead);
    if (canonical) {
        QString out = neg ? QStringLiteral("-") : QString();
        // A text that starts with its decimal mark gets a zero in front: ".5" gives "0.5".
        // Trailing zeros of the fraction are kept.
        out += ip.isEmpty() ? QStringLiteral("0") : ip;
        if (!fp.isEmpty()) out += QLatin1Char('.') + fp;
        if (!exp.isEmpty()) out += QLatin1Char('e') + exp;
        *canonical = out;
    }
    return true;
}

bool IsNumeric(const QVariant& value)
{
    if (!value.isValid() || value.isNull()) return false;
    if (isNumberType(value)) return true;
    // A date is not numeric here, although CDbl would convert it to its serial number.
    if (isDateType(value)) return false;
    const int id = value.metaType().id();
    if (id != QMetaType::QString && id != QMetaType::QByteArray && id != QMetaType::QChar) return false;
    return NormalizeNumber(value.toString());
}

// Accepts year first, day first or a time alone; the two date forms may carry a time. Month-first
// dates are not tried, so "12/31/2024" fails on month 31. *out is written only on success.
bool TryParseDate(const QString& text, QDateTime* out)
{
    const QString s = text.trimmed();
    static const QRegularExpression timeRe(QStringLiteral("^(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2})(?:\\.(\\d{1,3})\\d*)?)?$"));
    static const QRegularExpression isoRe(
        QStringLiteral("^(\\d{4})[-/](\\d{1,2})[-/](\\d{1,2})(?:[ T]+(.+))?$"));
    // The back reference demands the same separator twice, so "1/2-2024" is refused.
    static const QRegularExpression dmyRe(
        QStringLiteral("^(\\d{1,2})([-/.])(\\d{1,2})\\2(\\d{4}|\\d{2})(?: +(.+))?$"));
    auto parseTime = [&](const QString& t, QTime* time) {
        const auto m = timeRe.match(t.trimmed());
        if (!m.hasMatch()) return false;
        // Pads on the right because the digits are a decimal fraction: ".5" means 500
        // milliseconds. Digits after the third are matched but not used.
        const int ms = m.captured(4).isEmpty() ? 0 : m.captured(4).leftJustified(3, QLatin1Char('0')).toInt();
        *time = QTime(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), ms);
        return time->isValid();
    };
    QDate date;
    QTime time(0, 0);
    QString rest;
    if (auto m = isoRe.match(s); m.hasMatch()) {
        date = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        rest = m.captured(4);
    } else if (auto m2 = dmyRe.match(s); m2.hasMatch()) {
        int y = m2.captured(4).toInt();
        // Two-digit years turn at 30: 29 is 2029 and 30 is 1930.
        if (m2.captured(4).size() == 2) y += y < 30 ? 2000 : 1900;
        date = QDate(y, m2.captured(3).toInt(), m2.captured(1).toInt());
        rest = m2.captured(5);
    } else if (parseTime(s, &time)) {
        date = kSerialZero;
    } else {
        return false;
    }
    // The patterns only check the shape; this refuses days that do not exist, such as 31/02.
    if (!date.isValid()) return false;
    if (!rest.isEmpty() && !parseTime(rest, &time)) return false;
    if (out) *out = QDateTime(date, time);
    return true;
}

bool IsDate(const QVariant& value)
{
    if (!value.isValid() || value.isNull()) return false;
    // Numbers are not dates here, although CDate reads them as serial dates.
    if (isDateType(value)) return toDateTime(value).isValid();
    const int id = value.metaType().id();
    if (id != QMetaType::QString && id != QMetaType::QByteArray) return false;
    return TryParseDate(value.toString());
}

QDateTime CDate(const QVariant& value)
{
    if (!value.isValid() || value.isNull()) throw ProgramError(94, kInvalidNull, QStringLiteral("CDate"));
    if (isDateType(value)) return toDateTime(value);
    if (isNumberType(value)) return FromSerialDate(CDbl(value));
    QDateTime dt;
    // A text is tried as a date first and then as a serial number, so "45000" gives 15 March 2023.
    if (TryParseDate(value.toString(), &dt)) return dt;
    QString canonical;
    if (NormalizeNumber(value.toString(), &canonical)) return FromSerialDate(canonical.toDouble());
    throw ProgramError(ErrNumber::TypeMismatch, kTypeMismatch, QStringLiteral("CDate"));
}

QDateTime FromSerialDate(double serial)
{
    // The bound keeps the day count far from overflowing and is checked before any conversion to
    // an integer.
    if (!std::isfinite(serial) || std::fabs(serial) > 3e6) throw ProgramError(ErrNumber::Overflow, kOverflow, QStringLiteral("CDate"));
    const double days = std::trunc(serial);
    // The fraction counts forward from the start of the day even for negative serials: -1.25 is 29
    // December 1899 at 06:00.
    const double frac = std::fabs(serial - days);
    qint64 ms = qint64(std::llround(frac * 86400000.0));
    QDate d = kSerialZero.addDays(qint64(days));
    // Rounding to milliseconds can fill the whole day, which is no valid time of day; it becomes
    // midnight of the next day.
    if (ms >= 86400000) { d = d.addDays(1); ms -= 86400000; }
    return QDateTime(d, QTime::fromMSecsSinceStartOfDay(int(ms)));
}

// The inverse of FromSerialDate: 29 December 1899 at 06:00 has days = -1 and gives -1.25.
double ToSerialDate(const QDateTime& dt)
{
    const double days = double(kSerialZero.daysTo(dt.date()));
    const double frac = dt.time().msecsSinceStartOfDay() / 86400000.0;
    // Before the day zero the fraction still counts forward from the day's start.
    return days >= 0 ? days + frac : days - frac;
}

// Null gives an empty text. The named forms that no mask can express are handled first, then the
// mask's kind is found, and the value's type chooses the branch. A text that cannot be read as the
// mask's kind comes back unchanged instead of raising an error.
QString Format(const QVariant& value, const QString& maskIn, const QLocale& loc)
{
    if (!value.isValid() || value.isNull()) return QString();
    bool named = false;
    const QString lowered = maskIn.trimmed().toLower();
    // These names must be caught before maskKind, which would take their letters for date letters.
    if (lowered == QLatin1String("yes/no") || lowered == QLatin1String("true/false") ||
        lowered == QLatin1String("on/off")) {
        bool nonZero = false;
        if (isNumberType(value) || IsNumeric(value)) nonZero = CDbl(value) != 0;
        else return value.toString();
        if (lowered == QLatin1String("yes/no")) return nonZero ? QStringLiteral("Sí") : QStringLiteral("No");
        if (lowered == QLatin1String("true/false")) return nonZero ? QStringLiteral("Verdadero") : QStringLiteral("Falso");
        return nonZero ? QStringLiteral("Activado") : QStringLiteral("Desactivado");
    }
    if (lowered == QLatin1String("currency")) {
        if (!isNumberType(value) && !IsNumeric(value)) return value.toString();
        return loc.toCurrencyString(CDbl(value), QString(), 2);
    }
    const QString mask = namedFormat(maskIn, &named);
    const bool generalDateNamed = named && lowered == QLatin1String("general date");
    // The mask behind "general date" is empty, so maskKind would call it Literal; the kind is set
    // by name instead.
    const MaskKind kind = generalDateNamed ? MaskKind::Date : maskKind(mask);

    if (isDateType(value)) {
        const QDateTime dt = toDateTime(value);
        // A number mask on a date shows its serial number.
        if (kind == MaskKind::Number) return formatNumber(decFromDouble(ToSerialDate(dt)), mask, loc);
        if (mask.isEmpty() && value.metaType().id() == QMetaType::QDate) return formatDate(dt, QStringLiteral("dd/mm/yyyy"));
        if (kind == MaskKind::Text) return formatText(generalDate(dt), mask);
        return formatDate(dt, mask);
    }
    if (isNumberType(value)) {
        const Dec d = decFromVariant(value);
        // A date mask on a number reads the number as a serial date, so one outside the range of
        // FromSerialDate raises an overflow here.
        if (kind == MaskKind::Date) return formatDate(FromSerialDate(CDbl(value)), mask);
        if (kind == MaskKind::Text) return formatText(generalNumber(d, loc), mask);
        return formatNumber(d, mask, loc);
    }
    const QString text = value.toString();
    // Without a mask a text stays as it is, even when it looks like a number: "007" is not turned
    // into 7.
    if (mask.isEmpty() && !generalDateNamed) return text;
    QString canonical;
    switch (kind) {
    case MaskKind::Number:
    case MaskKind::Literal:
        // The text is read with the same locale that writes the result, so both agree on the
        // separators.
        if (NormalizeNumber(text, &canonical, loc)) return formatNumber(decFromCanonical(canonical), mask, loc);
        return text;
    case MaskKind::Date: {
        QDateTime dt;
        // The date reading comes first; only a text that is no date is tried as a serial number.
        if (TryParseDate(text, &dt)) return formatDate(dt, mask);
        if (NormalizeNumber(text, &canonical, loc)) return formatDate(FromSerialDate(canonical.toDouble()), mask);
        return text;
    }
    case MaskKind::Text:
        return formatText(text, mask);
    }
    return text;
}

// Positions count from 1, so "abcdef" from 3 with length 2 gives "cd". A negative length takes the
// rest of the text, and a start beyond the end gives an empty text.
QString Mid(const QString& text, int start, int length)
{
    if (start < 1) start = 1;
    if (start > text.size()) return QString();
    return length < 0 ? text.mid(start - 1) : text.mid(start - 1, length);
}

int InStr(const QString& text, const QString& find, Qt::CaseSensitivity cs) { return InStr(1, text, find, cs); }

int InStr(int start, const QString& text, const QString& find, Qt::CaseSensitivity cs)
{
    if (start < 1) start = 1;
    // Comes before the test for an empty search text, so searching an empty text gives 0 whatever
    // is sought.
    if (start > text.size()) return 0;
    if (find.isEmpty()) return start;
    // indexOf counts from 0 and gives -1 when nothing is found; adding 1 turns that into a
    // position from 1, or 0 for not found.
    return int(text.indexOf(find, start - 1, cs)) + 1;
}

} // namespace Rt
