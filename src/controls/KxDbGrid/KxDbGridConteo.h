#pragma once

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class QObject;
class SqliteProvider;

// The grid's row count, run on a connection and a thread of its own while the window shows the
// page: a count over a large catalogue takes several times the page's own time. Only for the
// embedded database on a file, outside a transaction of the main connection (whose uncommitted
// rows another connection would not see); otherwise the caller counts on its own connection.
class ConteoAparte {
public:
    ConteoAparte();
    ~ConteoAparte();
    ConteoAparte(const ConteoAparte&) = delete;
    ConteoAparte& operator=(const ConteoAparte&) = delete;

    // Whether the main connection allows a count apart (see above).
    static bool Posible();

    // Starts counting the rows of `filas` (a SELECT whose rows are counted; empty: `conteo`, a
    // SELECT COUNT(*), is run as it stands). When done, `alTerminar` runs on `receptor`'s thread
    // (dropped if `receptor` is gone). Returns false when it could not start: count on the main
    // connection then.
    bool Inicia(const QString& filas, const QString& conteo, QObject* receptor, std::function<void(int numero)> alTerminar);
    // Stops a running count (its result is dropped) and waits for its thread.
    void Cancela();
    // Waits for the running count; true with its total when it succeeded.
    bool Espera(long* total);
    // The number of the count started last (a finished count reports it).
    int Numero() const { return m_numero; }
    bool EnCurso() const { return m_hilo.joinable(); }

private:
    bool conecta();
    void devuelve();

    std::shared_ptr<SqliteProvider> m_cnn;
    std::thread m_hilo;
    std::atomic<bool> m_ok{false};
    std::atomic<long> m_total{0};
    std::atomic<bool> m_cancelado{false};
    int m_numero = 0;
};
