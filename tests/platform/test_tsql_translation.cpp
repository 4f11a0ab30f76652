/*
 * Runs T-SQL through SqliteProvider on a temporary SQLite database and compares the rows, joined
 * into one text, with the expected ones; other tests call TSqlTranslator alone and look at the
 * SQLite text. Two tables of cases feed two parameterised suites, one for single rewrites and one
 * for paging statements, which are either built by KxDbGridSql or written by hand. The database is
 * opened and filled before each test and the paging tables are added after that, so no case sees
 * the changes of another. Refusals are expected as a ProgramError whose description names the
 * construct.
 */
#include <QDateTime>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "KxDbGridSql.h"
#include "ProgramError.h"
#include "SqliteProvider.h"
#include "SqliteSchema.h"
#include "TSqlTranslator.h"

namespace test_tsql_translation {

namespace {

// Each case runs on a fresh small database: the T-SQL goes through the provider (and so the
// translation), then `check` (T-SQL too; empty: the statement itself is the query) gives rows
// written "a|b;c|d", Null as NULL.
struct Case {
    // Becomes the suffix of the gtest name, so it has to be unique within its table and made of
    // letters, digits and underscores only.
    const char* name;
    // Goes to execute() when `check` is given and to query() when it is empty, so a case without a
    // check has to return rows itself.
    const char* tsql;
    const char* check;
    const char* expected;
};

// Written in SQLite's own dialect and run natively, so that a fault in the translation cannot
// spoil the data. The cases lean on its details: ids 1 to 3 make the next identity 4, article 3
// has Null STOCK and FECHA, article 2 is dated on the last day of a month, and NOCASE lets 'a2'
// find A2. Dates are ISO text, so comparing them as text also orders them in time.
const char* kFixture = R"(
BEGIN;
CREATE TABLE ART (ID INTEGER PRIMARY KEY AUTOINCREMENT, CODIGO VARCHAR(10) COLLATE NOCASE NOT NULL UNIQUE,
                  DESCRIPCION VARCHAR(40) COLLATE NOCASE, PRECIO MONEY, STOCK INT, FECHA DATETIME,
                  RUBRO VARCHAR(4) COLLATE NOCASE);
CREATE TABLE RUB (RUBRO VARCHAR(4) COLLATE NOCASE PRIMARY KEY, NOMBRE VARCHAR(30) COLLATE NOCASE);
INSERT INTO ART VALUES (1, 'A1', 'Tornillo', 10.5, 5, '2024-03-15T10:30:00', 'FER');
INSERT INTO ART VALUES (2, 'A2', 'Tuerca', 2.25, 0, '2024-01-31T00:00:00', 'FER');
INSERT INTO ART VALUES (3, 'B1', 'Pintura', 100, NULL, NULL, 'PIN');
INSERT INTO RUB VALUES ('FER', 'Ferretería');
INSERT INTO RUB VALUES ('PIN', 'Pinturería');
COMMIT;
)";

// Separators inside a value are not escaped. In left_right_charindex_substring the last column is
// an empty RIGHT plus '|', so the expected text ends in "||": one separator and one value. No rows
// at all and a single empty text both give "".
QString rowsText(const RecordsetPtr& rs)
{
    QStringList rows;
    for (const auto& row : rs->rows()) {
        QStringList cells;
        // The Null test comes first because toString() of a Null is an empty string, which could
        // not be told from an empty text.
        for (const QVariant& v : row) cells << (v.isNull() ? QStringLiteral("NULL") : v.toString());
        rows << cells.join(u'|');
    }
    return rows.join(u';');
}

// gtest builds a new object of this class for each test, so each one gets its own directory and
// database file.
class Translation : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here leaves SetUp at once and gtest then does not run the test body, so
        // no test works on a database that was not opened.
        ASSERT_TRUE(m_dir.isValid());
        ConnectionParams params;
        // The case three_part_own_database writes [tvtest].DBO.ART, so this file name and that
        // case have to change together.
        params.database = m_dir.filePath("tvtest.db");
        m_db.open(params);
        m_db.executeNative(kFixture);
        // Comes after the fixture script, when ART and RUB exist; the tables that single tests add
        // are created later than this call.
        CreateWidthChecks(m_db);
    }
    // Declared before m_db and therefore destroyed after it: the provider object is gone by the
    // time the directory is removed.
    QTemporaryDir m_dir;
    SqliteProvider m_db;
};

