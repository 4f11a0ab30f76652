// The price draft applied as an operator applies it in a shop with three points of sale: every
// line of the review selected, each article's staged sale-list row written into its list and taken
// out of the draft, over 2,000, 100,000 and 1,000,000 articles. The rows are staged again before
// each round, outside its time (on the main database and at each point of sale, as staging
// replicates them), with prices of their own, so that every round changes every list row. Each
// round is set beside the limits of its end state measured in the same round, as the increase's
// figures are (bench::Rondas: "espera_ms" beside the main file's own limit, "acuse_ms" beside the
// four-file limit, their ratios' medians "x_espera" and "x_acuse", "pico_mb", "retencion_ms",
// "tpv_distintas"); up to 100,000 also beside the least work that leaves the same rows ("crudo_ms",
// "x_crudo"): the staged rows read once, each list row written and each staged row deleted by one
// prepared statement, 1,000 rows a transaction, on the main database and on each point of sale.
// Each figure carries the statements sent per row to the main database and to each point of sale
// ("env_principal", "env_tpv") and those the engine ran ("lib_principal", "lib_tpv").
// "Red" runs 2,000 with each statement waiting as a round trip would (0.3 ms to the main database,
// 20 ms to a point of sale). "Motor" is the engine's own share: the same apply of 100,000 with the
// points of sale out of service.
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <memory>
#include <optional>
#include <vector>

#include "BorradorPrecios.h"
#include "ConteoSentencias.h"
#include "DB_Dll.h"
#include "MemoriaProceso.h"
#include "ModGlobal.h"
#include "Operator.h"
#include "SqliteProvider.h"
#include "replication/ModGruposEmp.h"

#include "BenchDb.h"

namespace {

using bench::QuietOperator;

// The review grid in memory: its key column captioned as the loaded draft has it, its lines in the
// order the window loads them (by code), every line selected.
class Grilla : public GrillaRevision {
public:
    explicit Grilla(int n) : m_n(n), m_orden(size_t(n))
    {
        for (int k = 0; k < n; ++k) m_orden[size_t(k)] = k + 1;
        // By code as text ("A1", "A10", "A100" ...): the digits compared as characters.
        std::sort(m_orden.begin(), m_orden.end(), [](int a, int b) {
            char x[16], y[16];
            const char* const ix = x;
            const char* const iy = y;
            const char* const fx = std::to_chars(x, x + sizeof x, a).ptr;
            const char* const fy = std::to_chars(y, y + sizeof y, b).ptr;
            return std::lexicographical_compare(ix, fx, iy, fy);
        });
    }
    int Rows() const override { return m_n + 1; }
    int Cols() const override { return 2; }
    int Row() const override { return 1; }
    int RowSel() const override { return m_n; }
    void SetRow(int r) override { m_row = r; }
    QString TextMatrix(int r, int c) const override
    {
        if (c != 1) return QString();
        return r == 0 ? QStringLiteral("IDARTICULO") : QStringLiteral("A%1").arg(m_orden[size_t(r - 1)]);
    }

private:
    int m_n;
    std::vector<int> m_orden;
    int m_row = 1;
};

template <int N>
struct Base {
    QTemporaryDir dir;
    QString path;
    QStringList tpv;
    SqliteProvider crudo;
    SqliteProvider crudoTpv[3];
    int ronda = 0;

    Base()
    {
        path = dir.path() + "/borrador.db";
        const QByteArray datos =
            QStringLiteral("BEGIN;"
                           "INSERT INTO TA_USUARIOS (NOMBRE, ADMINISTRADOR) VALUES ('ANA', 1);"
                           "INSERT INTO V_MA_PRECIOSCAB (IDLISTA, NOMBRE, TIPOLISTA) VALUES ('   1', 'GENERAL', 'V');"
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                           "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, COSTO, TASAIVA, SUSPENDIDO) "
                           "SELECT 'A' || i, 'ARTICULO ' || i, 100, 21, 0 FROM n;"
                           "INSERT INTO V_MA_PRECIOS (IDLISTA, IDARTICULO, TIPOLISTA, COSTO, UTILIDAD, PRECIO4) "
                           "SELECT '   1', IDARTICULO, 'V', 100, 30, 130 FROM V_MA_ARTICULOS;"
                           "COMMIT;")
                .arg(N)
                .toUtf8();
        bench::CreaBase(path, datos.constData());
        tpv = bench::CreaPuntosDeVenta(path);
        bench::ConectaPrograma(path);
        bench::AbreCrudas(crudo, crudoTpv, path, tpv);
    }
    ~Base() { ModGruposEmp::CierraConexiones(); }

    void FueraDeServicio(bool si)
    {
        ModGlobal::gDB().EjecutaConsultaSQL(QStringLiteral("UPDATE V_TA_TPV SET BAJA = %1").arg(si ? 1 : 0));
    }

