#include "DbProvider.h"

#include "OdbcProvider.h"
#include "Quoting.h"
#include "SqliteProvider.h"

DbProviderPtr CreateProvider(const ConnectionParams& params)
{
    DbProviderPtr p;
    if (params.kind == ConnectionParams::Kind::Sqlite)
        p = std::make_shared<SqliteProvider>();
    else
        p = std::make_shared<OdbcProvider>();
    p->open(params);
    return p;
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

RecordsetPtr DbProvider::queryInto(const QString& sql, LectorFilas& lector)
{
    RecordsetPtr rs = query(sql);
    if (!rs) return std::make_shared<Recordset>();
    lector.columnas(rs->columns());
    for (const QVector<QVariant>& fila : rs->rows())
        lector.fila(fila.constData(), int(fila.size()));
    return std::make_shared<Recordset>(rs->columns(), QVector<QVector<QVariant>>());
}
