#include "RT_ARTICULOS.h"

#include <QCoreApplication>

#include <utility>

#include "Breves.h"
#include "CfgMasUsadas.h"
#include "Conversions.h"
#include "DB_Dll.h"
#include "ExtUtil.h"
#include "HttpClient.h"
#include "JSON.h"
#include "ModConfiguracion.h"
#include "ModCotizacion.h"
#include "ModFormato.h"
#include "ModGlobal.h"
#include "replication/ModGruposEmp.h"
#include "ModSQL.h"
#include "CostoArticulo.h"
#include "ModBorrador.h"
#include "PrecioArticulo.h"
#include "Operator.h"
#include "Stock.h"

namespace RT_ARTICULOS {

namespace {

DB_Dll& Db() { return ModGlobal::gDB(); }
QString Ajusta(const QString& s, int largo) { return gExtUtil().LimitaLargo(s, largo); }
QString Campo(const RecordsetPtr& rs, const QString& nombre)
{
    return gExtUtil().ValorCampoTexto(rs->field(nombre));
}
bool Flag(const char* clave) { return ModConfiguracion::Cfg(QString::fromLatin1(clave)) == QLatin1String("SI"); }

// Steps of a routine under the central error treatment: retry runs the step again, ignore goes
// on (true), any other answer leaves (false).
template <class F> bool Paso(const QString& rutina, bool central, F&& f)
{
    for (;;) {
        try {
            f();
            return true;
        } catch (...) {
            const ProgramError e = ToProgramError(std::current_exception(), rutina);
            const int r = central ? gExtUtil().TratamientoErrores(e, MsgBoxStyle::AbortRetryIgnore | MsgBoxStyle::Critical,
                                                                   rutina)
                                  : Db().TratamientoErrores(e, 18, rutina);
            if (r == MsgBoxResult::Retry) continue;
            return r == MsgBoxResult::Ignore;
        }
    }
}

QString Fijo(const QString& s, int ancho) { return s.leftJustified(ancho, ' ', true); }

NumeracionHook& Numeracion()
{
    static NumeracionHook h;
    return h;
}
CostoArticuloHook& CostoArticulo()
{
    static CostoArticuloHook h;
    return h;
}
ReplicaHook& Replica()
{
    static ReplicaHook h;
    return h;
}
HttpClient::Timeouts& TiemposWS()
{
    static HttpClient::Timeouts t;
    return t;
}

// Family levels: the running totals of FLIA_NIVEL1..6 (the length of a code of each level).
QVector<int> NivelesFamilia()
{
    QVector<int> totales;
    int total = 0;
    for (int i = 1; i <= 6; ++i) {
        const int n = int(Rt::Val(ModConfiguracion::Cfg(QStringLiteral("FLIA_NIVEL%1").arg(i))));
        if (n <= 0) break;
        total += n;
        totales << total;
    }
    return totales;
}

// The parent of a family code: the code cut to the level above the one its length matches.
QString FamiliaPadre(const QString& familia, const QVector<int>& niveles)
{
    const int i = niveles.indexOf(int(familia.size()));
    if (i <= 0) return QString();
    return familia.left(niveles[i - 1]);
}

} // namespace

NumeracionHook SetNumeracionHook(NumeracionHook hook) { return std::exchange(Numeracion(), std::move(hook)); }
CostoArticuloHook SetCostoArticuloHook(CostoArticuloHook hook) { return std::exchange(CostoArticulo(), std::move(hook)); }
ReplicaHook SetReplicaHook(ReplicaHook hook) { return std::exchange(Replica(), std::move(hook)); }
void SetTiemposWS(const HttpClient::Timeouts& t) { TiemposWS() = t; }

void Reset()
{
    Numeracion() = {};
    CostoArticulo() = {};
    Replica() = {};
    TiemposWS() = HttpClient::Timeouts();
}

QString UnidadArticulo(const QString& IdArticulo)
{
    RecordsetPtr rs;
    Db().AbrirRecordset(QStringLiteral("SELECT IDUNIDAD FROM V_MA_ARTICULOS WHERE IDARTICULO = ") +
                            Q(Ajusta(IdArticulo, 25)),
                        rs);
    QString unidad;
    if (rs && rs->isOpen() && !rs->eof()) unidad = Campo(rs, QStringLiteral("IdUnidad")).trimmed();
    Db().CierraRecordset(rs);
    return unidad;
}

// ---- stock vouchers, lots and inputs --------------------------------------------------------------

QVariant AsignarNumeroComprobante(const QString& TC, const QString& Sucursal, const QString& Letra)
{
    const QString rutina = QStringLiteral("AsignarNumeroComprobante");
    QString numero;
    QVariant resultado;
    Paso(rutina, false, [&] {
        numero = Numeracion() ? Numeracion()(TC, Sucursal, Letra, true, ModCfgMasUsadas::gUNegocio)
                              : QStringLiteral("00000001");
        RecordsetPtr rs;
        Db().AbrirRecordset(QStringLiteral("SELECT TC FROM V_MV_STOCK with(nolock) WHERE TC = ") + Q(TC) +
                                QStringLiteral(" AND IDCOMPROBANTE = ") + Q(Sucursal + numero + Letra),
                            rs);
        const bool usado = rs && rs->isOpen() && !rs->eof();
        Db().CierraRecordset(rs);
        if (usado) {
            Db().AbrirRecordset(QStringLiteral("SELECT MAX(IDCOMPROBANTE) AS ULTIMO FROM V_MV_STOCK with(nolock) WHERE TC = ") +
                                    Q(TC) + QStringLiteral(" AND SUBSTRING(IDCOMPROBANTE, 1, 4) = ") + Q(Sucursal) +
                                    QStringLiteral(" AND SUBSTRING(IDCOMPROBANTE, 13, 1) = ") + Q(Letra),
                                rs);
            QString ultimo;
            if (rs && rs->isOpen() && !rs->eof()) ultimo = Campo(rs, QStringLiteral("ULTIMO"));
            Db().CierraRecordset(rs);
            if (ultimo.isEmpty()) {
                numero = QStringLiteral("00000001");
            } else {
                const qlonglong siguiente = ultimo.mid(4, 8).toLongLong() + 1;
                // Past 99999999 the identifier would no longer fit its 13 characters.
                if (siguiente > 99999999)
                    throw ProgramError(ErrNumber::Overflow,
                                       QStringLiteral("Numeracion agotada para el comprobante ") + TC.trimmed());
                numero = QStringLiteral("%1").arg(siguiente, 8, 10, QLatin1Char('0'));
            }
        }
        resultado = Sucursal + numero + Letra;
    });
    return resultado;
}

bool ArticuloTieneLotes(QString IdArticulo, const QString& IdDeposito, QVector<LoteAsignado>& Lotes, double Cantidad)
{
    if (IdDeposito.trimmed().compare(QLatin1String("ELDELGRID"), Qt::CaseInsensitive) == 0) return false;
    bool resultado = false;
    Paso(QStringLiteral("ArticuloTieneLotes"), false, [&] {
        RecordsetPtr rs;
        Db().AbrirRecordset(QStringLiteral("SELECT * FROM STK_SERIES_Y_LOTES WHERE IdArticulo = ") +
                                Q(Ajusta(IdArticulo, 25)) + QStringLiteral(" AND CANTIDAD > 0 AND IDDEPOSITO = ") +
                                Q(Ajusta(IdDeposito.trimmed(), 4)) +
                                QStringLiteral(" AND NROLOTE IS NOT NULL ORDER BY NROLOTE"),
                            rs);
        Lotes = QVector<LoteAsignado>(1);
        double tomado = 0;
        resultado = rs && rs->isOpen() && !rs->eof();
        if (resultado) {
            for (; !rs->eof(); rs->moveNext()) {
                LoteAsignado& l = Lotes.last();
                l.NroLote = Fijo(Campo(rs, QStringLiteral("NroLote")), 25);
                l.Unidad = Fijo(QString(), 4);
                double q = gExtUtil().ValorDouble(gExtUtil().ValorCampo(rs->field(QStringLiteral("Cantidad"))));
                if (tomado + q > Cantidad) {
                    q = Cantidad - tomado;
                    tomado = Cantidad;
                    l.Cantidad = q;
                    break;
                }
                tomado += q;
                l.Cantidad = q;
                Lotes.append(LoteAsignado());
            }
        } else {
            Lotes.first() = LoteAsignado{QString(), Fijo(QString(), 4), Cantidad};
        }
        if (Cantidad > tomado) Lotes.append(LoteAsignado{QString(), Fijo(QString(), 4), Cantidad - tomado});
        Db().CierraRecordset(rs);
    });
    return resultado;
}

bool IdArticuloTieneInsumos(QString IdArticulo, QVector<LoteAsignado>& Insumos, bool SoloVerificar)
{
    bool resultado = false;
    Paso(QStringLiteral("IdArticuloTieneInsumos"), false, [&] {
        RecordsetPtr rs;
        Db().AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_INSUMOS with(nolock) WHERE IDARTICULO = ") +
                                Q(Ajusta(IdArticulo.trimmed(), 25)),
                            rs);
        Insumos = QVector<LoteAsignado>(1);
        resultado = rs && rs->isOpen() && !rs->eof();
        if (resultado && !SoloVerificar) {
            for (; !rs->eof(); rs->moveNext()) {
                LoteAsignado& l = Insumos.last();
                l.NroLote = Fijo(Campo(rs, QStringLiteral("IdArticuloInsumo")), 25);
                l.Unidad = Fijo(Campo(rs, QStringLiteral("IdUnidadInsumo")), 4);
                l.Cantidad = gExtUtil().ValorDouble(gExtUtil().ValorCampo(rs->field(QStringLiteral("Cantidad"))));
                Insumos.append(LoteAsignado());
            }
        }
        Db().CierraRecordset(rs);
    });
    return resultado;
}

