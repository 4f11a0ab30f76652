#include "modAplicarAumento.h"

#include <QApplication>
#include <QColor>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLabel>
#include <QLocale>

#include <array>
#include <functional>
#include <map>
#include <optional>

#include "DB_Dll.h"
#include "Dll_Display.h"
#include "Eventos.h"
#include "ExtUtil.h"
#include "ModBarraEstado.h"
#include "ModConfiguracion.h"
#include "ModFechas.h"
#include "ModFormato.h"
#include "ModGlobal.h"
#include "Operator.h"
#include "ProgramError.h"
#include "replication/ModGruposEmp.h"
#include "articles/rules/RT_ARTICULOS.h"
#include "CfgMasUsadas.h"
#include "CorridaRegistrada.h"
#include "PrecioBorrador.h"
#include "SqliteProvider.h"

#include <sqlite3.h>

namespace modAplicarAumento {

namespace {

const QString kRutina = QStringLiteral("ProcesoPirncipal");

QString Q(const QString& texto) { return DB_Dll::SQLValue(texto, QStringLiteral("'")); }

bool Si(const QString& clave)
{
    return ModConfiguracion::Cfg(clave).trimmed().compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
}

// Null-safe amount of a field.
Currency Monto(const QVariant& v) { return gExtUtil().ValorCurrency(gExtUtil().ValorCampo(v)); }

// Null-safe flag of a field: numbers other than 0, or a true word.
bool Marca(const QVariant& v)
{
    // A flag read as a number is that number: no text is made for it.
    if (!v.isNull()) {
        switch (v.typeId()) {
        case QMetaType::LongLong: case QMetaType::Int: return v.toLongLong() != 0;
        case QMetaType::Bool: return v.toBool();
        default: break;
        }
    }
    const QString t = gExtUtil().ValorCampoTexto(v).trimmed();
    if (t.isEmpty()) return false;
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (ok) return d != 0;
    return ModFormato::EsVerdadero(t);
}

// An amount that the rule requires: a Null stops the procedure, as its arithmetic would.
Currency MontoRequerido(const Recordset& rs, const QString& campo)
{
    const QVariant v = rs.field(campo);
    if (v.isNull()) throw ProgramError(94, QStringLiteral("Uso no valido de Null: ") + campo, kRutina);
    return Monto(v);
}

// Halves to even at the given decimals; 0 stands for the currency digits of the user's locale.
Currency Redondea(const Currency& v, int decimales)
{
    if (decimales <= 0) decimales = ModFormato::DecimalesMonedaLocale();
    return v.round(decimales, Currency::Rounding::HalfEven);
}
Currency Dos(const Currency& v) { return v.round(2, Currency::Rounding::HalfEven); }

Currency Porcion(const Currency& v, const Currency& tasa)
{
    return (v * tasa) / Currency::fromInt(100);
}

bool Fecha(const QVariant& v, QDateTime& out)
{
    if (v.isNull() || !v.isValid()) return false;
    if (v.typeId() == QMetaType::QDateTime) {
        out = v.toDateTime();
        return out.isValid();
    }
    if (v.typeId() == QMetaType::QDate) {
        out = QDateTime(v.toDate(), QTime(0, 0));
        return out.isValid();
    }
    const QString t = v.toString().trimmed();
    out = QDateTime::fromString(t, Qt::ISODate);
    if (!out.isValid()) out = QDateTime(QDate::fromString(t.left(10), Qt::ISODate), QTime(0, 0));
    return out.isValid();
}

// The discount period of the article's FhDtoDesde / FhDtoHasta.
bool PeriodoDescuento(const QVariant& desde, const QVariant& hasta)
{
    QDateTime d, h;
    const bool fd = Fecha(desde, d), fh = Fecha(hasta, h);
    if (fd && fh) {
        const QDateTime hoy(QDate::currentDate(), QTime(0, 0));
        return h >= d && d <= hoy && h >= hoy;
    }
    if (desde.isNull() || hasta.isNull()) return false;
    return desde.toString().trimmed().isEmpty() && hasta.toString().trimmed().isEmpty();
}

// Closes a recordset of the module when it goes out of scope.
struct Cierra {
    RecordsetPtr& rs;
    ~Cierra() { ModGlobal::gDB().CierraRecordset(rs); }
};

// The cost rebuild shared by the two cost corrections.
struct Reconstruccion {
    bool respetar = false;
    int clase = 0;
    std::array<Currency, 11> casillas{};
    Currency costo;
    QString idArticulo; // as the article row holds it
};

Reconstruccion Reconstruye(const QString& IdArticulo, int claseMaxima, const QString* Columna, const Currency* Valor)
{
    DB_Dll& db = ModGlobal::gDB();
    Reconstruccion r;
    r.respetar = Si(QStringLiteral("RespetarMKUP"));
    const QString claseTexto = ModConfiguracion::Cfg(QStringLiteral("ClasePrecioListaProv")).trimmed();
    bool ok = false;
    r.clase = claseTexto.toInt(&ok);
    if (!ok || r.clase < 0 || r.clase > claseMaxima)
        throw ProgramError(13, QStringLiteral("No coinciden los tipos: ClasePrecioListaProv '") + claseTexto + u'\'', kRutina);

    RecordsetPtr art;
    db.AbrirRecordset(QStringLiteral("SELECT * FROM v_ma_articulos WHERE idarticulo = ?"), {IdArticulo}, art);
    QApplication::processEvents();
    if (!art || !art->isOpen()) throw ProgramError(3704, QStringLiteral("El articulo no se pudo leer."), kRutina);
    Cierra cierra{art};
    const Recordset& a = *art;
    r.idArticulo = a.field(QStringLiteral("IdArticulo")).toString();

    const bool periodo = PeriodoDescuento(a.field(QStringLiteral("FhDtoDesde")), a.field(QStringLiteral("FhDtoHasta")));
    r.casillas[r.clase] = MontoRequerido(a, QStringLiteral("precio1"));
    for (int k = 2; k <= 8; ++k) r.casillas[k] = Monto(a.field(QStringLiteral("precio%1").arg(k)));
    if (Columna && Valor) {
        const int k = Columna->right(1).toInt();
        if (k >= 0 && k <= 10) r.casillas[k] = *Valor;
    }
    std::array<Currency, 10> dto{};
    for (int k = 1; k <= 9; ++k) dto[k] = Monto(a.field(QStringLiteral("Dto%1").arg(k)));
    std::array<Currency, 4> rec{};
    for (int k = 1; k <= 3; ++k) rec[k] = Monto(a.field(QStringLiteral("Rec%1").arg(k)));
    const Currency impuestos = MontoRequerido(a, QStringLiteral("Impuestos"));
    const Currency seguro = MontoRequerido(a, QStringLiteral("PorcSeguro"));

    Currency n = r.casillas[r.clase] - impuestos;
    for (int k = 1; k <= 9; ++k) {
        if (k >= 4 && k <= 6 && !periodo) continue;
        if (dto[k] > Currency()) n = n - Porcion(n, dto[k]);
    }
    for (int k = 1; k <= 3; ++k)
        if (rec[k] > Currency()) n = n + Porcion(n, rec[k]);
    if (!seguro.isZero()) r.casillas[3] = Redondea(Porcion(n, seguro), 0);
    r.costo = Redondea(n + r.casillas[2] + r.casillas[3], 0);
    return r;
}

// The article's sale-list rows (read only); null when they could not be read.
RecordsetPtr ListasVenta(const QString& idArticulo)
{
    RecordsetPtr listas;
    ModGlobal::gDB().AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_PRECIOS WHERE IDARTICULO = ? AND TIPOLISTA = 'V'"),
                                    {idArticulo}, listas);
    if (!listas || !listas->isOpen()) return nullptr;
    return listas;
}

// A sale list's price of the new cost at the list's own margin (a margin of 0: the cost itself).
Currency PrecioLista(const Recordset& l, const Currency& costo)
{
    QString id = l.field(QStringLiteral("IdArticulo")).toString();
    return RT_ARTICULOS::CalculaPrecioUtilidad(id, costo, MontoRequerido(l, QStringLiteral("Utilidad")),
                                               MontoRequerido(l, QStringLiteral("precio4")), false,
                                               Marca(l.field(QStringLiteral("ConIva"))));
}

// A savepoint of the main connection's open transaction (Nombre is the program's own identifier):
// natively on the embedded database, in T-SQL on a server. Elsewhere (an embedded file reached
// through a driver) there is none and the run commits row by row.
enum class Punto { Fija, Vuelve, Libera };

bool HayPuntos(const DB_Dll& db)
{
    if (!db.gCnn) return false;
    return dynamic_cast<const SqliteProvider*>(db.gCnn.get()) || !db.gCnn->targetIsSqlite();
}

void PuntoGuardado(DB_Dll& db, Punto que, const QString& nombre)
{
    if (auto* p = dynamic_cast<SqliteProvider*>(db.gCnn.get())) {
        // Setting and releasing a savepoint, once for every article, run as kept statements.
        if (que != Punto::Vuelve) {
            p->queryNative((que == Punto::Fija ? QStringLiteral("SAVEPOINT ") : QStringLiteral("RELEASE ")) + nombre);
            return;
        }
        const QByteArray n = nombre.toUtf8();
        const QByteArray sql = que == Punto::Fija     ? "SAVEPOINT " + n
                               : que == Punto::Vuelve ? "ROLLBACK TO " + n + "; RELEASE " + n
                                                      : "RELEASE " + n;
        sqlite3* h = p->handle();
        if (sqlite3_exec(h, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            throw ProgramError(sqlite3_extended_errcode(h), QString::fromUtf8(sqlite3_errmsg(h)), kRutina,
                               QString::fromUtf8(sql));
        return;
    }
    if (que == Punto::Fija) db.gCnn->execute(QStringLiteral("SAVE TRANSACTION ") + nombre);
    if (que == Punto::Vuelve) db.gCnn->execute(QStringLiteral("ROLLBACK TRANSACTION ") + nombre);
}

} // namespace

bool AumentoAlBorrador() { return Si(QStringLiteral("RETAIL")) && Si(QStringLiteral("PreciosArticulosPorBorrador")); }

// ---- arithmetic ------------------------------------------------------------------------------

Currency AplicaPorcentaje(const Currency& Valor, double Porcentaje, const QString& ColumnaOrigen,
                          const QString& ColumnaDestino, Currency& TasaIVA, bool ConIva, bool Exento,
                          const QString& Tabla)
{
    Currency r = Valor;
    if (Porcentaje != 0)
        r = Valor + Currency::fromDouble(Valor.toDouble() * Porcentaje / 100.0, Currency::Rounding::HalfEven);
    auto igual = [](const QString& a, const QString& b) { return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0; };
    const bool conIva = ConIva && !Exento
        && ((igual(ColumnaOrigen, QStringLiteral("Costo")) && !igual(ColumnaDestino, QStringLiteral("Costo")))
            || (igual(Tabla, QStringLiteral("V_MA_ARTICULOS")) && !igual(ColumnaOrigen, ColumnaDestino)));
    if (!conIva) return r;
    if (TasaIVA.isZero()) TasaIVA = gExtUtil().ValorCurrency(ModConfiguracion::Cfg(QStringLiteral("piva")));
    return Currency::fromDouble(r.toDouble() * (1.0 + TasaIVA.toDouble() / 100.0), Currency::Rounding::HalfEven);
}

Currency AumentaUtilidad(const QString& IdArticulo, const Currency& Costo, const Currency& Precio, Currency& Utilidad,
                         bool ConIva, double PuntosUtilidad, Currency& UtilidadNueva, const Recordset* Articulo)
{
    QString id = IdArticulo;
    auto calcula = [&](const Currency& utilidad, bool margen) {
        return Articulo ? RT_ARTICULOS::CalculaPrecioUtilidad(*Articulo, Costo, utilidad, Precio, margen, ConIva)
                        : RT_ARTICULOS::CalculaPrecioUtilidad(id, Costo, utilidad, Precio, margen, ConIva);
    };
    if (PuntosUtilidad > 0)
        Utilidad = calcula(Utilidad, true) + Currency::fromDouble(PuntosUtilidad, Currency::Rounding::HalfEven);
    const Currency precio = calcula(Utilidad, false);
    UtilidadNueva = Utilidad;
    return precio;
}

// ---- cost corrections ------------------------------------------------------------------------

void CorrigeCostoBorrador(const QString& IdArticulo, const QString& Columna, const Currency& Valor)
{
    DB_Dll& db = ModGlobal::gDB();
    const Reconstruccion r = Reconstruye(IdArticulo, 10, &Columna, &Valor);
    if (!r.respetar) return;

    RecordsetPtr listas = ListasVenta(r.idArticulo);
    if (!listas) throw ProgramError(3704, QStringLiteral("Las listas no se pudieron leer."), kRutina);
    Cierra cierra{listas};
    for (; !listas->eof(); listas->moveNext()) {
        QApplication::processEvents();
        const Recordset& l = *listas;
        const Currency precio = PrecioLista(l, r.costo);
        std::array<Currency, 11> casillas = r.casillas;
        casillas[9] = Monto(l.field(QStringLiteral("precio9")));
        casillas[10] = Monto(l.field(QStringLiteral("precio10")));

        const QString codigo = gExtUtil().LimitaLargo(l.field(QStringLiteral("idLista")).toString().trimmed(), 4);
        RecordsetPtr b;
        db.AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO = ")
                              + Q(l.field(QStringLiteral("IdArticulo")).toString())
                              + QStringLiteral(" AND TIPOLISTA = 'V' AND idlista = ") + Q(codigo),
                          b, nullptr, 2, 3);
        if (!b || !b->isOpen()) throw ProgramError(3704, QStringLiteral("El borrador no se pudo leer."), kRutina);
        Cierra cierraB{b};
        if (b->eof()) b->addNew();
        const QString nombre = db.DatosTabla(QStringLiteral("V_MA_PRECIOSCAB"), codigo, QStringLiteral("NOMBRE"),
                                             QStringLiteral("IDLISTA"), 8,
                                             QStringLiteral("IDLISTA=") + Q(codigo) + QStringLiteral(" AND TIPOLISTA='V'"),
                                             true, false)
                                   .toString();
        b->setField(QStringLiteral("idLista"), codigo);
        b->setField(QStringLiteral("Nombre"), QStringLiteral("*") + nombre);
        b->setField(QStringLiteral("IdArticulo"), l.field(QStringLiteral("IdArticulo")));
        b->setField(QStringLiteral("IdMoneda"), l.field(QStringLiteral("IdMoneda")));
        b->setField(QStringLiteral("Costo"), r.costo.toVariant());
        for (int k = 1; k <= 3; ++k) b->setField(QStringLiteral("precio%1").arg(k), casillas[k].toVariant());
        b->setField(QStringLiteral("precio4"), precio.toVariant());
        for (int k = 5; k <= 8; ++k) b->setField(QStringLiteral("precio%1").arg(k), casillas[k].toVariant());
        b->setField(QStringLiteral("Utilidad"), l.field(QStringLiteral("Utilidad")));
        b->setField(QStringLiteral("FhOfertaDesde"), l.field(QStringLiteral("FhOfertaDesde")));
        b->setField(QStringLiteral("FhOfertaHasta"), l.field(QStringLiteral("FhOfertaHasta")));
        b->setField(QStringLiteral("DESCRIPCIONARTICULO"), l.field(QStringLiteral("DESCRIPCIONARTICULO")));
        b->setField(QStringLiteral("precio9"), casillas[9].toVariant());
        b->setField(QStringLiteral("precio10"), casillas[10].toVariant());
        b->setField(QStringLiteral("CantidadOf2"), Monto(l.field(QStringLiteral("CantidadOf2"))).toVariant());
        b->setField(QStringLiteral("CantidadOf3"), Monto(l.field(QStringLiteral("CantidadOf3"))).toVariant());
        b->setField(QStringLiteral("desdetrigger"), 0);
        b->setField(QStringLiteral("TipoLista"), QStringLiteral("V"));
        b->setField(QStringLiteral("Usuario"), ModGlobal::gUsuarioSistema);
        b->update();
        // Each staged row goes on to the points of sale as the increase's own draft rows do.
        ModGruposEmp::ActualizaGEmpresas(QStringLiteral("V_MA_PRECIOS_BORRADOR"), 1, QString(), QString(), QString(),
                                         QString(), QString(), QString(),
                                         QStringLiteral(" ")
                                             + PrecioBorrador::CondicionFilaLista(
                                                 l.field(QStringLiteral("IdArticulo")).toString(), codigo));
    }
}

void CorrigeCostoArticulo(const QString& IdArticulo)
{
    DB_Dll& db = ModGlobal::gDB();
    const Reconstruccion r = Reconstruye(IdArticulo, 8, nullptr, nullptr);
    // Once per article of a run: each statement is prepared once, its values bound (amounts as
    // exact amounts, as their literals are written).
    const QVariant usuario = ModGlobal::gUsuarioSistema;
    const QVariant fecha = ModFechas::FechaServidor();
    const QVariant articulo = r.idArticulo;
    auto monto = [](const Currency& c) { return QVariant::fromValue(c); };
    QList<std::pair<QString, QVariantList>> sentencias;
    sentencias.append({QStringLiteral("UPDATE V_MA_ARTICULOS SET DESDETRIGGER = 1, COSTO = ?, PRECIO3 = ?, FHULTIMOCOSTO = ?, "
                                      "usuario = ? WHERE IDARTICULO = ?"),
                       {monto(r.costo), monto(r.casillas[3]), fecha, usuario, articulo}});
    sentencias.append({QStringLiteral("UPDATE V_MA_PRECIOS SET DESDETRIGGER = 1, COSTO = ?, PRECIO3 = ?, usuario = ? "
                                      "WHERE IDARTICULO = ? AND TIPOLISTA = 'V'"),
                       {monto(r.costo), monto(r.casillas[3]), usuario, articulo}});
    if (r.respetar) {
        // The sale prices from the new cost and each list's margin (the lists' cost is the new one).
        if (RecordsetPtr listas = ListasVenta(r.idArticulo)) {
            Cierra cierra{listas};
            for (; !listas->eof(); listas->moveNext()) {
                QApplication::processEvents();
                const Recordset& l = *listas;
                sentencias.append({QStringLiteral("UPDATE V_MA_PRECIOS SET DESDETRIGGER = 1, PRECIO4 = ? WHERE IDARTICULO = ? "
                                                  "AND TIPOLISTA = 'V' AND IDLISTA = ?"),
                                   {monto(PrecioLista(l, r.costo)), l.field(QStringLiteral("IdArticulo")).toString(),
                                    l.field(QStringLiteral("idLista")).toString()}});
            }
        }
    }
    // The article and its lists land together or not at all; a refusal reaches the run's error
    // treatment, and the points of sale hear of the lists only once they are committed.
    if (!db.gCnn || !db.gCnn->isOpen())
        throw ProgramError(3709, QStringLiteral("La conexion no se puede usar para esta operacion: esta cerrada o no es valida."),
                           kRutina);
    // Inside a transaction of the caller (a batch of the increase) they are undone alone.
    const bool anidada = db.gCnn->inTransaction() && HayPuntos(db);
    const QString punto = QStringLiteral("tv_costo");
    try {
        if (anidada)
            PuntoGuardado(db, Punto::Fija, punto);
        else
            db.gCnn->beginTransaction();
        for (const auto& [sentencia, valores] : sentencias) db.gCnn->execute(sentencia, valores);
        if (anidada)
            PuntoGuardado(db, Punto::Libera, punto);
        else
            db.gCnn->commitTransaction();
    } catch (const ProgramError&) {
        try {
            if (db.gCnn->inTransaction()) {
                if (anidada)
                    PuntoGuardado(db, Punto::Vuelve, punto);
                else
                    db.gCnn->rollbackTransaction();
            }
        } catch (const ProgramError&) {
        }
        throw;
    }
    ++gListasActualizadas;
    ModGruposEmp::ActualizaGEmpresas(QStringLiteral("V_MA_PRECIOS"), 2, QString(), QString(), QString(), QString(),
                                     QString(), QString(),
                                     QStringLiteral(" where idarticulo = ") + Q(r.idArticulo) + QStringLiteral(" AND TIPOLISTA = 'V'"));
}

// ---- the run ---------------------------------------------------------------------------------

namespace {

int gFilasPorLote = 1000;

// A run's writes are committed in batches: one transaction of the main database takes the rows
// of up to kLoteMs milliseconds (and at most gFilasPorLote rows), so that the write lock is held
// that long at a time; each row runs under a savepoint of its own and can be undone alone. The
// replications the rows ask for wait for their batch's commit.
const qint64 kLoteMs = 250;

// A row undone after a failure, to be run again from its start.
struct RepiteFila {};

// Puts back the values the recordset's current row held before a change the database has since
// undone (its savepoint rolled back), so that the row's next write finds the row as stored.
void ReponeFila(Recordset& rs, const QVector<QVariant>& valores)
{
    if (rs.eof() || rs.bof() || valores.size() != rs.fieldCount()) return;
    rs.cancelUpdate();
    // The recordset offers no setter that does not write: the row is put back in place.
    auto& filas = const_cast<QVector<QVector<QVariant>>&>(rs.rows());
    filas[rs.absolutePosition() - 1] = valores;
}

class Lote {
public:
    explicit Lote(DB_Dll& db) : m_db(db), m_activo(HayPuntos(db))
    {
        if (m_activo) m_replicas.emplace();
    }
    ~Lote()
    {
        // Left by anything but the run's own end: the open batch is not committed.
        try {
            if (m_abierto && m_db.gCnn && m_db.gCnn->inTransaction()) m_db.gCnn->rollbackTransaction();
        } catch (...) {
        }
    }
    Lote(const Lote&) = delete;
    Lote& operator=(const Lote&) = delete;

