#pragma once

#include <QString>
#include <QStringList>

// The article image upload to the maker's image server, into the folder of the customer's
// account: the article forms' image-upload command calls it after saving the picture.
namespace ModImagenesKC {

// The image server's connection, an installation setting: configuration keys KC_IMG_SERVIDOR,
// KC_IMG_USUARIO and KC_IMG_CLAVE (the password stored encoded, ExtUtil::Codifica); a blank key
// takes the default.
struct ServidorImagenes {
    QString servidor;
    QString usuario;
    QString clave; // never logged or shown
};
ServidorImagenes LeeServidorImagenes();
inline const QString kServidorPorDefecto = QStringLiteral("ftp.kesavek.com");
inline const QString kUsuarioPorDefecto = QStringLiteral("kcimagenes");

// Archivos: file names relative to the images folder (RutaImagenes), from index 0; blank ones are
// skipped. HayError: set when the upload did not start or sent nothing. Mensaje: the reason of
// the two early stops (missing FTP client file, missing account code).
void SubirImagenesArticulo(const QStringList& Archivos, bool& HayError, QString& Mensaje);

} // namespace ModImagenesKC
