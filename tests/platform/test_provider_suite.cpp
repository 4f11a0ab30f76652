// The behaviour both database providers owe the program, run on each: the embedded SQLite
// provider and the ODBC provider reaching the same kind of database through the SQLite ODBC driver.

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "ConteoSentencias.h"
#include "Currency.h"
#include "DbProvider.h"
#include "OdbcBatch.h"
#include "OdbcConnectionString.h"
#include "OdbcProvider.h"
#include "ProgramError.h"
#include "Quoting.h"
#include "SqliteProvider.h"
#include "SqliteSchema.h"

namespace test_provider_suite {

namespace {

// Each table serves certain tests. Prov_Articulo has a generated Id and a unique code, for
// identities and unique keys; Prov_Rubro has a text primary key and a required name; Prov_Stock
// has the foreign key. NOCASE makes the texts compare without regard to case, and Alta, being
// TEXT, has no width, so it can take a long text.
const char* kFixture = R"(
CREATE TABLE Prov_Articulo (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Codigo VARCHAR(20) COLLATE NOCASE NOT NULL UNIQUE,
    Descripcion VARCHAR(100) COLLATE NOCASE,
    Cantidad INTEGER,
    Precio REAL,
    Alta TEXT);
CREATE TABLE Prov_Rubro (
    Rubro VARCHAR(10) COLLATE NOCASE PRIMARY KEY,
    Nombre VARCHAR(30) COLLATE NOCASE NOT NULL);
CREATE TABLE Prov_Stock (
    IdStock INTEGER PRIMARY KEY,
    IdArticulo INTEGER NOT NULL REFERENCES Prov_Articulo(Id),
    Cantidad INTEGER);
)";

// The fixture tables (with the width checks every database file carries) go into the file before
// the provider under test opens it.
void BuildFixture(const QString& path)
{
    SqliteProvider native;
    ConnectionParams params;
    params.database = path;
    native.open(params);
    native.executeNative(QString::fromUtf8(kFixture));
    // Has to come after the tables exist. SQLite itself does not enforce the width of a
    // VARCHAR(10), so the truncation case further down depends on these checks.
    CreateWidthChecks(native);
    // Closed here so that the provider under test opens the file with no other connection on it.
    native.close();
}

// Looks for the exact name, case included, that SetUp passes on as the driver.
bool OdbcDriverInstalled()
{
    return OdbcProvider::InstalledDrivers().contains(QStringLiteral("SQLite3"));
}

// Runs every test once per provider, on a database file of its own in a new temporary folder, so
// no test sees another's rows. GetParam() is "SQLite" or "ODBC" and decides which provider SetUp
// opens; the tests speak to it through db alone and branch on the name just where the two are set
// up or counted differently.
class ProviderSuite : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        const QString path = m_dir.filePath(QStringLiteral("suite.db"));
        BuildFixture(path);
        // A fatal failure inside a helper returns from the helper only, so SetUp has to ask before
        // going on.
        if (HasFatalFailure()) return;
        ConnectionParams params;
        params.database = path;
        if (GetParam() == "ODBC") {
            if (!OdbcDriverInstalled()) {
                // On a build server a missing driver is a failure; a skip there would let the ODBC
                // half of the suite drop out unnoticed. On a developer's machine it is just
                // skipped.
                if (qEnvironmentVariableIsSet("CI"))
                    FAIL() << "The ODBC driver \"SQLite3\" is not registered in odbcinst.ini";
                GTEST_SKIP() << "The ODBC driver \"SQLite3\" is not installed";
            }
            // For SQLite the kind stays at its default; CreateProvider chooses the provider from
            // these parameters.
            params.kind = ConnectionParams::Kind::Odbc;
            params.driver = QStringLiteral("SQLite3");
        }
        db = CreateProvider(params);
        ASSERT_TRUE(db && db->isOpen());
    }

    // A query without rows and a NULL in the first field both give a null QVariant, so a test that
    // must tell them apart has to look at the recordset itself.
    QVariant scalar(const QString& sql)
    {
        const RecordsetPtr rs = db->query(sql);
        return rs->eof() ? QVariant() : rs->value(0);
    }
    int count(const QString& table) { return scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt(); }

    // The error a statement raises (a ProgramError with number 0 when it raises none).
    ProgramError errorOf(const QString& sql)
    {
        // Catches ProgramError alone; an exception of another type goes through and fails the
        // test.
        try {
            db->execute(sql);
        } catch (const ProgramError& e) {
            return e;
        }
        return ProgramError();
    }

    // Declared before db, and members are destroyed in reverse order, so the connection is
    // released before the folder with its file is deleted.
    QTemporaryDir m_dir;
    DbProviderPtr db;
};

TEST_P(ProviderSuite, OpensOnTheSqliteTarget)
{
    EXPECT_TRUE(db->targetIsSqlite());
    const QStringList tables = db->tableNames();
    for (const char* t : {"Prov_Articulo", "Prov_Rubro", "Prov_Stock"})
        EXPECT_TRUE(tables.contains(QLatin1String(t), Qt::CaseInsensitive)) << t;
    // SQLite creates this table by itself because Prov_Articulo uses AUTOINCREMENT; it is not one
    // of the program's tables and must stay out of the list.
    EXPECT_FALSE(tables.contains(QStringLiteral("sqlite_sequence")));
}

