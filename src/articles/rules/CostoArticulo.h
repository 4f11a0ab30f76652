#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>
#include <vector>

#include "Currency.h"
#include "articles/rules/PrecioArticulo.h"

class Recordset;

// "This article's cost becomes C": the one routine every road that sets an article's cost runs
// (the sheet's cost cells, both article forms, the quick entry, the increase's re-costing, the
// draft's apply). An article has one cost, held by its row and by each of its sale lists; each
// list's margin is of its sale-class price over that cost, so a new cost either re-prices the
// lists from their margins or works their margins again over their prices, as the road's rule
// says; the supplier's purchase list records it too.
namespace CostoArticulo {

// How a new cost reaches the sale lists.
enum class Listas {
    ConservanPrecio, // each list keeps its price; its margin is worked again over the new cost
    ConservanMargen, // each list keeps its margin; its price is worked again from the new cost
};

struct Cambio;

// What one run of new costs does, the same for each of its articles.
struct Ajustes {
    // The sale class whose price a list's margin is of (ClasePrecioVenta; 4 where none is set).
    int claseVenta = 4;
    Listas listas = Listas::ConservanPrecio;
    // The rounding of the price without VAT that a list's margin is worked from and of the margin
    // written (the lists' rule: the articles' configured decimals, as the article forms show a
    // list's margin), and of a price written (0 to 4).
    int decimalesSinIva = 2;
    int decimalesMargen = 2;
    int decimalesPrecio = 4;
    // The trigger mark the written rows take.
    int desdeTrigger = 0;
    // The article's date of its last cost is stamped (false where the cost stands as it was and
    // only what follows it is worked again: a rate changed).
    bool sellaFecha = true;
    // False where the road's own statement has written the article row with its cost (a form's
    // save): its row is not written again.
    bool escribeArticulo = true;
    // The supplier's purchase rows take the cost (those of the article's supplier or of none; a new
    // row where the supplier has a list of its own and the article no row there).
    bool listaProveedor = true;
    // The road's follow-up of the cost on the article's own row (the sale class re-priced), given
    // the row as stored: it adds to the change's `articulo` columns.
    std::function<void(const Recordset& articulo, Cambio& cambio)> sigue;
    // Where given, the journal entries (a table and the condition of its rows) go here, for the
    // caller to make after its own (a form's save journals its statements first, the rows it
    // inserted among them; Journaliza makes them); else they are made at once.
    QVector<QPair<QString, QString>>* replicas = nullptr;
    // More of the article's row for the road's follow-up (", <expression> AS <name>", read with it).
    QString leeTambien;
    // Where given, and every value the article row is written with is known here (an embedded
    // database stamps the date of the last cost with this station's clock), each column written and
    // its value (one article's change); else it is left empty.
    QList<QPair<QString, QVariant>>* articuloEscrito = nullptr;
};

// The journal entries Escribe handed over: each a copy of the rows the condition names.
void Journaliza(const QVector<QPair<QString, QString>>& replicas);

// The settings with the configured sale class (ClasePrecioVenta) and articles' decimals
// (CantidadDecimalesArticulos), or with the ones the caller read (a sale class of none of 1 to 8
// is 4; the decimals as the amount format counts them).
Ajustes Configurados();
Ajustes ConClaseVenta(int ClaseVenta, int DecimalesArticulos);

// One article's new cost. The other columns are written with it: `articulo` into the article
// row in the same statement (a road's follow-up of the cost, such as the insurance or the sale
// class re-priced; a VAT rate or exemption among them is the one the lists are worked with),
// `listas` into every sale list of the article.
struct Cambio {
    QString idArticulo; // the article's code as stored
    Currency costo;
    // The user its rows are written by (the session's where it is none: the draft's apply writes
    // each row as its stager's).
    QVariant usuario;
    QList<QPair<QString, QVariant>> articulo;
    QList<QPair<QString, QVariant>> listas;
};

// Each list as the cost left it: its ID, price of the sale class and margin.
struct ListaEscrita {
    QString idArticulo, idLista;
    qlonglong id = 0;
    Currency precio, margen, costo;
};

// Writes the new costs in the caller's open transaction on the main connection: each article's row
// once (its cost, the date of its last cost, the user and the road's other columns), every sale
// list's cost with its price or margin worked again, the supplier's purchase list (its row's cost,
// or a new row where the article has none there), each with its journal entry for the points of
// sale. A refused statement raises; the caller's transaction then undoes all of it. Returns the
// lists as written.
QVector<ListaEscrita> Escribe(const Ajustes& a, QVector<Cambio> cambios);
QVector<ListaEscrita> Escribe(const Ajustes& a, const Cambio& cambio);

// A sale list's margin over the article's cost by the same rule, for a road that writes a list's
// price and its cost together (the draft's apply).
Currency MargenLista(const Ajustes& a, const Currency& precio, const Currency& costo, bool conIva, const Currency& tasaArticulo,
                     bool exento);
// The same rule with the VAT and the decimals a mass run resolved once for all its rows.
Currency MargenLista(const Currency& precio, const Currency& costo, const PrecioArticulo::Iva& iva, int decimales);

} // namespace CostoArticulo
