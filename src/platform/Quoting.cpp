/*
 * Turns values into SQL text and puts them in place of the "?" marks of a statement. SqlConValores
 * checks the number of values while ReemplazaMarcadores walks the statement once, copying
 * literals, quoted names and comments untouched so that a "?" inside them is never taken for a
 * mark.
 */
#include "Quoting.h"

#include "ProgramError.h"
#include "SqliteProvider.h"

QString SqlQuote(const QString& text)
{
    // The text goes in whole runs between its quotes, each quote doubled.
    const QStringView t(text);
    QString out;
    out.reserve(t.size() + 2 + t.count(u'\''));
    out.append(u'\'');
    qsizetype desde = 0;
    // Each run ends with the quote it found, and a second one follows. For O'Neil the first run is
    // O', then the extra quote, and the tail Neil is added after the loop.
    for (qsizetype i = t.indexOf(u'\''); i >= 0; i = t.indexOf(u'\'', desde)) {
        out.append(t.mid(desde, i + 1 - desde));
        out.append(u'\'');
        desde = i + 1;
    }
    out.append(t.mid(desde));
    out.append(u'\'');
    return out;
}

QString ReemplazaMarcadores(const QString& sql, const std::function<QString(int)>& Reemplazo)
{
    QString out;
    out.reserve(sql.size() + 16);
    const int n = int(sql.size());
    int marca = 0;
    for (int i = 0; i < n; ++i) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"' || c == u'[') {
            const QChar cierre = c == u'[' ? QChar(u']') : c;
            int j = i + 1;
            for (; j < n; ++j) {
                if (sql[j] != cierre) continue;
                if (j + 1 < n && sql[j + 1] == cierre) { // doubled inside
                    ++j;
                    continue;
                }
                break;
            }
            // A literal that is never closed leaves j at n; the rest of the statement is then
            // copied as it stands.
            const int fin = std::min(j, n - 1);
            out += QStringView(sql).mid(i, fin - i + 1);
            i = fin;
            continue;
        }
        if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            int j = i;
            while (j < n && sql[j] != u'\n') ++j;
            out += QStringView(sql).mid(i, j - i);
            // The line break is left for the main loop, which copies it as an ordinary character.
            i = j - 1;
            continue;
        }
        if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const int e = sql.indexOf(QLatin1String("*/"), i + 2);
            const int j = e < 0 ? n : e + 2;
            out += QStringView(sql).mid(i, j - i);
            i = j - 1;
            continue;
        }
        if (c == u'?') {
            out += Reemplazo(marca++);
            continue;
        }
        out += c;
    }
    return out;
}

QString SqlConValores(const QString& sql, const QVariantList& Valores)
{
    // Holds the number of marks met. Two marks with three values end at 2 and raise below; three
    // marks with two values raise inside the lambda, at ordinal 2.
    int usadas = 0;
    const QString out = ReemplazaMarcadores(sql, [&](int i) {
        usadas = i + 1;
        if (i >= Valores.size())
            throw ProgramError(ErrNumber::ProviderFailure, QStringLiteral("The statement has more parameters than values."),
                               QStringLiteral("SqlConValores"), sql);
        return SqliteLiteral(Valores.at(i));
    });
    if (usadas != Valores.size())
        throw ProgramError(ErrNumber::ProviderFailure, QStringLiteral("The statement has fewer parameters than values."),
                           QStringLiteral("SqlConValores"), sql);
    return out;
}
