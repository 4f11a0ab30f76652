/*
 * Checks how clsTotales turns amounts into prices, taxes and line totals, from single-amount
 * helpers up to whole grid rows. The line tests put text into numbered grid cells, call a
 * totalling method on that row and read the results back from other cells of the same row, so
 * column numbers and text format are both part of what is checked. Configuration is changed before
 * a new clsTotales is built, because the object picks up its rates at construction. Where a
 * message box is expected, its answer is queued before the call that shows it.
 */
#include <QLocale>

#include <gtest/gtest.h>

#include "EnPantalla.h"

#include "Operator.h"
#include "TotalesFixture.h"

#include <QLabel>
#include <QStatusBar>
#include <QTableWidget>
#include "FrmMvVentas.h"

namespace test_totales {

namespace {

// The aliases below name this one fixture again, so googletest reports and filters the tests by
// group while they share the same set-up.
class TotalesBase : public TotalesTest {
protected:
    void SetUp() override
    {
        TotalesTest::SetUp();
    }
};

using Ayudas = TotalesBase;
using Lineas = TotalesBase;
using Totales = TotalesBase;

// Amounts are built from decimal text rather than from a double, so an expected value such as
// 82.6446 carries no binary error of its own.
Currency C(const char* t) { return Currency::fromString(QString::fromLatin1(t)); }

TEST_F(Ayudas, ImportesConYSinIvaYDescuentos)
{
    clsTotales t;
    EXPECT_EQ(t.ImporteConIva(C("100"), 21), C("121"));
    EXPECT_EQ(t.ImporteSinAlicIva(C("121"), 21), C("100"));
    // 100 / 1.21 is 82.64462..., and Currency keeps four decimals. The line above divides evenly
    // and would not show this.
    EXPECT_EQ(t.ImporteSinAlicIva(C("100"), 21), C("82.6446"));
    EXPECT_EQ(t.ImporteMenosPorcDto(C("100"), 10), C("90"));
    EXPECT_EQ(t.ImporteMenosPorcDto(C("100"), 0), C("100"));
    EXPECT_EQ(t.ImportePorcentajeDto(C("0"), 15), C("0"));
    EXPECT_EQ(t.ImportePorcentajeDto(C("33.33"), 12.5), C("4.1662")); // 4.16625 in double precision lies just below the half
    EXPECT_DOUBLE_EQ(t.ImporteIVA(C("100")), 21);                    // the company rate
    // A rate passed in replaces the company's 21. The result is compared as a double, unlike the
    // Currency helpers above.
    EXPECT_DOUBLE_EQ(t.ImporteIVA(C("100"), 10.5), 10.5);
    EXPECT_EQ(t.ImportePercep5329(), Currency());
}

TEST_F(Ayudas, CondicionDeIvaDeLaEmpresa)
{
    db->exec("UPDATE TA_CONFIGURACION SET VALOR = '5' WHERE CLAVE = 'CONDIVAEMPRESA'");
    // The row was changed straight in the table, so the configuration is reset before the next
    // object is built. That object has the 0 rate without any call to VerAlicIVA.
    ModConfiguracion::ResetModConfiguracion();
    clsTotales venta;
    EXPECT_EQ(venta.gAlicIVA, 0); // a single-tax company charges no VAT on its sales
    EXPECT_DOUBLE_EQ(venta.ImporteIVA(C("100")), 0);
    // Setting the flag does not recompute anything by itself: the rate is still the 0 from
    // construction until VerAlicIVA runs again.
    venta.mEsProveedores = true;
    venta.VerAlicIVA();
    EXPECT_EQ(venta.gAlicIVA, 21); // but its purchases carry it
    EXPECT_EQ(venta.gAlicIvaRec, 10.5);

    // A business unit with a tax number takes its own condition.
    db->exec("INSERT INTO v_ta_unidadNegocio (codigo, Cuit) VALUES ('   2', '30-1')");
    // The table holds the unit's code padded with blanks, while the key and mUnegocio use the bare
    // 2. The value's own blanks must go too, as mCondicionIvaEmpresa is compared with "1". The
    // company is still on condition 5 here, so the 21 can come only from the unit.
    Config("CONDICIONIVA_UN_2", " 1 ");
    clsTotales unidad;
    unidad.mUnegocio = "2";
    unidad.VerAlicIVA();
    EXPECT_EQ(unidad.mCondicionIvaEmpresa, "1");
    EXPECT_EQ(unidad.gAlicIVA, 21);
}

TEST_F(Ayudas, ImportesSegunLaLetra)
{
    clsTotales t;
    // Just letter B takes the VAT out, 121 / 1.21 = 100, and an exemption of either the item or
    // the customer stops it. The lower-case b shows that case does not matter.
    struct Caso {
        const char* letra;
        bool exento, clienteExento;
        const char* sin;
    } casos[] = {
        {"c", false, false, "121"}, {" C ", false, false, "121"}, {"b", false, false, "100"},
        {"B", true, false, "121"},  {"B", false, true, "121"},   {"A", false, false, "121"},
    };
    for (const Caso& c : casos) {
        QString letra = c.letra;
        EXPECT_EQ(t.ImporteSinIvaSegunLetra(C("121"), letra, c.exento, c.clienteExento), C(c.sin)) << c.letra;
        // The letter is passed by reference, and without final prices the caller's text must come
        // back exactly as given, case and blanks included.
        EXPECT_EQ(letra, c.letra);
    }
    EXPECT_EQ(t.ImporteConIvaSegunLetra(C("100"), "b"), C("121"));
    EXPECT_EQ(t.ImporteConIvaSegunLetra(C("100"), "B", true), C("121")); // Exento has no effect
    EXPECT_EQ(t.ImporteConIvaSegunLetra(C("100"), "B", false, true), C("100"));
    EXPECT_EQ(t.ImporteConIvaSegunLetra(C("100"), "A"), C("100"));

    Config("PreciosFinales", "SI");
    clsTotales finales;
    // With final prices on, the same argument is also an output: A is treated as B, so the VAT
    // comes out of 121 and the caller is left holding B.
    QString letra = "A";
    EXPECT_EQ(finales.ImporteSinIvaSegunLetra(C("121"), letra), C("100"));
    EXPECT_EQ(letra, "B");
}

TEST_F(Ayudas, IvaRecargoYCotizacion)
{
    clsTotales t;
    EXPECT_EQ(t.ImporteIVAREC(C("100")), Currency()); // customer condition not 2 or 6
    t.FrmMvVTotales->m.pCondicionIVA = "6";
    // With no rate given, the company's surcharge rate applies: 10.5 % of 100.
    EXPECT_EQ(t.ImporteIVAREC(C("100")), C("10.5"));
    EXPECT_EQ(t.ImporteIVAREC(C("100"), C("-1")), C("10.5")); // a negative rate: the company's
    EXPECT_EQ(t.ImporteIVAREC(C("100"), C("4")), C("4"));

    bool error = false;
    Currency cot = C("0");
    EXPECT_EQ(t.ImporteMoneda(C("100"), error, "1", &cot), C("100")); // local currency, whatever the rate
    cot = C("0");
    EXPECT_EQ(t.ImporteMoneda(C("100"), error, "2", &cot), C("0"));   // a rate of 0 for a foreign one
    db->exec("INSERT INTO ta_Cotizacion (fecha_hora, Moneda2, moneda3, ID) VALUES ('2024-03-01T10:00:00', 0, 1.5, 7)");
    // A rate of -1 asks for the stored one, whereas the 0 above was taken as a real rate. The
    // currency number picks the column: moneda3 holds 1.5, so 100 becomes 150, and the row's ID is
    // handed back as well.
    cot = C("-1");
    std::int32_t id = 0;
    QString fecha = "01/03/2024 10:00";
    EXPECT_EQ(t.ImporteMoneda(C("100"), error, "3", &cot, &id, &fecha), C("150"));
    EXPECT_EQ(id, 7);
    cot = C("-1");
    EXPECT_EQ(t.ImporteMoneda(C("100"), error, "2", &cot, &id, &fecha), C("100")); // a rate field of 0 counts as 1
    EXPECT_FALSE(error);

    db->exec("INSERT INTO TA_MONEDAS (CODIGO, DESCRIPCION) VALUES (2, 'Dolar')");
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    cot = C("-1");
    // No rate is stored for this day, and the one of 1 March is not carried forward. The amount
    // returned is zero, which a rate of 0 also gives, so a caller has to look at the error flag to
    // tell the two apart.
    fecha = "02/03/2024";
    EXPECT_EQ(t.ImporteMoneda(C("100"), error, "2", &cot, &id, &fecha), Currency());
    EXPECT_TRUE(error);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(TestOperator().messages().value(0),
              "No se ha informado la cotizacion de Dolar, para el dia 02/03/2024 por favor carguelo y vuelvalo a intentar!!!");
}

TEST_F(Ayudas, PercepcionProporcional)
{
    clsTotales t;
    Articulo("A1", "1", "", "", "0", "", "");
    articulos.SetTextMatrix(1, 18, "100");
    Articulo("A2", "1", "", "", "0", "", "");
    articulos.SetTextMatrix(2, 18, "-5"); // negative lines do not count
    Tarea("T1", "1:00", "", "");
    tareas.SetTextMatrix(1, 4, "50");
    EXPECT_EQ(t.ImporteProporcionalPercep(&tareas, &articulos, &otros), Currency()); // nothing to share
    t.mPercepcionIVA = C("10");
    t.mPercepcionIBrutos = C("0.01");
    // The two perceptions add up to 10.01 and are shared by the number of lines with a positive
    // total, not by their amounts: A1 and T1 count, so 10.01 / 2 = 5.005.
    EXPECT_EQ(t.ImporteProporcionalPercep(&tareas, &articulos, &otros), C("5.005"));
    // Null grids are skipped, and with no line left to share among the result is zero instead of a
    // division by zero.
    EXPECT_EQ(t.ImporteProporcionalPercep(nullptr, nullptr, &otros), Currency());
}

// ---------------------------------------------------------------------------------------------
// Line totals

TEST_F(Lineas, LineasDeArticulos)
{
    struct Caso {
        const char* letra;
        const char* sinIva; // column 20
        const char* conIva; // column 30
        const char* dto;
        const char* cantidad;
        const char* equiv; // column 12
        bool redondear;
        // Expected cells: 17 is the unit price shown, 18 and 21 are line totals, 20 and 30 are the
        // prices without and with VAT, and 32 is the discount amount. In the three-decimal case
        // column 30 still comes from the unrounded price: 10.1234 x 1.21 = 12.2493, where 10.123
        // would give 12.2488.
        const char *c17, *c18, *c20, *c21, *c30, *c32;
    } casos[] = {
        // 10 % off 100, two units, letter B at 21 %: 20 plus VAT off 242.
        {"B", "100", "", "10", "2", "", true, "121.00", "217.8", "100", "217.8", "", "24.2"},
        // Letter C with a price with VAT: that price, no VAT added.
        {"C", "100", "121", "", "1", "", true, "121.00", "121", "121", "121", "121", "0"},
        {"A", "100", "", "", "3", "", true, "100.00", "300", "100.00", "300", "121", "0"},
        // Not rounded, but an equivalent quantity above 1 gives three decimals.
        {"A", "10.1234", "", "", "1", "2", false, "10.123", "10.123", "10.123", "10.123", "12.2493", "0"},
        {"A", "10.1234", "", "", "1", "", false, "10.1234", "10.1234", "10.1234", "10.1234", "12.2493", "0"},
    };
    clsTotales t;
    for (const Caso& c : casos) {
        // A new grid for each case, so no cell written by an earlier line can pass for a result of
        // this one.
        GrillaMemoria g(120, 1);
        const int f = g.AgregaFila();
        g.SetTextMatrix(f, 0, "A1");
        g.SetTextMatrix(f, 8, c.cantidad);
        g.SetTextMatrix(f, 12, c.equiv);
        g.SetTextMatrix(f, 14, c.dto);
        g.SetTextMatrix(f, 20, EnPantalla(c.sinIva)); // as the operator typed them
        g.SetTextMatrix(f, 30, EnPantalla(c.conIva));
        g.SetTextMatrix(f, 36, "21");
        QString letra = c.letra;
        t.TotalizaLineaArticulos(g, f, letra, "A1", false, false, false, c.redondear);
        const std::string id = std::string(c.letra) + " " + c.sinIva;
        // Cells are compared as text, so the number of decimals matters: a rounded price keeps two
        // (121.00), while totals drop trailing zeros (217.8).
        EXPECT_EQ(g.TextMatrix(f, 17), EnPantalla(c.c17)) << id;
        EXPECT_EQ(g.TextMatrix(f, 18), EnPantalla(c.c18)) << id;
        EXPECT_EQ(g.TextMatrix(f, 20), EnPantalla(c.c20)) << id;
        EXPECT_EQ(g.TextMatrix(f, 21), EnPantalla(c.c21)) << id;
        EXPECT_EQ(g.TextMatrix(f, 30), EnPantalla(c.c30)) << id;
        EXPECT_EQ(g.TextMatrix(f, 32), EnPantalla(c.c32)) << id;
    }
}

TEST_F(Lineas, ImpuestosInternosYPreciosFinales)
{
    clsTotales t;
    GrillaMemoria g(120, 1);
    const int f = g.AgregaFila({"A1"});
    g.SetTextMatrix(f, 8, "2");
    g.SetTextMatrix(f, 20, "100");
    g.SetTextMatrix(f, 36, "21");
    g.SetTextMatrix(f, 43, "5");   // internal taxes per unit
    g.SetTextMatrix(f, 96, "1.5"); // ITC per unit
    g.SetTextMatrix(f, 99, "0.03");
    QString letra = "A";
    t.TotalizaLineaArticulos(g, f, letra, "A1");
    EXPECT_EQ(g.TextMatrix(f, 21), EnPantalla("213.03")); // 200 + 10 + 3 + the line's rounding
    // Column 117 holds the internal taxes of the whole line, 5 x 2, and column 118 the line total
    // without them: 213.03 - 10.
    EXPECT_EQ(g.TextMatrix(f, 117), "10");
    EXPECT_EQ(g.TextMatrix(f, 118), EnPantalla("203.03"));

    Config("PreciosFinales", "SI");
    clsTotales finales;
    GrillaMemoria h(120, 1);
    const int k = h.AgregaFila({"A1"});
    h.SetTextMatrix(k, 8, "1");
    h.SetTextMatrix(k, 20, "100");
    h.SetTextMatrix(k, 36, "21");
    QString a = "A";
    finales.TotalizaLineaArticulos(h, k, a, "A1");
    EXPECT_EQ(a, "B"); // priced as a letter B line
    EXPECT_EQ(h.TextMatrix(k, 17), EnPantalla("121.00"));
}

TEST_F(Lineas, LineasDeTareasYOtrosConceptos)
{
    db->exec("INSERT INTO V_TA_TAREAS (IdTarea, Descripcion, Exento) VALUES (1, 'Mano de obra', 0), (2, 'Exenta', 1)");
    clsTotales t;
    // Time is read as hours and minutes: 1:30 counts as 1.5, so 121 x 1.5 = 181.50. A plain 2, as
    // used further down, means two hours.
    const int b = Tarea("1", "1:30", "", "100");
    t.TotalizaLineaTareas(tareas, b, "B", "1");
    EXPECT_EQ(tareas.TextMatrix(b, 3), EnPantalla("121.00"));
    EXPECT_EQ(tareas.TextMatrix(b, 4), EnPantalla("181.50"));
    EXPECT_EQ(tareas.TextMatrix(b, 5), "0");
    const int a = Tarea("1", "1:30", "", "100");
    t.TotalizaLineaTareas(tareas, a, "A", "1");
    EXPECT_EQ(tareas.TextMatrix(a, 3), EnPantalla("100.00"));
    EXPECT_EQ(tareas.TextMatrix(a, 4), EnPantalla("150.00"));
    const int e = Tarea("2", "2", "", "100");
    t.TotalizaLineaTareas(tareas, e, "B", "2");
    // Column 5 is an output, filled from the task's Exento value in V_TA_TAREAS.
    EXPECT_EQ(tareas.TextMatrix(e, 5), "1");
    EXPECT_EQ(tareas.TextMatrix(e, 3), EnPantalla("100.00")); // exempt: no VAT whatever the letter
    EXPECT_EQ(tareas.TextMatrix(e, 4), EnPantalla("200.00"));

    const int o = Otro("Flete", "50", "");
    t.TotalizaLineaOtrosConceptos(otros, o, "B");
    EXPECT_EQ(otros.TextMatrix(o, 1), EnPantalla("50.00"));
    EXPECT_EQ(otros.TextMatrix(o, 2), EnPantalla("60.50"));
    // The -1 marks this concept as exempt: with the same letter B and the same 50 as Flete, no VAT
    // is added.
    const int s = Otro("Sellado", "50", "", "", "", "-1");
    t.TotalizaLineaOtrosConceptos(otros, s, "B");
    EXPECT_EQ(otros.TextMatrix(s, 2), EnPantalla("50.00"));
    // With the last argument true the row is left alone: 50 is not even reformatted to 50.00, and
    // the x survives although it is no amount.
    const int n = Otro("Nada", "50", "x");
    t.TotalizaLineaOtrosConceptos(otros, n, "B", true);
    EXPECT_EQ(otros.TextMatrix(n, 1), "50");
    EXPECT_EQ(otros.TextMatrix(n, 2), "x");

    // A task without its row: the error treatment, and the line stays as it was from there on.
    TestOperator().answerMsgBox(MsgBoxResult::Abort);
    const int x = Tarea("9", "1:00", "", "10");
    t.TotalizaLineaTareas(tareas, x, "A", "9");
    EXPECT_EQ(tareas.TextMatrix(x, 4), "");
}

} // namespace

namespace {

TEST_F(Ayudas, ImporteEnLaBarraDeEstado)
{
    QStatusBar barra;
    // The labels are children of the bar, which deletes them. Their order of creation matters,
    // since the total goes to the last panel; the KG panel is found by its Clave property.
    QLabel* kg = new QLabel(&barra);
    kg->setProperty("Clave", "KG");
    QLabel* neto = new QLabel(&barra);
    neto->setProperty("Clave", "NETO");
    QLabel* total = new QLabel(&barra);
    QLabel etiqueta;
    clsTotales t;
    t.mTotalKG = C("12.5");
    t.MuestraImporte("1234.567", &barra, &etiqueta);
    EXPECT_EQ(total->text(), EnPantalla("1234.57"));
    EXPECT_EQ(kg->text(), "KG: " + EnPantalla("12.50"));
    EXPECT_EQ(etiqueta.text(), EnPantallaConMiles("1,234.57"));
    t.MuestraImporte("10", &barra, nullptr, "8.26");
    EXPECT_EQ(neto->text(), EnPantalla("10.00")); // with a net amount the total goes to the last panel but one
    EXPECT_EQ(total->text(), EnPantalla("1234.57"));
    t.MuestraImporte("5"); // neither bar nor label: nothing
}

TEST_F(Ayudas, QuitaLineasDeRecargoDeTarjeta)
{
    // This grid belongs to the shared sales window, not to the test, so its size and contents
    // outlive the test unless they are cleared.
    QTableWidget* g = gFrmMvVentas().MSFlexGrid3;
    g->setColumnCount(4);
    g->setRowCount(3);
    // The blanks around 43101 must not keep the middle row from being recognised.
    const char* filas[3][4] = {{"Flete", "10", "12.1", "41001"}, {"Recargo", "5", "6.05", " 43101 "}, {"Otro", "1", "1", "5"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) g->setItem(r, c, new QTableWidgetItem(QString::fromLatin1(filas[r][c])));
    clsTotales t;
    t.EliminaRecargoTjt();
    EXPECT_EQ(g->rowCount(), 3); // the row stays, emptied
    EXPECT_EQ(g->item(1, 0)->text(), "");
    EXPECT_EQ(g->item(1, 3)->text(), "");
    EXPECT_EQ(g->item(0, 3)->text(), "41001");
    // Leaves the shared grid without rows for whichever test uses it next.
    g->setRowCount(0);
}

TEST_F(Lineas, TotalFinalUsaLasCeldasComoEstan)
{
    clsTotales t;
    GrillaMemoria g(120, 1);
    const int f = g.AgregaFila({"A1"});
    g.SetTextMatrix(f, 8, "2");
    g.SetTextMatrix(f, 17, "121");
    g.SetTextMatrix(f, 20, "100");
    g.SetTextMatrix(f, 36, "21");
    QString letra = "B";
    // The fifth argument asks for the final total: quantity times the price already in column 17,
    // 2 x 121 = 242. An ordinary call would have rewritten that cell as 121.00.
    t.TotalizaLineaArticulos(g, f, letra, "A1", true);
    EXPECT_EQ(g.TextMatrix(f, 17), "121"); // the shown price is not rewritten
    EXPECT_EQ(g.TextMatrix(f, 18), "242");
    EXPECT_EQ(g.TextMatrix(f, 21), "242");
}

} // namespace

} // namespace test_totales
