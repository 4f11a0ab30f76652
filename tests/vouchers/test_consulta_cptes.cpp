/*
 * Checks the voucher query from its state object up to its dialog: headings by voucher type, the
 * exact SELECT built, the rows it fills, what accepting hands back, and how failures are retried
 * or ignored. Most tests set TC, as "type" or "type/mode", and a filter, run ConsultaCptes and
 * read UltimaSentencia, Columnas and Items. The dialog tests reach the same state through
 * FrmConsComprobantes or through the replaceable function that ConsultaComprobante calls to show
 * it. The database tests start from the rows ConsultaCptesTest inserts, so a change there moves
 * expected values throughout.
 */
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "ExtSistema.h"
#include "FrmConsComprobantes.h"
#include "ProgramError.h"
#include "VouchersFixture.h"

namespace test_consulta_cptes {

using Cons = EstadoConsComprobantes;

// Needs no database, since the headings follow from TC alone. The lowercase "np" and "oc" show
// that the letter case of the type does not matter.
TEST(Encolumnar, ColumnSetsByVoucherType)
{
    struct Caso { const char* tc; QStringList titulos; QList<int> equis; };
    const Caso casos[] = {
        {"RM-T", {"ID", "COMPROBANTE", "COMPLEMENTO", "FECHA", "CUENTA"}, {5, 18, 6, 20, 13}},
        {"np", {"FECHA", "COMPROBANTE", "ID", "NOMBRE", "Referencia", "IMPORTE"}, {20, 18, 5, 21, 15, 14}},
        {"NDPR", {"FECHA", "COMPROBANTE", "PROVEEDOR", "NOMBRE", "CONCEPTO", "IMPORTE"}, {13, 18, 15, 21, 21, 14}},
        {"PR", {"FECHA", "COMPROBANTE", "NOMBRE", "ID", "Referencia", "IMPORTE"}, {13, 18, 21, 5, 21, 14}},
        {"T3", {"Nº Int.", "FECHA", "COMPROBANTE", "ID", "FH Envio", "FH Recep"}, {7, 13, 18, 4, 10, 10}},
        {"oc", {"FECHA", "PROVEEDOR", "COMPROBANTE", "IMPORTE", "COMENTARIOS", "Inf. Recepción"}, {13, 13, 20, 13, 15, 15}},
        {"TK", {"FECHA", "COMPROBANTE", "CUENTA", "NOMBRE", "CONCEPTO", "IMPORTE"}, {13, 18, 15, 21, 21, 14}},
    };
    // One state serves for every case, so Encolumnar has to replace the columns and not add to
    // them: after "RM-T" with 5 headings, "np" must give 6 and not 11.
    Cons e;
    for (const Caso& c : casos) {
        e.TC = QString::fromLatin1(c.tc);
        e.Encolumnar();
        QStringList titulos;
        QList<int> equis;
        for (const auto& col : e.Columnas) {
            titulos << col.Titulo;
            equis << col.Equis;
        }
        EXPECT_EQ(titulos, c.titulos) << c.tc;
        EXPECT_EQ(equis, c.equis) << c.tc;
    }
}

// Vouchers of every source the query reads, with a name holding a quote.
class ConsultaCptesTest : public VouchersDbTest {
protected:
    void SetUp() override
    {
        VouchersDbTest::SetUp();
        // The flags after the amount are voided, approved, finished, blocked and complementary.
        // Delivery note 0010 is approved and open while 0011 is finished; order 0020 has a
        // preparation date and 0021 has none; invoice 0030 is both voided and approved, which
        // shows which of the two marks wins.
        db->exec(QStringLiteral(
            "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IdComplemento, CUENTA, Nombre, FECHA, Importe, ANULADA, APROBADO, "
            "FINALIZADA, BLOQUEADA, COMPLEMENTARIO, COMENTARIOS, OBSERVACIONES, FechaHora_Grabacion, FechaPreparacion) VALUES "
            "('RM', '0001-00000010', '0', 'C1', 'O''Brien SA', '2024-03-10', 150, 0, 1, 0, 0, 0, NULL, 'entregar tarde', NULL, NULL),"
            "('RM', '0001-00000011', '0', 'C2', 'Gomez', '2024-03-11', 200, 0, 0, 1, 0, 0, NULL, NULL, NULL, NULL),"
            "('NP', '0001-00000020', '3', 'C1', 'O''Brien SA', '2024-03-12', 90, 0, 0, 0, 0, 0, 'urgente', NULL, "
            "'2024-03-12 10:30:00', '2024-03-12'),"
            "('NP', '0001-00000021', '0', 'C2', 'Gomez', '2024-03-13', 80, 0, 0, 0, 0, 0, NULL, NULL, NULL, NULL),"
            "('FC', '0001-00000030', '7', 'C2', 'Gomez', '2024-03-14', 500, 1, 1, 0, 0, 0, '', 'obs fc', NULL, NULL),"
            "('FP', '0001-00000040', '0', 'C2', 'Gomez', '2024-03-14', 70, 0, 0, 0, 0, 0, NULL, NULL, NULL, NULL)"));
        // The three purchase orders are approved and open, so the OC listing takes them all. Only
        // 0100 carries the guarantee flag, and only it has a receipt in the stock rows below.
        db->exec(QStringLiteral(
            "INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, CUENTA, NOMBRE, FECHA, Importe, ANULADA, APROBADO, FINALIZADO, Garantia, comentarios) VALUES "
            "('OC', '0001-00000100', 'P1', 'Proveedor Uno', '2024-03-01', 1000, 0, 1, 0, 1, 'garantia'),"
            "('OC', '0001-00000101', 'P1', 'Proveedor Uno', '2024-03-02', 1100, 0, 1, 0, 0, 'normal'),"
            "('OC', '0001-00000102', 'P2', 'Proveedor Dos', '2024-03-03', 1200, 0, 1, 0, 0, 'otra'),"
            "('FCC', '0002-00000001', 'P2', 'Proveedor Dos', '2024-03-04', 300, 1, 1, 0, 0, NULL)"));
        // The 'IR' row is the receipt of order 0100. Delivery note 0010 is there twice on purpose,
        // as the transport listing must show it once, with this table's complement 2 and not the 0
        // of its header.
        db->exec(QStringLiteral("INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, CUENTAPROVEEDOR, IDVIAJE, Revisado, "
                                "TC_ORIGEN, IDCOMPROBANTE_ORIGEN) VALUES "
                                "('IR', '0009-00000001', '0', '2024-03-05', 'P1', NULL, 0, 'OC', '0001-00000100'),"
                                "('RM', '0001-00000010', '2', '2024-03-10', 'T1', 'TTE', 0, NULL, NULL),"
                                "('RM', '0001-00000010', '2', '2024-03-10', 'T1', 'TTE', 0, NULL, NULL),"
                                "('RM', '0001-00000011', '0', '2024-03-11', 'T1', 'TTE', 0, NULL, NULL)"));
        db->exec(QStringLiteral("INSERT INTO MV_APLICACION (TC, IDCOMPROBANTE, Tco_Origen, IDComprobante_Origen) VALUES "
                                "('FC', '0001-00000030', 'RM', '0001-00000010')"));
        db->exec(QStringLiteral("INSERT INTO VT_PROVEEDORES (Codigo, razon_social) VALUES ('P1', 'Proveedor Uno SRL')"));
        // Two entries of the same voucher: the listing reads SECUENCIA = 1, so it gives one row
        // and not two.
        db->exec(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, CUENTA, SECUENCIA, FECHA, Detalle, Importe) VALUES "
                                "('NCPE', '0001', '00000005', 'A', 'P1', 1, '2024-03-06', 'ajuste', 40),"
                                "('NCPE', '0001', '00000005', 'A', 'P1', 2, '2024-03-06', 'ajuste', 40)"));
        db->exec(QStringLiteral("INSERT INTO V_MV_CPTETERCEROS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA) VALUES "
                                "('FC', '0005-00000001', '0', '2024-03-07')"));
    }
    Cons Lista(const QString& tc, const QString& filtro = QString())
    {
        // Each call starts from a new state, so no mode, search text or tick is carried over from
        // an earlier listing.
        Cons e;
        e.TC = tc;
        e.Filtro = filtro;
        e.ConsultaCptes();
        return e;
    }
    static QStringList Columna(const Cons& e, int c)
    {
        QStringList r;
        // Counts columns from 0 and does not check the range: the column must exist in every row
        // listed.
        for (const auto& it : e.Items)
            r << it.Columnas[c];
        return r;
    }
};

