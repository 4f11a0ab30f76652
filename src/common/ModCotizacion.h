#pragma once

#include <QString>

#include "Currency.h"

// Exchange rates of the five currencies and the check of the eight price-class names.
namespace ModCotizacion {

// The rate of currency Moneda ("1".."5") at FechaHora (today when blank; written back), or at the
// latest earlier moment; 1 for an empty currency or when no rate exists; 0 when a rate of
// currencies 2 to 5 cannot be read.
Currency Cotizacion(QString& Moneda, QString& FechaHora);
Currency Cotizacion(const QString& Moneda, const QString& FechaHora = QString());

// The eight class names ("Clase n" for a blank key).
QString NombreClase(int n);
// True when the names are distinct (case ignored) and hold none of ' " * [ ] ( ); otherwise the
// operator is told and the result is False.
bool VerificaNombresClases();

} // namespace ModCotizacion
