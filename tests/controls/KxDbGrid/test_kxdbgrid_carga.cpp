#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QVBoxLayout>

#include "CfgMasUsadas.h"
#include "GridFixture.h"
#include "Operator.h"
#include "ReglaFila.h"

namespace test_kxdbgrid_carga {

namespace {
const char* kSql = "SELECT * FROM ARTGRID WHERE RUBRO <> 'X' Order by ID";
}

TEST_F(GridTest, PaginasDeUnaCargaYSuContenido)
{
    Filas(4500);
    KxDbGrid& g = Carga(kSql);
    // The page is shown before its rows are counted; the count follows and completes the label.
    EXPECT_EQ(g.MsFlexGrid->Rows(), 2001);
    ASSERT_TRUE(g.ConteoPendiente());
    EXPECT_EQ(g.lblPaginas->text(), " Página 1 de …");
    EXPECT_TRUE(g.lblTotal->isHidden()) << "no count before it arrives";
    std::vector<long> conteos;
    QObject::connect(&g, &KxDbGrid::ConteoCompletado, [&](long t) { conteos.push_back(t); });
    g.EsperaConteo();
    EXPECT_EQ(conteos, std::vector<long>{4500});
    EXPECT_EQ(g.TotalRegistros(), 4500);
    // The count beside the page, as the workstation writes numbers.
    EXPECT_EQ(g.lblTotal->text(), QLocale().toString(4500) + " registros");
    EXPECT_FALSE(g.lblTotal->isHidden());
    EXPECT_EQ(g.UltimaPagina(), 3);
    EXPECT_EQ(g.cboPagSelect->count(), 3);
    EXPECT_EQ(g.lblPaginas->text(), " Página 1 de 3");
    EXPECT_EQ(g.MsFlexGrid->Rows(), 2001);
    EXPECT_EQ(g.MsFlexGrid->TextMatrix(0, 1), "ID");
    EXPECT_EQ(g.MsFlexGrid->TextMatrix(0, 6), "FHALTA");
    EXPECT_EQ(g.MsFlexGrid->TextMatrix(1, 0), "1");
    EXPECT_EQ(g.MsFlexGrid->TextMatrix(1, 2), "A00001");
    EXPECT_EQ(g.MsFlexGrid->TextMatrix(1, 6), "02/01/2024"); // the date column as text, style 103
    // Counting and the page list read no rows: one page, the probe's row and the count's.
    EXPECT_LE(g.FilasLeidas(), 2002);

    g.cmdSiguiente_Click();
    EXPECT_EQ(Ids().first(), 2001);
    EXPECT_EQ(Ids().last(), 4000);
    EXPECT_EQ(g.MsFlexGrid->TextMatrix(1, 0), "2001");
    g.cmdUltimo_Click();
    EXPECT_EQ(Ids().size(), 500);
    EXPECT_EQ(Ids().first(), 4001);
    EXPECT_EQ(g.MsFlexGrid->TextMatrix(500, 0), "4500");
    EXPECT_EQ(g.lblPaginas->text(), " Página 3 de 3");
    g.cmdSiguiente_Click(); // already on the last page
    g.CargarPagina(5);      // beyond the last page: nothing
    g.cmdPrimero_Click();
    EXPECT_EQ(paginas, (std::vector<int>{1, 2, 3, 1}));
}

TEST_F(GridTest, ElConteoSigueALaPaginaYLlegaSolo)
{
    Filas(4500);
    Carga(kSql);
    ASSERT_TRUE(grid->ConteoPendiente());
    // It arrives through the window's event loop, with no call of the host.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !grid->ConteoPendiente(); }, 10000));
    EXPECT_EQ(grid->TotalRegistros(), 4500);
    EXPECT_EQ(grid->lblPaginas->text(), " Página 1 de 3");
    // A new load drops the count on its way: the total is the new statement's.
    grid->setSql("SELECT * FROM ARTGRID WHERE ID > 1000 Order by ID");
    grid->LoadKxDBGrid();
    EXPECT_TRUE(grid->ConteoPendiente());
    grid->setSql("SELECT * FROM ARTGRID WHERE ID > 2000 Order by ID");
    grid->LoadKxDBGrid();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !grid->ConteoPendiente(); }, 10000));
    EXPECT_EQ(grid->TotalRegistros(), 2500);
    EXPECT_EQ(grid->UltimaPagina(), 2);
    // A first page that is not full is its own count: no count statement is run.
    Carga("SELECT * FROM ARTGRID WHERE ID <= 1999 Order by ID");
    EXPECT_FALSE(grid->ConteoPendiente());
    EXPECT_EQ(grid->TotalRegistros(), 1999);
    EXPECT_EQ(grid->FilasLeidas(), 1 + 1999); // the probe's row and the page
    // Inside a transaction of the main connection the count comes first, on that connection: another
    // one would not see its rows.
    DbProvider& cnn = *ModGlobal::gDB().gCnn;
    cnn.beginTransaction();
    cnn.execute("DELETE FROM ARTGRID WHERE ID > 3000");
    Carga(kSql);
    EXPECT_FALSE(grid->ConteoPendiente());
    EXPECT_EQ(grid->TotalRegistros(), 3000);
    EXPECT_EQ(grid->lblPaginas->text(), " Página 1 de 2");
    cnn.rollbackTransaction();
    // A grid closed while its count runs goes at once.
    Carga(kSql);
    EXPECT_TRUE(grid->ConteoPendiente());
    grid.reset();
}

