#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>
#include <sqlite3.h>

#include "Currency.h"
#include "ProgramError.h"
#include "Quoting.h"
#include "SqliteProvider.h"
#include "SqliteSchema.h"

namespace test_sqlite_provider {

namespace {

const char* kTables = R"(
BEGIN;
CREATE TABLE CLI (ID INTEGER PRIMARY KEY AUTOINCREMENT, CODIGO VARCHAR(6) COLLATE NOCASE NOT NULL UNIQUE,
                  NOMBRE VARCHAR(30) COLLATE NOCASE NOT NULL, SALDO MONEY, NOTA TEXT COLLATE NOCASE);
CREATE TABLE PED (NRO INTEGER PRIMARY KEY, IDCLI INTEGER REFERENCES CLI(ID), OBS VARCHAR(20) COLLATE NOCASE);
CREATE TABLE SUELTA (A VARCHAR(10) COLLATE NOCASE, B INT);
CREATE VIEW V_CLI AS SELECT ID, CODIGO, NOMBRE FROM CLI;
INSERT INTO CLI (CODIGO, NOMBRE, SALDO) VALUES ('C1', 'Ana', 10.25);
INSERT INTO CLI (CODIGO, NOMBRE, SALDO) VALUES ('C2', 'Bruno', 0);
INSERT INTO PED VALUES (1, 1, 'primero');
COMMIT;
)";

class Provider : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ConnectionParams params;
        params.database = m_dir.filePath("prov.db");
        m_db.open(params);
        m_db.executeNative(kTables);
        CreateWidthChecks(m_db);
    }
    // Every row of the three tables, to compare a database before and after.
    QString dump()
    {
        QString s;
        for (const char* t : {"CLI", "PED", "SUELTA"}) {
            const auto rs = m_db.queryNative(QString("SELECT * FROM %1 ORDER BY rowid").arg(t));
            for (const auto& row : rs->rows()) {
                for (const auto& v : row) s += v.isNull() ? QString("NULL|") : v.toString() + "|";
                s += "\n";
            }
        }
        return s;
    }
    ProgramError failure(const QString& tsql)
    {
        try {
            m_db.execute(tsql);
        } catch (const ProgramError& e) {
            return e;
        }
        ADD_FAILURE() << "no error for " << tsql.toStdString();
        return {};
    }
    QTemporaryDir m_dir;
    SqliteProvider m_db;
};

