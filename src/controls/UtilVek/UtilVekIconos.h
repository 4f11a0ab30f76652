#pragma once

#include <QImage>
#include <QString>

class QPainter;
class QRectF;

// The toolbar's own icons for the standard item keys, drawn rather than read from files, so
// that a bar shows a complete set when no icon folder exists. Icon files found in the icon
// folders take precedence over these.
namespace UtilVekIconos {

// True for the nineteen keys of the standard set (upper-cased, trimmed).
bool TieneIcono(const QString& clave);
// Draws the icon of the key into the square centred in r; greyed when not enabled.
void Dibujar(QPainter& p, const QRectF& r, const QString& clave, bool habilitado);
// The icon of the key as an image of px × px (transparent background); a null image for a key
// without icon.
QImage Imagen(const QString& clave, int px, bool habilitado = true);
// Writes KEY.png and KEY_dis.png of every standard key into the folder (created when
// missing), px × px; the number of files written.
int ExportarIconos(const QString& carpeta, int px = 42);

} // namespace UtilVekIconos
