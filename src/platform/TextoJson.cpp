/*
 * Appends texts to a byte buffer as quoted JSON strings, and joins a list of them into an array.
 * One template serves both buffer types: it copies plain ASCII directly and otherwise escapes the
 * UTF-8 form run by run.
 */
#include "TextoJson.h"

#include <string>

namespace TextoJson {

namespace {

template <class Bytes>
void anexa(Bytes& a, QStringView t)
{
    a += '"';
    // Most texts are of plain characters of one byte each: written straight into the entry.
    bool simple = true;
    for (const QChar ch : t) {
        const char16_t u = ch.unicode();
        if (u < 0x20 || u >= 0x80 || u == '"' || u == '\\') {
            simple = false;
            break;
        }
    }
    if (simple) {
        const qsizetype desde = a.size();
        a.resize(desde + t.size());
        char* p = a.data() + desde;
        for (const QChar ch : t) *p++ = char(ch.unicode());
        a += '"';
        return;
    }
    const QByteArray u8 = t.toUtf8();
    const char* p = u8.constData();
    const char* const fin = p + u8.size();
    // A run stops only at a control byte, a quote or a backslash. Bytes of multi-byte characters
    // are 0x80 or more and stay in the run, which needs the unsigned cast where char is signed.
    while (p < fin) {
        const char* corrida = p;
        while (p < fin && static_cast<unsigned char>(*p) >= 0x20 && *p != '"' && *p != '\\') ++p;
        a.append(corrida, qsizetype(p - corrida));
        if (p == fin) break;
        const unsigned char u = static_cast<unsigned char>(*p++);
        if (u == '"' || u == '\\') {
            a += '\\';
            a += char(u);
        } else if (const char corta = u == '\b' ? 'b' : u == '\f' ? 'f' : u == '\n' ? 'n' : u == '\r' ? 'r' : u == '\t' ? 't' : 0) {
            a += '\\';
            a += corta;
        } else {
            static const char hex[] = "0123456789abcdef";
            a += "\\u00";
            a += hex[u >> 4];
            a += hex[u & 15];
        }
    }
    a += '"';
}

} // namespace

void Anexa(QByteArray& a, QStringView t) { anexa(a, t); }
void Anexa(std::string& a, QStringView t) { anexa(a, t); }

QString Arreglo(const QStringList& textos)
{
    QByteArray a;
    // Two brackets, then two quotes and a comma per text; escapes and multi-byte characters can
    // still grow the buffer.
    qsizetype largo = 2;
    for (const QString& t : textos) largo += t.size() + 3;
    a.reserve(largo);
    a += '[';
    for (qsizetype i = 0; i < textos.size(); ++i) {
        if (i) a += ',';
        Anexa(a, textos[i]);
    }
    a += ']';
    return QString::fromUtf8(a);
}

} // namespace TextoJson
