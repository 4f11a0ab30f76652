/*
 * Drives the reprint dispatcher through its branches: printer, screen, order ticket, accounting
 * entries, stock vouchers, section prints and electronic invoices. A test fills the tables, queues
 * the operator's answers, calls Imprime and then reads the calls that the shared report object
 * recorded, together with the messages shown. Because that object and the hooks outlive a single
 * print, ResetExtReporte separates the prints within a test and TearDown restores the hooks. Where
 * the page itself matters, the output goes to a PDF whose text is read back. The tests at the end
 * call the printer, footer and selection helpers directly.
 */
#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>

#include "Currency.h"
#include "ModFormato.h"
#include "EnPantalla.h"
#include "ImpresionFixture.h"
#include "ModContabilidad.h"
#include "driver/ImprimirComprobante.h"
#include "printdata/GeneraAuxiliar.h"

namespace test_imprimir {

namespace Imp = ModImprimirComprobante;

namespace {

class ImprimirTest : public ImpresionTest {
protected:
    void SetUp() override
    {
        ImpresionTest::SetUp();
        // The lambda reads the member at the time of the call, so a test may fill or change
        // impresoras after SetUp; until then no printer is installed.
        m_lista = Imp::SetListaImpresoras([this] { return impresoras; });
        m_vista = ExtReporte::SetVistaPantalla([this](const std::function<void(QPagedPaintDevice*)>& dibuja) {
            // Counts the previews actually opened; the drawing goes to a PDF, so no window is
            // needed.
            ++vistas;
            QPdfWriter pdf(QDir(temp.path()).filePath("pantalla.pdf"));
            dibuja(&pdf);
        });
    }
    void TearDown() override
    {
        // Both replacement hooks capture this fixture and must not stay installed after it.
        Imp::SetListaImpresoras(m_lista);
        ExtReporte::SetVistaPantalla(m_vista);
        ImpresionTest::TearDown();
    }

    // An invoice FC A of business unit 01, paid 1500 in cash, prepared into the work table.
    void Factura()
    {
        db->exec("INSERT INTO v_ta_unidadNegocio (codigo, razon_social, Cuit, PDV) VALUES ('01', 'Sucursal Norte SA', '30-1', '0001')");
        db->exec("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IdComplemento, UNegocio, Fecha, Importe, Moneda) VALUES "
                 "('FC', '000100000012A', '0', '01', '2025-03-10', 1500, '1')");
        db->exec("INSERT INTO V_MV_CPTEINSUMOS (TC, IdComprobante, IdComplemento, IdArticulo, Descripcion, IdUnidad, Cantidad, "
                 "Importe, Importe_S_IVA, Total, AlicIVA) VALUES ('FC', '000100000012A', 0, 'ART1', 'Tornillo', 'UN', 3, 500, "
                 "413.22, 1500, 21)");
        db->exec("INSERT INTO TA_CONDIVA (Codigo, DESCRIPCION) VALUES ('1', 'Responsable Inscripto')");
        // The payment is found in three steps: this row ties receipt CBCT 0002-00000001-X to the
        // invoice, the receipt's entry below posts 1500 to account 1.1, and that account is marked
        // as a means of payment. Together they give the footer "Su pago: Caja pesos 1500".
        db->exec("INSERT INTO mv_aplicacion (tc, Sucursal, Numero, Letra, sucursal_origen, numero_origen, letra_origen) VALUES "
                 "('CBCT', '0002', '00000001', 'X', '0001', '00000012', 'A')");
        db->exec("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, MedioDePago) VALUES ('1.1', 'Caja pesos', 'EF')");
        db->exec("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, CUENTA, importe, \"DEBE-HABER\") VALUES "
                 "('CBCT', '0002', '00000001', 'X', '1.1', 1500, 'D')");
        // The first element spells out std::pair so that the list's type can be deduced; the bare
        // braces after it could not provide it.
        for (auto [k, v] : {std::pair{"CALLE", "Mitre"}, {"NUMERO", "100"}, {"CPOSTAL", "1000"}, {"LOCALIDAD", "Centro"},
                            {"PROVINCIA", "BA"}, {"TELEFONO", "555"}, {"CONDIVAEMPRESA", "1"}})
            Config(k, v);
        // The report row is named by type and letter, here FC and A.
        Reporte("FC-A", Archivo("FACTURA_A.rpt", "Titulo=Factura A\nColumnas=Columna1:Codigo,Columna2:Descripcion,Columna6:Importe\n"));
        QString tc = "FC";
        // Has to run after the inserts above, since it copies the voucher into the work table that
        // the print reads.
        ModGeneraAuxiliar::GeneraAuxiliarComprobantes(tc, "0001", "00000012", "A", "0", 3);
    }
    void Impresora(const QString& tc, const QString& letra, const QString& impresora, const QString& copias, const QString& destino)
    {
        // Passing all five values to one arg call replaces the markers in a single pass, so a "%2"
        // inside a value would not be taken for a marker.
        db->exec(QStringLiteral("INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, impresora, CantCopias, DestinoDefault) VALUES "
                                "(%1,%2,%3,%4,%5)")
                     .arg(Sql(tc), Sql(letra), Sql(impresora), Sql(copias), Sql(destino)));
    }
    // The call of the reprint dispatcher for a document type.
    void Imprime(const QString& tc, const QString& id, int destino = -1, const QString& opcion = QString(), bool contable = false)
    {
        // The print writes to these members, so they are reset here; otherwise one print's
        // selection or destination would feed the next.
        orden = QStringList{QString()};
        seleccion.clear();
        // With -1 the destination comes from the type's row in TA_CONFIG_IMP_CPTE; the print then
        // leaves the code it used in this member.
        codigoDestino = destino;
        esContable = contable;
        // The document type serves as the report key as well. Tests that need another key, several
        // vouchers or the single-copy flag call the function directly.
        Imp::ImprimirComprobante(tc, id, "0", tc, orden, seleccion, QStringList{QString()}, codigoDestino, false,
                                 "2025-03-10", opcion, esContable, false);
    }

