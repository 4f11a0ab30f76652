/*
 * Checks field texts, turns them into amounts and works out price formulas. EvaluaFormula takes
 * the values of bracketed names from a FuenteFormula and applies the operators one after another
 * to a running value; FormulaLista writes formulas in that same notation. Bad numbers, overflow,
 * division by zero and failed queries are thrown as errors.
 */
#include "ValidaCampos.h"

#include <cmath>
#include <cstdint>
#include <optional>

#include "Conversions.h"
#include "DB_Dll.h"
#include "ExtForm.h"
#include "ExtUtil.h"
#include "ModGlobal.h"
#include "MoneyRange.h"
#include "ProgramError.h"
#include "articles/rules/RT_ARTICULOS.h"

namespace ValidaCampos {

// The earlier error and message are cleared so that a reused object does not carry them over. The
// range check reads valor and campo, so both are set before it.
void Trabajo::inicia(const QString& texto, const QString& dataField)
{
    error = false;
    valor = texto.trimmed();
    campo = dataField.trimmed();
    mensaje.clear();
    if (RT_ARTICULOS::EsCampoImporte(campo) && !FitsMoney(valor))
        rechaza(QString::fromLatin1(kMoneyOverflowMessage));
}

// A blank text is worth zero, but one that is not a number throws instead of passing as some
// value.
Currency ValorEstricto(const QString& texto, const QString& rutina)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return {};
    if (!Rt::IsNumeric(QVariant(t)))
        throw ProgramError(ErrNumber::TypeMismatch, QStringLiteral("Type mismatch"), rutina);
    return gExtUtil().ValorCurrency(t);
}

// The finite test is needed besides the limit: a NaN compares false with it and would pass the
// range test alone.
Currency AMoneda(double v, const QString& rutina)
{
    if (!std::isfinite(v) || std::fabs(v) > 922337203685477.0)
        throw ProgramError(ErrNumber::Overflow, QStringLiteral("Overflow"), rutina);
    return Currency::fromDouble(v);
}

void AbreConsulta(const QString& sentencia, RecordsetPtr& rs)
{
    DB_Dll& db = ModGlobal::gDB();
    db.AbrirRecordset(sentencia, rs);
    if (db.FalloUltimaSentencia)
        throw db.UltimoError;
}

namespace {

// The value a name in angle brackets stands for (the name without its brackets); none for a name
// outside the language.
std::optional<Currency> valorDeNombre(const QString& nombre, const FuenteFormula& fuente, const QString& rutina)
{
    const QString n = nombre.toUpper();
    if (n == QLatin1String("COSTO") || n == QLatin1String("KILOS") || n == QLatin1String("M3") ||
        n == QLatin1String("IMPUESTOS"))
        return ValorEstricto(fuente.texto(n), rutina);
    // CLASE3 reads the source text PRECIO3; a class outside 1 to 8 is not a name of the language.
    if (n.size() == 6 && n.startsWith(QLatin1String("CLASE")) && n[5] >= QLatin1Char('1') && n[5] <= QLatin1Char('8'))
        return ValorEstricto(fuente.texto(QStringLiteral("PRECIO") + n[5]), rutina);
    if (n == QLatin1String("IVA"))
        return fuente.iva();
    return std::nullopt;
}

// The earliest operator of the text: its position, with the operator in `op`; -1 when there is none.
int operadorSiguiente(const QString& t, QString& op)
{
    int mejor = -1;
    for (const char* o : {"+", "-", "*", "/", "\\", "%-", "%+"}) {
        // "%-" starts one place before its own "-", so the earliest position picks the
        // two-character operator.
        const int p = int(t.indexOf(QLatin1String(o)));
        if (p >= 0 && (mejor < 0 || p < mejor))
            mejor = p;
    }
    if (mejor >= 0)
        op = t[mejor] == QLatin1Char('%') ? t.mid(mejor, 2) : t.mid(mejor, 1);
    return mejor;
}

} // namespace

