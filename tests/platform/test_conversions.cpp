/*
 * Pins number, date, text, quoting, code-page, money and field-lookup conversions to exact
 * results, mostly by running a table of inputs through a call and naming the failing input in the
 * message. Where an answer depends on the workstation's separators, the test either swaps the
 * default locale for its own duration or passes a locale explicitly. Expected failures are
 * compared by error number, so a wrong kind of error counts as much as a missing one. The money
 * tests work on raw ten-thousandths, which keeps binary rounding out of the expected values. The
 * recordset tests ask for the same names in narrow, wide and reordered column lists, because the
 * answer must not depend on how the lookup is done.
 */
#include <QDateTime>
#include <QLocale>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "Conversions.h"
#include "Currency.h"
#include "ProgramError.h"
#include "Quoting.h"
#include "Recordset.h"
#include "Win1252.h"

namespace test_conversions {

namespace {

// Each test runs under a known workstation locale, restored afterwards.
class LocaleScope {
public:
    // The member initialiser copies the current default before the body replaces it; saving it
    // afterwards would keep the new locale and restore nothing.
    explicit LocaleScope(const QLocale& l) : m_old(QLocale()) { QLocale::setDefault(l); }
    // Runs also when a fatal ASSERT returns early from the test, so the process-wide default does
    // not leak into the next one.
    ~LocaleScope() { QLocale::setDefault(m_old); }

private:
    QLocale m_old;
};

// Spanish as written in Argentina: "," is the decimal point and "." the grouping mark, the reverse
// of the C locale. 1234.5 with two decimals reads "1.234,50".
QLocale spanish() { return QLocale(QLocale::Spanish, QLocale::Argentina); }

// Turns a raised ProgramError into its number and a normal return into 0. An error that fails to
// appear therefore shows up as 0 against the expected number. Exceptions of other types pass
// through and fail the test in GoogleTest.
long errorNumberOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const ProgramError& e) {
        return e.number();
    }
    return 0;
}

// Day, month, minute and second have one digit, so padded and unpadded masks give different text;
// hour 14 separates the 24-hour clock from the 12-hour one.
const QDateTime kSample(QDate(2020, 3, 5), QTime(14, 7, 9)); // a Thursday

} // namespace

TEST(Val, LeadingNumberAsTheRuntimeReadsIt)
{
    struct Case { const char* text; double expected; };
    // Blanks, tabs and line ends are skipped even between digits, so "1 2 3" is 123. Reading stops
    // at the first character that does not fit: the second point of "1.5.3" leaves 1.5, and a
    // comma ends the number. "D" marks an exponent like "e". Four hexadecimal digits are taken as
    // a signed 16-bit value: &HFFFF is 65535 - 65536 = -1, while &H10000 is 65536. Text without a
    // number gives 0 and no error.
    const Case cases[] = {
        {"  123", 123}, {"1 2 3", 123}, {"12abc", 12}, {"1.5.3", 1.5}, {"-3.25", -3.25},
        {"1,5", 1}, {"", 0}, {"abc", 0}, {"-", 0}, {".5", 0.5}, {"1e3", 1000}, {"1D2", 100},
        {"\t-\n4", -4}, {"&H1F", 31}, {"&HFFFF", -1}, {"&H10000", 65536}, {"&O17", 15}, {"&Hzz", 0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(Rt::Val(QString::fromUtf8(c.text)), c.expected) << c.text;
}

// A fraction of exactly one half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Anything
// off the half goes to the nearest, so 2.51 gives 3. The range applies to the rounded value:
// -32768.5 becomes -32768 and still fits 16 bits.
TEST(IntegerConversion, TiesGoToEven)
{
    struct Case { double in; int out; };
    const Case cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2}, {2.4999, 2}, {2.51, 3},
                          {32767.4, 32767}, {-32768.5, -32768}};
    // Both conversions must round alike inside the narrower range; they differ in where they
    // overflow.
    for (const auto& c : cases) {
        EXPECT_EQ(Rt::CInt(c.in), c.out) << c.in;
        EXPECT_EQ(Rt::CLng(c.in), c.out) << c.in;
    }
    // The fraction is dropped before the 32-bit limit matters; at .5 the tie would go up to the
    // even 2147483648 and overflow, as the next test checks.
    EXPECT_EQ(Rt::CLng(2147483647.4), 2147483647);
    // Blanks around numeric text are ignored and the value is then rounded as a double would be,
    // so " 2.5 " ties down to 2. Money follows the same rule, and true converts to -1, not 1.
    EXPECT_EQ(Rt::CLng(QVariant(QStringLiteral(" 2.5 "))), 2);
    EXPECT_EQ(Rt::CInt(QVariant::fromValue(Currency::fromString("6.5"))), 6);
    EXPECT_EQ(Rt::CInt(QVariant(true)), -1);
}

TEST(IntegerConversion, ErrorsCarryTheRuntimeNumbers)
{
    // The tie goes to the even 32768, one past the 16-bit limit; 32767.4 above still fits.
    EXPECT_EQ(errorNumberOf([] { Rt::CInt(32767.5); }), ErrNumber::Overflow);
    // This amount would fit 32 bits, so the error shows that the 16-bit limit is the one applied.
    EXPECT_EQ(errorNumberOf([] { Rt::CInt(-40000.0); }), ErrNumber::Overflow);
    EXPECT_EQ(errorNumberOf([] { Rt::CLng(2147483647.5); }), ErrNumber::Overflow);
    // NaN compares false with both ends of a range, so a plain "less than or greater than" check
    // would let it through; it must still report overflow.
    EXPECT_EQ(errorNumberOf([] { Rt::CLng(std::nan("")); }), ErrNumber::Overflow);
    EXPECT_EQ(errorNumberOf([] { Rt::CLng(QVariant(QStringLiteral("abc"))); }), ErrNumber::TypeMismatch);
    // A value that holds nothing has its own number, 94, apart from the type mismatch raised for
    // text that is not a number.
    EXPECT_EQ(errorNumberOf([] { Rt::CInt(QVariant()); }), 94);
}

