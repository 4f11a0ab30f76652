#pragma once

#include <QString>

// Installation settings of the catalogue publishing and its FTP uploads: hosts and accounts of the
// maker's servers that the program used to carry built in. They are read once from "ZM400qt.INI" in
// the program folder, section "Publicacion" (keys as the members, passwords stored encoded with
// Codifica); a missing key keeps the default.
namespace AjustesPublicacion {

struct Ajustes {
    // Second host of the job runner, used when the job's server refuses the connection.
    QString servidorFTPAlternativo = QStringLiteral("ftp2.kesavek.com");
    // The maker's web host (initial text of the site field) and its hosted catalogue servers.
    QString hostWebKesa = QStringLiteral("www.kesavek.com");
    QString servidorMySQLKesa = QStringLiteral("mysql.kesavek.com");
    QString claveMySQLKesa = QStringLiteral("Jq8mWp3zKd5TfR2x");
    QString usuarioFTPKesa = QStringLiteral("catalogo@kesavek.com");
    QString claveFTPKesa = QStringLiteral("Rivo6143");
    // The password that unlocks the catalogue-web fields.
    QString claveEdicion = QStringLiteral("Rivo@6143");
    // The catalogue image server.
    QString hostImagenesCatalogo = QStringLiteral("imagenes.kesavek.com");
    QString usuarioImagenesCatalogo = QStringLiteral("catalogos@kesavek.com");
    QString claveImagenesCatalogo = QStringLiteral("57390356");
    int puertoImagenesCatalogo = 21;
    // The QR-code image service (its host only).
    QString hostServicioQR = QStringLiteral("qr.kesavek.com");
};

const Ajustes& Actuales();
void Establece(const Ajustes& a); // tests
void Reset();

} // namespace AjustesPublicacion
