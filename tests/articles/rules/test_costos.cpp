/*
 * Runs the cost propagation for an input article and checks what it writes to the articles made
 * from it. Tests lay down articles, recipes and configuration flags in the database, call Propaga,
 * and read the outcome back from the tables. One call covers two levels: the articles that use the
 * input, then the articles that use those. Later tests follow the new cost into the article's own
 * prices, its sales lists, the draft table and the replication notices collected by the fixture's
 * hook.
 */
#include "articles/ArticulosFixture.h"

#include <QProgressBar>
#include <QWidget>

#include "CfgMasUsadas.h"

namespace test_costos {

namespace {

class Costos : public ArticulosTest {
protected:
    void SetUp() override
    {
        ArticulosTest::SetUp();
        ModCfgMasUsadas::gCantidadDecimales = "2";
        // Each notice is kept as table|operation|condition in order of arrival, so a test can
        // compare the whole sequence at once.
        RT_ARTICULOS::SetReplicaHook([this](const QString& t, int op, const QString& c) {
            replicas << QStringLiteral("%1|%2|%3").arg(t).arg(op).arg(c);
        });
        // The window owns the bar and deletes it, so the fixture's pointer must not be deleted.
        // Propagation is handed only the window, which makes the parent link and the object name
        // its way to this bar.
        barra = new QProgressBar(&ventana);
        barra->setObjectName("PBActualizando");
        // An odd starting range, so the 0 to 100 expected later can only come from the propagation
        // itself.
        barra->setRange(5, 7);
    }
    void Compuesto(const QString& codigo, double costo, const QString& unidad = "UN")
    {
        // ActualizaCosto set to 1 is what makes an article follow its inputs. Without it, a recipe
        // alone leaves the cost as it was, as SinCompuestosNoEscribeNada shows.
        Articulo(codigo, unidad, costo, "ActualizaCosto", "1");
    }
    void Receta(const QString& compuesto, const QString& insumo, double cantidad, const QString& unidad = "UN")
    {
        db->exec(QStringLiteral("INSERT INTO V_MA_INSUMOS (IdArticulo, IdArticuloInsumo, IdUnidadInsumo, Cantidad) VALUES (%1, %2, %3, %4)")
                     .arg(Sql(compuesto), Sql(insumo), Sql(unidad), QString::number(cantidad)));
    }
    double Costo(const QString& art) { return Valor("V_MA_ARTICULOS", "COSTO", "IDARTICULO = " + Sql(art)).toDouble(); }
    // Takes the input whose cost changed, not the article to recompute; the recipes are followed
    // upwards from there.
    void Propaga(const QString& insumo) { RT_ARTICULOS::ActualizaCostoCompuestos(&ventana, insumo, "1", true); }

