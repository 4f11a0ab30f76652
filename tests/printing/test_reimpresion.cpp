#include <QFileInfo>
#include <QPdfWriter>

#include "ImpresionFixture.h"
#include "VentanasRelacionadas.h"
#include "driver/ImprimirComprobante.h"
#include "reprint/ModReimpresion.h"

namespace test_reimpresion {

namespace Re = ModReimpresion;

namespace {

// Reports of a receipt, a payment order and an invoice, all shown on the screen; the receipt
// layout replaced by a stand-in that records its call and writes one parameter.
class ReimpresionTest : public ImpresionTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first: the hooks and rows below use its temp folder, its database
        // and its Config, Reporte and Archivo helpers.
        ImpresionTest::SetUp();
        m_vista = ExtReporte::SetVistaPantalla([this](const std::function<void(QPagedPaintDevice*)>& dibuja) {
            QPdfWriter pdf(QDir(temp.path()).filePath("pantalla.pdf"));
            dibuja(&pdf);
        });
        // The seven values are joined with "|" into one line per call, which lets a test compare a
        // whole call as text. The parameter it appends must later show up among the header
        // formulas of the report.
        m_recibo = Re::SetPreparaRecibo([this](const QString& tc, const QString& suc, const QString& num, const QString& letra,
                                               const QString& cuenta, QStringList& parametros, int copias, int items) {
            recibos << QStringList{tc, suc, num, letra, cuenta, QString::number(copias), QString::number(items)}.join("|");
            parametros << "TotalRecibo = '1.500,00'";
        });
        Config("CONDIVAEMPRESA", "1");
        // This 12 comes back as the last field of the recorded receipt calls.
        Config("CobranzasItems", "12");
        Reporte("CBCT-X", Archivo("RECIBO.rpt", "Titulo=Recibo\n"));
        Reporte("LiqOPG", Archivo("LIQOPG.rpt", "Titulo=Orden de pago\n"));
        Reporte("FC-A", Archivo("FACTURA_A.rpt", "Titulo=Factura A\nColumnas=Columna1:Codigo,Columna2:Descripcion\n"));
        Reporte("FCC-A", Archivo("FACTURA_COMPRA.rpt", "Titulo=Factura de compra\n"));
        // The rows leave letter and user blank, and their one copy is the 1 seen in the recorded
        // receipt calls.
        for (const char* tc : {"CBCT", "PG", "PGFP", "FC", "FCC"})
            db->exec(QStringLiteral("INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, impresora, CantCopias, DestinoDefault) VALUES "
                                    "('%1', '', '', '1', 'Pantalla')")
                         .arg(tc));
    }
    void TearDown() override
    {
        // Both lambdas capture this fixture, so they must be taken out before it is destroyed; a
        // later print would otherwise call into a dead object.
        ExtReporte::SetVistaPantalla(m_vista);
        Re::SetPreparaRecibo(m_recibo);
        VentanasRelacionadas::Reset();
        ImpresionTest::TearDown();
    }
    // The reprint gets named copies because it may change its arguments. Returning the type shows
    // that change: "  cbct " comes back as "cbct".
    QString Reimprime(const QString& tc, const QString& id, const QString& cuenta = QString(), const QString& fecha = QString())
    {
        QString t = tc, i = id, c = cuenta, f = fecha;
        Re::ImprimirComprobanteGenerico(t, i, c, f);
        return t;
    }
    // An index past the recorded calls gives an empty name, so the test fails on its comparison
    // instead of reading out of range.
    QString ReporteImpreso(int n = 0) const
    {
        const auto& ll = gExtReporte().Llamadas;
        return n < ll.size() ? QFileInfo(ll[n].reporte).fileName() : QString();
    }

    QStringList recibos;

private:
    ExtReporte::Vista m_vista;
    Re::PreparaRecibo m_recibo;
};

TEST_F(ReimpresionTest, ReciboConSuLayoutYSuReporte)
{
    // The number is cut by position, 4 + 8 + 1 characters: 000200000001X gives branch 0002, number
    // 00000001 and letter X. The type loses its blanks but keeps its lower case.
    EXPECT_EQ(Reimprime("  cbct ", "000200000001X", "C0001").toStdString(), "cbct");
    EXPECT_EQ(recibos.join("\n").toStdString(), "cbct|0002|00000001|X|C0001|1|12");
    ASSERT_EQ(gExtReporte().Llamadas.size(), 1);
    EXPECT_TRUE(ReporteImpreso().startsWith("RECIBO")) << ReporteImpreso().toStdString();
    const auto& ll = gExtReporte().Llamadas[0];
    EXPECT_TRUE(ll.formulasCabecera.contains("TotalRecibo = '1.500,00'")) << ll.formulasCabecera.join("\n").toStdString();
    EXPECT_TRUE(ll.seleccion.contains("{AUX_MV_CPTE.IDCOMPROBANTE} = '000200000001X'")) << ll.seleccion.toStdString();
}