TEST_P(ProviderSuite, TextsRoundTripUnchanged)
{
    // Each text carries something that code splitting or translating SQL could take for syntax:
    // doubled quotes, line breaks, a comment mark, a semicolon before a DELETE, brackets. Inside a
    // literal they are all plain characters.
    const QStringList texts = {QStringLiteral("O'Higgins ''doble''"), QStringLiteral("linea 1\nlinea 2\r\nfin"),
                               QStringLiteral("a -- no es comentario"), QStringLiteral("x; DELETE FROM Prov_Articulo"),
                               QStringLiteral("Ñandú ÁÉÍÓÚ ü ç €"), QStringLiteral("/* * */ [corchete] \"comillas\""),
                               QString(QLatin1String(""))};
    for (int i = 0; i < texts.size(); ++i)
        db->execute(QStringLiteral("INSERT INTO Prov_Articulo (Codigo, Descripcion) VALUES (%1, %2)")
                        .arg(SqlQuote(QStringLiteral("T%1").arg(i)), SqlQuote(texts[i])));
    // Ids grow in the order of insertion, so row i holds texts[i].
    const RecordsetPtr rs = db->query(QStringLiteral("SELECT Codigo, Descripcion FROM Prov_Articulo ORDER BY Id"));
    ASSERT_EQ(rs->recordCount(), texts.size());
    for (int i = 0; i < texts.size(); ++i, rs->moveNext()) {
        EXPECT_EQ(rs->field(QStringLiteral("descripcion")).toString(), texts[i]) << i;
        // toString() would hide a value delivered in another type, so the type is checked apart.
        EXPECT_EQ(rs->field(QStringLiteral("descripcion")).metaType().id(), QMetaType::QString) << i;
    }
    // A long text comes back whole, its accents intact where the driver hands it over in pieces.
    const QString longText = QString(7000, QChar(0x00F1)) + QStringLiteral("fin");
    // 7000 times ñ plus "fin" is 7003 characters but 14003 bytes in UTF-8, where ñ takes two, so a
    // piece may end in the middle of a letter. Alta takes it because Descripcion is limited to
    // 100.
    db->execute(QStringLiteral("UPDATE Prov_Articulo SET Alta = %1 WHERE Codigo = 'T0'").arg(SqlQuote(longText)));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Alta FROM Prov_Articulo WHERE Codigo = 'T0'")).toString(), longText);
    // Accented text is found again through a literal as well.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Codigo FROM Prov_Articulo WHERE Descripcion = %1").arg(SqlQuote(texts[4])))
                  .toString(),
              QStringLiteral("T4"));
}

// Values passed apart from the statement land and are found as their literals would be, whether
// the provider binds them or writes them in: texts with quotes and marks, numbers, money, NULL; an
// editable recordset opened with values writes back its row.
TEST_P(ProviderSuite, ValuesApartLandAsLiterals)
{
    // The question marks belong to the value, bare, quoted and in brackets; a provider that writes
    // values into the statement must not fill them in as markers.
    const QString texto = QStringLiteral("O'Higgins ? '?' [x?]");
    EXPECT_EQ(db->execute(QStringLiteral("INSERT INTO Prov_Articulo (Codigo, Descripcion, Cantidad, Precio, Alta) "
                                         "VALUES (?, ?, ?, ?, ?)"),
                          {QStringLiteral("V1"), texto, 7, QVariant::fromValue(Currency::fromString("12.5")), QVariant()}),
              1);
    // Only the two bare marks are places for values; the quoted '?' = '?' is a comparison of
    // literals and takes none. TOP 1 is SQL Server syntax, which has to work on the SQLite target
    // too.
    const RecordsetPtr rs = db->query(QStringLiteral("SELECT TOP 1 Descripcion, Cantidad, Precio, Alta FROM Prov_Articulo "
                                                     "WHERE Codigo = ? AND Descripcion = ? AND '?' = '?'"),
                                      {QStringLiteral("V1"), texto});
    ASSERT_EQ(rs->recordCount(), 1);
    EXPECT_EQ(rs->field(QStringLiteral("Descripcion")).toString(), texto);
    EXPECT_EQ(rs->field(QStringLiteral("Cantidad")).toInt(), 7);
    EXPECT_EQ(Currency::fromVariant(rs->field(QStringLiteral("Precio"))), Currency::fromString("12.5"));
    EXPECT_TRUE(rs->field(QStringLiteral("Alta")).isNull());
    const RecordsetPtr e = db->queryEditable(QStringLiteral("SELECT * FROM Prov_Articulo WHERE Codigo = ?"), {QStringLiteral("V1")});
    ASSERT_TRUE(e->isEditable());
    e->setField(QStringLiteral("Cantidad"), 8);
    e->update();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Cantidad FROM Prov_Articulo WHERE Codigo = 'V1'")).toInt(), 8);
    // One mark and no value must raise instead of running with something assumed in its place.
    EXPECT_THROW(db->query(QStringLiteral("SELECT * FROM Prov_Articulo WHERE Codigo = ?"), {}), ProgramError);
}

