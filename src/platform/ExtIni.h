#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// An INI document: sections and keys found without regard to case, Windows-1252 on disk, and
// written back keeping the file's order, comments, blank lines and line ends.
class IniFile {
public:
    // A missing file is an empty document; false only when it exists and cannot be read.
    bool load(const QString& path);
    // Written whole through a temporary file, so a failed write leaves the old file.
    bool save(const QString& path) const;
    void parse(const QByteArray& bytes);
    QByteArray serialize() const;

    // The value (blanks around removed, one pair of surrounding quotes removed); found=false
    // and the default when the section or key is missing.
    QString value(const QString& section, const QString& key, const QString& defaultValue = QString(),
                  bool* found = nullptr) const;
    // Replaces the key's value in place, or adds the key at the end of its section, or the
    // section at the end of the file. Line breaks in the value become blanks (a value is one line).
    void setValue(const QString& section, const QString& key, const QString& value);
    bool removeKey(const QString& section, const QString& key);
    bool removeSection(const QString& section);
    QStringList sections() const;
    QStringList keys(const QString& section) const;

private:
    struct Line {
        enum Kind { Other, Section, Key } kind = Other;
        QString text;  // the line as read (or built)
        QString name;  // section name or key, as written
        QString value; // raw value text, for keys
    };
    int findSection(const QString& section) const;
    int findKey(int sectionLine, const QString& key) const;
    int sectionEnd(int sectionLine) const;
    std::vector<Line> m_lines;
    QString m_eol = QStringLiteral("\r\n");
    bool m_finalEol = true;
};

// The INI helper object. A file given without a folder is looked for in the program folder,
// and the name is matched without regard to case.
class ExtIni {
public:
    QString LeeIni(const QString& archivo, const QString& seccion, const QString& clave,
                   const QString& porDefecto = QString()) const;
    // False when the file could not be written.
    bool GrabaIni(const QString& archivo, const QString& seccion, const QString& clave, const QString& valor) const;
    bool BorraClave(const QString& archivo, const QString& seccion, const QString& clave) const;
    bool BorraSeccion(const QString& archivo, const QString& seccion) const;
    QStringList LeeClaves(const QString& archivo, const QString& seccion) const;

    // The file's full path as LeeIni and GrabaIni use it; `existe` tells whether a file is there.
    static QString RutaArchivo(const QString& archivo, bool* existe = nullptr);
};
