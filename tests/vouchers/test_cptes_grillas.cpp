/*
 * Checks how ClsCmnCptes lays out the voucher grids and how its helpers read them afterwards.
 * DisenoGrillas turns voucher type, settings and program name into column descriptions, and
 * InicializaGrids puts such a layout on real grids. The later tests fill those grids by column
 * number and then count lines, show the current line, total the tabs or look for repeated tasks.
 * Settings, voucher types and global flags outlive a single object, so they have to be in place
 * before the ClsCmnCptes that should see them is created.
 */
#include "CptesFixture.h"

#include "ExtForm.h"

#include <QTabWidget>

#include <map>

namespace test_cptes_grillas {

namespace {
// Expected widths are written as a number of characters times 150 twips, so 15 * X is 2250.
constexpr int X = 150;

// The visible columns of a laid-out grid: column -> (header, width in X, rest in twips).
std::map<int, std::pair<QString, int>> Visibles(const QVector<ColumnaGrilla>& cols)
{
    // Columns the layout leaves unset and columns of zero width are both dropped. Comparing the
    // whole map therefore also fails when an unexpected column becomes visible.
    std::map<int, std::pair<QString, int>> m;
    for (int c = 0; c < cols.size(); ++c)
        if (cols[c].fijada && cols[c].ancho != 0) m[c] = {cols[c].titulo, cols[c].ancho};
    return m;
}

// Status bar kept in memory. Panels are numbered from 1 and the lists from 0, hence the p - 1.
// Reading outside the range gives an empty string, but SetText indexes directly and needs a p
// between 1 and the size of texts. Count follows keys, so both lists must have the same length.
struct PanelesPrueba : PanelesEstado {
    QStringList keys, texts;
    int Count() const override { return int(keys.size()); }
    QString Key(int p) const override { return keys.value(p - 1); }
    QString Text(int p) const override { return texts.value(p - 1); }
    void SetText(int p, const QString& t) override { texts[p - 1] = t; }
};
} // namespace

TEST_F(CptesTest, CreacionLeeLaConfiguracion)
{
    // The settings are stored before the object is created. A small "si" must count as yes, a
    // setting with no row as no, and 61.5 must round to 62 instead of being cut to 61.
    Config("PIVA", "21");
    Config("entregado_mostrador", "si");
    Config("LenDescripcion", "61.5");
    ClsCmnCptes c;
    EXPECT_DOUBLE_EQ(c.PIVA(), 21);
    EXPECT_TRUE(c.EntregadoMostrador());
    EXPECT_FALSE(c.AsientosXStock());
    EXPECT_EQ(c.gLenDesc, 62);
    EXPECT_TRUE(c.NPP_Cliente.isEmpty());
    EXPECT_FALSE(c.esElectronica);
}

TEST_F(CptesTest, DisenoDeUnaFacturaDeVentas)
{
    Tipo("FC", "Ventas");
    ClsCmnCptes c;
    const auto d = c.DisenoGrillas(medidor, QStringLiteral("FC"));
    // These widths are the base for the cases of the next test: where columns are hidden or added,
    // the description in column 1 takes or gives the space. For articles that is 29, next to 11
    // for Importe and 10 for TOTAL.
    const std::map<int, std::pair<QString, int>> articulos = {
        {0, {"Codigo", 15 * X}},   {1, {"Descripcion", 29 * X}}, {5, {"UD", 4 * X}},         {8, {"Cant.", 6 * X}},
        {17, {"Importe", 11 * X}}, {21, {"TOTAL", 10 * X}},      {36, {"IVA", 10 * X}},      {43, {"Impuestos", 10 * X}},
        {66, {"Bl/Pq", 5 * X}},    {100, {"Cod.Proveedor", 11 * X}}};
    EXPECT_EQ(Visibles(d.articulos), articulos);
    const std::map<int, std::pair<QString, int>> tareas = {
        {0, {"Codigo", 7 * X}}, {1, {"Descripcion", 37 * X}}, {2, {"Cantidad", 7 * X}}, {3, {"Importe", 11 * X}}, {4, {"Total", 11 * X}}};
    EXPECT_EQ(Visibles(d.tareas), tareas);
    const std::map<int, std::pair<QString, int>> otros = {
        {0, {"Detalle", 52 * X}}, {1, {"Importe S/Iva", 8 * X}}, {2, {"Importe", 8 * X}}};
    EXPECT_EQ(Visibles(d.otros), otros);
    const std::map<int, std::pair<QString, int>> contadores = {
        {0, {"Descripcion", 50 * X}}, {1, {"Cantidad ITEM'S", 15 * X}}, {2, {"Cantidad", 10 * X}}};
    EXPECT_EQ(Visibles(d.contadores), contadores);
    // Hidden working columns keep their headers; the layout leaves 21 and 22 of the tasks alone.
    EXPECT_EQ(d.articulos[33].titulo, "AuxTipoCoeficiente");
    EXPECT_EQ(d.articulos[10].titulo, "AuxCoeficiente");
    EXPECT_EQ(d.articulos[119].titulo, "AuxCodigoPercepcion");
    EXPECT_EQ(d.tareas[23].titulo, "AuxTasaIVA");
    EXPECT_FALSE(d.tareas[21].fijada);
    EXPECT_FALSE(d.otros[6].fijada);
}

TEST_F(CptesTest, DisenoSegunTipoSistemaYConfiguracion)
{
    // One layout case: prepara stores the settings, tc is the voucher type asked for and verifica
    // inspects the result. The lambdas are only stored here and run later, inside the loop.
    struct Caso {
        const char* nombre;
        std::function<void()> prepara;
        QString tc;
        std::function<void(const ClsCmnCptes::Diseno&)> verifica;
    };
    const std::vector<Caso> casos = {
        {"OP oculta importes", [&] { Config("PideDepositoEnCptes", "SI"); }, "OP",
         [](const ClsCmnCptes::Diseno& d) {
             // The hidden amounts give their space to the description: 37 + 11 + 11 = 59 for
             // tasks, 29 + 11 + 10 = 50 for articles and 52 + 8 + 8 = 68 for the other concepts.
             EXPECT_EQ(d.tareas[1].ancho, 59 * X);
             EXPECT_EQ(d.tareas[2].ancho, 7 * X);
             EXPECT_EQ(d.tareas[3].ancho + d.tareas[4].ancho, 0);
             EXPECT_EQ(d.articulos[1].ancho, 50 * X);
             EXPECT_EQ(d.articulos[17].ancho + d.articulos[21].ancho, 0);
             EXPECT_EQ(d.articulos[6].ancho, 4 * X);
             EXPECT_EQ(d.otros[0].ancho, 68 * X);
         }},
        {"OT sin importes ni deposito",
         [&] {
             Config("PideDepositoEnCptes", "SI");
             Config("NoMostrarImportesEnOT", "si");
         },
         "OT",
         [](const ClsCmnCptes::Diseno& d) {
             // Here the quantity goes as well, so the task description grows from 59 to 59 + 7 =
             // 66. The deposit column stays hidden although its setting is on, unlike in the OP
             // case.
             EXPECT_EQ(d.tareas[1].ancho, 66 * X);
             EXPECT_EQ(d.tareas[2].ancho, 0);
             EXPECT_EQ(d.articulos[6].ancho, 0);
         }},
        {"DVPE muestra lotes y series", [] {}, "DVPE",
         [](const ClsCmnCptes::Diseno& d) {
             EXPECT_EQ(d.articulos[24].titulo, "Nro. Lote");
             // Lot and series are measured at 75 twips a character, half of X: 12 * 75 = 900.
             EXPECT_EQ(d.articulos[24].ancho, 12 * 75);
             EXPECT_EQ(d.articulos[25].titulo, "Nro. Serie");
             EXPECT_EQ(d.articulos[25].ancho, 13 * 75);
         }},
        {"tipo sin fila bajo el programa de stock", [] { ModGlobal::SetNombreEjecutable(QStringLiteral("v_mv_stock")); }, "ZZ",
         [](const ClsCmnCptes::Diseno& d) {
             // ZZ has no row in V_TA_CPTE, so the program name decides. Under the stock program
             // the description is 7500 - 480 = 7020 twips; the OP case below reaches the same
             // width through a type row of STOCK, and under Venpor the amount column is back at
             // 11.
             EXPECT_EQ(d.articulos[1].ancho, 50 * X - 480);
             EXPECT_EQ(d.articulos[5].ancho, 8 * X);
             EXPECT_EQ(d.articulos[8].ancho, 13 * X);
             for (int col : {2, 14, 17, 18, 21, 36, 43, 96}) EXPECT_EQ(d.articulos[col].ancho, 0) << col;
             EXPECT_EQ(d.articulos[36].titulo, "");
         }},
        {"stock con importes ocultos", [&] { Tipo("OP", "STOCK"); }, "OP",
         [](const ClsCmnCptes::Diseno& d) { EXPECT_EQ(d.articulos[1].ancho, 50 * X - 480); }},
        {"tipo sin fila bajo otro programa", [] { ModGlobal::SetNombreEjecutable(QStringLiteral("Venpor")); }, "ZZ",
         [](const ClsCmnCptes::Diseno& d) { EXPECT_EQ(d.articulos[17].ancho, 11 * X); }},
        {"maderera con importes ocultos",
         [&] {
             Tipo("OP", "VENTAS");
             ModCfgMasUsadas::gMaderera = true;
         },
         "OP",
         [](const ClsCmnCptes::Diseno& d) {
             // With the timber flag on, columns 3 and 10 change meaning and take the headers
             // Espesor and Largo. The measure columns come on top of the description, which keeps
             // the 50 it has with hidden amounts.
             EXPECT_EQ(d.articulos[3].titulo, "Espesor");
             EXPECT_EQ(d.articulos[10].titulo, "Largo");
             for (auto [col, ancho] : std::vector<std::pair<int, int>>{{3, 7}, {4, 7}, {10, 7}, {15, 4}, {16, 9}, {90, 10}, {17, 0}, {18, 0}, {21, 0}})
                 EXPECT_EQ(d.articulos[col].ancho, ancho * X) << col;
             EXPECT_EQ(d.articulos[1].ancho, 50 * X);
         }},
        {"lista y descuento por articulo",
         [&] {
             Tipo("FC", "VENTAS");
             Config("V_ListaPreciosPorItemArticulos", "SI");
             Config("V_DescuentoPorArticulos", "SI");
             Config("ConfirmaUDEquiv", "SI");
             Config("TransporteCombustibles", "SI");
         },
         "FC",
         [](const ClsCmnCptes::Diseno& d) {
             // The price list (4) and the discount (5) need 9 more. Code gives 2, description 6
             // and amount 1, so 13 + 23 + 4 + 5 + 10 equals the usual 15 + 29 + 11 = 55. Columns
             // 11, 12 and 96 are not made up for in this way.
             for (auto [col, ancho] : std::vector<std::pair<int, int>>{{0, 13}, {1, 23}, {2, 4}, {14, 5}, {17, 10}, {11, 7}, {12, 9}, {96, 10}})
                 EXPECT_EQ(d.articulos[col].ancho, ancho * X) << col;
             EXPECT_EQ(d.articulos[11].titulo, "UDEquiv");
         }},
        {"compras", [&] { Tipo("FCC", "Compras"); }, "FCC",
         [](const ClsCmnCptes::Diseno& d) {
             for (int col : {107, 108, 109, 117, 118}) EXPECT_EQ(d.articulos[col].ancho, 10 * X) << col;
             EXPECT_EQ(d.articulos[2].ancho, 0);
         }},
    };
    // The order matters: what the previous case left in tables, configuration module and globals
    // is cleared first, then prepara sets up its own, and only then is the object created. A case
    // that needs another global must have it reset here too, or it leaks into those that follow.
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        db->exec(QStringLiteral("DELETE FROM V_TA_CPTE"));
        db->exec(QStringLiteral("DELETE FROM TA_CONFIGURACION"));
        ModConfiguracion::ResetModConfiguracion();
        ModCfgMasUsadas::gMaderera = false;
        ModGlobal::SetNombreEjecutable(QString());
        caso.prepara();
        ClsCmnCptes c;
        caso.verifica(c.DisenoGrillas(medidor, caso.tc));
    }
}

