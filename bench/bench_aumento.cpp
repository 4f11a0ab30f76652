// The mass price increase on a generated database: 10 % over one sale list, written in place and
// staged in the price draft (no point of sale to reach), over 2,000 articles named one by one and
// over a whole catalogue of 100,000; beside each, in the same run, the same per-article statements
// run straight on SQLite in one transaction per batch of 1,000 rows, on a connection set up as the
// program's.
#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

#include "DB_Dll.h"
#include "ModConfiguracion.h"
#include "ModGlobal.h"
#include "Operator.h"
#include "SqliteProvider.h"
#include "modAplicarAumento.h"

#include "BenchDb.h"

namespace {

using bench::QuietOperator;

template <int N>
struct Base {
    QTemporaryDir dir;
    QString path;
    QString articulos; // the codes one by one (2,000), or empty for the whole catalogue
    SqliteProvider crudo;
    sqlite3* raw = nullptr;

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
                           "INSERT INTO V_MA_PRECIOS (IDLISTA, IDARTICULO, TIPOLISTA, COSTO, UTILIDAD, PRECIO4) "
                           "SELECT '   1', IDARTICULO, 'V', 100, 30, 130 FROM V_MA_ARTICULOS;"
                           "COMMIT;")
                .arg(N)
                .toUtf8();
        bench::CreaBase(path, datos.constData());
        bench::ConectaPrograma(path);
        if (N <= 2000) {
            QStringList c;
            for (int i = 1; i <= N; ++i) c << QStringLiteral("A%1").arg(i);
            articulos = c.join(QLatin1Char(','));
        }
        ConnectionParams params;
        params.database = path;
        crudo.open(params);
        raw = crudo.handle();
    }

    // A statement or query straight on SQLite, every value read as text.
    void Crudo(const QString& sql) const
    {
        sqlite3_stmt* st = nullptr;
        const QByteArray s = sql.toUtf8();
        sqlite3_prepare_v2(raw, s.constData(), -1, &st, nullptr);
        const int cols = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < cols; ++c) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
        sqlite3_finalize(st);
    }
};

void Borrador(bool borrador)
{
    ModGlobal::gDB().EjecutaConsultaSQL(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '")
                                        + (borrador ? QStringLiteral("SI") : QStringLiteral("NO"))
                                        + QStringLiteral("' WHERE CLAVE = 'PreciosArticulosPorBorrador'"));
    ModConfiguracion::ResetModConfiguracion();
}

template <int N>
void Programa(benchmark::State& state, bool borrador)
{
    Base<N>& b = bench::Fixture<Base<N>>();
    Borrador(borrador);
    modAplicarAumento::gAumentoConfirmado = true;
    for (auto _ : state) {
        double p = 10;
        QString lista = QStringLiteral("1");
        modAplicarAumento::AplicarAumentoBorrador(p, b.articulos, nullptr, lista, QVariant(0), QString());
    }
    state.counters["articulos"] = N;
}

// The run's statements straight on SQLite: the selection read whole, then for every article its
// lookup, its writes and the run's count, 1,000 articles a transaction; the run recorded at both
// ends.
template <int N>
void Crudo(benchmark::State& state, bool borrador)
{
    Base<N>& b = bench::Fixture<Base<N>>();
    for (auto _ : state) {
        b.Crudo("INSERT INTO AUX_CORRIDAS (PROCESO, LISTA, PORCENTAJE, TOTAL, PC, USUARIO, INICIO) VALUES ('AUMENTO', "
                "'la lista 1', 10, 0, 'pc', 'ANA', '2026-12-17T10:00:00')");
        const qlonglong corrida = sqlite3_last_insert_rowid(b.raw);
        b.Crudo("SELECT * FROM VT_MA_PRECIOS_ARTICULOS WHERE IDLISTA = '   1' AND TIPOLISTA = 'V'");
        for (int i = 1; i <= N; ++i) {
            if (i % 1000 == 1) b.Crudo("BEGIN");
            const QString id = QStringLiteral("'A%1'").arg(i);
            const QString donde = " WHERE IDARTICULO = " + id + " AND TIPOLISTA = 'V' AND IDLISTA = '   1'";
            b.Crudo("SELECT * FROM V_MA_ARTICULOS WHERE IDARTICULO = " + id + " AND SUSPENDIDO = 0");
            if (borrador) {
                b.Crudo("SELECT COSTO FROM V_MA_ARTICULOS WHERE IDARTICULO = " + id);
                b.Crudo("SELECT * FROM V_MA_PRECIOS_BORRADOR" + donde);
                b.Crudo("SELECT NOMBRE FROM V_MA_PRECIOSCAB WHERE IDLISTA = '   1' AND TIPOLISTA = 'V'");
                b.Crudo("DELETE FROM V_MA_PRECIOS_BORRADOR" + donde);
                b.Crudo("INSERT INTO V_MA_PRECIOS_BORRADOR (IDLISTA, NOMBRE, IDARTICULO, COSTO, PRECIO1, PRECIO4, "
                        "UTILIDAD, TIPOLISTA, USUARIO, DESDETRIGGER) VALUES ('   1', 'GENERAL', "
                        + id + ", 100, 0, 143, 43, 'V', 'ANA', 0)");
                b.Crudo("UPDATE V_MA_PRECIOS SET DESDETRIGGER = 0" + donde);
            } else {
                b.Crudo("UPDATE V_MA_PRECIOS SET PRECIO4 = 143, UTILIDAD = 43, DESDETRIGGER = 0" + donde);
            }
            b.Crudo(QStringLiteral("UPDATE AUX_CORRIDAS SET ALCANZADOS = %1 WHERE ID = %2").arg(i).arg(corrida));
            if (i % 1000 == 0 || i == N) b.Crudo("COMMIT");
        }
        b.Crudo(QStringLiteral("UPDATE AUX_CORRIDAS SET FIN = '2026-12-17T10:01:00' WHERE ID = %1").arg(corrida));
    }
    state.counters["articulos"] = N;
}

void BM_AumentoEnLista_2000(benchmark::State& state) { Programa<2000>(state, false); }
void BM_Raw_AumentoEnLista_2000(benchmark::State& state) { Crudo<2000>(state, false); }
void BM_AumentoAlBorrador_2000(benchmark::State& state) { Programa<2000>(state, true); }
void BM_Raw_AumentoAlBorrador_2000(benchmark::State& state) { Crudo<2000>(state, true); }
void BM_AumentoEnLista_100000(benchmark::State& state) { Programa<100000>(state, false); }
void BM_Raw_AumentoEnLista_100000(benchmark::State& state) { Crudo<100000>(state, false); }
void BM_AumentoAlBorrador_100000(benchmark::State& state) { Programa<100000>(state, true); }
void BM_Raw_AumentoAlBorrador_100000(benchmark::State& state) { Crudo<100000>(state, true); }

BENCHMARK(BM_AumentoEnLista_2000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Raw_AumentoEnLista_2000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AumentoAlBorrador_2000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Raw_AumentoAlBorrador_2000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AumentoEnLista_100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Raw_AumentoEnLista_100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AumentoAlBorrador_100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Raw_AumentoAlBorrador_100000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SetOperator(std::make_unique<QuietOperator>(6));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench::ReleaseFixture<Base<2000>>();
    bench::ReleaseFixture<Base<100000>>();
    return 0;
}
