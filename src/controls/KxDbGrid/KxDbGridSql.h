#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include "Recordset.h"

// The state of one paged grid and the statements built from it: the probe that yields the
// column list, the WHERE text, the page statement, the count, the sort text and the search
// conditions. No widget and no database here: the grid control runs what this class builds.
//
// The host's statement is read as text. Every keyword search skips quoted literals, and the
// alias analysis reads the select list only, so a value typed by the operator into a host's
// condition can neither add aliases nor make the grid load unpaged.
class KxDbGridSql {
public:
    struct Equivalencia {
        QString Campo;
        QString Alias;
    };

    // ---- state (the storage behind the control's properties) ---------------------------------
    QString sql;
    QString PrimaryKey = QStringLiteral("ID");
    long Pagesize = 4000;
    QString Campos;
    QString CamposSel;
    QString ListaCampos;
    QString ColumnasFecha;
    QString TablaFrom;
    QVector<Equivalencia> Equivalencias{Equivalencia{}};
    long TotalRegistros = 0;
    int PaginaActual = 1;
    int UltimaPagina = 0;
    QString FiltroBusqueda;
    QString CondicionWhere;
    QString OrderBy;
    int OrdenSent = 0;
    int ColOrden = 0;
    int Find = 2;
    int Order = 1;
    int FormatDate = 103;

    // ---- text helpers ---------------------------------------------------------------------------
    // First position (0-based) of `palabra` in `texto` at or after `desde`, without regard to case
    // and outside '...' literals; -1 when absent.
    static int Busca(const QString& texto, const QString& palabra, int desde = 0);
    static bool Contiene(const QString& texto, const QString& palabra) { return Busca(texto, palabra) >= 0; }
    // The text before the first `palabra`; the whole text when it is absent.
    static QString TextoAntesDe(const QString& texto, const QString& palabra);
    // Every `buscar` outside literals replaced, without regard to case.
    static QString ReemplazaFuera(const QString& texto, const QString& buscar, const QString& nuevo);
    // Every occurrence replaced without regard to case (texts of the control's own making).
    static QString Reemplaza(const QString& texto, const QString& buscar, const QString& nuevo);
    // The word after the first `palabra` ("FROM " or " FROM "), up to the next blank, trimmed.
    static QString PalabraTras(const QString& texto, const QString& palabra);

    // The key column, "ID" when none is set (written back, as every page statement does).
    QString Clave();
    QString Clave() const { return PrimaryKey.isEmpty() ? QStringLiteral("ID") : PrimaryKey; }
    // The host's statement holds a join or a grouping (loaded whole, without sorting).
    bool SinPaginado() const;
    // ... or is a stored-procedure call: the page statement is then the host's own.
    bool SentenciaPropia() const;

    // ---- load analysis ------------------------------------------------------------------------
    // Fills Equivalencias from the " as " aliases of the host's select list.
    void AnalizarAlias();
    QString EquiCampo(const QString& Campo, bool Equivalencia) const;
    QString AplicarAlias(const QString& lista) const;
    // The state of a fresh load (after the blank LoadKxDBGrid appends): table, counters, search.
    void PreparaCarga();

    // The probe statement of CargarCampos.
    QString SentenciaProbe() const;
    // Rebuilds Campos, ListaCampos and ColumnasFecha from the probe's fields; returns the items of
    // the search-field combo ("Todos" first).
    QStringList CargarCampos(const QVector<ColumnInfo>& campos);

    // A date column in a select list: " CONVERT(NVARCHAR,[name],style) AS [name]" (", CONVERT..."
    // when not the first); the lower-case form joined with "," for a chosen list.
    QString FechaConversion(const QString& nombre, bool primera, bool mayusculas) const;

    // ---- statements -----------------------------------------------------------------------------
    void ArmarWhere();
    // The order of the page statement: the sort text with the key column as the last tie-break,
    // so that pages neither repeat nor skip rows of equal sort value.
    QString OrdenPagina() const;
    // The FROM part of the page statement for page `pagina`; "" for a join or a grouping.
    QString ArmarSQLPaginado(int pagina, bool oracle);
    // The select list of the page (CamposSel, or Campos when empty), with "," kept as "|" in the
    // member it came from and the aliases put in.
    QString ListaPagina();
    // The whole page statement (ArmarOrderBy and ArmarWhere already run).
    QString SentenciaPagina(int pagina, bool oracle);
    // The rows of the host's statement under the search, as the statement whose rows are counted.
    QString SentenciaConteoBase();
    // What the grid runs to count: a COUNT(*) over that statement, or the statement itself for
    // the unpaged cases (its rows are counted as they come).
    QString SentenciaConteo();
    // The rows the count statement counts, as a SELECT of their FROM and WHERE alone ("SELECT 1
    // AS Fila FROM ..."), for a count that wraps them itself; empty when the select list decides
    // the rows (DISTINCT, TOP, UNION) or the rows themselves are the count.
    QString SentenciaFilasConteo();
    bool ConteoPorFilas() const { return SentenciaPropia(); }
    // Pages for a row count: ceil(total / size); one page when the size is below 1 and there are rows.
    static int PaginasDe(long total, long pagesize);
    // Rows skipped before page `pagina`.
    static long Salto(long pagesize, int pagina);

    // The sort text from ColOrden (already set by the caller), its header caption, OrdenSent and Order.
    void ArmarOrderBy(const QString& captionColOrden);
    // The source field of a column: EquiCampo(False) of its bracketed caption.
    QString CampoOrigen(const QString& caption) const;
    // The sort in force, key by key: each key's column caption (its field's alias, or the field
    // without its brackets) and direction, read from OrderBy.
    struct ClaveOrden {
        QString caption;
        bool descendente = false;
    };
    QVector<ClaveOrden> OrdenActual() const;
    // The sort as a template keeps it: "caption|A;caption|D", "" for the statement's own order.
    QString OrdenGuardado() const;
    // Sets the sort from what OrdenGuardado gave, rebuilt through each caption's source field; a
    // caption that names no column of the statement is left out (SQL is never taken from the text).
    // The statement's own order when nothing is left. Keeps it (OrdenSent 3) for the loads after.
    void RestauraOrden(const QString& guardado);

    // ---- search over all pages ---------------------------------------------------------------
    bool CampoFiltrable(const QString& caption) const;
    // Field "Todos": captions are the header texts of columns 1.. (index 0 is column 1). Empty
    // when no column qualifies.
    QString CondicionTodos(const QStringList& captions, const QString& texto) const;
    // One field, the combo entry `indice` (0 is "Todos"). False when the field is a date column and
    // the text is no date (the caller shows its message).
    bool CondicionCampo(const QString& campo, int indice, const QString& texto, QString* condicion) const;
    // Appends a condition to FiltroBusqueda, joined with AND.
    void AgregaFiltro(const QString& condicion);

    // ---- saved column choice -------------------------------------------------------------------
    // Executable name immediately followed by the command line without the @Password value, cut to 100.
    static QString ClavePrograma(const QString& ejecutable, const QString& lineaComandos);
    static QString QuitaPassword(const QString& lineaComandos);
    static QString NombreObjeto(const QString& pOnlyObjectName);
    static QString SentenciaLeerCampos(const QString& clave, const QString& usuario, const QString& objeto);
    static QStringList SentenciasGrabaCampos(const QString& clave, const QString& usuario, const QString& objeto,
                                             const QString& camposSel);

private:
    static QString Lit(const QString& texto);
};
