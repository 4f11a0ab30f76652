#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

// Export of what a grid shows to a new spreadsheet: an optional title and subtitle row, a
// formatted header row and one sheet row per data row. The sheet is written as a file the
// spreadsheet application opens (an HTML table with its cell styles, number formats and column
// widths) into the temporary folder, and handed to the desktop's program for the file.
namespace ModExportarExcel {

// One cell of the sheet. Colours are the spreadsheet's colour values (255 red, 16777215 white);
// Relleno is a palette index (5 blue), -1 none.
struct Celda {
    QString Valor;
    int Tamanio = 11;
    bool Negrita = false;
    int Color = -1;
    int Relleno = -1;
    bool Bordes = false;
    QString Formato; // number format of the cell ("" the column's)
};

// The sheet, rows and columns numbered from 1 as the spreadsheet numbers them.
struct Hoja {
    QMap<int, QMap<int, Celda>> Celdas;
    QMap<int, double> AnchoColumna;   // width in character units; a column not here keeps the default
    QMap<int, QString> FormatoColumna; // number format of a whole column
    int FilaEncabezado = 1;
    int Columnas = 0;                 // the highest column used
    int Filas = 0;                    // the highest row used

    Celda& En(int fila, int columna);
    QString Texto(int fila, int columna) const;
};

// A grid as its callers hold it: row 0 the headers, then the data rows; the width of each column
// in twips (-1 the grid's default width; a missing width counts as -1).
struct Grilla {
    QVector<QStringList> Celdas;
    QVector<int> Anchos;
};

// The value a cell's text is written as: a text read as an amount greater than 0 with every ","
// made "."; else a day-first date whose first "/" stands after its second character as
// "yyyy/mm/dd"; else the trimmed text. EsDbGrid counts the "/" in the trimmed text (the paged grid
// control), otherwise in the text as it stands. Fecha tells which of the last two applied.
QString ValorCelda(const QString& Texto, bool EsDbGrid, bool* Fecha = nullptr);

// The sheet of a grid: the columns wider than 50 twips (or of the default width), the header row
// after the title rows, grid row r on sheet row header + r. The date columns (sheet columns from 1;
// below 1 none) get the format "d/m/yyyy;@". Avance is told each data row and the count.
Hoja ArmaHoja(const Grilla& Grilla, const QString& Titulo1, const QString& Titulo2, int ColFecha1, int ColFecha2,
              int ColFecha3, bool EsDbGrid = false, const std::function<void(int, int)>& Avance = {});

// Writes the sheet as a spreadsheet file; false when the file could not be written.
bool EscribeHoja(const Hoja& Hoja, const QString& Archivo);
// Reads back a file EscribeHoja wrote (cell values, styles, widths and column formats).
bool LeeHoja(const QString& Archivo, Hoja& Hoja);

// Exports the grid with the progress notice "Exportando a Excel": writes the sheet into a new file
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
