#pragma once

#include <QString>
#include <QVariant>
#include "Breves.h"

#include "Currency.h"

class DB_Dll;
class Recordset;

// What the increase's own files share (its arithmetic and its run); no other area includes it.
namespace modAplicarAumento::detalle {

// The routine name the increase's error treatment shows.
extern const QString kRutina;

// Null-safe amount of a field.
Currency Monto(const QVariant& v);
// Null-safe flag of a field: numbers other than 0, or a true word.
bool Marca(const QVariant& v);
// An amount that the rule requires: a Null stops the procedure, as its arithmetic would.
Currency MontoRequerido(const Recordset& rs, const QString& campo);
// The error of a required amount that is Null.
[[noreturn]] void FaltaMonto(const QString& campo);
// Halves to even at the given decimals; 0 stands for the currency digits of the user's locale.
Currency Redondea(const Currency& v, int decimales);
Currency Dos(const Currency& v);

// A savepoint of the main connection's open transaction; false from HayPuntos where there are
// none (an embedded file reached through a driver).
enum class Punto { Fija, Vuelve, Libera };
bool HayPuntos(const DB_Dll& db);
void PuntoGuardado(DB_Dll& db, Punto que, const QString& nombre);

} // namespace modAplicarAumento::detalle
