/*
 * Exercises ModArticulos::ExisteArticulo, which turns a typed or scanned text into a stored
 * article, against four articles and one supplier list. The tests go through Busca, which passes
 * the fixture's members as in and out arguments, so results are read from those members afterwards
 * and carry over to the next search in the same test. They cover ids, barcodes, quantity and lot
 * prefixes, scale labels, supplier codes and the business unit check. The switches for these
 * stages are module globals that each test sets directly.
 */
#include <gtest/gtest.h>

#include "CfgMasUsadas.h"
#include "LookupFixture.h"
#include "ModArticulos.h"
#include "ModEtiquetaBalanza.h"

namespace test_articulos_lookup {

using ModArticulos::ExisteArticulo;

namespace {

// The text outputs start as "antes", a value no article has, so a test can tell an output that was
// left alone from one that was cleared.
class ArticulosLookup : public LookupTest {
protected:
    void SetUp() override
    {
        LookupTest::SetUp();
        // Must follow the base SetUp, which resets this module. Articles in this unit have their
        // scale weights converted to kilograms.
        ModCfgMasUsadas::gUnidadKG = QStringLiteral("KG");
        // Has a main barcode, a carton barcode with unit CJ, a third alternative without a unit
        // and a code of supplier P001, so that one article can be reached by several routes. Codes
        // of digits alone go through L, because they are stored right-aligned in 25 places.
        Articulo("12345", "VINO TINTO", "UN",
                 "CODIGOBARRA, CODIGOBARRADUN, UD_TTE, CODIGOBARRA3, CODIGOARTPROVEEDOR, CUENTAPROVEEDOR, IDTIPO",
                 QStringLiteral("'%1', '%2', 'CJ', '%3', 'PRV-1', 'P001', '   2'")
                     .arg(L("7791234567890"), L("17791234567897"), L("5550003")));
        Articulo("ABC", "QUESO", "KG", "CODIGOBARRA1, UMCB1, CODIGOBARRA4, UMCB4",
                 QStringLiteral("'%1', 'PZ', 'ALT4', 'BL'").arg(L("111")));
        Articulo("345", "PAN", "UN");
        Articulo("54321", "QUESO POR KILO", "KG");
        // Z9 exists only in this list, so finding it proves that the list was read.
        db->exec("INSERT INTO V_MA_PRECIOSCAB (IDLISTA, NOMBRE, TIPOLISTA) VALUES ('C1', 'Proveedor', 'C')");
        db->exec("INSERT INTO V_MA_PRECIOS (IDLISTA, IDARTICULO, TIPOLISTA, IDARTICULOPROVEEDOR, IDUNIDAD) "
                 "VALUES ('C1', 'ABC', 'C', 'Z9', 'BL')");
    }

    // columnas and valores are pasted into the statement as they are: the caller quotes the values
    // and keeps both lists in the same order and number. The id is padded by L here, so it is
    // passed bare.
    void Articulo(const char* id, const char* desc, const char* unidad, const QString& columnas = QString(),
                  const QString& valores = QString())
    {
        db->exec(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD%1) VALUES ('%2', '%3', '%4'%5)")
                     .arg(columnas.isEmpty() ? QString() : QStringLiteral(", ") + columnas, L(QString::fromLatin1(id)),
                          QString::fromLatin1(desc), QString::fromLatin1(unidad),
                          valores.isEmpty() ? QString() : QStringLiteral(", ") + valores));
    }

    // The full form, with the outputs kept for the checks.
    bool Busca(QString codigo, bool porBarra = false, const QString& cuenta = QString(), const QString& lista = QString(),
               const QString& tipo = QString())
    {
        // The search rewrites the code and the barcode flag, so it works on members and the
        // caller's text stays as it was. The other outputs are not reset here; a test that depends
        // on their earlier value sets it first.
        codigoOut = codigo;
        porBarraOut = porBarra;
        const bool r = ExisteArticulo(codigoOut, rs, true, porBarraOut, descripcion, cuenta, udBase, lista, cantidad,
                                      importe, lote, tipo, modoAviso);
        return r;
    }
    // The value of the last column named IDUNIDAD (the barcode's unit).
    QString UnidadCodigo() const
    {
        // A match by barcode can add a second IDUNIDAD column after the article's own, hence the
        // search from the end. With a single such column, the article's unit is returned.
        for (int i = rs->fieldCount() - 1; i >= 0; --i)
            if (rs->fieldName(i).compare(QLatin1String("IDUNIDAD"), Qt::CaseInsensitive) == 0) return rs->value(i).toString();
        return QString();
    }

