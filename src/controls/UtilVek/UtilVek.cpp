/*
 * Carries the bar's items from creation to the signal a host acts on. Two lists joined by index
 * hold the state: m_items says what each item is, m_elementos where and how its parts were last
 * placed. The operations turn a key into an index, change the item and ask for a repaint, or for a
 * new layout when positions can change. A press and release on the same item reach ClickItem,
 * which updates the check and active state before signalling, while KeyAnalisis signals without
 * touching either. The lists must be grown before a new index is used.
 */
#include "UtilVek.h"

#include <QDir>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>

#include <algorithm>
#include <cmath>

#include "ModErrores.h"
#include "Operator.h"
#include "ProgramError.h"

// The bar as its host sees it: creation with its defaults, the item store, the operations on
// items by key, the standard sets, the keys and clicks that raise `click`, and the mouse and
// tooltip events. Its stored settings are in UtilVekPropiedades, the colours and the layout in
// UtilVekDisposicion, the icon files in UtilVekArchivosIcono and the drawing in UtilVekPintura.

namespace {

// The standard set: key, caption, tooltip.
struct Estandar {
    // Written in upper case, because BaseIconIndex compares it with a key already passed through
    // Up.
    const char* key;
    const char* caption;
    // Read with fromLatin1 like the other two texts, so an accented letter saved as UTF-8 would
    // appear as two wrong characters.
    const char* tooltip;
};
// The row number is also the index into m_baseIcons, so the order is fixed: BaseIconIndex returns
// 11, 12 and 14 for its aliases, and LoadDefaultItemsReportes picks rows 15, 16, 3, 17 and 7. A
// row added or moved means changing those numbers and the counts of 18 and 19 as well.
const Estandar kEstandar[19] = {
    // Each tooltip names the key that presses the button (KeyAnalisis).
    {"NUEVO", "Nuevo", "Crear nuevo (F3)"},
    // Deleting shows its key: F10 is one a hand finds by accident.
    {"BORRAR", "Borrar F10", "Borrar actual (F10)"},
    {"REPORTE", "Reporte", "Abrir reportes / impresiones (F4)"},
    {"CONSULTAR", "Consultar", "Consultar (F5)"},
    {"PLANILLA", "Planilla", "Abrir planilla (F6)"},
    {"CANCELAR", "Cancelar", "Cancelar edicion en curso (Esc)"},
    {"GRABAR", "Grabar", "Grabar cambios (F2)"},
    {"CERRAR", "Cerrar", "Cerrar formulario"},
    {"CLIENTE", "Cliente", "Seleccionar cliente"},
    {"PEDIDO", "Pedido", "Facturar desde pedido"},
    {"REMITO", "Remito", "Facturar desde remito"},
    {"CAJERO", "Caja", "Opciones de caja"},
    {"UNIDADNEGOCIO", "Unidad de Negocio", "Unidad de negocio"},
    {"IMPORTAR", "Importar", "Importar datos"},
    {"PROCESARIA", "Procesar con I.A.", "Procesar con inteligencia artificial"},
    {"PANTALLA", "Pantalla", "Enviar a pantalla"},
    {"IMPRESORA", "Impresora", "Imprimir"},
    {"COMPARTIR", "Compartir", "Compartir"},
    {"AJUSTES", "Ajustes", "Ajustes"},
};

} // namespace

QString UtilVek::Up(const QString& s) { return s.trimmed().toUpper(); }
double UtilVek::PixelsToTwips(double px) { return px * kTwipsPorPixel; }
// Rounds to the nearest pixel: 520 twips are 34.67 pixels and give 35.
int UtilVek::TwipsToPixels(double tw) { return int(std::lround(tw / kTwipsPorPixel)); }
QString UtilVek::Sep() { return QString(QDir::separator()); }

// ---------------------------------------------------------------------------------------------
// Creation and defaults

UtilVek::UtilVek(QWidget* parent) : QWidget(parent)
{
    // Initialize must come before InitProperties, because it makes element 0, which EnsureControls
    // copies for every further element.
    BeginUpdate();
    Initialize();
    InitProperties();
    EndUpdate();
}

