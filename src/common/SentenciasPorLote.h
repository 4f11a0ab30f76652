#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class DbProvider;

// Many rows written by one statement: a run of many rows sends a statement for each batch of
// them, not for each row (on a server each statement is a round trip). The values go apart, each
// row's in the order its statement names their columns.
namespace SentenciasPorLote {

// The most rows of `valoresPorFila` values that one statement takes on the connection: 1,000 (the
// server's limit of rows in one VALUES list), fewer where their values would pass what the
// connection takes in one statement.
int FilasPorSentencia(const DbProvider& cnn, int valoresPorFila);

// INSERT INTO tabla (columnas) VALUES (...), (...), a value of each row for each column. Returns
// the rows inserted; a statement refused raises (those before it stay written).
long Inserta(DbProvider& cnn, const QString& tabla, const QStringList& columnas, const QVector<QVariantList>& filas);

// Each row of `tabla` found by its `clave` takes in `asignadas` the values given for it, where each
// column of `comparadas` still holds the value given for it (a Null holding a Null): a row changed
// meanwhile in one of them is left as it is. Each row of `filas`: the key, a value for each
// assigned column, a value for each compared one. Returns the rows changed.
long Actualiza(DbProvider& cnn, const QString& tabla, const QString& clave, const QStringList& asignadas,
               const QStringList& comparadas, const QVector<QVariantList>& filas);

} // namespace SentenciasPorLote
