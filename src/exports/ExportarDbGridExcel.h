#pragma once

#include <QList>
#include <QString>

class QAbstractItemModel;
class QTableView;

// Exports a grid to a spreadsheet workbook: with VistaPrevia the operator first gets a print preview
// of the rows, then picks the file name (an ".xlsx"); the progress notice "Exportando a Excel" shows
// while the rows are written, and a notice says where the file went. Titles, when not empty, head
// the sheet, then the formatted header row and the rows, each cell as its column's kind
// (LibroExcel::RolTipoColumna: codes as text, amounts and numbers as numbers, dates as dates; a
// column of no kind cell by cell); the three date columns (0-based, -1 for none) are written as
// dates. Returns the file written, empty when the operator cancelled or the file could not be written.
QString ExportarDbGridExcel(const QTableView* Grilla, bool VistaPrevia = true, const QString& Titulo1 = QString(),
                            const QString& Titulo2 = QString(), int ColFecha1 = -1, int ColFecha2 = -1,
                            int ColFecha3 = -1);
QString ExportarDbGridExcel(const QAbstractItemModel* Modelo, bool VistaPrevia = true,
                            const QString& Titulo1 = QString(), const QString& Titulo2 = QString(),
                            int ColFecha1 = -1, int ColFecha2 = -1, int ColFecha3 = -1);
// The same into a file chosen by the caller. The header row stays in view; each column has one
// number format (a column whose numbers carry decimals shows them all as amounts); with the grid's
// column widths (pixels, one per exported column) the sheet's columns take them. The operator may
// cancel it from its notice: then no file is written, the result is false and Cancelado says so.
bool EscribeGrillaExcel(const QAbstractItemModel* Modelo, const QString& Archivo, const QString& Titulo1,
                       const QString& Titulo2, const QList<int>& ColumnasFecha, const QList<int>& Columnas = {},
                       const QVector<int>& AnchosPixeles = {}, bool* Cancelado = nullptr);
