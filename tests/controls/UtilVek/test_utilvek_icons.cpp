#include "UtilVekFixture.h"

#include "UtilVekIconos.h"

namespace test_utilvek_icons {

using UtilVekIconsTest = UtilVekTest;

TEST_F(UtilVekIconsTest, IconsFromTheProgramFolderAndFallbacks)
{
    const QString menu = Dir() + QStringLiteral("img_menu");
    WritePng(menu, QStringLiteral("NUEVO.png"), 42, 42);
    WritePng(menu, QStringLiteral("grabar.png"), 42, 42); // found without regard to case
    WritePng(menu, QStringLiteral("NUEVO_over.png"), 42, 42);
    const QString propia = Dir() + QStringLiteral("propia");
    WritePng(propia, QStringLiteral("NUEVO.png"), 42, 42, Qt::blue);
    UtilVek bar;
    bar.LoadIconsFromFolder(Dir() + QStringLiteral("no_existe"));
    EXPECT_EQ(bar.Item(0).IconFile, menu + QStringLiteral("/NUEVO.png"));
    EXPECT_EQ(bar.Item(0).IconFileOver, menu + QStringLiteral("/NUEVO_over.png"));
    EXPECT_TRUE(bar.Item(0).HasIcon);
    EXPECT_EQ(bar.Item(6).IconFile, menu + QStringLiteral("/grabar.png"));
    EXPECT_TRUE(bar.Item(1).IconFile.isEmpty());
    EXPECT_FALSE(bar.Item(1).HasIcon);
    EXPECT_TRUE(bar.Item(6).IconFileOver.isEmpty());
    // An existing folder wins; what it lacks comes from the fallbacks.
    bar.LoadIconsFromFolder(propia);
    EXPECT_EQ(bar.ImageFolder(), propia + QStringLiteral("/"));
    EXPECT_EQ(bar.Item(0).IconFile, propia + QStringLiteral("/NUEVO.png"));
    EXPECT_EQ(bar.Item(6).IconFile, menu + QStringLiteral("/grabar.png"));
    // A hidden item gets its paths but keeps HasIcon until shown.
    EXPECT_FALSE(bar.Item(4).HasIcon);
}

TEST_F(UtilVekIconsTest, FilesAddedLaterAreNotSeen)
{
    const QString menu = Dir() + QStringLiteral("img_menu");
    QDir().mkpath(menu);
    UtilVek bar;
    bar.RefreshIcons();
    EXPECT_TRUE(bar.Item(1).IconFile.isEmpty());
    WritePng(menu, QStringLiteral("BORRAR.png"), 42, 42);
    bar.RefreshIcons();
    EXPECT_TRUE(bar.Item(1).IconFile.isEmpty());
    UtilVek otra;
    otra.RefreshIcons();
    EXPECT_FALSE(otra.Item(1).IconFile.isEmpty());
}

TEST_F(UtilVekIconsTest, IconDrawnAtItsSizeCentredAndDisabledVariant)
{
    const QString menu = Dir() + QStringLiteral("img_menu");
    WritePng(menu, QStringLiteral("NUEVO.png"), 16, 16, Qt::red);
    WritePng(menu, QStringLiteral("NUEVO_dis.png"), 16, 16, Qt::green);
    WritePng(menu, QStringLiteral("BORRAR.png"), 200, 100, Qt::blue);
    UtilVek bar;
    bar.resize(700, 65);
    bar.show();
    bar.RefreshIcons();
    const QImage& capa = bar.Elemento(0).IconoCapa;
    ASSERT_EQ(capa.size(), QSize(56, 35));
    EXPECT_EQ(QColor(capa.pixel(28, 17)), QColor(Qt::red));
    EXPECT_NE(QColor(capa.pixel(10, 17)), QColor(Qt::red)); // (56 - 16) / 2 = 20 is the left edge
    EXPECT_EQ(QColor(capa.pixel(20, 10)), QColor(Qt::red));
    // A wide image is scaled to the 42-pixel target: 42 × 21, centred.
    const QImage& ancha = bar.Elemento(1).IconoCapa;
    EXPECT_EQ(QColor(ancha.pixel(7, 17)), QColor(Qt::blue));
    EXPECT_NE(QColor(ancha.pixel(5, 17)), QColor(Qt::blue));
    EXPECT_NE(QColor(ancha.pixel(28, 4)), QColor(Qt::blue));
    // With the bar disabled the item paints its disabled file.
    bar.setBarEnabled(false);
    EXPECT_EQ(QColor(bar.Elemento(0).IconoCapa.pixel(28, 17)), QColor(Qt::green));
}

TEST_F(UtilVekIconsTest, MarksGoIntoTheRightSurface)
{
    UtilVek bar;
    bar.resize(700, 65);
    bar.show();
    // IMPRESORA is checkable by default: check box at the right edge of its icon box.
    bar.SetItemVisible(QStringLiteral("IMPRESORA"), true);
    bar.setImpresoraChecked(true);
    const int i = bar.FindItem(QStringLiteral("IMPRESORA"));
    const QImage& capa = bar.Elemento(i).IconoCapa;
    const int x = int((840 - 244) / UtilVek::kTwipsPorPixel); // box outline, left side
    EXPECT_EQ(QColor(capa.pixel(x, 5)), QColor(238, 238, 238));
    // Attention without number: the dot; with a number: the badge and no dot.
    bar.AddItem(QStringLiteral("AVISOS"), QStringLiteral("Avisos"));
    bar.SetItemAttention(QStringLiteral("AVISOS"), true);
    const int a = bar.FindItem(QStringLiteral("AVISOS"));
    const QImage& caja = bar.Elemento(a).CajaCapa; // no icon: the item box takes the marks
    const QPoint centro(int((840 - 98) / UtilVek::kTwipsPorPixel), int(98 / UtilVek::kTwipsPorPixel));
    EXPECT_EQ(QColor(caja.pixel(centro)), QColor(220, 64, 64));
    bar.SetItemBadge(QStringLiteral("AVISOS"), 3);
    EXPECT_NE(QColor(bar.Elemento(a).CajaCapa.pixel(centro)), QColor(220, 64, 64));
    EXPECT_TRUE(bar.Elemento(a).BadgeVisible);
    EXPECT_EQ(bar.Elemento(a).BadgeFondo, RGBColor(220, 64, 64));
}

TEST_F(UtilVekIconsTest, DrawnIconsAndExport)
{
    const QImage img = UtilVekIconos::Imagen(QStringLiteral("grabar"), 42);
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.size(), QSize(42, 42));
    EXPECT_TRUE(UtilVekIconos::Imagen(QStringLiteral("OTRA"), 42).isNull());
    EXPECT_EQ(UtilVekIconos::ExportarIconos(Dir() + QStringLiteral("img_menu")), 38);
    // The exported set is then an icon folder like any other.
    UtilVek bar;
    bar.RefreshIcons();
    EXPECT_TRUE(bar.Item(7).HasIcon);
    EXPECT_TRUE(bar.Item(7).IconFileDis.endsWith(QStringLiteral("CERRAR_dis.png")));
}

TEST_F(UtilVekIconsTest, WidgetPaintsOffscreen)
{
    UtilVek bar;
    bar.resize(700, 65);
    bar.show();
    const QImage img = bar.grab().toImage();
    ASSERT_FALSE(img.isNull());
    // Background of style 1 (no INI: the per-user read answers "0").
    EXPECT_EQ(QColor(img.pixel(695, 60)), QColor(96, 138, 204));
    // The drawn NUEVO icon shows in its tile.
    bool dibujado = false;
    for (int y = 0; y < 32 && !dibujado; ++y)
        for (int x = 8; x < 64; ++x)
            if (QColor(img.pixel(x, y)) != QColor(96, 138, 204)) {
                dibujado = true;
                break;
            }
    EXPECT_TRUE(dibujado);
}

} // namespace test_utilvek_icons