    // What the replaced printer list reports: name and port of each installed printer.
    QList<Imp::ImpresoraInstalada> impresoras;
    int vistas = 0;
    QStringList orden;
    QString seleccion;
    int codigoDestino = -1;
    bool esContable = false;

private:
    Imp::ListaImpresoras m_lista;
    ExtReporte::Vista m_vista;
};

TEST_F(ImprimirTest, FacturaALaImpresoraDeSuTipoEnPdf)
{
    Factura();
    Impresora("FC", "A", "Caja Uno|LPT1", "2", "Impresora");
    // The configured printer is listed here with other capitals, a trailing blank and another
    // port, to see which spelling and port the print uses.
    impresoras = {{"Laser", "LPT9"}, {"caja uno ", "USB1"}};
    const QString pdf = QDir(temp.path()).filePath("factura.pdf");
    gExtReporte().ArchivoSalida = pdf;

    Imprime("FC", "000100000012A");

    const ExtReporte& r = gExtReporte();
    // Two copies are configured, and each is a separate call to the report with its own label.
    ASSERT_EQ(r.Llamadas.size(), 2);
    // The last condition limits the print to the rows that this station and user wrote in the work
    // table.
    EXPECT_EQ(seleccion.toStdString(), " {V_MV_CPTE.TC} = 'FC' AND {V_MV_CPTE.IDCOMPROBANTE} = '000100000012A' AND "
                                       "{V_MV_CPTE.IDCOMPLEMENTO} = 0 AND {Aux_MV_CPte.USUARIO} = 'CAJA1|ana'");
    // The configured word "Impresora" comes back as a destination code in place of the -1 that was
    // passed.
    EXPECT_EQ(codigoDestino, ExtReporte::DestinoImpresora);
    // The company name and CUIT come from business unit 01, the address from the settings. The
    // empty entries keep their positions in the list, so they are part of what is checked.
    const QStringList cabecera = {"NombreEmpresa = 'Sucursal Norte SA'",
                                  "Direccion = 'Mitre 100 (1000) Centro - BA Tel:555'",
                                  "Localidad= 'Centro'",
                                  "CodigoPostal= '1000'",
                                  "Telefono= 'Telefono:555'",
                                  "Condicion IVA= 'IVA:Responsable Inscripto'",
                                  "CUIT= 'CUIT:30-1'",
                                  "",
                                  "PieDePagina = 'Su pago: Caja pesos 1500     '",
                                  ""};
    EXPECT_EQ(r.Llamadas[0].formulasCabecera.join("\n").toStdString(), cabecera.join("\n").toStdString());
    EXPECT_EQ(r.Llamadas[0].formulas[3].toStdString(), "Encabezado = 'ORIGINAL'");
    EXPECT_EQ(r.Llamadas[1].formulas[3].toStdString(), "Encabezado = 'DUPLICADO'");
    for (const auto& ll : r.Llamadas) {
        // The report that runs has a suffix after FACTURA_A, so just the start of its name is
        // compared.
        EXPECT_TRUE(QFileInfo(ll.reporte).fileName().startsWith("FACTURA_A_"));
        EXPECT_EQ(ll.destino, ExtReporte::DestinoImpresora);
        EXPECT_EQ(ll.impresora.toStdString(), "Caja Uno"); // matched without regard to case and blanks
        // The port stays the configured LPT1, although the installed printer that matched is on
        // USB1.
        EXPECT_EQ(ll.detalle.toStdString(), "LPT1");
        EXPECT_EQ(ll.filas, db->count("AUX_MV_CPTE", "Usuario = 'CAJA1|ana' AND TC = 'FC'"));
    }
    // The work table holds more than the single article line inserted by Factura.
    EXPECT_GT(r.Llamadas[0].filas, 3);
    // One entry for two copies: the closing step runs once per print, not once per copy.
    EXPECT_EQ(r.OpcionesFinales, QVector<int>{30});

    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray datos = f.readAll();
    EXPECT_TRUE(datos.startsWith("%PDF"));
    EXPECT_GT(datos.size(), 1000);
}

TEST_F(ImprimirTest, ImpresoraNoDisponible)
{
    Factura();
    // Three copies are asked for on a printer that is not in the list below.
    Impresora("FC", "A", "Caja Dos|LPT1", "3", "Impresora");
    impresoras = {{"Laser", "LPT9"}};
    // Yes retries (still missing), No shows the voucher on the screen: the same form once.
    TestOperator().answerMsgBox(MsgBoxResult::Yes).answerMsgBox(MsgBoxResult::No);
    Imprime("FC", "000100000012A");
    ASSERT_EQ(TestOperator().messages().size(), 2);
    EXPECT_TRUE(TestOperator().messages().first().startsWith(
        "La impresora configurada para este comprobante no esta disponible:\nCaja Dos\n\n"));
    EXPECT_EQ(TestOperator().titles().first().toStdString(), "No se pudo imprimir el comprobante");
    EXPECT_EQ(gExtReporte().Llamadas.size(), 1);
    EXPECT_EQ(gExtReporte().Llamadas[0].destino, ExtReporte::DestinoPantalla);
    // The missing printer's name must not remain set in the report object once the print has moved
    // to the screen.
    EXPECT_EQ(gExtReporte().ImpresoraNombre, QString());
    EXPECT_EQ(vistas, 1);
    // Falling back to the screen still counts as a completed print and closes once.
    EXPECT_EQ(gExtReporte().OpcionesFinales, QVector<int>{30});

    // Cancel prints nothing and does not close the print.
    TestOperator().clear();
    ResetExtReporte();
    TestOperator().answerMsgBox(MsgBoxResult::Cancel);
    Imprime("FC", "000100000012A");
    EXPECT_TRUE(gExtReporte().Llamadas.isEmpty());
    EXPECT_TRUE(gExtReporte().OpcionesFinales.isEmpty());
}

TEST_F(ImprimirTest, TipoSinFormularioYDestinosEspeciales)
{
    // The voucher exists, but no report row is set up for its type, so the search for a form must
    // come up empty.
    db->exec("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IdComplemento) VALUES ('XY', '000100000001A', '0')");
    Config("CONDIVAEMPRESA", "1");
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    Imprime("XY", "000100000001A");
    ASSERT_EQ(TestOperator().messages().size(), 1);
    // The message ends in a blank because there is no form name to add.
    EXPECT_EQ(TestOperator().messages().first().toStdString(), "No se encuentra el Formulario ");
    EXPECT_EQ(TestOperator().titles().first().toStdString(), "Atencion");
    EXPECT_EQ(gExtReporte().OpcionesFinales, QVector<int>{30});

    // "Selectivo" prints nothing and still closes; "Comandera" sends the order ticket instead.
    TestOperator().clear();
    ResetExtReporte();
    // The letter of the printer setting is the last character of the voucher number, A in
    // 000100000001A.
    Impresora("XY", "A", "", "1", "Selectivo");
    Imprime("XY", "000100000001A");
    EXPECT_TRUE(gExtReporte().Llamadas.isEmpty());
    EXPECT_EQ(gExtReporte().OpcionesFinales, QVector<int>{30});

    QStringList tickets;
    const auto anterior = Imp::SetComandera([&](const QString& tc, const QString& id, const QString& destino, bool cocina, bool barra) {
        tickets << tc + "|" + id + "|" + destino + "|" + (cocina ? "C" : "-") + (barra ? "B" : "-");
    });
    Impresora("PE", "A", "", "1", "Comandera : COM1");
    Impresora("PECO", "A", "", "1", "Comandera : COM2");
    // Written in lower case and without a port: the word is still recognised, and the text is
    // passed on as it stands.
    Impresora("FC", "A", "", "1", "comandera");
    // The tickets' reports are looked up for each of the three vouchers printed and told missing.
    for (int i = 0; i < 15; ++i) TestOperator().expectMsgBox("por favor verifique la configuracion de Reportes");
    // The kitchen order uses its own setting, COM2, but its ticket is sent as type PE with the
    // kitchen flag on.
    Imprime("PECO", "000100000002A");
    Imprime("PEC", "000100000002A");  // PEC reads the settings of PE
    Imprime("FC", "000100000003A");
    Imp::SetComandera(anterior);
    EXPECT_EQ(tickets.join("\n").toStdString(), "PE|000100000002A|Comandera : COM2|C-\n"
                                                "PE|000100000002A|Comandera : COM1|--\n"
                                                "FC|000100000003A|comandera|--");
    EXPECT_TRUE(gExtReporte().Llamadas.isEmpty());
}

// The print work table holds the rows of every station. Each print of a voucher type that reads it
// reads the rows its own station wrote (the voucher builder's station key, or the program's station
// text for payments), one voucher or several; the stock print of IR reads the stock rows alone.
TEST_F(ImprimirTest, CadaTipoImprimeLasFilasDeSuEstacion)
{
    // One print and the number of rows it must find; the loop below builds the tables from it.
    struct Caso {
        const char* tc;
        const char* clave; // the caller's report key
        const char* id;
        const char* tcFilas; // the type of the work rows
        const char* estacion; // the key this station's rows carry
        const char* reporte;  // the report row the print resolves
        bool varios;
        int filas; // the rows the print reads
    };
    const QString equipo = Station(), programa = ModGlobal::gSeccionIni;
    Config("CONDIVAEMPRESA", "1");
    // A single print must read the station's 2 rows, a print of several also the third one.
    // Counting the other station's 3 rows as well would give 5 or 6, so a lost station filter
    // shows up in the number. For PEC, PECO, T3 and LQ the work rows carry another type than the
    // voucher.
    const Caso casos[] = {
        {"OP", "OP", "000100000007A", "OP", "builder", "OP-A", false, 2},
        {"OP", "OP", "000100000007A", "OP", "builder", "OP-A", true, 3},
        {"PEC", "PEC", "000100000008A", "PE", "builder", "COMANDA", false, 2},
        {"PECO", "PECO", "000100000008A", "PE", "builder", "COMANDA_COCINA", false, 2},
        {"T3", "T3", "000100000005A", "OT", "builder", "RP_MV_3ros", false, 2},
        {"LQ", "LQ", "000100000005A", "OT", "builder", "RP_Liq_Com", false, 2},
        {"LQ", "LQ", "000100000005A", "OT", "builder", "RP_Liq_Com", true, 2}, // always the one voucher
        {"OPG", "OPG", "000300000004X", "OPG", "program", "OPG-X", false, 2},
        {"OPG", "OPG", "000300000004X", "OPG", "program", "OPG-X", true, 3},
        {"OPG", "RETIVA", "000300000004X", "OPG", "program", "", false, 2},
        {"OPG", "RETIGAN", "000300000004X", "OPG", "program", "", true, 3},
        {"PG", "RETIVA", "000300000009X", "PG", "program", "", false, 2},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.tc) + " " + k.clave + (k.varios ? " varios" : ""));
        // The tables are emptied for each case, since a report or printer row left by an earlier
        // one could decide which form is found.
        db->exec("DELETE FROM AUX_MV_CPTE");
        db->exec("DELETE FROM TA_REPORTES");
        db->exec("DELETE FROM TA_CONFIG_IMP_CPTE");
        db->exec("DELETE FROM V_MV_CPTE");
        db->exec("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IdComplemento) VALUES (" + Sql(QString::fromLatin1(k.tc)) + ", " +
                 Sql(QString::fromLatin1(k.id)) + ", '0')");
        // Picks the key the print is expected to filter on: the voucher builder's or the program's
        // station text.
        const QString propia = QLatin1String(k.estacion) == QLatin1String("builder") ? equipo : programa;
        const QString id = QString::fromLatin1(k.id), tcFilas = QString::fromLatin1(k.tcFilas);
        // This station: two rows of the voucher and, for a print of several, one of another voucher
        // of the type; another station left three rows of the same voucher.
        const auto fila = [&](const QString& usuario, const QString& cpte) {
            db->exec("INSERT INTO AUX_MV_CPTE (Usuario, TC, IdComprobante, IdComplemento) VALUES (" + Sql(usuario) + ", " +
                     Sql(tcFilas) + ", " + Sql(cpte) + ", 0)");
        };
        fila(propia, id);
        fila(propia, id);
        // Same station and type but another voucher: it tells a print of several from a print of
        // one.
        fila(propia, "000100009999A");
        for (int i = 0; i < 3; ++i) fila("OTRA|pepe", id);
        // Tests the first character, so cases with an empty name get no report row.
        if (*k.reporte) Reporte(QString::fromLatin1(k.reporte), Archivo("DOC.rpt", "Titulo=Documento\n"));
        // The letter comes from the voucher number, which gives A or X in these cases.
        Impresora(QString::fromLatin1(k.tc), id.right(1), "", "1", "Pantalla");

