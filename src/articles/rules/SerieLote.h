#pragma once

#include <QString>
#include <QStringList>

// The "|" lists of serials, lots and quantities that the voucher engine exchanges with its
// serial, lot and position forms ("|A1|-|A3|"); positions count from 1, items compare trimmed
// and without regard to case. The voucher class offers the same routines to its own code.
namespace SerieLote {

// The items, trimmed, followed by one empty element; an empty text gives the empty element alone.
QStringList DescomponeSerieLote(const QString& Serie_Lote);
// 1-based position of QueSerieLote; 0 for a list without items; items + 1 when absent.
int Busca_Lotes_Series(const QString& PipeSeriesLotes, const QString& QueSerieLote);
// The item at the 1-based position, untrimmed; empty when there is none.
QString ExtraeSerieLote(const QString& Serie_Lote, int QuePosicion);

} // namespace SerieLote