TEST_F(ConsultaCptesTest, StatementsByTypeAndMode)
{
    struct Caso { const char* tc; const char* filtro; const char* sentencia; };
    // The comparison is exact, blanks and letter case included. Some cases show how the inputs are
    // turned: "RM/PENDIENTES_COMPRAS" asks for type 'RMC', T3 drops its filter, and a filter that
    // brings its own WHERE loses that word but keeps the blank after it, hence the two blanks in
    // "AND  cuenta".
    const Caso casos[] = {
        {"RM/PENDIENTES", "",
         "SELECT CUENTA, ANULADA, Nombre, APROBADO, TC, IDCOMPROBANTE, ID, FECHA, Importe, Fechahora_grabacion, "
         "fechahora_modificacion FROM V_MV_CPTE with(nolock) WHERE COMPLEMENTARIO = 0 AND TC = 'RM' AND FINALIZADA = 0 "
         "AND BLOQUEADA = 0 ORDER BY IDCOMPROBANTE desc"},
        {"RM/PENDIENTES_COMPRAS", "CUENTA = 'P1'",
         "SELECT CUENTA, ANULADA, Nombre, TC, IDCOMPROBANTE, ID, FECHA, Importe FROM C_RemitosPendientes with(nolock) "
         "WHERE TC = 'RMC' AND CUENTA = 'P1' ORDER BY IDCOMPROBANTE desc"},
        {"RMC", "", "SELECT * FROM C_MV_CPTE with(nolock) WHERE TC = 'RMC' ORDER BY IDCOMPROBANTE desc"},
        {"T3", "CUENTA = 'X'",
         "SELECT * FROM V_MV_CPTETERCEROS with(nolock) ORDER BY ID, IDCOMPROBANTE, IDCOMPLEMENTO"},
        {"NCPE", "", "SELECT * FROM MV_ASIENTOS with(nolock) WHERE TC = 'NCPE' AND SECUENCIA = 1 ORDER BY SUCURSAL, NUMERO, LETRA desc"},
        {"OT/PENDIENTES", "",
         "SELECT CUENTA, ANULADA, Nombre, APROBADO, TC, IDCOMPROBANTE, IDCOMPlemento, ID, FECHA, Importe, "
         "FechaHora_Grabacion, FechaHOra_Modificacion FROM V_OT_Pendientes with(nolock) WHERE TC = 'OT' ORDER BY "
         "IDCOMPROBANTE desc"},
        {"OC", "WHERE cuenta = 'P1'",
         "SELECT FECHA, CUENTA, NOMBRE, ANULADA, APROBADO, TC, IDCOMPROBANTE, ID, Importe, comentarios, Garantia FROM "
         "C_MV_CPTE with(nolock) WHERE TC = 'OC' AND APROBADO = 1 AND FINALIZADO = 0 AND ANULADA = 0 AND  cuenta = 'P1' "
         "ORDER BY IDCOMPROBANTE desc"},
        {"FP/PENDIENTES", "",
         "SELECT CUENTA, ANULADA, Nombre, APROBADO, TC, IDCOMPROBANTE, ID, FECHA, Importe, Fechahora_grabacion, "
         "fechahora_modificacion FROM V_MV_CPTE with(nolock) WHERE TC = 'FP' AND FINALIZADA = 0 ORDER BY IDCOMPROBANTE desc"},
        {"FC/ANTICIPOS", "", "SELECT * FROM V_MV_CPTE with(nolock) WHERE TC = 'FC' ORDER BY fecha desc, idcomprobante desc"},
        {"RM", "",
         "SELECT * FROM V_MV_CPTE with(nolock) WHERE COMPLEMENTARIO = 0 AND BLOQUEADA = 0 AND TC = 'RM' ORDER BY fecha "
         "desc, idcomprobante desc"},
        {"NP", "CUENTA = 'C1'",
         "SELECT * FROM V_MV_CPTE with(nolock) WHERE COMPLEMENTARIO = 0 AND TC = 'NP' AND CUENTA = 'C1' AND FINALIZADA = "
         "0 AND BLOQUEADA = 0 ORDER BY fecha desc, idcomprobante desc"},
        {"TKFC", "", "SELECT * FROM V_MV_CPTE with(nolock) WHERE TC = 'TKFC' ORDER BY fecha desc, idcomprobante desc"},
    };
    for (const Caso& c : casos) {
        const Cons e = Lista(QString::fromLatin1(c.tc), QString::fromLatin1(c.filtro));
        EXPECT_EQ(e.UltimaSentencia, QString::fromLatin1(c.sentencia)) << c.tc;
    }
    // A statement the database refuses raises a message box, so an empty list also tells that each
    // of these statements ran.
    EXPECT_TRUE(TestOperator().messages().isEmpty());
}

