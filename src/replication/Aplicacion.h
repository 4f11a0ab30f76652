#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <functional>

#include "Diario.h"

class DB_Dll;
class ProgramError;

// What a target does with the journal entries delivered to it: in one transaction there, it
// applies each entry it has not applied yet and records the last one (AUX_REPLICACION_APLICADA,
// by the main database's identity), so that an entry delivered twice lands once.
namespace ModGruposEmp::Aplicacion {

struct Resultado {
    bool ok = false;
    // A refusal that can pass (locked, full, read-only, unreachable, a time-out, a file replaced):
    // nothing landed and every entry stays pending. Otherwise the entry at `indice` was refused by
    // the target itself and nothing landed either.
    bool pasajero = false;
    int indice = -1;
    long nativo = 0;
    QString descripcion;
    QString sentencia;
    bool desaparecido = false; // the target's file was deleted or replaced
    // The link to the target was found lost (a state of class 08, the connection closed): nothing
    // of the delivery's transaction stays there, unless its commit landed before the loss (then
    // the record of applied entries, written in that commit, tells so at the next delivery).
    bool perdida = false;
    // Changes the target could not be sent (what, why), for the sender to record: a delivery
    // may run on a thread of its own.
    QList<QPair<QString, QString>> noReplicables;
};

// Applies the entries (in journal order) at the target whose database is `base`.
Resultado Entrega(DB_Dll& destino, const QString& base, const QList<Diario::Entrada>& entradas, const QString& origen);

// Whether a failure at a target can pass by itself.
bool Pasajero(const ProgramError& e, const DB_Dll& destino);

// The source rows read from the main database in one round of the sender, shared by its targets.
void OlvidaFuentes();

// Whether the targets of a round may be written at once, each on a thread of its own (Entrega
// touches the main connection only to read source rows, one thread at a time): not while a
// commit hook is set, which tells of each target in turn.
bool EnParalelo();

// Called at each target just before a write is committed there (confirmado false) and just after.
using AlConfirmar = std::function<void(const QString& base, bool confirmado)>;
AlConfirmar SetAlConfirmar(AlConfirmar f);

void Reset();

} // namespace ModGruposEmp::Aplicacion
