#pragma once

#include <QString>
#include <QVector>

// What the desktop's spreadsheet (LibreOffice, headless, with a profile of its own) reads from a
// file the program exported: the first sheet's cells as it holds them, after converting the file
// to its own flat format. The spreadsheet runs in the case's locale, as an operator's would.
// Tests only.
struct CeldaLeida {
    QString tipo;  // "string", "float", "date", "percentage", "" for an empty cell
    QString valor; // a number's value in the C form ("1234.5"), a date's "2024-03-05" (with
                   // "T06:04:15" when it has a time), a text's text
    QString texto; // what the cell shows
};
using HojaLeida = QVector<QVector<CeldaLeida>>; // rows, then columns, from 0

// The sheet as the spreadsheet reads the file; empty with *error saying why when it could not.
HojaLeida LeeConLibreOffice(const QString& archivo, QString* error);
// The row whose first non-empty cell shows `texto` (-1 when none does).
int FilaQueEmpiezaCon(const HojaLeida& hoja, const QString& texto);