TEST_F(ConsultaCptesTest, ConfigurationChoosesThePendingSources)
{
    // The settings of this test add up: each one stays in force for the listings after it, and
    // their order matters.
    Config(QStringLiteral("UsaRemitoContado"), QStringLiteral("si"));
    Cons e = Lista(QStringLiteral("RM/PENDIENTES"));
    EXPECT_EQ(e.UltimaSentencia, QStringLiteral("SELECT CUENTA, ANULADA, Nombre, APROBADO, TC, IDCOMPROBANTE, ID, FECHA, "
                                                "Importe FROM V_RemitosPendientes with(nolock) WHERE TC = 'RM' ORDER BY "
                                                "IDCOMPROBANTE desc"));
    EXPECT_EQ(Columna(e, 1), QStringList{"0001-00000010"});
    // With a filter the same view is read with an empty OBSERVACIONES column added to the list.
    e = Lista(QStringLiteral("RM/PENDIENTES"), QStringLiteral("CUENTA = 'C1'"));
    EXPECT_TRUE(e.UltimaSentencia.contains(QLatin1String(", '' AS OBSERVACIONES FROM V_RemitosPendientes")));
    // Partial delivery wins over the setting made above, which is still on: the listing goes back
    // to V_MV_CPTE.
    Config(QStringLiteral("EntregaParcialRemito"), QStringLiteral("SI"));
    e = Lista(QStringLiteral("RM/PENDIENTES"));
    EXPECT_TRUE(e.UltimaSentencia.contains(QLatin1String("FROM V_MV_CPTE with(nolock) WHERE COMPLEMENTARIO = 0")));

    // Quotations: approval and validity from the configuration.
    Config(QStringLiteral("NPSinAprobar"), QStringLiteral("no"));
    // The number is taken out of the text, so "30 dias" means 30 days: on 31 March 2024 the
    // listing would start at 2024-03-01T00:00:00. NPSinAprobar set to "no" is what adds APROBADO =
    // 1.
    Config(QStringLiteral("VigenciaPresupuestos"), QStringLiteral("30 dias"));
    e = Lista(QStringLiteral("PR/PENDIENTES"));
    const QString d = QDate::currentDate().addDays(-30).toString(QStringLiteral("yyyy-MM-dd"));
    EXPECT_EQ(e.UltimaSentencia, QStringLiteral("SELECT CUENTA, ANULADA, Nombre, APROBADO, TC, IDCOMPROBANTE, ID, FECHA, "
                                                "Importe, comentarios FROM V_PR_PENDIENTES with(nolock) WHERE TC = 'PR' "
                                                "AND fecha >= '%1T00:00:00' AND APROBADO = 1 ORDER BY IDCOMPROBANTE desc")
                                     .arg(d));

    // Orders with a prepared quantity still to invoice.
    Config(QStringLiteral("FacturaNPPreparadas"), QStringLiteral(" SI "));
    // Both orders have 5 units to invoice, but only preparation 1, that of order 0020, has an end
    // date; 0021 belongs to the unfinished one and must stay out.
    db->exec(QStringLiteral("INSERT INTO mv_preparacion (idpreparacion, fecha_finalizacion) VALUES (1, '2024-03-12'), (2, NULL)"));
    db->exec(QStringLiteral("INSERT INTO mv_preparacion_detalles (idpreparacion, TC, IDCOMPROBANTE, IdArticulo) VALUES "
                            "(1, 'NP', '0001-00000020', 'A1'), (2, 'NP', '0001-00000021', 'A1')"));
    db->exec(QStringLiteral("INSERT INTO v_mv_cpteinsumos (tc, idcomprobante, IdArticulo, cantidadafacturar) VALUES "
                            "('NP', '0001-00000020', 'A1', 5), ('NP', '0001-00000021', 'A1', 5)"));
    e = Lista(QStringLiteral("NP"));
    EXPECT_TRUE(e.UltimaSentencia.startsWith(QLatin1String("SELECT * FROM (SELECT V_MV_CPTE.*, (SELECT TOP 1")));
    EXPECT_EQ(Columna(e, 1), QStringList{"0001-00000020"});
    // Applying 5 of the 5 prepared units leaves nothing to invoice, so the order drops out. The
    // article is written ' A1', with a blank in front, and must still match 'A1'.
    db->exec(QStringLiteral("INSERT INTO V_MV_INSUMOS_APLICACION (TCO_ORIGEN, IdComprobanteOrigen, IDARTICULO, CantidadAplicada) "
                            "VALUES ('NP', '0001-00000020', ' A1', 5)"));
    e = Lista(QStringLiteral("NP/PENDIENTES"));
    EXPECT_TRUE(e.Items.isEmpty());
    EXPECT_TRUE(TestOperator().messages().isEmpty());
}

