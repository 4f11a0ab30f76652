#pragma once

#include <QJsonArray>
#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>

class DbProvider;
class LectorFilas;

namespace ModGruposEmp {

// What a change did to the rows it names. The number is the journal's stored form, which the
// points of sale and the journals kept on disk read: it never changes.
enum class Operacion : int {
    Alta = 1,          // rows written as new: a target adds them (or updates those it holds)
    Modificacion = 2,  // rows written over: a target updates them (or adds those it lacks)
    Baja = 3,          // rows deleted
};

} // namespace ModGruposEmp

// The replication journal (AUX_REPLICACION in the main database): what each point of sale and the
// company-group database still lacks. A change bound for them is written there in the change's own
// transaction, as one entry per target for the whole transaction, holding the changes that reach
// that target; the sender delivers the entries once the transaction committed, and an entry leaves
// the journal when its target acknowledged it.
namespace ModGruposEmp::Diario {

// One change: rows copied (operation 1 or 2) with the values they had at the commit, a row copied
// or deleted (3) by its key values and condition, or a ready batch of statements run unchanged.
// A copy by key carries its rows' values (`columnas`, `filas`): the target writes them as they
// are. A copy by another condition, and every copy an older program journalled, carries only its
// keys and condition: the target reads the rows from the main database when it applies it.
struct Cambio {
    QString tabla;
    long operacion = 0;
    QStringList valores; // six ready literals of the key columns
    QString condicion;
    QString lote;        // the batch, for a statement replication
    QString flags;       // the operations a row copy may do at its target ("111": all)
    QStringList columnas; // the rows' columns, for a copy with its values
    QJsonArray filas;     // each row's values in the order of `columnas`, as the target binds them
    QStringList claves;   // the columns a target finds each row by, where the table has no key
    QByteArray textoFilas; // `filas` as the journal's text: as the commit's read wrote it, or as an
                           // entry read holds it (`filas` then empty, `filasEnTexto` rows)
    qsizetype filasEnTexto = 0;
    int cuenta = 1;       // the changes asked for that this one stands for (the pending counts)
    bool EsLote() const { return !lote.isEmpty(); }
    bool ConValores() const { return !columnas.isEmpty(); }
    qsizetype CuantasFilas() const { return filas.isEmpty() ? filasEnTexto : filas.size(); }
    QJsonObject Json() const;
    static Cambio De(const QJsonObject& o);
};

// An entry of the journal as the sender reads it.
struct Entrada {
    qlonglong id = 0;
    QString destino;
    int cambios = 0;
    QList<Cambio> lista;
    QString rechazo; // a refusal that cannot pass, stopping the target's queue here
    bool avisado = false;
    bool danada = false; // its packed text could not be opened: damaged in the journal
};
// `danada`, when given, says whether a packed text could not be opened; the list is then empty.
QList<Cambio> Cambios(const QString& contenido, bool* danada = nullptr);
// A change's rows as values, as the JSON reader's values of them would be (a Null none), from its
// rows or from their text.
QVector<QVariantList> Filas(const Cambio& c);

// Appends the change. Inside the main connection's open transaction it is kept and written with
// the transaction, just before its commit (one entry per target), and dropped if it is rolled back;
// outside one it is written in a transaction of its own. The sender goes once it committed.
void Anota(const Cambio& c);

// Runs a write of a table's rows in the open transaction with the rows it wrote given back, and
// keeps one copy of those rows, as written (ModGruposEmp::ActualizaGEmpresasEscritas).
bool AnotaEscritas(const QString& tabla, long operacion, int copias,
                   const std::function<void(LectorFilas* devueltas)>& escribe, const QStringList& nombradas = {});

// Rows a writer just wrote in the open transaction, journalled from the values it wrote them with
// (nothing is read again at the commit): `columnas` the columns written, among them the table's
// key columns (or, for a table without key columns, `claves`, the columns a target finds each row
// by); `filas` each row's values in that order, as they were bound: texts, numbers, amounts,
// dates, Null. With `soloCambiadas` the rows carry only what the write changed: a target updates
// the rows it holds and adds none (a row it lacks would lack every other column). `cuenta`: the
// changes they stand for in the pending counts (0: one a row).
void AnotaFilas(const QString& tabla, long operacion, const QStringList& columnas, const QVector<QVariantList>& filas,
                bool soloCambiadas, int cuenta = 0, const QStringList& claves = {});

// The rows of AnotaFilas made as the journal's text as they are written, value by value, without
// a list of values for each row: a writer that computes its rows one by one (in a statement's own
// function) adds each there. Each value as AnotaFilas writes it.
class FilasEnTexto {
public:
    void Fila();
    void Nulo();
    void Entero(qint64 n);
    void Real(double d);
    void Texto(QStringView t);
    void Valor(const QVariant& v);
    qsizetype Cuantas() const { return m_filas; }
    void Limpia();
    // Journals the rows (as AnotaFilas) and empties the text.
    void Anota(const QString& tabla, long operacion, const QStringList& columnas, bool soloCambiadas,
               const QStringList& claves = {}, int cuenta = 0);
    // The same with the operation by name.
    void Anota(const QString& tabla, Operacion operacion, const QStringList& columnas, bool soloCambiadas,
               const QStringList& claves = {}, int cuenta = 0)
    {
        Anota(tabla, long(operacion), columnas, soloCambiadas, claves, cuenta);
    }

private:
    void Separa();
    QByteArray m_texto;
    qsizetype m_filas = 0;
    bool m_primero = true; // the row's first value is next
};

// The changes kept for the open transaction; DescartaDesde(n) drops those after the first n (a
// part of the transaction rolled back to a savepoint).
int Cantidad();
void DescartaDesde(int n);

// The journal's own tables in the main database, created where a database made earlier lacks them.
void AseguraTablas(const std::shared_ptr<DbProvider>& principal);
// The main database's identity towards its targets, made once and kept in AUX_REPLICACION_ORIGEN.
QString Origen();

// Whether a committed transaction wrote entries (the sender follows the commit); tests write
// the journal without sending it.
void SetEnvioTrasConfirmar(bool envia);
// Whether a committed transaction waits for the sender to deliver what it wrote, as a test that
// stops the process at a given delivery of a run needs (the action goes on at once otherwise).
void SetEsperaTrasConfirmar(bool espera);

void Reset();

} // namespace ModGruposEmp::Diario
