/*
 * Runs the lookups, maximum and minimum searches, recordset opening and schema calls of the global
 * DB_Dll connection, and checks either what they return or the exact SQL they send. The fixture
 * resets the session globals, seeds a database through TestDb and opens the connection on its
 * file, so each test starts from the same rows. Tests of SQL text swap in a ProveedorDoble with
 * AsignarConexion and compare its ordered list of statements. That double is built over gCnn where
 * a result must come back from the database, and on its own where only the text counts.
 */
#include <gtest/gtest.h>

#include <memory>

#include "DB_Dll.h"
#include "ModGlobal.h"
#include "Operator.h"
#include "ProveedorDoble.h"
#include "ScriptedOperator.h"
#include "TestDb.h"

namespace test_dbdll_consultas {

namespace {

// The main connection on a fresh database with a few articles and users.
class ConsultasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The connection object is global to the process, so settings left by an earlier test must
        // go before this one sets its own.
        ModGlobal::ResetSessionGlobals();
        tdb = std::make_unique<TestDb>();
        // Codes 100 and 205 are right-aligned with blanks to 25 characters, while '0001' has no
        // padding. The searches by code and the maximum tests depend on that difference.
        tdb->exec("INSERT INTO V_MA_ARTICULOS (ID, IDARTICULO, DESCRIPCION, COSTO) VALUES "
                  "(1, '                      100', 'Tornillo', 2.5), "
                  "(2, '                      205', 'Te de O''Brien', 10), "
                  "(3, '0001', 'Arandela', 1)");
        tdb->exec("INSERT INTO TA_USUARIOS (NOMBRE, SISTEMA, ADMINISTRADOR, UNEGOCIO) VALUES "
                  "('ana', 'zm400qt', 1, '   1'), ('D''Angelo', 'KESA', 0, '   2')");
        DB_Dll& db = ModGlobal::gDB();
        db.gServidor = "#SQLITE";
        db.gDBName = tdb->path();
        db.gUsuario = db.gUserPassWord = "empresa";
        db.ArchivoErrores(tdb->dir() + "/KXERR.LOG");
        db.OpenServerADODB(false, 3, QString(), false, false);
        // A fatal failure here makes gtest skip the test body, so no test runs on a closed
        // connection; TearDown still runs.
        ASSERT_TRUE(db.gOpenFlag);
    }
    void TearDown() override
    {
        // The session is reset while tdb still exists, because gDBName holds the path of its file.
        ModGlobal::ResetSessionGlobals();
        tdb.reset();
    }
    DB_Dll& db() { return ModGlobal::gDB(); }

    std::unique_ptr<TestDb> tdb;
};

TEST_F(ConsultasTest, ExisteEnTablaPorTextoRecortado)
{
    EXPECT_TRUE(db().ExisteEnTabla("V_MA_ARTICULOS", "  100  ", "IDARTICULO", nullptr, 8));
    EXPECT_FALSE(db().ExisteEnTabla("V_MA_ARTICULOS", "999", "IDARTICULO", nullptr, 8));
    // An apostrophe stays inside the one literal.
    EXPECT_TRUE(db().ExisteEnTabla("V_MA_ARTICULOS", "Te de O'Brien", "DESCRIPCION", nullptr, 8));
    // The whole text is compared as one description, so its OR never becomes part of the
    // condition, and no row has that description.
    EXPECT_FALSE(db().ExisteEnTabla("V_MA_ARTICULOS", "x' OR '1'='1", "DESCRIPCION", nullptr, 8));
    // Numbers are read from the front of the text.
    EXPECT_TRUE(db().ExisteEnTabla("V_MA_ARTICULOS", "2abc", "ID", nullptr, 3));
    EXPECT_FALSE(db().ExisteEnTabla("V_MA_ARTICULOS", "abc", "ID", nullptr, 3));
}