TEST_F(ConsultaCptesTest, SearchTextsReachTheStatementOnlyAsValues)
{
    Cons e;
    e.TC = QStringLiteral("RM/PENDIENTES");
    // The blanks around the text are trimmed and the quote is doubled, giving '%O''Brien%'.
    // Without the doubling the quote would end the SQL text early and the statement would fail.
    e.TxtNombre = QStringLiteral(" O'Brien ");
    e.ConsultaCptes();
    EXPECT_TRUE(e.UltimaSentencia.contains(QLatin1String("AND NOMBRE LIKE '%O''Brien%' AND FINALIZADA = 0")));
    EXPECT_EQ(Columna(e, 3), QStringList{"O'Brien SA"});
    // Both boxes: only the number.
    e.TxtNumero = QStringLiteral("0011");
    e.ConsultaCptes();
    EXPECT_TRUE(e.UltimaSentencia.contains(QLatin1String("IDCOMPROBANTE LIKE '%0011%'")));
    EXPECT_FALSE(e.UltimaSentencia.contains(QLatin1String("NOMBRE LIKE")));
    EXPECT_TRUE(e.Items.isEmpty()); // 0011 is finished
    EXPECT_TRUE(e.ModoPendientes());
    // The transport listing ignores the search texts and keeps its columns.
    Cons t;
    t.TC = QStringLiteral("RM/TRANSPORTE");
    t.ConsultaCptes();
    // The first run has already cut TC down to "RM", so this second run shows that the mode is
    // remembered apart from it: the five transport columns stay.
    t.TxtNombre = QStringLiteral("x");
    t.ConsultaCptes();
    EXPECT_EQ(t.TC, QStringLiteral("RM"));
    EXPECT_EQ(t.Columnas.size(), 5);
    EXPECT_FALSE(t.UltimaSentencia.contains(QLatin1String("LIKE")));
    ASSERT_EQ(t.Items.size(), 1);
    EXPECT_EQ(t.Items[0].Columnas.mid(0, 5), (QStringList{"", "0001-00000010", "2", "10/03/24", "T1"}));
}

