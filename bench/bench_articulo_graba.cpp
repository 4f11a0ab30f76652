// Both article forms' save as an operator saves in a shop with three points of sale: an article of
// a catalogue of 100,000, open in the form, its description changed, GRABAR; from the save to its
// end, the points of sale reached. Beside every round, in the same run, the least work that leaves
// the same rows: the article's row written by one statement on the main database and by one at
// each point of sale ("crudo_ms", "x_crudo"). Each figure carries the statements the save sent to
// the main database and to each point of sale ("env_principal", "env_tpv"). "Red" saves with each
// statement waiting as a round trip would (0.3 ms to the main database, 20 ms to a point of sale).
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

#include "DB_Dll.h"
#include "MemoriaProceso.h"
#include "ModGlobal.h"
#include "Operator.h"
#include "Quoting.h"
#include "SqliteProvider.h"
#include "articles/retail/ArticuloSuper.h"
#include "articles/standard/Articulo.h"
#include "replication/ModGruposEmp.h"

#include "BenchDb.h"

namespace {

using bench::QuietOperator;

struct Base {
    QTemporaryDir dir;
    QString path;
    QStringList tpv;
    SqliteProvider crudo;
    SqliteProvider crudoTpv[3];

    Base()
    {
        path = dir.path() + "/graba.db";
        bench::CreaBase(path,
                        "BEGIN;"
                        "INSERT INTO TA_USUARIOS (NOMBRE) VALUES ('ANA');"
                        "INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'ClasePrecioVenta', '4'), "
                        "('DATOS', 'CantidadDecimalesArticulos', '2'), ('DATOS', 'piva', '21');"
                        "INSERT INTO V_TA_UNIDAD (IDUNIDAD, DESCRIPCION) VALUES ('UN', 'Unidad');"
                        "INSERT INTO V_MA_PRECIOSCAB (IDLISTA, NOMBRE, TIPOLISTA) VALUES ('L1', 'Lista 1', 'V'), ('L2', 'Lista 2', 'V');"
                        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
                        "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD, COSTO, PRECIO1, TASAIVA, SUSPENDIDO) "
                        "SELECT 'A' || i, 'ARTICULO ' || i, 'UN', 100, 100, 21, 0 FROM n;"
                        "INSERT INTO V_MA_PRECIOS (IDLISTA, NOMBRE, IDARTICULO, TIPOLISTA, COSTO, UTILIDAD, PRECIO4) "
                        "SELECT l.IDLISTA, l.NOMBRE, a.IDARTICULO, 'V', 100, 30, 130 FROM V_MA_ARTICULOS a, V_MA_PRECIOSCAB l "
                        "WHERE a.ID <= 2000;"
                        "COMMIT;");
        tpv = bench::CreaPuntosDeVenta(path);
        bench::ConectaPrograma(path);
        bench::AbreCrudas(crudo, crudoTpv, path, tpv);
    }
    ~Base() { ModGruposEmp::CierraConexiones(); }

    // The least work: the article's row written once on each database.
    qint64 Minimo(const QString& codigo, const QString& descripcion)
    {
        QElapsedTimer reloj;
        reloj.start();
        const QByteArray sql = ("UPDATE V_MA_ARTICULOS SET DESCRIPCION = " + SqlQuote(descripcion)
                                + ", USUARIO = 'ANA' WHERE IDARTICULO = " + SqlQuote(codigo))
                                   .toUtf8();
        sqlite3_exec(crudo.handle(), sql.constData(), nullptr, nullptr, nullptr);
        for (SqliteProvider& t : crudoTpv) sqlite3_exec(t.handle(), sql.constData(), nullptr, nullptr, nullptr);
        return reloj.nsecsElapsed();
    }
};

Base& base() { return bench::Fixture<Base>(); }

int gRonda = 0;

// One form's save, timed alone: the form opened on the article and its description changed before
// it, outside the round.
template <typename Abre, typename Graba>
void Guardado(benchmark::State& state, bool red, Abre&& abre, Graba&& graba)
{
    Base& b = base();
    bench::Envios envios{b.path, b.tpv};
    qint64 programa = 0, minimo = 0;
    int rondas = 0;
    for (auto _ : state) {
        const int n = ++gRonda;
        const QString codigo = QStringLiteral("A%1").arg(1 + n % 1000);
        state.PauseTiming();
        abre(codigo, QStringLiteral("DESCRIPCION GRABADA %1").arg(n));
        state.ResumeTiming();
        QElapsedTimer reloj;
        envios.Empieza();
        reloj.start();
        {
            std::unique_ptr<bench::Red> demora = red ? std::make_unique<bench::Red>(b.path) : nullptr;
            graba();
        }
        programa += reloj.nsecsElapsed();
        // The points of sale are written by the sender's thread after the commits: what it sent is
        // counted once it is done, outside the operator's wait.
        ModGruposEmp::EsperaEnvio();
        envios.Termina();
        if (red) continue;
        state.PauseTiming();
        // Another article of its own, so that both sides write a row that changes.
        minimo += b.Minimo(QStringLiteral("A%1").arg(1001 + n % 1000), QStringLiteral("DESCRIPCION MINIMA %1").arg(n));
        ++rondas;
        state.ResumeTiming();
    }
    state.counters["env_principal"] = envios.PorPrincipal(1);
    state.counters["env_tpv"] = envios.PorTpv(1);
    if (rondas > 0 && minimo > 0) {
        state.counters["crudo_ms"] = double(minimo) / 1e6 / rondas;
        state.counters["x_crudo"] = double(programa) / double(minimo);
        state.counters["crudo_env_principal"] = 1;
        state.counters["crudo_env_tpv"] = 1;
    }
}

void Retail(benchmark::State& state, bool red)
{
    ArticuloSuper& a = ArticuloSuper::Global();
    Guardado(
        state, red,
        [&](const QString& codigo, const QString& descripcion) {
            a.ChkLimpiar = 0;
            a.AbreArticulo(codigo);
            a.SetTexto(QStringLiteral("descripcion"), descripcion);
        },
        [&] {
            if (!a.GrabaArticulo()) state.SkipWithError("the save failed");
        });
}

std::unique_ptr<::Articulo> gEstandar;

void Estandar(benchmark::State& state, bool red)
{
    if (!gEstandar) {
        base();
        gEstandar = std::make_unique<::Articulo>();
        gEstandar->Form_Load();
    }
    ::Articulo& a = *gEstandar;
    Guardado(
        state, red,
        [&](const QString& codigo, const QString& descripcion) {
            a.TxtFields[0].Texto = codigo;
            a.TxtFields_KeyDown(0, 13, 0);
            a.SetTexto(QStringLiteral("descripcion"), descripcion);
        },
        [&] {
            a.GrabaArticulo();
            if (a.mHayError) state.SkipWithError("the save failed");
        });
}

void BM_Articulo_GrabaRetail(benchmark::State& state) { Retail(state, false); }
void BM_Articulo_GrabaEstandar(benchmark::State& state) { Estandar(state, false); }
void BM_Red_Articulo_GrabaRetail(benchmark::State& state) { Retail(state, true); }
void BM_Red_Articulo_GrabaEstandar(benchmark::State& state) { Estandar(state, true); }
BENCHMARK(BM_Articulo_GrabaRetail)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Articulo_GrabaEstandar)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Red_Articulo_GrabaRetail)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Red_Articulo_GrabaEstandar)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return bench::Corre<QApplication>(argc, argv, std::make_unique<QuietOperator>(7), [] {
        gEstandar.reset();
        ArticuloSuper::Liberar();
        bench::ReleaseFixture<Base>();
    });
}
