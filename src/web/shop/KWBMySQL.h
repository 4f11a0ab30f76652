#pragma once

#include <QString>
#include <QStringList>

// The web-shop image uploads and the values the publishing window shares with them: the local
// folder of the web images and the shop's FTP host, user and password. Uploads go through the FTP
// job runner with the command list "ComandosI.txt" of the program folder.
namespace KWBMySQL {

inline QString gRutaImagenesWeb;
inline QString gFTPServidor;
inline QString gFTPClave; // kept in memory only
inline QString gFTPUsuario;

// Writes the text and a line end (replacing the file when Sobrescribir, else appending).
void GrabarArchivoTexto(const QString& Archivo, const QString& Texto, bool Sobrescribir);
QString DevuelveTexto(const QString& Texto);
// The files named in the command list (already written by the caller) go up from the "thumbs3"
// folder of SHOPCART_CARPETAIMG. Archivos: index 0 unused. HayError: no file went up.
void SubirImagenesWeb(const QStringList& Archivos, bool& HayError);
// Writes the command list from Archivos and sends the files from gRutaImagenesWeb.
void SubirImagenesWordPress(const QStringList& Archivos, bool& HayError);
// The category's image "Rubro_<id>.bmp" of gRutaImagenesWeb, when it exists.
void SubirImagenesRubros(const QString& IdRubro);

void ResetKWBMySQL();

} // namespace KWBMySQL
