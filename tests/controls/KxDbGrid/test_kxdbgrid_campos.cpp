/*
 * Tests the column chooser FrmCampos, alone and opened from a grid with cmdColumnas_Click. A
 * callback installed through SetMostrar stands in for the user: it ticks, moves and applies
 * entries while the grid waits. Applying reloads the grid with the chosen columns and stores the
 * choice in TA_CONFIG_FORM, where a later grid with the same host name finds it on loading. The
 * key column is kept out of the list and added to the choice at its end.
 */
#include <QListWidget>

#include "FrmCampos.h"
#include "GridFixture.h"

namespace test_kxdbgrid_campos {

namespace {

// Texts in list order, which is also the order the applied columns take.
QStringList Entradas(const FrmCampos& f, bool soloMarcadas = false)
{
    QStringList r;
    for (int i = 0; i < f.LstLista->count(); ++i)
        if (!soloMarcadas || f.LstLista->item(i)->checkState() == Qt::Checked) r << f.LstLista->item(i)->text();
    return r;
}

QStringList Titulos(const KxFlexGrid* g)
{
    // Starts at 1 because column 0 holds the row numbers.
    QStringList r;
    for (int c = 1; c < g->Cols(); ++c)
        r << g->TextMatrix(0, c);
    return r;
}

// Installs how the chooser is operated while a test runs.
struct Operador {
    // The callback is static state of FrmCampos, so the destructor clears it; otherwise a later
    // test would run a lambda whose captured locals are gone.
    explicit Operador(FrmCampos::Mostrar f) { FrmCampos::SetMostrar(std::move(f)); }
    ~Operador() { FrmCampos::SetMostrar({}); }
};

const char* kSql = "SELECT CODIGO, DESCRIPCION, PRECIO, FHALTA FROM ARTGRID Order by ID";

} // namespace

TEST_F(GridTest, SeleccionDeColumnasGuardadaYLeidaBajoElNombreDelHost)
{
    Filas(30);
    grid = std::make_unique<KxDbGrid>();
    grid->setColumnas(true);
    grid->pOnlyObjectName = "GrillaArticulos";
    grid->setSql(kSql);
    grid->setPagesize(10);
    grid->LoadKxDBGrid();
    // ID is not in the SELECT: the grid appends its key as the last column.
    EXPECT_EQ(Titulos(grid->MsFlexGrid), (QStringList{"CODIGO", "DESCRIPCION", "PRECIO", "FHALTA", "ID"}));
    int avisos = 0;
    QObject::connect(grid.get(), &KxDbGrid::cmdColumnsClick, [&] { ++avisos; });
    QStringList vistas;
    Operador op([&](FrmCampos& f) {
        vistas = Entradas(f);
        EXPECT_EQ(Entradas(f, true), vistas); // every caption of the grid ticked
        for (int i = 0; i < f.LstLista->count(); ++i)
            f.LstLista->item(i)->setCheckState(Qt::Unchecked);
        // Row 3 is FHALTA. Three moves take it to the top, and the selection has to follow the
        // entry for the repeated clicks to act on it.
        f.LstLista->setCurrentRow(3);
        f.ImgSube_Click();
        f.ImgSube_Click();
        f.ImgSube_Click();
        f.ImgSube_Click(); // the first entry does not move
        EXPECT_EQ(Entradas(f), (QStringList{"FHALTA", "CODIGO", "DESCRIPCION", "PRECIO"}));
        // Ticked after the moves, since moving an entry clears its tick.
        f.LstLista->item(0)->setCheckState(Qt::Checked);
        f.LstLista->item(1)->setCheckState(Qt::Checked);
        f.CmdAplica_Click();
        // The ticked entries in list order, then the key, although it was not in the list.
        EXPECT_EQ(f.gCamposSel, "[FHALTA], [CODIGO], [ID]");
        EXPECT_EQ(f.gOrdinalSel, "1|2|");
        // The full order, unticked entries included.
        EXPECT_EQ(f.gCamposOrden, "[FHALTA], [CODIGO], [DESCRIPCION], [PRECIO], [ID]");
    });
    grid->cmdColumnas_Click();
    // Also proves that the callback ran: had the chooser not opened, the checks inside it would
    // have been skipped silently.
    EXPECT_EQ(vistas, (QStringList{"CODIGO", "DESCRIPCION", "PRECIO", "FHALTA"})); // the key is not offered
    // After the load the list keeps "|" for every ",".
    EXPECT_EQ(grid->CamposSel(), " CONVERT(NVARCHAR|[FHALTA]|103) AS [FHALTA]| [CODIGO]| ID");
    // Keeps the plain names, without the date conversion that CamposSel carries.
    EXPECT_EQ(grid->CamposColSel, "[FHALTA], [CODIGO], ID");
    EXPECT_EQ(grid->OrdinalSel(), "1|2|");
    EXPECT_EQ(Titulos(grid->MsFlexGrid), (QStringList{"FHALTA", "CODIGO", "ID"}));
    EXPECT_EQ(avisos, 1);

    const QString clave = KxDbGrid::ClavePrograma();
    EXPECT_EQ(db->count("TA_CONFIG_FORM"), 1);
    EXPECT_EQ(db->scalar("SELECT NOMBRE FROM TA_CONFIG_FORM").toString(), "GrillaArticulos");
    EXPECT_EQ(db->scalar("SELECT FORMULARIO FROM TA_CONFIG_FORM").toString(), clave);
    EXPECT_EQ(db->scalar("SELECT USUARIO FROM TA_CONFIG_FORM").toString(), "EMPRESA");
    // Stored with the bars in place of commas, just as CamposSel holds it after the load.
    EXPECT_EQ(db->scalar("SELECT VALOR FROM TA_CONFIG_FORM").toString(),
              " CONVERT(NVARCHAR|[FHALTA]|103) AS [FHALTA]| [CODIGO]| ID");

    // The next grid of that host reads the choice back; a grid of another name does not.
    KxDbGrid otra;
    otra.setColumnas(true);
    otra.pOnlyObjectName = "GrillaArticulos";
    otra.setSql(kSql);
    otra.setPagesize(10);
    otra.LoadKxDBGrid();
    EXPECT_EQ(otra.CamposSel().replace('|', ','), "CONVERT(NVARCHAR,[FHALTA],103) AS [FHALTA], [CODIGO], ID");
    EXPECT_EQ(Titulos(otra.MsFlexGrid), (QStringList{"FHALTA", "CODIGO", "ID"}));
    // Row 1 is ID 1, whose date is 2024-01-01 plus one day, shown as day/month/year by style 103.
    EXPECT_EQ(otra.MsFlexGrid->TextMatrix(1, 1), "02/01/2024");
    KxDbGrid ajena;
    ajena.setColumnas(true);
    ajena.pOnlyObjectName = "OtraGrilla";
    ajena.setSql(kSql);
    ajena.setPagesize(10);
    ajena.LoadKxDBGrid();
    // The four columns of the statement plus the key: the saved choice was not applied.
    EXPECT_EQ(Titulos(ajena.MsFlexGrid).size(), 5);

    // A second apply replaces the row.
    Operador op2([](FrmCampos& f) { f.CmdAll_Click(); });
    grid->cmdColumnas_Click();
    EXPECT_EQ(db->count("TA_CONFIG_FORM"), 1);
}

TEST_F(GridTest, SinNombreDelHostSeGuardaBajoElNombreFijo)
{
    Filas(5);
    KxDbGrid& g = Carga(kSql, 10);
    // Carga has already loaded the grid, so it is loaded again with the column choice switched on.
    g.setColumnas(true);
    g.LoadKxDBGrid();
    Operador op([](FrmCampos& f) {
        for (int i = 1; i < f.LstLista->count(); ++i)
            f.LstLista->item(i)->setCheckState(Qt::Unchecked);
        f.CmdAplica_Click();
    });
    g.cmdColumnas_Click();
    // With no pOnlyObjectName set, the row gets this fixed name.
    EXPECT_EQ(db->scalar("SELECT NOMBRE FROM TA_CONFIG_FORM").toString(), "@KXDBGRID");
    EXPECT_EQ(db->scalar("SELECT TIPOOBJETO || '/' || PROPIEDAD || '/' || DATAFIELD FROM TA_CONFIG_FORM").toString(),
              "@KxDbGrid/CamposSel/@KxDbGrid");
    EXPECT_EQ(Titulos(g.MsFlexGrid), (QStringList{"CODIGO", "ID"}));
}

TEST_F(GridTest, CerrarElSelectorNoCambiaNada)
{
    Filas(5);
    KxDbGrid& g = Carga(kSql, 10);
    g.setColumnas(true);
    int avisos = 0;
    QObject::connect(&g, &KxDbGrid::cmdColumnsClick, [&] { ++avisos; });
    Operador op([](FrmCampos& f) { f.ImgCancelar_Click(); });
    const QString antes = g.CamposSel();
    g.cmdColumnas_Click();
    EXPECT_EQ(g.CamposSel(), antes);
    EXPECT_EQ(g.CamposColSel, "");
    // The signal reports an applied choice, not the mere opening of the chooser.
    EXPECT_EQ(avisos, 0);
    EXPECT_EQ(db->count("TA_CONFIG_FORM"), 0);
}

// Runs without grid or database: the fields a grid would fill are set by hand and must be in place
// before Form_Load builds the list.
TEST(FrmCampos, LaEleccionAnteriorPrimeroYLaClaveFuera)
{
    FrmCampos f;
    f.gCampos = "[CODIGO]|[DESCRIPCION]|[PRECIO]|[FHALTA]|ID|";
    f.gCamposSel = "[PRECIO], [CODIGO], ID";
    f.gOrdinalSel = "1|2|";
    f.gCamposCheck = "[PRECIO],[CODIGO],[ID]";
    f.Form_Load();
    // The earlier choice comes first in its own order, then the remaining fields in the order of
    // gCampos.
    EXPECT_EQ(Entradas(f), (QStringList{"PRECIO", "CODIGO", "DESCRIPCION", "FHALTA"}));
    EXPECT_EQ(Entradas(f, true), (QStringList{"PRECIO", "CODIGO"}));
    EXPECT_EQ(f.ColumnaClave(), "ID");
    // Moving a ticked entry unticks it; the last entry does not move down.
    f.LstLista->setCurrentRow(0);
    // PRECIO changes places with CODIGO and loses its tick, leaving CODIGO as the one ticked
    // entry.
    f.ImgBaja_Click();
    EXPECT_EQ(Entradas(f), (QStringList{"CODIGO", "PRECIO", "DESCRIPCION", "FHALTA"}));
    EXPECT_EQ(Entradas(f, true), (QStringList{"CODIGO"}));
    f.LstLista->setCurrentRow(3);
    f.ImgBaja_Click();
    EXPECT_EQ(Entradas(f).last(), "FHALTA");
    // Takes the whole list whatever is ticked, in the order the moves left it.
    f.CmdAll_Click();
    EXPECT_EQ(f.gCamposSel, "[CODIGO], [PRECIO], [DESCRIPCION], [FHALTA], [ID]");
    EXPECT_EQ(f.gOrdinalSel, "1|2|3|4|");
    EXPECT_FALSE(f.Cancelar);
    // With a single caption in the grid nothing is ticked by captions.
    FrmCampos g;
    g.gCampos = "[A]|[B]|ID|";
    g.gCamposCheck = "[A]";
    g.Form_Load();
    EXPECT_TRUE(Entradas(g, true).isEmpty());
    // Nothing ticked: an empty choice.
    g.CmdAplica_Click();
    // With nothing ticked even the key is left out, so the choice is truly empty, while
    // gCamposOrden still lists everything.
    EXPECT_EQ(g.gCamposSel, "");
    EXPECT_EQ(g.gOrdinalSel, "");
    EXPECT_EQ(g.gCamposOrden, "[A], [B], [ID]");
}

} // namespace test_kxdbgrid_campos
