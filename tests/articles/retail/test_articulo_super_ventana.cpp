#include "ArticuloPreciosFixture.h"
#include "EnPantalla.h"
#include "FallaDisco.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>

#include <memory>

#include <dlfcn.h>

#include "articles/retail/FrmMA_ArticulosSuper.h"
#include "replication/ModGruposEmp.h"
#include "SqliteProvider.h"
#include "UtilVek.h"

namespace test_articulo_super_ventana {

namespace {

// The retail window over the price fixture's article, with every coded field of the general data
// naming a row of its lookup table.
class ArticuloSuperVentana : public ArticuloPreciosTest {
protected:
    void SetUp() override
    {
        ArticuloPreciosTest::SetUp();
        db->exec("INSERT INTO V_TA_RUBROS (IDRUBRO, DESCRIPCION) VALUES ('R1', 'ALMACEN')");
        db->exec("INSERT INTO V_TA_TIPOARTICULO (IDTIPO, DESCRIPCION) VALUES ('T1', 'MARCA UNO')");
        db->exec("INSERT INTO V_TA_FAMILIAS (CODIGO, IDFAMILIA, DESCRIPCION) VALUES ('F1', 'F1', 'SECOS')");
        db->exec("UPDATE V_MA_ARTICULOS SET IDRUBRO = 'R1', IDTIPO = 'T1', IDFAMILIA = 'F1' WHERE IDARTICULO = 'A1'");
    }
    std::unique_ptr<FrmMA_ArticulosSuper> Muestra()
    {
        auto frm = std::make_unique<FrmMA_ArticulosSuper>();
        frm->Modelo().ChkLimpiar = 0;
        frm->SetTextoCodigo("A1");
        frm->pLlamadaInterna = true;
        frm->show();
        frm->Form_Activate();
        QApplication::processEvents();
        return frm;
    }
    // The window active, on its "&Insumos" tab as the operator brings it up.
    static bool Insumos(FrmMA_ArticulosSuper& frm)
    {
        frm.activateWindow();
        if (!QTest::qWaitForWindowActive(&frm))
            return false;
        QTabBar* pestanas = frm.SSTab1->tabBar();
        QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(ArticuloSuper::TabInsumos).center());
        return frm.SSTab1->currentIndex() == ArticuloSuper::TabInsumos;
    }
};

} // namespace

TEST_F(ArticuloSuperVentana, ShownArticleShowsItsDescriptionsTitleAndSaleLists)
{
    // Every free text takes at most what its column holds.
    EXPECT_EQ(MasAnchosQueSuColumna(*Muestra(), *db), QStringList());
    auto frm = Muestra();
    EXPECT_EQ(frm->TxtFields[1]->text(), frm->Modelo().TxtFields[1].Texto);
    // Each description beside its field, on the general data sub-tab.
    const struct {
        int label;
        int campo;
        const char* texto;
    } casos[] = {{1, 3, "ALMACEN"}, {0, 4, "MARCA UNO"}, {3, 6, "PROV UNO"}, {2, 7, "Unidad"}, {7, 23, "SECOS"}};
    for (const auto& c : casos) {
        QLabel* l = frm->lblDesc[c.label];
        EXPECT_EQ(l->text(), QString::fromLatin1(c.texto)) << c.label;
        EXPECT_TRUE(l->isVisible()) << c.label;
        EXPECT_GT(l->width(), 60) << c.label;
        EXPECT_EQ(l->parentWidget(), frm->TxtFields[c.campo]->parentWidget()) << c.label;
        EXPECT_NEAR(l->geometry().center().y(), frm->TxtFields[c.campo]->geometry().center().y(), 4) << c.label;
        EXPECT_GT(l->geometry().left(), frm->TxtFields[c.campo]->geometry().right()) << c.label;
    }
    EXPECT_TRUE(frm->lbltitulo->text().startsWith("A1")) << frm->lbltitulo->text().toStdString();
    EXPECT_TRUE(frm->lbltitulo->text().contains(frm->TxtFields[1]->text()));

    // The sale lists under the tabs, every row with room to be read.
    ASSERT_TRUE(frm->MSFlexGrid6->isVisible());
    ASSERT_EQ(frm->MSFlexGrid6->rowCount(), frm->Modelo().MSFlexGrid6.Rows());
    ASSERT_GE(frm->MSFlexGrid6->rowCount(), 4);
    EXPECT_EQ(frm->MSFlexGrid6->item(1, 0)->text(), frm->Modelo().MSFlexGrid6.TextMatrix(1, 0));
    EXPECT_GE(frm->MSFlexGrid6->viewport()->height(), 4 * frm->MSFlexGrid6->rowHeight(1));
    EXPECT_GE(frm->MSFlexGrid6->mapTo(frm.get(), QPoint(0, 0)).y(), frm->SSTab1->geometry().bottom());
    EXPECT_LE(frm->MSFlexGrid6->mapTo(frm.get(), QPoint(0, frm->MSFlexGrid6->height())).y(), frm->sbStatusBar->geometry().top());

    // The cost panel's net supplier price, and a description changed by an accepted field.
    frm->SSTab2->setCurrentIndex(1);
    QApplication::processEvents();
    EXPECT_TRUE(frm->PrecioNeto->isVisible());
    EXPECT_EQ(frm->PrecioNeto->text(), frm->Modelo().PrecioNeto);
    frm->Modelo().TxtFields[7].Texto.clear();
    frm->Modelo().VerRelacion();
    frm->Refresca();
    EXPECT_EQ(frm->lblDesc[2]->text(), "...");
}