// Rows taken away (the sheet's deletion) read the page shown once, the count lowered without
// counting again: the page chosen again in the list reads nothing of its own.
TEST_F(GridTest, FilasQuitadasLeenLaPaginaUnaVez)
{
    Filas(4500);
    KxDbGrid& g = Carga(kSql);
    g.EsperaConteo();
    g.cmdSiguiente_Click();
    ASSERT_EQ(g.PaginaActual(), 2);
    int cargadas = 0;
    QObject::connect(&g, &KxDbGrid::PaginaCargada, [&](int*) { ++cargadas; });
    db->exec("DELETE FROM ARTGRID WHERE ID IN (2001, 2002, 2003)");
    const long antes = g.FilasLeidas();
    g.QuitaFilas(3);
    EXPECT_EQ(cargadas, 1);
    EXPECT_LE(g.FilasLeidas() - antes, 2001);
    EXPECT_EQ(g.TotalRegistros(), 4497);
    EXPECT_EQ(g.PaginaActual(), 2);
    EXPECT_EQ(Ids().first(), 2004);
}

TEST_F(GridTest, PaginaCargadaLlegaConLaPaginaVestidaYPuedeCambiarla)
{
    Filas(30);
    grid = std::make_unique<KxDbGrid>();
    grid->setSql(kSql);
    grid->setPagesize(10);
    grid->pColorIntercalado = true;
    QStringList orden;
    QObject::connect(grid.get(), &KxDbGrid::PaginaCargada, [&](int* p) {
        orden << QStringLiteral("PaginaCargada %1").arg(*p);
        // Columns, ordinals and colours are done when the host hears of the page.
        EXPECT_EQ(grid->MsFlexGrid->Rows(), 11);
        EXPECT_EQ(grid->MsFlexGrid->TextMatrix(10, 0), QString::number((*p - 1) * 10 + 10));
        EXPECT_EQ(grid->MsFlexGrid->CellBackColorAt(2, 1), grid->palette().color(QPalette::Button));
        EXPECT_NE(grid->MsFlexGrid->CellBackColorAt(1, 1), grid->palette().color(QPalette::Button));
        EXPECT_EQ(grid->Pbar->value(), 100);
    });
    QObject::connect(grid.get(), &KxDbGrid::ImgOrdenAscClick, [&] { orden << "ImgOrdenAscClick"; });
    grid->LoadKxDBGrid();
    grid->MsFlexGrid->setCol(2);
    grid->ImgOrdenAsc_Click();
    EXPECT_EQ(orden, (QStringList{"PaginaCargada 1", "PaginaCargada 1", "ImgOrdenAscClick"}));
    // The argument is the control's own page number.
    QObject::connect(grid.get(), &KxDbGrid::PaginaCargada, [](int* p) { *p = 7; });
    grid->cmdSiguiente_Click();
    EXPECT_EQ(grid->PaginaActual(), 7);
}

