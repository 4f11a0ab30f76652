#pragma once

#include <QString>

#include <sqlite3.h>

// What the embedded provider's sources share: a statement finalized however its scope ends, and
// names without and with their quotes. The sources that include it keep a compiler run of their
// own (see TARVEL_UNITY_SOLO), so that these short names meet no other source's.
namespace SqliteComun {

struct StmtGuard {
    sqlite3_stmt* s = nullptr;
    ~StmtGuard() { if (s) sqlite3_finalize(s); }
};

inline QString unquoteName(QString n)
{
    n = n.trimmed();
    if ((n.startsWith(u'[') && n.endsWith(u']')) || (n.startsWith(u'"') && n.endsWith(u'"'))) n = n.mid(1, n.size() - 2);
    return n;
}

inline QString quoteIdent(const QString& n)
{
    QString s = n;
    s.replace(u'"', QLatin1String("\"\""));
    return u'"' + s + u'"';
}

} // namespace SqliteComun
