#include <QApplication>
#include <QCheckBox>
#include <QTest>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QUuid>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <vector>

#include "AumentoFixture.h"
#include "CorridaRegistrada.h"
#include "Eventos.h"
#include "ExtSistema.h"
#include "FallaDisco.h"
#include "replication/Diario.h"
#include "replication/ModGruposEmp.h"
#include "Frm_PlanillaEdt.h"
#include "KxFlexGrid.h"
#include "CajasReales.h"
#include "Operator.h"
#include "AperturasPlanilla.h"
#include "frmAumentoBorradorPrecios.h"
#include "modAplicarAumento.h"

namespace test_aumento {

using namespace modAplicarAumento;

namespace {

// The question of a 10 % run over a list of the sheet's three articles, whose codes it lists.
QString Confirma10(const char* lista = "1 - GENERAL")
{
    return QString::fromUtf8("Esta por aplicar una variación del 10% a la lista %1 en los 3 artículos de esta página de la planilla "
                             "(los códigos que siguen).\r\n"
                             "¿Confirma?")
        .arg(QString::fromUtf8(lista));
}

// ---- arithmetic ------------------------------------------------------------------------------

TEST_F(AumentoDb, PercentageAndVatRules)
{
    Config("piva", "10.5");
    struct Caso {
        double valor, pct;
        const char *origen, *destino;
        double tasa;
        bool conIva, exento;
        const char* tabla;
        double esperado;
    };
    const Caso casos[] = {
        {100, 10, "precio4", "precio4", 21, false, false, "", 110},
        {100, 10, "Costo", "precio4", 21, true, false, "", 133.1},
        {100, 10, "COSTO", "precio4", 21, true, false, "", 133.1},
        {100, 10, "precio4", "precio4", 21, true, false, "V_MA_ARTICULOS", 110},
        {100, 0, "Costo", "precio4", 21, true, false, "", 121},
        {100, 10, "Costo", "precio4", 21, true, true, "", 110},
        {10, 12.5, "precio1", "precio1", 0, false, false, "", 11.25},
        {2.5, 5, "precio1", "precio1", 0, false, false, "", 2.625},
        {0, 10, "precio1", "precio1", 0, false, false, "", 0},
        {10, -10, "precio1", "precio1", 0, false, false, "", 9},
    };
    for (const Caso& c : casos) {
        Currency tasa = Currency::fromDouble(c.tasa);
        EXPECT_EQ(AplicaPorcentaje(Currency::fromDouble(c.valor), c.pct, c.origen, c.destino, tasa, c.conIva, c.exento, c.tabla),
                  Currency::fromDouble(c.esperado))
            << c.valor << " " << c.pct << " " << c.origen;
    }
    // A rate of 0 takes piva and leaves it in the caller's variable.
    Currency tasa;
    EXPECT_EQ(AplicaPorcentaje(Currency::fromInt(100), 0, "Costo", "precio4", tasa, true, false, ""), Currency::fromDouble(110.5));
    EXPECT_EQ(tasa, Currency::fromDouble(10.5));

    // Margin points: cost 100, price 150, 10 points: margin 60, price 160; 0 points keep the margin.
    Currency margen = Currency::fromInt(50), nuevo;
    EXPECT_EQ(AumentaUtilidad("A1", Currency::fromInt(100), Currency::fromInt(150), margen, false, 10, nuevo),
              Currency::fromInt(160));
    EXPECT_EQ(nuevo, Currency::fromInt(60));
    margen = Currency::fromInt(30);
    EXPECT_EQ(AumentaUtilidad("A1", Currency::fromInt(100), Currency::fromInt(999), margen, false, 0, nuevo),
              Currency::fromInt(130));
    EXPECT_EQ(nuevo, Currency::fromInt(30));

    // The article list is a list of literals: an apostrophe cannot end it.
    EXPECT_EQ(CondicionArticulos("A1,O'B,"), " where IdArticulo in ('A1','O''B','') ");
    EXPECT_EQ(CondicionArticulos("  "), "");
}

// One article's new prices from its values and the run's settings alone, route by route (the
// edge cases of the in-place and draft rules): nothing is read, so piva comes with the settings.
TEST(CalculoAumento, EachRouteFromTheRowAndTheRunsSettings)
{
    enum Ruta { Lista, Enlazada, Maestro, Margen, Borrador, MargenBorrador, CostoBorrador };
    struct Caso {
        const char* nombre;
        Ruta ruta;
        double pct;
        const char* destino;      // the column raised
        QVariant precio, costo, utilidad, conIva;
        double tasa, costoArticulo;
        double nuevo;             // the destination's new value
        bool conUtilidad;
        double margen;            // the Utilidad written
    };
    const QVariant nulo;
    const Caso casos[] = {
        {"ten percent of 10.00 over a cost of 8", Lista, 10, "precio1", 10.0, 8.0, 25.0, 0, 21, 0, 11, true, 37.5},
        {"2.625 keeps the even cent", Lista, 5, "precio1", 2.5, 1.0, 0.0, 0, 21, 0, 2.62, true, 162},
        {"2.875 goes up to the even cent", Lista, 15, "precio1", 2.5, 1.0, 0.0, 0, 21, 0, 2.88, true, 188},
        {"a negative percentage lowers the price", Lista, -10, "precio1", 10.0, 8.0, 25.0, 0, 21, 0, 9, true, 12.5},
        {"a price of 0 stays 0, over a cost of 0", Lista, 10, "precio1", 0.0, 0.0, 0.0, 0, 21, 0, 0, true, 0},
        {"a positive price over a cost of 0 is 100 %", Lista, 10, "precio1", 10.0, 0.0, 0.0, 0, 21, 0, 11, true, 100},
        {"VAT in the price leaves it out of the margin", Lista, 10, "precio1", 121.0, 100.0, 0.0, 1, 21, 0, 133.1, true, 10},
        {"a rate of 0 takes piva", Lista, 10, "precio1", 121.0, 100.0, 0.0, 1, 0, 0, 133.1, true, 10},
        {"a linked list takes the margin of the origin's unraised price", Enlazada, 10, "precio1", 130.0, 100.0, 0.0, 0,
         21, 0, 143, true, 30},
        {"a cost component of the sale class rewrites the margin", Maestro, 10, "Precio1", 10.0, 8.0, 25.0, nulo, 21, 0,
         11, true, 37.5},
        {"another cost component leaves the margin", Maestro, 10, "Precio2", 4.0, 8.0, 25.0, nulo, 21, 0, 4.4, false, 0},
        {"margin points over a price at 30 %", Margen, 5, "precio1", 130.0, 100.0, 30.0, 0, 21, 0, 135, true, 35},
        {"staged: the margin over the article's cost", Borrador, 10, "precio1", 10.0, 99.0, 0.0, 0, 21, 8, 11, true, 37.5},
        {"staged: 0.315 keeps the even cent", Borrador, 5, "precio1", 0.30, 0.0, 0.0, 0, 21, 0.25, 0.32, true, 28},
        {"staged: 0.105 keeps the even cent", Borrador, 5, "precio1", 0.10, 0.0, 0.0, 0, 21, 0.25, 0.10, true, -60},
        {"a margin assigned without VAT", MargenBorrador, 30, "precio1", 50.0, 0.0, 99.0, 0, 21, 100, 130, true, 30},
        {"a margin assigned with VAT", MargenBorrador, 30, "precio1", 50.0, 0.0, 99.0, 1, 21, 100, 157.3, true, 30},
        {"a margin assigned with VAT at piva", MargenBorrador, 30, "precio1", 50.0, 0.0, 99.0, 1, 0, 100, 157.3, true, 30},
        {"a cost component into the draft", CostoBorrador, 12.5, "Precio1", 10.0, nulo, nulo, nulo, 21, 0, 11.25, false, 0},
    };
    for (const Caso& c : casos) {
        AjustesAumento a;
        a.decimales = 2;
        a.fijo = Currency::fromDouble(c.pct);
        a.piva = Currency::fromInt(21);
        a.columnaVenta = "PRECIO1";
        a.origen = a.destino = c.destino;
        a.tabla = c.ruta == Maestro || c.ruta == CostoBorrador ? "V_MA_ARTICULOS" : "VT_MA_PRECIOS_ARTICULOS";
        a.enlazada = c.ruta == Enlazada;
        a.markup = c.ruta == Margen || c.ruta == MargenBorrador;
        if (c.ruta == Margen) a.origen = "Costo";
        a.rutaBorrador = c.ruta == Borrador || c.ruta == MargenBorrador;
        a.rutaCostoBorrador = c.ruta == CostoBorrador;
        FilaAumento f;
        f.destino = c.precio;
        f.origen = c.ruta == Margen ? c.costo : c.precio;
        f.costo = c.costo;
        f.utilidad = c.utilidad;
        f.conIva = c.conIva;
        f.precio1 = 1.234;
        f.tasaIva = Currency::fromDouble(c.tasa);
        f.costoArticulo = Currency::fromDouble(c.costoArticulo);
        const PreciosAumento p = CalculaArticulo(a, f);
        EXPECT_EQ(p.destino, Currency::fromDouble(c.nuevo)) << c.nombre;
        EXPECT_EQ(p.conUtilidad, c.conUtilidad) << c.nombre;
        if (c.conUtilidad) { EXPECT_EQ(p.utilidad, Currency::fromDouble(c.margen)) << c.nombre; }
        if (a.rutaBorrador) { EXPECT_EQ(p.precio1, Currency::fromDouble(1.23)) << c.nombre; }
    }
    // A staged row cannot take a Null precio1: none comes back, for the run's error treatment.
    AjustesAumento a;
    a.rutaBorrador = true;
    a.fijo = Currency::fromInt(10);
    a.destino = "precio4";
    EXPECT_FALSE(CalculaArticulo(a, FilaAumento{}).precio1.has_value());
}

// ---- the dialog --------------------------------------------------------------------------------

TEST_F(AumentoDb, DialogListsGridCodesAndItsMessages)
{
    db.exec("UPDATE V_MA_PRECIOSCAB SET NOMBRE = '  GENERAL ' WHERE IDLISTA = '   1'");
    frmAumentoBorradorPrecios f(&grilla);
    f.Form_Load();
    ASSERT_EQ(f.lstListas->topLevelItemCount(), 3); // the purchase list is not offered
    EXPECT_EQ(f.lstListas->topLevelItem(0)->text(0), "1 - GENERAL");
    EXPECT_EQ(f.lstListas->topLevelItem(0)->data(0, Qt::UserRole).toString(), "L-1");
    EXPECT_EQ(f.lstListas->headerItem()->text(0), "Lista");
    // Every caption whole, the buttons apart inside the window, the state line empty until a run.
    for (QPushButton* b : {f.cmdAplicar, f.CmdAsignar, f.cmdListasEnlazadas, f.cmdSalir})
        EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
    EXPECT_LT(f.cmdListasEnlazadas->geometry().right(), f.cmdSalir->x());
    EXPECT_LE(f.cmdSalir->geometry().right(), f.width());
    EXPECT_TRUE(f.lblEstado->text().isEmpty());
    EXPECT_EQ(f.ListaArticulos(), "A1,B2,C3");
    grilla.setTextMatrix(2, 1, "");
    EXPECT_EQ(f.ListaArticulos(), "A1,,C3");
    grilla.setTextMatrix(2, 1, "B2");

    // Cost components, and back: the check marks go.
    Marca(f.lstListas, {"L-1"});
    f.ChkProveedor->click();
    EXPECT_EQ(f.lstListas->headerItem()->text(0), "Costos");
    ASSERT_EQ(f.lstListas->topLevelItemCount(), 3);
    EXPECT_EQ(f.lstListas->topLevelItem(1)->text(0), "2 - FLETE");
    EXPECT_TRUE(f.CmdAsignar->isHidden());
    f.ChkProveedor->click();
    EXPECT_FALSE(f.CmdAsignar->isHidden());
    EXPECT_EQ(f.lstListas->topLevelItem(0)->checkState(0), Qt::Unchecked);

    // The messages of the status line; the engine is not called.
    struct Llamada {
        double pct;
        QString articulos, lista;
        QVariant sobreCosto;
    };
    std::vector<Llamada> llamadas;
    auto previo = frmAumentoBorradorPrecios::SetMotor(
        [&](double& p, const QString& a, QLabel*, QString& l, const QVariant& s, const QString&) { llamadas.push_back({p, a, l, s}); });
    f.txtAumento->setText("0");
    f.cmdAplicar_Click();
    EXPECT_EQ(f.lblEstado->text(), "Debe informar el porcentaje de aumento.");
    f.TxtUtilidad->setText("");
    f.CmdAsignar_Click();
    EXPECT_EQ(f.lblEstado->text(), "Debe informar el porcentaje de utilidad.");
    // A text the one reader cannot read is refused with the field's name; nothing runs.
    f.TxtUtilidad->setText("abc");
    f.CmdAsignar_Click();
    EXPECT_TRUE(f.lblEstado->text().startsWith(QString::fromUtf8("% Utilidad: «abc» no es un número."))) << qPrintable(f.lblEstado->text());
    f.txtAumento->setText("10");
    f.cmdAplicar_Click();
    EXPECT_EQ(f.lblEstado->text(), "Debe seleccionar una lista de precios.");
    // "Sobre Costos" with "P02": one call with the key and False.
    f.ChkProveedor->click();
    Marca(f.lstListas, {"P02"});
    gAumentoConfirmado = true;
    f.cmdAplicar_Click();
    EXPECT_FALSE(gAumentoConfirmado); // "&Aplicar aumento" clears it before its first call
    ASSERT_EQ(llamadas.size(), 1u);
    EXPECT_EQ(llamadas[0].lista, "P02");
    EXPECT_EQ(llamadas[0].articulos, "A1,B2,C3");
    EXPECT_EQ(llamadas[0].sobreCosto.typeId(), QMetaType::Bool);
    EXPECT_FALSE(llamadas[0].sobreCosto.toBool());
    EXPECT_EQ(f.lblEstado->text(), QString::fromUtf8("Finalizado: 0 artículos aumentados (2 - FLETE: 0)."));
    // A page with only its title row.
    grilla.setRows(1);
    f.cmdAplicar_Click();
    EXPECT_EQ(f.lblEstado->text(), "Debe seleccionar los articulos a afectar por el aumento.");
    frmAumentoBorradorPrecios::SetMotor(previo);
    EXPECT_TRUE(TestOperator().shown().empty());
}

// ---- the draft route ---------------------------------------------------------------------------

TEST_F(AumentoDb, StagedIncreaseWritesDraftRowsAndReplicatesThem)
{
    Borrador(true);
    frmAumentoBorradorPrecios f(&grilla);
    f.Form_Load();
    Marca(f.lstListas, {"L-1"});
    f.txtAumento->setText("10");
    TestOperator().answerMsgBox(MsgBoxResult::Yes);
    f.cmdAplicar_Click();
    EXPECT_EQ(TestOperator().messages(), QStringList({Confirma10()}));
    EXPECT_EQ(TestOperator().shown()[0].items, QStringList({"A1", "B2", "C3"}));
    EXPECT_EQ(TestOperator().titles(), QStringList({QString::fromUtf8("Atención")}));
    // A1 and B2 staged; C3 is suspended.
    EXPECT_EQ(f.lblEstado->text(), QString::fromUtf8("Finalizado: 2 artículos pasados al borrador (1 - GENERAL: 2)."));
    EXPECT_TRUE(f.PicMsg->isHidden());

    // A1: 10 + 10 % over cost 8; B2: the row LUIS staged is taken over. C3 is suspended.
    EXPECT_DOUBLE_EQ(Draft("PRECIO1", "   1", "A1").toDouble(), 11.0);
    EXPECT_DOUBLE_EQ(Draft("UTILIDAD", "   1", "A1").toDouble(), 37.5);
    EXPECT_DOUBLE_EQ(Draft("COSTO", "   1", "A1").toDouble(), 8.0);
    EXPECT_EQ(Draft("NOMBRE", "   1", "A1").toString(), "GENERAL");
    EXPECT_EQ(Draft("USUARIO", "   1", "A1").toString(), "ANA");
    EXPECT_EQ(Draft("DESCRIPCIONARTICULO", "   1", "A1").toString(), "Art A1");
    EXPECT_DOUBLE_EQ(Draft("PRECIO9", "   1", "A1").toDouble(), 9.5);
    EXPECT_DOUBLE_EQ(Draft("CANTIDADOF2", "   1", "A1").toDouble(), 6.0);
    EXPECT_DOUBLE_EQ(Draft("PRECIO1", "   1", "B2").toDouble(), 143.0);
    EXPECT_DOUBLE_EQ(Draft("UTILIDAD", "   1", "B2").toDouble(), 43.0);
    EXPECT_EQ(Draft("USUARIO", "   1", "B2").toString(), "ANA");
    EXPECT_EQ(db.count("V_MA_PRECIOS_BORRADOR", "IDARTICULO = 'B2'"), 1);
    EXPECT_EQ(db.count("V_MA_PRECIOS_BORRADOR", "IDARTICULO = 'C3'"), 0);
    // The list rows keep their prices and are written with DESDETRIGGER 0.
    EXPECT_DOUBLE_EQ(Lista("PRECIO1", "   1", "A1").toDouble(), 10.0);
    EXPECT_EQ(Lista("DESDETRIGGER", "   1", "A1").toInt(), 0);
    EXPECT_EQ(Lista("DESDETRIGGER", "   1", "C3").toInt(), 1);
    // The point of sale has the staged rows and the list rows the run wrote (which it lacked: they
    // were copied whole from the main database); A1's row of list 2 was not written, nor sent.
    EXPECT_DOUBLE_EQ(ValorTpv("SELECT PRECIO1 FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO = 'A1'").toDouble(), 11.0);
    EXPECT_EQ(ValorTpv("SELECT USUARIO FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO = 'B2'").toString(), "ANA");
    EXPECT_DOUBLE_EQ(ValorTpv("SELECT PRECIO1 FROM V_MA_PRECIOS WHERE IDARTICULO = 'A1' AND IDLISTA = '   1'").toDouble(), 10.0);
    EXPECT_EQ(ValorTpv("SELECT DESDETRIGGER FROM V_MA_PRECIOS WHERE IDARTICULO = 'A1' AND IDLISTA = '   1'").toInt(), 0);
    EXPECT_EQ(ValorTpv("SELECT COUNT(*) FROM V_MA_PRECIOS WHERE IDARTICULO = 'A1'").toInt(), 1);

    // Staging again rewrites the same rows from the live list row, and asks again.
    db.exec("UPDATE V_MA_PRECIOS_BORRADOR SET USUARIO = 'LUIS', PRECIO2 = 77 WHERE IDARTICULO = 'A1'");
    TestOperator().clear();
    TestOperator().answerMsgBox(MsgBoxResult::Yes);
    f.cmdAplicar_Click();
    EXPECT_EQ(TestOperator().messages().size(), 1);
    EXPECT_EQ(db.count("V_MA_PRECIOS_BORRADOR", "IDARTICULO = 'A1'"), 1);
    EXPECT_DOUBLE_EQ(Draft("PRECIO1", "   1", "A1").toDouble(), 11.0);
    EXPECT_DOUBLE_EQ(Draft("PRECIO2", "   1", "A1").toDouble(), 0.0);
    EXPECT_EQ(Draft("USUARIO", "   1", "A1").toString(), "ANA");
}

// A draft run leaves the list rows' prices alone: a list row whose trigger mark was already
// cleared is not changed, so only the staged rows and the list rows it did change travel.
TEST_F(AumentoDb, AStagedRunJournalsOnlyTheListRowsItChanged)
{
    Borrador(true);
    db.exec("UPDATE V_MA_PRECIOS SET DESDETRIGGER = 0 WHERE IDARTICULO = 'A1'");
    gAumentoConfirmado = true;
    double p = 10;
    QString lista = "1";
    ModGruposEmp::Diario::SetEnvioTrasConfirmar(false);
    AplicarAumentoBorrador(p, "A1,B2", nullptr, lista, QVariant(0), QString());
    ModGruposEmp::Diario::SetEnvioTrasConfirmar(true);
    // Two staged rows and B2's one list row.
    EXPECT_EQ(db.scalar("SELECT SUM(CAMBIOS) FROM AUX_REPLICACION WHERE DESTINO = 'TPV|1'").toInt(), 3);
    ModGruposEmp::EnviaPendientes();
    EXPECT_EQ(db.count("AUX_REPLICACION"), 0);
    EXPECT_EQ(ValorTpv("SELECT COUNT(*) FROM V_MA_PRECIOS_BORRADOR WHERE IDLISTA = '   1'").toInt(), 2);
    EXPECT_EQ(ValorTpv("SELECT DESDETRIGGER FROM V_MA_PRECIOS WHERE IDARTICULO = 'B2' AND IDLISTA = '   1'").toInt(), 0);
    EXPECT_DOUBLE_EQ(ValorTpv("SELECT PRECIO1 FROM V_MA_PRECIOS WHERE IDARTICULO = 'B2' AND IDLISTA = '   1'").toDouble(), 130.0);
}

// A staged page written by one statement (the engine reading the list rows and their articles,
// the program's rule computing each price) leaves the same rows as the batches' own writes: list
// rows and articles of odd values (Nulls, text amounts, more than four decimals, integers in real
// columns, a zero and a Null rate, an exempt article, offer dates with a time, marks of every
// kind, a suspended article and one missing from the master), raised by a percentage over the
// sale class and over precio1 and by a margin over the sheet's codes. Each way every draft row
// holds the same stored type and value here and at the point of sale, and the journal holds the
// same entries, byte for byte; written in pages of a few rows, the rows are the same too.
TEST_F(AumentoDb, AStagedPageWrittenByOneStatementLandsAsTheBatchesWriteIt)
{
    Borrador(true);
    struct Caso {
        const char* articulo;
        const char* maestro; // COSTO, TASAIVA, EXENTO, SUSPENDIDO; none: no article row
        // PRECIO1, PRECIO2, PRECIO4, CONIVA, UTILIDAD, CantidadOf2, PRECIO9, FHOFERTADESDE,
        // DESCRIPCIONARTICULO, DESDETRIGGER
        const char* lista;
    };
    const Caso casos[] = {
        {"T01", "100, 21, 0, 0", "120, 125, 130, 0, 30, 6, 9.5, NULL, 'Uno', 0"},
        {"T02", "NULL, NULL, NULL, 0", "0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL"},
        {"T03", "'7.5', 10.5, 0, 0", "'12,5', 'x', '12,5', 0, '30', 1, 2, NULL, 'Texto', 1"},
        {"T04", "3.33333, 21, 0, 0", "10.123456789, 0.0000001, 10.123456789, 0, 33.333333, 0.30000000000000004, 1.23456, NULL, 'D', 0"},
        {"T05", "0, 0, 1, 0", "99999999999.99, 5, 99999999999.99, 1, 0, 0, 0, NULL, 'Exento', 0"},
        {"T06", "-1, 27, 0, 0", "-5.5, -2, -5.5, 2, -10, -1, -0.5, '2026-03-01T15:30:00', 'Ñandú ''x''', 1"},
        {"T07", "10, 21, 0, 1", "10, 10, 10, 0, 0, 0, 0, NULL, 'Suspendido', 1"},
        {"T08", nullptr, "10, 10, 10, 0, 0, 0, 0, NULL, 'Sin maestro', 1"},
        {"T09", "50, 21, 0, 0", "130, 130, 130, 0, 30, 3, 3, NULL, 'Marca texto', 'abc'"},
        {"T10", "50, 21, 0, 0", "130, 130, 130, 1, 30, 3, 3, NULL, 'Marca real', 0.5"},
    };
    const QString tpv = QDir(db.dir()).filePath("TPV1.db");
    const auto enTpv = [&](const char* sql) {
        SqliteProvider p;
        ConnectionParams params;
        params.database = tpv;
        p.open(params);
        p.executeNative(QString::fromUtf8(sql));
        p.close();
    };
    db.exec("DELETE FROM V_MA_PRECIOS WHERE IDLISTA = '   1'");
    for (const Caso& c : casos) {
        const QString a = QString::fromLatin1(c.articulo);
        if (c.maestro)
            db.exec("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, COSTO, TASAIVA, EXENTO, SUSPENDIDO) VALUES ('" + a +
                    "', 'Caso', " + QString::fromUtf8(c.maestro) + ")");
        db.exec("INSERT INTO V_MA_PRECIOS (IDLISTA, IDARTICULO, TIPOLISTA, PRECIO1, PRECIO2, PRECIO4, CONIVA, UTILIDAD, CantidadOf2, "
                "PRECIO9, FHOFERTADESDE, DESCRIPCIONARTICULO, DESDETRIGGER) VALUES ('   1', '" + a + "', 'V', " +
                QString::fromUtf8(c.lista) + ")");
    }
    db.exec("CREATE TABLE MARCAS_CASOS AS SELECT ID, DESDETRIGGER FROM V_MA_PRECIOS WHERE IDLISTA = '   1'");
    // Every column of every draft row: its stored type and value, in code order.
    QStringList partes;
    for (const QString& c : TestDb::ColumnIn(db.path(), "SELECT name FROM pragma_table_info('V_MA_PRECIOS_BORRADOR')"))
        partes << QString("'%1=' || typeof(%1) || ':' || quote(%1)").arg(c);
    const QString filas = "SELECT group_concat(x, ' | ') FROM (SELECT " + partes.join(" || ' ' || ") +
                          " AS x FROM V_MA_PRECIOS_BORRADOR ORDER BY IDARTICULO)";
    struct Corrida {
        const char* clase;
        bool margen;
        const char* articulos; // the sheet's codes, or none for the whole list
    };
    for (const Corrida& r :
         {Corrida{"4", false, ""}, Corrida{"1", false, ""}, Corrida{"4", true, "T01,T02,T03,T04,T05,T06,T07,T08,T09,T10"}}) {
        SCOPED_TRACE(std::string("clase ") + r.clase + (r.margen ? " margen" : ""));
        Config("ClasePrecioVenta", r.clase);
        // One run each way from the same rows: what each base and the journal hold then.
        const auto corre = [&](bool porSentencia, int filasPorLote) {
            for (const char* sql : {"DELETE FROM V_MA_PRECIOS_BORRADOR", "DELETE FROM sqlite_sequence WHERE name = 'V_MA_PRECIOS_BORRADOR'",
                                    "DELETE FROM V_MA_PRECIOS"})
                enTpv(sql);
            db.exec("DELETE FROM V_MA_PRECIOS_BORRADOR");
            db.exec("DELETE FROM sqlite_sequence WHERE name = 'V_MA_PRECIOS_BORRADOR'");
            db.exec("UPDATE V_MA_PRECIOS SET DESDETRIGGER = (SELECT m.DESDETRIGGER FROM MARCAS_CASOS m WHERE m.ID = V_MA_PRECIOS.ID) "
                    "WHERE IDLISTA = '   1'");
            SetPaginasPorSentencia(porSentencia);
            SetFilasPorLote(filasPorLote);
            int porUna = 0;
            sqlite3* principal = static_cast<SqliteProvider&>(*ModGlobal::gDB().gCnn).handle();
            sqlite3_trace_v2(
                principal, SQLITE_TRACE_STMT,
                [](unsigned, void* n, void*, void* x) {
                    if (QByteArray(static_cast<const char*>(x)).contains(") SELECT ?, ?, v.IdArticulo")) ++*static_cast<int*>(n);
                    return 0;
                },
                &porUna);
            ModGruposEmp::Diario::SetEnvioTrasConfirmar(false);
            gAumentoConfirmado = true;
            double p = 10;
            QString lista = "1";
            AplicarAumentoBorrador(p, QString::fromLatin1(r.articulos), nullptr, lista, QVariant(r.margen), QString());
            ModGruposEmp::Diario::SetEnvioTrasConfirmar(true);
            sqlite3_trace_v2(principal, 0, nullptr, nullptr);
            EXPECT_EQ(porUna > 0, porSentencia);
            EXPECT_TRUE(TestOperator().messages().isEmpty()) << TestOperator().messages().join(" | ").toStdString();
            const QString diario = db.scalar("SELECT group_concat(CONTENIDO, char(10)) FROM (SELECT CONTENIDO FROM AUX_REPLICACION "
                                             "ORDER BY ID)")
                                       .toString();
            ModGruposEmp::EnviaPendientes();
            ModGruposEmp::EsperaEnvio();
            EXPECT_EQ(db.count("AUX_REPLICACION"), 0);
            return QStringList{db.scalar(filas).toString(), ValorTpv(filas).toString(), diario};
        };
        const QStringList porSentencia = corre(true, 1000);
        const QStringList porLotes = corre(false, 1000);
        EXPECT_EQ(porSentencia[0].toStdString(), porLotes[0].toStdString());
        EXPECT_EQ(porSentencia[1].toStdString(), porLotes[1].toStdString());
        EXPECT_EQ(porSentencia[2].toStdString(), porLotes[2].toStdString());
        // In pages of eight rows (a full one, then the rest) the rows are the same.
        const QStringList enPaginas = corre(true, 2);
        EXPECT_EQ(enPaginas[0].toStdString(), porLotes[0].toStdString());
        EXPECT_EQ(enPaginas[1].toStdString(), porLotes[1].toStdString());
        // The suspended article and the one missing from the master have no draft row.
        EXPECT_EQ(porSentencia[0].count("IDARTICULO=text:"), 8) << porSentencia[0].toStdString();
        EXPECT_FALSE(porSentencia[0].contains("'T07'") || porSentencia[0].contains("'T08'"));
    }
    // The marks cleared are those of the articles raised, whatever way they were stored.
    EXPECT_EQ(db.scalar("SELECT group_concat(IDARTICULO || '=' || quote(DESDETRIGGER), ' ') FROM (SELECT * FROM V_MA_PRECIOS "
                        "WHERE IDLISTA = '   1' ORDER BY IDARTICULO)")
                  .toString()
                  .toStdString(),
              "T01=0 T02=0 T03=0 T04=0 T05=0 T06=0 T07=1 T08=1 T09='abc' T10=0");
}

// An in-place page written by one statement (the engine reading the list rows and their articles,
// the program's rule computing each price and margin) leaves the same rows as the batches' own
// writes: odd values (Nulls, text amounts, more than four decimals, a zero and a Null rate, an
// exempt article, a suspended one and one missing from the master), raised by a percentage over
// the sale class and over precio1 and by a margin. Each way the list rows and their price history
// hold the same stored types and values, here and at the point of sale, and the journal holds the
// same entries, byte for byte; in pages of a few rows too.
TEST_F(AumentoDb, AnInPlacePageWrittenByOneStatementLandsAsTheBatchesWriteIt)
{
    Borrador(false);
    struct Caso {
        const char* articulo;
        const char* maestro; // COSTO, TASAIVA, EXENTO, SUSPENDIDO; none: no article row
        const char* lista;   // COSTO, PRECIO1, PRECIO4, CONIVA, UTILIDAD, DESDETRIGGER
    };
    const Caso casos[] = {
        {"T01", "100, 21, 0, 0", "100, 120, 130, 0, 30, 1"},
        {"T02", "NULL, NULL, NULL, 0", "NULL, 0, NULL, NULL, NULL, NULL"},
        {"T03", "'7.5', 10.5, 0, 0", "'7.5', '12,5', '12,5', 0, '30', 1"},
        {"T04", "3.33333, 21, 0, 0", "3.33333, 10.123456789, 10.123456789, 0, 33.333333, 0"},
        {"T05", "0, 0, 1, 0", "0, 99999999999.99, 99999999999.99, 1, 0, 0"},
        {"T06", "-1, 27, 0, 0", "-1, -5.5, -5.5, 2, -10, 1"},
        {"T07", "10, 21, 0, 1", "10, 10, 10, 0, 0, 1"},
        {"T08", nullptr, "10, 10, 10, 0, 0, 1"},
        {"T09", "50, 21, 0, 0", "50, 130, 130, 1, 30, 'abc'"},
    };
    db.exec("DELETE FROM V_MA_PRECIOS WHERE IDLISTA = '   1'");
    for (const Caso& c : casos) {
        const QString a = QString::fromLatin1(c.articulo);
        if (c.maestro)
            db.exec("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, COSTO, TASAIVA, EXENTO, SUSPENDIDO) VALUES ('" + a +
                    "', 'Caso', " + QString::fromUtf8(c.maestro) + ")");
        db.exec("INSERT INTO V_MA_PRECIOS (IDLISTA, IDARTICULO, TIPOLISTA, COSTO, PRECIO1, PRECIO4, CONIVA, UTILIDAD, DESDETRIGGER) "
                "VALUES ('   1', '" + a + "', 'V', " + QString::fromUtf8(c.lista) + ")");
    }
    db.exec("CREATE TABLE LISTA_CASOS AS SELECT * FROM V_MA_PRECIOS WHERE IDLISTA = '   1'");
    // Every column of every list row of list 1 (but its ID), and the history rows, in code order.
    QStringList partes;
    for (const QString& c : TestDb::ColumnIn(db.path(), "SELECT name FROM pragma_table_info('V_MA_PRECIOS') WHERE name <> 'ID'"))
        partes << QString("'%1=' || typeof(%1) || ':' || quote(%1)").arg(c);
    const QString filas = "SELECT group_concat(x, ' | ') FROM (SELECT " + partes.join(" || ' ' || ") +
                          " AS x FROM V_MA_PRECIOS WHERE IDLISTA = '   1' ORDER BY IDARTICULO)";
    const QString historia = "SELECT group_concat(IDARTICULO || ':' || quote(PRECIO4), ' ') FROM (SELECT * FROM V_MV_PRECIOSHIS "
                             "ORDER BY IDARTICULO, ID)";
    const QString tpv = QDir(db.dir()).filePath("TPV1.db");
    struct Corrida {
        const char* clase;
        bool margen;
        const char* articulos; // the sheet's codes, or none for the whole list
    };
    for (const Corrida& r : {Corrida{"4", false, ""}, Corrida{"1", false, ""}, Corrida{"4", true, "T01,T02,T03,T04,T05,T06,T07,T08,T09"}}) {
        SCOPED_TRACE(std::string("clase ") + r.clase + (r.margen ? " margen" : ""));
        Config("ClasePrecioVenta", r.clase);
        // One run each way from the same rows, here and at the point of sale: what each base and
        // the journal hold then.
        const auto corre = [&](bool porSentencia, int filasPorLote) {
            for (const QString& base : {db.path(), tpv}) {
                SqliteProvider c;
                ConnectionParams params;
                params.database = base;
                c.open(params);
                if (base == tpv) c.executeNative("ATTACH '" + db.path() + "' AS m");
                c.executeNative(QString("DELETE FROM V_MV_PRECIOSHIS; DELETE FROM V_MA_PRECIOS WHERE IDLISTA = '   1'; "
                                        "INSERT INTO V_MA_PRECIOS SELECT * FROM %1LISTA_CASOS")
                                    .arg(base == tpv ? "m." : ""));
                c.close();
            }
            SetPaginasPorSentencia(porSentencia);
            SetFilasPorLote(filasPorLote);
            int porUna = 0;
            sqlite3* principal = static_cast<SqliteProvider&>(*ModGlobal::gDB().gCnn).handle();
            sqlite3_trace_v2(
                principal, SQLITE_TRACE_STMT,
                [](unsigned, void* n, void*, void* x) {
                    if (QByteArray(static_cast<const char*>(x)).contains("tv_aumento_lista(")) ++*static_cast<int*>(n);
                    return 0;
                },
                &porUna);
            ModGruposEmp::Diario::SetEnvioTrasConfirmar(false);
            gAumentoConfirmado = true;
            double p = 10;
            QString lista = "1";
            AplicarAumentoBorrador(p, QString::fromLatin1(r.articulos), nullptr, lista, QVariant(r.margen), QString());
            ModGruposEmp::Diario::SetEnvioTrasConfirmar(true);
            sqlite3_trace_v2(principal, 0, nullptr, nullptr);
            EXPECT_EQ(porUna > 0, porSentencia);
            EXPECT_TRUE(TestOperator().messages().isEmpty()) << TestOperator().messages().join(" | ").toStdString();
            const QString diario = db.scalar("SELECT group_concat(CONTENIDO, char(10)) FROM (SELECT CONTENIDO FROM AUX_REPLICACION "
                                             "ORDER BY ID)")
                                       .toString();
            ModGruposEmp::EnviaPendientes();
            ModGruposEmp::EsperaEnvio();
            EXPECT_EQ(db.count("AUX_REPLICACION"), 0);
            return QStringList{db.scalar(filas).toString(), ValorTpv(filas).toString(), diario,
                               db.scalar(historia).toString(), ValorTpv(historia).toString()};
        };
        const QStringList porSentencia = corre(true, 0);
        const QStringList porLotes = corre(false, 0);
        for (int k = 0; k < porLotes.size(); ++k) EXPECT_EQ(porSentencia[k].toStdString(), porLotes[k].toStdString()) << k;
        EXPECT_EQ(porSentencia[0].toStdString(), porSentencia[1].toStdString()) << "the point of sale holds the same rows";
        // In pages of two rows the rows are the same.
        const QStringList enPaginas = corre(true, 2);
        for (const int k : {0, 1, 3, 4}) EXPECT_EQ(enPaginas[k].toStdString(), porLotes[k].toStdString()) << k;
        // The suspended article and the one missing from the master keep their rows as they were.
        EXPECT_EQ(db.count("V_MA_PRECIOS", "IDARTICULO IN ('T07', 'T08') AND DESDETRIGGER = 1 AND PRECIO4 = 10 AND PRECIO1 = 10"), 2);
    }
}

// A list row whose precio1 is Null cannot be staged whole: the run shows it once, and the answer
// decides that article alone (ignore: its draft row is staged without that copy); the others of
// its batch are staged as usual.
TEST_F(AumentoDb, AStagedRowThatCannotTakeItsPrecio1IsTheOperatorsAndTheRestIsStaged)
{
    Borrador(true);
    Config("ClasePrecioVenta", "4");
    db.exec("UPDATE V_MA_PRECIOS SET PRECIO1 = NULL, PRECIO4 = 20 WHERE IDARTICULO = 'A1' AND IDLISTA = '   1'");
    gAumentoConfirmado = true;
    double p = 10;
    QString lista = "1";
    TestOperator().answerMsgBox(MsgBoxResult::Ignore);
    AplicarAumentoBorrador(p, "A1,B2", nullptr, lista, QVariant(0), QString());
    ASSERT_EQ(TestOperator().messages().size(), 1);
    EXPECT_TRUE(TestOperator().messages()[0].contains("Null")) << TestOperator().messages()[0].toStdString();
    EXPECT_TRUE(TestOperator().titles()[0].contains("ProcesoPirncipal"));
    EXPECT_DOUBLE_EQ(Draft("PRECIO4", "   1", "A1").toDouble(), 22.0);
    EXPECT_DOUBLE_EQ(Draft("PRECIO1", "   1", "A1").toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(Draft("PRECIO1", "   1", "B2").toDouble(), 130.0);
    EXPECT_EQ(Draft("USUARIO", "   1", "B2").toString(), "ANA");
    EXPECT_DOUBLE_EQ(ValorTpv("SELECT PRECIO4 FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO = 'A1'").toDouble(), 22.0);
}

TEST_F(AumentoDb, MarginAssignmentIsStagedWithTheAssignedMargin)
{
    Borrador(true);
    db.exec("UPDATE V_MA_PRECIOS SET CONIVA = 1 WHERE IDARTICULO = 'A1'");
    db.exec("UPDATE V_MA_ARTICULOS SET COSTO = 100 WHERE IDARTICULO = 'A1'");
    frmAumentoBorradorPrecios f(&grilla);
    f.Form_Load();
    Marca(f.lstListas, {"L-1"});
    f.TxtUtilidad->setText("30");
    TestOperator().answerMsgBox(MsgBoxResult::Yes);
    f.CmdAsignar_Click();
    ASSERT_EQ(TestOperator().messages().size(), 1);
    EXPECT_TRUE(TestOperator().messages()[0].startsWith("Esta por asignar el Margen de utilidad en 30% "));
    EXPECT_TRUE(gAumentoConfirmado);
    // Cost 100 at 30 %: without VAT 130; with VAT of 21 % on an article that is not exempt, 157.30.
    EXPECT_DOUBLE_EQ(Draft("PRECIO1", "   1", "B2").toDouble(), 130.0);
    EXPECT_DOUBLE_EQ(Draft("UTILIDAD", "   1", "B2").toDouble(), 30.0);
    EXPECT_DOUBLE_EQ(Draft("PRECIO1", "   1", "A1").toDouble(), 157.3);
    EXPECT_DOUBLE_EQ(Draft("UTILIDAD", "   1", "A1").toDouble(), 30.0);
    // A second margin run asks nothing.
    f.CmdAsignar_Click();
    EXPECT_EQ(TestOperator().messages().size(), 1);
}

// ---- the in-place route ------------------------------------------------------------------------

TEST_F(AumentoDb, WithoutTheDraftTheListRowsAreRewrittenAndReplicated)
{
    Borrador(false);
    frmAumentoBorradorPrecios f(&grilla);
    f.Form_Load();
    Marca(f.lstListas, {"L-1", "L-2"});
    f.txtAumento->setText("10");
    TestOperator().answerMsgBox(MsgBoxResult::Yes); // once for both lists
    f.cmdAplicar_Click();
    EXPECT_EQ(TestOperator().messages().size(), 1);
    EXPECT_DOUBLE_EQ(Lista("PRECIO1", "   1", "A1").toDouble(), 11.0);
    EXPECT_DOUBLE_EQ(Lista("UTILIDAD", "   1", "A1").toDouble(), 37.5);
    EXPECT_EQ(Lista("DESDETRIGGER", "   1", "A1").toInt(), 0);
    EXPECT_DOUBLE_EQ(Lista("PRECIO1", "   2", "A1").toDouble(), 22.0);
    EXPECT_DOUBLE_EQ(Lista("PRECIO1", "   1", "B2").toDouble(), 143.0);
    EXPECT_DOUBLE_EQ(Lista("UTILIDAD", "   1", "B2").toDouble(), 43.0);
    EXPECT_DOUBLE_EQ(Lista("PRECIO1", "   1", "C3").toDouble(), 50.0); // suspended
    EXPECT_EQ(db.count("V_MA_PRECIOS_BORRADOR", "USUARIO = 'ANA'"), 0);
    EXPECT_DOUBLE_EQ(ValorTpv("SELECT PRECIO1 FROM V_MA_PRECIOS WHERE IDARTICULO = 'A1' AND IDLISTA = '   2'").toDouble(), 22.0);
    EXPECT_DOUBLE_EQ(ValorTpv("SELECT UTILIDAD FROM V_MA_PRECIOS WHERE IDARTICULO = 'B2' AND IDLISTA = '   1'").toDouble(), 43.0);
    EXPECT_EQ(ValorTpv("SELECT COUNT(*) FROM V_MA_PRECIOS WHERE IDARTICULO = 'C3'").toInt(), 0);

    // Margin points in place: B2 at cost 100 and price 143 (margin 43) plus 5 points gives 48.
    f.TxtUtilidad->setText("5");
    f.CmdAsignar_Click();
    EXPECT_EQ(TestOperator().messages().size(), 1);
    EXPECT_DOUBLE_EQ(Lista("UTILIDAD", "   1", "B2").toDouble(), 48.0);
    EXPECT_DOUBLE_EQ(Lista("PRECIO1", "   1", "B2").toDouble(), 148.0);
}

TEST_F(AumentoDb, ZeroPercentageRefusedAndNoAnswerChangesNothing)
{
    Borrador(false);
    double p = 0.00004;
    QString lista = "1";
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    AplicarAumentoBorrador(p, "A1", nullptr, lista, QVariant(false), "   2");
    EXPECT_EQ(TestOperator().messages(), QStringList({"Debe informar un valor entre 0.0001 y 100.00"}));
    EXPECT_EQ(TestOperator().titles(), QStringList({"Aviso al operador"}));
    TestOperator().clear();

    // Three lists, each question answered No: nothing changes, and the dialog says it finished.
    frmAumentoBorradorPrecios f(&grilla);
    f.Form_Load();
    Marca(f.lstListas, {"L-1", "L-2", "L-3"});
    f.txtAumento->setText("10");
    TestOperator().answerMsgBox(MsgBoxResult::No).answerMsgBox(MsgBoxResult::No).answerMsgBox(MsgBoxResult::No);
    f.cmdAplicar_Click();
    EXPECT_EQ(TestOperator().messages(), QStringList({Confirma10(), Confirma10("2 - MAYOR"), Confirma10("3 - WEB")}));
    EXPECT_EQ(f.lblEstado->text(), QString::fromUtf8("No se aplicó ningún cambio: la confirmación se respondió No."));
    EXPECT_FALSE(gAumentoConfirmado);
    EXPECT_DOUBLE_EQ(Lista("PRECIO1", "   1", "A1").toDouble(), 10.0);
    EXPECT_EQ(Lista("DESDETRIGGER", "   1", "A1").toInt(), 1);
}

TEST_F(AumentoDb, RoundingOfTheRaisedPriceHalvesToEven)
{
    Borrador(false);
    struct Caso {
        double precio, pct, esperado;
    };
    for (const Caso& c : {Caso{0.30, 5, 0.32}, Caso{0.10, 5, 0.10}, Caso{2.50, 15, 2.88}, Caso{2.50, 5, 2.62}, Caso{10, -10, 9}}) {
        db.exec(QString("UPDATE V_MA_PRECIOS SET PRECIO1 = %1 WHERE IDARTICULO = 'A1' AND IDLISTA = '   1'").arg(c.precio));
        double p = c.pct;
        QString lista = "1";
        gAumentoConfirmado = true;
        AplicarAumentoBorrador(p, "A1", nullptr, lista, QVariant(0), QString());
        EXPECT_DOUBLE_EQ(Lista("PRECIO1", "   1", "A1").toDouble(), c.esperado) << c.precio << " " << c.pct;
    }
    // A cost of 0: the margin is 100 for a positive price.
    db.exec("UPDATE V_MA_ARTICULOS SET COSTO = 0 WHERE IDARTICULO = 'A1'");
    db.exec("UPDATE V_MA_PRECIOS SET COSTO = 0 WHERE IDARTICULO = 'A1'");
    double p = 10;
    QString lista = "1";
    AplicarAumentoBorrador(p, "A1", nullptr, lista, QVariant(0), QString());
    EXPECT_DOUBLE_EQ(Lista("UTILIDAD", "   1", "A1").toDouble(), 100.0);
}

} // namespace

namespace {

// ---- the sheet's command -------------------------------------------------------------------------

// A page of 2,000 rows: the question fits the screen with its buttons on it, says the list, the
// percentage and how many articles, and lists their codes trimmed in a list of its own; after the
// run the status line says how many were raised.
TEST_F(AumentoDb, TheConfirmationOfAFullPageFitsTheScreenAndCountsIt)
{
    Borrador(false);
    KxFlexGrid pagina;
    pagina.setCols(3);
    pagina.setRows(2001);
    pagina.setTextMatrix(0, 1, "IdArticulo");
    for (int r = 1; r <= 2000; ++r) pagina.setTextMatrix(r, 1, QString::number(100000 + r).rightJustified(25, ' '));
    pagina.setTextMatrix(1, 1, "A1");
    pagina.setTextMatrix(2, 1, "B2");
    frmAumentoBorradorPrecios f(&pagina);
    f.Form_Load();
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QTreeWidgetItem* general = f.lstListas->topLevelItem(0);
    ASSERT_EQ(general->data(0, Qt::UserRole).toString(), "L-1");
    f.lstListas->setFocus();
    f.lstListas->setCurrentItem(general);
    QTest::keyClick(f.lstListas, Qt::Key_Space);
    QTest::keyClicks(f.txtAumento, "10");
    {
        // Answered "No" with Tab and Enter: nothing runs.
        CajasReales cajas({{Qt::Key_Tab, Qt::Key_Return}});
        QTest::mouseClick(f.cmdAplicar, Qt::LeftButton);
        ASSERT_EQ(cajas.cajas.size(), 1u);
        const CajasReales::Caja& c = cajas.cajas[0];
        EXPECT_TRUE(c.enPantalla) << c.marco.width() << "x" << c.marco.height();
        EXPECT_LE(c.marco.height(), 768);
        EXPECT_TRUE(c.cerroConLaTecla);
        EXPECT_EQ(c.texto, QString::fromUtf8("Esta por aplicar una variación del 10% a la lista 1 - GENERAL en los %1 artículos de "
                                             "esta página de la planilla (los códigos que siguen).\r\n¿Confirma?")
                               .arg(QLocale().toString(2000)));
        ASSERT_EQ(c.items.size(), 2000);
        EXPECT_EQ(c.items.value(2), "100003");
    }
    EXPECT_EQ(f.lblEstado->text(), QString::fromUtf8("No se aplicó ningún cambio: la confirmación se respondió No."));
    EXPECT_DOUBLE_EQ(Lista("PRECIO1", "   1", "A1").toDouble(), 10.0);
    // Answered "Sí": A1 and B2, the page's articles the list holds, are raised, and the line says so.
    {
        CajasReales cajas;
        QTest::mouseClick(f.cmdAplicar, Qt::LeftButton);
        EXPECT_EQ(cajas.cajas.size(), 1u);
    }
    EXPECT_EQ(f.lblEstado->text(), QString::fromUtf8("Finalizado: 2 artículos aumentados (1 - GENERAL: 2)."));
    EXPECT_DOUBLE_EQ(Lista("PRECIO1", "   1", "A1").toDouble(), 11.0);
    EXPECT_TRUE(TestOperator().shown().empty());
}

TEST_F(AumentoDb, SheetCommandOpensTheDialogOverTheLoadedPage)
{
    db.exec("INSERT INTO TA_USUARIOS (NOMBRE, PASSWORD, SISTEMA) VALUES ('ANA', '', 'zm400qt')");
    ModGlobal::gDB().gEsAdmin = true;
    auto previas = AperturasPlanilla::Instala({});
    InstalaAumento();
    ASSERT_TRUE(bool(AperturasPlanilla::Instaladas().aumento));
    Frm_PlanillaEdt hoja;
    hoja.Form_Load();
    hoja.CmdCargar_Click();
    ASSERT_GE(hoja.GrillaPlanilla->Rows(), 3);
    EXPECT_EQ(hoja.ColId("IdArticulo"), 1);
    // The dialog is shown modally: a timer plays the operator (optionally one 10 % run over list 1).
    QString leidas;
    bool aumenta = false;
    QTimer reloj;
    reloj.setInterval(10);
    QObject::connect(&reloj, &QTimer::timeout, [&] {
        auto* d = hoja.findChild<frmAumentoBorradorPrecios*>();
        if (!d || !d->isVisible()) return;
        reloj.stop();
        leidas = d->ListaArticulos();
        if (aumenta) {
            Marca(d->lstListas, {"L-1"});
            d->txtAumento->setText("10");
            d->cmdAplicar->click();
        }
        d->reject();
    });
    // With the draft on the sheet reminds the operator where the change went.
    Borrador(true);
    reloj.start();
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    hoja.cmdAumento_Click();
    EXPECT_TRUE(leidas.split(',').contains("A1")) << leidas.toStdString();
    EXPECT_TRUE(leidas.split(',').contains("B2")) << leidas.toStdString();
    EXPECT_EQ(TestOperator().titles(), QStringList({"Aviso"}));
    EXPECT_EQ(TestOperator().messages(), QStringList({AperturasPlanilla::kAvisoBorrador}));
    // With it off, a dialog left without a run says nothing; a run says the lists were updated.
    Borrador(false);
    TestOperator().clear();
    reloj.start();
    hoja.cmdAumento_Click();
    EXPECT_TRUE(TestOperator().shown().empty());
    aumenta = true;
    reloj.start();
    TestOperator().answerMsgBox(MsgBoxResult::Yes).answerMsgBox(MsgBoxResult::OK);
    hoja.cmdAumento_Click();
    EXPECT_EQ(TestOperator().messages().value(1), "Los precios de las listas fueron actualizados.");
    EXPECT_DOUBLE_EQ(Lista("PRECIO1", "   1", "A1").toDouble(), 11.0);
    AperturasPlanilla::Instala(previas);
    hoja.Form_Unload();
}

} // namespace

namespace {

// The operator has put the description before the code on the sheet: the increase still raises
// the articles of the page, in the draft here and at the point of sale.
TEST_F(AumentoDb, TheIncreaseFindsTheCodesWhereverTheOperatorPutTheirColumn)
{
    db.exec("INSERT INTO TA_USUARIOS (NOMBRE, PASSWORD, SISTEMA) VALUES ('ANA', '', 'zm400qt')");
    ModGlobal::gDB().gEsAdmin = true;
    auto previas = AperturasPlanilla::Instala({});
    InstalaAumento();
    Frm_PlanillaEdt hoja;
    hoja.Form_Load();
    hoja.CmdCargar_Click();
    KxFlexGrid* g = hoja.GrillaPlanilla;
    const int codigo = hoja.ColId("IdArticulo"), descripcion = hoja.ColId("Descripcion");
    ASSERT_GE(codigo, 0);
    ASSERT_GE(descripcion, 0);
    for (int r = 0; r < g->Rows(); ++r) {
        const QString t = g->TextMatrix(r, codigo);
        g->setTextMatrix(r, codigo, g->TextMatrix(r, descripcion));
        g->setTextMatrix(r, descripcion, t);
    }
    Borrador(true);
    QString estado;
    QTimer reloj;
    reloj.setInterval(10);
    QObject::connect(&reloj, &QTimer::timeout, [&] {
        auto* d = hoja.findChild<frmAumentoBorradorPrecios*>();
        if (!d || !d->isVisible()) return;
        reloj.stop();
        Marca(d->lstListas, {"L-1"});
        QTest::keyClicks(d->txtAumento, "10");
        TestOperator().answerMsgBox(MsgBoxResult::Yes);
        QTest::mouseClick(d->cmdAplicar, Qt::LeftButton);
        estado = d->lblEstado->text();
        d->reject();
    });
    reloj.start();
    TestOperator().answerMsgBox(MsgBoxResult::OK); // where the change went
    hoja.cmdAumento_Click();
    EXPECT_TRUE(estado.contains("2")) << estado.toStdString();
    EXPECT_DOUBLE_EQ(Draft("PRECIO1", "   1", "A1").toDouble(), 11.0);
    EXPECT_DOUBLE_EQ(Draft("PRECIO1", "   1", "B2").toDouble(), 143.0);
    EXPECT_DOUBLE_EQ(ValorTpv("SELECT PRECIO1 FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO = 'A1'").toDouble(), 11.0);
    EXPECT_DOUBLE_EQ(ValorTpv("SELECT PRECIO1 FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO = 'B2'").toDouble(), 143.0);
    AperturasPlanilla::Instala(previas);
    hoja.Form_Unload();
}

TEST_F(AumentoDb, CostComponentInPlaceRewritesTheSaleClassMarginOnly)
{
    Borrador(false);
    db.exec("UPDATE V_MA_ARTICULOS SET PRECIO1 = 10, PRECIO2 = 4, UTILIDAD = 3 WHERE IDARTICULO = 'A1'");
    gAumentoConfirmado = true;
    double p = 10;
    QString lista = "P01";
    AplicarAumentoBorrador(p, "A1", nullptr, lista, QVariant(false), QString());
    auto articulo = [&](const QString& c) { return Valor("SELECT " + c + " FROM V_MA_ARTICULOS WHERE IDARTICULO = 'A1'"); };
    EXPECT_DOUBLE_EQ(articulo("PRECIO1").toDouble(), 11.0);
    EXPECT_DOUBLE_EQ(articulo("UTILIDAD").toDouble(), 37.5); // 11 over the cost of 8
    EXPECT_DOUBLE_EQ(articulo("COSTO").toDouble(), 8.0);     // no re-costing without RETAIL
    EXPECT_DOUBLE_EQ(ValorTpv("SELECT PRECIO1 FROM V_MA_ARTICULOS WHERE IDARTICULO = 'A1'").toDouble(), 11.0);
    lista = "P02";
    AplicarAumentoBorrador(p, "A1", nullptr, lista, QVariant(false), QString());
    EXPECT_DOUBLE_EQ(articulo("PRECIO2").toDouble(), 4.4);
    EXPECT_DOUBLE_EQ(articulo("UTILIDAD").toDouble(), 37.5);
}

TEST_F(AumentoDb, FailedRowWriteIsCancelledAndTheAnswerDecides)
{
    Borrador(false);
    db.exec("CREATE TRIGGER TR_PRUEBA BEFORE UPDATE ON V_MA_PRECIOS WHEN NEW.IDARTICULO = 'A1' "
            "BEGIN SELECT RAISE(ABORT, 'fila bloqueada'); END");
    Precio("   1", "D4", 20, 0);
    Articulo("D4", 10, 0);
    gAumentoConfirmado = true;
    QLabel progreso;
    double p = 10;
    QString lista = "1";
    // Ignore: the row keeps its stored values and the run goes on.
    TestOperator().answerMsgBox(MsgBoxResult::Ignore);
    AplicarAumentoBorrador(p, "A1,B2,D4", &progreso, lista, QVariant(0), QString());
    ASSERT_EQ(TestOperator().titles().size(), 1);
    EXPECT_TRUE(TestOperator().titles()[0].contains("ProcesoPirncipal"));
    EXPECT_DOUBLE_EQ(Lista("PRECIO1", "   1", "A1").toDouble(), 10.0);
    EXPECT_DOUBLE_EQ(Lista("PRECIO1", "   1", "B2").toDouble(), 143.0);
    EXPECT_DOUBLE_EQ(Lista("PRECIO1", "   1", "D4").toDouble(), 22.0);
    EXPECT_DOUBLE_EQ(ValorTpv("SELECT PRECIO1 FROM V_MA_PRECIOS WHERE IDARTICULO = 'A1' AND IDLISTA = '   1'").toDouble(), 10.0);
    EXPECT_TRUE(progreso.isHidden());
    // The article passed over was reached: the run finished.
    EXPECT_EQ(db.count("AUX_CORRIDAS", "FIN IS NOT NULL AND ALCANZADOS = 3 AND TOTAL = 3"), 1);
    // Abort: the run ends there; what came before stays, the progress stays shown.
    db.exec("DROP TRIGGER TR_PRUEBA");
    db.exec("CREATE TRIGGER TR_PRUEBA BEFORE UPDATE ON V_MA_PRECIOS WHEN NEW.IDARTICULO = 'B2' "
            "BEGIN SELECT RAISE(ABORT, 'fila bloqueada'); END");
    TestOperator().clear();
    TestOperator().answerMsgBox(MsgBoxResult::Abort);
    AplicarAumentoBorrador(p, "A1,B2,D4", &progreso, lista, QVariant(0), QString());
    EXPECT_EQ(TestOperator().messages().size(), 1);
    EXPECT_DOUBLE_EQ(Lista("PRECIO1", "   1", "A1").toDouble(), 11.0);
    EXPECT_DOUBLE_EQ(Lista("PRECIO1", "   1", "B2").toDouble(), 143.0);
    EXPECT_DOUBLE_EQ(Lista("PRECIO1", "   1", "D4").toDouble(), 22.0);
    EXPECT_FALSE(progreso.isHidden());
    // Ended short: the record says how far it got, and no end.
    EXPECT_EQ(db.count("AUX_CORRIDAS", "ID = (SELECT MAX(ID) FROM AUX_CORRIDAS) AND FIN IS NULL AND ALCANZADOS = 1 "
                                       "AND LATIDO IS NULL"),
              1);
}

// A row the database refuses in the middle of an increase is asked about with nothing of the run
// held (the rows before it committed): another station writes while the box is up, taking the
// cause away, and Retry writes the row; the run finishes with every article, the point of sale too.
TEST_F(AumentoDb, ARefusedRowIsAskedAboutWithTheDatabaseFreeAndRetryWritesIt)
{
    Borrador(false);
    db.exec("CREATE TABLE BLOQUEO (X INTEGER)");
    db.exec("INSERT INTO BLOQUEO VALUES (1)");
    db.exec("CREATE TRIGGER TR_PRUEBA BEFORE UPDATE ON V_MA_PRECIOS WHEN NEW.IDARTICULO = 'B2' AND EXISTS "
            "(SELECT 1 FROM BLOQUEO) BEGIN SELECT RAISE(ABORT, 'fila bloqueada'); END");
    gAumentoConfirmado = true;
    TestOperator().expectMsgBox("fila bloqueada", MsgBoxResult::Retry, [&] {
        EXPECT_DOUBLE_EQ(Lista("PRECIO1", "   1", "A1").toDouble(), 11.0);
        EXPECT_DOUBLE_EQ(Lista("PRECIO1", "   1", "B2").toDouble(), 130.0);
        QString error;
        EXPECT_TRUE(TestDb::OtraEstacionEscribe(db.path(), "DELETE FROM BLOQUEO", 500, &error)) << error.toStdString();
    });
    double p = 10;
    QString lista = "1";
    AplicarAumentoBorrador(p, "A1,B2", nullptr, lista, QVariant(0), QString());
    EXPECT_EQ(TestOperator().messages().size(), 1);
    EXPECT_DOUBLE_EQ(Lista("PRECIO1", "   1", "B2").toDouble(), 143.0);
    EXPECT_DOUBLE_EQ(ValorTpv("SELECT PRECIO1 FROM V_MA_PRECIOS WHERE IDARTICULO = 'B2' AND IDLISTA = '   1'").toDouble(), 143.0);
    EXPECT_EQ(db.count("AUX_CORRIDAS", "FIN IS NOT NULL AND ALCANZADOS = 2 AND TOTAL = 2"), 1);
}

// The increase writes a list row through its view by the row's key and the values the write
// changes: what another station changed meanwhile in another column of the row stays, and a change
// of its own in a column the write changes refuses the write, which leaves the row as it is.
TEST_F(AumentoDb, AListRowThroughItsViewIsFoundByItsKeyAndTheValuesTheWriteChanges)
{
    DB_Dll& m = ModGlobal::gDB();
    RecordsetPtr rs;
    m.AbrirRecordset("SELECT * FROM VT_MA_PRECIOS_ARTICULOS WHERE IDLISTA = '   1' AND IDARTICULO = 'A1'", rs, nullptr, 2, 3);
    ASSERT_TRUE(rs && rs->isOpen() && !rs->eof());
    ASSERT_TRUE(rs->isEditable());
    db.exec("UPDATE V_MA_PRECIOS SET PRECIO5 = 77, DESCRIPCIONARTICULO = 'OTRA' WHERE IDARTICULO = 'A1' AND IDLISTA = '   1'");
    rs->setField("precio1", 11);
    rs->setField("desdetrigger", 0);
    rs->update();
    EXPECT_DOUBLE_EQ(Lista("PRECIO1", "   1", "A1").toDouble(), 11.0);
    EXPECT_DOUBLE_EQ(Lista("PRECIO5", "   1", "A1").toDouble(), 77.0);
    EXPECT_EQ(Lista("DESCRIPCIONARTICULO", "   1", "A1").toString(), "OTRA");
    EXPECT_DOUBLE_EQ(Lista("PRECIO1", "   2", "A1").toDouble(), 20.0) << "the article's other list is not touched";

    db.exec("UPDATE V_MA_PRECIOS SET PRECIO1 = 12 WHERE IDARTICULO = 'A1' AND IDLISTA = '   1'");
    rs->setField("precio1", 13);
    EXPECT_THROW(rs->update(), ProgramError);
    EXPECT_DOUBLE_EQ(Lista("PRECIO1", "   1", "A1").toDouble(), 12.0);
    m.CierraRecordset(rs);
}

// A refused row in the middle of an increase of 10,000 articles: the rows before it are committed,
// the refused one is undone alone, and the operator's answer decides the rest (abort: the run ends
// there; ignore: the refused write is passed over and the run goes on). The same increase started
// again offers to finish the cut one first: only the articles it lacked are raised.
TEST_F(AumentoDb, ARefusedRowInTheMiddleOfALargeIncreaseIsUndoneAlone)
{
    Borrador(false);
    db.exec("DELETE FROM V_TA_TPV");
    db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
            "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, COSTO, TASAIVA, SUSPENDIDO, IMPUESTOS, PORCSEGURO) "
            "SELECT printf('M%05d', i), 'Masivo', 50, 21, 0, 0, 0 FROM n");
    db.exec("INSERT INTO V_MA_PRECIOS (IDLISTA, IDARTICULO, TIPOLISTA, COSTO, PRECIO1, UTILIDAD, CONIVA, DESDETRIGGER) "
            "SELECT '   3', IDARTICULO, 'V', 50, 100, 100, 0, 1 FROM V_MA_ARTICULOS WHERE IDARTICULO LIKE 'M%'");
    db.exec("CREATE TRIGGER TR_PRUEBA BEFORE UPDATE ON V_MA_PRECIOS WHEN NEW.IDARTICULO = 'M05000' "
            "BEGIN SELECT RAISE(ABORT, 'fila bloqueada'); END");
    auto con = [&](double precio) {
        return db.count("V_MA_PRECIOS", QString("IDLISTA = '   3' AND PRECIO1 = %1").arg(precio));
    };
    gAumentoConfirmado = true;
    QLabel progreso;
    double p = 10;
    QString lista = "3";

