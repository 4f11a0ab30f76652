/*
 * Reads and edits INI files while keeping their comments, blank lines and order. IniFile holds the
 * file as a list of lines, each with its original text and, for sections and keys, the parsed name
 * and value; lookups use the parsed parts, and serialize() writes the texts back. Names match
 * without regard to case or outer blanks, and a section may occur several times. ExtIni keeps no
 * file in memory between calls: each read or change finds the path and loads the file anew, and a
 * change then saves it whole.
 */
#include "ExtIni.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "Paths.h"
#include "Win1252.h"

namespace {

QString unquote(QString v)
{
    v = v.trimmed();
    // Only one pair of equal quotes is removed, and blanks inside it stay. The size test keeps a
    // lone quote from counting as both ends.
    if (v.size() >= 2 && ((v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"'))) ||
                          (v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\'')))))
        v = v.mid(1, v.size() - 2);
    return v;
}

bool sameName(const QString& a, const QString& b) { return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0; }

} // namespace

bool IniFile::load(const QString& path)
{
    m_lines.clear();
    // A file that does not exist loads as empty and succeeds, which lets GrabaIni() create it. One
    // that exists but cannot be opened fails, so callers stop before saving over it.
    QFile f(path);
    // Opened first: whether it is there is asked only when it cannot be opened.
    if (!f.open(QIODevice::ReadOnly)) return !f.exists();
    parse(f.readAll());
    return true;
}

void IniFile::parse(const QByteArray& bytes)
{
    m_lines.clear();
    QString text = Win1252::Decode(bytes);
    // One CRLF anywhere makes the whole file CRLF when written; plain LF is kept only if no CRLF
    // occurs. A text with no line break gets CRLF.
    m_eol = text.contains(QStringLiteral("\r\n")) || !text.contains(QLatin1Char('\n')) ? QStringLiteral("\r\n")
                                                                                          : QStringLiteral("\n");
    m_finalEol = text.isEmpty() || text.endsWith(QLatin1Char('\n'));
    // The final line break is remembered in m_finalEol and removed here, otherwise split() would
    // yield an extra empty line at the end.
    if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
    if (text.endsWith(QLatin1Char('\r'))) text.chop(1);
    // An empty file has no lines, but one holding a single line break still yields one blank line.
    if (text.isEmpty() && bytes.isEmpty()) return;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString raw : lines) {
        if (raw.endsWith(QLatin1Char('\r'))) raw.chop(1);
        Line l;
        l.text = raw;
        const QString t = raw.trimmed();
        if (t.startsWith(QLatin1Char('[')) && t.contains(QLatin1Char(']'))) {
            l.kind = Line::Section;
            // Ends at the first bracket, so "[A] ; note" is section A and the note survives in the
            // text.
            l.name = t.mid(1, t.indexOf(QLatin1Char(']')) - 1).trimmed();
        } else if (!t.startsWith(QLatin1Char(';')) && !t.startsWith(QLatin1Char('#')) && t.contains(QLatin1Char('='))) {
            l.kind = Line::Key;
            // Splits at the first equals sign: "a=b=c" is key a with value "b=c". Quotes and
            // blanks stay in the value until value() strips them.
            const int eq = raw.indexOf(QLatin1Char('='));
            l.name = raw.left(eq).trimmed();
            l.value = raw.mid(eq + 1);
        }
        m_lines.push_back(l);
    }
}

QByteArray IniFile::serialize() const
{
    QString out;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        out += m_lines[i].text;
        if (i + 1 < m_lines.size() || m_finalEol) out += m_eol;
    }
    return Win1252::Encode(out);
}

bool IniFile::save(const QString& path) const
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(serialize());
    // QSaveFile writes to a temporary file and replaces the target only here, so a failed write
    // leaves the old file as it was and shows up in this result.
    const bool ok = f.commit();
    // The file may be new: a folder listed before no longer tells it.
    Paths::OlvidaListados();
    return ok;
}

int IniFile::findSection(const QString& section) const
{
    for (std::size_t i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].kind == Line::Section && sameName(m_lines[i].name, section)) return int(i);
    return -1;
}

// Index just past the section's last line: the next header or the end of the list. Blank lines and
// comments before the next header therefore belong to this section.
int IniFile::sectionEnd(int sectionLine) const
{
    int i = sectionLine + 1;
    while (i < int(m_lines.size()) && m_lines[i].kind != Line::Section) ++i;
    return i;
}

// Starts below a header, so keys that stand before the first section of a file are not reached by
// any lookup.
int IniFile::findKey(int sectionLine, const QString& key) const
{
    const int end = sectionEnd(sectionLine);
    for (int i = sectionLine + 1; i < end; ++i)
        if (m_lines[i].kind == Line::Key && sameName(m_lines[i].name, key)) return i;
    return -1;
}

QString IniFile::value(const QString& section, const QString& key, const QString& defaultValue, bool* found) const
{
    // A section may appear more than once; the first one holding the key answers.
    for (std::size_t s = 0; s < m_lines.size(); ++s) {
        if (m_lines[s].kind != Line::Section || !sameName(m_lines[s].name, section)) continue;
        const int k = findKey(int(s), key);
        if (k >= 0) {
            if (found) *found = true;
            // A key with nothing after the equals sign counts as found and gives an empty text,
            // not the default.
            return unquote(m_lines[k].value);
        }
    }
    if (found) *found = false;
    return defaultValue;
}

