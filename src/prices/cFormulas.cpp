/*
 * Evaluates formulas written as text and returns the result as text. Formula first takes the
 * assignments out of the expression, then ParseFormula swaps names for variable values and
 * function templates, and Calcular reduces the remaining arithmetic. ParseFormula re-enters itself
 * and Calcular for arguments, for function results and for whatever stands right of a call, so the
 * expansion and the arithmetic are interleaved. The variable and function tables live in the
 * object, so an assignment made in one call is still there in the next. The flag bResultadoTexto
 * carries a message from FunctionVal to the following Calcular: take this text as finished instead
 * of computing it.
 */
#include "cFormulas.h"

#include <QLocale>
#include <QRandomGenerator>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "Decimal.h"
#include "ProgramError.h"
#include "TextoNumero.h"

namespace {

// The list serves two purposes: the constructor cuts it at "( " to register each name, and
// FunctionVal searches the names with their parenthesis attached, so that "Log(" does not match
// inside "Log10(". Each entry therefore needs both the parenthesis and the blank after it, the
// last one too.
const QString kOneArgumentList = QStringLiteral(
    "Int( Fix( Abs( Sgn( Sqr( Cos( Sin( Tan( Atn( Exp( Log( Ln( Log10( Round( Hex( Dec2Hex( Oct( Dec2Oct( "
    "Bin2Dec( Hex2Dec( Oct2Dec( ");
// Characters that end an operand when groupOperators scans left and right from an operator.
const QString kGroupBoundaries = QStringLiteral("%^*/\\+-()");
// A formula that holds one of these skips the final rewrite as a double in Formula. The rewrite
// would damage digit strings: Hex(485) gives 1E5, which reads as 100000, and a binary 0101 would
// lose its leading zero.
const QString kNoScientific = QStringLiteral("Bin( Bin2Dec Dec2Bin Hex( Oct( ");
const QString kMaxMinBinMessage = QStringLiteral("Error: hay que usarla con @ o alguna variable no está definida");
constexpr int kOneArgumentLimit = 3072; // one-parameter substitution stops at this length

[[noreturn]] void raise(long number, const char* text) { throw ProgramError(number, text, "cFormulas"); }

// The runtime's Trim: blanks only.
QString vbTrim(const QString& s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == u' ')
        ++b;
    while (e > b && s[e - 1] == u' ')
        --e;
    return (b == 0 && e == s.size()) ? s : s.mid(b, e - b);
}

// Cuts a blank-separated list into symbols. Repeated blanks give no empty symbols, which matters
// because an empty symbol would match at every position in findFirst.
QStringList symbolList(const QString& list)
{
    QStringList out;
    for (const QString& item : vbTrim(list).split(u' '))
        if (!item.isEmpty())
            out << item;
    return out;
}

// Position (from 0) of the first of `symbols` found at or after `from`; the first listed wins
// at one position. -1 when none.
qsizetype findFirst(QStringView s, const QStringList& symbols, qsizetype from, QString* found)
{
    for (qsizetype p = std::max<qsizetype>(from, 0); p < s.size(); ++p) {
        // List order decides between symbols that begin alike, so a longer symbol is found only
        // when it is listed before its own prefix.
        for (const QString& sym : symbols) {
            if (sym.size() <= s.size() - p && s.mid(p, sym.size()).compare(sym, Qt::CaseInsensitive) == 0) {
                if (found)
                    *found = sym;
                return p;
            }
        }
    }
    return -1;
}

bool containsAny(QStringView s, QStringView chars)
{
    for (QChar c : s)
        if (chars.contains(c))
            return true;
    return false;
}

// The locale's decimal separator, as the number 25.5 formatted with "#.#" shows it.
QChar localePoint() { return QLocale().decimalPoint() == QStringLiteral(".") ? u'.' : u','; }

// The standard text of a double: up to 15 significant digits, exponent form below 1E-04 and
// from 1E+15 on ("1.5E+20"), with the locale's separator.
QString doubleText(double v, QChar point)
{
    // Negative zero also compares equal to 0, so "-0" is never produced.
    if (v == 0)
        return QStringLiteral("0");
    QString s = TextoNumero::Escribe(v, 'G', 15);
    if (point != u'.')
        s.replace(u'.', point);
    return s;
}

// A number text as the runtime's conversion to double reads it: blanks around, a sign, digits
// with the locale's decimal separator, an optional exponent.
bool readDouble(const QString& text, QChar point, double* out)
{
    const QString t = text.trimmed();
    qsizetype i = 0, n = t.size();
    QByteArray c;
    c.reserve(n + 1);
    if (i < n && (t[i] == u'+' || t[i] == u'-'))
        c += char(t[i++].unicode());
    bool digits = false, seenPoint = false;
    // Collects digits into a copy that uses "." whatever the locale says. A second separator or
    // any other character stops the loop, and only an exponent may follow, so text with grouping
    // such as 1,234.5 is refused at a point locale.
    for (; i < n; ++i) {
        const QChar ch = t[i];
        if (ch.isDigit() && ch.unicode() < 128) {
            c += char(ch.unicode());
            digits = true;
        } else if (ch == point && !seenPoint) {
            c += '.';
            seenPoint = true;
        } else {
            break;
        }
    }
    // A lone sign or separator is not a number, while "5." and ".5" both pass.
    if (!digits)
        return false;
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        c += 'e';
        ++i;
        if (i < n && (t[i] == u'+' || t[i] == u'-'))
            c += char(t[i++].unicode());
        bool expDigits = false;
        for (; i < n && t[i].unicode() < 128 && t[i].isDigit(); ++i) {
            c += char(t[i].unicode());
            expDigits = true;
        }
        // An exponent letter needs at least one digit after it: "1E" and "1E+" are refused.
        if (!expDigits)
            return false;
    }
    // The whole text must have been used; "12 3" stops at the blank and fails here.
    if (i != n)
        return false;
    return TextoNumero::Lee(QString::fromLatin1(c), out);
}

// An operand of the flat evaluation as a decimal: empty is 0.
Decimal decimalOperand(const QString& text, QChar point)
{
    if (text.isEmpty())
        return Decimal();
    QString t = text;
    // A "." already in the text stays as it is, so at a comma locale both 2,5 and 2.5 are read as
    // 2.5.
    if (point != u'.')
        t.replace(point, u'.');
    return Decimal::parse(t, u'.');
}