// Expected values follow from the rows of kFixture. In date_functions 31 January 2024 plus a day
// is 1 February; 1 March is 30 days away, 2024 being a leap year, and 2 months away, because
// DATEDIFF counts the month boundaries crossed. In update_from_values_table article 1 matches
// through 5 = 7 - 2 and article 3 through its Null STOCK with S = 9; article 2 has no row in v and
// stays 0|Tuerca. The skipped cases show that a false condition changes nothing: SUM(STOCK) is
// still 5 + 0, the Null being ignored.
const Case kCases[] = {
    {"top", "SELECT TOP 2 CODIGO FROM ART WITH(NOLOCK) ORDER BY CODIGO DESC", "", "B1;A2"},
    {"top_parenthesised_distinct", "SELECT DISTINCT TOP (1) RUBRO FROM ART ORDER BY RUBRO", "", "FER"},
    {"top_in_subselect", "SELECT CODIGO FROM ART WHERE ID IN (SELECT TOP 1 ID FROM ART ORDER BY PRECIO DESC)", "", "B1"},
    {"old_nolock_and_dbo", "SELECT CODIGO FROM dbo.ART (NOLOCK) WHERE ID = 1", "", "A1"},
    {"hints_on_join", "SELECT A.CODIGO, R.NOMBRE FROM ART A WITH (NOLOCK) LEFT JOIN RUB R WITH(NOEXPAND) ON A.RUBRO = R.RUBRO WHERE A.ID = 3", "", "B1|Pinturería"},
    {"three_part_own_database", "SELECT CODIGO FROM [tvtest].DBO.ART WHERE ID = 2", "", "A2"},
    {"dbo_qualified_columns", "SELECT dbo.ART.CODIGO FROM dbo.ART WHERE dbo.ART.ID = 1", "", "A1"},
    {"isnull", "SELECT ISNULL(STOCK, -1) FROM ART WHERE ID = 3", "", "-1"},
    {"len_ignores_trailing_blanks", "SELECT LEN('ab  '), LEN(DESCRIPCION) FROM ART WHERE ID = 1", "", "2|8"},
    {"getdate", "SELECT COUNT(*) FROM ART WHERE FECHA < getdate()", "", "2"},
    {"convert_103", "SELECT CONVERT(NVARCHAR, FECHA, 103) FROM ART WHERE ID = 2", "", "31/01/2024"},
    {"convert_120_with_length", "SELECT CONVERT(VARCHAR(10), FECHA, 120) FROM ART WHERE ID = 1", "", "2024-03-15"},
    {"convert_int", "SELECT CONVERT(INT, '12') + 1", "", "13"},
    {"convert_datetime_from_103", "SELECT CODIGO FROM ART WHERE FECHA = CONVERT(DATETIME, '31/01/2024', 103)", "", "A2"},
    {"cast_decimal", "SELECT CAST('2.456' AS DECIMAL(10,2)) + 1", "", "3.46"},
    {"cast_varchar_concat", "SELECT 'N' + CAST(STOCK AS VARCHAR(5)) FROM ART WHERE ID = 1", "", "N5"},
    {"plus_text_columns", "SELECT CODIGO + '-' + DESCRIPCION FROM ART WHERE ID = 1", "", "A1-Tornillo"},
    {"plus_aliased_columns", "SELECT A.CODIGO + A.RUBRO FROM ART A WHERE A.ID = 2", "", "A2FER"},
    {"plus_numbers_stay_numbers", "SELECT PRECIO + STOCK, STOCK + 1 FROM ART WHERE ID = 1", "", "15.5|6"},
    {"plus_text_functions", "SELECT LTRIM(CODIGO) + RTRIM(RUBRO), ISNULL(DESCRIPCION, '') + '*' FROM ART WHERE ID = 1", "", "A1FER|Tornillo*"},
    {"plus_parenthesised", "SELECT ('<' + (CODIGO + '>')) FROM ART WHERE ID = 1", "", "<A1>"},
    {"plus_in_where", "SELECT ID FROM ART WHERE RUBRO + CODIGO = 'FERA2'", "", "2"},
    {"left_right_charindex_substring",
     "SELECT LEFT(DESCRIPCION, 3), RIGHT(DESCRIPCION, 2), CHARINDEX('NI', DESCRIPCION), CHARINDEX('l', DESCRIPCION, 7), "
     "SUBSTRING(DESCRIPCION, 2, 3), RIGHT(DESCRIPCION, 0) + '|' FROM ART WHERE ID = 1",
     "", "Tor|lo|4|7|orn||"},
    {"upper_accented", "SELECT UPPER(NOMBRE) FROM RUB WHERE RUBRO = 'FER'", "", "FERRETERÍA"},
    {"date_functions",
     "SELECT DATEADD(day, 1, FECHA), DATEDIFF(day, FECHA, '2024-03-01T00:00:00'), DATEDIFF(month, FECHA, '2024-03-01T00:00:00'), "
     "YEAR(FECHA), MONTH(FECHA), DAY(FECHA) FROM ART WHERE ID = 2",
     "", "2024-02-01T00:00:00|30|2|2024|1|31"},
    {"str_replicate_space", "SELECT STR(STOCK, 4), REPLICATE('0', 3) + CODIGO, '[' + SPACE(2) + ']' FROM ART WHERE ID = 1", "", "   5|000A1|[  ]"},
    {"round_abs_count_distinct_case",
     "SELECT ROUND(PRECIO / 3, 2), ABS(-STOCK), (SELECT COUNT(DISTINCT RUBRO) FROM ART), CASE WHEN STOCK > 0 THEN 'si' ELSE 'no' END FROM ART WHERE ID = 1",
     "", "3.5|5|2|si"},
    {"n_literal", "SELECT COUNT(*) FROM RUB WHERE NOMBRE <> N''", "", "2"},
    {"date_literal", "SELECT CODIGO FROM ART WHERE FECHA = #1/31/2024#", "", "A2"},
    {"fn_solo_fecha", "SELECT CODIGO FROM ART WHERE DBO.FN_SOLO_FECHA(FECHA) = '2024-03-15T00:00:00'", "", "A1"},
    {"compare_ignores_case_and_trailing_blanks", "SELECT CODIGO FROM ART WHERE CODIGO = 'a1  '", "", "A1"},
    {"like_accented", "SELECT RUBRO FROM RUB WHERE NOMBRE LIKE '%RÍA' ORDER BY RUBRO", "", "FER;PIN"},
    {"set_nocount_dropped", "SET NOCOUNT ON SELECT COUNT(*) FROM ART", "", "3"},
    {"identity", "INSERT INTO ART (CODIGO) VALUES ('C1') SELECT @@IDENTITY AS ID", "", "4"},
    {"scope_identity", "INSERT INTO ART (CODIGO) VALUES ('C1'); SELECT SCOPE_IDENTITY()", "", "4"},
    {"update_from_join", "UPDATE A SET A.DESCRIPCION = R.NOMBRE FROM ART A INNER JOIN RUB R ON A.RUBRO = R.RUBRO WHERE A.ID = 3",
     "SELECT DESCRIPCION FROM ART ORDER BY ID", "Tornillo;Tuerca;Pinturería"},
    {"update_from_table_name", "UPDATE ART SET STOCK = STOCK + 1 FROM ART INNER JOIN RUB ON ART.RUBRO = RUB.RUBRO WHERE RUB.RUBRO = 'FER'",
     "SELECT STOCK FROM ART ORDER BY ID", "6;1;NULL"},
    {"update_from_without_target", "UPDATE ART SET ART.DESCRIPCION = RUB.NOMBRE FROM RUB WHERE RUB.RUBRO = ART.RUBRO AND ART.ID = 1",
     "SELECT DESCRIPCION FROM ART WHERE ID = 1", "Ferretería"},
    {"update_from_values_table",
     "UPDATE ART SET STOCK = v.S, DESCRIPCION = v.D FROM (VALUES (1, 7, 'uno'), (3, 9, 'tres')) AS v (ID, S, D) "
     "WHERE ART.ID = v.ID AND (ART.STOCK = v.S - 2 OR (ART.STOCK IS NULL AND v.S = 9))",
     "SELECT STOCK, DESCRIPCION FROM ART ORDER BY ID", "7|uno;0|Tuerca;9|tres"},
    {"select_from_values_table", "SELECT v.B FROM (VALUES (1, 'x'), (2, 'y')) v ([A], B) WHERE v.A = 2", "", "y"},
    {"insert_rows_of_values", "INSERT INTO RUB (RUBRO, NOMBRE) VALUES ('A', 'a'), ('B', 'b')", "SELECT COUNT(*) FROM RUB", "4"},
    {"update_qualified_set", "UPDATE ART SET ART.STOCK = 7 WHERE ART.ID = 2", "SELECT STOCK FROM ART WHERE ID = 2", "7"},
    {"delete_without_from", "DELETE ART WHERE CODIGO = 'a2'", "SELECT CODIGO FROM ART ORDER BY ID", "A1;B1"},
    {"delete_with_join", "DELETE A FROM ART A INNER JOIN RUB R ON A.RUBRO = R.RUBRO WHERE R.NOMBRE = 'Pinturería'",
     "SELECT CODIGO FROM ART ORDER BY ID", "A1;A2"},
    {"truncate", "TRUNCATE TABLE ART", "SELECT COUNT(*) FROM ART", "0"},
    {"select_into_temp", "SELECT CODIGO, PRECIO INTO #TMP FROM ART WHERE PRECIO > 5", "SELECT CODIGO FROM #TMP ORDER BY CODIGO", "A1;B1"},
    {"if_not_exists_insert", "IF NOT EXISTS (SELECT 1 FROM RUB WHERE RUBRO = 'ELE') INSERT INTO RUB (RUBRO, NOMBRE) VALUES ('ELE', 'Electricidad')",
     "SELECT RUBRO FROM RUB ORDER BY RUBRO", "ELE;FER;PIN"},
    {"if_not_exists_insert_skipped", "IF NOT EXISTS(SELECT 1 FROM RUB WHERE RUBRO = 'fer ') INSERT INTO RUB (RUBRO, NOMBRE) VALUES ('FER', 'x')",
     "SELECT COUNT(*) FROM RUB", "2"},
    {"if_exists_update",
     "if exists(select * from ART  with(nolock)  where ID=1 and FECHA is not null)  UPDATE ART set STOCK = 9 where ID = 1",
     "SELECT STOCK FROM ART WHERE ID = 1", "9"},
    {"if_exists_update_skipped", "IF EXISTS (SELECT * FROM ART WHERE ID = 99) UPDATE ART SET STOCK = 9",
     "SELECT SUM(STOCK) FROM ART", "5"},
    {"if_not_exists_insert_select", "IF NOT EXISTS (SELECT 1 FROM RUB WHERE RUBRO = 'X') INSERT INTO RUB (RUBRO, NOMBRE) SELECT 'X', NOMBRE FROM RUB WHERE RUBRO = 'FER'",
     "SELECT NOMBRE FROM RUB WHERE RUBRO = 'X'", "Ferretería"},
    {"batch_without_semicolons",
     "INSERT INTO RUB (RUBRO, NOMBRE) VALUES ('A', 'a') INSERT INTO RUB (RUBRO, NOMBRE) SELECT 'B', 'b'\r\n"
     "UPDATE RUB SET NOMBRE = 'z' WHERE RUBRO IN ('A','B')",
     "SELECT RUBRO + NOMBRE FROM RUB WHERE NOMBRE = 'Z' ORDER BY RUBRO", "Az;Bz"},
    {"batch_insert_select_union_kept_whole",
     "INSERT INTO RUB (RUBRO, NOMBRE) SELECT 'U1', 'x' UNION SELECT 'U2', 'y' DELETE FROM RUB WHERE RUBRO = 'FER'",
     "SELECT RUBRO FROM RUB ORDER BY RUBRO", "PIN;U1;U2"},
    {"transaction_words", "BEGIN TRAN UPDATE ART SET STOCK = 1 WHERE ID = 2 COMMIT TRAN", "SELECT STOCK FROM ART WHERE ID = 2", "1"},
    {"transaction_rolled_back", "BEGIN TRANSACTION UPDATE ART SET STOCK = 1 WHERE ID = 2 ROLLBACK TRANSACTION",
     "SELECT STOCK FROM ART WHERE ID = 2", "0"},
    {"comments_and_brackets", "SELECT [CODIGO] -- the code\n FROM /* table */ [ART] WHERE [ID] = 1", "", "A1"},
};

