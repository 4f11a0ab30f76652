#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

// Column description as the providers report it.
struct ColumnInfo {
    QString name;
    QString declaredType; // upper case, as declared ("VARCHAR", "MONEY", "INTEGER" ...)
    int size = 0;         // declared width of text columns, 0 when unbounded
    bool nullable = true;
    bool primaryKey = false;
    bool autoIncrement = false;

    bool isText() const;
    bool isNumeric() const;
    bool isDate() const;
    bool isMoney() const;
    // The ADO type code the suite's code tests (adVarChar 200, adInteger 3, adCurrency 6, adDate 7,
    // adDouble 5, adBoolean 11, adBigInt 20, adNumeric 131, adDBTimeStamp 135 ...): the one the
    // provider found once (typeFound) where it did, otherwise found from the declared type.
    int adoType() const { return adoCode > 0 ? adoCode : adoTypeOf(declaredType); }
    static int adoTypeOf(const QString& declaredType);
    // Finds the ADO type code once, from the declared type as it now stands: a value read copies
    // or compares by it, and finding it from the text for every value cost more than the value.
    // Called by the providers whenever they set the declared type.
    void typeFound() { adoCode = adoTypeOf(declaredType); }
    int adoCode = 0;
};

// A change made through an editable recordset, handed to the writer of the provider that filled it.
struct RecordsetChange {
    enum Kind { Insert, Update, Delete } kind = Insert;
    QString table;
    QStringList fields;
    QVector<QVariant> original; // the row as fetched (empty for Insert)
    QVector<QVariant> current;  // the row as it is now (empty for Delete)
    QVector<bool> changed;      // per field, for Update
};

// The fields of a recordset by name, without regard to case: built once for a list of columns and
// shared by every recordset read with those columns. Only names in ASCII are kept; a name with
// any other letter is looked for the long way.
class FieldNameIndex {
public:
    explicit FieldNameIndex(const QVector<ColumnInfo>& columns);
    // The first field of that name; -1 when there is none, -2 when the name cannot be looked up here.
    int find(const QString& name) const;
    // The names in their order, one list for every recordset of these columns.
    const QStringList& names() const { return m_names; }

private:
    int buscar(const QString& name) const;

    QStringList m_names;
    std::vector<QByteArray> m_lower; // each ASCII name in lower case
    std::vector<int> m_slots; // field index + 1, 0 for an empty slot
    size_t m_mask = 0;
    bool m_usable = false;
    // Names written in the program's own text (literals, whose characters stay where they are for
    // the whole run) found lately, by where their characters are: most lookups repeat one. Each
    // entry is one word (the place, the length and the field), so that a reader in another thread
    // sees an entry whole or not at all.
    mutable std::array<std::atomic<quint64>, 64> m_vistos{};
};

// A client-side cursor: every row fetched at open, fields found by name without regard to case,
// every value possibly Null.
class Recordset {
public:
    using Writer = std::function<void(const RecordsetChange&)>;

    Recordset() = default;
    Recordset(QVector<ColumnInfo> columns, QVector<QVector<QVariant>> rows,
              std::shared_ptr<const FieldNameIndex> index = {});

    bool isOpen() const { return m_open; }
    void close();

    int fieldCount() const { return m_columns.size(); }
    const QVector<ColumnInfo>& columns() const { return m_columns; }
    QString fieldName(int i) const { return m_columns.value(i).name; }
    int fieldIndex(const QString& name) const; // -1 when absent
    const QStringList& fieldNames() const;
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }

    // Value of the current row; raises ProgramError 3265 for an unknown field and 3021 with no current row.
    QVariant field(const QString& name) const;
    QVariant value(int index) const;
    QVariant operator[](const QString& name) const { return field(name); }

    int recordCount() const { return m_rows.size(); }
    bool eof() const { return m_pos >= m_rows.size() || m_rows.isEmpty(); }
    bool bof() const { return m_pos < 0 || m_rows.isEmpty(); }
    int absolutePosition() const { return m_pos + 1; }
    void setAbsolutePosition(int oneBased);
    void moveFirst() { m_pos = 0; }
    void moveLast() { m_pos = m_rows.size() - 1; }
    void moveNext() { if (m_pos < m_rows.size()) ++m_pos; }
    void movePrevious() { if (m_pos >= 0) --m_pos; }

    const QVector<QVector<QVariant>>& rows() const { return m_rows; }

    // Editing, for recordsets opened editable on one table: the writer persists each change.
    bool isEditable() const { return bool(m_writer); }
    void makeEditable(QString table, Writer writer);
    void addNew();
    void setField(const QString& name, const QVariant& v);
    void update();
    void cancelUpdate();
    void deleteCurrent();

private:
    void requireRow() const;
    QVector<ColumnInfo> m_columns;
    mutable std::shared_ptr<const FieldNameIndex> m_index;
    QVector<QVector<QVariant>> m_rows;
    int m_pos = 0;
    bool m_open = true;
    QString m_table;
    Writer m_writer;
    enum class Edit { None, Adding, Editing } m_edit = Edit::None;
    QVector<QVariant> m_editOriginal;
    QVector<bool> m_changed;
};

using RecordsetPtr = std::shared_ptr<Recordset>;
