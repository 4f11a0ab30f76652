/*
 * Checks the geometry, captions, badges and colours that a UtilVek bar works out for its items,
 * read back from its UtilVekElemento records and not from painted pixels. Sizes are set in pixels
 * while the expected rectangles are in twips, 15 to the pixel, so resize(700, 65) gives 10500 by
 * 975. Properties are set and the result is read straight after, so the bar must lay itself out
 * again within the call. The last test compares a bar styled through its window with one given the
 * same theme directly.
 */
#include "UtilVekFixture.h"

#include <QSignalSpy>

#include "ModEstilos.h"

namespace test_utilvek_layout {

namespace {
// Keys in the order the bar lays them out. Tests work out positions from the place in this list,
// not from the item index: a hidden item keeps its index but takes no place, so CERRAR has index 7
// and place 6.
const char* const kVisibles[] = {"NUEVO", "BORRAR", "REPORTE", "CONSULTAR", "CANCELAR", "GRABAR", "CERRAR"};
}

using UtilVekLayoutTest = UtilVekTest;

TEST_F(UtilVekLayoutTest, HorizontalPositions)
{
    UtilVek bar;
    bar.show();
    bar.resize(700, 65); // 10500 × 975 twips: wider than high
    ASSERT_TRUE(bar.LayoutHorizontal());
    int k = 0;
    for (const char* key : kVisibles) {
        const UtilVekElemento& e = bar.Elemento(bar.FindItem(QString::fromLatin1(key)));
        // The step is box width plus gap, 840 + 120 = 960, so NUEVO starts at 120, BORRAR at 1080
        // and CERRAR, in place 6, at 5880. The box top at -50 lies above the bar's own edge.
        EXPECT_EQ(e.Caja, QRectF(120 + k * 960, -50, 840, 520)) << key;
        EXPECT_EQ(e.Texto.y(), -50 + 520 + 10) << key;
        EXPECT_GE(e.Texto.height(), 400) << key;
        EXPECT_TRUE(e.CajaVisible && e.IconoVisible && e.TextoVisible) << key;
        ++k;
    }
    EXPECT_FALSE(bar.Elemento(bar.FindItem(QStringLiteral("PLANILLA"))).CajaVisible);
    // Deleting names its key, whole: the caption takes the gaps beside its box.
    const UtilVekElemento& borrar = bar.Elemento(bar.FindItem(QStringLiteral("BORRAR")));
    EXPECT_EQ(borrar.TextoCaption, QStringLiteral("Borrar\u00a0F10"));
    EXPECT_EQ(bar.Item(bar.FindItem(QStringLiteral("BORRAR"))).ToolTip, QStringLiteral("Borrar actual (F10)"));
    EXPECT_TRUE(bar.BandaSeparador().isEmpty()); // 975 high: no band
    bar.resize(700, 100);
    // 100 pixels are 1500 twips and the row takes the first 975, so the band gets the remaining
    // 525.
    EXPECT_EQ(bar.BandaSeparador(), QRectF(0, 975, 10500, 1500 - 975));
}

// Every key the bar answers is named in the tooltip of the button it presses.
TEST_F(UtilVekLayoutTest, CadaTeclaEstaEnElTooltipDeSuBoton)
{
    UtilVek bar;
    QSignalSpy clics(&bar, &UtilVek::click);
    const struct {
        int tecla;
        const char *nombre, *boton;
    } casos[] = {{27, "Esc", "CANCELAR"}, {113, "F2", "GRABAR"},    {114, "F3", "NUEVO"},    {115, "F4", "REPORTE"},
                 {116, "F5", "CONSULTAR"}, {117, "F6", "PLANILLA"}, {121, "F10", "BORRAR"}};
    for (const auto& c : casos) {
        clics.clear();
        int codigo = c.tecla;
        bar.KeyAnalisis(codigo);
        // A button the bar does not show (the sheet's, by default) takes no key.
        if (!clics.isEmpty()) {
            EXPECT_EQ(clics[0][0].toString().toStdString(), c.boton) << c.nombre;
        }
        const QString tip = bar.Item(bar.FindItem(QString::fromLatin1(c.boton))).ToolTip;
        // The brackets are part of the match, so the tooltip has to name the key in the form
        // (F10), not just mention it.
        EXPECT_TRUE(tip.contains(QString::fromLatin1("(") + c.nombre + ")")) << c.nombre << " " << tip.toStdString();
    }
}

TEST_F(UtilVekLayoutTest, VerticalSpacingTable)
{
    struct Caso {
        int alto;      // pixels
        bool captions;
        double paso;   // twips between item tops
    };
    // 600 px: room is ample, spacing 20. 200 px: room negative, spacing 0. Without captions h + gap.
    const Caso casos[] = {{600, true, 520 + 400 + 20}, {200, true, 520 + 400}, {600, false, 520}};
    for (const Caso& c : casos) {
        UtilVek bar;
        bar.show();
        bar.setHorizontal(false);
        bar.setShowCaptions(c.captions);
        bar.resize(80, c.alto);
        ASSERT_FALSE(bar.LayoutHorizontal());
        int k = 0;
        for (const char* key : kVisibles) {
            // The seven items need 7 * (520 + 400) = 6440 twips. 600 pixels give 9000, so 20 goes
            // between items and CERRAR starts at 90 + 6 * 940 = 5730; 200 pixels give only 3000,
            // so the spacing drops to 0 and the column runs past the bar's end.
            EXPECT_EQ(bar.Elemento(bar.FindItem(QString::fromLatin1(key))).Caja, QRectF(120, 90 + k * c.paso, 840, 520))
                << key << " alto " << c.alto;
            ++k;
        }
    }
    // One visible item: spacing stays 20; the band lies right of 1020 twips.
    UtilVek bar;
    bar.show();
    bar.resize(100, 600);
    EXPECT_EQ(bar.BandaSeparador(), QRectF(1020, 0, 1500 - 1020, 9000));
}

TEST_F(UtilVekLayoutTest, OrientationRules)
{
    UtilVek bar;
    bar.show();
    bar.resize(300, 300);
    EXPECT_TRUE(bar.LayoutHorizontal()); // square: horizontal
    bar.resize(100, 300);
    EXPECT_FALSE(bar.LayoutHorizontal());
    bar.setHorizontal(true); // turns the automatic orientation off
    EXPECT_FALSE(bar.AutoOrientacion());
    EXPECT_TRUE(bar.LayoutHorizontal());
    // Takes effect at once: at 100 by 300 the bar turns vertical without another resize.
    bar.setAutoOrientacion(true);
    EXPECT_FALSE(bar.LayoutHorizontal());
}

TEST_F(UtilVekLayoutTest, GroupGapAndItemGap)
{
    UtilVek bar;
    bar.show();
    bar.resize(800, 65);
    bar.setGroupGap(200);
    bar.setGroupBreakAfterTag(QStringLiteral(" borrar "));
    EXPECT_EQ(bar.GroupBreakTag(), QStringLiteral("BORRAR"));
    EXPECT_EQ(bar.Elemento(1).Caja.x(), 120 + 960);
    // The break moves only what follows BORRAR: item 1 stays at 1080, while item 2 goes from 2040
    // to 2240.
    EXPECT_EQ(bar.Elemento(2).Caja.x(), 120 + 2 * 960 + 200);
    EXPECT_EQ(bar.Elemento(7).Caja.x(), 120 + 6 * 960 + 200);
    // Breaking after a hidden item adds nothing.
    bar.setGroupBreakAfterTag(QStringLiteral("PLANILLA"));
    EXPECT_EQ(bar.Elemento(7).Caja.x(), 120 + 6 * 960);
    // The gap is held at -300. The step becomes 840 + 120 - 300 = 660, so item 1 starts at 780,
    // inside the first box, which ends at 960.
    bar.setItemGap(-500);
    EXPECT_EQ(bar.ButtonGap(), -300);
    EXPECT_EQ(bar.SeparacionBotones(), -300);
    EXPECT_EQ(bar.Elemento(1).Caja.x(), 120 + 840 + 120 - 300);
    // Back to 0 first, because the item gap adds to the horizontal gap; then item 1 starts at 300
    // + 840 + 60 = 1200.
    bar.setItemGap(0);
    bar.setHorizontalStartPad(300);
    bar.setHorizontalGap(60);
    EXPECT_EQ(bar.Elemento(1).Caja.x(), 300 + 840 + 60);
    bar.setTopOffset(100);
    EXPECT_EQ(bar.Elemento(0).Caja.y(), 40);
}

TEST_F(UtilVekLayoutTest, CaptionFitting)
{
    UtilVek bar;
    bar.show();
    bar.resize(700, 65);
    bar.AddItem(QStringLiteral("LARGO"), QStringLiteral("Carga Rapida"));
    bar.AddItem(QStringLiteral("PALABRA"), QStringLiteral("Supercalifragilistico"));
    bar.AddItem(QStringLiteral("VACIO"), QStringLiteral(" \r\n \n"));
    // NUEVO exists already, so this changes the caption of item 0 instead of adding an item.
    bar.AddItem(QStringLiteral("NUEVO"), QStringLiteral("Alta\r\nrapida"));
    // No icon: the caption takes the tile and wraps there whole; only a word wider than the tile is cut.
    const UtilVekElemento& largo = bar.Elemento(bar.FindItem(QStringLiteral("LARGO")));
    EXPECT_EQ(largo.TextoCaption, QStringLiteral("Carga Rapida"));
    EXPECT_TRUE(largo.TextoWrap);
    EXPECT_EQ(largo.Texto, largo.Caja);
    const UtilVekElemento& palabra = bar.Elemento(bar.FindItem(QStringLiteral("PALABRA")));
    // How many letters fit depends on the font, so only the start and the end are checked.
    EXPECT_TRUE(palabra.TextoCaption.endsWith(QStringLiteral("..."))) << palabra.TextoCaption.toStdString();
    EXPECT_TRUE(palabra.TextoCaption.startsWith(QStringLiteral("Su"))) << palabra.TextoCaption.toStdString();
    EXPECT_EQ(bar.Elemento(bar.FindItem(QStringLiteral("VACIO"))).TextoCaption, QString());
    // Line breaks become blanks, blanks non-breaking spaces.
    const QString nuevo = bar.Elemento(0).TextoCaption;
    EXPECT_TRUE(nuevo.startsWith(QStringLiteral("Alta") + QChar(160))) << nuevo.toStdString();
}

TEST_F(UtilVekLayoutTest, TitleOnlyChipsWrap)
{
    UtilVek bar;
    bar.show();
    bar.resize(200, 200); // line width 3000 - 90
    bar.setSoloTitulo(true);
    double y0 = bar.Elemento(0).Texto.y();
    EXPECT_EQ(y0, 45);
    EXPECT_EQ(bar.Elemento(0).Texto.x(), 90);
    EXPECT_EQ(bar.Elemento(0).Texto.height(), 260); // ItemHeight / 2
    bool envuelto = false;
    for (const char* key : kVisibles) {
        const UtilVekElemento& e = bar.Elemento(bar.FindItem(QString::fromLatin1(key)));
        EXPECT_TRUE(e.TextoVisible);
        EXPECT_FALSE(e.CajaVisible || e.IconoVisible || e.BadgeVisible);
        EXPECT_GE(e.Texto.width(), 780);
        EXPECT_LE(e.Texto.x() + e.Texto.width(), 2910 + 1e-6);
        if (e.Texto.y() > y0) envuelto = true;
    }
    // A line runs from 90 to 2910 and holds at most three chips of the 780 minimum, since a fourth
    // would end at 90 + 4 * 780 = 3210. Seven chips therefore have to wrap.
    EXPECT_TRUE(envuelto);
    // A chip wider than the line is cut to it and its caption ends in "...".
    bar.AddItem(QStringLiteral("X"), QStringLiteral("Un titulo larguisimo que no entra en la linea del control"));
    const UtilVekElemento& x = bar.Elemento(bar.FindItem(QStringLiteral("X")));
    EXPECT_EQ(x.Texto.x(), 90);
    EXPECT_EQ(x.Texto.width(), 2910 - 90);
    EXPECT_TRUE(x.TextoCaption.endsWith(QStringLiteral("...")));
}

TEST_F(UtilVekLayoutTest, BadgeTexts)
{
    UtilVek bar;
    bar.show();
    bar.resize(700, 65);
    struct Caso {
        long n;
        const char* texto;
        bool visible;
    };
    // 99 is the last number shown as it is. The row for 0 follows a visible badge, so there is one
    // to hide, and -5 comes last so that the check after the loop shows a negative count stored as
    // 0.
    const Caso casos[] = {{99, "99", true}, {100, "99+", true}, {5, "5", true}, {0, "", false}, {-5, "", false}};
    for (const Caso& c : casos) {
        bar.SetItemBadge(QStringLiteral("nuevo"), c.n);
        EXPECT_EQ(bar.Elemento(0).BadgeTexto, QString::fromLatin1(c.texto)) << c.n;
        EXPECT_EQ(bar.Elemento(0).BadgeVisible, c.visible) << c.n;
    }
    EXPECT_EQ(bar.Item(0).Badge, 0);
    const QRectF caja = bar.Elemento(0).Caja;
    bar.SetItemBadge(QStringLiteral("NUEVO"), 3);
    // With NUEVO's box at 120, -50 and 840 wide this is x 645, y 25. The badge ends at 885, which
    // is 75 short of the box's right edge.
    EXPECT_EQ(bar.Elemento(0).Badge, QRectF(caja.x() + caja.width() - 315, caja.y() + 75, 240, 225));
}

TEST_F(UtilVekLayoutTest, ColourRules)
{
    EXPECT_TRUE(UtilVek::IsLightColor(RGBColor(205, 205, 205)));
    EXPECT_FALSE(UtilVek::IsLightColor(RGBColor(204, 204, 204)));
    // Each channel is shifted and held to 0 to 255: 250 + 28 gives 255 here, and 10 - 20 gives 0
    // on the next line.
    EXPECT_EQ(UtilVek::ShadeColor(RGBColor(250, 10, 128), 28), RGBColor(255, 38, 156));
    EXPECT_EQ(UtilVek::ShadeColor(RGBColor(250, 10, 128), -20), RGBColor(230, 0, 108));

    UtilVek bar;
    bar.show();
    struct Paleta {
        int estilo;
        long n, a, b;
    };
    // Styles 0 and 6 lie outside 1 to 5 and get the colours of style 2.
    const Paleta paletas[] = {
        {1, RGBColor(96, 138, 204), RGBColor(20, 78, 170), RGBColor(170, 205, 245)},
        {2, RGBColor(42, 42, 42), RGBColor(59, 59, 59), RGBColor(204, 204, 204)},
        {3, RGBColor(160, 155, 135), RGBColor(130, 125, 105), RGBColor(70, 70, 70)},
        {4, RGBColor(135, 133, 150), RGBColor(105, 103, 125), RGBColor(35, 75, 150)},
        {5, RGBColor(122, 122, 122), RGBColor(88, 88, 88), RGBColor(212, 212, 212)},
        {0, RGBColor(42, 42, 42), RGBColor(59, 59, 59), RGBColor(204, 204, 204)},
        {6, RGBColor(42, 42, 42), RGBColor(59, 59, 59), RGBColor(204, 204, 204)},
    };
    for (const Paleta& p : paletas) {
        bar.ApplyColorStyle(p.estilo);
        EXPECT_EQ(bar.NormalBackColor(), p.n) << p.estilo;
        EXPECT_EQ(bar.ActiveBackColor(), p.a) << p.estilo;
        EXPECT_EQ(bar.ActiveBarColor(), p.b) << p.estilo;
        EXPECT_EQ(bar.BackColor(), p.n);
    }
    bar.ApplyColorStyle(3);
    // This look changes the colours but not the style number, and the 64 passed here does not show
    // in IconPx.
    bar.AplicarEstiloVSCode(true, 64);
    EXPECT_EQ(bar.StyleNumber(), 3);
    EXPECT_EQ(bar.IconPx(), 42);
    EXPECT_EQ(bar.NormalBackColor(), RGBColor(52, 52, 52));
    EXPECT_EQ(bar.ActiveBackColor(), RGBColor(74, 74, 74));
    bar.AplicarEstiloVSCode(false);
    EXPECT_EQ(bar.ItemHeight(), 600);
    // Title-only with a light bar colour: the style's own colour paints the bar.
    bar.setSoloTitulo(true);
    bar.setNormalBackColor(RGBColor(255, 255, 255));
    EXPECT_EQ(bar.BackColor(), RGBColor(160, 155, 135));
    // Separator and disabled shades.
    bar.setSoloTitulo(false);
    bar.ApplyColorStyle(2);
    bar.resize(700, 100);
    bar.SetItemEnabled(QStringLiteral("GRABAR"), false);
    // 6 below style 2's normal 42 in each channel.
    EXPECT_EQ(bar.Elemento(bar.FindItem(QStringLiteral("GRABAR"))).CajaColor, RGBColor(36, 36, 36));
    EXPECT_EQ(bar.Elemento(bar.FindItem(QStringLiteral("GRABAR"))).TextoColor, RGBColor(138, 138, 138));
}

TEST_F(UtilVekLayoutTest, StyleFiveHoverAndActive)
{
    UtilVek bar;
    bar.show();
    bar.resize(700, 65);
    bar.show();
    bar.ApplyColorStyle(5);
    QTest::mouseMove(&bar, QPoint(1, 1));
    QTest::mouseMove(&bar, Centro(bar, 1));
    EXPECT_EQ(bar.HoverIndex(), 1);
    // 122 is also NormalBackColor in style 5, while the active box below gets 102 and not the 88
    // of ActiveBackColor.
    EXPECT_EQ(bar.Elemento(1).CajaColor, RGBColor(122, 122, 122));
    QTest::mouseClick(&bar, Qt::LeftButton, {}, Centro(bar, 2));
    EXPECT_EQ(bar.ActiveIndex(), 2);
    EXPECT_EQ(bar.Elemento(2).CajaColor, RGBColor(102, 102, 102));
    EXPECT_EQ(bar.Elemento(2).TextoColor, RGBColor(250, 250, 250));
}

TEST_F(UtilVekLayoutTest, NoVisibleItemHidesEveryElement)
{
    UtilVek bar;
    bar.show();
    bar.resize(700, 100);
    bar.ClearItems();
    // LoadedElements is itself read as an index, hence the <=. An element can outlive its item, so
    // those left after ClearItems have to be hidden one by one.
    for (int i = 0; i <= bar.LoadedElements(); ++i) {
        const UtilVekElemento& e = bar.Elemento(i);
        EXPECT_FALSE(e.CajaVisible || e.TextoVisible || e.IconoVisible || e.BadgeVisible || e.BarraVisible);
    }
    EXPECT_FALSE(bar.BandaSeparador().isEmpty());
}

TEST_F(UtilVekLayoutTest, PropertyClampsAndNotices)
{
    UtilVek bar;
    bar.show();
    QSignalSpy spy(&bar, &UtilVek::PropertyChanged);
    bar.setItemHeight(300);
    EXPECT_EQ(bar.ItemHeight(), 480);
    bar.setGroupGap(-50);
    EXPECT_EQ(bar.GroupGap(), 0);
    spy.clear();
    // Zero stands for the default of 42 pixels. The bar has that already, so no notice goes out.
    bar.setIconSize(0);
    EXPECT_EQ(bar.IconPx(), 42);
    EXPECT_EQ(spy.count(), 0);
    // IconSize counts twips and IconPx pixels: 480 / 15 = 32, and further down 42 * 15 = 630.
    bar.setIconSize(480);
    EXPECT_EQ(bar.IconPx(), 32);
    bar.setIconPx(0);
    EXPECT_EQ(bar.IconPx(), 42);
    EXPECT_EQ(bar.IconSize(), 630);
    spy.clear();
    bar.setTamanoIcono(20);
    // Setting TamanoIcono changes IconPx as well, so two notices go out and its own comes second.
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("IconPx"));
    EXPECT_EQ(spy.at(1).at(0).toString(), QStringLiteral("TamanoIcono"));
    // Theme follows the context (no INI: style 1); Estilo takes the value.
    const int ctx = bar.StyleNumber();
    bar.setTheme(4);
    EXPECT_EQ(bar.StyleNumber(), ctx);
    bar.setEstilo(4);
    EXPECT_EQ(bar.Estilo(), 4);
    // 9 is out of range and gives 2, the same fallback as in ApplyColorStyle.
    bar.setEstilo(9);
    EXPECT_EQ(bar.Estilo(), 2);
    // The visual style of forms reaches the bar through its meta-object.
    EXPECT_TRUE(bar.setProperty("Theme", 3));
    // Like setProperty above, this answers false when the name is missing from the meta-object, so
    // renaming the property or the method fails here even if the C++ callers still compile.
    EXPECT_TRUE(QMetaObject::invokeMethod(&bar, "ApplyColorStyle", Qt::DirectConnection, Q_ARG(int, 3)));
    EXPECT_EQ(bar.Theme(), 3);
}

