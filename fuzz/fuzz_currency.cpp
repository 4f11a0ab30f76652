// Any text given to the money type's reader ends with an amount or a refusal, without undefined
// behaviour; an amount it reads is the value the text writes, rounded to four decimals ties to
// even (checked against a plain decimal reading for texts of digits and one point), and every
// text the type writes of an amount reads back as that amount. A double read from the text goes
// through the type the same way (or is refused as beyond it).
#include <QString>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "Currency.h"
#include "ProgramError.h"
#include "TextoNumero.h"

namespace {

// The raw amount (ten-thousandths) of a text "-?digits(.digits)?" in ASCII, rounded ties to even;
// nullopt when it is beyond the type, or the text is not of that form.
std::optional<std::int64_t> Referencia(const QString& t, bool& forma)
{
    forma = false;
    qsizetype i = 0;
    const bool neg = t.startsWith(u'-');
    if (neg) ++i;
    QString entero, decimales;
    while (i < t.size() && t[i] >= u'0' && t[i] <= u'9') entero += t[i++];
    if (i < t.size() && t[i] == u'.') {
        ++i;
        while (i < t.size() && t[i] >= u'0' && t[i] <= u'9') decimales += t[i++];
        if (decimales.isEmpty()) return std::nullopt;
    }
    if (i != t.size() || entero.isEmpty()) return std::nullopt;
    forma = true;
    while (entero.size() > 1 && entero.startsWith(u'0')) entero.remove(0, 1);
    if (entero.size() > 16) return std::nullopt;
    unsigned __int128 raw = 0;
    for (QChar c : entero) raw = raw * 10 + (c.unicode() - u'0');
    const QString cuatro = (decimales + QStringLiteral("0000")).left(4);
    for (QChar c : cuatro) raw = raw * 10 + (c.unicode() - u'0');
    // The digits past the fourth against a half: above, a tie, or below.
    const QString resto = decimales.mid(4);
    int contraMitad = -1;
    if (!resto.isEmpty()) {
        if (resto[0] > u'5') contraMitad = 1;
        else if (resto[0] == u'5') {
            contraMitad = 0;
            for (qsizetype k = 1; k < resto.size(); ++k)
                if (resto[k] != u'0') contraMitad = 1;
        }
    }
    if (contraMitad > 0 || (contraMitad == 0 && raw % 2 != 0)) ++raw;
    const unsigned __int128 tope = neg ? (unsigned __int128)(INT64_MAX) + 1 : (unsigned __int128)(INT64_MAX);
    if (raw > tope) return std::nullopt;
    return neg ? std::int64_t(-(__int128)raw) : std::int64_t(raw);
}

// Every text the type writes of c reads back: the plain one as c, the one of d decimals as c so
// rounded.
void Escrituras(const Currency& c)
{
    bool ok = false;
    if (Currency::fromString(c.toString(), &ok) != c || !ok) __builtin_trap();
    for (int d = 0; d <= 4; ++d) {
        std::optional<Currency> redondeado;
        try {
            redondeado = c.round(d);
        } catch (const ProgramError&) {
            // The ends of the range: no amount of d decimals near them fits the type.
        }
        if (!redondeado) continue;
        const Currency leido = Currency::fromString(c.toString(d), &ok);
        if (!ok || leido != *redondeado) __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString texto = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    bool ok = false;
    const Currency c = Currency::fromString(texto, &ok);
    if (!ok && c.raw() != 0) __builtin_trap();
    bool forma = false;
    const std::optional<std::int64_t> esperado = Referencia(texto, forma);
    if (forma && (ok != esperado.has_value() || (ok && c.raw() != *esperado))) __builtin_trap();
    if (ok) Escrituras(c);

    double v = 0;
    if (TextoNumero::Lee(texto, &v)) {
        if (!std::isfinite(v)) __builtin_trap();
        try {
            Escrituras(Currency::fromDouble(v));
        } catch (const ProgramError&) {
            // Beyond the type: refused with the overflow error, never wrapped.
        }
        double otra = 0;
        if (!TextoNumero::Lee(TextoNumero::Escribe(v, 'G', 17), &otra) || otra != v) __builtin_trap();
    }
    return 0;
}
