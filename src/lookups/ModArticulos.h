#pragma once

#include <QString>

#include "Currency.h"
#include "Recordset.h"

// The article lookup behind every code field: what the operator typed or scanned (the id, a
// barcode, a shipping-carton barcode, an alternative barcode, a supplier's code or a scale label,
// optionally after "quantity*" or "batchA") becomes one article of V_MA_ARTICULOS.
namespace ModArticulos {

// True when an article was found (and not refused by the business-unit check). On success
// Codigo is the article's IdArticulo as stored and Rs holds its row; Rs always ends with the last
// statement's recordset (empty after a miss). SoloLectura False opens the rows editable.
// PorCodigoBarra tries the whole text as id and main barcode before any label decoding; it comes
// back False for texts of three characters or fewer. A blank supplier account leaves the
// supplier stage out, a blank list its price-list step. ModoAviso: 0 a business-unit refusal is
// shown and fails, 1 it is accepted and ModoAviso becomes 2, other values accept it silently.
// Errors go to the error treatment ("ExisteArticulo"); a lookup left there returns False.
bool ExisteArticulo(QString& Codigo, RecordsetPtr& Rs, bool SoloLectura, bool& PorCodigoBarra, QString& Descripcion,
                    const QString& CuentaProveedor, QString& UdBase, const QString& IdLista, double& Cantidad,
                    Currency& Importe, QString& Lote, const QString& TipoComprobante, int& ModoAviso);

// The form every window of this program uses: by code and barcodes, no supplier, no price list,
// no voucher type, refusals shown.
bool ExisteArticulo(QString& Codigo, RecordsetPtr& Rs, bool SoloLectura = true);

// The program names under which the lookup leaves the quantity and batch prefixes alone, and
// those that check the business unit of the article.
bool OmitePrefijos(const QString& Ejecutable);
bool ControlaUnidadNegocio(const QString& Ejecutable);

// The title an article column shows for its field name, in the operator's words ("Código" for
// IdArticulo, "Fecha Último Costo" for FHULTIMOCOSTO, "Precio Proveedor" for the draft review's
// PRECIO_PROVEEDOR); "" for a name it does not know (a price class's or a list's own name), which
// shows as it is.
QString TituloDeColumna(const QString& campo);

} // namespace ModArticulos
