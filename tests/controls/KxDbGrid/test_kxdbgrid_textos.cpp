#include <gtest/gtest.h>

#include <QHeaderView>
#include <QVariant>

#include <cmath>
#include <cstdint>
#include <limits>

#include "KxFlexGrid.h"
#include "Recordset.h"

namespace test_kxdbgrid_textos {

namespace {

// What a cell shows for a number: whole numbers below 10^15 as integers, any other as the
// shortest text that reads back as the same number (Qt's own writing is the reference).
QString Referencia(double d)
{
    if (d == std::floor(d) && std::fabs(d) < 1e15) return QString::number(qint64(d));
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
}

TEST(KxFlexGridTexto, NumerosComoLosEscribeQt)
{
    std::vector<double> valores = {0.0, -0.0, 0.5, -0.25, 0.1 + 0.2, 1.0 / 3, 2.0 / 3, 0.001, 0.00099999, 0.0001234,
                                   1e-7, 123.456, 1e15 - 0.5, 1e15, 1e15 + 2, 9.999999999999999e14, 1e16, 1.5e20,
                                   -7.75, 4503599627370495.5, 1234567.8901234567, 5e-324,
                                   std::numeric_limits<double>::max(), std::numeric_limits<double>::infinity(),
                                   -std::numeric_limits<double>::infinity(), std::nan("")};
    for (int i = 1; i <= 20000; ++i) {
        valores.push_back(i * 1.25);
        valores.push_back(i * 1.75);
        valores.push_back(i * 0.1);
        valores.push_back(-i / 7.0);
        valores.push_back(std::round(i * 1.37) / 100.0);
    }
    // Mantissas of every length over the magnitudes around the limits of the plain form.
    std::uint64_t x = 88172645463325252ull;
    for (int i = 0; i < 20000; ++i) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        const double m = double(x % 100000000000000000ull) / 1e17;
        const int e = int((x >> 40) % 24) - 6;
        valores.push_back((x & 1 ? -1 : 1) * m * std::pow(10.0, e));
    }
    for (double d : valores) {
        const QString esperado = Referencia(d);
        ASSERT_EQ(KxFlexGrid::TextoValor(QVariant(d)), esperado) << esperado.toStdString();
    }
}

TEST(KxFlexGridTexto, EnterosYTextos)
{
    for (qlonglong n : {0LL, 7LL, -7LL, 1234567890123LL, std::numeric_limits<qlonglong>::max(),
                        std::numeric_limits<qlonglong>::min()}) {
        EXPECT_EQ(KxFlexGrid::TextoValor(QVariant(n)), QString::number(n));
        EXPECT_EQ(KxFlexGrid::TextoEntero(n), QString::number(n));
    }
    EXPECT_EQ(KxFlexGrid::TextoValor(QVariant(int(-42))), "-42");
    // Each kind of number a variant can hold, read where it holds it.
    EXPECT_EQ(KxFlexGrid::TextoValor(QVariant(uint(4000000000u))), "4000000000");
    EXPECT_EQ(KxFlexGrid::TextoValor(QVariant(qulonglong(12))), "12");
    EXPECT_EQ(KxFlexGrid::TextoValor(QVariant(-2.5f)), "-2.5");
    EXPECT_EQ(KxFlexGrid::TextoValor(QVariant(3.0f)), "3");
    EXPECT_EQ(KxFlexGrid::TextoValor(QVariant(QString("ARROZ"))), "ARROZ");
    EXPECT_EQ(KxFlexGrid::TextoValor(QVariant()), "");
    EXPECT_TRUE(KxFlexGrid::TextoValor(QVariant(QString())).isNull());
}

Recordset Registros(const QStringList& nombres, QVector<QVector<QVariant>> filas)
{
    QVector<ColumnInfo> cols;
    for (const QString& n : nombres) {
        ColumnInfo c;
        c.name = n;
        cols << c;
    }
    return Recordset(cols, std::move(filas));
}

QString Textos(const KxFlexGrid& g)
{
    QStringList filas;
    for (int r = 0; r < g.Rows(); ++r) {
        QStringList f;
        for (int c = 0; c < g.Cols(); ++c)
            f << (g.TextMatrix(r, c).isNull() ? QStringLiteral("NULL") : g.TextMatrix(r, c));
        filas << f.join('|');
    }
    return filas.join(';');
}

// A new page writes its texts into the cells of the previous one: nothing of that page may show
// through (shorter numbers, Nulls, fewer columns and rows, no records), and a text someone kept
// from the previous page stays as it was.
TEST(KxFlexGridTexto, UnaCargaNoDejaRastrosDeLaAnterior)
{
    KxFlexGrid g;
    g.CargarRecordset(Registros({"ID", "NOMBRE", "PRECIO"}, {{123456789, "TORNILLO LARGO", 1234.5},
                                                             {2, QVariant(), 0.25},
                                                             {3, "ARANDELA", 7.0}}));
    EXPECT_EQ(Textos(g), "NULL|ID|NOMBRE|PRECIO;NULL|123456789|TORNILLO LARGO|1234.5;NULL|2|NULL|0.25;NULL|3|ARANDELA|7");
    g.setTextMatrix(1, 0, "1");
    const QString guardado = g.TextMatrix(1, 1);
    g.CargarRecordset(Registros({"ID", "PRECIO"}, {{7, 1.5}, {QVariant(), QVariant()}}));
    EXPECT_EQ(Textos(g), "NULL|ID|PRECIO;NULL|7|1.5;NULL|NULL|NULL");
    EXPECT_EQ(guardado, "123456789");
    g.CargarRecordset(Registros({"ID", "PRECIO", "STOCK"}, {{-4, 12345678.125, 3}}));
    EXPECT_EQ(Textos(g), "NULL|ID|PRECIO|STOCK;NULL|-4|12345678.125|3");
    g.CargarRecordset(Registros({"ID"}, {}));
    EXPECT_EQ(Textos(g), "NULL|ID;NULL|NULL");
}

// The size the titles ask for is the one the header measures from them, through every change of
// what it is made of (titles written with drawing off too, bold titles, the header's font, a
// hidden title), and widths change nothing of it.
TEST(KxFlexGridTitulos, ElTamanioDeLosTitulosEsElQueMidenSusTextos)
{
    KxFlexGrid g;
    g.setCols(4);
    g.setRows(3);
    g.setFixedRows(1);
    QHeaderView* h = g.horizontalHeader();
    const auto comoLoMide = [&](const char* paso) { EXPECT_EQ(h->sizeHint(), h->QHeaderView::sizeHint()) << paso; };
    for (int c = 1; c < 4; ++c) g.setTextMatrix(0, c, QStringLiteral("Título %1").arg(c));
    comoLoMide("títulos");
    g.setColWidth(2, 3000);
    comoLoMide("un ancho");
    {
        const KxSinRedibujo sinDibujar(&g);
        g.setTextMatrix(0, 2, QStringLiteral("Dos\nlíneas"));
    }
    comoLoMide("un título de dos líneas");
    g.setTextMatrix(0, 2, QStringLiteral("Una línea, más larga que las otras"));
    g.setColWidth(3, 500);
    comoLoMide("otro título y otro ancho");
    g.Modelo()->HeaderBold = true;
    g.setTextMatrix(0, 1, QStringLiteral("Negrita"));
    comoLoMide("en negrita");
    QFont grande = h->font();
    grande.setPointSize(grande.pointSize() + 8);
    g.Modelo()->setBaseFont(grande);
    h->setFont(grande);
    comoLoMide("una fuente mayor");
    h->hideSection(1);
    comoLoMide("un título oculto");
}

} // namespace

} // namespace test_kxdbgrid_textos
