/*
 * Checks the utility, error-treatment, path, shell hand-over and operator-dialog code against
 * exact texts, real temporary folders and real Qt windows. Environment variables, the default
 * locale, the shell hook and the current operator are shared by the whole process, so tests that
 * change them put the old ones back. The error tests queue scripted answers and then inspect both
 * the box that was shown and the line that was logged. The dialog tests arrange their clicks or
 * keys before the call, because a modal box does not return until it is answered.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QPagedPaintDevice>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "Currency.h"
#include "ExtSistema.h"
#include "ExtUtil.h"
#include "Paths.h"
#include "QtOperator.h"
#include "CajasReales.h"
#include "ScriptedOperator.h"

namespace test_extutil {

namespace {

// Sets (or clears, for a null value) an environment variable for the scope of a test.
class EnvScope {
public:
    // Existence and old value are read in the initialisers, before the body changes the variable.
    EnvScope(const char* name, const QString& value) : m_name(name), m_had(qEnvironmentVariableIsSet(name)),
                                                       m_old(qgetenv(name))
    {
        // A null string removes the variable, while an empty but non-null one would set it to
        // empty text.
        if (value.isNull()) qunsetenv(name);
        else qputenv(name, value.toUtf8());
    }
    // Puts back the earlier state, including "not set". Scopes on one variable must nest, which
    // block scoping ensures.
    ~EnvScope()
    {
        if (m_had) qputenv(m_name, m_old);
        else qunsetenv(m_name);
    }

private:
    // Not copied: the name must outlive the scope, as a string literal does.
    const char* m_name;
    // Needed because qgetenv returns an empty array both for a missing variable and for an empty
    // one.
    bool m_had;
    QByteArray m_old;
};

class LocaleScope {
public:
    // Copies the present default first and then replaces it; the destructor puts the copy back.
    explicit LocaleScope(const QLocale& l) : m_old(QLocale()) { QLocale::setDefault(l); }
    ~LocaleScope() { QLocale::setDefault(m_old); }

private:
    QLocale m_old;
};

// A file that cannot be opened gives a null string, so a missing log fails a content check instead
// of stopping the run. Without text mode the "\r\n" line ends stay visible to the tests.
QString readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll());
}

// A folder that cannot exist: its parent is a regular file (holds for root as well).
QString unwritableFolder(const QTemporaryDir& dir)
{
    // An empty file is enough to block the path. It lives in the caller's temporary folder and
    // goes away with it.
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    blocker.open(QIODevice::WriteOnly);
    blocker.close();
    return dir.filePath(QStringLiteral("blocker/program"));
}

// GoogleTest builds a new fixture for each test, so settings made on the object do not carry over.
class ExtUtilTest : public ::testing::Test {
protected:
    ExtUtil u;
    // Makes "." the decimal point for these tests. A test may open another scope inside, which
    // ends before this one.
    LocaleScope locale{QLocale::c()};
};

} // namespace

TEST_F(ExtUtilTest, LimitaLargoRightAlignsNumericCodesOnly)
{
    struct Case { const char* text; int width; const char* expected; };
    // Text is trimmed first. If digits alone remain, it is right-aligned to the width, and longer
    // text is cut from the right: "12345" in 4 is "1234". A point or a sign makes it ordinary
    // text, so "12.5" gets no padding. Width -1 neither pads nor cuts, and 0 leaves nothing.
    const Case cases[] = {
        {"  123 ", 4, " 123"}, {"12345", 4, "1234"}, {"AB1", 4, "AB1"}, {" A B ", 25, "A B"},
        {"", 4, ""}, {"   ", 4, ""}, {"7", 6, "     7"}, {"12.5", 6, "12.5"}, {"-12", 6, "-12"},
        {"abc", -1, "abc"}, {"  12 ", -1, "12"}, {"ABCDEF", 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(u.LimitaLargo(QString::fromUtf8(c.text), c.width), QString::fromUtf8(c.expected)) << c.text;
    // Stored numeric codes order by value when ordered as text.
    EXPECT_LT(u.LimitaLargo(QStringLiteral("9"), 4), u.LimitaLargo(QStringLiteral("10"), 4));
    // A blank sorts before a digit, so the padded 99 comes before 100; unpadded, "99" would sort
    // after it.
    EXPECT_LT(u.LimitaLargo(QStringLiteral("99"), 25), u.LimitaLargo(QStringLiteral("100"), 25));
}

TEST_F(ExtUtilTest, ValorCurrencyReadsBothDecimalPoints)
{
    struct Case { QVariant v; const char* expected; };
    // Unreadable text, empty text and empty values give 0, not an error. Past four decimals ties
    // go to even: 0.00005 is 0 and 0.00015 is 0.0002. An exponent is accepted here, although
    // Currency::fromString refuses one.
    const Case cases[] = {
        {QStringLiteral("12.5"), "12.5"}, {QStringLiteral(" -3.25 "), "-3.25"}, {QStringLiteral("1,234.56"), "1234.56"},
        {QStringLiteral("1.234,56"), "1234.56"}, {QStringLiteral("1.234.567"), "1234567"},
        {QStringLiteral("abc"), "0"}, {QStringLiteral(""), "0"}, {QVariant(), "0"}, {QStringLiteral("12a"), "0"},
        {QStringLiteral("0.00005"), "0"}, {QStringLiteral("0.00015"), "0.0002"}, {QStringLiteral("1e2"), "100"},
        {QVariant(7), "7"}, {QVariant(2.5), "2.5"}, {QVariant(true), "-1"},
        {QVariant::fromValue(Currency::fromString("9.1234")), "9.1234"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(u.ValorCurrency(c.v).toString(), QString::fromUtf8(c.expected)) << c.v.toString().toStdString();
    // Nested inside the fixture's locale. A lone comma is now a decimal point, and a lone point
    // still is one too.
    LocaleScope es(QLocale(QLocale::Spanish, QLocale::Argentina));
    EXPECT_EQ(u.ValorCurrency(QStringLiteral("12,5")).toString(), QStringLiteral("12.5"));
    EXPECT_EQ(u.ValorCurrency(QStringLiteral("12.5")).toString(), QStringLiteral("12.5"));
    EXPECT_EQ(u.ValorCurrency(QStringLiteral("1.234,5")).toString(), QStringLiteral("1234.5"));
}

TEST_F(ExtUtilTest, OtherNumberConversions)
{
    // Rounds ties to even, so 2.5 and 3.5 give 2 and 4.
    EXPECT_EQ(u.ValorLong(QStringLiteral("2.5")), 2);
    EXPECT_EQ(u.ValorLong(QStringLiteral("3.5")), 4);
    EXPECT_EQ(u.ValorLong(QStringLiteral("16777215")), 16777215);
    EXPECT_EQ(u.ValorLong(QStringLiteral("abc")), 0);
    EXPECT_EQ(u.ValorLong(QVariant()), 0);
    EXPECT_DOUBLE_EQ(u.ValorDouble(QStringLiteral("1,234.5")), 1234.5);
    EXPECT_DOUBLE_EQ(u.ValorDouble(QStringLiteral("x")), 0);
    EXPECT_FLOAT_EQ(u.ValorSingle(QStringLiteral("0.1")), 0.1f);
    // Text that is a number but too large is not treated like unreadable text: it raises overflow
    // instead of quietly giving 0.
    try {
        u.ValorLong(QStringLiteral("99999999999"));
        ADD_FAILURE() << "no overflow";
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.number(), ErrNumber::Overflow);
    }
    EXPECT_THROW(u.ValorCurrency(QStringLiteral("1e20")), ProgramError);
    EXPECT_TRUE(u.EsNumero(QStringLiteral(" 12.5 ")));
    EXPECT_TRUE(u.EsNumero(3));
    // Under the C locale the comma groups digits, and a group of two is not valid, so this is not
    // a number.
    EXPECT_FALSE(u.EsNumero(QStringLiteral("12,50")));
    EXPECT_FALSE(u.EsNumero(QVariant()));
}

TEST_F(ExtUtilTest, ValorCampoIsNeverNull)
{
    // A database null becomes a value that is present but empty, which lets callers use the text
    // without a null check.
    const QVariant n = u.ValorCampo(QVariant());
    EXPECT_FALSE(n.isNull());
    EXPECT_EQ(n.toString(), QString());
    EXPECT_EQ(u.ValorCampo(QStringLiteral("  x ")).toString(), QStringLiteral("x"));
    EXPECT_EQ(u.ValorCampo(5).toInt(), 5);
    // A variant that has a type but no value is null as well and must come out as empty text.
    EXPECT_EQ(u.ValorCampo(QVariant(QMetaType::fromType<QString>())).toString(), QString());
    // Money is written in its plain form, without trailing zeros.
    EXPECT_EQ(u.ValorCampoTexto(QVariant::fromValue(Currency::fromString("12.50"))), QStringLiteral("12.5"));
    EXPECT_EQ(u.ValorCampoTexto(1.25), QStringLiteral("1.25"));
}

// A double's text is its 15-significant-digit one, whether it holds an amount of four decimals
// (written without the general conversion) or anything else; money read from such a double is the
// amount that text gives.
TEST_F(ExtUtilTest, TextoDeDoblesConQuinceCifras)
{
    // Mixes signs, zeros, values on both sides of 1e11, and doubles whose full digits differ from
    // their 15-digit text, such as 0.30000000000000004.
    std::vector<double> valores = {0.0,    -0.0,         0.1,         -0.1,      1.25,    150.0,  -3.5,
                                   0.0001, 0.00015,      0.00001,     1e-5,      1e10,    99999999999.9999,
                                   1e11,   123456789012.3456, 1e15,  1e16,      -1e20,   9.090909090909092,
                                   1.0 / 3, 2.675,        0.30000000000000004,    1234567.8912};
    // Steps of seven ten-thousandths from -2 to 2, amounts that have an exact four-decimal text.
    for (int k = -20000; k <= 20000; k += 7) valores.push_back(k / 10000.0);
    for (int k = 1; k < 4000; ++k) valores.push_back(k * 1.75 + k / 10000.0);
    for (double v : valores) {
        // Qt's own 15-digit general format is the reference, so a faster route inside must give
        // the same characters.
        EXPECT_EQ(u.ValorCampoTexto(v), QString::number(v, 'g', 15)) << v;
        bool ok = false;
        const Currency esperado = Currency::fromString(QString::number(v, 'g', 15), &ok);
        // Compared where the reference text reads as money. Exponent forms and amounts out of
        // range are refused by fromString and have no amount to compare.
        if (ok) { EXPECT_EQ(Currency::fromDouble(v).raw(), esperado.raw()) << v; }
    }
}

// Money of any double is the amount of its 15-significant-digit text, ties to even at four decimals,
// also where the text is not written: quotients as a change in percent gives them, amounts halfway
// between two ten-thousandths, doubles whose exact value has 16 digits ending in 5 (a tie at the
// 15th), and doubles of every size up to the text's exponent.
TEST_F(ExtUtilTest, DineroDeUnDobleEsElDeSuTextoDeQuinceCifras)
{
    std::vector<double> valores;
    // Percentage changes of the form 100 - 100 * a / b, which leave long binary fractions near
    // decimal boundaries.
    for (int r = 1; r <= 400; r += 3)
        for (int v = 1; v <= 400; v += 7) valores.push_back(100.0 - (100.0 * (r + r / 100.0)) / (v + v / 1000.0));
    // Each value sits half a ten-thousandth above an amount, so the 15-digit text decides the tie
    // and not the binary remainder.
    for (int k = -3000; k <= 3000; ++k) valores.push_back(k / 10000.0 + 0.00005);
    for (int k = 1; k < 2000; ++k) {
        // For odd k, k / 2^14 has exactly 14 decimals and ends in 5. With the two digits of 12
        // that makes 16: k = 1 gives 12.00006103515625.
        valores.push_back(12.0 + k / 16384.0);
        valores.push_back(0.001 + k / 1048576.0);
        valores.push_back(99999.0 + k / 65536.0);
    }
    // A fixed, non-zero seed gives the same numbers on each run, so a failure can be repeated.
    // From zero these shifts would produce zero for ever.
    std::uint64_t semilla = 88172645463325252ull;
    for (int k = 0; k < 60000; ++k) {
        semilla ^= semilla << 13;
        semilla ^= semilla >> 7;
        semilla ^= semilla << 17;
        // The top 53 bits divided by 2^53 fit a double exactly and give a fraction from 0 up to
        // but not including 1.
        const double mantisa = double(semilla >> 11) / double(1ull << 53);
        // Signs alternate, and the power of ten cycles from -3 to 11, spreading the values over
        // the sizes that money uses.
        valores.push_back((k % 2 ? -1 : 1) * mantisa * std::pow(10.0, k % 15 - 3));
    }
    // Added by hand: values at and just beside 0.001 and 1e11, and doubles that lie next to a
    // shorter decimal.
    valores.insert(valores.end(), {0.001, -0.001, 0.00099999999999999, 99999999999.99998, 99999999999.99994,
                                   1e11 - 1e-4, 9.999999999999995, 0.30000000000000004, 2.00005, 2.00015});
    for (double v : valores) {
        bool ok = false;
        const Currency esperado = Currency::fromString(QString::number(v, 'g', 15), &ok);
        // Between these limits the reference text must be readable. Without this check a refused
        // reference would skip the comparison below unnoticed.
        if (std::fabs(v) >= 1e-3 && std::fabs(v) < 1e11) {
            EXPECT_TRUE(ok) << v;
        }
        if (ok) {
            // Seventeen digits identify a double uniquely, so the message names the exact failing
            // value.
            EXPECT_EQ(Currency::fromDouble(v).raw(), esperado.raw()) << QString::number(v, 'g', 17).toStdString();
        }
    }
}

TEST_F(ExtUtilTest, TextHelpers)
{
    EXPECT_EQ(u.CortaTexto(QStringLiteral("abcdef"), 3), QStringLiteral("abc"));
    EXPECT_EQ(u.CortaTexto(QString(300, QLatin1Char('x')), 250).size(), 250);
    // Length 0 keeps nothing; a negative length is not tried here.
    EXPECT_EQ(u.CortaTexto(QStringLiteral("abc"), 0), QString());
    EXPECT_EQ(u.AjustaAncho(QStringLiteral("12.50"), 8), QStringLiteral("   12.50"));
    // Padding goes in front, and text wider than the field is left whole instead of being cut.
    EXPECT_EQ(u.AjustaAncho(QStringLiteral("123456789"), 5), QStringLiteral("123456789"));
    EXPECT_EQ(u.QuitaCaracteres(QStringLiteral("a=b=c"), QStringLiteral("=")), QStringLiteral("abc"));
    EXPECT_EQ(u.QuitaCaracteres(QStringLiteral("a-b.c/d"), QStringLiteral("-"), QStringLiteral("."), QStringLiteral("/")),
              QStringLiteral("abcd"));
    // The search ignores case, and the replacement is written exactly as given.
    EXPECT_EQ(u.Reemplaza(QStringLiteral("Hola hola HOLA"), QStringLiteral("hola"), QStringLiteral("chau")),
              QStringLiteral("chau chau chau"));
    EXPECT_EQ(u.ReemplazaTexto(QStringLiteral("a.b.c"), QStringLiteral("."), QStringLiteral(",")), QStringLiteral("a,b,c"));
    // Empty search text would match at each position; the input must come back unchanged.
    EXPECT_EQ(u.Reemplaza(QStringLiteral("abc"), QString(), QStringLiteral("x")), QStringLiteral("abc"));
    // Straight quotes become the look-alikes ´ and ¨, a run of line-end characters becomes one
    // blank, and the ends are trimmed.
    EXPECT_EQ(u.NormalizaTexto(QStringLiteral("  O'Brien\r\n\"x\"\t ")), QStringLiteral("O´Brien ¨x¨"));
    // Null characters count as blanks too, and two in a row leave a single one.
    EXPECT_EQ(u.NormalizaTexto(QStringLiteral("a") + QChar(0) + QChar(0) + QStringLiteral("b")), QStringLiteral("a b"));
    EXPECT_EQ(u.NormalizaDescripcion(QStringLiteral("  a   b\t\tc ")), QStringLiteral("a b c"));
    // Blanks and line ends separate words but commas do not, so "a,b" is one of the four.
    EXPECT_EQ(u.CuentaPalabras(QStringLiteral("select  a,b\nfrom t ")), 4);
    EXPECT_EQ(u.CuentaPalabras(QStringLiteral("   ")), 0);
    EXPECT_EQ(u.TextoFijo(QStringLiteral("abc   ")), QStringLiteral("abc"));
    // Fixed-length text ends at its first null character: the "x" after it is dropped, then the
    // trailing blank, while leading blanks stay.
    EXPECT_EQ(u.TextoFijo(QStringLiteral("  ab c ") + QChar(0) + QChar(0) + QStringLiteral("x")), QStringLiteral("  ab c"));
}

TEST_F(ExtUtilTest, ListsPathsAndCodes)
{
    // Items are compared without case and without the blanks around them.
    EXPECT_TRUE(u.EstaEnLista(QStringLiteral("b"), QStringLiteral("a, B ,c")));
    EXPECT_FALSE(u.EstaEnLista(QStringLiteral("d"), QStringLiteral("a,b")));
    EXPECT_TRUE(u.EstaEnLista(3, QStringList{QStringLiteral("1"), QStringLiteral("3")}));
    // An empty value is not found even though the list begins with an empty item.
    EXPECT_FALSE(u.EstaEnLista(QVariant(), QStringLiteral(",a")));

    const QString sep = QDir::separator();
    EXPECT_EQ(u.AgregaBarra(QStringLiteral("/tmp")), QStringLiteral("/tmp") + sep);
    EXPECT_EQ(u.AgregaBarra(QStringLiteral("/tmp/")), QStringLiteral("/tmp/"));
    // A backslash also counts as a closing separator, so no second one is added.
    EXPECT_EQ(u.AgregaBarra(QStringLiteral("C:\\x\\")), QStringLiteral("C:\\x\\"));
    // Adding a separator to an empty path would turn it into the root folder.
    EXPECT_EQ(u.AgregaBarra(QString()), QString());

    struct Split { const char* path; QStringList parts; };
    // The parts are folder, name without extension, extension, and full file name. The last dot
    // splits the extension, so "file.tar.gz" gives "file.tar" and "gz". A path that ends in a
    // separator has a folder and nothing else.
    const Split splits[] = {
        {"/a/b/file.tar.gz", {"/a/b", "file.tar", "gz", "file.tar.gz"}},
        {"C:\\Datos\\x.TXT", {"C:\\Datos", "x", "TXT", "x.TXT"}},
        {"noext", {"", "noext", "", "noext"}},
        {"dir/", {"dir", "", "", ""}},
    };
    for (const auto& s : splits) EXPECT_EQ(u.SeparaRuta(QString::fromUtf8(s.path)), s.parts) << s.path;
    EXPECT_EQ(u.SeparaRuta(QStringLiteral("a/b.c")).at(RutaExtension), QStringLiteral("c"));

    // Codes made of digits are padded with zeros to 8 places unless a width is given. Codes with
    // points stay as typed, and longer ones are not cut.
    EXPECT_EQ(u.EvaluaCodigo(QStringLiteral("123")), QStringLiteral("00000123"));
    EXPECT_EQ(u.EvaluaCodigo(QStringLiteral(" 123 "), 6), QStringLiteral("000123"));
    EXPECT_EQ(u.EvaluaCodigo(QStringLiteral("1.1.01")), QStringLiteral("1.1.01"));
    EXPECT_EQ(u.EvaluaCodigo(QStringLiteral("123456789")), QStringLiteral("123456789"));

    QObject plain, element;
    // The dynamic property "index" is what marks an element of a control array; a null object is
    // answered with false.
    element.setProperty("index", 2);
    EXPECT_FALSE(u.EsArregloControles(&plain));
    EXPECT_TRUE(u.EsArregloControles(&element));
    EXPECT_FALSE(u.EsArregloControles(nullptr));
}

// Codes are upper-case hexadecimal, so accents, quotes, line ends and emoji travel as plain ASCII.
TEST_F(ExtUtilTest, CodificaRoundTripsAnyText)
{
    // Removes the variable, so the result does not depend on the machine where the tests run.
    EnvScope key(kCodificaKeyVariable, QString());
    const QString texts[] = {QString(), QStringLiteral("clave"), QStringLiteral("ñandú €"),
                             QStringLiteral("O'Brien \"x\"\r\n"), QStringLiteral("\U0001F600 漢字"), QString(200, QLatin1Char('a'))};
    static const QRegularExpression hex(QStringLiteral("^[0-9A-F]*$"));
    for (const QString& t : texts) {
        const QString code = u.Codifica(t);
        EXPECT_TRUE(hex.match(code).hasMatch()) << code.toStdString();
        EXPECT_EQ(u.Decodifica(code), t);
        if (!t.isEmpty()) {
            EXPECT_NE(code, t);
        }
    }
    EXPECT_EQ(u.Codifica(QStringLiteral("clave")), u.Codifica(QStringLiteral("clave"))); // stored codes compare
    // Text that cannot be a code, through a letter outside the hexadecimal digits or an odd number
    // of digits, decodes to an empty string instead of raising an error.
    EXPECT_EQ(u.Decodifica(QStringLiteral("zz")), QString());
    EXPECT_EQ(u.Decodifica(QStringLiteral("ABC")), QString());
}

TEST_F(ExtUtilTest, CodificaKeyIsAnInstallationSetting)
{
    QString withDefault, withOther;
    {
        // The same object is used under both settings, so the variable must take effect without
        // building a new one.
        EnvScope key(kCodificaKeyVariable, QString());
        withDefault = u.Codifica(QStringLiteral("secreto"));
    }
    {
        EnvScope key(kCodificaKeyVariable, QStringLiteral("otra-clave"));
        withOther = u.Codifica(QStringLiteral("secreto"));
        EXPECT_EQ(u.Decodifica(withOther), QStringLiteral("secreto"));
        // Text coded under one setting does not read back under another, so codes already stored
        // depend on the setting staying the same.
        EXPECT_NE(u.Decodifica(withDefault), QStringLiteral("secreto"));
    }
    EXPECT_NE(withDefault, withOther);
}

// ---------------------------------------------------------------------------------------------
// Error treatment and its log

TEST(ErrorLog, LineLayout)
{
    // The date is written month first, and its one-digit parts show the zero padding.
    const QDateTime when(QDate(2024, 3, 7), QTime(9, 5, 3));
    EXPECT_EQ(ErrorLogLine(when, QStringLiteral("Rutina1"), QStringLiteral(" texto "), 5),
              QStringLiteral("03-07-2024 09:05:03 Rutina: - Rutina1 Mensaje texto Respondio : Ignorar"));
    // Without a routine the dash disappears but both blanks remain, which is why "Rutina:" is
    // followed by two.
    EXPECT_EQ(ErrorLogLine(when, QString(), QStringLiteral("m"), 2),
              QStringLiteral("03-07-2024 09:05:03 Rutina:  Mensaje m Respondio : Cancelar"));
    EXPECT_EQ(ErrorLogLine(when, QStringLiteral("R "), QStringLiteral("m"), 1),
              QStringLiteral("03-07-2024 09:05:03 Rutina: - R Mensaje m Respondio : "));
    struct Word { int answer; const char* word; };
    // Answers without a word of their own, OK (1) and unknown numbers among them, give empty text,
    // and the log line then ends after the colon.
    const Word words[] = {{4, "Reintentar"}, {5, "Ignorar"}, {3, "Abortar"}, {2, "Cancelar"}, {6, "Si"}, {7, "No"},
                          {1, ""}, {0, ""}, {99, ""}};
    for (const auto& w : words) EXPECT_EQ(ErrorAnswerWord(w.answer), QString::fromUtf8(w.word)) << w.answer;
    // The number goes in parentheses and the blanks around the description are trimmed.
    EXPECT_EQ(ErrorMessageText(ProgramError(13, QStringLiteral(" No coinciden los tipos "))),
              QStringLiteral("Ha ocurrido el Siguiente Error (13) No coinciden los tipos"));
}

TEST(ErrorTreatment, ShowsLogsAndAnswers)
{
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("KXERR.LOG"));
    ExtUtil u;
    // Names a log inside the temporary folder, so the test leaves the program's own log alone.
    u.setArchivoErrores(log);
    // Queued beforehand, because the treatment asks its question during the call.
    TestOperator().answerMsgBox(MsgBoxResult::Retry);
    const int answer = u.TratamientoErrores(ProgramError(3704, QStringLiteral("La operación no está permitida"),
                                                         QStringLiteral("ADODB.Connection")),
                                            MsgBoxStyle::AbortRetryIgnore | MsgBoxStyle::Critical,
                                            QStringLiteral("AsegurarConexion"));
    EXPECT_EQ(answer, MsgBoxResult::Retry);
    // Fatal, since reading the last entry of an empty record would be undefined behaviour.
    ASSERT_EQ(TestOperator().shown().size(), 1u);
    const auto& shown = TestOperator().shown().back();
    EXPECT_EQ(shown.text, QStringLiteral("Ha ocurrido el Siguiente Error (3704) La operación no está permitida"));
    // The title begins with the error's source, joined to the routine by a dash when there is one.
    EXPECT_EQ(shown.title, QStringLiteral("ADODB.Connection - AsegurarConexion Aviso al operador!!! - 2 "));
    EXPECT_EQ(shown.style, 18);
    // Date and time come from the clock, so the pattern fixes their shape and the rest of the line
    // word for word, including the final "\r\n".
    static const QRegularExpression line(QStringLiteral(
        "^\\d\\d-\\d\\d-\\d{4} \\d\\d:\\d\\d:\\d\\d Rutina: - AsegurarConexion Mensaje Ha ocurrido el Siguiente Error "
        "\\(3704\\) La operación no está permitida Respondio : Reintentar\r\n$"));
    EXPECT_TRUE(line.match(readAll(log)).hasMatch()) << readAll(log).toStdString();

    // A second answer is appended, without a routine, under the default buttons.
    TestOperator().answerMsgBox(MsgBoxResult::Ignore);
    EXPECT_EQ(u.TratamientoErrores(ProgramError(5, QStringLiteral("x"), QStringLiteral("Src"))), MsgBoxResult::Ignore);
    EXPECT_EQ(TestOperator().shown().back().title, QStringLiteral("Src Aviso al operador!!! - 2 "));
    // With no style given the treatment uses 18, the same value as the Abort/Retry/Ignore and
    // Critical combination passed above.
    EXPECT_EQ(TestOperator().shown().back().style, 18);
    // The file ends with a line break, which would otherwise add an empty third piece.
    const QStringList lines = readAll(log).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[1].contains(QStringLiteral(" Rutina:  Mensaje Ha ocurrido el Siguiente Error (5) x Respondio : Ignorar")));
}

TEST(ErrorTreatment, OkOnlyLogsAnEmptyAnswerAndErrorZeroDoesNothing)
{
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("KXERR.LOG"));
    ExtUtil u;
    u.setArchivoErrores(log);
    // Error number 0 means there was no error: no box, no log file, and answer 0.
    EXPECT_EQ(u.TratamientoErrores(ProgramError(0, QStringLiteral("nada"))), 0);
    EXPECT_TRUE(TestOperator().shown().empty());
    EXPECT_FALSE(QFile::exists(log));

    TestOperator().answerMsgBox(MsgBoxResult::OK);
    // OK returns 1, which has no word, so the line is still logged but with nothing after
    // "Respondio :".
    EXPECT_EQ(u.TratamientoErrores(ProgramError(9, QStringLiteral("d")), MsgBoxStyle::OKOnly, QStringLiteral("R")), 1);
    EXPECT_TRUE(readAll(log).endsWith(QStringLiteral(" Respondio : \r\n")));
}

TEST(ErrorTreatment, UnwritableLogLosesTheLineButAnswers)
{
    QTemporaryDir dir;
    ExtUtil u;
    // The log's folder lies beneath a regular file, so opening the log must fail. The operator's
    // answer still has to come back, without an exception.
    u.setArchivoErrores(unwritableFolder(dir) + QStringLiteral("/KXERR.LOG"));
    TestOperator().answerMsgBox(MsgBoxResult::Abort);
    EXPECT_EQ(u.TratamientoErrores(ProgramError(1, QStringLiteral("e"))), MsgBoxResult::Abort);
}

TEST(ErrorTreatment, LogFallsBackToTempWhenProgramFolderIsNotWritable)
{
    QTemporaryDir dir, temp;
    EnvScope tempVar("TEMP", temp.path());
    const QString blocked = unwritableFolder(dir);
    // When the program folder cannot be written, the log keeps its name and moves to the folder
    // named by TEMP.
    EXPECT_EQ(ChooseErrorLogPath(blocked), Paths::AgregaBarra(temp.path()) + QStringLiteral("KXERR.LOG"));

    // The shared treatment without a chosen file follows the same rule.
    EnvScope program("TARVEL_PROGRAM_DIR", blocked);
    ExtUtil u;
    EXPECT_EQ(u.ArchivoErrores(), Paths::AgregaBarra(temp.path()) + QStringLiteral("KXERR.LOG"));
    TestOperator().answerMsgBox(MsgBoxResult::Ignore);
    // Writes through the fallback path, which shows that the chosen file is usable and not just
    // reported.
    u.TratamientoErrores(ProgramError(7, QStringLiteral("Memoria insuficiente")), 18, QStringLiteral("Carga"));
    EXPECT_TRUE(readAll(temp.filePath(QStringLiteral("KXERR.LOG"))).contains(QStringLiteral("Respondio : Ignorar")));
}

TEST(ErrorTreatment, LogFallsBackWhenFolderIsReadOnly)
{
    // The superuser ignores permission bits, so the read-only folder below would still be writable
    // and the expectation would not hold.
    if (geteuid() == 0) GTEST_SKIP() << "root writes through permission bits";
    QTemporaryDir dir, temp;
    EnvScope tempVar("TEMP", temp.path());
    const QString ro = dir.filePath(QStringLiteral("ro"));
    QDir().mkpath(ro);
    // The owner may list and enter the folder but not create files in it.
    QFile::setPermissions(ro, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(ChooseErrorLogPath(ro), Paths::AgregaBarra(temp.path()) + QStringLiteral("KXERR.LOG"));
    // Write permission is given back before the temporary folder is removed.
    QFile::setPermissions(ro, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST(ErrorTreatment, WritableProgramFolderKeepsTheLog)
{
    QTemporaryDir dir;
    EXPECT_EQ(ChooseErrorLogPath(dir.path()), QDir(dir.path()).filePath(QStringLiteral("KXERR.LOG")));
    // An existing log in another case is the same file.
    QTemporaryDir dir2;
    // On a file system that tells case apart, ignoring this file would start a second log beside
    // it.
    QFile f(dir2.filePath(QStringLiteral("kxerr.log")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(ChooseErrorLogPath(dir2.path()), dir2.filePath(QStringLiteral("kxerr.log")));
}

TEST(SharedExtUtil, CreatedOnFirstUseAndReset)
{
    // The shared object must be the same one on repeated calls, or settings made through one
    // reference would be lost to the next.
    ExtUtil* first = &gExtUtil();
    EXPECT_EQ(first, &gExtUtil());
    gExtUtil().setArchivoErrores(QStringLiteral("/x/KXERR.LOG"));
    ResetExtUtil();
    // Compares the setting and not the address, because a new object may be placed where the old
    // one was.
    EXPECT_NE(gExtUtil().ArchivoErrores(), QStringLiteral("/x/KXERR.LOG"));
    // Leaves later tests without an object made here.
    ResetExtUtil();
}

// ---------------------------------------------------------------------------------------------
// Paths and the system helper

TEST(Paths, SeparatorsProgramFolderAndFileLookup)
{
    EXPECT_EQ(Paths::NativePath(QStringLiteral("imagenes\\thumbs0\\a.jpg")),
              QDir::toNativeSeparators(QStringLiteral("imagenes/thumbs0/a.jpg")));
    QTemporaryDir dir;
    {
        // The trailing slash must not survive: callers add their own separator to the folder.
        EnvScope program("TARVEL_PROGRAM_DIR", dir.path() + QStringLiteral("/"));
        EXPECT_EQ(Paths::CarpetaPrograma(), QDir::toNativeSeparators(dir.path()));
    }
    {
        // Without the variable a folder must still be found, and one that can be written to.
        EnvScope program("TARVEL_PROGRAM_DIR", QString());
        const QString p = Paths::CarpetaPrograma();
        EXPECT_FALSE(p.isEmpty());
        EXPECT_TRUE(Paths::IsWritableFolder(p));
    }
    QFile f(dir.filePath(QStringLiteral("consultas.qkz")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    bool found = false;
    EXPECT_EQ(Paths::FindFileNoCase(dir.path(), QStringLiteral("CONSULTAS.QKZ"), &found),
              QDir::toNativeSeparators(dir.filePath(QStringLiteral("consultas.qkz"))));
    EXPECT_TRUE(found);
    // When nothing matches, the result is the path under the requested name, with the flag false,
    // so it can still serve to create the file.
    EXPECT_EQ(Paths::FindFileNoCase(dir.path(), QStringLiteral("BASES.TXT"), &found),
              QDir::toNativeSeparators(dir.filePath(QStringLiteral("BASES.TXT"))));
    EXPECT_FALSE(found);
    EXPECT_FALSE(Paths::IsWritableFolder(unwritableFolder(dir)));
}

TEST(Paths, TemporaryFolder)
{
    QTemporaryDir a, b;
    {
        EnvScope t("TEMP", a.path() + QStringLiteral("/"));
        // Both variables are set, so the result shows that TEMP wins over TMP.
        EnvScope t2("TMP", b.path());
        EXPECT_EQ(Paths::CarpetaTemporal(), QDir::toNativeSeparators(a.path()));
    }
    {
        EnvScope t("TEMP", QString());
        EnvScope t2("TMP", b.path());
        // The system helper must give the same folder as Paths, here the second choice.
        EXPECT_EQ(ExtSistema().CarpetaTemporal(), QDir::toNativeSeparators(b.path()));
    }
    {
        EnvScope t("TEMP", QString());
        EnvScope t2("TMP", QString());
        // With neither variable set, Qt's own temporary folder is the last resort.
        EXPECT_EQ(Paths::CarpetaTemporal(), QDir::toNativeSeparators(QDir::tempPath()));
    }
}

TEST(ExtSistema, IdentityFromTheEnvironment)
{
    ExtSistema s;
    {
        EnvScope a("USERNAME", QStringLiteral("operador"));
        EXPECT_EQ(s.UsuarioEquipo(), QStringLiteral("operador"));
    }
    {
        // USERNAME comes first; USER is read once that is missing.
        EnvScope a("USERNAME", QString());
        EnvScope b("USER", QStringLiteral("otro"));
        EXPECT_EQ(s.UsuarioEquipo(), QStringLiteral("otro"));
    }
    {
        EnvScope c("COMPUTERNAME", QStringLiteral("CAJA1"));
        EXPECT_EQ(s.NombreEquipo(), QStringLiteral("CAJA1"));
    }
    EnvScope c("COMPUTERNAME", QString());
    // Without the variable the name has to come from another source and may not be empty.
    EXPECT_FALSE(s.NombreEquipo().isEmpty());
}

TEST(ExtSistema, HandsDocumentsAddressesAndProgramsOver)
{
    std::vector<ExtSistema::ShellRequest> seen;
    // The hook records requests instead of starting anything, and returning true reports them as
    // accepted. It returns the hook that was there before, kept for restoring.
    auto old = ExtSistema::SetShellHook([&](const ExtSistema::ShellRequest& r) { seen.push_back(r); return true; });
    ExtSistema s;
    EXPECT_TRUE(s.EjecutaArchivo(0, QStringLiteral("open"), QStringLiteral("\"/tmp/una planilla.xls\""), QString(),
                                 QString(), 6));
    EXPECT_TRUE(s.EjecutaArchivo(0, QStringLiteral("open"), QStringLiteral("https://example.com/search?q=a+b")));
    EXPECT_TRUE(s.EjecutaPrograma(QStringLiteral("bin\\Publicador"), {QStringLiteral("@Server=x;@DbName=y"),
                                                                      QStringLiteral("a b; rm -rf /")}));
    // A blank target is refused before it reaches the hook: four calls leave three requests.
    EXPECT_FALSE(s.EjecutaArchivo(0, QStringLiteral("open"), QStringLiteral("  ")));
    // Restored before the test ends, because the lambda refers to a local vector that would be
    // gone by the next request.
    ExtSistema::SetShellHook(std::move(old));
    ASSERT_EQ(seen.size(), 3u);
    // Quotes around a file name are removed, leaving a plain path that may contain blanks.
    EXPECT_EQ(seen[0].destino, QDir::toNativeSeparators(QStringLiteral("/tmp/una planilla.xls")));
    EXPECT_EQ(seen[0].modo, 6);
    EXPECT_FALSE(seen[0].programa);
    // An address keeps its slashes and query untouched; the path conversion applies to files.
    EXPECT_EQ(seen[1].destino, QStringLiteral("https://example.com/search?q=a+b"));
    EXPECT_TRUE(seen[2].programa);
    EXPECT_EQ(seen[2].destino, QDir::toNativeSeparators(QStringLiteral("bin/Publicador")));
    EXPECT_EQ(seen[2].argumentos.size(), 2);
    // Arguments travel as a list, so one with blanks and a semicolon arrives as a single argument
    // and is not split or read as a command.
    EXPECT_EQ(seen[2].argumentos[1], QStringLiteral("a b; rm -rf /"));
}

TEST(ExtSistema, ProgramsRunAndDocumentsOpen)
{
    QTemporaryDir dir;
    // Makes an empty file with its execute bits set and returns the full path; nothing runs it,
    // because the hook takes the request.
    const auto executable = [&](const QString& name) {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
        return f.fileName();
    };
    std::vector<ExtSistema::ShellRequest> seen;
    auto old = ExtSistema::SetShellHook([&](const ExtSistema::ShellRequest& r) { seen.push_back(r); return true; });
    ExtSistema s;
    s.EjecutaArchivo(0, QString(), executable(QStringLiteral("ODBC")), QStringLiteral("-a \"b c\""));
    s.EjecutaArchivo(0, QStringLiteral("open"), executable(QStringLiteral("planilla.xls")), QStringLiteral("-x"));
    ExtSistema::SetShellHook(std::move(old));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].programa);
    // The argument text is split at blanks, with quotes holding "b c" together as one argument.
    EXPECT_EQ(seen[0].argumentos, (QStringList{QStringLiteral("-a"), QStringLiteral("b c")}));
    // The execute bit alone does not make a program: the spreadsheet has it too and is still
    // handed over as a document.
    EXPECT_FALSE(seen[1].programa);
}

TEST(ExtSistema, RealHandOver)
{
    ExtSistema s;
    // No hook is set in this test, so the calls go to the system. A missing file must report
    // failure.
    EXPECT_FALSE(s.EjecutaArchivo(0, QStringLiteral("open"), QStringLiteral("/no/such/file.pdf")));
    EXPECT_TRUE(s.EjecutaPrograma(QStringLiteral("/bin/true")));
    EXPECT_TRUE(s.ObtieneIcono(QStringLiteral("/no/such/file.pdf")).isNull());
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("a.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // An existing file gets an icon even when it is empty; the missing one above gives a null
    // icon.
    EXPECT_FALSE(s.ObtieneIcono(f.fileName()).isNull());
}

// ---------------------------------------------------------------------------------------------
// Operator

TEST(Operator, FileFiltersInQtForm)
{
    // The input alternates description and patterns between bars. Qt wants the patterns in
    // parentheses, separated by blanks, and the pairs joined by ";;".
    EXPECT_EQ(QtFileFilter(QStringLiteral("Ingrese un nombre|*.xls")), QStringLiteral("Ingrese un nombre (*.xls)"));
    EXPECT_EQ(QtFileFilter(QStringLiteral("Imagenes|*.jpg;*.png|Todos|*.*")),
              QStringLiteral("Imagenes (*.jpg *.png);;Todos (*.*)"));
    EXPECT_EQ(QtFileFilter(QString()), QString());
    EXPECT_EQ(FirstFilterSuffix(QStringLiteral("Ingrese un nombre|*.xls")), QStringLiteral("xls"));
    // A wildcard extension offers no suffix to add to a file name.
    EXPECT_EQ(FirstFilterSuffix(QStringLiteral("Todos|*.*")), QString());
}

TEST(Operator, ReplaceableAndShortForms)
{
    auto mine = std::make_unique<ScriptedOperator>();
    // Ownership moves to SetOperator on the next line, so this pointer is valid while that
    // operator is installed and must not be used after it is replaced.
    ScriptedOperator* raw = mine.get();
    auto previous = SetOperator(std::move(mine));
    raw->answerMsgBox(MsgBoxResult::Yes).answerInput(QStringLiteral("typed"), false);
    EXPECT_EQ(MsgBox(QStringLiteral("¿Seguro?"), MsgBoxStyle::YesNo, QStringLiteral("Atencion!")), MsgBoxResult::Yes);
    bool ok = true;
    // A cancelled input returns empty text even though the script holds "typed", and the flag,
    // which starts as true, must be cleared.
    EXPECT_EQ(InputBox(QStringLiteral("Dato"), QString(), QString(), &ok), QString());
    EXPECT_FALSE(ok);
    EXPECT_EQ(raw->shown().size(), 2u);
    SetOperator(std::move(previous));
    // The earlier operator is back, which later tests need for their scripted answers.
    EXPECT_EQ(&Operator(), static_cast<OperatorInterface*>(&TestOperator()));
}

TEST(Operator, QtMessageBoxCaptionsAndAnswers)
{
    QtOperator op;
    QStringList captions;
    QString defaultCaption;
    // Answers the box as soon as it is up: the button "Reintentar".
    std::function<void(int)> answer = [&](int tries) {
        // The box may not be up when the timer first fires, so the search repeats after 10 ms, up
        // to 200 times or about two seconds. The count is captured by value because the parameter
        // is gone by then.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            if (tries < 200) QTimer::singleShot(10, [&, tries] { answer(tries + 1); });
            return;
        }
        // Captions are collected before the click, while the box is still open.
        for (auto* b : box->buttons()) captions << b->text();
        if (box->defaultButton()) defaultCaption = box->defaultButton()->text();
        for (auto* b : box->buttons())
            if (b->text() == QStringLiteral("Reintentar")) b->click();
    };
    // Runs inside the box's own event loop, because the call that follows blocks until a button is
    // pressed.
    QTimer::singleShot(0, [&] { answer(0); });
    const int result = op.msgBox(QStringLiteral("Error"), MsgBoxStyle::AbortRetryIgnore | MsgBoxStyle::Critical |
                                                              MsgBoxStyle::DefaultButton2, QStringLiteral("T"));
    EXPECT_EQ(result, MsgBoxResult::Retry);
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Anular"), QStringLiteral("Reintentar"), QStringLiteral("Omitir")}));
    // DefaultButton2 selects the second button in the order shown, here "Reintentar".
    EXPECT_EQ(defaultCaption, QStringLiteral("Reintentar"));
}

// The real print preview offers its way on beside its tools: "Continuar" clicked goes on; "Cancelar",
// Escape or its window closed goes back. The pages are drawn for it either way.
TEST(Operator, QtPreviewGoesOnOnlyByContinuar)
{
    QtOperator op;
    const struct {
        const char* accion; // "continuar", "cancelar", "escape"
        bool sigue;
    } casos[] = {{"continuar", true}, {"cancelar", false}, {"escape", false}};
    for (const auto& c : casos) {
        int dibujadas = 0;
        std::function<void(int)> responde = [&](int intentos) {
            // Looks for a dialog in general, since the preview is not a message box, and waits up
            // to about five seconds for it.
            auto* vista = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!vista) {
                if (intentos < 500) QTimer::singleShot(10, [&, intentos] { responde(intentos + 1); });
                return;
            }
            const QString accion = QString::fromLatin1(c.accion);
            if (accion == "escape") {
                QTest::keyClick(vista, Qt::Key_Escape);
                return;
            }
            // Finds the button by its caption, among the tool buttons that sit beside the
            // preview's own.
            for (QToolButton* b : vista->findChildren<QToolButton*>())
                if (b->text() == (accion == "continuar" ? QStringLiteral("Continuar") : QStringLiteral("Cancelar"))) {
                    QTest::mouseClick(b, Qt::LeftButton);
                    return;
                }
            ADD_FAILURE() << "no button for " << c.accion;
            // Closes the preview when no button matched, so that the test ends with a failure
            // instead of waiting for ever.
            vista->reject();
        };
        QTimer::singleShot(0, [&] { responde(0); });
        // The callback draws on the device it receives. The painter is local, so it finishes
        // before the callback returns.
        const bool sigue = op.printPreview(QStringLiteral("Vista"), [&](QPagedPaintDevice* d) {
            ++dibujadas;
            QPainter p(d);
            p.drawText(QPointF(10, 10), QStringLiteral("hoja"));
        });
        EXPECT_EQ(sigue, c.sigue) << c.accion;
        // Checked as "at least once", because a preview may ask for its pages more than one time.
        EXPECT_GT(dibujadas, 0) << c.accion;
    }
}

// From the keyboard: Escape answers an Abort/Retry/Ignore box as Abort, and a question whose default
// is its second button opens with that button focused, so that Enter answers it.
TEST(Operator, QtBoxesAnsweredFromTheKeyboard)
{
    QWidget ventana;
    ventana.show();
    ventana.activateWindow();
    // Keyboard tests need a window that is really active, or the keys would have nowhere to go.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&ventana));
    // One list of keys for each expected box, in the order in which the boxes open.
    CajasReales cajas({{Qt::Key_Escape}, {Qt::Key_Return}, {Qt::Key_Escape}});
    EXPECT_EQ(MsgBox(QStringLiteral("Error"), MsgBoxStyle::AbortRetryIgnore | MsgBoxStyle::Critical, QStringLiteral("T")),
              MsgBoxResult::Abort);
    EXPECT_EQ(MsgBox(QStringLiteral("¿Borra?"), MsgBoxStyle::YesNo | MsgBoxStyle::Question | MsgBoxStyle::DefaultButton2,
                     QStringLiteral("T")),
              MsgBoxResult::No);
    EXPECT_EQ(MsgBox(QStringLiteral("Aviso"), MsgBoxStyle::OKOnly, QStringLiteral("T")), MsgBoxResult::OK);
    ASSERT_EQ(cajas.cajas.size(), 3u);
    // Focus is checked apart from the answer: Enter gives "No" because the second button holds the
    // focus when the box opens.
    EXPECT_EQ(cajas.cajas[1].enfocado, QStringLiteral("No"));
    for (const CajasReales::Caja& c : cajas.cajas) EXPECT_TRUE(c.cerroConLaTecla) << qPrintable(c.texto);
}

// Escape answers every question with its safe choice, on the box and on the box over a list:
// Cancel where offered, Abort on Abort/Retry/Ignore, No on Yes/No (whatever its default), OK on a
// plain box; a question whose No would end the program (a lost connection) answers its default.
TEST(Operator, EscapeAnswersEveryQuestionWithItsSafeChoice)
{
    QWidget ventana;
    ventana.show();
    ventana.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&ventana));
    struct Caso {
        int estilo, respuesta;
    };
    // The two Yes/No rows differ in their default yet both give No, so Escape does not simply
    // press the default button. EscapeIsDefault is the exception and gives Yes, the first button.
    const Caso casos[] = {
        {MsgBoxStyle::OKOnly, MsgBoxResult::OK},
        {MsgBoxStyle::OKCancel, MsgBoxResult::Cancel},
        {MsgBoxStyle::AbortRetryIgnore | MsgBoxStyle::DefaultButton2, MsgBoxResult::Abort},
        {MsgBoxStyle::YesNoCancel, MsgBoxResult::Cancel},
        {MsgBoxStyle::YesNo, MsgBoxResult::No},
        {MsgBoxStyle::YesNo | MsgBoxStyle::DefaultButton2, MsgBoxResult::No},
        {MsgBoxStyle::RetryCancel, MsgBoxResult::Cancel},
        {MsgBoxStyle::YesNo | MsgBoxStyle::EscapeIsDefault, MsgBoxResult::Yes},
    };
    for (bool lista : {false, true}) {
        // Built anew for the plain box and for the box over a list, with one Escape for each case,
        // so the record of boxes starts empty both times.
        CajasReales cajas(std::vector<std::vector<Qt::Key>>(std::size(casos), {Qt::Key_Escape}));
        for (const Caso& c : casos) {
            // Adds the style to failure messages, since the cases share the same question text.
            SCOPED_TRACE(c.estilo);
            const int r = lista ? Operator().msgBoxLista(QStringLiteral("¿Sigue?"), {QStringLiteral("1"), QStringLiteral("2")},
                                                         c.estilo | MsgBoxStyle::Question, QStringLiteral("T"))
                                : MsgBox(QStringLiteral("¿Sigue?"), c.estilo | MsgBoxStyle::Question, QStringLiteral("T"));
            EXPECT_EQ(r, c.respuesta) << (lista ? "over a list" : "a box");
        }
        // A smaller count would mean that some question was answered without opening a box.
        ASSERT_EQ(cajas.cajas.size(), std::size(casos));
        for (const CajasReales::Caja& c : cajas.cajas) EXPECT_TRUE(c.cerroConLaTecla) << (lista ? "over a list" : "a box");
    }
}

// A box that only tells and may come with nobody at the station (the sender's): answered at once,
// it holds no window and takes no key from the one being typed in; the same text opens no second
// box; it goes when its cause passes.
TEST(Operator, AModelessBoxHoldsNoWindowAndGoesWhenItsCausePasses)
{
    // Installs the operator that opens real windows and keeps the previous one for the end of the
    // test.
    auto antes = SetOperator(std::make_unique<QtOperator>());
    QLineEdit campo;
    campo.show();
    campo.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&campo));
    campo.setFocus();
    const QString texto = QStringLiteral("No se pudo conectar al Punto de ventas Local 1");
    // Returns at once with OK while the box stays on screen; nobody has to press anything.
    EXPECT_EQ(MsgBox(texto, MsgBoxStyle::Information | MsgBoxStyle::Modeless, QStringLiteral("Aviso")), MsgBoxResult::OK);
    EXPECT_EQ(MsgBox(texto, MsgBoxStyle::Information | MsgBoxStyle::Modeless, QStringLiteral("Aviso")), MsgBoxResult::OK);
    // Lets the windows finish appearing before they are counted.
    QCoreApplication::processEvents();
    int vistas = 0;
    // Counts visible boxes with this text: two calls with the same text must leave one.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<QMessageBox*>(w); m && m->isVisible() && m->text() == texto) ++vistas;
    EXPECT_EQ(vistas, 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The keys go to whichever widget holds the focus. If the box had taken it, the field would
    // stay empty.
    QTest::keyClicks(QApplication::focusWidget(), "12");
    EXPECT_EQ(campo.text(), "12");
    // The box is identified by its text, so the cause that opened it must pass the same text to
    // close it.
    CloseToldBox(texto);
    QCoreApplication::processEvents();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* m = qobject_cast<QMessageBox*>(w)) {
            // A closed box may still exist as a hidden widget, so the check is on visibility and
            // not on existence.
            EXPECT_FALSE(m->isVisible() && m->text() == texto);
        }
    }
    // Gives the scripted operator back to the tests that follow.
    SetOperator(std::move(antes));
}

} // namespace test_extutil