// ---- warehouse positions ----------------------------------------------------------------------------

void ObtienePosicionesArticulo(const QString& IdArticulo, QString& IdDeposito, QStringList& Posiciones,
                               const QString& PosicionExcluida)
{
    const QString rutina = QStringLiteral("Abrir Recordset");
    Posiciones = QStringList{QString()};
    bool encontrado = false;

    auto agrega = [&](const QString& sql, bool marca) {
        RecordsetPtr rs;
        Db().AbrirRecordset(sql, rs);
        for (; rs && rs->isOpen() && !rs->eof(); rs->moveNext()) {
            const QString pos = Campo(rs, QStringLiteral("idposicion"));
            if (pos == PosicionExcluida.trimmed() || ModSQL::PosicionEnArray(Posiciones, pos, 0) != -1) continue;
            Posiciones.insert(Posiciones.size() - 1, pos);
            if (marca) encontrado = true;
        }
        Db().CierraRecordset(rs);
    };
    auto busca = [&](const QString& condicion) {
        agrega(QStringLiteral("SELECT idposicion FROM ma_posiciones WHERE ") + condicion +
                   QStringLiteral(" AND idDeposito = ") + Q(IdDeposito) +
                   QStringLiteral(" ORDER BY ordeningreso, idposicion"),
               true);
    };

    if (!Paso(rutina, true, [&] {
            if (!IdDeposito.trimmed().isEmpty()) return;
            RecordsetPtr rs;
            Db().AbrirRecordset(QStringLiteral("SELECT IdDeposito FROM ma_posiciones"), rs);
            if (rs && rs->isOpen() && !rs->eof()) IdDeposito = Campo(rs, QStringLiteral("IdDeposito"));
            Db().CierraRecordset(rs);
        }))
        return;
    IdDeposito = Ajusta(IdDeposito, 4);

    QString codigo, familia, tipo, rubro;
    bool existe = false;
    if (!Paso(rutina, true, [&] {
            RecordsetPtr rs;
            existe = Db().ExisteEnTabla(QStringLiteral("V_MA_ARTICULOS"), IdArticulo.trimmed(),
                                        QStringLiteral("IdArticulo"), &rs, 8);
            if (existe && rs && !rs->eof()) {
                auto lee = [&](const char* c) {
                    return rs->hasField(QString::fromLatin1(c)) ? Campo(rs, QString::fromLatin1(c)).trimmed() : QString();
                };
                codigo = gExtUtil().ValorCampoTexto(rs->field(QStringLiteral("IdArticulo")));
                familia = lee("IdFamilia");
                tipo = lee("idTipo");
                rubro = lee("idRubro");
            }
            Db().CierraRecordset(rs);
        }))
        return;
    if (!existe) return;

    const bool sigue =
        Paso(rutina, true, [&] { busca(QStringLiteral("ma_posiciones.IdArticulo = ") + Q(Ajusta(codigo, 25))); }) &&
        Paso(rutina, true, [&] { busca(QStringLiteral("LTRIM(RTRIM(IdFamilia)) = ") + Q(familia)); }) &&
        Paso(rutina, true, [&] {
            const QVector<int> niveles = NivelesFamilia();
            for (QString f = FamiliaPadre(familia, niveles); !f.isEmpty(); f = FamiliaPadre(f, niveles))
                busca(QStringLiteral("LTRIM(RTRIM(IdFamilia)) = ") + Q(f.trimmed()));
        }) &&
        Paso(rutina, true, [&] { busca(QStringLiteral("LTRIM(RTRIM(IdTipo)) = ") + Q(tipo)); }) &&
        Paso(rutina, true, [&] { busca(QStringLiteral("LTRIM(RTRIM(IdRubro)) = ") + Q(rubro)); });
    if (!sigue || encontrado) return;
    Paso(rutina, true, [&] {
        agrega(QStringLiteral("SELECT idposicion, idunidad, capacidad FROM ma_posiciones WHERE idDeposito = ") +
                   Q(IdDeposito) +
                   QStringLiteral(" AND idarticulo IS NULL AND idtipo IS NULL AND idrubro IS NULL AND idfamilia IS NULL"
                                  " AND TITULO = 0 ORDER BY ordeningreso, idposicion"),
               false);
    });
}

