#pragma once

#include <QString>

#include "TSqlTokens.h"

// The last step of the T-SQL translation: the tokens written out as SQLite text, each function
// of the server rewritten into SQLite's on the way. A function or argument that has no SQLite
// form raises ProgramError naming it (the statement given is the one named).
namespace TSql {

QString writeOut(const Toks& v, const QString& stmt);
// The tokens [b, e) only, as an argument of a stored procedure is written.
QString writeOut(const Toks& v, size_t b, size_t e, const QString& stmt);

} // namespace TSql
