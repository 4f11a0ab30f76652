/*
 * Exercises the search for a free article code, the update of a supplier's cost list, and small
 * helpers that join descriptions and load a file into a binary field. The free code search returns
 * a text, empty on failure with the reason in gErrorCodigoLibre. The cost list update returns a
 * bool, normalizes some of its arguments in place and explains itself in the message argument.
 * Both work on the test database, while the helpers use plain values, a temporary file and a
 * recordset in memory.
 */
#include "ModCodigos.h"

#include <QFile>

#include <gtest/gtest.h>

#include "CommonFixture.h"
#include "ExtUtil.h"
#include "ModSQL.h"
#include "Recordset.h"

namespace test_codigos {

using namespace ModCodigos;

namespace {

// Resets ModCodigos and ModSQL before each test, so that what one test leaves in them does not
// reach the next.
class CodigosTest : public CommonDbTest {
protected:
    void SetUp() override
    {
        CommonDbTest::SetUp();
        ModCodigos::Reset();
        ModSQL::Reset();
    }
    // Article codes as they are stored: numeric ones right-aligned in 25 characters.
    void Articulos(const QStringList& codigos)
    {
        // The scan for a gap reads codes in this padded form: "5" is stored as 24 blanks and a 5.
        // Inserted unpadded, they would be missed by the scan.
        for (const QString& c : codigos)
            db->exec(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO) VALUES ('%1')")
                         .arg(gExtUtil().LimitaLargo(c, 25)));
    }
};

} // namespace

TEST_F(CodigosTest, BuscaCodigoLibreConHuecos)
{
    struct Caso {
        QStringList codigos;
        double inicio;
        QString esperado;
    };
    // With 1, 2, 3, 5 and start 0 the scan expects 4 after 3, meets 5, and returns 4. With start 5
    // no row is left after the start, so the answer is 5 + 1 = 6.
    const Caso casos[] = {
        {{"1", "2", "3", "5"}, 0, "4"},            // the first gap
        {{"1", "2", "3"}, 0, "4"},                 // after the last row
        {{"1", "2", "3", "5"}, 2, "4"},            // codes up to the start are passed over
        {{"1", "2", "3", "5", "6", "9"}, 4, "7"},  // start inside the codes: the next gap after it
        {{"1", "2", "3", "5"}, -7, "4"},           // a negative start counts as 0
        {{}, 0, "1"},                              // empty table: 0 plus 1
        {{"10", "11", "13"}, 0, "12"},             // the first code sets the start
        {{"1", "2", "ABC", "3A", "1234567890123456", "4"}, 0, "3"}, // letters and 16 digits ignored
        {{"1", "2", "3", "123456789012345"}, 0, "4"},
        {{"1", "2", "3", "5"}, 5, "6"},
    };
    for (const Caso& c : casos) {
        // The table is emptied for each case, otherwise the codes of the case before would fill
        // the gaps.
        db->exec("DELETE FROM V_MA_ARTICULOS");
        Articulos(c.codigos);
        EXPECT_EQ(BuscaCodigoLibre(c.inicio), c.esperado) << c.codigos.join(',').toStdString() << " " << c.inicio;
        EXPECT_TRUE(gErrorCodigoLibre.isEmpty()) << gErrorCodigoLibre.toStdString();
    }
}

TEST_F(CodigosTest, UnCandidatoTomadoEnSuFormaSinRellenoSeSalta)
{
    Articulos({"1", "2", "3", "5"});
    db->exec("INSERT INTO V_MA_ARTICULOS (IDARTICULO) VALUES ('4')"); // code 4 stored unpadded
    // The scan sees a gap at 4, but the check of that candidate finds the unpadded row. 5 is taken
    // as well, so 6 is the answer.
    EXPECT_EQ(BuscaCodigoLibre(0), "6");
}

TEST_F(CodigosTest, RellenoConCeros)
{
    Articulos({"1", "2", "3", "5"});
    Config("ART_RellenarCodigo", "si");
    Config("ART_AnchoCodigo", "6");
    // The width is a minimum: 4 is filled up to six digits, while the seven digits of 1234567 are
    // kept whole.
    EXPECT_EQ(FormatoCodigoLibre(4), "000004");
    EXPECT_EQ(FormatoCodigoLibre(1234567), "1234567");
    // The search returns its result already formatted, though the stored codes have no zeros.
    EXPECT_EQ(BuscaCodigoLibre(0), "000004");
}

TEST_F(CodigosTest, SinConexionNoHayCodigoYSeExplica)
{
    ModGlobal::ResetSessionGlobals(); // a fresh, unconnected main instance
    EXPECT_EQ(BuscaCodigoLibre(0), "");
    EXPECT_FALSE(gErrorCodigoLibre.isEmpty());
    // True means the code cannot be used, so a blank code without a connection is not offered as
    // free.
    EXPECT_TRUE(CodigoEnUso("  "));
}