    TestOperator().answerMsgBox(MsgBoxResult::Abort);
    AplicarAumentoBorrador(p, QString(), &progreso, lista, QVariant(0), QString());
    ASSERT_EQ(TestOperator().messages().size(), 1);
    EXPECT_TRUE(TestOperator().titles()[0].contains("ProcesoPirncipal"));
    // The 4,999 rows before it landed; the refused one and the rest did not.
    EXPECT_EQ(con(110), 4999);
    EXPECT_EQ(db.count("V_MA_PRECIOS", "IDLISTA = '   3' AND PRECIO1 = 110 AND IDARTICULO >= 'M05000'"), 0);
    EXPECT_EQ(con(100), 5001);
    EXPECT_EQ(db.scalar("SELECT ALCANZADOS FROM AUX_CORRIDAS ORDER BY ID DESC").toInt(), 4999);
    EXPECT_FALSE(progreso.isHidden());

    TestOperator().clear();
    TestOperator().expectMsgBox("no termino: alcanzo 4999 de 10000 articulos", MsgBoxResult::Yes);
    TestOperator().answerMsgBox(MsgBoxResult::Ignore);
    lista = "3";
    AplicarAumentoBorrador(p, QString(), &progreso, lista, QVariant(0), QString());
    ASSERT_EQ(TestOperator().messages().size(), 2);
    EXPECT_TRUE(TestOperator().messages()[0].contains("Si: se aplica solo a los 5001 articulos que le faltan"))
        << TestOperator().messages()[0].toStdString();
    EXPECT_TRUE(TestOperator().messages()[0].contains("No: se inicia de nuevo, y 4999 articulos que ya alcanzo se aumentarian "
                                                      "por segunda vez"));
    EXPECT_EQ(con(121), 0);
    EXPECT_EQ(con(110), 9999);
    EXPECT_EQ(Lista("PRECIO1", "   3", "M05000").toDouble(), 100.0);
    // The ignored row went on past its refused write, as every other row, to the run's count: the
    // finishing run reached all the cut one lacked, which it closed.
    EXPECT_EQ(db.count("AUX_CORRIDAS", "ID = (SELECT MAX(ID) FROM AUX_CORRIDAS) AND ALCANZADOS = 5001 AND TOTAL = 5001 AND "
                                       "FIN IS NOT NULL"),
              1);
    EXPECT_EQ(db.count("AUX_CORRIDAS", "FIN IS NULL AND CERRADA IS NOT NULL AND SIGUE = (SELECT MAX(ID) FROM AUX_CORRIDAS)"), 1);
    EXPECT_EQ(db.count("AUX_CORRIDAS_ALCANCE"), 0) << "a finished or closed run's articles go";
    EXPECT_TRUE(progreso.isHidden());
}

// A commit the disk refuses (its syncs failing from then on) on each road of the run: a batch
// written whole, and the rows one by one that a refused row sends the batch to (the refused row is
// taken again once its cause is gone). The run stops there, and what it says it raised is what
// landed, not the rows undone with the failed commit.
TEST_F(AumentoDb, TheRunsCountIsWhatCommittedWhenABatchFails)
{
    if (!BajoLaFalla()) return;
    Borrador(false);
    db.exec("DELETE FROM V_TA_TPV");
    db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4000) "
            "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, COSTO, TASAIVA, SUSPENDIDO, IMPUESTOS, PORCSEGURO) "
            "SELECT printf('M%05d', i), 'Masivo', 50, 21, 0, 0, 0 FROM n");
    db.exec("INSERT INTO V_MA_PRECIOS (IDLISTA, IDARTICULO, TIPOLISTA, COSTO, PRECIO1, UTILIDAD, CONIVA, DESDETRIGGER) "
            "SELECT '   3', IDARTICULO, 'V', 50, 100, 100, 0, 1 FROM V_MA_ARTICULOS WHERE IDARTICULO LIKE 'M%'");
    gAumentoConfirmado = true;
    using Arma = void (*)(const char*, int);
    const auto arma = reinterpret_cast<Arma>(dlsym(RTLD_DEFAULT, "tv_falla_sync"));
    ASSERT_TRUE(arma);
    const QByteArray archivo = QFileInfo(db.path()).fileName().toUtf8();
    for (bool filaPorFila : {false, true}) {
        SCOPED_TRACE(filaPorFila ? "row by row" : "a batch whole");
        db.exec("UPDATE V_MA_PRECIOS SET PRECIO1 = 100 WHERE IDLISTA = '   3'");
        db.exec("DELETE FROM AUX_CORRIDAS_ALCANCE");
        db.exec("DELETE FROM AUX_CORRIDAS");
        TestOperator().clear();
        gArticulosAumentados = 0;
        if (filaPorFila) {
            db.exec("CREATE TRIGGER TR_PRUEBA BEFORE UPDATE ON V_MA_PRECIOS WHEN NEW.IDARTICULO = 'M00001' "
                    "BEGIN SELECT RAISE(ABORT, 'fila bloqueada'); END");
            // The refused row's cause goes; the disk fails from the next commit on.
            TestOperator().expectMsgBox("fila bloqueada", MsgBoxResult::Retry, [&] {
                db.exec("DROP TRIGGER TR_PRUEBA");
                arma(archivo.constData(), 1);
            });
        } else {
            arma(archivo.constData(), 3);
        }
        for (int i = 0; i < 5; ++i) TestOperator().answerMsgBox(MsgBoxResult::Abort);
        double p = 10;
        QString lista = "3";
        AplicarAumentoBorrador(p, QString(), nullptr, lista, QVariant(0), QString());
        arma("", 0);
        EXPECT_GE(TestOperator().messages().size(), filaPorFila ? 2 : 1);
        const int aumentados = db.count("V_MA_PRECIOS", "IDLISTA = '   3' AND PRECIO1 = 110");
        EXPECT_LT(aumentados, 4000);
        EXPECT_EQ(gArticulosAumentados, aumentados);
    }
    TestOperator().clear();
}