TEST_F(GridTest, ImportesAlCargarEscribenLoMismoQueFormatearLaPaginaDespues)
{
    // Amounts taken straight from the value read must show what the page's text gives when it is
    // formatted after the load: numbers of every shape, texts and nulls, under both locales.
    db->exec("CREATE TABLE IMPORTES (ID INTEGER PRIMARY KEY, MONTO REAL, DINERO MONEY, ENTERO INTEGER, "
             "TEXTO VARCHAR(20), OTRO REAL)");
    const char* montos[] = {"0.1 + 0.2", "1.25", "-3.5", "1234.56785", "0.00005", "0.00015", "2.00005", "-0.005",
                            "0.015", "999999999.5", "1000000000.25", "12345678901234.5", "1e-5", "0.0", "7",
                            "-123456789.9999", "NULL"};
    const char* enteros[] = {"0", "-12", "99999999999999", "100000000000000", "NULL", "5"};
    const char* textos[] = {"'12.5'", "'abc'", "' 7 '", "''", "NULL", "'1,5'"};
    int id = 0;
    for (const char* m : montos) {
        ++id;
        db->exec(QStringLiteral("INSERT INTO IMPORTES VALUES (%1, %2, %2, %3, %4, %2)")
                     .arg(id)
                     .arg(m, enteros[id % 6], textos[id % 6]));
    }
    const auto esImporte = [](const QString& t) {
        return t == "MONTO" || t == "DINERO" || t == "ENTERO" || t == "TEXTO";
    };
    const QString sql = "SELECT ID, MONTO, DINERO, ENTERO, TEXTO, OTRO FROM IMPORTES Order by ID";
    // Four decimals show every digit the money type keeps; two, the usual setting.
    for (const char* decimales : {"4", "2"}) {
        ModCfgMasUsadas::gCantidadDecimales = decimales;
        KxDbGrid& despues = Carga(sql);
        despues.FormateaImportes(esImporte);
        const std::unique_ptr<KxDbGrid> primero = std::move(grid);
        grid = std::make_unique<KxDbGrid>();
        grid->setSql(sql);
        grid->setImportesAlCargar(esImporte);
        grid->LoadKxDBGrid();
        const KxFlexGrid* a = primero->MsFlexGrid;
        const KxFlexGrid* b = grid->MsFlexGrid;
        ASSERT_EQ(b->Rows(), id + 1);
        ASSERT_EQ(b->Cols(), a->Cols());
        for (int r = 0; r < a->Rows(); ++r)
            for (int c = 0; c < a->Cols(); ++c)
                EXPECT_EQ(b->TextMatrix(r, c), a->TextMatrix(r, c))
                    << decimales << " decimals, row " << r << " " << a->TextMatrix(0, c).toStdString();
    }
    const KxFlexGrid* b = grid->MsFlexGrid;
    const QString coma = QLocale().decimalPoint();
    EXPECT_EQ(b->TextMatrix(2, 2), "1" + coma + "25");
    // A column the predicate does not name keeps the value's own text.
    EXPECT_EQ(b->TextMatrix(2, 6), "1.25");

    // A number beyond the money type keeps its text and the page still loads, formatted.
    db->exec("INSERT INTO IMPORTES VALUES (100, 2.5e15, 1.5, 1, 'x', 0)");
    grid->LoadKxDBGrid();
    ASSERT_EQ(b->Rows(), id + 2);
    EXPECT_EQ(b->TextMatrix(id + 1, 2), "2.5e+15");
    EXPECT_EQ(b->TextMatrix(id + 1, 3), "1" + coma + "50");
    EXPECT_EQ(b->TextMatrix(2, 2), "1" + coma + "25");

    // The zero amounts of a page share one text: a zero cell written over, or loaded again with
    // another amount, leaves the other zeros as they were.
    const QString cero = "0" + coma + "00";
    ASSERT_EQ(b->TextMatrix(14, 2), cero);
    ASSERT_EQ(b->TextMatrix(14, 3), cero);
    ASSERT_EQ(b->TextMatrix(12, 4), cero);
    grid->MsFlexGrid->setTextMatrix(14, 2, "9");
    EXPECT_EQ(b->TextMatrix(14, 3), cero);
    EXPECT_EQ(b->TextMatrix(12, 4), cero);
    db->exec("UPDATE IMPORTES SET DINERO = 3.25, OTRO = 4.5 WHERE ID = 14");
    grid->LoadKxDBGrid();
    EXPECT_EQ(b->TextMatrix(14, 2), cero);
    EXPECT_EQ(b->TextMatrix(14, 3), "3" + coma + "25");
    EXPECT_EQ(b->TextMatrix(14, 6), "4.5");
    EXPECT_EQ(b->TextMatrix(12, 4), cero);
}

// Each column is as wide as its longest text needs, wherever that text is on the page: its first
// row, a middle one or its last; a short column stays narrower than the long one.
TEST_F(GridTest, LaColumnaTomaElAnchoDeSuTextoMasLargoEnCualquierFila)
{
    Filas(120);
    const QString largo = QStringLiteral("ARTICULO DE DESCRIPCION MUY LARGA PARA MEDIR SU ANCHO WWW");
    int anchoEsperado = -1;
    for (int id : {1, 60, 120}) {
        SCOPED_TRACE(id);
        db->exec(QStringLiteral("UPDATE ARTGRID SET DESCRIPCION = 'ARTICULO ' || ID"));
        db->exec(QStringLiteral("UPDATE ARTGRID SET DESCRIPCION = '%1' WHERE ID = %2").arg(largo).arg(id));
        KxDbGrid& g = Carga(kSql);
        const KxFlexGrid* f = g.MsFlexGrid;
        int desc = -1, rubro = -1;
        for (int c = 1; c < f->Cols(); ++c) {
            if (f->TextMatrix(0, c) == "DESCRIPCION") desc = c;
            if (f->TextMatrix(0, c) == "RUBRO") rubro = c;
        }
        ASSERT_GT(desc, 0);
        ASSERT_GT(rubro, 0);
        const int hc = f->Modelo()->HeaderCols();
        const int ancho = f->columnWidth(desc - hc);
        EXPECT_GE(ancho, QFontMetrics(f->font()).horizontalAdvance(largo));
        EXPECT_LT(f->columnWidth(rubro - hc), ancho);
        if (anchoEsperado < 0) anchoEsperado = ancho;
        EXPECT_EQ(ancho, anchoEsperado);
        // The widths the load counted are those of the cells: measured again over the cells
        // (a cell written anew), every column keeps its width; a longer text widens its column.
        QList<int> anchos;
        for (int c = 1; c < f->Cols(); ++c) anchos << f->columnWidth(c - hc);
        g.MsFlexGrid->setTextMatrix(1, rubro, f->TextMatrix(1, rubro));
        g.AjustarColumnas();
        for (int c = 1; c < f->Cols(); ++c) EXPECT_EQ(f->columnWidth(c - hc), anchos[c - 1]) << f->TextMatrix(0, c).toStdString();
        g.MsFlexGrid->setTextMatrix(2, rubro, largo);
        g.AjustarColumnas();
        EXPECT_EQ(f->columnWidth(rubro - hc), ancho);
    }
}

