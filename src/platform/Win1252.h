#pragma once

#include <QByteArray>
#include <QString>

// Windows-1252 ("ANSI" on the workstations the data files come from): INI files and the
// fixed-width record files. Exact for 0x80-0x9F; the five bytes the code page leaves
// undefined map to the C1 controls of the same value so that any byte round-trips.
namespace Win1252 {
QString Decode(const QByteArray& bytes);
// Characters the code page cannot hold become '?'; lossless (when given) says whether any did.
QByteArray Encode(const QString& text, bool* lossless = nullptr);
bool CanEncode(QChar c);
} // namespace Win1252
