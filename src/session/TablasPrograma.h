#pragma once

#include <QString>
#include <QStringList>

class DB_Dll;

// The tables this program adds to the suite's database, on a server database: their T-SQL is
// schema/server/tablas_programa.sql, each created only when missing (the embedded database gets
// them from the schema itself).
namespace TablasPrograma {

// The script's path (the "server" folder of the schema folder).
QString RutaScript();
// The script's batches: its text cut at the lines that hold only GO, comments and blank batches
// left out.
QStringList Lotes(const QString& script);
// The tables the script creates, as named after CREATE TABLE (without the schema "dbo.").
QStringList Tablas(const QString& script);
// The columns the script adds to tables an earlier script made ("IF COL_LENGTH(N'dbo.<table>',
// N'<column>') IS NULL ALTER TABLE ..."), as "<table>.<column>".
QStringList Columnas(const QString& script);

// On a server connection, when a table of the script is missing, or a column it adds to one (a
// database made by an earlier version), and the connection's user may create tables there, runs
// the script, batch by batch (each of its steps is made only when missing). Returns the tables
// and columns still missing: empty when every one is there (and always on the embedded database). Raises nothing: what it could not
// do is written to the error log, naming the script for the administrator.
QStringList Verifica(DB_Dll& db);

} // namespace TablasPrograma
