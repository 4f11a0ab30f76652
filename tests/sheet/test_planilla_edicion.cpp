// The sheet as an editor, on the demo database (the generator's catalogue) with three point-of-sale
// files beside it.
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <QKeyEvent>
#include <QScreen>
#include <QPixmap>
#include <QGuiApplication>

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "CajasReales.h"
#include "articles/rules/CostoArticulo.h"
#include "EnPantalla.h"
#include "TextosImporte.h"
#include "ModFormato.h"
#include "HojaFixture.h"
#include "articles/retail/ArticuloSuper.h"
#include "articles/retail/FrmMA_ArticulosSuper.h"
#include "articles/standard/frmMA_Articulos.h"
#include "BusquedaCodigo.h"
#include "CfgMasUsadas.h"
#include "Currency.h"
#include "MoneyRange.h"
#include "ConexionesRemotas.h"
#include "DB_Dll.h"
#include "Dll_Display.h"
#include "ExtForm.h"
#include "ExtUtil.h"
#include "Frm_PlanillaEdt.h"
#include "FrmMsgBox.h"
#include "FrmBorradorPrecios.h"
#include "FrmPreciosVenta.h"
#include "frmAumentoBorradorPrecios.h"
#include "articles/variants/frmArtTalles.h"
#include "KxDbGrid.h"
#include "KxFlexGrid.h"
#include "articles/window/ModAbrirArticulo.h"
#include "ModConfiguracion.h"
#include "ModGlobal.h"
#include "replication/ModGruposEmp.h"
#include "PlanillaEdicion.h"
#include "ProgramError.h"
#include "ScriptedOperator.h"
#include "SqliteProvider.h"
#include "TestDb.h"

