// The paged grid on a generated article table of 100,000 rows: showing page 1, a middle page and
// the last page of 2000 rows, a load from scratch and a search over all pages, each beside the
// raw SQLite query that fetches the same rows (LIMIT/OFFSET) in the same run.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

#include "BenchDb.h"
#include "DB_Dll.h"
#include "KxDbGrid.h"
#include "MemoriaProceso.h"
#include "ModGlobal.h"

namespace {

constexpr int kFilas = 100000;
constexpr int kPagina = 2000;
const char* kColumnas = "ID, CODIGO, DESCRIPCION, RUBRO, MARCA, PROVEEDOR, COSTO, PRECIO1, PRECIO2, STOCK, UNIDAD, SUSPENDIDO";

struct Base {
    QTemporaryDir dir;
    QString path;
    sqlite3* raw = nullptr;
    std::unique_ptr<KxDbGrid> grid;

    Base()
    {
        path = dir.path() + "/bench.db";
        // The raw side gets the program's connection settings (page cache, no per-call lock), so
        // that the comparison measures what the program adds, not a differently set up engine.
        sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr);
        sqlite3_exec(raw, "PRAGMA cache_size = -65536", nullptr, nullptr, nullptr);
        sqlite3_exec(raw,
                     "CREATE TABLE ARTICULOS (ID INTEGER PRIMARY KEY, CODIGO VARCHAR(25) COLLATE NOCASE, "
                     "DESCRIPCION VARCHAR(60) COLLATE NOCASE, RUBRO VARCHAR(4) COLLATE NOCASE, MARCA VARCHAR(4) "
                     "COLLATE NOCASE, PROVEEDOR VARCHAR(10) COLLATE NOCASE, COSTO REAL, PRECIO1 REAL, PRECIO2 REAL, "
                     "STOCK REAL, UNIDAD VARCHAR(4) COLLATE NOCASE, SUSPENDIDO INTEGER);"
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
                     "INSERT INTO ARTICULOS SELECT i, printf('%025d', i), 'ARTICULO GENERADO NUMERO ' || i, "
                     "printf('%04d', i % 40), printf('%04d', i % 300), printf('P%05d', i % 900), i * 1.25, "
                     "i * 1.5, i * 1.75, i % 97, 'UN', 0 FROM n;",
                     nullptr, nullptr, nullptr);
        DB_Dll& db = ModGlobal::gDB();
        db.gServidor = "#SQLITE";
        db.gDBName = path;
        db.gUsuario = "EMPRESA";
        db.gUserPassWord = "EMPRESA";
        db.OpenServerADODB(false, 3, QString(), false, false);
        grid = std::make_unique<KxDbGrid>();
        grid->resize(1000, 600);
        grid->setSql(QStringLiteral("SELECT %1 FROM ARTICULOS WHERE SUSPENDIDO = 0 Order by ID").arg(kColumnas));
        grid->setPrimaryKey("ID");
        grid->setPagesize(kPagina);
        grid->setAnchoColFijo(false);
        grid->pColorIntercalado = true;
        grid->LoadKxDBGrid();
        grid->EsperaConteo();
    }
    ~Base() { sqlite3_close(raw); }

    // Shows page p as the page picker does.
    void Pagina(int p)
    {
        {
            QSignalBlocker b(grid->cboPagSelect);
            grid->cboPagSelect->setCurrentIndex(p - 1);
        }
        grid->CargarGrid();
    }

    // The same rows straight from SQLite, every value read as text.
    long Crudo(const QString& sql)
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw, sql.toUtf8().constData(), -1, &st, nullptr);
        long n = 0;
        const int cols = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < cols; ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(st, c));
            ++n;
        }
        sqlite3_finalize(st);
        return n;
    }
    QString CrudoPagina(int p) const
    {
        return QStringLiteral("SELECT %1 FROM ARTICULOS WHERE SUSPENDIDO = 0 ORDER BY ID LIMIT %2 OFFSET %3")
            .arg(kColumnas)
            .arg(kPagina)
            .arg((p - 1) * kPagina);
    }
};

Base& B() { return bench::Fixture<Base>(); }

void BM_Grid_Pagina(benchmark::State& state)
{
    const int p = int(state.range(0));
    for (auto _ : state)
        B().Pagina(p);
    state.counters["filas"] = double(B().grid->MsFlexGrid->Rows() - 1);
}
BENCHMARK(BM_Grid_Pagina)->Arg(1)->Arg(25)->Arg(50)->Unit(benchmark::kMillisecond);

