#include "CptesFixture.h"

#include "ScriptedOperator.h"

namespace {
const QString kNro = QStringLiteral("000100000042A");
}

// A voucher's article grid and the posting's arguments at their neutral values.
class StockTest : public CptesTest {
protected:
    void SetUp() override
    {
        CptesTest::SetUp();
        ModCfgMasUsadas::gUNegocio = QStringLiteral("0001");
        ModGlobal::gCaja = QStringLiteral("0002");
        g2->setCols(100);
        g2->setRows(1);
        TipoES(QStringLiteral("FC"), QStringLiteral("Ventas"), QStringLiteral("S"));
        TipoES(QStringLiteral("FCC"), QStringLiteral("Compras"), QStringLiteral("e"));
        TipoES(QStringLiteral("TR"), QStringLiteral("Stock"), QString());
        TipoES(QStringLiteral("OP"), QStringLiteral("Stock"), QString());
    }
    void TipoES(const QString& codigo, const QString& sistema, const QString& es)
    {
        db->exec(QStringLiteral("INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, Sistema, ES) VALUES ('%1', 1, '%2', %3)")
                     .arg(codigo, sistema, es.isEmpty() ? QStringLiteral("NULL") : QLatin1Char('\'') + es + QLatin1Char('\'')));
    }
    // One article line: code, quantity, deposit, and further cells by column.
    int Linea(const QString& art, const QString& cant, const QString& dep = QString(),
              std::initializer_list<std::pair<int, QString>> mas = {})
    {
        const int r = g2->Rows();
        g2->setRows(r + 1);
        g2->setTextMatrix(r, 0, art);
        g2->setTextMatrix(r, 1, QStringLiteral("Articulo ") + art);
        g2->setTextMatrix(r, 5, QStringLiteral("UN"));
        g2->setTextMatrix(r, 8, cant);
        g2->setTextMatrix(r, 6, dep);
        g2->setTextMatrix(r, 36, QStringLiteral("21"));
        for (const auto& [c, t] : mas) g2->setTextMatrix(r, c, t);
        return r;
    }
    void Postea(ClsCmnCptes& c, const QString& TC, bool transferencia = false, bool script = false,
                QString deposito = QStringLiteral("0001"), QString destino = QString(), float secFija = 0,
                std::int16_t signoRemota = 0)
    {
        QString fecha = QStringLiteral("2026-03-01"), motivo, tcOrigen, cpteOrigen, cuenta, tecnico = QStringLiteral("NULL"),
                lote, aduana, loteOrigen, vendedor = QStringLiteral("V1"), moneda = QStringLiteral("PES");
        bool cartel = false;
        Currency cot;
        sql.clear();
        c.ActualizaStock(g2.get(), TC, kNro, QStringLiteral("0"), fecha, deposito, destino, motivo, tcOrigen,
                         cpteOrigen, transferencia, cuenta, script, sql, error, tecnico, lote, aduana, loteOrigen,
                         signoRemota, cartel, vendedor, secFija, moneda, cot);
    }
    // The stored rows: Secuencia, IdDeposito, IDDEPOSITO_DESTINO, NroLote, NroSerie, Cantidad.
    QStringList Filas(const QString& cols = QStringLiteral("SECUENCIA, IDDEPOSITO, IDDEPOSITO_DESTINO, NROLOTE, NROSERIE, CANTIDAD"))
    {
        QStringList partes;
        for (const QString& col : cols.split(QLatin1Char(','))) {
            const QString x = col.trimmed();
            partes << QStringLiteral("CASE WHEN %1 IS NULL THEN '~' WHEN typeof(%1) IN ('real','integer') THEN "
                                     "printf('%g', %1) ELSE %1 END").arg(x);
        }
        const QString v = db->scalar(QStringLiteral("SELECT group_concat(e, '#') FROM (SELECT %1 AS e FROM V_MV_STOCK "
                                                    "ORDER BY ID)").arg(partes.join(QStringLiteral("||'/'||"))))
                              .toString();
        return v.isEmpty() ? QStringList() : v.split(QLatin1Char('#'));
    }
    QString sql;
    bool error = false;
};