// The tie is judged on the decimal digits a person reads, not on the binary value underneath.
TEST(Round, TiesToEvenOnTheDecimalValue)
{
    EXPECT_DOUBLE_EQ(Rt::Round(2.5), 2);
    EXPECT_DOUBLE_EQ(Rt::Round(3.5), 4);
    EXPECT_DOUBLE_EQ(Rt::Round(-2.5), -2);
    // 2.675 is stored slightly below its decimal text, so binary rounding would give 2.67. Taken
    // as decimal it is a tie between 267 and 268 hundredths, and the even one gives 2.68; 2.665
    // ties down to 2.66 in the same way.
    EXPECT_DOUBLE_EQ(Rt::Round(2.675, 2), 2.68);
    EXPECT_DOUBLE_EQ(Rt::Round(2.665, 2), 2.66);
    EXPECT_DOUBLE_EQ(Rt::Round(1.2345, 3), 1.234);
    // One more digit past the tie decides it: 1.2345 goes to the even 1.234, but 1.23451 goes up.
    EXPECT_DOUBLE_EQ(Rt::Round(1.23451, 3), 1.235);
    EXPECT_DOUBLE_EQ(Rt::Round(-1.005, 2), -1.0);
}

TEST(IsNumeric, TableUnderPointLocale)
{
    LocaleScope ls(QLocale::c());
    struct Case { QVariant v; bool numeric; };
    // Separators must make sense as grouping: "1.234.567" passes, "1.5,3" does not, because groups
    // take three digits. A blank may follow the sign, but a lone sign, a lone point or an exponent
    // without digits is refused. Among typed values, booleans and money count as numbers; dates
    // and empty values do not.
    const Case cases[] = {
        {QStringLiteral("12"), true}, {QStringLiteral(" 12 "), true}, {QStringLiteral("-12.5"), true},
        {QStringLiteral("+3"), true}, {QStringLiteral("- 3"), true}, {QStringLiteral("1.234.567"), true},
        {QStringLiteral("1,234.56"), true}, {QStringLiteral("1e5"), true}, {QStringLiteral(".5"), true},
        {QStringLiteral(""), false}, {QStringLiteral("  "), false}, {QStringLiteral("abc"), false},
        {QStringLiteral("12a"), false}, {QStringLiteral("."), false}, {QStringLiteral("-"), false},
        {QStringLiteral("1.5,3"), false}, {QStringLiteral("1e"), false}, {QVariant(), false},
        {QVariant(5), true}, {QVariant(2.5), true}, {QVariant(true), true},
        {QVariant::fromValue(Currency::fromInt(3)), true}, {QVariant(QDate(2020, 1, 1)), false},
    };
    for (const auto& c : cases) EXPECT_EQ(Rt::IsNumeric(c.v), c.numeric) << c.v.toString().toStdString();
}

// A single "." is a decimal point in both locales, while a single "," depends on the locale.
// "1,250" is therefore 1250 where the comma groups and 1.250 where it is the decimal point; "12,5"
// fails under the first reading because its group has one digit. The canonical text drops a plus
// sign and leading zeros but keeps trailing decimals, as in "-0.50".
TEST(NormalizeNumber, DecimalPointRule)
{
    struct Case { const char* text; const char* pointLocale; const char* commaLocale; };
    // Empty expectation: not a number.
    const Case cases[] = {
        {"12.5", "12.5", "12.5"},          // "." is always a decimal point
        {"12,5", "", "12.5"},              // "," only where the workstation uses it
        {"1,250", "1250", "1.250"},
        {"1.234,56", "1234.56", "1234.56"}, // both: the last one is the decimal point
        {"1,234.56", "1234.56", "1234.56"},
        {"1.234.567", "1234567", "1234567"}, // repeated: grouping
        {"-0.50", "-0.50", "-0.50"},
        {" +7 ", "7", "7"},
        {"2.5e3", "2.5e3", "2.5e3"},
        {"1.2.3,4,5", "", ""},
        {"1.5,3", "", ""},                 // grouping comes in threes
        {"007", "7", "7"},
    };
    for (const auto& c : cases) {
        QString canonical;
        const bool okC = Rt::NormalizeNumber(QString::fromUtf8(c.text), &canonical, QLocale::c());
        // The output string is shared by both calls, so it is read after success alone; a refusal
        // is compared as a null string, which Qt treats as equal to the empty expectation.
        EXPECT_EQ(okC ? canonical : QString(), QString::fromUtf8(c.pointLocale)) << c.text;
        const bool okE = Rt::NormalizeNumber(QString::fromUtf8(c.text), &canonical, spanish());
        EXPECT_EQ(okE ? canonical : QString(), QString::fromUtf8(c.commaLocale)) << c.text;
    }
}

