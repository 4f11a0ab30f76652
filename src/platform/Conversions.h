#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QVariant>

#include <cstdint>

// The runtime conversions the program's code leans on, with the runtime's rules where the
// program depends on them (Val's leading number, ties-to-even integer conversion, the Format
// masks). Failures raise ProgramError with the runtime's numbers (6 overflow, 13 type mismatch,
// 94 invalid use of Null).
namespace Rt {

// The leading number of a text: blanks, tabs and line breaks are skipped anywhere; "." is the
// only decimal point; an exponent (E or D) and the prefixes "&H" (hex) and "&O" (octal) are
// read; reading stops at the first other character. No number gives 0. Hex and octal values
// of up to 4 hex digits are 16-bit, up to 8 are 32-bit, both signed, as the runtime reads them.
double Val(const QString& text);

// Rounds to `decimals` places, ties to even (the runtime's Round).
double Round(double value, int decimals = 0);

// Integer conversions rounding ties to even (2.5 -> 2, 3.5 -> 4); out of range raises 6.
std::int16_t CInt(double value);
std::int32_t CLng(double value);
// Numbers, booleans (-1/0), money, dates and numeric texts (see NormalizeNumber); Null
// raises 94, other text 13.
std::int16_t CInt(const QVariant& value);
std::int32_t CLng(const QVariant& value);
double CDbl(const QVariant& value);

// The number syntax of texts typed or stored: blanks around, an optional sign, digits with an
// optional decimal point and grouping, an optional exponent. The decimal point is "." or the
// workstation's decimal separator (loc.decimalPoint()). When both "." and "," appear, the last
// one is the decimal point and the other groups thousands; when only one of them appears, it is
// the decimal point if it appears once and is "." or the workstation's separator, otherwise it
// groups. Grouping must stand between groups of three digits ("12,50" is no number where ","
// is not the decimal point, rather than 1250). On success the canonical form "[-]digits[.digits][e[-]digits]" (C locale) is given.
bool NormalizeNumber(const QString& text, QString* canonical = nullptr, const QLocale& loc = QLocale());

// True for numbers, booleans, money and texts NormalizeNumber accepts; false for Null, empty
// text and dates.
bool IsNumeric(const QVariant& value);

// Dates as typed or stored: "dd/mm/yyyy", "dd/mm/yy" (also with "-" or "." between the parts),
// ISO "yyyy-mm-dd" (also "yyyy/mm/dd"), each with an optional time "hh:mm[:ss[.zzz]]" after a
// blank or "T"; a time alone is a time of the day zero (30/12/1899). Two-digit years 00-29 are
// 2000-2029, 30-99 are 1930-1999. Day and month are checked: "31/02/2020" is no date.
bool TryParseDate(const QString& text, QDateTime* out = nullptr);
bool IsDate(const QVariant& value);
// Null raises 94; what is no date raises 13. Numbers are serial dates (days since 30/12/1899).
QDateTime CDate(const QVariant& value);

// Serial dates of the runtime: days since 30/12/1899, the fraction the time of the day.
QDateTime FromSerialDate(double serial);
double ToSerialDate(const QDateTime& dt);

// The runtime's Format. Named formats: "General Number", "Currency", "Fixed", "Standard",
// "Percent", "Scientific", "Yes/No", "True/False", "On/Off", "General Date", "Long Date",
// "Medium Date", "Short Date", "Long Time", "Medium Time", "Short Time". Otherwise a mask:
// - numbers: sections "positive;negative;zero"; 0 and # digit places, "." the decimal point,
//   "," between digit places groups thousands and right of the last one divides by 1000,
//   "%" multiplies by 100, E+/E-/e+/e- an exponent, "\c" and "text" literals, anything else
//   shown as it stands; rounding half away from zero on the decimal value;
// - dates: d dd ddd dddd ddddd dddddd, w ww, m mm mmm mmmm (minutes right after an hour or
//   before seconds), q, y yy yyyy, h hh, n nn, s ss, ttttt, c, AM/PM am/pm A/P a/p AMPM;
//   letters are read without regard to case; day and month names are Spanish;
// - texts: ">" upper case, "<" lower case, "@" and "&" character places (filled from the
//   right unless "!").
// Null gives the empty text. The separators shown are those of `loc`.
QString Format(const QVariant& value, const QString& mask = QString(), const QLocale& loc = QLocale());

// 1-based text helpers with the runtime's limits (out-of-range starts give "" / 0).
QString Mid(const QString& text, int start, int length = -1);
int InStr(const QString& text, const QString& find, Qt::CaseSensitivity cs = Qt::CaseSensitive);
int InStr(int start, const QString& text, const QString& find, Qt::CaseSensitivity cs = Qt::CaseSensitive);

} // namespace Rt
