// One cell of the article sheet (a description, a cost, a sale price) typed and confirmed with Enter on a generated database of 100,000
// articles, from the key to the refreshed row, with the article replicated to three point-of-sale
// files, and the deletion of an article from the sheet (F10, both questions answered Yes, the page
// loaded again). Beside every round, in the same run, the least work that leaves the same rows:
// the article's row written by one statement on the main database and by one at each point of sale
// (a deletion: the article's rows deleted, its history row written and the page's rows read again)
// ("crudo_ms", "x_crudo"). Each
// figure carries the statements the action sent to the main database and to each point of sale
// ("env_principal", "env_tpv"). The statement-sequence baselines (BM_Secuencia_...) run the
// statements the edit sends, straight on SQLite, on connections set up as the program's. "Red"
// runs the cost edit with each statement waiting as a round trip would (0.3 ms to the main
// database, 20 ms to a point of sale): the operator's wait until the next cell is ready.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

#include "CfgMasUsadas.h"
#include "DB_Dll.h"
#include "Frm_PlanillaEdt.h"
#include "KxDbGrid.h"
#include "KxFlexGrid.h"
#include "ModConfiguracion.h"
#include "ModGlobal.h"
#include "Operator.h"
#include "SqliteProvider.h"
#include "replication/ModGruposEmp.h"

#include "BenchDb.h"
#include "MemoriaProceso.h"

namespace {

using bench::QuietOperator;
QuietOperator* gQuiet = nullptr;

const char* kTpv[] = {"TPV1", "TPV2", "TPV3"};

struct Base;
Base& base();

struct Base {
    QTemporaryDir dir;
    QString path;
    // The raw side: the program's connection settings (page cache, collation, functions, foreign
    // keys, no per-call lock), so that the comparison measures what the program adds.
    SqliteProvider crudo;
    SqliteProvider crudoTpv[3];
    sqlite3* raw = nullptr;
    sqlite3* rawTpv[3] = {};
    // Released before the connections above are closed.
    bench::Sentencias sentencias;
    std::unique_ptr<Frm_PlanillaEdt> hoja;

    Base()
    {
        path = dir.path() + "/celda.db";
        bench::CreaBase(path,
                "BEGIN;"
                "INSERT INTO TA_USUARIOS (NOMBRE, PASSWORD, SISTEMA) VALUES ('ANA', '', 'zm400qt');"
                "INSERT INTO V_TA_RUBROS (IDRUBRO, DESCRIPCION) VALUES ('   1', 'ALMACEN'), ('   2', 'BEBIDAS');"
                "INSERT INTO VT_PROVEEDORES (Codigo, razon_social) VALUES ('P001', 'Molinos SA');"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
                "INSERT INTO V_MA_ARTICULOS (ID, IDARTICULO, DESCRIPCION, IDRUBRO, CUENTAPROVEEDOR, COSTO, PRECIO1, "
                "PRECIO3, UTILIDAD, STOCK, SUSPENDIDO, TASAIVA) SELECT i, printf('%25d', i), "
                "'ARTICULO GENERADO ' || i, printf('%4d', 1 + i % 2), 'P001', i * 1.25, i * 1.5, i * 1.75, 40, "
                "i % 97, 0, 21 FROM n;"
                "COMMIT;");
        // The points of sale hold the same catalogue.
        for (const char* t : kTpv) QFile::copy(path, dir.path() + "/" + t + ".db");
        {
            SqliteProvider db;
            ConnectionParams params;
            params.database = path;
            db.open(params);
            db.executeNative(
                "INSERT INTO V_TA_TPV (CODIGO, Descripcion, Server, Dbname, Usuario) VALUES "
                "('   1', 'Local 1', '#SQLITE', 'TPV1', 'u'), ('   2', 'Local 2', '#SQLITE', 'TPV2', 'u'), "
                "('   3', 'Local 3', '#SQLITE', 'TPV3', 'u');"
                "INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'NOM_PCLASE3', 'Minorista'), "
                "('DATOS', 'ClasePrecioVenta', '3'), ('DATOS', 'CantidadDecimalesArticulos', '2'), "
                "('DATOS', 'GRP_Deshabilitado', '1');");
            db.close();
        }
        ConnectionParams params;
        params.database = path;
        crudo.open(params);
        raw = crudo.handle();
        for (int k = 0; k < 3; ++k) {
            params.database = dir.path() + "/" + kTpv[k] + ".db";
            crudoTpv[k].open(params);
            rawTpv[k] = crudoTpv[k].handle();
        }
        bench::ConectaPrograma(path);
        hoja = std::make_unique<Frm_PlanillaEdt>();
        hoja->Form_Load();
        hoja->show();
        hoja->CmdCargar_Click();
        // The page's count runs on a thread of its own after the load: it is the load's, not the
        // first edit's, and its time would count in the process's CPU time.
        hoja->KxDbGrid1->EsperaConteo();
    }
    ~Base() { hoja.reset(); }

