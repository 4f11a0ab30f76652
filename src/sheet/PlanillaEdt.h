#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include "Currency.h"

// The article sheet's rules that need no window: the SELECT of the sheet views, the stock
// levels, the width rows, the price-list items and the margin arithmetic.
namespace PlanillaEdt {

// The mode of the run, from the command line's mode word (compared without regard to case).
enum class Modo { Normal, Borrador, CodigosBarra };
Modo ModoDe(const QString& ParametroAdicional);
QString CaptionDe(Modo modo);

// The texts of the filter frame, as typed.
struct Filtros {
    QString CodigoDesde, CodigoHasta, Descripcion, ProveedorDesde, ProveedorHasta;
    QString RubroDesde, RubroHasta, TipoDesde, TipoHasta, FamiliaDesde, FamiliaHasta;
    QString Deposito, FechaAlta;
    bool IncluirBajas = false;  // chkActivos
    bool StockMinimo = false;   // chkStockMinimo
    bool MuestraStock = false;  // chkMuestraStock
};

// The eight class names (the titles of the price columns).
using NombresClases = QStringList;

// Column lists of the three views (A: with stock, B: without, C: the draft).
QString ListaA(const NombresClases& clases);
QString ListaB(const NombresClases& clases);
QString ListaC(const NombresClases& clases);
// A class name as a column alias: between brackets, a "]" inside doubled.
QString AliasColumna(const QString& nombre);

// The condition text of the filters (without WHERE), and the whole SELECT of "&Ejecutar"
// (without the order the grid receives after it).
QString CondicionFiltros(const Filtros& f);
QString SentenciaPlanilla(const Filtros& f, Modo modo, const NombresClases& clases);
inline QString OrdenPlanilla() { return QStringLiteral("Order by [idarticulo] Asc"); }
// The title a column of the sheet shows for its field name, in the operator's words ("Código"
// for IdArticulo, "Fecha Último Costo" for FHULTIMOCOSTO); "" for a name it does not know (a
// price class's or a list's own name), which shows as it is.
QString TituloEnPalabras(const QString& campo);
// The view a SELECT of these filters reads.
QString VistaPlanilla(const Filtros& f, Modo modo);

// Discount and surcharge columns.
bool EsColumnaNumero(const QString& nombreColumna);
// The number the leading digits and point of a text give (0 when none).
double NumeroInicial(const QString& texto);

// Stock levels 1..4 of a row (S stock, P reorder point).
int NivelStock(const Currency& S, const Currency& P);
// A configured level colour (RGB, red in the low byte); 0 is white. False when the text is no
// whole number.
bool ColorNivel(const QVariant& valor, QColor& color);

// Column widths per operator and mode.
QString ClaveAnchosColumnas(const QString& NombreFormulario, const QString& ParametroAdicional);
QString SentenciaLeeAnchos(const QString& clave, const QString& usuario);
QString SentenciaBorraAnchos(const QString& clave, const QString& usuario);
// The multi-row inserts of the entries (in order), 200 tuples each.
QStringList SentenciasInsertaAnchos(const QString& clave, const QString& usuario,
                                    const QVector<QPair<QString, int>>& anchos);

// The price-list picker's item text and the list key read back from it.
QString TextoItemLista(const QString& idLista, const QString& nombre);
QString ClaveItemLista(const QString& texto);
// The list filter of AgregaListas over the checked keys ("" when none).
QString FiltroListas(const QStringList& claves);

// The template key of the grid's column choice.
QString NombreObjetoPlantilla(const QString& textoCombo);
inline QString ClaveProgramaPlantillas() { return QStringLiteral("tarvel"); }

// The sheet's margin takes the price without VAT at two decimals (its own rule; the article forms
// take the articles' decimals).
inline constexpr int kDecimalesSinIvaPlanilla = 2;

} // namespace PlanillaEdt
