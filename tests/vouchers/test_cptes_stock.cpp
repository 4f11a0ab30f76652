#include <QPushButton>
#include <QTest>

#include "CptesFixture.h"
#include "DbProvider.h"
#include "ModNumeracion.h"
#include "ModSQL.h"
#include "ScriptedOperator.h"
#include "articles/lots/FrmCargaLotesySeries.h"
#include "articles/lots/FrmLoteyPosicion.h"
#include "articles/rules/RT_ARTICULOS.h"

namespace test_cptes_stock {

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
    // The quoted origin is a value too long for its column: refused with the server's message.
    TestOperator().expectMsgBox("String or binary data would be truncated");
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
    // The production-egress voucher has no book here: its numbering says so, the posting goes on.
    TestOperator().expectMsgBox("no se ha encontrado el comprobante configurado");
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

namespace {

const QString Y = QString(QChar(255));

// A posting that the database refuses half-way leaves nothing of the voucher.
TEST_F(StockTest, UnaFilaRechazadaNoDejaNadaDelComprobante)
{
    db->exec("CREATE TRIGGER rechaza_quinta BEFORE INSERT ON V_MV_STOCK WHEN NEW.SECUENCIA = 5 "
             "BEGIN SELECT RAISE(ABORT, 'fila rechazada'); END");
    db->exec("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION) VALUES ('KIT', 'Kit'), ('I1', 'Tornillo')");
    db->exec("INSERT INTO V_MA_INSUMOS (IdArticulo, IdArticuloInsumo, IdUnidadInsumo, Cantidad) VALUES ('KIT', 'I1', 'UN', 2)");
    ClsCmnCptes c;
    for (int i = 1; i <= 6; ++i) Linea(i == 1 ? QStringLiteral("KIT") : QStringLiteral("A%1").arg(i), QStringLiteral("1"));
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    Postea(c, QStringLiteral("FC"));
    EXPECT_TRUE(error);
    EXPECT_EQ(db->count("V_MV_STOCK"), 0);
    ASSERT_EQ(TestOperator().shown().size(), 1u);
    EXPECT_EQ(TestOperator().titles().value(0), "Aviso al operador");
    EXPECT_TRUE(TestOperator().messages().value(0).contains("fila rechazada")) << qPrintable(TestOperator().messages().value(0));

    // Without the refusal the same posting lands whole, the discharge of the inputs with it.
    db->exec("DROP TRIGGER rechaza_quinta");
    TestOperator().clear();
    // The production-egress voucher has no book here: its numbering says so, the posting goes on.
    // Met inside the posting's transaction, it is told once the posting has landed, with the
    // database free for another station.
    TestOperator().expectMsgBox("no se ha encontrado el comprobante configurado", MsgBoxResult::OK, [&] {
        QString error;
        EXPECT_TRUE(TestDb::OtraEstacionEscribe(db->path(), "UPDATE V_MA_ARTICULOS SET DESCRIPCION = DESCRIPCION", 500, &error))
            << error.toStdString();
        EXPECT_EQ(db->count("V_MV_STOCK", "TC = 'FC'"), 6);
    });
    Postea(c, QStringLiteral("FC"));
    EXPECT_FALSE(error);
    EXPECT_EQ(TestOperator().shown().size(), 1u);
    EXPECT_EQ(db->count("V_MV_STOCK", "TC = 'FC'"), 6);
    EXPECT_EQ(db->count("V_MV_STOCK", "TC = 'PE'"), 1);

    // A refused discharge row takes the voucher's own rows with it.
    db->exec("DELETE FROM V_MV_STOCK");
    db->exec("CREATE TRIGGER rechaza_pe BEFORE INSERT ON V_MV_STOCK WHEN NEW.TC = 'PE' BEGIN SELECT RAISE(ABORT, 'sin insumo'); END");
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    Postea(c, QStringLiteral("FC"));
    EXPECT_TRUE(error);
    EXPECT_EQ(db->count("V_MV_STOCK"), 0);
}

// A row that fails while it is built goes to the error treatment: retry builds it again.
TEST_F(StockTest, ReintentarUnaFilaQueFallo)
{
    ClsCmnCptes c;
    Linea(QStringLiteral("A1"), QStringLiteral("1"), QString(), {{66, QStringLiteral("1e12")}});
    Linea(QStringLiteral("A2"), QStringLiteral("1"));
    // Packages outside 32 bits overflow; the operator corrects nothing and ignores the row. The
    // question comes with nothing of the posting held: another station writes meanwhile, and
    // retry posts the voucher again from its start.
    auto otraEstacion = [&] {
        QString error;
        EXPECT_TRUE(TestDb::OtraEstacionEscribe(db->path(), "UPDATE V_MA_ARTICULOS SET DESCRIPCION = DESCRIPCION", 500, &error))
            << error.toStdString();
    };
    TestOperator().expectMsgBox("Desbordamiento", MsgBoxResult::Retry, otraEstacion);
    TestOperator().expectMsgBox("Desbordamiento", MsgBoxResult::Ignore, otraEstacion);
    Postea(c, QStringLiteral("FC"));
    EXPECT_FALSE(error);
    EXPECT_EQ(TestOperator().shown().size(), 2u);
    EXPECT_TRUE(TestOperator().titles().value(0).contains("ActualizaStock"));
    // The ignored row gave its number back.
    EXPECT_EQ(Filas(QStringLiteral("IDARTICULO, SECUENCIA")), (QStringList{"A2/1"}));

    // Abort ends the posting with nothing written.
    db->exec("DELETE FROM V_MV_STOCK");
    TestOperator().clear();
    g2->setTextMatrix(1, 66, QString());
    g2->setTextMatrix(2, 66, QStringLiteral("1e12"));
    TestOperator().answerMsgBox(MsgBoxResult::Abort);
    Postea(c, QStringLiteral("FC"));
    EXPECT_TRUE(error);
    EXPECT_EQ(db->count("V_MV_STOCK"), 0);
}

// The accounts and motives of a stock exit with a stock-cost entry.
class AsientoStockTest : public StockTest {
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        Config("AsientosXStock", "SI");
        ModCfgMasUsadas::gPeriodo = 2026;
        TipoES(QStringLiteral("VS"), QStringLiteral("Stock"), QStringLiteral("S"));
        db->exec("INSERT INTO V_TA_MOTIVOSTOCK (IDMOTIVOSTOCK, DESCRIPCION, CUENTACONTABLE) VALUES "
                 "('M1', 'Consumo interno', ' 5.1.01 '), ('MR', 'Remitos', '5.1.09')");
        db->exec("INSERT INTO MA_SUBDIARIOS (CODIGO, DESCRIPCION) VALUES ('ST', 'Stock')");
        db->exec("INSERT INTO MA_SUBDIARIOSCOMPROBANTES (TC, Subdiario) VALUES ('VS', 'ST'), ('RM', 'ST'), ('CMV', 'ST')");
        db->exec("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, CUENTACONTABLEC) VALUES "
                 "('SER', 'Con serie', '1.1.4.01'), ('LOT', 'Con lote', '1.1.4.02'), ('OTRO', 'Otro', '1.1.4.01'), "
                 "('SINC', 'Sin cuenta', NULL)");
    }
    // Account, side, amount, sequence, entry number and header total of the stored entry lines.
    QStringList Asiento()
    {
        const QString v = db->scalar("SELECT group_concat(f, '#') FROM (SELECT CUENTA || '/' || \"DEBE-HABER\" || '/' || "
                                     "printf('%g', IMPORTE) || '/' || SECUENCIA || '/' || \"NUMERO ASIENTO\" || '/' || "
                                     "printf('%g', CABIMPORTE) AS f FROM MV_ASIENTOS ORDER BY ID)")
                              .toString();
        return v.isEmpty() ? QStringList() : v.split('#');
    }
    QString Genera(ClsCmnCptes& c, QString tc, std::int16_t tipoMov, long fila, QString motivo = QStringLiteral("M1"),
                   bool* debito = nullptr, std::int16_t* secuencia = nullptr)
    {
        QString suc = "0001", nro = "00000042", letra = "A";
        bool d = false;
        std::int16_t s = 1;
        const QString r = c.GeneraAsientoStock(g2.get(), motivo, tc, suc, nro, letra, QStringLiteral("2026-03-01"), d,
                                               tipoMov, fila, s);
        if (debito) *debito = d;
        if (secuencia) *secuencia = s;
        return r;
    }
};

// The operator picks the serials and batches of two outgoing lines (the serial form typed into
// and accepted with the mouse, the batch form accepted as proposed); the posting writes one row
// per serial and per batch, and the stock-cost entry of each line lands with its row.
TEST_F(AsientoStockTest, SeriesYLotesPedidosPosteanUnaFilaCadaUnoConSuAsiento)
{
    db->exec("INSERT INTO STK_SERIES_Y_LOTES (IdArticulo, IDDEPOSITO, NROLOTE, NROSERIE, CANTIDAD) VALUES "
             "('SER', '0001', NULL, 'S1', 1), ('SER', '0001', NULL, 'S2', 1), ('SER', '0001', NULL, 'S3', 1), "
             "('LOT', '0001', 'L1', NULL, 2), ('LOT', '0001', 'L2', NULL, 5)");
    ClsCmnCptes c;
    const int r1 = Linea(QStringLiteral("SER"), QStringLiteral("2"), QString(), {{22, "1"}, {41, "10"}, {44, "UN"}, {10, "1"}});
    const int r2 = Linea(QStringLiteral("LOT"), QStringLiteral("4"), QString(), {{23, "1"}, {41, "2.5"}, {44, "UN"}, {10, "1"}});

    // Serials: the form proposes the first two; the operator takes S2 and S3 instead.
    const auto anterior = ClsCmnCptes::SetMostradorForma([](QDialog& d) {
        auto& f = dynamic_cast<FrmCargaLotesySeries&>(d);
        f.show();
        for (int fila = 1; fila < f.Rows(); ++fila) {
            const QString clave = f.TextMatrix(fila, 0) + f.TextMatrix(fila, 1);
            if (clave.isEmpty()) continue;
            f.SetCurrentCell(fila, 3);
            f.MSFlexGrid1->setFocus();
            QTest::keyClick(f.MSFlexGrid1, clave.endsWith("S1") ? '0' : '1');
            QTest::keyClick(f.TxtEdit, Qt::Key_Return);
        }
        QTest::mouseClick(f.CmdAceptar, Qt::LeftButton);
    });
    double cant = 2;
    QString deposito = QStringLiteral("0001"), lotes, cantidades;
    c.PideSerieLote_Salidas(g2.get(), QStringLiteral("SER"), QStringLiteral("Con serie"), cant, QString(), QString(), lotes,
                            cantidades, false, true, false, deposito, true);
    ClsCmnCptes::SetMostradorForma(anterior);
    EXPECT_EQ(cant, 2);
    EXPECT_EQ(c.StrSerieLote(lotes).remove(Y), QStringLiteral(" S1 S2 S3 ")) << qPrintable(lotes);
    EXPECT_EQ(cantidades, "|0|1|1|0|");
    g2->setTextMatrix(r1, 24, lotes);
    g2->setTextMatrix(r1, 25, cantidades);

    // Batches: accepted as the form proposes them, without showing it.
    cant = 4;
    QString lotes2, cantidades2;
    c.PideSerieLote_Salidas(g2.get(), QStringLiteral("LOT"), QStringLiteral("Con lote"), cant, QString(), QString(), lotes2,
                            cantidades2, true, false, false, deposito, false);
    EXPECT_EQ(lotes2, "|L1" + Y + "|L2" + Y + "|" + Y + "|");
    EXPECT_EQ(cantidades2, "|2|2|0|");
    g2->setTextMatrix(r2, 24, lotes2);
    g2->setTextMatrix(r2, 25, cantidades2);
    QString enGrilla, cantEnGrilla;
    c.CuentaLotesEnGrilla(g2.get(), QStringLiteral("lot"), enGrilla, cantEnGrilla);
    EXPECT_EQ(cantEnGrilla, "|2|2|0|");

    QString fecha = QStringLiteral("2026-03-01"), motivo = QStringLiteral("M1"), tcOrigen, cpteOrigen, cuenta,
            tecnico = QStringLiteral("NULL"), lote, aduana, loteOrigen, vendedor, moneda, destino;
    bool transferencia = false, script = false, cartel = false;
    float secFija = 0;
    std::int16_t signoRemota = 0;
    Currency cot;
    c.ActualizaStock(g2.get(), QStringLiteral("VS"), kNro, QStringLiteral("0"), fecha, deposito, destino, motivo, tcOrigen,
                     cpteOrigen, transferencia, cuenta, script, sql, error, tecnico, lote, aduana, loteOrigen, signoRemota,
                     cartel, vendedor, secFija, moneda, cot);
    EXPECT_FALSE(error);
    EXPECT_EQ(Filas(QStringLiteral("IDARTICULO, SECUENCIA, NROLOTE, NROSERIE, CANTIDAD")),
              (QStringList{"SER/1/~/S2/-1", "SER/2/~/S3/-1", "LOT/3/L1/~/-2", "LOT/4/L2/~/-2"}));
    // Valued at cost: 2 x 10 on the serial line, 4 x 2.5 on the batch line; the stock
    // accounts on the credit side, the motive's account on the debit side for both.
    EXPECT_EQ(Asiento(), (QStringList{"5.1.01/D/30/1/1/20", "1.1.4.01/H/20/2/1/20", "1.1.4.02/H/10/2/1/10"}));
    EXPECT_EQ(db->scalar("SELECT TC || SUCURSAL || NUMERO || LETRA || '/' || MES_OPERATIVO || '/' || PERIODO || '/' || TIPO_REG || "
                         "'/' || DETALLE || '/' || CABNOMBRE FROM MV_ASIENTOS WHERE CUENTA = '1.1.4.02'")
                  .toString(),
              "VS000100000042A/3/2026/ST/Consumo interno/M1");
}

// In script mode the entry of the whole voucher follows the rows; running the script lands both.
TEST_F(AsientoStockTest, ModoGuionConElAsientoDeTodoElComprobante)
{
    ClsCmnCptes c;
    Linea(QStringLiteral("SER"), QStringLiteral("2"), QString(), {{41, "10"}});
    Linea(QStringLiteral("ser"), QStringLiteral("1"), QString(), {{41, "4"}});
    Linea(QStringLiteral("LOT"), QStringLiteral("4"), QString(), {{41, "2.5"}});
    Linea(QStringLiteral("SINC"), QStringLiteral("4"), QString(), {{41, "7"}});
    QString fecha = QStringLiteral("2026-03-01"), deposito = QStringLiteral("0001"), motivo = QStringLiteral("M1"), tcOrigen,
            cpteOrigen, cuenta, tecnico = QStringLiteral("NULL"), lote, aduana, loteOrigen, vendedor, moneda, destino;
    bool transferencia = false, script = true, cartel = false;
    float secFija = 0;
    std::int16_t signoRemota = 0;
    Currency cot;
    sql.clear();
    c.ActualizaStock(g2.get(), QStringLiteral("VS"), kNro, QStringLiteral("0"), fecha, deposito, destino, motivo, tcOrigen,
                     cpteOrigen, transferencia, cuenta, script, sql, error, tecnico, lote, aduana, loteOrigen, signoRemota,
                     cartel, vendedor, secFija, moneda, cot);
    EXPECT_FALSE(error);
    EXPECT_EQ(db->count("V_MV_STOCK") + db->count("MV_ASIENTOS"), 0);
    const QStringList partes = sql.split(QChar(13));
    EXPECT_TRUE(partes.last().startsWith("\nINSERT INTO MV_ASIENTOS ")) << qPrintable(partes.last());
    EXPECT_FALSE(ModSQL::GActualizarDatoScript(partes, false).HuboError);
    EXPECT_EQ(db->count("V_MV_STOCK"), 4);
    // Both SER lines make one code of 24; the article without a stock account is left out.
    EXPECT_EQ(Asiento(), (QStringList{"5.1.01/D/34/1/1/34", "1.1.4.01/H/24/2/1/34", "1.1.4.02/H/10/3/1/34"}));
    // A second whole-grid entry of the same instance counts on; a stored entry is not written again.
    EXPECT_TRUE(Genera(c, QStringLiteral("VS"), 0, 0).isEmpty());
}

TEST_F(AsientoStockTest, LadosCuentasYVouchersSinAsiento)
{
    ClsCmnCptes c;
    Linea(QStringLiteral("SER"), QStringLiteral("10"), QString(), {{41, "10"}, {20, "12"}});
    Linea(QStringLiteral("LOT"), QStringLiteral("-3"), QString(), {{41, "10"}});
    // Debit side with accounts of 100 and -30: counter-account D 70, H 100, and D 30.
    bool debito = false;
    std::int16_t sec = 0;
    const QString r = Genera(c, QStringLiteral("VS"), 0, 0, QStringLiteral("M1"), &debito, &sec);
    EXPECT_TRUE(debito);
    EXPECT_EQ(sec, 4); // 1 + two accounts + 1
    EXPECT_TRUE(r.startsWith("\r\nINSERT INTO MV_ASIENTOS "));
    EXPECT_EQ(r.count("INSERT INTO MV_ASIENTOS"), 3);
    EXPECT_FALSE(ModSQL::GActualizarDatoScript(QStringList{r}, false).HuboError);
    EXPECT_EQ(Asiento(), (QStringList{"5.1.01/D/70/1/1/70", "1.1.4.01/H/100/2/1/70", "1.1.4.02/D/30/3/1/70"}));

    // Delivery note: the configured motive, valued at the cost column; on the differences grid
    // the passed motive and the other side.
    Config("MotivoStockRemito", "MR");
    QString motivo = QStringLiteral("M1");
    QString tc = QStringLiteral("RM"), suc = "0001", nro = "00000043", letra = "R";
    bool d = false;
    std::int16_t s = 1;
    EXPECT_TRUE(c.GeneraAsientoStock(g2.get(), motivo, tc, suc, nro, letra, "2026-03-01", d, 1, 0, s).contains("'5.1.09'"));
    EXPECT_EQ(motivo, "MR");
    EXPECT_TRUE(d);
    g2->setObjectName(QStringLiteral("msflexgriddif"));
    motivo = QStringLiteral("M'1");
    nro = "00000044";
    EXPECT_TRUE(c.GeneraAsientoStock(g2.get(), motivo, tc, suc, nro, letra, "2026-03-01", d, 1, 0, s).contains("'5.1.01'"));
    EXPECT_EQ(motivo, "M1");
    EXPECT_FALSE(d);
    g2->setObjectName(QString());

    // Purchase vouchers and sales without TipoMov 99 take no entry; a motive without a row neither.
    for (const char* t : {"FCC", "NDC", "FC", "NC"}) EXPECT_TRUE(Genera(c, QLatin1String(t), 0, 0).isEmpty()) << t;
    EXPECT_TRUE(Genera(c, QStringLiteral("FCC"), 99, 0).isEmpty());
    EXPECT_TRUE(Genera(c, QStringLiteral("VS"), 0, 0, QStringLiteral("ZZ")).isEmpty());
    Config("AsientosXStock", "NO");
    ClsCmnCptes apagado;
    EXPECT_TRUE(Genera(apagado, QStringLiteral("VS"), 0, 0).isEmpty());
}

// The cost of goods sold of a sale goes under a "CMV" voucher of its own, pointing to the sale.
TEST_F(AsientoStockTest, CostoDeMercaderiaVendida)
{
    db->exec("INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, Letras, X_SUC_DEFAULT, X_NRO_HASTA, X_ULTIMO_NRO, A_SUC_DEFAULT, "
             "A_NRO_HASTA, A_ULTIMO_NRO) VALUES ('CMV', 1, 'AX', 1, 999, 7, 1, 999, 7)");
    db->exec("INSERT INTO V_TA_MotivoVta (IDMotivoVta, DESCRIPCION) VALUES ('V1', 'Ventas'), ('V2', 'Sin cuenta')");
    db->exec("INSERT INTO V_TA_Input_Ventas (IdMotivoVta, CondIva, COSTO_MERCADERIA) VALUES ('V1', '   1', '5.2.01'), "
             "('V2', '   1', '')");
    ClsCmnCptes c;
    Linea(QStringLiteral("SER"), QStringLiteral("2"), QString(), {{41, "10"}});
    QString motivo = QStringLiteral("V1"), tc = QStringLiteral("FC"), suc = "0001", nro = "00000042", letra = "A";
    bool d = false;
    std::int16_t s = 1;
    const QString r = c.GeneraAsientoStock(g2.get(), motivo, tc, suc, nro, letra, "2026-03-01", d, 99, 0, s);
    EXPECT_EQ(tc, "CMV");
    EXPECT_EQ(suc + nro + letra, "000100000007A");
    EXPECT_TRUE(d);
    EXPECT_FALSE(ModSQL::GActualizarDatoScript(QStringList{r}, false).HuboError);
    EXPECT_EQ(db->scalar("SELECT group_concat(CUENTA || '/' || \"DEBE-HABER\" || '/' || TC || '/' || TC_ORIGEN || '/' || "
                         "CPTE_ORIGEN, '#') FROM MV_ASIENTOS")
                  .toString(),
              "5.2.01/D/CMV/FC/000100000042A#1.1.4.01/H/CMV/FC/000100000042A");

    // A sale motive without its account: the operator is told, nothing is written.
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    motivo = QStringLiteral("V2");
    tc = QStringLiteral("FC");
    EXPECT_TRUE(c.GeneraAsientoStock(g2.get(), motivo, tc, suc, nro, letra, "2026-03-01", d, 99, 0, s).isEmpty());
    EXPECT_EQ(TestOperator().messages().value(0),
              "No se puede generar el asiento de Costo de mercaderia!.. no esta configurada la cuenta");
}

// Line by line, three rows of one article: the first inserts, the others add to its lines.
TEST_F(AsientoStockTest, LineaPorLineaSumaALasLineasDelComprobante)
{
    ClsCmnCptes c;
    for (const char* q : {"1", "2", "3"}) Linea(QStringLiteral("SER"), QLatin1String(q), QString(), {{41, "10"}});
    for (long fila = 1; fila <= 3; ++fila) {
        const QString r = Genera(c, QStringLiteral("VS"), 0, fila);
        EXPECT_EQ(r.contains("UPDATE MV_ASIENTOS SET IMPORTE = IMPORTE + "), fila > 1) << fila;
        EXPECT_FALSE(ModSQL::GActualizarDatoScript(QStringList{r}, false).HuboError);
    }
    EXPECT_EQ(Asiento(), (QStringList{"5.1.01/D/60/1/1/10", "1.1.4.01/H/60/2/1/10"}));
}

TEST(ListasDeSeriesYLotes, OperacionesDeLaClase)
{
    ClsCmnCptes c;
    QStringList a;
    struct Caso { const char* lista; QStringList items; };
    const Caso casos[] = {{"", {""}}, {"|", {""}}, {"   ", {""}}, {"A", {"A", ""}}, {"|A|B|", {"A", "B", ""}},
                          {"A|B|", {"A", "B", ""}}, {"|A|B", {"A", "B", ""}}, {"|A||B|", {"A", "", "B", ""}},
                          {"| a |", {"a", ""}}, {"||", {"", ""}}};
    for (const Caso& k : casos) {
        c.DescomponeSerieLote(QLatin1String(k.lista), a);
        EXPECT_EQ(a, k.items) << k.lista;
    }
    EXPECT_EQ(c.Cantidad_Series_Lotes(""), 0);
    EXPECT_EQ(c.Cantidad_Series_Lotes("|A|A|B|"), 3);
    EXPECT_EQ(c.Cantidad_Series_Lotes("A"), 1);
    EXPECT_EQ(c.Cantidad_Series_Lotes("|A||B|"), 3);
    EXPECT_EQ(c.StrSerieLote("|A|b|a||C|"), " A b C");
    EXPECT_EQ(c.StrSerieLote("A"), "");
    EXPECT_EQ(c.StrSerieLote("|A|B"), " A");
    EXPECT_EQ(c.InsertaCHR255("|A|B|"), "|A" + Y + "|B" + Y + "|");
    EXPECT_EQ(c.InsertaCHR255(""), "|");
    EXPECT_EQ(c.InsertaCHR255("|"), "|");
    EXPECT_EQ(c.Busca_Lotes_Series("|A|B|C|", "b"), 2);
    EXPECT_EQ(c.Busca_Lotes_Series("|A|B|C|", "D"), 4);
    EXPECT_EQ(c.Busca_Lotes_Series("A", "A"), 0);
    EXPECT_EQ(c.ExtraeSerieLote("|A|B|C|", 2), "B");
    EXPECT_EQ(c.ExtraeSerieLote("|A|B|C|", 4), "");
    EXPECT_EQ(c.ExtraeSerieLote("|A|B", 2), "");
    EXPECT_EQ(c.ExtraeSerieLote("| A |", 1), " A ");

    QString valores = "|0|0|3|", lotes = "|L1" + Y + "|L2" + Y + "|L3" + Y + "|";
    EXPECT_EQ(c.ExtraeSerieLoteConValor(valores, lotes), "L3");
    EXPECT_EQ(lotes, "|L1|L2|L3|");
    QString cero = "|0|";
    EXPECT_EQ(c.ExtraeSerieLoteConValor(cero, lotes), "");

    QStringList pos, cant, lot;
    c.DescomponePosicionCantidadLote("|A1*2|B4*0.5|", "|L1|L2|", pos, cant, lot);
    EXPECT_EQ(pos, QStringList({"A1", "B4", ""}));
    EXPECT_EQ(cant, QStringList({"2", "0.5", ""}));
    EXPECT_EQ(lot, QStringList({"L1", "L2", ""}));
    c.DescomponePosicionCantidadLote("A1*2", "", pos, cant, lot);
    EXPECT_EQ(pos, QStringList({""}));
    c.DescomponePosicionCantidadLote("|A1*2*3|", "", pos, cant, lot);
    EXPECT_EQ(cant, QStringList({"2*3", ""}));
}

// The requests of incoming lines and of positions: a quantity of 0 opens nothing; a cancelled
// form gives empty lists whatever came before.
TEST_F(StockTest, PedidosDeEntradaYDePosiciones)
{
    ClsCmnCptes c;
    int mostradas = 0;
    const auto anterior = ClsCmnCptes::SetMostradorForma([&](QDialog& d) {
        ++mostradas;
        if (auto* f = dynamic_cast<FrmCargaLotesySeries*>(&d)) {
            f->show();
            EXPECT_EQ(f->lblArticulo->text(), "A1");
            for (int fila = 1; fila < f->Rows(); ++fila) {
                f->SetCurrentCell(fila, 1);
                f->MSFlexGrid1->setFocus();
                QTest::keyClick(f->MSFlexGrid1, char('0' + fila));
                QTest::keyClick(f->TxtEdit, Qt::Key_Return);
            }
            QTest::mouseClick(f->CmdAceptar, Qt::LeftButton);
        } else if (auto* p = dynamic_cast<FrmLoteyPosicion*>(&d)) {
            p->show();
            EXPECT_TRUE(p->EsConsultaDePosicionLote);
            QTest::mouseClick(p->CmdCancelar, Qt::LeftButton);
        }
    });
    QString serie = "x", lote = "x";
    c.PideSerieLote(QStringLiteral("A1"), 0, "|S|", "|L|", serie, lote, true, false, false);
    EXPECT_TRUE(serie.isEmpty() && lote.isEmpty());
    EXPECT_EQ(mostradas, 0);
    c.PideSerieLote(QStringLiteral("A1"), 2, QString(), QString(), serie, lote, true, false, false);
    EXPECT_EQ(mostradas, 1);
    EXPECT_EQ(serie, "|1|2|");
    EXPECT_TRUE(lote.isEmpty());

    QString posicion = "x", lotePos = "x";
    c.PidePosicionLote(QStringLiteral("A1"), QStringLiteral("UN"), 0, QStringLiteral("0001"), "|P*1|", "|L|", posicion,
                       lotePos, true, true);
    EXPECT_EQ(mostradas, 1);
    EXPECT_TRUE(posicion.isEmpty() && lotePos.isEmpty());
    c.PidePosicionLote(QStringLiteral("A1"), QStringLiteral("UN"), 3, QStringLiteral("0001"), "|P*1|", "|L|", posicion,
                       lotePos, true, true);
    EXPECT_EQ(mostradas, 2);
    EXPECT_TRUE(posicion.isEmpty() && lotePos.isEmpty()); // cancelled

    // An outgoing request with no deposit takes the configured one, also when the quantity is 0.
    Config("DepositoDefault", "0007");
    double cero = 0;
    QString dep, l2, c2;
    c.PideSerieLote_Salidas(g2.get(), QStringLiteral("A1"), QString(), cero, QString(), QString(), l2, c2, true, false, false,
                            dep, true);
    EXPECT_EQ(dep, "0007");
    EXPECT_EQ(mostradas, 2);
    ClsCmnCptes::SetMostradorForma(anterior);
}

TEST_F(StockTest, VentanaDeCargosReales)
{
    ClsCmnCptes c;
    QDialog ventana;
    QString cliente;
    const auto anterior = ClsCmnCptes::SetMostradorForma([&](QDialog& d) { cliente = d.property("Cliente").toString(); });
    c.ControlDeCargosReales(&ventana, QStringLiteral("C001"), QStringLiteral("AB123"));
    ClsCmnCptes::SetMostradorForma(anterior);
    EXPECT_EQ(cliente, "C001");
    EXPECT_EQ(ventana.property("Matricula").toString(), "AB123");
}

} // namespace