    // A row begins: a batch is opened when none is, and the row's savepoint is set; the values
    // the row holds as read are kept to be put back when it is undone.
    void IniciaFila(Recordset& rs)
    {
        if (!m_activo) return;
        if (!m_abierto) {
            m_db.gCnn->beginTransaction();
            m_abierto = true;
            m_filas = 0;
            m_reloj.start();
        }
        m_replicas0 = m_replicas->Cantidad();
        m_paso = 0;
        m_rs = &rs;
        m_valores = rs.eof() ? QVector<QVariant>() : rs.rows().at(rs.absolutePosition() - 1);
        PuntoGuardado(m_db, Punto::Fija, kPunto);
        m_enFila = true;
    }
    // The row is done: it stays in the batch, which is committed once it is full.
    void TerminaFila()
    {
        if (!m_enFila) return;
        m_enFila = false;
        PuntoGuardado(m_db, Punto::Libera, kPunto);
        ++m_filas;
        if (m_filas >= gFilasPorLote || m_reloj.elapsed() >= kLoteMs) Confirma();
    }
    // The current row failed: it is undone alone (its writes, its replications, its values in
    // the recordset) and the rows before it are committed. False when no row was running.
    bool DeshaceFila()
    {
        if (!m_enFila) return false;
        m_enFila = false;
        if (!m_db.gCnn->inTransaction()) {
            // The database undid the whole batch itself (a full disk, an I/O error): its rows
            // were not written, and the run cannot go on as if they had been.
            m_abierto = false;
            m_replicas->DescartaDesde(0);
            throw ProgramError(3704,
                               QStringLiteral("La base de datos deshizo la transaccion en curso: los ultimos articulos "
                                              "del aumento no se grabaron y el proceso se detiene."),
                               kRutina);
        }
        PuntoGuardado(m_db, Punto::Vuelve, kPunto);
        m_replicas->DescartaDesde(m_replicas0);
        if (m_rs) ReponeFila(*m_rs, m_valores);
        Confirma();
        return true;
    }
    // The steps of the current row are numbered, so that a row run again after a failure can pass
    // over the step the operator chose to ignore (and cancel the write it had pending, as the
    // failure did). Salto: that step's entry, when it is one to pass over.
    int SiguientePaso() { return ++m_paso; }
    void Salta(int paso, bool cancelaEscritura) { m_saltos[paso] = cancelaEscritura; }
    std::optional<bool> Salto(int paso) const
    {
        const auto it = m_saltos.find(paso);
        return it == m_saltos.end() ? std::nullopt : std::optional<bool>(it->second);
    }
    // The run goes on to another row: the passed-over steps were the last one's.
    void NuevaFila() { m_saltos.clear(); }

