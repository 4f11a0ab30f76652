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
    // What the benchmarks read where SetEnBiblioteca is on: the statements the engine itself ran
    // on the file (a batch's each, a trigger's none), the longest any connection held a write
    // transaction open on it (from its BEGIN to the end of its COMMIT or ROLLBACK), and the bytes
    // the requests to a server carried (their text and their values).
    std::atomic<quint64> enBiblioteca{0};
    std::atomic<qint64> retencionMaximaNs{0};
    std::atomic<quint64> bytes{0};
};

// The form under which a database is counted: a file by its absolute clean path; a server's
// database as "odbc:<server>/<database>", an in-memory one as given.
QString Clave(const QString& base);

// The count of a database (made on first use; it lives as long as the program).
std::shared_ptr<Contador> Para(const QString& base);

// Statements sent to the database since the program started or the last Reinicia.
quint64 De(const QString& base);
// Since then: the statements the embedded engine ran on the file, the longest write transaction
// held on it (nanoseconds), and the bytes the requests to a server database carried. The first
// two are counted only on connections opened while SetEnBiblioteca is on (a benchmark's).
quint64 EnBiblioteca(const QString& base);
qint64 RetencionMaxima(const QString& base);
quint64 Bytes(const QString& base);
void SetEnBiblioteca(bool si);
bool EnBibliotecaActivo();
// Every count back to 0.
void Reinicia();

// Called with the database's key for every statement sent, on the thread that sends it, before
// the statement goes: a benchmark's model of the network (a delay per statement). Set it while no
// statement is under way; returns the one before.
using Observador = std::function<void(const QString& base)>;
Observador SetObservador(Observador observador);

// One statement sent to the database (the providers call it).
void Enviada(Contador& contador);
// What the providers add where SetEnBiblioteca is on.
void EjecutadaEnBiblioteca(Contador& contador);
void Retuvo(Contador& contador, qint64 ns);
void BytesEnviados(Contador& contador, quint64 n);

} // namespace ConteoSentencias
