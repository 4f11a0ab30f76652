#include <QComboBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include "BusquedaFixture.h"

namespace test_busqueda_calendario {

namespace {
int DiasMostrados(const BusquedaCodigo& c)
{
    int n = 0;
    for (auto* b : c.OptDia) n += b->text() != QLatin1String(".");
    return n;
}
QColor Color(QPushButton* b) { return b->palette().color(QPalette::ButtonText); }
} // namespace

TEST_F(BusquedaTest, MonthsAreLaidOutSundayFirst)
{
    ctl->ArmarAlmanaque(2, 2024);
    EXPECT_EQ(DiasMostrados(*ctl), 29);
    ctl->ArmarAlmanaque(2, 2023);
    EXPECT_EQ(DiasMostrados(*ctl), 28);
    // September 2024 begins on a Sunday: top left cell.
    ctl->ArmarAlmanaque(9, 2024);
    EXPECT_EQ(ctl->OptDia[0]->text(), QStringLiteral("1"));
    // March 2024 begins on a Friday and reaches the sixth row.
    ctl->ArmarAlmanaque(3, 2024);
    EXPECT_EQ(ctl->OptDia[5]->text(), QStringLiteral("1"));
    EXPECT_EQ(ctl->OptDia[35]->text(), QStringLiteral("31"));
    for (int i = 0; i < 42; ++i) {
        if (ctl->OptDia[i]->text() == QLatin1String(".")) continue;
        const bool finde = i % 7 == 0 || i % 7 == 6;
        EXPECT_EQ(Color(ctl->OptDia[i]), finde ? QColor(255, 0, 0) : QColor(0, 0, 255)) << i;
    }
    // December of a year that is no number: 31 days from the top left corner, all red.
    ctl->ArmarAlmanaque(12, QStringLiteral("xx"));
    EXPECT_EQ(DiasMostrados(*ctl), 31);
    EXPECT_EQ(ctl->OptDia[0]->text(), QStringLiteral("1"));
    EXPECT_EQ(Color(ctl->OptDia[3]), QColor(255, 0, 0));
    ctl->ArmarAlmanaque(0, 2024);
    EXPECT_EQ(DiasMostrados(*ctl), 0);
    EXPECT_EQ(BusquedaCodigo::Nromes(QStringLiteral("marzo")), 3);
    EXPECT_EQ(BusquedaCodigo::NombreMes(13), QString());
}

TEST_F(BusquedaTest, DateFieldShowsTheCalendarAndReturnsThePickedDay)
{
    SetTag(campo, QStringLiteral("FECHA"));
    campo->setText(QStringLiteral("1"));
    SueltaTecla(Qt::Key_1);
    ASSERT_TRUE(ctl->CalendarioVisible());
    EXPECT_FALSE(ctl->ListaVisible());
    // The calendar's size, whatever the placement gave.
    EXPECT_EQ(ctl->width(), ctl->Calendar->width());
    EXPECT_EQ(ctl->CmbAno->count(), 120);
    EXPECT_EQ(ctl->CmbAno->itemText(119), QStringLiteral("2049"));
    // Today is pressed on the first showing.
    const int hoy = ctl->IndCaption(QString::number(QDate::currentDate().day()));
    EXPECT_TRUE(ctl->OptDia[hoy]->isChecked());

    // A full date typed moves the calendar to its month.
    ctl->TxtBusqueda->setText(QStringLiteral("15/03/2024"));
    EXPECT_EQ(ctl->CmbMes->currentText(), QStringLiteral("Marzo"));
    EXPECT_EQ(ctl->CmbAno->currentText(), QStringLiteral("2024"));
    EXPECT_TRUE(ctl->OptDia[ctl->IndCaption("15")]->isChecked());

    // A click on day 5 writes 05/3/2024; a double click returns it.
    const int cinco = ctl->IndCaption("5");
    ctl->OptDia_Click(cinco);
    EXPECT_EQ(ctl->TxtBusqueda->text(), QStringLiteral("05/3/2024"));
    ctl->OptDia_DblClick(cinco);
    EXPECT_EQ(eventos, 1);
    EXPECT_EQ(ctl->codigo, QStringLiteral("05/3/2024"));
    EXPECT_EQ(campo->text(), QStringLiteral("05/3/2024"));
    EXPECT_FALSE(ctl->CalendarioVisible());
}

TEST_F(BusquedaTest, DateMaskKeepsTheSlashes)
{
    SetTag(campo, QStringLiteral("FECHA"));
    SueltaTecla(Qt::Key_F5);
    ASSERT_TRUE(ctl->CalendarioVisible());
    ctl->TxtBusqueda->clear();
    ctl->TxtBusqueda->setFocus();
    QTest::keyClicks(ctl->TxtBusqueda, QStringLiteral("12a032024"));
    EXPECT_EQ(ctl->TxtBusqueda->text(), QStringLiteral("12/03/2024"));
    // Enter on a day that does not exist empties the box.
    QLineEdit caja;
    SetTag(&caja, QStringLiteral("FECHA"));
    caja.setText(QStringLiteral("31/02/2024"));
    int k = 13;
    ctl->ClsDatosOk(&caja, k);
    EXPECT_EQ(k, 0);
    EXPECT_TRUE(caja.text().trimmed().isEmpty() || caja.text() == QStringLiteral("  /  /    "));
    // Other tags are left alone.
    QLineEdit otra;
    int j = 'a';
    ctl->ClsDatosOk(&otra, j);
    EXPECT_EQ(j, 'a');
}

} // namespace test_busqueda_calendario