TEST_F(GridTest, ResultadoVacio)
{
    Filas(10);
    KxDbGrid& g = Carga("SELECT ID, CODIGO, DESCRIPCION FROM ARTGRID WHERE RUBRO = 'NADA' Order by ID");
    EXPECT_EQ(g.TotalRegistros(), 0);
    EXPECT_EQ(g.MsFlexGrid->Rows(), 2);
    EXPECT_EQ(g.MsFlexGrid->TextMatrix(0, 1), "ID");
    EXPECT_EQ(g.MsFlexGrid->TextMatrix(0, 3), "DESCRIPCION");
    EXPECT_EQ(g.MsFlexGrid->TextMatrix(1, 1), "");
    EXPECT_EQ(g.lblPaginas->text(), " Página 1 de 1");
    EXPECT_EQ(paginas, (std::vector<int>{1}));
}

// A page whose read fails in the middle of its rows shows none of them: the grid is left as an
// empty result, and the rows read are not counted as read.
TEST_F(GridTest, PaginaQueFallaAMitadDeSusFilasNoMuestraNinguna)
{
    Filas(20);
    // abs() of the smallest integer overflows: the row of ID 8 fails.
    db->exec("CREATE VIEW VFALLA AS SELECT ID, CODIGO, abs(ID - 9223372036854775807 - 9) AS V FROM ARTGRID");
    KxDbGrid& g = Carga("SELECT ID, CODIGO, V FROM VFALLA WHERE ID < 8 Order by ID");
    ASSERT_EQ(g.MsFlexGrid->Rows(), 8);
    EXPECT_EQ(g.FilasLeidas(), 1 + 7); // the column probe's row and the page's
    g.setSql("SELECT ID, CODIGO, V FROM VFALLA Order by ID");
    TestOperator().answerMsgBox(MsgBoxResult::Abort); // the database layer reports the failure
    g.LoadKxDBGrid();
    EXPECT_TRUE(ModGlobal::gDB().FalloUltimaSentencia);
    EXPECT_EQ(g.MsFlexGrid->Rows(), 2);
    EXPECT_EQ(g.MsFlexGrid->TextMatrix(1, 1), "");
    EXPECT_EQ(g.MsFlexGrid->TextMatrix(1, 2), "");
    EXPECT_EQ(g.FilasLeidas(), 1); // the probe's row alone
    ASSERT_FALSE(TestOperator().messages().empty());
    EXPECT_TRUE(TestOperator().messages().last().contains("overflow", Qt::CaseInsensitive))
        << TestOperator().messages().last().toStdString();
}

TEST_F(GridTest, ColumnaInvalidaCargaLaSentenciaDelHost)
{
    Filas(50);
    grid = std::make_unique<KxDbGrid>();
    grid->setSql("SELECT ID, CODIGO FROM ARTGRID Order by ID");
    grid->setPagesize(20);
    grid->setCamposSel("NOEXISTE, ID"); // a saved column the query no longer has
    TestOperator().answerMsgBox(MsgBoxResult::Abort); // the database layer reports the failure
    grid->LoadKxDBGrid();
    EXPECT_EQ(grid->UltimaSentenciaPagina, "SELECT ID, CODIGO FROM ARTGRID Order by ID  ");
    EXPECT_EQ(grid->MsFlexGrid->Rows(), 51); // unpaged
    EXPECT_EQ(grid->MsFlexGrid->TextMatrix(0, 2), "CODIGO");
    ASSERT_EQ(TestOperator().messages().size(), 1);
    EXPECT_TRUE(TestOperator().messages()[0].contains("NOEXISTE"));
}

TEST_F(GridTest, JoinCargaTodoSinOrdenNiColumnas)
{
    Filas(30);
    db->exec("CREATE TABLE RUBROS (RUBRO VARCHAR(4) COLLATE NOCASE, NOMBRE VARCHAR(20))");
    db->exec("INSERT INTO RUBROS SELECT DISTINCT RUBRO, 'R' || RUBRO FROM ARTGRID");
    grid = std::make_unique<KxDbGrid>();
    grid->setColumnas(true);
    grid->setSql("SELECT A.ID, R.NOMBRE FROM ARTGRID A inner join RUBROS R ON R.RUBRO = A.RUBRO Order by A.ID");
    grid->setPagesize(10);
    grid->LoadKxDBGrid();
    EXPECT_FALSE(grid->Columnas());
    EXPECT_TRUE(grid->OcultarOrdenar());
    EXPECT_EQ(grid->TotalRegistros(), 30);
    EXPECT_EQ(grid->UltimaPagina(), 3);
    EXPECT_EQ(grid->MsFlexGrid->Rows(), 31);
}