TEST_F(CptesTest, InicializaGridsAplicaElDisenoALasGrillas)
{
    Tipo("FC", "Ventas");
    // The configured name replaces the header Codigo; it is trimmed and each word gets a capital,
    // giving Articulo De Venta.
    Config("NombreArticulos", "  ARTICULO de venta ");
    ed3.setText(QStringLiteral("resto"));
    g2->resize(400, 200); // 6000 twips: the description widened over the grid is cut
    Config("V_DescuentoPorArticulos", "NO");
    g4->setCols(4);
    g4->setTextMatrix(0, 0, "previo");
    ClsCmnCptes c;
    // The type is OP, which has no row here, as only FC was added. Its amounts are hidden all the
    // same, so column 17 is 0 wide and the task description 59.
    c.InicializaGrids(g1.get(), g2.get(), g3.get(), &ed1, &ed2, &ed3, medidor, QStringLiteral("OP"), nullptr);
    EXPECT_EQ(g1->Cols(), 24);
    EXPECT_EQ(g1->Rows(), 2);
    EXPECT_EQ(g2->Cols(), 120);
    EXPECT_EQ(g3->Cols(), 7);
    EXPECT_EQ(g2->TextMatrix(0, 0), "Articulo De Venta");
    EXPECT_EQ(g2->TextMatrix(0, 33), "AuxTipoCoeficiente");
    EXPECT_EQ(g2->ColWidth(0), 15 * X);
    // The layout asks for 50 * X = 7500 twips, more than the 6000 of the grid, so the column is
    // cut to the grid's width less 400. The tolerance of 15 twips is one pixel at the scale used
    // above.
    EXPECT_NEAR(g2->ColWidth(1), g2->Width() - 400, 15);
    EXPECT_EQ(g2->ColWidth(17), 0);
    EXPECT_EQ(g1->ColWidth(1), 59 * X);
    EXPECT_EQ(g2->ColAlignment(1), 1);
    EXPECT_FALSE(ed1.isVisibleTo(nullptr) && ed1.isVisible());
    // The editor held "resto" before the call; text from an earlier voucher must not survive the
    // set-up.
    EXPECT_TRUE(ed3.text().isEmpty());
    EXPECT_EQ(g4->Cols(), 4); // no counters grid given: the one the window has stays as it was
    EXPECT_EQ(g4->TextMatrix(0, 0), "previo");
}

