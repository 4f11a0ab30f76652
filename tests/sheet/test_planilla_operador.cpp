// The operator's day on the sheet: stray keys, boxes answered from the keyboard, windows closed
// with typing in them, and the filter frame under fast hands, on the real window.
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "CajasReales.h"
#include "HojaFixture.h"
#include "KxDbGrid.h"
#include "ScriptedOperator.h"

namespace test_planilla_operador {

using namespace hoja_demo;

namespace {

// F10 and two Enters, as a hand that strays does it: both questions open on "No", so nothing goes.
// The second names the article, or how many are marked.
TEST_F(ManosDemo, F10AndTwoEntersDeleteNothing)
{
    AbreActiva();
    const QString antes = db->fila(5);
    const QVariant precios = db->scalar("SELECT COUNT(*) FROM V_MA_PRECIOS WHERE IDARTICULO = '" + Cod(5) + "'");
    Pulsa(5, "Descripcion");
    // The focus on a check box of the frame, where Enter does nothing of its own.
    QWidget* campo = f->chkActivos;
    campo->setFocus();
    QCoreApplication::processEvents();
    {
        CajasReales cajas;
        Tecla(Qt::Key_F10);
        Tecla(Qt::Key_Return);
        ASSERT_EQ(cajas.cajas.size(), 1u) << cajas.Textos().join("|").toStdString();
        EXPECT_TRUE(cajas.cajas[0].texto.contains("Muy importante"));
        EXPECT_EQ(cajas.cajas[0].enfocado, "No");
    }
    // "Sí" chosen with Tab on the first: the second names the article and opens on "No" too.
    {
        CajasReales cajas({{Qt::Key_Tab, Qt::Key_Return}});
        Tecla(Qt::Key_F10);
        ASSERT_EQ(cajas.cajas.size(), 2u) << cajas.Textos().join("|").toStdString();
        EXPECT_EQ(cajas.cajas[1].texto,
                  QString::fromUtf8("¿Está seguro de que desea borrar el artículo 5 - Tornillo autorroscante AURORA 1 kg?"));
        EXPECT_EQ(cajas.cajas[1].enfocado, "No");
    }
    // Three rows marked with the keyboard: the second question counts them.
    g()->setFocus();
    QTest::keyClick(g(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(g(), Qt::Key_Down, Qt::ShiftModifier);
    campo->setFocus();
    {
        CajasReales cajas({{Qt::Key_Tab, Qt::Key_Return}});
        Tecla(Qt::Key_F10);
        ASSERT_EQ(cajas.cajas.size(), 2u) << cajas.Textos().join("|").toStdString();
        EXPECT_EQ(cajas.cajas[1].texto, QString::fromUtf8("¿Está seguro de que desea borrar los 3 artículos seleccionados?"));
        for (const CajasReales::Caja& c : cajas.cajas) EXPECT_TRUE(c.cerroConLaTecla) << qPrintable(c.texto);
    }
    EXPECT_EQ(db->fila(5), antes);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM V_MA_PRECIOS WHERE IDARTICULO = '" + Cod(5) + "'"), precios);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM V_MV_PRECIOSHIS"), 0);
    EXPECT_TRUE(TestOperator().shown().empty());
}

} // namespace

} // namespace test_planilla_operador