TEST_F(CodigosTest, TodosTomadosDaVacio)
{
    // Code 1 in its stored form and 2..2001 unpadded (not read by the scan, but found by the
    // check of each candidate): every one of the 2000 candidates is taken.
    Articulos({"1"});
    // The recursive query makes 2000 rows. The scan knows just code 1, so its candidates run from
    // 2 to 2001; one more attempt would reach 2002 and find it free.
    db->exec("WITH RECURSIVE n(x) AS (SELECT 2 UNION ALL SELECT x + 1 FROM n WHERE x < 2001) "
             "INSERT INTO V_MA_ARTICULOS (IDARTICULO) SELECT printf('%d', x) FROM n");
    EXPECT_EQ(BuscaCodigoLibre(0), "");
    EXPECT_EQ(gErrorCodigoLibre, "no se encontro un numero libre");
}

TEST_F(CodigosTest, ListaCostoProveedorCreaListaYFila)
{
    // The supplier has no list yet, so the tests below see one created; its id 1234 comes from the
    // end of the account 20001234.
    db->exec("INSERT INTO VT_PROVEEDORES (Codigo, razon_social, idLista) VALUES ('20001234', 'D''Angelo SA', NULL)");
    // The blanks around article and account are there to show that both variables come back
    // normalized.
    QString articulo = " 77 ", costo = "12.5", cuenta = " 20001234 ", codProv = "X-1", mensaje;
    // Required list and none: False, nothing written, message untouched.
    mensaje = "antes";
    // The last argument demands an existing list, which this supplier lacks.
    EXPECT_FALSE(ActualizaListaCostoProveedor(articulo, costo, cuenta, codProv, "1", mensaje, true));
    EXPECT_EQ(mensaje, "antes");
    EXPECT_EQ(db->count("V_MA_PRECIOS"), 0);

    // With False the list is created: a header first and then the article's row.
    EXPECT_TRUE(ActualizaListaCostoProveedor(articulo, costo, cuenta, codProv, "1", mensaje, false));
    EXPECT_EQ(mensaje, "OK");
    // A numeric article comes back in its stored form, right-aligned in 25 characters, and the
    // account comes back trimmed.
    EXPECT_EQ(articulo, gExtUtil().LimitaLargo("77", 25));
    EXPECT_EQ(cuenta, "20001234");
    EXPECT_EQ(codProv, "X-1");
    EXPECT_EQ(db->scalar("SELECT NOMBRE FROM V_MA_PRECIOSCAB WHERE IDLISTA = '1234' AND TIPOLISTA = 'C'").toString(),
              "D'Angelo SA");
    EXPECT_EQ(db->count("V_MA_PRECIOS", "IDLISTA = '1234' AND TIPOLISTA = 'C' AND CUENTAPROVEEDOR = '20001234'"), 1);
    EXPECT_DOUBLE_EQ(db->scalar("SELECT COSTO FROM V_MA_PRECIOS").toDouble(), 12.5);
    EXPECT_EQ(db->scalar("SELECT NOMBRE FROM V_MA_PRECIOS").toString(), "DAngelo SA"); // the builder's form
    EXPECT_EQ(db->scalar("SELECT IDMONEDA FROM V_MA_PRECIOS").toString().trimmed(), "1");

    // Twice: the row exists already.
    QString art2 = "77", cuenta2 = "20001234", cod2 = "X-1";
    // Same article and supplier as before, so the answer is False and the message names the list.
    EXPECT_FALSE(ActualizaListaCostoProveedor(art2, costo, cuenta2, cod2, "1", mensaje, false));
    EXPECT_EQ(mensaje, "El articulo ya existe en la lista 1234 del proveedor 20001234");

    // Another article reuses the supplier's list found through its purchase rows.
    QString art3 = "78", cuenta3 = "20001234", cod3 = "";
    // An empty supplier code for the article is accepted. The header count stays at 1 while the
    // rows grow to 2.
    EXPECT_TRUE(ActualizaListaCostoProveedor(art3, costo, cuenta3, cod3, "1", mensaje, false));
    EXPECT_EQ(db->count("V_MA_PRECIOSCAB"), 1);
    EXPECT_EQ(db->count("V_MA_PRECIOS", "IDLISTA = '1234'"), 2);
}

