#pragma once

#include <Qt>

class QKeyEvent;

// Key codes and shift states as the program's key handlers test them (13 Enter, 27 Esc,
// 33/34 page up/down, 37-40 arrows, 46 Delete, 112-123 F1-F12 ...; shift 1, ctrl 2, alt 4).
namespace KxTeclas {

int CodigoTecla(const QKeyEvent* e);   // 0 for a key without a code
int EstadoShift(Qt::KeyboardModifiers m);
// The character code of a typed key (13 Enter, 8 Backspace, 27 Esc ...); 0 when the key types nothing.
int CodigoCaracter(const QKeyEvent* e);
// The Qt key for a code, for keystrokes sent to a control (Qt::Key_unknown when none).
int TeclaQt(int codigo);

} // namespace KxTeclas