TEST_F(StockTest, SignoDelTipoDeComprobante)
{
    TipoES(QStringLiteral("XX"), QStringLiteral("Ventas"), QString());
    TipoES(QStringLiteral("ND"), QStringLiteral("Ventas"), QStringLiteral("x"));
    ClsCmnCptes c;
    EXPECT_EQ(c.ObtieneSignoComprobante(QStringLiteral("FC"), false), -1);
    EXPECT_EQ(c.ObtieneSignoComprobante(QStringLiteral("FCC"), false), 1);  // "e" in lower case
    EXPECT_EQ(c.ObtieneSignoComprobante(QStringLiteral("XX"), false), 1);   // no list names it
    EXPECT_EQ(c.ObtieneSignoComprobante(QStringLiteral("TR"), false), -1);
    EXPECT_EQ(c.ObtieneSignoComprobante(QStringLiteral("ND"), false), -1);
    EXPECT_EQ(c.ObtieneSignoComprobante(QStringLiteral("ND"), true), 1);
    c.DebitoProveedor = true;
    EXPECT_EQ(c.ObtieneSignoComprobante(QStringLiteral("ND"), true), -1);
    // The VAT-book sign of a credit note is known without the table.
    EXPECT_EQ(c.ObtieneSignoComprobante(QStringLiteral("NC"), true), -1);
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    EXPECT_EQ(c.ObtieneSignoComprobante(QStringLiteral("ZZ"), false), 0);
    EXPECT_EQ(TestOperator().messages().value(0), "El Tipo de Comprobante informado no existe en la tabla de comprobantes");
}

TEST_F(StockTest, PendienteDeEntrega)
{
    db->exec(QStringLiteral("INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, IDARTICULO, CANTIDAD) VALUES ('NP', '%1', 'A1', 7)").arg(kNro));
    ClsCmnCptes c;
    double aplicado = -1;
    const double pendiente = c.CantRepartoPend(QStringLiteral("NP"), kNro, QStringLiteral("A2"), aplicado);
    EXPECT_EQ(aplicado, 0);
    EXPECT_GE(pendiente, 0);
}

// A sale takes its lines out of stock: one row per line, numbered from 1, with the line's deposit
// when it names one.
TEST_F(StockTest, VentaSaleDeStockConSuSigno)
{
    ClsCmnCptes c;
    Linea(QStringLiteral("A1"), QStringLiteral("2"));
    Linea(QStringLiteral("A2"), QStringLiteral("3"), QStringLiteral("0003"));
    Linea(QString(), QStringLiteral("5"));                        // no article: no row
    Linea(QStringLiteral("A3"), QStringLiteral("0"));             // nothing to move
    Linea(QStringLiteral("A4"), QStringLiteral("0"), QString(), {{66, QStringLiteral("2.5")}});  // packages only
    Postea(c, QStringLiteral("FC"));
    EXPECT_FALSE(error);
    EXPECT_EQ(Filas(), (QStringList{"1/0001/~/~/~/-2", "2/0003/~/~/~/-3", "3/0001/~/~/~/0"}));
    EXPECT_EQ(Filas(QStringLiteral("TC_ORIGEN, IDCOMPROBANTE_ORIGEN, IDCAJA, UNEGOCIO, IVARI, CANT_BL, IDVENDEDOR")),
              (QStringList{"~/~/0002/0001/21/0/V1", "~/~/0002/0001/21/0/V1", "~/~/0002/0001/21/-2/V1"}));
    EXPECT_EQ(g2->TextMatrix(1, 10), "1");  // the coefficient cell is filled in
}

// A purchase brings its lines in; serial lists give one row of quantity 1 per serial, and a
// fixed starting sequence numbers the rows after it.
TEST_F(StockTest, CompraConSeriesEntraUnaFilaPorSerie)
{
    ClsCmnCptes c;
    Linea(QStringLiteral("A1"), QStringLiteral("3"), QString(), {{22, QStringLiteral("-1")}, {25, QStringLiteral("|S1|S2|S3|")}});
    Linea(QStringLiteral("A2"), QStringLiteral("4"));
    Postea(c, QStringLiteral("FCC"), false, false, QStringLiteral("0001"), QString(), 10);
    EXPECT_FALSE(error);
    EXPECT_EQ(Filas(), (QStringList{"11/0001/~/~/S1/1", "12/0001/~/~/S2/1", "13/0001/~/~/S3/1", "14/0001/~/~/~/4"}));
}