// ---- article web service ------------------------------------------------------------------------------

QString ObtieneDescripcionWS(const QString& Codigo)
{
    try {
        if (ModConfiguracion::Cfg(QStringLiteral("ArticulosPermitealtaAutomatica")) != QLatin1String("SI")) return QString();
        const QString codigo = Codigo.trimmed();
        if (codigo.size() < 8) return QString();
        const QString prefijo = ModConfiguracion::Cfg(QStringLiteral("WSArticulos")).trimmed();
        if (prefijo.isEmpty()) return QString();
        const HttpClient::Response r =
            HttpClient::Get(prefijo + HttpClient::EscapaParteUrl(codigo), {}, TiemposWS());
        if (!r.ok) return QString();
        QString texto = r.text();
        texto.remove('[').remove(']');
        const JsonValue json = JSON::ParseJson(texto);
        if (texto.trimmed().isEmpty()) return QString();
        const QString descripcion = json.item(QStringLiteral("descripcion")).toText();
        return descripcion.trimmed().isEmpty() ? QString() : descripcion;
    } catch (...) {
        return QString(); // every failure ends in an empty description, without a message
    }
}

// ---- cost propagation -----------------------------------------------------------------------------------

namespace {

struct ConfigCostos {
    QString clase;   // supplier-list price class "1".."8", empty for none
    bool borrador = false;
    bool respetarMkup = false;
    CostoArticulo::Ajustes listas; // the lists' sale class and rule
};

ConfigCostos LeeConfigCostos()
{
    ConfigCostos c;
    const bool retail = Flag("RETAIL");
    c.clase = ModConfiguracion::Cfg(QStringLiteral("ClasePrecioListaProv")).trimmed();
    if (c.clase.isEmpty() && retail) c.clase = QStringLiteral("1");
    // The class names a column: only the eight price classes can be written.
    if (!(c.clase.size() == 1 && c.clase[0] >= '1' && c.clase[0] <= '8')) c.clase.clear();
    c.borrador = Articulos::BorradorActivo();
    c.respetarMkup = Flag("RespetarMKUP");
    c.listas = CostoArticulo::Configurados();
    return c;
}

} // namespace

