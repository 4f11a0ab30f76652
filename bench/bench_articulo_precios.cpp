// The retail form's prices on a generated database: the sale price-list grid of an article in
// 100 sale lists (every row written recomputes the rows before it), and the price history of 500
// changes, beside the raw query of the same rows with the form's grid filled with their texts.
#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

#include "articles/retail/ArticuloSuper.h"
#include "DB_Dll.h"
#include "MemoriaProceso.h"
#include "ModGlobal.h"
#include "Operator.h"
#include "SqliteProvider.h"

#include "BenchDb.h"

namespace {

using bench::QuietOperator;

struct Base {
    QTemporaryDir dir;
    QString path;

    Base()
    {
        path = dir.path() + "/precios.db";
        bench::CreaBase(path,
                "BEGIN;"
                "INSERT INTO TA_USUARIOS (NOMBRE) VALUES ('ANA');"
                "INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'ClasePrecioVenta', '4'), "
                "('DATOS', 'ClasePrecioCompulsa', '5'), ('DATOS', 'ClasePrecioSugerido', '6'), "
                "('DATOS', 'ClasePrecioOferta', '7'), ('DATOS', 'CantidadDecimalesArticulos', '2'), "
                "('DATOS', 'piva', '21');"
                "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, COSTO, TASAIVA) VALUES ('A1', 'ARTICULO', 100, 21);"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100) "
                "INSERT INTO V_MA_PRECIOSCAB (IDLISTA, NOMBRE, TIPOLISTA) SELECT printf('%04d', i), 'LISTA ' || i, 'V' FROM n;"
                "INSERT INTO V_MA_PRECIOS (IDLISTA, NOMBRE, IDARTICULO, CONIVA, TIPOLISTA, UTILIDAD, PRECIO4) "
                "SELECT IDLISTA, NOMBRE, 'A1', 1, 'V', 30, 150 FROM V_MA_PRECIOSCAB;"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
                "INSERT INTO V_MV_PRECIOSHIS (FECHAHORA, IDARTICULO, COSTO, PRECIO1, PRECIO2, PRECIO3, IDLISTA) "
                "SELECT printf('2026-01-01T00:%02d:%02d', i / 60, i % 60), 'A1', 100 + i, 150 + i, 160, 170 + i, '' FROM n;"
                "COMMIT;");
        bench::ConectaPrograma(path);
        ConnectionParams params;
        params.database = path;
        crudo.open(params);
    }
    SqliteProvider crudo;
};

Base& base() { return bench::Fixture<Base>(); }

ArticuloSuper& form()
{
    base();
    ArticuloSuper& a = ArticuloSuper::Global();
    a.ChkLimpiar = 0;
    if (a.CodigoArticulo() != QLatin1String("A1"))
        a.AbreArticulo("A1");
    return a;
}

void BM_GrillaDeListas_100(benchmark::State& state)
{
    ArticuloSuper& a = form();
    for (auto _ : state) {
        a.CargarListasDeVentas(QString());
        benchmark::DoNotOptimize(a.MSFlexGrid6.Rows());
    }
}
BENCHMARK(BM_GrillaDeListas_100)->Unit(benchmark::kMillisecond);

void BM_HistorialDePrecios_500(benchmark::State& state)
{
    ArticuloSuper& a = form();
    for (auto _ : state) {
        a.CmdPreciosHis_Click();
        benchmark::DoNotOptimize(a.MSFlexGrid1.Rows());
    }
}
BENCHMARK(BM_HistorialDePrecios_500)->Unit(benchmark::kMillisecond);

// The same rows read straight from SQLite by the statement the form runs (one row beyond the 500
// shown tells the form whether they are the whole history), each shown column's text put as it
// stands, cell by cell, into a grid of the form's 15 columns.
void BM_Raw_HistorialDePrecios_500(benchmark::State& state)
{
    Base& b = base();
    sqlite3* db = b.crudo.handle();
    static const char* const mostradas[15] = {"FECHAHORA", "COSTO",    "IMPUESTOS", "PRECIO1", "PRECIO2",
                                              "PRECIO3",   "PRECIO4",  "PRECIO5",   "PRECIO6", "PRECIO7",
                                              "PRECIO8",   "MONEDA",   "USUARIO",   "OBSERVACIONES", "IDLISTA"};
    ArticuloSuper::Grilla g;
    for (auto _ : state) {
        g.Limpia(1, 15);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT * FROM V_MV_PRECIOSHIS WHERE IDARTICULO = 'A1' ORDER BY FECHAHORA DESC, ID DESC "
                           "LIMIT 501",
                           -1, &st, nullptr);
        int columna[15];
        for (int c = 0; c < 15; ++c) {
            columna[c] = -1;
            for (int k = 0; k < sqlite3_column_count(st); ++k)
                if (qstricmp(sqlite3_column_name(st, k), mostradas[c]) == 0) columna[c] = k;
        }
        while (sqlite3_step(st) == SQLITE_ROW && g.Rows() <= 500) {
            g.AgregaFila();
            const int f = g.Rows() - 1;
            for (int c = 0; c < 15; ++c)
                g.SetTextMatrix(f, c, QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, columna[c])),
                                                        sqlite3_column_bytes(st, columna[c])));
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(g.Rows());
    }
}
BENCHMARK(BM_Raw_HistorialDePrecios_500)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::Corre<QCoreApplication>(argc, argv, std::make_unique<QuietOperator>(1), [] {
        bench::ReleaseFixture<Base>();
        ArticuloSuper::Liberar();
    });
}
