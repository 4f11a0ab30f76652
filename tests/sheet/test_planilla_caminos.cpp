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
#include "FrmBorradorPrecios.h"
#include "KxDbGrid.h"
#include "ExtUtil.h"
#include "ModFormato.h"
#include "ModGlobal.h"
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

// With the draft in use (its setting, or the draft sheet) each price-bearing cell of the standard
// edition, typed and Enter, stages into the article's draft row: the article stays as it is here
// and at the point of sale, the cell shows the staged value as amounts are shown and the editor
// goes; "&Aplicar" of the draft window then lands the staged cost and prices everywhere.
class BorradorHoja : public ManosDemo, public ::testing::WithParamInterface<bool> {};

TEST_P(BorradorHoja, EveryPriceCellOfTheSheetStagesAndAplicarLandsIt)
{
    const bool hojaBorrador = GetParam();
    QFile::remove(Ruta("TPV1"));
    ASSERT_TRUE(QFile::copy(principal, Ruta("TPV1")));
    db->exec("DELETE FROM V_TA_TPV WHERE Dbname <> 'TPV1'");
    db->exec("DELETE FROM V_MA_PRECIOS_BORRADOR");
    Cfg("PreciosArticulosPorBorrador", hojaBorrador ? "NO" : "SI");
    ModGlobal::gParametroAdicional = hojaBorrador ? "BORRADOR" : "";
    const QString antes = db->fila(4);
    AbreActiva();
    ASSERT_EQ(f->ModoBorrador, hojaBorrador);
    struct Caso {
        const char *titulo, *texto, *columna;
        double staged;
    };
    const QString w = QString(" FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO = '%1' AND TIPOLISTA = 'B'").arg(Cod(4));
    // Article 4: cost 712.60, Minorista (the sale class) by the mark-up of 45.
    for (const Caso& c : {Caso{"Costo", "800", "COSTO", 800}, Caso{"Mayorista", "1100.5", "PRECIO2", 1100.5},
                          Caso{"Utilidad", "50", "UTILIDAD", 50}, Caso{"Minorista", "1300", "PRECIO3", 1300}}) {
        SCOPED_TRACE(c.titulo);
        const QString texto = EnPantalla(QString::fromLatin1(c.texto));
        Pulsa(4, c.titulo);
        Teclea(texto);
        Tecla(Qt::Key_Return);
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        EXPECT_EQ(f->UltimaEscritura, Frm_PlanillaEdt::Escritura::Borrador);
        EXPECT_TRUE(f->EditorCelda->isHidden());
        EXPECT_EQ(Celda(4, c.titulo), f->TextoCelda(c.titulo, texto));
        EXPECT_DOUBLE_EQ(db->scalar(QString("SELECT ") + c.columna + w).toDouble(), c.staged);
        EXPECT_DOUBLE_EQ(Destino("TPV1", QString("SELECT ") + c.columna + w).toDouble(), c.staged);
        EXPECT_EQ(db->scalar("SELECT COUNT(*)" + w).toInt(), 1);
    }
    // The sale class followed the cost and the mark-up in the draft, as it does live: 800 by 50 %
    // is 1200, then the price typed gives the mark-up.
    EXPECT_DOUBLE_EQ(db->scalar("SELECT COSTO" + w).toDouble(), 800);
    EXPECT_DOUBLE_EQ(db->scalar("SELECT UTILIDAD" + w).toDouble(), 62.5);
    EXPECT_EQ(db->fila(4), antes);
    {
        Sqlite tpv(Ruta("TPV1"));
        EXPECT_EQ(tpv.fila(4), antes);
    }
    EXPECT_TRUE(TestOperator().shown().empty()) << TestOperator().messages().join("|").toStdString();
    f.reset();

    // "&Aplicar" over the draft's line lands it here and at the point of sale.
    FrmBorradorPrecios borrador;
    borrador.Form_Load();
    borrador.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&borrador));
    QTest::mouseClick(borrador.CmdCargar, Qt::LeftButton);
    KxFlexGrid& lineas = *borrador.KxDbGrid1->MsFlexGrid;
    ASSERT_EQ(lineas.Rows(), 2);
    QTest::mouseClick(lineas.viewport(), Qt::LeftButton, {}, lineas.RectCelda(1, 1).center() - lineas.viewport()->pos());
    TestOperator().clear();
    TestOperator().answerMsgBox(MsgBoxResult::Yes);
    QTest::mouseClick(borrador.cmdAplicar, Qt::LeftButton);
    TestOperator().clear();
    for (const QString& base : {QString(), QStringLiteral("TPV1")}) {
        SCOPED_TRACE(base.toStdString());
        auto valor = [&](const QString& sql) { return base.isEmpty() ? db->scalar(sql) : Destino(base, sql); };
        const QString a = " FROM V_MA_ARTICULOS WHERE IDARTICULO = '" + Cod(4) + "'";
        EXPECT_DOUBLE_EQ(valor("SELECT COSTO" + a).toDouble(), 800);
        EXPECT_DOUBLE_EQ(valor("SELECT PRECIO2" + a).toDouble(), 1100.5);
        EXPECT_DOUBLE_EQ(valor("SELECT PRECIO3" + a).toDouble(), 1300);
        EXPECT_DOUBLE_EQ(valor("SELECT UTILIDAD" + a).toDouble(), 62.5);
        EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MA_PRECIOS_BORRADOR").toInt(), 0);
    }
    borrador.hide();
    ModGlobal::gParametroAdicional.clear();
}