TEST_P(ProviderSuite, NumbersMoneyDatesAndNullsRoundTrip)
{
    // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold. Had it passed
    // through one on the way, it would come back ending in 992.
    db->execute(QStringLiteral("INSERT INTO Prov_Articulo (Codigo, Cantidad, Precio, Alta) "
                               "VALUES ('A1', 9007199254740993, 1234.5678, '2024-02-29T13:45:10')"));
    db->execute(QStringLiteral("INSERT INTO Prov_Articulo (Codigo, Cantidad, Precio, Alta) VALUES ('A2', NULL, NULL, NULL)"));
    db->execute(QStringLiteral("INSERT INTO Prov_Articulo (Codigo, Cantidad, Precio) VALUES ('A3', -7, -0.0001)"));
    const RecordsetPtr rs =
        db->query(QStringLiteral("SELECT Codigo, Cantidad, Precio, Alta, Descripcion FROM Prov_Articulo ORDER BY Codigo"));
    ASSERT_EQ(rs->recordCount(), 3);
    EXPECT_EQ(rs->field("Cantidad").metaType().id(), QMetaType::LongLong);
    EXPECT_EQ(rs->field("Cantidad").toLongLong(), 9007199254740993LL);
    EXPECT_EQ(rs->field("Precio").metaType().id(), QMetaType::Double);
    // The column is REAL, so the amount arrives as a double; going through Currency settles it at
    // four decimals before comparing.
    EXPECT_EQ(Currency::fromVariant(rs->field("Precio")).toString(4), QStringLiteral("1234.5678"));
    EXPECT_EQ(rs->field("Alta").toString(), QStringLiteral("2024-02-29T13:45:10"));
    EXPECT_TRUE(rs->field("Descripcion").isNull());
    rs->moveNext();
    // NULL must stay null in each kind of column, INTEGER, REAL, TEXT and VARCHAR, and not turn
    // into 0 or an empty text.
    for (const char* f : {"Cantidad", "Precio", "Alta", "Descripcion"}) EXPECT_TRUE(rs->field(f).isNull()) << f;
    rs->moveNext();
    EXPECT_EQ(rs->field("Cantidad").toLongLong(), -7);
    EXPECT_EQ(Currency::fromVariant(rs->field("Precio")).toString(4), QStringLiteral("-0.0001"));

    // The columns say what the table declares.
    const auto& cols = rs->columns();
    ASSERT_EQ(cols.size(), 5);
    // The declaration is taken apart: VARCHAR(20) gives the type "VARCHAR" and, separately, the
    // size 20.
    EXPECT_EQ(cols[0].declaredType, QStringLiteral("VARCHAR"));
    EXPECT_EQ(cols[0].size, 20);
    EXPECT_EQ(cols[1].declaredType, QStringLiteral("INTEGER"));
    EXPECT_EQ(cols[2].declaredType, QStringLiteral("REAL"));
    EXPECT_EQ(cols[3].declaredType, QStringLiteral("TEXT"));
}

TEST_P(ProviderSuite, EmptyResultKeepsItsColumns)
{
    const RecordsetPtr rs = db->query(QStringLiteral("SELECT Id, Codigo FROM Prov_Articulo WHERE Id < 0"));
    EXPECT_EQ(rs->fieldCount(), 2);
    EXPECT_EQ(rs->recordCount(), 0);
    EXPECT_TRUE(rs->eof());
    // Fields are numbered from 0 and found without regard to case, even when there is no row to
    // read them from.
    EXPECT_EQ(rs->fieldIndex(QStringLiteral("CODIGO")), 1);
}

TEST_P(ProviderSuite, CatalogueDescribesColumnsAndKeys)
{
    // Asked in lower case although the table was created as Prov_Articulo.
    const QList<ColumnInfo> cols = db->columns(QStringLiteral("prov_articulo"));
    ASSERT_EQ(cols.size(), 6);
    EXPECT_EQ(cols[0].name, QStringLiteral("Id"));
    EXPECT_TRUE(cols[0].primaryKey);
    EXPECT_TRUE(cols[0].autoIncrement);
    EXPECT_EQ(cols[1].name, QStringLiteral("Codigo"));
    EXPECT_EQ(cols[1].declaredType, QStringLiteral("VARCHAR"));
    EXPECT_EQ(cols[1].size, 20);
    EXPECT_FALSE(cols[1].primaryKey);
    // An unknown table gives an empty list, not an error.
    EXPECT_TRUE(db->columns(QStringLiteral("Prov_Nada")).isEmpty());
    // A query's columns carry the same flags.
    const RecordsetPtr rs = db->query(QStringLiteral("SELECT Id, Codigo, Descripcion FROM Prov_Articulo"));
    EXPECT_TRUE(rs->columns()[0].primaryKey);
    EXPECT_TRUE(rs->columns()[0].autoIncrement);
    EXPECT_FALSE(rs->columns()[1].nullable);
    EXPECT_TRUE(rs->columns()[2].nullable);
    // '_' is no wildcard: a name differing there is another table.
    EXPECT_TRUE(db->columns(QStringLiteral("ProvXArticulo")).isEmpty());
}

TEST_P(ProviderSuite, UnopenableDatabaseIsALostConnection)
{
    ConnectionParams params;
    params.kind = GetParam() == "ODBC" ? ConnectionParams::Kind::Odbc : ConnectionParams::Kind::Sqlite;
    params.driver = QStringLiteral("SQLite3");
    // SQLite would create a missing file, but not a missing folder, so a path through such a
    // folder is what makes the open fail.
    params.database = m_dir.filePath(QStringLiteral("no/such/folder/x.db"));
    try {
        CreateProvider(params);
        FAIL() << "opened a database in a folder that does not exist";
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.nativeError(), NativeError::ConnectionLost);
    }
}

TEST_P(ProviderSuite, QueryBatchGivesTheRowsOfItsSelect)
{
    // Two statements in one text with no separator between them. The recordset must be the
    // SELECT's, and the row in it shows that the INSERT ran first.
    const RecordsetPtr rs = db->query(QStringLiteral(
        "INSERT INTO Prov_Rubro (Rubro, Nombre) VALUES ('Q1', 'Uno') SELECT Rubro, Nombre FROM Prov_Rubro"));
    ASSERT_EQ(rs->recordCount(), 1);
    EXPECT_EQ(rs->field("Nombre").toString(), QStringLiteral("Uno"));
}

