/*
 * Draws a fixed set of icons with QPainter calls on a 24 × 24 grid and delivers them as paint
 * inside a rectangle, as images or as PNG files. TieneIcono decides whether a key has a drawing;
 * Dibujar then maps the grid onto the target square and DibujarEnGrilla picks the strokes by key.
 * Imagen runs Dibujar over a transparent image, and ExportarIconos runs Imagen twice per key,
 * enabled and greyed. The key table is the only shared data and is constant. A new icon needs both
 * an entry in that table and a branch in DibujarEnGrilla.
 */
#include "UtilVekIconos.h"

#include <QDir>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

namespace UtilVekIconos {

namespace {

// Upper case is required, because lookups convert the asked key to upper case before comparing. A
// key listed here without a branch in DibujarEnGrilla would count as having an icon and yield a
// blank one. The texts also become the file names in ExportarIconos.
const char* const kClaves[] = {"NUEVO",   "BORRAR",  "REPORTE",       "CONSULTAR", "PLANILLA",   "CANCELAR", "GRABAR",
                               "CERRAR",  "CLIENTE", "PEDIDO",        "REMITO",    "CAJERO",     "UNIDADNEGOCIO",
                               "IMPORTAR", "PROCESARIA", "PANTALLA",  "IMPRESORA", "COMPARTIR",  "AJUSTES"};

// Drawing on a 24 × 24 grid: light strokes for the dark bars, one accent colour per command.
struct Lapiz {
    // Borrowed from the caller, so a Lapiz must not outlive the painter it was made with.
    QPainter& p;
    bool on;
    QColor linea() const { return on ? QColor(236, 236, 236) : QColor(128, 128, 128); }
    // The disabled grey replaces the whole colour, alpha included: the translucent lens of
    // CONSULTAR turns into an opaque grey disc.
    QColor acento(QColor c) const { return on ? c : QColor(110, 110, 110); }
    // The width is in grid units and grows with the painter's scale: 1.6 in a 48 pixel square
    // comes out 3.2 pixels wide. Clearing the brush makes the shapes that follow outlines only,
    // until the next relleno.
    void trazo(QColor c, double w = 1.6)
    {
        QPen pen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
    }
    // Without a pen a filled shape keeps exactly the size given, with no outline widening it.
    void relleno(QColor c)
    {
        p.setPen(Qt::NoPen);
        p.setBrush(c);
    }
};

// Leaves the outline pen set and no brush, so callers choose their own trazo or relleno before
// drawing on the sheet.
void Documento(Lapiz& l)
{
    QPainterPath d;
    d.moveTo(5, 2.5);
    d.lineTo(14, 2.5);
    d.lineTo(19, 7.5);
    d.lineTo(19, 21.5);
    d.lineTo(5, 21.5);
    d.closeSubpath();
    l.trazo(l.linea());
    l.p.drawPath(d);
    // The outline cuts the corner diagonally; these two segments close the triangle that reads as
    // the folded corner.
    l.p.drawPolyline(QPolygonF({{14, 2.5}, {14, 7.5}, {19, 7.5}}));
}

// Expects k already trimmed and in upper case, and a painter already scaled to the grid. Shapes
// are painted back to front, so the order within a branch decides what covers what. The pen and
// brush are left changed; Dibujar restores them.
void DibujarEnGrilla(QPainter& p, const QString& k, bool on)
{
    Lapiz l{p, on};
    const QColor verde = l.acento(QColor(86, 196, 110));
    const QColor rojo = l.acento(QColor(232, 86, 86));
    const QColor azul = l.acento(QColor(88, 166, 240));
    const QColor ambar = l.acento(QColor(240, 178, 60));
    const QColor violeta = l.acento(QColor(176, 130, 240));

    if (k == "NUEVO") {
        Documento(l);
        l.relleno(verde);
        p.drawEllipse(QPointF(17, 17), 5.2, 5.2);
        // The plus stays white in the disabled look too, where it stands on a grey disc.
        l.trazo(Qt::white, 1.8);
        p.drawLine(QPointF(17, 14.2), QPointF(17, 19.8));
        p.drawLine(QPointF(14.2, 17), QPointF(19.8, 17));
    } else if (k == "BORRAR") {
        l.trazo(l.linea());
        p.drawLine(QPointF(4, 6), QPointF(20, 6));
        p.drawPolyline(QPolygonF({{9, 6}, {9.5, 3}, {14.5, 3}, {15, 6}}));
        p.drawPolygon(QPolygonF({{6, 6}, {7.3, 21}, {16.7, 21}, {18, 6}}));
        l.trazo(rojo, 1.5);
        for (double x : {9.7, 12.0, 14.3}) p.drawLine(QPointF(x, 9), QPointF(x, 18));
    } else if (k == "REPORTE") {
        Documento(l);
        l.relleno(azul);
        // The three bars share one base line at y = 19: 14 + 5, 10.5 + 8.5 and 12.5 + 6.5.
        p.drawRect(QRectF(7.5, 14, 2.4, 5));
        p.drawRect(QRectF(10.8, 10.5, 2.4, 8.5));
        p.drawRect(QRectF(14.1, 12.5, 2.4, 6.5));
    } else if (k == "CONSULTAR") {
        // The lens takes two passes over the same circle, since relleno drops the pen and trazo
        // drops the brush. The tint goes first so that the ring stays crisp on top.
        l.relleno(l.acento(QColor(88, 166, 240, 90)));
        p.drawEllipse(QPointF(10, 10), 6.5, 6.5);
        l.trazo(l.linea(), 1.8);
        p.drawEllipse(QPointF(10, 10), 6.5, 6.5);
        l.trazo(azul, 3.0);
        p.drawLine(QPointF(15, 15), QPointF(20.5, 20.5));
    } else if (k == "PLANILLA") {
        // The header band is filled before the grid lines, which would otherwise be half covered
        // by it.
        l.relleno(verde);
        p.drawRect(QRectF(3, 4, 18, 4.5));
        l.trazo(l.linea(), 1.4);
        p.drawRect(QRectF(3, 4, 18, 16));
        p.drawLine(QPointF(3, 8.5), QPointF(21, 8.5));
        p.drawLine(QPointF(3, 14.25), QPointF(21, 14.25));
        p.drawLine(QPointF(9, 4), QPointF(9, 20));
        p.drawLine(QPointF(15, 4), QPointF(15, 20));
    } else if (k == "CANCELAR") {
        l.trazo(ambar, 2.2);
        p.drawEllipse(QPointF(12, 12), 8, 8);
        // The ends lie 5.6 from the centre on both axes, a distance of about 7.9, so the slash
        // meets the ring of radius 8.
        p.drawLine(QPointF(6.4, 17.6), QPointF(17.6, 6.4));
    } else if (k == "GRABAR") {
        QPainterPath d;
        d.moveTo(4, 3);
        d.lineTo(17, 3);
        d.lineTo(21, 7);
        d.lineTo(21, 21);
        d.lineTo(4, 21);
        d.closeSubpath();
        l.relleno(azul);
        p.drawPath(d);
        // The light panels go over the blue body, and the small blue slot after them, because it
        // lies inside the upper panel.
        l.relleno(on ? QColor(240, 240, 240) : QColor(150, 150, 150));
        p.drawRect(QRectF(7, 3, 9, 5.5));
        p.drawRect(QRectF(6.5, 12.5, 12, 8.5));
        l.relleno(azul);
        p.drawRect(QRectF(12.5, 4, 2.2, 3.5));
    } else if (k == "CERRAR") {
        l.trazo(l.linea(), 1.6);
        p.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 3, 3);
        l.trazo(rojo, 2.4);
        p.drawLine(QPointF(8, 8), QPointF(16, 16));
        p.drawLine(QPointF(16, 8), QPointF(8, 16));
    } else if (k == "CLIENTE") {
        l.trazo(l.linea(), 1.7);
        p.drawEllipse(QPointF(12, 8), 4, 4);
        QPainterPath d;
        d.moveTo(4, 21);
        d.cubicTo(4, 14, 20, 14, 20, 21);
        p.drawPath(d);
        l.relleno(azul);
        p.drawEllipse(QPointF(12, 8), 2, 2);
    } else if (k == "PEDIDO") {
        l.trazo(l.linea(), 1.5);
        p.drawRoundedRect(QRectF(5, 4, 14, 17.5), 1.5, 1.5);
        l.relleno(ambar);
        // Painted after the board so that the clip, from y = 2.5 to 6, hides the board's top edge
        // at y = 4.
        p.drawRoundedRect(QRectF(8.5, 2.5, 7, 3.5), 1, 1);
        l.trazo(ambar, 1.5);
        for (double y : {10.0, 13.5, 17.0}) {
            p.drawLine(QPointF(8, y), QPointF(9.5, y));
            p.drawLine(QPointF(11.5, y), QPointF(16, y));
        }
    } else if (k == "REMITO") {
        l.trazo(l.linea(), 1.5);
        p.drawRect(QRectF(2.5, 6, 11.5, 10));
        p.drawPolyline(QPolygonF({{14, 9}, {18, 9}, {21.5, 12.5}, {21.5, 16}, {14, 16}}));
        l.relleno(ambar);
        p.drawEllipse(QPointF(7, 18), 2.2, 2.2);
        p.drawEllipse(QPointF(17.5, 18), 2.2, 2.2);
    } else if (k == "CAJERO") {
        l.trazo(l.linea(), 1.5);
        p.drawRect(QRectF(2.5, 6.5, 19, 11));
        l.relleno(verde);
        p.drawEllipse(QPointF(12, 12), 3.2, 3.2);
        l.trazo(verde, 1.3);
        p.drawLine(QPointF(5, 9), QPointF(6.5, 9));
        p.drawLine(QPointF(17.5, 15), QPointF(19, 15));
    } else if (k == "UNIDADNEGOCIO") {
        l.trazo(l.linea(), 1.5);
        p.drawRect(QRectF(4, 3, 10, 18));
        p.drawRect(QRectF(14, 9, 6, 12));
        l.relleno(azul);
        for (double y : {6.0, 10.0, 14.0})
            for (double x : {6.3, 9.8}) p.drawRect(QRectF(x, y, 2, 2));
        p.drawRect(QRectF(16, 12, 2, 2));
    } else if (k == "IMPORTAR") {
        l.trazo(l.linea(), 1.6);
        p.drawPolyline(QPolygonF({{3.5, 14}, {3.5, 20.5}, {20.5, 20.5}, {20.5, 14}}));
        l.trazo(verde, 2.2);
        p.drawLine(QPointF(12, 3), QPointF(12, 15));
        p.drawPolyline(QPolygonF({{7.5, 10.5}, {12, 15}, {16.5, 10.5}}));
    } else if (k == "PROCESARIA") {
        // Each side is a curve that uses the centre as control point, which pulls it inwards into
        // a four-pointed star. With r = 8 the middle of a side lies only 2 units from the centre
        // on each axis. It fills with the current brush, so relleno must come before each change
        // of colour.
        auto estrella = [&](double cx, double cy, double r) {
            QPainterPath d;
            d.moveTo(cx, cy - r);
            d.quadTo(cx, cy, cx + r, cy);
            d.quadTo(cx, cy, cx, cy + r);
            d.quadTo(cx, cy, cx - r, cy);
            d.quadTo(cx, cy, cx, cy - r);
            p.drawPath(d);
        };
        l.relleno(violeta);
        estrella(10, 13, 8);
        l.relleno(l.linea());
        estrella(18, 6, 4);
        estrella(18.5, 18.5, 2.8);
    } else if (k == "PANTALLA") {
        l.trazo(l.linea(), 1.6);
        p.drawRoundedRect(QRectF(2.5, 4, 19, 13), 1.5, 1.5);
        p.drawLine(QPointF(12, 17), QPointF(12, 20.5));
        p.drawLine(QPointF(8, 20.5), QPointF(16, 20.5));
        l.relleno(azul);
        p.drawRect(QRectF(5, 6.5, 14, 8));
    } else if (k == "IMPRESORA") {
        l.trazo(l.linea(), 1.5);
        p.drawRect(QRectF(7, 3, 10, 5));
        p.drawRoundedRect(QRectF(3, 8, 18, 9), 1.5, 1.5);
        // The sheet is filled over the lower edge of the printer body, so that it seems to come
        // out of it; its text lines have to follow.
        l.relleno(on ? QColor(240, 240, 240) : QColor(150, 150, 150));
        p.drawRect(QRectF(7, 14, 10, 7));
        l.trazo(azul, 1.2);
        p.drawLine(QPointF(9, 16.5), QPointF(15, 16.5));
        p.drawLine(QPointF(9, 18.8), QPointF(13.5, 18.8));
        l.relleno(verde);
        p.drawEllipse(QPointF(18, 10.8), 1, 1);
    } else if (k == "COMPARTIR") {
        l.trazo(l.linea(), 1.6);
        // The links are drawn first and the discs then cover their ends.
        p.drawLine(QPointF(7, 12), QPointF(17, 6));
        p.drawLine(QPointF(7, 12), QPointF(17, 18));
        l.relleno(azul);
        p.drawEllipse(QPointF(6, 12), 3, 3);
        p.drawEllipse(QPointF(18, 5.5), 3, 3);
        p.drawEllipse(QPointF(18, 18.5), 3, 3);
    } else if (k == "AJUSTES") {
        QPolygonF rueda;
        const int dientes = 8;
        // Each tooth takes four points, two at radius 9.0 and two at 6.8, giving 32 points 11.25
        // degrees apart. The cast to double matters: an integer division would make every angle 0.
        // The added M_PI / 32 turns the wheel by half a step, 5.625 degrees.
        for (int i = 0; i < dientes * 4; ++i) {
            const double a = (i / double(dientes * 4)) * 2 * M_PI;
            const double r = (i % 4 < 2) ? 9.0 : 6.8;
            rueda << QPointF(12 + r * std::cos(a + M_PI / 32), 12 + r * std::sin(a + M_PI / 32));
        }
        l.relleno(l.linea());
        p.drawPolygon(rueda);
        // The hub is a dark disc painted on the wheel, not a hole, so the background does not show
        // through it.
        l.relleno(on ? QColor(60, 60, 60) : QColor(40, 40, 40));
        p.drawEllipse(QPointF(12, 12), 3.2, 3.2);
    }
}

} // namespace