    // Every article's row of list 1 staged by ANA, with this round's price, here and at each point
    // of sale.
    void Escenifica(bool conTpv = true)
    {
        ++ronda;
        const QByteArray sql = QStringLiteral("BEGIN; INSERT INTO V_MA_PRECIOS_BORRADOR (IDARTICULO, TIPOLISTA, IDLISTA, NOMBRE, "
                                              "USUARIO, COSTO, PRECIO4, UTILIDAD) SELECT IDARTICULO, 'V', '   1', 'GENERAL', 'ANA', "
                                              "100, %1, 40 FROM V_MA_ARTICULOS; COMMIT;")
                                   .arg(140 + ronda)
                                   .toUtf8();
        sqlite3_exec(crudo.handle(), sql.constData(), nullptr, nullptr, nullptr);
        if (conTpv)
            for (SqliteProvider& t : crudoTpv) sqlite3_exec(t.handle(), sql.constData(), nullptr, nullptr, nullptr);
    }
};


struct Fila {
    QByteArray articulo, lista, usuario;
    double costo = 0, precio4 = 0, utilidad = 0;
};

// The least work on one database: its staged rows read once, then each list row written and each
// staged row deleted, 1,000 rows a transaction; on the main database the run recorded as the
// program records it. The statements sent are counted.
quint64 Crudo(sqlite3* db, bool principal)
{
    quint64 enviadas = 1;
    std::vector<Fila> filas;
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT IDARTICULO, IDLISTA, USUARIO, COSTO, PRECIO4, UTILIDAD FROM V_MA_PRECIOS_BORRADOR "
                               "WHERE TIPOLISTA = 'V'",
                           -1, &st, nullptr);
        auto texto = [st](int c) {
            return QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c));
        };
        while (sqlite3_step(st) == SQLITE_ROW)
            filas.push_back({texto(0), texto(1), texto(2), sqlite3_column_double(st, 3), sqlite3_column_double(st, 4),
                             sqlite3_column_double(st, 5)});
        sqlite3_finalize(st);
    }
    bench::Preparada upd(db, "UPDATE V_MA_PRECIOS SET COSTO = ?1, PRECIO4 = ?2, UTILIDAD = ?3, DESDETRIGGER = 0, USUARIO = ?4 "
                      "WHERE IDARTICULO = ?5 AND IDLISTA = ?6 AND TIPOLISTA = 'V'");
    bench::Preparada del(db, "DELETE FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO = ?1 AND TIPOLISTA = 'V' AND IDLISTA = ?2");
    auto texto = [](sqlite3_stmt* st, int k, const QByteArray& t) {
        sqlite3_bind_text(st, k, t.constData(), int(t.size()), SQLITE_STATIC);
    };
    std::optional<bench::Corrida> corrida;
    if (principal) corrida.emplace(db, enviadas, int(filas.size()), "BORRADOR");
    bench::Preparada cuenta(db, "UPDATE AUX_CORRIDAS SET ALCANZADOS = ?1 WHERE ID = ?2");
    for (size_t i = 0; i < filas.size(); i += 1000) {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (size_t k = i; k < std::min(filas.size(), i + 1000); ++k) {
            const Fila& f = filas[k];
            upd.Corre([&](sqlite3_stmt* st) {
                sqlite3_bind_double(st, 1, f.costo);
                sqlite3_bind_double(st, 2, f.precio4);
                sqlite3_bind_double(st, 3, f.utilidad);
                texto(st, 4, f.usuario);
                texto(st, 5, f.articulo);
                texto(st, 6, f.lista);
            });
            del.Corre([&](sqlite3_stmt* st) {
                texto(st, 1, f.articulo);
                texto(st, 2, f.lista);
            });
            enviadas += 2;
        }
        if (corrida) {
            corrida->Cuenta(cuenta, std::min(filas.size(), i + 1000));
            ++enviadas;
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        enviadas += 2;
    }
    return enviadas;
}


