/*
 * Writes a database's demo rows straight through the SQLite handle: users, configuration and a
 * generated catalogue. A Filler built over the provider's handle receives a table name, a row
 * count and a lambda that makes row i; it reads the table's columns, keeps the values that fit and
 * inserts them. Rows of different tables match because the lambdas compute their codes from the
 * same indexes, so a formula changed in one table must be changed in the others that refer to it.
 * The articles go in before the price rows, which take their costs from a vector the article pass
 * fills.
 */
#include "CatalogoDemo.h"

#include <QHash>
#include <QRandomGenerator>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <sqlite3.h>

#include <functional>

#include "CodigoGuardado.h"
#include "ExtUtil.h"
#include "ProgramError.h"
#include "SqliteProvider.h"

namespace CatalogoDemo {

namespace {

// What an insert needs to know of one column: a NOT NULL column without a default must be given a
// value even when the row has none for it.
struct Column {
    QString name;
    QString type;
    bool notNull = false;
    bool hasDefault = false;
    bool pk = false;
};

// Reads the connection's last error, so it has to be called before any other call on that
// connection replaces the message.
[[noreturn]] void falla(sqlite3* db, const QString& tabla)
{
    throw ProgramError(ErrNumber::ProviderFailure, tabla + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(db)),
                       QStringLiteral("CatalogoDemo"));
}

// Inserts rows into whatever shape a table has. It borrows the connection and never closes it, so
// it must not outlive the provider the handle came from.
class Filler {
public:
    explicit Filler(sqlite3* db) : m_db(db) {}