// An increase of 200 articles in a shop with three points of sale, in place and into the draft,
// lands here and at each point of sale. What it sends each database for its articles is a
// benchmark's figure (bench_aumento).
TEST_F(AumentoDb, AnIncreaseOf200ArticlesLandsHereAndAtEachPointOfSale)
{
    const QStringList tpv = {QDir(db.dir()).filePath("TPV1.db"), QDir(db.dir()).filePath("TPV2.db"),
                             QDir(db.dir()).filePath("TPV3.db")};
    for (int k = 2; k <= 3; ++k) TestDb::BuildSchema(tpv[k - 1]);
    db.exec("INSERT INTO V_TA_TPV (CODIGO, Descripcion, Server, Dbname, Usuario) VALUES ('   2', 'Local 2', '#SQLITE', 'TPV2', "
            "'u2'), ('   3', 'Local 3', '#SQLITE', 'TPV3', 'u3')");
    db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
            "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, COSTO, TASAIVA, SUSPENDIDO, IMPUESTOS, PORCSEGURO) "
            "SELECT printf('R%03d', i), 'Ronda', 50, 21, 0, 0, 0 FROM n");
    db.exec("INSERT INTO V_MA_PRECIOS (IDLISTA, IDARTICULO, TIPOLISTA, COSTO, PRECIO1, UTILIDAD, CONIVA, DESDETRIGGER) "
            "SELECT '   3', IDARTICULO, 'V', 50, 100, 100, 0, 1 FROM V_MA_ARTICULOS WHERE IDARTICULO LIKE 'R%'");
    gAumentoConfirmado = true;
    struct Ruta {
        const char* nombre;
        bool borrador;
    };
    // Staged rows have no key of their own at a point of sale: their conditions name them by
    // the same columns, so that they go there in groups as keyed rows do.
    auto aumenta = [] {
        double p = 10;
        QString lista = "3";
        AplicarAumentoBorrador(p, QString(), nullptr, lista, QVariant(0), QString());
        ModGruposEmp::EnviaPendientes();
    };
    // Each route twice, as runs of a session go.
    for (const Ruta& r : {Ruta{"in place", false}, Ruta{"into the draft", true}}) {
        SCOPED_TRACE(r.nombre);
        Borrador(r.borrador);
        aumenta();
        aumenta();
        EXPECT_TRUE(TestOperator().messages().isEmpty()) << TestOperator().messages().join(" | ").toStdString();
    }
    // Everything landed: in place the prices, into the draft the staged rows, at every point of sale.
    EXPECT_EQ(db.count("V_MA_PRECIOS", "IDLISTA = '   3' AND IDARTICULO LIKE 'R%' AND PRECIO1 = 121"), 200);
    EXPECT_EQ(db.count("V_MA_PRECIOS_BORRADOR", "IDLISTA = '   3' AND IDARTICULO LIKE 'R%' AND PRECIO1 = 133.1"), 200);
    for (const QString& t : tpv) {
        ModGruposEmp::EsperaEnvio(); // what the sender was asked has landed
        SqliteProvider c;
        ConnectionParams params;
        params.database = t;
        c.open(params);
        EXPECT_EQ(c.queryNative("SELECT COUNT(*) FROM V_MA_PRECIOS WHERE IDLISTA = '   3' AND IDARTICULO LIKE 'R%' AND PRECIO1 = 121")
                      ->value(0)
                      .toInt(),
                  200)
            << t.toStdString();
        EXPECT_EQ(c.queryNative("SELECT COUNT(*) FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO LIKE 'R%' AND PRECIO1 = 133.1")
                      ->value(0)
                      .toInt(),
                  200)
            << t.toStdString();
    }
}

