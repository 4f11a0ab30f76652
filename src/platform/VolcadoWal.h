#pragma once

#include <QString>

// The checkpoints of this process's databases kept in WAL mode, off the threads that write them.
// A connection's commit hands the engine's passive checkpoint (once the log holds a thousand pages)
// to a thread of the file's own, which opens a connection of its own for it and closes it after;
// the writer goes on with its next transaction meanwhile. A checkpoint only copies pages already
// synced in the log into the file: every commit is as durable as before. Where the file's thread
// falls far behind, the writer checkpoints itself, as the engine would.
namespace VolcadoWal {

// The pages in the log past which a commit asks for a checkpoint, and past which the writer runs
// it itself.
inline constexpr int kPaginas = 1000;
inline constexpr int kPaginasEnLinea = 16 * kPaginas;

// Asks for a passive checkpoint of the file (the engine's base path: `ruta` is the file's own name
// as the engine opened it). False where none can run apart (no thread could be started): the
// caller then checkpoints itself.
bool Pide(const QString& ruta);

// Returns once no checkpoint of the file is asked for or running: a connection about to close
// leaves the log to the engine's own close, as it would without the file's thread.
void Espera(const QString& ruta);

} // namespace VolcadoWal
