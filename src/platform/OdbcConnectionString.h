#pragma once

#include "DbProvider.h"

#include <QString>

// Building the text handed to SQLDriverConnect from the parts of a connection.
namespace OdbcConnectionString {

// True when the connection reaches SQLite through its ODBC driver (the database is then a file path).
bool TargetsSqlite(const ConnectionParams& params);

// One attribute value written by the ODBC rules: as is when plain, between braces (a "}" inside
// doubled) when it holds ';', '{', '}' or blanks at either end. Raises ProgramError when the
// value cannot be written (a character no driver accepts, or braces needed where the driver
// reads none).
QString Value(const QString& attribute, const QString& value, bool bracesAllowed = true);

// The connection string for a connection: the caller's own text when odbcConnectionString is set;
// for SQLite "DRIVER={SQLite3};Database=<file>;"; otherwise DRIVER, SERVER, DATABASE, UID, PWD
// (FreeTDS: then ClientCharset and TDS_Version).
QString Build(const ConnectionParams& params);

} // namespace OdbcConnectionString
