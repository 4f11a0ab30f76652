/*
 * Follows a price row from the cell editor through recalculation and saving to the history grid,
 * and checks the form parts that depend on it: survey panel, policy locks, freight, currency and
 * draft differences. Database rows are mostly prepared before Form(), so the loaded grid shows
 * them. An edit changes the cell and its dependent values first; GuardaFila then writes the row,
 * and CmdPreciosHis_Click lists the recorded changes, newest first. Several tests share global
 * state, such as the pending column pairs in ModSQL and the draft flag in Articulos, besides the
 * form's own flags.
 */
#include "EnPantalla.h"
#include "ArticuloPreciosFixture.h"

#include <QFile>

#include "CfgMasUsadas.h"
#include "Conversions.h"
#include "ModGlobal.h"

namespace test_articulo_precios_edicion {

namespace {

// An empty subclass is enough: TEST_F uses the class name as suite name, so these tests run under
// PreciosEdicion with the inherited fixture.
class PreciosEdicion : public ArticuloPreciosTest {};

} // namespace

TEST_F(PreciosEdicion, PrecioEditadoRecalculaSeGuardaYQuedaEnElHistorial)
{
    // An earlier change of the list's sale price is in the history already.
    db->exec(QStringLiteral("UPDATE V_MA_PRECIOS SET PRECIO4 = 165 WHERE ID = %1").arg(IdLista("1")));
    ArticuloSuper& a = Form();
    const int f = Fila(a, "MINORISTA");
    // The form was created after the update, so it starts from 165: 165 / 1.21 = 136.36 over a
    // cost of 100.
    EXPECT_EQ(Celda(a, "MINORISTA", "MK REAL"), EnPantalla("36.36"));
    Edita(a, f, "Venta", "181.5");
    EXPECT_FALSE(a.txtEditVVisible);
    EXPECT_EQ(Celda(a, "MINORISTA", "Venta"), EnPantalla("181.50"));
    EXPECT_EQ(Celda(a, "MINORISTA", "MK REAL"), EnPantalla("50.00")); // 181.5 / 1.21 = 150 over a cost of 100
    EXPECT_EQ(a.MSFlexGrid6Col, a.ColGrid("Venta") + 1);  // on to the next cell
    const QStringList sentencias = GuardaFila(a, f);
    std::cout << sentencias.join("\n").toStdString() << "\n";
    // Grid titles and table columns differ: Venta is stored in PRECIO4, MK REAL in UTILIDAD and
    // Compulsa in PRECIO5. The last one was not edited and must keep its 140.
    EXPECT_EQ(Valor("V_MA_PRECIOS", "PRECIO4", QStringLiteral("ID = %1").arg(IdLista("1"))).toDouble(), 181.5);
    EXPECT_EQ(Valor("V_MA_PRECIOS", "UTILIDAD", QStringLiteral("ID = %1").arg(IdLista("1"))).toDouble(), 50);
    EXPECT_EQ(Valor("V_MA_PRECIOS", "PRECIO5", QStringLiteral("ID = %1").arg(IdLista("1"))).toDouble(), 140);
    a.CmdPreciosHis_Click();
    const ArticuloSuper::Grilla& h = a.MSFlexGrid1;
    std::cout << Tabla(h, 11).toStdString();
    // The title row and two changes, the edit above the earlier 165. Later lines index these rows,
    // hence the assert.
    ASSERT_EQ(h.Rows(), 3);
    EXPECT_EQ(h.TextMatrix(0, 6), "Venta");
    // The stored value as every amount shows, its variation as an amount.
    EXPECT_EQ(h.TextMatrix(1, 6), EnPantalla("181.50 (+ 9.09%)"));
    EXPECT_EQ(h.TextMatrix(1, 14), "1");
    EXPECT_EQ(h.TextMatrix(2, 6), EnPantalla("165.00"));
    EXPECT_TRUE(h.TextMatrix(1, 1).isEmpty()); // a list row shows no cost
}

TEST_F(PreciosEdicion, MarkUpRealEditadoDaElPrecio)
{
    ArticuloSuper& a = Form();
    const int f = Fila(a, "MAYORISTA");
    // The mark-up leads during this edit: 100 x 1.25 = 125.00, without VAT for this list.
    Edita(a, f, "MK REAL", "25");
    EXPECT_EQ(Celda(a, "MAYORISTA", "Venta"), EnPantalla("125.00"));
    EXPECT_EQ(Celda(a, "MINORISTA", "Venta"), EnPantalla("150.00")); // another row is priced from its own mark-up only with the edit
    // The flag has to be down again after the edit, or the next recalculation would still price
    // rows from their mark-up.
    EXPECT_FALSE(a.mEditandoMkReal);
}

TEST_F(PreciosEdicion, OfertaConFechasYDescuentosPorCantidad)
{
    ArticuloSuper& a = Form();
    const int f = Fila(a, "MAYORISTA");
    // Eight digits are typed, day first; the editor puts in the slashes, which makes the ten
    // characters checked as MaxLength below.
    Edita(a, f, "Oferta_Desde", "01022026");
    Edita(a, f, "Oferta_Hasta", "28022026");
    EXPECT_EQ(Celda(a, "MAYORISTA", "Oferta_Desde"), "01/02/2026");
    EXPECT_EQ(a.txtEditV.MaxLength, 10);
    EXPECT_EQ(a.txtEditV.Tag, "Fecha");
    Edita(a, f, "CantidadOf2", "6");
    Edita(a, f, "Precio9", "10");
    Edita(a, f, "CantidadOf3", "12");
    Edita(a, f, "Precio10", "15");
    GuardaFila(a, f);
    const QString id = QStringLiteral("ID = %1").arg(IdLista("2"));
    // The first ten characters are the ISO date; a time part that may follow is left out of the
    // comparison.
    EXPECT_EQ(Valor("V_MA_PRECIOS", "FHOFERTADESDE", id).toString().left(10), "2026-02-01");
    EXPECT_EQ(Valor("V_MA_PRECIOS", "FHOFERTAHASTA", id).toString().left(10), "2026-02-28");
    EXPECT_EQ(Valor("V_MA_PRECIOS", "CANTIDADOF3", id).toDouble(), 12);
    EXPECT_EQ(Valor("V_MA_PRECIOS", "PRECIO10", id).toDouble(), 15);
    // Read back by a fresh load of the grid.
    a.CargarListasDeVentas(QString());
    std::cout << Tabla(a.MSFlexGrid6).toStdString();
    EXPECT_EQ(Celda(a, "MAYORISTA", "Oferta_Desde"), "01/02/2026");
    EXPECT_EQ(Celda(a, "MAYORISTA", "Oferta_Hasta"), "28/02/2026");
    EXPECT_EQ(Celda(a, "MAYORISTA", "CantidadOf2"), "6");
    EXPECT_EQ(Celda(a, "MAYORISTA", "Precio9"), "10");
    EXPECT_EQ(Celda(a, "MAYORISTA", "CantidadOf3"), "12");
    EXPECT_EQ(Celda(a, "MAYORISTA", "Precio10"), "15");
    // Cleared again: the dates become Null, the quantities 0.
    Edita(a, f, "CantidadOf2", " ");
    a.MSFlexGrid6.SetTextMatrix(f, a.ColGrid("Oferta_Desde"), QString());
    // The cells are emptied directly, since the save takes its values from the grid's texts.
    a.MSFlexGrid6.SetTextMatrix(f, a.ColGrid("CantidadOf2"), QString());
    GuardaFila(a, f);
    // A null value, not just an empty text: the offer no longer has a start date in the table.
    EXPECT_TRUE(Valor("V_MA_PRECIOS", "FHOFERTADESDE", id).isNull());
    EXPECT_EQ(Valor("V_MA_PRECIOS", "CANTIDADOF2", id).toDouble(), 0);
}

TEST_F(PreciosEdicion, CeldasEditablesYParesDelGuardado)
{
    ArticuloSuper& a = Form();
    const int f = Fila(a, "MINORISTA");
    a.MSFlexGrid6.Row = f;
    // Name, id and VAT flag identify or describe the row, so a key press there must not open the
    // editor.
    for (const char* titulo : {"LISTA O GRUPO", "ID", "conIVA"}) {
        a.MSFlexGrid6Col = a.ColGrid(QLatin1String(titulo));
        EXPECT_FALSE(a.MSFlexGrid6_KeyPress('5')) << titulo;
        EXPECT_FALSE(a.txtEditVVisible);
    }
    // ColEdit gets the same arguments throughout; the answer changes with the editor's DataField
    // and, further down, with the row.
    a.txtEditV.DataField = "politicaprecios";
    EXPECT_FALSE(a.ColEdit(0, f));
    for (const char* titulo : {"MKTEORICO", "MK REAL", "Venta", "Compulsa", "Oferta_Hasta", "Precio10"}) {
        a.txtEditV.DataField = QLatin1String(titulo);
        EXPECT_TRUE(a.ColEdit(0, f)) << titulo;
    }
    a.txtEditV.DataField = "Venta";
    EXPECT_FALSE(a.ColEdit(0, 4)); // an empty row
    // A double click opens the editor on the cell's text.
    a.MSFlexGrid6Col = a.ColGrid("Compulsa");
    // The editor's text is read next and means something just when the double click opened it.
    ASSERT_TRUE(a.MSFlexGrid6_DblClick());
    EXPECT_EQ(a.txtEditV.Texto, EnPantalla("140.00"));
    // Backspace adds no slash; Enter adds no character.
    a.txtEditV.DataField = "Oferta_Desde";
    a.txtEditV.Texto = "01";
    // With two digits in a date the first slash would be due, which is why backspace is tried
    // here. It is returned unchanged, while Enter comes back as 0 and so is swallowed.
    EXPECT_EQ(a.txtEditV_KeyPress(8), 8);
    EXPECT_EQ(a.txtEditV.Texto, "01");
    EXPECT_EQ(a.txtEditV_KeyPress(13), 0);

    // The pairs: by the column's title, empty numbers as 0, empty dates as Null.
    struct Caso {
        const char* campo;
        const char* texto;
        const char* columna;
        const char* valor;
    } casos[] = {{"Venta", " 12,5 ", "PRECIO4", "12.5"}, {"lista", "3", "PRECIO1", "3"}, {"MK REAL", "", "UTILIDAD", "0"},
                 {"Oferta_Hasta", "", "FhOfertaHasta", "Null"}, {"mkteorico", "7", "MKTEORICO", "7"}};
    for (const Caso& c : casos) {
        a.txtEditV.DataField = QLatin1String(c.campo);
        a.txtEditV.Texto = QLatin1String(c.texto);
        a.UpdateaCampo(a.txtEditV, true);
        // One pair after each call shows that these calls replace the pairs of the one before; the
        // assert also protects the index 0 below.
        ASSERT_EQ(ModSQL::gCamposSQL.size(), 1) << c.campo;
        EXPECT_EQ(ModSQL::gCamposSQL[0].Campo, c.columna);
        EXPECT_EQ(ModSQL::gCamposSQL[0].Valor, c.valor) << c.campo;
    }
    // A title the save maps first is refused with a notice; a row without id adds nothing.
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    a.txtEditV.DataField = "Cant. 1";
    a.UpdateaCampo(a.txtEditV, true);
    EXPECT_EQ(TestOperator().messages().value(0), "No se puede Actualizar el campo Cant. 1");
    a.MSFlexGrid6.Row = 4;
    a.txtEditV.DataField = "Venta";
    a.UpdateaCampo(a.txtEditV, true);
    // Neither the refused title nor the row without id touched the pending pairs: what remains is
    // MKTEORICO from the last case of the loop.
    EXPECT_EQ(ModSQL::gCamposSQL.size(), 1);
    EXPECT_EQ(ModSQL::gCamposSQL[0].Campo, "MKTEORICO");
}

// ---- survey and offer ---------------------------------------------------------------------------------

TEST_F(PreciosEdicion, CompulsaYOfertaDeLaFila)
{
    ModCfgMasUsadas::gCantidadDecimales = "2";
    db->exec("INSERT INTO v_mv_compulsa (idcompulsa, idarticulo, usuario, competidor1, competidor2, competidor3, "
             "compulsa1, compulsa2, compulsa3, observaciones) VALUES (42, 'A1', 'LUIS', 'ALFA', '', 'GAMMA', 10, 11.5, 12, "
             "'visto')");
    db->exec("INSERT INTO v_mv_insert (idinsert, idarticulo, VigenciaDesde, VigenciaHasta, PrecioOferta) VALUES "
             "(7, 'A1', '2026-03-01', '2026-03-15', 12.345)");
    // The survey and the offer hang on the list's price row by id, one on MINORISTA and the other
    // on MAYORISTA, so the two parts of the panel can be checked apart.
    db->exec(QStringLiteral("UPDATE V_MA_PRECIOS SET idcompulsa = 42 WHERE ID = %1").arg(IdLista("1")));
    db->exec(QStringLiteral("UPDATE V_MA_PRECIOS SET idinsert = 7 WHERE ID = %1").arg(IdLista("2")));
    ArticuloSuper& a = Form();
    a.MSFlexGrid6.Row = Fila(a, "MINORISTA");
    a.MSFlexGrid6_EnterCell();
    EXPECT_FALSE(a.FrmCompulsa.Visible); // the grid was not clicked
    // Entering a cell shows the panel after a click on the grid, not before, so that moving to a
    // cell by code leaves it closed.
    a.MSFlexGrid6_Click();
    a.MSFlexGrid6_EnterCell();
    const ArticuloSuper::PanelCompulsa& p = a.FrmCompulsa;
    ASSERT_TRUE(p.Visible);
    // The number is padded with zeros to eight digits.
    EXPECT_EQ(p.lblNumeroCompulsa, "00000042");
    EXPECT_EQ(p.lblUsuarioCompulsa, "LUIS");
    // The second competitor was stored with an empty name, so its label falls back to a numbered
    // text; the index starts at 0.
    EXPECT_EQ(p.lblCompetidor[1], "Competidor 2");
    EXPECT_EQ(p.lblCompulsa[1], EnPantalla("11.50"));
    EXPECT_EQ(p.LBLObservacionesCompulsa, "visto");
    EXPECT_EQ(a.LblPrecioInsert, EnPantalla("0.00"));
    // A row with an offer and no survey: the survey labels keep their texts.
    a.MSFlexGrid6.Row = Fila(a, "MAYORISTA");
    a.MSFlexGrid6_EnterCell();
    EXPECT_TRUE(p.Visible);
    EXPECT_EQ(a.LblPrecioInsert, EnPantalla("12.345")); // as stored: not cut to the article's decimals
    // Just the fixed ends of the two labels are compared, which leaves the form of the dates
    // between them open.
    EXPECT_TRUE(p.lblOfertHasta.endsWith("    Precio Oferta ..: "));
    EXPECT_TRUE(p.lblOfertDesde.startsWith("Oferta Desde....: "));
    EXPECT_EQ(p.lblNumeroCompulsa, "00000042");
    a.lblOcultarCompulsa_Click();
    EXPECT_FALSE(p.Visible);
    // Neither: hidden. While saving: hidden.
    a.MSFlexGrid6.Row = Fila(a, "ZONA NORTE");
    a.MSFlexGrid6_EnterCell();
    EXPECT_FALSE(p.Visible);
    // The row with the survey would show the panel, but a save in progress keeps it closed.
    a.Grabando = true;
    a.MSFlexGrid6.Row = Fila(a, "MINORISTA");
    a.MSFlexGrid6_EnterCell();
    EXPECT_FALSE(p.Visible);
    a.Grabando = false;
    a.ClickEnGrillaListas = false;
    a.MSFlexGrid6_EnterCell();
    EXPECT_FALSE(p.Visible);
}

// ---- policy locks, freight, currency ----------------------------------------------------------------

TEST_F(PreciosEdicion, BloqueosPorPoliticaDePrecios)
{
    // Class 2 is locked by its formula and class 3 by its fixed 15. The cost stays open, because a
    // formula that is nothing but the field's own placeholder computes nothing, and its case does
    // not matter.
    db->exec("INSERT INTO v_ta_politicaprecios (CODIGO, CLASE3, FCOSTO, FCLASE2, FCLASE3) VALUES "
             "('P1', 15, '<costo>', '<CLASE1>*1.1', '<CLASE3>')");
    // A fixed value of 0 locks nothing; the cost is locked, since its formula does more than name
    // itself.
    db->exec("INSERT INTO v_ta_politicaprecios (CODIGO, CLASE3, FCOSTO) VALUES ('P2', 0, '<COSTO>*2')");
    db->exec("INSERT INTO v_ta_politicaprecios (CODIGO, CLASE5, FCLASE4) VALUES ('P3', 0, NULL)");
    ArticuloSuper& a = Form();
    // Packs the nine enabled flags into one text: "C1--45678" means cost and classes 1 and 4 to 8
    // open, classes 2 and 3 locked.
    auto estado = [&] {
        QString t = a.TxtFields[a.IndiceCampo("Costo")].Enabled ? "C" : "-";
        for (int k = 1; k <= 8; ++k)
            t += a.TxtFields[a.IndiceCampo(QStringLiteral("Precio%1").arg(k))].Enabled ? QString::number(k) : "-";
        return t.toStdString();
    };
    struct Caso {
        const char* codigo;
        const char* esperado;
    } casos[] = {{" P1 ", "C1--45678"}, {"P2", "-12345678"}, {"P3", "C12345678"}, {"", "C12345678"}, {"NO", "C12345678"}};
    for (const Caso& c : casos) {
        // The fields start disabled, so an open field in the result was opened by PoliticaEnabled
        // itself. An empty or unknown code has to open them again as well.
        for (ArticuloSuper::Campo& k : a.TxtFields)
            k.Enabled = false;
        a.SetTexto("PoliticaPrecios", QLatin1String(c.codigo));
        a.PoliticaEnabled();
        EXPECT_EQ(estado(), c.esperado) << c.codigo;
    }
}

TEST_F(PreciosEdicion, FleteYMoneda)
{
    // The letter chooses the quantity: K multiplies by Kilos, 3 x 12.50 = 37.50, and m by M3, 0.5
    // x 100 = 50.00.
    db->exec("INSERT INTO V_TA_TARIFAFLETE VALUES ('FS', 'Flete Zona Sur', 'K', 12.5), ('MC', 'Por metro', 'm', 100)");
    ArticuloSuper& a = Form();
    a.SetTexto("Kilos", "3");
    a.SetTexto("M3", "0.5");
    a.SetTexto("IdTarifaFlete", "FS");
    a.CalculaFlete();
    EXPECT_EQ(a.Texto("precio2"), EnPantalla("37.50"));
    EXPECT_EQ(a.LblDescFlete, EnPantalla("Flete Zona Sur (K 12.50 X 3)"));
    a.SetTexto("IdTarifaFlete", "MC");
    a.CalculaFlete();
    EXPECT_EQ(a.Texto("precio2"), EnPantalla("50.00"));
    EXPECT_EQ(a.LblDescFlete, EnPantalla("Por metro (m 100.00 X ") + "0.5)"); // the quantity as typed
    a.SetTexto("IdTarifaFlete", "FSXYZ"); // only four characters are looked up
    a.CalculaFlete();
    EXPECT_TRUE(a.LblDescFlete.isEmpty());
    a.SetTexto("IdTarifaFlete", "");
    a.CalculaFlete();
    EXPECT_TRUE(a.LblDescFlete.isEmpty());
    // Without a tariff the description is cleared, but the price keeps the last calculated
    // freight.
    EXPECT_EQ(a.Texto("precio2"), EnPantalla("50.00"));

    a.CargaMoneda();
    EXPECT_FALSE(a.CmbMonedaVisible);
    EXPECT_TRUE(a.CmbMoneda.Items.isEmpty());
    Config("UsaMultilesMonedas", "si");
    // The setting changes while the form is open, so the configuration module is reset before the
    // currencies are loaded again.
    ModConfiguracion::ResetModConfiguracion();
    a.CargaMoneda();
    EXPECT_TRUE(a.CmbMonedaVisible);
    EXPECT_TRUE(a.CmbMoneda.Items.isEmpty());
    db->exec("INSERT INTO TA_MONEDAS VALUES (2, 'dolar '), (1, 'Pesos')");
    a.CargaMoneda();
    // Names are trimmed and put in capitals, and they follow the currency code, not the order of
    // insertion or the alphabet.
    EXPECT_EQ(a.CmbMoneda.Items, (QStringList{"PESOS", "DOLAR"}));
    a.CmbMoneda.ListIndex = 1;
    a.CmbMoneda_Click();
    // The code is kept right-aligned in two characters, so 2 becomes " 2"; a comparison with a
    // plain "2" would fail.
    EXPECT_EQ(a.MonedaSeleccionada, " 2");
    EXPECT_EQ(a.CmbMoneda.ListIndex, 1); // the article shown again keeps the chosen currency
    EXPECT_FALSE(a.CambiandoMoneda);
    EXPECT_EQ(a.CmbMonedaToolTip, "Los Precios están expresados en la Moneda seleccionada");
    int k = 'x';
    a.CmbMoneda_KeyPress(k);
    // The key is passed by reference and set to 0, so nothing can be typed into the list.
    EXPECT_EQ(k, 0);
}

// ---- prices sub-tab refresh ---------------------------------------------------------------------------

TEST_F(PreciosEdicion, RefrescoDeLaSolapaConDescuentosDelProveedor)
{
    db->exec("UPDATE VT_PROVEEDORES SET DTO1 = 5, DTO2 = 3, DTO3 = 2 WHERE Codigo = 'P1'");
    db->exec("UPDATE V_MA_ARTICULOS SET PRESENTACION = 'CAJA X 6' WHERE IDARTICULO = 'A1'");
    ArticuloSuper& a = Form();
    a.lblDesc0 = " MARCA ";
    // The refresh copies the supplier's three discounts into the article's fields and disables
    // them, while the cost is locked but not checked for being disabled.
    a.SSTab2_Click(ArticuloSuper::SubPrecios);
    EXPECT_EQ(a.LblDesc1[0], "Cod: A1");
    EXPECT_EQ(a.LblDesc1[1], "EAN: 7790001");
    EXPECT_EQ(a.LblDesc1[3], "(UN) CAJA X 6");
    EXPECT_EQ(a.LblDesc1[4], "MARCA");
    EXPECT_EQ(a.Texto("DTO1"), "5");
    EXPECT_EQ(a.Texto("DTO3"), "2");
    EXPECT_FALSE(a.TxtFields[a.IndiceCampo("DTO2")].Enabled);
    EXPECT_TRUE(a.TxtFields[a.IndiceCampo("costo")].Locked);
    EXPECT_EQ(Fila(a, "MINORISTA"), 1);
    // Not in draft mode: nothing is marked.
    EXPECT_TRUE(a.CamposMarcados.isEmpty());
    EXPECT_TRUE(a.txtToolsTips.isEmpty());
    // An unknown supplier keeps the discounts as they are.
    a.SetTexto("CuentaProveedor", "NADIE");
    a.SetTexto("DTO1", "9");
    // No supplier row is found, so the typed 9 must survive the refresh and not be cleared.
    a.DatosTab1();
    EXPECT_EQ(a.Texto("DTO1"), "9");
}

TEST_F(PreciosEdicion, RefrescoEnBorradorMarcaLasDiferencias)
{
    db->exec("INSERT INTO V_MA_PRECIOS_BORRADOR (IDARTICULO, TIPOLISTA, COSTO, PRECIO1, UTILIDAD, TASAIVA) VALUES "
             "('A1', 'B', 100, 120, 0, 21)");
    db->exec("INSERT INTO V_MA_PRECIOS_BORRADOR (IDARTICULO, TIPOLISTA, IDLISTA, NOMBRE, UTILIDAD, PRECIO4, PRECIO5, PRECIO6, "
             "PRECIO7) VALUES ('A1', 'V', '1', 'MINORISTA', 23.97, 160, 140, 160, 135), "
             "('A1', 'V', '2', 'MAYORISTA', 18, 118, 115, 125, 0)");
    db->exec("UPDATE V_MA_PRECIOS_BORRADOR SET FHOFERTADESDE = '2026-02-01T00:00:00' WHERE IDLISTA = '2'");
    // The same offer date is written to the draft and the current row, so the date must not count
    // as a difference for MAYORISTA.
    db->exec(QStringLiteral("UPDATE V_MA_PRECIOS SET FHOFERTADESDE = '2026-02-01T00:00:00' WHERE ID = %1").arg(IdLista("2")));
    // Set before Form(), because the marks are expected from the first load.
    Articulos::gBorrador = true;
    ArticuloSuper& a = Form();
    EXPECT_EQ(Articulos::gCod, "A1");
    const int precio1 = a.IndiceCampo("PRECIO1");
    EXPECT_EQ(a.CamposMarcados, (QVector<int>{precio1}));
    EXPECT_EQ(a.TxtFields[precio1].ToolTip, EnPantalla("120.00"));
    // The pair is row and column: row 1 is MINORISTA and column 3 is Venta, 160 in the draft
    // against 150 now.
    EXPECT_EQ(a.CeldasMarcadas6, (QVector<QPair<int, int>>{qMakePair(1, 3)}));
    EXPECT_TRUE(a.ImgToolTipsVisible);
    // Each list gets its line, even MAYORISTA, which has no difference and so ends after its name.
    EXPECT_EQ(a.txtToolsTips, "MINORISTA: \tVenta = 160\r\nMAYORISTA: ");
    // A second refresh appends the lines again.
    a.SSTab2_Click(ArticuloSuper::SubPrecios);
    EXPECT_EQ(a.txtToolsTips.count("MINORISTA: "), 2);
    a.ImgToolTips_Click();
    EXPECT_TRUE(a.txtToolsTipsVisible);
}

// ---- price history ------------------------------------------------------------------------------------

TEST_F(PreciosEdicion, HistorialConVariaciones)
{
    // An empty lista makes a change of the article itself, a number one of that price list. The
    // amounts go into the statement unquoted, as numbers.
    auto his = [&](const char* fecha, const char* costo, const char* p1, const char* p4, const char* lista) {
        db->exec(QStringLiteral("INSERT INTO V_MV_PRECIOSHIS (FECHAHORA, IDARTICULO, COSTO, PRECIO1, PRECIO4, USUARIO, IDLISTA) "
                                "VALUES ('%1', 'A1', %2, %3, %4, 'ANA', '%5')")
                     .arg(QLatin1String(fecha), QLatin1String(costo), QLatin1String(p1), QLatin1String(p4),
                          QLatin1String(lista)));
    };
    his("2026-01-01T10:00:00", "100", "150", "0", "");
    his("2026-01-02T10:00:00", "110", "150", "0", "");
    // The list number has a leading blank here and none in the last change; both must be taken as
    // the same list, or the 220 would find no earlier 200.
    his("2026-01-03T10:00:00", "0", "0", "200", " 1");
    his("2026-01-04T10:00:00", "99", "0", "180", "");
    his("2026-01-05T10:00:00", "90", "0", "220", "1");
    ArticuloSuper& a = Form();
    a.CmdPreciosHis_Click();
    const ArticuloSuper::Grilla& h = a.MSFlexGrid1;
    std::cout << Tabla(h, 7).toStdString();
    ASSERT_EQ(h.Rows(), 6);
    EXPECT_EQ(h.TextMatrix(0, 3), "Lista");
    EXPECT_EQ(h.TextMatrix(0, 14), "Lista");
    // The difference is divided by the newer amount: (220 - 200) / 220 = 9.09%. In the same way,
    // 99 after 110 gives 11 / 99 = 11.11%.
    EXPECT_EQ(h.TextMatrix(1, 6), EnPantalla("220.00 (+ 9.09%)")); // against the list's earlier 200, not the article's rows
    EXPECT_TRUE(h.TextMatrix(1, 1).isEmpty());
    EXPECT_EQ(h.TextMatrix(2, 1), EnPantalla("99.00 (- 11.11%)")); // 110 to 99
    EXPECT_TRUE(h.TextMatrix(2, 6).isEmpty());      // an article row shows no list class
    EXPECT_EQ(h.TextMatrix(3, 6), EnPantalla("200.00"));
    EXPECT_EQ(h.TextMatrix(4, 1), EnPantalla("110.00 (+ 9.09%)"));
    EXPECT_EQ(h.TextMatrix(4, 3), EnPantalla("150.00")); // unchanged: no variation
    EXPECT_EQ(h.TextMatrix(5, 1), EnPantalla("100.00")); // the first change
    // It fell from 150 to 0, yet no percentage is shown: with the newer amount as divisor, 0 gives
    // none.
    EXPECT_EQ(h.TextMatrix(2, 3), EnPantalla("0.00"));
    EXPECT_EQ(h.TextMatrix(5, 12), "ANA");
    EXPECT_EQ(a.MSFlexGrid1Anchos.value(0), 20);

    // At most the 500 newest.
    db->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) INSERT INTO V_MV_PRECIOSHIS "
             "(FECHAHORA, IDARTICULO, COSTO, IDLISTA) SELECT '2025-01-01T00:00:00', 'A1', 0, '' FROM n");
    a.CmdPreciosHis_Click();
    // 5 + 500 changes are stored; 500 of them and the title row make 501. The added ones are dated
    // earlier, so the newest change stays in row 1.
    EXPECT_EQ(h.Rows(), 501);
    EXPECT_EQ(h.TextMatrix(1, 1), "");
    EXPECT_EQ(h.TextMatrix(1, 6), EnPantalla("220.00 (+ 9.09%)"));

    // The export's print preview, then the file.
    const QString archivo = temp.filePath("historial.xls");
    // Both answers are queued in the order in which the export asks: preview first, then the file
    // name.
    TestOperator().expectPreview().answerSaveFile(archivo);
    EXPECT_EQ(a.cmdexcelprecios_Click(), archivo);
    EXPECT_TRUE(QFile::exists(archivo));
}