// A transfer posts every line twice: out of the origin deposit, then into the destination.
TEST_F(StockTest, TransferenciaDosPasadas)
{
    ClsCmnCptes c;
    Linea(QStringLiteral("A1"), QStringLiteral("2"), QString(), {{66, QStringLiteral("3.5")}});
    Linea(QStringLiteral("A2"), QStringLiteral("1"));
    Postea(c, QStringLiteral("TR"), true, false, QStringLiteral("0001"), QStringLiteral("0009"));
    EXPECT_FALSE(error);
    EXPECT_EQ(Filas(QStringLiteral("SECUENCIA, IDDEPOSITO, IDDEPOSITO_DESTINO, CANTIDAD, CANT_BL")),
              (QStringList{"1/0001/0009/-2/-4", "2/0001/0009/-1/0", "3/0009/0001/2/4", "4/0009/0001/1/0"}));
}

// A production order brings its marked lines in and takes the others out.
TEST_F(StockTest, OrdenDeProduccion)
{
    ClsCmnCptes c;
    Linea(QStringLiteral("PROD"), QStringLiteral("1"), QString(), {{31, QStringLiteral("-1")}});
    Linea(QStringLiteral("INS"), QStringLiteral("4"));
    Postea(c, QStringLiteral("OP"));
    EXPECT_FALSE(error);
    EXPECT_EQ(Filas(QStringLiteral("SECUENCIA, IDARTICULO, CANTIDAD")), (QStringList{"1/PROD/1", "2/INS/-4"}));
}

// In script mode nothing is written: each INSERT follows a carriage return, and the stock-cost
// entry text comes last after another.
TEST_F(StockTest, ModoGuionJuntaLasSentencias)
{
    ClsCmnCptes c;
    Linea(QStringLiteral("A1"), QStringLiteral("2"));
    Linea(QStringLiteral("A'2"), QStringLiteral("1"));
    Postea(c, QStringLiteral("FC"), false, true);
    EXPECT_FALSE(error);
    EXPECT_TRUE(Filas().isEmpty());
    const QStringList partes = sql.split(QChar(13));
    ASSERT_EQ(partes.size(), 4);
    EXPECT_TRUE(partes.at(0).isEmpty());
    EXPECT_TRUE(partes.at(1).startsWith("INSERT INTO V_MV_STOCK(")) << qPrintable(partes.at(1));
    EXPECT_TRUE(partes.at(2).contains("'A''2'"));
    db->exec(partes.at(1));
    db->exec(partes.at(2));
    EXPECT_EQ(Filas(QStringLiteral("IDARTICULO, CANTIDAD")), (QStringList{"A1/-2", "A'2/-1"}));
}

TEST_F(StockTest, SinUnidadDeNegocioNoPostea)
{
    ModCfgMasUsadas::gUNegocio = QStringLiteral("  ");
    ClsCmnCptes c;
    Linea(QStringLiteral("A1"), QStringLiteral("2"));
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    Postea(c, QStringLiteral("FC"));
    EXPECT_TRUE(error);
    EXPECT_EQ(TestOperator().titles().value(0), "Atencion!");
    EXPECT_TRUE(Filas().isEmpty());
}

