#pragma once

// What a window read of one stored row, kept from its showing to its save, and after the save the
// row as that save left it. Several stations edit one database: a save that wrote back every
// column it read would undo what another station saved meanwhile. So a save writes only the
// columns this operator changed (typed, or derived in the window from what was typed) whose value
// differs from the one read, and, inside its own write transaction, reads the row again: a column
// it writes that another station changed since is a conflict. The save gathers the conflicts of
// every row it writes, the transaction is rolled back, the operator is asked once (`Pregunta`,
// with nothing held) and the save runs again. Once a save committed, what it wrote is the window's
// read (`Asienta`): its next save compares with that, never with the row as first shown.
#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>
#include <optional>
#include <vector>

#include "ModSQL.h"

class Recordset;

class RegistroLeido {
public:
    // A column a save writes that another station changed since the row was read.
    struct Conflicto {
        QString Tabla, Condicion; // the row's
        QString Columna;
        QVariant Leido;
        QVariant Ahora;
        QVariant Escrito;
    };
    // Thrown out of a save's transaction with every conflict it met; no std::exception, so that
    // no step's error treatment takes it for a failure: the save's runner rolls back and asks.
    struct Cambiado {
        QVector<Conflicto> Conflictos;
    };
    // Whether the window changed a column since its read (typed, or derived from what was typed);
    // no answer where the window cannot tell, and the value read then decides.
    using Cambio = std::function<std::optional<bool>(const QString& columna)>;

    // The current row of `rs` as read, the row found again by `condicion` in `tabla`.
    void Toma(const Recordset& rs, const QString& tabla, const QString& condicion);
    // One column's value as read, for a window that reads columns one at a time (a sheet's cell).
    void TomaColumna(const QString& tabla, const QString& condicion, const QString& columna, const QVariant& valor);
    // The same column of the row already taken now read as another window showed it (the sheet's
    // cell that opened a form over the article).
    void Supone(const QString& columna, const QVariant& valor);
    // The operator left the column to the other station, for the rest of this save.
    bool Conservada(const QString& columna) const { return mConservadas.contains(columna.trimmed().toUpper()); }
    void Olvida();
    bool Tomado() const { return !mTabla.isEmpty(); }
    const QString& Tabla() const { return mTabla; }
    const QString& Condicion() const { return mCondicion; }
    bool Conoce(const QString& columna) const { return mValores.contains(columna.trimmed().toUpper()); }
    QVariant Leido(const QString& columna) const { return mValores.value(columna.trimmed().toUpper()); }
    // The conflict is one of this row's.
    bool Es(const Conflicto& k) const { return Tomado() && k.Tabla == mTabla && k.Condicion == mCondicion; }

    // Keeps in `pares` (column, SQL literal) only what the save changes: a column the window did
    // not change (`cambiada`), one whose value is the one read, or one the operator chose to leave
    // to the other station, goes; columns the row was not read with, and the save's own marks
    // (`EsMarca`), stay, but for a mark that goes with a column (`MarcaDe`) that went.
    void Filtra(QVector<ModSQL::ParCampoValor>& pares, const Cambio& cambiada = {}) const;
    // The conflicts of `pares` with the row as stored now (call inside the save's write
    // transaction): a column that holds neither the value read nor the one the save writes.
    QVector<Conflicto> Compara(const QVector<ModSQL::ParCampoValor>& pares) const;
    // Compares and throws `Cambiado` at once: a write of one row alone (a sheet's cell).
    void Verifica(const QVector<ModSQL::ParCampoValor>& pares) const;
    // The usual road of a save's UPDATE: filtered, then compared; the conflicts are kept for the
    // save to gather (`Hallados`) and the pairs as what it writes (taken as read by `Asienta`).
    void Prepara(QVector<ModSQL::ParCampoValor>& pares, const Cambio& cambiada = {}) const;
    // The same compare for pairs the save chose itself (a draft's cells): kept for the save to
    // gather, and taken as read once it committed.
    void Reune(const QVector<ModSQL::ParCampoValor>& pares) const;
    const QVector<Conflicto>& Hallados() const { return mHallados; }
    // A run of the save that did not commit: what it meant to write and met is forgotten.
    void Descarta() const;
    // The save committed: what it wrote of the row is the window's read now, and the columns left
    // to the other station are the window's own again.
    void Asienta();

