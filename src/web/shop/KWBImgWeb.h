#pragma once

#include <QString>
#include <QStringList>

// Image uploads of the web shop that go beside the shop synchronisation: the article thumbnails
// (and the account's logo) from the "thumbs3" folder of SHOPCART_CARPETAIMG, and the category
// images through the WordPress upload.
namespace KWBImgWeb {

// Archivos: entries 1 to the last are file names in the "thumbs3" folder (entry 0 unused); the
// command list is written from them. HayError: set when no file went up.
void SubirImagenesArticulosWeb(const QStringList& Archivos, bool& HayError);
// Sends "Rubro_" + the trimmed category + ".bmp" from the web images folder, when it is there.
void SubirImagenesRubros(const QString& IdRubro);
// LimpiarTextoWeb of the text; the second value is not used.
QString LimpiarTexto(const QString& Texto, const QString& Ignorado = QString());

} // namespace KWBImgWeb