// The window is served between the articles of a run written by batches, and between the pages of
// one whose pages the engine writes by one statement each: at every article (every page) when each
// takes longer than the spacing, and at the run's first article whatever the machine's speed.
TEST_F(AumentoDb, TheWindowIsServedBetweenTheArticlesOfARun)
{
    Borrador(false);
    db.exec("DELETE FROM V_TA_TPV");
    db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
            "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, COSTO, TASAIVA, SUSPENDIDO, IMPUESTOS, PORCSEGURO) "
            "SELECT printf('W%03d', i), 'Ventana', 50, 21, 0, 0, 0 FROM n");
    db.exec("INSERT INTO V_MA_PRECIOS (IDLISTA, IDARTICULO, TIPOLISTA, COSTO, PRECIO1, UTILIDAD, CONIVA, DESDETRIGGER) "
            "SELECT '   3', IDARTICULO, 'V', 50, 100, 100, 0, 1 FROM V_MA_ARTICULOS WHERE IDARTICULO LIKE 'W%'");
    gAumentoConfirmado = true;
    int atendidos = 0;
    QTimer reloj;
    QObject::connect(&reloj, &QTimer::timeout, [&] { ++atendidos; });
    reloj.start(0);
    QLabel progreso;
    double p = 10;

    Eventos::EspaciadoSiempre(true);
    SetPaginasPorSentencia(false);
    QString lista = "3";
    AplicarAumentoBorrador(p, QString(), &progreso, lista, QVariant(0), QString());
    EXPECT_GE(atendidos, 200);
    EXPECT_EQ(db.count("V_MA_PRECIOS", "IDLISTA = '   3' AND PRECIO1 = 110 AND IDARTICULO LIKE 'W%'"), 200);

    // Pages of ten rows, each written by one statement.
    atendidos = 0;
    SetPaginasPorSentencia(true);
    SetFilasPorLote(10);
    lista = "3";
    AplicarAumentoBorrador(p, QString(), &progreso, lista, QVariant(0), QString());
    Eventos::EspaciadoSiempre(false);
    EXPECT_GE(atendidos, 20);
    EXPECT_EQ(db.count("V_MA_PRECIOS", "IDLISTA = '   3' AND PRECIO1 = 121 AND IDARTICULO LIKE 'W%'"), 200);

    atendidos = 0;
    SetFilasPorLote(0);
    Eventos::ReiniciaEspaciado();
    lista = "3";
    AplicarAumentoBorrador(p, QString(), &progreso, lista, QVariant(0), QString());
    EXPECT_GE(atendidos, 1);
    EXPECT_EQ(db.count("V_MA_PRECIOS", "IDLISTA = '   3' AND PRECIO1 = 133.1 AND IDARTICULO LIKE 'W%'"), 200);
    EXPECT_TRUE(TestOperator().messages().isEmpty()) << TestOperator().messages().join(" | ").toStdString();
}

