/*
 * Checks three stock helpers: numbering of stock vouchers, sharing a quantity among an article's
 * lots, and listing an article's inputs. The last two fill the same kind of vector, which Lista
 * flattens into short text so that a whole result, blank closing elements included, is compared in
 * one step. Lot order, padding and the blank elements are all part of the expected results.
 */
#include "articles/ArticulosFixture.h"

namespace test_lotes {

namespace {

using RT_ARTICULOS::LoteAsignado;

class Lotes : public ArticulosTest {
protected:
    // Warehouse codes are stored right-aligned in four characters, while the tests pass a plain
    // "1" to the lookup.
    void Lote(const char* lote, double cant, const char* dep = "   1", const char* art = "A")
    {
        // A null lot name becomes SQL NULL, which gives a row with stock but no lot number.
        db->exec(QStringLiteral("INSERT INTO STK_SERIES_Y_LOTES (IdArticulo, IDDEPOSITO, NROLOTE, CANTIDAD) VALUES ('%1', '%2', %3, %4)")
                     .arg(art, dep, lote ? Sql(lote) : QStringLiteral("NULL"), QString::number(cant)));
    }
    // "lote:cantidad" per element ("-" for an empty text).
    static std::string Lista(const QVector<LoteAsignado>& v)
    {
        QStringList out;
        for (const auto& l : v)
            out << (l.NroLote.trimmed().isEmpty() ? QStringLiteral("-") : l.NroLote.trimmed()) + ":" +
                       QString::number(l.Cantidad);
        return out.join(' ').toStdString();
    }
    void Mov(const char* tc, const char* id)
    {
        db->exec(QStringLiteral("INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE) VALUES ('%1', '%2')").arg(tc, id));
    }
};

} // namespace

TEST_F(Lotes, NumeroDeComprobanteDeStock)
{
    RT_ARTICULOS::SetNumeracionHook([](const QString& tc, const QString& suc, const QString& letra, bool verificar,
                                       const QString&) {
        EXPECT_EQ(tc.toStdString(), "PE");
        EXPECT_EQ(suc.toStdString(), "0001");
        EXPECT_EQ(letra.toStdString(), "X");
        EXPECT_TRUE(verificar);
        return QStringLiteral("00000010");
    });
    EXPECT_EQ(RT_ARTICULOS::AsignarNumeroComprobante("PE", "0001", "X").toString().toStdString(), "000100000010X");
    Mov("PE", "000100000010X");
    Mov("PE", "000100000015X");
    Mov("PE", "000200000090X"); // another point of sale
    Mov("PE", "000100000070B"); // another letter
    Mov("AJP", "000100000080X"); // another type
    // The table's highest number for the same type, point of sale and letter is 15, above the 10
    // from the hook, so 16 follows. The result joins point of sale, eight digits and letter.
    EXPECT_EQ(RT_ARTICULOS::AsignarNumeroComprobante("PE", "0001", "X").toString().toStdString(), "000100000016X");
}

TEST_F(Lotes, SinNumeracionInstaladaEmpiezaEnUno)
{
    EXPECT_EQ(RT_ARTICULOS::AsignarNumeroComprobante("PE", "0001", "X").toString().toStdString(), "000100000001X");
    Mov("PE", "000100000001X");
    Mov("PE", "000100000004X");
    // The next number follows the highest one, 4; the gap at 2 and 3 is not filled.
    EXPECT_EQ(RT_ARTICULOS::AsignarNumeroComprobante("PE", "0001", "X").toString().toStdString(), "000100000005X");
}

TEST_F(Lotes, AsignacionTablaDeCasos)
{
    struct {
        std::vector<std::pair<const char*, double>> lotes;
        double cantidad;
        bool resultado;
        const char* esperado;
    } casos[] = {
        {{{"L1", 3}, {"L2", 4}}, 5, true, "L1:3 L2:2"},
        {{{"L1", 3}, {"L2", 2}}, 5, true, "L1:3 L2:2 -:0"},
        {{{"L1", 3}}, 5, true, "L1:3 -:0 -:2"},
        {{{"L1", 3}, {"L2", 4}}, 0, true, "L1:0"},
        {{{"L1", 3}, {"L2", 4}}, -2, true, "L1:-2"},
        {{{"L0", 0}, {"LN", -1}, {nullptr, 5}, {"L2", 4}}, 3, true, "L2:3"}, // empty, negative, unnumbered skipped
        {{}, 5, false, "-:5 -:5"},
    };
    // Lots are used up in turn: 5 from L1:3 and L2:4 takes 3, then 2. When the lots run out
    // exactly, a blank element with 0 closes the list; when they fall short, another one carries
    // the remainder. A zero or negative quantity goes whole to the first lot.
    for (const auto& c : casos) {
        db->exec("DELETE FROM STK_SERIES_Y_LOTES");
        for (const auto& l : c.lotes) Lote(l.first, l.second);
        Lote("OTRO", 9, "   2"); // another warehouse
        // The leftover element appears in none of the expected lists, so the call must replace the
        // vector's contents.
        QVector<LoteAsignado> v{LoteAsignado{"previo", "", 1}};
        EXPECT_EQ(RT_ARTICULOS::ArticuloTieneLotes("A", "1", v, c.cantidad), c.resultado) << c.esperado;
        EXPECT_EQ(Lista(v), c.esperado);
    }
    // The last case left only the other warehouse's row, so L1 is the single lot available here.
    Lote("L1", 3);
    QVector<LoteAsignado> v;
    RT_ARTICULOS::ArticuloTieneLotes("A", "1", v, 2);
    ASSERT_FALSE(v.isEmpty());
    EXPECT_EQ(v.first().NroLote.size(), 25); // fixed width, blank-filled
    EXPECT_EQ(v.first().Unidad.toStdString(), "    ");
}

TEST_F(Lotes, DepositoDeLaGrilla)
{
    Lote("L1", 3);
    QVector<LoteAsignado> v{LoteAsignado{"previo", "", 1}};
    // With this warehouse text the call returns false before touching the vector, unlike the case
    // without lots, which refills it.
    EXPECT_FALSE(RT_ARTICULOS::ArticuloTieneLotes("A", "eldelgrid", v, 2));
    EXPECT_EQ(Lista(v), "previo:1");
}

TEST_F(Lotes, Insumos)
{
    db->exec("INSERT INTO V_MA_INSUMOS (IdArticulo, IdArticuloInsumo, IdUnidadInsumo, Cantidad) VALUES "
             "('A', 'X', 'UN', 2), ('A', 'Y', 'KG', 0.5), ('B', 'Z', 'UN', 1)");
    QVector<LoteAsignado> v;
    EXPECT_TRUE(RT_ARTICULOS::IdArticuloTieneInsumos(" A ", v, false));
    ASSERT_EQ(v.size(), 3);
    EXPECT_EQ(Lista(v), "X:2 Y:0.5 -:0");
    EXPECT_EQ(v[1].Unidad.toStdString(), "KG  ");
    // With the last argument true the answer is still yes, but the inputs are left out and only
    // the blank closing element remains.
    EXPECT_TRUE(RT_ARTICULOS::IdArticuloTieneInsumos("A", v, true));
    EXPECT_EQ(Lista(v), "-:0");
    // No inputs gives false, yet the vector still ends up with one blank element, so callers must
    // not judge by its size.
    EXPECT_FALSE(RT_ARTICULOS::IdArticuloTieneInsumos("C", v, false));
    EXPECT_EQ(Lista(v), "-:0");
}

} // namespace test_lotes
