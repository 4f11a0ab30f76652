#pragma once

#include <QString>

#include "ValorNumerico.h"

// The numeric fields of the article forms and of the price windows: the rule each one's value
// keeps, and the caption a refusal names it by.
namespace ValidaCampos {

// The rule of a numeric field of the article forms, by its data field (bound fields, coefficient
// boxes, the components' and tasks' cells); false for a field that is no number.
bool ReglaNumerica(const QString& dataField, ValorNumerico::Regla& regla);
// The caption a refusal names a field by: its label on the forms, a price class by its name.
QString NombreCampo(const QString& dataField);

} // namespace ValidaCampos
