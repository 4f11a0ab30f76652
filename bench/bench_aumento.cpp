// The mass price increase on a generated database: 10 % over one sale list, written in place and
// staged in the price draft (no point of sale to reach), over 2,000 articles named one by one and
// over a whole catalogue of 100,000; beside each, in the same run, the same per-article statements
// the program sends run straight on SQLite in one transaction per batch of 1,000 rows, on a
// connection set up as the program's, each repeated statement prepared once and its values bound
// as the program runs them. The program's figure carries the longest a batch held the database
// (lote_ms).
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

#include "DB_Dll.h"
#include "MemoriaProceso.h"
#include "ModConfiguracion.h"
#include "ModGlobal.h"
#include "Operator.h"
#include "SqliteProvider.h"
#include "modAplicarAumento.h"

#include "BenchDb.h"

namespace {

using bench::QuietOperator;

// A value to bind: a stored one read from a column (its own type kept), a text, a number or NULL.
struct Valor {
    enum { Nulo, Entero, Real, Texto } tipo = Nulo;
    sqlite3_int64 i = 0;
    double r = 0;
    QByteArray t;
    Valor() = default;
    Valor(int v) : tipo(Entero), i(v) {}
    Valor(qlonglong v) : tipo(Entero), i(v) {}
    Valor(double v) : tipo(Real), r(v) {}
    Valor(const char* v) : tipo(Texto), t(v) {}
    Valor(QByteArray v) : tipo(Texto), t(std::move(v)) {}
    static Valor De(sqlite3_stmt* st, int c)
    {
        Valor v;
        switch (sqlite3_column_type(st, c)) {
        case SQLITE_INTEGER: v.tipo = Entero; v.i = sqlite3_column_int64(st, c); break;
        case SQLITE_FLOAT: v.tipo = Real; v.r = sqlite3_column_double(st, c); break;
        case SQLITE_TEXT: v.tipo = Texto; v.t = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, c))); break;
        default: break;
        }
        return v;
    }
    void Liga(sqlite3_stmt* st, int k) const
    {
        switch (tipo) {
        case Entero: sqlite3_bind_int64(st, k, i); break;
        case Real: sqlite3_bind_double(st, k, r); break;
        case Texto: sqlite3_bind_text(st, k, t.constData(), int(t.size()), SQLITE_TRANSIENT); break;
        default: sqlite3_bind_null(st, k); break;
        }
    }
};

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

    // A statement or query straight on SQLite, its text compiled where the program compiles it.
    void Crudo(const QString& sql)
    {
        sentencias.Ejecuta(raw, sql, LeeFila);
    }

    // The same prepared once for its text and run again with its values bound, as the program
    // keeps its statements.
    sqlite3_stmt* Preparada(const char* sql) { return sentencias.De(raw, QByteArray(sql)); }
    void Ligado(const char* sql, std::initializer_list<Valor> valores)
    {
        sqlite3_stmt* st = Preparada(sql);
        int i = 0;
        for (const Valor& v : valores) v.Liga(st, ++i);
        Lee(st);
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }
    static void Lee(sqlite3_stmt* st)
    {
        while (sqlite3_step(st) == SQLITE_ROW) LeeFila(st);
    }
    // Every value of the current row, read in its own type (as the program reads it).
    static void LeeFila(sqlite3_stmt* st)
    {
        const int cols = sqlite3_column_count(st);
        for (int c = 0; c < cols; ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER: benchmark::DoNotOptimize(sqlite3_column_int64(st, c)); break;
            case SQLITE_FLOAT: benchmark::DoNotOptimize(sqlite3_column_double(st, c)); break;
            case SQLITE_NULL: break;
            default: benchmark::DoNotOptimize(sqlite3_column_blob(st, c)); benchmark::DoNotOptimize(sqlite3_column_bytes(st, c));
            }
        }
    }
    // Released before the connection is closed.
    bench::Sentencias sentencias;
};

void Borrador(bool borrador)
{
    ModGlobal::gDB().EjecutaConsultaSQL(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '")
                                        + (borrador ? QStringLiteral("SI") : QStringLiteral("NO"))
                                        + QStringLiteral("' WHERE CLAVE = 'PreciosArticulosPorBorrador'"));
    ModConfiguracion::ResetModConfiguracion();
}