TEST_F(ArticuloSuperVentana, CheckBoxCaptionsFitAndTheWindowFitsTheScreen)
{
    auto frm = Muestra();
    for (QCheckBox* k : frm->ChkFields) {
        if (!k->isVisibleTo(frm.get()))
            continue;
        EXPECT_GE(k->width(), k->sizeHint().width()) << k->text().toStdString();
    }
    EXPECT_LE(frm->width(), 1366);
    EXPECT_LE(frm->height(), 768);
}

TEST_F(ArticuloSuperVentana, NewPurchaseListFrameOpensRefusesAndCloses)
{
    db->exec("INSERT INTO TA_MONEDAS (CODIGO, DESCRIPCION) VALUES ('1', 'Pesos'), ('2', 'Dolares')");
    auto frm = Muestra();
    frm->SSTab1->setCurrentIndex(ArticuloSuper::TabListas);
    QApplication::processEvents();
    EXPECT_FALSE(frm->frmNLCFrame->isVisible());
    frm->cmdNuevaListaCompras->click();
    EXPECT_TRUE(frm->frmNLCFrame->isVisible());
    EXPECT_EQ(frm->lblMensajeError->text(), "...");
    EXPECT_EQ(frm->cmbNLCMoneda->count(), 2);
    EXPECT_TRUE(frm->cmbNLCMoneda->itemText(1).endsWith("2"));
    // An empty supplier code is refused with the frame left open.
    frm->TxtFields[68]->setText("  ");
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    frm->cmdAltaNLC->click();
    ASSERT_FALSE(TestOperator().shown().empty());
    EXPECT_EQ(TestOperator().shown().back().text, "Debe informar el Codigo de articulo del proveedor!");
    EXPECT_TRUE(frm->frmNLCFrame->isVisible());
    frm->cmdNLCCancelar->click();
    EXPECT_FALSE(frm->frmNLCFrame->isVisible());
    EXPECT_EQ(db->count("V_MA_PRECIOS", "TIPOLISTA = 'C'"), 0);
}

TEST_F(ArticuloSuperVentana, ThePriceHistoryAndTheSaleListsShowTheirAmountsWithTheConfiguredDecimals)
{
    db->exec("INSERT INTO V_MV_PRECIOSHIS (FECHAHORA, IDARTICULO, COSTO, IMPUESTOS, PRECIO1, USUARIO, IDLISTA) VALUES "
             "('2026-01-01T10:00:00', 'A1', 100, 1.5, 150.25, 'ANA', ''), "
             "('2026-01-02T10:00:00', 'A1', 110.4, 1.5, 150.25, 'ANA', '')");
    db->exec("UPDATE V_MA_PRECIOS SET PRECIO4 = 118.4 WHERE IDARTICULO = 'A1' AND IDLISTA = '2'");
    auto frm = Muestra();
    // The sale lists: every price and mark-up with two decimals and the workstation's separator.
    const QRegularExpression dosDecimales("^-?\\d+" + QRegularExpression::escape(EnPantalla(".")) + "\\d\\d$");
    const int venta = frm->Modelo().ColGrid("Venta");
    const int mk = frm->Modelo().ColGrid("MK REAL");
    int filas = 0;
    for (int f = 1; f < frm->MSFlexGrid6->rowCount(); ++f) {
        const QTableWidgetItem* p = frm->MSFlexGrid6->item(f, venta);
        if (!p || p->text().trimmed().isEmpty()) continue;
        ++filas;
        EXPECT_TRUE(dosDecimales.match(p->text()).hasMatch()) << p->text().toStdString();
        const QTableWidgetItem* m = frm->MSFlexGrid6->item(f, mk);
        ASSERT_NE(m, nullptr);
        EXPECT_TRUE(dosDecimales.match(m->text()).hasMatch()) << m->text().toStdString();
    }
    EXPECT_GE(filas, 3);
    // The history, on its tab, loaded by its button as the operator does it.
    QTabBar* pestanas = frm->SSTab1->tabBar();
    QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(2).center());
    QApplication::processEvents();
    ASSERT_EQ(frm->SSTab1->currentIndex(), 2);
    ASSERT_TRUE(frm->CmdPreciosHis->isVisible());
    QTest::mouseClick(frm->CmdPreciosHis, Qt::LeftButton);
    QApplication::processEvents();
    QTableWidget* h = frm->MSFlexGrid1;
    ASSERT_GE(h->rowCount(), 3);
    auto celda = [&](int f, int c) { return h->item(f, c) ? h->item(f, c)->text() : QString(); };
    // The two rows of the article's own changes, newest first.
    int nueva = -1;
    for (int f = 1; f < h->rowCount() && nueva < 0; ++f)
        if (celda(f, 1).startsWith(EnPantalla("110.40"))) nueva = f;
    ASSERT_GT(nueva, 0);
    EXPECT_EQ(celda(nueva, 1), EnPantalla("110.40 (+ 9.42%)")); // 100 to 110.40
    EXPECT_EQ(celda(nueva, 2), EnPantalla("1.50"));
    EXPECT_EQ(celda(nueva, 3), EnPantalla("150.25"));
    EXPECT_EQ(celda(nueva + 1, 1), EnPantalla("100.00"));
    // Stored as they were.
    EXPECT_DOUBLE_EQ(db->scalar("SELECT PRECIO4 FROM V_MA_PRECIOS WHERE IDARTICULO = 'A1' AND IDLISTA = '2'").toDouble(), 118.4);
}

