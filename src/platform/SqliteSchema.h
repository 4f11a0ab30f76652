#pragma once

#include <QString>

class SqliteProvider;

// The embedded database's schema: the schema folder's files and the width checks of the text columns.

// Runs every *.sql file of a folder, in name order, on an open SQLite provider.
void ApplySchemaDirectory(SqliteProvider& db, const QString& dir);
// The schema folder of the source tree (set at build time).
QString DefaultSchemaDirectory();
// Enforces the declared widths of the text columns (VARCHAR(n), CHAR(n) ...) of every table, as the
// server refuses a text too long (error 8152): a CHECK constraint named "tv_width:<table>:<column>"
// after the column's type in the table's definition, rebuilt on each call (a table whose definition
// can't be rewritten gets a BEFORE INSERT and a BEFORE UPDATE trigger, tv_width_<table>_ins/_upd,
// as files made earlier have). Both live in the file, so the widths hold whoever writes (this
// provider, the ODBC driver, the sqlite3 tool).
void CreateWidthChecks(SqliteProvider& db);
