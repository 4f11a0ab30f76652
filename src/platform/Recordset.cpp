/*
 * Keeps a fetched result in memory, finds its fields by name and passes edits on to a writer.
 * Lookups go through a FieldNameIndex when there is one and fall back to comparing the columns one
 * by one when the index cannot answer. An edit starts with addNew or setField, changes the row in
 * memory, and ends with update, which calls the writer, or cancelUpdate, which puts the row back.
 * Deleting calls the writer at once.
 */
#include "Recordset.h"

#include "ProgramError.h"

namespace {
bool typeHas(const QString& t, std::initializer_list<const char*> parts)
{
    for (const char* p : parts)
        if (t.contains(QLatin1String(p))) return true;
    return false;
}
} // namespace

bool ColumnInfo::isText() const
{
    const QString t = declaredType.toUpper();
    // A column with no declared type counts as text, and so isNumeric answers false for it.
    return typeHas(t, {"CHAR", "TEXT", "CLOB", "STRING"}) || t.isEmpty();
}

bool ColumnInfo::isMoney() const
{
    const QString t = declaredType.toUpper();
    return typeHas(t, {"MONEY", "CURRENCY"});
}

bool ColumnInfo::isDate() const
{
    const QString t = declaredType.toUpper();
    return typeHas(t, {"DATE", "TIME"});
}

bool ColumnInfo::isNumeric() const
{
    const QString t = declaredType.toUpper();
    if (isText() || isDate()) return false;
    return typeHas(t, {"INT", "REAL", "FLOA", "DOUB", "NUM", "DEC", "MONEY", "CURRENCY", "BIT", "BOOL"});
}

// The order of the tests matters, since they look for parts of the name: BIGINT, SMALLINT and
// TINYINT all contain INT, DATETIME contains DATE, and NTEXT contains TEXT, so the longer names
// come first.
int ColumnInfo::adoTypeOf(const QString& declaredType)
{
    const QString t = declaredType.toUpper();
    if (typeHas(t, {"MONEY", "CURRENCY"})) return 6;
    if (t.contains("BIGINT")) return 20;
    if (t.contains("SMALLINT")) return 2;
    if (t.contains("TINYINT")) return 17;
    if (t.contains("INT")) return 3;
    if (typeHas(t, {"BIT", "BOOL"})) return 11;
    if (typeHas(t, {"REAL", "FLOAT", "DOUBLE"})) return 5;
    if (typeHas(t, {"NUMERIC", "DECIMAL"})) return 131;
    if (t.contains("DATETIME") || t.contains("TIMESTAMP")) return 135;
    if (t.contains("DATE")) return 7;
    if (t.startsWith("NVARCHAR") || t.startsWith("NCHAR")) return 202;
    if (t.contains("NTEXT")) return 203;
    if (t.contains("TEXT") || t.contains("CLOB")) return 201;
    // Only a type that begins with CHAR is fixed width here; VARCHAR matches none of the tests and
    // gets the 200 at the end.
    if (t.startsWith("CHAR")) return 129;
    if (t.contains("BLOB") || t.contains("BINARY") || t.contains("IMAGE")) return 205;
    return 200;
}

Recordset::Recordset(QVector<ColumnInfo> columns, QVector<QVector<QVariant>> rows,
                     std::shared_ptr<const FieldNameIndex> index)
    : m_columns(std::move(columns)), m_index(std::move(index)), m_rows(std::move(rows))
{
}

void Recordset::close()
{
    m_open = false;
    m_rows.clear();
    m_pos = 0;
}

namespace {

// Case-blind equality of two names of the same length: ASCII compared in place, anything else
// through Qt's own folding.
bool mismoNombre(const QString& a, const QString& b)
{
    const QChar* x = a.constData();
    const QChar* y = b.constData();
    for (qsizetype i = 0, n = a.size(); i < n; ++i) {
        char16_t p = x[i].unicode();
        char16_t q = y[i].unicode();
        if (p == q) continue;
        // True when either character is outside ASCII. The whole names are then compared again by
        // Qt, whatever has matched so far.
        if ((p | q) >= 0x80) return a.compare(b, Qt::CaseInsensitive) == 0;
        if (p >= u'A' && p <= u'Z') p = char16_t(p + 32);
        if (q >= u'A' && q <= u'Z') q = char16_t(q + 32);
        if (p != q) return false;
    }
    return true;
}

// The hash of an ASCII name folded to lower case; false when the name has any other letter.
bool hashAscii(const QString& name, size_t& hash)
{
    size_t h = 1469598103934665603ull;
    for (const QChar ch : name) {
        char16_t c = ch.unicode();
        if (c >= 0x80) return false;
        if (c >= u'A' && c <= u'Z') c = char16_t(c + 32);
        h = (h ^ c) * 1099511628211ull;
    }
    hash = h;
    return true;
}

} // namespace

