#pragma once

#include <QString>

// Catalogue codes from descriptions: a category, brand (article type) or unit description
// becomes the code of the catalogue row that has it, or of a row created for it under a new
// code; family paths, colour and size names and sex words have their own branches.
namespace ModBaseCodigos {

// The code of the description `valor` in the catalogue named by Tabla ("v_ta_rubros",
// "V_TA_TipoArticulo", "v_ta_unidad", "v_ta_familias", "Color", "Talle", "Sexo"; case ignored).
// Apostrophes, double quotes and commas are removed from valor first (in the caller's variable
// too). A Tabla none of these names gives "" and reads nothing. Errors of the data layer are
// raised to the caller; a refused insert shows the database's description.
QString ElCodigo(const QString& Tabla, QString& valor);

// The code a new row of a four-character catalogue gets (class by class: the blank, 1-9, A-Z,
// a-z), from the highest code of each class; "" when every class is full.
QString NuevoCodigoCatalogo(const QString& Tabla, const QString& Columna);

// The one-letter code of a sex or side word.
QString CodigoSexo(const QString& valor);

} // namespace ModBaseCodigos
