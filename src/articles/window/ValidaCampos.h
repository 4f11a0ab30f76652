#pragma once

#include <QString>

#include <QList>

#include <functional>

#include "Currency.h"
#include "articles/rules/CamposNumericos.h"
#include "ModFormato.h"
#include "ProgramError.h"
#include "Recordset.h"
#include "ValorNumerico.h"

// What the field validations of the two article forms share: the working values of one
// validation and its refusal, the strict reading of a field where a number must stand, amounts
// brought back from double, the queries whose failure stops a step, the price-policy formula
// language, and the accepting key of the coefficient and expiry boxes.
namespace ValidaCampos {

// Jumps straight to the message step of the validation.
struct Rechazo {};

// ReglaNumerica and NombreCampo, the numeric fields' rules and captions, are the rules room's
// (articles/rules/CamposNumericos.h).
// The characters a free text of an article window takes: its own maximum (0: none) bounded by its
// column's width in the database (`tabla`, the article master unless told).
int AnchoTexto(const QString& columna, int maximo, const QString& tabla = QStringLiteral("V_MA_ARTICULOS"));
// What a save refuses of one field's text as it stands, however it was filled (typed, or set by
// code): a NUL; a number its rule cannot hold (`regla`, for a field that is a number); a free text
// past `largo` characters (0: no bound). Empty when it can be written; else the refusal in
// Spanish, naming the field by `nombre`. Every article window's save asks it of each field.
QString RechazoAlGrabar(const QString& nombre, const QString& texto, const ValorNumerico::Regla* regla, int largo);

// A value a validation could not work with (a text where a number must stand, an amount beyond the
// money type): the field's refusal in place of the error box. `dataField` and `texto`: the field to
// blame and its text; an empty field names the one being validated.
struct ValorInvalido {
    QString dataField, texto;
};
// The type mismatch of a field read where a number must stand, naming the field and its text.
class ErrorDeValor : public ProgramError {
public:
    ErrorDeValor(const QString& rutina, QString dataField, QString texto)
        : ProgramError(ErrNumber::TypeMismatch, QStringLiteral("Type mismatch"), rutina), campo{std::move(dataField), std::move(texto)}
    {
    }
    ValorInvalido campo;
};
// The field to blame for an error of a value: the one it names, else the one being validated.
ValorInvalido CampoDelError(const ProgramError& e);
// An error of a value (a type mismatch, an overflow) rather than of the database.
bool EsErrorDeValor(const ProgramError& e);
// The refusal of such a value: the field's own when its text is no value it takes, else that what
// is worked out from it goes beyond what an amount holds.
QString MensajeValorInvalido(const QString& dataField, const QString& texto);

// The working values of one validation of one control. A validation started from inside another
// has its own instance.
class Trabajo {
public:
    virtual ~Trabajo() = default;

protected:
    explicit Trabajo(bool& errorDelFormulario) : error(errorDelFormulario) {}

    bool& error;     // the form's flag: the field failed
    QString valor;   // the control's text, trimmed, as it was on entry (cases may rewrite it)
    QString campo;   // the control's data field, trimmed
    QString mensaje; // the refusal's message; empty when there is none

    // Entry: no error, the control read, no message. A number the field does not take is refused
    // (ValorNumerico); its message is shown once while `control` keeps that text, and always while
    // the form is saving (`grabando`). `nombre`: the field's caption on the form, when the form
    // gives the field another name than NombreCampo's.
    void inicia(const QString& texto, const QString& dataField, ValorNumerico::Avisos& avisos, const void* control,
                bool grabando, const QString& nombre = QString());
    [[noreturn]] void rechaza(const QString& m)
    {
        marca(m);
        throw Rechazo{};
    }
    void marca(const QString& m)
    {
        error = true;
        mensaje = m;
    }
    // What a form's own field takes beyond the rule both forms share (the retail form's freight may
    // be below zero).
    virtual void reglaPropia(const QString& /*campo*/, ValorNumerico::Regla& /*regla*/) const {}
    // One statement of a case under the validation's error treatment; a form without one runs it
    // as it is, so that its error reaches the routine's own trap.
    virtual void paso(const std::function<void()>& sentencia) { sentencia(); }
};

// A text the operator typed or reads (a field, a cell, a caption), read with the workstation's
// marks (ModFormato): its amount (0 when it reads as none), its number, whether it reads as one.
inline Currency Mostrado(const QString& t) { return ModFormato::ValorImporte(t); }
inline double NumeroMostrado(const QString& t) { return ModFormato::ValorNumero(t); }
inline bool EsNumeroMostrado(const QString& t)
{
    double v = 0;
    return ModFormato::LeeNumero(t, v);
}

// A field's text where a number must stand, read as the operator's (ModFormato::LeeImporte): empty
// is 0, any other text that reads as no amount is a type mismatch raised in `rutina`.
Currency ValorEstricto(const QString& texto, const QString& rutina);
// A double brought back to an amount (four decimals, ties to even); out of range is an overflow.
Currency AMoneda(double v, const QString& rutina);
// Opens a query for a validation: a statement the database refuses raises its error.
void AbreConsulta(const QString& sentencia, RecordsetPtr& rs);

// What a policy formula reads of its form: a field's text by data field, and the rate <IVA>
// stands for.
struct FuenteFormula {
    std::function<QString(const QString& dataField)> texto;
    std::function<Currency()> iva;
};
// Evaluates a policy formula (its blanks already removed) strictly from left to right: a first
// value name in angle brackets, then operators "+", "-", "*", "/", "\", "%-" and "%+" with their
// operands; a value name after an operator stands for its value. The errors are raised in `rutina`.
Currency EvaluaFormula(const QString& formula, const FuenteFormula& fuente, const QString& rutina);

// The supplier-list price of class `clase` less its discounts and plus its surcharges, as a
// formula: "<CLASEn>" followed by "%-d " for each discount and "%+r " for each surcharge above 0.
QString FormulaLista(const QString& clase, const QList<Currency>& descuentos, const QList<Currency>& recargos);

// The accepting key on a box: the box is validated (`valida` says whether it was accepted) and,
// when accepted, the focus moves on.
void AceptaCaja(int tecla, const std::function<bool()>& valida, const std::function<void()>& pasaFoco);
// Leaving the expiry days: no days shows the box empty and grey.
void SaleDiasCaducidad(QString& dias, bool& gris);

} // namespace ValidaCampos
