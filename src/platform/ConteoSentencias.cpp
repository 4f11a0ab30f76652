/*
 * Keeps one set of counters per database in a single registry shared by the whole program. Clave
 * turns a database name into the registry key, Para hands out the shared Contador, and the
 * providers then add to it with atomic operations and without the lock. The reading functions look
 * the key up under the lock and give 0 for a database that was not counted.
 */
#include "ConteoSentencias.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <mutex>

namespace ConteoSentencias {

namespace {

// The mutex guards the map and the replacing of the observer; the counters inside each Contador
// are atomic and need no lock.
struct Registro {
    std::mutex cerrojo;
    QHash<QString, std::shared_ptr<Contador>> porBase;
    Observador observador;
    // Lets Enviada find out without the lock whether there is an observer to call.
    std::atomic<bool> hayObservador{false};
    std::atomic<bool> enBiblioteca{false};
};

Registro& R()
{
    static Registro r;
    return r;
}

} // namespace

// Makes "ventas.db" and its absolute path share one count; symbolic links are not resolved, so a
// link counts apart from its target.
QString Clave(const QString& base)
{
    if (base.isEmpty() || base == QLatin1String(":memory:") || base.startsWith(QLatin1String("file:"))
        || base.startsWith(QLatin1String("odbc:")))
        return base;
    return QDir::cleanPath(QFileInfo(base).absoluteFilePath());
}

std::shared_ptr<Contador> Para(const QString& base)
{
    const QString clave = Clave(base);
    Registro& r = R();
    const std::lock_guard<std::mutex> g(r.cerrojo);
    std::shared_ptr<Contador>& c = r.porBase[clave];
    if (!c) c = std::make_shared<Contador>(clave);
    return c;
}

quint64 De(const QString& base)
{
    const QString clave = Clave(base);
    Registro& r = R();
    const std::lock_guard<std::mutex> g(r.cerrojo);
    // Looks up without inserting, so that asking about a database does not create its counter.
    const auto it = r.porBase.constFind(clave);
    return it == r.porBase.constEnd() ? 0 : it.value()->enviadas.load(std::memory_order_relaxed);
}

namespace {
// Runs f on the counter while the lock is held, so f must not call back into this registry.
template <class F>
auto DeContador(const QString& base, F&& f) -> decltype(f(std::declval<Contador&>()))
{
    const QString clave = Clave(base);
    Registro& r = R();
    const std::lock_guard<std::mutex> g(r.cerrojo);
    const auto it = r.porBase.constFind(clave);
    return it == r.porBase.constEnd() ? 0 : f(*it.value());
}
} // namespace

quint64 EnBiblioteca(const QString& base)
{
    return DeContador(base, [](Contador& c) { return c.enBiblioteca.load(std::memory_order_relaxed); });
}

qint64 RetencionMaxima(const QString& base)
{
    return DeContador(base, [](Contador& c) { return c.retencionMaximaNs.load(std::memory_order_relaxed); });
}

quint64 Bytes(const QString& base)
{
    return DeContador(base, [](Contador& c) { return c.bytes.load(std::memory_order_relaxed); });
}

void SetEnBiblioteca(bool si) { R().enBiblioteca.store(si, std::memory_order_relaxed); }

bool EnBibliotecaActivo() { return R().enBiblioteca.load(std::memory_order_relaxed); }

void Reinicia()
{
    Registro& r = R();
    const std::lock_guard<std::mutex> g(r.cerrojo);
    // Zeroes the counters in place: connections hold pointers to them, and emptying the map would
    // leave those adding to counters nobody reads.
    for (const auto& c : std::as_const(r.porBase)) {
        c->enviadas.store(0, std::memory_order_relaxed);
        c->enBiblioteca.store(0, std::memory_order_relaxed);
        c->retencionMaximaNs.store(0, std::memory_order_relaxed);
        c->bytes.store(0, std::memory_order_relaxed);
    }
}

Observador SetObservador(Observador observador)
{
    Registro& r = R();
    const std::lock_guard<std::mutex> g(r.cerrojo);
    Observador antes = std::exchange(r.observador, std::move(observador));
    // Stored after the function itself, with release order, so that a thread that sees true in
    // Enviada also sees the observer.
    r.hayObservador.store(bool(r.observador), std::memory_order_release);
    return antes;
}

void Enviada(Contador& contador)
{
    contador.enviadas.fetch_add(1, std::memory_order_relaxed);
    Registro& r = R();
    if (r.hayObservador.load(std::memory_order_acquire)) r.observador(contador.base);
}

void EjecutadaEnBiblioteca(Contador& contador) { contador.enBiblioteca.fetch_add(1, std::memory_order_relaxed); }

void Retuvo(Contador& contador, qint64 ns)
{
    qint64 antes = contador.retencionMaximaNs.load(std::memory_order_relaxed);
    // Raises the maximum without a lock. A failed exchange reloads antes, so if 5 is stored and
    // two threads bring 8 and 6, the 6 gives up once it sees the 8.
    while (ns > antes && !contador.retencionMaximaNs.compare_exchange_weak(antes, ns, std::memory_order_relaxed)) {
    }
}

void BytesEnviados(Contador& contador, quint64 n) { contador.bytes.fetch_add(n, std::memory_order_relaxed); }

} // namespace ConteoSentencias
