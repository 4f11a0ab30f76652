#pragma once

class QWidget;

// Tab runs through a window as it reads: the controls of each frame top to bottom and, within a
// row, left to right; a frame's (or a tab page's) controls follow one another before the next
// control outside it. Controls whose heights overlap the first one of a row share that row.
namespace OrdenTabulacion {

// Orders the tab chain of the window's controls by where they stand now.
void Ordena(QWidget* ventana);

// Orders it each time the window is shown (its layout is then in place).
void OrdenaAlMostrar(QWidget* ventana);

} // namespace OrdenTabulacion
