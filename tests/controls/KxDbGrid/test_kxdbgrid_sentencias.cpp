/*
 * Checks, character by character, the SQL text that KxDbGridSql builds from a host's statement;
 * blanks and letter case in the expected strings count. The table-driven suite takes each
 * statement through a whole load: aliases, probe, columns, optional search, sort, WHERE, then the
 * page and count statements. The order matters, because the page is put together from what the
 * earlier calls left in the object. The plain tests after it build their own object and set only
 * the members that the step under test needs.
 */
#include <gtest/gtest.h>

#include "KxDbGridSql.h"
#include "ModGlobal.h"

namespace test_kxdbgrid_sentencias {

namespace {

// Turns name and type pairs into the column list that CargarCampos takes. The order is kept, and
// it matters: date columns are recorded by position.
QVector<ColumnInfo> Campos(std::initializer_list<std::pair<const char*, const char*>> c)
{
    QVector<ColumnInfo> r;
    for (const auto& [n, t] : c) {
        ColumnInfo i;
        i.name = n;
        i.declaredType = t;
        r << i;
    }
    return r;
}

// The DATETIME column makes the page's list carry CONVERT(NVARCHAR,[FHALTA],103) AS [FHALTA]
// instead of the bare name.
const auto kArt = Campos({{"ID", "INTEGER"}, {"CODIGO", "VARCHAR(25)"}, {"DESCRIPCION", "VARCHAR(60)"},
                          {"FHALTA", "DATETIME"}});
// The same columns without the date, so the page's list holds plain bracketed names.
const auto kTres = Campos({{"ID", "INTEGER"}, {"CODIGO", "VARCHAR(25)"}, {"DESCRIPCION", "VARCHAR(60)"}});

// One statement case: the host's text as the grid holds it after LoadKxDBGrid (two blanks
// appended), an optional search over all pages, the sort, the page and the dialect.
struct Caso {
    // Becomes the last part of the test's name, so it must be unique in the suite and hold only
    // letters, digits and underscores, as googletest requires.
    const char* nombre;
    const char* sql;
    QVector<ColumnInfo> campos;
    const char* buscarCampo; // "" none
    // The field's place counted from 1: DESCRIPCION is the third column of kTres and is passed as
    // 3.
    int buscarIndice;
    const char* buscarTexto;
    // With 2 the search condition also goes into the paged sub-select; with 1 it stays in the NOT
    // IN list and the outer WHERE only.
    int find;
    // 0 keeps the host's own order, 1 sorts Asc and 2 sorts Desc by ordenCaption.
    int ordenSent;
    const char* ordenCaption;
    // Counts from 1. The rows to skip are (pagina - 1) * pagesize, so page 3 of 100 rows gives TOP
    // 200 in the NOT IN list.
    int pagina;
    long pagesize;
    // Limits rows with ROWNUM instead of TOP, and names the sub-select Paginacion without AS.
    bool oracle;
    const char* probe;
    const char* where;
    const char* pagina_;
    // The host's statement with the search added and its ORDER BY removed; conteo below is
    // normally the COUNT(*) made from it.
    const char* conteoBase;
    const char* conteo;
};

// The quote in O'BRIEN comes out doubled, so it stays inside the SQL literal.
const QString F = "CONVERT(NVARCHAR(4000),[DESCRIPCION]) LIKE '%O''BRIEN%'";

class Sentencias : public ::testing::TestWithParam<Caso> {};

// Follows the order of a load. The probe is compared before CargarCampos, since it needs no
// columns; the page and the counts come last, once the filter, the order and the WHERE are in
// place.
TEST_P(Sentencias, TextosExactos)
{
    const Caso& c = GetParam();
    // Cases run in one process, so the session globals are reset before the object is made.
    ModGlobal::ResetSessionGlobals();
    KxDbGridSql m;
    // The two blanks reach the expected texts: the Join case's page ends in "Order by A.ID" plus
    // both of them.
    m.sql = QString(c.sql) + "  ";
    m.Pagesize = c.pagesize;
    m.Find = c.find;
    m.AnalizarAlias();
    m.PreparaCarga();
    EXPECT_EQ(m.SentenciaProbe(), c.probe);
    m.CargarCampos(c.campos);
    if (*c.buscarCampo) {
        QString cond;
        // Stops the case on false, because cond is used right after as a filter.
        ASSERT_TRUE(m.CondicionCampo(c.buscarCampo, c.buscarIndice, c.buscarTexto, &cond));
        m.AgregaFiltro(cond);
    }
    // Set before ArmarOrderBy, which reads it for the direction and puts it back to 0 when the
    // title is no column of the statement.
    m.OrdenSent = c.ordenSent;
    m.ArmarOrderBy(c.ordenCaption);
    m.ArmarWhere();
    EXPECT_EQ(m.CondicionWhere, c.where);
    EXPECT_EQ(m.SentenciaPagina(c.pagina, c.oracle), c.pagina_);
    EXPECT_EQ(m.SentenciaConteoBase(), c.conteoBase);
    EXPECT_EQ(m.SentenciaConteo(), c.conteo);
}

// Caso keeps bare char pointers, so the UTF-8 bytes need an owner that outlives the cases. It
// stands after F and before the suite because objects in one source file are initialised in the
// order they are written.
const QByteArray kFiltroWhere = (" where " + F).toUtf8();

// The key is added to the sort as a tie-breaker: "Order by DESCRIPCION" becomes "Order by
// DESCRIPCION  , ID". It is not added when the sort already names it, as in OracleSinWhere,
// BusquedaFind1 and Top. For Oracle the row limit joins an existing WHERE with AND and otherwise
// opens its own: page 3 of 50 rows gives WHERE ROWNUM<=100.
INSTANTIATE_TEST_SUITE_P(
    KxDbGrid, Sentencias,
    ::testing::Values(
        Caso{"SqlServerPagina1", "SELECT * FROM ARTGRID WHERE RUBRO = '0001' Order by DESCRIPCION", kArt, "", 0, "", 2, 0,
             "", 1, 2000, false, "SELECT TOP 1 * FROM ARTGRID WHERE RUBRO = '0001' ", "WHERE RUBRO = '0001' ",
             "SELECT  [ID], [CODIGO], [DESCRIPCION], CONVERT(NVARCHAR,[FHALTA],103) AS [FHALTA]  FROM (SELECT TOP 2000 *  "
             "FROM ARTGRID WHERE ID NOT IN (SELECT TOP 0 ID FROM ARTGRID WHERE RUBRO = '0001'   Order by DESCRIPCION  , "
             "ID)  and RUBRO = '0001'   Order by DESCRIPCION  , ID) AS Paginacion WHERE RUBRO = '0001'   Order by "
             "DESCRIPCION  , ID",
             "SELECT * FROM ARTGRID WHERE RUBRO = '0001' ", "SELECT COUNT(*) FROM ARTGRID WHERE RUBRO = '0001' "},
        // A "|" inside a literal (a variant's code) is text of the condition, not a list separator.
        Caso{"LiteralConBarraVertical", "SELECT * FROM ARTGRID WHERE IDARTICULO = 'CAMISA|U|1|1' Order by DESCRIPCION",
             kArt, "", 0, "", 2, 0, "", 1, 2000, false,
             "SELECT TOP 1 * FROM ARTGRID WHERE IDARTICULO = 'CAMISA|U|1|1' ", "WHERE IDARTICULO = 'CAMISA|U|1|1' ",
             "SELECT  [ID], [CODIGO], [DESCRIPCION], CONVERT(NVARCHAR,[FHALTA],103) AS [FHALTA]  FROM (SELECT TOP 2000 *  "
             "FROM ARTGRID WHERE ID NOT IN (SELECT TOP 0 ID FROM ARTGRID WHERE IDARTICULO = 'CAMISA|U|1|1'   Order by "
             "DESCRIPCION  , ID)  and IDARTICULO = 'CAMISA|U|1|1'   Order by DESCRIPCION  , ID) AS Paginacion WHERE "
             "IDARTICULO = 'CAMISA|U|1|1'   Order by DESCRIPCION  , ID",
             "SELECT * FROM ARTGRID WHERE IDARTICULO = 'CAMISA|U|1|1' ",
             "SELECT COUNT(*) FROM ARTGRID WHERE IDARTICULO = 'CAMISA|U|1|1' "},
        Caso{"SqlServerPagina2", "SELECT * FROM ARTGRID WHERE RUBRO = '0001' Order by DESCRIPCION", kArt, "", 0, "", 2, 0,
             "", 2, 2000, false, "SELECT TOP 1 * FROM ARTGRID WHERE RUBRO = '0001' ", "WHERE RUBRO = '0001' ",
             "SELECT  [ID], [CODIGO], [DESCRIPCION], CONVERT(NVARCHAR,[FHALTA],103) AS [FHALTA]  FROM (SELECT TOP 2000 *  "
             "FROM ARTGRID WHERE ID NOT IN (SELECT TOP 2000 ID FROM ARTGRID WHERE RUBRO = '0001'   Order by DESCRIPCION  "
             ", ID)  and RUBRO = '0001'   Order by DESCRIPCION  , ID) AS Paginacion WHERE RUBRO = '0001'   Order by "
             "DESCRIPCION  , ID",
             "SELECT * FROM ARTGRID WHERE RUBRO = '0001' ", "SELECT COUNT(*) FROM ARTGRID WHERE RUBRO = '0001' "},
        Caso{"OraclePagina2", "SELECT * FROM ARTGRID WHERE RUBRO = '0001' Order by DESCRIPCION", kArt, "", 0, "", 2, 0, "",
             2, 2000, true, "SELECT TOP 1 * FROM ARTGRID WHERE RUBRO = '0001' ", "WHERE RUBRO = '0001' ",
             "SELECT  [ID], [CODIGO], [DESCRIPCION], CONVERT(NVARCHAR,[FHALTA],103) AS [FHALTA]  FROM (SELECT *  FROM "
             "ARTGRID WHERE ROWNUM<=2000 AND ID NOT IN (SELECT ID FROM ARTGRID WHERE RUBRO = '0001'  AND  ROWNUM<=2000  "
             "Order by DESCRIPCION  , ID)  and RUBRO = '0001'   Order by DESCRIPCION  , ID)  Paginacion WHERE RUBRO = "
             "'0001'   Order by DESCRIPCION  , ID",
             "SELECT * FROM ARTGRID WHERE RUBRO = '0001' ", "SELECT COUNT(*) FROM ARTGRID WHERE RUBRO = '0001' "},
        Caso{"OracleSinWhere", "SELECT * FROM ARTGRID Order by ID", kArt, "", 0, "", 2, 0, "", 3, 50, true,
             "SELECT TOP 1 * FROM ARTGRID ", "",
             "SELECT  [ID], [CODIGO], [DESCRIPCION], CONVERT(NVARCHAR,[FHALTA],103) AS [FHALTA]  FROM (SELECT *  FROM "
             "ARTGRID WHERE ROWNUM<=50 AND ID NOT IN (SELECT ID FROM ARTGRID  WHERE  ROWNUM<=100  Order by ID  )   Order "
             "by ID  )  Paginacion   Order by ID  ",
             "SELECT * FROM ARTGRID ", "SELECT COUNT(*) FROM ARTGRID "},
        // A search over all pages, a sort by column, no WHERE and no ORDER BY of the host's.
        Caso{"BusquedaYOrden", "SELECT ID, CODIGO, DESCRIPCION FROM ARTGRID", kTres, "DESCRIPCION", 3, "O'BRIEN", 2, 1,
             "CODIGO", 3, 100, false, "SELECT TOP 1 ID, CODIGO, DESCRIPCION FROM ARTGRID  ", kFiltroWhere.constData(),
             "SELECT  [ID], [CODIGO], [DESCRIPCION]  FROM (SELECT TOP 100 *  FROM ARTGRID WHERE ID NOT IN (SELECT TOP 200 "
             "ID FROM ARTGRID  where CONVERT(NVARCHAR(4000),[DESCRIPCION]) LIKE '%O''BRIEN%'  Order by [CODIGO] Asc , "
             "ID)  and CONVERT(NVARCHAR(4000),[DESCRIPCION]) LIKE '%O''BRIEN%'  Order by [CODIGO] Asc , ID) AS "
             "Paginacion  where CONVERT(NVARCHAR(4000),[DESCRIPCION]) LIKE '%O''BRIEN%'  Order by [CODIGO] Asc , ID",
             "SELECT ID, CODIGO, DESCRIPCION FROM ARTGRID   where CONVERT(NVARCHAR(4000),[DESCRIPCION]) LIKE "
             "'%O''BRIEN%'",
             "SELECT COUNT(*) FROM ARTGRID   where CONVERT(NVARCHAR(4000),[DESCRIPCION]) LIKE '%O''BRIEN%'"},
        // Scope "current page": the search stays out of the paged sub-select.
        Caso{"BusquedaFind1", "SELECT ID, CODIGO, DESCRIPCION FROM ARTGRID", kTres, "DESCRIPCION", 3, "O'BRIEN", 1, 2,
             "ID", 1, 100, false, "SELECT TOP 1 ID, CODIGO, DESCRIPCION FROM ARTGRID  ", kFiltroWhere.constData(),
             "SELECT  [ID], [CODIGO], [DESCRIPCION]  FROM (SELECT TOP 100 *  FROM ARTGRID WHERE ID NOT IN (SELECT TOP 0 "
             "ID FROM ARTGRID  where CONVERT(NVARCHAR(4000),[DESCRIPCION]) LIKE '%O''BRIEN%'  Order by [ID] Desc )   "
             "Order by [ID] Desc ) AS Paginacion  where CONVERT(NVARCHAR(4000),[DESCRIPCION]) LIKE '%O''BRIEN%'  "
             "Order by [ID] Desc ",
             "SELECT ID, CODIGO, DESCRIPCION FROM ARTGRID   where CONVERT(NVARCHAR(4000),[DESCRIPCION]) LIKE "
             "'%O''BRIEN%'",
             "SELECT COUNT(*) FROM ARTGRID   where CONVERT(NVARCHAR(4000),[DESCRIPCION]) LIKE '%O''BRIEN%'"},
        // A join loads the host's statement whole; its rows are counted as they come.
        Caso{"Join", "SELECT A.ID, A.CODIGO FROM ARTGRID A inner join RUBROS R ON R.RUBRO = A.RUBRO Order by A.ID",
             kTres, "", 0, "", 2, 0, "", 1, 2000, false,
             "SELECT TOP 1 A.ID, A.CODIGO FROM ARTGRID A inner join RUBROS R ON R.RUBRO = A.RUBRO ", "",
             "SELECT A.ID, A.CODIGO FROM ARTGRID A inner join RUBROS R ON R.RUBRO = A.RUBRO Order by A.ID  ",
             "SELECT A.ID, A.CODIGO FROM ARTGRID A inner join RUBROS R ON R.RUBRO = A.RUBRO ",
             "SELECT A.ID, A.CODIGO FROM ARTGRID A inner join RUBROS R ON R.RUBRO = A.RUBRO "},
        // A host statement that limits its rows is probed as it is, and counted over itself.
        Caso{"Top", "SELECT TOP 50 * FROM ARTGRID Order by ID", kArt, "", 0, "", 2, 0, "", 1, 20, false,
             "SELECT TOP 50 * FROM ARTGRID Order by ID  ", "",
             "SELECT  [ID], [CODIGO], [DESCRIPCION], CONVERT(NVARCHAR,[FHALTA],103) AS [FHALTA]  FROM (SELECT TOP 20 *  "
             "FROM ARTGRID WHERE ID NOT IN (SELECT TOP 0 ID FROM ARTGRID   Order by ID  )   Order by ID  ) AS "
             "Paginacion   Order by ID  ",
             "SELECT TOP 50 * FROM ARTGRID ", "SELECT COUNT(*) FROM (SELECT TOP 50 * FROM ARTGRID ) AS Conteo"}),
    [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nombre); });

} // namespace

