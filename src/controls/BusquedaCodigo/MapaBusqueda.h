#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

class Recordset;

// What the table map of the code search decides for one tag.
struct ResultadoMapa {
    bool disponible = false;       // the tag can be searched (or is a date field)
    bool calendario = false;       // a date field: the month calendar instead of the list
    bool restriccionVendedor = false; // customers/suppliers: the salesman restriction may apply
    QString argumento;             // the tag as the map rewrites it for a caller's variable
    QString tabla;                 // the table or derived table searched
    QString campoDescripcion;      // one column, or several separated by ","
    QString campoCodigo;
    QString filtroAdicional;
};

// The control's table map and the statements it runs, free of widgets so that they can be
// checked one by one. Names are compared without regard to case; values reach SQL only through
// DB_Dll::SQLValue.
namespace MapaBusqueda {

// The first and second step of the map for the tag `tb`. The columns of the previous check are
// given for the families that set none of their own. `deshabilitarArticulos` makes the article
// table unsearchable; `cuenta` is the account of the phone search.
ResultadoMapa Resuelve(const QString& tb, bool deshabilitarArticulos, const QString& cuenta = QString(),
                       const QString& descAnterior = QString(), const QString& codAnterior = QString());

// "ID" followed by the name from position `desde` (0-based) on, a final "S" dropped unless
// `conservaS`; the letters as written.
QString CodigoDerivado(const QString& nombre, int desde, bool conservaS = false);

// The search pattern: blanks become "%", with "%" at both ends.
QString PatronBusqueda(const QString& buscar);
// The search statement of the list (at most 100 rows); empty when nothing is to be searched.
QString SentenciaBusqueda(const QString& tabla, const QString& campoDescripcion, const QString& campoCodigo,
                          const QString& filtroAdicional, const QString& buscar, const QString& idLista);
// Description columns of a map entry (one, or several separated by ",").
QStringList ColumnasDescripcion(const QString& campoDescripcion);

// Direct insert rights: the task code of the table (empty: no direct insert) and the width of a
// new code.
QString TareaAlta(const QString& tabla, int& largoCodigo);
QString SentenciaDerecho(const QString& tarea, const QString& usuario);
QString SentenciaVendedor(const QString& usuario);
QString FiltroVendedor(const QString& idVendedor);

// The configuration reader's call (the server's stored procedure).
QString SentenciaCfg(const QString& campo);
// The stand-in of the stored procedure on the embedded database: the same row (Valor, ValorAux)
// for the key given as a literal.
QString ConsultaCfgSqlite(const QString& campoLiteral);

// Direct insert.
QString SentenciaDuplicado(const QString& tabla, const QString& campoDescripcion, const QString& texto);
QString SentenciaMaximo(const QString& tabla, const QString& campoCodigo);
// The number after the highest counted code (Null or no row: 1).
long SiguienteNumero(const QVariant& maximo);
// The number right-aligned in `largo` (a longer number stays whole).
QString CodigoAlta(long numero, int largo);
QString DescripcionAlta(const QString& texto);
QString SentenciaAlta(const QString& tabla, const QString& campoCodigo, const QString& campoDescripcion,
                      const QString& codigo, const QString& descripcion, const QString& cuenta, const QDate& hoy);
// The input rows of a new motive.
bool EsMotivo(const QString& tabla, bool* ventas = nullptr);
QString SentenciaPlantilla(bool ventas);
QStringList ColumnasInsumos(bool ventas);
// The eight INSERT statements, each preceded by CR LF, as one batch.
QString LoteInsumos(bool ventas, const QString& codigo, const Recordset& plantilla);
// The table's name as the question shows it (prefixes removed).
QString NombreTablaAviso(const QString& tabla);

// Right-aligned numeric code (blanks on the left) or the trimmed text.
QString FmtLeerCodigo(const QString& codigo, int largo = 0);
// Null gives the empty text, any other value its text.
QString FieldVal(const QVariant& v);

} // namespace MapaBusqueda
