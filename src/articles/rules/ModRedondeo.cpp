#include "ModRedondeo.h"

#include <cmath>
#include <limits>

#include "ExtUtil.h"
#include "ModFormato.h"
#include "ProgramError.h"

namespace Articulos {

namespace {

// A double intermediate into an amount: nearest ten-thousandth, ties to even; out of range is
// the overflow error, as the amount type of the suite raises it.
Currency AMoneda(double v)
{
    constexpr double limite = double(std::numeric_limits<std::int64_t>::max()) / Currency::Scale;
    if (!std::isfinite(v) || std::fabs(v) >= limite)
        throw ProgramError(6, QStringLiteral("Overflow"), QStringLiteral("RedondeaAlMultiplo"));
    return Currency::fromDouble(v, Currency::Rounding::HalfEven);
}

} // namespace

Currency RedondeaPrecio(const Currency& Precio)
{
    // Whole number of decimals, nearest with ties to even (the default rounding mode).
    const float dec = std::nearbyint(gDecimalesArticulos);
    const int Decimales = dec > 32767.0f ? 32767 : (dec < -32768.0f ? -32768 : int(dec));
    const float Multiplo = gRedondeoArticulos;
    if (Multiplo > 0)
        return AplicaRedondeo(Precio, Decimales, Multiplo);
    return Precio;
}

Currency AplicaRedondeo(const Currency& Precio, int Decimales, float Multiplo)
{
    Currency v = RedondeaAlMultiplo(Precio, Multiplo);
    if (Decimales > 0 && Decimales < 4)
        v = v.round(Decimales, Currency::Rounding::HalfEven);
    return v;
}

Currency RedondeaAlMultiplo(const Currency& Precio, float Multiplo)
{
    const Currency n = Precio.round(0, Currency::Rounding::HalfEven);
    const Currency r = Precio - n;
    // The step's single-precision value against the amount, exactly as numbers.
    if (double(Multiplo) == r.toDouble())
        return Precio;
    const double q = Precio.toDouble() / double(Multiplo);
    const double t = std::trunc(q);
    const Currency e = AMoneda(t * double(Multiplo));
    const Currency f = Precio - e;
    double x = (AMoneda(double(Multiplo)) - f).toDouble();
    if (float(x) == Multiplo)
        x = 0; // already a multiple
    return Precio + AMoneda(x);
}

QString TextoImporte(const Currency& Importe, int Decimales)
{
    // The text is read back as the operator's: the reader of what the field shows.
    auto muestra = [&](const QString& t) {
        Currency leido;
        return ModFormato::LeeImporte(t, leido) && leido == Importe;
    };
    QString texto = ModFormato::FmtMoneda(Importe, Decimales);
    for (int d = 1; d <= 4 && !muestra(texto); ++d)
        texto = ModFormato::FmtMoneda(Importe, d);
    return texto;
}

} // namespace Articulos