// The window style hands a form's bar its theme: the Theme property (which takes the user's style
// from the INI file) and then ApplyColorStyle with the window's theme, the bar laid out once for
// both. The bar ends as one given the window's theme alone, drawn in it, hover included.
TEST_F(UtilVekLayoutTest, WindowStyleLeavesTheBarInTheWindowsTheme)
{
    // Written before the bar exists, so that the bar starts in style 2. That differs from the
    // window's theme 4, so a match at the end cannot be left over from the start.
    WriteIni("[ANAStyles]\r\nStyles=1\r\n"); // the bar's own style: 2
    QWidget form;
    form.resize(760, 120);
    auto* bar = new UtilVek(&form);
    bar->setGeometry(0, 0, 700, 65);
    form.show();
    ASSERT_EQ(bar->StyleNumber(), 2);
    UtilVek referencia;
    referencia.resize(700, 65);
    referencia.show();
    referencia.ApplyColorStyle(4);

    ModEstilos::AplicarEstilo(&form, true, 3); // style 3: theme 4
    EXPECT_EQ(bar->StyleNumber(), 4);
    EXPECT_EQ(bar->NormalBackColor(), referencia.NormalBackColor());
    EXPECT_EQ(bar->ActiveBackColor(), referencia.ActiveBackColor());
    EXPECT_EQ(bar->ActiveBarColor(), referencia.ActiveBarColor());
    EXPECT_EQ(bar->BackColor(), referencia.BackColor());
    const int nuevo = bar->FindItem(QStringLiteral("NUEVO"));
    for (int i : {nuevo, bar->FindItem(QStringLiteral("CERRAR"))}) {
        EXPECT_EQ(bar->Elemento(i).Caja, referencia.Elemento(i).Caja) << i;
        EXPECT_EQ(bar->Elemento(i).CajaColor, referencia.Elemento(i).CajaColor) << i;
        EXPECT_EQ(bar->Elemento(i).TextoColor, referencia.Elemento(i).TextoColor) << i;
    }
    QTest::mouseMove(bar, QPoint(1, 1));
    QTest::mouseMove(bar, Centro(*bar, nuevo));
    QTest::mouseMove(&referencia, QPoint(1, 1));
    QTest::mouseMove(&referencia, Centro(referencia, nuevo));
    // Without the hover the two colours below could match with neither bar showing its hover look.
    ASSERT_EQ(bar->HoverIndex(), nuevo);
    EXPECT_EQ(bar->Elemento(nuevo).CajaColor, referencia.Elemento(nuevo).CajaColor);
}

} // namespace test_utilvek_layout