TEST_F(ConsultaCptesTest, RowsFilledByKind)
{
    Cons np = Lista(QStringLiteral("NP/PENDIENTES"));
    // The order without a preparation date is left out; the prepared one is "Aprobado".
    ASSERT_EQ(np.Items.size(), 1);
    // The order shows its recording time in full, with a four-digit year, where the invoice below
    // shows only a short date. Its key is "Aprobado" although its APROBADO flag is 0: the
    // preparation decides.
    EXPECT_EQ(np.Items[0].Columnas, (QStringList{"12/03/2024 10:30:00", "0001-00000020", "3", "O'Brien SA", "urgente", "90"}));
    EXPECT_EQ(np.Items[0].Clave, QStringLiteral("Aprobado"));
    EXPECT_EQ(np.Items[0].ColumnaDestacada, 4);

    Cons fc = Lista(QStringLiteral("FC"));
    ASSERT_EQ(fc.Items.size(), 1);
    EXPECT_EQ(fc.Items[0].Columnas, (QStringList{"14/03/24", "0001-00000030", "7", "Gomez", "obs fc", "500"}));
    // The invoice is approved as well as voided; voided wins.
    EXPECT_EQ(fc.Items[0].Clave, QStringLiteral("Anulado"));

    Cons oc = Lista(QStringLiteral("OC"));
    EXPECT_TRUE(oc.CheckBoxes);
    ASSERT_EQ(oc.Items.size(), 3);
    // Orders come by number downwards, so index 2 is 0100. Supplier code and name share one
    // column, and the last one holds the number of the receipt that names this order as its
    // origin.
    EXPECT_EQ(oc.Items[2].Columnas, (QStringList{"01/03/24", "P1 Proveedor Uno", "0001-00000100", "1000", "garantia", "0009-00000001"}));
    EXPECT_EQ(oc.Items[2].Clave, QStringLiteral("OCG"));
    EXPECT_EQ(oc.Items[1].Columnas[5], QString());

    Cons as = Lista(QStringLiteral("NCPE"));
    ASSERT_EQ(as.Items.size(), 1);
    // The number joins branch, number and letter: 0001 + 00000005 + A. The name is the supplier
    // table's "Proveedor Uno SRL", not the shorter one written on the purchase orders.
    EXPECT_EQ(as.Items[0].Columnas, (QStringList{"06/03/24", "000100000005A", "P1", "Proveedor Uno SRL", "ajuste", "40"}));

    // The filter is no valid condition: if it reached the statement the database would refuse it
    // and the row would be missing.
    Cons t3 = Lista(QStringLiteral("T3"), QStringLiteral("esto no se usa"));
    ASSERT_EQ(t3.Items.size(), 1);
    EXPECT_EQ(t3.Items[0].Columnas.mid(0, 4), (QStringList{"1", "07/03/24", "0005-00000001", "0"}));

    // A type without vouchers still gets its six headings, and no message is shown.
    Cons vacia = Lista(QStringLiteral("GF"));
    EXPECT_TRUE(vacia.Items.isEmpty());
    EXPECT_EQ(vacia.Columnas.size(), 6);
    EXPECT_TRUE(TestOperator().messages().isEmpty());
}

