#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

// The rules the replication's parts share about a row and its values: which columns name a row of
// each table (CamposClaveTabla, in ModGruposEmp.h), a condition that names its rows by plain
// equalities, and the form a value takes at a target (its literal, LiteralValor, or the value bound
// in its place).
namespace ModGruposEmp::Claves {

// A ready literal (a key value as the writers pass it) as the value it stands for, bound in its
// place: the target takes a bound text, number or Null as it takes the same value written inline.
QVariant ValorDeLiteral(const QString& literal);
// A field's value, of the column of ADO type `tipo`, as its literal would bind it at a target.
QVariant ValorLigado(const QVariant& v, int tipo);
// The kind of value a column of ADO type `tipo` binds (ValorLigado): a whole number, a real, an
// amount, a truth value, or a text (any other type).
enum class ClaseLigada { Texto, Entero, Real, Monto, Logico };
ClaseLigada ClaseDeTipo(int tipo);
// A condition made only of "column = 'text'" joined by AND (a leading "WHERE" its own): its columns
// and texts. False for any other form.
bool Igualdades(const QString& condicion, QStringList& columnas, QStringList& textos);

// Which of the columns an UPDATE of rows at an embedded target sets (`escritas`) it sets by an
// UPDATE of their own, run first and touching only rows where one of them changed: those of
// `apartadas` (upper case: the columns an index of the table holds, and its key), since the engine
// rewrites every index that holds a column a statement sets, even to the same value. Empty where
// they all go in one UPDATE: none or all of them are apart, or a trigger of the table (its text,
// as the catalogue keeps it) could tell the two statements from the one: an UPDATE trigger whose
// condition can hold when only columns apart changed, that the second statement would not fire
// where the one did, or that reads the old value of a column apart.
QStringList ColumnasAparte(const QStringList& escritas, const QSet<QString>& apartadas, const QStringList& disparadores);

} // namespace ModGruposEmp::Claves