TEST_F(CptesTest, EditoresDeCeldaPorNombreYColumna)
{
    ClsCmnCptes c;
    QLineEdit e;
    struct Caso {
        QString nombre;
        int col;
        QString campo;
        int largo;
        QString tag;
    };
    // Editor names match regardless of case and outer blanks. An empty campo with largo 0 means
    // that the column has no field of its own, as with column 9 or an unknown editor.
    const std::vector<Caso> casos = {
        {" txtaux2 ", 0, "IdArticulo", 35, "v_ma_articulos"}, {"TxtEdit2", 5, "IdUnidad", 4, "V_TA_UNIDAD"},
        {"TXTEDIT2", 9, "", 0, ""},                          {"TxtEdit2", 122, "porcentaje_cantidad", 0, ""},
        {"TxtEdit", 0, "IdTarea", 4, "v_ta_tareas"},         {"TxtEdit", 5, "", 0, ""},
        {"TxtEdit3", 0, "OCDescripcion", 200, "MA_CUENTAS/SOLOIMPUTABLES"},
        {"OtroTexto", 0, "", 0, ""}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre.toStdString() + " " + std::to_string(k.col));
        e.setObjectName(k.nombre);
        // One editor serves all the cases, as it would serve cell after cell. The old field must
        // be replaced even when the new column has none, and the limit of 4 left by IdUnidad must
        // be lifted for the next case.
        SetDataField(&e, QStringLiteral("previo"));
        c.TextPropiedades(&e, k.col);
        EXPECT_EQ(DataFieldOf(&e), k.campo);
        EXPECT_EQ(e.property("MaxLength").toInt(), k.largo);
        // A length of 0 means no limit, so the widget goes back to 32767, the default of
        // QLineEdit; a real maximum of 0 would accept no text.
        EXPECT_EQ(e.maxLength(), k.largo ? k.largo : 32767);
        EXPECT_EQ(TagOf(&e), k.tag);
    }
    // A visible column gets 1000 twips whatever it had; an index out of range is ignored.
    c.InicializaGrids(nullptr, g2.get(), nullptr, nullptr, nullptr, nullptr, medidor, QStringLiteral("FC"), nullptr);
    c.SetColVisible(g2.get(), 1, true);
    EXPECT_NEAR(g2->ColWidth(1), 1000, 15);
    c.SetColVisible(g2.get(), 1, false);
    EXPECT_EQ(g2->ColWidth(1), 0);
    // Column 500 lies outside the 120 of the grid. Redraw must still be on afterwards, or the grid
    // would stop painting.
    c.SetColVisible(g2.get(), 500, true);
    EXPECT_TRUE(g2->Redraw());
}