TEST_F(ConsultaCptesTest, AcceptanceBySortedTypeAndTickedOrders)
{
    Cons oc = Lista(QStringLiteral("OC"));
    // With nothing ticked the selected row is the answer: index 0 is 0102, the highest number.
    oc.Seleccionado = 0;
    oc.Aceptacion();
    EXPECT_EQ(oc.NroComprobante, QStringLiteral("0001-00000102"));
    // Ticks take the place of the selection: row 0 is still selected, yet its number is not in the
    // answer. The ticked numbers are joined by commas in the order of the list.
    oc.Items[0].Marcado = false;
    oc.Items[1].Marcado = true;
    oc.Items[2].Marcado = true;
    oc.Aceptacion();
    EXPECT_EQ(oc.NroComprobante, QStringLiteral("0001-00000101,0001-00000100"));
    EXPECT_EQ(oc.IdComplemento, QStringLiteral("0"));
    // Rows 1 and 2 are still ticked, but without a selected row the answer is emptied.
    oc.Seleccionado = -1;
    oc.Aceptacion();
    EXPECT_TRUE(oc.NroComprobante.isEmpty());

    Cons rm = Lista(QStringLiteral("RM"));
    // Newest date first, so index 0 is 0011, finished or not: the plain listing does not leave
    // finished notes out. Its complement is handed back empty, while the transport listing below
    // gives the stock row's.
    rm.Seleccionado = 0;
    rm.Aceptacion();
    EXPECT_EQ(rm.NroComprobante, QStringLiteral("0001-00000011"));
    EXPECT_TRUE(rm.IdComplemento.isEmpty());
    Cons t = Lista(QStringLiteral("RM/TRANSPORTE"));
    t.Seleccionado = 0;
    t.Aceptacion();
    EXPECT_EQ(t.IdComplemento, QStringLiteral("2"));

    Cons fcc = Lista(QStringLiteral("FCC"));
    fcc.Seleccionado = 0;
    fcc.Aceptacion();
    EXPECT_EQ(fcc.NroComprobante, QStringLiteral("0002-00000001"));
    EXPECT_EQ(fcc.Proveedor, QStringLiteral("P2"));
    EXPECT_TRUE(fcc.IdComplemento.isEmpty());

    // Sorting: column 1 does nothing, two clicks give both orders.
    oc.ClickColumna(1);
    EXPECT_FALSE(oc.Ordenado);
    // Clicks count columns from 1 and Columna from 0, so click 4 sorts the amounts read at index
    // 3. The first click sorts upwards and the second downwards.
    oc.ClickColumna(4);
    EXPECT_EQ(Columna(oc, 3), (QStringList{"1000", "1100", "1200"}));
    oc.ClickColumna(4);
    EXPECT_EQ(Columna(oc, 3), (QStringList{"1200", "1100", "1000"}));
}