UtilVek::UtilVek(QWidget* parent, const std::function<void(UtilVek&)>& ajustes) : QWidget(parent)
{
    BeginUpdate();
    Initialize();
    InitProperties();
    // Runs after the defaults, so the form's values win, and before EndUpdate, so they share the
    // single layout. An empty function is skipped.
    if (ajustes) ajustes(*this);
    EndUpdate();
}

UtilVek::UtilVek(const PropertyBag& bag, QWidget* parent) : QWidget(parent)
{
    BeginUpdate();
    Initialize();
    // Takes the place of InitProperties: this constructor does not itself apply the defaults or
    // load the standard set.
    ReadProperties(bag);
    EndUpdate();
}

UtilVek::~UtilVek() { ReleaseCaches(); }

void UtilVek::Initialize()
{
    setObjectName(QStringLiteral("UtilVek1"));
    // Without tracking, Qt sends move events only while a button is held, and no item would light
    // up under a free pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    // Tells Qt not to clear the background first, so the painting has to cover the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // In pixels this is 639 by 322.
    resize(int(9585 / kTwipsPorPixel), int(4830 / kTwipsPorPixel));

    // Element 0 of each part as designed.
    UtilVekElemento e0;
    // Element 0 is the pattern for the rest: its fonts, colours and sizes are copied when
    // EnsureControls adds elements, so it has to be complete before EnsureCapacity runs.
    QFont f = font();
    f.setPointSizeF(8.25);
    e0.TextoFont = f;
    QFont fb(QStringLiteral("MS Sans Serif"));
    fb.setPointSizeF(8.25);
    e0.BadgeFont = fb;
    m_elementos.push_back(e0);

    EnsureCapacity(18);
    // The item boxes carry the pictures of the standard keys, so the base icons are not empty.
    for (int i = 0; i <= 18 && i <= LoadedElements(); ++i)
        m_elementos[size_t(i)].CajaImagen = QString::fromLatin1(kEstandar[i].key);
    EnsureControls(0);
    // Follows the loop that gives each box its key; the capture happens once, so running it
    // earlier would store empty pictures for good.
    CaptureBaseIcons();
    ApplyCaptionFont();
    RecalcularDisposicion();
}

void UtilVek::InitProperties()
{
    EnsureCapacity(18);
    m_itemHeight = 520;
    m_itemGap = 0;
    m_topOffset = 10;
    m_horizontalStartPad = 120;
    m_horizontalGap = 120;
    m_groupGap = 0;
    m_groupBreakAfterTag.clear();
    // The pixel and twip sizes describe the same icon and must be set together: 42 pixels are 630
    // twips.
    m_iconPx = 42;
    m_iconSize = PixelsToTwips(42);
    m_showCaptions = true;
    m_soloTitulo = false;
    m_horizontal = false;
    m_autoOrientacion = true;
    m_activeIndex = -1;
    m_hoverIndex = -1;
    m_styleNumber = NormalizeStyle(StyleFromContext());
    ApplyColorStyle(m_styleNumber);
    m_imageFolder.clear();
    m_debugMode = false;
    m_estiloVSCode = false;
    m_barEnabled = true;
    m_impresoraCheckable = true;
    m_impresoraChecked = false;
    m_compartirCheckable = false;
    m_compartirChecked = false;
    LoadDefaultItems();
}

void UtilVek::ActualizarBotones()
{
    RunIgnoringErrors({[this] { ApplyCaptionFont(); }, [this] { RefreshIcons(); }, [this] { RecalcularDisposicion(); }});
}

// ---------------------------------------------------------------------------------------------
// Item store

