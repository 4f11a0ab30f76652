#pragma once

#include <QString>

#include "HttpClient.h"

// The client of the maker's cloud service: opens a cloud module named by a menu command
// ("msedge --app=<address>" with "directo=1") in an Edge app window with a one-time ticket asked
// against the session's credentials, resolving or asking for the base identifier
// (KESACORE_IDBASE) when the service is the central one.
namespace ModKesaCore {

// Installation settings: the central, multi-tenant service's host name, and the support contact
// number shown in the prompts.
inline QString gHostCentral = QStringLiteral("core.kesavek.com");
inline QString gContactoSoporte = QStringLiteral("+54 9 11 5555-0000");

// True when the command named a cloud module (whatever happened next).
bool AbrirModuloKesaCore(const QString& Comando, bool MostrarMensajes);
bool PideIdBaseKesaCore(QString& IdBase);
bool ResuelveIdBaseKesaCore(const QString& UrlBase, QString& IdBase);
bool ConsultaIdBaseKesaCore(const QString& UrlBase, const QString& Licencia, const QString& BaseDatos,
                            const QString& UsuarioSql, const QString& ClaveSql, QString& IdBase, bool& VariasBases,
                            QString& Lista, QString& Error);
QString FormateaListaBases(const QString& Respuesta);
bool EsHostCentralKesaCore(const QString& UrlBase);

// What a ticket request carries. The passwords only travel in the request body.
struct DatosTicket {
    QString urlBase, modulo;
    QString servidorSql, baseDatos, usuarioSql, claveSql;
    QString usuarioSistema, claveSistema;
    QString nombreSesion, idBase;
};
bool AbreModuloConTicket(const DatosTicket& d, bool& RequiereIdBase, QString& Error);
QString PideTicketKesaCore(const DatosTicket& d, bool& RequiereIdBase, QString& Error);
QString MensajeErrorTicket(long Status, const QString& UrlLlamada, const QString& UrlBase, const QString& Modulo,
                           const QString& ServidorSql, const QString& BaseDatos, const QString& UsuarioSistema,
                           const QString& Respuesta);
// The shell's code: above 32 means started.
int AbreEdgeModoApp(const QString& Url);
QString CodificaUrl(const QString& Texto);
QString UrlDeComando(const QString& Comando);
QString OrigenUrl(const QString& Url);
QString RutaUrl(const QString& Url);

// Stores the base identifier (every KESACORE_IDBASE row, one created when there is none).
void GrabaIdBase(long IdBase);

// The time-outs of the requests (tests shorten them).
void SetTiempos(const HttpClient::Timeouts& t);
const HttpClient::Timeouts& Tiempos();

} // namespace ModKesaCore