namespace test_planilla_edicion {

using namespace PlanillaEdicion;
using namespace hoja_demo;

namespace {

const QStringList kClases = {"Lista", "Mayorista", "Minorista", "Oferta", "Distribuidor", "Web", "Compulsa", "Especial"};

Currency M(const char* t) { return Currency::fromString(QString::fromLatin1(t)); }

// ---- rules without a window ---------------------------------------------------------------------------

TEST(PlanillaEdicionReglas, ColumnKindsByTitle)
{
    struct Caso {
        const char* titulo;
        bool retail;
        int claseVenta;
        TipoColumna tipo;
        const char* columna;
    };
    const Caso casos[] = {
        {"costo", false, 3, TipoColumna::Numerico, "costo"},
        {" Minorista ", false, 3, TipoColumna::Clase, "PRECIO3"},
        {"ESPECIAL", true, 0, TipoColumna::Clase, "PRECIO8"},
        {"Utilidad", false, 3, TipoColumna::Numerico, "Utilidad"},
        {"Utilidad", true, 3, TipoColumna::RechazoA, "Utilidad"},
        {"Utilidad", false, 0, TipoColumna::RechazoA, "Utilidad"},
        {"Descripcion", false, 3, TipoColumna::Texto, "Descripcion"},
        {"Ubicacion_Habitual", false, 3, TipoColumna::Texto, "Ubicacion_Habitual"},
        {"IDARTICULO", false, 3, TipoColumna::NoEditable, ""},
        {"Exento", false, 3, TipoColumna::Bandera, "Exento"},
        {"CantOf2", false, 3, TipoColumna::RechazoB, "CantOf2"},
        {"Dto1", false, 3, TipoColumna::RechazoA, "Dto1"},
        {"1    GENERAL*", false, 3, TipoColumna::RechazoA, "1    GENERAL*"},
    };
    for (const Caso& c : casos) {
        const Columna r = ClasificaColumna(c.titulo, kClases, c.retail, c.claseVenta);
        EXPECT_EQ(r.tipo, c.tipo) << c.titulo;
        EXPECT_EQ(r.nombre, QString::fromLatin1(c.columna)) << c.titulo;
    }
    EXPECT_EQ(MensajeA("Rubro"), "No se puede Actualizar el campo Rubro");
    EXPECT_TRUE(EsColumnaPanelCosto("precio3"));
    EXPECT_FALSE(EsColumnaPanelCosto("PRECIO4"));
    EXPECT_EQ(LargoCodigo("ud_cpra"), 4);
    EXPECT_EQ(LargoCodigo("CodigoBarra3"), 25);
    EXPECT_EQ(LargoCodigo("Descripcion"), 0);
    // The retail form's fields of the cost columns.
    EXPECT_EQ(CampoRetail("Costo", kClases), 10);
    EXPECT_EQ(CampoRetail("Lista", kClases), 10);
    EXPECT_EQ(CampoRetail("PRECIO2", kClases), 11);
    EXPECT_EQ(CampoRetail("Minorista", kClases), CampoPorcSeguro);
    EXPECT_EQ(CampoRetail("Dto8", kClases), 14);
    EXPECT_EQ(CampoRetail("Rec3", kClases), 52);
    EXPECT_EQ(CampoRetail("Descripcion", kClases), -1);
}

TEST(PlanillaEdicionReglas, FlagsAndRuleGroups)
{
    for (const char* v : {"si", "VERDADERO", "1", "true"}) EXPECT_EQ(ValorBooleano(v), "True") << v;
    for (const char* v : {"no", "falso", "0"}) EXPECT_EQ(ValorBooleano(v), "False") << v;
    for (const char* v : {"2", "S", ""}) EXPECT_TRUE(ValorBooleano(v).isEmpty()) << v;
    EXPECT_EQ(ReglaDe("familiahasta", kClases), Regla::Familia);
    EXPECT_EQ(ReglaDe("FamiliaDesde", kClases), Regla::CopiaHasta);
    EXPECT_EQ(CampoHasta("FamiliaDesde"), "FamiliaHasta");
    EXPECT_EQ(ReglaDe("Mayorista", kClases), Regla::Numero);
    EXPECT_EQ(ReglaDe("DESCRIPCION", kClases), Regla::Ninguna);
    EXPECT_EQ(TagColumna("ud_tte"), "UnidadMedida");
    EXPECT_EQ(TagColumna("Descripcion"), "");
    EXPECT_TRUE(EsColumnaBloqueadaRetail("Mayorista", kClases));
    EXPECT_FALSE(EsColumnaBloqueadaRetail("Lista", kClases));
    EXPECT_TRUE(ExcluidaDeRelectura(" utilidad 1"));
    EXPECT_TRUE(ExcluidaDeRelectura("1    GENERAL*"));
    EXPECT_FALSE(ExcluidaDeRelectura("Descripcion"));
}

TEST(PlanillaEdicionReglas, CostRebuiltFromThePanel)
{
    PanelCosto p;
    p.claseLista = 1;
    p.precios[1] = M("1000");
    p.precios[2] = M("12.5");
    p.precios[3] = M("7");
    p.impuestos = M("50");
    p.dtos[1] = M("10");
    p.dtos[4] = M("20");
    p.recs[1] = M("5");
    Correccion c = CorrigeCosto(p);
    EXPECT_EQ(c.costo, M("917.25"));
    EXPECT_EQ(c.seguro, M("7"));
    // Insurance from its percentage, to two decimals.
    p.porcSeguro = M("1.5");
    c = CorrigeCosto(p);
    EXPECT_EQ(c.seguro, M("13.47"));
    EXPECT_EQ(c.costo, M("923.72"));
    // Discounts 4 to 6 in force.
    p.porcSeguro = Currency();
    p.periodo = true;
    EXPECT_EQ(CorrigeCosto(p).costo, M("737.70")); // 855 - 20 % = 684 + 5 % = 718.2 + 19.5
    // List class 2: the list price is precio2, which is also added as freight.
    p.periodo = false;
    p.claseLista = 2;
    // 12.5 - 50 = -37.5, the discount and the surcharge apply to it as well: -35.4375 + 12.5 + 7.
    EXPECT_EQ(CorrigeCosto(p).costo, M("-15.94"));
    // List class 0: precio1 in, the cost out in entry 0.
    p.claseLista = 0;
    EXPECT_EQ(CorrigeCosto(p).costo, M("917.25"));
}

TEST(PlanillaEdicionReglas, FillConfirmationText)
{
    EXPECT_EQ(TextoConfirmaCompletar(3, "Costo", "12"),
              "MUY IMPORTANTE...\r\nEsta opcion copia el contenido el primer campo seleccionado, al resto de los campos "
              "seleccionados\r\n\r\nSeleccionados: 3\r\nCampo: Costo\r\n Nuevo valor: 12\r\n\r\n-Esta seguro de Continuar...?");
}

// ---- the window on the demo database ----------------------------------------------------------------------

TEST_F(EdicionDemo, StandardEditionWritesTheArticleRepricesTheSaleClassAndReplicatesAfter)
{
    db->exec("UPDATE V_MA_ARTICULOS SET UTILIDAD = 30 WHERE ID = 1");
    const QString lista1 = " FROM V_MA_PRECIOS WHERE IDARTICULO = '" + Cod(1) + "' AND IDLISTA = '   1'";
    const double costoLista = Num("SELECT COSTO" + lista1), precioLista = Num("SELECT PRECIO3" + lista1);
    Abre();
    ASSERT_EQ(Fila(1), 1);

    Edita(1, "Descripcion", "Yerba suave 1 kg");
    EXPECT_EQ(db->scalar("SELECT DESCRIPCION FROM V_MA_ARTICULOS WHERE ID = 1").toString(), "Yerba suave 1 kg");
    EXPECT_EQ(db->scalar("SELECT USUARIO FROM V_MA_ARTICULOS WHERE ID = 1").toString(), "ADMIN");
    EXPECT_EQ(Celda(1, "Descripcion"), "Yerba suave 1 kg");

    Edita(1, "Costo", "150");
    EXPECT_DOUBLE_EQ(Num("SELECT COSTO FROM V_MA_ARTICULOS WHERE ID = 1"), 150);
    EXPECT_FALSE(db->scalar("SELECT FHULTIMOCOSTO FROM V_MA_ARTICULOS WHERE ID = 1").isNull());
    // The sale class (3) follows the new cost with the stored mark-up.
    EXPECT_DOUBLE_EQ(Num("SELECT PRECIO3 FROM V_MA_ARTICULOS WHERE ID = 1"), 195);
    EXPECT_EQ(Celda(1, "Costo"), EnPantalla("150.00")); // as typed, with the configured decimals
    EXPECT_EQ(Celda(1, "Minorista"), EnPantalla("195.00"));

    Edita(1, "Minorista", "200");
    EXPECT_DOUBLE_EQ(Num("SELECT PRECIO3 FROM V_MA_ARTICULOS WHERE ID = 1"), 200);
    EXPECT_DOUBLE_EQ(Num("SELECT UTILIDAD FROM V_MA_ARTICULOS WHERE ID = 1"), 33.33);
    EXPECT_EQ(Celda(1, "Utilidad"), EnPantalla("33.33"));
    // The sale lists hold the article's cost; their prices are not the sheet's business outside
    // the retail edition.
    EXPECT_DOUBLE_EQ(Num("SELECT COSTO" + lista1), 150);
    EXPECT_NE(costoLista, 150);
    EXPECT_DOUBLE_EQ(Num("SELECT PRECIO3" + lista1), precioLista);

    // Every point of sale holds the article as it ended, the re-priced class included.
    for (const QString& n : kPuntosVenta) {
        const QString w = " FROM V_MA_ARTICULOS WHERE IDARTICULO = '" + Cod(1) + "'";
        EXPECT_EQ(Destino(n, "SELECT DESCRIPCION" + w).toString(), "Yerba suave 1 kg") << qPrintable(n);
        EXPECT_DOUBLE_EQ(Destino(n, "SELECT COSTO" + w).toDouble(), 150) << qPrintable(n);
        EXPECT_DOUBLE_EQ(Destino(n, "SELECT PRECIO3" + w).toDouble(), 200) << qPrintable(n);
        EXPECT_DOUBLE_EQ(Destino(n, "SELECT UTILIDAD" + w).toDouble(), 33.33) << qPrintable(n);
    }
    // Enter moved on to the next column each time.
    EXPECT_EQ(g()->Col(), f->ColId("Minorista") + 1);
}

// A cell edit with three points of sale lands here and at each of them, the cost's sale lists
// with it (its ready statement goes with the writes). What it sends each database is a
// benchmark's figure (bench_celda).
TEST_F(EdicionDemo, ACellEditLandsHereAndAtEachPointOfSale)
{
    Abre();
    struct Caso {
        const char* titulo;
        const char* antes;
        const char* valor;
    };
    const Caso casos[] = {
        {"Descripcion", "Yerba 1 kg", "Yerba suave 1 kg"}, {"Costo", "150", "151"}, {"Minorista", "200", "201"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.titulo);
        Edita(1, c.titulo, c.antes);
        Edita(1, c.titulo, c.valor);
        ModGruposEmp::EsperaEnvio();
        EXPECT_EQ(f->UltimaEscritura, Frm_PlanillaEdt::Escritura::Escrita);
    }
    for (const QString& n : kPuntosVenta) {
        const QString w = " FROM V_MA_ARTICULOS WHERE IDARTICULO = '" + Cod(1) + "'";
        EXPECT_EQ(Destino(n, "SELECT DESCRIPCION" + w).toString(), "Yerba suave 1 kg") << qPrintable(n);
        EXPECT_EQ(Destino(n, "SELECT COSTO" + w).toDouble(), 151) << qPrintable(n);
        EXPECT_EQ(Destino(n, "SELECT PRECIO3" + w).toDouble(), 201) << qPrintable(n);
        EXPECT_EQ(Destino(n, "SELECT COUNT(*) FROM V_MA_PRECIOS WHERE IDARTICULO = '" + Cod(1) + "' AND TIPOLISTA = 'V' AND COSTO <> 151")
                      .toInt(),
                  0)
            << qPrintable(n);
    }
    EXPECT_TRUE(TestOperator().messages().isEmpty()) << qPrintable(TestOperator().messages().join(" / "));
}

// A cell edit sends each point of sale what it changed: a column the point of sale holds as its
// own stays so, and the article's row is written once there and here (one price history row each).
TEST_F(EdicionDemo, ACellEditSendsWhatItChangedAndRecordsAPriceOnce)
{
    Abre();
    const QString w = " FROM V_MA_ARTICULOS WHERE IDARTICULO = '" + Cod(1) + "'";
    // The points of sale hold the article once it was first sent them.
    Edita(1, "Descripcion", "Yerba 1 kg");
    ASSERT_EQ(Destino("TPV1", "SELECT COUNT(*)" + w).toInt(), 1);
    Sqlite(Ruta("TPV1")).exec("UPDATE V_MA_ARTICULOS SET RUTAIMAGEN = 'local.jpg' WHERE IDARTICULO = '" + Cod(1) + "'");
    auto historia = [&](const QString& base) {
        const QString sql = "SELECT COUNT(*) FROM V_MV_PRECIOSHIS WHERE IDARTICULO = '" + Cod(1) + "'";
        return base.isEmpty() ? db->scalar(sql).toInt() : Destino(base, sql).toInt();
    };
    struct Caso {
        const char* titulo;
        const char* valor;
        int historias; // the price history rows the edit adds at each database
    };
    const Caso casos[] = {{"Descripcion", "Yerba suave 1 kg", 0}, {"Costo", "152", 1}, {"Minorista", "203", 1}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.titulo);
        QMap<QString, int> antes{{QString(), historia(QString())}};
        for (const QString& n : kPuntosVenta) antes[n] = historia(n);
        Edita(1, c.titulo, c.valor);
        ModGruposEmp::EsperaEnvio();
        ASSERT_EQ(f->UltimaEscritura, Frm_PlanillaEdt::Escritura::Escrita);
        for (auto it = antes.cbegin(); it != antes.cend(); ++it)
            EXPECT_EQ(historia(it.key()), it.value() + c.historias) << qPrintable(it.key());
    }
    for (const QString& n : kPuntosVenta) {
        EXPECT_EQ(Destino(n, "SELECT DESCRIPCION" + w).toString(), "Yerba suave 1 kg") << qPrintable(n);
        EXPECT_EQ(Destino(n, "SELECT COSTO" + w).toDouble(), 152) << qPrintable(n);
        EXPECT_EQ(Destino(n, "SELECT PRECIO3" + w).toDouble(), 203) << qPrintable(n);
        EXPECT_EQ(Destino(n, "SELECT UTILIDAD" + w), db->scalar("SELECT UTILIDAD" + w)) << qPrintable(n);
        EXPECT_EQ(Destino(n, "SELECT FHULTIMOCOSTO" + w), db->scalar("SELECT FHULTIMOCOSTO" + w)) << qPrintable(n);
    }
    EXPECT_EQ(Destino("TPV1", "SELECT RUTAIMAGEN" + w).toString(), "local.jpg");
    EXPECT_TRUE(TestOperator().messages().isEmpty()) << qPrintable(TestOperator().messages().join(" / "));
}

// The points of sale an edit is journalled for are the ones listed when it commits: another
// station's change of the list (a point of sale excepted from the articles, then taken back, one
// added) reaches the next edit here.
TEST_F(EdicionDemo, TheNextEditFollowsThePointsOfSaleAnotherStationChanged)
{
    Abre();
    const QString w = " FROM V_MA_ARTICULOS WHERE IDARTICULO = '" + Cod(1) + "'";
    Edita(1, "Descripcion", "Yerba 1 kg");
    ASSERT_EQ(Destino("TPV2", "SELECT DESCRIPCION" + w).toString(), "Yerba 1 kg");
    db->exec("UPDATE V_TA_TPV SET OL_ExceptoArticulos = 1 WHERE CODIGO = '   2'");
    Edita(1, "Descripcion", "Yerba 2 kg");
    EXPECT_EQ(Destino("TPV1", "SELECT DESCRIPCION" + w).toString(), "Yerba 2 kg");
    EXPECT_EQ(Destino("TPV2", "SELECT DESCRIPCION" + w).toString(), "Yerba 1 kg");
    db->exec("UPDATE V_TA_TPV SET OL_ExceptoArticulos = 0 WHERE CODIGO = '   2'");
    // A new one lacks the article: it takes it whole.
    ASSERT_TRUE(QFile::copy(plantillas().vacia, Ruta("TPV4")));
    db->exec("INSERT INTO V_TA_TPV (CODIGO, Descripcion, Server, Dbname, Usuario) VALUES ('   4', 'Local 4', '#SQLITE', 'TPV4', 'u')");
    Edita(1, "Descripcion", "Yerba 3 kg");
    for (const QString& n : kPuntosVenta + QStringList{"TPV4"})
        EXPECT_EQ(Destino(n, "SELECT DESCRIPCION" + w).toString(), "Yerba 3 kg") << qPrintable(n);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM AUX_REPLICACION").toInt(), 0);
    EXPECT_TRUE(TestOperator().messages().isEmpty()) << qPrintable(TestOperator().messages().join(" / "));
}

TEST_F(EdicionDemo, RetailWithDraftSendsCostPanelEditsThroughTheRetailForm)
{
    Cfg("Retail", "SI");
    Cfg("PreciosArticulosPorBorrador", "SI");
    Abre();

    // A description is still the sheet's own write, replicated.
    Edita(2, "Descripcion", "Aceite de oliva");
    EXPECT_EQ(db->scalar("SELECT DESCRIPCION FROM V_MA_ARTICULOS WHERE ID = 2").toString(), "Aceite de oliva");
    const QString w = " FROM V_MA_ARTICULOS WHERE IDARTICULO = '" + Cod(2) + "'";
    for (const QString& n : kPuntosVenta) EXPECT_EQ(Destino(n, "SELECT DESCRIPCION" + w).toString(), "Aceite de oliva");
    const double costo = Num("SELECT COSTO" + w), precio1 = Num("SELECT PRECIO1" + w), precio3 = Num("SELECT PRECIO3" + w);
    const QString celdaCosto = Celda(2, "Costo");

    // The cost goes to the retail form's first price field, the form loaded hidden with the draft on.
    Edita(2, "Costo", "150");
    ArticuloSuper& a = ArticuloSuper::Global();
    EXPECT_TRUE(a.pLlamadaInterna);
    EXPECT_TRUE(a.pBorrador);
    EXPECT_TRUE(Articulos::gBorrador);
    EXPECT_FALSE(a.ChkLimpiarVisible);
    EXPECT_EQ(Articulos::gCod.trimmed(), "2");
    EXPECT_EQ(a.TxtFields[0].Texto.trimmed(), "2");
    EXPECT_EQ(a.TxtFields[10].DataField.toLower(), "precio1");
    EXPECT_EQ(gExtUtil().ValorCurrency(a.TxtFields[10].Texto), Currency::fromInt(150)); // as the form shows it
    const bool grabo = a.pAceptar && !a.mErrorGrabacion;
    // What the form holds for the next edit: the staged list price, the article's own untouched.
    const QString b = " FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO = '" + Cod(2) + "' AND TIPOLISTA = 'B'";
    const double cargado = Num("SELECT PRECIO1" + b);
    EXPECT_DOUBLE_EQ(cargado, 150);
    EXPECT_DOUBLE_EQ(Num("SELECT PRECIO1" + w), precio1);

    // The class-3 price: the insurance percentage that turns the loaded precio1 into the amount.
    Edita(2, "Minorista", "15");
    EXPECT_EQ(a.TxtFields[CampoPorcSeguro].DataField.toLower(), "porcseguro");
    EXPECT_NEAR(gExtUtil().ValorCurrency(a.TxtFields[CampoPorcSeguro].Texto).toDouble(), 100.0 * 15 / cargado, 0.005);

    // The write is the form's save, which also owns the replication; the sheet neither refreshes the
    // row nor replicates. In draft mode the form stages the article's own prices as its draft row,
    // both edits in it, and the article stays as it was here and at every point of sale.
    ASSERT_TRUE(grabo && a.pAceptar && !a.mErrorGrabacion) << TestOperator().messages().join("|").toStdString();
    EXPECT_EQ(f->UltimaEscritura, Frm_PlanillaEdt::Escritura::Formulario);
    EXPECT_EQ(Celda(2, "Minorista"), EnPantalla("15.00")); // as typed, with the configured decimals
    EXPECT_DOUBLE_EQ(Num("SELECT PRECIO1" + b), 150);
    EXPECT_NEAR(Num("SELECT PORCSEGURO" + b), 100.0 * 15 / cargado, 0.005);
    EXPECT_EQ(db->scalar("SELECT COUNT(*)" + b).toInt(), 1);
    EXPECT_NE(Num("SELECT COSTO" + b), costo);
    for (const QString& n : QStringList{""} + kPuntosVenta) {
        auto valor = [&](const QString& sql) { return n.isEmpty() ? Num(sql) : Destino(n, sql).toDouble(); };
        EXPECT_DOUBLE_EQ(valor("SELECT COSTO" + w), costo) << qPrintable(n);
        EXPECT_DOUBLE_EQ(valor("SELECT PRECIO1" + w), precio1) << qPrintable(n);
        EXPECT_DOUBLE_EQ(valor("SELECT PRECIO3" + w), precio3) << qPrintable(n);
    }
    Q_UNUSED(celdaCosto);
}

// The demo's sale lists price the article by their mark-ups ("RespetarMKUP"): a cost typed in the
// sheet re-prices the lists in the retail form, whose save stages them in the price draft and
// leaves the lists themselves as they were.
TEST_F(EdicionDemo, RetailDraftCostEditLandsInThePriceDraftThroughTheForm)
{
    Cfg("Retail", "SI");
    Cfg("PreciosArticulosPorBorrador", "SI");
    Cfg("RespetarMKUP", "SI");
    Cfg("ClasePrecioSugerido", "5");
    db->exec("UPDATE V_MA_PRECIOS SET UTILIDAD = 40, CONIVA = 0 WHERE IDARTICULO = '" + Cod(2) + "' AND TIPOLISTA = 'V'");
    db->exec("DELETE FROM V_MA_PRECIOS_BORRADOR");
    const QString lista = " FROM V_MA_PRECIOS WHERE IDARTICULO = '" + Cod(2) + "' AND IDLISTA = '   3'";
    const double antes = Num("SELECT PRECIO3" + lista);
    Abre();
    Edita(2, "Costo", "150");
    ArticuloSuper& a = ArticuloSuper::Global();
    ASSERT_TRUE(a.pBorrador);
    ASSERT_FALSE(a.mErrorGrabacion) << TestOperator().messages().join("|").toStdString();
    EXPECT_EQ(f->UltimaEscritura, Frm_PlanillaEdt::Escritura::Formulario);
    const QString costo = a.Texto("Costo");
    // The list WEB (no group) is staged with its sale class priced from the new cost and its mark-up.
    const QString w = " FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO = '" + Cod(2) + "' AND TRIM(IDLISTA) = '3'";
    ASSERT_EQ(db->scalar("SELECT COUNT(*)" + w).toInt(), 1);
    EXPECT_EQ(db->scalar("SELECT TIPOLISTA" + w).toString(), "V");
    EXPECT_EQ(db->scalar("SELECT USUARIO" + w).toString(), "ADMIN");
    EXPECT_NEAR(Num("SELECT PRECIO3" + w), gExtUtil().ValorCurrency(costo).toDouble() * 1.4, 0.01);
    EXPECT_DOUBLE_EQ(Num("SELECT PRECIO3" + lista), antes);
}

TEST_F(EdicionDemo, RetailCostCorrectionGivesTheSaleListsTheCostAndReplicatesThem)
{
    Cfg("Retail", "SI");
    db->exec("UPDATE V_MA_ARTICULOS SET PRECIO1 = 900, PRECIO2 = 12.5, PRECIO3 = 7, IMPUESTOS = 50, DTO1 = 10, DTO4 = 20, "
             "REC1 = 5, PORCSEGURO = 0, FHDTODESDE = NULL, FHDTOHASTA = NULL WHERE ID = 3");
    db->exec("UPDATE V_MA_PRECIOS SET UTILIDAD = 30, CONIVA = 0 WHERE IDARTICULO = '" + Cod(3) + "' AND IDLISTA = '   1'");
    db->exec("UPDATE V_MA_PRECIOS SET UTILIDAD = 10, CONIVA = 1 WHERE IDARTICULO = '" + Cod(3) + "' AND IDLISTA = '   2'");
    // Article 4: the same panel with discounts 4 to 6 in force today.
    db->exec("UPDATE V_MA_ARTICULOS SET PRECIO2 = 12.5, PRECIO3 = 7, IMPUESTOS = 50, DTO1 = 10, DTO4 = 20, REC1 = 5, "
             "PORCSEGURO = 0, FHDTODESDE = datetime('now', '-1 day'), FHDTOHASTA = datetime('now', '+1 day') WHERE ID = 4");
    const double costoCompras =
        Num("SELECT COSTO FROM V_MA_PRECIOS WHERE IDARTICULO = '" + Cod(3) + "' AND TIPOLISTA = 'C'");
    const QString w = " FROM V_MA_PRECIOS WHERE IDARTICULO = '" + Cod(3) + "' AND TIPOLISTA = 'V' AND IDLISTA = ";
    const QString precios = "SELECT group_concat(PRECIO3 || '|' || PRECIO4, ' ')" + w.left(w.indexOf(" AND IDLISTA"));
    const QString antes = db->scalar(precios).toString();
    Abre();
    Edita(4, "Costo", "1000");
    EXPECT_DOUBLE_EQ(Num("SELECT COSTO FROM V_MA_ARTICULOS WHERE ID = 4"), 737.7);
    EXPECT_EQ(Celda(4, "Costo"), EnPantalla("737.70"));
    Edita(3, "Costo", "1000");
    // The typed cost is the supplier list price (class 1); the cost is rebuilt from the panel.
    EXPECT_DOUBLE_EQ(Num("SELECT PRECIO1 FROM V_MA_ARTICULOS WHERE ID = 3"), 1000);
    EXPECT_DOUBLE_EQ(Num("SELECT COSTO FROM V_MA_ARTICULOS WHERE ID = 3"), 917.25);
    EXPECT_EQ(Celda(3, "Costo"), EnPantalla("917.25"));
    EXPECT_DOUBLE_EQ(Num("SELECT COSTO" + w + "'   1'"), 917.25);
    // The lists keep their prices (the lists do not respect their mark-ups here); each one's margin
    // is worked again over the new cost by the lists' rule, list 2's without the VAT it includes.
    EXPECT_EQ(db->scalar(precios).toString(), antes);
    const Currency tasa = Currency::fromString(db->scalar("SELECT TASAIVA FROM V_MA_ARTICULOS WHERE ID = 3").toString());
    for (const auto& [lista, conIva] : {std::pair{"'   1'", false}, std::pair{"'   2'", true}}) {
        const Currency precio = Currency::fromString(db->scalar("SELECT PRECIO3" + w + lista).toString());
        EXPECT_EQ(Currency::fromString(db->scalar("SELECT UTILIDAD" + w + lista).toString()),
                  CostoArticulo::MargenLista(CostoArticulo::ConClaseVenta(3, 2), precio, Currency::fromString("917.25"), conIva, tasa, false))
            << lista;
    }
    // The purchase list takes the new cost too.
    EXPECT_NE(costoCompras, 917.25);
    EXPECT_DOUBLE_EQ(Num("SELECT COSTO FROM V_MA_PRECIOS WHERE IDARTICULO = '" + Cod(3) + "' AND TIPOLISTA = 'C'"), 917.25);
    for (const QString& n : kPuntosVenta) {
        EXPECT_DOUBLE_EQ(Destino(n, "SELECT COSTO FROM V_MA_ARTICULOS WHERE IDARTICULO = '" + Cod(3) + "'").toDouble(), 917.25)
            << qPrintable(n);
        EXPECT_EQ(Destino(n, precios).toString(), antes) << qPrintable(n);
        EXPECT_DOUBLE_EQ(Destino(n, "SELECT COSTO" + w + "'   2'").toDouble(), 917.25) << qPrintable(n);
        EXPECT_DOUBLE_EQ(Destino(n, "SELECT COSTO FROM V_MA_PRECIOS WHERE IDARTICULO = '" + Cod(3) + "' AND TIPOLISTA = 'C'")
                             .toDouble(),
                         917.25)
            << qPrintable(n);
    }
}

TEST_F(EdicionDemo, BadValuesAreRefusedWithTheirMessageAndChangeNothing)
{
    ModCfgMasUsadas::gValidaCodigoBarra = true;
    Abre();
    ModCfgMasUsadas::gValidaCodigoBarra = true;
    struct Caso {
        const char* columna;
        const char* valor;
        const char* mensaje;
    };
    const Caso casos[] = {
        // A number's refusal names the column (its first line; what the column takes follows).
        {"Costo", "12a", "Costo: «12a» no es un número."},
        {"Minorista", "x", "Minorista: «x» no es un número."},
        {"DTO7", "diez", "DTO7: «diez» no es un número."},
        {"PuntoPedido", "1-2", "PuntoPedido: «1-2» no es un número."},
        {"Costo", "-50", "Costo: «-50» es negativo y no admite valores negativos."},
        {"IdUnidad", "ZZ", "El código ingresado no pertenece a una unidad de medida informada."},
        {"IdRubro", "99", "El código ingresado no pertenece a un rubro informado."},
        {"IdTipo", "99", "El código ingresado no pertenece a una marca de artículo informada."},
        {"IdFamilia", "99", "El código ingresado no pertenece a una familia informada."},
        {"IdPercepcion", "9", "El código ingresado no pertenece a una percepción informada."},
        {"Moneda", "9", "El código ingresado no pertenece a una moneda informada."},
        {"PoliticaPrecios", "ZZ", "El código ingresado no pertenece a una politica de precios."},
        {"CuentaProveedor", "NOPE", "La cuenta proveedor ingresada no es válida."},
        {"CuentaContable", "NOPE", "El valor ingresado no pertenece a una cuenta contable informada."},
        {"Exento", "2", "Valor ingresado no permitido.\r\nValores permitidos de afirmación: True - 1 - Verdadero - Si\r\n"
                        "Valores permitidos de negación: False - Falso - 0 - No"},
        {"CodigoBarra", "12345", "El Código de barra ingresado no es válido."},
        // Accepted by the validation, refused by the write-back.
        {"Rubro", "X", "No se puede Actualizar el campo Rubro"},
    };
    const QString antes = db->fila(5);
    for (const Caso& c : casos) {
        TestOperator().clear();
        TestOperator().answerMsgBox(1);
        const QString celda = Celda(5, c.columna);
        Edita(5, c.columna, QString::fromUtf8(c.valor));
        ASSERT_EQ(TestOperator().messages().size(), 1u) << c.columna;
        EXPECT_EQ(TestOperator().messages()[0].section(QStringLiteral("\nAdmite "), 0, 0), QString::fromUtf8(c.mensaje))
            << c.columna;
        EXPECT_EQ(db->fila(5), antes) << c.columna;
        // On screen too the stored value stays.
        EXPECT_EQ(Celda(5, c.columna), celda) << c.columna;
        EXPECT_EQ(f->EditorCelda->text(), celda) << c.columna;
    }
    // The code column is never written either.
    TestOperator().clear();
    int a = 32;
    g()->setRow(Fila(5));
    g()->setCol(f->ColId("IdArticulo"));
    f->KxDbGrid1_MSFlexGridKeyPress(a);
    EXPECT_TRUE(f->EditorCelda->isHidden());
    EXPECT_EQ(db->fila(5), antes);
    for (const QString& n : kPuntosVenta)
        EXPECT_EQ(Destino(n, "SELECT COUNT(*) FROM V_MA_ARTICULOS").toInt(), 0) << qPrintable(n);
}

TEST_F(EdicionDemo, FlagsAndCodesAreNormalisedBeforeTheWrite)
{
    Abre();
    Edita(4, "Exento", "si");
    EXPECT_EQ(db->scalar("SELECT EXENTO FROM V_MA_ARTICULOS WHERE ID = 4").toInt(), 1);
    Edita(4, "IdRubro", "3");
    EXPECT_EQ(db->scalar("SELECT IDRUBRO FROM V_MA_ARTICULOS WHERE ID = 4").toString(), "   3");
    Edita(4, "Notas", "");
    EXPECT_TRUE(db->scalar("SELECT NOTAS FROM V_MA_ARTICULOS WHERE ID = 4").isNull());
    Edita(4, "PuntoPedido", "");
    EXPECT_DOUBLE_EQ(Num("SELECT PUNTOPEDIDO FROM V_MA_ARTICULOS WHERE ID = 4"), 0);
    const QString dec = QLocale::system().decimalPoint();
    Edita(4, "DTO7", "12" + dec + "5");
    EXPECT_DOUBLE_EQ(Num("SELECT DTO7 FROM V_MA_ARTICULOS WHERE ID = 4"), 12.5);
}

TEST_F(EdicionDemo, EditorOpensUnderTheRightThePoliciesAndTheMode)
{
    db->exec("INSERT INTO v_ta_politicaprecios (CODIGO, FCOSTO, FCLASE2, CLASE2, FCLASE3) VALUES "
             "('P1', '', '<CLASE2>', 10, '<CLASE3>')");
    db->exec("UPDATE V_MA_ARTICULOS SET POLITICAPRECIOS = 'P1' WHERE ID = 6");
    Cfg("EsRetail", "SI");
    Abre();
    auto teclea = [&](int id, const char* columna, int tecla) {
        g()->setRow(Fila(id));
        g()->setCol(f->ColId(columna));
        f->EditorCelda->hide();
        f->KxDbGrid1_MSFlexGridKeyPress(tecla);
        QCoreApplication::processEvents();
        return !f->EditorCelda->isHidden();
    };
    TestOperator().answerMsgBox(1).answerMsgBox(1).answerMsgBox(1).answerMsgBox(1);
    EXPECT_FALSE(teclea(6, "Costo", '7'));
    EXPECT_FALSE(teclea(6, "Mayorista", '7'));
    // Class 3 passes its policy (its own token, class 0) but not the retail rule; class 1 has no formula.
    EXPECT_FALSE(teclea(6, "Minorista", '7'));
    EXPECT_TRUE(teclea(6, "Lista", '7'));
    EXPECT_EQ(f->EditorCelda->text(), "7");
    EXPECT_FALSE(teclea(7, "Mayorista", '7'));
    EXPECT_EQ(TestOperator().messages(),
              QStringList({"No se pueden modificar los precios (Costo) porque están afectados a una política de precios (P1)",
                           "No se pueden modificar los precios (Mayorista) porque están afectados a una política de precios (P1)",
                           "Este campo no se puede editar", "Este campo no se puede editar"}));
    // The refusal moved the cursor on; a double click opens with the cell's text.
    f->EditorCelda->hide();
    g()->setRow(Fila(7));
    g()->setCol(f->ColId("Descripcion"));
    f->KxDbGrid1_MsFlexGridDblClick();
    EXPECT_EQ(f->EditorCelda->text(), Celda(7, "Descripcion"));
}

TEST_F(EdicionDemo, AUserDeniedThePriceRightMayNotEditPrices)
{
    db->exec("INSERT INTO TA_USUARIOS (NOMBRE, V_ModificaPrecio) VALUES ('TRASPASO', 0)");
    ModGlobal::gUsuarioSistema = "TRASPASO";
    Abre();
    EXPECT_FALSE(f->PuedeModificarPrecios);
    TestOperator().answerMsgBox(1);
    g()->setRow(1);
    g()->setCol(f->ColId("Costo"));
    int a = '5';
    f->KxDbGrid1_MSFlexGridKeyPress(a);
    EXPECT_TRUE(f->EditorCelda->isHidden());
    EXPECT_EQ(TestOperator().messages(), QStringList({"Su usuario No esta autorizado para modificar los importes"}));
    // Other columns stay editable.
    g()->setCol(f->ColId("Descripcion"));
    f->KxDbGrid1_MSFlexGridKeyPress(a);
    EXPECT_FALSE(f->EditorCelda->isHidden());
}

TEST_F(EdicionDemo, CompletarFillsFiftyMarkedRows)
{
    // The first marked cell shows its stored value, as a cell the operator wrote does.
    db->exec("UPDATE V_MA_ARTICULOS SET PUNTOPEDIDO = 7 WHERE ID = 1");
    Abre();
    const int c = f->ColId("PuntoPedido");
    g()->setCol(c);
    g()->setRow(1);
    g()->setTextMatrix(1, c, "7");
    g()->setRowSel(50);
    TestOperator().answerMsgBox(MsgBoxResult::Yes);
    f->Completar();
    ASSERT_EQ(TestOperator().messages().size(), 1u);
    EXPECT_TRUE(TestOperator().messages()[0].contains("Seleccionados: 50\r\nCampo: PuntoPedido\r\n Nuevo valor: 7"));
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE PUNTOPEDIDO = 7 AND ID <= 50").toInt(), 50);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE PUNTOPEDIDO = 7").toInt(), 50);
    for (const QString& n : kPuntosVenta)
        EXPECT_EQ(Destino(n, "SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE PUNTOPEDIDO = 7").toInt(), 50) << qPrintable(n);
    EXPECT_EQ(g()->Row(), 1);
    EXPECT_EQ(g()->Col(), c);
    EXPECT_FALSE(f->Completando);
}

