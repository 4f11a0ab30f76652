#pragma once

#include <QString>
#include <QStringList>

#include <array>

#include "Currency.h"

// The sheet's cell-editing rules that need no window: how a column title is written back, which
// validation a field name gets, the lookup list of a column, the retail form's field of a cost
// column, the cost rebuilt from the cost panel and the texts of the fill command.
namespace PlanillaEdicion {

// ---- write-back of a column ----------------------------------------------------------------------

enum class TipoColumna { Numerico, Texto, Bandera, Clase, NoEditable, RechazoA, RechazoB };
struct Columna {
    TipoColumna tipo = TipoColumna::RechazoA;
    QString nombre; // the column written (class captions become PRECIO1..PRECIO8); empty when none
    int clase = 0;  // 1..8 for a class caption
};
// The kind of the edited column by its title (trimmed, case ignored). `clases` are the eight
// class captions; the mark-up is written only outside the retail edition with a sale class.
Columna ClasificaColumna(const QString& titulo, const QStringList& clases, bool retail, int claseVenta);
QString MensajeA(const QString& columna);
QString MensajeB();
// The cost-panel columns (after the class captions were replaced): Impuestos, PRECIO1..PRECIO3,
// Costo, Dto7..Dto9, Rec1..Rec3.
bool EsColumnaPanelCosto(const QString& columna);
// Discount and surcharge columns of the cost panel, written as numbers.
bool EsDescuentoPanel(const QString& columna);
// Columns whose value is fitted to 4 (codes) or 25 (barcodes) characters, the stored form of
// codes (CodigoGuardado); 0 when none.
int LargoCodigo(const QString& columna);
bool EsCodigoBarra(const QString& columna);
// The six barcode columns in the order the duplicate tests walk them.
const QStringList& ColumnasCodigoBarra();
// The columns that carry a price (the statement is sent twice).
bool EsColumnaPrecio(const QString& columna);

// ---- validation --------------------------------------------------------------------------------

enum class Regla {
    Ninguna,
    ProveedorDesde,
    ProveedorHasta,
    CopiaHasta, // CodigoDesde, RubroDesde, TipoDesde, FamiliaDesde
    Politica,
    Numero,
    CodigoBarra,
    CuentaProveedor,
    Unidad,
    Rubro,
    Marca,
    Moneda,
    Percepcion,
    Booleano,
    CuentaContable,
    Familia,
};
Regla ReglaDe(const QString& campo, const QStringList& clases);
// The "to" field a "from" field fills ("" when none).
QString CampoHasta(const QString& campo);
// The lookup of a code rule: table, key column, whether the value is fitted to 4, message.
struct Busqueda {
    QString tabla, clave, mensaje;
    bool ajusta4 = false;
};
Busqueda BusquedaDe(Regla regla);
// The flag texts: "True", "False", or "" for a value that is neither.
QString ValorBooleano(const QString& valor);
QString MensajeBooleano();
// The refusal of a text that holds a NUL character, naming the field or column.
QString MensajeCaracterNulo(const QString& campo);

// ---- editor --------------------------------------------------------------------------------------

// The lookup list of a column (the editor's Tag): "" when it has none.
QString TagColumna(const QString& titulo);
// Columns the editor never opens on.
bool EsColumnaNoEditable(const QString& titulo);
// Columns the retail edition's sheet does not edit ("EsRetail").
bool EsColumnaBloqueadaRetail(const QString& titulo, const QStringList& clases);

// ---- the retail form as engine ------------------------------------------------------------------

// The retail form's field (TxtFields index) that takes a cost-panel column; -1 when none.
// PorcSeguro (49) takes the percentage that turns precio1 into the typed amount.
int CampoRetail(const QString& columna, const QStringList& clases);
constexpr int CampoPorcSeguro = 49;

// ---- cost correction ----------------------------------------------------------------------------

struct PanelCosto {
    std::array<Currency, 9> precios{}; // precio1..precio8 at 1..8 (0 unused)
    std::array<Currency, 10> dtos{};   // Dto1..Dto9 at 1..9
    std::array<Currency, 4> recs{};    // Rec1..Rec3 at 1..3
    Currency impuestos, porcSeguro;
    bool periodo = false; // discounts 4 to 6 in force
    int claseLista = 0;   // 0..8
};
struct Correccion {
    Currency costo;  // the new cost (two decimals)
    Currency seguro; // entry 3: the insurance amount written to PRECIO3
};
// Rebuilds the cost from the supplier list price and the panel.
Correccion CorrigeCosto(const PanelCosto& p);

// ---- fill command --------------------------------------------------------------------------------

QString TextoConfirmaCompletar(int seleccionados, const QString& campo, const QString& valor);

// ---- row re-read ---------------------------------------------------------------------------------

// Columns left out of the re-read: mark-ups ("Utilidad...") and the price lists (a "*").
bool ExcluidaDeRelectura(const QString& titulo);

} // namespace PlanillaEdicion