// A new article the database refuses: its box, then the form as the operator left it, nothing
// stored in the main database or at the point of sale; once the refusal is gone the same F2 saves
// it there and there, and only then is the form cleared for the next one.
TEST_F(ArticuloSuperVentana, ANewArticleTheDatabaseRefusesKeepsWhatWasTyped)
{
    PuntoVenta("TPV1");
    db->exec("CREATE TRIGGER rechaza BEFORE INSERT ON V_MA_ARTICULOS BEGIN SELECT RAISE(ABORT, 'articulo bloqueado'); END");
    auto frm = Muestra();
    frm->pLlamadaInterna = false; // a form of its own clears after a save
    frm->Form_Activate();
    QTest::keyClick(frm->TxtFields[1], Qt::Key_Escape); // the article shown is left
    QTest::keyClick(frm->TxtFields[0], Qt::Key_F3);
    QTest::keyClick(frm->TxtFields[0], Qt::Key_Return); // the free code proposed, taken
    const QString codigo = frm->TxtFields[0]->text().trimmed();
    ASSERT_FALSE(codigo.isEmpty());
    auto escribe = [&](const char* dataField, const QString& texto) {
        QLineEdit* e = frm->TxtFields[frm->Modelo().IndiceCampo(QString::fromLatin1(dataField))];
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, texto);
        QTest::keyClick(e, Qt::Key_Return);
    };
    escribe("descripcion", "SILLA DE PINO");
    escribe("IdUnidad", "UN");
    TestOperator().answerMsgBox(MsgBoxResult::Abort);
    QTest::keyClick(frm->TxtFields[1], Qt::Key_F2);
    ASSERT_EQ(TestOperator().messages().size(), 1);
    EXPECT_TRUE(TestOperator().messages()[0].contains("articulo bloqueado")) << TestOperator().messages()[0].toStdString();
    EXPECT_EQ(frm->TxtFields[0]->text().trimmed(), codigo);
    EXPECT_EQ(frm->TxtFields[1]->text().toStdString(), "SILLA DE PINO");
    EXPECT_EQ(frm->TxtFields[7]->text().toStdString(), "UN");
    const QString w = "IDARTICULO = '" + codigo.rightJustified(25) + "'";
    EXPECT_EQ(db->count("V_MA_ARTICULOS", w), 0);
    EXPECT_EQ(EnPuntoVenta("TPV1", "SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE " + w).toInt(), 0);

    db->exec("DROP TRIGGER rechaza");
    TestOperator().clear();
    QTest::keyClick(frm->TxtFields[1], Qt::Key_F2);
    EXPECT_TRUE(TestOperator().messages().isEmpty()) << TestOperator().messages().join("|").toStdString();
    EXPECT_EQ(Valor("V_MA_ARTICULOS", "DESCRIPCION", w).toString().toStdString(), "SILLA DE PINO");
    EXPECT_EQ(EnPuntoVenta("TPV1", "SELECT DESCRIPCION FROM V_MA_ARTICULOS WHERE " + w).toString().toStdString(),
              "SILLA DE PINO");
    EXPECT_TRUE(frm->TxtFields[1]->text().isEmpty());
}

