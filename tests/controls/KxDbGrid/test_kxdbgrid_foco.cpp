#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "KxFlexGrid.h"
#include "Recordset.h"

namespace test_kxdbgrid_foco {

namespace {

// What the grid's cells area was asked to draw.
struct Pintado : QObject {
    QRegion region;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) region += static_cast<QPaintEvent*>(e)->region();
        return false;
    }
};

Recordset Filas(int n)
{
    QVector<ColumnInfo> cols;
    for (const char* nombre : {"ID", "NOMBRE", "PRECIO", "RUBRO", "NOTAS", "PROVEEDOR"}) {
        ColumnInfo c;
        c.name = QString::fromLatin1(nombre);
        cols << c;
    }
    QVector<QVector<QVariant>> filas;
    for (int i = 1; i <= n; ++i)
        filas << QVector<QVariant>{i, QStringLiteral("ARTICULO %1").arg(i), i * 1.5, QStringLiteral("R%1").arg(i % 7),
                                   QStringLiteral("nota %1").arg(i), QStringLiteral("P%1").arg(i % 3)};
    return Recordset(cols, std::move(filas));
}

// A grid beside an editor, as the sheet has it: the focus goes to the editor and comes back.
struct Ventana {
    QWidget w;
    KxFlexGrid* g = new KxFlexGrid(&w);
    QLineEdit* editor = new QLineEdit(&w);
    Pintado pintado;
    explicit Ventana(int filas = 20, int fila = 3)
    {
        auto* l = new QVBoxLayout(&w);
        l->addWidget(g);
        l->addWidget(editor);
        w.resize(500, 300);
        // The selection colours the grid of the forms sets.
        g->setBackColorSel(QColor(200, 220, 255), Qt::black);
        g->setBackColor(QColor(255, 255, 230));
        g->CargarRecordset(Filas(filas));
        g->setRow(fila);
        g->setCol(2);
        w.show();
        w.activateWindow();
        g->setFocus();
        QApplication::processEvents();
        g->viewport()->installEventFilter(&pintado);
    }
    // The region drawn after the focus went to the editor and back to the grid.
    QRegion IdaYVuelta()
    {
        pintado.region = QRegion();
        editor->setFocus();
        QApplication::processEvents();
        g->setFocus();
        QApplication::processEvents();
        return pintado.region;
    }
    // The last row shown whole.
    int UltimaVisible() const
    {
        const int r = g->rowAt(g->viewport()->height() - 1);
        return r + g->FixedRows() - (g->rowViewportPosition(r) + g->rowHeight(r) > g->viewport()->height() ? 1 : 0);
    }
    // What the window shows of the grid (the screen's copy of the window) beside the grid drawn
    // afresh: after a scroll they are the same picture.
    void ComparaConDibujoNuevo(const char* caso)
    {
        QApplication::processEvents();
        const QRect r(g->mapTo(&w, QPoint(0, 0)), g->size());
        const QImage enPantalla =
            QGuiApplication::primaryScreen()->grabWindow(w.winId(), r.x(), r.y(), r.width(), r.height()).toImage().convertToFormat(
                QImage::Format_RGB32);
        const QImage nuevo = g->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(enPantalla.size(), nuevo.size()) << caso;
        int distintos = 0;
        for (int y = 0; y < nuevo.height(); ++y)
            for (int x = 0; x < nuevo.width(); ++x)
                if (enPantalla.pixel(x, y) != nuevo.pixel(x, y)) ++distintos;
        EXPECT_EQ(distintos, 0) << caso << ": the window shows stale pixels after the scroll";
    }
};

} // namespace

// The focus leaving and coming back draws again the current cell (its focus frame shows only
// with the focus) and the selection; the other cells only when the colours without the focus
// are not those with it.
TEST(KxFlexGridFoco, ElFocoRedibujaLaCeldaActualYSoloTodoSiCambianLosColores)
{
    Ventana v;
    ASSERT_TRUE(v.g->hasFocus());
    const QModelIndex actual = v.g->currentIndex();
    ASSERT_TRUE(actual.isValid());
    const QRect celda = v.g->visualRect(actual);
    const QRect todo = v.g->viewport()->rect();

    const QRegion mismos = v.IdaYVuelta();
    EXPECT_TRUE(mismos.contains(celda.center())) << "the current cell keeps a stale focus frame";
    EXPECT_FALSE(mismos.contains(QRect(todo.topLeft(), QSize(todo.width(), 2 * celda.height() + 1))));
    EXPECT_LT(mismos.boundingRect().height(), todo.height());

    // Other colours for the selection of an unfocused grid: the whole grid shows them.
    QPalette p = v.g->palette();
    p.setColor(QPalette::Inactive, QPalette::Highlight, Qt::gray);
    v.g->setPalette(p);
    QApplication::processEvents();
    const QRegion distintos = v.IdaYVuelta();
    EXPECT_TRUE(distintos.contains(todo)) << "a grid without the focus must be drawn with its own colours";
}

