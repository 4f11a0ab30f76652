// The article sheet on a generated database of 100,000 and of 1,000,000 articles: from the
// window's creation to the first page shown (its closing timed apart), and "&Ejecutar" with a
// description filter, each beside the raw SQLite query for the same rows in the same run (the
// window's opening also paired with it round by round); and the same up to the row count, which
// follows the page, beside the raw count and page.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <sys/resource.h>

#include <map>
#include <memory>

#include "CfgMasUsadas.h"
#include "DB_Dll.h"
#include "Frm_PlanillaEdt.h"
#include "KxDbGrid.h"
#include "KxFlexGrid.h"
#include "MemoriaProceso.h"
#include "ModConfiguracion.h"
#include "ModGlobal.h"
#include "Operator.h"
#include "SqliteProvider.h"

#include "BenchDb.h"

namespace {

using bench::QuietOperator;

struct Base {
    QTemporaryDir dir;
    QString path;
    sqlite3* raw = nullptr;

    explicit Base(int articulos)
    {
        path = dir.path() + "/sheet.db";
        const QByteArray filas = QByteArray::number(articulos);
        bench::CreaBase(path, QByteArray(
                "BEGIN;"
                "INSERT INTO TA_USUARIOS (NOMBRE, PASSWORD, SISTEMA) VALUES ('ANA', '', 'zm400qt');"
                "INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'NOM_PCLASE3', 'Minorista');"
                "INSERT INTO V_TA_RUBROS (IDRUBRO, DESCRIPCION) VALUES ('   1', 'ALMACEN'), ('   2', 'BEBIDAS');"
                "INSERT INTO VT_PROVEEDORES (Codigo, razon_social) VALUES ('P001', 'Molinos SA');"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + filas + ") "
                "INSERT INTO V_MA_ARTICULOS (ID, IDARTICULO, DESCRIPCION, IDRUBRO, CUENTAPROVEEDOR, COSTO, PRECIO3, "
                "STOCK, SUSPENDIDO, TASAIVA) SELECT i, printf('%25d', i), "
                "CASE i % 10 WHEN 0 THEN 'ARROZ LARGO FINO ' ELSE 'ARTICULO GENERADO ' END || i, "
                "printf('%4d', 1 + i % 2), 'P001', i * 1.25, i * 1.75, i % 97, 0, 21 FROM n;"
                "COMMIT;").constData());
        // The raw side gets the program's connection settings (page cache, no per-call lock), so
        // that the comparison measures what the program adds, not a differently set up engine.
        sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        sqlite3_exec(raw, "PRAGMA cache_size = -65536", nullptr, nullptr, nullptr);
    }
    ~Base() { sqlite3_close(raw); }

    // The same rows straight from SQLite, every value read as text.
    long Crudo(const char* sql)
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw, sql, -1, &st, nullptr);
        long n = 0;
        const int cols = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < cols; ++c) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
            ++n;
        }
        sqlite3_finalize(st);
        return n;
    }
};

// The columns the sheet's page reads, in the order it reads them (the dates as the grid shows
// them, the key last): the raw side reads the same cells, not the view's every column.
#define COLUMNAS_HOJA                                                                                                  \
    "SELECT IdArticulo, Descripcion, CuentaProveedor, [Razon Social Proveedor], IdUnidad, IdRubro, Rubro, IdTipo, "    \
    "Tipo, IdFamilia, Familia, IdPercepcion, CodigoBarra, Procedencia, UsaSerie, UsaLote, Exento, Perecedero, "         \
    "Pesable, Notas, Observaciones, PuntoPedido, Costo, Impuestos, PRECIO1, PRECIO2, PRECIO3, PRECIO4, PRECIO5, "       \
    "PRECIO6, PRECIO7, PRECIO8, PoliticaPrecios, Utilidad, Suspendido, SuspendidoV, SuspendidoC, PuntoMaximo, "         \
    "TasaIVA, Moneda, CuentaContable, CuentaContableC, RutaImagen, Usuario, UD_CPRA, UD_STOCK, UD_TTE, Presentacion, "  \
    "DescripAbrev, CodigoBarraDun, CodigoBarra1, CodigoBarra2, CodigoBarra3, CodigoBarra4, UMCB1, UMCB2, UMCB3, "       \
    "UMCB4, KILOS, M3, CODIGOARTPROVEEDOR, DTO7, DTO8, DTO9, Rec1, Rec2, Rec3, "                                       \
    "strftime('%d/%m/%Y', FHULTIMOCOSTO) AS FHULTIMOCOSTO, Ubicacion_Habitual, ID "

