// One article through two roads: what the first road set (a cost, a price) is what the next road
// finds, and its save of another field keeps it, in the main database and at the point of sale.
#include <QApplication>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "AperturasPlanilla.h"
#include "CajasReales.h"
#include "EnPantalla.h"
#include "HojaFixture.h"
#include "ScriptedOperator.h"
#include "frmAumentoBorradorPrecios.h"

namespace test_planilla_caminos {

using namespace hoja_demo;

namespace {

QLineEdit* CampoDe(QWidget* forma, const char* dataField)
{
    for (QLineEdit* t : forma->findChildren<QLineEdit*>())
        if (t->property("DataField").toString().compare(QLatin1String(dataField), Qt::CaseInsensitive) == 0 && t->isEnabled())
            return t;
    return nullptr;
}

// Shows the tab page a field sits on, so that it can take the focus.
void AlaVista(QWidget* campo)
{
    for (QWidget* w = campo; w; w = w->parentWidget())
        if (auto* pila = qobject_cast<QStackedWidget*>(w->parentWidget())) pila->setCurrentWidget(w);
    QCoreApplication::processEvents();
}

struct Caso {
    const char* nombre;
    bool retail;
    std::function<void(class Caminos&)> primero, segundo;
};

class Caminos : public ManosDemo, public ::testing::WithParamInterface<int> {
public:
    static const std::vector<Caso>& Casos();

protected:
    bool Retail() const override { return Casos()[size_t(GetParam())].retail; }
    bool m_retail = false;

    // The article 4 as every road leaves it: its cost and prices, and its sale lists.
    std::string Precios(const QString& base)
    {
        const QString art = "IDARTICULO = '" + Cod(4) + "'";
        auto valor = [&](const QString& sql) { return base.isEmpty() ? db->scalar(sql) : Destino(base, sql); };
        return (valor("SELECT printf('%.2f|%.2f|%.2f|%.2f|%.2f|%.2f', COSTO, PRECIO1, PRECIO2, PRECIO3, PRECIO4, UTILIDAD) "
                     "FROM V_MA_ARTICULOS WHERE " + art).toString() +
               " / " +
               // A list's mark-up is what its price makes over the cost: the form shows it afresh.
               valor("SELECT group_concat(printf('%s:%.2f|%.2f|%.2f', trim(IDLISTA), COSTO, PRECIO3, PRECIO4), ' ') "
                     "FROM (SELECT * FROM V_MA_PRECIOS WHERE TIPOLISTA = 'V' AND " + art + " ORDER BY IDLISTA)").toString())
            .toStdString();
    }
    QString Descripcion() { return db->scalar("SELECT DESCRIPCION FROM V_MA_ARTICULOS WHERE ID = 4").toString(); }

