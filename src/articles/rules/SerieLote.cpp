/*
 * Splits and searches lists whose items end with "|", such as "|A1|-|A3|". Each routine first
 * drops the outer blanks and one leading bar, leaving "A1|-|A3|", so that positions count from the
 * first item. Nothing is kept between calls.
 */
#include "SerieLote.h"

namespace SerieLote {

namespace {
QString SinPrimeraBarra(const QString& t)
{
    QString s = t.trimmed();
    if (s.startsWith(QLatin1Char('|')))
        s.remove(0, 1);
    return s;
}
} // namespace

QStringList DescomponeSerieLote(const QString& Serie_Lote)
{
    QStringList arreglo;
    QString s = SinPrimeraBarra(Serie_Lote);
    if (s.contains(QLatin1Char('|'))) {
        // A missing closing bar is added, so that the piece dropped after the split is the empty
        // one and not an item.
        if (s.size() > 1 && !s.endsWith(QLatin1Char('|')))
            s += QLatin1Char('|');
        QStringList partes = s.split(QLatin1Char('|'));
        partes.removeLast(); // after the closing "|"
        for (const QString& p : partes)
            arreglo << p.trimmed();
    } else if (!s.isEmpty()) {
        arreglo << s.trimmed();
    }
    arreglo << QString();
    return arreglo;
}

// In "|A1|-|A3|", "a3" gives 3 and "B" gives 4: a result above the item count means absent. A text
// with no bar beyond the leading one gives 0.
int Busca_Lotes_Series(const QString& PipeSeriesLotes, const QString& QueSerieLote)
{
    QString s = SinPrimeraBarra(PipeSeriesLotes);
    if (!s.contains(QLatin1Char('|')))
        return 0;
    const QString buscado = QueSerieLote.trimmed();
    int n = 0;
    while (true) {
        const int p = s.indexOf(QLatin1Char('|'));
        if (p < 0)
            return n + 1;
        ++n;
        if (s.left(p).trimmed().compare(buscado, Qt::CaseInsensitive) == 0)
            return n;
        s = s.mid(p + 1);
        if (s.trimmed().isEmpty())
            return n + 1;
    }
}

QString ExtraeSerieLote(const QString& Serie_Lote, int QuePosicion)
{
    QString s = SinPrimeraBarra(Serie_Lote);
    if (s.isEmpty() || QuePosicion < 1)
        return QString();
    if (!s.contains(QLatin1Char('|')))
        s += QLatin1Char('|'); // a single item
    // Every item ends with its "|": text after the last one is not an item.
    QStringList partes = s.split(QLatin1Char('|'));
    partes.removeLast();
    return QuePosicion <= partes.size() ? partes.at(QuePosicion - 1) : QString();
}

} // namespace SerieLote