namespace {

// Two stations sell an article made of inputs at the same moment: each invoice and each
// production egress gets a number of its own, and no number is stored twice.
TEST_F(StockTest, DosEstacionesNuncaTomanElMismoEgresoDeProduccion)
{
    db->exec("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION) VALUES ('KIT', 'Kit'), ('I1', 'Tornillo')");
    db->exec("INSERT INTO V_MA_INSUMOS (IdArticulo, IdArticuloInsumo, IdUnidadInsumo, Cantidad) VALUES ('KIT', 'I1', 'UN', 2)");
    db->exec("UPDATE V_TA_CPTE SET Letras = 'A', A_SUC_DEFAULT = 1, A_NRO_DESDE = 1, A_NRO_HASTA = 500, A_ULTIMO_NRO = 124 "
             "WHERE CODIGO = 'FC'");
    db->exec("INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, Sistema, Letras, X_SUC_DEFAULT, X_NRO_DESDE, X_NRO_HASTA, X_ULTIMO_NRO) "
             "VALUES ('PE', 1, 'Stock', 'X', 1, 1, 900, 5)");
    ModNumeracion::InstalaNumeracionStock();
    ConnectionParams p;
    p.database = db->path();
    DbProviderPtr estacionA = ModGlobal::gDB().gCnn, estacionB = CreateProvider(p);
    Linea(QStringLiteral("KIT"), QStringLiteral("1"));

    // The save of a station: its invoice and the posting of its lines, stock rows first.
    auto guion = [&](const QString& id) {
        ClsCmnCptes c;
        QString fecha = QStringLiteral("2026-03-01"), deposito = QStringLiteral("0001"), destino, motivo, tcOrigen,
                cpteOrigen, cuenta, tecnico = QStringLiteral("NULL"), lote, aduana, loteOrigen, vendedor, moneda, sqlTemp;
        bool transferencia = false, script = true, cartel = false, hayError = false;
        float secFija = 0;
        std::int16_t signoRemota = 0;
        Currency cot;
        c.ActualizaStock(g2.get(), QStringLiteral("FC"), id, QStringLiteral("0"), fecha, deposito, destino, motivo, tcOrigen,
                         cpteOrigen, transferencia, cuenta, script, sqlTemp, hayError, tecnico, lote, aduana, loteOrigen,
                         signoRemota, cartel, vendedor, secFija, moneda, cot);
        EXPECT_FALSE(hayError);
        return sqlTemp.split(QChar(13)) << "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IdComplemento) VALUES ('FC', '" + id + "', '0')";
    };
    auto graba = [&](QString& numero, const std::function<QStringList(const QString&)>& g) {
        QString suc = "0001", letra = "A";
        return ModNumeracion::GrabaComprobanteNumerado("FC", "VENTAS", suc, numero, letra, g);
    };
    QString numA = QStringLiteral("00000124"), numB = QStringLiteral("00000124");
    int vueltas = 0;
    EXPECT_TRUE(graba(numA, [&](const QString& id) {
        const QStringList propio = guion(id);
        if (vueltas++ == 0) {
            // Station B saves while A still holds its statements.
            ModGlobal::gDB().gCnn = estacionB;
            EXPECT_TRUE(graba(numB, guion));
            ModGlobal::gDB().gCnn = estacionA;
        }
        return propio;
    }));
    RT_ARTICULOS::SetNumeracionHook({});
    EXPECT_EQ(numB, "00000124");
    EXPECT_EQ(numA, "00000125");
    EXPECT_GT(vueltas, 1);
    EXPECT_EQ(db->scalar("SELECT group_concat(IDCOMPROBANTE_ORIGEN || '>' || IDCOMPROBANTE, ' ') FROM (SELECT * FROM V_MV_STOCK "
                         "WHERE TC = 'PE' ORDER BY IDCOMPROBANTE)")
                  .toString(),
              "000100000124A>000100000005X 000100000125A>000100000006X");
    EXPECT_EQ(db->count("V_MV_STOCK", "TC = 'FC'"), 2);
    EXPECT_EQ(db->scalar("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'PE'").toInt(), 7);
}

} // namespace

} // namespace test_cptes_stock
