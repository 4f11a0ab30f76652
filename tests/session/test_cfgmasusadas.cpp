/*
 * Checks how CfgMasUsadas turns the rows of TA_CONFIGURACION, the user's row and the company data
 * hook into module globals. A test typically stores keys with Clave, calls CfgMasUsadas and
 * compares the globals, while Guardado reads the table to see what was written back. Several tests
 * load more than once, so a later load has to replace what an earlier one left in the globals.
 */
#include "CfgTestFixture.h"

namespace test_cfgmasusadas {

using namespace ModCfgMasUsadas;

namespace {

class MasUsadas : public CfgTest {
protected:
    void SetUp() override
    {
        // Has to come first: it opens the database and resets the module values, so anything set
        // before it could be lost.
        CfgTest::SetUp();
        // What the start-up leaves before the values are loaded.
        gColorFondo = ColorBlanco;
        gColorLetra = 0;
        ModGlobal::gUsuarioSistema = "ANA";
    }
    // Adds a row and does not replace one, so a test that reuses a key clears the table or runs an
    // UPDATE first. Quotes in valor are doubled to keep the SQL literal whole; clave goes in as
    // given. Both texts pass through one arg call, so a percent sign and digit inside them are not
    // taken as a placeholder.
    void Clave(const QString& clave, const QString& valor)
    {
        db->exec(QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', '%1', '%2')")
                     .arg(clave, QString(valor).replace("'", "''")));
    }
    // Reads the table, not the globals, which tells a stored default from one used for the session
    // only. The tests count on CLAVE matching in any letter case: one stores CFondo and reads
    // CFONDO.
    QString Guardado(const QString& clave)
    {
        return db->scalar(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = '%1'").arg(clave)).toString();
    }
    // Ends in a slash because the expected task file path is this text followed directly by the
    // file name.
    const QString carpeta = QStringLiteral("/opt/tarvel/");
};

} // namespace

TEST_F(MasUsadas, EveryKeyAbsentGivesTheDefaults)
{
    CfgMasUsadas(carpeta);

    EXPECT_EQ(ModConfiguracion::gTablaConfiguracion, "ta_configuracion");
    EXPECT_FALSE(gMostrarStockEnConsultas);
    EXPECT_EQ(gTituloClientes, "");
    EXPECT_EQ(gTituloProveedores, "");
    EXPECT_EQ(gArchivoTareasDoc, "/opt/tarvel/KXDOCTareas.qkz");
    EXPECT_FALSE(gExigeClaveConsultaLike);
    EXPECT_FALSE(gUsaConsultaLike);
    EXPECT_EQ(gCantidadDecimales, " "); // taken as read: a missing key is one blank
    EXPECT_FALSE(ModGlobal::gConfidencialidad);
    EXPECT_FALSE(gUsaMultiplesMonedas);
    EXPECT_FALSE(gUsaFacturaProforma);
    EXPECT_FALSE(gUsaCCosto);
    EXPECT_FALSE(gUsaStockUdKg);
    // Unit codes are four characters wide, filled with blanks on the left.
    EXPECT_EQ(gUNegocio, "   1");
    EXPECT_EQ(gUnidadM3, "");
    EXPECT_EQ(gUnidadBL, "");
    EXPECT_EQ(gUnidadKG, "");
    EXPECT_EQ(gPeriodo, 0);
    EXPECT_FALSE(gRazonSocialPorUneg);
    EXPECT_FALSE(gValidaCodigoBarra);
    // True with its key missing, unlike gMaderera, although NO turns both of them off.
    EXPECT_TRUE(gModuloOrdenDeTrabajo);
    EXPECT_FALSE(gVModificaCPrecio);
    EXPECT_FALSE(gCModificaCPrecio);
    EXPECT_FALSE(gMaderera);
    for (const QString* t : {&gMadTiras, &gMadP2, &gMadML, &gMadM2, &gMadHojas, &gMadMLP2, &gMadM2P2, &gMadMLM2,
                             &gCuentaCtroDist})
        EXPECT_EQ(*t, "");
    EXPECT_TRUE(gMaxDto.isZero());
    EXPECT_TRUE(gMaxDtoProforma.isZero());
    EXPECT_FALSE(gPideClaveStockNeg);
    EXPECT_FALSE(gPideClaveMarkUpBase);
    EXPECT_FALSE(gPideClaveLimiteCredito);
    EXPECT_FALSE(gBloqueoActivo);
    EXPECT_FALSE(gUtilizarFechaDia);
    EXPECT_FALSE(gAsignaLoteIng);
    EXPECT_FALSE(gAsignaLoteIngOP);
    EXPECT_EQ(gCondIvaEmpresa, 1);
    EXPECT_EQ(gTopDefault, "1000");
    // Both colours missing read alike: the pair is stored and used.
    EXPECT_EQ(gColorFondo, ColorCelesteClaro);
    EXPECT_EQ(gColorLetra, 0);
    // The stored text is the decimal form of the background just checked in gColorFondo.
    EXPECT_EQ(Guardado("CFONDO"), "16774118");
    EXPECT_EQ(Guardado("CLETRA"), "0");
    EXPECT_TRUE(TestOperator().shown().empty());
}

TEST_F(MasUsadas, EveryKeySetGivesItsValue)
{
    // Letter case and outer blanks are part of what is tested: "si" and " SI " must both load as
    // true, and "  Socios  " as "Socios".
    const std::pair<const char*, const char*> claves[] = {
        {"MostrarStockenConsultas", "si"}, {"TituloClientes", "  Socios  "}, {"TituloProveedores", " Fabricas "},
        {"EXIGECLAVECONSULTALIKEARTICULOS", "SI"}, {"UsaConsultaLike", "Si"}, {"CantidadDecimales", "3"},
        {"SS_CONFIDENCIALIDAD", "SI"}, {"CantidadDecimalesVentas", "4"}, {"UsaMultilesMonedas", "SI"},
        {"UsaFacturaProforma", "SI"}, {"USACCOSTO", "SI"}, {"USA_STK_STOCK_UDKG", "SI"},
        {"UNIDADDEMEDIDA_M3", " M3 "}, {"UNIDADDEMEDIDA_BL", "BL"}, {"UNIDADDEMEDIDA_KG", " KG"},
        {"PERIODO", "2024.5"}, {"RazonSocialPorUneg", " SI "}, {"VALIDACODIGOBARRA", " si "},
        {"CFondo", "255"}, {"CLetra", "65280"}, {"ModuloOrdenDeTrabajo", "NO"}, {"V_ModificaCPrecio", "SI"},
        {"C_ModificaCPrecio", "NO"}, {"MADERERA", "X"}, {"MAD_TIRAS", " T "}, {"MAD_P2", "P2"}, {"MAD_ML", "ML"},
        {"MAD_M2", "M2"}, {"MAD_HOJAS", "HJ"}, {"MAD_ML_P2", "MLP2"}, {"MAD_M2_P2", "M2P2"}, {"MAD_ML_M2", "MLM2"},
        {"CuentaCtroDist", " 1.1.01 "}, {"MaxDto", "12.5"}, {"MaxDtoProforma", "7"}, {"PideClave_StockNeg", "SI"},
        {"PideClave_MarkUpBase", "no"}, {"PideClave_LimiteCredito", "S"}, {"SS_BloqueoActivo", "SI"},
        {"UTILIZARFECHADIA", "SI"}, {"AsignacionAutomaticaDeLoteING", "SI"},
        {"AsignacionAutomaticaDeLoteINGOP", "SI"}, {"CONDIVAEMPRESA", "3"}, {"CONDIVA", "5"}, {"Top_Default", "250"},
    };
    for (const auto& [k, v] : claves) Clave(k, v);

    CfgMasUsadas(carpeta);

    EXPECT_TRUE(gMostrarStockEnConsultas);
    EXPECT_EQ(gTituloClientes, "Socios");
    EXPECT_EQ(gTituloProveedores, "Fabricas");
    EXPECT_TRUE(gExigeClaveConsultaLike);
    EXPECT_TRUE(gUsaConsultaLike);
    EXPECT_EQ(gCantidadDecimales, "3"); // not a sales program: the sales decimals do not count
    EXPECT_TRUE(ModGlobal::gConfidencialidad);
    EXPECT_TRUE(gUsaMultiplesMonedas);
    EXPECT_TRUE(gUsaFacturaProforma); // ANA has no user row: the setting stands
    EXPECT_TRUE(gUsaCCosto);
    EXPECT_TRUE(gUsaStockUdKg);
    EXPECT_EQ(gUnidadM3, "M3");
    EXPECT_EQ(gUnidadBL, "BL");
    EXPECT_EQ(gUnidadKG, "KG");
    EXPECT_EQ(gPeriodo, 2024); // 2024.5 rounds to even
    EXPECT_TRUE(gRazonSocialPorUneg);
    EXPECT_TRUE(gValidaCodigoBarra);
    EXPECT_EQ(gColorFondo, 255);
    EXPECT_EQ(gColorLetra, 65280);
    EXPECT_FALSE(gModuloOrdenDeTrabajo);
    EXPECT_TRUE(gVModificaCPrecio);
    EXPECT_FALSE(gCModificaCPrecio);
    EXPECT_TRUE(gMaderera);
    EXPECT_EQ(gMadTiras, "T");
    EXPECT_EQ(gMadP2, "P2");
    EXPECT_EQ(gMadML, "ML");
    EXPECT_EQ(gMadM2, "M2");
    EXPECT_EQ(gMadHojas, "HJ");
    EXPECT_EQ(gMadMLP2, "MLP2");
    EXPECT_EQ(gMadM2P2, "M2P2");
    EXPECT_EQ(gMadMLM2, "MLM2");
    EXPECT_EQ(gCuentaCtroDist, "1.1.01");
    EXPECT_EQ(gMaxDto, Currency::fromString("12.5"));
    EXPECT_EQ(gMaxDtoProforma, Currency::fromInt(7));
    EXPECT_TRUE(gPideClaveStockNeg);
    EXPECT_FALSE(gPideClaveMarkUpBase);
    // The value here is "S", not "SI", and it still sets the flag, while "no" leaves
    // gPideClaveMarkUpBase off.
    EXPECT_TRUE(gPideClaveLimiteCredito);
    EXPECT_TRUE(gBloqueoActivo);
    EXPECT_TRUE(gUtilizarFechaDia);
    EXPECT_TRUE(gAsignaLoteIng);
    EXPECT_TRUE(gAsignaLoteIngOP);
    // CONDIVAEMPRESA holds 3 and wins over the 5 in CONDIVA.
    EXPECT_EQ(gCondIvaEmpresa, 3);
    EXPECT_EQ(gTopDefault, "250");
    EXPECT_EQ(gUNegocio, "   1");
    EXPECT_EQ(Guardado("CFONDO"), "255"); // nothing rewritten
    EXPECT_TRUE(TestOperator().shown().empty());
}

TEST_F(MasUsadas, FlagConversions)
{
    struct Caso {
        const char* valor;
        bool maderera;   // set unless NO
        bool ordenTrabajo; // not NO
        bool codigoBarra; // blank is False, else trimmed is SI
    };
    // The three flags read the same text differently. "X" sets the first two but not the bar code
    // flag, which needs SI; an empty value sets only gModuloOrdenDeTrabajo.
    const Caso casos[] = {
        {"no", false, false, false}, {"X", true, true, false},   {" si ", true, true, true},
        {" NO ", false, false, false}, {"", false, true, false}, // values come trimmed from the null-safe helper
    };
    for (const auto& c : casos) {
        // Clave only inserts, so without this the second case would find two rows for each key.
        db->exec("DELETE FROM TA_CONFIGURACION");
        Clave("MADERERA", c.valor);
        Clave("ModuloOrdenDeTrabajo", c.valor);
        Clave("VALIDACODIGOBARRA", c.valor);
        CfgMasUsadas(carpeta);
        EXPECT_EQ(gMaderera, c.maderera) << c.valor;
        EXPECT_EQ(gModuloOrdenDeTrabajo, c.ordenTrabajo) << c.valor;
        EXPECT_EQ(gValidaCodigoBarra, c.codigoBarra) << c.valor;
    }
}

TEST_F(MasUsadas, ColourRules)
{
    // Background missing, letters red: cream for the session, nothing stored.
    Clave("CLetra", "255");
    // One colour key present is enough to keep the default pair from being stored; only the
    // background is filled in.
    CfgMasUsadas(carpeta);
    EXPECT_EQ(gColorFondo, ColorCremaClaro);
    EXPECT_EQ(gColorLetra, 255);
    EXPECT_EQ(db->count("TA_CONFIGURACION", "CLAVE = 'CFONDO'"), 0);

    // Cyan becomes the light blue, unstored.
    db->exec("DELETE FROM TA_CONFIGURACION");
    Clave("CFondo", "16776960");
    Clave("CLetra", "0");
    CfgMasUsadas(carpeta);
    EXPECT_EQ(gColorFondo, ColorCelesteClaro);
    // The replacement touches the global only; the row keeps the cyan.
    EXPECT_EQ(Guardado("CFondo"), "16776960");
}

TEST_F(MasUsadas, SalesProgramsTakeTheSalesDecimals)
{
    Clave("CantidadDecimales", "2");
    Clave("CantidadDecimalesVentas", "3");
    // The program name decides whether the sales key counts: it does for Gastrel and not for
    // Tarvel.
    ModGlobal::SetNombreEjecutable("Gastrel");
    CfgMasUsadas(carpeta);
    EXPECT_EQ(gCantidadDecimales, "3");
    // A sales value of 0 counts as not set, so the result falls back to the general 2.
    db->exec("UPDATE TA_CONFIGURACION SET VALOR = '0' WHERE CLAVE = 'CantidadDecimalesVentas'");
    CfgMasUsadas(carpeta);
    EXPECT_EQ(gCantidadDecimales, "2");
    ModGlobal::SetNombreEjecutable("Tarvel");
    // Back to 3, so that the 2 expected below can come only from the program name and not from the
    // 0 rule.
    db->exec("UPDATE TA_CONFIGURACION SET VALOR = '3' WHERE CLAVE = 'CantidadDecimalesVentas'");
    CfgMasUsadas(carpeta);
    EXPECT_EQ(gCantidadDecimales, "2");
}

TEST_F(MasUsadas, VatConditionFallsBackAndTheCompanyDataHaveTheLastWord)
{
    // The 0 counts as not set, so the 4 in CONDIVA is used.
    Clave("CONDIVAEMPRESA", "0");
    Clave("CONDIVA", "4");
    CfgMasUsadas(carpeta);
    EXPECT_EQ(gCondIvaEmpresa, 4);

    QString unidad;
    // The hook writes to the local unidad by reference, so it must not stay installed after the
    // test returns. The hook it replaces is kept in anterior and put back at the end.
    auto anterior = SetDatosEmpresaHook([&](const QString& u) {
        unidad = u;
        return QStringLiteral("6");
    });
    CfgMasUsadas(carpeta);
    // The hook receives the unit code in its four character form, and its "6" then overrides the
    // configured 4.
    EXPECT_EQ(unidad, "   1");
    EXPECT_EQ(gCondIvaEmpresa, 6);
    // A VAT condition text that is no number leaves the configured one.
    SetDatosEmpresaHook([](const QString&) { return QStringLiteral("Responsable"); });
    CfgMasUsadas(carpeta);
    EXPECT_EQ(gCondIvaEmpresa, 4);
    SetDatosEmpresaHook(anterior);
}

TEST_F(MasUsadas, UserValues)
{
    db->exec("INSERT INTO TA_USUARIOS (Nombre, UNegocio, verproforma, CLASEPUSA) VALUES ('D''ANA', '   2', 0, ' 1,2,3 ')");
    // Differs from the stored D'ANA in letter case and contains a quote, so the user lookup has to
    // cope with both.
    ModGlobal::gUsuarioSistema = "d'ana";
    Clave("UsaFacturaProforma", "SI");
    CfgMasUsadas(carpeta);
    EXPECT_EQ(gUNegocio, "   2"); // the stored width-4 form of the code
    // The user's verproforma of 0 overrides the SI in the configuration.
    EXPECT_FALSE(gUsaFacturaProforma);
    // Commas and outer blanks are dropped: " 1,2,3 " becomes "123".
    EXPECT_EQ(gClasesPrecioUsuario, "123");
}

TEST_F(MasUsadas, ClosedConnectionLeavesTheStartValues)
{
    // The main object released and re-created unconnected (quiet, so its own boxes stay away).
    ModGlobal::LiberaDB();
    // Set after LiberaDB because the flag must be on the new object that gDB returns, not on the
    // released one.
    ModGlobal::gDB().SinMensajes = true;
    CfgMasUsadas(carpeta);
    EXPECT_FALSE(gMaderera);
    EXPECT_TRUE(gModuloOrdenDeTrabajo);
    // Empty here, whereas a missing key read over an open connection gives one blank.
    EXPECT_EQ(gCantidadDecimales, "");
    EXPECT_EQ(gUNegocio, "   1");
    EXPECT_EQ(gCondIvaEmpresa, 1);
    EXPECT_EQ(gTopDefault, "1000");
    // Not the ColorBlanco left by SetUp: with nothing readable, the background is the same as when
    // both colour keys are missing.
    EXPECT_EQ(gColorFondo, ColorCelesteClaro);
}

} // namespace test_cfgmasusadas
