#pragma once

#include <QDir>
#include <QHash>
#include <QLineEdit>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <gtest/gtest.h>

#include "../common/CommonFixture.h"
#include "articles/rules/RT_ARTICULOS.h"
#include "ScriptedOperator.h"
#include "articles/rules/Stock.h"

// Numbers an operator types into the bound fields both article forms share, written with "." for
// the decimals and "," between groups (the case types them in the workstation's marks), with the
// column each is stored in and the number stored. A numeric field turns the keypad's "." and ","
// into the decimal mark as they are typed, so the "6,250" typed is 6.25 on screen and stored.
struct NumeroTecleado {
    const char* campo;
    const char* tecleado;
    const char* columna;
    double guardado;
};
inline constexpr NumeroTecleado kNumerosTecleados[] = {
    {"Kilos", "3.75", "KILOS", 3.75}, {"M3", "0.125", "M3", 0.125},           {"Dto2", "12.5", "DTO2", 12.5},
    {"Rec2", "2.25", "REC2", 2.25},   {"PuntoPedido", "4.5", "PUNTOPEDIDO", 4.5}, {"PuntoMaximo", "6,250", "PUNTOMAXIMO", 6.25}};

// The bound free-text fields of an article window that take more than their column of the article
// master holds, or take any length where it is bounded: "DataField takes n, its column m" each.
inline QStringList MasAnchosQueSuColumna(const QWidget& ventana, TestDb& db)
{
    QHash<QString, int> anchos;
    for (const ColumnInfo& c : db.provider()->columns(QStringLiteral("V_MA_ARTICULOS")))
        if (c.isText() && c.size > 0) anchos.insert(c.name.toUpper(), c.size);
    QStringList fuera;
    for (const QLineEdit* e : ventana.findChildren<QLineEdit*>(QStringLiteral("TxtFields"))) {
        const QString campo = e->property("DataField").toString().trimmed();
        if (campo.isEmpty() || !e->property("Tag").toString().trimmed().isEmpty() || e->property("SoloNumeros").toBool()) continue;
        const int ancho = anchos.value(campo.toUpper(), 0);
        if (ancho > 0 && e->maxLength() > ancho)
            fuera << QStringLiteral("%1 takes %2, its column %3").arg(campo).arg(e->maxLength()).arg(ancho);
    }
    return fuera;
}

// The main database with the stock, recipe and draft tables the article rules use, plus a few
// helpers to write fixture rows. Codes are letters, so they are stored as written.
class ArticulosTest : public CommonDbTest {
protected:
    void SetUp() override
    {
        CommonDbTest::SetUp();
        RT_ARTICULOS::Reset();
        TestOperator().clear();
        // Not yet in schema/ (another area's test creates them itself); created here when absent.
        db->exec("CREATE TABLE IF NOT EXISTS STK_STOCK_UDKG (IDARTICULO VARCHAR(25) COLLATE NOCASE, "
                 "IDDEPOSITO VARCHAR(4) COLLATE NOCASE, CantidadUd REAL)");
        db->exec("CREATE TABLE IF NOT EXISTS V_MA_PRECIOS_BORRADOR (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                 "IdArticulo VARCHAR(25) COLLATE NOCASE, TipoLista VARCHAR(1) COLLATE NOCASE, idLista VARCHAR(4) "
                 "COLLATE NOCASE, Nombre VARCHAR(50) COLLATE NOCASE, Costo MONEY, precio4 MONEY, desdetrigger INTEGER, "
                 "Usuario VARCHAR(50) COLLATE NOCASE)");
        try {
            db->exec("ALTER TABLE V_MA_ARTICULOS ADD COLUMN IDFAMILIA VARCHAR(20) COLLATE NOCASE");
        } catch (...) {
            // the schema has it already
        }
    }
    void TearDown() override
    {
        EXPECT_TRUE(TestOperator().allAnswersUsed());
        TestOperator().clear();
        RT_ARTICULOS::Reset();
        CommonDbTest::TearDown();
    }

    static QString Sql(const QString& s)
    {
        QString t = s;
        return "'" + t.replace('\'', QLatin1String("''")) + "'";
    }
    void Articulo(const QString& codigo, const QString& unidad, double costo = 0, const QString& extraCols = {},
                  const QString& extraVals = {})
    {
        db->exec(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD, COSTO%1) VALUES (%2, %2, %3, %4%5)")
                     .arg(extraCols.isEmpty() ? QString() : ", " + extraCols, Sql(codigo),
                          unidad.isNull() ? QStringLiteral("NULL") : Sql(unidad), QString::number(costo, 'g', 15),
                          extraVals.isEmpty() ? QString() : ", " + extraVals));
    }
    void Equiv(const QString& art, const QString& u, const QString& ue, const QString& coef)
    {
        db->exec(QStringLiteral("INSERT INTO S_TA_EQUIV (IdArticulo, IDUNIDAD, IDUNIDAD_EQUIV, Coeficiente) VALUES (%1, %2, %3, %4)")
                     .arg(Sql(art), Sql(u), Sql(ue), coef));
    }
    QVariant Valor(const QString& tabla, const QString& col, const QString& where)
    {
        return db->scalar("SELECT " + col + " FROM " + tabla + " WHERE " + where);
    }
    // A point of sale: its row in V_TA_TPV and its database file beside the main one, schema only.
    void PuntoVenta(const QString& base)
    {
        TestDb::BuildSchema(QDir(db->dir()).filePath(base + ".db"));
        db->exec(QStringLiteral("INSERT INTO V_TA_TPV (CODIGO, Descripcion, Server, Dbname, Usuario) VALUES "
                                "((SELECT COUNT(*) + 1 FROM V_TA_TPV), %1, '#SQLITE', %1, %1)")
                     .arg(Sql(base)));
    }
    // The rows of `tabla` that `where` names, copied to a point of sale as they are here (the
    // columns both files have), as a point of sale that holds the article already.
    void CopiaAPuntoVenta(const QString& base, const QString& tabla, const QString& where)
    {
        const QString pv = QDir(db->dir()).filePath(base + ".db");
        const QStringList alla = TestDb::ColumnIn(pv, "SELECT name FROM pragma_table_info('" + tabla + "')");
        QStringList columnas;
        for (const QString& c : TestDb::ColumnIn(db->path(), "SELECT name FROM pragma_table_info('" + tabla + "')"))
            if (alla.contains(c, Qt::CaseInsensitive))
                columnas << c;
        QStringList citadas;
        for (const QString& c : columnas)
            citadas << "quote(" + c + ")";
        for (const QString& valores :
             TestDb::ColumnIn(db->path(), "SELECT " + citadas.join(" || ',' || ") + " FROM " + tabla + " WHERE " + where))
            TestDb::ExecIn(pv, "INSERT INTO " + tabla + " (" + columnas.join(", ") + ") VALUES (" + valores + ")");
    }
    // The first column of the first row of a plain SQLite query at a point of sale (Null when none).
    QVariant EnPuntoVenta(const QString& base, const QString& sql)
    {
        return TestDb::ScalarIn(QDir(db->dir()).filePath(base + ".db"), sql);
    }
    static Currency C(const char* s) { return Currency::fromString(QString::fromLatin1(s)); }
    static std::string S(const Currency& c) { return c.toString().toStdString(); }
};
