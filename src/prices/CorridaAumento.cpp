#include "CorridaAumento.h"

#include <QColor>
#include <QElapsedTimer>
#include <QHash>
#include <QLabel>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "AumentoDetalle.h"
#include "CodigoGuardado.h"
#include "CorridaRegistrada.h"
#include "DB_Dll.h"
#include "Dll_Display.h"
#include "Eventos.h"
#include "ExtUtil.h"
#include "ModBarraEstado.h"
#include "ModFechas.h"
#include "ModGlobal.h"
#include "Operator.h"
#include "ProgramError.h"
#include "SentenciasPorLote.h"
#include "SqliteProvider.h"
#include "articles/rules/PrecioArticulo.h"
#include "articles/rules/RT_ARTICULOS.h"
#include "replication/ModGruposEmp.h"

namespace modAplicarAumento {

using namespace detalle;

// The run's own pieces (named: the run's state holds them).
namespace corrida {

int gFilasPorLote = 1000;
// Set by SetFilasPorLote: an in-place page written by one statement then holds that many rows too.
bool gFilasFijadas = false;
bool gPaginasPorSentencia = true;

// A run's writes are committed in batches: one transaction of the main database takes the rows
// of up to kLoteMs milliseconds (and at most gFilasPorLote rows), so that the write lock is held
// that long at a time. The replications the rows ask for are journalled with their batch.
const qint64 kLoteMs = 80;

// A row undone after a failure, to be run again from its start.
struct RepiteFila {};

// A batch that could not be written whole: it is undone and its rows run one by one.
struct LoteFallido {};

// Another run took this one's place (its record closed): it writes nothing more.
struct Relevada {};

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

// An article's code as the database compares it: its stored form, without regard to case.
QString ClaveArticulo(const QVariant& codigo) { return CodigoGuardado::Articulo(codigo.toString()).toCaseFolded(); }

// The transaction of a batch. One by one, each row runs under a savepoint of its own and can be
// undone alone; a batch written whole is undone whole.
class Lote {
public:
    explicit Lote(DB_Dll& db) : m_db(db), m_activo(HayPuntos(db)) {}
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

    // A batch is opened when none is.
    void Abre()
    {
        if (!m_activo || m_abierto) return;
        m_db.gCnn->beginTransaction();
        m_abierto = true;
        m_filas = 0;
        m_reloj.start();
        if (m_alAbrir) m_alAbrir();
    }
    // What each batch checks first, with the write lock held.
    void AlAbrir(std::function<void()> f) { m_alAbrir = std::move(f); }
    // The replications asked for so far, and those asked for after the first n dropped.
    int Replicas() const { return m_activo ? ModGruposEmp::CambiosEnTransaccion() : 0; }
    // A batch written whole that failed: its writes and the replications of its rows undone.
    void Deshace(int replicas)
    {
        if (m_alDeshacer) m_alDeshacer();
        m_enFila = false;
        if (m_abierto) {
            m_abierto = false;
            try {
                if (m_db.gCnn && m_db.gCnn->inTransaction()) m_db.gCnn->rollbackTransaction();
            } catch (const ProgramError&) {
            }
        }
        if (m_activo) ModGruposEmp::DescartaCambiosDesde(replicas);
    }

    // A row begins: a batch is opened when none is, and the row's savepoint is set; the values
    // the row holds as read are kept to be put back when it is undone.
    void IniciaFila(Recordset& rs)
    {
        if (!m_activo) return;
        Abre();
        m_replicas0 = ModGruposEmp::CambiosEnTransaccion();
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
            if (m_alDeshacer) m_alDeshacer();
            ModGruposEmp::DescartaCambiosDesde(0);
            throw ProgramError(3704,
                               QStringLiteral("La base de datos deshizo la transaccion en curso: los ultimos articulos "
                                              "del aumento no se grabaron y el proceso se detiene."),
                               kRutina);
        }
        PuntoGuardado(m_db, Punto::Vuelve, kPunto);
        ModGruposEmp::DescartaCambiosDesde(m_replicas0);
        if (m_rs) ReponeFila(*m_rs, m_valores);
        Confirma();
        return true;
    }
    // The steps of the current row are numbered, so that a row run again after a failure can pass
    // over the step the operator chose to ignore (and cancel the write it had pending, as the
    // failure did). Salto: that step's entry, when it is one to pass over.
    int SiguientePaso() { return ++m_paso; }
    // Whether the step `n` on from the last one numbered is one to pass over.
    bool SaltaPasoSiguiente(int n) const { return Salto(m_paso + n).has_value(); }
    void Salta(int paso, bool cancelaEscritura) { m_saltos[paso] = cancelaEscritura; }
    std::optional<bool> Salto(int paso) const
    {
        const auto it = m_saltos.find(paso);
        return it == m_saltos.end() ? std::nullopt : std::optional<bool>(it->second);
    }
    // The run goes on to another row: the passed-over steps were the last one's.
    void NuevaFila() { m_saltos.clear(); }

    // Commits the open batch, with what is to be stored before its commit; its replications,
    // journalled with it, go once it committed.
    void Confirma()
    {
        if (!m_abierto) return;
        m_abierto = false;
        m_enFila = false;
        if (m_db.gCnn->inTransaction()) {
            try {
                if (m_antesDeConfirmar) m_antesDeConfirmar();
                m_db.gCnn->commitTransaction();
                m_retuvo = m_reloj.nsecsElapsed();
            } catch (...) {
                if (m_alDeshacer) m_alDeshacer();
                throw;
            }
            if (m_alConfirmar) m_alConfirmar();
        }
    }
    bool Activo() const { return m_activo; }
    bool Vencido() const { return m_abierto && m_reloj.elapsed() >= kLoteMs; }
    // How long the batch committed last held the main file, from its begin to its commit's end
    // (the log synced), in nanoseconds.
    qint64 Retuvo() const { return m_retuvo; }
    void AntesDeConfirmar(std::function<void()> f) { m_antesDeConfirmar = std::move(f); }
    // What stands once a batch committed, and what goes when its writes were undone.
    void AlConfirmar(std::function<void()> f) { m_alConfirmar = std::move(f); }
    void AlDeshacer(std::function<void()> f) { m_alDeshacer = std::move(f); }

private:
    inline static const QString kPunto = QStringLiteral("tv_fila");
    DB_Dll& m_db;
    const bool m_activo;
    bool m_abierto = false;
    bool m_enFila = false;
    int m_filas = 0;
    qint64 m_retuvo = 0;
    int m_replicas0 = 0;
    int m_paso = 0;
    std::map<int, bool> m_saltos;
    Recordset* m_rs = nullptr;
    QVector<QVariant> m_valores;
    QElapsedTimer m_reloj;
    std::function<void()> m_antesDeConfirmar;
    std::function<void()> m_alConfirmar;
    std::function<void()> m_alDeshacer;
    std::function<void()> m_alAbrir;
};

// The columns of a draft row, in the order the draft writer sets them; the destination column
// takes the new price in the place of its copy.
const QStringList kCopiadas = {"precio2", "precio3", "precio4", "precio5", "precio6", "precio7", "precio8",
                               "CantidadOf2", "precio9", "CantidadOf3", "precio10"};

} // namespace corrida

using namespace corrida;

void SetFilasPorLote(int Filas)
{
    gFilasPorLote = Filas > 0 ? Filas : 1000;
    gFilasFijadas = Filas > 0;
}

void SetPaginasPorSentencia(bool Si) { gPaginasPorSentencia = Si; }

// An article's row as a batch reads it.
struct ArticuloLeido {
    QVariant tasa, exento, costo;
};

struct CorridaAumento::Impl {
    Impl(const AjustesAumento& aj, const Seleccion& se, QLabel* p)
        : a(aj), s(se), progreso(p), db(ModGlobal::gDB()), lote(db),
          replica(Igual(aj.tabla, QStringLiteral("V_MA_ARTICULOS")) ? aj.tabla : QStringLiteral("V_MA_PRECIOS"))
    {
        lote.AlConfirmar([this] { Asienta(); });
        lote.AlDeshacer([this] { enLote = {}; });
    }

    const AjustesAumento a;
    const Seleccion s;
    QLabel* const progreso;
    DB_Dll& db;
    RecordsetPtr rs, art, ori;
    bool pendiente = false;
    int pasoActual = 0;
    // Before the batch: a batch left open is undone before the record says how far the run got.
    std::optional<CorridaRegistrada> corrida;
    Lote lote;
    // The list rows are replicated through their table, each to its own row by its keys.
    const QString replica;
    QString nombreLista; // the draft rows' list, as its header names it