TEST_F(GridTest, OrdenConEmpatesNoRepiteNiSaltaFilas)
{
    Filas(4500);
    KxDbGrid& g = Carga("SELECT ID, RUBRO FROM ARTGRID Order by RUBRO");
    g.EsperaConteo();
    QSet<int> vistos;
    int filas = 0;
    for (int p = 1; p <= g.UltimaPagina(); ++p) {
        g.CargarPagina(p);
        for (int id : Ids()) {
            vistos.insert(id);
            ++filas;
        }
        for (int r = 2; r < g.MsFlexGrid->Rows(); ++r)
            ASSERT_LE(g.MsFlexGrid->TextMatrix(r - 1, 2), g.MsFlexGrid->TextMatrix(r, 2));
    }
    EXPECT_EQ(filas, 4500);
    EXPECT_EQ(vistos.size(), 4500);
}

// A click on a title sorts by it, a second one the other way; its arrow shows it. A press on a
// title's edge (a resize) sorts nothing.
TEST_F(GridTest, UnClickEnElTituloOrdena)
{
    Filas(100);
    KxDbGrid& g = Carga(kSql, 20);
    g.show();
    QHeaderView* h = g.MsFlexGrid->horizontalHeader();
    const int seccion = 3 - g.MsFlexGrid->Modelo()->HeaderCols(); // DESCRIPCION
    const QPoint centro(h->sectionViewportPosition(seccion) + h->sectionSize(seccion) / 2, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, centro);
    EXPECT_EQ(g.MsFlexGrid->TextMatrix(1, 3), "ARTICULO 1");
    EXPECT_EQ(g.StatusPanel1->text(), " Orden: DESCRIPCION ascendente");
    EXPECT_TRUE(h->isSortIndicatorShown());
    EXPECT_EQ(h->sortIndicatorSection(), seccion);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, centro);
    EXPECT_EQ(g.MsFlexGrid->TextMatrix(1, 3), "ARTICULO 99");
    EXPECT_EQ(g.StatusPanel1->text(), " Orden: DESCRIPCION descendente");
    EXPECT_EQ(h->sortIndicatorOrder(), Qt::DescendingOrder);
    const QPoint borde(h->sectionViewportPosition(seccion) + h->sectionSize(seccion) - 1, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, borde);
    EXPECT_EQ(g.StatusPanel1->text(), " Orden: DESCRIPCION descendente");
}

// The ruler under the current row stays under it: loaded before the window was shown, after the
// window is laid out, and hidden (not left across the bars) while the row is scrolled away.
TEST_F(GridTest, LaReglaSigueALaFilaActual)
{
    Filas(100);
    QWidget ventana;
    auto* capa = new QVBoxLayout(&ventana);
    capa->addWidget(new QLabel("Filtros", &ventana));
    KxDbGrid& g = Carga(kSql, 100);
    g.setParent(&ventana);
    capa->addWidget(&g, 1);
    ReglaFila regla(&g, &ventana);
    g.MsFlexGrid->setRow(2);
    ventana.resize(800, 500);
    ventana.show();
    QApplication::processEvents();
    KxFlexGrid* f = g.MsFlexGrid;
    auto bajoLaFila = [&] { return f->mapTo(&ventana, QPoint(0, f->RectCelda(f->Row(), 1).bottom() + 1)).y(); };
    ASSERT_TRUE(regla.isVisible());
    EXPECT_EQ(regla.y(), bajoLaFila());
    f->scrollTo(f->model()->index(90, 0), QAbstractItemView::PositionAtTop);
    QApplication::processEvents();
    EXPECT_FALSE(regla.isVisible()) << "row 2 is out of sight";
    f->scrollTo(f->model()->index(0, 0), QAbstractItemView::PositionAtTop);
    QApplication::processEvents();
    ASSERT_TRUE(regla.isVisible());
    EXPECT_EQ(regla.y(), bajoLaFila());
    g.setParent(nullptr);
}

// A grid nothing was loaded into shows its one empty row with no ruler under it.
TEST_F(GridTest, LaReglaNoCruzaUnaGrillaVacia)
{
    QWidget ventana;
    auto* capa = new QVBoxLayout(&ventana);
    auto* g = new KxDbGrid(&ventana);
    capa->addWidget(g, 1);
    ReglaFila regla(g, &ventana);
    g->MsFlexGrid->setRows(2);
    g->MsFlexGrid->setRow(1);
    ventana.resize(800, 500);
    ventana.show();
    QApplication::processEvents();
    regla.Ubica();
    EXPECT_FALSE(regla.isVisible());
}

