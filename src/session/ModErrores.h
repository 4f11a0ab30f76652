#pragma once

#include <QString>

#include <optional>

#include "ProgramError.h"

// The program's own error treatment (MuestraError), the choice of the shared helper's error log,
// the rows of failed statements in AUX_ERR and a small text test.
namespace ModErrores {

// Shows the error (Botones: message-box style, absent = 18, abort/retry/ignore with the critical
// icon) under the title "<source> - <Rutina> Aviso al operador!!! - 2 ", appends the answered
// line to KXERR.LOG in the temporary folder and returns the answer. Error number 0: nothing is
// shown or written, the answer is 0. Never raises.
int MuestraError(const ProgramError& CodErr, std::optional<int> Botones = std::nullopt,
                 const QString& Rutina = QString());

// The treatment most routines hand their errors to: the shared helper's (ExtUtil), logging to
// the file RutaLogErrores chose. Same arguments and answer as MuestraError.
int TratamientoErroresComun(const ProgramError& CodErr, int Botones = 18, const QString& Rutina = QString());

// The folder MuestraError logs to: TEMP when set, else the system's temporary folder; with a
// final separator.
QString CarpetaLogMuestraError();

// Chooses the log file of the shared helper's error treatment: the program folder's KXERR.LOG
// when it can be opened there for appending, else the one in the TEMP folder; hands it to the
// helper and returns it. Never raises.
QString RutaLogErrores();
// The same choice for a given program folder (the start-up passes the program's own).
QString RutaLogErrores(const QString& carpetaPrograma);

// Adds one AUX_ERR row for a statement that failed. An empty Proceso becomes the executable's
// name (in the caller's variable too). Errors are ignored: the row is then lost.
void RegistraErrorSQL(const QString& sql, QString& Proceso, long NumeroError, const QString& Descripcion);
void RegistraErrorSQL(const QString& sql, const QString& Proceso, long NumeroError, const QString& Descripcion);

// True when the text holds an apostrophe.
bool ContieneApostrofe(const QString& texto);

} // namespace ModErrores
