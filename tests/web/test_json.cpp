#include <QLocale>
#include <QString>

#include <gtest/gtest.h>

#include "Currency.h"
#include "Decimal.h"
#include "LocaleOperador.h"
#include "JSON.h"
#include "Operator.h"
#include "ProgramError.h"
#include "ScriptedOperator.h"
#include "cJSONScript.h"
#include "cStringBuilder.h"

namespace test_json {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kMismatch = QStringLiteral("Type mismatch");
const QString kDuplicate = QStringLiteral("This key is already associated with an element of this collection");

QString errors() { return JSON::ObtieneErroresJson(); }

// ---- Decimal --------------------------------------------------------------------------------

TEST(Decimal, ParsesAndWritesExactly)
{
    struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"1", "1"},
        {"2.5", "2.5"},
        {"-3e2", "-300"},
        {"007", "7"},
        {"2.50", "2.5"},
        {"+0.0", "0"},
        {"-0", "0"},
        {".5", "0.5"},
        {"5.", "5"},
        {"1E-3", "0.001"},
        {"0.1234567890123456789012345678", "0.1234567890123456789012345678"},
        {"0.12345678901234567890123456785", "0.1234567890123456789012345678"}, // tie to even
        {"0.12345678901234567890123456775", "0.1234567890123456789012345678"},
        {"79228162514264337593543950335", "79228162514264337593543950335"},
        {"7.9228162514264337593543950335", "7.9228162514264337593543950335"},
        {"1e-40", "0"},
        {"123456789012345678901234567.891", "123456789012345678901234567.89"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Decimal::parse(QString::fromLatin1(c.in)).toString().toStdString(), c.out) << c.in;
}

TEST(Decimal, RejectsWhatIsNoNumber)
{
    for (const char* in : {"", "-", ".", "1.2.3", "1e", "1e+", "+-1", "1-", "abc", "1 2"}) {
        Decimal d;
        EXPECT_EQ(Decimal::tryParse(QString::fromLatin1(in), d), ErrNumber::TypeMismatch) << in;
    }
    Decimal d;
    EXPECT_EQ(Decimal::tryParse(u"79228162514264337593543950336", d), ErrNumber::Overflow);
    EXPECT_EQ(Decimal::tryParse(u"1e29", d), ErrNumber::Overflow);
    EXPECT_THROW(Decimal::parse(u"x"), ProgramError);
}

TEST(Decimal, Arithmetic)
{
    const auto D = [](const char* s) { return Decimal::parse(QString::fromLatin1(s)); };
    EXPECT_EQ((D("10") / D("3")).toString(), "3.3333333333333333333333333333");
    EXPECT_EQ((D("1") / D("3")).toString(), "0.3333333333333333333333333333");
    EXPECT_EQ((D("100") / D("3")).toString(), "33.333333333333333333333333333");
    EXPECT_EQ((D("1") / D("0.5")).toString(), "2");
    EXPECT_EQ((D("0.1") + D("0.2")).toString(), "0.3");
    EXPECT_EQ((D("1.5") - D("2.25")).toString(), "-0.75");
    EXPECT_EQ((D("1.1") * D("1.1")).toString(), "1.21");
    EXPECT_EQ((D("0.0000000000000001") * D("0.0000000000000001")).toString(), "0");
    EXPECT_EQ((D("79228162514264337593543950335") + D("0.4")).toString(), "79228162514264337593543950335");
    EXPECT_THROW(D("79228162514264337593543950335") + D("1"), ProgramError);
    EXPECT_THROW(D("1e28") * D("10"), ProgramError);
    EXPECT_THROW(D("1") / D("0"), ProgramError);
    EXPECT_TRUE(D("2.50") == D("2.5"));
    EXPECT_TRUE(D("-1") < D("0.5"));
    EXPECT_TRUE(D("10") > D("9"));
    EXPECT_EQ(D("2.5").toLong(), 2);
    EXPECT_EQ(D("3.5").toLong(), 4);
    EXPECT_EQ(D("-2.5").toLong(), -2);
    EXPECT_THROW(D("2147483648").toLong(), ProgramError);
    EXPECT_EQ(D("-2147483648").toLong(), -2147483647 - 1);
    EXPECT_EQ(D("12.34565").toCurrency(), Currency::fromRaw(123456));
    EXPECT_EQ(D("-12.34575").toCurrency(), Currency::fromRaw(-123458));
    EXPECT_DOUBLE_EQ(D("2.5").toDouble(), 2.5);
    {
        // Not through the process locale, which would read "2.5" as 2 under a comma-decimal one.
        LocaleOperador es;
        EXPECT_DOUBLE_EQ(D("2.5").toDouble(), 2.5);
        EXPECT_DOUBLE_EQ(D("-1234.0625").toDouble(), -1234.0625);
    }
    EXPECT_EQ(Decimal::fromCurrency(Currency::fromRaw(12345)).toString(), "1.2345");
}

