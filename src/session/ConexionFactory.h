#pragma once

#include <QString>

#include <functional>

#include "DbProvider.h"

// Opens a connection from the program's connection-string text (the forms DB_Dll builds and
// keeps in gConnString):
//   - a server ("Server=" / "Data Source=") equal to "#SQLITE", any case: the embedded database,
//     with the database name ("Database=" / "Initial Catalog=") as the file path;
//   - an Oracle provider ("OraOLEDB") or a server holding "#": refused, there is no Oracle provider;
//   - a Jet provider (local Access file): refused, there is no Access provider;
//   - anything else: SQL Server through ODBC with the configured driver (ModGlobal::gDriverODBC).
// A server, database or user holding ";", "{" or "}" is refused. Failures raise ProgramError.
// Every component handed a connection string opens through here.
// With `reutilizar` given (a closed provider of the same kind), it is reopened in place, so
// that whoever holds it sees the connection again.
DbProviderPtr AbrirProveedorDesdeCadena(const QString& connString, DbProviderPtr reutilizar = nullptr);

// Reads the connection-string text into the values a provider opens with (no opening). Raises
// ProgramError for the refused forms above.
ConnectionParams EspecDesdeCadena(const QString& connString);

// Value of one item of a connection string ("Server", "Database" ...), keys without regard to
// case and surrounding blanks; empty when absent.
QString ValorItemCadena(const QString& connString, const QString& clave);

// The file of another database reached by name, beside the main database file.
QString RutaBaseHermana(const QString& nombre, const QString& archivoPrincipal);

// Tests replace the opening (a provider double, or a capture of the text); the hook sees the
// text before any check. Returns the previous hook; an empty hook restores the real factory.
using FabricaProveedor = std::function<DbProviderPtr(const QString& connString)>;
FabricaProveedor SetFabricaProveedor(FabricaProveedor fabrica);
// Whether such a hook is installed: its opens run where they are asked for.
bool HayFabricaProveedor();

// Error number of a refused connection string.
constexpr long ErrCadenaConexion = -2147221504 + 513;
