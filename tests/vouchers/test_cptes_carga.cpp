/*
 * Loads a stored sales voucher into the screen grids and checks what ends up in the cells. The
 * fixture writes header, lines, tasks and concepts to the test database under a single voucher
 * number, and a test then calls Carga, which fills g1 with tasks, g2 with articles and g3 with
 * other concepts. One test reads the cells directly, one passes the filled grids to clsTotales,
 * and one loads with currency conversion. The expected values derive from the rows seeded in
 * SetUp, so changing an amount there affects several tests at once.
 */
#include "EnPantalla.h"
#include "CptesFixture.h"

#include "clsTotales.h"

namespace test_cptes_carga {

namespace {
const QString kId = QStringLiteral("000100000001A");
}

// A sales invoice with two article lines, one task and two other concepts, loaded to be shown.
class FacturaCargada : public CargaTest {
protected:
    void SetUp() override
    {
        // This override replaces the base set-up, which runs only because it is called here, ahead
        // of the seeding.
        CargaTest::SetUp();
        Tipo("FC", "Ventas");
        db->exec("INSERT INTO V_TA_TIPOARTICULO (IDTIPO, DESCRIPCION) VALUES ('T1', 'Ferreteria')");
        db->exec("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, TITULO) VALUES ('4.1', 'Fletes', 0), ('4', 'Ventas', 1)");
        db->exec("INSERT INTO V_MA_PRECIOS (IDLISTA, IDARTICULO, TIPOLISTA, CONIVA) VALUES ('L1', 'A1', 'V', 1)");
        // The master differs from the stored line on purpose: description Tornillo against
        // Tornillo x 6, cost 55 against 50. The cells must show the stored values, while bar code,
        // account and supplier code can come only from here.
        Articulo({{"IDARTICULO", "A1"}, {"DESCRIPCION", "Tornillo"}, {"IDTIPO", "T1"}, {"PRESENTACION", "Caja"},
                  {"USASERIE", 1}, {"USALOTE", 0}, {"PERECEDERO", 0}, {"CODIGOBARRA", "779"}, {"CUENTACONTABLE", "4.1.1"},
                  {"CODIGOARTPROVEEDOR", "P-A1"}, {"TASAIVA", 21}, {"COSTO", 55}});
        Cabecera("V_", "FC", kId,
                 {{"IdReparto", 0}, {"CondicionIva", "1"}, {"Cotizacion", 2}, {"Cuenta", "C001"}, {"EnComodato", "1"}});
        Linea("V_", "FC", kId,
              {{"IdArticulo", "A1"}, {"Descripcion", "Tornillo x 6"}, {"Cantidad", 3}, {"IdUnidad", "CJ"}, {"IdUnidadBase", "UN"},
               {"CantidadUd", 6}, {"Importe", 121}, {"Importe_S_IVA", 100}, {"Impuestos", 2}, {"iTc", 1}, {"AlicIVA", 21},
               {"Total", 300}, {"TotalFinal", 363}, {"Exento", 0}, {"Nro_Lote", "L1 "}, {"Nro_Serie", "S1"},
               {"ControladoPor", "ADU"}, {"IdOrigen", "OR1"}, {"idLista", "L1"}, {"PorcDto", 5}, {"Costo", 50}, {"Secuencia", 1}});
        Linea("V_", "FC", kId,
              {{"IdArticulo", "ZZ9"}, {"Descripcion", "Sin maestro"}, {"Cantidad", 2}, {"IdUnidad", "UN"}, {"IdUnidadBase", "UN"},
               {"CantidadUd", 1}, {"Importe", 50}, {"Importe_S_IVA", 50}, {"Exento", 1}, {"Total", 100}, {"Costo", 10},
               {"Secuencia", 2}});
        // Horas holds minutes: 90 is shown as 01:30, and an hour and a half at 100 gives the Total
        // of 150. The blanks in " T1" and "E-7 " must be gone once loaded.
        Inserta("V_MV_CPTETAREAS", {{"TC", "FC"}, {"IDCOMPROBANTE", kId}, {"IdComplemento", "1"}, {"IDTAREA", " T1"},
                                    {"Descripcion", "Armado"}, {"Horas", 90}, {"ValorHora", 100}, {"valorHora_S_Iva", 82.64},
                                    {"Total", 150}, {"Prioridad", "2"}, {"FechaEstInicio", "2026-01-05"}, {"NroExp", "E-7 "}});
        Inserta("V_MV_CPTE_Observ", {{"TC", "FC"}, {"IDCOMPROBANTE", kId}, {"IdComplemento", "1"}, {"TIPO_OBS", "OC"},
                                     {"Observacion", "4.1 Flete"}, {"Importe", 121}, {"Importe_S_IVA", 100}});
        Inserta("V_MV_CPTE_Observ", {{"TC", "FC"}, {"IDCOMPROBANTE", kId}, {"IdComplemento", "1"}, {"TIPO_OBS", "OC"},
                                     {"Observacion", "4 Cabecera"}, {"Importe", 10}, {"Importe_S_IVA", 10}});
        Inserta("V_MV_CPTE_Observ", {{"TC", "FC"}, {"IDCOMPROBANTE", kId}, {"IdComplemento", "1"}, {"TIPO_OBS", "OB"},
                                     {"Observacion", "No es concepto"}});
    }
};

TEST_F(FacturaCargada, ArticulosTareasYOtrosConceptosEnLasGrillas)
{
    ClsCmnCptes c;
    Carga(c, "FC", kId);
    ASSERT_EQ(g2->Rows(), 4); // header, two lines, the empty row for new entries
    // Several cells are derived. Column 77 is 3 boxes of 6 units, 18. Column 21 is the line total
    // plus both taxes per piece, 300 + 3 * (2 + 1) = 309. Column 17 takes the amount without VAT,
    // 100, not 121. The unit CJ differs from the base UN, so column 10 has the factor 6 and column
    // 33 the sign; in the second line, with UN for both, these two stay blank.
    const std::vector<std::pair<int, QString>> linea1 = {
        {0, "A1"},   {1, "Tornillo x 6"}, {2, "L1"},     {5, "CJ"},    {8, "3"},   {10, "6"},   {11, "UN"},   {12, "6"},
        {14, "5"},   {17, "100"},         {18, "300"},  {19, "0"},    {20, "100"}, {21, "309"}, {22, "-1"},  {23, "0"},
        {24, "L1"},  {25, "S1"},          {26, "3"},    {29, "-1"},   {30, ""},   {33, "*"},   {36, "21"},   {39, "OR1"},
        {40, "ADU"}, {41, "50"},          {42, "4.1.1"}, {43, "2"},   {44, "UN"}, {49, "0"},   {62, "Ferreteria"},
        {63, "Caja"}, {70, "CJ"},         {72, kId},    {77, "18"},  {79, "0"},  {80, "779"}, {81, "100"},  {91, "1"},
        {96, "1"},   {97, "0"},           {98, "1"},    {100, "P-A1"}};
    for (const auto& [col, esperado] : linea1) EXPECT_EQ(g2->TextMatrix(1, col), esperado) << "line 1, column " << col;
    // The second line's article is no longer in the master: it loads from the stored line.
    const std::vector<std::pair<int, QString>> linea2 = {
        {0, "ZZ9"}, {8, "2"}, {10, ""}, {12, "2"}, {17, "50"}, {18, "100"}, {19, "-1"}, {21, "100"}, {33, ""}, {36, ""}, {62, ""}};
    for (const auto& [col, esperado] : linea2) EXPECT_EQ(g2->TextMatrix(2, col), esperado) << "line 2, column " << col;
    EXPECT_TRUE(g2->TextMatrix(3, 0).isEmpty());

    ASSERT_EQ(g1->Rows(), 3);
    EXPECT_EQ(Fila(g1.get(), 1, {0, 11, 1, 2, 3, 6, 4, 8, 15, 16, 19}),
              QStringList({"T1", "T1", "Armado", "01:30", EnPantalla("100.00"), EnPantalla("82.64"), EnPantalla("150.00"), "2026-01-05", "2", "0", "E-7"}));

    // Header, two concepts and the empty row. The third row seeded has TIPO_OBS OB instead of OC
    // and must not appear.
    ASSERT_EQ(g3->Rows(), 4);
    // The first word of the text is looked up as an account code. 4.1 has TITULO 0 and reaches
    // column 3; 4 has TITULO 1, so its concept is still listed with its amounts but gets no
    // account.
    EXPECT_EQ(Fila(g3.get(), 1, {0, 1, 2, 3}), QStringList({"4.1 Flete", EnPantalla("100.00"), EnPantalla("121.00"), "4.1"}));
    EXPECT_EQ(Fila(g3.get(), 2, {0, 1, 2, 3}), QStringList({"4 Cabecera", EnPantalla("10.00"), EnPantalla("10.00"), ""})); // a heading account

    EXPECT_EQ(m_reparto, 0);
    ASSERT_TRUE(cabecera);
    EXPECT_EQ(cabecera->field("Cuenta").toString(), "C001");
}

TEST_F(FacturaCargada, LasGrillasCargadasSeTotalizan)
{
    ClsCmnCptes c;
    Carga(c, "FC", kId);
    clsTotales t;
    GrillaFlex tareas(g1.get()), articulos(g2.get()), otros(g3.get());
    // Only the articles grid is passed; a null grid stands for a part that does not count in the
    // totals.
    t.ObtieneImporte(nullptr, &articulos, nullptr, QStringLiteral("1"), QStringLiteral("A"));
    // Line 1: 100 less 5% by 3 = 285 taxed, 21% VAT; line 2 exempt: 50 by 2.
    EXPECT_EQ(t.mNetoGravado, Currency::fromDouble(285));
    EXPECT_EQ(t.mNetoNoGravado, Currency::fromDouble(100));
    // 285 * 0.21 = 59.85. With 285, 100, 6 of internal taxes and 3 of fuel tax, that makes the
    // 453.85 below.
    EXPECT_EQ(t.mImporteIVAInsumos, Currency::fromDouble(59.85));
    // With the internal taxes (2 by 3) and the fuel tax (1 by 3).
    EXPECT_EQ(t.mTotal, Currency::fromDouble(453.85));
    // The same object is reused, so the net amounts compared below are those left by this second
    // call.
    const Currency conTodo = t.ObtieneImporte(&tareas, &articulos, &otros, QStringLiteral("1"), QStringLiteral("A"));
    EXPECT_GT(conTodo, t.mNetoGravado + t.mNetoNoGravado);
}

TEST_F(FacturaCargada, ConversionDeMonedaConLaCotizacionDeLaCabecera)
{
    ClsCmnCptes c;
    // The last argument turns conversion on. Column 17 now starts from the amount with VAT, 121 *
    // 2 = 242, whereas the plain load shows 100; column 21 doubles from 309 to 618.
    Carga(c, "FC", kId, false, QString(), true);
    // Amounts times the header's rate 2; final prices are not looked at under conversion.
    const std::vector<std::pair<int, QString>> linea1 = {{17, "242"}, {20, "200"}, {41, "100"}, {43, "4"}, {96, "2"},
                                                         {18, "600"}, {21, "618"}, {29, ""}};
    for (const auto& [col, esperado] : linea1) EXPECT_EQ(g2->TextMatrix(1, col), esperado) << "column " << col;
    EXPECT_EQ(Fila(g1.get(), 1, {3, 6, 4}), QStringList({EnPantalla("200.00"), EnPantalla("165.28"), EnPantalla("300.00")}));
    EXPECT_EQ(Fila(g3.get(), 1, {1, 2}), QStringList({EnPantalla("200.00"), EnPantalla("242.00")}));
}

} // namespace test_cptes_carga
