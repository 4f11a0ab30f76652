/*
 * Stores and deletes picture files named after an article code, in one folder plus five thumbnail
 * sub-folders. Saving and deleting both build the folder with carpeta() and the file name with
 * base(), so a stored picture is found again by the same code and index. The calls share no state
 * beyond the files on disk.
 */
#include "ImagenArticulo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace ImagenArticulo {

namespace {

// The configured folder is written with either separator.
QDir carpeta(const QString& c)
{
    QString r = c;
    r.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // An empty folder means the current working directory.
    return QDir(r.isEmpty() ? QStringLiteral(".") : r);
}

QString base(const QString& codigo, int indice)
{
    QString b = codigo.trimmed();
    // A code never names a file outside the folder.
    b.replace(QLatin1Char('/'), QLatin1Char('_'));
    b.replace(QLatin1Char('\\'), QLatin1Char('_'));
    // Code "A/1" with index 2 gives "A_1_2"; index 0 adds no suffix.
    if (indice != 0)
        b += QStringLiteral("_%1").arg(indice);
    return b;
}

const int kAnchos[5] = {64, 128, 256, 512, 1024};

} // namespace

bool GuardarImagenArticulo(const QString& Carpeta, const QString& Origen, const QString& Codigo, int Indice,
                           QString& Guardado, bool ComoJpg)
{
    QImage imagen;
    if (!imagen.load(Origen))
        return false;
    const QDir dir = carpeta(Carpeta);
    if (!dir.exists() && !QDir().mkpath(dir.path()))
        return false;
    const QString extension = ComoJpg ? QStringLiteral("jpg") : QFileInfo(Origen).suffix().toLower();
    const QString nombre = base(Codigo, Indice) + QLatin1Char('.') + extension;
    const QString destino = dir.filePath(nombre);
    // When the source already is the stored file, it is neither deleted nor re-encoded.
    if (QFileInfo(Origen).absoluteFilePath() != QFileInfo(destino).absoluteFilePath()) {
        QFile::remove(destino);
        if (!imagen.save(destino))
            return false;
    }
    for (int t = 0; t < 5; ++t) {
        const QString sub = dir.filePath(QStringLiteral("thumbs%1").arg(t));
        QDir().mkpath(sub);
        // Never enlarges: a picture 300 pixels wide gives widths of 64, 128, 256, 300 and 300.
        const QImage miniatura = imagen.width() > kAnchos[t] ? imagen.scaledToWidth(kAnchos[t], Qt::SmoothTransformation) : imagen;
        miniatura.save(QDir(sub).filePath(nombre));
    }
    Guardado = nombre;
    return true;
}

bool BorrarImagenArticulo(const QString& Carpeta, const QString& Codigo, int Indice)
{
    const QDir dir = carpeta(Carpeta);
    const QString b = base(Codigo, Indice);
    bool borrado = false;
    for (const char* e : {"jpg", "jpeg", "bmp", "gif", "png"}) {
        const QString nombre = b + QLatin1Char('.') + QString::fromLatin1(e);
        // The removal stands left of || so that it runs for each extension, even after one has
        // succeeded.
        borrado = QFile::remove(dir.filePath(nombre)) || borrado;
        for (int t = 0; t < 5; ++t)
            QFile::remove(QDir(dir.filePath(QStringLiteral("thumbs%1").arg(t))).filePath(nombre));
    }
    return borrado;
}

} // namespace ImagenArticulo