TEST_P(ProviderSuite, RowsAffectedAreSummedOverTheBatch)
{
    // The statements are parted by a line break or a mere space, without semicolons. Each adds one
    // row, 1 + 1 + 1 = 3; reporting the last one alone would give 1.
    EXPECT_EQ(db->execute(QStringLiteral("INSERT INTO Prov_Articulo (Codigo, Cantidad) VALUES ('B1', 1)\n"
                                         "INSERT INTO Prov_Articulo (Codigo, Cantidad) VALUES ('B2', 2) "
                                         "INSERT INTO Prov_Articulo (Codigo, Cantidad) VALUES ('B3', 3)")),
              3);
    // Cantidad is 1, 2 and 3 at this point, so B2 and B3 match.
    EXPECT_EQ(db->execute(QStringLiteral("UPDATE Prov_Articulo SET Cantidad = Cantidad + 1 WHERE Cantidad >= 2")), 2);
    EXPECT_EQ(db->execute(QStringLiteral("DELETE FROM Prov_Articulo WHERE Codigo = 'nada'")), 0);
}

// One faulty statement and the error it must raise. The number is the same for both providers, so
// callers can react to it without knowing which one is in use.
struct ErrorCase {
    const char* name;
    const char* sql;
    long native;
    const char* wording; // part of the server's wording the description carries
};

TEST_P(ProviderSuite, ErrorsCarryTheServerNumbers)
{
    db->execute(QStringLiteral("INSERT INTO Prov_Articulo (Codigo) VALUES ('E1')"));
    db->execute(QStringLiteral("INSERT INTO Prov_Rubro (Rubro, Nombre) VALUES ('R1', 'Uno')"));
    // Primary and unique keys share one number and are told apart by the wording. The truncation
    // case puts the 12 characters of 'R12345678901' into a VARCHAR(10), and the foreign key case
    // names article 999, which does not exist.
    const ErrorCase cases[] = {
        {"primary key", "INSERT INTO Prov_Rubro (Rubro, Nombre) VALUES ('R1', 'Otra vez')", NativeError::UniqueKey,
         "PRIMARY KEY"},
        {"unique key", "INSERT INTO Prov_Articulo (Codigo) VALUES ('E1')", NativeError::UniqueKey, "duplicate key"},
        {"not null", "INSERT INTO Prov_Rubro (Rubro) VALUES ('R2')", NativeError::NotNull, "NULL"},
        {"invalid column", "SELECT NoExiste FROM Prov_Articulo", NativeError::InvalidColumn, "Invalid column name"},
        {"invalid object", "SELECT * FROM Prov_NoExiste", NativeError::InvalidObject, "Invalid object name"},
        {"foreign key", "INSERT INTO Prov_Stock (IdArticulo, Cantidad) VALUES (999, 1)", NativeError::ForeignKey,
         "FOREIGN KEY"},
        {"truncation", "INSERT INTO Prov_Rubro (Rubro, Nombre) VALUES ('R12345678901', 'Largo')", NativeError::Truncation,
         "would be truncated"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramError e = errorOf(QString::fromUtf8(c.sql));
        EXPECT_EQ(e.number(), ErrNumber::ProviderFailure);
        EXPECT_EQ(e.nativeError(), c.native);
        EXPECT_TRUE(e.description().contains(QLatin1String(c.wording))) << e.description().toStdString();
        // The error is left in the provider's list as well as thrown, and the first entry must
        // agree with the exception.
        ASSERT_FALSE(db->errors().isEmpty());
        EXPECT_EQ(db->errors().first().nativeError, c.native);
        EXPECT_EQ(db->errors().first().description, e.description());
    }
    // No refused statement left a row: Prov_Stock is still empty and Prov_Rubro holds just the R1
    // put in above.
    EXPECT_EQ(count(QStringLiteral("Prov_Stock")), 0);
    EXPECT_EQ(count(QStringLiteral("Prov_Rubro")), 1);
}

TEST_P(ProviderSuite, ScriptFailingInItsThirdStatementLeavesNothing)
{
    // The first INSERT stores the words COMMIT TRANSACTION as a text; taken for a statement, they
    // would end the transaction early and the rows before the fault would stay. The second INSERT
    // repeats the key S1 and fails.
    const QString script = QStringLiteral(
        "BEGIN TRANSACTION\n"
        "INSERT INTO Prov_Articulo (Codigo, Descripcion) VALUES ('S1', 'COMMIT TRANSACTION')\n"
        "UPDATE Prov_Articulo SET Cantidad = 5 WHERE Codigo = 'S1'\n"
        "INSERT INTO Prov_Articulo (Codigo) VALUES ('S1')\n"
        "COMMIT TRANSACTION");
    // The batch began the transaction itself, so its failure must also undo it; otherwise the
    // connection would stay inside a transaction nobody knows of.
    EXPECT_EQ(errorOf(script).nativeError(), NativeError::UniqueKey);
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(count(QStringLiteral("Prov_Articulo")), 0);

    // The same script without the fault lands whole.
    QString good = script;
    // Changes the second INSERT alone: in the first one 'S1' is followed by a comma, not by the
    // closing bracket.
    good.replace(QStringLiteral("VALUES ('S1')\n"), QStringLiteral("VALUES ('S2')\n"));
    // Two inserts and one update make 3; BEGIN and COMMIT add nothing to the sum.
    EXPECT_EQ(db->execute(good), 3);
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(count(QStringLiteral("Prov_Articulo")), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Descripcion FROM Prov_Articulo WHERE Codigo = 'S1'")).toString(),
              QStringLiteral("COMMIT TRANSACTION"));
}

TEST_P(ProviderSuite, BeginCommitAndRollback)
{
    db->beginTransaction();
    EXPECT_TRUE(db->inTransaction());
    db->execute(QStringLiteral("INSERT INTO Prov_Rubro (Rubro, Nombre) VALUES ('X1', 'Deshecho')"));
    db->rollbackTransaction();
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(count(QStringLiteral("Prov_Rubro")), 0);

    db->beginTransaction();
    db->execute(QStringLiteral("INSERT INTO Prov_Rubro (Rubro, Nombre) VALUES ('X2', 'Hecho')"));
    db->commitTransaction();
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(count(QStringLiteral("Prov_Rubro")), 1);

    // A failure inside a transaction the caller opened leaves the caller to decide.
    db->beginTransaction();
    db->execute(QStringLiteral("INSERT INTO Prov_Rubro (Rubro, Nombre) VALUES ('X3', 'Quizas')"));
    // X2 was committed above, so its key is taken.
    EXPECT_EQ(errorOf(QStringLiteral("INSERT INTO Prov_Rubro (Rubro, Nombre) VALUES ('X2', 'Otra')")).nativeError(),
              NativeError::UniqueKey);
    // Unlike a script that begins its own transaction, here X3 is still pending and the caller may
    // commit or roll back.
    EXPECT_TRUE(db->inTransaction());
    db->rollbackTransaction();
    EXPECT_EQ(count(QStringLiteral("Prov_Rubro")), 1);

    // Transaction statements inside a batch work the same way.
    db->execute(QStringLiteral("BEGIN TRAN INSERT INTO Prov_Rubro (Rubro, Nombre) VALUES ('X4', 'Lote') ROLLBACK TRAN"));
    EXPECT_EQ(count(QStringLiteral("Prov_Rubro")), 1);
    // No transaction is open at this point, and a commit without one must raise.
    EXPECT_THROW(db->commitTransaction(), ProgramError);
}

// A batch of statements with their values apart, its transaction begun before them and committed
// after, gives each statement's result in order; one refused raises with its own text and leaves
// nothing of a transaction the batch began.
TEST_P(ProviderSuite, ABatchGivesEachStatementsResultAndLandsWholeOrNotAtAll)
{
    const QString alta = QStringLiteral("INSERT INTO Prov_Rubro (Rubro, Nombre) VALUES (?, ?)");
    const QString cambia = QStringLiteral("UPDATE Prov_Rubro SET Nombre = ? WHERE Rubro LIKE ?");
    const QString lee = QStringLiteral("SELECT Rubro, Nombre FROM Prov_Rubro WHERE Nombre = ? ORDER BY Rubro");
    // The last two arguments say whether a transaction is begun before the statements and whether
    // it is committed after them, which lets one transaction span several calls.
    const QList<ResultadoLote> r = db->enviaLote({{alta, {QStringLiteral("L1"), QStringLiteral("Uno")}},
                                                  {alta, {QStringLiteral("L2"), QStringLiteral("Dos")}},
                                                  {cambia, {QStringLiteral("O'Higgins"), QStringLiteral("L%")}},
                                                  {lee, {QStringLiteral("O'Higgins")}}},
                                                 true, true);
    ASSERT_EQ(r.size(), 4);
    EXPECT_EQ(r[0].afectadas, 1);
    // The pattern L% matches both rows inserted just before in the same batch, so each statement
    // sees the work of those ahead of it.
    EXPECT_EQ(r[2].afectadas, 2);
    ASSERT_EQ(r[3].filas->recordCount(), 2);
    EXPECT_EQ(r[3].filas->field(QStringLiteral("Rubro")).toString(), QStringLiteral("L1"));
    EXPECT_FALSE(db->inTransaction());

    // Begun by one batch and committed by another, as a delivery reads then writes.
    db->enviaLote({{alta, {QStringLiteral("L3"), QStringLiteral("Tres")}}}, true, false);
    EXPECT_TRUE(db->inTransaction());
    db->enviaLote({{cambia, {QStringLiteral("Tres bis"), QStringLiteral("L3")}}}, false, true);
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(scalar(QStringLiteral("SELECT Nombre FROM Prov_Rubro WHERE Rubro = 'L3'")).toString(), QStringLiteral("Tres bis"));

    try {
        // L4 goes in without trouble and L1 then repeats a key. The count of 3 at the end, L1 to
        // L3, shows that L4 was undone with it.
        db->enviaLote({{alta, {QStringLiteral("L4"), QStringLiteral("Cuatro")}}, {alta, {QStringLiteral("L1"), QStringLiteral("Otra")}}},
                      true, true);
        ADD_FAILURE() << "the repeated key was taken";
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.nativeError(), NativeError::UniqueKey);
        // The error carries the statement as it was given, with its question marks and not the
        // values.
        EXPECT_EQ(e.statement(), alta);
    }
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(count(QStringLiteral("Prov_Rubro")), 3);
}