TEST_F(GridTest, OrdenarMarcaLaColumnaYCambiaElOrden)
{
    Filas(100);
    KxDbGrid& g = Carga(kSql, 20);
    g.MsFlexGrid->setCol(3); // DESCRIPCION
    g.ImgOrdenDesc_Click();
    EXPECT_EQ(g.OrderBy(), " Order by [DESCRIPCION] Desc ");
    EXPECT_EQ(g.StatusPanel1->text(), " Orden: DESCRIPCION descendente"); // in words, not SQL
    EXPECT_EQ(g.MsFlexGrid->CellBackColorAt(0, 3), QColor(238, 214, 238));
    EXPECT_EQ(g.MsFlexGrid->TextMatrix(1, 3), "ARTICULO 99");
    g.ImgOrdenAsc_Click();
    EXPECT_EQ(g.MsFlexGrid->CellBackColorAt(0, 3), QColor(217, 246, 210));
    EXPECT_EQ(g.MsFlexGrid->TextMatrix(1, 3), "ARTICULO 1");
    g.ImgOrdenN_Click();
    EXPECT_EQ(g.MsFlexGrid->CellBackColorAt(0, 3), QColor(230, 230, 230));
    EXPECT_EQ(Ids().first(), 1);

    // Several columns: RUBRO ascending, then PRECIO descending within it.
    g.Toolbar2_ButtonMenuClick(2);
    EXPECT_EQ(g.Order(), 2);
    EXPECT_EQ(g.MenuOrden(2)->text(), "» Ordenamiento Múltiple");
    EXPECT_EQ(g.MenuOrden(1)->text(), "  Ordemaniento Individual");
    g.setOrderBy("");
    g.MsFlexGrid->setCol(4);
    g.ImgOrdenAsc_Click();
    g.MsFlexGrid->setCol(5);
    g.ImgOrdenDesc_Click();
    EXPECT_EQ(g.OrderBy(), " Order by [RUBRO] Asc , [PRECIO] Desc ");
    EXPECT_EQ(g.StatusPanel1->text(), " Orden: RUBRO ascendente, PRECIO descendente");
    EXPECT_EQ(g.MsFlexGrid->TextMatrix(1, 4), "0000");
    EXPECT_EQ(g.MsFlexGrid->TextMatrix(1, 5), "24.5"); // ID 98 = 14 x 7
    EXPECT_EQ(g.MsFlexGrid->TextMatrix(2, 5), "22.75");
}