Currency PrecioEnMoneda(const Recordset& Articulo, int Clase, const QString& Moneda)
{
    const QString columna = Clase <= 0 || Clase > 8 ? QStringLiteral("COSTO") : QStringLiteral("PRECIO%1").arg(Clase);
    const Currency precio = Articulo.hasField(columna) ? gExtUtil().ValorCurrency(Articulo.field(columna)) : Currency();
    if (!ModCfgMasUsadas::gUsaMultiplesMonedas || !Articulo.hasField(QStringLiteral("MONEDA"))) return precio;
    // Currency 1 for none; a rate is the price of one unit of the currency in currency 1.
    auto numero = [](const QString& m) {
        const QString t = m.trimmed();
        return t.isEmpty() || t == QLatin1String("0") ? QStringLiteral("1") : t;
    };
    const QString origen = numero(gExtUtil().ValorCampoTexto(Articulo.field(QStringLiteral("MONEDA")))), destino = numero(Moneda);
    if (origen == destino) return precio;
    Currency importe = precio * ModCotizacion::Cotizacion(origen);
    if (destino != QLatin1String("1")) {
        const Currency cotizacion = ModCotizacion::Cotizacion(destino);
        if (!cotizacion.isZero()) importe = importe / cotizacion;
    }
    return importe;
}

