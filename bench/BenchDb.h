// What the benchmarks on a generated database share: an operator that answers at once, the
// database file made from the schema and the benchmark's own rows, and the program's connection.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "ConteoSentencias.h"
#include "DB_Dll.h"
#include "MemoriaProceso.h"
#include "ModGlobal.h"
#include "OdbcProvider.h"
#include "Operator.h"
#include "SqliteProvider.h"
#include "SqliteSchema.h"
#include "replication/ModGruposEmp.h"

namespace bench {

// A benchmark's fixture (database, windows), made on first use. It is released by ReleaseFixture
// before the application object goes: a window left to a static destructor would outlive it.
template <class T>
std::unique_ptr<T>& FixtureSlot()
{
    static std::unique_ptr<T> p;
    return p;
}
template <class T>
T& Fixture()
{
    auto& p = FixtureSlot<T>();
    if (!p) p = std::make_unique<T>();
    return *p;
}
template <class T>
void ReleaseFixture()
{
    FixtureSlot<T>().reset();
}

// No dialog may wait for an operator in a benchmark: each is counted and answered at once (a
// question with the answer given, anything else with OK).
class QuietOperator : public OperatorInterface {
public:
    explicit QuietOperator(int respuestaSiNo = 7) : siNo(respuestaSiNo) {}
    int shown = 0;
    int siNo; // the answer to a question
    int msgBox(const QString& texto, int style, const QString& titulo) override
    {
        ++shown;
        // What a benchmark was told, when asked for (TARVEL_BENCH_AVISOS): a figure that ends early
        // says why.
        if (qEnvironmentVariableIsSet("TARVEL_BENCH_AVISOS"))
            fprintf(stderr, "%s: %s\n", qPrintable(titulo), qPrintable(texto));
        return (style & 0xF) == 4 ? siNo : 1;
    }
    QString inputBox(const QString&, const QString&, const QString&, bool* ok) override
    {
        ++shown;
        if (ok) *ok = false;
        return {};
    }
    QString openFileName(const FileDialogRequest&) override { return {}; }
    QString saveFileName(const FileDialogRequest&) override { return {}; }
    QString folderName(const QString&, const QString&) override { return {}; }
    void notice(const QString&, const QString&) override {}
    bool printPreview(const QString&, const std::function<void(QPagedPaintDevice*)>&) override
    {
        ++shown;
        return true;
    }
};

// A database file with the whole schema and the rows the script writes.
inline void CreaBase(const QString& path, const char* datos)
{
    SqliteProvider db;
    ConnectionParams params;
    params.database = path;
    db.open(params);
    ApplySchemaDirectory(db, DefaultSchemaDirectory());
    db.executeNative(datos);
    db.close();
}

// The three points of sale of a shop: each a copy of the main file as it stands (the same
// catalogue), named in V_TA_TPV of the main database as the program finds its targets, beside it;
// the company-group database is not in use. Their paths, in order.
inline QStringList CreaPuntosDeVenta(const QString& principal)
{
    const QDir dir = QFileInfo(principal).dir();
    QStringList rutas;
    for (int k = 1; k <= 3; ++k) {
        rutas << dir.filePath(QStringLiteral("TPV%1.db").arg(k));
        QFile::remove(rutas.back());
        QFile::copy(principal, rutas.back());
    }
    SqliteProvider db;
    ConnectionParams params;
    params.database = principal;
    db.open(params);
    db.executeNative(
        "INSERT INTO V_TA_TPV (CODIGO, Descripcion, Server, Dbname, Usuario) VALUES "
        "('   1', 'Local 1', '#SQLITE', 'TPV1', 'u'), ('   2', 'Local 2', '#SQLITE', 'TPV2', 'u'), "
        "('   3', 'Local 3', '#SQLITE', 'TPV3', 'u');"
        "DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'GRP_Deshabilitado';"
        "INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'GRP_Deshabilitado', '1');");
    db.close();
    return rutas;
}

// The raw side's connections to the main database and to each point of sale, set up as the
// program's (collation, functions, page cache).
inline void AbreCrudas(SqliteProvider& principal, SqliteProvider (&tpv)[3], const QString& ruta, const QStringList& rutasTpv)
{
    ConnectionParams params;
    params.database = ruta;
    principal.open(params);
    for (int k = 0; k < 3; ++k) {
        params.database = rutasTpv.value(k);
        tpv[k].open(params);
    }
}

// The physical limit of a mass run: each file's end state written by set-based statements in one
// transaction of its own, the main database and the three points of sale at once, each on a thread
// and a connection of its own opened as the program's (its collation, WAL, synchronous FULL), the
// price-history trigger firing as it does for the program. The wall time in nanoseconds; a
// refused statement is said on stderr.
inline qint64 LimiteFisico(SqliteProvider& principal, SqliteProvider (&tpv)[3], const QByteArray& sql, bool conTpv = true)
{
    QElapsedTimer reloj;
    reloj.start();
    auto corre = [&sql](sqlite3* db) {
        sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        char* error = nullptr;
        if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
            std::fprintf(stderr, "limite: %s\n", error ? error : "?");
            sqlite3_free(error);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    };
    std::vector<std::thread> hilos;
    hilos.emplace_back(corre, principal.handle());
    if (conTpv)
        for (SqliteProvider& t : tpv) hilos.emplace_back(corre, t.handle());
    for (std::thread& h : hilos) h.join();
    return reloj.nsecsElapsed();
}

// The same end state's limit on the main file alone: the set-based statement on it, in one
// transaction, the price-history trigger firing: what the operator's wait is set beside, now that
// the points of sale are written after the commits, off the operator's path. The points of sale
// then run the same statement, outside the time, so that they hold what the main file holds.
inline qint64 LimitePrincipal(SqliteProvider& principal, SqliteProvider (&tpv)[3], const QByteArray& sql)
{
    const qint64 t = LimiteFisico(principal, tpv, sql, false);
    std::vector<std::thread> hilos;
    for (SqliteProvider& p : tpv)
        hilos.emplace_back([&sql, db = p.handle()] {
            sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        });
    for (std::thread& h : hilos) h.join();
    return t;
}

// The middle value of a figure's rounds (the mean of the two middle ones for an even count).
inline double Mediana(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// The rows of `tabla` (the columns named) that a point of sale holds otherwise than the main file,
// summed over the points of sale: what the senders delivered, compared row for row once every
// point of sale acknowledged it; -1 where the comparison could not run.
inline qint64 FilasDistintas(SqliteProvider& principal, const QStringList& rutasTpv, const QByteArray& tabla,
                             const QByteArray& columnas)
{
    sqlite3* db = principal.handle();
    qint64 n = 0;
    for (const QString& ruta : rutasTpv) {
        const QByteArray adjunta = "ATTACH '" + ruta.toUtf8().replace('\'', "''") + "' AS tpv";
        if (sqlite3_exec(db, adjunta.constData(), nullptr, nullptr, nullptr) != SQLITE_OK) return -1;
        const QByteArray cuenta = "SELECT (SELECT COUNT(*) FROM (SELECT " + columnas + " FROM main." + tabla + " EXCEPT SELECT "
            + columnas + " FROM tpv." + tabla + ")) + (SELECT COUNT(*) FROM (SELECT " + columnas + " FROM tpv." + tabla
            + " EXCEPT SELECT " + columnas + " FROM main." + tabla + "))";
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, cuenta.constData(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            n += sqlite3_column_int64(st, 0);
        else
            n = -1;
        sqlite3_finalize(st);
        sqlite3_exec(db, "DETACH tpv", nullptr, nullptr, nullptr);
        if (n < 0) return -1;
    }
    return n;
}

// A mass run's rounds, each measured beside the limits of its end state in the same round: the
// operator's wait (the run's start to its last commit) beside the main file's own limit, every
// point of sale's acknowledgement beside the four-file limit, the most memory the run held and
// the longest any connection held the main file's write lock. Each ratio is taken round by round
// (a machine changing speed between rounds skews none) and the figure gives their medians.
struct Rondas {
    std::vector<double> espera, acuse, limitePrincipal, limite, xEspera, xAcuse, crudo, xCrudo;
    double pico = 0, picoAcuse = 0, retencion = 0;
    // Each round's longest hold, where the benchmark gives them: their median beside the longest.
    std::vector<double> retenciones;
    qint64 distintas = 0;
    void Ronda(qint64 tEspera, qint64 tAcuse, qint64 tLimitePrincipal, qint64 tLimite)
    {
        espera.push_back(double(tEspera) / 1e6);
        acuse.push_back(double(tAcuse) / 1e6);
        if (tLimite <= 0) return;
        limitePrincipal.push_back(double(tLimitePrincipal) / 1e6);
        limite.push_back(double(tLimite) / 1e6);
        xEspera.push_back(double(tEspera) / double(std::max<qint64>(1, tLimitePrincipal)));
        xAcuse.push_back(double(tAcuse) / double(std::max<qint64>(1, tLimite)));
    }
    void Crudo(qint64 tEspera, qint64 tCrudo)
    {
        crudo.push_back(double(tCrudo) / 1e6);
        xCrudo.push_back(double(tEspera) / double(std::max<qint64>(1, tCrudo)));
    }
    void Informa(benchmark::State& state) const
    {
        state.counters["rondas"] = double(espera.size());
        state.counters["espera_ms"] = Mediana(espera);
        state.counters["acuse_ms"] = Mediana(acuse);
        if (!limite.empty()) {
            state.counters["limite_principal_ms"] = Mediana(limitePrincipal);
            state.counters["x_espera"] = Mediana(xEspera);
            state.counters["limite_ms"] = Mediana(limite);
            state.counters["x_acuse"] = Mediana(xAcuse);
        }
        if (!crudo.empty()) {
            state.counters["crudo_ms"] = Mediana(crudo);
            state.counters["x_crudo"] = Mediana(xCrudo);
        }
        state.counters["pico_mb"] = pico;
        state.counters["pico_acuse_mb"] = picoAcuse;
        state.counters["retencion_ms"] = retencion;
        if (!retenciones.empty()) state.counters["retencion_mediana_ms"] = Mediana(retenciones);
        state.counters["tpv_distintas"] = double(distintas);
    }
};

// The statements the program sent to the main database and to each point of sale over a span:
// started with the span, read at its end. Per unit of work (an article, an action) they are the
// figure's "env_principal" and "env_tpv" (the mean over the points of sale).
struct Envios {
    QString principal;
    QStringList tpv;
    quint64 aPrincipal = 0, aTpv = 0; // summed over the spans
    int spans = 0;
    // The same as the engine ran them (ConteoSentencias::SetEnBiblioteca), and the longest the
    // main file's write lock was held over the spans, in milliseconds.
    quint64 bPrincipal = 0, bTpv = 0;
    // The bytes the requests to the points of sale carried (on the server road).
    quint64 bytesTpv = 0;
    double retencionMs = 0;
    std::vector<double> retencionesMs = {}; // each span's longest
    void Empieza() const { ConteoSentencias::Reinicia(); }
    void Termina()
    {
        aPrincipal += ConteoSentencias::De(principal);
        bPrincipal += ConteoSentencias::EnBiblioteca(principal);
        for (const QString& t : tpv) {
            aTpv += ConteoSentencias::De(t);
            bTpv += ConteoSentencias::EnBiblioteca(t);
            bytesTpv += ConteoSentencias::Bytes(t);
        }
        retencionesMs.push_back(double(ConteoSentencias::RetencionMaxima(principal)) / 1e6);
        retencionMs = std::max(retencionMs, retencionesMs.back());
        ++spans;
    }
    double PorPrincipal(double unidades) const { return spans ? double(aPrincipal) / spans / unidades : 0; }
    double PorTpv(double unidades) const
    {
        return spans && !tpv.isEmpty() ? double(aTpv) / spans / tpv.size() / unidades : 0;
    }
    double BytesPorTpv(double unidades) const
    {
        return spans && !tpv.isEmpty() ? double(bytesTpv) / spans / tpv.size() / unidades : 0;
    }
    // On the server road: the requests and bytes each point of sale was sent per unit of work.
    void InformaServidor(benchmark::State& state, double unidades) const
    {
        state.counters["pet_tpv"] = PorTpv(unidades);
        state.counters["bytes_tpv"] = BytesPorTpv(unidades);
    }
    double EnBibliotecaPrincipal(double unidades) const { return spans ? double(bPrincipal) / spans / unidades : 0; }
    double EnBibliotecaTpv(double unidades) const
    {
        return spans && !tpv.isEmpty() ? double(bTpv) / spans / tpv.size() / unidades : 0;
    }
};

// While this lives the points of sale are reached on the server road: through ODBC, each file by
// the SQLite ODBC driver, so that what a server point of sale is sent (its requests and their
// bytes) is counted as a server's. The senders' connections are closed at both ends: each round
// opens them on the road in force.
class PorServidor {
public:
    explicit PorServidor(const QStringList& rutas) : m_antes(ModGlobal::gDriverODBC)
    {
        ModGruposEmp::CierraConexiones();
        ModGlobal::gDriverODBC = QStringLiteral("SQLite3");
        for (int k = 0; k < rutas.size(); ++k)
            ModGlobal::gDB().EjecutaConsultaSQL(
                QStringLiteral("UPDATE V_TA_TPV SET Server = 'localhost', Dbname = %1 WHERE CODIGO = %2")
                    .arg(DB_Dll::SQLValue(rutas[k], QStringLiteral("'")),
                         DB_Dll::SQLValue(QStringLiteral("%1").arg(k + 1, 4), QStringLiteral("'"))));
    }
    ~PorServidor()
    {
        ModGruposEmp::CierraConexiones();
        ModGlobal::gDB().EjecutaConsultaSQL(
            QStringLiteral("UPDATE V_TA_TPV SET Server = '#SQLITE', Dbname = 'TPV' || CAST(TRIM(CODIGO) AS TEXT)"));
        ModGlobal::gDriverODBC = m_antes;
    }
    PorServidor(const PorServidor&) = delete;
    PorServidor& operator=(const PorServidor&) = delete;
    // Whether this machine has the driver (tools/setup.sh installs it).
    static bool Disponible() { return OdbcProvider::InstalledDrivers().contains(QStringLiteral("SQLite3")); }

private:
    QString m_antes;
};

// Every statement the program sends waits as a round trip on a network would: 0.3 ms to the main
// database (a local network), 20 ms to a point of sale (a link between shops), while this lives.
// The wait sleeps most of the span and spins its last part, so that it is as long as asked.
class Red {
public:
    explicit Red(const QString& principal) : m_principal(ConteoSentencias::Clave(principal))
    {
        m_antes = ConteoSentencias::SetObservador([this](const QString& base) {
            Espera(base == m_principal ? std::chrono::microseconds(300) : std::chrono::microseconds(20000));
        });
    }
    ~Red() { ConteoSentencias::SetObservador(std::move(m_antes)); }
    Red(const Red&) = delete;
    Red& operator=(const Red&) = delete;

private:
    static void Espera(std::chrono::microseconds d)
    {
        const auto fin = std::chrono::steady_clock::now() + d;
        if (d > std::chrono::microseconds(200)) std::this_thread::sleep_for(d - std::chrono::microseconds(150));
        while (std::chrono::steady_clock::now() < fin) {
        }
    }
    QString m_principal;
    ConteoSentencias::Observador m_antes;
};

// One statement prepared for a raw side, finalized at its end.
struct Preparada {
    sqlite3_stmt* st = nullptr;
    Preparada(sqlite3* db, const char* sql) { sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr); }
    ~Preparada() { sqlite3_finalize(st); }
    Preparada(const Preparada&) = delete;
    Preparada& operator=(const Preparada&) = delete;
    // Runs it once with the values bound by `liga`, and leaves it ready for the next.
    template <typename Liga>
    void Corre(Liga&& liga)
    {
        liga(st);
        while (sqlite3_step(st) == SQLITE_ROW) {
        }
        sqlite3_reset(st);
    }
};

// A raw side's run recorded from start to end as the program records its run, its count stored
// with each batch; the statements it sends are counted in `enviadas`.
struct Corrida {
    sqlite3* db;
    quint64& enviadas;
    sqlite3_int64 id = 0;
    Corrida(sqlite3* d, quint64& e, int total, const char* proceso) : db(d), enviadas(e)
    {
        const QByteArray sql = "INSERT INTO AUX_CORRIDAS (PROCESO, LISTA, PORCENTAJE, TOTAL, PC, USUARIO, INICIO) VALUES ('"
                               + QByteArray(proceso) + "', 'la lista 1', 10, " + QByteArray::number(total)
                               + ", 'pc', 'ANA', '2026-12-17T10:00:00')";
        sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
        id = sqlite3_last_insert_rowid(db);
        ++enviadas;
    }
    void Cuenta(Preparada& p, size_t alcanzados)
    {
        p.Corre([&](sqlite3_stmt* st) {
            sqlite3_bind_int64(st, 1, sqlite3_int64(alcanzados));
            sqlite3_bind_int64(st, 2, id);
        });
    }
    ~Corrida()
    {
        const QByteArray sql = "UPDATE AUX_CORRIDAS SET FIN = '2026-12-17T10:01:00' WHERE ID = " + QByteArray::number(id);
        sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
        ++enviadas;
    }
    Corrida(const Corrida&) = delete;
    Corrida& operator=(const Corrida&) = delete;
};

// The program's session on that file, as the administrator user "ANA". A benchmark whose fixture
// was made before another one's calls it again: the session is on the file made last.
inline void ConectaPrograma(const QString& path)
{
    if (ModGlobal::gDB().gCnn && ModGlobal::gDB().gCnn->isOpen() && ModGlobal::gDB().gDBName == path) return;
    DB_Dll& m = ModGlobal::gDB();
    m.gServidor = "#SQLITE";
    m.gDBName = path;
    m.gUsuario = "EMPRESA";
    m.gUserPassWord = "EMPRESA";
    m.OpenServerADODB(false, 3, QString(), false, false);
    m.gEsAdmin = true;
    ModGlobal::gUsuarioSistema = "ANA";
}

// The raw side's statements kept prepared by their text, up to 64 a connection as the program's
// provider keeps its own, and run again after a reset: a raw side compiles a text where the
// program compiles it, and no more.
class Sentencias {
public:
    Sentencias() = default;
    Sentencias(const Sentencias&) = delete;
    Sentencias& operator=(const Sentencias&) = delete;
    ~Sentencias()
    {
        for (auto& [db, c] : m_conexiones)
            for (Kept& k : c.orden) sqlite3_finalize(k.st);
    }

    // The statement of the text on the connection, reset and without values.
    sqlite3_stmt* De(sqlite3* db, const QByteArray& sql)
    {
        Conexion& c = m_conexiones[db];
        if (auto it = c.porTexto.find(sql); it != c.porTexto.end()) {
            c.orden.splice(c.orden.begin(), c.orden, it.value());
            return it.value()->st;
        }
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v3(db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &st, nullptr);
        c.orden.push_front({sql, st});
        c.porTexto.insert(sql, c.orden.begin());
        if (c.orden.size() > 64) {
            sqlite3_finalize(c.orden.back().st);
            c.porTexto.remove(c.orden.back().sql);
            c.orden.pop_back();
        }
        return st;
    }

    // Runs the text, each value of each row read through `fila`, and leaves it reset.
    template <typename Fila>
    void Ejecuta(sqlite3* db, const QString& sql, Fila&& fila)
    {
        sqlite3_stmt* st = De(db, sql.toUtf8());
        while (sqlite3_step(st) == SQLITE_ROW) fila(st);
        sqlite3_reset(st);
    }

private:
    struct Kept {
        QByteArray sql;
        sqlite3_stmt* st;
    };
    struct Conexion {
        std::list<Kept> orden; // the most recently used first
        QHash<QByteArray, std::list<Kept>::iterator> porTexto;
    };
    std::map<sqlite3*, Conexion> m_conexiones;
};

// A benchmark program's whole run: the process set up as the program's own start sets it, on Qt's
// offscreen platform, with the operator given; Suelta lets go of the fixtures while the application
// object still stands.
template <class Aplicacion>
int Corre(int argc, char** argv, std::unique_ptr<OperatorInterface> operador, const std::function<void()>& Suelta)
{
    MemoriaProceso::Ajusta();
    // The engine's own statements and the main file's holds are counted on every connection.
    ConteoSentencias::SetEnBiblioteca(true);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Aplicacion app(argc, argv);
    SetOperator(std::move(operador));
    benchmark::Initialize(&argc, argv);
    // A mistyped option stops the program before it runs anything.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Suelta();
    return 0;
}

} // namespace bench
