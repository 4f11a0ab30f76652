#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

class QTableWidget;

// A voucher line grid as the totals read and write it: text cells by row and column (row 0 the
// headings) and a current row. The voucher windows hand their grids through this interface.
class GrillaCpte {
public:
    virtual ~GrillaCpte() = default;
    virtual int Rows() const = 0;
    virtual int Cols() const = 0;
    virtual int Row() const = 0;
    virtual QString TextMatrix(int fila, int columna) const = 0;
    virtual void SetTextMatrix(int fila, int columna, const QString& texto) = 0;
};

// A grid held in memory: a fixed number of columns, rows added as needed.
class GrillaMemoria : public GrillaCpte {
public:
    explicit GrillaMemoria(int columnas = 1, int filas = 1);
    int Rows() const override { return int(m_filas.size()); }
    int Cols() const override { return m_columnas; }
    int Row() const override { return m_fila; }
    void SetRow(int fila) { m_fila = fila; }
    void SetRows(int filas);
    QString TextMatrix(int fila, int columna) const override;
    void SetTextMatrix(int fila, int columna, const QString& texto) override;
    // Adds a row with the cells given from column 0 on; returns its index.
    int AgregaFila(const QStringList& celdas = QStringList());

private:
    int m_columnas;
    int m_fila = 0;
    QVector<QStringList> m_filas;
};

// A table widget of a window seen as a voucher grid (row 0 is its first data row's heading row:
// the widget's header is not a row, so row r of the grid is widget row r - 1).
class GrillaTabla : public GrillaCpte {
public:
    explicit GrillaTabla(QTableWidget* tabla) : m_tabla(tabla) {}
    int Rows() const override;
    int Cols() const override;
    int Row() const override;
    QString TextMatrix(int fila, int columna) const override;
    void SetTextMatrix(int fila, int columna, const QString& texto) override;

private:
    QTableWidget* m_tabla;
};
