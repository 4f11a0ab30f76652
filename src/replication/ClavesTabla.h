#pragma once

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
// A condition made only of "column = 'text'" joined by AND (a leading "WHERE" its own): its columns
// and texts. False for any other form.
bool Igualdades(const QString& condicion, QStringList& columnas, QStringList& textos);

} // namespace ModGruposEmp::Claves