TEST_F(CptesTest, LimiteDeLineasPorHoja)
{
    db->exec("INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, CANTLINEAS) VALUES ('FC', 'A', 4)");
    db->exec("INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, CANTLINEAS) VALUES ('FC', 'A', 99)");
    db->exec("INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, CANTLINEAS) VALUES ('FC', 'B', 0)");
    ClsCmnCptes c;
    c.InicializaGrids(g1.get(), g2.get(), g3.get(), &ed1, &ed2, &ed3, medidor, QStringLiteral("FC"), nullptr);
    g1->setRows(4);
    g1->setTextMatrix(1, 0, "T1");
    g1->setTextMatrix(2, 0, "T2");
    g1->setTextMatrix(3, 0, "   "); // blanks only: not a line
    g1->setTextMatrix(3, 1, "algo");
    g2->setRows(3);
    g2->setTextMatrix(1, 0, "A1");
    g2->setTextMatrix(1, 8, "1.5");
    g2->setTextMatrix(2, 0, "A2");
    g2->setTextMatrix(2, 8, "2.25");
    // lineasEntrada goes into the limit argument, which is also an output; lineas and usadas are
    // the values expected back. agregar is how many lines are about to be added.
    struct Caso {
        QString letra;
        std::int16_t lineasEntrada;
        long agregar;
        bool anteriores;
        bool electronica;
        bool esperado;
        std::int16_t lineas, usadas;
    };
    // Two tasks and two articles make 4 used lines. With anteriores set, the limit passed in is
    // kept and the table's 4 is not applied: 4 + 1 fits in 5, 4 + 2 does not. An electronic
    // voucher has no limit, so even 99 more are accepted and the 5 passed in comes back as 0.
    const std::vector<Caso> casos = {
        {"A", 0, 0, false, false, true, 4, 4},   // first row by ID counts: 4 lines, 4 used
        {"A", 0, 1, false, false, false, 4, 4},  // one more does not fit
        {"B", 0, 50, false, false, true, 0, -7}, // 0: no limit, used lines untouched
        {"C", 0, 50, false, false, true, 0, -7}, // no row: no limit
        {"X'Y", 0, 0, false, false, true, 0, -7}, // an apostrophe in the letter is only a letter
        {"A", 5, 1, true, false, true, 5, 4},
        {"A", 5, 2, true, false, false, 5, 4},
        {"A", 5, 99, false, true, true, 0, -7}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.letra.toStdString() + " " + std::to_string(k.agregar));
        c.esElectronica = k.electronica;
        // No count can give -7, so finding it afterwards shows that the used lines were not
        // written.
        std::int16_t lineas = k.lineasEntrada, usadas = -7;
        EXPECT_EQ(c.ValidaCantidadLineasCpte("FC", k.letra, g1.get(), g2.get(), nullptr, lineas, usadas, k.agregar, k.anteriores),
                  k.esperado);
        EXPECT_EQ(lineas, k.lineas);
        EXPECT_EQ(usadas, k.usadas);
    }
    long t = 0, a = 0, o = 0;
    double unidades = 0;
    // Blanking the code of row 2 takes it out of the count together with its 2.25, yet the row
    // after the gap still counts: 1.5 + 2.25 = 3.75 units in two articles.
    g2->setTextMatrix(2, 0, " ");
    g2->setRows(4);
    g2->setTextMatrix(3, 0, "A3");
    g2->setTextMatrix(3, 8, "2.25");
    EXPECT_EQ(c.CuentaItems(g1.get(), g2.get(), nullptr, t, a, o, unidades), 4);
    EXPECT_EQ(t, 2);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(o, 0);
    EXPECT_DOUBLE_EQ(unidades, 3.75);
}

