/*
 * Resolves the images folder, turns article codes into file names, and stores or deletes a picture
 * with its thumbnails. Saving and deleting both start from RutaAbsolutaImagenes and
 * NombreArchivoCodigo, and stop when either yields an empty string. A save writes the main file
 * first and the thumbnails after it, and reports the file name once they are all written.
 */
#include "ModImagenesArticulo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include "Paths.h"

namespace ModImagenesArticulo {

namespace {

// Accepts a network prefix, a drive letter such as "C:", or a path that is absolute on the running
// platform.
bool esAbsoluta(const QString& r)
{
    return r.startsWith(QLatin1String("\\\\")) || (r.size() > 1 && r.at(1) == QLatin1Char(':')) ||
           QDir::isAbsolutePath(Paths::NativePath(r));
}

// Thumbnail sizes, thumbs0 to thumbs4 (the largest is the one the form shows).
const QSize kMiniaturas[CantidadMiniaturas] = {{60, 72}, {100, 120}, {150, 180}, {200, 240}, {300, 360}};

} // namespace

QString RutaAbsolutaImagenes(const QString& Ruta)
{
    const QString r = Ruta.trimmed();
    // The empty result tells the callers that there is no usable folder.
    if (r.size() < 3)
        return QString();
    // A dot after the first character marks a file; a path without one is a folder and gets the
    // trailing separator that later concatenations rely on.
    const bool carpeta = r.indexOf(QLatin1Char('.'), 1) < 0;
    QString ruta = Paths::NativePath(r);
    if (!esAbsoluta(r))
        ruta = Paths::AgregaBarra(Paths::CarpetaPrograma()) + ruta;
    return carpeta ? Paths::AgregaBarra(ruta) : ruta;
}

QString NormalizarNombreImagen(const QString& Nombre)
{
    QString base = Nombre;
    QString ext;
    const int punto = Nombre.lastIndexOf(QLatin1Char('.'));
    // Only a known picture extension keeps its dot: "AB.12.JPG" becomes "AB_12.JPG" and "AB.12"
    // becomes "AB_12".
    if (punto >= 0) {
        const QString e = Nombre.mid(punto).toLower();
        for (const char* k : {".bmp", ".jpg", ".png", ".gif", ".jpeg"})
            if (e == QLatin1String(k)) {
                base = Nombre.left(punto);
                ext = Nombre.mid(punto);
            }
    }
    base.replace(QLatin1Char('.'), QLatin1Char('_'));
    return base + ext;
}

QString NombreArchivoCodigo(const QString& Codigo)
{
    QString r = Codigo.trimmed();
    for (QChar& c : r)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_') || c == QLatin1Char('.')))
            c = QLatin1Char('_');
    return r;
}

bool GuardarImagenArticulo(const QString& Carpeta, const QString& Origen, const QString& Codigo, bool Normalizar,
                           QString& NombreDestino, bool ComoJpg)
{
    NombreDestino.clear();
    const QString carpeta = RutaAbsolutaImagenes(Carpeta);
    const QString origen = Paths::NativePath(Origen.trimmed());
    if (carpeta.isEmpty() || origen.isEmpty() || NombreArchivoCodigo(Codigo).isEmpty())
        return false;
    QImageReader lector(origen);
    // Must be set before read(): the orientation stored in the picture is then applied to the
    // thumbnails and the re-encoded jpg.
    lector.setAutoTransform(true);
    const QImage imagen = lector.read();
    if (imagen.isNull())
        return false;
    QString nombre = NombreArchivoCodigo(Codigo);
    if (Normalizar)
        nombre = NormalizarNombreImagen(nombre);
    nombre += ComoJpg ? QStringLiteral(".jpg") : QStringLiteral(".") + QFileInfo(origen).suffix().toLower();
    if (!QDir().mkpath(carpeta))
        return false;
    const QString destino = carpeta + nombre;
    // A destination that does not exist yet has an empty canonical path, so it differs from the
    // source. When both are the same file the step is skipped, since removing the destination
    // would delete the source.
    if (QFileInfo(origen).canonicalFilePath() != QFileInfo(destino).canonicalFilePath()) {
        if (ComoJpg) {
            if (!imagen.save(destino, "JPG"))
                return false;
        } else {
            // QFile::copy refuses to overwrite an existing file.
            QFile::remove(destino);
            if (!QFile::copy(origen, destino))
                return false;
        }
    }
    for (int i = 0; i < CantidadMiniaturas; ++i) {
        const QString sub = carpeta + QStringLiteral("thumbs%1").arg(i) + QDir::separator();
        if (!QDir().mkpath(sub))
            return false;
        // Fits the box without enlarging: 600 x 600 becomes 60 x 60 in thumbs0 and 300 x 300 in
        // thumbs4.
        const QImage mini = imagen.width() > kMiniaturas[i].width() || imagen.height() > kMiniaturas[i].height()
                                ? imagen.scaled(kMiniaturas[i], Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                : imagen;
        if (!mini.save(sub + nombre, ComoJpg ? "JPG" : nullptr))
            return false;
    }
    NombreDestino = nombre;
    return true;
}

int BorrarImagenArticulo(const QString& Carpeta, const QString& Codigo, int Indice)
{
    const QString carpeta = RutaAbsolutaImagenes(Carpeta);
    QString base = NombreArchivoCodigo(Codigo);
    if (carpeta.isEmpty() || base.isEmpty())
        return 0;
    if (Indice != 0)
        base += QStringLiteral("_%1").arg(Indice);
    int borrados = 0;
    QStringList carpetas;
    for (int i = CantidadMiniaturas - 1; i >= 0; --i)
        carpetas << carpeta + QStringLiteral("thumbs%1").arg(i) + QDir::separator();
    carpetas << carpeta;
    for (const QString& c : carpetas)
        for (const char* ext : {".jpg", ".jpeg", ".bmp", ".gif", ".png"}) {
            const QString f = c + base + QLatin1String(ext);
            // Counts files, not pictures: one jpg with its five thumbnails gives 6.
            if (QFileInfo(f).isFile() && QFile::remove(f))
                ++borrados;
        }
    return borrados;
}

} // namespace ModImagenesArticulo
