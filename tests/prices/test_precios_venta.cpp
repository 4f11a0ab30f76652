#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "EnPantalla.h"
#include "TextosImporte.h"
#include "../common/CommonFixture.h"
#include "Dll_Display.h"
#include "FrmPreciosVenta.h"
#include "ModSQL.h"
#include "PreciosVenta.h"
#include "SqliteProvider.h"
#include "articles/window/ModAbrirArticulo.h"
#include "replication/ModGruposEmp.h"
#include "AperturasPlanilla.h"

namespace test_precios_venta {

namespace {

// Article A1 (cost 100, VAT 21 %, supplier P1) in the sale lists MINORISTA (prices with VAT),
// MAYORISTA (without VAT, group blank), NORTE and NORTE B of the group ZONA NORTE, ESPECIAL (kept
// out of the base update) and a purchase list. Classes 4 to 7 are the grid's sale, survey,
// suggested and offer classes.
class PreciosVentaTest : public CommonDbTest {
protected:
    void SetUp() override
    {
        CommonDbTest::SetUp();
        ModSQL::Reset();
        ModGruposEmp::ResetModGruposEmp();
        Articulos::gCod.clear();
        Articulos::gBorrador = false;
        TestOperator().clear();
        Config("CantidadDecimalesArticulos", "2");
        Config("piva", "21");
        Config("ClasePrecioVenta", "4");
        Config("ClasePrecioCompulsa", "5");
        Config("ClasePrecioSugerido", "6");
        Config("ClasePrecioOferta", "7");
        const char* nombres[8] = {"Lista", "Flete", "Seguro", "Venta", "Compulsa", "Sugerido", "Oferta", "Especial"};
        for (int i = 0; i < 8; ++i)
            Config(QStringLiteral("NOM_PCLASE%1").arg(i + 1), QString::fromLatin1(nombres[i]));
        db->exec("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, COSTO, TASAIVA, EXENTO, IMPUESTOS, CUENTAPROVEEDOR, "
                 "MONEDA) VALUES ('A1', 'YERBA 1KG', 100, 21, 0, 0, 'P1', 1)");
        db->exec("INSERT INTO V_MA_PRECIOSCAB (IDLISTA, NOMBRE, TIPOLISTA, GRUPO) VALUES ('1', 'MINORISTA', 'V', NULL), "
                 "('2', 'MAYORISTA', 'V', ''), ('3', 'NORTE', 'V', 'ZONA NORTE'), ('5', 'NORTE B', 'V', 'ZONA NORTE'), "
                 "('6', 'ESPECIAL', 'V', NULL), ('9', 'PROVEEDOR', 'C', NULL)");
        Lista(1, "1", "MINORISTA", 1, "150, 140, 160, 135");
        Lista(2, "2", "MAYORISTA", 0, "118, 115, 125, 0");
        Lista(3, "3", "NORTE", 1, "130, 120, 140, 0");
        Lista(4, "5", "NORTE B", 1, "131, 121, 141, 0");
        Lista(5, "6", "ESPECIAL", 0, "1, 1, 1, 1");
        db->exec("UPDATE V_MA_PRECIOS SET ACTUALIZABASE = 1 WHERE IDLISTA = '6'");
        db->exec("INSERT INTO V_MA_PRECIOS (ID, IDLISTA, NOMBRE, IDARTICULO, TIPOLISTA, COSTO) VALUES "
                 "(6, '9', 'PROVEEDOR', 'A1', 'C', 100)");
    }
    void TearDown() override
    {
        EXPECT_TRUE(TestOperator().allAnswersUsed());
        TestOperator().clear();
        LiberaDisplay();
        ModSQL::Reset();
        ModGruposEmp::ResetModGruposEmp();
        Articulos::gCod.clear();
        Articulos::gBorrador = false;
        CommonDbTest::TearDown();
    }
    void Lista(int id, const char* lista, const char* nombre, int conIva, const char* precios4a7, const QString& base = {})
    {
        const QString sentencia =
            QStringLiteral("INSERT INTO V_MA_PRECIOS (ID, IDLISTA, NOMBRE, IDARTICULO, CONIVA, TIPOLISTA, UTILIDAD, MKTEORICO, "
                           "PRECIO1, PRECIO4, PRECIO5, PRECIO6, PRECIO7, DESCRIPCIONARTICULO) VALUES (%1, '%2', '%3', 'A1', "
                           "%4, 'V', 10, 25, 99, %5, 'YERBA 1KG')")
                .arg(id)
                .arg(QLatin1String(lista), QLatin1String(nombre))
                .arg(conIva)
                .arg(QLatin1String(precios4a7));
        if (base.isEmpty())
            db->exec(sentencia);
        else
            Exec(base, sentencia);
    }
    PreciosVenta& Abre(PreciosVenta& f, const QString& codigo = QStringLiteral("A1"))
    {
        f.pIdArticulo = codigo;
        f.Form_Load();
        return f;
    }
    static int Fila(const PreciosVenta& f, const QString& nombre)
    {
        for (int r = 1; r < f.MSFlexGrid6.Rows(); ++r)
            if (f.MSFlexGrid6.TextMatrix(r, 0) == nombre)
                return r;
        return -1;
    }
    static QString Celda(const PreciosVenta& f, const QString& nombre, const QString& titulo)
    {
        return f.MSFlexGrid6.TextMatrix(Fila(f, nombre), f.ColGrid(titulo));
    }
    // A text typed into a cell, key by key, and confirmed with Enter.
    static void Edita(PreciosVenta& f, const QString& nombre, const QString& titulo, const QString& texto)
    {
        f.MSFlexGrid6.Row = Fila(f, nombre);
        f.MSFlexGrid6.Col = f.ColGrid(titulo);
        f.MSFlexGrid6_Click();
        ASSERT_TRUE(f.MSFlexGrid6_KeyPress(texto.at(0).unicode())) << titulo.toStdString();
        for (QChar ch : texto.mid(1)) {
            const int k = f.txtEditV_KeyPress(ch.unicode());
            if (k != 0)
                f.txtEditV.Texto += QChar(k);
        }
        f.txtEditV_KeyPress(13);
        f.txtEditV_KeyDown(13);
    }
    // A cell opened with its text, emptied and confirmed.
    static void Borra(PreciosVenta& f, const QString& nombre, const QString& titulo)
    {
        f.MSFlexGrid6.Row = Fila(f, nombre);
        f.MSFlexGrid6.Col = f.ColGrid(titulo);
        ASSERT_TRUE(f.MSFlexGrid6_DblClick());
        EXPECT_EQ(f.txtEditV.Texto, f.MSFlexGrid6.TextMatrix(f.MSFlexGrid6.Row, f.MSFlexGrid6.Col));
        f.txtEditV.Texto.clear();
        f.txtEditV_KeyDown(13);
    }
    QString Ruta(const QString& base) const { return QDir(db->dir()).filePath(base + ".db"); }
    void Exec(const QString& base, const QString& sql)
    {
        ModGruposEmp::EsperaEnvio(); // what the sender was asked has landed
        SqliteProvider p;
        ConnectionParams params;
        params.database = Ruta(base);
        p.open(params);
        p.executeNative(sql);
        p.close();
    }
    QVariant Valor(const QString& base, const QString& sql)
    {
        ModGruposEmp::EsperaEnvio(); // what the sender was asked has landed
        SqliteProvider p;
        ConnectionParams params;
        params.database = Ruta(base);
        p.open(params);
        auto rs = p.queryNative(sql);
        const QVariant v = rs && !rs->eof() ? rs->value(0) : QVariant();
        p.close();
        return v;
    }
    QVariant Precio(const QString& columna, int id)
    {
        return db->scalar(QStringLiteral("SELECT %1 FROM V_MA_PRECIOS WHERE ID = %2").arg(columna).arg(id));
    }
};

// ---- opening and the grid -----------------------------------------------------------------------------

TEST_F(PreciosVentaTest, LoadShowsTheHeaderTheListsAndTheGroupOnce)
{
    PreciosVenta f;
    Abre(f);
    EXPECT_TRUE(TestOperator().shown().empty());
    EXPECT_EQ(f.Texto("IdArticulo"), "A1");
    EXPECT_EQ(f.Texto("descripcion"), "YERBA 1KG");
    EXPECT_EQ(f.Texto("Costo"), EnPantalla("100.00")); // with its decimals, as the operator reads it
    EXPECT_EQ(f.Texto("TasaIVA"), "21");
    EXPECT_EQ(f.Texto("CuentaProveedor"), "P1");
    EXPECT_EQ(f.cboMoneda, "1");
    EXPECT_FALSE(f.pBorrador);

    const PreciosVenta::Grilla& g = f.MSFlexGrid6;
    ASSERT_EQ(g.Cols, 16);
    const QStringList titulos{"LISTA O GRUPO", "MKTEORICO", "MK REAL", "Venta", "Compulsa", "Sugerido", "Oferta",
                              "Oferta_Desde", "Oferta_Hasta", "CantidadOf2", "Precio9", "CantidadOf3", "Precio10", "ConIVA"};
    for (int c = 0; c < titulos.size(); ++c)
        EXPECT_EQ(g.TextMatrix(0, c), titulos[c]) << c;
    EXPECT_EQ(g.TextMatrix(0, 15), "ID");
    // Lists by name, then the group once with its first list's values; ESPECIAL and the purchase
    // list stay out; two empty rows close the grid.
    ASSERT_EQ(g.Rows(), 6);
    const char* filas[3][5] = {{"MAYORISTA", "L", "2", "118.00", "18.00"},
                               {"MINORISTA", "L", "1", "150.00", "23.97"},
                               {"ZONA NORTE", "G", "3", "130.00", "7.44"}};
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(g.TextMatrix(r + 1, 0), filas[r][0]);
        EXPECT_EQ(g.TextMatrix(r + 1, 14), filas[r][1]);
        EXPECT_EQ(g.TextMatrix(r + 1, 15), filas[r][2]);
        EXPECT_EQ(g.TextMatrix(r + 1, 3), EnPantalla(filas[r][3])) << "the price with its decimals";
        // MK REAL is the mark-up the sale price realises over the cost (VAT taken out when the list has it).
        EXPECT_EQ(g.TextMatrix(r + 1, 2), EnPantalla(filas[r][4])) << filas[r][0];
    }
    EXPECT_TRUE(g.TextMatrix(4, 0).isEmpty());
    EXPECT_TRUE(g.TextMatrix(5, 0).isEmpty());
    EXPECT_EQ(g.Row, 1);
    EXPECT_EQ(g.Col, 3);
    EXPECT_EQ(g.Anchos.value(0), 2500);
    EXPECT_EQ(g.Anchos.value(14), 0);
    EXPECT_EQ(g.Anchos.value(15), 0);
    EXPECT_FALSE(f.txtToolsTipsVisible);

