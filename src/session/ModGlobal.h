#pragma once

#include <QString>

class DB_Dll;

// The session values and shared connections of the program's main module. Created on first
// use, released at shut-down; tests call ResetSessionGlobals() between cases.
namespace ModGlobal {

// Session values of the start-up.
inline QString gUsuarioSistema;         // application user
inline QString gClaveUsuario;           // application password (never logged or shown)
inline QString gParametroAdicional;     // mode word ("BORRADOR", "CBAR")
inline QString gCaja = QStringLiteral("1");
inline QString gSeccionIni;             // INI section of the computer and operating-system user
inline QString gCadenaODBC;
inline long gIdControlAcceso = 0;       // the run's session row
inline int gTimeOut = 45;               // command time-out, seconds
inline bool gConfidencialidad = false;  // configuration "SS_CONFIDENCIALIDAD" is "SI"
// ODBC driver of the server connections (INI setting; "FreeTDS" by default).
inline QString gDriverODBC = QStringLiteral("FreeTDS");
// TDS version FreeTDS speaks to the server (INI setting; "7.4" by default): with a version set
// the login time-out holds.
inline QString gVersionTDS = QStringLiteral("7.4");

// The main connection, created on first use; LiberaDB() releases it and the next use creates a
// fresh instance that is not connected.
DB_Dll& gDB();
bool HayDB();               // the main instance exists (without creating it)
void LiberaDB();
DB_Dll& gDBEstadisticas();  // statistics database
DB_Dll& gDBCentral();       // point-of-sale, company-group or configured central database

// The running executable's name ("Tarvel"); tests may set another.
QString NombreEjecutable();
void SetNombreEjecutable(const QString& nombre);

// The older Oracle rewrite of the main module (row limit "top n *" and LEN only).
QString TraduceSQLOracle(const QString& texto);

// Releases every connection and puts every value back to its start.
void ResetSessionGlobals();

} // namespace ModGlobal
