#include "CostoArticulo.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

#include <optional>

#include "Breves.h"
#include "DB_Dll.h"
#include "ExtUtil.h"
#include "ModCodigos.h"
#include "ModConfiguracion.h"
#include "ModFechas.h"
#include "ModGlobal.h"
#include "PrecioArticulo.h"
#include "ProgramError.h"
#include "SentenciasPorLote.h"
#include "replication/ModGruposEmp.h"

namespace CostoArticulo {

namespace {

QVariant Monto(const Currency& c) { return QVariant::fromValue(c); }

// An article's code as the database compares it: case and trailing blanks left out.
QString Clave(const QString& codigo)
{
    qsizetype n = codigo.size();
    while (n > 0 && codigo.at(n - 1) == u' ') --n;
    return codigo.left(n).toCaseFolded();
}

DbProvider& Conexion()
{
    DB_Dll& db = ModGlobal::gDB();
    if (!db.gCnn || !db.gCnn->isOpen())
        throw ProgramError(3709, QStringLiteral("La conexion no se puede usar para esta operacion: esta cerrada o no es valida."),
                           QStringLiteral("CostoArticulo"));
    return *db.gCnn;
}

// What the arithmetic reads of an article's row.
struct Articulo {
    QString codigo, cuenta, codigoProveedor, listaProveedor, proveedor;
    Currency tasa;
    bool exento = false;
    bool enListaProveedor = false; // the article has a row in its supplier's own list
    bool compras = false;          // it has purchase rows of its supplier
};

struct Lista {
    qlonglong id = 0;
    QString articulo, idLista, tipo;
    bool conIva = false;
    Currency precio, margen;
};

// A list row's key where the points of sale hold it.
const QStringList kClaveLista{QStringLiteral("IDLISTA"), QStringLiteral("TIPOLISTA"), QStringLiteral("IDARTICULO")};

QString Texto(const Recordset& rs, const char* campo) { return gExtUtil().ValorCampoTexto(rs.field(QLatin1String(campo))); }

// The user a change's rows are written by (the session's where it names none).
QVariant usuarioDe(const Cambio& c) { return c.usuario.isValid() ? c.usuario : QVariant(ModGlobal::gUsuarioSistema); }

// Rows written with these values, journalled with them (their changed columns only).
void anota(const QString& tabla, const QStringList& columnas, const QVector<QVariantList>& filas)
{
    ModGruposEmp::ActualizaGEmpresasFilas(tabla, ModGruposEmp::Operacion::Modificacion, columnas, filas, true);
}

// The article rows of a new cost: the changes that write the same other columns go in one
// statement; one article's is stamped by the server's clock where it writes.
void escribeArticulos(const Ajustes& a, const QVector<Cambio>& cambios, const QVector<Articulo>& articulos,
                      const QVector<bool>& leidos, bool conValores, DbProvider& cnn, QList<SentenciaLote>& lote,
                      const std::function<void(const QString& tabla, const QString& condicion)>& replica)
{
    // The date of the last cost as the embedded engine would stamp it (this station's clock).
    const auto ahora = [] { return QVariant(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))); };
    if (cambios.size() == 1 && leidos.at(0)) {
        const Cambio& c = cambios.at(0);
        QStringList columnas{QStringLiteral("IDARTICULO"), QStringLiteral("COSTO")};
        QVariantList valores{Monto(c.costo)};
        QString sets = QStringLiteral("COSTO = ?");
        if (a.sellaFecha && conValores) {
            sets += QStringLiteral(", FHULTIMOCOSTO = ?");
            valores << ahora();
        } else if (a.sellaFecha) {
            sets += QStringLiteral(", FHULTIMOCOSTO = getDate()");
        }
        if (a.sellaFecha) columnas << QStringLiteral("FHULTIMOCOSTO");
        sets += QStringLiteral(", DESDETRIGGER = ?, USUARIO = ?");
        valores << a.desdeTrigger << usuarioDe(c);
        columnas << QStringLiteral("DESDETRIGGER") << QStringLiteral("USUARIO");
        for (const auto& [columna, valor] : c.articulo) {
            sets += QStringLiteral(", ") + columna + QStringLiteral(" = ?");
            valores << valor;
            columnas << columna.toUpper();
        }
        lote.append({QStringLiteral("UPDATE V_MA_ARTICULOS SET ") + sets + QStringLiteral(" WHERE IDARTICULO = ?"),
                     valores + QVariantList{articulos.at(0).codigo}});
        if (a.articuloEscrito && (conValores || !a.sellaFecha))
            for (qsizetype i = 1; i < columnas.size(); ++i) a.articuloEscrito->append({columnas.at(i), valores.at(i - 1)});
        if (conValores) anota(QStringLiteral("V_MA_ARTICULOS"), columnas, {QVariantList{articulos.at(0).codigo} + valores});
    } else {
        const QVariant fecha = !a.sellaFecha ? QVariant() : conValores ? ahora() : QVariant(ModFechas::FechaServidor());
        QHash<QStringList, QVector<QVariantList>> porColumnas;
        QList<QStringList> orden;
        for (int k = 0; k < cambios.size(); ++k) {
            if (!leidos.at(k)) continue;
            const Cambio& c = cambios.at(k);
            QStringList columnas;
            QVariantList fila{articulos.at(k).codigo, Monto(c.costo)};
            if (a.sellaFecha) fila << fecha;
            fila << a.desdeTrigger << usuarioDe(c);
            for (const auto& [columna, valor] : c.articulo) {
                columnas << columna.toUpper();
                fila << valor;
            }
            if (!porColumnas.contains(columnas)) orden << columnas;
            porColumnas[columnas] << fila;
        }
        for (const QStringList& otras : orden) {
            QStringList asignadas{QStringLiteral("COSTO")};
            if (a.sellaFecha) asignadas << QStringLiteral("FHULTIMOCOSTO");
            asignadas << QStringLiteral("DESDETRIGGER") << QStringLiteral("USUARIO");
            asignadas << otras;
            SentenciasPorLote::Actualiza(cnn, QStringLiteral("V_MA_ARTICULOS"), {QStringLiteral("IDARTICULO")}, asignadas, {},
                                         porColumnas.value(otras), QString(), &lote);
            if (conValores) anota(QStringLiteral("V_MA_ARTICULOS"), QStringList{QStringLiteral("IDARTICULO")} + asignadas,
                                  porColumnas.value(otras));
        }
    }
    if (!conValores)
        for (int k = 0; k < cambios.size(); ++k)
            if (leidos.at(k))
                replica(QStringLiteral("V_MA_ARTICULOS"), QStringLiteral("IDARTICULO = ") + Q(articulos.at(k).codigo));
}

} // namespace

