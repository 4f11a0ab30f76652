#pragma once

#include <QString>

#include <optional>

// The toolbar's context and per-computer settings: who the user is, which database the program
// works on, where the INI file lies, how one INI value is read, and which colour style (1..5)
// the bar takes from zm400qt.ini for that user, database and computer.
namespace ModUtilVekBar {

// The INI file of the workstation, in the program folder.
inline constexpr const char* kArchivoIni = "zm400qt.ini";

// Trimmed, with the folder separator added unless it already ends in "/" or "\"; empty stays empty.
QString AgregarBarraFinal(const QString& texto);
// USERNAME trimmed, or "DEFAULT".
QString UsuarioContexto();
// "@dbname" of the command line, else QRT_DBNAME, GDBNAME, DBNAME (first not blank), else "DEFAULT".
QString BaseContexto();
// The value of a command-line item ("@Name=value;"), its name found without regard to case;
// surrounding double quotes dropped. Empty when absent or without "=".
QString ValorParametro(const QString& nombre);
// A bare file name is placed in the program folder (found there without regard to case); a
// text holding a folder is used as it stands (trimmed). Empty for a blank name. `existe` is false
// when a bare name is in the folder under no case (a text holding a folder counts as there).
QString RutaIni(const QString& archivo, bool* existe = nullptr);
// The stored value, or the default when the file, section or key is missing or the value empty.
QString LeeIni(const QString& archivo, const QString& seccion, const QString& clave, const QString& porDefecto);
// Stored style 0..99 of the section's "Styles" key, or -1. A number outside the 16-bit range
// raises the overflow error 6.
int LeerEstiloSeccion(const QString& archivo, const QString& seccion);
// The first section whose name ends in "Styles" (as written), or empty.
QString PrimeraSeccionEstilos(const QString& archivo);
// The style section to use for user and database (candidates by user, computer and database,
// then the first "...Styles" section), or empty.
QString SeccionEstilo(const QString& archivo, const QString& usuario, const QString& base);
// The bar's style number 1..5 for user and database (blank ones come from the context).
int LeerEstiloBarra(const QString& usuario, const QString& base);
// Stored 0..4 gives 1..5; anything else 2.
int MapearEstilo(int n);

// The program's command line as the suite passes it (the arguments after the program, joined
// by blanks). Tests replace it; std::nullopt goes back to the real one.
QString LineaComando();
void SetLineaComando(std::optional<QString> linea);

} // namespace ModUtilVekBar