// One database per size, made on first use; the program's session is moved to the one asked for.
struct Bases {
    std::map<int, std::unique_ptr<Base>> porTamanio;
    QString conectada;
};
Bases& bases() { return bench::Fixture<Bases>(); }

Base& base(int articulos)
{
    auto& b = bases().porTamanio[articulos];
    if (!b) b = std::make_unique<Base>(articulos);
    if (bases().conectada != b->path) {
        bench::ConectaPrograma(b->path);
        bases().conectada = b->path;
    }
    return *b;
}

void Tamanios(benchmark::internal::Benchmark* b)
{
    b->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
}

// The load up to the page shown (the count then follows it on its own connection and is dropped by
// the next round), or up to the count's arrival (the page list complete).
void Termina(Frm_PlanillaEdt& f, bool hastaConteo)
{
    if (hastaConteo) f.KxDbGrid1->EsperaConteo();
    benchmark::DoNotOptimize(f.GrillaPlanilla->Rows());
}

long FallosPagina()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_minflt + uso.ru_majflt;
}

// The raw side's statements: the first page and its count, alone and under the description filter
// as the window writes it (the text typed, then any characters).
constexpr const char* kPagina = COLUMNAS_HOJA "FROM VT_PLANILLA_ART_SIN_STOCK WHERE Suspendido = 0 ORDER BY IdArticulo LIMIT 2000";
constexpr const char* kConteo = "SELECT COUNT(*) FROM VT_PLANILLA_ART_SIN_STOCK WHERE Suspendido = 0";
constexpr const char* kPaginaArroz = COLUMNAS_HOJA "FROM VT_PLANILLA_ART_SIN_STOCK WHERE Suspendido = 0 AND "
                                                   "Descripcion LIKE 'arroz%' ORDER BY IdArticulo LIMIT 2000";
constexpr const char* kConteoArroz =
    "SELECT COUNT(*) FROM VT_PLANILLA_ART_SIN_STOCK WHERE Suspendido = 0 AND Descripcion LIKE 'arroz%'";

// The raw side of the sheet's opening is also run beside every round, outside the round's span
// (after the window and its count are gone): the two times are paired round by round, and a
// machine whose speed changes between two benchmarks (this one's does, by half, within minutes)
// still gives their ratio. "crudo_ms" is that raw run, "x_crudo" the program's time over it, both
// summed over the rounds.
struct Pareja {
    qint64 programa = 0, crudo = 0;
    // The raw side once, timed: the count first when the figure waits for it, then the page.
    void corre(Base& b, const char* conteo, const char* pagina)
    {
        QElapsedTimer reloj;
        reloj.start();
        if (conteo) benchmark::DoNotOptimize(b.Crudo(conteo));
        benchmark::DoNotOptimize(b.Crudo(pagina));
        crudo += reloj.nsecsElapsed();
    }
    void informa(benchmark::State& state) const
    {
        if (crudo <= 0 || state.iterations() <= 0) return;
        state.counters["crudo_ms"] = double(crudo) / 1e6 / double(state.iterations());
        state.counters["x_crudo"] = double(programa) / double(crudo);
    }
};