// A stored procedure call cannot be wrapped in a sub-select, so probe and page return it
// untouched, blanks included, and its rows are counted as they come.
TEST(KxDbGridSql, ExecEsLaSentenciaPropia)
{
    KxDbGridSql m;
    m.sql = "exec SP_ARTICULOS 'A'  ";
    EXPECT_EQ(m.SentenciaProbe(), m.sql);
    EXPECT_EQ(m.SentenciaPagina(1, false), "exec SP_ARTICULOS 'A'  ");
    EXPECT_TRUE(m.ConteoPorFilas());
}

// The literals hold "join", "Order by" and "as". Taken as SQL, they would turn paging off, cut the
// WHERE short or add an alias.
TEST(KxDbGridSql, PalabrasDentroDeLiteralesNoCuentan)
{
    KxDbGridSql m;
    m.sql = "SELECT * FROM ARTGRID WHERE DESCRIPCION LIKE '% join %' OR DESCRIPCION = 'x Order by y' "
            "OR CODIGO = 'a as b' Order by ID  ";
    EXPECT_FALSE(m.SinPaginado());
    m.AnalizarAlias();
    // Two aliases give three entries in the next test, the last one empty, so a single entry here
    // means that no alias was found.
    ASSERT_EQ(m.Equivalencias.size(), 1);
    EXPECT_EQ(m.SentenciaProbe(), "SELECT TOP 1 * FROM ARTGRID WHERE DESCRIPCION LIKE '% join %' OR DESCRIPCION = "
                                  "'x Order by y' OR CODIGO = 'a as b' ");
    m.ArmarWhere();
    EXPECT_EQ(m.CondicionWhere, "WHERE DESCRIPCION LIKE '% join %' OR DESCRIPCION = 'x Order by y' OR CODIGO = 'a as b' ");
}

