/*
 * Runs ModRecibos::GeneraAuxiliarRecibo_PagoCobranza against a seeded database and compares what
 * it leaves behind: the print rows in AUX_MV_CPTE, the parameter strings appended to the caller's
 * list, and the totals read through UltimosTotales. The fixture seeds one complete receipt anew
 * for each test; the tests then add vouchers, applications and entry lines of their own before
 * calling the generator. UltimosTotales takes no receipt key, so it must be read after the call it
 * should describe and before the next one. Rows are compared as text joined with '|', so column
 * order and NULL markers are part of the expectations.
 */
#include "EnPantalla.h"
#include "ImpresionFixture.h"
#include "receipt/ModRecibos.h"

namespace test_recibo {

namespace {

// A receipt CB 0002-00000001 X applying invoice FC 0001-00000012 A; its entry: the customer's
// line, cash, a cheque and a VAT retention.
class ReciboTest : public ImpresionTest {
protected:
    // The seeded entry balances: 1500 credited to the customer against debits of 1000 cash, 400
    // cheque and 100 retention. Changing one amount shifts totals asserted further down, such as
    // the 1400 of payment means.
    void SetUp() override
    {
        ImpresionTest::SetUp();
        Config("IncluirCuitLibrador", "si");
        // The first element must be spelled std::tuple so the type of the list can be deduced; the
        // braced ones after it convert to that type. The third value, MedioDePago, sets the
        // accounts apart: the one marked RI is later recognised as a VAT retention, the one marked
        // EF is not.
        for (auto [c, d, m] : {std::tuple{"C1", "Cliente Uno", ""}, {"1.1", "Caja pesos", "EF"}, {"1.2", "Valores", "CH"},
                               {"2.1", "Ret IVA", "RI"}})
            db->exec(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, MedioDePago) VALUES ('%1','%2','%3')").arg(c, d, m));
        db->exec("INSERT INTO V_TA_BANCOS (IDBANCO, DESCRIPCION) VALUES ('7', 'Banco Siete')");
        // IDCOMPROBANTE joins branch, number and letter: '0001' + '00000012' + 'A' gives
        // '000100000012A'. The application below holds the same key in three separate columns, so
        // both spellings must agree.
        db->exec("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, Fecha, Importe) VALUES ('FC', '000100000012A', '10/03/2025', 1500)");
        db->exec("INSERT INTO mv_aplicacion (tc, IDCOMPROBANTE, TC_PRINT, IDCOMPROBANTE_PRINT, TCO_ORIGEN, sucursal_origen, "
                 "numero_origen, letra_origen, CUENTA, IMPORTE) VALUES ('CB', '000200000001X', 'CB', '000200000001X', 'FC', "
                 "'0001', '00000012', 'A', 'C1', 1500)");
        // A balance row holding 0 prints as "0.00", whereas a voucher with no balance row prints a
        // bare "0". This row is therefore needed even though its amount is zero.
        db->exec("INSERT INTO VE_SALDOAPLICACION (TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, SALDO) VALUES "
                 "('FC', '0001', '00000012', 'A', 0)");
        Linea("C1", "H", 1500, "Cobranza factura 12");
        Linea("1.1", "D", 1000, "", "'1', 1");
        // Inserted by hand because Linea has no parameters for the bank columns. The lower-case
        // cheque number and the separators in tj_observaciones are deliberate input: they come out
        // as "AB123 (2012345)".
        db->exec("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, CUENTA, \"DEBE-HABER\", importe, NROCOMPROBANTEBANCARIO, "
                 "tj_observaciones, IdBanco, vencimiento) VALUES ('CB', '0002', '00000001', 'X', '1.2', 'D', 400, 'ab123', "
                 "'20-1234/5', '7', '01/04/2025')");
        Linea("2.1", "D", 100, "");
        // Same receipt under another user key, so a cleanup that filtered by voucher instead of by
        // user would delete it and be noticed.
        db->exec("INSERT INTO AUX_MV_CPTE (USUARIO, TC, IDCOMPROBANTE) VALUES ('CAJA2|ana', 'CB', '000200000001X')");
    }
    // The moneda argument is a raw SQL fragment that fills two columns, Moneda and Cotizacion, so
    // it must contain exactly two comma-separated values, as in "'1', 1". The other texts go
    // through Sql().
    void Linea(const QString& cuenta, const QString& dh, double importe, const QString& detalle,
               const QString& moneda = "NULL, NULL")
    {
        // The column name DEBE-HABER contains a hyphen and must stay in double quotes, or SQL
        // would read it as a subtraction.
        db->exec(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, CUENTA, \"DEBE-HABER\", importe, Detalle, "
                                "Moneda, Cotizacion) VALUES ('CB', '0002', '00000001', 'X', %1, %2, %3, %4, %5)")
                     .arg(Sql(cuenta), Sql(dh))
                     .arg(importe)
                     .arg(Sql(detalle), moneda));
    }
    QStringList Filas()
    {
        // Concatenating a NULL yields NULL and group_concat skips NULLs, so without the ifnull a
        // row with one empty column would vanish from the result. The '~' also tells NULL from an
        // empty string. The voucher columns (1, 2, 3, 9, 11) come first and the payment columns
        // after them, not in numeric order. The inner ORDER BY ID gives the rows their printing
        // order.
        return db->scalar("SELECT group_concat(f, char(10)) FROM (SELECT ifnull(TIPO,'~')||'|'||ifnull(IDCOMPLEMENTO,'~')||'|'||ifnull(COLUMNA1,'~')||'|'||ifnull(COLUMNA2,'~')||'|'||ifnull(COLUMNA3,'~')||'|'||ifnull(COLUMNA9,'~')||'|'||ifnull(COLUMNA11,'~')||'|'||ifnull(COLUMNA4,'~')||'|'||ifnull(COLUMNA5,'~')||'|'||ifnull(COLUMNA6,'~')||'|'||ifnull(COLUMNA7,'~')||'|'||ifnull(COLUMNA8,'~')||'|'||ifnull(COLUMNA10,'~')||'|'||ifnull(COLUMNA13,'~') AS f FROM AUX_MV_CPTE "
                          "WHERE USUARIO = 'CAJA1|ANA' AND TC = 'CB' AND IDCOMPROBANTE = '000200000001X' ORDER BY ID)")
            .toString()
            .split('\n');
    }
};

TEST_F(ReciboTest, FilasDeComprobantesAplicadosMediosDePagoRetencionesYCheques)
{
    QStringList formulas{QString()};
    // The last argument asks for five rows, and the result is filled up with blank ones to reach
    // that number; the tests that pass -1 get no filler.
    ModRecibos::GeneraAuxiliarRecibo_PagoCobranza("CB", "0002", "00000001", "X", "", formulas, 1, 5);

    // The applied invoice and the first payment line share row one, since the two lists are
    // printed side by side. The retention gets no payment text of its own and shows up in the
    // totals instead. Of the blank rows, the third has NULL in COLUMNA4 and the last two hold two
    // spaces, a difference the '~' makes visible.
    const QStringList esperadas = {
        EnPantalla("1|0|10/03/2025|FC-000100000012A|1500.00|1500.00|0.00|Caja pesos|~|~|~|1000.00|1|1000"),
        EnPantalla("1|0|~|~|~|~|~|Valores|AB123 (2012345)|7-Banco Siete|01/04/2025|400.00|   1|~"),
        "1|0|~|~|~|~|~|~|~|~|~|~|~|~",
        "1|0|~|~|~|~|~|  |~|~|~|~|~|~",
        "1|0|~|~|~|~|~|  |~|~|~|~|~|~",
    };
    EXPECT_EQ(Filas().join("\n").toStdString(), esperadas.join("\n").toStdString());
    const auto& t = ModRecibos::UltimosTotales();
    EXPECT_EQ(t.retIVA, Currency::fromInt(100));
    // 1000 cash + 400 cheque; the retention of 100 is kept apart in retIVA, and together they
    // reach the 1500 applied.
    EXPECT_EQ(t.mediosPago, Currency::fromInt(1400));
    EXPECT_EQ(t.aplicado, Currency::fromInt(1500));
    EXPECT_EQ(t.concepto.toStdString(), "Cobranza factura 12");
    // The leading empty string is the element the caller put in the list: results are appended
    // from index 1 on. The amount in words follows the payment means (1400), not the applied 1500.
    const QStringList parametros = {"",
                                    EnPantallaConMiles("Prm_ImporteCpte = '1,500.00'"),
                                    EnPantallaConMiles("Prm_ImporteAplicado = '1,500.00'"),
                                    EnPantalla("Prm_ImporteSaldo = '0.00'"),
                                    "Prm_ImporteEnLetras = 'Un Mil Cuatrocientos Pesos Con 00/100'",
                                    EnPantallaConMiles("Prm_ImporteMP = '1,400.00'"),
                                    EnPantalla("Prm_RetGanancias = '0.00'"),
                                    EnPantalla("Prm_RetIVA = '100.00'"),
                                    EnPantalla("Prm_RetIBrtos = '0.00'"),
                                    EnPantalla("Prm_RetSUSS = '0.00'"),
                                    EnPantalla("Prm_DescuentosOtorgados = '0.00'"),
                                    "Prm_Concepto = 'Cobranza factura 12'",
                                    EnPantalla("TOTAL =  '0.00'")};
    EXPECT_EQ(formulas.join("\n").toStdString(), parametros.join("\n").toStdString());
    // The other station's rows stay.
    EXPECT_EQ(db->count("AUX_MV_CPTE", "USUARIO = 'CAJA2|ana'"), 1);
}

TEST_F(ReciboTest, OrdenDePagoConSignoDelDebeAnticipoYCopias)
{
    // No application is seeded for this order, so all of it counts as an advance. The second line
    // is in currency '2': 35000 at a rate of 350 gives the quantity 100.
    db->exec("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, CUENTA, \"DEBE-HABER\", importe, Moneda, Cotizacion) VALUES "
             "('OPG', '0003', '00000004', 'X', '1.1', 'D', 150, '1', 1), "
             "('OPG', '0003', '00000004', 'X', '1.1', 'H', 35000, '2', 350)");
    QStringList formulas{QString()};
    // The 2 asks for two copies: the whole set of rows is written twice, told apart by TIPO 1 and
    // 2.
    ModRecibos::GeneraAuxiliarRecibo_PagoCobranza("OPG", "0003", "00000004", "X", "", formulas, 2, -1);
    const QString filas = db->scalar("SELECT group_concat(TIPO || '|' || COLUMNA8 || '|' || COLUMNA10 || '|' || COLUMNA13 || '|' || "
                                     "ifnull(COLUMNA6, '~'), char(10)) FROM (SELECT * FROM AUX_MV_CPTE WHERE USUARIO = 'CAJA1|ANA' "
                                     "ORDER BY ID)")
                              .toString();
    EXPECT_EQ(filas, EnPantalla("1|-150.00|1|150|~\n1|35000.00|2|100|Cotiz: 350 Cant: 100\n"
                                "2|-150.00|1|150|~\n2|35000.00|2|100|Cotiz: 350 Cant: 100"));
    // Must be an ASSERT, because the next line indexes element 12 and would read past the end of a
    // shorter list.
    ASSERT_EQ(formulas.size(), 13);
    // The debit is subtracted from the credit: 35000 - 150 = 34850. The last slot, which reads
    // TOTAL for the receipt above, is named Anticipo here.
    EXPECT_EQ(formulas[12], EnPantallaConMiles("Anticipo =  '34,850.00'"));

    // A foreign amount of seven figures prints whole, not cut to six significant digits.
    db->exec("DELETE FROM AUX_MV_CPTE");
    // 432098765 / 350 = 1234567.9, eight significant digits, which a default six-digit conversion
    // would shorten. The WHERE also changes the credit line of the seeded receipt, which this test
    // does not print.
    db->exec("UPDATE MV_ASIENTOS SET importe = 432098765, Cotizacion = 350 WHERE \"DEBE-HABER\" = 'H'");
    QStringList otra{QString()};
    ModRecibos::GeneraAuxiliarRecibo_PagoCobranza("OPG", "0003", "00000004", "X", "", otra, 1, -1);
    EXPECT_EQ(db->scalar("SELECT COLUMNA13 || '|' || COLUMNA6 FROM AUX_MV_CPTE WHERE COLUMNA10 = '2'").toString(),
              EnPantalla("1234567.9|Cotiz: 350 Cant: 1234567.9"));

    // The rate and the amount in the line's currency as the operator reads numbers, the quotient
    // not rounded; a line without a rate prints no quotient.
    struct Caso {
        // Amount and rate are kept as SQL text, so the literals reach the statement unchanged and
        // "NULL" can stand for a missing rate.
        const char* importe;
        const char* cotizacion;
        // An empty string marks the local-currency case: it selects currency '1' in the UPDATE and
        // the separate check in the loop.
        const char* columnas; // COLUMNA12|COLUMNA13|COLUMNA6
    } casos[] = {
        {"100", "3", "3|33.3333333333333|Cotiz: 3 Cant: 33.3333333333333"},
        {"1525", "30.5", "30.5|50|Cotiz: 30.5 Cant: 50"},
        {"1050.1235", "1", ""},
        {"100", "NULL", "||Cotiz:  Cant: "},
    };
    for (const Caso& c : casos) {
        db->exec("DELETE FROM AUX_MV_CPTE");
        db->exec(QStringLiteral("UPDATE MV_ASIENTOS SET importe = %1, Cotizacion = %2, Moneda = '%3' WHERE \"DEBE-HABER\" = 'H'")
                     .arg(c.importe, c.cotizacion, QString(c.columnas).isEmpty() ? "1" : "2"));
        QStringList f{QString()};
        ModRecibos::GeneraAuxiliarRecibo_PagoCobranza("OPG", "0003", "00000004", "X", "", f, 1, -1);
        if (QString(c.columnas).isEmpty()) { // the local currency: the stored amount as the operator reads it
            // The row is found by its printed amount, rounded to 1050.12, while COLUMNA13 must
            // keep all four decimals of 1050.1235.
            EXPECT_EQ(db->scalar("SELECT COLUMNA13 FROM AUX_MV_CPTE WHERE COLUMNA8 = " + Sql(EnPantalla("1050.12"))).toString(), EnPantalla("1050.1235"));
            continue;
        }
        // COLUMNA12 falls back to '~' but COLUMNA13 to an empty string. For the case without a
        // rate, COLUMNA12 must therefore be an empty string and not NULL, while COLUMNA13 may be
        // either.
        EXPECT_EQ(db->scalar("SELECT ifnull(COLUMNA12, '~') || '|' || ifnull(COLUMNA13, '') || '|' || COLUMNA6 FROM AUX_MV_CPTE "
                             "WHERE COLUMNA10 = '2'")
                      .toString(),
                  EnPantalla(c.columnas))
            << c.importe << " / " << c.cotizacion;
    }
}

// A voucher the receipt takes as payment (a credit note applied with it) prints as a payment line
// of its own and adds to the payment means; the receipt itself is not one of them.
TEST_F(ReciboTest, UnComprobanteTomadoComoPagoEsUnaLineaDeMedios)
{
    // The voucher's own type (NC) differs from TC_PRINT and IDCOMPROBANTE_PRINT, which name the
    // receipt it was applied with. In the fixture's application both pairs name the receipt
    // itself.
    db->exec("INSERT INTO mv_aplicacion (tc, IDCOMPROBANTE, TC_PRINT, IDCOMPROBANTE_PRINT, TCO_ORIGEN, sucursal_origen, "
             "numero_origen, letra_origen, CUENTA, IMPORTE) VALUES ('NC', '000100000005A', 'CB', '000200000001X', 'FC', "
             "'0001', '00000012', 'A', 'C1', 200)");
    QStringList formulas{QString()};
    ModRecibos::GeneraAuxiliarRecibo_PagoCobranza("CB", "0002", "00000001", "X", "", formulas, 1, -1);
    // 'CB' is in the filter so that the receipt would show up here if it were listed among its own
    // payments.
    EXPECT_EQ(db->scalar("SELECT group_concat(COLUMNA4 || '|' || COLUMNA6 || '|' || COLUMNA8 || '|' || COLUMNA10, char(10)) "
                         "FROM AUX_MV_CPTE WHERE USUARIO = 'CAJA1|ANA' AND COLUMNA4 IN ('NC', 'CB')")
                  .toString(),
              EnPantalla("NC|NC 000100000005A|200.00|   1"));
    // The fixture's 1400 plus the credit note's 200.
    EXPECT_EQ(ModRecibos::UltimosTotales().mediosPago, Currency::fromInt(1600));
}

TEST_F(ReciboTest, SinAplicacionesNiAsientosNoEscribeNada)
{
    // A leftover of this station for a different voucher. It must disappear even though the call
    // finds nothing to print, so the cleanup goes by user and does not depend on there being new
    // rows.
    db->exec("INSERT INTO AUX_MV_CPTE (USUARIO, TC, IDCOMPROBANTE) VALUES ('CAJA1|ANA', 'XX', 'viejo')");
    QStringList formulas{QString()};
    // Eight rows are requested, yet none is written: filler is added only when there is something
    // to print.
    ModRecibos::GeneraAuxiliarRecibo_PagoCobranza("PG", "0009", "00000009", "X", "", formulas, 1, 8);
    EXPECT_EQ(db->count("AUX_MV_CPTE", "USUARIO = 'CAJA1|ANA'"), 0);
    EXPECT_EQ(formulas, QStringList{QString()});
    // The function returns the account code itself for a VAT retention account and an empty string
    // otherwise, also for empty input.
    EXPECT_EQ(ModRecibos::EsCuentaRetIVA("2.1").toStdString(), "2.1");
    EXPECT_EQ(ModRecibos::EsCuentaRetIVA("1.1").toStdString(), "");
    EXPECT_EQ(ModRecibos::EsCuentaRetIVA("").toStdString(), "");
}

// More applications than entry lines: the applications drive. A purchase type (its system
// "compras" in any case, with blanks) is sought among the purchases, a type without a row in
// V_TA_CPTE among the sales, and one found in neither by its accounting entry. Once the one cash
// line is used up, the rows carry only the applied vouchers. The totals add the amounts as
// printed, each rounded to the configured decimals first.
TEST_F(ReciboTest, MasAplicacionesQueLineasDelAsiento)
{
    db->exec("INSERT INTO V_TA_CPTE (CODIGO, SISTEMA) VALUES ('FCC', '  compras ')");
    // FC is given no row in V_TA_CPTE, which sends the search to the sales table. The amount
    // 10.004 is chosen to expose the rounding: three raw amounts add up to 30.012, three printed
    // ones to 30.00.
    db->exec("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, Fecha, Importe) VALUES ('FC', '000100000021A', '01/02/2025', 10.004)");
    db->exec("INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, Fecha, Importe) VALUES ('FCC', '000700000003B', '02/02/2025', 10.004)");
    // ND exists in neither voucher table, so its date and amount can come only from this entry
    // line.
    db->exec("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, CUENTA, \"DEBE-HABER\", importe, FECHA) VALUES "
             "('ND', '0001', '00000005', 'A', 'C1', 'D', 10.004, '03/02/2025')");
    for (auto [tco, suc, num, let] : {std::tuple{"FC", "0001", "00000021", "A"}, {"FCC", "0007", "00000003", "B"},
                                      {"ND", "0001", "00000005", "A"}})
        db->exec(QStringLiteral("INSERT INTO mv_aplicacion (tc, IDCOMPROBANTE, TC_PRINT, IDCOMPROBANTE_PRINT, TCO_ORIGEN, "
                                "sucursal_origen, numero_origen, letra_origen, CUENTA, IMPORTE) VALUES ('CB', '000500000001X', "
                                "'CB', '000500000001X', '%1', '%2', '%3', '%4', 'C1', 10.004)")
                     .arg(tco, suc, num, let));
    // FCC is left out on purpose: its balance column is expected to read "0", next to "0.00" and
    // "5.50" for the other two.
    db->exec("INSERT INTO VE_SALDOAPLICACION (TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, SALDO) VALUES "
             "('FC', '0001', '00000021', 'A', 0), ('ND', '0001', '00000005', 'A', 5.5)");
    db->exec("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, CUENTA, \"DEBE-HABER\", importe, Moneda, Cotizacion) VALUES "
             "('CB', '0005', '00000001', 'X', '1.1', 'D', 30, '1', 1)");
    QStringList formulas{QString()};
    ModRecibos::GeneraAuxiliarRecibo_PagoCobranza("CB", "0005", "00000001", "X", "", formulas, 1, -1);

    const QString filas =
        db->scalar("SELECT group_concat(f, char(10)) FROM (SELECT ifnull(COLUMNA1,'~')||'|'||ifnull(COLUMNA2,'~')||'|'||"
                   "ifnull(COLUMNA3,'~')||'|'||ifnull(COLUMNA9,'~')||'|'||ifnull(COLUMNA11,'~')||'|'||ifnull(COLUMNA4,'~')||'|'||"
                   "ifnull(COLUMNA8,'~') AS f FROM AUX_MV_CPTE WHERE USUARIO = 'CAJA1|ANA' AND IDCOMPROBANTE = '000500000001X' "
                   "ORDER BY ID)")
            .toString();
    EXPECT_EQ(filas, EnPantalla("01/02/2025|FC-000100000021A|10.00|10.00|0.00|Caja pesos|30.00\n"
                                "02/02/2025|FCC-000700000003B|10.00|10.00|0|~|~\n"
                                "03/02/2025|ND-000100000005A|10.00|10.00|5.50|~|~"));
    const auto& t = ModRecibos::UltimosTotales();
    EXPECT_EQ(t.comprobantes, Currency::fromInt(30));
    EXPECT_EQ(t.aplicado, Currency::fromInt(30));
    EXPECT_EQ(t.saldo, Currency::fromString(QStringLiteral("5.5")));
    EXPECT_EQ(t.mediosPago, Currency::fromInt(30));
    ASSERT_GE(formulas.size(), 4);
    EXPECT_EQ(formulas[1], EnPantalla("Prm_ImporteCpte = '30.00'"));
    EXPECT_EQ(formulas[3], EnPantalla("Prm_ImporteSaldo = '5.50'"));
    // Nothing may have been shown to the operator during the run, so a reported error fails the
    // test even when the rows match.
    EXPECT_TRUE(TestOperator().shown().empty());
}

// Fewer applications than entry lines: the entry lines drive. A purchase invoice is sought among
// the sales only, is not there, and takes its subledger date (its date when it has none) and its
// header amount from its accounting entry; the rows after the first carry no applied voucher and
// add nothing to the totals; no balance row reads "0".
TEST_F(ReciboTest, MenosAplicacionesQueLineasDelAsiento)
{
    db->exec("INSERT INTO V_TA_CPTE (CODIGO, SISTEMA) VALUES ('FCC', 'COMPRAS')");
    // A decoy: the 2020 date and the 999 would appear in the printed row if the purchases table
    // were consulted in this case.
    db->exec("INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, Fecha, Importe) VALUES ('FCC', '000700000004B', '01/01/2020', 999)");
    // Line amount (1) and header amount (250.004) differ, as do the two dates, so the expected row
    // reveals which columns were read.
    db->exec("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, CUENTA, \"DEBE-HABER\", importe, CABIMPORTE, FECHA, "
             "FECHASUBDIARIO) VALUES ('FCC', '0007', '00000004', 'B', 'P1', 'H', 1, 250.004, '05/02/2025', '06/02/2025')");
    db->exec("INSERT INTO mv_aplicacion (tc, IDCOMPROBANTE, TC_PRINT, IDCOMPROBANTE_PRINT, TCO_ORIGEN, sucursal_origen, "
             "numero_origen, letra_origen, CUENTA, IMPORTE) VALUES ('PG', '000300000009X', 'PG', '000300000009X', 'FCC', "
             "'0007', '00000004', 'B', 'P1', 250)");
    for (int importe : {100, 150, 50})
        db->exec(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, CUENTA, \"DEBE-HABER\", importe, Moneda, "
                                "Cotizacion) VALUES ('PG', '0003', '00000009', 'X', '1.1', 'H', %1, '1', 1)")
                     .arg(importe));
    QStringList formulas{QString()};
    ModRecibos::GeneraAuxiliarRecibo_PagoCobranza("PG", "0003", "00000009", "X", "", formulas, 1, -1);

