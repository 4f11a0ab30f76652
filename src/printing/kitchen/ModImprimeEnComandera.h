#pragma once

#include <QString>

#include <memory>

#include "Currency.h"

class MSComm;

// The order ticket of a stored voucher on the station's kitchen or bar printer: plain text lines
// and ESC/POS commands written straight to the serial port named by the station's record of
// "Comanderas.cfg". Cocina / Barra choose the station ticket (pending items of that station, no
// prices); with neither the full ticket is printed.
namespace ModImprimeEnComandera {

void ImprimeEnComandera(const QString& TC, const QString& IdComprobante, const QString& Impresora, bool Cocina,
                        bool Barra);

// The first Ancho - 9 characters of Texto, "$ " and the amount "###0.00" fitted to 7 characters.
QString FormateaImporteComandera(const QString& Texto, Currency Importe, double Ancho);

// The serial control the tickets go through (created on first use, kept to the end).
MSComm& PuertoComandera();

// Hooks the ticket into the voucher print.
void InstalaComandera();

} // namespace ModImprimeEnComandera
