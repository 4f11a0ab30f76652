/*
 * Translates between Qt key events and numeric key codes. CodigoTecla and TeclaQt work out digits,
 * letters and F1 to F12 by offset and share one constant table for the rest. CodigoCaracter reads
 * the event's text instead of its key, so one press can give two numbers: the main period key is
 * 190 as a key and 46 as a character, while 46 as a key is Delete.
 */
#include "KxTeclas.h"

#include <QHash>
#include <QKeyEvent>

namespace KxTeclas {

namespace {
const QHash<int, int>& Tabla()
{
    static const QHash<int, int> t = {
        {Qt::Key_Backspace, 8},  {Qt::Key_Tab, 9},        {Qt::Key_Backtab, 9},    {Qt::Key_Return, 13},
        {Qt::Key_Enter, 13},     {Qt::Key_Shift, 16},     {Qt::Key_Control, 17},   {Qt::Key_Alt, 18},
        {Qt::Key_Pause, 19},     {Qt::Key_CapsLock, 20},  {Qt::Key_Escape, 27},    {Qt::Key_Space, 32},
        {Qt::Key_PageUp, 33},    {Qt::Key_PageDown, 34},  {Qt::Key_End, 35},       {Qt::Key_Home, 36},
        {Qt::Key_Left, 37},      {Qt::Key_Up, 38},        {Qt::Key_Right, 39},     {Qt::Key_Down, 40},
        {Qt::Key_Insert, 45},    {Qt::Key_Delete, 46},    {Qt::Key_NumLock, 144},  {Qt::Key_ScrollLock, 145},
        {Qt::Key_Comma, 188},    {Qt::Key_Period, 190},   {Qt::Key_Slash, 191},
    };
    return t;
}
} // namespace

int CodigoTecla(const QKeyEvent* e)
{
    const int k = e->key();
    const bool teclado = e->modifiers() & Qt::KeypadModifier;
    // Qt reports keypad digits with the same Key_0 to Key_9, so the modifier must be tested first:
    // keypad 5 gives 101, the main row's 5 gives 53. Keypad keys not listed here, such as Enter,
    // go on to the common codes below.
    if (teclado) {
        if (k >= Qt::Key_0 && k <= Qt::Key_9) return 96 + (k - Qt::Key_0);
        switch (k) {
        case Qt::Key_Asterisk: return 106;
        case Qt::Key_Plus: return 107;
        case Qt::Key_Minus: return 109;
        case Qt::Key_Period:
        case Qt::Key_Comma: return 110;
        case Qt::Key_Slash: return 111;
        default: break;
        }
    }
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return 48 + (k - Qt::Key_0);
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return 65 + (k - Qt::Key_A);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return 112 + (k - Qt::Key_F1);
    if (k == Qt::Key_Minus) return 189;
    if (k == Qt::Key_Plus) return 187;
    return Tabla().value(k, 0);
}

int EstadoShift(Qt::KeyboardModifiers m)
{
    // The bits add up: Shift with Ctrl gives 3, all three give 7.
    return ((m & Qt::ShiftModifier) ? 1 : 0) | ((m & Qt::ControlModifier) ? 2 : 0) | ((m & Qt::AltModifier) ? 4 : 0);
}

int CodigoCaracter(const QKeyEvent* e)
{
    const QString t = e->text();
    if (t.isEmpty()) {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return 13;
        return 0;
    }
    const int c = t.at(0).unicode();
    if (c == 127) return 0; // Delete types nothing
    // Ctrl with a letter is the control character it stands for (Ctrl+V 22, a paste), never the
    // letter: a filter of typed characters must not take it for one.
    if ((e->modifiers() & Qt::ControlModifier) && !(e->modifiers() & Qt::AltModifier) && c < 128 && QChar(c).isLetter())
        return QChar(c).toUpper().unicode() - 64;
    return c;
}

int TeclaQt(int codigo)
{
    if (codigo >= 48 && codigo <= 57) return Qt::Key_0 + (codigo - 48);
    if (codigo >= 65 && codigo <= 90) return Qt::Key_A + (codigo - 65);
    if (codigo >= 112 && codigo <= 123) return Qt::Key_F1 + (codigo - 112);
    // Two keys share 9 and two share 13, and QHash has no fixed order; leaving out Backtab and
    // Enter makes the answer Tab and Return every time.
    for (auto it = Tabla().cbegin(); it != Tabla().cend(); ++it)
        if (it.value() == codigo && it.key() != Qt::Key_Enter && it.key() != Qt::Key_Backtab) return it.key();
    return Qt::Key_unknown;
}

} // namespace KxTeclas