Ajustes Configurados()
{
    const ExtUtil& u = gExtUtil();
    return ConClaseVenta(int(u.ValorDouble(ModConfiguracion::Cfg(QStringLiteral("ClasePrecioVenta")).trimmed())),
                         int(u.ValorCurrency(ModConfiguracion::Cfg(QStringLiteral("CantidadDecimalesArticulos"))).toDouble()));
}

Ajustes ConClaseVenta(int ClaseVenta, int DecimalesArticulos)
{
    Ajustes a;
    if (ClaseVenta >= 1 && ClaseVenta <= 8) a.claseVenta = ClaseVenta;
    a.decimalesSinIva = a.decimalesMargen = PrecioArticulo::Decimales(DecimalesArticulos);
    return a;
}

Currency MargenLista(const Ajustes& a, const Currency& precio, const Currency& costo, bool conIva, const Currency& tasaArticulo,
                     bool exento)
{
    const PrecioArticulo::Iva iva = PrecioArticulo::IvaDe(conIva, exento, tasaArticulo);
    return PrecioArticulo::Margen(precio, costo, iva, a.decimalesSinIva).round(a.decimalesMargen, Currency::Rounding::HalfEven);
}

Currency MargenLista(const Currency& precio, const Currency& costo, const PrecioArticulo::Iva& iva, int decimales)
{
    return PrecioArticulo::Margen(precio, costo, iva, decimales).round(decimales, Currency::Rounding::HalfEven);
}