Currency CostoDeArticulo(const QString& articulo, const QString& moneda)
{
    if (CostoArticulo()) return CostoArticulo()(articulo, moneda);
    RecordsetPtr rs;
    Db().AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_ARTICULOS WHERE IDARTICULO = ") + Q(Ajusta(articulo, 25)), rs);
    const Currency costo = rs && rs->isOpen() && !rs->eof() ? PrecioEnMoneda(*rs, 0, moneda) : Currency();
    Db().CierraRecordset(rs);
    return costo;
}

namespace {

// One run of the cost roll-up: everything it writes lands in one transaction of the main
// connection; what it has to tell the operator, and what the points of sale get, wait for its end.
struct CorridaCostos {
    ConfigCostos cfg;
    // The window's progress bar, moved through its properties: the rule needs no widget of its own.
    QObject* barra = nullptr;
    QStringList avisos;                          // shown once the transaction has ended
    QVector<QPair<QString, QString>> replicas;   // table and condition, sent after the commit
};

// The cost of one recipe line, rounded to the session's amount decimals.
Currency CostoLinea(CorridaCostos& c, const QString& insumo, double cantidad, const QString& unidad, const QString& moneda)
{
    RecordsetPtr rs;
    Db().AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_ARTICULOS WHERE IDARTICULO = ") + Q(Ajusta(insumo, 25)), rs);
    const bool existe = rs && rs->isOpen() && !rs->eof();
    const QString propia = existe ? Campo(rs, QStringLiteral("IdUnidad")).trimmed() : QString();
    Db().CierraRecordset(rs);
    if (!existe) return Currency();
    const Currency costo = CostoDeArticulo(insumo, moneda);
    Currency porUnidad = costo;
    if (propia != unidad.trimmed()) {
        QString op, referencia;
        double coef = 0;
        bool sinUnidad = false;
        if (!Stock::IdArticuloTieneEquivalencias(insumo, unidad, op, referencia, coef, sinUnidad)) {
            c.avisos << QStringLiteral("No tiene equivalencia informada");
            return Currency();
        }
        porUnidad = Stock::AplicaCoeficiente(costo, op, coef);
    }
    const Currency linea = Currency::fromDouble(porUnidad.toDouble() * cantidad, Currency::Rounding::HalfEven);
    return PrecioArticulo::ADecimales(linea, -1);
}

void GrabaBorrador(CorridaCostos& c, const QString& articulo, const RecordsetPtr& fila, const Currency& costo,
                   const QString& columnaVenta, const Currency& precio)
{
    const QString lista = Ajusta(Campo(fila, QStringLiteral("idLista")).trimmed(), 4);
    const QString condicion = QStringLiteral("IDARTICULO = ") + Q(articulo) + QStringLiteral(" AND TIPOLISTA = 'V' AND idlista = ") +
                              Q(lista);
    RecordsetPtr rs;
    Db().AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_PRECIOS_BORRADOR WHERE ") + condicion, rs, nullptr, 2, 3);
    if (!rs || !rs->isOpen()) throw Db().UltimoError;
    if (rs->eof()) rs->addNew();
    rs->setField(QStringLiteral("idLista"), lista);
    rs->setField(QStringLiteral("Nombre"),
                 Db().DatosTabla(QStringLiteral("V_MA_PRECIOSCAB"), lista, QStringLiteral("NOMBRE"), QStringLiteral("IDLISTA"), 8,
                                 QStringLiteral("TIPOLISTA = 'V'"), true)
                     .toString());
    rs->setField(QStringLiteral("IdArticulo"), articulo);
    rs->setField(QStringLiteral("Costo"), costo.toVariant());
    rs->setField(columnaVenta, precio.toVariant());
    rs->setField(QStringLiteral("desdetrigger"), 0);
    rs->setField(QStringLiteral("TipoLista"), QStringLiteral("V"));
    rs->setField(QStringLiteral("Usuario"), ModGlobal::gUsuarioSistema);
    // Inside the roll-up's transaction: the draft row and what the points of sale are to receive
    // of it (journalled with the roll-up's other changes) land together.
    rs->update();
    Db().CierraRecordset(rs);
    c.replicas.append({QStringLiteral("V_MA_PRECIOS_BORRADOR"), condicion});
}

// Re-costs one composed article (nothing is written when it has no recipe rows).
void ReCostea(CorridaCostos& c, const QString& compuesto, const QString& insumo, const QString& moneda)
{
    const ConfigCostos& cfg = c.cfg;
    const QString a = Ajusta(compuesto.trimmed(), 25);
    Currency costo;
    RecordsetPtr rs;
    Db().AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_INSUMOS with(nolock) WHERE idarticulo = ") + Q(a), rs);
    struct Linea {
        QString insumo, unidad;
        double cantidad;
    };
    QVector<Linea> lineas;
    for (; rs && rs->isOpen() && !rs->eof(); rs->moveNext())
        lineas << Linea{Campo(rs, QStringLiteral("IdArticuloInsumo")), Campo(rs, QStringLiteral("IdUnidadInsumo")),
                        gExtUtil().ValorDouble(rs->field(QStringLiteral("Cantidad")))};
    Db().CierraRecordset(rs);
    if (lineas.isEmpty()) return;
    for (const Linea& l : lineas) costo += CostoLinea(c, l.insumo, l.cantidad, l.unidad, moneda);

    // Labour: task time in hours times the task's hourly cost.
    Currency manoDeObra;
    Db().AbrirRecordset(QStringLiteral("SELECT V_MA_INSUMOSTAREAS.Minutos, V_MA_INSUMOSTAREAS.Segundos, V_TA_Tareas.ValorCosto"
                                       " FROM V_MA_INSUMOSTAREAS INNER JOIN V_TA_Tareas ON V_MA_INSUMOSTAREAS.IdTarea ="
                                       " V_TA_Tareas.IdTarea WHERE V_MA_INSUMOSTAREAS.IDARTICULO = ") +
                            Q(a),
                        rs);
    for (; rs && rs->isOpen() && !rs->eof(); rs->moveNext()) {
        Currency minutos = gExtUtil().ValorCurrency(rs->field(QStringLiteral("Minutos")));
        const int segundos = int(gExtUtil().ValorLong(rs->field(QStringLiteral("Segundos"))));
        const Currency horas = ConvierteTiempoAHoras(minutos, segundos);
        manoDeObra += gExtUtil().ValorCurrency(rs->field(QStringLiteral("ValorCosto"))) * horas;
    }
    Db().CierraRecordset(rs);
    costo += manoDeObra;

    // The automatic note never replaces what the operator wrote: only an empty note or an earlier
    // automatic one is rewritten. The supplier-list class takes the cost too.
    const QString nota = QStringLiteral("CAMBIA COSTO ") + insumo.trimmed();
    auto otras = [&](const Recordset& articulo, QList<QPair<QString, QVariant>>& columnas) {
        if (cfg.clase.isEmpty()) return;
        const QString actual = gExtUtil().ValorCampoTexto(articulo.field(QStringLiteral("OBSERVACIONES"))).trimmed();
        if (actual.isEmpty() || actual.startsWith(QLatin1String("CAMBIA COSTO "), Qt::CaseInsensitive))
            columnas.append({QStringLiteral("OBSERVACIONES"), nota});
        columnas.append({QStringLiteral("PRECIO") + cfg.clase, QVariant::fromValue(costo)});
    };
    if (cfg.borrador) {
        // With the draft in use the new cost is staged as the article's own draft row, and its sale
        // lists (where margins are kept) re-priced from it; nothing of the article changes live.
        RecordsetPtr art;
        Db().AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_ARTICULOS WHERE IDARTICULO = ") + Q(a), art);
        if (!art || !art->isOpen() || art->eof()) throw Db().UltimoError;
        RecordsetPtr b = Articulos::AbreBorradorBase(*art);
        if (!b) throw Db().UltimoError;
        QList<QPair<QString, QVariant>> columnas{{QStringLiteral("COSTO"), QVariant::fromValue(costo)}};
        otras(*art, columnas);
        // The note is the article's own: the draft row has none.
        for (const auto& [columna, valor] : columnas)
            if (columna.compare(QLatin1String("OBSERVACIONES"), Qt::CaseInsensitive) != 0) b->setField(columna, valor);
        b->setField(QStringLiteral("Usuario"), ModGlobal::gUsuarioSistema);
        b->update();
        Db().CierraRecordset(b);
        c.replicas.append({QStringLiteral("V_MA_PRECIOS_BORRADOR"), Articulos::CondicionBorradorBase(a)});
        if (cfg.respetarMkup) {
            Currency tasa;
            bool exento = false;
            PrecioArticulo::IvaArticulo(art->field(QStringLiteral("TasaIVA")), art->field(QStringLiteral("Exento")), tasa, exento);
            const QString venta = QStringLiteral("PRECIO%1").arg(cfg.listas.claseVenta);
            Db().AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_PRECIOS WHERE IDARTICULO = ") + Q(a) +
                                    QStringLiteral(" AND TIPOLISTA = 'V'"),
                                rs);
            for (; rs && rs->isOpen() && !rs->eof(); rs->moveNext()) {
                const PrecioArticulo::Iva iva =
                    PrecioArticulo::IvaDe(gExtUtil().ValorDouble(rs->field(QStringLiteral("ConIva"))) != 0, exento, tasa);
                GrabaBorrador(c, a, rs, costo, venta,
                              PrecioArticulo::Precio(costo, gExtUtil().ValorCurrency(rs->field(QStringLiteral("Utilidad"))), iva));
            }
            Db().CierraRecordset(rs);
        }
        Db().CierraRecordset(art);
        return;
    }
    // Live: the article's row once, its lists re-priced from their margins where margins are kept
    // (else their margins worked over the new cost), its supplier's purchase rows; journalled
    // with the run's other changes.
    CostoArticulo::Ajustes ajustes = cfg.listas;
    ajustes.listas = cfg.respetarMkup ? CostoArticulo::Listas::ConservanMargen : CostoArticulo::Listas::ConservanPrecio;
    ajustes.sigue = [&](const Recordset& articulo, CostoArticulo::Cambio& cambio) { otras(articulo, cambio.articulo); };
    ajustes.replicas = &c.replicas;
    CostoArticulo::Escribe(ajustes, CostoArticulo::Cambio{a, costo, {}, {}, {}});
}

