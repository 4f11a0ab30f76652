#include "SqliteProvider.h"
#include "SqliteComun.h"
#include "SqliteProviderImpl.h"

#include <QHash>
#include <QSet>

#include <sqlite3.h>

#include "TSqlTranslator.h"

// Editable recordsets: the table a query reads, and each change of its rows written back, its row
// found by the primary key, a view's key or the values fetched, with one prepared statement for
// every change of the same shape.

using namespace SqliteComun;

RecordsetPtr SqliteProvider::queryEditable(const QString& sql)
{
    const Envio envio(*this);
    return editable(query(sql), sql);
}

RecordsetPtr SqliteProvider::queryEditable(const QString& sql, const QVariantList& Valores)
{
    const Envio envio(*this);
    RecordsetPtr rs = query(sql, Valores);
    return editable(rs, conMarcas(sql, Valores));
}

RecordsetPtr SqliteProvider::editable(RecordsetPtr rs, const QString& sql)
{
    QString table;
    try {
        const QStringList statements = traduce(sql);
        if (!statements.isEmpty()) {
            // The table a statement reads is its text's own: found once for each.
            const QString& ultima = statements.last();
            auto it = d->principales.constFind(ultima);
            if (it == d->principales.constEnd()) {
                if (d->principales.size() >= Impl::kTraducciones) d->principales.clear();
                it = d->principales.insert(ultima, unquoteName(TSqlTranslator::mainTable(ultima)));
            }
            table = *it;
        }
    } catch (const ProgramError&) {
    }
    if (!table.isEmpty() && !columns(table).isEmpty())
        rs->makeEditable(table, [this](const RecordsetChange& c) { writeChange(c); });
    return rs;
}

// A view's key: its columns that are the primary key of the table they come from (a table's whole
// key, not part of it). Empty when the view shows no such column, or only part of a table's key.
QSet<QString> SqliteProvider::Impl::viewKey(sqlite3* db, const QString& view,
                                            const std::function<QList<ColumnInfo>(const QString&)>& columnsOf)
{
    const QString name = view.toUpper();
    const auto it = viewKeys.constFind(name);
    if (it != viewKeys.constEnd()) return *it;
    QSet<QString> key;
    QHash<QString, QSet<QString>> shown; // by table: the key columns of it the view shows
    StmtGuard g;
    const QByteArray sql = QStringLiteral("SELECT * FROM %1").arg(quoteIdent(view)).toUtf8();
    if (sqlite3_prepare_v2(db, sql.constData(), sql.size(), &g.s, nullptr) == SQLITE_OK && g.s) {
        for (int i = 0; i < sqlite3_column_count(g.s); ++i) {
            const char* table = sqlite3_column_table_name(g.s, i);
            const char* origin = sqlite3_column_origin_name(g.s, i);
            if (!table || !origin) continue;
            for (const ColumnInfo& ci : columnsOf(QString::fromUtf8(table)))
                if (ci.primaryKey && ci.name.compare(QString::fromUtf8(origin), Qt::CaseInsensitive) == 0) {
                    key.insert(QString::fromUtf8(sqlite3_column_name(g.s, i)).toUpper());
                    shown[QString::fromUtf8(table).toUpper()].insert(ci.name.toUpper());
                }
        }
    }
    for (auto t = shown.constBegin(); t != shown.constEnd(); ++t) {
        int whole = 0;
        for (const ColumnInfo& ci : columnsOf(t.key())) whole += ci.primaryKey ? 1 : 0;
        if (t.value().size() != whole) key.clear();
    }
    viewKeys.insert(name, key);
    return key;
}

// Writes one change of an editable recordset, its values bound (forma tells how its row is found).
void SqliteProvider::writeChange(const RecordsetChange& c)
{
    const Envio envio(*this);
    requireOpen(QString());
    const FormaCambio& f = forma(c.table, c.fields);
    auto cambiado = [&c](int i) { return i < c.changed.size() && c.changed[i]; };
    const int n = int(c.fields.size());
    QByteArray clave(n + 1, Qt::Uninitialized);
    clave[0] = char('0' + int(c.kind));
    for (int i = 0; i < n; ++i)
        clave[i + 1] = char('a' + (cambiado(i) ? 1 : 0) + (i >= c.current.size() || c.current.at(i).isNull() ? 2 : 0)
                            + (i < c.original.size() && c.original.at(i).isNull() ? 4 : 0));
    auto plan = f.planes.constFind(clave);
    if (plan == f.planes.constEnd()) {
        if (f.planes.size() >= 64) f.planes.clear();
        FormaCambio::Plan nuevo;
        planCambio(f, c, &nuevo.sql, &nuevo.valores);
        plan = f.planes.insert(clave, nuevo);
    }
    // The values go apart, bound to one prepared statement for every change of the same shape.
    QVariantList valores;
    valores.reserve(plan->valores.size());
    for (int v : plan->valores) valores << (v >= 0 ? c.current.value(v) : c.original.value(-1 - v));
    if (plan->sql.isEmpty()) return; // an update that changes nothing
    const sqlite3_int64 before = sqlite3_total_changes64(m_db);
    m_errors.clear();
    runOne(plan->sql, plan->sql, nullptr, &valores);
    if (c.kind != RecordsetChange::Insert && sqlite3_changes64(m_db) == 0 && sqlite3_total_changes64(m_db) == before)
        raise(ProgramError(-2147217864, QStringLiteral("Row cannot be located for updating. Some values may have been changed since it was last read."),
                           providerName(), plan->sql, 0, QStringLiteral("HY000")));
}

