/*
 * Evaluates a parsed JSON tree as a small command language and gathers the text it yields. Eval
 * parses the script and walks its top-level steps; ExecCommand turns one value into text, handing
 * each member of an object to runCommand, which calls back through run for those arguments that
 * may hold commands themselves. That recursion is bounded by a nesting counter kept in the
 * instance. Variables live in the instance too, so what one Eval sets a later Eval on the same
 * object can still get.
 */
#include "cJSONScript.h"

#include "JSON.h"
#include "Operator.h"
#include "ProgramError.h"
#include "cStringBuilder.h"

namespace {

// The test comes before the count is raised: the 41st nested call sees 40 and runs, the 42nd sees
// 41 and is refused.
constexpr int kMaxNesting = 40; // calls in progress beyond which a call refuses to run

[[noreturn]] void objectRequired() { throw ProgramError(424, "Object required", "cJSONScript"); }

// A value as the script's texts show it: numbers always with "." as decimal point.
QString plainText(const JsonValue& v)
{
    switch (v.kind()) {
    case JsonValue::Kind::Number:
        return v.number().toString(u'.');
    case JsonValue::Kind::Text:
        return v.text();
    case JsonValue::Kind::Boolean:
        return v.boolean() ? QStringLiteral("True") : QStringLiteral("False");
    // Null, empty, lists and objects all give the empty text: nothing nested is run here, unlike
    // in ExecCommand.
    default:
        return QString();
    }
}

// Lowers the level on every way out, a raised error included; otherwise a failed script would
// leave the count high and later scripts would have fewer levels to use.
struct LevelGuard {
    explicit LevelGuard(std::int32_t& level) : m_level(level) { ++m_level; }
    ~LevelGuard() { --m_level; }
    std::int32_t& m_level;
};

} // namespace

QString cJSONScript::Eval(const QString& sJSON)
{
    const JsonValue script = JSON::ParseJson(sJSON);
    const QString errors = JSON::ObtieneErroresJson();
    if (!errors.isEmpty() || script.isNothing()) {
        MsgBox(errors, MsgBoxStyle::Exclamation, QStringLiteral("Parser Error"));
        return QString();
    }
    cStringBuilder out;
    if (script.isObject()) {
        // A script that is one command object rather than a list of steps runs as that one step.
        out.Append(ExecCommand(script));
        return out.toString();
    }
    const JsonList* steps = script.list();
    const int count = steps->count();
    // The list's items are numbered from 1.
    for (int i = 1; i <= count; ++i) {
        const JsonValue& step = steps->item(i);
        switch (step.kind()) {
        case JsonValue::Kind::Null:
            out.Append(QStringLiteral("null"));
            break;
        case JsonValue::Kind::Text:
            out.Append(step.text());
            break;
        case JsonValue::Kind::Object:
        case JsonValue::Kind::List:
            out.Append(ExecCommand(step));
            break;
        // A bare number or boolean is refused only as a direct step: [5] raises 424, while [[5]]
        // goes through ExecCommand and yields 5.
        default:
            objectRequired();
        }
    }
    return out.toString();
}

QString cJSONScript::ExecCommand(const JsonValue& obj)
{
    // The refusal is ordinary text that joins the output, so the rest of the script goes on
    // running.
    if (NivelAnidamiento > kMaxNesting)
        return QStringLiteral("ERROR: Nesting level exceeded.");
    LevelGuard guard(NivelAnidamiento);
    switch (obj.kind()) {
    case JsonValue::Kind::Null:
        return QStringLiteral("null");
    case JsonValue::Kind::Text:
        return obj.text();
    case JsonValue::Kind::Boolean:
        return obj.boolean() ? QStringLiteral("true") : QStringLiteral("false");
    case JsonValue::Kind::Number:
        return obj.number().toString(u'.').replace(u',', u'.');
    case JsonValue::Kind::Empty:
        return QString();
    case JsonValue::Kind::List: {
        cStringBuilder out;
        for (const JsonValue& e : obj.list()->items())
            out.Append(ExecCommand(e));
        return out.toString();
    }
    case JsonValue::Kind::Object: {
        cStringBuilder out;
        // Several members in one object are several commands, their outputs joined in the order
        // members() gives them.
        for (const auto& m : obj.object()->members())
            out.Append(runCommand(m.first, m.second));
        return out.toString();
    }
    }
    return QString();
}

// Runs an argument at the moment it is asked for, so a command inside it takes effect only if and
// when its owner reaches it.
QString cJSONScript::run(const JsonValue& args, const QString& member) { return ExecCommand(args.item(member)); }

