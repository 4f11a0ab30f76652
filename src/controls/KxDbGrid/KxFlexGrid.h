#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QTableView>

#include <functional>
#include <vector>

#include "DbProvider.h"
#include "KxFlexGridModel.h"

// The inner grid of the paged grid control, as its hosts read and write it: a flex grid over
// a table view. Rows and columns count the fixed ones (row 0 holds the titles, column 0 the
// fixed column); Row/Col is the current cell, RowSel/ColSel the other end of the selection.
// Sizes and positions are in twips (15 per pixel), colours are RGB colours.
//
// The view does not edit cells itself: the host places the control's editor over a cell
// (CellLeft, CellTop, CellWidth, CellHeight relative to the grid, Left/Top in the editor's parent).
class KxFlexGrid : public QTableView {
    Q_OBJECT
public:
    static constexpr int TwipsPorPixel = 15;
    static int Twips(int px) { return px * TwipsPorPixel; }
    static int Pixeles(int twips) { return (twips + TwipsPorPixel / 2) / TwipsPorPixel; }

    explicit KxFlexGrid(QWidget* parent = nullptr);

    KxFlexGridModel* Modelo() const { return m_model; }

    // ---- shape ----------------------------------------------------------------------------------
    int Rows() const { return m_model->Rows(); }
    void setRows(int n);
    int Cols() const { return m_model->Cols(); }
    void setCols(int n);
    int FixedRows() const { return m_model->FixedRows(); }
    void setFixedRows(int n);
    int FixedCols() const { return m_model->FixedCols(); }
    void setFixedCols(int n);
    // The first column whose title (row 0) is Titulo, case ignored; -1 when none. A row's values
    // are read by their column's title: the operator may have put the columns in another order.
    int ColPorTitulo(const QString& Titulo) const;

    // ---- current cell and selection --------------------------------------------------------------
    int Row() const { return m_row; }
    void setRow(int r);
    int Col() const { return m_col; }
    void setCol(int c);
    int RowSel() const { return m_rowSel; }
    void setRowSel(int r);
    int ColSel() const { return m_colSel; }
    void setColSel(int c);
    int TopRow() const;
    void setTopRow(int r);
    int LeftCol() const;
    void setLeftCol(int c);
    // The cell under the mouse at its last movement or press (-1 outside the cells).
    int MouseRow() const { return m_mouseRow; }
    int MouseCol() const { return m_mouseCol; }
    bool RowIsVisible(int r) const;

    // ---- texts -----------------------------------------------------------------------------------
    QString TextMatrix(int r, int c) const { return m_model->text(r, c); }
    void setTextMatrix(int r, int c, const QString& t) { m_model->setText(r, c, t); }
    // Cells by linear index, row by row (an index below Cols is a title of row 0).
    QString TextArray(int i) const;
    void setTextArray(int i, const QString& t);
    QString Text() const { return TextMatrix(m_row, m_col); }
    void setText(const QString& t);
    void Clear();
    // A new row of tab-separated texts at `index` (the end when -1); RemoveItem drops one.
    void AddItem(const QString& item, int index = -1);
    void RemoveItem(int index);
    // Replaces the content by a recordset: titles in row 0, one row per record from row 1, the
    // fields from column 1; a grid of the header and one empty row when it has no records.
    void CargarRecordset(const Recordset& rs);
    // The same, the cells of a field written through its format when `formatoDe` gives one for
    // the field's title (asked once per field): the format receives the value read and writes the
    // cell's text.
    using FormatoCelda = std::function<void(const QVariant& valor, QString& celda)>;
    void CargarRecordset(const Recordset& rs, const std::function<FormatoCelda(const QString& titulo)>& formatoDe);
    // The same rows read straight into cells of their own as the query hands them over
    // (DB_Dll::AbrirRecordset with a reader), none kept as values: Muestra then shows them as
    // CargarRecordset shows a recordset of the same rows. Rows not shown go with the reader.
    class CargaDirecta : public LectorFilas {
    public:
        explicit CargaDirecta(KxFlexGrid& grilla, std::function<FormatoCelda(const QString& titulo)> formatoDe = {});
        void columnas(const QVector<ColumnInfo>& columnas) override;
        void fila(const QVariant* valores, int n) override;
        int filas() const { return int(m_celdas.size()) - 1; }
        void Muestra();

    private:
        KxFlexGrid& m_grilla;
        std::function<FormatoCelda(const QString& titulo)> m_formatoDe;
        std::vector<FormatoCelda> m_formatos;
        std::vector<const FormatoCelda*> m_formatoCampo;
        QVector<QVector<QString>> m_celdas; // the titles, then the rows
        KxFlexGridModel::Largos m_largos;   // counted as the cells are written
        QVector<signed char> m_tipos;       // each column's kind
        int m_campos = 0;
    };
    // The text a field value shows.
    static QString TextoValor(const QVariant& v);
    // The same text written into `celda`, in its own buffer when that is unshared and long enough.
    static void PonerTexto(QString& celda, const QVariant& v);
    // A whole number in decimal digits, as QString::number writes it.
    static QString TextoEntero(qint64 n);