// Joins the database fixture with a Case as parameter. As the fixture is built anew for each
// parameter, the rows that one case deletes or truncates are there again for the next.
class TranslationCase : public Translation, public ::testing::WithParamInterface<Case> {};

// A case with a check goes through the translation twice, once for the statement and once for the
// query that inspects its effect. Without a check the statement may still be a batch: "identity"
// inserts C1 and reads @@IDENTITY in one query() call, and the row that comes back has to be that
// of the SELECT, 4.
TEST_P(TranslationCase, RunsOnSqlite)
{
    const Case& c = GetParam();
    try {
        if (*c.check) {
            m_db.execute(QString::fromUtf8(c.tsql));
            EXPECT_EQ(rowsText(m_db.query(QString::fromUtf8(c.check))).toStdString(), c.expected);
        } else {
            EXPECT_EQ(rowsText(m_db.query(QString::fromUtf8(c.tsql))).toStdString(), c.expected);
        }
    } catch (const ProgramError& e) {
        // The failure shows the translated statements one per line beside the error, so that a
        // rewrite which SQLite rejects can be read without a debugger.
        ADD_FAILURE() << e.description().toStdString() << "\n"
                      << m_db.translator().translate(QString::fromUtf8(c.tsql)).join("\n").toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Rewrites, TranslationCase, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

// The database part of a name has to end up as an SQLite schema name. With a second file attached
// as OTRA, both [OTRA].dbo.T and OTRA..T, where the owner is left empty, must reach the same
// table.
TEST_F(Translation, OtherDatabaseIsTheAttachedSchema)
{
    // ATTACH creates the file when it does not exist. It is placed in the temporary directory, so
    // it is removed together with the main database.
    m_db.executeNative(QStringLiteral("ATTACH DATABASE %1 AS OTRA").arg("'" + m_dir.filePath("otra.db") + "'"));
    m_db.executeNative("CREATE TABLE OTRA.T (X VARCHAR(5)); INSERT INTO OTRA.T VALUES ('x');");
    EXPECT_EQ(rowsText(m_db.query("SELECT X FROM [OTRA].dbo.T")), "x");
    // SQLite's own + would turn both texts into numbers and give 0, so "xy" proves that the +
    // became a concatenation here too.
    EXPECT_EQ(rowsText(m_db.query("SELECT X + 'y' FROM OTRA..T")), "xy");
}

// The text must have the shape of the stored FECHA values, without fraction or zone, or the
// comparison FECHA < getdate() between two texts would not follow the time.
TEST_F(Translation, GetDateIsLocalIsoText)
{
    // value() gives an empty default when there is no row or no cell, so a missing result fails at
    // the pattern below instead of reading past the end of a list.
    const QString now = m_db.query("SELECT getdate()")->rows().value(0).value(0).toString();
    ASSERT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d$").match(now).hasMatch()) << now.toStdString();
    // A text without a zone is parsed as local time. A UTC value would therefore differ by the
    // whole offset of the zone, far more than the 5 seconds allowed for the time between the query
    // and this check.
    const QDateTime t = QDateTime::fromString(now, "yyyy-MM-ddTHH:mm:ss");
    EXPECT_LE(std::abs(t.secsTo(QDateTime::currentDateTime())), 5);
}

// A procedure has no SQLite counterpart, so a call is replaced by the statements that a registered
// callback returns. The name is registered without owner and must still be found when it is called
// as dbo.SP_BORRA_RUBRO.
TEST_F(Translation, RegisteredProcedureRuns)
{
    // Arguments arrive as SQL text with their quotes: 'FER' can be appended as it is and gives
    // RUBRO = 'FER'. value(0) is an empty string when the call has no arguments.
    m_db.translator().registerProcedure("SP_BORRA_RUBRO", [](const QStringList& args) {
        return QStringList{"DELETE FROM RUB WHERE RUBRO = " + args.value(0)};
    });
    m_db.execute("exec dbo.SP_BORRA_RUBRO 'FER'");
    EXPECT_EQ(rowsText(m_db.query("SELECT RUBRO FROM RUB")), "PIN");
}

// A bare COUNT(*) of a view or a join is counted from a subquery (so that SQLite can leave out the
// outer joins on unique keys); the number is the same, also where a join repeats rows. Other
// counts are left as written.
TEST_F(Translation, CountOfAViewOrAJoinGivesTheSameNumber)
{
    // DUP holds FER twice and no PIN, so ART LEFT JOIN DUP gives two rows each for articles 1 and
    // 2 and one for article 3: 5 in all. V_ART joins on the primary key of RUB and keeps its 3
    // rows.
    m_db.executeNative("CREATE VIEW V_ART AS SELECT a.ID, a.CODIGO, r.NOMBRE FROM ART a LEFT JOIN RUB r ON r.RUBRO = a.RUBRO;"
                       "CREATE TABLE DUP (RUBRO VARCHAR(4)); INSERT INTO DUP VALUES ('FER'), ('FER');");
    struct Caso {
        const char* tsql;
        // Tells whether the translation must contain "(SELECT 1 FROM", the sign that the count was
        // moved over a subquery.
        bool subconsulta;
        const char* conteo;
    };
    // The rows marked false bound the rewrite: a plain table, a GROUP BY, a second item in the
    // select list and COUNT of a column, which skips Nulls and so is not a count of rows. The
    // grouped count gives "1;2", one article under Pinturería and two under Ferretería. [v_art]
    // shows that a view is recognised in brackets and in another case.
    const Caso casos[] = {
        {"SELECT COUNT(*) FROM V_ART WHERE CODIGO LIKE 'A%'", true, "2"},
        {"SELECT COUNT(*) FROM [v_art]", true, "3"},
        {"SELECT COUNT(*) FROM V_ART X WHERE X.NOMBRE IS NULL", true, "0"},
        {"SELECT COUNT(*) FROM ART a LEFT JOIN DUP d ON d.RUBRO = a.RUBRO", true, "5"},
        {"SELECT COUNT(*) FROM ART a INNER JOIN RUB r ON r.RUBRO = a.RUBRO WHERE r.NOMBRE LIKE 'P%'", true, "1"},
        {"SELECT COUNT(*) FROM ART WHERE STOCK > 0", false, "1"},
        {"SELECT COUNT(*) FROM V_ART GROUP BY NOMBRE ORDER BY 1", false, "1;2"},
        {"SELECT COUNT(*), MAX(ID) FROM V_ART", false, "3|3"},
        {"SELECT COUNT(ID) FROM V_ART", false, "3"},
    };
    for (const Caso& c : casos) {
        const QString sqlite = m_db.translator().translate(c.tsql).join("\n");
        EXPECT_EQ(sqlite.contains("(SELECT 1 FROM"), c.subconsulta) << sqlite.toStdString();
        EXPECT_EQ(rowsText(m_db.query(c.tsql)).toStdString(), c.conteo) << c.tsql;
    }
    // A view made after the first count is known at once.
    m_db.execute("CREATE VIEW V_RUB AS SELECT * FROM RUB");
    // If the translator still worked with the view names it knew at the earlier counts, V_RUB
    // would pass for a table and its count would be left as written.
    EXPECT_TRUE(m_db.translator().translate("SELECT COUNT(*) FROM V_RUB").join("").contains("(SELECT 1 FROM"));
}

// There are no semicolons, so a statement has to end where the next statement word stands outside
// literals and parentheses. The UPDATE inside 'x UPDATE y' and the SELECTs in parentheses must not
// cut, which leaves three statements.
TEST(TSqlTranslator, SplitsBatchesOutsideLiteralsAndSubselects)
{
    const TSqlTranslator t;
    const QStringList s = t.translate("INSERT INTO T (A) VALUES ('x UPDATE y') UPDATE T SET A = (SELECT MAX(A) FROM U)\n"
                                      "DELETE FROM T WHERE A IN (SELECT A FROM V)");
    ASSERT_EQ(s.size(), 3);
    EXPECT_EQ(s[0], "INSERT INTO T (A) VALUES ('x UPDATE y')");
    // Only the beginning is compared, unlike the statements before and after it, so the test does
    // not fix how the text of this one ends.
    EXPECT_TRUE(s[1].startsWith("UPDATE T SET A = (SELECT MAX(A) FROM U)"));
    EXPECT_EQ(s[2], "DELETE FROM T WHERE A IN (SELECT A FROM V)");
    // BEGIN followed by TRANSACTION is a statement of its own. A BEGIN that opens a block is a
    // different matter and is refused, as UntranslatableConstructsAreNamed checks.
    EXPECT_EQ(t.translate("BEGIN TRANSACTION INSERT INTO T VALUES (1) COMMIT TRANSACTION"),
              (QStringList{"BEGIN TRANSACTION", "INSERT INTO T VALUES (1)", "COMMIT TRANSACTION"}));
}

// In T-SQL + joins texts and adds numbers, while SQLite needs || for the first. Without a
// catalogue A and B are of unknown type and the + stays. Once A is known to be VARCHAR, A + B
// becomes A || B although B is still unknown. X.A + 1 stays an addition, since T-SQL converts the
// text to a number when the other side is one.
TEST(TSqlTranslator, PlusNeedsTheCatalogueForColumns)
{
    const TSqlTranslator noCatalogue;
    EXPECT_EQ(noCatalogue.translate("SELECT A + B FROM T").value(0), "SELECT A + B FROM T");
    // The callback answers with the declared type of a column, and with an empty string for a
    // column it does not know, such as B.
    const TSqlTranslator withCatalogue([](const QString& table, const QString& column) {
        return table == "T" && column == "A" ? QString("VARCHAR") : QString();
    });
    EXPECT_EQ(withCatalogue.translate("SELECT A + B FROM T").value(0), "SELECT A || B FROM T");
    EXPECT_EQ(withCatalogue.translate("SELECT X.A + 1 FROM T X").value(0), "SELECT X.A + 1 FROM T X");
}

// Constructs with no SQLite form are refused with an error that names them.
TEST(TSqlTranslator, UntranslatableConstructsAreNamed)
{
    const TSqlTranslator t;
    // The second text must occur in the error, whatever its case. For brackets it also tells which
    // one is reported: in SELECT COUNT(A FROM T WHERE (B = 1) the inner pair is closed, so the
    // open one is that of COUNT, "(A FROM". GETDATE() + 1 is refused because SQLite would take
    // only the year from the ISO text and add 1 to it; the error names DATEADD instead.
    const std::pair<const char*, const char*> cases[] = {
        {"DECLARE @x INT", "DECLARE"},
        {"exec SP_NO_EXISTE 1, 'a'", "SP_NO_EXISTE"},
        {"SELECT TOP 10 PERCENT * FROM T", "PERCENT"},
        {"IF EXISTS (SELECT 1 FROM T) UPDATE T SET A = 1 ELSE INSERT INTO T VALUES (1)", "ELSE"},
        {"SELECT @total", "@total"},
        {"SELECT CONVERT(NVARCHAR, F, 999) FROM T", "CONVERT style 999"},
        {"IF EXISTS (SELECT 1 FROM T) BEGIN UPDATE T SET A = 1 END", "BEGIN"},
        {"SELECT DATEADD(week_x, 1, F) FROM T", "DATEADD"},
        {"SELECT CAST(A AS UNIQUEIDENTIFIER) FROM T", "UNIQUEIDENTIFIER"},
        {"SELECT GETDATE() + 1", "DATEADD"},
        // Malformed text: the translation never reads past its tokens.
        {"SELECT TOP (1", "\"(\" without its \")\" at \"(1\""},
        {"SELECT * FROM SRV..dbo.T", "SRV..dbo.T"},
        {"SELECT * FROM T WHERE A = 'abc", "Unclosed quotation mark"},
        {"SELECT [ FROM T", "unclosed name [ FROM T"},
        {"SELECT COUNT(A FROM T WHERE (B = 1)", "\"(\" without its \")\" at \"(A FROM"},
        {"SELECT A) FROM T", "\")\" without its \"(\""},
    };
    for (const auto& [sql, named] : cases) {
        try {
            // The call is expected to throw, so its result is dropped. When it returns, the next
            // line records a failure and the loop goes on with the other cases.
            t.translate(sql);
            ADD_FAILURE() << "no error for " << sql;
        } catch (const ProgramError& e) {
            EXPECT_TRUE(e.description().contains(named, Qt::CaseInsensitive)) << sql << ": " << e.description().toStdString();
            // Refusals carry the same number as other provider failures, so a caller that handles
            // those handles these as well.
            EXPECT_EQ(e.number(), ErrNumber::ProviderFailure);
        }
    }
}

// The translation fails before there is a statement for SQLite to run, yet the caller must find
// the failure in both places: in the exception, with its native number, and in the provider's
// error list.
TEST_F(Translation, UntranslatableThroughTheProviderIsInItsErrors)
{
    try {
        m_db.execute("exec SP_NO_EXISTE");
        FAIL();
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.nativeError(), 2812);
        // Asserted, not just expected, because front() below needs a list that is not empty. The
        // exact size also shows that the failure is listed once.
        ASSERT_EQ(m_db.errors().size(), 1);
        EXPECT_TRUE(m_db.errors().front().description.contains("SP_NO_EXISTE"));
    }
}


// ---- the paged grid's page statement -------------------------------------------------------

// Ten articles whose DESCRIPCION repeats, so that only the key decides the order inside a value.
const char* kPaginas = R"(
CREATE TABLE PAG (ID INTEGER PRIMARY KEY, CODIGO VARCHAR(10) COLLATE NOCASE, DESCRIPCION VARCHAR(20) COLLATE NOCASE,
                  RUBRO VARCHAR(4) COLLATE NOCASE);
INSERT INTO PAG VALUES (1, 'C1', 'b', 'F'), (2, 'C2', 'a', 'F'), (3, 'C3', 'b', 'P'), (4, 'C4', 'a', 'F'),
                       (5, 'C5', 'c', 'F'), (6, 'C6', 'b', 'F'), (7, 'C7', 'a', 'P'), (8, 'C8', 'c', 'F'),
                       (9, 'C9', 'b', 'F'), (10, 'C10', 'a', 'F');
CREATE TABLE PAGN (ID INTEGER PRIMARY KEY, CODIGO VARCHAR(10) COLLATE NOCASE, DESCRIPCION VARCHAR(20) COLLATE NOCASE);
INSERT INTO PAGN VALUES (1, 'N1', 'b'), (2, 'N2', NULL), (3, 'N3', 'a'), (4, 'N4', NULL), (5, 'N5', 'B'),
                        (6, 'N6', 'a'), (7, 'N7', NULL);
)";

