#include "ValidaCampos.h"

#include <cmath>
#include <cstdint>
#include <optional>

#include "Conversions.h"
#include "DB_Dll.h"
#include "ExtForm.h"
#include "ExtUtil.h"
#include "ModSQL.h"
#include "ModFormato.h"
#include "ModGlobal.h"
#include "ProgramError.h"
#include "articles/rules/RT_ARTICULOS.h"

namespace ValidaCampos {

void Trabajo::inicia(const QString& texto, const QString& dataField, ValorNumerico::Avisos& avisos, const void* control,
                     bool grabando, const QString& nombre)
{
    error = false;
    valor = texto.trimmed();
    campo = dataField.trimmed();
    mensaje.clear();
    ValorNumerico::Regla regla;
    if (!ReglaNumerica(campo, regla))
        return;
    reglaPropia(campo, regla);
    const QString m = ValorNumerico::Rechazo(nombre.isEmpty() ? NombreCampo(campo) : nombre, valor, regla);
    if (m.isEmpty()) {
        avisos.Acepta(control);
        return;
    }
    // Refused again with the same text: no box (the focus is not held either), still refused.
    if (!avisos.Muestra(control, valor) && !grabando) {
        error = true;
        throw Rechazo{};
    }
    rechaza(m);
}

int AnchoTexto(const QString& columna, int maximo, const QString& tabla)
{
    const int ancho = ModSQL::AnchoColumna(tabla, columna);
    return ancho > 0 && (maximo <= 0 || maximo > ancho) ? ancho : maximo;
}

QString RechazoAlGrabar(const QString& nombre, const QString& texto, const ValorNumerico::Regla* regla, int largo)
{
    if (texto.contains(QChar(0))) return ValorNumerico::RechazoNulo(nombre);
    if (regla) return ValorNumerico::Rechazo(nombre, texto, *regla);
    if (largo > 0 && texto.trimmed().size() > largo) return ValorNumerico::RechazoLargo(nombre, texto.trimmed().size(), largo);
    return QString();
}

Currency ValorEstricto(const QString& texto, const QString& rutina)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return {};
    // A field's text is the operator's: read as the field shows it, the same reading as the
    // field's own case gives it.
    Currency c;
    if (!ModFormato::LeeImporte(t, c))
        throw ProgramError(ErrNumber::TypeMismatch, QStringLiteral("Type mismatch"), rutina);
    return c;
}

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

bool EsErrorDeValor(const ProgramError& e)
{
    return e.number() == ErrNumber::TypeMismatch || e.number() == ErrNumber::Overflow;
}

ValorInvalido CampoDelError(const ProgramError& e)
{
    if (const auto* v = dynamic_cast<const ErrorDeValor*>(&e)) return v->campo;
    return {};
}

QString MensajeValorInvalido(const QString& dataField, const QString& texto)
{
    ValorNumerico::Regla regla;
    const bool numerico = ReglaNumerica(dataField, regla);
    if (numerico) {
        const QString m = ValorNumerico::Rechazo(NombreCampo(dataField), texto, regla);
        if (!m.isEmpty()) return m;
    }
    return ValorNumerico::Excede(NombreCampo(dataField), texto, regla);
}

namespace {

// The value a name in angle brackets stands for (the name without its brackets); none for a name
// outside the language.
std::optional<Currency> valorDeNombre(const QString& nombre, const FuenteFormula& fuente, const QString& rutina)
{
    const QString n = nombre.toUpper();
    // A field whose text is no number is named: the refusal is the field's, not an error box.
    auto estricto = [&](const QString& dataField) {
        const QString t = fuente.texto(dataField);
        try {
            return ValorEstricto(t, rutina);
        } catch (const ProgramError& e) {
            if (EsErrorDeValor(e)) throw ErrorDeValor(rutina, dataField, t);
            throw;
        }
    };
    if (n == QLatin1String("COSTO") || n == QLatin1String("KILOS") || n == QLatin1String("M3") ||
        n == QLatin1String("IMPUESTOS"))
        return estricto(n);
    if (n.size() == 6 && n.startsWith(QLatin1String("CLASE")) && n[5] >= QLatin1Char('1') && n[5] <= QLatin1Char('8'))
        return estricto(QStringLiteral("PRECIO") + n[5]);
    if (n == QLatin1String("IVA"))
        return fuente.iva();
    return std::nullopt;
}

// The earliest operator of the text: its position, with the operator in `op`; -1 when there is none.
int operadorSiguiente(const QString& t, QString& op)
{
    int mejor = -1;
    for (const char* o : {"+", "-", "*", "/", "\\", "%-", "%+"}) {
        const int p = int(t.indexOf(QLatin1String(o)));
        if (p >= 0 && (mejor < 0 || p < mejor))
            mejor = p;
    }
    if (mejor >= 0)
        op = t[mejor] == QLatin1Char('%') ? t.mid(mejor, 2) : t.mid(mejor, 1);
    return mejor;
}

} // namespace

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
            const Currency parte = AMoneda((v * o).toDouble() / 100.0, rutina);
            v = pendiente == QLatin1String("%+") ? v + parte : v - parte;
        }
    }
}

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

void AceptaCaja(int tecla, const std::function<bool()>& valida, const std::function<void()>& pasaFoco)
{
    int k = tecla;
    if (gExtForm().EsTeclaAceptar(k) && valida() && pasaFoco)
        pasaFoco();
}

void SaleDiasCaducidad(QString& dias, bool& gris)
{
    if (Rt::Val(dias) == 0) {
        dias.clear();
        gris = true;
    }
}

} // namespace ValidaCampos
