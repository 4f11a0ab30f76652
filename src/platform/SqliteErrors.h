#pragma once

#include "DbProvider.h"

#include <QString>

// The server's error for an SQLite failure: the native number callers test (2627, 547, 515,
// 207, 209, 208, 8152, 102, 11 ...), its SQLSTATE, and the server's wording with SQLite's own
// message after it in parentheses. Shared by every provider whose target is SQLite.
// A fault of the file itself (in use by another connection, full, damaged, unreadable, read-only,
// not to be opened) is said in Spanish naming the database (the file's name without its folder
// and extension), without the engine's English text; during the open (alAbrir) those faults,
// the lock aside, are the connection's failure (11).
ProviderErrorInfo MapSqliteError(int extendedCode, const QString& message, const QString& statement,
                                 const QString& database = QString(), bool alAbrir = false);
// The name a database file is told by: its file name without folder and extension.
QString NombreBaseSqlite(const QString& database);

// Said after a failed commit's cause when the file could not tell whether the commit is in it.
inline constexpr const char* kConfirmacionDudosa = " No se pudo saber si los cambios se grabaron: revise los datos antes de seguir.";

// The message with which the width checks (see CreateWidthChecks) refuse a text too long.
inline constexpr const char* kTruncationMessage = "String or binary data would be truncated";
// The name of a width check constraint starts with it: "tv_width:<table>:<column>".
inline constexpr const char* kWidthCheckPrefix = "tv_width:";