TEST_P(ProviderSuite, IdentityAfterInsert)
{
    db->execute(QStringLiteral("INSERT INTO Prov_Articulo (Codigo) VALUES ('I1')"));
    db->execute(QStringLiteral("INSERT INTO Prov_Articulo (Codigo) VALUES ('I2')"));
    const QVariant id = db->lastIdentity();
    // The table starts empty and its ids begin at 1, so the second insert gets 2.
    EXPECT_EQ(id.toLongLong(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Codigo FROM Prov_Articulo WHERE Id = %1").arg(id.toLongLong())).toString(),
              QStringLiteral("I2"));
}

TEST_P(ProviderSuite, EditableRecordsetAddsUpdatesAndDeletes)
{
    db->execute(QStringLiteral("INSERT INTO Prov_Articulo (Codigo, Descripcion, Precio) VALUES ('R1', 'Uno', 1.5)"));
    db->execute(QStringLiteral("INSERT INTO Prov_Articulo (Codigo, Descripcion, Precio) VALUES ('R2', 'Dos', 2.5)"));
    RecordsetPtr rs = db->queryEditable(QStringLiteral("SELECT Id, Codigo, Descripcion, Precio FROM Prov_Articulo ORDER BY Id"));
    ASSERT_TRUE(rs->isEditable());

    // The new row reaches the table at update(), not field by field; the text with a quote, a
    // semicolon and a comment mark must arrive as a plain value.
    rs->addNew();
    rs->setField(QStringLiteral("Codigo"), QStringLiteral("R3"));
    rs->setField(QStringLiteral("Descripcion"), QStringLiteral("Tres d'Arc; --"));
    rs->setField(QStringLiteral("Precio"), Currency::fromString(QStringLiteral("3.1234")).toVariant());
    rs->update();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Descripcion FROM Prov_Articulo WHERE Codigo = 'R3'")).toString(),
              QStringLiteral("Tres d'Arc; --"));

    rs->moveFirst();
    rs->setField(QStringLiteral("Descripcion"), QStringLiteral("Uno cambiado"));
    // A null QVariant writes NULL, not 0.
    rs->setField(QStringLiteral("Precio"), QVariant());
    rs->update();
    const RecordsetPtr check = db->query(QStringLiteral("SELECT Descripcion, Precio FROM Prov_Articulo WHERE Codigo = 'R1'"));
    EXPECT_EQ(check->field("Descripcion").toString(), QStringLiteral("Uno cambiado"));
    EXPECT_TRUE(check->field("Precio").isNull());
    // The neighbouring row keeps its text, so the update was limited to the current one.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Descripcion FROM Prov_Articulo WHERE Codigo = 'R2'")).toString(),
              QStringLiteral("Dos"));

    rs->moveNext();
    // An ASSERT, because deleteCurrent() on another row would make the checks after it
    // meaningless.
    ASSERT_EQ(rs->field("Codigo").toString(), QStringLiteral("R2"));
    rs->deleteCurrent();
    EXPECT_EQ(count(QStringLiteral("Prov_Articulo")), 2);
    EXPECT_TRUE(scalar(QStringLiteral("SELECT Id FROM Prov_Articulo WHERE Codigo = 'R2'")).isNull());

    // A row someone else removed is reported, not silently skipped.
    db->execute(QStringLiteral("DELETE FROM Prov_Articulo WHERE Codigo = 'R1'"));
    // The recordset still holds R1 in memory although the table no longer does. The update then
    // finds no row to change, and that must raise or the edit would be lost without notice.
    rs->moveFirst();
    rs->setField(QStringLiteral("Descripcion"), QStringLiteral("Perdido"));
    EXPECT_THROW(rs->update(), ProgramError);
}

