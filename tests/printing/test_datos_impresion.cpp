/*
 * Checks the work rows that GeneraAuxiliarComprobantes prepares for printing vouchers, and the QR
 * row that goes with them. The fixture inserts vouchers, supply lines and observations, a test
 * runs the generator, and Filas reads the station's rows back in the order they were written. That
 * order matters as much as the content, since bands, lines and footer follow each other in it. The
 * rules for title bands and for adding VAT are plain functions and are tested without a database.
 */
#include "EnPantalla.h"
#include "ImpresionFixture.h"
#include "printdata/GeneraAuxiliar.h"

namespace test_datos_impresion {

using ModGeneraAuxiliar::GeneraAuxiliarComprobantes;

namespace {

// In the insert helpers, text goes through Sql and gets quoted, while quantities, amounts and
// rates enter the statement as they are. They have to be valid SQL, with a point for decimals, or
// the word NULL.
class DatosImpresionTest : public ImpresionTest {
protected:
    // The id has 13 characters: 4 for the branch, 8 for the number and the letter. The business
    // unit "01" is what the key FormaDePago_UN_01 refers to; tests pass an empty one to get no
    // payment terms.
    void Comprobante(const QString& tc, const QString& id, const QString& importe, const QString& un = "01")
    {
        db->exec(QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IdComplemento, UNegocio, Fecha, Importe, Moneda, "
                                "CondicionIva) VALUES (%1, %2, '0', %3, '2025-03-10', %4, '1', '1')")
                     .arg(Sql(tc), Sql(id), Sql(un), importe));
    }
    // Lots and series are parallel lists divided by a bar, one entry of each per lot. The second
    // arg call fills %10 and %11, the markers left over from the first nine.
    void Insumo(const QString& tc, const QString& id, const QString& art, const QString& desc, const QString& cant,
                const QString& importe, const QString& sinIva, const QString& total, const QString& alic,
                const QString& lotes = {}, const QString& series = {})
    {
        db->exec(QStringLiteral("INSERT INTO V_MV_CPTEINSUMOS (TC, IdComprobante, IdComplemento, IdArticulo, Descripcion, "
                                "IdUnidad, Cantidad, Importe, Importe_S_IVA, Total, AlicIVA, Nro_Lote, Nro_Serie) VALUES "
                                "(%1,%2,0,%3,%4,'UN',%5,%6,%7,%8,%9,%10,%11)")
                     .arg(Sql(tc), Sql(id), Sql(art), Sql(desc), cant, importe, sinIva, total, alic)
                     .arg(Sql(lotes), Sql(series)));
    }
    void Observacion(const QString& tc, const QString& id, const QString& tipo, const QString& texto,
                     const QString& importe = "NULL", const QString& sinIva = "NULL")
    {
        // The default amounts are the bare word NULL, so an observation without amounts stores
        // real nulls and not text.
        db->exec(QStringLiteral("INSERT INTO V_MV_CPTE_Observ (TC, IdComprobante, IdComplemento, Tipo_Obs, Observacion, "
                                "Importe, Importe_S_IVA) VALUES (%1,%2,0,%3,%4,%5,%6)")
                     .arg(Sql(tc), Sql(id), Sql(tipo), Sql(texto), importe, sinIva));
    }
    // The rows of the station for a voucher, in the order written: kind and a column of each.
    QStringList Filas(const QString& columna, const QString& id = "000100000012B")
    {
        // columna is any SQL expression. Joining with || gives null as soon as one part is null,
        // so callers wrap nullable columns in COALESCE; otherwise the row would show its kind and
        // nothing else. The station is compared with the user in lower case.
        const DbProviderPtr p = db->provider();
        RecordsetPtr rs = p->query("SELECT Tipo, " + columna + " FROM AUX_MV_CPTE WHERE Usuario = " + Sql(Station()) +
                                   " AND IdComprobante = " + Sql(id) + " ORDER BY ID");
        QStringList r;
        for (rs->moveFirst(); !rs->eof(); rs->moveNext())
            r << rs->value(0).toString() + ":" + rs->value(1).toString();
        return r;
    }
    static std::string Texto(const QStringList& l) { return l.join("\n").toStdString(); }
    // tc is a copy because the generator takes it by reference and can change it. The id is split
    // into 0001, 00000012 and B, and the final 3 asks for title bands of three rows.
    void Prepara(QString tc = "FC", const QString& id = "000100000012B")
    {
        GeneraAuxiliarComprobantes(tc, id.left(4), id.mid(4, 8), id.mid(12, 1), "0", 3);
    }
};

TEST_F(DatosImpresionTest, ComprobanteGuardadoALaTablaDeTrabajo)
{
    const QString id = "000100000012B";
    Comprobante("FC", id, "1452");
    Comprobante("FC", "000100000013B", "10"); // another voucher: not printed
    // L1 has a series entry of 3 and a dispatch record, L2 has 0 and no record; only L1 shows up
    // in the rows expected below.
    Insumo("FC", id, "ART1", "Tornillo 'x'", "2", "100", "100", "200", "21", "L1|L2", "3|0");
    Insumo("FC", id, "ART2", "Tuerca", "1", "121", "100", "121", "21");
    db->exec("INSERT INTO stk_despachos (NroLote, ControladoPor, Descripcion) VALUES ('L1', 'CTRL', 'China')");
    Observacion("FC", id, "EN", "Cliente O'Brien");
    Observacion("FC", id, "PP", "Gracias por su compra");
    Observacion("FC", id, "OC", "Flete", "60.5", "50");
    Observacion("FC", id, "OC", " Seguro 'x' ", "0", "0");
    // With this setting a concept of amount zero keeps its row, but its amount columns are blank
    // instead of 0.00.
    Config("IgnoraImportesCeroEnOC", "si");
    // The key ends in the voucher's business unit, and the terms are taken from VALORAUX, as VALOR
    // is empty here.
    db->exec("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR, VALORAUX) VALUES ('DATOS', 'FormaDePago_UN_01', '', "
             "'Contado, 30 dias')");
    // Fractions make the number format visible. The quantity changes after the insert but Total
    // stays at 200, which tells apart a stored total from one worked out again.
    db->exec("UPDATE V_MV_CPTEINSUMOS SET Cantidad = 2.5, PorcDto = 7.5, ControladoPor = '1.5', CantidadUd = 0.25, "
             "Equiv_UDBase = 0.1 WHERE IdArticulo = 'ART1'");
    // Earlier rows of this station go; another station's rows stay.
    db->exec("INSERT INTO AUX_MV_CPTE (Usuario, TC, IdComprobante, Tipo) VALUES ('CAJA1|ana', 'NC', '000100000001A', 'IN'),"
             " ('CAJA2|pepe', 'FC', '000100000012B', 'IN')");

    Prepara();
    // The line's numbers in the operator's notation, as its amounts are.
    EXPECT_EQ(db->scalar("SELECT Columna4 || '|' || Columna10 || '|' || Columna12 || '|' || Columna13 || '|' || Columna15 "
                         "FROM AUX_MV_CPTE WHERE Tipo = 'IN' AND Columna1 = 'ART1'")
                  .toString(),
              EnPantalla("2.5|7.5|1.5|0.25|0.1"));

    // These two counts pin the cleaning to the station: its old credit note is gone, while the row
    // of the other user stays even though it has the same voucher number.
    EXPECT_EQ(db->count("AUX_MV_CPTE", "Usuario = 'CAJA1|ana' AND TC = 'NC'"), 0);
    EXPECT_EQ(db->count("AUX_MV_CPTE", "Usuario = 'CAJA2|pepe'"), 1);
    const QStringList esperadas = {
        ":Cliente O'Brien",                                   // header observation row
        "3:", "M:Insumos - Materiales Utilizados - Productos", "3:",
        "IN:ART1", "XX:L1 - CTRL Orig.China", "IN:ART2",
        "ZZ:L1",
        "3:", "M:Otros Conceptos - Observaciones - Comentarios", "3:",
        "OC:Flete", "OC:Seguro x",
        ":Gracias por su compra"};                           // footer row
    // One column is picked for each kind of row, so a single list checks both order and content.
    // The footer text comes first in the COALESCE because the header text is on the footer row as
    // well and would hide it.
    EXPECT_EQ(Texto(Filas("CASE Tipo WHEN '' THEN COALESCE(PieDePagina, Encabezado) WHEN '3' THEN '' WHEN 'IN' THEN Columna1 "
                          "WHEN 'OC' THEN Columna2 ELSE Seccion END")),
              Texto(esperadas));

    // Supply rows: letter B prices get their VAT when stored without it; the description loses
    // its apostrophes; lots and the dispatch in Columna8.
    EXPECT_EQ(Texto(Filas("Columna2 || '|' || Columna5 || '|' || Columna6 || '|' || Columna7 || '|' || Columna8 || '|' || "
                          "COALESCE(COLUMNA17, '')")),
              Texto(QStringList{":", "3:", "M:", "3:", EnPantalla("IN:Tornillo x|121.00|242.00|100.00|") + "L1 /CTRL/Orig.China|21.0", "XX:",
                           EnPantalla("IN:Tuerca|121.00|121.00|100.00||") + "21.0", "ZZ:", "3:", "M:", "3:",
                           EnPantalla("OC:Flete|0|60.50|50.00|0|"), "OC:Seguro x|0|||0|", ":"}));
    // Every row carries the amount in words, the header text and the payment terms.
    EXPECT_EQ(db->count("AUX_MV_CPTE", "Usuario = 'CAJA1|ana'"), esperadas.size());
    // Comparing with the size of the expected list shows that no row, bands included, lacks the
    // text.
    EXPECT_EQ(db->count("AUX_MV_CPTE", "Usuario = 'CAJA1|ana' AND IMPORTEENLETRAS = ' un mil cuatrocientos cincuenta y dos "
                                       "Pesos con 00/100'"),
              esperadas.size());
    EXPECT_EQ(db->count("AUX_MV_CPTE", "Usuario = 'CAJA1|ana' AND Encabezado = 'Cliente O''Brien'"), esperadas.size());
    EXPECT_EQ(db->count("AUX_MV_CPTE", "Usuario = 'CAJA1|ana' AND FormaDePago = 'Contado, 30 dias'"), esperadas.size());
    // One QR row for the voucher, without logo.
    EXPECT_EQ(db->count("AUX_MV_CPTEQR", "TC = 'FC' AND IdComprobante = '000100000012B' AND muestra_logo = 'NO'"), 1);
    // The neighbouring voucher 13B was in the table all along, so the selection by number has to
    // leave it out.
    EXPECT_EQ(db->count("AUX_MV_CPTE", "IdComprobante = '000100000013B'"), 0);
}

TEST_F(DatosImpresionTest, SinObservacionesNiRenglones)
{
    Comprobante("ot", "000100000020X", "0", "");
    QString tc = "ot";
    GeneraAuxiliarComprobantes(tc, "0001", "00000020", "X", "0", 3);
    EXPECT_EQ(tc.toStdString(), "ot");
    // Only the "." header row; amount "cero"; no payment terms without business unit.
    EXPECT_EQ(Texto(Filas("Encabezado || '|' || IMPORTEENLETRAS || '|' || COALESCE(FormaDePago, 'NULL')", "000100000020X")),
              ":.| cero Pesos con 00/100|NULL");
    // Printing it again leaves one set of rows and one QR row.
    GeneraAuxiliarComprobantes(tc, "0001", "00000020", "X", "0", 3);
    // Counted over the whole table without a station filter, so rows left by the first run would
    // show.
    EXPECT_EQ(db->count("AUX_MV_CPTE"), 1);
    EXPECT_EQ(db->count("AUX_MV_CPTEQR"), 1);
}

TEST_F(DatosImpresionTest, ConTareaSoloImporteYFormaDePago)
{
    const QString id = "000100000012B";
    Comprobante("FC", id, "10");
    Insumo("FC", id, "ART1", "Tornillo", "2", "100", "100", "200", "21");
    Observacion("FC", id, "EN", "Cabecera");
    Observacion("FC", id, "PP", "Pie");
    QString tc = "FC";
    db->exec("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR, VALORAUX) VALUES ('DATOS', 'FormaDePago_UN_01', '', 'Contado')");
    // The six empty arguments are the end of the range (branch, number, letter, complement), the
    // list of row ids and the list of voucher numbers. The task comes after them, and the flag
    // Agregar after the task.
    GeneraAuxiliarComprobantes(tc, "0001", "00000012", "B", "0", 3, {}, {}, {}, {}, {}, {}, "T1");
    // No header, supply or footer rows: only the band of the task's (empty) diary, which still
    // gets the amount in words and the payment terms but no header text.
    EXPECT_EQ(Texto(Filas("COALESCE(Encabezado, 'NULL') || '|' || IMPORTEENLETRAS || '|' || FormaDePago")),
              Texto({"3:NULL| diez Pesos con 00/100|Contado", "M:NULL| diez Pesos con 00/100|Contado",
                     "3:NULL| diez Pesos con 00/100|Contado"}));
    EXPECT_EQ(db->count("AUX_MV_CPTEQR"), 1);
}

TEST_F(DatosImpresionTest, TareasDeLaOrdenDeTrabajo)
{
    const QString id = "000100000030X";
    Comprobante("OT", id, "0", "");
    // Hours are stored in minutes: 90 prints as 01:30 and 30 as 00:30. Only the second task has
    // rich text as its additional description.
    db->exec("INSERT INTO V_MV_CPTETAREAS (TC, IdComprobante, IdComplemento, IDTAREA, Descripcion, Horas, ValorHora, Total, "
             "valorHora_S_Iva, descripcionadicional) VALUES "
             "('OT', '000100000030X', 0, 'T1', 'Cambio de aceite', 90, 1000, 1500, 826.45, 'texto plano'),"
             "('OT', '000100000030X', 0, 'T2', 'Revision d''frenos', 30, 800, 400, 661.16, '{\\RTF1\\ansi Cami\\e1n}')");
    QString tc = "OT";
    GeneraAuxiliarComprobantes(tc, "0001", "00000030", "X", "0", 1);
    // The rich text gets a TA row of its own after its task, with \e1 turned into a plain a; the
    // plain text of T1 adds no row. The apostrophe in d'frenos stays, unlike in supply
    // descriptions. One title line gives a band of just the M row.
    EXPECT_EQ(Texto(Filas("COALESCE(Seccion, '') || '|' || COALESCE(Columna1, '') || '|' || COALESCE(Columna2, '') || '|' || "
                          "COALESCE(Columna4, '') || '|' || COALESCE(Columna5, '') || '|' || COALESCE(Columna7, '')",
                          id)),
              Texto({":|||||", "M:Detalles de Tareas a Realizar|||||", EnPantalla("TA:|T1|Cambio de aceite|01:30|1000.00|826.45"),
                     EnPantalla("TA:|T2|Revision d'frenos|00:30|800.00|661.16"), "TA:|T2|{\\RTF1\\ansi Camian}|0|0|0"}));

    // Amounts hidden on work orders: the hours columns are blank.
    Config("NoMostrarImportesEnOT", "si");
    GeneraAuxiliarComprobantes(tc, "0001", "00000030", "X", "0", 1);
    // The two task rows are blanked with six spaces. The rich text row is not counted, as its
    // column holds 0.
    EXPECT_EQ(db->count("AUX_MV_CPTE", "Tipo = 'TA' AND Columna4 = '      '"), 2);

    // A task with no lines on the voucher prints its diary entries.
    db->exec("INSERT INTO V_MV_DIARIOS (TC, IdComprobante, IdComplemento, IDTAREA, Descripcion, Observaciones, Minutos) VALUES "
             "('OT', '000100000030X', 0, 'T9', 'Visita', 'Cliente ausente', 45), ('OT', '000100000030X', 0, 'T9', 'Llamado', '  ', 15)");
    // The remarks of the first entry are joined to its description as rich text on a second line.
    // The second entry has only blanks as remarks, so its description stays plain. The setting
    // that hides amounts is still on, and the hours column is blank.
    GeneraAuxiliarComprobantes(tc, "0001", "00000030", "X", "0", 1, {}, {}, {}, {}, {}, {}, "T9");
    EXPECT_EQ(Texto(Filas("COALESCE(Seccion, '') || '|' || COALESCE(Columna2, '') || '|' || COALESCE(Columna4, '') || '|' || "
                          "COALESCE(Columna5, '')",
                          id)),
              Texto({"M:Detalles de Tareas a Realizar|||", "TA:|{\\rtf1\\ansi Visita\r\n Cliente ausente|      |0",
                     "TA:|Llamado|      |0"}));
}

TEST_F(DatosImpresionTest, PendientesDelPedidoDeOrigen)
{
    const QString id = "000100000040R";
    Comprobante("RM", id, "0", "");
    // Links the delivery note to the order it came from. The origin type is written in lower case
    // while the order is stored as NP, so the lookup has to bridge the difference.
    db->exec("UPDATE V_MV_CPTE SET ComprobanteOrigen = '000100000007X', TcOrigen = 'np' WHERE IDCOMPROBANTE = '000100000040R'");
    Insumo("NP", "000100000007X", "A1", "Caño", "1", "10", "10", "10", "21");
    Insumo("NP", "000100000007X", "A2", "Codo 'x'", "2.5", "5", "5", "12.5", "21", "L1|L2", "1|1");
    Insumo("NP", "000100000007X", "A3", "Tee", "1", "3", "3", "3", "21");
    // Of the order's three articles only A2 is listed as pending, so it is the only one expected
    // in the rows.
    db->exec("INSERT INTO VT_V_MV_Insumos_NPPendiente (TC, IDCOMPROBANTE, IDARTICULO) VALUES ('NP', '000100000007X', 'A2')");
    db->exec("UPDATE V_MV_CPTEINSUMOS SET ControladoPor = '1.5', PorcDto = 7.5 WHERE IdArticulo = 'A2'");
    QString tc = "RM";
    GeneraAuxiliarComprobantes(tc, "0001", "00000040", "R", "0", 1);
    EXPECT_EQ(db->count("AUX_MV_CPTE", "Tipo = 'IN'"), 0); // only with the retail edition
    // The same voucher is prepared twice with only this setting changed, which shows that the
    // pending rows depend on it.
    Config("RETAIL", "si");
    GeneraAuxiliarComprobantes(tc, "0001", "00000040", "R", "0", 1);
    // The quantity column holds 0 and the ordered 2.5 goes to CANTIDAD_ORIGEN. The lots are run
    // together as L1L2, without the bar.
    EXPECT_EQ(Texto(Filas("COALESCE(Seccion, '') || '|' || COALESCE(Columna1, '') || '|' || COALESCE(Columna2, '') || '|' || "
                          "COALESCE(Columna4, '') || '|' || COALESCE(Columna8, '') || '|' || COALESCE(CANTIDAD_ORIGEN, '')",
                          id)),
              Texto({":|||||", "M:Insumos - Materiales Utilizados - Productos (Sin Preparacion)|||||",
                     "IN:|A2|Codo x|0|L1L2|2.5"}));
    // the pending row's numbers as the supply rows write them
    EXPECT_EQ(db->scalar("SELECT Columna10 || '|' || Columna12 FROM AUX_MV_CPTE WHERE Tipo = 'IN'").toString(), EnPantalla("7.5|1.5"));
}

// The QR component of the tests: records the values and writes a small image file.
class QRPrueba : public ModGeneraAuxiliar::GeneradorQR {
public:
    // The list belongs to the test and is only pointed to, so it has to outlive the generator.
    QRPrueba(QString ruta, QVariantList* valores) : m_ruta(std::move(ruta)), m_valores(valores) {}
    // Only names the path; the file comes into being in GenerarImagen.
    QString CrearArchivo() override { return m_ruta; }
    QString GenerarImagen(const QVariantList& valores) override
    {
        *m_valores = valores;
        QFile f(m_ruta);
        // The file is closed when the function returns, so the bytes are on disk before the caller
        // loads the image.
        f.open(QIODevice::WriteOnly);
        f.write("QRDATA");
        return QStringLiteral("ok");
    }

private:
    QString m_ruta;
    QVariantList* m_valores;
};

TEST_F(DatosImpresionTest, QRImagenDelOrganismoYLogo)
{
    const QString id = "000300000012A";
    db->exec("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IdComplemento, Fecha, Importe, Moneda, DOCUMENTONUMERO) VALUES "
             "('FC', '000300000012A', '0', '2025-03-10', 1452.5, '2', '20-11222333-4')");
    db->exec("INSERT INTO V_MV_CPTE_ELECTRONICOS (TC, IDCOMPROBANTE, CAE) VALUES ('FC', '000300000012A', '7412')");
    // Two rates on the voucher's day and one on the next: the later one of the same day,
    // 1050.123456, is the one expected in the QR values.
    db->exec("INSERT INTO ta_Cotizacion (fecha_hora, Moneda2, ID) VALUES ('2025-03-10T09:00:00', 1000, 1), "
             "('2025-03-10T15:00:00', 1050.123456, 2), ('2025-03-11T09:00:00', 2000, 3)"); // a rate of six decimals
    Archivo("AFIP.PNG", "afip");
    Archivo("ARCA.PNG", "arca");
    QTemporaryDir imagenes;
    Archivo("logo.jpg", "logo", imagenes.path());
    Config("RutaImagenes", QDir(imagenes.path()).absolutePath() + "/");
    // Separators of two kinds, to show that only the digits reach the QR: 30123456789. The
    // customer's document number is cleaned the same way.
    Config("CUIT", "30-12345678/9");
    Config("PrintLogo_FC_NC_ND", "si");
    Config("FORMULARIOS_LOGO_IZQUIERDA", "SI");
    QVariantList valores;
    const QString rutaQR = QDir(temp.path()).filePath("qr.png");
    // The factory is global and the lambda holds references to locals of this test, so the
    // previous one is put back right after the run, before those locals are gone.
    const auto anterior = ModGeneraAuxiliar::SetFabricaQR([&] { return std::make_unique<QRPrueba>(rutaQR, &valores); });
    QString tc = "FC";
    GeneraAuxiliarComprobantes(tc, "0003", "00000012", "A", "0", 3);
    ModGeneraAuxiliar::SetFabricaQR(anterior);

    QStringList textos;
    for (const QVariant& v : valores)
        textos << v.toString();
    // Amount and rate are written without a decimal point and filled with zeros on the left.
    // 1452.5 becomes 145250 with two decimals in 15 digits; 1050.123456 becomes 1050123456 with
    // six decimals in 19 digits. Branch 0003 and number 00000012 lose their zeros, and currency 2
    // is sent as DOL.
    EXPECT_EQ(textos.join("|").toStdString(),
              "1|2025-03-10|30123456789|3|0|12|000000000145250|DOL|0000000001050123456|0|20112223334|A|7412");
    const DbProviderPtr p = db->provider();
    RecordsetPtr rs = p->query("SELECT * FROM AUX_MV_CPTEQR");
    ASSERT_EQ(rs->recordCount(), 1);
    // This table carries the station as gSeccionIni has it, with the user in capitals, unlike the
    // rows of AUX_MV_CPTE.
    EXPECT_EQ(rs->field("Usuario").toString().toStdString(), "CAJA1|ANA");
    // IZ comes from the setting for a logo on the left; without logo settings the first test finds
    // NO here.
    EXPECT_EQ(rs->field("muestra_logo").toString().toStdString(), "IZ");
    EXPECT_EQ(rs->field("QR_AFIP").toByteArray(), QByteArray("QRDATA"));
    EXPECT_EQ(rs->field("IMG_AFIP").toByteArray(), QByteArray("arca")); // dated after the new agency's start
    EXPECT_EQ(rs->field("LOGO_EMPRESA").toByteArray(), QByteArray("logo"));
    // The start date of the new agency image is written on first use.
    EXPECT_EQ(db->scalar("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'cfgFechaInicioeFacARCA'").toString().toStdString(),
              "01/12/2024");
}

TEST_F(DatosImpresionTest, SeleccionPorListasYRangos)
{
    Comprobante("FC", "000100000012B", "10");
    Comprobante("FC", "000100000013B", "20");
    Comprobante("FC", "000100000014B", "30");
    Comprobante("NCFP", "000100000015B", "40");
    // The database assigns the row id, so it is read back instead of assumed.
    const qlonglong idNc = db->scalar("SELECT ID FROM V_MV_CPTE WHERE TC = 'NCFP'").toLongLong();
    // Looks at the whole table and sorts by type and number, so the comparisons do not depend on
    // the order of writing. DISTINCT reduces the rows of a voucher to one entry.
    auto preparados = [&] {
        QStringList r;
        const DbProviderPtr p = db->provider();
        RecordsetPtr rs = p->query("SELECT DISTINCT TC || ':' || IdComprobante FROM AUX_MV_CPTE ORDER BY 1");
        for (rs->moveFirst(); !rs->eof(); rs->moveNext())
            r << rs->value(0).toString();
        return Texto(r);
    };
    // "Todo" with one row id: that voucher under its own type, which the caller gets back (cut to 4).
    QString tc = "Todo";
    GeneraAuxiliarComprobantes(tc, {}, {}, {}, "0", 3, {}, {}, {}, {}, QString::number(idNc));
    EXPECT_EQ(tc.toStdString(), "NCFP");
    EXPECT_EQ(preparados(), "NCFP:000100000015B");
    // A list of voucher numbers wins over the ids and the range.
    tc = "FC";
    GeneraAuxiliarComprobantes(tc, "0001", "00000012", "B", "0", 3, {}, {}, {}, {}, QString::number(idNc),
                               "'000100000013B', '000100000014B'");
    EXPECT_EQ(preparados(), "FC:000100000013B\nFC:000100000014B");
    // A range; Agregar keeps what was there.
    GeneraAuxiliarComprobantes(tc, "0001", "00000012", "B", "0", 3, "0001", "00000013", "B", "0", {}, {}, {}, true);
    // The range covers 12B and 13B, while 14B is left from the run before. 13B was prepared in
    // both runs and shows once because of the DISTINCT.
    EXPECT_EQ(preparados(), "FC:000100000012B\nFC:000100000013B\nFC:000100000014B");
    // A list item that is no number selects nothing, and no statement is made of it.
    GeneraAuxiliarComprobantes(tc, {}, {}, {}, "0", 3, {}, {}, {}, {}, "1) OR (1=1");
    // The previous rows are cleared even though nothing is selected, so the table ends up empty.
    EXPECT_EQ(preparados(), "");
    // The source vouchers are untouched by the runs above.
    EXPECT_EQ(db->count("V_MV_CPTE"), 4);
}

TEST(BandaTitulo, FilasPorLineasTitulo)
{
    using ModGeneraAuxiliar::FilasBanda;
    // A positive count gives that many rows with a single title M. The others are blank rows,
    // split around the title with the odd one going before it: 4 gives two before and one after, 5
    // gives two on each side.
    EXPECT_EQ(FilasBanda(3), (QStringList{"3", "M", "3"}));
    EXPECT_EQ(FilasBanda(2), (QStringList{"3", "M"}));
    EXPECT_EQ(FilasBanda(4), (QStringList{"3", "3", "M", "3"}));
    EXPECT_EQ(FilasBanda(5), (QStringList{"3", "3", "M", "3", "3"}));
    EXPECT_EQ(FilasBanda(1), QStringList{"M"});
    EXPECT_EQ(FilasBanda(0), QStringList{"M"});
    // Zero and -1 still print the title alone, but -3 gives one blank row and no title at all.
    EXPECT_EQ(FilasBanda(-1), QStringList{"M"});
    EXPECT_EQ(FilasBanda(-3), QStringList{"3"});
}

TEST(PreciosConIva, Reglas)
{
    using ModGeneraAuxiliar::SumaIvaAlPrecio;
    // For FP the letter does not decide: it takes both the "1" and the final true, and changing
    // either one turns the addition off.
    EXPECT_TRUE(SumaIvaAlPrecio("FP", "0001000000001X", "100", "100", "21", "1", true));
    EXPECT_FALSE(SumaIvaAlPrecio("FP", "0001000000001X", "100", "100", "21", "1", false));
    EXPECT_FALSE(SumaIvaAlPrecio("FP", "0001000000001X", "100", "100", "21", "5", true));
    // An FC of letter B adds VAT even with the "5" and the false that stopped the FP cases.
    EXPECT_TRUE(SumaIvaAlPrecio("FC", "0001000000001B", "100", "100", "10.5", "5", false));
    EXPECT_FALSE(SumaIvaAlPrecio("FC", "000100000001A", "100", "100", "10.5", "5", true));
    // The price already differs from the one without VAT, 121 against 100, so adding it again
    // would charge it twice.
    EXPECT_FALSE(SumaIvaAlPrecio("FC", "0001000000001B", "121", "100", "21", "5", true));
    EXPECT_FALSE(SumaIvaAlPrecio("FC", "0001000000001B", "100", "100", "0", "5", true));
    // Empty prices are equal to each other too, yet they must not count as a price stored without
    // VAT.
    EXPECT_FALSE(SumaIvaAlPrecio("NC", "0001000000001B", "", "", "21", "5", true));
}

} // namespace

} // namespace test_datos_impresion
