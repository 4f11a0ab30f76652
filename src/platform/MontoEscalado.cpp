/*
 * Multiplies and divides amounts as raw integers in 128 bits, so that nothing is rounded before
 * the final quotient. Both product functions divide magnitudes, round ties to even, check the
 * range and only then put the sign back. NumeroInicial is the way in from text: it cuts out the
 * leading number and leaves its conversion to Currency.
 */
#include "MontoEscalado.h"

#include "ProgramError.h"

#include <limits>

namespace MontoEscalado {

namespace {

[[noreturn]] void Desborde(const char* origen)
{
    throw ProgramError(ErrNumber::Overflow, QStringLiteral("Desbordamiento"), QString::fromLatin1(origen));
}

} // namespace

Currency ProductoSobre(std::initializer_list<Currency> factores, std::int64_t divisor)
{
    if (divisor <= 0)
        throw ProgramError(ErrNumber::DivisionByZero, QStringLiteral("Division por cero"), QStringLiteral("ProductoSobre"));
    __int128 producto = 1;
    // For 2.5 × 3 over 100, the raw product is 25000 × 30000 = 750000000 and the scale 100 × 10000
    // = 1000000, giving raw 750, that is 0.0750.
    __int128 escala = divisor;
    bool primero = true;
    for (const Currency& f : factores) {
        if (__builtin_mul_overflow(producto, static_cast<__int128>(f.raw()), &producto))
            Desborde("ProductoSobre");
        // Each factor after the first carries four more decimals to take away.
        if (!primero && __builtin_mul_overflow(escala, static_cast<__int128>(Currency::Scale), &escala))
            Desborde("ProductoSobre");
        primero = false;
    }
    // No factors at all gives zero, not the 1 that the product started from.
    if (primero)
        return Currency();
    const bool negativo = producto < 0;
    const __int128 a = negativo ? -producto : producto;
    __int128 q = a / escala;
    const __int128 resto = a % escala;
    // With a scale of 2, raw 5 leaves a tie at 2, which is even and stays; raw 7 leaves a tie at
    // 3, which goes up to 4.
    if (resto * 2 > escala || (resto * 2 == escala && (q % 2) != 0))
        ++q;
    if (q > std::numeric_limits<std::int64_t>::max())
        Desborde("ProductoSobre");
    return Currency::fromRaw(static_cast<std::int64_t>(negativo ? -q : q));
}

Currency ProductoEntre(const Currency& a, const Currency& b, const Currency& c)
{
    if (c.isZero())
        throw ProgramError(ErrNumber::DivisionByZero, QStringLiteral("Division por cero"), QStringLiteral("ProductoEntre"));
    // Raw values carry four decimals each: a·b/c keeps exactly the four of the result.
    const __int128 p = static_cast<__int128>(a.raw()) * b.raw();
    const bool negativo = (p < 0) != (c.raw() < 0);
    const __int128 n = p < 0 ? -p : p;
    // Widened before negating, because the lowest 64-bit value has no positive counterpart in 64
    // bits.
    const __int128 d = c.raw() < 0 ? -static_cast<__int128>(c.raw()) : static_cast<__int128>(c.raw());
    __int128 q = n / d;
    const __int128 resto = n % d;
    if (resto * 2 > d || (resto * 2 == d && (q % 2) != 0))
        ++q;
    if (q > std::numeric_limits<std::int64_t>::max())
        Desborde("ProductoEntre");
    return Currency::fromRaw(static_cast<std::int64_t>(negativo ? -q : q));
}

Currency NumeroInicial(const QString& texto)
{
    QString t;
    // Inner blanks go too, so "1 234.5" reads as 1234.5.
    for (const QChar c : texto)
        if (!c.isSpace())
            t += c;
    QString n;
    int i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        n += t[i++];
    bool punto = false, cifras = false;
    for (; i < t.size(); ++i) {
        // isDigit also accepts digits of other scripts; the bound keeps ASCII ones.
        if (t[i].isDigit() && t[i].unicode() < 128) {
            n += t[i];
            cifras = true;
        } else if (t[i] == QLatin1Char('.') && !punto) {
            punto = true;
            n += t[i];
        } else {
            break;
        }
    }
    if (!cifras)
        return Currency();
    // "12.abc" stops at the letter and leaves "12.", which becomes "12".
    if (n.endsWith(QLatin1Char('.')))
        n.chop(1);
    bool ok = false;
    const Currency c = Currency::fromString(n, &ok);
    // The text is a well-formed number by now, so a failed conversion is reported as overflow.
    if (!ok)
        Desborde("NumeroInicial");
    return c;
}

} // namespace MontoEscalado
