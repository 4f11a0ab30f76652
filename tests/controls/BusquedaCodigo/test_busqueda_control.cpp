#include <QFrame>
#include <QListWidget>
#include <QImage>
#include <QPushButton>
#include <QScrollBar>

#include <gtest/gtest.h>

#include "BusquedaFixture.h"
#include "MapaBusqueda.h"

namespace test_busqueda_control {

TEST_F(BusquedaTest, TypingIntoTheFieldNarrowsTheList)
{
    Escribe(QStringLiteral("F"));
    ASSERT_FALSE(ctl->isHidden());
    EXPECT_EQ(Codigos(), (QStringList{"7", "12"}));
    EXPECT_TRUE(ctl->ListaVisible());
    // Items: description, 50 blanks, code.
    EXPECT_EQ(ctl->LstBusqueda->item(0)->text(), QStringLiteral("FERRETERIA") + QString(50, ' ') + QStringLiteral("   7"));
    Escribe(QStringLiteral("ERRETERIA I"));
    EXPECT_EQ(Codigos(), (QStringList{"12"}));
    // The field keeps what the operator typed; the placement does not change it.
    EXPECT_EQ(campo->text(), QStringLiteral("FERRETERIA I"));
    // Typing in the search box searches again: words in order, either column.
    ctl->TxtBusqueda->setText(QStringLiteral("ria"));
    EXPECT_EQ(Codigos(), (QStringList{"7", "12", "20"}));
    ctl->TxtBusqueda->setText(QStringLiteral("100"));
    EXPECT_EQ(Codigos(), (QStringList{"1000"}));
    EXPECT_TRUE(ctl->Buscar.isEmpty());
    EXPECT_EQ(ctl->TextoIngresado, QStringLiteral("100"));
    // No result: the list is emptied, not hidden.
    ctl->TxtBusqueda->setText(QStringLiteral("zzz"));
    EXPECT_EQ(ctl->LstBusqueda->count(), 0);
    EXPECT_TRUE(ctl->ListaVisible());
    EXPECT_EQ(eventos, 0);
}

TEST_F(BusquedaTest, KeysThatNeverOpenTheControl)
{
    campo->setText(QStringLiteral("F"));
    for (int k : {Qt::Key_Left, Qt::Key_Down, Qt::Key_Return, Qt::Key_Tab, Qt::Key_Escape, Qt::Key_Shift, Qt::Key_F12}) {
        SueltaTecla(k);
        EXPECT_TRUE(ctl->isHidden()) << k;
    }
    SetTag(campo, QStringLiteral(" ZONA "));
    SueltaTecla(Qt::Key_F);
    EXPECT_TRUE(ctl->isHidden());
    SetTag(campo, QStringLiteral("V_TA_STATUS"));
    SueltaTecla(Qt::Key_F);
    EXPECT_TRUE(ctl->isHidden());
    SetTag(campo, QStringLiteral("V_TA_Rubros"));
    SueltaTecla(Qt::Key_F5);
    EXPECT_FALSE(ctl->isHidden());
}

TEST_F(BusquedaTest, DownEnterAndEscapeChooseOrLeave)
{
    Escribe(QStringLiteral("FERR"));
    ASSERT_EQ(ctl->LstBusqueda->count(), 2);
    // Down selects the first row and shows its description without a new search.
    QTest::keyClick(ctl->TxtBusqueda, Qt::Key_Down);
    EXPECT_EQ(ctl->LstBusqueda->currentRow(), 0);
    EXPECT_EQ(ctl->TxtBusqueda->text(), QStringLiteral("FERRETERIA"));
    EXPECT_EQ(ctl->LstBusqueda->count(), 2);
    QTest::keyClick(ctl->LstBusqueda, Qt::Key_Down);
    EXPECT_EQ(ctl->LstBusqueda->currentRow(), 1);
    // Enter in the list returns the selected row's code; the host puts it into the field.
    QTest::keyClick(ctl->LstBusqueda, Qt::Key_Return);
    EXPECT_EQ(eventos, 1);
    EXPECT_EQ(ctl->codigo, QStringLiteral("12"));
    EXPECT_EQ(campo->text(), QStringLiteral("12"));
    EXPECT_TRUE(ctl->isHidden());

    // Enter in the search box returns the typed text.
    campo->clear();
    Escribe(QStringLiteral("PINT"));
    ctl->TxtBusqueda->setText(QStringLiteral("PINT"));
    QTest::keyClick(ctl->TxtBusqueda, Qt::Key_Return);
    EXPECT_EQ(eventos, 2);
    EXPECT_EQ(ctl->codigo, QStringLiteral("PINT"));

    // Escape leaves with an empty code, once.
    campo->clear();
    Escribe(QStringLiteral("F"));
    QTest::keyClick(ctl->TxtBusqueda, Qt::Key_Escape);
    EXPECT_EQ(eventos, 3);
    EXPECT_TRUE(ctl->codigo.isEmpty());
    EXPECT_TRUE(campo->text().isEmpty());
    // The close image does the same.
    Escribe(QStringLiteral("F"));
    ctl->ImgX_Click();
    EXPECT_EQ(eventos, 4);
    EXPECT_TRUE(ctl->codigo.isEmpty());
}

TEST_F(BusquedaTest, LongCodesComeBackWhole)
{
    db->exec("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, SUSPENDIDO) VALUES ('ABCDEFGHIJKLMNOPQRSTUVWXY', "
             "'TORNILLO LARGO', 0), ('SUSP', 'TORNILLO VIEJO', 1)");
    SetTag(campo, QStringLiteral("V_MA_ARTICULOS"));
    Escribe(QStringLiteral("TORN"));
    ASSERT_EQ(ctl->LstBusqueda->count(), 1); // suspended articles are not offered
    ctl->LstBusqueda->setCurrentRow(0);
    ctl->IMGOK_Click();
    EXPECT_EQ(ctl->codigo, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY"));
}

TEST_F(BusquedaTest, ListBackspaceShortensTheSearchText)
{
    Escribe(QStringLiteral("FERR"));
    ctl->TxtBusqueda->setText(QStringLiteral("PINTU"));
    ctl->LstBusqueda->setFocus();
    QTest::keyClick(ctl->LstBusqueda, Qt::Key_Backspace);
    EXPECT_EQ(ctl->TxtBusqueda->text(), QStringLiteral("PINT"));
    EXPECT_EQ(Codigos(), (QStringList{"20"}));
}

TEST_F(BusquedaTest, PlacementUnderTheField)
{
    // Directly on the form: the field's place, 20 twips higher; 3900 wide, ten fields high.
    Escribe(QStringLiteral("F"));
    EXPECT_EQ(ctl->LeftTw(), 60 * 15);
    EXPECT_EQ(ctl->y(), (45 * 15 - 20) / 15);
    EXPECT_EQ(ctl->WidthTw(), 3900);
    EXPECT_EQ(ctl->HeightTw(), 10 * 19 * 15);
    EXPECT_EQ(ctl->CodigoAnt, QStringLiteral("F"));
    ctl->hide();

    // Inside a frame: the frame's place is added.
    auto* marco = new QFrame(form.get());
    marco->setGeometry(100, 200, 400, 100);
    auto* enMarco = new QLineEdit(marco);
    enMarco->setGeometry(10, 20, 340, 19);
    SetTag(enMarco, QStringLiteral("V_TA_Rubros"));
    enMarco->setText(QStringLiteral("P"));
    ctl->setGConnString(cadena);
    Rt_BusquedaCodigo::MostrarBusquedaCodigo(ctl, enMarco, 'P');
    EXPECT_EQ(ctl->LeftTw(), 110 * 15);
    EXPECT_EQ(ctl->y(), (220 * 15 - 20) / 15);
    // A field wider than 3900 twips gives its width.
    EXPECT_EQ(ctl->WidthTw(), 340 * 15);
    EXPECT_EQ(Codigos(), (QStringList{"20"}));
    ctl->hide();

    // Mode "1": the field's own place.
    Rt_BusquedaCodigo::MostrarBusquedaCodigo(ctl, enMarco, 'P', "1");
    EXPECT_EQ(ctl->LeftTw(), 10 * 15);

    // The tag is given back as it was.
    ctl->hide();
    SetTag(enMarco, QStringLiteral("Vt_TA_Cpte"));
    Rt_BusquedaCodigo::MostrarBusquedaCodigo(ctl, enMarco, 'P');
    EXPECT_EQ(TagOf(enMarco), QStringLiteral("Vt_TA_Cpte"));
    EXPECT_EQ(ctl->Tabla(), QStringLiteral("V_TA_Cpte"));
}

TEST_F(BusquedaTest, LayoutFollowsTheWidth)
{
    ctl->ResizeTw(6000, 2850);
    const int caja = 6000 - (ctl->ImgX->width() * 15 + ctl->imgMas->width() * 15 + ctl->IMGOK->width() * 15 + 100);
    EXPECT_EQ(ctl->TxtBusqueda->width(), caja / 15);
    EXPECT_GT(ctl->IMGOK->x(), ctl->TxtBusqueda->x() + ctl->TxtBusqueda->width() - 1);
    EXPECT_LT(ctl->imgMas->x(), ctl->ImgX->x());
    EXPECT_EQ(ctl->LstBusqueda->width(), (6000 - 40) / 15);
}

// Each row's code is drawn whole at the list's right edge, inside what the list shows, beside a
// description of any length: a long description is cut, never the code.
TEST_F(BusquedaTest, TheCodeColumnShowsEachCodeWhole)
{
    const QString codigo = "ABCDEFGHIJKLMNOPQRSTUVWXY";
    db->exec("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, SUSPENDIDO) VALUES ('" + codigo +
             "', 'TORNILLO LARGO DE CABEZA HEXAGONAL CON ARANDELA Y TUERCA DE SEGURIDAD', 0), ('T1', 'TORNILLO', 0)");
    SetTag(campo, QStringLiteral("V_MA_ARTICULOS"));
    form->show();
    Escribe(QStringLiteral("TORN"));
    QListWidget* lista = ctl->LstBusqueda;
    ASSERT_EQ(lista->count(), 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(lista->horizontalScrollBar()->maximum(), 0);
    const int ancho = lista->viewport()->width();
    const QImage imagen = lista->viewport()->grab().toImage();
    for (int r = 0; r < lista->count(); ++r) {
        const QRect fila = lista->visualItemRect(lista->item(r));
        EXPECT_GE(fila.left(), 0) << r;
        EXPECT_LT(fila.right(), ancho) << r;
        // The ink of the row, column by column, from the right: the code, a gap, the description.
        auto tinta = [&](int x) {
            for (int y = fila.top(); y <= fila.bottom() && y < imagen.height(); ++y)
                if (qGray(imagen.pixel(x, y)) < 128) return true;
            return false;
        };
        int derecha = ancho - 1;
        while (derecha > 0 && !tinta(derecha)) --derecha;
        int izquierda = derecha;
        for (int hueco = 0; izquierda > 0 && hueco < 6; --izquierda) hueco = tinta(izquierda - 1) ? 0 : hueco + 1;
        const int anchoCodigo = lista->fontMetrics().horizontalAdvance(ctl->CodigoDeFila(r));
        EXPECT_GT(derecha, ancho - 12) << r;
        EXPECT_GE(derecha - izquierda, anchoCodigo - 6) << r << " " << qPrintable(ctl->CodigoDeFila(r));
    }
}

} // namespace test_busqueda_control