    // Commits the open batch, with what is to be stored before its commit, and sends its
    // replications.
    void Confirma()
    {
        if (!m_abierto) return;
        m_abierto = false;
        m_enFila = false;
        if (m_db.gCnn->inTransaction()) {
            if (m_antesDeConfirmar) m_antesDeConfirmar();
            m_db.gCnn->commitTransaction();
        }
        m_replicas->Envia();
    }
    bool Activo() const { return m_activo; }
    void AntesDeConfirmar(std::function<void()> f) { m_antesDeConfirmar = std::move(f); }

private:
    inline static const QString kPunto = QStringLiteral("tv_fila");
    DB_Dll& m_db;
    const bool m_activo;
    std::optional<ModGruposEmp::ReplicacionesDiferidas> m_replicas;
    bool m_abierto = false;
    bool m_enFila = false;
    int m_filas = 0;
    int m_replicas0 = 0;
    int m_paso = 0;
    std::map<int, bool> m_saltos;
    Recordset* m_rs = nullptr;
    QVector<QVariant> m_valores;
    QElapsedTimer m_reloj;
    std::function<void()> m_antesDeConfirmar;
};

} // namespace

void SetFilasPorLote(int Filas)
{
    gFilasPorLote = Filas > 0 ? Filas : 1000;
}

QString CondicionArticulos(const QString& Articulos)
{
    if (Articulos.trimmed().isEmpty()) return QString();
    QStringList literales;
    for (const QString& c : Articulos.split(QLatin1Char(','))) literales << Q(c);
    return QStringLiteral(" where IdArticulo in (") + literales.join(QLatin1Char(',')) + QStringLiteral(") ");
}

QString TextoConfirmacion(bool Markup, const Currency& Porcentaje, const QString& Articulos)
{
    QString numero = Porcentaje.toString();
    numero.replace(QLatin1Char('.'), QLocale().decimalPoint());
    return (Markup ? QStringLiteral("Esta por asignar el Margen de utilidad en ")
                   : QString::fromUtf8("Esta por aplicar una variación del "))
        + numero + QString::fromUtf8("% a todos los artículos con la siguiente condición:") + QStringLiteral("\r\n")
        + QString::fromUtf8("Artículos: ") + Articulos + QStringLiteral("\r\n") + QString::fromUtf8("¿Confirma?");
}

void AplicarAumentoBorrador(double& Porcentaje, const QString& Articulos, QLabel* Progreso, QString& Lista,
                            const QVariant& SobreCosto, const QString& ListaDestino)
{
    DB_Dll& db = ModGlobal::gDB();
    const ExtUtil& u = gExtUtil();

    // 1. Run values.
    const int decimales = int(u.ValorCurrency(ModConfiguracion::Cfg(QStringLiteral("CantidadDecimalesArticulos"))).toDouble());
    const bool retail = Si(QStringLiteral("RETAIL"));
    const QString clase = ModConfiguracion::Cfg(QStringLiteral("ClasePrecioVenta")).trimmed();
    const bool borrador = Si(QStringLiteral("PreciosArticulosPorBorrador"));
    const bool maestroConIva = Si(QStringLiteral("MaestroArticuloConIva"));
    const bool clase2ConIva = Si(QStringLiteral("Clase2ConIva"));
    const QString tipoLista = QStringLiteral("V");
    const Currency fijo = Currency::fromDouble(Porcentaje, Currency::Rounding::HalfEven);
    const double pct = fijo.toDouble();
    const bool markup = !SobreCosto.isNull() && SobreCosto.isValid() && SobreCosto.toBool();
    QString tabla = QStringLiteral("V_MA_ARTICULOS");

    // 2. Refusal.
    if (fijo.isZero()) {
        MsgBox(QStringLiteral("Debe informar un valor entre 0.0001 y 100.00"), MsgBoxStyle::Critical,
               QStringLiteral("Aviso al operador"));
        return;
    }

    // 3. Columns.
    bool esCosto = false;
    QString origen, destino;
    const QString clave = Lista.trimmed().toUpper();
    if (clave == QLatin1String("P01") || clave == QLatin1String("P02") || clave == QLatin1String("P03")) {
        origen = destino = QStringLiteral("Precio") + clave.right(1);
        Lista.clear();
        esCosto = true;
    } else if (markup) {
        origen = QStringLiteral("Costo");
        destino = QStringLiteral("precio") + clase;
    } else {
        origen = destino = QStringLiteral("precio") + clase;
    }
    const QString columnaVenta = QStringLiteral("PRECIO") + clase;

    // 4-6. Article condition and confirmation.
    QString condicion = CondicionArticulos(Articulos);
    if (!gAumentoConfirmado) {
        if (MsgBox(TextoConfirmacion(markup, fijo, Articulos), MsgBoxStyle::YesNo | MsgBoxStyle::Question,
                   QString::fromUtf8("Atención"))
            == MsgBoxResult::No)
            return;
        gAumentoConfirmado = true;
    }

    // 7. List condition.
    auto clausula = [&](const QString& lista, const QString& cond) {
        const QString codigo = u.LimitaLargo(lista.trimmed(), 4);
        return (cond.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + QStringLiteral(" IDLISTA = ")
            + Q(codigo) + QStringLiteral(" AND TIPOLISTA = ") + Q(tipoLista);
    };
    const bool hayLista = !Lista.trimmed().isEmpty();
    const bool enlazada = !ListaDestino.trimmed().isEmpty();
    QString condicionOrigen;
    if (!enlazada) {
        if (hayLista) {
            condicion += clausula(Lista, condicion);
            tabla = QStringLiteral("VT_MA_PRECIOS_ARTICULOS");
        }
    } else {
        condicionOrigen = condicion + clausula(Lista, condicion);
        condicion += clausula(ListaDestino, condicion);
        tabla = QStringLiteral("VT_MA_PRECIOS_ARTICULOS");
    }
    const bool rutaBorrador = hayLista && retail && !tipoLista.isEmpty() && borrador;
    const bool rutaCostoBorrador = retail && esCosto && borrador;
    // The code of the draft row's list.
    const QString codigoLista = u.LimitaLargo((enlazada ? ListaDestino : Lista).trimmed(), 4);

    RecordsetPtr rs, art, ori;
    bool pendiente = false;
    Lote lote(db);
    int pasoActual = 0;
    auto trata = [&](const ProgramError& e) {
        gDisplay().CartelCerrar();
        const bool cancelada = pendiente && rs;
        if (cancelada) rs->cancelUpdate();
        pendiente = false;
        // A failed row is undone alone and the rows before it are committed before the operator
        // is asked, so that no other station waits on the answer. The row then runs again from
        // its start: retry runs the failed step again, ignore passes over it and goes on with
        // the next one, as they would have in place.
        const int fallido = pasoActual;
        bool enFila = false;
        try {
            enFila = lote.DeshaceFila();
        } catch (const ProgramError& f) {
            gExtUtil().TratamientoErrores(f, MsgBoxStyle::Critical, kRutina);
            throw StepAbandoned{};
        }
        const int r = gExtUtil().TratamientoErrores(e, MsgBoxStyle::AbortRetryIgnore | MsgBoxStyle::Critical, kRutina);
        if (enFila && r == MsgBoxResult::Retry) throw RepiteFila{};
        if (enFila && r == MsgBoxResult::Ignore) {
            lote.Salta(fallido, cancelada);
            throw RepiteFila{};
        }
        return r;
    };
    // A step is called in place, with no function object made for it: a run makes tens of them per
    // article.
    auto paso = [&](auto&& f) {
        const int n = lote.SiguientePaso();
        if (const std::optional<bool> salto = lote.Salto(n)) {
            if (*salto && rs) rs->cancelUpdate();
            return;
        }
        pasoActual = n;
        RunTreatedStep(trata, f, kRutina);
    };
    // The batch's own steps, outside the rows' numbering.
    auto pasoLote = [&](const std::function<void()>& f) { RunTreatedStep(trata, f, kRutina); };

    // The draft writer: the article's complete draft row for the list, written and replicated.
    auto grabaFilaBorrador = [&](const Recordset& fuente) {
        const QString idArticulo = rs->field(QStringLiteral("IdArticulo")).toString();
        Currency costo, precio, nuevo, margen;
        bool conIva = false;
        QString nombre;
        RecordsetPtr b;
        // The article's cost, from its row as the lookup read it in this row's transaction.
        paso([&] { costo = Monto(art->field(QStringLiteral("COSTO"))); });
        const QString donde = QStringLiteral("IDARTICULO = ") + Q(idArticulo) + QStringLiteral(" AND TIPOLISTA = ")
            + Q(tipoLista) + QStringLiteral(" and idlista =") + Q(codigoLista);
        paso([&] {
            db.AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO = ? AND TIPOLISTA = ? "
                                             "and idlista =?"),
                              {idArticulo, tipoLista, codigoLista}, b, nullptr, 2, 3);
        });
        paso([&] {
            if (!b || !b->isOpen()) throw ProgramError(3704, QStringLiteral("El borrador no se pudo leer."), kRutina);
            if (b->eof()) b->addNew();
        });
        paso([&] {
            nombre = db.DatosTabla(QStringLiteral("V_MA_PRECIOSCAB"), codigoLista, QStringLiteral("NOMBRE"),
                                   QStringLiteral("IDLISTA"), 8,
                                   QStringLiteral("IDLISTA=") + Q(codigoLista) + QStringLiteral(" AND TIPOLISTA=") + Q(tipoLista),
                                   true, false)
                         .toString();
        });
        paso([&] { b->setField(QStringLiteral("idLista"), codigoLista); });
        paso([&] { b->setField(QStringLiteral("Nombre"), nombre); });
        paso([&] { b->setField(QStringLiteral("IdArticulo"), idArticulo); });
        paso([&] { b->setField(QStringLiteral("Costo"), costo.toVariant()); });
        paso([&] {
            b->setField(QStringLiteral("precio1"), Redondea(MontoRequerido(fuente, QStringLiteral("precio1")), decimales).toVariant());
        });
        static const QStringList copiadas = {"precio2", "precio3", "precio4", "precio5", "precio6", "precio7", "precio8",
                                             "CantidadOf2", "precio9", "CantidadOf3", "precio10"};
        for (const QString& c : copiadas) paso([&] { b->setField(c, fuente.field(c)); });
        paso([&] {
            precio = Monto(fuente.field(destino));
            conIva = Marca(fuente.field(QStringLiteral("ConIva")));
        });
        if (markup) {
            paso([&] {
                Currency m = fijo;
                nuevo = AumentaUtilidad(idArticulo, costo, precio, m, conIva, 0, margen, art.get());
                margen = fijo;
            });
            paso([&] { b->setField(destino, Dos(nuevo).toVariant()); });
        } else {
            paso([&] {
                Currency tasa = Monto(art->field(QStringLiteral("TasaIVA")));
                nuevo = AplicaPorcentaje(precio, pct, destino, destino, tasa, conIva, Marca(art->field(QStringLiteral("Exento"))),
                                         QString());
            });
            paso([&] { b->setField(destino, Dos(nuevo).toVariant()); });
            paso([&] {
                // The article's row as the lookup read it a moment ago, in this row's transaction.
                margen = RT_ARTICULOS::CalculaPrecioUtilidad(*art, costo, Monto(fuente.field(QStringLiteral("Utilidad"))),
                                                             Dos(nuevo), true, conIva);
            });
        }
        paso([&] { b->setField(QStringLiteral("Utilidad"), Redondea(margen, decimales).toVariant()); });
        paso([&] { b->setField(QStringLiteral("FhOfertaDesde"), fuente.field(QStringLiteral("FhOfertaDesde"))); });
        paso([&] { b->setField(QStringLiteral("FhOfertaHasta"), fuente.field(QStringLiteral("FhOfertaHasta"))); });
        paso([&] { b->setField(QStringLiteral("DESCRIPCIONARTICULO"), fuente.field(QStringLiteral("DESCRIPCIONARTICULO"))); });
        paso([&] { b->setField(QStringLiteral("desdetrigger"), 0); });
        paso([&] { b->setField(QStringLiteral("TipoLista"), tipoLista); });
        paso([&] { b->setField(QStringLiteral("Usuario"), ModGlobal::gUsuarioSistema); });
        paso([&] { b->update(); });
        paso([&] { ModGruposEmp::ActualizaGEmpresas(QStringLiteral("V_MA_PRECIOS_BORRADOR"), 1, QString(), QString(), QString(),
                                                    QString(), QString(), QString(), QStringLiteral(" ") + donde); });
        db.CierraRecordset(b);
    };