    RecordsetPtr rs;
    QString codigoOut, descripcion = QStringLiteral("antes"), udBase = QStringLiteral("antes"), lote;
    bool porBarraOut = false;
    double cantidad = 0;
    Currency importe;
    int modoAviso = 0;
};

// One search and what it must leave behind. When nothing is found, codigo is the text as entered.
struct CasoArticulo {
    const char* entrada;
    bool porBarra;
    bool encontrado;
    const char* codigo;      // Codigo afterwards (the stored id when found)
    const char* udBase;      // the article's unit
    const char* unidadCodigo; // the further IDUNIDAD column ("" not checked)
    double cantidad;
};

// Digit codes are expected with their padding: 12345 comes back with 20 blanks in front, to fill
// 25 places. In "3*12345" the 3 goes to the quantity and the rest is looked up.
const CasoArticulo kArticulos[] = {
    {"12345", false, true, "                    12345", "UN", "", 0},
    {"abc", false, true, "ABC", "KG", "", 0},                        // as the server compares: case ignored
    {"  ABC  ", false, true, "ABC", "KG", "", 0},
    {"7791234567890", false, true, "                    12345", "UN", "", 0},  // main barcode
    {"17791234567897", false, true, "                    12345", "UN", "CJ", 0}, // shipping carton
    {"111", false, true, "ABC", "KG", "PZ", 0},                      // alternative barcode 1
    {"5550003", false, true, "                    12345", "UN", "UN", 0}, // alternative 3, no unit of its own
    {"alt4", false, true, "ABC", "KG", "BL", 0},
    {"3*12345", false, true, "                    12345", "UN", "", 3},
    {"0*12345", false, false, "0*12345", "", "", 0},                 // no quantity: looked up whole
    {"AB'C", false, false, "AB'C", "", "", 0},                       // the apostrophe stays in its literal
    {"NOEXISTE", false, false, "NOEXISTE", "", "", 0},
    {"7791234567890", true, true, "                    12345", "UN", "", 0}, // first pass by barcode
    {"ABC", true, true, "ABC", "KG", "", 0},
};

} // namespace

TEST_F(ArticulosLookup, TablaDeCasos)
{
    for (const CasoArticulo& c : kArticulos) {
        SCOPED_TRACE(c.entrada);
        // A search without a quantity leaves this member alone, so the 3 of "3*12345" would
        // otherwise reach the next row.
        cantidad = 0;
        EXPECT_TXT(Busca(QString::fromLatin1(c.entrada), c.porBarra), c.encontrado);
        EXPECT_TXT(codigoOut, QString::fromLatin1(c.codigo));
        // A failed search clears the unit, unlike a blank text, which leaves it alone.
        EXPECT_TXT(udBase, QString::fromLatin1(c.udBase));
        EXPECT_DOUBLE_EQ(cantidad, c.cantidad);
        ASSERT_TRUE(rs);
        EXPECT_TXT(rs->recordCount(), c.encontrado ? 1 : 0);
        if (*c.unidadCodigo) {
            EXPECT_TXT(UnidadCodigo(), QString::fromLatin1(c.unidadCodigo));
        }
    }
    EXPECT_TRUE(TestOperator().shown().empty());
}

// A text of blanks ends the search before any output is touched; even the recordset stays null.
TEST_F(ArticulosLookup, TextoEnBlancoNoCambiaNada)
{
    cantidad = 5;
    EXPECT_FALSE(Busca(QStringLiteral("   ")));
    EXPECT_TXT(udBase, "antes");
    EXPECT_DOUBLE_EQ(cantidad, 5);
    EXPECT_FALSE(rs);
}

TEST_F(ArticulosLookup, NoEncontradoDejaRecordsetVacioYDescripcion)
{
    EXPECT_FALSE(Busca(QStringLiteral("ZZZ")));
    // A search that fails still delivers a recordset, open and without rows, so callers must look
    // at the result and not at the pointer.
    ASSERT_TRUE(rs);
    EXPECT_TRUE(rs->bof());
    EXPECT_TXT(descripcion, "antes");
    EXPECT_TRUE(Busca(QStringLiteral("12345")));
    EXPECT_TXT(descripcion, "VINO TINTO");
}

// The barcode flag is an in and out argument: a code as short as 345 is searched as an id and the
// flag comes back false.
TEST_F(ArticulosLookup, CodigoCortoApagaPorCodigoBarra)
{
    EXPECT_TRUE(Busca(QStringLiteral("345"), true));
    EXPECT_FALSE(porBarraOut);
    EXPECT_TXT(codigoOut, L("345"));
}

