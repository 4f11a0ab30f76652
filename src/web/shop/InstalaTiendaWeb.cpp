/*
 * Connects the web shop code to two hooks owned by other modules: the article picture upload of
 * the related windows and the ticket request of the launcher. It has to run before either hook is
 * used, and both callbacks capture nothing, so they stay valid for the life of the program.
 */
#include "InstalaTiendaWeb.h"

#include "ModImagenesKC.h"
#include "ModLanzador.h"
#include "articles/VentanasRelacionadas.h"
#include "cloud/ModKesaCore.h"

void InstalaTiendaWeb()
{
    VentanasRelacionadas::Instalados().SubirImagenesArticulo = [](const QStringList& Archivos, int& Cantidad,
                                                                  QString& Mensaje) {
        bool hayError = false;
        ModImagenesKC::SubirImagenesArticulo(Archivos, hayError, Mensaje);
        // The count is all or nothing: three files give 3 without an error and 0 with one.
        Cantidad = hayError ? 0 : int(Archivos.size());
    };
    // The launcher asks this client for the address of a cloud module: the base identifier is
    // resolved or asked for on the central service, then a one-time ticket.
    ModLanzador::SetSolicitaTicket([](const ModLanzador::PedidoTicket& p, QString& direccion, QString& error) {
        ModKesaCore::DatosTicket d;
        d.urlBase = p.base;
        d.modulo = p.modulo;
        d.servidorSql = p.servidor;
        d.baseDatos = p.baseDatos;
        d.usuarioSql = p.usuarioBase;
        d.claveSql = p.claveBase;
        d.usuarioSistema = p.usuario;
        d.claveSistema = p.clave;
        d.nombreSesion = p.sesion;
        d.idBase = p.idBase;
        // Only the central host with an empty id gets here past the first two tests; the lookup
        // comes first, and the operator is asked only when it fails.
        if (ModKesaCore::EsHostCentralKesaCore(d.urlBase) && d.idBase.isEmpty()
            && !ModKesaCore::ResuelveIdBaseKesaCore(d.urlBase, d.idBase) && !ModKesaCore::PideIdBaseKesaCore(d.idBase)) {
            error = QStringLiteral("No se configuro el Id de base.");
            return false;
        }
        bool requiere = false;
        QString ticket = ModKesaCore::PideTicketKesaCore(d, requiere, error);
        // One second attempt, made only when the service wants an id and the operator gives it.
        if (ticket.isEmpty() && requiere && ModKesaCore::PideIdBaseKesaCore(d.idBase))
            ticket = ModKesaCore::PideTicketKesaCore(d, requiere, error);
        if (ticket.isEmpty()) {
            if (error.isEmpty()) error = QStringLiteral("KesaCore no devolvio ticket.");
            return false;
        }
        QString base = d.urlBase.trimmed();
        // The appended path starts with a slash.
        if (base.endsWith(QLatin1Char('/'))) base.chop(1);
        direccion = base + QStringLiteral("/zt6/consume?t=") + ModKesaCore::CodificaUrl(ticket);
        return true;
    });
}