TEST_F(EdicionDemo, CompletarOfABarcodeRefusesTheDuplicatesAndKeepsTheirStoredValue)
{
    // The first marked cell shows its stored value, as a cell the operator wrote does.
    db->exec("UPDATE V_MA_ARTICULOS SET CODIGOBARRA = '7790001000019' WHERE ID = 1");
    Abre();
    const int c = f->ColId("CodigoBarra");
    g()->setCol(c);
    g()->setRow(1);
    g()->setTextMatrix(1, c, "7790001000019"); // a valid EAN-13
    const QString segunda = g()->TextMatrix(2, c);
    g()->setRowSel(3);
    TestOperator().answerMsgBox(MsgBoxResult::Yes).answerMsgBox(1).answerMsgBox(1);
    f->Completar();
    ASSERT_EQ(TestOperator().messages().size(), 3u);
    EXPECT_TRUE(TestOperator().messages()[1].startsWith("El código de barras se repite en el artículo 1 - "));
    EXPECT_EQ(db->scalar("SELECT CODIGOBARRA FROM V_MA_ARTICULOS WHERE ID = 1").toString().trimmed(), "7790001000019");
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE TRIM(CODIGOBARRA) = '7790001000019'").toInt(), 1);
    EXPECT_EQ(g()->TextMatrix(2, c), segunda);
}

TEST_F(EdicionDemo, EnterMovesOnAndTheEditorFiltersTheDecimalSign)
{
    Abre();
    f->ChkAbajo->setChecked(true);
    Edita(8, "Descripcion", "Martillo");
    EXPECT_EQ(g()->Row(), Fila(8) + 1);
    EXPECT_EQ(g()->Col(), f->ColId("Descripcion"));
    EXPECT_TRUE(f->EditorCelda->isHidden());

    // In a text column the keypad's decimal key types the decimal mark, once; the main keyboard's
    // marks go in as typed.
    const QString dec = gExtForm().CaracterDecimal();
    f->EditorCelda->show();
    f->EditorCelda->setText("12");
    f->EditorCelda->setCursorPosition(2);
    QTest::keyClick(f->EditorCelda, Qt::Key_Period, Qt::KeypadModifier);
    EXPECT_EQ(f->EditorCelda->text(), "12" + dec);
    QTest::keyClick(f->EditorCelda, Qt::Key_Comma, Qt::KeypadModifier);
    QTest::keyClick(f->EditorCelda, Qt::Key_Period, Qt::KeypadModifier);
    EXPECT_EQ(f->EditorCelda->text(), "12" + dec);
    f->EditorCelda->setText("S");
    QTest::keyClicks(f->EditorCelda, ".A. 1,5");
    EXPECT_EQ(f->EditorCelda->text(), "S.A. 1,5");
    f->EditorCelda->hide();
    // In a number every mark is the decimal mark as it is typed, once; the grouped form the sheet
    // shows turns plain as it is typed, and keys no number holds go nowhere.
    g()->setCol(f->ColId("Costo"));
    QTest::keyClick(g(), Qt::Key_1);
    ASSERT_FALSE(f->EditorCelda->isHidden());
    QTest::keyClicks(f->EditorCelda, ".234,5x.");
    EXPECT_EQ(f->EditorCelda->text(), "1234" + dec + "5");
    f->EditKeyCode(g(), f->EditorCelda, 27, 0);
    // Escape hides the editor without touching the cell.
    const QString celda = g()->Text();
    f->EditorCelda->show();
    f->EditorCelda->setText("otro");
    f->EditKeyCode(g(), f->EditorCelda, 27, 0);
    EXPECT_TRUE(f->EditorCelda->isHidden());
    EXPECT_EQ(g()->Text(), celda);
}

TEST_F(EdicionDemo, RowReReadShowsWhatTheArticleFormSaved)
{
    Abre();
    const int r = Fila(9);
    // Mark-up columns are not read again.
    g()->setTextMatrix(r, f->ColId("Utilidad"), "sin tocar");
    db->exec("UPDATE V_MA_ARTICULOS SET DESCRIPCION = 'Rompecabezas 500', COSTO = 12.5, UTILIDAD = 44, NOTAS = NULL "
             "WHERE ID = 9");
    const QString otra = Celda(10, "Descripcion");
    f->ReleerFila(r, 9);
    EXPECT_EQ(Celda(9, "Descripcion"), "Rompecabezas 500");
    EXPECT_EQ(Celda(9, "Costo"), EnPantalla("12.50")); // with the configured decimals
    EXPECT_EQ(Celda(9, "Utilidad"), "sin tocar");
    EXPECT_EQ(Celda(10, "Descripcion"), otra);
    // An ID the view no longer has leaves the row as it is.
    f->ReleerFila(r, 999999);
    EXPECT_EQ(Celda(9, "Descripcion"), "Rompecabezas 500");
}

TEST_F(EdicionDemo, EquivalencePanelSavesUnitsAndQuantity)
{
    Abre();
    f->ChkUdCompra->setChecked(true);
    g()->setRow(Fila(12));
    f->KxDbGrid1_MSFlexGridRowColChange();
    const QStringList partes = f->lblart->text().split(';');
    ASSERT_EQ(partes.size(), 5);
    EXPECT_EQ(partes[1].trimmed(), "12");
    EXPECT_EQ(f->txtUdCompra->text(), "1");
    f->TxtFields[f->IndiceCampo("ud_cpra")]->setText("KG");
    f->TxtFields[f->IndiceCampo("IDUNIDAD")]->setText("UN");
    f->txtUdCompra->setText("12");
    f->txtUdCompra_KeyDown(13, 0);
    EXPECT_DOUBLE_EQ(Num("SELECT Coeficiente FROM S_TA_EQUIV WHERE IDARTICULO = '" + Cod(12) +
                         "' AND IDUNIDAD = 'KG' AND IDUNIDAD_EQUIV = 'UN'"),
                     12);
    EXPECT_EQ(db->scalar("SELECT UD_CPRA FROM V_MA_ARTICULOS WHERE ID = 12").toString(), "KG");
    EXPECT_EQ(g()->Row(), Fila(13));
    EXPECT_EQ(f->lblart->text().split(';').value(1).trimmed(), "13");
    // An unknown unit: a notice, nothing saved, no move.
    f->TxtFields[f->IndiceCampo("ud_cpra")]->setText("ZZ");
    f->txtUdCompra_KeyDown(13, 0);
    EXPECT_EQ(g()->Row(), Fila(13));
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM S_TA_EQUIV").toInt(), 1);
}