    // A cell of the sheet typed and confirmed with Enter.
    void EnLaHoja(const char* titulo, const QString& texto)
    {
        Pulsa(4, titulo);
        Teclea(texto);
        Tecla(Qt::Key_Return);
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
    // The article form of the edition opened with F11 over the row: one field typed and left with
    // Tab, then F2.
    void EnElFormulario(const char* dataField, const QString& texto)
    {
        g()->setRow(Fila(4));
        QWidget* campo = f->chkActivos;
        campo->setFocus();
        QCoreApplication::processEvents();
        hoja_demo::EnElFormulario(campo, m_retail ? "FrmMA_ArticulosSuper" : "frmMA_Articulos", [&](QDialog* forma) {
            forma->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(forma));
            QLineEdit* t = CampoDe(forma, dataField);
            ASSERT_NE(t, nullptr) << dataField;
            AlaVista(t);
            t->setFocus();
            t->selectAll();
            QTest::keyClicks(t, texto);
            QTest::keyClick(t, Qt::Key_Tab);
            QTest::keyClick(forma->focusWidget() ? forma->focusWidget() : forma, Qt::Key_F2);
            EXPECT_FALSE(forma->isVisible()) << TestOperator().messages().join("|").toStdString();
            EXPECT_TRUE(TestOperator().shown().empty()) << TestOperator().messages().join("|").toStdString();
            if (forma->isVisible()) forma->hide();
        });
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
    // "Aumentar %" over the sheet's page: 10 on the first sale list, confirmed.
    void Aumento()
    {
        bool corrido = false;
        QTimer operador;
        operador.setInterval(30);
        QObject::connect(&operador, &QTimer::timeout, [&] {
            auto* d = qobject_cast<frmAumentoBorradorPrecios*>(QApplication::activeModalWidget());
            if (corrido || !d) return;
            corrido = true;
            operador.stop();
            d->lstListas->topLevelItem(0)->setCheckState(0, Qt::Checked);
            QTest::keyClicks(d->txtAumento, "10");
            QTest::mouseClick(d->cmdAplicar, Qt::LeftButton);
            QTest::mouseClick(d->cmdSalir, Qt::LeftButton);
        });
        operador.start();
        TestOperator().expectMsgBox("Esta por aplicar una variación del 10% a la lista 1", MsgBoxResult::Yes);
        TestOperator().expectMsgBox("Los precios de las listas fueron actualizados.");
        QTest::mouseClick(f->cmdAumento, Qt::LeftButton);
        EXPECT_TRUE(corrido);
        TestOperator().clear();
    }
};

const std::vector<Caso>& Caminos::Casos()
{
    static const std::vector<Caso> casos = {
        {"HojaLuegoFormulario", false, [](Caminos& c) { c.EnLaHoja("Costo", "800"); },
         [](Caminos& c) { c.EnElFormulario("Descripcion", "Descripcion nueva"); }},
        {"HojaLuegoFormularioMinorista", true, [](Caminos& c) { c.EnLaHoja("Costo", "800"); },
         [](Caminos& c) { c.EnElFormulario("Descripcion", "Descripcion nueva"); }},
        // The standard form takes the cost from the supplier's list price (class 1 here).
        {"FormularioLuegoHoja", false, [](Caminos& c) { c.EnElFormulario("Precio1", "800"); },
         [](Caminos& c) { c.EnLaHoja("Descripcion", "Descripcion nueva"); }},
        {"AumentoLuegoFormulario", false, [](Caminos& c) { c.Aumento(); },
         [](Caminos& c) { c.EnElFormulario("Descripcion", "Descripcion nueva"); }},
    };
    return casos;
}

// Each pair of roads: the first sets the cost or the prices, the second saves only the description.
// The cost the operator set, the prices that followed it and the sale lists stay as the first road
// left them, here and at the point of sale.
TEST_P(Caminos, WhatOneRoadSetsTheNextRoadsSaveKeeps)
{
    const Caso& caso = Casos()[size_t(GetParam())];
    m_retail = caso.retail;
    // The point of sale holds the catalogue as the main database does.
    QFile::remove(Ruta("TPV1"));
    ASSERT_TRUE(QFile::copy(principal, Ruta("TPV1")));
    db->exec("DELETE FROM V_TA_TPV WHERE Dbname <> 'TPV1'");
    // A barcode whose check digit holds: the standard form's save asks nothing about it.
    db->exec("UPDATE V_MA_ARTICULOS SET CODIGOBARRA = '7791234567898' WHERE ID = 4");
    InstalaAumento();
    AbreConEdicion(caso.retail ? "SI" : "NO");
    const std::string inicial = Precios(QString());
    caso.primero(*this);
    const std::string puesto = Precios(QString());
    EXPECT_NE(puesto, inicial);
    EXPECT_EQ(Precios("TPV1"), puesto);
    caso.segundo(*this);
    EXPECT_EQ(Descripcion(), "Descripcion nueva");
    EXPECT_EQ(Precios(QString()), puesto);
    EXPECT_EQ(Precios("TPV1"), puesto);
    EXPECT_TRUE(TestOperator().shown().empty()) << TestOperator().messages().join("|").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Pares, Caminos, ::testing::Range(0, 4),
                         [](const ::testing::TestParamInfo<int>& i) { return std::string(Caminos::Casos()[size_t(i.param)].nombre); });

} // namespace

} // namespace test_planilla_caminos
