/*
 * Keeps the texts and formats of a whole grid, fixed rows and columns included, and serves them to
 * Qt views as a table model. Callers use grid coordinates, while views count from the first cell
 * after the header; HeaderRows() and HeaderCols() are the offset between the two. What a view asks
 * for goes through data() or headerData() to cellRole(), which looks for a cell's own format
 * first, then its row's or column's, then the default. Setters store the value and pass the cell
 * to changed(), which signals it at once or, with redraw off, widens a pending range that
 * setRedraw(true) sends. Changes of shape or whole content are announced immediately, whatever the
 * redraw state.
 */
#include "KxFlexGridModel.h"

#include <QBrush>

#include <algorithm>

#include "LibroExcel.h"

namespace {

// Codes 0 to 8 fix both directions: left, centre and right in threes, each as top, middle and
// bottom. Any other code, such as the general 9, centres vertically and lets `numero` choose the
// side.
Qt::Alignment Alineacion(int a, bool numero)
{
    switch (a) {
    case 0: return Qt::AlignLeft | Qt::AlignTop;
    case 1: return Qt::AlignLeft | Qt::AlignVCenter;
    case 2: return Qt::AlignLeft | Qt::AlignBottom;
    case 3: return Qt::AlignHCenter | Qt::AlignTop;
    case 4: return Qt::AlignCenter;
    case 5: return Qt::AlignHCenter | Qt::AlignBottom;
    case 6: return Qt::AlignRight | Qt::AlignTop;
    case 7: return Qt::AlignRight | Qt::AlignVCenter;
    case 8: return Qt::AlignRight | Qt::AlignBottom;
    default: return (numero ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }
}

// General alignment puts numbers to the right, like the flex grid does.
bool PareceNumero(const QString& t)
{
    // At least one digit is required, so an empty text or a lone "-" stays left. "1.234,50" and "$
    // 15" count as numbers, while "12 kg" fails at the k.
    bool digito = false;
    for (QChar c : t) {
        if (c.isDigit()) digito = true;
        else if (!QStringLiteral(".,-+ $%").contains(c)) return false;
    }
    return digito;
}

} // namespace

KxFlexGridModel::KxFlexGridModel(QObject* parent) : QAbstractTableModel(parent)
{
    // The cell table must match m_rows and m_cols from the start, since the accessors check
    // indexes against those two and not against the table.
    m_cells = QVector<QVector<QString>>(m_rows, QVector<QString>(m_cols));
}

void KxFlexGridModel::reshape(int rows, int cols)
{
    // The stored lengths describe the present texts, so a change to the cells has to drop them.
    m_largos.reset();
    m_cells.resize(rows);
    // Rows just added by the resize are empty vectors and get their columns here; rows loaded with
    // uneven lengths are cut or padded to `cols`.
    for (auto& r : m_cells)
        if (r.size() != cols) r.resize(cols);
    m_rows = rows;
    m_cols = cols;
}

void KxFlexGridModel::setRows(int n)
{
    n = std::max(n, 0);
    if (n == m_rows) return;
    const int hr = HeaderRows();
    // Converts the grid's row counts to the view's. With one header row, going from 2 to 5 rows
    // gives antes 1 and despues 4, so view rows 1 to 3 are announced as inserted.
    const int antes = std::max(0, m_rows - hr), despues = std::max(0, n - hr);
    if (despues > antes) {
        beginInsertRows(QModelIndex(), antes, despues - 1);
        reshape(n, m_cols);
        endInsertRows();
    } else if (despues < antes) {
        beginRemoveRows(QModelIndex(), despues, antes - 1);
        reshape(n, m_cols);
        // The upper 32 bits of a key hold the row. Formats of dropped rows go too, otherwise rows
        // added later at the same place would take on their colours.
        for (auto it = m_format.begin(); it != m_format.end();)
            it = int(it.key() >> 32) >= n ? m_format.erase(it) : std::next(it);
        if (m_rowBack.size() > n) m_rowBack.resize(n);
        if (m_rowFore.size() > n) m_rowFore.resize(n);
        endRemoveRows();
    } else {
        // The view's count is the same before and after, so the change touches header rows only
        // and no insertion or removal may be announced.
        reshape(n, m_cols);
    }
    if (hr) emit headerDataChanged(Qt::Horizontal, 0, std::max(0, columnCount() - 1));
}

void KxFlexGridModel::setCols(int n)
{
    n = std::max(n, 0);
    if (n == m_cols) return;
    const int hc = HeaderCols();
    const int antes = std::max(0, m_cols - hc), despues = std::max(0, n - hc);
    // Works as in setRows, on columns: the announced range is in view columns, and the cells
    // change between the begin and end calls as Qt requires.
    if (despues > antes) {
        beginInsertColumns(QModelIndex(), antes, despues - 1);
        reshape(m_rows, n);
        endInsertColumns();
    } else if (despues < antes) {
        beginRemoveColumns(QModelIndex(), despues, antes - 1);
        reshape(m_rows, n);
        // The column is the lower 32 bits of the key.
        for (auto it = m_format.begin(); it != m_format.end();)
            it = int(it.key() & 0xffffffffu) >= n ? m_format.erase(it) : std::next(it);
        if (m_colAlign.size() > n) m_colAlign.resize(n);
        if (m_tipos.size() > n) m_tipos.resize(n);
        endRemoveColumns();
    } else {
        reshape(m_rows, n);
    }
    if (hc) emit headerDataChanged(Qt::Vertical, 0, std::max(0, rowCount() - 1));
}

void KxFlexGridModel::setFixedRows(int n)
{
    if (n == m_fixedRows) return;
    // No cell moves, but the offset between grid and view rows may change, which invalidates the
    // indexes views hold; hence a full reset, which also clears their selection and current cell.
    beginResetModel();
    m_fixedRows = std::max(0, n);
    endResetModel();
}

void KxFlexGridModel::setFixedCols(int n)
{
    if (n == m_fixedCols) return;
    beginResetModel();
    m_fixedCols = std::max(0, n);
    endResetModel();
}

QString KxFlexGridModel::text(int r, int c) const
{
    // Outside the grid the text is empty, so callers may ask with a row or column of -1.
    if (r < 0 || r >= m_rows || c < 0 || c >= m_cols) return QString();
    return m_cells[r][c];
}

void KxFlexGridModel::setText(int r, int c, const QString& t)
{
    if (r < 0 || r >= m_rows || c < 0 || c >= m_cols) return;
    m_largos.reset();
    m_cells[r][c] = t;
    changed(r, c);
}

void KxFlexGridModel::clearCells()
{
    // Texts, cell formats and row colours go; the shape, the column alignments and the column
    // kinds stay.
    beginResetModel();
    m_largos.reset();
    for (auto& r : m_cells)
        for (auto& c : r)
            c.clear();
    m_format.clear();
    m_rowBack.clear();
    m_rowFore.clear();
    endResetModel();
}

void KxFlexGridModel::load(QVector<QVector<QString>>&& cells, int cols) { load(std::move(cells), cols, Largos()); }

// Takes over `cells`, whose size becomes the row count, title row included. Formats, row colours
// and column kinds of the old content are dropped, while column alignments are kept. `largos` is
// accepted only with one entry per column in both of its lists, and is stored after reshape(),
// which would reset it.
void KxFlexGridModel::load(QVector<QVector<QString>>&& cells, int cols, Largos largos)
{
    beginResetModel();
    m_cells = std::move(cells);
    m_tipos.clear();
    reshape(m_cells.size(), cols);
    m_format.clear();
    m_rowBack.clear();
    m_rowFore.clear();
    // Known before the views hear of the new content, which they may change at once.
    if (largos.largo.size() == m_cols && largos.fila.size() == m_cols) m_largos = std::move(largos);
    endResetModel();
}

void KxFlexGridModel::insertRow(int r, const QStringList& texts)
{
    // A position past the end appends, and a negative one inserts at the top. Texts beyond the
    // last column are ignored and missing ones leave empty cells.
    r = std::clamp(r, 0, m_rows);
    const int hr = HeaderRows();
    const bool visible = r >= hr;
    if (visible) beginInsertRows(QModelIndex(), r - hr, r - hr);
    QVector<QString> fila(m_cols);
    for (int c = 0; c < m_cols && c < texts.size(); ++c)
        fila[c] = texts[c];
    m_largos.reset();
    m_cells.insert(r, fila);
    ++m_rows;
    // The formats are moved into a new table because shifting keys in place could overwrite an
    // entry not yet moved. Inserting at row 2 takes a format of row 2 to row 3 and leaves row 1
    // alone.
    QHash<quint64, Formato> f;
    for (auto it = m_format.cbegin(); it != m_format.cend(); ++it) {
        const int fr = int(it.key() >> 32), fc = int(it.key() & 0xffffffffu);
        f.insert(key(fr >= r ? fr + 1 : fr, fc), it.value());
    }
    m_format = f;
    // The colour lists may be shorter than the grid. A row at or past their end has no stored
    // colour, so there is nothing to shift.
    if (r < m_rowBack.size()) m_rowBack.insert(r, QColor());
    if (r < m_rowFore.size()) m_rowFore.insert(r, QColor());
    if (visible) endInsertRows();
    else beginResetModel(), endResetModel();
}

void KxFlexGridModel::removeRow(int r)
{
    // An index outside the grid is ignored, unlike in insertRow, which clamps it.
    if (r < 0 || r >= m_rows) return;
    const int hr = HeaderRows();
    const bool visible = r >= hr;
    if (visible) beginRemoveRows(QModelIndex(), r - hr, r - hr);
    m_largos.reset();
    m_cells.removeAt(r);
    --m_rows;
    QHash<quint64, Formato> f;
    for (auto it = m_format.cbegin(); it != m_format.cend(); ++it) {
        const int fr = int(it.key() >> 32), fc = int(it.key() & 0xffffffffu);
        // The removed row's own formats are left out and those below move up one: with row 2
        // removed, a format of row 3 ends on row 2.
        if (fr != r) f.insert(key(fr > r ? fr - 1 : fr, fc), it.value());
    }
    m_format = f;
    if (r < m_rowBack.size()) m_rowBack.removeAt(r);
    if (r < m_rowFore.size()) m_rowFore.removeAt(r);
    if (visible) endRemoveRows();
    else beginResetModel(), endResetModel();
}

// ---- formats ---------------------------------------------------------------------------------

QColor KxFlexGridModel::cellBackColor(int r, int c) const
{
    const auto it = m_format.constFind(key(r, c));
    // An invalid colour means "not set", so storing QColor() in a cell gives it back its row's or
    // default colour.
    if (it != m_format.cend() && it->back.isValid()) return it->back;
    const bool fija = r < m_fixedRows || c < m_fixedCols;
    // Row colours do not reach fixed cells. value() gives an invalid colour for a row beyond the
    // list, which leads to the default.
    const QColor fila = fija ? QColor() : m_rowBack.value(r);
    if (fila.isValid()) return fila;
    return fija ? BackColorFixed : BackColor;
}

QColor KxFlexGridModel::cellForeColor(int r, int c) const
{
    const auto it = m_format.constFind(key(r, c));
    if (it != m_format.cend() && it->fore.isValid()) return it->fore;
    const bool fija = r < m_fixedRows || c < m_fixedCols;
    const QColor fila = fija ? QColor() : m_rowFore.value(r);
    if (fila.isValid()) return fila;
    return fija ? ForeColorFixed : ForeColor;
}

void KxFlexGridModel::setCellBackColor(int r, int c, const QColor& color)
{
    if (r < 0 || r >= m_rows || c < 0 || c >= m_cols) return;
    m_format[key(r, c)].back = color;
    changed(r, c);
}

void KxFlexGridModel::setCellForeColor(int r, int c, const QColor& color)
{
    if (r < 0 || r >= m_rows || c < 0 || c >= m_cols) return;
    m_format[key(r, c)].fore = color;
    changed(r, c);
}

void KxFlexGridModel::setRowBackColor(int r, const QColor& color)
{
    if (r < 0 || r >= m_rows) return;
    // The list is created on first use and grown to the full row count, so later rows of the same
    // pass need no resize.
    if (m_rowBack.size() <= r) m_rowBack.resize(m_rows);
    m_rowBack[r] = color;
    changedRow(r);
}

void KxFlexGridModel::setRowForeColor(int r, const QColor& color)
{
    if (r < 0 || r >= m_rows) return;
    if (m_rowFore.size() <= r) m_rowFore.resize(m_rows);
    m_rowFore[r] = color;
    changedRow(r);
}

bool KxFlexGridModel::cellFontBold(int r, int c) const
{
    const auto it = m_format.constFind(key(r, c));
    // `bold` has three states: negative is not set, 0 is plain and 1 is bold. A title explicitly
    // set to plain therefore stays plain even with HeaderBold.
    if (it != m_format.cend() && it->bold >= 0) return it->bold == 1;
    return r == 0 && m_fixedRows > 0 && HeaderBold;
}

void KxFlexGridModel::setCellFontBold(int r, int c, bool bold)
{
    if (r < 0 || r >= m_rows || c < 0 || c >= m_cols) return;
    m_format[key(r, c)].bold = bold ? 1 : 0;
    changed(r, c);
}

int KxFlexGridModel::cellAlignment(int r, int c) const
{
    const auto it = m_format.constFind(key(r, c));
    // A negative value is not set. Row 0 then follows HeaderAlign rather than its column, so
    // setColAlignment does not move the titles while there are fixed rows.
    if (it != m_format.cend() && it->align >= 0) return it->align;
    if (r == 0 && m_fixedRows > 0) return HeaderAlign;
    return colAlignment(c);
}

void KxFlexGridModel::setCellAlignment(int r, int c, int a)
{
    if (r < 0 || r >= m_rows || c < 0 || c >= m_cols) return;
    // Stored in a signed char, so codes must stay within that range; a negative one returns the
    // cell to the inherited alignment.
    m_format[key(r, c)].align = static_cast<signed char>(a);
    changed(r, c);
}

void KxFlexGridModel::setColAlignment(int c, int a)
{
    if (c < 0) return;
    // Columns not yet given an alignment get 9, the general one. The list may run past the present
    // columns, so an alignment can be set before its column exists.
    if (m_colAlign.size() <= c) m_colAlign.resize(std::max(c + 1, m_cols), 9);
    m_colAlign[c] = a;
    for (int r = 0; r < m_rows; ++r)
        changed(r, c);
}

void KxFlexGridModel::clearFormats()
{
    m_format.clear();
    m_rowBack.clear();
    m_rowFore.clear();
    m_pending = true;
    m_pendingAll = true;
    // Calling with the current state sends the whole grid at once when drawing is on, and leaves
    // it pending when it is off.
    setRedraw(m_redraw);
}

void KxFlexGridModel::setRedraw(bool on)
{
    // Must be set before the cells are replayed below, because changed() would otherwise put them
    // back in the pending range instead of signalling them.
    m_redraw = on;
    if (!on || !m_pending) return;
    m_pending = false;
    const bool all = m_pendingAll;
    m_pendingAll = false;
    const int r0 = m_pendR0, r1 = m_pendR1, c0 = m_pendC0, c1 = m_pendC1;
    // An end of -1, below any start, marks the range as empty; changed() then begins a new one at
    // its next cell.
    m_pendR1 = m_pendC1 = -1;
    // A few cells changed (a row read again): only they are drawn again; a view repaints all of
    // itself for a range of cells.
    if (!all && r1 >= r0 && c1 >= c0 && qint64(r1 - r0 + 1) * (c1 - c0 + 1) <= 512) {
        // The range is the rectangle around all changes, so untouched cells inside it are
        // signalled too: 2 rows by 10 columns send 20 cells, while 100 by 10 exceed the limit and
        // refresh everything. Rows or columns removed since then are skipped.
        for (int r = r0; r <= r1 && r < m_rows; ++r)
            for (int c = c0; c <= c1 && c < m_cols; ++c) changed(r, c);
        return;
    }
    if (rowCount() > 0 && columnCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    if (columnCount() > 0) emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    if (rowCount() > 0) emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
}

void KxFlexGridModel::changedRow(int r)
{
    if (m_redraw || m_cols == 0) {
        for (int c = 0; c < m_cols; ++c)
            changed(r, c);
        return;
    }
    // Drawing off: the whole row joins the pending range at once (a page colours every other row).
    changed(r, 0);
    // The first and last cells are enough, since the pending range stretches to cover what lies
    // between them.
    changed(r, m_cols - 1);
}

void KxFlexGridModel::changed(int r, int c)
{
    if (!m_redraw) {
        // A change may be pending with no range yet, as after clearFormats(), so the range is
        // tested as well as the flag.
        if (!m_pending || m_pendR1 < m_pendR0) {
            m_pendR0 = m_pendR1 = r;
            m_pendC0 = m_pendC1 = c;
        } else {
            m_pendR0 = qMin(m_pendR0, r), m_pendR1 = qMax(m_pendR1, r);
            m_pendC0 = qMin(m_pendC0, c), m_pendC1 = qMax(m_pendC1, c);
        }
        m_pending = true;
        return;
    }
    const int hr = HeaderRows(), hc = HeaderCols();
    // With one header row and one header column, grid cell (3, 0) is section 2 of the vertical
    // header and (3, 2) is view cell (2, 1). The corner belongs to neither header and sends
    // nothing.
    if (r < hr) {
        if (c >= hc) emit headerDataChanged(Qt::Horizontal, c - hc, c - hc);
    } else if (c < hc) {
        emit headerDataChanged(Qt::Vertical, r - hr, r - hr);
    } else {
        const QModelIndex i = index(r - hr, c - hc);
        emit dataChanged(i, i);
    }
}

// ---- model interface -------------------------------------------------------------------------

int KxFlexGridModel::rowCount(const QModelIndex& parent) const
{
    // In a table the cells have no children, so a valid parent gets 0.
    return parent.isValid() ? 0 : std::max(0, m_rows - HeaderRows());
}

int KxFlexGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : std::max(0, m_cols - HeaderCols());
}

QVariant KxFlexGridModel::cellRole(int r, int c, int role) const
{
    switch (role) {
    case Qt::DisplayRole: {
        // A text aligned left is shown from its first character: the blanks a code is stored with
        // would push it to the cell's far side, out of sight behind any window over the grid.
        const int a = cellAlignment(r, c);
        // Only the explicit left codes 0 to 2 drop leading blanks; general alignment shows the
        // text as stored. EditRole also returns it with its blanks.
        if (a < 0 || a > 2) return text(r, c);
        const QString t = text(r, c);
        qsizetype i = 0;
        while (i < t.size() && t.at(i) == QLatin1Char(' ')) ++i;
        return i ? t.mid(i) : t;
    }
    case Qt::EditRole: return text(r, c);
    case Qt::BackgroundRole: return QBrush(cellBackColor(r, c));
    case Qt::ForegroundRole: return QBrush(cellForeColor(r, c));
    case Qt::FontRole:
        if (cellFontBold(r, c)) return m_boldFont;
        return QVariant();
    case Qt::TextAlignmentRole: {
        const int a = cellAlignment(r, c);
        // The text is examined only under general alignment, as the other codes already name their
        // side.
        return QVariant::fromValue(Alineacion(a, a == 9 && PareceNumero(text(r, c))));
    }
    default: return QVariant();
    }
}

QVariant KxFlexGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return QVariant();
    return cellRole(index.row() + HeaderRows(), index.column() + HeaderCols(), role);
}

