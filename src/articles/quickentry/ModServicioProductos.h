#pragma once

#include <QDate>
#include <QString>
#include <QVector>

#include "Currency.h"

// The client of the product-information web service: the data of a barcode (description,
// brand, unit, picture and the prices commerces offer for it), the product picture and the
// icon of a commerce. Every request is a blocking GET; no method shows anything: each answers
// true or false with the reason in an error text.
namespace ModServicioProductos {

// One reference price: a commerce's offer for the product.
struct ProductPrice {
    QDate PriceDate;
    QString Commerce;
    Currency CurrentPrice;
    bool IsAvailable = false;
    qint32 AvailableQuantity = 0;
    QString Url;
};

// What a successful product-information reply carries.
struct InfoProducto {
    QString Description;
    QString ImageLinkToDownload;
    QString ImageName;
    QString DescriptionBrand;
    QString DescriptionUnitOfMeasurement;
    QVector<ProductPrice> Precios;
};

// The service's built-in address and key, used when the settings are blank.
QString DireccionPorDefecto();
QString ClavePorDefecto();

// Reads the body of a reply of status 200: true when it is a data object read whole (Info then
// describes the product); false with the reason in ErrMessage. Info may hold what was read before
// a failure.
bool LeeRespuesta(const QString& texto, InfoProducto& Info, QString& ErrMessage);

// GET Base + "/ProductInfo/" + ean + "?ApiKey=" + Clave, then LeeRespuesta.
bool GetProductInfo(const QString& Base, const QString& Clave, const QString& ean, InfoProducto& Info,
                    QString& ErrMessage);
// The product picture into Filename (a JPEG when ComoJpg).
bool DownloadProductImage(const QString& Base, const QString& Clave, const QString& ean, const QString& Filename,
                          QString& ErrMessage, bool ComoJpg);
// The icon of a commerce into Filename (an icon file when ComoIco).
bool DownloadCommerceFavIcon(const QString& Base, const QString& Clave, const QString& commerce,
                             const QString& Filename, QString& ErrMessage, bool ComoIco);

// URL escaping of the part before the query ("?" or "#"): blanks, "%" and other unsafe
// characters become %XX; the query is left alone. With Mas, "+" becomes "%2B" and then every
// blank "+". Raises ProgramError for a text longer than 2048 characters.
QString URLEncode(const QString& texto, bool Mas);
// The reverse: with Mas every "+" becomes a blank first, then every %XX its character.
QString URLDecode(const QString& texto, bool Mas);

} // namespace ModServicioProductos