void UtilVek::EnsureCapacity(int n)
{
    // Makes index n usable in m_items. The first call creates at least 19 slots; later calls only
    // grow the list, and a smaller n changes nothing.
    if (n < 0) return;
    if (m_items.empty()) {
        m_items.resize(size_t(std::max(n, 18) + 1));
        EnsureControls(n);
        for (int i = 0; i <= ItemCapacity(); ++i) ClearItemSlot(i);
        return;
    }
    const int anterior = ItemCapacity();
    if (n <= anterior) return;
    // Roughly doubles the slots so that adding items one by one seldom reallocates: from a last
    // index of 18, asking for 19 gives 37, and asking for 40 goes through 37 to 75.
    int cap = anterior;
    while (cap < n) cap = cap * 2 + 1;
    m_items.resize(size_t(cap + 1));
    // Elements grow to n, not to cap, so there can be more item slots than elements; code that
    // indexes m_elementos has to check LoadedElements.
    EnsureControls(n);
    for (int i = anterior + 1; i <= cap; ++i) ClearItemSlot(i);
}

void UtilVek::EnsureControls(int n)
{
    if (n < 0) n = 18;
    // When n equals the last element the call goes on and hides the parts of all elements up to n,
    // so a layout has to follow before the bar shows its items again.
    if (n < LoadedElements()) return;
    while (LoadedElements() < n) m_elementos.push_back(m_elementos.front());
    for (int i = 0; i <= n; ++i) {
        UtilVekElemento& e = m_elementos[size_t(i)];
        e.CajaVisible = false;
        e.CajaBorde = false;
        e.BarraVisible = false;
        e.TextoWrap = false;
        e.TextoVisible = false;
        e.BadgeVisible = false;
        e.IconoVisible = false;
    }
    // Element 0 supplies the caption size and alignment only while they are unset. Zero counts as
    // unset, for the alignment too, although 0 means left in an element.
    if (m_captionFontSize <= 0) m_captionFontSize = m_elementos.front().TextoFont.pointSizeF();
    if (m_captionAlignment == 0) m_captionAlignment = m_elementos.front().TextoAlineacion;
}

void UtilVek::ClearItemSlot(int i)
{
    if (i < 0 || i > ItemCapacity()) return;
    m_items[size_t(i)] = BarItem();
}

int UtilVek::VisibleItemCount() const
{
    // Stops at m_itemCount, since the slots beyond it are spare.
    int n = 0;
    for (int i = 0; i < m_itemCount; ++i)
        if (m_items[size_t(i)].Visible) ++n;
    return n;
}

bool UtilVek::ShowsIcon(int i) const
{
    // An item shows an icon through a file of its own or through the built-in picture of a
    // standard key or alias. With neither, the answer is false.
    if (i < 0 || i >= m_itemCount) return false;
    return m_items[size_t(i)].HasIcon || BaseIconIndex(m_items[size_t(i)].Tag) >= 0;
}

bool UtilVek::ItemCheckableAt(int i) const
{
    // IMPRESORA and COMPARTIR keep their check settings in members of the bar, other items in
    // their BarItem. The bar's two pairs therefore outlive ClearItems. Check state should be read
    // and written through this function and the next two, because the BarItem fields of those two
    // keys are not used.
    if (i < 0 || i >= m_itemCount) return false;
    const QString k = Up(m_items[size_t(i)].Tag);
    if (k == QLatin1String("IMPRESORA")) return m_impresoraCheckable;
    if (k == QLatin1String("COMPARTIR")) return m_compartirCheckable;
    return m_items[size_t(i)].Checkable;
}

bool UtilVek::ItemCheckedAt(int i) const
{
    if (i < 0 || i >= m_itemCount) return false;
    const QString k = Up(m_items[size_t(i)].Tag);
    if (k == QLatin1String("IMPRESORA")) return m_impresoraChecked;
    if (k == QLatin1String("COMPARTIR")) return m_compartirChecked;
    return m_items[size_t(i)].Checked;
}

void UtilVek::SetItemCheckedAt(int i, bool value)
{
    if (i < 0 || i >= m_itemCount) return;
    const QString k = Up(m_items[size_t(i)].Tag);
    if (k == QLatin1String("IMPRESORA"))
        m_impresoraChecked = value;
    else if (k == QLatin1String("COMPARTIR"))
        m_compartirChecked = value;
    else
        m_items[size_t(i)].Checked = value;
}

