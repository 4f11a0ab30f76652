#pragma once

#include <QString>
#include <QVariant>

#include "Currency.h"
#include "ModRedondeo.h"

// An article's price arithmetic, the one every road calls: the margin of a price over a cost, the
// price of a cost at a margin, the VAT taken out of a price or put on it, and an amount rounded to
// the decimals an operator is shown. Everything is in the money type: each function rounds once,
// half to even, where it says so. The article price rounding (step and decimals) is
// Articulos::RedondeaPrecio, beside it in ModRedondeo.
namespace PrecioArticulo {

// The VAT a price carries: whether it includes VAT (the price is one with VAT and the article is
// not exempt) and the rate in percent that it carries then.
struct Iva {
    bool aplica = false;
    Currency tasa;
};

// The VAT of a price of an article: ConIva says whether the price is one with VAT (the list's
// CONIVA, the master's setting); an exempt article carries none; the article's rate, or
// TasaGeneral (the configured piva) where the article's is 0.
Iva IvaDe(bool ConIva, bool Exento, const Currency& TasaArticulo, const Currency& TasaGeneral);
// The same with the configured piva read only where it is needed.
Iva IvaDe(bool ConIva, bool Exento, const Currency& TasaArticulo);
// The configured general rate (the key "piva"), as stored.
Currency TasaGeneral();
// An article row's TasaIVA and Exento as the arithmetic reads them: a Null rate is 0, and the
// article is exempt when Exento holds a text that is a number other than 0.
void IvaArticulo(const QVariant& TasaIVA, const QVariant& Exento, Currency& Tasa, bool& EsExento);

// The number of decimals a count given as the amount format takes it means (FmtMoneda's: -1 the
// session's configured decimals, 0 the locale's currency decimals, -2 none, more than 4 four).
int Decimales(int DecimalesConfigurados);
// An amount rounded to the decimals an operator is shown (the same count), half to even: what
// the amount format shows of it, read back.
Currency ADecimales(const Currency& Importe, int DecimalesConfigurados);

// A price with its VAT taken out (where it carries VAT), rounded to DecimalesSinIva (0 to 4).
Currency SinIva(const Currency& Precio, const Iva& iva, int DecimalesSinIva = 4);
// A price without VAT with the VAT put on where it applies (four decimals).
Currency ConIva(const Currency& Neto, const Iva& iva);

// The margin in percent of Precio over Costo (four decimals): a price with VAT has it taken out
// first, that price rounded to DecimalesSinIva decimals (0 to 4; each road's own, as its rule
// states). A cost of 0 or less: 100 when the price is above 0, else 0.
Currency Margen(const Currency& Precio, const Currency& Costo, const Iva& iva, int DecimalesSinIva);
// The price of Costo at Margen percent (four decimals), with the VAT where the price carries it;
// a margin of 0 is the cost itself, without VAT.
Currency Precio(const Currency& Costo, const Currency& Margen, const Iva& iva);

} // namespace PrecioArticulo
