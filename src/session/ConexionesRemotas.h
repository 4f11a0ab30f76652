#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The statistics connection (ModGlobal::gDBEstadisticas) and the central connection to a point
// of sale, the company group or the configured central server (ModGlobal::gDBCentral).
namespace ConexionesRemotas {

// Installation settings behind the central and statistics connections. Logins and passwords are
// settings, never constants of the code, and never reach a log.
struct Ajustes {
    QString servidorCentral = QStringLiteral("SRVCENTRAL");
    QString servidorCentralAlternativo = QStringLiteral("SRVCENTRAL2");
    QString baseCentral = QStringLiteral("KX_CENTRAL"); // also the default login user and password
    QStringList servidoresRetirados = {QStringLiteral("SRVCENTRAL_OLD"), QStringLiteral("SRVCENTRAL_OLD2")};
    QString baseEstadisticas = QStringLiteral("KX_ESTADISTICAS");
    QString usuarioEstadisticas = QStringLiteral("KX_ESTADISTICAS");
    QString claveEstadisticas = QStringLiteral("KX_ESTADISTICAS");
    // Executable names of the salesmen program and the article master editor.
    QString programaVendedores = QStringLiteral("Vendrel");
    QString programaArticulos = QStringLiteral("Artorn");
};
// The settings in use: read once from the program's INI file "ZM400qt.INI", section
// "Conexiones" (keys ServidorCentral, ServidorCentralAlternativo, BaseCentral,
// ServidoresRetirados as a comma list, BaseEstadisticas, UsuarioEstadisticas, ClaveEstadisticas
// as written by ExtUtil::Codifica, ProgramaVendedores, ProgramaArticulos); a missing key keeps
// its default above.
Ajustes& AjustesConexion();
void SetAjustesConexion(const Ajustes& ajustes);

// Opens the statistics connection and sets the session's command time-out (ModGlobal::gTimeOut).
// Shows nothing; every failing step is skipped.
void VerificaConexionKX();

// Connects gDBCentral to the given database (a point of sale when CodigoTPV is given, whose
// V_TA_TPV row records the outcome), or with an empty Servidor to the configured central server.
// True when the central connection is open at the end.
bool ConectaBaseRemota(const QString& Servidor, const QString& BaseDatos, const QString& Usuario,
                       const QString& Password, const QString& CodigoTPV, const QString& Puerto = QString(),
                       bool SinEfecto = true);

// The connection test of a point of sale as ConectaBaseRemota makes it, on a connection the
// caller opens or keeps: Conecta returns whether it is open (errors go to the same treatment), and
// the outcome is written into the row of CodigoTPV in V_TA_TPV alike. True when it is open.
bool PruebaConexion(const std::function<bool()>& Conecta, const QString& CodigoTPV);

// Records the outcome of a point of sale's connection test in its V_TA_TPV row, as PruebaConexion
// does, without asking anything: raises what the main database refused.
void RegistraConexion(bool Abierta, const QString& CodigoTPV);

// Back to the defaults; the INI file is read again at the next use (tests).
void ResetConexionesRemotas();

} // namespace ConexionesRemotas
