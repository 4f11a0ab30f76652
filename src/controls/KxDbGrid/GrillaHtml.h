#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class KxFlexGrid;

// A grid written as an HTML table the spreadsheets open: the sheet's and the price draft's export.
namespace GrillaHtml {

// "&nbsp" alone for 1, else "&nbsp;" repeated n times ("" for 0 or less).
QString TextoCeldaHtml(int n);
// Text as HTML character data: & < > " ' escaped.
QString EscapaHtml(const QString& texto);
// The chosen path with its file name cut at its own first "." and ".xls" appended (the folders
// are kept as they are, dots included).
QString NombreArchivoXls(const QString& ruta);
// A column of codes (its title "IdArticulo", or one that says "Código"): its cells are written as text.
bool EsColumnaCodigo(const QString& titulo);
// The attributes of a data cell's tag: a code (or a text the spreadsheets would take for a number,
// such as a leading zero) marked as text for both spreadsheets (mso-number-format '\@' and sdnum
// "@"); a number or a date its value in the C form (sdval) and its shown format (sdnum); "" for
// other texts.
QString MarcaCeldaHtml(const QString& texto, bool codigo);
// The lines of the export of the grid (every row and column, row 0 the titles) under the heading;
// the code page named in a head element. Sigue is asked before each data row (the row and the
// count): false stops the export, which then gives no lines.
QStringList LineasHtml(const KxFlexGrid& grilla, const QString& titulo,
                       const std::function<bool(int, int)>& Sigue = {});
// The file's bytes: the lines ended by CR LF, in the workstation code page; a character the code
// page cannot hold is written as a numeric character reference.
QByteArray BytesHtml(const QStringList& lineas);
// Writes the export of the grid to the path (created anew or replaced whole) under the progress
// notice "Exportando a Excel", which the operator may cancel. A cancelled or failed export leaves
// the path as it was. The grid's current cell stays where it is.
enum class ExportacionHtml { Escrita, Cancelada, NoEscrita };
ExportacionHtml ExportaGrillaHtml(const QString& ruta, const KxFlexGrid& grilla, const QString& titulo);

} // namespace GrillaHtml