// ---------------------------------------------------------------------------------------------
// Item operations and dispatch

int UtilVek::FindItem(const QString& key) const
{
    const QString k = Up(key);
    // A blank key must be refused here, or it could match an item whose Tag is empty.
    if (k.isEmpty()) return -1;
    for (int i = 0; i < m_itemCount; ++i)
        if (m_items[size_t(i)].Tag.toUpper() == k) return i;
    return -1;
}

bool UtilVek::ItemAvailable(const QString& key) const
{
    // The bar's own m_barEnabled is left out on purpose of this test, so keys still work while the
    // mouse is shut off.
    const int i = FindItem(key);
    return i >= 0 && m_items[size_t(i)].Visible && m_items[size_t(i)].Enabled;
}

void UtilVek::ClearItems()
{
    // Clears the spare slots too but keeps the capacity and the elements, whose CajaTag and
    // CajaImagen stay as they were.
    for (int i = 0; i <= ItemCapacity(); ++i) ClearItemSlot(i);
    m_itemCount = 0;
    m_activeIndex = -1;
    m_hoverIndex = -1;
    RecalcularDisposicion();
}

bool UtilVek::AddItem(const QString& BTag, const QString& BCaption, const QString& BToolTip, bool bCheckable)
{
    if (BTag.trimmed().isEmpty()) return false;
    // A key already present is updated in its place: caption, tooltip and icons change and it
    // becomes visible, while its Enabled, Badge and Attention values are kept.
    int i = FindItem(BTag);
    const bool nuevo = i < 0;
    if (nuevo) {
        // The new item's index equals the current count, so room for that index must exist before
        // the count goes up.
        EnsureCapacity(m_itemCount);
        i = m_itemCount;
        ++m_itemCount;
        EnsureControls(i);
    }
    // Taken after the growth above, because resizing the vector can move the items and leave an
    // earlier reference dangling.
    BarItem& it = m_items[size_t(i)];
    it.Tag = BTag.trimmed();
    ApplyBaseIcon(i, it.Tag);
    it.Caption = BCaption;
    it.ToolTip = BToolTip.trimmed().isEmpty() ? BCaption : BToolTip;
    it.Visible = true;
    if (nuevo) it.Enabled = true;
    const QString f = ResolveImageFolder();
    const QString k = Up(it.Tag);
    it.IconFile = IconFileName(f, k);
    it.IconFileOver = IconVariantFileName(f, k, QStringLiteral("over"));
    it.IconFileDis = IconVariantFileName(f, k, QStringLiteral("dis"));
    LoadItemIcon(i);
    RecalcularDisposicion();
    // Needs the Tag already stored, since it looks the item up by key. Adding an existing key
    // again without bCheckable also clears its check mark.
    SetItemCheckable(it.Tag, bCheckable);
    return true;
}

bool UtilVek::SetItemIcon(const QString&, const QString&) { return false; }

void UtilVek::SetItemBadge(const QString& BTag, long nCount)
{
    const int i = FindItem(BTag);
    if (i < 0) return;
    // A negative count is stored as 0.
    m_items[size_t(i)].Badge = nCount < 0 ? 0 : nCount;
    RepaintItem(i);
}

void UtilVek::SetItemAttention(const QString& BTag, bool bAttention, long nColor)
{
    const int i = FindItem(BTag);
    if (i < 0) return;
    m_items[size_t(i)].Attention = bAttention;
    // -1 keeps the colour the item has; it cannot clash with a real colour, as RGBColor gives 0 to
    // 16777215 for byte values.
    if (nColor != -1) m_items[size_t(i)].AttentionColor = nColor;
    if (m_items[size_t(i)].Visible) {
        PlaceItemParts(i);
        update();
    }
}

bool UtilVek::ItemAttention(const QString& BTag) const
{
    const int i = FindItem(BTag);
    return i >= 0 && m_items[size_t(i)].Attention;
}

