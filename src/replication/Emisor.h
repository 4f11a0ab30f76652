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
// running makes it go round once more. Window events run between targets (never inside a
// target's transaction); batches show their progress only `conEventos`: a send that follows a
// commit runs inside the action that committed, whose window keeps the focus.
void Envia(const Destinos::Todos* leidos = nullptr, bool conEventos = true);
bool Enviando();

// What each target still lacks: its name as the operator reads it and the changes pending,
// as the last send left it; empty when nothing is pending.
QList<QPair<QString, int>> Faltantes();
// Told after every send with what each target still lacks.
void SetAlCambiarPendientes(std::function<void(const QList<QPair<QString, int>>&)> f);

// The send on an interval while the program runs (milliseconds; 0 stops it).
void EnviaCada(int milisegundos);

void Reset();

} // namespace ModGruposEmp::Emisor
