#pragma once

#include "Currency.h"

#include <QString>
#include <QStringList>

// The print rows of a stored receipt ("CB", "CBCT", "CBFP") or payment order ("PG", "PGFP",
// "OPG"): each work row of the station pairs one applied voucher (left half) with one payment
// line of the voucher's accounting entry (right half); then the other applications, the blank
// rows up to ItemsPorRecibo (-1: none) and the further copies.
namespace ModRecibos {

void GeneraAuxiliarRecibo_PagoCobranza(const QString& TipoComprobante, const QString& Sucursal, const QString& Numero,
                                       const QString& Letra, const QString& CuentaTitular, QStringList& Formulas,
                                       int Copias, int ItemsPorRecibo);

// The account code when ma_cuentas marks it as that retention kind ("RI", "RG", "RB", "RO").
QString EsCuentaRetIVA(const QString& CodigoCuenta);
QString EsCuentaRetGanancias(const QString& CodigoCuenta);
QString EsCuentaRetIBrutos(const QString& CodigoCuenta);
QString EsCuentaRetOtra(const QString& CodigoCuenta);

// The totals the last call gathered (the report parameters are built from them).
struct Totales {
    QString concepto;
    Currency comprobantes, aplicado, saldo, mediosPago, retGanancias, retIVA, retOtra, retIBrutos, retSUSS, descuentos;
};
const Totales& UltimosTotales();

} // namespace ModRecibos
