#include "InstalaTiendaWeb.h"

#include "shop/KWBMySQL.h"
#include "shop/ModImagenesKC.h"
#include "ModLanzador.h"
#include "VentanasRelacionadas.h"
#include "cloud/EnlacesPublicos.h"
#include "cloud/ModKesaCore.h"
#include "ftp/ModTareaFTP.h"
#include "publishing/SubirWeb.h"

namespace {

// What the publishing window holds that a public link is made from.
EnlacesPublicos::DatosEnlace DatosDe(const SubirWeb& w)
{
    EnlacesPublicos::DatosEnlace d;
    d.catalogo = w.catalogo;
    d.chkCfgCatalogoWeb = w.chkCfgCatalogoWeb.Value;
    d.txtLink = w.txtLink;
    d.sitioWeb = w.Texto(QStringLiteral("FTPSERVER"));
    d.rutaWeb = w.Texto(QStringLiteral("CATALOGOS-RutaWeb"));
    d.idBase = w.Texto(QStringLiteral("IDBASE"));
    d.dbName = w.Texto(QStringLiteral("DBNAME"));
    d.ModoCatalogo = w.ModoCatalogo;
    return d;
}

// The publishing window's run reaches the shop database, its uploads the FTP job runner, and its
// link the cloud service.
void InstalaEnPublicacion()
{
    KWBMySQL::InstalaEjecutorTareaFTP(ModTareaFTP::EjecutarTareaFTP);
    SubirWeb::Servicios s;
    s.conectarMySQL = [](SubirWeb&, const QString& server, const QString& db, const QString& user, const QString& pass) {
        KWBMySQL::ConectarMySQL(server, db, user, pass);
    };
    s.enviarCatalogoWeb = [](SubirWeb& w, const QString& catalogo) {
        KWBMySQL::VentanaSincronizacion v;
        v.LblGrabado = [&w](const QString& texto) {
            w.LblGrabado = texto;
            if (w.Refresca) w.Refresca();
        };
        v.PicMsg = [&w](double porcentaje, const QString& texto) {
            w.ProgresoPorcentaje = porcentaje;
            w.ProgresoTexto = texto;
            if (w.Refresca) w.Refresca();
        };
        QString numero = catalogo, tabla, lista;
        int indice = 0;
        return KWBMySQL::EnviarCatalogoWeb(numero, &v, tabla, indice, lista);
    };
    s.generaLink = [](SubirWeb& w, bool Ejecuta) {
        EnlacesPublicos::DatosEnlace d = DatosDe(w);
        EnlacesPublicos::GeneraLink(d, Ejecuta);
        w.txtLink = d.txtLink;
    };
    s.obtenerIdWeb = [](const SubirWeb& w) { return EnlacesPublicos::ObtenerIdWeb(DatosDe(w)); };
    s.obtenerIdBase = [](const SubirWeb& w) { return EnlacesPublicos::ObtenerIdBase(DatosDe(w)); };
    s.urlBaseKesaCore = [](const SubirWeb& w) { return EnlacesPublicos::UrlBaseKesaCore(DatosDe(w)); };
    SubirWeb::InstalaServicios(s);
}

} // namespace

void InstalaTiendaWeb()
{
    InstalaEnPublicacion();
    VentanasRelacionadas::Instalados().SubirImagenesArticulo = [](const QStringList& Archivos, int& Cantidad,
                                                                  QString& Mensaje) {
        bool hayError = false;
        ModImagenesKC::SubirImagenesArticulo(Archivos, hayError, Mensaje);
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
        if (ModKesaCore::EsHostCentralKesaCore(d.urlBase) && d.idBase.isEmpty()
            && !ModKesaCore::ResuelveIdBaseKesaCore(d.urlBase, d.idBase) && !ModKesaCore::PideIdBaseKesaCore(d.idBase)) {
            error = QStringLiteral("No se configuro el Id de base.");
            return false;
        }
        bool requiere = false;
        QString ticket = ModKesaCore::PideTicketKesaCore(d, requiere, error);
        if (ticket.isEmpty() && requiere && ModKesaCore::PideIdBaseKesaCore(d.idBase))
            ticket = ModKesaCore::PideTicketKesaCore(d, requiere, error);
        if (ticket.isEmpty()) {
            if (error.isEmpty()) error = QStringLiteral("KesaCore no devolvio ticket.");
            return false;
        }
        QString base = d.urlBase.trimmed();
        if (base.endsWith(QLatin1Char('/'))) base.chop(1);
        direccion = base + QStringLiteral("/zt6/consume?t=") + ModKesaCore::CodificaUrl(ticket);
        return true;
    });
}
