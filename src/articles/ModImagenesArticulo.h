#pragma once

#include <QString>

// The images folder of the articles: where an article's picture and its thumbnails are kept.
// Pictures are named after the article code, reduced to characters that are safe in a file name
// (NombreArchivoCodigo); every look-up of a picture uses the same reduction, so a code made only
// of letters, digits, "-", "_" and "." keeps the name it always had.
namespace ModImagenesArticulo {

// The images folder as an absolute path. A text shorter than 3 characters gives "". A text
// without a dot after its first character is a folder and comes back ending in a separator,
// under the program folder unless it is absolute; a file path under the program folder unless
// absolute.
QString RutaAbsolutaImagenes(const QString& Ruta);
// The name with every "." of its base replaced by "_"; a known picture extension stays.
QString NormalizarNombreImagen(const QString& Nombre);
// The trimmed code with every character other than a letter, a digit, "-", "_" or "." replaced
// by "_" (no folder separator, drive mark or quote can reach a path through a code).
QString NombreArchivoCodigo(const QString& Codigo);
// The thumbnail folders, largest last ("thumbs0" .. "thumbs4").
constexpr int CantidadMiniaturas = 5;
// Copies the picture file Origen into the images folder Carpeta (created when missing) under the
// code (with ".jpg" when ComoJpg, written as a JPEG) and writes its thumbnails; true when done.
// NombreDestino: the file name written.
bool GuardarImagenArticulo(const QString& Carpeta, const QString& Origen, const QString& Codigo, bool Normalizar,
                           QString& NombreDestino, bool ComoJpg);
// Deletes the article's picture files (jpg, jpeg, bmp, gif, png) in the folder and its thumbnail
// folders; with Indice > 0 the files of that extra picture ("_" and the index). Missing files are
// skipped. The number of files deleted.
int BorrarImagenArticulo(const QString& Carpeta, const QString& Codigo, int Indice);

} // namespace ModImagenesArticulo