// A reference code is searched in its stored form (digits right-aligned in 4) with "=", as an
// article code is: a row written in another form is not what the search compares against.
TEST_F(ConsultasTest, ExisteEnTablaBuscaUnCodigoDeReferenciaEnSuFormaGuardada)
{
    // Rubro 5 is stored padded to four characters and rubro 7 is not, which gives one row the
    // search can reach and one it cannot.
    tdb->exec("INSERT INTO V_TA_RUBROS (IDRUBRO, DESCRIPCION) VALUES ('   5', 'Almacen'), ('7', 'Recortado'), ('AL', 'Letras')");
    tdb->exec("INSERT INTO V_TA_UNIDAD (IDUNIDAD, DESCRIPCION) VALUES ('  12', 'Docena')");
    for (const char* tipeado : {"5", " 5 ", "   5"})
        EXPECT_TRUE(db().ExisteEnTabla("V_TA_RUBROS", tipeado, "IDRUBRO", nullptr, 8)) << tipeado;
    // Letters are not aligned to four: " al" finds the unpadded 'AL'. Case does not matter in the
    // code, the table name or the field name.
    EXPECT_TRUE(db().ExisteEnTabla("v_ta_rubros", " al", "IdRubro", nullptr, 8));
    // The typed 7 is searched as three blanks and a 7, which is not equal to the stored '7'.
    EXPECT_FALSE(db().ExisteEnTabla("V_TA_RUBROS", "7", "IDRUBRO", nullptr, 8));
    EXPECT_TRUE(db().ExisteEnTablaST("V_TA_UNIDAD", "12", "IDUNIDAD", nullptr, 8));
    EXPECT_EQ(db().DatosTabla("V_TA_UNIDAD", "12", "DESCRIPCION", "IdUnidad", 8, QString(), true).toString(), "Docena");
    EXPECT_EQ(db().DatosTabla("V_TA_RUBROS", "5", "DESCRIPCION", "IDRUBRO", 8, QString(), false).toString(), "Almacen");
}

TEST_F(ConsultasTest, ExisteEnTablaConCondicion)
{
    // With value and field both empty the condition alone decides. It may come with or without its
    // own WHERE, as the next call shows.
    EXPECT_TRUE(db().ExisteEnTabla("V_MA_ARTICULOS", "", "", nullptr, 8, "DESCRIPCION = 'Arandela'"));
    EXPECT_TRUE(db().ExisteEnTabla("V_MA_ARTICULOS", "", "", nullptr, 8, " WHERE DESCRIPCION = 'Arandela'"));
    EXPECT_FALSE(db().ExisteEnTabla("V_MA_ARTICULOS", "", "", nullptr, 8, "DESCRIPCION = 'Nada'"));
}

TEST_F(ConsultasTest, ExisteEnTablaDejaElRecordsetAbierto)
{
    RecordsetPtr rs;
    ASSERT_TRUE(db().ExisteEnTabla("TA_USUARIOS", "D'Angelo", "NOMBRE", &rs, 8, QString(), true));
    ASSERT_TRUE(rs);
    EXPECT_TRUE(rs->isOpen());
    EXPECT_EQ(rs->field("UNEGOCIO").toString(), "   2");
    // The second pointer keeps the first recordset reachable after rs is replaced, so its closing
    // can be checked.
    RecordsetPtr primero = rs;
    ASSERT_TRUE(db().ExisteEnTabla("TA_USUARIOS", "ana", "NOMBRE", &rs, 8, QString(), true));
    EXPECT_FALSE(primero->isOpen()); // closed and opened again
    EXPECT_EQ(rs->field("NOMBRE").toString(), "ana");
    // A recordset handed back open is the caller's to close. The pointer stays set afterwards,
    // only the recordset is closed.
    db().CierraRecordset(rs);
    EXPECT_FALSE(rs->isOpen());
}

TEST_F(ConsultasTest, DatosTabla)
{
    EXPECT_EQ(db().DatosTabla("V_MA_ARTICULOS", "205", "DESCRIPCION", "IDARTICULO", 8, QString(), true).toString(),
              "Te de O'Brien");
    // The fifth argument can also be a quote character instead of a number, and the apostrophe in
    // the name still matches.
    EXPECT_EQ(db().DatosTabla("TA_USUARIOS", "D'Angelo", "UNEGOCIO", "NOMBRE", "'").toString(), "   2");
    // The text is read as 100, and no ID is 100 although an article code is. In the next call
    // "1abc" is read as 1 and finds Tornillo.
    EXPECT_EQ(db().DatosTabla("V_MA_ARTICULOS", "100abc", "DESCRIPCION", "ID", 3).toString(), "");
    EXPECT_EQ(db().DatosTabla("V_MA_ARTICULOS", "1abc", "DESCRIPCION", "ID", 3).toString(), "Tornillo");
    EXPECT_EQ(db().DatosTabla("V_MA_ARTICULOS", "1", "COSTO", "ID", 3, "DESCRIPCION = 'Tornillo'").toString(), "2.5");
    // A search without a match gives a valid but empty value, unlike a lost connection, which
    // gives an invalid one.
    const QVariant nada = db().DatosTabla("V_MA_ARTICULOS", "999", "DESCRIPCION", "IDARTICULO", 8, QString(), true);
    EXPECT_TRUE(nada.isValid());
    EXPECT_EQ(nada.toString(), "");
}