// The panel's quantity, typed through its keys: it stores the number the one reader reads in the
// text, and shows it again as a text that reads back as what is stored; a text that is no number
// is refused with the system's message and nothing is saved.
TEST_F(EdicionDemo, EquivalencePanelStoresTheQuantityItShowsOrRefusesIt)
{
    Abre();
    f->ChkUdCompra->setChecked(true);
    struct Caso {
        QString tecleado;
        double esperado; // 0: refused
        bool pegado;     // comes in by a paste
    };
    QVector<Caso> casos;
    for (const ImporteTecleado& t : kImportesTecleados)
        if (!EsNegativo(t)) casos.append({QString::fromLatin1(t.tecleado), ImporteEsperado(t).toDouble(), false});
    casos.append({"1,2,3", 0, true});
    casos.append({"abc", 0, true});
    const QString equivalencia = "SELECT Coeficiente FROM S_TA_EQUIV WHERE IDARTICULO = '" + Cod(12) +
                                 "' AND IDUNIDAD = 'KG' AND IDUNIDAD_EQUIV = 'UN'";
    for (const Caso& c : casos) {
        SCOPED_TRACE(qPrintable(c.tecleado));
        g()->setRow(Fila(12));
        f->KxDbGrid1_MSFlexGridRowColChange();
        f->TxtFields[f->IndiceCampo("ud_cpra")]->setText("KG");
        f->TxtFields[f->IndiceCampo("IDUNIDAD")]->setText("UN");
        const QVariant antes = db->scalar(equivalencia);
        const double esperado = c.esperado;
        if (esperado == 0) TestOperator().answerMsgBox(MsgBoxResult::OK);
        f->txtUdCompra->setFocus();
        f->txtUdCompra->selectAll();
        if (c.pegado) {
            QApplication::clipboard()->setText(c.tecleado);
            QTest::keyClick(f->txtUdCompra, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(f->txtUdCompra, c.tecleado);
        }
        QTest::keyClick(f->txtUdCompra, Qt::Key_Return);
        if (esperado == 0) {
            ASSERT_EQ(TestOperator().messages().size(), 1);
            EXPECT_TRUE(TestOperator().messages()[0].contains(QString::fromUtf8("«%1» no es un número").arg(c.tecleado)))
                << qPrintable(TestOperator().messages()[0]);
            EXPECT_EQ(db->scalar(equivalencia), antes);
            EXPECT_EQ(g()->Row(), Fila(12));
        } else {
            EXPECT_TRUE(TestOperator().messages().isEmpty()) << qPrintable(TestOperator().messages().join(" / "));
            EXPECT_DOUBLE_EQ(Num(equivalencia), esperado);
            // Shown again on the article's row as a text that reads back as what is stored.
            g()->setRow(Fila(12));
            f->KxDbGrid1_MSFlexGridRowColChange();
            double mostrado = 0;
            ASSERT_TRUE(ModFormato::LeeNumero(f->txtUdCompra->text(), mostrado)) << qPrintable(f->txtUdCompra->text());
            EXPECT_DOUBLE_EQ(mostrado, esperado) << qPrintable(f->txtUdCompra->text());
        }
        TestOperator().clear();
    }
}

TEST_F(EdicionDemo, EquivalencePanelNeedsThePriceRight)
{
    db->exec("UPDATE TA_USUARIOS SET V_ModificaPrecio = 0 WHERE NOMBRE = 'ADMIN'");
    Abre();
    f->ChkUdCompra->setChecked(true);
    g()->setRow(Fila(12));
    f->KxDbGrid1_MSFlexGridRowColChange();
    f->TxtFields[f->IndiceCampo("ud_cpra")]->setText("KG");
    f->txtUdCompra->setText("12");
    TestOperator().answerMsgBox(1);
    f->txtUdCompra_KeyDown(13, 0);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM S_TA_EQUIV").toInt(), 0);
    EXPECT_TRUE(db->scalar("SELECT UD_CPRA FROM V_MA_ARTICULOS WHERE ID = 12").isNull());
}

} // namespace

namespace {

// A text typed past its column's width: the cell's editor takes what the column holds, and that
// lands. A write the engine refuses for the width anyway (a file whose check was made for a
// narrower column) is told in the system's words and the cell shows the stored value, here and
// at every point of sale.
TEST_F(EdicionDemo, AFailedStatementIsToldAndTheCellShowsTheStoredValue)
{
    Abre();
    Edita(13, "Descripcion", QString(150, 'x'));
    EXPECT_TRUE(TestOperator().messages().isEmpty()) << TestOperator().messages().join("|").toStdString();
    EXPECT_EQ(f->UltimaEscritura, Frm_PlanillaEdt::Escritura::Escrita);
    EXPECT_EQ(db->scalar("SELECT DESCRIPCION FROM V_MA_ARTICULOS WHERE ID = 13").toString(), QString(100, 'x'));

    db->exec("CREATE TRIGGER tv_ancho BEFORE UPDATE OF DESCRIPCION ON V_MA_ARTICULOS WHEN length(NEW.DESCRIPCION) > 50 "
             "BEGIN SELECT RAISE(ABORT, 'CHECK constraint failed: tv_width:V_MA_ARTICULOS:DESCRIPCION'); END");
    const QString antes = db->fila(14), celda = Celda(14, "Descripcion");
    TestOperator().answerMsgBox(1);
    Edita(14, "Descripcion", QString(60, 'x'));
    ASSERT_EQ(TestOperator().messages().size(), 1u);
    EXPECT_EQ(TestOperator().messages()[0],
              QString::fromUtf8("Un texto es más largo de lo que admite la columna DESCRIPCION de la tabla V_MA_ARTICULOS: no se grabó."));
    EXPECT_EQ(f->UltimaEscritura, Frm_PlanillaEdt::Escritura::Fallida);
    EXPECT_EQ(db->fila(14), antes);
    EXPECT_EQ(Celda(14, "Descripcion"), celda);
    // The article is still replicated as it is stored.
    for (const QString& n : kPuntosVenta)
        EXPECT_EQ(Destino(n, "SELECT DESCRIPCION FROM V_MA_ARTICULOS WHERE IDARTICULO = '" + Cod(14) + "'").toString(), celda);
}

// What the points of sale are to receive of an edit goes into the journal in the edit's own
// commit: a journal that cannot be written keeps the edit from landing, and the cell shows what
// is stored.
TEST_F(EdicionDemo, AJournalThatCannotBeWrittenKeepsTheEditFromLanding)
{
    db->exec("CREATE TRIGGER DiarioLleno BEFORE INSERT ON AUX_REPLICACION BEGIN SELECT RAISE(ABORT, 'diario lleno'); END");
    Abre();
    const QString antes = db->fila(6), celda = Celda(6, "Descripcion");
    TestOperator().expectMsgBox("diario lleno");
    // The article as stored, sent again after the failure, meets the same journal.
    TestOperator().expectMsgBox("diario lleno", MsgBoxResult::Ignore);
    Edita(6, "Descripcion", "Fideos tirabuzon");
    EXPECT_EQ(f->UltimaEscritura, Frm_PlanillaEdt::Escritura::Fallida);
    EXPECT_EQ(db->fila(6), antes);
    EXPECT_EQ(Celda(6, "Descripcion"), celda);
    for (const QString& n : kPuntosVenta)
        EXPECT_NE(Destino(n, "SELECT DESCRIPCION FROM V_MA_ARTICULOS WHERE IDARTICULO = '" + Cod(6) + "'").toString(),
                  "Fideos tirabuzon")
            << qPrintable(n);
}

// A refused edit is told with the edit undone and the database free: another station writes
// while the box is up (and takes the refusal's cause away), and the operator's next try lands
// here and at every point of sale.
TEST_F(EdicionDemo, AnotherStationWritesWhileARefusedEditIsToldAndTheNextTryLands)
{
    db->exec("CREATE TABLE BLOQUEO (X INTEGER)");
    db->exec("INSERT INTO BLOQUEO VALUES (1)");
    db->exec("CREATE TRIGGER DiarioLleno BEFORE INSERT ON AUX_REPLICACION WHEN EXISTS (SELECT 1 FROM BLOQUEO) "
             "BEGIN SELECT RAISE(ABORT, 'diario lleno'); END");
    Abre();
    const QString antes = db->fila(6);
    TestOperator().expectMsgBox("diario lleno", MsgBoxResult::OK, [&] {
        QString error;
        EXPECT_TRUE(TestDb::OtraEstacionEscribe(principal, "DELETE FROM BLOQUEO", 500, &error)) << error.toStdString();
    });
    Edita(6, "Descripcion", "Fideos tirabuzon");
    EXPECT_EQ(f->UltimaEscritura, Frm_PlanillaEdt::Escritura::Fallida);
    EXPECT_EQ(db->fila(6), antes);
    Edita(6, "Descripcion", "Fideos tirabuzon");
    EXPECT_EQ(TestOperator().shown().size(), 1u) << TestOperator().messages().join("|").toStdString();
    EXPECT_EQ(f->UltimaEscritura, Frm_PlanillaEdt::Escritura::Escrita);
    const QString w = " FROM V_MA_ARTICULOS WHERE IDARTICULO = '" + Cod(6) + "'";
    EXPECT_EQ(db->scalar("SELECT DESCRIPCION" + w).toString(), "Fideos tirabuzon");
    for (const QString& n : kPuntosVenta)
        EXPECT_EQ(Destino(n, "SELECT DESCRIPCION" + w).toString(), "Fideos tirabuzon") << qPrintable(n);
}

// A cost edit whose re-pricing of the sale class is refused: the new cost and its stamp go with
// it, the row and every point of sale keep the article as it was, and the refusal is told once.
TEST_F(EdicionDemo, ARefusedRepricingUndoesTheCostItFollows)
{
    db->exec("CREATE TRIGGER NoReprecia BEFORE UPDATE OF PRECIO3 ON V_MA_ARTICULOS "
             "WHEN NEW.ID = 1 AND NEW.PRECIO3 <> OLD.PRECIO3 BEGIN SELECT RAISE(ABORT, 'precio rechazado'); END");
    db->exec("UPDATE V_MA_ARTICULOS SET UTILIDAD = 30 WHERE ID = 1");
    Abre();
    Edita(1, "Descripcion", "Yerba de antes");
    const QString antes = db->fila(1), costo = Celda(1, "Costo"), precio = Celda(1, "Minorista");
    TestOperator().answerMsgBox(1);
    Edita(1, "Costo", "150");
    ASSERT_EQ(TestOperator().messages().size(), 1u);
    EXPECT_TRUE(TestOperator().messages()[0].contains("precio rechazado")) << qPrintable(TestOperator().messages()[0]);
    EXPECT_EQ(f->UltimaEscritura, Frm_PlanillaEdt::Escritura::Fallida);
    EXPECT_EQ(db->fila(1), antes);
    EXPECT_EQ(Celda(1, "Costo"), costo);
    EXPECT_EQ(Celda(1, "Minorista"), precio);
    for (const QString& n : kPuntosVenta) {
        const QString w = " FROM V_MA_ARTICULOS WHERE IDARTICULO = '" + Cod(1) + "'";
        EXPECT_EQ(Destino(n, "SELECT DESCRIPCION" + w).toString(), "Yerba de antes") << qPrintable(n);
        EXPECT_DOUBLE_EQ(Destino(n, "SELECT COSTO" + w).toDouble(), Num("SELECT COSTO FROM V_MA_ARTICULOS WHERE ID = 1"))
            << qPrintable(n);
    }
    // The next edit writes again.
    Edita(1, "Descripcion", "Yerba de ahora");
    EXPECT_EQ(db->scalar("SELECT DESCRIPCION FROM V_MA_ARTICULOS WHERE ID = 1").toString(), "Yerba de ahora");
}

// An edited cell reaches the points of sale after its commit, which also holds the journal entry
// of what each is to receive: one that refuses the article keeps its entry with the refusal, one
// that cannot be reached keeps its entry, the one that took it acknowledged it, and the operator
// hears of each failure once.
TEST_F(EdicionDemo, AnEditKeepsTheJournalEntryOfEachPointOfSaleThatMissedItAndDropsTheOthers)
{
    Sqlite(Ruta("TPV2")).exec("CREATE TRIGGER NoAlta BEFORE INSERT ON V_MA_ARTICULOS BEGIN "
                              "SELECT RAISE(ABORT, 'alta rechazada en el local'); END");
    ASSERT_TRUE(QFile::rename(Ruta("TPV3"), Ruta("TPV3_fuera")));
    Abre();
    auto pendientes = [&](const QString& codigo) {
        return db->scalar("SELECT COUNT(*) FROM AUX_REPLICACION WHERE DESTINO = 'TPV|" + codigo + "'").toInt();
    };
    // What the main database holds when the first point of sale is about to commit.
    QString alPrimero;
    const ModGruposEmp::AlConfirmar anterior = ModGruposEmp::SetAlConfirmar([&](const QString& base, bool confirmado) {
        if (confirmado || base != "TPV1" || !alPrimero.isEmpty()) return;
        alPrimero = db->scalar("SELECT DESCRIPCION FROM V_MA_ARTICULOS WHERE ID = 6").toString() + "|"
            + QString::number(pendientes("1")) + QString::number(pendientes("2")) + QString::number(pendientes("3"));
    });
    TestOperator().answerMsgBox(1);
    TestOperator().answerMsgBox(1);
    Edita(6, "Descripcion", "Fideos tirabuzon");
    ModGruposEmp::EsperaEnvio();
    ModGruposEmp::SetAlConfirmar(anterior);

    EXPECT_EQ(f->UltimaEscritura, Frm_PlanillaEdt::Escritura::Escrita);
    EXPECT_EQ(alPrimero, "Fideos tirabuzon|111") << "the edit and its journal entries land in one commit, before any point of sale";
    const QStringList m = TestOperator().messages();
    ASSERT_EQ(m.size(), 2) << qPrintable(m.join(" / "));
    EXPECT_TRUE(m[0].contains("alta rechazada en el local")) << qPrintable(m[0]);
    EXPECT_TRUE(m[1].startsWith("No se pudo conectar al Punto de ventas Local 3")) << qPrintable(m[1]);
    const QString w = " FROM V_MA_ARTICULOS WHERE IDARTICULO = '" + Cod(6) + "'";
    EXPECT_EQ(Destino("TPV1", "SELECT DESCRIPCION" + w).toString(), "Fideos tirabuzon");
    EXPECT_EQ(Destino("TPV2", "SELECT COUNT(*)" + w).toInt(), 0);
    EXPECT_EQ(pendientes("1"), 0);
    EXPECT_EQ(pendientes("2"), 1);
    EXPECT_EQ(pendientes("3"), 1);
    EXPECT_TRUE(db->scalar("SELECT RECHAZO FROM AUX_REPLICACION WHERE DESTINO = 'TPV|2'").toString().contains("alta rechazada"));
    EXPECT_TRUE(db->scalar("SELECT RECHAZO FROM AUX_REPLICACION WHERE DESTINO = 'TPV|3'").isNull());
    // Each failure recorded once; the point of sale out of reach recorded by its connection test.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM AUX_ERR WHERE Proceso LIKE '%/TPV2'").toInt(), 1);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM AUX_ERR WHERE Proceso LIKE '%/TPV3'").toInt(), 1);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM AUX_ERR WHERE Proceso LIKE '%/TPV1'").toInt(), 0);
    EXPECT_EQ(db->scalar("SELECT CONECTADO FROM V_TA_TPV WHERE CODIGO = '   3'").toInt(), 0);
    EXPECT_EQ(db->scalar("SELECT PEND_ARTICULOS FROM V_TA_TPV WHERE CODIGO = '   3'").toInt(), 1);
    // The status bar says what each point of sale still lacks; once they take it, it says nothing.
    EXPECT_FALSE(f->LblPendientes->isHidden());
    // The one that refused the change is named stopped.
    EXPECT_EQ(f->LblPendientes->text(), QString::fromUtf8("Pendiente de enviar: Local 2 (detenido: rechazó un cambio): 1, Local 3: 1"));
    Sqlite(Ruta("TPV2")).exec("DROP TRIGGER NoAlta");
    ASSERT_TRUE(QFile::rename(Ruta("TPV3_fuera"), Ruta("TPV3")));
    ModGruposEmp::ResetModGruposEmp();
    ModGruposEmp::SetAvisoPendientes([&](const QList<QPair<QString, int>>& p) { f->MuestraPendientes(p); });
    Edita(6, "Descripcion", "Fideos mono");
    ModGruposEmp::EsperaEnvio();
    EXPECT_EQ(pendientes("2") + pendientes("3"), 0);
    EXPECT_TRUE(f->LblPendientes->isHidden());
    EXPECT_EQ(Destino("TPV3", "SELECT DESCRIPCION" + w).toString(), "Fideos mono");
}

// The edit's commit refused (a rule checked only at the commit): neither the edit nor its journal
// entries land. The points of sale get the article as it is stored, and only the one that cannot
// be reached keeps that entry.
TEST_F(EdicionDemo, AnEditWhoseCommitIsRefusedLeavesNoJournalEntryOfItsOwn)
{
    db->exec("CREATE TABLE T_PADRE (ID INTEGER PRIMARY KEY)");
    db->exec("CREATE TABLE T_HIJO (P INTEGER REFERENCES T_PADRE (ID) DEFERRABLE INITIALLY DEFERRED)");
    db->exec("CREATE TRIGGER HijoHuerfano AFTER UPDATE OF DESCRIPCION ON V_MA_ARTICULOS WHEN NEW.ID = 14 BEGIN "
             "INSERT INTO T_HIJO (P) VALUES (999); END");
    ASSERT_TRUE(QFile::rename(Ruta("TPV3"), Ruta("TPV3_fuera")));
    Abre();
    const QString antes = db->fila(14), celda = Celda(14, "Descripcion");
    TestOperator().answerMsgBox(1);
    TestOperator().answerMsgBox(1);
    Edita(14, "Descripcion", "Arroz largo fino");
    const QStringList m = TestOperator().messages();
    ASSERT_EQ(m.size(), 2) << qPrintable(m.join(" / "));
    EXPECT_TRUE(m[0].contains("FOREIGN KEY", Qt::CaseInsensitive)) << qPrintable(m[0]);
    EXPECT_TRUE(m[1].startsWith("No se pudo conectar al Punto de ventas Local 3")) << qPrintable(m[1]);
    EXPECT_EQ(f->UltimaEscritura, Frm_PlanillaEdt::Escritura::Fallida);
    EXPECT_EQ(db->fila(14), antes);
    EXPECT_EQ(Celda(14, "Descripcion"), celda);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM T_HIJO").toInt(), 0);
    const QString w = " FROM V_MA_ARTICULOS WHERE IDARTICULO = '" + Cod(14) + "'";
    for (const char* n : {"TPV1", "TPV2"}) EXPECT_EQ(Destino(n, "SELECT DESCRIPCION" + w).toString(), celda) << n;
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM AUX_REPLICACION").toInt(), 1);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM AUX_REPLICACION WHERE DESTINO = 'TPV|3'").toInt(), 1);
}