// The longest span from a BEGIN to its COMMIT on the program's connection: the longest a batch of
// the run held the database (its write lock is taken by the first write after BEGIN).
struct Lotes {
    QElapsedTimer reloj;
    qint64 desde = -1;
    qint64 mayor = 0;
    static int Traza(unsigned, void* yo, void*, void* texto)
    {
        auto* l = static_cast<Lotes*>(yo);
        const char* sql = static_cast<const char*>(texto);
        if (qstrcmp(sql, "BEGIN") == 0) l->desde = l->reloj.nsecsElapsed();
        if (qstrcmp(sql, "COMMIT") == 0 && l->desde >= 0) {
            l->mayor = std::max(l->mayor, l->reloj.nsecsElapsed() - l->desde);
            l->desde = -1;
        }
        return 0;
    }
};

template <int N>
void Programa(benchmark::State& state, bool borrador)
{
    Base<N>& b = bench::Fixture<Base<N>>();
    Borrador(borrador);
    modAplicarAumento::gAumentoConfirmado = true;
    Lotes lotes;
    lotes.reloj.start();
    sqlite3* programa = dynamic_cast<SqliteProvider&>(*ModGlobal::gDB().gCnn).handle();
    sqlite3_trace_v2(programa, SQLITE_TRACE_STMT, &Lotes::Traza, &lotes);
    for (auto _ : state) {
        double p = 10;
        QString lista = QStringLiteral("1");
        modAplicarAumento::AplicarAumentoBorrador(p, b.articulos, nullptr, lista, QVariant(0), QString());
    }
    sqlite3_trace_v2(programa, 0, nullptr, nullptr);
    state.counters["articulos"] = N;
    state.counters["lote_ms"] = double(lotes.mayor) / 1e6;
}