    // What the run raised and rewrote stands in its counts only once it committed: the rows of
    // the open batch, and those of the row in course, wait for their commit (a batch the disk
    // refused raised nothing). Without batches every statement stands as it runs.
    struct Cuentas {
        int aumentados = 0, listas = 0, articulos = 0;
    };
    Cuentas enLote, enFila;
    void Asienta()
    {
        gArticulosAumentados += enLote.aumentados;
        gListasActualizadas += enLote.listas;
        gArticulosActualizados += enLote.articulos;
        enLote = {};
    }
    // The row in course is done: its counts go with its batch.
    void SumaFila()
    {
        enLote.aumentados += enFila.aumentados;
        enLote.listas += enFila.listas;
        enLote.articulos += enFila.articulos;
        enFila = {};
        if (!lote.Activo()) Asienta();
    }

    // ---- what both ways share ----

    bool EnLista() const { return !Igual(a.tabla, QStringLiteral("V_MA_ARTICULOS")); }
    // An in-place run writes the row's Utilidad: a margin run, or the sale class raised.
    bool EscribeUtilidad() const { return a.markup || Igual(a.destino, a.columnaVenta); }

    // The source row's columns the route reads, and where each goes.
    std::vector<std::pair<QVariant FilaAumento::*, QString>> ColumnasFuente() const
    {
        if (a.rutaCostoBorrador) return {{&FilaAumento::origen, a.origen}};
        if (a.rutaBorrador) {
            std::vector<std::pair<QVariant FilaAumento::*, QString>> c = {
                {&FilaAumento::precio1, QStringLiteral("precio1")}, {&FilaAumento::destino, a.destino},
                {&FilaAumento::conIva, QStringLiteral("ConIva")}};
            if (!a.markup) c.push_back({&FilaAumento::utilidad, QStringLiteral("Utilidad")});
            return c;
        }
        if (a.markup)
            return {{&FilaAumento::origen, a.origen}, {&FilaAumento::destino, a.destino},
                    {&FilaAumento::utilidad, QStringLiteral("Utilidad")}, {&FilaAumento::conIva, QStringLiteral("ConIva")}};
        if (!EnLista())
            return {{&FilaAumento::destino, a.destino}, {&FilaAumento::costo, QStringLiteral("Costo")},
                    {&FilaAumento::utilidad, QStringLiteral("Utilidad")}};
        return {{&FilaAumento::destino, a.destino}, {&FilaAumento::conIva, QStringLiteral("ConIva")},
                {&FilaAumento::costo, QStringLiteral("Costo")}, {&FilaAumento::utilidad, QStringLiteral("Utilidad")}};
    }

    static void ArticuloEn(FilaAumento& f, const QVariant& tasa, const QVariant& exento, const QVariant& costo)
    {
        PrecioArticulo::IvaArticulo(tasa, exento, f.tasaIva, f.exentoIva);
        f.exento = Marca(exento);
        f.costoArticulo = Monto(costo);
    }
    // The same, what the rate and the exemption give kept from the row before: the articles of a
    // page mostly share them.
    struct Iva {
        bool valido = false;
        QVariant tasa, exento;
        Currency tasaIva;
        bool exentoIva = false, marca = false;
    } iva;
    void ArticuloEnSeguido(FilaAumento& f, const QVariant& tasa, const QVariant& exento, const QVariant& costo)
    {
        const auto igual = [](const QVariant& x, const QVariant& y) { return x.metaType() == y.metaType() && x == y; };
        if (iva.valido && igual(iva.tasa, tasa) && igual(iva.exento, exento)) {
            f.tasaIva = iva.tasaIva;
            f.exentoIva = iva.exentoIva;
            f.exento = iva.marca;
            f.costoArticulo = Monto(costo);
            return;
        }
        iva.valido = false;
        ArticuloEn(f, tasa, exento, costo);
        iva = Iva{true, tasa, exento, f.tasaIva, f.exentoIva, f.exento};
    }

    // The progress, where the window will be drawn next, and the window's events at their spacing:
    // a run of many articles spent as long in the event loop as in its own statements.
    void Atiende() { Avance(antes + rs->absolutePosition()); }
    void Avance(long leidos)
    {
        if (progreso && Eventos::Toca()) {
            const long de = std::max<long>(total, leidos);
            ModBarraEstado::DibujaPorcentaje(progreso, leidos * 100.0 / de, QColor(255, 0, 0),
                                             QStringLiteral(" Leidos: ") + QString::number(leidos) + QStringLiteral(" DE ")
                                                 + QString::number(de) + QStringLiteral(" Avance: "));
        }
        Eventos::ProcesaEspaciado();
    }
    // The run's rows are read a page at a time, in code order: what it holds is one page.
    long total = 0, antes = 0;

    QString DondeBorrador(const QString& idArticulo) const
    {
        return QStringLiteral("IDARTICULO = ") + Q(idArticulo) + QStringLiteral(" AND TIPOLISTA = ") + Q(s.tipoLista)
            + QStringLiteral(" and idlista =") + Q(s.codigoLista);
    }
    void ReplicaBorrador(const QString& idArticulo)
    {
        ModGruposEmp::ActualizaGEmpresas(QStringLiteral("V_MA_PRECIOS_BORRADOR"), ModGruposEmp::Operacion::Alta,
                                         ModGruposEmp::ClaveCambio::Donde(QStringLiteral(" ") + DondeBorrador(idArticulo)));
    }
    void ReplicaFila(const QVariant& id)
    {
        ModGruposEmp::ActualizaGEmpresas(replica, ModGruposEmp::Operacion::Modificacion,
                                         ModGruposEmp::ClaveCambio::Donde(QStringLiteral(" where idarticulo = ") + Q(id.toString())));
    }
    // An article of the selection reached, written or left as it was by the run's rules (not in
    // the master, suspended, without an origin row): the record's count.
    void Alcanza()
    {
        // In batches, the count is stored with each batch, just before its commit.
        const QVariant id = rs->field(QStringLiteral("IdArticulo"));
        if (lote.Activo()) corrida->Cuenta(id);
        else corrida->Avanza(id);
    }

    // ---- one by one: every step under the error treatment ----

    int Trata(const ProgramError& e)
    {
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
    }
    // A step is called in place, with no function object made for it: a row makes tens of them.
    template <typename F>
    void Paso(F&& f)
    {
        const int n = lote.SiguientePaso();
        if (const std::optional<bool> salto = lote.Salto(n)) {
            if (*salto && rs) rs->cancelUpdate();
            return;
        }
        pasoActual = n;
        RunTreatedStep([this](const ProgramError& e) { return Trata(e); }, f, kRutina);
    }
    // The batch's own steps, outside the rows' numbering.
    void PasoLote(const std::function<void()>& f)
    {
        RunTreatedStep([this](const ProgramError& e) { return Trata(e); }, f, kRutina);
    }

