/*
 * Runs windows, dialogs and print layouts under the operators' locale and checks the exact text
 * they show for known amounts. A table holds one function per text; it prepares the data, drives
 * the window and returns what the operator would read. One loop then compares that text, finds the
 * number inside it and reads the number back with ModFormato::LeeNumero, which must give the
 * stored value. The cases run in table order on one database and one recording operator, so rows
 * and messages of earlier cases are still there for later ones.
 */
#include <functional>
#include <memory>

#include "EstadoTecladoNum.h"
#include "FrmCotiz.h"
#include "FrmCuotas.h"
#include "ImpresionFixture.h"
#include "LocaleOperador.h"
#include "ModFormato.h"
#include "ModMediosPago.h"
#include "VentasTotales.h"
#include "articles/lots/FrmLoteyPosicion.h"
#include "articles/retail/ArticuloSuper.h"
#include "printdata/GeneraAuxiliar.h"
#include "receipt/ModRecibos.h"

namespace test_textos_del_operador {

namespace {

// The operators' own locale on purpose: comma decimals, "." between thousands.
class TextosDelOperador : public ImpresionTest {
protected:
    void SetUp() override
    {
        ImpresionTest::SetUp();
        es = std::make_unique<LocaleOperador>();
        // Starts from empty dialogs, so a case gets only the ones it sets, and keeps the previous
        // set for TearDown.
        previos = SetDialogosTotales({});
    }
    void TearDown() override
    {
        SetDialogosTotales(std::move(previos));
        // The hook set by the exchange rate case captures a local variable by reference, which no
        // longer exists once that case has returned.
        SetMostradorCotiz({});
        // The stock card case works on the global instance, which would otherwise carry its
        // article into the next test.
        ArticuloSuper::Liberar();
        es.reset();
        ImpresionTest::TearDown();
    }
    // Held by pointer so that TearDown can end the locale before the base fixture is torn down; a
    // plain member would last until the destructor.
    std::unique_ptr<LocaleOperador> es;
    DialogosTotales previos;
};

// Amounts in the code are written with a decimal point, whatever the operators' locale is.
Currency C(const char* t) { return Currency::fromString(QString::fromLatin1(t)); }

// A sale of an untaxed amount in the totals window, loaded.
std::unique_ptr<VentasTotales> Venta(const char* importe)
{
    auto v = std::make_unique<VentasTotales>();
    // The three amounts are equal, so the sale is made up entirely of the untaxed part.
    v->m.pParcial = v->m.pRepuestosSinIVA = v->m.pNetoNoGravado = C(importe);
    v->m.pAlicIVA = "21";
    v->m.pCondicionIVA = "1";
    v->m.pNoHabilitarMediosDePago = false;
    // CargaSiHaceFalta is left to the caller, so a case can still change m first, as the one with
    // an exchange rate does.
    return v;
}

// The card plans of account T1 and its dialog, the operator having typed three instalments.
EstadoCuotas Cuotas(TestDb& db)
{
    // Three instalments carry a 10 % surcharge: 1234.56 gives 123.456, shown as 123,46, and the
    // amount to pay is 1358,02.
    db.exec("INSERT INTO TA_MONEDAS_BILLETE (CUENTA, DENOMINACION, Recargo) VALUES ('T1', 3, 10)");
    EstadoCuotas e;
    // The account and the total go in before Cargar, and the instalments are typed and validated
    // after it, in the order the operator would follow.
    e.pCuenta = "T1";
    e.pTotalTjt = C("1234.56");
    e.Cargar();
    e.SetTexto(EstadoCuotas::CUOTAS, "3");
    e.CampoValida(EstadoCuotas::CUOTAS);
    return e;
}

// A payment order's line in dollars, printed by the receipt layout: the columns asked for.
QString Recibo(TestDb& db, const char* importe, const char* cotizacion, const char* columna)
{
    // Several cases print the same order number with other amounts, so the entries and the print
    // rows of the previous one are removed. The account is inserted only if it is not there yet.
    db.exec("DELETE FROM MV_ASIENTOS");
    db.exec("DELETE FROM AUX_MV_CPTE");
    db.exec("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, MedioDePago) SELECT '1.1', 'Caja dolares', 'EF' "
            "WHERE NOT EXISTS (SELECT 1 FROM MA_CUENTAS WHERE CODIGO = '1.1')");
    // The entry stores pesos and a rate, and the amount in dollars is their quotient: 1525 at 30.5
    // gives 50, and 100 at 3 gives 33,3333333333333, without rounding to cents.
    db.exec(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, CUENTA, \"DEBE-HABER\", importe, Moneda, "
                           "Cotizacion) VALUES ('OPG', '0003', '00000004', 'X', '1.1', 'H', %1, '2', %2)")
                .arg(importe, cotizacion));
    QStringList f{QString()};
    ModRecibos::GeneraAuxiliarRecibo_PagoCobranza("OPG", "0003", "00000004", "X", "", f, 1, -1);
    // Reads the print row whose COLUMNA10 holds the entry's currency code, 2. The column name is
    // placed in the SQL text as it is, so it must be one of the table's columns.
    return db.scalar(QStringLiteral("SELECT %1 FROM AUX_MV_CPTE WHERE COLUMNA10 = '2'").arg(columna)).toString();
}

// Each text an operator reads from an amount or a quantity of the vouchers, the payments, the
// prints, the lots and the stock card: as the workstation writes it, and the number read back from
// the part that shows it is the stored one.
TEST_F(TextosDelOperador, CadaTextoSeLeeComoElNumeroGuardado)
{
    // The expected texts depend on this locale, so a machine without it skips the test instead of
    // failing.
    if (!es->Disponible()) GTEST_SKIP() << "es_AR.UTF-8 no instalado";
    struct Caso {
        const char* nombre;
        // Runs only when the loop reaches the case, so its inserts and hooks do not affect the
        // cases before it.
        std::function<QString()> texto;
        QString esperado;
        QString numero;       // the part of the text that shows the stored number
        const char* guardado; // the stored number
    };
    const std::vector<Caso> casos = {
        {"faltante del cobro",
         [&] {
             // Nothing has been paid, so the whole amount is still owed.
             auto v = Venta("1234.56");
             v->CargaSiHaceFalta();
             return v->lblVuelto;
         },
         "Faltante: 1.234,56", "1.234,56", "1234.56"},
        {"cotizacion del cobro",
         [&] {
             auto v = Venta("100");
             // The rate is shown without padding zeros, 1,5 and not 1,50.
             v->m.pCotizacion = C("1.5");
             v->CargaSiHaceFalta();
             return v->Label2;
         },
         "Medios de Pago - Cotizacion Moneda: 1,5", "1,5", "1.5"},
        {"tope de descuento",
         [&] {
             // The limit is 12.5 and the typed discount is 13, so validation warns and quotes the
             // limit. The answer is queued before validating.
             ModCfgMasUsadas::gMaxDto = C("12.5");
             auto v = Venta("100");
             v->CargaSiHaceFalta();
             CampoTotales& c = v->Campo("PorcentDescuento");
             c.Text = "13";
             TestOperator().answerMsgBox(MsgBoxResult::OK);
             v->CampoValida(c);
             // Takes the last message, as earlier ones may still be in the list.
             return TestOperator().messages().last();
         },
         "* No se puede ingresar un descuento mayor al 12,5 %", "12,5", "12.5"},
        {"linea de tarjeta con recargo",
         [&] {
             db->exec("INSERT INTO MA_CUENTAS (CODIGO, CODIGOOPCIONAL, DESCRIPCION, MedioDePago, NoPideDatosTarjeta) "
                      "VALUES ('T2', 'TJ', 'Tarjeta', 'TJ', 0)");
             db->exec("INSERT INTO TA_MONEDAS_BILLETE (CUENTA, DENOMINACION, Recargo) VALUES ('T2', 3, 10)");
             // Stands in for the instalments dialog and returns true, as if accepted. Its figures
             // fit the sale: 1000.5 with the 10 % surcharge of 100.05 makes 1100.55, and both must
             // reach the payment line.
             Dialogos().FrmCuotas = [](DialogosTotales::Cuotas& d) {
                 d.CuotasTexto = "3";
                 d.Importe = "1100,55";
                 d.Recargo = C("100.05");
                 return true;
             };
             auto v = Venta("1000.5");
             v->CargaSiHaceFalta();
             v->MSFlexGrid2.Row = 1;
             // The card is entered by its optional code, TJ, and not by the account code T2.
             v->txtEdit2.Text = "TJ";
             v->TextPropiedades(v->txtEdit2, 0);
             v->CampoValida(v->txtEdit2);
             return v->MSFlexGrid2.Celda(GrillaPagos::Importe) + " " + v->MSFlexGrid2.Celda(GrillaPagos::Observaciones);
         },
         "1100,55 @100,05", "100,05", "100.05"},
        {"cuotas: importe a pagar", [&] { return Cuotas(*db).Texto(EstadoCuotas::IMPORTE); }, "1358,02", "1358,02", "1358.02"},
        {"cuotas: recargo", [&] { return Cuotas(*db).Texto(EstadoCuotas::RECARGO); }, "123,46", "123,46", "123.46"},
        {"cuotas: total", [&] { return Cuotas(*db).Texto(EstadoCuotas::TOTAL); }, "1234,56", "1234,56", "1234.56"},
        {"cotizacion propuesta",
         [&] {
             db->exec("INSERT INTO TA_MONEDAS (CODIGO, DESCRIPCION) VALUES (1, 'Pesos'), (2, 'Dolares')");
             // The rate is dated 1 March and the window is asked for 15 March, so the proposal is
             // an earlier rate still in force.
             db->exec("INSERT INTO ta_Cotizacion (fecha_hora, Moneda1, Moneda2) VALUES ('2024-03-01T00:00:00', 1, 1234.5)");
             QString visto;
             SetMostradorCotiz([&](EstadoCotiz& e) { visto = e.Texto(EstadoCotiz::Cotiz); });
             QString moneda = "2", cotiz, cantidad, importe;
             ModMediosPago::PideCotizacionMoneda(moneda, cotiz, cantidad, importe, "15/03/2024");
             return visto;
         },
         "1234,5", "1234,5", "1234.5"},
        {"teclado numerico",
         [&] {
             EstadoTecladoNum t;
             // Typed with leading zeros and a final zero, both of which are gone after accepting:
             // 0012,50 becomes 12,5.
             t.SetImporte("0012,50");
             t.AceptarClick();
             return t.Texto();
         },
         "12,5", "12,5", "12.5"},
        {"recibo: importe en la moneda", [&] { return Recibo(*db, "1234567.9", "1", "COLUMNA13"); }, "1234567,9",
         "1234567,9", "1234567.9"},
        {"recibo: cotizacion", [&] { return Recibo(*db, "1525", "30.5", "COLUMNA6"); }, "Cotiz: 30,5 Cant: 50", "30,5", "30.5"},
        {"recibo: cociente sin redondeo", [&] { return Recibo(*db, "100", "3", "COLUMNA13"); }, "33,3333333333333",
         "33,3333333333333", "33.3333333333333"},
        {"recibo: importe en pesos", [&] { return Recibo(*db, "1525", "30.5", "COLUMNA8"); }, "1525,00", "1525,00", "1525"},
        {"renglon: controlado por",
         [&] {
             db->exec("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IdComplemento, Fecha, Importe, Moneda) VALUES "
                      "('FC', '000100000012A', '0', '2025-03-10', 10, '1')");
             // The quantity is stored as a number and ControladoPor as the text '1.5'; both must
             // be printed with a comma.
             db->exec("INSERT INTO V_MV_CPTEINSUMOS (TC, IdComprobante, IdComplemento, IdArticulo, Descripcion, Cantidad, "
                      "ControladoPor) VALUES ('FC', '000100000012A', 0, 'A1', 'Caño', 2.5, '1.5')");
             QString tc = "FC";
             ModGeneraAuxiliar::GeneraAuxiliarComprobantes(tc, "0001", "00000012", "A", "0", 3);
             return db->scalar("SELECT Columna4 || ' ' || Columna12 FROM AUX_MV_CPTE WHERE Tipo = 'IN'").toString();
         },
         "2,5 1,5", "1,5", "1.5"},
        {"posiciones: saldo propuesto",
         [&] {
             // The warehouse is stored padded to four characters, while the form below is given
             // "1" and must still find it.
             db->exec("INSERT INTO ma_posiciones (idDeposito, idposicion, ordeningreso) VALUES ('   1', 'P01', 1), "
                      "('   1', 'P02', 2)");
             db->exec("INSERT INTO AC_SALDOSLAYOUT (IDDEPOSITO, IDARTICULO, IDPOSICION, NROLOTE, IDUNIDADBASE, SALDO) VALUES "
                      "('   1', 'A1', 'P01', 'L1', 'UN', 2.5), ('   1', 'A1', 'P02', 'L1', 'UN', 3)");
             FrmLoteyPosicion f;
             // Four units are shared out in entry order: P01 gives its whole 2.5 and P02 the
             // remaining 1.5 of its 3.
             f.Cantidad1 = 4;
             f.EsPosicion = true;
             f.IUNIDAD = "UN";
             f.Articulo = "A1";
             f.Deposito = "1";
             f.CargaDatos();
             f.CmdAceptar_Click();
             return f.Posiciones;
         },
         "|P01*2,5|P02*1,5|", "2,5", "2.5"},
        {"ficha de stock: cantidad",
         [&] {
             db->exec("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD) VALUES ('B2', 'BULON', 'UN')");
             db->exec("INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, IDARTICULO, IDDEPOSITO, CANTIDAD, CANTIDADUD, FECHA, "
                      "ANULADO, IDUNIDAD, PRECIOVENTA) VALUES ('FCC', '0001-00000001', 'B2', '1', 2.5, 2.5, "
                      "'2026-03-02T10:00:00', 0, 'UN', 15)");
             ArticuloSuper& a = ArticuloSuper::Global();
             a.AbreArticulo("B2");
             // The start date is set before the card is requested, and the movement of 2 March
             // 2026 falls after it. In the row read below, the price has two fixed decimals,
             // 15,00, while the quantity shows only those it needs, 2,5.
             a.TxtDesde = "01/03/26";
             a.CmdFicha_Click();
             return a.MSFlexGrid3.TextMatrix(1, 3) + " " + a.MSFlexGrid3.TextMatrix(1, 6);
         },
         "2,5 15,00", "2,5", "2.5"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Called once and kept, since a second call would repeat the inserts of the case.
        const QString texto = c.texto();
        EXPECT_EQ(texto.toStdString(), c.esperado.toStdString());
        // Ties the two checks together: the number read back below must be a part of the text
        // really shown.
        EXPECT_TRUE(texto.contains(c.numero)) << c.numero.toStdString();
        double leido = 0;
        // Stops the test on failure, because leido would hold no meaningful value to compare.
        ASSERT_TRUE(ModFormato::LeeNumero(c.numero, leido)) << c.numero.toStdString();
        EXPECT_NEAR(leido, QString::fromLatin1(c.guardado).toDouble(), 1e-9);
    }
}

} // namespace

} // namespace test_textos_del_operador
