#pragma once

#include <QString>
#include <QVariant>

// The amount of a voucher written out in Spanish words ("ciento un Pesos con 50/100").
namespace ModImporteEnLetras {

// The phrase of an amount written as the locale writes it (its decimal separator; blanks and
// thousands separators ignored; a leading minus allowed). Largo (when not 0) left-aligns the
// words and currency in a field of exactly that width. NombreMoneda stands between the words and
// the cents with one blank on each side; a null text gives a single blank. NombreCentavos is not
// used. A whole part of a million millions or more is written in digits.
QString ImporteEnLetras(const QString& TextoMonto, int Largo = 0, const QString& NombreMoneda = QString(),
                        const QString& NombreCentavos = QString());

// The whole number in the text in words: "cero" below one, "menos " in front of a negative one.
QString NumeroEnLetras(const QString& Texto);

// The decimal separator of the workstation ("," or ".").
QChar SeparadorDecimal();

} // namespace ModImporteEnLetras
