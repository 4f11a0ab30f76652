#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QString>
#include <QVector>

#include <functional>

#include <optional>

// The cells of a flex grid: a matrix of texts with optional colours, bold and alignment per
// cell or per row. Row 0 and column 0 are the grid's own (the fixed header row and column);
// the view shows them as its header sections, so the model's rows and columns are the
// non-fixed ones. Plain texts only, no item objects: a page of thousands of rows loads at once.
class KxFlexGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit KxFlexGridModel(QObject* parent = nullptr);

    // ---- flex grid shape --------------------------------------------------------------------
    int Rows() const { return m_rows; }
    int Cols() const { return m_cols; }
    void setRows(int n);
    void setCols(int n);
    int FixedRows() const { return m_fixedRows; }
    int FixedCols() const { return m_fixedCols; }
    void setFixedRows(int n);
    void setFixedCols(int n);
    // Header rows and columns shown as the view's headers (0 or 1).
    int HeaderRows() const { return m_fixedRows > 0 ? 1 : 0; }
    int HeaderCols() const { return m_fixedCols > 0 ? 1 : 0; }

    QString text(int r, int c) const;
    // Characters of a cell's text, without copying it.
    int textLength(int r, int c) const
    {
        return r < 0 || r >= m_rows || c < 0 || c >= m_cols ? 0 : int(m_cells[r][c].size());
    }
    // The texts of row r, Cols() of them in a row (null for a row out of range): for a walk over
    // every cell of a page.
    const QString* rowTexts(int r) const { return r < 0 || r >= m_rows ? nullptr : m_cells[r].constData(); }
    void setText(int r, int c, const QString& t);
    // Every text and format cleared, the shape kept.
    void clearCells();
    // Replaces the whole content: `cells` holds every grid row (header row included), each of
    // `cols` texts.
    void load(QVector<QVector<QString>>&& cells, int cols);
    // The longest text of each column (header row included) and the first row holding it.
    struct Largos {
        QVector<int> largo, fila;
    };
    // The same, with the longest texts as the loader counted them while it wrote the cells: they
    // are given back by largosDeCarga until any text, row or column changes.
    void load(QVector<QVector<QString>>&& cells, int cols, Largos largos);
    const Largos* largosDeCarga() const { return m_largos ? &*m_largos : nullptr; }
    // The same as load, written in place: `fill` receives `rows` rows of `cols` cells that still
    // hold the previous texts and must set every one of them. The cells' own buffers can then take
    // the new texts, instead of a page's worth of texts being freed and allocated again.
    template <class Fill> void loadInPlace(int rows, int cols, Fill&& fill)
    {
        beginResetModel();
        m_largos.reset();
        m_tipos.clear();
        reshape(rows, cols);
        fill(m_cells);
        m_format.clear();
        m_rowBack.clear();
        m_rowFore.clear();
        endResetModel();
    }
    void insertRow(int r, const QStringList& texts);
    void removeRow(int r);

    // What each column holds (LibroExcel::TipoColumna, by grid column), as its loader read it from
    // the fields: the export writes codes as text and amounts as numbers by it. A new content
    // starts with none; a column added later has none until its host sets it.
    void setTiposColumna(QVector<signed char> tipos) { m_tipos = std::move(tipos); }
    void setTipoColumna(int c, int tipo);
    int tipoColumna(int c) const { return c >= 0 && c < m_tipos.size() ? m_tipos[c] : 0; }
    // The title a column shows for its row-0 text (a field name in the operator's words); the
    // row-0 text stays what the grid's code finds its columns by.
    void setTituloVisible(std::function<QString(const QString&)> titulo);
    QString tituloVisible(int c) const;

    // ---- formats ------------------------------------------------------------------------------
    QColor cellBackColor(int r, int c) const; // the colour in effect
    QColor cellForeColor(int r, int c) const;
    void setCellBackColor(int r, int c, const QColor& color);
    void setCellForeColor(int r, int c, const QColor& color);
    void setRowBackColor(int r, const QColor& color); // a row's own colour, under its cells' ones
    void setRowForeColor(int r, const QColor& color);
    QColor rowBackColor(int r) const { return m_rowBack.value(r); }
    bool cellFontBold(int r, int c) const;
    void setCellFontBold(int r, int c, bool bold);
    int cellAlignment(int r, int c) const; // flex codes 0..9, 9 general
    void setCellAlignment(int r, int c, int a);
    int colAlignment(int c) const { return m_colAlign.value(c, 9); }
    void setColAlignment(int c, int a);
    // Drops every per-cell and per-row format.
    void clearFormats();

    QColor BackColor = QColor(250, 250, 250);
    QColor ForeColor = Qt::black;
    QColor BackColorFixed = QColor(230, 230, 230);
    QColor ForeColorFixed = Qt::black;
    // Format of the header row's cells when a cell sets none (kept across loads).
    bool HeaderBold = false;
    int HeaderAlign = 9;
    void setBaseFont(const QFont& f) { m_font = f; m_boldFont = f; m_boldFont.setBold(true); }
    const QFont& BaseFont() const { return m_font; }

    // While redraw is off, changes are collected and announced once when it comes back on.
    void setRedraw(bool on);
    bool redraw() const { return m_redraw; }

    // ---- QAbstractTableModel --------------------------------------------------------------------
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct Formato {
        QColor back, fore;
        signed char bold = -1;  // -1 unset
        signed char align = -1; // -1 unset
    };
    static quint64 key(int r, int c) { return (quint64(quint32(r)) << 32) | quint32(c); }
    QVariant cellRole(int r, int c, int role) const;
    void changed(int r, int c);
    void changedRow(int r);
    void reshape(int rows, int cols);

    int m_rows = 2;
    int m_cols = 2;
    int m_fixedRows = 1;
    int m_fixedCols = 1;
    QVector<QVector<QString>> m_cells;
    std::optional<Largos> m_largos;
    QHash<quint64, Formato> m_format;
    QVector<QColor> m_rowBack;
    QVector<QColor> m_rowFore;
    QVector<int> m_colAlign;
    QVector<signed char> m_tipos;
    std::function<QString(const QString&)> m_tituloVisible;
    QFont m_font, m_boldFont;
    bool m_redraw = true;
    bool m_pending = false;
    // The cells changed while drawing was off (model rows and columns, header ones included); all
    // of them when m_pendingAll.
    bool m_pendingAll = false;
    int m_pendR0 = 0, m_pendR1 = -1, m_pendC0 = 0, m_pendC1 = -1;
};
