// The price draft end to end, as an operator meets it: on a demo database made by the generator
// (its draft switched on or off by the generator, as the README's draft-mode command does) with three
// point-of-sale files beside it, the increase dialog, a sheet cell, the retail form and the sale
// prices form change prices; with the draft on they are staged, listed by the draft window and
// landed by "&Aplicar"; with it off they are written at once.
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "articles/retail/ArticuloSuper.h"
#include "articles/retail/FrmMA_ArticulosSuper.h"
#include "articles/window/ModAbrirArticulo.h"
#include "CfgMasUsadas.h"
#include "ConexionesRemotas.h"
#include "DB_Dll.h"
#include "Dll_Display.h"
#include "Eventos.h"
#include "ExtUtil.h"
#include "FrmBorradorPrecios.h"
#include "FrmPreciosVenta.h"
#include "Frm_PlanillaEdt.h"
#include "KxDbGrid.h"
#include "KxFlexGrid.h"
#include "ModConfiguracion.h"
#include "ModGlobal.h"
#include "ScriptedOperator.h"
#include "SqliteProvider.h"
#include "TestDb.h"
#include "UtilVek.h"
#include "frmAumentoBorradorPrecios.h"
#include "modAplicarAumento.h"
#include "replication/ModGruposEmp.h"
#include "AperturasPlanilla.h"