        ResetExtReporte();
        // The members are reset by hand because this test bypasses Imprime: it needs a report key
        // different from the type and the flag for several vouchers.
        orden = QStringList{QString()};
        seleccion.clear();
        codigoDestino = -1;
        // A payment's retention certificate has no report row of its own: the print says it takes the
        // certificate's own form instead, once per form lookup.
        if (QLatin1String(k.tc) == QLatin1String("PG"))
            for (int i = 0; i < 5; ++i) TestOperator().expectMsgBox("Se tomara en su lugar el formulario");
        Imp::ImprimirComprobante(QString::fromLatin1(k.tc), id, "0", QString::fromLatin1(k.clave), orden, seleccion,
                                 QStringList{QString()}, codigoDestino, k.varios, "2025-03-10", QString(), esContable, false);
        // The selection is shown on failure, since the filter is what decides the count.
        ASSERT_EQ(gExtReporte().Llamadas.size(), 1) << qPrintable(seleccion);
        EXPECT_EQ(gExtReporte().Llamadas.first().filas, k.filas) << qPrintable(seleccion);
    }

    // IR prints the voucher's stock rows, whatever the work table holds.
    db->exec("DELETE FROM AUX_MV_CPTE");
    // A work row of another station for the same voucher; if the print read the work table it
    // would not find the two rows expected below.
    db->exec("INSERT INTO AUX_MV_CPTE (Usuario, TC, IdComprobante) VALUES ('OTRA|pepe', 'IR', '000100000003A')");
    // Two stock rows belong to the voucher and one to the next number, so the expected count of 2
    // also checks the filter by voucher.
    db->exec("INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, IDARTICULO, CANTIDAD) VALUES ('IR', '000100000003A', 'A1', 1), "
             "('IR', '000100000003A', 'A2', 2), ('IR', '000100000004A', 'A1', 5)");
    // This type's report row is named IR-OC, not by the voucher's letter.
    Reporte("IR-OC", Archivo("IR.rpt", "Titulo=Ingreso\n"));
    Impresora("IR", "A", "", "1", "Pantalla");
    ResetExtReporte();
    Imprime("IR", "000100000003A");
    ASSERT_EQ(gExtReporte().Llamadas.size(), 1) << qPrintable(seleccion);
    EXPECT_EQ(gExtReporte().Llamadas.first().filas, 2) << qPrintable(seleccion);
}