// A page as the grid builds it: the host's statement, a search over all pages (field "" for
// none), the scope of the search, the sort and the page.
struct PaginaGrilla {
    const char* sql;
    const char* campo;
    const char* texto;
    // With 2 the search covers all pages; with 1 it covers the current page only, and then the
    // statement is no longer a plain LIMIT and OFFSET.
    int find;
    // With 0 the ORDER BY of the host's statement holds and columna stays empty; 1 sorts ascending
    // and 2 descending by columna. The key is added to break ties and stays ascending under a
    // descending column: grid_nulls_desc expects the Null rows as 2, 4.
    int ordenSent;
    const char* columna;
    // Counts from 1: page 3 of size 3 skips (3 - 1) * 3 = 6 rows, which grid_where_last_page
    // expects as OFFSET 6.
    int pagina;
    long tamano;
};

// Takes KxDbGridSql from the host's statement to the text of one page. The calls build on each
// other in this order: statement, page size and search scope, then the analysis, the columns, the
// search, the sort, the WHERE and last the page. The result reads the page as TOP n with the key
// NOT IN the TOP rows of the pages before, which is the pattern the translator has to recognise.
QString SentenciaDeLaGrilla(const PaginaGrilla& g)
{
    KxDbGridSql m;
    m.sql = QString::fromUtf8(g.sql) + "  ";
    m.Pagesize = g.tamano;
    m.Find = g.find;
    m.AnalizarAlias();
    m.PreparaCarga();
    QVector<ColumnInfo> campos;
    // The same three columns are given for each case, so a grid case has to select these.
    // grid_alias still passes CODIGO here although its statement renames it to COD.
    for (const char* n : {"ID", "CODIGO", "DESCRIPCION"}) {
        ColumnInfo c;
        c.name = n;
        c.declaredType = QString(n) == "ID" ? "INTEGER" : "VARCHAR";
        campos << c;
    }
    m.CargarCampos(campos);
    if (*g.campo) {
        QString cond;
        m.CondicionCampo(g.campo, 3, g.texto, &cond);
        m.AgregaFiltro(cond);
    }
    m.OrdenSent = g.ordenSent;
    m.ArmarOrderBy(g.columna);
    m.ArmarWhere();
    return m.SentenciaPagina(g.pagina, false);
}

