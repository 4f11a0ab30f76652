/*
 * Answers reads and conversions on a parsed JSON tree, and keeps the containers that hold it. A
 * value forwards reads by name or position to the object or list it shares, so chained lookups run
 * through these forwarding methods down to JsonObject and JsonList. The numeric conversions funnel
 * through toDecimal, which toBool also uses for texts that are not plain true or false. An object
 * stores its members in a vector in order of arrival and, once large enough, a hash from name to
 * position; tryAdd is the one place where both grow.
 */
#include "JsonValue.h"

#include "Currency.h"
#include "ProgramError.h"

namespace {
constexpr int kIndexFrom = 12; // members from which a name index beats a scan

[[noreturn]] void typeMismatch() { throw ProgramError(ErrNumber::TypeMismatch, "Type mismatch", "JsonValue"); }
[[noreturn]] void subscriptOutOfRange() { throw ProgramError(9, "Subscript out of range", "JsonList"); }
} // namespace

JsonValue JsonValue::null()
{
    JsonValue v;
    // Selects the second alternative of the variant; kind() casts the variant's index to Kind, so
    // the alternatives and the enumerators must stay in the same order.
    v.m_v = nullptr;
    return v;
}

JsonValue::JsonValue(std::shared_ptr<JsonObject> value) : m_v(std::move(value)) {}
JsonValue::JsonValue(std::shared_ptr<JsonList> value) : m_v(std::move(value)) {}

// The raw pointer does not own the container: it is good only while some value or shared reference
// still holds it.
JsonObject* JsonValue::object() const { return isObject() ? std::get<std::shared_ptr<JsonObject>>(m_v).get() : nullptr; }
JsonList* JsonValue::list() const { return isList() ? std::get<std::shared_ptr<JsonList>>(m_v).get() : nullptr; }
std::shared_ptr<JsonObject> JsonValue::objectRef() const
{
    return isObject() ? std::get<std::shared_ptr<JsonObject>>(m_v) : nullptr;
}
std::shared_ptr<JsonList> JsonValue::listRef() const
{
    return isList() ? std::get<std::shared_ptr<JsonList>>(m_v) : nullptr;
}

JsonValue JsonValue::item(const QString& name) const
{
    const JsonObject* o = object();
    return o ? o->item(name) : JsonValue();
}

JsonValue JsonValue::item(int index) const
{
    const JsonList* l = list();
    // Unlike a read by name, a read by position on a value that is no list raises instead of
    // giving empty.
    if (!l)
        subscriptOutOfRange();
    return l->item(index);
}

bool JsonValue::exists(const QString& name) const
{
    const JsonObject* o = object();
    return o && o->exists(name);
}

int JsonValue::count() const
{
    if (const JsonObject* o = object())
        return o->count();
    if (const JsonList* l = list())
        return l->count();
    return 0;
}

QStringList JsonValue::keys() const
{
    const JsonObject* o = object();
    return o ? o->keys() : QStringList();
}

QString JsonValue::toText() const
{
    switch (kind()) {
    case Kind::Boolean:
        return boolean() ? QStringLiteral("True") : QStringLiteral("False");
    case Kind::Number:
        return number().toString(u'.');
    case Kind::Text:
        return text();
    case Kind::Object:
    case Kind::List:
        typeMismatch();
    default:
        return QString();
    }
}

Decimal JsonValue::toDecimal() const
{
    switch (kind()) {
    case Kind::Empty:
    case Kind::Null:
        return Decimal();
    case Kind::Boolean:
        return Decimal::fromInt(boolean() ? -1 : 0);
    case Kind::Number:
        return number();
    case Kind::Text: {
        const QString t = text().trimmed();
        // A blank text is not taken as 0, although an empty or null value is.
        if (t.isEmpty())
            typeMismatch();
        return Decimal::parse(t, u'.');
    }
    default:
        typeMismatch();
    }
}

Currency JsonValue::toCurrency() const { return toDecimal().toCurrency(); }
std::int32_t JsonValue::toLong() const { return toDecimal().toLong(); }

bool JsonValue::toBool() const
{
    switch (kind()) {
    case Kind::Empty:
    case Kind::Null:
        return false;
    case Kind::Boolean:
        return boolean();
    case Kind::Number:
        return !number().isZero();
    case Kind::Text:
        if (text().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (text().compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        // Other texts count as numbers: "0" gives false, "2" gives true, and "" raises a type
        // mismatch.
        return !toDecimal().isZero();
    default:
        typeMismatch();
    }
}

int JsonObject::indexOf(const QString& name) const
{
    // An empty index means that it has not been built yet, not that the name is absent, so smaller
    // objects are scanned.
    if (!m_index.isEmpty())
        return m_index.value(name, -1);
    for (int i = 0; i < int(m_members.size()); ++i)
        if (m_members[std::size_t(i)].first == name)
            return i;
    return -1;
}

JsonValue JsonObject::item(const QString& name) const
{
    const int i = indexOf(name);
    return i < 0 ? JsonValue() : m_members[std::size_t(i)].second;
}

bool JsonObject::tryAdd(const QString& name, JsonValue value)
{
    if (indexOf(name) >= 0)
        return false;
    m_members.emplace_back(name, std::move(value));
    const int n = int(m_members.size());
    // The new member is already in the vector, so the twelfth addition indexes positions 0 to 11
    // and the thirteenth adds just position 12. The equality test catches the moment because
    // members arrive one at a time and are not removed.
    if (n == kIndexFrom) {
        m_index.reserve(n * 2);
        for (int i = 0; i < n; ++i)
            m_index.insert(m_members[std::size_t(i)].first, i);
    } else if (n > kIndexFrom) {
        m_index.insert(name, n - 1);
    }
    return true;
}

void JsonObject::add(const QString& name, JsonValue value)
{
    if (!tryAdd(name, std::move(value)))
        throw ProgramError(457, "This key is already associated with an element of this collection", "JsonObject");
}

void JsonObject::setItem(const QString& name, JsonValue value)
{
    const int i = indexOf(name);
    // Replacing in place keeps the member's position, so the index stays right.
    if (i >= 0)
        m_members[std::size_t(i)].second = std::move(value);
    else
        tryAdd(name, std::move(value));
}

QStringList JsonObject::keys() const
{
    QStringList k;
    k.reserve(int(m_members.size()));
    for (const auto& m : m_members)
        k << m.first;
    return k;
}

// The reference points into the vector, so a later add() may leave it dangling; JsonValue::item
// returns a copy instead.
const JsonValue& JsonList::item(int index) const
{
    if (index < 1 || index > int(m_items.size()))
        subscriptOutOfRange();
    return m_items[std::size_t(index - 1)];
}
