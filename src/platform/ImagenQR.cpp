#include "ImagenQR.h"

#include <QImage>
#include <QPainter>

#include <qrencode.h>

#include <algorithm>

#include "Paths.h"

namespace ImagenQR {

bool Escribe(const QByteArray& datos, int lado, const QString& archivo)
{
    QRcode* qr = QRcode_encodeData(datos.size(), reinterpret_cast<const unsigned char*>(datos.constData()), 0, QR_ECLEVEL_M);
    if (!qr)
        return false;
    const int modulos = qr->width + 8; // four modules of quiet zone on each side
    if (lado <= 0)
        lado = modulos * 8;
    lado = std::max(1, lado);
    QImage img(lado, lado, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        const double m = static_cast<double>(lado) / modulos;
        for (int y = 0; y < qr->width; ++y)
            for (int x = 0; x < qr->width; ++x)
                if (qr->data[y * qr->width + x] & 1)
                    p.fillRect(QRectF((x + 4) * m, (y + 4) * m, m, m), Qt::black);
    }
    QRcode_free(qr);
    return img.save(Paths::NativePath(archivo), "PNG");
}

} // namespace ImagenQR