// The current cell moved one row past the last one shown, by the program (Row) and by the
// operator's Down key: the view shifts what it shows and draws only the row that came in and the
// cells whose look changed (the current cell's old and new place), not every cell again; and the
// window then shows exactly what a fresh drawing of the grid shows.
TEST(KxFlexGridDesplazamiento, AScrollByOneRowDrawsOnlyWhatChanged)
{
    Ventana v(200, 1);
    const QRect area = v.g->viewport()->rect();
    const int alto = v.g->rowHeight(0);
    ASSERT_GT(area.height(), 6 * alto) << "the window shows too few rows for the case";

    struct Paso {
        const char* caso;
        std::function<void()> mueve;
    };
    const Paso pasos[] = {
        {"Row", [&] { v.g->setRow(v.UltimaVisible() + 1); }},
        {"Down key", [&] {
             v.g->setRow(v.UltimaVisible());
             QApplication::processEvents();
             v.pintado.region = QRegion();
             QTest::keyClick(v.g, Qt::Key_Down);
         }},
    };
    for (const Paso& p : pasos) {
        QApplication::processEvents();
        const int arriba = v.g->TopRow();
        v.pintado.region = QRegion();
        p.mueve();
        QApplication::processEvents();
        ASSERT_EQ(v.g->TopRow(), arriba + 1) << p.caso << ": the view did not scroll by one row";
        const QRegion r = v.pintado.region;
        // The row that came in, at the bottom.
        const QRect nueva = v.g->visualRect(v.g->Modelo()->index(v.g->Row() - v.g->FixedRows(), 0));
        EXPECT_TRUE(r.contains(QPoint(area.width() / 2, nueva.center().y()))) << p.caso;
        // The rows that only moved up were shifted, not drawn again.
        for (int y = alto / 2; y < area.height() - 3 * alto; y += alto)
            EXPECT_FALSE(r.contains(QPoint(area.width() - 5, y))) << p.caso << " y " << y;
        long pixeles = 0;
        for (const QRect& x : r) pixeles += long(x.width()) * x.height();
        EXPECT_LT(pixeles, 4L * alto * area.width()) << p.caso;
        v.ComparaConDibujoNuevo(p.caso);
    }

    // Sideways by whole columns and back, and a jump of many rows: the window still shows the grid
    // as drawn afresh.
    v.g->setCol(v.g->Cols() - 1);
    v.ComparaConDibujoNuevo("last column");
    v.g->setCol(1);
    v.ComparaConDibujoNuevo("first column");
    v.g->setRow(150);
    v.ComparaConDibujoNuevo("row 150");
    QTest::keyClick(v.g, Qt::Key_PageUp);
    v.ComparaConDibujoNuevo("page up");
}

// The titles look the same whatever the current cell: moving it, by the program or by the
// operator's arrow keys, draws no title again; a title whose text changes is drawn again.
TEST(KxFlexGridDesplazamiento, MovingTheCurrentCellDrawsNoTitle)
{
    Ventana v(200, 1);
    Pintado arriba, izquierda;
    v.g->horizontalHeader()->viewport()->installEventFilter(&arriba);
    v.g->verticalHeader()->viewport()->installEventFilter(&izquierda);
    v.g->setCol(3);
    v.g->setRow(4);
    QTest::keyClick(v.g, Qt::Key_Right);
    QTest::keyClick(v.g, Qt::Key_Down);
    QApplication::processEvents();
    ASSERT_EQ(v.g->Row(), 5);
    ASSERT_EQ(v.g->Col(), 4);
    EXPECT_TRUE(arriba.region.isEmpty()) << arriba.region.boundingRect().width();
    EXPECT_TRUE(izquierda.region.isEmpty()) << izquierda.region.boundingRect().height();
    v.ComparaConDibujoNuevo("moves");

    v.g->setTextMatrix(0, 2, QStringLiteral("OTRO TITULO"));
    QApplication::processEvents();
    EXPECT_FALSE(arriba.region.isEmpty());
    v.ComparaConDibujoNuevo("title changed");
}

// A widget lying over the cells (a form's ruler under the current row): Qt does not shift what the
// cells area shows under it and draws it whole; the window still shows the right cells.
TEST(KxFlexGridDesplazamiento, AWidgetOverTheCellsStillLeavesTheRightCellsShown)
{
    Ventana v(200, 1);
    QWidget* regla = new QWidget(&v.w);
    regla->setStyleSheet(QStringLiteral("background-color: #8080FF;"));
    const QPoint o = v.g->viewport()->mapTo(&v.w, QPoint(0, 0));
    regla->setGeometry(o.x() + 10, o.y() + 3 * v.g->rowHeight(0), v.g->viewport()->width() - 20, 2);
    regla->show();
    regla->raise();
    QApplication::processEvents();
    v.g->setRow(v.UltimaVisible() + 1);
    QApplication::processEvents();
    // The ruler is part of what the screen shows, not of the grid drawn afresh: it goes first.
    regla->hide();
    v.ComparaConDibujoNuevo("ruler hidden after the scroll");
}

} // namespace test_kxdbgrid_foco