// A side of Max, Min or Bin: it must be a number (an undefined name is not).
Decimal requiredOperand(const QString& text, QChar point)
{
    // An empty side must fail here, because decimalOperand would quietly read it as 0. FunctionVal
    // catches the error and answers with kMaxMinBinMessage.
    const QString t = vbTrim(text);
    if (t.isEmpty())
        raise(ErrNumber::TypeMismatch, "Type mismatch");
    return decimalOperand(t, point);
}

// A number text with the locale's separator, or with "." alone where the locale's is ",": the
// same reading the flat arithmetic gives a lone "." (a formula written at a point station, or a
// built-in constant, reads the same at a comma one).
bool readNumber(const QString& text, QChar point, double* out)
{
    // The second reading is tried only when the locale's separator is absent. At a comma locale
    // 1.5 is read as one and a half, while 1.234,5 is refused rather than guessed at.
    return readDouble(text, point, out) || (point != u'.' && !text.contains(point) && readDouble(text, u'.', out));
}

double doubleOperand(const QString& text, QChar point)
{
    double v = 0;
    if (!readNumber(text, point, &v))
        raise(ErrNumber::TypeMismatch, "Type mismatch");
    return v;
}

// The runtime's rounding of a double to a whole 32-bit number (ties to even).
std::int32_t toLong(double v)
{
    // Under the default rounding mode 2.5 becomes 2 and 3.5 becomes 4. The range test comes after
    // rounding, so 2147483647.4 still fits, and it is written as a negation so that NaN fails it
    // as well.
    const double r = std::nearbyint(v);
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        raise(ErrNumber::Overflow, "Overflow");
    return std::int32_t(r);
}

bool isNumericText(const QString& s)
{
    double v;
    const QChar p = localePoint();
    if (readDouble(s, p, &v))
        return true;
    return p != u'.' && readDouble(s, u'.', &v);
}

// Reads a hexadecimal or octal literal as a 32-bit number (two's complement, as the runtime's
// "&H"/"&O" literals of up to 32 bits).
std::int32_t readLiteral(const QString& text, int base)
{
    const QString t = vbTrim(text);
    if (t.isEmpty())
        raise(ErrNumber::TypeMismatch, "Type mismatch");
    std::uint64_t v = 0;
    for (QChar c : t) {
        // The value 99 marks a character that is no digit; it is above both bases used here, so
        // the next test rejects it.
        const int d = c.isDigit() && c.unicode() < 128 ? c.unicode() - u'0'
                      : (c.toUpper() >= u'A' && c.toUpper() <= u'F') ? c.toUpper().unicode() - u'A' + 10
                                                                      : 99;
        if (d >= base)
            raise(ErrNumber::TypeMismatch, "Type mismatch");
        v = v * std::uint64_t(base) + std::uint64_t(d);
        // Testing after each digit keeps v within 32 bits, so the next multiplication cannot wrap
        // the 64-bit variable. "FF" goes 15, then 15*16+15 = 255; "FFFFFFFF" passes the test and
        // comes back as -1.
        if (v > 0xFFFFFFFFull)
            raise(ErrNumber::Overflow, "Overflow");
    }
    return std::int32_t(std::uint32_t(v));
}

// Counts one level of ParseFormula nesting for as long as the object lives. The destructor takes
// the level back even when a ProgramError unwinds the stack; otherwise m_depth would stay raised
// and later calls would never see depth 1 again.
struct DepthGuard {
    explicit DepthGuard(int& d) : depth(d) { ++depth; }
    ~DepthGuard() { --depth; }
    int& depth;
};

} // namespace

cFormulas::cFormulas()
{
    m_notacionCientifica = true;
    sOperadores = QStringLiteral(":= < > = >= <= ( ) ^ * / \\ - + $ ! # @ { } [ ] ");
    sSeparadores = QStringLiteral("; ' // ");
    m_tokenSeparators = symbolList(sOperadores) + symbolList(sSeparadores);
    // The quotation mark is added apart from the two lists and ends a token like the other
    // separators.
    m_tokenSeparators << QStringLiteral("\"");
    // Slot 0 of both tables is a placeholder, so that index 0 can mean "not found" in IsVariable
    // and IsFunction. Loops over the tables start at 1 for the same reason.
    aVariables.resize(1);
    aFunciones.resize(1);

    // A formula ending in "..." takes any number of arguments; ConvertirParametros repeats the
    // operator that stands just before the dots.
    NewFunction("Sum", "Num1,Num2,...", "Num1+Num2+...");
    NewFunction("Subs", "Num1,Num2,...", "Num1-Num2-...");
    NewFunction("Mult", "Num1,Num2,...", "Num1*Num2*...");
    // The "@" marks a formula that FunctionVal computes itself. A formula without it is plain text
    // that ParseFormula expands again, as with LogX, which is built from Log.
    NewFunction("Max", "Num1,Num2", "@Max(Num1,Num2)");
    NewFunction("Min", "Num1,Num2", "@Min(Num1,Num2)");
    NewFunction("Rnd", "", "@Rnd");
    NewFunction("Bin", "Num,Precision", "@Bin(Num,Precision)");
    NewFunction("Dec2Bin", "Num", "Bin(Num)");
    NewFunction("Dec2Bin2", "Num,Precision", "Bin(Num,Precision)");
    NewFunction("LogX", "Num,Base", "Log(Num)/Log(Base)");
    // Pi is an ordinary variable, so an assignment can change it, and the two angle conversions
    // below read whatever value it holds at the time of the call.
    NewVariable("Pi", "3.1415926535897932384626433832795");
    NewFunction("Grados2Radianes", "Num", "Num*(Pi/180)");
    NewFunction("Radianes2Grados", "Num", "Num*(180/Pi)");
    // The entry "Cos( " becomes the function Cos with the parameter Num and the formula
    // "@Cos(Num)".
    for (const QString& item : kOneArgumentList.split(QStringLiteral("( "), Qt::SkipEmptyParts)) {
        const QString name = vbTrim(item);
        if (!name.isEmpty())
            NewFunction(name, "Num", "@" + name + "(Num)");
    }
    NewFunction("Sec", "Num", "1/Cos(Num)");
    NewFunction("CoSec", "Num", "1/Sin(Num)");
    NewFunction("CoTan", "Num", "1/Tan(Num)");
    // Index of the last built-in function. It has to be taken after all of them are registered,
    // because NewFunction refuses to change any entry up to this index.
    nFuncionesFijas = std::int32_t(aFunciones.size()) - 1;
}

