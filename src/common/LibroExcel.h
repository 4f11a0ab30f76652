#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// A spreadsheet workbook (.xlsx, written with libxlsxwriter) holding one sheet of cells and a second
// empty sheet, as a new workbook of the spreadsheet has. Each cell's text is stored as the
// spreadsheet stores typed input: a plain decimal number ("12.5", "-3") as a number, amounts with the
// configured decimals; a "yyyy/mm/dd" date as a date; anything else as text (a code with leading
// zeros stays text).
namespace LibroExcel {

// One cell. Colours are the spreadsheet's colour values (255 red, 16777215 white); Relleno is a
// palette index (5 blue), -1 none.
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

// The number format of amounts: thousands grouped, the configured decimals (CantidadDecimales; 2
// when none is configured).
QString FormatoImporte();
// The palette colour as 0xRRGGBB (-1 for an index the export does not use), and a colour value
// (red in the low byte) as 0xRRGGBB.
int RgbPaleta(int indice);
int RgbDeColor(int valor);

// The value a grid cell's text is written as: a text read as an amount greater than 0 with every ","
// made "."; else a day-first date whose first "/" stands after its second character as
// "yyyy/mm/dd"; else the trimmed text. EsDbGrid counts the "/" in the trimmed text (the paged grid
// control), otherwise in the text as it stands. Fecha tells which of the last two applied.
QString ValorCelda(const QString& Texto, bool EsDbGrid, bool* Fecha = nullptr);

// The title rows and the header row of an export: the title (when not empty) in column 2 and the
// date text in the last column, the subtitle (when not empty) in column 1, both red, 16 points,
// bold; then the header texts in columns 1 on, bordered, on palette colour 5, white and bold.
// FilaEncabezado becomes the header's row.
void Encabezado(Hoja& Hoja, const QString& Titulo1, const QString& Titulo2, const QStringList& Encabezados,
                const QString& Fecha);

// Writes the workbook; false when the file could not be written.
bool Escribe(const Hoja& Hoja, const QString& Archivo);

} // namespace LibroExcel
