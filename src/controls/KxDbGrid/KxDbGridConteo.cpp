#include "KxDbGridConteo.h"

#include <QMetaObject>
#include <QObject>

#include <sqlite3.h>

#include <vector>

#include "DB_Dll.h"
#include "ModGlobal.h"
#include "ProgramError.h"
#include "SqliteProvider.h"
#include "TSqlTranslator.h"

namespace {

// The main connection's file, when it is the embedded database on a file of its own.
QString ArchivoPrincipal()
{
    const DB_Dll& db = ModGlobal::gDB();
    auto* s = dynamic_cast<SqliteProvider*>(db.gCnn.get());
    // Open writes (a transaction or a savepoint) would not be seen from another connection.
    if (!s || !s->isOpen() || sqlite3_get_autocommit(s->handle()) == 0) return QString();
    const QString ruta = s->databaseName();
    if (ruta.isEmpty() || ruta == QLatin1String(":memory:") || ruta.startsWith(QLatin1String("file:"))) return QString();
    return ruta;
}

// The counting connections not in use, kept for the next count of any grid (a new connection reads
// the whole catalogue on its first statement). Touched on the window's thread only.
std::vector<std::shared_ptr<SqliteProvider>>& Libres()
{
    static std::vector<std::shared_ptr<SqliteProvider>> l;
    return l;
}

// Stops a count asked to stop: the engine calls it every few thousand steps of the statement.
int Progreso(void* cancelado)
{
    return static_cast<std::atomic<bool>*>(cancelado)->load() ? 1 : 0;
}

} // namespace

ConteoAparte::ConteoAparte() = default;

ConteoAparte::~ConteoAparte() { Cancela(); }

bool ConteoAparte::Posible() { return !ArchivoPrincipal().isEmpty(); }

bool ConteoAparte::conecta()
{
    const QString ruta = ArchivoPrincipal();
    if (ruta.isEmpty()) return false;
    // Opened again when the main connection moved to another file or the file was replaced.
    auto& libres = Libres();
    while (!libres.empty()) {
        std::shared_ptr<SqliteProvider> c = std::move(libres.back());
        libres.pop_back();
        if (c && c->isOpen() && c->databaseName() == ruta && c->sameFileAsOpened()) {
            m_cnn = std::move(c);
            return true;
        }
    }
    try {
        auto c = std::make_shared<SqliteProvider>();
        ConnectionParams p;
        p.kind = ConnectionParams::Kind::Sqlite;
        p.database = ruta;
        c->open(p);
        m_cnn = std::move(c);
    } catch (const ProgramError&) {
        return false;
    }
    return true;
}

void ConteoAparte::devuelve()
{
    if (m_cnn) Libres().push_back(std::move(m_cnn));
    m_cnn.reset();
}

bool ConteoAparte::Inicia(const QString& filas, const QString& conteo, QObject* receptor,
                          std::function<void(int)> alTerminar)
{
    Cancela();
    if (!conecta()) return false;
    QString nativa;
    try {
        // The statement is readied here (names of the main connection's synonyms, translation); the
        // thread only runs it.
        const DB_Dll& db = ModGlobal::gDB();
        const QStringList t = m_cnn->translator().translate(db.SS_TSinonimos(filas.trimmed().isEmpty() ? conteo : filas));
        if (t.size() != 1) {
            devuelve();
            return false;
        }
        // Counted over a subquery the engine does not merge into the count: a lookup joined on its
        // unique key whose columns the count does not read is then left out.
        nativa = filas.trimmed().isEmpty() ? t.first()
                                           : QStringLiteral("SELECT COUNT(*) FROM (") + t.first() + QStringLiteral(" LIMIT -1)");
    } catch (const ProgramError&) {
        devuelve();
        return false;
    }
    const int numero = ++m_numero;
    m_ok = false;
    m_total = 0;
    m_cancelado = false;
    std::shared_ptr<SqliteProvider> cnn = m_cnn;
    m_hilo = std::thread([this, cnn, nativa, numero, receptor, alTerminar = std::move(alTerminar)] {
        try {
            sqlite3* h = cnn->handle();
            sqlite3_progress_handler(h, 2000, Progreso, &m_cancelado);
            RecordsetPtr rs;
            if (!m_cancelado) rs = cnn->queryNative(nativa);
            sqlite3_progress_handler(h, 0, nullptr, nullptr);
            if (rs && rs->recordCount() > 0 && !m_cancelado) {
                rs->moveFirst();
                m_total = long(rs->value(0).toLongLong());
                m_ok = true;
            }
        } catch (...) {
            sqlite3_progress_handler(cnn->handle(), 0, nullptr, nullptr);
            m_ok = false;
        }
        if (m_cancelado) return;
        // The receiver outlives the thread (its owner waits for it before going), and a queued call
        // to a receiver deleted meanwhile is dropped.
        QMetaObject::invokeMethod(receptor, [alTerminar, numero] { alTerminar(numero); }, Qt::QueuedConnection);
    });
    return true;
}

void ConteoAparte::Cancela()
{
    // A finished count's report still on its way no longer answers to the number.
    ++m_numero;
    if (!m_hilo.joinable()) return;
    m_cancelado = true;
    m_hilo.join();
    m_ok = false;
    devuelve();
}

bool ConteoAparte::Espera(long* total)
{
    if (!m_hilo.joinable()) return false;
    m_hilo.join();
    devuelve();
    if (m_ok && total) *total = m_total;
    return m_ok;
}
