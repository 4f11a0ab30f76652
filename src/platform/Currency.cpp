#include "Currency.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "ProgramError.h"

namespace {

// a / d rounded by r, for a >= 0 and d > 0.
template <class T> T cocienteRedondeado(T a, T d, Currency::Rounding r)
{
    T q = a / d;
    const T rem = a % d;
    if (rem * 2 > d || (rem * 2 == d && (r == Currency::Rounding::HalfAwayFromZero || q % 2 != 0)))
        ++q;
    return q;
}

[[noreturn]] void fueraDeRango() { throw ProgramError(ErrNumber::Overflow, QStringLiteral("Desbordamiento"), QStringLiteral("Currency")); }

// Divides n by d rounding to the nearest integer by the given rule; a quotient beyond 64 bits is
// the overflow error, never a wrapped value.
std::int64_t divRound(__int128 n, __int128 d, Currency::Rounding r)
{
    if (d < 0) { n = -n; d = -d; }
    const bool neg = n < 0;
    // Within 64 bits (nearly every amount) the same division without the 128-bit one.
    if (n > -__int128(INT64_MAX) && n < __int128(INT64_MAX) && d < __int128(INT64_MAX)) {
        const std::uint64_t q = cocienteRedondeado<std::uint64_t>(std::uint64_t(neg ? -n : n), std::uint64_t(d), r);
        return neg ? -std::int64_t(q) : std::int64_t(q);
    }
    const __int128 q = cocienteRedondeado<__int128>(neg ? -n : n, d, r);
    const __int128 v = neg ? -q : q;
    if (v > __int128(INT64_MAX) || v < __int128(INT64_MIN)) fueraDeRango();
    return static_cast<std::int64_t>(v);
}

// The amount of v's 15-significant-digit text (QString::number(v, 'g', 15)) rounded by r to four
// decimals, worked out from v's 17-digit text without writing the other; for 0.001 <= |v| < 1e11,
// where that text has no exponent. False when the 16th and 17th digits leave in doubt which way
// the 15th goes (an exact tie, which writers round differently): the text is then written.
bool quinceCifras(double v, Currency::Rounding r, std::int64_t& raw)
{
    const double a = std::fabs(v);
    if (!(a >= 1e-3 && a < 1e11)) return false;
    // "d.dddddddddddddddde-XX": 17 significant digits, correctly rounded.
    char t[40];
    const auto fin = std::to_chars(t, t + sizeof t, a, std::chars_format::scientific, 16);
    if (fin.ec != std::errc() || fin.ptr - t < 21 || t[18] != 'e') return false;
    std::int64_t m = t[0] - '0';
    for (int i = 2; i < 16; ++i) m = m * 10 + (t[i] - '0');
    const int resto = (t[16] - '0') * 10 + (t[17] - '0');
    if (resto == 50) return false;
    if (resto > 50) ++m;
    int e = 0;
    for (const char* p = t + 20; p < fin.ptr; ++p) e = e * 10 + (*p - '0');
    if (t[19] == '-') e = -e;
    if (m == 1000000000000000) { // 9.99...95 rounded up to the next power of ten
        m /= 10;
        ++e;
    }
    // The text's amount is m * 10^(e - 14), in ten-thousandths m * 10^(e - 10).
    std::int64_t q = m;
    if (e >= 10) {
        for (int i = 10; i < e; ++i) q *= 10;
    } else {
        std::int64_t unidad = 1;
        for (int i = e; i < 10; ++i) unidad *= 10;
        q = divRound(m, unidad, r);
    }
    raw = v < 0 ? -q : q;
    return true;
}

} // namespace