TEST_F(Provider, ValuesComeBackTyped)
{
    m_db.execute("INSERT INTO CLI (CODIGO, NOMBRE, SALDO) VALUES ('C3', 'Caro', 0.1 + 0.2)");
    m_db.execute("UPDATE CLI SET SALDO = 1.23456 WHERE CODIGO = 'C1'");
    auto rs = m_db.query("SELECT ID, NOMBRE, SALDO, NOTA, SALDO * 2 AS DOBLE FROM CLI ORDER BY ID");
    ASSERT_EQ(rs->recordCount(), 3);
    EXPECT_EQ(rs->field("ID").typeId(), QMetaType::LongLong);
    EXPECT_EQ(rs->field("nombre").typeId(), QMetaType::QString);
    EXPECT_EQ(rs->field("SALDO").typeId(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(rs->field("SALDO").toDouble(), 1.2346);
    EXPECT_TRUE(rs->field("NOTA").isNull());
    EXPECT_EQ(rs->columns()[2].adoType(), 6);
    EXPECT_EQ(rs->columns()[4].declaredType, "FLOAT");
    rs->moveNext();
    EXPECT_EQ(rs->field("SALDO").typeId(), QMetaType::Double); // stored as the integer 0
    rs->moveLast();
    EXPECT_EQ(rs->field("SALDO").toDouble(), 0.3);
    EXPECT_EQ(Currency::fromVariant(rs->field("SALDO")), Currency::fromString("0.3"));
}

TEST_F(Provider, TextRoundTripsUnchanged)
{
    const QString tricky = "O'Brien -- not a comment; DELETE FROM CLI\nline two\r\n'' end;";
    m_db.execute("INSERT INTO CLI (CODIGO, NOMBRE, NOTA) VALUES ('C9', 'x', " + SqlQuote(tricky) + ") "
                 "UPDATE CLI SET NOMBRE = " + SqliteLiteral(QVariant(tricky.left(30))) + " WHERE CODIGO = 'C9'");
    auto rs = m_db.query("SELECT NOTA, NOMBRE FROM CLI WHERE NOTA = " + SqlQuote(tricky));
    ASSERT_EQ(rs->recordCount(), 1);
    EXPECT_EQ(rs->field("NOTA").toString(), tricky);
    EXPECT_EQ(rs->field("NOMBRE").toString(), tricky.left(30));
    EXPECT_EQ(m_db.queryNative("SELECT COUNT(*) FROM CLI")->value(0).toInt(), 3);
}


// Texts repeated down a column, alternating, coming back after others, empty, Null or with
// letters beyond ASCII: every row reads its own.
TEST_F(Provider, RepeatedTextsReadAsEachRowHoldsThem)
{
    const QStringList textos = {"a", "b", "a", "a", "c", "b", "", "", "ñandú", "ñandu", "ñandú", "NULL", "a", "ab", "a"};
    QString valores;
    for (int i = 0; i < textos.size(); ++i)
        valores += QString(i ? ", " : "") + "(" + QString::number(i) + ", " +
                   (textos[i] == "NULL" ? QString("NULL") : SqlQuote(textos[i])) + ")";
    m_db.executeNative("CREATE TABLE REP (N INTEGER, T TEXT); INSERT INTO REP VALUES " + valores);
    auto rs = m_db.query("SELECT N, T, T AS OTRA FROM REP ORDER BY N");
    ASSERT_EQ(rs->recordCount(), textos.size());
    for (int i = 0; i < textos.size(); ++i, rs->moveNext()) {
        for (const char* campo : {"T", "OTRA"}) {
            const QVariant v = rs->field(campo);
            if (textos[i] == "NULL") EXPECT_TRUE(v.isNull()) << i;
            else EXPECT_EQ(v.toString(), textos[i]) << i << " " << campo;
        }
    }
}
TEST_F(Provider, FailingScriptLeavesNothing)
{
    const QString before = dump();
    const QString script = "BEGIN TRANSACTION\n"
                           "INSERT INTO SUELTA (A, B) VALUES ('uno', 1)\n"
                           "UPDATE CLI SET NOMBRE = 'Cambiado' WHERE ID = 1\n"
                           "INSERT INTO CLI (CODIGO, NOMBRE) VALUES ('c1 ', 'duplicado')\n"
                           "INSERT INTO SUELTA (A, B) VALUES ('dos', 2)\n"
                           "COMMIT TRANSACTION";
    const ProgramError e = failure(script);
    EXPECT_EQ(e.nativeError(), 2627);
    EXPECT_FALSE(m_db.inTransaction());
    EXPECT_EQ(dump(), before);
    // The connection is usable afterwards, and a good script lands whole.
    EXPECT_EQ(m_db.execute("BEGIN TRANSACTION INSERT INTO SUELTA (A, B) VALUES ('x', 1) UPDATE SUELTA SET B = 2 COMMIT TRANSACTION"), 2);
    EXPECT_EQ(m_db.queryNative("SELECT B FROM SUELTA")->value(0).toInt(), 2);
}

TEST_F(Provider, ExplicitTransactionsNestAndRollBack)
{
    m_db.beginTransaction();
    m_db.execute("BEGIN TRAN INSERT INTO SUELTA VALUES ('a', 1) COMMIT TRAN");
    EXPECT_TRUE(m_db.inTransaction());
    m_db.rollbackTransaction();
    EXPECT_FALSE(m_db.inTransaction());
    EXPECT_EQ(m_db.queryNative("SELECT COUNT(*) FROM SUELTA")->value(0).toInt(), 0);
    EXPECT_THROW(m_db.commitTransaction(), ProgramError);
}

struct ErrorCase {
    const char* tsql;
    long native;
    const char* state;
    const char* serverText;
    const char* sqliteText;
};

TEST_F(Provider, FailuresCarryTheServerNumbers)
{
    const ErrorCase cases[] = {
        {"INSERT INTO PED VALUES (1, 1, 'x')", 2627, "23000", "Violation of PRIMARY KEY constraint", "UNIQUE constraint failed: PED.NRO"},
        {"INSERT INTO CLI (CODIGO, NOMBRE) VALUES ('C1', 'x')", 2627, "23000", "duplicate key", "UNIQUE constraint failed: CLI.CODIGO"},
        {"INSERT INTO PED VALUES (2, 99, 'x')", 547, "23000", "FOREIGN KEY", "FOREIGN KEY constraint failed"},
        {"DELETE CLI WHERE ID = 1", 547, "23000", "REFERENCE", "FOREIGN KEY constraint failed"},
        {"INSERT INTO CLI (CODIGO) VALUES ('C7')", 515, "23000", "Cannot insert the value NULL into column 'NOMBRE'", "NOT NULL"},
        {"SELECT NOEXISTE FROM CLI", 207, "42S22", "Invalid column name 'NOEXISTE'", "no such column"},
        {"SELECT OBS FROM PED A, PED B", 209, "42000", "Ambiguous column name 'OBS'", "ambiguous"},
        {"SELECT * FROM NOEXISTE", 208, "42S02", "Invalid object name 'NOEXISTE'", "no such table"},
        {"UPDATE PED SET OBS = '123456789012345678901' WHERE NRO = 1", 8152, "22001", "String or binary data would be truncated", "OBS"},
        {"INSERT INTO CLI (CODIGO, NOMBRE) VALUES ('1234567', 'x')", 8152, "22001", "would be truncated", "CODIGO"},
        {"SELECT FROM WHERE", 102, "42000", "Incorrect syntax near", "syntax error"},
    };
    for (const ErrorCase& c : cases) {
        const ProgramError e = failure(c.tsql);
        EXPECT_EQ(e.nativeError(), c.native) << c.tsql << ": " << e.description().toStdString();
        EXPECT_EQ(e.number(), ErrNumber::ProviderFailure);
        EXPECT_EQ(e.sqlState().toStdString(), c.state) << c.tsql;
        EXPECT_TRUE(e.description().contains(c.serverText)) << e.description().toStdString();
        EXPECT_TRUE(e.description().contains(c.sqliteText)) << e.description().toStdString();
        ASSERT_FALSE(m_db.errors().isEmpty());
        EXPECT_EQ(m_db.errors().front().nativeError, c.native);
    }
    // Trailing blanks beyond the width are no overflow, as on the server.
    EXPECT_NO_THROW(m_db.execute("UPDATE PED SET OBS = '12345678901234567890   ' WHERE NRO = 1"));
}

// The width checks report the first column of the table that is too long, with the same text
// whether the file's triggers are those written now or those of files made earlier (one statement
// per column).
TEST_F(Provider, WidthChecksReportTheFirstTooLongColumnInEveryFileForm)
{
    const QString ddl = "CREATE TABLE ANCHO (ID INTEGER PRIMARY KEY, A VARCHAR(3), B CHAR(2), C TEXT, D NVARCHAR(4));"
                        "INSERT INTO ANCHO VALUES (1, 'a', 'b', 'c', 'd');";
    auto mensaje = [](const char* col) {
        return QString("String or binary data would be truncated. (String or binary data would be truncated in table "
                       "'dbo.ANCHO', column '%1'.)").arg(col);
    };
    struct Caso {
        const char* tsql;
        const char* columna; // nullptr: accepted
    };
    const Caso casos[] = {
        {"INSERT INTO ANCHO VALUES (2, 'abc', 'xyz', 'libre', 'abcde')", "B"},
        {"INSERT INTO ANCHO VALUES (2, 'abcd', 'xyz', 'libre', 'abcde')", "A"},
        {"INSERT INTO ANCHO VALUES (2, 'abc  ', 'xy ', 'un texto sin limite', 'abcd')", nullptr},
        {"UPDATE ANCHO SET D = 'abcde' WHERE ID = 1", "D"},
        {"UPDATE ANCHO SET D = 'abcde', A = 'abcd' WHERE ID = 1", "A"},
        {"UPDATE ANCHO SET C = 'un texto sin limite alguno' WHERE ID = 1", nullptr},
        {"UPDATE ANCHO SET A = NULL, B = 'ab' WHERE ID = 1", nullptr},
    };
    for (const bool anterior : {false, true}) {
        SCOPED_TRACE(anterior ? "former triggers" : "current triggers");
        QTemporaryDir dir;
        SqliteProvider db;
        ConnectionParams params;
        params.database = dir.filePath("ancho.db");
        db.open(params);
        db.executeNative(ddl);
        if (anterior) {
            QString cuerpo;
            for (const auto& [col, ancho] : {std::pair{"A", 3}, {"B", 2}, {"D", 4}})
                cuerpo += QString("SELECT RAISE(ABORT, %1) WHERE length(rtrim(NEW.\"%2\")) > %3; ")
                              .arg(SqlQuote(QString("String or binary data would be truncated in table 'dbo.ANCHO', "
                                                    "column '%1'.").arg(col)), col).arg(ancho);
            db.executeNative(QString("CREATE TRIGGER tv_width_ANCHO_ins BEFORE INSERT ON ANCHO BEGIN %1END;"
                                     "CREATE TRIGGER tv_width_ANCHO_upd BEFORE UPDATE OF A, B, D ON ANCHO BEGIN %1END;")
                                 .arg(cuerpo));
        } else {
            // Rebuilt on every call: the definition holds each check once.
            CreateWidthChecks(db);
            CreateWidthChecks(db);
            const QString sql = db.queryNative("SELECT sql FROM sqlite_master WHERE name = 'ANCHO'")->value(0).toString();
            EXPECT_EQ(sql.count("tv_width:ANCHO:A\""), 1) << sql.toStdString();
            EXPECT_EQ(sql.count("CHECK"), 3) << sql.toStdString();
            EXPECT_EQ(db.queryNative("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger'")->value(0).toInt(), 0);
        }
        SqliteProvider otra; // a connection that reads the catalogue afresh
        otra.open(params);
        for (const Caso& c : casos) {
            otra.executeNative("SAVEPOINT s");
            try {
                otra.execute(c.tsql);
                EXPECT_EQ(c.columna, nullptr) << c.tsql;
            } catch (const ProgramError& e) {
                ASSERT_NE(c.columna, nullptr) << c.tsql << ": " << e.description().toStdString();
                EXPECT_EQ(e.nativeError(), 8152) << c.tsql;
                EXPECT_EQ(e.sqlState(), "22001");
                EXPECT_EQ(e.description(), mensaje(c.columna)) << c.tsql;
            }
            otra.executeNative("ROLLBACK TO s; RELEASE s");
        }
    }
}

// A connection reads the catalogue when its first statement needs it, and the page cache is set
// then; a file that is not a database is still refused at the open (UnopenableFileIsConnectionLost).
TEST_F(Provider, PageCacheIsSetByTheFirstStatement)
{
    SqliteProvider other;
    ConnectionParams params;
    params.database = m_dir.filePath("prov.db");
    other.open(params);
    EXPECT_EQ(other.query("SELECT COUNT(*) FROM CLI")->value(0).toInt(), 2);
    EXPECT_EQ(other.queryNative("PRAGMA cache_size")->value(0).toInt(), -65536);
    other.open(params);
    EXPECT_EQ(other.columns("CLI").size(), 5);
    EXPECT_EQ(other.queryNative("PRAGMA cache_size")->value(0).toInt(), -65536);
    // A size of its own, asked for before the first statement or after it, is the one kept.
    SqliteProvider pequena;
    pequena.open(params);
    pequena.setPageCacheKib(16384);
    EXPECT_EQ(pequena.query("SELECT COUNT(*) FROM CLI")->value(0).toInt(), 2);
    EXPECT_EQ(pequena.queryNative("PRAGMA cache_size")->value(0).toInt(), -16384);
    other.setPageCacheKib(8192);
    EXPECT_EQ(other.queryNative("PRAGMA cache_size")->value(0).toInt(), -8192);
}

TEST_F(Provider, UnopenableFileIsConnectionLost)
{
    SqliteProvider other;
    ConnectionParams params;
    params.database = m_dir.filePath("no/such/folder/x.db");
    try {
        other.open(params);
        FAIL();
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.nativeError(), 11);
        EXPECT_EQ(e.sqlState(), "08S01");
    }
    QFile junk(m_dir.filePath("junk.db"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    params.database = junk.fileName();
    try {
        other.open(params);
        FAIL();
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.nativeError(), 11);
    }
    EXPECT_FALSE(other.isOpen());
    EXPECT_THROW(other.execute("SELECT 1"), ProgramError);
}

TEST_F(Provider, TextComparisonsIgnoreCaseAndTrailingBlanks)
{
    EXPECT_EQ(m_db.query("SELECT COUNT(*) FROM CLI WHERE NOMBRE = 'ANA  '")->value(0).toInt(), 1);
    m_db.execute("INSERT INTO SUELTA VALUES ('ABC  ', 1) INSERT INTO SUELTA VALUES ('Ñandú', 2)");
    EXPECT_EQ(m_db.query("SELECT B FROM SUELTA WHERE A = 'abc'")->value(0).toInt(), 1);
    EXPECT_EQ(m_db.query("SELECT B FROM SUELTA WHERE A = 'ñANDÚ '")->value(0).toInt(), 2);
    EXPECT_EQ(m_db.query("SELECT B FROM SUELTA WHERE A LIKE 'ñan%'")->value(0).toInt(), 2);
    EXPECT_EQ(m_db.query("SELECT COUNT(*) FROM SUELTA WHERE A > 'abc'")->value(0).toInt(), 1);
    // A unique text column refuses a value that differs only in case and trailing blanks.
    EXPECT_EQ(failure("INSERT INTO CLI (CODIGO, NOMBRE) VALUES ('c2  ', 'x')").nativeError(), 2627);
    auto rs = m_db.query("SELECT A FROM SUELTA ORDER BY A");
    EXPECT_EQ(rs->field("A").toString(), "ABC  ");
}

// LIKE gives one answer whether its pattern is a constant (parsed once per statement, with the
// shortcuts for plain texts) or changes from row to row (parsed for each row).
TEST_F(Provider, LikeAgreesForConstantAndVaryingPatterns)
{
    struct Caso {
        const char* texto;
        const char* patron;
        bool coincide;
    };
    const Caso casos[] = {
        {"ARTICULO NUMERO 7", "%numero 7%", true}, {"ARTICULO NUMERO 7", "%numero 8%", false},
        {"Arroz largo", "arroz%", true},           {"Arroz largo", "ARROZ", false},
        {"Arroz", "ARROZ", true},                  {"xArroz", "arroz%", false},
        {"fino", "%INO", true},                    {"finos", "%ino", false},
        {"", "", true},                            {"a", "", false},
        {"", "%", true},                           {"abc", "%%", true},
        {"abc", "a_c", true},                      {"abc", "a[a-c]c", true},
        {"adc", "a[^d]c", false},                  {"50%", "50!%", true},
        {"500", "50!%", false},                    {"Ñandú", "ñAN%", true},
        {"Ñandú", "%NDU", false},                  {"cañón", "%ÑÓ%", true},
        {"ab", "%b%b%", false},                    {"abab", "%b%b", true},
    };
    m_db.executeNative("CREATE TABLE LK (T VARCHAR(20), P VARCHAR(20))");
    for (const Caso& c : casos) {
        m_db.executeNative(QString("DELETE FROM LK; INSERT INTO LK VALUES (%1, %2)").arg(SqlQuote(c.texto), SqlQuote(c.patron)));
        const QString escape = QString(c.patron).contains('!') ? " ESCAPE '!'" : "";
        const int constante = m_db.queryNative(QString("SELECT COUNT(*) FROM LK WHERE T LIKE %1%2").arg(SqlQuote(c.patron), escape))
                                  ->value(0).toInt();
        const int variable = m_db.queryNative(QString("SELECT COUNT(*) FROM LK WHERE T LIKE P%1").arg(escape))->value(0).toInt();
        EXPECT_EQ(constante, c.coincide ? 1 : 0) << c.texto << " LIKE " << c.patron;
        EXPECT_EQ(variable, constante) << c.texto << " LIKE " << c.patron;
    }
    // A constant pattern over many rows, ASCII and accented ones mixed.
    m_db.executeNative("DELETE FROM LK; INSERT INTO LK VALUES ('PAN', ''), ('pañal', ''), ('SARTÉN', ''), ('panes', '')");
    EXPECT_EQ(m_db.queryNative("SELECT COUNT(*) FROM LK WHERE T LIKE 'pa%'")->value(0).toInt(), 3);
    EXPECT_EQ(m_db.queryNative("SELECT COUNT(*) FROM LK WHERE T LIKE '%N'")->value(0).toInt(), 2);
}

TEST_F(Provider, FileStaysUsableWithPlainSqlite)
{
    m_db.close();
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(m_dir.filePath("prov.db").toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw, "SELECT NOMBRE FROM CLI WHERE CODIGO = 'c1' ORDER BY NOMBRE", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "Ana");
    sqlite3_finalize(st);
    EXPECT_EQ(sqlite3_exec(raw, "INSERT INTO SUELTA VALUES ('ok', 1)", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(raw, "INSERT INTO SUELTA VALUES ('much too long', 1)", nullptr, nullptr, nullptr), SQLITE_CONSTRAINT);
    sqlite3_close(raw);
}

TEST_F(Provider, IdentityOfTheLastInsert)
{
    EXPECT_EQ(m_db.execute("INSERT INTO CLI (CODIGO, NOMBRE) VALUES ('C5', 'x')"), 1);
    EXPECT_EQ(m_db.lastIdentity().toLongLong(), 3);
    EXPECT_EQ(m_db.query("SELECT @@IDENTITY AS ID FROM CLI")->field("ID").toLongLong(), 3);
    // Inside a transaction: the identity read after its commit is still the insert's own.
    m_db.beginTransaction();
    EXPECT_EQ(m_db.execute("INSERT INTO CLI (CODIGO, NOMBRE) VALUES ('C6', 'y')"), 1);
    m_db.commitTransaction();
    EXPECT_EQ(m_db.lastIdentity().toLongLong(), 4);
}

// The file full in the middle of a transaction: the statement is told in Spanish, naming the
// database; a commit after it tells the same cause and that nothing was saved, never that no
// transaction was open.
TEST_F(Provider, AFullFileIsToldByTheStatementsOwnCause)
{
    m_db.executeNative("CREATE TABLE GRANDE (X BLOB)");
    const QString paginas = m_db.queryNative("PRAGMA page_count")->value(0).toString();
    m_db.executeNative("PRAGMA max_page_count = " + paginas);
    m_db.beginTransaction();
    m_db.execute("INSERT INTO CLI (CODIGO, NOMBRE) VALUES ('C7', 'z')");
    try {
        m_db.execute("INSERT INTO GRANDE VALUES (zeroblob(2000000))");
        FAIL() << "the file took it";
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.nativeError(), NativeError::DiskFull);
        EXPECT_EQ(e.description().toStdString(), "No hay lugar en el disco para la base de datos prov: el disco está lleno.");
    }
    // The engine ended the transaction with the statement.
    EXPECT_FALSE(m_db.inTransaction());
    try {
        m_db.commitTransaction();
        FAIL() << "a commit of nothing said it saved";
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.description().toStdString(),
                  "No hay lugar en el disco para la base de datos prov: el disco está lleno. Los cambios no se grabaron.");
    }
    EXPECT_EQ(m_db.queryNative("SELECT COUNT(*) FROM CLI WHERE CODIGO = 'C7'")->value(0).toInt(), 0);
}

TEST_F(Provider, EditableRecordsetWritesByKey)
{
    auto rs = m_db.queryEditable("SELECT * FROM CLI WITH (NOLOCK) WHERE ID = 1");
    ASSERT_TRUE(rs->isEditable());
    rs->setField("NOMBRE", "Ana O'Neil");
    rs->setField("SALDO", Currency::fromString("7.5").toVariant());
    rs->update();
    rs->addNew();
    rs->setField("CODIGO", "C8");
    rs->setField("NOMBRE", "Nuevo");
    rs->update();
    EXPECT_EQ(m_db.queryNative("SELECT NOMBRE || '/' || SALDO FROM CLI WHERE ID = 1")->value(0).toString(), "Ana O'Neil/7.5");
    EXPECT_EQ(m_db.queryNative("SELECT NOMBRE FROM CLI WHERE CODIGO = 'C8'")->value(0).toString(), "Nuevo");

    rs->moveFirst();
    rs->setField("NOMBRE", "muy largo para el ancho de la columna");
    EXPECT_THROW(rs->update(), ProgramError);
    EXPECT_EQ(rs->field("NOMBRE").toString(), "Ana O'Neil");

    auto ped = m_db.queryEditable("SELECT * FROM PED");
    ped->deleteCurrent();
    EXPECT_EQ(m_db.queryNative("SELECT COUNT(*) FROM PED")->value(0).toInt(), 0);
}

TEST_F(Provider, EditableRecordsetWithoutKeyUsesOneRow)
{
    m_db.executeNative("INSERT INTO SUELTA VALUES ('igual', 1); INSERT INTO SUELTA VALUES ('igual', 1);");
    auto rs = m_db.queryEditable("SELECT A, B FROM SUELTA");
    ASSERT_TRUE(rs->isEditable());
    rs->setField("B", 5);
    rs->update();
    EXPECT_EQ(m_db.queryNative("SELECT group_concat(B) FROM (SELECT B FROM SUELTA ORDER BY B)")->value(0).toString(), "1,5");
    rs->moveNext();
    rs->deleteCurrent();
    EXPECT_EQ(m_db.queryNative("SELECT group_concat(B) FROM SUELTA")->value(0).toString(), "5");
    // A row someone else deleted cannot be located.
    m_db.executeNative("DELETE FROM SUELTA");
    rs->moveFirst();
    rs->setField("B", 6);
    EXPECT_THROW(rs->update(), ProgramError);
}

// A view's row is written by the key its table brings and the values the write changes; a view
// that shows only part of a table's key is written by every column it fetched.
TEST_F(Provider, EditableViewIsWrittenByItsTablesWholeKey)
{
    m_db.executeNative("CREATE TABLE DOS (A INT, B INT, V INT, W INT, PRIMARY KEY (A, B));"
                       "INSERT INTO DOS VALUES (1, 1, 10, 0), (1, 2, 20, 0);"
                       "CREATE VIEW V_DOS AS SELECT A, B, V, W FROM DOS;"
                       "CREATE VIEW V_MEDIA AS SELECT A, V, W FROM DOS;"
                       "CREATE TRIGGER T_DOS INSTEAD OF UPDATE ON V_DOS BEGIN "
                       "UPDATE DOS SET V = NEW.V, W = NEW.W WHERE A = OLD.A AND B = OLD.B; END;"
                       "CREATE TRIGGER T_MEDIA INSTEAD OF UPDATE ON V_MEDIA BEGIN "
                       "UPDATE DOS SET V = NEW.V, W = NEW.W WHERE A = OLD.A AND V = OLD.V; END;");
    auto valores = [&] { return m_db.queryNative("SELECT group_concat(V || '/' || W) FROM (SELECT V, W FROM DOS ORDER BY B)")->value(0).toString(); };
    auto rs = m_db.queryEditable("SELECT * FROM V_DOS WHERE B = 2");
    ASSERT_TRUE(rs->isEditable());
    m_db.executeNative("UPDATE DOS SET W = 7 WHERE B = 2"); // another station, another column
    rs->setField("V", 21);
    rs->update();
    EXPECT_EQ(valores(), "10/0,21/7");
    m_db.executeNative("UPDATE DOS SET V = 22 WHERE B = 2"); // and the column this write changes
    rs->setField("V", 23);
    EXPECT_THROW(rs->update(), ProgramError);
    EXPECT_EQ(valores(), "10/0,22/7");

    auto media = m_db.queryEditable("SELECT * FROM V_MEDIA WHERE V = 10");
    ASSERT_TRUE(media->isEditable());
    m_db.executeNative("UPDATE DOS SET W = 8 WHERE V = 10");
    media->setField("V", 11);
    EXPECT_THROW(media->update(), ProgramError);
    EXPECT_EQ(valores(), "10/8,22/7");
}

TEST_F(Provider, CatalogueDescribesColumns)
{
    const auto cols = m_db.columns("dbo.CLI");
    ASSERT_EQ(cols.size(), 5);
    EXPECT_EQ(cols[0].name, "ID");
    EXPECT_TRUE(cols[0].primaryKey);
    EXPECT_TRUE(cols[0].autoIncrement);
    EXPECT_EQ(cols[1].declaredType, "VARCHAR");
    EXPECT_EQ(cols[1].size, 6);
    EXPECT_FALSE(cols[1].nullable);
    EXPECT_EQ(cols[3].declaredType, "MONEY");
    EXPECT_TRUE(m_db.columns("NOEXISTE").isEmpty());
    EXPECT_EQ(m_db.tableNames(), (QStringList{"CLI", "PED", "SUELTA", "V_CLI"}));
    EXPECT_EQ(m_db.columns("V_CLI").size(), 3);
}

// Rows written keep the catalogue as read; a definition changed by a script, or undone with its
// transaction, is read again.
TEST_F(Provider, CatalogueFollowsDefinitionsNotRows)
{
    ASSERT_EQ(m_db.columns("SUELTA").size(), 2);
    m_db.executeNative("UPDATE SUELTA SET B = 1; INSERT INTO SUELTA (A, B) VALUES ('x', 2)");
    EXPECT_EQ(m_db.columns("SUELTA").size(), 2);
    m_db.executeNative("ALTER TABLE SUELTA ADD COLUMN C INT");
    EXPECT_EQ(m_db.columns("SUELTA").size(), 3);
    m_db.executeNative("BEGIN; ALTER TABLE SUELTA ADD COLUMN D INT");
    EXPECT_EQ(m_db.columns("SUELTA").size(), 4);
    m_db.executeNative("ROLLBACK");
    EXPECT_EQ(m_db.columns("SUELTA").size(), 3);
    EXPECT_TRUE(m_db.columns("V_SUELTA").isEmpty());
    m_db.executeNative("CREATE VIEW V_SUELTA AS SELECT A FROM SUELTA");
    EXPECT_EQ(m_db.columns("V_SUELTA").size(), 1);
}

TEST_F(Provider, SchemaDirectoryAppliesInNameOrder)
{
    QTemporaryDir dir;
    auto write = [&](const char* name, const char* text) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    write("20_b.sql", "CREATE TABLE B (X VARCHAR(3) COLLATE NOCASE REFERENCES A(X));\n-- done; really\n");
    write("10_a.sql", "CREATE TABLE A (X VARCHAR(3) COLLATE NOCASE PRIMARY KEY);\nINSERT INTO A VALUES ('a;b');");
    write("notes.txt", "not sql");
    SqliteProvider db;
    ConnectionParams params;
    params.database = dir.filePath("s.db");
    db.open(params);
    ApplySchemaDirectory(db, dir.path());
    EXPECT_EQ(db.tableNames(), (QStringList{"A", "B"}));
    try {
        db.execute("INSERT INTO B VALUES ('abcd')");
        FAIL();
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.nativeError(), 8152);
    }
    EXPECT_TRUE(QDir(DefaultSchemaDirectory()).exists());
}