// The program ends in the middle of an increase: the run's record tells which list, what
// percentage and how far it got, and the journal still holds what the point of sale had not
// acknowledged; the next run brings it level and leaves the journal empty.
TEST_F(AumentoDb, AnIncreaseCutShortLeavesItsRecordAndThePendingEntry)
{
    Borrador(false);
    Precio("   1", "D4", 20, 0);
    Articulo("D4", 10, 0);
    gAumentoConfirmado = true;
    EXPECT_EXIT(
        {
            // One row a batch, so that the cut falls between two rows' replications: after the
            // point of sale committed the second row, before its journal entry was dropped.
            SetFilasPorLote(1);
            // Each batch's delivery before the next batch, so that the cut falls in the run.
            ModGruposEmp::Diario::SetEsperaTrasConfirmar(true);
            int escritos = 0;
            ModGruposEmp::SetAlConfirmar([&](const QString&, bool confirmado) {
                if (confirmado && ++escritos == 2) std::_Exit(9);
            });
            double p = 10;
            QString lista = "1";
            AplicarAumentoBorrador(p, "A1,B2,D4", nullptr, lista, QVariant(0), QString());
        },
        ::testing::ExitedWithCode(9), "");
    EXPECT_TRUE(db.scalar("SELECT FIN FROM AUX_CORRIDAS").isNull());
    const int alcanzados = db.scalar("SELECT ALCANZADOS FROM AUX_CORRIDAS").toInt();
    EXPECT_GE(alcanzados, 1);
    EXPECT_LT(alcanzados, 3);
    EXPECT_EQ(db.scalar("SELECT TOTAL FROM AUX_CORRIDAS").toInt(), 3);
    EXPECT_EQ(db.count("AUX_REPLICACION", "DESTINO = 'TPV|1'"), 1);
    const QStringList avisos = CorridaRegistrada::Inconclusas();
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].contains("sobre la lista 1 (" + QLocale().toString(10.0) + " %) no termino: alcanzo "
                                   + QString::number(alcanzados) + " de 3 articulos"))
        << avisos[0].toStdString();
    EXPECT_TRUE(CorridaRegistrada::Inconclusas().isEmpty()) << "told once";

    // Started again, it is finished (the default answer): a run over the articles it lacked, which
    // records its end and closes the cut one; the point of sale acknowledged everything.
    TestOperator().expectMsgBox("Si: se aplica solo a los " + QString::number(3 - alcanzados) + " articulos que le faltan",
                                MsgBoxResult::Yes);
    double p = 10;
    QString lista = "1";
    AplicarAumentoBorrador(p, "A1,B2,D4", nullptr, lista, QVariant(0), QString());
    EXPECT_EQ(db.count("AUX_CORRIDAS", QString("FIN IS NOT NULL AND ALCANZADOS = %1 AND TOTAL = %1").arg(3 - alcanzados)), 1);
    EXPECT_EQ(db.count("AUX_CORRIDAS", "FIN IS NULL AND CERRADA IS NOT NULL"), 1);
    EXPECT_EQ(db.count("AUX_REPLICACION"), 0);
    EXPECT_EQ(db.count("AUX_ERR"), 0);
}

