#pragma once

#include <QString>

#include "AperturaArticulo.h"
#include "articles/rules/ModBorrador.h"
#include "articles/rules/ModRedondeo.h"

// The article-form opening request, the load of the configured rounding of article prices, and
// the opener AbrirFichaArticulo that carries the request out (module Articulos).
namespace Articulos {

// The opening request (gLlamadaInterna, gCod, gLlamadaPrecios) is the opener's declaration
// (AperturaArticulo.h); gBorrador, prices edited into the price draft, is the rule's
// (articles/rules/ModBorrador.h).
// The configured rounding of article prices (gDecimalesArticulos, gRedondeoArticulos) is the
// rule's (articles/rules/ModRedondeo.h); the opener loads it.

// The command-line text the items are read from: the program's own arguments unless a test set
// another (an empty override counts as none).
QString LineaComando();
void SetLineaComando(const QString& texto);

// The value of one command-line item: found at its first occurrence without regard to case, the
// text after its name up to the next ";", every "=" removed, trimmed; empty when the item is
// missing or no ";" follows it. Also the rule of the retail form's "@IdArticulo".
QString ItemLineaComando(const QString& item);
// Reads "@LlamadaInterna", "@Borrador", "@LlamadaPrecios" and "@Cod", in that order, each only
// while its module value is unset (False, empty code); a flag is set when its value is "1".
void LeeValoresLineaComando();
// Loads gRedondeoArticulos and gDecimalesArticulos from the configuration.
void CargaRedondeoArticulos();
// "Borrador de Cambios de Precios (" code " - " description ")".
QString CaptionBorrador(const QString& codigo);

// Opens the article form for gCod by the configuration key "retail": the retail form when it is
// "SI", the standard form otherwise; modal and released afterwards for an internal call, shown
// without waiting (after connecting) for a program started for one article. Every step runs
// with errors ignored.
void AbrirFichaArticulo();

// Every module value back at its start (tests).
void ResetArticulos();

} // namespace Articulos
