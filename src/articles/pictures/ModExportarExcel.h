#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

#include "LibroExcel.h"

// Export of what a grid shows to a new spreadsheet: an optional title and subtitle row, a
// formatted header row and one sheet row per data row. The sheet is written as a workbook (.xlsx:
// numbers, dates and texts, cell styles, number formats and column widths) into the temporary
// folder, and handed to the desktop's program for the file.
namespace ModExportarExcel {

// The sheet and its cells (rows and columns numbered from 1), as the workbook writer takes them.
using Celda = LibroExcel::Celda;
using Hoja = LibroExcel::Hoja;

// A grid as its callers hold it: row 0 the headers, then the data rows; the width of each column
// in twips (-1 the grid's default width; a missing width counts as -1).
struct Grilla {
    QVector<QStringList> Celdas;
    QVector<int> Anchos;
};

// The value a cell's text is written as (LibroExcel).
using LibroExcel::ValorCelda;

// The sheet of a grid: the columns wider than 50 twips (or of the default width), the header row
// after the title rows, grid row r on sheet row header + r. The date columns (sheet columns from 1;
// below 1 none) get the format "d/m/yyyy;@". Avance is told each data row and the count.
Hoja ArmaHoja(const Grilla& Grilla, const QString& Titulo1, const QString& Titulo2, int ColFecha1, int ColFecha2,
              int ColFecha3, bool EsDbGrid = false, const std::function<void(int, int)>& Avance = {});

// Writes the sheet as a workbook; false when the file could not be written.
bool EscribeHoja(const Hoja& Hoja, const QString& Archivo);

// Exports the grid with the progress notice "Exportando a Excel" (its "Cancelar" stops the export:
// nothing is written and the result is ""): writes the sheet into a new file
// of the temporary folder and opens it with the program of the desktop for it. Returns the file
// written ("" when it could not be written).
QString ExportarGrillaExcel(const Grilla& Grilla, bool VistaPrevia, const QString& Titulo1, const QString& Titulo2,
                            int ColFecha1, int ColFecha2, int ColFecha3);
QString ExportarGrillaExcel(const QVector<QStringList>& Celdas, bool VistaPrevia, const QString& Titulo1,
                            const QString& Titulo2, int ColFecha1, int ColFecha2, int ColFecha3);

// Where the next export is written (tests point it to a folder of their own); "" the temporary
// folder.
void SetCarpetaExportacion(const QString& Carpeta);

} // namespace ModExportarExcel