QString cJSONScript::runCommand(const QString& name, const JsonValue& value)
{
    // Holds for placeholder names too: a null, number, boolean or list as a member's value raises
    // 424 before the name is looked at.
    if (!value.isText() && !value.isObject())
        objectRequired();
    const QString command = name.toLower();
    const bool hasArgs = value.isObject();
    const auto needArgs = [&] {
        if (!hasArgs)
            objectRequired();
    };

    if (command == u"alert") {
        needArgs();
        MsgBox(run(value, QStringLiteral("message")), MsgBoxStyle::Information, run(value, QStringLiteral("title")));
        return QString();
    }
    if (command == u"input") {
        needArgs();
        // Fetched one by one, so commands nested in the arguments run in this order and before the
        // box opens.
        const QString prompt = run(value, QStringLiteral("prompt"));
        const QString title = run(value, QStringLiteral("title"));
        const QString def = run(value, QStringLiteral("default"));
        bool ok = true;
        const QString answer = InputBox(prompt, title, def, &ok);
        return ok ? answer : QString();
    }
    if (command == u"switch") {
        needArgs();
        // The default is run first, even when a case matches later, so any "set" or "alert" within
        // it takes effect regardless. Of the items, only the first match has its "return" run.
        QString result = run(value, QStringLiteral("default"));
        const QString key = run(value, QStringLiteral("case")).toLower();
        const JsonValue items = value.item(QStringLiteral("items"));
        if (!items.isList())
            objectRequired();
        for (const JsonValue& e : items.list()->items()) {
            if (!e.isObject())
                objectRequired();
            const JsonValue c = e.item(QStringLiteral("case"));
            // Both sides are compared in lower case, which also evens out the "True" of plainText
            // and the "true" of ExecCommand. A null case is skipped, so it cannot match an empty
            // key.
            if (!c.isNull() && plainText(c).toLower() == key) {
                result = run(e, QStringLiteral("return"));
                break;
            }
        }
        return result;
    }
    if (command == u"set") {
        needArgs();
        // The value is run now and its text stored; a later "get" does not run it again. The name
        // is taken as plain text, is case-sensitive, and replaces an earlier value.
        VariablesScript.insert(plainText(value.item(QStringLiteral("name"))), run(value, QStringLiteral("value")));
        return QString();
    }
    if (command == u"get") {
        needArgs();
        const QString stored = VariablesScript.value(plainText(value.item(QStringLiteral("name"))));
        QString result = ExecCommand(JsonValue(stored));
        // A variable holding the empty text is treated like one never set: both fall back to the
        // default.
        if (result.isEmpty())
            result = run(value, QStringLiteral("default"));
        return result;
    }
    if (command == u"if") {
        needArgs();
        const QString v1 = run(value, QStringLiteral("value1"));
        const QString v2 = run(value, QStringLiteral("value2"));
        const QString type = plainText(value.item(QStringLiteral("type"))).toLower();
        bool holds = false;
        // Only "eq" ignores case. The ordered tests compare texts, not amounts: "10" against "9"
        // holds for "lt" because "1" sorts before "9". An unknown type leaves holds false and so
        // takes the "false" branch.
        if (type == u"eq")
            holds = v1.compare(v2, Qt::CaseInsensitive) == 0;
        else if (type == u"gt")
            holds = v1.compare(v2, Qt::CaseSensitive) > 0;
        else if (type == u"lt")
            holds = v1.compare(v2, Qt::CaseSensitive) < 0;
        else if (type == u"gte")
            holds = v1.compare(v2, Qt::CaseSensitive) >= 0;
        else if (type == u"lte")
            holds = v1.compare(v2, Qt::CaseSensitive) <= 0;
        // Only the chosen branch is run; commands in the other have no effect.
        return run(value, holds ? QStringLiteral("true") : QStringLiteral("false"));
    }
    if (command == u"return") {
        if (hasArgs)
            throw ProgramError(ErrNumber::TypeMismatch, "Type mismatch", "cJSONScript");
        return value.text();
    }
    // Any other name is a placeholder of the page template.
    QString params;
    if (hasArgs) {
        // Only the values are passed on, without their names: a member "price" holding {"a": 5,
        // "b": "x"} becomes <%PRICE(5,x)%>.
        QStringList parts;
        for (const auto& m : value.object()->members())
            parts << plainText(m.second);
        params = parts.join(u',');
    } else {
        params = value.text();
    }
    return QStringLiteral("<%") + name.toUpper() + u'(' + params + QStringLiteral(")%>");
}