// Works from left to right without precedence: with COSTO at 100, "<COSTO>+10*2" is (100 + 10) * 2
// = 220. A first value of zero ends the formula at zero, whatever follows.
Currency EvaluaFormula(const QString& formula, const FuenteFormula& fuente, const QString& rutina)
{
    const int abre = int(formula.indexOf(QLatin1Char('<')));
    const int cierra = int(formula.indexOf(QLatin1Char('>')));
    if (abre < 0 || cierra < 0)
        return Currency();
    if (cierra < abre)
        throw ProgramError(5, QStringLiteral("Invalid procedure call or argument"), rutina);
    // A first name outside the language gives no value: the formula is worth zero.
    Currency v = valorDeNombre(formula.mid(abre + 1, cierra - abre - 1), fuente, rutina).value_or(Currency());
    if (v.isZero())
        return Currency();
    QString resto = formula.mid(cierra + 1);
    for (;;) {
        QString pendiente;
        const int p = operadorSiguiente(resto, pendiente);
        if (p < 0)
            return v;
        resto = resto.mid(p + pendiente.size());
        // A name right after the operator is replaced by its value as text, wherever it recurs in
        // the rest, before the operand is cut out.
        if (resto.contains(QLatin1Char('>'))) {
            const int fin = int(resto.indexOf(QLatin1Char('>'), 2));
            const QString nombre = fin >= 0 ? resto.left(fin + 1).toUpper() : QString();
            if (nombre.size() > 2 && nombre.startsWith(QLatin1Char('<'))) {
                if (const std::optional<Currency> t = valorDeNombre(nombre.mid(1, nombre.size() - 2), fuente, rutina))
                    resto.replace(nombre, t->toString(), Qt::CaseInsensitive);
            }
        }
        QString siguiente;
        const int q = operadorSiguiente(resto, siguiente);
        QString operando;
        if (q >= 0) {
            operando = resto.left(q);
            resto = resto.mid(q);
        } else {
            if (!Rt::IsNumeric(QVariant(resto)))
                throw ProgramError(ErrNumber::TypeMismatch, QStringLiteral("Type mismatch"), rutina);
            // A last operand of zero returns the value before its operator is applied, so a
            // closing "*0" or "/0" changes nothing.
            if (Rt::CDbl(QVariant(resto)) == 0)
                return v;
            operando = resto;
            resto.clear();
        }
        const Currency o = gExtUtil().ValorCurrency(operando);
        if (pendiente == QLatin1String("+")) {
            v = v + o;
        } else if (pendiente == QLatin1String("-")) {
            v = v - o;
        } else if (pendiente == QLatin1String("*")) {
            v = v * o;
        } else if (pendiente == QLatin1String("/")) {
            if (o.isZero())
                throw ProgramError(ErrNumber::DivisionByZero, QStringLiteral("Division by zero"), rutina);
            v = AMoneda(v.toDouble() / o.toDouble(), rutina);
        } else if (pendiente == QLatin1String("\\")) {
            // Both sides rounded to whole 32-bit numbers first (ties to even), as the integer division takes them.
            const double a = std::nearbyint(v.toDouble()), b = std::nearbyint(o.toDouble());
            if (!(a >= -2147483648.0 && a <= 2147483647.0) || !(b >= -2147483648.0 && b <= 2147483647.0))
                throw ProgramError(ErrNumber::Overflow, QStringLiteral("Overflow"), rutina);
            if (b == 0)
                throw ProgramError(ErrNumber::DivisionByZero, QStringLiteral("Division by zero"), rutina);
            v = Currency::fromInt(std::int64_t(a) / std::int64_t(b));
        } else {
            // The percentage is taken of the running value, so successive ones compound: 200 with
            // "%-10" and then "%+5" goes to 180 and then to 189.
            const Currency parte = AMoneda((v * o).toDouble() / 100.0, rutina);
            v = pendiente == QLatin1String("%+") ? v + parte : v - parte;
        }
    }
}

// Discounts come before surcharges. Figures not above zero are left out: a negative one would put
// a second minus in the text, which EvaluaFormula takes for an operator.
QString FormulaLista(const QString& clase, const QList<Currency>& descuentos, const QList<Currency>& recargos)
{
    QString formula = QStringLiteral("<CLASE") + clase + QStringLiteral(">");
    for (const Currency& d : descuentos)
        if (d > Currency())
            formula += QStringLiteral("%-") + d.toString() + QLatin1Char(' ');
    for (const Currency& r : recargos)
        if (r > Currency())
            formula += QStringLiteral("%+") + r.toString() + QLatin1Char(' ');
    return formula;
}

// valida runs only for an accepting key, and the focus moves only if it returns true. pasaFoco may
// be empty; valida may not.
void AceptaCaja(int tecla, const std::function<bool()>& valida, const std::function<void()>& pasaFoco)
{
    int k = tecla;
    if (gExtForm().EsTeclaAceptar(k) && valida() && pasaFoco)
        pasaFoco();
}

// gris is set but never cleared here; when the text is not worth zero, both arguments stay as they
// came.
void SaleDiasCaducidad(QString& dias, bool& gris)
{
    if (Rt::Val(dias) == 0) {
        dias.clear();
        gris = true;
    }
}

} // namespace ValidaCampos
