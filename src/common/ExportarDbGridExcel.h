#pragma once

#include <QList>
#include <QString>

class QAbstractItemModel;
class QTableView;

// Exports a grid to a spreadsheet workbook: the operator picks the file name (an ".xlsx"), the
// progress notice "Exportando a Excel" shows while the rows are written. Titles, when not empty,
// head the sheet, then the formatted header row and the rows: amounts as numbers, dates as dates,
// the rest as text; the three date columns (0-based, -1 for none) are written as dates. The print-preview flag is kept for the callers. Returns
// the file written, empty when the operator cancelled or the file could not be written.
QString ExportarDbGridExcel(const QTableView* Grilla, bool VistaPrevia = true, const QString& Titulo1 = QString(),
                            const QString& Titulo2 = QString(), int ColFecha1 = -1, int ColFecha2 = -1,
                            int ColFecha3 = -1);
QString ExportarDbGridExcel(const QAbstractItemModel* Modelo, bool VistaPrevia = true,
                            const QString& Titulo1 = QString(), const QString& Titulo2 = QString(),
                            int ColFecha1 = -1, int ColFecha2 = -1, int ColFecha3 = -1);
// The same into a file chosen by the caller.
bool EscribeGrillaExcel(const QAbstractItemModel* Modelo, const QString& Archivo, const QString& Titulo1,
                       const QString& Titulo2, const QList<int>& ColumnasFecha, const QList<int>& Columnas = {});
