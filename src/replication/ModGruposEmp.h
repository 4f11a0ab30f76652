#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

class DB_Dll;

// Replication of master-data changes to the point-of-sale databases (V_TA_TPV) and to the
// company-group database (configuration keys GRP_*). Whoever has written a change to the main
// database calls ActualizaGEmpresas for a row or a condition, or ReplicaSentenciaPuntosVenta
// for a ready batch, after its own transaction has ended.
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
// call when it still reaches the same database (an embedded file still there and the very file
// it opened, a server answering), else opened afresh. An empty argument is filled from GRP_Server,
// GRP_Base or GRP_User. The server is cut before its first ":". Never asks the operator: the
// outcome is gDBDestino().gOpenFlag.
void ConectaGrupoEmpresas(QString& Servidor, QString& Base, QString& Usuario);

// Whether the table goes to the company-group database (GRP_Deshabilitado, GRP_Tablas, GRP_CHECKS).
bool TablaEnGrupoEmpresas(const QString& Tabla);

// Login of a target database: INI "ZM400qt.INI", section "Replicacion", keys "Usuario_<base>" and
// "Clave_<base>" (the password kept encoded, as ExtUtil::Codifica writes it); by default both are
// the database name. A replication reads the file once as it starts walking its targets.
QString UsuarioDestino(const QString& Base);
QString ClaveDestino(const QString& Base);

// ---- replication -----------------------------------------------------------------------------

// Repeats at every target one change just made in the main database. Operacion 1 or 2 copies the
// row (inserted where the target lacks it, else its changed columns updated), 3 deletes; any
// other value writes nothing. Valor1..Valor6 are ready SQL literals of the key columns in the
// order of CamposClaveTabla; Condicion an optional condition ("WHERE " inside it or not).
// A call made while another replication is walking its targets runs when that one has ended.
void ActualizaGEmpresas(const QString& Tabla, long Operacion, const QString& Valor1 = QString(),
                        const QString& Valor2 = QString(), const QString& Valor3 = QString(),
                        const QString& Valor4 = QString(), const QString& Valor5 = QString(),
                        const QString& Valor6 = QString(), const QString& Condicion = QString());

// Runs a ready batch (it opens a transaction, statements separated by line breaks) at every point
// of sale of the table's family and at the company-group database, committing at each target
// when it ran whole there and rolling it back otherwise. Waits like ActualizaGEmpresas.
void ReplicaSentenciaPuntosVenta(const QString& Tabla, const QString& Sentencia);

// True while a replication walks its targets.
bool ReplicacionEnCurso();

// Every target a change goes to is marked pending before the change is sent: the V_TA_TPV flag
// of the table's family (PEND_ARTICULOS, PEND_PRECIOS, PEND_CLIENTES, PEND_PROVEEDORES,
// PEND_TABLAS) raised when it was down, and an AUX_ERR row (Error -2) naming the target. The
// mark goes once the target committed the change; a target that could not be reached, refused
// it or whose file vanished keeps it, and so does every target a cut run did not finish. The
// next replication of this station that reaches the target sends it first, oldest first, what
// its marks say it missed (not those of a replication another running process has in course).
// A change the target refused stays marked, its mark saying so, and is not sent again.
//
// A run of many changes (a mass increase, a draft apply) opens a CorridaReplicacion for its
// length: each change is written to the run's journal (AUX_REPLICAS) before it is sent; each
// target is marked once, told about once, left out for the rest of the run once it could not be
// reached or written, and loses its mark when the run ends if it got every change. Otherwise its
// mark names the first change of the journal it is owed and those it refused. Without a run,
// every replication is a run of its own.
class CorridaReplicacion {
public:
    CorridaReplicacion();
    ~CorridaReplicacion();
    CorridaReplicacion(const CorridaReplicacion&) = delete;
    CorridaReplicacion& operator=(const CorridaReplicacion&) = delete;
};

// Replications asked for (ActualizaGEmpresas, ReplicaSentenciaPuntosVenta) while one of these
// lives are kept instead of sent: a caller that writes many rows in one transaction of the main
// database sends them with Envia once it committed, and drops with DescartaDesde those asked for
// by a row it rolled back. Whatever is left when it goes is dropped: nothing uncommitted is sent.
class ReplicacionesDiferidas {
public:
    ReplicacionesDiferidas();
    ~ReplicacionesDiferidas();
    ReplicacionesDiferidas(const ReplicacionesDiferidas&) = delete;
    ReplicacionesDiferidas& operator=(const ReplicacionesDiferidas&) = delete;
    // How many are kept; DescartaDesde(n) drops those kept after the first n.
    int Cantidad() const;
    void DescartaDesde(int Cantidad);
    // Sends every one kept, in the order asked.
    void Envia();

private:
    std::vector<std::function<void()>> m_trabajos;
    std::vector<std::function<void()>>* m_anterior;
};

// Row copies (ActualizaGEmpresas) asked for while one of these lives mark their targets pending
// at once, on the main connection: inside the caller's open transaction, its change and the record
// of what each target has not received yet land in one commit. They are kept, and Envia sends
// them once the caller committed. Those not sent when it goes are dropped: after a rollback their
// marks went with it; after a commit the marks stay, and the next replication that reaches each
// target sends it. A copy asked for while another replication walks its targets or inside a run,
// and a batch (ReplicaSentenciaPuntosVenta), are kept without marks and sent as asked.
class ReplicacionesMarcadas {
public:
    ReplicacionesMarcadas();
    ~ReplicacionesMarcadas();
    ReplicacionesMarcadas(const ReplicacionesMarcadas&) = delete;
    ReplicacionesMarcadas& operator=(const ReplicacionesMarcadas&) = delete;
    int Cantidad() const;
    // Sends every one kept, in the order asked.
    void Envia();

private:
    std::vector<std::function<void()>> m_trabajos;
    std::vector<std::function<void()>>* m_anterior;
    std::vector<std::function<void()>>* m_diferidasAnteriores;
};

// Called at each target with its database name just before a write is committed there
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