// "&Mantener valores" ticked: the next new article starts with the categories the form shows,
// and is saved with them, here and at the point of sale.
TEST_F(ArticuloSuperVentana, KeptValuesKeepTheCategoriesShownAndSaveThem)
{
    PuntoVenta("TPV1");
    db->exec("INSERT INTO V_TA_CATEGORIAARTICULO VALUES ('C1', 'MUEBLES'), ('C2', 'MADERA')");
    db->exec("INSERT INTO V_MA_ARTCATREL (IDARTICULO, IDCATEGORIA) VALUES ('A1', 'C1'), ('A1', 'C2')");
    auto frm = Muestra();
    frm->pLlamadaInterna = false;
    frm->Form_Activate();
    const int categoria = frm->Modelo().IndiceCampo("IDCATEGORIA");
    const QString mostradas = frm->TxtFields[categoria]->text();
    ASSERT_TRUE(mostradas.contains("MUEBLES")) << mostradas.toStdString();
    QTest::mouseClick(frm->ChkLimpiar, Qt::LeftButton, {}, QPoint(8, frm->ChkLimpiar->height() / 2));
    ASSERT_TRUE(frm->ChkLimpiar->isChecked());
    QTest::keyClick(frm->TxtFields[1], Qt::Key_Escape);
    QTest::keyClick(frm->TxtFields[0], Qt::Key_F3);
    TestOperator().answerMsgBox(MsgBoxResult::OK); // "Se dará de alta un nuevo articulo"
    QTest::keyClick(frm->TxtFields[0], Qt::Key_Return);
    ASSERT_TRUE(frm->Modelo().EsAlta);
    const QString codigo = frm->TxtFields[0]->text().trimmed();
    EXPECT_EQ(frm->TxtFields[categoria]->text(), mostradas);
    frm->TxtFields[7]->setFocus();
    QTest::keyClicks(frm->TxtFields[7], "UN");
    QTest::keyClick(frm->TxtFields[7], Qt::Key_Return);
    TestOperator().clear();
    QTest::keyClick(frm->TxtFields[1], Qt::Key_F2);
    EXPECT_TRUE(TestOperator().messages().isEmpty()) << TestOperator().messages().join("|").toStdString();
    const QString w = "IDARTICULO = '" + codigo.rightJustified(25) + "'";
    EXPECT_EQ(db->count("V_MA_ARTICULOS", w), 1);
    EXPECT_EQ(db->count("V_MA_ARTCATREL", w + " AND IDCATEGORIA IN ('C1', 'C2')"), 2);
    EXPECT_EQ(EnPuntoVenta("TPV1", "SELECT COUNT(*) FROM V_MA_ARTCATREL WHERE " + w).toInt(), 2);
}

// A task typed into the tasks grid of "&Insumos" with its seconds left blank: blank seconds are
// none, the row costs its minutes and no message is shown.
TEST_F(ArticuloSuperVentana, ATaskWithBlankSecondsCostsItsMinutes)
{
    db->exec("INSERT INTO V_TA_Tareas (IdTarea, Descripcion, ValorCosto) VALUES (7, 'CORTE', 10)");
    Config("UsaTareasEnArticulos", "SI");
    auto frm = Muestra();
    ASSERT_TRUE(Insumos(*frm));
    QTableWidget* g = frm->MSFlexGrid4;
    ASSERT_TRUE(g->isVisible());
    auto escribe = [&](int col, const QString& texto) {
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(1, col)).center());
        QTest::keyClick(QApplication::focusWidget(), '1'); // the first key opens the cell's editor
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        for (QChar c : texto) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    };
    escribe(0, "7");
    escribe(2, "90");
    escribe(3, "");
    EXPECT_TRUE(TestOperator().shown().empty()) << TestOperator().messages().join("|").toStdString();
    EXPECT_EQ(g->item(1, 4)->text(), EnPantalla("15.00"));
}

// A quantity typed on "&Insumos" and left open while "Por Porcentaje" lays the grid out again:
// the editor goes with the old layout, and a click on the grid lands nothing in another cell.
TEST_F(ArticuloSuperVentana, AnEditorLeftOpenGoesWithTheLayoutItWasOpenedOn)
{
    auto frm = Muestra();
    ASSERT_TRUE(Insumos(*frm));
    QTableWidget* g = frm->MSFlexGrid2;
    ASSERT_TRUE(g->isVisible());
    const QString codigo = g->item(1, 0) ? g->item(1, 0)->text() : QString();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(1, 3)).center());
    QTest::keyClick(QApplication::focusWidget(), '7');
    ASSERT_FALSE(frm->TxtEdit2->isHidden());
    QTest::mouseClick(frm->ChkInsumosPorPorcentaje, Qt::LeftButton, {}, QPoint(8, frm->ChkInsumosPorPorcentaje->height() / 2));
    EXPECT_TRUE(frm->TxtEdit2->isHidden());
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(1, 1)).center());
    EXPECT_EQ(g->item(1, 0) ? g->item(1, 0)->text() : QString(), codigo);
    EXPECT_TRUE(TestOperator().shown().empty()) << TestOperator().messages().join("|").toStdString();
}