cFormulas::~cFormulas()
{
    aVariables.clear();
    aFunciones.clear();
}

// ---- text helpers -------------------------------------------------------------------------

std::int32_t cFormulas::MultInStr(const QString& String1, const QString& String2, QString& sSimb,
                                  std::int32_t Start) const
{
    // Positions count from 1 here and from 0 in findFirst, hence the shift by one on the way in
    // and out. The result 0 means nothing was found, and sSimb then keeps its earlier content.
    if (Start < 1)
        Start = 1;
    if (String1.size() < Start)
        return 0;
    const qsizetype p = findFirst(String1, symbolList(String2), Start - 1, &sSimb);
    return p < 0 ? 0 : std::int32_t(p + 1);
}

// Finds the last occurrence that ends at or before position n, counted from 1. In "a*b*c" the
// search for "*" gives 4 from n = 5 and 2 from n = 3, which is how groupOperators steps leftwards.
// The result is 0 when nothing is found.
std::int32_t cFormulas::RInStr(std::int32_t n, const QString& text, const QString& sought) const
{
    for (qsizetype p = qsizetype(n) - sought.size(); p >= 0; --p) {
        if (p + sought.size() <= text.size() &&
            QStringView(text).mid(p, sought.size()).compare(sought, Qt::CaseInsensitive) == 0)
            return std::int32_t(p + 1);
    }
    return 0;
}

std::int32_t cFormulas::RInStr(const QString& text, const QString& sought) const
{
    return RInStr(std::int32_t(text.size()), text, sought);
}

// True as soon as two characters of Str2 occur in Str1. The count runs over Str2, so one character
// repeated in Str1 counts once, while a character listed twice in Str2 counts twice.
bool cFormulas::MultipleStr2InStr1(const QString& Str1, const QString& Str2) const
{
    int hits = 0;
    for (QChar c : Str2) {
        if (Str1.contains(c, Qt::CaseInsensitive) && ++hits == 2)
            return true;
    }
    return false;
}

QString cFormulas::ConvDecimal(const QString& strNum, QString& sDecimal, QString& sDecimalNo) const
{
    // Both output strings are set whatever the number looks like. At a point locale "1,5" becomes
    // 1.5, "1,234.5" becomes 1234.5 and "1,234,567.89" becomes 1234567.89. Grouping marks are
    // first turned into blanks and removed together at the end.
    const QChar dec = localePoint();
    const QChar other = dec == u'.' ? u',' : u'.';
    sDecimal = QString(dec);
    sDecimalNo = QString(other);
    QString t = vbTrim(strNum);
    // A leading separator of the other kind can only be a decimal one, so ",5" becomes ".5" at a
    // point locale before anything is counted.
    if (t.startsWith(other))
        t[0] = dec;
    const qsizetype others = t.count(other);
    if (others == 1) {
        // One of the other kind: a thousands separator when the locale's is also there.
        const qsizetype at = t.indexOf(other);
        t[at] = t.contains(dec) ? QChar(u' ') : dec;
    } else {
        // None, or several: every separator but the last is grouping, the last is the decimal.
        qsizetype last = std::max(t.lastIndexOf(u'.'), t.lastIndexOf(u','));
        for (qsizetype i = 0; i < t.size(); ++i)
            if (t[i] == u'.' || t[i] == u',')
                t[i] = i == last ? dec : QChar(u' ');
    }
    t.remove(u' ');
    return t;
}

QString cFormulas::MTrim(const QString& sVar, const QString& NoEval) const
{
    QString out;
    out.reserve(sVar.size());
    // Only the first character of NoEval acts as the quote. With an empty NoEval nothing is
    // protected and blanks are removed everywhere.
    const bool quoting = !NoEval.isEmpty();
    const QChar q = quoting ? NoEval[0] : QChar();
    for (qsizetype i = 0; i < sVar.size(); ++i) {
        const QChar c = sVar[i];
        if (quoting && c == q) {
            const qsizetype close = sVar.indexOf(q, i + 1);
            // A quote that is never closed protects the rest of the text and gets its closing mark
            // added, so later steps find quotes in pairs.
            if (close < 0) {
                out += QStringView(sVar).mid(i);
                out += q;
                break;
            }
            out += QStringView(sVar).mid(i, close - i + 1);
            i = close;
            continue;
        }
        if (c == u' ' || c == u'\t' || c == QChar(0))
            continue;
        out += c;
    }
    return out;
}

// ---- tables -------------------------------------------------------------------------------

std::int32_t cFormulas::IsVariable(const QString& sName) const
{
    // The comparison ignores case and outer blanks. Callers test the returned index against 0,
    // which stands for an empty or unknown name.
    const QString name = vbTrim(sName);
    if (name.isEmpty())
        return 0;
    for (std::size_t i = 1; i < aVariables.size(); ++i)
        if (aVariables[i].sName.compare(name, Qt::CaseInsensitive) == 0)
            return std::int32_t(i);
    return 0;
}

std::int32_t cFormulas::IsFunction(const QString& sName) const
{
    const QString name = vbTrim(sName);
    if (name.isEmpty())
        return 0;
    for (std::size_t i = 1; i < aFunciones.size(); ++i)
        if (aFunciones[i].sName.compare(name, Qt::CaseInsensitive) == 0)
            return std::int32_t(i);
    return 0;
}

QString cFormulas::VariableVal(const QString& sName) const
{
    // An unknown name gives an empty text, the same answer as a variable whose value is empty;
    // IsVariable tells the two apart.
    const std::int32_t i = IsVariable(sName);
    return i ? aVariables[std::size_t(i)].sValue : QString();
}

QString cFormulas::FunctionParams(const QString& sName) const
{
    const std::int32_t i = IsFunction(sName);
    return i ? aFunciones[std::size_t(i)].sParams : QString();
}

QString cFormulas::FunctionFormula(const QString& sName) const
{
    const std::int32_t i = IsFunction(sName);
    return i ? aFunciones[std::size_t(i)].sFormula : QString();
}

bool cFormulas::IsFuncOrVar(const QString& sName) const
{
    // Numbers are refused before the tables are searched. An assignment like 2=5 does store an
    // entry named 2, but a 2 inside a formula keeps its own value.
    if (isNumericText(sName))
        return false;
    return IsFunction(sName) != 0 || IsVariable(sName) != 0;
}