namespace test_borrador_recorrido {

namespace {

const QStringList kPuntosVenta = {"TPV1", "TPV2", "TPV3"};

// The stored form of a demo code: right-aligned in 25 characters.
QString Cod(int n) { return QString::number(n).rightJustified(25, ' '); }

// A demo database of 30 articles and an empty one for the points of sale, copied for each case from
// templates made once.
struct Bases {
    QTemporaryDir dir;
    QString generador, demo, vacia;
    bool ok = false;
    Bases()
    {
        generador = TestDb::DemoGenerator();
        demo = TestDb::DemoTemplate(30);
        ok = !demo.isEmpty();
        vacia = dir.filePath("vacia.db");
        TestDb::BuildSchema(vacia);
    }
};
Bases& bases()
{
    static Bases b;
    return b;
}

class Recorrido : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!bases().ok) GTEST_SKIP() << "the demo generator (tarvel_demo_db) is not built";
        Limpia();
        gExtUtil().setArchivoErrores(carpeta.filePath("KXERR.LOG"));
        principal = carpeta.filePath("principal.db");
        QFile::copy(bases().demo, principal);
        for (const QString& n : kPuntosVenta) QFile::copy(bases().vacia, carpeta.filePath(n + ".db"));
        Exec("", "INSERT INTO V_TA_TPV (CODIGO, Descripcion, Server, Dbname, Usuario) VALUES "
                 "('   1', 'Local 1', '#SQLITE', 'TPV1', 'u'), ('   2', 'Local 2', '#SQLITE', 'TPV2', 'u'), "
                 "('   3', 'Local 3', '#SQLITE', 'TPV3', 'u')");
        Cfg("GRP_Deshabilitado", "1");
        Cfg("CantidadDecimalesArticulos", "2");
        // The lists keep their mark-ups: a cost typed in the sheet re-prices them.
        Cfg("RespetarMKUP", "SI");
        Cfg("ClasePrecioSugerido", "5");
        // A price typed in a list leads and its mark-up follows.
        Cfg("RespetarVentaSobreMKUP", "SI");
        Exec("", "UPDATE V_MA_PRECIOS SET UTILIDAD = 40, CONIVA = 0 WHERE TIPOLISTA = 'V'");
        // The points of sale hold what the main database holds, as they do after every replication.
        for (const QString& n : kPuntosVenta)
            for (const char* t : {"V_MA_PRECIOS", "V_MA_ARTICULOS"})
                Exec(n, QString("ATTACH DATABASE '%1' AS m; INSERT INTO %2 SELECT * FROM m.%2; DETACH DATABASE m")
                            .arg(principal, QString::fromLatin1(t)));
        DB_Dll& m = ModGlobal::gDB();
        m.gServidor = "#SQLITE";
        m.gDBName = principal;
        m.gUsuario = "demo";
        m.gUserPassWord = "demo";
        m.OpenServerADODB(false, 3, QString(), false, false);
        ASSERT_TRUE(m.gOpenFlag);
        m.gEsAdmin = true;
        ModGlobal::gUsuarioSistema = "ADMIN";
        // The windows' events run at every statement, as on a machine loaded enough that each one
        // takes longer than the spacing: the scenario does not depend on how fast the machine is.
        Eventos::EspaciadoSiempre(true);
        antes = AperturasPlanilla::Instala({});
        InstalaPreciosVenta();
        InstalaAumento();
        InstalaBorrador();
    }
    void TearDown() override
    {
        if (!bases().ok) return;
        EXPECT_TRUE(TestOperator().allAnswersUsed()) << TestOperator().messages().join(" | ").toStdString();
        delete ventana.data();
        hoja.reset();
        AperturasPlanilla::Instala(antes);
        Eventos::EspaciadoSiempre(false);
        Limpia();
    }
    static void Limpia()
    {
        if (FrmPreciosVenta* w = FrmPreciosVenta::Instancia()) delete w;
        ArticuloSuper::Liberar();
        Articulos::ResetArticulos();
        ModGruposEmp::ResetModGruposEmp();
        ConexionesRemotas::ResetConexionesRemotas();
        LiberaDisplay();
        ModGlobal::ResetSessionGlobals();
        ModConfiguracion::ResetModConfiguracion();
        ModCfgMasUsadas::ResetCfgMasUsadas();
        modAplicarAumento::Reset();
        ResetExtUtil();
        TestOperator().clear();
    }

    // Plain SQLite on the main database ("") or on a point of sale.
    QString Ruta(const QString& base) const { return base.isEmpty() ? principal : carpeta.filePath(base + ".db"); }
    void Exec(const QString& base, const QString& sql) { TestDb::ExecIn(Ruta(base), sql); }
    QVariant Valor(const QString& base, const QString& sql) { return TestDb::ScalarIn(Ruta(base), sql); }
    void Cfg(const QString& clave, const QString& valor)
    {
        Exec("", QString("DELETE FROM TA_CONFIGURACION WHERE CLAVE = '%1'").arg(clave.toUpper()));
        Exec("", QString("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', '%1', '%2')").arg(clave.toUpper(), valor));
        ModConfiguracion::ResetModConfiguracion();
    }
    // The draft on or off the way the README's command does it, and the mode word with it.
    void Borrador(bool si)
    {
        ASSERT_EQ(QProcess::execute(bases().generador, {"--borrador", si ? "SI" : "NO", principal}), 0);
        ModConfiguracion::ResetModConfiguracion();
        ModGlobal::gParametroAdicional = si ? "BORRADOR" : "";
    }

    // The sale lists' prices of the scenario's articles, one line per row, in a database.
    QString Listas(const QString& base)
    {
        return TestDb::ColumnIn(Ruta(base), "SELECT TRIM(IDARTICULO) || '/' || TRIM(IDLISTA) || ': ' || PRECIO1 || ' ' || "
                                            "PRECIO3 || ' ' || PRECIO4 || ' ' || PRECIO6 || ' ' || PRECIO7 || ' ' || PRECIO5 || "
                                            "' ' || COSTO FROM V_MA_PRECIOS WHERE TIPOLISTA = 'V' AND "
                                            "CAST(TRIM(IDARTICULO) AS INTEGER) BETWEEN 1 AND 6 ORDER BY 1")
            .join('\n');
    }
    double Precio(const QString& base, int articulo, int lista, int clase = 3)
    {
        return Valor(base, QString("SELECT PRECIO%1 FROM V_MA_PRECIOS WHERE IDARTICULO = '%2' AND IDLISTA = '%3'")
                               .arg(clase)
                               .arg(Cod(articulo), QString::number(lista).rightJustified(4, ' ')))
            .toDouble();
    }
    int Staged(const QString& base = QString()) { return Valor(base, "SELECT COUNT(*) FROM V_MA_PRECIOS_BORRADOR").toInt(); }

    // ---- the four roads, each through its window -----------------------------------------------------

    // The sheet shown and active, as the program opens it.
    void AbreHoja()
    {
        hoja = std::make_unique<Frm_PlanillaEdt>();
        hoja->Form_Load();
        hoja->show();
        hoja->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(hoja.get()));
    }
    // The code range typed into the filter frame, then "&Ejecutar".
    void Carga(int desde, int hasta)
    {
        for (const auto& [campo, n] : {std::pair{"CodigoDesde", desde}, std::pair{"CodigoHasta", hasta}}) {
            QLineEdit* e = hoja->TxtFields[hoja->IndiceCampo(campo)];
            e->setFocus();
            e->selectAll();
            QTest::keyClicks(e, QString::number(n));
        }
        QTest::mouseClick(hoja->CmdCargar, Qt::LeftButton);
    }
    // The sheet's row of an article (its ID is the last column).
    int FilaHoja(int articulo)
    {
        KxFlexGrid* g = hoja->GrillaPlanilla;
        for (int r = 1; r < g->Rows(); ++r)
            if (g->TextMatrix(r, g->Cols() - 1).trimmed() == QString::number(articulo)) return r;
        return -1;
    }
    // A point inside a cell of a flex grid, in its viewport's coordinates.
    static QPoint EnCelda(KxFlexGrid* g, int r, int c) { return g->RectCelda(r, c).center() - g->viewport()->pos(); }

    // Runs `accion` on the modal dialog of type T once it is shown (the command that opens it
    // waits in its own event loop); a dialog that never comes fails the test and closes what is open.
    template <class T>
    static void CuandoAbra(std::function<void(T*)> accion, int intentos = 500)
    {
        QTimer::singleShot(10, [accion, intentos] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<T*>(w); d && d->isVisible() && QApplication::activeModalWidget() == d) {
                    accion(d);
                    return;
                }
            if (intentos > 0) return CuandoAbra<T>(accion, intentos - 1);
            ADD_FAILURE() << "the expected dialog did not open";
            if (QWidget* m = QApplication::activeModalWidget()) m->close();
        });
    }

    // "Aumentar %  o  MarkUP" from the sheet loaded with articles 1 to 3: 10 % over the lists
    // LISTA GENERAL and WEB, then the sheet's notice.
    void Aumento()
    {
        Carga(1, 3);
        ASSERT_EQ(hoja->GrillaPlanilla->Rows(), 4);
        bool abierto = false;
        QString estado;
        CuandoAbra<frmAumentoBorradorPrecios>([&](frmAumentoBorradorPrecios* d) {
            abierto = true;
            etiquetaAumento = d->Label3->text();
            // Each list ticked with the space bar on its line.
            for (int i = 0; i < d->lstListas->topLevelItemCount(); ++i) {
                QTreeWidgetItem* it = d->lstListas->topLevelItem(i);
                const QString clave = it->data(0, Qt::UserRole).toString();
                if (clave != "L-1" && clave != "L-3") continue;
                d->lstListas->setFocus();
                d->lstListas->setCurrentItem(it);
                QTest::keyClick(d->lstListas, Qt::Key_Space);
                EXPECT_EQ(it->checkState(0), Qt::Checked) << clave.toStdString();
            }
            QTest::keyClicks(d->txtAumento, "10");
            QTest::mouseClick(d->cmdAplicar, Qt::LeftButton);
            estado = d->lblEstado->text();
            QTest::mouseClick(d->cmdSalir, Qt::LeftButton);
        });
        TestOperator().answerMsgBox(MsgBoxResult::Yes).answerMsgBox(MsgBoxResult::OK);
        const int antes = int(TestOperator().messages().size());
        QTest::mouseClick(hoja->cmdAumento, Qt::LeftButton);
        ASSERT_TRUE(abierto) << "the increase dialog did not open";
        EXPECT_TRUE(estado.startsWith("Finalizado: ")) << qPrintable(estado);
        // The sheet's notice is the last message the road showed.
        const QStringList m = TestOperator().messages();
        ASSERT_GT(m.size(), antes);
        aviso = m.last();
    }
    // Article 4's cost typed in the sheet's cell and confirmed with Enter: the key typed on the
    // cell starts its edit, in the draft sheet as in the sheet.
    void CeldaPlanilla()
    {
        Carga(4, 6);
        KxFlexGrid* g = hoja->GrillaPlanilla;
        const int fila = FilaHoja(4);
        ASSERT_GT(fila, 0);
        const int c = hoja->ColId("Costo");
        ASSERT_GE(c, 0);
        g->setFocus();
        g->setRow(fila);
        g->setCol(c);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, EnCelda(g, fila, c));
        ASSERT_EQ(g->Row(), fila);
        ASSERT_EQ(g->Col(), c);
        QTest::keyClick(g, '1');
        ASSERT_FALSE(hoja->EditorCelda->isHidden()) << "the key typed vanished";
        QTest::keyClicks(hoja->EditorCelda, "50");
        ASSERT_EQ(hoja->EditorCelda->text(), "150");
        QTest::keyClick(hoja->EditorCelda, Qt::Key_Return);
        QCoreApplication::processEvents();
        // With the draft on, the retail form hidden behind the sheet writes the cell.
        EXPECT_EQ(hoja->UltimaEscritura,
                  hoja->ModoBorrador ? Frm_PlanillaEdt::Escritura::Formulario : Frm_PlanillaEdt::Escritura::Escrita);
    }
    // Article 5's sale price in the list WEB changed in the retail form, saved with GRABAR.
    void FormularioRetail()
    {
        auto frm = std::make_unique<FrmMA_ArticulosSuper>();
        frm->Modelo().ChkLimpiar = 0;
        frm->SetTextoCodigo(Cod(5));
        frm->pLlamadaInterna = true;
        frm->Form_Activate();
        frm->show();
        frm->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frm.get()));
        QTableWidget* g = frm->MSFlexGrid6;
        int fila = -1;
        for (int f = 1; f < g->rowCount(); ++f)
            if (g->item(f, 0) && g->item(f, 0)->text() == "WEB") fila = f;
        ASSERT_GT(fila, 0);
        g->setFocus();
        g->setCurrentCell(fila, 3);
        QTest::keyClicks(g, "7");
        auto* editor = g->findChild<QLineEdit*>("txtEditV");
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(editor->isVisible());
        QTest::keyClicks(editor, "77");
        QTest::keyClick(editor, Qt::Key_Return);
        UtilVek* b = frm->UtilVek1;
        ASSERT_TRUE(b->ItemEnabled("GRABAR"));
        // Live, the group row re-priced by its mark-up would level lists whose prices differ: asked
        // first (the draft stages the row as one).
        if (!hoja->ModoBorrador)
            TestOperator().expectMsgBox("Las 2 listas del grupo GENERAL no tienen el mismo Minorista", MsgBoxResult::Yes);
        const QRectF r = b->Elemento(b->FindItem("GRABAR")).Caja;
        QTest::mouseClick(b, Qt::LeftButton, {},
                          QPoint(int(r.center().x() / UtilVek::kTwipsPorPixel), int(r.center().y() / UtilVek::kTwipsPorPixel)));
        EXPECT_FALSE(frm->Modelo().mErrorGrabacion) << TestOperator().messages().join(" | ").toStdString();
        EXPECT_TRUE(frm->Modelo().pAceptar);
        frm.reset();
        hoja->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(hoja.get()));
    }
    // Article 6's sale prices opened with Enter on its row of the sheet; the price in the list WEB
    // typed there and saved with F2.
    void FormularioPreciosVenta()
    {
        KxFlexGrid* g = hoja->GrillaPlanilla;
        const int fila = FilaHoja(6);
        ASSERT_GT(fila, 0);
        g->setFocus();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, EnCelda(g, fila, 1));
        ASSERT_EQ(g->Row(), fila);
        QTest::keyClick(g, Qt::Key_Return);
        QPointer<FrmPreciosVenta> w = FrmPreciosVenta::Instancia();
        ASSERT_TRUE(w);
        ASSERT_TRUE(w->isVisible());
        panelBorrador = !w->Label2->isHidden();
        int r = -1;
        for (int i = 1; i < w->MSFlexGrid6->rowCount(); ++i)
            if (w->MSFlexGrid6->item(i, 0) && w->MSFlexGrid6->item(i, 0)->text() == "WEB") r = i;
        ASSERT_GT(r, 0);
        w->MSFlexGrid6->setFocus();
        w->MSFlexGrid6->setCurrentCell(r, 3);
        QTest::keyClick(w->MSFlexGrid6, '8');
        ASSERT_FALSE(w->txtEditV->isHidden());
        QTest::keyClicks(w->txtEditV, "88");
        QTest::keyClick(w->txtEditV, Qt::Key_Return);
        QTest::keyClick(w->MSFlexGrid6, Qt::Key_F2);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.isNull());
    }
    // "&Ver Borrador" on the sheet: the draft window it shows.
    FrmBorradorPrecios* VerBorrador()
    {
        EXPECT_TRUE(hoja->cmdVerBorrador->isVisible());
        QTest::mouseClick(hoja->cmdVerBorrador, Qt::LeftButton);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* b = qobject_cast<FrmBorradorPrecios*>(w); b && b->isVisible()) ventana = b;
        return ventana;
    }

    QStringList Claves()
    {
        KxFlexGrid& g = *ventana->KxDbGrid1->MsFlexGrid;
        QStringList l;
        for (int r = 1; r < g.Rows(); ++r)
            if (!g.TextMatrix(r, 1).trimmed().isEmpty()) l << g.TextMatrix(r, 1).trimmed();
        return l;
    }

    QTemporaryDir carpeta;
    QString principal;
    AperturasPlanilla::Aperturas antes;
    std::unique_ptr<Frm_PlanillaEdt> hoja;
    QPointer<FrmBorradorPrecios> ventana;
    QString etiquetaAumento, aviso;
    bool panelBorrador = false;
};

