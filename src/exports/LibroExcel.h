#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// A spreadsheet workbook (.xlsx, written with libxlsxwriter) holding one sheet of cells and a second
// empty sheet, as a new workbook of the spreadsheet has. Each cell's text is stored as the
// spreadsheet stores typed input: a plain decimal number ("12.5", "-3") as a number, amounts with the
// decimals they show; a "yyyy/mm/dd" date as a date; anything else as text (a code with leading
// zeros stays text). A cell marked as text is stored as text whatever it holds.
namespace LibroExcel {

// What a grid's column holds, as its model tells it under RolTipoColumna (a horizontal header
// role); a model that tells nothing is read cell by cell (ValorCelda).
enum TipoColumna { General = 0, Texto = 1, Numero = 2, Importe = 3, Fecha = 4 };
inline constexpr int RolTipoColumna = Qt::UserRole + 54;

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
    bool ComoTexto = false; // stored as text even when it reads as a number (codes, barcodes)
};

// The sheet, rows and columns numbered from 1 as the spreadsheet numbers them.
struct Hoja {
    QMap<int, QMap<int, Celda>> Celdas;
    QMap<int, double> AnchoColumna;   // width in character units; a column not here keeps the default
    QMap<int, QString> FormatoColumna; // number format of a whole column
    int FilaEncabezado = 1;
    int FilasFijas = 0;               // rows from the top that stay in view when the sheet scrolls
    int Columnas = 0;                 // the highest column used
    int Filas = 0;                    // the highest row used

    Celda& En(int fila, int columna);
    QString Texto(int fila, int columna) const;
};

// The number format of amounts with d decimals ("#,##0" for none, at most 10).
QString FormatoDecimales(int d);
// Each column below the header that holds a number with decimals, and has no format of its own,
// gets the amounts' format with the most decimals its numbers show: "1,2345" is not shown as 1,23,
// nor a whole number as "21" beside "10,50".
void FormatosPorDecimales(Hoja& Hoja);
// The palette colour as 0xRRGGBB (-1 for an index the export does not use), and a colour value
// (red in the low byte) as 0xRRGGBB.
int RgbPaleta(int indice);
int RgbDeColor(int valor);

// The value a grid cell's text is written as, for a column of the kind given. Texto: the trimmed
// text, as text. Importe and Numero: the number the operator reads (the workstation's decimal and
// group marks), in the "." form with the decimals it shows. General: a text of digits with a leading
// zero is a code (text); a text that reads as a number as the operator writes it (or with "," as
// its decimal point) is that number, whatever its sign; else a day-first date whose first "/"
// stands after its second character is "yyyy/mm/dd" (EsDbGrid counts the "/" in the trimmed text,
// the paged grid control's way; otherwise in the text as it stands); else the trimmed text. Fecha
// takes the date reading alone. *Fecha tells a date, *ComoTexto a cell to store as text.
QString ValorCelda(const QString& Texto, bool EsDbGrid, bool* Fecha = nullptr, int Tipo = General,
                   bool* ComoTexto = nullptr);

// The title rows and the header row of an export: the title (when not empty) in column 2 and the
// date text in the last column, the subtitle (when not empty) in column 1, both red, 16 points,
// bold; then the header texts in columns 1 on, bordered, on palette colour 5, white and bold.
// FilaEncabezado becomes the header's row.
void Encabezado(Hoja& Hoja, const QString& Titulo1, const QString& Titulo2, const QStringList& Encabezados,
                const QString& Fecha);

// A grid column's width in pixels as the sheet's width in characters (7 pixels a character and 5 of
// padding, the spreadsheet's own measure).
double AnchoEnCaracteres(int pixeles);

// Writes the workbook; false when the file could not be written.
bool Escribe(const Hoja& Hoja, const QString& Archivo);

} // namespace LibroExcel
