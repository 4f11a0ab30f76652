// The mass price increase as an operator runs it in a shop: 10 % over one sale list with three
// points of sale to reach, written in place and staged in the price draft (emptied before each
// round, so that each stages every article anew), over 2,000 articles named one by one and over
// whole catalogues of 100,000 and 1,000,000. Each round is set beside the limits of its end state,
// measured in the same round (bench::Rondas): the operator's wait (the run's start to its last
// commit, "espera_ms") beside the main file's own limit ("limite_principal_ms", "x_espera": one
// set-based statement on the main file alone, in one transaction, the price-history trigger
// firing), and every point of sale's acknowledgement ("acuse_ms") beside the four-file limit
// ("limite_ms", "x_acuse": the same statement on the main file and the three points of sale at
// once, bench::LimiteFisico); "pico_mb" the most the run held in memory beyond what the process
// held before it ("pico_acuse_mb" until the acknowledgement), "retencion_ms" the longest any
// connection held the main file's write lock ("retencion_mediana_ms" the median of the rounds'
// longest: one slow sync of a loaded disk sets the longest alone), "tpv_distintas" the rows a
// point of sale holds otherwise than the main file once it acknowledged (0). Up to 100,000 the
// least work runs beside
// each round too ("crudo_ms", "x_crudo"): the rows read once, the new prices computed, each row
// written once by one prepared statement, 1,000 rows a transaction, on the main database and on
// each point of sale. Each figure carries the statements sent per article to the main database
// and to each point of sale ("env_principal", "env_tpv"; the raw side's own beside them) and those
// the engine ran ("lib_principal", "lib_tpv").
//
// The "Motor" figures are the engine's own share, which the operator does not wait for alone: the
// same runs over 100,000 with the points of sale out of service (nothing is sent to them), beside
// the least work on the main database.
//
// The "Red" figures run the same increase over 2,000 articles with every statement made to wait
// as a round trip would on a network: 0.3 ms to the main database (a local network), 20 ms to
// each point of sale (a link between shops). Their time is the operator's wait.
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "ConteoSentencias.h"
#include "Currency.h"
#include "DB_Dll.h"
#include "MemoriaProceso.h"
#include "ModConfiguracion.h"
#include "ModGlobal.h"
#include "Operator.h"
#include "SqliteProvider.h"
#include "modAplicarAumento.h"
#include "replication/ModGruposEmp.h"

#include "BenchDb.h"

namespace {

using bench::QuietOperator;

template <int N>
struct Base {
    QTemporaryDir dir;
    QString path;
    QStringList tpv;
    QString articulos; // the codes one by one (2,000), or empty for the whole catalogue
    // The raw side's connections, set up as the program's (collation, functions, page cache).
    SqliteProvider crudo;
    SqliteProvider crudoTpv[3];

    Base()
    {
        path = dir.path() + "/aumento.db";
        const QByteArray datos =
            QStringLiteral("BEGIN;"
                           "INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'ClasePrecioVenta', '4'), "
                           "('DATOS', 'CantidadDecimalesArticulos', '2'), ('DATOS', 'piva', '21'), ('DATOS', 'RETAIL', 'SI'), "
                           "('DATOS', 'PreciosArticulosPorBorrador', 'NO');"
                           "INSERT INTO V_MA_PRECIOSCAB (IDLISTA, NOMBRE, TIPOLISTA) VALUES ('   1', 'GENERAL', 'V');"
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                           "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, COSTO, TASAIVA, SUSPENDIDO) "
                           "SELECT 'A' || i, 'ARTICULO ' || i, 100, 21, 0 FROM n;"
                           "INSERT INTO V_MA_PRECIOS (IDLISTA, IDARTICULO, TIPOLISTA, COSTO, UTILIDAD, PRECIO1, PRECIO4, "
                           "DESCRIPCIONARTICULO) SELECT '   1', IDARTICULO, 'V', 100, 30, 120, 130, DESCRIPCION FROM V_MA_ARTICULOS;"
                           "COMMIT;")
                .arg(N)
                .toUtf8();
        bench::CreaBase(path, datos.constData());
        tpv = bench::CreaPuntosDeVenta(path);
        bench::ConectaPrograma(path);
        if (N <= 2000) {
            QStringList c;
            for (int i = 1; i <= N; ++i) c << QStringLiteral("A%1").arg(i);
            articulos = c.join(QLatin1Char(','));
        }
        bench::AbreCrudas(crudo, crudoTpv, path, tpv);
    }
    ~Base() { ModGruposEmp::CierraConexiones(); }

