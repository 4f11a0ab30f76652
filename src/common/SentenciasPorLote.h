#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <vector>

#include "DbProvider.h"
#include "Recordset.h"


// Many rows written by one statement: a run of many rows sends a statement for each batch of
// them, not for each row (on a server each statement is a round trip). The values go apart, each
// row's in the order its statement names their columns.
namespace SentenciasPorLote {

// Passes a statement's rows on to another reader, counting them.
class Contadas final : public LectorFilas {
public:
    explicit Contadas(LectorFilas& lector) : m_lector(lector) {}
    void columnas(const QVector<ColumnInfo>& columnas) override { m_lector.columnas(columnas); }
    const QVector<bool>* crudas() const override { return m_lector.crudas(); }
    void fila(const QVariant* valores, int n) override
    {
        ++filas;
        m_lector.fila(valores, n);
    }
    void fila(const QVariant* valores, const ValorCrudo* crudos, int n) override
    {
        ++filas;
        m_lector.fila(valores, crudos, n);
    }
    long filas = 0;

private:
    LectorFilas& m_lector;
};

// "(?, ?, ?), (?, ?, ?) ..." for `filas` rows of `valores` values.
QString Marcas(int filas, int valores);

// The most rows of `valoresPorFila` values that one statement takes on the connection: 1,000 (the
// server's limit of rows in one VALUES list), fewer where their values would pass what the
// connection takes in one statement.
int FilasPorSentencia(const DbProvider& cnn, int valoresPorFila);

// Runs the statement that `sentencia` writes for a piece of the rows, piece after piece, each as
// many rows as one statement takes: `sentencia` is given the piece's rows as marks,
// "(?, ?), (?, ?)", and its values go apart, row after row. Returns the rows affected, summed; a
// statement refused raises (the pieces before it stay written). With `diferidas` given, the
// statements are added to it, to go later in one batch (DbProvider::enviaLote), and 0 is returned.
long EnTramos(DbProvider& cnn, const QVector<QVariantList>& filas, int valoresPorFila,
              const std::function<QString(const QString& marcas)>& sentencia, QList<SentenciaLote>* diferidas = nullptr);
// The same for `filas` rows whose values `pon` appends, row by row, to a statement's values, at
// most `filasPorSentencia` rows a statement (0: as many as the connection takes).
long EnTramos(DbProvider& cnn, qsizetype filas, int valoresPorFila, int filasPorSentencia,
              const std::function<void(qsizetype fila, QVariantList& valores)>& pon,
              const std::function<QString(const QString& marcas)>& sentencia, QList<SentenciaLote>* diferidas = nullptr);

// INSERT INTO tabla (columnas) VALUES (...), (...), a value of each row for each column.
long Inserta(DbProvider& cnn, const QString& tabla, const QStringList& columnas, const QVector<QVariantList>& filas,
             QList<SentenciaLote>* diferidas = nullptr);

// The same on a database that gives a write's rows back ("RETURNING *", the embedded one): each
// row as it was written goes to `devueltas`. Returns the rows given back.
long Inserta(DbProvider& cnn, const QString& tabla, const QStringList& columnas, const QVector<QVariantList>& filas,
             LectorFilas& devueltas);

// Each row of `tabla` found by its `claves` (and `condicion`, where given) takes in `asignadas` the
// values given for it, where each column of `comparadas` still holds the value given for it (a
// Null holding a Null): a row changed meanwhile in one of them is left as it is. Each row of
// `filas`: its key values, a value for each assigned column, a value for each compared one.
// Returns the rows changed.
long Actualiza(DbProvider& cnn, const QString& tabla, const QStringList& claves, const QStringList& asignadas,
               const QStringList& comparadas, const QVector<QVariantList>& filas, const QString& condicion = QString(),
               QList<SentenciaLote>* diferidas = nullptr);

// The rows of `consulta` for the values in pieces, each as many as one statement takes: "%VALORES%"
// in its text stands for a piece's marks ("?, ?, ?"), `antes` for the values of the marks before
// them. A recordset for each piece.
std::vector<RecordsetPtr> Lee(DbProvider& cnn, const QString& consulta, const QStringList& valores,
                              const QVariantList& antes = {});

// "(VALUES <marcas>) AS tv (c1, c2 ...)": a table of the rows' values, its columns named.
QString TablaDeFilas(const QString& marcas, const QStringList& columnas);

} // namespace SentenciasPorLote
