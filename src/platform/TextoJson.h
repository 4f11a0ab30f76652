#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <string>

// Texts as JSON writes them, built straight into the bytes: the journal's entries, and the arrays
// of codes bound as one value where the embedded database reads them back as rows.
namespace TextoJson {

// The text between quotes, as the JSON writer writes it: its plain characters as they are, a run
// at a time, a quote or a backslash after a backslash, a control character by its short escape or
// its code.
void Anexa(QByteArray& a, QStringView t);
void Anexa(std::string& a, QStringView t);

// The texts as one JSON array.
QString Arreglo(const QStringList& textos);

} // namespace TextoJson