// `tsql` (or, when empty, the grid's statement), the SQLite page form expected in its
// translation ("" when it stays on the general path, which keeps the NOT IN), its rows and, for
// a page read through the derived table "Paginacion", whether that becomes the page statement
// itself.
struct PageCase {
    const char* name;
    PaginaGrilla grilla;
    const char* tsql;
    const char* form;
    const char* expected;
    // Looked at only when the statement contains the word Paginacion. derived_table_lists_columns
    // calls its table P, so for that case the value has no effect.
    bool flat = false;
};

// The eight rows of PAG with RUBRO 'F', sorted by DESCRIPCION and ID, are 2, 4, 10, 1, 6, 9, 5, 8;
// with size 3, page 2 is 1, 6, 9, and "LIMIT 3 OFFSET 2" gives 10, 1, 6. Some near misses happen
// to give right rows too: in inner_where_missing the first two of the whole table are also 2 and
// 4. The rewrite must still not be made there, because that depends on the data and not on the
// statement.
const PageCase kPageCases[] = {
    // The grid's own statements.
    {"grid_where_page2", {"SELECT ID, CODIGO, DESCRIPCION FROM PAG WHERE RUBRO = 'F' Order by DESCRIPCION", "", "", 2, 0, "", 2, 3},
     "", "LIMIT 3 OFFSET 3", "1|C1|b;6|C6|b;9|C9|b", true},
    {"grid_where_last_page", {"SELECT ID, CODIGO, DESCRIPCION FROM PAG WHERE RUBRO = 'F' Order by DESCRIPCION", "", "", 2, 0, "", 3, 3},
     "", "LIMIT 3 OFFSET 6", "5|C5|c;8|C8|c", true},
    {"grid_page1", {"SELECT ID, CODIGO, DESCRIPCION FROM PAG WHERE RUBRO = 'F' Order by DESCRIPCION", "", "", 2, 0, "", 1, 3},
     "", "LIMIT 3 OFFSET 0", "2|C2|a;4|C4|a;10|C10|a", true},
    {"grid_without_where", {"SELECT ID, CODIGO, DESCRIPCION FROM PAG Order by ID", "", "", 2, 0, "", 2, 4},
     "", "LIMIT 4 OFFSET 4", "5|C5|c;6|C6|b;7|C7|a;8|C8|c", true},
    {"grid_sorted_by_column_desc", {"SELECT ID, CODIGO, DESCRIPCION FROM PAG", "", "", 2, 2, "DESCRIPCION", 2, 3},
     "", "LIMIT 3 OFFSET 3", "3|C3|b;6|C6|b;9|C9|b", true},
    {"grid_sorted_by_key_desc", {"SELECT ID, CODIGO, DESCRIPCION FROM PAG WHERE RUBRO = 'F'", "", "", 2, 2, "ID", 2, 3},
     "", "LIMIT 3 OFFSET 3", "6|C6|b;5|C5|c;4|C4|a", true},
    // The search joins the host's WHERE in another order of conjuncts.
    {"grid_search_and_where", {"SELECT ID, CODIGO, DESCRIPCION FROM PAG WHERE RUBRO = 'F' Order by DESCRIPCION", "DESCRIPCION", "b", 2, 0, "", 2, 2},
     "", "LIMIT 2 OFFSET 2", "9|C9|b", true},
    {"grid_search_without_where", {"SELECT ID, CODIGO, DESCRIPCION FROM PAG", "DESCRIPCION", "a", 2, 1, "CODIGO", 2, 2},
     "", "LIMIT 2 OFFSET 2", "4|C4|a;7|C7|a", true},
    // Search on the current page only: the search is in the inner WHERE only, a different page.
    {"grid_search_current_page", {"SELECT ID, CODIGO, DESCRIPCION FROM PAG Order by ID", "DESCRIPCION", "b", 1, 0, "", 1, 3},
     "", "", "1|C1|b;3|C3|b"},
    // Ties and Nulls in the sort column (Nulls first; 'b' and 'B' the same under NOCASE).
    {"grid_nulls_page1", {"SELECT ID, CODIGO, DESCRIPCION FROM PAGN Order by DESCRIPCION", "", "", 2, 0, "", 1, 3},
     "", "LIMIT 3 OFFSET 0", "2|N2|NULL;4|N4|NULL;7|N7|NULL", true},
    {"grid_nulls_page2", {"SELECT ID, CODIGO, DESCRIPCION FROM PAGN Order by DESCRIPCION", "", "", 2, 0, "", 2, 3},
     "", "LIMIT 3 OFFSET 3", "3|N3|a;6|N6|a;1|N1|b", true},
    {"grid_nulls_last_page", {"SELECT ID, CODIGO, DESCRIPCION FROM PAGN Order by DESCRIPCION", "", "", 2, 0, "", 3, 3},
     "", "LIMIT 3 OFFSET 6", "5|N5|B", true},
    {"grid_nulls_desc", {"SELECT ID, CODIGO, DESCRIPCION FROM PAGN", "", "", 2, 2, "DESCRIPCION", 2, 3},
     "", "LIMIT 3 OFFSET 3", "6|N6|a;2|N2|NULL;4|N4|NULL", true},
    {"grid_or_in_brackets", {"SELECT ID, CODIGO, DESCRIPCION FROM PAG WHERE (RUBRO = 'P' OR DESCRIPCION = 'c') Order by DESCRIPCION", "", "", 2, 0, "", 2, 2},
     "", "LIMIT 2 OFFSET 2", "5|C5|c;8|C8|c", true},
    // Written by hand.
    {"derived_table_star_without_as",
     {}, "SELECT * FROM (SELECT TOP 2 * FROM PAG WHERE ID NOT IN (SELECT TOP 4 ID FROM PAG ORDER BY ID) ORDER BY ID) "
         "Paginacion ORDER BY ID",
     "LIMIT 2 OFFSET 4", "5|C5|c|F;6|C6|b|F", true},
    // The derived table stays where the outer query does more than repeat the page.
    {"derived_table_other_where",
     {}, "SELECT ID FROM (SELECT TOP 3 * FROM PAG WHERE ID NOT IN (SELECT TOP 2 ID FROM PAG WHERE RUBRO = 'F' ORDER BY "
         "DESCRIPCION, ID) AND RUBRO = 'F' ORDER BY DESCRIPCION, ID) AS Paginacion WHERE ID > 4 ORDER BY DESCRIPCION, ID",
     "LIMIT 3 OFFSET 2", "10;6"},
    {"derived_table_other_order",
     {}, "SELECT ID FROM (SELECT TOP 3 * FROM PAG WHERE ID NOT IN (SELECT TOP 2 ID FROM PAG WHERE RUBRO = 'F' ORDER BY "
         "DESCRIPCION, ID) AND RUBRO = 'F' ORDER BY DESCRIPCION, ID) AS Paginacion WHERE RUBRO = 'F' ORDER BY ID DESC",
     "LIMIT 3 OFFSET 2", "10;6;1"},
    {"derived_table_qualified_column",
     {}, "SELECT Paginacion.ID FROM (SELECT TOP 3 * FROM PAG WHERE ID NOT IN (SELECT TOP 2 ID FROM PAG WHERE RUBRO = 'F' "
         "ORDER BY DESCRIPCION, ID) AND RUBRO = 'F' ORDER BY DESCRIPCION, ID) AS Paginacion WHERE RUBRO = 'F' ORDER BY "
         "DESCRIPCION, ID",
     "LIMIT 3 OFFSET 2", "10;1;6"},
    {"derived_table_expression",
     {}, "SELECT UPPER(CODIGO) FROM (SELECT TOP 3 * FROM PAG WHERE ID NOT IN (SELECT TOP 2 ID FROM PAG WHERE RUBRO = 'F' "
         "ORDER BY DESCRIPCION, ID) AND RUBRO = 'F' ORDER BY DESCRIPCION, ID) AS Paginacion WHERE RUBRO = 'F' ORDER BY "
         "DESCRIPCION, ID",
     "LIMIT 3 OFFSET 2", "C10;C1;C6", true},
    // Expressions and aliases of the page's own columns, as the grid writes a renamed column.
    {"grid_alias", {"SELECT ID, CODIGO AS COD, DESCRIPCION FROM PAG WHERE RUBRO = 'F' Order by DESCRIPCION", "", "", 2, 0, "", 2, 3},
     "", "LIMIT 3 OFFSET 3", "1|C1|b;6|C6|b;9|C9|b", true},
    {"derived_table_alias_expressions",
     {}, "SELECT ID, UPPER(CODIGO) AS [Código], CASE WHEN RUBRO = 'F' THEN 1 ELSE 0 END Fijo, DESCRIPCION + '!' AS Nombre "
         "FROM (SELECT TOP 3 * FROM PAG WHERE ID NOT IN (SELECT TOP 2 ID FROM PAG WHERE RUBRO = 'F' ORDER BY DESCRIPCION, ID) "
         "AND RUBRO = 'F' ORDER BY DESCRIPCION, ID) AS Paginacion WHERE RUBRO = 'F' ORDER BY DESCRIPCION, ID",
     "LIMIT 3 OFFSET 2", "10|C10|1|a!;1|C1|1|b!;6|C6|1|b!", true},
    // An alias that the sort or the condition names, or a value of several rows: the derived table stays.
    {"derived_table_alias_named_by_the_sort",
     {}, "SELECT UPPER(CODIGO) AS DESCRIPCION FROM (SELECT TOP 3 * FROM PAG WHERE ID NOT IN (SELECT TOP 2 ID FROM PAG "
         "WHERE RUBRO = 'F' ORDER BY DESCRIPCION, ID) AND RUBRO = 'F' ORDER BY DESCRIPCION, ID) AS Paginacion WHERE "
         "RUBRO = 'F' ORDER BY DESCRIPCION, ID",
     "LIMIT 3 OFFSET 2", "C1;C10;C6"},
    {"derived_table_alias_named_by_the_condition",
     {}, "SELECT CODIGO + '' [rubro] FROM (SELECT TOP 3 * FROM PAG WHERE ID NOT IN (SELECT TOP 2 ID FROM PAG "
         "WHERE RUBRO = 'F' ORDER BY DESCRIPCION, ID) AND RUBRO = 'F' ORDER BY DESCRIPCION, ID) AS Paginacion WHERE "
         "RUBRO = 'F' ORDER BY DESCRIPCION, ID",
     "LIMIT 3 OFFSET 2", "C10;C1;C6"},
    {"derived_table_aggregate",
     {}, "SELECT COUNT(*) FROM (SELECT TOP 3 * FROM PAG WHERE ID NOT IN (SELECT TOP 2 ID FROM PAG WHERE RUBRO = 'F' "
         "ORDER BY DESCRIPCION, ID) AND RUBRO = 'F' ORDER BY DESCRIPCION, ID) AS Paginacion WHERE RUBRO = 'F' ORDER BY "
         "DESCRIPCION, ID",
     "LIMIT 3 OFFSET 2", "3"},
    {"derived_table_distinct",
     {}, "SELECT DISTINCT RUBRO FROM (SELECT TOP 3 * FROM PAG WHERE ID NOT IN (SELECT TOP 2 ID FROM PAG "
         "ORDER BY DESCRIPCION, ID) ORDER BY DESCRIPCION, ID) AS Paginacion ORDER BY DESCRIPCION, ID",
     "LIMIT 3 OFFSET 2", "P;F"},
    {"derived_table_lists_columns",
     {}, "SELECT ID FROM (SELECT TOP 3 ID, DESCRIPCION, RUBRO FROM PAG WHERE ID NOT IN (SELECT TOP 2 ID FROM PAG WHERE "
         "RUBRO = 'F' ORDER BY DESCRIPCION, ID) AND RUBRO = 'F' ORDER BY DESCRIPCION, ID) AS P WHERE RUBRO = 'F' ORDER BY "
         "DESCRIPCION, ID",
     "LIMIT 3 OFFSET 2", "10;1;6"},
    {"key_condition_last_and_brackets",
     {}, "SELECT TOP 2 [ID] FROM dbo.PAG WITH (NOLOCK) WHERE RUBRO = 'F' AND [ID] NOT IN (SELECT TOP (4) [ID] FROM PAG "
         "/* ORDER BY CODIGO */ WHERE RUBRO = 'F' ORDER BY DESCRIPCION DESC, [ID] DESC) ORDER BY DESCRIPCION DESC, [ID] DESC",
     "LIMIT 2 OFFSET 4", "1;10"},
    {"alias_and_between",
     {}, "SELECT TOP 2 P.ID FROM PAG P WHERE P.ID NOT IN (SELECT TOP 1 P.ID FROM PAG P WHERE P.ID BETWEEN 2 AND 9 AND "
         "P.RUBRO = 'F' ORDER BY P.DESCRIPCION, P.ID) AND P.RUBRO = 'F' AND P.ID BETWEEN 2 AND 9 ORDER BY P.DESCRIPCION, P.ID",
     "LIMIT 2 OFFSET 1", "4;6"},
    // Near misses: the general path, with its own rows.
    {"inner_where_differs",
     {}, "SELECT TOP 3 ID FROM PAG WHERE ID NOT IN (SELECT TOP 2 ID FROM PAG WHERE RUBRO = 'P' ORDER BY DESCRIPCION, ID) "
         "AND RUBRO = 'F' ORDER BY DESCRIPCION, ID",
     "", "2;4;10"},
    {"inner_where_differs_in_a_literal",
     {}, "SELECT TOP 3 ID FROM PAG WHERE ID NOT IN (SELECT TOP 2 ID FROM PAG WHERE RUBRO = 'f' ORDER BY DESCRIPCION, ID) "
         "AND RUBRO = 'F' ORDER BY DESCRIPCION, ID",
     "", "10;1;6"},
    {"inner_where_missing",
     {}, "SELECT TOP 3 ID FROM PAG WHERE ID NOT IN (SELECT TOP 2 ID FROM PAG ORDER BY DESCRIPCION, ID) "
         "AND RUBRO = 'F' ORDER BY DESCRIPCION, ID",
     "", "10;1;6"},
    {"order_differs",
     {}, "SELECT TOP 3 ID FROM PAG WHERE ID NOT IN (SELECT TOP 3 ID FROM PAG ORDER BY DESCRIPCION DESC, ID) "
         "ORDER BY DESCRIPCION, ID",
     "", "2;4;7"},
    {"key_differs",
     {}, "SELECT TOP 3 ID FROM PAG WHERE ID NOT IN (SELECT TOP 2 CODIGO FROM PAG ORDER BY DESCRIPCION, ID) "
         "ORDER BY DESCRIPCION, ID",
     "", "2;4;7"},
    {"not_in_over_another_column",
     {}, "SELECT TOP 3 ID FROM PAG WHERE RUBRO NOT IN (SELECT TOP 2 RUBRO FROM PAG ORDER BY DESCRIPCION, ID) "
         "ORDER BY DESCRIPCION, ID",
     "", "7;3"},
    {"or_in_where",
     {}, "SELECT TOP 3 ID FROM PAG WHERE ID NOT IN (SELECT TOP 2 ID FROM PAG WHERE RUBRO = 'F' ORDER BY ID) "
         "AND RUBRO = 'F' OR ID = 1 ORDER BY ID",
     "", "1;4;5"},
    {"other_table_inside",
     {}, "SELECT TOP 2 ID FROM PAG WHERE ID NOT IN (SELECT TOP 2 ID FROM ART ORDER BY ID) ORDER BY ID", "", "3;4"},
};

