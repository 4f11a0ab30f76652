#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QRegularExpression>
#include <QTableWidget>

#include "EnPantalla.h"
#include "articles/retail/ArticuloSuper.h"
#include "articles/ArticulosFixture.h"
#include "articles/ImportesArticulo.h"
#include "ExtPlanilla.h"
#include "articles/window/ModAbrirArticulo.h"
#include "ModCodigos.h"
#include "replication/ModGruposEmp.h"
#include "SqliteProvider.h"

namespace test_articulo_graba {

namespace {

const QStringList kPuntosVenta = {"TPV1", "TPV2"};

// A row of a list view as its loader fills it: sub-item 1 the list's name, 2 its code.
ArticuloSuper::ListView::Item Lista(const QString& nombre, const QString& codigo, bool marcada)
{
    return {marcada, {QString(), nombre, codigo}};
}

// The main database with two points of sale (files TPV1 and TPV2 beside it), the units, two sale
// lists and a component article; the retail form's state is the program-wide one.
class ArticuloGrabaTest : public ArticulosTest {
protected:
    void SetUp() override
    {
        ArticulosTest::SetUp();
        // The session user's own row grants the price right (a Null right).
        db->exec("INSERT INTO TA_USUARIOS (NOMBRE) VALUES ('ANA')");
        ArticuloSuper::Liberar();
        Articulos::ResetArticulos();
        ModGruposEmp::ResetModGruposEmp();
        ModGlobal::SetNombreEjecutable("Tarvel");
        gExtUtil().setArchivoErrores(temp.filePath("KXERR.LOG"));
        db->exec("INSERT INTO V_TA_UNIDAD (IDUNIDAD, DESCRIPCION) VALUES ('UN', 'Unidad'), ('CJ', 'Caja'), ('KG', 'Kilo')");
        db->exec("INSERT INTO V_TA_CATEGORIAARTICULO VALUES ('C1', 'MUEBLES'), ('C2', 'MADERA')");
        db->exec("INSERT INTO V_MA_PRECIOSCAB (IDLISTA, NOMBRE, TIPOLISTA) VALUES ('L1', 'Lista 1', 'V'), ('L2', 'Lista 2', 'V')");
        Articulo("TAB", "UN", 4);
        // Another article's row in L1 says that list's prices include VAT.
        db->exec("INSERT INTO V_MA_PRECIOS (IDLISTA, NOMBRE, IDARTICULO, TIPOLISTA, CONIVA) VALUES ('L1', 'Lista 1', 'TAB', 'V', 1)");
        db->exec("INSERT INTO V_TA_TPV (CODIGO, Descripcion, Server, Dbname, Usuario) VALUES "
                 "('1', 'Local 1', '#SQLITE', 'TPV1', 'u1'), ('2', 'Local 2', '#SQLITE', 'TPV2', 'u2')");
        for (const QString& d : kPuntosVenta)
            TestDb::BuildSchema(QDir(db->dir()).filePath(d + ".db"));
    }
    void TearDown() override
    {
        ExtPlanilla::SetMuestra({});
        ArticuloSuper::FrmConfirmar() = {};
        ArticuloSuper::Liberar();
        ModGruposEmp::ResetModGruposEmp();
        Articulos::ResetArticulos();
        ArticulosTest::TearDown();
    }

    // A point of sale's database, read with plain SQLite.
    int CuentaEn(const QString& base, const QString& tabla, const QString& donde)
    {
        ModGruposEmp::EsperaEnvio(); // what the sender was asked has landed
        SqliteProvider p;
        ConnectionParams params;
        params.database = QDir(db->dir()).filePath(base + ".db");
        p.open(params);
        auto rs = p.queryNative("SELECT COUNT(*) FROM " + tabla + " WHERE " + donde);
        const int n = rs && !rs->eof() ? rs->value(0).toInt() : -1;
        p.close();
        return n;
    }
    void ExecEn(const QString& base, const QString& sql)
    {
        ModGruposEmp::EsperaEnvio(); // what the sender was asked has landed
        SqliteProvider p;
        ConnectionParams params;
        params.database = QDir(db->dir()).filePath(base + ".db");
        p.open(params);
        p.executeNative(sql);
        p.close();
    }

    // A new article with two categories, a purchase unit, a component, a task and two sale lists
    // (one checked).
    ArticuloSuper& NuevaMesa()
    {
        ArticuloSuper& a = ArticuloSuper::Global();
        a.TxtFields[0].Texto = "MESA";
        a.EsAlta = true;
        a.EsModificacion = false;
        a.SetTexto("descripcion", "Mesa de pino");
        a.SetTexto("IdUnidad", "UN");
        a.SetTexto("UD_CPRA", "CJ");
        a.TxtCoeficiente[0].Texto = "12";
        a.SetTexto("Costo", "10");
        a.SetTexto("precio1", "10");
        a.SetTexto("precio2", "15.5");
        a.CategoriasArticulo = QVariantList{QVariant(), "C1", "C2"};
        a.MSFlexGrid2.SetTextMatrix(1, 0, "TAB");
        a.MSFlexGrid2.SetTextMatrix(1, 2, "UN");
        a.MSFlexGrid2.SetTextMatrix(1, 3, "2");
        a.MSFlexGrid4.SetTextMatrix(1, 0, "7");
        a.MSFlexGrid4.SetTextMatrix(1, 1, "ARMADO");
        a.MSFlexGrid4.SetTextMatrix(1, 2, "30");
        a.MSFlexGrid4.SetTextMatrix(1, 3, "0");
        a.ListasCargadas = true;
        a.LvwVentas.ListItems = {Lista("Lista 1", "L1", true), Lista("Lista 2", "L2", false)};
        return a;
    }

