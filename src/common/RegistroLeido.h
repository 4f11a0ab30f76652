#pragma once

// What a window read of one stored row, kept from its showing to its save. Several stations edit
// one database: a save that wrote back every column it read would undo what another station
// saved meanwhile. So a save writes only the columns whose value differs from the one read (what
// the operator changed), and, inside its own write transaction, reads the row again: a column it
// writes that another station changed since is a conflict. The transaction is then rolled back,
// the operator asked (`Pregunta`, with nothing held) and the save run again.
#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>

#include "ModSQL.h"

class Recordset;

class RegistroLeido {
public:
    // A column the save writes that another station changed since the row was read.
    struct Conflicto {
        QString Columna;
        QVariant Leido;
        QVariant Ahora;
        QVariant Escrito;
    };
    // Thrown out of a save's transaction (by `Verifica`); no std::exception, so that no step's
    // error treatment takes it for a failure: the save's runner rolls back and asks.
    struct Cambiado {
        QString Tabla, Condicion; // the row's
        QVector<Conflicto> Conflictos;
    };

    // The current row of `rs` as read, the row found again by `condicion` in `tabla`.
    void Toma(const Recordset& rs, const QString& tabla, const QString& condicion);
    // One column's value as read, for a window that reads columns one at a time (a sheet's cell);
    // with `decimales` >= 0 the value is the stored one rounded so, as the window shows it.
    void TomaColumna(const QString& tabla, const QString& condicion, const QString& columna, const QVariant& valor,
                     int decimales = -1);
    // The same column of the row already taken now read as a window showed it (the sheet's cell
    // that opened a form over the article).
    void Supone(const QString& columna, const QVariant& valor, int decimales = -1);
    // The operator left the column to the other station.
    bool Conservada(const QString& columna) const { return mConservadas.contains(columna.trimmed().toUpper()); }
    // The decimals a column was read with as shown; -1 for the stored value itself.
    int Decimales(const QString& columna) const { return mDecimales.value(columna.trimmed().toUpper(), -1); }
    void Olvida();
    bool Tomado() const { return !mTabla.isEmpty(); }
    const QString& Tabla() const { return mTabla; }
    const QString& Condicion() const { return mCondicion; }
    bool Conoce(const QString& columna) const { return mValores.contains(columna.trimmed().toUpper()); }
    QVariant Leido(const QString& columna) const { return mValores.value(columna.trimmed().toUpper()); }

    // Keeps in `pares` (column, SQL literal) only what the save changes: a column whose value is
    // the one read, or one the operator chose to leave to the other station, goes; columns the
    // row was not read with, and the save's own marks (`EsMarca`), stay.
    void Filtra(QVector<ModSQL::ParCampoValor>& pares) const;
    // Reads the row now (call inside the save's write transaction) and throws `Cambiado` when a
    // column of `pares` holds neither the value read nor the one the save writes.
    void Verifica(const QVector<ModSQL::ParCampoValor>& pares) const;
    // Both at once, the usual road of a save's UPDATE.
    void Prepara(QVector<ModSQL::ParCampoValor>& pares) const
    {
        Filtra(pares);
        Verifica(pares);
    }
    // Each conflict asked, with no transaction open: Yes writes the typed value, No (the default)
    // keeps the other station's (`recarga` shows it in the window, and the save leaves the
    // column). `nombre` names a column for the operator (its column name when not given).
    void Pregunta(const Cambiado& c, const std::function<QString(const QString&)>& nombre = {},
                  const std::function<void(const QString&, const QVariant&)>& recarga = {});

    // Whether a column's value as read and another (stored, or a literal's) are the same value:
    // numbers as numbers, dates as dates, texts without their outer blanks; an empty text, a
    // Null and (against a number) zero alike.
    static bool Igual(const QVariant& a, const QVariant& b);
    // The value an SQL literal of the statement builder stands for ('text', 12.5, Null).
    static QVariant ValorLiteral(const QString& literal);
    // The columns every save stamps itself (trigger mark, user, dates of the save): never compared.
    static bool EsMarca(const QString& columna);
    // A value as the question shows it.
    static QString Muestra(const QVariant& v);

private:
    static bool ceroDeVacio(const QVariant& leido, const QVariant& escrito);
    QString mTabla;
    QString mCondicion;
    QHash<QString, QVariant> mValores; // by column name in capitals
    QSet<QString> mConservadas;        // left to the other station by the operator
    QHash<QString, int> mDecimales;    // columns read as shown, rounded to so many decimals
    // The value read and the one stored now are the same (as the window showed the one read).
    bool mismoLeido(const QString& columna, const QVariant& ahora) const;
};
