#pragma once

#include <QString>
#include <QStringList>

// Folders and files. Paths stored in the database, the INI file or typed by the operator use
// "\" as the folder separator; NativePath turns them into this system's form before use.
namespace Paths {

// The folder with a final separator (the native one) unless it already ends in "\" or "/".
// An empty text stays empty: it names no folder.
QString AgregaBarra(const QString& folder);
// Backslashes become the native separator.
QString NativePath(const QString& text);
// The folder of what the program writes (its log, INI, connection list, lookup registrations,
// command lists, scripts), without a final separator: the folder TARVEL_PROGRAM_DIR names when set;
// else the user's data folder (created; ~/.local/share/Tarvel on Linux). An installed program
// cannot write beside itself.
QString CarpetaPrograma();
// The folder of the station's settings (ZM400qt.INI, BASES.TXT), without a final separator: the
// folder TARVEL_PROGRAM_DIR names when set; else the user's configuration folder (created;
// $XDG_CONFIG_HOME/Tarvel, ~/.config/Tarvel unless told). A settings file an earlier version kept
// in the data folder is moved here the first time the folder is asked for, so an upgrade keeps it.
QString CarpetaConfiguracion();
// True for the name of a settings file (without regard to case).
bool EsArchivoConfiguracion(const QString& name);
// The folders where what the installation provides (lookup definitions, styles, icons, reports)
// is read, in order: the program folder (the user's copy), beside the executable, the installed
// data folder (<prefix>/share/tarvel). Only the program folder when TARVEL_PROGRAM_DIR is set.
QStringList CarpetasInstalacion();
// The installation's file `name` found without regard to case in those folders; when none has it,
// its path in the program folder.
QString ArchivoInstalacion(const QString& name, bool* found = nullptr);
// The temporary folder: TEMP, else TMP, else the system's. No final separator.
QString CarpetaTemporal();
// The file `name` in `dir` found without regard to case ("consultas.qkz" is "CONSULTAS.QKZ").
// When none exists, the path it would have (dir + name as given) and found=false.
QString FindFileNoCase(const QString& dir, const QString& name, bool* found = nullptr);

// While an object of this class lives, FindFileNoCase on this thread lists each folder once: for a
// call chain that looks the same file up several times in a row (each section of a style tried in
// turn). The exact name is still looked for on disk every time, and the listings go with the
// outermost object, so the next call chain lists the folder afresh. A file the program writes
// meanwhile drops them (OlvidaListados).
class ListadosCompartidos {
public:
    ListadosCompartidos();
    ~ListadosCompartidos();
    ListadosCompartidos(const ListadosCompartidos&) = delete;
    ListadosCompartidos& operator=(const ListadosCompartidos&) = delete;

private:
    bool m_propio;
};
// Drops this thread's kept listings: a file was created, renamed or removed.
void OlvidaListados();
// True when a file can be created in the folder (tried, not guessed from permission bits).
bool IsWritableFolder(const QString& dir);

} // namespace Paths