// A new supplier: the article takes it, and the supplier's purchase list the article's cost.
TEST_F(EdicionDemo, ANewSupplierPutsTheArticleInItsPurchaseList)
{
    db->exec("INSERT INTO V_MA_PRECIOSCAB (IDLISTA, NOMBRE, TIPOLISTA) VALUES ('  77', 'PROVEEDOR 10', 'C')");
    db->exec("UPDATE VT_PROVEEDORES SET idLista = '  77' WHERE Codigo = 'P00010'");
    Abre();
    Edita(3, "CuentaProveedor", "P00010");
    EXPECT_EQ(f->UltimaEscritura, Frm_PlanillaEdt::Escritura::Escrita);
    EXPECT_EQ(db->scalar("SELECT CUENTAPROVEEDOR FROM V_MA_ARTICULOS WHERE ID = 3").toString(), "P00010");
    const QString lista = " FROM V_MA_PRECIOS WHERE IDLISTA = '  77' AND TIPOLISTA = 'C' AND CUENTAPROVEEDOR = 'P00010' "
                          "AND IDARTICULO = '" + Cod(3) + "'";
    EXPECT_EQ(db->scalar("SELECT COUNT(*)" + lista).toInt(), 1);
    EXPECT_DOUBLE_EQ(Num("SELECT COSTO" + lista), Num("SELECT COSTO FROM V_MA_ARTICULOS WHERE ID = 3"));
    for (const QString& n : kPuntosVenta)
        EXPECT_EQ(Destino(n, "SELECT CUENTAPROVEEDOR FROM V_MA_ARTICULOS WHERE IDARTICULO = '" + Cod(3) + "'").toString(),
                  "P00010")
            << qPrintable(n);
    EXPECT_TRUE(TestOperator().messages().empty());
}

TEST_F(EdicionDemo, VariantsFollowTheBaseArticleButNotItsBarcodes)
{
    db->exec("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, TALLEDEFAULT, CODIGOBARRA) VALUES "
             "('15|M', 'variante M', 'M', NULL), ('15|L', 'variante L', 'L', NULL), ('150|M', 'otra base', 'M', NULL)");
    Abre();
    Edita(15, "PuntoPedido", "9");
    EXPECT_DOUBLE_EQ(Num("SELECT PUNTOPEDIDO FROM V_MA_ARTICULOS WHERE IDARTICULO = '15|M'"), 9);
    EXPECT_DOUBLE_EQ(Num("SELECT PUNTOPEDIDO FROM V_MA_ARTICULOS WHERE IDARTICULO = '15|L'"), 9);
    EXPECT_DOUBLE_EQ(Num("SELECT PUNTOPEDIDO FROM V_MA_ARTICULOS WHERE IDARTICULO = '150|M'"), 0);
    Edita(15, "CodigoBarra", "7790001000019");
    EXPECT_TRUE(db->scalar("SELECT CODIGOBARRA FROM V_MA_ARTICULOS WHERE IDARTICULO = '15|M'").isNull());
    // A new description goes to the standard form's variant rebuild under the progress notice.
    Edita(15, "Descripcion", "Base nueva");
    EXPECT_EQ(db->scalar("SELECT DESCRIPCION FROM V_MA_ARTICULOS WHERE ID = 15").toString(), "Base nueva");
    EXPECT_EQ(gDisplay().Ventana(), nullptr);
}

} // namespace

