#include "JSON.h"

#include <algorithm>
#include <memory>

namespace JSON {

QString gErrorJson;

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// The platform's texts for the errors an element can raise.
const QString kTypeMismatch = QStringLiteral("Type mismatch");
const QString kOverflow = QStringLiteral("Overflow");
const QString kDuplicate = QStringLiteral("This key is already associated with an element of this collection");
const QString kTooDeep = QStringLiteral("Nesting deeper than 1000 levels");

inline bool isNumberChar(char16_t c)
{
    return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.' || c == u'e' || c == u'E';
}

inline int hexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// Reads by position over the caller's text, never copying it.
class Reader {
public:
    Reader(const QString& text, QString& err) : m_s(reinterpret_cast<const char16_t*>(text.constData())), m_n(text.size()), m_text(text), m_err(err) {}

    JsonValue parse()
    {
        skip();
        if (m_pos < m_n && m_s[m_pos] == u'{')
            return readObject();
        if (m_pos < m_n && m_s[m_pos] == u'[')
            return readList();
        m_err = QStringLiteral("Invalid JSON");
        return JsonValue();
    }

private:
    bool atEnd() const { return m_pos >= m_n; }
    bool roomForErrors() const { return m_err.size() < MaxErrorText; }
    void addError(const QString& line)
    {
        if (roomForErrors())
            m_err += line;
    }
    QString rest(qsizetype from, qsizetype len = -1) const { return m_text.mid(from, len); }

    // Blanks, parentheses and comments, by the three flags of the comment state.
    void skip()
    {
        bool pending = false, inComment = false, inBlock = false;
        while (m_pos < m_n) {
            const char16_t c = m_s[m_pos];
            if (!inBlock) {
                if (c == u'\r' || c == u'\n') {
                    pending = false;
                    inComment = false;
                } else if (c == u'\t' || c == u' ' || c == u'(' || c == u')') {
                } else if (c == u'/') {
                    inComment = pending;
                    pending = !pending;
                } else if (c == u'*') {
                    if (pending) {
                        pending = false;
                        inComment = true;
                        inBlock = true;
                    } else {
                        pending = true;
                    }
                } else if (!inComment) {
                    return;
                }
            } else if (c == u'/') {
                if (pending)
                    pending = inComment = inBlock = false;
            } else if (c == u'*') {
                if (pending) {
                    pending = false;
                    inComment = true;
                    inBlock = true;
                } else {
                    pending = true;
                }
            }
            ++m_pos;
        }
    }

    // False when the value failed as an element; m_fail then holds the error's description.
    bool readValue(JsonValue& out)
    {
        skip();
        if (atEnd())
            return readNumber(out);
        switch (m_s[m_pos]) {
        case u'{':
        case u'[':
            if (m_depth >= MaxNesting) {
                m_fail = kTooDeep;
                return false;
            }
            out = m_s[m_pos] == u'{' ? readObject() : readList();
            return true;
        case u'"':
        case u'\'':
            out = readString();
            return true;
        case u't':
        case u'f':
            out = readBoolean();
            return true;
        case u'n':
            out = readNull();
            return true;
        default:
            return readNumber(out);
        }
    }

    JsonValue readObject()
    {
        ++m_depth;
        auto obj = std::make_shared<JsonObject>();
        skip();
        ++m_pos; // the "{"
        for (;;) {
            skip();
            if (!atEnd() && m_s[m_pos] == u'}') {
                ++m_pos;
                break;
            }
            if (!atEnd() && m_s[m_pos] == u',') {
                ++m_pos;
                skip();
            } else if (atEnd()) {
                if (roomForErrors())
                    addError(QStringLiteral("Missing '}': ") + m_text.right(20) + kCrLf);
                break;
            }
            const QString name = readKey();
            JsonValue value;
            if (!readValue(value)) {
                addError(m_fail + QStringLiteral(": ") + name + kCrLf);
                break;
            }
            if (!obj->tryAdd(name, std::move(value))) {
                addError(kDuplicate + QStringLiteral(": ") + name + kCrLf);
                break;
            }
        }
        --m_depth;
        return JsonValue(std::move(obj));
    }

    JsonValue readList()
    {
        ++m_depth;
        auto list = std::make_shared<JsonList>();
        skip();
        ++m_pos; // the "["
        for (;;) {
            skip();
            if (!atEnd() && m_s[m_pos] == u']') {
                ++m_pos;
                break;
            }
            if (!atEnd() && m_s[m_pos] == u',') {
                ++m_pos;
                skip();
            } else if (atEnd()) {
                if (roomForErrors())
                    addError(QStringLiteral("Missing ']': ") + m_text.right(20) + kCrLf);
                break;
            }
            const qsizetype before = m_pos;
            JsonValue value;
            if (!readValue(value)) {
                if (roomForErrors())
                    addError(m_fail + QStringLiteral(": ") + rest(m_pos, 20) + kCrLf);
                break;
            }
            list->add(std::move(value));
            // Only an invalid word leaves the position where it was: it ends the list.
            if (m_pos == before && !atEnd())
                break;
        }
        --m_depth;
        return JsonValue(std::move(list));
    }