    // The ungroup button sits on the group's name only; pressing it lists the group's lists one by one.
    f.MSFlexGrid6.Row = 3;
    f.MSFlexGrid6.Col = 0;
    f.MSFlexGrid6_RowColChange();
    EXPECT_TRUE(f.cmdDesagruparVisible);
    f.MSFlexGrid6.Col = 1;
    f.MSFlexGrid6_RowColChange();
    EXPECT_FALSE(f.cmdDesagruparVisible);
    f.MSFlexGrid6.Col = 0;
    f.MSFlexGrid6_RowColChange();
    f.cmdDesagrupar_Click();
    EXPECT_FALSE(f.cmdDesagruparVisible);
    ASSERT_EQ(f.MSFlexGrid6.Cols, 12);
    EXPECT_EQ(f.MSFlexGrid6.TextMatrix(0, 9), "ConIVA");
    QStringList listas;
    for (int r = 1; r < f.MSFlexGrid6.Rows(); ++r)
        if (!f.MSFlexGrid6.TextMatrix(r, 0).isEmpty())
            listas << f.MSFlexGrid6.TextMatrix(r, 0) + "/" + f.MSFlexGrid6.TextMatrix(r, 10);
    listas.sort();
    EXPECT_EQ(listas, (QStringList{"MAYORISTA/L", "MINORISTA/L", "NORTE B/L", "NORTE/L"}));
}

TEST_F(PreciosVentaTest, InterleavedGroupsShowOneRowPerRunOfTheirLists)
{
    db->exec("INSERT INTO V_MA_PRECIOSCAB (IDLISTA, NOMBRE, TIPOLISTA, GRUPO) VALUES ('7', 'NORTE A', 'V', 'ZONA O''SUR')");
    Lista(7, "7", "NORTE A", 0, "200, 0, 0, 0");
    PreciosVenta f;
    Abre(f);
    QStringList filas;
    for (int r = 1; r < f.MSFlexGrid6.Rows(); ++r)
        filas << f.MSFlexGrid6.TextMatrix(r, 0) + "/" + f.MSFlexGrid6.TextMatrix(r, 15);
    // By list name: NORTE (ZONA NORTE), NORTE A (ZONA O'SUR), NORTE B (ZONA NORTE again).
    EXPECT_EQ(filas, (QStringList{"MAYORISTA/2", "MINORISTA/1", "ZONA NORTE/3", "ZONA O'SUR/7", "ZONA NORTE/4", "/", "/"}));
    // A group name with an apostrophe opens like any other.
    f.MSFlexGrid6.Row = 4;
    f.MSFlexGrid6.Col = 0;
    f.cmdDesagrupar_Click();
    filas.clear();
    for (int r = 1; r < f.MSFlexGrid6.Rows(); ++r)
        if (!f.MSFlexGrid6.TextMatrix(r, 0).isEmpty())
            filas << f.MSFlexGrid6.TextMatrix(r, 0) + "/" + f.MSFlexGrid6.TextMatrix(r, 10);
    EXPECT_TRUE(filas.contains("NORTE A/L")) << filas.join(",").toStdString();
    EXPECT_TRUE(filas.contains("ZONA NORTE/G")) << filas.join(",").toStdString();
    EXPECT_TRUE(TestOperator().shown().empty());
}

TEST_F(PreciosVentaTest, HeaderRulesAndMissingArticle)
{
    // An exempt article shows rate 0; rate 0 without exemption shows the configured rate.
    db->exec("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, COSTO, TASAIVA, EXENTO) VALUES ('EX', 'EXENTO', 5, 10.5, 1), "
             "('CERO', 'SIN TASA', 5, 0, 0)");
    PreciosVenta exento, cero;
    Abre(exento, "EX");
    EXPECT_EQ(exento.ChkExento, 1);
    EXPECT_EQ(exento.Texto("TasaIVA"), "0");
    Abre(cero, "CERO");
    EXPECT_EQ(cero.ChkExento, 0);
    EXPECT_EQ(cero.Texto("TasaIVA"), "21");
    // An article without sale lists: an untitled grid of 2 rows and 14 columns.
    EXPECT_EQ(cero.MSFlexGrid6.Rows(), 2);
    EXPECT_EQ(cero.MSFlexGrid6.Cols, 14);
    EXPECT_TRUE(cero.MSFlexGrid6.TextMatrix(0, 0).isEmpty());

    PreciosVenta nada;
    TestOperator().expectMsgBox("Debe seleccionar un articulo");
    Abre(nada, "NO EXISTE");
    ASSERT_EQ(TestOperator().messages(), QStringList{"Debe seleccionar un articulo"});
    EXPECT_EQ(TestOperator().titles(), QStringList{"Aviso al operador!!!"});
    EXPECT_TRUE(nada.Texto("IdArticulo").isEmpty());
    EXPECT_TRUE(nada.MSFlexGrid6.TextMatrix(0, 0).isEmpty());
}

TEST_F(PreciosVentaTest, AClassKeyThatNamesNoClassLeavesTheGridEmpty)
{
    db->exec("UPDATE TA_CONFIGURACION SET VALOR = '7 OR 1=1' WHERE CLAVE = 'ClasePrecioOferta'");
    PreciosVenta f;
    Abre(f);
    EXPECT_EQ(f.Texto("IdArticulo"), "A1");
    EXPECT_EQ(f.MSFlexGrid6.Rows(), 2);
    EXPECT_TRUE(f.MSFlexGrid6.TextMatrix(0, 0).isEmpty());
    EXPECT_TRUE(TestOperator().shown().empty());
}

// ---- editing, validation and the mark-up --------------------------------------------------------------------

TEST_F(PreciosVentaTest, ArithmeticInAPriceCellGivesItsValueAndTheMarkUpFollows)
{
    PreciosVenta f;
    Abre(f);
    Edita(f, "MAYORISTA", "Venta", "100*1.3");
    EXPECT_FALSE(f.HayError);
    EXPECT_TRUE(TestOperator().shown().empty());
    EXPECT_EQ(Celda(f, "MAYORISTA", "Venta"), EnPantalla("130.00")); // as a loaded amount shows
    EXPECT_EQ(Celda(f, "MAYORISTA", "MK REAL"), EnPantalla("30.00"));
    EXPECT_FALSE(f.txtEditVVisible);
    // Enter in the sale price goes down one row in the same column.
    EXPECT_EQ(f.MSFlexGrid6.Row, Fila(f, "MINORISTA"));
    EXPECT_EQ(f.MSFlexGrid6.Col, f.ColGrid("Venta"));

    // A mark-up entered prices its own row; the other rows keep their prices.
    const QString minorista = Celda(f, "MINORISTA", "Venta");
    Edita(f, "MAYORISTA", "MK REAL", "50");
    EXPECT_EQ(Celda(f, "MAYORISTA", "Venta"), EnPantalla("150.00"));
    EXPECT_EQ(Celda(f, "MINORISTA", "Venta"), minorista);
    // Another price column only moves one column right and recomputes nothing.
    Edita(f, "MINORISTA", "Compulsa", "(10+2)*10");
    EXPECT_EQ(Celda(f, "MINORISTA", "Compulsa"), EnPantalla("120.00"));
    EXPECT_EQ(f.MSFlexGrid6.Col, f.ColGrid("Sugerido"));
    // An empty price is accepted and stays empty.
    Borra(f, "MINORISTA", "Sugerido");
    EXPECT_FALSE(f.HayError);
    EXPECT_TRUE(Celda(f, "MINORISTA", "Sugerido").isEmpty());
}

TEST_F(PreciosVentaTest, CellValuesAreCheckedByTheirColumn)
{
    PreciosVenta f;
    Abre(f);
    const QString rango = "Fecha Oferta desde mayor a hasta, corrija el campo y vuelva a intentarlo";
    struct Caso {
        const char* titulo;
        const char* texto;
        const char* mensaje; // empty: accepted
    } casos[] = {
        {"Venta", "abc", "Venta: «abc» no es un número."},
        {"Venta", "10/0", ""},                                           // division by zero gives 0
        {"Venta", "10 ^ 20 * 10 ^ 20", "Venta: «10 ^ 20 * 10 ^ 20» da un valor mayor de lo que admite."}, // the evaluator overflows
        {"Venta", "10-60", "Venta: «10-60» da «-50», que es negativo y no admite valores negativos."},
        {"Venta", "1000000000000000", "Venta: «1000000000000000» es mayor de lo que admite."},
        {"Venta", "922337203685477", ""}, // the largest whole amount the row holds
        {"MKTEORICO", "101", "Mk Teórico: «101» es mayor de lo que admite."},
        {"MKTEORICO", "-1", "Mk Teórico: «-1» es negativo y no admite valores negativos."},
        {"MKTEORICO", "1,5x", "Mk Teórico: «1,5x» no es un número."},
        {"MKTEORICO", "100", ""},
        {"MKTEORICO", "0", ""},
        // The real mark-up is a number too; below the cost it is negative.
        {"MK REAL", "abc", "Mk Real: «abc» no es un número."},
        {"MK REAL", "1e400", "Mk Real: «1e400» no es un número."},
        {"MK REAL", "-12", ""},
        {"Oferta_Desde", "31/02/2027", "El valor del campo Oferta_Desde es Incorrecto"},
        {"Oferta_Desde", "10012027", ""}, // typed without separators: 10/01/2027
        {"Oferta_Hasta", "", "Debe informar la Fecha Hasta"},
        {"Oferta_Hasta", "09012027", ""},
        {"Oferta_Hasta", "10012027", ""}, // the same day as the start
    };
    for (const Caso& c : casos) {
        TestOperator().clear();
        const QString esperado = QString::fromUtf8(c.mensaje);
        // The end date one day before the start is refused, whichever of the two was typed last.
        const bool antes = QString::fromLatin1(c.texto) == "09012027";
        if (!esperado.isEmpty() || antes) TestOperator().expectMsgBox(antes ? rango : esperado);
        f.MSFlexGrid6.Row = Fila(f, "MINORISTA");
        f.MSFlexGrid6.Col = f.ColGrid(QString::fromLatin1(c.titulo));
        f.MSFlexGrid6_Click();
        f.MSFlexGrid6_KeyPress(32);
        f.txtEditV.Texto.clear();
        for (QChar ch : QString::fromUtf8(c.texto)) {
            const int k = f.txtEditV_KeyPress(ch.unicode());
            if (k)
                f.txtEditV.Texto += QChar(k);
        }
        f.txtEditV_KeyDown(13);
        if (esperado.isEmpty() && !antes) {
            EXPECT_FALSE(f.HayError) << c.titulo << " " << c.texto;
            EXPECT_TRUE(TestOperator().shown().empty()) << c.titulo << " " << c.texto;
            f.txtEditV_KeyDown(27);
        } else {
            EXPECT_TRUE(f.HayError) << c.titulo << " " << c.texto;
            // A number's refusal names the column on its first line, then says what it takes.
            ASSERT_EQ(TestOperator().messages().size(), 1) << c.titulo << " " << c.texto;
            EXPECT_EQ(TestOperator().messages().first().section('\n', 0, 0), antes ? rango : esperado) << c.titulo << " " << c.texto;
            EXPECT_EQ(TestOperator().titles(), QStringList{"Aviso al operador..."});
            EXPECT_TRUE(f.txtEditVVisible);
            f.txtEditV_KeyDown(27);
        }
    }
    EXPECT_EQ(Celda(f, "MINORISTA", "Oferta_Desde"), "10/01/2027");
    EXPECT_EQ(Celda(f, "MINORISTA", "Oferta_Hasta"), "10/01/2027");
    EXPECT_EQ(Celda(f, "MINORISTA", "MKTEORICO"), "0");
    // Clearing the start date clears the end date too.
    TestOperator().clear();
    Borra(f, "MINORISTA", "Oferta_Desde");
    EXPECT_TRUE(Celda(f, "MINORISTA", "Oferta_Hasta").isEmpty());
    // A key on the list name moves one column right and edits nothing.
    f.MSFlexGrid6.Col = 0;
    f.MSFlexGrid6.Row = 1;
    f.txtEditV.DataField = "LISTA O GRUPO";
    EXPECT_FALSE(f.MSFlexGrid6_KeyPress('x'));
    EXPECT_EQ(f.MSFlexGrid6.Col, 1);
}

// ---- the save -------------------------------------------------------------------------------------------------

TEST_F(PreciosVentaTest, SaveWritesEveryRowInOneScriptAndReplicatesIt)
{
    db->exec("INSERT INTO V_TA_TPV (CODIGO, Descripcion, Server, Dbname, Usuario) VALUES ('   1', 'Local 1', '#SQLITE', 'TPV1', 'u1')");
    TestDb::BuildSchema(Ruta("TPV1"));
    Lista(1, "1", "MINORISTA", 1, "150, 140, 160, 135", "TPV1");
    Lista(2, "2", "MAYORISTA", 0, "118, 115, 125, 0", "TPV1");
    Lista(3, "3", "NORTE", 1, "130, 120, 140, 0", "TPV1");
    Lista(4, "5", "NORTE B", 1, "131, 121, 141, 0", "TPV1");
    db->exec("UPDATE V_MA_PRECIOS SET DESDETRIGGER = 1");

    PreciosVenta f;
    Abre(f);
    Edita(f, "MAYORISTA", "Venta", "100*1.1");
    Edita(f, "ZONA NORTE", "Venta", "200");
    Edita(f, "MINORISTA", "Oferta_Desde", "01022027");
    Edita(f, "MINORISTA", "Oferta_Hasta", "28022027");
    ASSERT_TRUE(TestOperator().shown().empty());
    // The group's lists differ in the price changed there: asked first, naming each.
    TestOperator().expectMsgBox("Las 2 listas del grupo ZONA NORTE no tienen el mismo Venta: NORTE " + EnPantalla("130.00") +
                                    "; NORTE B " + EnPantalla("131.00") + QString::fromUtf8(".\n¿Las deja todas en ") + EnPantalla("200.00") + "?",
                                MsgBoxResult::Yes);
    EXPECT_TRUE(f.CmdAceptar_Click());
    EXPECT_FALSE(f.HayError);

    EXPECT_DOUBLE_EQ(Precio("PRECIO4", 2).toDouble(), 110);
    EXPECT_DOUBLE_EQ(Precio("UTILIDAD", 2).toDouble(), 10);
    // The group row writes what was changed in it to every sale list of the group; each list keeps
    // its own value of what was not.
    EXPECT_DOUBLE_EQ(Precio("PRECIO4", 3).toDouble(), 200);
    EXPECT_DOUBLE_EQ(Precio("PRECIO4", 4).toDouble(), 200);
    EXPECT_DOUBLE_EQ(Precio("PRECIO5", 4).toDouble(), 121);
    EXPECT_EQ(Precio("FHOFERTADESDE", 1).toString().left(10), "2027-02-01");
    EXPECT_EQ(Precio("FHOFERTAHASTA", 1).toString().left(10), "2027-02-28");
    EXPECT_TRUE(Precio("FHOFERTADESDE", 2).isNull());
    EXPECT_EQ(db->count("V_MA_PRECIOS", "DESDETRIGGER = 0 AND ID <= 4"), 4);
    // Lists the grid does not show are not touched.
    EXPECT_DOUBLE_EQ(Precio("PRECIO4", 5).toDouble(), 1);
    EXPECT_EQ(db->count("V_MA_PRECIOS_BORRADOR"), 0);
    // The point of sale got the same script.
    EXPECT_DOUBLE_EQ(Valor("TPV1", "SELECT PRECIO4 FROM V_MA_PRECIOS WHERE ID = 2").toDouble(), 110);
    EXPECT_DOUBLE_EQ(Valor("TPV1", "SELECT PRECIO4 FROM V_MA_PRECIOS WHERE ID = 4").toDouble(), 200);
    EXPECT_EQ(Valor("TPV1", "SELECT FHOFERTAHASTA FROM V_MA_PRECIOS WHERE ID = 1").toString().left(10), "2027-02-28");
}

// A mark-up typed in one row of the window (keys into the real grid) prices that row alone: the
// others keep their stored prices to the cent, on screen and once saved.
TEST_F(PreciosVentaTest, AMarkUpTypedInOneRowChangesThatRowOnly)
{
    db->exec("UPDATE V_MA_ARTICULOS SET COSTO = 10000 WHERE IDARTICULO = 'A1'");
    db->exec("UPDATE V_MA_PRECIOS SET PRECIO4 = 15000.37 WHERE ID = 2"); // MAYORISTA, no VAT: 50.00
    db->exec("UPDATE V_MA_PRECIOS SET PRECIO4 = 18150.61 WHERE ID = 1"); // MINORISTA, with VAT
    const AperturasPlanilla::Aperturas antes = AperturasPlanilla::Instaladas();
    InstalaPreciosVenta();
    AperturasPlanilla::Instaladas().preciosVenta("A1");
    QPointer<FrmPreciosVenta> w = FrmPreciosVenta::Instancia();
    ASSERT_TRUE(w);
    PreciosVenta& m = w->Modelo();
    const int mayorista = Fila(m, "MAYORISTA"), minorista = Fila(m, "MINORISTA"), norte = Fila(m, "ZONA NORTE");
    const int venta = m.ColGrid("Venta"), mk = m.ColGrid("MK REAL");
    ASSERT_EQ(Celda(m, "MAYORISTA", "MK REAL"), EnPantalla("50.00"));
    const QString antesMinorista = w->MSFlexGrid6->item(minorista, venta)->text();
    const QString antesNorte = w->MSFlexGrid6->item(norte, venta)->text();

    w->MSFlexGrid6->setCurrentCell(norte, mk);
    QTest::keyClick(w->MSFlexGrid6, '2');
    QTest::keyClicks(w->txtEditV, "0");
    QTest::keyClick(w->txtEditV, Qt::Key_Return);
    EXPECT_TRUE(TestOperator().shown().empty());
    // The edited group row: cost 10000 + 20 %, with VAT 21 %.
    EXPECT_EQ(w->MSFlexGrid6->item(norte, venta)->text(), EnPantalla("14520.00"));
    EXPECT_NE(w->MSFlexGrid6->item(norte, venta)->text(), antesNorte);
    // The others as they were.
    EXPECT_EQ(w->MSFlexGrid6->item(mayorista, venta)->text(), EnPantalla("15000.37"));
    EXPECT_EQ(w->MSFlexGrid6->item(minorista, venta)->text(), antesMinorista);

    TestOperator().expectMsgBox("Las 2 listas del grupo ZONA NORTE no tienen el mismo Venta", MsgBoxResult::Yes);
    EXPECT_TRUE(m.CmdAceptar_Click());
    EXPECT_FALSE(m.HayError);
    EXPECT_DOUBLE_EQ(Precio("PRECIO4", 2).toDouble(), 15000.37);
    EXPECT_DOUBLE_EQ(Precio("PRECIO4", 1).toDouble(), 18150.61);
    EXPECT_DOUBLE_EQ(Precio("PRECIO4", 3).toDouble(), 14520);
    EXPECT_DOUBLE_EQ(Precio("PRECIO4", 4).toDouble(), 14520);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    AperturasPlanilla::Instala(antes);
}

// The saved prices reach the points of sale that take prices, also one that is excepted from
// articles, and never one that is excepted from prices.
TEST_F(PreciosVentaTest, SavedPricesGoOnlyToThePointsOfSaleThatTakePrices)
{
    db->exec("INSERT INTO V_TA_TPV (CODIGO, Descripcion, Server, Dbname, Usuario, OL_ExceptoArticulos, OL_ExceptoPrecios) VALUES "
             "('   1', 'Sin articulos', '#SQLITE', 'TPV1', 'u1', 1, 0), ('   2', 'Sin precios', '#SQLITE', 'TPV2', 'u2', 0, 1)");
    for (const char* b : {"TPV1", "TPV2"}) {
        TestDb::BuildSchema(Ruta(b));
        Lista(2, "2", "MAYORISTA", 0, "118, 115, 125, 0", b);
    }
    PreciosVenta f;
    Abre(f);
    Edita(f, "MAYORISTA", "Venta", "121");
    ASSERT_TRUE(TestOperator().shown().empty());
    EXPECT_TRUE(f.CmdAceptar_Click());
    EXPECT_FALSE(f.HayError);
    EXPECT_DOUBLE_EQ(Precio("PRECIO4", 2).toDouble(), 121);
    EXPECT_DOUBLE_EQ(Valor("TPV1", "SELECT PRECIO4 FROM V_MA_PRECIOS WHERE ID = 2").toDouble(), 121);
    EXPECT_DOUBLE_EQ(Valor("TPV2", "SELECT PRECIO4 FROM V_MA_PRECIOS WHERE ID = 2").toDouble(), 118);
    EXPECT_EQ(db->count("AUX_ERR"), 0);
}

TEST_F(PreciosVentaTest, AFailedSaveIsReportedAndKeepsTheWindowOpen)
{
    db->exec("INSERT INTO V_TA_TPV (CODIGO, Descripcion, Server, Dbname, Usuario) VALUES ('   1', 'Local 1', '#SQLITE', 'TPV1', 'u1')");
    TestDb::BuildSchema(Ruta("TPV1"));
    Lista(2, "2", "MAYORISTA", 0, "118, 115, 125, 0", "TPV1");
    db->exec("CREATE TRIGGER TR_NO_PRECIOS BEFORE UPDATE ON V_MA_PRECIOS WHEN NEW.PRECIO4 = 110 BEGIN "
             "SELECT RAISE(ABORT, 'precio rechazado'); END");
    PreciosVenta f;
    Abre(f);
    Edita(f, "MINORISTA", "Venta", "140");
    Edita(f, "MAYORISTA", "Venta", "110");
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    EXPECT_FALSE(f.CmdAceptar_Click());
    EXPECT_TRUE(f.HayError);
    ASSERT_EQ(TestOperator().shown().size(), 1u);
    EXPECT_EQ(TestOperator().titles(), QStringList{"Aviso al Operador!"});
    // Rolled back whole, nothing replicated, and the edits are still on screen.
    EXPECT_DOUBLE_EQ(Precio("PRECIO4", 1).toDouble(), 150);
    EXPECT_DOUBLE_EQ(Valor("TPV1", "SELECT PRECIO4 FROM V_MA_PRECIOS WHERE ID = 2").toDouble(), 118);
    EXPECT_EQ(Celda(f, "MAYORISTA", "Venta"), EnPantalla("110.00"));
}

TEST_F(PreciosVentaTest, DraftSaveStagesOnlyChangedRowsAndWritesTheTheoreticalMarkUp)
{
    Config("PreciosArticulosPorBorrador", "si");
    db->exec("INSERT INTO V_TA_TPV (CODIGO, Descripcion, Server, Dbname, Usuario) VALUES ('   1', 'Local 1', '#SQLITE', 'TPV1', 'u1')");
    TestDb::BuildSchema(Ruta("TPV1"));
    PreciosVenta f;
    Abre(f);
    EXPECT_TRUE(f.pBorrador);
    EXPECT_TRUE(Articulos::gBorrador);
    EXPECT_TRUE(f.txtToolsTipsVisible);
    Edita(f, "MINORISTA", "Venta", "121*1.1");
    Edita(f, "MAYORISTA", "MKTEORICO", "40");
    Edita(f, "ZONA NORTE", "Oferta", "99");
    // The save asks nothing; its staged rows reach the point of sale with it.
    EXPECT_TRUE(f.CmdAceptar_Click());
    EXPECT_TRUE(TestOperator().messages().isEmpty()) << TestOperator().messages().join("|").toStdString();
    EXPECT_EQ(Valor("TPV1", "SELECT COUNT(*) FROM V_MA_PRECIOS_BORRADOR").toInt(), 2);

    // The price rows keep their prices; only the theoretical mark-up went there.
    EXPECT_DOUBLE_EQ(Precio("PRECIO4", 1).toDouble(), 150);
    EXPECT_DOUBLE_EQ(Precio("MKTEORICO", 2).toDouble(), 40);
    ASSERT_EQ(db->count("V_MA_PRECIOS_BORRADOR"), 2);
    const QString v = "IDARTICULO = 'A1' AND TIPOLISTA = 'V' AND IDLISTA = '1'";
    ASSERT_EQ(db->count("V_MA_PRECIOS_BORRADOR", v), 1);
    auto borrador = [&](const char* col, const QString& w) {
        return db->scalar(QStringLiteral("SELECT %1 FROM V_MA_PRECIOS_BORRADOR WHERE %2").arg(QLatin1String(col), w));
    };
    EXPECT_DOUBLE_EQ(borrador("PRECIO4", v).toDouble(), 133.1);
    EXPECT_DOUBLE_EQ(borrador("PRECIO5", v).toDouble(), 140);
    EXPECT_DOUBLE_EQ(borrador("PRECIO1", v).toDouble(), 99); // a class the grid does not show comes from the row
    EXPECT_DOUBLE_EQ(borrador("COSTO", v).toDouble(), 100);
    EXPECT_DOUBLE_EQ(borrador("TASAIVA", v).toDouble(), 21);
    EXPECT_EQ(borrador("NOMBRE", v).toString(), "MINORISTA");
    EXPECT_EQ(borrador("USUARIO", v).toString(), "ANA");
    EXPECT_EQ(borrador("DESCRIPCIONARTICULO", v).toString(), "YERBA 1KG");
    EXPECT_TRUE(borrador("FHOFERTADESDE", v).isNull());
    // The group row is staged as the group, under its first list.
    const QString gr = "IDARTICULO = 'A1' AND TIPOLISTA = 'G' AND IDLISTA = '3'";
    EXPECT_EQ(borrador("NOMBRE", gr).toString(), "ZONA NORTE");
    EXPECT_DOUBLE_EQ(borrador("PRECIO7", gr).toDouble(), 99);

    // Saved again unchanged: the group finds its own draft row again and nothing is added.
    PreciosVenta otra;
    Abre(otra);
    TestOperator().clear();
    Edita(otra, "ZONA NORTE", "Oferta", "98");
    EXPECT_TRUE(otra.CmdAceptar_Click());
    EXPECT_EQ(db->count("V_MA_PRECIOS_BORRADOR"), 2);
    EXPECT_DOUBLE_EQ(borrador("PRECIO7", gr).toDouble(), 98);
}

// Two stations staging one article's draft from the sale prices form: another station staged
// MINORISTA's sale and survey prices since this window showed them. The sale price typed here is
// asked first (the list, the value staged now, the value typed); the survey price this operator
// did not change keeps what the other station staged, and so does the sale price answered No.
TEST_F(PreciosVentaTest, ADraftSaveAsksWhereAnotherStationStagedTheSamePriceSinceTheWindowShowedIt)
{
    Config("PreciosArticulosPorBorrador", "si");
    for (const int respuesta : {MsgBoxResult::No, MsgBoxResult::Yes}) {
        SCOPED_TRACE(respuesta == MsgBoxResult::No ? "No" : "Yes");
        db->exec("DELETE FROM V_MA_PRECIOS_BORRADOR");
        PreciosVenta f;
        Abre(f);
        ASSERT_TRUE(f.pBorrador);
        db->exec("INSERT INTO V_MA_PRECIOS_BORRADOR (IDARTICULO, TIPOLISTA, IDLISTA, NOMBRE, UTILIDAD, PRECIO4, PRECIO5, PRECIO6, "
                 "PRECIO7, USUARIO) VALUES ('A1', 'V', '1', 'MINORISTA', 10, 170, 145, 160, 135, 'OTRA')");
        Edita(f, "MINORISTA", "Venta", "133");
        TestOperator().clear();
        TestOperator().answerMsgBox(respuesta);
        EXPECT_TRUE(f.CmdAceptar_Click());
        const QStringList cajas = TestOperator().messages();
        ASSERT_EQ(cajas.size(), 1) << cajas.join("|").toStdString();
        EXPECT_TRUE(cajas[0].contains("MINORISTA (borrador), Venta") && cajas[0].contains("170") && cajas[0].contains("133"))
            << cajas[0].toStdString();
        const QString v = "IDARTICULO = 'A1' AND TIPOLISTA = 'V' AND IDLISTA = '1'";
        auto borrador = [&](const char* col) {
            return db->scalar(QStringLiteral("SELECT %1 FROM V_MA_PRECIOS_BORRADOR WHERE %2").arg(QLatin1String(col), v)).toDouble();
        };
        EXPECT_EQ(db->count("V_MA_PRECIOS_BORRADOR", v), 1);
        EXPECT_DOUBLE_EQ(borrador("PRECIO4"), respuesta == MsgBoxResult::No ? 170 : 133);
        EXPECT_DOUBLE_EQ(borrador("PRECIO5"), 145);
        // Nothing live changed.
        EXPECT_DOUBLE_EQ(Precio("PRECIO4", 1).toDouble(), 150);
        TestOperator().clear();
    }
}

TEST_F(PreciosVentaTest, DraftSaveIsOneActionARefusedMarkUpLeavesNoDraftRow)
{
    Config("PreciosArticulosPorBorrador", "SI");
    db->exec("INSERT INTO V_TA_TPV (CODIGO, Descripcion, Server, Dbname, Usuario) VALUES ('   1', 'Local 1', '#SQLITE', 'TPV1', 'u1')");
    TestDb::BuildSchema(Ruta("TPV1"));
    db->exec("CREATE TRIGGER TR_NO_MK BEFORE UPDATE ON V_MA_PRECIOS WHEN NEW.MKTEORICO = 40 BEGIN "
             "SELECT RAISE(ABORT, 'markup rechazado'); END");
    PreciosVenta f;
    Abre(f);
    Edita(f, "MINORISTA", "Venta", "133");
    Edita(f, "MAYORISTA", "MKTEORICO", "40");
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    EXPECT_FALSE(f.CmdAceptar_Click());
    EXPECT_TRUE(TestOperator().messages().value(0).contains("markup rechazado")) << TestOperator().messages().value(0).toStdString();
    // The staged price went with the refused mark-up: nothing here, nothing at the point of sale.
    EXPECT_EQ(db->count("V_MA_PRECIOS_BORRADOR"), 0);
    EXPECT_EQ(Valor("TPV1", "SELECT COUNT(*) FROM V_MA_PRECIOS_BORRADOR").toInt(), 0);
    EXPECT_FALSE(ModGlobal::gDB().gCnn->inTransaction());
    EXPECT_EQ(Celda(f, "MINORISTA", "Venta"), EnPantalla("133.00"));
}

// The header's numbers as the operator reads them, in the draft run as in the other.
TEST_F(PreciosVentaTest, HeaderNumbersInTheOperatorsNotation)
{
    db->exec("UPDATE V_MA_ARTICULOS SET COSTO = 1208.27, TASAIVA = 10.5, IMPUESTOS = 2.25 WHERE IDARTICULO = 'A1'");
    for (bool borrador : {false, true}) {
        Articulos::gBorrador = borrador;
        PreciosVenta f;
        Abre(f);
        EXPECT_EQ(f.Texto("Costo"), EnPantalla("1208.27")) << borrador;
        EXPECT_EQ(f.Texto("TasaIVA"), EnPantalla("10.5")) << borrador;
        EXPECT_EQ(f.Texto("Impuestos"), EnPantalla("2.25")) << borrador;
    }
}

TEST_F(PreciosVentaTest, PendingDraftValuesAreMarkedAtTheLoad)
{
    db->exec("INSERT INTO V_MA_PRECIOS_BORRADOR (IDARTICULO, TIPOLISTA, IDLISTA, NOMBRE, COSTO, PRECIO1, TASAIVA, IMPUESTOS) "
             "VALUES ('A1', 'B', '', 'Lista Base', 120, 5, 21, 0)");
    db->exec("INSERT INTO V_MA_PRECIOS_BORRADOR (IDARTICULO, TIPOLISTA, IDLISTA, NOMBRE, UTILIDAD, PRECIO4, PRECIO5, PRECIO6, "
             "PRECIO7) VALUES ('A1', 'V', '1', 'MINORISTA', 23.97, 160, 140, 160, 135), "
             "('A1', 'V', '2', 'MAYORISTA', 18.00, 118, 115, 125, 0)");
    Articulos::gBorrador = true;
    PreciosVenta f;
    Abre(f);
    EXPECT_TRUE(f.TxtFields[f.IndiceCampo("Costo")].Marcado);
    EXPECT_EQ(f.TxtFields[f.IndiceCampo("Costo")].ToolTip, EnPantalla("120.00"));
    EXPECT_FALSE(f.TxtFields[f.IndiceCampo("TasaIVA")].Marcado);
    const int mino = Fila(f, "MINORISTA"), mayo = Fila(f, "MAYORISTA");
    EXPECT_TRUE(f.MSFlexGrid6.Marcadas.contains(qMakePair(mino, 3)));
    EXPECT_FALSE(f.MSFlexGrid6.Marcadas.contains(qMakePair(mino, 4)));
    // The grid compares texts: the draft's 18 against the cell's 18.00 is marked; 118 against 118 is not.
    EXPECT_TRUE(f.MSFlexGrid6.Marcadas.contains(qMakePair(mayo, 2)));
    EXPECT_FALSE(f.MSFlexGrid6.Marcadas.contains(qMakePair(mayo, 3)));
    EXPECT_EQ(f.txtToolsTips, "MAYORISTA: \tMK REAL = 18\r\nMINORISTA: \tVenta = " + EnPantalla("160.00"));
    // The draft mode word alone puts the draft in use: this form's save goes to it, and its
    // " En Borrador" panel shows.
    EXPECT_TRUE(f.pBorrador);
    EXPECT_TRUE(f.txtToolsTipsVisible);
}

// ---- the change check ----------------------------------------------------------------------------------------------

TEST_F(PreciosVentaTest, ChangeCheckComparesTheSixPriceAndDateCells)
{
    db->exec("UPDATE V_MA_PRECIOS SET FHOFERTADESDE = '2027-01-05T00:00:00' WHERE ID = 1");
    PreciosVenta f;
    Abre(f);
    RecordsetPtr rs;
    ModGlobal::gDB().AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_PRECIOS WHERE ID = 1"), rs);
    ASSERT_TRUE(rs && !rs->eof());
    const int r = Fila(f, "MINORISTA");
    EXPECT_EQ(f.MSFlexGrid6.TextMatrix(r, 7), "05/01/2027");
    EXPECT_FALSE(f.HayCambioPrecios(*rs, false, r));
    struct Caso {
        int col;
        const char* texto;
        bool cambio;
    } casos[] = {
        {3, "150.00", false},   // the same amount in another writing
        {3, "150.01", true},
        {6, "0", true},
        {2, "99", false},       // the mark-ups are no part of the check
        {1, "3", false},
        {9, "12", false},       // nor the quantity offers
        {7, "05/01/2027", false},
        {7, "5/1/2027", true},  // the same day written otherwise counts
        {8, "", false},
        {8, "06/01/2027", true},
    };
    for (const Caso& c : casos) {
        const QString antes = f.MSFlexGrid6.TextMatrix(r, c.col);
        f.MSFlexGrid6.SetTextMatrix(r, c.col, QString::fromLatin1(c.texto));
        EXPECT_EQ(f.HayCambioPrecios(*rs, false, r), c.cambio) << c.col << " " << c.texto;
        f.MSFlexGrid6.SetTextMatrix(r, c.col, antes);
    }
    // The header branch compares the cost, taxes and rate the window shows with the article.
    RecordsetPtr art;
    ModGlobal::gDB().AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_ARTICULOS WHERE IDARTICULO = 'A1'"), art);
    EXPECT_FALSE(f.HayCambioPrecios(*art, true, 0));
    f.TxtFields[f.IndiceCampo("Costo")].Texto = "100.5";
    EXPECT_TRUE(f.HayCambioPrecios(*art, true, 0));
}

// ---- survey and offer panel -------------------------------------------------------------------------------------

TEST_F(PreciosVentaTest, SurveyAndInsertOfTheCurrentListAfterTheFirstClick)
{
    db->exec("INSERT INTO v_mv_compulsa (idcompulsa, idarticulo, fechacarga, usuario, competidor1, competidor2, "
             "competidor3, compulsa1, compulsa2, compulsa3, observaciones) VALUES (42, 'A1', '2026-12-01', 'LUIS', "
             "'SUPER A', '  ', 'SUPER C', 145.5, 150, 151, 'precios de gondola')");
    db->exec("INSERT INTO V_MV_INSERT (IdInsert, IdArticulo, VigenciaDesde, VigenciaHasta, PrecioOferta) VALUES "
             "(7, 'A1', '01/12/2026', '31/12/2099', 125.5)");
    db->exec("UPDATE V_MA_PRECIOS SET idcompulsa = 42, idInsert = 7, FHOFERTADESDE = '2026-12-01T00:00:00', "
             "FHOFERTAHASTA = '2099-12-31T00:00:00' WHERE ID = 1");
    PreciosVenta f;
    Abre(f);
    const int r = Fila(f, "MINORISTA");
    f.MSFlexGrid6.Row = r;
    f.MSFlexGrid6_EnterCell();
    EXPECT_FALSE(f.FrmCompulsa.Visible); // no click yet
    f.MSFlexGrid6_Click();
    f.MSFlexGrid6_EnterCell();
    ASSERT_TRUE(f.FrmCompulsa.Visible);
    EXPECT_EQ(f.FrmCompulsa.lblNumeroCompulsa, "00000042");
    EXPECT_EQ(f.FrmCompulsa.lblUsuarioCompulsa, "LUIS");
    EXPECT_EQ(f.FrmCompulsa.lblCompetidor[0], "SUPER A");
    EXPECT_EQ(f.FrmCompulsa.lblCompetidor[1], "Competidor 2");
    EXPECT_EQ(f.FrmCompulsa.lblCompulsa[0], EnPantalla("145.50"));
    EXPECT_EQ(f.FrmCompulsa.LBLObservacionesCompulsa, "precios de gondola");
    EXPECT_EQ(f.FrmCompulsa.lblOfertHasta, "Oferta Hasta....: 31/12/2099    Precio Oferta ..: ");
    EXPECT_EQ(f.LblPrecioInsert, EnPantalla("125.5"));

    // A price typed in the offer class while the insert runs is warned about and kept.
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    Edita(f, "MINORISTA", "Oferta", "120");
    EXPECT_EQ(TestOperator().messages(), QStringList{"Atencion, el articulo esta en un Insert"});
    EXPECT_EQ(Celda(f, "MINORISTA", "Oferta"), EnPantalla("120.00"));

    // A row with neither hides the panel.
    f.MSFlexGrid6.Row = Fila(f, "MAYORISTA");
    f.MSFlexGrid6_EnterCell();
    EXPECT_FALSE(f.FrmCompulsa.Visible);
    EXPECT_EQ(f.LblPrecioInsert, "0.00");
}

// ---- opening from the sheet ------------------------------------------------------------------------------------

TEST_F(PreciosVentaTest, TheSheetOpensOneWindowForTheArticle)
{
    const AperturasPlanilla::Aperturas antes = AperturasPlanilla::Instaladas();
    InstalaPreciosVenta();
    ASSERT_TRUE(AperturasPlanilla::Instaladas().preciosVenta);
    ModGlobal::gParametroAdicional = "BORRADOR";
    AperturasPlanilla::Instaladas().preciosVenta("A1");
    FrmPreciosVenta* w = FrmPreciosVenta::Instancia();
    ASSERT_TRUE(w);
    EXPECT_TRUE(Articulos::gBorrador);
    EXPECT_EQ(w->Modelo().Texto("IdArticulo"), "A1");
    EXPECT_EQ(w->MSFlexGrid6->rowCount(), 6);
    EXPECT_EQ(w->MSFlexGrid6->item(1, 0)->text(), "MAYORISTA");
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8("Modificación de Precios de Venta"));
    // A second opening keeps the article it was loaded with.
    AperturasPlanilla::Instaladas().preciosVenta("OTRO");
    EXPECT_EQ(FrmPreciosVenta::Instancia(), w);
    EXPECT_EQ(w->Modelo().Texto("IdArticulo"), "A1");
    delete w;
    AperturasPlanilla::Instala(antes);
    ModGlobal::gParametroAdicional.clear();
}