// Adds the paging tables to the common fixture. ART stays available, since other_table_inside
// takes its excluded ids from it.
class PageTranslation : public Translation, public ::testing::WithParamInterface<PageCase> {
protected:
    void SetUp() override
    {
        // Has to come first: it opens the database in which the next line creates PAG and PAGN.
        Translation::SetUp();
        m_db.executeNative(kPaginas);
    }
};

// Compares the rows of a page with the same expected text in up to three forms: as translated,
// with the derived table kept around the page, and through the general path. A rewrite that
// changes the page therefore differs from at least one form that does not use it.
TEST_P(PageTranslation, LimitOffsetWhereItIsThePage)
{
    const PageCase& c = GetParam();
    // Grid cases leave tsql empty and fill grilla; cases written by hand pass {} for grilla, whose
    // null pointers must not reach SentenciaDeLaGrilla.
    const QString tsql = *c.tsql ? QString::fromUtf8(c.tsql) : SentenciaDeLaGrilla(c.grilla);
    const QString sqlite = m_db.translator().translate(tsql).join("\n");
    const QString form = QString::fromUtf8(c.form);
    if (form.isEmpty()) {
        // On the general path the exclusion has to survive because it does real work. In
        // inner_where_differs it removes 7 and 3, both 'P', from an 'F' list, so the rows are 2,
        // 4, 10; an OFFSET 2 would have given 10, 1, 6.
        EXPECT_TRUE(sqlite.contains("NOT IN")) << sqlite.toStdString();
        EXPECT_FALSE(sqlite.contains("OFFSET")) << sqlite.toStdString();
    } else {
        EXPECT_TRUE(sqlite.contains(form)) << sqlite.toStdString();
        EXPECT_FALSE(sqlite.contains("NOT IN")) << sqlite.toStdString();
    }
    // query() receives the T-SQL and translates it again itself; the text in `sqlite` serves the
    // checks of form and the failure message.
    EXPECT_EQ(rowsText(m_db.query(tsql)).toStdString(), c.expected) << sqlite.toStdString();
    if (tsql.contains("Paginacion")) {
        // The derived table may go only when the outer query repeats the page. For
        // derived_table_aggregate it must stay: flattened, COUNT(*) would give a single row with
        // 8, which OFFSET 2 would then skip, where 3 is expected. In
        // derived_table_alias_named_by_the_sort the outer order follows the alias and gives C1,
        // C10, C6, although the page itself was chosen by the column DESCRIPCION.
        EXPECT_EQ(sqlite.contains("Paginacion"), !c.flat) << sqlite.toStdString();
        if (c.flat) {
            // "SELECT ALL" keeps the derived table (and its own sort) around the page: the same rows.
            const QString nested = "SELECT ALL" + tsql.mid(tsql.indexOf("SELECT") + 6);
            const QString nestedSqlite = m_db.translator().translate(nested).join("\n");
            EXPECT_TRUE(nestedSqlite.contains("Paginacion") && nestedSqlite.contains(form)) << nestedSqlite.toStdString();
            EXPECT_EQ(rowsText(m_db.query(nested)).toStdString(), c.expected) << nestedSqlite.toStdString();
        }
    }
    // "NOT k IN" means the same and is no page statement: the general path gives the same rows.
    QString general = tsql;
    // Captures the key as written, be it ID, [ID] or P.ID. The pattern wants exactly one blank
    // between the words, and the assertion below fails without a match, so a new page case has to
    // be written that way.
    const QRegularExpression notIn("(\\S+) NOT IN \\(SELECT TOP");
    const auto m = notIn.match(general);
    ASSERT_TRUE(m.hasMatch());
    // Only the first match is replaced: "ID NOT IN (SELECT TOP" becomes "NOT ID IN (SELECT TOP".
    general.replace(m.capturedStart(), m.capturedLength(), "NOT " + m.captured(1) + " IN (SELECT TOP");
    EXPECT_FALSE(m_db.translator().translate(general).join("\n").contains("OFFSET"));
    EXPECT_EQ(rowsText(m_db.query(general)).toStdString(), c.expected) << general.toStdString();
}