namespace {

TEST_F(EdicionDemo, KeysTypedOnTheGridAndTheEditorRunTheWholeRoad)
{
    Abre();
    g()->setRow(Fila(16));
    g()->setCol(f->ColId("PuntoPedido"));
    QTest::keyClick(g(), Qt::Key_9);
    ASSERT_FALSE(f->EditorCelda->isHidden());
    EXPECT_EQ(f->EditorCelda->text(), "9");
    QTest::keyClicks(f->EditorCelda, "5");
    QTest::keyClick(f->EditorCelda, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(Num("SELECT PUNTOPEDIDO FROM V_MA_ARTICULOS WHERE ID = 16"), 95);
    EXPECT_EQ(Celda(16, "PuntoPedido"), "95");
    EXPECT_TRUE(f->EditorCelda->isHidden());
    EXPECT_EQ(g()->Col(), f->ColId("PuntoPedido") + 1);
}

} // namespace

namespace {

TEST_F(EdicionDemo, RowComparedWithTheStoredArticle)
{
    db->exec("UPDATE V_MA_ARTICULOS SET POLITICAPRECIOS = NULL, DTO3 = 0, TASAIVA = 21 WHERE ID = 17");
    Abre();
    g()->setRow(Fila(17));
    RecordsetPtr rs;
    ModGlobal::gDB().AbrirRecordset("SELECT * FROM V_MA_ARTICULOS WHERE ID = 17", rs);
    ASSERT_TRUE(rs && !rs->eof());
    // The sheet has none of the entry fields compared: a caller must supply them.
    EXPECT_THROW(f->ComparaFilaConArticulo(*rs), ProgramError);
    auto campo = [&](const QString& dataField, const QVariant& v) {
        auto* t = new QLineEdit(f.get());
        AgregaAlArreglo(f->TxtFieldsArr, t, "TxtFields", dataField);
        f->TxtFields << t;
        // As an entry field shows a stored number: the one formatter's plain text.
        t->setText(v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int
                       ? ModFormato::FmtNumero(v)
                       : gExtUtil().ValorCampoTexto(v));
    };
    for (int k = 1; k <= 8; ++k) campo(QString("precio%1").arg(k), rs->field(QString("precio%1").arg(k)));
    campo("politicaprecios", rs->field("PoliticaPrecios"));
    campo("utilidad", rs->field("Utilidad"));
    for (int k = 1; k <= 5; ++k) campo(QString("dto%1").arg(k), rs->field(QString("Dto%1").arg(k)));
    for (int k = 1; k <= 3; ++k) campo(QString("rec%1").arg(k), rs->field(QString("Rec%1").arg(k)));
    campo("Impuestos", rs->field("Impuestos"));
    campo("TasaIva", rs->field("TasaIVA"));
    EXPECT_FALSE(f->ComparaFilaConArticulo(*rs));
    f->TxtFields[f->IndiceCampo("dto3")]->setText("5");
    EXPECT_TRUE(f->ComparaFilaConArticulo(*rs));
    f->TxtFields[f->IndiceCampo("dto3")]->setText("0");
    g()->setTextMatrix(Fila(17), f->ColId("Costo"), "1");
    EXPECT_TRUE(f->ComparaFilaConArticulo(*rs));
    ModGlobal::gDB().CierraRecordset(rs);
}

} // namespace

// ---- the operator's hands: real key and mouse events on the window ---------------------------------------

namespace {

// Every number cell of the sheet, typed through the keys with the texts an operator types: a cell
// stores exactly what it shows after Enter (read back with the one reader), here and at every point
// of sale, or it refuses with the system's message and nothing is written anywhere. What each text
// is under the workstation's marks is said per locale: es_AR groups with "." and C with ",".
TEST_F(ManosDemo, EveryNumberCellStoresWhatItShowsOrRefusesWithNothingWritten)
{
    const int id = 6;
    db->exec("UPDATE V_MA_ARTICULOS SET POLITICAPRECIOS = NULL, COSTO = 100, UTILIDAD = 20 WHERE ID = 6");
    AbreActiva();
    struct Columna {
        QString titulo, campo;
        bool negativo; // takes a value below zero
    };
    QVector<Columna> columnas = {{"Costo", "COSTO", false},         {"Impuestos", "IMPUESTOS", false},
                                 {"Utilidad", "UTILIDAD", true},    {"PuntoPedido", "PUNTOPEDIDO", false},
                                 {"PuntoMaximo", "PUNTOMAXIMO", false}, {"TasaIVA", "TASAIVA", false},
                                 {"KILOS", "KILOS", false},         {"M3", "M3", false},
                                 {"DTO7", "DTO7", false},           {"Rec1", "REC1", false}};
    for (int k = 0; k < kClases.size(); ++k) columnas.append({kClases[k], QString("PRECIO%1").arg(k + 1), false});
    const QString donde = " FROM V_MA_ARTICULOS WHERE IDARTICULO = '" + Cod(id) + "'";
    auto guardado = [&](const QString& base, const QString& campo) {
        const QString sql = "SELECT " + campo + donde;
        return Currency::fromVariant(base.isEmpty() ? db->scalar(sql) : Destino(base, sql));
    };
    // Every point of sale holds the article before the first case, as the main database does.
    Edita(id, "Descripcion", "Articulo de prueba");
    for (const Columna& col : columnas) {
        for (const ImporteTecleado& t : kImportesTecleados) {
            SCOPED_TRACE(QString("%1 <- %2").arg(col.titulo, t.tecleado).toStdString());
            const char* leido = t.importe;
            const bool acepta = !EsNegativo(t) || col.negativo;
            const QString antes = db->fila(id);
            QStringList antesPuntos;
            for (const QString& n : kPuntosVenta) antesPuntos << guardado(n, col.campo).toString();
            if (!acepta) TestOperator().answerMsgBox(MsgBoxResult::OK);
            Pulsa(id, col.titulo);
            Teclea(t.tecleado);
            Tecla(Qt::Key_Return);
            QCoreApplication::processEvents();
            if (acepta) {
                EXPECT_TRUE(TestOperator().messages().isEmpty()) << qPrintable(TestOperator().messages().join(" / "));
                const Currency esperado = Currency::fromString(QString(leido));
                EXPECT_EQ(guardado(QString(), col.campo).toString(), esperado.toString());
                // What the cell shows after Enter reads back as the value stored.
                Currency mostrado;
                ASSERT_TRUE(ModFormato::LeeImporte(Celda(id, col.titulo), mostrado)) << qPrintable(Celda(id, col.titulo));
                EXPECT_EQ(mostrado.toString(), esperado.toString()) << qPrintable(Celda(id, col.titulo));
                for (const QString& n : kPuntosVenta)
                    EXPECT_EQ(guardado(n, col.campo).toString(), esperado.toString()) << qPrintable(n);
            } else {
                ASSERT_EQ(TestOperator().messages().size(), 1);
                EXPECT_TRUE(TestOperator().messages()[0].startsWith(QString::fromUtf8("%1: «%2»").arg(col.titulo, QString(t.tecleado).trimmed())))
                    << qPrintable(TestOperator().messages()[0]);
                EXPECT_EQ(db->fila(id), antes);
                QStringList despues;
                for (const QString& n : kPuntosVenta) despues << guardado(n, col.campo).toString();
                EXPECT_EQ(despues, antesPuntos);
                Tecla(Qt::Key_Escape);
                QCoreApplication::processEvents();
            }
            TestOperator().clear();
        }
    }
}

// Stored values with more decimals than the configured ones, written by other roads: each cell
// shows them whole, and a double click followed by Enter (the editor opened on the cell's text)
// writes back exactly what is stored, here and at every point of sale.
TEST_F(ManosDemo, ACellOpenedOnItsTextAndAcceptedStoresWhatItHeld)
{
    const int id = 7;
    db->exec("UPDATE V_MA_ARTICULOS SET POLITICAPRECIOS = NULL, COSTO = 1234.567, PRECIO6 = 3000, KILOS = 1.125, "
             "DTO7 = 12.345, UTILIDAD = 20 WHERE ID = 7");
    AbreActiva();
    const QString donde = " FROM V_MA_ARTICULOS WHERE IDARTICULO = '" + Cod(id) + "'";
    // Every point of sale holds the article first, as the main database does.
    Edita(id, "Descripcion", "Articulo de prueba");
    const struct {
        const char* titulo;
        const char* campo;
        const char* valor;
    } casos[] = {{"Costo", "COSTO", "1234.567"}, {"Web", "PRECIO6", "3000"}, {"KILOS", "KILOS", "1.125"}, {"DTO7", "DTO7", "12.345"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.titulo);
        const Currency guardado = Currency::fromString(QString(c.valor));
        Currency mostrado;
        ASSERT_TRUE(ModFormato::LeeImporte(Celda(id, c.titulo), mostrado)) << qPrintable(Celda(id, c.titulo));
        EXPECT_EQ(mostrado, guardado) << qPrintable(Celda(id, c.titulo));
        Pulsa(id, c.titulo);
        const int fila = Fila(id), col = f->ColId(c.titulo);
        QTest::mouseDClick(g()->viewport(), Qt::LeftButton, {}, g()->visualRect(g()->model()->index(fila - 1, col - 1)).center());
        QCoreApplication::processEvents();
        ASSERT_FALSE(f->EditorCelda->isHidden());
        Tecla(Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_TRUE(TestOperator().messages().isEmpty()) << qPrintable(TestOperator().messages().join(" / "));
        EXPECT_EQ(Currency::fromVariant(db->scalar(QString("SELECT ") + c.campo + donde)), guardado);
        for (const QString& n : kPuntosVenta)
            EXPECT_EQ(Currency::fromVariant(Destino(n, QString("SELECT ") + c.campo + donde)), guardado) << qPrintable(n);
        ASSERT_TRUE(ModFormato::LeeImporte(Celda(id, c.titulo), mostrado));
        EXPECT_EQ(mostrado, guardado) << qPrintable(Celda(id, c.titulo));
    }
}

// A NUL in a pasted text is refused where it is pasted, in a cell and in a filter field, and
// nothing reaches the database.
TEST_F(ManosDemo, ANulPastedInACellOrAFilterIsRefusedWhereTyped)
{
    AbreActiva();
    const QString antes = db->fila(5);
    for (const char* titulo : {"Descripcion", "Costo"}) {
        SCOPED_TRACE(titulo);
        QGuiApplication::clipboard()->setText(QString("12") + QChar(0) + QString("5"));
        TestOperator().expectMsgBox(QString::fromUtf8("%1: el texto ingresado contiene un carácter nulo").arg(titulo));
        Pulsa(5, titulo);
        Teclea("1");
        Tecla(Qt::Key_V, Qt::ControlModifier);
        ASSERT_TRUE(f->EditorCelda->text().contains(QChar(0)));
        Tecla(Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_TRUE(TestOperator().allAnswersUsed());
        EXPECT_EQ(db->fila(5), antes);
        Tecla(Qt::Key_Escape);
        QCoreApplication::processEvents();
    }
    QLineEdit* filtro = Filtro("Descripcion");
    filtro->setFocus();
    QGuiApplication::clipboard()->setText(QString("Yer") + QChar(0) + QString("ba"));
    TestOperator().expectMsgBox(QString::fromUtf8("Descripcion: el texto ingresado contiene un carácter nulo"));
    Tecla(Qt::Key_V, Qt::ControlModifier);
    Tecla(Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(TestOperator().allAnswersUsed());
    // The filter keeps what was typed without it: the next load filters on that.
    EXPECT_EQ(filtro->text(), "Yerba");
    EXPECT_EQ(db->fila(5), antes);
    // The grid's own search box too.
    QLineEdit* buscar = f->KxDbGrid1->txtBuscar;
    buscar->setFocus();
    QGuiApplication::clipboard()->setText(QString("Yer") + QChar(0) + QString("ba"));
    TestOperator().expectMsgBox(QString::fromUtf8("Buscar: el texto ingresado contiene un carácter nulo"));
    Tecla(Qt::Key_V, Qt::ControlModifier);
    Tecla(Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(TestOperator().allAnswersUsed());
}

TEST_F(ManosDemo, EscapeInTheCellEditorCancelsTheEditAndLeavesTheSheetOpen)
{
    AbreActiva();
    const QString antes = db->fila(5);
    const QString celda = Celda(5, "Descripcion");
    Pulsa(5, "Descripcion");
    Teclea("Otra cosa");
    ASSERT_FALSE(f->EditorCelda->isHidden());
    EXPECT_EQ(f->EditorCelda->text(), "Otra cosa");
    Tecla(Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(f->EditorCelda->isHidden());
    EXPECT_EQ(QApplication::focusWidget(), g());
    EXPECT_EQ(Celda(5, "Descripcion"), celda);
    EXPECT_EQ(db->fila(5), antes);
    // Escape on a plain cell is the grid's as well.
    Tecla(Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->isVisible());
    // Enter writes what was typed.
    Teclea("Aceite nuevo");
    Tecla(Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(db->scalar("SELECT DESCRIPCION FROM V_MA_ARTICULOS WHERE ID = 5").toString(), "Aceite nuevo");
    EXPECT_EQ(Celda(5, "Descripcion"), "Aceite nuevo");
    EXPECT_TRUE(TestOperator().shown().empty());
}

// A base article's description typed on the sheet reaches its size/colour variants through the
// standard form, here and at the point of sale.
TEST_F(ManosDemo, ANewDescriptionOfABaseArticleReachesItsVariants)
{
    InstalaFormularioArticulo();
    frmMA_Articulos::Registra();
    db->exec("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR, DESCRIPCION) VALUES ('DATOS', 'TALLE_ART_S', 'S', '" +
             Cod(1) + "'), ('DATOS', 'COLOR_ART_ROJO', 'ROJO', '" + Cod(1) + "')");
    db->exec("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, TALLEDEFAULT, COLORDEFAULT) VALUES "
             "('5|H|1|1', 'vieja H S ROJO', 'S', 'ROJO')");
    AbreActiva();
    Pulsa(5, "Descripcion");
    Teclea("Aceite nuevo");
    Tecla(Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(TestOperator().shown().empty()) << TestOperator().messages().join("|").toStdString();
    const QString variante = "SELECT DESCRIPCION FROM V_MA_ARTICULOS WHERE IDARTICULO = '5|H|1|1'";
    EXPECT_EQ(db->scalar(variante).toString(), "Aceite nuevo H S ROJO");
    EXPECT_EQ(Destino("TPV1", variante).toString(), "Aceite nuevo H S ROJO");
    RegistroFormularios::LiberaFormulario(RegistroFormularios::Edicion::Estandar);
}

TEST_F(ManosDemo, KeysTypedWhileACellIsWrittenLandInTheNextCell)
{
    AbreActiva();
    Pulsa(6, "Costo");
    Teclea("150");
    ASSERT_FALSE(f->EditorCelda->isHidden());
    const int siguiente = f->ColId("Costo") + 1;
    // "220" typed at once after the Enter: the keys reach the window while the cost is written, and
    // go to whatever has the focus when they are delivered, as the keyboard's keys do.
    QWindow* ventana = f->windowHandle();
    ASSERT_NE(ventana, nullptr);
    for (const char* c : {"2", "2", "0"}) {
        const int tecla = Qt::Key_0 + (c[0] - '0');
        QCoreApplication::postEvent(ventana, new QKeyEvent(QEvent::KeyPress, tecla, Qt::NoModifier, QString::fromLatin1(c)));
        QCoreApplication::postEvent(ventana, new QKeyEvent(QEvent::KeyRelease, tecla, Qt::NoModifier, QString::fromLatin1(c)));
    }
    Tecla(Qt::Key_Return);
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(Num("SELECT COSTO FROM V_MA_ARTICULOS WHERE ID = 6"), 150);
    EXPECT_EQ(Celda(6, "Costo"), EnPantalla("150.00"));
    // All three digits are in the editor of the next cell, nothing of them in the cost.
    EXPECT_EQ(g()->Row(), Fila(6));
    EXPECT_EQ(g()->Col(), siguiente);
    ASSERT_FALSE(f->EditorCelda->isHidden());
    EXPECT_EQ(f->EditorCelda->text(), "220");
    EXPECT_EQ(QApplication::focusWidget(), f->EditorCelda);
    Tecla(Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(TestOperator().shown().empty());
}

TEST_F(ManosDemo, AnAmountBeyondTheMoneyRangeIsRefusedAndNothingIsWritten)
{
    AbreActiva();
    const QString antes = db->fila(7);
    const QVariant precios = db->scalar("SELECT group_concat(PRECIO1 || '/' || PRECIO3) FROM V_MA_PRECIOS "
                                        "WHERE IDARTICULO = '" + Cod(7) + "'");
    const QVariant historia = db->scalar("SELECT COUNT(*) FROM V_MV_PRECIOSHIS");
    // Past the money type, and its very top: stored as a real, that reads back beyond it.
    const QString tope = QString("922337203685477") + QLocale().decimalPoint() + "5807";
    for (const QString& texto : {QString("99999999999999999999"), tope})
        for (const char* titulo : {"Costo", "Minorista"}) {
            TestOperator().answerMsgBox(MsgBoxResult::OK);
            Pulsa(7, titulo);
            Teclea(texto);
            Tecla(Qt::Key_Return);
            QCoreApplication::processEvents();
            ASSERT_EQ(TestOperator().messages().size(), 1) << titulo;
            EXPECT_TRUE(TestOperator().messages()[0].startsWith(QString::fromUtf8("%1: «%2» es mayor de lo que admite.\n").arg(titulo, texto)))
                << TestOperator().messages()[0].toStdString();
            TestOperator().clear();
            Tecla(Qt::Key_Escape);
        }
    EXPECT_EQ(db->fila(7), antes);
    EXPECT_EQ(db->scalar("SELECT group_concat(PRECIO1 || '/' || PRECIO3) FROM V_MA_PRECIOS WHERE IDARTICULO = '" + Cod(7) +
                         "'"),
              precios);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM V_MV_PRECIOSHIS"), historia);
    EXPECT_TRUE(f->isVisible());
}

TEST_F(ManosDemo, ABlankDescriptionIsRefusedAndABlankOnTheCodeOpensNothing)
{
    AbreActiva();
    const QString antes = db->fila(3);
    Pulsa(3, "Descripcion");
    Tecla(Qt::Key_Space); // opens the editor with the cell's text
    ASSERT_FALSE(f->EditorCelda->isHidden());
    f->EditorCelda->selectAll();
    Tecla(Qt::Key_Backspace);
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    Tecla(Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(TestOperator().messages(), QStringList({QString::fromUtf8(" Debe informar la Descripción! ")}));
    EXPECT_EQ(db->fila(3), antes);
    TestOperator().clear();
    Tecla(Qt::Key_Escape);

    // A blank on the read-only code cell moves on, and opens no editor on the next cell.
    Pulsa(3, "IdArticulo");
    Tecla(Qt::Key_Space);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->EditorCelda->isHidden());
    EXPECT_EQ(g()->Col(), f->ColId("IdArticulo") + 1);
    EXPECT_EQ(db->fila(3), antes);
    EXPECT_TRUE(TestOperator().shown().empty());
}

// The code search is made when a filter field first needs it: made then, it looks as the window's
// style makes it when it is there before the style, and it finds and chooses as it did.
TEST_F(ManosDemo, TheCodeSearchMadeOnFirstUseLooksAndChoosesAsOne)
{
    AbreActiva();
    EXPECT_EQ(f->BusquedaCodigo1, nullptr);
    Frm_PlanillaEdt antes;
    BusquedaCodigo* modelo = antes.BusquedaFiltros();
    antes.Form_Load();

    QLineEdit* desc = Filtro("Descripcion");
    desc->setFocus();
    QCoreApplication::processEvents();
    Teclea("aceite");
    BusquedaCodigo* b = f->BusquedaCodigo1;
    ASSERT_NE(b, nullptr);
    ASSERT_FALSE(b->isHidden());
    for (auto [hecha, esperada] : {std::pair<QWidget*, QWidget*>{b, modelo}, {b->TxtBusqueda, modelo->TxtBusqueda},
                                   {b->LstBusqueda, modelo->LstBusqueda}}) {
        EXPECT_EQ(hecha->font(), esperada->font()) << qPrintable(hecha->objectName());
        EXPECT_EQ(hecha->palette().color(QPalette::Window), esperada->palette().color(QPalette::Window));
        EXPECT_EQ(hecha->palette().color(QPalette::Base), esperada->palette().color(QPalette::Base));
        EXPECT_EQ(hecha->palette().color(QPalette::Text), esperada->palette().color(QPalette::Text));
    }
    EXPECT_EQ(b->autoFillBackground(), modelo->autoFillBackground());

    // Down to the list's first row and Enter: its code goes into the field, the search closes.
    ASSERT_GT(b->LstBusqueda->count(), 0);
    QTest::keyClick(b->TxtBusqueda, Qt::Key_Down);
    ASSERT_EQ(b->LstBusqueda->currentRow(), 0);
    QTest::keyClick(b->LstBusqueda, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(b->isHidden());
    EXPECT_FALSE(b->codigo.trimmed().isEmpty());
    EXPECT_EQ(desc->text(), b->codigo.trimmed());
    EXPECT_EQ(f->BusquedaCodigo1, b); // one search for the window's life
    EXPECT_TRUE(TestOperator().shown().empty());
}

TEST_F(ManosDemo, TypingThroughTheCodeSearchFiltersOnWhatWasTyped)
{
    AbreActiva();
    QLineEdit* desc = Filtro("Descripcion");
    desc->setFocus();
    QCoreApplication::processEvents();
    Teclea("aceite");
    EXPECT_FALSE(f->BusquedaCodigo1->isHidden());
    // The popup's list shows the codes beside the descriptions.
    ASSERT_GT(f->BusquedaCodigo1->LstBusqueda->count(), 0);
    QTest::mouseClick(f->CmdCargar, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->BusquedaCodigo1->isHidden());
    EXPECT_EQ(desc->text(), "aceite");
    SoloConDescripcion("aceite");

    // "from" typed through the search fills "to" with the whole code; "to" typed over keeps it.
    QLineEdit* desde = Filtro("CodigoDesde");
    QLineEdit* hasta = Filtro("CodigoHasta");
    desde->setFocus();
    QCoreApplication::processEvents();
    Teclea("11");
    QTest::mouseClick(hasta, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(desde->text(), "11");
    EXPECT_EQ(hasta->text(), "11");
    hasta->setFocus();
    hasta->clear();
    QCoreApplication::processEvents();
    Teclea("12");
    EXPECT_FALSE(f->BusquedaCodigo1->isHidden());
    // Escape leaves the search only: the field keeps what was typed.
    Tecla(Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->BusquedaCodigo1->isHidden());
    EXPECT_EQ(hasta->text(), "12");
    EXPECT_EQ(QApplication::focusWidget(), hasta);
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(TestOperator().shown().empty());
}

TEST_F(ManosDemo, EjecutarByItsKeyLeavesTheCodeSearchAndFiltersOnWhatWasTyped)
{
    AbreActiva();
    QLineEdit* desc = Filtro("Descripcion");
    desc->setFocus();
    QCoreApplication::processEvents();
    Teclea("aceite");
    ASSERT_FALSE(f->BusquedaCodigo1->isHidden());
    // "&Ejecutar" run by its key (Alt+E) clicks the button without moving the focus; the mnemonic
    // does not reach the button under the test's key events, so the test clicks as the shortcut does.
    f->CmdCargar->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->BusquedaCodigo1->isHidden());
    EXPECT_EQ(desc->text(), "aceite");
    SoloConDescripcion("aceite");
    EXPECT_TRUE(TestOperator().shown().empty());
}

// The creation date typed with two digits of year, as the operators write it: 99 is 1999.
TEST_F(ManosDemo, ATwoDigitYearInTheCreationDateFiltersOnThatDay)
{
    db->exec("UPDATE V_MA_ARTICULOS SET FHALTA = '1999-12-31T10:00:00' WHERE ID = 7");
    AbreActiva();
    QLineEdit* fecha = Filtro("FechaAlta");
    fecha->setFocus();
    QTest::keyClicks(fecha, "31/12/99");
    QTest::mouseClick(f->CmdCargar, Qt::LeftButton);
    ASSERT_EQ(g()->Rows(), 2) << "one article, the one created that day";
    EXPECT_EQ(Fila(7), 1);
}

TEST_F(ManosDemo, TabRunsThroughTheFilterFrameAsItReads)
{
    AbreActiva();
    Filtro("CodigoDesde")->setFocus();
    QCoreApplication::processEvents();
    QStringList recorrido;
    for (int i = 0; i < 12; ++i) {
        auto* t = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        recorrido << (t ? DataFieldOf(t) : QApplication::focusWidget()->objectName());
        Tecla(Qt::Key_Tab);
        QCoreApplication::processEvents();
        // A popup that opened on the way is left as Tab leaves it.
        if (f->BusquedaCodigo1 && !f->BusquedaCodigo1->isHidden()) Tecla(Qt::Key_Tab);
    }
    EXPECT_EQ(recorrido, QStringList({"CodigoDesde", "CodigoHasta", "ProveedorDesde", "ProveedorHasta", "RubroDesde",
                                      "RubroHasta", "TipoDesde", "TipoHasta", "FamiliaDesde", "FamiliaHasta", "Descripcion",
                                      "FechaAlta"}));
    EXPECT_TRUE(TestOperator().shown().empty());
}

} // namespace

namespace {

// Counts the article forms shown.
class CuentaVentanas : public QObject {
public:
    explicit CuentaVentanas(const char* clase) : m_clase(clase) { qApp->installEventFilter(this); }
    int mostradas = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show && o->inherits(m_clase)) ++mostradas;
        return false;
    }

private:
    const char* m_clase;
};

TEST_F(ManosDemo, EachArticleFormOpensWithF11AndIsAbandonedForGood)
{
    struct Caso {
        const char* retail;
        const char* clase;
        bool pregunta;
    };
    // Nothing typed: neither form asks.
    for (const Caso& c : {Caso{"NO", "frmMA_Articulos", false}, Caso{"SI", "FrmMA_ArticulosSuper", false}}) {
        SCOPED_TRACE(c.clase);
        AbreConEdicion(c.retail);
        g()->setRow(Fila(4));
        QLineEdit* campo = Filtro("CodigoDesde");
        campo->setFocus();
        QCoreApplication::processEvents();
        CuentaVentanas cuenta(c.clase);
        bool vista = false;
        int vueltas = 0;
        // In the form, once it is up: Escape. A form still open after that is closed, so that the
        // test fails instead of waiting.
        QTimer operador;
        operador.setInterval(20);
        QObject::connect(&operador, &QTimer::timeout, [&] {
            QWidget* forma = QApplication::activeModalWidget();
            if (!forma || !forma->inherits(c.clase)) return;
            if (++vueltas == 1) {
                vista = true;
                if (c.pregunta) TestOperator().answerMsgBox(MsgBoxResult::Yes);
                QTest::keyClick(forma->focusWidget() ? forma->focusWidget() : forma, Qt::Key_Escape);
            } else if (vueltas > 25) {
                ADD_FAILURE() << "the form is still open";
                forma->close();
            }
        });
        operador.start();
        QTest::keyClick(campo, Qt::Key_F11);
        operador.stop();
        QCoreApplication::processEvents();
        EXPECT_TRUE(vista);
        EXPECT_EQ(cuenta.mostradas, 1);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        if (c.pregunta) {
            EXPECT_TRUE(TestOperator().messages().contains(QString::fromUtf8("¿Realmente desea abandonar la carga de datos?")))
                << TestOperator().messages().join("|").toStdString();
        }
        EXPECT_TRUE(f->isVisible());
        TestOperator().clear();
        f.reset();
    }
}

} // namespace

namespace {

class ManosDemoRetail : public ManosDemo {
protected:
    bool Retail() const override { return true; }
};

// The retail form on the retail demo catalogue shows what the sheet shows: the article's cost
// (no freight or insurance), each sale list or list group once by its name, and the lists' own
// mark-ups over that cost.
TEST_F(ManosDemoRetail, TheRetailFormShowsTheArticlesCostAndItsSaleLists)
{
    InstalaFormularioArticulo();
    FrmMA_ArticulosSuper::Registra();
    AbreActiva();
    const QString costoHoja = Celda(4, "Costo");
    const double costo = Num("SELECT COSTO FROM V_MA_ARTICULOS WHERE ID = 4");
    EXPECT_EQ(costoHoja, EnPantalla(QString::number(costo, 'f', 2)));
    g()->setRow(Fila(4));
    QLineEdit* campo = Filtro("CodigoDesde");
    campo->setFocus();
    QCoreApplication::processEvents();
    QString costoForma, flete;
    QStringList filas, margenes;
    int vueltas = 0;
    QTimer operador;
    operador.setInterval(20);
    QObject::connect(&operador, &QTimer::timeout, [&] {
        QWidget* forma = QApplication::activeModalWidget();
        if (!forma || !forma->inherits("FrmMA_ArticulosSuper")) return;
        if (++vueltas == 1) {
            ArticuloSuper& a = ArticuloSuper::Global();
            costoForma = a.Texto("Costo");
            flete = a.Texto("precio2");
            const int mk = a.ColGrid("MK REAL");
            for (int r = 1; r < a.MSFlexGrid6.Rows(); ++r) {
                if (a.MSFlexGrid6.TextMatrix(r, 2).trimmed().isEmpty()) continue;
                filas << a.MSFlexGrid6.TextMatrix(r, 0);
                margenes << a.MSFlexGrid6.TextMatrix(r, mk);
            }
            QTest::keyClick(forma->focusWidget() ? forma->focusWidget() : forma, Qt::Key_Escape);
        } else if (vueltas > 25) {
            ADD_FAILURE() << "the form is still open";
            forma->close();
        }
    });
    operador.start();
    QTest::keyClick(campo, Qt::Key_F11);
    operador.stop();
    QCoreApplication::processEvents();
    ASSERT_GE(vueltas, 1);
    EXPECT_EQ(gExtUtil().ValorCurrency(costoForma), gExtUtil().ValorCurrency(costoHoja)) << qPrintable(costoForma);
    EXPECT_TRUE(gExtUtil().ValorCurrency(flete).isZero()) << qPrintable(flete);
    // The group GENERAL (lists 1 and 2) and the list WEB, none unnamed.
    EXPECT_EQ(filas, QStringList({"WEB", "GENERAL"}));
    for (const QString& m : margenes) EXPECT_GT(gExtUtil().ValorCurrency(m), Currency()) << qPrintable(m);
    EXPECT_TRUE(TestOperator().shown().empty()) << TestOperator().messages().join("|").toStdString();
}

} // namespace

// ---- screenshots of the windows at the screen's size (TARVEL_CAPTURAS names the folder) ---------------

namespace {

// Saves what the screen shows (the whole screen under a real X server, the window offscreen).
void Captura(QWidget* ventana, const QString& nombre)
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(40);
    }
    QPixmap p;
    if (QGuiApplication::platformName() == "xcb")
        if (QScreen* s = QGuiApplication::primaryScreen()) p = s->grabWindow(0);
    if (p.isNull()) p = ventana->grab();
    EXPECT_TRUE(p.save(QDir(qEnvironmentVariable("TARVEL_CAPTURAS")).filePath(nombre + ".png"))) << qPrintable(nombre);
}

// Every tab of every tab control of the window, one screenshot each.
void CapturaPestanas(QWidget* ventana, const QString& nombre)
{
    Captura(ventana, nombre);
    const QList<QTabWidget*> tabs = ventana->findChildren<QTabWidget*>();
    for (int t = 0; t < tabs.size(); ++t) {
        QTabWidget* w = tabs[t];
        if (!w->isVisible()) continue;
        const int antes = w->currentIndex();
        for (int i = 0; i < w->count(); ++i) {
            if (!w->isTabVisible(i) || !w->isTabEnabled(i) || i == antes) continue;
            QTest::mouseClick(w->tabBar(), Qt::LeftButton, {}, w->tabBar()->tabRect(i).center());
            Captura(ventana, QString("%1_%2_%3").arg(nombre, w->objectName().isEmpty() ? QString::number(t) : w->objectName())
                                 .arg(i));
        }
        QTest::mouseClick(w->tabBar(), Qt::LeftButton, {}, w->tabBar()->tabRect(antes).center());
    }
}

// A window fits the screen with room left for a window manager's title bar and a panel.
void QuedaEnPantalla(QWidget* w)
{
    const QRect pantalla = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(w->frameGeometry().width(), pantalla.width()) << w->metaObject()->className();
    EXPECT_LE(w->frameGeometry().height(), pantalla.height() - 60) << w->metaObject()->className() << " "
                                                                   << w->frameGeometry().height();
}

void APantalla(QWidget* w)
{
    if (QScreen* s = QGuiApplication::primaryScreen()) w->setGeometry(s->availableGeometry());
}

// The sale prices form opened from the sheet with Enter on a desktop whose font is smaller than
// the style's, then each kind of cell typed and confirmed with Enter (a mark-up, the real
// mark-up, the sale price, other classes, the offer dates): every caption stays whole, at the
// opening and after each edit, and each edited cell shows its value as a loaded one of its column
// does. With TARVEL_CAPTURAS a screenshot after each edit.
TEST_F(ManosDemo, TheSalePricesFormKeepsItsCaptionsWholeAndShowsEachEditAsLoaded)
{
    Cfg("Retail", "NO");
    InstalaPreciosVenta();
    const QFont escritorio = QApplication::font();
    QFont chica = escritorio;
    chica.setPointSizeF(7);
    QApplication::setFont(chica);
    AbreActiva();
    Pulsa(4, "Descripcion");
    Tecla(Qt::Key_Return);
    QPointer<FrmPreciosVenta> pv;
    for (int i = 0; i < 100 && !pv; ++i) {
        QTest::qWait(10);
        pv = FrmPreciosVenta::Instancia();
    }
    ASSERT_TRUE(pv);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pv));
    pv->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(pv));
    const bool capturas = !qEnvironmentVariableIsEmpty("TARVEL_CAPTURAS");
    if (capturas) Captura(pv, "precios_venta_abierto");
    PreciosVenta& m = pv->Modelo();
    QTableWidget* grilla = pv->MSFlexGrid6;
    auto enteros = [&](const char* cuando) {
        QFont negrita = grilla->font();
        negrita.setBold(true);
        const QFontMetrics fm(negrita);
        for (int k = 0; k < grilla->columnCount(); ++k) {
            if (grilla->isColumnHidden(k) || !grilla->item(0, k)) continue;
            EXPECT_GE(grilla->columnWidth(k), fm.horizontalAdvance(grilla->item(0, k)->text()))
                << cuando << ": " << qPrintable(grilla->item(0, k)->text());
        }
    };
    enteros("opened");
    const struct {
        const char *titulo, *texto, *mostrado;
    } casos[] = {{"MKTEORICO", "30", "30"},         {"MK REAL", "40", "40.00"},         {"Minorista", "1234.5", "1234.50"},
                 {"Compulsa", "1500", "1500.00"},   {"Web", "99999.99", "99999.99"},    {"Oferta_Desde", "01012027", "01/01/2027"},
                 {"Oferta_Hasta", "31122027", "31/12/2027"}};
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.titulo);
        const int col = m.ColGrid(c.titulo);
        ASSERT_GE(col, 0);
        QTableWidgetItem* it = grilla->item(1, col);
        ASSERT_NE(it, nullptr);
        grilla->scrollToItem(it);
        QTest::mouseClick(grilla->viewport(), Qt::LeftButton, {}, grilla->visualItemRect(it).center());
        for (QChar ch : EnPantalla(QString::fromLatin1(c.texto))) QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(pv->txtEditV->isHidden());
        EXPECT_EQ(grilla->item(1, col)->text(), EnPantalla(QString::fromLatin1(c.mostrado)));
        if (capturas) Captura(pv, QString("precios_venta_edicion_%1").arg(++n));
        enteros("edited");
    }
    EXPECT_TRUE(TestOperator().shown().empty()) << TestOperator().messages().join("|").toStdString();
    pv->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::setFont(escritorio);
}

// Opens the article form of the sheet's current row with F11, runs `dentro` on it and leaves it.
void EnElFormulario(QWidget* campo, const char* clase, bool pregunta, const std::function<void(QWidget*)>& dentro)
{
    bool hecho = false;
    QTimer operador;
    operador.setSingleShot(true);
    operador.setInterval(50);
    std::function<void()> mira = [&] {
        QWidget* forma = QApplication::activeModalWidget();
        if (!forma || !forma->inherits(clase)) {
            operador.start();
            return;
        }
        if (hecho) return;
        hecho = true;
        dentro(forma);
        // A form its own command put away (a save from the sheet hides it) is left already.
        if (forma->isHidden()) return;
        if (pregunta) TestOperator().answerMsgBox(MsgBoxResult::Yes);
        QTest::keyClick(forma->focusWidget() ? forma->focusWidget() : forma, Qt::Key_Escape);
        if (QApplication::activeModalWidget() == forma) forma->close();
    };
    QObject::connect(&operador, &QTimer::timeout, mira);
    operador.start();
    QTest::keyClick(campo, Qt::Key_F11);
    operador.stop();
    EXPECT_TRUE(hecho) << clase;
}

class CapturasDemo : public ManosDemo {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("TARVEL_CAPTURAS")) GTEST_SKIP() << "TARVEL_CAPTURAS names no folder";
        ManosDemo::SetUp();
    }
    Frm_PlanillaEdt& AbreAPantalla()
    {
        f = std::make_unique<Frm_PlanillaEdt>();
        f->Form_Load();
        APantalla(f.get());
        f->show();
        f->CmdCargar_Click();
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
        return *f;
    }
};

