#pragma once

#include <QString>

#include "Currency.h"

// Scale labels: the barcodes that weighing and price-computing scales print, carrying an
// article code together with a weight, a quantity or an amount. The article lookup decodes
// them (ModArticulos::ExisteArticulo); the two steps below share its call state.
namespace ModEtiquetaBalanza {

// The label mask: the trimmed value of "TIPOEAN" (group "DATOS"), loaded when an article form
// starts (CargaTipoEAN); empty until then, and an empty mask decodes nothing.
inline QString gTipoEAN;
// Decimals of the label's amounts and quantities ("" or "0": none). Nothing assigns it.
inline QString gDecimalesBalanza;

// Reads gTipoEAN from the configuration (what the article forms do when they start).
void CargaTipoEAN();

// The divisor of the label decimals: 1, 10, 100, 1000 or 10000 for 0 to 4 decimals. Any other
// value reads as no decimals (1): dividing by nothing would fail every label.
int DivisorBalanza();

// State of one lookup shared with the decoding.
struct EstadoEtiqueta {
    bool Etiqueta = true; // still taken as a possible label
    int Signo = 1;        // -1 for a return label ("-" in front)
    int Inicio = 2;       // where the article code starts (1 or 2)
    int Divisor = 1;
};

// Decides whether Codigo is a label, removes a leading "-", cuts the article code out by the
// mask and reads the weight, quantity or amount. Clears Estado.Etiqueta when it is no label.
void DecodificaEtiqueta(QString& Codigo, double& Cantidad, Currency& Importe, EstadoEtiqueta& Estado,
                        const QString& Mascara);
void DecodificaEtiqueta(QString& Codigo, double& Cantidad, Currency& Importe, EstadoEtiqueta& Estado);

// After the lookup, when the label flag is still set: a weight read from a label becomes a
// count when the article found (unit UdBase) is not sold by the kilogram.
void CorrigeUnidad(double& Cantidad, const QString& UdBase, const EstadoEtiqueta& Estado, const QString& Mascara);
void CorrigeUnidad(double& Cantidad, const QString& UdBase, const EstadoEtiqueta& Estado);

void Reset();

} // namespace ModEtiquetaBalanza
