#pragma once

#include <QString>

#include "JsonValue.h"

// The JSON reader: turns the text of a web-service reply into a tree of dictionaries and lists.
// It is lenient (texts in apostrophes, names without quotes, members without commas, comments
// and parentheses between tokens, anything after the top-level value) and never fails: each
// problem becomes a line of the error text and the caller gets what was read.
namespace JSON {

// Problems met by the last ParseJson, one line each ending in CR LF ("Invalid JSON" alone when
// the text does not begin with an object or a list).
extern QString gErrorJson;

// Objects and lists nested deeper than this fail as an element of the innermost one.
constexpr int MaxNesting = 1000;
// The error text stops growing at this length (lines that would follow are left out), so that
// a hostile reply cannot make it grow with the square of its length.
constexpr qsizetype MaxErrorText = 1 << 20;

// An object or a list; nothing (isNothing()) when the text, after blanks and comments, does not
// begin with "{" or "[".
JsonValue ParseJson(const QString& texto);
QString ObtieneErroresJson();

} // namespace JSON
