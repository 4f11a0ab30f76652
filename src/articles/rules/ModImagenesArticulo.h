#pragma once

#include <QSize>
#include <QString>

// The images folder of the articles: each article's picture, named after its code, and beside it
// five reduced copies in the sub-folders "thumbs0" to "thumbs4" (BMP files named after the code).
// The article record keeps only the stored name of its picture (RutaImagen); every reader turns it
// into a full path with RutaAbsolutaImagenes.
//
// A code becomes a file name through NombreArchivoCodigo: characters other than letters, digits,
// blanks, "-", "_" and "." become "_". A code holding a folder separator, or made only of dots,
// would name a file outside the folder (or the folder itself): such a code is refused.
namespace ModImagenesArticulo {

// Full path of a folder or file of the store. A text shorter than 3 characters gives "". When its
// first "." is missing or is its first character the text names a folder and comes back ending
// in a separator; otherwise it names a file. A relative text is taken under the program folder;
// an absolute one ("\\server", "X:", or this system's absolute form) stays as it is.
QString RutaAbsolutaImagenes(const QString& Ruta);
// A name fit for a file: a known picture ending (".bmp", ".jpg", ".png", ".gif"; ".jpeg" is
// dropped) set apart, every "." of the rest turned into "_". Case-sensitive.
QString NormalizarNombreImagen(const QString& Nombre);
// The trimmed code with every character other than a letter, a digit, a blank, "-", "_" or "."
// replaced by "_".
QString NombreArchivoCodigo(const QString& Codigo);
// False for a code that names no picture file: one whose reduced file name is empty or made only
// of dots. A "/" or "\" of a code ("10/20") is a "_" of its file name, so it never leaves the folder.
bool CodigoValidoImagen(const QString& Codigo);

// The thumbnail folders "thumbs0" .. "thumbs4", smallest first.
constexpr int CantidadMiniaturas = 5;
// The box thumbnail k is fitted into.
QSize CajaMiniatura(int k);
// Fits a size into a box keeping its proportions; a size already inside is never enlarged.
void AjustarTamanioProporcional(float Ancho, float Alto, float AnchoCaja, float AltoCaja, float& NuevoAncho,
                                float& NuevoAlto);
// The size of thumbnail k of a picture of that size (sides rounded half to even).
QSize TamanioMiniatura(const QSize& Imagen, int k);

// The file name of an article's picture: the code, "_" and the index text (a blank and the digits,
// or its minus sign) when the index is not 0, ".", the extension.
QString NombreImagen(const QString& Codigo, int Indice, const QString& Extension);

// Copies the picture file Origen byte for byte into the images folder Carpeta (which gets a final
// separator) under the article's name, then writes the five thumbnails from the stored file.
// The extension is "jpg" with ComoJpg, else the source's. NombreDestino receives the stored name
// (the folder text followed by the file name, relative when the folder is) before the copy runs.
// A source already being the stored file copies nothing and rebuilds the thumbnails. The images
// folder is created one level only (its parent must exist), then the thumbnail folders. A copy
// that fails (or a refused code) is reported to the operator and gives false with no thumbnail;
// a stored picture without readable pixels gives false too, without a message.
bool GuardarImagenArticulo(QString& Carpeta, const QString& Origen, const QString& Codigo, int Indice,
                           QString& NombreDestino, bool ComoJpg);
bool GuardarImagenArticulo(const QString& Carpeta, const QString& Origen, const QString& Codigo, int Indice,
                           QString& NombreDestino, bool ComoJpg);
// Deletes the article's picture files of that index (jpg, jpeg, bmp, gif, png) and its five
// thumbnails (whatever the index). Missing files are skipped. The number of files deleted.
int BorrarImagenArticulo(const QString& Carpeta, const QString& Codigo, int Indice);

// Re-saves the current article's picture (normally it only rebuilds its thumbnails), then lets the
// operator pick articles and stores the same picture for each, setting and replicating each row
// (Imagen null, desdetrigger 1, RutaImagen the stored name). A relative picture name is made
// absolute in the caller's variable before the first copy. Shows its own messages; "Finalizado"
// when the picked articles are done, "" when nothing was picked.
QString CopiarImagenArticulos(QString& Imagen, const QString& Carpeta, const QString& Codigo);

bool ExisteCarpeta(const QString& Carpeta);
// Creates one folder level; false when it could not (the parent must exist).
bool CrearCarpeta(const QString& Carpeta);

} // namespace ModImagenesArticulo
