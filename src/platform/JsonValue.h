#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <variant>
#include <vector>

#include "Currency.h"
#include "Decimal.h"

class JsonObject;
class JsonList;

// One value of the JSON tree: empty, null, boolean, exact decimal number, text, object
// (dictionary) or list (collection). Objects and lists are held by reference, as the platform's
// dictionaries and collections are: copying a value shares the container.
class JsonValue {
public:
    enum class Kind { Empty, Null, Boolean, Number, Text, Object, List };

    JsonValue() = default;
    static JsonValue null();
    JsonValue(bool value) : m_v(value) {}
    JsonValue(const Decimal& value) : m_v(value) {}
    JsonValue(QString value) : m_v(std::move(value)) {}
    JsonValue(const char16_t* value) : m_v(QString::fromUtf16(value)) {}
    JsonValue(std::shared_ptr<JsonObject> value);
    JsonValue(std::shared_ptr<JsonList> value);

    Kind kind() const { return Kind(m_v.index()); }
    bool isEmpty() const { return kind() == Kind::Empty; }
    bool isNull() const { return kind() == Kind::Null; }
    bool isBoolean() const { return kind() == Kind::Boolean; }
    bool isNumber() const { return kind() == Kind::Number; }
    bool isText() const { return kind() == Kind::Text; }
    bool isObject() const { return kind() == Kind::Object; }
    bool isList() const { return kind() == Kind::List; }
    // What ParseJson gives for a text it cannot read: neither object nor list.
    bool isNothing() const { return !isObject() && !isList(); }

    // The containers, or nullptr for a value of another kind.
    JsonObject* object() const;
    JsonList* list() const;
    std::shared_ptr<JsonObject> objectRef() const;
    std::shared_ptr<JsonList> listRef() const;

    // Reading as the callers chain it: a member that is absent, or asked of a value that is no
    // object, reads as empty; an index outside a list raises 9 (from 1 to count).
    JsonValue item(const QString& name) const;
    JsonValue item(int index) const;
    bool exists(const QString& name) const;
    int count() const; // members or elements; 0 for other kinds
    QStringList keys() const;

    // Conversions the callers make. Text: texts as they are, numbers with "." as decimal point,
    // booleans "True"/"False", empty and null "". Numbers: decimals; texts holding a number; empty
    // and null 0; booleans -1/0 as the runtime counts them; anything else raises 13.
    QString toText() const;
    Decimal toDecimal() const;
    Currency toCurrency() const;
    std::int32_t toLong() const;
    // Booleans; numbers other than 0; the texts "true"/"false" in any case; empty false.
    bool toBool() const;

    const Decimal& number() const { return std::get<Decimal>(m_v); }
    const QString& text() const { return std::get<QString>(m_v); }
    bool boolean() const { return std::get<bool>(m_v); }

private:
    std::variant<std::monostate, std::nullptr_t, bool, Decimal, QString, std::shared_ptr<JsonObject>,
                 std::shared_ptr<JsonList>>
        m_v;
};

// A dictionary: members by name (exact comparison), each name once, in the order they were added.
class JsonObject {
public:
    using Member = std::pair<QString, JsonValue>;

    int count() const { return int(m_members.size()); }
    bool exists(const QString& name) const { return indexOf(name) >= 0; }
    // Absent names read as empty.
    JsonValue item(const QString& name) const;
    // Adds a member; raises 457 when the name is already there.
    void add(const QString& name, JsonValue value);
    // The same without raising: false (and nothing changed) when the name is already there.
    bool tryAdd(const QString& name, JsonValue value);
    // Replaces the member's value, adding the member when absent.
    void setItem(const QString& name, JsonValue value);
    QStringList keys() const;
    const std::vector<Member>& members() const { return m_members; }
    int indexOf(const QString& name) const;

private:
    std::vector<Member> m_members;
    QHash<QString, int> m_index; // kept once the object is large enough for a scan to cost
};

// A collection: elements in the order they were added, counted from 1.
class JsonList {
public:
    int count() const { return int(m_items.size()); }
    void add(JsonValue value) { m_items.push_back(std::move(value)); }
    // 1 is the first element; outside 1..count raises 9.
    const JsonValue& item(int index) const;
    const std::vector<JsonValue>& items() const { return m_items; }

private:
    std::vector<JsonValue> m_items;
};