// The span ends with the first page shown. Taking the window down is the operator's closing of
// the sheet, later: it is timed apart and reported as its own figure ("cierre_ms"), not hidden.
// "fallos" counts the memory pages the process took from the system within the span (read
// outside it): a load that finds its memory ready takes none.
void Inicio(benchmark::State& state, bool hastaConteo)
{
    Base& b = base(int(state.range(0)));
    qint64 cierre = 0;
    long fallos = 0;
    Pareja pareja;
    long desde = FallosPagina();
    for (auto _ : state) {
        QElapsedTimer ronda;
        ronda.start();
        auto f = std::make_unique<Frm_PlanillaEdt>();
        f->Form_Load();
        f->CmdCargar_Click();
        Termina(*f, hastaConteo);
        pareja.programa += ronda.nsecsElapsed();
        state.PauseTiming();
        fallos += FallosPagina() - desde;
        QElapsedTimer reloj;
        reloj.start();
        // Without Form_Unload: closing the sheet would end the session; the next round needs it.
        f.reset();
        cierre += reloj.nsecsElapsed();
        pareja.corre(b, hastaConteo ? kConteo : nullptr, kPagina);
        desde = FallosPagina();
        state.ResumeTiming();
    }
    if (state.iterations() > 0) {
        state.counters["cierre_ms"] = double(cierre) / 1e6 / double(state.iterations());
        state.counters["fallos"] = double(fallos) / double(state.iterations());
    }
    pareja.informa(state);
}

void Ejecutar(benchmark::State& state, bool hastaConteo)
{
    base(int(state.range(0)));
    Frm_PlanillaEdt f;
    f.Form_Load();
    f.TxtFields[f.IndiceCampo("Descripcion")]->setText("arroz");
    for (auto _ : state) {
        f.CmdCargar_Click();
        Termina(f, hastaConteo);
    }
}

void BM_Sheet_StartToFirstPage(benchmark::State& state) { Inicio(state, false); }
void BM_Sheet_StartToCount(benchmark::State& state) { Inicio(state, true); }
void BM_Sheet_EjecutarWithDescription(benchmark::State& state) { Ejecutar(state, false); }
void BM_Sheet_EjecutarWithDescriptionToCount(benchmark::State& state) { Ejecutar(state, true); }
BENCHMARK(BM_Sheet_StartToFirstPage)->Apply(Tamanios);
BENCHMARK(BM_Sheet_StartToCount)->Apply(Tamanios);
BENCHMARK(BM_Sheet_EjecutarWithDescription)->Apply(Tamanios);
BENCHMARK(BM_Sheet_EjecutarWithDescriptionToCount)->Apply(Tamanios);

// The first page alone, and with the count the window needs for its page list ("Página 1 de 50").
void BM_Raw_FirstPage(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(base(int(state.range(0))).Crudo(kPagina));
}
BENCHMARK(BM_Raw_FirstPage)->Apply(Tamanios);

void BM_Raw_CountAndFirstPage(benchmark::State& state)
{
    for (auto _ : state) {
        base(int(state.range(0))).Crudo(kConteo);
        benchmark::DoNotOptimize(base(int(state.range(0))).Crudo(kPagina));
    }
}
BENCHMARK(BM_Raw_CountAndFirstPage)->Apply(Tamanios);

// The description filter's page.
void BM_Raw_DescriptionFilter(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(base(int(state.range(0))).Crudo(kPaginaArroz));
}
BENCHMARK(BM_Raw_DescriptionFilter)->Apply(Tamanios);

void BM_Raw_CountAndDescriptionFilter(benchmark::State& state)
{
    for (auto _ : state) {
        base(int(state.range(0))).Crudo(kConteoArroz);
        benchmark::DoNotOptimize(base(int(state.range(0))).Crudo(kPaginaArroz));
    }
}
BENCHMARK(BM_Raw_CountAndDescriptionFilter)->Apply(Tamanios);

} // namespace

int main(int argc, char** argv)
{
    return bench::Corre<QApplication>(argc, argv, std::make_unique<QuietOperator>(), [] { bench::ReleaseFixture<Bases>(); });
}