// An amount beyond what money holds shows nothing in its cell; the other cells keep their changes.
TEST_F(PreciosEdicion, HistorialConUnImporteIlegible)
{
    db->exec("INSERT INTO V_MV_PRECIOSHIS (FECHAHORA, IDARTICULO, COSTO, PRECIO1, IDLISTA) VALUES "
             "('2026-01-01T10:00:00', 'A1', 100, 150, ''), ('2026-01-02T10:00:00', 'A1', 110, 1e15, '')");
    ArticuloSuper& a = Form();
    a.CmdPreciosHis_Click();
    const ArticuloSuper::Grilla& h = a.MSFlexGrid1;
    ASSERT_EQ(h.Rows(), 3);
    // The unreadable price in this same row must not cost the row its other variation: 10 / 110 =
    // 9.09%.
    EXPECT_EQ(h.TextMatrix(1, 1), EnPantalla("110.00 (+ 9.09%)"));
    EXPECT_EQ(h.TextMatrix(1, 3), "");
    EXPECT_EQ(h.TextMatrix(2, 1), EnPantalla("100.00"));
    EXPECT_EQ(h.TextMatrix(2, 3), EnPantalla("150.00"));
}

TEST_F(PreciosEdicion, HistorialVacio)
{
    ArticuloSuper& a = Form();
    a.CmdPreciosHis_Click();
    // Without changes the grid keeps its title row and one blank row, and its columns are set up
    // all the same.
    EXPECT_EQ(a.MSFlexGrid1.Rows(), 2);
    EXPECT_EQ(a.MSFlexGrid1.Cols, 15);
    EXPECT_EQ(a.MSFlexGrid1.TextMatrix(0, 0), "Fecha/Hora");
    // The history is empty, so there is no earlier amount to compare with, and the result is an
    // empty text rather than a percentage of 0.
    EXPECT_EQ(a.ObtenerPorcentajeVariacion("A1", "Costo", "9", "0", ""), "");
    EXPECT_EQ(a.ObtenerPorcentajeVariacion("A1", "Costo; DROP", "9", "5", ""), "");
}

} // namespace test_articulo_precios_edicion
