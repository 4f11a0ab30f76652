#pragma once

#include <QString>
#include <QStringList>

class SqliteProvider;

// The one stored form of codes and barcodes (docs/architecture.md, "Stored codes"). Every writer
// stores a code of these columns in this form and every comparison fits the searched value the
// same way, so one code has one text in the database and an index on the column serves the search.
namespace CodigoGuardado {

inline constexpr int kLargoArticulo = 25;  // article codes and barcodes
inline constexpr int kLargoReferencia = 4; // category, brand, unit, policy and currency codes

// An article code or barcode as stored: ExtUtil::LimitaLargo with 25 (trimmed and cut to 25; a
// text of digits alone right-aligned with leading blanks).
QString Articulo(const QString& codigo);
// A reference code (IDRUBRO, IDTIPO, IDUNIDAD, UMCB1..UMCB4 ...) as stored: the same rule with 4.
QString Referencia(const QString& codigo);
// The width a column of either family is fitted to (found without regard to case, a table prefix
// or brackets); 0 for any other column.
int Largo(const QString& columna);
// The value as the column stores it; a column of neither family gets it unchanged.
QString Ajusta(const QString& columna, const QString& valor);
// The article's barcode columns, in the order the repeat checks walk them.
const QStringList& ColumnasBarra();

// Brings the article codes (IDARTICULO of every table), the article's barcodes and the reference
// codes of categories, brands and units (IDRUBRO, IDTIPO, IDUNIDAD, UMCB1..UMCB4, UD_CPRA, UD_STOCK,
// UD_TTE of every table) of an embedded database to the stored form; rows already in it are not
// written. A value longer than its width is left whole (fitting would cut it), and so is a code
// whose stored form another row of its own table (the articles, categories, brands or units)
// already holds, with every row that refers to it. Returns the number of values changed.
int AjustaBaseEmbebida(SqliteProvider& db);

} // namespace CodigoGuardado