    // The draft emptied here and at each point of sale: a round into the draft stages every
    // article anew, as it does into a draft the operator applied or cleared.
    void VaciaBorrador()
    {
        sqlite3_exec(crudo.handle(), "DELETE FROM V_MA_PRECIOS_BORRADOR", nullptr, nullptr, nullptr);
        for (SqliteProvider& t : crudoTpv) sqlite3_exec(t.handle(), "DELETE FROM V_MA_PRECIOS_BORRADOR", nullptr, nullptr, nullptr);
    }

    void FueraDeServicio(bool si)
    {
        ModGlobal::gDB().EjecutaConsultaSQL(QStringLiteral("UPDATE V_TA_TPV SET BAJA = %1").arg(si ? 1 : 0));
    }
};

void Borrador(bool borrador)
{
    ModGlobal::gDB().EjecutaConsultaSQL(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '")
                                        + (borrador ? QStringLiteral("SI") : QStringLiteral("NO"))
                                        + QStringLiteral("' WHERE CLAVE = 'PreciosArticulosPorBorrador'"));
    ModConfiguracion::ResetModConfiguracion();
}

// ---- the least work ---------------------------------------------------------------------------


void Texto(sqlite3_stmt* st, int k, const QByteArray& t) { sqlite3_bind_text(st, k, t.constData(), int(t.size()), SQLITE_STATIC); }
QByteArray Columna(sqlite3_stmt* st, int c)
{
    return QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c));
}

// The statements the raw side sent, counted as it sends them.
struct EnviosCrudos {
    quint64 principal = 0, tpv = 0;
};

// A list row of the run, as read once, and what the increase makes of it.
struct Fila {
    sqlite3_int64 id = 0;
    QByteArray articulo;
    Currency precio, costo, margen;
    // Copied into the draft row as the list row holds them.
    double precio1 = 0;
    double otros[9] = {}; // precio2, 3, 5, 6, 7, 8, CantidadOf2, precio9, CantidadOf3 (precio10 in resto)
    double precio10 = 0;
    QByteArray descripcion;
    Currency costoArticulo;
};

// 10 %: the added part rounded to four decimals, the price then to two, halves to even; the
// margin over the row's cost, four decimals (over the article's cost for the draft).
void Calcula(Fila& f, const Currency& costo)
{
    Currency nuevo = f.precio + Currency::fromDouble(f.precio.toDouble() * 10.0 / 100.0, Currency::Rounding::HalfEven);
    f.precio = nuevo.round(2, Currency::Rounding::HalfEven);
    f.margen = costo > Currency() ? ((f.precio - costo) * Currency::fromInt(100) / costo).round(4, Currency::Rounding::HalfEven)
                                  : Currency::fromInt(f.precio > Currency() ? 100 : 0);
}

