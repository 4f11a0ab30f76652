#include "ConteoSentencias.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <mutex>

namespace ConteoSentencias {

namespace {

struct Registro {
    std::mutex cerrojo;
    QHash<QString, std::shared_ptr<Contador>> porBase;
    Observador observador;
    std::atomic<bool> hayObservador{false};
};

Registro& R()
{
    static Registro r;
    return r;
}

} // namespace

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
    const auto it = r.porBase.constFind(clave);
    return it == r.porBase.constEnd() ? 0 : it.value()->enviadas.load(std::memory_order_relaxed);
}

void Reinicia()
{
    Registro& r = R();
    const std::lock_guard<std::mutex> g(r.cerrojo);
    for (const auto& c : std::as_const(r.porBase)) c->enviadas.store(0, std::memory_order_relaxed);
}

Observador SetObservador(Observador observador)
{
    Registro& r = R();
    const std::lock_guard<std::mutex> g(r.cerrojo);
    Observador antes = std::exchange(r.observador, std::move(observador));
    r.hayObservador.store(bool(r.observador), std::memory_order_release);
    return antes;
}

void Enviada(Contador& contador)
{
    contador.enviadas.fetch_add(1, std::memory_order_relaxed);
    Registro& r = R();
    if (r.hayObservador.load(std::memory_order_acquire)) r.observador(contador.base);
}

} // namespace ConteoSentencias
