#pragma once

#include <QString>
#include <QVariant>

#include <functional>

// The one quoting routine for SQL text literals: the text between apostrophes with every
// apostrophe inside doubled. DB_Dll::SQLValue quotes through it as well.
QString SqlQuote(const QString& text);

// Each "?" of a statement that stands outside literals, names and comments, in order, replaced by
// what Reemplazo gives for its ordinal (from 0).
QString ReemplazaMarcadores(const QString& sql, const std::function<QString(int)>& Reemplazo);
// The statement with its values written in place of its "?" marks, each as its SQL literal
// (SqliteLiteral: texts through SqlQuote). Raises when marks and values do not match in number.
QString SqlConValores(const QString& sql, const QVariantList& Valores);
