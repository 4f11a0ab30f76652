#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class KxFlexGrid;

// The sheet commands' rules that need no window: the catalogue uploader's command line, the
// HTML export of a grid, the statements of an article's deletion, the catalogue rows and the
// stored column choice of the field-definition dialog.
namespace PlanillaComandos {

// ---- "Publicar Lista" ----------------------------------------------------------------------------
inline QString ProgramaPublicar() { return QStringLiteral("Zq_Sendor.exe"); }
// The uploader's command line (without the program): server, database, the database login's
// user, the hand-over value in the password item, the catalogue mode and the suite's marker.
QString LineaComandoPublicar(const QString& servidor, const QString& base, const QString& usuario,
                             const QString& entrega, const QString& marca);

// ---- HTML export -----------------------------------------------------------------------------------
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

// ---- deletion of an article -------------------------------------------------------------------------
// The four deletions, in order: unit equivalences, draft rows, price rows, the article.
QStringList SentenciasBorraArticulo(const QString& codigo);
// The price-history row of the deletion (FECHAHORA as the server literal of `fechaHora`).
QString SentenciaHistoriaBaja(const QString& fechaHora, const QString& codigo, const QString& usuario);
// The replication condition of a deleted article.
QString CondicionArticulo(const QString& codigo);
// "code - description" of one article, as the deletion's question and notice name it.
QString NombreArticulo(const QString& codigo, const QString& descripcion);
// The last question before a deletion: the article named when it is one (`nombre`), else how many.
QString PreguntaBorrado(int cantidad, const QString& nombre);
// What the deletion did: the article named when one was deleted, else how many.
QString AvisoBorrado(int borrados, const QString& nombre);

// ---- catalogue list ---------------------------------------------------------------------------------
// The price field of a class ("precio1" .. "precio8"); any other class gives "precio1".
QString CampoPrecioClase(const QString& clase);

// ---- field definitions (configuration key TARVEL) -----------------------------------------------------
// "position - name".
QString ItemColumna(int posicion, const QString& nombre);
// The text before the first " - " of an item (the whole text when there is none).
QString PosicionItem(const QString& item);
// Every item's position followed by "|", in order.
QString ValorSeleccion(const QStringList& items);

} // namespace PlanillaComandos