// Only the select list is read for aliases: "1 as X" in the WHERE's sub-select adds no entry, and
// columns without an alias add none either.
TEST(KxDbGridSql, AliasDeLaListaDeSeleccion)
{
    KxDbGridSql m;
    m.sql = "SELECT ID, PRECIO as [Precio Venta], A.CODIGO as Cod, DESCRIPCION FROM ARTGRID A "
            "WHERE (SELECT 1 as X) = 1 Order by ID  ";
    m.AnalizarAlias();
    ASSERT_EQ(m.Equivalencias.size(), 3);
    EXPECT_EQ(m.Equivalencias[0].Campo, "[PRECIO]");
    EXPECT_EQ(m.Equivalencias[0].Alias, "[Precio Venta]");
    EXPECT_EQ(m.Equivalencias[1].Campo, "[A.CODIGO]");
    EXPECT_EQ(m.Equivalencias[1].Alias, "[Cod]");
    EXPECT_TRUE(m.Equivalencias[2].Campo.isEmpty());
    // With false it goes from alias to field, with true from field to alias. Outer blanks and
    // letter case are ignored, and an unknown name comes back as it was.
    EXPECT_EQ(m.EquiCampo(" [cod] ", false), "[A.CODIGO]");
    EXPECT_EQ(m.EquiCampo("[PRECIO]", true), "[Precio Venta]");
    EXPECT_EQ(m.EquiCampo("[OTRO]", false), "[OTRO]");
    // An alias alone is no column in the table, so it is widened to "field as alias"; the other
    // names stay as written.
    EXPECT_EQ(m.AplicarAlias("[ID], [Precio Venta], ID"), "[ID], [PRECIO] as [Precio Venta], ID");
}