// `crudo`: whether the least work runs beside each round too (not over a million lines, where the
// two limits say what a round may take).
template <int N>
void Aplica(benchmark::State& state, bool red, bool conTpv = true, bool crudo = true)
{
    Base<N>& b = bench::Fixture<Base<N>>();
    bench::ConectaPrograma(b.path);
    // The engine's own share: the points of sale are out of service, so nothing is sent to them.
    b.FueraDeServicio(!conTpv);
    bench::Envios envios{b.path, b.tpv};
    quint64 crudoPrincipal = 0, crudoTpv = 0;
    int conCrudo = 0;
    bench::Rondas rondas;
    Grilla grilla(N);
    // The physical limit of the same end state: on each file the staged rows written into their
    // list rows by one set-based statement and taken out of the draft by another, in one
    // transaction.
    const QByteArray limite =
        "UPDATE V_MA_PRECIOS SET COSTO = v.COSTO, PRECIO4 = v.PRECIO4, UTILIDAD = v.UTILIDAD, DESDETRIGGER = 0, USUARIO = v.USUARIO "
        "FROM (SELECT IDARTICULO, IDLISTA, COSTO, PRECIO4, UTILIDAD, USUARIO FROM V_MA_PRECIOS_BORRADOR WHERE TIPOLISTA = 'V') AS v "
        "WHERE V_MA_PRECIOS.IDARTICULO = v.IDARTICULO AND V_MA_PRECIOS.IDLISTA = v.IDLISTA AND V_MA_PRECIOS.TIPOLISTA = 'V'; "
        "DELETE FROM V_MA_PRECIOS_BORRADOR WHERE TIPOLISTA = 'V';";
    for (auto _ : state) {
        state.PauseTiming();
        b.Escenifica(conTpv);
        state.ResumeTiming();
        QElapsedTimer reloj;
        envios.Empieza();
        MemoriaProceso::ReiniciaPico();
        const double residente = MemoriaProceso::ResidenteMb();
        reloj.start();
        {
            std::unique_ptr<bench::Red> demora = red ? std::make_unique<bench::Red>(b.path) : nullptr;
            BorradorPrecios borrador;
            borrador.Aplicar(grilla);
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
            rondas.distintas +=
                bench::FilasDistintas(b.crudo, b.tpv, "V_MA_PRECIOS", "IDLISTA, IDARTICULO, TIPOLISTA, COSTO, PRECIO4, UTILIDAD, "
                                                                      "DESDETRIGGER, USUARIO")
                + bench::FilasDistintas(b.crudo, b.tpv, "V_MA_PRECIOS_BORRADOR", "IDARTICULO, TIPOLISTA, IDLISTA, PRECIO4");
        // The least work and the two limits, beside the round, outside its time, on rows staged
        // again alike.
        if (crudo) {
            b.Escenifica(conTpv);
            reloj.restart();
            crudoPrincipal += Crudo(b.crudo.handle(), true);
            if (conTpv)
                for (SqliteProvider& t : b.crudoTpv) crudoTpv += Crudo(t.handle(), false);
            rondas.Crudo(tEspera, reloj.nsecsElapsed());
            ++conCrudo;
        }
        b.Escenifica(false);
        const qint64 tPrincipal = bench::LimitePrincipal(b.crudo, b.crudoTpv, limite);
        b.Escenifica(conTpv);
        const qint64 tLimite = bench::LimiteFisico(b.crudo, b.crudoTpv, limite, conTpv);
        rondas.Ronda(tEspera, tAcuse, tPrincipal, conTpv ? tLimite : tPrincipal);
        state.ResumeTiming();
    }
    rondas.retencion = envios.retencionMs;
    rondas.Informa(state);
    state.counters["filas"] = N;
    state.counters["env_principal"] = envios.PorPrincipal(N);
    state.counters["env_tpv"] = envios.PorTpv(N);
    state.counters["lib_principal"] = envios.EnBibliotecaPrincipal(N);
    state.counters["lib_tpv"] = envios.EnBibliotecaTpv(N);
    if (conCrudo > 0) {
        state.counters["crudo_env_principal"] = double(crudoPrincipal) / conCrudo / N;
        state.counters["crudo_env_tpv"] = double(crudoTpv) / conCrudo / 3 / N;
    }
    b.FueraDeServicio(false);
}

void BM_AplicaBorrador_2000(benchmark::State& state) { Aplica<2000>(state, false); }
void BM_AplicaBorrador_100000(benchmark::State& state) { Aplica<100000>(state, false); }
void BM_AplicaBorrador_1000000(benchmark::State& state) { Aplica<1000000>(state, false, true, false); }
void BM_Red_AplicaBorrador_2000(benchmark::State& state) { Aplica<2000>(state, true); }
// The engine's own share (not what the operator waits for): the points of sale out of service,
// beside the least work and the limit on the main database alone.
void BM_Motor_AplicaBorrador_100000(benchmark::State& state) { Aplica<100000>(state, false, false); }

// Five rounds each: the figures are their medians.
BENCHMARK(BM_AplicaBorrador_2000)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_AplicaBorrador_100000)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_AplicaBorrador_1000000)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_Red_AplicaBorrador_2000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_Motor_AplicaBorrador_100000)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return bench::Corre<QApplication>(argc, argv, std::make_unique<QuietOperator>(6), [] {
        bench::ReleaseFixture<Base<2000>>();
        bench::ReleaseFixture<Base<100000>>();
        bench::ReleaseFixture<Base<1000000>>();
    });
}