QVector<ListaEscrita> Escribe(const Ajustes& a, const Cambio& cambio) { return Escribe(a, QVector<Cambio>{cambio}); }

QVector<ListaEscrita> Escribe(const Ajustes& a, QVector<Cambio> cambios)
{
    QVector<ListaEscrita> escritas;
    if (cambios.isEmpty()) return escritas;
    // Every write goes in one request, after the read.
    QList<SentenciaLote> lote;
    DbProvider& cnn = Conexion();
    const QString precioVenta = QStringLiteral("PRECIO%1").arg(a.claseVenta);

    // The articles with their sale lists and their supplier's purchase rows (those of the
    // article's supplier or of none), read once inside the caller's transaction (its write lock
    // held), so that what is worked from is what is stored.
    QStringList codigos;
    QHash<QString, int> indice;
    for (int k = 0; k < cambios.size(); ++k) {
        codigos << cambios.at(k).idArticulo;
        indice.insert(Clave(cambios.at(k).idArticulo), k);
    }
    QVector<Articulo> articulos(cambios.size());
    QVector<bool> leidos(cambios.size(), false);
    QVector<QVector<Lista>> listas(cambios.size());
    QVector<QVariantList> compras;
    // Each purchase row's key (its list, list type and article), in the order of `compras`.
    QVector<QVariantList> clavesCompras;
    for (const RecordsetPtr& rs : SentenciasPorLote::Lee(
             cnn,
             QStringLiteral("SELECT a.*") + a.leeTambien +
                 QStringLiteral(", v.idLista AS TV_LISTAPROV, v.razon_social AS TV_PROVEEDOR, p.ID AS TV_ID, "
                                "p.TIPOLISTA AS TV_TIPO, p.IDLISTA AS TV_LISTA, p.CONIVA AS TV_CONIVA, p.UTILIDAD AS TV_UTILIDAD, p.") +
                 precioVenta +
                 QStringLiteral(" AS TV_VENTA FROM V_MA_ARTICULOS a LEFT JOIN VT_PROVEEDORES v ON v.Codigo = a.CUENTAPROVEEDOR "
                                "LEFT JOIN V_MA_PRECIOS p ON p.IDARTICULO = a.IDARTICULO AND (p.TIPOLISTA = 'V' OR (p.TIPOLISTA = 'C' "
                                "AND (p.CUENTAPROVEEDOR IS NULL OR p.CUENTAPROVEEDOR = '' OR p.CUENTAPROVEEDOR = a.CUENTAPROVEEDOR))) "
                                "WHERE a.IDARTICULO IN (%VALORES%)"),
             codigos))
        for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
            const auto it = indice.constFind(Clave(rs->field(QStringLiteral("IDARTICULO")).toString()));
            if (it == indice.constEnd()) continue;
            const int k = it.value();
            Articulo& art = articulos[k];
            if (!leidos.at(k)) {
                art.codigo = rs->field(QStringLiteral("IDARTICULO")).toString();
                art.cuenta = Texto(*rs, "CUENTAPROVEEDOR").trimmed();
                art.codigoProveedor = Texto(*rs, "CODIGOARTPROVEEDOR").trimmed();
                art.listaProveedor = Texto(*rs, "TV_LISTAPROV").trimmed();
                art.proveedor = Texto(*rs, "TV_PROVEEDOR").trimmed();
                PrecioArticulo::IvaArticulo(rs->field(QStringLiteral("TASAIVA")), rs->field(QStringLiteral("EXENTO")), art.tasa,
                                            art.exento);
                // The road's follow-up of the cost on the article's own row, from the row as stored.
                if (a.sigue) a.sigue(*rs, cambios[k]);
                // A rate or exemption the article takes with its cost is the one its lists carry.
                for (const auto& [columna, valor] : cambios.at(k).articulo) {
                    if (columna.compare(QLatin1String("TASAIVA"), Qt::CaseInsensitive) == 0)
                        art.tasa = Currency::fromVariant(valor);
                    else if (columna.compare(QLatin1String("EXENTO"), Qt::CaseInsensitive) == 0)
                        art.exento = gExtUtil().ValorDouble(valor) != 0;
                }
                leidos[k] = true;
            }
            const QVariant id = rs->field(QStringLiteral("TV_ID"));
            if (id.isNull()) continue;
            if (Texto(*rs, "TV_TIPO").compare(QLatin1String("C"), Qt::CaseInsensitive) == 0) {
                if (Texto(*rs, "TV_LISTA").trimmed().compare(art.listaProveedor, Qt::CaseInsensitive) == 0)
                    art.enListaProveedor = true;
                art.compras = true;
                compras << QVariantList{id, Monto(cambios.at(k).costo), usuarioDe(cambios.at(k))};
                clavesCompras << QVariantList{rs->field(QStringLiteral("TV_LISTA")), rs->field(QStringLiteral("TV_TIPO")), art.codigo};
                continue;
            }
            Lista l;
            l.id = id.toLongLong();
            l.articulo = art.codigo;
            l.idLista = rs->field(QStringLiteral("TV_LISTA")).toString();
            l.tipo = rs->field(QStringLiteral("TV_TIPO")).toString();
            l.conIva = gExtUtil().ValorLong(rs->field(QStringLiteral("TV_CONIVA"))) != 0;
            l.precio = Currency::fromVariant(rs->field(QStringLiteral("TV_VENTA")));
            l.margen = Currency::fromVariant(rs->field(QStringLiteral("TV_UTILIDAD")));
            listas[k].push_back(l);
        }

    auto replica = [&](const QString& tabla, const QString& condicion) {
        if (a.replicas) a.replicas->append({tabla, condicion});
        else Journaliza({{tabla, condicion}});
    };
    // Where the routine journals its own rows and the engine's clock is this station's (an embedded
    // database), the rows go into the journal with the values they were written with, only the
    // columns written: nothing is read again at the commit, and a point of sale is sent what changed.
    // The date of the last cost is then stamped here, as the engine's own would stamp it.
    const bool conValores = !a.replicas && cnn.targetIsSqlite();
    std::optional<Currency> general;
    auto ivaDe = [&](const Articulo& art, bool conIva) {
        if (!general && conIva && !art.exento && art.tasa.isZero()) general = PrecioArticulo::TasaGeneral();
        return PrecioArticulo::IvaDe(conIva, art.exento, art.tasa, general.value_or(Currency()));
    };

    if (a.escribeArticulo) escribeArticulos(a, cambios, articulos, leidos, conValores, cnn, lote, replica);

    // Every sale list: its cost, and its margin or its price worked again by the road's rule.
    const QString trabajada = a.listas == Listas::ConservanPrecio ? QStringLiteral("UTILIDAD") : precioVenta;
    QHash<QStringList, QVector<QVariantList>> porColumnas;
    // The same rows by the key the points of sale know them by (their IDs are the main database's own).
    QHash<QStringList, QVector<QVariantList>> porClave;
    QList<QStringList> orden;
    for (int k = 0; k < cambios.size(); ++k) {
        const Cambio& c = cambios.at(k);
        for (Lista& l : listas[k]) {
            const PrecioArticulo::Iva iva = ivaDe(articulos.at(k), l.conIva);
            if (a.listas == Listas::ConservanPrecio)
                l.margen = PrecioArticulo::Margen(l.precio, c.costo, iva, a.decimalesSinIva)
                               .round(a.decimalesMargen, Currency::Rounding::HalfEven);
            else
                l.precio = PrecioArticulo::Precio(c.costo, l.margen, iva).round(a.decimalesPrecio, Currency::Rounding::HalfEven);
            QStringList columnas;
            QVariantList fila{l.id, Monto(c.costo), Monto(a.listas == Listas::ConservanPrecio ? l.margen : l.precio),
                              a.desdeTrigger, usuarioDe(c)};
            for (const auto& [columna, valor] : c.listas) {
                columnas << columna.toUpper();
                fila << valor;
            }
            if (!porColumnas.contains(columnas)) orden << columnas;
            if (conValores) porClave[columnas] << QVariantList{l.idLista, l.tipo, l.articulo} + fila.mid(1);
            porColumnas[columnas] << fila;
            escritas.push_back({l.articulo, l.idLista, l.id, l.precio, l.margen, c.costo});
        }
    }
    for (const QStringList& otras : orden) {
        QStringList asignadas{QStringLiteral("COSTO"), trabajada, QStringLiteral("DESDETRIGGER"), QStringLiteral("USUARIO")};
        asignadas << otras;
        SentenciasPorLote::Actualiza(cnn, QStringLiteral("V_MA_PRECIOS"), {QStringLiteral("ID")}, asignadas, {},
                                     porColumnas.value(otras), QString(), &lote);
        if (conValores) anota(QStringLiteral("V_MA_PRECIOS"), kClaveLista + asignadas, porClave.value(otras));
    }

    // The supplier's purchase rows take the cost; where the supplier has a list of its own and the
    // article has no row there, it gets one.
    QVector<bool> nuevaCompra(cambios.size(), false);
    if (a.listaProveedor) {
        if (!compras.isEmpty()) {
            SentenciasPorLote::Actualiza(cnn, QStringLiteral("V_MA_PRECIOS"), {QStringLiteral("ID")},
                                         {QStringLiteral("COSTO"), QStringLiteral("USUARIO")}, {}, compras, QString(), &lote);
            if (conValores) {
                QVector<QVariantList> filas;
                for (qsizetype j = 0; j < compras.size(); ++j) filas << clavesCompras.at(j) + compras.at(j).mid(1);
                anota(QStringLiteral("V_MA_PRECIOS"), kClaveLista + QStringList{QStringLiteral("COSTO"), QStringLiteral("USUARIO")},
                      filas);
            }
        }
        for (int k = 0; k < cambios.size(); ++k) {
            const Articulo& art = articulos.at(k);
            if (!leidos.at(k) || art.listaProveedor.isEmpty() || art.enListaProveedor) continue;
            const QString fila = ModCodigos::FilaListaProveedor(art.listaProveedor, art.proveedor, art.codigo,
                                                                cambios.at(k).costo.toString(), QStringLiteral("1"), art.cuenta,
                                                                art.codigoProveedor);
            if (!fila.trimmed().isEmpty()) {
                SentenciaLote l;
                l.sql = fila;
                l.texto = true;
                lote.append(l);
                nuevaCompra[k] = true;
            }
        }
    }
    cnn.enviaLote(lote, false, false);
    // Otherwise the points of sale take each article's lists (named by a plain equality, their rows
    // go with the entry) as they stand at the commit; so does one that got a new purchase row.
    for (int k = 0; k < cambios.size(); ++k)
        if (leidos.at(k) && (conValores ? nuevaCompra.at(k)
                                         : (!listas.at(k).isEmpty() || (a.listaProveedor && (articulos.at(k).compras ||
                                                                                              !articulos.at(k).listaProveedor.isEmpty())))))
            replica(QStringLiteral("V_MA_PRECIOS"), QStringLiteral("IDARTICULO = ") + Q(articulos.at(k).codigo));
    return escritas;
}

void Journaliza(const QVector<QPair<QString, QString>>& replicas)
{
    for (const auto& [tabla, condicion] : replicas)
        ModGruposEmp::ActualizaGEmpresas(tabla, ModGruposEmp::Operacion::Modificacion,
                                         ModGruposEmp::ClaveCambio::Donde(condicion));
}

} // namespace CostoArticulo
