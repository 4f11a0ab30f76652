#pragma once

#include <QString>

// The article's picture files in the images folder: the picture under the article's code and its
// thumbnails in the sub-folders thumbs0 to thumbs4.
namespace ImagenArticulo {

// Copies the picture into the folder as <code> (with "_<index>" when the index is not 0), in jpg
// when ComoJpg, and writes its thumbnails; Guardado receives the stored file name. True when the
// picture was stored.
bool GuardarImagenArticulo(const QString& Carpeta, const QString& Origen, const QString& Codigo, int Indice,
                           QString& Guardado, bool ComoJpg);

// Deletes the article's picture files (jpg, jpeg, bmp, gif, png) and their thumbnails.
bool BorrarImagenArticulo(const QString& Carpeta, const QString& Codigo, int Indice);

} // namespace ImagenArticulo