TEST_F(CptesTest, DetalleDeLaLineaEnLaBarraDeEstado)
{
    ClsCmnCptes c;
    c.InicializaGrids(nullptr, g2.get(), nullptr, nullptr, nullptr, nullptr, medidor, QStringLiteral("FC"), nullptr);
    g2->setRows(3);
    g2->setTextMatrix(2, 0, " A1 ");
    g2->setTextMatrix(2, 1, "Tornillo ");
    g2->setTextMatrix(2, 34, "12.5");
    // The detail comes from the grid's current row, so the row must be selected before the call.
    g2->setRow(2);
    PanelesPrueba p;
    p.keys = {"", "", "STOCK", ""};
    p.texts = {"", "", "", ""};
    // The last argument is the panel for code and description, counted from 1. The stock of column
    // 34 goes to whichever panel has the key STOCK, written in the user's locale; with no such
    // panel, as in the second call, it is left out.
    c.MuestraDetalleArticulos(g2.get(), p, 1);
    EXPECT_EQ(p.texts[0], "A1 - Tornillo");
    EXPECT_EQ(p.texts[2], "Stock: " + QLocale().toString(12.5));
    PanelesPrueba sinStock;
    sinStock.keys = {"", ""};
    sinStock.texts = {"", ""};
    c.MuestraDetalleArticulos(g2.get(), sinStock, 2);
    EXPECT_EQ(sinStock.texts, QStringList({"", "A1 - Tornillo"}));
}

