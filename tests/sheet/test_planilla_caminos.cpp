// One article through two roads: what the first road set (a cost, a price) is what the next road
// finds, and its save of another field keeps it, in the main database and at the point of sale.
#include <QApplication>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTableWidget>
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
    void EnElFormulario(const char* dataField, const QString& texto) { EnElFormularioDe(4, m_retail, dataField, texto); }
    // "Aumentar %" over the sheet's page: 10 on the first sale list, confirmed.
    void Aumento()
    {
        TestOperator().expectMsgBox("Esta por aplicar una variación del 10% a la lista 1", MsgBoxResult::Yes);
        TestOperator().expectMsgBox("Los precios de las listas fueron actualizados.");
        EXPECT_TRUE(EnModal<frmAumentoBorradorPrecios>([&] { QTest::mouseClick(f->cmdAumento, Qt::LeftButton); },
                                                       [](frmAumentoBorradorPrecios* d) {
                                                           d->lstListas->topLevelItem(0)->setCheckState(0, Qt::Checked);
                                                           QTest::keyClicks(d->txtAumento, "10");
                                                           QTest::mouseClick(d->cmdAplicar, Qt::LeftButton);
                                                           QTest::mouseClick(d->cmdSalir, Qt::LeftButton);
                                                       }));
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

    // "&Aplicar" over the draft's one line lands it here and at the point of sale.
    AplicaElBorrador(1);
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
        if (respuesta == MsgBoxResult::No) {
            EXPECT_EQ(Celda(4, "Mayorista"), f->TextoCelda("Mayorista", EnPantalla("1000.00")));
        }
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
            TecleaCampo(forma, df, EnPantalla(texto));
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

// The retail edition with the draft in use: the retail form's price fields (a list price, the
// taxes), a cell of its sale lists and a sheet price cell outside the cost panel, each through the
// operator's keys, stage into the draft; the article and its lists stay as they were here and at
// the point of sale until "&Aplicar", which lands all of it in both.
TEST_F(ManosRetail, WithTheDraftTheRetailFormAndTheSheetStageAndAplicarLandsIt)
{
    QFile::remove(Ruta("TPV1"));
    ASSERT_TRUE(QFile::copy(principal, Ruta("TPV1")));
    db->exec("DELETE FROM V_TA_TPV WHERE Dbname <> 'TPV1'");
    db->exec("DELETE FROM V_MA_PRECIOS_BORRADOR");
    Cfg("PreciosArticulosPorBorrador", "SI");
    AbreConEdicion("SI");
    const QString art = " FROM V_MA_ARTICULOS WHERE IDARTICULO = '" + Cod(4) + "'";
    const QString listas = "SELECT group_concat(printf('%s:%.4f|%.4f|%.4f', trim(IDLISTA), COSTO, PRECIO3, UTILIDAD), ' ') FROM "
                           "(SELECT * FROM V_MA_PRECIOS WHERE TIPOLISTA = 'V' AND IDARTICULO = '" + Cod(4) + "' ORDER BY IDLISTA)";
    // The article's price-bearing columns (its other fields are the form's to save as it does live).
    QStringList columnas{"COSTO", "UTILIDAD", "IMPUESTOS", "TASAIVA", "ifnull(POLITICAPRECIOS, '')", "PORCSEGURO",
                         "ifnull(FHULTIMOCOSTO, '')"};
    for (int k = 1; k <= 8; ++k) columnas << QString("PRECIO%1").arg(k);
    for (int k = 1; k <= 9; ++k) columnas << QString("DTO%1").arg(k);
    for (int k = 1; k <= 3; ++k) columnas << QString("REC%1").arg(k);
    const QString precios = "SELECT " + columnas.join(" || '|' || ") + art;
    const QString preciosAntes = db->scalar(precios).toString(), listasAntes = db->scalar(listas).toString();
    auto nadaVivo = [&](const char* cuando) {
        SCOPED_TRACE(cuando);
        EXPECT_EQ(db->scalar(precios).toString(), preciosAntes);
        EXPECT_EQ(db->scalar(listas).toString(), listasAntes);
        ModGruposEmp::EsperaEnvio();
        Sqlite tpv(Ruta("TPV1"));
        EXPECT_EQ(tpv.scalar(precios).toString(), preciosAntes);
        EXPECT_EQ(tpv.scalar(listas).toString(), listasAntes);
    };
    // The form: the list price and the taxes, then the list WEB's sale price in its grid; F2.
    g()->setRow(Fila(4));
    f->chkActivos->setFocus();
    QCoreApplication::processEvents();
    QString costo;
    hoja_demo::EnElFormulario(f->chkActivos, "FrmMA_ArticulosSuper", [&](QDialog* forma) {
        forma->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(forma));
        for (auto [df, texto] : {std::pair{"precio1", "1000.5"}, std::pair{"Impuestos", "12.25"}}) {
            TecleaCampo(forma, df, EnPantalla(texto));
        }
        costo = CampoDe(forma, "Costo")->text();
        auto* grilla = forma->findChild<QTableWidget*>("MSFlexGrid6");
        ASSERT_NE(grilla, nullptr);
        AlaVista(grilla);
        int fila = -1;
        for (int r = 1; r < grilla->rowCount(); ++r)
            if (grilla->item(r, 0) && grilla->item(r, 0)->text() == "WEB") fila = r;
        ASSERT_GT(fila, 0);
        grilla->setFocus();
        grilla->setCurrentCell(fila, 3);
        QTest::keyClicks(grilla, "7");
        auto* editor = grilla->findChild<QLineEdit*>("txtEditV");
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(editor->isVisible());
        QTest::keyClicks(editor, "77");
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::keyClick(forma->focusWidget() ? forma->focusWidget() : forma, Qt::Key_F2);
        EXPECT_FALSE(forma->isVisible()) << TestOperator().messages().join("|").toStdString();
        if (forma->isVisible()) forma->hide();
    });
    EXPECT_TRUE(TestOperator().shown().empty()) << TestOperator().messages().join("|").toStdString();
    TestOperator().clear();
    Currency costoForma;
    ASSERT_TRUE(ModFormato::LeeImporte(costo, costoForma)) << costo.toStdString();
    nadaVivo("the form saved");
    const QString b = " FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO = '" + Cod(4) + "' AND TIPOLISTA = 'B'";
    EXPECT_DOUBLE_EQ(Num("SELECT PRECIO1" + b), 1000.5);
    EXPECT_DOUBLE_EQ(Num("SELECT IMPUESTOS" + b), 12.25);
    EXPECT_DOUBLE_EQ(Num("SELECT COSTO" + b), costoForma.toDouble());
    // A sheet price cell outside the cost panel (class 5) stages beside it.
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    g()->setFocus();
    Pulsa(4, "Distribuidor");
    Teclea(EnPantalla("1234.5"));
    Tecla(Qt::Key_Return);
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(f->UltimaEscritura, Frm_PlanillaEdt::Escritura::Borrador);
    EXPECT_DOUBLE_EQ(Num("SELECT PRECIO5" + b), 1234.5);
    EXPECT_DOUBLE_EQ(Num("SELECT PRECIO1" + b), 1000.5);
    nadaVivo("the sheet's cell");
    EXPECT_TRUE(TestOperator().shown().empty()) << TestOperator().messages().join("|").toStdString();
    f.reset();

    AplicaElBorrador();
    for (const QString& base : {QString(), QStringLiteral("TPV1")}) {
        SCOPED_TRACE(base.toStdString());
        auto valor = [&](const QString& sql) { return base.isEmpty() ? db->scalar(sql) : Destino(base, sql); };
        EXPECT_DOUBLE_EQ(valor("SELECT PRECIO1" + art).toDouble(), 1000.5);
        EXPECT_DOUBLE_EQ(valor("SELECT IMPUESTOS" + art).toDouble(), 12.25);
        EXPECT_DOUBLE_EQ(valor("SELECT PRECIO5" + art).toDouble(), 1234.5);
        EXPECT_DOUBLE_EQ(valor("SELECT COSTO" + art).toDouble(), costoForma.toDouble());
        // Every sale list holds the article's cost; WEB its price typed.
        EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MA_PRECIOS WHERE TIPOLISTA = 'V' AND IDARTICULO = '" + Cod(4) +
                        "' AND abs(COSTO - " + QString::number(costoForma.toDouble(), 'f', 4) + ") > 0.00005").toInt(), 0);
        EXPECT_DOUBLE_EQ(valor("SELECT PRECIO3 FROM V_MA_PRECIOS p JOIN V_MA_PRECIOSCAB c ON c.IDLISTA = p.IDLISTA AND c.TIPOLISTA = "
                               "p.TIPOLISTA WHERE p.TIPOLISTA = 'V' AND c.NOMBRE = 'WEB' AND p.IDARTICULO = '" + Cod(4) + "'").toDouble(),
                         777);
        EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MA_PRECIOS_BORRADOR").toInt(), 0);
    }
}

