// The mass price increase on a generated database: 10 % over one sale list of 2,000 articles,
// written in place, and the same run staged in the price draft (no point of sale to reach).
#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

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

struct Base {
    QTemporaryDir dir;
    QString path;
    QString articulos;

    Base()
    {
        path = dir.path() + "/aumento.db";
        bench::CreaBase(path,
                        "BEGIN;"
                        "INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'ClasePrecioVenta', '4'), "
                        "('DATOS', 'CantidadDecimalesArticulos', '2'), ('DATOS', 'piva', '21'), ('DATOS', 'RETAIL', 'SI'), "
                        "('DATOS', 'PreciosArticulosPorBorrador', 'NO');"
                        "INSERT INTO V_MA_PRECIOSCAB (IDLISTA, NOMBRE, TIPOLISTA) VALUES ('   1', 'GENERAL', 'V');"
                        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                        "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, COSTO, TASAIVA, SUSPENDIDO) "
                        "SELECT 'A' || i, 'ARTICULO ' || i, 100, 21, 0 FROM n;"
                        "INSERT INTO V_MA_PRECIOS (IDLISTA, IDARTICULO, TIPOLISTA, COSTO, UTILIDAD, PRECIO4) "
                        "SELECT '   1', IDARTICULO, 'V', 100, 30, 130 FROM V_MA_ARTICULOS;"
                        "COMMIT;");
        bench::ConectaPrograma(path);
        QStringList c;
        for (int i = 1; i <= 2000; ++i) c << QStringLiteral("A%1").arg(i);
        articulos = c.join(QLatin1Char(','));
    }
};

Base& base() { return bench::Fixture<Base>(); }

void corre(benchmark::State& state, bool borrador)
{
    Base& b = base();
    ModGlobal::gDB().EjecutaConsultaSQL(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '") +
                                        (borrador ? QStringLiteral("SI") : QStringLiteral("NO")) +
                                        QStringLiteral("' WHERE CLAVE = 'PreciosArticulosPorBorrador'"));
    ModConfiguracion::ResetModConfiguracion();
    modAplicarAumento::gAumentoConfirmado = true;
    for (auto _ : state) {
        double p = 10;
        QString lista = QStringLiteral("1");
        modAplicarAumento::AplicarAumentoBorrador(p, b.articulos, nullptr, lista, QVariant(0), QString());
    }
}

void BM_AumentoEnLista_2000(benchmark::State& state) { corre(state, false); }
BENCHMARK(BM_AumentoEnLista_2000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_AumentoAlBorrador_2000(benchmark::State& state) { corre(state, true); }
BENCHMARK(BM_AumentoAlBorrador_2000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SetOperator(std::make_unique<QuietOperator>(6));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench::ReleaseFixture<Base>();
    return 0;
}
