/*
 * Checks the price that clsTotales::ImporteLista returns for an article, read from the article
 * master or from a price list, and what the call writes back. The tests seed rows through the
 * fixture, fill a ParametrosImporteLista with P, and compare both the returned Currency and fields
 * such as ClasePR, TieneIVA and PrecioConIVA. Since the parameter object carries results out,
 * cases normally build a fresh one. Settings made with Config come before the clsTotales meant to
 * use them, and an answer is queued before a call expected to show a message.
 */
#include <QLocale>

#include <gtest/gtest.h>

#include "Operator.h"
#include "TotalesFixture.h"

namespace test_importe_lista {

namespace {

// Expected amounts are written as text, so values such as 72.9 never pass through a binary double.
Currency C(const char* t) { return Currency::fromString(QString::fromLatin1(t)); }

class ImporteLista : public TotalesTest {
protected:
    void SetUp() override
    {
        TotalesTest::SetUp();
        // A1's cost and three prices all differ, so a returned amount tells which column it came
        // from. A2's third decimal serves the rounding check in ArticuloFueraDeLaLista.
        db->exec("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, COSTO, PRECIO1, PRECIO2, PRECIO3, MONEDA, EXENTO, "
                 "TASAIVA, IMPUESTOS) VALUES ('A1', 'Tornillo', 50, 100, 200, 80, 1, 0, 21, 0), "
                 "('A2', 'Tuerca', 10, 20.555, 0, 0, 1, 0, 21, 0)");
    }
    // A list row of article A1.
    void Lista(const QString& lista, const QString& tipo, const QString& columnas, const QString& valores)
    {
        // The optional fragments bring their own leading comma, so empty arguments still give
        // valid SQL. Values are pasted in as they are: the caller quotes texts and keeps columns
        // and values in the same order.
        db->exec(QStringLiteral("INSERT INTO V_MA_PRECIOS (IDARTICULO, IDLISTA, TIPOLISTA%3) VALUES ('A1', '%1', '%2'%4)")
                     .arg(lista, tipo, columnas.isEmpty() ? QString() : ", " + columnas,
                          valores.isEmpty() ? QString() : ", " + valores));
    }
    // Dates are day/month/year here, while the list rows store ISO dates.
    ParametrosImporteLista P(const QString& lista, int clase, const QString& fecha = "15/01/2024")
    {
        ParametrosImporteLista p;
        p.idLista = lista;
        p.ClasePR = std::int16_t(clase);
        p.CodArticulo = "A1";
        p.FechaCPte = fecha;
        return p;
    }
};

TEST_F(ImporteLista, PreciosDelMaestro)
{
    clsTotales t;
    struct Caso {
        int clase;
        const char* precio;
    } casos[] = {{1, "100"}, {2, "200"}, {0, "50"}};
    for (const Caso& c : casos) {
        ParametrosImporteLista p = P("", c.clase);
        EXPECT_EQ(t.ImporteLista(p), C(c.precio)) << c.clase;
        EXPECT_EQ(p.ClasePR, c.clase);
        EXPECT_FALSE(p.TieneIVA);
    }
    // The short form the article forms and the cost roll-up use.
    std::int16_t clase = 0;
    QString hoy = "15/01/2024";
    EXPECT_EQ(t.ImporteLista("", clase, "A1", hoy), C("50"));

    // Refused classes and missing articles.
    for (int clase : {-1, 9}) {
        // One answer is queued per pass, as each refused class shows its own message before
        // returning zero.
        TestOperator().answerMsgBox(MsgBoxResult::OK);
        ParametrosImporteLista p = P("", clase);
        EXPECT_EQ(t.ImporteLista(p), Currency());
    }
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    ParametrosImporteLista falta = P("", 1);
    falta.CodArticulo = "NOEXISTE";
    EXPECT_EQ(t.ImporteLista(falta), Currency());
    EXPECT_EQ(TestOperator().messages(),
              (QStringList{"La Clase de Precio informada no es valida!!! (Debe ser de 1 a 8) y 0 para el costo",
                           "La Clase de Precio informada no es valida!!! (Debe ser de 1 a 8) y 0 para el costo",
                           "El Articulo informado no existe!!!"}));

    // A list code of blanks is queried as a list; its missing row ends the call as a missing article.
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    ParametrosImporteLista blancos = P("  ", 1);
    EXPECT_EQ(t.ImporteLista(blancos), Currency());
    // Messages accumulate over the whole test, so index 3 is the fourth one, after the three
    // compared above.
    EXPECT_EQ(TestOperator().messages().value(3), "El Articulo informado no existe!!!");

    // An empty date comes back filled, also when the call ends at once for a blank code.
    ParametrosImporteLista vacio = P("", 1, "");
    vacio.CodArticulo = "  ";
    EXPECT_EQ(t.ImporteLista(vacio), Currency());
    EXPECT_FALSE(vacio.FechaCPte.isEmpty());
}

TEST_F(ImporteLista, PrecioDeOfertaDelMaestro)
{
    Config("ClasePrecioOferta", "3");
    clsTotales t;
    // 120 columns by 2 rows: the tests address cells as (row, column), with columns up to 104.
    GrillaMemoria g(120, 2);
    g.SetRow(1);
    ParametrosImporteLista p = P("", 1);
    p.MsFlexGrid = &g;
    EXPECT_EQ(t.ImporteLista(p), C("100")); // this program takes the requested class
    // The same t now behaves differently, so the program name must change after the first
    // expectation and before the second call.
    ModGlobal::SetNombreEjecutable("Ventas");
    ParametrosImporteLista q = P("", 0);
    q.MsFlexGrid = &g;
    EXPECT_EQ(t.ImporteLista(q), C("80")); // elsewhere the offer class, even for the cost
    EXPECT_EQ(q.ClasePR, 3);
    EXPECT_EQ(g.TextMatrix(1, 90), "Precio Oferta");
}

TEST_F(ImporteLista, ListaConIvaIncluido)
{
    // The list price includes VAT: at 21 percent, 121 / 1.21 gives the net 100.
    Lista("L1", "V", "CONIVA, PRECIO1, IDARTICULOPROVEEDOR", "1, 121, 'PRV-9'");
    clsTotales t;
    ParametrosImporteLista p = P("L1", 1);
    p.TasaIVA = 21;
    EXPECT_EQ(t.ImporteLista(p), C("100"));
    EXPECT_EQ(p.PrecioConIVA, C("121"));
    EXPECT_TRUE(p.TieneIVA);
    EXPECT_EQ(p.CodArtPro, "PRV-9");
    ParametrosImporteLista q = P("L1", 1);
    EXPECT_EQ(t.ImporteLista(q), C("121")); // rate 0: nothing to take out
    EXPECT_TRUE(q.TieneIVA);

    // Without VAT in the list the caller's values come back unchanged.
    Lista("L2", "V", "CONIVA, PRECIO1", "0, 90");
    ParametrosImporteLista r = P("L2", 1);
    // 7 and true are marker values that this list would not produce, so an overwrite would show
    // up.
    r.PrecioConIVA = C("7");
    r.TieneIVA = true;
    EXPECT_EQ(t.ImporteLista(r), C("90"));
    EXPECT_EQ(r.PrecioConIVA, C("7"));
    EXPECT_TRUE(r.TieneIVA);
}

TEST_F(ImporteLista, OfertaPorFecha)
{
    Config("ClasePrecioOferta", "3");
    // L1 has no end date, so its offer stays open. COSTO 40 is there to show that class 0 also
    // yields to the offer price of 70.
    Lista("L1", "V", "PRECIO1, PRECIO3, COSTO, FHOFERTADESDE", "100, 70, 40, '2024-01-10T00:00:00'");
    // Both ends of the range count: 20 January still gives 70 with class 3, and 21 January goes
    // back to 100 with class 1.
    Lista("L2", "V", "PRECIO1, PRECIO3, FHOFERTADESDE, FHOFERTAHASTA", "100, 70, '2024-01-10T00:00:00', '2024-01-20T00:00:00'");
    clsTotales t;
    struct Caso {
        const char* lista;
        int clase;
        const char* fecha;
        const char* precio;
        int claseFinal;
    } casos[] = {
        {"L1", 1, "09/01/2024", "100", 1}, {"L1", 1, "10/01/2024", "70", 3}, {"L1", 0, "11/01/2024", "70", 3},
        {"L2", 1, "20/01/2024", "70", 3},  {"L2", 1, "21/01/2024", "100", 1},
    };
    for (const Caso& c : casos) {
        ParametrosImporteLista p = P(c.lista, c.clase, c.fecha);
        EXPECT_EQ(t.ImporteLista(p), C(c.precio)) << c.lista << " " << c.fecha;
        EXPECT_EQ(p.ClasePR, c.claseFinal) << c.lista << " " << c.fecha;
    }
}

TEST_F(ImporteLista, OfertasPorCantidad)
{
    Lista("L1", "V", "PRECIO1, PRECIO9, PRECIO10, CantidadOf2, CantidadOf3", "100, 540, 960, 6, 12");
    {
        clsTotales pack; // neither unit-price nor discount mode: pack prices
        // PRECIO10 is the price of a pack of 12 (960 / 12 = 80) and PRECIO9 of a pack of 6 (540 /
        // 6 = 90). A quantity of 18 exceeds 12 but is a multiple of 6 only, so it gets class 9; 10
        // fits neither pack and keeps class 1.
        struct Caso {
            double cantidad;
            const char* precio;
            int clase;
        } casos[] = {{12, "80", 10}, {18, "90", 9}, {10, "100", 1}};
        for (const Caso& c : casos) {
            ParametrosImporteLista p = P("L1", 1);
            p.CantidadOferta = c.cantidad;
            EXPECT_EQ(pack.ImporteLista(p), C(c.precio)) << c.cantidad;
            EXPECT_EQ(p.ClasePR, c.clase) << c.cantidad;
        }
    }
    Config("OfertaCantidadPrecioUnitario", "SI");
    clsTotales unitario;
    ParametrosImporteLista u = P("L1", 1);
    // 7 is no multiple of 6, but in this mode reaching the threshold of 6 is enough.
    u.CantidadOferta = 7;
    EXPECT_EQ(unitario.ImporteLista(u), C("540")); // class 9 undivided
    EXPECT_EQ(u.ClasePR, 9);

    db->exec("UPDATE TA_CONFIGURACION SET VALOR = 'NO' WHERE CLAVE = 'OfertaCantidadPrecioUnitario'");
    Config("OfertaPorDescuento", "SI");
    // The reset comes after both settings are written and before descuento is built.
    ModConfiguracion::ResetModConfiguracion();
    // In discount mode PRECIO9 is a percentage, here 8, and the price itself stays at 100.
    db->exec("UPDATE V_MA_PRECIOS SET PRECIO9 = 8, CantidadOf3 = 0");
    clsTotales descuento;
    GrillaMemoria g(120, 2);
    g.SetRow(1);
    ParametrosImporteLista d = P("L1", 1);
    d.MsFlexGrid = &g;
    d.CantidadOferta = 6;
    EXPECT_EQ(descuento.ImporteLista(d), C("100"));
    EXPECT_EQ(g.TextMatrix(1, 14), "8"); // the offer discount, the class unchanged
    EXPECT_EQ(d.ClasePR, 1);
    EXPECT_EQ(g.TextMatrix(1, 104), "6");
    d.ClasePR = 1;
    d.CantidadOferta = 4;
    // The cell is filled beforehand so that clearing it can be seen; 4 is below the threshold of
    // 6.
    g.SetTextMatrix(1, 14, "10");
    descuento.ImporteLista(d);
    EXPECT_EQ(g.TextMatrix(1, 14), ""); // below the threshold: cleared
}

TEST_F(ImporteLista, LadoDeComprasYRecargo)
{
    Lista("C1", "C", "PRECIO1, DTO4, REC1", "100, 10, 0");
    Lista("C2", "C", "PRECIO1, REC1", "100, 10");
    Lista("C3", "C", "PRECIO1, DTO7", "100, 10");
    clsTotales t;
    struct Caso {
        const char* lista;
        const char* precio;
    } casos[] = {{"C1", "90"}, {"C2", "110"}, {"C3", "90"}};
    for (const Caso& c : casos) {
        ParametrosImporteLista p = P(c.lista, 1);
        p.TipoLista = "C";
        p.esproveedores = true;
        p.TasaIVA = 21;
        EXPECT_EQ(t.ImporteLista(p), C(c.precio)) << c.lista;
        // Precio_Lista keeps the price before the list's discounts and surcharges.
        EXPECT_EQ(p.Precio_Lista, C("100"));
        EXPECT_EQ(p.PrecioConIVA, t.ImporteConIva(C(c.precio), 21)); // the purchase side puts the VAT back
    }
    // The test never turns this flag off, yet the later call on the same t, with a grid, expects
    // discounts again.
    t.NoCalculaDescuentos = true;
    ParametrosImporteLista n = P("C3", 1);
    n.TipoLista = "C";
    n.esproveedores = true;
    EXPECT_EQ(t.ImporteLista(n), C("100"));

    // Line discounts of the grid and the list's percentages written back.
    GrillaMemoria g(120, 2);
    g.SetRow(1);
    // The discounts compound with the list's DTO4: 100 to 90, 81 and then 72.9. Adding them up
    // would give 70.
    g.SetTextMatrix(1, 50, "10");
    g.SetTextMatrix(1, 51, "10");
    ParametrosImporteLista l = P("C1", 1);
    l.TipoLista = "C";
    l.esproveedores = true;
    l.MsFlexGrid = &g;
    EXPECT_EQ(t.ImporteLista(l), C("72.9"));
    EXPECT_EQ(g.TextMatrix(1, 53), "10");

    Config("CompraImporteListaBruto", "SI");
    clsTotales bruto;
    ParametrosImporteLista b = P("C1", 1);
    b.TipoLista = "C";
    b.esproveedores = true;
    // With this setting DTO4 is left out of the result, which would otherwise be 90.
    EXPECT_EQ(bruto.ImporteLista(b), C("100"));

    // A surcharge percentage raises the price and the price with VAT.
    ParametrosImporteLista r = P("", 1);
    r.MPorcRecargo = 10;
    EXPECT_EQ(t.ImporteLista(r), C("110"));
}

TEST_F(ImporteLista, LetraC)
{
    clsTotales t;
    Lista("L1", "V", "PRECIO1", "100");
    db->exec("UPDATE V_MA_ARTICULOS SET TASAIVA = 21");
    ParametrosImporteLista p = P("L1", 1);
    // Lower case and a trailing blank must still count as letter C, giving 100 * 1.21 = 121.
    p.LetraComprobante = "c ";
    p.TipoLista = "v";
    EXPECT_EQ(t.ImporteLista(p), C("121")); // the VAT of the row's rate added to a sale price of letter C
    EXPECT_TRUE(p.TieneIVA);
    EXPECT_EQ(p.PrecioConIVA, C("121"));
    ParametrosImporteLista c = P("L1", 1);
    c.LetraComprobante = "C";
    c.esproveedores = true;
    EXPECT_EQ(t.ImporteLista(c), C("100")); // the purchase side adds nothing
}

TEST_F(ImporteLista, ArticuloFueraDeLaLista)
{
    clsTotales t;
    Lista("L1", "V", "PRECIO1", "100");
    ParametrosImporteLista s = P("L1", 1);
    s.CodArticulo = "A2";
    // Silencing the message also changes the result: zero instead of the master's price.
    s.SinMensajeError = true;
    EXPECT_EQ(t.ImporteLista(s), Currency()); // no message, even though the master has a price
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    ParametrosImporteLista m = P("L1", 1);
    m.CodArticulo = "A2";
    // 20.555 rounds up to 20.56.
    EXPECT_EQ(t.ImporteLista(m), C("20.56")); // the master's price, to the configured decimals
    EXPECT_EQ(TestOperator().messages().value(0),
              "El Articulo informado no existe en la lista de precios especificada, se tomaran los precios de la lista base");
}

} // namespace

} // namespace test_importe_lista