TEST_F(ConsultaCptesTest, DialogListsAtOnceAndEnterAcceptsTheSelectedVoucher)
{
    QString respuesta, complemento, proveedor;
    // The replacement runs where the dialog would be shown and opens it with show(), which returns
    // at once, so the lambda can press keys itself. An ASSERT that fails in here leaves only the
    // lambda, and the previous function is still put back below.
    auto previo = SetMostradorConsComprobantes([](Cons& e) {
        FrmConsComprobantes w(e);
        w.show();
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Consulta de Comprobantes"));
        ASSERT_EQ(w.ListView1->topLevelItemCount(), 2);
        EXPECT_EQ(w.ListView1->headerItem()->text(4), QStringLiteral("Referencia"));
        // The plain NP listing has both orders, newest first: index 0 is 0021 of 13 March and
        // index 1 is 0020 of 12 March, whose complement is 3.
        w.ListView1->setCurrentItem(w.ListView1->topLevelItem(1));
        QTest::keyClick(w.ListView1, Qt::Key_Return);
        EXPECT_EQ(w.result(), QDialog::Accepted);
    });
    ConsultaComprobante(QStringLiteral("NP"), respuesta, QString(), complemento, proveedor);
    SetMostradorConsComprobantes(previo);
    EXPECT_EQ(respuesta, QStringLiteral("0001-00000020"));
    EXPECT_EQ(complemento, QStringLiteral("3"));
}

