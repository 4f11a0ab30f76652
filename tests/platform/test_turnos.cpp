#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <sqlite3.h>
#include <thread>

#include "ProgramError.h"
#include "IdentidadArchivo.h"
#include "SqliteProvider.h"
#include "TurnoArchivo.h"
#include "VolcadoWal.h"

namespace test_turnos {

namespace {

// Two stations on one database file: each its own connection.
class Turnos : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ruta = m_dir.filePath("empresa.db");
        abre(a);
        a.executeNative("CREATE TABLE NUMERO (ID INTEGER PRIMARY KEY, VALOR INTEGER); INSERT INTO NUMERO VALUES (1, 10);");
        abre(b);
    }
    void abre(SqliteProvider& p, int espera = 1)
    {
        ConnectionParams params;
        params.database = ruta;
        p.open(params);
        p.setCommandTimeout(espera);
    }
    int valor(SqliteProvider& p) { return p.query("SELECT VALOR FROM NUMERO WHERE ID = 1")->value(0).toInt(); }

    QTemporaryDir m_dir;
    QString ruta;
    SqliteProvider a, b;
};

} // namespace

// A write transaction takes the lock as it begins; meanwhile the other station still reads what
// was committed, without waiting. A lock not freed within the wait is the server's lock time-out,
// said in Spanish with the database's name, without the engine's text.
TEST_F(Turnos, AWriterTakesTheLockAtItsBeginAndReadersGoOn)
{
    EXPECT_EQ(a.queryNative("PRAGMA journal_mode")->value(0).toString(), "wal");
    a.beginTransaction();
    a.execute("UPDATE NUMERO SET VALOR = 11 WHERE ID = 1");
    EXPECT_EQ(valor(b), 10);
    try {
        b.beginTransaction();
        FAIL() << "the second writer began while the first held the lock";
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.nativeError(), 1222);
        EXPECT_EQ(e.description(), QString::fromUtf8("La base de datos empresa está en uso por otra estación: no se pudo "
                                                     "escribir en ella."));
    }
    EXPECT_FALSE(b.inTransaction());
    a.commitTransaction();
    EXPECT_EQ(valor(b), 11);
}

