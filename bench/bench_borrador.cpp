// The price draft applied as an operator applies it in a shop with three points of sale: every
// line of the review selected, each article's staged sale-list row written into its list and taken
// out of the draft, over 2,000 and 100,000 articles. The rows are staged again before each round,
// outside its time (on the main database and at each point of sale, as staging replicates them),
// with prices of their own, so that every round changes every list row. Beside each round, in the
// same run, the least work that leaves the same rows: the staged rows read once, each list row
// written and each staged row deleted by one prepared statement, 1,000 rows a transaction, on the
// main database and on each point of sale ("crudo_ms", "x_crudo"). Each figure carries the
// statements sent per row to the main database and to each point of sale ("env_principal",
// "env_tpv"), the most the run held in memory ("pico_mb"), and the physical limit of the same end
// state ("limite_ms", "x_limite": set-based, one transaction a file, the four files at once).
// "acuse_ms" runs on from the apply's start until every point of sale acknowledged it
// ("x_limite_acuse" over the limit, "pico_acuse_mb" the memory held until then).
// "Red" runs 2,000 with each statement waiting as a round trip would (0.3 ms to the
// main database, 20 ms to a point of sale). "Motor" is the engine's own share: the same apply of
// 100,000 with the points of sale out of service, beside the least work and the limit on the main
// database alone.
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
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

// The review grid in memory: its key column captioned as the loaded draft has it, every line
// selected.
class Grilla : public GrillaRevision {
public:
    explicit Grilla(int n) : m_n(n) {}
    int Rows() const override { return m_n + 1; }
    int Cols() const override { return 2; }
    int Row() const override { return 1; }
    int RowSel() const override { return m_n; }
    void SetRow(int r) override { m_row = r; }
    QString TextMatrix(int r, int c) const override
    {
        if (c != 1) return QString();
        return r == 0 ? QStringLiteral("IDARTICULO") : QStringLiteral("A%1").arg(r);
    }

private:
    int m_n;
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


template <int N>
void Aplica(benchmark::State& state, bool red, bool conTpv = true)
{
    Base<N>& b = bench::Fixture<Base<N>>();
    bench::ConectaPrograma(b.path);
    // The engine's own share: the points of sale are out of service, so nothing is sent to them.
    b.FueraDeServicio(!conTpv);
    bench::Envios envios{b.path, b.tpv};
    quint64 crudoPrincipal = 0, crudoTpv = 0;
    qint64 tPrograma = 0, tCrudo = 0, tLimite = 0, tAcuse = 0;
    double pico = 0, picoAcuse = 0;
    int rondas = 0;
    Grilla grilla(N);
    // The physical limit of the same end state: on each file the staged rows written into their
    // list rows by one set-based statement and taken out of the draft by another, in one
    // transaction, the four files at once.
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
        tPrograma += reloj.nsecsElapsed();
        pico = std::max(pico, MemoriaProceso::PicoMb() - residente);
        // The points of sale are written by the sender's thread after the commits: what it sent is
        // counted once it is done, outside the operator's wait.
        ModGruposEmp::EsperaEnvio();
        // Every point of sale acknowledged: the run's start to the sender's last acknowledgement.
        tAcuse += reloj.nsecsElapsed();
        picoAcuse = std::max(picoAcuse, MemoriaProceso::PicoMb() - residente);
        envios.Termina();
        if (red) continue;
        // The least work, beside the round, outside its time, on rows staged again alike.
        state.PauseTiming();
        b.Escenifica(conTpv);
        reloj.restart();
        crudoPrincipal += Crudo(b.crudo.handle(), true);
        if (conTpv)
            for (SqliteProvider& t : b.crudoTpv) crudoTpv += Crudo(t.handle(), false);
        tCrudo += reloj.nsecsElapsed();
        b.Escenifica(conTpv);
        tLimite += bench::LimiteFisico(b.crudo, b.crudoTpv, limite, conTpv);
        ++rondas;
        state.ResumeTiming();
    }
    state.counters["filas"] = N;
    state.counters["env_principal"] = envios.PorPrincipal(N);
    state.counters["env_tpv"] = envios.PorTpv(N);
    state.counters["pico_mb"] = pico;
    // The same with the delivery to the points of sale, on the sender's thread, until its end.
    state.counters["pico_acuse_mb"] = picoAcuse;
    if (rondas > 0) {
        state.counters["crudo_ms"] = double(tCrudo) / 1e6 / rondas;
        state.counters["x_crudo"] = double(tPrograma) / double(tCrudo);
        state.counters["crudo_env_principal"] = double(crudoPrincipal) / rondas / N;
        state.counters["crudo_env_tpv"] = double(crudoTpv) / rondas / 3 / N;
        state.counters["limite_ms"] = double(tLimite) / 1e6 / rondas;
        state.counters["x_limite"] = double(tPrograma) / double(tLimite);
        state.counters["acuse_ms"] = double(tAcuse) / 1e6 / rondas;
        state.counters["x_limite_acuse"] = double(tAcuse) / double(tLimite);
    }
    b.FueraDeServicio(false);
}

void BM_AplicaBorrador_2000(benchmark::State& state) { Aplica<2000>(state, false); }
void BM_AplicaBorrador_100000(benchmark::State& state) { Aplica<100000>(state, false); }
void BM_Red_AplicaBorrador_2000(benchmark::State& state) { Aplica<2000>(state, true); }
// The engine's own share (not what the operator waits for): the points of sale out of service,
// beside the least work and the limit on the main database alone.
void BM_Motor_AplicaBorrador_100000(benchmark::State& state) { Aplica<100000>(state, false, false); }
// The same over 1,000,000 lines: time linear, and the run holding no more than a piece of them.
void BM_Motor_AplicaBorrador_1000000(benchmark::State& state) { Aplica<1000000>(state, false, false); }

BENCHMARK(BM_AplicaBorrador_2000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_AplicaBorrador_100000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_Red_AplicaBorrador_2000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_Motor_AplicaBorrador_100000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_Motor_AplicaBorrador_1000000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return bench::Corre<QApplication>(argc, argv, std::make_unique<QuietOperator>(6), [] {
        bench::ReleaseFixture<Base<2000>>();
        bench::ReleaseFixture<Base<100000>>();
        bench::ReleaseFixture<Base<1000000>>();
    });
}
