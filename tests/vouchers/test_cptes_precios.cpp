/*
 * Stores one voucher header and one line in the database, loads them through ClsCmnCptes into the
 * grid g2, and checks the text of chosen cells in row 1. Both tests are tables of cases: each pass
 * rewrites the voucher under the same number, loads it with a new ClsCmnCptes, and compares price
 * and totals, or exempt mark and VAT rate. A case may also name a destination type, which changes
 * what the same stored line yields.
 */
#include "EnPantalla.h"
#include "CptesFixture.h"

#include "ExtUtil.h"

namespace test_cptes_precios {

namespace {
const QString kId = QStringLiteral("000100000005A");
QString U_Total(const QString& t) { return gExtUtil().ValorCurrency(t).toString(); }
}

// Final prices, VAT rates and the proforma and exempt marks of loaded lines.
class PreciosTest : public CargaTest {
protected:
    void SetUp() override
    {
        CargaTest::SetUp();
        // Only the types the cases store are registered; NC, NCFP and fp appear just as
        // destinations.
        Tipo("FC", "Ventas");
        Tipo("NP", "Ventas");
        Tipo("FP", "Ventas");
    }
    // The maps arrive by value, so the defaults filled in here never reach the caller's case data.
    // IdReparto is overwritten even when given.
    void Prepara(const QString& tc, QVariantMap linea, QVariantMap cabecera = {})
    {
        // Every case reuses kId, so rows left by the previous case would be loaded along with the
        // new ones.
        for (const char* t : {"V_MV_CPTE", "V_MV_CPTEINSUMOS"}) db->exec(QStringLiteral("DELETE FROM ") + t);
        if (!cabecera.contains("CondicionIva")) cabecera["CondicionIva"] = "5";
        cabecera["IdReparto"] = 0;
        Cabecera("V_", tc, kId, cabecera);
        if (!linea.contains("IdArticulo")) linea["IdArticulo"] = "A1";
        Linea("V_", tc, kId, linea);
    }
};

TEST_F(PreciosTest, PreciosFinales)
{
    Config("PreciosFinales", "SI");
    db->exec("INSERT INTO V_MA_PRECIOS (IDLISTA, IDARTICULO, TIPOLISTA, CONIVA) VALUES ('LA', 'A1', 'V', 0)");
    struct Caso {
        const char* nombre;
        QString tc, destino;
        QVariantMap linea;
        QString c17, c18, c29;
    };
    // Net 50 x 2 = 100 against a final total of 121: the expected unit price is 121 / 2 = 60.50.
    const QVariantMap conLista = {{"idLista", "LA"}, {"Importe", 50}, {"Importe_S_IVA", 50}, {"Cantidad", 2}, {"Total", 100},
                                  {"TotalFinal", 121}};
    QVariantMap listaConIva = conLista;
    // 60.5 x 2 already equals 121, so the load is expected to leave price and total as stored.
    listaConIva["Importe"] = 60.5;
    // Without a list the price comes from the net total, 100 / 2 = 50.00, replacing the stored 60;
    // a discount of 10 keeps the 60.
    QVariantMap sinLista = {{"Importe", 60}, {"Importe_S_IVA", 50}, {"Cantidad", 2}, {"Total", 100}, {"TotalFinal", 121}, {"PorcDto", 0}};
    QVariantMap sinListaDto = sinLista;
    sinListaDto["PorcDto"] = 10;
    // Quantity 0 must give 0.00 rather than a failed division, and an order stored without totals
    // gets 10 x 3 = 30.00.
    const std::vector<Caso> casos = {
        {"lista sin IVA y total final mayor", "FC", "", conLista, EnPantalla("60.50"), "121", "0"},
        {"factura para nota de credito", "FC", "NC", conLista, "50", "100", "0"},
        {"importe con IVA: nada cambia", "FC", "", listaConIva, "60.5", "100", "0"},
        {"sin lista: el total por la cantidad", "FC", "", sinLista, EnPantalla("50.00"), "121", ""},
        {"sin lista con descuento", "FC", "", sinListaDto, "60", "121", ""},
        {"sin lista ni totales", "FC", "", {{"Importe", 0}, {"Cantidad", 0}, {"Total", 0}, {"TotalFinal", 0}}, EnPantalla("0.00"), "0", ""},
        {"pedido sin totales", "NP", "", {{"Importe", 10}, {"Importe_S_IVA", 10}, {"Cantidad", 3}}, "10", EnPantalla("30.00"), ""},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        Prepara(k.tc, k.linea);
        ClsCmnCptes c;
        Carga(c, k.tc, kId, false, k.destino);
        EXPECT_EQ(Fila(g2.get(), 1, {17, 18, 29}), QStringList({k.c17, k.c18, k.c29}));
        // With final prices the line total is column 18 as an amount.
        EXPECT_EQ(g2->TextMatrix(1, 21), U_Total(g2->TextMatrix(1, 18)));
    }
}

TEST_F(PreciosTest, TasaDeIvaProformaYExentoPorLey)
{
    // The padding and mixed case are deliberate input: A1 must still count as proforma when the
    // destination is fp.
    Articulo({{"IDARTICULO", "A1"}, {"TASAIVA", 10.5}, {"DESCRIPABREV", " proForma "}});
    Articulo({{"IDARTICULO", "A2"}, {"TASAIVA", 10.5}, {"DESCRIPABREV", "PROFORMA27"}, {"PROCEDENCIA", "exento ley"}});
    struct Caso {
        const char* nombre;
        QString tc, destino, art, programa, condicion;
        QVariant alicuota;
        QString c19, c36;
    };
    // A stored rate of 0 means "not set" and is replaced: by 21 in general, by the article's 10.5
    // for an order under Venpor, and by 27 for A2 as a proforma credit note. The exempt mark
    // leaves the rate at 21.
    const std::vector<Caso> casos = {
        {"tasa guardada", "FC", "", "A1", "", "5", 10.5, "0", "10.5"},
        {"tasa 0: la general", "FC", "", "A1", "", "5", 0, "0", "21"},
        {"pedido bajo Venpor: la del articulo", "NP", "", "A1", "Venpor", "5", 0, "0", "10.5"},
        {"proforma a nota de credito proforma conserva 0", "FP", "NCFP", "A2", "", "5", 0, "0", "27"},
        {"factura proforma: marca exenta", "FC", "fp", "A1", "", "5", 21, "1", "21"},
        {"exento por ley con condicion 3", "FC", "", "A2", "", " 3", 21, "1", "21"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        // Set on every pass, also to empty, so that Venpor does not carry over into the cases
        // after it.
        ModGlobal::SetNombreEjecutable(k.programa);
        // Exento is stored as 0, so a 1 in column 19 can only come from the load.
        Prepara(k.tc, {{"IdArticulo", k.art}, {"Cantidad", 1}, {"Importe", 10}, {"AlicIVA", k.alicuota}, {"Exento", 0}},
                {{"CondicionIva", k.condicion}});
        ClsCmnCptes c;
        Carga(c, k.tc, kId, false, k.destino);
        EXPECT_EQ(Fila(g2.get(), 1, {19, 36}), QStringList({k.c19, k.c36}));
    }
}

} // namespace test_cptes_precios
