// The operator's day on the sheet: stray keys, boxes answered from the keyboard, windows closed
// with typing in them, and the filter frame under fast hands, on the real window.
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "CajasReales.h"
#include "HojaFixture.h"
#include "KxDbGrid.h"
#include "ScriptedOperator.h"
#include "articles/retail/FrmMA_ArticulosSuper.h"
#include "articles/rules/ModAbrirArticulo.h"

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

const QString kAbandonar = QString::fromUtf8("¿Realmente desea abandonar la carga de datos?");

QLineEdit* CampoDe(QWidget* forma, const char* dataField)
{
    for (QLineEdit* t : forma->findChildren<QLineEdit*>())
        if (t->property("DataField").toString().compare(QLatin1String(dataField), Qt::CaseInsensitive) == 0) return t;
    return nullptr;
}

// A description typed over in the form, then the road that leaves it: the question comes first
// (No focused), "No" keeps the window and what was typed, "Sí" leaves it and nothing is written.
// The standard form is left by its close box, the retail form by Escape.
TEST_F(ManosDemo, EveryRoadOutOfAnArticleFormWithTypingAsksFirst)
{
    struct Caso {
        const char *retail, *clase;
        bool escape;
    };
    for (const Caso& c : {Caso{"NO", "frmMA_Articulos", false}, Caso{"SI", "FrmMA_ArticulosSuper", true}}) {
        SCOPED_TRACE(c.clase);
        Cfg("Retail", c.retail);
        ModConfiguracion::ResetModConfiguracion();
        InstalaFormularioArticulo();
        FrmMA_ArticulosSuper::Registra();
        AbreActiva();
        const QString antes = db->fila(4);
        g()->setRow(Fila(4));
        QWidget* campo = f->chkActivos;
        campo->setFocus();
        QCoreApplication::processEvents();
        EnElFormulario(campo, c.clase, [&](QDialog* forma) {
            QLineEdit* d = CampoDe(forma, "descripcion");
            ASSERT_NE(d, nullptr);
            d->setFocus();
            d->selectAll();
            QTest::keyClicks(d, "MESA NUEVA");
            auto sale = [&] {
                if (c.escape) QTest::keyClick(d, Qt::Key_Escape);
                else forma->close();
                QCoreApplication::processEvents();
            };
            TestOperator().expectMsgBox(kAbandonar, MsgBoxResult::No);
            sale();
            EXPECT_TRUE(forma->isVisible());
            EXPECT_EQ(d->text(), "MESA NUEVA");
            ASSERT_EQ(TestOperator().shown().size(), 1u);
            EXPECT_EQ(TestOperator().shown()[0].style & 0x300, MsgBoxStyle::DefaultButton2);
            TestOperator().expectMsgBox(kAbandonar, MsgBoxResult::Yes);
            sale();
            EXPECT_FALSE(forma->isVisible());
        });
        EXPECT_EQ(db->fila(4), antes);
        EXPECT_TRUE(f->isVisible());
        TestOperator().clear();
        f.reset();
    }
}

// The sheet closed by its box while a cell holds a value typed and not confirmed asks first: "No"
// keeps the sheet and the typing; without typing it closes at once.
TEST_F(ManosDemo, TheSheetClosedWithACellBeingTypedAsksFirst)
{
    AbreActiva();
    const QString antes = db->fila(5);
    Pulsa(5, "Descripcion");
    Teclea("Otra cosa");
    ASSERT_FALSE(f->EditorCelda->isHidden());
    TestOperator().expectMsgBox(kAbandonar, MsgBoxResult::No);
    f->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(f->EditorCelda->isHidden());
    EXPECT_EQ(f->EditorCelda->text(), "Otra cosa");
    // Escape drops the edit; the box then closes the sheet without a question.
    Tecla(Qt::Key_Escape);
    f->close();
    QCoreApplication::processEvents();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(db->fila(5), antes);
    EXPECT_EQ(TestOperator().shown().size(), 1u);
}

} // namespace

} // namespace test_planilla_operador