TEST(Dates, ParsedForms)
{
    struct Case { const char* text; QDateTime expected; };
    // Slashed and dashed dates are read day first, so "1/2/45" is 1 February; a leading four-digit
    // year switches to year, month, day. Two-digit years fall in different centuries: 20 is 2020,
    // 45 is 1945. A time on its own lands on 30/12/1899, the day whose serial number is 0.
    const Case cases[] = {
        {"25/12/2020", QDateTime(QDate(2020, 12, 25), QTime(0, 0))},
        {"25/12/20", QDateTime(QDate(2020, 12, 25), QTime(0, 0))},
        {"1/2/45", QDateTime(QDate(1945, 2, 1), QTime(0, 0))},
        {"05-03-2020", QDateTime(QDate(2020, 3, 5), QTime(0, 0))},
        {"2020-12-25", QDateTime(QDate(2020, 12, 25), QTime(0, 0))},
        {"2020-12-25T10:30:15", QDateTime(QDate(2020, 12, 25), QTime(10, 30, 15))},
        {"2020-12-25 10:30", QDateTime(QDate(2020, 12, 25), QTime(10, 30))},
        {"25/12/2020 08:05:01", QDateTime(QDate(2020, 12, 25), QTime(8, 5, 1))},
        {" 10:30 ", QDateTime(QDate(1899, 12, 30), QTime(10, 30))},
    };
    for (const auto& c : cases) {
        QDateTime dt;
        // Fatal, because a failed parse leaves no date worth comparing. IsDate is then asked about
        // the same text, since the two must agree on what is a date.
        ASSERT_TRUE(Rt::TryParseDate(QString::fromUtf8(c.text), &dt)) << c.text;
        EXPECT_EQ(dt, c.expected) << c.text;
        EXPECT_TRUE(Rt::IsDate(QString::fromUtf8(c.text))) << c.text;
    }
    // Covers days, months and hours out of range, a missing year and mixed separators. A bad time
    // spoils the whole text: "25/12/2020 25:00" is refused, not read as the bare date.
    for (const char* bad : {"31/02/2020", "abc", "", "25/12/2020 25:00", "2020-13-01", "12/2020", "25/12-2020"})
        EXPECT_FALSE(Rt::IsDate(QString::fromUtf8(bad))) << bad;
    EXPECT_TRUE(Rt::IsDate(QDate(2020, 1, 1)));
    EXPECT_FALSE(Rt::IsDate(QVariant()));
    EXPECT_EQ(Rt::CDate(QStringLiteral("05/03/2020")).date(), QDate(2020, 3, 5));
    EXPECT_EQ(errorNumberOf([] { Rt::CDate(QStringLiteral("no")); }), ErrNumber::TypeMismatch);
    EXPECT_EQ(errorNumberOf([] { Rt::CDate(QVariant()); }), 94);
}

