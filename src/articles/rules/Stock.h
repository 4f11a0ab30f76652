#pragma once

#include <QString>

#include "Currency.h"

// Unit equivalences of an article and its stock by warehouse and unit. Nothing is kept between
// calls: every answer is read through the main connection.
namespace Stock {

// ---- unit equivalences (S_TA_EQUIV) -------------------------------------------------------------
// The operator ("*" or "/") and coefficient such that one UnidadEquivalente equals
// (1 Operador Coeficiente) Unidad. Unidad empty stands for the article's own unit and receives
// it. SinUnidad: the reference unit is blank (nothing is looked up).
bool IdArticuloTieneEquivalencias(const QString& IdArticulo, const QString& UnidadEquivalente, QString& Operador,
                                  QString& Unidad, double& Coeficiente, bool& SinUnidad);
// Cantidad (in Unidad) expressed in UnidadEquivalente, to four decimals; 0 without a relation.
double ConvierteCantidadEquivalente(const QString& IdArticulo, const QString& Unidad, double Cantidad,
                                    const QString& UnidadEquivalente);
// Cantidad (in UnidadEquivalente) expressed in Unidad, unrounded; unchanged without a relation.
double ConvierteCantidadEquivalenteInversa(const QString& IdArticulo, const QString& Unidad, double Cantidad,
                                           const QString& UnidadEquivalente);
// An amount per reference unit turned into an amount per asked unit with a pair already found.
Currency AplicaCoeficiente(const Currency& Valor, const QString& Operador, double Coeficiente);

// ---- stock -------------------------------------------------------------------------------------
// The stock of the article in the warehouse (blank: every warehouse) counted in Unidad. An empty
// article code leaves Stock as it came.
void ControlStock(const QString& IdDeposito, const QString& IdArticulo, const QString& Unidad, double& Stock);

// The cells of a voucher's article grid that CompletaCantidadesEquivalentes reads and writes,
// reached by row and column as the voucher engine lays them out.
class GrillaArticulos {
public:
    virtual ~GrillaArticulos() = default;
    virtual int Row() const = 0;
    virtual QString TextMatrix(int fila, int columna) const = 0;
    virtual void SetTextMatrix(int fila, int columna, const QString& texto) = 0;
};

// Columns of the voucher's article grid used here.
namespace ColGrilla {
constexpr int Articulo = 0;
constexpr int Unidad = 5;
constexpr int Cantidad = 8;
constexpr int UnidadEquiv = 11;
constexpr int CantidadEquiv = 12;
constexpr int CantidadM3 = 65;
constexpr int CantidadBultos = 66;
constexpr int CantidadKg = 67;
constexpr int PideEquivalencia = 97;
} // namespace ColGrilla

// The current line's quantity in the configured package, volume and weight units.
void CompletaCantidadesEquivalentes(GrillaArticulos& Grilla);

} // namespace Stock
