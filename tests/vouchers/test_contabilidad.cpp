/*
 * Runs the accounting routines against a test database: account-plan and product-family levels,
 * chequebooks and cheques, bank accounts, withholding accounts and the printing of entries. The
 * tests share one pattern: they write configuration keys and table rows, call a routine, then
 * compare its return value, its output arguments, the global level structures or the messages
 * shown to the operator. Configuration must be in place before a loader runs, and it is reset
 * whenever keys change after an earlier read. Message boxes are answered in advance, and their
 * texts are then checked by position, so an unexpected box shifts the later checks.
 */
#include <gtest/gtest.h>

#include "Operator.h"
#include "VouchersFixture.h"

namespace test_contabilidad {

using namespace ModContabilidad;

namespace {

class ContabilidadTest : public VouchersDbTest {
protected:
    // Writes the six level widths in order, from chapter down to sub-account. A list shorter than
    // six gives empty text for the missing positions, because QStringList::value returns a default
    // instead of failing.
    void PlanDeCuentas(const QStringList& digitos)
    {
        const char* claves[6] = {"Digitos_Capitulo", "Digitos_SubCapitulo", "Digitos_Rubro",
                                 "Digitos_SubRubro", "Digitos_Cuenta", "Digitos_SubCuenta"};
        for (int i = 0; i < 6; ++i) Config(claves[i], digitos.value(i));
    }
};

TEST_F(ContabilidadTest, NivelesDelPlanDeCuentas)
{
    struct Caso {
        QStringList digitos;
        // Running sums of the widths, so each entry is the code length at which that level ends:
        // 1, 1, 2, 2, 3, 3 gives 1, 2, 4, 6, 9, 12. In the decimal case 2.6 becomes 3, then 3 +
        // 1.4 = 4.4 becomes 4.
        std::array<int, 6> fines;
        int total;
    } casos[] = {
        {{"1", "1", "2", "2", "3", "3"}, {1, 2, 4, 6, 9, 12}, 12},
        {{"1", "2", "0", "2", "", "x"}, {1, 3, 3, 5, 5, 5}, 5},   // missing and non-numeric keys are 0 digits
        {{"2.6", "1.4", "1", "1", "1", "1"}, {3, 4, 5, 6, 7, 8}, 8}, // rounded after each addition
        {{"-2", "3", "0", "0", "0", "0"}, {0, 3, 3, 3, 3, 3}, 3},    // a negative width counts as no digits
    };
    for (const Caso& c : casos) {
        // Both the rows and the module's state go before each case; otherwise keys of the previous
        // case could still be read.
        db->exec("DELETE FROM TA_CONFIGURACION");
        ModConfiguracion::ResetModConfiguracion();
        PlanDeCuentas(c.digitos);
        CargaDigitosPlanCuentas();
        CargaDigitosPlanCuentas2();
        EXPECT_EQ(NivelesPlanCuentas.Fin, c.fines) << c.digitos.join(",").toStdString();
        EXPECT_EQ(NivelesPlanCuentas.Total, c.total);
    }
    // These two checks rely on the last case of the loop still being loaded: widths -2 and 3 leave
    // 3 digits in all.
    EXPECT_EQ(NivelesPlanCuentas.Digitos[1], 3);
    EXPECT_EQ(NivelesPlanCuentas.TotalDigitos, 3);
    db->exec("DELETE FROM TA_CONFIGURACION");
    ModConfiguracion::ResetModConfiguracion();
    PlanDeCuentas({"2.6", "1", "1", "1", "1", "1"});
    // Only the first loader runs here, so Digitos and TotalDigitos must come from it: 2.6 rounds
    // to 3, and five levels of 1 bring the total to 8.
    CargaDigitosPlanCuentas();
    EXPECT_EQ(NivelesPlanCuentas.Digitos[0], 3);
    EXPECT_EQ(NivelesPlanCuentas.TotalDigitos, 8);
}

TEST_F(ContabilidadTest, FamiliaPadre)
{
    // Nothing configured: every end is 0 and no code has a parent.
    CargaNivelesFamilia2();
    EXPECT_EQ(ObtieneFamiliaPadre(QString()), "");
    EXPECT_EQ(ObtieneFamiliaPadre("12"), "");

    Config("FLIA_NIVEL1", "2");
    Config("FLIA_NIVEL2", "2");
    Config("FLIA_NIVEL3", "3");
    ModConfiguracion::ResetModConfiguracion();
    CargaNivelesFamilia();
    CargaNivelesFamilia2();
    // Widths 2, 2 and 3 end at 2, 4 and 7; the three levels without a key add nothing and repeat
    // 7.
    EXPECT_EQ(NivelesFamilia.Fin, (std::array<int, 6>{2, 4, 7, 7, 7, 7}));
    EXPECT_EQ(NivelesFamilia.TotalDigitos, 7);
    // A code has a parent only when its length is exactly a level end, and the parent is the code
    // cut at the previous end. Length 7 is cut to 4 and 4 to 2; length 2 is the top level, while 5
    // and 9 match no end.
    const char* casos[][2] = {{"1234567", "1234"}, {"1234", "12"}, {"12", ""}, {"12345", ""}, {"123456789", ""}};
    for (auto& c : casos) EXPECT_EQ(ObtieneFamiliaPadre(QString(c[0])), c[1]) << c[0];
    // A walk up the parents always ends.
    QString f = "1234567";
    int pasos = 0;
    // The limit of 10 turns an endless walk into a failed check instead of a hang. The expected
    // path is 1234567, 1234, 12, empty: three steps.
    while (!f.isEmpty() && pasos < 10) { f = ObtieneFamiliaPadre(f); ++pasos; }
    EXPECT_EQ(pasos, 3);
}

TEST_F(ContabilidadTest, ChequerasYCheques)
{
    // The bank is stored padded to four characters while the calls pass a bare "7". Series A has a
    // gap from 51 to 100, which is where the rejected number 75 falls.
    db->exec("INSERT INTO V_TA_CTRL_CHEQUERAS (IdBanco, Serie, Numero_Desde, Numero_Hasta, CuentaBanco, CuentaBancoDiferido) "
             "VALUES ('   7', 'A', 1, 50, '111201007', '111202007'), ('   7', 'A', 101, 150, '111201007', '111202007'), "
             "('   7', 'B', 200, 300, '111201007', '111202007')");
    // Numbers 1 and 150 are the outer limits of the two A ranges, so both ends count as inside.
    EXPECT_TRUE(ValidaChequera("7", "A", 1, true));
    EXPECT_TRUE(ValidaChequera("7", "A", 150, true));
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    EXPECT_FALSE(ValidaChequera("7", "A", 75, true));
    EXPECT_EQ(TestOperator().messages().value(0), "Rangos Habilitados: \r\nSerie: A Desde: 101 Hasta: 150");
    EXPECT_EQ(TestOperator().titles().value(0), "Atencion!");
    EXPECT_FALSE(ValidaChequera("7", "A", 75, false)); // no message without Avisar
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    EXPECT_FALSE(ValidaChequera("7", "C", 10, false)); // no chequebook of the series: the list, whatever Avisar says
    // Reading index 1 also proves that the silent call above showed nothing. The list runs by
    // series and then by starting number, both descending.
    EXPECT_EQ(TestOperator().messages().value(1), "Chequeras Habilitadas:\r\nSerie: B Desde: 200 Hasta: 300\r\n"
                                                  "Serie: A Desde: 101 Hasta: 150\r\nSerie: A Desde: 1 Hasta: 50\r\n");
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    EXPECT_FALSE(ValidaChequera("9", "A", 10, false));
    EXPECT_EQ(TestOperator().messages().value(2), "No hay Chequeras Habilitadas ");

    db->exec("INSERT INTO V_MV_CHEQUES (IdBanco, NroComprobanteBancario, CUENTA, Importe, Propio, EnCartera) VALUES "
             "('   7', 'A-10', '', 300, 0, 1), ('   7', 'A-10', '', 500, 0, 1), ('   7', 'A-11', '111201007', 80, 1, 0)");
    RecordsetPtr rs;
    // A zero amount does not filter, so the first of the two cheques numbered A-10 is returned; a
    // non-zero amount selects between them.
    EXPECT_TRUE(ExisteChequeEnCartera("7", " A-10 ", rs, Currency()));
    EXPECT_EQ(Currency::fromVariant(rs->field("Importe")), Currency::fromInt(300));
    EXPECT_TRUE(ExisteChequeEnCartera("7", "A-10", rs, Currency::fromInt(500)));
    EXPECT_EQ(Currency::fromVariant(rs->field("Importe")), Currency::fromInt(500));
    EXPECT_TRUE(ExisteChequeEnCartera("7", "A-10", rs, Currency::fromInt(700)));
    EXPECT_EQ(Currency::fromVariant(rs->field("Importe")), Currency::fromInt(300)); // back on the first
    EXPECT_FALSE(ExisteChequeEnCartera("7", "A-11", rs, Currency()));              // an own cheque is not in the portfolio
    EXPECT_TRUE(ExisteChequeFirmado(" 111201007 ", "A-11"));
    EXPECT_FALSE(ExisteChequeFirmado("111201007", "A-12"));
}

TEST_F(ContabilidadTest, CuentasDeBancos)
{
    PlanDeCuentas({"1", "1", "2", "2", "3", "3"});
    Config("TituloBancos", "111201");
    Config("TITULOBANCOSDIFERIDO", "111202");
    // No chequebook for bank 7: the title followed by the bank number filled to 3 digits.
    EXPECT_EQ(ObtieneCuentasDeBanco("7", false, false), "111201007");
    EXPECT_EQ(ObtieneCuentasDeBanco("7", true, false), "111202007");
    EXPECT_EQ(ObtieneCuentasDeBanco("111201099", false, true), ""); // an account no chequebook names
    db->exec("INSERT INTO V_TA_CTRL_CHEQUERAS (IdBanco, Serie, Numero_Desde, Numero_Hasta, CuentaBanco, CuentaBancoDiferido) "
             "VALUES ('   8', 'A', 1, 50, '111201555', '111202555')");
    // The account named in the chequebook wins over the composed one, which would have been
    // 111201008.
    EXPECT_EQ(ObtieneCuentasDeBanco("8", false, false), "111201555");
    EXPECT_EQ(ObtieneCuentasDeBanco("8", true, false), "111202555");
    EXPECT_EQ(ObtieneCuentasDeBanco("111202555", false, false), "111202555");
    EXPECT_EQ(ObtieneBancoDeCuenta("111202555"), "8");
    EXPECT_EQ(ObtieneBancoDeCuenta("111201777"), "111201777");
    EXPECT_EQ(ObtieneBancoDeCuenta("12"), "12"); // shorter than the bank number: not looked up
    EXPECT_TRUE(TestOperator().messages().isEmpty());

    // A title of a full account matches no level: the incoherence message and width 0.
    db->exec("UPDATE TA_CONFIGURACION SET VALOR = '111201000001' WHERE CLAVE = 'TituloBancos'");
    // The row was changed by direct SQL, so the reset is needed before the new title is read.
    ModConfiguracion::ResetModConfiguracion();
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    EXPECT_EQ(ObtieneCuentasDeBanco("7", false, false), "111201000001");
    EXPECT_EQ(TestOperator().messages().value(0),
              "Incoherencia en la configuracion del Total de Digitos del Plan de Cuentas!, detectado al intentar asignar "
              "la cuenta Banco");
    EXPECT_EQ(TestOperator().titles().value(0), "Atencion");
}

TEST_F(ContabilidadTest, CuentasDeRetencionYDescuento)
{
    // The outputs start as "x" so that an account left unwritten cannot pass for an empty one.
    QString iva = "x", ib = "x", gan = "x", dto = "x";
    Config("CuentaDesCuentosObtenidos", "52001");
    CuentaIVADF(iva, ib, gan, dto, true); // no row: three empty accounts and the discounts obtained
    EXPECT_EQ(iva + "|" + ib + "|" + gan + "|" + dto, "|||52001");

    // The last argument of CuentaIVADF chooses the CB_ columns when true and the PG_ columns when
    // false; an empty or NULL value there falls back to the CFI_ column for the three
    // withholdings, and to a configuration key for the discount.
    db->exec("INSERT INTO TA_CUENTASIVA (CFI_RETPERC, CFI_RETIBTOS, CFI_RETIGAN, CB_RETIVA, CB_RETIB, CB_RETGAN, CB_DESCUENTO, "
             "PG_RETIVA, PG_RETIB, PG_RETGAN, PG_DESCUENTO) VALUES "
             "('21001', '21002', '', ' 11001 ', '', '11003', '', '', '21102', NULL, '')");
    CuentaIVADF(iva, ib, gan, dto, true);
    EXPECT_EQ(iva, "11001");
    EXPECT_EQ(ib, "21002"); // receipt column empty: the shared one
    EXPECT_EQ(gan, "11003");
    EXPECT_EQ(dto, " ");    // no CuentaDesCuentosOtorgados key: one blank, as read
    CuentaIVADF(iva, ib, gan, dto, false);
    EXPECT_EQ(iva, "21001");
    EXPECT_EQ(ib, "21102");
    EXPECT_EQ(gan, "");     // both empty
    EXPECT_EQ(dto, "52001");
}

TEST_F(ContabilidadTest, ImpresionDeAsiento)
{
    std::vector<PedidoReporte> pedidos;
    // The callback holds a reference to the local vector, so it is replaced by an empty one before
    // the test ends.
    SetImpresorReportes([&](const PedidoReporte& p) { pedidos.push_back(p); });
    Config("NOMBRE", "O'Brien SA");
    ModGlobal::gCadenaODBC = "DSN=prueba";
    ImprimeAsiento("FC", "0001", "00000123", "A", "7", "15", 0, false, true, false);
    // A non-zero period adds the year, month and entry number to the filter; with 0, as in the
    // first call, the month and entry passed are ignored. The padded type and entry number come
    // out trimmed.
    ImprimeAsiento("FC ", "0001", "00000123", "A", "7", " 15 ", 2024, false, false, true);
    ImprimeAsiento("FC", "0001", "00000123", "A", "7", "15", 0, true, true, true);
    SetImpresorReportes({});
    // Stops the test if a request is absent, since the checks below index the vector directly.
    ASSERT_EQ(pedidos.size(), 3u);
    EXPECT_EQ(pedidos[0].Seleccion, "{MV_ASIENTOS.TC} = 'FC' AND {MV_ASIENTOS.SUCURSAL} = '0001' AND "
                                    "{MV_ASIENTOS.NUMERO} = '00000123' AND {MV_ASIENTOS.LETRA} = 'A'");
    EXPECT_EQ(pedidos[0].Reporte, "Asientos");
    EXPECT_EQ(pedidos[0].Destino, PedidoReporte::DestinoPantalla);
    EXPECT_TRUE(pedidos[0].OpcionImpresion);
    // The apostrophe in the company name is doubled so that it does not close the quoted formula
    // text.
    EXPECT_EQ(pedidos[0].TextosFormula, (QStringList{"EMPRESA = 'O''Brien SA'", "ENQUEMONEDA = '1'"}));
    EXPECT_EQ(pedidos[0].CadenaODBC, "DSN=prueba");
    EXPECT_EQ(pedidos[0].OpcionFinal, 10);
    EXPECT_EQ(pedidos[1].Seleccion, "{MV_ASIENTOS.PERIODO} = '2024' AND {MV_ASIENTOS.TC} = 'FC' AND "
                                    "{MV_ASIENTOS.SUCURSAL} = '0001' AND {MV_ASIENTOS.NUMERO} = '00000123' AND "
                                    "{MV_ASIENTOS.LETRA} = 'A' AND {MV_ASIENTOS.MES_OPERATIVO} = 7 AND "
                                    "{MV_ASIENTOS.NUMERO ASIENTO} = 15");
    EXPECT_EQ(pedidos[1].Reporte, "Asientos_80mm");
    EXPECT_EQ(pedidos[1].Destino, PedidoReporte::DestinoImpresora);
    EXPECT_EQ(pedidos[2].Reporte, "AsientoCCosto"); // cost centres ignore the 80 mm choice
    EXPECT_EQ(pedidos[2].SubReportes, (QStringList{"AsientoSueldosCC", "", ""}));
    EXPECT_EQ(pedidos[0].SubReportes, (QStringList{"", "", ""}));
}

} // namespace

} // namespace test_contabilidad
