// The stored form of codes and barcodes, and the conversion of an embedded database's rows made
// in another form when the schema is applied.

#include <gtest/gtest.h>

#include "CodigoGuardado.h"
#include "SqliteProvider.h"
#include "SqliteSchema.h"
#include "TestDb.h"

namespace test_codigo_guardado {

namespace {

QString B(int n) { return QString(n, ' '); }

TEST(CodigoGuardado, ColumnsTakeTheFormOfTheirFamily)
{
    struct Caso {
        const char* columna;
        const char* valor;
        QString guardado;
    };
    const Caso casos[] = {
        {"IDARTICULO", " 4711 ", B(21) + "4711"},
        {"v_ma_articulos.CodigoBarra", "7790001000019", B(12) + "7790001000019"},
        {"[CODIGOBARRA3]", " AB12 ", "AB12"},
        {"CodigoBarraDun", "12-34", "12-34"},
        {"IdArticulo", "12345678901234567890123456789", "1234567890123456789012345"}, // cut, then aligned
        {"IDRUBRO", "7", "   7"},
        {"umcb2", "KG", "KG"},
        {"IDUNIDAD", "12345", "1234"},
        {"IDARTICULO", "   ", ""},
        {"DESCRIPCION", " 12 ", " 12 "}, // no family: unchanged
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(CodigoGuardado::Ajusta(c.columna, c.valor), c.guardado) << c.columna << " [" << c.valor << "]";
        // Fitting again changes nothing: a stored code is searched as it is.
        EXPECT_EQ(CodigoGuardado::Ajusta(c.columna, c.guardado), c.guardado) << c.columna;
    }
    EXPECT_EQ(CodigoGuardado::Largo("CODIGOBARRA4"), 25);
    EXPECT_EQ(CodigoGuardado::Largo("UD_TTE"), 4);
    EXPECT_EQ(CodigoGuardado::Largo("CODIGOARTPROVEEDOR"), 0);
    EXPECT_EQ(CodigoGuardado::Articulo("12"), CodigoGuardado::Ajusta("IDARTICULO", "12"));
    EXPECT_EQ(CodigoGuardado::Referencia("12"), "  12");
}

// A file holding codes and barcodes written in the other forms (digits trimmed, blanks around a
// text) is brought to the stored form when the schema is applied to it again; what cannot be
// converted without losing a row or a link is left as it was.
TEST(CodigoGuardado, SchemaApplicationBringsEmbeddedRowsToTheStoredForm)
{
    TestDb t;
    t.exec("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, CODIGOBARRA, CODIGOBARRA2) VALUES "
           "('4711', 'numerico', '7790001000019', ' 12 '), ('AB12 ', 'mixto', NULL, ''), "
           "('" + B(23) + "77', 'ya guardado', '" + B(12) + "7790001000026', NULL), "
           "('77', 'choca con el guardado', '55', NULL)");
    t.exec("INSERT INTO V_MA_PRECIOS (IDLISTA, IDARTICULO, TIPOLISTA) VALUES ('L1', '4711', 'V'), ('L1', '77', 'V'), "
           "('L1', 'AB12', 'V')");
    // Reference codes: a digit category, brand and unit written trimmed, one unit whose stored form
    // another unit already holds, a unit too long for its width.
    t.exec("INSERT INTO V_TA_RUBROS (IDRUBRO, DESCRIPCION) VALUES ('5', 'rubro'), (' AL ', 'almacen')");
    t.exec("INSERT INTO V_TA_TIPOARTICULO (IDTIPO, DESCRIPCION) VALUES ('12', 'marca')");
    t.exec("INSERT INTO V_TA_UNIDAD (IDUNIDAD, DESCRIPCION) VALUES ('1', 'unidad'), ('2', 'par'), ('   2', 'par guardado')");
    t.exec("UPDATE V_MA_ARTICULOS SET IDRUBRO = '5', IDTIPO = '12', IDUNIDAD = '1', UMCB1 = '2', UD_TTE = '1', "
           "UMCB2 = ' KG' WHERE DESCRIPCION = 'numerico'");
    t.exec("UPDATE V_MA_PRECIOS SET IDUNIDAD = '1' WHERE IDARTICULO = '4711'");
    // A run's record, a table whose rows are found by their key: two runs name the article.
    t.exec("INSERT INTO AUX_CORRIDAS_ALCANCE (CORRIDA, IDARTICULO) VALUES (1, '4711'), (2, '4711'), (2, 'AB12 ')");
    {
        SqliteProvider db;
        ConnectionParams params;
        params.database = t.path();
        db.open(params);
        ApplySchemaDirectory(db, DefaultSchemaDirectory());
        // A second application finds nothing left to change.
        EXPECT_EQ(CodigoGuardado::AjustaBaseEmbebida(db), 0);
        db.close();
    }
    auto uno = [&](const QString& sql) { return t.scalar(sql).toString(); };
    EXPECT_EQ(uno("SELECT IDARTICULO FROM V_MA_ARTICULOS WHERE DESCRIPCION = 'numerico'"), B(21) + "4711");
    EXPECT_EQ(uno("SELECT CODIGOBARRA FROM V_MA_ARTICULOS WHERE DESCRIPCION = 'numerico'"), B(12) + "7790001000019");
    EXPECT_EQ(uno("SELECT CODIGOBARRA2 FROM V_MA_ARTICULOS WHERE DESCRIPCION = 'numerico'"), B(23) + "12");
    EXPECT_EQ(uno("SELECT IDARTICULO FROM V_MA_ARTICULOS WHERE DESCRIPCION = 'mixto'"), "AB12");
    EXPECT_EQ(uno("SELECT CODIGOBARRA2 FROM V_MA_ARTICULOS WHERE DESCRIPCION = 'mixto'"), "");
    EXPECT_EQ(uno("SELECT IDARTICULO FROM V_MA_ARTICULOS WHERE DESCRIPCION = 'ya guardado'"), B(23) + "77");
    // Another article holds the stored form of "77": it keeps its code, its price row keeps pointing
    // at it, and its own barcode is converted.
    EXPECT_EQ(uno("SELECT IDARTICULO FROM V_MA_ARTICULOS WHERE DESCRIPCION = 'choca con el guardado'"), "77");
    EXPECT_EQ(uno("SELECT CODIGOBARRA FROM V_MA_ARTICULOS WHERE DESCRIPCION = 'choca con el guardado'"), B(23) + "55");
    EXPECT_EQ(t.count("V_MA_PRECIOS", "IDARTICULO = '77'"), 1);
    // The price rows follow their article.
    EXPECT_EQ(t.count("V_MA_PRECIOS", "IDARTICULO = '" + B(21) + "4711'"), 1);
    EXPECT_EQ(t.count("V_MA_PRECIOS", "IDARTICULO = 'AB12'"), 1);
    EXPECT_EQ(t.count("AUX_CORRIDAS_ALCANCE", "IDARTICULO = '" + B(21) + "4711'"), 2);
    EXPECT_EQ(t.count("AUX_CORRIDAS_ALCANCE", "IDARTICULO = 'AB12'"), 1);
    // The reference codes, in their tables and in the rows that name them.
    EXPECT_EQ(t.count("V_TA_RUBROS", "IDRUBRO = '   5' OR IDRUBRO = 'AL'"), 2);
    EXPECT_EQ(uno("SELECT IDTIPO FROM V_TA_TIPOARTICULO"), "  12");
    EXPECT_EQ(t.count("V_TA_UNIDAD", "IDUNIDAD = '   1'"), 1);
    const QString numerico = " FROM V_MA_ARTICULOS WHERE DESCRIPCION = 'numerico'";
    EXPECT_EQ(uno("SELECT IDRUBRO || '|' || IDTIPO || '|' || IDUNIDAD || '|' || UD_TTE || '|' || UMCB2" + numerico),
              "   5|  12|   1|   1|KG");
    EXPECT_EQ(t.count("V_MA_PRECIOS", "IDUNIDAD = '   1'"), 1);
    // "2" cannot take the form "   2" holds: the unit and the barcode unit naming it stay as they were.
    EXPECT_EQ(t.count("V_TA_UNIDAD", "IDUNIDAD = '2'"), 1);
    EXPECT_EQ(uno("SELECT UMCB1" + numerico), "2");
}

} // namespace

} // namespace test_codigo_guardado
