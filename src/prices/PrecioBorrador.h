#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "Currency.h"
#include "Recordset.h"

// The price draft V_MA_PRECIOS_BORRADOR and its review table AUX_BORRADOR_PRECIOS: the kinds of
// draft row, how a row is read, and every statement the draft window sends over them. Writers of
// draft rows (the article forms, the sale prices form, the cost roll-up, the mass increase) find a
// row by article, kind and list, never by user: the last writer owns the row.
//
// Every text value of these statements is an SQL literal of DB_Dll::SQLValue and every amount a
// numeric literal of the same routine.
namespace PrecioBorrador {

inline const QString kTabla = QStringLiteral("V_MA_PRECIOS_BORRADOR");
inline const QString kTablaRevision = QStringLiteral("AUX_BORRADOR_PRECIOS");

// Kinds of draft row (TipoLista).
inline const QString kTipoBase = QStringLiteral("B");   // the article master's prices
inline const QString kTipoLista = QStringLiteral("V");  // one sale list
inline const QString kTipoGrupo = QStringLiteral("G");  // every list of a group (Nombre)
inline const QString kTipoExterno = QStringLiteral("M"); // staged outside the program

// Groups the review table provides (GRUPOLISTA1 .. GRUPOLISTA30).
constexpr int kGruposRevision = 30;
// Groups the variation threshold looks at.
constexpr int kGruposUmbral = 8;

// The key column of the review grid.
enum class TipoClave { Interno, Ean, Proveedor };
// "IDARTICULO", "EAN" or "CODIGOPROVEEDOR".
QString CaptionClave(TipoClave tipo);

// ---- staging a sale-list row (the writers' lookup) -----------------------------------------------
// The condition of an article's staged row of one sale list (kind "V"), whoever staged it.
QString CondicionFilaLista(const QString& articulo, const QString& idLista);
// That row as an editable recordset, or a new row with its article, kind and list already set when
// the draft has none. The caller sets the values (Usuario among them: the last writer owns the
// row), calls update() and replicates the row with CondicionFilaLista. Null when the draft could
// not be read (the data layer has reported it).
RecordsetPtr AbreFilaLista(const QString& articulo, const QString& idLista);
// The article master's own row (kind "B") is the rule's: Articulos::AbreBorradorBase.

// ---- literals -----------------------------------------------------------------------------------
QString Importe(const Currency& valor); // a number with "." as decimal point

// ---- one draft row as the apply reads it --------------------------------------------------------
struct FilaBorrador {
    qlonglong Id = 0;          // the row's ID (0 where the recordset has none)
    QString IdLista;
    QString Nombre;            // without the leading "*" of the article-master mark
    bool MarcaArticulo = false; // Nombre began with "*"
    QString IdArticulo;
    Currency Costo;
    Currency Precio[11];       // 1..10 used
    Currency CantidadOf2, CantidadOf3;
    Currency Dto[6];           // 1..5 used
    Currency Rec[4];           // 1..3 used
    QString Politica;          // the price policy's code
    Currency Impuestos, TasaIVA, Utilidad;
    QVariant FhOfertaDesde, FhOfertaHasta; // a date, or Null when the column is empty
    QString Usuario;
    QString TipoLista;
    // The retail cost panel's other percentages (DTO6 to DTO9, PORCSEGURO) the row holds, by
    // column: none where the draft has no such column or holds Null there.
    QList<QPair<QString, Currency>> Panel;
};
// Reads the current row (every column named must exist: a missing one raises).
FilaBorrador LeeFila(const Recordset& rs);

// ---- statements of the apply ----------------------------------------------------------------------
QString SentenciaFilasArticulo(const QString& articulo);
QString SentenciaFilasExternas();
QString SentenciaGrupo(const QString& grupo);
// The UPDATE of a kind "B" row (V_MA_ARTICULOS; DESDETRIGGER left alone).
QString SentenciaAplicaBase(const FilaBorrador& f);
// The article update of a "V" row with the mark: cost and classes 1 to 3, desdetrigger 1.
QString SentenciaAplicaMarca(const FilaBorrador& f);
// The list update of a "V" row.
QString SentenciaAplicaLista(const FilaBorrador& f);
// The cost of a "B" row into every sale list of its article, and the condition of those lists.
QString SentenciaCostoListas(const FilaBorrador& f);
QString CondicionListasVenta(const QString& articulo);
// The update of one list of a "G" row's group (classes 1 to 8, margin and offer dates only).
QString SentenciaAplicaGrupo(const FilaBorrador& f, const QString& idLista);
// The replication condition of an article's sale-list row.
QString CondicionLista(const QString& articulo, const QString& idLista);
// The deletion of an applied row: the article's row of that kind and list (an empty list: the
// article master's row), whoever staged it; rows of the article's other lists stay.
QString SentenciaBorraFila(const QString& articulo, const QString& tipo, const QString& idLista);
QString CondicionFila(const QString& articulo, const QString& tipo, const QString& idLista);
QString SentenciaPurgaExternas();
QString CondicionExternas();

// ---- statements of the window's delete -----------------------------------------------------------
QString SentenciaBorraArticulo(const QString& articulo);
QString CondicionArticulo(const QString& articulo);

// ---- users -------------------------------------------------------------------------------------
// Every user who staged rows (an administrator), or only the session user's own name.
QString SentenciaUsuarios(bool administrador, const QString& usuario);

// ---- the review rebuild ------------------------------------------------------------------------------
// The draft rows to review: one user's or every user's ("Todos"), kind "M" and rows of missing
// articles left out; the article's discounts, surcharges and description under names of their own
// (ART_DTO1 ..., ART_DESCRIPCION) so that the draft's own columns of the same name do not hide them.
QString SentenciaFilasRevision(const QString& usuarioElegido);
QString SentenciaBorraRevision(const QString& operador);
QString SentenciaBuscaRevision(const QString& articulo, const QString& operador);
// The label of a draft row's list: IdLista, " - " and Nombre as the row holds them.
QString EtiquetaLista(const QString& idLista, const QString& nombre);
// The index of the label in the lists met (entry 0 is always empty), case ignored; the number
// of entries when it is not there.
int GrupoDeEtiqueta(const QStringList& listas, const QString& etiqueta);

struct AltaRevision {
    QString IdArticulo, Descripcion, Ean, Presentacion, CodigoProveedor, CodigoArtProveedor, Marca;
    Currency Precio, PrecioActual, Precio9, Precio10, Costo, PrecioProveedor, PrecioFlete, PrecioSeguro;
    QString Descuentos, Recargos;
    // Supplier price, freight and insurance are the article master's classes 1 to 3 (a "B" row): a
    // sale list's classes are no cost and leave the three empty.
    bool ConCostos = true;
};
QString SentenciaAltaRevision(int grupo, const AltaRevision& a, const QString& operador);
QString SentenciaGrupoRevision(int grupo, const Currency& precio, const Currency& actual, const QString& articulo,
                               const QString& operador);
// The master row met after a list's row gives the article's supplier price, freight and insurance.
QString SentenciaCostosRevision(const Currency& proveedor, const Currency& flete, const Currency& seguro,
                                const QString& articulo, const QString& operador);

// ---- the grid query -----------------------------------------------------------------------------
// " and ((ABS(GrupoLista1-GrupoLista1Ant) > x) OR ...)" for a positive amount, else "".
QString CondicionUmbral(const Currency& umbral);
// A list label as a column caption between brackets: a bracket in it is turned into a parenthesis
// so that no list name can end the caption.
QString CaptionLista(const QString& etiqueta);
QString ConsultaGrilla(TipoClave clave, const QStringList& listas, const Currency& umbral, const QString& operador);
// The review grid's title for a column of that query, in words (a list's own title stays as it is;
// its former value reads "Ant. <list>"); empty for a column it does not name. The article's classes 1
// to 3 take the names given (ClasesCosto), else the retail cost panel's.
QString TituloEnPalabras(const QString& campo, const QStringList& ClasesCosto = {});
// What the article's classes 1 to 3 hold in the edition shown: nothing to rename in the retail
// edition (supplier price, freight, insurance), the classes' configured names in the standard one.
QStringList ClasesCosto(bool Retail);
// The price a base or group row of the draft compares its staged one with: the article's own
// class, or that of the group's first list. One column, "PRECIO"; "" for a list's row (read by its
// list) and for a class outside 1 to 8.
QString SentenciaPrecioAnterior(const QString& tipo, const QString& articulo, const QString& grupo, int clase);

} // namespace PrecioBorrador