// The run's statements straight on SQLite, as the program sends them: the selection read whole,
// then for every article under a savepoint of its own its lookup, its writes (the list row through
// the view, by its key and the values it changes; in the draft the draft row as well), for each
// replication it asks for the points of sale and the two group settings read; 1,000 articles a
// transaction, the run's count stored just before each commit (with no point of sale, nothing is
// sent after it); the run recorded at both ends. Each
// statement that repeats is prepared once and run with its values bound, as the program runs it.
template <int N>
void Crudo(benchmark::State& state, bool borrador)
{
    Base<N>& b = bench::Fixture<Base<N>>();
    struct Fila {
        Valor id, utilidad, precio4, desde;
        QByteArray articulo;
        double p4 = 0;
    };
    auto replicacion = [&] {
        b.Ligado("SELECT * FROM V_TA_TPV WHERE INTERNET = 0 AND BAJA = 0 ORDER BY CODIGO", {});
        b.Ligado("SELECT VALOR, valoraux FROM TA_CONFIGURACION WHERE CLAVE = 'GRP_Deshabilitado'", {});
        b.Ligado("SELECT VALOR, valoraux FROM TA_CONFIGURACION WHERE CLAVE = 'GRP_Tablas'", {});
    };
    for (auto _ : state) {
        b.Crudo("INSERT INTO AUX_CORRIDAS (PROCESO, LISTA, PORCENTAJE, TOTAL, PC, USUARIO, INICIO) VALUES ('AUMENTO', "
                "'la lista 1', 10, 0, 'pc', 'ANA', '2026-12-17T10:00:00')");
        const qlonglong corrida = sqlite3_last_insert_rowid(b.raw);
        std::vector<Fila> filas;
        {
            const QByteArray sel = (b.articulos.isEmpty()
                                        ? QStringLiteral("SELECT * FROM VT_MA_PRECIOS_ARTICULOS WHERE IDLISTA = '   1' AND TIPOLISTA = 'V'")
                                        : QStringLiteral("SELECT * FROM VT_MA_PRECIOS_ARTICULOS where IdArticulo in ('")
                                              + QString(b.articulos).replace(QLatin1Char(','), QStringLiteral("','"))
                                              + QStringLiteral("') AND IDLISTA = '   1' AND TIPOLISTA = 'V'"))
                                       .toUtf8();
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(b.raw, sel.constData(), -1, &st, nullptr);
            int cId = -1, cArt = -1, cP4 = -1, cUt = -1, cDt = -1;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                const QString n = QString::fromUtf8(sqlite3_column_name(st, c)).toUpper();
                if (n == "ID") cId = c;
                if (n == "IDARTICULO") cArt = c;
                if (n == "PRECIO4") cP4 = c;
                if (n == "UTILIDAD") cUt = c;
                if (n == "DESDETRIGGER") cDt = c;
            }
            while (sqlite3_step(st) == SQLITE_ROW) {
                b.LeeFila(st);
                filas.push_back({Valor::De(st, cId), Valor::De(st, cUt), Valor::De(st, cP4), Valor::De(st, cDt),
                                 QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, cArt))),
                                 sqlite3_column_double(st, cP4)});
            }
            sqlite3_finalize(st);
        }
        int enLote = 0, i = 0;
        for (const Fila& f : filas) {
            ++i;
            if (enLote == 0) b.Crudo("BEGIN");
            b.Crudo("SAVEPOINT tv_fila");
            b.Ligado("SELECT * FROM V_MA_ARTICULOS WHERE IDARTICULO=?1 AND SUSPENDIDO = 0 LIMIT 1", {f.articulo});
            const double nuevo = std::round(f.p4 * 110.0) / 100.0;
            const double margen = std::round((nuevo - 100.0) * 10000.0) / 10000.0;
            if (borrador) {
                sqlite3_stmt* st = b.Preparada("SELECT * FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO = ?1 AND TIPOLISTA = ?2 "
                                               "and idlista =?3");
                Valor(f.articulo).Liga(st, 1);
                Valor("V").Liga(st, 2);
                Valor("   1").Liga(st, 3);
                Valor fila;
                if (sqlite3_step(st) == SQLITE_ROW) {
                    b.LeeFila(st);
                    fila = Valor::De(st, 0);
                    while (sqlite3_step(st) == SQLITE_ROW) {
                    }
                }
                sqlite3_reset(st);
                sqlite3_clear_bindings(st);
                b.Ligado("SELECT * FROM V_MA_PRECIOSCAB WHERE LTRIM(RTRIM(IDLISTA)) ='1' AND IDLISTA='   1' AND TIPOLISTA='V' LIMIT 1", {});
                if (fila.tipo == Valor::Nulo)
                    b.Ligado("INSERT INTO \"V_MA_PRECIOS_BORRADOR\" (\"IDARTICULO\", \"TIPOLISTA\", \"IDLISTA\", \"NOMBRE\", \"COSTO\", "
                             "\"PRECIO1\", \"PRECIO2\", \"PRECIO3\", \"PRECIO4\", \"PRECIO5\", \"PRECIO6\", \"PRECIO7\", \"PRECIO8\", "
                             "\"PRECIO9\", \"PRECIO10\", \"UTILIDAD\", \"DESDETRIGGER\", \"USUARIO\", \"DESCRIPCIONARTICULO\", "
                             "\"FHOFERTADESDE\", \"FHOFERTAHASTA\", \"CANTIDADOF2\", \"CANTIDADOF3\") VALUES (?1, ?2, ?3, ?4, ?5, "
                             "?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21, ?22, ?23)",
                             {f.articulo, "V", "   1", "GENERAL", 100, 0, 0, 0, nuevo, 0, 0, 0, 0, 0, 0, margen, 0, "ANA", {},
                              {}, {}, 0, 0});
                else
                    b.Ligado("UPDATE \"V_MA_PRECIOS_BORRADOR\" SET \"IDLISTA\" = ?1, \"NOMBRE\" = ?2, \"IDARTICULO\" = ?3, "
                             "\"COSTO\" = ?4, \"PRECIO4\" = ?5, \"UTILIDAD\" = ?6, \"DESDETRIGGER\" = ?7, \"TIPOLISTA\" = ?8, "
                             "\"USUARIO\" = ?9 WHERE \"ID\" IS ?10",
                             {"   1", "GENERAL", f.articulo, 100, nuevo, margen, 0, "V", "ANA", fila});
                replicacion();
                b.Ligado("UPDATE \"VT_MA_PRECIOS_ARTICULOS\" SET \"desdetrigger\" = ?1 WHERE \"ID\" IS ?2 AND \"desdetrigger\" IS ?3",
                         {0, f.id, f.desde});
            } else {
                b.Ligado("UPDATE \"VT_MA_PRECIOS_ARTICULOS\" SET \"Utilidad\" = ?1, \"precio4\" = ?2, \"desdetrigger\" = ?3 "
                         "WHERE \"ID\" IS ?4 AND \"Utilidad\" IS ?5 AND \"precio4\" IS ?6 AND \"desdetrigger\" IS ?7",
                         {margen, nuevo, 0, f.id, f.utilidad, f.precio4, f.desde});
            }
            replicacion();
            b.Crudo("RELEASE tv_fila");
            if (++enLote == 1000 || i == int(filas.size())) {
                b.Ligado("UPDATE AUX_CORRIDAS SET ALCANZADOS = ?1 WHERE ID = ?2", {i, corrida});
                b.Crudo("COMMIT");
                enLote = 0;
            }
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
    MemoriaProceso::Ajusta();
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