INSTANTIATE_TEST_SUITE_P(Modos, BorradorHoja, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return std::string(i.param ? "HojaBorrador" : "Ajuste"); });

// Two stations staging one article's draft: the draft sheet showed the article's price, another
// station staged the same price and a cost since. The cell typed here is asked first (the value
// staged now, the value typed); No leaves the other station's price staged and shows it, Yes
// stages the typed one; the other station's cost stays staged either way, here and at the point
// of sale.
TEST_F(ManosDemo, ADraftPriceAnotherStationStagedSinceTheSheetShowedItIsAskedFirst)
{
    QFile::remove(Ruta("TPV1"));
    ASSERT_TRUE(QFile::copy(principal, Ruta("TPV1")));
    db->exec("DELETE FROM V_TA_TPV WHERE Dbname <> 'TPV1'");
    Cfg("PreciosArticulosPorBorrador", "NO");
    ModGlobal::gParametroAdicional = "BORRADOR";
    const QString w = QString(" FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO = '%1' AND TIPOLISTA = 'B'").arg(Cod(4));
    auto enTpv = [&](const QString& sql) {
        ModGruposEmp::EsperaEnvio();
        Sqlite d(Ruta("TPV1"));
        d.exec(sql);
    };
    for (const int respuesta : {MsgBoxResult::No, MsgBoxResult::Yes}) {
        SCOPED_TRACE(respuesta == MsgBoxResult::No ? "No" : "Yes");
        db->exec("DELETE FROM V_MA_PRECIOS_BORRADOR");
        enTpv("DELETE FROM V_MA_PRECIOS_BORRADOR");
        AbreActiva();
        ASSERT_TRUE(f->ModoBorrador);
        // The other station's staging, as it reached the point of sale too.
        const QString otra = "INSERT INTO V_MA_PRECIOS_BORRADOR (IDARTICULO, TIPOLISTA, IDLISTA, NOMBRE, COSTO, IMPUESTOS, TASAIVA, "
                             "UTILIDAD, PRECIO1, PRECIO2, PRECIO3, PRECIO4, PRECIO5, PRECIO6, PRECIO7, PRECIO8, USUARIO) SELECT "
                             "IDARTICULO, 'B', '', 'Lista Base', 750, IMPUESTOS, TASAIVA, UTILIDAD, PRECIO1, 1000, PRECIO3, PRECIO4, "
                             "PRECIO5, PRECIO6, PRECIO7, PRECIO8, 'OTRA' FROM V_MA_ARTICULOS WHERE ID = 4";
        db->exec(otra);
        enTpv(otra);
        TestOperator().clear();
        TestOperator().answerMsgBox(respuesta);
        Pulsa(4, "Mayorista");
        Teclea(EnPantalla("1100.5"));
        Tecla(Qt::Key_Return);
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        const QStringList cajas = TestOperator().messages();
        ASSERT_EQ(cajas.size(), 1) << cajas.join("|").toStdString();
        EXPECT_EQ(TestOperator().titles().value(0), QString::fromUtf8("Cambio en otra estación"));
        EXPECT_TRUE(cajas[0].contains(ModFormato::FmtNumero(1000)) && cajas[0].contains(ModFormato::FmtNumero(1100.5)))
            << cajas[0].toStdString();
        const double precio = respuesta == MsgBoxResult::No ? 1000 : 1100.5;
        if (respuesta == MsgBoxResult::No)
            EXPECT_EQ(Celda(4, "Mayorista"), f->TextoCelda("Mayorista", EnPantalla("1000.00")));
        for (const QString& base : {QString(), QStringLiteral("TPV1")}) {
            SCOPED_TRACE(base.toStdString());
            auto valor = [&](const QString& sql) { return base.isEmpty() ? db->scalar(sql) : Destino(base, sql); };
            EXPECT_DOUBLE_EQ(valor("SELECT PRECIO2" + w).toDouble(), precio);
            EXPECT_DOUBLE_EQ(valor("SELECT COSTO" + w).toDouble(), 750);
            EXPECT_EQ(valor("SELECT COUNT(*)" + w).toInt(), 1);
        }
        f.reset();
    }
    ModGlobal::gParametroAdicional.clear();
}