    // ---- sizes -----------------------------------------------------------------------------------
    int ColWidth(int c) const;
    void setColWidth(int c, int twips); // -1: the default width
    int RowHeight(int r) const;
    void setRowHeightMin(int twips);
    int ColAlignment(int c) const { return m_model->colAlignment(c); }
    void setColAlignment(int c, int a) { m_model->setColAlignment(c, a); }
    int CellLeft() const { return Twips(RectCelda(m_row, m_col).left()); }
    int CellTop() const { return Twips(RectCelda(m_row, m_col).top()); }
    int CellWidth() const { return Twips(RectCelda(m_row, m_col).width()); }
    int CellHeight() const { return Twips(RectCelda(m_row, m_col).height()); }
    int Left() const { return Twips(x()); }
    int Top() const { return Twips(y()); }
    int Width() const { return Twips(width()); }
    int Height() const { return Twips(height()); }
    // A cell's rectangle in the grid's own coordinates, in pixels (empty when hidden).
    QRect RectCelda(int r, int c) const;

    // ---- formats of the current cell (or of the selection with FillStyle 1) -----------------
    QColor CellBackColor() const { return m_model->cellBackColor(m_row, m_col); }
    void setCellBackColor(const QColor& color);
    QColor CellForeColor() const { return m_model->cellForeColor(m_row, m_col); }
    void setCellForeColor(const QColor& color);
    bool CellFontBold() const { return m_model->cellFontBold(m_row, m_col); }
    void setCellFontBold(bool bold);
    int CellAlignment() const { return m_model->cellAlignment(m_row, m_col); }
    void setCellAlignment(int a);
    int FillStyle() const { return m_fillStyle; }
    void setFillStyle(int f) { m_fillStyle = f; }
    // Any cell or row.
    QColor CellBackColorAt(int r, int c) const { return m_model->cellBackColor(r, c); }
    void setCellBackColorAt(int r, int c, const QColor& color) { m_model->setCellBackColor(r, c, color); }
    QColor CellForeColorAt(int r, int c) const { return m_model->cellForeColor(r, c); }
    void setCellForeColorAt(int r, int c, const QColor& color) { m_model->setCellForeColor(r, c, color); }
    void setRowBackColor(int r, const QColor& color) { m_model->setRowBackColor(r, color); }
    void setRowForeColor(int r, const QColor& color) { m_model->setRowForeColor(r, color); }

    // ---- look ------------------------------------------------------------------------------------
    void setBackColor(const QColor& c);
    void setBackColorFixed(const QColor& c);
    void setForeColorFixed(const QColor& c);
    void setGridColor(const QColor& normal, const QColor& fixed);
    void setBackColorSel(const QColor& back, const QColor& fore);
    bool Redraw() const { return m_model->redraw(); }
    void setRedraw(bool on);
    void Refresh() { viewport()->update(); }
    void SetFocus() { setFocus(Qt::OtherFocusReason); }

    // The key handler of a KeyDown relay marks the key as used: the grid's own move is skipped.
    void ConsumirTecla() { m_teclaConsumida = true; }

signals:
    void Click();
    void DblClick();
    void GotFocus();
    void LostFocus();
    void EnterCell();
    void LeaveCell();
    void RowColChange();
    void KeyDown(int* KeyCode, int* Shift);
    // A left click on a column's title (not on its edge, where a drag resizes it): the grid column.
    void TituloClick(int Col);
    void KeyPress(int* KeyAscii);
    void KeyUp(int* KeyCode, int* Shift);
    void MouseDown(int* Button, int* Shift, float* x, float* y);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void moverA(int r, int c, bool desdeVista);
    // RowSel/ColSel as the view's selection has them: its corner opposite the current cell.
    void tomaSeleccion();
    void sincronizaVista();
    // After a whole new content: the current cell and the selection within it, the view told.
    void ajustaTrasCarga();
    // The cells of one row from its values, each field through its format when it has one.
    static void escribeFila(QString* fila, const QVariant* valores, int hay, int campos,
                            const FormatoCelda* const* formatoCampo);
    // What each grid column holds (LibroExcel::TipoColumna): an amount where the field has a
    // format (the host formats amounts), else by the field's declared type.
    static QVector<signed char> tiposDe(const QVector<ColumnInfo>& columnas, const std::vector<const FormatoCelda*>& formatoCampo);
    // Each field's format, given by `formatoDe` from the field's title.
    static void formatosDe(const std::function<FormatoCelda(const QString& titulo)>& formatoDe,
                           const QVector<ColumnInfo>& columnas, std::vector<FormatoCelda>& formatos,
                           std::vector<const FormatoCelda*>& formatoCampo);
    void ubicaRaton(const QPoint& p);
    void aplicaFormato(const std::function<void(int, int)>& f);
    void actualizaEstilo();
    bool mismoAspectoConFoco() const;
    void cambiaFoco(QFocusEvent* e, bool entra);

    KxFlexGridModel* m_model;
    int m_row = 1, m_col = 1, m_rowSel = 1, m_colSel = 1;
    int m_mouseRow = -1, m_mouseCol = -1;
    int m_tituloPulsado = -1; // the title section a left press went down on
    int m_fillStyle = 0;
    bool m_sincronizando = false;
    bool m_teclaConsumida = false;
    QColor m_gridColor = QColor(220, 220, 220);
    QColor m_gridColorFixed = QColor(180, 180, 180);
};

// Drawing held off while many cells of a grid change (each change would be drawn on its own);
// the changed cells are drawn once at the end, and the grid's own setting comes back, also when
// the change is cut short.
class KxSinRedibujo {
public:
    explicit KxSinRedibujo(KxFlexGrid* g) : m_g(g), m_antes(g->Redraw()) { g->setRedraw(false); }
    ~KxSinRedibujo() { m_g->setRedraw(m_antes); }
    KxSinRedibujo(const KxSinRedibujo&) = delete;
    KxSinRedibujo& operator=(const KxSinRedibujo&) = delete;

private:
    KxFlexGrid* m_g;
    bool m_antes;
};
