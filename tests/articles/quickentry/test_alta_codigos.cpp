// Catalogue codes from descriptions, and the family, colour, size and sex branches.

#include "AltaFixture.h"
#include "articles/rules/ModBaseCodigos.h"

namespace test_alta_codigos {

namespace {

class AltaCodigos : public AltaTest {};

TEST_F(AltaCodigos, DescripcionExistenteDevuelveSuCodigoSinInsertar)
{
    db->exec("INSERT INTO V_TA_RUBROS (IDRUBRO, DESCRIPCION) VALUES ('1004', 'BEBIDAS')");
    // A named variable, because ElCodigo may rewrite the description it receives.
    QString d = "BEBIDAS";
    EXPECT_EQ(ModBaseCodigos::ElCodigo("V_TA_RUBROS", d).toStdString(), "1004");
    EXPECT_EQ(db->count("V_TA_RUBROS"), 1);
}

TEST_F(AltaCodigos, CodigoNuevoSegunLasClasesUsadas)
{
    struct Caso {
        const char* existentes; // codes separated by ","
        const char* nuevo;
    };
    // Numbering starts at 1000 and follows the highest code, leaving gaps unfilled: 2000 and 2005
    // give 2006. A full class carries into the next, 1999 to 2000. Once 1999 to 9999 are all taken
    // the letter A opens, at A001, or at A010 when A009 exists. The leading blank of " 012" is
    // kept.
    const Caso casos[] = {
        {"", "1000"},
        {" 012", " 013"},
        {"1000", "1001"},
        {"1999", "2000"},
        {"1999,2000,2005", "2006"},
        {"A009,1999,2999,3999,4999,5999,6999,7999,8999,9999", "A010"},
        {"1999,2999,3999,4999,5999,6999,7999,8999,9999", "A001"},
    };
    for (const Caso& c : casos) {
        db->exec("DELETE FROM V_TA_TIPOARTICULO");
        // Skipping empty parts makes the "" case insert no row instead of one with a blank code.
        for (const QString& cod : QString::fromLatin1(c.existentes).split(',', Qt::SkipEmptyParts))
            db->exec("INSERT INTO V_TA_TIPOARTICULO (IDTIPO, DESCRIPCION) VALUES ('" + cod + "', 'X" + cod + "')");
        QString d = "NUEVA";
        EXPECT_EQ(ModBaseCodigos::ElCodigo("V_TA_TipoArticulo", d).toStdString(), c.nuevo) << c.existentes;
        EXPECT_EQ(Valor("V_TA_TIPOARTICULO", "IDTIPO", "DESCRIPCION = 'NUEVA'").toString().toStdString(), c.nuevo);
    }
}

TEST_F(AltaCodigos, LimpiaLaDescripcionYEligeLaRamaSinMirarMayusculas)
{
    QString d = "VINO 'TINTO', \"RESERVA\"";
    const QString codigo = ModBaseCodigos::ElCodigo("V_TA_UNIDAD", d);
    EXPECT_EQ(codigo.toStdString(), "1000");
    EXPECT_EQ(d.toStdString(), "VINO TINTO RESERVA");
    EXPECT_EQ(Valor("V_TA_UNIDAD", "DESCRIPCION", "IDUNIDAD = '1000'").toString(), d);
    QString otra = "X";
    // A table that ElCodigo has no branch for yields an empty code, without a message box.
    EXPECT_TRUE(ModBaseCodigos::ElCodigo("MA_CUENTAS", otra).isEmpty());
    EXPECT_TRUE(TestOperator().messages().isEmpty());
}

TEST_F(AltaCodigos, FamiliasColoresTallesYSexo)
{
    // Character 0xFF separates the family levels. The parent ALMACEN is created as 01 and its
    // child as 0101, and the variable is left holding the last level, trimmed.
    QString ruta = QStringLiteral("ALMACEN") + QChar(0xFF) + QStringLiteral(" LACTEOS ");
    EXPECT_EQ(ModBaseCodigos::ElCodigo("v_ta_familias", ruta).toStdString(), "0101");
    EXPECT_EQ(ruta.toStdString(), "LACTEOS");
    EXPECT_EQ(Valor("V_TA_FAMILIAS", "IDFAMILIA", "DESCRIPCION = 'ALMACEN'").toString().toStdString(), "01");

    QString color = " Rojo";
    const QString c1 = ModBaseCodigos::ElCodigo("Color", color);
    EXPECT_EQ(c1.trimmed().toStdString(), "1");
    // The code comes back padded to 25 characters; the key is built from the trimmed name, while
    // the stored value keeps its leading blank.
    EXPECT_EQ(c1.size(), 25);
    EXPECT_EQ(Valor("TA_CONFIGURACION", "VALOR", "CLAVE = 'COLOR_ART_Rojo'").toString().toStdString(), " Rojo");
    QString azul = "Azul";
    EXPECT_EQ(ModBaseCodigos::ElCodigo("Color", azul).trimmed().toStdString(), "2");
    // Sizes are numbered apart from colours: the first size gets 1 although two colours exist.
    QString talle = "XL";
    EXPECT_EQ(ModBaseCodigos::ElCodigo("Talle", talle).trimmed().toStdString(), "1");
    QString blanco = "  ";
    EXPECT_TRUE(ModBaseCodigos::ElCodigo("Color", blanco).isEmpty());

    // Case is ignored and an empty word counts as F, but a leading blank is not dropped, so " M"
    // falls to U.
    for (auto [palabra, codigo] : {std::pair{"femenino", "F"}, {"", "F"}, {" M", "U"}, {"DERECHA", "D"}, {"men", "M"}}) {
        QString p = QString::fromLatin1(palabra);
        EXPECT_EQ(ModBaseCodigos::ElCodigo("Sexo", p).toStdString(), codigo) << palabra;
    }
}

} // namespace

} // namespace test_alta_codigos