    QWidget ventana;
    QProgressBar* barra = nullptr;
    QStringList replicas;
};

} // namespace

TEST_F(Costos, TresNivelesUnaLlamadaActualizaDos)
{
    Articulo("X", "UN", 10);
    Compuesto("A", 1);
    Compuesto("B", 2);
    Compuesto("C", 3);
    Receta("A", "X", 2);
    Receta("B", "A", 3);
    Receta("C", "B", 1);
    Propaga("X");
    // Two units of X at 10 give 20, and three of A at that new cost give B its 60. A's old cost of
    // 1 would have given 3.
    EXPECT_DOUBLE_EQ(Costo("A"), 20);
    EXPECT_DOUBLE_EQ(Costo("B"), 60); // from A's new cost
    EXPECT_DOUBLE_EQ(Costo("C"), 3);  // the third level is the caller's business
    EXPECT_EQ(barra->minimum(), 0);
    EXPECT_EQ(barra->maximum(), 100);
    EXPECT_EQ(barra->value(), 100);
    EXPECT_DOUBLE_EQ(Valor("V_MA_ARTICULOS", "DESDETRIGGER", "IDARTICULO = 'A'").toDouble(), 0);
    // B is only reached on the second level, so the current user is stamped there as well.
    EXPECT_EQ(Valor("V_MA_ARTICULOS", "USUARIO", "IDARTICULO = 'B'").toString().toStdString(), "ANA");
    // A second call from the second level reaches the third.
    RT_ARTICULOS::ActualizaCostoCompuestos(&ventana, "B", "1", true);
    // Starting from B, whose stored cost is now 60, C takes one unit of it.
    EXPECT_DOUBLE_EQ(Costo("C"), 60);
}

TEST_F(Costos, InsumoRepetidoYManoDeObra)
{
    Articulo("X", "UN", 10);
    Compuesto("A", 0);
    Compuesto("U", 0);
    Receta("A", "X", 2);
    Receta("A", "X", 3); // listed twice: processed twice, the same outcome
    Receta("U", "X", 5);
    Propaga("X");
    // Both recipe lines add up, (2 + 3) x 10. Each pass recomputes the full sum instead of adding
    // to the stored cost, so the second pass still ends at 50.
    EXPECT_DOUBLE_EQ(Costo("A"), 50);
    EXPECT_DOUBLE_EQ(Costo("U"), 50);

    db->exec("INSERT INTO V_TA_Tareas (IdTarea, Descripcion, ValorCosto) VALUES (1, 'Armado', 100)");
    // 90 minutes and 30 seconds are 90.5 / 60 = 1.5083 hours. At 100 an hour that is 150.83, and
    // the total is expected rounded to two decimals.
    db->exec("INSERT INTO V_MA_INSUMOSTAREAS (IDARTICULO, IdTarea, Minutos, Segundos) VALUES ('A', 1, 90, 30)");
    Propaga("X");
    EXPECT_DOUBLE_EQ(Costo("A"), 200.83); // 50 + 1.5083 h x 100
}

TEST_F(Costos, CicloTerminaTrasDosNiveles)
{
    Articulo("X", "UN", 10);
    Compuesto("A", 0);
    Compuesto("B", 0);
    Receta("A", "X", 1);
    Receta("A", "B", 1);
    // A uses B and B uses A, so following recipes without a depth limit would never end.
    Receta("B", "A", 1);
    Propaga("X");
    EXPECT_DOUBLE_EQ(Costo("A"), 10); // X + B's old 0
    EXPECT_DOUBLE_EQ(Costo("B"), 10); // from A's new cost; no further pass
}

TEST_F(Costos, UnidadesDeLaReceta)
{
    Articulo("X", "CAJ", 120);
    Equiv("X", "CAJ", "UN", "12");
    Compuesto("A", 0);
    Receta("A", "X", 3, "UN"); // 120 a box gives 10 a unit
    Propaga("X");
    EXPECT_DOUBLE_EQ(Costo("A"), 30);

    Receta("A", "X", 1, "LT"); // no equivalence: the line counts 0, the article is still written
    // A now lists X twice, so it is processed twice: one message per pass.
    TestOperator().answerMsgBox(1).answerMsgBox(1);
    Propaga("X");
    // 3 x 10 from the UN line plus 0 from the LT line. A missing equivalence lowers the sum
    // without stopping the write.
    EXPECT_DOUBLE_EQ(Costo("A"), 30);
    ASSERT_EQ(TestOperator().messages().size(), 2) << TestOperator().messages().join(" / ").toStdString();
    EXPECT_EQ(TestOperator().messages().first().toStdString(), "No tiene equivalencia informada");
    EXPECT_EQ(TestOperator().titles().first().toStdString(), "ATENCION");
}

TEST_F(Costos, ClaseDeListaDeProveedorYObservaciones)
{
    Articulo("X", "UN", 10);
    Compuesto("A", 0);
    Compuesto("B", 0);
    db->exec("UPDATE V_MA_ARTICULOS SET OBSERVACIONES = 'Texto del operador' WHERE IDARTICULO = 'B'");
    Receta("A", "X", 1);
    Receta("B", "X", 2);
    // With class 3 configured, the new cost is also written to PRECIO3, and an empty note is
    // filled in with the input that caused the change.
    Config("ClasePrecioListaProv", "3");
    Propaga("X");
    EXPECT_DOUBLE_EQ(Valor("V_MA_ARTICULOS", "PRECIO3", "IDARTICULO = 'A'").toDouble(), 10);
    EXPECT_EQ(Valor("V_MA_ARTICULOS", "OBSERVACIONES", "IDARTICULO = 'A'").toString().toStdString(), "CAMBIA COSTO X");
    EXPECT_DOUBLE_EQ(Valor("V_MA_ARTICULOS", "PRECIO3", "IDARTICULO = 'B'").toDouble(), 20);
    // The operator's own note is kept.
    EXPECT_EQ(Valor("V_MA_ARTICULOS", "OBSERVACIONES", "IDARTICULO = 'B'").toString().toStdString(), "Texto del operador");
    // Only the configured class receives the cost; the default class 1 stays at 0.
    EXPECT_DOUBLE_EQ(Valor("V_MA_ARTICULOS", "PRECIO1", "IDARTICULO = 'A'").toDouble(), 0);
}

TEST_F(Costos, ClasePorDefectoEnRetailYBanderasEnMinuscula)
{
    Articulo("X", "UN", 10);
    Compuesto("A", 0);
    Receta("A", "X", 1);
    Config("RETAIL", "si"); // lower case: off
    Propaga("X");
    EXPECT_DOUBLE_EQ(Valor("V_MA_ARTICULOS", "PRECIO1", "IDARTICULO = 'A'").toDouble(), 0);
    EXPECT_TRUE(Valor("V_MA_ARTICULOS", "OBSERVACIONES", "IDARTICULO = 'A'").isNull());
    db->exec("UPDATE TA_CONFIGURACION SET VALOR = 'SI' WHERE CLAVE = 'RETAIL'");
    Propaga("X");
    // No price class is configured in this test, so with RETAIL on the cost falls back to class 1.
    EXPECT_DOUBLE_EQ(Valor("V_MA_ARTICULOS", "PRECIO1", "IDARTICULO = 'A'").toDouble(), 10);
    EXPECT_EQ(Valor("V_MA_ARTICULOS", "OBSERVACIONES", "IDARTICULO = 'A'").toString().toStdString(), "CAMBIA COSTO X");
}

TEST_F(Costos, ListasDeVentaSiguenElMargen)
{
    Articulo("X", "UN", 100);
    Compuesto("A", 0);
    Receta("A", "X", 1);
    db->exec("INSERT INTO V_MA_PRECIOSCAB (IDLISTA, NOMBRE, TIPOLISTA) VALUES ('1', 'Minorista', 'V'), ('2', 'Mayorista', 'V')");
    db->exec("INSERT INTO V_MA_PRECIOS (IDLISTA, IDARTICULO, TIPOLISTA, UTILIDAD, CONIVA, PRECIO4, COSTO) VALUES "
             "('1', 'A', 'V', 30, 0, 1, 1), ('   2', 'A', 'V', 0, 0, 1, 1)"); // a code as stored, right-aligned
    Propaga("X"); // RespetarMKUP off: the lists keep their prices, their margins follow the cost
    EXPECT_DOUBLE_EQ(Valor("V_MA_PRECIOS", "PRECIO4", "IDLISTA = '1'").toDouble(), 1);
    EXPECT_DOUBLE_EQ(Valor("V_MA_PRECIOS", "COSTO", "IDLISTA = '1'").toDouble(), 100);
    // The price stays at 1 while the cost rises to 100, so the margin becomes (1 / 100 - 1) x 100
    // = -99.
    EXPECT_DOUBLE_EQ(Valor("V_MA_PRECIOS", "UTILIDAD", "IDLISTA = '1'").toDouble(), -99);

    // The rows must return to their starting figures before the second pass. If the margin of -99
    // were left in place, respecting it would price list 1 at 1 instead of 130.
    db->exec("UPDATE V_MA_PRECIOS SET UTILIDAD = 30, PRECIO4 = 1, COSTO = 1 WHERE IDLISTA = '1'");
    db->exec("UPDATE V_MA_PRECIOS SET UTILIDAD = 0, PRECIO4 = 1, COSTO = 1 WHERE IDLISTA = '   2'");
    db->exec("UPDATE V_MA_ARTICULOS SET COSTO = 0 WHERE IDARTICULO = 'A'");
    // The first pass has already left notices here, and the comparison at the end covers the
    // complete list.
    replicas.clear();
    Config("RespetarMKUP", "SI");
    Propaga("X");
    // Now the margin is the fixed side: 100 x 1.30 = 130.
    EXPECT_DOUBLE_EQ(Valor("V_MA_PRECIOS", "PRECIO4", "IDLISTA = '1'").toDouble(), 130);
    EXPECT_DOUBLE_EQ(Valor("V_MA_PRECIOS", "COSTO", "IDLISTA = '1'").toDouble(), 100);
    EXPECT_DOUBLE_EQ(Valor("V_MA_PRECIOS", "UTILIDAD", "IDLISTA = '1'").toDouble(), 30);
    EXPECT_DOUBLE_EQ(Valor("V_MA_PRECIOS", "PRECIO4", "IDLISTA = '   2'").toDouble(), 100); // margin 0: the cost
    EXPECT_EQ(db->count("V_MA_PRECIOS_BORRADOR"), 0);
    // The article and its lists go to the points of sale once they landed.
    EXPECT_EQ(replicas, (QStringList{"V_MA_ARTICULOS|1|IDARTICULO = 'A'", "V_MA_PRECIOS|1|IDARTICULO = 'A'"}));
}

TEST_F(Costos, ListasDeVentaAlBorrador)
{
    Articulo("X", "UN", 100);
    Compuesto("A", 0);
    Receta("A", "X", 1);
    db->exec("INSERT INTO V_MA_PRECIOSCAB (IDLISTA, NOMBRE, TIPOLISTA) VALUES ('1', 'Minorista', 'V')");
    db->exec("INSERT INTO V_MA_PRECIOS (IDLISTA, IDARTICULO, TIPOLISTA, UTILIDAD, CONIVA, PRECIO4, COSTO) VALUES "
             "('1', 'A', 'V', 30, 0, 1, 1)");
    Config("RespetarMKUP", "SI");
    // RespetarMKUP still decides how the list is priced; this flag only changes where the results
    // are written.
    Config("PreciosArticulosPorBorrador", "SI");
    Propaga("X");
    // Nothing of the article changes live: its new cost is staged as its own draft row, and its
    // list re-priced from it.
    EXPECT_DOUBLE_EQ(Costo("A"), 0);
    EXPECT_DOUBLE_EQ(Valor("V_MA_PRECIOS", "PRECIO4", "IDLISTA = '1'").toDouble(), 1);
    ASSERT_EQ(db->count("V_MA_PRECIOS_BORRADOR"), 2);
    // TIPOLISTA tells the two draft rows apart: B holds the article's own cost, V its sales list.
    const QString base = "TIPOLISTA = 'B'", lista = "TIPOLISTA = 'V'";
    EXPECT_DOUBLE_EQ(Valor("V_MA_PRECIOS_BORRADOR", "Costo", base).toDouble(), 100);
    EXPECT_DOUBLE_EQ(Valor("V_MA_PRECIOS_BORRADOR", "precio4", lista).toDouble(), 130);
    EXPECT_DOUBLE_EQ(Valor("V_MA_PRECIOS_BORRADOR", "Costo", lista).toDouble(), 100);
    EXPECT_EQ(Valor("V_MA_PRECIOS_BORRADOR", "Nombre", lista).toString().toStdString(), "Minorista");
    EXPECT_EQ(Valor("V_MA_PRECIOS_BORRADOR", "Usuario", lista).toString().toStdString(), "ANA");
    EXPECT_EQ(Valor("V_MA_PRECIOS_BORRADOR", "Usuario", base).toString().toStdString(), "ANA");
    // The article's row is announced before its list. The live list was inserted as '1', but the
    // draft condition names it right-aligned to four characters.
    EXPECT_EQ(replicas, (QStringList{"V_MA_PRECIOS_BORRADOR|1|IDARTICULO = 'A' AND TIPOLISTA = 'B'",
                                     "V_MA_PRECIOS_BORRADOR|1|IDARTICULO = 'A' AND TIPOLISTA = 'V' AND idlista = '   1'"}));

    // Again, by another user: the same rows are taken over.
    db->exec("UPDATE V_MA_ARTICULOS SET COSTO = 200 WHERE IDARTICULO = 'X'");
    // The draft rows carry the user of the latest pass, so LUIS must replace ANA on them.
    ModGlobal::gUsuarioSistema = "LUIS";
    Propaga("X");
    ASSERT_EQ(db->count("V_MA_PRECIOS_BORRADOR"), 2);
    // The price is worked out afresh from the new cost, 200 x 1.30. The count of 2 above shows
    // that the existing rows were updated, not joined by new ones.
    EXPECT_DOUBLE_EQ(Valor("V_MA_PRECIOS_BORRADOR", "precio4", lista).toDouble(), 260);
    EXPECT_DOUBLE_EQ(Valor("V_MA_PRECIOS_BORRADOR", "Costo", base).toDouble(), 200);
    EXPECT_EQ(Valor("V_MA_PRECIOS_BORRADOR", "Usuario", lista).toString().toStdString(), "LUIS");
}

TEST_F(Costos, SinCompuestosNoEscribeNada)
{
    Articulo("X", "UN", 10);
    Articulo("A", "UN", 7); // uses X but does not follow its inputs
    Receta("A", "X", 1);
    Propaga("X");
    EXPECT_DOUBLE_EQ(Costo("A"), 7);
    // The bar's range is set up even when no article qualifies for an update.
    EXPECT_EQ(barra->minimum(), 0);
    EXPECT_EQ(barra->maximum(), 100);
}

} // namespace test_costos