Currency Currency::fromDouble(double v, Rounding r)
{
    if (!std::isfinite(v)) return {};
    // An amount of at most four decimals is its own 15-digit text: read without writing it.
    if (std::fabs(v) < 1e11) {
        const double k = std::nearbyint(v * double(Scale));
        if (k / double(Scale) == v) return fromRaw(static_cast<std::int64_t>(k));
    }
    // The 15-significant-digit text of a double is what the operator typed (0.1 stays 0.1).
    std::int64_t raw = 0;
    if (quinceCifras(v, r, raw)) return fromRaw(raw);
    bool ok = false;
    const QString texto = QString::number(v, 'g', 15);
    Currency c = parse(QStringView(texto), &ok, r);
    if (ok) return c;
    // A text with an exponent: the value itself, when the type holds it; never a wrapped one.
    const double escalado = std::nearbyint(v * double(Scale));
    if (!(std::fabs(escalado) < 9223372036854775807.0)) fueraDeRango();
    return fromRaw(static_cast<std::int64_t>(escalado));
}

void Currency::desborda() { fueraDeRango(); }

Currency Currency::fromString(const QString& text, bool* ok)
{
    return parse(QStringView(text), ok, Rounding::HalfEven);
}

Currency Currency::fromString(QStringView text, bool* ok)
{
    return parse(text, ok, Rounding::HalfEven);
}

// Reads the text where it stands (a grid fill parses every cell): no copy is made.
Currency Currency::parse(QStringView text, bool* ok, Rounding mode)
{
    QStringView s = text.trimmed();
    if (ok) *ok = false;
    if (s.isEmpty()) return {};
    bool neg = false;
    if (s.startsWith(u'-')) { neg = true; s = s.mid(1).trimmed(); }
    else if (s.startsWith(u'+')) { s = s.mid(1).trimmed(); }
    const qsizetype lastDot = s.lastIndexOf(u'.');
    const qsizetype lastComma = s.lastIndexOf(u',');
    qsizetype dec = -1;
    QChar decChar;
    if (lastDot >= 0 && lastComma >= 0) { dec = std::max(lastDot, lastComma); decChar = s[dec]; }
    else if (lastDot >= 0) { dec = lastDot; decChar = u'.'; }
    else if (lastComma >= 0) { dec = lastComma; decChar = u','; }
    // A single kind appearing more than once is a thousands separator.
    if (dec >= 0 && s.count(decChar) > 1) dec = -1;
    const QStringView intPart = dec >= 0 ? s.left(dec) : s;
    const QStringView fracPart = dec >= 0 ? s.mid(dec + 1) : QStringView();
    // Points, commas and blanks in the whole part only group its digits.
    auto separa = [](QChar ch) { return ch == u'.' || ch == u',' || ch == u' '; };
    qsizetype digitosEnteros = 0;
    for (QChar ch : intPart) {
        if (separa(ch)) continue;
        if (!ch.isDigit()) return {};
        ++digitosEnteros;
    }
    if (digitosEnteros == 0 && fracPart.isEmpty()) return {};
    for (QChar ch : fracPart) if (!ch.isDigit()) return {};
    // The whole part is bounded before anything is scaled: past the type's largest whole amount
    // the text is no amount, and the products below stay far inside 128 bits (at most about
    // 10^15 * 10^18 * 10^4), whatever the number of digits.
    constexpr __int128 maxEntero = __int128(INT64_MAX) / Scale + 1;
    __int128 whole = 0;
    for (QChar ch : intPart) {
        if (separa(ch)) continue;
        whole = whole * 10 + ch.digitValue();
        if (whole > maxEntero) return {};
    }
    // Up to 18 fraction digits are kept for rounding; any digit past them that is not zero counts
    // as one more digit 1, so that a text just above a tie never rounds as the tie.
    const QStringView fr = fracPart.left(18);
    __int128 frac = 0, fscale = 1;
    for (QChar ch : fr) { frac = frac * 10 + ch.digitValue(); fscale *= 10; }
    for (QChar ch : fracPart.mid(18))
        if (ch.digitValue() != 0) {
            frac = frac * 10 + 1;
            fscale *= 10;
            break;
        }
    const __int128 escalado = (whole * fscale + frac) * Scale; // value * fscale * Scale
    // The magnitude rounded by the reading's own rule, then held against the range: beyond it the
    // text is no amount (it never wraps round to another one), and a tie at the very end rounds
    // as every other tie does.
    const __int128 q = escalado < __int128(INT64_MAX) && fscale < __int128(INT64_MAX)
                           ? __int128(cocienteRedondeado<std::uint64_t>(std::uint64_t(escalado), std::uint64_t(fscale), mode))
                           : cocienteRedondeado<__int128>(escalado, fscale, mode);
    const __int128 limite = neg ? -__int128(INT64_MIN) : __int128(INT64_MAX);
    if (q > limite) return {};
    // Signed before it is narrowed: the lowest amount has no positive counterpart in 64 bits.
    const std::int64_t raw = static_cast<std::int64_t>(neg ? -q : q);
    if (ok) *ok = true;
    return fromRaw(raw);
}