bool cFormulas::IsFunVB(const QString& sName) const
{
    QString s = sName;
    const qsizetype at = s.indexOf(u'@');
    if (at >= 0)
        s.remove(at, 1);
    QString sym;
    // The names are searched with their parenthesis and at any place in the text, so "1+Cos(0)"
    // counts and a bare "Cos" does not.
    return MultInStr(s, kOneArgumentList, sym, 1) > 0;
}

// Adds a function or replaces one added after construction. Redefining a built-in name changes
// nothing and raises no error.
void cFormulas::NewFunction(const QString& sName, const QString& sParams, const QString& sFormula)
{
    const std::int32_t i = IsFunction(sName);
    if (i == 0) {
        aFunciones.push_back({vbTrim(sName), vbTrim(sParams), vbTrim(sFormula)});
    } else if (i > nFuncionesFijas) {
        aFunciones[std::size_t(i)].sParams = vbTrim(sParams);
        aFunciones[std::size_t(i)].sFormula = vbTrim(sFormula);
    }
}

void cFormulas::NewVariable(const QString& sName, const QString& sValue)
{
    const std::int32_t i = IsVariable(sName);
    if (i == 0)
        aVariables.push_back({vbTrim(sName), vbTrim(sValue)});
    else
        aVariables[std::size_t(i)].sValue = vbTrim(sValue);
}

QStringList cFormulas::functionLines() const
{
    QStringList lines;
    for (std::size_t i = 1; i < aFunciones.size(); ++i)
        lines << aFunciones[i].sName + " = " + aFunciones[i].sFormula + " | " + aFunciones[i].sParams;
    return lines;
}

QStringList cFormulas::variableLines() const
{
    QStringList lines;
    for (std::size_t i = 1; i < aVariables.size(); ++i)
        lines << aVariables[i].sName + " = " + aVariables[i].sValue;
    return lines;
}

// ---- conversions ------------------------------------------------------------------------

QString cFormulas::Dec2Bin(std::int32_t n, std::int32_t nCifras) const
{
    // Writes the lowest nCifras bits, the highest of them first, so 5 with 4 digits gives 0101 and
    // with 2 digits gives 01. Bits above the width are dropped, negative numbers show their two's
    // complement, and a width of zero or less gives an empty text.
    QString out;
    for (std::int32_t e = nCifras - 1; e >= 0; --e) {
        // Too great a width is reported in the returned text and not as an exception. The test is
        // met on the first turn, before any digit is written.
        if (e >= 31) // 2 to this power does not fit a 32-bit number
            return QStringLiteral("Error: Overflow, al convertir 2^") + QString::number(e);
        out += (std::uint32_t(n) & (1u << e)) ? u'1' : u'0';
    }
    return out;
}

std::int32_t cFormulas::Bin2Dec(const QString& sDec) const
{
    std::int64_t sum = 0;
    std::int64_t place = 0;
    // Goes from the last digit to the first, so place is the power of two: 101 gives 1 + 4 = 5.
    // Blanks use up no place, and any character other than "1" counts as a zero.
    for (qsizetype i = sDec.size() - 1; i >= 0; --i) {
        const QChar c = sDec[i];
        if (c == u' ')
            continue;
        if (c == u'1') {
            // Only a "1" can overflow, so leading zeros may run past 31 places.
            if (place >= 31)
                raise(ErrNumber::Overflow, "Overflow");
            sum += std::int64_t(1) << place;
            if (sum > std::numeric_limits<std::int32_t>::max())
                raise(ErrNumber::Overflow, "Overflow");
        }
        ++place;
    }
    return std::int32_t(sum);
}

// ---- arithmetic ---------------------------------------------------------------------------

void cFormulas::ExtraeNumero(QString& formula, QString& number) const
{
    // Cuts a number off the front of formula and writes it to number in standard form. Only a
    // minus counts as a sign: in "+5" nothing is cut, number is emptied, and Calcular then meets
    // "+" as an operator after an empty operand, which counts as 0.
    qsizetype i = 0;
    while (i < formula.size() && formula[i] == u' ')
        ++i;
    formula.remove(0, i);
    // A quotation mark is left in place for Calcular to handle in operator position; number is not
    // touched.
    if (formula.startsWith(u'"'))
        return;
    const QChar point = localePoint();
    double sign = 1;
    if (formula.startsWith(u'-')) {
        sign = -1;
        formula.remove(0, 1);
    }
    qsizetype run = 0;
    // Both separators and blanks belong to the run, so "1 234,5" is taken as one number and
    // ConvDecimal decides which mark is the decimal one.
    while (run < formula.size()) {
        const QChar c = formula[run];
        if (!((c >= u'0' && c <= u'9') || c == u'.' || c == u',' || c == u' '))
            break;
        ++run;
    }
    if (run > 0) {
        QString d1, d2;
        double v;
        if (readDouble(ConvDecimal(formula.left(run), d1, d2), point, &v))
            number = doubleText(v * sign, point);
    } else {
        number.clear();
    }
    formula.remove(0, run);
    i = 0;
    while (i < formula.size() && formula[i] == u' ')
        ++i;
    formula.remove(0, i);

    // The exponent of the standard text of large and small numbers: "E+20", "E-05".
    if (formula.startsWith(u'E', Qt::CaseInsensitive)) {
        const QChar signChar = formula.size() > 1 ? formula[1] : QChar();
        long long exponent = 0;
        // The cap keeps the sum within range however many digits follow.
        for (qsizetype k = 2; k < formula.size() && formula[k] >= u'0' && formula[k] <= u'9'; ++k)
            exponent = std::min<long long>(exponent * 10 + (formula[k].unicode() - u'0'), 100000);
        double power = 0, v;
        if (TextoNumero::Lee(QString(QStringLiteral("1e") + QString::number(exponent)), &power)
            && readDouble(number, point, &v)) {
            // For "1.5E-05" number already holds 1.5 and exponent is 5, so the value is 1.5 /
            // 100000.
            const double r = signChar == u'-' ? v / power : v * power;
            if (std::isfinite(r))
                number = doubleText(r, point);
        }
        formula.remove(0, 4);
    }
}