void UtilVek::SetItemVisible(const QString& BTag, bool bVisible)
{
    const int i = FindItem(BTag);
    // Leaving early when nothing changes spares a full layout, which is needed otherwise because
    // the other items move.
    if (i < 0 || m_items[size_t(i)].Visible == bVisible) return;
    m_items[size_t(i)].Visible = bVisible;
    if (bVisible)
        RefreshItemIcon(i);
    else if (m_activeIndex == i)
        m_activeIndex = -1;
    RecalcularDisposicion();
}

bool UtilVek::ItemVisible(const QString& BTag) const
{
    const int i = FindItem(BTag);
    return i >= 0 && m_items[size_t(i)].Visible;
}

void UtilVek::SetItemEnabled(const QString& BTag, bool bEnabled)
{
    const int i = FindItem(BTag);
    if (i < 0 || m_items[size_t(i)].Enabled == bEnabled) return;
    m_items[size_t(i)].Enabled = bEnabled;
    // An item that can no longer be used must not stay marked as active or hovered. Its place is
    // unchanged, so a repaint is enough.
    if (!bEnabled) {
        if (m_activeIndex == i) m_activeIndex = -1;
        if (m_hoverIndex == i) m_hoverIndex = -1;
    }
    RepaintItem(i);
}

bool UtilVek::ItemEnabled(const QString& BTag) const
{
    const int i = FindItem(BTag);
    return i >= 0 && m_items[size_t(i)].Enabled;
}

void UtilVek::SetActive(const QString& BTag)
{
    const int i = FindItem(BTag);
    // Hidden, disabled and unknown items leave the present active item alone. No signal is sent.
    if (i < 0 || !m_items[size_t(i)].Visible || !m_items[size_t(i)].Enabled) return;
    m_activeIndex = i;
    RecalcularDisposicion();
}

void UtilVek::KeyAnalisis(int& KeyCode)
{
    QString key;
    // Translates a Windows key code into an item key: 114 (F3) becomes NUEVO, and click is emitted
    // if that item is visible and enabled. Codes not listed do nothing. A checkable item is not
    // toggled from here.
    switch (KeyCode) {
    case 27: key = QStringLiteral("CANCELAR"); break;
    case 113: key = QStringLiteral("GRABAR"); break;
    case 114: key = QStringLiteral("NUEVO"); break;
    case 115: key = QStringLiteral("REPORTE"); break;
    case 116: key = QStringLiteral("CONSULTAR"); break;
    case 117: key = QStringLiteral("PLANILLA"); break;
    case 121: key = QStringLiteral("BORRAR"); break;
    default: return;
    }
    if (!ItemAvailable(key)) {
        // Escape tries CANCELAR first. With that item hidden or disabled it becomes CERRAR,
        // provided m_escapeCierra is set and CERRAR is available itself.
        if (key == QLatin1String("CANCELAR") && m_escapeCierra && ItemAvailable(QStringLiteral("CERRAR")))
            key = QStringLiteral("CERRAR");
        else
            return;
    }
    emit click(key);
}

int UtilVek::VirtualKey(int qtKey)
{
    if (qtKey == Qt::Key_Escape) return 27;
    if (qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter) return 13;
    // F10 lies 9 after F1, so it gives 112 + 9 = 121, the code KeyAnalisis knows as BORRAR.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return 112 + (qtKey - Qt::Key_F1);
    // For letters and digits Qt's value equals the Windows code, so it passes unchanged.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) return qtKey;
    // KeyAnalisis ignores 0, so an unmapped key has no effect there.
    return 0;
}

void UtilVek::LoadVSCodeSample()
{
    // None of the sample keys is a standard key, so these items show an icon only when an icon
    // file is found for them.
    ClearItems();
    AddItem(QStringLiteral("FILES"), QStringLiteral("Files"), QStringLiteral("Explorador"));
    AddItem(QStringLiteral("SEARCH"), QStringLiteral("Search"), QStringLiteral("Busqueda"));
    AddItem(QStringLiteral("GIT"), QStringLiteral("Source"), QStringLiteral("Control de codigo"));
    AddItem(QStringLiteral("RUN"), QStringLiteral("Run"), QStringLiteral("Run y debug"));
    AddItem(QStringLiteral("EXT"), QStringLiteral("Ext"), QStringLiteral("Extensiones"));
    AddItem(QStringLiteral("AI"), QStringLiteral("AI"), QStringLiteral("Asistente"));
}

