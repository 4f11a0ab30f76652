#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <functional>

#include "Currency.h"
#include "Recordset.h"

// Accounting helpers of the vouchers: the level tables of the account plan and of the article
// families, banks, cheques and chequebooks, the tax and retention accounts of receipts and
// payment orders, and the print of an accounting entry.
namespace ModContabilidad {

// One level table: digits of each of the six levels with their sum, and the end of each level
// (the length of a code of that level) with the total.
struct TablaNiveles {
    std::array<int, 6> Digitos{};
    int TotalDigitos = 0;
    std::array<int, 6> Fin{};
    int Total = 0;
};

// Account plan: chapter, sub-chapter, heading, sub-heading, account, sub-account.
inline TablaNiveles NivelesPlanCuentas;
// Article families, levels 1 to 6.
inline TablaNiveles NivelesFamilia;

void CargaDigitosPlanCuentas();
void CargaDigitosPlanCuentas2();
void CargaNivelesFamilia();
void CargaNivelesFamilia2();
// The parent family of a code, or ""; reads the ends loaded by CargaNivelesFamilia2.
QString ObtieneFamiliaPadre(const QVariant& Codigo);

// ---- banks, cheques and chequebooks ------------------------------------------------------------
// The received cheque is in the portfolio; Registros is left on its row (with Importe above 0, on
// the first row of that amount).
bool ExisteChequeEnCartera(const QString& IdBanco, const QVariant& NroCheque, RecordsetPtr& Registros,
                           const Currency& Importe);
// The bank of a bank account, or the account itself.
QString ObtieneBancoDeCuenta(const QVariant& Cuenta, const QString& Reservado = QString(), bool Reservado2 = false);
// The (deferred) account of a bank, or, for an account, that account when a chequebook names it.
QString ObtieneCuentasDeBanco(const QString& Banco, bool Diferido, bool EsCuenta);
bool ExisteChequeFirmado(const QString& Cuenta, const QVariant& NroCheque);
// The own cheque number lies inside a chequebook of the bank and series.
bool ValidaChequera(const QString& IdBanco, const QString& Serie, double Numero, bool Avisar);

// ---- tax and retention accounts ------------------------------------------------------------------
// EsCobranza: the receipt side (CB_ columns); otherwise the payment side (PG_ columns).
void CuentaIVADF(QString& CtaRetIVA, QString& CtaRetIB, QString& CtaRetGan, QString& CtaDescuento, bool EsCobranza);

// ---- accounting-entry print ------------------------------------------------------------------------
// What the entry print hands to the report-printing object, in the order of its calls.
struct PedidoReporte {
    enum Destinos { DestinoPantalla = 0, DestinoImpresora = 1 };
    int Destino = DestinoPantalla;
    bool OpcionImpresion = false;
    QString Reporte;
    QStringList Formulas;      // the formula array (one empty element)
    QString Seleccion;         // the selection formula
    QString CadenaODBC;
    QStringList TextosFormula; // "EMPRESA = '...'", "ENQUEMONEDA = '1'"
    QStringList SubReportes;   // three names
    int OpcionFinal = 0;
};
// The report printer; installed by the printing area. Without one nothing is printed.
using ImpresorReportes = std::function<void(const PedidoReporte&)>;
ImpresorReportes SetImpresorReportes(ImpresorReportes impresor);

// The selection formula of an entry's rows.
QString FormulaSeleccionAsiento(const QString& TC, const QString& Sucursal, const QString& Numero, const QString& Letra,
                                const QString& MesOperativo, const QString& NroAsiento, const QVariant& Periodo);
void ImprimeAsiento(const QString& TC, const QString& Sucursal, const QString& Numero, const QString& Letra,
                    const QString& MesOperativo, const QString& NroAsiento, const QVariant& Periodo, bool CentroCostos,
                    bool EnPantalla, bool Ticket80mm);

void ResetModContabilidad();

} // namespace ModContabilidad