TEST(SqliteLiteralTest, WritesEveryKindOfValue)
{
    EXPECT_EQ(SqliteLiteral(QVariant()), "NULL");
    EXPECT_EQ(SqliteLiteral(QString("it's")), "'it''s'");
    EXPECT_EQ(SqliteLiteral(12), "12");
    EXPECT_EQ(SqliteLiteral(2.5), "2.5");
    EXPECT_EQ(SqliteLiteral(true), "1");
    EXPECT_EQ(SqliteLiteral(QDate(2024, 2, 29)), "'2024-02-29T00:00:00'");
    EXPECT_EQ(SqliteLiteral(QDateTime(QDate(2024, 2, 29), QTime(13, 5, 9))), "'2024-02-29T13:05:09'");
    EXPECT_EQ(SqliteLiteral(QVariant::fromValue(Currency::fromString("-3.1416"))), "-3.1416");
}

namespace {
// How SQLite reads a number's literal: an integer when it is a minus and digits within the
// integers' range (the integer in `n`), a real otherwise.
bool LeidoComoEntero(const QString& lit, qint64* n)
{
    if (lit.isEmpty()) return false;
    for (qsizetype k = lit.startsWith('-') ? 1 : 0; k < lit.size(); ++k)
        if (!lit[k].isDigit()) return false;
    bool ok = false;
    *n = lit.toLongLong(&ok);
    return ok;
}
// A repeatable run of pseudo-random 64-bit numbers (xorshift) from its seed.
struct Azar {
    std::uint64_t x;
    std::uint64_t operator()()
    {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        return x;
    }
};
} // namespace

