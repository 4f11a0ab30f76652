#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include "OrdenTabulacion.h"

namespace test_orden_tabulacion {

namespace {

QLineEdit* Campo(const QString& nombre, QWidget* padre)
{
    auto* e = new QLineEdit(padre);
    e->setObjectName(nombre);
    return e;
}

// Tab pressed on whatever has the focus, as the operator does it; the names of the stops met.
QStringList Recorre(QWidget* desde, int pasos)
{
    desde->setFocus();
    QCoreApplication::processEvents();
    QStringList nombres;
    for (int i = 0; i < pasos; ++i) {
        QWidget* w = QApplication::focusWidget();
        nombres << (w ? w->objectName() : QString());
        QTest::keyClick(w, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    return nombres;
}

// Fields made in the opposite order of where they stand: Tab still runs row by row, left to right,
// the frame's fields together, a tab page's fields after its tab bar; the hidden in-cell editor is
// no stop.
TEST(OrdenTabulacion, TabRunsAsTheWindowReads)
{
    QWidget ventana;
    auto* raiz = new QVBoxLayout(&ventana);
    auto* marco = new QGroupBox(QStringLiteral("Filtros"), &ventana);
    auto* g = new QGridLayout(marco);
    QLineEdit* hasta2 = Campo("Hasta2", marco);
    QLineEdit* desde2 = Campo("Desde2", marco);
    QLineEdit* hasta1 = Campo("Hasta1", marco);
    QLineEdit* desde1 = Campo("Desde1", marco);
    g->addWidget(desde1, 0, 0);
    g->addWidget(hasta1, 0, 1);
    g->addWidget(desde2, 1, 0);
    g->addWidget(hasta2, 1, 1);
    auto* abajo = new QHBoxLayout;
    QCheckBox* derecha = new QCheckBox(QStringLiteral("Derecha"), &ventana);
    derecha->setObjectName("Derecha");
    QCheckBox* izquierda = new QCheckBox(QStringLiteral("Izquierda"), &ventana);
    izquierda->setObjectName("Izquierda");
    abajo->addWidget(izquierda);
    abajo->addWidget(derecha);
    auto* pestanas = new QTabWidget(&ventana);
    auto* pagina = new QWidget;
    auto* vp = new QVBoxLayout(pagina);
    QLineEdit* segundo = Campo("Segundo", pagina);
    QLineEdit* primero = Campo("Primero", pagina);
    vp->addWidget(primero);
    vp->addWidget(segundo);
    pestanas->addTab(pagina, QStringLiteral("Uno"));
    pestanas->addTab(new QWidget, QStringLiteral("Dos"));
    pestanas->tabBar()->setObjectName("Pestanas");
    raiz->addWidget(pestanas);
    raiz->insertWidget(0, marco);
    raiz->insertLayout(1, abajo);
    QLineEdit* editor = Campo("Editor", &ventana);
    editor->setGeometry(0, 0, 50, 20);
    editor->hide();
    OrdenTabulacion::OrdenaAlMostrar(&ventana);
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    ventana.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&ventana));
    EXPECT_EQ(Recorre(desde1, 9), QStringList({"Desde1", "Hasta1", "Desde2", "Hasta2", "Izquierda", "Derecha", "Pestanas",
                                               "Primero", "Segundo"}));
}

} // namespace

} // namespace test_orden_tabulacion
