/*
 * Adds up the lines of three grids (tasks, articles, other items) with clsTotales and checks net,
 * IVA, perceptions and total. ObtieneImporte returns the total silently; Totalizar also hands the
 * members to the totals window and, when it was shown and accepted, reads them back. The window is
 * played by a script, guion, which records what it was given, counts how often it was shown or
 * unloaded, and decides whether it accepts. A test adds its lines and configuration first, then
 * runs a new clsTotales.
 */
#include <QLocale>

#include <gtest/gtest.h>

#include "EnPantalla.h"

#include "Operator.h"
#include "TotalesFixture.h"

namespace test_totalizar {

namespace {

Currency C(const char* t) { return Currency::fromString(QString::fromLatin1(t)); }

class Totalizar : public TotalesTest {
protected:
    void SetUp() override
    {
        TotalesTest::SetUp();
    }
    // The silent total, as the voucher programs ask it.
    Currency Total(clsTotales& t, const QString& letra, const QString& percIB = QString(), const QString& percIVA = QString())
    {
        // The "1" is the IVA condition, which reaches the window as pCondicionIVA. Empty
        // perception codes mean that no perception is asked for.
        return t.ObtieneImporte(&tareas, &articulos, &otros, "1", letra, percIB, percIVA);
    }
    // The total handed to the window without showing it; the window's members as released.
    const MiembrosVentanaTotales& Entrega(clsTotales& t, const QString& letra, const QString& percIB = QString(),
                                          const QString& percIVA = QString(), const QString& sucursal = QString())
    {
        t.Totalizar(&tareas, &articulos, &otros, "1", letra, false, false, false, false, "NOENVIADO", QString(), false,
                    percIB, percIVA, nullptr, QString(), sucursal);
        // A reference to the script's one record, not a copy: the next Entrega overwrites what an
        // earlier result shows, so check a result before asking for another.
        return guion->ultimo;
    }
};

TEST_F(Totalizar, ComprobantesDeEjemplo)
{
    // Two of the rows in figures: the line discount gives 2 x 100 less 10 % = 180, plus 37.8 of
    // IVA = 217.8; letter C takes the price with IVA, 121, whole as net and shows a rate of 0.00.
    struct Caso {
        const char* nombre;
        // A function rather than ready-made lines, because the grids are shared and must be
        // emptied just before each case fills them.
        std::function<void(Totalizar&)> lineas;
        const char* letra;
        const char *total, *neto, *noGravado, *alic;
    } casos[] = {
        {"vacio", [](Totalizar&) {}, "A", "0", "0", "0", "0.00"},
        {"mixto A",
         [](Totalizar& s) {
             s.Articulo("A1", "2", "", "121", "0", "100", "21");  // 200 + 42
             // The time is hours and minutes, so 1:30 counts as 1.5 hours at 100.
             s.Tarea("T1", "1:30", "", "100");                    // 150 + 31.5
             s.Otro("Flete", "50", "60.5");                       // 50 + 10.5
         },
         "A", "484", "400", "0", "21.00"},
        {"articulo exento", [](Totalizar& s) { s.Articulo("A1", "1", "", "100", "1", "100", "21"); }, "A", "100", "0", "100", "0.00"},
        {"letra C sin IVA", [](Totalizar& s) { s.Articulo("A1", "1", "", "121", "0", "100", "21"); }, "C", "121", "121", "0", "0.00"},
        {"descuento de linea",
         [](Totalizar& s) { s.Articulo("A1", "2", "10", "121", "0", "100", "21"); }, "A", "217.8", "180", "0", "21.00"},
        {"redondeo de linea",
         [](Totalizar& s) {
             const int f = s.Articulo("A1", "1", "", "100", "0", "100", "21");
             // Column 99 holds the line's rounding. It joins the net but bears no IVA: 100.5 + 21
             // = 121.5.
             s.articulos.SetTextMatrix(f, 99, "0.5");
         },
         "A", "121.5", "100.5", "0", "21.00"},
        {"percepciones en lineas",
         [](Totalizar& s) {
             s.Articulo("A1", "1", "", "100", "0", "100", "21");
             // RB and RI mark perceptions entered as lines. They raise the total, 121 + 30 + 20 =
             // 171, and leave the net at 100.
             s.Otro("Perc IB", "30", "", "", "RB");
             s.Otro("Perc IVA", "20", "", "", "RI");
         },
         "A", "171", "100", "0", "21.00"},
        {"tarea sin tiempo: IVA de una hora",
         [](Totalizar& s) { s.Tarea("T1", "", "", "100"); }, "A", "21", "0", "0", "21.00"},
    };
    for (Caso& c : casos) {
        // One row is the heading alone, so nothing of the previous case is added in.
        tareas.SetRows(1);
        articulos.SetRows(1);
        otros.SetRows(1);
        c.lineas(*this);
        clsTotales t;
        EXPECT_EQ(Total(t, c.letra), C(c.total)) << c.nombre;
        EXPECT_EQ(t.mNetoGravado, C(c.neto)) << c.nombre;
        EXPECT_EQ(t.mNetoNoGravado, C(c.noGravado)) << c.nombre;
        EXPECT_EQ(t.mAlicIVA, EnPantalla(c.alic)) << c.nombre;
        EXPECT_EQ(t.mTotalDebitos, t.mTotal) << c.nombre;
    }
}

TEST_F(Totalizar, IvaPorAlicuotaEnTresCasilleros)
{
    Articulo("A1", "1", "", "100", "0", "100", "21");
    Articulo("A2", "1", "", "100", "0", "100", "10.5");
    Articulo("A3", "1", "", "100", "0", "100", "27");
    Articulo("A4", "1", "", "100", "0", "100", "5"); // a fourth rate: in the totals only
    // Returns to a rate already seen and joins its slot: 100 + 200 = 300 net, 63 of IVA. The slots
    // follow the order in which the rates first appear.
    Articulo("A5", "2", "", "100", "0", "100", "21");
    clsTotales t;
    const MiembrosVentanaTotales& w = Entrega(t, "A");
    EXPECT_EQ(guion->obtieneTotales, 1);
    EXPECT_EQ(guion->mostrada, 0);
    EXPECT_FALSE(t.FrmMvVTotales); // not shown: released
    EXPECT_EQ(w.pAlicIVA, EnPantalla("21.00"));
    EXPECT_EQ(w.pAlicIVA2, EnPantalla("10.50"));
    EXPECT_EQ(w.pAlicIVA3, EnPantalla("27.00"));
    EXPECT_EQ(w.pImporteIVA, C("63"));
    EXPECT_EQ(w.pNetoGravado1, C("300"));
    EXPECT_EQ(w.pImporteIVA2, C("10.5"));
    EXPECT_EQ(w.pImporteIVA3, C("27"));
    EXPECT_EQ(w.pNetoGravado, C("600"));
    EXPECT_EQ(w.pTotalExacto, C("705.5")); // 600 + 63 + 10.5 + 27 + 5
    EXPECT_TRUE(w.pTieneTasaIVADiferencial);
    EXPECT_EQ(w.pCondicionIVA, "1");
}

TEST_F(Totalizar, PrecioFinalCorrigeNetoEIva)
{
    // The rounded net price does not lead back to the final price: 3 x 99.17 = 297.51 plus 62.4771
    // is 359.9871, while 3 x 121 = 363. For letter B the net is taken from the final price, 363 /
    // 1.21 = 300, and the IVA is the remaining 63.
    Articulo("A1", "3", "", "121", "0", "99.17", "21");
    clsTotales t;
    const MiembrosVentanaTotales& w = Entrega(t, "B");
    EXPECT_EQ(w.pNetoGravado, C("300"));
    EXPECT_EQ(w.pImporteIVA, C("63"));
    EXPECT_EQ(w.pNetoGravadoInsumos, C("297.51")); // the uncorrected line amounts
    EXPECT_EQ(w.pImporteIvaInsumos, C("62.4771"));
    EXPECT_EQ(w.pTotalExacto, C("363"));

    // With a discount the line is not corrected.
    articulos.SetTextMatrix(1, 14, "0.0001");
    clsTotales d;
    EXPECT_NE(Entrega(d, "B").pNetoGravado, C("300"));
}

TEST_F(Totalizar, MedidasYRecargoDeTarjeta)
{
    Articulo("A1", "2", "", "100", "0", "100", "21");
    Articulo("A2", "3", "", "100", "0", "100", "21");
    // Account 43101 marks a card surcharge. With a detail it is charged like any other item: 200 +
    // 300 + 50 = 550, and IVA on all of it.
    Otro("Recargo", "50", "", "43101");
    Otro("", "7", "", "43101"); // without a detail: only the surcharge total (for the perceptions)
    clsTotales t;
    EXPECT_EQ(Total(t, "A"), C("665.5")); // 550 + 115.5
    // 2 + 3 from the article lines; the surcharge lines add no quantity.
    EXPECT_EQ(t.mTotalBL, C("5"));         // no package unit configured: the quantities
}

TEST_F(Totalizar, PercepcionesDeUnaVenta)
{
    Config("AGENTEDERETENCIONGAN", "SI");
    Config("AGENTEDERETENCION", "SI");
    // P3 has no minimum, PM has one equal to the net of the article below, and IB is the gross
    // income perception.
    db->exec("INSERT INTO V_Ta_Percepcion (IDPERCEPCION, Percepcion, MinimoNoImponible) VALUES ('P3', 3, 0), "
             "('PM', 3, 1000), ('IB', 2.5, 0)");
    Articulo("A1", "1", "", "1210", "0", "1000", "21");
    struct Caso {
        const char *ib, *iva;
        bool recargo;
        const char *total, *retIva, *retIb;
    } casos[] = {
        {"", "P3", false, "1240", "3", "0"},    // 3 % of 1000
        {"", "PM", false, "1210", "0", "0"},    // not above the non-taxable minimum
        {"", "P3", true, "1300.5", "3", "0"},   // card surcharge lines lower the base by their amount
        {"IB", "", false, "1235", "0", "2.5"},
        {"IB", "P3", false, "1265", "3", "2.5"},
        {"", "XX", false, "1210", "0", "0"},    // no row: no perception
    };
    for (const Caso& c : casos) {
        otros.SetRows(1);
        // The surcharge raises the net to 1050 and the IVA to 220.5, but the perception leaves it
        // out: 3 % of 1050 - 50 is 30, hence 1270.5 + 30 = 1300.5.
        if (c.recargo) Otro("Recargo", "50", "", "43101");
        clsTotales t;
        EXPECT_EQ(Total(t, "A", c.ib, c.iva), C(c.total)) << c.ib << c.iva;
        // The percentage reads 0 when the perception does not apply, as with PM, even though its
        // row says 3.
        EXPECT_EQ(t.mPorcentajeRetIVA, C(c.retIva));
        EXPECT_EQ(t.mPorcentajeRetIB, C(c.retIb));
    }
    // A company that is not a withholding agent perceives nothing.
    db->exec("UPDATE TA_CONFIGURACION SET VALOR = 'NO' WHERE CLAVE LIKE 'AGENTEDERETENCION%'");
    ModConfiguracion::ResetModConfiguracion();
    clsTotales t;
    EXPECT_EQ(Total(t, "A", "IB", "P3"), C("1210"));
}

TEST_F(Totalizar, PreciosFinalesConPercepcion)
{
    Config("AGENTEDERETENCIONGAN", "SI");
    Config("AGENTEDERETENCION", "SI");
    Config("PreciosFinales", "SI");
    // Registers point of sale 1 for gross income; the second half of the test sells from 0002 to
    // fall outside it.
    Config("PuntoVentaRentas", "1");
    db->exec("INSERT INTO V_Ta_Percepcion (IDPERCEPCION, Percepcion, MinimoNoImponible) VALUES ('P3', 3, 0), ('IB', 2.5, 0)");
    Articulo("A1", "1", "", "121", "0", "100", "21");
    clsTotales t;
    const MiembrosVentanaTotales& w = Entrega(t, "B", QString(), "P3");
    // The final price of 121 has to cover the perception too, so the net is 121 / (1 + 0.21 +
    // 0.03) = 97.5806. Net, 20.4919 of IVA and 2.9274 of perception make up the 121 again, but for
    // the last decimal.
    EXPECT_EQ(w.pNetoGravado, C("97.5806"));
    EXPECT_EQ(w.pNetoGravado1, C("97.5806"));
    EXPECT_EQ(w.pImporteIVA, C("20.4919"));
    EXPECT_EQ(w.pRepuestosSinIVA, C("97.58"));
    EXPECT_EQ(w.pPercepcionIVA, C("2.93")); // 2.9274 rounded to the configured decimals

    clsTotales ib;
    const MiembrosVentanaTotales& v = Entrega(ib, "B", "IB", QString(), "0002"); // outside the registered point of sale
    // The same division with 2.5 %: 121 / 1.235 = 97.9757.
    EXPECT_EQ(v.pNetoGravado, C("97.9757"));
    EXPECT_EQ(v.pImporteIVA, C("20.5749"));
    EXPECT_EQ(v.pPercepcionIBrutos, C("2.45"));

    // Lines at two rates are never recomputed.
    Articulo("A2", "1", "", "110.5", "0", "100", "10.5");
    clsTotales dos;
    EXPECT_EQ(Entrega(dos, "B", QString(), "P3").pNetoGravado, C("200"));
}

TEST_F(Totalizar, CompraModificadaDesdeElLibroDeIva)
{
    // The grids stay empty in this test, so the amounts expected below can come only from this
    // row.
    db->exec("INSERT INTO libroivacompras (cuenta, tc, sucursal, numero, letra, LIVA_TOTAL, liva_impnetograv, LIVA_ImpNetoNGrav, "
             "Liva_AlicIva, Liva_ImpIva, Liva_Exento, Liva_Ret_IBtos, Liva_Ret_Perc) VALUES "
             "('P001', 'FC', '0001', '00000010', 'A', 1, 500, 20, '21', 105, 3, 4, 5)");
    clsTotales t;
    // Both flags and the five key fields are needed for the book's row to be found; they repeat
    // the values inserted above.
    t.mEsProveedores = t.mEsModificacion = true;
    t.mProveedor = "P001";
    t.mTc = "FC";
    t.mSucursal = "0001";
    t.mNumero = "00000010";
    t.mLetra = "A";
    // Starts as false and is passed by pointer: Totalizar writes true into it when it takes the
    // totals from the book.
    bool manual = false;
    t.Totalizar(&tareas, &articulos, &otros, "1", "A", false, false, false, false, "NOENVIADO", QString(), false,
                QString(), QString(), &manual);
    const MiembrosVentanaTotales& w = guion->ultimo;
    EXPECT_TRUE(manual);
    EXPECT_TRUE(w.pTotalManual);
    EXPECT_EQ(w.pNetoGravado, C("500"));
    EXPECT_EQ(w.pNetoNoGravado, C("20"));
    EXPECT_EQ(w.pImporteIVA, C("105"));
    EXPECT_EQ(w.pAlicIVA, "21"); // the book's rate text, unchanged
    // Comes from Liva_Exento, the one column of the row that holds a 3.
    EXPECT_EQ(w.pImpuestoInterno, C("3"));

    // Totals typed by hand replace them.
    clsTotales m;
    m.mEsProveedores = true;
    m.ia_TotFinal = 1000;
    m.ia_TotNetoGravado = 800;
    m.ia_TotIVA21 = 168;
    m.ia_TotIVA105 = 0;
    // Here the flag goes in as true, and the ia_ amounts are used without any row of the book.
    bool aMano = true;
    m.Totalizar(&tareas, &articulos, &otros, "1", "A", false, false, false, false, "NOENVIADO", QString(), false,
                QString(), QString(), &aMano);
    EXPECT_EQ(guion->ultimo.pNetoGravado, C("800"));
    EXPECT_EQ(guion->ultimo.pImporteIVA, C("168"));
}

TEST_F(Totalizar, IdaYVueltaConLaVentana)
{
    Articulo("A1", "1", "", "121", "0", "100", "21");
    db->exec("INSERT INTO TA_USUARIOS (NOMBRE, V_DESCUENTOS) VALUES ('ANA', 0)");

    // Only the silent total: the window gets the first four members and is kept, never shown.
    clsTotales s;
    s.apTC = "FC";
    EXPECT_EQ(Total(s, "A"), C("121"));
    ASSERT_TRUE(s.FrmMvVTotales);
    EXPECT_EQ(s.FrmMvVTotales->m.apTC, "FC");
    // The silent path leaves the amounts out of the window: its partial stays at zero although the
    // total came to 121.
    EXPECT_EQ(s.FrmMvVTotales->m.pParcial, Currency());
    EXPECT_EQ(guion->mostrada, 0);

    // Cancelled: nothing read back, the window released.
    clsTotales c;
    // A value these lines could not produce, so its arrival in the window's pTotal can be told
    // apart from the computed 121.
    c.mTotalCobrarComanda = C("-3");
    c.Totalizar(&tareas, &articulos, &otros, "1", "A");
    EXPECT_EQ(guion->mostrada, 1);
    EXPECT_FALSE(c.Aceptar);
    EXPECT_FALSE(c.mTienePagos);
    EXPECT_FALSE(c.FrmMvVTotales);
    EXPECT_EQ(guion->descargada, 1);
    EXPECT_EQ(c.mTotal, C("121"));       // the total before perceptions, as the computation left it
    EXPECT_EQ(guion->ultimo.pTotal, C("-3"));
    EXPECT_TRUE(guion->ultimo.YaPaso);
    EXPECT_EQ(guion->deshabilitados, (QStringList{"PorcentDescuento", "ImpDescuento", "AlicIva", "AlicIvaRec", "AlicIva2"}));

    // Accepted with payment lines: the confirmed values come back and the window stays.
    guion->acepta = true;
    guion->conPagos = true;
    // Changes the members while the window is up, as an operator would; the checks below then show
    // that these values, not the computed ones, are read back.
    guion->alMostrar = [](MiembrosVentanaTotales& m) {
        m.pTotal = C("130.555");
        m.pSubtotal = C("100.1234");
        m.pDescuento = 5;
        m.MpNombreEfectivo = "Efectivo";
    };
    clsTotales a;
    a.Totalizar(&tareas, &articulos, &otros, "1", "b");
    EXPECT_TRUE(a.Aceptar);
    EXPECT_TRUE(a.mTienePagos);
    ASSERT_TRUE(a.FrmMvVTotales);
    EXPECT_EQ(a.mTotal, C("130.56"));      // to the configured decimals
    EXPECT_EQ(a.mSubtotal, C("100.1234")); // letter b: four decimals, not the configured two
    EXPECT_EQ(a.mDescuento, 5);
    EXPECT_EQ(a.MpNombreEfectivo, "Efectivo");
    // Still the 1 left by the cancelled voucher: accepting with payments does not unload the
    // window.
    EXPECT_EQ(guion->descargada, 1);
}

} // namespace

namespace {

TEST_F(Totalizar, PercepcionExcluidaNoRecalcula)
{
    Config("AGENTEDERETENCIONGAN", "SI");
    Config("PreciosFinales", "SI");
    // CIVA_Excluir3 holds "1", the IVA condition that Entrega passes, so the perception is
    // excluded for this buyer. The net then stays at 100 instead of being divided down to 97.5806.
    db->exec("INSERT INTO V_Ta_Percepcion (IDPERCEPCION, Percepcion, MinimoNoImponible, CIVA_Excluir3) VALUES ('PX', 3, 0, '1')");
    Articulo("A1", "1", "", "121", "0", "100", "21");
    clsTotales t;
    const MiembrosVentanaTotales& w = Entrega(t, "B", QString(), "PX");
    EXPECT_EQ(w.pNetoGravado, C("100"));
    EXPECT_EQ(w.pPercepcionIVA, Currency());
    EXPECT_EQ(t.mPorcentajeRetIVA, Currency());
}

} // namespace

namespace {

TEST_F(Totalizar, TotalDeTarjetaYCondicionesDeCompra)
{
    Articulo("A1", "1", "", "121", "0", "100", "21");
    clsTotales t;
    // Run as a card total, it is accepted without asking anyone, and the amount to collect is the
    // full 121.
    t.Totalizar(&tareas, &articulos, &otros, "1", "A", false, false, false, true, "NOENVIADO", QString(), false, QString(),
                QString(), nullptr, QString(), QString(), true);
    EXPECT_EQ(guion->mostrada, 0); // a card total is not shown
    EXPECT_TRUE(t.Aceptar);
    EXPECT_EQ(t.mTotalCobrarComanda, C("121"));
    EXPECT_EQ(t.mTotal, C("121"));
    EXPECT_FALSE(t.FrmMvVTotales);

    Config("UsaMultiplesDescuentosCompras", "SI");
    // The condition is stored padded to four places and is found when asked for as "1".
    db->exec("INSERT INTO C_PROVEEDORES_CCOMPRA (IDPROVEEDOR, IDCOND_CPRA_VTA, PorDto1, PorDto2) VALUES ('P001', '   1', 5, 2.5)");
    clsTotales c;
    c.mEsProveedores = true;
    c.Totalizar(&tareas, &articulos, &otros, "1", "A", false, false, false, false, "P001", "1");
    EXPECT_EQ(guion->ultimo.PorcMDescuento1, 5);
    EXPECT_EQ(guion->ultimo.PorcMDescuento2, 2.5);
    EXPECT_EQ(c.MPorcMDescuento2, 2.5);
    clsTotales sin;
    sin.mEsProveedores = true;
    // Set beforehand so that an overwrite would show.
    sin.MPorcMDescuento1 = 7;
    sin.Totalizar(&tareas, &articulos, &otros, "1", "A", false, false, false, false, "P001", "9");
    EXPECT_EQ(sin.MPorcMDescuento1, 7); // no condition row: the percentages stay
}

} // namespace

namespace {

// A grid whose one cell fails the first time it is read.
class GrillaQueFalla : public GrillaMemoria {
public:
    using GrillaMemoria::GrillaMemoria;
    // Mutable because TextMatrix is const and still has to remember that it failed.
    mutable bool fallo = false;
    QString TextMatrix(int fila, int columna) const override
    {
        // Row 2, column 36 is the rate of the second line, so the failure comes once the first
        // line has been read.
        if (fila == 2 && columna == 36 && !fallo) {
            // Set before the throw, or the retry would fail on the same cell again.
            fallo = true;
            throw ProgramError(5, QStringLiteral("Celda ilegible"));
        }
        return GrillaMemoria::TextMatrix(fila, columna);
    }
};

TEST_F(Totalizar, ReintentoNoSumaDosVeces)
{
    // The grid starts with its heading row, so the two lines become rows 1 and 2, and row 2 is the
    // one that fails.
    GrillaQueFalla g(120, 1);
    for (int i = 0; i < 2; ++i) {
        const int f = g.AgregaFila({"A1"});
        g.SetTextMatrix(f, 8, "1");
        g.SetTextMatrix(f, 17, "121");
        g.SetTextMatrix(f, 20, "100");
        g.SetTextMatrix(f, 36, "21");
    }
    TestOperator().answerMsgBox(MsgBoxResult::Retry);
    clsTotales t;
    // The retry begins again from zero: 2 x 121 = 242. Keeping the 121 of the first line from the
    // failed pass would give 363.
    EXPECT_EQ(t.ObtieneImporte(&tareas, &g, &otros, "1", "A"), C("242"));
    // Proves that the failure took place, since without it the total would be 242 as well.
    EXPECT_TRUE(g.fallo);
    EXPECT_TRUE(TestOperator().titles().value(0).contains("Totalizar"));
}

} // namespace

} // namespace test_totalizar
