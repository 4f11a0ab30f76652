#pragma once

#include <QString>

// The one refusal of a number typed into a field of any window: a text that is no number as the
// workstation writes it, one beyond what the column holds, a negative where the field takes none,
// a fraction where it takes whole numbers. The message names the field and says what it takes.
namespace ValorNumerico {

// What a numeric field takes.
struct Regla {
    bool negativo = false;   // values below zero
    bool entero = false;     // whole numbers only
    bool porcentaje = false; // also a number followed by "%" (the field works the percentage out)
    double maximo = 0;       // the largest magnitude; 0: the money type's
    double minimo = 0;       // with `negativo` false, the smallest value (0 unless told)
};

// What a field of that rule takes, as a refusal says it ("Admite un número de 0 a …").
QString Admite(const Regla& regla);

// Empty when the field takes `texto` (an empty text among them); else the refusal, in Spanish,
// naming the field (`nombre`, its caption) and saying what it takes. `tecleado`: what the operator
// typed when `texto` is what it worked out to (a formula), shown beside it.
QString Rechazo(const QString& nombre, const QString& texto, const Regla& regla = {}, const QString& tecleado = {});

// The refusal of what was typed when what it works out to is beyond what the field holds (a
// formula that overflows).
QString Excede(const QString& nombre, const QString& tecleado, const Regla& regla = {});

// The refusal of a text that carries a NUL character (a paste brings it), which no column holds:
// in Spanish, naming the field by its caption.
QString RechazoNulo(const QString& nombre);
// The same refusal for a box whose name is already what the operator reads (a grid's column title,
// a search box): every window refuses a NUL in the same words.
QString RechazoNuloTitulo(const QString& titulo);

// The refusal of a text longer than its column holds, naming the field by its caption.
QString RechazoLargo(const QString& nombre, qsizetype largo, int maximo);

// Which refusal the operator saw last: the same refusal of the same field is not shown again while
// its text stays as it was (it is still refused), so that leaving and entering the field does not
// bring the box back.
class Avisos {
public:
    // True when the refusal of `texto` in `campo` is to be shown, and then remembered. A field is
    // any key that tells it apart: its control, or a grid's cell.
    bool Muestra(const QString& campo, const QString& texto);
    bool Muestra(const void* campo, const QString& texto) { return Muestra(Clave(campo), texto); }
    // The field took a value: its next refusal is shown whatever the text.
    void Acepta(const QString& campo);
    void Acepta(const void* campo) { Acepta(Clave(campo)); }
    void Olvida();

private:
    static QString Clave(const void* campo) { return QString::number(quintptr(campo), 16); }
    QString m_campo;
    QString m_texto;
};

} // namespace ValorNumerico
