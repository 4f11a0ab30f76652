/*
 * Checks the arithmetic of a quotation's costing by calling Totaliza_Cotizar directly on field
 * texts, without the window's key handling. A table of worked cases drives the first test: each
 * case sets up its settings and prices, fills a fresh form, costs it and compares the captions.
 * Prices come through the static hook SetImporteLista in the two tests that need known figures,
 * and the built-in lookup ImporteListaPropio is tested by itself against the fixture's articles
 * and list. The remaining tests cover the decimal comma and a costing that stops halfway.
 */
#include "CotizarFixture.h"
#include "LocaleOperador.h"

#include <vector>

namespace test_cotizacion {

namespace {

// One worked costing: the field texts, the prices of the item codes, the two settings, and the
// captions expected (label name, text).
struct CasoCosto {
    const char* nombre;
    // Fields left out stay blank in the new form, and the costing takes a blank figure as 0.
    std::vector<std::pair<const char*, const char*>> campos;
    // A code that is not listed here is priced at 0.
    std::vector<std::pair<const char*, double>> precios;
    // Metres that the printing's list price covers: 100 / 100 gives 1 per metre. When it is
    // missing the list price counts per metre as it stands, so 100 stays 100.
    const char* metrosImpresion; // "CotizarCostoImpresionMts", nullptr: missing
    // Extra percentage for the second face: with 10, a first face of 40000 gives a second of
    // 44000. When it is missing both faces cost the same.
    const char* porcCara;        // "cotizarporcentajeimpresion", nullptr: missing
    // Just the captions that matter to the case; a caption left out is not checked.
    std::vector<std::pair<const char*, const char*>> esperado;
};

// The name has an accented letter, so it is converted with fromUtf8 wherever it names a label.
const char* const kImp = "lblImpresión";

// Two quantities carry the figures. Metres are length x bags / 100: 40 x 1000 / 100 = 400. The
// weight is 30 x 40 x 50 x 0.92 / 10000 = 5.52 and does not depend on the bags. With 0 bags, then,
// the items charged by metre cost nothing, while extrusion still costs 5.52 x 0.5 = 2.76.
const std::vector<CasoCosto>& Casos()
{
    // The colour case shows where rounding enters. The material is 5.52 x 2 = 11.04, less 10 % for
    // the colour, 9.936; the colour is 5.52 x 10 % x 3 = 1.656. Their sum 11.592 becomes 11.59,
    // and the surcharge is taken on that rounded figure: 11.59 x 1.10 = 12.749. The profit then
    // goes on top of the surcharged cost: 12.749 x 1.20 = 15.2988.
    static const std::vector<CasoCosto> casos = {
        {"ejemplo: material y una cara de impresion",
         {{"Cot_Bolsas", "1000"}, {"Cot_Ancho", "30"}, {"Cot_Largo", "40"}, {"Cot_Micrones", "50"},
          {"Cot_PesoEsp", "0.92"}, {"Cot_Material", "MAT"}, {"Cot_CodImpresion", "IMP"}},
         {{"MAT", 2}, {"IMP", 100}},
         "100",
         nullptr,
         {{"lblMetros", "400"}, {"lblKilos", "13.8"}, {"lblValMat", "2"}, {"lblValMatT", "11.04"},
          {"lblValColT", "0"}, {"lblMaterial", "11.04"}, {"lblValImp", "1"}, {"lblValImpt", "400"},
          {"lblValCaras", "0"}, {kImp, "400.00"}, {"LblTotOtros", "0"}, {"lblCosto", "411.04"},
          {"LblTotFinal", "411.04"}}},
        {"color: reemplaza su parte del material; recargo y utilidad",
         {{"Cot_Bolsas", "1000"}, {"Cot_Ancho", "30"}, {"Cot_Largo", "40"}, {"Cot_Micrones", "50"},
          {"Cot_PesoEsp", "0.92"}, {"Cot_Material", "MAT"}, {"cot_ColorPor", "10"}, {"Cot_ColorValorKg", "3"},
          {"Cot_PorRecargo", "10"}, {"Cot_porutilidad", "20"}},
         {{"MAT", 2}},
         nullptr,
         nullptr,
         {{"lblValMatT", "9.936"}, {"lblValColT", "1.656"}, {"lblMaterial", "11.59"}, {kImp, "0.00"},
          {"lblCosto", "12.749"}, {"LblTotFinal", "15.2988"}}},
        {"dos caras con 10 %, impresion por metro sin ajuste, otros por cantidad",
         {{"Cot_Bolsas", "1000"}, {"Cot_Largo", "40"}, {"Cot_CodImpresion", "IMP"}, {"Cot_Caras", "2"},
          {"Cot_Otros3", "O3"}, {"Cot_Otros5", "O5"}, {"Cot_Cant5", "2.5"}, {"Cot_Otros6", "O6"}},
         {{"IMP", 100}, {"O3", 50}, {"O5", 3}, {"O6", 4}},
         nullptr,
         "10",
         {{"lblMetros", "400"}, {"lblValImp", "100"}, {"lblValImpt", "40000"}, {"lblValCaras", "44000"},
          {"lblValOtros3", "50"}, {"lblValOtros3t", "20000"}, {kImp, "104000.00"}, {"LblValOtros5", "3"},
          {"LblValOtros5t", "7.5"}, {"LblValOtros6", "4"}, {"LblValOtros6t", "0"}, {"LblTotOtros", "7.5"},
          {"lblMaterial", "0.00"}, {"lblCosto", "104007.5"}, {"LblTotFinal", "104007.5"}}},
        {"dos caras sin porcentaje: la segunda cuesta lo mismo",
         {{"Cot_Bolsas", "10"}, {"Cot_Largo", "100"}, {"Cot_CodImpresion", "IMP"}, {"Cot_Caras", "2"}},
         {{"IMP", 5}},
         nullptr,
         nullptr,
         {{"lblMetros", "10"}, {"lblValImpt", "50"}, {"lblValCaras", "50"}, {kImp, "100.00"}, {"lblCosto", "100"}}},
        {"sin bolsas: sin metros, la impresion no cuesta; extrusion y otros 1 por peso",
         {{"Cot_Bolsas", "0"}, {"Cot_Ancho", "30"}, {"Cot_Largo", "40"}, {"Cot_Micrones", "50"},
          {"Cot_PesoEsp", "0.92"}, {"Cot_Material", "MAT"}, {"Cot_Extrusion", "EXT"}, {"Cot_Otros1", "O1"},
          {"Cot_CodImpresion", "IMP"}, {"Cot_porutilidad", "-5"}},
         {{"MAT", 2}, {"EXT", 0.5}, {"O1", 1.3333}, {"IMP", 100}},
         nullptr,
         nullptr,
         {{"lblMetros", "0"}, {"lblValImpt", "0"}, {"lblValExtt", "2.76"}, {"lblValOtros1t", "7.3598"},
          {"lblMaterial", "21.16"}, {kImp, "0.00"}, {"lblCosto", "21.16"}, {"LblTotFinal", "21.16"}}},
        // Sixteen digits and more: the shares are taken exactly and rounded once (half to even), never
        // through a floating-point figure that keeps fifteen.
        {"importes grandes: recargo y utilidad sin perder cifras",
         {{"Cot_Otros5", "O5"}, {"Cot_Cant5", "1"}, {"Cot_PorRecargo", "12.5"}, {"Cot_porutilidad", "10"}},
         {{"O5", 1234567890123.45}},
         nullptr,
         nullptr,
         {{"LblTotOtros", "1234567890123.45"}, {"lblCosto", "1388888876388.8812"}, {"LblTotFinal", "1527777764027.7693"}}},
        {"todo en blanco",
         {},
         {},
         nullptr,
         nullptr,
         {{"lblMetros", "0"}, {"lblKilos", "0"}, {"lblValMatT", "0"}, {"lblMaterial", "0.00"}, {kImp, "0.00"},
          {"LblTotOtros", "0"}, {"lblCosto", "0"}, {"LblTotFinal", "0"}}},
    };
    return casos;
}

} // namespace

TEST_F(CotizarTest, CostingWorkedCases)
{
    for (const CasoCosto& caso : Casos()) {
        SCOPED_TRACE(caso.nombre);
        // Both the stored rows and the configuration module are cleared, because a case with
        // nullptr must find the setting missing: the first case stores 100 metres and the second
        // expects none.
        db->exec(QStringLiteral("DELETE FROM TA_CONFIGURACION"));
        ModConfiguracion::ResetModConfiguracion();
        ModCfgMasUsadas::gCantidadDecimales = QStringLiteral("2");
        if (caso.metrosImpresion) Config(QStringLiteral("CotizarCostoImpresionMts"), QString::fromUtf8(caso.metrosImpresion));
        if (caso.porcCara) Config(QStringLiteral("cotizarporcentajeimpresion"), QString::fromUtf8(caso.porcCara));
        QMap<QString, double> precios;
        for (const auto& [codigo, p] : caso.precios) precios[QString::fromUtf8(codigo)] = p;
        QStringList pedidos;
        // The hook is shared by the whole class and refers to locals of this pass, so it must not
        // be called after the pass ends. The next pass replaces it and TearDown removes it.
        Cotizacion::SetImporteLista([&](const QString& lista, int& clase, const QString& codigo, QString& fecha,
                                        const QString& moneda) {
            EXPECT_EQ(clase, 0);
            EXPECT_TXT(lista, "1");
            EXPECT_TXT(fecha, "17/12/26");
            EXPECT_TXT(moneda, "1");
            pedidos << codigo;
            // The code is trimmed before the search, so padding does not matter; value() gives 0
            // for a code that is not in the map.
            return Currency::fromDouble(precios.value(codigo.trimmed()));
        });

        Cotizacion c;
        // The blanks around the list code are deliberate: the hook expects "1", so the costing has
        // to trim it.
        c.SetTexto("Cot_Lista", " 1 ");
        c.SetTexto("Cot_Fecha", "17/12/26");
        // SetTexto skips the checks made on entry, which lets a case carry a profit of -5. The
        // costing adds no profit for it: cost and final total are both 21.16.
        for (const auto& [campo, texto] : caso.campos) c.SetTexto(QString::fromUtf8(campo), QString::fromUtf8(texto));
        c.Totaliza_Cotizar();

        EXPECT_EQ(pedidos.size(), 10); // every item priced, blank codes included
        EXPECT_TXT(c.pMonedaOriginal, "1");
        for (const auto& [etiqueta, texto] : caso.esperado)
            EXPECT_NUMERO(c.Caption(QString::fromUtf8(etiqueta)), texto) << etiqueta;
        // The record keeps the unit prices and the section totals in its work fields.
        EXPECT_EQ(c.Texto("Cot_CostoMat"), c.Caption("lblValMat"));
        // Compared as whole texts, so the section totals keep their two decimals ("400.00") while
        // a unit price stays as shown ("1").
        EXPECT_EQ(c.Texto("Cot_CostoMaterial"), c.Caption("lblMaterial"));
        EXPECT_EQ(c.Texto("Cot_CostoImpresion"), c.Caption(QString::fromUtf8(kImp)));
        EXPECT_EQ(c.Texto("Cot_TotalCaras"), c.Caption("lblValCaras"));
        EXPECT_EQ(c.Texto("Cot_Costoimp"), c.Caption("lblValImp"));
        EXPECT_EQ(c.Texto("Cot_CostoOtros5"), c.Caption("LblValOtros5"));
    }
}

// Under the operators' own locale the fields carry a decimal comma (a typed "." becomes one, and a
// stored value is shown with one): the length and the surcharge read with their decimals.
TEST_F(CotizarTest, FieldsWithTheDecimalCommaCostWithTheirDecimals)
{
    LocaleOperador operador;
    // The skip leaves the test body at once, so a workstation without the locale reports no false
    // failure.
    if (!operador.Disponible()) GTEST_SKIP() << "es_AR.UTF-8 is not installed";
    ModCfgMasUsadas::gCantidadDecimales = QStringLiteral("2");
    // Pricing everything but the printing at 0 leaves the final cost as printing plus surcharge.
    Cotizacion::SetImporteLista([](const QString&, int&, const QString& codigo, QString&, const QString&) {
        return Currency::fromInt(codigo.trimmed() == QLatin1String("IMP") ? 100 : 0);
    });
    Cotizacion c;
    c.SetTexto("Cot_Lista", "1");
    c.SetTexto("Cot_Fecha", "17/12/26");
    c.SetTexto("Cot_Bolsas", "1000");
    // Were the text cut at the comma, the metres would come out as 400 instead of 405.
    c.SetTexto("Cot_Largo", "40,5");
    c.SetTexto("Cot_CodImpresion", "IMP");
    c.SetTexto("Cot_PorRecargo", "10,5");
    c.Totaliza_Cotizar();
    // 40.5 x 1000 / 100 metres at 100 each, plus 10.5 %.
    EXPECT_TXT(c.Caption("lblMetros"), "405");
    // Written with the comma and compared literally, unlike EXPECT_NUMERO, so the separator itself
    // is under test.
    EXPECT_TXT(c.Caption(QString::fromUtf8(kImp)), "40500,00");
    EXPECT_TXT(c.Caption("lblCosto"), "44752,5");
}

// The costing sets its captions as it goes and does not undo them when it throws, so a stop leaves
// new and old figures side by side.
TEST_F(CotizarTest, CostingStopsOnAColourValueThatIsNoNumber)
{
    Cotizacion c;
    c.SetTexto("Cot_Material", "MAT");
    c.SetTexto("Cot_Lista", "1");
    // The value per kilo stays blank. That is an error only because a percentage is given; with
    // both blank the colour costs 0.
    c.SetTexto("cot_ColorPor", "10");
    // A marker text that shows whether the costing got as far as this caption.
    c.SetCaption("lblValExt", "viejo");
    EXPECT_THROW(c.Totaliza_Cotizar(), ProgramError);
    EXPECT_TXT(c.Caption("lblKilos"), "0");  // set before the colour line
    EXPECT_TXT(c.Caption("lblValExt"), "viejo"); // after it: untouched
}

// The built-in price of an item: the cost in the list; an article missing from the list at its
// own cost, with a notice; no article at 0, with a notice; a blank code at 0 silently.
TEST_F(CotizarTest, ItemPricesFromTheListAndTheMaster)
{
    // Class and date are variables because the lookup takes them by reference.
    int clase = 0;
    QString fecha = QStringLiteral("17/12/2026");
    EXPECT_EQ(Cotizacion::ImporteListaPropio("1", clase, "MAT", fecha, "1"), Currency::fromInt(2));
    // A blank list also gives the article's own cost, but without the notice that a missing list
    // entry brings.
    EXPECT_EQ(Cotizacion::ImporteListaPropio("", clase, "MAT", fecha, "1"), Currency::fromDouble(1.8));
    EXPECT_TRUE(TestOperator().shown().empty());

    // The answers are queued before the calls, one for each of the two notices expected below.
    TestOperator().answerMsgBox(MsgBoxResult::OK).answerMsgBox(MsgBoxResult::OK);
    Articulo("SOLO", "Solo en el maestro", 7.126);
    // The cost 7.126 comes back with two decimals, as 7.13.
    EXPECT_EQ(Cotizacion::ImporteListaPropio("1", clase, "SOLO", fecha, "1"), Currency::fromDouble(7.13));
    EXPECT_EQ(Cotizacion::ImporteListaPropio("1", clase, "NADA", fecha, "1"), Currency());
    // An ASSERT, since the lines below index into the messages.
    ASSERT_EQ(TestOperator().messages().size(), 2);
    EXPECT_TXT(TestOperator().messages()[0], "El Articulo informado no existe en la lista de precios especificada, se "
                                             "tomaran los precios de la lista base");
    EXPECT_TXT(TestOperator().messages()[1], "El Articulo informado no existe!!!");
    EXPECT_TXT(TestOperator().titles()[1], "Error de Carga!!!");

    QString vacia;
    EXPECT_EQ(Cotizacion::ImporteListaPropio("1", clase, "  ", vacia, "1"), Currency());
    EXPECT_FALSE(vacia.isEmpty()); // a blank date becomes today's
}

} // namespace test_cotizacion
