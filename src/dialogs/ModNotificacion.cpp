/*
 * Slides a notice in or out beside the task bar. MuestraNotificacion gets the bar from
 * BuscaBarraTareas, lets CalculaUbicacion turn its rectangle into a docking side and a position,
 * then grows or shrinks the window in a blocking loop that keeps events running. Bar rectangles
 * are in pixels; sizes and positions stay in twips until they are applied to the window.
 */
#include "ModNotificacion.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "ExtForm.h"

namespace ModNotificacion {

namespace {
std::optional<BarraTareas> g_barraFija;

// Platform rectangles: right and bottom one past the last pixel.
int Derecho(const QRect& r) { return r.x() + r.width(); }
} // namespace

void SetBarraTareas(std::optional<BarraTareas> barra) { g_barraFija = std::move(barra); }

BarraTareas BuscaBarraTareas()
{
    // A fixed bar is returned as it stands, even one that says no bar exists.
    if (g_barraFija)
        return *g_barraFija;
    BarraTareas b;
    QScreen* s = QGuiApplication::primaryScreen();
    if (!s)
        return b;
    const QRect g = s->geometry(), a = s->availableGeometry();
    if (g == a)
        return b;
    b.Existe = true;
    b.RectLeido = true;
    // QRect::bottom() is inclusive: on a screen starting at 0 with 1080 rows, 1040 of them
    // available, the bottoms are 1079 and 1039, so the strip starts at y 1040 and is 40 high. The
    // first side that differs is taken.
    if (a.bottom() < g.bottom())
        b.Rect = QRect(g.left(), a.bottom() + 1, g.width(), g.bottom() - a.bottom());
    else if (a.top() > g.top())
        b.Rect = QRect(g.left(), g.top(), g.width(), a.top() - g.top());
    else if (a.left() > g.left())
        b.Rect = QRect(g.left(), g.top(), a.left() - g.left(), g.height());
    else
        b.Rect = QRect(a.right() + 1, g.top(), g.right() - a.right(), g.height());
    return b;
}

Ubicacion CalculaUbicacion(const BarraTareas& barra, const QSize& pantalla, const QSize& form)
{
    Ubicacion u;
    // No bar means the bottom right corner with offset 0. A bar whose rectangle was not read
    // leaves Ninguno, and the form is not moved.
    if (!barra.Existe) {
        u.Dock = Anclaje::Abajo;
    } else {
        u.Redimensionar = true;
        if (barra.RectLeido) {
            const QRect& r = barra.Rect;
            const int izq = r.x(), arriba = r.y(), der = Derecho(r);
            u.Offset = r.height() * TwipsPorPixel;
            if (izq <= 0 && arriba > 0)
                u.Dock = Anclaje::Abajo;
            else if (izq > 0 && arriba <= 0) {
                u.Dock = Anclaje::Derecha;
                u.Offset = r.width() * TwipsPorPixel;
            } else if (izq <= 0 && arriba <= 0 && der < 600) {
                // Left and top bars both start at the origin, so the right edge tells them apart:
                // 60 is a left bar, 1920 a top one.
                u.Dock = Anclaje::Izquierda;
                u.Offset = der * TwipsPorPixel;
            } else if (izq <= 0 && arriba <= 0 && der > 600)
                u.Dock = Anclaje::Arriba;
        }
    }
    const int W = pantalla.width(), H = pantalla.height(), w = form.width(), h = form.height();
    u.Mover = u.Dock != Anclaje::Ninguno;
    switch (u.Dock) {
    case Anclaje::Abajo: u.Left = W - w; u.Top = H - h - u.Offset; break;
    case Anclaje::Derecha: u.Left = W - w - u.Offset; u.Top = H - h; break;
    case Anclaje::Izquierda: u.Left = u.Offset; u.Top = H - h; break;
    case Anclaje::Arriba: u.Left = W - w; u.Top = u.Offset; break;
    case Anclaje::Ninguno: break;
    }
    return u;
}

int MuestraNotificacion(QWidget* Formulario, int Cerrar, int Opacidad, int Paso, int Ancho, int Alto)
{
    if (!Formulario)
        return 0;
    QScreen* s = QGuiApplication::primaryScreen();
    const QSize pantalla = s ? s->geometry().size() * TwipsPorPixel : QSize();
    const BarraTareas barra = BuscaBarraTareas();
    // Sizes and places are kept in twips: a step of a few twips is less than a pixel.
    int izq = PixelesATwips(Formulario->x()), arriba = PixelesATwips(Formulario->y());
    int ancho = PixelesATwips(Formulario->width()), alto = PixelesATwips(Formulario->height());
    if (barra.Existe) {
        ancho = Ancho;
        alto = Alto;
    }
    const Ubicacion u = CalculaUbicacion(barra, pantalla, QSize(ancho, alto));
    // Captures by reference, so each call applies the values as they are at that moment.
    const auto aplica = [&] {
        // Left and Top place the outer window, as the platform's form position does.
        Formulario->move(TwipsAPixeles(izq), TwipsAPixeles(arriba));
        Formulario->resize(TwipsAPixeles(ancho), qMax(1, TwipsAPixeles(alto)));
    };
    aplica();
    Formulario->setWindowOpacity(qBound(0, Opacidad, 255) / 255.0);

    int pasos = 0;
    if (Cerrar != 0) {
        // The top moves down by what the height loses, so the bottom edge stays put; with a bar at
        // the top, the top edge does. From 1500 in steps of 20 it ends at 500 after 50 steps. The
        // cap of 1001 ends the loop when Paso is 0 or negative.
        while (pasos < 1001 && alto >= 520) {
            QCoreApplication::processEvents();
            alto -= Paso;
            if (u.Dock != Anclaje::Arriba)
                arriba += Paso;
            aplica();
            ++pasos;
        }
        Formulario->hide();
        Formulario->close();
        return pasos;
    }
    if (u.Mover) {
        izq = u.Left;
        arriba = u.Top;
        aplica();
    }
    // On top of every window, without taking the focus.
    Formulario->setAttribute(Qt::WA_ShowWithoutActivating);
    // setWindowFlags hides a window that is already visible, so placing it again and calling
    // show() must come afterwards.
    Formulario->setWindowFlags(Formulario->windowFlags() | Qt::Tool | Qt::WindowStaysOnTopHint
                               | Qt::WindowDoesNotAcceptFocus);
    aplica();
    Formulario->show();
    while (pasos < 1001 && alto <= 1515) {
        QCoreApplication::processEvents();
        alto += Paso;
        if (u.Dock != Anclaje::Arriba)
            arriba -= Paso;
        aplica();
        ++pasos;
    }
    return pasos;
}

} // namespace ModNotificacion
