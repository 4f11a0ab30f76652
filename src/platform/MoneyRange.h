#pragma once

#include <QString>

// The database's refusal of an amount beyond the money type's range (its error 8115).
inline constexpr const char* kMoneyOverflowMessage = "Arithmetic overflow error converting numeric to data type money.";

// The largest amount a money column holds as stored: amounts are kept as reals, and the real
// nearest the type's top (922,337,203,685,477.5807) lies above it.
inline constexpr double kMoneyLargestStored = 922337203685477.5;

// Whether a number written as text (either decimal mark, an exponent allowed) lies within what a
// money column holds; a text that is no number counts as fitting (its own test refuses it).
bool FitsMoney(const QString& text);