class ManosRetail : public ManosDemo {
protected:
    bool Retail() const override { return true; }
};

// The retail form's cost panel typed through its fields (list price, freight, insurance %) and
// F2: the cost it shows is stored, and the article's mark-up is not taken from the insurance
// (class 3, the demo's sale class) but stays as stored, here and at the point of sale.
TEST_F(ManosRetail, TheRetailFormTakesNoMarkUpFromTheInsurance)
{
    QFile::remove(Ruta("TPV1"));
    ASSERT_TRUE(QFile::copy(principal, Ruta("TPV1")));
    db->exec("DELETE FROM V_TA_TPV WHERE Dbname <> 'TPV1'");
    AbreConEdicion("SI");
    const double utilidad = Num("SELECT UTILIDAD FROM V_MA_ARTICULOS WHERE ID = 4");
    g()->setRow(Fila(4));
    QWidget* campo = f->chkActivos;
    campo->setFocus();
    QCoreApplication::processEvents();
    QString costo;
    hoja_demo::EnElFormulario(campo, "FrmMA_ArticulosSuper", [&](QDialog* forma) {
        forma->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(forma));
        for (auto [df, texto] : {std::pair{"precio1", "1000.5"}, std::pair{"precio2", "25.5"}, std::pair{"PorcSeguro", "2.5"}}) {
            QLineEdit* t = CampoDe(forma, df);
            ASSERT_NE(t, nullptr) << df;
            AlaVista(t);
            t->setFocus();
            t->selectAll();
            QTest::keyClicks(t, EnPantalla(texto));
            QTest::keyClick(t, Qt::Key_Tab);
        }
        costo = CampoDe(forma, "Costo")->text();
        QTest::keyClick(forma->focusWidget() ? forma->focusWidget() : forma, Qt::Key_F2);
        EXPECT_FALSE(forma->isVisible()) << TestOperator().messages().join("|").toStdString();
        if (forma->isVisible()) forma->hide();
    });
    Currency mostrado;
    ASSERT_TRUE(ModFormato::LeeImporte(costo, mostrado)) << costo.toStdString();
    EXPECT_GT(mostrado.toDouble(), 1026);
    for (const QString& base : {QString(), QStringLiteral("TPV1")}) {
        SCOPED_TRACE(base.toStdString());
        auto valor = [&](const QString& sql) { return base.isEmpty() ? db->scalar(sql) : Destino(base, sql); };
        const QString a = " FROM V_MA_ARTICULOS WHERE IDARTICULO = '" + Cod(4) + "'";
        EXPECT_DOUBLE_EQ(valor("SELECT COSTO" + a).toDouble(), mostrado.toDouble());
        EXPECT_DOUBLE_EQ(valor("SELECT PRECIO1" + a).toDouble(), 1000.5);
        EXPECT_DOUBLE_EQ(valor("SELECT UTILIDAD" + a).toDouble(), utilidad);
    }
    EXPECT_TRUE(TestOperator().shown().empty()) << TestOperator().messages().join("|").toStdString();
    // Opened again, the cost's date reads as a date, whole.
    const QDateTime fecha = QDateTime::fromString(
        db->scalar("SELECT FHULTIMOCOSTO FROM V_MA_ARTICULOS WHERE ID = 4").toString().left(19).replace(10, 1, 'T'), Qt::ISODate);
    ASSERT_TRUE(fecha.isValid());
    QString mostrada;
    g()->setRow(Fila(4));
    campo->setFocus();
    QCoreApplication::processEvents();
    hoja_demo::EnElFormulario(campo, "FrmMA_ArticulosSuper", [&](QDialog* forma) {
        QLineEdit* t = nullptr;
        for (QLineEdit* e : forma->findChildren<QLineEdit*>())
            if (e->property("DataField").toString().compare("FhUltimoCosto", Qt::CaseInsensitive) == 0) t = e;
        ASSERT_NE(t, nullptr);
        mostrada = t->text();
        forma->hide();
    });
    EXPECT_EQ(mostrada, gExtUtil().ValorCampoTexto(QVariant(fecha)));
}