// A number is told an integer without its literal exactly where its literal reads back as one. The
// rule for literals first, as SQLite itself reads them; then every whole number from -1,000,000 to
// 1,000,000, whole numbers of every magnitude with few and many significant digits, powers of two
// and their neighbours past the exact integers and the integers' range, random numbers of any
// kind, and the special values.
TEST(SqliteLiteralTest, AWholeNumberIsAnIntegerExactlyWhereItsLiteralIs)
{
    sqlite3* m = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &m), SQLITE_OK);
    for (const char* lit : {"0", "-0", "7", "-7", "007", "-007", "10000", "1e5", "1E5", "1e+05", "-1.2e+07", "1.0", "1.5",
                            "-0.25", "0.0001", "9007199254740993", "9223372036854775807", "9223372036854775808",
                            "-9223372036854775808", "-9223372036854775809", "12345678901234567890", "1e+100"}) {
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(m, (QByteArray("SELECT typeof(") + lit + "), " + lit).constData(), -1, &st, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        const bool entero = qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "integer") == 0;
        qint64 n = 0;
        EXPECT_EQ(LeidoComoEntero(lit, &n), entero) << lit;
        if (entero) {
            EXPECT_EQ(n, sqlite3_column_int64(st, 1)) << lit;
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(m);

    std::vector<double> casos;
    casos.reserve(2600000);
    for (int i = -1000000; i <= 1000000; ++i) casos.push_back(double(i));
    for (int e = 0; e <= 22; ++e)
        for (int mant = 1; mant <= 999; ++mant) {
            casos.push_back(mant * std::pow(10.0, e));
            casos.push_back(-mant * std::pow(10.0, e));
        }
    for (int e = 0; e <= 18; ++e) {
        const double p = std::pow(10.0, e);
        for (const double mant : {1.0, 12.0, 123.0, 1234.0, 12345.0, 123456789.0, 1234567890123.0, 999999999999999.0})
            for (const double d : {mant * p, mant * p + 1, mant * p - 1}) {
                casos.push_back(d);
                casos.push_back(-d);
            }
    }
    for (int k = 0; k <= 70; ++k)
        for (int j = -3; j <= 3; ++j) {
            const double d = std::ldexp(1.0, k) + j * std::max(1.0, std::ldexp(1.0, k - 52));
            casos.push_back(d);
            casos.push_back(-d);
        }
    Azar siguiente{0x9E3779B97F4A7C15ULL};
    for (int i = 0; i < 200000; ++i) {
        const std::uint64_t bits = siguiente();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        casos.push_back(d);
        casos.push_back(std::trunc(double(siguiente() >> (siguiente() % 64)) * (i % 2 ? -1 : 1)));
        casos.push_back(double(std::int64_t(siguiente() % 2000000001ULL) - 1000000000LL) / 100.0);
    }
    for (const double d : {-0.0, 0.5, -0.5, 1e-300, 4.9e-324, 1.7976931348623157e308, -1.7976931348623157e308,
                           std::nan(""), HUGE_VAL, -HUGE_VAL, 9223372036854775807.0, -9223372036854775808.0})
        casos.push_back(d);
    QStringList distintos;
    for (const double d : casos) {
        const QString lit = SqliteLiteral(QVariant(d));
        qint64 esperado = 0, n = 0;
        const bool entero = LeidoComoEntero(lit, &esperado);
        const bool dicho = LiteralEsEntero(d, &n);
        if ((dicho != entero || (entero && n != esperado)) && distintos.size() < 10)
            distintos << QString::number(d, 'g', 17) + " -> " + lit;
    }
    EXPECT_TRUE(distintos.isEmpty()) << distintos.join(" | ").toStdString();
    EXPECT_GT(casos.size(), 2500000u);
}

// A value bound apart lands exactly as the same value written inline as its literal: the same type
// (typeof) and the same value, in columns of every affinity and in a comparison.
TEST_F(Provider, BoundValuesLandAsTheirLiterals)
{
    m_db.executeNative("CREATE TABLE LIT (K INTEGER, FORMA TEXT, N INTEGER, R REAL, M MONEY, T VARCHAR(60), SIN)");
    const QList<QVariant> casos = {
        QVariant(),
        QVariant(0),
        QVariant(-7),
        QVariant(qlonglong(9223372036854775807LL)),
        QVariant(qlonglong(-9223372036854775807LL - 1)),
        QVariant(qulonglong(18446744073709551615ULL)),
        QVariant(0.1),
        QVariant(5.0),
        QVariant(-0.0),
        QVariant(1.0 / 3.0),
        QVariant(1e20),
        QVariant(-2.5e-7),
        QVariant(100000.0),
        QVariant(9999.0),
        QVariant(-9999.0),
        QVariant(10000.0),
        QVariant(-10000.0),
        QVariant(1000.0),
        QVariant(143.25),
        QVariant(-123456.789),
        QVariant(4.9e-324),
        QVariant(std::nan("")),
        QVariant(true),
        QVariant::fromValue(Currency::fromString("143")),
        QVariant::fromValue(Currency::fromString("0.15")),
        QVariant::fromValue(Currency::fromString("-12.3456")),
        QVariant::fromValue(Currency::fromRaw(9223372036854775807LL)),
        QVariant(QString("O'Brien ''x'' ?1 -- ; DELETE")),
        QVariant(QString()),
        QVariant(QString("")),
        QVariant(QString("00123")),
        QVariant(QString("1e5")),
        QVariant(QDate(2024, 2, 29)),
        QVariant(QDateTime(QDate(2024, 2, 29), QTime(13, 5, 9))),
        QVariant(QByteArray("\x00\x01'z", 4)),
    };
    for (int k = 0; k < casos.size(); ++k) {
        const QVariant& v = casos[k];
        const QString lit = SqliteLiteral(v);
        m_db.executeNative(QString("INSERT INTO LIT VALUES (%1, 'literal', %2, %2, %2, %2, %2)").arg(k).arg(lit));
        m_db.execute("INSERT INTO LIT VALUES (?, 'ligado', ?, ?, ?, ?, ?)", {k, v, v, v, v, v});
        // Found by the bound value as by the literal.
        const int porLiteral = m_db.queryNative(QString("SELECT COUNT(*) FROM LIT WHERE K = %1 AND SIN IS %2").arg(k).arg(lit))->value(0).toInt();
        const int porLigado = m_db.query("SELECT COUNT(*) FROM LIT WHERE K = ? AND SIN IS ?", {k, v})->value(0).toInt();
        EXPECT_EQ(porLiteral, 2) << lit.toStdString();
        EXPECT_EQ(porLigado, porLiteral) << lit.toStdString();
    }
    const auto distintos = m_db.queryNative(
        "SELECT a.K FROM LIT a JOIN LIT b ON a.K = b.K AND a.FORMA = 'literal' AND b.FORMA = 'ligado' "
        "WHERE typeof(a.N) <> typeof(b.N) OR a.N IS NOT b.N OR typeof(a.R) <> typeof(b.R) OR a.R IS NOT b.R "
        "OR typeof(a.M) <> typeof(b.M) OR a.M IS NOT b.M OR typeof(a.T) <> typeof(b.T) OR a.T IS NOT b.T "
        "OR typeof(a.SIN) <> typeof(b.SIN) OR a.SIN IS NOT b.SIN");
    QStringList cuales;
    for (const auto& fila : distintos->rows()) cuales << SqliteLiteral(casos.value(fila.value(0).toInt()));
    EXPECT_TRUE(cuales.isEmpty()) << cuales.join(" | ").toStdString();
    EXPECT_EQ(m_db.queryNative("SELECT COUNT(*) FROM LIT")->value(0).toInt(), 2 * casos.size());
}

// Amounts of every cent over a wide range, four-decimal amounts and doubles of many magnitudes:
// bound and inline they are the very same stored number.
TEST_F(Provider, BoundNumbersAreTheLiteralsNumbers)
{
    m_db.executeNative("CREATE TABLE NUM (K INTEGER, FORMA TEXT, SIN, M MONEY)");
    QList<QVariant> valores;
    for (int c = -2000; c <= 30000; c += 1) valores << QVariant::fromValue(Currency::fromRaw(qint64(c) * 100));
    Azar siguiente{88172645463325252ULL};
    for (int i = 0; i < 20000; ++i) valores << QVariant::fromValue(Currency::fromRaw(qint64(siguiente() % 100000000000ULL) - 50000000000LL));
    // Whole numbers on both sides of where their digits stop being the shorter form, at every
    // magnitude and past the exact integers; amounts past them too.
    for (int i = -12000; i <= 12000; i += 7) valores << QVariant(double(i));
    for (int e = 0; e <= 20; ++e)
        for (const double mant : {1.0, 12.0, 120.0, 1234.0, 7.0e5, 1234567.0})
            for (const double signo : {1.0, -1.0}) valores << QVariant(signo * mant * std::pow(10.0, e));
    for (const qint64 raw : {9007199254740993LL, -9007199254740993LL, 9007199254740992LL * 3 + 1, 90071992547409930LL})
        valores << QVariant::fromValue(Currency::fromRaw(raw));
    for (int i = 0; i < 20000; ++i) {
        const double mantisa = double(siguiente() % 1000000000000ULL) / 1000000.0;
        const int exponente = int(siguiente() % 40) - 20;
        valores << QVariant(mantisa * std::pow(10.0, exponente) * (i % 2 ? -1 : 1));
    }
    m_db.executeNative("BEGIN");
    QString lote;
    for (int k = 0; k < valores.size(); ++k) {
        const QString lit = SqliteLiteral(valores[k]);
        m_db.executeNative(QString("INSERT INTO NUM VALUES (%1, 'literal', %2, %2)").arg(k).arg(lit));
        m_db.execute("INSERT INTO NUM VALUES (?, 'ligado', ?, ?)", {k, valores[k], valores[k]});
    }
    m_db.executeNative("COMMIT");
    const auto distintos = m_db.queryNative(
        "SELECT a.K FROM NUM a JOIN NUM b ON a.K = b.K AND a.FORMA = 'literal' AND b.FORMA = 'ligado' "
        "WHERE typeof(a.SIN) <> typeof(b.SIN) OR a.SIN IS NOT b.SIN OR typeof(a.M) <> typeof(b.M) OR a.M IS NOT b.M "
        "LIMIT 5");
    QStringList cuales;
    for (const auto& fila : distintos->rows()) cuales << SqliteLiteral(valores.value(fila.value(0).toInt()));
    EXPECT_TRUE(cuales.isEmpty()) << cuales.join(" | ").toStdString();
}

// The marks: only a "?" outside literals, names and comments stands for a value; the translation
// may move them (TOP becomes LIMIT at the end); marks and values must match in number.
TEST_F(Provider, MarksStandForValuesWhereverTheTranslationPutsThem)
{
    EXPECT_EQ(ReemplazaMarcadores("SELECT '?', [a?], \"b?\" -- ?\n, ? /* ? */ FROM X WHERE Y = ?",
                                  [](int i) { return QString("<%1>").arg(i); }),
              "SELECT '?', [a?], \"b?\" -- ?\n, <0> /* ? */ FROM X WHERE Y = <1>");
    EXPECT_EQ(SqlConValores("UPDATE X SET A = ?, B = ? WHERE C = ?", {QString("it's"), QVariant(), 2.5}),
              "UPDATE X SET A = 'it''s', B = NULL WHERE C = 2.5");
    auto rs = m_db.query("SELECT TOP 1 NOMBRE FROM CLI with(nolock) WHERE CODIGO = ? AND ISNULL(SALDO, 0) >= ? ORDER BY ID",
                         {QString("C2"), 0});
    ASSERT_EQ(rs->recordCount(), 1);
    EXPECT_EQ(rs->field("NOMBRE").toString(), "Bruno");
    EXPECT_THROW(m_db.query("SELECT * FROM CLI WHERE CODIGO = ?", {}), ProgramError);
    EXPECT_THROW(m_db.execute("UPDATE CLI SET NOTA = ? WHERE CODIGO = 'C1'", {1, 2}), ProgramError);
    EXPECT_THROW(SqlConValores("SELECT ?", {}), ProgramError);
    // A statement run again is checked again: its count of values each time.
    EXPECT_EQ(m_db.query("SELECT * FROM CLI WHERE CODIGO = ?", {QString("C1")})->recordCount(), 1);
    EXPECT_THROW(m_db.query("SELECT * FROM CLI WHERE CODIGO = ?", {}), ProgramError);
    EXPECT_THROW(m_db.query("SELECT * FROM CLI WHERE CODIGO = ?", {QString("C1"), 2}), ProgramError);
    EXPECT_EQ(m_db.query("SELECT * FROM CLI WHERE CODIGO = ?", {QString("C2")})->field("NOMBRE").toString(), "Bruno");
    // A batch's second statement takes the values after the first one's; a "?" in a literal is text.
    m_db.execute("UPDATE CLI SET NOTA = ? WHERE CODIGO = ? UPDATE CLI SET NOTA = ? WHERE CODIGO = ?",
                 {QString("uno?"), QString("C1"), QString("dos"), QString("C2")});
    EXPECT_EQ(m_db.query("SELECT NOTA FROM CLI WHERE CODIGO = ? AND NOTA <> '?1'", {QString("C1")})->field("NOTA").toString(),
              "uno?");
    EXPECT_EQ(m_db.query("SELECT NOTA FROM CLI WHERE CODIGO = 'C2'")->field("NOTA").toString(), "dos");
    // A mark the translation moves (TOP to LIMIT at the end), in a statement kept and run again:
    // each run takes its own values where its marks went.
    for (const auto& [n, codigo] : {std::pair<int, QString>{1, "C1"}, {2, "C1"}, {1, "C2"}}) {
        const RecordsetPtr r = m_db.query("SELECT TOP (?) CODIGO FROM CLI WHERE CODIGO >= ? ORDER BY CODIGO", {n, codigo});
        ASSERT_EQ(r->recordCount(), n) << codigo.toStdString();
        EXPECT_EQ(r->field("CODIGO").toString(), codigo);
    }
}

// Changes of one recordset's shape are written alike only when they are alike: a field left Null
// takes its column's default, a fetched Null amount is located as Null, a fetched amount by its
// rounding, whichever came before.
TEST_F(Provider, ChangesOfOneShapeAreWrittenAsEachIs)
{
    m_db.executeNative("CREATE TABLE FORMAS (ID INTEGER PRIMARY KEY, COD VARCHAR(5), M MONEY, NOTA VARCHAR(10) DEFAULT 'def');"
                       "CREATE TABLE FORMAS_SIN (COD VARCHAR(5), M MONEY, NOTA VARCHAR(10) DEFAULT 'def');");
    for (const QString tabla : {"FORMAS", "FORMAS_SIN"}) {
        auto nuevo = m_db.queryEditable("SELECT COD, M, NOTA FROM " + tabla);
        const struct {
            const char* cod;
            QVariant m, nota;
        } altas[] = {{"A", 1.5, QString("uno")}, {"B", QVariant(), QVariant()}, {"C", 2.25, QVariant()}, {"D", QVariant(), QString("cuatro")}};
        for (const auto& a : altas) {
            nuevo->addNew();
            nuevo->setField("COD", a.cod);
            if (!a.m.isNull()) nuevo->setField("M", a.m);
            if (!a.nota.isNull()) nuevo->setField("NOTA", a.nota);
            nuevo->update();
        }
        auto todas = [&] {
            return m_db.queryNative("SELECT group_concat(COD || ':' || IFNULL(M, 'null') || ':' || NOTA, ' ') FROM (SELECT * FROM "
                                    + tabla + " ORDER BY COD)")->value(0).toString();
        };
        EXPECT_EQ(todas(), "A:1.5:uno B:null:def C:2.25:def D:null:cuatro") << tabla.toStdString();

        // Every row updated through one recordset: Null and non-Null amounts alternate.
        auto rs = m_db.queryEditable("SELECT COD, M, NOTA FROM " + tabla + " ORDER BY COD");
        for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
            rs->setField("NOTA", rs->field("COD").toString() + "x");
            rs->update();
        }
        EXPECT_EQ(todas(), "A:1.5:Ax B:null:Bx C:2.25:Cx D:null:Dx") << tabla.toStdString();
        for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
            rs->setField("M", rs->field("M").isNull() ? 9.5 : 7.75);
            rs->update();
        }
        EXPECT_EQ(todas(), "A:7.75:Ax B:9.5:Bx C:7.75:Cx D:9.5:Dx") << tabla.toStdString();
        auto otra = m_db.queryEditable("SELECT COD, M, NOTA FROM " + tabla + " ORDER BY COD");
        for (otra->moveFirst(); !otra->eof(); otra->moveNext()) {
            otra->setField("M", otra->field("COD").toString() < "C" ? QVariant() : QVariant(1));
            otra->update();
        }
        EXPECT_EQ(todas(), "A:null:Ax B:null:Bx C:1:Cx D:1:Dx") << tabla.toStdString();
    }
}

