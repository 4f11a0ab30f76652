#pragma once

#include <QString>

#include "Recordset.h"

// Whether price changes go to the price draft, and the article master's own draft row (module
// Articulos). Every road that writes a price or a cost asks BorradorActivo first: in use, it stages
// the change in V_MA_PRECIOS_BORRADOR and writes nothing live until the draft window's "&Aplicar".
namespace Articulos {

// Set by the command line's "@Borrador=1" and by the windows that open in draft mode; kept
// between calls (ResetArticulos clears it).
inline bool gBorrador = false;

// The price draft is in use: the configuration sends price changes to it
// ("PreciosArticulosPorBorrador" "SI") or the session runs in draft mode (its mode word
// "BORRADOR"). gBorrador is an opener's word to the form it opens, not the session's: a form that
// set it once would otherwise keep every later road staging after the setting went off.
bool BorradorActivo();

// The condition of an article's own draft row (kind "B"), whoever staged it.
QString CondicionBorradorBase(const QString& IdArticulo);
// That row as an editable recordset, or a new one with every column its apply writes taken from
// the article's row as stored (`Articulo`), its article, kind and name set. Null when the draft
// could not be read (the data layer has reported it). The caller sets the values (the user among
// them), calls update() and journals the row by CondicionBorradorBase.
RecordsetPtr AbreBorradorBase(const Recordset& Articulo);

// The condition of an article's staged row of one sale list (kind "V"), whoever staged it.
QString CondicionBorradorLista(const QString& IdArticulo, const QString& IdLista);
// That row as an editable recordset, or a new one with its article, kind and list set when the
// draft has none. The caller sets the values (the user among them), calls update() and journals
// the row by CondicionBorradorLista. Null when the draft could not be read.
RecordsetPtr AbreBorradorLista(const QString& IdArticulo, const QString& IdLista);
// An article's staged row of a sale list (kind "V") or of the group that list stands for (kind
// "G"), by the list's code as stored (ListasDelGrupo::CondicionBorrador), or a new one that starts
// from what the list's row holds live: the apply writes every column of the row, so what nobody
// staged lands as it stands. Null when the draft could not be read.
RecordsetPtr AbreBorradorDesdeLista(const QString& IdArticulo, const QString& Tipo, const QString& IdLista);

} // namespace Articulos
