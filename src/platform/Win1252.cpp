/*
 * Converts between Unicode text and Windows-1252 bytes through one 32-entry table: decoding
 * indexes it by byte, encoding searches it for the character, so an edit to an entry changes both
 * directions.
 */
#include "Win1252.h"

namespace {

// 0x80..0x9F; the undefined bytes keep their own value.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Gives the byte for a character, or -1, which no byte value can equal. U+20AC sits at index 0 and
// gives 0x80, while U+0080 is in neither the direct ranges nor the table and gives -1.
int encodeChar(char16_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == u) return 0x80 + i;
    return -1;
}

} // namespace

namespace Win1252 {

QString Decode(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        // A signed char would make byte 0x80 negative and miss the range test.
        const auto b = static_cast<unsigned char>(ch);
        out.append(QChar(b >= 0x80 && b <= 0x9F ? kHigh[b - 0x80] : char16_t(b)));
    }
    return out;
}

QByteArray Encode(const QString& text, bool* lossless)
{
    QByteArray out;
    out.reserve(text.size());
    bool all = true;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const int b = encodeChar(c.unicode());
        if (b < 0) {
            all = false;
            out.append('?');
            // A character outside the basic plane is one '?', not two.
            if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ++i;
        } else {
            out.append(static_cast<char>(b));
        }
    }
    if (lossless) *lossless = all;
    return out;
}

bool CanEncode(QChar c) { return encodeChar(c.unicode()) >= 0; }

} // namespace Win1252
