/*
 * Exercises the two grid windows that split a requested quantity over positions, lots or serials,
 * and the helpers that take apart the bar-separated lists. Each case fills the window's public
 * fields, and CargaDatos then turns them and the seeded balances into rows, usually with a
 * proposed split. CmdAceptar_Click checks the grid and hides the window with the result in its
 * list fields, or leaves it open after a message. Message boxes are answered from the TestOperator
 * queue, so an answer is queued before the step that raises the box. Most cases call the window's
 * handlers directly, while the last ones send key clicks to the widgets.
 */
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "../common/CommonFixture.h"
#include "EnPantalla.h"
#include "ExtForm.h"
#include "ModEstilos.h"
#include "TextosImporte.h"
#include "articles/lots/FrmLoteyPosicion.h"
#include "articles/rules/SerieLote.h"

#include "articles/lots/FrmCargaLotesySeries.h"

namespace test_series_lotes {

namespace {

TEST(SerieLoteListas, DescomponeBuscaYExtrae)
{
    // The bar before the first item yields no item, items are trimmed, and the list ends with an
    // empty item whether or not the text closes with a bar.
    EXPECT_EQ(SerieLote::DescomponeSerieLote("|A1|-| a3 |"), QStringList({"A1", "-", "a3", ""}));
    EXPECT_EQ(SerieLote::DescomponeSerieLote("A1|B2"), QStringList({"A1", "B2", ""}));
    EXPECT_EQ(SerieLote::DescomponeSerieLote(" X "), QStringList({"X", ""}));
    EXPECT_EQ(SerieLote::DescomponeSerieLote(""), QStringList({""}));
    // The result is a position counted from 1, and the match ignores case and surrounding blanks,
    // so " B2 " finds "b2" at 2.
    EXPECT_EQ(SerieLote::Busca_Lotes_Series("|A1|b2|C3|", " B2 "), 2);
    // An absent item gives one more than the number of items, here 3 for two items, so a caller
    // can't take a non-zero result as found.
    EXPECT_EQ(SerieLote::Busca_Lotes_Series("|A1|B2|", "Z"), 3);
    // A text without any bar gives 0, even when it equals the item searched for.
    EXPECT_EQ(SerieLote::Busca_Lotes_Series("A1", "A1"), 0);
    // Extraction also counts from 1 but keeps the blanks, unlike the decomposition above. Past the
    // end it gives an empty text.
    EXPECT_EQ(SerieLote::ExtraeSerieLote("|A1| B2 |C3|", 2), " B2 ");
    EXPECT_EQ(SerieLote::ExtraeSerieLote("|A1|", 5), "");
    EXPECT_EQ(SerieLote::ExtraeSerieLote("A1", 1), "A1");
}

class LotePosicionTest : public CommonDbTest {
protected:
    void SetUp() override
    {
        CommonDbTest::SetUp();
        // Deposit "1" is stored right-aligned in its four characters.
        db->exec("INSERT INTO ma_posiciones (idDeposito, idposicion, ordeningreso) VALUES "
                 "('   1', 'P01', 1), ('   1', 'P02', 2), ('   1', 'P03', 3)");
        // Each row covers one listing rule: P02 is inserted before P01 to show that the listing
        // sorts, L3 has no balance, PX9 is not in ma_posiciones, the row with a NULL position
        // belongs to the deposit itself, and B2 is another article.
        db->exec("INSERT INTO AC_SALDOSLAYOUT (IDDEPOSITO, IDARTICULO, IDPOSICION, NROLOTE, IDUNIDADBASE, SALDO) VALUES "
                 "('   1', 'A1', 'P02', 'L1', 'UN', 5), ('   1', 'A1', 'P01', 'L1', 'UN', 3), "
                 "('   1', 'A1', 'P03', 'L2', 'UN', 10), ('   1', 'A1', 'P03', 'L3', 'UN', 0), "
                 "('   1', 'A1', 'PX9', 'L1', 'UN', 7), ('   1', 'A1', NULL, NULL, 'UN', 4), "
                 "('   1', 'B2', 'P01', 'L1', 'UN', 50)");
    }
    // PosicionesAnteriores and LotesAnteriores must be set before this call, because the mode is
    // derived from them and CargaDatos runs at the end.
    void Prepara(FrmLoteyPosicion& f, double cantidad, bool lotes = true)
    {
        f.Cantidad1 = cantidad;
        f.EsPosicion = true;
        f.EsLote = lotes;
        f.IUNIDAD = "UN";
        f.Articulo = "A1";
        f.Deposito = "1";
        // Any earlier assignment switches the window from proposing a split to restoring the one
        // given.
        f.EsConsultaDePosicionLote = !f.PosicionesAnteriores.isEmpty() || !f.LotesAnteriores.isEmpty();
        f.CargaDatos();
    }
    static QStringList Columna(const FrmLoteyPosicion& f, int c)
    {
        QStringList r;
        // Starts at 1 because row 0 holds the headings.
        for (int i = 1; i < f.Rows(); ++i)
            r << f.TextMatrix(i, c);
        return r;
    }
};

TEST_F(LotePosicionTest, PosicionesYLotesPropuestosYAceptados)
{
    FrmLoteyPosicion f;
    Prepara(f, 6);
    EXPECT_EQ(f.windowTitle(), "Posiciones y Lotes (Deposito: 1)");
    EXPECT_EQ(f.TextMatrix(0, 0), "POSICION");
    EXPECT_EQ(f.TextMatrix(0, 1), "LOTE");
    EXPECT_EQ(f.TextMatrix(0, 4), "CANT.");
    // Lot, then the position's order of entry; zero balances and unknown positions are not
    // listed; the deposit row comes last with its balance unconverted.
    EXPECT_EQ(Columna(f, 0), QStringList({"P01", "P02", "P03", "DEPOSITO 1"}));
    EXPECT_EQ(Columna(f, 1), QStringList({"L1", "L1", "L2", ""}));
    EXPECT_EQ(Columna(f, 2), QStringList({"UN", "UN", "UN", ""}));
    EXPECT_EQ(Columna(f, 3), QStringList({"3", "5", "10", "4"}));
    // The request of 6 is filled from the top: P01 gives its whole 3, P02 gives the remaining 3 of
    // its 5, and the later rows get 0.
    EXPECT_EQ(Columna(f, 4), QStringList({"3", "3", "0", "0"}));
    EXPECT_EQ(f.Row(), 4);
    EXPECT_EQ(f.Col(), 4);
    f.CmdAceptar_Click();
    EXPECT_TRUE(f.Oculto());
    // Rows with quantity 0 are left out. Posiciones and Lotes run in parallel, so the nth lot
    // belongs to the nth position.
    EXPECT_EQ(f.Posiciones, "|P01*3|P02*3|");
    EXPECT_EQ(f.Lotes, "|L1|L1|");
    EXPECT_TRUE(TestOperator().shown().empty());
}

// Balances with decimals are shown, read back and proposed in the operator's notation; a typed
// quantity with decimals up to a balance passes.
TEST_F(LotePosicionTest, SaldosConDecimalesSeProponenYSeLeenEnElLocaleDelOperador)
{
    db->exec("UPDATE AC_SALDOSLAYOUT SET SALDO = 2.5 WHERE IDARTICULO = 'A1' AND IDPOSICION = 'P01'");
    // Leaves only P01 and P02 to be listed, as PX9 still has a balance but is not a known
    // position.
    db->exec("DELETE FROM AC_SALDOSLAYOUT WHERE IDARTICULO = 'A1' AND (IDPOSICION IS NULL OR IDPOSICION = 'P03')");
    db->exec("UPDATE AC_SALDOSLAYOUT SET SALDO = 3 WHERE IDARTICULO = 'A1' AND IDPOSICION = 'P02'");
    FrmLoteyPosicion f;
    Prepara(f, 4, false);
    EXPECT_EQ(Columna(f, 3), QStringList({EnPantalla("2.5"), "3"}));
    // Of the 4 requested, P01 gives its 2.5 and P02 the remaining 1.5 of its 3.
    EXPECT_EQ(Columna(f, 4), QStringList({EnPantalla("2.5"), EnPantalla("1.5")}));
    f.CmdAceptar_Click();
    EXPECT_TRUE(f.Oculto());
    EXPECT_EQ(f.Posiciones, "|P01*" + EnPantalla("2.5") + "|P02*" + EnPantalla("1.5") + "|");
}

TEST_F(LotePosicionTest, UnaSolaFilaTomaTodoAunqueSupereElSaldo)
{
    // Of article A1 only the P01 row with balance 3 survives. The B2 row stays too, but the window
    // filters by article.
    db->exec("DELETE FROM AC_SALDOSLAYOUT WHERE IDPOSICION IS NULL OR IDPOSICION <> 'P01'");
    FrmLoteyPosicion f;
    Prepara(f, 10);
    // A lone row is not capped by its balance: it is offered all 10 against a balance of 3, and
    // accepting keeps that figure.
    EXPECT_EQ(Columna(f, 4), QStringList({"10"}));
    f.CmdAceptar_Click();
    EXPECT_EQ(f.Posiciones, "|P01*10|");
}

TEST_F(LotePosicionTest, SoloPosicionesOcultaElLote)
{
    FrmLoteyPosicion f;
    Prepara(f, 4, false);
    EXPECT_EQ(f.windowTitle(), "Posiciones (Deposito: 1)");
    EXPECT_EQ(f.TextMatrix(0, 1), "");
    // The lot column still exists with zero width, so the quantity stays in column 4 in both
    // modes.
    EXPECT_EQ(f.MSFlexGrid1->columnWidth(1), 0);
    f.CmdAceptar_Click();
    // The request of 4 takes P01's 3 and then 1 from P02. Lotes stays empty because lots were not
    // asked for.
    EXPECT_EQ(f.Posiciones, "|P01*3|P02*1|");
    EXPECT_TRUE(f.Lotes.isEmpty());
}

TEST_F(LotePosicionTest, RestauraLaAsignacionAnterior)
{
    FrmLoteyPosicion f;
    // Each entry is position*quantity, paired by order with the lot in LotesAnteriores. "p01" with
    // "l1" matches its row despite the case, and "*1" with an empty lot stands for the deposit
    // row.
    f.PosicionesAnteriores = "|p01*2|*1|X99*5|";
    f.LotesAnteriores = "|l1||L9|";
    Prepara(f, 3);
    // No proposal: P02 keeps its "0"; the unknown position is dropped; the empty one is the deposit's.
    EXPECT_EQ(Columna(f, 4), QStringList({"2", "0", "0", "1"}));
    f.CmdAceptar_Click();
    // The restored 2 + 1 equals the request of 3, so no box appears. The codes come back as the
    // grid spells them, not as they were passed in.
    EXPECT_EQ(f.Posiciones, "|P01*2|*1|");
    EXPECT_EQ(f.Lotes, "|L1||");
}

// Each block uses its own window and starts with a cleared operator, so the message indexes count
// from that block's first box.
TEST_F(LotePosicionTest, TotalDistintoDelPedido)
{
    {
        FrmLoteyPosicion f;
        Prepara(f, 6);
        f.SetTextMatrix(3, 4, "2"); // total 8
        TestOperator().answerMsgBox(MsgBoxResult::Yes);
        f.CmdAceptar_Click();
        // Answering Yes raises the request itself to the grid's total, 3 + 3 + 2 = 8, and the
        // caller reads it back from Cantidad1.
        EXPECT_EQ(f.Cantidad1, 8);
        EXPECT_TRUE(f.Oculto());
        ASSERT_EQ(TestOperator().messages().size(), 1);
        EXPECT_EQ(TestOperator().messages().at(0),
                  "La suma de las cantidades Informadas, supera a la solicitada en el Formulario de Carga de Datos\n"
                  "¿Desea Ajustar la Cantidad Solicitada en el Formulario?");
        EXPECT_EQ(TestOperator().titles().at(0), "Aviso al Operador!!!");
    }
    TestOperator().clear();
    {
        FrmLoteyPosicion f;
        Prepara(f, 6);
        f.SetTextMatrix(3, 4, "2");
        // Two boxes follow each other here: No to the adjustment offer, then OK to the notice that
        // the total must match.
        TestOperator().answerMsgBox(MsgBoxResult::No).answerMsgBox(MsgBoxResult::OK);
        f.CmdAceptar_Click();
        EXPECT_FALSE(f.Oculto());
        EXPECT_EQ(f.Cantidad1, 6);
        EXPECT_EQ(TestOperator().messages().value(1), "Debe Ajustar la suma de las cantidades a :6");
        // A refused accept writes no result, and the request keeps its 6.
        EXPECT_TRUE(f.Posiciones.isEmpty());
    }
    TestOperator().clear();
    {
        FrmLoteyPosicion f;
        Prepara(f, 6);
        f.SetTextMatrix(2, 4, "0"); // total 3, form not offering the adjustment
        TestOperator().answerMsgBox(MsgBoxResult::OK);
        f.CmdAceptar_Click();
        EXPECT_FALSE(f.Oculto());
        EXPECT_EQ(TestOperator().messages().value(0), "La suma de cantidades informadas es Menor a la cantidad solicitada ");
    }
}

TEST_F(LotePosicionTest, ValidaLaCantidadTecleada)
{
    FrmLoteyPosicion f;
    Prepara(f, 6);
    // Row 1 is P01 with a balance of 3, the limit the cases below are measured against: 3.5
    // exceeds it, while exactly 3 passes.
    f.SetCurrentCell(1, 4);
    f.Text_Propiedades(f.TxtEdit, 4);
    struct Caso { const char* texto; const char* mensaje; };
    const Caso casos[] = {{"-1", "La Cantidad no puede ser Menor a Cero"},
                          {"3.5", "No hay disponible para esa posicion"},
                          {"2.5", nullptr},
                          {"3", nullptr},
                          {"0", nullptr}};
    for (const Caso& c : casos) {
        TestOperator().clear();
        // An answer is queued only for the cases that should raise a box.
        if (c.mensaje)
            TestOperator().answerMsgBox(MsgBoxResult::OK);
        f.TxtEdit->setText(EnPantalla(c.texto)); // as the operator types it
        f.CampoValida(f.TxtEdit);
        EXPECT_EQ(f.CampoInvalido(), c.mensaje != nullptr) << c.texto;
        if (c.mensaje) {
            EXPECT_EQ(TestOperator().messages().value(0), QString::fromUtf8(c.mensaje));
        }
    }
}

TEST_F(LotePosicionTest, BotonesDeLaBarra)
{
    FrmLoteyPosicion f;
    Prepara(f, 6);
    f.SetCurrentCell(1, 4);
    f.Toolbar1_ButtonClick(2); // the rows below become 0, the current keeps its quantity
    EXPECT_EQ(Columna(f, 4), QStringList({"3", "0", "0", "0"}));
    // Button 1 copies the current row's quantity into every row below it. The current row is still
    // 1, so its 3 fills the column.
    f.Toolbar1_ButtonClick(1);
    EXPECT_EQ(Columna(f, 4), QStringList({"3", "3", "3", "3"}));
    // Button 3 discards the edits and proposes the split of 6 again, leaving the last row current
    // as the first load does.
    f.Toolbar1_ButtonClick(3);
    EXPECT_EQ(Columna(f, 4), QStringList({"3", "3", "0", "0"}));
    EXPECT_EQ(f.Row(), 4);
    f.SetCurrentCell(1, 3); // not the quantity column: buttons 1 and 2 do nothing
    f.Toolbar1_ButtonClick(2);
    EXPECT_EQ(Columna(f, 4), QStringList({"3", "3", "0", "0"}));
}

TEST_F(LotePosicionTest, SinSaldosSoloEncabezadosYCancelarDejaVacio)
{
    FrmLoteyPosicion f;
    f.Cantidad1 = 2;
    f.EsPosicion = true;
    f.IUNIDAD = "UN";
    f.Articulo = "ZZ";
    f.Deposito = "1";
    f.CargaDatos();
    // Only the headings remain: an article without balances doesn't get a deposit row either.
    EXPECT_EQ(f.Rows(), 1);
    f.CmdCancelar_Click();
    EXPECT_TRUE(f.Oculto());
    EXPECT_TRUE(f.Posiciones.isEmpty());
    EXPECT_TRUE(f.Lotes.isEmpty());
}

TEST_F(LotePosicionTest, VentanaConEstiloYFiltroDeTeclasEnLaCantidad)
{
    // Clearing the styles first means the non-zero value checked next can only come from building
    // this window.
    ModEstilos::ResetEstilos();
    FrmLoteyPosicion f;
    EXPECT_NE(ModEstilos::gEstiloActual(), 0); // the load styled the window
    Prepara(f, 6);
    f.SetCurrentCell(1, 4);
    f.MsflexGridEdt(f.MSFlexGrid1, f.TxtEdit, '3');
    // The event carries the character as text with key code 0, so the editor's filter has to judge
    // the character itself.
    auto teclea = [&](QChar c) {
        QKeyEvent k(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(f.TxtEdit, &k);
    };
    for (QChar c : QStringLiteral("x,5,"))
        teclea(c);
    // A letter is dropped; "," is the decimal separator, once.
    EXPECT_EQ(f.TxtEdit->text(), "3" + gExtForm().CaracterDecimal() + "5");
}

} // namespace

namespace {

// Character 255 closes the lot in each key the withdrawal mode exchanges, so the empty row's key
// is this character alone.
const QString Y = QString(QChar(255));

class SeriesLotesTest : public CommonDbTest {
protected:
    void SetUp() override
    {
        CommonDbTest::SetUp();
        // L2 is inserted before L1 to show that lots are sorted. L0 has no stock, and the D2 and
        // B2 rows must be left out as another deposit and another article.
        db->exec("INSERT INTO STK_SERIES_Y_LOTES (IdArticulo, IDDEPOSITO, NROLOTE, NROSERIE, CANTIDAD) VALUES "
                 "('A1', 'D1', 'L2', NULL, 5), ('A1', 'D1', 'L1', NULL, 2), ('A1', 'D1', 'L0', NULL, 0), "
                 "('A1', 'D2', 'L1', NULL, 9), ('B2', 'D1', 'L1', NULL, 9)");
    }
    // Lists from earlier or from other lines, and MostrarForm, have to be set before this call
    // because it ends by loading the grid.
    void Salida(FrmCargaLotesySeries& f, double cantidad, const QString& articulo = QStringLiteral("A1"))
    {
        f.Cantidad = cantidad;
        f.Articulo = articulo;
        f.EsConsultaDeSerieLote = true;
        f.EsLote = true;
        f.Deposito = "D1";
        f.CargaDatos();
    }
    static QStringList Columna(const FrmCargaLotesySeries& f, int c)
    {
        QStringList r;
        for (int i = 1; i < f.Rows(); ++i)
            r << f.TextMatrix(i, c);
        return r;
    }
};

TEST_F(SeriesLotesTest, SalidaProponePorLoteYDevuelveClaves)
{
    FrmCargaLotesySeries f;
    Salida(f, 4);
    EXPECT_EQ(f.windowTitle(), "Números de Lote (Deposito: D1)");
    EXPECT_EQ(f.TextMatrix(0, 3), "CANT. ");
    EXPECT_EQ(Columna(f, 0), QStringList({"L1", "L2", ""}));
    EXPECT_EQ(Columna(f, 2), QStringList({"2", "5", ""}));
    // The request of 4 takes all 2 of L1 and 2 of L2's 5. The empty last row gets 0.
    EXPECT_EQ(Columna(f, 3), QStringList({"2", "2", "0"}));
    f.CmdAceptar_Click();
    EXPECT_TRUE(f.Oculto());
    // Unlike the positions window, rows with quantity 0 are returned as well. Lotes holds the keys
    // and Series, despite its name, the quantities in the same order.
    EXPECT_EQ(f.Lotes, "|L1" + Y + "|L2" + Y + "|" + Y + "|");
    EXPECT_EQ(f.Series, "|2|2|0|");
    EXPECT_TRUE(TestOperator().shown().empty());
}

TEST_F(SeriesLotesTest, OtrasLineasDelComprobanteBajanElStock)
{
    FrmCargaLotesySeries f;
    // These two lists state what other lines already take: L2 drops from 5 to 1, and L7 has no
    // stock row, so it adds nothing to the grid.
    f.LotesExistentes = "|L2" + Y + "|L7" + Y + "|";
    f.SeriesExistentes = "|4|1|";
    Salida(f, 4);
    EXPECT_EQ(Columna(f, 2), QStringList({"2", "1", ""}));
    EXPECT_EQ(Columna(f, 3), QStringList({"2", "1", "0"})); // one unit stays unassigned
    // The total is 2 + 1 = 3 against the 4 requested, so the check fails.
    EXPECT_FALSE(f.ValidaCantidadCantidadPedida());
}

TEST_F(SeriesLotesTest, RestauraLoAnteriorPorClaveSinProponer)
{
    FrmCargaLotesySeries f;
    // In this mode Lotes and Series are input as well as output: the earlier keys and quantities
    // go in here and are overwritten on accept.
    f.Lotes = "|l2" + Y + "|L9" + Y + "|";
    f.Series = "|3|1|";
    Salida(f, 4);
    // L9 has no stock left: a row of its own with stock 0 before the empty row.
    EXPECT_EQ(Columna(f, 0), QStringList({"L1", "L2", "L9", ""}));
    EXPECT_EQ(Columna(f, 2), QStringList({"2", "5", "0", ""}));
    // L1 shows 0 although it has stock, because a restore replaces the proposal. The restored 3 +
    // 1 covers the request of 4.
    EXPECT_EQ(Columna(f, 3), QStringList({"0", "3", "1", "0"}));
    f.CmdAceptar_Click();
    EXPECT_EQ(f.Lotes, "|L1" + Y + "|L2" + Y + "|L9" + Y + "|" + Y + "|");
    EXPECT_EQ(f.Series, "|0|3|1|0|");
}

TEST_F(SeriesLotesTest, SinStockYSinMostrarRechazaYConservaLoAnterior)
{
    FrmCargaLotesySeries f;
    f.Lotes = "|Q" + Y + "|";
    f.Series = "|2|";
    f.MostrarForm = false;
    Salida(f, 2, "ZZ");
    // The previous lot appears, but without stock records there is no restore.
    EXPECT_EQ(Columna(f, 3), QStringList({"0"}));
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    f.CmdAceptar_Click();
    EXPECT_FALSE(f.Oculto());
    EXPECT_EQ(TestOperator().messages().value(0), "El Stock es Menor a la cantidad solicitada ");
    // Series still holds the input it was given, since a refused accept leaves both the list and
    // the requested quantity alone.
    EXPECT_EQ(f.Series, "|2|");
    EXPECT_EQ(f.Cantidad, 2);
}

TEST_F(SeriesLotesTest, ValidaCantidadesDeSalida)
{
    FrmCargaLotesySeries f;
    Salida(f, 4);
    // Row 1 is L1 with a stock of 2. 1.5 would fit in it and is refused only for not being whole,
    // 3 is refused for exceeding it, and exactly 2 passes.
    f.SetCurrentCell(1, 3);
    f.Text_Propiedades(f.TxtEdit, 3);
    struct Caso { const char* texto; const char* mensaje; };
    const Caso casos[] = {{"-1", "La Cantidad no puede ser Menor a Cero"},
                          {"1.5", "No Puede Informase Cantidades que no Sean Enteras"},
                          {"3", "La Cantidad supera a la cantidad disponible en Stock"},
                          {"2", nullptr}};
    for (const Caso& c : casos) {
        TestOperator().clear();
        if (c.mensaje)
            TestOperator().answerMsgBox(MsgBoxResult::OK);
        f.TxtEdit->setText(EnPantalla(c.texto)); // as the operator types it
        f.CampoValida(f.TxtEdit);
        EXPECT_EQ(f.CampoInvalido(), c.mensaje != nullptr) << c.texto;
        if (c.mensaje) {
            EXPECT_EQ(TestOperator().messages().value(0), QString::fromUtf8(c.mensaje));
        }
    }
    EXPECT_EQ(f.IdDeposito, "D1");
}

TEST_F(SeriesLotesTest, EntradaUnaFilaPorUnidadMitadesAlPar)
{
    struct Caso { double cantidad; int filas; };
    // Rows() includes the heading, and the rounding to even acts on that total: 2.5 + 1 = 3.5
    // gives 4 rows, while 1.5 + 1 = 2.5 gives 2, a single row to fill in.
    for (const Caso& c : {Caso{3, 4}, Caso{2.5, 4}, Caso{1.5, 2}}) {
        FrmCargaLotesySeries f;
        f.Cantidad = c.cantidad;
        f.EsSerie = true;
        f.CargaDatos();
        EXPECT_EQ(f.Rows(), c.filas) << c.cantidad;
        EXPECT_EQ(f.TextMatrix(0, 1), "Número de Serie");
    }
}

TEST_F(SeriesLotesTest, EntradaDeLotesCompletaConLaPrimera)
{
    FrmCargaLotesySeries f;
    f.Cantidad = 3;
    f.EsLote = true;
    // Entry mode takes its earlier values from LotesAnteriores, not from Lotes as the withdrawal
    // does.
    f.LotesAnteriores = "|X1|X2|";
    f.CargaDatos();
    EXPECT_EQ(Columna(f, 1), QStringList({"X1", "X2", ""}));
    f.CmdAceptar_Click();
    // The third row was left empty, and accepting fills it with the first row's X1.
    EXPECT_EQ(f.Lotes, "|X1|X2|X1|");
    EXPECT_TRUE(f.Series.isEmpty());

    FrmCargaLotesySeries g;
    g.Cantidad = 2;
    g.EsSerie = true;
    g.EsLote = true;
    g.CargaDatos();
    g.CmdAceptar_Click();
    // Both rows were left empty, and each comes back as a bare "-".
    EXPECT_EQ(g.Series, "|-|-|"); // serials and lots together come back in Series
    EXPECT_TRUE(g.Lotes.isEmpty());
    EXPECT_EQ(g.windowTitle(), "Números de Lote y Serie (Deposito: )");
}

TEST_F(SeriesLotesTest, PrimeraEntradaSeCopiaAbajo)
{
    FrmCargaLotesySeries f;
    f.Cantidad = 3;
    f.EsLote = true;
    f.CargaDatos();
    // Filled beforehand to show that the first entry is copied only into empty rows.
    f.SetTextMatrix(2, 1, "K2");
    f.SetCurrentCell(1, 1);
    f.Text_Propiedades(f.TxtEdit, 1);
    f.TxtEdit->setText("K1");
    f.CampoValida(f.TxtEdit);
    EXPECT_EQ(Columna(f, 1), QStringList({"K1", "K2", "K1"}));
    // The buttons work downwards from the current row, so it is put back on the first one.
    f.SetCurrentCell(1, 1);
    // In this column button 2 empties the rows below instead of setting them to 0, and button 1
    // then copies K1 over all of them.
    f.Toolbar1_ButtonClick(2);
    EXPECT_EQ(Columna(f, 1), QStringList({"K1", "", ""}));
    f.Toolbar1_ButtonClick(1);
    EXPECT_EQ(Columna(f, 1), QStringList({"K1", "K1", "K1"}));
}

TEST_F(SeriesLotesTest, FormatoDeSerieConAsterisco)
{
    Config("ART_FormatoSerieAsterisco", "si");
    FrmCargaLotesySeries f;
    f.Cantidad = 2;
    f.EsSerie = true;
    // The second entry lacks the "*quantity" part that the setting demands, and that alone makes
    // the first accept fail.
    f.SeriesAnteriores = "|ABC123*2|ABC124|";
    f.CargaDatos();
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    f.CmdAceptar_Click();
    EXPECT_FALSE(f.Oculto());
    EXPECT_EQ(TestOperator().messages().value(0),
              "Segun configuracion del sistema, debe informar NRODESERIE * CANTIDAD \n"
              "Verifique la configuracion del sistema - Stock / Otros");
    EXPECT_TRUE(f.Series.isEmpty());
    f.SetTextMatrix(2, 1, "ABC124*1");
    f.CmdAceptar_Click();
    EXPECT_TRUE(f.Oculto());
    // Cantidad gives the number of rows. The counts after the asterisks add up to 3 here and are
    // not held to it.
    EXPECT_EQ(f.Series, "|ABC123*2|ABC124*1|");
}

} // namespace

namespace {

TEST_F(SeriesLotesTest, EnterEnLaColumnaDeEntradaBajaUnaFila)
{
    FrmCargaLotesySeries f;
    f.Cantidad = 2;
    f.EsLote = true;
    f.CargaDatos();
    f.SetCurrentCell(1, 1);
    // The key that opens the editor also becomes its first character.
    f.MsflexGridEdt(f.MSFlexGrid1, f.TxtEdit, 'Z');
    // The window itself is never shown, so visibility is asked relative to it; a plain isVisible()
    // would be false.
    EXPECT_TRUE(f.TxtEdit->isVisibleTo(&f));
    EXPECT_EQ(f.TxtEdit->text(), "Z");
    // 13 is Enter, which stores the text in the cell and moves one row down. 27, used below, is
    // Escape.
    f.EditKeyCode(f.MSFlexGrid1, f.TxtEdit, 13, 0);
    EXPECT_EQ(f.TextMatrix(1, 1), "Z");
    EXPECT_EQ(f.Row(), 2);
    // On the last row the current column becomes 1 again; Escape drops the typed text.
    f.MsflexGridEdt(f.MSFlexGrid1, f.TxtEdit, 'Q');
    f.EditKeyCode(f.MSFlexGrid1, f.TxtEdit, 27, 0);
    EXPECT_EQ(f.TextMatrix(2, 1), "");
}

TEST_F(SeriesLotesTest, ElStockNoSeTeclea)
{
    FrmCargaLotesySeries f;
    Salida(f, 4);
    f.SetCurrentCell(1, 2);
    f.MsflexGridEdt(f.MSFlexGrid1, f.TxtEdit, '9');
    // Column 2 is the stock, which comes from the records, so a key there opens no editor.
    EXPECT_FALSE(f.TxtEdit->isVisibleTo(&f));
    f.SetCurrentCell(1, 3);
    f.MsflexGridEdt(f.MSFlexGrid1, f.TxtEdit, '1');
    EXPECT_TRUE(f.TxtEdit->isVisibleTo(&f));
    f.EditKeyCode(f.MSFlexGrid1, f.TxtEdit, 13, 0);
    // The typed 1 replaces the proposed 2 instead of being added to it, and Enter goes down within
    // the quantity column.
    EXPECT_EQ(f.TextMatrix(1, 3), "1");
    EXPECT_EQ(f.Row(), 2);
    EXPECT_EQ(f.Col(), 3);
}

} // namespace

namespace {

TEST_F(LotePosicionTest, SoloLaCantidadSeEditaYEnterBaja)
{
    FrmLoteyPosicion f;
    Prepara(f, 6);
    // Column 3 is the balance and column 4 the quantity, the only one of the two that opens the
    // editor.
    f.SetCurrentCell(1, 3);
    f.MsflexGridEdt(f.MSFlexGrid1, f.TxtEdit, '1');
    EXPECT_TRUE(f.TxtEdit->isHidden()); // the balance is not typed
    f.SetCurrentCell(3, 4);
    f.MsflexGridEdt(f.MSFlexGrid1, f.TxtEdit, '2');
    EXPECT_FALSE(f.TxtEdit->isHidden());
    EXPECT_EQ(f.TxtEdit->text(), "2");
    f.EditKeyCode(f.MSFlexGrid1, f.TxtEdit, 13, 0);
    // P03's balance of 10 admits the 2. Its row is the third, so Enter lands on the deposit row,
    // the last one.
    EXPECT_EQ(f.TextMatrix(3, 4), "2");
    EXPECT_EQ(f.Row(), 4);
    // Escape leaves the cell as it was (Enter on the grid opens its value).
    f.MsflexGridEdt(f.MSFlexGrid1, f.TxtEdit, 13);
    f.TxtEdit->setText("9");
    f.EditKeyCode(f.MSFlexGrid1, f.TxtEdit, 27, 0);
    EXPECT_EQ(f.TextMatrix(4, 4), "0");
}

// The operator's keys on the grid: the first opens the quantity's editor (over a number a blank
// or a letter opens none), the others go to the editor, then Enter. The message the window gave.
QString TecleaCantidad(VentanaLotes& f, const QString& texto)
{
    TestOperator().clear();
    // Queued whether or not a box will appear. If the quantity is accepted, the final clear()
    // drops the unused answer.
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    // The target is chosen again for every key, because the editor usually becomes visible only
    // after the first one.
    for (QChar k : texto)
        QTest::keyClick(f.TxtEdit->isVisibleTo(&f) ? static_cast<QWidget*>(f.TxtEdit) : f.MSFlexGrid1, k.toLatin1());
    QTest::keyClick(f.TxtEdit, Qt::Key_Return);
    // Read before the clear below wipes it. An empty text means the window raised no box.
    const QString m = TestOperator().messages().value(0);
    TestOperator().clear();
    return m;
}

// The table's text typed into the quantity of the cell (fila, col): the cell shows the table's amount,
// or the window refuses it for a limit of its own, the refused text selected, and the cell keeps its
// quantity when the operator goes to the cell above.
void CantidadTecleada(VentanaLotes& f, int fila, int col, const ImporteTecleado& tabla)
{
    f.SetCurrentCell(fila, col);
    const QString antes = f.TextMatrix(fila, col);
    const QString m = TecleaCantidad(f, QString::fromLatin1(tabla.tecleado));
    // An accepted amount is compared in the cell. A refused one never reached the cell, so the
    // editor's text is compared instead.
    EXPECT_TRUE(TomoImporte(m.isEmpty() ? f.TextMatrix(fila, col) : f.TxtEdit->text(), m, tabla));
    if (!m.isEmpty()) {
        EXPECT_EQ(f.TxtEdit->selectedText(), f.TxtEdit->text());
        // Leaving the cell must discard the refused text. The row above has to be a data row, so
        // fila must be at least 2.
        f.SetCurrentCell(fila - 1, col);
        EXPECT_EQ(f.TextMatrix(fila, col), antes);
    }
}

// Every text of the table typed into a position's quantity: the cell shows the table's amount, or
// the window refuses it for a limit of its own (below zero, beyond what the position holds).
TEST_F(LotePosicionTest, EveryQuantityTypedIsTheOneShownOrRefused)
{
    // P03 is row 3, the one typed into. The large balance keeps amounts up to 100000 from being
    // refused as unavailable.
    db->exec("UPDATE AC_SALDOSLAYOUT SET SALDO = 100000 WHERE IDARTICULO = 'A1' AND IDPOSICION = 'P03'");
    for (const ImporteTecleado& tabla : kImportesTecleados) {
        SCOPED_TRACE(tabla.tecleado);
        // A new window for each text, so a refused quantity can't carry over into the next case.
        FrmLoteyPosicion f;
        Prepara(f, 6);
        f.show();
        CantidadTecleada(f, 3, 4, tabla);
    }
}

// The same in a lot's quantity, whole numbers only.
TEST_F(SeriesLotesTest, EveryQuantityTypedIsTheOneShownOrRefused)
{
    // L2 is row 2 of the grid. Its stock is raised so that whole amounts up to 100000 are not
    // refused for lack of it.
    db->exec("UPDATE STK_SERIES_Y_LOTES SET CANTIDAD = 100000 WHERE IdArticulo = 'A1' AND IDDEPOSITO = 'D1' AND NROLOTE = 'L2'");
    for (const ImporteTecleado& tabla : kImportesTecleados) {
        SCOPED_TRACE(tabla.tecleado);
        FrmCargaLotesySeries f;
        Salida(f, 4);
        f.show();
        CantidadTecleada(f, 2, 3, tabla);
    }
    // A paste that is no number is refused naming the column.
    FrmCargaLotesySeries f;
    Salida(f, 4);
    f.show();
    f.SetCurrentCell(2, 3);
    // Opens the editor, which then holds "1" until the paste replaces it.
    QTest::keyClick(f.MSFlexGrid1, '1');
    QApplication::clipboard()->setText(QStringLiteral("1,234,5"));
    // Without the selection the paste would be inserted next to the "1" and the message would
    // quote a different text.
    f.TxtEdit->selectAll();
    QTest::keyClick(f.TxtEdit, Qt::Key_V, Qt::ControlModifier);
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    QTest::keyClick(f.TxtEdit, Qt::Key_Return);
    // Exactly one message is expected, which relies on TecleaCantidad having cleared the operator
    // after the last text of the loop.
    ASSERT_EQ(TestOperator().messages().size(), 1);
    EXPECT_TRUE(TestOperator().messages()[0].startsWith(QString::fromUtf8("CANT: «1,234,5» no es un número.")))
        << TestOperator().messages()[0].toStdString();
}

} // namespace

} // namespace test_series_lotes