    const QString filas =
        db->scalar("SELECT group_concat(f, char(10)) FROM (SELECT ifnull(COLUMNA1,'~')||'|'||ifnull(COLUMNA2,'~')||'|'||"
                   "ifnull(COLUMNA3,'~')||'|'||ifnull(COLUMNA9,'~')||'|'||ifnull(COLUMNA11,'~')||'|'||ifnull(COLUMNA4,'~') AS f "
                   "FROM AUX_MV_CPTE WHERE USUARIO = 'CAJA1|ANA' AND IDCOMPROBANTE = '000300000009X' ORDER BY ID)")
            .toString();
    EXPECT_EQ(filas, EnPantalla("06/02/2025|FCC-000700000004B|250.00|250.00|0|Caja pesos\n"
                                "~|~|~|~|~|Caja pesos\n"
                                "~|~|~|~|~|Caja pesos"));
    const auto& t = ModRecibos::UltimosTotales();
    // One voucher over three rows: counting it on each row would give 750.
    EXPECT_EQ(t.comprobantes, Currency::fromInt(250));
    EXPECT_EQ(t.aplicado, Currency::fromInt(250));
    EXPECT_EQ(t.saldo, Currency());

    // Without a subledger date the entry's own date.
    db->exec("UPDATE MV_ASIENTOS SET FECHASUBDIARIO = NULL WHERE TC = 'FCC'");
    QStringList otra{QString()};
    ModRecibos::GeneraAuxiliarRecibo_PagoCobranza("PG", "0003", "00000009", "X", "", otra, 1, -1);
    // The first row by ID belongs to the second run only because that run replaced the rows of the
    // first; otherwise this would still read 06/02/2025.
    EXPECT_EQ(db->scalar("SELECT COLUMNA1 FROM AUX_MV_CPTE WHERE USUARIO = 'CAJA1|ANA' ORDER BY ID LIMIT 1").toString().toStdString(),
              "05/02/2025");
    EXPECT_TRUE(TestOperator().shown().empty());
}

} // namespace

} // namespace test_recibo