TEST(KxDbGridSql, OrdenMultiple)
{
    KxDbGridSql m;
    m.sql = "SELECT * FROM T  ";
    // With this value a second title is added to the sort instead of replacing the first.
    m.Order = 2;
    m.OrdenSent = 1;
    m.ArmarOrderBy("A");
    m.OrdenSent = 2;
    m.ArmarOrderBy("B");
    EXPECT_EQ(m.OrderBy, " Order by [A] Asc , [B] Desc ");
    // A title already in the sort is taken out and put last with the current direction. OrdenSent
    // is still 2, so A goes from first and Asc to last and Desc; the extra blank after "Order by"
    // is where it stood.
    m.ArmarOrderBy("A");
    EXPECT_EQ(m.OrderBy, " Order by  [B] Desc , [A] Desc ");
    EXPECT_EQ(m.OrdenPagina(), " Order by  [B] Desc , [A] Desc , ID");
    // Natural order without the host's ORDER BY: no sort text, the page is ordered by the key.
    m.OrdenSent = 0;
    m.ArmarOrderBy("A");
    EXPECT_EQ(m.OrderBy, "");
    EXPECT_EQ(m.OrdenPagina(), " Order by ID");
    // The key already sorted is not named twice.
    m.OrderBy = " Order by [Id] Desc ";
    // The key is compared without regard to case: [Id] counts as ID.
    EXPECT_EQ(m.OrdenPagina(), " Order by [Id] Desc ");
    // A value other than 0, 1 or 2 leaves the sort text as it was.
    m.OrdenSent = 3;
    m.ArmarOrderBy("A");
    EXPECT_EQ(m.OrderBy, " Order by [Id] Desc ");
}

