#pragma once

#include <QString>
#include <QVariantList>

// The QR of an electronic voucher as the tax agency's readers verify it: a link to the agency's
// verification page whose parameter "p" is the voucher's items as JSON, in base64.
namespace QRComprobante {

// The agency's verification page; the link is this text followed by the base64 JSON.
inline constexpr const char* kPaginaVerificacion = "https://www.afip.gob.ar/fe/qr/?p=";

// The link of the 13 values the print data hands the QR component, in their order: version,
// date, issuer's tax number, point of sale, voucher type, number, amount (13 integer and 2
// decimal digits, no separator), currency, rate (1, or 13 integer and 6 decimal digits),
// receiver's document type and number, kind and authorisation code. Amount and rate are
// written as decimals with ".", whatever the station's locale.
QString Enlace(const QVariantList& valores);

// Installs the program's QR component (the link of Enlace drawn by the program's QR writer):
// every voucher printed after it carries its QR.
void Instala();

} // namespace QRComprobante