// Rates, weights and quantities are shown as the operator reads numbers and read back the same
// way: a value typed with the workstation's decimal mark is stored as that number.
TEST_F(ArticuloSuperVentana, NumbersAreShownAndReadInTheWorkstationsNotation)
{
    db->exec("UPDATE V_MA_ARTICULOS SET DTO5 = 7.5, DTO4 = 0.25, REC1 = 1.75, KILOS = 2.125, M3 = 0.35, TASAIVA = 10.5, "
             "PORCSEGURO = 2.5, PUNTOPEDIDO = 3.5, PUNTOMAXIMO = 12.5, STOCKOFERTA = 1.5 "
             "WHERE IDARTICULO = 'A1'");
    Config("PIVADIF", "10.5"); // a rate the configuration enables
    auto frm = Muestra();
    const struct {
        const char* campo;
        const char* muestra;
    } mostrados[] = {{"Dto5", "7.5"}, {"Dto4", "0.25"},       {"Rec1", "1.75"},        {"Kilos", "2.125"},
                     {"M3", "0.35"},  {"TasaIVA", "10.5"},    {"PorcSeguro", "2.5"},   {"PuntoPedido", "3.5"},
                     {"PuntoMaximo", "12.5"}, {"StockOferta", "1.5"}};
    for (const auto& c : mostrados)
        EXPECT_EQ(frm->TxtFields[frm->Modelo().IndiceCampo(c.campo)]->text(), EnPantalla(c.muestra)) << c.campo;

    const auto& tecleados = kNumerosTecleados;
    for (const auto& c : tecleados) {
        QLineEdit* e = frm->TxtFields[frm->Modelo().IndiceCampo(c.campo)];
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, EnPantallaConMiles(c.tecleado));
        QTest::keyClick(e, Qt::Key_Return);
    }
    TestOperator().clear();
    QTest::keyClick(frm->TxtFields[1], Qt::Key_F2);
    EXPECT_TRUE(TestOperator().messages().isEmpty()) << TestOperator().messages().join("|").toStdString();
    for (const auto& c : tecleados)
        EXPECT_DOUBLE_EQ(Valor("V_MA_ARTICULOS", c.columna, "IDARTICULO = 'A1'").toDouble(), c.guardado) << c.campo;
    // What was shown and not touched is stored as it was.
    for (const auto& [columna, guardado] : {std::pair{"TASAIVA", 10.5}, {"DTO5", 7.5}, {"PORCSEGURO", 2.5}, {"STOCKOFERTA", 1.5}})
        EXPECT_DOUBLE_EQ(Valor("V_MA_ARTICULOS", columna, "IDARTICULO = 'A1'").toDouble(), guardado) << columna;
}


// Another station saved the article while this window showed it. F2 writes what the operator
// changed and leaves every other column as the other station wrote it, here and at the point of
// sale; a column both changed is asked first (which field, its value now, the value typed), and
// the answer decides which one stays.
TEST_F(ArticuloSuperVentana, ASaveKeepsWhatAnotherStationChangedAndAsksWhereBothChangedOneField)
{
    PuntoVenta("TPV1");
    db->exec("INSERT INTO V_TA_UNIDAD (IDUNIDAD, DESCRIPCION) VALUES ('CJ', 'Caja')");
    const QString base = "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD, COSTO, PRECIO1, TASAIVA, PUNTOPEDIDO) "
                         "VALUES ('A1', 'A1', 'UN', 100, 100, 21, 2)";
    TestDb::ExecIn(QDir(db->dir()).filePath("TPV1.db"), base);
    const struct {
        const char* otra; // what the other station saved meanwhile
        const char* campo;
        const char* tecleado;
        int respuesta; // the answer to the question (0: no question)
        const char* esperado;
    } casos[] = {
        {"DESCRIPCION = 'SILLA ROJA'", "IdUnidad", "CJ", 0, "DESCRIPCION = 'SILLA ROJA' AND IDUNIDAD = 'CJ'"},
        {"PUNTOPEDIDO = 7", "descripcion", "SILLA AZUL", 0, "DESCRIPCION = 'SILLA AZUL' AND PUNTOPEDIDO = 7"},
        {"DESCRIPCION = 'SILLA ROJA'", "descripcion", "SILLA AZUL", MsgBoxResult::Yes, "DESCRIPCION = 'SILLA AZUL'"},
        {"DESCRIPCION = 'SILLA ROJA', IDUNIDAD = 'CJ'", "descripcion", "SILLA AZUL", MsgBoxResult::No,
         "DESCRIPCION = 'SILLA ROJA' AND IDUNIDAD = 'CJ'"},
    };
    for (const auto& c : casos) {
        const QString antes = "UPDATE V_MA_ARTICULOS SET DESCRIPCION = 'A1', IDUNIDAD = 'UN', PUNTOPEDIDO = 2 WHERE IDARTICULO = 'A1'";
        db->exec(antes);
        TestDb::ExecIn(QDir(db->dir()).filePath("TPV1.db"), antes);
        auto frm = Muestra();
        frm->pLlamadaInterna = false;
        const QString otra = QStringLiteral("UPDATE V_MA_ARTICULOS SET %1 WHERE IDARTICULO = 'A1'").arg(c.otra);
        db->exec(otra);
        TestDb::ExecIn(QDir(db->dir()).filePath("TPV1.db"), otra);
        QLineEdit* e = frm->TxtFields[frm->Modelo().IndiceCampo(c.campo)];
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, c.tecleado);
        QTest::keyClick(e, Qt::Key_Return);
        TestOperator().clear();
        if (c.respuesta)
            TestOperator().answerMsgBox(c.respuesta);
        QTest::keyClick(frm->TxtFields[1], Qt::Key_F2);
        const QStringList cajas = TestOperator().messages();
        if (c.respuesta) {
            ASSERT_EQ(cajas.size(), 1) << c.otra << cajas.join("|").toStdString();
            EXPECT_TRUE(cajas[0].contains("Descripción") && cajas[0].contains("SILLA ROJA") && cajas[0].contains("SILLA AZUL"))
                << cajas[0].toStdString();
        } else {
            EXPECT_TRUE(cajas.isEmpty()) << c.otra << cajas.join("|").toStdString();
        }
        const QString w = "IDARTICULO = 'A1' AND " + QString::fromLatin1(c.esperado);
        EXPECT_EQ(db->count("V_MA_ARTICULOS", w), 1) << c.otra;
        EXPECT_EQ(EnPuntoVenta("TPV1", "SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE " + w).toInt(), 1) << c.otra;
    }
}