void UtilVek::EnsureDefaults()
{
    // The property pairs call this first, so even reading one on an empty bar, for instance after
    // ClearItems, loads the standard set.
    if (m_itemCount <= 0) LoadDefaultItems();
}

QVariant UtilVek::GetEnabledVariant(const QString& key)
{
    EnsureDefaults();
    return ItemEnabled(key);
}

void UtilVek::SetEnabledVariant(const QString& key, const QVariant& value, const QString& name)
{
    EnsureDefaults();
    // A text is converted by Qt's rule: "false", "0" and empty text give false, any other text
    // true. PropertyChanged follows even if the value was the same or the key is absent.
    SetItemEnabled(key, value.toBool());
    emit PropertyChanged(name);
}

QVariant UtilVek::GetVisibleVariant(const QString& key)
{
    EnsureDefaults();
    return ItemVisible(key);
}

void UtilVek::SetVisibleVariant(const QString& key, const QVariant& value, const QString& name)
{
    EnsureDefaults();
    SetItemVisible(key, value.toBool());
    emit PropertyChanged(name);
}

void UtilVek::SetItemCheckable(const QString& BTag, bool bCheckable)
{
    const int i = FindItem(BTag);
    if (i < 0) return;
    const QString k = Up(BTag);
    if (k == QLatin1String("IMPRESORA")) {
        m_impresoraCheckable = bCheckable;
        // An item that loses its check box loses its mark too, so it does not come back checked
        // when made checkable again.
        if (!bCheckable) m_impresoraChecked = false;
    } else if (k == QLatin1String("COMPARTIR")) {
        m_compartirCheckable = bCheckable;
        if (!bCheckable) m_compartirChecked = false;
    } else {
        m_items[size_t(i)].Checkable = bCheckable;
        if (!bCheckable) m_items[size_t(i)].Checked = false;
    }
    RepaintItem(i);
}

bool UtilVek::ItemCheckable(const QString& BTag) const
{
    const int i = FindItem(BTag);
    return i >= 0 && ItemCheckableAt(i);
}

void UtilVek::SetItemChecked(const QString& BTag, bool bChecked)
{
    const int i = FindItem(BTag);
    // A mark is refused on an item without a check box. CheckClick is not emitted, so a host can
    // set the state without hearing its own change.
    if (i < 0 || !ItemCheckableAt(i)) return;
    SetItemCheckedAt(i, bChecked);
    RepaintItem(i);
}

bool UtilVek::ItemChecked(const QString& BTag) const
{
    const int i = FindItem(BTag);
    return i >= 0 && ItemCheckedAt(i);
}

// ---------------------------------------------------------------------------------------------
// Standard item sets

bool UtilVek::IsDefaultVisibleKey(const QString& key)
{
    // The other standard items are loaded hidden, ready for a host to show them by key.
    static const QStringList visibles = {"NUEVO", "BORRAR", "REPORTE", "CONSULTAR", "CANCELAR", "GRABAR", "CERRAR"};
    return visibles.contains(Up(key));
}

int UtilVek::BaseIconIndex(const QString& key)
{
    const QString k = Up(key);
    for (int i = 0; i < 19; ++i)
        if (k == QLatin1String(kEstandar[i].key)) return i;
    // Aliases share a standard picture but not the item: FindItem("CAJA") does not find CAJERO.
    if (k == QLatin1String("CAJA")) return 11;
    if (k == QLatin1String("UNIDAD DE NEGOCIO") || k == QLatin1String("CAMBIAR") || k == QLatin1String("CHANGE")) return 12;
    if (k == QLatin1String("PROCESAR IA") || k == QLatin1String("PROCESAR CON IA") || k == QLatin1String("PROCESAR CON I.A."))
        return 14;
    return -1;
}

