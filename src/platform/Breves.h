#pragma once

#include <QLatin1String>
#include <QString>

#include "Quoting.h"
#include "Recordset.h"

// The one-line helpers the sources that read and write the database share: a text as its SQL
// literal, whether a recordset stands on a row, and the comparisons of stored texts (codes, flags
// "SI"/"NO", table names), which the database keeps in any case. Each is defined once, here: a
// source that defined its own could not be compiled in one batch with another that did too.

// The text as an SQL text literal, as DB_Dll::SQLValue writes a text for "'".
inline QString Q(const QString& texto) { return SqlQuote(texto); }

// Whether the recordset is open and stands on a row.
inline bool HayFila(const RecordsetPtr& rs) { return rs && rs->isOpen() && !rs->bof() && !rs->eof(); }

// The same text but for case.
inline bool Igual(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
inline bool Igual(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }
// The same but for case and the blanks around a (and around b, a text that may carry them).
inline bool IgualRecortado(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}
inline bool IgualRecortado(const QString& a, const char* b)
{
    return a.trimmed().compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// A stored yes: "SI" in any case; EsSIRecortado also with blanks around it.
inline bool EsSI(const QString& valor) { return Igual(valor, "SI"); }
inline bool EsSIRecortado(const QString& valor) { return IgualRecortado(valor, "SI"); }
