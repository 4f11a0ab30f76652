/*
 * Checks which buttons a UtilVek bar holds after each of its loaders, and how its per-key
 * properties, check marks and stored settings behave. A new bar already carries the standard set,
 * so the tests load another set over it, or change it, and read the items back by slot or by tag.
 * QSignalSpy watches PropertyChanged where the announcement matters as well as the value. The last
 * two tests pass state through a PropertyBag, first out of a bar and then into new ones, with an
 * ini file supplying context for the final bar.
 */
#include "UtilVekFixture.h"

#include <QSignalSpy>

#include "UtilVekIconos.h"

namespace test_utilvek_sets {

using UtilVekSetsTest = UtilVekTest;

namespace {
// Tags come out in slot order, so comparing the list checks the order of the buttons as well as
// which ones show.
QStringList Visibles(const UtilVek& bar)
{
    QStringList out;
    for (int i = 0; i < bar.ItemCount(); ++i)
        if (bar.Item(i).Visible) out << bar.Item(i).Tag;
    return out;
}
} // namespace

TEST_F(UtilVekSetsTest, StandardSet)
{
    UtilVek bar;
    ASSERT_EQ(bar.ItemCount(), 19);
    EXPECT_EQ(Visibles(bar), QStringList({"NUEVO", "BORRAR", "REPORTE", "CONSULTAR", "CANCELAR", "GRABAR", "CERRAR"}));
    EXPECT_EQ(bar.Item(4).Tag, QStringLiteral("PLANILLA"));
    EXPECT_EQ(bar.Item(11).Caption, QStringLiteral("Caja"));
    EXPECT_EQ(bar.Item(2).ToolTip, QStringLiteral("Abrir reportes / impresiones (F4)")); // names its key
    EXPECT_EQ(bar.Item(14).Caption, QStringLiteral("Procesar con I.A."));
    // Lookup ignores case and accepts more than one word for an icon: CAJA and CAJERO both give
    // 11, and a full caption works as a key too. An unknown word gives -1.
    EXPECT_EQ(UtilVek::BaseIconIndex(QStringLiteral("caja")), 11);
    EXPECT_EQ(UtilVek::BaseIconIndex(QStringLiteral("CAJERO")), 11);
    EXPECT_EQ(UtilVek::BaseIconIndex(QStringLiteral("Procesar con I.A.")), 14);
    EXPECT_EQ(UtilVek::BaseIconIndex(QStringLiteral("CHANGE")), 12);
    EXPECT_EQ(UtilVek::BaseIconIndex(QStringLiteral("OTRA")), -1);
    for (int i = 0; i < 19; ++i) {
        EXPECT_TRUE(bar.Item(i).Enabled);
        EXPECT_TRUE(UtilVekIconos::TieneIcono(bar.Item(i).Tag)) << bar.Item(i).Tag.toStdString();
    }
}

TEST_F(UtilVekSetsTest, ReportSetThenStandardSetKeepsTheTagTexts)
{
    UtilVek bar;
    bar.LoadDefaultItemsReportes();
    ASSERT_EQ(bar.ItemCount(), 5);
    EXPECT_EQ(Visibles(bar), QStringList({"PANTALLA", "IMPRESORA", "CONSULTAR", "COMPARTIR", "CERRAR"}));
    EXPECT_TRUE(bar.ItemCheckable(QStringLiteral("IMPRESORA")));
    EXPECT_FALSE(bar.ItemCheckable(QStringLiteral("COMPARTIR")));
    // Loading the standard set over the report set replaces the tags but leaves the captions
    // already in slots 0 to 4, so slot 0 is NUEVO captioned "Pantalla". Slot 5, which the report
    // set does not fill, gets its standard caption.
    bar.LoadDefaultItems();
    const char* const esperados[] = {"Pantalla", "Impresora", "Consultar", "Compartir", "Cerrar"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(bar.Item(i).Caption, QString::fromLatin1(esperados[i])) << i;
    EXPECT_EQ(bar.Item(0).Tag, QStringLiteral("NUEVO"));
    EXPECT_EQ(bar.Item(5).Caption, QStringLiteral("Cancelar"));
}

TEST_F(UtilVekSetsTest, ReportSetEmptiesEverySlotOfAGrownBar)
{
    UtilVek bar;
    bar.AddItem(QStringLiteral("EXTRA1"), QStringLiteral("Extra"));
    bar.AddItem(QStringLiteral("EXTRA2"), QStringLiteral("Extra"));
    ASSERT_GT(bar.ItemCapacity(), 18);
    bar.LoadDefaultItemsReportes();
    // The report set fills slots 0 to 4, so checking starts at 5. The bound is inclusive:
    // ItemCapacity is used as a slot index here, not as a count.
    for (int i = 5; i <= bar.ItemCapacity(); ++i) EXPECT_TRUE(bar.Item(i).Tag.isEmpty()) << i;
    EXPECT_EQ(bar.FindItem(QStringLiteral("EXTRA2")), -1);
}

TEST_F(UtilVekSetsTest, PerKeyPropertyFamily)
{
    UtilVek bar;
    bar.ClearItems();
    EXPECT_TRUE(bar.NuevoEnabled().toBool()); // loads the standard set first
    EXPECT_EQ(bar.ItemCount(), 19);
    // Slot 11 has the caption "Caja", yet this property reads False and setting it does not stick
    // until an item with the tag CAJA is added below.
    EXPECT_FALSE(bar.CajaEnabled().toBool());
    bar.setCajaEnabled(true);
    EXPECT_FALSE(bar.CajaEnabled().toBool());
    bar.AddItem(QStringLiteral("CAJA"), QStringLiteral("Caja"));
    bar.setCajaEnabled(false);
    EXPECT_FALSE(bar.ItemEnabled(QStringLiteral("CAJA")));
    // Consulta and consultar are two property names over the one item tagged CONSULTAR, so a
    // change through either is read through the other.
    bar.setConsultaEnabled(false);
    EXPECT_FALSE(bar.consultarEnabled().toBool());
    EXPECT_FALSE(bar.ItemEnabled(QStringLiteral("CONSULTAR")));
    bar.setPlanillaVisible(1);
    EXPECT_TRUE(bar.ItemVisible(QStringLiteral("PLANILLA")));
    QSignalSpy spy(&bar, &UtilVek::PropertyChanged);
    bar.setNuevoEnabled(true); // unchanged, still announced
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("NuevoEnabled"));
    bar.setconsultarVisible(false);
    // The signal carries the name of the property that was set, not that of its twin or the item's
    // tag.
    EXPECT_EQ(spy.at(1).at(0).toString(), QStringLiteral("consultarVisible"));
    EXPECT_FALSE(bar.ConsultaVisible().toBool());
}

TEST_F(UtilVekSetsTest, CheckState)
{
    UtilVek bar;
    // A check is ignored while the item is not checkable, so SetItemCheckable has to come first.
    bar.SetItemChecked(QStringLiteral("NUEVO"), true);
    EXPECT_FALSE(bar.ItemChecked(QStringLiteral("NUEVO")));
    bar.SetItemCheckable(QStringLiteral("NUEVO"), true);
    bar.SetItemChecked(QStringLiteral("NUEVO"), true);
    EXPECT_TRUE(bar.ItemChecked(QStringLiteral("NUEVO")));
    QSignalSpy spy(&bar, &UtilVek::PropertyChanged);
    bar.setImpresoraChecked(true);
    EXPECT_TRUE(bar.ImpresoraChecked());
    // Taking away checkability also drops the check that was on.
    bar.SetItemCheckable(QStringLiteral("IMPRESORA"), false);
    EXPECT_FALSE(bar.ImpresoraChecked());
    // Emptied so that the count below covers just the refused check, which must announce nothing.
    spy.clear();
    bar.setImpresoraChecked(true);
    EXPECT_FALSE(bar.ImpresoraChecked());
    EXPECT_EQ(spy.count(), 0);
    bar.setImpresoraCheckable(true);
    // Adding the item resets the checkable flag turned on one line earlier.
    bar.AddItem(QStringLiteral("IMPRESORA"), QStringLiteral("Impresora"));
    EXPECT_FALSE(bar.ImpresoraCheckable());
}

TEST_F(UtilVekSetsTest, SampleSet)
{
    UtilVek bar;
    bar.LoadVSCodeSample();
    // Six and not 25: the sample replaces the standard items instead of following them.
    ASSERT_EQ(bar.ItemCount(), 6);
    EXPECT_EQ(Visibles(bar), QStringList({"FILES", "SEARCH", "GIT", "RUN", "EXT", "AI"}));
    EXPECT_EQ(bar.Item(2).ToolTip, QStringLiteral("Control de codigo"));
}

TEST_F(UtilVekSetsTest, PersistenceRoundTrip)
{
    PropertyBag bag;
    {
        UtilVek bar;
        bar.setItemHeight(600);
        bar.setGroupGap(150);
        bar.setGroupBreakAfterTag(QStringLiteral("borrar"));
        bar.setPlanillaVisible(true);
        bar.setGrabarEnabled(false);
        bar.setHorizontal(true);
        bar.setEstilo(4);
        bar.WriteProperties(bag);
    }
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("ITEMHEIGHT")).toDouble(), 600);
    EXPECT_FALSE(bag.Contains(QStringLiteral("ItemGap")));
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("Estilo")).toInt(), 4);
    EXPECT_TRUE(bag.Contains(QStringLiteral("consultarEnabled")));
    // The fallback passed is True, so a False answer can come only from a stored value.
    EXPECT_FALSE(bag.ReadProperty(QStringLiteral("CajaVisible"), true).toBool()); // written, False
    int flags = 0;
    for (const QString& n : bag.Names())
        if (n.endsWith(QStringLiteral("Enabled")) || n.endsWith(QStringLiteral("Visible"))) ++flags;
    EXPECT_EQ(flags, 46); // the bar's own "Enabled" is True, its default, so not stored
}