// A writer whose transaction first reads and then writes, while another station writes and
// commits in between: it waits for its turn at its begin, then reads what the other committed.
// A transaction that took no lock at its begin was refused at its first write, at once.
TEST_F(Turnos, AReadThenWriteWaitsForTheOtherWriterInsteadOfBeingRefused)
{
    std::atomic<bool> tomado{false};
    std::thread otra([&] {
        sqlite3* c = nullptr;
        sqlite3_open_v2(ruta.toUtf8().constData(), &c, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(c, 5000);
        sqlite3_exec(c, "BEGIN IMMEDIATE; UPDATE NUMERO SET VALOR = VALOR + 1 WHERE ID = 1;", nullptr, nullptr, nullptr);
        tomado = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(c, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(c);
    });
    while (!tomado) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    b.setCommandTimeout(10);
    try {
        b.beginTransaction();
        const int leido = valor(b);
        b.execute("UPDATE NUMERO SET VALOR = " + QString::number(leido + 1) + " WHERE ID = 1");
        b.commitTransaction();
    } catch (const ProgramError& e) {
        ADD_FAILURE() << e.description().toStdString();
    }
    otra.join();
    EXPECT_EQ(valor(a), 12);
}

// With a question installed, a lock not freed within the wait is asked about with no transaction
// open: the other station finishes while the question is on screen, and the answer to try again
// takes the turn. Giving up is an error the operator was told of already.
TEST_F(Turnos, ALockNotFreedIsAskedAboutOutsideAnyTransaction)
{
    int preguntas = 0;
    b.setLockWaitQuestion([&] {
        ++preguntas;
        EXPECT_FALSE(b.inTransaction());
        a.commitTransaction();
        return true;
    });
    a.beginTransaction();
    a.execute("UPDATE NUMERO SET VALOR = 20 WHERE ID = 1");
    b.beginTransaction();
    EXPECT_EQ(preguntas, 1);
    EXPECT_EQ(valor(b), 20);
    b.execute("UPDATE NUMERO SET VALOR = 21 WHERE ID = 1");
    b.commitTransaction();
    EXPECT_EQ(valor(a), 21);

    b.setLockWaitQuestion([&] {
        ++preguntas;
        return false;
    });
    a.beginTransaction();
    try {
        b.beginTransaction();
        FAIL();
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.number(), ErrNumber::AlreadyTold);
        EXPECT_EQ(e.nativeError(), 1222);
    }
    EXPECT_EQ(preguntas, 2);
    a.rollbackTransaction();
}

// A short write of one thread that takes its turn (the sender's acknowledgement) goes between two
// transactions of a run that another thread of the process writes back to back without end,
// instead of polling the engine's lock, which the run never leaves free long enough to be found:
// without the turn the statement waited for the whole run. While the turn is held the run begins
// no transaction (within the bounded wait its next one gives the turn), and it goes on after it.
TEST_F(Turnos, AShortWriteTakingItsTurnGoesBetweenTwoTransactionsOfARun)
{
    a.executeNative("CREATE TABLE DIARIO (ID INTEGER PRIMARY KEY, T TEXT);"
                    "INSERT INTO DIARIO (T) VALUES ('uno'), ('dos');");
    std::atomic<int> hechos{0};
    std::atomic<bool> parar{false};
    std::thread escritor([&] {
        SqliteProvider c;
        abre(c, 10);
        while (!parar) {
            c.beginTransaction();
            c.execute("INSERT INTO NUMERO (VALOR) WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n "
                      "WHERE k < 50) SELECT k FROM n");
            // Counted before its commit: a transaction that committed is never counted after the
            // turn was given.
            ++hechos;
            c.commitTransaction();
        }
    });
    b.setCommandTimeout(30);
    while (hechos < 3) std::this_thread::yield();
    int dentro = 0, alEntrar = 0;
    const auto desde = std::chrono::steady_clock::now();
    {
        const TurnoArchivo::Turno turno(IdentidadArchivo::De(ruta));
        EXPECT_TRUE(turno.libre());
        alEntrar = hechos;
        EXPECT_EQ(b.execute("DELETE FROM DIARIO WHERE ID = 1"), 1);
        dentro = hechos - alEntrar;
    }
    // The run's next transaction gives the turn its bounded wait; a turn held past it (a machine
    // that stalled this thread) no longer keeps the run off, so only within it is none expected.
    if (std::chrono::steady_clock::now() - desde < TurnoArchivo::kEsperaTransaccion) {
        EXPECT_EQ(dentro, 0);
    }
    // The run goes on after the turn.
    const int despues = hechos;
    while (hechos == despues) std::this_thread::yield();
    parar = true;
    escritor.join();
    EXPECT_EQ(b.query("SELECT COUNT(*) FROM DIARIO")->value(0).toInt(), 1);
    EXPECT_EQ(b.query("SELECT COUNT(*) FROM NUMERO")->value(0).toInt(), 1 + 50 * hechos);
}

// Every wait of the turns ends: a turn waits for another thread's open transaction only as long
// as it was told (then the engine's lock keeps the writes apart, as without a turn), a
// transaction waits for another thread's turn a bounded while (it lands while the turn is held),
// and neither waits for its own thread, nor for a file that is not there. Whether another thread
// writes the file is told the same way.
TEST_F(Turnos, TheTurnsWaitBoundedAndNeverForTheirOwnThread)
{
    using namespace std::chrono_literals;
    const IdentidadArchivo archivo = IdentidadArchivo::De(ruta);
    // Its own thread's transaction, on another connection.
    a.beginTransaction();
    EXPECT_TRUE(TurnoArchivo::Turno(archivo, 10s).libre());
    EXPECT_FALSE(TurnoArchivo::OtroEscribe(archivo));
    // Another thread's.
    bool libre = true;
    bool otroEscribe = false;
    std::thread([&] {
        libre = TurnoArchivo::Turno(archivo, 50ms).libre();
        otroEscribe = TurnoArchivo::OtroEscribe(archivo);
    }).join();
    EXPECT_FALSE(libre);
    EXPECT_TRUE(otroEscribe);
    EXPECT_TRUE(TurnoArchivo::Turno(IdentidadArchivo::De(m_dir.filePath("no-esta.db")), 10s).libre());
    a.commitTransaction();
    std::thread([&] {
        libre = TurnoArchivo::Turno(archivo, 10s).libre();
        otroEscribe = TurnoArchivo::OtroEscribe(archivo);
    }).join();
    EXPECT_TRUE(libre);
    EXPECT_FALSE(otroEscribe);

    // A turn held on this thread: its own transaction begins at once, another thread's after the
    // bound, and both write.
    {
        const TurnoArchivo::Turno turno(archivo);
        a.beginTransaction();
        a.execute("UPDATE NUMERO SET VALOR = 20 WHERE ID = 1");
        a.commitTransaction();
        // The other thread's transaction ends while the turn is still held: it waited no more than
        // its bound.
        std::thread([&] {
            SqliteProvider c;
            abre(c);
            c.beginTransaction();
            c.execute("UPDATE NUMERO SET VALOR = 21 WHERE ID = 1");
            c.commitTransaction();
        }).join();
        EXPECT_EQ(valor(b), 21);
    }
    EXPECT_EQ(valor(b), 21);
}

// The log's checkpoints run on the file's own thread while the writer goes on: once it is done the
// pages the commits logged are in the file itself, every commit readable by the other station; and
// the file is left whole with no log once its connections close.
TEST_F(Turnos, TheLogIsCheckpointedApartAndTheClosedFileIsWhole)
{
    const qint64 antes = QFileInfo(ruta).size();
    const int pagina = a.queryNative("PRAGMA page_size")->value(0).toInt();
    a.executeNative("CREATE TABLE CARGA (ID INTEGER PRIMARY KEY, DATO BLOB)");
    // Past the log's thousand pages, a few times over: each commit about a hundred pages.
    for (int i = 0; i < 40; ++i) {
        a.beginTransaction();
        a.executeNative("WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 100) "
                        "INSERT INTO CARGA (DATO) SELECT randomblob(" + QString::number(pagina) + ") FROM n");
        a.commitTransaction();
    }
    VolcadoWal::Espera(QFileInfo(ruta).absoluteFilePath());
    EXPECT_GT(QFileInfo(ruta).size(), antes + qint64(1000) * pagina);
    EXPECT_EQ(b.query("SELECT COUNT(*) FROM CARGA")->value(0).toInt(), 4000);
    a.close();
    b.close();
    EXPECT_FALSE(QFile::exists(ruta + "-wal"));
    sqlite3* c = nullptr;
    ASSERT_EQ(sqlite3_open_v2(ruta.toUtf8().constData(), &c, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(c, "SELECT COUNT(*) FROM CARGA", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 4000);
    sqlite3_finalize(st);
    sqlite3_close(c);
}

// The faults of a file are said in Spanish naming its database, never with the engine's English
// text nor as a network error.
TEST_F(Turnos, FaultsOfTheFileNameTheDatabase)
{
    struct Caso {
        const char* que;
        long nativo;
        const char* dice;
    };
    auto falla = [&](const std::function<void()>& f) {
        try {
            f();
        } catch (const ProgramError& e) {
            return e;
        }
        return ProgramError();
    };
    auto sinTextoDelMotor = [](const ProgramError& e) {
        for (const char* t : {"database", "disk", "General network", "file is", "locked", "readonly", "malformed"})
            EXPECT_FALSE(e.description().contains(QLatin1String(t), Qt::CaseInsensitive)) << e.description().toStdString();
    };

    // Full: the file may not grow past its pages.
    a.executeNative("CREATE TABLE RELLENO (T TEXT)");
    const int paginas = a.queryNative("PRAGMA page_count")->value(0).toInt();
    a.executeNative("PRAGMA max_page_count = " + QString::number(paginas));
    const ProgramError lleno = falla([&] { a.execute("INSERT INTO RELLENO VALUES ('" + QString(20000, 'x') + "')"); });
    EXPECT_EQ(lleno.nativeError(), NativeError::DiskFull);
    EXPECT_TRUE(lleno.description().contains(QString::fromUtf8("base de datos empresa: el disco está lleno")))
        << lleno.description().toStdString();
    sinTextoDelMotor(lleno);

    // Read-only: the connection may not write (as a file this station may not write).
    a.close();
    b.close();
    SqliteProvider c;
    abre(c);
    c.executeNative("PRAGMA query_only = 1");
    const ProgramError soloLectura = falla([&] { c.execute("UPDATE NUMERO SET VALOR = 1"); });
    EXPECT_EQ(soloLectura.nativeError(), NativeError::ReadOnly);
    EXPECT_TRUE(soloLectura.description().contains(QString::fromUtf8("La base de datos empresa es de solo lectura")));
    sinTextoDelMotor(soloLectura);
    c.close();

    // Damaged: the table's page overwritten behind the engine's back.
    abre(c);
    c.executeNative("PRAGMA journal_mode = DELETE; CREATE TABLE GRANDE (T TEXT); INSERT INTO GRANDE VALUES ('" +
                    QString(3000, 'y') + "');");
    const int pagina = c.queryNative("SELECT rootpage FROM sqlite_master WHERE name = 'GRANDE'")->value(0).toInt();
    const int tamano = c.queryNative("PRAGMA page_size")->value(0).toInt();
    c.close();
    {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(qint64(pagina - 1) * tamano);
        f.write(QByteArray(tamano, char(0x5a)));
    }
    abre(c);
    const ProgramError danada = falla([&] { c.query("SELECT COUNT(*) FROM GRANDE"); });
    EXPECT_EQ(danada.nativeError(), NativeError::FileCorrupt);
    EXPECT_TRUE(danada.description().contains(QString::fromUtf8("base de datos empresa está dañado")))
        << danada.description().toStdString();
    sinTextoDelMotor(danada);
    c.close();

    // Not to be opened: a file that is no database, a folder that is not there. The open's
    // failure is the connection's (11), said as what it is.
    const QString basura = m_dir.filePath("basura.db");
    {
        QFile f(basura);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    for (const Caso& k : {Caso{"basura.db", 11, "El archivo de la base de datos basura no es una base de datos."},
                          Caso{"no/hay/carpeta.db", 11, "No se pudo abrir el archivo de la base de datos carpeta."}}) {
        SqliteProvider d;
        ConnectionParams params;
        params.database = m_dir.filePath(QString::fromLatin1(k.que));
        const ProgramError e = falla([&] { d.open(params); });
        EXPECT_EQ(e.nativeError(), k.nativo) << k.que;
        EXPECT_EQ(e.description(), QString::fromUtf8(k.dice)) << k.que;
        sinTextoDelMotor(e);
    }
}

} // namespace test_turnos

namespace test_turnos {

namespace {

// An action of this station on its own connection `a`, whose write transaction is the guarded one.
class AccionEscritura : public Turnos {
protected:
    void SetUp() override
    {
        Turnos::SetUp();
        SetWriteTransactionGuard({[this] { return a.isOpen() && a.inTransaction(); },
                                  [this] {
                                      if (a.inTransaction()) a.rollbackTransaction();
                                  }});
    }
    void TearDown() override { SetWriteTransactionGuard({}); }
    // The action: two writes in one transaction, the second a treated step that fails while
    // `falla` holds; the question is answered `respuesta` after another station wrote.
    int corre(std::vector<int> respuestas, int& preguntas, bool& escribioOtra, bool& terminada)
    {
        int corridas = 0;
        bool falla = true;
        auto trata = [&](const ProgramError&) {
            ++preguntas;
            EXPECT_FALSE(a.inTransaction());
            escribioOtra = escribioOtra && TestDbEscribe();
            const int r = respuestas.empty() ? 3 : respuestas.front();
            if (!respuestas.empty()) respuestas.erase(respuestas.begin());
            if (r == 4) falla = false; // mended meanwhile
            return r;
        };
        terminada = RunWriteAction([&] {
            ++corridas;
            a.beginTransaction();
            a.execute("UPDATE NUMERO SET VALOR = VALOR + 1 WHERE ID = 1");
            RunTreatedStep(trata, [&] {
                if (falla) throw ProgramError(6, "Desbordamiento");
                a.execute("UPDATE NUMERO SET VALOR = VALOR + 10 WHERE ID = 1");
            });
            a.commitTransaction();
        });
        return corridas;
    }
    bool TestDbEscribe()
    {
        sqlite3* c = nullptr;
        sqlite3_open_v2(ruta.toUtf8().constData(), &c, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(c, 300);
        const bool ok = sqlite3_exec(c, "BEGIN IMMEDIATE; UPDATE NUMERO SET ID = ID; COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(c);
        return ok;
    }
};

} // namespace

// A step that fails inside the action's write transaction is asked about with the transaction
// rolled back (another station writes meanwhile): Retry runs the action again from its start and
// it lands whole; Ignore runs it again without that step; any other answer leaves nothing.
TEST_F(AccionEscritura, AFailedStepIsAskedAboutOutsideTheTransactionAndTheAnswerRunsTheActionAgain)
{
    struct Caso {
        std::vector<int> respuestas;
        int corridas;
        bool terminada;
        int valor;
    };
    const Caso casos[] = {{{4}, 2, true, 21}, {{5}, 2, true, 11}, {{3}, 1, false, 10}, {{4, 4}, 2, true, 21}};
    for (const Caso& c : casos) {
        a.execute("UPDATE NUMERO SET VALOR = 10 WHERE ID = 1");
        int preguntas = 0;
        bool escribioOtra = true, terminada = false;
        EXPECT_EQ(corre(c.respuestas, preguntas, escribioOtra, terminada), c.corridas);
        EXPECT_EQ(terminada, c.terminada);
        EXPECT_EQ(preguntas, 1);
        EXPECT_TRUE(escribioOtra);
        EXPECT_EQ(valor(b), c.valor);
        EXPECT_FALSE(a.inTransaction());
    }
    // Outside an action the question still comes with nothing held, and the routine is left.
    const int antes = valor(b);
    a.beginTransaction();
    a.execute("UPDATE NUMERO SET VALOR = 99 WHERE ID = 1");
    int preguntas = 0;
    EXPECT_THROW(RunTreatedStep(
                     [&](const ProgramError&) {
                         ++preguntas;
                         EXPECT_FALSE(a.inTransaction());
                         return 4;
                     },
                     [] { throw ProgramError(6, "Desbordamiento"); }),
                 StepAbandoned);
    EXPECT_EQ(preguntas, 1);
    EXPECT_EQ(valor(b), antes);
}

} // namespace test_turnos
