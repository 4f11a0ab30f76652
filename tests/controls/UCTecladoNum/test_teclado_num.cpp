#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "EnPantalla.h"
#include "UCTecladoNum.h"

namespace test_teclado_num {

// The keypad's rules: every change reported with the whole text, the fresh-entry rule, the
// point, Supr, OK and the key colours.
class TecladoNumTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        t.ImporteModificado = [this](QString& s) { cambios << s; };
        t.ImporteAceptado = [this] { ++aceptados; };
    }
    void Pulsa(int tecla)
    {
        t.BotonAbajo(tecla);
        t.BotonArriba(tecla);
    }
    EstadoTecladoNum t;
    QStringList cambios;
    int aceptados = 0;
};

TEST_F(TecladoNumTest, FirstKeyReplacesTheHostsTextLaterKeysAppendUntilOk)
{
    t.SetImporte(QStringLiteral("15"));
    Pulsa(7);
    EXPECT_EQ(t.Texto(), QStringLiteral("7"));
    EXPECT_EQ(cambios, (QStringList{"15", "", "7"}));
    t.SetImporte(QStringLiteral("20"));
    Pulsa(5);
    EXPECT_EQ(t.Texto(), QStringLiteral("205"));
    // The host writing the same text again raises nothing (the echo stops).
    cambios.clear();
    t.SetImporte(QStringLiteral("205"));
    EXPECT_TRUE(cambios.isEmpty());
    t.AceptarClick();
    EXPECT_EQ(aceptados, 1);
    EXPECT_FALSE(t.EntradaIniciada());
    Pulsa(3);
    EXPECT_EQ(t.Texto(), QStringLiteral("3"));
}

// The point key enters the workstation's decimal mark, once.
TEST_F(TecladoNumTest, PointOnceAndNotBesideAComma)
{
    Pulsa(EstadoTecladoNum::Punto);
    EXPECT_EQ(t.Texto(), EnPantalla("."));
    Pulsa(5);
    Pulsa(EstadoTecladoNum::Punto);
    EXPECT_EQ(t.Texto(), EnPantalla(".5"));
    t.SetImporte(QStringLiteral("3,5"));
    Pulsa(EstadoTecladoNum::Punto);
    EXPECT_EQ(t.Texto(), QStringLiteral("3,5"));
}

TEST_F(TecladoNumTest, SuprDropsTheLastCharacterAndNothingOnEmpty)
{
    t.BorrarClick();
    EXPECT_TRUE(cambios.isEmpty());
    t.SetImporte(QStringLiteral("125"));
    t.BorrarClick();
    EXPECT_EQ(t.Texto(), QStringLiteral("12"));
}

TEST_F(TecladoNumTest, OkNormalisesTheNumberAndAcceptsOnlyANumber)
{
    t.SetImporte(QStringLiteral("0012"));
    cambios.clear();
    t.AceptarClick();
    EXPECT_EQ(cambios, QStringList{"12"});
    EXPECT_EQ(aceptados, 1);
    cambios.clear();
    t.AceptarClick();
    EXPECT_TRUE(cambios.isEmpty());
    EXPECT_EQ(aceptados, 2);
    // A decimal amount keeps the workstation's decimal mark; leading zeros and trailing zeros of the
    // decimals go, as the amount is read and written back.
    for (const char* c : {"3.5", "0012.50", "7."}) {
        t.SetImporte(EnPantalla(c));
        t.AceptarClick();
        EXPECT_EQ(t.Texto(), EnPantalla(QString::number(QString(c).toDouble()))) << c;
    }
    EXPECT_EQ(aceptados, 5);
    // Not a number: nothing accepted, the text stays for correction.
    for (const char* malo : {"", ".", "4a"}) {
        t.SetImporte(QString::fromLatin1(malo));
        t.AceptarClick();
        EXPECT_EQ(aceptados, 5) << malo;
        EXPECT_EQ(t.Texto(), QString::fromLatin1(malo));
    }
}

TEST_F(TecladoNumTest, KeyboardColoursTheMatchingKey)
{
    struct Caso { int codigo; int tecla; };
    for (Caso c : {Caso{8, EstadoTecladoNum::Borrar}, Caso{52, 4}, Caso{100, 4}, Caso{48, 0}, Caso{105, 9}}) {
        t.ColorTeclaPresionada(c.codigo, true);
        EXPECT_EQ(t.Color(c.tecla), EstadoTecladoNum::ColorPresionada) << c.codigo;
        t.ColorTeclaPresionada(c.codigo, false);
        EXPECT_EQ(t.Color(c.tecla), EstadoTecladoNum::ColorNormal) << c.codigo;
    }
    t.ColorTeclaPresionada(65, true); // a letter colours nothing
    for (int i = 0; i < EstadoTecladoNum::CantidadTeclas; ++i)
        EXPECT_EQ(t.Color(i), EstadoTecladoNum::ColorNormal);
}

// The control on screen: mouse keys, typing in the text box, OK.
TEST(UCTecladoNumVentana, MouseKeysReachTheTextAndTheHost)
{
    UCTecladoNum k;
    k.show();
    QStringList recibidos;
    int aceptados = 0;
    QObject::connect(&k, &UCTecladoNum::ImporteModificado, [&](const QString& s) { recibidos << s; });
    QObject::connect(&k, &UCTecladoNum::ImporteAceptado, [&] { ++aceptados; });
    k.SetImporte(QStringLiteral("15"));
    QTest::mouseClick(k.Boton(1), Qt::LeftButton);
    QTest::mouseClick(k.Boton(2), Qt::LeftButton);
    QTest::mouseClick(k.Boton(10), Qt::LeftButton);
    QTest::mouseClick(k.Boton(5), Qt::LeftButton);
    EXPECT_EQ(k.TxtImporte()->text(), EnPantalla("12.5"));
    EXPECT_EQ(recibidos.last(), EnPantalla("12.5"));
    // Activating a focused key from the keyboard enters nothing.
    k.Boton(3)->setFocus();
    QTest::keyClick(k.Boton(3), Qt::Key_Space);
    EXPECT_EQ(k.Texto(), EnPantalla("12.5"));
    QTest::mouseClick(k.CmdBorrar(), Qt::LeftButton);
    EXPECT_EQ(k.Texto(), EnPantalla("12."));
    QTest::mouseClick(k.CmdAceptar(), Qt::LeftButton);
    EXPECT_EQ(k.Texto(), QStringLiteral("12"));
    EXPECT_EQ(aceptados, 1);
    // Typing in the text box: the text changes at the caret and the numeric-pad key is coloured while held.
    k.TxtImporte()->setFocus();
    QTest::keyPress(k.TxtImporte(), Qt::Key_4, Qt::KeypadModifier);
    EXPECT_EQ(k.Estado().Color(4), EstadoTecladoNum::ColorPresionada);
    QTest::keyRelease(k.TxtImporte(), Qt::Key_4, Qt::KeypadModifier);
    EXPECT_EQ(k.Estado().Color(4), EstadoTecladoNum::ColorNormal);
    EXPECT_EQ(k.Texto(), QStringLiteral("124"));
    EXPECT_EQ(recibidos.last(), QStringLiteral("124"));
}

} // namespace test_teclado_num