FieldNameIndex::FieldNameIndex(const QVector<ColumnInfo>& columns)
{
    m_names.reserve(columns.size());
    for (const ColumnInfo& c : columns) m_names << c.name;
    m_lower.reserve(size_t(columns.size()));
    for (const ColumnInfo& c : columns) m_lower.push_back(c.name.toLatin1().toLower());
    // The table is a power of two, so that the mask can stand in for a remainder, and at least
    // twice the number of columns: 10 columns give 32 slots and a mask of 31. At least half the
    // slots stay empty, which is what ends the probing in buscar.
    size_t size = 16;
    while (size < 2 * size_t(columns.size())) size *= 2;
    m_slots.assign(size, 0);
    m_mask = size - 1;
    for (int i = 0; i < columns.size(); ++i) {
        size_t h = 0;
        // A name in other letters may match an ASCII one (the Kelvin sign folds to "k"): every
        // name is then looked for the long way.
        if (!hashAscii(columns[i].name, h)) return;
        for (size_t k = h & m_mask;; k = (k + 1) & m_mask) {
            if (m_slots[k] == 0) {
                m_slots[k] = i + 1;
                break;
            }
            if (m_lower[size_t(m_slots[k] - 1)] == m_lower[size_t(i)]) break; // the first one stays
        }
    }
    m_usable = true;
}

int FieldNameIndex::find(const QString& name) const
{
    if (!m_usable) return -2;
    // A literal's characters never move nor change: where they are tells the name.
    const quintptr donde = quintptr(name.constData());
    const bool literal = !name.data_ptr().isMutable() && !name.isEmpty() && name.size() < 256
        && donde < (quintptr(1) << 47);
    // The low byte is left free for the field, the next holds the length and the rest the address:
    // a name of 6 characters found at field 3 ends in 0x0603. The limits tested above keep the
    // parts from overlapping. A literal is never empty here, so its key is not 0 and cannot match
    // an unused entry.
    const quint64 clave = (quint64(donde) << 16) | (quint64(name.size()) << 8);
    std::atomic<quint64>& visto = m_vistos[((donde >> 1) ^ (donde >> 7)) & (m_vistos.size() - 1)];
    if (literal) {
        const quint64 v = visto.load(std::memory_order_relaxed);
        if ((v & ~quint64(0xFF)) == clave) return int(v & 0xFF);
    }
    const int i = buscar(name);
    // Only names that were found are remembered, and only fields that fit in the low byte. Relaxed
    // order is enough because the entry is a single word and the reader needs no other data with
    // it.
    if (literal && i >= 0 && i < 0xFF) visto.store(clave | quint64(i), std::memory_order_relaxed);
    return i;
}

int FieldNameIndex::buscar(const QString& name) const
{
    size_t h = 0;
    if (!hashAscii(name, h)) return -2;
    // Must probe the same way as the constructor: from the hash, one slot at a time, until an
    // empty slot proves the name absent.
    for (size_t k = h & m_mask;; k = (k + 1) & m_mask) {
        const int s = m_slots[k];
        if (s == 0) return -1;
        // Both names are ASCII: the one asked is folded as it is compared with the one kept folded.
        const QByteArray& c = m_lower[size_t(s - 1)];
        if (c.size() != name.size()) continue;
        const char* kept = c.constData();
        const QChar* q = name.constData();
        qsizetype i = 0;
        for (const qsizetype n = name.size(); i < n; ++i) {
            char16_t ch = q[i].unicode();
            if (ch >= u'A' && ch <= u'Z') ch = char16_t(ch + 32);
            if (ch != char16_t(uchar(kept[i]))) break;
        }
        if (i == name.size()) return s - 1;
    }
}

int Recordset::fieldIndex(const QString& name) const
{
    // A recordset of many fields finds them through an index of their names, built at the first
    // lookup unless the statement that read it brought one.
    if (!m_index && m_columns.size() >= 8) m_index = std::make_shared<FieldNameIndex>(m_columns);
    // The two negative answers part here: -1 means the name is surely not a column and skips the
    // scan, while -2 means the index could not tell, or there is none, and the columns are
    // compared one by one.
    const int found = m_index ? m_index->find(name) : -2;
    if (found >= 0) return found;
    if (found == -2) {
        // Names that differ in length never match, whatever their case: most columns are passed
        // over without comparing a character.
        const qsizetype n = name.size();
        for (int i = 0; i < m_columns.size(); ++i) {
            const QString& c = m_columns[i].name;
            if (c.size() == n && mismoNombre(c, name)) return i;
        }
    }
    // Qualified names ("A.CODIGO") resolve to their last part.
    const int dot = name.lastIndexOf('.');
    // The full name has been tried first, so a column whose own name has a dot wins. The part
    // after the last dot has no dot left, so this calls itself only once.
    if (dot >= 0) return fieldIndex(name.mid(dot + 1));
    return -1;
}