// The draft sheet's "[F12] Modificar Precios" opens the standard form on its prices: a list price
// typed there (the cost follows it) and F2 stage the article's draft row, and neither the article
// nor its sale lists change here or at the point of sale until "&Aplicar", which lands the cost
// and the price in both, the lists' cost with them.
TEST_F(ManosDemo, TheDraftSheetsStandardFormStagesItsPricesAndAplicarLandsThem)
{
    QFile::remove(Ruta("TPV1"));
    ASSERT_TRUE(QFile::copy(principal, Ruta("TPV1")));
    db->exec("DELETE FROM V_TA_TPV WHERE Dbname <> 'TPV1'");
    db->exec("DELETE FROM V_MA_PRECIOS_BORRADOR");
    db->exec("UPDATE V_MA_ARTICULOS SET CODIGOBARRA = '7791234567898' WHERE ID = 4");
    {
        Sqlite tpv(Ruta("TPV1"));
        tpv.exec("UPDATE V_MA_ARTICULOS SET CODIGOBARRA = '7791234567898' WHERE ID = 4");
    }
    ModGlobal::gParametroAdicional = "BORRADOR";
    Cfg("Retail", "NO");
    ModConfiguracion::ResetModConfiguracion();
    InstalaFormularioArticulo();
    AbreActiva();
    ASSERT_TRUE(f->ModoBorrador);
    const QString art = " FROM V_MA_ARTICULOS WHERE IDARTICULO = '" + Cod(4) + "'";
    const QString precios = "SELECT printf('%.4f|%.4f|%.4f|%.4f|%.4f', COSTO, PRECIO1, PRECIO2, PRECIO3, UTILIDAD)" + art;
    const QString listas = "SELECT group_concat(printf('%s:%.4f|%.4f', trim(IDLISTA), COSTO, PRECIO3), ' ') FROM "
                           "(SELECT * FROM V_MA_PRECIOS WHERE TIPOLISTA = 'V' AND IDARTICULO = '" + Cod(4) + "' ORDER BY IDLISTA)";
    const QString preciosAntes = db->scalar(precios).toString(), listasAntes = db->scalar(listas).toString();
    g()->setRow(Fila(4));
    g()->setFocus();
    QString costo;
    bool hecho = false;
    QTimer operador;
    operador.setInterval(30);
    QObject::connect(&operador, &QTimer::timeout, [&] {
        auto* forma = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (hecho || !forma || !forma->inherits("frmMA_Articulos")) return;
        hecho = true;
        operador.stop();
        forma->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(forma));
        TecleaCampo(forma, "Precio1", EnPantalla("800"));
        for (QLineEdit* e : forma->findChildren<QLineEdit*>())
            if (e->property("DataField").toString().compare("Costo", Qt::CaseInsensitive) == 0) costo = e->text();
        QTest::keyClick(forma->focusWidget() ? forma->focusWidget() : forma, Qt::Key_F2);
        EXPECT_FALSE(forma->isVisible()) << TestOperator().messages().join("|").toStdString();
        if (forma->isVisible()) forma->hide();
    });
    operador.start();
    QTest::keyClick(g(), Qt::Key_F12);
    ASSERT_TRUE(hecho);
    EXPECT_TRUE(TestOperator().shown().empty()) << TestOperator().messages().join("|").toStdString();
    TestOperator().clear();
    Currency costoForma;
    ASSERT_TRUE(ModFormato::LeeImporte(costo, costoForma)) << costo.toStdString();
    EXPECT_NE(costoForma.toDouble(), Num("SELECT COSTO" + art));
    const QString b = " FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO = '" + Cod(4) + "' AND TIPOLISTA = 'B'";
    EXPECT_DOUBLE_EQ(Num("SELECT PRECIO1" + b), 800);
    EXPECT_DOUBLE_EQ(Num("SELECT COSTO" + b), costoForma.toDouble());
    for (const QString& base : {QString(), QStringLiteral("TPV1")}) {
        SCOPED_TRACE(base.toStdString());
        auto valor = [&](const QString& sql) { return base.isEmpty() ? db->scalar(sql) : Destino(base, sql); };
        EXPECT_EQ(valor(precios).toString(), preciosAntes);
        EXPECT_EQ(valor(listas).toString(), listasAntes);
    }
    f.reset();

    AplicaElBorrador();
    for (const QString& base : {QString(), QStringLiteral("TPV1")}) {
        SCOPED_TRACE(base.toStdString());
        auto valor = [&](const QString& sql) { return base.isEmpty() ? db->scalar(sql) : Destino(base, sql); };
        EXPECT_DOUBLE_EQ(valor("SELECT PRECIO1" + art).toDouble(), 800);
        EXPECT_DOUBLE_EQ(valor("SELECT COSTO" + art).toDouble(), costoForma.toDouble());
        EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MA_PRECIOS WHERE TIPOLISTA = 'V' AND IDARTICULO = '" + Cod(4) +
                        "' AND abs(COSTO - " + QString::number(costoForma.toDouble(), 'f', 4) + ") > 0.00005").toInt(), 0);
        EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MA_PRECIOS_BORRADOR").toInt(), 0);
    }
    ModGlobal::gParametroAdicional.clear();
}