// The statement that writes a change, and where each of its values comes from.
void SqliteProvider::planCambio(const FormaCambio& f, const RecordsetChange& c, QString* sql, QVector<int>* valores)
{
    // The marks "?1" ... of a change's values, written once for the whole session.
    static const QStringList marcas = [] {
        QStringList m;
        for (int k = 1; k <= 256; ++k) m << QStringLiteral("?") + QString::number(k);
        return m;
    }();
    auto marca = [valores](int origen) {
        *valores << origen;
        const qsizetype k = valores->size();
        return k <= marcas.size() ? marcas.at(k - 1) : QStringLiteral("?") + QString::number(k);
    };
    auto cambiado = [&c](int i) { return i < c.changed.size() && c.changed[i]; };
    // The condition on a field's fetched value.
    auto condicion = [&](int i) {
        const QVariant& v = c.original.value(i);
        return f.dinero[i] && !v.isNull() ? QStringLiteral("ROUND(%1, 4) = %2").arg(f.nombre[i], marca(-1 - i))
                                          : QStringLiteral("%1 IS %2").arg(f.nombre[i], marca(-1 - i));
    };
    auto junta = [&](const QVector<int>& campos) {
        QStringList conds;
        for (int i : campos) conds << condicion(i);
        return conds.join(QStringLiteral(" AND "));
    };
    auto locate = [&]() {
        if (f.pkCompleto) return junta(f.pk);
        if (f.todos.isEmpty())
            raise(ProgramError(ErrNumber::ProviderFailure,
                               QStringLiteral("The row cannot be located: no column of %1 was fetched.").arg(c.table),
                               providerName()));
        if (f.vista) {
            if (!f.claveCompleta) return junta(f.todos);
            QVector<int> optimista = f.clave;
            for (int i : f.todos)
                if (cambiado(i) && !f.esClave[i]) optimista << i;
            return junta(optimista);
        }
        return QStringLiteral("rowid = (SELECT rowid FROM %1 WHERE %2 LIMIT 1)").arg(f.tabla, junta(f.todos));
    };
    if (c.kind == RecordsetChange::Insert) {
        QStringList names, values;
        for (int i : f.todos) {
            if (c.current.value(i).isNull() && !cambiado(i)) continue; // the column's default applies
            names << f.nombre[i];
            values << marca(i);
        }
        *sql = names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(f.tabla)
                               : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(f.tabla, names.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
    } else if (c.kind == RecordsetChange::Update) {
        QStringList sets;
        for (int i : f.todos)
            if (cambiado(i)) sets << QStringLiteral("%1 = %2").arg(f.nombre[i], marca(i));
        if (sets.isEmpty()) return;
        *sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(f.tabla, sets.join(QStringLiteral(", ")), locate());
    } else {
        *sql = QStringLiteral("DELETE FROM %1 WHERE %2").arg(f.tabla, locate());
    }
}

// How the fields a recordset fetched map onto its table, worked out once for each table and list of
// fields: every change of the recordsets of that shape is written alike. The row is found by its
// primary key when all of it was fetched, else (a table without one) by the rowid of the first row
// equal to the one fetched. A view's row is found by its key and, for an update, the fetched values
// of the columns the update changes, so that a change another station made to them meanwhile is not
// overwritten; a view without a key, by every fetched column.
const SqliteProvider::FormaCambio& SqliteProvider::forma(const QString& tabla, const QStringList& campos)
{
    QVector<FormaCambio>& deTabla = d->formas[tabla.toUpper()];
    for (const FormaCambio& f : std::as_const(deTabla))
        if (f.campos == campos) return f;
    FormaCambio f;
    f.campos = campos;
    f.tabla = quoteIdent(tabla);
    const QList<ColumnInfo> tcols = columns(tabla);
    QHash<QString, int> porNombre;
    for (int k = 0; k < tcols.size(); ++k) porNombre.insert(tcols[k].name.toUpper(), k);
    f.vista = isView(tabla);
    const QSet<QString> clave = f.vista ? d->viewKey(m_db, tabla, [this](const QString& t) { return columns(t); }) : QSet<QString>();
    int pkCount = 0;
    for (const ColumnInfo& ci : tcols) pkCount += ci.primaryKey ? 1 : 0;
    const int n = int(campos.size());
    f.nombre.resize(n);
    f.dinero.fill(false, n);
    f.esClave.fill(false, n);
    QSet<QString> claveVista;
    for (int i = 0; i < n; ++i) {
        const QString up = campos[i].toUpper();
        const auto it = porNombre.constFind(up);
        if (it == porNombre.constEnd()) continue;
        const ColumnInfo& ci = tcols[*it];
        f.todos << i;
        f.nombre[i] = quoteIdent(ci.name);
        f.dinero[i] = ci.isMoney();
        f.esClave[i] = clave.contains(up);
        if (f.esClave[i] && !claveVista.contains(up)) {
            claveVista.insert(up);
            f.clave << i;
        }
        if (ci.primaryKey) f.pk << i;
    }
    f.pkCompleto = pkCount > 0 && f.pk.size() == pkCount;
    f.claveCompleta = !clave.isEmpty() && clave.size() == f.clave.size();
    deTabla.append(std::move(f));
    return deTabla.last();
}
