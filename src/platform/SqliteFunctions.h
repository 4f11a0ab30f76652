#pragma once

struct sqlite3;

// Makes one connection compare text as the server does: NOCASE (replacing the built-in one on
// this connection only) ignores case, accented letters too, and trailing blanks; UPPER and LOWER
// know accented letters; LIKE ignores case the same way and takes the character classes "[abc]",
// "[a-z]", "[^x]". Called by the open.
void RegisterServerTextFunctions(sqlite3* db);