// Computes one step of the flat evaluation. Powers go through double, everything else through
// Decimal; an empty operand counts as 0 in both.
QString cFormulas::applyOperator(QChar op, bool hasOperator, const QString& left, const QString& right) const
{
    const QChar point = localePoint();
    if (hasOperator && op == u'^') {
        const double x = decimalOperand(left, point).toDouble();
        const double y = decimalOperand(right, point).toDouble();
        const double r = std::pow(x, y);
        // A negative base with a fractional exponent gives NaN and raises error 5; a result too
        // large for a double raises Overflow.
        if (std::isnan(r))
            raise(5, "Invalid procedure call or argument");
        if (!std::isfinite(r))
            raise(ErrNumber::Overflow, "Overflow");
        return doubleText(r, point);
    }
    const Decimal a = decimalOperand(left, point);
    const Decimal b = decimalOperand(right, point);
    // Without an operator the right side is empty, so the sum is simply the left value.
    if (!hasOperator)
        return (a + b).toString(point);
    switch (op.unicode()) {
    case u'+':
        return (a + b).toString(point);
    case u'-':
        return (a - b).toString(point);
    case u'*':
        return (a * b).toString(point);
    case u'/':
        // Division by zero gives 0 and no error.
        return b.isZero() ? QStringLiteral("0") : (a / b).toString(point);
    case u'\\': {
        if (b.isZero())
            return QStringLiteral("0");
        const std::int32_t x = a.toLong();
        const std::int32_t y = b.toLong();
        // The divisor was not zero as a decimal, yet a small fraction can become 0 as a whole
        // number, and an integer division by 0 is undefined in C++.
        if (y == 0)
            raise(ErrNumber::DivisionByZero, "Division by zero");
        // The quotient would be 2147483648, one more than 32 bits can hold, and the division
        // itself would be undefined.
        if (x == std::numeric_limits<std::int32_t>::min() && y == -1)
            raise(ErrNumber::Overflow, "Overflow");
        return QString::number(x / y);
    }
    case u'%':
        // Takes the right side as a percentage of the left: 200%15 is 200 * (15 / 100) = 30.
        return (a * (b / Decimal::fromInt(100))).toString(point);
    default:
        // Any other character between two operands adds them.
        return (a + b).toString(point);
    }
}

void cFormulas::groupOperators(QString& f) const
{
    // Calcular reads a flat formula strictly from left to right, so operators that bind tighter
    // need parentheses first: "2+3*4" becomes "2+(3*4)". The kinds are handled one after another,
    // each pass working on the parentheses added by the earlier ones, so "2*3^2" becomes
    // "2*(3^2)".
    const auto isBoundary = [](QChar c) { return kGroupBoundaries.contains(c); };
    for (QChar kind : {u'%', u'^', u'*', u'/', u'\\'}) {
        qsizetype pos = f.size(); // search at or before this position (from 1)
        for (;;) {
            const std::int32_t occ1 = RInStr(std::int32_t(pos), f, QString(kind));
            if (occ1 == 0)
                break;
            const qsizetype occ = occ1 - 1;
            qsizetype left = occ - 1;
            while (left >= 0 && !isBoundary(f[left]))
                --left;
            if (left < 0 || f[left] == u')') {
                // The left operand starts the formula or is a parenthesis group: left ungrouped.
                pos = occ;
                if (pos < 1)
                    break;
                continue;
            }
            qsizetype right = occ + 1;
            while (right < f.size() && !isBoundary(f[right]))
                ++right;
            qsizetype end = right; // where the closing parenthesis goes
            // Nothing but blanks lies between the operator and the boundary, so that boundary is
            // part of the operand: "1+2*-3" must become "1+(2*-3)" and not have its parenthesis
            // closed before the minus.
            if (right < f.size() && vbTrim(f.mid(occ + 1, right - occ - 1)).isEmpty()) {
                // The right operand begins with a sign or a parenthesis: take it whole.
                qsizetype j = right;
                if (f[j] == u'+' || f[j] == u'-') {
                    ++j;
                    while (j < f.size() && f[j] == u' ')
                        ++j;
                }
                if (j < f.size() && f[j] == u'(') {
                    int depth = 0;
                    // Stands when the group is never closed; the operand then reaches to the end
                    // of the formula.
                    end = f.size();
                    for (qsizetype k = j; k < f.size(); ++k) {
                        if (f[k] == u'(')
                            ++depth;
                        else if (f[k] == u')' && --depth == 0) {
                            end = k + 1;
                            break;
                        }
                    }
                } else if (j > right) {
                    end = j;
                    while (end < f.size() && !isBoundary(f[end]))
                        ++end;
                }
            }
            // The closing parenthesis goes in first. Inserting the opening one earlier would shift
            // the text and make end point one place too far left.
            f.insert(end, u')');
            f.insert(left + 1, u'(');
            // Go on just left of the occurrence, which moved one place to the right.
            pos = occ + 1;
        }
    }
}

void cFormulas::resolveParentheses(QString& f)
{
    while (f.contains(u'(')) {
        // The first ")" and the last "(" before it enclose an innermost group, so the text given
        // to Calcular has no parentheses of its own. In "2*(3+(4-1))" first 4-1 is replaced by 3,
        // then 3+3 by 6.
        const qsizetype close = f.indexOf(u')');
        if (close < 0) {
            // A missing closing parenthesis is added at the end, so "(2+3" is computed as "(2+3)".
            f += u')';
            continue;
        }
        const qsizetype open = f.lastIndexOf(u'(', close);
        if (open < 0) {
            // A ")" that no "(" opened: dropped, so that the pass ends.
            f.remove(close, 1);
            continue;
        }
        const QString value = Calcular(f.mid(open + 1, close - open - 1));
        f.replace(open, close - open + 1, value);
    }
}

