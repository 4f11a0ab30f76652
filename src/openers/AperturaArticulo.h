#pragma once

#include <QString>

// The article-form opening request: set by its callers (or, when left unset, read from the command
// line by the opener, articles/window/ModAbrirArticulo.h) and kept between calls; the opener never
// sets one back. The price windows read and set the code too, below the article forms.
namespace Articulos {

inline bool gLlamadaInterna = false; // the call comes from inside the program
inline QString gCod;                 // article code to open
inline bool gLlamadaPrecios = false; // the form opens on its prices

} // namespace Articulos
