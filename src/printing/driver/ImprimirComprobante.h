#pragma once

#include <QString>
#include <QStringList>

#include <functional>

#include "Currency.h"
#include "reports/ModReportes.h"

// The voucher print: classifies the voucher type (accounting, stock or document), builds the
// report's header formulas, resolves the report files and selection formula of the type, settles
// destination and printer from the printer settings of the type, and prints the copies through
// the report printing object (gExtReporte()). It prints whatever the print work table holds for
// the station; it never writes it.
namespace ModImprimirComprobante {

void ImprimirComprobante(const QString& TC, const QString& IdComprobante, const QString& IdComplemento,
                         QString ClaveReporte, QStringList& Orden, QString& Seleccion, const QStringList& FormulasExtra,
                         int& CodigoDestino, bool VariosComprobantes, const QString& FechaComprobante,
                         const QString& OpcionReporte, bool& EsContable, bool UnaCopia);

// The accounting entries of a voucher, each printed on the screen.
void ImprimeAsientosComprobante(const QString& TC, const QString& IdComprobante, const QString& Fecha, bool CCosto);
// One accounting entry through the report printing object.
void ImprimeAsiento(const QString& TC, const QString& Sucursal, const QString& Numero, const QString& Letra,
                    const QString& MesOperativo, const QString& NroAsiento, const QString& Periodo, bool CCosto,
                    bool EnPantalla, bool Formato80mm);
// Installs the report printing object as the printer of the accounting helpers' entry print.
void InstalaImpresionAsientos();

// Payment means of the receipt applied to an invoice (FC: CBCT, FP: CBFP).
struct MediosDePago {
    Currency efectivo, tarjeta, otros, cheque;
    QString textoEfectivo, textoTarjeta, textoOtros, textoCheque;
};
MediosDePago ObtieneMediosDePagoComprobante(const QString& TC, const QString& IdComprobante);
// The footer text "Su pago: ..." of an invoice from its payment means and legend.
QString TextoPieDePagina(const MediosDePago& m, const QString& Leyenda);

// True when a printer of that name is installed (a remote-desktop redirection suffix ignored);
// NombreEncontrado and Detalle get the installed printer's device name and port on such a match.
bool ImpresoraDisponible(const QString& Nombre, QString& NombreEncontrado, QString& Detalle);
QString NombreImpresoraSinRedireccion(const QString& Nombre);
// The installed printers (device name, port); tests replace the list.
struct ImpresoraInstalada {
    QString nombre, puerto;
};
using ListaImpresoras = std::function<QList<ImpresoraInstalada>()>;
ListaImpresoras SetListaImpresoras(ListaImpresoras lista);

// The order ticket to a kitchen printer (installed by the kitchen-printer printing; without one
// nothing is sent).
using Comandera = std::function<void(const QString& TC, const QString& IdComprobante, const QString& Destino,
                                     bool Cocina, bool Barra)>;
Comandera SetComandera(Comandera comandera);

} // namespace ModImprimirComprobante
