#pragma once

#include <QString>

#include <array>

#include "Currency.h"

// The price-policy code of a combination of class mark-ups (module Articulos).
namespace Articulos {

// The code of the v_ta_politicaprecios row whose CLASE1..CLASE8 equal the eight values, in class
// order; when none exists, a policy with the next free code of the series (blank, "1".."9",
// "A".."Z", "a".."z") is inserted and its code returned (empty when every series is full).
// Query errors, and a series maximum that is no number where one is needed, raise ProgramError
// before anything is inserted.
QString ObtenerPoliticaPrecios(const std::array<Currency, 8>& Clases);

// The next free code, as the policy insert uses it before fitting it to 4 characters.
QString NuevoCodigoPolitica();
// The policy's description: the values joined by "/", "." as decimal point, at most 50 characters.
QString DescripcionPolitica(const std::array<Currency, 8>& Clases);

} // namespace Articulos