TEST_F(ReimpresionTest, OrdenesDePagoConElReporteLiqOPG)
{
    for (const char* tc : {"PG", "pgfp"}) {
        // Clears the report calls only; recibos keeps growing, which is why two lines are expected
        // after the loop.
        ResetExtReporte();
        Reimprime(tc, "000300000004X", "P01");
        ASSERT_EQ(gExtReporte().Llamadas.size(), 1) << tc;
        EXPECT_TRUE(ReporteImpreso().startsWith("LIQOPG")) << tc << " " << ReporteImpreso().toStdString();
    }
    EXPECT_EQ(recibos.join("\n").toStdString(), "PG|0003|00000004|X|P01|1|12\npgfp|0003|00000004|X|P01|1|12");
}

TEST_F(ReimpresionTest, OtrosTiposPorLosDatosDeImpresionYFacturaDeCompraPorCuenta)
{
    db->exec("INSERT INTO v_ta_unidadNegocio (codigo, razon_social, Cuit, PDV) VALUES ('01', 'Sucursal Norte SA', '30-1', '0001')");
    db->exec("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IdComplemento, UNegocio, Fecha, Importe, Moneda) VALUES "
             "('FC', '000100000012A', '0', '01', '2025-03-10', 1500, '1')");
    db->exec("INSERT INTO V_MV_CPTEINSUMOS (TC, IdComprobante, IdComplemento, IdArticulo, Descripcion, IdUnidad, Cantidad, "
             "Importe, Importe_S_IVA, Total, AlicIVA) VALUES ('FC', '000100000012A', 0, 'ART1', 'Tornillo', 'UN', 3, 500, "
             "413.22, 1500, 21)");
    // A leftover row of the same user under another type. The count below filters by FC, so this
    // row cannot satisfy it.
    db->exec("INSERT INTO AUX_MV_CPTE (USUARIO, TC, IDCOMPROBANTE) VALUES ('CAJA1|ana', 'XX', 'resto')");

    Re::InstalaReimpresion();
    // Goes through the installed window hook instead of calling the module directly, so the
    // installation is tested as well.
    VentanasRelacionadas::Instalados().ImprimirComprobanteGenerico("FC", "000100000012A", "C9", QString());
    // Emptied here because this fixture's TearDown does not restore this hook.
    ModImprimirComprobante::SetComandera({});
    EXPECT_TRUE(recibos.isEmpty());
    EXPECT_GT(db->count("AUX_MV_CPTE", "Usuario = 'CAJA1|ana' AND TC = 'FC'"), 0);
    ASSERT_EQ(gExtReporte().Llamadas.size(), 1);
    EXPECT_TRUE(ReporteImpreso().startsWith("FACTURA_A")) << ReporteImpreso().toStdString();

    ResetExtReporte();
    // An empty account still yields a condition, a comparison with '', and does not drop the
    // account from the selection.
    Reimprime("FCC", "000100000099A", "", "2025-03-01");
    ASSERT_EQ(gExtReporte().Llamadas.size(), 1);
    EXPECT_TRUE(gExtReporte().Llamadas[0].seleccion.startsWith("{C_MV_CPTE.CUENTA}= ''"))
        << gExtReporte().Llamadas[0].seleccion.toStdString();
}

} // namespace

// The account typed in the reprint window is a value of the selection, never a part of it.
TEST_F(ReimpresionTest, LaCuentaDeUnaFacturaDeCompraEsUnValorCitado)
{
    // Each quote in the account is doubled inside the literal: x' OR '1'='1 becomes 'x'' OR
    // ''1''=''1'.
    Reimprime("FCC", "000100000099A", "x' OR '1'='1", "2025-03-01");
    ASSERT_EQ(gExtReporte().Llamadas.size(), 1);
    const QString seleccion = gExtReporte().Llamadas[0].seleccion;
    EXPECT_TRUE(seleccion.startsWith("{C_MV_CPTE.CUENTA}= 'x'' OR ''1''=''1'")) << seleccion.toStdString();
    // Only the text before the first " AND " is converted, which is the account condition. The
    // account itself holds " OR " but no " AND ", so the cut cannot fall inside the value.
    const QString consulta = ExtReporte::ConsultaDeSeleccion(seleccion.section(" AND ", 0, 0), {});
    EXPECT_TRUE(consulta.contains("[CUENTA] = 'x'' OR ''1''=''1'")) << consulta.toStdString();
    EXPECT_FALSE(consulta.contains(" OR '1'")) << consulta.toStdString();
}

// The account comes from a field that pads it: the invoice of the account is printed, trimmed.
TEST_F(ReimpresionTest, LaCuentaRellenadaDeUnaFacturaDeCompraSeleccionaSusFilas)
{
    // The row holds the account without blanks, so the one row counted below is found only if the
    // padding was removed before comparing.
    db->exec("INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, CUENTA) VALUES ('FCC', '000100000099A', 'P1')");
    Reimprime("FCC", "000100000099A", "  P1  ", "2025-03-01");
    ASSERT_EQ(gExtReporte().Llamadas.size(), 1);
    const auto& ll = gExtReporte().Llamadas[0];
    EXPECT_TRUE(ll.seleccion.startsWith("{C_MV_CPTE.CUENTA}= 'P1'")) << ll.seleccion.toStdString();
    EXPECT_EQ(ll.filas, 1);
}

} // namespace test_reimpresion