// The same increase started again over a cut one asks first, before anything is written, naming
// how many articles the cut one lacks and how many a new start would raise a second time: finish
// (the default) raises only those it lacked; start anew raises them all, the reached ones a second
// time, as the operator chose, and lets the cut one go; cancel writes nothing. The point of sale
// ends as the main database where a run went.
struct CasoReanuda {
    const char* caso;
    int respuesta;
    int dobles;    // the articles the cut run reached end raised twice
    bool corre;    // a run goes
};

class ReanudaCortada : public AumentoDb, public ::testing::WithParamInterface<CasoReanuda> {};

TEST_P(ReanudaCortada, TheOperatorFinishesStartsAnewOrLeavesTheCutRun)
{
    const CasoReanuda& c = GetParam();
    SCOPED_TRACE(c.caso);
    Borrador(false);
    Articulo("D4", 10, 0);
    Precio("   1", "D4", 20, 0);
    gAumentoConfirmado = true;
    EXPECT_EXIT(
        {
            SetFilasPorLote(1);
            int escritos = 0;
            ModGruposEmp::Diario::SetEsperaTrasConfirmar(true); // each batch's delivery before the next batch
            ModGruposEmp::SetAlConfirmar([&](const QString&, bool confirmado) {
                if (confirmado && ++escritos == 2) std::_Exit(9);
            });
            double p = 10;
            QString lista = "1";
            AplicarAumentoBorrador(p, QString(), nullptr, lista, QVariant(0), QString());
        },
        ::testing::ExitedWithCode(9), "");
    const int alcanzados = db.scalar("SELECT ALCANZADOS FROM AUX_CORRIDAS").toInt();
    ASSERT_GE(alcanzados, 1);
    ASSERT_LT(alcanzados, 3);
    // (The list's four articles in their order: A1 and B2 reached, C3 suspended, D4.)
    TestOperator().expectMsgBox(QString("no termino: alcanzo %1 de 4 articulos.").arg(alcanzados), c.respuesta);
    double p = 10;
    QString lista = "1";
    AplicarAumentoBorrador(p, QString(), nullptr, lista, QVariant(0), QString());
    ASSERT_EQ(TestOperator().messages().size(), 1);
    const QString m = TestOperator().messages()[0];
    EXPECT_TRUE(m.contains(QString("Si: se aplica solo a los %1 articulos que le faltan").arg(4 - alcanzados))) << m.toStdString();
    EXPECT_TRUE(m.contains(QString("No: se inicia de nuevo, y %1 articulos que ya alcanzo se aumentarian por segunda vez")
                               .arg(alcanzados)))
        << m.toStdString();
    EXPECT_EQ(TestOperator().titles()[0], "Proceso sin terminar");
    // Each article once or twice raised, here and at the point of sale.
    const std::pair<const char*, double> precios[] = {{"A1", 10}, {"B2", 130}, {"D4", 20}};
    int una = 0, dos = 0, ninguna = 0;
    for (const auto& [codigo, antes] : precios) {
        const double ahora = Lista("PRECIO1", "   1", codigo).toDouble();
        const QVariant tpv = ValorTpv(QString("SELECT PRECIO1 FROM V_MA_PRECIOS WHERE IDLISTA = '   1' AND IDARTICULO = '%1'").arg(codigo));
        if (c.corre) {
            EXPECT_DOUBLE_EQ(tpv.toDouble(), ahora) << codigo;
        }
        if (std::abs(ahora - antes * 1.1) < 0.001) ++una;
        else if (std::abs(ahora - antes * 1.21) < 0.001) ++dos;
        else if (ahora == antes) ++ninguna;
    }
    EXPECT_EQ(dos, c.dobles ? alcanzados : 0);
    EXPECT_EQ(una, c.corre ? 3 - dos : alcanzados);
    EXPECT_EQ(ninguna, c.corre ? 0 : 3 - alcanzados);
    EXPECT_EQ(db.count("AUX_CORRIDAS"), c.corre ? 2 : 1);
    EXPECT_EQ(db.count("AUX_CORRIDAS", "FIN IS NULL AND CERRADA IS NULL"), c.corre ? 0 : 1) << "the cut run, unless let go";
    EXPECT_DOUBLE_EQ(Lista("PRECIO1", "   1", "C3").toDouble(), 50.0) << "suspended";
    EXPECT_EQ(db.count("AUX_CORRIDAS", QString("FIN IS NOT NULL AND TOTAL = %1 AND ALCANZADOS = %1").arg(c.dobles ? 4 : 4 - alcanzados)),
              int(c.corre));
    // (What the cut run left pending goes with the next send.)
    if (c.corre) {
        EXPECT_EQ(db.count("AUX_REPLICACION"), 0);
    }
}