// An operator without the right to change prices saves a description while another station
// changed the article's cost and price since the window showed it: the prices are no change of
// this operator's, so the save is not refused, and they stay as the other station wrote them.
TEST_F(ArticuloSuperVentana, WithoutThePriceRightAPriceAnotherStationChangedDoesNotRefuseTheSave)
{
    db->exec("UPDATE V_MA_ARTICULOS SET PRECIO4 = 100 WHERE IDARTICULO = 'A1'"); // the sale class as the form works it out
    auto frm = Muestra();
    frm->pLlamadaInterna = false;
    frm->Modelo().PuedeModificarPrecios = false;
    db->exec("UPDATE V_MA_ARTICULOS SET COSTO = 120, PRECIO1 = 120 WHERE IDARTICULO = 'A1'");
    QLineEdit* e = frm->TxtFields[frm->Modelo().IndiceCampo("descripcion")];
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, "SILLA AZUL");
    QTest::keyClick(e, Qt::Key_Return);
    TestOperator().clear();
    QTest::keyClick(frm->TxtFields[1], Qt::Key_F2);
    EXPECT_TRUE(TestOperator().messages().isEmpty()) << TestOperator().messages().join("|").toStdString();
    EXPECT_EQ(db->count("V_MA_ARTICULOS", "IDARTICULO = 'A1' AND DESCRIPCION = 'SILLA AZUL' AND COSTO = 120 AND PRECIO1 = 120"), 1);
}

// The disk faults' shim's entry points (FallaDisco.h runs the case under it).
using Arma = void (*)(const char*, int);
using Fallidas = int (*)();

