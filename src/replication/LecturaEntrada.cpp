/*
 * Walks a journal entry's JSON bytes with one forward cursor instead of building a document tree.
 * Control goes from the free functions to a Lector made for that one call: one route splits an
 * entry into its changes without their rows plus each change's rows as raw text with a count, and
 * the other turns such rows text into values. The splitting pass only skips over rows, so the cost
 * of making values falls on the later one. Unpacking is a separate step that yields plain text
 * from a length-prefixed compressed block. Failure is reported by a false return, and outputs
 * count only when the result is true.
 */
#include "LecturaEntrada.h"

#include <QStringDecoder>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <utility>

// The reading of a journal entry's text, for the sender and each target's delivery (Diario::Cambios,
// Diario::Filas).

namespace ModGruposEmp::LecturaEntrada {

namespace {

// A cursor over bytes it does not own: `p` moves towards `fin`, and the text must outlive the
// reader. It serves one reading, since nothing sets `p` back to the start. Readers return false at
// the first thing they cannot take and leave `p` wherever it stopped, so a false result has to end
// the whole reading.
class Lector {
public:
    explicit Lector(const QByteArray& t) : p(t.constData()), fin(t.constData() + t.size()) {}

    bool Filas(QVector<QVariantList>& filas)
    {
        blancos();
        if (!lasFilas(&filas, nullptr)) return false;
        blancos();
        // Anything but blanks after the closing bracket makes the reading fail, though `filas`
        // already holds the rows read.
        return p == fin;
    }

    // The entry's changes: their members but their rows, as one JSON array (`resto`), and each
    // one's rows apart.
    bool Entrada(QByteArray& resto, std::vector<FilasDeCambio>& filas)
    {
        resto = "[";
        filas.clear();
        blancos();
        if (!toma('[')) return false;
        blancos();
        if (!toma(']')) {
            do {
                blancos();
                // The size is 1 only while `resto` holds just the opening bracket, because a
                // change adds at least "{}"; so the comma goes before every change but the first.
                // For [{"a":1,"filas":[[1],[2]],"b":2}] the result is `resto` [{"a":1,"b":2}],
                // rows text [[1],[2]] and a count of 2.
                if (resto.size() > 1) resto += ',';
                filas.emplace_back();
                if (!objeto(resto, filas.back().texto, filas.back().cuantas)) return false;
                blancos();
            } while (toma(','));
            if (!toma(']')) return false;
        }
        blancos();
        if (p != fin) return false;
        resto += ']';
        return true;
    }

private:
    const char* p;
    const char* const fin;