// The rows of the run, read once: the list's rows of active articles (the codes named, or all).
template <int N>
std::vector<Fila> LeeFilas(Base<N>& b, EnviosCrudos& e)
{
    QByteArray sql = "SELECT p.ID, p.IDARTICULO, p.PRECIO4, p.COSTO, p.PRECIO1, p.PRECIO2, p.PRECIO3, p.PRECIO5, p.PRECIO6, "
                     "p.PRECIO7, p.PRECIO8, p.CantidadOf2, p.PRECIO9, p.CantidadOf3, p.PRECIO10, p.DESCRIPCIONARTICULO, "
                     "a.COSTO FROM V_MA_PRECIOS p JOIN V_MA_ARTICULOS a ON a.IDARTICULO = p.IDARTICULO "
                     "WHERE a.SUSPENDIDO = 0 AND p.IDLISTA = '   1' AND p.TIPOLISTA = 'V'";
    if (!b.articulos.isEmpty())
        sql += " AND p.IDARTICULO IN ('" + b.articulos.toUtf8().replace(",", "','") + "')";
    std::vector<Fila> filas;
    filas.reserve(N);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(b.crudo.handle(), sql.constData(), int(sql.size()), &st, nullptr);
    ++e.principal;
    while (sqlite3_step(st) == SQLITE_ROW) {
        Fila f;
        f.id = sqlite3_column_int64(st, 0);
        f.articulo = Columna(st, 1);
        f.precio = Currency::fromDouble(sqlite3_column_double(st, 2), Currency::Rounding::HalfEven);
        f.costo = Currency::fromDouble(sqlite3_column_double(st, 3), Currency::Rounding::HalfEven);
        f.precio1 = sqlite3_column_double(st, 4);
        for (int k = 0; k < 9; ++k) f.otros[k] = sqlite3_column_double(st, 5 + k);
        f.precio10 = sqlite3_column_double(st, 14);
        f.descripcion = Columna(st, 15);
        f.costoArticulo = Currency::fromDouble(sqlite3_column_double(st, 16), Currency::Rounding::HalfEven);
        filas.push_back(std::move(f));
    }
    sqlite3_finalize(st);
    return filas;
}

// Each row written by `escribe` on one connection, 1,000 a transaction; `alConfirmar` just before
// each commit.
template <typename Escribe, typename AlConfirmar>
void PorLotes(sqlite3* db, const std::vector<Fila>& filas, quint64& enviadas, Escribe&& escribe, AlConfirmar&& alConfirmar)
{
    for (size_t i = 0; i < filas.size(); i += 1000) {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        const size_t fin = std::min(filas.size(), i + 1000);
        for (size_t k = i; k < fin; ++k) escribe(filas[k]);
        alConfirmar(fin);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        enviadas += 2 + (fin - i);
    }
}

// In place: each list row's price and margin, on the main database by its ID and at each point of
// sale by its list and article.
template <int N>
void CrudoEnLista(Base<N>& b, EnviosCrudos& e, bool conTpv)
{
    std::vector<Fila> filas = LeeFilas(b, e);
    for (Fila& f : filas) Calcula(f, f.costo);
    sqlite3* m = b.crudo.handle();
    {
        bench::Corrida corrida(m, e.principal, int(filas.size()), "AUMENTO");
        bench::Preparada cuenta(m, "UPDATE AUX_CORRIDAS SET ALCANZADOS = ?1 WHERE ID = ?2");
        bench::Preparada upd(m, "UPDATE V_MA_PRECIOS SET PRECIO4 = ?1, UTILIDAD = ?2, DESDETRIGGER = 0 WHERE ID = ?3");
        PorLotes(
            m, filas, e.principal,
            [&](const Fila& f) {
                upd.Corre([&](sqlite3_stmt* st) {
                    sqlite3_bind_double(st, 1, f.precio.toDouble());
                    sqlite3_bind_double(st, 2, f.margen.toDouble());
                    sqlite3_bind_int64(st, 3, f.id);
                });
            },
            [&](size_t alcanzados) { corrida.Cuenta(cuenta, alcanzados); });
    }
    for (SqliteProvider& t : b.crudoTpv) {
        if (!conTpv) break;
        bench::Preparada upd(t.handle(), "UPDATE V_MA_PRECIOS SET PRECIO4 = ?1, UTILIDAD = ?2, DESDETRIGGER = 0 "
                                  "WHERE IDLISTA = '   1' AND TIPOLISTA = 'V' AND IDARTICULO = ?3");
        PorLotes(
            t.handle(), filas, e.tpv,
            [&](const Fila& f) {
                upd.Corre([&](sqlite3_stmt* st) {
                    sqlite3_bind_double(st, 1, f.precio.toDouble());
                    sqlite3_bind_double(st, 2, f.margen.toDouble());
                    Texto(st, 3, f.articulo);
                });
            },
            [](size_t) {});
    }
}

