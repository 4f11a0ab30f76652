#pragma once

#include <QString>
#include <QStringView>

// Numbers as text where the text is the program's own (statements, formulas, stored values):
// "." is the decimal point and nothing groups, whatever the workstation's locale says. The
// runtime's strtod and printf follow the process locale, which under a comma-decimal locale
// reads "1.5" as 1 and writes 1.5 as "1,5"; this is the one place that turns doubles into text
// and back for the program.
namespace TextoNumero {

// The whole text as a number: an optional sign, digits with one optional ".", an optional
// exponent ("e" or "E", optional sign, digits). No blanks, no grouping. False (and *valor left
// alone) when the text is no such number or the value is not finite.
bool Lee(QStringView texto, double* valor);

// The number written with `precision` significant digits in the printf style of `formato`
// ('G' or 'g': the shortest of fixed and exponent form, trailing zeros dropped; 'E'/'e';
// 'f': `precision` decimals), always with ".". The exponent has at least two digits
// ("1.5E+20"), as printf writes it.
QString Escribe(double valor, char formato = 'G', int precision = 15);

} // namespace TextoNumero
