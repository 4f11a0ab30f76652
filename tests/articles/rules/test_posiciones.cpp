/*
 * Checks which warehouse positions are offered for an article and in what order: those reserved
 * for the article, then for its family, type and rubro, with free positions only when no
 * reservation applies. SetUp stores the articles and the free positions, each test adds
 * reservations with Pos, and Lista runs the query and keeps the warehouse it hands back.
 */
#include "articles/ArticulosFixture.h"

namespace test_posiciones {

namespace {

class Posiciones : public ArticulosTest {
protected:
    void SetUp() override
    {
        ArticulosTest::SetUp();
        // Three levels of two characters make 01, 0102 and 010203 the family prefixes of article
        // A.
        for (int i = 1; i <= 3; ++i) Config(QStringLiteral("FLIA_NIVEL%1").arg(i), "2");
        Articulo("A", "UN", 0, "IDFAMILIA, IDTIPO, IDRUBRO", "'010203', 'T1', 'R1'");
        Articulo("B", "UN");
        Articulo("C", "UN", 0, "IDTIPO", "''");
        // Free positions (and a heading row) of warehouse 1, and one of warehouse 2.
        Pos("LIBRE2", "ordeningreso", "2");
        // Stored after LIBRE2 but with a lower ordeningreso, so the expected order cannot come
        // from insertion.
        Pos("LIBRE1", "ordeningreso", "1");
        Pos("TITULO", "TITULO, ordeningreso", "1, 0");
        Pos("OTRODEP", "ordeningreso", "0", "   2");
    }
    // Values are pasted in as SQL, so texts in vals carry their own quotes. The warehouse is
    // stored padded to four characters.
    void Pos(const QString& pos, const QString& cols, const QString& vals, const QString& dep = "   1")
    {
        db->exec(QStringLiteral("INSERT INTO ma_posiciones (idDeposito, idposicion, %1) VALUES ('%2', '%3', %4)")
                     .arg(cols, dep, pos, vals));
    }
    std::string Lista(const QString& art, QString dep = "1", const QString& excluida = QString())
    {
        // The leftover entry shows that the call replaces the list instead of adding to it.
        QStringList p{"basura"};
        RT_ARTICULOS::ObtienePosicionesArticulo(art, dep, p, excluida);
        deposito = dep;
        // The bar that ends the expected texts comes from an empty last element in the list.
        return p.join('|').toStdString();
    }
    QString deposito;
};

} // namespace

TEST_F(Posiciones, OrdenDePreferencia)
{
    Pos("RUBRO", "IdRubro", "'R1'");
    Pos("TIPO", "IdTipo", "'T1'");
    Pos("F2", "IdFamilia", "'01'");
    Pos("F4", "IdFamilia", "'0102'");
    Pos("F6", "IdFamilia", "'010203'");
    Pos("ART", "IdArticulo, ordeningreso", "'A', 5");
    Pos("ARTYFAM", "IdArticulo, IdFamilia, ordeningreso", "'A', '010203', 6");
    // Reserved for another article, so it must not appear for A.
    Pos("AJENO", "IdArticulo", "'B'");
    EXPECT_EQ(Lista("A"), "ART|ARTYFAM|F6|F4|F2|TIPO|RUBRO|");
    EXPECT_EQ(deposito.toStdString(), "   1");
}

TEST_F(Posiciones, PosicionesLibres)
{
    EXPECT_EQ(Lista("B"), "LIBRE1|LIBRE2|"); // no heading row, no other warehouse
    EXPECT_EQ(Lista("B", "2"), "OTRODEP|");
}

TEST_F(Posiciones, ExcluidaYBlancosNoNulos)
{
    Pos("ART", "IdArticulo", "'A'");
    EXPECT_EQ(Lista("A", "1", "ART"), "LIBRE1|LIBRE2|");
    Pos("TIPOBLANCO", "IdTipo", "''");
    EXPECT_EQ(Lista("C"), "TIPOBLANCO|"); // blank type: the blank reservation, not the free ones
    EXPECT_EQ(Lista("B"), "TIPOBLANCO|"); // an article's null type reads as blank too
}

TEST_F(Posiciones, DepositoEnBlancoYArticuloInexistente)
{
    db->exec("DELETE FROM ma_posiciones WHERE idDeposito = '   2'");
    EXPECT_EQ(Lista("B", "  "), "LIBRE1|LIBRE2|");
    EXPECT_EQ(deposito.toStdString(), "   1"); // taken from the positions and handed back
    // An unknown article gets nothing, not even the free positions.
    EXPECT_EQ(Lista("NOEXISTE"), "");
}

} // namespace test_posiciones
