#include "SentenciasPorLote.h"

#include <algorithm>

#include "DbProvider.h"

namespace SentenciasPorLote {

namespace {

constexpr int kFilasPorValues = 1000;

// "(?, ?, ?), (?, ?, ?) ..." for `filas` rows of `valores` values.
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

// Runs `sentencia(n)` over the rows in pieces of at most `porSentencia` rows, each with its rows'
// values one after the other; the rows affected, summed.
template <typename Sentencia>
long EnTramos(DbProvider& cnn, const QVector<QVariantList>& filas, int porSentencia, Sentencia&& sentencia)
{
    long total = 0;
    QVariantList valores;
    for (qsizetype i = 0; i < filas.size(); i += porSentencia) {
        const int n = int(std::min<qsizetype>(porSentencia, filas.size() - i));
        valores.clear();
        for (int k = 0; k < n; ++k) valores += filas.at(i + k);
        total += cnn.execute(sentencia(n), valores);
    }
    return total;
}

} // namespace

int FilasPorSentencia(const DbProvider& cnn, int valoresPorFila)
{
    const int porValores = std::max(1, cnn.valoresPorSentencia() / std::max(1, valoresPorFila));
    return std::min(kFilasPorValues, porValores);
}

long Inserta(DbProvider& cnn, const QString& tabla, const QStringList& columnas, const QVector<QVariantList>& filas)
{
    if (filas.isEmpty() || columnas.isEmpty()) return 0;
    const int porFila = int(columnas.size());
    const QString cabeza = QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") + columnas.join(QStringLiteral(", "))
        + QStringLiteral(") VALUES ");
    return EnTramos(cnn, filas, FilasPorSentencia(cnn, porFila), [&](int n) { return cabeza + Marcas(n, porFila); });
}

long Actualiza(DbProvider& cnn, const QString& tabla, const QString& clave, const QStringList& asignadas,
               const QStringList& comparadas, const QVector<QVariantList>& filas)
{
    if (filas.isEmpty() || asignadas.isEmpty()) return 0;
    // The rows' table names its columns tv_k (the key), tv_a1 ... (assigned), tv_c1 ... (compared).
    QStringList nombres{QStringLiteral("tv_k")}, sets, condiciones;
    for (int k = 0; k < asignadas.size(); ++k) {
        const QString n = QStringLiteral("tv_a%1").arg(k + 1);
        nombres << n;
        sets << asignadas.at(k) + QStringLiteral(" = tv.") + n;
    }
    condiciones << tabla + u'.' + clave + QStringLiteral(" = tv.tv_k");
    for (int k = 0; k < comparadas.size(); ++k) {
        const QString n = QStringLiteral("tv.tv_c%1").arg(k + 1);
        nombres << n.mid(3);
        const QString c = tabla + u'.' + comparadas.at(k);
        condiciones << QStringLiteral("(%1 = %2 OR (%1 IS NULL AND %2 IS NULL))").arg(c, n);
    }
    const int porFila = int(nombres.size());
    const QString cabeza = QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET ") + sets.join(QStringLiteral(", "))
        + QStringLiteral(" FROM (VALUES ");
    const QString pie = QStringLiteral(") AS tv (") + nombres.join(QStringLiteral(", ")) + QStringLiteral(") WHERE ")
        + condiciones.join(QStringLiteral(" AND "));
    return EnTramos(cnn, filas, FilasPorSentencia(cnn, porFila), [&](int n) { return cabeza + Marcas(n, porFila) + pie; });
}

} // namespace SentenciasPorLote
