/*
 * Writes amounts out in Spanish words. ImporteEnLetras cuts the text at the decimal separator, has
 * NumeroEnLetras word the whole part and adds the currency and the cents as digits over 100.
 * NumeroEnLetras works through groups of three digits from the units upwards, putting each new
 * group in front of the words so far. Both cut and read the text with SeparadorDecimal, so the
 * text has to follow the same locale.
 */
#include "words/ImporteEnLetras.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace ModImporteEnLetras {

namespace {

const char* const kUnidades[] = {"", "un", "dos", "tres", "cuatro", "cinco", "seis", "siete", "ocho", "nueve"};
const char* const kDecenas[] = {"", "diez", "veinte", "treinta", "cuarenta", "cincuenta",
                                "sesenta", "setenta", "ochenta", "noventa"};
// Indexed by the hundreds digit, except for entry 10, which serves a group of exactly 100: "cien",
// against "ciento un" for 101.
const char* const kCentenas[] = {"", "ciento", "doscientos", "trescientos", "cuatrocientos", "quinientos",
                                 "seiscientos", "setecientos", "ochocientos", "novecientos", "cien"};
// Prefixes for a tens digit followed by a unit: 16 is "dieci" + "seis", 45 is "cuarenta y " +
// "cinco". Entry 0 is empty, so 7 is just "siete".
const char* const kDecenasY[] = {"", "dieci", "veinti", "treinta y ", "cuarenta y ", "cincuenta y ",
                                 "sesenta y ", "setenta y ", "ochenta y ", "noventa y "};

QString Especial(int n)
{
    switch (n) {
    case 11: return QStringLiteral("once");
    case 12: return QStringLiteral("doce");
    case 13: return QStringLiteral("trece");
    case 14: return QStringLiteral("catorce");
    case 15: return QStringLiteral("quince");
    default: return QString();
    }
}

// The text read as a number by the workstation's rules: its decimal separator, its group
// separator ignored. A text that is no number gives 0.
double LeeNumero(const QString& texto)
{
    const QChar dec = SeparadorDecimal();
    const QChar grupo = dec == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
    QString t = texto.trimmed();
    // Groups go before the decimal mark is changed: with a comma locale "1.234,56" becomes
    // "1234,56" and then "1234.56". The other way round the new point would be removed as a group
    // separator.
    t.remove(grupo);
    t.replace(dec, QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

QString SinBlancosFinales(const QString& s)
{
    int n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    return s.left(n);
}

QString EnCampo(const QString& s, int largo)
{
    if (largo <= 0)
        return s;
    // The last argument also cuts a longer text, so the field never exceeds its width.
    return s.leftJustified(largo, QLatin1Char(' '), true);
}

} // namespace

QChar SeparadorDecimal()
{
    const QString muestra = QLocale().toString(25.5, 'f', 1);
    return muestra.contains(QLatin1Char(',')) ? QLatin1Char(',') : QLatin1Char('.');
}

QString NumeroEnLetras(const QString& Texto)
{
    double valor = LeeNumero(Texto);
    const bool negativo = valor < 0;
    valor = std::fabs(valor);
    // This comes before the sign is used, so "-0" also gives plain "cero".
    if (valor < 1)
        return QStringLiteral("cero");
    // The words reach as far as twelve digits; a larger whole part is written in digits rather
    // than as the words of its last twelve, which would name another amount.
    if (std::floor(valor) >= 1e12)
        return (negativo ? QStringLiteral("menos ") : QString()) + QString::number(std::floor(valor), 'f', 0);

    // Twelve digits in four groups of three, group 1 the units.
    const QString digitos = (QString(12, QLatin1Char('0')) + QString::number(std::floor(valor), 'f', 0)).right(12);
    // Index 0 is unused. 1234567 gives group 1 "567", group 2 "234", group 3 "001" and group 4
    // "000", so mayor becomes 3 and the empty top group adds no words.
    QString grupos[5];
    for (int k = 1; k <= 4; ++k)
        grupos[k] = digitos.mid(12 - 3 * k, 3);
    int mayor = 1;
    for (int k = 4; k >= 1; --k) {
        if (grupos[k] != QLatin1String("000")) {
            mayor = k;
            break;
        }
    }
    // The value the millions test reads: what is left of the twelve digits.
    const double valorDoce = digitos.toDouble();

    // For 1234567, group 1 gives "quinientos sesenta y siete" with "mil" put in front, group 2
    // adds "doscientos treinta y cuatro" and then "un millon", and group 3 adds nothing more.
    QString resultado;
    for (int k = 1; k <= mayor; ++k) {
        const QString& g = grupos[k];
        const int h = g.at(0).digitValue();
        const int t = g.at(1).digitValue();
        const int u = g.at(2).digitValue();
        const int tu = t * 10 + u;
        QString decenas;
        if (u == 0)
            decenas = QString::fromLatin1(kDecenas[t]);
        else if (tu >= 11 && tu <= 15)
            decenas = Especial(tu);
        else
            decenas = QString::fromLatin1(kDecenasY[t]) + QString::fromLatin1(kUnidades[u]);
        QString centenas = QString::fromLatin1(kCentenas[(h == 1 && g == QLatin1String("100")) ? 10 : h]) + " ";
        bool millonSolo = false;
        if (k == 3 && valorDoce >= 1000000 && valorDoce <= 1999999)
            millonSolo = true; // "un millon" says it
        if (!millonSolo)
            resultado = centenas + decenas + " " + resultado;
        // "mil" belongs to the group above, so it is placed before that group's own words and left
        // out when the group is 000.
        if ((k == 1 || k == 3) && k + 1 <= 4 && grupos[k + 1] != QLatin1String("000"))
            resultado = " mil " + resultado;
        if (k == 2 && valorDoce > 999999)
            resultado = (valorDoce > 1999999 ? QStringLiteral(" millones ") : QStringLiteral("un millon ")) + resultado;
    }
    // Empty hundreds, tens and groups leave runs of blanks, which are folded into single ones
    // here.
    resultado = resultado.simplified();
    if (negativo)
        resultado = "menos " + resultado;
    return resultado.trimmed();
}

QString ImporteEnLetras(const QString& TextoMonto, int Largo, const QString& NombreMoneda,
                        const QString& /*NombreCentavos*/)
{
    const QString moneda = NombreMoneda.isNull() ? QStringLiteral(" ") : " " + NombreMoneda.trimmed() + " ";
    const QChar sep = SeparadorDecimal();
    QString texto = TextoMonto;
    texto.remove(QLatin1Char(' '));
    const int pos = texto.indexOf(sep);
    if (pos >= 0) {
        const QString entero = texto.left(pos);
        // Cents are cut, not rounded, and padded on the right: "5" becomes "50" and "567" becomes
        // "56".
        const QString centavos = (texto.mid(pos + 1, 2) + "000").left(2);
        QString frase;
        if (centavos.toInt() >= 1)
            frase = SinBlancosFinales(NumeroEnLetras(entero) + moneda + "con " + centavos + "/100");
        else
            frase = SinBlancosFinales(NumeroEnLetras(entero) + moneda);
        return EnCampo(frase, Largo);
    }
    // Without a separator the "con 00/100" follows outside the field of Largo characters; in the
    // branch above the cents count as part of the field.
    return EnCampo(SinBlancosFinales(NumeroEnLetras(texto) + moneda), Largo) + " con 00/100";
}

} // namespace ModImporteEnLetras