// The text of a PDF as pdftotext reads it.
QString TextoDelPdf(const QString& pdf)
{
    QProcess p;
    // The final "-" sends the text to standard output, and -layout keeps the columns of a line
    // together. If the tool fails the text is empty and the callers' searches for expected words
    // fail.
    p.start(QStringLiteral("pdftotext"), {"-layout", pdf, "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A voucher whose type asks for sub-reports prints them: their rows are on the page the operator
// gets, with the voucher's amounts and numbers in the workstation's marks.
TEST_F(ImprimirTest, LosSubreportesDelComprobanteSeImprimen)
{
    ASSERT_FALSE(QStandardPaths::findExecutable("pdftotext").isEmpty()) << "tools/setup.sh installs poppler-utils";
    // Asks for the sub-report in payment prints; the OPG case depends on it.
    Config("ImpresionPagosConSubReporte", "SI");
    Config("CONDIVAEMPRESA", "1");
    db->exec("INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, CUENTA) VALUES ('FCC', '000100000099A', 'P1')");
    // One article has a serial number and the other none, so the serial sub-report must list one
    // row of the two.
    db->exec("INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, IDARTICULO, CANTIDAD, NROSERIE, NROLOTE) VALUES "
             "('FCC', '000100000099A', 'MOTOR1', 1, 'SN-4711', 'L-9'), ('FCC', '000100000099A', 'TUERCA', 5, '', '')");
    db->exec("INSERT INTO C_MV_CPTE_OBSERV (TC, IDCOMPROBANTE, OBSERVACION) VALUES ('FCC', '000100000099A', "
             "'Entrega en deposito 3')");
    // The payment OPG cancels the purchase invoice for 1234.5; its sub-report must show that
    // invoice's number and the amount.
    db->exec("INSERT INTO MV_APLICACION (TC, IDCOMPROBANTE, TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, IMPORTE) VALUES "
             "('OPG', '000300000004X', 'FCC', '000100000099A', 1234.5)");
    db->exec("INSERT INTO V_MV_CPTEINSUMOS (TC, IdComprobante, IdArticulo, Descripcion, Cantidad) VALUES "
             "('OP', '000100000007A', 'BOB1', 'Bobina de polietileno', 2.5)");
    // In subreportes, the number after the colon is the count of rows printed: "RP_CPTESER:1
    // RP_CpteObs:1" means two sub-reports of one row each.
    struct Caso {
        const char* tc;
        const char* id;
        const char* subreportes;
        QStringList textos; // on the printed page
    } casos[] = {
        {"FCC", "000100000099A", "RP_CPTESER:1 RP_CpteObs:1", {"Numeros de Serie", "SN-4711", "L-9", "Entrega en deposito 3"}},
        {"OPG", "000300000004X", "OPGSR:1", {"Comprobantes Cancelados", "000100000099A", EnPantalla("1234.50")}},
        {"OP", "000100000007A", "opSub:1", {"Insumos", "Bobina de polietileno", EnPantalla("2.5")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tc);
        const QString tc = QString::fromLatin1(c.tc), id = QString::fromLatin1(c.id);
        db->exec("DELETE FROM TA_REPORTES");
        db->exec("DELETE FROM TA_CONFIG_IMP_CPTE");
        // FCC gets no work row. OPG is stored under the program's station text and OP under the
        // builder's key, the same split as in the station test above.
        if (tc != "FCC")
            db->exec("INSERT INTO AUX_MV_CPTE (Usuario, TC, IdComprobante, IdComplemento) VALUES (" +
                     Sql(tc == "OPG" ? ModGlobal::gSeccionIni : Station()) + ", " + Sql(tc) + ", " + Sql(id) + ", 0)");
        if (tc == "OP")
            db->exec("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IdComplemento) VALUES ('OP', '000100000007A', '0')");
        // The report definition itself carries just a title, so the texts looked for below must
        // come from the sub-reports.
        Reporte(tc + "-" + id.right(1), Archivo(tc + ".rpt", "Titulo=Comprobante " + tc.toLatin1() + "\n"));
        Impresora(tc, id.right(1), "", "1", "Pantalla");
        impresoras = {{"Laser", "LPT1"}};
        ResetExtReporte();
        const QString pdf = QDir(temp.path()).filePath(tc + ".pdf");
        gExtReporte().ArchivoSalida = pdf;
        // The destination is given explicitly and overrides the configured "Pantalla", so the page
        // goes to the PDF.
        Imprime(tc, id, ExtReporte::DestinoImpresora);
        ASSERT_EQ(gExtReporte().Llamadas.size(), 1);
        EXPECT_EQ(gExtReporte().Llamadas[0].subreportesImpresos.join(' ').toStdString(), c.subreportes);
        const QString texto = TextoDelPdf(pdf);
        for (const QString& t : c.textos)
            EXPECT_TRUE(texto.contains(t)) << t.toStdString() << " in:\n" << texto.toStdString();
        EXPECT_FALSE(texto.contains("TUERCA")); // a stock row without a serial number is no serial row
    }
}

// The report call keeps the connection without its password, as every log does.
TEST_F(ImprimirTest, LaLlamadaGuardaLaConexionSinClave)
{
    QStringList orden{QString()};
    // Called on the report object directly, without the dispatcher, with a connection string that
    // contains a password.
    gExtReporte().ImprimeReporte(Archivo("LIQ.rpt"), orden, QString(), "DSN=base;UID=ana;PWD=secreta;");
    ASSERT_FALSE(gExtReporte().Llamadas.isEmpty());
    // The password becomes four asterisks, whatever its length, and the rest of the string stays
    // as it was.
    EXPECT_EQ(gExtReporte().Llamadas.first().cadenaODBC, "DSN=base;UID=ana;PWD=****;");
}

TEST_F(ImprimirTest, ComprobanteContableImprimeSusAsientos)
{
    // Four rows, two prints expected: entry 11 appears twice, and entry 12 has period 0 and a
    // later date. The first print is checked to read a single row.
    db->exec("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, \"NUMERO ASIENTO\", MES_OPERATIVO, PERIODO, FECHA) VALUES "
             "('RN', '0001', '00000005', 'X', 10, 3, 2025, '2025-03-10'), ('RN', '0001', '00000005', 'X', 11, 4, 2025, '2025-03-10'),"
             "('RN', '0001', '00000005', 'X', 11, 4, 2025, '2025-03-10'), ('RN', '0001', '00000005', 'X', 12, 4, 0, '2025-03-11')");
    Config("NOMBRE", "La Empresa");
    Config("CONDIVAEMPRESA", "1");
    // The entry print of the accounting helpers reaches the report object as the program installs it.
    ModImprimirComprobante::InstalaImpresionAsientos();
    // The option text chooses the form: this one leads to AsientoCCosto with its cost-centre
    // sub-report.
    Imprime("RN", "000100000005X", -1, "Asientos con Centro de Costo");
    // The flag went in as false; the print sets it, so the caller learns that the voucher was an
    // accounting one.
    EXPECT_TRUE(esContable);
    const ExtReporte& r = gExtReporte();
    ASSERT_EQ(r.Llamadas.size(), 2);
    for (const auto& ll : r.Llamadas) {
        // The entry forms are checked by plain name; no report row was set up for them in this
        // test.
        EXPECT_EQ(ll.reporte.toStdString(), "AsientoCCosto");
        EXPECT_EQ(ll.subreportes[0].toStdString(), "AsientoSueldosCC");
        EXPECT_EQ(ll.destino, ExtReporte::DestinoPantalla);
        EXPECT_EQ(ll.formulasCabecera.first().toStdString(), "EMPRESA = 'La Empresa'");
    }
    EXPECT_TRUE(r.Llamadas[0].seleccion.startsWith("{MV_ASIENTOS.PERIODO} = '2025' AND {MV_ASIENTOS.TC} = 'RN'"));
    EXPECT_EQ(r.Llamadas[0].filas, 1);
    // Here there is one closing entry per accounting entry printed, unlike the single one for all
    // the copies of a voucher.
    EXPECT_EQ(r.OpcionesFinales, (QVector<int>{10, 10}));
    EXPECT_EQ(vistas, 2);

    // A document type flagged by the caller prints its entries too; a stock type does not.
    ResetExtReporte();
    db->exec("INSERT INTO V_TA_CPTE (CODIGO, Sistema) VALUES ('AJ', 'STOCK')");
    // This entry has period 0, and the selection checked below starts with the type instead of the
    // period.
    db->exec("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, \"NUMERO ASIENTO\", MES_OPERATIVO, PERIODO, FECHA) VALUES "
             "('FC', '0001', '00000007', 'A', 1, 1, 0, '2025-03-10')");
    // The last argument marks the FC as accounting, which is what sends an invoice type down this
    // branch.
    Imprime("FC", "000100000007A", -1, QString(), true);
    ASSERT_EQ(gExtReporte().Llamadas.size(), 1);
    EXPECT_EQ(gExtReporte().Llamadas[0].reporte.toStdString(), "Asientos");
    EXPECT_TRUE(gExtReporte().Llamadas[0].seleccion.startsWith("{MV_ASIENTOS.TC} = 'FC'"));
    // Removes the printer installed above, so later tests do not reach the report object through
    // it.
    ModContabilidad::SetImpresorReportes({});
}

// The cost-centre entry prints its payroll sub-report: each entry's amounts by account and cost
// centre, its own rows and no other entry's.
TEST_F(ImprimirTest, ElAsientoPorCentroDeCostoImprimeSusSueldosPorCentro)
{
    db->exec("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, \"NUMERO ASIENTO\", MES_OPERATIVO, PERIODO, FECHA) VALUES "
             "('RN', '0001', '00000005', 'X', 11, 4, 2025, '2025-03-10')");
    // Two rows belong to the entry. OTROMES differs from them in the month and OTRORECIBO in the
    // receipt number, so each would show up if that part of the key were not compared.
    db->exec("INSERT INTO MV_ASIENTOSCCOSTO (TC, SUCURSAL, NUMERO, LETRA, CUENTA, CCOSTO, MES_OPERATIVO, PERIODO, "
             "\"NUMERO ASIENTO\", IMPORTE) VALUES "
             "('RN', '0001', '00000005', 'X', '5101', 'VENTAS', 4, 2025, 11, 1250.5),"
             "('RN', '0001', '00000005', 'X', '5101', 'ADMINIST', 4, 2025, 11, 749.5),"
             "('RN', '0001', '00000005', 'X', '5101', 'OTROMES', 5, 2025, 11, 3),"
             "('RN', '0001', '00000006', 'X', '5101', 'OTRORECIBO', 4, 2025, 11, 4)");
    Config("NOMBRE", "La Empresa");
    Config("CONDIVAEMPRESA", "1");
    const QString pdf = QDir(temp.path()).filePath("asiento.pdf");
    gExtReporte().ArchivoSalida = pdf;
    ModImprimirComprobante::InstalaImpresionAsientos();
    Imprime("RN", "000100000005X", -1, "Asientos con Centro de Costo");
    ASSERT_EQ(gExtReporte().Llamadas.size(), 1);
    // The 2 is the number of rows printed: VENTAS and ADMINIST.
    EXPECT_EQ(gExtReporte().Llamadas[0].subreportesImpresos, QStringList{"AsientoSueldosCC:2"});
    const QString texto = TextoDelPdf(pdf);
    // The expected amount is built with the program's own formatter, so the check follows the
    // workstation's separators instead of fixing "1.250,50" or "1,250.50".
    for (const QString& t : {QString("Centros de Costo"), QString("Centro de Costo"), QString("VENTAS"), QString("ADMINIST"),
                             ModFormato::FmtMoneda(Currency::fromString("1250.5"), -1)})
        EXPECT_TRUE(texto.contains(t)) << t.toStdString() << " in:\n" << texto.toStdString();
    EXPECT_FALSE(texto.contains("OTROMES"));
    EXPECT_FALSE(texto.contains("OTRORECIBO"));
    ModContabilidad::SetImpresorReportes({});
}

TEST_F(ImprimirTest, ComprobanteDeStockSinFormulas)
{
    // The system STOCK in this row marks AJ as a stock type, which is what the print goes by.
    db->exec("INSERT INTO V_TA_CPTE (CODIGO, Sistema) VALUES ('AJ', 'STOCK')");
    Config("CONDIVAEMPRESA", "1");
    // The report row carries a fixed name, without the voucher's letter.
    Reporte("STK5", Archivo("STK5.rpt", "Titulo=Stock\n"));
    db->exec("INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE) VALUES ('AJ', '000100000001A'), ('AJ', '000100000002A')");
    gExtReporte().ArchivoSalida = QDir(temp.path()).filePath("stock.pdf");
    Imprime("AJ", "000100000001A", ExtReporte::DestinoPantalla);
    ASSERT_EQ(gExtReporte().Llamadas.size(), 1);
    // A stock voucher gets no header formulas; the list still holds one empty string.
    EXPECT_EQ(gExtReporte().Llamadas[0].formulasCabecera, QStringList{QString()});
    // The selection reads the stock table directly, with no station condition, since these rows do
    // not come from the work table.
    EXPECT_EQ(seleccion.toStdString(), " {V_MV_STOCK.TC} = 'AJ' AND {V_MV_STOCK.IDCOMPROBANTE} = '000100000001A' ");
    // Two vouchers were inserted and one row is read, so the number filter works.
    EXPECT_EQ(gExtReporte().Llamadas[0].filas, 1);
}

TEST_F(ImprimirTest, NotaDePedidoConImpresionesPorSector)
{
    Config("CONDIVAEMPRESA", "1");
    // The articles are put in different categories, so a section limited to R1 must leave ART2
    // out.
    db->exec("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDRUBRO) VALUES ('ART1', 'Milanesa', 'R1'), ('ART2', 'Gaseosa', 'R2')");
    db->exec("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IdComplemento, UNegocio) VALUES ('NP', '000100000050X', '0', 'N1')");
    db->exec("INSERT INTO V_MV_CPTEINSUMOS (TC, IdComprobante, IdComplemento, IdArticulo, Descripcion, Cantidad) VALUES "
             "('NP', '000100000050X', 0, 'ART1', 'Milanesa', 1), ('NP', '000100000050X', 0, 'ART2', 'Gaseosa', 2)");
    // VALOR is the section's printer and port. VALORAUX lists categories before the "|" and
    // business units after it: "R1|" picks a category, "|N1" a unit. The entry without a "|"
    // yields no print although R1 exists, and R9 matches no line, so two of the four sections
    // print.
    db->exec("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR, VALORAUX) VALUES "
             "('DATOS', 'NPS_IMPRESION_COCINA', 'Cocina|COM1', 'R1|'), ('DATOS', 'NPS_IMPRESION_MAL', 'Cocina|COM1', 'R1'),"
             "('DATOS', 'NPS_IMPRESION_OTRO', 'Cocina|COM1', 'R9|'), ('DATOS', 'NPS_IMPRESION_UN', 'Barra|COM2', '|N1')");
    Reporte("NP-X", Archivo("NP-X.rpt", "Titulo=Pedido\n"));
    Impresora("NP", "X", "Laser|LPT1", "1", "Impresora");
    impresoras = {{"Laser", "LPT1"}, {"Cocina", "COM1"}, {"Barra", "COM2"}};
    gExtReporte().ArchivoSalida = QDir(temp.path()).filePath("pedido.pdf");
    QString tc = "NP";
    // The work rows must exist before the print, for the section selections filter the same table.
    ModGeneraAuxiliar::GeneraAuxiliarComprobantes(tc, "0001", "00000050", "X", "0", 3);

    Imprime("NP", "000100000050X");

    const auto& ll = gExtReporte().Llamadas;
    // The voucher itself comes first, then one print for the kitchen and one for the bar.
    ASSERT_EQ(ll.size(), 3);
    EXPECT_EQ(ll[0].impresora.toStdString(), "Laser");
    // The kitchen's section: the lines of category R1 only, on its printer.
    EXPECT_EQ(ll[1].impresora.toStdString(), "Cocina");
    // The category is turned into a list of its article codes, added to the voucher's own
    // selection.
    EXPECT_TRUE(ll[1].seleccion.endsWith("AND ( {AUX_MV_CPTE.IDARTICULO}='ART1' )")) << ll[1].seleccion.toStdString();
    // A section print gets the label of an original, not of a second copy.
    EXPECT_EQ(ll[1].formulas[3].toStdString(), "Encabezado = 'ORIGINAL'");
    EXPECT_EQ(ll[1].filas, 1);
    // The business unit's section: both lines, on the bar's printer.
    EXPECT_EQ(ll[2].impresora.toStdString(), "Barra");
    EXPECT_EQ(ll[2].filas, 2);
}

TEST_F(ImprimirTest, ComprobanteElectronicoYCopiasEnPantalla)
{
    Factura();
    // A row in this table is what makes the invoice electronic, with other formulas and its own
    // copy count.
    db->exec("INSERT INTO V_MV_CPTE_ELECTRONICOS (TC, IDCOMPROBANTE, Fecha_CPTE) VALUES ('FC', '000100000012A', '10/03/2025')");
    // Electronic vouchers take their copies from this key, not from CantCopias, which is set to 1
    // below.
    Config("copias_efactura", "3");
    // The end of the key is the business unit, here the 01 given to the voucher in Factura.
    Config("INGRESOS_BRUTOS_UN_01", "901-1");
    Config("INICIO_ACTIVIDADES_UN_01", "01/01/2000");
    Impresora("FC", "A", "", "1", "Pantalla");
    impresoras = {{"Laser", "LPT1"}};
    Imprime("FC", "000100000012A");
    // No electronic forms folder: the report table's files. On the screen the same form is shown once.
    ASSERT_EQ(gExtReporte().Llamadas.size(), 1);
    const auto& f = gExtReporte().Llamadas[0].formulas;
    // The electronic form reuses the field names for other data: Localidad holds the gross income
    // number, Direccion the start of activities, Encabezado the address and CodigoPostal the copy
    // label. The label's trailing blank is part of the expected text.
    EXPECT_EQ(f.join("\n").toStdString(),
              "NombreEmpresa='Sucursal Norte SA'\nLocalidad='Ingresos Brutos: 901-1'\nDireccion='Inicio de Actividades: "
              "01/01/2000'\nEncabezado='Mitre 100 (1000) Centro - BA Tel:555'\nCodigoPostal='ORIGINAL' ");

    // To the printer every copy prints, with its label.
    ResetExtReporte();
    gExtReporte().ArchivoSalida = QDir(temp.path()).filePath("e.pdf");
    Imprime("FC", "000100000012A", ExtReporte::DestinoImpresora);
    ASSERT_EQ(gExtReporte().Llamadas.size(), 3);
    // The label is the fifth formula in this form, not the fourth as on a normal invoice.
    EXPECT_EQ(gExtReporte().Llamadas[2].formulas[4].toStdString(), "CodigoPostal='TRIPLICADO' ");

    // The key's count as a whole number, halves to the even neighbour.
    for (const auto& [clave, copias] : {std::pair{"2.5", 2}, std::pair{"3.5", 4}, std::pair{"2.4", 2}}) {
        db->exec(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '%1' WHERE CLAVE = 'copias_efactura'").arg(clave));
        ResetExtReporte();
        gExtReporte().ArchivoSalida = QDir(temp.path()).filePath("e.pdf");
        Imprime("FC", "000100000012A", ExtReporte::DestinoImpresora);
        EXPECT_EQ(gExtReporte().Llamadas.size(), copias) << clave;
    }

    // One copy when asked, whatever the key says; the single report named by the caller.
    ResetExtReporte();
    orden = QStringList{QString()};
    seleccion.clear();
    codigoDestino = -1;
    // Called directly because the last argument, which asks for a single copy, is false in
    // Imprime. The key still holds the last value of the loop, 2.4.
    Imp::ImprimirComprobante("FC", "000100000012A", "0", "FC", orden, seleccion, {QString()}, codigoDestino, false, "", "todos",
                             esContable, true);
    EXPECT_EQ(gExtReporte().Llamadas.size(), 1);
    ResetExtReporte();
    const QString propio = Archivo("OTRO.rpt", "Titulo=Otro\n");
    // An option that is the path of a report file replaces the form that the tables would give.
    Imprime("FC", "000100000012A", -1, propio);
    ASSERT_EQ(gExtReporte().Llamadas.size(), 1);
    EXPECT_EQ(gExtReporte().Llamadas[0].reporte, propio);
    // A report named by the caller carries no copy label.
    EXPECT_EQ(gExtReporte().Llamadas[0].formulas[4].toStdString(), "CodigoPostal=''");
}

TEST_F(ImprimirTest, CopiasConArchivosDistintosYFormularioFaltante)
{
    Factura();
    const QString a = Archivo("A.rpt", "a"), b = Archivo("B.rpt", "bb");
    // Each copy has its own file column. The empty third one takes the file before it, and copy 5,
    // given none here, repeats that of copy 4.
    db->exec("UPDATE TA_REPORTES SET archivo = " + Sql(a) + ", Archivo2 = " + Sql(b) + ", Archivo3 = '', Archivo4 = " + Sql(a) +
             " WHERE NOMBRE = 'FC-A'");
    Impresora("FC", "A", "", "5", "Pantalla");
    impresoras = {{"Laser", "LPT1"}};
    Imprime("FC", "000100000012A");
    // Files A, B, B, A, A: on the screen copy 3 and copy 5 repeat the previous form.
    QStringList vistos;
    for (const auto& ll : gExtReporte().Llamadas)
        vistos << QFileInfo(ll.reporte).fileName().left(1) + ":" + ll.formulas[3];
    // The third preview shows the form of copy 4 with the label TRIPLICADO.
    EXPECT_EQ(vistos.join("|").toStdString(), "A:Encabezado = 'ORIGINAL'|B:Encabezado = 'DUPLICADO'|A:Encabezado = 'TRIPLICADO'");

    // A missing file for copy 2 is reported once and copy 3 still prints.
    ResetExtReporte();
    // Archivo2 now names a file that was never created, while copy 3 gets a valid one.
    db->exec("UPDATE TA_REPORTES SET Archivo2 = " + Sql(QDir(programa.path()).filePath("FALTA.rpt")) + ", Archivo3 = " + Sql(b) +
             " WHERE NOMBRE = 'FC-A'");
    // The default form that copy 2 falls back on when its own file is missing.
    Archivo("FC-A.rpt", "defecto");
    // The destination changes to the printer because there every copy prints, even when a form
    // repeats.
    db->exec("UPDATE TA_CONFIG_IMP_CPTE SET CantCopias = '3', DestinoDefault = 'Impresora'");
    gExtReporte().ArchivoSalida = QDir(temp.path()).filePath("c.pdf");
    TestOperator().answerMsgBox(MsgBoxResult::OK); // the cache's notice of the missing file
    Imprime("FC", "000100000012A");
    EXPECT_EQ(gExtReporte().Llamadas.size(), 3); // copy 2 takes the program folder's FC-A.rpt
}

TEST_F(ImprimirTest, EntradaDeImpresoraMalFormadaVaAlTratamientoDeErrores)
{
    Factura();
    // The entry has no "|" and port after the name. The same printer is installed, so the error
    // comes from the form of the entry and not from its absence.
    Impresora("FC", "A", "Caja Uno", "2", "Impresora");
    impresoras = {{"Caja Uno", "LPT1"}};
    // Ignore goes on (the copies try the printer again), Abort leaves the print unclosed.
    TestOperator().answerMsgBox(MsgBoxResult::Ignore).answerMsgBox(MsgBoxResult::Abort);
    Imprime("FC", "000100000012A");
    ASSERT_EQ(TestOperator().messages().size(), 2);
    EXPECT_TRUE(TestOperator().titles().first().contains("ImprimirComprobante"));
    // Ignoring the first error did not lead to a printed copy, and the closing step was skipped as
    // well.
    EXPECT_TRUE(gExtReporte().Llamadas.isEmpty());
    EXPECT_TRUE(gExtReporte().OpcionesFinales.isEmpty());
}

TEST(Impresoras, NombreSinRedireccionYDisponibilidad)
{
    // A final parenthesis is dropped when it holds a redirection note, in any capitals, as in
    // "(Redir 2)". Other parentheses are part of the name: "(Oficina)" stays, and of "A (x) (Redir
    // 2) " just the last goes.
    EXPECT_EQ(Imp::NombreImpresoraSinRedireccion("Caja Uno (redirected 3)").toStdString(), "Caja Uno");
    EXPECT_EQ(Imp::NombreImpresoraSinRedireccion("Caja (Oficina)").toStdString(), "Caja (Oficina)");
    EXPECT_EQ(Imp::NombreImpresoraSinRedireccion("A (x) (Redir 2) ").toStdString(), "A (x)");
    const auto anterior = Imp::SetListaImpresoras([] {
        return QList<Imp::ImpresoraInstalada>{{"Laser", "LPT1"}, {"Caja Uno (redirigida 5)", "TS001"}};
    });
    // Both arguments are in and out: they are left as they were on a direct match and overwritten
    // when the printer is found under another redirected name.
    QString nombre, detalle = "LPT2";
    // The name differs in capitals and blanks alone, so the caller's spelling and port LPT2
    // remain.
    EXPECT_TRUE(Imp::ImpresoraDisponible(" laser ", nombre, detalle));
    EXPECT_EQ(nombre.toStdString(), " laser ");
    EXPECT_EQ(detalle.toStdString(), "LPT2");
    // The session number in the name changed from 3 to 5. Without the note both names are "Caja
    // Uno", so the caller gets the installed name and its port.
    EXPECT_TRUE(Imp::ImpresoraDisponible("Caja Uno (redirected 3)", nombre, detalle));
    EXPECT_EQ(nombre.toStdString(), "Caja Uno (redirigida 5)");
    EXPECT_EQ(detalle.toStdString(), "TS001");
    // The list has a "Caja Uno" but no "Caja (Oficina)"; part of a name is not enough.
    EXPECT_FALSE(Imp::ImpresoraDisponible("Caja (Oficina)", nombre, detalle));
    // An empty name accepts any installed printer, so it fails just when the list is empty, as the
    // next case shows.
    EXPECT_TRUE(Imp::ImpresoraDisponible("", nombre, detalle));
    Imp::SetListaImpresoras([] { return QList<Imp::ImpresoraInstalada>{}; });
    EXPECT_FALSE(Imp::ImpresoraDisponible("", nombre, detalle));
    // This test has no fixture, so it puts the earlier list back itself.
    Imp::SetListaImpresoras(anterior);
}

TEST(PieDePagina, TextosDelPago)
{
    Imp::MediosDePago m;
    // With no payment the text follows six blanks, without the "Su pago:" heading.
    EXPECT_EQ(Imp::TextoPieDePagina(m, "Gracias").toStdString(), "      Gracias");
    m.efectivo = Currency::fromInt(1500);
    m.textoEfectivo = "EFECTIVO";
    // The amount is written without decimals and followed by five blanks.
    EXPECT_EQ(Imp::TextoPieDePagina(m, "").toStdString(), "Su pago: EFECTIVO 1500     ");
    // With a payment the extra text is trimmed and set apart by 22 more blanks, an arrow and
    // parentheses.
    EXPECT_EQ(Imp::TextoPieDePagina(m, " Gracias ").toStdString(),
              "Su pago: EFECTIVO 1500     " + std::string(22, ' ') + "-> (Gracias)");
}

TEST(SeleccionDelReporte, ConsultaSegura)
{
    // The table prefixes disappear and the field names go into brackets. V_MV_CPTE and the work
    // table may appear together, and the query then reads the work table. The doubled quote inside
    // O''Brien must survive as it is.
    EXPECT_EQ(ExtReporte::ConsultaDeSeleccion(" {V_MV_CPTE.TC} = 'FC' AND {Aux_MV_CPte.USUARIO} = 'O''Brien'", {""}).toStdString(),
              "SELECT * FROM AUX_MV_CPTE WHERE [TC] = 'FC' AND [USUARIO] = 'O''Brien' ORDER BY [ID]");
    // The sort field is given as "+{table.field}" and becomes a bracketed column; the empty one
    // above gives ORDER BY [ID] too.
    EXPECT_EQ(ExtReporte::ConsultaDeSeleccion("{C_MV_CPTE.IDCOMPLEMENTO} >= 0", {"+{C_MV_CPTE.ID}"}).toStdString(),
              "SELECT * FROM C_MV_CPTE WHERE [IDCOMPLEMENTO] >= 0 ORDER BY [ID]");
    // Nothing but conditions: no statement, comment or other table can be slipped in.
    EXPECT_THROW(ExtReporte::ConsultaDeSeleccion("{V_MV_CPTE.TC} = 'FC'; DELETE FROM TA_REPORTES", {}), ProgramError);
    EXPECT_THROW(ExtReporte::ConsultaDeSeleccion("{V_MV_CPTE.TC} = 'FC' UNION SELECT 1", {}), ProgramError);
    // A bracket in the field name would close the quoting early, so it is refused, not escaped.
    EXPECT_THROW(ExtReporte::ConsultaDeSeleccion("{V_MV_CPTE.TC]} = 'FC'", {}), ProgramError);
    // The quote is never closed, so the end of the value can't be found.
    EXPECT_THROW(ExtReporte::ConsultaDeSeleccion("{V_MV_CPTE.TC} = 'FC", {}), ProgramError);
    // Both conditions are well formed, but they name two tables that no single query here can read
    // together.
    EXPECT_THROW(ExtReporte::ConsultaDeSeleccion("{C_MV_CPTE.TC} = 'FC' AND {MV_ASIENTOS.TC} = 'X'", {}), ProgramError);
}

} // namespace

} // namespace test_imprimir