void UtilVek::LoadDefaultItems()
{
    ClearItems();
    for (const auto& s : kEstandar)
        AddDefaultItem(QString::fromLatin1(s.key), QString::fromLatin1(s.caption), QString::fromLatin1(s.tooltip));
    m_activeIndex = -1;
    RecalcularDisposicion();
}

void UtilVek::AddDefaultItem(const QString& key, const QString& caption, const QString& tooltip)
{
    EnsureCapacity(m_itemCount);
    const int i = m_itemCount;
    ++m_itemCount;
    EnsureControls(i);
    UtilVekElemento& e = m_elementos[size_t(i)];
    const QString tag = e.CajaTag.trimmed();
    BarItem& it = m_items[size_t(i)];
    it.Tag = key;
    // Text already in the box's CajaTag takes precedence over the caption passed in.
    it.Caption = tag.isEmpty() ? caption : tag;
    it.ToolTip = tooltip;
    it.Visible = IsDefaultVisibleKey(key);
    it.Enabled = true;
    it.Badge = 0;
    e.CajaTag = caption;
}

void UtilVek::LoadDefaultItemsReportes()
{
    // Rows of kEstandar in display order: PANTALLA, IMPRESORA, CONSULTAR, COMPARTIR, CERRAR.
    static const int filas[5] = {15, 16, 3, 17, 7};
    // The pictures must be captured before the loop overwrites them: slot 0 receives the one of
    // PANTALLA, and a later capture would store it as that of NUEVO.
    if (!m_baseIconsCaptured) CaptureBaseIcons();
    for (int i = 0; i <= ItemCapacity(); ++i) {
        ClearItemSlot(i);
        // Slots after the fifth are just emptied.
        if (i > 4) continue;
        EnsureControls(i);
        const Estandar& s = kEstandar[filas[i]];
        BarItem& it = m_items[size_t(i)];
        it.Tag = QString::fromLatin1(s.key);
        it.Caption = QString::fromLatin1(s.caption);
        it.ToolTip = QString::fromLatin1(s.tooltip);
        it.Visible = true;
        it.Enabled = true;
        it.Badge = 0;
        m_elementos[size_t(i)].CajaImagen = m_baseIcons[size_t(filas[i])];
        m_elementos[size_t(i)].CajaTag = it.Caption;
    }
    m_itemCount = 5;
    m_activeIndex = -1;
    m_hoverIndex = -1;
    RecalcularDisposicion();
}

void UtilVek::CaptureBaseIcons()
{
    if (m_baseIconsCaptured) return;
    for (int i = 0; i < 19; ++i) m_baseIcons[size_t(i)] = i <= LoadedElements() ? m_elementos[size_t(i)].CajaImagen : QString();
    m_baseIconsCaptured = true;
}

void UtilVek::ApplyBaseIcon(int i, const QString& key)
{
    if (i < 0 || i > ItemCapacity()) return;
    if (!m_baseIconsCaptured) CaptureBaseIcons();
    const int b = BaseIconIndex(key);
    // A key without a base picture leaves the box's picture as it is.
    if (b >= 0 && i <= LoadedElements()) m_elementos[size_t(i)].CajaImagen = m_baseIcons[size_t(b)];
}

// ---------------------------------------------------------------------------------------------
// Window events

int UtilVek::ItemAt(const QPoint& px) const
{
    // The parts are kept in twips, so the pixel (10, 20) is looked up at (150, 300).
    const QPointF t(px.x() * kTwipsPorPixel, px.y() * kTwipsPorPixel);
    // Goes from the last element down, so where parts overlap the higher index wins. Disabled
    // items are found too; callers check the state and the item count themselves.
    for (int i = LoadedElements(); i >= 0; --i) {
        const UtilVekElemento& e = m_elementos[size_t(i)];
        if ((e.BarraVisible && e.Barra.contains(t)) || (e.BadgeVisible && e.Badge.contains(t)) ||
            (e.TextoVisible && e.Texto.contains(t)) || (e.IconoVisible && e.Icono.contains(t)) ||
            (e.CajaVisible && e.Caja.contains(t)))
            return i;
    }
    return -1;
}

