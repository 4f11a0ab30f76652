#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>

#include "Currency.h"
#include "HttpClient.h"

class Recordset;

// Article rules that the article forms, the sheet and the voucher engine share: the article's
// unit, stock voucher numbers, lots and inputs, warehouse positions, the description from the
// article web service, cost propagation to composed articles and price/margin arithmetic.
namespace RT_ARTICULOS {

// The article's own unit, trimmed ("" when the article does not exist).
QString UnidadArticulo(const QString& IdArticulo);

// ---- stock vouchers, lots and inputs ------------------------------------------------------------
// One element of a lot allocation (lot number, blank unit, quantity taken) or of an input list
// (input article, unit, quantity). Texts are fixed-width when filled: NroLote 25, Unidad 4,
// left-aligned and blank-filled; an element that was added and not filled is empty.
struct LoteAsignado {
    QString NroLote;
    QString Unidad;
    double Cantidad = 0;
};

// Sucursal + eight-digit number + Letra of a new stock voucher of type TC not yet used in
// V_MV_STOCK; an invalid QVariant when the call was left on an error.
QVariant AsignarNumeroComprobante(const QString& TC, const QString& Sucursal, const QString& Letra);
// Cantidad taken from the article's lots in the warehouse, lot by lot in lot-number order.
bool ArticuloTieneLotes(QString IdArticulo, const QString& IdDeposito, QVector<LoteAsignado>& Lotes, double Cantidad);
// The article's recipe; the list ends with an empty element. SoloVerificar: only whether it has one.
bool IdArticuloTieneInsumos(QString IdArticulo, QVector<LoteAsignado>& Insumos, bool SoloVerificar);

// The next number (eight digits) of a voucher type from the voucher books. Installed by the
// voucher numbering; without it the proposal is "00000001" and the stock movements decide.
using NumeracionHook = std::function<QString(const QString& TC, const QString& Sucursal, const QString& Letra,
                                             bool Verificar, const QString& UnidadNegocio)>;
NumeracionHook SetNumeracionHook(NumeracionHook hook);

// ---- warehouse positions -------------------------------------------------------------------------
// The positions of the warehouse where the article belongs, in order of preference, followed by
// one empty element. A blank warehouse is taken from the positions table; IdDeposito comes back
// fitted to 4 characters.
void ObtienePosicionesArticulo(const QString& IdArticulo, QString& IdDeposito, QStringList& Posiciones,
                               const QString& PosicionExcluida);

// ---- article web service -------------------------------------------------------------------------
// The description of a new code from the service of configuration WSArticulos; "" whenever the
// feature is off, the code is short, or the service gives none. Never shows anything.
QString ObtieneDescripcionWS(const QString& Codigo);
// Time-outs of that request (by default the program's: 5 s resolve, 5 s connect, 10 s send, 30 s receive).
void SetTiemposWS(const HttpClient::Timeouts& t);

// ---- cost propagation ----------------------------------------------------------------------------
// Re-costs the articles built from IdInsumo (and, with NivelInicial, those built from them: two
// levels per call) and, when margins are kept, their sale lists or the price draft.
// Formulario: the calling window; its QProgressBar child named "PBActualizando" (when there is
// one) shows the progress of the first level. All of it lands in one transaction, or, when the
// database refuses a statement, none of it (the operator may run it again): false then. The
// articles, sale lists and draft rows written go to the points of sale once it committed.
bool ActualizaCostoCompuestos(QObject* Formulario, const QString& IdInsumo, const QString& Moneda, bool NivelInicial);
// The same from several inputs at once, as one action.
bool ActualizaCostoCompuestos(QObject* Formulario, const QStringList& Insumos, const QString& Moneda);

// The cost of an input article in a currency (the voucher totals' price of class 0 in no list).
// Without a hook installed, the article's COSTO as stored.
using CostoArticuloHook = std::function<Currency(const QString& IdArticulo, const QString& Moneda)>;
CostoArticuloHook SetCostoArticuloHook(CostoArticuloHook hook);
// The cost of one unit of an input article in its own unit and that currency (the hook's answer).
Currency CostoDeArticulo(const QString& IdArticulo, const QString& Moneda);
// An article's price of class Clase (0 the cost) from its row, in currency Moneda ("1" the first):
// with several currencies in use, the price in the article's own currency (MONEDA) at the latest
// rate of both, as the voucher totals take it.
Currency PrecioEnMoneda(const Recordset& Articulo, int Clase, const QString& Moneda);
// Replication of a changed table's rows (operation 1 copies, 3 deletes) to the point-of-sale and
// group databases; without a hook, ModGruposEmp::ActualizaGEmpresas (tests install their own).
using ReplicaHook = std::function<void(const QString& Tabla, int Operacion, const QString& Condicion)>;
ReplicaHook SetReplicaHook(ReplicaHook hook);

// ---- prices and margins --------------------------------------------------------------------------
// pCalUtilidad: the margin in percent of pFinal over pBase (the price without VAT at the session's
// amount decimals); else the price from pBase and the margin pUtilidad, with the article's VAT when
// VentaCIVA. The arithmetic is PrecioArticulo's. IdArticulo comes back fitted to 25.
Currency CalculaPrecioUtilidad(QString& IdArticulo, const Currency& pBase, const Currency& pUtilidad,
                               const Currency& pFinal, bool pCalUtilidad, bool VentaCIVA);
// The same with the article's row already read (its TasaIVA and Exento), for a caller that has
// just read it.
Currency CalculaPrecioUtilidad(const Recordset& Articulo, const Currency& pBase, const Currency& pUtilidad,
                               const Currency& pFinal, bool pCalUtilidad, bool VentaCIVA);
// The same with the VAT rate to use already chosen (the article's, or piva where the article's is
// 0) and its exemption: nothing is read, for a run that read them once.
Currency CalculaPrecioUtilidadConTasa(const Currency& TasaUsada, bool Exento, const Currency& pBase,
                                      const Currency& pUtilidad, const Currency& pFinal, bool pCalUtilidad,
                                      bool VentaCIVA);
// Minutes and seconds as hours; Minutos receives the seconds as minutes.
Currency ConvierteTiempoAHoras(Currency& Minutos, int Segundos);


// Hooks back to their defaults (tests).
void Reset();

} // namespace RT_ARTICULOS