// The retail form's group row GENERAL (lists 1 and 2, one sale price, different real mark-ups):
// its sale price typed and F2 level the real mark-up with it, so the question names the mark-up
// and each list's before anything is written; "Sí" levels both lists here and at the point of sale.
TEST_F(ManosRetail, TheRetailGroupRowAsksBeforeLevellingTheRealMarkUp)
{
    const QString listas = "UPDATE V_MA_PRECIOS SET PRECIO3 = 1000, UTILIDAD = CASE WHEN TRIM(IDLISTA) = '1' THEN 10 ELSE 20 END "
                           "WHERE TIPOLISTA = 'V' AND TRIM(IDLISTA) IN ('1', '2') AND IDARTICULO = '" + Cod(4) + "'";
    db->exec(listas);
    QFile::remove(Ruta("TPV1"));
    ASSERT_TRUE(QFile::copy(principal, Ruta("TPV1")));
    db->exec("DELETE FROM V_TA_TPV WHERE Dbname <> 'TPV1'");
    AbreConEdicion("SI");
    auto nombre = [&](const char* lista) {
        return db->scalar(QString("SELECT TRIM(NOMBRE) FROM V_MA_PRECIOSCAB WHERE TIPOLISTA = 'V' AND TRIM(IDLISTA) = '%1'").arg(lista))
            .toString();
    };
    const QString pregunta = "no tienen el mismo MK REAL: " + nombre("1") + " " + EnPantalla("10.00") + "; " + nombre("2") + " " +
                             EnPantalla("20.00");
    g()->setRow(Fila(4));
    f->chkActivos->setFocus();
    QCoreApplication::processEvents();
    QString mk;
    hoja_demo::EnElFormulario(f->chkActivos, "FrmMA_ArticulosSuper", [&](QDialog* forma) {
        forma->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(forma));
        auto* grilla = forma->findChild<QTableWidget*>("MSFlexGrid6");
        ASSERT_NE(grilla, nullptr);
        AlaVista(grilla);
        int fila = -1;
        for (int r = 1; r < grilla->rowCount(); ++r)
            if (grilla->item(r, 0) && grilla->item(r, 0)->text() == "GENERAL") fila = r;
        ASSERT_GT(fila, 0);
        grilla->setFocus();
        grilla->setCurrentCell(fila, 3);
        QTest::keyClicks(grilla, "1");
        auto* editor = grilla->findChild<QLineEdit*>("txtEditV");
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(editor->isVisible());
        QTest::keyClicks(editor, "500");
        QTest::keyClick(editor, Qt::Key_Return);
        mk = grilla->item(fila, 2)->text();
        TestOperator().expectMsgBox(pregunta, MsgBoxResult::Yes);
        QTest::keyClick(forma->focusWidget() ? forma->focusWidget() : forma, Qt::Key_F2);
        EXPECT_FALSE(forma->isVisible()) << TestOperator().messages().join("|").toStdString();
        if (forma->isVisible()) forma->hide();
    });
    ASSERT_EQ(TestOperator().messages().size(), 1) << TestOperator().messages().join("|").toStdString();
    EXPECT_TRUE(TestOperator().messages().first().startsWith("Las 2 listas del grupo GENERAL"));
    TestOperator().clear();
    for (const QString& base : {QString(), QStringLiteral("TPV1")}) {
        SCOPED_TRACE(base.toStdString());
        auto valor = [&](const char* col, const char* lista) {
            const QString s = QString("SELECT %1 FROM V_MA_PRECIOS WHERE TIPOLISTA = 'V' AND TRIM(IDLISTA) = '%2' AND IDARTICULO = '%3'")
                                  .arg(col, lista, Cod(4));
            return (base.isEmpty() ? db->scalar(s) : Destino(base, s)).toDouble();
        };
        for (const char* l : {"1", "2"}) {
            EXPECT_DOUBLE_EQ(valor("PRECIO3", l), 1500) << l;
            EXPECT_NEAR(valor("UTILIDAD", l), ModFormato::ValorImporte(mk).toDouble(), 0.005) << l;
        }
    }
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

