#include <QSet>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include "replication/ClavesTabla.h"

namespace test_columnas_aparte {

using ModGruposEmp::Claves::ColumnasAparte;

// A price row's columns as a copy writes them: the key and a column of another index apart, the
// amounts not.
const QStringList kEscritas = {"IDLISTA", "TIPOLISTA", "IDARTICULO", "IDARTICULOPROVEEDOR", "PRECIO4", "PRECIO5", "USUARIO"};
const QSet<QString> kIndexadas = {"IDLISTA", "TIPOLISTA", "IDARTICULO", "IDARTICULOPROVEEDOR"};
const QStringList kAparte = {"IDLISTA", "TIPOLISTA", "IDARTICULO", "IDARTICULOPROVEEDOR"};

struct Caso {
    const char* que;
    const char* disparador; // empty: none
    bool aparte;            // whether the columns apart go by their own UPDATE
};

class ColumnasAparteTabla : public ::testing::TestWithParam<Caso> {};

// A trigger lets the columns apart go first only where the two UPDATEs do exactly what the one
// did: it cannot fire while only columns apart changed, it fires on the second wherever it fired
// on the one, and it reads no old value of a column apart. Anything it cannot read keeps one.
TEST_P(ColumnasAparteTabla, ATriggerKeepsOneUpdateWhereItCouldTellTwoFromOne)
{
    const Caso& c = GetParam();
    const QStringList disparadores = *c.disparador ? QStringList{QString::fromUtf8(c.disparador)} : QStringList();
    EXPECT_EQ(ColumnasAparte(kEscritas, kIndexadas, disparadores), c.aparte ? kAparte : QStringList()) << c.que;
}

INSTANTIATE_TEST_SUITE_P(
    Disparadores, ColumnasAparteTabla,
    ::testing::Values(
        Caso{"no trigger", "", true},
        Caso{"the price history's",
             "CREATE TRIGGER IF NOT EXISTS TR_V_MA_PRECIOS_PRECIOSHIS AFTER UPDATE ON V_MA_PRECIOS\n"
             "WHEN NEW.TIPOLISTA = 'V' AND (NEW.PRECIO4 IS NOT OLD.PRECIO4 OR NEW.PRECIO5 IS NOT OLD.PRECIO5)\n"
             "BEGIN INSERT INTO V_MV_PRECIOSHIS (IDARTICULO, PRECIO4, IDLISTA) VALUES (NEW.IDARTICULO, NEW.PRECIO4, "
             "NEW.IDLISTA); END",
             true},
        Caso{"compared either way, by <> and !=, in parentheses, names quoted",
             "CREATE TEMP TRIGGER \"t\" BEFORE UPDATE ON main.V_MA_PRECIOS FOR EACH ROW WHEN ((OLD.PRECIO4 <> NEW.PRECIO4) OR "
             "(NEW.[PRECIO5] != OLD.\"PRECIO5\")) BEGIN SELECT 1; END",
             true},
        Caso{"another event", "CREATE TRIGGER t AFTER DELETE ON V_MA_PRECIOS BEGIN SELECT OLD.IDLISTA; END", true},
        Caso{"of a column no copy writes", "CREATE TRIGGER t AFTER UPDATE OF FECHA ON V_MA_PRECIOS BEGIN SELECT 1; END", true},
        Caso{"of an amount, under its own change",
             "CREATE TRIGGER t AFTER UPDATE OF PRECIO4, IDLISTA ON V_MA_PRECIOS WHEN NEW.PRECIO4 IS NOT OLD.PRECIO4 "
             "BEGIN SELECT 1; END",
             true},
        Caso{"fires on every row touched", "CREATE TRIGGER t AFTER UPDATE ON V_MA_PRECIOS BEGIN SELECT NEW.PRECIO4; END", false},
        Caso{"its condition holds with no amount changed",
             "CREATE TRIGGER t AFTER UPDATE ON V_MA_PRECIOS WHEN NEW.PRECIO4 IS NOT OLD.PRECIO4 OR NEW.TIPOLISTA = 'V' "
             "BEGIN SELECT 1; END",
             false},
        Caso{"compares a column apart",
             "CREATE TRIGGER t AFTER UPDATE ON V_MA_PRECIOS WHEN NEW.IDARTICULOPROVEEDOR IS NOT OLD.IDARTICULOPROVEEDOR "
             "BEGIN SELECT 1; END",
             false},
        Caso{"reads a column apart's old value",
             "CREATE TRIGGER t AFTER UPDATE ON V_MA_PRECIOS WHEN NEW.PRECIO4 IS NOT OLD.PRECIO4 BEGIN "
             "INSERT INTO h VALUES (OLD.IDLISTA); END",
             false},
        Caso{"of a column apart only",
             "CREATE TRIGGER t AFTER UPDATE OF IDLISTA ON V_MA_PRECIOS WHEN NEW.PRECIO4 IS NOT OLD.PRECIO4 BEGIN SELECT 1; END",
             false},
        Caso{"a negation", "CREATE TRIGGER t AFTER UPDATE ON V_MA_PRECIOS WHEN NOT (NEW.PRECIO4 = OLD.PRECIO4) BEGIN SELECT 1; END",
             false},
        Caso{"a CASE",
             "CREATE TRIGGER t AFTER UPDATE ON V_MA_PRECIOS WHEN CASE WHEN NEW.TIPOLISTA = 'V' THEN 1 ELSE NEW.PRECIO4 IS NOT "
             "OLD.PRECIO4 END BEGIN SELECT 1; END",
             false},
        Caso{"a text it cannot read", "CREATE TRIGGER", false}));

// Nothing apart where no column written is held, or where every one is.
TEST(ColumnasAparte, NoneOrAllHeldGoInOneUpdate)
{
    EXPECT_TRUE(ColumnasAparte({"PRECIO4", "PRECIO5"}, kIndexadas, {}).isEmpty());
    EXPECT_TRUE(ColumnasAparte({"IDLISTA", "IDARTICULO"}, kIndexadas, {}).isEmpty());
    EXPECT_EQ(ColumnasAparte({"precio4", "idArticulo"}, kIndexadas, {}), QStringList{"idArticulo"});
}

} // namespace test_columnas_aparte
