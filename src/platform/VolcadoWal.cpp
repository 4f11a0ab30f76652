#include "VolcadoWal.h"

#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

namespace VolcadoWal {

namespace {

// How long a file's thread waits for the next request before it ends.
constexpr std::chrono::seconds kOcioso{2};

struct EnArchivo {
    bool pedido = false;
    bool corriendo = false;
    // The file's thread is there (waiting or checkpointing).
    bool hilo = false;
};

struct Registro {
    std::mutex m;
    std::condition_variable cambio;
    std::map<std::string, EnArchivo> archivos;
};

// Never destroyed: a connection closed while the process ends may still ask here, and a file's
// thread may still be waiting.
Registro& registro()
{
    static Registro* r = new Registro;
    return *r;
}

// The engine's passive checkpoint, through a connection of its own that is closed after it: the
// file's other connections never find one more of them open once they closed theirs. Nothing is
// created where the file is gone.
void Volca(const std::string& ruta)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(ruta.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 100);
        // Reading the header opens the log, which the checkpoint needs (the catalogue is not read).
        if (sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr) == SQLITE_OK)
            sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }
    sqlite3_close_v2(db);
}

void Hilo(std::string ruta)
{
    Registro& r = registro();
    std::unique_lock<std::mutex> l(r.m);
    for (;;) {
        EnArchivo& a = r.archivos[ruta];
        if (!r.cambio.wait_for(l, kOcioso, [&] { return a.pedido; })) {
            r.archivos.erase(ruta);
            r.cambio.notify_all();
            return;
        }
        a.pedido = false;
        a.corriendo = true;
        l.unlock();
        Volca(ruta);
        l.lock();
        r.archivos[ruta].corriendo = false;
        r.cambio.notify_all();
    }
}

} // namespace

bool Pide(const QString& ruta)
{
    if (ruta.isEmpty()) return false;
    const std::string clave = ruta.toStdString();
    Registro& r = registro();
    {
        const std::lock_guard<std::mutex> l(r.m);
        EnArchivo& a = r.archivos[clave];
        a.pedido = true;
        if (!a.hilo) {
            try {
                std::thread(Hilo, clave).detach();
                a.hilo = true;
            } catch (const std::system_error&) {
                r.archivos.erase(clave);
                return false;
            }
        }
    }
    r.cambio.notify_all();
    return true;
}

void Espera(const QString& ruta)
{
    if (ruta.isEmpty()) return;
    const std::string clave = ruta.toStdString();
    Registro& r = registro();
    std::unique_lock<std::mutex> l(r.m);
    r.cambio.wait(l, [&] {
        const auto it = r.archivos.find(clave);
        return it == r.archivos.end() || (!it->second.pedido && !it->second.corriendo);
    });
}

} // namespace VolcadoWal