    // The in-place percentage step.
    auto pasoPorcentaje = [&] {
        const Recordset& fila = *rs;
        Currency nuevo, margen;
        bool conIva = false;
        if (tabla.compare(QLatin1String("V_MA_ARTICULOS"), Qt::CaseInsensitive) == 0) {
            paso([&] {
                conIva = maestroConIva
                    || (destino.compare(QLatin1String("Precio2"), Qt::CaseInsensitive) == 0 && clase2ConIva);
                if (retail) conIva = false;
                if (ModCfgMasUsadas::gCondIvaEmpresa == 5) conIva = false;
                Currency tasa = Monto(art->field(QStringLiteral("TasaIVA")));
                nuevo = AplicaPorcentaje(Monto(fila.field(destino)), pct, destino, destino, tasa, conIva,
                                         Marca(art->field(QStringLiteral("Exento"))), QStringLiteral("V_MA_ARTICULOS"));
            });
            paso([&] { rs->setField(destino, Dos(nuevo).toVariant()); });
            paso([&] {
                margen = RT_ARTICULOS::CalculaPrecioUtilidad(*art, Monto(fila.field(QStringLiteral("Costo"))),
                                                             Monto(fila.field(QStringLiteral("Utilidad"))),
                                                             Monto(fila.field(destino)), true, conIva);
            });
        } else {
            const Recordset& base = enlazada ? *ori : fila;
            paso([&] {
                conIva = Marca(base.field(QStringLiteral("ConIva")));
                Currency tasa = Monto(art->field(QStringLiteral("TasaIVA")));
                nuevo = AplicaPorcentaje(Monto(base.field(destino)), pct, destino, destino, tasa, conIva,
                                         Marca(art->field(QStringLiteral("Exento"))), QString());
            });
            paso([&] { rs->setField(destino, Dos(nuevo).toVariant()); });
            paso([&] {
                // A linked destination takes the margin of the origin's own, unraised price.
                const Currency precio = enlazada ? Monto(base.field(destino)) : Monto(fila.field(destino));
                margen = RT_ARTICULOS::CalculaPrecioUtilidad(*art, Monto(base.field(QStringLiteral("Costo"))),
                                                             Monto(base.field(QStringLiteral("Utilidad"))), precio, true,
                                                             conIva);
            });
        }
        if (destino.compare(columnaVenta, Qt::CaseInsensitive) == 0)
            paso([&] { rs->setField(QStringLiteral("Utilidad"), margen.toVariant()); });
    };

