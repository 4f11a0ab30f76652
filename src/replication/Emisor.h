#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <functional>

namespace ModGruposEmp::Destinos {
struct Todos;
}

// The sender: after a commit that wrote journal entries, at the start and on an interval, it
// delivers to each target what the journal holds for it, in order, and takes from the journal
// what the target acknowledged. A target that cannot take it now (locked, full, unreachable, a
// time-out) keeps it pending and is told about once while it stays so; one that refuses an entry
// itself has its queue stopped at that entry, which is kept and told about once.
namespace ModGruposEmp::Emisor {

// Sends what is pending. `leidos`: the targets as the caller read them a moment ago, when it did.
// Sends nothing while the main connection holds a transaction; a call made while a send is
// running makes it go round once more. The send runs on the sender's own thread, with its own
// connections to the main database and to the targets, and the caller goes on at once: what it
// tells or records reaches the window's thread in order, outside any write transaction there.
// Where no second connection reaches the main database (one held in memory, or one the thread
// could not open) it runs on the caller's thread: window events between targets (never inside a
// target's transaction), batches showing their progress only `conEventos`.
void Envia(const Destinos::Todos* leidos = nullptr, bool conEventos = true);
bool Enviando();

// Waits until the sender has nothing asked of it and has told what it had to (what waits for a
// write transaction of the window's thread to end stays waiting).
void Espera();
// Stops the sender's thread after its round in course, with what it had left to tell.
void Termina();

// What each target still lacks: its name as the operator reads it and the changes pending,
// as the last send left it; empty when nothing is pending.
QList<QPair<QString, int>> Faltantes();
// Told after every send with what each target still lacks.
void SetAlCambiarPendientes(std::function<void(const QList<QPair<QString, int>>&)> f);

// The send on an interval while the program runs (milliseconds; 0 stops it).
void EnviaCada(int milisegundos);

void Reset();

} // namespace ModGruposEmp::Emisor
