#pragma once

#include <QDateTime>
#include <QString>

// The server's clock, the voucher-action audit rows and a file test of the main module.
namespace ModFechas {

// The suite's date and time formats (masks of Format): rows other programs of the suite read as
// text carry these.
QString FormatoFechaHora(); // "dd/mm/yy hh:mm"
QString FormatoFecha();     // "dd/mm/yy"
QString FormatoHora();      // "hh:mm"

// The database server's date and time, to the second. When the query gives no row: with
// UTILIZARFECHADIA the configured FECHAOPERHASTA when it is a date, else the workstation's clock.
// A failing query raises ProgramError: callers stamp rows with this date, and must not stamp
// them with a zero date.
QDateTime FechaServidor();

// One row of V_MV_CPTEACCIONES. IdComplemento is set to "0" when it was empty. Errors are
// ignored: a failed insert leaves no row.
void RegistraAccion(const QString& TC, const QString& IdComprobante, QString& IdComplemento, bool Accion1,
                    bool Accion2, bool SinEfecto, const QString& Detalle, const QString& Cuenta, bool EsError);

// True when the file can be opened for reading (a folder, a missing file or an empty path: False).
bool ExisteArchivo(const QString& ruta);

} // namespace ModFechas