// The road through the window's keys: a list's price and a group's theoretical mark-up
// changed, F2: the group's lists take the mark-up and keep each its own price (they differ), here
// and at the point of sale; nothing is asked, nothing of the group's prices was changed.
TEST_F(PreciosVentaTest, AGroupRowLeftAsItWasLevelsNoneOfItsListsPrices)
{
    db->exec("INSERT INTO V_TA_TPV (CODIGO, Descripcion, Server, Dbname, Usuario) VALUES ('   1', 'Local 1', '#SQLITE', 'TPV1', 'u1')");
    TestDb::BuildSchema(Ruta("TPV1"));
    Lista(1, "1", "MINORISTA", 1, "150, 140, 160, 135", "TPV1");
    Lista(2, "2", "MAYORISTA", 0, "118, 115, 125, 0", "TPV1");
    Lista(3, "3", "NORTE", 1, "130, 120, 140, 0", "TPV1");
    Lista(4, "5", "NORTE B", 1, "131, 121, 141, 0", "TPV1");
    const AperturasPlanilla::Aperturas antes = AperturasPlanilla::Instaladas();
    InstalaPreciosVenta();
    AperturasPlanilla::Instaladas().preciosVenta("A1");
    QPointer<FrmPreciosVenta> w = FrmPreciosVenta::Instancia();
    ASSERT_TRUE(w);
    PreciosVenta& m = w->Modelo();
    auto teclea = [&](int fila, int col, const QString& texto) {
        w->MSFlexGrid6->setCurrentCell(fila, col);
        QTest::keyClick(w->MSFlexGrid6, texto.at(0).toLatin1());
        ASSERT_FALSE(w->txtEditV->isHidden());
        QTest::keyClicks(w->txtEditV, texto.mid(1));
        QTest::keyClick(w->txtEditV, Qt::Key_Return);
    };
    teclea(Fila(m, "MAYORISTA"), m.ColGrid("Venta"), "119");
    teclea(Fila(m, "ZONA NORTE"), m.ColGrid("MKTEORICO"), "30");
    QTest::keyClick(w->MSFlexGrid6, Qt::Key_F2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(TestOperator().messages().isEmpty()) << TestOperator().messages().join("|").toStdString();
    for (const QString& base : {QString(), QStringLiteral("TPV1")}) {
        SCOPED_TRACE(base.toStdString());
        auto valor = [&](const char* col, int id) {
            return base.isEmpty() ? Precio(col, id).toDouble()
                                  : Valor(base, QString("SELECT %1 FROM V_MA_PRECIOS WHERE ID = %2").arg(col).arg(id)).toDouble();
        };
        EXPECT_DOUBLE_EQ(valor("PRECIO4", 2), 119);
        EXPECT_DOUBLE_EQ(valor("PRECIO4", 3), 130);
        EXPECT_DOUBLE_EQ(valor("PRECIO4", 4), 131);
        EXPECT_DOUBLE_EQ(valor("MKTEORICO", 3), 30);
        EXPECT_DOUBLE_EQ(valor("MKTEORICO", 4), 30);
    }
    AperturasPlanilla::Instala(antes);
}

// A group's lists holding one sale price and different real mark-ups (or offer dates): the group
// row's sale price, or its offer date, typed and F2 levels more than the price, so the question
// names each column the lists differ in, each list with its value there, before anything is
// written. "No" leaves every list as it was and says so; "Sí" levels them, here and at the point of sale.
TEST_F(PreciosVentaTest, TheGroupQuestionNamesTheRealMarkUpAndTheDatesTheRowLevels)
{
    db->exec("INSERT INTO V_TA_TPV (CODIGO, Descripcion, Server, Dbname, Usuario) VALUES ('   1', 'Local 1', '#SQLITE', 'TPV1', 'u1')");
    TestDb::BuildSchema(Ruta("TPV1"));
    struct Caso {
        const char* titulo;
        const char* texto;
        const char* pregunta; // the columns named, then each list's values
        int respuesta;
    };
    const Caso casos[] = {
        {"Venta", "200", "no tienen el mismo MK REAL: NORTE 10.00; NORTE B 12.00", MsgBoxResult::No},
        {"Venta", "200", "no tienen el mismo MK REAL: NORTE 10.00; NORTE B 12.00", MsgBoxResult::Yes},
        {"Oferta_Desde", "01032027", "no tienen el mismo Oferta_Desde: NORTE 01/02/2027; NORTE B sin fecha.", MsgBoxResult::Yes},
    };
    const AperturasPlanilla::Aperturas antes = AperturasPlanilla::Instaladas();
    InstalaPreciosVenta();
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.titulo) + " " + std::to_string(c.respuesta));
        for (const QString& base : {QString(), QStringLiteral("TPV1")}) {
            const QString s = "DELETE FROM V_MA_PRECIOS WHERE ID IN (3, 4)";
            base.isEmpty() ? db->exec(s) : Exec(base, s);
            Lista(3, "3", "NORTE", 1, "130, 120, 140, 0", base);
            Lista(4, "5", "NORTE B", 1, "130, 120, 140, 0", base);
            const QString m = "UPDATE V_MA_PRECIOS SET UTILIDAD = 12 WHERE ID = 4";
            const QString d = "UPDATE V_MA_PRECIOS SET FHOFERTADESDE = '2027-02-01T00:00:00', FHOFERTAHASTA = '2027-12-31T00:00:00' "
                              "WHERE ID = 3";
            base.isEmpty() ? db->exec(m) : Exec(base, m);
            base.isEmpty() ? db->exec(d) : Exec(base, d);
        }
        const QString filaAntes = db->scalar("SELECT group_concat(PRECIO4 || '|' || UTILIDAD || '|' || ifnull(FHOFERTADESDE, ''), ' ') "
                                             "FROM V_MA_PRECIOS WHERE ID IN (3, 4)").toString();
        AperturasPlanilla::Instaladas().preciosVenta("A1");
        QPointer<FrmPreciosVenta> w = FrmPreciosVenta::Instancia();
        ASSERT_TRUE(w);
        PreciosVenta& m = w->Modelo();
        const int fila = Fila(m, "ZONA NORTE");
        w->MSFlexGrid6->setCurrentCell(fila, m.ColGrid(c.titulo));
        const QString texto = EnPantalla(c.texto);
        QTest::keyClick(w->MSFlexGrid6, texto.at(0).toLatin1());
        ASSERT_FALSE(w->txtEditV->isHidden());
        QTest::keyClicks(w->txtEditV, texto.mid(1));
        QTest::keyClick(w->txtEditV, Qt::Key_Return);
        const QString mk = m.MSFlexGrid6.TextMatrix(fila, m.ColGrid("MK REAL"));
        TestOperator().expectMsgBox(QLatin1String(c.titulo) == QLatin1String("Venta") ? EnPantalla(c.pregunta) : c.pregunta,
                                    c.respuesta);
        // "No" is told that nothing of the save landed.
        if (c.respuesta == MsgBoxResult::No)
            TestOperator().expectMsgBox(QString::fromUtf8("No se grabó nada: ni las listas del grupo ZONA NORTE ni los demás cambios. "
                                                          "Lo tecleado sigue en la ventana."));
        QTest::keyClick(w->MSFlexGrid6, Qt::Key_F2);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(TestOperator().messages().size(), c.respuesta == MsgBoxResult::No ? 2 : 1)
            << TestOperator().messages().join("|").toStdString();
        EXPECT_TRUE(TestOperator().messages().first().startsWith("Las 2 listas del grupo ZONA NORTE"));
        TestOperator().clear();
        for (const QString& base : {QString(), QStringLiteral("TPV1")}) {
            SCOPED_TRACE(base.toStdString());
            auto valor = [&](const char* col, int id) {
                const QString s = QString("SELECT %1 FROM V_MA_PRECIOS WHERE ID = %2").arg(col).arg(id);
                return base.isEmpty() ? db->scalar(s) : Valor(base, s);
            };
            if (c.respuesta == MsgBoxResult::No) {
                // Nothing written: the window stays with what was typed.
                EXPECT_EQ(db->scalar("SELECT group_concat(PRECIO4 || '|' || UTILIDAD || '|' || ifnull(FHOFERTADESDE, ''), ' ') "
                                     "FROM V_MA_PRECIOS WHERE ID IN (3, 4)").toString(), filaAntes);
                EXPECT_DOUBLE_EQ(valor("UTILIDAD", 4).toDouble(), 12);
                continue;
            }
            for (int id : {3, 4}) {
                if (QLatin1String(c.titulo) == QLatin1String("Venta")) {
                    EXPECT_DOUBLE_EQ(valor("PRECIO4", id).toDouble(), 200) << id;
                    EXPECT_NEAR(valor("UTILIDAD", id).toDouble(), ModFormato::ValorImporte(mk).toDouble(), 0.005) << id;
                } else {
                    EXPECT_EQ(QDateTime::fromString(valor("FHOFERTADESDE", id).toString().left(19), Qt::ISODate).date(),
                              QDate(2027, 3, 1)) << id;
                    EXPECT_DOUBLE_EQ(valor("UTILIDAD", id).toDouble(), id == 3 ? 10 : 12) << id;
                }
            }
        }
        if (w) w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    AperturasPlanilla::Instala(antes);
}

