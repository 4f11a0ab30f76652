/*
 * Runs the SQL-building and saving code of ModSQL against a real test table and checks the exact
 * text, rows, errors and operator messages that result. AgregaCampoSQL or AgregaCampoSegunTipo
 * first puts field and value pairs into the global gCamposSQL, ArmaSentenciaSQL then turns that
 * list into a statement in a string list, and GActualizarDatoScript runs such a list as one
 * transaction. Because gCamposSQL outlives a call, the order of calls and the flag that starts a
 * new list decide the text produced. The remaining tests cover error reporting to the operator,
 * assignment through an open recordset and a list search.
 */
#include "ModSQL.h"

#include <QLocale>

#include <gtest/gtest.h>

#include "CommonFixture.h"
#include "DB_Dll.h"
#include "ModGlobal.h"
#include "ProgramError.h"
#include "Recordset.h"
#include "ScriptedOperator.h"

namespace test_modsql {

using namespace ModSQL;

namespace {

// Swaps the process-wide default locale for the life of the object. Being scope-bound, it also
// restores the old one when a failed ASSERT leaves the test early.
class LocaleFijo {
public:
    // The member is initialised before the body runs, so QLocale() still yields the previous
    // default here.
    explicit LocaleFijo(const QLocale& l) : m_anterior(QLocale()) { QLocale::setDefault(l); }
    ~LocaleFijo() { QLocale::setDefault(m_anterior); }

private:
    QLocale m_anterior;
};

// Gives each test a fresh gCamposSQL and a table with one column for each type the value
// formatting distinguishes.
class ModSqlTest : public CommonDbTest {
protected:
    void SetUp() override
    {
        CommonDbTest::SetUp();
        ModSQL::Reset();
        // The widths matter to the expectations below: values are fitted to the 10 of CORTO but
        // not to the 50 of LARGO. UNIQUE on CODIGO is what lets the tests provoke a duplicate key
        // on a row whose ID is new.
        db->exec("CREATE TABLE T_PRUEBA (ID INTEGER PRIMARY KEY, CORTO VARCHAR(10) COLLATE NOCASE, "
                 "LARGO VARCHAR(50) COLLATE NOCASE, N INTEGER, B BIT, M MONEY, D DATETIME, "
                 "CODIGO VARCHAR(10) COLLATE NOCASE UNIQUE)");
    }
    void TearDown() override
    {
        ModSQL::Reset();
        CommonDbTest::TearDown();
    }
    // Uses EXPECT because a gtest ASSERT cannot return from a function with a result. After a
    // failed open the test therefore goes on with whatever rs holds.
    RecordsetPtr Abre(const QString& sql, bool editable = false)
    {
        RecordsetPtr rs;
        ModGlobal::gDB().AbrirRecordset(sql, rs, nullptr, editable ? 2 : 0, editable ? 3 : 1);
        EXPECT_TRUE(rs && rs->isOpen());
        return rs;
    }
};

} // namespace

TEST_F(ModSqlTest, InsertYUpdateConApostrofesYNull)
{
    QString nombre = "O'Brien";
    // The third argument picks the formatting: an apostrophe gives a quoted text, "@" a bare
    // number, an empty mark the value as it stands. The last argument, true, starts a new list, so
    // only the first field of a statement passes it.
    AgregaCampoSQL("Nombre", nombre, "'", true);
    EXPECT_EQ(nombre, "OBrien"); // the caller's value loses its apostrophes too
    AgregaCampoSQL("Importe", "12.5", "@", false);
    // The word null in any letter case becomes an unquoted Null under either mark, while an empty
    // number becomes 0.
    AgregaCampoSQL("Fecha", "null", "'", false);
    AgregaCampoSQL("Otro", "NuLL", "@", false);
    AgregaCampoSQL("Vacio", "", "@", false);
    AgregaCampoSQL("Crudo", "getDate()", "", false);
    // The list must begin with one element. Each ArmaSentenciaSQL call then adds the statement and
    // a blank after it, so the size goes 1, 3, 5, 7 and the statements sit at 1, 3 and 5.
    QStringList sentencias{QString()};
    ArmaSentenciaSQL(gCamposSQL, sentencias, "Control_Acceso", false);
    ASSERT_EQ(sentencias.size(), 3);
    EXPECT_EQ(sentencias.at(1), "INSERT INTO Control_Acceso (Nombre,Importe,Fecha,Otro,Vacio,Crudo) VALUES "
                                "('OBrien',12.5,Null,Null,0,getDate())");
    EXPECT_EQ(sentencias.at(2), "");
    ASSERT_EQ(gCamposSQL.size(), 1); // one empty pair is left
    EXPECT_TRUE(gCamposSQL.at(0).Campo.isEmpty());

    AgregaCampoSQL("a", "1", "@", true);
    AgregaCampoSQL("b", "x", "'", false);
    QString condicion = "IDARTICULO = '5'";
    // The condition is passed by reference and comes back with " WHERE " put before it. That
    // leading space adds to the one after the fields, hence two spaces in the statement; a
    // condition already starting with WHERE gets one.
    ArmaSentenciaSQL(gCamposSQL, sentencias, "T", true, condicion, false);
    EXPECT_EQ(sentencias.at(3), "UPDATE T SET a = 1,b = 'x'  WHERE IDARTICULO = '5'");
    EXPECT_EQ(condicion, " WHERE IDARTICULO = '5'");

    AgregaCampoSQL("a", "2", "@", true);
    QString conWhere = "WHERE IdArticulo = 5";
    // The last argument, true, keeps the fields for another statement. The size would be 1 after a
    // reset too, so it is the value "2" that proves they were kept.
    ArmaSentenciaSQL(gCamposSQL, sentencias, "T", true, conWhere, true);
    EXPECT_EQ(sentencias.at(5), "UPDATE T SET a = 2 WHERE IdArticulo = 5");
    EXPECT_EQ(gCamposSQL.size(), 1); // kept
    EXPECT_EQ(gCamposSQL.at(0).Valor, "2");
    EXPECT_EQ(sentencias.size(), 7);
}

TEST_F(ModSqlTest, NumerosConPuntoBajoLocaleConComa)
{
    // Under this locale the decimal sign is a comma, yet the SQL needs a point: "1234,5" becomes
    // 1234.5 and "7.25" stays as it is. The quoted text '1,5' is left alone.
    LocaleFijo l(QLocale(QLocale::Spanish, QLocale::Argentina));
    AgregaCampoSQL("Costo", "1234,5", "@", true);
    AgregaCampoSQL("Precio", "7.25", "@", false);
    AgregaCampoSQL("Texto", "1,5", "'", false);
    QString texto;
    // With true the list is erased down to nothing, unlike ArmaSentenciaSQL, which leaves one
    // empty pair to build on.
    ArmaValoresSQL(texto, gCamposSQL, true);
    EXPECT_EQ(texto, "(Costo,Precio,Texto) VALUES (1234.5,7.25,'1,5')");
    EXPECT_TRUE(gCamposSQL.isEmpty()); // erased
    // An erased list cannot grow without a new start: the subscript error reaches the caller.
    EXPECT_THROW(AgregaCampoSQL("x", "1", "@", false), ProgramError);
}

TEST_F(ModSqlTest, SegundaSentenciaSinNuevaListaEmpiezaConComa)
{
    QStringList sentencias{QString()};
    AgregaCampoSQL("a", "1", "@", true);
    ArmaSentenciaSQL(gCamposSQL, sentencias, "T", false);
    // Passing false appends after the empty pair left by the previous statement, so that pair is
    // written as an empty name and value before the comma.
    AgregaCampoSQL("b", "2", "@", false);
    ArmaSentenciaSQL(gCamposSQL, sentencias, "T", false);
    EXPECT_EQ(sentencias.at(3), "INSERT INTO T (,b) VALUES (,2)");
    QStringList sinDimensionar;
    AgregaCampoSQL("a", "1", "@", true);
    // A list without its initial element has no last position to extend, and the call throws.
    EXPECT_THROW(ArmaSentenciaSQL(gCamposSQL, sinDimensionar, "T", false), ProgramError);
}

TEST_F(ModSqlTest, AgregaCampoSegunTipoDelCatalogo)
{
    RecordsetPtr rs = Abre("SELECT * FROM T_PRUEBA");
    struct Caso {
        QString campo;
        QString valor;
        QString literal;
    };
    const Caso casos[] = {
        {"CORTO", "ABCDEFGHIJKLMNO", "'ABCDEFGHIJ'"},   // fitted to the width of 10
        {"CORTO", "  x  ", "'x'"},
        {"CORTO", "123", "'       123'"},               // a numeric code right-aligned
        {"CORTO", "   ", "Null"},
        {"LARGO", QString(60, 'a') + "  ", "'" + QString(60, 'a') + "'"}, // wide: trimmed, not cut
        {"LARGO", "O'Brien", "'OBrien'"},
        {"N", "42", "42"},
        {"N", "", "0"},
        {"B", "", "'0'"},
        {"B", "X", "'1'"},
        {"B", "NO", "'0'"},
        {"M", "10.25", "10.25"},
        {"D", "31/02/2020", "Null"},
        {"D", "15/03/2021", "'2021-03-15T00:00:00'"},
        {"D", "2021-03-15 10:30", "'2021-03-15T10:30:00'"},
        {"[CORTO]", "b", "'b'"},
    };
    for (const Caso& c : casos) {
        // Works on a copy because the call strips the brackets from the name it is given.
        QString campo = c.campo;
        // Starting a new list on every pass keeps the pair under test at index 0.
        AgregaCampoSegunTipo(*rs, campo, c.valor, true);
        ASSERT_EQ(gCamposSQL.size(), 1);
        EXPECT_EQ(gCamposSQL.at(0).Valor, c.literal) << c.campo.toStdString() << " " << c.valor.toStdString();
        EXPECT_FALSE(campo.contains('['));
    }
    EXPECT_THROW(AgregaCampoSegunTipo(*rs, QString("NOEXISTE"), "1", true), ProgramError);
    ModGlobal::gDB().CierraRecordset(rs);
}

TEST_F(ModSqlTest, ScriptDeTresSentenciasConfirmaLasTres)
{
    // The outputs start with values a success must overwrite, except descripcion, which has to
    // stay as it was.
    QStringList s{QString()};
    for (int i = 1; i <= 3; ++i) {
        AgregaCampoSQL("ID", QString::number(i), "@", true);
        AgregaCampoSQL("CODIGO", "C" + QString::number(i), "'", false);
        ArmaSentenciaSQL(gCamposSQL, s, "T_PRUEBA", false);
    }
    s.insert(2, "   "); // blank elements are skipped
    bool huboError = true;
    long nro = -1;
    QString script, descripcion = "sin tocar";
    GActualizarDatoScript(s, huboError, nro, false, false, script, descripcion, true);
    EXPECT_FALSE(huboError);
    EXPECT_EQ(nro, 0);
    EXPECT_EQ(descripcion, "sin tocar");
    EXPECT_EQ(script, "BEGIN TRANSACTION \r\r"
                      "\rINSERT INTO T_PRUEBA (ID,CODIGO) VALUES (1,'C1')"
                      "\rINSERT INTO T_PRUEBA (ID,CODIGO) VALUES (2,'C2')"
                      "\rINSERT INTO T_PRUEBA (ID,CODIGO) VALUES (3,'C3')\r");
    EXPECT_EQ(db->count("T_PRUEBA"), 3);
    EXPECT_EQ(db->count("AUX_ERR"), 0);
    EXPECT_TRUE(TestOperator().shown().empty());
    EXPECT_FALSE(ModGlobal::gDB().gCnn->inTransaction());
}

TEST_F(ModSqlTest, FalloEnLaSegundaNoDejaNada)
{
    db->exec("INSERT INTO T_PRUEBA (ID, CODIGO) VALUES (99, 'DUP')");
    // The second insert collides with the row already holding 'DUP'. The first insert and the
    // later update are there to show that neither work done before the failure nor work after it
    // survives.
    const QStringList s{"", "INSERT INTO T_PRUEBA (ID,CODIGO) VALUES (1,'A')", "",
                        "INSERT INTO T_PRUEBA (ID,CODIGO) VALUES (2,'DUP')", "",
                        "UPDATE T_PRUEBA SET CORTO = 'tocado' WHERE ID = 99", ""};
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    bool huboError = false;
    long nro = 0;
    QString script, descripcion;
    GActualizarDatoScript(s, huboError, nro, false, false, script, descripcion, true);
    EXPECT_TRUE(huboError);
    EXPECT_EQ(nro, 2627);
    EXPECT_TRUE(descripcion.startsWith("2627 : ")) << descripcion.toStdString();
    EXPECT_TRUE(descripcion.endsWith("\r\n"));
    // Nothing of the script remains.
    EXPECT_EQ(db->count("T_PRUEBA"), 1);
    EXPECT_EQ(db->scalar("SELECT CORTO FROM T_PRUEBA WHERE ID = 99"), QVariant());
    EXPECT_FALSE(ModGlobal::gDB().gCnn->inTransaction());
    // One error row with the script, one message to the operator.
    ASSERT_EQ(db->count("AUX_ERR"), 1);
    EXPECT_EQ(db->scalar("SELECT Error FROM AUX_ERR").toLongLong(), 2627);
    EXPECT_EQ(db->scalar("SELECT sql FROM AUX_ERR").toString(), script);
    EXPECT_EQ(db->scalar("SELECT Proceso FROM AUX_ERR").toString(), ModGlobal::NombreEjecutable());
    EXPECT_EQ(db->scalar("SELECT Usuario FROM AUX_ERR").toString(), "ANA");
    ASSERT_EQ(TestOperator().shown().size(), 1u);
    EXPECT_EQ(TestOperator().shown().at(0).title, "Aviso al Operador!");
    EXPECT_EQ(TestOperator().shown().at(0).text, descripcion);
    EXPECT_EQ(TestOperator().shown().at(0).style, MsgBoxStyle::Critical | MsgBoxStyle::OKOnly);

    // The connection is clean for the next save.
    const ResultadoScript r = GActualizarDatoScript({"", "INSERT INTO T_PRUEBA (ID,CODIGO) VALUES (5,'E')"});
    EXPECT_FALSE(r.HuboError);
    EXPECT_EQ(db->count("T_PRUEBA"), 2);
}

TEST_F(ModSqlTest, DuplicadoSinAvisoYListaVacia)
{
    db->exec("INSERT INTO T_PRUEBA (ID, CODIGO) VALUES (99, 'DUP')");
    bool huboError = false;
    long nro = 0;
    QString script, descripcion;
    // The fourth argument, true, suppresses the message box and leaves the number out of the
    // description; the error is still logged and returned.
    GActualizarDatoScript({"INSERT INTO T_PRUEBA (ID,CODIGO) VALUES (1,'DUP')"}, huboError, nro, true, false, script,
                          descripcion, true);
    EXPECT_TRUE(huboError);
    EXPECT_EQ(nro, 2627);
    EXPECT_FALSE(descripcion.startsWith("2627"));
    EXPECT_FALSE(descripcion.isEmpty());
    EXPECT_TRUE(TestOperator().shown().empty()); // no message
    EXPECT_EQ(db->count("AUX_ERR"), 1);          // still logged

    // A list of blanks touches nothing and keeps the outputs.
    huboError = true;
    nro = 7;
    script = "anterior";
    // With nothing to run, only huboError is written, turning false; nro and script keep their
    // earlier values.
    GActualizarDatoScript({"", "  ", ""}, huboError, nro, false, false, script, descripcion, true);
    EXPECT_FALSE(huboError);
    EXPECT_EQ(nro, 7);
    EXPECT_EQ(script, "anterior");
}

TEST_F(ModSqlTest, ErrorGrabacionMensajes)
{
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    EXPECT_EQ(ErrorGrabacion(ProgramError(3421, "tipo"), "PRECIO1"), 0);
    ASSERT_EQ(TestOperator().shown().size(), 1u);
    EXPECT_EQ(TestOperator().shown().at(0).title, "Error en conversion de datos");
    EXPECT_TRUE(TestOperator().shown().at(0).text.endsWith("En el campo: PRECIO1"));
    EXPECT_TRUE(TestOperator().shown().at(0).text.startsWith("Verifique las siguientes opciones: \r\n\r\n1) Ha"));

    // A duplicate key left in the connection's collection.
    db->exec("INSERT INTO T_PRUEBA (ID, CODIGO) VALUES (99, 'DUP')");
    DB_Dll& m = ModGlobal::gDB();
    QString sql = "BEGIN TRANSACTION INSERT INTO T_PRUEBA (ID,CODIGO) VALUES (1,'DUP')";
    long n = 0;
    // The duplicate fails inside a transaction that is then rolled back, and the error collection
    // is emptied. The direct execute that follows refills it, so ErrorGrabacion finds that one
    // failure.
    m.EjecutaConsultaSQL(sql, n);
    m.EjecutaConsultaSQL("ROLLBACK TRANSACTION");
    m.gCnn->clearErrors();
    try {
        m.gCnn->execute("INSERT INTO T_PRUEBA (ID,CODIGO) VALUES (2,'DUP')");
    } catch (const ProgramError&) {
    }
    ASSERT_FALSE(m.gCnn->errors().isEmpty());
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    // The message is built from the connection's collection: it shows 2627, not the number of the
    // ProgramError passed in.
    EXPECT_EQ(ErrorGrabacion(ProgramError(-2147467259, "dup"), ""), 0);
    ASSERT_EQ(TestOperator().shown().size(), 2u);
    EXPECT_EQ(TestOperator().shown().at(1).title, "Clave Duplicada");
    EXPECT_TRUE(TestOperator().shown().at(1).text.startsWith("Descripcion del Error: 2627 - "));
    EXPECT_TRUE(TestOperator().shown().at(1).text.endsWith(
        "\r\n\r\nLa grabacion se ha cancelado... Cambie el campo principal e intente grabar nuevamente"));
    EXPECT_TRUE(m.gCnn->errors().isEmpty()); // cleared

    // Any other error goes to the error treatment; its answer retry comes back.
    TestOperator().answerMsgBox(MsgBoxResult::Retry);
    EXPECT_EQ(ErrorGrabacion(ProgramError(5, "otro", "Prueba"), ""), MsgBoxResult::Retry);
    EXPECT_TRUE(TestOperator().shown().at(2).title.contains("Actualizar Datos"));
    TestOperator().answerMsgBox(MsgBoxResult::Cancel);
    // Of the two answers tried here, Retry is handed back to the caller and Cancel becomes 0.
    EXPECT_EQ(ErrorGrabacion(ProgramError(5, "otro", "Prueba"), ""), 0);
}

TEST_F(ModSqlTest, AsignaCampoRecordsetPorTipo)
{
    db->exec("INSERT INTO T_PRUEBA (ID, CODIGO) VALUES (1, 'A')");
    RecordsetPtr rs = Abre("SELECT * FROM T_PRUEBA WHERE ID = 1", true);
    ASSERT_FALSE(rs->eof());
    // The same conversions as in the SQL text, written to the fields: 15 letters are cut to 10,
    // blanks and an impossible date become NULL, and "x" sets the bit.
    AsignaCampoRecordset(*rs, QString("[CORTO]"), "ABCDEFGHIJKLMNO");
    AsignaCampoRecordset(*rs, QString("LARGO"), "   ");
    AsignaCampoRecordset(*rs, QString("N"), "42");
    AsignaCampoRecordset(*rs, QString("B"), "x");
    AsignaCampoRecordset(*rs, QString("M"), "1234.5");
    AsignaCampoRecordset(*rs, QString("D"), "31/02/2020");
    // The values are read back through the other connection object only after the update has been
    // sent and the recordset closed.
    rs->update();
    ModGlobal::gDB().CierraRecordset(rs);
    EXPECT_EQ(db->scalar("SELECT CORTO FROM T_PRUEBA").toString(), "ABCDEFGHIJ");
    EXPECT_EQ(db->scalar("SELECT LARGO FROM T_PRUEBA"), QVariant());
    EXPECT_EQ(db->scalar("SELECT N FROM T_PRUEBA").toInt(), 42);
    EXPECT_EQ(db->scalar("SELECT B FROM T_PRUEBA").toInt(), 1);
    EXPECT_DOUBLE_EQ(db->scalar("SELECT M FROM T_PRUEBA").toDouble(), 1234.5);
    EXPECT_EQ(db->scalar("SELECT D FROM T_PRUEBA"), QVariant());
}

TEST(PosicionEnArray, Casos)
{
    const QStringList l{"uno", "DOS", "tres", "dos"};
    // The search ignores case and starts at the given index: "dos" finds "DOS" at 1 from 0, and
    // the last element from 2.
    EXPECT_EQ(ModSQL::PosicionEnArray(l, "dos", 0), 1);
    EXPECT_EQ(ModSQL::PosicionEnArray(l, "dos", 2), 3);
    EXPECT_EQ(ModSQL::PosicionEnArray(l, "cuatro", 0), -1);
    // A start equal to the size is accepted and finds nothing, whereas a negative one throws.
    EXPECT_EQ(ModSQL::PosicionEnArray(l, "uno", 4), -1);
    EXPECT_THROW(ModSQL::PosicionEnArray(l, "uno", -1), ProgramError);
}

} // namespace test_modsql
