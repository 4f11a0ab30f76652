/*
 * Checks the payment-means rules against a test database: which accounts count as cash, retention,
 * cheque, card, debit or credit means, and how the list of them is built. The grid set-up runs
 * twice, once on a recording fake and once on a real table widget, with a text measurer passed in
 * so that column widths don't depend on fonts. The currency and card prompts run without a window:
 * a handler installed beforehand receives the dialog's state, edits it and closes it, and the test
 * then reads what came back through the caller's variables. Each handler must be in place before
 * its prompt is called, and the previous one is put back afterwards.
 */
#include <QTableWidget>

#include <gtest/gtest.h>

#include "EnPantalla.h"

#include "FrmCotiz.h"
#include "FrmDatosTarjeta.h"
#include "ModMediosPago.h"
#include "VouchersFixture.h"
#include "Currency.h"
#include "ExtUtil.h"

namespace test_medios_pago {

using namespace ModMediosPago;

// Payment-means accounts: kinds stored in any case and with blanks, a bank account's cheque, an
// account without kind and one without an operator code.
class MediosPagoTest : public VouchersDbTest {
protected:
    void SetUp() override
    {
        VouchersDbTest::SetUp();
        // The row values carry the cases. 'ef', ' CH ' and 'rg' must match despite case and
        // blanks, and ' Caja pesos ' must come back trimmed. Accounts 2 and 3 are both cheques,
        // but only 3 has TIPOVISTA 'BC', which makes it an own cheque.
        db->exec(QStringLiteral(
            "INSERT INTO MA_CUENTAS (CODIGO, CODIGOOPCIONAL, DESCRIPCION, MedioDePago, TIPOVISTA) VALUES "
            "('1.1.01', '1', ' Caja pesos ', 'ef', NULL),"
            "('1.1.02', '2', 'Cheques de terceros', ' CH ', NULL),"
            "('1.1.03', '3', 'Banco cuenta corriente', 'CH', 'BC'),"
            "('1.1.04', '4', 'Tarjeta Visa', 'TJ', NULL),"
            "('1.1.05', '5', 'Debito', 'DB', NULL),"
            "('1.1.06', '6', 'Deposito', 'DC', NULL),"
            "('2.1.01', '7', 'Retencion IVA', 'RI', NULL),"
            "('2.1.02', '8', 'Retencion ganancias', 'rg', NULL),"
            "('2.1.03', '9', 'Retencion IIBB', 'RB', NULL),"
            "('2.1.04', '10', 'Otra retencion', 'RO', NULL),"
            "('3.1.01', '11', 'Ventas', NULL, NULL),"
            "('3.1.02', '   ', 'Sin codigo', 'EF', NULL)"));
    }
};

// Every predicate is asked about every code, so a kind that leaks into a neighbouring predicate
// fails here. Account 3 is the one row with two true answers: it is a cheque and also an own
// cheque.
TEST_F(MediosPagoTest, PredicatesByKindAsATable)
{
    // Operator code -> expected answers of EF/ret, CH, TJ, own cheque, DB, DC.
    struct Caso { const char* codigo; bool ef, ch, tj, propio, mdb, mdc; };
    // Code 11 exists but has a NULL kind, and 99 is in no row; both must answer false everywhere.
    const Caso casos[] = {
        {"1", true, false, false, false, false, false},  {"2", false, true, false, false, false, false},
        {"3", false, true, false, true, false, false},   {"4", false, false, true, false, false, false},
        {"5", false, false, false, false, true, false},  {"6", false, false, false, false, false, true},
        {"7", true, false, false, false, false, false},  {"8", true, false, false, false, false, false},
        {"9", true, false, false, false, false, false},  {"10", true, false, false, false, false, false},
        {"11", false, false, false, false, false, false}, {"99", false, false, false, false, false, false},
    };
    for (const Caso& c : casos) {
        const QString op = QString::fromLatin1(c.codigo);
        QString d, cod;
        EXPECT_EQ(EsEfectivoORetencion(op, d), c.ef) << c.codigo;
        EXPECT_EQ(EsCheque(op, d), c.ch) << c.codigo;
        EXPECT_EQ(EsTarjeta(op, d), c.tj) << c.codigo;
        // A match writes the account's internal code into cod, so it is emptied before each call
        // to keep the lookup on the operator code alone.
        cod.clear();
        EXPECT_EQ(EsChequePropio(op, cod, QString(), d), c.propio) << c.codigo;
        cod.clear();
        EXPECT_EQ(EsMedioDB(op, cod, QString(), d), c.mdb) << c.codigo;
        cod.clear();
        EXPECT_EQ(EsMedioDC(op, cod, QString(), d), c.mdc) << c.codigo;
    }
}

TEST_F(MediosPagoTest, OutputsAndWhichCodeIsUsed)
{
    // The old text shows that a match overwrites the description instead of appending to it.
    QString d = QStringLiteral("previa");
    EXPECT_TRUE(EsEfectivoORetencion(QStringLiteral("1"), d));
    EXPECT_EQ(d, QStringLiteral("Caja pesos"));
    // Both codes given: the first three go by the internal code, the last three by the operator code.
    EXPECT_TRUE(EsCheque(QStringLiteral("4"), d, QStringLiteral("1.1.02")));
    EXPECT_EQ(d, QStringLiteral("Cheques de terceros"));
    EXPECT_TRUE(EsTarjeta(QStringLiteral("2"), d, QStringLiteral("1.1.04")));
    // The code passed in belongs to the debit account. Operator code 3 wins, and cod comes back as
    // the bank account's 1.1.03.
    QString cod = QStringLiteral("1.1.05");
    EXPECT_TRUE(EsChequePropio(QStringLiteral("3"), cod, QString(), d));
    EXPECT_EQ(cod, QStringLiteral("1.1.03"));
    EXPECT_EQ(d, QStringLiteral("Banco cuenta corriente"));
    // Receipt printing: the internal code alone.
    cod = QStringLiteral("1.1.06");
    EXPECT_TRUE(EsMedioDC(QString(), cod, QString(), d));
    // An operator code that is an internal code: only the cash predicate finds it.
    EXPECT_TRUE(EsEfectivoORetencion(QStringLiteral("2.1.01"), d));
    EXPECT_EQ(d, QStringLiteral("Retencion IVA"));
    // 1.1.02 is a cheque account, but here it is passed as an operator code, and no account has
    // that as its CODIGOOPCIONAL.
    EXPECT_FALSE(EsCheque(QStringLiteral("1.1.02"), d));
    // No code: false, outputs as they were (the cash predicate empties its description first).
    d = QStringLiteral("x");
    cod.clear();
    EXPECT_FALSE(EsTarjeta(QStringLiteral("  "), d));
    EXPECT_EQ(d, QStringLiteral("x"));
    EXPECT_FALSE(EsChequePropio(QString(), cod, QString(), d));
    EXPECT_EQ(d, QStringLiteral("x"));
    EXPECT_FALSE(EsEfectivoORetencion(QString(), d));
    EXPECT_TRUE(d.isEmpty());
    // A quote in a code is data.
    EXPECT_FALSE(EsCheque(QStringLiteral("1' OR '1'='1"), d));
}

TEST_F(MediosPagoTest, ListOfPaymentMeans)
{
    QString lista = QStringLiteral("vieja"), codigos = QStringLiteral("vieja");
    // Each code is preceded by the separator, so the result starts with " , " and not with a code.
    // Code that splits it gets a blank first element.
    const QString r = ListaMediosDePago(lista, codigos);
    // Ordered by operator code as text; the blank operator code and the account without kind are left out.
    EXPECT_EQ(r, QStringLiteral(" , 1 , 10 , 2 , 3 , 4 , 5 , 6 , 7 , 8 , 9"));
    // Text order puts 10 between 1 and 2. Each line ends in CRLF, the last one too.
    EXPECT_TRUE(lista.startsWith(QStringLiteral("1: Caja pesos\r\n10: Otra retencion\r\n2: Cheques de terceros\r\n"))) << lista.toStdString();
    EXPECT_TRUE(lista.endsWith(QStringLiteral("9: Retencion IIBB\r\n")));
    EXPECT_TRUE(codigos.startsWith(QStringLiteral(" , 1.1.01 , 2.1.04 , 1.1.02")));
    // With no accounts left, both outputs must be emptied; otherwise the caller would go on
    // showing the previous list.
    db->exec(QStringLiteral("DELETE FROM MA_CUENTAS"));
    EXPECT_TRUE(ListaMediosDePago(lista, codigos).isEmpty());
    EXPECT_TRUE(lista.isEmpty());
    EXPECT_TRUE(codigos.isEmpty());
}

namespace {
// Records what the set-up routine does to a grid, so that sizes, widths and texts can be compared
// without a widget.
class GrillaPrueba : public GrillaMP {
public:
    explicit GrillaPrueba(int ancho) : m_ancho(ancho) {}
    int Width() const override { return m_ancho; }
    void Clear() override { celdas.clear(); }
    void SetRows(int f) override { filas = f; }
    // A width of -1 marks a column the routine never set. It also means SetCols must come before
    // SetColWidth, because at() throws on a column that doesn't exist yet.
    void SetCols(int c) override { columnas = c; anchos.assign(c, -1); }
    void SetColWidth(int c, int a) override { anchos.at(c) = a; }
    void SetTextMatrix(int f, int c, const QString& t) override { celdas[{f, c}] = t; }
    int m_ancho;
    int filas = 0, columnas = 0;
    std::vector<int> anchos;
    // Keyed by row and column. Reading with [] inserts an empty text for a missing cell, so a test
    // for absence has to use count().
    std::map<std::pair<int, int>, QString> celdas;
};
} // namespace

TEST(InicializaGridsMP, TitlesAndWidthsNarrowUpTo8000TwipsWideAbove)
{
    // Each character measures 100, so an expected width of 600 stands for a six-character sample
    // text.
    const auto medidor = [](const QString& s) { return int(s.size()) * 100; };
    GrillaPrueba angosta(8000);
    // A leftover cell outside the new size proves that the grid is cleared and not just resized.
    angosta.celdas[{5, 3}] = QStringLiteral("linea vieja");
    InicializaGridsMP(angosta, medidor);
    // One title row and one blank row for data.
    EXPECT_EQ(angosta.filas, 2);
    EXPECT_EQ(angosta.columnas, 18);
    EXPECT_EQ(angosta.celdas.count({5, 3}), 0u);
    const std::vector<int> esperadoAngosta{600, 2300, 400, 400, 400, 500, 700, 1400, 300, 0, 0, 0, 2100, 0, 0, 0, 0, 0};
    EXPECT_EQ(angosta.anchos, esperadoAngosta);
    // One twip above the limit is enough to switch to the wide set, which pins the comparison as
    // "up to and including 8000".
    GrillaPrueba ancha(8001);
    InicializaGridsMP(ancha, medidor);
    // Only columns 2, 3, 5, 6 and 8 differ from the narrow set. Columns of width 0 are hidden but
    // still have titles.
    const std::vector<int> esperadoAncha{600, 2300, 600, 1600, 400, 800, 1000, 1400, 600, 0, 0, 0, 2100, 0, 0, 0, 0, 0};
    EXPECT_EQ(ancha.anchos, esperadoAncha);
    const QStringList titulos{"Cpte", "Descripcion", "Cod.Bco.", "Banco", "Serie", "Numero", "Vencimiento",
                              "Importe", "Clearing", "SocioNro", "CuponNro", "Cuotas", "Autorizacion/Bco.Destino",
                              "Observaciones", "AuxCuentaOrigen", "AuxMedioDePago", "Moneda", "Cotizacion"};
    for (int c = 0; c < 18; ++c)
        EXPECT_EQ(ancha.celdas[std::make_pair(0, c)], titulos[c]);
}

// The currency prompt: the currency preselected and locked, the rate of the date filled in, and
// whatever the dialog holds comes back (also after Cancelar).
TEST_F(MediosPagoTest, CurrencyPromptFillsTheDialogAndReadsItBack)
{
    db->exec(QStringLiteral("INSERT INTO TA_MONEDAS (CODIGO, DESCRIPCION) VALUES (1, 'Pesos'), (2, 'Dolares'), (3, 'Euros')"));
    // The only rate is dated 1 March while the prompt asks for 15 March, so an earlier rate has to
    // serve for a later date. Currency 2 takes its rate from the Moneda2 column.
    db->exec(QStringLiteral("INSERT INTO ta_Cotizacion (fecha_hora, Moneda1, Moneda2, moneda3) VALUES "
                            "('2024-03-01T00:00:00', 1, 850.5, 900)"));
    // Counts the handler's runs. Without it, a prompt that never opened would skip the checks
    // inside the handler unnoticed.
    int vistas = 0;
    auto previo = SetMostradorCotiz([&](EstadoCotiz& e) {
        ++vistas;
        EXPECT_EQ(e.Monedas, (QStringList{"Pesos", "Dolares", "Euros"}));
        // Positions count from 0, so currency code 2 is at position 1.
        EXPECT_EQ(e.PosicionMoneda, 1);
        EXPECT_FALSE(e.MonedaHabilitada);
        EXPECT_EQ(e.FechaAsiento, QDate(2024, 3, 15));
        EXPECT_EQ(e.Texto(EstadoCotiz::Cotiz), EnPantalla("850.5")); // the rate as the operator reads it
        EXPECT_EQ(e.Texto(EstadoCotiz::Cantidad), QStringLiteral("10"));
        e.GanaFoco(EstadoCotiz::Cantidad);
        e.SetTexto(EstadoCotiz::Cantidad, QStringLiteral("20"));
        e.PierdeFoco(EstadoCotiz::Cantidad);
        e.CancelarClick();
    });
    QString moneda = QStringLiteral("2"), cotiz, cantidad = QStringLiteral("10"), importe = QStringLiteral("999");
    PideCotizacionMoneda(moneda, cotiz, cantidad, importe, QStringLiteral("15/03/2024"));
    SetMostradorCotiz(previo);
    EXPECT_EQ(vistas, 1);
    EXPECT_EQ(moneda, QStringLiteral("2"));
    EXPECT_EQ(cotiz, EnPantalla("850.5"));
    EXPECT_EQ(cantidad, QStringLiteral("20"));
    // 20 x 850.5 = 17010 replaces the 999 passed in, although the dialog was left with Cancelar.
    EXPECT_EQ(gExtUtil().ValorCurrency(importe), Currency::fromInt(17010)); // in the workstation's notation

    // A code that is empty or not a number leaves no selection and comes back as "0".
    previo = SetMostradorCotiz([](EstadoCotiz& e) { EXPECT_EQ(e.PosicionMoneda, -1); });
    for (const char* codigo : {"", "0", "abc"}) {
        moneda = QString::fromLatin1(codigo);
        PideCotizacionMoneda(moneda, cotiz, cantidad, importe, QStringLiteral("15/03/2024"));
        EXPECT_EQ(moneda, QStringLiteral("0")) << codigo;
    }
    SetMostradorCotiz(previo);
}

TEST_F(MediosPagoTest, CardPromptShowsTheAccountAndReturnsTheData)
{
    auto previo = SetMostradorDatosTarjeta([](EstadoDatosTarjeta& e) {
        // The title joins the account code and its description.
        EXPECT_EQ(e.Titulo, QStringLiteral("1.1.04 - Tarjeta Visa"));
        EXPECT_EQ(e.Texto(EstadoDatosTarjeta::SOCIO), QStringLiteral("4500"));
        // The blanks around 77 must be gone on return, as those around the incoming 4500 are.
        e.SetTexto(EstadoDatosTarjeta::CUPONNRO, QStringLiteral(" 77 "));
        e.SetTexto(EstadoDatosTarjeta::CUOTAS, QStringLiteral("3"));
        e.SetTexto(EstadoDatosTarjeta::AUTORIZACION, QStringLiteral("A1"));
        // Number, coupon, instalments and authorization are all filled, so accepting asks nothing
        // and tells the window to hide.
        EXPECT_EQ(e.Aceptar(), EstadoDatosTarjeta::Ocultar);
    });
    QString cta = QStringLiteral("1.1.04"), desc = QStringLiteral("Tarjeta Visa"), socio = QStringLiteral(" 4500 "),
            cupon, cuotas, aut, obs = QStringLiteral("nota");
    PideDatosTarjetaCredito(cta, desc, socio, cupon, cuotas, aut, obs);
    EXPECT_EQ(cta, QStringLiteral("1.1.04"));
    EXPECT_EQ(desc, QStringLiteral("Tarjeta Visa"));
    EXPECT_EQ((QStringList{socio, cupon, cuotas, aut, obs}), (QStringList{"4500", "77", "3", "A1", "nota"}));

    // Cancelar: the five card values come back empty.
    SetMostradorDatosTarjeta([](EstadoDatosTarjeta& e) { e.CancelarClick(); });
    PideDatosTarjetaCredito(cta, desc, socio, cupon, cuotas, aut, obs);
    EXPECT_EQ((QStringList{socio, cupon, cuotas, aut, obs}), (QStringList{"", "", "", "", ""}));
    EXPECT_EQ(cta, QStringLiteral("1.1.04"));
    SetMostradorDatosTarjeta(previo);
}

TEST(InicializaGridsMP, OnATableWidgetHiddenColumnsKeepTheirData)
{
    // Starts with another size, so the set-up has to change both rows and columns.
    QTableWidget t(5, 3);
    t.resize(600, 200); // 9000 twips: the wide set
    t.setItem(3, 1, new QTableWidgetItem(QStringLiteral("vieja")));
    GrillaMPTabla g(&t);
    InicializaGridsMP(g, [](const QString& s) { return int(s.size()) * 150; });
    // The grid's title row becomes the widget's header, so two grid rows leave one table row.
    EXPECT_EQ(t.rowCount(), 1);
    EXPECT_EQ(t.columnCount(), 18);
    EXPECT_EQ(t.horizontalHeaderItem(15)->text(), QStringLiteral("AuxMedioDePago"));
    EXPECT_EQ(t.columnWidth(3), 160); // sixteen X at 150 twips, 15 twips a pixel
    EXPECT_TRUE(t.isColumnHidden(9));
    EXPECT_FALSE(t.isColumnHidden(12));
    // A cleared cell may have no item at all or an item with empty text; both count as blank.
    EXPECT_TRUE(t.item(0, 1) == nullptr || t.item(0, 1)->text().isEmpty());
    // Grid row 1 is table row 0, because grid row 0 is the header.
    g.SetTextMatrix(1, MP_MEDIODEPAGO, QStringLiteral("TJ"));
    EXPECT_EQ(t.item(0, MP_MEDIODEPAGO)->text(), QStringLiteral("TJ"));
}

} // namespace test_medios_pago
