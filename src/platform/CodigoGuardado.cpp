/*
 * Fits article codes, barcodes and reference codes to the width of the column that stores them,
 * and rewrites an embedded database so that its rows follow the same rule. Articulo and Referencia
 * apply a fixed width, while Ajusta finds the width by column name through Largo, which reduces
 * the name to its bare form and searches the column lists. AjustaBaseEmbebida goes through the
 * tables one family of columns at a time and hands each suspect value to the same
 * ExtUtil::LimitaLargo, so new writes and old rows end up with one text.
 */
#include "CodigoGuardado.h"

#include <QHash>
#include <QSet>

#include <algorithm>

#include "ExtUtil.h"
#include "SqliteProvider.h"

namespace CodigoGuardado {

namespace {

// The name alone, upper case: "[V_MA_ARTICULOS].[CodigoBarra]" gives "CODIGOBARRA".
QString Nombre(const QString& columna)
{
    QString n = columna.trimmed();
    const int punto = n.lastIndexOf(QLatin1Char('.'));
    if (punto >= 0) n = n.mid(punto + 1);
    n.remove(QLatin1Char('[')).remove(QLatin1Char(']')).remove(QLatin1Char('"'));
    return n.trimmed().toUpper();
}

// The names must be in upper case, because Largo looks up the result of Nombre here and the list's
// contains() heeds case; a name added in lower case would get width 0.
const QStringList& ColumnasReferencia()
{
    static const QStringList l = {QStringLiteral("IDRUBRO"), QStringLiteral("IDTIPO"),   QStringLiteral("IDUNIDAD"),
                                  QStringLiteral("UMCB1"),   QStringLiteral("UMCB2"),    QStringLiteral("UMCB3"),
                                  QStringLiteral("UMCB4"),   QStringLiteral("UD_CPRA"),  QStringLiteral("UD_STOCK"),
                                  QStringLiteral("UD_TTE"),  QStringLiteral("POLITICAPRECIOS"), QStringLiteral("MONEDA")};
    return l;
}

// Quotes a name for SQL and doubles any quote inside it, so that a table or column named with
// blanks or a reserved word still gives a valid statement.
QString Ident(const QString& n)
{
    QString q = n;
    return QLatin1Char('"') + q.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

} // namespace

QString Articulo(const QString& codigo) { return gExtUtil().LimitaLargo(codigo, kLargoArticulo); }

QString Referencia(const QString& codigo) { return gExtUtil().LimitaLargo(codigo, kLargoReferencia); }

const QStringList& ColumnasBarra()
{
    static const QStringList l = {QStringLiteral("CODIGOBARRA"),  QStringLiteral("CODIGOBARRADUN"),
                                  QStringLiteral("CODIGOBARRA1"), QStringLiteral("CODIGOBARRA2"),
                                  QStringLiteral("CODIGOBARRA3"), QStringLiteral("CODIGOBARRA4")};
    return l;
}

int Largo(const QString& columna)
{
    const QString n = Nombre(columna);
    if (n == QLatin1String("IDARTICULO") || ColumnasBarra().contains(n)) return kLargoArticulo;
    if (ColumnasReferencia().contains(n)) return kLargoReferencia;
    return 0;
}

QString Ajusta(const QString& columna, const QString& valor)
{
    const int largo = Largo(columna);
    return largo > 0 ? gExtUtil().LimitaLargo(valor, largo) : valor;
}

// First maps each column name to the tables that have it, then rewrites the values family by
// family, one UPDATE per value found. The function opens no transaction itself, so a caller that
// wants all or nothing has to hold one.
int AjustaBaseEmbebida(SqliteProvider& db)
{
    // One pass per family of columns. A family's own table comes first: the codes it cannot take
    // (another row already holds their stored form) stay as they are in every table.
    struct Familia {
        int largo;
        QString tablaPropia;   // the table whose rows the codes name
        QStringList columnas;  // the columns that hold the family's codes
        QString soloEnTabla;   // a column family kept to this table ("" any table)
    };
    // Barcodes do not name the rows of a table, so their family has no tablaPropia and is only
    // confined to V_MA_ARTICULOS.
    const QList<Familia> familias = {
        {kLargoArticulo, QStringLiteral("V_MA_ARTICULOS"), {QStringLiteral("IDARTICULO")}, QString()},
        {kLargoArticulo, QString(), ColumnasBarra(), QStringLiteral("V_MA_ARTICULOS")},
        {kLargoReferencia, QStringLiteral("V_TA_RUBROS"), {QStringLiteral("IDRUBRO")}, QString()},
        {kLargoReferencia, QStringLiteral("V_TA_TIPOARTICULO"), {QStringLiteral("IDTIPO")}, QString()},
        {kLargoReferencia, QStringLiteral("V_TA_UNIDAD"),
         {QStringLiteral("IDUNIDAD"), QStringLiteral("UMCB1"), QStringLiteral("UMCB2"), QStringLiteral("UMCB3"),
          QStringLiteral("UMCB4"), QStringLiteral("UD_CPRA"), QStringLiteral("UD_STOCK"), QStringLiteral("UD_TTE")},
         QString()},
    };
    // The escape makes the underscore literal, so that only names starting with "sqlite_" are left
    // out. The second column tells from the CREATE text whether the table has no rowid, which
    // decides below how its rows are addressed.
    const auto tablas = db.queryNative(QStringLiteral(
        "SELECT name, sql LIKE '%WITHOUT%ROWID%' FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite!_%' ESCAPE '!' "
        "ORDER BY name"));
    struct Columna {
        QString tabla, nombre;
    };
    QHash<QString, QList<Columna>> porNombre; // upper-case column name -> where it stands
    QSet<QString> sinRowid;                   // tables whose rows are found by their key
    for (const auto& t : tablas->rows()) {
        const QString tabla = t.value(0).toString();
        if (t.value(1).toInt() != 0) sinRowid.insert(tabla);
        const auto info = db.queryNative(QStringLiteral("PRAGMA table_info(%1)").arg(Ident(tabla)));
        for (const auto& c : info->rows()) {
            const QString nombre = c.value(1).toString();
            porNombre[nombre.toUpper()] << Columna{tabla, nombre};
        }
    }

    int cambiados = 0;
    for (const Familia& f : familias) {
        QList<Columna> columnas;
        for (const QString& n : f.columnas)
            for (const Columna& c : porNombre.value(n))
                if (f.soloEnTabla.isEmpty() || c.tabla.compare(f.soloEnTabla, Qt::CaseInsensitive) == 0) columnas << c;
        // Brings the own table to the front and, being stable, leaves the rest in the order
        // gathered. The own table has to be finished first, since it fills retenidos and the other
        // tables consult it.
        std::stable_sort(columnas.begin(), columnas.end(), [&](const Columna& a, const Columna& b) {
            const bool pa = !f.tablaPropia.isEmpty() && a.tabla.compare(f.tablaPropia, Qt::CaseInsensitive) == 0;
            const bool pb = !f.tablaPropia.isEmpty() && b.tabla.compare(f.tablaPropia, Qt::CaseInsensitive) == 0;
            return pa && !pb;
        });
        // Codes of this family whose stored form was already taken in the own table; rows that
        // refer to them must keep the old text too, or they would point at the other row.
        QSet<QString> retenidos;
        for (const Columna& c : columnas) {
            const QString col = Ident(c.nombre);
            // Only the first column of the own table can hold a code back: for units that is
            // IDUNIDAD, not UMCB1 of the same table.
            const bool propia = !f.tablaPropia.isEmpty() && c.tabla.compare(f.tablaPropia, Qt::CaseInsensitive) == 0 &&
                                c.nombre.compare(f.columnas.first(), Qt::CaseInsensitive) == 0;
            // Rows that may be out of form: blanks around a text, or digits not right-aligned. A
            // table without a rowid has each such value's rows written together.
            const bool porValor = sinRowid.contains(c.tabla);
            const QString leidas = porValor ? QStringLiteral("DISTINCT 0, %1 COLLATE BINARY").arg(col)
                                            : QStringLiteral("rowid, %1").arg(col);
            // The condition is wider than needed: with width 4 it picks "12", which is too short,
            // but also "  12", which is already right and is dropped further down when nuevo
            // equals valor.
            const auto filas = db.queryNative(
                QStringLiteral("SELECT %4 FROM %2 WHERE %1 IS NOT NULL AND (%1 COLLATE BINARY <> trim(%1) OR "
                               "(trim(%1) <> '' AND trim(%1) NOT GLOB '*[^0-9]*' AND length(%1) <> %3))")
                    .arg(col, Ident(c.tabla))
                    .arg(f.largo)
                    .arg(leidas));
            for (const auto& fila : filas->rows()) {
                const QString valor = fila.value(1).toString();
                if (valor.trimmed().size() > f.largo) continue;
                if (!f.tablaPropia.isEmpty() && retenidos.contains(valor)) continue;
                const QString nuevo = gExtUtil().LimitaLargo(valor, f.largo);
                if (nuevo == valor) continue;
                // The binary comparison keeps a column's own collation from matching other
                // spellings of the value, which have their own turn in the loop.
                const QString donde = porValor ? col + QStringLiteral(" = ") + SqliteLiteral(valor) + QStringLiteral(" COLLATE BINARY")
                                               : QStringLiteral("rowid = ") + fila.value(0).toString();
                // OR IGNORE skips a row whose new text would break a unique key instead of raising
                // an error, so one clash does not stop the pass.
                db.executeNative(QStringLiteral("UPDATE OR IGNORE %1 SET %2 = %3 WHERE %4")
                                     .arg(Ident(c.tabla), col, SqliteLiteral(nuevo), donde));
                // Has to be read right after the UPDATE, as changes() speaks of the last statement
                // that wrote. Zero in the own table's key column means that the stored form was
                // taken.
                const int n = db.queryNative(QStringLiteral("SELECT changes()"))->value(0).toInt();
                if (n > 0) ++cambiados;
                else if (propia) retenidos.insert(valor);
            }
        }
    }
    return cambiados;
}

} // namespace CodigoGuardado