// The audit row of each action, run at once or handed back as a statement.
TEST_F(StockTest, FilasDeAuditoria)
{
    ModGlobal::gUsuarioSistema = QStringLiteral("O'Brien");
    ClsCmnCptes c;
    QString sentencia = QStringLiteral("sin tocar");
    c.ActualizaBuchon(QStringLiteral("FC  "), kNro, QStringLiteral("0"), true, false, false, sentencia, QString(),
                      QStringLiteral(" C001 "), QStringLiteral("LOTE7"));
    c.ActualizaBuchon(QStringLiteral("FC"), kNro, QStringLiteral("0"), false, true, false, sentencia);
    c.ActualizaBuchon(QStringLiteral("FC"), kNro, QStringLiteral("0"), false, false, false, sentencia);
    EXPECT_EQ(sentencia, "sin tocar");
    EXPECT_EQ(db->scalar("SELECT group_concat(TC || '/' || IdComprobante || '/' || Tipo_accion || '/' || Usuario || '/' || "
                         "Cuenta || '/' || ProcesoLote, '#') FROM V_MV_CPTEACCIONES")
                  .toString(),
              QStringLiteral("FC/%1/A/O'Brien/C001/LOTE7#FC/%1/M/O'Brien//#FC/%1/B/O'Brien//").arg(kNro));
    c.ActualizaBuchon(QStringLiteral("FC"), kNro, QStringLiteral("0"), true, false, true, sentencia);
    EXPECT_TRUE(sentencia.startsWith(" INSERT INTO V_MV_CPTEACCIONES (TC,")) << qPrintable(sentencia);
    EXPECT_EQ(db->count("V_MV_CPTEACCIONES"), 3);
}

// The origin voucher of a purchase reaches the reception-date statement as quoted values: a
// number holding an apostrophe cannot widen which orders get the date.
TEST_F(StockTest, ElOrigenDeUnaCompraEsUnValorCitado)
{
    db->exec("ALTER TABLE C_MV_CPTE ADD COLUMN FECHARECEPCION DATETIME");
    db->exec("INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, CUENTA) VALUES ('OC', 'OC1', 'P1'), ('OC', 'OC2', 'P1')");
    auto postea = [&](const QString& origen) {
        ClsCmnCptes c;
        g2->setRows(1);
        Linea(QStringLiteral("A1"), QStringLiteral("1"));
        QString fecha = QStringLiteral("2026-03-01"), motivo, tcOrigen = QStringLiteral("OC"), cpteOrigen = origen, cuenta,
                tecnico = QStringLiteral("NULL"), lote, aduana, loteOrigen, vendedor = QStringLiteral("V1"),
                moneda = QStringLiteral("PES"), deposito = QStringLiteral("0001"), destino;
        bool cartel = false, transferencia = false, script = false;
        std::int16_t signo = 0;
        float secuencia = 0;
        Currency cot;
        sql.clear();
        c.ActualizaStock(g2.get(), QStringLiteral("FCC"), kNro, QStringLiteral("0"), fecha, deposito, destino, motivo,
                         tcOrigen, cpteOrigen, transferencia, cuenta, script, sql, error, tecnico, lote, aduana,
                         loteOrigen, signo, cartel, vendedor, secuencia, moneda, cot);
    };
    postea(QStringLiteral("OC9' OR '1'='1"));
    EXPECT_EQ(db->count("C_MV_CPTE", "FECHARECEPCION IS NOT NULL"), 0);
    postea(QStringLiteral("OC1"));
    EXPECT_EQ(db->count("C_MV_CPTE", "FECHARECEPCION IS NOT NULL"), 1);
    EXPECT_EQ(db->count("C_MV_CPTE", "IDCOMPROBANTE = 'OC1' AND FECHARECEPCION IS NOT NULL"), 1);
}

TEST_F(StockTest, ComprobantesRelacionadosYLoteAutomatico)
{
    db->exec(QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, TcOrigen, ComprobanteOrigen, ComplementoOrigen, "
                            "Anulada, Importe) VALUES ('FC', 'X1', 'NP', '%1', '0', 0, 100), ('FC', 'X2', 'NP', '%1', '1', 0, 50), "
                            "('FC', 'X3', 'NP', '%1', '0', 1, 7)").arg(kNro));
    ClsCmnCptes c;
    EXPECT_TRUE(c.EstaRelacionadoAOtroComprobante(QStringLiteral("NP"), kNro, QStringLiteral("0"), false));
    EXPECT_FALSE(c.EstaRelacionadoAOtroComprobante(QStringLiteral("NP"), kNro, QStringLiteral("2"), true));
    EXPECT_EQ(c.ObtieneImporteCptesAsociados(QStringLiteral("NP"), kNro).toDouble(), 150);
    EXPECT_EQ(c.ImporteCargosReales(QStringLiteral("C1")).toDouble(), 0);
    EXPECT_EQ(c.ObtieneLoteAutomatico(), "1");
    db->exec(QStringLiteral("INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, NROLOTE) VALUES ('IR', 'X', ' 41'), ('IR', 'X', 'Z9')"));
    EXPECT_EQ(c.ObtieneLoteAutomatico(), "42");
}