// Into the draft: each article's draft row of the list, rewritten where one is staged (found by
// one read of the list's staged rows) and added where none is, on the main database and at each
// point of sale. The list rows themselves end as they were (their flag is already down). Each
// round, the program's and this one, starts from an empty draft: both stage every row anew.
template <int N>
void CrudoAlBorrador(Base<N>& b, EnviosCrudos& e, bool conTpv)
{
    std::vector<Fila> filas = LeeFilas(b, e);
    for (Fila& f : filas) Calcula(f, f.costoArticulo);
    auto escribe = [&](sqlite3* db, quint64& enviadas, bench::Corrida* corrida) {
        QHash<QByteArray, sqlite3_int64> staged;
        {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, "SELECT IDARTICULO, ID FROM V_MA_PRECIOS_BORRADOR WHERE TIPOLISTA = 'V' AND IDLISTA = '   1'",
                               -1, &st, nullptr);
            while (sqlite3_step(st) == SQLITE_ROW) staged.insert(Columna(st, 0), sqlite3_column_int64(st, 1));
            sqlite3_finalize(st);
            ++enviadas;
        }
        // The columns of the draft row, ?1 .. ?17, then ?18 the staged row's ID.
        static const char* const columnas =
            "IDLISTA, NOMBRE, IDARTICULO, COSTO, PRECIO1, PRECIO2, PRECIO3, PRECIO4, PRECIO5, PRECIO6, PRECIO7, PRECIO8, "
            "CantidadOf2, PRECIO9, CantidadOf3, PRECIO10, UTILIDAD, DESCRIPCIONARTICULO, DESDETRIGGER, TIPOLISTA, USUARIO";
        bench::Preparada ins(db, QByteArray("INSERT INTO V_MA_PRECIOS_BORRADOR (").append(columnas).append(
                              ") VALUES ('   1', 'GENERAL', ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, "
                              "0, 'V', 'ANA')").constData());
        bench::Preparada upd(db, "UPDATE V_MA_PRECIOS_BORRADOR SET IDLISTA = '   1', NOMBRE = 'GENERAL', IDARTICULO = ?1, COSTO = ?2, "
                          "PRECIO1 = ?3, PRECIO2 = ?4, PRECIO3 = ?5, PRECIO4 = ?6, PRECIO5 = ?7, PRECIO6 = ?8, PRECIO7 = ?9, "
                          "PRECIO8 = ?10, CantidadOf2 = ?11, PRECIO9 = ?12, CantidadOf3 = ?13, PRECIO10 = ?14, UTILIDAD = ?15, "
                          "DESCRIPCIONARTICULO = ?16, DESDETRIGGER = 0, TIPOLISTA = 'V', USUARIO = 'ANA' WHERE ID = ?17");
        bench::Preparada cuenta(db, "UPDATE AUX_CORRIDAS SET ALCANZADOS = ?1 WHERE ID = ?2");
        PorLotes(
            db, filas, enviadas,
            [&](const Fila& f) {
                const auto liga = [&](sqlite3_stmt* st) {
                    Texto(st, 1, f.articulo);
                    sqlite3_bind_double(st, 2, f.costoArticulo.toDouble());
                    sqlite3_bind_double(st, 3, Currency::fromDouble(f.precio1, Currency::Rounding::HalfEven)
                                                   .round(2, Currency::Rounding::HalfEven)
                                                   .toDouble());
                    sqlite3_bind_double(st, 4, f.otros[0]);
                    sqlite3_bind_double(st, 5, f.otros[1]);
                    sqlite3_bind_double(st, 6, f.precio.toDouble());
                    for (int k = 2; k < 9; ++k) sqlite3_bind_double(st, 5 + k, f.otros[k]);
                    sqlite3_bind_double(st, 14, f.precio10);
                    sqlite3_bind_double(st, 15, f.margen.round(2, Currency::Rounding::HalfEven).toDouble());
                    Texto(st, 16, f.descripcion);
                };
                const auto it = staged.constFind(f.articulo);
                if (it == staged.constEnd()) {
                    ins.Corre(liga);
                } else {
                    upd.Corre([&](sqlite3_stmt* st) {
                        liga(st);
                        sqlite3_bind_int64(st, 17, it.value());
                    });
                }
            },
            [&](size_t alcanzados) {
                if (corrida) corrida->Cuenta(cuenta, alcanzados);
            });
    };
    {
        bench::Corrida corrida(b.crudo.handle(), e.principal, int(filas.size()), "AUMENTO");
        escribe(b.crudo.handle(), e.principal, &corrida);
    }
    if (conTpv)
        for (SqliteProvider& t : b.crudoTpv) escribe(t.handle(), e.tpv, nullptr);
}

