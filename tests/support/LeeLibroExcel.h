#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include "LibroExcel.h"

// Reads back a workbook the program wrote (.xlsx): the first sheet's cells with their styles, the
// column widths and formats, the sheet names. Numbers come back as their shortest text ("12.5"),
// dates (a number under a date format) as "yyyy/mm/dd". Tests only.
struct LibroLeido {
    LibroExcel::Hoja hoja;
    QMap<int, QMap<int, bool>> numerica; // whether a cell holds a number (a date counts)
    QStringList hojas;
};
bool LeeLibroExcel(const QString& archivo, LibroLeido& libro);
// The same, only the sheet.
bool LeeHojaExcel(const QString& archivo, LibroExcel::Hoja& hoja);
