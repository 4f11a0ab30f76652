/*
 * Works out the boxes, colours, fonts and visibility of the bar's elements from its items and
 * settings. RecalcularDisposicion drives it: while an update is open it only notes the request,
 * otherwise it lays out title chips or walks the elements along the bar. Elements and items share
 * an index, and each element without a visible item is switched off. PaintItemColors must run
 * before PlaceItemParts, because it sets the font the captions are measured with and the colour
 * the icon layer uses. RepaintItem runs the same pair for one item in its present box.
 */
#include "UtilVek.h"

#include <QFontMetricsF>

#include <algorithm>

#include "ModUtilVekBar.h"
#include "ProgramError.h"

// Where each item goes and how it looks: the colour styles (the five palettes, the one of the
// user and database), the batching of settings between BeginUpdate and EndUpdate, and the layout
// of the items' parts across or down the bar, or as title chips, with their captions fitted.

namespace {

constexpr double kAnchoCaja = 840; // design width of the item boxes

struct Paleta {
    long normal, active, bar;
};
// Style n is entry n - 1, so a style number must pass through NormalizeStyle before it is used as
// an index.
constexpr Paleta kPaletas[5] = {
    {RGBColor(96, 138, 204), RGBColor(20, 78, 170), RGBColor(170, 205, 245)},
    {RGBColor(42, 42, 42), RGBColor(59, 59, 59), RGBColor(204, 204, 204)},
    {RGBColor(160, 155, 135), RGBColor(130, 125, 105), RGBColor(70, 70, 70)},
    {RGBColor(135, 133, 150), RGBColor(105, 103, 125), RGBColor(35, 75, 150)},
    {RGBColor(122, 122, 122), RGBColor(88, 88, 88), RGBColor(212, 212, 212)},
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Colour styles

int UtilVek::ClampByte(int v) { return v < 0 ? 0 : (v >= 256 ? 255 : v); }

// Colours hold red in the lowest byte, then green, then blue. Shading grey 42 by 28 gives 70, and
// a channel of 250 stops at 255 instead of spilling into the next one.
long UtilVek::ShadeColor(long c, int d)
{
    const int r = int(c % 256), g = int((c / 256) % 256), b = int((c / 65536) % 256);
    return RGBColor(ClampByte(r + d), ClampByte(g + d), ClampByte(b + d));
}

bool UtilVek::IsLightColor(long c)
{
    const int r = int(c % 256), g = int((c / 256) % 256), b = int((c / 65536) % 256);
    // A weighted brightness from 0 to 255 with whole-number division: grey 204 is not light, grey
    // 205 is.
    return (299 * r + 587 * g + 114 * b) / 1000 >= 205;
}

QColor UtilVek::ToQColor(long c) { return QColor(int(c % 256), int((c / 256) % 256), int((c / 65536) % 256)); }

// Numbers outside 1 to 5, such as 0 or 6, become style 2.
int UtilVek::NormalizeStyle(int n) { return (n >= 1 && n <= 5) ? n : 2; }

int UtilVek::StyleFromContext() const
{
    return NormalizeStyle(ModUtilVekBar::LeerEstiloBarra(m_contextUserName, m_contextDbName));
}

long UtilVek::StyleNormalColor() const { return kPaletas[NormalizeStyle(m_styleNumber) - 1].normal; }
long UtilVek::StyleActiveColor() const { return kPaletas[NormalizeStyle(m_styleNumber) - 1].active; }

long UtilVek::BarBackColor() const
{
    // Title captions are drawn white or nearly so, and would not be readable on a light
    // background, so the style's own colour replaces it.
    if (m_soloTitulo && IsLightColor(m_normalBackColor)) return StyleNormalColor();
    return m_normalBackColor;
}

long UtilVek::HighlightBackColor() const
{
    if (m_soloTitulo) {
        if (IsLightColor(m_normalBackColor) || IsLightColor(m_activeBackColor)) return StyleActiveColor();
        return m_activeBackColor;
    }
    // Outside title mode a highlighted item keeps the normal background; PaintItemColors makes its
    // own choice for style 5.
    return m_normalBackColor;
}

long UtilVek::SeparatorColor() const { return ShadeColor(BarBackColor(), 28); }

void UtilVek::ApplyColorStyle(int nStyle)
{
    m_styleNumber = NormalizeStyle(nStyle);
    const Paleta& p = kPaletas[m_styleNumber - 1];
    m_normalBackColor = p.normal;
    m_activeBackColor = p.active;
    m_activeBarColor = p.bar;
    // Needs the style number and colours set above. It is done here too because
    // RecalcularDisposicion returns before setting it while an update is open.
    m_backColor = BarBackColor();
    RecalcularDisposicion();
}

void UtilVek::AplicarEstiloVSCode(bool MostrarTitulos, int /*TamIconoPx*/)
{
    m_estiloVSCode = true;
    m_horizontal = false;
    m_showCaptions = MostrarTitulos;
    m_iconPx = 42;
    m_iconSize = PixelsToTwips(42);
    m_itemHeight = MostrarTitulos ? 520 : 600;
    m_itemGap = 0;
    // These colours replace the palette's without changing m_styleNumber, so a later
    // ApplyColorStyle overwrites them.
    m_normalBackColor = RGBColor(52, 52, 52);
    m_activeBackColor = RGBColor(74, 74, 74);
    m_activeBarColor = RGBColor(255, 255, 255);
    RecalcularDisposicion();
}

// ---------------------------------------------------------------------------------------------
// Layout engine

void UtilVek::BeginUpdate()
{
    // Updates nest, and each call needs its own EndUpdate: the layout waits for the outermost one.
    // At the limit it throws before counting, so the depth stays as it was.
    if (m_updateDepth >= 32767) throw ProgramError(ErrNumber::Overflow, QStringLiteral("Overflow"), QStringLiteral("UtilVek"));
    ++m_updateDepth;
}

void UtilVek::EndUpdate()
{
    // An EndUpdate too many leaves the depth at zero. The layout runs only if one was requested in
    // the meantime.
    if (m_updateDepth > 0) --m_updateDepth;
    if (m_updateDepth == 0 && m_layoutPending) {
        m_layoutPending = false;
        RecalcularDisposicion();
    }
}

// Only the flags change; the element's boxes keep their last position.
static void OcultarElemento(UtilVekElemento& e)
{
    e.CajaVisible = false;
    e.BarraVisible = false;
    e.TextoVisible = false;
    e.BadgeVisible = false;
    e.IconoVisible = false;
}

void UtilVek::RecalcularDisposicion()
{
    if (m_updateDepth >= 1) {
        m_layoutPending = true;
        return;
    }
    m_backColor = BarBackColor();
    m_banda = QRectF();
    if (m_soloTitulo) {
        LayoutTitleOnly();
        update();
        return;
    }
    const double w = kAnchoCaja;
    double h = m_itemHeight;
    // Without an item height, the first element's present box gives it, and 480 if that is empty
    // too. There must be at least one element.
    if (h <= 0) h = m_elementos.front().Caja.height();
    if (h <= 0) h = 480;

    const double iw = InnerWidth(), ih = InnerHeight();
    // With automatic orientation a square bar counts as horizontal. The result is kept because
    // PlaceItemParts also runs later, from RepaintItem, and needs the direction.
    const bool horiz = m_autoOrientacion ? (iw >= ih) : m_horizontal;
    m_ultimaHorizontal = horiz;
    m_bandaColor = SeparatorColor();
    // The band covers what lies beyond the items' strip: an inner height of 1200 leaves a band 225
    // high starting at 975.
    if (horiz && ih > 975) m_banda = QRectF(0, 975, iw, ih - 975);
    if (!horiz && iw > 1020) m_banda = QRectF(1020, 0, iw - 1020, ih);

    double x = m_horizontalStartPad;
    const double top = m_topOffset - 60;
    double y = m_topOffset + 80;
    double paso;
    if (m_showCaptions) {
        const int n = VisibleItemCount();
        double s = 20;
        // Shares the spare length among the gaps, from 0 to 20 each. With ih 3850, no top offset,
        // h 520 and 4 items, 30 is left for 3 gaps, so s is 10 and the step 930 plus m_itemGap.
        // When there is no spare length the items run past the end.
        if (n > 1) {
            const double espacio = (ih - 60 - (m_topOffset + 80) - n * h - n * 400) / (n - 1);
            if (espacio < s) s = espacio;
            if (s < 0) s = 0;
        }
        paso = h + 400 + s + m_itemGap;
    } else {
        paso = h + m_itemGap;
    }

    // LoadedElements is the last index, not a count. Hidden items take no room, as x and y advance
    // only for visible ones.
    for (int i = 0; i <= LoadedElements(); ++i) {
        UtilVekElemento& e = m_elementos[size_t(i)];
        if (i < m_itemCount && m_items[size_t(i)].Visible) {
            const QRectF r = horiz ? QRectF(x, top, w, h) : QRectF(120, y, w, h);
            e.Caja = r;
            e.Barra = QRectF(r.x(), r.y(), 60, r.height());
            PaintItemColors(i);
            PlaceItemParts(i);
            if (horiz)
                x += w + m_horizontalGap + m_itemGap;
            else
                y += paso;
            // The tag is compared in the form Up gives it, so m_groupBreakAfterTag must be stored
            // that way. A hidden item with this tag opens no gap.
            if (m_groupGap > 0 && !m_groupBreakAfterTag.isEmpty() && Up(m_items[size_t(i)].Tag) == m_groupBreakAfterTag) {
                if (horiz)
                    x += m_groupGap;
                else
                    y += m_groupGap;
            }
        } else {
            OcultarElemento(e);
        }
    }
    update();
}

double UtilVek::CaptionWidth(int i) const
{
    QFont f = m_elementos[size_t(i)].TextoFont;
    // Measures at the full caption size, since PlaceItemParts may have left a smaller one in the
    // element's font.
    if (m_captionFontSize > 0) f.setPointSizeF(m_captionFontSize);
    return QFontMetricsF(f).horizontalAdvance(m_items[size_t(i)].Caption.trimmed()) * kTwipsPorPixel;
}

double UtilVek::TitleChipWidth(int i) const
{
    const UtilVekElemento& e = m_elementos[size_t(i)];
    const double ancho = QFontMetricsF(e.TextoFont).horizontalAdvance(m_items[size_t(i)].Caption.trimmed()) * kTwipsPorPixel;
    // Adds 420 of padding and keeps at least 780: a text of 300 gives 780, one of 600 gives 1020.
    return std::max(ancho + 420, 780.0);
}

void UtilVek::LayoutTitleOnly()
{
    const double g = std::max(m_itemGap + 90, 15.0);
    // A chip is half the item height, kept between 255 and 420: 520 gives 260 and 1000 gives 420.
    double c = m_itemHeight / 2;
    if (c <= 0) c = 300;
    c = std::clamp(c, 255.0, 420.0);
    const double L = std::max(InnerWidth() - 90, 690.0);
    double x = 90, y = 45;
    for (int i = 0; i <= LoadedElements(); ++i) {
        UtilVekElemento& e = m_elementos[size_t(i)];
        if (i < m_itemCount && m_items[size_t(i)].Visible) {
            // Colours come first because they set the font that TitleChipWidth and FitCaption
            // measure with.
            PaintItemColors(i);
            const double cw = std::min(TitleChipWidth(i), L - 90);
            // The chip is already limited to a row's width, so one at the start of a row is placed
            // there and never moved down, which would leave an empty row.
            if (x > 90 && x + cw > L) {
                x = 90;
                y += c + 30;
            }
            e.Caja = QRectF(x, y, cw, c);
            e.Texto = QRectF(x, y, cw, c);
            e.TextoWrap = false;
            // Character 160 is the no-break space, which keeps the caption on one line.
            e.TextoCaption = FitCaption(i, m_items[size_t(i)].Caption, cw - 30).replace(QLatin1Char(' '), QChar(160));
            e.TextoVisible = true;
            e.BarraVisible = false;
            e.BadgeVisible = false;
            e.CajaVisible = false;
            x += cw + g;
        } else {
            OcultarElemento(e);
        }
        e.IconoVisible = false;
    }
}

// Refits the caption to the chip's present width. A longer caption is cut until the next full
// layout widens the chip.
void UtilVek::PlaceTitleCaption(int i)
{
    UtilVekElemento& e = m_elementos[size_t(i)];
    e.TextoWrap = false;
    e.TextoCaption = FitCaption(i, m_items[size_t(i)].Caption, e.Texto.width() - 30).replace(QLatin1Char(' '), QChar(160));
    e.TextoVisible = m_items[size_t(i)].Visible;
    e.BarraVisible = false;
    e.BadgeVisible = false;
    e.CajaVisible = false;
    e.IconoVisible = false;
}

void UtilVek::RepaintItem(int i)
{
    if (i < 0 || i >= m_itemCount || !m_items[size_t(i)].Visible) return;
    // The pending layout repaints this item with the others. Outside an update the item is redrawn
    // where it stands, so a change that moves boxes needs RecalcularDisposicion.
    if (m_updateDepth >= 1) {
        m_layoutPending = true;
        return;
    }
    PaintItemColors(i);
    PlaceItemParts(i);
    update();
}

void UtilVek::PaintItemColors(int i)
{
    const BarItem& it = m_items[size_t(i)];
    UtilVekElemento& e = m_elementos[size_t(i)];
    bool active = (i == m_activeIndex), hovered = (i == m_hoverIndex);
    const bool enabled = it.Enabled && m_barEnabled;
    const bool iconShown = m_soloTitulo ? false : ShowsIcon(i);
    // Checkable items take neither the active nor the hover colours.
    if (ItemCheckableAt(i)) active = hovered = false;

    long b = (active || hovered) ? HighlightBackColor() : BarBackColor();
    if (m_styleNumber == 5) {
        if (active)
            b = ShadeColor(BarBackColor(), -20);
        else if (hovered)
            b = BarBackColor();
    }
    // Tested last, so the disabled shade wins over active, hover and the style 5 colours.
    if (!enabled) b = ShadeColor(BarBackColor(), -6);

    e.CajaColor = b;
    e.CajaCapa = NuevaCapa(e.Caja, b);
    e.BarraColor = m_activeBarColor;
    e.BarraVisible = false;
    e.ToolTip = it.ToolTip;

    e.TextoOpaco = true;
    e.TextoFondo = b;
    // The base size is taken once from the first element and set again on each pass, so neither
    // the 2 points added below nor the shrinking in PlaceItemParts builds up.
    if (m_captionFontSize <= 0) m_captionFontSize = m_elementos.front().TextoFont.pointSizeF();
    e.TextoFont.setPointSizeF(m_captionFontSize);
    e.TextoAlineacion = m_captionAlignment;
    if (enabled)
        e.TextoColor = active ? RGBColor(250, 250, 250) : RGBColor(255, 255, 255);
    else
        e.TextoColor = m_soloTitulo ? RGBColor(155, 155, 155) : RGBColor(138, 138, 138);
    e.TextoFont.setBold(false);
    e.TextoFont.setItalic(false);
    if (!iconShown) {
        e.TextoFont.setPointSizeF(m_captionFontSize + 2);
        e.TextoAlineacion = 2;
    }

    if (it.Badge >= 100)
        e.BadgeTexto = QStringLiteral("99+");
    else if (it.Badge >= 1)
        e.BadgeTexto = QString::number(it.Badge);
    else
        e.BadgeTexto.clear();
    // With Attention set and no count, colour and size stay as they were; PlaceItemParts hides the
    // badge in that case.
    if (!it.Attention) {
        e.BadgeFondo = RGBColor(0, 120, 215);
        QFont fb(QStringLiteral("MS Sans Serif"));
        fb.setPointSizeF(8.25);
        e.BadgeFont = fb;
        e.Badge.setSize(QSizeF(240, 225));
    } else if (it.Badge > 0) {
        e.BadgeFondo = it.AttentionColor;
        e.Badge.setSize(QSizeF(240, 225));
    }

    e.CajaVisible = it.Visible;
    e.CajaEnabled = enabled;
    e.CajaBorde = !iconShown;
    e.BadgeEnabled = enabled;
    e.BadgeColor = enabled ? RGBColor(255, 255, 255) : RGBColor(120, 120, 120);
    e.IconoColor = b;
    e.IconoEnabled = enabled;
    if (m_soloTitulo) {
        e.CajaVisible = false;
        e.IconoVisible = false;
        e.BarraVisible = false;
    } else {
        // The drawn icons of the standard keys count as the item's icon when it has no file.
        e.IconoVisible = it.Visible && iconShown;
    }
}

void UtilVek::PlaceItemParts(int i)
{
    if (m_soloTitulo) {
        PlaceTitleCaption(i);
        return;
    }
    const BarItem& it = m_items[size_t(i)];
    UtilVekElemento& e = m_elementos[size_t(i)];
    const QRectF r = e.Caja;
    // At least 400, the room RecalcularDisposicion reserves under each box when captions are
    // shown.
    const double ch = std::max(QFontMetricsF(e.TextoFont).height() * kTwipsPorPixel + 45, 400.0);
    const bool conIcono = ShowsIcon(i);
    if (conIcono) {
        // Across, a caption a little wider than its box (one that names its key) takes the gaps
        // beside it before it is cut.
        double extra = 0;
        // A caption of 900 in a box of 840 asks for 80 more, so its text box starts 40 to the left
        // and is 920 wide if the gaps allow it. The two gaps together must not be negative, as
        // clamp needs its limits in order.
        if (m_ultimaHorizontal) extra = std::clamp(CaptionWidth(i) + 20 - r.width(), 0.0, m_horizontalGap + m_itemGap);
        e.Texto = QRectF(r.x() - extra / 2, r.y() + r.height() + 10, r.width() + extra, ch);
        e.TextoWrap = false;
        // Still too wide: a size a little smaller before it is cut.
        const auto ancho = [&] { return QFontMetricsF(e.TextoFont).horizontalAdvance(it.Caption.trimmed()) * kTwipsPorPixel; };
        // Steps of half a point while the size is above 80 per cent: from 9 the limit is 7.2, so
        // 7.5 still shrinks and 7 is the smallest.
        for (double tam = e.TextoFont.pointSizeF(), minimo = tam * 0.8; tam > minimo && ancho() > e.Texto.width() - 20;) {
            tam -= 0.5;
            e.TextoFont.setPointSizeF(tam);
        }
        // Must follow the shrinking, since FitCaption measures with the element's current font.
        e.TextoCaption = FitCaption(i, it.Caption, e.Texto.width() - 20).replace(QLatin1Char(' '), QChar(160));
        e.TextoVisible = m_showCaptions;
    } else {
        e.Texto = r;
        e.TextoWrap = true;
        e.TextoAlineacion = 2;
        // Without an icon the caption fills the box on the lines it needs: only a word wider than
        // the box is cut, never the caption to its first line.
        QStringList palabras = it.Caption.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (QString& p : palabras)
            p = FitCaption(i, p, e.Texto.width() - 20);
        e.TextoCaption = palabras.join(QLatin1Char(' '));
        e.TextoVisible = true;
    }
    // Stands 20 clear of the box on its left and reaches the foot of the caption: a box of 520
    // with a caption of 400 gives a height of 930.
    e.Barra = QRectF(r.x() - 80, r.y(), 60, e.Texto.y() + e.Texto.height() - r.y());
    // Inside the upper right corner, 75 from both edges.
    e.Badge = QRectF(r.x() + r.width() - 315, r.y() + 75, 240, 225);
    e.BadgeVisible = it.Badge > 0;
    e.Icono = r;
    e.IconoCapa = NuevaCapa(e.Icono, e.IconoColor);
    // A file icon has priority over the drawn one of a standard key.
    if (it.HasIcon)
        DrawItemIcon(i);
    else if (conIcono)
        DrawBaseIcon(i);
    DrawCheckBox(i, e.CajaColor);
    DrawAttentionDot(i, e.CajaColor);
}

QString UtilVek::FitCaption(int i, const QString& text, double maxWidth) const
{
    QString t = text.trimmed();
    t.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (t.isEmpty()) return QString();
    const QFontMetricsF fm(m_elementos[size_t(i)].TextoFont);
    auto ancho = [&](const QString& s) { return fm.horizontalAdvance(s) * kTwipsPorPixel; };
    if (ancho(t) <= maxWidth) return t;
    // Tries ever shorter beginnings, so the longest one that fits with its dots is returned. If
    // not even one letter fits, the dots alone come back, though they may be wider than maxWidth.
    for (int n = int(t.size()); n >= 1; --n) {
        const QString c = t.left(n) + QStringLiteral("...");
        if (ancho(c) <= maxWidth) return c;
    }
    return QStringLiteral("...");
}

void UtilVek::ApplyCaptionFont()
{
    try {
        // User ana on database ventas reads the section ANA_VENTASFont.
        const QString seccion = ModUtilVekBar::UsuarioContexto().toUpper() + QLatin1Char('_') +
                                ModUtilVekBar::BaseContexto().toUpper() + QStringLiteral("Font");
        QString nombre = ModUtilVekBar::LeeIni(QString::fromLatin1(ModUtilVekBar::kArchivoIni), seccion,
                                               QStringLiteral("Font"), QStringLiteral("Segoe UI"))
                             .trimmed();
        if (nombre.isEmpty()) nombre = QStringLiteral("Segoe UI");
        // Only the family changes. Captions already fitted are not measured again here, so a
        // layout must follow. If reading the setting throws a ProgramError, the elements keep
        // their fonts.
        for (auto& e : m_elementos) e.TextoFont.setFamily(nombre);
    } catch (const ProgramError&) {
    }
}
