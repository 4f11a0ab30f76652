#include "TurnoArchivo.h"

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace TurnoArchivo {

namespace {

// Per file of the process: the threads whose short writes have or wait for a turn, and those
// whose write transactions are open (one entry per turn or transaction).
struct EnArchivo {
    std::vector<std::thread::id> turnos;
    std::vector<std::thread::id> transacciones;
};

struct Registro {
    std::mutex m;
    std::condition_variable cambio;
    std::map<std::pair<std::uint64_t, std::uint64_t>, EnArchivo> archivos;
};

// Never destroyed: a connection closed while the process ends (a static one among them) may still
// end its transaction here.
Registro& registro()
{
    static Registro* r = new Registro;
    return *r;
}

std::pair<std::uint64_t, std::uint64_t> claveDe(const IdentidadArchivo& a)
{
    return {a.dispositivo, a.nodo};
}

bool deOtroHilo(const std::vector<std::thread::id>& hilos, std::thread::id propio)
{
    return std::any_of(hilos.begin(), hilos.end(), [propio](std::thread::id h) { return h != propio; });
}

// Takes one entry of the thread out, and the file's record with its last entry.
void quita(Registro& r, const std::pair<std::uint64_t, std::uint64_t>& clave, bool turno, std::thread::id hilo)
{
    const auto it = r.archivos.find(clave);
    if (it == r.archivos.end()) return;
    std::vector<std::thread::id>& l = turno ? it->second.turnos : it->second.transacciones;
    const auto h = std::find(l.begin(), l.end(), hilo);
    if (h != l.end()) l.erase(h);
    if (it->second.turnos.empty() && it->second.transacciones.empty()) r.archivos.erase(it);
}

} // namespace

Turno::Turno(const IdentidadArchivo& archivo, milliseconds espera)
    : m_archivo(archivo), m_hilo(std::this_thread::get_id())
{
    if (!m_archivo.existe) return;
    Registro& r = registro();
    std::unique_lock<std::mutex> l(r.m);
    // Counted at once: a transaction another thread begins from now on waits for this turn. The
    // file's record holds this turn, so it stays while the turn waits.
    EnArchivo& a = r.archivos[claveDe(m_archivo)];
    a.turnos.push_back(m_hilo);
    m_libre = r.cambio.wait_for(l, espera, [&] { return !deOtroHilo(a.transacciones, m_hilo); });
}

Turno::~Turno()
{
    if (!m_archivo.existe) return;
    Registro& r = registro();
    {
        const std::lock_guard<std::mutex> l(r.m);
        quita(r, claveDe(m_archivo), true, m_hilo);
    }
    r.cambio.notify_all();
}

bool OtroEscribe(const IdentidadArchivo& archivo)
{
    if (!archivo.existe) return false;
    Registro& r = registro();
    const std::lock_guard<std::mutex> l(r.m);
    const auto it = r.archivos.find(claveDe(archivo));
    return it != r.archivos.end() && deOtroHilo(it->second.transacciones, std::this_thread::get_id());
}

void Transaccion::empieza(const IdentidadArchivo& archivo, milliseconds espera)
{
    if (m_abierta || !archivo.existe) return;
    Registro& r = registro();
    const std::thread::id propio = std::this_thread::get_id();
    const auto clave = claveDe(archivo);
    std::unique_lock<std::mutex> l(r.m);
    // Past the wait it begins anyway: the engine's lock still keeps the writes apart. The file's
    // record may go and come back meanwhile: it is looked up at each wake.
    r.cambio.wait_for(l, espera, [&] {
        const auto it = r.archivos.find(clave);
        return it == r.archivos.end() || !deOtroHilo(it->second.turnos, propio);
    });
    r.archivos[clave].transacciones.push_back(propio);
    m_archivo = archivo;
    m_hilo = propio;
    m_abierta = true;
}

void Transaccion::termina()
{
    if (!m_abierta) return;
    m_abierta = false;
    Registro& r = registro();
    {
        const std::lock_guard<std::mutex> l(r.m);
        quita(r, claveDe(m_archivo), false, m_hilo);
    }
    r.cambio.notify_all();
}

} // namespace TurnoArchivo