    // The in-place mark-up step.
    auto pasoMarkup = [&] {
        const Recordset& fuente = enlazada ? *ori : *rs;
        QString id;
        Currency costo, precio, margen, nuevoMargen, nuevo;
        bool conIva = false;
        paso([&] {
            id = fuente.field(QStringLiteral("IdArticulo")).toString();
            costo = Monto(fuente.field(origen));
            precio = Monto(fuente.field(destino));
            margen = Monto(fuente.field(QStringLiteral("Utilidad")));
            conIva = Marca(fuente.field(QStringLiteral("ConIva")));
        });
        paso([&] { nuevo = AumentaUtilidad(id, costo, precio, margen, conIva, pct, nuevoMargen, art.get()); });
        paso([&] { rs->setField(destino, Dos(nuevo).toVariant()); });
        paso([&] { rs->setField(QStringLiteral("Utilidad"), nuevoMargen.toVariant()); });
    };

    // The draft cost correction.
    auto pasoCostoBorrador = [&] {
        const Recordset& fuente = enlazada ? *ori : *rs;
        Currency nuevo;
        paso([&] {
            Currency tasa = Monto(art->field(QStringLiteral("TasaIVA")));
            nuevo = Dos(AplicaPorcentaje(Monto(fuente.field(origen)), pct, origen, destino, tasa, false,
                                         Marca(art->field(QStringLiteral("Exento"))), tabla));
        });
        paso([&] { CorrigeCostoBorrador(rs->field(QStringLiteral("IdArticulo")).toString(), origen, nuevo); });
    };

