#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

// The values a host form keeps for one control instance with its design: named values, the
// names matched without regard to case. A value written equal to its default is not stored.
class PropertyBag {
public:
    // The stored value, or the default when the name is absent.
    QVariant ReadProperty(const QString& name, const QVariant& defaultValue = QVariant()) const;
    // Stores the value; with a default given, a value equal to it removes the name instead.
    void WriteProperty(const QString& name, const QVariant& value);
    void WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue);

    bool Contains(const QString& name) const { return find(name) >= 0; }
    // Names in the order they were first stored, as written.
    QStringList Names() const;
    void Clear() { m_entries.clear(); }

private:
    int find(const QString& name) const;
    std::vector<std::pair<QString, QVariant>> m_entries;
};