// The days to expiry the article keeps are what the retail form's box shows ("Dias Vencim." for
// none), and a save of the form keeps them.
TEST_F(ManosRetail, TheRetailFormShowsTheArticlesDaysToExpiry)
{
    AbreConEdicion("SI");
    const struct {
        int largo;
        const char* mostrado;
    } casos[] = {{30, "30"}, {0, ""}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.largo);
        db->exec("UPDATE V_MA_ARTICULOS SET LARGO = " + QString::number(c.largo) + " WHERE ID = 4");
        g()->setRow(Fila(4));
        QWidget* campo = f->chkActivos;
        campo->setFocus();
        QCoreApplication::processEvents();
        hoja_demo::EnElFormulario(campo, "FrmMA_ArticulosSuper", [&](QDialog* forma) {
            auto* dias = forma->findChild<QLineEdit*>("TxtDiasCaducidad");
            ASSERT_NE(dias, nullptr);
            EXPECT_EQ(dias->text(), c.mostrado);
            EXPECT_EQ(dias->placeholderText(), "Dias Vencim.");
            forma->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(forma));
            QTest::keyClick(forma->focusWidget() ? forma->focusWidget() : forma, Qt::Key_F2);
            if (forma->isVisible()) forma->hide();
        });
        EXPECT_EQ(db->scalar("SELECT LARGO FROM V_MA_ARTICULOS WHERE ID = 4").toInt(), c.largo);
        TestOperator().clear();
    }
}

// F10 on a sheet that found nothing asks nothing (there is no article to name); on one article it
// names it, and "Sí" twice deletes it here and at the point of sale and says so.
TEST_F(ManosDemo, F10AsksWithTheArticleOrNotAtAllAndSaysWhatItDeleted)
{
    QFile::remove(Ruta("TPV1"));
    ASSERT_TRUE(QFile::copy(principal, Ruta("TPV1")));
    db->exec("DELETE FROM V_TA_TPV WHERE Dbname <> 'TPV1'");
    AbreActiva();
    QLineEdit* desc = Filtro("Descripcion");
    desc->setText("zzzz");
    TestOperator().expectMsgBox(QString::fromUtf8("Ningún artículo cumple con los filtros indicados."));
    QTest::mouseClick(f->CmdCargar, Qt::LeftButton);
    QWidget* campo = f->chkActivos;
    campo->setFocus();
    QCoreApplication::processEvents();
    TestOperator().clear();
    Tecla(Qt::Key_F10);
    EXPECT_TRUE(TestOperator().shown().empty()) << TestOperator().messages().join("|").toStdString();
    TestOperator().clear();

    desc->setText("");
    QTest::mouseClick(f->CmdCargar, Qt::LeftButton);
    Pulsa(5, "Descripcion");
    campo->setFocus();
    QCoreApplication::processEvents();
    TestOperator().answerMsgBox(MsgBoxResult::Yes).answerMsgBox(MsgBoxResult::Yes);
    Tecla(Qt::Key_F10);
    ASSERT_EQ(TestOperator().messages().size(), 2) << TestOperator().messages().join("|").toStdString();
    EXPECT_TRUE(TestOperator().messages()[0].contains("Esta opcion borra el articulo seleccionado"));
    EXPECT_EQ(TestOperator().messages()[1],
              QString::fromUtf8("¿Está seguro de que desea borrar el artículo 5 - Tornillo autorroscante AURORA 1 kg?"));
    EXPECT_EQ(TestOperator().shown().back().kind, "notice");
    EXPECT_TRUE(TestOperator().shown().back().text.startsWith(QString::fromUtf8("Se borró el artículo")))
        << TestOperator().shown().back().text.toStdString();
    const QString w = "SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE IDARTICULO = '" + Cod(5) + "'";
    EXPECT_EQ(db->scalar(w).toInt(), 0);
    EXPECT_EQ(Destino("TPV1", w).toInt(), 0);
    TestOperator().clear();
}

} // namespace

} // namespace test_planilla_caminos
