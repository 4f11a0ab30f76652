/*
 * Runs the direct insert of a new record from the search box against the fixture's SQLite
 * database. Each control test opens the box on a table chosen by the field's tag, queues the
 * operator's answer if a message is expected, then presses Enter or calls the imgMas handler. The
 * outcome is read from three places: the rows in the database, the messages shown, and the code
 * event that the fixture counts in eventos. A refused or failed insert must leave both the rows
 * and that counter as they were. The last test compares the generated SQL text directly.
 */
#include <gtest/gtest.h>

#include "BusquedaFixture.h"
#include "MapaBusqueda.h"

namespace test_busqueda_alta {

// Direct insert of a new category from the search box.
class AltaTest : public BusquedaTest {
protected:
    // The tag must be set before the key-up, since it names the table to search. The box text is
    // set again after opening, which fixes what the insert reads. A failed ASSERT here leaves only
    // this helper, so the calling test still runs on.
    void Abre(const QString& tag, const QString& texto)
    {
        SetTag(campo, tag);
        campo->setText(texto);
        SueltaTecla(Qt::Key_F5);
        ctl->TxtBusqueda->setText(texto);
        ASSERT_TRUE(ctl->AltaVisible());
    }
};

TEST_F(AltaTest, EnterOnANewDescriptionInsertsOneRowAndTheFieldShowsIt)
{
    Abre(QStringLiteral("V_TA_Rubros"), QStringLiteral("O'Hara, herrajes"));
    ASSERT_EQ(ctl->LstBusqueda->count(), 0);
    // The answer has to be queued before the key, because the question is asked while keyClick is
    // still running.
    TestOperator().answerMsgBox(MsgBoxResult::Yes);
    QTest::keyClick(ctl->TxtBusqueda, Qt::Key_Return);
    ASSERT_EQ(TestOperator().messages().size(), 1);
    EXPECT_EQ(TestOperator().messages().first(), QStringLiteral("Rubros\r\nDesea dar de alta un registro nuevo?"));
    EXPECT_EQ(TestOperator().titles().first(), QStringLiteral("Aviso al operador"));
    // Codes 7, 12 and 20 counted (1000 does not begin with a blank or 9): the next is 21.
    EXPECT_EQ(db->count("V_TA_Rubros"), 5);
    // The quote and the comma are dropped from the description, and 21 is stored padded to four
    // characters.
    EXPECT_EQ(db->scalar("SELECT DESCRIPCION FROM V_TA_Rubros WHERE IDRubro = '  21'").toString(), QStringLiteral("OHara herrajes"));
    EXPECT_EQ(eventos, 1);
    EXPECT_EQ(campo->text(), QStringLiteral("21"));
}

TEST_F(AltaTest, ShortTextsAndAnsweringNoTakeTheTextAsCode)
{
    Abre(QStringLiteral("V_TA_Rubros"), QStringLiteral("XYZW"));
    QTest::keyClick(ctl->TxtBusqueda, Qt::Key_Return); // four characters: no question
    EXPECT_EQ(ctl->codigo, QStringLiteral("XYZW"));
    // Five characters do raise the question. The first Enter hid the control through the host's
    // handler, so it is opened again.
    Abre(QStringLiteral("V_TA_Rubros"), QStringLiteral("XYZWV"));
    TestOperator().answerMsgBox(MsgBoxResult::No);
    QTest::keyClick(ctl->TxtBusqueda, Qt::Key_Return);
    EXPECT_EQ(ctl->codigo, QStringLiteral("XYZWV"));
    EXPECT_EQ(db->count("V_TA_Rubros"), 4);
}

TEST_F(AltaTest, ExistingDescriptionIsRefused)
{
    // Case and outer blanks do not count in the comparison: this text matches the stored BAZAR.
    Abre(QStringLiteral("V_TA_Rubros"), QStringLiteral("  bazar "));
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    ctl->imgMas_Click();
    EXPECT_EQ(TestOperator().messages(), (QStringList{"El detalle ingresado ya existe, seleccionelo de la lista"}));
    EXPECT_EQ(db->count("V_TA_Rubros"), 4);
    EXPECT_EQ(eventos, 0);
}

TEST_F(AltaTest, ACodeAlreadyTakenIsRefusedByTheKey)
{
    // "9   " is the highest counted code, so the next number is 10, which another row holds.
    db->exec("INSERT INTO V_TA_Rubros (IDRubro, DESCRIPCION) VALUES ('9   ', 'NUEVE'), ('  10', 'DIEZ')");
    // The maximum is taken over text: '9   ' beats '  20' because a blank sorts before a digit.
    Abre(QStringLiteral("V_TA_Rubros"), QStringLiteral("CERRAJERIA"));
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    ctl->imgMas_Click();
    ASSERT_EQ(TestOperator().messages().size(), 1);
    EXPECT_EQ(TestOperator().messages().first(), QStringLiteral("El codigo 10 ya existe en V_TA_Rubros. Vuelva a intentar el alta."));
    EXPECT_EQ(db->count("V_TA_Rubros"), 6);
    EXPECT_EQ(eventos, 0);
    EXPECT_EQ(ctl->TxtBusqueda->text(), QStringLiteral("CERRAJERIA"));
}

TEST_F(AltaTest, NewMotiveWritesItsEightInputRowsInOneTransaction)
{
    db->exec("INSERT INTO V_TA_MotivoVta (IDMotivoVta, DESCRIPCION) VALUES ('   1', 'CONTADO')");
    // This row is the template copied for the new motive. Its stored value O'X contains a quote,
    // so the copy must escape it again.
    db->exec("INSERT INTO V_TA_Input_Ventas (IdMotivoVta, CondIva, Repuestos, V_DFI_IMPITC) VALUES ('   1', '   1', "
             "'4101', 'O''X')");
    Abre(QStringLiteral("V_TA_MotivoVta"), QStringLiteral("CUENTA CORRIENTE"));
    ctl->imgMas_Click();
    EXPECT_EQ(db->count("V_TA_MotivoVta"), 2);
    EXPECT_EQ(db->count("V_TA_Input_Ventas", "IdMotivoVta = '   2'"), 8);
    EXPECT_EQ(db->count("V_TA_Input_Ventas", "IdMotivoVta = '   2' AND Repuestos = '4101' AND V_DFI_IMPITC = 'O''X'"), 8);
    EXPECT_EQ(db->count("V_TA_Input_Ventas", "IdMotivoVta = '   2' AND Servicios = ''"), 8); // Null copied as empty text
    // Codes padded to one width sort as text in numeric order, so the first row in descending
    // order holds the highest, 8.
    EXPECT_EQ(db->scalar("SELECT CondIva FROM V_TA_Input_Ventas WHERE IdMotivoVta = '   2' ORDER BY CondIva DESC").toString(),
              QStringLiteral("   8"));
    EXPECT_EQ(ctl->codigo, QStringLiteral("2"));
    EXPECT_EQ(eventos, 1);
}

TEST_F(AltaTest, AFailingInputRowLeavesNoHalfMotive)
{
    db->exec("INSERT INTO V_TA_MotivoVta (IDMotivoVta, DESCRIPCION) VALUES ('   1', 'CONTADO')");
    db->exec("INSERT INTO V_TA_Input_Ventas (IdMotivoVta, CondIva) VALUES ('   1', '   1')");
    // An input row of the next motive left behind: the batch fails on its key.
    db->exec("INSERT INTO V_TA_Input_Ventas (IdMotivoVta, CondIva) VALUES ('   2', '   5')");
    // The new motive gets number 2, and its row for CondIva 5 collides. The motive and the input
    // rows written before it must be undone too, hence the unchanged counts of 1 and 2.
    Abre(QStringLiteral("V_TA_MotivoVta"), QStringLiteral("CUENTA CORRIENTE"));
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    ctl->imgMas_Click();
    ASSERT_EQ(TestOperator().messages().size(), 1);
    EXPECT_TRUE(TestOperator().messages().first().startsWith(
        QStringLiteral("ERROR EN EL ALTA DIRECTA, UTILICE LA OPCION DEL MENU CORRESPONDIENTE.\r\nV_TA_MotivoVtaINSERT INTO")));
    EXPECT_EQ(db->count("V_TA_MotivoVta"), 1);
    EXPECT_EQ(db->count("V_TA_Input_Ventas"), 2);
    EXPECT_EQ(eventos, 0);
}

TEST_F(AltaTest, EmptyTextDoesNothing)
{
    Abre(QStringLiteral("V_TA_Rubros"), QStringLiteral(""));
    ctl->imgMas_Click();
    EXPECT_EQ(db->count("V_TA_Rubros"), 4);
    EXPECT_EQ(eventos, 0);
}

TEST_F(AltaTest, InsertStatementsPerTable)
{
    // A fixed date keeps the expected timestamp text the same on every run.
    const QDate hoy(2026, 3, 5);
    EXPECT_EQ(MapaBusqueda::SentenciaAlta("V_TA_Cpra_Vta", "IDCOND_CPRA_VTA", "DESCRIPCION", "   1", "A", "", hoy),
              QStringLiteral("INSERT INTO V_TA_Cpra_Vta (IDCOND_CPRA_VTA, DESCRIPCION, CantidadDias, HabilitadoPara, "
                             "DtoMaximo, FechaHora_Grabacion) VALUES ('   1', 'A', 1, 'VC', 100, '2026-03-05T00:00:00')"));
    // The account argument is trimmed: ' C1 ' is written as 'C1'.
    EXPECT_EQ(MapaBusqueda::SentenciaAlta("V_MA_MANTENIMIENTOS", "CODIGO", "DESCRIPCION", "1", "A", " C1 ", hoy),
              QStringLiteral("INSERT INTO V_MA_MANTENIMIENTOS (CODIGO, DESCRIPCION, CUENTA) VALUES ('1', 'A', 'C1')"));
    EXPECT_EQ(MapaBusqueda::SentenciaMaximo("V_TA_Rubros", "IDRubro"),
              QStringLiteral("SELECT MAX(IDRubro) as IDRubro FROM V_TA_Rubros where (left(IDRubro,1) = ' ' or left(IDRubro,1) = '9') "));
    // Comparing text does not prove that the schema has these columns, so the statement is also
    // executed.
    EXPECT_NO_THROW(db->provider()->execute(
        MapaBusqueda::SentenciaAlta("V_TA_Cpra_Vta", "IDCOND_CPRA_VTA", "DESCRIPCION", "   1", "A", "", hoy)));
}

} // namespace test_busqueda_alta
