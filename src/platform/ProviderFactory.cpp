/*
 * Opens the database provider that a connection's parameters ask for and supplies behaviour the
 * providers share. Statements that come with separate values are turned into plain text by
 * SqlConValores and go on to the overloads that take text alone. A batch runs its statements one
 * after another through those same methods, and the hooks in m_hooks are called around the end of
 * a transaction.
 */
#include "DbProvider.h"

#include "OdbcProvider.h"
#include "ProgramError.h"
#include "Quoting.h"
#include "SqliteProvider.h"

#include <QRegularExpression>

DbProviderPtr CreateProvider(const ConnectionParams& params)
{
    DbProviderPtr p;
    if (params.kind == ConnectionParams::Kind::Sqlite)
        p = std::make_shared<SqliteProvider>();
    else
        p = std::make_shared<OdbcProvider>();
    // Opened before it is handed out: when open throws, the caller gets no provider at all.
    p->open(params);
    return p;
}

QVariant ValorCrudo::Variante() const
{
    switch (tipo) {
    case Tipo::Nulo: return QVariant();
    case Tipo::Entero: return dinero ? QVariant(double(entero)) : QVariant(qlonglong(entero));
    case Tipo::Real: return dinero ? Monto(real) : real;
    // The length is passed along, so a zero byte inside does not cut the text short, and the
    // result holds its own copy of the characters.
    case Tipo::Texto: return QString::fromUtf8(bytes, largo);
    case Tipo::Otro: return QByteArray(bytes, largo);
    }
    return QVariant();
}

long DbProvider::execute(const QString& sql, const QVariantList& Valores)
{
    return execute(SqlConValores(sql, Valores));
}

RecordsetPtr DbProvider::query(const QString& sql, const QVariantList& Valores)
{
    return query(SqlConValores(sql, Valores));
}

RecordsetPtr DbProvider::queryEditable(const QString& sql, const QVariantList& Valores)
{
    return queryEditable(SqlConValores(sql, Valores));
}

// Reads the whole result first, then gives the lector the columns once and the rows in order. The
// recordset returned has the columns but no rows. The pointer passed to fila points into rs, so a
// lector copies what it wants to keep.
RecordsetPtr DbProvider::queryInto(const QString& sql, LectorFilas& lector)
{
    RecordsetPtr rs = query(sql);
    if (!rs) return std::make_shared<Recordset>();
    lector.columnas(rs->columns());
    for (const QVector<QVariant>& fila : rs->rows())
        lector.fila(fila.constData(), int(fila.size()));
    return std::make_shared<Recordset>(rs->columns(), QVector<QVector<QVariant>>());
}

RecordsetPtr DbProvider::queryInto(const QString& sql, const QVariantList& Valores, LectorFilas& lector)
{
    return queryInto(SqlConValores(sql, Valores), lector);
}

// abre and confirma are independent, so one transaction can span several calls: the first with
// true and false, the last with false and true. A failure rolls back only a transaction this call
// opened; otherwise it is left to whoever began it.
QList<ResultadoLote> DbProvider::enviaLote(const QList<SentenciaLote>& sentencias, bool abre, bool confirma)
{
    static const QRegularExpression consulta(QStringLiteral("^\\s*SELECT\\b"), QRegularExpression::CaseInsensitiveOption);
    QList<ResultadoLote> out;
    out.reserve(sentencias.size());
    if (abre) beginTransaction();
    try {
        for (const SentenciaLote& s : sentencias) {
            ResultadoLote r;
            try {
                if (s.texto) r.afectadas = execute(s.sql);
                else if (consulta.match(s.sql).hasMatch()) r.filas = query(s.sql, s.valores);
                else r.afectadas = execute(s.sql, s.valores);
            } catch (const ProgramError& e) {
                // Named by its own text, whatever form it was sent in.
                throw ProgramError(e.number(), e.description(), e.source(), s.sql, e.nativeError(), e.sqlState());
            }
            if (!r.filas) r.filas = std::make_shared<Recordset>();
            out << r;
        }
    } catch (...) {
        // The failure may have ended the transaction already, hence the test. An error of the
        // rollback itself is dropped so that the first error reaches the caller.
        if (abre && inTransaction()) {
            try {
                rollbackTransaction();
            } catch (...) {
            }
        }
        throw;
    }
    if (confirma) commitTransaction();
    return out;
}

// Unlike the two hooks below, what this one throws goes through to the caller.
void DbProvider::runBeforeCommit()
{
    if (m_hooks.beforeCommit) m_hooks.beforeCommit();
}

// What follows the end of a transaction must not fail the end itself: it already happened.
void DbProvider::runAfterCommit()
{
    if (!m_hooks.afterCommit) return;
    try {
        m_hooks.afterCommit();
    } catch (const ProgramTerminated&) {
        throw;
    } catch (...) {
    }
}

void DbProvider::runAfterRollback()
{
    if (!m_hooks.afterRollback) return;
    try {
        m_hooks.afterRollback();
    } catch (const ProgramTerminated&) {
        throw;
    } catch (...) {
    }
}