void KxFlexGridModel::setTipoColumna(int c, int tipo)
{
    if (c < 0) return;
    // Columns without a kind are filled with 0. No signal is sent, since the kind is not drawn but
    // read through headerData().
    if (m_tipos.size() <= c) m_tipos.resize(std::max(c + 1, m_cols), 0);
    m_tipos[c] = static_cast<signed char>(tipo);
}

void KxFlexGridModel::setTituloVisible(std::function<QString(const QString&)> titulo)
{
    // Changes only what the header shows; text(0, c) keeps the stored title, so code that finds
    // columns by title is unaffected.
    m_tituloVisible = std::move(titulo);
    if (HeaderRows() && columnCount() > 0) emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

QString KxFlexGridModel::tituloVisible(int c) const
{
    const QString t = text(0, c);
    if (!m_tituloVisible) return t;
    const QString v = m_tituloVisible(t);
    // An empty answer means no replacement, and the stored title is shown.
    return v.isEmpty() ? t : v;
}

QVariant KxFlexGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        // Answered before the header check, so the column's kind is available even in a grid
        // without a title row.
        if (role == LibroExcel::RolTipoColumna) return tipoColumna(section + HeaderCols());
        if (!HeaderRows()) return QVariant();
        if (role == Qt::DisplayRole && m_tituloVisible) return tituloVisible(section + HeaderCols());
        return cellRole(0, section + HeaderCols(), role);
    }
    if (!HeaderCols()) return QVariant();
    // The vertical header shows grid column 0, with the same formats and alignment rules as the
    // cells.
    return cellRole(section + HeaderRows(), 0, role);
}

Qt::ItemFlags KxFlexGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    // Without the editable flag, views open no editor of their own; texts change through setText()
    // and the loading and row methods.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