QString cFormulas::Calcular(const QString& sFormula)
{
    // A quotation mark in operator position keeps a quoted section and evaluates what follows
    // it; that tail is evaluated here in a loop rather than by a nested call.
    QString prefix;
    QString f = sFormula;
    for (;;) {
        f = vbTrim(f);
        // One of these five operators means there is still something to compute, so the flag left
        // by FunctionVal is dropped and the text is evaluated as arithmetic.
        const bool tight = containsAny(f, u"%^*/\\");
        if (tight)
            bResultadoTexto = false;
        // A finished text goes back uncomputed, with only a leading "@" and the enclosing
        // parentheses removed: "(FF)" from FunctionVal returns as FF.
        if (bResultadoTexto) {
            if (f.startsWith(u'@'))
                f.remove(0, 1);
            f = vbTrim(f);
            while (f.startsWith(u'(')) {
                f.remove(0, 1);
                if (f.endsWith(u')'))
                    f.chop(1);
                f = vbTrim(f);
            }
            return prefix + f;
        }
        // Grouping must come before the parentheses are resolved, since it works by adding
        // parentheses that the next step computes.
        if (tight)
            groupOperators(f);
        resolveParentheses(f);

        // With no operator left the text is a plain value. Only digits, separators and the letters
        // A to F, which hexadecimal results need, are kept; an undefined name such as xyz
        // therefore shrinks to an empty text.
        if (!containsAny(f, u"%^*/\\+-")) {
            if (f.startsWith(u'"'))
                return prefix + f;
            QString kept;
            for (QChar c : f)
                if (QStringView(u"0123456789,.ABCDEF").contains(c.toUpper()))
                    kept += c;
            return prefix + kept;
        }

        // Flat evaluation from left to right, with running holding the result so far: for "10-4-3"
        // it is 10, then 6, then 3.
        QString running, second;
        bool again = false;
        for (;;) {
            if (f.isEmpty())
                return prefix + running;
            // Read from the formula only while empty; afterwards it carries the last result and
            // the formula begins with the next operator.
            if (running.isEmpty())
                ExtraeNumero(f, running);
            const bool hasOperator = !f.isEmpty();
            QChar op;
            if (hasOperator) {
                op = f[0];
                f.remove(0, 1);
            }
            // Called after the operator has been removed, so a minus found here is the sign of the
            // operand: "2--3" gives 5.
            ExtraeNumero(f, second);
            if (hasOperator && op == u'"') {
                // What was computed is dropped; the quoted text stays and the rest is evaluated.
                const qsizetype close = f.indexOf(u'"');
                if (close < 0)
                    return prefix + u'"' + f;
                prefix += u'"' + f.left(close + 1);
                f = f.mid(close + 1);
                again = true;
                break;
            }
            running = applyOperator(op, hasOperator, running, second);
            // A lone signed number such as -5 ends here, because its minus sign kept it from
            // leaving at the plain value test above.
            if (!hasOperator)
                return prefix + running;
        }
        if (!again)
            return prefix + running;
    }
}

// ---- names and functions ------------------------------------------------------------------

QString cFormulas::ExtraeToken(QString& formula, QString& separator) const
{
    separator.clear();
    if (vbTrim(formula).isEmpty()) {
        formula.clear();
        return QString();
    }
    const qsizetype quote = formula.indexOf(u'"');
    // A quoted section is cut out as one token with its quotes, so separators inside it split
    // nothing. An unclosed quote gets its closing mark first.
    if (quote >= 0) {
        qsizetype close = formula.indexOf(u'"', quote + 1);
        if (close < 0) {
            formula += u'"';
            close = formula.size() - 1;
        }
        const QString token = formula.mid(quote, close - quote + 1);
        formula.remove(quote, close - quote + 1);
        return token;
    }
    QString sep;
    const qsizetype at = findFirst(formula, m_tokenSeparators, 0, &sep);
    if (at < 0) {
        QString token = formula;
        formula.clear();
        return token;
    }
    // The token is empty when the formula starts with a separator, as in "(1"; ParseFormula then
    // copies the separator alone.
    QString token = formula.left(at);
    formula.remove(0, at + sep.size());
    separator = sep;
    // Exponent form: 1E+05 stays one token.
    bool exponent = token.endsWith(u'E', Qt::CaseInsensitive);
    for (qsizetype i = 0; exponent && i + 1 < token.size(); ++i)
        exponent = token[i] >= u'0' && token[i] <= u'9';
    if (exponent) {
        // For "1E+05" the split gave "1E" and "+". The sign and two more characters rejoin the
        // token, and separator is cleared so that ParseFormula does not write the sign twice.
        token += separator + formula.left(2);
        formula.remove(0, 2);
        separator.clear();
    }
    return token;
}

QString cFormulas::ExtraeParentesis(QString& formula) const
{
    // Returns the content of the leading group without its parentheses and leaves in formula what
    // follows it: "((1+2)*3)+4" gives "(1+2)*3" and leaves "+4". Without an opening parenthesis
    // formula is only trimmed. An empty result can mean no group, an empty group or an unclosed
    // one.
    formula = vbTrim(formula);
    if (!formula.startsWith(u'('))
        return QString();
    formula.remove(0, 1);
    int depth = 0;
    // The opening parenthesis is already gone, so its partner is the one that brings depth to -1.
    for (qsizetype i = 0; i < formula.size(); ++i) {
        if (formula[i] == u'(') {
            ++depth;
        } else if (formula[i] == u')' && --depth == -1) {
            const QString group = formula.left(i);
            formula.remove(0, i + 1);
            return group;
        }
    }
    return QString();
}

QString cFormulas::ConvertirParametros(const QString& sFunFormula, const QString& sVar, QString& sF)
{
    // Fills a function's template with the arguments found at the front of sF and removes them
    // from sF. Without arguments the result is empty. Names inside the arguments are expanded
    // before they are cut at commas.
    QString args = ExtraeParentesis(sF);
    if (args.isEmpty())
        return QString();
    args = ParseFormula(args);
    QString formula = sFunFormula;

    if (!sVar.contains(u',')) {
        QString arg = vbTrim(args.section(u',', 0, 0));
        if (arg.startsWith(u'(') && !arg.endsWith(u')'))
            arg += u')';
        const QString name = vbTrim(sVar);
        if (name.isEmpty())
            return formula;
        // The parentheses keep the argument together inside the template: "Num*(Pi/180)" with 1+2
        // becomes "(1+2)*(Pi/180)".
        const QString replacement = u'(' + arg + u')';
        // Replaced from the beginning each time; the length bound ends an argument that holds the name.
        while (formula.size() < kOneArgumentLimit) {
            const qsizetype at = formula.indexOf(name, 0, Qt::CaseInsensitive);
            if (at < 0)
                break;
            formula.replace(at, name.size(), replacement);
        }
        return formula;
    }

    QStringList values = (args + u',').split(u',');
    values.removeLast();
    QStringList names = (sVar + u',').split(u',');
    names.removeLast();
    if (formula.contains(QStringLiteral("..."))) {
        // Any number of arguments: "Num1+Num2+..." grows one name per extra argument.
        const QString op = formula.right(4).left(1);
        formula.chop(4);
        QString list = sVar + u',';
        // Removes ",...," from the end of the list, which leaves the named parameters only; the
        // parameter text must therefore end in ",...".
        list.chop(5);
        names = list.isEmpty() ? QStringList() : list.split(u',');
        int counter = 0;
        while (names.size() < values.size()) {
            // Two digits with a leading zero keep a generated name from being the start of another
            // one, as NumX1 would be of NumX10.
            const QString name = QStringLiteral("NumX") + QStringLiteral("%1").arg(counter++, 2, 10, QChar(u'0'));
            names << name;
            formula += op + name;
        }
    }
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString name = vbTrim(names[i]);
        if (name.isEmpty())
            continue;
        // A parameter without an argument becomes "()", which computes to an empty text. That is
        // how Bin(5) reaches FunctionVal with a blank precision.
        const QString value = i < values.size() ? vbTrim(values[i]) : QString();
        formula.replace(name, u'(' + value + u')', Qt::CaseInsensitive);
    }
    return formula;
}

