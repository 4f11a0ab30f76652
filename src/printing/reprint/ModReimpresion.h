#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Prints again a stored voucher by its type: receipts and payment orders through the receipt
// layout, purchase invoices ("FCC") straight with a selection on their supplier account, every
// other type through the voucher print data; then the voucher print.
namespace ModReimpresion {

// TipoComprobante comes back trimmed. NumeroComprobante: branch (4), number (8), letter (1).
void ImprimirComprobanteGenerico(QString& TipoComprobante, QString& NumeroComprobante, QString& CuentaTitular,
                                 QString& Fecha);

// The receipt and payment-order layout into the work table: fills Parametros (element 0 empty,
// then the report's parameter formulas).
using PreparaRecibo = std::function<void(const QString& TC, const QString& Sucursal, const QString& Numero,
                                         const QString& Letra, const QString& Cuenta, QStringList& Parametros,
                                         int Copias, int ItemsPorRecibo)>;
PreparaRecibo SetPreparaRecibo(PreparaRecibo prepara);

// Installs the reprint as the article form's "Ver comprobante", with the receipt layout, and the kitchen
// ticket in the voucher print.
void InstalaReimpresion();

} // namespace ModReimpresion
