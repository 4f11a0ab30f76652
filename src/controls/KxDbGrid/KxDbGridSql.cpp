/*
 * Turns one SELECT text, `sql`, into the statements a paged grid needs: a probe for the columns,
 * one page, a row count, and the sort and filter parts of each. The work is done on strings, with
 * no parser, so it relies on masked keyword searches and on names kept in brackets. PreparaCarga
 * resets the state of a load, AnalizarAlias pairs columns with aliases and CargarCampos fills the
 * column lists that later calls check captions against. Filters collect in FiltroBusqueda and the
 * sort in OrderBy; ArmarWhere must run after a filter change and before SentenciaPagina, which
 * reads CondicionWhere. The count builds its condition from `sql` and FiltroBusqueda directly.
 */
#include "KxDbGridSql.h"

#include <cmath>

#include "Conversions.h"
#include "DB_Dll.h"
#include "ExtUtil.h"

namespace {

constexpr Qt::CaseSensitivity CI = Qt::CaseInsensitive;
// Stands in for hidden characters: it is no letter, blank, comma, bracket or apostrophe, so the
// scans below pass over it.
const QChar kOculto(0x01);

// The text with every character inside a '...' literal hidden (same length), so that keyword
// searches see the statement's own words only. The apostrophes themselves stay.
QString Mascara(const QString& t)
{
    QString m = t;
    bool dentro = false;
    for (int i = 0; i < t.size(); ++i) {
        if (t[i] == u'\'') {
            // A doubled apostrophe inside a literal is an escaped one, not the end. In 'it''s'
            // both inner apostrophes are hidden and the literal closes at the last one.
            if (dentro && i + 1 < t.size() && t[i + 1] == u'\'') {
                m[i] = kOculto;
                m[i + 1] = kOculto;
                ++i;
                continue;
            }
            dentro = !dentro;
            continue;
        }
        // A literal that is never closed hides everything up to the end of the text.
        if (dentro) m[i] = kOculto;
    }
    return m;
}

bool EsLetra(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

bool EsBlanco(QChar c) { return c.isSpace(); }

int UltimoBlanco(const QString& t)
{
    for (int i = t.size() - 1; i >= 0; --i)
        if (EsBlanco(t[i])) return i;
    return -1;
}

int PrimerBlanco(const QString& t)
{
    for (int i = 0; i < t.size(); ++i)
        if (EsBlanco(t[i])) return i;
    return -1;
}

// Where the select list ends: the first " FROM " outside literals and parentheses.
int FinListaSeleccion(const QString& sql)
{
    // The result is the index of the blank before FROM, so left(fin) is the bare list and mid(fin)
    // starts with the blank that separates it from new text. In "SELECT a, (SELECT b FROM t) FROM
    // u" the first FROM sits at level 1 and is passed over.
    const QString m = Mascara(sql);
    int nivel = 0;
    for (int i = 0; i < m.size(); ++i) {
        const QChar c = m[i];
        if (c == u'(') ++nivel;
        else if (c == u')') --nivel;
        else if (nivel == 0 && EsBlanco(c) && m.mid(i + 1, 4).compare(QLatin1String("FROM"), CI) == 0 &&
                 (i + 5 >= m.size() || EsBlanco(m[i + 5])))
            return i;
    }
    return -1;
}

QString N(long long v) { return QString::number(v); }

QString SinCorchetes(QString t)
{
    t.remove(u'[');
    t.remove(u']');
    return t.trimmed();
}

} // namespace

// ---- text helpers ----------------------------------------------------------------------------

int KxDbGridSql::Busca(const QString& texto, const QString& palabra, int desde)
{
    if (palabra.isEmpty()) return -1;
    // The mask has the same length as the text, so the position found is valid in the original
    // too. A word that itself holds a quoted literal cannot be found this way.
    return Mascara(texto).indexOf(palabra, desde, CI);
}

// Gives the whole text back when the word is missing, so callers need no test of their own.
QString KxDbGridSql::TextoAntesDe(const QString& texto, const QString& palabra)
{
    const int p = Busca(texto, palabra);
    return p < 0 ? texto : texto.left(p);
}

QString KxDbGridSql::ReemplazaFuera(const QString& texto, const QString& buscar, const QString& nuevo)
{
    if (buscar.isEmpty()) return texto;
    // The mask is made once and positions always refer to the original text; the replacement is
    // never searched again, even if it contains `buscar`.
    const QString m = Mascara(texto);
    QString r;
    int desde = 0;
    for (;;) {
        const int p = m.indexOf(buscar, desde, CI);
        if (p < 0) break;
        r += texto.mid(desde, p - desde) + nuevo;
        desde = p + buscar.size();
    }
    return r + texto.mid(desde);
}

// Unlike ReemplazaFuera this also matches inside literals. ArmarSQLPaginado depends on that to
// take out a filter whose text contains literals of its own.
QString KxDbGridSql::Reemplaza(const QString& texto, const QString& buscar, const QString& nuevo)
{
    if (buscar.isEmpty()) return texto;
    QString r = texto;
    return r.replace(buscar, nuevo, CI);
}

QString KxDbGridSql::PalabraTras(const QString& texto, const QString& palabra)
{
    const int p = Busca(texto, palabra);
    if (p < 0) return QString();
    const QString resto = texto.mid(p + palabra.size());
    // The word must follow `palabra` directly and ends at the next space: with " FROM ", "SELECT *
    // FROM Clientes WHERE a=1" gives "Clientes".
    const int b = resto.indexOf(u' ');
    return (b < 0 ? resto : resto.left(b)).trimmed();
}

QString KxDbGridSql::Lit(const QString& texto) { return DB_Dll::SQLValue(texto, QStringLiteral("'")); }

QString KxDbGridSql::Clave()
{
    // The default is stored in the member, so later readers of PrimaryKey see ID as well.
    if (PrimaryKey.isEmpty()) PrimaryKey = QStringLiteral("ID");
    return PrimaryKey;
}

// A join or a grouping cannot be paged here, because the page statement is rebuilt from one table
// name and one unqualified key, which would lose the other tables or the groups.
bool KxDbGridSql::SinPaginado() const
{
    return Contiene(sql, QStringLiteral(" join ")) || Contiene(sql, QStringLiteral(" group by "));
}

// Statements that SentenciaPagina hands back unchanged: those that cannot be paged, and procedure
// calls.
bool KxDbGridSql::SentenciaPropia() const
{
    return SinPaginado() || Contiene(sql, QStringLiteral("exec "));
}

// ---- aliases ---------------------------------------------------------------------------------

void KxDbGridSql::AnalizarAlias()
{
    // The list always ends in one blank pair: each alias found fills the last pair and a new blank
    // one is added behind it.
    Equivalencias = {Equivalencia{}};
    const int fin = FinListaSeleccion(sql);
    const QString W = fin < 0 ? sql : sql.left(fin);
    // Searching the mask keeps an " as " inside a literal from being taken for an alias, while the
    // names themselves are cut from W, where nothing is hidden.
    const QString M = Mascara(W);
    int desde = 0;
    for (;;) {
        const int p = M.indexOf(QLatin1String(" as "), desde, CI);
        if (p < 0) break;
        // The alias.
        const QString despues = W.mid(p + 4);
        int lead = 0;
        while (lead < despues.size() && EsBlanco(despues[lead])) ++lead;
        const QString t = despues.mid(lead);
        QString aliasCrudo;
        // A bracketed alias runs to its closing bracket, since it may contain blanks and commas; a
        // bare one ends at the first comma or blank. For "Nombre as Cliente, Tel" the comma at 7
        // comes before the blank at 8, so the alias is "Cliente", stored as [Cliente].
        if (t.startsWith(u'[')) {
            const int k = t.indexOf(u']');
            aliasCrudo = k < 0 ? t : t.left(k + 1);
        } else {
            const int coma = t.indexOf(u',');
            const int blanco = PrimerBlanco(t);
            if (coma >= 0 && (blanco < 0 || coma < blanco)) aliasCrudo = t.left(coma);
            else if (blanco >= 0) aliasCrudo = t.left(blanco);
            else aliasCrudo = t;
        }
        QString alias = aliasCrudo;
        alias.remove(u',');
        if (!alias.contains(u'[')) alias = u'[' + alias.trimmed() + u']';
        // The column.
        const QString antes = W.mid(desde, p - desde).trimmed();
        QString colCruda;
        // A bracketed column is taken from its last opening bracket, so t.[Nombre] is stored as
        // [Nombre], without the table. A bare one starts after the last blank or comma before " as
        // ".
        if (antes.endsWith(u']')) {
            colCruda = antes.mid(antes.lastIndexOf(u'['));
        } else {
            const int lb = UltimoBlanco(antes);
            const int lc = antes.lastIndexOf(u',');
            if (lc > lb) colCruda = antes.mid(lc + 1);
            else if (lb >= 0) colCruda = antes.mid(lb + 1);
            else colCruda = antes;
        }
        QString col = colCruda;
        col.remove(u',');
        col.remove(u'(');
        col.remove(u')');
        if (!col.contains(u'[')) col = u'[' + col.trimmed() + u']';
        Equivalencias.last() = Equivalencia{col, alias};
        Equivalencias.push_back(Equivalencia{});
        // The next search starts right behind this alias, which also marks where the text of the
        // next column begins.
        desde = p + 4 + lead + aliasCrudo.size();
        if (aliasCrudo.isEmpty()) desde = p + 4;
    }
}

// With `Equivalencia` true a column is turned into its alias, with false an alias into its column.
// The first match wins and names are compared with their brackets. An unknown name comes back
// unchanged, which is how CampoFiltrable tells that there is no such alias.
QString KxDbGridSql::EquiCampo(const QString& Campo, bool Equivalencia) const
{
    for (const auto& e : Equivalencias) {
        if (Equivalencia) {
            if (e.Campo.compare(Campo, CI) == 0) return e.Alias;
        } else if (e.Alias.trimmed().compare(Campo.trimmed(), CI) == 0) {
            return e.Campo;
        }
    }
    return Campo;
}

QString KxDbGridSql::AplicarAlias(const QString& lista) const
{
    QString res = lista;
    QString w = lista;
    // Items may be kept apart by ", " or by "|"; both become "|", and the one added at the end
    // lets the last item be cut like the others.
    w.replace(QLatin1String(", "), QLatin1String("|"));
    w += u'|';
    while (!w.trimmed().isEmpty()) {
        const int k = w.indexOf(u'|');
        const QString pieza = k < 0 ? w : w.left(k);
        w = k < 0 ? QString() : w.mid(k + 1);
        if (pieza.trimmed().isEmpty()) continue;
        const QString col = EquiCampo(pieza, false);
        // An item already written as "column as alias" is not expanded a second time. With the
        // pair [Nombre] and [Cliente], "[ID]|[Cliente]" becomes "[ID]|[Nombre] as [Cliente]".
        if (col.compare(pieza, CI) != 0 && !res.contains(col + QStringLiteral(" as ") + pieza, CI))
            res = Reemplaza(res, pieza, col + QStringLiteral(" as ") + pieza);
    }
    return res;
}

// Reads the table from `sql`, so the new statement must be in place first. ColumnasFecha has to be
// emptied here because CargarCampos appends to it. OrderBy, OrdenSent and CamposSel are left as
// they are and live on into the next load.
void KxDbGridSql::PreparaCarga()
{
    TablaFrom = PalabraTras(sql, QStringLiteral(" FROM "));
    TotalRegistros = 0;
    PaginaActual = 1;
    UltimaPagina = 0;
    ColOrden = 0;
    FiltroBusqueda.clear();
    CondicionWhere.clear();
    ColumnasFecha.clear();
}

// ---- probe and column lists ------------------------------------------------------------------

QString KxDbGridSql::SentenciaProbe() const
{
    // A statement that already limits its rows is probed as it is (a second TOP would not parse);
    // any other gets TOP 1 in every SELECT, also without an ORDER BY, so that the probe never
    // fetches the whole result just to learn the columns.
    if (Contiene(sql, QStringLiteral("SELECT TOP"))) return sql;
    const bool orden = Contiene(sql, QStringLiteral("Order by"));
    if (!orden && Contiene(sql, QStringLiteral("exec "))) return sql;
    // The order has no bearing on which columns come back, so it is cut off: "SELECT a FROM t
    // ORDER BY a" is probed as "SELECT TOP 1 a FROM t ".
    const QString base = orden ? TextoAntesDe(sql, QStringLiteral("Order By")) : sql;
    const QString m = Mascara(base);
    QString r;
    int desde = 0;
    for (;;) {
        const int p = m.indexOf(QLatin1String("SELECT"), desde, CI);
        if (p < 0) break;
        // The whole-word test keeps names such as SELECTED or PRESELECT intact, and the mask does
        // the same for the word inside a literal.
        const bool palabra = (p == 0 || !EsLetra(m[p - 1])) && (p + 6 >= m.size() || !EsLetra(m[p + 6]));
        r += base.mid(desde, p - desde) + (palabra ? QStringLiteral("SELECT TOP 1") : base.mid(p, 6));
        desde = p + 6;
    }
    return r + base.mid(desde);
}

// Converts a date column to text on the server, with FormatDate as the style argument, and names
// the result like the column so that its caption stays the same. `primera` leaves out the leading
// comma, so the text can be appended to the list directly.
QString KxDbGridSql::FechaConversion(const QString& nombre, bool primera, bool mayusculas) const
{
    if (mayusculas)
        return (primera ? QStringLiteral(" CONVERT(NVARCHAR,[") : QStringLiteral(", CONVERT(NVARCHAR,[")) + nombre +
               QStringLiteral("],") + N(FormatDate) + QStringLiteral(") AS [") + nombre + u']';
    return (primera ? QStringLiteral("convert(nvarchar,[") : QStringLiteral(",convert(nvarchar,[")) + nombre +
           QStringLiteral("],") + N(FormatDate) + QStringLiteral(") as [") + nombre + u']';
}

QStringList KxDbGridSql::CargarCampos(const QVector<ColumnInfo>& campos)
{
    ListaCampos.clear();
    QStringList combo{QStringLiteral("Todos")};
    // Without a column choice the combo takes the names straight from the fields; with one it is
    // built afterwards from ListaCampos.
    const bool varianteA = CamposSel.trimmed().isEmpty();
    Campos.clear();
    const auto agrega = [](QString& lista, const QString& item) {
        if (!lista.isEmpty()) lista += QStringLiteral(", ");
        lista += item;
    };
    for (int i = 0; i < campos.size(); ++i) {
        const ColumnInfo& f = campos[i];
        const int tipo = f.adoType();
        // Columns of these types enter neither list, so they are not shown and CampoFiltrable
        // finds no bracketed name for them.
        if (tipo == 203 || tipo == 205) continue;
        if (varianteA) combo << f.name;
        if (tipo == 135) {
            // Positions count from 0 over all fields, including those skipped above. The bars
            // around each number keep a search for 1 from matching 11.
            if (varianteA) ColumnasFecha += u'|' + N(i) + u'|';
            agrega(ListaCampos, u'[' + f.name + u']');
            Campos += FechaConversion(f.name, Campos.isEmpty(), varianteA);
        } else {
            agrega(ListaCampos, u'[' + f.name + u']');
            agrega(Campos, u'[' + f.name + u']');
        }
    }
    const bool tieneId = varianteA ? (ListaCampos.contains(QLatin1String("[ID],"), CI) ||
                                      ListaCampos.contains(QLatin1String(", [ID]"), CI))
                                   : ListaCampos.contains(QLatin1String("[ID],"), CI);
    // The key is added when the list shows no ID column. It goes in without brackets, which is why
    // CampoFiltrable compares the key separately.
    if (!tieneId) {
        agrega(ListaCampos, Clave());
        agrega(Campos, Clave());
    }
    if (!varianteA) {
        QString w = ListaCampos;
        w.replace(QLatin1String(", "), QLatin1String("|"));
        w += u'|';
        while (!w.trimmed().isEmpty()) {
            const int k = w.indexOf(u'|');
            combo << SinCorchetes(w.left(k));
            w = w.mid(k + 1);
        }
        if (combo.size() > 1) combo.removeLast();
    }
    return combo;
}

// ---- statements ------------------------------------------------------------------------------

void KxDbGridSql::ArmarWhere()
{
    // The statement's own condition runs from its WHERE to its ORDER BY, and the search filter is
    // joined behind it. For "SELECT * FROM t WHERE a=1 order by b" that is "WHERE a=1 " plus the
    // filter; with no WHERE the filter alone forms the clause. Nothing refreshes CondicionWhere
    // when FiltroBusqueda changes, so this has to be called again.
    const int p = Busca(sql, QStringLiteral("WHERE"));
    if (p >= 0) {
        const int q = Busca(sql, QStringLiteral("order by"), p);
        CondicionWhere = q < 0 ? sql.mid(p) : sql.mid(p, q - p);
        if (!FiltroBusqueda.isEmpty()) CondicionWhere += QStringLiteral(" AND ") + FiltroBusqueda;
    } else {
        CondicionWhere = FiltroBusqueda.isEmpty() ? QString() : QStringLiteral(" where ") + FiltroBusqueda;
    }
}

QString KxDbGridSql::OrdenPagina() const
{
    const QString clave = Clave();
    if (OrderBy.trimmed().isEmpty()) return QStringLiteral(" Order by ") + clave;
    // The key already sorted (a server refuses a column named twice in one ORDER BY).
    const int p = Busca(OrderBy, QStringLiteral("order by"));
    const QString items = p < 0 ? OrderBy : OrderBy.mid(p + 8);
    const QString m = Mascara(items);
    int nivel = 0, inicio = 0;
    // Compares an item with the key once its direction and brackets are gone, so "[ID] desc"
    // counts as the key ID.
    const auto esClave = [&](QString item) {
        item = item.trimmed();
        for (const char* d : {" asc", " desc"})
            if (item.endsWith(QLatin1String(d), CI)) item.chop(int(qstrlen(d)));
        return SinCorchetes(item).compare(SinCorchetes(clave), CI) == 0;
    };
    // Runs one step past the end so that the last item, which has no comma behind it, is tested
    // too.
    for (int i = 0; i <= m.size(); ++i) {
        if (i < m.size() && m[i] == u'(') ++nivel;
        else if (i < m.size() && m[i] == u')') --nivel;
        else if (i == m.size() || (nivel == 0 && m[i] == u',')) {
            if (esClave(items.mid(inicio, i - inicio))) return OrderBy;
            inicio = i + 1;
        }
    }
    // The key settles ties. Without it, rows with equal sort values could come in a different
    // order in the skipped set and in the page, and so be repeated or missed.
    return OrderBy + QStringLiteral(", ") + clave;
}

// The number of rows before a page, with pages counted from 1: 50 rows a page gives 0 for page 1
// and 100 for page 3.
long KxDbGridSql::Salto(long pagesize, int pagina)
{
    return long(std::llround(double(pagesize) * double(pagina) - double(pagesize)));
}

int KxDbGridSql::PaginasDe(long total, long pagesize)
{
    if (total <= 0) return 0;
    if (pagesize <= 0) return 1;
    // Rounds up: 101 rows at 50 a page give 150 / 50 = 3 pages, and 100 rows give 149 / 50 = 2.
    // The test above keeps a zero page size from dividing.
    return int((total + pagesize - 1) / pagesize);
}

// Builds just the FROM part of a page: the first Pagesize rows whose key is not among the rows of
// the earlier pages. Page 3 at 50 rows takes TOP 50 with the key NOT IN the TOP 100.
// SentenciaPagina puts the column list in front and the condition and order behind. Empty when the
// statement cannot be paged.
QString KxDbGridSql::ArmarSQLPaginado(int pagina, bool oracle)
{
    if (SinPaginado()) return QString();
    const QString tabla = PalabraTras(sql, QStringLiteral("FROM "));
    const QString clave = Clave();
    const long salto = Salto(Pagesize, pagina);
    // The skipped set and the page must share this same order, or the pages would overlap or leave
    // gaps.
    const QString orden = OrdenPagina();
    QString r;
    if (!oracle) {
        r = QStringLiteral(" FROM (SELECT TOP ") + N(Pagesize) + QStringLiteral(" *  FROM ") + tabla +
            QStringLiteral(" WHERE ") + clave + QStringLiteral(" NOT IN (SELECT TOP ") + N(salto) + u' ' + clave +
            QStringLiteral(" FROM ") + tabla + u' ' + CondicionWhere + u' ' + orden + QStringLiteral(") ");
    } else {
        // Oracle has no TOP, so ROWNUM limits the rows instead. As that is itself a condition, it
        // needs WHERE or AND depending on whether CondicionWhere already opened the clause.
        r = QStringLiteral(" FROM (SELECT *  FROM ") + tabla + QStringLiteral(" WHERE ROWNUM<=") + N(Pagesize) +
            QStringLiteral(" AND ") + clave + QStringLiteral(" NOT IN (SELECT ") + clave + QStringLiteral(" FROM ") +
            tabla + u' ' + CondicionWhere +
            (CondicionWhere.trimmed().isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) +
            QStringLiteral(" ROWNUM<=") + N(salto) + u' ' + orden + QStringLiteral(") ");
    }
    if (Find != 1 && !FiltroBusqueda.isEmpty()) r += QStringLiteral(" and ") + FiltroBusqueda;
    // What remains is the statement's own condition, to be joined with "and": the word WHERE goes
    // first, then the search filter, which has been dealt with above. "WHERE a=1  AND (x)" with
    // the filter "(x)" comes down to "a=1 ". The second replacement covers a filter that was the
    // whole condition.
    QString propia = ReemplazaFuera(CondicionWhere, QStringLiteral("where "), QString());
    if (!FiltroBusqueda.trimmed().isEmpty()) {
        propia = Reemplaza(propia, QStringLiteral(" and ") + FiltroBusqueda, QString());
        propia = Reemplaza(propia, FiltroBusqueda, QString());
    }
    if (!propia.trimmed().isEmpty()) r += QStringLiteral(" and ") + propia;
    r += u' ' + orden + (oracle ? QStringLiteral(")  Paginacion ") : QStringLiteral(") AS Paginacion "));
    return r;
}

QString KxDbGridSql::ListaPagina()
{
    // A chosen (or restored) column that the loaded statement no longer has, a list column of an
    // earlier load above all, is left out: its caption would be read as a column name.
    if (!CamposSel.isEmpty() && !ListaCampos.trimmed().isEmpty()) {
        QStringList quedan;
        bool quitado = false;
        int nivel = 0, inicio = 0;
        for (int i = 0; i <= CamposSel.size(); ++i) {
            // A comma is assumed after the last character so that the last item is closed like the
            // rest. Commas inside parentheses do not split, which keeps a convert(...) in one
            // piece.
            const QChar c = i < CamposSel.size() ? CamposSel[i] : QChar(u',');
            if (c == u'(') ++nivel;
            else if (c == u')') --nivel;
            if (nivel != 0 || (c != u',' && c != u'|')) continue;
            const QString item = CamposSel.mid(inicio, i - inicio);
            inicio = i + 1;
            const QString t = item.trimmed();
            // Just an item that is a single bracketed name is checked; expressions and items with
            // an alias pass as they are.
            if (t.startsWith(u'[') && t.endsWith(u']') && t.count(u'[') == 1 &&
                !CampoFiltrable(t.mid(1, t.size() - 2))) {
                quitado = true;
                continue;
            }
            quedan << item;
        }
        if (quitado) {
            // The reduced choice is stored in the member, so the dropped columns stay out of later
            // pages and counts as well.
            CamposSel = quedan.join(u',');
            // Only the key left: the statement's own columns.
            if (SinCorchetes(CamposSel).trimmed().compare(Clave(), CI) == 0) CamposSel.clear();
        }
    }
    // A reference, so the separators change in the member itself: from here on Campos or CamposSel
    // holds "|" between its items, and whoever puts it into SQL must turn them back into commas.
    QString& m = CamposSel.isEmpty() ? Campos : CamposSel;
    m.replace(u',', u'|');
    return AplicarAlias(m);
}

QString KxDbGridSql::SentenciaPagina(int pagina, bool oracle)
{
    // The column list keeps its items apart with "|" while the aliases are applied; only the list
    // gets its commas back: a "|" in the condition is the text of a literal (a variant's code).
    QString L = ListaPagina();
    L.replace(u'|', u',');
    // Tested after ListaPagina, so the clean-up of CamposSel also happens for a statement that is
    // run unchanged.
    if (SentenciaPropia()) return sql;
    // The condition and order are repeated outside the subquery, because the order of a subquery
    // does not fix the order of the outer result.
    return QStringLiteral("SELECT ") + u' ' + L + u' ' + ArmarSQLPaginado(pagina, oracle) + CondicionWhere + u' ' +
           OrdenPagina();
}

QString KxDbGridSql::SentenciaConteoBase()
{
    const bool orden = Contiene(sql, QStringLiteral("Order by"));
    // The order does not change the number of rows, and SQL Server refuses an ORDER BY without TOP
    // inside a subquery, which is where SentenciaConteo may put this text.
    const QString antes = orden ? TextoAntesDe(sql, QStringLiteral("Order by")) : sql;
    // The filter has to join a WHERE that is already there with "and", or open one. "SELECT * FROM
    // t Order by a" with the filter "(x)" becomes "SELECT * FROM t  where (x)".
    if (FiltroBusqueda.isEmpty()) return antes;
    if (Contiene(sql, QStringLiteral("Where"))) {
        QString b;
        if (orden) {
            b = antes;
        } else {
            // This list may carry "|" separators left by ListaPagina, so they become commas before
            // the FROM is added.
            QString L = AplicarAlias(CamposSel.isEmpty() ? Campos : CamposSel);
            L.replace(u'|', u',');
            const int f = Busca(sql, QStringLiteral(" FROM"));
            b = QStringLiteral("SELECT ") + L + (f < 0 ? QString() : sql.mid(f));
        }
        return b + QStringLiteral(" and ") + FiltroBusqueda;
    }
    return antes + QStringLiteral(" where ") + FiltroBusqueda;
}

namespace {
// Where the select list of a count's base statement ends (its FROM), or -1 when the list itself
// decides the rows (DISTINCT, TOP, UNION) or cannot be found.
int FinListaConteo(const QString& base)
{
    const int fin = FinListaSeleccion(base);
    const int sel = KxDbGridSql::Busca(base, QStringLiteral("SELECT"));
    if (fin < 0 || sel < 0) return -1;
    // The test looks at the first letters of the list, so a column called Topic is treated like
    // TOP as well; SentenciaConteo then counts over the whole statement.
    const QString lista = base.mid(sel + 6, fin - sel - 6).trimmed();
    if (lista.startsWith(QLatin1String("DISTINCT"), CI) || lista.startsWith(QLatin1String("TOP"), CI) ||
        KxDbGridSql::Contiene(base, QStringLiteral(" UNION ")))
        return -1;
    return fin;
}
} // namespace

QString KxDbGridSql::SentenciaConteo()
{
    const QString base = SentenciaConteoBase();
    // Here the result is the rows themselves, not a single total, so the caller must count what it
    // fetches.
    if (ConteoPorFilas()) return base;
    // The number of rows without fetching them: COUNT(*) over the statement's own FROM, or over
    // the whole statement when its select list decides the rows (DISTINCT, TOP, UNION).
    const int fin = FinListaConteo(base);
    if (fin < 0) return QStringLiteral("SELECT COUNT(*) FROM (") + base + QStringLiteral(") AS Conteo");
    // "SELECT a, b FROM t where (x)" becomes "SELECT COUNT(*) FROM t where (x)"; the blank comes
    // from `fin`, which points at it.
    return QStringLiteral("SELECT COUNT(*)") + base.mid(fin);
}

// One constant per row, with the same FROM and condition as the count, for ConteoAparte to count.
// Empty when the rows cannot be reduced like that, which tells Inicia to run its COUNT(*)
// statement instead.
QString KxDbGridSql::SentenciaFilasConteo()
{
    if (ConteoPorFilas()) return QString();
    const QString base = SentenciaConteoBase();
    const int fin = FinListaConteo(base);
    return fin < 0 ? QString() : QStringLiteral("SELECT 1 AS Fila") + base.mid(fin);
}

// ---- sort text -------------------------------------------------------------------------------

QString KxDbGridSql::CampoOrigen(const QString& caption) const
{
    // A caption that is no alias comes back as itself in brackets, so the result can go into SQL
    // either way.
    return EquiCampo(u'[' + caption + u']', false);
}

// OrdenSent selects the case: 0 takes the statement's own order, 1 sorts ascending by the caption,
// 2 descending, and 3 keeps the OrderBy that RestauraOrden has set.
void KxDbGridSql::ArmarOrderBy(const QString& captionColOrden)
{
    if (OrdenSent == 3) return;
    if (OrdenSent == 0) {
        if (!Contiene(sql, QStringLiteral("Order by"))) {
            OrderBy.clear();
        } else {
            const int q = Busca(sql, QStringLiteral(" Order by"));
            if (q >= 0) OrderBy = sql.mid(q);
        }
        return;
    }
    if (OrdenSent != 1 && OrdenSent != 2) return;
    // A caption that names no column of the loaded statement (the fixed column, a title left from
    // the statement before a reload, a list that is gone) is never put into the SQL: the sort goes
    // back to the statement's own order.
    if (captionColOrden.trimmed().isEmpty() || !CampoFiltrable(captionColOrden)) {
        // Must be 0 before the call below, so that it ends in the first branch and does not come
        // back here.
        OrdenSent = 0;
        OrderBy.clear();
        ArmarOrderBy(QString());
        return;
    }
    const QString F = CampoOrigen(captionColOrden);
    const QString D = OrdenSent == 1 ? QStringLiteral(" Asc ") : QStringLiteral(" Desc ");
    // With Order at 1 the new column replaces the whole sort; otherwise it is added as the last
    // key.
    if (Order == 1 || OrderBy.trimmed().isEmpty()) {
        OrderBy = QStringLiteral(" Order by ") + F + D;
        return;
    }
    // The column is first taken out in whichever form it stands, as it may not appear twice.
    // Sorting [A] descending in " Order by [A] Asc , [B] Desc " leaves [B] as the first key and
    // adds [A] Desc behind it. The longer forms come before the shorter ones so that no stray
    // blank or comma remains.
    const QStringList quitar = {F + QStringLiteral(" Asc ,"),  QStringLiteral(", ") + F + QStringLiteral(" Asc "),
                                QStringLiteral(", ") + F + QStringLiteral(" Asc"),  u' ' + F + QStringLiteral(" Asc "),
                                u' ' + F + QStringLiteral(" Asc"),  F + QStringLiteral(" Desc ,"),
                                QStringLiteral(", ") + F + QStringLiteral(" Desc "), QStringLiteral(", ") + F + QStringLiteral(" Desc"),
                                u' ' + F + QStringLiteral(" Desc "), u' ' + F + QStringLiteral(" Desc")};
    for (const QString& q : quitar)
        OrderBy = Reemplaza(OrderBy, q, QString());
    // When the column was the only key, just "Order by" is left and a comma after it would not
    // parse.
    const QString sep = OrderBy.trimmed().compare(QLatin1String("Order by"), CI) == 0 ? QStringLiteral(" ")
                                                                                       : QStringLiteral(", ");
    OrderBy += sep + F + D;
}

// Reads OrderBy back into captions and directions, the reverse of ArmarOrderBy. Empty when there
// is no sort.
QVector<KxDbGridSql::ClaveOrden> KxDbGridSql::OrdenActual() const
{
    QVector<ClaveOrden> claves;
    QString t = OrderBy.trimmed();
    if (!t.startsWith(QLatin1String("Order by"), CI)) return claves;
    t = t.mid(8);
    // The keys, split at the commas outside brackets, parentheses and literals.
    QStringList piezas;
    int nivel = 0;
    bool literal = false, corchete = false;
    QString pieza;
    for (const QChar c : t) {
        // A doubled apostrophe switches the flag twice and so leaves it as it was; one inside
        // brackets belongs to a name and is ignored.
        if (c == u'\'' && !corchete) literal = !literal;
        else if (!literal && c == u'[') corchete = true;
        else if (!literal && c == u']') corchete = false;
        else if (!literal && !corchete && c == u'(') ++nivel;
        else if (!literal && !corchete && c == u')') --nivel;
        if (c == u',' && !literal && !corchete && nivel == 0) {
            piezas << pieza;
            pieza.clear();
        } else {
            pieza += c;
        }
    }
    piezas << pieza;
    for (QString p : piezas) {
        p = p.trimmed();
        if (p.isEmpty()) continue;
        ClaveOrden k;
        const int blanco = int(p.lastIndexOf(u' '));
        const QString ultima = blanco < 0 ? QString() : p.mid(blanco + 1);
        // The last word is cut off only if it is a direction; any other stays part of the name, as
        // in a key with blanks, and the direction keeps its default.
        if (ultima.compare(QLatin1String("Desc"), CI) == 0 || ultima.compare(QLatin1String("Asc"), CI) == 0) {
            k.descendente = ultima.compare(QLatin1String("Desc"), CI) == 0;
            p = p.left(blanco).trimmed();
        }
        // Captions are aliases, so [Nombre] Desc with the alias [Cliente] is reported as Cliente,
        // descending.
        QString caption = EquiCampo(p, true);
        if (caption.startsWith(u'[') && caption.endsWith(u']')) caption = caption.mid(1, caption.size() - 2);
        k.caption = caption.trimmed();
        claves << k;
    }
    return claves;
}

QString KxDbGridSql::OrdenGuardado() const
{
    // The statement's own order is not saved, so a later change to the statement takes effect.
    // Other sorts are written like "Cliente|D;ID|A".
    if (OrdenSent == 0) return QString();
    QStringList partes;
    for (const ClaveOrden& k : OrdenActual())
        partes << k.caption + (k.descendente ? QStringLiteral("|D") : QStringLiteral("|A"));
    return partes.join(u';');
}

void KxDbGridSql::RestauraOrden(const QString& guardado)
{
    QStringList claves;
    for (const QString& parte : guardado.split(u';', Qt::SkipEmptyParts)) {
        // Split at the last bar, so a caption may contain one. A part without a bar is read as
        // ascending.
        const int barra = int(parte.lastIndexOf(u'|'));
        const QString caption = (barra < 0 ? parte : parte.left(barra)).trimmed();
        const bool desc = barra >= 0 && parte.mid(barra + 1).trimmed().compare(QLatin1String("D"), CI) == 0;
        // Captions the statement no longer has are skipped. The check works only once CargarCampos
        // has filled ListaCampos; before that every caption passes.
        if (caption.isEmpty() || !CampoFiltrable(caption)) continue;
        claves << CampoOrigen(caption) + (desc ? QStringLiteral(" Desc ") : QStringLiteral(" Asc "));
    }
    if (claves.isEmpty()) {
        OrdenSent = 0;
        ArmarOrderBy(QString());
        return;
    }
    // "Cliente|D;ID|A" gives " Order by [Nombre] Desc , [ID] Asc ". State 3 then keeps
    // ArmarOrderBy from overwriting a sort that may have several keys.
    OrderBy = QStringLiteral(" Order by ") + claves.join(QStringLiteral(", "));
    OrdenSent = 3;
}

// ---- search over all pages -----------------------------------------------------------------

bool KxDbGridSql::CampoFiltrable(const QString& caption) const
{
    // Before the columns are known nothing can be ruled out, so each caption is accepted.
    if (ListaCampos.trimmed().isEmpty()) return true;
    if (caption.compare(Clave(), CI) == 0) return true;
    const QString b = u'[' + caption + u']';
    if (ListaCampos.contains(b, CI)) return true;
    // A changed result means the caption is an alias of the statement.
    return EquiCampo(b, false) != b;
}

namespace {
QString PruebaTexto(const QString& campo, const QString& texto)
{
    // NVARCHAR without a length would cut the field to 30 characters before the match.
    return QStringLiteral("CONVERT(NVARCHAR(4000),") + campo + QStringLiteral(") LIKE ") +
           DB_Dll::SQLValue(u'%' + texto + u'%', QStringLiteral("'"));
}
QString PruebaFecha(const QString& campo, const QString& texto)
{
    // Compares with the date value, not as text. Both callers check IsDate first, so CDate gets a
    // text it can convert.
    return campo + QStringLiteral(" = ") + DB_Dll::SQLValue(Rt::CDate(texto), QStringLiteral("'"));
}
} // namespace

QString KxDbGridSql::CondicionTodos(const QStringList& captions, const QString& texto) const
{
    if (texto.trimmed().isEmpty()) return QString();
    const bool esFecha = Rt::IsDate(texto);
    QStringList partes;
    for (int c = 1; c <= captions.size(); ++c) {
        const QString cap = captions[c - 1];
        if (cap.trimmed().isEmpty() || !CampoFiltrable(cap)) continue;
        const QString F = CampoOrigen(cap);
        // ColumnasFecha counts from 0 and `c` from 1. A date column takes part only when the text
        // is a date, and never in the LIKE test.
        if (ColumnasFecha.contains(u'|' + N(c - 1) + u'|')) {
            if (esFecha) partes << PruebaFecha(F, texto);
            continue;
        }
        const QString t = cap.trimmed();
        // Captions ending in an asterisk, or starting with UTILIDAD or DTO, stay out of the search
        // over all columns; CondicionCampo has no such exception.
        if (t.endsWith(u'*') || t.left(8).compare(QLatin1String("UTILIDAD"), CI) == 0 ||
            t.left(3).compare(QLatin1String("DTO"), CI) == 0)
            continue;
        partes << PruebaTexto(F, texto);
    }
    // The parentheses hold the ORs together when ArmarWhere or AgregaFiltro joins more conditions
    // with AND. With no usable column the result is empty, and AgregaFiltro ignores it.
    return partes.isEmpty() ? QString() : u'(' + partes.join(QStringLiteral(" OR ")) + u')';
}

// False means just one thing: a date column was given a text that is no date. An empty text is
// accepted and leaves the condition empty. `indice` counts from 1.
bool KxDbGridSql::CondicionCampo(const QString& campo, int indice, const QString& texto, QString* condicion) const
{
    condicion->clear();
    if (texto.trimmed().isEmpty()) return true;
    const QString F = EquiCampo(u'[' + campo + u']', false);
    if (ColumnasFecha.contains(u'|' + N(indice - 1) + u'|')) {
        if (!Rt::IsDate(texto)) return false;
        *condicion = PruebaFecha(F, texto);
        return true;
    }
    *condicion = PruebaTexto(F, texto);
    return true;
}

void KxDbGridSql::AgregaFiltro(const QString& condicion)
{
    if (condicion.isEmpty()) return;
    // Filters add up, each one narrowing the result further, until PreparaCarga clears them.
    FiltroBusqueda = FiltroBusqueda.trimmed().isEmpty() ? condicion : FiltroBusqueda + QStringLiteral(" AND ") + condicion;
}

// ---- saved column choice ---------------------------------------------------------------------

QString KxDbGridSql::QuitaPassword(const QString& lineaComandos)
{
    QString r = lineaComandos;
    int desde = 0;
    for (;;) {
        const int p = r.indexOf(QLatin1String("@Password"), desde, CI);
        if (p < 0) break;
        int i = p + 9;
        while (i < r.size() && r[i] == u' ') ++i;
        // The name and the equals sign stay and the value goes, up to the next semicolon or the
        // end: "a;@Password=abc;b" becomes "a;@Password=;b".
        if (i < r.size() && r[i] == u'=') {
            const int fin = r.indexOf(u';', i + 1);
            r.remove(i + 1, (fin < 0 ? r.size() : fin) - (i + 1));
        }
        // Continues behind the name just handled; starting again at `p` would find it forever.
        desde = i;
    }
    return r;
}

QString KxDbGridSql::ClavePrograma(const QString& ejecutable, const QString& lineaComandos)
{
    // The password is removed before the text is shortened to 100, so neither its value nor its
    // length affects the key under which the columns are saved.
    return gExtUtil().CortaTexto(ejecutable + QuitaPassword(lineaComandos), 100);
}

QString KxDbGridSql::NombreObjeto(const QString& pOnlyObjectName)
{
    return gExtUtil().CortaTexto(pOnlyObjectName.isEmpty() ? QStringLiteral("@KXDBGRID") : pOnlyObjectName, 50);
}

// The user is shortened to 50 here just as when saving, or a longer name would not find its row.
// `clave` and `objeto` are used as given, so pass the results of ClavePrograma and NombreObjeto.
QString KxDbGridSql::SentenciaLeerCampos(const QString& clave, const QString& usuario, const QString& objeto)
{
    return QStringLiteral("SELECT * FROM TA_CONFIG_FORM WHERE FORMULARIO = ") + Lit(clave) +
           QStringLiteral(" AND USUARIO = ") + Lit(gExtUtil().CortaTexto(usuario, 50)) + QStringLiteral(" AND NOMBRE = ") +
           Lit(objeto);
}

QStringList KxDbGridSql::SentenciasGrabaCampos(const QString& clave, const QString& usuario, const QString& objeto,
                                               const QString& camposSel)
{
    const QString u = gExtUtil().CortaTexto(usuario, 50);
    QString valor = camposSel;
    // Saved with "|" between the columns; ListaPagina splits a restored choice at either
    // separator.
    valor.replace(u',', u'|');
    // To be run in this order: the DELETE clears the earlier choice for the same form, user and
    // object, and run second it would remove the row just inserted.
    return {QStringLiteral("DELETE FROM TA_CONFIG_FORM WHERE FORMULARIO = ") + Lit(clave) +
                QStringLiteral(" AND USUARIO = ") + Lit(u) + QStringLiteral(" AND NOMBRE = ") + Lit(objeto),
            QStringLiteral("INSERT INTO TA_CONFIG_FORM (FORMULARIO, USUARIO, TIPOOBJETO, NOMBRE, PROPIEDAD, DATAFIELD, "
                           "VALOR) VALUES (") +
                Lit(clave) + u',' + Lit(u) + QStringLiteral(",'@KxDbGrid',") + Lit(objeto) +
                QStringLiteral(",'CamposSel','@KxDbGrid',") + Lit(valor) + u')'};
}