    void blancos()
    {
        while (p < fin && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')) ++p;
    }
    // Moves only on a match, so a caller may test for a closing bracket and, on false, go on to
    // read an element from the same place. In the `do ... while (toma(','))` loops a comma obliges
    // another element, which is why a trailing comma is refused.
    bool toma(char c)
    {
        if (p < fin && *p == c) {
            ++p;
            return true;
        }
        return false;
    }
    // A change: its text but its rows added to `resto`, its rows' text and their count apart.
    bool objeto(QByteArray& resto, QByteArray& filas, qsizetype& cuantas)
    {
        if (!toma('{')) return false;
        resto += '{';
        bool primero = true;
        bool conFilas = false;
        blancos();
        if (!toma('}')) {
            do {
                blancos();
                // `desde` includes the name's opening quote and `clave` starts after it: the first
                // is for copying the member whole, the second for comparing the name.
                const char* desde = p;
                const char* clave = p + 1;
                if (!saltaTexto()) return false;
                // A name written with escapes is the JSON reader's to read.
                if (std::memchr(clave, '\\', size_t(p - clave))) return false;
                // `p` is past the closing quote here, so the 5 letters of the name plus that quote
                // give 6. The length test comes first and keeps the comparison inside the name.
                const bool sonFilas = p - clave == 6 && std::memcmp(clave, "filas", 5) == 0;
                // A second rows member would replace the text while its rows were added to the
                // same count, leaving the two in disagreement.
                if (sonFilas && conFilas) return false;
                conFilas = conFilas || sonFilas;
                blancos();
                if (!toma(':')) return false;
                blancos();
                if (sonFilas) {
                    const char* inicio = p;
                    if (!lasFilas(nullptr, &cuantas)) return false;
                    // Copies the bytes exactly as written, outer brackets included, so this text
                    // can be handed to `Filas` later without the entry being kept.
                    filas = QByteArray(inicio, p - inicio);
                } else {
                    if (!salta()) return false;
                    // `primero` follows the members copied, not those read: when the rows come
                    // first, the next member must still go in without a leading comma.
                    if (!primero) resto += ',';
                    resto.append(desde, p - desde);
                    primero = false;
                }
                blancos();
            } while (toma(','));
            if (!toma('}')) return false;
        }
        resto += '}';
        return true;
    }
    // "[[v, v ...], ...]": each row's values, or only how many rows, past them.
    bool lasFilas(QVector<QVariantList>* filas, qsizetype* cuantas)
    {
        if (!toma('[')) return false;
        blancos();
        if (toma(']')) return true;
        // A row is made as wide as the one before it at once, and each value read in its place; a
        // text of plain bytes that a column repeats (a list's code, its name, the user) shares the
        // copy the row before made.
        qsizetype ancho = 0;
        // One slot per column: the bytes last seen there, as a view into the text being read, and
        // the string made from them. The views are valid because the slots live only during this
        // call.
        std::vector<std::pair<QByteArrayView, QString>> recientes;
        do {
            blancos();
            if (!toma('[')) return false;
            QVariantList f;
            if (filas && ancho > 0) f.reserve(ancho);
            blancos();
            if (!toma(']')) {
                do {
                    blancos();
                    if (filas) {
                        // Taken before `emplace_back` enlarges the row, so it is the index of the
                        // value about to be read. Rows may differ in width, and a wider one adds
                        // slots.
                        const size_t columna = size_t(f.size());
                        if (recientes.size() <= columna) recientes.resize(columna + 1);
                        if (!valorDe(f.emplace_back(), recientes[columna])) return false;
                    } else if (!salta()) {
                        return false;
                    }
                    blancos();
                } while (toma(','));
                if (!toma(']')) return false;
            }
            if (filas) {
                // Keeps the widest row so far; after rows of 5 and 3 values the next still
                // reserves 5. It is only a reservation and does not oblige rows to match.
                ancho = std::max(ancho, f.size());
                filas->append(std::move(f));
            }
            if (cuantas) ++*cuantas;
            blancos();
        } while (toma(','));
        return toma(']');
    }
    bool palabra(const char* w)
    {
        const qsizetype n = qsizetype(std::strlen(w));
        // The length is checked before comparing, so a text cut short as "nul" is refused without
        // reading past the end. What follows the word is left to the caller, which expects a comma
        // or a closing bracket.
        if (fin - p < n || std::memcmp(p, w, size_t(n)) != 0) return false;
        p += n;
        return true;
    }
    // A value, a text of plain bytes equal to `reciente`'s taken from there (and one that is not
    // kept there for the next).
    bool valorDe(QVariant& v, std::pair<QByteArrayView, QString>& reciente)
    {
        if (p >= fin || *p != '"') return valor(v);
        const char* const desde = p + 1;
        const char* q = desde;
        while (q < fin && static_cast<unsigned char>(*q) >= 0x20 && static_cast<unsigned char>(*q) < 0x80 && *q != '"'
               && *q != '\\')
            ++q;
        // A control byte, a non-ASCII byte, an escape, an empty text or a missing closing quote
        // goes to the general reader. `p` has not moved yet, so that one starts again at the
        // opening quote.
        if (q >= fin || *q != '"' || q == desde) return valor(v);
        const QByteArrayView bytes(desde, q - desde);
        // The null pointer marks a slot not used yet. On a repeat the string is assigned again as
        // it is, and Qt's implicit sharing spares a new copy of the characters.
        if (reciente.first.data() == nullptr || reciente.first != bytes) {
            reciente.first = bytes;
            reciente.second = QString::fromLatin1(bytes);
        }
        v = reciente.second;
        p = q + 1;
        return true;
    }
    bool valor(QVariant& v)
    {
        if (p >= fin) return false;
        switch (*p) {
        case 'n': v = QVariant(); return palabra("null");
        case 't': v = true; return palabra("true");
        case 'f': v = false; return palabra("false");
        case '"': {
            QString t;
            if (!texto(t)) return false;
            v = std::move(t);
            return true;
        }
        // Nested arrays and objects end here too and are refused: a row holds only plain values
        // when read, even though `salta` passes over nested ones.
        default: return numero(v);
        }
    }
    static bool cifra(char c) { return c >= '0' && c <= '9'; }
    // A number as the JSON reader takes one: a sign, a zero or digits, a fraction, an exponent.
    bool numero(QVariant& v)
    {
        const char* desde = p;
        if (p < fin && *p == '-') ++p;
        // After a leading zero no more digits are taken, so "01" stops at the 1 and the caller
        // fails for want of a comma or bracket.
        if (p < fin && *p == '0') ++p;
        else
            while (p < fin && cifra(*p)) ++p;
        bool entero = true;
        if (p < fin && *p == '.') {
            entero = false;
            ++p;
            while (p < fin && cifra(*p)) ++p;
        }
        if (p < fin && (*p == 'e' || *p == 'E')) {
            entero = false;
            ++p;
            if (p < fin && (*p == '-' || *p == '+')) ++p;
            while (p < fin && cifra(*p)) ++p;
        }
        // An integer too large for 64 bits falls through to the real: 9223372036854775807 stays an
        // integer, while 9223372036854775808 becomes a double.
        if (entero) {
            qint64 n = 0;
            const auto r = std::from_chars(desde, p, n);
            if (r.ec == std::errc() && r.ptr == p) {
                v = qlonglong(n);
                return true;
            }
        }
        double d = 0;
        const auto r = std::from_chars(desde, p, d);
        // Refuses text with no number in it, such as a lone "-", and magnitudes a double cannot
        // hold, such as 1e400. What passes is then sorted by value: 2.0 and 1e3 become the
        // integers 2 and 1000, and 2.5 stays real. The range test precedes the cast because
        // converting a double outside the integer's range is undefined.
        if (r.ec != std::errc() || r.ptr != p || !std::isfinite(d)) return false;
        // The JSON reader keeps a whole real within 64 bits as that integer.
        if (d >= -9223372036854775808.0 && d < 9223372036854775808.0 && std::trunc(d) == d) v = qlonglong(d);
        else v = d;
        return true;
    }
    // A text's bytes as UTF-8, refused where they are not.
    static bool utf8(const char* d, qsizetype n, QString& out)
    {
        bool ascii = true;
        for (qsizetype i = 0; i < n && ascii; ++i) ascii = static_cast<unsigned char>(d[i]) < 0x80;
        if (ascii) {
            out += QLatin1StringView(d, n);
            return true;
        }
        // Adds to `out` rather than replacing it, which `texto` relies on to join its pieces.
        // Being stateless, the decoder expects each piece to hold whole characters; one cut in the
        // middle counts as an error.
        QStringDecoder decodifica(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
        out += decodifica.decode(QByteArrayView(d, n));
        return !decodifica.hasError();
    }
    static int hex(char c)
    {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }
    // A JSON text: its escapes read, its other bytes UTF-8.
    bool texto(QString& out)
    {
        if (!toma('"')) return false;
        const char* desde = p;
        while (p < fin && *p != '"' && *p != '\\') {
            if (static_cast<unsigned char>(*p) < 0x20) return false;
            ++p;
        }
        if (p < fin && *p == '"') {
            out.clear();
            if (!utf8(desde, p - desde, out)) return false;
            ++p;
            return true;
        }
        // Reached at the first backslash, or at the end of a text never closed, with the bytes
        // before it carried over. Raw bytes gather in `b` and decoded text in `t`.
        QByteArray b(desde, p - desde);
        QString t;
        while (p < fin && *p != '"') {
            if (static_cast<unsigned char>(*p) < 0x20) return false;
            if (*p != '\\') {
                b += *p++;
                continue;
            }
            if (++p >= fin) return false;
            const char e = *p++;
            switch (e) {
            case '"': b += '"'; break;
            case '\\': b += '\\'; break;
            case '/': b += '/'; break;
            case 'b': b += '\b'; break;
            case 'f': b += '\f'; break;
            case 'n': b += '\n'; break;
            case 'r': b += '\r'; break;
            case 't': b += '\t'; break;
            case 'u': {
                if (fin - p < 4) return false;
                int u = 0;
                for (int k = 0; k < 4; ++k) {
                    const int h = hex(p[k]);
                    if (h < 0) return false;
                    u = u * 16 + h;
                }
                p += 4;
                // The pending bytes are decoded first so that the characters keep their order. The
                // four digits give one UTF-16 unit (00e9 is 14 * 16 + 9 = 233), and a character
                // written as a surrogate pair forms from two units added in turn.
                if (!utf8(b.constData(), b.size(), t)) return false;
                b.clear();
                t += QChar(char16_t(u));
                break;
            }
            default: return false;
            }
        }
        if (!toma('"')) return false;
        if (!utf8(b.constData(), b.size(), t)) return false;
        out = t;
        return true;
    }
    // Past a text, its escapes checked for their form only.
    bool saltaTexto()
    {
        if (!toma('"')) return false;
        while (p < fin && *p != '"') {
            if (static_cast<unsigned char>(*p) < 0x20) return false;
            if (*p++ != '\\') continue;
            if (p >= fin) return false;
            // The byte after a backslash is consumed whatever it is, so an escaped quote does not
            // end the text.
            if (*p++ == 'u') {
                if (fin - p < 4) return false;
                for (int k = 0; k < 4; ++k)
                    if (hex(p[k]) < 0) return false;
                p += 4;
            }
        }
        return toma('"');
    }
    // Past one value of any kind, none made.
    bool salta()
    {
        if (p >= fin) return false;
        switch (*p) {
        case '"': return saltaTexto();
        case 'n': return palabra("null");
        case 't': return palabra("true");
        case 'f': return palabra("false");
        case '[':
        case '{': {
            const char cierra = *p == '[' ? ']' : '}';
            const bool esObjeto = *p == '{';
            ++p;
            blancos();
            if (toma(cierra)) return true;
            do {
                blancos();
                if (esObjeto) {
                    if (!saltaTexto()) return false;
                    blancos();
                    if (!toma(':')) return false;
                    blancos();
                }
                if (!salta()) return false;
                blancos();
            } while (toma(','));
            return toma(cierra);
        }
        default: {
            // Takes the run of characters a number may contain without checking their arrangement;
            // that is left to whoever reads the value. An empty run means no value was there.
            const char* desde = p;
            while (p < fin && ((*p >= '0' && *p <= '9') || *p == '.' || *p == 'e' || *p == 'E' || *p == '+' || *p == '-'))
                ++p;
            return p != desde;
        }
        }
    }
};
} // namespace

bool Entrada(const QByteArray& texto, QByteArray& resto, std::vector<FilasDeCambio>& filas)
{
    return Lector(texto).Entrada(resto, filas);
}

bool Filas(const QByteArray& texto, QVector<QVariantList>& filas)
{
    filas.clear();
    return Lector(texto).Filas(filas);
}

// Expects the layout of `qCompress`: four bytes with the unpacked length, highest first, then the
// zlib data. The bytes 0, 0, 1, 0 announce 256.
bool Desempaqueta(const QByteArray& empaquetado, QByteArray& texto)
{
    texto.clear();
    if (empaquetado.size() < 4) return false;
    const auto* b = reinterpret_cast<const unsigned char*>(empaquetado.constData());
    const quint64 largo = (quint64(b[0]) << 24) | (quint64(b[1]) << 16) | (quint64(b[2]) << 8) | quint64(b[3]);
    // Deflate makes at most about 1,032 bytes of each byte it is given.
    const quint64 cabe = quint64(empaquetado.size() - 4) * 1032 + 64;
    // Checked before unpacking because `qUncompress` sizes its buffer from the announced length.
    // With 14 bytes in all, 10 are data and the limit is 10 * 1032 + 64 = 10384. A length of zero
    // is refused, so success always means a text with something in it.
    if (largo == 0 || largo > cabe) return false;
    texto = qUncompress(empaquetado);
    // Damaged data comes back from `qUncompress` as an empty array, which cannot equal a length
    // already known not to be zero.
    if (quint64(texto.size()) != largo) {
        texto.clear();
        return false;
    }
    return true;
}

} // namespace ModGruposEmp::LecturaEntrada
