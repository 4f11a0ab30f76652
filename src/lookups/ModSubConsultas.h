#pragma once

#include <QString>

// The text search behind the lookup key of entry fields: one SELECT over a table or view for
// what the operator typed, shown in the lookup dialog, the chosen key handed back. The pieces of
// the article search with stock by deposit live here too.
//
// The operator's text only ever enters the statement inside a quoted literal. Conditions from
// the callers and the stored conditions of consultas.qkz are SQL text and are used as they come.
namespace ModSubConsultas {

// Searches Tabla for Texto and shows the pick list; Resultado gets the chosen key trimmed ("" when
// cancelled). PorCodigo (articles): search the article code and leave out suspended articles.
// Condicion: extra SQL condition without its WHERE. Addressees hand back the branch
// (Adicional1), "" (Adicional2) and the customer (Adicional3); cattle consignments the chosen
// row's id (Adicional1). Tabla keeps the caller's name; Texto may be emptied (a session title)
// or get "%" for its blanks (articles matched anywhere).
void SubConsultaLike(QString& Tabla, QString& Texto, QString& Resultado, int Reservado, bool PorCodigo,
                     const QString& Condicion, QString& Adicional1, QString& Adicional2, QString& Adicional3);
void SubConsultaLike(QString& Tabla, QString& Texto, QString& Resultado, int Reservado = 0, bool PorCodigo = false,
                     const QString& Condicion = QString());

// The column list ("*" when the table has no definition) and the search column (its first
// column, "" when none) of a table's lookup definition. STK_MA_ARTICULOS takes the article
// view's definition with the deposit (and stock) columns.
void CamposConsulta(QString& Tabla, QString& Campos, QString& CampoBusqueda, int Reservado = 4);
void CamposConsulta(const QString& Tabla, QString& Campos, QString& CampoBusqueda, int Reservado = 4);

// The stock variant applies to STK_MA_ARTICULOS (any case, blanks around ignored).
bool EsTablaStock(const QString& Tabla, const QString& Campos = QString());
// The session options run before the stock statement.
QString OpcionesSesionSQL();
QString DuplicaApostrofes(const QString& Texto);
// STK_MA_ARTICULOS. and V_MA_ARTICULOS. become A.
QString AliasArticulos(const QString& Texto);
// The column list of the stock statement (aliases A, S, F, R, M, P).
QString CamposConAlias(const QString& Campos);
// Prefijo before every free-standing IDARTICULO.
QString CalificaIdArticulo(const QString& Texto, const QString& Prefijo);
// The condition without its "(DEPOSITO ...)" group, qualified for the alias A.
QString CondicionSinDeposito(const QString& Condicion);
// " AND " + the deposit group on S.IdDeposito, or "".
QString CondicionDeposito(const QString& Condicion);
// The article search with stock by deposit.
QString ConsultaArticulosStock(long Tope, const QString& Campos, const QString& JoinPrecios,
                               const QString& CampoBusqueda, const QString& Texto, const QString& Condicion,
                               bool UsaLike);

} // namespace ModSubConsultas
