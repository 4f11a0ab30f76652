#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <initializer_list>
#include <set>

#include "Breves.h"

class DB_Dll;

// What the replication's parts share about its targets: the points of sale of V_TA_TPV and the
// company-group database, the table families that decide which tables reach which target, and
// the connections to the targets, kept open between calls.
namespace ModGruposEmp::Destinos {

// ---- names and values ----------------------------------------------------------------------

bool EsUno(const QString& t, std::initializer_list<const char*> nombres);
// The table name without "@ADMIN_" (any case).
QString SinAdmin(const QString& tabla);
// The null-safe text of a field.
QString TextoCampo(const QVariant& v);

// ---- families --------------------------------------------------------------------------------

enum class Familia { Ninguna, Articulos, Precios, Cuentas, CuentasFilas, Tablas, Configuracion };
// The family of a table for the row replication (sentencias false) or the statement replication.
Familia FamiliaDe(const QString& tabla, bool sentencias);

// ---- targets ---------------------------------------------------------------------------------

// A point of sale, as its V_TA_TPV row says.
struct PuntoVenta {
    QString codigo;
    QString descripcion;
    QString servidorTpv; // Server as stored
    QString baseTpv;     // Dbname as stored
    QString servidor;    // the host part of Server
    QString base;        // Dbname trimmed
    QString usuario;
    bool baja = false;   // BAJA not 0: statement batches only
    bool conectado = false;
    std::set<Familia> exceptuadas;
    // Whether a change of the table reaches it (a row copy, or a statement batch).
    bool Recibe(const QString& tabla, bool sentencias) const;
};

// The company-group database's settings (GRP_*).
struct Grupo {
    bool habilitado = false; // GRP_Deshabilitado is "0"
    QString tablas;          // GRP_Tablas' list
    QString checks;          // GRP_CHECKS
    QString tipos;           // GRP_Tipos: insert, update, delete allowed to the row copies
    QString servidor;
    QString base;
    QString usuario;
    // Whether the table goes there (TablaEnGrupoEmpresas).
    bool Recibe(const QString& tabla) const;
    // The settings as stored: GRP_Deshabilitado first, and the others only when it is "0".
    static Grupo Lee();
};

// Every target of a change, read once for a run of changes.
struct Todos {
    QList<PuntoVenta> puntos; // V_TA_TPV rows with INTERNET = 0, in CODIGO order
    Grupo grupo;
    // The count of changes to the points of sale and the group's settings they were read at
    // (AUX_VERSION_DESTINOS, kept by triggers of an embedded database); -1 where not read.
    qint64 version = -1;
    // Read on the main connection; with the count, where the connection is known to keep it.
    static Todos Lee(bool conVersion = false);
    const PuntoVenta* Punto(const QString& clave) const;
};

// The key a target's journal entries carry: "TPV|<CODIGO>" or "GRP|<database>".
QString ClavePunto(const QString& codigo);
QString ClaveGrupo(const QString& base);
bool EsGrupo(const QString& clave);

// The name the operator reads for a point of sale: its database and description.
QString Nombre(const PuntoVenta& p);

// ---- connections -----------------------------------------------------------------------------

// The target's connection, kept open between calls, one per connection text; checked before each
// use without a word to the target (an embedded file still the very file it opened with the same
// right to write, no transaction left open) and opened again when it fails. A server is not asked
// whether it still answers: a delivery that finds its link lost opens it again (Reabre). Never
// asks the operator: the outcome is its gOpenFlag. An embedded target is a file beside the main
// one; a missing file is not reached (it is never created). Locks and answers are waited for a
// few seconds at most.
DB_Dll& Conexion(const QString& servidor, const QString& base, const QString& usuario, const QString& clave);
// Closes a target's connection and opens it again with the settings it was opened with (a link
// found lost); false when it cannot be opened now.
bool Reabre(DB_Dll& db);
// The main database as the calling thread reaches it: the sender's thread has a connection of
// its own (SetPrincipalDelHilo), every other thread the session's.
DB_Dll& Principal();
void SetPrincipalDelHilo(DB_Dll* db);

// The current target's connection (gDBDestino): the one connected last, by any thread.
DB_Dll& Actual();
// The connection kept to a target's database (the one last connected to, of those opened with
// each login there), or none: what a session keeps between its sends.
DB_Dll* Guardada(const QString& servidor, const QString& base);
bool Abierta(const DB_Dll& db);
void CierraConexiones();

// The targets' logins (INI "ZM400qt.INI", section "Replicacion"): while one of these lives the
// file is read once, when a login is first needed; outside one each lookup reads it.
class LecturaIngresos {
public:
    LecturaIngresos();
    ~LecturaIngresos();
    LecturaIngresos(const LecturaIngresos&) = delete;
    LecturaIngresos& operator=(const LecturaIngresos&) = delete;
    struct Archivo;

private:
    Archivo* m_archivo;
    Archivo* m_anterior;
};
QString ValorIngreso(const QString& clave);

// How long a target's lock or answer is waited for.
constexpr int kEsperaDestino = 2;

// The page cache, in KiB, of an embedded point of sale's connection and of the sender's own
// connection to the main database: they write in bulk and read back little, and the cache of each
// of the many open at once adds to what the process holds.
constexpr int kCachePuntoKib = 16 * 1024;
// Gives an embedded connection that page cache (nothing for another provider).
void CacheDePunto(DB_Dll& db);

} // namespace ModGruposEmp::Destinos