// A run whose record another station closed while it waited (found gone, its beat stale, and
// finished or started anew there) writes no batch more: it stops with the write lock held and
// nothing of the batch written, and says so once the batch is undone.
TEST_F(AumentoDb, ARunWhoseRecordAnotherStationTookOverWritesNothingMore)
{
    Borrador(false);
    gAumentoConfirmado = true;
    SetFilasPorLote(1);
    bool cerrada = false;
    ModGruposEmp::Diario::SetEsperaTrasConfirmar(true); // each batch's delivery before the next batch
    ModGruposEmp::SetAlConfirmar([&](const QString&, bool confirmado) {
        if (confirmado && !cerrada) {
            cerrada = true;
            db.exec("UPDATE AUX_CORRIDAS SET CERRADA = '2026-12-19T10:00:00', SIGUE = 99");
        }
    });
    TestOperator().expectMsgBox("Otra estacion retomo este aumento de precios");
    double p = 10;
    QString lista = "1";
    AplicarAumentoBorrador(p, QString(), nullptr, lista, QVariant(0), QString());
    ModGruposEmp::SetAlConfirmar({});
    EXPECT_EQ(TestOperator().messages().size(), 1);
    EXPECT_EQ(db.count("V_MA_PRECIOS", "IDLISTA = '   1' AND ((IDARTICULO = 'A1' AND PRECIO1 = 11) OR (IDARTICULO = 'B2' AND "
                                       "PRECIO1 = 143))"),
              1)
        << "the first batch alone";
    EXPECT_EQ(db.count("AUX_CORRIDAS", "FIN IS NULL AND CERRADA IS NOT NULL AND LATIDO IS NULL AND ALCANZADOS = 1"), 1);
}