bool TieneIcono(const QString& clave)
{
    const QString k = clave.trimmed().toUpper();
    for (const char* c : kClaves)
        if (k == QLatin1String(c)) return true;
    return false;
}

void Dibujar(QPainter& p, const QRectF& r, const QString& clave, bool habilitado)
{
    // DibujarEnGrilla compares exactly, so the key is normalised here: " nuevo " arrives there as
    // "NUEVO".
    const QString k = clave.trimmed().toUpper();
    if (!TieneIcono(k)) return;
    // The shorter side sets the square: a 40 × 30 rectangle gets a 30 × 30 icon, 5 in from the
    // left.
    const double lado = std::min(r.width(), r.height());
    // A side of zero would collapse the scale and a negative one would mirror the drawing.
    if (lado <= 0) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    // The shift has to come before the scale, as it is in the caller's units; after it, it would
    // be multiplied by lado / 24. For a 42 pixel square that factor is 1.75.
    p.translate(r.center().x() - lado / 2, r.center().y() - lado / 2);
    p.scale(lado / 24.0, lado / 24.0);
    DibujarEnGrilla(p, k, habilitado);
    p.restore();
}

QImage Imagen(const QString& clave, int px, bool habilitado)
{
    if (px < 1 || !TieneIcono(clave)) return QImage();
    QImage img(px, px, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be cleared before anything is painted on it.
    img.fill(Qt::transparent);
    QPainter p(&img);
    Dibujar(p, QRectF(0, 0, px, px), clave, habilitado);
    // Ends painting before the image is handed over, so that no painter is still active on it.
    p.end();
    return img;
}

int ExportarIconos(const QString& carpeta, int px)
{
    // Succeeds when the folder already exists. A result of 0 can mean that the folder could not be
    // made or that no image was saved.
    if (!QDir().mkpath(carpeta)) return 0;
    int n = 0;
    const QString dir = QDir(carpeta).absolutePath() + QLatin1Char('/');
    for (const char* c : kClaves) {
        const QString k = QLatin1String(c);
        // Only successful saves count, so a full run gives 38, two for each of the 19 keys. With
        // px below 1 the images are null, their saves fail and the result is 0.
        if (Imagen(k, px, true).save(dir + k + QStringLiteral(".png"))) ++n;
        if (Imagen(k, px, false).save(dir + k + QStringLiteral("_dis.png"))) ++n;
    }
    return n;
}

} // namespace UtilVekIconos
