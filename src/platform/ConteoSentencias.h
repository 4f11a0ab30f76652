#pragma once

#include <QString>

#include <atomic>
#include <functional>
#include <memory>

// The statements the program sends to each database, counted by the providers: on a server every
// one is a round trip, so that what a piece of work costs over a network is how many it sends.
// Every connection to one database (the main one, each point of sale) adds to that database's
// count; each connection also keeps its own (DbProvider::sentenciasEnviadas).
namespace ConteoSentencias {

// The count of one database, shared by the connections that reach it.
struct Contador {
    explicit Contador(QString b) : base(std::move(b)) {}
    const QString base;
    std::atomic<quint64> enviadas{0};
};

// The form under which a database is counted: a file by its absolute clean path; a server's
// database as "odbc:<server>/<database>", an in-memory one as given.
QString Clave(const QString& base);

// The count of a database (made on first use; it lives as long as the program).
std::shared_ptr<Contador> Para(const QString& base);

// Statements sent to the database since the program started or the last Reinicia.
quint64 De(const QString& base);
// Every count back to 0.
void Reinicia();

// Called with the database's key for every statement sent, on the thread that sends it, before
// the statement goes: a benchmark's model of the network (a delay per statement). Set it while no
// statement is under way; returns the one before.
using Observador = std::function<void(const QString& base)>;
Observador SetObservador(Observador observador);

// One statement sent to the database (the providers call it).
void Enviada(Contador& contador);

} // namespace ConteoSentencias
