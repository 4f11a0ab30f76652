/*
 * Builds multi-row INSERT, UPDATE and SELECT statements with parameters and cuts them into pieces
 * the connection can take. Inserta and Actualiza supply the text around the row marks; EnTramos
 * cuts the rows, collects their values in mark order, and executes each piece or appends it to the
 * caller's list. Lee cuts a list of values for queries in a similar way. No transaction is opened
 * here, so a caller that needs all pieces or none must provide one.
 */
#include "SentenciasPorLote.h"

#include <algorithm>

#include "DbProvider.h"

namespace SentenciasPorLote {

namespace {

// Ceiling for the rows of one VALUES list, and for the listed values of one query in Lee, however
// many parameters the provider allows.
constexpr int kFilasPorValues = 1000;

} // namespace

// Marcas(2, 3) gives "(?, ?, ?), (?, ?, ?)"; zero rows give an empty text.
QString Marcas(int filas, int valores)
{
    QString fila = QStringLiteral("(?");
    for (int k = 1; k < valores; ++k) fila += QStringLiteral(", ?");
    fila += u')';
    QString out;
    out.reserve(filas * (fila.size() + 2));
    for (int i = 0; i < filas; ++i) {
        if (i) out += QStringLiteral(", ");
        out += fila;
    }
    return out;
}

// With 2100 parameters allowed, 3 values per row give 700 rows, and 1 value per row stops at the
// ceiling of 1000. The result is at least 1, without which the loop in EnTramos would not advance.
int FilasPorSentencia(const DbProvider& cnn, int valoresPorFila)
{
    const int porValores = std::max(1, cnn.valoresPorSentencia() / std::max(1, valoresPorFila));
    return std::min(kFilasPorValues, porValores);
}

// Each row must hold exactly valoresPorFila values: the marks are counted from that number, not
// from the row.
long EnTramos(DbProvider& cnn, const QVector<QVariantList>& filas, int valoresPorFila,
              const std::function<QString(const QString& marcas)>& sentencia, QList<SentenciaLote>* diferidas)
{
    return EnTramos(
        cnn, filas.size(), valoresPorFila, 0, [&](qsizetype k, QVariantList& valores) { valores += filas.at(k); }, sentencia,
        diferidas);
}

// For 2500 rows at 1000 a piece it makes 1000, 1000 and 500, and calls sentencia twice, so that
// function must depend on the marks alone. filasPorSentencia can only lower the size; 0 leaves it.
// With diferidas nothing is executed and the result is 0.
long EnTramos(DbProvider& cnn, qsizetype filas, int valoresPorFila, int filasPorSentencia,
              const std::function<void(qsizetype fila, QVariantList& valores)>& pon,
              const std::function<QString(const QString& marcas)>& sentencia, QList<SentenciaLote>* diferidas)
{
    int porSentencia = FilasPorSentencia(cnn, valoresPorFila);
    if (filasPorSentencia > 0) porSentencia = std::min(porSentencia, filasPorSentencia);
    long total = 0;
    // The full pieces share one text: made once.
    QString texto;
    int filasDelTexto = -1;
    for (qsizetype i = 0; i < filas; i += porSentencia) {
        const int n = int(std::min<qsizetype>(porSentencia, filas - i));
        QVariantList valores;
        valores.reserve(qsizetype(n) * valoresPorFila);
        for (int k = 0; k < n; ++k) pon(i + k, valores);
        if (n != filasDelTexto) {
            texto = sentencia(Marcas(n, valoresPorFila));
            filasDelTexto = n;
        }
        if (diferidas) diferidas->append({texto, std::move(valores)});
        else total += cnn.execute(texto, valores);
    }
    return total;
}

// Table and column names enter the text as given; only the values travel as parameters.
long Inserta(DbProvider& cnn, const QString& tabla, const QStringList& columnas, const QVector<QVariantList>& filas,
             QList<SentenciaLote>* diferidas)
{
    if (filas.isEmpty() || columnas.isEmpty()) return 0;
    const QString cabeza = QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") + columnas.join(QStringLiteral(", "))
        + QStringLiteral(") VALUES ");
    return EnTramos(cnn, filas, int(columnas.size()), [&](const QString& marcas) { return cabeza + marcas; }, diferidas);
}

long Inserta(DbProvider& cnn, const QString& tabla, const QStringList& columnas, const QVector<QVariantList>& filas,
             LectorFilas& devueltas)
{
    if (filas.isEmpty() || columnas.isEmpty()) return 0;
    const QString cabeza = QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") + columnas.join(QStringLiteral(", "))
        + QStringLiteral(") VALUES ");
    // The pieces are collected instead of run, because execute yields just a number and the rows
    // of RETURNING have to reach the caller's reader.
    QList<SentenciaLote> sentencias;
    EnTramos(cnn, filas, int(columnas.size()),
             [&](const QString& marcas) { return cabeza + marcas + QStringLiteral(" RETURNING *"); }, &sentencias);
    Contadas contadas(devueltas);
    for (const SentenciaLote& s : std::as_const(sentencias)) cnn.queryInto(s.sql, s.valores, contadas);
    return contadas.filas;
}

// The values of antes are bound first in each query, so their marks must precede %VALORES%, which
// may appear only once. With 100 parameters allowed and 3 in antes, 200 values go as 97, 97 and 6:
// three recordsets, with any ordering in the query holding only inside each.
std::vector<RecordsetPtr> Lee(DbProvider& cnn, const QString& consulta, const QStringList& valores, const QVariantList& antes)
{
    std::vector<RecordsetPtr> out;
    const int porSentencia = std::max(1, std::min(kFilasPorValues, cnn.valoresPorSentencia() - int(antes.size())));
    for (qsizetype i = 0; i < valores.size(); i += porSentencia) {
        const qsizetype n = std::min<qsizetype>(porSentencia, valores.size() - i);
        QVariantList v = antes;
        QString marcas;
        for (qsizetype k = 0; k < n; ++k) {
            v << valores.at(i + k);
            marcas += k ? QStringLiteral(", ?") : QStringLiteral("?");
        }
        out.push_back(cnn.query(QString(consulta).replace(QStringLiteral("%VALORES%"), marcas), v));
    }
    return out;
}

QString TablaDeFilas(const QString& marcas, const QStringList& columnas)
{
    return QStringLiteral("(VALUES ") + marcas + QStringLiteral(") AS tv (") + columnas.join(QStringLiteral(", "))
        + QStringLiteral(")");
}

// Rows must bring their values as keys, assigned, compared, the order in which the names are
// gathered. For table T with key K and column A the text is UPDATE T SET A = tv.tv_a1 FROM (VALUES
// (?, ?)) AS tv (tv_k1, tv_a1) WHERE T.K = tv.tv_k1.
long Actualiza(DbProvider& cnn, const QString& tabla, const QStringList& claves, const QStringList& asignadas,
               const QStringList& comparadas, const QVector<QVariantList>& filas, const QString& condicion,
               QList<SentenciaLote>* diferidas)
{
    if (filas.isEmpty() || asignadas.isEmpty()) return 0;
    // The rows' table names its columns tv_k1 ... (the key), tv_a1 ... (assigned), tv_c1 ... (compared).
    QStringList nombres, sets, condiciones;
    for (int k = 0; k < claves.size(); ++k) {
        nombres << QStringLiteral("tv_k%1").arg(k + 1);
        condiciones << tabla + u'.' + claves.at(k) + QStringLiteral(" = tv.") + nombres.back();
    }
    for (int k = 0; k < asignadas.size(); ++k) {
        nombres << QStringLiteral("tv_a%1").arg(k + 1);
        sets << asignadas.at(k) + QStringLiteral(" = tv.") + nombres.back();
    }
    for (int k = 0; k < comparadas.size(); ++k) {
        nombres << QStringLiteral("tv_c%1").arg(k + 1);
        const QString c = tabla + u'.' + comparadas.at(k), v = QStringLiteral("tv.") + nombres.back();
        // A row whose stored value no longer matches is left alone and missing from the count. Two
        // Nulls need their own test, since = is not true for them.
        condiciones << QStringLiteral("(%1 = %2 OR (%1 IS NULL AND %2 IS NULL))").arg(c, v);
    }
    // Joined by AND without brackets, so a condition containing OR must bring its own.
    if (!condicion.isEmpty()) condiciones << condicion;
    const QString cabeza = QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET ") + sets.join(QStringLiteral(", "))
        + QStringLiteral(" FROM ");
    const QString pie = QStringLiteral(" WHERE ") + condiciones.join(QStringLiteral(" AND "));
    return EnTramos(cnn, filas, int(nombres.size()),
                    [&](const QString& marcas) { return cabeza + TablaDeFilas(marcas, nombres) + pie; }, diferidas);
}

} // namespace SentenciasPorLote