TEST_P(ProviderSuite, EditableRecordsetWithoutKeyFindsRowsByTheirValues)
{
    db->execute(QStringLiteral("INSERT INTO Prov_Rubro (Rubro, Nombre) VALUES ('K1', 'Uno')"));
    db->execute(QStringLiteral("INSERT INTO Prov_Rubro (Rubro, Nombre) VALUES ('K2', 'Dos')"));
    // The key column is not among the fields read.
    RecordsetPtr rs = db->queryEditable(QStringLiteral("SELECT Nombre FROM Prov_Rubro WHERE Rubro = 'K2'"));
    ASSERT_TRUE(rs->isEditable());
    // Nombre is the one field read, so the row can be looked for just by the value it had when
    // read, 'Dos'. K1 has another name and must stay as it is.
    rs->setField(QStringLiteral("Nombre"), QStringLiteral("Dos bis"));
    rs->update();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Nombre FROM Prov_Rubro WHERE Rubro = 'K2'")).toString(),
              QStringLiteral("Dos bis"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Nombre FROM Prov_Rubro WHERE Rubro = 'K1'")).toString(),
              QStringLiteral("Uno"));
}

// Every request a connection sends is counted once, as the round trip it is on a server: a batch
// as one (the embedded provider hands it over whole; the ODBC driver for SQLite takes it statement
// by statement), a transaction's start and end (through ODBC, the connection's commit mode set and
// set back too), a row written through an editable recordset. Each case runs twice and the second
// run is counted, so that what is read once (the catalogue) is left out.
TEST_P(ProviderSuite, EveryStatementSentIsCountedOnceForItsConnectionAndItsDatabase)
{
    const bool odbc = GetParam() == "ODBC";
    DbProvider& p = *db;
    // The two numbers are the requests expected from each provider for the same action.
    struct Caso {
        const char* nombre;
        int sqlite, odbc;
        std::function<void()> accion;
    };
    const QString upd = QStringLiteral("UPDATE Prov_Articulo SET Cantidad = Cantidad + 1 WHERE Codigo = 'C1'");
    // A transaction of one statement is begin, statement and commit on SQLite, 3; through ODBC it
    // is commit mode off, statement, commit, commit mode on, 4. Beginning twice costs the same, as
    // the inner begin and commit send nothing. The hooks add two, giving 5 and 6. A batch of two
    // in its own transaction is 1 against 1 + 2 + 1 + 1 = 5.
    const std::vector<Caso> casos = {
        {"a statement", 1, 1, [&] { p.execute(upd); }},
        {"a batch of two", 1, 2, [&] { p.execute(upd + QStringLiteral("\n") + upd); }},
        {"a query with its value apart", 1, 1,
         [&] { p.query(QStringLiteral("SELECT * FROM Prov_Articulo WHERE Codigo = ?"), {QStringLiteral("C1")}); }},
        {"a transaction of one statement", 3, 4,
         [&] {
             p.beginTransaction();
             p.execute(upd);
             p.commitTransaction();
         }},
        {"a transaction begun twice", 3, 4,
         [&] {
             p.beginTransaction();
             p.beginTransaction();
             p.execute(upd);
             p.commitTransaction();
             p.commitTransaction();
         }},
        // What the commit's hooks send, before it and once it landed, is counted as sent.
        {"a transaction whose commit sends one statement before and one after", 5, 6,
         [&] {
             // The first hook runs before the commit and the second once it has landed; the third
             // is left empty.
             p.setTransactionHooks({[&] { p.execute(upd); }, [&] { p.execute(upd); }, {}});
             p.beginTransaction();
             p.execute(upd);
             p.commitTransaction();
             // Cleared so that the later cases do not send and count the hooks' statements too.
             p.setTransactionHooks({});
         }},
        {"a rollback", 3, 4,
         [&] {
             p.beginTransaction();
             p.execute(upd);
             p.rollbackTransaction();
         }},
        // Handed over whole, its transaction's start and end with it; through the driver, each part apart.
        {"a batch of two begun and committed with it", 1, 5, [&] { p.enviaLote({{upd, {}}, {upd, {}}}, true, true); }},
        {"an empty batch", 0, 0, [&] { p.enviaLote({}, false, false); }},
        {"an editable query and one row written", 2, 2,
         [&] {
             RecordsetPtr rs = p.queryEditable(QStringLiteral("SELECT Id, Codigo, Cantidad FROM Prov_Articulo WHERE Codigo = 'C1'"));
             rs->setField(QStringLiteral("Cantidad"), rs->field(QStringLiteral("Cantidad")).toInt() + 1);
             rs->update();
         }},
    };
    // Every update and query below looks for C1, so the row has to be there before the first case
    // runs.
    db->execute(QStringLiteral("INSERT INTO Prov_Articulo (Codigo, Cantidad) VALUES ('C1', 0)"));
    const QString archivo = m_dir.filePath(QStringLiteral("suite.db"));
    for (const Caso& c : casos) {
        c.accion();
        // Both counts start again after the first run, so the numbers below belong to the second
        // run alone.
        p.reiniciaSentencias();
        ConteoSentencias::Reinicia();
        c.accion();
        const int esperadas = odbc ? c.odbc : c.sqlite;
        EXPECT_EQ(p.sentenciasEnviadas(), quint64(esperadas)) << c.nombre;
        // The same requests counted by database file, which must agree while this is the only
        // connection in use.
        EXPECT_EQ(ConteoSentencias::De(archivo), quint64(esperadas)) << c.nombre;
    }

    // Another connection to the same file adds to the file's count, not to this connection's.
    SqliteProvider otra;
    ConnectionParams params;
    params.database = archivo;
    otra.open(params);
    // Clears the count of p and that of the file, but not that of the other connection. That is
    // why its open still shows in its own total, 2, while the file counts just the two updates.
    p.reiniciaSentencias();
    ConteoSentencias::Reinicia();
    otra.execute(upd);
    p.execute(upd);
    EXPECT_EQ(otra.sentenciasEnviadas(), 2u) << "its open, its statement";
    EXPECT_EQ(p.sentenciasEnviadas(), 1u);
    EXPECT_EQ(ConteoSentencias::De(archivo), 2u);
    EXPECT_EQ(ConteoSentencias::De(m_dir.filePath(QStringLiteral("otro.db"))), 0u);
}

