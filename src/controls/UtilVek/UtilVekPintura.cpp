/*
 * Renders the bar in two stages. The Draw methods paint icons and marks into image layers kept per
 * element in m_elementos, and paintEvent later composes those layers with fills, texts and badges
 * on the widget. Geometry is held in twips and converted to pixels at the moment of painting.
 * DrawItemIcon and DrawPngIcon replace the icon layer, while DrawBaseIcon, DrawCheckBox and
 * DrawAttentionDot paint on the layer that is there, so the marks have to come after the icon.
 */
#include "UtilVek.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "UtilVekIconos.h"

// The drawing: each item's icon (its file, or the drawn icon of a standard key), its check box
// and its attention dot painted into the item's layers as the layout places them, and the bar
// painted from its parts.

namespace {

// Keeps fractions of a pixel, whereas the layer sizes come from TwipsToPixels as whole numbers.
QRectF APixeles(const QRectF& r)
{
    const double f = UtilVek::kTwipsPorPixel;
    return QRectF(r.x() / f, r.y() / f, r.width() / f, r.height() / f);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Icon and mark painting

QImage UtilVek::NuevaCapa(const QRectF& twips, long back) const
{
    // At least one pixel each way, since an element of zero size would otherwise give a null image
    // that no painter can open.
    const int w = std::max(1, TwipsToPixels(twips.width()));
    const int h = std::max(1, TwipsToPixels(twips.height()));
    // A layer has the screen's pixels, not the window's points: on a screen of 2 device pixels a
    // point the icons would otherwise be drawn small and stretched, soft.
    const qreal dpr = std::max(1.0, devicePixelRatioF());
    // Rounded up so that a fractional ratio loses no edge: 21 pixels at 1.5 need 31.5 and get 32.
    QImage img(int(std::ceil(w * dpr)), int(std::ceil(h * dpr)), QImage::Format_ARGB32_Premultiplied);
    // With the ratio set, painters on the layer work in the window's units and callers need not
    // multiply by it.
    img.setDevicePixelRatio(dpr);
    img.fill(ToQColor(back));
    return img;
}

// Looks for a source in order: the file for the item's present state, then the item's own file. A
// PNG goes to DrawPngIcon first; anything else, or a PNG that fails there, goes through
// LoadPictureFile and at last the item's stored Picture. When nothing can be drawn the old layer
// stays untouched.
void UtilVek::DrawItemIcon(int i)
{
    if (i < 0 || i >= m_itemCount || !m_items[size_t(i)].HasIcon) return;
    const BarItem& it = m_items[size_t(i)];
    QString file = IconFileForState(i);
    if (file.isEmpty()) file = it.IconFile;
    // Picture alone is not enough to get here: it serves only as a replacement when a named file
    // cannot be loaded.
    if (file.isEmpty()) return;
    const double t = PixelsToTwips(std::lround(m_iconPx * 1.0));
    if (file.trimmed().toLower().endsWith(QStringLiteral(".png")) && DrawPngIcon(i, file, t, t)) return;

    QImage pic = LoadPictureFile(file);
    if (pic.isNull()) pic = it.Picture;
    if (pic.isNull()) return;
    UtilVekElemento& e = m_elementos[size_t(i)];
    double pw = PixelsToTwips(pic.width()), ph = PixelsToTwips(pic.height());
    if (pw <= 0 || ph <= 0) return;
    double bw = t, bh = t;
    if (bw <= 0) bw = e.Icono.width();
    if (bh <= 0) bh = e.Icono.height();
    // Pictures are only shrunk, never enlarged. With a 42 pixel box, 64 × 32 gets the factor 42 /
    // 64 and becomes 42 × 21. For 32 × 64 the width alone would give 1.31 and a height of 84, so
    // the height decides and the result is 21 × 42.
    if (pw > bw || ph > bh) {
        double f = bw / pw;
        if (ph * f > bh) f = bh / ph;
        pw *= f;
        ph *= f;
    }
    // Centres the picture; one larger than the element starts at 0 and loses its right or lower
    // part.
    const double x = std::max(0.0, (e.Icono.width() - pw) / 2), y = std::max(0.0, (e.Icono.height() - ph) / 2);
    // The layer is replaced only once a picture is at hand, and whatever was drawn on the former
    // one is gone.
    e.IconoCapa = NuevaCapa(e.Icono, e.IconoColor);
    QPainter p(&e.IconoCapa);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(APixeles(QRectF(x, y, pw, ph)), pic);
}

// Each false is returned before the layer is touched, so DrawItemIcon can go on with its other
// sources.
bool UtilVek::DrawPngIcon(int i, const QString& file, double w, double h)
{
    // LoadedElements() is the index of the last element, not a count, hence the comparison with >
    // here and the <= in paintEvent.
    if (i < 0 || i > ItemCapacity() || i > LoadedElements() || !FileExistsCached(file)) return false;
    int iw = 0, ih = 0;
    if (!GetImageSize(file, iw, ih)) return false;
    UtilVekElemento& e = m_elementos[size_t(i)];
    const int bw = TwipsToPixels(e.Icono.width()), bh = TwipsToPixels(e.Icono.height());
    int tw = TwipsToPixels(w), th = TwipsToPixels(h);
    // A target size below one pixel falls back to the size of the element's icon box.
    if (tw < 1) tw = bw;
    if (th < 1) th = bh;
    if (bw <= 0 || bh <= 0) return false;
    double dw = iw, dh = ih;
    if (tw < iw || th < ih) {
        double f = double(tw) / iw;
        if (ih * f > th) f = double(th) / ih;
        dw = std::lround(iw * f);
        dh = std::lround(ih * f);
    }
    // A very flat image can round to nothing: 1000 × 1 shrunk to 42 wide has a height of 0.042,
    // which is raised to 1.
    const int sw = std::max(1, int(dw)), sh = std::max(1, int(dh));
    const int x = std::max(0, (bw - sw) / 2), y = std::max(0, (bh - sh) / 2);
    // The file read at the screen's pixels, as the layer has them.
    const qreal dpr = std::max(1.0, devicePixelRatioF());
    QImage bmp = GetScaledBitmap(file, int(std::lround(sw * dpr)), int(std::lround(sh * dpr)));
    if (bmp.isNull()) return false;
    // Makes the bitmap count in window units again: 42 wide at a ratio of 2 is loaded with 84
    // pixels and still covers 42.
    bmp.setDevicePixelRatio(dpr);
    e.IconoCapa = NuevaCapa(e.Icono, e.IconoColor);
    QPainter p(&e.IconoCapa);
    p.drawImage(QPoint(x, y), bmp);
    return true;
}

// Paints onto the icon layer as it stands, without creating it. The layer must already exist and
// hold just its background, because a hit in the cache replaces it whole.
void UtilVek::DrawBaseIcon(int i)
{
    if (i < 0 || i >= m_itemCount || i > LoadedElements()) return;
    const int b = BaseIconIndex(m_items[size_t(i)].Tag);
    if (b < 0) return;
    const QString key = m_baseIcons[size_t(b)];
    if (key.isEmpty()) return;
    UtilVekElemento& e = m_elementos[size_t(i)];
    const BarItem& it = m_items[size_t(i)];
    const bool enabled = it.Enabled && m_barEnabled;
    const int bw = TwipsToPixels(e.Icono.width()), bh = TwipsToPixels(e.Icono.height());
    // The drawn icons are fitted into the box rather than cut by it.
    const int lado = std::min({m_iconPx, bw - 2, bh - 2});
    // Taking 2 off the box leaves a margin of one pixel all round: a 40 × 36 box with m_iconPx 42
    // gives 34. Below 4 nothing is drawn.
    if (lado < 4) return;
    // Checkable items get no plate, nor does anything in a disabled bar.
    const bool placa = enabled && !ItemCheckableAt(i) && (i == m_hoverIndex || i == m_activeIndex);
    // Each drawing is made once per look and shared by every bar (every window has one, laid out
    // again at each change): the layer is what the same strokes over the same background give.
    static QHash<QString, QImage> dibujados;
    // The cache key has to name everything that changes the pixels. A new influence on the drawing
    // must be added here, or bars would be given an image made for another look.
    const QString clave = key + QLatin1Char('|') + QString::number(e.IconoCapa.width()) + QLatin1Char('x') +
                          QString::number(e.IconoCapa.height()) + QLatin1Char('|') + QString::number(lado) +
                          QLatin1Char('|') + QString::number(e.IconoColor) + QLatin1Char('|') +
                          QLatin1Char(enabled ? '1' : '0') + QLatin1Char(placa ? '1' : '0') + QLatin1Char('|') +
                          QString::number(int(e.IconoCapa.format())) + QLatin1Char('|') +
                          QString::number(e.IconoCapa.devicePixelRatio());
    const auto hecho = dibujados.constFind(clave);
    if (hecho != dibujados.cend()) {
        // QImage shares its pixels until one copy is painted on, so a mark added later to this
        // layer does not reach the cached image.
        e.IconoCapa = *hecho;
        return;
    }
    {
        // The inner block ends the painter before the layer is copied into the cache.
        QPainter p(&e.IconoCapa);
        p.setRenderHint(QPainter::Antialiasing);
        if (placa) {
            // The over look of the drawn set: a soft plate behind the icon.
            p.setPen(Qt::NoPen);
            p.setBrush(ToQColor(ShadeColor(e.IconoColor, 22)));
            // One pixel larger than the icon on each side, which just fills the margin left around
            // it.
            p.drawRoundedRect(QRectF((bw - lado) / 2.0 - 1, (bh - lado) / 2.0 - 1, lado + 2, lado + 2), 4, 4);
        }
        UtilVekIconos::Dibujar(p, QRectF((bw - lado) / 2.0, (bh - lado) / 2.0, lado, lado), key, enabled);
    }
    // Nothing is ever removed; once 512 looks are held, further ones are drawn anew each time.
    if (dibujados.size() < 512) dibujados.insert(clave, e.IconoCapa);
}

// Marks the icon layer when the item shows an icon, otherwise the layer of its box.
void UtilVek::DrawCheckBox(int i, long back)
{
    if (i < 0 || i >= m_itemCount || !ItemCheckableAt(i) || i > LoadedElements()) return;
    UtilVekElemento& e = m_elementos[size_t(i)];
    const bool enIcono = ShowsIcon(i);
    QImage& capa = enIcono ? e.IconoCapa : e.CajaCapa;
    const double sw = (enIcono ? e.Icono : e.Caja).width();
    // Keeps the 230 wide box 14 from the right edge: a width of 600 gives x = 356. Narrower than
    // 244, it starts at 0.
    const double x = std::max(0.0, sw - 230 - 14), y = 14;
    QPainter p(&capa);
    // From here on coordinates are in twips.
    p.scale(1 / kTwipsPorPixel, 1 / kTwipsPorPixel);
    QPen pen;
    // A cosmetic pen ignores the scale and stays one pixel wide; a normal one would shrink with
    // it.
    pen.setCosmetic(true);
    pen.setWidth(1);
    // Clears the ground 4 beyond the frame on each side, so that no icon shows through the box.
    p.fillRect(QRectF(x - 4, 10, 238, 238), ToQColor(back));
    pen.setColor(ToQColor(RGBColor(238, 238, 238)));
    p.setPen(pen);
    p.drawRect(QRectF(x, 14, 230, 230));
    auto linea = [&](double x1, double y1, double x2, double y2) { p.drawLine(QPointF(x + x1, y + y1), QPointF(x + x2, y + y2)); };
    if (ItemCheckedAt(i)) {
        // The shaded tick goes first; the white ones lie one unit to either side of it and win
        // where they fall on the same pixels.
        pen.setColor(ToQColor(ShadeColor(back, -55)));
        p.setPen(pen);
        linea(45, 127, 85, 167);
        linea(85, 167, 179, 61);
        pen.setColor(ToQColor(RGBColor(255, 255, 255)));
        p.setPen(pen);
        linea(44, 126, 84, 166);
        linea(84, 166, 178, 60);
        linea(46, 128, 86, 168);
        linea(86, 168, 180, 62);
    } else {
        // An unchecked box still shows a tick, a single one in a shade of the background.
        pen.setColor(ToQColor(ShadeColor(back, 34)));
        p.setPen(pen);
        linea(44, 126, 84, 166);
        linea(84, 166, 178, 60);
    }
}

void UtilVek::DrawAttentionDot(int i, long back)
{
    if (i < 0 || i >= m_itemCount || i > LoadedElements()) return;
    const BarItem& it = m_items[size_t(i)];
    // A badge of 1 or more takes the place of the dot.
    if (!it.Attention || it.Badge >= 1) return;
    UtilVekElemento& e = m_elementos[size_t(i)];
    const bool enIcono = ShowsIcon(i);
    QImage& capa = enIcono ? e.IconoCapa : e.CajaCapa;
    const double sw = (enIcono ? e.Icono : e.Caja).width();
    // Puts the dot 28 from the right edge and 28 from the top: at a width of 600 the centre is 502
    // and the dot ends at 572. The minimum of 70 keeps its left edge from going below 0. This is
    // the check box's corner too, so whichever is drawn later covers the other.
    const double cx = std::max(sw - 70 - 28, 70.0), cy = 98;
    QPainter p(&capa);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(1 / kTwipsPorPixel, 1 / kTwipsPorPixel);
    const QColor sombra = ToQColor(ShadeColor(back, -45));
    p.setPen(QPen(sombra, 0));
    p.setBrush(sombra);
    // The shadow, 10 lower and to the right, goes first so that only its rim stays visible.
    p.drawEllipse(QPointF(cx + 10, cy + 10), 70, 70);
    const QColor dot = ToQColor(it.AttentionColor);
    p.setPen(QPen(dot, 0));
    p.setBrush(dot);
    p.drawEllipse(QPointF(cx, cy), 70, 70);
}

// ---------------------------------------------------------------------------------------------
// Painting the bar

void UtilVek::paintEvent(QPaintEvent*)
{
    // Repaints the whole widget on each event from the prepared elements, without laying anything
    // out. Painting order is stacking order: the background, the band, then the elements by index,
    // each with its box, icon, text, badge and bar.
    QPainter p(this);
    p.fillRect(rect(), ToQColor(m_backColor));
    if (!m_banda.isEmpty()) p.fillRect(APixeles(m_banda), ToQColor(m_bandaColor));
    for (int i = 0; i <= LoadedElements(); ++i) {
        const UtilVekElemento& e = m_elementos[size_t(i)];
        if (e.CajaVisible) {
            const QRectF r = APixeles(e.Caja);
            p.fillRect(r, ToQColor(e.CajaColor));
            p.drawImage(r.topLeft(), e.CajaCapa);
            if (e.CajaBorde) {
                p.setPen(QPen(Qt::black, 1));
                p.setBrush(Qt::NoBrush);
                // A one pixel pen draws the right and bottom sides just outside the rectangle, so
                // it is reduced by one to keep the border inside the box.
                p.drawRect(r.adjusted(0, 0, -1, -1));
            }
        }
        if (e.IconoVisible) {
            const QRectF r = APixeles(e.Icono);
            p.save();
            // The layer is drawn at its own rounded size, which can exceed the exact rectangle.
            // The clip cuts the excess, and restore lifts it before the next part.
            p.setClipRect(r);
            p.fillRect(r, ToQColor(e.IconoColor));
            p.drawImage(r.topLeft(), e.IconoCapa);
            p.restore();
        }
        if (e.TextoVisible) {
            const QRectF r = APixeles(e.Texto);
            if (e.TextoOpaco) p.fillRect(r, ToQColor(e.TextoFondo));
            p.setFont(e.TextoFont);
            p.setPen(ToQColor(e.TextoColor));
            int flags = Qt::AlignTop;
            // 0 is left and 1 is right; any other value centres.
            flags |= e.TextoAlineacion == 0 ? Qt::AlignLeft : (e.TextoAlineacion == 1 ? Qt::AlignRight : Qt::AlignHCenter);
            if (e.TextoWrap) flags |= Qt::TextWordWrap;
            QString texto = e.TextoCaption;
            // Lines do not break at a non-breaking space, so wrapping captions get plain ones. The
            // stored caption keeps its own.
            if (e.TextoWrap) texto.replace(QChar(160), QLatin1Char(' '));
            p.save();
            p.setClipRect(r);
            p.drawText(r.adjusted(0, 2, 0, 0), flags, texto);
            p.restore();
        }
        if (e.BadgeVisible) {
            const QRectF r = APixeles(e.Badge);
            p.fillRect(r, ToQColor(e.BadgeFondo));
            p.setFont(e.BadgeFont);
            p.setPen(ToQColor(e.BadgeColor));
            p.drawText(r, Qt::AlignCenter, e.BadgeTexto);
        }
        // Comes last, so the bar lies over the other parts of its element.
        if (e.BarraVisible) p.fillRect(APixeles(e.Barra), ToQColor(e.BarraColor));
    }
}
