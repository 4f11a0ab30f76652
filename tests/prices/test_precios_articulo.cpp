#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "MoneyRange.h"

#include "EnPantalla.h"
#include "CfgMasUsadas.h"
#include "ExtForm.h"
#include "FrmPEA_Precios.h"
#include "KxFlexGrid.h"
#include "PreciosFixture.h"
#include "TextosImporte.h"

namespace test_precios_articulo {

namespace {

const std::array<QString, 8> kClases = {"Publico", "Mayorista", "Clase 3", "Clase 4",
                                        "Clase 5", "Clase 6", "Clase 7", "Clase 8"};

// MESA is in purchase list C1, sale list V1 and the group "GRUPO A" (lists V2 and V3), which
// SILLA also belongs to.
class PreciosArticuloTest : public PreciosTest {
protected:
    void SetUp() override
    {
        PreciosTest::SetUp();
        ModCfgMasUsadas::gCantidadDecimales = QStringLiteral("2");
        Config("ClasePrecioVenta", "1");
        db->exec("INSERT INTO V_MA_PRECIOS (ID, IDLISTA, NOMBRE, IDARTICULO, TIPOLISTA, COSTO, PRECIO1, PRECIO2, UTILIDAD, "
                 "GRUPO, POLITICAPRECIOS, MODIFICAPRECIOS) VALUES "
                 "(1, 'C1', 'Compras', 'MESA', 'C', 40, 0, 0, 0, NULL, NULL, NULL), "
                 "(2, 'V1', 'Minorista', 'MESA', 'V', 50, 75, 80, 50, '', NULL, NULL), "
                 "(3, 'V2', 'Norte', 'MESA', 'V', 50, 70, 0, 40, 'GRUPO A', NULL, NULL), "
                 "(4, 'V3', 'Sur', 'MESA', 'V', 50, 71, 0, 42, 'grupo a', NULL, NULL), "
                 "(5, 'V2', 'Norte', 'SILLA', 'V', 9, 9, 9, 0, 'GRUPO A', NULL, NULL)");
    }
    std::unique_ptr<FrmPEA_Precios> Abre(const QString& articulo = "MESA")
    {
        auto f = std::make_unique<FrmPEA_Precios>(FrmPEA_Precios::Origen{articulo, "Mesa de pino", kClases});
        f->Form_Load();
        return f;
    }
    static QStringList Fila(const KxFlexGrid* g, int r)
    {
        QStringList l;
        for (int c = 0; c < g->Cols(); ++c) l << g->TextMatrix(r, c);
        return l;
    }
    // Puts the grid on a cell and names the grid's editor after its column.
    static void Celda(FrmPEA_Precios& f, KxFlexGrid* g, int r, int c)
    {
        g->setRow(r);
        g->setCol(c);
        f.TextPropiedades(g == f.MSFlexGrid1 ? f.txtEditC : f.txtEditV, c);
    }
    double Precio(int id, const QString& col) { return Num("V_MA_PRECIOS", col, "ID = " + QString::number(id)); }
};

TEST_F(PreciosArticuloTest, BothGridsHoldTheListsAndOneRowPerGroup)
{
    auto f = Abre();
    EXPECT_EQ(f->windowTitle(), " Precios para el artículo:    MESA - Mesa de pino");
    const KxFlexGrid* c = f->MSFlexGrid1;
    ASSERT_EQ(c->Rows(), 2);
    ASSERT_EQ(c->Cols(), 14);
    EXPECT_EQ(Fila(c, 0).mid(1), (QStringList{"LISTA O GRUPO", "COSTO", "Publico", "Mayorista", "Clase 3", "Clase 4", "Clase 5",
                                              "Clase 6", "Clase 7", "Clase 8", "UTILIDAD", "POLITICAPRECIOS", "ID"}));
    EXPECT_EQ(c->TextMatrix(1, 0), "1");
    EXPECT_EQ(c->TextMatrix(1, 1), "Compras");
    EXPECT_EQ(c->TextMatrix(1, 13), "1");
    EXPECT_EQ(c->ColWidth(13), 0);

    const KxFlexGrid* v = f->MSFlexGrid2;
    ASSERT_EQ(v->Rows(), 3); // V1, then the group once (its two rows differ only in case)
    EXPECT_EQ(v->TextMatrix(1, 1), "Minorista");
    EXPECT_EQ(v->TextMatrix(2, 0), "2");
    EXPECT_EQ(v->TextMatrix(2, 1), "GRUPO A");
    EXPECT_EQ(v->TextMatrix(2, 3), "70"); // the group's first row
    EXPECT_EQ(v->TextMatrix(2, 13), "G");
    // Column widths follow the longest text: "POLITICAPRECIOS" has 15 letters.
    const int x15 = KxFlexGrid::Twips(f->fontMetrics().horizontalAdvance(QString(15, 'X')));
    EXPECT_EQ(v->ColWidth(12), KxFlexGrid::Twips(KxFlexGrid::Pixeles(x15 + 500)));
}

TEST_F(PreciosArticuloTest, GroupsWithoutListsAndArticlesInNoList)
{
    db->exec("DELETE FROM V_MA_PRECIOS WHERE ID IN (1, 2)");
    db->exec("INSERT INTO V_MA_PRECIOS (ID, IDLISTA, IDARTICULO, TIPOLISTA, GRUPO) VALUES (6, 'V4', 'MESA', 'V', 'B'), "
             "(7, 'V5', 'MESA', 'V', 'GRUPO A')");
    auto f = Abre();
    EXPECT_EQ(f->MSFlexGrid1->Rows(), 1); // header alone
    const KxFlexGrid* v = f->MSFlexGrid2;
    // Stored A, A, B, A: one row per group, whatever order the rows were stored in; a group
    // shows its first row.
    ASSERT_EQ(v->Rows(), 3);
    EXPECT_EQ(v->Cols(), 14);
    EXPECT_EQ(v->TextMatrix(0, 3), "Publico");
    EXPECT_EQ((QStringList{v->TextMatrix(1, 1), v->TextMatrix(2, 1)}), (QStringList{"B", "GRUPO A"}));
    EXPECT_EQ(v->TextMatrix(2, 3), "70");
    EXPECT_EQ(v->TextMatrix(2, 0), "2");
    EXPECT_EQ(v->TextMatrix(2, 13), "G");

    TestOperator().answerMsgBox(MsgBoxResult::OK);
    auto n = std::make_unique<FrmPEA_Precios>(FrmPEA_Precios::Origen{"NADA", "", kClases});
    EXPECT_FALSE(n->Form_Load());
    EXPECT_EQ(TestOperator().messages(), QStringList{"El artículo seleccionado no integra ninguna lista de precios."});
    EXPECT_EQ(TestOperator().titles(), QStringList{"Aviso al Usuario"});
}

TEST_F(PreciosArticuloTest, CellsOpenByColumnLockDigitsAndPricePolicy)
{
    db->exec("UPDATE V_MA_PRECIOS SET MODIFICAPRECIOS = '02' WHERE ID = 1");
    db->exec("INSERT INTO v_ta_politicaprecios (CODIGO, FCOSTO, fClase1, CLASE1, fClase2, CLASE2) VALUES "
             "('P1', '<COSTO>', '<clase1>', 0, '<CLASE1> * 2', 0), ('P2', '<COSTO> + 1', '<CLASE1>', 10, '<CLASE2>', 0), "
             "('ABCD', '<COSTO> * 2', '<CLASE1>', 0, '<CLASE2>', 0)");
    auto f = Abre();
    KxFlexGrid* c = f->MSFlexGrid1;
    KxFlexGrid* v = f->MSFlexGrid2;
    auto puede = [&](KxFlexGrid* g, int r, int col) {
        Celda(*f, g, r, col);
        return f->ColEdit(g, col, r);
    };
    // Never: the name, the policy and the id; always: the margin.
    EXPECT_FALSE(puede(v, 1, 1));
    EXPECT_FALSE(puede(v, 1, 12));
    EXPECT_FALSE(puede(v, 1, 13));
    EXPECT_TRUE(puede(v, 1, 11));
    // Lock digits 0 and 2 of C1: its cost and class 2 stay, class 1 may be typed.
    EXPECT_FALSE(puede(c, 1, 2));
    EXPECT_FALSE(puede(c, 1, 4));
    EXPECT_TRUE(puede(c, 1, 3));

    struct Caso {
        const char* politica;
        bool costo, clase1, clase2;
    };
    const Caso casos[] = {
        {"P1", true, true, false},    // class 2 has a formula of its own
        {"P2", false, false, true},   // cost formula and class 1 mark-up
        {"ABCDE", false, true, true}, // only four characters are looked up
        {"ZZ", true, true, true},     // no such policy
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.politica);
        v->setTextMatrix(1, 12, k.politica);
        EXPECT_EQ(puede(v, 1, 2), k.costo);
        EXPECT_EQ(puede(v, 1, 3), k.clase1);
        EXPECT_EQ(puede(v, 1, 4), k.clase2);
        EXPECT_TRUE(puede(v, 1, 11));
    }
    // A row with no name: nothing of it opens.
    v->setTextMatrix(1, 1, "");
    EXPECT_FALSE(puede(v, 1, 11));
}

TEST_F(PreciosArticuloTest, ABadValueIsRefusedWithItsMessageAndAnEmptyOneIsWrittenAsZero)
{
    auto f = Abre();
    KxFlexGrid* v = f->MSFlexGrid2;
    Celda(*f, v, 1, 4);
    // A letter opens no editor over a number; a paste brings one in.
    f->MsflexGridEdt(v, f->txtEditV, 'x', true);
    EXPECT_FALSE(f->txtEditV->isVisibleTo(f.get()));
    f->MsflexGridEdt(v, f->txtEditV, '1', true);
    EXPECT_TRUE(f->txtEditV->isVisibleTo(f.get()));
    QApplication::clipboard()->setText("xyz");
    f->txtEditV->selectAll();
    QTest::keyClick(f->txtEditV, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f->txtEditV->text(), "xyz");
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    QTest::keyClick(f->txtEditV, Qt::Key_Return);
    ASSERT_EQ(TestOperator().messages().size(), 1);
    EXPECT_TRUE(TestOperator().messages()[0].contains(QString::fromUtf8(": «xyz» no es un número.\n")))
        << TestOperator().messages()[0].toStdString();
    EXPECT_EQ(TestOperator().titles(), QStringList{"Aviso al operador..."});
    EXPECT_TRUE(f->CampoInvalido);
    EXPECT_TRUE(f->txtEditV->isVisibleTo(f.get())); // open for a correction, the text selected
    EXPECT_EQ(f->txtEditV->selectedText(), "xyz");
    EXPECT_DOUBLE_EQ(Precio(2, "PRECIO2"), 80);

    f->txtEditV->clear();
    QTest::keyClick(f->txtEditV, Qt::Key_Return);
    EXPECT_FALSE(f->CampoInvalido);
    EXPECT_DOUBLE_EQ(Precio(2, "PRECIO2"), 0);
    EXPECT_EQ(Valor("V_MA_PRECIOS", "DESDETRIGGER", "ID = 2").toInt(), 0);
    EXPECT_FALSE(f->txtEditV->isVisibleTo(f.get()));
}

// An amount beyond what a price row holds is refused before anything is written, naming the
// column: the cost and a class alike.
TEST_F(PreciosArticuloTest, AnAmountThePriceRowCannotHoldIsRefusedNamingTheColumn)
{
    for (const auto& [col, columna] : {std::pair{2, "COSTO"}, std::pair{4, "PRECIO2"}}) {
        SCOPED_TRACE(columna);
        auto f = Abre();
        KxFlexGrid* v = f->MSFlexGrid2;
        const double antes = Precio(2, columna);
        TestOperator().clear();
        Celda(*f, v, 1, col);
        f->MsflexGridEdt(v, f->txtEditV, '9');
        QTest::keyClicks(f->txtEditV, "99999999999999999");
        TestOperator().answerMsgBox(MsgBoxResult::OK);
        QTest::keyClick(f->txtEditV, Qt::Key_Return);
        ASSERT_EQ(TestOperator().messages().size(), 1);
        EXPECT_TRUE(TestOperator().messages()[0].contains(QString::fromUtf8("«999999999999999999» es mayor de lo que admite.\n")))
            << TestOperator().messages()[0].toStdString();
        EXPECT_TRUE(f->CampoInvalido);
        EXPECT_TRUE(f->txtEditV->isVisibleTo(f.get()));
        EXPECT_DOUBLE_EQ(Precio(2, columna), antes);
    }
}

TEST_F(PreciosArticuloTest, ACostOrMarginTypedMakesTheOtherFollow)
{
    db->exec("UPDATE V_MA_PRECIOS SET DESDETRIGGER = 1");
    db->exec("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, COSTO) VALUES ('MESA', 'Mesa de pino', 50)");
    auto f = Abre();
    KxFlexGrid* v = f->MSFlexGrid2;
    // A sale list's cost is the article's: 60 goes to the article and to every sale list, each
    // margin worked again over its price (75 on 60 is 25, the group's first 70 on 60 is 16,67).
    Celda(*f, v, 1, 2);
    f->MsflexGridEdt(v, f->txtEditV, '6');
    QTest::keyClick(f->txtEditV, Qt::Key_0);
    QTest::keyClick(f->txtEditV, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(Num("V_MA_ARTICULOS", "COSTO", "IDARTICULO = 'MESA'"), 60);
    for (int id : {2, 3, 4}) {
        EXPECT_DOUBLE_EQ(Precio(id, "COSTO"), 60) << id;
    }
    EXPECT_DOUBLE_EQ(Precio(2, "UTILIDAD"), 25);
    EXPECT_DOUBLE_EQ(Precio(3, "UTILIDAD"), 16.67);
    EXPECT_DOUBLE_EQ(Precio(4, "UTILIDAD"), 18.33);
    EXPECT_DOUBLE_EQ(Precio(5, "COSTO"), 9); // another article in the group
    EXPECT_EQ(v->TextMatrix(1, 2), EnPantalla("60.00"));
    EXPECT_EQ(v->TextMatrix(1, 11), EnPantalla("25.00"));
    EXPECT_EQ(v->TextMatrix(2, 11), EnPantalla("16.67"));
    EXPECT_EQ(Valor("V_MA_PRECIOS", "DESDETRIGGER", "ID = 2").toInt(), 0);
    QCoreApplication::processEvents(); // the queued Right arrow
    EXPECT_EQ(v->Col(), 3);

    // Margin 20 on cost 60: the sale class becomes 72.
    Celda(*f, v, 1, 11);
    f->MsflexGridEdt(v, f->txtEditV, 32); // as a double click: the cell's text
    EXPECT_EQ(f->txtEditV->text(), EnPantalla("25.00"));
    f->txtEditV->setText("20");
    QTest::keyClick(f->txtEditV, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(Precio(2, "UTILIDAD"), 20);
    EXPECT_DOUBLE_EQ(Precio(2, "PRECIO1"), 72);
    EXPECT_EQ(v->TextMatrix(1, 3), EnPantalla("72.00"));
    // The other rows are not touched.
    EXPECT_DOUBLE_EQ(Precio(3, "PRECIO1"), 70);

    // Margin 0 prices the class at the cost itself, never at 0.
    QCoreApplication::processEvents();
    Celda(*f, v, 1, 11);
    f->MsflexGridEdt(v, f->txtEditV, '0');
    QTest::keyClick(f->txtEditV, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(Precio(2, "UTILIDAD"), 0);
    EXPECT_DOUBLE_EQ(Precio(2, "PRECIO1"), 60);
    EXPECT_EQ(v->TextMatrix(1, 3), EnPantalla("60.00"));
}

TEST_F(PreciosArticuloTest, AGroupRowWritesEveryListOfTheArticleInTheGroupOnlyWhenConfirmed)
{
    auto f = Abre();
    KxFlexGrid* v = f->MSFlexGrid2;
    Celda(*f, v, 2, 4);
    f->MsflexGridEdt(v, f->txtEditV, '9');
    TestOperator().answerMsgBox(MsgBoxResult::No).answerMsgBox(MsgBoxResult::OK);
    QTest::keyClick(f->txtEditV, Qt::Key_Return);
    EXPECT_EQ(TestOperator().messages().last(), "Los cambios no se han afectuado.");
    EXPECT_DOUBLE_EQ(Precio(3, "PRECIO2"), 0);
    QCoreApplication::processEvents(); // the queued Right arrow

    // The sale class on a group: asked once, then the derived margin follows without asking.
    TestOperator().clear();
    Celda(*f, v, 2, 3);
    f->MsflexGridEdt(v, f->txtEditV, '1');
    QTest::keyClicks(f->txtEditV, "00");
    TestOperator().answerMsgBox(MsgBoxResult::Yes);
    QTest::keyClick(f->txtEditV, Qt::Key_Return);
    EXPECT_EQ(TestOperator().messages(),
              QStringList{"Ha cambiado un valor a un grupo, lo cual afectará a todas las listas de precios que integran "
                          "este grupo.\n¿Confirma?"});
    for (int id : {3, 4}) {
        EXPECT_DOUBLE_EQ(Precio(id, "PRECIO1"), 100);
        EXPECT_DOUBLE_EQ(Precio(id, "UTILIDAD"), 100);
    }
    EXPECT_DOUBLE_EQ(Precio(5, "PRECIO1"), 9); // another article in the same group
    EXPECT_DOUBLE_EQ(Precio(2, "PRECIO1"), 75);
}

// With the price draft in use a group's price and the margin that follows it are staged as the
// group's draft row, asked first; nothing live changes. A purchase list, which the draft cannot
// hold, opens no editor and says why.
TEST_F(PreciosArticuloTest, WithTheDraftInUseAGroupIsStagedAndAPurchaseListIsNotEdited)
{
    Config("PreciosArticulosPorBorrador", "SI");
    const QString vivos = "SELECT group_concat(COSTO || '/' || PRECIO1 || '/' || PRECIO2 || '/' || UTILIDAD, ' ') FROM V_MA_PRECIOS";
    const QString antes = db->scalar(vivos).toString();
    auto f = Abre();
    KxFlexGrid* v = f->MSFlexGrid2;
    Celda(*f, v, 2, 3);
    f->MsflexGridEdt(v, f->txtEditV, '1');
    QTest::keyClicks(f->txtEditV, "00");
    TestOperator().answerMsgBox(MsgBoxResult::Yes);
    QTest::keyClick(f->txtEditV, Qt::Key_Return);
    EXPECT_TRUE(TestOperator().allAnswersUsed());
    EXPECT_EQ(db->scalar(vivos).toString(), antes);
    EXPECT_EQ(db->scalar("SELECT group_concat(TIPOLISTA || ':' || trim(IDLISTA) || ':' || NOMBRE || ':' || printf('%.2f:%.2f:%.2f', "
                         "PRECIO1, UTILIDAD, PRECIO2), ' ') FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO = 'MESA'")
                  .toString(),
              "G:V2:GRUPO A:100.00:100.00:0.00");
    QCoreApplication::processEvents();

    TestOperator().clear();
    KxFlexGrid* c = f->MSFlexGrid1;
    Celda(*f, c, 1, 2);
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    f->MsflexGridEdt(c, f->txtEditC, '9', true);
    EXPECT_EQ(TestOperator().messages(), QStringList{"Con el borrador de precios en uso, las listas de compras no se modifican."});
    EXPECT_FALSE(f->txtEditC->isVisibleTo(f.get()));
    EXPECT_EQ(db->scalar(vivos).toString(), antes);
}

TEST_F(PreciosArticuloTest, DeclinedGroupChangesAreNotFollowedByTheirDerivedValue)
{
    auto f = Abre();
    KxFlexGrid* v = f->MSFlexGrid2;
    Celda(*f, v, 2, 2);
    f->MsflexGridEdt(v, f->txtEditV, '1');
    TestOperator().answerMsgBox(MsgBoxResult::No).answerMsgBox(MsgBoxResult::OK);
    QTest::keyClick(f->txtEditV, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(Precio(3, "COSTO"), 50);
    EXPECT_DOUBLE_EQ(Precio(3, "UTILIDAD"), 40);
    EXPECT_DOUBLE_EQ(Precio(4, "UTILIDAD"), 42);
}

TEST_F(PreciosArticuloTest, TheCursorMovesOnAndTheEditorTakesOneDecimalSeparator)
{
    db->exec("INSERT INTO V_MA_PRECIOS (ID, IDLISTA, NOMBRE, IDARTICULO, TIPOLISTA) VALUES (8, 'V9', 'Otra', 'MESA', 'V')");
    auto f = Abre();
    KxFlexGrid* v = f->MSFlexGrid2;
    ASSERT_EQ(v->TextMatrix(2, 1), "Otra");
    // The policy column does not open: from column 12 of a middle row to column 1 of the next.
    Celda(*f, v, 1, 12);
    f->MsflexGridEdt(v, f->txtEditV, '5');
    QCoreApplication::processEvents();
    EXPECT_FALSE(f->txtEditV->isVisibleTo(f.get()));
    EXPECT_EQ(v->Row(), 2);
    EXPECT_EQ(v->Col(), 1);
    // On the last row the cursor stays.
    Celda(*f, v, 3, 12);
    f->MsflexGridEdt(v, f->txtEditV, '5');
    QCoreApplication::processEvents();
    EXPECT_EQ(v->Row(), 3);
    EXPECT_EQ(v->Col(), 12);

    const QString sep = gExtForm().CaracterDecimal();
    Celda(*f, v, 1, 11);
    f->MsflexGridEdt(v, f->txtEditV, '1');
    QTest::keyClicks(f->txtEditV, ".5,2");
    EXPECT_EQ(f->txtEditV->text(), "1" + sep + "52");
}

// Every text of the table typed through the keys into the cells of both grids (a purchase list's
// cost, a sale list's classes 2 and 3 and its margin): the first key on the grid opens the editor
// (over a number a blank opens none), Enter writes it. The cell shows the table's amount and the
// row holds it, or the cell refuses it for a limit of its own (a price below zero) and keeps its
// value; a click on another cell then leaves the refused text unwritten.
TEST_F(PreciosArticuloTest, EveryAmountCellStoresWhatItShowsOrRefuses)
{
    const struct {
        bool compras;
        int col;
        const char* columna;
        int id;
    } celdas[] = {{true, 2, "COSTO", 1}, {false, 4, "PRECIO2", 2}, {false, 5, "PRECIO3", 2}, {false, 11, "UTILIDAD", 2}};
    for (const ImporteTecleado& tabla : kImportesTecleados) {
        auto f = Abre();
        f->show();
        for (const auto& c : celdas) {
            SCOPED_TRACE(std::string(tabla.tecleado) + " " + c.columna);
            KxFlexGrid* g = c.compras ? f->MSFlexGrid1 : f->MSFlexGrid2;
            QLineEdit* e = c.compras ? f->txtEditC : f->txtEditV;
            QCoreApplication::processEvents(); // the queued arrow of the cell before
            g->setFocus();
            g->setRow(1);
            g->setCol(c.col);
            const QString antes = g->TextMatrix(1, c.col);
            const double guardadoAntes = Precio(c.id, c.columna);
            TestOperator().clear();
            TestOperator().answerMsgBox(MsgBoxResult::OK);
            for (QChar k : QString::fromLatin1(tabla.tecleado))
                QTest::keyClick(e->isVisibleTo(f.get()) ? static_cast<QWidget*>(e) : g, k.toLatin1());
            QTest::keyClick(e, Qt::Key_Return);
            const QString mensaje = TestOperator().messages().value(0);
            EXPECT_TRUE(TomoImporte(mensaje.isEmpty() ? g->TextMatrix(1, c.col) : e->text(), mensaje, tabla));
            if (mensaje.isEmpty()) {
                Currency mostrado;
                ASSERT_TRUE(ModFormato::LeeImporte(g->TextMatrix(1, c.col), mostrado)) << g->TextMatrix(1, c.col).toStdString();
                EXPECT_EQ(Currency::fromDouble(Precio(c.id, c.columna)), mostrado);
            } else {
                EXPECT_EQ(e->selectedText(), e->text());
                EXPECT_DOUBLE_EQ(Precio(c.id, c.columna), guardadoAntes);
                const QRect r = g->RectCelda(1, 1);
                QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
                EXPECT_FALSE(e->isVisibleTo(f.get()));
                EXPECT_EQ(g->TextMatrix(1, c.col), antes);
                EXPECT_DOUBLE_EQ(Precio(c.id, c.columna), guardadoAntes);
            }
            TestOperator().clear();
        }
        f->close();
    }
}

TEST_F(PreciosArticuloTest, TheSplitterMovesTheBoundaryAndEscapeClosesWithoutWriting)
{
    auto f = Abre();
    const QRect g1 = f->MSFlexGrid1->geometry(), g2 = f->MSFlexGrid2->geometry();
    f->PicNivel_MouseDown();
    EXPECT_TRUE(f->ArrastrandoNivel);
    f->PicNivel_MouseUp(300);
    EXPECT_FALSE(f->ArrastrandoNivel);
    EXPECT_EQ(f->MSFlexGrid2->y(), g2.y() + 20);
    EXPECT_EQ(f->MSFlexGrid2->height(), g2.height() - 20);
    EXPECT_EQ(f->MSFlexGrid1->height(), g1.height() + 20);
    EXPECT_EQ(f->lblVentas->y() + f->lblVentas->height(), f->MSFlexGrid2->y());
    EXPECT_EQ(f->PicNivel->y(), f->lblVentas->y() - KxFlexGrid::Pixeles(100));

    f->show();
    KxFlexGrid* v = f->MSFlexGrid2;
    Celda(*f, v, 1, 2);
    f->MsflexGridEdt(v, f->txtEditV, '9');
    QTest::keyClick(f->txtEditV, Qt::Key_Escape);
    EXPECT_FALSE(f->isVisible());
    EXPECT_DOUBLE_EQ(Precio(2, "COSTO"), 50);
}

TEST_F(PreciosArticuloTest, MarginAndPriceArithmetic)
{
    auto c = [](double v) { return Currency::fromDouble(v); };
    EXPECT_EQ(FrmPEA_Precios::CalPorcUtilidad(c(100), c(0), c(130), true), c(30));
    EXPECT_EQ(FrmPEA_Precios::CalPorcUtilidad(c(0), c(0), c(130), true), c(0));
    EXPECT_EQ(FrmPEA_Precios::CalPorcUtilidad(c(80), c(25), c(0), false), c(100));
    EXPECT_EQ(FrmPEA_Precios::CalPorcUtilidad(c(80), c(0), c(90), false), c(80));
    EXPECT_EQ(FrmPEA_Precios::CalPorcUtilidad(c(80), c(-5), c(90), false), c(76));
    EXPECT_EQ(FrmPEA_Precios::CalPorcUtilidad(c(3), c(0), c(4), true), c(33.3333));
}

TEST_F(PreciosArticuloTest, TheSheetsCurrentRowNamesTheArticle)
{
    KxFlexGrid g;
    g.setRows(3);
    g.setCols(4);
    g.setTextMatrix(0, 1, "IDARTICULO");
    g.setTextMatrix(0, 2, "Descripcion");
    g.setTextMatrix(2, 1, "MESA");
    g.setTextMatrix(2, 2, "Mesa de pino ");
    g.setRow(2);
    const FrmPEA_Precios::Origen o = FrmPEA_Precios::DesdePlanilla(g, kClases);
    EXPECT_EQ(o.IdArticulo, "MESA");
    EXPECT_EQ(o.Descripcion, "Mesa de pino ");
    EXPECT_EQ(o.NOM_PCLASE[1], "Mayorista");
}

} // namespace

} // namespace test_precios_articulo