// The physical limit of the same end state (bench::LimiteFisico): on each file, one set-based
// statement computes every row of the run from the rows themselves, in one transaction, the four
// files at once. In place: the list rows' price and margin; into the draft: every article's draft
// row of the list, added to the emptied draft.
template <int N>
QByteArray SqlLimite(const Base<N>& b, bool borrador)
{
    QByteArray filas = "FROM V_MA_PRECIOS p JOIN V_MA_ARTICULOS a ON a.IDARTICULO = p.IDARTICULO WHERE a.SUSPENDIDO = 0 AND "
                       "p.IDLISTA = '   1' AND p.TIPOLISTA = 'V'";
    if (!b.articulos.isEmpty()) filas += " AND p.IDARTICULO IN ('" + b.articulos.toUtf8().replace(",", "','") + "')";
    const QByteArray precio = "ROUND(p.PRECIO4 + ROUND(p.PRECIO4 * 0.1, 4), 2)";
    if (!borrador)
        return "UPDATE V_MA_PRECIOS SET PRECIO4 = v.np, UTILIDAD = CASE WHEN v.c > 0 THEN ROUND((v.np - v.c) * 100.0 / v.c, 4) "
               "ELSE 100 END, DESDETRIGGER = 0 FROM (SELECT p.ID AS id, "
            + precio + " AS np, p.COSTO AS c " + filas + ") AS v WHERE V_MA_PRECIOS.ID = v.id";
    return "INSERT INTO V_MA_PRECIOS_BORRADOR (IDLISTA, NOMBRE, IDARTICULO, COSTO, PRECIO1, PRECIO2, PRECIO3, PRECIO4, PRECIO5, "
           "PRECIO6, PRECIO7, PRECIO8, CantidadOf2, PRECIO9, CantidadOf3, PRECIO10, UTILIDAD, DESCRIPCIONARTICULO, DESDETRIGGER, "
           "TIPOLISTA, USUARIO) SELECT '   1', 'GENERAL', p.IDARTICULO, a.COSTO, ROUND(p.PRECIO1, 2), p.PRECIO2, p.PRECIO3, "
        + precio + ", p.PRECIO5, p.PRECIO6, p.PRECIO7, p.PRECIO8, p.CantidadOf2, p.PRECIO9, p.CantidadOf3, p.PRECIO10, "
                   "CASE WHEN a.COSTO > 0 THEN ROUND(("
        + precio + " - a.COSTO) * 100.0 / a.COSTO, 2) ELSE 100 END, p.DESCRIPCIONARTICULO, 0, 'V', 'ANA' " + filas;
}

// ---- the figures ------------------------------------------------------------------------------