// The standard form's days to expiry, as the retail form's: a perishable article's days are what
// its box shows on opening ("Dias Vencim." for none), a save that did not touch them keeps them and
// days typed are stored, here and at the point of sale; the last cost update, after a save that
// changed the cost, reads as a date whole while the form is still up and when it opens again.
TEST_F(ManosDemo, TheStandardFormShowsKeepsAndStoresTheDaysToExpiry)
{
    QFile::remove(Ruta("TPV1"));
    ASSERT_TRUE(QFile::copy(principal, Ruta("TPV1")));
    db->exec("DELETE FROM V_TA_TPV WHERE Dbname <> 'TPV1'");
    db->exec("UPDATE V_MA_ARTICULOS SET CODIGOBARRA = '7791234567898', PERECEDERO = 1 WHERE ID = 4");
    AbreConEdicion("NO");
    const struct {
        int largo;
        const char *mostrado, *tecleado;
        int guardado;
    } casos[] = {{30, "30", nullptr, 30}, {0, "", nullptr, 0}, {30, "30", "45", 45}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.largo);
        const QString largo = "UPDATE V_MA_ARTICULOS SET LARGO = " + QString::number(c.largo) + " WHERE ID = 4";
        db->exec(largo);
        {
            ModGruposEmp::EsperaEnvio();
            Sqlite tpv(Ruta("TPV1"));
            tpv.exec(largo);
        }
        g()->setRow(Fila(4));
        QWidget* campo = f->chkActivos;
        campo->setFocus();
        QCoreApplication::processEvents();
        hoja_demo::EnElFormulario(campo, "frmMA_Articulos", [&](QDialog* forma) {
            forma->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(forma));
            auto* dias = forma->findChild<QLineEdit*>("TxtDiasCaducidad");
            ASSERT_NE(dias, nullptr);
            EXPECT_EQ(dias->text(), c.mostrado);
            EXPECT_EQ(dias->placeholderText(), "Dias Vencim.");
            if (c.tecleado) {
                AlaVista(dias);
                dias->setFocus();
                dias->selectAll();
                QTest::keyClicks(dias, c.tecleado);
                QTest::keyClick(dias, Qt::Key_Tab);
            }
            QTest::keyClick(forma->focusWidget() ? forma->focusWidget() : forma, Qt::Key_F2);
            EXPECT_FALSE(forma->isVisible()) << TestOperator().messages().join("|").toStdString();
            if (forma->isVisible()) forma->hide();
        });
        EXPECT_EQ(db->scalar("SELECT LARGO FROM V_MA_ARTICULOS WHERE ID = 4").toInt(), c.guardado);
        EXPECT_EQ(Destino("TPV1", "SELECT LARGO FROM V_MA_ARTICULOS WHERE ID = 4").toInt(), c.guardado);
        EXPECT_TRUE(TestOperator().shown().empty()) << TestOperator().messages().join("|").toStdString();
        TestOperator().clear();
    }
    // A list price typed (the standard form's cost follows it) and F2: opened again, the last cost update is the day it was saved, whole in its field.
    g()->setRow(Fila(4));
    f->chkActivos->setFocus();
    QCoreApplication::processEvents();
    hoja_demo::EnElFormulario(f->chkActivos, "frmMA_Articulos", [&](QDialog* forma) {
        forma->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(forma));
        TecleaCampo(forma, "Precio1", EnPantalla("987.65"));
        QTest::keyClick(forma->focusWidget() ? forma->focusWidget() : forma, Qt::Key_F2);
        EXPECT_FALSE(forma->isVisible()) << TestOperator().messages().join("|").toStdString();
        if (forma->isVisible()) forma->hide();
    });
    EXPECT_DOUBLE_EQ(Destino("TPV1", "SELECT PRECIO1 FROM V_MA_ARTICULOS WHERE ID = 4").toDouble(), 987.65);
    const QString fhUltimo = db->scalar("SELECT FHULTIMOCOSTO FROM V_MA_ARTICULOS WHERE ID = 4").toString();
    const QDateTime fecha = QDateTime::fromString(fhUltimo.left(19).replace(10, 1, 'T'), Qt::ISODate);
    ASSERT_TRUE(fecha.isValid()) << fhUltimo.toStdString();
    g()->setRow(Fila(4));
    f->chkActivos->setFocus();
    QCoreApplication::processEvents();
    hoja_demo::EnElFormulario(f->chkActivos, "frmMA_Articulos", [&](QDialog* forma) {
        QLineEdit* t = nullptr;
        for (QLineEdit* e : forma->findChildren<QLineEdit*>())
            if (e->property("DataField").toString().compare("FhUltimoCosto", Qt::CaseInsensitive) == 0) t = e;
        ASSERT_NE(t, nullptr);
        AlaVista(t);
        EXPECT_EQ(t->text(), fecha.date().toString("dd/MM/yyyy"));
        EXPECT_LE(t->fontMetrics().horizontalAdvance(t->text()), t->contentsRect().width());
        forma->hide();
    });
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