    // The rows of MESA in one database, by table.
    struct Filas {
        int articulo, categorias, equivalencias, insumos, tareas, listaL1, listaL2;
    };
    Filas FilasMesa(const std::function<int(const QString&, const QString&)>& cuenta)
    {
        return {cuenta("V_MA_ARTICULOS", "IDARTICULO = 'MESA'"),  cuenta("V_MA_ARTCATREL", "IDARTICULO = 'MESA'"),
                cuenta("S_TA_EQUIV", "IDARTICULO = 'MESA'"),      cuenta("V_MA_INSUMOS", "IDARTICULO = 'MESA'"),
                cuenta("V_MA_INSUMOSTAREAS", "IDARTICULO = 'MESA'"),
                cuenta("V_MA_PRECIOS", "IDARTICULO = 'MESA' AND IDLISTA = 'L1'"),
                cuenta("V_MA_PRECIOS", "IDARTICULO = 'MESA' AND IDLISTA = 'L2'")};
    }
    Filas FilasPrincipal()
    {
        return FilasMesa([&](const QString& t, const QString& w) { return db->count(t, w); });
    }
    Filas FilasPuntoVenta(const QString& base)
    {
        return FilasMesa([&](const QString& t, const QString& w) { return CuentaEn(base, t, w); });
    }
    static void Iguales(const Filas& f, const Filas& esperado, const std::string& donde)
    {
        EXPECT_EQ(f.articulo, esperado.articulo) << donde;
        EXPECT_EQ(f.categorias, esperado.categorias) << donde;
        EXPECT_EQ(f.equivalencias, esperado.equivalencias) << donde;
        EXPECT_EQ(f.insumos, esperado.insumos) << donde;
        EXPECT_EQ(f.tareas, esperado.tareas) << donde;
        EXPECT_EQ(f.listaL1, esperado.listaL1) << donde;
        EXPECT_EQ(f.listaL2, esperado.listaL2) << donde;
    }
};

// ---- the save ----------------------------------------------------------------------------------------

TEST_F(ArticuloGrabaTest, NewArticleLandsWithEveryRowHereAndAtEachPointOfSale)
{
    ArticuloSuper& a = NuevaMesa();
    ASSERT_TRUE(a.GrabaArticulo());
    EXPECT_FALSE(a.mErrorGrabacion);
    EXPECT_EQ(a.ArticuloGrabado, "MESA");

    // Article, two categories, the purchase unit and the identity row, the component, the task,
    // the checked list and not the other one.
    const Filas esperado{1, 2, 2, 1, 1, 1, 0};
    Iguales(FilasPrincipal(), esperado, "principal");
    for (const QString& d : kPuntosVenta)
        Iguales(FilasPuntoVenta(d), esperado, d.toStdString());

    EXPECT_EQ(Valor("V_MA_ARTICULOS", "DESCRIPCION", "IDARTICULO = 'MESA'").toString(), "Mesa de pino");
    EXPECT_FALSE(Valor("V_MA_ARTICULOS", "FHALTA", "IDARTICULO = 'MESA'").isNull());
    EXPECT_DOUBLE_EQ(Valor("V_MA_ARTICULOS", "PRECIO2", "IDARTICULO = 'MESA'").toDouble(), 15.5);
    EXPECT_DOUBLE_EQ(Valor("S_TA_EQUIV", "COEFICIENTE", "IDARTICULO = 'MESA' AND IDUNIDAD = 'CJ' AND IDUNIDAD_EQUIV = 'UN'").toDouble(), 12);
    EXPECT_DOUBLE_EQ(Valor("S_TA_EQUIV", "COEFICIENTE", "IDARTICULO = 'MESA' AND IDUNIDAD = 'UN' AND IDUNIDAD_EQUIV = 'UN'").toDouble(), 1);
    EXPECT_DOUBLE_EQ(Valor("V_MA_INSUMOS", "CANTIDAD", "IDARTICULO = 'MESA'").toDouble(), 2);
    // The new sale-list row: VAT as the list's other rows, classes 1 to 3 locked, master prices.
    EXPECT_EQ(Valor("V_MA_PRECIOS", "CONIVA", "IDARTICULO = 'MESA'").toInt(), 1);
    EXPECT_EQ(Valor("V_MA_PRECIOS", "MODIFICAPRECIOS", "IDARTICULO = 'MESA'").toString(), "0123");
    EXPECT_DOUBLE_EQ(Valor("V_MA_PRECIOS", "PRECIO2", "IDARTICULO = 'MESA'").toDouble(), 15.5);
    EXPECT_EQ(db->count("AUX_ERR"), 0);
}

// The save itself refuses what no column or point of sale can hold, however the field got it (set
// by code, past the window's checks): the money type's top as a real reads back beyond it, a number
// past the type, a description past its width, a NUL. One message names the field; nothing is
// written anywhere.
TEST_F(ArticuloGrabaTest, TheSaveRefusesAValueNoColumnCanHoldAndWritesNothing)
{
    QVector<ValorQueNoCabe> casos = ValoresQueNoCaben();
    casos.append({"descripcion", QString("Mesa") + QChar(0), "nulo"});
    for (const ValorQueNoCabe& c : casos) {
        SCOPED_TRACE(c.campo);
        ArticuloSuper& a = NuevaMesa();
        a.SetTexto(c.campo, c.texto);
        TestOperator().expectMsgBox(QString::fromUtf8(c.dice));
        EXPECT_FALSE(a.GrabaArticulo());
        EXPECT_TRUE(a.mErrorGrabacion);
        EXPECT_TRUE(TestOperator().allAnswersUsed());
        TestOperator().clear();
        Iguales(FilasPrincipal(), {0, 0, 0, 0, 0, 0, 0}, "principal");
        for (const QString& d : kPuntosVenta) Iguales(FilasPuntoVenta(d), {0, 0, 0, 0, 0, 0, 0}, d.toStdString());
    }
}

// Numbers the operator types in the workstation's marks (a custom field of a numeric column, a
// task's minutes) are stored as those numbers here and at each point of sale; a text column keeps
// its text and a bit column its 1. The form shows them back in the operator's notation.
TEST_F(ArticuloGrabaTest, TypedNumbersAreStoredAsNumbersHereAndAtEachPointOfSale)
{
    for (const QString& base : QStringList{QString()} + kPuntosVenta) {
        const QString sql = "ALTER TABLE V_MA_ARTICULOS ADD COLUMN P_PESO REAL; "
                            "ALTER TABLE V_MA_ARTICULOS ADD COLUMN P_VIDRIO BIT; "
                            "ALTER TABLE V_MA_ARTICULOS ADD COLUMN P_NOTA VARCHAR(20)";
        for (const QString& s1 : sql.split("; "))
            base.isEmpty() ? db->exec(s1) : ExecEn(base, s1);
    }
    ArticuloSuper& a = NuevaMesa();
    ASSERT_EQ(a.MSFlexGrid5.Rows(), 4);
    const QStringList valores = {EnPantalla("2.5"), "1", EnPantalla("1.5 m")};
    for (int f = 1; f < 4; ++f)
        a.MSFlexGrid5.SetTextMatrix(f, 1, valores[f - 1]);
    a.MSFlexGrid4.SetTextMatrix(1, 2, EnPantalla("1.5"));
    ASSERT_TRUE(a.GrabaArticulo());
    const QString fila = "IDARTICULO = 'MESA' AND typeof(P_PESO) = 'real' AND P_PESO = 2.5 AND P_VIDRIO = 1 AND "
                         "P_NOTA = '" + EnPantalla("1.5 m") + "'";
    const QString tarea = "IDARTICULO = 'MESA' AND typeof(MINUTOS) = 'real' AND MINUTOS = 1.5";
    EXPECT_EQ(db->count("V_MA_ARTICULOS", fila), 1);
    EXPECT_EQ(db->count("V_MA_INSUMOSTAREAS", tarea), 1);
    for (const QString& d : kPuntosVenta) {
        EXPECT_EQ(CuentaEn(d, "V_MA_ARTICULOS", fila), 1) << d.toStdString();
        EXPECT_EQ(CuentaEn(d, "V_MA_INSUMOSTAREAS", tarea), 1) << d.toStdString();
    }

    // Shown again: the stored number in the operator's notation, the bit as 1.
    db->exec("UPDATE V_MA_ARTICULOS SET P_VIDRIO = -1 WHERE IDARTICULO = 'MESA'");
    a.AbreArticulo("MESA");
    EXPECT_EQ(a.MSFlexGrid5.TextMatrix(1, 1), EnPantalla("2.5"));
    EXPECT_EQ(a.MSFlexGrid5.TextMatrix(2, 1), "1");
    EXPECT_EQ(a.MSFlexGrid4.TextMatrix(1, 2), EnPantalla("1.5"));
}

TEST_F(ArticuloGrabaTest, AScriptFailingAtItsLastStatementLeavesNoRowAnywhere)
{
    // The list membership is the script's last statement; the database refuses it.
    db->exec("INSERT INTO V_MA_PRECIOSCAB (IDLISTA, NOMBRE, TIPOLISTA) VALUES ('L9', 'Cerrada', 'V')");
    db->exec("CREATE TRIGGER rechaza_l9 BEFORE INSERT ON V_MA_PRECIOS WHEN NEW.IDLISTA = 'L9' "
             "BEGIN SELECT RAISE(ABORT, 'lista cerrada'); END");
    ArticuloSuper& a = NuevaMesa();
    a.LvwVentas.ListItems = {Lista("Lista 2", "L2", false), Lista("Cerrada", "L9", true)};
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    EXPECT_FALSE(a.GrabaArticulo());
    EXPECT_TRUE(a.mErrorGrabacion);
    EXPECT_TRUE(a.ArticuloGrabado.isEmpty());
    ASSERT_EQ(TestOperator().titles().size(), 1);
    EXPECT_EQ(TestOperator().titles().at(0), "Aviso al Operador!");

    const Filas nada{0, 0, 0, 0, 0, 0, 0};
    Iguales(FilasPrincipal(), nada, "principal");
    EXPECT_EQ(db->count("V_MA_PRECIOS", "IDARTICULO = 'MESA'"), 0);
    for (const QString& d : kPuntosVenta)
        Iguales(FilasPuntoVenta(d), nada, d.toStdString());
    EXPECT_FALSE(ModGlobal::gDB().gCnn->inTransaction());
}

// What the points of sale are to receive goes into the journal in the save's own commit: a
// journal that cannot be written keeps the whole save from landing, here and there.
TEST_F(ArticuloGrabaTest, AJournalThatCannotBeWrittenKeepsTheSaveFromLanding)
{
    db->exec("CREATE TRIGGER DiarioLleno BEFORE INSERT ON AUX_REPLICACION BEGIN SELECT RAISE(ABORT, 'diario lleno'); END");
    ArticuloSuper& a = NuevaMesa();
    TestOperator().expectMsgBox("diario lleno");
    EXPECT_FALSE(a.GrabaArticulo());
    EXPECT_EQ(db->count("V_MA_ARTICULOS", "IDARTICULO = 'MESA'"), 0);
    EXPECT_EQ(db->count("V_MA_PRECIOS", "IDARTICULO = 'MESA'"), 0);
    for (const QString& d : kPuntosVenta) EXPECT_EQ(CuentaEn(d, "V_MA_ARTICULOS", "IDARTICULO = 'MESA'"), 0) << d.toStdString();
}

TEST_F(ArticuloGrabaTest, SupplierListPriceIsWorkedBackFromTheFinalPrice)
{
    Config("CantidadDecimalesArticulos", "2");
    ArticuloSuper& a = NuevaMesa();
    a.ListasCargadas = false;
    a.PrecioNeto = "121.00";
    a.SetTexto("Impuestos", "1");
    a.SetTexto("Rec1", "10");
    a.SetTexto("Dto9", "5");
    a.SetTexto("Dto1", "10");
    ASSERT_TRUE(a.GrabaArticulo());
    EXPECT_EQ(a.Texto("precio1"), EnPantalla("127.59"));
    EXPECT_DOUBLE_EQ(Valor("V_MA_ARTICULOS", "PRECIO1", "IDARTICULO = 'MESA'").toDouble(), 127.59);
}

TEST_F(ArticuloGrabaTest, ADiscountOfAHundredGoesToTheErrorTreatmentAndAbortSavesNothing)
{
    ArticuloSuper& a = NuevaMesa();
    a.PrecioNeto = "50";
    a.SetTexto("Dto2", "100");
    TestOperator().answerMsgBox(MsgBoxResult::Abort);
    EXPECT_FALSE(a.GrabaArticulo());
    EXPECT_TRUE(a.mErrorGrabacion);
    EXPECT_EQ(TestOperator().shown().size(), 1u);
    EXPECT_EQ(db->count("V_MA_ARTICULOS", "IDARTICULO = 'MESA'"), 0);
}

TEST_F(ArticuloGrabaTest, AnEmptyCodeIsRefusedBeforeAnythingIsBuilt)
{
    ArticuloSuper& a = ArticuloSuper::Global();
    a.TxtFields[0].Texto = "   ";
    a.EsAlta = true;
    a.mErrorGrabacion = true;
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    EXPECT_FALSE(a.GrabaArticulo());
    EXPECT_EQ(TestOperator().messages(), QStringList{"Debe informar el codigo"});
    EXPECT_EQ(TestOperator().titles(), QStringList{"ATENCION"});
    EXPECT_TRUE(a.mErrorGrabacion); // left as it was
}

TEST_F(ArticuloGrabaTest, ANewArticleWhoseCodeExistsUpdatesThatArticle)
{
    // The cost follows the supplier's list price (class 1) when the fields are validated.
    Articulo("SILLA", "UN", 10, "PRECIO1", "10");
    ArticuloSuper& a = ArticuloSuper::Global();
    a.TxtFields[0].Texto = " SILLA ";
    a.EsAlta = true;
    a.SetTexto("descripcion", "Silla nueva");
    a.SetTexto("IdUnidad", "UN");
    a.SetTexto("Costo", "10");
    ASSERT_TRUE(a.GrabaArticulo());
    EXPECT_FALSE(a.EsAlta);
    EXPECT_TRUE(a.EsModificacion);
    EXPECT_EQ(db->count("V_MA_ARTICULOS", "IDARTICULO = 'SILLA'"), 1);
    EXPECT_EQ(Valor("V_MA_ARTICULOS", "DESCRIPCION", "IDARTICULO = 'SILLA'").toString(), "Silla nueva");
    // Its cost is compared with its own stored cost: unchanged, no cost date.
    EXPECT_TRUE(Valor("V_MA_ARTICULOS", "FHULTIMOCOSTO", "IDARTICULO = 'SILLA'").isNull());
    EXPECT_TRUE(Valor("V_MA_ARTICULOS", "FHALTA", "IDARTICULO = 'SILLA'").isNull());
}

TEST_F(ArticuloGrabaTest, TheCostReachesTheSuppliersListWithTheSave)
{
    db->exec("INSERT INTO VT_PROVEEDORES (Codigo, razon_social, idLista) VALUES ('PRV', 'Maderera', 'P1')");
    ArticuloSuper& a = NuevaMesa();
    a.ListasCargadas = false;
    a.SetTexto("CuentaProveedor", "PRV");
    a.SetTexto("CodigoArtProveedor", "M-1");
    ASSERT_TRUE(a.GrabaArticulo());
    EXPECT_DOUBLE_EQ(Valor("V_MA_PRECIOS", "COSTO", "IDARTICULO = 'MESA' AND TIPOLISTA = 'C' AND IDLISTA = 'P1'").toDouble(), 10);
    EXPECT_EQ(Valor("V_MA_PRECIOS", "IDARTICULOPROVEEDOR", "IDARTICULO = 'MESA' AND TIPOLISTA = 'C'").toString(), "M-1");
    EXPECT_EQ(Valor("V_MA_ARTICULOS", "CUENTAPROVEEDOR", "IDARTICULO = 'MESA'").toString(), "PRV");
}

TEST_F(ArticuloGrabaTest, APictureIsStoredWithItsThumbnailsAndFlagged)
{
    if (!QImageWriter::supportedImageFormats().contains("jpg"))
        GTEST_SKIP() << "no jpg writer";
    const QString origen = temp.filePath("foto.png");
    QImage foto(300, 200, QImage::Format_RGB32);
    foto.fill(Qt::darkGreen);
    ASSERT_TRUE(foto.save(origen));
    const QString carpeta = temp.filePath("Imagenes");
    ArticuloSuper& a = NuevaMesa();
    a.ListasCargadas = false;
    a.CarpetaImagenes = carpeta;
    a.SetTexto("RutaImagen", origen);
    a.AsignarFoto(origen);
    a.ImagenModificada = true;
    ASSERT_TRUE(a.GrabaArticulo());
    EXPECT_TRUE(QFile::exists(QDir(carpeta).filePath("MESA.jpg")));
    for (int t = 0; t < 5; ++t)
        EXPECT_TRUE(QFile::exists(QDir(carpeta).filePath(QStringLiteral("thumbs%1/MESA.bmp").arg(t)))) << t;
    // The stored name: the images folder and the file.
    const QString guardado = QDir(carpeta).filePath("MESA.jpg");
    EXPECT_EQ(Valor("V_MA_ARTICULOS", "RUTAIMAGEN", "IDARTICULO = 'MESA'").toString(), guardado);
    EXPECT_EQ(Valor("V_MA_ARTICULOS", "MODIFICOIMAGEN", "IDARTICULO = 'MESA'").toString(), "1");
    for (const QString& d : kPuntosVenta)
        EXPECT_EQ(CuentaEn(d, "V_MA_ARTICULOS", "IDARTICULO = 'MESA' AND RUTAIMAGEN = " + Sql(guardado)), 1) << d.toStdString();

    // Saved again without a path: the files go.
    a.AbreArticulo("MESA");
    ASSERT_FALSE(a.imglogo.isNull()); // the stored picture is shown
    a.SetTexto("RutaImagen", "");
    ASSERT_TRUE(a.GrabaArticulo());
    EXPECT_FALSE(QFile::exists(QDir(carpeta).filePath("MESA.jpg")));
    EXPECT_FALSE(QFile::exists(QDir(carpeta).filePath("thumbs0/MESA.bmp")));
}

TEST_F(ArticuloGrabaTest, ACodeNeverAcceptedRewritesNothing)
{
    Articulo("SILLA", "UN", 10);
    db->exec("INSERT INTO V_MA_ARTCATREL (IDARTICULO, IDCATEGORIA) VALUES ('SILLA', 'C1')");
    ArticuloSuper& a = ArticuloSuper::Global();
    a.TxtFields[0].Texto = "SILLA";
    a.EsAlta = a.EsModificacion = false;
    a.ListasCargadas = true;
    a.LvwVentas.ListItems = {Lista("Lista 1", "L1", true)};
    EXPECT_FALSE(a.GrabaArticulo());
    EXPECT_EQ(db->count("V_MA_ARTCATREL", "IDARTICULO = 'SILLA'"), 1);
    EXPECT_EQ(db->count("V_MA_PRECIOS", "IDARTICULO = 'SILLA'"), 0);
}

TEST_F(ArticuloGrabaTest, ASaveKeepsTheHiddenPriceClassesAndThePolicyAsStored)
{
    Articulo("SILLA", "UN", 10, "PRECIO1, PRECIO5, PRECIO8, POLITICAPRECIOS", "20, 33, 44, 'P1'");
    ArticuloSuper& a = ArticuloSuper::Global();
    a.AbreArticulo("SILLA");
    ASSERT_TRUE(a.EsModificacion);
    a.SetTexto("descripcion", "Silla nueva");
    ASSERT_TRUE(a.GrabaArticulo());
    EXPECT_EQ(Valor("V_MA_ARTICULOS", "DESCRIPCION", "IDARTICULO = 'SILLA'").toString(), "Silla nueva");
    EXPECT_DOUBLE_EQ(Valor("V_MA_ARTICULOS", "PRECIO5", "IDARTICULO = 'SILLA'").toDouble(), 33);
    EXPECT_DOUBLE_EQ(Valor("V_MA_ARTICULOS", "PRECIO8", "IDARTICULO = 'SILLA'").toDouble(), 44);
    EXPECT_EQ(Valor("V_MA_ARTICULOS", "POLITICAPRECIOS", "IDARTICULO = 'SILLA'").toString(), "P1");
    EXPECT_EQ(a.ArticuloGrabado, "SILLA");
}

TEST_F(ArticuloGrabaTest, APriceChangeWithoutThePriceRightIsRefused)
{
    db->exec("UPDATE TA_USUARIOS SET V_ModificaPrecio = 0 WHERE NOMBRE = 'ANA'");
    // The cost follows the supplier's list price (class 1) when the fields are validated.
    Articulo("SILLA", "UN", 10, "PRECIO1", "10");
    ArticuloSuper& a = ArticuloSuper::Global();
    a.AbreArticulo("SILLA");
    ASSERT_FALSE(a.PuedeModificarPrecios);
    a.SetTexto("Costo", "12");
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    EXPECT_FALSE(a.GrabaArticulo());
    EXPECT_TRUE(a.mErrorGrabacion);
    EXPECT_TRUE(TestOperator().messages().value(0).startsWith("No esta autorizado a modificar precios"));
    EXPECT_DOUBLE_EQ(Valor("V_MA_ARTICULOS", "COSTO", "IDARTICULO = 'SILLA'").toDouble(), 10);

    // A sale-list price typed in the grid is refused the same way; other changes save.
    db->exec("INSERT INTO V_MA_PRECIOS (IDLISTA, NOMBRE, IDARTICULO, TIPOLISTA, PRECIO1) VALUES ('L1', 'Lista 1', 'SILLA', 'V', 100)");
    const QString id = db->scalar("SELECT ID FROM V_MA_PRECIOS WHERE IDARTICULO = 'SILLA'").toString();
    TestOperator().clear();
    a.AbreArticulo("SILLA");
    a.ClaseVenta = "1";
    a.ClaseCompulsa = "2";
    a.ClaseSugerida = "3";
    a.ClaseOferta = "4";
    a.MSFlexGrid6.Limpia(2, 16);
    a.MSFlexGrid6.Filas[1] = QStringList{"Lista 1", "0", "0", "120", "0", "0", "0", "", "", "0", "0", "0", "0", "0", "L", id};
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    EXPECT_FALSE(a.GrabaArticulo());
    a.MSFlexGrid6.SetTextMatrix(1, 3, "100");
    a.SetTexto("descripcion", "Otra");
    EXPECT_TRUE(a.GrabaArticulo());
    EXPECT_EQ(Valor("V_MA_ARTICULOS", "DESCRIPCION", "IDARTICULO = 'SILLA'").toString(), "Otra");
}

TEST_F(ArticuloGrabaTest, TheArticleRowFollowsTheFormsRules)
{
    Config("ART_RellenarCodigo", "SI");
    Config("ART_AnchoCodigo", "6");
    Config("TIPOEAN", "2CCCCCPPPPPV");
    Config("UNIDADDEMEDIDADEFAULT", " KG ");
    ArticuloSuper& a = ArticuloSuper::Global();
    a.TxtFields[0].Texto = " 42 ";
    a.EsAlta = true;
    a.SetTexto("descripcion", "Queso");
    a.SetTexto("IdUnidad", "ZZ");              // not a unit: the configured default
    a.SetTexto("Procedencia", " produccion "); // without the production box: emptied
    a.SetTexto("IdFamilia", "  ");
    a.SetTexto("CuentaProveedor", "");
    a.SetTexto("CodigoBarra", "");
    a.SetTexto("CodigoArtProveedor", "B2");
    a.ChkFields[a.IndiceCheck("Pesable")].Value = 1;
    a.ChkFields[a.IndiceCheck("Suspendido")].Value = 1;
    a.ChkFields[a.IndiceCheck("Suspendido")].Visible = false; // hidden: written as 0
    a.ChkFields[a.IndiceCheck("UsaSerie")].Value = 1;
    a.CmbMonedaVisible = true;
    a.CmbMoneda.Items = QStringList{"PESOS", "DOLAR", "EURO"};
    a.CmbMoneda.ListIndex = 2;
    a.TxtDiasCaducidad = "15";
    ASSERT_TRUE(a.GrabaArticulo());
    // Numeric codes are kept right-aligned in their width.
    EXPECT_EQ(a.ArticuloGrabado, QString(19, ' ') + "000042");
    const QString w = "TRIM(IDARTICULO) = '000042'";
    EXPECT_EQ(Valor("V_MA_ARTICULOS", "TRIM(CODIGOBARRA)", w).toString(), "00042");
    EXPECT_EQ(a.Texto("CodigoBarra"), "00042");
    EXPECT_EQ(Valor("V_MA_ARTICULOS", "IDUNIDAD", w).toString(), "KG");
    EXPECT_EQ(a.Texto("IdUnidad"), "KG");
    EXPECT_EQ(Valor("V_MA_ARTICULOS", "PROCEDENCIA", w).toString(), "");
    EXPECT_TRUE(Valor("V_MA_ARTICULOS", "IDFAMILIA", w).isNull());
    EXPECT_TRUE(Valor("V_MA_ARTICULOS", "CUENTAPROVEEDOR", w).isNull());
    EXPECT_EQ(Valor("V_MA_ARTICULOS", "SUSPENDIDO", w).toInt(), 0);
    EXPECT_EQ(Valor("V_MA_ARTICULOS", "USASERIE", w).toInt(), 1);
    EXPECT_EQ(Valor("V_MA_ARTICULOS", "MONEDA", w).toInt(), 3);
    EXPECT_EQ(Valor("V_MA_ARTICULOS", "LARGO", w).toInt(), 15);
    EXPECT_EQ(Valor("V_MA_ARTICULOS", "USUARIO", w).toString(), "ANA");
    // The identity row is keyed by the code the row was written with.
    EXPECT_EQ(db->count("S_TA_EQUIV", "TRIM(IDARTICULO) = '000042' AND IDUNIDAD = 'KG' AND IDUNIDAD_EQUIV = 'KG'"), 1);
    // The supplier code goes to the purchase lists right before the article statement.
    const int proveedor = a.Sentencias.indexOf(QRegularExpression("^UPDATE V_MA_PRECIOS SET IDARTICULOPROVEEDOR = 'B2'.*TIPOLISTA = 'C'$"));
    const int articulo = a.Sentencias.indexOf(QRegularExpression("^INSERT INTO V_MA_Articulos .*"));
    ASSERT_GE(proveedor, 0);
    EXPECT_LT(proveedor, articulo);
}

TEST_F(ArticuloGrabaTest, UnitEquivalencesOfTheSlotsAndTheSharedOnesOfTheUnit)
{
    for (const char* art : {"A1", "A2", "A3", "A4"})
        Articulo(art, "UN");
    db->exec("INSERT INTO S_TA_EQUIV (IdArticulo, IDUNIDAD, IDUNIDAD_EQUIV, Coeficiente, PARATODOS) VALUES "
             "('A1', 'CJ', 'UN', 12, 1), ('A2', 'CJ', 'UN', 12, 1), ('A3', 'UN', 'KG', 0.5, 1), ('A4', 'PQ', 'UN', 6, 0)");
    ArticuloSuper& a = NuevaMesa();
    a.SetTexto("UD_CPRA", "");
    a.SetTexto("UD_STOCK", "un"); // the article's unit in other letters: nothing
    a.SetTexto("UMCB1", "BL");
    a.txtCoefEAN[0].Texto = EnPantalla("0.00"); // no coefficient: 1
    a.SetTexto("UMCB2", "PA");
    a.txtCoefEAN[1].Texto = EnPantalla("2.5"); // as the operator types it
    a.ListasCargadas = false;
    ASSERT_TRUE(a.GrabaArticulo());
    auto coef = [&](const char* u, const char* ue) {
        return Valor("S_TA_EQUIV", "COEFICIENTE",
                     QStringLiteral("IDARTICULO = 'MESA' AND IDUNIDAD = '%1' AND IDUNIDAD_EQUIV = '%2'").arg(u, ue))
            .toDouble();
    };
    EXPECT_EQ(db->count("S_TA_EQUIV", "IDARTICULO = 'MESA'"), 5);
    EXPECT_DOUBLE_EQ(coef("BL", "UN"), 1);
    EXPECT_DOUBLE_EQ(coef("PA", "UN"), 2.5);
    EXPECT_DOUBLE_EQ(coef("UN", "UN"), 1);
    // Shared rows of the unit, each combination once, marked shared in turn.
    EXPECT_DOUBLE_EQ(coef("CJ", "UN"), 12);
    EXPECT_DOUBLE_EQ(coef("UN", "KG"), 0.5);
    EXPECT_EQ(db->count("S_TA_EQUIV", "IDARTICULO = 'MESA' AND PARATODOS = 1"), 2);
}

// The policy shown is the stored one: it prices the article while it is edited, and the operator
// may also take it away. (A stored code without its policy row, as in the test above, prices nothing.)
TEST_F(ArticuloGrabaTest, AShownArticleKeepsItsPolicyUntilTheOperatorClearsIt)
{
    db->exec("INSERT INTO v_ta_politicaprecios (CODIGO, DESCRIPCION, CLASE4) VALUES ('P30', 'TREINTA', 30)");
    Articulo("SILLA", "UN", 10, "PRECIO1, PRECIO4, POLITICAPRECIOS", "10, 13, 'P30'");
    ArticuloSuper& a = ArticuloSuper::Global();
    a.AbreArticulo("SILLA");
    ASSERT_TRUE(a.EsModificacion);
    EXPECT_EQ(a.Texto("PoliticaPrecios"), "P30");
    a.SetTexto("precio1", "20");
    a.CampoValida(*a.CampoDe("precio1"));
    EXPECT_EQ(a.Texto("Costo"), EnPantalla("20.00"));
    EXPECT_EQ(a.Texto("precio4"), EnPantalla("26.00"));
    ASSERT_TRUE(a.GrabaArticulo());
    EXPECT_EQ(Valor("V_MA_ARTICULOS", "POLITICAPRECIOS", "IDARTICULO = 'SILLA'").toString(), "P30");
    EXPECT_DOUBLE_EQ(Valor("V_MA_ARTICULOS", "PRECIO4", "IDARTICULO = 'SILLA'").toDouble(), 26);

    a.AbreArticulo("SILLA");
    a.SetTexto("PoliticaPrecios", "");
    a.CampoValida(*a.CampoDe("PoliticaPrecios"));
    ASSERT_TRUE(a.GrabaArticulo());
    EXPECT_TRUE(Valor("V_MA_ARTICULOS", "POLITICAPRECIOS", "IDARTICULO = 'SILLA'").toString().trimmed().isEmpty());
    EXPECT_DOUBLE_EQ(Valor("V_MA_ARTICULOS", "PRECIO4", "IDARTICULO = 'SILLA'").toDouble(), 26);
}

TEST_F(ArticuloGrabaTest, ListMembershipFollowsTheCheckMarks)
{
    Articulo("SILLA", "UN", 10, "PRECIO1", "20");
    db->exec("INSERT INTO V_MA_PRECIOSCAB (IDLISTA, NOMBRE, TIPOLISTA) VALUES ('P1', 'Prov 1', 'C'), ('P2', 'Prov 2', 'C')");
    db->exec("INSERT INTO V_MA_PRECIOS (IDLISTA, NOMBRE, IDARTICULO, TIPOLISTA, PRECIO1) VALUES "
             "('L1', 'Lista 1', 'SILLA', 'V', 99), ('P1', 'Prov 1', 'SILLA', 'C', 5)");
    ArticuloSuper& a = ArticuloSuper::Global();
    a.AbreArticulo("SILLA");
    a.ListasCargadas = true;
    a.LvwVentas.ListItems = {Lista("Lista 1", "L1", true), Lista("Lista 2", "L2", true)};
    a.LvwCompras.ListItems = {Lista("Prov 1", "P1", false), Lista("Prov 2", "P2", true)};
    ASSERT_TRUE(a.GrabaArticulo());
    // A checked list with a row keeps it as it was; a new one gets the master prices.
    EXPECT_DOUBLE_EQ(Valor("V_MA_PRECIOS", "PRECIO1", "IDARTICULO = 'SILLA' AND IDLISTA = 'L1'").toDouble(), 99);
    EXPECT_DOUBLE_EQ(Valor("V_MA_PRECIOS", "PRECIO1", "IDARTICULO = 'SILLA' AND IDLISTA = 'L2'").toDouble(), 20);
    EXPECT_EQ(Valor("V_MA_PRECIOS", "CONIVA", "IDARTICULO = 'SILLA' AND IDLISTA = 'L2'").toInt(), 0);
    EXPECT_EQ(db->count("V_MA_PRECIOS", "IDARTICULO = 'SILLA' AND IDLISTA = 'P1'"), 0);
    EXPECT_EQ(db->count("V_MA_PRECIOS", "IDARTICULO = 'SILLA' AND IDLISTA = 'P2' AND TIPOLISTA = 'C'"), 1);
    EXPECT_TRUE(Valor("V_MA_PRECIOS", "MODIFICAPRECIOS", "IDARTICULO = 'SILLA' AND IDLISTA = 'P2'").isNull());
    for (const QString& d : kPuntosVenta)
        EXPECT_EQ(CuentaEn(d, "V_MA_PRECIOS", "IDARTICULO = 'SILLA' AND IDLISTA IN ('L2', 'P2')"), 2) << d.toStdString();
}

TEST_F(ArticuloGrabaTest, APointOfSaleOutOfReachIsRecordedAndTheSaveStands)
{
    QFile::remove(QDir(db->dir()).filePath("TPV2.db"));
    ArticuloSuper& a = NuevaMesa();
    // Told once, after the save, naming the point of sale and its missing file.
    TestOperator().expectMsgBox("No se encuentra el archivo de su base de datos TPV2");
    ASSERT_TRUE(a.GrabaArticulo());
    EXPECT_EQ(db->count("V_MA_ARTICULOS", "IDARTICULO = 'MESA'"), 1);
    EXPECT_EQ(CuentaEn("TPV1", "V_MA_ARTICULOS", "IDARTICULO = 'MESA'"), 1);
    // Recorded once, and the article's text, its prices' text and its lists as its cost left them
    // kept for it in the journal.
    EXPECT_EQ(db->count("AUX_ERR", "Proceso LIKE '%TPV2%'"), 1);
    EXPECT_EQ(db->count("AUX_ERR", "Proceso LIKE '%TPV1%'"), 0);
    EXPECT_EQ(db->scalar("SELECT SUM(CAMBIOS) FROM AUX_REPLICACION WHERE DESTINO = 'TPV|2'").toInt(), 3);
    EXPECT_EQ(db->count("AUX_REPLICACION", "DESTINO <> 'TPV|2'"), 0);
}

// A point of sale whose database takes no writes (read-only, as a full one) through 100 saves of
// new articles: every save lands here and at the other point of sale, the operator hears of it
// once, and the next start, once it takes writes again, brings it level with every article and
// its price row.
TEST_F(ArticuloGrabaTest, APointOfSaleReadOnlyFor100SavesIsToldOnceAndLevelAtTheNextStart)
{
    QString servidor = "#SQLITE", base = "TPV2", usuario;
    ModGruposEmp::ConectaGrupoEmpresas(servidor, base, usuario);
    auto* tpv2 = dynamic_cast<SqliteProvider*>(ModGruposEmp::gDBDestino().gCnn.get());
    ASSERT_NE(tpv2, nullptr);
    tpv2->executeNative("PRAGMA query_only = 1");
    TestOperator().expectMsgBox("es de solo lectura");
    ArticuloSuper& a = ArticuloSuper::Global();
    for (int i = 1; i <= 100; ++i) {
        a.Inicializa();
        a.TxtFields[0].Texto = QString("R%1").arg(i);
        a.EsAlta = true;
        a.EsModificacion = false;
        a.SetTexto("descripcion", QString("Regla %1").arg(i));
        a.SetTexto("IdUnidad", "UN");
        a.SetTexto("Costo", "10");
        a.SetTexto("precio1", "10");
        a.ListasCargadas = true;
        a.LvwVentas.ListItems = {Lista("Lista 1", "L1", true)};
        ASSERT_TRUE(a.GrabaArticulo()) << i;
    }
    EXPECT_EQ(TestOperator().shown().size(), 1u);
    EXPECT_EQ(db->count("V_MA_PRECIOS", "IDARTICULO LIKE 'R%' AND IDLISTA = 'L1'"), 100);
    EXPECT_EQ(CuentaEn("TPV1", "V_MA_PRECIOS", "IDARTICULO LIKE 'R%' AND IDLISTA = 'L1'"), 100);
    EXPECT_EQ(CuentaEn("TPV2", "V_MA_ARTICULOS", "IDARTICULO LIKE 'R%'"), 0);
    EXPECT_GT(db->count("AUX_REPLICACION", "DESTINO = 'TPV|2'"), 0);

    // The next start: its connection opened afresh, the database takes writes again.
    ModGruposEmp::ResetModGruposEmp();
    ModGruposEmp::EnviaPendientes();
    EXPECT_EQ(CuentaEn("TPV2", "V_MA_ARTICULOS", "IDARTICULO LIKE 'R%'"), 100);
    EXPECT_EQ(CuentaEn("TPV2", "V_MA_PRECIOS", "IDARTICULO LIKE 'R%' AND IDLISTA = 'L1'"), 100);
    EXPECT_EQ(db->count("AUX_REPLICACION"), 0);
    EXPECT_EQ(TestOperator().shown().size(), 1u);
}

TEST_F(ArticuloGrabaTest, CheckingASaleListSavesAtOnce)
{
    // The cost follows the supplier's list price (class 1) when the fields are validated.
    Articulo("SILLA", "UN", 10, "PRECIO1", "10");
    ArticuloSuper& a = ArticuloSuper::Global();
    a.AbreArticulo("SILLA");
    a.ListasCargadas = true;
    a.LvwVentas.ListItems = {Lista("Lista 1", "L1", true)};
    a.LvwVentas_ItemCheck(1);
    EXPECT_EQ(db->count("V_MA_PRECIOS", "IDARTICULO = 'SILLA' AND IDLISTA = 'L1'"), 1);
    EXPECT_TRUE(a.LblMensajeListaRoja);
    a.LvwVentas.ListItems[0].Checked = false;
    a.LvwVentas_ItemCheck(1);
    EXPECT_EQ(db->count("V_MA_PRECIOS", "IDARTICULO = 'SILLA'"), 0);
}

// ---- draft mode -----------------------------------------------------------------------------------------

TEST_F(ArticuloGrabaTest, InDraftModeAListPriceChangeLandsInTheDraftAndNotInThePrices)
{
    Articulo("SILLA", "UN", 10, "PRECIO1", "20");
    db->exec("INSERT INTO V_MA_PRECIOS (IDLISTA, NOMBRE, IDARTICULO, TIPOLISTA, PRECIO1, PRECIO2) VALUES "
             "('L1', 'Lista 1', 'SILLA', 'V', 100, 7), ('L2', 'Lista 2', 'SILLA', 'V', 50, 0)");
    const QString id1 = db->scalar("SELECT ID FROM V_MA_PRECIOS WHERE IDARTICULO = 'SILLA' AND IDLISTA = 'L1'").toString();
    const QString id2 = db->scalar("SELECT ID FROM V_MA_PRECIOS WHERE IDARTICULO = 'SILLA' AND IDLISTA = 'L2'").toString();
    ArticuloSuper& a = ArticuloSuper::Global();
    a.pBorrador = true;
    a.AbreArticulo("SILLA");
    ASSERT_TRUE(a.EsModificacion);
    a.ClaseVenta = "1";
    a.ClaseCompulsa = "3";
    a.ClaseSugerida = "5";
    a.ClaseOferta = "6";
    // The standard layout: a list row with a new sale price, a group row (its marker in the
    // row-kind column) with its stored prices, and a row with an empty name.
    a.MSFlexGrid6.Limpia(4, 16);
    a.MSFlexGrid6.Filas[0] = QStringList{"LISTA O GRUPO", "MKTEORICO", "MK REAL", "Clase 1", "Clase 3", "Clase 5", "Clase 6",
                                         "Oferta_Desde", "Oferta_Hasta", "CantidadOf2", "Precio9", "CantidadOf3", "Precio10",
                                         "ConIVA", "", "ID"};
    a.MSFlexGrid6.Filas[1] = QStringList{"Lista 1", "0", "25", "120", "0", "0", "0", "", "", "0", "0", "0", "0", "0", "L", id1};
    a.MSFlexGrid6.Filas[2] = QStringList{"Grupo A", "0", "0", "55", "0", "0", "0", "", "", "0", "0", "0", "0", "0", "G", id2};
    ASSERT_TRUE(a.GrabaArticulo());

    // The two rows of the grid, and the article's own prices (its cost follows the list price
    // shown) as its draft row: the article keeps what it had.
    EXPECT_EQ(db->count("V_MA_PRECIOS_BORRADOR", "IDARTICULO = 'SILLA'"), 3);
    EXPECT_EQ(db->count("V_MA_PRECIOS_BORRADOR", "IDARTICULO = 'SILLA' AND TIPOLISTA = 'B'"), 1);
    EXPECT_DOUBLE_EQ(Valor("V_MA_ARTICULOS", "COSTO", "IDARTICULO = 'SILLA'").toDouble(), 10);
    EXPECT_DOUBLE_EQ(Valor("V_MA_PRECIOS_BORRADOR", "PRECIO1", "IDARTICULO = 'SILLA' AND TIPOLISTA = 'V' AND IDLISTA = 'L1'").toDouble(), 120);
    // A class outside the grid keeps the list's stored price; the row is the operator's.
    EXPECT_DOUBLE_EQ(Valor("V_MA_PRECIOS_BORRADOR", "PRECIO2", "IDLISTA = 'L1'").toDouble(), 7);
    EXPECT_EQ(Valor("V_MA_PRECIOS_BORRADOR", "USUARIO", "IDLISTA = 'L1'").toString(), "ANA");
    EXPECT_DOUBLE_EQ(Valor("V_MA_PRECIOS_BORRADOR", "UTILIDAD", "IDLISTA = 'L1'").toDouble(), 25);
    EXPECT_EQ(Valor("V_MA_PRECIOS_BORRADOR", "NOMBRE", "TIPOLISTA = 'G'").toString(), "Grupo A");
    EXPECT_EQ(Valor("V_MA_PRECIOS_BORRADOR", "IDLISTA", "TIPOLISTA = 'G'").toString(), "L2");
    // The prices themselves are untouched.
    EXPECT_DOUBLE_EQ(Valor("V_MA_PRECIOS", "PRECIO1", "ID = " + id1).toDouble(), 100);
    EXPECT_DOUBLE_EQ(Valor("V_MA_PRECIOS", "PRECIO1", "ID = " + id2).toDouble(), 50);

    // Saved again with the same grid: the draft rows are updated, not doubled.
    a.AbreArticulo("SILLA");
    a.MSFlexGrid6.Limpia(2, 16);
    a.MSFlexGrid6.Filas[0] = QStringList{"LISTA O GRUPO", "MKTEORICO", "MK REAL", "Clase 1", "Clase 3", "Clase 5", "Clase 6",
                                         "Oferta_Desde", "Oferta_Hasta", "CantidadOf2", "Precio9", "CantidadOf3", "Precio10",
                                         "ConIVA", "", "ID"};
    a.MSFlexGrid6.Filas[1] = QStringList{"Lista 1", "0", "25", "130", "0", "0", "0", "", "", "0", "0", "0", "0", "0", "L", id1};
    ASSERT_TRUE(a.GrabaArticulo());
    EXPECT_EQ(db->count("V_MA_PRECIOS_BORRADOR", "IDLISTA = 'L1'"), 1);
    EXPECT_DOUBLE_EQ(Valor("V_MA_PRECIOS_BORRADOR", "PRECIO1", "IDLISTA = 'L1'").toDouble(), 130);
}

// In draft mode the form shows the article's own draft row, and saves on it: a second edit keeps
// the first one staged, and an operator without the price right who changes only the description
// is not told of a price change (the staged prices are what the form showed).
TEST_F(ArticuloGrabaTest, InDraftModeTheFormShowsAndKeepsTheArticlesStagedPrices)
{
    Articulo("SILLA", "UN", 10, "PRECIO1", "20");
    db->exec("INSERT INTO V_MA_PRECIOS_BORRADOR (IDARTICULO, TIPOLISTA, IDLISTA, NOMBRE, COSTO, PRECIO1, USUARIO) VALUES "
             "('SILLA', 'B', '', 'Lista Base', 30, 30, 'ANA')");
    ArticuloSuper& a = ArticuloSuper::Global();
    a.pBorrador = true;
    a.AbreArticulo("SILLA");
    ASSERT_TRUE(a.EsModificacion);
    EXPECT_EQ(gExtUtil().ValorCurrency(a.Texto("precio1")), Currency::fromInt(30));
    a.PuedeModificarPrecios = false;
    a.SetTexto("Descripcion", "SILLA ALTA");
    EXPECT_TRUE(a.GrabaArticulo()) << TestOperator().messages().join("|").toStdString();
    EXPECT_TRUE(TestOperator().shown().empty()) << TestOperator().messages().join("|").toStdString();
    EXPECT_EQ(Valor("V_MA_ARTICULOS", "DESCRIPCION", "IDARTICULO = 'SILLA'").toString(), "SILLA ALTA");
    EXPECT_DOUBLE_EQ(Valor("V_MA_ARTICULOS", "PRECIO1", "IDARTICULO = 'SILLA'").toDouble(), 20);
    EXPECT_EQ(db->count("V_MA_PRECIOS_BORRADOR", "IDARTICULO = 'SILLA' AND TIPOLISTA = 'B'"), 1);
    EXPECT_DOUBLE_EQ(Valor("V_MA_PRECIOS_BORRADOR", "PRECIO1", "IDARTICULO = 'SILLA' AND TIPOLISTA = 'B'").toDouble(), 30);
}

// A draft table of an older database without the cost panel's other percentages: the percentage
// typed goes to the article as before, not lost with the staging; the prices are still staged.
TEST_F(ArticuloGrabaTest, InDraftModeAPercentageTheDraftCannotHoldReachesTheArticle)
{
    Articulo("SILLA", "UN", 10, "PRECIO1", "20");
    db->exec("ALTER TABLE V_MA_PRECIOS_BORRADOR DROP COLUMN PORCSEGURO");
    ArticuloSuper& a = ArticuloSuper::Global();
    a.pBorrador = true;
    a.AbreArticulo("SILLA");
    ASSERT_TRUE(a.EsModificacion);
    ASSERT_GE(a.IndiceCampo("PorcSeguro"), 0);
    a.SetTexto("PorcSeguro", EnPantalla("4.5"));
    a.SetTexto("precio1", EnPantalla("25"));
    ASSERT_TRUE(a.GrabaArticulo()) << TestOperator().messages().join("|").toStdString();
    EXPECT_DOUBLE_EQ(Valor("V_MA_ARTICULOS", "PORCSEGURO", "IDARTICULO = 'SILLA'").toDouble(), 4.5);
    EXPECT_DOUBLE_EQ(Valor("V_MA_ARTICULOS", "PRECIO1", "IDARTICULO = 'SILLA'").toDouble(), 20);
    EXPECT_EQ(db->count("V_MA_PRECIOS_BORRADOR", "IDARTICULO = 'SILLA' AND TIPOLISTA = 'B'"), 1);
}

// In draft mode every staged list row is journalled with the save, as every staging is: each
// point of sale holds the draft the main database does, and the save asks nothing.
TEST_F(ArticuloGrabaTest, InDraftModeEveryStagedListReachesThePointsOfSale)
{
    Articulo("SILLA", "UN", 10, "CuentaProveedor", "'P1'");
    db->exec("INSERT INTO V_MA_PRECIOS (IDLISTA, NOMBRE, IDARTICULO, TIPOLISTA, PRECIO1) VALUES "
             "('L1', 'Lista 1', 'SILLA', 'V', 100), ('L2', 'Lista 2', 'SILLA', 'V', 50)");
    const QString id1 = db->scalar("SELECT ID FROM V_MA_PRECIOS WHERE IDARTICULO = 'SILLA' AND IDLISTA = 'L1'").toString();
    const QString id2 = db->scalar("SELECT ID FROM V_MA_PRECIOS WHERE IDARTICULO = 'SILLA' AND IDLISTA = 'L2'").toString();
    ArticuloSuper& a = ArticuloSuper::Global();
    a.pBorrador = true;
    a.AbreArticulo("SILLA");
    a.ClaseVenta = "1";
    a.ClaseCompulsa = "3";
    a.ClaseSugerida = "5";
    a.ClaseOferta = "6";
    a.MSFlexGrid6.Limpia(3, 16);
    a.MSFlexGrid6.Filas[0] = QStringList{"LISTA O GRUPO", "MKTEORICO", "MK REAL", "Clase 1", "Clase 3", "Clase 5", "Clase 6",
                                         "Oferta_Desde", "Oferta_Hasta", "CantidadOf2", "Precio9", "CantidadOf3", "Precio10",
                                         "ConIVA", "", "ID"};
    a.MSFlexGrid6.Filas[1] = QStringList{"Lista 1", "0", "25", "120", "0", "0", "0", "", "", "0", "0", "0", "0", "0", "L", id1};
    a.MSFlexGrid6.Filas[2] = QStringList{"Lista 2", "0", "25", "60", "0", "0", "0", "", "", "0", "0", "0", "0", "0", "L", id2};
    ASSERT_TRUE(a.GrabaArticulo());
    EXPECT_TRUE(TestOperator().messages().isEmpty()) << TestOperator().messages().join("|").toStdString();
    EXPECT_EQ(db->count("V_MA_PRECIOS_BORRADOR", "IDARTICULO = 'SILLA' AND TIPOLISTA = 'V'"), 2);
    for (const QString& d : kPuntosVenta)
        for (const char* lista : {"L1", "L2"})
            EXPECT_EQ(CuentaEn(d, "V_MA_PRECIOS_BORRADOR", QString("IDARTICULO = 'SILLA' AND IDLISTA = '%1'").arg(lista)), 1)
                << d.toStdString() << lista;
}

TEST_F(ArticuloGrabaTest, InDraftModeAFailedScriptTakesTheDraftRowsBackToo)
{
    Articulo("SILLA", "UN", 10, "PRECIO1", "20");
    db->exec("INSERT INTO V_MA_PRECIOS (IDLISTA, NOMBRE, IDARTICULO, TIPOLISTA, PRECIO1) VALUES ('L1', 'Lista 1', 'SILLA', 'V', 100)");
    const QString id1 = db->scalar("SELECT ID FROM V_MA_PRECIOS WHERE IDARTICULO = 'SILLA'").toString();
    db->exec("CREATE TRIGGER rechaza_silla BEFORE UPDATE ON V_MA_ARTICULOS WHEN NEW.DESCRIPCION = 'NO' "
             "BEGIN SELECT RAISE(ABORT, 'rechazada'); END");
    ArticuloSuper& a = ArticuloSuper::Global();
    a.pBorrador = true;
    a.AbreArticulo("SILLA");
    a.ClaseVenta = "1";
    a.ClaseCompulsa = "2";
    a.ClaseSugerida = "3";
    a.ClaseOferta = "4";
    a.MSFlexGrid6.Limpia(2, 16);
    a.MSFlexGrid6.Filas[1] = QStringList{"Lista 1", "0", "0", "120", "0", "0", "0", "", "", "0", "0", "0", "0", "0", "L", id1};
    a.SetTexto("Costo", "11"); // the article's own prices change too
    a.SetTexto("descripcion", "NO");
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    EXPECT_FALSE(a.GrabaArticulo());
    EXPECT_EQ(db->count("V_MA_PRECIOS_BORRADOR", "IDARTICULO = 'SILLA'"), 0);
    EXPECT_DOUBLE_EQ(Valor("V_MA_ARTICULOS", "COSTO", "IDARTICULO = 'SILLA'").toDouble(), 10);
}

// ---- deletion ---------------------------------------------------------------------------------------------

class ArticuloBorraTest : public ArticuloGrabaTest {
protected:
    // The article and its satellite rows, here and at both points of sale.
    void ConFilas(const QString& codigo)
    {
        const QString c = Sql(codigo);
        const QStringList filas = {
            "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD) VALUES (" + c + ", 'x', 'UN')",
            "INSERT INTO S_TA_EQUIV (IdArticulo, IDUNIDAD, IDUNIDAD_EQUIV, Coeficiente) VALUES (" + c + ", 'CJ', 'UN', 6)",
            "INSERT INTO V_MA_PRECIOS (IDLISTA, NOMBRE, IDARTICULO, TIPOLISTA) VALUES ('L2', 'Lista 2', " + c + ", 'V')",
            "INSERT INTO V_MA_ARTCATREL (IDARTICULO, IDCATEGORIA) VALUES (" + c + ", 'C1')",
            "INSERT INTO V_MA_PRECIOS_BORRADOR (IDARTICULO, TIPOLISTA, IDLISTA) VALUES (" + c + ", 'V', 'L2')"};
        for (const QString& f : filas) {
            db->exec(f);
            for (const QString& d : kPuntosVenta)
                ExecEn(d, f);
        }
    }
    // Rows of the article in one database: article, equivalences, prices, categories, draft.
    QList<int> Filas(const std::function<int(const QString&, const QString&)>& cuenta, const QString& codigo)
    {
        const QString w = "IDARTICULO = " + Sql(codigo);
        return {cuenta("V_MA_ARTICULOS", w), cuenta("S_TA_EQUIV", w), cuenta("V_MA_PRECIOS", w), cuenta("V_MA_ARTCATREL", w),
                cuenta("V_MA_PRECIOS_BORRADOR", w)};
    }
    QList<int> Aqui(const QString& codigo)
    {
        return Filas([&](const QString& t, const QString& w) { return db->count(t, w); }, codigo);
    }
    QList<int> En(const QString& base, const QString& codigo)
    {
        return Filas([&](const QString& t, const QString& w) { return CuentaEn(base, t, w); }, codigo);
    }
    static void UnaConfirmacion()
    {
        ASSERT_EQ(TestOperator().shown().size(), 1u);
        EXPECT_EQ(TestOperator().shown().at(0).text, "Confirma la baja de este registro?");
        EXPECT_EQ(TestOperator().shown().at(0).title, "ATENCION!");
        EXPECT_EQ(TestOperator().shown().at(0).style,
                  MsgBoxStyle::YesNo | MsgBoxStyle::Exclamation | MsgBoxStyle::DefaultButton2);
    }
};

TEST_F(ArticuloBorraTest, NoChangesNothing)
{
    ConFilas("MESA");
    ArticuloSuper& a = ArticuloSuper::Global();
    a.AbreArticulo("MESA");
    TestOperator().answerMsgBox(MsgBoxResult::No);
    a.UtilVek1_click("borrar");
    UnaConfirmacion();
    EXPECT_FALSE(a.pAceptar);
    EXPECT_FALSE(a.pCancelar);
    EXPECT_TRUE(a.EsModificacion);
    EXPECT_EQ(a.TxtFields[0].Texto, "MESA");
    EXPECT_EQ(Aqui("MESA"), (QList<int>{1, 1, 1, 1, 1}));
    for (const QString& d : kPuntosVenta)
        EXPECT_EQ(En(d, "MESA"), (QList<int>{1, 1, 1, 1, 1})) << d.toStdString();
}

TEST_F(ArticuloBorraTest, AnArticleWithoutMovementsIsDeletedWithAllItsRowsEverywhere)
{
    ConFilas("MESA");
    ArticuloSuper& a = ArticuloSuper::Global();
    a.AbreArticulo("MESA");
    TestOperator().answerMsgBox(MsgBoxResult::Yes);
    a.UtilVek1_click("BORRAR");
    UnaConfirmacion();
    EXPECT_FALSE(a.mErrorGrabacion);
    EXPECT_EQ(a.UltimaBaja, ArticuloSuper::Baja::Fisica);
    EXPECT_FALSE(a.EsModificacion);
    EXPECT_FALSE(a.mBorrando);
    EXPECT_EQ(Aqui("MESA"), (QList<int>{0, 0, 0, 0, 0}));
    for (const QString& d : kPuntosVenta)
        EXPECT_EQ(En(d, "MESA"), (QList<int>{0, 0, 0, 0, 0})) << d.toStdString();
    // Other articles keep their rows.
    EXPECT_EQ(db->count("V_MA_PRECIOS", "IDARTICULO = 'TAB'"), 1);
}

TEST_F(ArticuloBorraTest, AnArticleWithMovementsStaysSuspendedWithoutItsRows)
{
    ConFilas("SILLA");
    db->exec("INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, IDARTICULO, CANTIDAD) VALUES ('REM', '0001', 'SILLA', 3)");
    ArticuloSuper& a = ArticuloSuper::Global();
    a.AbreArticulo("SILLA");
    TestOperator().answerMsgBox(MsgBoxResult::Yes);
    a.UtilVek1_click("BORRAR");
    UnaConfirmacion();
    EXPECT_EQ(a.UltimaBaja, ArticuloSuper::Baja::Logica);
    EXPECT_EQ(Aqui("SILLA"), (QList<int>{1, 0, 0, 0, 0}));
    EXPECT_EQ(Valor("V_MA_ARTICULOS", "SUSPENDIDO", "IDARTICULO = 'SILLA'").toInt(), 1);
    for (const QString& d : kPuntosVenta) {
        EXPECT_EQ(En(d, "SILLA"), (QList<int>{1, 0, 0, 0, 0})) << d.toStdString();
        EXPECT_EQ(CuentaEn(d, "V_MA_ARTICULOS", "IDARTICULO = 'SILLA' AND SUSPENDIDO = 1"), 1) << d.toStdString();
    }
}

TEST_F(ArticuloBorraTest, ADeletionTheDatabaseRefusesLeavesEverythingAsItWas)
{
    ConFilas("MESA");
    db->exec("CREATE TRIGGER no_borra BEFORE DELETE ON V_MA_ARTICULOS BEGIN SELECT RAISE(ABORT, 'en uso'); END");
    ArticuloSuper& a = ArticuloSuper::Global();
    a.AbreArticulo("MESA");
    TestOperator().answerMsgBox(MsgBoxResult::Yes).answerMsgBox(MsgBoxResult::OK);
    a.UtilVek1_click("BORRAR");
    ASSERT_EQ(TestOperator().titles().size(), 2);
    EXPECT_EQ(TestOperator().titles().at(1), "Aviso al Operador!");
    EXPECT_TRUE(a.mErrorGrabacion);
    EXPECT_EQ(a.UltimaBaja, ArticuloSuper::Baja::Ninguna);
    // The form still holds the article as it was.
    EXPECT_TRUE(a.EsModificacion);
    EXPECT_FALSE(a.mBorrando);
    EXPECT_EQ(a.TxtFields[0].Texto, "MESA");
    EXPECT_EQ(Aqui("MESA"), (QList<int>{1, 1, 1, 1, 1}));
    for (const QString& d : kPuntosVenta)
        EXPECT_EQ(En(d, "MESA"), (QList<int>{1, 1, 1, 1, 1})) << d.toStdString();
}

// ---- other commands ------------------------------------------------------------------------------------------

TEST_F(ArticuloGrabaTest, PlanillaShowsTheArticleListReadOnly)
{
    Articulo("SILLA", "UN", 10);
    QString titulo;
    int filas = -1;
    bool soloLectura = false;
    QString clave;
    ExtPlanilla::SetMuestra([&](ExtPlanilla::FrmPlanilla& v) {
        titulo = v.windowTitle();
        filas = v.Grilla->rowCount();
        soloLectura = v.Grilla->editTriggers() == QAbstractItemView::NoEditTriggers;
        clave = v.ColumnaClave;
        EXPECT_GE(v.FilaDeClave("SILLA"), 0);
    });
    ArticuloSuper& a = ArticuloSuper::Global();
    a.UtilVek1_click("PLANILLA");
    EXPECT_EQ(titulo, QString::fromUtf8("Artículos"));
    EXPECT_EQ(filas, 2); // TAB and SILLA
    EXPECT_TRUE(soloLectura);
    EXPECT_EQ(clave, "Articulo");
}

TEST_F(ArticuloGrabaTest, ReporteIsNotAvailableAndUnknownKeysDoNothing)
{
    ArticuloSuper& a = ArticuloSuper::Global();
    a.pAceptar = a.pCancelar = true;
    a.UtilVek1_click("OTRA");
    EXPECT_FALSE(a.pAceptar);
    EXPECT_FALSE(a.pCancelar);
    EXPECT_TRUE(TestOperator().shown().empty());
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    a.UtilVek1_click("reporte");
    EXPECT_EQ(TestOperator().messages(), QStringList{"Opcion no habilitada!!"});
}

TEST_F(ArticuloGrabaTest, GrabarOnAHiddenFormSavesAndUnloadsIt)
{
    ArticuloSuper& a = NuevaMesa();
    a.pLlamadaInterna = true;
    int descargas = 0;
    a.DescargaFormulario = [&] { ++descargas; };
    a.UtilVek1_click("grabar");
    EXPECT_TRUE(a.pAceptar);
    EXPECT_FALSE(a.Grabando);
    EXPECT_EQ(descargas, 1);
    EXPECT_EQ(db->count("V_MA_ARTICULOS", "IDARTICULO = 'MESA'"), 1);
    EXPECT_EQ(a.TxtFields[0].Texto, "MESA"); // an internal call is never cleared
}

TEST_F(ArticuloGrabaTest, AChangedCostAsksTheConfirmationBeforeAndAfterTheSave)
{
    // The cost follows the supplier's list price (class 1) when the fields are validated.
    Articulo("SILLA", "UN", 10, "PRECIO1", "10");
    ArticuloSuper& a = ArticuloSuper::Global();
    a.AbreArticulo("SILLA");
    a.pLlamadaInterna = true;
    a.DescargaFormulario = [] {};
    QList<bool> llamadas;
    ArticuloSuper::FrmConfirmar() = [&](ArticuloSuper::DatosConfirmar& d) {
        llamadas << d.Insumos;
        EXPECT_EQ(d.LblTitulo, "El cambio en el Costo del Articulo SILLA afecta el costo de los siguientes articulos:");
        d.HayDatos = false;
    };
    a.UtilVek1_click("GRABAR"); // cost as loaded: no confirmation
    EXPECT_TRUE(llamadas.isEmpty());
    a.AbreArticulo("SILLA");
    a.SetTexto("precio1", "12");
    a.UtilVek1_click("GRABAR");
    EXPECT_EQ(llamadas, (QList<bool>{false, true}));
    EXPECT_DOUBLE_EQ(Valor("V_MA_ARTICULOS", "COSTO", "IDARTICULO = 'SILLA'").toDouble(), 12);
}

TEST_F(ArticuloGrabaTest, GrabarOfANewArticleClearsTheFormAndProposesTheNextCode)
{
    ArticuloSuper& a = NuevaMesa();
    a.UtilVek1_click("GRABAR");
    EXPECT_TRUE(a.pAceptar);
    EXPECT_EQ(db->count("V_MA_ARTICULOS", "IDARTICULO = 'MESA'"), 1);
    EXPECT_FALSE(a.EsAlta);
    EXPECT_EQ(a.TxtFields[0].Texto, ModCodigos::BuscaCodigoLibre(0));
    EXPECT_TRUE(a.Texto("descripcion").isEmpty());
}

TEST_F(ArticuloGrabaTest, CerrarOfAFormNotCalledInternallyEndsTheProgram)
{
    ArticuloSuper& a = ArticuloSuper::Global();
    EXPECT_THROW(a.UtilVek1_click("CERRAR"), ProgramTerminated);
    a.pLlamadaInterna = true;
    int descargas = 0;
    a.DescargaFormulario = [&] { ++descargas; };
    a.UtilVek1_click("CERRAR");
    EXPECT_EQ(descargas, 2);
    EXPECT_TRUE(a.pCancelar);
    EXPECT_FALSE(a.pAceptar);
}

// Columns stored empty that the form shows blank (the days to expiry, an unticked box) and the
// operator left: a save of another field writes neither, live or with the draft on, and one that
// another station set since is kept with no question.
TEST_F(ArticuloGrabaTest, ASaveLeavesTheEmptyColumnsTheOperatorDidNotTouch)
{
    Articulo("SILLA", "UN", 10, "PRECIO1", "20");
    for (bool borrador : {false, true}) {
        db->exec("UPDATE V_MA_ARTICULOS SET LARGO = NULL, INSUMOSPORPORCENTAJE = NULL WHERE IDARTICULO = 'SILLA'");
        ArticuloSuper& a = ArticuloSuper::Global();
        a.pBorrador = borrador;
        a.AbreArticulo("SILLA");
        db->exec("UPDATE V_MA_ARTICULOS SET LARGO = '30' WHERE IDARTICULO = 'SILLA'");
        a.SetTexto("descripcion", borrador ? "Una" : "Otra");
        ASSERT_TRUE(a.GrabaArticulo()) << TestOperator().messages().join("|").toStdString();
        EXPECT_TRUE(TestOperator().shown().empty()) << TestOperator().messages().join("|").toStdString();
        EXPECT_EQ(Valor("V_MA_ARTICULOS", "DESCRIPCION", "IDARTICULO = 'SILLA'").toString(), borrador ? "Una" : "Otra");
        EXPECT_EQ(Valor("V_MA_ARTICULOS", "LARGO", "IDARTICULO = 'SILLA'").toInt(), 30) << borrador;
        EXPECT_TRUE(Valor("V_MA_ARTICULOS", "INSUMOSPORPORCENTAJE", "IDARTICULO = 'SILLA'").isNull()) << borrador;
    }
}

} // namespace

} // namespace test_articulo_graba
