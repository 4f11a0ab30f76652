/*
 * Prints tickets through a serial port that is really a file and compares the bytes written,
 * control codes included. The fixture stores one order, and each printing test writes the
 * station's record with Estacion, adds lines with Item, prints, and reads the port back with
 * Salida. Expected tickets are put together from Modo, L, Fecha and Corte, then encoded as
 * Windows-1252 like the output. The failure cases check the operator's messages instead.
 */
#include <QDateTime>
#include <QFile>

#include "EnPantalla.h"
#include "ImpresionFixture.h"
#include "MSComm.h"
#include "ModComanderas.h"
#include "Win1252.h"
#include "driver/ImprimirComprobante.h"
#include "kitchen/ModImprimeEnComandera.h"

namespace test_comandera {

namespace K = ModImprimeEnComandera;

namespace {

// The station's record in Comanderas.cfg, the serial port a file of the test ("com3"), and an
// order PE 0001-00000007 X at table 12 served by waiter 5.
class ComanderaTest : public ImpresionTest {
protected:
    // The defaults describe a printer Cocina1 on COM3 with the optional parts switched off. When
    // conNombre is on and nombre stays empty, the ticket is headed by the NOMBRE setting.
    struct Opciones {
        QString impresora = "Cocina1", puerto = "COM3", nombre, direccion, pie;
        bool conNombre = false, conDireccion = false, conNumero = false, conCliente = false, conPie = false,
             detalle = false;
    };
    void SetUp() override
    {
        ImpresionTest::SetUp();
        // %1 takes the port number, so COM3 opens the file com3 in the temporary folder. The file
        // has to exist beforehand: the COM9 case below gets its failure from a port without one.
        MSComm::SetPatronDispositivo(QDir(temp.path()).filePath("com%1"));
        Puerto(3);
        // The table number is stored with blanks around it and the tickets show MESA:12, so the
        // trimming is covered too. The waiter's long name comes out as Roberto Carlos.
        db->exec("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, transporte, IdVendedor, Nombre, Importe, Moneda) VALUES "
                 "('PE', '000100000007X', ' 12 ', '5', 'Juan Perez', 1234.5, '1')");
        db->exec("INSERT INTO V_TA_VENDEDORES (IdVendedor, NOMBRE) VALUES ('5', 'Roberto Carlos Fernandez')");
        Config("NOMBRE", "El Buen Sabor");
        Config("CONDIVAEMPRESA", "1");
    }
    void TearDown() override
    {
        // The pattern is static state of MSComm and would otherwise reach the next test.
        MSComm::SetPatronDispositivo(QString());
        ImpresionTest::TearDown();
    }
    void Puerto(int n)
    {
        QFile f(QDir(temp.path()).filePath(QStringLiteral("com%1").arg(n)));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    }
    QByteArray Salida(int n = 3)
    {
        QFile f(QDir(temp.path()).filePath(QStringLiteral("com%1").arg(n)));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    // Encodes before padding, so the width counts bytes and not characters; longer text is cut.
    // COM3 at width 5 becomes "COM3" and one blank.
    static QByteArray Fijo(const QString& s, int ancho) { return Win1252::Encode(s).leftJustified(ancho, ' ', true); }
    void Estacion(const Opciones& o)
    {
        auto flag = [](bool b) { return QString(b ? "S" : "N"); };
        // Fields have no separators, so their order and widths are the format. They add up to 910
        // bytes, and the assertion below ties that sum to the length the module reads; a changed
        // width has to change on both sides.
        QByteArray r;
        r += Fijo("CAJA1|ana", 254);
        r += Fijo(o.impresora, 150);
        r += Fijo(o.puerto, 5);
        r += Fijo("", 2);
        r += Fijo(flag(o.conNombre), 1);
        r += Fijo(o.nombre, 150);
        r += Fijo(flag(o.conDireccion), 1);
        r += Fijo(o.direccion, 150);
        r += Fijo(flag(o.conNumero), 1);
        r += Fijo(flag(o.conCliente), 1);
        r += Fijo(flag(o.conPie), 1);
        r += Fijo(o.pie, 150);
        r += Fijo("", 1) + Fijo("", 20) + Fijo("", 20);
        r += Fijo(flag(o.detalle), 1);
        r += Fijo("", 2);
        ASSERT_EQ(r.size(), ModComanderas::LargoRegistroComandera);
        // Another station's record goes first, so the right one is found only by its station key
        // and at the second record's offset. Both keys have nine characters, which keeps the
        // length.
        QByteArray otra = r;
        otra.replace(0, 9, "CAJA2|ana");
        Archivo("Comanderas.cfg", otra + r);
    }
    // The talle carries the letters of the places that prepare the article: C for the kitchen, B
    // for the bar, in either case, and "cb" for both. Null belongs to neither. The article row is
    // inserted once and kept if the code comes again.
    void Item(const QString& articulo, const QString& desc, double cant, double preparada, double afacturar, double precio,
              const QVariant& talle)
    {
        db->exec(QStringLiteral("INSERT OR IGNORE INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, TalleDefault) VALUES (%1,%2,%3)")
                     .arg(Sql(articulo), Sql(desc), talle.isNull() ? QStringLiteral("NULL") : Sql(talle.toString())));
        db->exec(QStringLiteral("INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDARTICULO, DESCRIPCION, CANTIDAD, "
                                "CANTIDADPREPARADA, CANTIDADAFACTURAR, IMPORTE) VALUES ('PE','000100000007X',%1,%2,%3,%4,%5,%6)")
                     .arg(Sql(articulo), Sql(desc))
                     .arg(cant)
                     .arg(preparada)
                     .arg(afacturar)
                     .arg(precio));
    }
    // Print mode n, a carriage return, then alignment j: 0 left, 1 centred, 2 right. The "a" is a
    // literal of its own because it is also a hex digit and would be read as part of the \x1b
    // escape.
    static QString Modo(int n, int j) { return QString("\x1b!") + QChar(n) + "\r\x1b" + "a" + QChar(j); }
    static QString L(const QString& s) { return s + "\n"; }
    static QString Fecha()
    {
        const QDateTime a = QDateTime::currentDateTime();
        return L(a.toString("dd/MM/yy") + " " + a.toString("HH:mm"));
    }
    // The zero byte is appended as a QChar, since inside a plain literal it would end the string
    // and the cut command would lose its argument.
    static QString Corte() { return QString("\x1dV") + QChar(0); }
};

// The destination names the printer in capitals and with blanks around the colon, yet it must
// match Cocina1. Both items are printed although one has no preparation place, because this ticket
// is neither the kitchen's nor the bar's.
TEST_F(ComanderaTest, TicketCompletoConTodasLasOpciones)
{
    Opciones o;
    o.conNombre = o.conDireccion = o.conNumero = o.conCliente = o.conPie = true;
    o.direccion = "Av. Siempreviva 742";
    o.pie = "Gracias";
    Estacion(o);
    Item("M1", "Milanesa napolitana con fritas", 2, 0, 0, 1500, "c");
    Item("G1", "Gaseosa", 1.5, 0, 0, 300, QVariant());

    K::ImprimeEnComandera("PE", "000100000007X", "comandera : COCINA1", false, false);

    // Item lines are 33 wide: 24 for text, the $ sign and 8 for the amount. The prefix "[2.00 X $
    // 1500.00] " takes 19 of the 24 and leaves five letters, Milan; 2 x 1500 gives 3000.00. The
    // total is the voucher's stored 1234.50, not the 3450.00 the lines add up to.
    const QString esperado = Modo(0x20, 1) + L("El Buen Sabor") + Modo(0, 1) + L("Av. Siempreviva 742") + Modo(0, 2) + L("") +
                             Fecha() + L("MESA:12  Mozo:Roberto Carlos") + Modo(0, 2) + L("PE 000100000007X") +
                             Modo(0, 0) + L("Juan Perez") + L("") + L("") +
                             L(EnPantalla("[2.00 X $ 1500.00] Milan$ 3000.00")) + L(EnPantalla("[1.50 X $ 300.00] Gaseos$  450.00")) + L("") + L("") +
                             Modo(0x20, 2) + L(EnPantalla("TOTAL $  1234.50")) + L("") + L("") + L("") + Modo(0, 1) + L("Gracias") +
                             L("") + L("") + L("") + Corte();
    // Compared as std::string, which keeps the zero byte of the cut command in the comparison.
    EXPECT_EQ(Salida().toStdString(), Win1252::Encode(esperado).toStdString());
}

TEST_F(ComanderaTest, TicketDeCocinaSoloPendientesDeCocina)
{
    Opciones o;
    o.detalle = true;
    o.conPie = true;
    o.pie = "No se imprime";
    o.impresora = "Comandera";
    Estacion(o);
    // 100 characters: three lines of 27 print 81 of them and the last 19 are dropped. Continuation
    // lines are indented by six, the width of "1.00  ".
    const QString larga = QString(27, 'a') + QString(27, 'b') + QString(27, 'c') + QString(19, 'd');
    Item("M1", "Milanesa", 3, 1, 0, 1500, "cb");       // 2 pending
    Item("P1", "Postre", 1, 1, 0, 500, "C");           // prepared: skipped
    Item("G1", "Gaseosa", 2, 0, 0, 300, "B");          // bar only
    Item("E1", "Ensalada", 1, 2, 0, 400, "C");         // more prepared than ordered: -1
    Item("L1", larga, 1, 0, 0, 100, "C");              // three lines, the rest not printed
    Item("S1", QString(28, 's'), 1, 0, 0, 100, "c");   // two lines
    Item("N1", "Sin estacion", 1, 0, 0, 100, QVariant());

    // The quantity printed is ordered less prepared, 3 - 1 = 2.00 for the first item. Only an
    // exact zero drops a line, so 1 - 2 still prints as -1.00. The footer stays out although its
    // option is on.
    K::ImprimeEnComandera("PE", "000100000007X", "Comandera", true, false);

    const QString esperado = Modo(0, 2) + L("") + Fecha() + L("MESA:12  Mozo:Roberto Carlos") + Modo(0, 0) +
                             L(EnPantalla("2.00  Milanesa")) + Modo(0, 0) + L(EnPantalla("-1.00  Ensalada")) + Modo(0, 0) +
                             L(EnPantalla("1.00  ") + QString(27, 'a')) + L("      " + QString(27, 'b')) +
                             L("      " + QString(27, 'c')) + Modo(0, 0) + L(EnPantalla("1.00  ") + QString(27, 's')) + L("      s") +
                             L("") + L("") + Modo(0x20, 2) + L("") + L("") + L("** COCINA **") + L("") + L("") + L("") +
                             L("") + L("") + Corte();
    EXPECT_EQ(Salida().toStdString(), Win1252::Encode(esperado).toStdString());
}

TEST_F(ComanderaTest, TicketDeBarraPorElHookDeLaImpresion)
{
    Opciones o;
    o.puerto = "com12";
    Estacion(o);
    Puerto(12);
    Item("M1", "Milanesa", 3, 0, 0, 1500, "cb");
    Item("G1", "Gaseosa", 2, 0, 1, 300, "B");
    Item("G2", "Agua", 2, 0, 2, 300, "B");  // billed already

    // Registers the kitchen module with the general voucher printing, so the PEBA voucher below
    // reaches the serial port by that road. The order itself is stored as PE.
    K::InstalaComandera();
    db->exec("INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, impresora, CantCopias, DestinoDefault) VALUES "
             "('PEBA', 'X', '', '1', 'Comandera : cocina1')");
    QStringList orden{QString()};
    QString seleccion;
    int destino = -1;
    bool contable = false;
    // The bar ticket's report is looked up and told missing, once per copy of the road.
    for (int i = 0; i < 5; ++i) TestOperator().expectMsgBox("(COMANDA_BAR) por favor verifique la configuracion de Reportes");
    ModImprimirComprobante::ImprimirComprobante("PEBA", "000100000007X", "0", "PEBA", orden, seleccion, QStringList{QString()},
                                                destino, false, QString(), QString(), contable, false);
    // The hook is global; taking it out keeps later tests from printing through it.
    ModImprimirComprobante::SetComandera({});

    // The bar gets what is not yet billed: 3 - 0 = 3.00 and 2 - 1 = 1.00, while 2 - 2 = 0 leaves
    // the water out.
    const QString esperado = Modo(0, 2) + L("") + Fecha() + L("MESA:12  Mozo:Roberto Carlos") + L(EnPantalla("3.00  Milanesa")) +
                             L(EnPantalla("1.00  Gaseosa")) + L("") + L("") + Modo(0x20, 2) + L("") + L("") + L("** BARRA **") +
                             L("") + L("") + L("") + L("") + L("") + Corte();
    EXPECT_EQ(Salida(12).toStdString(), Win1252::Encode(esperado).toStdString());
    // The ticket went to the port alone; the report object was not called.
    EXPECT_TRUE(gExtReporte().Llamadas.isEmpty());
}

TEST_F(ComanderaTest, SinComanderaOPuertoQueNoAbreNoSeImprime)
{
    Opciones o;
    Estacion(o);
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    // The station has a record, but its printer is Cocina1 and not Barra2, so the operator is told
    // and nothing reaches the port.
    K::ImprimeEnComandera("PE", "000100000007X", "Comandera : Barra2", false, false);
    ASSERT_EQ(TestOperator().messages().size(), 1);
    EXPECT_EQ(TestOperator().messages().first().toStdString(),
              "No se ha configurado una comandera en este equipo, verifiquelo y vuelva a intentarlo!!!");
    EXPECT_EQ(TestOperator().titles().first().toStdString(), "Aviso al operador!!! - 7");
    EXPECT_TRUE(Salida().isEmpty());

    // Empties the recorded messages, so the count of one below belongs to the second failure only.
    TestOperator().clear();
    o.puerto = "COM9";
    Estacion(o);
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    K::ImprimeEnComandera("PE", "000100000007X", "Comandera : Cocina1", false, false);
    ASSERT_EQ(TestOperator().messages().size(), 1);
    // The blank after COM9 is the padding of the five-byte port field, shown as read from the
    // record.
    EXPECT_EQ(TestOperator().messages().first().toStdString(),
              "Error de Comunicacion con el Puerto seleccionado (COM9 ) verifiquelo y vuelva a intentarlo. EL "
              "COMPROBANTE NO SE HA IMPRESO");
    EXPECT_EQ(TestOperator().titles().first().toStdString(), "Aviso al operador!!");
}

TEST_F(ComanderaTest, FormateaImporte)
{
    // With width 33 the text is cut to 24 characters, followed by $ and the amount right-aligned
    // in 8. A short text is not padded: Agua gives a line of 13 characters.
    EXPECT_EQ(K::FormateaImporteComandera("Milanesa napolitana con fritas", Currency::fromInt(3000), 33).toStdString(),
              EnPantalla("Milanesa napolitana con $ 3000.00").toStdString());
    EXPECT_EQ(K::FormateaImporteComandera("Agua", Currency::fromDouble(5.5), 33).toStdString(), EnPantalla("Agua$    5.50").toStdString());
}

} // namespace

} // namespace test_comandera