// A load of a statement whose list columns are aliases, as the price draft builds it; then the
// load of the next statement, whose lists are others. The grid still shows the last titles when
// the next page is asked for: a title that is no column of the statement never reaches the SQL.
TEST(KxDbGridSql, ATitleThatIsNoColumnOfTheLoadedStatementNeverReachesTheSql)
{
    // Loads into the object it is given, so a second call runs over the state left by the first,
    // such as CamposSel.
    const auto carga = [](KxDbGridSql& m, const QString& sql, const QVector<ColumnInfo>& campos) {
        m.sql = sql + "  ";
        m.AnalizarAlias();
        m.PreparaCarga();
        m.CargarCampos(campos);
    };
    KxDbGridSql m;
    // The blanks that open the title are part of the alias and must survive, or the title would
    // not match its column.
    carga(m, "SELECT IDARTICULO,DESCRIPCION,GRUPOLISTA1 AS [   1 - LISTA GENERAL] ,GRUPOLISTA1ANT AS [ANT_1]  FROM "
             "AUX_BORRADOR_PRECIOS WHERE USUARIO = 'A'  ORDER BY  [IDARTICULO] ASC",
          Campos({{"IDARTICULO", "VARCHAR(25)"}, {"DESCRIPCION", "VARCHAR(60)"}, {"   1 - LISTA GENERAL", "MONEY"},
                  {"ANT_1", "MONEY"}, {"ID", "INTEGER"}}));
    // Sorted by the list's title: its column.
    m.OrdenSent = 1;
    m.ArmarOrderBy("   1 - LISTA GENERAL");
    EXPECT_EQ(m.OrderBy, " Order by [GRUPOLISTA1] Asc ");
    // Chosen under the first load and left in place on purpose: the second load has no column with
    // that title.
    m.CamposSel = "[IDARTICULO], [   1 - LISTA GENERAL], ID";

    // The next load has list 3 only.
    carga(m, "SELECT IDARTICULO,DESCRIPCION,GRUPOLISTA1 AS [   3 - WEB] ,GRUPOLISTA1ANT AS [ANT_3]  FROM "
             "AUX_BORRADOR_PRECIOS WHERE USUARIO = 'A'  ORDER BY  [IDARTICULO] ASC",
          Campos({{"IDARTICULO", "VARCHAR(25)"}, {"DESCRIPCION", "VARCHAR(60)"}, {"   3 - WEB", "MONEY"}, {"ANT_3", "MONEY"},
                  {"ID", "INTEGER"}}));
    // The old title, a null one and a blank one all fall back to the host's ORDER BY. OrdenSent is
    // set again on each pass because ArmarOrderBy has put it to 0.
    for (const QString& titulo : {QString("   1 - LISTA GENERAL"), QString(), QString("  ")}) {
        SCOPED_TRACE(titulo.toStdString());
        m.OrdenSent = 2;
        m.ArmarOrderBy(titulo);
        EXPECT_EQ(m.OrdenSent, 0);
        EXPECT_EQ(m.OrderBy, " ORDER BY  [IDARTICULO] ASC  ");
    }
    m.ArmarWhere();
    const QString pagina = m.SentenciaPagina(1, false);
    EXPECT_FALSE(pagina.contains("LISTA GENERAL")) << pagina.toStdString();
    // The old title is dropped from the chosen columns, while IDARTICULO and the key remain.
    EXPECT_TRUE(pagina.startsWith("SELECT  [IDARTICULO], ID  FROM")) << pagina.toStdString();
    // The new list's title sorts by its column.
    m.OrdenSent = 1;
    // Both loads use GRUPOLISTA1 under different titles, so this passes only if the second load
    // replaced the aliases.
    m.ArmarOrderBy("   3 - WEB");
    EXPECT_EQ(m.OrderBy, " Order by [GRUPOLISTA1] Asc ");
    // A chosen column that is gone, and nothing else but the key: the statement's own columns.
    m.CamposSel = "[   1 - LISTA GENERAL]| ID";
    // The list may be split by bars as well as commas. Once the missing title is dropped only the
    // key is left, which is not a usable choice, so CamposSel is emptied and the full list is
    // returned.
    EXPECT_EQ(m.ListaPagina().toStdString(),
              "[IDARTICULO]| [DESCRIPCION]|[GRUPOLISTA1] as  [   3 - WEB]|[GRUPOLISTA1ANT] as  [ANT_3]| [ID]| ID");
    EXPECT_TRUE(m.CamposSel.isEmpty());
}