    // A statement or query straight on SQLite, every value read as text, its text compiled where the
    // program compiles it.
    static void Crudo(sqlite3* db, const QString& sql)
    {
        base().sentencias.Ejecuta(db, sql, [](sqlite3_stmt* st) {
            const int cols = sqlite3_column_count(st);
            for (int c = 0; c < cols; ++c) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
        });
    }

    // The cell typed and confirmed: the editor opened by the key, the value, Enter.
    void Edita(int fila, const QString& titulo, const QString& texto)
    {
        KxFlexGrid* g = hoja->GrillaPlanilla;
        g->setRow(fila);
        g->setCol(hoja->ColId(titulo));
        int a = texto.at(0).unicode();
        hoja->KxDbGrid1_MSFlexGridKeyPress(a);
        hoja->EditorCelda->setText(texto);
        hoja->KxDbGrid1_txtEditKeyDown(13, 0);
        QApplication::processEvents();
    }
};

Base& base() { return bench::Fixture<Base>(); }

QString Codigo(int id) { return QStringLiteral("'%1'").arg(QString::number(id).rightJustified(25, ' ')); }

// Edits counted over every run of every benchmark here, program and raw alike: edit n goes to
// article 1 + n % 1000 with a value of its own (the sweep number in the amount), so that no edit
// writes what the article holds already. A value written again would let the price history's
// trigger skip its row and a point of sale skip its update, and the side that ran second would
// do less work than the first.
int gEdicion = 0;
int Articulo(int n) { return 1 + (n % 1000); }
int Vuelta(int n) { return (n / 1000) % 50; }

// The least work of an edit: the article's row written by one statement on the main database (by
// its ID) and by one at each point of sale (by its code), each in a transaction of its own.
struct MinimoCelda {
    qint64 ns = 0;
    quint64 principal = 0, tpv = 0;
    void Corre(Base& b, int id, const QString& asignaciones)
    {
        QElapsedTimer reloj;
        reloj.start();
        Base::Crudo(b.raw, "UPDATE V_MA_ARTICULOS SET " + asignaciones + QStringLiteral(" WHERE ID = %1").arg(id));
        for (sqlite3* t : b.rawTpv) Base::Crudo(t, "UPDATE V_MA_ARTICULOS SET " + asignaciones + " WHERE IDARTICULO = " + Codigo(id));
        ns += reloj.nsecsElapsed();
        principal += 1;
        tpv += 3;
    }
};

// The program's figure: each round's action timed and its statements counted, the least work run
// beside it outside its time.
struct Figura {
    benchmark::State* estadoEnCurso = nullptr;
    bench::Envios envios;
    MinimoCelda minimo;
    qint64 programa = 0;
    int rondas = 0;
    explicit Figura(Base& b) : envios{b.path, {b.dir.path() + "/TPV1.db", b.dir.path() + "/TPV2.db", b.dir.path() + "/TPV3.db"}} {}
    template <typename Accion>
    void Ronda(Accion&& accion)
    {
        QElapsedTimer reloj;
        envios.Empieza();
        reloj.start();
        accion();
        programa += reloj.nsecsElapsed();
        // The points of sale are written by the sender's thread after the action: what it sends is
        // counted once it is done, outside the operator's wait.
        benchmark::State* const s = estadoEnCurso;
        if (s) s->PauseTiming();
        ModGruposEmp::EsperaEnvio();
        if (s) s->ResumeTiming();
        envios.Termina();
        ++rondas;
    }
    void Informa(benchmark::State& state) const
    {
        state.counters["env_principal"] = envios.PorPrincipal(1);
        state.counters["env_tpv"] = envios.PorTpv(1);
        // The statements the engine ran, per edit: the main file (the sender's own reads and
        // acknowledgement included) and each point of sale.
        state.counters["lib_principal"] = envios.EnBibliotecaPrincipal(1);
        state.counters["lib_tpv"] = envios.EnBibliotecaTpv(1);
        if (minimo.ns > 0 && rondas > 0) {
            state.counters["crudo_ms"] = double(minimo.ns) / 1e6 / rondas;
            state.counters["x_crudo"] = double(programa) / double(minimo.ns);
            state.counters["crudo_env_principal"] = double(minimo.principal) / rondas;
            state.counters["crudo_env_tpv"] = double(minimo.tpv) / rondas / 3;
        }
    }
};

// The least work writes an article of its own (1,001 .. 2,000), never the one the program edits.
int ArticuloMinimo(int n) { return 1001 + (n % 1000); }

// A new cost: written twice, stamped, the sale class re-priced from the stored mark-up, the row
// read back and shown, the article replicated.
void Costo(benchmark::State& state, bool red)
{
    Base& b = base();
    Figura fig(b);
    fig.estadoEnCurso = &state;
    for (auto _ : state) {
        const int n = gEdicion++;
        fig.Ronda([&] {
            std::unique_ptr<bench::Red> demora = red ? std::make_unique<bench::Red>(b.path) : nullptr;
            b.Edita(Articulo(n), "Costo", QString::number(100 + Vuelta(n)) + ".5");
        });
        if (red) continue;
        state.PauseTiming();
        const double costo = 100 + Vuelta(n) + 0.5;
        fig.minimo.Corre(b, ArticuloMinimo(n),
                         QStringLiteral("COSTO = %1, PRECIO3 = %2, FHULTIMOCOSTO = '2026-12-17T01:00:00', USUARIO = 'ANA', "
                                        "DESDETRIGGER = 0")
                             .arg(costo)
                             .arg(costo * 1.4));
        state.ResumeTiming();
    }
    fig.Informa(state);
    if (gQuiet && gQuiet->shown) state.SkipWithError("a dialog was shown");
}
void BM_Celda_CostoConReplicacion(benchmark::State& state) { Costo(state, false); }
BENCHMARK(BM_Celda_CostoConReplicacion)->Unit(benchmark::kMillisecond);

void BM_Celda_DescripcionConReplicacion(benchmark::State& state)
{
    Base& b = base();
    Figura fig(b);
    fig.estadoEnCurso = &state;
    for (auto _ : state) {
        const int n = gEdicion++;
        fig.Ronda([&] { b.Edita(Articulo(n), "Descripcion", QStringLiteral("DESCRIPCION EDITADA %1").arg(n)); });
        state.PauseTiming();
        fig.minimo.Corre(b, ArticuloMinimo(n),
                         QStringLiteral("DESCRIPCION = 'DESCRIPCION MINIMA %1', USUARIO = 'ANA', DESDETRIGGER = 0").arg(n));
        state.ResumeTiming();
    }
    fig.Informa(state);
    if (gQuiet && gQuiet->shown) state.SkipWithError("a dialog was shown");
}
BENCHMARK(BM_Celda_DescripcionConReplicacion)->Unit(benchmark::kMillisecond);

// A new sale price (class 3, the sale class): written twice, the mark-up computed from it and
// stored, the row read back and shown, the article replicated.
void BM_Celda_PrecioConReplicacion(benchmark::State& state)
{
    Base& b = base();
    Figura fig(b);
    fig.estadoEnCurso = &state;
    for (auto _ : state) {
        const int n = gEdicion++;
        fig.Ronda([&] { b.Edita(Articulo(n), "Minorista", QString::number(200 + Vuelta(n)) + ".5"); });
        state.PauseTiming();
        fig.minimo.Corre(b, ArticuloMinimo(n),
                         QStringLiteral("PRECIO3 = %1, UTILIDAD = 61.6, USUARIO = 'ANA', DESDETRIGGER = 0").arg(200 + Vuelta(n) + 0.5));
        state.ResumeTiming();
    }
    fig.Informa(state);
    if (gQuiet && gQuiet->shown) state.SkipWithError("a dialog was shown");
}
BENCHMARK(BM_Celda_PrecioConReplicacion)->Unit(benchmark::kMillisecond);

// The window's thread rests in its event loop until `ms` after `desde`.
constexpr int kPasoMs = 20;
void Reposa(const QElapsedTimer& desde, int ms)
{
    const qint64 resta = ms - desde.elapsed();
    if (resta <= 0) return;
    QEventLoop espera;
    QTimer::singleShot(int(resta), Qt::PreciseTimer, &espera, &QEventLoop::quit);
    espera.exec();
}

// The operator's wait for the next cell, the cost edit again, each edit 20 ms after the one
// before (an operator's pace): with the points of sale out of service (the edit journals nothing
// for them), with three, and with one point of sale locked by another writer the whole time,
// longer than a point of sale's lock is waited for (told once; its entries stay pending and go
// once it is free). The sender's work after the action is not in the figure, which is the time
// from Enter to the next cell ready ("sin_tpv" is the first of these figures' time, for the
// ratio).
void CostoSoloEspera(benchmark::State& state, int modo)
{
    Base& b = base();
    sqlite3* bloqueo = nullptr;
    if (modo == 0) {
        Base::Crudo(b.raw, "UPDATE V_TA_TPV SET INTERNET = 1");
    } else if (modo == 2) {
        sqlite3_open((b.dir.path() + "/TPV2.db").toUtf8().constData(), &bloqueo);
        sqlite3_exec(bloqueo, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    }
    ModGruposEmp::EsperaEnvio();
    const int vistos = gQuiet ? gQuiet->shown : 0;
    qint64 espera = 0;
    QElapsedTimer paso;
    for (auto _ : state) {
        const int n = gEdicion++;
        QElapsedTimer reloj;
        reloj.start();
        paso.start();
        b.Edita(Articulo(n), "Costo", QString::number(100 + Vuelta(n)) + ".5");
        espera += reloj.nsecsElapsed();
        state.PauseTiming();
        if (modo != 2) ModGruposEmp::EsperaEnvio();
        // An operator's pace: the next edit starts 20 ms after this one did, the window's thread
        // resting in its event loop meanwhile, so that every case rests alike (a thread that had
        // rested while the sender delivered took its next edit slower than one that never rested).
        Reposa(paso, kPasoMs);
        state.ResumeTiming();
    }
    state.counters["espera_ms"] = state.iterations() ? double(espera) / 1e6 / double(state.iterations()) : 0;
    if (modo == 0) Base::Crudo(b.raw, "UPDATE V_TA_TPV SET INTERNET = 0");
    if (bloqueo) {
        sqlite3_exec(bloqueo, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(bloqueo);
        // What waited goes now.
        ModGruposEmp::EnviaPendientes();
    }
    ModGruposEmp::EsperaEnvio();
    const int avisos = gQuiet ? gQuiet->shown - vistos : 0;
    state.counters["avisos"] = avisos;
    if (gQuiet) gQuiet->shown = vistos;
    if (avisos > (modo == 2 ? 1 : 0)) state.SkipWithError("a dialog was shown more than the locked point of sale's once");
}
void BM_Celda_CostoSinPuntosDeVenta(benchmark::State& state) { CostoSoloEspera(state, 0); }
BENCHMARK(BM_Celda_CostoSinPuntosDeVenta)->Unit(benchmark::kMillisecond);
void BM_Celda_CostoConTresPuntosDeVenta(benchmark::State& state) { CostoSoloEspera(state, 1); }
BENCHMARK(BM_Celda_CostoConTresPuntosDeVenta)->Unit(benchmark::kMillisecond);
void BM_Celda_CostoConUnPuntoDeVentaBloqueado(benchmark::State& state) { CostoSoloEspera(state, 2); }
BENCHMARK(BM_Celda_CostoConUnPuntoDeVentaBloqueado)->Unit(benchmark::kMillisecond)->Iterations(500);

// Over a network: the operator's wait from Enter to the next cell ready.
void BM_Red_Celda_CostoConReplicacion(benchmark::State& state) { Costo(state, true); }
BENCHMARK(BM_Red_Celda_CostoConReplicacion)->Unit(benchmark::kMillisecond)->Iterations(10);

// The cost edit on the server road: the three points of sale reached through ODBC (each file by the
// SQLite ODBC driver), with the requests and bytes each is sent per edit ("pet_tpv", "bytes_tpv").
// One edit before the rounds opens the connections and reads the table's columns, as the program
// does once a session.
void BM_Servidor_Celda_CostoConReplicacion(benchmark::State& state)
{
    if (!bench::PorServidor::Disponible()) {
        state.SkipWithError("the ODBC driver \"SQLite3\" is not installed");
        return;
    }
    Base& b = base();
    bench::PorServidor servidor({b.dir.path() + "/TPV1.db", b.dir.path() + "/TPV2.db", b.dir.path() + "/TPV3.db"});
    b.Edita(Articulo(gEdicion), "Costo", QString::number(100 + Vuelta(gEdicion)) + ".5");
    ++gEdicion;
    ModGruposEmp::EsperaEnvio();
    Figura fig(b);
    fig.estadoEnCurso = &state;
    for (auto _ : state) {
        const int n = gEdicion++;
        fig.Ronda([&] { b.Edita(Articulo(n), "Costo", QString::number(100 + Vuelta(n)) + ".5"); });
    }
    fig.Informa(state);
    fig.envios.InformaServidor(state, 1);
    if (gQuiet && gQuiet->shown) state.SkipWithError("a dialog was shown");
}
BENCHMARK(BM_Servidor_Celda_CostoConReplicacion)->Unit(benchmark::kMillisecond)->Iterations(20);

// The statements of the replication every edit sends. Inside the edit's own transaction, at its
// commit: the point-of-sale list and the company-group settings read, then one journal entry per
// target written in one statement, so that the edit and what each target is to receive land in
// one commit. After it: the journal read; at each point of sale, in one transaction there, the
// record of the last entry applied moved on, the target row probed, the source row read and the
// changed columns written; then the entries every target took dropped in one statement; last the
// sheet's size column probe.
struct Marcas {};

Marcas MarcaPendientes(Base& b, int id)
{
    Base::Crudo(b.raw, "SELECT * FROM V_TA_TPV WHERE INTERNET = 0 ORDER BY CODIGO");
    Base::Crudo(b.raw, "SELECT CLAVE, VALOR, VALORAUX FROM TA_CONFIGURACION WHERE CLAVE IN ('GRP_DESHABILITADO', "
                       "'GRP_TABLAS', 'GRP_CHECKS', 'GRP_TIPOS', 'GRP_SERVER', 'GRP_BASE', 'GRP_USER')");
    const QString cambio = "'[{\"operacion\":2,\"tabla\":\"V_MA_ARTICULOS\",\"valores\":[\"''" + Codigo(id).mid(1, 25)
        + "''\",\"\",\"\",\"\",\"\",\"\"]}]'";
    QStringList filas;
    for (int k = 0; k < 3; ++k)
        filas << QStringLiteral("('TPV|%1', 1, %2, datetime('now', 'localtime'))").arg(k + 1).arg(cambio);
    Base::Crudo(b.raw, "INSERT INTO AUX_REPLICACION (DESTINO, CAMBIOS, CONTENIDO, FECHA) VALUES " + filas.join(", "));
    return {};
}

void Envia(Base& b, int id, const QString& cambios, const Marcas&)
{
    Base::Crudo(b.raw, "SELECT ID, DESTINO, CAMBIOS, CONTENIDO, RECHAZO, AVISADO FROM AUX_REPLICACION ORDER BY ID LIMIT 200");
    for (int k = 0; k < 3; ++k) {
        sqlite3* t = b.rawTpv[k];
        Base::Crudo(t, "BEGIN IMMEDIATE");
        Base::Crudo(t, "UPDATE AUX_REPLICACION_APLICADA SET ULTIMA = ULTIMA + 1, FECHA = datetime('now', 'localtime') "
                       "WHERE ORIGEN = 'o' AND ULTIMA < 1 + ULTIMA");
        Base::Crudo(t, "SELECT * FROM V_MA_ARTICULOS WHERE (IDARTICULO = " + Codigo(id) + ")");
        if (k == 0) Base::Crudo(b.raw, "SELECT * FROM V_MA_ARTICULOS WHERE (IDARTICULO = " + Codigo(id) + ")");
        Base::Crudo(t, "UPDATE V_MA_ARTICULOS SET " + cambios + " WHERE IDARTICULO = " + Codigo(id));
        Base::Crudo(t, "COMMIT");
    }
    Base::Crudo(b.raw, "DELETE FROM AUX_REPLICACION WHERE ID IN (SELECT ID FROM AUX_REPLICACION ORDER BY ID LIMIT 3)");
    Base::Crudo(b.raw, "select TalleDefault from v_ma_articulos where TalleDefault <> '' AND not TalleDefault is nulL LIMIT 1");
}

void Ajustes(Base& b)
{
    Base::Crudo(b.raw, "SELECT VALOR, valoraux FROM TA_CONFIGURACION WHERE CLAVE = 'EsRetail'");
    Base::Crudo(b.raw, "SELECT VALOR, valoraux FROM TA_CONFIGURACION WHERE CLAVE = 'PreciosArticulosPorBorrador'");
}

// The statements of a cost edit, raw, in one transaction as the edit sends them: written twice,
// stamped with the server's time, the row read by id and by code, the sale class re-priced, the
// row read back, the targets marked; then the replication.
void BM_Secuencia_CostoConReplicacion(benchmark::State& state)
{
    Base& b = base();
    for (auto _ : state) {
        const int n = gEdicion++;
        const int id = Articulo(n);
        const QString costo = QString::number(100 + Vuelta(n)) + ".5";
        const QString precio = QString::number((100 + Vuelta(n) + 0.5) * 1.4, 'f', 1);
        const QString donde = QStringLiteral(" WHERE ID = %1").arg(id);
        const QString set = "UPDATE V_MA_ARTICULOS SET Costo = " + costo + ", DESDETRIGGER = 0, usuario = 'ANA'" + donde;
        Ajustes(b);
        Base::Crudo(b.raw, "BEGIN");
        Base::Crudo(b.raw, set);
        Base::Crudo(b.raw, set);
        Base::Crudo(b.raw, "select strftime('%Y-%m-%dT%H:%M:%S','now','localtime') as fecha");
        Base::Crudo(b.raw, "UPDATE V_MA_ARTICULOS SET FHULTIMOCOSTO = '2026-12-17T01:00:00'" + donde);
        Base::Crudo(b.raw, "SELECT * FROM V_MA_ARTICULOS" + donde);
        Base::Crudo(b.raw, "SELECT * FROM V_MA_ARTICULOS WHERE IDARTICULO=" + Codigo(id));
        Base::Crudo(b.raw, "UPDATE V_MA_ARTICULOS SET PRECIO3 = " + precio + ", usuario = 'ANA'" + donde);
        Base::Crudo(b.raw, "SELECT * FROM V_MA_ARTICULOS" + donde);
        const Marcas m = MarcaPendientes(b, id);
        Base::Crudo(b.raw, "COMMIT");
        Envia(b, id,
              "COSTO = " + costo + ", USUARIO = 'ANA', PRECIO3 = " + precio
                  + ", FHULTIMOCOSTO = '2026-12-17T01:00:00'",
              m);
    }
}
BENCHMARK(BM_Secuencia_CostoConReplicacion)->Unit(benchmark::kMillisecond);

void BM_Secuencia_DescripcionConReplicacion(benchmark::State& state)
{
    Base& b = base();
    for (auto _ : state) {
        const int n = gEdicion++;
        const int id = Articulo(n);
        const QString texto = QStringLiteral("'DESCRIPCION EDITADA %1'").arg(n);
        const QString donde = QStringLiteral(" WHERE ID = %1").arg(id);
        Ajustes(b);
        Base::Crudo(b.raw, "BEGIN");
        Base::Crudo(b.raw, "UPDATE V_MA_ARTICULOS SET Descripcion = " + texto + ", DESDETRIGGER = 0, usuario = 'ANA'" + donde);
        Base::Crudo(b.raw, "SELECT * FROM V_MA_ARTICULOS" + donde);
        const Marcas m = MarcaPendientes(b, id);
        Base::Crudo(b.raw, "COMMIT");
        Envia(b, id, "DESCRIPCION = " + texto + ", USUARIO = 'ANA'", m);
    }
}
BENCHMARK(BM_Secuencia_DescripcionConReplicacion)->Unit(benchmark::kMillisecond);

// The statements of a price edit, raw, in one transaction: written twice, the row read by id and
// by code, the mark-up stored, the row read back, the targets marked; then the replication.
void BM_Secuencia_PrecioConReplicacion(benchmark::State& state)
{
    Base& b = base();
    for (auto _ : state) {
        const int n = gEdicion++;
        const int id = Articulo(n);
        const QString precio = QString::number(200 + Vuelta(n)) + ".5";
        const QString donde = QStringLiteral(" WHERE ID = %1").arg(id);
        const QString set = "UPDATE V_MA_ARTICULOS SET PRECIO3 = " + precio + ", DESDETRIGGER = 0, usuario = 'ANA'" + donde;
        Ajustes(b);
        Base::Crudo(b.raw, "BEGIN");
        Base::Crudo(b.raw, set);
        Base::Crudo(b.raw, set);
        Base::Crudo(b.raw, "SELECT * FROM V_MA_ARTICULOS" + donde);
        Base::Crudo(b.raw, "SELECT * FROM V_MA_ARTICULOS WHERE IDARTICULO=" + Codigo(id));
        Base::Crudo(b.raw, "UPDATE V_MA_ARTICULOS SET UTILIDAD=61.6, usuario = 'ANA'" + donde);
        Base::Crudo(b.raw, "SELECT * FROM V_MA_ARTICULOS" + donde);
        const Marcas m = MarcaPendientes(b, id);
        Base::Crudo(b.raw, "COMMIT");
        Envia(b, id, "PRECIO3 = " + precio + ", USUARIO = 'ANA', UTILIDAD = 61.6", m);
    }
}
BENCHMARK(BM_Secuencia_PrecioConReplicacion)->Unit(benchmark::kMillisecond);

// F10 on the page's first row, both questions answered Yes: the article goes with its prices,
// equivalences and staged rows, its history row is written, the deletion replicated and the page
// shown read again. The least work deletes another article (from the catalogue's end) the same way
// and reads the page's rows again.
// Last of the program: it takes articles off the page the edits above use.
void BM_Celda_BorraArticulo(benchmark::State& state)
{
    Base& b = base();
    Figura fig(b);
    fig.estadoEnCurso = &state;
    const int antes = gQuiet ? gQuiet->siNo : 7;
    if (gQuiet) gQuiet->siNo = 6;
    int ultimo = 100000;
    for (auto _ : state) {
        fig.Ronda([&] {
            b.hoja->GrillaPlanilla->setRow(1);
            b.hoja->GrillaPlanilla->setRowSel(1);
            b.hoja->BorraArticulosMarcados();
            b.hoja->KxDbGrid1->EsperaConteo();
        });
        state.PauseTiming();
        QElapsedTimer reloj;
        reloj.start();
        const QString codigo = Codigo(ultimo--);
        // The points of sale take the article's rows away; the draft and the history are the main
        // database's.
        auto borra = [&](sqlite3* db, bool historia) {
            Base::Crudo(db, "BEGIN IMMEDIATE");
            for (const char* t : {"S_TA_EQUIV", "V_MA_PRECIOS_BORRADOR", "V_MA_PRECIOS", "V_MA_ARTICULOS"})
                if (historia || qstrcmp(t, "V_MA_PRECIOS_BORRADOR") != 0)
                    Base::Crudo(db, QStringLiteral("DELETE FROM %1 WHERE IDARTICULO = ").arg(QLatin1String(t)) + codigo);
            if (historia)
                Base::Crudo(db, "INSERT INTO V_MV_PRECIOSHIS (FECHAHORA, IDARTICULO, OBSERVACIONES, USUARIO, COSTO) VALUES "
                                "('2026-12-17T01:00:00', " + codigo + ", 'BAJA DESDE LA PLANILLA', 'ANA', 0)");
            Base::Crudo(db, "COMMIT");
        };
        borra(b.raw, true);
        for (sqlite3* t : b.rawTpv) borra(t, false);
        // The rows shown read again: the sheet's page of the view, every value of it.
        {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(b.raw, "SELECT * FROM VT_PLANILLA_ART_SIN_STOCK WHERE SUSPENDIDO = 0 ORDER BY IDARTICULO LIMIT 2000",
                               -1, &st, nullptr);
            const int columnas = sqlite3_column_count(st);
            while (sqlite3_step(st) == SQLITE_ROW)
                for (int c = 0; c < columnas; ++c) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
            sqlite3_finalize(st);
        }
        fig.minimo.ns += reloj.nsecsElapsed();
        fig.minimo.principal += 8;
        fig.minimo.tpv += 3 * 5;
        state.ResumeTiming();
    }
    fig.Informa(state);
    if (gQuiet) {
        gQuiet->siNo = antes;
        gQuiet->shown = 0;
    }
}
BENCHMARK(BM_Celda_BorraArticulo)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    auto op = std::make_unique<QuietOperator>();
    gQuiet = op.get();
    return bench::Corre<QApplication>(argc, argv, std::move(op), [] { bench::ReleaseFixture<Base>(); });
}