// The rows a round compares at each point of sale with the main file once every one acknowledged:
// the list rows, and the staged rows of a run into the draft.
constexpr const char* kColumnasLista = "IDLISTA, IDARTICULO, TIPOLISTA, COSTO, UTILIDAD, PRECIO1, PRECIO4, DESDETRIGGER";
constexpr const char* kColumnasBorrador =
    "IDLISTA, NOMBRE, IDARTICULO, COSTO, PRECIO1, PRECIO2, PRECIO3, PRECIO4, PRECIO5, PRECIO6, PRECIO7, PRECIO8, "
    "CantidadOf2, PRECIO9, CantidadOf3, PRECIO10, UTILIDAD, DESCRIPCIONARTICULO, DESDETRIGGER, TIPOLISTA, USUARIO";

// `crudo`: whether the least work runs beside each round too (not over a million articles, where
// the two limits say what a round may take).
template <int N>
void Aumento(benchmark::State& state, bool borrador, bool red, bool conTpv = true, bool crudo = true, bool servidor = false)
{
    Base<N>& b = bench::Fixture<Base<N>>();
    bench::ConectaPrograma(b.path);
    std::unique_ptr<bench::PorServidor> porServidor = servidor ? std::make_unique<bench::PorServidor>(b.tpv) : nullptr;
    // The engine's own share: the points of sale are out of service, so nothing is sent to them.
    b.FueraDeServicio(!conTpv);
    Borrador(borrador);
    modAplicarAumento::gAumentoConfirmado = true;
    bench::Envios envios{b.path, b.tpv};
    EnviosCrudos crudos;
    bench::Rondas rondas;
    int conCrudo = 0;
    const QByteArray limite = SqlLimite(b, borrador);
    for (auto _ : state) {
        if (borrador) {
            state.PauseTiming();
            b.VaciaBorrador();
            state.ResumeTiming();
        }
        QElapsedTimer reloj;
        envios.Empieza();
        MemoriaProceso::ReiniciaPico();
        const double residente = MemoriaProceso::ResidenteMb();
        reloj.start();
        {
            std::unique_ptr<bench::Red> demora = red ? std::make_unique<bench::Red>(b.path) : nullptr;
            double p = 10;
            QString lista = QStringLiteral("1");
            modAplicarAumento::AplicarAumentoBorrador(p, b.articulos, nullptr, lista, QVariant(0), QString());
        }
        const qint64 tEspera = reloj.nsecsElapsed();
        rondas.pico = std::max(rondas.pico, MemoriaProceso::PicoMb() - residente);
        // The points of sale are written by the senders after the commits: what they sent is
        // counted once every one acknowledged, outside the operator's wait.
        ModGruposEmp::EsperaEnvio();
        const qint64 tAcuse = reloj.nsecsElapsed();
        rondas.picoAcuse = std::max(rondas.picoAcuse, MemoriaProceso::PicoMb() - residente);
        envios.Termina();
        if (red) {
            rondas.Ronda(tEspera, tAcuse, 0, 0);
            continue;
        }
        state.PauseTiming();
        if (conTpv)
            rondas.distintas += bench::FilasDistintas(b.crudo, b.tpv, "V_MA_PRECIOS", kColumnasLista)
                + (borrador ? bench::FilasDistintas(b.crudo, b.tpv, "V_MA_PRECIOS_BORRADOR", kColumnasBorrador) : 0);
        // The least work and the two limits, beside the round, outside its time.
        if (crudo) {
            if (borrador) b.VaciaBorrador();
            reloj.restart();
            if (borrador) CrudoAlBorrador(b, crudos, conTpv);
            else CrudoEnLista(b, crudos, conTpv);
            rondas.Crudo(tEspera, reloj.nsecsElapsed());
            ++conCrudo;
        }
        if (borrador) b.VaciaBorrador();
        const qint64 tPrincipal = bench::LimitePrincipal(b.crudo, b.crudoTpv, limite);
        if (borrador) b.VaciaBorrador();
        const qint64 tLimite = bench::LimiteFisico(b.crudo, b.crudoTpv, limite, conTpv);
        rondas.Ronda(tEspera, tAcuse, tPrincipal, conTpv ? tLimite : tPrincipal);
        state.ResumeTiming();
    }
    rondas.retencion = envios.retencionMs;
    rondas.retenciones = envios.retencionesMs;
    rondas.Informa(state);
    state.counters["articulos"] = N;
    state.counters["env_principal"] = envios.PorPrincipal(N);
    state.counters["env_tpv"] = envios.PorTpv(N);
    state.counters["lib_principal"] = envios.EnBibliotecaPrincipal(N);
    state.counters["lib_tpv"] = envios.EnBibliotecaTpv(N);
    if (conCrudo > 0) {
        state.counters["crudo_env_principal"] = double(crudos.principal) / conCrudo / N;
        state.counters["crudo_env_tpv"] = double(crudos.tpv) / conCrudo / 3 / N;
    }
    if (servidor) envios.InformaServidor(state, N);
    b.FueraDeServicio(false);
}

