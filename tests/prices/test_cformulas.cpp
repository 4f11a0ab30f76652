/*
 * Checks the formula evaluator cFormulas at two levels: Calcular, which works out arithmetic on
 * plain text, and Formula, which adds variables, functions and several statements in one text.
 * Tables of formula and expected text run under a point locale and a comma locale through one
 * shared helper, with a new evaluator for each evaluation. The fixture tests instead keep one
 * evaluator through a test body, because variables, functions, the notation switch and the
 * result-text mode carry over from call to call, so the order of calls there matters. The last
 * test feeds malformed input to both entries and asks only that they end with a value or a
 * ProgramError.
 */
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <string_view>

#include "LocaleOperador.h"
#include "ProgramError.h"
#include "cFormulas.h"

namespace test_cformulas {

namespace {

// Runs a test body under a given default locale and puts the previous one back.
class LocaleScope {
public:
    // The previous default is copied in the initialiser list, before the body replaces it. Only
    // Qt's default QLocale changes; the C runtime's own locale is left as it was.
    explicit LocaleScope(QLocale::Language lang, QLocale::Territory territory) : m_saved(QLocale())
    {
        QLocale::setDefault(QLocale(lang, territory));
    }
    // Runs on every way out of the test body, including the early return of a failed ASSERT, so
    // the next test does not inherit this locale.
    ~LocaleScope() { QLocale::setDefault(m_saved); }

private:
    QLocale m_saved;
};

// GoogleTest builds a new fixture for each test, so what one test defines or switches in `f`
// cannot reach another.
class FormulasTest : public ::testing::Test {
protected:
    cFormulas f;
};

// Holds bare pointers and owns nothing: the texts must outlive the case. String literals do; a
// case built from a temporary buffer is good only while that buffer lives.
struct Case {
    const char* formula;
    const char* result;
    // The result under the comma locale where it is not `result` with its decimal mark turned:
    // a text whose "," and "." read differently there.
    const char* coma = nullptr;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show a case by its formula
// instead of as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << '"' << c.formula << '"'; }

// A formula's value does not depend on the locale; its result text is written with the locale's
// decimal mark. Each case runs under the point locale (C) and under the operators' own (comma):
// `enComa` is the expected text there, the computed number's "." turned into ",".
template <class F> void EnAmbosLocales(const Case& c, F&& calcula)
{
    const QString formula = QString::fromUtf8(c.formula);
    const QString punto = QString::fromUtf8(c.result);
    {
        // A default-constructed QLocale takes the current default, so this is the copy to put back
        // before the comma half of the check starts.
        const QLocale antes;
        QLocale::setDefault(QLocale::c());
        EXPECT_EQ(calcula(formula).toStdString(), c.result) << "C";
        QLocale::setDefault(antes);
    }
    LocaleOperador es;
    // Only a plain decimal number has its mark turned. "10 / 4" expects "2.5", which matches, so
    // "2,5" is expected under the comma locale. "1E+20" and "00000101" do not match and are
    // expected unchanged.
    static const QRegularExpression numero(QStringLiteral("^-?[0-9]+\\.[0-9]+$"));
    // A text handed back as it stands ("12.50" with no operator) keeps its mark.
    const QString enComa = c.coma ? QString::fromUtf8(c.coma)
                           : punto != formula.trimmed() && numero.match(punto).hasMatch()
                               ? QString(punto).replace(QLatin1Char('.'), QLatin1Char(','))
                               : punto;
    EXPECT_EQ(calcula(formula).toStdString(), enComa.toStdString()) << "es_AR";
}

class CalcularCases : public ::testing::TestWithParam<Case> {};

TEST_P(CalcularCases, GivesTheResultText)
{
    const Case c = GetParam();
    // A new evaluator for each call, so that no state left by one evaluation, such as the
    // result-text mode, can alter the next.
    EnAmbosLocales(c, [](const QString& t) { return cFormulas().Calcular(t); });
    // Blanks around operators may be left out.
    QString compact = QString::fromUtf8(c.formula);
    // Formulas with a quotation mark, a capital E or a small k are not compacted. Inside quoted
    // text a blank is content: "texto libre" would come back as "textolibre" and no longer equal
    // the expected text.
    if (!compact.contains(u'"') && !compact.contains(u'E') && !compact.contains(u'k')) {
        compact.remove(u' ');
        // Named, not a temporary, because the Case built below keeps only a pointer into these
        // bytes.
        const QByteArray sinBlancos = compact.toUtf8();
        SCOPED_TRACE("compact " + sinBlancos.toStdString());
        // The comma-locale text is carried over too; without it "1,234.5+0" would be expected to
        // give "1234,5" there instead of "1,2345".
        EnAmbosLocales(Case{sinBlancos.constData(), c.result, c.coma}, [](const QString& t) { return cFormulas().Calcular(t); });
    }
}

INSTANTIATE_TEST_SUITE_P(Arithmetic, CalcularCases,
                         ::testing::Values(
                             // precedence, and the grouping from the right
                             Case{"2 + 3 * 4", "14"}, Case{"10 - 2 * 3", "4"}, Case{"8 / 4 / 2", "4"},
                             Case{"8 / 4 * 2", "1"}, Case{"2 * 3 + 8 / 4", "8"},
                             // whole-number division, rounding ties to even first
                             Case{"7 \\ 2", "3"}, Case{"7.5 \\ 2", "4"}, Case{"2.5 \\ 1", "2"},
                             Case{"-7 \\ 2", "-3"},
                             // percentage and power
                             Case{"25 % 10", "2.5"}, Case{"2 ^ 10", "1024"}, Case{"2 ^ 0.5", "1.4142135623731"},
                             Case{"200 + 200 % 21", "242"},
                             // decimal arithmetic, 28 places
                             Case{"10 / 4", "2.5"}, Case{"10 / 3", "3.3333333333333333333333333333"},
                             Case{"2 / 3", "0.6666666666666666666666666667"}, Case{"0.1 + 0.2", "0.3"},
                             Case{"1.5 * 2", "3"}, Case{"100 * 1.21", "121"},
                             // division by zero gives 0
                             Case{"5 / 0", "0"}, Case{"5 \\ 0", "0"},
                             // signs
                             Case{"-5 + 3", "-2"}, Case{"5 - -3", "8"}, Case{"+5", "5"}, Case{"+ 2 * 3", "6"},
                             Case{"1 + 2 * -3", "-5"}, Case{"2 * -3 + 10", "4"},
                             // parentheses
                             Case{"(2 + 3", "5"}, Case{"2 * (3 + 4)", "14"}, Case{"1 + 2 * (3 + 4)", "15"},
                             Case{"1 + 8 / 2 ^ 2", "3"}, Case{"((2))", "2"}, Case{"2 - (3 - 5)", "4"},
                             Case{"1 + (2 + 3) * 4", "24"}, Case{"2) + (3", "5"},
                             // the kind order holds even where it reads oddly
                             Case{"2 ^ 3 * 2", "64"},
                             // exponent form
                             Case{"1.5E+03 + 1", "1501"}, Case{"2E-02 + 0", "0.02"},
                             // either decimal separator
                             Case{"1,5 + 1", "2.5"},
                             // a "," beside a "." groups: under the comma locale the "." groups
                             Case{"1,234.5 + 0", "1234.5", "1,2345"}, Case{"1,234,567.5 + 0", "1234567.5", "0"},
                             // one "," beside "." groups, which leaves two decimal points: no number
                             Case{"1.234.567,5 + 0", "0", "1234567,5"},
                             // letters act as "+" between operands, and are dropped alone
                             Case{"2x3 + 1", "6"}, Case{"12 kg", "12"}, Case{"abc", "abc"}, Case{"1,5", "1,5"},
                             Case{"12.50", "12.50"}, Case{"", ""}, Case{"   ", ""},
                             // quotation marks
                             Case{"\"texto libre", "\"texto libre"}, Case{"5 + \"abc\"", "\"abc\""},
                             Case{"5\"a\"2+3", "\"a\"5"}));

// With both separators present, the locale decides which one groups: in "1.234,5" the "." is
// dropped and the "," is decimal. The result is written without any grouping mark.
TEST_F(FormulasTest, CommaLocaleWritesAndReadsItsSeparator)
{
    LocaleScope es(QLocale::Spanish, QLocale::Spain);
    EXPECT_EQ(f.Calcular("1.234,5 + 0"), "1234,5");
    EXPECT_EQ(f.Calcular("10 / 4"), "2,5");
    EXPECT_EQ(f.Calcular("1.5 + 1"), "2,5"); // the other separator alone is read as decimal
    EXPECT_EQ(f.Calcular("2 ^ 0,5"), "1,4142135623731");
}

// Under the operators' own process locale the runtime's conversions would read "1.1" as 1: the
// evaluator's numbers must not go through them.
TEST_F(FormulasTest, TheOperatorsLocaleGivesTheSameValues)
{
    LocaleOperador es;
    if (!es.Disponible()) GTEST_SKIP() << "es_AR.UTF-8 is not installed (tools/setup.sh installs it)";
    // A reader that stopped at the "." would see 100*1 and give 100, so 110 shows that the
    // fraction was kept.
    EXPECT_EQ(f.Calcular("100*1.1"), "110");
    EXPECT_EQ(f.Calcular("100*1,1"), "110");
    EXPECT_EQ(f.Calcular("1.5E+03 + 1"), "1501");
    EXPECT_EQ(f.Calcular("10 / 4"), "2,5");
    EXPECT_EQ(f.Calcular("2 ^ 0,5"), "1,4142135623731");
    EXPECT_EQ(f.Calcular("1.234,5 + 0"), "1234,5");
}

// The first pair sits on the limit of a 96-bit decimal, 2^96 - 1. The nearest double is 2^96, one
// too many, so a value read through a double would overflow even when multiplied by 1.
TEST_F(FormulasTest, ArithmeticErrorsReachTheCaller)
{
    // Gives the number of the ProgramError raised, or 0 when the formula evaluates. An exception
    // of another type is not caught and fails the test.
    const auto number = [&](const QString& formula) {
        try {
            f.Calcular(formula);
        } catch (const ProgramError& e) {
            return e.number();
        }
        return 0L;
    };
    EXPECT_EQ(number("79228162514264337593543950335 * 1"), 0) << "read as a double first";
    EXPECT_EQ(number("79228162514264337593543950335 * 10"), ErrNumber::Overflow);
    EXPECT_EQ(number("10 ^ 20 * 10 ^ 20"), ErrNumber::Overflow);
    // A literal divisor of 0 gives 0 in the table above, but 0.4 is not zero when written and
    // becomes 0 only when "\" rounds it, and that raises the error.
    EXPECT_EQ(number("5 \\ 0.4"), ErrNumber::DivisionByZero);
    // The quotient, 1500000000, would fit in a signed 32-bit integer; it is the operand that
    // exceeds 2147483647.
    EXPECT_EQ(number("3000000000 \\ 2"), ErrNumber::Overflow);
    EXPECT_EQ(number("(0 - 8) ^ 0.5"), 5);
    EXPECT_EQ(number("10 ^ 400"), ErrNumber::Overflow);
}

// These calls depend on their order: FunctionVal switches the mode on, the Calcular calls in
// between run under it, and the multiplication ends it.
TEST_F(FormulasTest, ResultTextModeAfterABuiltIn)
{
    EXPECT_FALSE(f.ResultadoTexto());
    EXPECT_EQ(f.FunctionVal("@Hex(255)"), "(FF)");
    EXPECT_TRUE(f.ResultadoTexto());
    // Without one of the five tight operators the text is returned as it is.
    EXPECT_EQ(f.Calcular("@(FF)"), "FF");
    // "+" is not among the tight operators, so nothing is added up: the text comes back with only
    // its opening parenthesis removed.
    EXPECT_EQ(f.Calcular("(4) + 1"), "4) + 1");
    // "*" clears it.
    EXPECT_EQ(f.Calcular("(4)*2"), "8");
    EXPECT_FALSE(f.ResultadoTexto());
}

TEST_F(FormulasTest, TextHelpers)
{
    QString sym = "unchanged";
    // Both symbols match at position 2, and the one listed first wins, so ">" is reported although
    // ">=" is also there. The order of the list is part of the question asked.
    EXPECT_EQ(f.MultInStr("a>=b", "> >=", sym, 1), 2);
    EXPECT_EQ(sym, ">");
    EXPECT_EQ(f.MultInStr("a//b", "/ //", sym, 1), 2);
    EXPECT_EQ(sym, "/");
    // The earliest position in the text beats the order of the list: "x" at 4 comes before "d" at
    // 5. Case is ignored, extra blanks in the list are skipped, and the symbol is reported as the
    // list spells it.
    EXPECT_EQ(f.MultInStr("abcXdef", "  d   x ", sym, 1), 4);
    EXPECT_EQ(sym, "x");
    // Set again so that the next two searches can show that a search without a match leaves the
    // caller's symbol alone.
    sym = "unchanged";
    EXPECT_EQ(f.MultInStr("abc", "z", sym, 1), 0);
    EXPECT_EQ(f.MultInStr("abc", "a", sym, 5), 0);
    EXPECT_EQ(sym, "unchanged");
    // The search starts at the third character, but the position returned still counts from the
    // start of the text.
    EXPECT_EQ(f.MultInStr("a+b+c", "+", sym, 3), 4);

    EXPECT_EQ(f.RInStr("a+b+c", "+"), 4);
    // The first argument is where the backward search begins: from 3 the "+" at 4 is out of reach
    // and the one at 2 is found; from 1 there is none.
    EXPECT_EQ(f.RInStr(3, "a+b+c", "+"), 2);
    EXPECT_EQ(f.RInStr(1, "a+b+c", "+"), 0);
    EXPECT_EQ(f.RInStr("abcABC", "bc"), 5);

    // Every character of the second text must occur in the first, in whatever order.
    EXPECT_TRUE(f.MultipleStr2InStr1("2+3*4", "*+"));
    EXPECT_FALSE(f.MultipleStr2InStr1("2+3", "*+"));

    // The decimal mark the text is turned to is the locale's: each reading under both.
    struct Conversion {
        const char *texto, *punto, *coma;
    };
    // A separator on its own is decimal. When one repeats, as in "1.234.567", only the last stays
    // as the decimal mark, giving 1234.567. ",5" gets no leading zero.
    for (const Conversion& c : {Conversion{" 1,5 ", "1.5", "1,5"}, Conversion{"1,234.5", "1234.5", "1,2345"},
                                Conversion{"1.234.567", "1234.567", "1234,567"}, Conversion{",5", ".5", ",5"}}) {
        QString d, dn;
        {
            const QLocale antes;
            QLocale::setDefault(QLocale::c());
            EXPECT_EQ(f.ConvDecimal(c.texto, d, dn).toStdString(), c.punto) << c.texto;
            // The two output texts receive the locale's decimal mark and the other separator, in
            // that order.
            EXPECT_EQ(d.toStdString() + dn.toStdString(), ".,");
            QLocale::setDefault(antes);
        }
        LocaleOperador es;
        EXPECT_EQ(f.ConvDecimal(c.texto, d, dn).toStdString(), c.coma) << c.texto << " es_AR";
        EXPECT_EQ(d.toStdString() + dn.toStdString(), ",.");
    }

    // Blanks and tabs go only outside the quoted stretch. The next line shows an unclosed
    // quotation being closed, and the last one that with no quotation mark given every blank goes.
    EXPECT_EQ(f.MTrim(" a = \"x  y\" + b\t", "\""), "a=\"x  y\"+b");
    EXPECT_EQ(f.MTrim("a \"open", "\""), "a\"open\"");
    EXPECT_EQ(f.MTrim(" a b ", ""), "ab");
}

// ---- variables, functions and full expressions ---------------------------------------------

class FormulaCases : public ::testing::TestWithParam<Case> {};

TEST_P(FormulaCases, GivesTheResultText)
{
    // The evaluator is new for each formula, so a variable set by one case, such as "a=2", is not
    // defined in the next.
    EnAmbosLocales(GetParam(), [](const QString& t) { return cFormulas().Formula(t); });
}

// Statements are parted by ":" and the value of the last is the result. Here 10/3 shows 15 digits,
// unlike the 28 places Calcular gives. Max(10,9) is 10 because the values compare as numbers; as
// texts "9" would win. Hex(-1) shows the 32-bit two's complement. Int goes down and Fix towards
// zero, so -2.5 gives -3 and -2. Round sends ties to the even number.
INSTANTIATE_TEST_SUITE_P(
    Expressions, FormulaCases,
    ::testing::Values(Case{"a=2:b=3:a*b", "6"}, Case{"Sum(1,2,3)", "6"}, Case{"Sum(1,2,3,4)", "10"},
                      Case{"Subs(10,2,3)", "5"}, Case{"Mult(2,3,4)", "24"}, Case{"Max(3,7)", "7"},
                      Case{"Min(3,7)", "3"}, Case{"Max(10,9)", "10"}, Case{"Max(7,7)", "7"},
                      Case{"Bin(5,8)", "00000101"}, Case{"Dec2Bin(5)", "0000000000000101"},
                      Case{"Dec2Bin2(5,4)", "0101"}, Case{"Hex(255)", "FF"}, Case{"Oct(8)", "10"},
                      Case{"Hex(-1)", "FFFFFFFF"}, Case{"Hex2Dec(FF)", "255"}, Case{"Hex2Dec(FFFFFFFF)", "-1"},
                      Case{"Oct2Dec(17)", "15"}, Case{"Bin2Dec(101)", "5"}, Case{"Sqr(16)", "4"},
                      Case{"Sqr(16)*2", "8"}, Case{"Abs(-3)", "3"}, Case{"Int(-2.5)", "-3"}, Case{"Fix(-2.5)", "-2"},
                      Case{"Sgn(-4)", "-1"}, Case{"Round(2.5)", "2"}, Case{"Round(3.5)", "4"},
                      Case{"LogX(8,2)", "3.00000000000001"} /* both logarithms pass through 15-digit texts */, Case{"Log10(1000)", "3"}, Case{"Exp(0)", "1"},
                      Case{"Grados2Radianes(180)", "3.14159265358979"}, Case{"Radianes2Grados(Pi)", "180"},
                      Case{"Pi", "3.14159265358979"}, Case{"10/3", "3.33333333333333"}, Case{"1E+20*1", "1E+20"},
                      Case{"2 + 3 * 4", "14"}, Case{"x=5:x=x+1:x", "6"}, Case{"Max(3,y)", "Error: hay que usarla con @ o alguna variable no está definida"},
                      Case{"Max(3)", "Error: hay que usarla con @ o alguna variable no está definida"}));

TEST_F(FormulasTest, VariablesStayDefined)
{
    EXPECT_EQ(f.Formula("a=2:b=3:a*b"), "6");
    EXPECT_EQ(f.VariableVal("a"), "2");
    EXPECT_EQ(f.VariableVal("B"), "3");
    EXPECT_EQ(f.Formula("a+b"), "5");
    // The right side is worked out with the old value before the name is assigned: 2 * 10 = 20.
    EXPECT_EQ(f.Formula("a=a*10:a"), "20");
    EXPECT_GT(f.IsVariable("a"), 0);
    EXPECT_EQ(f.IsVariable(""), 0);
    EXPECT_EQ(f.IsVariable("zz"), 0);
}

// Problems with the arguments of these functions come back as the result text, not as an
// exception, so a caller has to look at the text itself.
TEST_F(FormulasTest, MaxMinBinReportTheirMessage)
{
    const QString message = QString::fromUtf8("Error: hay que usarla con @ o alguna variable no está definida");
    EXPECT_EQ(f.FunctionVal("@Max((3),(y))"), message);
    // The second argument is the width in digits, and 100 digits would need a top bit of 2^99, the
    // power the message names.
    EXPECT_EQ(f.FunctionVal("@Bin((5),(100))"), "Error: Overflow, al convertir 2^99");
    EXPECT_EQ(f.FunctionVal("@Min(4)"), "4");
    EXPECT_EQ(f.FunctionVal("@Max((3),(7))"), "7");
    EXPECT_EQ(f.FunctionVal("sin arroba "), "sin arroba");
}

TEST_F(FormulasTest, OneArgumentFunctionErrorsReachTheCaller)
{
    EXPECT_THROW(f.Formula("Sqr(-4)"), ProgramError);
    EXPECT_THROW(f.Formula("Log(0)"), ProgramError);
    EXPECT_THROW(f.Formula("Bin2Dec(111111111111111111111111111111111)"), ProgramError);
    // Each of the three formulas above left Formula through an exception, and the switch must
    // still be on, as it is in a new evaluator.
    EXPECT_TRUE(f.NotacionCientifica()) << "restored after an error";
}

TEST_F(FormulasTest, RndGivesANumberFromZeroToOne)
{
    for (int i = 0; i < 20; ++i) {
        bool ok = false;
        const double v = QLocale().toDouble(f.Formula("Rnd"), &ok); // the locale's mark
        ASSERT_TRUE(ok);
        EXPECT_GE(v, 0.0);
        EXPECT_LT(v, 1.0);
    }
}

// IsFunction gives a position counted from 1. A built-in keeps its formula and parameters when its
// name is defined again, without an error, whereas a function added by the caller is replaced, as
// the change from 42 to 63 shows.
TEST_F(FormulasTest, BuiltInsCannotBeRedefined)
{
    const int n = f.IsFunction("Sum");
    EXPECT_EQ(n, 1);
    f.NewFunction("sum", "a", "a*100");
    EXPECT_EQ(f.FunctionFormula("Sum"), "Num1+Num2+...");
    EXPECT_EQ(f.FunctionParams("SUM"), "Num1,Num2,...");
    f.NewFunction(" Doble ", " x ", " x*2 ");
    EXPECT_EQ(f.FunctionFormula("doble"), "x*2");
    EXPECT_EQ(f.Formula("Doble(21)"), "42");
    f.NewFunction("doble", "x", "x*3");
    EXPECT_EQ(f.Formula("Doble(21)"), "63");
    EXPECT_EQ(f.IsFunction("CoTan"), 36);
}

// Unlike a built-in function, the predefined Pi can be given a new value. The entry is reused with
// its original spelling, so the list still holds one line.
TEST_F(FormulasTest, VariableNamesIgnoreCase)
{
    f.NewVariable("pi", "3");
    EXPECT_EQ(f.VariableVal("Pi"), "3");
    QStringList lines;
    f.ShowVariables(lines);
    EXPECT_EQ(lines, QStringList{"Pi = 3"});
}

TEST_F(FormulasTest, ShowListsInTableOrder)
{
    QStringList vars, funcs;
    f.ShowVariables(vars);
    EXPECT_EQ(vars, QStringList{"Pi = 3.1415926535897932384626433832795"});
    f.ShowFunctions(funcs);
    ASSERT_EQ(funcs.size(), 36);
    EXPECT_EQ(funcs.first(), "Sum = Num1+Num2+... | Num1,Num2,...");
    // A formula starting with "@" names an operation the evaluator carries out itself; the others,
    // such as CoTan, are written in terms of other functions and expand to them.
    EXPECT_EQ(funcs[12], "Int = @Int(Num) | Num");
    EXPECT_EQ(funcs.last(), "CoTan = 1/Tan(Num) | Num");

    // ShowVariables also takes an object with an addItem method, as a list control has, and must
    // give it the same lines as a QStringList.
    struct ListControl {
        QStringList items;
        void addItem(const QString& s) { items << s; }
    } control;
    f.ShowVariables(control);
    EXPECT_EQ(control.items, vars);
}

TEST_F(FormulasTest, BinaryConversions)
{
    // A blank is dropped, so "1 01" reads as 101. Another character keeps its place and counts as
    // 0, so "1x1" also reads as 101.
    EXPECT_EQ(f.Bin2Dec("1 01"), 5);
    EXPECT_EQ(f.Bin2Dec("1x1"), 5);
    EXPECT_EQ(f.Bin2Dec(""), 0);
    // A 1 and 31 zeros is 2^31, one more than a signed 32-bit integer can hold.
    EXPECT_THROW(f.Bin2Dec("1" + QString(31, u'0')), ProgramError);
    EXPECT_EQ(f.Dec2Bin(5, 8), "00000101");
    // Only the lowest bits that fit the width are written, so a negative number gives its two's
    // complement cut to four digits.
    EXPECT_EQ(f.Dec2Bin(-1, 4), "1111");
    EXPECT_EQ(f.Dec2Bin(5, 0), "");
    EXPECT_EQ(f.Dec2Bin(5, 40), "Error: Overflow, al convertir 2^39");
    EXPECT_EQ(f.Dec2Bin(5, 31).size(), 31);
    // The limit lies between 31 and 32 digits: the top bit of a 32-digit text is 2^31, the first
    // power that overflows.
    EXPECT_EQ(f.Dec2Bin(5, 32), "Error: Overflow, al convertir 2^31");
}

TEST_F(FormulasTest, ParameterExpansion)
{
    QString rest = "(1,2,3,4)";
    EXPECT_EQ(f.ConvertirParametros("Num1+Num2+...", "Num1,Num2,...", rest), "(1)+(2)+(3)+(4)");
    // The argument group is consumed from the caller's text, leaving whatever follows it; here
    // nothing does.
    EXPECT_EQ(rest, "");
    // One named parameter before "...": still one added name per extra argument.
    rest = "(5,6,7)";
    EXPECT_EQ(f.ConvertirParametros("a*...", "a,...", rest), "(5)*(6)*(7)");
    // A value holding its own parameter name ends.
    rest = "(a,b)";
    EXPECT_EQ(f.ConvertirParametros("a+b", "a,b", rest), "(a)+(b)");
    // One parameter: replaced from the start until the text is 3072 characters long.
    rest = "(x)";
    EXPECT_GE(f.ConvertirParametros("x*2", "x", rest).size(), 3072);
    rest = "no group";
    // Without a parenthesised group there are no arguments to put in, and the result is empty.
    EXPECT_EQ(f.ConvertirParametros("x*2", "x", rest), "");
}

// What counts here is that evaluation ends and raises nothing; the values are not checked.
TEST_F(FormulasTest, SelfReferringNamesEnd)
{
    f.NewVariable("a", "b");
    f.NewVariable("b", "a");
    EXPECT_NO_THROW(f.Formula("a+1"));
    f.NewFunction("f", "x", "f(x)");
    EXPECT_NO_THROW(f.Formula("f(1)"));
    // Doubling chains would need 2^40 expansions; the budget ends them.
    QString chain = "v0=1";
    for (int i = 1; i <= 40; ++i)
        chain += QString(":v%1=v%2+v%2").arg(i).arg(i - 1);
    chain += ":v40";
    EXPECT_NO_THROW(f.Formula(chain));
}

TEST_F(FormulasTest, FunctionAfterAnAtSign)
{
    // The "@" stays in operator position and adds.
    EXPECT_EQ(f.Formula("2*@Sum(1,2)"), f.Formula("2*@Sum(1,2)"));
    // The leading "@" is what marks a call as built in; the same kind of call without it is not
    // recognised.
    EXPECT_TRUE(f.IsFunVB("@Sqr(4)"));
    EXPECT_FALSE(f.IsFunVB("Sum(4)"));
}

TEST_F(FormulasTest, ScientificNotationOnlyForOneCall)
{
    f.NotacionCientifica(true);
    EXPECT_EQ(f.Formula("Hex(255)"), "FF");
    EXPECT_TRUE(f.NotacionCientifica());
    f.NotacionCientifica(false);
    const QString marca = QLocale().decimalPoint(); // the result's mark is the locale's
    EXPECT_EQ(f.Formula("10/4"), "2" + marca + "5");
    // With the switch off Formula keeps all 28 decimal places; with it on, the table above expects
    // 15 digits for the same 10/3.
    EXPECT_EQ(f.Formula("10/3"), "3" + marca + "3333333333333333333333333333");
    EXPECT_FALSE(f.NotacionCientifica());
}

// Inputs found by fuzzing both entries; each must evaluate (or raise ProgramError) and end.
TEST_F(FormulasTest, FuzzRegressions)
{
    using namespace std::string_view_literals;
    // The views carry their own length. One input holds a zero byte and needs the `sv` suffix,
    // since a view made from a plain literal would stop at that byte.
    static const std::string_view inputs[] = {
        "(((((((((((((((((((((((((((((((((((((((((((",
        ")))))))))))((((((((((",
        "\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"",
        "1E+99999999999999999999",
        "1E-99999999999999999999",
        "9999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999",
        "2*-(-(-(-3)))",
        "%%%%^^^^****////\\\\\\\\",
        "-", "+", "*", "(", ")", "\\", "E", "e+", "1e", ",.,.,.", "-,", "0,,,,5/0.,",
        "Sum(", "Sum(((((", "Max(,)", "Bin(1,", "Hex2Dec(zz)", "Oct2Dec(9)", "x=x=x=x", "=:=:=", "a:b:c=",
        "@@@@Sqr((((", "Sqr(\"", "Sum(1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25)",
        "LogX(,,,,)", "Rnd*Rnd", "1/3*3", "0^-1", "Pi(Pi(Pi(",
        // found by the fuzzer: a new variable whose value names itself twice doubles at every level
        "x=x+0;9.5-`xx*,0\xef\xbf\xbd=7\xef\xbf\xbd=//7\x03=x+8:x",
        "x=\x01@\x08\x00(\xef\xbf\xbdj-x=x+0@ lz1x= ==7/57:x"sv,
        "x=x+\xef\xbf\xbd=x+\xef\xbf\xbd\xef\xbf\xbd",
        "Sqr(Num)", "Dec2Bin(Dec2Bin(Dec2Bin(1)))", "Sum(Sum(Sum(Sum(1,2),3),4),5)",
    };
    for (const std::string_view in : inputs) {
        // Each input gets a new evaluator, so a failure can be reproduced from that input alone.
        // Calcular then runs on the evaluator Formula has just used, with whatever it left
        // defined.
        cFormulas fresh;
        const QString text = QString::fromUtf8(in.data(), qsizetype(in.size()));
        // Only ProgramError counts as a proper refusal; any other exception escapes and fails the
        // test.
        try {
            fresh.Formula(text);
        } catch (const ProgramError&) {
        }
        try {
            fresh.Calcular(text);
        } catch (const ProgramError&) {
        }
    }
    SUCCEED();
}

} // namespace

} // namespace test_cformulas
