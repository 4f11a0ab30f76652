#pragma once

// Window events handled in the middle of long work (a query, a replication, a connection), so
// that the windows stay drawn and answer.
namespace Eventos {

// Handles the pending events now.
void Procesa();
// Handles the pending events when the last time is long enough ago to be seen: the work of a
// single edit, which runs many statements, draws the windows once instead of after each of them.
void ProcesaEspaciado();
// Whether a spaced call would handle the events now: what only the next drawing shows (a progress
// bar) is made when it will be drawn.
bool Toca();
// The events were handled just now, by the event loop that called the running handler: the
// spaced calls count their spacing from here.
void Atendidos();
// Tests: the next spaced call handles the events whatever the time.
void ReiniciaEspaciado();
// Tests: every spaced call handles the events, as on a machine so slow that each statement takes
// longer than the spacing (true), or spaced again (false).
void EspaciadoSiempre(bool si);

} // namespace Eventos
