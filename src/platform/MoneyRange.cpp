#include "MoneyRange.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

#include "Currency.h"

bool FitsMoney(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return true;
    bool ok = false;
    const Currency c = Currency::fromString(t, &ok);
    // Kept as a real, an amount above the largest real within the type reads back beyond it.
    if (ok) return std::fabs(c.toDouble()) <= kMoneyLargestStored;
    // Not an amount: too large, or no plain number at all (an exponent, letters).
    QString s = t;
    s.remove(' ');
    if (s.count(',') == 1 && !s.contains('.')) s.replace(',', '.');
    else s.remove(',');
    const double d = s.toDouble(&ok); // QString::toDouble reads the C form whatever the locale
    if (!ok) {
        // Digits only, more than a double reads: too large.
        QString digitos = t;
        digitos.remove(QRegularExpression(QStringLiteral("[\\s.,+-]")));
        return digitos.isEmpty() || !std::all_of(digitos.cbegin(), digitos.cend(), [](QChar c) { return c.isDigit(); });
    }
    return std::isfinite(d) && std::fabs(d) <= kMoneyLargestStored;
}