TEST_F(GridTest, TamanioDePagina)
{
    Filas(4500);
    KxDbGrid& g = Carga(kSql);
    g.CboRegistros->setEditText("0");
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    g.CboRegistros_Enter();
    EXPECT_EQ(g.Pagesize(), 1);
    EXPECT_EQ(g.UltimaPagina(), 4500);
    g.CboRegistros->setEditText("2500");
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    g.CboRegistros_Enter();
    EXPECT_EQ(g.Pagesize(), 2000);
    EXPECT_EQ(TestOperator().messages(),
              (QStringList{"El tamaño de la página en registos no puede ser menor a 1 por página.",
                           "El tamaño de la página en registros no puede superar los 2000 por página."}));
    EXPECT_EQ(TestOperator().titles(), (QStringList{"Aviso al Usuario", "Aviso al Usuario"}));
    // Choosing an entry re-pages without counting again.
    g.CboRegistros->setCurrentIndex(g.CboRegistros->findText("500"));
    g.CboRegistros_Click();
    EXPECT_EQ(g.UltimaPagina(), 9);
    EXPECT_EQ(g.MsFlexGrid->Rows(), 501);
    EXPECT_EQ(g.CboRegistros->currentText(), "500");
    // Typing: digits only, Backspace discarded.
    g.CboRegistros->setEditText("");
    g.CboRegistros->lineEdit()->setFocus();
    QTest::keyClicks(g.CboRegistros->lineEdit(), "1a5");
    QTest::keyClick(g.CboRegistros->lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(g.CboRegistros->currentText(), "15");
    QTest::keyClick(g.CboRegistros->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(g.Pagesize(), 15);
    EXPECT_EQ(g.UltimaPagina(), 300);
}

// The page-size box holding the focus when its window is deactivated (another window shown in
// the middle of a load) loses it: the size the grid put there is not taken as a new choice, and no
// page is loaded again unasked.
TEST_F(GridTest, ElTamanioDePaginaQuePusoLaGrillaNoRecargaAlPerderElFoco)
{
    Filas(30);
    QWidget ventana;
    auto* otro = new QLineEdit(&ventana);
    auto* g = new KxDbGrid(&ventana);
    g->move(0, 30);
    g->resize(900, 600);
    g->setSql(kSql);
    g->setPagesize(2000);
    g->LoadKxDBGrid();
    ventana.show();
    ventana.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    ASSERT_EQ(g->CboRegistros->currentText(), "2000");
    const long leidas = g->FilasLeidas();
    g->CboRegistros->lineEdit()->setFocus();
    ASSERT_TRUE(g->CboRegistros->lineEdit()->hasFocus());
    otro->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(g->FilasLeidas(), leidas);
    EXPECT_EQ(g->Pagesize(), 2000);
    EXPECT_TRUE(TestOperator().messages().isEmpty());
}

TEST_F(GridTest, PaginadoConElTeclado)
{
    Filas(25);
    KxDbGrid& g = Carga(kSql, 10);
    KxFlexGrid* f = g.MsFlexGrid;
    QTest::keyClick(f, Qt::Key_PageDown);
    EXPECT_EQ(g.PaginaActual(), 2);
    QTest::keyClick(f, Qt::Key_PageUp);
    EXPECT_EQ(g.PaginaActual(), 1);
    f->setRow(10);
    QTest::keyClick(f, Qt::Key_Down);
    EXPECT_EQ(g.PaginaActual(), 1);
    QTest::keyClick(f, Qt::Key_Down); // the second press on the last row opens the next page
    EXPECT_EQ(g.PaginaActual(), 2);
    f->setRow(1);
    QTest::keyClick(f, Qt::Key_Up);
    QTest::keyClick(f, Qt::Key_Up);
    EXPECT_EQ(g.PaginaActual(), 1);
    // A host that clears the key code keeps the control's paging out.
    QObject::connect(&g, &KxDbGrid::MSFlexGridKeyDown, [](int* k, int*) {
        if (*k == 34) *k = 0;
    });
    QTest::keyClick(f, Qt::Key_PageDown);
    EXPECT_EQ(g.PaginaActual(), 1);
    // Down twice on the last row of the last page changes nothing.
    g.cmdUltimo_Click();
    f->setRow(f->Rows() - 1);
    QTest::keyClick(f, Qt::Key_Down);
    QTest::keyClick(f, Qt::Key_Down);
    EXPECT_EQ(g.PaginaActual(), 3);
}

TEST_F(GridTest, BusquedaEnTodasLasPaginas)
{
    Filas(4500);
    KxDbGrid& g = Carga(kSql);
    g.CboFiltroCampo->setCurrentIndex(g.CboFiltroCampo->findText("DESCRIPCION"));
    g.txtBuscar->setText("ARTICULO 12");
    g.Toolbar1_ButtonClick("BUSCAR");
    const int esperadas = db->scalar("SELECT COUNT(*) FROM ARTGRID WHERE DESCRIPCION LIKE '%ARTICULO 12%'").toInt();
    EXPECT_EQ(g.TotalRegistros(), esperadas);
    EXPECT_EQ(g.MsFlexGrid->Rows(), esperadas + 1);
    EXPECT_EQ(g.txtBuscar->text(), "");
    // A second search narrows the first, over every column.
    g.CboFiltroCampo->setCurrentIndex(0);
    g.txtBuscar->setText("A0123");
    g.BuscarTexto();
    EXPECT_EQ(g.TotalRegistros(), 10); // codes A01230..A01239
    EXPECT_TRUE(g.FiltroBusqueda().contains(" AND ("));
    // Refresh drops both searches, keeping the widths.
    g.MsFlexGrid->setColWidth(3, 3000);
    g.Toolbar1_ButtonClick("ACTUALIZAR");
    g.EsperaConteo();
    EXPECT_EQ(g.TotalRegistros(), 4500);
    EXPECT_EQ(g.FiltroBusqueda(), "");
    EXPECT_EQ(g.MsFlexGrid->ColWidth(3), 3000);
    // A quote in the search text stays a quote inside the literal.
    g.txtBuscar->setText("O'BRIEN");
    g.BuscarTexto();
    EXPECT_EQ(g.TotalRegistros(), 0);
    // A date column wants a date.
    g.Toolbar1_ButtonClick("ACTUALIZAR");
    g.CboFiltroCampo->setCurrentIndex(g.CboFiltroCampo->findText("FHALTA"));
    g.txtBuscar->setText("no es fecha");
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    g.BuscarTexto();
    EXPECT_EQ(TestOperator().messages().value(0), "Debe Ingresar un Formato de Fecha Válido.");
    EXPECT_EQ(g.txtBuscar->text(), "no es fecha");
}

TEST_F(GridTest, BusquedaEnLaPaginaActual)
{
    Filas(30);
    KxDbGrid& g = Carga(kSql, 10);
    g.Toolbar1_ButtonMenuClick(1);
    EXPECT_EQ(g.Find(), 1);
    EXPECT_EQ(g.MenuBuscar(1)->text(), "» Buscar en Página Actual");
    g.CboFiltroCampo->setCurrentIndex(g.CboFiltroCampo->findText("CODIGO"));
    g.txtBuscar->setText("a0000");
    const QString antes = g.UltimaSentenciaPagina;
    g.BuscarTexto();
    EXPECT_EQ(g.UltimaSentenciaPagina, antes); // no query
    const QColor pintada(192, 232, 232);
    for (int r = 1; r <= 9; ++r)
        EXPECT_EQ(g.MsFlexGrid->CellBackColorAt(r, 2), pintada) << r;
    EXPECT_NE(g.MsFlexGrid->CellBackColorAt(10, 2), pintada);
    EXPECT_NE(g.MsFlexGrid->CellBackColorAt(1, 3), pintada);
    EXPECT_EQ(g.MsFlexGrid->Row(), 9);
    EXPECT_EQ(g.MsFlexGrid->Col(), 2);
    // An empty answer to the question paints every non-empty cell of the scanned column.
    TestOperator().answerInput("");
    g.BuscarTexto();
    EXPECT_EQ(g.MsFlexGrid->CellBackColorAt(10, 2), pintada);
    EXPECT_TRUE(TestOperator().shown()[0].text.startsWith("Campo seleccionado: CODIGO\r\n"));
}

TEST_F(GridTest, CancelarCargaDetieneElConteoSiguiente)
{
    Filas(30);
    KxDbGrid& g = Carga(kSql, 10);
    g.EsperaConteo();
    // A raised flag ends the next count at once, with the button shown and the progress at 30.
    g.CmdCancel_Click();
    const QString antes = g.UltimaSentenciaConteo;
    g.setPagesize(5);
    g.CargarPaginas();
    EXPECT_TRUE(g.CancelarCarga());
    EXPECT_TRUE(g.CmdCancel->isVisibleTo(&g));
    EXPECT_EQ(g.Pbar->value(), 30);
    EXPECT_EQ(g.UltimaPagina(), 3);
    // The page load that follows lowers it; so does every command that starts a new count.
    g.CargarGrid();
    EXPECT_FALSE(g.CancelarCarga());
    g.CmdCancel_Click();
    g.Toolbar1_ButtonClick("ACTUALIZAR");
    g.EsperaConteo();
    EXPECT_EQ(g.UltimaPagina(), 6);
    EXPECT_FALSE(g.CmdCancel->isVisibleTo(&g));
}

TEST_F(GridTest, PropiedadesYAlmacen)
{
    KxDbGrid g;
    g.setSql("SELECT 1");
    EXPECT_EQ(g.sql(), "SELECT 1 ");
    EXPECT_EQ(g.ConString(), "");
    g.setFind(1);
    EXPECT_EQ(g.MenuBuscar(1)->text(), "» Buscar en Página Actual");
    EXPECT_EQ(g.MenuBuscar(2)->text(), "Buscar en todas las Páginas");
    EXPECT_THROW(g.setFind(3), ProgramError);
    g.ReadProperties({{"sql", "SELECT * FROM T"}, {"FIND", 1}});
    EXPECT_EQ(g.Pagesize(), 5);
    EXPECT_TRUE(g.AnchoColFijo());
    EXPECT_EQ(g.FormatDate(), 103);
    EXPECT_EQ(g.PrimaryKey(), "ID");
    const QVariantMap w = g.WriteProperties();
    EXPECT_EQ(w.value("Find").toInt(), 1);
    EXPECT_FALSE(w.contains("Order"));
    EXPECT_EQ(w.value("PageSize").toInt(), 5);
    EXPECT_FALSE(g.isEnabled()); // until loaded
}

TEST_F(GridTest, CerrarLaGrillaNoSueltaLaConexionPrincipal)
{
    Filas(5);
    {
        KxDbGrid g;
        g.setSql(kSql);
        g.setPagesize(10);
        g.LoadKxDBGrid();
    }
    ASSERT_TRUE(ModGlobal::HayDB());
    EXPECT_TRUE(ModGlobal::gDB().gOpenFlag);
}

TEST_F(GridTest, EventosDeLaGrillaYDelEditor)
{
    Filas(30);
    KxDbGrid& g = Carga(kSql, 10);
    QStringList ev;
    QObject::connect(&g, &KxDbGrid::MsFlexGridEnterCell, [&] {
        ev << "EnterCell";
        EXPECT_EQ(g.MsFlexGrid->RowSel(), g.MsFlexGrid->Row());
    });
    QObject::connect(&g, &KxDbGrid::MSFlexGridLeaveCell, [&] { ev << "LeaveCell"; });
    QObject::connect(&g, &KxDbGrid::MSFlexGridRowColChange, [&] { ev << "RowColChange"; });
    QObject::connect(&g, &KxDbGrid::MSFlexGridKeyPress, [&](int* a) { ev << QStringLiteral("KeyPress %1").arg(*a); });
    QObject::connect(&g, &KxDbGrid::txtEditKeyDown, [&](int* k, int*) { ev << QStringLiteral("txtEditKeyDown %1").arg(*k); });
    QObject::connect(&g, &KxDbGrid::txtEditKeyPress, [&](int* a) {
        if (*a == 'x') *a = 0; // the host refuses a character
    });
    g.MsFlexGrid->setRow(3);
    g.MsFlexGrid->setRowSel(5);
    g.MsFlexGrid->setRow(4);
    QTest::keyClick(g.MsFlexGrid, Qt::Key_A);
    EXPECT_EQ(g.MsFlexGrid->Row(), 4); // a typed letter is the host's, it does not move the cell
    g.txtEdit->show();
    g.txtEdit->setFocus();
    QTest::keyClicks(g.txtEdit, "axb");
    QTest::keyClick(g.txtEdit, Qt::Key_Return);
    EXPECT_EQ(g.txtEdit->text(), "ab");
    EXPECT_EQ(ev, (QStringList{"LeaveCell", "EnterCell", "RowColChange", "LeaveCell", "EnterCell", "RowColChange",
                               "KeyPress 97", "txtEditKeyDown 65", "txtEditKeyDown 88", "txtEditKeyDown 66",
                               "txtEditKeyDown 13"}));
}

} // namespace test_kxdbgrid_carga
