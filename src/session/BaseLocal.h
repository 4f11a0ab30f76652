#pragma once

#include <QString>

// The embedded database the login form offers as "Base local": a file of the program folder
// unless the operator names another, made from the schema the first time it is used.
namespace BaseLocal {

// The default file: "tarvel.db" in the program folder (the user's data folder).
QString ArchivoPorDefecto();

// Makes the file: the schema, the configuration the program starts with, the demo catalogue
// (and the demo's users) when asked, and the given user as an administrator of it, with that
// password. It is built under another name beside it and put in place whole, so that a failure
// leaves no file a later start would take for a database. Raises ProgramError, naming the file;
// a file already there is never touched.
void Crea(const QString& archivo, bool conCatalogoDemo, const QString& usuario, const QString& clave);

} // namespace BaseLocal
