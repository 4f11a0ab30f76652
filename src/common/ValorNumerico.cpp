/*
 * Words the Spanish refusals for typed values and remembers which one the operator saw last.
 * Rechazo reads the text, tests it against a Regla and stops at the first test that fails, ending
 * its message with what Admite says the field takes; an empty result means accepted. Excede,
 * RechazoNulo and RechazoLargo test nothing, as their caller has already decided to refuse. Avisos
 * stands apart and keeps a single pair of field and text.
 */
#include "ValorNumerico.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

#include "Currency.h"
#include "ModFormato.h"
#include "MoneyRange.h"

namespace ValorNumerico {

namespace {

// What a money column holds as stored: past it a value would read back beyond the money type at
// the main database and at every point of sale.
constexpr double kMaximoMoneda = kMoneyLargestStored;

// Sign and decimals are dropped, so 999.99 is shown as 999, grouped as the default locale does;
// the magnitude must fit a 64-bit integer.
QString Entero(double v) { return QLocale().toString(qlonglong(std::floor(std::fabs(v)))); }

} // namespace

QString Admite(const Regla& r)
{
    const double maximo = r.maximo > 0 ? r.maximo : kMaximoMoneda;
    // With negatives allowed the range mirrors the maximum, 100 giving "-100 a 100", and `minimo`
    // is not looked at.
    const QString desde = r.negativo ? QStringLiteral("-") + Entero(maximo) : Entero(r.minimo);
    QString t = QString::fromUtf8(r.entero ? "Admite un número entero de %1 a %2" : "Admite un número de %1 a %2")
                    .arg(desde, Entero(maximo));
    if (!r.entero) t += QString::fromUtf8(", con «%1» como separador decimal").arg(QLocale().decimalPoint());
    if (r.porcentaje) t += QString::fromUtf8(", o un porcentaje terminado en «%» (por ejemplo 25%)");
    return t + QLatin1Char('.');
}

namespace {

QString Caption(const QString& nombre)
{
    // Colons and dots go from the end one at a time, with the blanks around them: "Precio :."
    // becomes "Precio".
    QString campo = nombre.trimmed();
    while (campo.endsWith(QLatin1Char(':')) || campo.endsWith(QLatin1Char('.'))) campo = campo.chopped(1).trimmed();
    return campo;
}

} // namespace

QString Excede(const QString& nombre, const QString& tecleado, const Regla& regla)
{
    // One arg call fills the three marks in a single pass, so a "%1" typed by the operator stays
    // as typed.
    return QString::fromUtf8("%1: «%2» da un valor mayor de lo que admite.\n%3").arg(Caption(nombre), tecleado.trimmed(), Admite(regla));
}

QString Rechazo(const QString& nombre, const QString& texto, const Regla& regla, const QString& tecleado)
{
    QString t = texto.trimmed();
    if (t.isEmpty()) return QString();
    // The limits below apply to the number before the sign: with a maximum of 50, "60%" is
    // refused. A "%" alone counts as empty and is accepted.
    if (regla.porcentaje && t.endsWith(QLatin1Char('%'))) {
        t.chop(1);
        t = t.trimmed();
        if (t.isEmpty()) return QString();
    }
    const QString campo = Caption(nombre);
    const QString visto = tecleado.trimmed().isEmpty() || tecleado.trimmed() == texto.trimmed()
        ? QString::fromUtf8("«%1»").arg(texto.trimmed())
        : QString::fromUtf8("«%1» da «%2», que").arg(tecleado.trimmed(), texto.trimmed());
    auto refusa = [&](const char* razon) {
        return QString::fromUtf8("%1: %2 %3.\n%4").arg(campo, visto, QString::fromUtf8(razon), Admite(regla));
    };
    double v = 0;
    if (!ModFormato::LeeNumero(t, v)) {
        // A number beyond what a double holds is still a number, only too large.
        QString digitos = t;
        if (digitos.startsWith(QLatin1Char('-')) || digitos.startsWith(QLatin1Char('+'))) digitos.remove(0, 1);
        const bool soloCifras = !digitos.isEmpty() && std::all_of(digitos.cbegin(), digitos.cend(), [](QChar c) {
            return c.isDigit() && c.unicode() < 128;
        });
        return refusa(soloCifras ? "es mayor de lo que admite" : "no es un número");
    }
    // A sign is read as typed: "-0" too asks for a value below zero.
    if (!regla.negativo && t.startsWith(QLatin1Char('-'))) return refusa("es negativo y no admite valores negativos");
    if (regla.entero && v != std::floor(v)) return refusa("no es un número entero");
    const double maximo = regla.maximo > 0 ? regla.maximo : kMaximoMoneda;
    // LeeImporte is asked only when the rule sets no maximum of its own; otherwise the magnitude
    // alone decides.
    Currency importe;
    if (std::fabs(v) > maximo || (regla.maximo <= 0 && !ModFormato::LeeImporte(t, importe)))
        return refusa("es mayor de lo que admite");
    if (!regla.negativo && v < regla.minimo) return refusa("es menor de lo que admite");
    return QString();
}

QString RechazoNulo(const QString& nombre) { return RechazoNuloTitulo(Caption(nombre)); }

QString RechazoNuloTitulo(const QString& titulo)
{
    return QString::fromUtf8("%1: el texto ingresado contiene un carácter nulo, que no se admite.\n"
                             "Escríbalo de nuevo sin él.")
        .arg(titulo.trimmed());
}

QString RechazoLargo(const QString& nombre, qsizetype largo, int maximo)
{
    return QString::fromUtf8("%1: el texto tiene %2 caracteres y admite hasta %3.\nAcórtelo.")
        .arg(Caption(nombre), QString::number(largo), QString::number(maximo));
}

bool Avisos::Muestra(const QString& campo, const QString& texto)
{
    // Only the last refusal is kept: one in another field replaces it, and the first field's would
    // then be shown again.
    if (campo == m_campo && texto.trimmed() == m_texto) return false;
    m_campo = campo;
    m_texto = texto.trimmed();
    return true;
}

void Avisos::Acepta(const QString& campo)
{
    if (campo == m_campo) Olvida();
}

void Avisos::Olvida()
{
    m_campo.clear();
    m_texto.clear();
}

} // namespace ValorNumerico
