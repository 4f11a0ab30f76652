#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <array>
#include <functional>
#include <initializer_list>

#include "Diario.h"

class DB_Dll;
class LectorFilas;

// Replication of master-data changes to the point-of-sale databases (V_TA_TPV) and to the
// company-group database (configuration keys GRP_*), store-and-forward: whoever writes a change
// to the main database calls ActualizaGEmpresas for a row or a condition, or
// ReplicaSentenciaPuntosVenta for a ready batch, inside the change's own transaction. The change
// is written to the replication journal with that transaction (Diario.h); once it committed the
// sender delivers it to each target (Emisor.h), which applies it once and records what it
// applied (Aplicacion.h).
//
// On the embedded database a target is a file <Dbname>.db beside the main database file; a
// target file that does not exist is a target that cannot be reached (it is never created).
namespace ModGruposEmp {

// ---- key columns and column lists ------------------------------------------------------------

// The eight key columns of a table of the suite's database, in the order callers pass their key
// values; positions without a key column hold "". A table no rule names gets none.
QStringList CamposClaveTabla(const QString& Tabla);
void CamposClaveTabla(const QString& Tabla, QString& K1, QString& K2, QString& K3, QString& K4, QString& K5,
                      QString& K6, QString& K7, QString& K8);

// Column names of the table in the database of Conexion, in the catalogue's order, joined by ","
// (each between "[" and "]" with Corchetes), leaving out the excluded names (case ignored);
// Tipos receives the ADO type codes of the listed columns joined by ",". "" when the table has
// no columns there or the connection is closed.
QString VerificaCampos(const QString& Tabla, DB_Dll& Conexion, const QString& Excluida1, const QString& Excluida2,
                       const QString& Excluida3, const QString& Excluida4, bool Corchetes, QString& Tipos,
                       const QString& Excluida5 = QString());

// ---- targets ---------------------------------------------------------------------------------

// The connection of the current replication target.
DB_Dll& gDBDestino();

// Connects gDBDestino to a target database: the target's connection kept open since an earlier
// call when it still reaches the same database, else opened afresh. An empty argument is filled
// from GRP_Server, GRP_Base or GRP_User. The server is cut before its first ":". Never asks the
// operator: the outcome is gDBDestino().gOpenFlag.
void ConectaGrupoEmpresas(QString& Servidor, QString& Base, QString& Usuario);

// Whether the table goes to the company-group database (GRP_Deshabilitado, GRP_Tablas, GRP_CHECKS).
bool TablaEnGrupoEmpresas(const QString& Tabla);

// Login of a target database: INI "ZM400qt.INI", section "Replicacion", keys "Usuario_<base>" and
// "Clave_<base>" (the password kept encoded, as ExtUtil::Codifica writes it); by default both are
// the database name.
QString UsuarioDestino(const QString& Base);
QString ClaveDestino(const QString& Base);

// ---- replication -----------------------------------------------------------------------------

// The rows of a table a change names: up to six key values, ready SQL literals of the key columns
// in the order of CamposClaveTabla ("" where a column is not named), and an optional condition
// ("WHERE " inside it or not); both when a change needs both.
struct ClaveCambio {
    std::array<QString, 6> valores;
    QString condicion;