TEST(KxDbGridSql, CamposVarianteB)
{
    KxDbGridSql m;
    m.sql = "SELECT * FROM ARTGRID Order by ID  ";
    m.CamposSel = "[CODIGO], ID";
    m.PrimaryKey = "";
    const QStringList combo = m.CargarCampos(kArt);
    EXPECT_EQ(m.Campos, "[ID], [CODIGO], [DESCRIPCION],convert(nvarchar,[FHALTA],103) as [FHALTA]");
    EXPECT_EQ(m.ListaCampos, "[ID], [CODIGO], [DESCRIPCION], [FHALTA]");
    EXPECT_EQ(m.ColumnasFecha, "");
    EXPECT_EQ(combo, (QStringList{"Todos", "ID", "CODIGO", "DESCRIPCION"}));
    // A key other than ID is appended even when listed.
    KxDbGridSql k;
    k.sql = "SELECT * FROM T  ";
    k.PrimaryKey = "CODIGO";
    k.CargarCampos(Campos({{"CODIGO", "VARCHAR(10)"}, {"FHALTA", "DATETIME"}}));
    EXPECT_EQ(k.Campos, "[CODIGO], CONVERT(NVARCHAR,[FHALTA],103) AS [FHALTA], CODIGO");
    // Positions count from 0 and stand between bars: FHALTA is the second column, hence 1.
    EXPECT_EQ(k.ColumnasFecha, "|1|");
}