TEST_F(ConsultaCptesTest, TouchWorkstationTransportListingGetsItsFiveWidths)
{
    // The setting's name ends in the computer's name, so it has to be built from the machine the
    // test runs on.
    Config(QStringLiteral("VREL_USATOUCH_") + ExtSistema().NombreEquipo(), QStringLiteral("si"));
    Cons e;
    e.TC = QStringLiteral("RM/TRANSPORTE");
    FrmConsComprobantes w(e);
    EXPECT_EQ(w.ListView1->columnCount(), 5);
    // Widths are given in twips, 15 to a pixel, and the division drops the remainder: 3500 / 15 is
    // 233 and 13730 / 15 is 915.
    EXPECT_EQ(w.ListView1->columnWidth(4), 3500 / 15);
    EXPECT_EQ(w.width(), 13730 / 15);
    EXPECT_TRUE(w.ListView1->font().bold());
    // Esc does not close the dialog.
    w.show();
    // QDialog by itself would take this key as a rejection and hide.
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isHidden());
    EXPECT_TRUE(TestOperator().messages().isEmpty());
}

// The caller's steps under its treatment: the dialog that fails to show is shown again on retry
// (and fails again), ignore goes on to hand back what was chosen (nothing); a retry that works
// hands back the operator's choice. In the listing, a condition the database refuses is the data
// layer's to retry and ignore: the listing goes on empty, with its columns.
TEST_F(ConsultaCptesTest, RetryAndIgnoreOnAFailingStep)
{
    int fallas = 0, mostrado = 0;
    auto previo = SetMostradorConsComprobantes([&](Cons& e) {
        ++mostrado;
        // The count is tested and then lowered: starting at 2, two showings throw and a third
        // would work; starting at 1, the first throws and the second lists and accepts row 0.
        if (fallas-- > 0)
            throw ProgramError(5, QStringLiteral("Llamada a procedimiento o argumento no valido"), QStringLiteral("FrmConsComprobantes"));
        e.ConsultaCptes();
        e.Seleccionado = 0;
        e.Aceptacion();
    });
    // Starts with a text so that the empty answer checked below proves it was overwritten and not
    // merely left alone.
    QString respuesta = QStringLiteral("antes"), complemento, proveedor;
    fallas = 2;
    // The fixture also checks at the end that no queued answer is left over, so the number queued
    // has to match the boxes shown.
    TestOperator().answerMsgBox(MsgBoxResult::Retry).answerMsgBox(MsgBoxResult::Ignore);
    ConsultaComprobante(QStringLiteral("FC"), respuesta, QString(), complemento, proveedor);
    EXPECT_EQ(mostrado, 2);
    ASSERT_EQ(TestOperator().titles().size(), 2);
    EXPECT_TRUE(TestOperator().titles()[0].contains(QLatin1String("ConsultaComprobante")));
    EXPECT_TRUE(TestOperator().messages()[1].contains(QLatin1String("argumento no valido")));
    EXPECT_TRUE(respuesta.isEmpty());

    TestOperator().clear();
    mostrado = 0;
    fallas = 1;
    TestOperator().answerMsgBox(MsgBoxResult::Retry);
    ConsultaComprobante(QStringLiteral("FC"), respuesta, QString(), complemento, proveedor);
    EXPECT_EQ(mostrado, 2);
    EXPECT_EQ(respuesta, QStringLiteral("0001-00000030"));
    EXPECT_EQ(complemento, QStringLiteral("7"));
    SetMostradorConsComprobantes(previo);

    // Clearing first makes the count below cover only the boxes of this listing: one for the first
    // attempt and one for the retry. Lista calls the query directly, so the function that shows
    // the dialog plays no part here.
    TestOperator().clear();
    TestOperator().answerMsgBox(MsgBoxResult::Retry).answerMsgBox(MsgBoxResult::Ignore);
    Cons e = Lista(QStringLiteral("FC"), QStringLiteral("NO_EXISTE = 1"));
    EXPECT_EQ(TestOperator().shown().size(), 2u);
    EXPECT_TRUE(e.Items.isEmpty());
    EXPECT_EQ(e.Columnas.size(), 6);
    EXPECT_TRUE(e.UltimaSentencia.contains(QLatin1String("NO_EXISTE = 1")));
}

} // namespace test_consulta_cptes
