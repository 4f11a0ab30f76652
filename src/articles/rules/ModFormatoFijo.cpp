#include "ModFormatoFijo.h"

#include <cmath>

#include "ModFormato.h"

namespace ModFormatoFijo {

namespace {

// The number at the start of a text: blanks skipped, an optional sign, digits and "." as the
// decimal point; reading stops at the first other character; nothing readable is 0.
double valor(const QString& t)
{
    int i = 0;
    while (i < t.size() && t.at(i).isSpace())
        ++i;
    QString n;
    if (i < t.size() && (t.at(i) == QLatin1Char('-') || t.at(i) == QLatin1Char('+')))
        n += t.at(i++);
    bool punto = false;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c.isDigit() && c.unicode() < 128)
            n += c;
        else if (c == QLatin1Char('.') && !punto) {
            punto = true;
            n += c;
        } else
            break;
    }
    bool ok = false;
    const double v = n.toDouble(&ok);
    return ok ? v : 0.0;
}

// Zero-filled to at least `ancho` digits, rounded to a whole number (halves away from zero).
QString entero(double v, int ancho)
{
    const double r = std::round(v);
    const bool negativo = r < 0;
    QString d = QString::number(std::fabs(r), 'f', 0);
    while (d.size() < ancho)
        d.prepend(QLatin1Char('0'));
    return negativo ? QLatin1Char('-') + d : d;
}

} // namespace

QString FormatoNumeroFijo(const QString& Numero, int Ancho, int Decimales, const QString& Separador)
{
    const int p = Separador.isEmpty() ? -1 : Numero.indexOf(Separador);
    if (p < 0)
        return entero(valor(Numero), Ancho) + QString(qMax(0, Decimales), QLatin1Char('0'));
    QString dec = Numero.mid(p + Separador.size()).trimmed();
    if (dec.size() < Decimales)
        dec += QString(Decimales - dec.size(), QLatin1Char('0'));
    else
        dec = dec.left(qMax(0, Decimales));
    return entero(valor(Numero.left(p)), Ancho) + dec.trimmed();
}

QString FormatoNumeroFijo(const QString& Numero, int Ancho, int Decimales)
{
    return FormatoNumeroFijo(Numero, Ancho, Decimales,
                             ModFormato::SeparadorDecimal() == QLatin1String(",") ? QStringLiteral(",")
                                                                                  : QStringLiteral("."));
}

int DevuelveCeroTC(int&, QString&, bool&) { return 0; }

int DevuelveCeroTexto(QString&) { return 0; }

} // namespace ModFormatoFijo