    static ClaveCambio Valores(std::initializer_list<QString> valores, const QString& condicion = QString());
    static ClaveCambio Donde(const QString& condicion) { return {{}, condicion}; }
};

// One change just made in the main database, for every target (Operacion is the journal's, in
// Diario.h): Alta or Modificacion copies the rows (inserted where the target lacks them, else their
// changed columns updated), Baja deletes. Journalled in the caller's open transaction (in one of
// its own outside any), sent once it committed.
void ActualizaGEmpresas(const QString& Tabla, Operacion Op, const ClaveCambio& Filas);

// The same with the operation as its stored number (any number but 1, 2 or 3 writes nothing) and
// the key values one by one: the form the journal's own tests drive it with, numbers as stored.
void ActualizaGEmpresas(const QString& Tabla, long NumeroOperacion, const QString& Valor1 = QString(),
                        const QString& Valor2 = QString(), const QString& Valor3 = QString(),
                        const QString& Valor4 = QString(), const QString& Valor5 = QString(),
                        const QString& Valor6 = QString(), const QString& Condicion = QString());

// The same for the deletion of many rows by one condition, standing for `Cuantas` changes in the
// pending counts (one per row deleted).
void ActualizaGEmpresasBorradas(const QString& Tabla, const QString& Condicion, int Cuantas);

// A write of rows of Tabla in the caller's open transaction on the main database, run by Escribe
// so that it gives back each row as it wrote it: given a reader, Escribe runs its statements with
// "RETURNING *" (or reads the rows it just wrote, as stored) and their rows go to the reader; given
// none, it runs them as they are. The rows given back are journalled as one copy for every target
// that takes the table, and the commit reads none of them again. Operacion and Copias: the copies'
// operation (1 or 2) and how many it stands for (0: one for each row given back); Nombradas, for
// a table without key columns, the columns its copies name each row by. False when they were not
// journalled so (a server database, no target takes the table, no row written, rows a target
// could not tell apart): the write ran all the same, and the caller journals its copies with
// ActualizaGEmpresas. Only for a write whose rows nothing changes after it in the transaction (the
// engine gives them back before any trigger of theirs runs after it).
bool ActualizaGEmpresasEscritas(const QString& Tabla, long Operacion, int Copias,
                                const std::function<void(LectorFilas*)>& Escribe, const QStringList& Nombradas = {});

// Rows the caller just wrote in its open transaction, journalled from the values it wrote them
// with, nothing read again at the commit (Diario::AnotaFilas): Columnas the columns written, the
// table's key columns (or, without them, Claves) among them; Filas each row's values in that
// order; SoloCambiadas where they carry only what the write changed (a target then updates the
// rows it holds and adds none).
void ActualizaGEmpresasFilas(const QString& Tabla, long Operacion, const QStringList& Columnas,
                             const QVector<QVariantList>& Filas, bool SoloCambiadas, int Cuantas = 0,
                             const QStringList& Claves = {});
// The same with the operation by name.
inline void ActualizaGEmpresasFilas(const QString& Tabla, Operacion Op, const QStringList& Columnas,
                                    const QVector<QVariantList>& Filas, bool SoloCambiadas, int Cuantas = 0,
                                    const QStringList& Claves = {})
{
    ActualizaGEmpresasFilas(Tabla, long(Op), Columnas, Filas, SoloCambiadas, Cuantas, Claves);
}

// The same rows made as their text as they are written, value by value (Diario::FilasEnTexto):
// its Anota journals them.
using FilasEscritas = Diario::FilasEnTexto;

// A ready batch (it opens a transaction, statements separated by line breaks), run unchanged at
// every point of sale of the table's family and at the company-group database, landing whole or
// not at all at each; journalled and sent as ActualizaGEmpresas.
void ReplicaSentenciaPuntosVenta(const QString& Tabla, const QString& Sentencia);

// Sends what the journal holds to every target that can take it now (after a commit, at the
// start, on an interval); nothing while the main connection holds a transaction. The send goes
// on the sender's own thread: the caller does not wait for it.
void EnviaPendientes();
// While the program runs, the journal is sent on this interval (milliseconds; 0 stops it).
void EnviaPendientesCada(int Milisegundos);
// What each target still lacks (its name and the changes pending) as the last send left it, and
// the hook told after each send.
QList<QPair<QString, int>> PendientesPorDestino();
void SetAvisoPendientes(std::function<void(const QList<QPair<QString, int>>&)> f);

// True while the sender delivers, or has a send asked of it.
bool ReplicacionEnCurso();
// Waits until the sender, which runs on a thread of its own, has delivered what was asked of it
// and told on this thread what it had to tell (tests; the end of a run that reports what landed).
void EsperaEnvio();

// The changes asked for in the main connection's open transaction so far; DescartaDesde drops
// those asked after the first Cantidad (a part rolled back to a savepoint).
int CambiosEnTransaccion();
void DescartaCambiosDesde(int Cantidad);

// Called at each target with its database name just before a delivery is committed there
// (confirmado false) and just after (true). Tests use it to delete a target's file or to end
// the process at that point. Returns the previous one.
using AlConfirmar = std::function<void(const QString& base, bool confirmado)>;
AlConfirmar SetAlConfirmar(AlConfirmar f);

// The literal of a source value for a target statement, by the ADO type code of its column:
// Null as Null, numbers with "." (integers exact, doubles shortest exact form, money through
// the quoting routine), booleans 1/0, texts and dates through DB_Dll::SQLValue.
QString LiteralValor(const QVariant& valor, int tipoAdo);

// Closes the target connections kept open between calls (the end of the session).
void CierraConexiones();

// Forgets the module state (tests).
void ResetModGruposEmp();

} // namespace ModGruposEmp
