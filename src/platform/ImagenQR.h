#pragma once

#include <QByteArray>
#include <QString>

// A QR code (libqrencode, error correction M) drawn as a PNG picture: black modules on white
// with four modules of quiet zone on each side. The one QR writer of the program: the publishing
// window's link and the printed voucher both draw through it.
namespace ImagenQR {

// Writes the code of `datos` into `archivo`, `lado` pixels a side (0: eight pixels a module).
// False when the data does not fit a QR code or the file cannot be written.
bool Escribe(const QByteArray& datos, int lado, const QString& archivo);

} // namespace ImagenQR