    // The value stored now is this window's read of a conflict's column from here on, whichever
    // the answer: the row as stored, as the window shows it again on No.
    bool Asume(const Conflicto& k);
    // No: the column is left to the other station for the rest of this save.
    void Cede(const Conflicto& k);

    // One line of a save's question: a field the operator changed (`Campo`, its caption) and a
    // column it writes, by its caption (`Nombre`: empty for the field's own column), with the
    // value another station left there and the one this save would write.
    struct Renglon {
        QString Campo;
        QString Nombre;
        QVariant Ahora;
        QVariant Escrito;
    };
    // The one question of a save that met other stations' changes, with no transaction open:
    // `que` names the article; each field once, what it derives listed under it. True on Yes
    // (write what this window holds); false on No, the default (what the other station saved
    // stays).
    static bool Pregunta(const QString& que, const QVector<Renglon>& renglones);

    // Whether a column's value as read and another (stored, or a literal's) are the same value:
    // numbers as numbers, dates as dates, texts without their outer blanks; an empty text, a
    // Null and (against a number) zero alike.
    static bool Igual(const QVariant& a, const QVariant& b);
    // The value an SQL literal of the statement builder stands for ('text', 12.5, Null).
    static QVariant ValorLiteral(const QString& literal);
    // The columns every save stamps itself (trigger mark, user, dates of the save): never compared.
    static bool EsMarca(const QString& columna);
    // The column a mark belongs to (the date of the last cost goes with the cost); empty for one
    // every save stamps.
    static QString MarcaDe(const QString& columna);
    // A value as the question shows it.
    static QString Muestra(const QVariant& v);

private:
    static bool ceroDeVacio(const QVariant& leido, const QVariant& escrito);
    QString mTabla;
    QString mCondicion;
    QHash<QString, QVariant> mValores; // by column name in capitals
    QSet<QString> mConservadas;        // left to the other station by the operator, in this save
    // What the last run of a save meant to write and the conflicts it met there.
    mutable QVector<ModSQL::ParCampoValor> mEscritos;
    mutable QVector<Conflicto> mHallados;
};

// The records one window keeps of what it read (the article's row, a row per list, per group's
// list, per draft), taken together by its saves: the conflicts of all of them asked in one
// question, what each save wrote taken as the window's new read.
class LecturasVentana {
public:
    void Agrega(RegistroLeido& r) { m_registros.push_back(&r); }
    void Agrega(QHash<QString, RegistroLeido>& h) { m_tablas.push_back(&h); }
    // A run of the save begins: what an earlier run met is forgotten.
    void Comienza() const;
    // Throws `Cambiado` with every conflict the save's rows met (inside the transaction).
    void Comprueba() const;
    // The save committed.
    void Asienta();
    // The record of a conflict's row; null for none.
    RegistroLeido* De(const RegistroLeido::Conflicto& k);
    // Each conflict's column read as stored now (both answers); on No left to the other station
    // for the rest of the save.
    void Asume(const RegistroLeido::Cambiado& c, bool cede);
    // The save's one question (`RegistroLeido::Pregunta`) and its answer taken: none on Yes; on No
    // the fields it named (each line's `Campo`), for the window to show as stored again.
    std::optional<QSet<QString>> Pregunta(const QString& que, const RegistroLeido::Cambiado& c,
                                          const QVector<RegistroLeido::Renglon>& renglones);

private:
    template <class F> void cada(F&& f) const;
    std::vector<RegistroLeido*> m_registros;
    std::vector<QHash<QString, RegistroLeido>*> m_tablas;
};