TEST_F(PreciosVentaTest, TheWindowEditsACellByKeysAndSavesWithF2)
{
    const AperturasPlanilla::Aperturas antes = AperturasPlanilla::Instaladas();
    InstalaPreciosVenta();
    AperturasPlanilla::Instaladas().preciosVenta("A1");
    QPointer<FrmPreciosVenta> w = FrmPreciosVenta::Instancia();
    ASSERT_TRUE(w);
    PreciosVenta& m = w->Modelo();
    w->MSFlexGrid6->setCurrentCell(1, 3); // MAYORISTA, sale price
    QTest::keyClick(w->MSFlexGrid6, '9');
    ASSERT_TRUE(m.txtEditVVisible);
    ASSERT_FALSE(w->txtEditV->isHidden());
    QTest::keyClicks(w->txtEditV, "0+20");
    QTest::keyClick(w->txtEditV, Qt::Key_Return);
    EXPECT_TRUE(TestOperator().shown().empty());
    EXPECT_TRUE(w->txtEditV->isHidden());
    EXPECT_EQ(w->MSFlexGrid6->item(1, 3)->text(), EnPantalla("110.00"));
    EXPECT_EQ(w->MSFlexGrid6->item(1, 2)->text(), EnPantalla("10.00"));
    EXPECT_EQ(m.MSFlexGrid6.Col, 3);
    EXPECT_EQ(m.MSFlexGrid6.Row, 2);
    EXPECT_EQ(w->MSFlexGrid6->currentRow(), 2);

    // F2 with a refused value still open: the value is refused and nothing is saved.
    w->MSFlexGrid6->setCurrentCell(2, 1);
    QTest::keyClick(w->MSFlexGrid6, '2');
    QTest::keyClicks(w->txtEditV, "00");
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    QTest::keyClick(w->txtEditV, Qt::Key_F2);
    ASSERT_EQ(TestOperator().messages().size(), 1);
    EXPECT_EQ(TestOperator().messages().first().section('\n', 0, 0), QString::fromUtf8("Mk Teórico: «200» es mayor de lo que admite."));
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->txtEditV->isHidden());
    EXPECT_DOUBLE_EQ(Precio("PRECIO4", 2).toDouble(), 118);
    // Corrected, F2 takes the open value, saves and closes the window.
    w->txtEditV->setText("30");
    QTest::keyClick(w->txtEditV, Qt::Key_F2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_DOUBLE_EQ(Precio("PRECIO4", 2).toDouble(), 110);
    EXPECT_DOUBLE_EQ(Precio("MKTEORICO", 1).toDouble(), 30);
    EXPECT_FALSE(FrmPreciosVenta::Instancia());
    AperturasPlanilla::Instala(antes);
}

