#pragma once

#include <QString>
#include <QStringList>

// Report files of the voucher prints: the report table TA_REPORTES with its station rows, the
// electronic and delivery-note forms in their folders, the local cache of report files under
// TEMP, and the printer settings per voucher type (TA_CONFIG_IMP_CPTE).
namespace ModReportes {

// The station key of the print rows and printer settings: computer name, "|", operating-system
// user name, as the system gives them.
QString ClaveEstacion();

// The report files of copies 1 to 4 (index 0 unused, so Archivos[n] is copy n).
struct ArchivosCopias {
    QString archivo[5];
    QString& operator[](int n) { return archivo[n]; }
    const QString& operator[](int n) const { return archivo[n]; }
};

// The report file of a report or voucher form name (FC-A, "STK5" ...). Estacion blank: a row of
// this station is looked up first. Archivos (when given) receives the file of every copy.
// IdComprobante: the voucher (13 characters), blank for other reports.
QString NombreReporte(const QString& Nombre, const QString& Estacion, ArchivosCopias* Archivos,
                      const QString& IdComprobante);

// The path to print a report file from: the configured file made sure to exist (a default from
// the program folder, with a notice, when not) and copied into the cache folder of TEMP, refreshed
// whenever the source's time or length change.
QString RutaReporteCache(QString Archivo, const QString& Nombre);
// The cache subfolder's name of a source folder: its label and two hashes of the folder text.
QString NombreCarpetaCache(const QString& Carpeta);

// The print settings of one voucher type and letter for a station (blank Usuario: this one).
// No row: Impresora empty and Copias 0, Lineas and Destino untouched.
void ObtieneImpresoraComprobante(const QString& TC, const QString& Letra, QString& Impresora, int& Copias,
                                 int& Lineas, QString& Destino, const QString& Usuario = QString());

// The number at the start of a text ("." decimal point), rounded half to even; 0 when none.
// Raises the overflow error (6) beyond the 16-bit range.
int NumeroInicial16(const QString& texto);

} // namespace ModReportes
