/*
 * Keeps the bar's settings in member fields and moves them between those fields, the host's
 * property bag and the property setters. ReadProperties fills the fields directly within one
 * update, with several stored names feeding one field in a fixed precedence; WriteProperties
 * writes such a field back under its names. The setters mostly follow one pattern: limit and store
 * the value, call RecalcularDisposicion, then emit PropertyChanged with the name that was used.
 * The flags of the items run through a table of keys for storage and through macro-made properties
 * for access.
 */
#include "UtilVek.h"

#include <algorithm>

#include "Conversions.h"
#include "ModUtilVekBar.h"
#include "Paths.h"

// The bar's settings: read from and written to the values its host form stores (under the names
// of every release, the flags of the standard keys with them), and each setting's property, which
// lays the bar out again and tells the host that the setting changed.

namespace {

// Gaps are compared with this number to tell a missing name from a stored one, so a gap of exactly
// 32767 would count as not stored.
constexpr int kSinValor = 32767;   // "not stored" marker of the gap names

// The keys whose flags are stored with the host form, in their order; CONSULTAR is read as
// "Consultar" and written as "consultar".
struct ClaveGuardada {
    // The item's key in the bar. The two prefixes below get "Enabled" and "Visible" appended, so
    // NUEVO is stored as NuevoEnabled and NuevoVisible.
    const char* key;
    const char* leida;
    const char* escrita;
};
// The count is written out, so it has to change with the list: extra entries would not compile,
// and missing ones would leave rows of null pointers.
const ClaveGuardada kClavesGuardadas[23] = {
    {"NUEVO", "Nuevo", "Nuevo"},         {"BORRAR", "Borrar", "Borrar"},
    {"REPORTE", "Reporte", "Reporte"},   {"CONSULTAR", "Consultar", "consultar"},
    {"PLANILLA", "Planilla", "Planilla"}, {"CANCELAR", "Cancelar", "Cancelar"},
    {"GRABAR", "Grabar", "Grabar"},      {"CERRAR", "Cerrar", "Cerrar"},
    {"CLIENTE", "Cliente", "Cliente"},   {"PEDIDO", "Pedido", "Pedido"},
    {"REMITO", "Remito", "Remito"},      {"CAJERO", "Cajero", "Cajero"},
    {"CAJA", "Caja", "Caja"},            {"UNIDADNEGOCIO", "UnidadNegocio", "UnidadNegocio"},
    {"IMPORTAR", "Importar", "Importar"}, {"PROCESARIA", "ProcesarIA", "ProcesarIA"},
    {"PANTALLA", "Pantalla", "Pantalla"}, {"IMPRESORA", "Impresora", "Impresora"},
    {"COMPARTIR", "Compartir", "Compartir"}, {"AJUSTES", "Ajustes", "Ajustes"},
    {"CAMBIAR", "Cambiar", "Cambiar"},   {"CHANGE", "Change", "Change"},
    {"CAUS", "Caus", "Caus"},
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Persistence

void UtilVek::ReadProperties(const PropertyBag& bag)
{
    // Precedence between names comes from nesting: the value read under one name is passed as the
    // default of the next, so the last name that is stored wins.
    auto rd = [&](const char* name, const QVariant& def) { return bag.ReadProperty(QString::fromLatin1(name), def); };
    // Nothing between here and EndUpdate returns early, which keeps the pair matched.
    BeginUpdate();
    m_barEnabled = rd("Enabled", true).toBool();
    // ConTitulo beats MostrarTitulo, which beats ShowCaptions. With only ShowCaptions stored as
    // false, false passes through both later reads.
    bool sc = rd("ShowCaptions", true).toBool();
    m_soloTitulo = rd("SoloTitulo", false).toBool();
    sc = rd("MostrarTitulo", sc).toBool();
    m_showCaptions = rd("ConTitulo", sc).toBool();
    const bool hz = rd("Horizontal", false).toBool();
    // Set in the field, not through setHorizontal, which would also turn the automatic orientation
    // off.
    m_horizontal = rd("ModoHorizontal", hz).toBool();
    m_autoOrientacion = rd("AutoOrientacion", true).toBool();
    m_itemHeight = rd("ItemHeight", 520).toDouble();

    const double g = rd("ItemGap", 30).toDouble();
    // ButtonGap comes first, then SeparacionBotones, then ItemGap, where 30 stands for no gap.
    // ItemGap 30 alone gives 0, ItemGap 50 alone gives 50, and a stored ButtonGap of 20 gives 20
    // whatever ItemGap says.
    double b = rd("ButtonGap", kSinValor).toDouble();
    if (b == kSinValor) b = rd("SeparacionBotones", kSinValor).toDouble();
    m_itemGap = (b != kSinValor) ? b : (g == 30 ? 0 : g);
    // The same lower limit as in the setters; negative gaps down to -300 are allowed.
    m_itemGap = std::max(m_itemGap, -300.0);

    const double top = rd("TopBotones", 10).toDouble();
    // A stored TopOffset wins over TopBotones.
    m_topOffset = rd("TopOffset", top).toDouble();
    m_horizontalStartPad = std::max(rd("HorizontalStartPad", 120).toDouble(), -300.0);
    m_horizontalGap = std::max(rd("HorizontalGap", 120).toDouble(), -300.0);
    m_groupGap = rd("GroupGap", 0).toDouble();
    const QString gb = rd("GroupBreakTag", QString()).toString();
    // Passed through Up just as the setters do, so the tag has the same form whichever way it came
    // in.
    m_groupBreakAfterTag = Up(rd("GroupBreakAfterTag", gb).toString());

    m_iconSize = rd("IconSize", 480).toDouble();
    // IconSize, in twips, is only the starting value; IconPx overrides it and TamanoIcono
    // overrides both.
    int px = rd("IconPx", TwipsToPixels(m_iconSize)).toInt();
    px = rd("TamanoIcono", px).toInt();
    m_iconPx = px < 1 ? 42 : px;
    // Recomputed from the pixels so that the two fields describe the same size, whichever name
    // supplied it.
    m_iconSize = PixelsToTwips(m_iconPx);

    // The style is derived from the context rather than read from the bag. The stored Estilo,
    // Theme and colour values are likewise not read here.
    m_styleNumber = NormalizeStyle(StyleFromContext());
    ApplyColorStyle(m_styleNumber);

    // The program folder serves twice: as the default for a missing entry and, below, for one that
    // is blank after trimming.
    QString sistema = ModUtilVekBar::LeeIni(QString::fromLatin1(ModUtilVekBar::kArchivoIni), QStringLiteral("KesaGestion"),
                                            QStringLiteral("PathSistema"), Paths::CarpetaPrograma())
                          .trimmed();
    if (sistema.isEmpty()) sistema = Paths::CarpetaPrograma();
    // The icon folder is built from the system path and ends in a separator; the ImageFolder value
    // in the bag does not enter into it.
    m_imageFolder = ModUtilVekBar::AgregarBarraFinal(Paths::NativePath(sistema)) + QStringLiteral("img_menu") + Sep();

    m_contextUserName = rd("ContextUserName", QString()).toString();
    m_contextDbName = rd("ContextDbName", QString()).toString();
    m_debugMode = rd("DebugMode", false).toBool();
    m_estiloVSCode = rd("EstiloVSCode", false).toBool();
    m_impresoraCheckable = rd("ImpresoraCheckable", true).toBool();
    m_impresoraChecked = rd("ImpresoraChecked", false).toBool();
    m_compartirCheckable = rd("CompartirCheckable", false).toBool();
    m_compartirChecked = rd("CompartirChecked", false).toBool();
    // Needs the captions and the icon size as arguments, so it has to follow their reading.
    if (m_estiloVSCode) AplicarEstiloVSCode(m_showCaptions, m_iconPx);
    ReadAllItemFlags(bag);
    // Laid out once, after all fields and item flags have their values.
    RecalcularDisposicion();
    EndUpdate();
    // The icons depend on the folder and size set above, so they are refreshed last.
    RefreshIcons();
}

void UtilVek::WriteProperties(PropertyBag& bag) const
{
    // Hands the bag each value together with its default. These defaults belong to the stored
    // format, so changing one here calls for a look at the matching read.
    auto wr = [&](const char* name, const QVariant& v, const QVariant& def) {
        bag.WriteProperty(QString::fromLatin1(name), v, def);
    };
    wr("Enabled", m_barEnabled, true);
    wr("ShowCaptions", m_showCaptions, true);
    wr("SoloTitulo", m_soloTitulo, false);
    // One field goes out under three names, so the precedence in ReadProperties finds the same
    // value whichever name it ends on.
    wr("MostrarTitulo", m_showCaptions, true);
    wr("ConTitulo", m_showCaptions, true);
    wr("Horizontal", m_horizontal, false);
    wr("ModoHorizontal", m_horizontal, false);
    wr("AutoOrientacion", m_autoOrientacion, true);
    wr("ItemHeight", m_itemHeight, 520.0);
    wr("ItemGap", m_itemGap, 0.0);
    // Needed besides ItemGap: a gap of 30 stored only as ItemGap would be read back as 0, while
    // ButtonGap is consulted first and brings back 30.
    wr("ButtonGap", m_itemGap, 0.0);
    wr("SeparacionBotones", m_itemGap, 0.0);
    wr("TopOffset", m_topOffset, 10.0);
    wr("TopBotones", m_topOffset, 10.0);
    wr("HorizontalStartPad", m_horizontalStartPad, 120.0);
    wr("HorizontalGap", m_horizontalGap, 120.0);
    wr("GroupGap", m_groupGap, 0.0);
    wr("GroupBreakAfterTag", m_groupBreakAfterTag, QString());
    wr("GroupBreakTag", m_groupBreakAfterTag, QString());
    wr("IconSize", m_iconSize, 480.0);
    wr("IconPx", m_iconPx, 32);
    wr("TamanoIcono", m_iconPx, 32);
    wr("Estilo", m_styleNumber, 2);
    wr("Theme", m_styleNumber, 2);
    // QVariant has no constructor for long and the conversion would be ambiguous, hence the cast
    // to qlonglong for the colours.
    wr("NormalBackColor", qlonglong(m_normalBackColor), qlonglong(RGBColor(52, 52, 52)));
    wr("ActiveBackColor", qlonglong(m_activeBackColor), qlonglong(RGBColor(64, 64, 64)));
    wr("ActiveBarColor", qlonglong(m_activeBarColor), qlonglong(RGBColor(255, 255, 255)));
    wr("ImageFolder", m_imageFolder, QString());
    wr("ContextUserName", m_contextUserName, QString());
    wr("ContextDbName", m_contextDbName, QString());
    wr("DebugMode", m_debugMode, false);
    wr("EstiloVSCode", m_estiloVSCode, false);
    wr("ImpresoraCheckable", m_impresoraCheckable, true);
    wr("ImpresoraChecked", m_impresoraChecked, false);
    wr("CompartirCheckable", m_compartirCheckable, false);
    wr("CompartirChecked", m_compartirChecked, false);
    WriteAllItemFlags(bag);
}

// Each flag is read with the item's present state as its default, so a name that is not stored
// leaves the item as it was.
void UtilVek::ReadAllItemFlags(const PropertyBag& bag)
{
    // Must run before the loop, which asks the items for their current flags and sets them.
    EnsureDefaults();
    for (const auto& k : kClavesGuardadas) {
        const QString key = QString::fromLatin1(k.key);
        const QString p = QString::fromLatin1(k.leida);
        SetItemEnabled(key, bag.ReadProperty(p + QStringLiteral("Enabled"), ItemEnabled(key)).toBool());
        SetItemVisible(key, bag.ReadProperty(p + QStringLiteral("Visible"), ItemVisible(key)).toBool());
    }
}

// No default is passed for the flags, unlike in WriteProperties: the bag receives two values for
// each of the 23 keys.
void UtilVek::WriteAllItemFlags(PropertyBag& bag) const
{
    for (const auto& k : kClavesGuardadas) {
        const QString key = QString::fromLatin1(k.key);
        const QString p = QString::fromLatin1(k.escrita);
        bag.WriteProperty(p + QStringLiteral("Enabled"), ItemEnabled(key));
        bag.WriteProperty(p + QStringLiteral("Visible"), ItemVisible(key));
    }
}

// ---------------------------------------------------------------------------------------------
// Properties

#define UTILVEK_PAR_IMPL(Nombre, Clave)                                                               \
    QVariant UtilVek::Nombre##Enabled() { return GetEnabledVariant(QStringLiteral(Clave)); }          \
    void UtilVek::set##Nombre##Enabled(const QVariant& zValue)                                        \
    {                                                                                                 \
        SetEnabledVariant(QStringLiteral(Clave), zValue, QStringLiteral(#Nombre "Enabled"));          \
    }                                                                                                 \
    QVariant UtilVek::Nombre##Visible() { return GetVisibleVariant(QStringLiteral(Clave)); }          \
    void UtilVek::set##Nombre##Visible(const QVariant& zValue)                                        \
    {                                                                                                 \
        SetVisibleVariant(QStringLiteral(Clave), zValue, QStringLiteral(#Nombre "Visible"));          \
    }
// Each line produces four methods; this one makes NuevoEnabled, setNuevoEnabled, NuevoVisible and
// setNuevoVisible. The setters also pass their own property name on. Consulta and consultar are
// two names for the one item CONSULTAR and differ only in that name.
UTILVEK_PAR_IMPL(Nuevo, "NUEVO")
UTILVEK_PAR_IMPL(Borrar, "BORRAR")
UTILVEK_PAR_IMPL(Reporte, "REPORTE")
UTILVEK_PAR_IMPL(Consulta, "CONSULTAR")
UTILVEK_PAR_IMPL(consultar, "CONSULTAR")
UTILVEK_PAR_IMPL(Planilla, "PLANILLA")
UTILVEK_PAR_IMPL(Cancelar, "CANCELAR")
UTILVEK_PAR_IMPL(Grabar, "GRABAR")
UTILVEK_PAR_IMPL(Cerrar, "CERRAR")
UTILVEK_PAR_IMPL(Cliente, "CLIENTE")
UTILVEK_PAR_IMPL(Pedido, "PEDIDO")
UTILVEK_PAR_IMPL(Remito, "REMITO")
UTILVEK_PAR_IMPL(Cajero, "CAJERO")
UTILVEK_PAR_IMPL(Caja, "CAJA")
UTILVEK_PAR_IMPL(UnidadNegocio, "UNIDADNEGOCIO")
UTILVEK_PAR_IMPL(Importar, "IMPORTAR")
UTILVEK_PAR_IMPL(ProcesarIA, "PROCESARIA")
UTILVEK_PAR_IMPL(Pantalla, "PANTALLA")
UTILVEK_PAR_IMPL(Impresora, "IMPRESORA")
UTILVEK_PAR_IMPL(Compartir, "COMPARTIR")
UTILVEK_PAR_IMPL(Ajustes, "AJUSTES")
UTILVEK_PAR_IMPL(Cambiar, "CAMBIAR")
UTILVEK_PAR_IMPL(Change, "CHANGE")
UTILVEK_PAR_IMPL(Caus, "CAUS")
#undef UTILVEK_PAR_IMPL

void UtilVek::setGroupGap(double zValue)
{
    // Negative gaps between groups become 0, unlike the item gaps. The signal goes out after the
    // layout, so a listener finds the bar already arranged, and it goes out even when the value
    // did not change.
    m_groupGap = std::max(zValue, 0.0);
    RecalcularDisposicion();
    emit PropertyChanged(QStringLiteral("GroupGap"));
}

void UtilVek::setGroupBreakAfterTag(const QString& zValue)
{
    m_groupBreakAfterTag = Up(zValue);
    RecalcularDisposicion();
    emit PropertyChanged(QStringLiteral("GroupBreakAfterTag"));
}

// Another name for the field that setGroupBreakAfterTag sets; only the name in the signal differs.
void UtilVek::setGroupBreakTag(const QString& zValue)
{
    m_groupBreakAfterTag = Up(zValue);
    RecalcularDisposicion();
    emit PropertyChanged(QStringLiteral("GroupBreakTag"));
}

void UtilVek::setSoloTitulo(bool zValue)
{
    m_soloTitulo = zValue;
    RecalcularDisposicion();
    emit PropertyChanged(QStringLiteral("SoloTitulo"));
}

// Shares m_showCaptions with setMostrarTitulo and setConTitulo. Each announces only its own name,
// so a listener interested in captions has to know all three.
void UtilVek::setShowCaptions(bool zValue)
{
    m_showCaptions = zValue;
    RecalcularDisposicion();
    emit PropertyChanged(QStringLiteral("ShowCaptions"));
}

void UtilVek::setMostrarTitulo(bool zValue)
{
    m_showCaptions = zValue;
    RecalcularDisposicion();
    emit PropertyChanged(QStringLiteral("MostrarTitulo"));
}

// Converts by QVariant's rules: an invalid variant, 0 and the text "false" all hide the captions.
void UtilVek::setConTitulo(const QVariant& zValue)
{
    m_showCaptions = zValue.toBool();
    RecalcularDisposicion();
    emit PropertyChanged(QStringLiteral("ConTitulo"));
}

// Choosing a direction explicitly also switches the automatic orientation off, and
// setAutoOrientacion(true) is needed to get it back. That side change is not announced.
void UtilVek::setHorizontal(bool zValue)
{
    m_horizontal = zValue;
    m_autoOrientacion = false;
    RecalcularDisposicion();
    emit PropertyChanged(QStringLiteral("Horizontal"));
}

void UtilVek::setModoHorizontal(bool zValue)
{
    m_horizontal = zValue;
    m_autoOrientacion = false;
    RecalcularDisposicion();
    emit PropertyChanged(QStringLiteral("ModoHorizontal"));
}

// Leaves m_horizontal as it is; the direction in force is the starting point for the layout.
void UtilVek::setAutoOrientacion(bool zValue)
{
    m_autoOrientacion = zValue;
    RecalcularDisposicion();
    emit PropertyChanged(QStringLiteral("AutoOrientacion"));
}

void UtilVek::setBarEnabled(const QVariant& zValue)
{
    m_barEnabled = zValue.toBool();
    // Drops the hover, so that no item keeps its hovered state while the bar is disabled.
    if (!m_barEnabled) m_hoverIndex = -1;
    RecalcularDisposicion();
    emit PropertyChanged(QStringLiteral("Enabled"));
}

void UtilVek::setItemHeight(double zValue)
{
    // Heights under 480 twips are raised to it: 300 becomes 480.
    m_itemHeight = std::max(zValue, 480.0);
    RecalcularDisposicion();
    emit PropertyChanged(QStringLiteral("ItemHeight"));
}

void UtilVek::setItemGap(double zValue)
{
    m_itemGap = std::max(zValue, -300.0);
    RecalcularDisposicion();
    emit PropertyChanged(QStringLiteral("ItemGap"));
}

// Sets the same field, with the same limit, as setItemGap.
void UtilVek::setButtonGap(double zValue)
{
    m_itemGap = std::max(zValue, -300.0);
    RecalcularDisposicion();
    emit PropertyChanged(QStringLiteral("ButtonGap"));
}

// Goes through setButtonGap, so listeners get two signals: ButtonGap first, then
// SeparacionBotones.
void UtilVek::setSeparacionBotones(double zValue)
{
    setButtonGap(zValue);
    emit PropertyChanged(QStringLiteral("SeparacionBotones"));
}

void UtilVek::setTopOffset(double zValue)
{
    m_topOffset = zValue;
    RecalcularDisposicion();
    emit PropertyChanged(QStringLiteral("TopOffset"));
}

// As with the gap, both names are announced, TopOffset first.
void UtilVek::setTopBotones(double zValue)
{
    setTopOffset(zValue);
    emit PropertyChanged(QStringLiteral("TopBotones"));
}

void UtilVek::setHorizontalStartPad(double zValue)
{
    m_horizontalStartPad = std::max(zValue, -300.0);
    RecalcularDisposicion();
    emit PropertyChanged(QStringLiteral("HorizontalStartPad"));
}

void UtilVek::setHorizontalGap(double zValue)
{
    m_horizontalGap = std::max(zValue, -300.0);
    RecalcularDisposicion();
    emit PropertyChanged(QStringLiteral("HorizontalGap"));
}

void UtilVek::setIconSize(double zValue)
{
    // Zero and negative sizes are ignored altogether, with no layout and no signal, whereas
    // setIconPx turns them into 42.
    if (zValue <= 0) return;
    m_iconSize = zValue;
    // The size in twips is kept as given and only the pixel count is rounded; a size too small to
    // make one pixel gives 42 pixels.
    const int px = int(Rt::Round(zValue / kTwipsPorPixel));
    m_iconPx = px > 0 ? px : 42;
    RecalcularDisposicion();
    emit PropertyChanged(QStringLiteral("IconSize"));
}

// Any value of 0 or less means the standard 42. The size in twips is then derived from the pixels,
// the opposite direction to setIconSize.
void UtilVek::setIconPx(int zValue)
{
    m_iconPx = zValue <= 0 ? 42 : zValue;
    m_iconSize = PixelsToTwips(m_iconPx);
    RecalcularDisposicion();
    emit PropertyChanged(QStringLiteral("IconPx"));
}

// Announces IconPx and then TamanoIcono.
void UtilVek::setTamanoIcono(int zValue)
{
    setIconPx(zValue);
    emit PropertyChanged(QStringLiteral("TamanoIcono"));
}

// The folder is handed to LoadIconsFromFolder; the field is not set here, nor is a layout asked
// for directly.
void UtilVek::setImageFolder(const QString& zValue)
{
    LoadIconsFromFolder(zValue);
    emit PropertyChanged(QStringLiteral("ImageFolder"));
}

// Only stored and announced; the bar is not laid out again.
void UtilVek::setDebugMode(bool zValue)
{
    m_debugMode = zValue;
    emit PropertyChanged(QStringLiteral("DebugMode"));
}

// The name must be stored before StyleFromContext runs, as the style is worked out anew from the
// context. Any style set through setEstilo is replaced.
void UtilVek::setContextUserName(const QString& zValue)
{
    m_contextUserName = zValue.trimmed();
    ApplyColorStyle(NormalizeStyle(StyleFromContext()));
    emit PropertyChanged(QStringLiteral("ContextUserName"));
}

// Works as setContextUserName does, for the database half of the context.
void UtilVek::setContextDbName(const QString& zValue)
{
    m_contextDbName = zValue.trimmed();
    ApplyColorStyle(NormalizeStyle(StyleFromContext()));
    emit PropertyChanged(QStringLiteral("ContextDbName"));
}

void UtilVek::setEstiloVSCode(bool zValue)
{
    m_estiloVSCode = zValue;
    // Only switching on applies the style, with the current captions and icon size. Switching off
    // clears the flag and lays the bar out again, without putting back earlier settings.
    if (zValue) AplicarEstiloVSCode(m_showCaptions, m_iconPx);
    RecalcularDisposicion();
    emit PropertyChanged(QStringLiteral("EstiloVSCode"));
}

// Applies the requested number after NormalizeStyle, in contrast to setTheme. It lasts until the
// context or Theme is set, since both derive the style again.
void UtilVek::setEstilo(int zValue)
{
    ApplyColorStyle(NormalizeStyle(zValue));
    emit PropertyChanged(QStringLiteral("Estilo"));
}

void UtilVek::setTheme(int)
{
    // The bar follows the style of its user and database, whatever number the form passes.
    ApplyColorStyle(NormalizeStyle(StyleFromContext()));
    // Sent even though the number passed in was not used.
    emit PropertyChanged(QStringLiteral("Theme"));
}

void UtilVek::setNormalBackColor(long zValue)
{
    m_normalBackColor = zValue;
    // Has to follow the assignment above, so that BarBackColor works with the new colour.
    m_backColor = BarBackColor();
    RecalcularDisposicion();
    emit PropertyChanged(QStringLiteral("NormalBackColor"));
}

void UtilVek::setActiveBackColor(long zValue)
{
    m_activeBackColor = zValue;
    RecalcularDisposicion();
    emit PropertyChanged(QStringLiteral("ActiveBackColor"));
}

void UtilVek::setActiveBarColor(long zValue)
{
    m_activeBarColor = zValue;
    RecalcularDisposicion();
    emit PropertyChanged(QStringLiteral("ActiveBarColor"));
}

void UtilVek::setImpresoraCheckable(bool zValue)
{
    m_impresoraCheckable = zValue;
    // Keeps the rule that an item is never checked without being checkable. The cleared check is
    // not announced; listeners hear only of ImpresoraCheckable.
    if (!zValue) m_impresoraChecked = false;
    RecalcularDisposicion();
    emit PropertyChanged(QStringLiteral("ImpresoraCheckable"));
}

void UtilVek::setImpresoraChecked(bool zValue)
{
    // Ignored without a signal while the item is not checkable, so ImpresoraCheckable has to be
    // set first.
    if (!m_impresoraCheckable) return;
    m_impresoraChecked = zValue;
    RecalcularDisposicion();
    emit PropertyChanged(QStringLiteral("ImpresoraChecked"));
}

void UtilVek::setCompartirCheckable(bool zValue)
{
    m_compartirCheckable = zValue;
    // Same rule as for the printer item: losing the check box also clears the check, with no
    // signal of its own.
    if (!zValue) m_compartirChecked = false;
    RecalcularDisposicion();
    emit PropertyChanged(QStringLiteral("CompartirCheckable"));
}

void UtilVek::setCompartirChecked(bool zValue)
{
    // This matters more here than for the printer, because CompartirCheckable is false unless
    // stored otherwise: a host that sets only the check sees no effect.
    if (!m_compartirCheckable) return;
    m_compartirChecked = zValue;
    RecalcularDisposicion();
    emit PropertyChanged(QStringLiteral("CompartirChecked"));
}