// ---- the reader ---------------------------------------------------------------------------

TEST(JsonReader, TextsThatAreNoObjectOrListGiveNothing)
{
    for (const char* in : {"", "   ", "12", "abc", "\"x\"", "/* only a comment */"}) {
        const JsonValue v = JSON::ParseJson(QString::fromLatin1(in));
        EXPECT_TRUE(v.isNothing()) << in;
        EXPECT_EQ(errors(), "Invalid JSON") << in;
    }
    EXPECT_FALSE(JSON::ParseJson("{}").isNothing());
    EXPECT_EQ(errors(), "");
}

TEST(JsonReader, ReadsAPlainReply)
{
    const JsonValue v = JSON::ParseJson(QStringLiteral(
        R"({"data":{"description":"Yerba 1kg","price":1234.50,"stock":true,"tags":["a","b"],"none":null},"count":2})"));
    EXPECT_EQ(errors(), "");
    ASSERT_TRUE(v.isObject());
    EXPECT_EQ(v.keys(), (QStringList{"data", "count"}));
    const JsonValue data = v.item("data");
    EXPECT_EQ(data.keys(), (QStringList{"description", "price", "stock", "tags", "none"}));
    EXPECT_EQ(data.item("description").text(), "Yerba 1kg");
    EXPECT_EQ(data.item("price").toCurrency(), Currency::fromRaw(12345000));
    EXPECT_TRUE(data.item("stock").toBool());
    EXPECT_TRUE(data.item("none").isNull());
    EXPECT_TRUE(data.item("missing").isEmpty());
    EXPECT_EQ(data.item("missing").toText(), "");
    EXPECT_TRUE(data.exists("none"));
    EXPECT_FALSE(data.exists("Description")) << "names compare exactly";
    ASSERT_EQ(data.item("tags").count(), 2);
    EXPECT_EQ(data.item("tags").item(1).text(), "a");
    EXPECT_EQ(data.item("tags").item(2).text(), "b");
    EXPECT_THROW(data.item("tags").item(3), ProgramError);
    EXPECT_EQ(v.item("count").toLong(), 2);
}

TEST(JsonReader, LenientForms)
{
    struct {
        const char* in;
    } cases[] = {
        {"{a:'x' b:2}"},
        {"{a:'x' // line comment\n b:2}"},
        {"{a:'x' /* block\n comment */ b:2}"},
        {"({'a':'x',\"b\":2})"},
        {"{ \"a\" : \"x\" , \"b\" : 2 } trailing text"},
        {"{,a:'x',b:2}"},
        {"{a:'x' * b:2}"},
    };
    for (const auto& c : cases) {
        const JsonValue v = JSON::ParseJson(QString::fromLatin1(c.in));
        EXPECT_EQ(errors(), "") << c.in;
        EXPECT_EQ(v.item("a").text(), "x") << c.in;
        EXPECT_EQ(v.item("b").number().toString(), "2") << c.in;
        EXPECT_EQ(v.count(), 2) << c.in;
    }
    EXPECT_EQ(JSON::ParseJson("({'a':1})").item("a").toLong(), 1);
    const JsonValue names = JSON::ParseJson("{'first name':1, \"x:y\":2}");
    EXPECT_EQ(names.keys(), (QStringList{"firstname", "x:y"}));
    // A single "/" followed by a letter ends a line comment there: the letter is a name.
    const JsonValue slash = JSON::ParseJson("{a:1 // note /b:2\n}");
    EXPECT_EQ(slash.keys(), (QStringList{"a", "b"}));
    // Two stars before the slash do not end a block comment; the rest of the text is comment.
    const JsonValue stars = JSON::ParseJson("{a:1 /* x **/ b:2 }");
    EXPECT_EQ(stars.keys(), QStringList{"a"});
    EXPECT_TRUE(errors().startsWith("Missing '}': "));
}

