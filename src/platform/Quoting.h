#pragma once

#include <QString>

// The one quoting routine for SQL text literals: the text between apostrophes with every
// apostrophe inside doubled. DB_Dll::SQLValue quotes through it as well.
QString SqlQuote(const QString& text);