TEST_F(ConsultasTest, DatosTablaConErrorIgnoradoNoMuestraNada)
{
    // First the searched column is missing, then the returned one; with the last argument true
    // both give empty text and no message.
    EXPECT_EQ(db().DatosTabla("V_MA_ARTICULOS", "1", "DESCRIPCION", "NO_EXISTE", 3, QString(), false, true).toString(),
              "");
    EXPECT_EQ(db().DatosTabla("V_MA_ARTICULOS", "1", "NO_EXISTE", "ID", 3, QString(), false, true).toString(), "");
    EXPECT_TRUE(TestOperator().shown().empty());
}

TEST_F(ConsultasTest, DatosTablaSinConexionDevuelveVacio)
{
    db().gCnn->close();
    // The path does not exist, so opening again from this string cannot succeed either.
    db().gConnString = "PROVIDER=SQLOLEDB;Server=#SQLITE;Database =/no/existe.db;";
    db().SinMensajes = true;
    const QVariant v = db().DatosTabla("V_MA_ARTICULOS", "1", "DESCRIPCION", "ID", 3);
    EXPECT_FALSE(v.isValid());
    EXPECT_FALSE(db().gOpenFlag);
}

TEST_F(ConsultasTest, BuscaMaximoYMinimo)
{
    EXPECT_EQ(db().BuscaMaximo("V_MA_ARTICULOS", "ID").toDouble(), 3.0);
    // Leaving out the article that costs 10 leaves 2.5 and 1.
    EXPECT_EQ(db().BuscaMaximo("V_MA_ARTICULOS", "COSTO", 5, "DESCRIPCION <> 'Te de O''Brien'").toDouble(), 2.5);
    EXPECT_EQ(db().BuscaMinimo("V_MA_ARTICULOS", "COSTO").toDouble(), 1.0);
    // The result is the highest existing ID under 3, which is 2, not the next free one.
    EXPECT_EQ(db().BuscaUltimoCodigo("V_MA_ARTICULOS", "ID", 3, "ID < 3").toDouble(), 2.0);
    EXPECT_EQ(db().BuscaMaximo("V_MA_ARTICULOS", "DESCRIPCION", 7).toString(), "Tornillo");
    // A table without rows: the maximum is Null, read as 0.
    EXPECT_EQ(db().BuscaMaximo("TA_USUARIOS", "ID", 3, "NOMBRE = 'nadie'").toDouble(), 0.0);
}

TEST_F(ConsultasTest, BuscaMaximoDeArticulosSaltaCodigosConCero)
{
    // Codes right-aligned with blanks order below "0001": the highest text begins with zero.
    EXPECT_EQ(db().BuscaMaximo("V_MA_ARTICULOS", "IDARTICULO", 8).toDouble(), 205.0);
    // Every code beginning with zero: the second query finds no maximum.
    tdb->exec("DELETE FROM V_MA_ARTICULOS WHERE ID < 3");
    // Only '0001' and '0009' remain. The first maximum is '0009', and the repeat without codes
    // that begin with zero has no rows, so the result is 0.
    tdb->exec("INSERT INTO V_MA_ARTICULOS (ID, IDARTICULO, DESCRIPCION) VALUES (4, '0009', 'Clavo')");
    EXPECT_EQ(db().BuscaMaximo("v_ma_articulos", "IDARTICULO", 8).toDouble(), 0.0);
    // Any other table runs once.
    EXPECT_EQ(db().BuscaMaximo("TA_USUARIOS", "UNEGOCIO", 8).toDouble(), 2.0);
}

