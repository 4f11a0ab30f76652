#include "EnPantalla.h"
#include "CptesFixture.h"

#include "ScriptedOperator.h"

namespace test_cptes_cantidades {

namespace {
const QString kId = QStringLiteral("000100000007X");
}

// Pending and applied quantities of a stored line of 10 by voucher type, delivery run and
// settings, as columns 8 (quantity) and 26 (still to apply) show them.
TEST_F(CargaTest, CantidadesPendientesYAplicadas)
{
    struct Caso {
        const char* nombre;
        QString tc, destino;
        QVariant reparto;
        double cantidad;
        QVariantMap linea;
        double entregado, aplicado; // stock already moved for the line; quantity applied to later vouchers
        QStringList config;
        bool compras;
        QString cant8, resto26;
    };
    const std::vector<Caso> casos = {
        {"remito en reparto: lo entregado", "RM", "", -1, 10, {}, 4, 0, {}, false, "6", "6"},
        {"remito fuera de reparto: lo aplicado", "RM", "", 0, 10, {}, 0, 3, {}, false, "7", "7"},
        {"devolucion en remito", "RM", "", -1, -5, {}, 0, 0, {}, false, "-5", "-5"},
        {"remito sin entrega parcial: grupo general", "RM", "", 0, 10, {{"Cantidadpreparada", 2}}, 0, 0,
         {"EntregaParcialRemito", "NO"}, false, "8", "8"},
        {"factura fuera de reparto: todo pendiente", "FC", "", 5, 10, {}, 4, 0, {}, false, "10", "10"},
        {"factura en reparto", "FC", "", -1, 10, {}, 4, 0, {}, false, "10", "6"},
        {"presupuesto preparado con descarga por remitos", "PR", "", -1, 10, {{"Cantidadpreparada", 3}}, 0, 0,
         {"DescargaStockRemitos", "SI"}, false, "7", "7"},
        {"pedido por facturar", "NP", "", 0, 10, {{"Cantidadpreparada", 2}, {"CANTIDADAFACTURAR", 5}}, 0, 0,
         {"EntregaParcialRemito", "NO"}, false, "5", "5"},
        {"pedido sin reparto conocido", "NP", "", QVariant(), 10, {}, 0, 0, {"EntregaParcialRemito", "NO"}, false, "10", "10"},
        {"remito pasado a nota de credito", "RM", "NC", 0, 10, {}, 0, 3, {}, false, "-7", "13"},
        {"compra: nada pendiente ni aplicado", "RMC", "", -1, 10, {}, 4, 3, {}, true, "10", "10"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        for (const char* t : {"V_MV_CPTE", "V_MV_CPTEINSUMOS", "C_MV_CPTE", "C_MV_CPTEINSUMOS", "V_MV_STOCK",
                              "V_MV_INSUMOS_APLICACION", "TA_CONFIGURACION", "V_TA_CPTE"})
            db->exec(QStringLiteral("DELETE FROM ") + t);
        ModConfiguracion::ResetModConfiguracion();
        for (int i = 0; i + 1 < k.config.size(); i += 2) Config(k.config[i], k.config[i + 1]);
        if (k.compras) Tipo(k.tc, "COMPRAS");
        const QString prefijo = k.compras ? "C_" : "V_";
        Cabecera(prefijo, k.tc, kId, {{"IdReparto", k.reparto}});
        QVariantMap linea = k.linea;
        linea["IdArticulo"] = "A1";
        linea["Cantidad"] = k.cantidad;
        Linea(prefijo, k.tc, kId, linea);
        if (k.entregado != 0)
            Inserta("V_MV_STOCK", {{"TC", k.tc}, {"IDCOMPROBANTE", kId}, {"IDARTICULO", "A1"}, {"CANTIDAD", k.entregado}});
        if (k.aplicado != 0)
            Inserta("V_MV_INSUMOS_APLICACION", {{"TCO_ORIGEN", k.tc}, {"IDCOMPROBANTEORIGEN", kId}, {"IDARTICULO", "A1"},
                                                {"CANTIDADAPLICADA", k.aplicado}});
        ClsCmnCptes c;
        Carga(c, k.tc, kId, k.compras, k.destino);
        EXPECT_EQ(g2->TextMatrix(1, 8), k.cant8);
        EXPECT_EQ(g2->TextMatrix(1, 26), k.resto26);
    }
}

// An order of 25 lines invoiced on a form of 10 lines a sheet.
TEST_F(CargaTest, PedidoQueNoEntraEnUnaHoja)
{
    db->exec("INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, CANTLINEAS) VALUES ('FC', 'A', 10)");
    Cabecera("V_", "NP", kId, {{"Cuenta", "C009"}, {"IdReparto", 0}});
    for (int i = 1; i <= 25; ++i)
        Linea("V_", "NP", kId, {{"IdArticulo", QStringLiteral("A%1").arg(i)}, {"Cantidad", 1}, {"Recepcion", i <= 2 ? -999 : 0}});
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    ClsCmnCptes c;
    Carga(c, "NP", kId, false, "FC");
    ASSERT_EQ(TestOperator().shown().size(), 1u);
    EXPECT_EQ(TestOperator().shown()[0].text,
              "Recuerde que para facturar este pedido completo necesita 3 Hojas (El sistema tiene configurado 10 por hoja)");
    EXPECT_EQ(TestOperator().shown()[0].title, "Aviso al operador");
    EXPECT_EQ(c.NPP_Cliente, "C009");
    EXPECT_EQ(c.NPP_IDCpte, kId);
    // The lines marked -999 are passed over; the first 10 others fill the sheet, then two empty rows.
    ASSERT_EQ(g2->Rows(), 13);
    EXPECT_EQ(g2->TextMatrix(1, 0), "A3");
    EXPECT_EQ(g2->TextMatrix(10, 0), "A12");
    EXPECT_TRUE(g2->TextMatrix(11, 0).isEmpty());
    EXPECT_TRUE(g2->TextMatrix(12, 0).isEmpty());

    // Without a configured sheet (the empty letter finds no row) nothing is cut and the caller
    // gets the letter "A" back.
    ClsCmnCptes d;
    Carga(d, "NP", kId, false, "FC", false, 0, QString());
    EXPECT_EQ(m_letra, "A");
    EXPECT_EQ(g2->Rows(), 1 + 25 + 1);
    EXPECT_TRUE(d.NPP_Cliente.isEmpty());
}

// A purchase invoice: the article's present cost, the unit coefficient of the line, the lot of
// the voucher's stock movement for a perishable article, list price and internal-tax totals.
TEST_F(CargaTest, FacturaDeCompra)
{
    Tipo("FCC", "COMPRAS");
    Articulo({{"IDARTICULO", "P1"}, {"PERECEDERO", 1}, {"COSTO", 44}});
    Cabecera("C_", "FCC", kId, {{"Cotizacion", 2}});
    Linea("C_", "FCC", kId,
          {{"IdArticulo", "P1"}, {"Cantidad", 3}, {"IdUnidad", "CJ"}, {"IdUnidadBase", "UN"}, {"Equiv_UDBase", 12},
           {"Impuestos", 2}, {"iTc", 1}, {"Total", 80}, {"Importe", 30}, {"Precio_Lista", 10}, {"PorcDto", 4},
           {"CodigoArtProveedor", "PRV-1"}, {"Costo", 9}});
    Inserta("V_MV_STOCK", {{"TC", "FCC"}, {"IDCOMPROBANTE", kId}, {"IDARTICULO", "P1"}, {"NROLOTE", "LT9"}});
    ClsCmnCptes c;
    Carga(c, "FCC", kId, true);
    const std::vector<std::pair<int, QString>> esperado = {
        {0, "P1"}, {2, ""},   {8, "3"},     {10, "12"},    {14, "4"},   {21, "80"}, {24, "LT9"}, {41, "44"},
        {49, "-1"}, {78, "PRV-1"}, {82, "10"}, {91, ""}, {117, "6"}, {118, "74"}};
    for (const auto& [col, v] : esperado) EXPECT_EQ(g2->TextMatrix(1, col), v) << "column " << col;
    EXPECT_EQ(m_reparto, 0); // a purchase type leaves the delivery run as the caller passed it
}

// Orders of branch 9999 are corrected when loaded: internal taxes from the article, the final
// price of a line stored without VAT, the quantity to invoice cut to the prepared one.
TEST_F(CargaTest, CorreccionesDePedidosDeLaSucursal9999)
{
    const QString id = QStringLiteral("999900000001A");
    Config("PreciosFinales", "SI");
    Config("FacturaNPPreparadas", "SI");
    Articulo({{"IDARTICULO", "A1"}, {"IMPUESTOS", 4}});
    Cabecera("V_", "NP", id, {{"CondicionIva", "1"}, {"IdReparto", 0}});
    Linea("V_", "NP", id,
          {{"IdArticulo", "A1"}, {"Cantidad", 5}, {"CANTIDADAFACTURAR", 5}, {"Importe", 100}, {"Importe_S_IVA", 100},
           {"AlicIVA", 21}, {"Impuestos", 0}, {"Exento", 0}});
    Inserta("MV_PREPARACION_DETALLES", {{"TC", "NP"}, {"IDCOMPROBANTE", id}, {"IDARTICULO", "A1"}, {"CANTIDADPREPARADA", 3}});
    ClsCmnCptes c;
    Carga(c, "NP", id);
    EXPECT_EQ(db->scalar("SELECT IMPUESTOS FROM V_MV_CPTEINSUMOS").toDouble(), 4);
    EXPECT_EQ(db->scalar("SELECT IMPORTE FROM V_MV_CPTEINSUMOS").toDouble(), 121);
    EXPECT_EQ(db->scalar("SELECT TOTAL FROM V_MV_CPTEINSUMOS").toDouble(), 605);
    EXPECT_EQ(db->scalar("SELECT CANTIDADAFACTURAR FROM V_MV_CPTEINSUMOS").toDouble(), 3);
    EXPECT_EQ(g2->TextMatrix(1, 8), "3"); // the order is invoiced by what was prepared
    EXPECT_EQ(g2->TextMatrix(1, 43), "4");

    // Another branch is never corrected.
    db->exec("UPDATE V_MV_CPTEINSUMOS SET IMPUESTOS = 0");
    db->exec("UPDATE V_MV_CPTEINSUMOS SET IDCOMPROBANTE = '000100000001A'");
    db->exec("UPDATE V_MV_CPTE SET IDCOMPROBANTE = '000100000001A'");
    ClsCmnCptes d;
    Carga(d, "NP", "000100000001A");
    EXPECT_EQ(db->scalar("SELECT IMPUESTOS FROM V_MV_CPTEINSUMOS").toDouble(), 0);
}

// A failing step goes to the error box of the load: ignore goes on with the next step, abort
// leaves with what was loaded so far and hands no header back.
TEST_F(CargaTest, ErroresDeLaCarga)
{
    Tipo("FC", "Ventas");
    Config("PreciosFinales", "SI");
    db->exec("INSERT INTO V_MA_PRECIOS (IDLISTA, IDARTICULO, TIPOLISTA, CONIVA) VALUES ('LA', 'A1', 'V', 0)");
    Cabecera("V_", "FC", kId, {{"IdReparto", 0}, {"CondicionIva", "5"}});
    // A final total over a quantity of 0: the unit amount cannot be worked out.
    Linea("V_", "FC", kId, {{"IdArticulo", "A1"}, {"idLista", "LA"}, {"Cantidad", 0}, {"Importe", 5}, {"Importe_S_IVA", 5},
                            {"Total", 1}, {"TotalFinal", 2}, {"Nro_Lote", "L7"}});
    TestOperator().answerMsgBox(MsgBoxResult::Ignore);
    ClsCmnCptes c;
    Carga(c, "FC", kId);
    ASSERT_EQ(TestOperator().shown().size(), 1u);
    EXPECT_TRUE(TestOperator().shown()[0].title.contains("AsignarDatosPresupuesto"));
    EXPECT_TRUE(TestOperator().shown()[0].text.contains("11"));
    EXPECT_EQ(g2->TextMatrix(1, 17), "5"); // the failed step left the cell as it was
    EXPECT_EQ(g2->TextMatrix(1, 24), "L7"); // and the load went on
    EXPECT_TRUE(cabecera);
    TestOperator().clear();

    // Without the header row the delivery run cannot be read; abort ends the load there.
    db->exec("DELETE FROM V_MV_CPTE");
    TestOperator().answerMsgBox(MsgBoxResult::Abort);
    ClsCmnCptes d;
    cabecera.reset();
    Carga(d, "FC", kId);
    EXPECT_EQ(TestOperator().shown().size(), 1u);
    EXPECT_FALSE(cabecera);
    EXPECT_EQ(g2->Rows(), 2);
}

// Order lines entered in another unit of an article sold by the kilogram are shown in kilograms.
TEST_F(CargaTest, PedidoEnKilogramos)
{
    ModCfgMasUsadas::gUnidadKG = QStringLiteral("KG ");
    Config("PideBultosAPP", "SI");
    Cabecera("V_", "NP", kId, {{"IdReparto", 0}});
    Linea("V_", "NP", kId, {{"IdArticulo", "Q1"}, {"Cantidad", 2}, {"IdUnidad", "BL"}, {"IdUnidadBase", "kg"}, {"CANT_KG", 25},
                            {"Equiv_UDBase", 12.5}, {"Cant_BL", 2}});
    ClsCmnCptes c;
    Carga(c, "NP", kId);
    EXPECT_EQ(Fila(g2.get(), 1, {5, 8, 11, 12, 66, 67}), QStringList({"kg", "25", "kg", "25", "2", "25"}));

    Config("NoConvertirBLaKG", "si");
    ModConfiguracion::ResetModConfiguracion();
    ClsCmnCptes d;
    Carga(d, "NP", kId);
    EXPECT_EQ(Fila(g2.get(), 1, {5, 8, 11, 12}), QStringList({"BL", "2", "kg", ""}));
    // Loaded to be modified, the line keeps its own unit too.
    Config("NoConvertirBLaKG", "NO");
    db->exec("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'NoConvertirBLaKG'");
    ModConfiguracion::ResetModConfiguracion();
    ClsCmnCptes e;
    Carga(e, "NP", kId, false, QString(), false, 0, QStringLiteral("A"), true);
    EXPECT_EQ(Fila(g2.get(), 1, {5, 8}), QStringList({"BL", "2"}));
}

// A negative quantity shows as 0, except for a delivery-note return; the pending-quantity program
// passes over an article that is already in the grid (never the first line).
TEST_F(CargaTest, CantidadNegativaYArticuloYaCargado)
{
    Tipo("FC", "Ventas");
    Cabecera("V_", "FC", kId, {{"IdReparto", 0}});
    Linea("V_", "FC", kId, {{"IdArticulo", "A1"}, {"Cantidad", -3}});
    Linea("V_", "FC", kId, {{"IdArticulo", "A2"}, {"Cantidad", 4}});
    Linea("V_", "FC", kId, {{"IdArticulo", "a2 "}, {"Cantidad", 5}});
    ClsCmnCptes c;
    Carga(c, "FC", kId);
    EXPECT_EQ(g2->TextMatrix(1, 8), "0");
    EXPECT_EQ(g2->Rows(), 5);

    ModGlobal::SetNombreEjecutable(QStringLiteral("TRESMOL"));
    ClsCmnCptes d;
    Carga(d, "FC", kId);
    ASSERT_EQ(g2->Rows(), 4);
    EXPECT_EQ(Fila(g2.get(), 2, {0, 8, 12, 26}), QStringList({"A2", "4", "4", "4"}));
}

// Under a program that checks business units, a line of another unit is dropped and its row
// goes to the next line; loaded for a proforma it stays.
TEST_F(CargaTest, ArticuloDeOtraUnidadDeNegocio)
{
    ModGlobal::SetNombreEjecutable(QStringLiteral("Gastrel"));
    ModCfgMasUsadas::gRazonSocialPorUneg = true;
    ModCfgMasUsadas::gUNegocio = QStringLiteral("U1");
    Articulo({{"IDARTICULO", "B1"}, {"IDTIPO", "U1"}});
    Articulo({{"IDARTICULO", "B2"}, {"IDTIPO", "U2"}});
    Cabecera("V_", "FC", kId, {{"IdReparto", 0}});
    Linea("V_", "FC", kId, {{"IdArticulo", "B2"}, {"Cantidad", 1}});
    Linea("V_", "FC", kId, {{"IdArticulo", "B1"}, {"Cantidad", 2}});
    Linea("V_", "FC", kId, {{"IdArticulo", "B2"}, {"Cantidad", 3}});
    ClsCmnCptes c;
    Carga(c, "FC", kId, false, "FC");
    ASSERT_EQ(g2->Rows(), 4); // B1, the row the last (dropped) line left, the closing row
    EXPECT_EQ(g2->TextMatrix(1, 0), "B1");
    EXPECT_TRUE(g2->TextMatrix(2, 0).isEmpty());

    ClsCmnCptes d;
    Carga(d, "FC", kId, false, "FP");
    ASSERT_EQ(g2->Rows(), 5);
    EXPECT_EQ(Fila(g2.get(), 1, {0, 8}), QStringList({"B2", "1"}));
    EXPECT_EQ(Fila(g2.get(), 2, {0, 8}), QStringList({"B1", "2"}));
    EXPECT_EQ(Fila(g2.get(), 3, {0, 8}), QStringList({"B2", "3"}));
}

// A purchase order of branch 9999 is corrected in its own table: the sales line that has the
// same ID belongs to another voucher and stays as it is.
TEST_F(CargaTest, CorreccionDeUnPedidoDeCompraEnSuTabla)
{
    const QString id = QStringLiteral("999900000002A");
    Articulo({{"IDARTICULO", "A1"}, {"IMPUESTOS", 4}});
    Linea("V_", "FC", kId, {{"IdArticulo", "OTRO"}, {"Cantidad", 1}, {"Impuestos", 0}});
    Cabecera("C_", "NP", id);
    Linea("C_", "NP", id, {{"IdArticulo", "A1"}, {"Cantidad", 1}, {"Impuestos", 0}});
    ASSERT_EQ(db->scalar("SELECT ID FROM C_MV_CPTEINSUMOS").toInt(), db->scalar("SELECT ID FROM V_MV_CPTEINSUMOS").toInt());
    ClsCmnCptes c;
    Carga(c, "NP", id, true);
    EXPECT_EQ(db->scalar("SELECT IMPUESTOS FROM C_MV_CPTEINSUMOS").toDouble(), 4);
    EXPECT_EQ(db->scalar("SELECT IMPUESTOS FROM V_MV_CPTEINSUMOS").toDouble(), 0);
}

// Task lines of a purchase voucher bring no planning fields; hours follow the configured
// separator. Trips marked TROPA of a delivery note are left out by the delivery-only program.
TEST_F(CargaTest, TareasDeCompraYViajesDeReparto)
{
    Config("SeparadorHora", ".");
    Tipo("RMC", "COMPRAS");
    Cabecera("C_", "RMC", kId);
    for (const char* t : {"T1", "T2"})
        Inserta("C_MV_CPTETAREAS", {{"TC", "RMC"}, {"IDCOMPROBANTE", kId}, {"CUENTA", "P01"}, {"IDTAREA", t}, {"Horas", 90},
                                    {"ValorHora", 10}, {"Prioridad", "3"}, {"IdTecnico", "TEC"}});
    ClsCmnCptes c;
    Carga(c, "RMC", kId, true);
    ASSERT_EQ(g1->Rows(), 4);
    EXPECT_EQ(Fila(g1.get(), 2, {0, 2, 3, 10, 15}), QStringList({"T2", "1.50", EnPantalla("10.00"), "", ""}));

    ModGlobal::SetNombreEjecutable(QStringLiteral("quendal"));
    Cabecera("V_", "RM", kId, {{"IdReparto", 0}});
    for (const char* viaje : {"V1", "TROPA", ""})
        Inserta("V_MV_CPTE_Observ", {{"TC", "RM"}, {"IDCOMPROBANTE", kId}, {"IdComplemento", "1"}, {"TIPO_OBS", "OC"},
                                     {"Observacion", QStringLiteral("Viaje %1").arg(viaje)}, {"Importe", 1}, {"NroViaje", viaje}});
    ClsCmnCptes d;
    Carga(d, "RM", kId);
    ASSERT_EQ(g3->Rows(), 5);
    EXPECT_EQ(g3->TextMatrix(1, 0), "Viaje V1");
    EXPECT_TRUE(g3->TextMatrix(2, 0).isEmpty());
    EXPECT_EQ(g3->TextMatrix(3, 0), "Viaje");
}

} // namespace test_cptes_cantidades