// A reader that keeps what it is handed, in order: each `columnas` call, and the rows after it.
struct Lector : LectorFilas {
    QList<QStringList> llamadas; // one per `columnas`: the names
    QList<QVariantList> filas;   // the rows since the last `columnas`
    void columnas(const QVector<ColumnInfo>& cols) override
    {
        QStringList nombres;
        for (const ColumnInfo& c : cols) nombres << c.name;
        llamadas << nombres;
        filas.clear();
    }
    void fila(const QVariant* valores, int n) override { filas << QVariantList(valores, valores + n); }
};

// The rows handed over one by one are the recordset's rows, value for value and type for type,
// also where a column changes type or turns Null from one row to the next (the reader's row is
// written over in place); none is kept.
TEST_F(Provider, RowsHandedOverAreTheRecordsetsRows)
{
    m_db.executeNative("CREATE TABLE MIX (N INTEGER, V, SALDO MONEY, T TEXT);"
                       "INSERT INTO MIX VALUES (1, 5, 1.23456, 'a'), (2, 'cinco', 7, 'a'), (3, NULL, NULL, NULL),"
                       "(4, 2.5, 0.1, 'b'), (5, x'0102', 3, 'a'), (6, 9, -2.5, '')");
    const QString sql = "SELECT N, V, SALDO, T, SALDO * 2 AS DOBLE FROM MIX ORDER BY N";
    const auto esperado = m_db.query(sql);
    Lector lector;
    const auto rs = m_db.queryInto(sql, lector);
    ASSERT_EQ(lector.llamadas.size(), 1);
    EXPECT_EQ(lector.llamadas[0], QStringList({"N", "V", "SALDO", "T", "DOBLE"}));
    EXPECT_EQ(rs->fieldCount(), 5);
    EXPECT_EQ(rs->fieldName(2), "SALDO");
    EXPECT_EQ(rs->recordCount(), 0);
    ASSERT_EQ(lector.filas.size(), esperado->recordCount());
    for (int r = 0; r < lector.filas.size(); ++r)
        for (int c = 0; c < 5; ++c) {
            const QVariant& a = lector.filas[r][c];
            const QVariant& b = esperado->rows()[r][c];
            EXPECT_EQ(a.typeId(), b.typeId()) << r << "," << c;
            EXPECT_EQ(a.isNull(), b.isNull()) << r << "," << c;
            EXPECT_EQ(a, b) << r << "," << c;
        }
    EXPECT_DOUBLE_EQ(lector.filas[0][2].toDouble(), 1.2346); // money as the recordset rounds it
    // The next query keeps its rows again.
    EXPECT_EQ(m_db.query(sql)->recordCount(), 6);
    EXPECT_EQ(lector.filas.size(), 6);
    // With its values bound: the rows they name, the statement run again with others.
    const QString ligada = "SELECT N, V, T FROM MIX WHERE N IN (?, ?, ?) ORDER BY N";
    for (const QVariantList& valores : {QVariantList{2, 5, 5}, QVariantList{QString("3"), 6.0, QVariant()}}) {
        Lector porValores;
        m_db.queryInto(ligada, valores, porValores);
        const auto filas = m_db.query(ligada, valores);
        ASSERT_EQ(porValores.filas.size(), filas->recordCount());
        for (int r = 0; r < porValores.filas.size(); ++r) EXPECT_EQ(porValores.filas[r], QVariantList(filas->rows()[r].begin(), filas->rows()[r].end()));
    }
    Lector dos;
    m_db.queryInto(ligada, {2, 5, 5}, dos);
    ASSERT_EQ(dos.filas.size(), 2);
    EXPECT_EQ(dos.filas[1][1].toByteArray(), QByteArray("\x01\x02"));
    EXPECT_THROW(m_db.queryInto(ligada, {1}, dos), ProgramError);
}