// The main file's disk refuses its syncs, or its writes as a full disk does, from some point on (a
// shim in front of the C library: the case runs again in a process of its own under it). Each F2
// tells what the file holds: no box and the description there, or one box naming the cause and the
// database and saying it was not saved, and the description as it was; as the program's connection
// reads it now and as a restart reads it (the log recovered from a copy).
TEST_F(ArticuloSuperVentana, ASaveWhoseCommitTheDiskFailsIsToldAsTheFileHoldsIt)
{
    if (!BajoLaFalla())
        return;
    const auto fallidas = reinterpret_cast<Fallidas>(dlsym(RTLD_DEFAULT, "tv_syncs_fallidas"));
    // What a restart finds: the file and its log copied, the log recovered by a new connection.
    auto trasReinicio = [&] {
        QTemporaryDir copia;
        const QString destino = copia.filePath("copia.db");
        QFile::copy(db->path(), destino);
        QFile::copy(db->path() + "-wal", destino + "-wal");
        return TestDb::ScalarIn(destino, "SELECT DESCRIPCION FROM V_MA_ARTICULOS WHERE IDARTICULO = 'A1'").toString();
    };
    auto graba = [&](const QString& tecleada) {
        auto frm = Muestra();
        frm->TxtFields[1]->setFocus();
        frm->TxtFields[1]->selectAll();
        QTest::keyClicks(frm->TxtFields[1], tecleada);
        QTest::keyClick(frm->TxtFields[1], Qt::Key_Return);
        TestOperator().clear();
        TestOperator().answerMsgBox(MsgBoxResult::OK); // the box of a save refused, if one comes
        QTest::keyClick(frm->TxtFields[1], Qt::Key_F2);
        return TestOperator().messages();
    };
    // A point of sale holding the article: it gets what the main file holds, no more.
    PuntoVenta("TPV1");
    TestDb::ExecIn(QDir(db->dir()).filePath("TPV1.db"), "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION) VALUES ('A1', 'x')");
    auto enPuntoVenta = [&] { return EnPuntoVenta("TPV1", "SELECT DESCRIPCION FROM V_MA_ARTICULOS WHERE IDARTICULO = 'A1'").toString(); };
    const QString base = QFileInfo(db->path()).completeBaseName();
    const struct {
        const char* arma;
        int desde;
        QString causa;
    } fallas[] = {{"tv_falla_sync", 2, "El disco no pudo asegurar lo escrito en el archivo de la base de datos " + base + "."},
                  {"tv_falla_escritura", 3, "No hay lugar en el disco para la base de datos " + base + ": el disco está lleno."}};
    for (const auto& f : fallas) {
        const auto arma = reinterpret_cast<Arma>(dlsym(RTLD_DEFAULT, f.arma));
        ASSERT_TRUE(arma) << f.arma;
        QString guardada = Valor("V_MA_ARTICULOS", "DESCRIPCION", "IDARTICULO = 'A1'").toString();
        int grabadas = 0, rechazadas = 0;
        for (int i = 0; i < 6; ++i) {
            // The first save on a sound disk; the fault from the desde-th sync or write after it.
            if (i == 1)
                arma(QFileInfo(db->path()).fileName().toUtf8().constData(), f.desde);
            const QString tecleada = QStringLiteral("MESA %1 %2").arg(f.arma).arg(i).left(30);
            const QStringList dichos = graba(tecleada);
            ASSERT_LE(dichos.size(), 1) << dichos.join("|").toStdString();
            const QString ahora = Valor("V_MA_ARTICULOS", "DESCRIPCION", "IDARTICULO = 'A1'").toString();
            if (dichos.isEmpty()) {
                ++grabadas;
                EXPECT_EQ(ahora.trimmed(), tecleada) << f.arma << i;
                guardada = ahora;
            } else {
                ++rechazadas;
                EXPECT_TRUE(dichos[0].contains(f.causa)) << dichos[0].toStdString();
                EXPECT_TRUE(dichos[0].contains("no se grab")) << dichos[0].toStdString();
                EXPECT_EQ(ahora, guardada) << f.arma << i;
            }
            EXPECT_EQ(trasReinicio(), guardada) << f.arma << i;
            if (grabadas > 0) {
                EXPECT_EQ(enPuntoVenta(), guardada) << f.arma << i;
            }
        }
        EXPECT_GE(grabadas, 1) << f.arma;
        EXPECT_GE(rechazadas, 3) << f.arma;
        EXPECT_GE(fallidas(), 3) << f.arma;
        arma("", 0);
        // With the disk mended the next save lands.
        const QStringList dichos = graba("MESA BUENA");
        EXPECT_TRUE(dichos.isEmpty()) << dichos.join("|").toStdString();
        EXPECT_EQ(trasReinicio().trimmed(), "MESA BUENA");
        TestOperator().clear();
    }
}

// A point of sale's disk refuses its syncs (EIO), or every write as a full disk does (its file then
// cannot even be opened), from now on, while the main file's is sound: each F2 saves the article
// here and says nothing of its own; the point of sale's failure is told once, in Spanish, naming
// the point of sale and the cause (never as a connection that could not be made), and its changes
// stay pending while another point of sale gets them at once. With its disk mended it gets them all
// at the next send.
class DiscoDelPuntoDeVenta : public ArticuloSuperVentana, public ::testing::WithParamInterface<const char*> {};