void Propaga(CorridaCostos& c, const QString& IdInsumo, const QString& Moneda, bool NivelInicial)
{
    const QString insumo = Ajusta(IdInsumo.trimmed(), 25);
    QStringList compuestos;
    RecordsetPtr rs;
    Db().AbrirRecordset(QStringLiteral("SELECT V_MA_INSUMOS.IdArticulo AS IdArticulo FROM V_MA_INSUMOS INNER JOIN "
                                       "V_MA_ARTICULOS ON V_MA_INSUMOS.IdArticulo = V_MA_ARTICULOS.IDARTICULO WHERE "
                                       "V_MA_INSUMOS.idarticuloINSUMO = ") +
                            Q(insumo) + QStringLiteral(" AND V_MA_ARTICULOS.ActualizaCosto = 1"),
                        rs);
    for (; rs && rs->isOpen() && !rs->eof(); rs->moveNext()) compuestos << Campo(rs, QStringLiteral("IdArticulo"));
    Db().CierraRecordset(rs);

    QObject* barra = NivelInicial ? c.barra : nullptr;
    if (barra) {
        barra->setProperty("minimum", 0);
        barra->setProperty("maximum", 100);
    }
    int contador = 1;
    for (const QString& a : compuestos) {
        if (barra) barra->setProperty("value", int(qint64(contador) * 100 / compuestos.size()));
        ++contador;
        ReCostea(c, a, IdInsumo, Moneda);
        // One more level from each changed article; the recursive calls stop there.
        if (NivelInicial) Propaga(c, a, Moneda, false);
    }
}