QString cFormulas::applyOneArgument(const QString& name, const QString& value) const
{
    const QChar point = localePoint();
    const QString n = name.toLower();
    // The three conversions from other bases work on the text itself and come before
    // doubleOperand, which would reject a value such as FF.
    if (n == u"bin2dec")
        return QString::number(Bin2Dec(value));
    if (n == u"hex2dec")
        return QString::number(readLiteral(value, 16));
    if (n == u"oct2dec")
        return QString::number(readLiteral(value, 8));
    const double x = doubleOperand(value, point);
    // Shared ending for the double results: NaN raises error 5 and infinity raises Overflow, as
    // for Exp(1000), so neither ever gets into a formula as text.
    const auto checked = [&](double r) {
        if (std::isnan(r))
            raise(5, "Invalid procedure call or argument");
        if (!std::isfinite(r))
            raise(ErrNumber::Overflow, "Overflow");
        return doubleText(r, point);
    };
    // Int rounds down and Fix cuts towards zero: -2.5 gives -3 with Int and -2 with Fix.
    if (n == u"int")
        return checked(std::floor(x));
    if (n == u"fix")
        return checked(std::trunc(x));
    if (n == u"abs")
        return checked(std::fabs(x));
    if (n == u"sgn")
        return QString::number(x > 0 ? 1 : x < 0 ? -1 : 0);
    if (n == u"sqr") {
        if (x < 0)
            raise(5, "Invalid procedure call or argument");
        return checked(std::sqrt(x));
    }
    if (n == u"cos")
        return checked(std::cos(x));
    if (n == u"sin")
        return checked(std::sin(x));
    if (n == u"tan")
        return checked(std::tan(x));
    if (n == u"atn")
        return checked(std::atan(x));
    if (n == u"exp")
        return checked(std::exp(x));
    // Log and Ln are both the natural logarithm. Zero and negative values are refused beforehand,
    // since zero would otherwise give infinity and be reported as Overflow.
    if (n == u"log" || n == u"ln" || n == u"log10") {
        if (x <= 0)
            raise(5, "Invalid procedure call or argument");
        return checked(n == u"log10" ? std::log(x) / std::log(10.0) : std::log(x));
    }
    if (n == u"round")
        return checked(std::nearbyint(x));
    // The value is rounded to a whole number first and shown as unsigned 32 bits, so 255.4 gives
    // FF and -1 gives FFFFFFFF. The same holds for octal below.
    if (n == u"hex" || n == u"dec2hex")
        return QString::number(std::uint32_t(toLong(x)), 16).toUpper();
    if (n == u"oct" || n == u"dec2oct")
        return QString::number(std::uint32_t(toLong(x)), 8);
    return value;
}

QString cFormulas::FunctionVal(const QString& sName)
{
    // The flag is cleared before any argument is computed; left over from an earlier call, it
    // would make Calcular hand back an argument like 1+2 without adding it.
    bResultadoTexto = false;
    QString s = vbTrim(sName);
    const qsizetype at = s.indexOf(u'@');
    // No "@" means an ordinary template, which goes back as it is for ParseFormula to expand.
    if (at < 0)
        return s;
    s.remove(at, 1);

    const qsizetype rnd = s.indexOf(QStringLiteral("Rnd"), 0, Qt::CaseInsensitive);
    if (rnd >= 0) {
        QString r = TextoNumero::Escribe(double(float(QRandomGenerator::global()->generateDouble())), 'G', 7);
        const QChar point = localePoint();
        if (point != u'.')
            r.replace(u'.', point);
        // Only the name is replaced; the text on both sides stays, and the parentheses keep the
        // number apart from it.
        return s.left(rnd) + u'(' + r + u')' + s.mid(rnd + 3);
    }

    static const QStringList oneArgument = symbolList(kOneArgumentList);
    QString sym;
    const qsizetype p = findFirst(s, oneArgument, 0, &sym);
    if (p >= 0) {
        // The symbol includes its parenthesis; stepping back by one leaves "(" at the front, where
        // ExtraeParentesis requires it.
        QString rest = s.mid(p + sym.size() - 1);
        const QString group = ExtraeParentesis(rest);
        const QString value = Calcular(group);
        // Set only after the argument has been computed, because Calcular both reads and clears
        // this flag.
        bResultadoTexto = true;
        return u'(' + applyOneArgument(sym.chopped(1), value) + u')' + rest;
    }

    static const QStringList twoArguments = {QStringLiteral("Max("), QStringLiteral("Min("), QStringLiteral("Bin(")};
    for (const QString& fn : twoArguments) {
        const qsizetype f = s.indexOf(fn, 0, Qt::CaseInsensitive);
        if (f < 0)
            continue;
        // The three function names are three letters long, so rest begins at the parenthesis.
        QString rest = s.mid(f + 3);
        const QString group = ExtraeParentesis(rest);
        const qsizetype comma = group.indexOf(u',');
        if (comma < 0)
            return group;
        try {
            const QChar point = localePoint();
            // Each side is expanded and computed on its own, and the winning side is returned as
            // the text computed here. With equal values Max and Min both return the second.
            const QString a = Calcular(ParseFormula(group.left(comma)));
            const QString b = Calcular(ParseFormula(group.mid(comma + 1)));
            if (fn == u"Max(" || fn == u"Min(") {
                const Decimal x = requiredOperand(a, point);
                const Decimal y = requiredOperand(b, point);
                if (fn == u"Max(")
                    return x > y ? a : b;
                return y > x ? a : b;
            }
            // A blank precision means 16 digits, so Bin(5) gives 0000000000000101.
            const std::int32_t digits = vbTrim(b).isEmpty() ? 16 : decimalOperand(vbTrim(b), point).toLong();
            const QString bits = Dec2Bin(requiredOperand(a, point).toLong(), digits);
            // Marks the digits as finished text, so that the next Calcular does not compute them
            // and the leading zeros survive.
            bResultadoTexto = true;
            return bits;
        } catch (const ProgramError&) {
            // Kept as text, so that the message reaches the caller of Formula whole instead of
            // being read as arithmetic.
            bResultadoTexto = true;
            return kMaxMinBinMessage;
        }
    }
    return s;
}

