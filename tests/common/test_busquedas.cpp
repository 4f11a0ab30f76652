/*
 * Exercises the lookup routines of ModBusquedas: the select text built for a search by value, the
 * yes/no search in a table, and the searches of suppliers, customers and accounts by code or
 * optional code. The statement test compares plain text and needs no database; the others run on
 * rows the fixture inserts before each of them. The routines answer with a bool and hand back the
 * recordset, and sometimes a corrected code or flag, through reference parameters, so the tests
 * check those variables after the call. Several tests end by checking that the operator was shown
 * no message.
 */
#include <gtest/gtest.h>

#include "CfgMasUsadas.h"
#include "LookupFixture.h"
#include "ModBusquedas.h"

namespace test_busquedas {

using namespace ModBusquedas;

namespace {

// Seeds the rows the tests rely on; a changed value here can turn a case into one that no longer
// proves anything.
class Busquedas : public LookupTest {
protected:
    void SetUp() override
    {
        // The base class prepares the database, so it goes before the inserts.
        LookupTest::SetUp();
        // CAJA O'HARA carries a quote and trailing blanks to test escaping and trimming. CLI001
        // has a null TIPOVISTA, so it can still be marked as a customer, and CLI has exactly three
        // characters.
        db->exec("INSERT INTO MA_CUENTAS (CODIGO, CODIGOOPCIONAL, DESCRIPCION, TIPOVISTA) VALUES "
                 "('1101', 'CAJ', 'CAJA O''HARA   ', NULL), ('CLI001', 'C1', 'Cliente uno', NULL), "
                 "('CLI002', 'C2', 'Cliente dos', 'CL'), ('XYZ001', NULL, 'Otro', NULL), ('CLI', NULL, 'Corto', NULL)");
        // CLI002 exists in branch 3 and in no other, which lets branch 4 serve as the missing
        // case.
        db->exec("INSERT INTO MA_CUENTASSUC (CODIGO, SUCURSAL, RAZON_SOCIAL) VALUES ('CLI002', 3, 'Sucursal tres')");
        db->exec("INSERT INTO VT_PROVEEDORES (Codigo, razon_social, CODIGOOPCIONAL) VALUES ('P001', 'Proveedor', 'OP1')");
        db->exec("INSERT INTO TA_USUARIOS (NOMBRE, ADMINISTRADOR) VALUES ('ANA', 12)");
        // CLI001 shares its beginning CLI with this title, while XYZ001 does not.
        ModCfgMasUsadas::gTituloClientes = QStringLiteral("CLIENTES");
    }
};

} // namespace

TEST(BuscaEnTablaSentencia, Textos)
{
    // The type decides how the value is written: with 8 it is quoted and compared trimmed, with 5
    // the text 12abc becomes 12, and with 3 an empty text becomes 0. A non-empty condition
    // replaces the comparison with the value; WHERE is put before it unless it already holds a
    // where with a blank in front, as in "t2 where C = 1".
    struct Caso {
        QVariant tipo;
        const char* valor;
        const char* condicion;
        const char* esperado;
    } casos[] = {
        {8, "O'HARA", "", "SELECT * FROM T with(nolock) WHERE LTRIM(RTRIM(C)) = 'O''HARA'"},
        {7, " '2024-01-31T00:00:00' ", "", "SELECT * FROM T with(nolock) WHERE C = '2024-01-31T00:00:00' "},
        {5, "12abc", "", "SELECT * FROM T with(nolock) WHERE C = 12"},
        {4, "1.5", "", "SELECT * FROM T with(nolock) WHERE C = 1.5"},
        {3, "", "", "SELECT * FROM T with(nolock) WHERE C = 0"},
        {QVariant(), "NULL", "", "SELECT * FROM T with(nolock) WHERE C = NULL"},
        {8, "x", "C = 1", "SELECT * FROM T with(nolock) WHERE C = 1"},
        {8, "x", "t2 where C = 1", "SELECT * FROM T with(nolock) t2 where C = 1"},
        {8, "x", "WHERE C = 1", "SELECT * FROM T with(nolock) WHERE WHERE C = 1"}, // needs the blank before it
    };
    for (const Caso& c : casos)
        EXPECT_TXT(SentenciaBuscaEnTabla("T", c.valor, "C", c.tipo, c.condicion), QString::fromLatin1(c.esperado));
}

TEST_F(Busquedas, BuscaEnTabla)
{
    // Found although the stored text ends in three blanks, because the column is trimmed before
    // comparing.
    EXPECT_TRUE(BuscaEnTabla("MA_CUENTAS", "CAJA O'HARA", "DESCRIPCION", nullptr, 8));
    // The whole text has to match; a beginning is not enough.
    EXPECT_FALSE(BuscaEnTabla("MA_CUENTAS", "CAJA", "DESCRIPCION", nullptr, 8));
    // 12xyz is read as the number 12, the value stored for ANA.
    EXPECT_TRUE(BuscaEnTabla("TA_USUARIOS", "12xyz", "ADMINISTRADOR", nullptr, 5));
    // With a condition the value and the field may be empty. Three rows match: CLI, CLI001 and
    // CLI002.
    EXPECT_TRUE(BuscaEnTabla("MA_CUENTAS", "", "", nullptr, 8, "CODIGO LIKE 'CLI%'"));

    // An open recordset is closed and reopened on the result; every row is read.
    RecordsetPtr rs = db->provider()->query("SELECT * FROM TA_USUARIOS");
    EXPECT_TRUE(BuscaEnTabla("MA_CUENTAS", "", "", &rs, 8, "CODIGO LIKE 'CLI%'"));
    EXPECT_TRUE(rs->isOpen());
    // The recordset held the one user before the call, so 3 shows it now holds the new result.
    EXPECT_TXT(rs->recordCount(), 3);
    EXPECT_FALSE(rs->isEditable());
    // Without the read-only flag it keeps the caller's editability.
    RecordsetPtr editable = ModGlobal::gDB().gCnn->queryEditable("SELECT * FROM MA_CUENTAS");
    // Were it not editable to begin with, the next checks would prove nothing.
    ASSERT_TRUE(editable->isEditable());
    EXPECT_TRUE(BuscaEnTabla("MA_CUENTAS", "1101", "CODIGO", &editable, 8, QString(), false));
    EXPECT_TRUE(editable->isEditable());
    EXPECT_TRUE(BuscaEnTabla("MA_CUENTAS", "1101", "CODIGO", &editable, 8, QString(), true));
    EXPECT_FALSE(editable->isEditable());
    EXPECT_TRUE(TestOperator().shown().empty());
}

TEST_F(Busquedas, BuscaEnTablaErrores)
{
    // Its own box: abort leaves with False, ignore goes on.
    TestOperator().answerMsgBox(3);
    // The answer is queued before the call, since the box takes it while the search is running.
    EXPECT_FALSE(BuscaEnTabla("NO_EXISTE", "1", "CODIGO", nullptr, 8));
    ASSERT_EQ(TestOperator().shown().size(), 1u);
    EXPECT_TXT(TestOperator().shown().front().title, "Aviso al Operador");
    EXPECT_TXT(TestOperator().shown().front().style, 18);
    // Answer 4 runs the search again, which fails again and takes answer 5. That adds two boxes to
    // the first one, 3 in total.
    TestOperator().answerMsgBox(4).answerMsgBox(5);
    EXPECT_FALSE(BuscaEnTabla("NO_EXISTE", "1", "CODIGO", nullptr, 8));
    EXPECT_TXT(TestOperator().shown().size(), 3u);
}

TEST_F(Busquedas, ExisteCliPro)
{
    RecordsetPtr rs;
    QString codigo = QStringLiteral("P001");
    EXPECT_TRUE(ExisteCliPro("vt_proveedores", codigo, rs));
    codigo = QStringLiteral("op1"); // its optional code
    EXPECT_TRUE(ExisteCliPro("vt_proveedores", codigo, rs));
    // A match by optional code rewrites the caller's variable with the main code, and op1 matches
    // OP1 in either case.
    EXPECT_TXT(codigo, "P001");
    codigo = QStringLiteral("P'1");
    EXPECT_FALSE(ExisteCliPro("vt_proveedores", codigo, rs));
    // Even when nothing is found the caller gets a recordset, standing at its beginning.
    ASSERT_TRUE(rs);
    EXPECT_TRUE(rs->bof());

    // Branch 0 reads the plan itself; a branch reads the branch table whatever the table named.
    codigo = QStringLiteral("1101");
    // 1101 has no row in the branch table, so finding it shows that the plan was read.
    EXPECT_TRUE(ExisteCliPro("ma_cuentassuc", codigo, rs, true, 0));
    codigo = QStringLiteral("CLI002");
    EXPECT_TRUE(ExisteCliPro("vt_proveedores", codigo, rs, true, 3));
    EXPECT_TXT(rs->field("RAZON_SOCIAL").toString(), "Sucursal tres");
    EXPECT_FALSE(ExisteCliPro("vt_proveedores", codigo, rs, true, 4));
    EXPECT_TRUE(TestOperator().shown().empty());
}

TEST_F(Busquedas, ExisteCliProMarcaCliente)
{
    RecordsetPtr rs;
    // An account of the plan that begins like the customers' title becomes a customer account.
    QString codigo = QStringLiteral("CLI001");
    // This search also writes: CLI001 starts with a null TIPOVISTA and has CL in the plan
    // afterwards.
    EXPECT_TRUE(ExisteCliPro("VT_CLIENTES", codigo, rs));
    EXPECT_TXT(db->scalar("SELECT TIPOVISTA FROM MA_CUENTAS WHERE CODIGO = 'CLI001'").toString(), "CL");
    EXPECT_TXT(rs->field("CODIGO").toString(), "CLI001");

    // Three characters or fewer, or another beginning: no marking.
    codigo = QStringLiteral("CLI");
    // CLI agrees with the title but is one character too short to be marked.
    EXPECT_FALSE(ExisteCliPro("vt_clientes", codigo, rs));
    codigo = QStringLiteral("XYZ001");
    EXPECT_FALSE(ExisteCliPro("vt_clientes", codigo, rs));
    EXPECT_TRUE(db->scalar("SELECT TIPOVISTA FROM MA_CUENTAS WHERE CODIGO = 'XYZ001'").isNull());
    EXPECT_TRUE(db->scalar("SELECT TIPOVISTA FROM MA_CUENTAS WHERE CODIGO = 'CLI'").isNull());
}

TEST_F(Busquedas, ExisteCuenta)
{
    RecordsetPtr rs;
    // Goes in as the order of the searches and comes out as the way the code was found. False
    // tries the code first, then the optional code.
    bool porOpcional = false;
    QString codigo = QStringLiteral("1101");
    EXPECT_TRUE(ExisteCuenta(codigo, rs, true, porOpcional));
    EXPECT_FALSE(porOpcional);
    codigo = QStringLiteral("caj");
    EXPECT_TRUE(ExisteCuenta(codigo, rs, true, porOpcional));
    EXPECT_TRUE(porOpcional);
    EXPECT_TXT(codigo, "1101");
    // Optional code first: found by the code in the second search, code and flag unchanged.
    porOpcional = true;
    codigo = QStringLiteral("CLI001");
    EXPECT_TRUE(ExisteCuenta(codigo, rs, true, porOpcional));
    EXPECT_TRUE(porOpcional);
    EXPECT_TXT(codigo, "CLI001");
    codigo = QStringLiteral("C2");
    // Found by optional code in the first search, so the code becomes CLI002. The False before the
    // flag asks for an editable recordset.
    EXPECT_TRUE(ExisteCuenta(codigo, rs, false, porOpcional));
    EXPECT_TXT(codigo, "CLI002");
    EXPECT_TRUE(rs->isEditable());
    // The quote must not break the statement; a code that is not found leaves the flag as it was.
    codigo = QStringLiteral("NADA'");
    porOpcional = false;
    EXPECT_FALSE(ExisteCuenta(codigo, rs, true, porOpcional));
    EXPECT_FALSE(porOpcional);
    EXPECT_TRUE(TestOperator().shown().empty());
}

} // namespace test_busquedas