// Digits before an "A" are the lot and the rest is the article: "12A345" gives lot 12 and article
// 345, and "A345" an empty lot. With "X1" in front, or the switch off, the text is looked up
// whole, is not found, and the lot is not written.
TEST_F(ArticulosLookup, PrefijoDeLote)
{
    struct Caso {
        bool flag;
        const char* entrada;
        bool encontrado;
        const char* lote;
        const char* codigo;
    } casos[] = {
        {true, "12A345", true, "12", "                      345"},
        {true, "A345", true, "", "                      345"},
        {true, "X1A345", false, "sin", "X1A345"},
        {false, "12A345", false, "sin", "12A345"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.entrada);
        ModCfgMasUsadas::gAsignaLoteIng = c.flag;
        lote = QStringLiteral("sin");
        EXPECT_TXT(Busca(QString::fromLatin1(c.entrada)), c.encontrado);
        EXPECT_TXT(lote, QString::fromLatin1(c.lote));
        EXPECT_TXT(codigoOut, QString::fromLatin1(c.codigo));
    }
    // The article editor's variant leaves the prefixes alone.
    ModCfgMasUsadas::gAsignaLoteIng = true;
    ModGlobal::SetNombreEjecutable(QStringLiteral("artorn2"));
    lote = QStringLiteral("sin");
    EXPECT_FALSE(Busca(QStringLiteral("12A345")));
    EXPECT_TXT(lote, "sin");
    cantidad = 9;
    EXPECT_FALSE(Busca(QStringLiteral("3*12345")));
    // Had the prefix been split off, this would be 3.
    EXPECT_DOUBLE_EQ(cantidad, 9);
}

TEST_F(ArticulosLookup, EtiquetasDeBalanza)
{
    // The mask is laid over the label by position: C over 12345 gives the article and T over
    // 001234 the amount, 1234. The final 5 is not compared with the 0 of the mask.
    ModEtiquetaBalanza::gTipoEAN = QStringLiteral("2CCCCCTTTTTT0");
    cantidad = 0;
    EXPECT_TRUE(Busca(QStringLiteral("2123450012345")));
    EXPECT_TXT(codigoOut, L("12345"));
    EXPECT_TXT(importe, Currency::fromInt(1234));
    EXPECT_DOUBLE_EQ(cantidad, 1);

    // A weight: a count when the article is not sold by the kilogram.
    ModEtiquetaBalanza::gTipoEAN = QStringLiteral("0CCCCCPPPPPP");
    // P covers 001500. Article 12345 is sold by UN, so the 1500 stands as a count.
    EXPECT_TRUE(Busca(QStringLiteral("0123450015007")));
    EXPECT_DOUBLE_EQ(cantidad, 1500);
    // This label comes without its leading 0. With it in front, the positions give 54321 and
    // 001500, and as the article is sold by KG the 1500 becomes 1.5.
    EXPECT_TRUE(Busca(QStringLiteral("543210015007")));
    EXPECT_TXT(codigoOut, L("54321"));
    EXPECT_DOUBLE_EQ(cantidad, 1.5);

    // Found whole by the first pass: no decoding, no correction.
    ModEtiquetaBalanza::gTipoEAN = QStringLiteral("0CCCCCQQQQQ");
    // Gives ABC a barcode that also reads as a label for 12345, so the result shows which stage
    // came first.
    db->exec(QStringLiteral("UPDATE V_MA_ARTICULOS SET CODIGOBARRA = '%1' WHERE IDARTICULO = 'ABC'").arg(L("012345000040")));
    cantidad = 7;
    EXPECT_TRUE(Busca(QStringLiteral("012345000040"), true));
    EXPECT_TXT(codigoOut, "ABC");
    EXPECT_DOUBLE_EQ(cantidad, 7);
    // Not found whole with the barcode pass off: decoded, then the unit correction gives the sign.
    EXPECT_TRUE(Busca(QStringLiteral("012345000040"), false));
    EXPECT_TXT(codigoOut, L("12345"));
    // The Q positions hold 00004, yet the quantity is 1, the sign of that 4, and not 4.
    EXPECT_DOUBLE_EQ(cantidad, 1);
}

// The mask is empty until CargaTipoEAN reads it, and is trimmed on loading; blanks left in would
// shift every position.
TEST_F(ArticulosLookup, MascaraDeLaConfiguracion)
{
    EXPECT_TXT(ModEtiquetaBalanza::gTipoEAN, ""); // until an article form loads it
    Config("TIPOEAN", " 0CCCCCPPPPPP ");
    ModEtiquetaBalanza::CargaTipoEAN();
    EXPECT_TXT(ModEtiquetaBalanza::gTipoEAN, "0CCCCCPPPPPP");
}

