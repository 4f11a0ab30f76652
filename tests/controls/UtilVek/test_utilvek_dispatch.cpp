/*
 * Checks which item keys a UtilVek bar hands to its handlers for clicks and key presses, and how
 * those actions move the active and hovered item. The fixture wires a fresh, shown bar to a
 * recorder; tests drive it through Click, a mouse event at the item's centre, or Tecla, a
 * virtual-key code, and then compare the recorded lists. The recorder accumulates, so it is
 * cleared where one step must be seen alone. The two routes differ: a disabled bar still answers
 * keys, and an error thrown by a handler becomes a message after a click but reaches the caller
 * from a key.
 */
#include "UtilVekFixture.h"

#include <QSignalSpy>

#include "ProgramError.h"
#include "ScriptedOperator.h"

namespace test_utilvek_dispatch {

namespace {
// A host that records the keys its handler receives.
struct Anfitrion {
    QStringList claves;
    QStringList checks;
    // The lambdas keep this, so the recorder must stay at its address while the bar can still
    // emit. A check is stored as key and state in one string, such as IMPRESORA=1.
    void conectar(UtilVek& bar)
    {
        QObject::connect(&bar, &UtilVek::click, [this](const QString& k) { claves << k; });
        QObject::connect(&bar, &UtilVek::CheckClick,
                         [this](const QString& k, bool c) { checks << k + (c ? QStringLiteral("=1") : QStringLiteral("=0")); });
    }
};
} // namespace

class UtilVekDispatchTest : public UtilVekTest {
protected:
    void SetUp() override
    {
        UtilVekTest::SetUp();
        bar = std::make_unique<UtilVek>();
        // At 15 twips to the pixel the seven standard boxes end at 120 + 6 * 960 + 840 = 6720
        // twips, or 448 pixels, which leaves room for the items that some tests show or add.
        bar->resize(800, 65);
        bar->show();
        host.conectar(*bar);
    }
    void Click(const QString& key) { QTest::mouseClick(bar.get(), Qt::LeftButton, {}, Centro(*bar, bar->FindItem(key))); }
    void Tecla(int vk)
    {
        // KeyAnalisis takes its code by reference, hence the local copy: a code the bar had
        // overwritten would no longer match vk.
        int k = vk;
        bar->KeyAnalisis(k);
        EXPECT_EQ(k, vk); // left unchanged
    }
    std::unique_ptr<UtilVek> bar;
    Anfitrion host;
};

TEST_F(UtilVekDispatchTest, ClickAndAcceleratorReachTheHandler)
{
    Click(QStringLiteral("GRABAR"));
    Tecla(113);
    EXPECT_EQ(host.claves, QStringList({"GRABAR", "GRABAR"}));
    EXPECT_EQ(bar->ActiveIndex(), bar->FindItem(QStringLiteral("GRABAR")));
}

TEST_F(UtilVekDispatchTest, KeyMapTable)
{
    bar->SetItemVisible(QStringLiteral("PLANILLA"), true);
    struct Caso {
        int vk;
        const char* clave;
    };
    // An empty clave means that the code must raise no click. On this scale F2 is 113, so 118 to
    // 120 are F7 to F9, and 122 and 123 are F11 and F12.
    const Caso casos[] = {{27, "CANCELAR"}, {113, "GRABAR"}, {114, "NUEVO"}, {115, "REPORTE"}, {116, "CONSULTAR"},
                          {117, "PLANILLA"}, {121, "BORRAR"}, {118, ""},       {119, ""},       {120, ""},
                          {122, ""},         {123, ""},       {13, ""}};
    for (const Caso& c : casos) {
        host.claves.clear();
        Tecla(c.vk);
        // Joining turns a list with no keys into the empty string, and a key dispatched twice
        // would give GRABAR,GRABAR and fail.
        EXPECT_EQ(host.claves.join(QLatin1Char(',')), QString::fromLatin1(c.clave)) << c.vk;
    }
    EXPECT_EQ(UtilVek::VirtualKey(Qt::Key_F2), 113);
    EXPECT_EQ(UtilVek::VirtualKey(Qt::Key_F10), 121);
    EXPECT_EQ(UtilVek::VirtualKey(Qt::Key_Escape), 27);
    EXPECT_TRUE(host.checks.isEmpty());
}

TEST_F(UtilVekDispatchTest, DisabledOrHiddenItemsAreNotDispatched)
{
    bar->SetItemEnabled(QStringLiteral("grabar"), false);
    Click(QStringLiteral("GRABAR"));
    Tecla(113);
    bar->SetItemVisible(QStringLiteral("NUEVO"), false);
    Tecla(114);
    Tecla(117); // PLANILLA hidden in the standard set
    // One check covers the four attempts above, as the recorder is not cleared between them: a
    // click and a key on a disabled item, and keys on two hidden ones.
    EXPECT_TRUE(host.claves.isEmpty());
    // Esc falls back to CERRAR when CANCELAR is unavailable, and to nothing when both are.
    bar->SetItemEnabled(QStringLiteral("CANCELAR"), false);
    Tecla(27);
    EXPECT_EQ(host.claves, QStringList({"CERRAR"}));
    bar->SetItemVisible(QStringLiteral("CERRAR"), false);
    host.claves.clear();
    Tecla(27);
    EXPECT_TRUE(host.claves.isEmpty());
}

TEST_F(UtilVekDispatchTest, BarEnabledGatesTheMouseOnly)
{
    bar->setBarEnabled(false);
    Click(QStringLiteral("GRABAR"));
    QTest::mouseMove(bar.get(), Centro(*bar, 1));
    EXPECT_EQ(bar->HoverIndex(), -1);
    EXPECT_TRUE(host.claves.isEmpty());
    Tecla(113);
    EXPECT_EQ(host.claves, QStringList({"GRABAR"}));
    EXPECT_EQ(bar->ActiveIndex(), -1); // keys do not make an item active
}

TEST_F(UtilVekDispatchTest, CheckableItemRaisesCheckClickFirst)
{
    bar->SetItemVisible(QStringLiteral("IMPRESORA"), true);
    // The host keeps keys and checks in separate lists, which cannot show which signal came first;
    // this one list takes both.
    QStringList orden;
    QObject::connect(bar.get(), &UtilVek::CheckClick, [&](const QString& k, bool) { orden << QStringLiteral("check:") + k; });
    QObject::connect(bar.get(), &UtilVek::click, [&](const QString& k) { orden << QStringLiteral("click:") + k; });
    Click(QStringLiteral("IMPRESORA"));
    // The second click switches the check off again, hence IMPRESORA=1 and then IMPRESORA=0.
    Click(QStringLiteral("IMPRESORA"));
    EXPECT_EQ(orden, QStringList({"check:IMPRESORA", "click:IMPRESORA", "check:IMPRESORA", "click:IMPRESORA"}));
    EXPECT_EQ(host.checks, QStringList({"IMPRESORA=1", "IMPRESORA=0"}));
    EXPECT_FALSE(bar->ImpresoraChecked());
    // A checkable item never shows the active look, yet it is the active item.
    const int i = bar->FindItem(QStringLiteral("IMPRESORA"));
    EXPECT_EQ(bar->ActiveIndex(), i);
    // COMPARTIR is not checkable by default.
    bar->SetItemVisible(QStringLiteral("COMPARTIR"), true);
    Click(QStringLiteral("COMPARTIR"));
    EXPECT_EQ(host.checks.size(), 2);
    EXPECT_FALSE(bar->ItemCheckable(QStringLiteral("COMPARTIR")));
    EXPECT_TRUE(bar->ItemCheckable(QStringLiteral("IMPRESORA")));
}

TEST_F(UtilVekDispatchTest, ErrorOfTheClickHandlerIsReported)
{
    QObject::connect(bar.get(), &UtilVek::click, [](const QString& k) {
        throw ProgramError(3021, QStringLiteral("No se pudo grabar ") + k, QStringLiteral("Frm_Prueba"));
    });
    // Given before the click, because the message comes up while the click is still being handled.
    TestOperator().answerMsgBox(1);
    Click(QStringLiteral("GRABAR"));
    ASSERT_EQ(TestOperator().messages().size(), 1);
    EXPECT_TRUE(TestOperator().messages().at(0).contains(QStringLiteral("No se pudo grabar GRABAR")));
    EXPECT_TRUE(TestOperator().messages().at(0).contains(QStringLiteral("3021")));
    EXPECT_TRUE(TestOperator().titles().at(0).startsWith(QStringLiteral("Frm_Prueba")));
    // From the keys the error reaches the caller.
    int k = 113;
    EXPECT_THROW(bar->KeyAnalisis(k), ProgramError);
}

TEST_F(UtilVekDispatchTest, HoverAndFocusRules)
{
    QTest::mouseMove(bar.get(), QPoint(1, 1)); // background first: the pointer may already rest on the item
    EXPECT_EQ(bar->HoverIndex(), -1);
    QTest::mouseMove(bar.get(), Centro(*bar, 1));
    EXPECT_EQ(bar->HoverIndex(), 1);
    // Hiding the hovered item leaves the hover index; disabling clears it.
    bar->SetItemVisible(QStringLiteral("BORRAR"), false);
    EXPECT_EQ(bar->HoverIndex(), 1);
    bar->SetItemVisible(QStringLiteral("BORRAR"), true);
    bar->SetItemEnabled(QStringLiteral("BORRAR"), false);
    EXPECT_EQ(bar->HoverIndex(), -1);
    QTest::mouseMove(bar.get(), QPoint(790, 60)); // background
    EXPECT_EQ(bar->HoverIndex(), -1);
    Click(QStringLiteral("NUEVO"));
    EXPECT_EQ(bar->ActiveIndex(), 0);
    bar->SetItemEnabled(QStringLiteral("NUEVO"), false);
    EXPECT_EQ(bar->ActiveIndex(), -1);
    bar->SetActive(QStringLiteral("reporte"));
    EXPECT_EQ(bar->ActiveIndex(), 2);
    QFocusEvent fuera(QEvent::FocusOut);
    // sendEvent delivers at once, so the active item is already cleared on the next line and the
    // event can live on the stack.
    QApplication::sendEvent(bar.get(), &fuera);
    EXPECT_EQ(bar->ActiveIndex(), -1);
}

TEST_F(UtilVekDispatchTest, AddItemRules)
{
    EXPECT_FALSE(bar->AddItem(QStringLiteral("  "), QStringLiteral("x")));
    // The key is trimmed before it is stored: Tag becomes propio, in the case given, while lookups
    // ignore case. With no third argument the tooltip repeats the caption.
    EXPECT_TRUE(bar->AddItem(QStringLiteral("  propio "), QStringLiteral("Propio")));
    const int i = bar->FindItem(QStringLiteral("PROPIO"));
    // A new key goes after the standard items, which take 0 to 18.
    ASSERT_EQ(i, 19);
    EXPECT_EQ(bar->Item(i).Tag, QStringLiteral("propio"));
    EXPECT_EQ(bar->Item(i).ToolTip, QStringLiteral("Propio"));
    // Disabled before the key is added again, to show that a second AddItem replaces caption and
    // tooltip but keeps the item's state and place.
    bar->SetItemEnabled(QStringLiteral("propio"), false);
    const int n = bar->ItemCount();
    bar->AddItem(QStringLiteral("PROPIO"), QStringLiteral("Otro"), QStringLiteral("Ayuda"));
    EXPECT_EQ(bar->ItemCount(), n);
    EXPECT_FALSE(bar->ItemEnabled(QStringLiteral("propio")));
    EXPECT_EQ(bar->Item(i).Caption, QStringLiteral("Otro"));
    EXPECT_EQ(bar->Item(i).ToolTip, QStringLiteral("Ayuda"));
    bar->SetItemEnabled(QStringLiteral("propio"), true);
    bar->resize(1600, 65);
    Click(QStringLiteral("propio"));
    EXPECT_EQ(host.claves, QStringList({"PROPIO"}));
    EXPECT_FALSE(bar->SetItemIcon(QStringLiteral("PROPIO"), QStringLiteral("/x.png")));
    // Attention: a fresh colour, kept when none is given.
    EXPECT_EQ(bar->Item(i).AttentionColor, RGBColor(220, 64, 64));
    bar->SetItemAttention(QStringLiteral("propio"), true, RGBColor(1, 2, 3));
    // Called without a colour, so the one set just above must survive.
    bar->SetItemAviso(QStringLiteral("propio"), true);
    EXPECT_EQ(bar->Item(i).AttentionColor, RGBColor(1, 2, 3));
    EXPECT_TRUE(bar->ItemAviso(QStringLiteral("PROPIO")));
    EXPECT_FALSE(bar->ItemAttention(QStringLiteral("NADIE")));
    // Growing beyond the first slots doubles the capacity.
    EXPECT_EQ(bar->ItemCapacity(), 37);
}

} // namespace test_utilvek_dispatch
