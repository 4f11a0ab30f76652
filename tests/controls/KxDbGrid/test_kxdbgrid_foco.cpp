#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPaintEvent>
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
    for (const char* nombre : {"ID", "NOMBRE", "PRECIO"}) {
        ColumnInfo c;
        c.name = QString::fromLatin1(nombre);
        cols << c;
    }
    QVector<QVector<QVariant>> filas;
    for (int i = 1; i <= n; ++i) filas << QVector<QVariant>{i, QStringLiteral("ARTICULO %1").arg(i), i * 1.5};
    return Recordset(cols, std::move(filas));
}

// A grid beside an editor, as the sheet has it: the focus goes to the editor and comes back.
struct Ventana {
    QWidget w;
    KxFlexGrid* g = new KxFlexGrid(&w);
    QLineEdit* editor = new QLineEdit(&w);
    Pintado pintado;
    Ventana()
    {
        auto* l = new QVBoxLayout(&w);
        l->addWidget(g);
        l->addWidget(editor);
        w.resize(500, 300);
        // The selection colours the grid of the forms sets.
        g->setBackColorSel(QColor(200, 220, 255), Qt::black);
        g->CargarRecordset(Filas(20));
        g->setRow(3);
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

} // namespace test_kxdbgrid_foco
