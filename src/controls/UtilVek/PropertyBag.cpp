/*
 * Keeps named settings in a vector in the order of their first writing. Reading, writing and
 * removal share one linear search that ignores case, so a name has at most one entry. Writing a
 * name again replaces its value and keeps its place and its first spelling.
 */
#include "PropertyBag.h"

int PropertyBag::find(const QString& name) const
{
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].first.compare(name, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

QVariant PropertyBag::ReadProperty(const QString& name, const QVariant& defaultValue) const
{
    const int i = find(name);
    return i < 0 ? defaultValue : m_entries[size_t(i)].second;
}

void PropertyBag::WriteProperty(const QString& name, const QVariant& value)
{
    const int i = find(name);
    if (i < 0)
        m_entries.emplace_back(name, value);
    else
        m_entries[size_t(i)].second = value;
}

void PropertyBag::WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue)
{
    // Compared as the values they are: 520.0 equals 520, "True" is not compared to true.
    bool igual = false;
    if (value.typeId() == defaultValue.typeId())
        igual = value == defaultValue;
    else if (value.canConvert<double>() && defaultValue.canConvert<double>() &&
             value.typeId() != QMetaType::QString && defaultValue.typeId() != QMetaType::QString)
        igual = value.toDouble() == defaultValue.toDouble();
    if (igual) {
        // An earlier value has to be removed, not merely left alone: with 600 stored and 520
        // written against a default of 520, ReadProperty would otherwise go on returning 600.
        const int i = find(name);
        if (i >= 0) m_entries.erase(m_entries.begin() + i);
        return;
    }
    WriteProperty(name, value);
}

QStringList PropertyBag::Names() const
{
    QStringList out;
    for (const auto& e : m_entries) out << e.first;
    return out;
}