    // The end of every article but the draft cost correction's.
    auto finArticulo = [&] {
        paso([&] { rs->setField(QStringLiteral("desdetrigger"), 0); });
        paso([&] {
            pendiente = true;
            rs->update();
            pendiente = false;
            // A draft run writes the list row back unchanged: only in-place runs change prices here.
            if (!rutaBorrador) {
                if (tabla.compare(QLatin1String("V_MA_ARTICULOS"), Qt::CaseInsensitive) == 0)
                    ++gArticulosActualizados;
                else
                    ++gListasActualizadas;
            }
        });
        const QVariant id = rs->field(QStringLiteral("IdArticulo"));
        if (Lista.isEmpty() && retail && !id.isNull())
            paso([&] { CorrigeCostoArticulo(id.toString()); });
        // The list rows are replicated through their table, each to its own row by its keys.
        const QString replica = tabla.compare(QLatin1String("V_MA_ARTICULOS"), Qt::CaseInsensitive) == 0
            ? tabla
            : QStringLiteral("V_MA_PRECIOS");
        paso([&] {
            ModGruposEmp::ActualizaGEmpresas(replica, 2, QString(), QString(), QString(), QString(), QString(), QString(),
                                             QStringLiteral(" where idarticulo = ") + Q(id.toString()));
        });
    };