void BM_Crudo_Pagina(benchmark::State& state)
{
    const int p = int(state.range(0));
    long n = 0;
    for (auto _ : state)
        n = B().Crudo(B().CrudoPagina(p));
    state.counters["filas"] = double(n);
}
BENCHMARK(BM_Crudo_Pagina)->Arg(1)->Arg(25)->Arg(50)->Unit(benchmark::kMillisecond);

// The page statement alone through the provider (translation, fetch into the recordset).
void BM_Proveedor_SentenciaPagina(benchmark::State& state)
{
    B().Pagina(int(state.range(0)));
    const QString s = B().grid->UltimaSentenciaPagina;
    long n = 0;
    for (auto _ : state)
        n = ModGlobal::gDB().gCnn->query(s)->recordCount();
    state.counters["filas"] = double(n);
}
BENCHMARK(BM_Proveedor_SentenciaPagina)->Arg(1)->Arg(25)->Arg(50)->Unit(benchmark::kMillisecond);

// The same rows by LIMIT/OFFSET through the provider.
void BM_Proveedor_Crudo(benchmark::State& state)
{
    const QString s = B().CrudoPagina(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ModGlobal::gDB().gCnn->query(s)->recordCount());
}
BENCHMARK(BM_Proveedor_Crudo)->Arg(1)->Arg(25)->Arg(50)->Unit(benchmark::kMillisecond);

// A load from scratch up to page 1 shown (probe and page; the count follows apart and is dropped
// by the next round), and up to the count's arrival.
void BM_Grid_LoadKxDBGrid(benchmark::State& state)
{
    for (auto _ : state)
        B().grid->LoadKxDBGrid();
    B().grid->EsperaConteo();
    state.counters["filas_leidas"] = double(B().grid->FilasLeidas());
}
BENCHMARK(BM_Grid_LoadKxDBGrid)->Unit(benchmark::kMillisecond);

void BM_Grid_LoadKxDBGridHastaConteo(benchmark::State& state)
{
    for (auto _ : state) {
        B().grid->LoadKxDBGrid();
        B().grid->EsperaConteo();
    }
    state.counters["filas_leidas"] = double(B().grid->FilasLeidas());
}
BENCHMARK(BM_Grid_LoadKxDBGridHastaConteo)->Unit(benchmark::kMillisecond);

void BM_Crudo_ConteoYPagina1(benchmark::State& state)
{
    for (auto _ : state) {
        B().Crudo("SELECT COUNT(*) FROM ARTICULOS WHERE SUSPENDIDO = 0");
        B().Crudo(B().CrudoPagina(1));
    }
}
BENCHMARK(BM_Crudo_ConteoYPagina1)->Unit(benchmark::kMillisecond);

// A search over all pages in one column: count and first page under the condition.
void BM_Grid_BuscarTodasLasPaginas(benchmark::State& state)
{
    KxDbGrid& g = *B().grid;
    for (auto _ : state) {
        state.PauseTiming();
        g.LoadKxDBGrid();
        g.CboFiltroCampo->setCurrentIndex(g.CboFiltroCampo->findText("DESCRIPCION"));
        g.txtBuscar->setText("NUMERO 7");
        state.ResumeTiming();
        g.BuscarTexto();
    }
    g.EsperaConteo();
    state.counters["filas"] = double(g.TotalRegistros());
}
BENCHMARK(BM_Grid_BuscarTodasLasPaginas)->Unit(benchmark::kMillisecond);

void BM_Crudo_BuscarTodasLasPaginas(benchmark::State& state)
{
    const QString w = "WHERE SUSPENDIDO = 0 AND DESCRIPCION LIKE '%NUMERO 7%'";
    for (auto _ : state) {
        B().Crudo("SELECT COUNT(*) FROM ARTICULOS " + w);
        B().Crudo(QStringLiteral("SELECT %1 FROM ARTICULOS %2 ORDER BY ID LIMIT %3").arg(kColumnas, w).arg(kPagina));
    }
}
BENCHMARK(BM_Crudo_BuscarTodasLasPaginas)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // As the program's own start does.
    MemoriaProceso::Ajusta();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The options first: --help prints them and ends before the fixture is built.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    B(); // the table and the loaded grid, outside the measures
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench::ReleaseFixture<Base>();
    B().grid.reset();
    ModGlobal::ResetSessionGlobals();
    return 0;
}
