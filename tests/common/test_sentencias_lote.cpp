#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include "SentenciasPorLote.h"
#include "SqliteProvider.h"

namespace test_sentencias_lote {

namespace {

// Rows written a statement for many of them, cut to what the connection takes in one statement:
// here 10 values apart, so that rows of 3 values go 3 a statement.
class Lote : public ::testing::Test {
protected:
    void SetUp() override
    {
        ConnectionParams p;
        p.database = dir.filePath("lote.db");
        db.open(p);
        db.executeNative("CREATE TABLE T (ID INTEGER PRIMARY KEY, NOMBRE VARCHAR(20) COLLATE NOCASE, PRECIO REAL, MARCA INTEGER)");
        sqlite3_limit(db.handle(), SQLITE_LIMIT_VARIABLE_NUMBER, 10);
    }
    QString filas() const
    {
        QStringList out;
        const RecordsetPtr rs = const_cast<SqliteProvider&>(db).queryNative("SELECT ID, NOMBRE, PRECIO, MARCA FROM T ORDER BY ID");
        for (const auto& r : rs->rows()) {
            QStringList c;
            for (const QVariant& v : r) c << (v.isNull() ? QStringLiteral("NULL") : v.toString());
            out << c.join(u'|');
        }
        return out.join(u';');
    }
    QTemporaryDir dir;
    SqliteProvider db;
};

TEST_F(Lote, RowsAreWrittenAStatementForAsManyAsTheConnectionTakes)
{
    EXPECT_EQ(SentenciasPorLote::FilasPorSentencia(db, 3), 3);
    EXPECT_EQ(SentenciasPorLote::FilasPorSentencia(db, 20), 1);
    QVector<QVariantList> nuevas;
    for (int i = 1; i <= 7; ++i) nuevas << QVariantList{i, QStringLiteral("n%1").arg(i), i * 1.5};
    db.reiniciaSentencias();
    EXPECT_EQ(SentenciasPorLote::Inserta(db, "T", {"ID", "NOMBRE", "PRECIO"}, nuevas), 7);
    EXPECT_EQ(db.sentenciasEnviadas(), 3u);
    EXPECT_EQ(filas(), "1|n1|1.5|NULL;2|n2|3|NULL;3|n3|4.5|NULL;4|n4|6|NULL;5|n5|7.5|NULL;6|n6|9|NULL;7|n7|10.5|NULL");

    // Each row by its key, where the compared columns still hold what was read (a Null a Null):
    // row 2 was changed meanwhile and row 9 is not there, so those two are left.
    db.executeNative("UPDATE T SET PRECIO = 99 WHERE ID = 2");
    const QVector<QVariantList> cambios = {{1, "uno", 1, 1.5, QVariant()}, {2, "dos", 1, 3.0, QVariant()},
                                           {3, "tres", 1, 4.5, QVariant()}, {9, "nueve", 1, 0.0, QVariant()}};
    db.reiniciaSentencias();
    EXPECT_EQ(SentenciasPorLote::Actualiza(db, "T", {"ID"}, {"NOMBRE", "MARCA"}, {"PRECIO", "MARCA"}, cambios), 2);
    EXPECT_EQ(db.sentenciasEnviadas(), 2u) << "5 values a row: 2 rows a statement";
    EXPECT_EQ(filas(), "1|uno|1.5|1;2|n2|99|NULL;3|tres|4.5|1;4|n4|6|NULL;5|n5|7.5|NULL;6|n6|9|NULL;7|n7|10.5|NULL");
    EXPECT_EQ(SentenciasPorLote::Inserta(db, "T", {"ID"}, {}), 0);
}

} // namespace

} // namespace test_sentencias_lote