TEST_F(CptesTest, ContadoresRepetidosYFracciones)
{
    db->exec("INSERT INTO V_TA_RUBROS (IDRUBRO, DESCRIPCION) VALUES ('A', 'Almacen'), ('B', 'Bebidas')");
    ClsCmnCptes c;
    c.InicializaGrids(g1.get(), g2.get(), g3.get(), &ed1, &ed2, &ed3, medidor, QStringLiteral("FC"), g4.get());
    g1->setRows(3);
    g1->setTextMatrix(1, 0, "T1");
    g1->setTextMatrix(1, 2, "1:30");
    g1->setTextMatrix(2, 0, "t2");
    g1->setTextMatrix(2, 2, "0:45");
    g2->setRows(4);
    // Code, quantity and category. The small "a" must be added to category A: 2 + 0.5 = 2.5, next
    // to 1 for B and 3.5 in all.
    const char* arts[][3] = {{"X1", "2", "A"}, {"X2", "1", "B"}, {"X3", "0.5", "a"}};
    for (int i = 0; i < 3; ++i) {
        g2->setTextMatrix(i + 1, 0, arts[i][0]);
        g2->setTextMatrix(i + 1, 8, arts[i][1]);
        g2->setTextMatrix(i + 1, 28, arts[i][2]);
    }
    g3->setTextMatrix(1, 0, "Flete");
    QTabWidget tabs;
    for (const char* t : {"Tareas", "Articulos", "Otros"}) tabs.addTab(new QWidget, QLatin1String(t));
    c.TotalizadorControl(g1.get(), g2.get(), g3.get(), g4.get(), &tabs, true, false);
    QStringList filas;
    for (int r = 1; r < g4->Rows(); ++r) filas << Fila(g4.get(), r, {0, 1, 2}).join('|');
    const QString u = QLocale().toString(3.5), a = QLocale().toString(2.5);
    // Task times are added as hours and minutes, 1:30 + 0:45 = 2:15. The articles are followed by
    // a separator row and one row per category; the closing blank row is the one painted blue
    // below.
    EXPECT_EQ(filas, QStringList({"Tareas|2|2:15", "Articulos|3|" + u, "-||", "A-Almacen||" + a, "B-Bebidas||1", "Otros|1|", "||"}));
    EXPECT_EQ(g4->CellBackColorAt(g4->Rows() - 1, 1), QColor(0, 0, 255));
    EXPECT_EQ(g4->CellBackColorAt(1, 2), QColor(255, 255, 192));
    EXPECT_EQ(g4->CellBackColorAt(3, 0), QColor(255, 224, 192));

    long fila = -1;
    // The number passed is the row being edited, which is not compared with itself: T2 is only in
    // row 2, so nothing is found and fila keeps its -1. Asked from row 1, the same code is found
    // in row 2, despite its small letter there.
    EXPECT_FALSE(c.TareaRepetida(g1.get(), " T2", 2, fila));
    EXPECT_EQ(fila, -1);
    EXPECT_TRUE(c.TareaRepetida(g1.get(), " T2 ", 1, fila));
    EXPECT_EQ(fila, 2);
    EXPECT_TRUE(c.ExisteEnGrid(g2.get(), "codigo")); // the header row takes part
    EXPECT_FALSE(c.ExisteEnGrid(g2.get(), "X9"));
    // The value may be a number or text. What counts is a decimal part other than zero, so "3.0"
    // is no fraction, and the sign does not matter.
    EXPECT_FALSE(c.NumeroEsFraccion(3));
    EXPECT_FALSE(c.NumeroEsFraccion("3.0"));
    EXPECT_TRUE(c.NumeroEsFraccion("2.5"));
    EXPECT_TRUE(c.NumeroEsFraccion(-0.25));
}

} // namespace test_cptes_grillas