TEST_F(Recorrido, WithTheDraftOnEveryRoadStagesAndTheApplyLandsItAll)
{
    Borrador(true);
    // The retail edition reads classes 2 and 3 of the article as freight and insurance: article 4
    // carries none, as the retail catalogue does, so that its cost is the one typed.
    for (const QString& b : QStringList{""} + kPuntosVenta)
        Exec(b, "UPDATE V_MA_ARTICULOS SET PRECIO2 = 0, PRECIO3 = 0 WHERE IDARTICULO = '" + Cod(4) + "'");
    const QString inicio = Listas("");
    const double costo4Antes = Valor("", "SELECT COSTO FROM V_MA_ARTICULOS WHERE IDARTICULO = '" + Cod(4) + "'").toDouble();
    AbreHoja();
    ASSERT_TRUE(hoja->ModoBorrador);
    Aumento();
    CeldaPlanilla();
    FormularioRetail();
    FormularioPreciosVenta();

    // Nothing of it reached the lists, here or at the points of sale; every window said "draft".
    EXPECT_EQ(Listas(""), inicio);
    for (const QString& t : kPuntosVenta) EXPECT_EQ(Listas(t), inicio) << t.toStdString();
    EXPECT_TRUE(etiquetaAumento.contains("Borrador de Precios"));
    EXPECT_EQ(aviso, AperturasPlanilla::kAvisoBorrador);
    EXPECT_TRUE(panelBorrador);
    // The increase: three articles in two lists; the sheet's cost and the two forms' prices.
    for (int a = 1; a <= 3; ++a)
        for (int l : {1, 3})
            EXPECT_EQ(Valor("", QString("SELECT COUNT(*) FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO = '%1' AND "
                                        "TIPOLISTA = 'V' AND TRIM(IDLISTA) = '%2'")
                                    .arg(Cod(a))
                                    .arg(l))
                          .toInt(),
                      1)
                << a << "/" << l;
    for (int a = 4; a <= 6; ++a)
        EXPECT_GE(Valor("", QString("SELECT COUNT(*) FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO = '%1'").arg(Cod(a))).toInt(), 1)
            << a;
    EXPECT_DOUBLE_EQ(Valor("", "SELECT PRECIO3 FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO = '" + Cod(6) +
                                   "' AND IDLISTA = '   3'")
                         .toDouble(),
                     888);
    // Staged under the list's code as stored, as every road stages it.
    EXPECT_DOUBLE_EQ(Valor("", "SELECT PRECIO3 FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO = '" + Cod(5) +
                                   "' AND IDLISTA = '   3'")
                         .toDouble(),
                     777);
    // The sheet's cost reached the draft with the lists it re-prices and the article's own draft
    // row; the article keeps its cost until the draft is applied.
    const double costo4 = Valor("", "SELECT MAX(COSTO) FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO = '" + Cod(4) + "'").toDouble();
    EXPECT_DOUBLE_EQ(costo4, 150);
    EXPECT_NE(costo4, costo4Antes);
    EXPECT_DOUBLE_EQ(Valor("", "SELECT MIN(COSTO) FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO = '" + Cod(4) + "'").toDouble(), costo4);
    EXPECT_DOUBLE_EQ(Valor("", "SELECT COSTO FROM V_MA_ARTICULOS WHERE IDARTICULO = '" + Cod(4) + "'").toDouble(), costo4Antes);
    for (const QString& t : kPuntosVenta)
        EXPECT_DOUBLE_EQ(Valor(t, "SELECT COSTO FROM V_MA_ARTICULOS WHERE IDARTICULO = '" + Cod(4) + "'").toDouble(), costo4Antes)
            << t.toStdString();
    const double general1 = Precio("", 1, 1);
    EXPECT_NEAR(Valor("", "SELECT PRECIO3 FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO = '" + Cod(1) + "' AND TRIM(IDLISTA) = '1'")
                    .toDouble(),
                general1 * 1.1, 0.006);

    // What each staged row asks for, list by list (a group row stands for each list of its group).
    QMap<QString, double> esperado;
    for (const QString& fila : TestDb::ColumnIn(principal, "SELECT b.IDARTICULO || '|' || c.IDLISTA || '|' || b.PRECIO3 FROM "
                                                          "V_MA_PRECIOS_BORRADOR b JOIN V_MA_PRECIOSCAB c ON (b.TIPOLISTA = 'V' AND "
                                                          "c.IDLISTA = b.IDLISTA) OR (b.TIPOLISTA = 'G' AND c.GRUPO = b.NOMBRE "
                                                          "AND c.TIPOLISTA = 'V') ORDER BY b.TIPOLISTA, b.ID")) {
        const QStringList k = fila.split('|');
        esperado[k[0] + "|" + k[1]] = k[2].toDouble();
    }
    ASSERT_GE(esperado.size(), 9);

    // The draft window lists every staged article; "&Aplicar" over every line lands them.
    ASSERT_TRUE(VerBorrador());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana.data()));
    QStringList claves = Claves();
    claves.sort();
    EXPECT_EQ(claves, QStringList({"1", "2", "3", "4", "5", "6"}));
    // Every line selected: a click on the first and a shift-click on the last.
    KxFlexGrid& g = *ventana->KxDbGrid1->MsFlexGrid;
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, EnCelda(&g, 1, 1));
    QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::ShiftModifier, EnCelda(&g, g.Rows() - 1, 1));
    EXPECT_EQ(std::abs(g.RowSel() - g.Row()), g.Rows() - 2);
    TestOperator().clear();
    TestOperator().answerMsgBox(MsgBoxResult::Yes);
    QTest::mouseClick(ventana->cmdAplicar, Qt::LeftButton);
    EXPECT_EQ(TestOperator().messages().size(), 1) << TestOperator().messages().join(" | ").toStdString();

    EXPECT_EQ(Staged(), 0);
    EXPECT_TRUE(Claves().isEmpty());
    EXPECT_DOUBLE_EQ(Valor("", "SELECT COSTO FROM V_MA_PRECIOS WHERE IDARTICULO = '" + Cod(4) + "' AND TRIM(IDLISTA) = '3'").toDouble(),
                     costo4);
    // The article's own cost landed with it, here and at every point of sale.
    for (const QString& t : QStringList{""} + kPuntosVenta)
        EXPECT_DOUBLE_EQ(Valor(t, "SELECT COSTO FROM V_MA_ARTICULOS WHERE IDARTICULO = '" + Cod(4) + "'").toDouble(), costo4)
            << t.toStdString();
    for (auto it = esperado.begin(); it != esperado.end(); ++it) {
        const QStringList k = it.key().split('|');
        const QString w = QString(" FROM V_MA_PRECIOS WHERE IDARTICULO = '%1' AND IDLISTA = '%2'").arg(k[0], k[1]);
        EXPECT_DOUBLE_EQ(Valor("", "SELECT PRECIO3" + w).toDouble(), it.value()) << it.key().toStdString();
        for (const QString& t : kPuntosVenta) {
            EXPECT_DOUBLE_EQ(Valor(t, "SELECT PRECIO3" + w).toDouble(), it.value()) << t.toStdString() << " " << it.key().toStdString();
            EXPECT_EQ(Staged(t), 0) << t.toStdString();
        }
    }
}