TEST_F(CodigosTest, ListaCostoProveedorFallidaNoDiceOKNiDejaCabecera)
{
    // Without a list of its own the supplier needs a new header, which is what the failing row
    // must take back.
    db->exec("INSERT INTO VT_PROVEEDORES (Codigo, razon_social) VALUES ('20005678', 'Prov')");
    // A trigger makes the row insert fail after the header went in: the header must go too.
    db->exec("CREATE TRIGGER tr_falla BEFORE INSERT ON V_MA_PRECIOS BEGIN SELECT RAISE(ABORT, 'rechazada'); END");
    QString articulo = "9", costo = "1", cuenta = "20005678", cod, mensaje;
    EXPECT_FALSE(ActualizaListaCostoProveedor(articulo, costo, cuenta, cod, "1", mensaje, false));
    EXPECT_NE(mensaje, "OK");
    EXPECT_FALSE(mensaje.isEmpty());
    EXPECT_EQ(db->count("V_MA_PRECIOSCAB"), 0);
    EXPECT_EQ(db->count("V_MA_PRECIOS"), 0);
    // A transaction left open would take in whatever the connection runs next.
    EXPECT_FALSE(ModGlobal::gDB().gCnn->inTransaction());
}

TEST_F(CodigosTest, ListaDelProveedorConfigurada)
{
    db->exec("INSERT INTO VT_PROVEEDORES (Codigo, razon_social, idLista) VALUES ('P1', 'Prov', 'LP1')");
    db->exec("INSERT INTO V_MA_PRECIOSCAB (IDLISTA, NOMBRE, TIPOLISTA) VALUES ('LP1', 'Prov', 'C')");
    QString articulo = "A1", costo = "3", cuenta = "P1", cod = "Z", mensaje;
    // The list is required here too, but the supplier names LP1 and its header exists, so the row
    // goes straight in.
    EXPECT_TRUE(ActualizaListaCostoProveedor(articulo, costo, cuenta, cod, "2", mensaje, true));
    EXPECT_EQ(db->count("V_MA_PRECIOSCAB"), 1); // no new header
    EXPECT_EQ(db->count("V_MA_PRECIOS", "IDLISTA = 'LP1' AND IDARTICULO = 'A1'"), 1);
}

TEST_F(CodigosTest, UsaTalleDefault)
{
    EXPECT_FALSE(UsaTalleDefault());
    db->exec("INSERT INTO V_MA_ARTICULOS (IDARTICULO, TalleDefault) VALUES ('A', '')");
    // An empty size counts as none; one article with a size is enough to turn the answer to True.
    EXPECT_FALSE(UsaTalleDefault());
    db->exec("INSERT INTO V_MA_ARTICULOS (IDARTICULO, TalleDefault) VALUES ('B', 'M')");
    EXPECT_TRUE(UsaTalleDefault());
}

TEST(UneDescripcion, Casos)
{
    // A first description of "1" is dropped just like a blank one, and the second stands alone.
    EXPECT_EQ(UneDescripcion("1", " pago "), "pago");
    EXPECT_EQ(UneDescripcion("  ", "pago"), "pago");
    EXPECT_EQ(UneDescripcion(" Venta ", " 12 "), "Venta | 12");
    // 150 + 3 + 150 characters would be 303; the result is cut at 200.
    EXPECT_EQ(UneDescripcion(QString(150, 'a'), QString(150, 'b')).size(), 200);
}

TEST(CargaArchivo, BloquesConElRestoPrimero)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath("img.bin");
    // 2500 bytes are two blocks of 1024 and a remainder of 452, which is delivered first.
    QByteArray datos(2500, '\0');
    // The pattern repeats after 253 bytes, which does not divide 1024, so blocks in the wrong
    // order would change the content.
    for (int i = 0; i < datos.size(); ++i)
        datos[i] = char(i % 253);
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(datos);
    f.close();
    QList<int> trozos;
    QByteArray junto;
    CargaArchivoPorBloques(ruta, [&](const QByteArray& b) {
        trozos << int(b.size());
        junto += b;
    });
    EXPECT_EQ(trozos, (QList<int>{452, 1024, 1024}));
    EXPECT_EQ(junto, datos);

    ColumnInfo col;
    col.name = "IMG";
    col.declaredType = "BLOB";
    Recordset rs({col}, {{QVariant()}});
    // The recordset lives in memory with no table behind it, so the change handler has nothing to
    // do.
    rs.makeEditable("T", [](const RecordsetChange&) {});
    CargaArchivoEnCampoPorBloques(rs, "IMG", ruta);
    EXPECT_EQ(rs.field("IMG").toByteArray(), datos);
    // Back to null, so that the next loader has to fill the field by itself.
    rs.setField("IMG", QVariant());
    CargaArchivoEnCampo(rs, "IMG", ruta);
    EXPECT_EQ(rs.field("IMG").toByteArray(), datos);
    rs.setField("IMG", QVariant());
    // A missing file leaves the field as it was.
    CargaArchivoEnCampo(rs, "IMG", dir.filePath("no.bin"));
    EXPECT_TRUE(rs.field("IMG").isNull());
}

} // namespace test_codigos
