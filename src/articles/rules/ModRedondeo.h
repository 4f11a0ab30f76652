#pragma once

#include <QString>

#include "Currency.h"

// Rounding of article sale prices: up to a multiple of the configured step, then to the
// configured decimals (gRedondeoArticulos and gDecimalesArticulos below, which only the
// article-form opener loads).
namespace Articulos {

// Configured rounding of article prices, loaded by the opener on every call and only there
// (0 until the first opening of a run: prices are then not rounded).
inline float gDecimalesArticulos = 0; // CantidadDecimalesArticulos
inline float gRedondeoArticulos = 0;  // RedondeoDecimalesArticulos

// The whole rule with the configured step and decimals; without a step (0 or less) the price
// comes back unchanged and the decimals are not applied either.
Currency RedondeaPrecio(const Currency& Precio);
// Step, then decimals (ties to even; four or more decimals change nothing).
Currency AplicaRedondeo(const Currency& Precio, int Decimales, float Multiplo);
// Up to a multiple of Multiplo (> 0). The quotient is truncated toward zero, so a negative price
// that is no multiple rises by the step plus its remainder (-10.30 with step 1 gives -9.00).
// Raises ProgramError 6 when an intermediate leaves the range of the amount type.
Currency RedondeaAlMultiplo(const Currency& Precio, float Multiplo);

// The text of an amount in a form's field or grid whose text is what gets stored: the configured
// Decimales (as FmtMoneda gives them, with the workstation's separator), or as many more, up to
// four, as the amount holds, so that reading it back gives the amount itself.
QString TextoImporte(const Currency& Importe, int Decimales);

} // namespace Articulos