TEST_F(CapturasDemo, TheSheetTheStandardFormAndTheVariantMatrix)
{
    Cfg("Retail", "NO");
    InstalaFormularioArticulo();
    AbreAPantalla();
    Captura(f.get(), "planilla");
    // The costs and prices, further right.
    g()->scrollTo(g()->model()->index(0, f->ColId("Costo") - 1), QAbstractItemView::PositionAtTop);
    g()->scrollTo(g()->model()->index(0, f->ColId("Costo") + 6), QAbstractItemView::PositionAtTop);
    Captura(f.get(), "planilla_importes");
    g()->scrollTo(g()->model()->index(0, 0), QAbstractItemView::PositionAtTop);
    g()->setRow(Fila(4));
    QLineEdit* campo = Filtro("CodigoDesde");
    campo->setFocus();
    EnElFormulario(campo, "frmMA_Articulos", true, [](QWidget* forma) {
        CapturaPestanas(forma, "articulo_estandar");
        QuedaEnPantalla(forma);
    });
    TestOperator().clear();
    // The sale prices of the row's article, as "[Enter] Precios de Venta" opens them.
    if (FrmPreciosVenta* pv = FrmPreciosVenta::Abre(Cod(4))) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(pv));
        Captura(pv, "precios_venta");
        QuedaEnPantalla(pv);
        pv->hide();
    }
    TestOperator().clear();
    frmArtTalles talles;
    talles.Estado.pCodArtPadre = Cod(4);
    talles.Estado.pDescPadre = db->scalar("SELECT DESCRIPCION FROM V_MA_ARTICULOS WHERE ID = 4").toString();
    talles.Form_Load();
    talles.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&talles));
    // Moving on without sizes or colours ticked is told.
    TestOperator().expectMsgBox("talle").expectMsgBox("color");
    CapturaPestanas(&talles, "matriz_variantes");
    talles.hide();
    TestOperator().clear();
}