// The whole part counts days from 30/12/1899 and the fraction is the time of day: 43895.5 is noon
// on 5 March 2020.
TEST(Dates, SerialNumbers)
{
    EXPECT_EQ(Rt::FromSerialDate(0), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    EXPECT_EQ(Rt::FromSerialDate(43895.5), QDateTime(QDate(2020, 3, 5), QTime(12, 0)));
    // For negative serials the whole part counts days back, but the fraction still runs forward
    // within that day. -1.25 is one day back, 29 December, at 0.25 of a day, 06:00; plain addition
    // would land on 28 December at 18:00.
    EXPECT_EQ(Rt::FromSerialDate(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
    EXPECT_DOUBLE_EQ(Rt::ToSerialDate(QDateTime(QDate(2020, 3, 5), QTime(18, 0))), 43895.75);
    // The way back must undo the same rule: six in the morning of the day before the epoch is -1
    // with .25 attached, not -0.75.
    EXPECT_DOUBLE_EQ(Rt::ToSerialDate(QDateTime(QDate(1899, 12, 29), QTime(6, 0))), -1.25);
    EXPECT_EQ(Rt::CDate(43895).date(), QDate(2020, 3, 5));
}

// Masks round half away from zero on the decimal value, unlike Round: 2.5 gives "3", -2.5 gives
// "-3" and 1.005 gives "1.01". A negative that rounds to zero loses its sign, so -0.001 writes
// "0.00".
TEST(Format, NumberMasks)
{
    LocaleScope ls(QLocale::c());
    // In a mask "0" forces a digit and "#" allows one: 5 under "#####00" is "05", and 0 under "#"
    // is empty text. The mask's point is written even without decimals, hence "5.". Whole digits
    // beyond the mask are kept, not cut.
    struct Case { QVariant v; const char* mask; const char* expected; };
    // Semicolons separate the positive, negative and zero forms. A trailing comma divides by a
    // thousand, so 1234567 becomes "1,235", and "%" multiplies by a hundred. Rounding can move an
    // exponent: 99999 with one decimal would be 10.0E+4 and is written "1.0E+5". Text that is not
    // a number comes back unchanged. The last case is 2^53 + 1, which no double holds, so large
    // integers must not pass through one.
    const Case cases[] = {
        {1234.5, "0.00", "1234.50"},
        {1234.5, "#,##0.00", "1,234.50"},
        {1234567.891, "###,##0.00", "1,234,567.89"},
        {7, "0000", "0007"},
        {12.7, "000000", "000013"},
        {0, "###0.00", "0.00"},
        {0, "#####.00", ".00"},
        {-0.4, "0", "0"},
        {-1234567, "#,##0", "-1,234,567"},
        {123, "00000000", "00000123"},
        {123456789, "0000", "123456789"},
        {0.125, "0.00", "0.13"},
        {1.005, "0.00", "1.01"},
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {-0.001, "0.00", "0.00"},
        {0.5, "#.00", ".50"},
        {5, "#.##", "5."},
        {5.1, "#.##", "5.1"},
        {0, "#", ""},
        {1234.56, "############0.", "1235."},
        {1234567.891, "###,###,###,###0.", "1,234,568."},
        {12, "#####00", "12"},
        {5, "#####00", "05"},
        {0.256, "0.00%", "25.60%"},
        {1234.5, "Standard", "1,234.50"},
        {1234.5, "fixed", "1234.50"},
        {0.5, "Percent", "50.00%"},
        {-5, "0.00;(0.00)", "(5.00)"},
        {5, "0.00;(0.00)", "5.00"},
        {0, "0.00;(0.00);\"cero\"", "cero"},
        {1234, "00-00", "12-34"},
        {1234567, "#,##0,", "1,235"},
        {12345.678, "0.00E+00", "1.23E+04"},
        {0.00012, "0.0E-00", "1.2E-04"},
        {99999, "0.0E+0", "1.0E+5"},
        {12, "$0.00", "$12.00"},
        {-12, "$0.00", "-$12.00"},
        {12, "0 \"kg\"", "12 kg"},
        {12, "\\#0", "#12"},
        {true, "0", "-1"},
        {QVariant::fromValue(Currency::fromString("1.005")), "0.00", "1.01"},
        {QVariant::fromValue(Currency::fromString("-12.5")), "#,##0.00", "-12.50"},
        {QStringLiteral("123.4"), "0.00", "123.40"},
        {QStringLiteral("abc"), "0.00", "abc"},
        {1234.5, "", "1234.5"},
        {1e20, "", "1E+20"},
        {QVariant::fromValue(Currency::fromString("12.5")), "", "12.5"},
        {qlonglong(9007199254740993LL), "0", "9007199254740993"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Rt::Format(c.v, QString::fromUtf8(c.mask)), QString::fromUtf8(c.expected))
            << c.v.toString().toStdString() << " / " << c.mask;
    // An empty value formats to empty text, not to the mask's zero.
    EXPECT_EQ(Rt::Format(QVariant(), QStringLiteral("0.00")), QString());
}

TEST(Format, WorkstationSeparators)
{
    // The mask keeps "," for grouping and "." for decimals whatever the locale; the output alone
    // takes the workstation's separators.
    LocaleScope ls(spanish());
    EXPECT_EQ(Rt::Format(1234.5, QStringLiteral("#,##0.00")), QStringLiteral("1.234,50"));
    EXPECT_EQ(Rt::Format(0.5, QStringLiteral("0.00")), QStringLiteral("0,50"));
    // Text input is read under the same locale before it is written, so "12,5" is twelve and a
    // half here.
    EXPECT_EQ(Rt::Format(QStringLiteral("12,5"), QStringLiteral("0.00")), QStringLiteral("12,50"));
    // An explicit locale for text that leaves the program.
    EXPECT_EQ(Rt::Format(1234.5, QStringLiteral("0.00"), QLocale::c()), QStringLiteral("1234.50"));
}

// Letter case in a mask does not matter, and "mm" depends on its neighbours: minutes after hours
// or before seconds, months elsewhere; "nn" is minutes. Day and month names are expected in
// Spanish although the test sets no locale.
TEST(Format, DateMasks)
{
    struct Case { const char* mask; const char* expected; };
    // The AM/PM marker switches to the 12-hour clock and keeps the mask's letter case. "y" is the
    // day of the year, 31 + 29 + 5 = 65 in a leap year; "w" counts from Sunday as 1, so Thursday
    // is 5.
    const Case cases[] = {
        {"dd/mm/yy", "05/03/20"},
        {"dd/mm/yyyy", "05/03/2020"},
        {"hh:mm", "14:07"},
        {"hh:mm:ss", "14:07:09"},
        {"yyyy-mm-dd", "2020-03-05"},
        {"yyyymmdd", "20200305"},
        {"yyyymmddhhnnss", "20200305140709"},
        {"yyyy/mm/dd", "2020/03/05"},
        {"dd/mm/yy hh:mm", "05/03/20 14:07"},
        {"DD/MM/YYYY", "05/03/2020"},
        {"dd/MM/yy", "05/03/20"},
        {"yyyy-MM-dd", "2020-03-05"},
        {"HH:MM", "14:07"},
        {"d/m/yyyy", "5/3/2020"},
        {"dddd d \"de\" mmmm", "jueves 5 de marzo"},
        {"ddd dd-mmm", "jue 05-mar"},
        {"h:nn AM/PM", "2:07 PM"},
        {"hh:mm am/pm", "02:07 pm"},
        {"h A/P", "2 P"},
        {"mm:ss", "07:09"},
        {"q", "1"},
        {"y", "65"},
        {"w", "5"},
        {"ww", "10"},
        {"\\d\\i\\a d", "dia 5"},
        {"Short Date", "05/03/2020"},
        {"Short Time", "14:07"},
        {"Long Date", "jueves, 5 de marzo de 2020"},
        {"General Date", "05/03/2020 14:07:09"},
        {"", "05/03/2020 14:07:09"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Rt::Format(kSample, QString::fromUtf8(c.mask)), QString::fromUtf8(c.expected)) << c.mask;
    // A date without a time writes no clock under an empty mask, while the sample above writes
    // both parts.
    EXPECT_EQ(Rt::Format(QDate(2021, 9, 30), QString()), QStringLiteral("30/09/2021"));
    EXPECT_EQ(Rt::Format(QDateTime(QDate(2021, 1, 3), QTime(0, 0)), QStringLiteral("dddd dd mmmm yyyy")),
              QStringLiteral("domingo 03 enero 2021"));
    // A date mask also accepts text that reads as a date, and a plain number, which is taken as a
    // serial day.
    EXPECT_EQ(Rt::Format(QStringLiteral("2020-03-05"), QStringLiteral("dd/mm/yyyy")), QStringLiteral("05/03/2020"));
    EXPECT_EQ(Rt::Format(43895, QStringLiteral("dd/mm/yyyy")), QStringLiteral("05/03/2020"));
    // Hour 0 is written as 12 on the 12-hour clock.
    EXPECT_EQ(Rt::Format(QTime(0, 30), QStringLiteral("hh:mm AMPM")), QStringLiteral("12:30 AM"));
}

TEST(Format, TextMasks)
{
    // Case changes must reach accented letters, not just ASCII ones.
    EXPECT_EQ(Rt::Format(QStringLiteral("hola Ñandú"), QStringLiteral(">")), QStringLiteral("HOLA ÑANDÚ"));
    EXPECT_EQ(Rt::Format(QStringLiteral("HoLa"), QStringLiteral("<")), QStringLiteral("hola"));
    // "@" writes a blank where there is no character, and places fill from the right, so "abc" in
    // five places gets two blanks in front. A leading "!" fills from the left, and "&" writes
    // nothing for an empty place.
    EXPECT_EQ(Rt::Format(QStringLiteral("abc"), QStringLiteral("@@@@@")), QStringLiteral("  abc"));
    EXPECT_EQ(Rt::Format(QStringLiteral("abc"), QStringLiteral("!@@@@@")), QStringLiteral("abc  "));
    EXPECT_EQ(Rt::Format(QStringLiteral("abc"), QStringLiteral("&&&&&")), QStringLiteral("abc"));
    EXPECT_EQ(Rt::Format(QStringLiteral("1234"), QStringLiteral("@@-@@")), QStringLiteral("12-34"));
    EXPECT_EQ(Rt::Format(QStringLiteral("texto"), QString()), QStringLiteral("texto"));
}

// Positions count from 1, and a start past the end gives empty text, not an error.
TEST(TextHelpers, OneBased)
{
    EXPECT_EQ(Rt::Mid(QStringLiteral("Hola"), 2, 2), QStringLiteral("ol"));
    EXPECT_EQ(Rt::Mid(QStringLiteral("Hola"), 3), QStringLiteral("la"));
    EXPECT_EQ(Rt::Mid(QStringLiteral("Hola"), 5), QString());
    EXPECT_EQ(Rt::InStr(QStringLiteral("abcabc"), QStringLiteral("c")), 3);
    // The search begins at position 4, but the result still counts from the beginning of the text:
    // 6, not 3. A text that is not found gives 0, which cannot be a position.
    EXPECT_EQ(Rt::InStr(4, QStringLiteral("abcabc"), QStringLiteral("c")), 6);
    EXPECT_EQ(Rt::InStr(QStringLiteral("abc"), QStringLiteral("x")), 0);
    EXPECT_EQ(Rt::InStr(QStringLiteral("ABC"), QStringLiteral("b"), Qt::CaseInsensitive), 2);
}

TEST(SqlQuote, DoublesEveryApostrophe)
{
    EXPECT_EQ(SqlQuote(QStringLiteral("O'Brien")), QStringLiteral("'O''Brien'"));
    // A null string becomes an empty SQL literal, not the word NULL.
    EXPECT_EQ(SqlQuote(QString()), QStringLiteral("''"));
    // Two quotes double to four, and the two delimiters make six.
    EXPECT_EQ(SqlQuote(QStringLiteral("''")), QStringLiteral("''''''"));
    EXPECT_EQ(SqlQuote(QStringLiteral("a;--\nb")), QStringLiteral("'a;--\nb'"));
}

TEST(Win1252, EveryByteRoundTrips)
{
    QByteArray all;
    // Includes the byte values the code page leaves unassigned; they too need a character of their
    // own, or the trip back would lose them.
    for (int b = 0; b < 256; ++b) all.append(char(b));
    const QString text = Win1252::Decode(all);
    ASSERT_EQ(text.size(), 256);
    // Starts as false, so the final check passes on a flag that Encode itself has set.
    bool lossless = false;
    EXPECT_EQ(Win1252::Encode(text, &lossless), all);
    EXPECT_TRUE(lossless);
}

TEST(Win1252, HighRangeIsExact)
{
    struct Case { unsigned char byte; char16_t unicode; };
    // 0x80 to 0x9F is where this code page departs from Latin-1: 0x80 is the euro sign, U+20AC.
    // The unassigned 0x81 maps to the code point of the same value.
    const Case cases[] = {{0x80, 0x20AC}, {0x82, 0x201A}, {0x8A, 0x0160}, {0x91, 0x2018}, {0x93, 0x201C},
                          {0x96, 0x2013}, {0x99, 0x2122}, {0x9F, 0x0178}, {0x81, 0x0081}, {0xF1, 0x00F1},
                          {0xA0, 0x00A0}};
    for (const auto& c : cases) {
        EXPECT_EQ(Win1252::Decode(QByteArray(1, char(c.byte))), QString(QChar(c.unicode))) << int(c.byte);
        EXPECT_EQ(Win1252::Encode(QString(QChar(c.unicode))), QByteArray(1, char(c.byte))) << int(c.byte);
    }
    bool lossless = true;
    // A character outside the code page becomes one "?". The emoji takes two UTF-16 units and
    // still gives a single mark, so the result has four bytes.
    EXPECT_EQ(Win1252::Encode(QStringLiteral("a漢\U0001F600b"), &lossless), QByteArray("a??b"));
    EXPECT_FALSE(lossless);
    // U+0080 has no byte: 0x80 belongs to the euro sign, and writing it would read back as another
    // character.
    EXPECT_EQ(Win1252::Encode(QString(QChar(0x0080))), QByteArray("?"));
}

// The ends of the money range write whole: the lowest amount has no positive counterpart in the
// signed type, so its magnitude is taken unsigned.
TEST(CurrencyText, TheEndsOfTheRangeWriteWhole)
{
    // One raw unit is a ten-thousandth, so the last four digits of the raw value are the decimals.
    EXPECT_EQ(Currency::fromRaw(INT64_MIN).toString(), QStringLiteral("-922337203685477.5808"));
    EXPECT_EQ(Currency::fromRaw(INT64_MAX).toString(), QStringLiteral("922337203685477.5807"));
    EXPECT_EQ(Currency::fromRaw(INT64_MIN).toString(4), QStringLiteral("-922337203685477.5808"));
    // The plain text drops trailing zeros; fixed decimals round half away from zero.
    const struct {
        std::int64_t raw;
        // -1 is this table's own mark for the call without an argument. Requested decimals are
        // held between 0 and 4: 9 still writes four, and -5 writes none, rounding 12345.6789 to
        // "12346".
        int decimales; // -1: the plain text
        const char* texto;
    } casos[] = {{125000, -1, "12.5"}, {-30000, -1, "-3"}, {1, -1, "0.0001"}, {-1, -1, "-0.0001"}, {0, -1, "0"},
                 {10050, 2, "1.01"}, {-5000, 0, "-1"}, {0, 2, "0.00"}, {-4, 3, "0.000"}, {123456789, 4, "12345.6789"},
                 {123456789, 9, "12345.6789"}, {123456789, -5, "12346"}};
    for (const auto& c : casos)
        EXPECT_EQ(c.decimales == -1 ? Currency::fromRaw(c.raw).toString() : Currency::fromRaw(c.raw).toString(c.decimales),
                  QString::fromLatin1(c.texto))
            << c.raw << " " << c.decimales;
}

// The money reading of a text: either separator as the decimal point when it stands alone, the
// last one when both appear, a repeated one grouping; blanks around the sign; ties to even past
// four decimals; nothing beyond the type's range. A view into a longer text reads only its part.
// Beyond the type's range every road raises the overflow error (6); none wraps round to another
// amount (a cost of 1e20 once came back as -922,337,203,685,478).
TEST(CurrencyText, NothingWrapsRound)
{
    // The largest and smallest amounts; the lambdas below capture them by reference and push one
    // step or one factor past them.
    const Currency tope = Currency::fromRaw(INT64_MAX), piso = Currency::fromRaw(INT64_MIN);
    const std::function<void()> desbordes[] = {
        [] { Currency::fromDouble(1e20); },
        [] { Currency::fromDouble(-1e20); },
        [] { Currency::fromInt(INT64_MAX / 1000); },
        [&] { (void)(tope + Currency::fromRaw(1)); },
        [&] { (void)(piso - Currency::fromRaw(1)); },
        [&] { (void)(-piso); },
        [&] { (void)(tope * Currency::fromInt(2)); },
        [&] { (void)(tope * std::int64_t(3)); },
        [&] { (void)(tope / Currency::fromDouble(0.5)); },
        [&] { Currency c = tope; c += Currency::fromInt(1); },
        [&] { (void)tope.round(0); },
    };
    // Conversion, arithmetic, negation and rounding must each raise the error. Rounding counts
    // because the largest amount ends in .5807, and going up to the next whole unit leaves the
    // range.
    for (const auto& d : desbordes) {
        try {
            d();
            ADD_FAILURE() << "no overflow";
        } catch (const ProgramError& e) {
            EXPECT_EQ(e.number(), ErrNumber::Overflow);
        }
    }
    // Within the range, the same roads give the amount.
    EXPECT_EQ(Currency::fromDouble(1e-5).raw(), 0);
    // Close under the limit of about 9.22e14, so the range check must not refuse amounts that fit.
    EXPECT_EQ(Currency::fromDouble(9.2e14).toString(), "920000000000000");
    EXPECT_EQ((piso + tope).raw(), -1);
}

TEST(CurrencyText, ReadingOfTexts)
{
    struct Caso {
        const char* texto;
        bool ok;
        std::int64_t raw;
    };
    // Raw values are ten-thousandths, and ties there go to even: 0.00005 is half a unit and gives
    // 0, 0.00015 is one and a half and gives 2. No locale takes part. Grouping is looser than in
    // NormalizeNumber: "1,5.2,3" has no decimal point and reads as 1523. Exponents are refused.
    const Caso casos[] = {
        {"1234.5678", true, 12345678},
        {"-12,5", true, -125000},
        {" - 12,5 ", true, -125000},
        {"+3", true, 30000},
        {"1.234,56", true, 12345600},
        {"1,234.56", true, 12345600},
        {"1.234.567", true, 12345670000},
        {"1 234,5", true, 12345000},
        {"007.50", true, 75000},
        {"1.", true, 10000},
        {".5", true, 5000},
        {"0.00005", true, 0},
        {"0.00015", true, 2},
        {"-0.00025", true, -2},
        {"0.123456789012345678999", true, 1235},
        {"0.00005000000000000000001", true, 1}, // just above the tie, however far the digit that says so
        {"0.00015000000000000000000", true, 2},
        {"922337203685477.5807", true, INT64_MAX},
        {"-922337203685477.5808", true, INT64_MIN},
        {"-922337203685477.58085", true, INT64_MIN}, // a tie at the end of the range rounds to even, inside it
        {"922337203685477.5808", false, 0},
        {"99999999999999999999", false, 0},
        // Many whole and many decimal digits at once: beyond the type, never a product that wraps.
        {"170141183460469231.731687303715884105", false, 0},
        {"-9223372036854775808.999999999999999999", false, 0},
        {"922337203685478", false, 0},
        {"", false, 0},
        {" ", false, 0},
        {".", false, 0},
        {"-", false, 0},
        {"12a", false, 0},
        {"1e3", false, 0},
        {"1,5.2,3", true, 15230000},
    };
    for (const Caso& c : casos) {
        // Starts as the opposite of the expected answer, so a call that left the flag alone would
        // fail. A refused text must also give a zero amount.
        bool ok = !c.ok;
        const Currency v = Currency::fromString(QString::fromLatin1(c.texto), &ok);
        EXPECT_EQ(ok, c.ok) << c.texto;
        EXPECT_EQ(v.raw(), c.raw) << c.texto;
    }
    // A view does not own its characters, so the string needs a name that outlives the call;
    // characters 1 to 5 are "12.75", without the letters around them.
    const QString largo = QStringLiteral("x12.75y");
    bool ok = false;
    EXPECT_EQ(Currency::fromString(QStringView(largo).mid(1, 5), &ok).raw(), 127500);
    EXPECT_TRUE(ok);
    // Digits of other scripts count by their value.
    EXPECT_EQ(Currency::fromString(QString::fromUtf8("\u0661\u0662"), &ok).raw(), 120000);
    EXPECT_TRUE(ok);
}

} // namespace test_conversions

namespace test_conversions {

// The one quoting routine: every quote doubled, whatever surrounds it, and nothing else touched.
TEST(Quoting, EveryQuoteIsDoubledAndNothingElseChanges)
{
    const struct {
        QString texto, literal;
    } casos[] = {
        {"", "''"},
        {"a", "'a'"},
        {"'", "''''"},
        {"''", "''''''"},
        {"O'Brien", "'O''Brien'"},
        {"'inicio y fin'", "'''inicio y fin'''"},
        {QString::fromUtf8("año 'ñ' ü"), QString::fromUtf8("'año ''ñ'' ü'")},
        {"a\nb\r\n; -- x", "'a\nb\r\n; -- x'"},
        {QString(300, QLatin1Char('\'')), QLatin1Char('\'') + QString(600, QLatin1Char('\'')) + QLatin1Char('\'')},
    };
    // Covers the extremes too: empty text gives just the two delimiters, and 300 quotes grow to
    // 602 characters.
    for (const auto& c : casos) EXPECT_EQ(SqlQuote(c.texto), c.literal) << c.texto.toStdString();
}

// A field is found by its name in any case; names of other lengths, or that differ past the
// ASCII letters, are not it.
TEST(RecordsetFields, AFieldIsFoundByItsNameInAnyCase)
{
    QVector<ColumnInfo> cols(5);
    cols[0].name = "IdArticulo";
    cols[1].name = QString::fromUtf8("Descripción");
    cols[2].name = "Id";
    cols[3].name = "PRECIO1";
    cols[4].name = "A_B";
    // No rows are needed, because the lookup works on the column names alone.
    const Recordset rs(cols, {});
    const struct {
        QString nombre;
        int indice;
    } casos[] = {
        {"IDARTICULO", 0}, {"idarticulo", 0}, {"IdArticulo", 0}, {"IdArticul", -1}, {"IdArticuloX", -1},
        {QString::fromUtf8("DESCRIPCIÓN"), 1}, {QString::fromUtf8("descripción"), 1}, {"Descripcion", -1},
        {"ID", 2}, {"iD", 2}, {"precio1", 3}, {"PRECIO2", -1}, {"a_b", 4}, {"A@B", -1}, {"T.PRECIO1", 3}, {"", -1},
    };
    // A qualifier before a dot is dropped, so "T.PRECIO1" finds PRECIO1. Accents count:
    // "Descripcion" does not find "Descripción".
    for (const auto& c : casos) EXPECT_EQ(rs.fieldIndex(c.nombre), c.indice) << c.nombre.toStdString();
}

// A recordset of many fields looks them up through an index of their names: the same answers as
// field by field, the first of two fields of one name, and names in other letters the long way.
TEST(RecordsetFields, AWideRecordsetFindsItsFieldsAsANarrowOneDoes)
{
    auto columnas = [](const QStringList& nombres) {
        QVector<ColumnInfo> cols(nombres.size());
        for (int i = 0; i < nombres.size(); ++i) cols[i].name = nombres[i];
        return cols;
    };
    // "Costo" stands at 5 and again at 8; the lookup must give 5, as a scan from the first column
    // would.
    const QStringList ascii = {"ID", "IdArticulo", "Descripcion", "PRECIO1", "precio2", "Costo", "Utilidad",
                               "ConIva", "Costo", "A_B", "FhOfertaDesde", "k"};
    const Recordset rs(columnas(ascii), {});
    const struct {
        QString nombre;
        int indice;
    } casos[] = {
        {"id", 0}, {"IDARTICULO", 1}, {"descripcion", 2}, {"Precio1", 3}, {"PRECIO2", 4}, {"COSTO", 5},
        {"utilidad", 6}, {"coniva", 7}, {"a_b", 9}, {"fhofertadesde", 10}, {"K", 11},
        {QString(QChar(0x212A)), 11}, // the Kelvin sign folds to "k"
        {"PRECIO3", -1}, {"Cost", -1}, {"Costos", -1}, {"", -1}, {"T.COSTO", 5}, {"X.Y.precio1", 3}, {"T.NADA", -1},
        {QString::fromUtf8("Descripción"), -1},
    };
    // With several dots, the part after the last one is the name: "X.Y.precio1" gives 3.
    for (const auto& c : casos) EXPECT_EQ(rs.fieldIndex(c.nombre), c.indice) << c.nombre.toStdString();

    // A name in other letters among many fields: every name is still found.
    QStringList otras = ascii;
    // One accented name replaces an ASCII one; the other columns must keep their indexes,
    // including the one reached through the Kelvin sign.
    otras[2] = QString::fromUtf8("Descripción");
    const Recordset conAcento(columnas(otras), {});
    EXPECT_EQ(conAcento.fieldIndex(QString::fromUtf8("DESCRIPCIÓN")), 2);
    EXPECT_EQ(conAcento.fieldIndex("Descripcion"), -1);
    EXPECT_EQ(conAcento.fieldIndex("costo"), 5);
    EXPECT_EQ(conAcento.fieldIndex(QString(QChar(0x212A))), 11);
}

// Names written as literals are remembered by where their characters are: asked again and again,
// in recordsets of other column orders, among more names than are remembered, and beside the same
// name built at run time, each one is still its own field.
TEST(RecordsetFields, NamesWrittenInTheProgramAreFoundAgainAsTheyWereFirst)
{
    // QStringLiteral keeps its characters in the program's static data, so their address stays the
    // same from one lookup to the next.
    static const QString literales[] = {
        QStringLiteral("ID"), QStringLiteral("IdArticulo"), QStringLiteral("Descripcion"), QStringLiteral("PRECIO1"),
        QStringLiteral("precio2"), QStringLiteral("Costo"), QStringLiteral("Utilidad"), QStringLiteral("ConIva"),
        QStringLiteral("A_B"), QStringLiteral("FhOfertaDesde"), QStringLiteral("k"), QStringLiteral("NADA"),
        QStringLiteral("costo"), QStringLiteral("IDARTICULO"), QStringLiteral("Costos"), QStringLiteral("T.COSTO"),
    };
    QStringList orden = {"ID", "IdArticulo", "Descripcion", "PRECIO1", "precio2", "Costo", "Utilidad", "ConIva",
                         "A_B", "FhOfertaDesde", "k"};
    auto recordset = [](const QStringList& nombres) {
        QVector<ColumnInfo> cols(nombres.size());
        for (int i = 0; i < nombres.size(); ++i) cols[i].name = nombres[i];
        return Recordset(cols, {});
    };
    // The reference answer: a plain scan that ignores case and returns the first match, or -1. It
    // strips just the "T." prefix, the one qualifier used in the list above.
    auto esperado = [](const QStringList& nombres, const QString& n) {
        const QString base = n.startsWith(QLatin1String("T.")) ? n.mid(2) : n;
        for (int i = 0; i < nombres.size(); ++i)
            if (nombres[i].compare(base, Qt::CaseInsensitive) == 0) return i;
        return -1;
    };
    const Recordset uno = recordset(orden);
    QStringList alReves = orden;
    // The same literal now belongs to another index: "ID" is 0 in one recordset and 10 in the
    // other. A position remembered from the first would be wrong in the second.
    std::reverse(alReves.begin(), alReves.end());
    const Recordset otro = recordset(alReves);
    // Repeated rounds also ask for names that were looked up before, in alternation between the
    // two recordsets.
    for (int vuelta = 0; vuelta < 3; ++vuelta) {
        for (const QString& n : literales) {
            EXPECT_EQ(uno.fieldIndex(n), esperado(orden, n)) << n.toStdString();
            EXPECT_EQ(otro.fieldIndex(n), esperado(alReves, n)) << n.toStdString();
            // The same name built at run time is the same field.
            const QString hecho = QString(n).append(QLatin1String("x")).chopped(1);
            // Appending and chopping leaves equal characters in other storage, so this lookup has
            // to go by content, not by address.
            EXPECT_EQ(uno.fieldIndex(hecho), esperado(orden, n)) << n.toStdString();
        }
    }
    // More names than are remembered, asked in turn: the answers do not change.
    QStringList muchas;
    // Names run from C0 to C149, which makes C150 the first one missing.
    for (int i = 0; i < 150; ++i) muchas << QStringLiteral("C%1").arg(i);
    const Recordset ancho = recordset(muchas);
    static const QString pedidas[] = {QStringLiteral("C0"), QStringLiteral("C7"), QStringLiteral("C64"),
                                      QStringLiteral("C149"), QStringLiteral("C150"), QStringLiteral("c99")};
    for (int vuelta = 0; vuelta < 3; ++vuelta) {
        EXPECT_EQ(ancho.fieldIndex(pedidas[0]), 0);
        EXPECT_EQ(ancho.fieldIndex(pedidas[1]), 7);
        EXPECT_EQ(ancho.fieldIndex(pedidas[2]), 64);
        EXPECT_EQ(ancho.fieldIndex(pedidas[3]), 149);
        EXPECT_EQ(ancho.fieldIndex(pedidas[4]), -1);
        EXPECT_EQ(ancho.fieldIndex(pedidas[5]), 99);
    }
    // Null and empty names are nobody's field, even after many successful lookups.
    EXPECT_EQ(uno.fieldIndex(QString()), -1);
    EXPECT_EQ(uno.fieldIndex(QStringLiteral("")), -1);
}

} // namespace test_conversions