    QList<Column> columns(const QString& table)
    {
        QList<Column> out;
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = QString("PRAGMA table_info(\"%1\")").arg(table).toUtf8();
        if (sqlite3_prepare_v2(m_db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) return out;
        while (sqlite3_step(st) == SQLITE_ROW) {
            Column c;
            c.name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
            c.type = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2))).toUpper();
            c.notNull = sqlite3_column_int(st, 3) != 0;
            // The default comes as the text of its expression; SQL NULL here means that the column
            // declares none.
            c.hasDefault = sqlite3_column_type(st, 4) != SQLITE_NULL;
            // SQLite gives the column's position in the primary key, counted from 1, and 0 outside
            // it, so all columns of a composite key are marked.
            c.pk = sqlite3_column_int(st, 5) != 0;
            out << c;
        }
        sqlite3_finalize(st);
        return out;
    }

    // Tells whether rows can be inserted under this name. A view accepts them only through an
    // INSTEAD OF INSERT trigger, so a view without one counts as absent and its rows are skipped.
    bool isTable(const QString& name)
    {
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = QString("SELECT type FROM sqlite_master WHERE name = '%1' COLLATE NOCASE").arg(name).toUtf8();
        bool found = false;
        QString type;
        if (sqlite3_prepare_v2(m_db, sql.constData(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
            found = true;
            type = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        }
        // Finalizing a null statement does nothing, so this also covers a prepare that failed.
        sqlite3_finalize(st);
        return found && (type == "table" || hasInsteadOfTrigger(name));
    }

    // Inserts `count` rows; `row(i)` gives the values by column name (any case). Columns the
    // schema lacks are ignored; NOT NULL columns without a value or default get a neutral value.
    // Rows of the same columns share one prepared statement.
    int fill(const QString& table, int count, const std::function<QHash<QString, QVariant>(int)>& row)
    {
        // Leaving here or two lines below means that row() is never called, so whatever the lambda
        // would have stored on the side stays as it was.
        if (!isTable(table)) return 0;
        const QList<Column> cols = columns(table);
        if (cols.isEmpty()) return 0;
        int done = 0;
        QByteArray preparada;
        sqlite3_stmt* st = nullptr;
        for (int i = 0; i < count; ++i) {
            // Keys and column names are compared in upper case, so "razon_social" given by a
            // lambda finds a RAZON_SOCIAL column.
            QHash<QString, QVariant> given;
            const auto raw = row(i);
            for (auto it = raw.begin(); it != raw.end(); ++it) given.insert(it.key().toUpper(), it.value());
            QStringList names, marks;
            QList<QVariant> values;
            for (const Column& c : cols) {
                auto it = given.find(c.name.toUpper());
                if (it != given.end()) {
                    names << '"' + c.name + '"';
                    values << it.value();
                } else if (c.notNull && !c.hasDefault && !(c.pk && c.type.contains("INT"))) {
                    // A NOT NULL column the row says nothing about. Integer primary keys do not
                    // come this way: SQLite numbers an INTEGER PRIMARY KEY that the insert leaves
                    // out, whereas a neutral 0 would collide on the second row.
                    names << '"' + c.name + '"';
                    values << neutral(c.type);
                } else {
                    // Nullable columns and those with a default stay out of the statement, so the
                    // database fills them itself.
                    continue;
                }
                marks << "?";
            }
            // Nothing the row gives exists in the table and nothing is compulsory: the row is
            // skipped and not counted.
            if (names.isEmpty()) continue;
            // Identifiers cannot be bound as parameters, so the names go into the text within
            // double quotes; only the values use marks.
            const QByteArray sql = QString("INSERT INTO \"%1\" (%2) VALUES (%3)")
                                       .arg(table, names.join(','), marks.join(',')).toUtf8();
            // The text depends only on the table and the columns used, so it changes when a row
            // brings other columns. A lambda that gives the same keys each time has its insert
            // parsed once for all its rows.
            if (sql != preparada) {
                sqlite3_finalize(st);
                st = nullptr;
                if (sqlite3_prepare_v2(m_db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) falla(m_db, table);
                preparada = sql;
            }
            // SQLite numbers the parameters from 1, the list from 0.
            for (int k = 0; k < values.size(); ++k) bind(st, k + 1, values[k]);
            const int rc = sqlite3_step(st);
            // The statement must be reset before the next row can bind to it, and clearing the
            // bindings keeps one row's values from reaching another.
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
            if (rc != SQLITE_DONE) {
                // The message is copied before the statement is finalized, and the statement is
                // finalized before the throw, which would otherwise leak it.
                const QString texto = QString::fromUtf8(sqlite3_errmsg(m_db));
                sqlite3_finalize(st);
                throw ProgramError(ErrNumber::ProviderFailure, table + QStringLiteral(": ") + texto,
                                   QStringLiteral("CatalogoDemo"));
            }
            ++done;
        }
        sqlite3_finalize(st);
        return done;
    }

private:
    // Looks for the words in the stored text of the view's triggers. QString::arg leaves the
    // doubled percent signs as they are, and in LIKE two together match the same as one.
    bool hasInsteadOfTrigger(const QString& view)
    {
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = QString("SELECT 1 FROM sqlite_master WHERE type='trigger' AND tbl_name = '%1' "
                                       "COLLATE NOCASE AND sql LIKE '%%INSTEAD OF INSERT%%'").arg(view).toUtf8();
        bool found = sqlite3_prepare_v2(m_db, sql.constData(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW;
        sqlite3_finalize(st);
        return found;
    }

    // The value for a compulsory column the row does not give: text first, then dates, then 0 for
    // the rest. In Qt 6 a QVariant holding a null QString is not null itself, so bind() sends it
    // as empty text and NOT NULL is met.
    static QVariant neutral(const QString& type)
    {
        if (type.contains("CHAR") || type.contains("TEXT")) return QString();
        if (type.contains("DATE") || type.contains("TIME")) return QString("2026-01-01T00:00:00");
        return 0;
    }

    // Binds by the type the variant holds: whole numbers and booleans as integers, doubles as
    // reals, and anything else as its UTF-8 text. Null and invalid variants become SQL NULL.
    static void bind(sqlite3_stmt* st, int i, const QVariant& v)
    {
        if (!v.isValid() || v.isNull()) { sqlite3_bind_null(st, i); return; }
        switch (v.metaType().id()) {
        case QMetaType::Int: case QMetaType::LongLong: case QMetaType::Bool:
            sqlite3_bind_int64(st, i, v.toLongLong()); break;
        case QMetaType::Double:
            sqlite3_bind_double(st, i, v.toDouble()); break;
        default: {
            const QByteArray t = v.toString().toUtf8();
            // The byte array dies at the end of this block, before the statement runs, so SQLite
            // is told to take its own copy.
            sqlite3_bind_text(st, i, t.constData(), t.size(), SQLITE_TRANSIENT);
        }
        }
    }

    sqlite3* m_db;
};

// Codes in the stored form the program writes and searches (CodigoGuardado): 25 for article codes
// and barcodes, 4 for the reference codes.
QString codigo(int n, int width)
{
    // The width only chooses between the two forms: the article length gives an article code and
    // any other number a reference code.
    const QString t = QString::number(n);
    return width == CodigoGuardado::kLargoArticulo ? CodigoGuardado::Articulo(t) : CodigoGuardado::Referencia(t);
}

// Rounds to cents: 12.3456 becomes 1234.56, then 1235, then 12.35.
double round2(double v) { return qRound64(v * 100.0) / 100.0; }

} // namespace

void Usuario(SqliteProvider& db, const QString& nombre, const QString& clave, bool administrador)
{
    Filler f(db.handle());
    f.fill("TA_USUARIOS", 1, [&](int) {
        QHash<QString, QVariant> r;
        r["NOMBRE"] = nombre;
        r["PASSWORD"] = gExtUtil().Codifica(clave);
        r["ADMINISTRADOR"] = administrador ? 1 : 0;
        r["SISTEMA"] = "zm400qt";
        return r;
    });
}

void Usuarios(SqliteProvider& db)
{
    // The administrator the README's command line logs in with, and an operator.
    Usuario(db, QStringLiteral("ADMIN"), QStringLiteral("admin"), true);
    Usuario(db, QStringLiteral("OPERADOR"), QStringLiteral("operador"), false);
}

void Configuracion(SqliteProvider& db, bool retail)
{
    // Each pair becomes one row of the DATOS group, the group CfgMasUsadas reads, with its key in
    // upper case. The price class numbers must agree with the prices Catalogo writes:
    // ClasePrecioVenta 3 is PRECIO3, and ClasePrecioListaProv 1 is PRECIO1, the cost.
    Filler f(db.handle());
    const QList<QPair<QString, QString>> cfg = {
        {"NOM_PCLASE1", "Lista"}, {"NOM_PCLASE2", "Mayorista"}, {"NOM_PCLASE3", "Minorista"},
        {"NOM_PCLASE4", "Oferta"}, {"NOM_PCLASE5", "Distribuidor"}, {"NOM_PCLASE6", "Web"},
        {"NOM_PCLASE7", "Compulsa"}, {"NOM_PCLASE8", "Especial"},
        {"ClasePrecioVenta", "3"}, {"ClasePrecioListaProv", "1"}, {"ClasePrecioOferta", "4"},
        {"ClasePrecioCompulsa", "7"}, {"ClasePrecioSugerido", "6"}, {"CantidadDecimales", "2"}, {"CantidadDecimalesArticulos", "2"}, {"Retail", retail ? "SI" : "NO"},
        {"PreciosArticulosPorBorrador", "NO"}, {"TopConsArt", "1000"}, {"UNEGOCIO", "1"},
        {"TARVEL", "SI"}, {"Stk_Nivel1", "0"}, {"Stk_Nivel2", "10"}, {"Stk_Nivel3", "50"}, {"Stk_Nivel4", "200"},
        {"MaestroArticuloConIVA", "NO"}, {"PIVA", "21"}, {"PIVAREC", "10.5"},
    };
    f.fill("TA_CONFIGURACION", cfg.size(), [&](int i) {
        QHash<QString, QVariant> r;
        r["GRUPO"] = "DATOS";
        r["CLAVE"] = cfg[i].first.toUpper();
        r["VALOR"] = cfg[i].second;
        return r;
    });
}

void Catalogo(SqliteProvider& db, int articles, bool retail)
{
    Filler f(db.handle());
    // The fixed seed gives the same catalogue on each run. Every article draws twice, first its
    // cost and later its stock, so another draw or a change of order alters all the values that
    // follow.
    QRandomGenerator rnd(20261216);
    const QStringList rubros = {"ALMACEN", "BEBIDAS", "LIMPIEZA", "PERFUMERIA", "FERRETERIA", "BAZAR",
                                "LIBRERIA", "JUGUETERIA", "TEXTIL", "ELECTRICIDAD", "PLOMERIA", "JARDIN"};
    const QStringList marcas = {"AURORA", "BRISA", "CENIT", "DELTA", "ESTELA", "FARO", "GALA", "HORIZONTE",
                                "IRIS", "JADE", "KORA", "LUMEN", "MISTRAL", "NOVA", "OLIVO", "PAMPA"};
    const QStringList nombres = {"Arroz largo fino", "Aceite de girasol", "Detergente", "Jabon de tocador",
                                 "Tornillo autorroscante", "Taza de ceramica", "Cuaderno rayado", "Pelota",
                                 "Remera algodon", "Lampara LED", "Canilla monocomando", "Manguera",
                                 "Yerba mate", "Agua mineral", "Lavandina", "Shampoo", "Martillo",
                                 "Plato playo", "Boligrafo azul", "Rompecabezas"};
    const QStringList medidas = {"500 g", "1 kg", "900 ml", "1,5 l", "x 100", "3/8\"", "grande", "chico",
                                 "T. M", "9 W", "1/2\"", "15 m"};

    // The code is given under two names, since columns the table lacks are dropped; this way
    // either spelling of the key is filled.
    f.fill("V_TA_RUBROS", rubros.size(), [&](int i) {
        return QHash<QString, QVariant>{{"IDRUBRO", codigo(i + 1, 4)}, {"CODIGO", codigo(i + 1, 4)},
                                        {"DESCRIPCION", rubros[i]}, {"NOMBRE", rubros[i]}};
    });
    f.fill("V_TA_TIPOARTICULO", marcas.size(), [&](int i) {
        return QHash<QString, QVariant>{{"IDTIPO", codigo(i + 1, 4)}, {"DESCRIPCION", marcas[i]}};
    });
    const QStringList familias = {"CONSUMO MASIVO", "HOGAR", "CONSTRUCCION", "ESCOLAR", "INDUMENTARIA"};
    f.fill("V_TA_FAMILIAS", familias.size(), [&](int i) {
        return QHash<QString, QVariant>{{"CODIGO", codigo(i + 1, 4)}, {"IDFAMILIA", codigo(i + 1, 4)},
                                        {"DESCRIPCION", familias[i]}};
    });
    f.fill("V_TA_DEPOSITO", 2, [&](int i) {
        return QHash<QString, QVariant>{{"CODIGO", codigo(i + 1, 4)}, {"DESCRIPCION", i == 0 ? "CENTRAL" : "SUCURSAL"}};
    });
    const QStringList unidades = {"UN", "KG", "LT", "MT"};
    f.fill("V_TA_UNIDAD", unidades.size(), [&](int i) {
        return QHash<QString, QVariant>{{"IDUNIDAD", unidades[i]}, {"DESCRIPCION", unidades[i]}};
    });
    const int proveedores = 40;
    // Supplier codes run from P00001 for index 0 to P00040 for index 39. Accounts, suppliers and
    // articles all take them from here, which keeps the references matching.
    auto proveedor = [](int i) { return QString("P%1").arg(i + 1, 5, 10, QChar('0')); };
    f.fill("MA_CUENTAS", proveedores, [&](int i) {
        return QHash<QString, QVariant>{{"CODIGO", proveedor(i)}, {"DESCRIPCION", QString("Proveedor %1 S.A.").arg(i + 1)},
                                        {"RAZON_SOCIAL", QString("Proveedor %1 S.A.").arg(i + 1)}, {"TIPOVISTA", "PR"}};
    });
    f.fill("VT_PROVEEDORES", proveedores, [&](int i) {
        return QHash<QString, QVariant>{{"Codigo", proveedor(i)}, {"razon_social", QString("Proveedor %1 S.A.").arg(i + 1)}};
    });

    // Price lists: the sale lists and one purchase list.
    const QStringList listas = {"LISTA GENERAL", "MAYORISTA", "WEB", "COMPRAS"};
    // The position in the list makes the IDLISTA, 1 to 4, and the price loop at the end counts the
    // same four. Adding a list or moving COMPRAS means changing both places.
    f.fill("V_MA_PRECIOSCAB", listas.size(), [&](int i) {
        return QHash<QString, QVariant>{{"IDLISTA", codigo(i + 1, 4)}, {"NOMBRE", listas[i]},
                                        {"TIPOLISTA", i == 3 ? "C" : "V"},
                                        // A list outside any group has no group name at all.
                                        {"GRUPO", i < 2 ? QVariant("GENERAL") : QVariant()}};
    });

    // Starts at 0 for every article and is filled by the lambda below, for the price lists to use.
    // It needs an article count that is not negative.
    QVector<double> costos(articles);
    f.fill("V_MA_ARTICULOS", articles, [&](int i) {
        // The draw gives 0 to 199999 cents, so costs go from 20.00 to 2019.99.
        const double costo = round2(20 + rnd.bounded(200000) / 100.0);
        costos[i] = costo;
        // The three indexes advance at different speeds to mix the words. Index 25 takes name 5,
        // brand 25 / 7 = 3 and size 25 / 3 = 8: "Taza de ceramica DELTA T. M". The mix starts
        // again every 5040 articles, so descriptions repeat and only the codes identify an
        // article.
        const QString nombre = nombres[i % nombres.size()] + " " + marcas[(i / 7) % marcas.size()] + " " +
                               medidas[(i / 3) % medidas.size()];
        QHash<QString, QVariant> r;
        r["ID"] = i + 1;
        r["IDARTICULO"] = codigo(i + 1, 25);
        r["CODIGO"] = codigo(i + 1, 25);
        r["DESCRIPCION"] = nombre;
        r["IDRUBRO"] = codigo(i % rubros.size() + 1, 4);
        // Same index as the brand in the description, so the two agree.
        r["IDTIPO"] = codigo((i / 7) % marcas.size() + 1, 4);
        // The family follows from the category, so all articles of a category share one. Index 25
        // has category index 1, hence category 2 and family 2.
        r["IDFAMILIA"] = codigo((i % rubros.size()) % familias.size() + 1, 4);
        r["CUENTAPROVEEDOR"] = proveedor(i % proveedores);
        // Every thirteenth article, starting with the first, is sold by KG and the others by UN.
        r["IDUNIDAD"] = unidades[i % 13 == 0 ? 1 : 0];
        r["DEPOSITO"] = codigo(1, 4);
        // Twelve digits before encoding: index 0 gives 779001000000.
        r["CODIGOBARRA"] = CodigoGuardado::Articulo(QString("779%1").arg(1000000 + i, 9, 10, QChar('0')));
        // The supplier's list price (class 1) is the cost; the sale class (3) is the cost with the
        // article's mark-up, the other classes their own mark-ups over the cost.
        const int utilidad = 30 + 5 * (i % 7);
        r["COSTO"] = costo;
        r["UTILIDAD"] = utilidad;
        r["TASAIVA"] = i % 5 == 0 ? 10.5 : 21.0;
        // Fills all eight classes first; the next lines then replace classes 1 and 3. With a cost
        // of 100 and index 2 the mark-up is 40: PRECIO1 is 100, PRECIO2 140, PRECIO3 140 instead
        // of the loop's 150, and PRECIO8 200.
        for (int k = 1; k <= 8; ++k) r[QString("PRECIO%1").arg(k)] = round2(costo * (1.2 + 0.1 * k));
        r["PRECIO1"] = costo;
        r["PRECIO3"] = round2(costo * (1 + utilidad / 100.0));
        // Has to stay after the price assignments, which would otherwise overwrite these zeros.
        if (retail) {
            r["PRECIO2"] = 0.0;
            r["PRECIO3"] = 0.0;
        }
        r["STOCK"] = double(rnd.bounded(500));
        r["PUNTOPEDIDO"] = 10.0;
        r["PUNTOMAXIMO"] = 400.0;
        r["SUSPENDIDO"] = 0;
        // Days stop at 28 so that the date exists in every month: index 25 gives 2026-02-26.
        r["FHALTA"] = QString("2026-%1-%2T09:00:00").arg(1 + i % 12, 2, 10, QChar('0')).arg(1 + i % 28, 2, 10, QChar('0'));
        return r;
    });
    // One row per article and list, 80000 with the default number of articles.
    for (int lista = 1; lista <= 4; ++lista) {
        f.fill("V_MA_PRECIOS", articles, [&](int i) {
            QHash<QString, QVariant> r;
            r["IDLISTA"] = codigo(lista, 4);
            r["TIPOLISTA"] = lista == 4 ? "C" : "V";
            r["IDARTICULO"] = codigo(i + 1, 25);
            // A sale list holds the article's cost and prices its sale class (3) with the list's
            // mark-up (25 % per list), the other classes beside it; the purchase list is the cost.
            const double utilidad = lista == 4 ? 0.0 : 25.0 * lista;
            // A cost of 100 in list 2 has a mark-up of 50, so the base is 150.
            const double base = costos[i] * (1.0 + utilidad / 100.0);
            // Each class lies 5 % of the base from the next, with class 3 as the base itself: a
            // base of 150 gives 135 in class 1 and 187.50 in class 8.
            for (int k = 1; k <= 8; ++k) r[QString("PRECIO%1").arg(k)] = round2(base * (1.0 + 0.05 * (k - 3)));
            r["PRECIO3"] = round2(base);
            r["COSTO"] = costos[i];
            r["UTILIDAD"] = utilidad;
            r["MKTEORICO"] = utilidad;
            return r;
        });
    }
}

} // namespace CatalogoDemo
