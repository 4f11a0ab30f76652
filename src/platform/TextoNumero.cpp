/*
 * Converts between doubles and text through std::from_chars and std::to_chars. Reading checks the
 * form while it copies the text into a narrow buffer, then converts that copy; an out-of-range
 * result is settled by the number's decimal order. Writing maps a printf letter to a chars_format.
 */
#include "TextoNumero.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace TextoNumero {

namespace {

// Whether a number text that no double holds is below the smallest one rather than above the
// largest: its decimal order (the power of ten of its first significant digit) is negative.
bool demasiadoChico(const char* t, qsizetype n)
{
    qsizetype i = t[0] == '-' ? 1 : 0;
    // The order of the first significant digit: "123.4" gives 2 and "0.004" gives -3.
    long orden = 0;
    bool entero = true, visto = false;
    for (; i < n && t[i] != 'e'; ++i) {
        if (t[i] == '.') {
            entero = false;
            continue;
        }
        if (!visto) {
            if (t[i] != '0') {
                visto = true;
                if (!entero)
                    --orden;
            } else if (!entero) {
                --orden;
            }
            continue;
        }
        if (entero)
            ++orden;
    }
    long exponente = 0;
    if (i < n) {
        ++i;
        bool menos = false;
        if (t[i] == '-' || t[i] == '+')
            menos = t[i++] == '-';
        // The cap keeps a long run of exponent digits from overflowing.
        for (; i < n; ++i)
            exponente = std::min(exponente * 10 + (t[i] - '0'), 100000L);
        if (menos)
            exponente = -exponente;
    }
    return orden + exponente < 0;
}

} // namespace

bool Lee(QStringView texto, double* valor)
{
    const qsizetype n = texto.size();
    // Each character adds at most one to buf, so this limit also bounds every write below.
    if (n == 0 || n > 400)
        return false;
    char buf[404];
    qsizetype i = 0, k = 0;
    bool mas = false;
    // from_chars accepts no leading plus, so that sign is dropped and only a minus is copied.
    if (texto[0] == u'+' || texto[0] == u'-') {
        mas = texto[0] == u'+';
        if (!mas)
            buf[k++] = '-';
        ++i;
    }
    bool digitos = false, punto = false;
    for (; i < n; ++i) {
        const char16_t c = texto[i].unicode();
        if (c >= u'0' && c <= u'9') {
            digitos = true;
        } else if (c == u'.' && !punto) {
            punto = true;
        } else {
            break;
        }
        buf[k++] = char(c);
    }
    // Refuses "." and "-", while "5." and ".5" pass.
    if (!digitos)
        return false;
    if (i < n && (texto[i] == u'e' || texto[i] == u'E')) {
        buf[k++] = 'e';
        ++i;
        if (i < n && (texto[i] == u'+' || texto[i] == u'-'))
            buf[k++] = char(texto[i++].unicode());
        bool exp = false;
        for (; i < n && texto[i] >= u'0' && texto[i] <= u'9'; ++i) {
            buf[k++] = char(texto[i].unicode());
            exp = true;
        }
        // An exponent mark needs digits after it: "1e" and "1e+" are refused.
        if (!exp)
            return false;
    }
    if (i != n)
        return false;
    double v = 0;
    const auto r = std::from_chars(buf, buf + k, v);
    if (r.ptr != buf + k)
        return false;
    if (r.ec == std::errc::result_out_of_range) {
        // Too small reads as zero (as strtod gives it); too large is no number.
        if (!demasiadoChico(buf, k))
            return false;
        // The sign survives: "-1e-400" reads as -0.0.
        v = buf[0] == '-' ? -0.0 : 0.0;
    } else if (r.ec != std::errc()) {
        return false;
    }
    if (!std::isfinite(v))
        return false;
    *valor = v;
    return true;
}

QString Escribe(double valor, char formato, int precision)
{
    std::chars_format f = std::chars_format::general;
    bool mayusculas = false;
    switch (formato) {
    case 'G': mayusculas = true; [[fallthrough]];
    case 'g': f = std::chars_format::general; break;
    case 'E': mayusculas = true; [[fallthrough]];
    case 'e': f = std::chars_format::scientific; break;
    // Any other letter, not just 'f', gives fixed decimals.
    default: f = std::chars_format::fixed; break;
    }
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, valor, f, precision);
    // Text that does not fit in buf comes back as an empty string, as 1e300 would in fixed form
    // with 120 decimals.
    if (r.ec != std::errc())
        return QString();
    QString s = QString::fromLatin1(buf, r.ptr - buf);
    // Raises the exponent's "e", and also turns "inf" and "nan" into capitals, since non-finite
    // values are not refused here.
    if (mayusculas)
        s = s.toUpper();
    return s;
}

} // namespace TextoNumero