    // The article's complete draft row for the list, written and replicated.
    void GrabaFilaBorrador(const Recordset& fuente, const FilaAumento& f, const PreciosAumento& p)
    {
        const QString idArticulo = rs->field(QStringLiteral("IdArticulo")).toString();
        RecordsetPtr b;
        Paso([&] {
            db.AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO = ? AND TIPOLISTA = ? "
                                             "and idlista =?"),
                              {idArticulo, s.tipoLista, s.codigoLista}, b, nullptr, 2, 3);
        });
        Paso([&] {
            if (!b || !b->isOpen()) throw ProgramError(3704, QStringLiteral("El borrador no se pudo leer."), kRutina);
            if (b->eof()) b->addNew();
        });
        Paso([&] { b->setField(QStringLiteral("idLista"), s.codigoLista); });
        Paso([&] { b->setField(QStringLiteral("Nombre"), nombreLista); });
        Paso([&] { b->setField(QStringLiteral("IdArticulo"), idArticulo); });
        Paso([&] { b->setField(QStringLiteral("Costo"), f.costoArticulo.toVariant()); });
        Paso([&] {
            if (!p.precio1) FaltaMonto(QStringLiteral("precio1"));
            b->setField(QStringLiteral("precio1"), p.precio1->toVariant());
        });
        for (const QString& c : kCopiadas) Paso([&] { b->setField(c, fuente.field(c)); });
        Paso([&] { b->setField(a.destino, p.destino.toVariant()); });
        Paso([&] { b->setField(QStringLiteral("Utilidad"), p.utilidad.toVariant()); });
        Paso([&] { b->setField(QStringLiteral("FhOfertaDesde"), fuente.field(QStringLiteral("FhOfertaDesde"))); });
        Paso([&] { b->setField(QStringLiteral("FhOfertaHasta"), fuente.field(QStringLiteral("FhOfertaHasta"))); });
        Paso([&] { b->setField(QStringLiteral("DESCRIPCIONARTICULO"), fuente.field(QStringLiteral("DESCRIPCIONARTICULO"))); });
        Paso([&] { b->setField(QStringLiteral("desdetrigger"), 0); });
        Paso([&] { b->setField(QStringLiteral("TipoLista"), s.tipoLista); });
        Paso([&] { b->setField(QStringLiteral("Usuario"), ModGlobal::gUsuarioSistema); });
        Paso([&] { b->update(); });
        Paso([&] { ReplicaBorrador(idArticulo); });
        db.CierraRecordset(b);
    }

    // The end of every article but the draft cost correction's: the row written, re-costed
    // (retail cost components) and replicated.
    void FinArticulo()
    {
        const bool cambiaLista = !a.rutaBorrador || MarcaCambia(rs->field(QStringLiteral("desdetrigger")));
        Paso([&] { rs->setField(QStringLiteral("desdetrigger"), 0); });
        const QVariant id = rs->field(QStringLiteral("IdArticulo"));
        // A cost component re-costs the article: its rebuilt cost and insurance go with the
        // component in the row's one write, unless the re-costing (the step after the write) was
        // passed over once it failed, which leaves the article's cost as it stands.
        const bool recostea = s.recostea && !id.isNull() && !lote.SaltaPasoSiguiente(2);
        bool recosteado = false;
        Paso([&] {
            pendiente = true;
            if (recostea) {
                try {
                    const CostoReconstruido c = CostoConComponente(id.toString(), a.destino, Monto(rs->field(a.destino)));
                    rs->setField(QStringLiteral("COSTO"), c.costo.toVariant());
                    rs->setField(QStringLiteral("PRECIO3"), c.seguro.toVariant());
                    rs->setField(QStringLiteral("FHULTIMOCOSTO"), ModFechas::FechaServidor());
                    recosteado = true;
                } catch (const ProgramError&) {
                    // What the rebuild cannot take is told by the re-costing step.
                }
            }
            rs->update();
            pendiente = false;
            // A draft run writes the list row back unchanged: only in-place runs change prices here.
            if (!a.rutaBorrador) {
                if (EnLista()) ++enFila.listas;
                else ++enFila.articulos;
            }
        });
        if (s.recostea && !id.isNull()) Paso([&] { CorrigeCostoArticulo(id.toString(), recosteado); });
        if (cambiaLista) Paso([&] { ReplicaFila(id); });
    }

    // A draft run leaves the list row's prices as they are and only clears its trigger mark: the
    // row changes, and so must reach the targets, only where the mark was not cleared already.
    static bool MarcaCambia(const QVariant& desdetrigger) { return desdetrigger.isNull() || desdetrigger.toLongLong() != 0; }

    // One article of the run, under the savepoint of its row.
    void Articulo()
    {
        bool existe = false;
        Paso([&] {
            const QString id = rs->field(QStringLiteral("IdArticulo")).toString();
            existe = db.ExisteEnTabla(QStringLiteral("V_MA_ARTICULOS"), id, QStringLiteral("IDARTICULO"), &art, 8,
                                      QStringLiteral("IDARTICULO=? AND SUSPENDIDO = 0"), {id}, true);
        });
        if (!existe || !art) return;
        if (a.enlazada) {
            Paso([&] {
                db.AbrirRecordset(QStringLiteral("SELECT * FROM ") + a.tabla + QStringLiteral(" ") + s.condicionOrigen
                                      + QStringLiteral(" AND IDARTICULO=") + Q(rs->field(QStringLiteral("IdArticulo")).toString()),
                                  ori);
            });
            // An article without a row in the origin list has nothing to take: it is left as it is.
            if (!ori || !ori->isOpen() || ori->eof()) return;
        }
        const Recordset& fuente = a.enlazada ? *ori : *rs;
        FilaAumento f;
        for (const auto& c : ColumnasFuente()) Paso([&] { f.*c.first = fuente.field(c.second); });
        Paso([&] {
            ArticuloEn(f, art->field(QStringLiteral("TasaIVA")), art->field(QStringLiteral("Exento")),
                       a.rutaBorrador ? art->field(QStringLiteral("COSTO")) : QVariant());
        });
        const PreciosAumento p = CalculaArticulo(a, f);
        if (a.rutaBorrador) {
            GrabaFilaBorrador(fuente, f, p);
            FinArticulo();
        } else if (a.rutaCostoBorrador) {
            Paso([&] { CorrigeCostoBorrador(rs->field(QStringLiteral("IdArticulo")).toString(), a.origen, p.destino); });
        } else {
            Paso([&] { rs->setField(a.destino, p.destino.toVariant()); });
            if (p.conUtilidad) Paso([&] { rs->setField(QStringLiteral("Utilidad"), p.utilidad.toVariant()); });
            FinArticulo();
        }
        ++enFila.aumentados;
    }

    // Up to `filas` rows one by one, from the current one; the batch they made is committed.
    void FilaPorFila(int filas)
    {
        for (int hechas = 0; hechas < filas && !rs->eof();) {
            Atiende();
            enFila = {};
            try {
                PasoLote([&] { lote.IniciaFila(*rs); });
                Articulo();
                Alcanza();
                SumaFila();
                PasoLote([&] { lote.TerminaFila(); });
            } catch (const RepiteFila&) {
                enFila = {};
                db.CierraRecordset(ori);
                db.CierraRecordset(art);
                continue;
            }
            db.CierraRecordset(ori);
            db.CierraRecordset(art);
            lote.NuevaFila();
            rs->moveNext();
            ++hechas;
        }
        PasoLote([&] { lote.Confirma(); });
    }

    // ---- a batch written whole ----

    // Whether the route's articles are written in batches: not where each needs steps of its own
    // after its write, which read the article again (a cost component's re-costing).
    bool PorLotes() const { return lote.Activo() && !a.rutaCostoBorrador && !s.recostea; }

    // The next rows written in one batch from the current one: true when they were (the selection
    // then stands after them), false when the batch failed and was undone (the selection stands
    // where it stood).
    bool LoteEntero()
    {
        const int inicio = rs->absolutePosition();
        const int fin = std::min(rs->recordCount(), inicio - 1 + gFilasPorLote);
        PasoLote([&] { lote.Abre(); });
        // A batch that could not begin (the answer was to go on) runs one by one.
        if (!db.gCnn->inTransaction()) return false;
        const int replicas0 = lote.Replicas();
        try {
            DbProvider& cnn = *db.gCnn;
            // What the batch's articles hold, read once inside its transaction.
            QStringList codigos;
            for (int pos = inicio; pos <= fin; ++pos) {
                rs->setAbsolutePosition(pos);
                codigos << CodigoGuardado::Articulo(rs->field(QStringLiteral("IdArticulo")).toString());
            }
            QHash<QString, ArticuloLeido> articulos;
            for (const RecordsetPtr& r : SentenciasPorLote::Lee(*db.gCnn, QStringLiteral("SELECT IDARTICULO, TASAIVA, EXENTO, COSTO FROM V_MA_ARTICULOS "
                                                                      "WHERE SUSPENDIDO = 0 AND IDARTICULO IN (%VALORES%)"),
                                                       codigos))
                for (const QVector<QVariant>& v : r->rows())
                    if (!articulos.contains(ClaveArticulo(v.value(0)))) articulos.insert(ClaveArticulo(v.value(0)), {v.value(1), v.value(2), v.value(3)});
            // The origin list's rows of a linked run, each the first of its article.
            std::vector<RecordsetPtr> origenes;
            QHash<QString, std::pair<Recordset*, int>> origen;
            if (a.enlazada) {
                origenes = SentenciasPorLote::Lee(*db.gCnn, QStringLiteral("SELECT * FROM ") + a.tabla + QStringLiteral(" ") + s.condicionOrigen
                                             + QStringLiteral(" AND IDARTICULO IN (%VALORES%)"),
                                         codigos);
                for (const RecordsetPtr& r : origenes)
                    for (int k = 0; k < r->recordCount(); ++k) {
                        r->setAbsolutePosition(k + 1);
                        const QString c = ClaveArticulo(r->field(QStringLiteral("IdArticulo")));
                        if (!origen.contains(c)) origen.insert(c, {r.get(), k + 1});
                    }
            }
            // The draft rows already staged for the list, each article's first.
            QHash<QString, QVariant> staged;
            if (a.rutaBorrador)
                for (const RecordsetPtr& r : SentenciasPorLote::Lee(*db.gCnn, QStringLiteral("SELECT ID, IDARTICULO FROM V_MA_PRECIOS_BORRADOR "
                                                                          "WHERE TIPOLISTA = ? AND idlista = ? AND IDARTICULO IN "
                                                                          "(%VALORES%) ORDER BY ID"),
                                                           codigos, {s.tipoLista, s.codigoLista}))
                    for (const QVector<QVariant>& v : r->rows())
                        if (!staged.contains(ClaveArticulo(v.value(1)))) staged.insert(ClaveArticulo(v.value(1)), v.value(0));

            // Each article computed and its writes gathered.
            const std::vector<std::pair<QVariant FilaAumento::*, QString>> columnas = ColumnasFuente();
            QVector<QVariantList> filas, nuevos, borradores, marcas;
            // What the batch writes, as the journal takes it: each list row by its key and the
            // columns it changes.
            QVector<QVariantList> escritas;
            int hechas = 0;
            int pos = inicio;
            for (; pos <= fin; ++pos) {
                rs->setAbsolutePosition(pos);
                Atiende();
                const QVariant id = rs->field(QStringLiteral("IdArticulo"));
                const QString clave = ClaveArticulo(id);
                const auto articulo = articulos.constFind(clave);
                if (articulo == articulos.constEnd()) continue;
                const Recordset* fuente = rs.get();
                if (a.enlazada) {
                    const auto o = origen.constFind(clave);
                    // An article without a row in the origin list has nothing to take.
                    if (o == origen.constEnd()) continue;
                    o->first->setAbsolutePosition(o->second);
                    fuente = o->first;
                }
                FilaAumento f;
                for (const auto& c : columnas) f.*c.first = fuente->field(c.second);
                ArticuloEn(f, articulo->tasa, articulo->exento, articulo->costo);
                const PreciosAumento p = CalculaArticulo(a, f);
                if (a.rutaBorrador) {
                    // A Null the rule cannot take is the operator's to see, one by one.
                    if (!p.precio1) throw LoteFallido{};
                    QVariantList v = FilaBorrador(*fuente, f, p, id);
                    const auto s0 = staged.constFind(clave);
                    if (s0 == staged.constEnd()) {
                        nuevos << v;
                    } else {
                        v.prepend(s0.value());
                        borradores << v;
                    }
                    // A list row whose mark is already clear has nothing to be written.
                    const QVariant marca = rs->field(QStringLiteral("desdetrigger"));
                    if (MarcaCambia(marca)) {
                        marcas << QVariantList{rs->field(QStringLiteral("ID")), 0, marca};
                        escritas << ClaveFila(QVariantList{0});
                    }
                } else {
                    QVariantList v{rs->field(QStringLiteral("ID")), p.destino.toVariant()};
                    if (EscribeUtilidad()) v << p.utilidad.toVariant();
                    v << 0;
                    escritas << ClaveFila(v.mid(1));
                    // A list row is found by its key and the values the write changes, as read.
                    if (EnLista()) {
                        v << rs->field(a.destino);
                        if (EscribeUtilidad()) v << rs->field(QStringLiteral("Utilidad"));
                        v << rs->field(QStringLiteral("desdetrigger"));
                    }
                    filas << v;
                }
                ++hechas;
                if (lote.Vencido()) {
                    ++pos;
                    break;
                }
            }
            if (pos > fin) pos = fin + 1;

            // The batch's rows, a statement for many of them; a row not found as it was read fails
            // the batch.
            auto escribe = [&](long escritas, qsizetype esperadas) {
                if (escritas < esperadas) throw LoteFallido{};
            };
            if (a.rutaBorrador) {
                const QStringList cols = ColumnasBorrador();
                escribe(SentenciasPorLote::Actualiza(cnn, QStringLiteral("V_MA_PRECIOS_BORRADOR"), {QStringLiteral("ID")}, cols, {},
                                                     borradores),
                        borradores.size());
                escribe(SentenciasPorLote::Inserta(cnn, QStringLiteral("V_MA_PRECIOS_BORRADOR"), cols, nuevos), nuevos.size());
                escribe(SentenciasPorLote::Actualiza(cnn, QStringLiteral("V_MA_PRECIOS"), {QStringLiteral("ID")},
                                                     {QStringLiteral("DESDETRIGGER")}, {QStringLiteral("DESDETRIGGER")}, marcas),
                        marcas.size());
                // The draft rows as they were written, the staged ones and the new ones alike: a
                // point of sale finds each by its article, list type and list.
                if (lote.Activo()) {
                    QVector<QVariantList> filasBorrador = nuevos;
                    for (const QVariantList& b : std::as_const(borradores)) filasBorrador << b.mid(1);
                    ModGruposEmp::ActualizaGEmpresasFilas(QStringLiteral("V_MA_PRECIOS_BORRADOR"), ModGruposEmp::Operacion::Alta, cols, filasBorrador, false, 0,
                                                          {QStringLiteral("IDARTICULO"), QStringLiteral("TIPOLISTA"),
                                                           QStringLiteral("IDLISTA")});
                }
            } else {
                QStringList cambia{a.destino};
                if (EscribeUtilidad()) cambia << QStringLiteral("UTILIDAD");
                cambia << QStringLiteral("DESDETRIGGER");
                const QString tabla = EnLista() ? QStringLiteral("V_MA_PRECIOS") : a.tabla;
                escribe(SentenciasPorLote::Actualiza(cnn, tabla, {QStringLiteral("ID")}, cambia, EnLista() ? cambia : QStringList(),
                                                     filas),
                        filas.size());
                if (EnLista()) enLote.listas += int(filas.size());
                else enLote.articulos += int(filas.size());
            }
            // The rows' replications, journalled with the batch from what it wrote: each row by its
            // key and the columns it changed.
            if (lote.Activo()) ModGruposEmp::ActualizaGEmpresasFilas(replica, ModGruposEmp::Operacion::Modificacion, ColumnasEscritas(), escritas, true);
            // Every article of the batch was reached, those the rules leave as they were too.
            for (int k = inicio; k < pos; ++k) {
                rs->setAbsolutePosition(k);
                corrida->Cuenta(rs->field(QStringLiteral("IdArticulo")));
            }
            enLote.aumentados += hechas;
            rs->setAbsolutePosition(pos);
        } catch (const LoteFallido&) {
            lote.Deshace(replicas0);
            rs->setAbsolutePosition(inicio);
            return false;
        } catch (const ProgramError&) {
            lote.Deshace(replicas0);
            rs->setAbsolutePosition(inicio);
            return false;
        }
        PasoLote([&] { lote.Confirma(); });
        return true;
    }

    // A written row as the journal takes it: the current row's key (its list, list type and
    // article; the article alone for the master) and the values its write sets, in the order of
    // ColumnasEscritas.
    QVariantList ClaveFila(const QVariantList& puestas) const
    {
        QVariantList v;
        if (EnLista())
            v << rs->field(QStringLiteral("IdLista")) << rs->field(QStringLiteral("TipoLista"));
        v << rs->field(QStringLiteral("IdArticulo"));
        return v + puestas;
    }
    // The columns a batch's write sets on each row, after the key: a draft run only clears the list
    // rows' mark.
    QStringList ColumnasEscritas() const
    {
        QStringList c;
        if (EnLista()) c << QStringLiteral("IDLISTA") << QStringLiteral("TIPOLISTA");
        c << QStringLiteral("IDARTICULO");
        if (!a.rutaBorrador) {
            c << a.destino;
            if (EscribeUtilidad()) c << QStringLiteral("UTILIDAD");
        }
        return c << QStringLiteral("DESDETRIGGER");
    }

    // The draft row's columns as a batch writes them (ColumnasBorrador), the new price in the
    // destination's place.
    QStringList ColumnasBorrador() const
    {
        QStringList c = {QStringLiteral("IDLISTA"), QStringLiteral("NOMBRE"), QStringLiteral("IDARTICULO"),
                         QStringLiteral("COSTO"), QStringLiteral("PRECIO1")};
        c << kCopiadas;
        if (!c.contains(a.destino, Qt::CaseInsensitive)) c << a.destino;
        c << QStringLiteral("UTILIDAD") << QStringLiteral("FHOFERTADESDE") << QStringLiteral("FHOFERTAHASTA")
          << QStringLiteral("DESCRIPCIONARTICULO") << QStringLiteral("DESDETRIGGER") << QStringLiteral("TIPOLISTA")
          << QStringLiteral("USUARIO");
        return c;
    }
    QVariantList FilaBorrador(const Recordset& fuente, const FilaAumento& f, const PreciosAumento& p, const QVariant& id) const
    {
        return FilaBorrador([&fuente](const QString& c) { return fuente.field(c); }, f, p, id);
    }
    // The same, the source row's copied columns given by `campo` (kCopiadas, the offer dates and
    // the description).
    template <typename Campo>
    QVariantList FilaBorrador(Campo&& campo, const FilaAumento& f, const PreciosAumento& p, const QVariant& id) const
    {
        QVariantList v = {s.codigoLista, nombreLista, id.toString(), f.costoArticulo.toVariant(), p.precio1->toVariant()};
        for (const QString& c : kCopiadas) v << (Igual(c, a.destino) ? p.destino.toVariant() : campo(c));
        if (!kCopiadas.contains(a.destino, Qt::CaseInsensitive)) {
            if (Igual(a.destino, QStringLiteral("precio1"))) v[4] = p.destino.toVariant();
            else v << p.destino.toVariant();
        }
        v << p.utilidad.toVariant() << campo(QStringLiteral("FhOfertaDesde")) << campo(QStringLiteral("FhOfertaHasta"))
          << campo(QStringLiteral("DESCRIPCIONARTICULO")) << 0 << s.tipoLista << ModGlobal::gUsuarioSistema;
        return v;
    }

    // ---- a page written by the engine in one statement ----

    // A staged draft run over one list on the embedded database writes a page's new draft rows
    // with one INSERT … SELECT: the engine reads the list rows and their articles and writes the
    // rows, and the program's own rule (CalculaArticulo, called from the statement for each row)
    // computes the prices, taking each value as the page's read would give it. The rows it writes
    // are those the batch above writes, value for value; a page where that cannot hold (a draft row
    // already staged among its articles, a rule that fails, a column read as an amount that the
    // statement would copy as it is) is undone and goes the batch's way.
    struct NoLlana {};
    static constexpr const char* kFuncion = "tv_aumento_borrador";
    // The same prices of the row just computed, asked by what to give and the list row's ID only.
    static constexpr const char* kFuncionDe = "tv_aumento_borrador_de";
    // The arguments of the function: what of the prices to give (0 COSTO, 1 PRECIO1, 2 the
    // destination, 3 UTILIDAD), the list row's ID, what the rule reads of the row and its article,
    // the row's trigger mark and code, then what the draft row copies of the list row (kCopiadas,
    // the offer dates, the description) and the list row's list and list type.
    static constexpr int kLeidos = 11;
    static const QStringList& CopiadasLlana()
    {
        static const QStringList c = QStringList(kCopiadas) << QStringLiteral("FhOfertaDesde") << QStringLiteral("FhOfertaHasta")
                                                            << QStringLiteral("DESCRIPCIONARTICULO");
        return c;
    }
    static int Argumentos() { return kLeidos + int(CopiadasLlana().size()) + 2; }
    // The marks the rows of the statement running leave to clear (the list row's ID, 0, the mark)
    // and those rows' keys with the mark cleared, in the rows' order: every row written had its
    // article in the master, not suspended. The draft rows the statement writes, as it computes
    // them (the values FilaBorrador gives), for the journal.
    QVector<QVariantList> marcasPagina;
    ModGruposEmp::FilasEscritas listasPagina, borradorPagina;
    // An argument of the statement's function as the journal takes it, from what the engine holds.
    static void PonArgumento(ModGruposEmp::FilasEscritas& t, const SqliteProvider::ArgumentosFuncion& v, int i)
    {
        switch (v.tipo(i)) {
        case SqliteProvider::ArgumentosFuncion::Tipo::Nulo: t.Nulo(); return;
        case SqliteProvider::ArgumentosFuncion::Tipo::Entero: t.Entero(v.entero(i)); return;
        case SqliteProvider::ArgumentosFuncion::Tipo::Real: t.Real(v.real(i)); return;
        case SqliteProvider::ArgumentosFuncion::Tipo::Texto: t.Texto(v.texto(i)); return;
        default: t.Valor(v[i]);
        }
    }
    // The draft row the statement writes for the row computed last, as FilaBorrador makes it
    // (ColumnasBorrador), from the function's arguments.
    void PonFilaBorrador(const SqliteProvider::ArgumentosFuncion& v)
    {
        ModGruposEmp::FilasEscritas& t = borradorPagina;
        const PreciosAumento& p = calculada.p;
        t.Fila();
        t.Texto(s.codigoLista);
        t.Texto(nombreLista);
        if (v.tipo(10) == SqliteProvider::ArgumentosFuncion::Tipo::Texto) t.Texto(v.texto(10));
        else t.Texto(v[10].toString());
        t.Real(calculada.f.costoArticulo.toDouble());
        const bool enCopiadas = kCopiadas.contains(a.destino, Qt::CaseInsensitive);
        t.Real((!enCopiadas && Igual(a.destino, QStringLiteral("precio1")) ? p.destino : *p.precio1).toDouble());
        for (int k = 0; k < kCopiadas.size(); ++k) {
            if (Igual(kCopiadas[k], a.destino)) t.Real(p.destino.toDouble());
            else PonArgumento(t, v, kLeidos + k);
        }
        if (!enCopiadas && !Igual(a.destino, QStringLiteral("precio1"))) t.Real(p.destino.toDouble());
        t.Real(p.utilidad.toDouble());
        for (int k = 0; k < 3; ++k) PonArgumento(t, v, kLeidos + int(kCopiadas.size()) + k);
        t.Entero(0);
        t.Texto(s.tipoLista);
        t.Texto(ModGlobal::gUsuarioSistema);
    }
    std::optional<bool> llana;
    // What the run does before its first batch, given the first page's rows (Corre).
    std::function<void(int)> prepara;
    // The last row computed in the statement running, by its list row's ID: each row is asked
    // its four prices, computed once.
    struct Calculada {
        bool valida = false;
        qlonglong id = 0;
        FilaAumento f;
        PreciosAumento p;
    } calculada;

    // Whether the run's pages go by one statement each: a staged run of one list, in batches, on
    // the embedded database, whose copied columns read as they are stored. Told once; the
    // function is defined on the connection then.
    bool Llana()
    {
        if (llana) return *llana;
        llana = false;
        auto* sq = dynamic_cast<SqliteProvider*>(db.gCnn.get());
        if (!gPaginasPorSentencia || !a.rutaBorrador || a.enlazada || !PorLotes() || !sq) return false;
        try {
            // How the batch's reads take each column: an amount's column is rounded as read.
            const auto dinero = [&](const QString& tabla) {
                QHash<QString, bool> d;
                const RecordsetPtr r = sq->query(QStringLiteral("SELECT * FROM ") + tabla + QStringLiteral(" WHERE 1 = 0"));
                for (const ColumnInfo& c : r->columns()) d.insert(c.name.toUpper(), c.isMoney());
                return d;
            };
            const QHash<QString, bool> fila = dinero(a.tabla), articulo = dinero(QStringLiteral("V_MA_ARTICULOS"));
            QStringList copiadas = kCopiadas;
            copiadas << QStringLiteral("IdArticulo") << QStringLiteral("FhOfertaDesde") << QStringLiteral("FhOfertaHasta")
                     << QStringLiteral("DESCRIPCIONARTICULO");
            for (const QString& c : std::as_const(copiadas))
                if (!fila.contains(c.toUpper()) || fila.value(c.toUpper())) return false;
            QVector<bool> marcas(Argumentos(), false);
            const QStringList leidas = {QStringLiteral("precio1"), a.destino, QStringLiteral("ConIva"), QStringLiteral("Utilidad")};
            for (int k = 0; k < leidas.size(); ++k) marcas[2 + k] = fila.value(leidas.at(k).toUpper());
            const QStringList deArticulo = {QStringLiteral("TASAIVA"), QStringLiteral("EXENTO"), QStringLiteral("COSTO")};
            for (int k = 0; k < deArticulo.size(); ++k) marcas[6 + k] = articulo.value(deArticulo.at(k));
            sq->defineFuncion(QLatin1String(kFuncion), Argumentos(), marcas,
                              [this](const SqliteProvider::ArgumentosFuncion& v) { return Calcula(v); });
            sq->defineFuncion(QLatin1String(kFuncionDe), 2, {false, false},
                              [this](const SqliteProvider::ArgumentosFuncion& v) { return CalculadaDe(v); });
        } catch (const ProgramError&) {
            return false;
        }
        llana = true;
        return true;
    }

    // One price of the row the statement is on, computed as the batch computes it.
    QVariant Calcula(const SqliteProvider::ArgumentosFuncion& v)
    {
        const qlonglong id = v.entero(1);
        if (!calculada.valida || calculada.id != id) {
            calculada.valida = false;
            FilaAumento& f = calculada.f;
            f = FilaAumento();
            f.precio1 = v[2];
            f.destino = v[3];
            f.conIva = v[4];
            if (!a.markup) f.utilidad = v[5];
            ArticuloEnSeguido(f, v[6], v[7], v[8]);
            calculada.p = CalculaArticulo(a, f);
            // A Null the rule cannot take is the operator's to see, one by one.
            if (!calculada.p.precio1) FaltaMonto(QStringLiteral("precio1"));
            if (const QVariant marca = v[9]; MarcaCambia(marca)) {
                marcasPagina << QVariantList{v[1], 0, marca};
                const int k = kLeidos + int(CopiadasLlana().size());
                listasPagina.Fila();
                PonArgumento(listasPagina, v, k);
                PonArgumento(listasPagina, v, k + 1);
                PonArgumento(listasPagina, v, 10);
                listasPagina.Entero(0);
            }
            PonFilaBorrador(v);
            calculada.id = id;
            calculada.valida = true;
        }
        return Precio(v.entero(0));
    }
    // One price of the row computed last, which must be the row the statement is on (its first
    // call computed it): else the statement fails, and the page goes the batch's way.
    QVariant CalculadaDe(const SqliteProvider::ArgumentosFuncion& v) const
    {
        if (!calculada.valida || calculada.id != v.entero(1))
            throw ProgramError(-1, QStringLiteral("La fila no fue calculada."), QLatin1String(kFuncionDe), QString());
        return Precio(v.entero(0));
    }
    QVariant Precio(qint64 que) const
    {
        switch (que) {
        case 0: return calculada.f.costoArticulo.toVariant();
        case 1: return calculada.p.precio1->toVariant();
        case 2: return calculada.p.destino.toVariant();
        default: return calculada.p.utilidad.toVariant();
        }
    }

    // The codes after `desde` (all from the first where it is not valid) up to `hasta`, as a
    // condition on IDARTICULO, their values added to `valores`.
    static QString EntreCodigos(const QVariant& desde, const QVariant& hasta, QVariantList& valores)
    {
        QString r;
        if (desde.isValid()) {
            r = QStringLiteral("IDARTICULO > ? AND ");
            valores << desde;
        }
        valores << hasta;
        return r + QStringLiteral("IDARTICULO <= ?");
    }
    // The page's rows in the selection's condition.
    static QString Rango(const QString& condicion, const QVariant& desde, const QVariant& hasta, QVariantList& valores)
    {
        return QStringLiteral(" ") + condicion + (condicion.trimmed().isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND "))
            + EntreCodigos(desde, hasta, valores);
    }

    // The statement that writes the page's new draft rows: its values are the list, its name, the
    // list's kind and the user, then the range's. Its columns are the batch's (ColumnasBorrador),
    // each as FilaBorrador makes it.
    // The row's first call (the engine makes them in the columns' order) computes its prices; the
    // others take them by the row's ID.
    QString InsertaLlana(const QString& rango) const
    {
        bool primera = true;
        const auto precio = [&](int que) {
            if (!std::exchange(primera, false))
                return QStringLiteral("%1(%2, v.ID)").arg(QLatin1String(kFuncionDe)).arg(que);
            QString copiadas;
            for (const QString& c : CopiadasLlana()) copiadas += QStringLiteral(", v.") + c;
            return QStringLiteral("%1(%2, v.ID, v.precio1, v.%3, v.ConIva, %4, a.TASAIVA, a.EXENTO, a.COSTO, v.desdetrigger, "
                                  "v.IdArticulo%5, v.IdLista, v.TipoLista)")
                .arg(QLatin1String(kFuncion))
                .arg(que)
                .arg(a.destino, a.markup ? QStringLiteral("NULL") : QStringLiteral("v.Utilidad"), copiadas);
        };
        QStringList e = {QStringLiteral("?"), QStringLiteral("?"), QStringLiteral("v.IdArticulo"), precio(0), precio(1)};
        for (const QString& c : kCopiadas) e << (Igual(c, a.destino) ? precio(2) : QStringLiteral("v.") + c);
        if (!kCopiadas.contains(a.destino, Qt::CaseInsensitive)) {
            if (Igual(a.destino, QStringLiteral("precio1"))) e[4] = precio(2);
            else e << precio(2);
        }
        e << precio(3) << QStringLiteral("v.FhOfertaDesde") << QStringLiteral("v.FhOfertaHasta")
          << QStringLiteral("v.DESCRIPCIONARTICULO") << QStringLiteral("0") << QStringLiteral("?") << QStringLiteral("?");
        return QStringLiteral("INSERT INTO V_MA_PRECIOS_BORRADOR (") + ColumnasBorrador().join(QStringLiteral(", "))
            + QStringLiteral(") SELECT ") + e.join(QStringLiteral(", ")) + QStringLiteral(" FROM (SELECT * FROM ") + a.tabla
            + rango
            + QStringLiteral(") v JOIN V_MA_ARTICULOS a ON a.IDARTICULO = v.IdArticulo AND a.SUSPENDIDO = 0 "
                             "ORDER BY v.IdArticulo COLLATE NOCASE");
    }

    enum class Pagina { Escrita, Vacia, NoLlana };

    // How many rows the next page of the selection after `desde` has (`leidas`) and its last code
    // (`hasta`), as the page's read would find them: a full page's last row is found by skipping the
    // others. Vacia where the selection has no more rows, NoLlana where the page goes the batch's
    // way.
    Pagina FinDePagina(const QString& condicion, const QString& desde, int pagina, int& leidas, QVariant& hasta)
    {
        const QString pag = QStringLiteral(" IdArticulo FROM ") + a.tabla + QStringLiteral(" ") + condicion + desde
            + QStringLiteral(" ORDER BY IDARTICULO");
        RecordsetPtr ultima;
        Paso([&] {
            ultima = db.gCnn->query(QStringLiteral("SELECT") + pag + QStringLiteral(" LIMIT 1 OFFSET ") + QString::number(pagina - 1));
        });
        if (!ultima) return Pagina::NoLlana;
        if (!ultima->eof()) {
            leidas = pagina;
            hasta = ultima->field(QStringLiteral("IdArticulo"));
        } else {
            RecordsetPtr cuenta;
            Paso([&] {
                cuenta = db.gCnn->query(QStringLiteral("SELECT COUNT(*) AS N, MAX(IdArticulo) AS HASTA FROM (SELECT TOP ")
                                        + QString::number(pagina) + pag + QStringLiteral(") p"));
            });
            if (!cuenta || cuenta->eof()) return Pagina::NoLlana;
            leidas = int(cuenta->field(QStringLiteral("N")).toLongLong());
            hasta = cuenta->field(QStringLiteral("HASTA"));
        }
        if (leidas == 0) return Pagina::Vacia;
        // A code that is not a text is written as the batch's read gives it.
        if (hasta.typeId() != QMetaType::QString) return Pagina::NoLlana;
        return Pagina::Escrita;
    }

    // The next page of the selection after `ultimo`, written in one batch by one statement:
    // Escrita, with `leidas` its rows and `ultimo` its last code; Vacia when the selection has no
    // more rows; NoLlana when the page goes the batch's way (nothing of it written).
    Pagina PaginaLlana(const QString& condicion, const QString& desde, QVariant& ultimo, int pagina, int& leidas)
    {
        QVariant hasta;
        if (const Pagina p = FinDePagina(condicion, desde, pagina, leidas, hasta); p != Pagina::Escrita) return p;
        prepara(leidas);
        PasoLote([&] { lote.Abre(); });
        if (!db.gCnn->inTransaction()) return Pagina::NoLlana;
        const int replicas0 = lote.Replicas();
        try {
            DbProvider& cnn = *db.gCnn;
            QVariantList enRango;
            const QString rango = Rango(condicion, ultimo, hasta, enRango);
            // A draft row already staged for the list among the page's codes is rewritten, not added.
            QVariantList enBorrador{s.tipoLista, s.codigoLista};
            const QString staged = QStringLiteral("SELECT TOP 1 ID FROM V_MA_PRECIOS_BORRADOR WHERE TIPOLISTA = ? AND idlista = ? AND ")
                + EntreCodigos(ultimo, hasta, enBorrador);
            const RecordsetPtr yaStaged = cnn.query(staged, enBorrador);
            if (!yaStaged || !yaStaged->eof()) throw NoLlana{};
            // The marks to clear, of the rows whose article the run reaches (a mark already clear has
            // nothing to be written): told by the rows the statement writes, as it computes them.
            marcasPagina.clear();
            listasPagina.Limpia();
            borradorPagina.Limpia();
            QVariantList valores{s.codigoLista, nombreLista, s.tipoLista, ModGlobal::gUsuarioSistema};
            valores << enRango;
            calculada.valida = false;
            const long insertadas = cnn.execute(InsertaLlana(rango), valores);
            calculada.valida = false;
            // Each row the statement wrote was computed once, by its first call.
            if (insertadas != borradorPagina.Cuantas()) throw NoLlana{};
            const QVector<QVariantList> marcas = std::exchange(marcasPagina, {});
            if (!marcas.isEmpty()
                && SentenciasPorLote::Actualiza(cnn, QStringLiteral("V_MA_PRECIOS"), {QStringLiteral("ID")},
                                                {QStringLiteral("DESDETRIGGER")}, {QStringLiteral("DESDETRIGGER")}, marcas)
                    < marcas.size())
                throw NoLlana{};
            // The page's rows journalled from the values the statement wrote, as its rule computed
            // them: the new draft rows whole, the list rows by their key with the mark cleared.
            borradorPagina.Anota(QStringLiteral("V_MA_PRECIOS_BORRADOR"), ModGruposEmp::Operacion::Alta, ColumnasBorrador(), false,
                                 {QStringLiteral("IDARTICULO"), QStringLiteral("TIPOLISTA"), QStringLiteral("IDLISTA")});
            listasPagina.Anota(QStringLiteral("V_MA_PRECIOS"), ModGruposEmp::Operacion::Modificacion,
                               {QStringLiteral("IDLISTA"), QStringLiteral("TIPOLISTA"), QStringLiteral("IDARTICULO"),
                                QStringLiteral("DESDETRIGGER")},
                               true);
            // Every article of the page was reached, those the rules leave as they were too: the
            // recorded ones in its range (what the page lacks of them is no longer in the list).
            QVariantList alcance;
            const QString enAlcance = EntreCodigos(ultimo, hasta, alcance);
            corrida->CuentaCondicion(leidas, enAlcance, alcance, hasta);
            enLote.aumentados += int(insertadas);
        } catch (const NoLlana&) {
            lote.Deshace(replicas0);
            return Pagina::NoLlana;
        } catch (const ProgramError&) {
            lote.Deshace(replicas0);
            return Pagina::NoLlana;
        }
        PasoLote([&] { lote.Confirma(); });
        ultimo = hasta;
        Avance(antes + leidas);
        return Pagina::Escrita;
    }

    // ---- an in-place page written by the engine in one statement ----

    // An in-place run over a list on the embedded database writes a page's rows with one UPDATE …
    // FROM: the engine reads the list rows of the page's range and their articles and writes each
    // row, and the program's own rule (CalculaArticulo, called from the statement for each row)
    // computes its price and margin, taking each value as the batch's read would give it. The rows
    // it writes are those a batch writes, value for value, and each is journalled as the function
    // computed it; a page where that cannot hold (a rule that fails) is undone and goes the
    // batches' way.
    static constexpr const char* kFuncionLista = "tv_aumento_lista";
    std::optional<bool> llanaLista;
    // The rows the statement running writes, as the journal takes them (ColumnasEscritas).
    ModGruposEmp::FilasEscritas escritasPagina;

    // Whether an in-place run's pages go by one statement each: a run over a sale list (not linked,
    // not re-costing), in batches, on the embedded database. Told once; the function is defined
    // on the connection then. Its arguments: what to give (0 the destination, 1 UTILIDAD), the list
    // row's ID, the source columns the rule reads (ColumnasFuente), the article's rate, exemption
    // and cost, and the row's list, list type and code.
    bool LlanaLista()
    {
        if (llanaLista) return *llanaLista;
        llanaLista = false;
        auto* sq = dynamic_cast<SqliteProvider*>(db.gCnn.get());
        if (!gPaginasPorSentencia || a.rutaBorrador || a.rutaCostoBorrador || !EnLista() || a.enlazada || !PorLotes() || !sq)
            return false;
        try {
            const auto dinero = [&](const QString& tabla) {
                QHash<QString, bool> d;
                const RecordsetPtr r = sq->query(QStringLiteral("SELECT * FROM ") + tabla + QStringLiteral(" WHERE 1 = 0"));
                for (const ColumnInfo& c : r->columns()) d.insert(c.name.toUpper(), c.isMoney());
                return d;
            };
            const QHash<QString, bool> fila = dinero(a.tabla), articulo = dinero(QStringLiteral("V_MA_ARTICULOS"));
            const auto fuente = ColumnasFuente();
            QVector<bool> marcas(2 + int(fuente.size()) + 6, false);
            for (size_t k = 0; k < fuente.size(); ++k) {
                if (!fila.contains(fuente[k].second.toUpper())) return false;
                marcas[2 + int(k)] = fila.value(fuente[k].second.toUpper());
            }
            const QStringList deArticulo = {QStringLiteral("TASAIVA"), QStringLiteral("EXENTO"), QStringLiteral("COSTO")};
            for (int k = 0; k < deArticulo.size(); ++k) marcas[2 + int(fuente.size()) + k] = articulo.value(deArticulo.at(k));
            sq->defineFuncion(QLatin1String(kFuncionLista), int(marcas.size()), marcas,
                              [this](const SqliteProvider::ArgumentosFuncion& v) { return CalculaLista(v); });
        } catch (const ProgramError&) {
            return false;
        }
        llanaLista = true;
        return true;
    }

    // The price or the margin of the row the statement is on, computed once for the row (whichever
    // column the engine sets first) as the batch computes it.
    QVariant CalculaLista(const SqliteProvider::ArgumentosFuncion& v)
    {
        const qlonglong id = v.entero(1);
        if (!calculada.valida || calculada.id != id) {
            calculada.valida = false;
            FilaAumento& f = calculada.f;
            f = FilaAumento();
            const auto fuente = ColumnasFuente();
            const int n = int(fuente.size());
            for (int k = 0; k < n; ++k) f.*fuente[size_t(k)].first = v[2 + k];
            ArticuloEnSeguido(f, v[2 + n], v[3 + n], v[4 + n]);
            calculada.p = CalculaArticulo(a, f);
            escritasPagina.Fila();
            for (int k = 5; k < 8; ++k) PonArgumento(escritasPagina, v, k + n);
            escritasPagina.Real(calculada.p.destino.toDouble());
            if (EscribeUtilidad()) escritasPagina.Real(calculada.p.utilidad.toDouble());
            escritasPagina.Entero(0);
            calculada.id = id;
            calculada.valida = true;
        }
        return v.entero(0) == 0 ? calculada.p.destino.toVariant() : calculada.p.utilidad.toVariant();
    }

    // The statement that writes the page's list rows; its values are the range's.
    QString ActualizaLlana(const QString& rango) const
    {
        QString args = QStringLiteral("s.ID");
        for (const auto& c : ColumnasFuente()) args += QStringLiteral(", s.") + c.second;
        args += QStringLiteral(", s.tv_tasa, s.tv_exento, s.tv_costo, s.IdLista, s.TipoLista, s.IdArticulo");
        const auto precio = [&](int que) { return QStringLiteral("%1(%2, %3)").arg(QLatin1String(kFuncionLista)).arg(que).arg(args); };
        QString sets = a.destino + QStringLiteral(" = ") + precio(0);
        if (EscribeUtilidad()) sets += QStringLiteral(", UTILIDAD = ") + precio(1);
        sets += QStringLiteral(", DESDETRIGGER = 0");
        return QStringLiteral("UPDATE V_MA_PRECIOS SET ") + sets
            + QStringLiteral(" FROM (SELECT v.*, a.TASAIVA AS tv_tasa, a.EXENTO AS tv_exento, a.COSTO AS tv_costo FROM (SELECT * FROM ")
            + a.tabla + rango
            + QStringLiteral(") v JOIN V_MA_ARTICULOS a ON a.IDARTICULO = v.IdArticulo AND a.SUSPENDIDO = 0) AS s "
                             "WHERE V_MA_PRECIOS.ID = s.ID");
    }

    // The next page after `ultimo` written in place by one statement, as PaginaLlana does for the
    // draft.
    Pagina PaginaLlanaLista(const QString& condicion, const QString& desde, QVariant& ultimo, int pagina, int& leidas)
    {
        QVariant hasta;
        if (const Pagina p = FinDePagina(condicion, desde, pagina, leidas, hasta); p != Pagina::Escrita) return p;
        prepara(leidas);
        PasoLote([&] { lote.Abre(); });
        if (!db.gCnn->inTransaction()) return Pagina::NoLlana;
        const int replicas0 = lote.Replicas();
        try {
            DbProvider& cnn = *db.gCnn;
            QVariantList valores;
            const QString rango = Rango(condicion, ultimo, hasta, valores);
            escritasPagina.Limpia();
            calculada.valida = false;
            const long escritas = cnn.execute(ActualizaLlana(rango), valores);
            calculada.valida = false;
            // Each row the statement wrote was computed once.
            if (escritas != escritasPagina.Cuantas()) throw NoLlana{};
            enLote.listas += int(escritas);
            // The rows journalled from the values the statement wrote, as the rule computed them:
            // each list row by its key and the columns it changed.
            escritasPagina.Anota(replica, ModGruposEmp::Operacion::Modificacion, ColumnasEscritas(), true);
            QVariantList alcance;
            const QString enAlcance = EntreCodigos(ultimo, hasta, alcance);
            corrida->CuentaCondicion(leidas, enAlcance, alcance, hasta);
            enLote.aumentados += int(escritas);
        } catch (const NoLlana&) {
            escritasPagina.Limpia();
            lote.Deshace(replicas0);
            return Pagina::NoLlana;
        } catch (const ProgramError&) {
            escritasPagina.Limpia();
            lote.Deshace(replicas0);
            return Pagina::NoLlana;
        }
        PasoLote([&] { lote.Confirma(); });
        ultimo = hasta;
        Avance(antes + leidas);
        return Pagina::Escrita;
    }

    // How many rows the next page written by one statement takes: as many as hold the main file
    // about kPaginaMs, from how long the last one held it (`filas` rows, `ns` from its begin to
    // its commit's end), within bounds: the write lock is held that long whatever the machine's
    // speed, and a fast machine commits seldom. On a large catalogue a page's rows lie on as many
    // pages of the file, each written and synced at the commit: a page may then take far fewer
    // rows than a batch. A commit the disk made slow (a loaded machine syncs in bursts) makes the
    // next page as small as its time says at once, so that the burst's next holds stay short; the
    // pages grow back at most twice from one to the next.
    static constexpr qint64 kPaginaMs = 40;
    static int PaginaSiguiente(int filas, qint64 ns)
    {
        const double porFila = double(std::max<qint64>(ns, 1)) / std::max(filas, 1);
        const double cabe = double(kPaginaMs) * 1e6 / porFila;
        const int siguiente = int(std::min(cabe, filas * 2.0));
        return std::clamp(siguiente, 200, 16000);
    }

    void Corre()
    {
        // A failed row is undone alone, and the rows before it committed, before the operator is
        // asked (the run's own treatment does it).
        const OwnTransactionTreatment propia;
        try {
            // 8. Selection and loop.
            // The record first, the selection after it: a run of the same lists that ended a moment
            // ago is read as it left them, and one still in course keeps this one from running.
            // The record holds the articles of the run (or, finishing a cut one, those it lacked),
            // and the run reads those.
            corrida.emplace(QStringLiteral("AUMENTO"), s.queLista, a.fijo.toDouble(), 0, s.clave, &s.alcance);
            if (corrida->Ocupada()) {
                CorridaRegistrada::AvisaOcupada(corrida->Ocupante());
                return;
            }
            QString condicion = s.condicion;
            if (const QString propias = corrida->CondicionSeleccion(a.tabla); !propias.isEmpty())
                condicion += (condicion.trimmed().isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + propias;
            if (progreso) progreso->setVisible(true);
            // How many: as the record took them, or counted.
            total = corrida->Total();
            if (total <= 0)
                Paso([&] {
                    const RecordsetPtr n = db.gCnn->query(QStringLiteral("SELECT COUNT(*) AS N FROM ") + a.tabla + QStringLiteral(" ")
                                                          + condicion);
                    total = n && !n->eof() ? long(n->field(QStringLiteral("N")).toLongLong()) : 0;
                });
            // A page is at least a batch; each comes after the last code read (the codes' order is
            // the column's own, as the comparison's).
            // A page written by one statement is a batch of its own, first a batch's rows, then as
            // many as its time allows. Given a batch's size (a test's), an in-place page holds that
            // many rows, a page into the draft four times as many.
            const bool porSentencia = Llana() || LlanaLista();
            int pagina = !porSentencia ? std::max(1000, gFilasPorLote)
                : a.rutaBorrador && gFilasFijadas ? 4 * gFilasPorLote
                                                  : gFilasPorLote;
            const QString enlace = condicion.trimmed().isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ");
            QVariant ultimo;
            bool primera = true;
            // Before the run's first batch.
            prepara = [&](int leidas) {
                if (!primera) return;
                primera = false;
                corrida->SetTotal(std::max(total, long(leidas)));
                lote.AntesDeConfirmar([&] { corrida->Guarda(); });
                lote.AlAbrir([&] {
                    if (corrida->Relevada()) throw Relevada{};
                });
                // Every draft row of the run names the list as its header does: read once.
                if (a.rutaBorrador)
                    nombreLista = db.DatosTabla(QStringLiteral("V_MA_PRECIOSCAB"), s.codigoLista, QStringLiteral("NOMBRE"),
                                                QStringLiteral("IDLISTA"), 8,
                                                QStringLiteral("IDLISTA=") + Q(s.codigoLista) + QStringLiteral(" AND TIPOLISTA=")
                                                    + Q(s.tipoLista),
                                                true, false)
                                      .toString();
            };
            for (;;) {
                const QString desde = ultimo.isValid() ? enlace + QStringLiteral("IDARTICULO > ") + Q(ultimo.toString()) : QString();
                const QString orden = QStringLiteral(" ") + condicion + desde + QStringLiteral(" ORDER BY IDARTICULO");
                if (porSentencia) {
                    int leidas = 0;
                    const Pagina p = a.rutaBorrador ? PaginaLlana(condicion, desde, ultimo, pagina, leidas)
                                                    : PaginaLlanaLista(condicion, desde, ultimo, pagina, leidas);
                    if (p == Pagina::Vacia) break;
                    if (p == Pagina::Escrita) {
                        antes += leidas;
                        if (leidas < pagina) break;
                        if (!gFilasFijadas) pagina = PaginaSiguiente(pagina, lote.Retuvo());
                        continue;
                    }
                }
                Paso([&] {
                    db.AbrirRecordset(QStringLiteral("SELECT TOP ") + QString::number(pagina) + QStringLiteral(" * FROM ") + a.tabla + orden,
                                      rs, nullptr, 2, 3);
                });
                if (!rs || !rs->isOpen() || rs->eof()) break;
                const int leidas = rs->recordCount();
                rs->setAbsolutePosition(leidas);
                ultimo = rs->field(QStringLiteral("IdArticulo"));
                rs->setAbsolutePosition(1);
                prepara(leidas);
                const bool porLotes = PorLotes();
                while (!rs->eof()) {
                    if (porLotes && LoteEntero()) continue;
                    FilaPorFila(gFilasPorLote);
                }
                PasoLote([&] { lote.Confirma(); });
                antes += leidas;
                db.CierraRecordset(rs);
                if (leidas < pagina || ultimo.isNull()) break;
            }
            db.CierraRecordset(rs);
            // 9. End of the run.
            if (progreso) progreso->setVisible(false);
        } catch (const Relevada&) {
            // Nothing of the open batch was written; the run that took over goes on with the rest.
            lote.Deshace(0);
            db.CierraRecordset(rs);
            if (progreso) progreso->setVisible(false);
            MsgBox(QStringLiteral("Otra estacion retomo este aumento de precios mientras esta esperaba: se detuvo aqui sin "
                                  "escribir nada mas; la otra termina los articulos que faltaban."),
                   MsgBoxStyle::Exclamation, QStringLiteral("Aviso al operador"));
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
};

CorridaAumento::CorridaAumento(const AjustesAumento& Ajustes, const Seleccion& Sel, QLabel* Progreso)
    : d(std::make_unique<Impl>(Ajustes, Sel, Progreso))
{
}

CorridaAumento::~CorridaAumento() = default;

void CorridaAumento::Corre() { d->Corre(); }

} // namespace modAplicarAumento