// Pages round up: 4001 rows at 2000 a page need 3. No rows means 0 pages, and a page size of 0
// gives 1 rather than a division by zero.
TEST(KxDbGridSql, PaginasYSaltos)
{
    EXPECT_EQ(KxDbGridSql::PaginasDe(4500, 2000), 3);
    EXPECT_EQ(KxDbGridSql::PaginasDe(4001, 2000), 3);
    EXPECT_EQ(KxDbGridSql::PaginasDe(4000, 2000), 2);
    EXPECT_EQ(KxDbGridSql::PaginasDe(0, 2000), 0);
    EXPECT_EQ(KxDbGridSql::PaginasDe(10, 0), 1);
    EXPECT_EQ(KxDbGridSql::Salto(2000, 1), 0);
    EXPECT_EQ(KxDbGridSql::Salto(2000, 3), 4000);
}

TEST(KxDbGridSql, BusquedaTodos)
{
    KxDbGridSql m;
    m.sql = "SELECT ID, DESCRIPCION, PRECIO as [UTILIDAD X], FHALTA FROM ARTGRID  ";
    m.AnalizarAlias();
    // CargarCampos is not called here, so the two members it would fill are set by hand; position
    // 3 is FHALTA in caps, counted from 0.
    m.ListaCampos = "[ID], [DESCRIPCION], [FHALTA]";
    m.ColumnasFecha = "|3|";
    const QStringList caps{"ID", "DESCRIPCION", "UTILIDAD X", "FHALTA", "AGREGADA", "Dto1", "Costo*"};
    // Titles absent from ListaCampos are left out, even UTILIDAD X, which has an alias. FHALTA is
    // left out too, because "ab" is no date.
    EXPECT_EQ(m.CondicionTodos(caps, "ab"),
              "(CONVERT(NVARCHAR(4000),[ID]) LIKE '%ab%' OR CONVERT(NVARCHAR(4000),[DESCRIPCION]) LIKE '%ab%')");
    // The text is read day first, so 05/02/2024 is 5 February. The date column is compared by
    // equality, the others still by LIKE.
    EXPECT_EQ(m.CondicionTodos(caps, "05/02/2024"),
              "(CONVERT(NVARCHAR(4000),[ID]) LIKE '%05/02/2024%' OR CONVERT(NVARCHAR(4000),[DESCRIPCION]) LIKE "
              "'%05/02/2024%' OR [FHALTA] = '2024-02-05T00:00:00')");
    EXPECT_EQ(m.CondicionTodos(caps, "  "), "");
    QString c;
    // A date field searched with text that is no date gives no condition, and the false return
    // tells the caller so.
    EXPECT_FALSE(m.CondicionCampo("FHALTA", 4, "no es fecha", &c));
    m.AgregaFiltro("(A)");
    m.AgregaFiltro("(B)");
    EXPECT_EQ(m.FiltroBusqueda, "(A) AND (B)");
}