TEST(JsonReader, TextEscapes)
{
    struct {
        const char* in;
        QString value;
    } cases[] = {
        {R"(["\u0041"])", "A"},
        {R"(["\q"])", "q"},
        {R"(["\'"])", "'"},
        {R"(['\"'])", "\""},
        {R"(["a'b:c,d"])", "a'b:c,d"},
        {R"(['a"b'])", "a\"b"},
        {R"(["\b\f\n\r\t\/\\"])", "\b\f\n\r\t/\\"},
        {R"(["\u00e1\u00F1"])", QString::fromUtf8("\u00e1\u00f1")},
        {R"(["\ud83d\ude00"])", QString::fromUtf8("\U0001F600")},
        {R"(["\u12xx"])", QString(QChar(0x12))},
        {R"(["\u00zzx"])", QString(QChar(0)) + "x"},
        {R"([""])", ""},
    };
    for (const auto& c : cases) {
        const JsonValue v = JSON::ParseJson(QString::fromUtf8(c.in));
        EXPECT_EQ(errors(), "") << c.in;
        ASSERT_EQ(v.count(), 1) << c.in;
        EXPECT_EQ(v.item(1).text(), c.value) << c.in;
    }
    // Not closed at the end of the text: what was read, and no error line for it.
    const JsonValue open = JSON::ParseJson("[\"abc");
    EXPECT_EQ(open.item(1).text(), "abc");
    EXPECT_EQ(errors(), "Missing ']': [\"abc" + kCrLf);
}

TEST(JsonReader, NumbersAreExactDecimals)
{
    {
        QLocale saved;
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
        const JsonValue v = JSON::ParseJson("[1, 2.5, -3e2, 007, 0.1234567890123456789012345678, 1.5E+3]");
        QLocale::setDefault(saved);
        EXPECT_EQ(errors(), "");
        ASSERT_EQ(v.count(), 6);
        const char* expected[] = {"1", "2.5", "-300", "7", "0.1234567890123456789012345678", "1500"};
        for (int i = 0; i < 6; ++i) {
            EXPECT_TRUE(v.item(i + 1).isNumber());
            EXPECT_EQ(v.item(i + 1).number().toString().toStdString(), expected[i]);
        }
    }
    const JsonValue big = JSON::ParseJson("{a:1e40}");
    EXPECT_EQ(big.count(), 0);
    EXPECT_EQ(errors(), "Overflow: a" + kCrLf);
}

TEST(JsonReader, FailureTable)
{
    struct {
        const char* in;
        QString errors;
        QStringList keys; // of the top-level object, or the text of each list element
    } cases[] = {
        {"{a:1,a:2}", kDuplicate + ": a" + kCrLf, {"a"}},
        {"{a:}", kMismatch + ": a" + kCrLf, {}},
        {"{a: tru}", "Invalid Boolean at position 5 : tru}" + kCrLf + "Missing '}': {a: tru}" + kCrLf, {"a", "tru}"}},
        {"{a: nul, b:1}", "Invalid null value at position 5 : nul, b:1}" + kCrLf, {"a", "nul,b"}},
        {"[tru]", "Invalid Boolean at position 2 : tru]" + kCrLf, {"False"}},
        {"[1,]", kMismatch + ": ]" + kCrLf, {"1"}},
        {"{a:1,}", "Missing '}': {a:1,}" + kCrLf, {"a", "}"}},
        {"{'a' 1}", "Invalid Key at position 6 : a" + kCrLf, {"a"}},
        {"{a:'x'", "Missing '}': {a:'x'" + kCrLf, {"a"}},
        {"{a:12", "Missing '}': {a:12" + kCrLf, {"a"}},
        {"[1,", "Missing ']': [1," + kCrLf, {"1", ""}},
        {"[1 2 3", "Missing ']': [1 2 3" + kCrLf, {"1", "2", ""}},
        {"{\"key\":[1,2,3,4,5,6,7,8,9,10,11,12,13", "Missing ']': ,6,7,8,9,10,11,12,13" + kCrLf + "Missing '}': ,6,7,8,9,10,11,12,13" + kCrLf,
         {"key"}},
        {"[1.2.3, 4]", kMismatch + ": , 4]" + kCrLf, {}},
        {"[{a:}, 2]", kMismatch + ": a" + kCrLf + kMismatch + ": }, 2]" + kCrLf, {""}},
        {"{x:{a:},b:1}", kMismatch + ": a" + kCrLf, {"x"}},
    };
    for (const auto& c : cases) {
        const JsonValue v = JSON::ParseJson(QString::fromLatin1(c.in));
        EXPECT_EQ(errors().toStdString(), c.errors.toStdString()) << c.in;
        QStringList got;
        if (v.isObject())
            got = v.keys();
        else
            for (const JsonValue& e : v.list()->items())
                got << (e.isObject() ? QString() : e.toText());
        EXPECT_EQ(got, c.keys) << c.in;
    }
    const JsonValue tru = JSON::ParseJson("{a: tru}");
    EXPECT_TRUE(tru.item("a").isBoolean());
    EXPECT_FALSE(tru.item("a").boolean());
    EXPECT_TRUE(tru.item("tru}").isEmpty());
    EXPECT_TRUE(JSON::ParseJson("{a:12").item("a").isEmpty());
    EXPECT_EQ(JSON::ParseJson("{a:1,a:2}").item("a").toLong(), 1);
    // Upper-case words are not recognised: they are read as numbers.
    JSON::ParseJson("[TRUE]");
    EXPECT_EQ(errors(), kMismatch + ": TRUE]" + kCrLf);
}

TEST(JsonReader, ErrorTextBelongsToTheLastCall)
{
    JSON::ParseJson("{a:}");
    EXPECT_FALSE(errors().isEmpty());
    JSON::ParseJson("[]");
    EXPECT_EQ(errors(), "");
    EXPECT_EQ(JSON::gErrorJson, "");
}

TEST(JsonReader, NestingIsLimited)
{
    const auto nested = [](int depth) { return QString(depth, u'[') + "1" + QString(depth, u']'); };
    JsonValue v = JSON::ParseJson(nested(JSON::MaxNesting));
    EXPECT_EQ(errors(), "");
    for (int i = 1; i < JSON::MaxNesting; ++i)
        v = v.item(1);
    EXPECT_EQ(v.item(1).toLong(), 1);

    JSON::ParseJson(nested(JSON::MaxNesting + 1));
    EXPECT_TRUE(errors().startsWith("Nesting deeper than 1000 levels: [1]]]]")) << errors().left(80).toStdString();

    const QString objects = QString("{a:").repeated(5000) + "1" + QString(5000, u'}');
    JSON::ParseJson(objects);
    EXPECT_TRUE(errors().startsWith("Nesting deeper than 1000 levels: a" + kCrLf));

    // Far deeper than any stack: read without a crash.
    JSON::ParseJson(QString(200000, u'['));
    EXPECT_FALSE(errors().isEmpty());
}

TEST(JsonReader, ErrorTextIsBounded)
{
    // Every invalid word quotes the rest of the text; the error text stops growing.
    const QString hostile = "{" + QString("a:t ").repeated(100000) + "}";
    JSON::ParseJson(hostile);
    EXPECT_LE(errors().size(), JSON::MaxErrorText + hostile.size() + 100);
}

TEST(JsonReader, ManyMembersStayInReadingOrder)
{
    QString text = "{";
    for (int i = 0; i < 300; ++i)
        text += QString("k%1:%1,").arg(299 - i);
    text += "k5:0}";
    const JsonValue v = JSON::ParseJson(text);
    EXPECT_EQ(v.count(), 300);
    EXPECT_EQ(v.keys().first(), "k299");
    EXPECT_EQ(v.keys().last(), "k0");
    EXPECT_EQ(v.item("k17").toLong(), 17);
    EXPECT_EQ(errors(), kDuplicate + ": k5" + kCrLf);
}

TEST(JsonObject, DictionaryOperations)
{
    JsonObject o;
    o.add("a", JsonValue(QStringLiteral("x")));
    EXPECT_THROW(o.add("a", JsonValue(true)), ProgramError);
    o.setItem("a", JsonValue(true));
    o.setItem("b", JsonValue::null());
    EXPECT_EQ(o.count(), 2);
    EXPECT_TRUE(o.item("a").boolean());
    EXPECT_EQ(o.keys(), (QStringList{"a", "b"}));
}

// ---- string builder -----------------------------------------------------------------------

long errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const ProgramError& e) {
        return e.number();
    }
    return 0;
}

TEST(cStringBuilder, GrowsByWholeSteps)
{
    cStringBuilder b;
    EXPECT_EQ(b.Length(), 0);
    EXPECT_EQ(b.Capacity(), 0);
    EXPECT_EQ(b.ChunkSize(), 8192);
    EXPECT_EQ(b.toString(), "");
    b.Append("abc");
    EXPECT_EQ(b.Length(), 3);
    EXPECT_EQ(b.Capacity(), 8192);
    cStringBuilder big;
    big.Append(QString(8193, u'x'));
    EXPECT_EQ(big.Capacity(), 16384);
    big.Clear();
    EXPECT_EQ(big.Capacity(), 0);
    EXPECT_EQ(big.ChunkSize(), 8192);
    b.AppendNL("");
    EXPECT_EQ(b.toString(), "abc\r\n");
    b.AppendByVal("d");
    EXPECT_EQ(b.toString(), "abc\r\nd");
    b.ChunkSize(4);
    EXPECT_EQ(b.ChunkSize(), 4);
    EXPECT_EQ(errorOf([&] { b.ChunkSize(0); }), 5);
    EXPECT_EQ(b.ChunkSize(), 4);
}

TEST(cStringBuilder, InsertRemoveFind)
{
    struct {
        int index;
        const char* result;
        long error;
    } inserts[] = {{0, "xabc", 0}, {3, "abcx", 0}, {1, "axbc", 0}, {4, "abc", 9}, {-1, "abc", 9}};
    for (const auto& c : inserts) {
        cStringBuilder b;
        b.Append("abc");
        EXPECT_EQ(errorOf([&] { b.Insert(c.index, "x"); }), c.error);
        EXPECT_EQ(b.toString().toStdString(), c.result);
    }
    struct {
        int index, len;
        const char* result;
        long error;
    } removes[] = {{1, 1, "ac", 0}, {2, 2, "abc", 9}, {0, 3, "", 0}, {-1, 1, "abc", 9}, {0, -1, "abc", 9}};
    for (const auto& c : removes) {
        cStringBuilder b;
        b.Append("abc");
        EXPECT_EQ(errorOf([&] { b.Remove(c.index, c.len); }), c.error);
        EXPECT_EQ(b.toString().toStdString(), c.result);
        EXPECT_EQ(b.Capacity(), 8192);
    }
    cStringBuilder b;
    b.Append("abc");
    EXPECT_EQ(b.Find("c", 0, 0), 3);
    EXPECT_EQ(b.Find("C", 0, 1), 3);
    EXPECT_EQ(b.Find("C", 0, 0), 0);
    EXPECT_EQ(b.Find("b", 3, 0), 0);
    EXPECT_EQ(b.Find("c ", 0, 0), 0) << "a match into the spare capacity is none";
    b.InsertByVal(0, "ab");
    EXPECT_EQ(b.toString(), "ababc");
    EXPECT_EQ(b.Find("ab", 2, 0), 3);
    b.TheString("hello");
    EXPECT_EQ(b.toString(), "hello");
    EXPECT_EQ(b.Capacity(), 8192);
    b.TheString("");
    EXPECT_EQ(b.Capacity(), 0);
}

TEST(cStringBuilder, HeapMinimizeKeepsOneStep)
{
    cStringBuilder b;
    b.Append(QString(20000, u'y'));
    EXPECT_EQ(b.Capacity(), 24576);
    b.Remove(0, 19000);
    b.HeapMinimize();
    EXPECT_EQ(b.Capacity(), 8192);
    EXPECT_EQ(b.toString(), QString(1000, u'y'));
    b.HeapMinimize();
    EXPECT_EQ(b.Capacity(), 8192);
}

// ---- script evaluator -----------------------------------------------------------------------

class ScriptTest : public ::testing::Test {
protected:
    cJSONScript script;
};

TEST_F(ScriptTest, StepsAndTheirOutput)
{
    struct {
        const char* json;
        const char* out;
    } cases[] = {
        {"[]", ""},
        {R"(["a", null])", "anull"},
        {R"(["a", "b"])", "ab"},
        {R"([[["x", ["y"]], null]])", "xynull"},
        {R"([{"price": {"a": 1, "b": 2}}])", "<%PRICE(1,2)%>"},
        {R"([{"price": "x"}])", "<%PRICE(x)%>"},
        {R"([{"price": {}}])", "<%PRICE()%>"},
        {R"([{"Return": "r"}, {"return": "s"}])", "rs"},
        {R"([{"if": {"value1": "ABC", "value2": "abc", "type": "eq", "true": "T", "false": "F"}}])", "T"},
        {R"([{"if": {"value1": "b", "value2": "a", "type": "GT", "true": "T", "false": "F"}}])", "T"},
        {R"([{"if": {"value1": "10", "value2": "9", "type": "gt", "true": "T", "false": "F"}}])", "F"},
        {R"([{"if": {"value1": "a", "value2": "a", "type": "lte", "true": "T", "false": "F"}}])", "T"},
        {R"([{"if": {"value1": "a", "value2": "a", "type": "other", "true": "T", "false": "F"}}])", "F"},
        {R"([{"switch": {"default": "d", "case": "B", "items": [{"case": "a", "return": "1"}, {"case": "b", "return": "2"}, {"case": "b", "return": "3"}]}}])",
         "2"},
        {R"([{"switch": {"default": "d", "case": "z", "items": []}}])", "d"},
        {R"([{"get": {"name": "never", "default": "dflt"}}])", "dflt"},
        {R"([{"set": {"name": "n", "value": "x"}}, "-", {"get": {"name": "n", "default": "d"}}])", "-x"},
        {R"([{"set": {"name": "n", "value": {"return": "v"}}, "get": {"name": "n"}}])", "v"},
        {R"([{"price": {"a": 2.5, "b": true}}])", "<%PRICE(2.5,True)%>"},
        {R"({"only": "one"})", "<%ONLY(one)%>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(script.Eval(QString::fromUtf8(c.json)).toStdString(), c.out) << c.json;
    EXPECT_TRUE(TestOperator().shown().empty());
}

TEST_F(ScriptTest, VariablesCarryOverBetweenEvals)
{
    script.Eval(R"([{"set": {"name": "n", "value": "kept"}}])");
    EXPECT_EQ(script.Eval(R"([{"get": {"name": "n"}}])"), "kept");
    EXPECT_EQ(cJSONScript().Eval(R"([{"get": {"name": "n"}}])"), "");
}

TEST_F(ScriptTest, ReaderProblemsStopTheScript)
{
    TestOperator().answerMsgBox(MsgBoxResult::OK).answerMsgBox(MsgBoxResult::OK);
    EXPECT_EQ(script.Eval(R"("just text")"), "");
    EXPECT_EQ(script.Eval(R"(["a", {'alert' {"message": "m"}}])"), "");
    ASSERT_EQ(TestOperator().shown().size(), 2u);
    EXPECT_EQ(TestOperator().shown()[0].text, "Invalid JSON");
    EXPECT_EQ(TestOperator().shown()[0].title, "Parser Error");
    EXPECT_EQ(TestOperator().shown()[0].style, MsgBoxStyle::Exclamation);
    EXPECT_EQ(TestOperator().shown()[1].text, "Invalid Key at position 16 : alert\r\n");
}

TEST_F(ScriptTest, AlertAndInput)
{
    QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    TestOperator().answerMsgBox(MsgBoxResult::OK).answerInput("typed").answerInput("", false);
    EXPECT_EQ(script.Eval(R"([{"alert": {"message": 2.5, "title": "T"}}, "after"])"), "after");
    EXPECT_EQ(script.Eval(R"([{"input": {"prompt": "P", "title": "T", "default": "D"}}])"), "typed");
    EXPECT_EQ(script.Eval(R"([{"input": {"prompt": "P"}}])"), "");
    QLocale::setDefault(saved);
    const auto& shown = TestOperator().shown();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].text, "2.5");
    EXPECT_EQ(shown[0].title, "T");
    EXPECT_EQ(shown[0].style, MsgBoxStyle::Information);
    EXPECT_EQ(shown[1].kind, "input");
    EXPECT_EQ(shown[1].text, "P");
}

TEST_F(ScriptTest, ScriptErrorsLeaveEval)
{
    for (const char* json : {R"(["a", true])", R"([1])", R"([{"alert": "no object"}])", R"([{"set": 5}])",
                             R"([{"switch": {"items": "no list"}}])", R"([{"get": null}])"}) {
        EXPECT_THROW(script.Eval(QString::fromUtf8(json)), ProgramError) << json;
        EXPECT_EQ(script.nivelAnidamiento(), 0) << json;
    }
}

TEST_F(ScriptTest, NestingIsLimited)
{
    const auto nested = [](int depth) { return QString(depth, u'[') + "\"x\"" + QString(depth, u']'); };
    EXPECT_EQ(script.Eval(nested(41)), "x");
    EXPECT_EQ(script.Eval(nested(42)), "ERROR: Nesting level exceeded.");
    EXPECT_EQ(script.Eval("[" + nested(60) + ", \"after\"]"), "ERROR: Nesting level exceeded.after");
    EXPECT_EQ(script.nivelAnidamiento(), 0);
}

// ---- inputs found by fuzzing the reader; each must end with some tree and error text ----------

TEST(JsonReader, FuzzRegressions)
{
    static const char* const inputs[] = {
        "[", "{", "[[[[[[[[", "{{{{{{", "{:", "{:::::", "[\\", "[\"\\", "[\"\\u", "['\\u00", "[/", "[/*", "[*/",
        "{\"a\"", "{\"a\":", "{'a\"b':1}", "{\"a'b\":1}", "[-]", "[+.e]", "[1e99999999999]", "[.]",
        "[99999999999999999999999999999999999999999]", "[0.000000000000000000000000000000000000000000001]",
        "{a:t,b:f,c:n}", "[t", "[n", "[f", "{)(}", "(((((([", "[,,,,,]", "{,,,,}", "{\"\":\"\"}",
        "[\"\\ud800\"]", "{a:[{b:[{c:[", "[//\n1]", "[/**/1/**/]", "[1 /* open", "{a /*:*/ :1}",
    };
    for (const char* in : inputs) {
        const JsonValue v = JSON::ParseJson(QString::fromUtf8(in));
        EXPECT_FALSE(v.isNothing()) << in;
    }
}

} // namespace

} // namespace test_json