TEST_F(Recorrido, WithTheDraftOffThePricesAreLiveAtOnceAndNoWindowSpeaksOfTheDraft)
{
    Borrador(false);
    const double general1 = Precio("", 1, 1), web3 = Precio("", 3, 3), general4 = Precio("", 4, 1);
    AbreHoja();
    ASSERT_FALSE(hoja->ModoBorrador);
    Aumento();
    CeldaPlanilla();
    FormularioRetail();
    FormularioPreciosVenta();

    EXPECT_EQ(Staged(), 0);
    EXPECT_NEAR(Precio("", 1, 1), general1 * 1.1, 0.006);
    EXPECT_NEAR(Precio("", 3, 3), web3 * 1.1, 0.006);
    EXPECT_DOUBLE_EQ(Precio("", 5, 3), 777);
    EXPECT_DOUBLE_EQ(Precio("", 6, 3), 888);
    // The sheet's cost outside the retail edition goes to the article, its lists as they were.
    EXPECT_DOUBLE_EQ(Valor("", "SELECT COSTO FROM V_MA_ARTICULOS WHERE IDARTICULO = '" + Cod(4) + "'").toDouble(), 150);
    EXPECT_DOUBLE_EQ(Precio("", 4, 1), general4);
    for (const QString& t : kPuntosVenta) {
        EXPECT_NEAR(Precio(t, 1, 1), general1 * 1.1, 0.006) << t.toStdString();
        EXPECT_DOUBLE_EQ(Precio(t, 6, 3), 888) << t.toStdString();
        EXPECT_DOUBLE_EQ(Precio(t, 5, 3), 777) << t.toStdString();
    }
    EXPECT_FALSE(etiquetaAumento.contains("Borrador"));
    EXPECT_EQ(aviso, "Los precios de las listas fueron actualizados.");
    EXPECT_FALSE(panelBorrador);
    for (const QString& m : TestOperator().messages()) EXPECT_FALSE(m.contains("BORRADOR", Qt::CaseInsensitive)) << m.toStdString();
}

} // namespace

} // namespace test_borrador_recorrido