// A supplier code counts only together with its account: P001 finds it, with case and outer blanks
// ignored, while P002 or no account does not.
TEST_F(ArticulosLookup, CodigoDeProveedor)
{
    EXPECT_TRUE(Busca(QStringLiteral("prv-1"), false, QStringLiteral(" P001 ")));
    EXPECT_TXT(codigoOut, L("12345"));
    EXPECT_FALSE(Busca(QStringLiteral("PRV-1"), false, QStringLiteral("P002")));
    EXPECT_FALSE(Busca(QStringLiteral("PRV-1"))); // no supplier: the stage is left out

    // The supplier's purchase list: the article is then read by its id.
    EXPECT_TRUE(Busca(QStringLiteral("Z9"), false, QStringLiteral("P001"), QStringLiteral("C1")));
    EXPECT_TXT(codigoOut, "ABC");
    // The unit is the article's own, KG, and not the BL of the list row.
    EXPECT_TXT(udBase, "KG");
    EXPECT_TXT(descripcion, "QUESO");
    // A list without the code falls back on the article's supplier code.
    EXPECT_TRUE(Busca(QStringLiteral("PRV-1"), false, QStringLiteral("P001"), QStringLiteral("C1")));

    // A dotted code longer than an article code is tried once more whole (a server column may
    // be wider than the codes the program writes).
    const QString largo = QStringLiteral("X.1234567890123456789012345678");
    // The code has 30 characters, more than the column accepts, so the checks are lifted for this
    // one insert and restored at once.
    db->exec("PRAGMA ignore_check_constraints = ON");
    Articulo("LARGO", "LARGO", "UN", "CODIGOARTPROVEEDOR, CUENTAPROVEEDOR", QStringLiteral("'%1', 'P001'").arg(largo));
    db->exec("PRAGMA ignore_check_constraints = OFF");
    EXPECT_TRUE(Busca(largo, false, QStringLiteral("P001")));
    EXPECT_TXT(codigoOut, "LARGO");
}

// modoAviso decides what happens with an article of another unit: 1 lets it through and comes back
// as 2, 5 lets it through unchanged, and 0 shows the message and refuses it.
TEST_F(ArticulosLookup, UnidadDeNegocio)
{
    ModGlobal::SetNombreEjecutable(QStringLiteral("Gastrel"));
    ModCfgMasUsadas::gRazonSocialPorUneg = true;
    ModCfgMasUsadas::gUNegocio = QStringLiteral("   1");
    modoAviso = 1;
    EXPECT_TRUE(Busca(QStringLiteral("12345")));
    EXPECT_TXT(modoAviso, 2);
    modoAviso = 5;
    EXPECT_TRUE(Busca(QStringLiteral("12345")));
    EXPECT_TXT(modoAviso, 5);
    modoAviso = 1;
    EXPECT_TRUE(Busca(QStringLiteral("12345"), false, QString(), QString(), QStringLiteral("ncfp")));
    EXPECT_TXT(modoAviso, 1); // proforma vouchers are not checked

    // The answer must be queued before the search, because the message box opens inside it.
    TestOperator().answerMsgBox(1);
    modoAviso = 0;
    EXPECT_FALSE(Busca(QStringLiteral("12345")));
    // The refusal comes after the article was found, so the code already holds the stored id
    // although the result is false.
    EXPECT_TXT(codigoOut, L("12345"));
    ASSERT_EQ(TestOperator().messages().size(), 1);
    EXPECT_TXT(TestOperator().messages().front(),
              "Este articulo pertenece a una unidad de negocio distinta a la seleccionada");

    // Not under this program's own name.
    ModGlobal::SetNombreEjecutable(QStringLiteral("Tarvel"));
    // Same mode as the refused search; only the executable name differs, and the check no longer
    // applies.
    modoAviso = 0;
    EXPECT_TRUE(Busca(QStringLiteral("12345")));
}

// The third argument chooses the recordset: false gives one a form can edit, true a read-only one.
// The first call leaves the padded id in codigo, and the second search accepts it as it is.
TEST_F(ArticulosLookup, EditableParaLosFormularios)
{
    QString codigo = QStringLiteral("345");
    RecordsetPtr r;
    ASSERT_TRUE(ExisteArticulo(codigo, r, false));
    EXPECT_TRUE(r->isEditable());
    ASSERT_TRUE(ExisteArticulo(codigo, r, true));
    EXPECT_FALSE(r->isEditable());
}

} // namespace test_articulos_lookup
