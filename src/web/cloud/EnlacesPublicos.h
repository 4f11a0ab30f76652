#pragma once

#include <QString>

#include "HttpClient.h"

// The public link of a catalogue shown by the publishing window: built from the site settings,
// or asked from the cloud service's public-links endpoint when the catalogue is configured in
// the web. The window keeps its controls; these operations read and fill the values below.
namespace EnlacesPublicos {

// What the publishing window holds that the link is made from, and the link itself.
struct DatosEnlace {
    QString catalogo;               // the window's catalogue number
    bool chkCfgCatalogoWeb = false; // "Configurar catalogo en web"
    QString txtLink;                // the link shown
    QString sitioWeb;               // entry field "FTPSERVER" (label "Sitio Web")
    QString rutaWeb;                // entry field "CATALOGOS-RutaWeb"
    QString idBase;                 // entry field "IDBASE"
    QString dbName;                 // entry field "DBNAME"
    bool ModoCatalogo = false;
};

// Fills txtLink; with Ejecuta the link is opened. Warnings are shown here (title "Aviso").
void GeneraLink(DatosEnlace& d, bool& Ejecuta);
QString ObtenerIdWeb(const DatosEnlace& d);
long ObtenerIdBase(const DatosEnlace& d);
QString UrlBaseKesaCore(const DatosEnlace& d);
QString OrigenUrlServicio(const QString& Url);
QString ApiKeyKesaCore();
// The public address, empty on failure with MensajeError set; shows nothing.
QString SolicitarEnlacePublico(const DatosEnlace& d, const QString& Tipo, const QString& IdWeb, long IdBase,
                               long IdReferencia, QString& MensajeError);
QString MensajeErrorEnlace(long Status, const QString& StatusTexto, const QString& Url, const QString& Respuesta);
QString UrlConHostCentral(const QString& Url);
QString ObtenerUrlPublicaCatalogo(const DatosEnlace& d, const QString& IdWeb, long idBase, long idCatalogo,
                                  QString& mensajeError);
QString ObtenerUrlPublicaCarrito(const DatosEnlace& d, const QString& IdWeb, long idBase, long IdReferencia,
                                 QString& mensajeError);

// The installation's default key of the endpoint, used while KESACORE_BACKUP_APIKEY is blank.
QString ApiKeyPorDefecto();
// The time-outs of the request (tests shorten them).
void SetTiempos(const HttpClient::Timeouts& t);

} // namespace EnlacesPublicos