// Fixes the exact text with no database or catalogue, so the rewrite has to follow from the
// statement alone. A sort by NOMBRE alone is refused because the order of equal names is open, and
// the skipped rows need not be the ones that TOP excluded. With the columns of PAG, ORDER BY 3 is
// DESCRIPCION inside the page but RUBRO in the outer list, so that derived table has to stay.
TEST(TSqlTranslator, GridPageIsReadWithLimitOffset)
{
    const TSqlTranslator t;
    // The outer TOP 2000 becomes the LIMIT and the TOP 4000 of the excluded keys the OFFSET, which
    // is the third page of 2000. The condition, written three times, is left once, the outer
    // column list takes the place of the *, and names in brackets come out in double quotes.
    EXPECT_EQ(t.translate("SELECT  [ID], [CODIGO]  FROM (SELECT TOP 2000 *  FROM ARTGRID WHERE ID NOT IN (SELECT TOP 4000 ID "
                          "FROM ARTGRID WHERE RUBRO = '0001'   Order by DESCRIPCION  , ID)  and RUBRO = '0001'   Order by "
                          "DESCRIPCION  , ID) AS Paginacion WHERE RUBRO = '0001'   Order by DESCRIPCION  , ID")
                  .value(0),
              "SELECT \"ID\", \"CODIGO\" FROM ARTGRID WHERE RUBRO = '0001' ORDER BY DESCRIPCION , ID LIMIT 2000 OFFSET 4000");
    // Inside another statement's subquery too; a pattern word inside a literal is only a literal.
    EXPECT_EQ(t.translate("IF EXISTS (SELECT TOP 5 ID FROM T WHERE ID NOT IN (SELECT TOP 5 ID FROM T WHERE A = 'x OR y' "
                          "ORDER BY ID) AND A = 'x OR y' ORDER BY ID) UPDATE T SET A = 1")
                  .value(0),
              "UPDATE T SET A = 1 WHERE EXISTS (SELECT ID FROM T WHERE A = 'x OR y' ORDER BY ID LIMIT 5 OFFSET 5)");
    // The AND of a BETWEEN is no conjunct; a sort without the key as its tie-break is no page.
    for (const char* general : {"SELECT TOP 5 * FROM T WHERE ID NOT IN (SELECT TOP 5 ID FROM T WHERE X BETWEEN 1 AND 2 "
                                "AND Y = 1 ORDER BY ID) AND X BETWEEN 1 AND Y = 1 AND 2 ORDER BY ID",
                                "SELECT TOP 5 * FROM T WHERE ID NOT IN (SELECT TOP 5 ID FROM T ORDER BY NOMBRE) ORDER BY NOMBRE",
                                "SELECT TOP 5 * FROM T A INNER JOIN U B ON A.ID = B.ID WHERE A.ID NOT IN (SELECT TOP 5 A.ID "
                                "FROM T A INNER JOIN U B ON A.ID = B.ID ORDER BY A.ID) ORDER BY A.ID"})
        EXPECT_FALSE(t.translate(general).value(0).contains("OFFSET")) << general;
    // A sort by position counts the columns of the query it is in: outside they are others.
    EXPECT_TRUE(t.translate("SELECT CODIGO, ID, RUBRO FROM (SELECT TOP 3 * FROM PAG WHERE ID NOT IN (SELECT TOP 2 ID FROM "
                            "PAG ORDER BY 3, ID) ORDER BY 3, ID) AS Paginacion ORDER BY 3, ID")
                    .value(0)
                    .contains("Paginacion"));
}

// A suite apart from Rewrites, since its parameters are of another type and need the paging
// tables; here too the case name becomes the test name.
INSTANTIATE_TEST_SUITE_P(GridPages, PageTranslation, ::testing::ValuesIn(kPageCases),
                         [](const ::testing::TestParamInfo<PageCase>& i) { return std::string(i.param.name); });

} // namespace

} // namespace test_tsql_translation