TEST_P(DiscoDelPuntoDeVenta, IsToldOnceByItsCauseAndGetsItsChangesWhenItWorksAgain)
{
    if (!BajoLaFalla())
        return;
    const bool escritura = QLatin1String(GetParam()) == QLatin1String("tv_falla_escritura");
    const QString causa = escritura ? QStringLiteral("No hay lugar en el disco para la base de datos TPV1: el disco está lleno.")
                                    : QStringLiteral("El disco no pudo asegurar lo escrito en el archivo de la base de datos TPV1.");
    const auto arma = reinterpret_cast<Arma>(dlsym(RTLD_DEFAULT, GetParam()));
    const auto fallidas = reinterpret_cast<Fallidas>(dlsym(RTLD_DEFAULT, "tv_syncs_fallidas"));
    ASSERT_TRUE(arma && fallidas);
    for (const char* tpv : {"TPV1", "TPV2"}) {
        PuntoVenta(tpv);
        TestDb::ExecIn(QDir(db->dir()).filePath(QString::fromLatin1(tpv) + ".db"),
                       "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION) VALUES ('A1', 'x')");
    }
    db->exec("UPDATE V_TA_TPV SET DESCRIPCION = 'Local 1' WHERE DBNAME = 'TPV1'");
    auto descripcion = [&](const char* tpv) {
        return EnPuntoVenta(tpv, "SELECT DESCRIPCION FROM V_MA_ARTICULOS WHERE IDARTICULO = 'A1'").toString().trimmed();
    };
    // What the point of sale lacks, as the program counts it after a send.
    auto pendientes = [&] {
        int n = 0;
        for (const auto& p : ModGruposEmp::PendientesPorDestino())
            if (p.first == "Local 1")
                n += p.second;
        return n;
    };
    arma("TPV1.db", 1);
    TestOperator().clear();
    TestOperator().expectMsgBox("TPV1", MsgBoxResult::OK);
    QString ultima;
    for (int i = 0; i < 3; ++i) {
        auto frm = Muestra();
        ultima = QStringLiteral("MESA DISCO %1").arg(i);
        frm->TxtFields[1]->setFocus();
        frm->TxtFields[1]->selectAll();
        QTest::keyClicks(frm->TxtFields[1], ultima);
        QTest::keyClick(frm->TxtFields[1], Qt::Key_Return);
        QTest::keyClick(frm->TxtFields[1], Qt::Key_F2);
        ModGruposEmp::EsperaEnvio();
        QApplication::processEvents();
        EXPECT_EQ(Valor("V_MA_ARTICULOS", "DESCRIPCION", "IDARTICULO = 'A1'").toString().trimmed(), ultima) << i;
        EXPECT_EQ(descripcion("TPV2"), ultima) << i;
        // A file whose every write fails cannot be opened to be read either.
        if (!escritura) {
            EXPECT_EQ(descripcion("TPV1"), "x") << i;
        }
    }
    const QStringList cajas = TestOperator().messages();
    ASSERT_EQ(cajas.size(), 1) << cajas.join("|").toStdString();
    EXPECT_TRUE(cajas[0].startsWith("Punto de ventas Local 1:")) << cajas[0].toStdString();
    EXPECT_TRUE(cajas[0].contains(causa)) << cajas[0].toStdString();
    EXPECT_FALSE(cajas[0].contains("conectar")) << cajas[0].toStdString();
    EXPECT_TRUE(cajas[0].contains("quedan pendientes")) << cajas[0].toStdString();
    // Nothing to review there: the changes go again, and land once.
    EXPECT_FALSE(cajas[0].contains("revise")) << cajas[0].toStdString();
    EXPECT_GE(fallidas(), 1);
    EXPECT_GE(pendientes(), 1);
    // The disk mended: the next send brings the point of sale what it lacks, and tells nothing.
    arma("", 0);
    ModGruposEmp::EnviaPendientes();
    ModGruposEmp::EsperaEnvio();
    QApplication::processEvents();
    EXPECT_EQ(descripcion("TPV1"), ultima);
    EXPECT_EQ(pendientes(), 0);
    EXPECT_EQ(TestOperator().messages().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Fallas, DiscoDelPuntoDeVenta, ::testing::Values("tv_falla_sync", "tv_falla_escritura"));

// The main file damaged under the article table: opening the article is told once, naming the
// database, with the choice of closing the program; kept to reading, three saves show nothing more
// and write nothing. Answered the other way, the program ends.
TEST_F(ArticuloSuperVentana, ADamagedMainFileIsToldOnceAndTheProgramKeepsToReading)
{
    const qint64 raiz = db->scalar("SELECT rootpage FROM sqlite_master WHERE name = 'V_MA_ARTICULOS'").toLongLong();
    const qint64 pagina = db->scalar("PRAGMA page_size").toLongLong();
    const int precios = db->count("V_MA_PRECIOS");
    db->exec("PRAGMA wal_checkpoint(TRUNCATE)");
    {
        QFile f(db->path());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek((raiz - 1) * pagina));
        f.write(QByteArray(64, '\xEE'));
    }
    ASSERT_TRUE(db->AbreSesion()); // a start on the damaged file
    const QString base = QFileInfo(db->path()).completeBaseName();
    TestOperator().clear();
    TestOperator().expectMsgBox("El archivo de la base de datos " + base + " está dañado", MsgBoxResult::No);
    auto frm = Muestra();
    for (int i = 0; i < 3; ++i) {
        frm->TxtFields[1]->setFocus();
        frm->TxtFields[1]->selectAll();
        QTest::keyClicks(frm->TxtFields[1], QStringLiteral("MESA %1").arg(i));
        QTest::keyClick(frm->TxtFields[1], Qt::Key_Return);
        QLineEdit* unidad = frm->TxtFields[frm->Modelo().IndiceCampo("IdUnidad")];
        unidad->setFocus();
        unidad->selectAll();
        QTest::keyClicks(unidad, "UN");
        QTest::keyClick(unidad, Qt::Key_Return);
        QTest::keyClick(frm->TxtFields[1], Qt::Key_F2);
    }
    EXPECT_EQ(TestOperator().messages().size(), 1) << TestOperator().messages().join("|").toStdString();
    EXPECT_EQ(db->count("V_MA_PRECIOS"), precios);
    frm.reset();

    // A new start on the same file, and the other answer.
    ASSERT_TRUE(db->AbreSesion());
    TestOperator().clear();
    TestOperator().expectMsgBox("está dañado", MsgBoxResult::Yes);
    RecordsetPtr rs;
    EXPECT_THROW(ModGlobal::gDB().AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_ARTICULOS"), rs), ProgramTerminated);
    EXPECT_EQ(TestOperator().messages().size(), 1);
}

} // namespace test_articulo_super_ventana