// The whole roll-up from the inputs, in one transaction (the caller's, when it holds one).
bool Corre(QObject* Formulario, const QStringList& Insumos, const QString& Moneda, bool NivelInicial)
{
    DB_Dll& db = Db();
    QObject* barra = nullptr;
    if (Formulario && NivelInicial) {
        if (Formulario->inherits("QProgressBar") && Formulario->objectName() == QLatin1String("PBActualizando"))
            barra = Formulario;
        else
            for (QObject* o : Formulario->findChildren<QObject*>(QStringLiteral("PBActualizando")))
                if (o->inherits("QProgressBar")) {
                    barra = o;
                    break;
                }
    }
    for (;;) {
        CorridaCostos c;
        c.barra = barra;
        bool propia = false;
        try {
            c.cfg = LeeConfigCostos();
            if (!db.gCnn || !db.gCnn->isOpen())
                throw ProgramError(ErrNumber::ProviderFailure, QStringLiteral("No hay conexion con la base de datos."),
                                   QStringLiteral("ActualizaCostoCompuestos"));
            // Inside a caller's transaction the writes are that transaction's.
            if (!db.gCnn->inTransaction()) {
                db.gCnn->beginTransaction();
                propia = true;
            }
            for (const QString& insumo : Insumos) Propaga(c, insumo, Moneda, NivelInicial);
            // The changes are journalled inside the transaction and sent once it committed.
            if (!Replica()) {
                for (const auto& r : c.replicas)
                    ModGruposEmp::ActualizaGEmpresas(r.first, ModGruposEmp::Operacion::Alta,
                                                     ModGruposEmp::ClaveCambio::Donde(r.second));
            }
            if (propia) {
                propia = false;
                db.gCnn->commitTransaction();
            }
            for (const QString& a : c.avisos) MsgBox(a, MsgBoxStyle::Information, QStringLiteral("ATENCION"));
            if (Replica())
                for (const auto& r : c.replicas) Replica()(r.first, 1, r.second);
            return true;
        } catch (...) {
            const ProgramError e = ToProgramError(std::current_exception(), QString());
            if (!propia) throw e;
            // Nothing of the run stays; the operator is asked with no lock held.
            RunIgnoringErrors({[&] { db.gCnn->rollbackTransaction(); }});
            for (const QString& a : c.avisos) MsgBox(a, MsgBoxStyle::Information, QStringLiteral("ATENCION"));
            if (gExtUtil().TratamientoErrores(e, MsgBoxStyle::RetryCancel | MsgBoxStyle::Critical, QString()) !=
                MsgBoxResult::Retry)
                return false;
        }
    }
}

} // namespace

