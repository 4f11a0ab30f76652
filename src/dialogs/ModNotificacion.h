#pragma once

#include <QRect>
#include <QSize>

#include <optional>

class QWidget;

// The translucent notice shown in the screen corner beside the task bar, on top without taking
// the focus, that shrinks away towards the bar when it is closed.
namespace ModNotificacion {

enum class Anclaje { Ninguno, Abajo, Derecha, Izquierda, Arriba };

// The task bar as the window system gives it, in pixels.
struct BarraTareas {
    bool Existe = false;     // a task bar was found
    bool RectLeido = false;  // its rectangle could be read
    QRect Rect;              // left, top, right, bottom in pixels (right/bottom exclusive as the platform gives them)
};

struct Ubicacion {
    Anclaje Dock = Anclaje::Ninguno;
    int Offset = 0;          // twips
    bool Mover = false;      // the form is placed (false: it stays where it is)
    int Left = 0, Top = 0;   // twips
    bool Redimensionar = false;
};

// Where the notice goes for a task bar, a screen and a form size (all sizes in twips but the bar's).
Ubicacion CalculaUbicacion(const BarraTareas& barra, const QSize& pantallaTwips, const QSize& formTwips);

// The bar of the primary screen: the strip its available area leaves out; none when it leaves none.
BarraTareas BuscaBarraTareas();
// Replaces what BuscaBarraTareas finds (tests); nullopt goes back to the screen.
void SetBarraTareas(std::optional<BarraTareas> barra);

// Cerrar 0 shows the form, anything else closes it. Returns the animation steps taken.
int MuestraNotificacion(QWidget* Formulario, int Cerrar, int Opacidad, int Paso, int Ancho, int Alto);

} // namespace ModNotificacion