Currency Currency::fromVariant(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return {};
    if (v.canConvert<Currency>() && v.metaType() == QMetaType::fromType<Currency>()) return v.value<Currency>();
    switch (v.metaType().id()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::Long: case QMetaType::Bool:
        return fromInt(v.toLongLong());
    case QMetaType::Double: case QMetaType::Float:
        return fromDouble(v.toDouble());
    default: {
        bool ok = false;
        Currency c = fromString(v.toString(), &ok);
        return ok ? c : Currency();
    }
    }
}

namespace {

// The amount's text written in place and made a text once: sign, whole digits, and the first
// decimals of the four (trailing zeros dropped when recortar).
QString textoDe(std::int64_t raw, int decimales, bool recortar)
{
    // The magnitude as unsigned: the lowest amount has no positive counterpart in the signed type.
    const std::uint64_t a = raw < 0 ? std::uint64_t(0) - std::uint64_t(raw) : std::uint64_t(raw);
    std::uint64_t entero = a / std::uint64_t(Currency::Scale);
    const std::uint64_t fraccion = a % std::uint64_t(Currency::Scale);
    char16_t digitos[20];
    int n = 0;
    do {
        digitos[n++] = char16_t(u'0' + entero % 10);
        entero /= 10;
    } while (entero > 0);
    char16_t t[32];
    int largo = 0;
    if (raw < 0) t[largo++] = u'-';
    while (n > 0) t[largo++] = digitos[--n];
    char16_t dec[4];
    std::uint64_t escala = std::uint64_t(Currency::Scale) / 10;
    for (int k = 0; k < 4; ++k, escala /= 10) dec[k] = char16_t(u'0' + (fraccion / escala) % 10);
    int d = decimales;
    if (recortar)
        while (d > 0 && dec[d - 1] == u'0') --d;
    if (d > 0) {
        t[largo++] = u'.';
        for (int k = 0; k < d; ++k) t[largo++] = dec[k];
    }
    return QString(reinterpret_cast<const QChar*>(t), largo);
}

} // namespace

QString Currency::toString() const
{
    return textoDe(m_raw, 4, true);
}

QString Currency::toString(int decimals) const
{
    if (decimals < 0) decimals = 0;
    if (decimals > 4) decimals = 4;
    const Currency r = round(decimals, Rounding::HalfAwayFromZero);
    return textoDe(r.m_raw, decimals, false);
}

Currency Currency::round(int decimals, Rounding r) const
{
    if (decimals >= 4) return *this;
    if (decimals < -14) decimals = -14;
    __int128 unit = 1;
    for (int i = decimals; i < 4; ++i) unit *= 10;
    const __int128 q = __int128(divRound(m_raw, unit, r)) * unit;
    if (q > __int128(INT64_MAX) || q < __int128(INT64_MIN)) fueraDeRango();
    return fromRaw(static_cast<std::int64_t>(q));
}

Currency Currency::operator*(Currency o) const
{
    __int128 p = static_cast<__int128>(m_raw) * o.m_raw;
    return fromRaw(divRound(p, Scale, Rounding::HalfEven));
}

Currency Currency::operator/(Currency o) const
{
    if (o.m_raw == 0) throw std::domain_error("Division by zero");
    __int128 n = static_cast<__int128>(m_raw) * Scale;
    return fromRaw(divRound(n, o.m_raw, Rounding::HalfEven));
}