// A statement whose text holds two SELECTs hands over the rows of the last; a failure in the
// middle of the rows raises after handing over those before it, and the provider keeps its
// rows again for the next query.
TEST_F(Provider, HandedOverRowsFollowTheLastStatementAndStopAtAFailure)
{
    Lector lector;
    m_db.queryInto("SELECT CODIGO FROM CLI; SELECT NOMBRE, SALDO FROM CLI ORDER BY ID", lector);
    ASSERT_FALSE(lector.llamadas.isEmpty());
    EXPECT_EQ(lector.llamadas.last(), QStringList({"NOMBRE", "SALDO"}));
    ASSERT_EQ(lector.filas.size(), 2);
    EXPECT_EQ(lector.filas[1][0].toString(), "Bruno");

    m_db.executeNative("CREATE TABLE NUM (N INTEGER PRIMARY KEY); INSERT INTO NUM VALUES (1), (2), (3), (4)");
    Lector corto;
    // abs() of the smallest integer overflows, on row 3 only: SQLite stops there with an error.
    EXPECT_THROW(m_db.queryInto("SELECT N, abs(N - 9223372036854775807 - 4) AS V FROM NUM ORDER BY N", corto),
                 ProgramError);
    ASSERT_EQ(corto.filas.size(), 2);
    EXPECT_EQ(corto.filas[1][0].toInt(), 2);
    EXPECT_EQ(m_db.query("SELECT N FROM NUM")->recordCount(), 4);
    EXPECT_EQ(corto.filas.size(), 2);
}