// A value refused in a cell's editor: the refused text stays selected, so the next key types over
// it, and a click on another cell goes there, the refused text left unwritten.
TEST_F(PreciosVentaTest, AfterARefusalTheNextKeyAndClickGoWhereTheOperatorPoints)
{
    const AperturasPlanilla::Aperturas antes = AperturasPlanilla::Instaladas();
    InstalaPreciosVenta();
    AperturasPlanilla::Instaladas().preciosVenta("A1");
    QPointer<FrmPreciosVenta> w = FrmPreciosVenta::Instancia();
    ASSERT_TRUE(w);
    w->MSFlexGrid6->setCurrentCell(1, 3); // MAYORISTA, sale price
    const QString precio = w->MSFlexGrid6->item(1, 3)->text();
    QTest::keyClick(w->MSFlexGrid6, '9');
    ASSERT_FALSE(w->txtEditV->isHidden());
    QApplication::clipboard()->setText("1,234,5");
    w->txtEditV->selectAll();
    QTest::keyClick(w->txtEditV, Qt::Key_V, Qt::ControlModifier);
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    QTest::keyClick(w->txtEditV, Qt::Key_Return);
    ASSERT_EQ(TestOperator().messages().size(), 1);
    EXPECT_TRUE(TestOperator().messages().first().contains(QString::fromUtf8("«1,234,5» no es un número")))
        << TestOperator().messages().first().toStdString();
    TestOperator().clear();
    ASSERT_FALSE(w->txtEditV->isHidden());
    QTest::keyClicks(w->txtEditV, "530");
    EXPECT_EQ(w->txtEditV->text(), "530");
    // Refused again (told once already for that text), then a click elsewhere: the cell is left as
    // it was.
    w->txtEditV->selectAll();
    QTest::keyClick(w->txtEditV, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(w->txtEditV, Qt::Key_Return);
    ASSERT_FALSE(w->txtEditV->isHidden());
    const QRect r = w->MSFlexGrid6->visualItemRect(w->MSFlexGrid6->item(2, 3));
    QTest::mouseClick(w->MSFlexGrid6->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_TRUE(w->txtEditV->isHidden());
    EXPECT_EQ(w->MSFlexGrid6->currentRow(), 2);
    EXPECT_EQ(w->MSFlexGrid6->item(1, 3)->text(), precio);
    EXPECT_TRUE(TestOperator().shown().empty()) << TestOperator().messages().join("|").toStdString();
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    AperturasPlanilla::Instala(antes);
}

// Lists coded as the catalogue stores them, blanks in front: a mark-up typed on a group's row and
// F2 write every list of the group, in the main database and at the point of sale, beside the
// price changed on another row in the same F2.
TEST_F(PreciosVentaTest, AMarkUpTypedOnAGroupRowIsSavedToEveryListOfTheGroup)
{
    db->exec("INSERT INTO V_TA_TPV (CODIGO, Descripcion, Server, Dbname, Usuario) VALUES ('   1', 'Local 1', '#SQLITE', 'TPV1', 'u1')");
    TestDb::BuildSchema(Ruta("TPV1"));
    for (const QString& base : {QString(), QStringLiteral("TPV1")}) {
        if (!base.isEmpty()) {
            Lista(2, "2", "MAYORISTA", 0, "118, 115, 125, 0", base);
            Lista(3, "3", "NORTE", 1, "130, 120, 140, 0", base);
            Lista(4, "5", "NORTE B", 1, "131, 121, 141, 0", base);
        }
        const QString s = "UPDATE V_MA_PRECIOS SET IDLISTA = '   ' || IDLISTA WHERE IDLISTA IN ('3', '5')";
        base.isEmpty() ? db->exec(s) : Exec(base, s);
    }
    db->exec("UPDATE V_MA_PRECIOSCAB SET IDLISTA = '   ' || IDLISTA WHERE IDLISTA IN ('3', '5')");
    const AperturasPlanilla::Aperturas antes = AperturasPlanilla::Instaladas();
    InstalaPreciosVenta();
    AperturasPlanilla::Instaladas().preciosVenta("A1");
    QPointer<FrmPreciosVenta> w = FrmPreciosVenta::Instancia();
    ASSERT_TRUE(w);
    PreciosVenta& m = w->Modelo();
    w->MSFlexGrid6->setCurrentCell(Fila(m, "ZONA NORTE"), m.ColGrid("MKTEORICO"));
    QTest::keyClick(w->MSFlexGrid6, '3');
    QTest::keyClicks(w->txtEditV, "0");
    QTest::keyClick(w->txtEditV, Qt::Key_Return);
    w->MSFlexGrid6->setCurrentCell(Fila(m, "MAYORISTA"), m.ColGrid("Venta"));
    QTest::keyClick(w->MSFlexGrid6, '1');
    QTest::keyClicks(w->txtEditV, "21");
    QTest::keyClick(w->txtEditV, Qt::Key_Return);
    ASSERT_TRUE(TestOperator().shown().empty()) << TestOperator().messages().join("|").toStdString();
    QTest::keyClick(w->MSFlexGrid6, Qt::Key_F2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(TestOperator().shown().empty()) << TestOperator().messages().join("|").toStdString();
    for (const QString& base : {QString(), QStringLiteral("TPV1")}) {
        SCOPED_TRACE(base.toStdString());
        auto valor = [&](const QString& columna, int id) {
            const QString sql = QStringLiteral("SELECT %1 FROM V_MA_PRECIOS WHERE ID = %2").arg(columna).arg(id);
            return base.isEmpty() ? db->scalar(sql) : Valor(base, sql);
        };
        EXPECT_DOUBLE_EQ(valor("MKTEORICO", 3).toDouble(), 30);
        EXPECT_DOUBLE_EQ(valor("MKTEORICO", 4).toDouble(), 30);
        EXPECT_DOUBLE_EQ(valor("PRECIO4", 2).toDouble(), 121);
    }
    AperturasPlanilla::Instala(antes);
}

} // namespace

namespace {

// Every amount cell of the sale prices window (the theoretical and real mark-ups and the four
// classes' prices), for each text of the table, typed through the grid's editor: what the cell shows
// after Enter is what F2 stores, here and at the point of sale, or the editor refuses it with its
// message (and Escape leaves the cell as it was).
TEST_F(PreciosVentaTest, EveryAmountCellStoresWhatItShowsOrRefuses)
{
    db->exec("INSERT INTO V_TA_TPV (CODIGO, Descripcion, Server, Dbname, Usuario) VALUES ('   1', 'Local', '#SQLITE', 'TPV1', 'u1')");
    TestDb::BuildSchema(Ruta("TPV1"));
    Lista(2, "2", "MAYORISTA", 0, "118, 115, 125, 0", "TPV1");
    const AperturasPlanilla::Aperturas antes = AperturasPlanilla::Instaladas();
    InstalaPreciosVenta();
    const struct {
        int col;
        const char* columna;
    } celdas[] = {{1, "MKTEORICO"}, {3, "PRECIO4"}, {4, "PRECIO5"}, {5, "PRECIO6"}, {6, "PRECIO7"}};
    for (const ImporteTecleado& tabla : kImportesTecleados) {
        const char* t = tabla.tecleado;
        const QString texto = QString::fromLatin1(t);
        AperturasPlanilla::Instaladas().preciosVenta("A1");
        QPointer<FrmPreciosVenta> w = FrmPreciosVenta::Instancia();
        ASSERT_TRUE(w);
        QTableWidget* g = w->MSFlexGrid6;
        int fila = -1;
        for (int r = 1; r < g->rowCount(); ++r)
            if (g->item(r, 0) && g->item(r, 0)->text().trimmed() == "MAYORISTA")
                fila = r;
        ASSERT_GT(fila, 0);
        for (const auto& c : celdas) {
            g->setCurrentCell(fila, c.col);
            TestOperator().clear();
            TestOperator().answerMsgBox(MsgBoxResult::OK);
            QTest::keyClick(g, texto.at(0).toLatin1()); // the first key opens the cell's editor
            for (QChar k : texto.mid(1))
                QTest::keyClick(w->txtEditV, k.toLatin1());
            QTest::keyClick(w->txtEditV, Qt::Key_Return);
            QString mensaje;
            if (!TestOperator().shown().empty()) {
                EXPECT_TRUE(TestOperator().shown().front().title.startsWith("Aviso al")) << t << " " << c.columna;
                mensaje = TestOperator().shown().front().text;
                QTest::keyClick(w->txtEditV, Qt::Key_Escape);
            }
            EXPECT_TRUE(TomoImporte(g->item(fila, c.col) ? g->item(fila, c.col)->text() : QString(), mensaje, tabla)) << c.columna;
            TestOperator().clear();
        }
        QStringList textos;
        for (const auto& c : celdas)
            textos << (g->item(fila, c.col) ? g->item(fila, c.col)->text() : QString());
        QTest::keyClick(g, Qt::Key_F2);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(TestOperator().shown().empty()) << t << ": " << TestOperator().messages().join("|").toStdString();
        EXPECT_TRUE(w.isNull()) << t;
        for (int k = 0; k < int(std::size(celdas)); ++k) {
            Currency mostrado;
            EXPECT_TRUE(textos[k].trimmed().isEmpty() || ModFormato::LeeImporte(textos[k], mostrado))
                << t << " " << celdas[k].columna << " shows " << textos[k].toStdString();
            EXPECT_EQ(Currency::fromDouble(Precio(celdas[k].columna, 2).toDouble()).toString().toStdString(), mostrado.toString().toStdString())
                << t << " " << celdas[k].columna << " shows " << textos[k].toStdString();
            EXPECT_EQ(Currency::fromDouble(Valor("TPV1", QStringLiteral("SELECT %1 FROM V_MA_PRECIOS WHERE ID = 2").arg(celdas[k].columna)).toDouble())
                          .toString().toStdString(),
                      mostrado.toString().toStdString())
                << t << " " << celdas[k].columna << " at TPV1";
        }
    }
    AperturasPlanilla::Instala(antes);
}

} // namespace

// Another station saved prices of the article while the window showed them. F2 writes the cells
// the operator changed and leaves the others as the other station wrote them; a cell whose column
// the other station changed since is asked first (the list and column, the value now, the value
// typed), and the answer decides which one stays.
// A group row writes each list of its group: a list another station changed since the window
// showed it is asked first, naming the group and the list, the value now and the value typed. No
// leaves the group's cell as stored in every list (the other station's price in that one), Yes
// levels the group to the typed one, here and at the point of sale alike.
TEST_F(PreciosVentaTest, AGroupRowAsksWhereAnotherStationChangedOneOfItsListsSinceItWasShown)
{
    db->exec("INSERT INTO V_TA_TPV (CODIGO, Descripcion, Server, Dbname, Usuario) VALUES ('   1', 'Local 1', '#SQLITE', 'TPV1', 'u1')");
    TestDb::BuildSchema(Ruta("TPV1"));
    Lista(1, "1", "MINORISTA", 1, "150, 140, 160, 135", "TPV1");
    Lista(2, "2", "MAYORISTA", 0, "118, 115, 125, 0", "TPV1");
    Lista(3, "3", "NORTE", 1, "130, 120, 140, 0", "TPV1");
    Lista(4, "5", "NORTE B", 1, "131, 121, 141, 0", "TPV1");
    const AperturasPlanilla::Aperturas antes = AperturasPlanilla::Instaladas();
    InstalaPreciosVenta();
    for (const int respuesta : {MsgBoxResult::No, MsgBoxResult::Yes}) {
        SCOPED_TRACE(respuesta == MsgBoxResult::No ? "No" : "Yes");
        const QString inicio = "UPDATE V_MA_PRECIOS SET PRECIO4 = CASE ID WHEN 3 THEN 130 WHEN 4 THEN 131 ELSE PRECIO4 END";
        db->exec(inicio);
        Exec("TPV1", inicio);
        AperturasPlanilla::Instaladas().preciosVenta("A1");
        QPointer<FrmPreciosVenta> w = FrmPreciosVenta::Instancia();
        ASSERT_TRUE(w);
        PreciosVenta& m = w->Modelo();
        // The other station's save of NORTE B's sale price, as it reached the point of sale too.
        const QString otra = "UPDATE V_MA_PRECIOS SET PRECIO4 = 130 WHERE ID = 4";
        db->exec(otra);
        Exec("TPV1", otra);
        w->MSFlexGrid6->setCurrentCell(Fila(m, "ZONA NORTE"), m.ColGrid("Venta"));
        QTest::keyClick(w->MSFlexGrid6, '9');
        QTest::keyClicks(w->txtEditV, "9");
        QTest::keyClick(w->txtEditV, Qt::Key_Return);
        ASSERT_TRUE(TestOperator().shown().empty()) << TestOperator().messages().join("|").toStdString();
        TestOperator().answerMsgBox(respuesta);
        QTest::keyClick(w->MSFlexGrid6, Qt::Key_F2);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QStringList cajas = TestOperator().messages();
        ASSERT_EQ(cajas.size(), 1) << cajas.join("|").toStdString();
        EXPECT_TRUE(cajas[0].contains("ZONA NORTE (NORTE B), Venta") && cajas[0].contains("130") && cajas[0].contains("99"))
            << cajas[0].toStdString();
        EXPECT_TRUE(w.isNull());
        for (const QString& base : {QString(), QStringLiteral("TPV1")}) {
            SCOPED_TRACE(base.toStdString());
            auto valor = [&](const char* col, int id) {
                return base.isEmpty() ? Precio(col, id).toDouble()
                                      : Valor(base, QString("SELECT %1 FROM V_MA_PRECIOS WHERE ID = %2").arg(col).arg(id)).toDouble();
            };
            EXPECT_DOUBLE_EQ(valor("PRECIO4", 3), respuesta == MsgBoxResult::No ? 130 : 99);
            EXPECT_DOUBLE_EQ(valor("PRECIO4", 4), respuesta == MsgBoxResult::No ? 130 : 99);
            EXPECT_DOUBLE_EQ(valor("PRECIO4", 1), 150); // outside the group
        }
        TestOperator().clear();
        if (w) w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    AperturasPlanilla::Instala(antes);
}

TEST_F(PreciosVentaTest, ASaveKeepsWhatAnotherStationChangedAndAsksWhereBothChangedOneCell)
{
    const AperturasPlanilla::Aperturas antes = AperturasPlanilla::Instaladas();
    InstalaPreciosVenta();
    const struct {
        const char* otra; // what the other station saved meanwhile
        int respuesta;    // 0: no question
        const char* esperado;
    } casos[] = {
        {"UPDATE V_MA_PRECIOS SET PRECIO4 = CASE ID WHEN 1 THEN 175 ELSE PRECIO4 END, PRECIO5 = CASE ID WHEN 2 THEN 99 ELSE PRECIO5 END",
         0, "(ID = 2 AND PRECIO4 = 90 AND PRECIO5 = 99) OR (ID = 1 AND PRECIO4 = 175)"},
        {"UPDATE V_MA_PRECIOS SET PRECIO4 = 130 WHERE ID = 2", MsgBoxResult::No, "ID = 2 AND PRECIO4 = 130"},
        {"UPDATE V_MA_PRECIOS SET PRECIO4 = 130 WHERE ID = 2", MsgBoxResult::Yes, "ID = 2 AND PRECIO4 = 90"},
    };
    for (const auto& c : casos) {
        db->exec("UPDATE V_MA_PRECIOS SET PRECIO4 = 118, PRECIO5 = 115 WHERE ID = 2");
        db->exec("UPDATE V_MA_PRECIOS SET PRECIO4 = 150 WHERE ID = 1");
        AperturasPlanilla::Instaladas().preciosVenta("A1");
        QPointer<FrmPreciosVenta> w = FrmPreciosVenta::Instancia();
        ASSERT_TRUE(w);
        db->exec(c.otra);
        w->MSFlexGrid6->setCurrentCell(1, 3); // MAYORISTA, sale price
        QTest::keyClick(w->MSFlexGrid6, '9');
        QTest::keyClicks(w->txtEditV, "0");
        QTest::keyClick(w->txtEditV, Qt::Key_Return);
        ASSERT_TRUE(TestOperator().shown().empty()) << TestOperator().messages().join("|").toStdString();
        if (c.respuesta) TestOperator().answerMsgBox(c.respuesta);
        QTest::keyClick(w->MSFlexGrid6, Qt::Key_F2);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QStringList cajas = TestOperator().messages();
        if (c.respuesta) {
            ASSERT_EQ(cajas.size(), 1) << c.otra << cajas.join("|").toStdString();
            EXPECT_TRUE(cajas[0].contains("MAYORISTA") && cajas[0].contains("130") && cajas[0].contains("90")) << cajas[0].toStdString();
        } else {
            EXPECT_TRUE(cajas.isEmpty()) << c.otra << cajas.join("|").toStdString();
        }
        EXPECT_TRUE(w.isNull()) << c.otra;
        EXPECT_EQ(db->count("V_MA_PRECIOS", c.esperado), QString(c.esperado).count(" OR ") + 1) << c.otra;
        TestOperator().clear();
        if (w) w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    AperturasPlanilla::Instala(antes);
}


} // namespace test_precios_venta
