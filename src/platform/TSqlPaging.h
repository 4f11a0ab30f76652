#pragma once

#include <QString>

#include <functional>

#include "TSqlTokens.h"

// The paged grid's statements read the way SQLite fetches them cheaply, with the same rows. Every
// other shape is left as it came, to the general rewrites.
namespace TSql {

// The server's NOT IN page statement (and the derived table the grid reads it through) as
// LIMIT/OFFSET.
void rewritePaging(Toks& v);
// A plain COUNT(*) of a view (isView) or of a join read from a subquery.
void rewriteCount(Toks& v, const std::function<bool(const QString&)>& isView);

} // namespace TSql
