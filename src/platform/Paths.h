#pragma once

#include <QString>

// Folders and files. Paths stored in the database, the INI file or typed by the operator use
// "\" as the folder separator; NativePath turns them into this system's form before use.
namespace Paths {

// The folder with a final separator (the native one) unless it already ends in "\" or "/".
// An empty text stays empty: it names no folder.
QString AgregaBarra(const QString& folder);
// Backslashes become the native separator.
QString NativePath(const QString& text);
// The program folder, without a final separator: the folder TARVEL_PROGRAM_DIR names when set;
// else the executable's folder when it is writable; else a writable per-user data folder
// (created), since the log, INI and lookup files are written beside the program.
QString CarpetaPrograma();
// The temporary folder: TEMP, else TMP, else the system's. No final separator.
QString CarpetaTemporal();
// The file `name` in `dir` found without regard to case ("consultas.qkz" is "CONSULTAS.QKZ").
// When none exists, the path it would have (dir + name as given) and found=false.
QString FindFileNoCase(const QString& dir, const QString& name, bool* found = nullptr);
// True when a file can be created in the folder (tried, not guessed from permission bits).
bool IsWritableFolder(const QString& dir);

} // namespace Paths
