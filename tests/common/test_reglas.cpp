/*
 * Runs company data, tax, cost, exchange rate and account rules against a test database and checks
 * what they return, write back or ask. The tests put settings in with Config and rows in with
 * db->exec, then call functions that read them, while the globals in ModCfgMasUsadas and ModGlobal
 * choose the unit and the user. Later expectations in a test rest on the settings and globals set
 * earlier in it, so the order of its lines matters. Message boxes are answered in advance through
 * TestOperator, which also keeps what was shown. The test of series and lots works on text alone
 * and needs no database.
 */
#include <QDate>

#include <gtest/gtest.h>

#include "CfgMasUsadas.h"
#include "CommonFixture.h"
#include "ModCotizacion.h"
#include "ModCuentas.h"
#include "ModEmpresa.h"
#include "ScriptedOperator.h"

namespace test_reglas {

namespace {
class ReglasTest : public CommonDbTest {};
} // namespace

// A unit's own data count when its row has a tax number; otherwise the company-wide settings do.
// The point of sale is read from the unit's row in both cases.
TEST_F(ReglasTest, DatosEmpresaPorUnidad)
{
    // The codes are stored right-aligned in four characters while the calls pass "1" and "2", so
    // the lookup has to match both forms. The blanks around 0003 must be gone in the result.
    db->exec("INSERT INTO v_ta_unidadNegocio (codigo, razon_social, Cuit, PDV) VALUES ('   1', 'Unidad Uno', "
             "'30-1', ' 0003 '), ('   2', 'Sin Cuit', '', '0007')");
    Config("NOMBRE", "Empresa SA");
    Config("cuit", "30-9");
    Config("CONDIVAEMPRESA", "1");
    Config("INICIOACTIVIDADES", " 01/01/2000 ");
    Config("CALLE", "Mitre");
    Config("NUMERO", "10");
    // The keys of a unit end in its number without padding. This one must win over CONDIVAEMPRESA,
    // which says 1, and its blanks must go: " 4 " comes out as "4".
    Config("CONDICIONIVA_UN_1", " 4 ");
    Config("DOMICILIO_UN_1", "Sarmiento 5");
    QString rs, cuit, ini, iibb, iva, pdv = "previo", dom;
    ModEmpresa::DatosEmpresa("1", rs, cuit, ini, iibb, iva, pdv, dom);
    EXPECT_EQ(rs, "Unidad Uno");
    EXPECT_EQ(cuit, "30-1");
    EXPECT_EQ(iva, "4");
    EXPECT_EQ(dom, "Sarmiento 5");
    EXPECT_EQ(pdv, "0003");
    EXPECT_EQ(ini, "01/01/2000"); // the unit's key is missing: the company-wide one, trimmed
    // The call also leaves the VAT condition in two globals, once as a number and once as text.
    EXPECT_EQ(ModCfgMasUsadas::gCondIvaEmpresa, 4);
    EXPECT_EQ(ModCfgMasUsadas::gCondIvaEmpresaTxt, "4");

    QString rs2, cuit2, ini2, iibb2, iva2, pdv2, dom2;
    ModEmpresa::DatosEmpresa("2", rs2, cuit2, ini2, iibb2, iva2, pdv2, dom2);
    EXPECT_EQ(rs2, "Empresa SA"); // no tax number on the unit: company-wide data
    EXPECT_EQ(cuit2, "30-9");
    EXPECT_EQ(pdv2, "0007");      // the point of sale still from the unit
    EXPECT_EQ(dom2, "Mitre 10     "); // "  ", then the missing floor and flat, one blank each and one between

    // Without a unit there is no row to take the point of sale from, so the argument keeps the
    // value it came in with. Starting it as "previo" makes that visible.
    QString rs3, cuit3, ini3, iibb3, iva3, pdv3 = "previo", dom3;
    ModEmpresa::DatosEmpresa("", rs3, cuit3, ini3, iibb3, iva3, pdv3, dom3);
    EXPECT_EQ(pdv3, "previo");
    EXPECT_EQ(rs3, "Empresa SA");
}

TEST_F(ReglasTest, AlicuotasYAgentes)
{
    // 21 and 10.5 are exact in binary, so the float arguments below carry no rounding error into
    // the comparison.
    Config("PIVA", "21");
    Config("PIVADIF", "10.5");
    EXPECT_TRUE(ModEmpresa::EsAlicuotaIva(21.0f));
    EXPECT_TRUE(ModEmpresa::EsAlicuotaIva(10.5f));
    EXPECT_FALSE(ModEmpresa::EsAlicuotaIva(27.0f));
    EXPECT_TRUE(ModEmpresa::EsAlicuotaIva(0.0f)); // the missing keys read as 0

    EXPECT_FALSE(ModEmpresa::EsAgenteRetencion());
    Config("AGENTEDERETENCION", "SI");
    ModCfgMasUsadas::gUNegocio = "   1";
    EXPECT_TRUE(ModEmpresa::EsAgenteRetencion()); // no unit key set: every unit
    // A key for one unit changes what the general SI means: unit 1 was an agent while no unit had
    // a key, and stops being one as soon as unit 2 has its own.
    Config("AGENTE_RETPERC_UN_2", "SI");
    EXPECT_FALSE(ModEmpresa::EsAgenteRetencion());
    ModCfgMasUsadas::gUNegocio = "2";
    EXPECT_TRUE(ModEmpresa::EsAgenteRetencion());

    Config("AGENTEDERETENCIONGAN", "NO");
    EXPECT_FALSE(ModEmpresa::EsAgenteRetencionGanancias());
    // Here the general key says NO and the unit's SI outweighs it. Unit 1, without a key, stays
    // out.
    Config("AGENTE_RETGAN_UN_3", "SI");
    ModCfgMasUsadas::gUNegocio = "3";
    EXPECT_TRUE(ModEmpresa::EsAgenteRetencionGanancias());
    ModCfgMasUsadas::gUNegocio = "1";
    EXPECT_FALSE(ModEmpresa::EsAgenteRetencionGanancias());
}

// With a tolerance of 10% and an old cost of 100 the question comes below 90 or above 110; both
// ends are still inside. An answer of No sets the cancel flag.
TEST_F(ReglasTest, VerificaCambioCosto)
{
    const Currency cien = Currency::fromInt(100);
    bool cancelar = false;
    ModEmpresa::VerificaCambioCosto(cien, "500", cancelar); // no tolerance: never asks
    EXPECT_FALSE(cancelar);
    Config("cfgVerificaCambioCosto", "10");
    for (const char* silencioso : {"110", "90", "100", "105"}) {
        ModEmpresa::VerificaCambioCosto(cien, silencioso, cancelar);
        EXPECT_FALSE(cancelar) << silencioso;
    }
    EXPECT_TRUE(TestOperator().shown().empty());
    // The answer has to be waiting before the call that opens the box.
    TestOperator().answerMsgBox(MsgBoxResult::No);
    ModEmpresa::VerificaCambioCosto(cien, "110.01", cancelar);
    EXPECT_TRUE(cancelar);
    ASSERT_EQ(TestOperator().shown().size(), 1u);
    EXPECT_EQ(TestOperator().shown().at(0).title, "Aviso");
    EXPECT_EQ(TestOperator().shown().at(0).style, 68);
    EXPECT_EQ(TestOperator().shown().at(0).text,
              "El costo a actualizar difiere mas de 10% del costo anterior.\r\nDesea confirmar la modificacion?\r\n"
              "Costo Actual : 100\r\nCosto Informado : 110.01");
    // The No above left the flag true. It is put back so that the next expectation does not read
    // that old value.
    cancelar = false;
    TestOperator().answerMsgBox(MsgBoxResult::Yes);
    ModEmpresa::VerificaCambioCosto(cien, "89.99", cancelar);
    EXPECT_FALSE(cancelar);
    TestOperator().answerMsgBox(MsgBoxResult::Yes);
    ModEmpresa::VerificaCambioCosto(Currency(), "0.01", cancelar); // a cost of 0 asks for any positive one
    // One box each for 110.01, 89.99 and 0.01; the silent values added none.
    EXPECT_EQ(TestOperator().shown().size(), 3u);
}

TEST_F(ReglasTest, Cotizacion)
{
    db->exec("INSERT INTO ta_Cotizacion (fecha_hora, Moneda1, Moneda2, moneda3, moneda4, moneda5) VALUES "
             "('2024-03-01T00:00:00', 7, 850.5, 900, NULL, 2), ('2024-03-05T00:00:00', 8, 860, 910, 1, 3)");
    // Currency, date and expected rate as text, so that the rate is compared in its printed form
    // as well.
    struct Caso {
        QString moneda;
        QString fecha;
        QString esperado;
    };
    // The rate is taken from the row of that moment or else from the latest one before it: 03/03
    // has no row, so 01/03 gives 900. Currencies 1 and 9 depend on which of the two happened: an
    // exact row gives 1 for both, an earlier one gives 7 and 0. Text that is not a whole date
    // gives 0.
    const Caso casos[] = {
        {"3", "01/03/2024", "900"},     // the exact moment
        {"3", "03/03/2024", "900"},     // the latest earlier row
        {"3", "10/03/2024", "910"},
        {"3", "01/01/2024", "1"},       // before the first row
        {"2", "2024-03-05", "860"},
        {"1", "01/03/2024", "1"},       // exact row: currency 1 is 1
        {"1", "03/03/2024", "7"},       // earlier row: its Moneda1
        {"9", "01/03/2024", "1"},
        {"9", "03/03/2024", "0"},
        {"4", "01/03/2024", "0"},       // Null rate
        {" ", "01/03/2024", "1"},       // no currency: 1 without reading
        {"3", "31/02/2024", "0"},       // no date
        {"3", "01/03/2024' OR '1'='1", "0"},
    };
    for (const Caso& c : casos) {
        // Copies, because the call writes to both arguments: the currency comes back trimmed and a
        // blank date is filled in.
        QString m = c.moneda, f = c.fecha;
        EXPECT_EQ(ModCotizacion::Cotizacion(m, f).toString(), c.esperado) << c.moneda.toStdString() << " "
                                                                           << c.fecha.toStdString();
        EXPECT_EQ(m, c.moneda.trimmed());
    }
    QString m = "2", f = "  ";
    ModCotizacion::Cotizacion(m, f);
    EXPECT_FALSE(f.trimmed().isEmpty()); // today's date written back
}

TEST_F(ReglasTest, NombresDeClases)
{
    // With no names configured the check passes, and a class is then called by its number, as in
    // "Clase 3".
    EXPECT_TRUE(ModCotizacion::VerificaNombresClases());
    EXPECT_EQ(ModCotizacion::NombreClase(3), "Clase 3");
    // Class 2 gets a name that differs only in case from the one the default pattern gives class
    // 1.
    Config("NOM_PCLASE2", "CLASE 1");
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    EXPECT_FALSE(ModCotizacion::VerificaNombresClases());
    ASSERT_EQ(TestOperator().shown().size(), 1u);
    EXPECT_EQ(TestOperator().shown().at(0).title, "ERROR EN CONFIGURACION!");
    // The earlier name is cleared away, so the second failure comes from the entry for class 7
    // alone.
    db->exec("DELETE FROM TA_CONFIGURACION");
    Config("NOM_PCLASE7", "Mayorista (A)");
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    EXPECT_FALSE(ModCotizacion::VerificaNombresClases());
}

TEST_F(ReglasTest, CuentasDelUsuario)
{
    db->exec("INSERT INTO MA_CUENTAS (CODIGO, CODIGOOPCIONAL, DESCRIPCION, MedioDePago) VALUES "
             "('1.1.01', 'EF', 'Efectivo', 'EF'), ('1.1.02', 'TC', 'Tarjeta', 'TJ')");
    // The argument works both ways: the optional code goes in and the account's own code comes
    // out.
    QString c = "TC";
    EXPECT_TRUE(ModCuentas::CuentaHabilitadaUsuario(c)); // a user without rows may use every account
    EXPECT_EQ(c, "1.1.02");
    // From the first row on, the user is held to the accounts listed. The fixture's user has to be
    // ANA for this row to count.
    db->exec("INSERT INTO MA_CUENTAS_USUARIOS (GrupoUser, Cuenta) VALUES ('ANA', '1.1.01')");
    c = " EF ";
    EXPECT_TRUE(ModCuentas::CuentaHabilitadaUsuario(c));
    c = "TC";
    EXPECT_FALSE(ModCuentas::CuentaHabilitadaUsuario(c));
    c = "ZZ";
    EXPECT_FALSE(ModCuentas::CuentaHabilitadaUsuario(c));
    // An unknown code is blanked, so the caller is not left holding one that matches no account.
    EXPECT_EQ(c, "");
    c = "";
    EXPECT_FALSE(ModCuentas::CuentaHabilitadaUsuario(c));
    ModGlobal::gUsuarioSistema = "O'Hara"; // a name with an apostrophe breaks nothing
    c = "TC";
    EXPECT_TRUE(ModCuentas::CuentaHabilitadaUsuario(c));

    QString vista;
    // The hook stands in for the pick list: it keeps the statement it is given and returns a fixed
    // choice.
    ModCuentas::SetPickListHook([&](const QString& sql, const QString& clave) {
        vista = sql;
        EXPECT_EQ(clave, "CodigoOpcional");
        return QStringLiteral("EF");
    });
    EXPECT_EQ(ModCuentas::SeleccionaMedioDePago(), "EF");
    EXPECT_TRUE(vista.startsWith("Select Descripcion ,CodigoOpcional"));
    ModGlobal::gUsuarioSistema = "ANA";
    ModCuentas::SeleccionaMedioDePago();
    EXPECT_TRUE(vista.endsWith("(dbo.MA_CUENTAS_USUARIOS.GrupoUser = 'ANA')"));
    // The hook holds a reference to the local vista, so it must be taken out before the test ends
    // or a later call would write to a dead variable.
    ModCuentas::SetPickListHook({});
}

TEST(Lotes, SeriesYLotes)
{
    // The same list goes through all three calls, so each must replace its contents. A leading bar
    // is dropped, pieces are trimmed, an empty piece in the middle is kept and the list ends in
    // one empty entry, whether or not the text ends in a bar.
    QStringList p;
    ModCuentas::Cuenta_Series_Y_Lotes("a|b", p);
    EXPECT_EQ(p, (QStringList{"a", "b", ""}));
    ModCuentas::Cuenta_Series_Y_Lotes("", p);
    EXPECT_EQ(p, (QStringList{""}));
    ModCuentas::Cuenta_Series_Y_Lotes("| a || b |", p);
    EXPECT_EQ(p, (QStringList{"a", "", "b", ""}));

    QString lotes = "L1|L2|L3" + QString(QChar(255));
    // Quantities pair with lots by position: 2, 0 and 1 leave out L2. The call also takes the
    // closing character 255 off the text it was given.
    EXPECT_EQ(ModCuentas::Cuenta_Series_Lotes(lotes, "2|0|1"), "L1 L3 ");
    EXPECT_EQ(lotes, "L1|L2|L3");
    QString conBarra = "|L1|L2|L3";
    EXPECT_EQ(ModCuentas::Cuenta_Series_Lotes(conBarra, "2|0|1"), "L1 L3 ");
    // Lots beyond the last quantity count as having none, so a single 5 names L1 alone.
    EXPECT_EQ(ModCuentas::Cuenta_Series_Lotes(lotes, "5"), "L1 ");
    EXPECT_EQ(ModCuentas::Cuenta_Series_Lotes(lotes, ""), "");
}

TEST_F(ReglasTest, DespachoYMedioPoint)
{
    db->exec("INSERT INTO stk_despachos (NroLote, ControladoPor, Descripcion, IdOrigen) VALUES "
             "('D1', 'Aduana', 'China', 'CN'), ('D2', 'Aduana', '', 'BR')");
    QString control, origen = "sin";
    ModCuentas::OrigenDespacho(" D1 ", control, origen);
    EXPECT_EQ(control, "Aduana");
    EXPECT_EQ(origen, "CN");
    // Put back to a known value, because D2 has an origin code but an empty description, and the
    // argument must then stay as it was.
    origen = "sin";
    ModCuentas::OrigenDespacho("D2", control, origen);
    EXPECT_EQ(origen, "sin");

    // Both the list of means and the token are needed. A name is then compared whole, trimmed and
    // without regard to case, so "Deb" does not match Debito.
    EXPECT_FALSE(ModCuentas::EsMedioPagoPoint("QR"));
    Config("Point_Medios_Pago", "QR, Debito", "Mercado_Pago");
    EXPECT_FALSE(ModCuentas::EsMedioPagoPoint("QR")); // no token
    Config("Point_Token", "t0k", "Mercado_Pago");
    EXPECT_TRUE(ModCuentas::EsMedioPagoPoint("qr"));
    EXPECT_TRUE(ModCuentas::EsMedioPagoPoint(" DEBITO "));
    EXPECT_FALSE(ModCuentas::EsMedioPagoPoint("Deb"));
    EXPECT_FALSE(ModCuentas::EsMedioPagoPoint(""));
}

} // namespace test_reglas
