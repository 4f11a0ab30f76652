#include "PrecioArticulo.h"

#include "ExtUtil.h"
#include "ModConfiguracion.h"
#include "ModFormato.h"
#include "ProgramError.h"

namespace PrecioArticulo {

namespace {

using i128 = __int128;

// 100 % at four decimals: a percentage p (raw) is the factor (p + kUno) / kUno.
constexpr i128 kUno = 100 * Currency::Scale;

// num / den rounded to a whole number, half to even.
i128 DivRedondea(i128 num, i128 den)
{
    if (den < 0) {
        num = -num;
        den = -den;
    }
    i128 q = num / den;
    const i128 r = num % den;
    const i128 doble = (r < 0 ? -r : r) * 2;
    if (doble > den || (doble == den && q % 2 != 0)) q += (num < 0 ? -1 : 1);
    return q;
}

// num / den (a ratio whose result is in raw units) rounded half to even to `decimales` places;
// beyond the money type it is the overflow error, as the database's money type refuses it.
Currency Cociente(i128 num, i128 den, int decimales = 4)
{
    // A rate of -100 % leaves nothing to divide by: the division error, as the money type raises it.
    if (den == 0) throw ProgramError(ErrNumber::DivisionByZero, QStringLiteral("Division by zero"));
    i128 paso = 1;
    for (int i = decimales; i < 4; ++i) paso *= 10;
    const i128 raw = DivRedondea(num, den * paso) * paso;
    constexpr i128 maximo = i128(INT64_MAX);
    if (raw > maximo || raw < -maximo) throw ProgramError(ErrNumber::Overflow, QStringLiteral("Overflow"));
    return Currency::fromRaw(std::int64_t(raw));
}

i128 Factor(const Iva& iva) { return i128(iva.tasa.raw()) + kUno; }

} // namespace

Iva IvaDe(bool ConIva, bool Exento, const Currency& TasaArticulo, const Currency& TasaGeneral)
{
    Iva r;
    r.aplica = ConIva && !Exento;
    if (r.aplica) r.tasa = TasaArticulo.isZero() ? TasaGeneral : TasaArticulo;
    return r;
}

Iva IvaDe(bool ConIva, bool Exento, const Currency& TasaArticulo)
{
    Iva r;
    r.aplica = ConIva && !Exento;
    if (r.aplica) r.tasa = TasaArticulo.isZero() ? TasaGeneral() : TasaArticulo;
    return r;
}

Currency TasaGeneral() { return gExtUtil().ValorCurrency(ModConfiguracion::Cfg(QStringLiteral("piva"))); }

void IvaArticulo(const QVariant& TasaIVA, const QVariant& Exento, Currency& Tasa, bool& EsExento)
{
    Tasa = gExtUtil().ValorCurrency(gExtUtil().ValorCampo(TasaIVA));
    EsExento = !gExtUtil().ValorCampoTexto(Exento).isEmpty() && gExtUtil().ValorDouble(Exento) != 0;
}

int Decimales(int DecimalesConfigurados) { return ModFormato::FormatoMoneda(DecimalesConfigurados).Decimales(); }

Currency ADecimales(const Currency& Importe, int DecimalesConfigurados)
{
    return Importe.round(Decimales(DecimalesConfigurados), Currency::Rounding::HalfEven);
}

Currency SinIva(const Currency& Precio, const Iva& iva, int DecimalesSinIva)
{
    const int d = qBound(0, DecimalesSinIva, 4);
    if (!iva.aplica) return Precio.round(d, Currency::Rounding::HalfEven);
    return Cociente(i128(Precio.raw()) * kUno, Factor(iva), d);
}

Currency ConIva(const Currency& Neto, const Iva& iva)
{
    if (!iva.aplica) return Neto;
    return Cociente(i128(Neto.raw()) * Factor(iva), kUno);
}

Currency Margen(const Currency& Precio, const Currency& Costo, const Iva& iva, int DecimalesSinIva)
{
    const i128 c = Costo.raw();
    if (c <= 0) return Precio > Currency() ? Currency::fromInt(100) : Currency();
    // Without VAT the price is taken as it is: its decimals are no rounding of the road's.
    const i128 neto = iva.aplica ? SinIva(Precio, iva, DecimalesSinIva).raw() : i128(Precio.raw());
    return Cociente((neto - c) * 100 * Currency::Scale, c);
}

Currency Precio(const Currency& Costo, const Currency& Margen, const Iva& iva)
{
    if (Margen.isZero()) return Costo;
    const i128 margen = i128(Margen.raw()) + kUno;
    if (!iva.aplica) return Cociente(i128(Costo.raw()) * margen, kUno);
    return Cociente(i128(Costo.raw()) * margen * Factor(iva), kUno * kUno);
}

} // namespace PrecioArticulo