QString cFormulas::ParseFormula(const QString& sFIn)
{
    DepthGuard guard(m_depth);
    // Only the outermost call resets the counter; nested calls share it. The depth bound ends a
    // variable that refers to itself, and the expansion bound limits the total work when each
    // level contains several names.
    if (m_depth == 1)
        m_expansions = 0;
    if (m_depth > MaxNameDepth)
        return sFIn;
    QString sF = sFIn;
    QString out;
    QString sep;
    while (!sF.isEmpty()) {
        QString token = ExtraeToken(sF, sep);
        // Text that is not a known name is copied with its separator, and so is everything once
        // the expansion budget is used up.
        if (token.isEmpty() || m_expansions >= MaxExpansions || !IsFuncOrVar(token)) {
            out += token + sep;
            continue;
        }
        ++m_expansions;
        const std::int32_t v = IsVariable(token);
        // A variable with an empty value stays in the text under its own name. One with a value
        // hides a function of the same name, since token holds the value by the time functions are
        // looked up.
        if (v && !aVariables[std::size_t(v)].sValue.isEmpty()) {
            const QString value = aVariables[std::size_t(v)].sValue;
            token = Calcular(ParseFormula(value));
        }
        const std::int32_t fi = IsFunction(token);
        if (fi) {
            const tFuncion fn = aFunciones[std::size_t(fi)];
            QString text;
            if (!fn.sParams.isEmpty()) {
                // ExtraeToken used up the "(" as a separator. It goes back to the front for
                // ExtraeParentesis, and sep is cleared so that it is not written a second time.
                if (sep == u"(") {
                    sF.prepend(u'(');
                    sep.clear();
                }
                text = ConvertirParametros(fn.sFormula, fn.sParams, sF);
            } else {
                text = fn.sFormula;
            }
            QString value = FunctionVal(text);
            // The result may contain names again, as when LogX turns into two Log calls, so it is
            // expanded once more.
            if (!value.isEmpty())
                value = ParseFormula(value);
            // What stands right of the call is computed with its value before it meets the left.
            QString tail = value + sep + sF;
            // A lone "(" on the left opens a group whose end lies in the tail. Moving it there
            // lets Calcular see both parentheses together.
            if (out == u"(") {
                tail.prepend(u'(');
                out.clear();
            }
            out += Calcular(ParseFormula(tail));
            // The tail already covered the rest of the formula, so this ends the loop.
            sF.clear();
        } else {
            out += token + sep;
        }
    }
    return out;
}

QString cFormulas::AsignarVariables(const QString& v, const QString& NoEval)
{
    // Stores the assignments and returns what remains to be computed. "x=2:y=3:x*y" sets x and y
    // and returns "x*y"; an expression made only of assignments returns an empty text.
    QString text = MTrim(v, NoEval);
    QString kept;
    if (!NoEval.isEmpty()) {
        const QChar q = NoEval[0];
        for (;;) {
            const qsizetype open = text.indexOf(q);
            if (open < 0)
                break;
            qsizetype close = text.indexOf(q, open + 1);
            if (close < 0)
                close = text.size() - 1;
            // Quoted sections are moved to the front of the result before assignments are
            // searched, so that "=" or ":" inside quotes is not taken for one.
            kept += QStringView(text).mid(open, close - open + 1);
            text.remove(open, close - open + 1);
        }
    }
    while (text.contains(u'=')) {
        const qsizetype eq = text.indexOf(u'=');
        QString name = text.left(eq);
        const qsizetype colon = name.indexOf(u':');
        // Text before a colon is not part of the name: "1+2:x=5" keeps "1+2" for evaluation and
        // assigns x.
        if (colon >= 0) {
            kept += QStringView(name).left(colon);
            name = name.mid(colon + 1);
        }
        const QString after = text.mid(eq + 1);
        const qsizetype end = after.indexOf(u':');
        const QString value = end < 0 ? after : after.left(end);
        text = end < 0 ? QString() : after.mid(end + 1);

        const std::int32_t i = IsVariable(name);
        if (i == 0) {
            // The value is stored as text and computed at each use, so after y=x*2 a later change
            // of x also changes y.
            NewVariable(name, value);
        } else {
            QString rest = value, sep;
            const QString first = ExtraeToken(rest, sep);
            QString newValue = value;
            // A value that starts with the variable's own name is computed at once from the old
            // value. With x holding 5, "x=x+1" evaluates "5+1" and stores 6; stored as text it
            // would refer to itself.
            if (first.compare(vbTrim(name), Qt::CaseInsensitive) == 0) // x=x+1
                newValue = Calcular(ParseFormula(aVariables[std::size_t(i)].sValue + sep + rest));
            aVariables[std::size_t(i)].sValue = newValue;
        }
        if (text.isEmpty())
            break;
    }
    return kept + text;
}

QString cFormulas::Formula(const QString& sExpresion)
{
    // Puts the flag back on every way out, exceptions included, because switching it off below is
    // meant for this call alone.
    struct Restore {
        bool& flag;
        bool saved;
        ~Restore() { flag = saved; }
    } restore{m_notacionCientifica, m_notacionCientifica};

    // Assignments come first, so the names used in the rest of the expression already have their
    // values when ParseFormula runs.
    QString r = AsignarVariables(sExpresion, QStringLiteral("\""));
    static const QStringList noScientific = symbolList(kNoScientific);
    if (findFirst(r, noScientific, 0, nullptr) >= 0)
        m_notacionCientifica = false;
    r = Calcular(ParseFormula(r));
    if (m_notacionCientifica) {
        double d;
        // A result that reads as a number is rewritten with at most 15 significant digits, or in
        // exponent form when very large or small. Any other text, an error message for instance,
        // is returned unchanged.
        if (readNumber(r, localePoint(), &d))
            r = doubleText(d, localePoint());
    }
    return r;
}