// What the small windows show once operated: the sheet's codes and its status bar behind the
// standard form, a mark-up of five whole digits whole, the picture panel's answers, the variant
// matrix's colour typed, its line after a refusal and its code cell's answer.
TEST_F(CapturasDemo, TheFormsFieldsAndLinesOnceOperated)
{
    Cfg("Retail", "NO");
    InstalaFormularioArticulo();
    AbreAPantalla();
    g()->setRow(Fila(4));
    QLineEdit* campo = Filtro("CodigoDesde");
    campo->setFocus();
    EnElFormulario(campo, "frmMA_Articulos", true, [](QWidget* forma) {
        auto* frm = qobject_cast<frmMA_Articulos*>(forma);
        ASSERT_NE(frm, nullptr);
        frm->TxtFields[59]->setText(ModFormato::FmtMoneda(Currency::fromString("19058"), 2));
        EXPECT_GE(frm->TxtFields[59]->width(), frm->TxtFields[59]->fontMetrics().horizontalAdvance(frm->TxtFields[59]->text()));
        QTest::mouseClick(frm->cmdQuitar, Qt::LeftButton);
        EXPECT_EQ(frm->lblMensaje->text(), QString::fromUtf8("El artículo no tiene imagen para quitar."));
        for (QTabWidget* t : frm->findChildren<QTabWidget*>())
            for (int i = 0; i < t->count(); ++i)
                if (t->tabText(i).startsWith("Precios")) t->setCurrentIndex(i);
        Captura(forma, "operado_articulo_estandar_precios");
        QTest::mouseClick(frm->CmdSubirWeb, Qt::LeftButton);
        EXPECT_FALSE(frm->lblMensaje->text().isEmpty());
        Captura(forma, "operado_articulo_estandar_subir_carrito");
        QuedaEnPantalla(forma);
    });
    TestOperator().clear();
    frmArtTalles talles;
    talles.Estado.pCodArtPadre = Cod(4);
    talles.Estado.pDescPadre = db->scalar("SELECT DESCRIPCION FROM V_MA_ARTICULOS WHERE ID = 4").toString();
    talles.Form_Load();
    talles.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&talles));
    // The colours' tab, as its rules bring it (the demo catalogue has no size to tick first).
    for (int i = 0; i < talles.SSTab1->count(); ++i)
        if (talles.SSTab1->tabText(i) == "COLOR") talles.Estado.Tab = i;
    talles.Refresca();
    ASSERT_EQ(talles.SSTab1->tabText(talles.SSTab1->currentIndex()), "COLOR");
    // A colour typed by its name; a save with no name is refused, and no earlier line stays.
    talles.txtColor->setFocus();
    QTest::keyClicks(talles.txtColor, "rojo");
    QTest::keyClick(talles.txtColor, Qt::Key_Return);
    EXPECT_EQ(talles.Estado.txtColorFondo, 0x0000FF);
    TestOperator().expectMsgBox("nombre del color");
    for (QPushButton* b : talles.findChildren<QPushButton*>())
        if (b->text() == "G&rabar" && b->isVisible()) QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_TRUE(talles.lblEstadoColores->text().isEmpty());
    Captura(&talles, "operado_matriz_color");
    TestOperator().clear();
    talles.close();
}

// The increase's confirmation over the sheet's page, at the screen's size.
TEST_F(CapturasDemo, TheIncreasesConfirmation)
{
    Cfg("Retail", "NO");
    InstalaAumento();
    AbreAPantalla();
    bool visto = false;
    QTimer operador;
    operador.setSingleShot(true);
    operador.setInterval(50);
    QObject::connect(&operador, &QTimer::timeout, [&] {
        auto* d = qobject_cast<frmAumentoBorradorPrecios*>(QApplication::activeModalWidget());
        if (!d) {
            operador.start();
            return;
        }
        d->lstListas->setFocus();
        d->lstListas->setCurrentItem(d->lstListas->topLevelItem(0));
        QTest::keyClick(d->lstListas, Qt::Key_Space);
        QTest::keyClicks(d->txtAumento, "10");
        {
            CajasReales cajas({{Qt::Key_Tab, Qt::Key_Return}}, [&](QDialog* caja) {
                visto = true;
                Captura(caja, "aumento_confirmacion");
            });
            QTest::mouseClick(d->cmdAplicar, Qt::LeftButton);
        }
        Captura(d, "aumento_finalizado");
        QTest::mouseClick(d->cmdSalir, Qt::LeftButton);
    });
    operador.start();
    QTest::mouseClick(f->cmdAumento, Qt::LeftButton);
    EXPECT_TRUE(visto);
    TestOperator().clear();
}

// A value refused in a field of the standard form: the box naming the field, then the field with
// the text selected for its correction.
TEST_F(CapturasDemo, ARefusedField)
{
    Cfg("Retail", "NO");
    InstalaFormularioArticulo();
    AbreAPantalla();
    g()->setRow(Fila(4));
    QLineEdit* campo = Filtro("CodigoDesde");
    campo->setFocus();
    bool visto = false;
    EnElFormulario(campo, "frmMA_Articulos", true, [&](QWidget* forma) {
        QLineEdit* maximo = nullptr;
        for (QLineEdit* t : forma->findChildren<QLineEdit*>())
            if (DataFieldOf(t).compare("PuntoMaximo", Qt::CaseInsensitive) == 0) maximo = t;
        ASSERT_NE(maximo, nullptr);
        maximo->setFocus();
        maximo->selectAll();
        QTest::keyClicks(maximo, "99999999999999999999");
        {
            CajasReales cajas({}, [&](QDialog* caja) {
                visto = true;
                Captura(caja, "campo_rechazado");
            });
            QTest::keyClick(maximo, Qt::Key_Return);
        }
        forma->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(forma));
        Captura(forma, "campo_rechazado_foco");
    });
    EXPECT_TRUE(visto);
    TestOperator().clear();
}

class CapturasDemoRetail : public CapturasDemo {
protected:
    bool Retail() const override { return true; }
};

TEST_F(CapturasDemoRetail, TheRetailFormAndTheDraftWindow)
{
    Cfg("Retail", "SI");
    Cfg("PreciosArticulosPorBorrador", "SI");
    InstalaFormularioArticulo();
    FrmMA_ArticulosSuper::Registra();
    AbreAPantalla();
    Captura(f.get(), "planilla_retail");
    g()->setRow(Fila(4));
    QLineEdit* campo = Filtro("CodigoDesde");
    campo->setFocus();
    EnElFormulario(campo, "FrmMA_ArticulosSuper", false, [](QWidget* forma) {
        CapturaPestanas(forma, "articulo_retail");
        QuedaEnPantalla(forma);
    });
    TestOperator().clear();
    // A staged change or two for the draft window to show.
    db->exec("INSERT INTO V_MA_PRECIOS_BORRADOR (IDARTICULO, IDLISTA, TIPOLISTA, NOMBRE, COSTO, PRECIO1, PRECIO2, PRECIO3, "
             "USUARIO) SELECT IDARTICULO, IDLISTA, TIPOLISTA, 'LISTA', COSTO, PRECIO1 * 1.1, PRECIO2 * 1.1, PRECIO3 * 1.1, "
             "'ADMIN' FROM V_MA_PRECIOS WHERE TIPOLISTA = 'V' AND IDARTICULO IN ('" + Cod(4) + "', '" + Cod(5) + "')");
    f.reset();
    FrmBorradorPrecios borrador;
    borrador.Form_Load();
    APantalla(&borrador);
    borrador.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&borrador));
    QTest::mouseClick(borrador.CmdCargar, Qt::LeftButton);
    Captura(&borrador, "borrador");
    // The lists' columns, staged beside current, further right.
    KxFlexGrid* lista = borrador.KxDbGrid1->MsFlexGrid;
    lista->scrollTo(lista->model()->index(0, lista->model()->columnCount() - 1), QAbstractItemView::PositionAtTop);
    Captura(&borrador, "borrador_listas");
    TestOperator().clear();
}

} // namespace

} // namespace test_planilla_edicion

namespace test_planilla_edicion {

namespace {

// The cost panel of the retail form through the operator's keys: a list price and a freight
// typed and left with Tab show the cost they give, and F2 stores that cost in the article, in
// every sale list of it (the lists of a group too) and at the point of sale.
TEST_F(ManosDemoRetail, TheRetailFormStoresTheCostItShowsInEverySaleListAndAtThePointOfSale)
{
    InstalaFormularioArticulo();
    FrmMA_ArticulosSuper::Registra();
    AbreActiva();
    // The point of sale holds the catalogue as the main database does.
    QFile::remove(Ruta("TPV1"));
    ASSERT_TRUE(QFile::copy(principal, Ruta("TPV1")));
    db->exec("DELETE FROM V_TA_TPV WHERE Dbname <> 'TPV1'");
    g()->setRow(Fila(4));
    QLineEdit* campo = Filtro("CodigoDesde");
    campo->setFocus();
    QCoreApplication::processEvents();
    QString costoMostrado;
    hoja_demo::EnElFormulario(campo, "FrmMA_ArticulosSuper", [&](QDialog* forma) {
        auto* w = static_cast<FrmMA_ArticulosSuper*>(forma);
        w->activateWindow(); // Tab moves the focus only in the active window
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        for (auto [indice, texto] : {std::pair{10, "150"}, std::pair{11, "20"}}) { // P.L. Proveed., Flete
            w->TxtFields[indice]->setFocus();
            w->TxtFields[indice]->selectAll();
            QTest::keyClicks(w->TxtFields[indice], texto);
            QTest::keyClick(w->TxtFields[indice], Qt::Key_Tab);
        }
        costoMostrado = w->TxtFields[8]->text();
        QTest::keyClick(w->TxtFields[1], Qt::Key_F2); // saved, the form called from the sheet goes
    });
    EXPECT_EQ(costoMostrado, EnPantalla("170.00"));
    EXPECT_TRUE(TestOperator().shown().empty()) << TestOperator().messages().join("|").toStdString();
    const QString articulo = "IDARTICULO = '" + Cod(4) + "'";
    for (const QString& base : {QString(), QStringLiteral("TPV1")}) {
        SCOPED_TRACE(base.toStdString());
        auto valor = [&](const QString& sql) { return base.isEmpty() ? db->scalar(sql) : Destino(base, sql); };
        EXPECT_DOUBLE_EQ(valor("SELECT COSTO FROM V_MA_ARTICULOS WHERE " + articulo).toDouble(), 170);
        EXPECT_DOUBLE_EQ(valor("SELECT PRECIO1 FROM V_MA_ARTICULOS WHERE " + articulo).toDouble(), 150);
        EXPECT_GE(valor("SELECT COUNT(*) FROM V_MA_PRECIOS WHERE TIPOLISTA = 'V' AND " + articulo).toInt(), 3);
        EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MA_PRECIOS WHERE TIPOLISTA = 'V' AND COSTO <> 170 AND " + articulo).toInt(), 0);
    }
}

} // namespace


namespace {

// Another station saved an article while the sheet showed its row. Enter in a cell writes that
// column alone, and the row keeps what the other station wrote, here and at the points of sale; a
// cell whose column the other station changed since it was shown is asked first (the column, its
// value now, the value typed), and the answer decides which stays.
TEST_F(ManosDemo, ACellAnotherStationChangedSinceItWasShownIsAskedBeforeItIsWritten)
{
    AbreActiva();
    const struct {
        int id;
        const char* otra; // what the other station saved meanwhile
        const char* titulo;
        const char* tecleado;
        int respuesta; // 0: no question
        const char* esperado;
    } casos[] = {
        {5, "DESCRIPCION = 'Aceite de otra'", "Costo", "150", 0, "DESCRIPCION = 'Aceite de otra' AND COSTO = 150"},
        {6, "PUNTOPEDIDO = 7", "Descripcion", "Nuevo nombre", 0, "DESCRIPCION = 'Nuevo nombre' AND PUNTOPEDIDO = 7"},
        {7, "COSTO = 222", "Costo", "150", MsgBoxResult::Yes, "COSTO = 150"},
        {8, "COSTO = 222", "Costo", "150", MsgBoxResult::No, "COSTO = 222"},
    };
    for (const auto& c : casos) {
        db->exec(QStringLiteral("UPDATE V_MA_ARTICULOS SET %1 WHERE ID = %2").arg(c.otra).arg(c.id));
        if (c.respuesta) TestOperator().answerMsgBox(c.respuesta);
        Pulsa(c.id, c.titulo);
        Teclea(c.tecleado);
        Tecla(Qt::Key_Return);
        QCoreApplication::processEvents();
        const QStringList cajas = TestOperator().messages();
        if (c.respuesta) {
            ASSERT_EQ(cajas.size(), 1) << c.id << cajas.join("|").toStdString();
            EXPECT_TRUE(cajas[0].contains("Costo") && cajas[0].contains(EnPantalla("222")) && cajas[0].contains("150"))
                << cajas[0].toStdString();
        } else {
            EXPECT_TRUE(cajas.isEmpty()) << c.id << cajas.join("|").toStdString();
        }
        const QString w = QStringLiteral("IDARTICULO = '%1' AND %2").arg(Cod(c.id), QString::fromLatin1(c.esperado));
        EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE " + w).toInt(), 1) << c.id;
        // The cell shows what is stored.
        double mostrado = -1;
        EXPECT_TRUE(ModFormato::LeeNumero(Celda(c.id, "Costo"), mostrado)) << c.id;
        EXPECT_NEAR(mostrado, Num(QStringLiteral("SELECT COSTO FROM V_MA_ARTICULOS WHERE ID = %1").arg(c.id)), 0.005) << c.id;
        if (!c.respuesta || c.respuesta == MsgBoxResult::Yes) {
            for (const QString& d : kPuntosVenta)
                EXPECT_EQ(Destino(d, "SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE " + w).toInt(), 1) << c.id << " " << d.toStdString();
        }
        TestOperator().clear();
        Tecla(Qt::Key_Escape);
        QCoreApplication::processEvents();
    }
}

} // namespace

} // namespace test_planilla_edicion