    QString readString()
    {
        skip();
        const char16_t quote = m_s[m_pos];
        ++m_pos;
        // Most texts hold no escape: they are taken from the source in one piece.
        const qsizetype start = m_pos;
        while (m_pos < m_n && m_s[m_pos] != quote && m_s[m_pos] != u'\\')
            ++m_pos;
        if (atEnd())
            return rest(start);
        if (m_s[m_pos] == quote) {
            ++m_pos;
            return rest(start, m_pos - 1 - start);
        }
        QString buf = rest(start, m_pos - start);
        buf.reserve(buf.size() + 16);
        while (m_pos < m_n) {
            const char16_t c = m_s[m_pos];
            if (c == quote) {
                ++m_pos;
                return buf;
            }
            if (c != u'\\') {
                buf += QChar(c);
                ++m_pos;
                continue;
            }
            ++m_pos;
            if (atEnd())
                break;
            const char16_t e = m_s[m_pos];
            switch (e) {
            case u'"':
            case u'\\':
            case u'/':
            case u'\'':
                buf += QChar(e);
                ++m_pos;
                break;
            case u'b':
                buf += QChar(0x08);
                ++m_pos;
                break;
            case u'f':
                buf += QChar(0x0C);
                ++m_pos;
                break;
            case u'n':
                buf += QChar(0x0A);
                ++m_pos;
                break;
            case u'r':
                buf += QChar(0x0D);
                ++m_pos;
                break;
            case u't':
                buf += QChar(0x09);
                ++m_pos;
                break;
            case u'u': {
                ++m_pos;
                char16_t unit = 0;
                for (qsizetype k = m_pos; k < m_pos + 4 && k < m_n; ++k) {
                    const int h = hexValue(m_s[k]);
                    if (h < 0)
                        break;
                    unit = char16_t(unit * 16 + h);
                }
                buf += QChar(unit);
                m_pos = std::min(m_pos + 4, m_n);
                break;
            }
            default:
                break; // the character is read as an ordinary one
            }
        }
        return buf;
    }

    bool readNumber(JsonValue& out)
    {
        skip();
        const qsizetype start = m_pos;
        while (m_pos < m_n && isNumberChar(m_s[m_pos]))
            ++m_pos;
        if (atEnd()) {
            out = JsonValue(); // cut off by the end of the text
            return true;
        }
        Decimal d;
        switch (Decimal::tryParse(QStringView(m_s + start, m_pos - start), d, u'.')) {
        case 0:
            out = JsonValue(d);
            return true;
        case 6:
            m_fail = kOverflow;
            return false;
        default:
            m_fail = kTypeMismatch;
            return false;
        }
    }

    bool wordAt(const char16_t* word, qsizetype len) const
    {
        if (m_n - m_pos < len)
            return false;
        for (qsizetype i = 0; i < len; ++i)
            if (m_s[m_pos + i] != word[i])
                return false;
        return true;
    }

    JsonValue readBoolean()
    {
        skip();
        if (wordAt(u"true", 4)) {
            m_pos += 4;
            return JsonValue(true);
        }
        if (wordAt(u"false", 5)) {
            m_pos += 5;
            return JsonValue(false);
        }
        if (roomForErrors())
            addError(QStringLiteral("Invalid Boolean at position ") + QString::number(m_pos + 1) +
                     QStringLiteral(" : ") + rest(m_pos) + kCrLf);
        return JsonValue(false);
    }

    JsonValue readNull()
    {
        skip();
        if (wordAt(u"null", 4)) {
            m_pos += 4;
            return JsonValue::null();
        }
        if (roomForErrors())
            addError(QStringLiteral("Invalid null value at position ") + QString::number(m_pos + 1) +
                     QStringLiteral(" : ") + rest(m_pos) + kCrLf);
        return JsonValue();
    }

    // After a closing quote: the name ends; a ":" must follow.
    QString closeKey(const QString& name)
    {
        skip();
        if (atEnd() || m_s[m_pos] != u':') {
            addError(QStringLiteral("Invalid Key at position ") + QString::number(m_pos + 1) + QStringLiteral(" : ") +
                     name + kCrLf);
            return name;
        }
        ++m_pos;
        return name;
    }

    QString readKey()
    {
        skip();
        // The usual "name": taken in one piece when nothing in it is dropped or flips a flag.
        if (!atEnd() && m_s[m_pos] == u'"') {
            qsizetype k = m_pos + 1;
            while (k < m_n) {
                const char16_t c = m_s[k];
                if (c == u'"' || c == u'\'' || c == u' ' || c == u'\t' || c == u'\r' || c == u'\n')
                    break;
                ++k;
            }
            if (k < m_n && m_s[k] == u'"') {
                const QString name = rest(m_pos + 1, k - m_pos - 1);
                m_pos = k + 1;
                return closeKey(name);
            }
        }
        bool inDouble = false, inSingle = false;
        QString name;
        while (m_pos < m_n) {
            const char16_t c = m_s[m_pos];
            if (c == u'"' || c == u'\'') {
                ++m_pos;
                bool& flag = c == u'"' ? inDouble : inSingle;
                flag = !flag;
                if (!flag) {
                    skip();
                    if (atEnd() || m_s[m_pos] != u':') {
                        addError(QStringLiteral("Invalid Key at position ") + QString::number(m_pos + 1) +
                                 QStringLiteral(" : ") + name + kCrLf);
                        return name;
                    }
                }
                continue;
            }
            if (c == u':') {
                ++m_pos;
                if (!inDouble && !inSingle)
                    return name;
                name += QChar(c);
                continue;
            }
            if (c == u'\r' || c == u'\n' || c == u'\t' || c == u' ') {
                ++m_pos;
                continue;
            }
            name += QChar(c);
            ++m_pos;
        }
        return name;
    }

    const char16_t* m_s;
    qsizetype m_n;
    const QString& m_text;
    QString& m_err;
    qsizetype m_pos = 0;
    int m_depth = 0;
    QString m_fail;
};

} // namespace

JsonValue ParseJson(const QString& texto)
{
    gErrorJson.clear();
    Reader reader(texto, gErrorJson);
    return reader.parse();
}

QString ObtieneErroresJson() { return gErrorJson; }

} // namespace JSON