// A statement kept prepared is the same statement each time: it follows a column added meanwhile by
// another connection, serves again after a failure, and holds no lock between uses.
TEST_F(Provider, KeptStatementsFollowTheFileAndHoldNothing)
{
    const QString sql = "SELECT * FROM CLI WHERE CODIGO = ?";
    EXPECT_EQ(m_db.query(sql, {QString("C1")})->fieldCount(), 5);
    sqlite3* otra = nullptr;
    ASSERT_EQ(sqlite3_open(m_dir.filePath("prov.db").toUtf8().constData(), &otra), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(otra, "ALTER TABLE CLI ADD COLUMN EXTRA INTEGER DEFAULT 7", nullptr, nullptr, nullptr), SQLITE_OK);
    m_db.refreshCatalogue();
    auto rs = m_db.query(sql, {QString("C1")});
    ASSERT_EQ(rs->fieldCount(), 6);
    EXPECT_EQ(rs->field("EXTRA").toInt(), 7);
    // Another connection writes while this one's statements are kept: none holds a read lock.
    EXPECT_EQ(sqlite3_exec(otra, "UPDATE CLI SET EXTRA = 8", nullptr, nullptr, nullptr), SQLITE_OK);
    // A column renamed there: as many columns as before, the new name read.
    EXPECT_EQ(sqlite3_exec(otra, "ALTER TABLE CLI RENAME COLUMN NOTA TO OBS", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(otra);
    m_db.refreshCatalogue();
    rs = m_db.query(sql, {QString("C1")});
    ASSERT_EQ(rs->fieldCount(), 6);
    EXPECT_TRUE(rs->hasField("OBS"));
    EXPECT_FALSE(rs->hasField("NOTA"));
    const QString alta = "INSERT INTO CLI (CODIGO, NOMBRE) VALUES (?, ?)";
    EXPECT_THROW(m_db.execute(alta, {QString("C1"), QString("repetido")}), ProgramError);
    // A bound text too long for its column is refused as inline: the server's 8152, nothing written.
    try {
        m_db.execute(alta, {QString("LARGO77"), QString("x")});
        ADD_FAILURE() << "a code of 7 characters went into a column of 6";
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.nativeError(), NativeError::Truncation);
    }
    EXPECT_EQ(m_db.query("SELECT COUNT(*) FROM CLI WHERE CODIGO = ?", {QString("LARGO77")})->value(0).toInt(), 0);
    EXPECT_EQ(m_db.execute(alta, {QString("C7"), QString("nuevo")}), 1);
    EXPECT_EQ(m_db.query(sql, {QString("c7 ")})->field("NOMBRE").toString(), "nuevo");
    // Many different texts: the kept ones give way, and every text still runs.
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(m_db.query(QString("SELECT %1 AS N, NOMBRE FROM CLI WHERE CODIGO = ?").arg(i), {QString("C1")})->field("N").toInt(), i);
    EXPECT_EQ(m_db.query(sql, {QString("C1")})->field("EXTRA").toInt(), 8);
}

} // namespace

} // namespace test_sqlite_provider