    // What the run works on, as its record names it.
    const QString queLista = esCosto ? QStringLiteral("el costo ") + origen
        : enlazada                   ? QStringLiteral("la lista ") + ListaDestino.trimmed() + QStringLiteral(" desde la lista ")
                                         + Lista.trimmed()
        : hayLista                   ? QStringLiteral("la lista ") + Lista.trimmed()
                                     : QStringLiteral("el maestro de articulos (") + destino + QStringLiteral(")");
    // Each target of the replication is marked, told and cleared once for the whole run.
    const ModGruposEmp::CorridaReplicacion replicacion;
    std::optional<CorridaRegistrada> corrida;

    try {
        // 8. Selection and loop.
        if (Progreso) Progreso->setVisible(true);
        paso([&] { db.AbrirRecordset(QStringLiteral("SELECT * FROM ") + tabla + QStringLiteral(" ") + condicion, rs, nullptr, 2, 3); });
        if (rs && rs->isOpen() && !rs->eof()) {
            corrida.emplace(QStringLiteral("AUMENTO"), queLista, pct, long(rs->recordCount()));
            lote.AntesDeConfirmar([&] { corrida->Guarda(); });
            // One article of the run, under the savepoint of its row.
            auto articulo = [&] {
                bool existe = false;
                paso([&] {
                    const QString id = rs->field(QStringLiteral("IdArticulo")).toString();
                    existe = db.ExisteEnTabla(QStringLiteral("V_MA_ARTICULOS"), id, QStringLiteral("IDARTICULO"), &art, 8,
                                              QStringLiteral("IDARTICULO=? AND SUSPENDIDO = 0"), {id}, true);
                });
                if (!existe || !art) return;
                if (Progreso)
                    ModBarraEstado::DibujaPorcentaje(Progreso, rs->absolutePosition() * 100.0 / rs->recordCount(),
                                                     QColor(255, 0, 0),
                                                     QStringLiteral(" Leidos: ") + QString::number(rs->absolutePosition())
                                                         + QStringLiteral(" DE ") + QString::number(rs->recordCount())
                                                         + QStringLiteral(" Avance: "));
                if (enlazada) {
                    paso([&] {
                        db.AbrirRecordset(QStringLiteral("SELECT * FROM ") + tabla + QStringLiteral(" ") + condicionOrigen
                                              + QStringLiteral(" AND IDARTICULO=")
                                              + Q(rs->field(QStringLiteral("IdArticulo")).toString()),
                                          ori);
                    });
                    // An article without a row in the origin list has nothing to take: it is left as it is.
                    if (!ori || !ori->isOpen() || ori->eof()) return;
                }
                if (rutaBorrador) {
                    grabaFilaBorrador(enlazada ? *ori : *rs);
                    finArticulo();
                } else if (rutaCostoBorrador) {
                    pasoCostoBorrador();
                } else if (markup) {
                    pasoMarkup();
                    finArticulo();
                } else {
                    pasoPorcentaje();
                    finArticulo();
                }
                // In batches, the count is stored with each batch, just before its commit.
                if (lote.Activo()) corrida->Cuenta();
                else corrida->Avanza();
            };
            while (!rs->eof()) {
                // The window is served between articles, at most every few hundredths of a second:
                // a run of many articles spent as long in the event loop as in its own statements.
                Eventos::ProcesaEspaciado();
                try {
                    pasoLote([&] { lote.IniciaFila(*rs); });
                    articulo();
                    pasoLote([&] { lote.TerminaFila(); });
                } catch (const RepiteFila&) {
                    db.CierraRecordset(ori);
                    db.CierraRecordset(art);
                    continue;
                }
                db.CierraRecordset(ori);
                db.CierraRecordset(art);
                lote.NuevaFila();
                rs->moveNext();
            }
            pasoLote([&] { lote.Confirma(); });
        }
        db.CierraRecordset(rs);
        // 9. End of the run.
        if (Progreso) Progreso->setVisible(false);
    } catch (const StepAbandoned&) {
        // The operator ended the run: what was written stays, the progress stays shown.
        if (rs && pendiente) rs->cancelUpdate();
        try {
            lote.Confirma();
        } catch (const ProgramError&) {
        }
        db.CierraRecordset(rs);
    }
}

void Reset()
{
    gFilasPorLote = 1000;
    gAumentoConfirmado = false;
    gListasActualizadas = 0;
    gArticulosActualizados = 0;
}

} // namespace modAplicarAumento