TEST_F(UtilVekSetsTest, ReadPropertiesTable)
{
    struct Caso {
        std::vector<std::pair<const char*, QVariant>> valores;
        double itemGap;
    };
    // A lone ItemGap of 30 reads as 0, while 45 is kept under either name. When all three names
    // say 30, the 30 stands. A value of -900 is held at -300.
    const Caso casos[] = {
        {{}, 0},
        {{{"ItemGap", 30}}, 0},
        {{{"ItemGap", 45}}, 45},
        {{{"SeparacionBotones", 45}}, 45},
        {{{"ItemGap", 30}, {"ButtonGap", 30}, {"SeparacionBotones", 30}}, 30},
        {{{"ButtonGap", -900}}, -300},
    };
    for (const Caso& c : casos) {
        PropertyBag bag;
        for (const auto& [k, v] : c.valores) bag.WriteProperty(QString::fromLatin1(k), v);
        UtilVek bar(bag);
        EXPECT_EQ(bar.ItemGap(), c.itemGap);
    }
    PropertyBag bag;
    bag.WriteProperty(QStringLiteral("Estilo"), 1);
    bag.WriteProperty(QStringLiteral("NormalBackColor"), qlonglong(RGBColor(96, 138, 204)));
    bag.WriteProperty(QStringLiteral("PlanillaVisible"), true);
    bag.WriteProperty(QStringLiteral("GrabarEnabled"), false);
    bag.WriteProperty(QStringLiteral("IconSize"), 600);
    bag.WriteProperty(QStringLiteral("TopBotones"), 200);
    bag.WriteProperty(QStringLiteral("GroupBreakTag"), QStringLiteral(" cerrar "));
    // Written before the bar is built, so the style and system path are in place when it looks for
    // them.
    WriteIni("[ANAStyles]\r\nStyles=3\r\n[KesaGestion]\r\nPathSistema=/srv/suite\r\n");
    UtilVek bar(bag);
    EXPECT_EQ(bar.StyleNumber(), 4); // the context style, not the stored one
    EXPECT_EQ(bar.NormalBackColor(), RGBColor(135, 133, 150));
    EXPECT_TRUE(bar.ItemVisible(QStringLiteral("PLANILLA")));
    EXPECT_FALSE(bar.ItemEnabled(QStringLiteral("GRABAR")));
    // 600 stored units become 40 pixels, 15 units to a pixel.
    EXPECT_EQ(bar.IconPx(), 40);
    EXPECT_EQ(bar.TopOffset(), 200);
    // The tag is trimmed and put in capitals on the way in: " cerrar " becomes "CERRAR".
    EXPECT_EQ(bar.GroupBreakAfterTag(), QStringLiteral("CERRAR"));
    EXPECT_EQ(bar.ImageFolder(), QStringLiteral("/srv/suite/img_menu/"));
    EXPECT_EQ(bar.ItemHeight(), 520);
}

} // namespace test_utilvek_sets