// The parameter doubles as the suffix of the test names, so a single provider can be picked with a
// filter; "ODBC" must match the text SetUp compares with.
INSTANTIATE_TEST_SUITE_P(Providers, ProviderSuite, ::testing::Values(std::string("SQLite"), std::string("ODBC")),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// --- the ODBC provider's own rules, needing no database ------------------------------------------

TEST(OdbcConnectionStringTest, ValuesAreWrittenByTheOdbcRules)
{
    // A value goes into braces when it contains a semicolon or a brace or begins with a space, and
    // a closing brace inside it is doubled: x}y becomes {x}}y}. An equals sign alone needs none.
    struct Case {
        const char* value;
        const char* written;
    } cases[] = {
        {"plain", "plain"},
        {"a;b", "{a;b}"},
        {"x}y", "{x}}y}"},
        {"{z", "{{z}"},
        {" lead", "{ lead}"},
        {"pa=ss", "pa=ss"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OdbcConnectionString::Value(QStringLiteral("PWD"), QString::fromUtf8(c.value)), QString::fromUtf8(c.written))
            << c.value;
    EXPECT_THROW(OdbcConnectionString::Value(QStringLiteral("PWD"), QStringLiteral("a\nb")), ProgramError);
    // With false as the last argument braces are not available, so a value that would need them is
    // refused instead of being cut at its semicolon.
    EXPECT_THROW(OdbcConnectionString::Value(QStringLiteral("Database"), QStringLiteral("a;b"), false), ProgramError);
}

TEST(OdbcConnectionStringTest, BuildsTheConnectionText)
{
    ConnectionParams params;
    params.kind = ConnectionParams::Kind::Odbc;
    params.driver = QStringLiteral("FreeTDS");
    params.server = QStringLiteral("srv");
    params.database = QStringLiteral("Base");
    params.user = QStringLiteral("usr");
    // Unbraced, the part after the semicolon would be read as a second DATABASE keyword. In braces
    // it stays part of the password.
    params.password = QStringLiteral("p;DATABASE=master");
    EXPECT_EQ(OdbcConnectionString::Build(params),
              QStringLiteral("DRIVER={FreeTDS};SERVER=srv;DATABASE=Base;UID=usr;PWD={p;DATABASE=master};ClientCharset=UTF-8;"));

    // The TDS version, when set, goes last: with it FreeTDS arms the login time-out.
    params.tdsVersion = QStringLiteral("7.4");
    EXPECT_EQ(OdbcConnectionString::Build(params),
              QStringLiteral("DRIVER={FreeTDS};SERVER=srv;DATABASE=Base;UID=usr;PWD={p;DATABASE=master};ClientCharset=UTF-8;"
                             "TDS_Version=7.4;"));

    // A complete connection string replaces everything built from the other fields, which are
    // still filled in here.
    params.odbcConnectionString = QStringLiteral("DSN=Mine;");
    EXPECT_EQ(OdbcConnectionString::Build(params), QStringLiteral("DSN=Mine;"));

    ConnectionParams file;
    file.kind = ConnectionParams::Kind::Odbc;
    file.driver = QStringLiteral("SQLite3");
    file.database = QStringLiteral("/tmp/base.db");
    // With the SQLite driver the text takes another form: just the driver and the file, without
    // server, user or character set.
    EXPECT_TRUE(OdbcConnectionString::TargetsSqlite(file));
    EXPECT_EQ(OdbcConnectionString::Build(file), QStringLiteral("DRIVER={SQLite3};Database=/tmp/base.db;"));
    // The SQLite driver knows no braces: a path it would misread is refused.
    file.database = QStringLiteral("/tmp/a;NoCreat=1.db");
    EXPECT_THROW(OdbcConnectionString::Build(file), ProgramError);
}

TEST(OdbcConnectionStringTest, RefusedOpenNamesNoPassword)
{
    ConnectionParams params;
    params.kind = ConnectionParams::Kind::Odbc;
    // No driver has this name, so the open fails with the password already among the parameters,
    // and the error raised must not repeat it in its description or its statement.
    params.driver = QStringLiteral("No Such Driver 7");
    params.password = QStringLiteral("s3cr3t");
    OdbcProvider p;
    try {
        p.open(params);
        FAIL() << "opened a connection through a driver that does not exist";
    } catch (const ProgramError& e) {
        EXPECT_FALSE(e.description().contains(QLatin1String("s3cr3t")));
        EXPECT_FALSE(e.statement().contains(QLatin1String("s3cr3t")));
    }
    // After a refused open the provider counts as closed and yet keeps its errors for the caller
    // to read.
    EXPECT_FALSE(p.isOpen());
    EXPECT_FALSE(p.errors().isEmpty());
}

TEST(OdbcBatchTest, SplitsAtTransactionStatements)
{
    using K = OdbcBatch::Kind;
    // Transaction words stand here where they are no statements: in a literal, in a comment and in
    // a bracketed name. Only the first BEGIN and the last COMMIT may split the text.
    const OdbcBatch::Plan p = OdbcBatch::Split(QStringLiteral(
        "BEGIN TRANSACTION INSERT INTO T VALUES ('COMMIT TRAN') -- ROLLBACK\n"
        "UPDATE [BEGIN TRAN] SET A = 1 COMMIT TRANSACTION"));
    ASSERT_EQ(p.parts.size(), 3);
    EXPECT_EQ(p.parts[0].kind, K::Begin);
    EXPECT_EQ(p.parts[1].kind, K::Sql);
    EXPECT_EQ(p.parts[1].text, QStringLiteral("INSERT INTO T VALUES ('COMMIT TRAN') -- ROLLBACK\nUPDATE [BEGIN TRAN] SET A = 1"));
    EXPECT_EQ(p.parts[2].kind, K::Commit);
    EXPECT_TRUE(p.opensTransaction);
    EXPECT_FALSE(p.whole);

    // A name after TRAN belongs to the transaction statement, and so does the semicolon behind it;
    // the DELETE keeps its own.
    const OdbcBatch::Plan named = OdbcBatch::Split(QStringLiteral("BEGIN TRAN Alta; DELETE FROM T; ROLLBACK TRAN Alta"));
    ASSERT_EQ(named.parts.size(), 3);
    EXPECT_EQ(named.parts[1].text, QStringLiteral("DELETE FROM T;"));
    EXPECT_EQ(named.parts[2].kind, K::Rollback);

    // Flow control around the transaction stays with the server.
    const OdbcBatch::Plan flow = OdbcBatch::Split(QStringLiteral(
        "BEGIN TRAN UPDATE T SET A = 1 IF @@ERROR <> 0 ROLLBACK TRAN ELSE COMMIT TRAN"));
    // Cut apart, the ROLLBACK would lose the IF that guards it and run every time, so the batch is
    // kept as one Sql part.
    EXPECT_TRUE(flow.whole);
    ASSERT_EQ(flow.parts.size(), 1);
    EXPECT_EQ(flow.parts[0].kind, K::Sql);

    // CASE … END is no block.
    EXPECT_FALSE(OdbcBatch::Split(QStringLiteral("BEGIN TRAN UPDATE T SET A = CASE WHEN B = 1 THEN 2 END COMMIT")).whole);
    // Without transaction statements there is nothing to split, and the text stays one part.
    EXPECT_EQ(OdbcBatch::Split(QStringLiteral("SELECT 1")).parts.size(), 1);
}

TEST(OdbcBatchTest, KnowsOneTransactionStatement)
{
    using K = OdbcBatch::Kind;
    // BEGIN and END alone are the marks of a block, so they count as Sql; with TRANSACTION after
    // them they open and commit one. ROLLBACK TO goes back to a savepoint and leaves the
    // transaction open, so it is no Rollback.
    const std::pair<const char*, K> cases[] = {
        {"BEGIN TRANSACTION", K::Begin}, {"begin tran;", K::Begin},        {"BEGIN IMMEDIATE", K::Begin},
        {"BEGIN TRAN Alta", K::Begin},   {"COMMIT", K::Commit},            {"END TRANSACTION", K::Commit},
        {"COMMIT WORK", K::Commit},      {"ROLLBACK TRANSACTION", K::Rollback}, {"ROLLBACK TO sp1", K::Sql},
        {"BEGIN", K::Sql},               {"SELECT 'COMMIT'", K::Sql},      {"END", K::Sql},
    };
    for (const auto& [sql, kind] : cases) EXPECT_EQ(OdbcBatch::StatementKind(QString::fromUtf8(sql)), kind) << sql;
}

} // namespace

} // namespace test_provider_suite