const QStringList& Recordset::fieldNames() const
{
    // The list of names lives in the index, so one is built here even for a recordset of few
    // columns.
    if (!m_index) m_index = std::make_shared<FieldNameIndex>(m_columns);
    return m_index->names();
}

void Recordset::requireRow() const
{
    // The row being added is in m_rows already and m_pos was set to it by addNew.
    if (m_edit == Edit::Adding) return;
    if (eof() || bof())
        throw ProgramError(3021, QStringLiteral("El valor de BOF o EOF es True, o el actual registro se elimino. "
                                                "La operacion solicitada requiere un registro actual."),
                           QStringLiteral("Recordset"));
}

QVariant Recordset::field(const QString& name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw ProgramError(3265, QStringLiteral("No se encontro el elemento en la coleccion que corresponde "
                                                "con el nombre o el ordinal solicitado: %1").arg(name),
                           QStringLiteral("Recordset"));
    return value(i);
}

QVariant Recordset::value(int index) const
{
    if (index < 0 || index >= m_columns.size())
        throw ProgramError(3265, QStringLiteral("No se encontro el elemento en la coleccion que corresponde "
                                                "con el nombre o el ordinal solicitado: %1").arg(index),
                           QStringLiteral("Recordset"));
    requireRow();
    // A row shorter than the column list gives a Null instead of reading past its end.
    return m_rows[m_pos].value(index);
}

void Recordset::setAbsolutePosition(int oneBased)
{
    // With 5 rows, position 3 gives index 2, 0 gives the first row, and 9 gives index 5, which is
    // eof.
    m_pos = std::clamp(oneBased - 1, 0, int(m_rows.size()));
}

void Recordset::makeEditable(QString table, Writer writer)
{
    m_table = std::move(table);
    m_writer = std::move(writer);
}

void Recordset::addNew()
{
    if (!m_writer) throw ProgramError(3251, QStringLiteral("El recordset no admite actualizaciones."), "Recordset");
    // The new row joins the others at once, all Null, and recordCount counts it before update has
    // written it.
    m_rows.append(QVector<QVariant>(m_columns.size()));
    m_pos = m_rows.size() - 1;
    m_edit = Edit::Adding;
    m_changed = QVector<bool>(m_columns.size(), false);
}

void Recordset::setField(const QString& name, const QVariant& v)
{
    if (!m_writer) throw ProgramError(3251, QStringLiteral("El recordset no admite actualizaciones."), "Recordset");
    const int i = fieldIndex(name);
    if (i < 0) field(name); // raises 3265
    requireRow();
    // The row is copied only at the first change of an edit, so later calls keep the values as
    // they were before it. A row being added needs no copy, as cancelling removes it.
    if (m_edit == Edit::None) {
        m_edit = Edit::Editing;
        m_editOriginal = m_rows[m_pos];
        m_changed = QVector<bool>(m_columns.size(), false);
    }
    m_rows[m_pos][i] = v;
    m_changed[i] = true;
}

void Recordset::update()
{
    if (m_edit == Edit::None) return;
    RecordsetChange c;
    c.kind = m_edit == Edit::Adding ? RecordsetChange::Insert : RecordsetChange::Update;
    c.table = m_table;
    c.fields = fieldNames();
    c.original = m_edit == Edit::Adding ? QVector<QVariant>() : m_editOriginal;
    c.current = m_rows[m_pos];
    c.changed = m_changed;
    try {
        m_writer(c);
    } catch (...) {
        // When the writer fails the edit is undone in memory before the error goes on, so the row
        // does not show values that were refused.
        cancelUpdate();
        throw;
    }
    m_edit = Edit::None;
}

void Recordset::cancelUpdate()
{
    if (m_edit == Edit::Adding) {
        m_rows.removeAt(m_pos);
        // The added row was the last, so the one before it becomes current: cancelling a fourth
        // row goes from index 3 to 2. With no other rows the index stays 0 and eof is true.
        if (m_pos > 0) --m_pos;
    } else if (m_edit == Edit::Editing) {
        m_rows[m_pos] = m_editOriginal;
    }
    m_edit = Edit::None;
}

void Recordset::deleteCurrent()
{
    if (!m_writer) throw ProgramError(3251, QStringLiteral("El recordset no admite actualizaciones."), "Recordset");
    requireRow();
    RecordsetChange c;
    c.kind = RecordsetChange::Delete;
    c.table = m_table;
    c.fields = fieldNames();
    c.original = m_rows[m_pos];
    // The writer goes first: if it throws, the row stays in memory.
    m_writer(c);
    // m_pos is not moved, so the following row becomes current, or eof when the last was deleted.
    // A loop that also calls moveNext after deleting would pass over a row.
    m_rows.removeAt(m_pos);
}
