/*
 * Implements the voucher grid twice: over string lists held in memory and over a table widget,
 * both addressed with row 0 as the headings. The memory grid stores that row like the rest and
 * grows when a write lands below its last row. The widget version shifts data rows by one, keeps
 * row 0 in the horizontal header and never adds rows.
 */
#include "GrillaCpte.h"

#include <QTableWidget>
#include <QTableWidgetItem>

GrillaMemoria::GrillaMemoria(int columnas, int filas) : m_columnas(columnas < 1 ? 1 : columnas)
{
    SetRows(filas < 1 ? 1 : filas);
}

void GrillaMemoria::SetRows(int filas)
{
    m_filas.resize(filas < 0 ? 0 : filas);
    // Every row is padded to the column count, which lets the cell accessors index a row after
    // checking only the column range.
    for (QStringList& f : m_filas)
        while (f.size() < m_columnas) f << QString();
}

QString GrillaMemoria::TextMatrix(int fila, int columna) const
{
    if (fila < 0 || fila >= m_filas.size() || columna < 0 || columna >= m_columnas) return QString();
    return m_filas[fila][columna];
}

void GrillaMemoria::SetTextMatrix(int fila, int columna, const QString& texto)
{
    if (fila < 0 || columna < 0 || columna >= m_columnas) return;
    if (fila >= m_filas.size()) SetRows(fila + 1);
    m_filas[fila][columna] = texto;
}

int GrillaMemoria::AgregaFila(const QStringList& celdas)
{
    SetRows(Rows() + 1);
    const int fila = Rows() - 1;
    for (int c = 0; c < celdas.size() && c < m_columnas; ++c) m_filas[fila][c] = celdas[c];
    return fila;
}

int GrillaTabla::Rows() const { return m_tabla ? m_tabla->rowCount() + 1 : 0; }
int GrillaTabla::Cols() const { return m_tabla ? m_tabla->columnCount() : 0; }
// Without a current cell the widget reports -1, which becomes 0 here, the heading row.
int GrillaTabla::Row() const { return m_tabla ? m_tabla->currentRow() + 1 : 0; }

QString GrillaTabla::TextMatrix(int fila, int columna) const
{
    if (!m_tabla) return QString();
    if (fila == 0) {
        const QTableWidgetItem* h = m_tabla->horizontalHeaderItem(columna);
        return h ? h->text() : QString();
    }
    const QTableWidgetItem* it = m_tabla->item(fila - 1, columna);
    return it ? it->text() : QString();
}

void GrillaTabla::SetTextMatrix(int fila, int columna, const QString& texto)
{
    if (!m_tabla || fila < 0 || columna < 0 || columna >= m_tabla->columnCount()) return;
    if (fila == 0) {
        m_tabla->setHorizontalHeaderItem(columna, new QTableWidgetItem(texto));
        return;
    }
    if (fila - 1 >= m_tabla->rowCount()) return;
    QTableWidgetItem* it = m_tabla->item(fila - 1, columna);
    // A widget cell has no item until one is set, so the first write creates it.
    if (!it) m_tabla->setItem(fila - 1, columna, it = new QTableWidgetItem);
    it->setText(texto);
}
