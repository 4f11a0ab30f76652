#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

#include "Currency.h"

class QLabel;
class Recordset;

// The mass price increase: one percentage (or number of margin points) applied to one sale list,
// one cost component of the article master or one pair of linked lists, for a set of articles.
// With the price draft in use the result is staged in it; otherwise the rows are rewritten in
// place. A run reads its rows once and writes them in batches
// (docs/architecture.md, "Mass price increase"); every written row is replicated after its batch.
namespace modAplicarAumento {

// What a run works on and how: the configuration and the columns, read and chosen once as it
// starts; every article of the run takes the same route.
struct AjustesAumento {
    int decimales = 0;       // CantidadDecimalesArticulos
    int decimalesListas = -1; // the same as amounts are shown (resolved once by the run; -1 at each row)
    bool retail = false, borrador = false, maestroConIva = false, clase2ConIva = false;
    int condIvaEmpresa = 0;  // the company's VAT condition (5: no VAT)
    Currency fijo;           // the percentage (or margin points) at four decimals
    bool markup = false;     // a margin run
    Currency piva;           // the VAT rate of an article whose own is 0
    QString tabla;           // V_MA_ARTICULOS or VT_MA_PRECIOS_ARTICULOS
    QString origen, destino; // the source and destination columns
    QString columnaVenta;    // "PRECIO" and the sale class
    bool esCosto = false, hayLista = false, enlazada = false;
    bool rutaBorrador = false;      // each article's draft row of the list
    bool rutaCostoBorrador = false; // each article's cost component into the draft
};

// What one article's increase reads: of its source row (the current row, or the origin list's row
// in a linked run) and of its article row (TasaIVA and Exento as the margin arithmetic reads them,
// Exento also as a flag, COSTO).
struct FilaAumento {
    QVariant origen, destino, costo, utilidad, conIva, precio1;
    Currency tasaIva;
    bool exentoIva = false, exento = false;
    Currency costoArticulo;
};

// What the increase makes of one article.
struct PreciosAumento {
    Currency destino;          // the destination column's new value, two decimals
    bool conUtilidad = false;  // the row's Utilidad takes `utilidad`
    Currency utilidad;
    // A draft row's precio1 at the article decimals; none where the source's is Null, which the
    // rule cannot take (the run's error treatment then meets it).
    std::optional<Currency> precio1;
};

// The new prices of one article: a function of its values and the run's settings alone, which
// reads nothing.
PreciosAumento CalculaArticulo(const AjustesAumento& Ajustes, const FilaAumento& Fila);

// The operator confirmed an increase in this program run; only the increase dialog's
// "&Aplicar aumento" clears it.
inline bool gAumentoConfirmado = false;
// The last run's confirmation was answered No: it changed nothing.
inline bool gAumentoRechazado = false;

// Rows the runs wrote in place (not into the draft) since the increase dialog opened: sale-list
// rows (the lists a retail re-costing re-priced among them) and article master rows. The sheet's
// closing notice says what they changed.
inline int gListasActualizadas = 0;
inline int gArticulosActualizados = 0;
// The articles the last run raised, in place or into the draft (those it reached to the end).
inline int gArticulosAumentados = 0;

// The price draft in use (Articulos::BorradorActivo), in either edition: sale-list, linked-list
// and cost-component runs stage their result in the price draft instead of writing the rows.
bool AumentoAlBorrador();

// Valor raised by Porcentaje (the added part rounded to four decimals, halves to even); VAT is
// added when ConIva and not Exento and either a cost goes into a price or, on the article master,
// one column goes into another. A TasaIVA of 0 then takes the key piva (written back).
Currency AplicaPorcentaje(const Currency& Valor, double Porcentaje, const QString& ColumnaOrigen,
                          const QString& ColumnaDestino, Currency& TasaIVA, bool ConIva, bool Exento,
                          const QString& Tabla);

// The price of Costo at the margin Utilidad, that margin first raised to the real margin of Precio
// over Costo plus PuntosUtilidad when the points are above 0. UtilidadNueva: the margin used.
// Articulo: the article's row when the caller has just read it (otherwise it is read here).
Currency AumentaUtilidad(const QString& IdArticulo, const Currency& Costo, const Currency& Precio, Currency& Utilidad,
                         bool ConIva, double PuntosUtilidad, Currency& UtilidadNueva,
                         const Recordset* Articulo = nullptr);

// The article's cost rebuilt from its supplier price, taxes, discounts, surcharges, freight and
// insurance with one component (Columna "Precio1", "Precio2" or "Precio3") taking Valor; when
// margins are kept (RespetarMKUP), every sale list of the article is staged re-priced in the draft,
// each staged row replicated. Raises ProgramError on data the rebuild cannot take (a null supplier
// price, a bad class key).
void CorrigeCostoBorrador(const QString& IdArticulo, const QString& Columna, const Currency& Valor);

// The same rebuild written straight into the article and its sale lists, in one transaction; a
// refused statement rolls it back and raises. The re-costed lists are replicated after the commit.
// ArticuloEscrito: the caller wrote the article's row with its rebuilt cost (CostoConComponente):
// only its lists and its supplier's purchase rows take it.
void CorrigeCostoArticulo(const QString& IdArticulo, bool ArticuloEscrito = false);
// The article's rebuilt cost and insurance with one cost component (Columna) taking Valor, nothing
// written: for a run that writes them with the component in the article's one write.
struct CostoReconstruido {
    Currency costo, seguro;
};
CostoReconstruido CostoConComponente(const QString& IdArticulo, const QString& Columna, const Currency& Valor);

// One increase run. Porcentaje: percent (margin points when SobreCosto is true). Articulos: codes
// separated by ","; empty for all. Progreso: where the progress bar is drawn (may be null). Lista:
// a sale list, or "P01".."P03" (emptied then). ListaDestino: not blank for a linked-list run.
void AplicarAumentoBorrador(double& Porcentaje, const QString& Articulos, QLabel* Progreso, QString& Lista,
                            const QVariant& SobreCosto, const QString& ListaDestino);

// The IN condition of the article list: each code a literal of its own.
QString CondicionArticulos(const QString& Articulos);
// The confirmation question of a run: by how much it raises what (`Objeto`: "la lista 1 - GENERAL"),
// and over how many of the articles (all of them when the list is empty).
QString TextoConfirmacion(bool Markup, const Currency& Porcentaje, const QString& Objeto, const QString& Articulos);
// The codes the confirmation lists: each trimmed, the empty ones left out.
QStringList CodigosConfirmacion(const QString& Articulos);

// A run commits its rows in batches of at most 250 ms and this many rows (1000; tests set fewer;
// 0 the default again). A size given also makes an in-place page written by one statement.
void SetFilasPorLote(int Filas);
// On the embedded database a staged run of one list writes each page of four batches' rows by one
// statement, and an in-place run over a list each page of four batches' rows (of one batch where a
// size was given) by one statement (true; tests set false to hold them to the batches' own writes).
void SetPaginasPorSentencia(bool Si);

// Forgets the module state (tests).
void Reset();

} // namespace modAplicarAumento
