#pragma once

#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>

// The print data of vouchers: every row a voucher report prints, written into the print work
// table AUX_MV_CPTE for the station that prints (header observation, section bands, supply rows
// with their prices, lots and dispatches, other concepts, footer), every row of a voucher stamped
// with its amount in words, header text and payment terms, and one AUX_MV_CPTEQR row per voucher
// with the QR image, the tax agency's image and the company logo.
namespace ModGeneraAuxiliar {

// The QR-image component: CrearArchivo names the file the image goes to, GenerarImagen writes the
// image of the 13 values there; an empty answer means that no image was made.
class GeneradorQR {
public:
    virtual ~GeneradorQR() = default;
    virtual QString CrearArchivo() = 0;
    virtual QString GenerarImagen(const QVariantList& valores) = 0;
};
// Makes the component of each voucher; none installed (the default): no QR image.
using FabricaQR = std::function<std::unique_ptr<GeneradorQR>()>;
FabricaQR SetFabricaQR(FabricaQR fabrica);

// Fills the work table for one voucher (the "Desde" values alone), a range, a list of row ids
// (ListaIds, comma-separated numbers; TC "Todo" takes the type of the one id) or a list of voucher
// numbers (ListaComprobantes, comma-separated, each in apostrophes). IdTarea limits the print to
// one task. Agregar keeps the station's earlier rows. TC comes back fitted to 4 characters.
// No error stops it, and it shows none.
void GeneraAuxiliarComprobantes(QString& TC, const QString& PuntoVentaDesde, const QString& NumeroDesde,
                                const QString& LetraDesde, const QString& ComplementoDesde, int LineasTitulo,
                                const QString& PuntoVentaHasta = QString(), const QString& NumeroHasta = QString(),
                                const QString& LetraHasta = QString(), const QString& ComplementoHasta = QString(),
                                const QString& ListaIds = QString(), const QString& ListaComprobantes = QString(),
                                const QString& IdTarea = QString(), bool Agregar = false);

// The side of the company logo of a voucher type: "NO", "IZ" (left) or "CE" (centre).
QString LadoLogo(const QString& TC, const QString& ListaIds = QString());

// The rows of a section heading band: the heading's position among LineasTitulo rows, -1 for none.
// Row kinds in order ("M" heading, "3" filler).
QStringList FilasBanda(int LineasTitulo);

// True when the printed prices of a supply line get its VAT added.
bool SumaIvaAlPrecio(const QString& TC, const QString& IdComprobante, const QString& Importe,
                     const QString& ImporteSinIva, const QString& AlicIva, const QString& CondicionIva,
                     bool RobaIvaProforma);

} // namespace ModGeneraAuxiliar