// A database without the table of the runs' articles (a server whose login may not create it):
// the run keeps its record, which still keeps other runs off its lists and says it finished.
TEST_F(AumentoDb, WithoutTheTableOfTheRunsArticlesTheRunKeepsItsRecord)
{
    Borrador(false);
    db.exec("DROP TABLE AUX_CORRIDAS_ALCANCE");
    gAumentoConfirmado = true;
    double p = 10;
    QString lista = "1";
    AplicarAumentoBorrador(p, QString(), nullptr, lista, QVariant(0), QString());
    EXPECT_TRUE(TestOperator().messages().isEmpty()) << TestOperator().messages().join(" | ").toStdString();
    EXPECT_DOUBLE_EQ(Lista("PRECIO1", "   1", "A1").toDouble(), 11.0);
    EXPECT_EQ(db.count("AUX_CORRIDAS", "FIN IS NOT NULL AND CLAVE = 'LISTA|1' AND ALCANZADOS = TOTAL AND TOTAL > 0"), 1);
}

INSTANTIATE_TEST_SUITE_P(Casos, ReanudaCortada,
                         ::testing::Values(CasoReanuda{"Termina", MsgBoxResult::Yes, false, true},
                                           CasoReanuda{"DeNuevo", MsgBoxResult::No, true, true},
                                           CasoReanuda{"Cancela", MsgBoxResult::Cancel, false, false}));

// One run at a time over the same lists, at any station. A run of another station whose beat is
// of the last few seconds holds its lists (a draft apply holds every list): the increase over them is told so at
// once, once for all the lists checked, asks nothing more and writes nothing. A beat gone stale, a
// run of this station whose process is gone, another list, hold nothing. The record of the run
// that went says finished with every article reached, the suspended one too.
struct CasoOcupada {
    const char* caso;
    bool estaEstacion; // the record is this station's, of a process that is no more
    const char* clave;
    int segundos;        // since its last beat
    bool corre1, corre2; // what runs of lists 1 and 2
};

class CorridaOcupada : public AumentoDb, public ::testing::WithParamInterface<CasoOcupada> {};

TEST_P(CorridaOcupada, AnotherRunOverTheSameListsIsToldOnceAndNothingOfItsListsIsWritten)
{
    const CasoOcupada& c = GetParam();
    SCOPED_TRACE(c.caso);
    Borrador(false);
    ModGlobal::gDB().EjecutaConsultaSQL(
        "INSERT INTO AUX_CORRIDAS (PROCESO, LISTA, TOTAL, ALCANZADOS, INICIO, PC, USUARIO, AVISADO, INSTANCIA, CLAVE, LATIDO) "
        "VALUES ('BORRADOR', NULL, 50, 7, GETDATE(), ?, 'LUIS', 0, ?, ?, DATEADD(second, ?, GETDATE()))",
        {c.estaEstacion ? ExtSistema().NombreEquipo() : QString("CAJA 2"),
         QUuid::createUuid().toString(QUuid::Id128), QString(c.clave), -c.segundos});
    frmAumentoBorradorPrecios f(&grilla);
    f.Form_Load();
    Marca(f.lstListas, {"L-1", "L-2"});
    f.txtAumento->setText("10");
    if (!c.corre1) TestOperator().expectMsgBox("esta en curso en la estacion CAJA 2 (usuario LUIS): no se inicio nada");
    if (c.corre1 || c.corre2) TestOperator().expectMsgBox("Esta por aplicar una variaci", MsgBoxResult::Yes);
    QTest::mouseClick(f.cmdAplicar, Qt::LeftButton);
    EXPECT_EQ(TestOperator().messages().size(), int(!c.corre1) + int(c.corre1 || c.corre2));
    EXPECT_DOUBLE_EQ(Lista("PRECIO1", "   1", "A1").toDouble(), c.corre1 ? 11.0 : 10.0);
    EXPECT_DOUBLE_EQ(Lista("PRECIO1", "   2", "A1").toDouble(), c.corre2 ? 22.0 : 20.0);
    // Nor anything new at the point of sale (the run of list 2 sends the article's rows as they are).
    const QVariant tpv = ValorTpv("SELECT PRECIO1 FROM V_MA_PRECIOS WHERE IDARTICULO = 'A1' AND IDLISTA = '   1'");
    if (c.corre1) EXPECT_DOUBLE_EQ(tpv.toDouble(), 11.0);
    else EXPECT_TRUE(tpv.isNull() || tpv.toDouble() == 10.0) << tpv.toString().toStdString();
    // The other record as it was; one record for each run that went, finished, with every article
    // (list 2 holds A1 alone).
    EXPECT_EQ(db.count("AUX_CORRIDAS", "PROCESO = 'BORRADOR' AND FIN IS NULL AND ALCANZADOS = 7 AND LATIDO IS NOT NULL"), 1);
    EXPECT_EQ(db.count("AUX_CORRIDAS", "PROCESO = 'AUMENTO'"), int(c.corre1) + int(c.corre2));
    EXPECT_EQ(db.count("AUX_CORRIDAS", "PROCESO = 'AUMENTO' AND FIN IS NOT NULL AND LATIDO IS NULL AND "
                                       "((LISTA LIKE '%1' AND TOTAL = 3 AND ALCANZADOS = 3) OR (LISTA LIKE '%2' AND TOTAL = 1 "
                                       "AND ALCANZADOS = 1))"),
              int(c.corre1) + int(c.corre2));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, CorridaOcupada,
    ::testing::Values(CasoOcupada{"OtraEstacionSobreLaLista1", false, "LISTA|1", 2, false, true},
                      CasoOcupada{"OtraEstacionAplicaElBorrador", false, "*", 2, false, false},
                      CasoOcupada{"LatidoVencido", false, "LISTA|1", 600, true, true},
                      CasoOcupada{"OtraLista", false, "LISTA|3", 10, true, true},
                      CasoOcupada{"ProcesoTerminadoDeEstaEstacion", true, "*", 10, true, true}));

} // namespace

} // namespace test_aumento