void UtilVek::SetHover(int i)
{
    if (!m_barEnabled || i < -1 || i >= m_itemCount) i = -1;
    // Moving within one item ends here, without a repaint for each mouse event.
    if (i == m_hoverIndex) return;
    const int anterior = m_hoverIndex;
    m_hoverIndex = i;
    // The old index can be -1 when nothing was lit, so RepaintItem has to accept that.
    RepaintItem(anterior);
    RepaintItem(i);
}

void UtilVek::ClickItem(int i)
{
    if (!m_barEnabled || i < 0 || i >= m_itemCount) return;
    const BarItem& it = m_items[size_t(i)];
    if (!it.Visible || !it.Enabled) return;
    // A copy, because a handler may reload the items while the signals run and the reference would
    // then no longer hold.
    const QString key = Up(it.Tag);
    if (ItemCheckableAt(i)) {
        const bool nuevo = !ItemCheckedAt(i);
        // The state changes before either signal, so handlers of CheckClick and click already read
        // the new value. An unchecked item emits CheckClick with true, then click.
        SetItemCheckedAt(i, nuevo);
        emit CheckClick(key, nuevo);
    }
    const int anterior = m_activeIndex;
    m_activeIndex = i;
    if (anterior != i) RepaintItem(anterior);
    RepaintItem(i);
    try {
        emit click(key);
    } catch (const ProgramTerminated&) {
        throw;
    } catch (...) {
        // A command that failed must not look done: the operator sees why.
        ProgramError err = ToProgramError(std::current_exception(), objectName());
        ModErrores::TratamientoErroresComun(err, MsgBoxStyle::OKOnly | MsgBoxStyle::Critical,
                                            objectName() + QStringLiteral("_click"));
    }
}

void UtilVek::mousePressEvent(QMouseEvent* e)
{
    // Remembers where a left press began; another button clears it.
    m_pressIndex = e->button() == Qt::LeftButton ? ItemAt(e->position().toPoint()) : -1;
    QWidget::mousePressEvent(e);
}

void UtilVek::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) {
        const int i = ItemAt(e->position().toPoint());
        const int pulsado = m_pressIndex;
        // Reset before ClickItem, whose handler may open a dialog and process further mouse
        // events.
        m_pressIndex = -1;
        // Pressing on item 2 and releasing on item 3 does nothing, so a press can be taken back by
        // dragging away.
        if (i >= 0 && i == pulsado) ClickItem(i);
    }
}

void UtilVek::mouseMoveEvent(QMouseEvent* e)
{
    const int i = ItemAt(e->position().toPoint());
    // ItemAt answers with an element index, so it is checked against the item count before m_items
    // is read.
    if (i >= 0 && i < m_itemCount && m_items[size_t(i)].Visible && m_items[size_t(i)].Enabled)
        SetHover(i);
    else
        SetHover(-1);
}

void UtilVek::leaveEvent(QEvent*)
{
    // No item stays lit once the pointer has left the bar.
    SetHover(-1);
}

void UtilVek::focusOutEvent(QFocusEvent*)
{
    // The active mark lasts only while the bar has the focus; a dialog opened by a click takes the
    // focus and so clears it.
    m_hoverIndex = -1;
    m_activeIndex = -1;
    RecalcularDisposicion();
}

bool UtilVek::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        auto* he = static_cast<QHelpEvent*>(e);
        const int i = ItemAt(he->pos());
        // The text comes from the element, not from the item, and needs no upper bound check
        // because ItemAt searches the elements themselves.
        if (i >= 0 && !m_elementos[size_t(i)].ToolTip.isEmpty())
            QToolTip::showText(he->globalPos(), m_elementos[size_t(i)].ToolTip, this);
        else
            QToolTip::hideText();
        return true;
    }
    // Forms here size their children after creating them, so the bar lays itself out again
    // when its size changes instead of waiting for the next property change.
    if (e->type() == QEvent::Resize) {
        const bool r = QWidget::event(e);
        RecalcularDisposicion();
        return r;
    }
    return QWidget::event(e);
}