bool ActualizaCostoCompuestos(QObject* Formulario, const QStringList& Insumos, const QString& Moneda)
{
    return Corre(Formulario, Insumos, Moneda, true);
}

bool ActualizaCostoCompuestos(QObject* Formulario, const QString& IdInsumo, const QString& Moneda, bool NivelInicial)
{
    return Corre(Formulario, QStringList{IdInsumo}, Moneda, NivelInicial);
}

// ---- prices and margins -----------------------------------------------------------------------------------

namespace {

// The arithmetic of one call: the margin's price without VAT at the session's amount decimals
// (the configured decimals, as the amount format reads them).
Currency PrecioUtilidad(const PrecioArticulo::Iva& iva, const Currency& pBase, const Currency& pUtilidad,
                        const Currency& pFinal, bool pCalUtilidad)
{
    if (pCalUtilidad) return PrecioArticulo::Margen(pFinal, pBase, iva, PrecioArticulo::Decimales(-1));
    return PrecioArticulo::Precio(pBase, pUtilidad, iva);
}

// The article row's VAT rate and exemption.
void IvaDe(const Recordset& a, Currency& tasa, bool& exento)
{
    PrecioArticulo::IvaArticulo(a.field(QStringLiteral("TasaIVA")), a.field(QStringLiteral("Exento")), tasa, exento);
}

} // namespace

Currency CalculaPrecioUtilidad(QString& IdArticulo, const Currency& pBase, const Currency& pUtilidad,
                               const Currency& pFinal, bool pCalUtilidad, bool VentaCIVA)
{
    IdArticulo = Ajusta(IdArticulo, 25);
    Currency tasa;
    bool exento = false;
    RecordsetPtr rs;
    Db().AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_ARTICULOS WHERE IDARTICULO = ") + Q(IdArticulo), rs);
    if (rs && rs->isOpen() && !rs->eof()) IvaDe(*rs, tasa, exento);
    Db().CierraRecordset(rs);
    return PrecioUtilidad(PrecioArticulo::IvaDe(VentaCIVA, exento, tasa), pBase, pUtilidad, pFinal, pCalUtilidad);
}

Currency CalculaPrecioUtilidad(const Recordset& Articulo, const Currency& pBase, const Currency& pUtilidad,
                               const Currency& pFinal, bool pCalUtilidad, bool VentaCIVA)
{
    Currency tasa;
    bool exento = false;
    if (Articulo.isOpen() && !Articulo.eof() && !Articulo.bof()) IvaDe(Articulo, tasa, exento);
    return PrecioUtilidad(PrecioArticulo::IvaDe(VentaCIVA, exento, tasa), pBase, pUtilidad, pFinal, pCalUtilidad);
}

Currency CalculaPrecioUtilidadConTasa(const Currency& TasaUsada, bool Exento, const Currency& pBase,
                                      const Currency& pUtilidad, const Currency& pFinal, bool pCalUtilidad,
                                      bool VentaCIVA)
{
    return PrecioUtilidad(PrecioArticulo::IvaDe(VentaCIVA, Exento, TasaUsada, TasaUsada), pBase, pUtilidad, pFinal,
                          pCalUtilidad);
}

Currency ConvierteTiempoAHoras(Currency& Minutos, int Segundos)
{
    const Currency sesenta = Currency::fromInt(60);
    Minutos += Currency::fromInt(Segundos) / sesenta;
    return Minutos / sesenta;
}

} // namespace RT_ARTICULOS
