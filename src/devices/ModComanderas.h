#pragma once

#include <QString>

// The kitchen-printer file "Comanderas.cfg" in the program folder: fixed-length records of 910
// bytes in Windows-1252, one per station and operating-system user. This program only reads it.
namespace ModComanderas {

constexpr int LargoRegistroComandera = 910;

// One record; every field keeps the fixed width of the file (read fields through TextoFijo).
struct RegistroComandera {
    QString ClaveEquipo;        // 254: computer name "|" operating-system user
    QString Impresora;          // 150
    QString Puerto;             // 5: "COM" and the port number
    QString Campo04;            // 2
    QString ImprimeEncabezado1; // 1: "S" when on
    QString Encabezado1;        // 150
    QString ImprimeEncabezado2; // 1
    QString Encabezado2;        // 150
    QString ImprimeComprobante; // 1
    QString ImprimeCliente;     // 1
    QString ImprimePie;         // 1
    QString Pie;                // 150
    QString Campo13;            // 1
    QString Campo14;            // 20
    QString Campo15;            // 20
    QString ImprimeDetalle;     // 1
    QString Campo17;            // 2
};

// The record of the running station after a successful search (the last one read otherwise).
extern RegistroComandera gRegComandera;

// Looks for the station's record (any printer when Impresora is empty, else that printer).
// Sets Encontrada to True when found; never sets it to False.
void HayComanderaConfigurada(bool& Encontrada, const QString& Impresora = QString());

// The same search over a given file and station key.
void BuscaComanderaEnArchivo(const QString& Archivo, const QString& ClaveEquipo, bool& Encontrada,
                             const QString& Impresora = QString());

// One record from its 910 bytes.
RegistroComandera LeeRegistroComandera(const QByteArray& bytes);

// True for a flag field holding "S" in either case.
bool OpcionActiva(const QString& flag);

void Reset();

} // namespace ModComanderas
