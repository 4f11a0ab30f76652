#pragma once

#include <QLocale>
#include <QString>

#include "ExtForm.h"

// A number as the operator sees it: the test writes it with "." and the window shows it with the
// workstation's decimal separator (the separator every formatted amount and every typed number
// carries), so the same expectation holds under a comma-decimal locale as under "C".
inline QString EnPantalla(QString texto)
{
    return texto.replace(QLatin1Char('.'), gExtForm().CaracterDecimal());
}

// The same for a number written with "," between groups of thousands ("1,234.56"): the
// workstation's group and decimal marks.
inline QString EnPantallaConMiles(const QString& texto)
{
    const QLocale loc;
    QString r;
    for (QChar c : texto) {
        if (c == QLatin1Char(','))
            r += loc.groupSeparator();
        else if (c == QLatin1Char('.'))
            r += loc.decimalPoint();
        else
            r += c;
    }
    return r;
}
