#pragma once

#include <QString>

// The database's refusal of an amount beyond the money type's range (its error 8115).
inline constexpr const char* kMoneyOverflowMessage = "Arithmetic overflow error converting numeric to data type money.";

// Whether a number written as text (either decimal mark, an exponent allowed) lies within the
// money type's range; a text that is no number counts as fitting (its own test refuses it).
bool FitsMoney(const QString& text);