TEST_F(ConsultasTest, BuscaMaximoSentencias)
{
    // The double passes the queries on to the real connection: the second query is sent only
    // because the first one returns '0001'.
    auto d = std::make_shared<ProveedorDoble>(db().gCnn);
    db().AsignarConexion(d);
    db().BuscaMaximo("V_MA_ARTICULOS", "IDARTICULO", 8);
    db().BuscaMaximo("V_MA_ARTICULOS", "IDARTICULO", 8, "DESCRIPCION <> ''");
    db().BuscaMinimo("V_MA_ARTICULOS", "COSTO", 3, " ID = 1 ");
    // Three calls give five statements, since each article maximum is asked twice. The zero filter
    // starts its own WHERE, or is joined with "and" to a given condition. Blanks count in the
    // comparison.
    EXPECT_EQ(d->sentencias(),
              QStringList({"query: SELECT MAX(IDARTICULO) AS MAYOR FROM V_MA_ARTICULOS",
                           "query: SELECT MAX(IDARTICULO) AS MAYOR FROM V_MA_ARTICULOS WHERE "
                           "substring(ltrim(idarticulo),1,1)<>'0'",
                           "query: SELECT MAX(IDARTICULO) AS MAYOR FROM V_MA_ARTICULOS WHERE DESCRIPCION <> ''",
                           "query: SELECT MAX(IDARTICULO) AS MAYOR FROM V_MA_ARTICULOS WHERE DESCRIPCION <> '' and "
                           "substring(ltrim(idarticulo),1,1)<>'0'",
                           "query: SELECT MIN(COSTO) AS MENOR FROM V_MA_ARTICULOS  with(nolock)  WHERE ID = 1"}))
        << d->sentencias().join("\n").toStdString();
}

TEST_F(ConsultasTest, TextosDeLasBusquedas)
{
    auto d = std::make_shared<ProveedorDoble>();
    db().AsignarConexion(d);
    db().ExisteEnTabla("V_MA_ARTICULOS", " 1 ", "IDARTICULO", nullptr, 8);
    db().ExisteEnTabla("V_MA_ARTICULOS", "5.5x", "COSTO", nullptr, 5);
    db().ExisteEnTabla("V_MA_ARTICULOS", "'2024-01-01T00:00:00'", "FECHA", nullptr, 7);
    db().ExisteEnTablaST("TA_USUARIOS", " ana ", "NOMBRE", nullptr, 8);
    db().DatosTabla("TA_USUARIOS", "ana", "UNEGOCIO", "NOMBRE", 8, "SISTEMA = 'KESA'", false);
    // Type 8 gives a quoted literal, 5 the bare number read from the front of "5.5x", and 7 the
    // text with the quotes it came with. The article code is padded to 25 characters.
    // ExisteEnTablaST keeps the blanks around "ana" and asks without TOP 1.
    EXPECT_EQ(d->sentencias(),
              QStringList({"query: SELECT TOP 1 * FROM V_MA_ARTICULOS with(nolock)  WHERE IDARTICULO ='" + QString(24, ' ') + "1'",
                           "query: SELECT TOP 1 * FROM V_MA_ARTICULOS with(nolock)  WHERE COSTO = 5.5",
                           "query: SELECT TOP 1 * FROM V_MA_ARTICULOS with(nolock)  WHERE FECHA = "
                           "'2024-01-01T00:00:00' ",
                           "query: SELECT * FROM TA_USUARIOS with(nolock)   WHERE NOMBRE =' ana '",
                           "query: SELECT TOP 1 * FROM TA_USUARIOS with(nolock)  WHERE NOMBRE ='ana'  AND SISTEMA = "
                           "'KESA'"}))
        << d->sentencias().join("\n").toStdString();
}

TEST_F(ConsultasTest, SinonimosEnLasBusquedas)
{
    tdb->exec("INSERT INTO V_TA_Cajas (IdCajas, Descripcion) VALUES ('1', 'Caja 1')");
    auto d = std::make_shared<ProveedorDoble>(db().gCnn);
    db().AsignarConexion(d);
    // With this flag false the plain name is read through SS_V_TA_CAJAS, while the @Admin_ prefix
    // is removed and leads to V_TA_CAJAS itself.
    db().gEsAdmin = false;
    EXPECT_TRUE(db().ExisteEnTabla("V_TA_CAJAS", "1", "IdCajas", nullptr, 8));
    EXPECT_TRUE(db().ExisteEnTabla("@Admin_V_TA_CAJAS", "1", "IdCajas", nullptr, 8));
    EXPECT_EQ(d->sentencias(),
              QStringList({"query: SELECT TOP 1  * FROM SS_V_TA_CAJAS with(nolock)  WHERE LTRIM(RTRIM(IdCajas)) ='1'",
                           "query: SELECT TOP 1  * FROM V_TA_CAJAS with(nolock)  WHERE LTRIM(RTRIM(IdCajas)) ='1'"}));
}