void BM_AumentoEnLista_2000(benchmark::State& state) { Aumento<2000>(state, false, false); }
void BM_AumentoAlBorrador_2000(benchmark::State& state) { Aumento<2000>(state, true, false); }
void BM_AumentoEnLista_100000(benchmark::State& state) { Aumento<100000>(state, false, false); }
void BM_AumentoAlBorrador_100000(benchmark::State& state) { Aumento<100000>(state, true, false); }
void BM_AumentoEnLista_1000000(benchmark::State& state) { Aumento<1000000>(state, false, false, true, false); }
void BM_AumentoAlBorrador_1000000(benchmark::State& state) { Aumento<1000000>(state, true, false, true, false); }
void BM_Red_AumentoEnLista_2000(benchmark::State& state) { Aumento<2000>(state, false, true); }
void BM_Red_AumentoAlBorrador_2000(benchmark::State& state) { Aumento<2000>(state, true, true); }
// The points of sale on the server road (through ODBC, each file by the SQLite ODBC driver): the
// requests and bytes each is sent per article ("pet_tpv", "bytes_tpv").
template <int N>
void AumentoPorServidor(benchmark::State& state, bool borrador)
{
    if (!bench::PorServidor::Disponible()) {
        state.SkipWithError("the ODBC driver \"SQLite3\" is not installed");
        return;
    }
    Aumento<N>(state, borrador, false, true, false, true);
}
void BM_Servidor_AumentoEnLista_100000(benchmark::State& state) { AumentoPorServidor<100000>(state, false); }
void BM_Servidor_AumentoAlBorrador_100000(benchmark::State& state) { AumentoPorServidor<100000>(state, true); }
// The engine's own share (not what the operator waits for): the same runs with the points of sale
// out of service, beside the least work on the main database alone.
void BM_Motor_AumentoEnLista_100000(benchmark::State& state) { Aumento<100000>(state, false, false, false); }
void BM_Motor_AumentoAlBorrador_100000(benchmark::State& state) { Aumento<100000>(state, true, false, false); }

// Five rounds each: the figures are their medians.
BENCHMARK(BM_AumentoEnLista_2000)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_AumentoAlBorrador_2000)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_AumentoEnLista_100000)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_AumentoAlBorrador_100000)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_AumentoEnLista_1000000)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_AumentoAlBorrador_1000000)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_Red_AumentoEnLista_2000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_Red_AumentoAlBorrador_2000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_Servidor_AumentoEnLista_100000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_Servidor_AumentoAlBorrador_100000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_Motor_AumentoEnLista_100000)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_Motor_AumentoAlBorrador_100000)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return bench::Corre<QApplication>(argc, argv, std::make_unique<QuietOperator>(6), [] {
        bench::ReleaseFixture<Base<2000>>();
        bench::ReleaseFixture<Base<100000>>();
        bench::ReleaseFixture<Base<1000000>>();
    });
}