// A sold article made of inputs discharges them under a production-egress voucher of its own,
// pointing back to the sale; a produced article and a production order discharge nothing.
TEST_F(StockTest, DescargaDeInsumos)
{
    db->exec("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, COSTO) VALUES ('KIT', 'Kit', 10), ('I1', 'Tornillo', 2), "
             "('I2', 'Tuerca', 1), ('FAB', 'Fabricado', 5)");
    db->exec("UPDATE V_MA_ARTICULOS SET PROCEDENCIA = ' produccion ' WHERE IDARTICULO = 'FAB'");
    db->exec("INSERT INTO V_MA_INSUMOS (IdArticulo, IdArticuloInsumo, IdUnidadInsumo, Cantidad) VALUES "
             "('KIT', 'I1', 'UN', 2), ('KIT', 'I2', 'UN', 0.5), ('KIT', 'NOESTA', 'UN', 1), ('FAB', 'I1', 'UN', 1)");
    ClsCmnCptes c;
    Linea(QStringLiteral("KIT"), QStringLiteral("3"));
    Linea(QStringLiteral("FAB"), QStringLiteral("1"));
    Postea(c, QStringLiteral("FC"), false, true);
    EXPECT_FALSE(error);
    for (const QString& s : sql.split(QChar(13)))
        if (s.startsWith("INSERT INTO V_MV_STOCK")) db->exec(s);
    EXPECT_EQ(Filas(QStringLiteral("TC, SECUENCIA, IDARTICULO, CANTIDAD, TC_ORIGEN, IDCOMPROBANTE_ORIGEN, CONTROLADOPOR")),
              (QStringList{"FC/1/KIT/-3/~/~/", "FC/2/FAB/-1/~/~/", QStringLiteral("PE/1/I1/-6/FC/%1/KIT").arg(kNro),
                           QStringLiteral("PE/2/I2/-1.5/FC/%1/KIT").arg(kNro)}));
    EXPECT_TRUE(db->scalar("SELECT IDCOMPROBANTE FROM V_MV_STOCK WHERE TC = 'PE'").toString().startsWith("0001"));

    db->exec("DELETE FROM V_MV_STOCK");
    Config("DescargaInsumosProduccion", "SI");
    Postea(c, QStringLiteral("FC"));
    EXPECT_EQ(db->count("V_MV_STOCK", "TC = 'PE'"), 0);
    EXPECT_EQ(db->count("V_MV_STOCK"), 2);
}

TEST_F(StockTest, SaldosDeSeriesYLotes)
{
    db->exec("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION) VALUES ('S1', 'Con serie')");
    db->exec("UPDATE V_MA_ARTICULOS SET USASERIE = 1, USALOTE = 0 WHERE IDARTICULO = 'S1'");
    db->exec("INSERT INTO STK_SERIES_Y_LOTES (IdArticulo, IDDEPOSITO, NROLOTE, NROSERIE, CANTIDAD) VALUES "
             "('S1', '0001', NULL, 'A', 1), ('S1', '0001', '', NULL, 2), ('S1', '0001', 'L1', 'B', 4), ('S1', '0002', NULL, 'C', 8)");
    ClsCmnCptes c;
    EXPECT_EQ(c.ObtieneStockLOTE(QStringLiteral("S1"), QStringLiteral("0001"), QString()), 3);
    EXPECT_EQ(c.ObtieneStockLOTE(QStringLiteral("S1"), QStringLiteral("0001"), QStringLiteral("L1")), 4);
    QString dep = QStringLiteral("0001"), ud;
    // Tracked by serial only: rows carrying a batch do not count.
    EXPECT_EQ(c.ObtieneStock(QStringLiteral("S1"), dep, QStringLiteral("Ignorar"), QString(), QString(), ud), 1);
    dep.clear();
    EXPECT_EQ(c.ObtieneStock(QStringLiteral("S1"), dep, QString(), QStringLiteral("C"), QString(), ud), 8);
}
