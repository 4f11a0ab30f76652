#pragma once

#include <chrono>
#include <thread>

#include "IdentidadArchivo.h"

// Turns among this process's writers to one database file. The engine's own lock is polled by a
// waiting writer in growing sleeps (up to 100 ms), so a short write that waits behind a run of
// back-to-back write transactions of another thread finds the file free only when the run ends:
// each transaction begins the moment the one before committed. A writer of that kind (the
// sender's acknowledgement) asks for a turn instead: it waits for the write transactions other
// threads of the process hold on the file to end, and the next one another thread begins waits
// for it. Every wait is bounded; connections of other processes meet the engine's lock as before.
namespace TurnoArchivo {

using std::chrono::milliseconds;

// How long a short write waits for the other threads' transactions, and how long a transaction
// waits for a short write's turn.
inline constexpr milliseconds kEsperaTurno{2000};
inline constexpr milliseconds kEsperaTransaccion{500};

// A short write's turn on the file, from its construction (which waits, at most `espera`, for the
// write transactions other threads of the process hold there to end) until its end. A file that
// is not there (a database held in memory) has no turns: nothing waits.
class Turno {
public:
    explicit Turno(const IdentidadArchivo& archivo, milliseconds espera = kEsperaTurno);
    ~Turno();
    Turno(const Turno&) = delete;
    Turno& operator=(const Turno&) = delete;
    // False where the other threads' transactions had not ended within the wait (the write then
    // meets the engine's lock as it would have without a turn).
    bool libre() const { return m_libre; }

private:
    IdentidadArchivo m_archivo;
    std::thread::id m_hilo;
    bool m_libre = true;
};

// Whether another thread of the process holds a write transaction on the file now.
bool OtroEscribe(const IdentidadArchivo& archivo);

// A write transaction of one connection, as the turns see it: it begins once no other thread's
// short write has or waits for its turn on the file (at most `espera`), and is counted until it
// ends. Begun and ended on the connection's own thread.
class Transaccion {
public:
    Transaccion() = default;
    ~Transaccion() { termina(); }
    Transaccion(const Transaccion&) = delete;
    Transaccion& operator=(const Transaccion&) = delete;
    void empieza(const IdentidadArchivo& archivo, milliseconds espera = kEsperaTransaccion);
    // Nothing where it was not begun.
    void termina();

private:
    IdentidadArchivo m_archivo;
    std::thread::id m_hilo;
    bool m_abierta = false;
};

} // namespace TurnoArchivo
