#pragma once

#include "Currency.h"

#include <QString>

#include <cstdint>
#include <initializer_list>

// Shares and per-hundred figures of amounts without a round trip through floating point.
namespace MontoEscalado {

// The product of the factors divided by `divisor` (> 0), computed exactly and rounded once to four
// decimals, ties to even (as the money type rounds). A result beyond the money type raises the
// overflow error (6).
Currency ProductoSobre(std::initializer_list<Currency> factores, std::int64_t divisor = 1);

// a × b / c computed exactly and rounded once to four decimals, ties to even (an amount carried
// from one currency into another through their rates). c must not be 0; a result beyond the
// money type raises the overflow error (6).
Currency ProductoEntre(const Currency& a, const Currency& b, const Currency& c);

// The number a text begins with, as a fixed-point value: blanks skipped, an optional sign, digits
// with "." as the decimal point; 0 when the text begins with no number. More than four decimals
// round to four (ties to even); a value beyond the money type raises the overflow error (6).
Currency NumeroInicial(const QString& texto);

} // namespace MontoEscalado