// Changes the first matching key in any section of that name, the same one value() reads; failing
// that, adds it to the first such section, or to a new one at the end.
void IniFile::setValue(const QString& section, const QString& key, const QString& valueIn)
{
    QString value = valueIn;
    // A line break inside the value would be read back as further lines, even as a new section.
    value.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(QLatin1Char('\r'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '));
    int s = -1;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].kind == Line::Section && sameName(m_lines[i].name, section)) {
            if (s < 0) s = int(i);
            const int k = findKey(int(i), key);
            if (k >= 0) {
                Line& l = m_lines[k];
                l.value = value;
                // Keeps the file's spelling of the name but drops blanks around the equals sign.
                l.text = l.name + QLatin1Char('=') + value;
                return;
            }
        }
    }
    Line kl;
    kl.kind = Line::Key;
    kl.name = key.trimmed();
    kl.value = value;
    kl.text = kl.name + QLatin1Char('=') + value;
    if (s < 0) {
        // Sets the new section off with a blank line, unless the file is empty or already ends in
        // one.
        if (!m_lines.empty() && !m_lines.back().text.trimmed().isEmpty()) m_lines.push_back(Line{});
        Line sl;
        sl.kind = Line::Section;
        sl.name = section.trimmed();
        sl.text = QLatin1Char('[') + sl.name + QLatin1Char(']');
        m_lines.push_back(sl);
        m_lines.push_back(kl);
        m_finalEol = true;
        return;
    }
    // After the section's last non-blank line, so blank lines between sections stay.
    int at = sectionEnd(s);
    while (at - 1 > s && m_lines[at - 1].text.trimmed().isEmpty()) --at;
    // With [A], x=1, a blank line and [B], the key goes in at index 2, before the blank. An empty
    // section gets it right below its header.
    m_lines.insert(m_lines.begin() + at, kl);
    if (at == int(m_lines.size()) - 1) m_finalEol = true;
}

bool IniFile::removeKey(const QString& section, const QString& key)
{
    bool removed = false;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].kind != Line::Section || !sameName(m_lines[i].name, section)) continue;
        int k;
        // Repeats for duplicate keys. Erased lines lie below header i, so i stays valid.
        while ((k = findKey(int(i), key)) >= 0) {
            m_lines.erase(m_lines.begin() + k);
            removed = true;
        }
    }
    return removed;
}

bool IniFile::removeSection(const QString& section)
{
    bool removed = false;
    int s;
    while ((s = findSection(section)) >= 0) {
        // Takes the header and all up to the next one, comments included; the outer loop then
        // removes repeated sections of the same name.
        m_lines.erase(m_lines.begin() + s, m_lines.begin() + sectionEnd(s));
        removed = true;
    }
    return removed;
}

QStringList IniFile::sections() const
{
    QStringList out;
    for (const auto& l : m_lines)
        if (l.kind == Line::Section && !out.contains(l.name, Qt::CaseInsensitive)) out << l.name;
    return out;
}

// Merges the keys of all sections with this name, in file order; a repeated key is listed once, in
// its first spelling.
QStringList IniFile::keys(const QString& section) const
{
    QStringList out;
    for (std::size_t s = 0; s < m_lines.size(); ++s) {
        if (m_lines[s].kind != Line::Section || !sameName(m_lines[s].name, section)) continue;
        const int end = sectionEnd(int(s));
        for (int i = int(s) + 1; i < end; ++i)
            if (m_lines[i].kind == Line::Key && !out.contains(m_lines[i].name, Qt::CaseInsensitive))
                out << m_lines[i].name;
    }
    return out;
}

QString ExtIni::RutaArchivo(const QString& archivo, bool* existe)
{
    const QString native = Paths::NativePath(archivo.trimmed());
    const QFileInfo fi(native);
    // A file named alone is the program's: its settings in the configuration folder, the rest in
    // the program folder.
    const QString dir = native.contains(QDir::separator()) ? fi.path()
                        : Paths::EsArchivoConfiguracion(fi.fileName()) ? Paths::CarpetaConfiguracion()
                                                                        : Paths::CarpetaPrograma();
    return Paths::FindFileNoCase(dir, fi.fileName(), existe);
}

QString ExtIni::LeeIni(const QString& archivo, const QString& seccion, const QString& clave,
                       const QString& porDefecto) const
{
    // A file that is not there reads as an empty one: nothing to open.
    bool existe = false;
    const QString ruta = RutaArchivo(archivo, &existe);
    IniFile ini;
    // An unreadable file gives the default too, so the caller cannot tell it from a missing key.
    if (!existe || !ini.load(ruta)) return porDefecto;
    return ini.value(seccion, clave, porDefecto);
}

bool ExtIni::GrabaIni(const QString& archivo, const QString& seccion, const QString& clave, const QString& valor) const
{
    const QString path = RutaArchivo(archivo);
    IniFile ini;
    // Without this stop, a file that exists but cannot be read would be replaced by one holding
    // just this key.
    if (!ini.load(path)) return false;
    ini.setValue(seccion, clave, valor);
    return ini.save(path);
}

bool ExtIni::BorraClave(const QString& archivo, const QString& seccion, const QString& clave) const
{
    const QString path = RutaArchivo(archivo);
    IniFile ini;
    if (!ini.load(path)) return false;
    // Nothing to remove counts as success and leaves the file unwritten; a missing file is not
    // created either.
    if (!ini.removeKey(seccion, clave)) return true;
    return ini.save(path);
}

bool ExtIni::BorraSeccion(const QString& archivo, const QString& seccion) const
{
    const QString path = RutaArchivo(archivo);
    IniFile ini;
    if (!ini.load(path)) return false;
    // As with keys, an absent section succeeds without a write.
    if (!ini.removeSection(seccion)) return true;
    return ini.save(path);
}

QStringList ExtIni::LeeClaves(const QString& archivo, const QString& seccion) const
{
    bool existe = false;
    const QString ruta = RutaArchivo(archivo, &existe);
    IniFile ini;
    if (!existe || !ini.load(ruta)) return {};
    return ini.keys(seccion);
}