TEST_F(ConsultasTest, AbrirRecordsetEditable)
{
    RecordsetPtr rs;
    QString sql = "SELECT * FROM TA_USUARIOS WHERE NOMBRE = 'ana'";
    db().AbrirRecordset(sql, rs, nullptr, 2, 3, -1, true);
    ASSERT_TRUE(rs->isEditable());
    rs->setField("UNEGOCIO", "   7");
    rs->update();
    db().CierraRecordset(rs);
    // Reading through tdb shows that the change reached the database and not just the recordset.
    EXPECT_EQ(tdb->scalar("SELECT UNEGOCIO FROM TA_USUARIOS WHERE NOMBRE = 'ana'").toString(), "   7");
}

TEST_F(ConsultasTest, AbrirRecordsetFallidoDejaUnRecordsetVacio)
{
    RecordsetPtr rs;
    // rs starts on a row, so eof after the failed call proves that the old result is gone.
    db().ExisteEnTabla("TA_USUARIOS", "ana", "NOMBRE", &rs, 8, QString(), true);
    ASSERT_TRUE(rs && !rs->eof());
    // The answer must be ready before the call, because the failing statement asks the operator.
    TestOperator().answerMsgBox(MsgBoxResult::Ignore);
    db().AbrirRecordset("SELECT NO_EXISTE FROM TA_USUARIOS", rs);
    ASSERT_TRUE(rs);
    EXPECT_TRUE(rs->eof());
    EXPECT_TRUE(db().FalloUltimaSentencia);
    ASSERT_GE(TestOperator().titles().size(), 1);
    EXPECT_TRUE(TestOperator().titles()[0].endsWith(" - AbrirRecordset Aviso al operador!!! - 5 "));
    EXPECT_TRUE(db().gOpenFlag); // a plain statement error is no lost connection
}

TEST_F(ConsultasTest, EsquemaDesdeElCatalogo)
{
    EXPECT_TRUE(db().ExisteTablaDB(" ta_usuarios "));
    EXPECT_TRUE(db().ExisteTablaDB("SS_MA_CUENTAS"));
    EXPECT_FALSE(db().ExisteTablaDB("NO_EXISTE"));
    EXPECT_TRUE(db().ExisteCampoDB("TA_USUARIOS", " administrador "));
    EXPECT_FALSE(db().ExisteCampoDB("TA_USUARIOS", "NUEVO"));

    // A missing table also gives true and shows no message, so true alone does not prove that the
    // field exists.
    EXPECT_TRUE(db().VerCampoDB("NO_EXISTE", "NUEVO", true, "VARCHAR(10)", true));
    EXPECT_TRUE(db().VerCampoDB("TA_USUARIOS", "NUEVO", true, "VARCHAR(10)", false, "'x'"));
    EXPECT_TRUE(db().ExisteCampoDB("TA_USUARIOS", "NUEVO"));
    // The row was there before the column, and it takes the default 'x'.
    EXPECT_EQ(tdb->scalar("SELECT NUEVO FROM TA_USUARIOS WHERE NOMBRE = 'ana'").toString(), "x");
    EXPECT_TRUE(TestOperator().shown().empty());
}

TEST_F(ConsultasTest, AddFieldTexto)
{
    auto d = std::make_shared<ProveedorDoble>();
    db().AsignarConexion(d);
    db().AddField("TA_USUARIOS", "NUEVO", "VARCHAR(10)", false, "'x'");
    db().AddField("TA_USUARIOS", "OTRO", "INT", true);
    // The default goes in as written, with its own quotes, under a constraint named from table and
    // field. A field that allows Null and has no default gets no constraint.
    EXPECT_EQ(d->sentencias(),
              QStringList({"execute: ALTER TABLE dbo.TA_USUARIOS ADD NUEVO VARCHAR(10) Not Null  CONSTRAINT "
                           "DF_TA_USUARIOS_NUEVO DEFAULT ('x')",
                           "execute: ALTER TABLE dbo.TA_USUARIOS ADD OTRO INT Null "}));
}

} // namespace

} // namespace test_dbdll_consultas