// The value after the password label is removed up to the semicolon, whatever the label's case, so
// a changed password leaves the key the same. The key is cut at 100 characters.
TEST(KxDbGridSql, ClaveSinPassword)
{
    EXPECT_EQ(KxDbGridSql::ClavePrograma("Tarvel", "@Server=S1;@PASSWORD=secreto;@DbName=EMP"),
              "Tarvel@Server=S1;@PASSWORD=;@DbName=EMP");
    EXPECT_EQ(KxDbGridSql::ClavePrograma("Tarvel", "@Server=S1;@Password=otro;@DbName=EMP"),
              KxDbGridSql::ClavePrograma("Tarvel", "@Server=S1;@Password=secreto;@DbName=EMP"));
    EXPECT_EQ(KxDbGridSql::ClavePrograma("Tarvel", QString(200, 'x')).size(), 100);
    EXPECT_EQ(KxDbGridSql::SentenciaLeerCampos("P'1", "U", "@KXDBGRID"),
              "SELECT * FROM TA_CONFIG_FORM WHERE FORMULARIO = 'P''1' AND USUARIO = 'U' AND NOMBRE = '@KXDBGRID'");
    // The DELETE comes first so that the INSERT replaces the saved row. The commas of the list are
    // stored as bars, a form that ListaPagina also reads.
    EXPECT_EQ(KxDbGridSql::SentenciasGrabaCampos("P", "U", "Grilla1", "[A], [B], ID"),
              (QStringList{"DELETE FROM TA_CONFIG_FORM WHERE FORMULARIO = 'P' AND USUARIO = 'U' AND NOMBRE = 'Grilla1'",
                           "INSERT INTO TA_CONFIG_FORM (FORMULARIO, USUARIO, TIPOOBJETO, NOMBRE, PROPIEDAD, DATAFIELD, "
                           "VALOR) VALUES ('P','U','@KxDbGrid','Grilla1','CamposSel','@KxDbGrid','[A]| [B]| ID')"}));
}

} // namespace test_kxdbgrid_sentencias
