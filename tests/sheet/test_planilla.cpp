/*
 * Checks the article sheet at two levels: first the plain functions that turn filters, modes and
 * column widths into SQL text or values, then the window itself on a SQLite database built for the
 * case. The plain tests compare whole strings, blanks included, and need no connection. The window
 * tests go through PlanillaDb, which resets the process-wide state, builds a BaseHoja file, opens
 * the program's global connection on it and fills in four articles and three price lists. A case
 * then opens the window with Abre, sets fields or clicks, and reads the result back from the grid
 * or, over BaseHoja's own second connection, from the tables. Message boxes are answered
 * beforehand through TestOperator, so a case queues its answers before the action that asks.
 */
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "ModBarraEstado.h"
#include "CfgMasUsadas.h"
#include "CorridaRegistrada.h"
#include "Currency.h"
#include "DB_Dll.h"
#include "ExtConsulta.h"
#include "ExtUtil.h"
#include "Frm_PlanillaEdt.h"
#include "KxDbGrid.h"
#include "KxFlexGrid.h"
#include "ModConfiguracion.h"
#include "ModFormato.h"
#include "ModGlobal.h"
#include "PlanillaEdt.h"
#include "ScriptedOperator.h"
#include "SqliteProvider.h"
#include "SqliteSchema.h"
#include <sqlite3.h>
#include "TestDb.h"

namespace test_planilla {

using namespace PlanillaEdt;

namespace {

// The position is the price class: the first name goes with Precio1, the eighth with PRECIO8.
// Fixture stores them in this order as NOM_PCLASE1 to NOM_PCLASE8, so moving a name changes both
// the expected SELECT and the column titles of the window tests.
const QStringList kClases = {"Lista", "Mayorista", "Minorista", "Oferta", "Distribuidor", "Web", "Compulsa", "Especial"};

// Right-aligns a code in n places, as the tables hold it: Pad("1", 4) is three blanks and a 1.
// With the blanks, text order agrees with number order ('   3' sorts before '  12'). A longer text
// comes back whole, not cut.
QString Pad(const QString& s, int n) { return s.rightJustified(n, ' '); }

// An amount as the program writes it: with the system's decimal sign.
QString ModFormato_Decimal(QString s) { return s.replace('.', QLocale().decimalPoint()); }

// ---- the SELECT of the sheet views ------------------------------------------------------------------

TEST(SentenciaPlanilla, AllBlankNormalModeReadsTheViewWithoutStock)
{
    // The view name ends in a blank and " WHERE " begins with one, so the statement has two blanks
    // there and one after the condition. The comparison is exact, which is why the expected texts
    // further down write the two blanks too.
    const QString esperado = "SELECT " + ListaB(kClases) + " FROM VT_PLANILLA_ART_SIN_STOCK " + " WHERE " + "SUSPENDIDO = 0 ";
    EXPECT_EQ(SentenciaPlanilla(Filtros{}, Modo::Normal, kClases), esperado);
    EXPECT_TRUE(ListaB(kClases).startsWith("IdArticulo, Descripcion, CuentaProveedor, [Razon Social Proveedor], IdUnidad"));
    // The search is case-sensitive, so PRECIO8 in capitals beside Precio1 to Precio7 is part of
    // what is checked.
    EXPECT_TRUE(ListaB(kClases).contains(
        "Impuestos, Precio1 AS [Lista], Precio2 AS [Mayorista], Precio3 AS [Minorista], Precio4 AS [Oferta], "
        "Precio5 AS [Distribuidor], Precio6 AS [Web], Precio7 AS [Compulsa], PRECIO8 AS [Especial], PoliticaPrecios"));
    EXPECT_TRUE(ListaB(kClases).endsWith("CODIGOARTPROVEEDOR, DTO7, DTO8, DTO9, Rec1, Rec2, Rec3, FHULTIMOCOSTO, Ubicacion_Habitual"));
    EXPECT_FALSE(ListaB(kClases).contains("Stock, Deposito"));
    EXPECT_TRUE(ListaA(kClases).contains("KILOS, M3, Stock, Deposito, CODIGOARTPROVEEDOR"));
    // The draft list: no Procedencia, Ubicacion_Habitual twice.
    EXPECT_FALSE(ListaC(kClases).contains("Procedencia"));
    EXPECT_EQ(ListaC(kClases).count("Ubicacion_Habitual"), 2);
    EXPECT_TRUE(ListaC(kClases).contains("CuentaContableC, Ubicacion_Habitual, RutaImagen"));
    EXPECT_TRUE(ListaC(kClases).contains("Dto7, Dto8, Dto9"));
    EXPECT_EQ(OrdenPlanilla(), "Order by [idarticulo] Asc");
}

// Each case starts from blank filters and gives the condition it must produce. The same text is
// checked alone and inside the full SELECT, so a change to the blanks or to the order of the parts
// fails in both places. SUSPENDIDO closes the filter conditions, and the creation date is added
// after it.
TEST(SentenciaPlanilla, ConditionsPerFilter)
{
    struct Caso {
        const char* nombre;
        Filtros f;
        QString condicion;
    };
    // Starts from a default Filtros and lets the case set just the fields it is about, so the
    // other filters stay blank and add nothing to the condition.
    auto F = [](auto fill) {
        Filtros f;
        fill(f);
        return f;
    };
    const QVector<Caso> casos = {
        {"bajas", F([](Filtros& f) { f.IncluirBajas = true; }), "SUSPENDIDO = 1 "},
        {"code pattern and range",
         F([](Filtros& f) {
             // A star makes the bound a LIKE pattern on the code without its leading blanks, as
             // '1%' would not match a padded code. A plain number is padded to 25 and compared as
             // a bound: "20" becomes 23 blanks and 20.
             f.CodigoDesde = "1*";
             f.CodigoHasta = "20";
         }),
         "LTRIM(IDARTICULO) LIKE '1%' AND IDARTICULO <= '" + Pad("20", 25) + "' AND SUSPENDIDO = 0 "},
        {"plain description begins with", F([](Filtros& f) { f.Descripcion = "arroz"; }),
         "DESCRIPCION LIKE 'arroz%' AND SUSPENDIDO = 0 "},
        {"starred description contains", F([](Filtros& f) { f.Descripcion = "*arroz*"; }),
         "DESCRIPCION LIKE '%arroz%%' AND SUSPENDIDO = 0 "},
        {"supplier range trimmed",
         F([](Filtros& f) {
             // Supplier codes are trimmed and not padded, unlike article codes: " P001 " is
             // compared as 'P001'.
             f.ProveedorDesde = " P001 ";
             f.ProveedorHasta = "P9*";
         }),
         "CUENTAPROVEEDOR >= 'P001' AND CUENTAPROVEEDOR LIKE 'P9%' AND SUSPENDIDO = 0 "},
        {"category and brand fitted to four",
         F([](Filtros& f) {
             // These codes are four places wide in the tables. Unpadded, '12' would sort before
             // '3' and the range would take in the wrong rows.
             f.RubroDesde = "1";
             f.RubroHasta = "12";
             f.TipoDesde = "3";
             f.TipoHasta = "3";
         }),
         "IDRUBRO >= '   1' AND IDRUBRO <= '  12' AND IDTIPO >= '   3' AND IDTIPO <= '   3' AND SUSPENDIDO = 0 "},
        {"family to pattern matches anywhere",
         F([](Filtros& f) {
             // The two bounds treat a pattern differently: "01*" in the first must match at the
             // start ('01%'), "02*" in the second may match at any place ('%02%'). Both must hold,
             // so a family 0102 passes and 0201 does not.
             f.FamiliaDesde = "01*";
             f.FamiliaHasta = "02*";
         }),
         "LTRIM(IDFamilia) LIKE '01%' AND LTRIM(IDFamilia) LIKE '%02%' AND SUSPENDIDO = 0 "},
        {"creation date as the server's literal", F([](Filtros& f) { f.FechaAlta = "05/03/2026"; }),
         "SUSPENDIDO = 0  AND (FHALTA >= '2026-03-05T00:00:00' AND FHALTA <= '2026-03-05T23:59:00') "},
        {"apostrophe doubled", F([](Filtros& f) { f.Descripcion = "O'Brien"; }),
         "DESCRIPCION LIKE 'O''Brien%' AND SUSPENDIDO = 0 "},
        {"comment marks stay inside the literal", F([](Filtros& f) { f.CodigoDesde = "1' --"; }),
         "IDARTICULO >= '1'' --' AND SUSPENDIDO = 0 "},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(CondicionFiltros(c.f), c.condicion) << c.nombre;
        EXPECT_EQ(SentenciaPlanilla(c.f, Modo::Normal, kClases),
                  "SELECT " + ListaB(kClases) + " FROM VT_PLANILLA_ART_SIN_STOCK  WHERE " + c.condicion)
            << c.nombre;
    }
}

TEST(SentenciaPlanilla, StockOptionsDepositAndDraft)
{
    // One Filtros runs through the whole test and each step changes it, so the order of the steps
    // matters: what one step leaves set is still there in the next.
    Filtros f;
    f.Deposito = "1";
    // No stock option: the deposit is ignored.
    EXPECT_EQ(SentenciaPlanilla(f, Modo::Normal, kClases),
              "SELECT " + ListaB(kClases) + " FROM VT_PLANILLA_ART_SIN_STOCK  WHERE SUSPENDIDO = 0 ");
    // Showing the stock switches both the column list (ListaA) and the view, and the deposit now
    // counts: it is padded to four, and rows with an empty deposit are let through as well.
    f.MuestraStock = true;
    EXPECT_EQ(SentenciaPlanilla(f, Modo::Normal, kClases),
              "SELECT " + ListaA(kClases) +
                  " FROM VT_PLANILLA_ART  WHERE SUSPENDIDO = 0  AND (Deposito = '   1' OR Deposito = '') ");
    f.MuestraStock = false;
    // The reorder option alone is enough to read the stock view. The sum above zero leaves out
    // articles with neither a reorder point nor a maximum. The deposit is cleared, so its clause
    // must be gone.
    f.StockMinimo = true;
    f.Deposito.clear();
    EXPECT_EQ(SentenciaPlanilla(f, Modo::Normal, kClases),
              "SELECT " + ListaA(kClases) +
                  " FROM VT_PLANILLA_ART  WHERE SUSPENDIDO = 0  AND (PUNTOPEDIDO+PUNTOMAXIMO) > 0 AND (STOCK < PUNTOPEDIDO )");
    // Draft mode: the draft view whatever the stock options say.
    f.Deposito = "1";
    // StockMinimo is still on from the step before and the deposit is set again, yet neither
    // appears in the draft statement.
    EXPECT_EQ(SentenciaPlanilla(f, Modo::Borrador, kClases),
              "SELECT " + ListaC(kClases) + " FROM VT_PLANILLA_ART_BORRADOR  WHERE SUSPENDIDO = 0 ");
    EXPECT_EQ(VistaPlanilla(f, Modo::Borrador), "VT_PLANILLA_ART_BORRADOR");
    // A class name with a bracket stays one identifier.
    EXPECT_EQ(AliasColumna("a]b"), "[a]]b]");
}

// The mode word is compared whole and without regard to case: "cbar" is the bar-code mode, while
// "CBARX" and an empty word fall back to the normal sheet.
TEST(ModosPlanilla, ModeWordAndCaption)
{
    EXPECT_EQ(ModoDe("borrador"), Modo::Borrador);
    EXPECT_EQ(ModoDe("cbar"), Modo::CodigosBarra);
    EXPECT_EQ(ModoDe("CBARX"), Modo::Normal);
    EXPECT_EQ(ModoDe(""), Modo::Normal);
    EXPECT_EQ(CaptionDe(Modo::Normal), QString::fromUtf8("Planilla Edición de Articulos"));
    EXPECT_EQ(CaptionDe(Modo::Borrador), "Borrador de Cambios de Precios");
    EXPECT_EQ(CaptionDe(Modo::CodigosBarra), "SOLO PARA EDITAR CODIGOS DE BARRA");
}

TEST(ReglasPlanilla, NumberColumnsStockLevelsAndColours)
{
    // Names are matched without regard to case or surrounding blanks. Just DTO7 to DTO9 and Rec1
    // to Rec3 count here; DTO1, a discount too by its name, does not.
    for (const char* c : {"DTO7", "dto8", " Dto9 ", "REC1", "Rec2", "rec3"}) EXPECT_TRUE(EsColumnaNumero(c)) << c;
    for (const char* c : {"DTO1", "Rec4", "Costo"}) EXPECT_FALSE(EsColumnaNumero(c)) << c;
    // Takes the number at the start of a text and drops what follows, and gives 0 where there is
    // none. The price list test reads grid cells with it.
    EXPECT_DOUBLE_EQ(NumeroInicial("12.5 %"), 12.5);
    EXPECT_DOUBLE_EQ(NumeroInicial("abc"), 0);
    auto C = [](int n) { return Currency::fromInt(n); };
    struct Caso {
        int S, P, nivel;
    };
    // S is the stock and P the reorder point. Positive stock with no point is level 1, stock above
    // the point 2, positive stock below it 3. The rest is 4: stock equal to the point (4, 4), none
    // left (0, 4), negative stock, or a negative point (5, -1).
    for (const Caso& c : {Caso{5, 0, 1}, Caso{10, 4, 2}, Caso{3, 4, 3}, Caso{4, 4, 4}, Caso{0, 4, 4}, Caso{-2, 0, 4},
                          Caso{5, -1, 4}})
        EXPECT_EQ(NivelStock(C(c.S), C(c.P)), c.nivel) << c.S << " " << c.P;
    QColor col;
    // The setting is a colour number with red in the lowest byte, so 255 is pure red. "0" is taken
    // as white, not black. A blank or a word gives false, and the caller then has no colour to
    // use.
    ASSERT_TRUE(ColorNivel(QString("255"), col));
    EXPECT_EQ(col, QColor(255, 0, 0));
    ASSERT_TRUE(ColorNivel(QString("0"), col));
    EXPECT_EQ(col, QColor(Qt::white));
    EXPECT_FALSE(ColorNivel(QString(" "), col));
    EXPECT_FALSE(ColorNivel(QString("rojo"), col));
}

TEST(ReglasPlanilla, WidthRowsAndListItems)
{
    // The mode word goes into the key between the form's name and #ANCHOS, so each mode keeps its
    // widths under a key of its own.
    EXPECT_EQ(ClaveAnchosColumnas("Frm_PlanillaEdt", ""), "Frm_PlanillaEdt#ANCHOS");
    EXPECT_EQ(ClaveAnchosColumnas("Frm_PlanillaEdt", "BORRADOR"), "Frm_PlanillaEdtBORRADOR#ANCHOS");
    EXPECT_EQ(SentenciaLeeAnchos("K", "O'Neil"),
              "SELECT DATAFIELD, VALOR FROM TA_CONFIG_FORM with(nolock) WHERE FORMULARIO = 'K' AND USUARIO = 'O''Neil' "
              "AND PROPIEDAD = 'ColWidthTit' ORDER BY ID");
    EXPECT_EQ(SentenciaBorraAnchos("K", "ANA"),
              "DELETE TA_CONFIG_FORM WHERE FORMULARIO = 'K' AND USUARIO = 'ANA' AND PROPIEDAD = 'ColWidthTit'");
    QVector<QPair<QString, int>> anchos;
    // Widths are written 200 to a statement, so 450 make three: 200, 200 and 50. The widths run
    // from 100 upwards, which makes the first one '100'. Its name gets an apostrophe to see it
    // doubled inside the literal.
    for (int i = 0; i < 450; ++i) anchos.append({QString("C%1").arg(i), 100 + i});
    anchos[0].first = "IT'S";
    const QStringList s = SentenciasInsertaAnchos("K", "ANA", anchos);
    ASSERT_EQ(s.size(), 3);
    EXPECT_EQ(s[0].count("('K','ANA','KxDbGrid','KxDbGrid1','ColWidthTit',"), 200);
    EXPECT_EQ(s[2].count("('K'"), 50);
    EXPECT_TRUE(s[0].startsWith("INSERT INTO TA_CONFIG_FORM (FORMULARIO,USUARIO,TIPOOBJETO,NOMBRE,PROPIEDAD,DATAFIELD,VALOR) "
                                "VALUES ('K','ANA','KxDbGrid','KxDbGrid1','ColWidthTit','IT''S','100'),("));
    // The item shows the trimmed code and the name, then 100 blanks and the code once more.
    // ClaveItemLista gets the code back from that text, and FiltroListas pads it to four again for
    // the query.
    const QString item = TextoItemLista("   1", "LISTA GENERAL CON UN NOMBRE MUY LARGO");
    EXPECT_EQ(item, "1 - LISTA GENERAL CON UN NOMBRE MUY LARGO" + QString(100, ' ') + "1");
    EXPECT_EQ(ClaveItemLista(item), "1");
    EXPECT_EQ(FiltroListas({"1", "2"}), " IDLISTA = '   1'  OR  IDLISTA = '   2' ");
    EXPECT_EQ(FiltroListas({}), "");
    // With no template name just the prefix is left. The template tests below expect the name
    // right after it, as in @tarvel@Bebidas.
    EXPECT_EQ(NombreObjetoPlantilla(""), "@tarvel@");
}

// The sheet's fixture database: the schema applied statement by statement, a column that two
// areas both add passed over at its whole statement (the shared loader is used when it builds).
class BaseHoja {
public:
    // Leaves an open database with the schema on it, whichever of the two ways built it. A
    // ProgramError from the shared loader leads to Construye; one from Construye itself leaves the
    // constructor and fails the case.
    BaseHoja()
    {
        m_path = m_dir.filePath("planilla.db");
        try {
            TestDb::BuildSchema(m_path);
        } catch (const ProgramError&) {
            // The first attempt may have created some tables before it failed. Construye forgives
            // just repeated columns, so a table already there could stop it; it has to start from
            // no file.
            QFile::remove(m_path);
            Construye();
        }
        ConnectionParams params;
        params.database = m_path;
        m_db.open(params);
    }
    const QString& path() const { return m_path; }
    void exec(const QString& sql) { m_db.executeNative(sql); }
    // A query without rows gives an invalid QVariant, which reads as 0 or as empty text, so a
    // missing row and a stored 0 look alike to toInt().
    QVariant scalar(const QString& sql)
    {
        auto rs = m_db.queryNative(sql);
        return rs && !rs->eof() ? rs->value(0) : QVariant();
    }
    // Table and condition go into the SQL as they stand, so quotes are the caller's matter.
    int count(const QString& tabla, const QString& where = QString())
    {
        return scalar("SELECT COUNT(*) FROM " + tabla + (where.isEmpty() ? QString() : " WHERE " + where)).toInt();
    }

private:
    void Construye()
    {
        SqliteProvider db;
        ConnectionParams params;
        params.database = m_path;
        db.open(params);
        const QDir d(DefaultSchemaDirectory());
        for (const QString& f : d.entryList({"*.sql"}, QDir::Files, QDir::Name)) {
            QFile file(d.filePath(f));
            if (!file.open(QIODevice::ReadOnly)) continue;
            const QByteArray text = file.readAll();
            QByteArray actual;
            // Cutting at each semicolon also cuts inside trigger bodies and literals, so pieces
            // are joined again until SQLite says the statement is complete. "CREATE TRIGGER ...
            // BEGIN UPDATE ...; END;" comes as two pieces and runs as one. What follows the last
            // semicolon of a file is usually a line break, which becomes an empty statement and
            // does nothing.
            for (const QByteArray& parte : text.split(';')) {
                actual += parte + ';';
                if (!sqlite3_complete(actual.constData())) continue;
                char* err = nullptr;
                if (sqlite3_exec(db.handle(), actual.constData(), nullptr, nullptr, &err) != SQLITE_OK) {
                    // The message belongs to SQLite's allocator: it is copied into a QString
                    // before it is freed, since the test below still reads it.
                    const QString msg = QString::fromUtf8(err ? err : "");
                    sqlite3_free(err);
                    // A repeated column is passed over and the loop goes on with the next
                    // statement. Other errors stop the build, with the file's name and the
                    // statement that failed.
                    if (!msg.contains("duplicate column name"))
                        throw ProgramError(1, f + ": " + msg, "BaseHoja", QString::fromUtf8(actual));
                }
                actual.clear();
            }
        }
        CreateWidthChecks(db);
        db.close();
    }
    // The order of the members matters: they are destroyed from last to first, so the connection
    // goes before the folder that holds its file is removed.
    QTemporaryDir m_dir;
    QString m_path;
    SqliteProvider m_db;
};

// ---- the window on a database ----------------------------------------------------------------------------

class PlanillaDb : public ::testing::Test {
protected:
    // The order counts: globals left by an earlier case go first, then the file is built, then the
    // program's connection opens on it. If the connection does not open, the ASSERT ends the
    // set-up and the case's body does not run, but TearDown still does.
    void SetUp() override
    {
        Limpia();
        m_temp = qgetenv("TEMP");
        qputenv("TEMP", temp.path().toUtf8());
        db = std::make_unique<BaseHoja>();
        DB_Dll& m = ModGlobal::gDB();
        m.gServidor = "#SQLITE";
        m.gDBName = db->path();
        m.gUsuario = "prueba";
        m.gUserPassWord = "prueba";
        m.OpenServerADODB(false, 3, QString(), false, false);
        ASSERT_TRUE(m.gOpenFlag);
        m.gEsAdmin = true;
        // Must be the name Fixture puts in TA_USUARIOS: the window looks up the price right and
        // the saved widths by it.
        ModGlobal::gUsuarioSistema = "ANA";
        Fixture();
    }
    void TearDown() override
    {
        // The answer function of a lookup case captures a local variable of that case by
        // reference. Left in place, it would write into a variable that no longer exists when a
        // later case opened a lookup.
        ExtConsulta::SetRespuesta({});
        // The session is reset while the database file is still there, as the program's connection
        // was opened on it; the file and its folder go with db afterwards.
        Limpia();
        db.reset();
        if (m_temp.isEmpty()) qunsetenv("TEMP");
        else qputenv("TEMP", m_temp);
    }
    // Runs before and after each case, because settings, session and operator answers are held for
    // the whole process and would pass from one case to the next.
    static void Limpia()
    {
        ModGlobal::ResetSessionGlobals();
        ModConfiguracion::ResetModConfiguracion();
        ModCfgMasUsadas::ResetCfgMasUsadas();
        ResetExtUtil();
        TestOperator().clear();
    }
    // Adds a row and does not replace one: a case that changes a key Fixture has already written
    // must UPDATE it or delete it first. The value is not escaped, so it must hold no apostrophe.
    void Config(const QString& clave, const QString& valor)
    {
        db->exec(QString("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', '%1', '%2')").arg(clave, valor));
    }
    void Fixture()
    {
        for (int k = 1; k <= 8; ++k) Config(QString("NOM_PCLASE%1").arg(k), kClases[k - 1]);
        // Class 3 is the selling class, so the amounts that matter in the articles and the price
        // lists are those in PRECIO3, shown under the title Minorista.
        Config("ClasePrecioVenta", "3");
        db->exec("INSERT INTO TA_USUARIOS (NOMBRE, PASSWORD, SISTEMA) VALUES ('ANA', '', 'zm400qt')");
        db->exec("INSERT INTO V_TA_RUBROS (IDRUBRO, DESCRIPCION) VALUES ('   1', 'ALMACEN'), ('   2', 'BEBIDAS')");
        db->exec("INSERT INTO VT_PROVEEDORES (Codigo, razon_social) VALUES ('P001', 'Molinos SA'), ('P002', 'Aguas SRL')");
        // List 9 has type C where the others have V, and the sheet must not offer it: the start-up
        // test counts two lists.
        db->exec("INSERT INTO V_MA_PRECIOSCAB (IDLISTA, NOMBRE, TIPOLISTA) VALUES ('   1', 'GENERAL', 'V'), "
                 "('   2', 'MAYORISTA', 'V'), ('   9', 'COMPRAS', 'C')");
        struct Art {
            int id;
            const char *desc, *rubro, *prov;
            double costo, precio3, stock, pp;
            int susp;
            const char* alta;
        };
        // Each article serves several cases. The first three give stock levels 1, 2 and 3 (5 with
        // no point, 10 over 4, 3 under 4). Article 3 has an apostrophe, no cost and a creation
        // time in the last minute of the day. Article 4 is suspended and shows up just when
        // suspended articles are asked for. New rows or changed values shift the expected lists in
        // many tests.
        const Art arts[] = {
            {1, "Arroz largo fino", "   1", "P001", 100, 150, 5, 0, 0, "2026-03-05T10:00:00"},
            {2, "Agua mineral", "   2", "P002", 50, 80, 10, 4, 0, "2026-03-06T10:00:00"},
            {3, "Aceite O'Brien", "   1", "P001", 0, 90, 3, 4, 0, "2026-03-05T23:59:30"},
            {4, "Arroz integral", "   1", "P002", 120, 170, 0, 4, 1, "2026-03-07T10:00:00"},
        };
        for (const Art& a : arts) {
            // arg() fills the lowest numbered place still free, so the calls must follow the order
            // of the columns. The four texts go in with one call, as places 2 to 5.
            db->exec(QString("INSERT INTO V_MA_ARTICULOS (ID, IDARTICULO, DESCRIPCION, IDRUBRO, CUENTAPROVEEDOR, COSTO, "
                             "PRECIO3, STOCK, PUNTOPEDIDO, SUSPENDIDO, FHALTA, DTO7, TASAIVA) VALUES "
                             "(%1, '%2', '%3', '%4', '%5', %6, %7, %8, %9, %10, '%11', %12, 21)")
                         .arg(a.id)
                         .arg(Pad(QString::number(a.id), 25), QString(a.desc).replace("'", "''"), a.rubro, a.prov)
                         .arg(a.costo)
                         .arg(a.precio3)
                         .arg(a.stock)
                         .arg(a.pp)
                         .arg(a.susp)
                         .arg(a.alta)
                         .arg(a.id == 1 ? 12.5 : 0));
        }
        // List 1: prices for articles 1 and 3; list 2: none.
        db->exec("INSERT INTO V_MA_PRECIOS (IDLISTA, IDARTICULO, TIPOLISTA, COSTO, PRECIO3, CONIVA, CantidadOf2, PRECIO9) VALUES "
                 "('   1', '" + Pad("1", 25) + "', 'V', 100, 121, 1, 6, 110), "
                 "('   1', '" + Pad("3", 25) + "', 'V', 0, 95, 0, 0, 0)");
    }
    // The mode reaches the window through a global that must be set before Form_Load. The default
    // is an empty word, so a plain Abre() after a draft one is a normal sheet again. The window is
    // loaded but not shown; cases that use the mouse on the grid's titles show it themselves.
    std::unique_ptr<Frm_PlanillaEdt> Abre(const QString& modo = QString())
    {
        ModGlobal::gParametroAdicional = modo;
        auto f = std::make_unique<Frm_PlanillaEdt>();
        f->Form_Load();
        return f;
    }
    // Reads a column of the loaded page from top to bottom, trimmed, without the title row. A
    // title the sheet does not have gives an empty list, the same as an empty load, so an expected
    // empty list does not prove that the column exists.
    static QStringList Columna(Frm_PlanillaEdt& f, const QString& titulo)
    {
        QStringList l;
        const int c = f.ColId(titulo);
        KxFlexGrid* g = f.GrillaPlanilla;
        // An empty load leaves one blank row without an id.
        for (int r = 1; r < g->Rows() && c >= 0; ++r)
            if (!g->TextMatrix(r, g->Cols() - 1).trimmed().isEmpty()) l << g->TextMatrix(r, c).trimmed();
        return l;
    }
    // The name must be one of the sheet's data fields, as the index found is used without a check.
    static QLineEdit* Campo(Frm_PlanillaEdt& f, const QString& dataField) { return f.TxtFields[f.IndiceCampo(dataField)]; }

    QTemporaryDir temp;
    std::unique_ptr<BaseHoja> db;

private:
    QByteArray m_temp;
};

TEST_F(PlanillaDb, StartUpReadsTheSettingsInEachMode)
{
    // A ninth class name, beyond the eight the sheet has, must not disturb the start.
    Config("NOM_PCLASE9", "x");
    auto f = Abre();
    EXPECT_EQ(f->windowTitle(), QString::fromUtf8("Planilla Edición de Articulos"));
    EXPECT_EQ(f->NOM_PCLASE3, "Minorista");
    EXPECT_EQ(f->ClaseVenta, "3");
    EXPECT_FALSE(f->ModoBorrador);
    EXPECT_TRUE(f->PuedeModificarPrecios);
    EXPECT_EQ(f->LblUsuario->text(), "ANA");
    ASSERT_EQ(f->lstListas->topLevelItemCount(), 2);
    EXPECT_EQ(ClaveItemLista(f->lstListas->topLevelItem(1)->text(0)), "2");
    EXPECT_TRUE(f->CboPlantilla->currentText() == "General");

    auto b = Abre("borrador");
    EXPECT_EQ(b->windowTitle(), "Borrador de Cambios de Precios");
    EXPECT_TRUE(b->ModoBorrador);
    // The draft view takes no notice of the stock options, so the draft window hides them.
    EXPECT_TRUE(b->frmOptStock->isHidden());
    EXPECT_FALSE(b->CmdPreciosVenta->isHidden());
    EXPECT_FALSE(b->cmdVerBorrador->isHidden());
    EXPECT_TRUE(b->cmdArticulos->isHidden());

    auto c = Abre("CBAR");
    EXPECT_EQ(c->windowTitle(), "SOLO PARA EDITAR CODIGOS DE BARRA");
    EXPECT_TRUE(c->ModoCodigosBarra);
    EXPECT_FALSE(c->ModoBorrador);
}

// A mass increase that the program's end cut short is told at the sheet's next opening, once, at
// this station as at any other (another station's run ended short is told here too); a run still
// in course is not told.
TEST_F(PlanillaDb, TheNextOpeningTellsOfAPriceRunThatNeverFinished)
{
    // The block runs in a child process, and _Exit ends it without running destructors, so the run
    // is never closed and its row stays in the database for the sheet to find. It got to 89 of
    // 20000, which leaves the 19911 named in the message.
    EXPECT_EXIT(
        {
            CorridaRegistrada c("AUMENTO", "la lista    2", 12.5, 20000);
            for (int i = 0; i < 89; ++i) c.Avanza();
            std::_Exit(9);
        },
        ::testing::ExitedWithCode(9), "");
    {
        // This run reaches its total, 3 of 3, and ends with the block, so it must not be told.
        CorridaRegistrada terminada("BORRADOR", QString(), QVariant(), 3);
        for (int i = 0; i < 3; ++i) terminada.Avanza();
    }
    db->exec("INSERT INTO AUX_CORRIDAS (PROCESO, TOTAL, ALCANZADOS, INICIO, PC, USUARIO) VALUES "
             "('BORRADOR', 5, 1, '2026-01-01T10:00:00', 'OTRA PC', 'ANA')");
    // Has to live to the end of the test: as long as the object exists the run is in course, and
    // neither opening below may mention it.
    const CorridaRegistrada enCurso("AUMENTO", "la lista    3", 5, 10);
    TestOperator().answerMsgBox(1).answerMsgBox(1);
    auto f = Abre();
    ASSERT_EQ(TestOperator().messages().size(), 2);
    const QString m = TestOperator().messages()[0];
    EXPECT_TRUE(m.startsWith("El aumento de precios iniciado el ")) << m.toStdString();
    EXPECT_TRUE(m.contains("sobre la lista    2 (" + QLocale().toString(12.5) + " %) no termino: alcanzo 89 de 20000 "
                           "articulos; le faltan 19911 articulos")) << m.toStdString();
    EXPECT_EQ(TestOperator().titles()[0], "Aviso al operador");
    EXPECT_TRUE(TestOperator().messages()[1].contains("no termino: alcanzo 1 de 5 articulos; le faltan 4 articulos (todas las "
                                                      "listas del borrador) (estacion OTRA PC, usuario ANA)"))
        << TestOperator().messages()[1].toStdString();
    // Forgets the boxes of the first opening, so that an empty list afterwards means the second
    // one told nothing.
    TestOperator().clear();
    auto g = Abre();
    EXPECT_TRUE(TestOperator().shown().empty());
}

TEST_F(PlanillaDb, BlankClassNamesAndMissingPriceRight)
{
    db->exec("UPDATE TA_CONFIGURACION SET VALOR = '   ' WHERE CLAVE = 'NOM_PCLASE2'");
    db->exec("UPDATE TA_CONFIGURACION SET VALOR = ' Min ' WHERE CLAVE = 'NOM_PCLASE3'");
    // SetUp made the session an administrator's, and the right is still lost: the user's own row
    // decides.
    db->exec("UPDATE TA_USUARIOS SET V_ModificaPrecio = 0 WHERE NOMBRE = 'ANA'");
    auto f = Abre();
    EXPECT_EQ(f->NOM_PCLASE2, "Clase 2");
    EXPECT_EQ(f->NOM_PCLASE3, " Min ") << "a class name is kept as stored";
    EXPECT_FALSE(f->PuedeModificarPrecios);
    EXPECT_EQ(f->LblUsuario->text(), "(No autorizado para modificar precios) ");
    // A user the table does not hold gets no right either.
    db->exec("DELETE FROM TA_USUARIOS WHERE NOMBRE = 'ANA'");
    f->DatosUsuario();
    EXPECT_FALSE(f->PuedeModificarPrecios);
    EXPECT_EQ(f->LblUsuario->text(), "(No autorizado para modificar precios) ");
}

TEST_F(PlanillaDb, RetailNoticeOnlyForTheStoredSi)
{
    // The notice compares the value as stored: " SI" is not "SI"; the kept value is trimmed.
    for (const char* valor : {" SI", "si"}) {
        // Config just adds rows, so the value of the previous round has to go first.
        db->exec("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'Retail'");
        Config("Retail", valor);
        auto f = Abre();
        EXPECT_EQ(f->LblAviso->isHidden(), QString(valor) == " SI") << valor;
        EXPECT_EQ(f->ValorRetail, QString(valor).trimmed()) << valor;
    }
}

TEST_F(PlanillaDb, DuplicateClassNamesWarnTwiceAndStartAnyway)
{
    // Class 2 now has the name of class 1, so two price columns would share a title. The sheet
    // gives two boxes, hence two answers, and opens all the same.
    db->exec("UPDATE TA_CONFIGURACION SET VALOR = 'Lista' WHERE CLAVE = 'NOM_PCLASE2'");
    TestOperator().answerMsgBox(1).answerMsgBox(1);
    auto f = Abre();
    ASSERT_EQ(TestOperator().messages().size(), 2);
    EXPECT_TRUE(TestOperator().messages()[1].startsWith("Debe corregir los nombres asignados"));
    EXPECT_EQ(TestOperator().titles()[1], "Aviso al Operador!");
}

TEST_F(PlanillaDb, EjecutarLoadsTheFilteredArticles)
{
    auto f = Abre();
    f->CmdCargar_Click();
    KxFlexGrid* g = f->GrillaPlanilla;
    EXPECT_TRUE(f->UltimaSentencia.contains(" FROM VT_PLANILLA_ART_SIN_STOCK "));
    EXPECT_TRUE(f->UltimaSentencia.endsWith("Order by [idarticulo] Asc"));
    EXPECT_EQ(Columna(*f, "IdArticulo"), QStringList({"1", "2", "3"}));
    EXPECT_EQ(Columna(*f, "Rubro"), QStringList({"ALMACEN", "BEBIDAS", "ALMACEN"}));
    EXPECT_EQ(g->TextMatrix(0, g->Cols() - 1).toUpper(), "ID");
    EXPECT_LT(f->ColId("Stock"), 0);
    EXPECT_GE(f->ColId("Minorista"), 0);
    EXPECT_EQ(Columna(*f, "DTO7").value(0), ModFormato_Decimal("12.50"));
    // A zero discount is left as it came.
    EXPECT_EQ(Columna(*f, "DTO7").mid(1), QStringList({"0", "0"}));

    struct Caso {
        const char* campo;
        const char* valor;
        QStringList codigos;
    };
    // Article 4 is suspended, which is why "arroz" finds just article 1 and codes from 2 end at 3.
    // The date filter runs up to 23:59:00, so article 3, created at 23:59:30, is not in that day's
    // list. The text with OR 1=1 is searched for as a description and finds nothing.
    const Caso casos[] = {
        {"CodigoDesde", "2", {"2", "3"}},
        {"Descripcion", "arroz", {"1"}},
        {"Descripcion", "*o'b", {"3"}},
        {"Descripcion", "x' OR 1=1 --", {}},
        {"RubroDesde", "1", {"1", "3"}},
        {"ProveedorHasta", "P001", {"1", "3"}},
        {"FechaAlta", "05/03/2026", {"1"}},
    };
    for (const Caso& c : casos) {
        // The filters are read together, so what the previous case typed would narrow this one.
        for (QLineEdit* t : f->TxtFields) t->clear();
        Campo(*f, c.campo)->setText(c.valor);
        // A lower bound of 1 alone would also let category 2 in; the upper bound holds the case to
        // category 1.
        if (QString(c.campo) == "RubroDesde") Campo(*f, "RubroHasta")->setText(c.valor);
        f->CmdCargar_Click();
        EXPECT_EQ(Columna(*f, "IdArticulo"), c.codigos) << c.campo << " " << c.valor;
    }
    for (QLineEdit* t : f->TxtFields) t->clear();
    // Despite its name, the box ticked asks for the suspended articles alone, here article 4.
    f->chkActivos->setChecked(true);
    f->CmdCargar_Click();
    EXPECT_EQ(Columna(*f, "IdArticulo"), QStringList({"4"}));
}

TEST_F(PlanillaDb, AmountsShowTheConfiguredDecimalsOnEveryPage)
{
    // Set before the window is opened, so that the first page is already formatted with two
    // decimals.
    ModCfgMasUsadas::gCantidadDecimales = "2";
    const auto D = [](QStringList l) {
        for (QString& t : l) t = ModFormato_Decimal(t);
        return l;
    };
    auto f = Abre();
    f->CmdCargar_Click();
    EXPECT_EQ(Columna(*f, "Costo"), D({"100.00", "50.00", "0.00"}));
    EXPECT_EQ(Columna(*f, "Minorista"), D({"150.00", "80.00", "90.00"}));
    // A rate and a code are no amounts.
    EXPECT_EQ(Columna(*f, "TasaIVA"), QStringList({"21", "21", "21"}));
    EXPECT_EQ(Columna(*f, "IdArticulo"), QStringList({"1", "2", "3"}));

    // One article a page, typed in the page-size box; then the next page by its button.
    KxDbGrid* grid = f->KxDbGrid1;
    // Enter in the box loads the page again with the new size. The next page is a load of its own,
    // and its amounts must get the decimals as the first page's did.
    grid->CboRegistros->setEditText("1");
    QTest::keyClick(grid->CboRegistros->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(Columna(*f, "Costo"), D({"100.00"}));
    grid->cmdSiguiente->click();
    EXPECT_EQ(Columna(*f, "IdArticulo"), QStringList({"2"}));
    EXPECT_EQ(Columna(*f, "Costo"), D({"50.00"}));
    EXPECT_EQ(Columna(*f, "Minorista"), D({"80.00"}));
}

TEST_F(PlanillaDb, StockOptionsLoadTheStockViewAndPaintTheRows)
{
    Config("TARVEL", "1|2|");
    Config("Stk_Nivel1", "255");      // red
    Config("Stk_Nivel2", "65280");    // green
    Config("Stk_Nivel3", "16711680"); // blue
    Config("Stk_Nivel4", "0");        // white
    auto f = Abre();
    f->chkMuestraStock->setChecked(true);
    f->CmdCargar_Click();
    EXPECT_TRUE(f->UltimaSentencia.contains(" FROM VT_PLANILLA_ART "));
    EXPECT_EQ(Columna(*f, "Stock"), QStringList({"5", "10", "3"}));
    KxFlexGrid* g = f->GrillaPlanilla;
    const int ultima = g->Cols() - 1;
    // Rows 1, 2 and 3 have levels 1, 2 and 3 and take the colours set above. Three different
    // columns are looked at, the last one included, to see that the whole row is painted.
    EXPECT_EQ(g->CellBackColorAt(1, 1), QColor(255, 0, 0));
    EXPECT_EQ(g->CellBackColorAt(2, ultima), QColor(0, 255, 0));
    EXPECT_EQ(g->CellBackColorAt(3, 2), QColor(0, 0, 255));
    EXPECT_NE(g->CellBackColorAt(1, 0), QColor(255, 0, 0)); // the fixed column keeps its colour

    // Reorder point only: the article below its point.
    f->chkMuestraStock->setChecked(false);
    // Article 3 has 3 in stock against a point of 4. Article 2 has 10 against 4, article 1 has no
    // point, and article 4 is below its point but suspended.
    f->chkStockMinimo->setChecked(true);
    f->CmdCargar_Click();
    EXPECT_EQ(Columna(*f, "IdArticulo"), QStringList({"3"}));
}

TEST_F(PlanillaDb, PriceListColumnsWithMarginAndOffers)
{
    auto f = Abre();
    f->lstListas->topLevelItem(0)->setCheckState(0, Qt::Checked);
    f->lstListas->topLevelItem(1)->setCheckState(0, Qt::Checked);
    f->CmdCargar_Click();
    KxFlexGrid* g = f->GrillaPlanilla;
    EXPECT_EQ(g->TextMatrix(0, g->Cols() - 1).toUpper(), "ID");
    // The title is the padded code, four blanks, the list's name and a star. The margin stands
    // just left of it and the offer columns to its right, so the checks below count from k.
    const int k = f->ColId("   1    GENERAL*");
    ASSERT_GE(k, 0);
    EXPECT_EQ(g->TextMatrix(0, k - 1), "Utilidad 1");
    EXPECT_EQ(g->TextMatrix(0, k + 1), "CantOf1");
    EXPECT_EQ(g->TextMatrix(0, k + 4), "DescOf2");
    EXPECT_GE(f->ColId("   2    MAYORISTA*"), 0);
    // Article 1: 121 with VAT over a cost of 100 is a margin of 0 % (100 before VAT).
    EXPECT_DOUBLE_EQ(NumeroInicial(g->TextMatrix(1, k)), 121.0);
    EXPECT_DOUBLE_EQ(NumeroInicial(g->TextMatrix(1, k - 1)), 0.0);
    // NumeroInicial also gives 0 for a text without a number, so this check tells a margin worked
    // out as 0 from a cell left blank.
    EXPECT_FALSE(g->TextMatrix(1, k - 1).isEmpty());
    EXPECT_EQ(g->TextMatrix(1, k + 1), "6");
    // The offer's price is an amount, shown as the sheet shows amounts.
    EXPECT_EQ(g->TextMatrix(1, k + 2), ModFormato_Decimal("110.00"));
    // Article 2 has no row in list 1: zeros.
    EXPECT_EQ(g->TextMatrix(2, k), "0");
    EXPECT_EQ(g->TextMatrix(2, k - 1), "0");
    // The ID column is still last and holds the ids.
    EXPECT_EQ(g->TextMatrix(3, g->Cols() - 1).trimmed(), "3");
}

TEST_F(PlanillaDb, ColumnWidthsSavedAndRestoredPerMode)
{
    {
        auto f = Abre();
        f->CmdCargar_Click();
        const int c = f->ColId("Descripcion");
        ASSERT_GT(c, 0);
        f->GrillaPlanilla->setColWidth(c, 4500);
        // Unloading the sheet is what writes the widths to the table; the row is checked there
        // before a second window reads it.
        f->Form_Unload();
    }
    EXPECT_EQ(db->scalar("SELECT VALOR FROM TA_CONFIG_FORM WHERE FORMULARIO = 'Frm_PlanillaEdt#ANCHOS' AND "
                         "USUARIO = 'ANA' AND DATAFIELD = 'DESCRIPCION'")
                  .toString(),
              "4500");
    // Opens the session again as SetUp did, on the same file, so the second window starts as a new
    // run would and has its width from the saved row.
    ModGlobal::gDB().gServidor = "#SQLITE";
    ModGlobal::gDB().gDBName = db->path();
    ModGlobal::gDB().gUsuario = "prueba";
    ModGlobal::gDB().gUserPassWord = "prueba";
    ModGlobal::gDB().OpenServerADODB(false, 3, QString(), false, false);
    ModGlobal::gUsuarioSistema = "ANA";
    {
        auto f = Abre();
        f->CmdCargar_Click();
        EXPECT_EQ(f->GrillaPlanilla->ColWidth(f->ColId("Descripcion")), 4500);
    }
    // The draft sheet keeps its own widths.
    auto b = Abre("BORRADOR");
    EXPECT_EQ(b->ClaveAnchosColumnas(), "Frm_PlanillaEdtBORRADOR#ANCHOS");
    b->CmdCargar_Click();
    EXPECT_NE(b->GrillaPlanilla->ColWidth(b->ColId("Descripcion")), 4500);
}

TEST_F(PlanillaDb, TemplatesKeepTheFiltersAndTheGridsColumnName)
{
    auto f = Abre();
    // No name: the message, and the grid's name still set.
    f->CboPlantilla->setEditText("");
    TestOperator().answerMsgBox(1);
    f->AplicarPlantilla("Nueva");
    EXPECT_EQ(TestOperator().messages(), QStringList({"Debe seleccionar una plantilla"}));
    EXPECT_EQ(f->KxDbGrid1->pOnlyObjectName, "@tarvel@");

    f->CboPlantilla->setEditText("Bebidas");
    Campo(*f, "RubroDesde")->setText("2");
    f->AplicarPlantilla("Grabar");
    EXPECT_EQ(f->KxDbGrid1->pOnlyObjectName, "@tarvel@Bebidas");
    EXPECT_GT(db->count("TA_CONFIG_FORM", "FORMULARIO LIKE 'Frm_PlanillaEdt@tarvel@Bebidas%'"), 0);
    // Emptied so that the 2 found after applying can have come from the template alone.
    Campo(*f, "RubroDesde")->clear();
    f->CboPlantilla->setEditText("Bebidas");
    f->AplicarPlantilla("Aplicar");
    EXPECT_EQ(Campo(*f, "RubroDesde")->text(), "2");

    // "Eliminar" answered No deletes nothing.
    TestOperator().clear();
    TestOperator().answerMsgBox(7);
    f->CboPlantilla->setEditText("Bebidas");
    f->AplicarPlantilla("Eliminar");
    EXPECT_EQ(TestOperator().messages(), QStringList({"Seguro desea borrar la plantilla Bebidas"}));
    EXPECT_GT(db->count("TA_CONFIG_FORM", "FORMULARIO LIKE 'Frm_PlanillaEdt@tarvel@Bebidas%'"), 0);
}

// The sheet's status bar names the version the program was built as.
TEST_F(PlanillaDb, TheStatusBarShowsTheProgramsVersion)
{
    auto f = Abre();
    QLabel* version = ModBarraEstado::PanelBarraEstado(f->sbStatusBar, QStringLiteral("VERSION"));
    ASSERT_NE(version, nullptr);
    EXPECT_TRUE(QRegularExpression("^V\\.[1-9]\\d*\\.\\d+\\.\\d+$").match(version->text()).hasMatch())
        << version->text().toStdString();
}

// A template saved again over itself: when the database refuses one of its rows, the template is
// the one it was, whole, and applying it gives back its filters.
TEST_F(PlanillaDb, ATemplateSavedOverItselfIsTheNewOneOrTheOldOneWhole)
{
    auto f = Abre();
    // Finds a template button by its caption. If there is none, the failure is noted and the first
    // button is returned, so the click that follows still has a button where the list is not
    // empty.
    auto boton = [&](const char* texto) {
        for (QPushButton* b : f->CmdPlantilla)
            if (b->text().trimmed() == texto) return b;
        ADD_FAILURE() << texto;
        return f->CmdPlantilla.value(0);
    };
    f->CboPlantilla->setEditText("Bebidas");
    Campo(*f, "RubroDesde")->setText("2");
    Campo(*f, "RubroHasta")->setText("4");
    QTest::mouseClick(boton("Grabar"), Qt::LeftButton);
    const QString w = "FORMULARIO LIKE 'Frm_PlanillaEdt@tarvel@Bebidas%'";
    const int filas = db->count("TA_CONFIG_FORM", w);
    ASSERT_GT(filas, 0);
    // Refuses just the row holding 9, the upper category typed below, while the 3 of the lower one
    // would be accepted. The save thus fails part of the way, which is when a template could be
    // left half old and half new.
    db->exec("CREATE TRIGGER rechaza_fila BEFORE INSERT ON TA_CONFIG_FORM WHEN NEW.VALOR = '9' "
             "BEGIN SELECT RAISE(ABORT, 'fila rechazada'); END");
    Campo(*f, "RubroDesde")->setText("3");
    Campo(*f, "RubroHasta")->setText("9");
    f->CboPlantilla->setEditText("Bebidas");
    QTest::mouseClick(boton("Grabar"), Qt::LeftButton);
    // The same number of rows is not enough, as they could be mixed, so the template is also
    // applied: it must give back 2 and 4, with no trace of the 3.
    EXPECT_EQ(db->count("TA_CONFIG_FORM", w), filas);
    Campo(*f, "RubroDesde")->clear();
    Campo(*f, "RubroHasta")->clear();
    f->CboPlantilla->setEditText("Bebidas");
    QTest::mouseClick(boton("Aplicar"), Qt::LeftButton);
    EXPECT_EQ(Campo(*f, "RubroDesde")->text(), "2");
    EXPECT_EQ(Campo(*f, "RubroHasta")->text(), "4");
}

// A click on a title, as the operator sorts: the page comes in that order, the title shows the
// arrow, and the status line says the order in words.
static void ClickEnTitulo(Frm_PlanillaEdt& f, const QString& campo)
{
    KxFlexGrid* g = f.GrillaPlanilla;
    QHeaderView* h = g->horizontalHeader();
    // The header numbers its sections without the grid's fixed columns, so their count is taken
    // off the column index.
    const int seccion = f.ColId(campo) - g->Modelo()->HeaderCols();
    // The middle of the section is clicked because near its edge a header takes the press as the
    // start of a resize. The section must be in sight, so the window has to be shown and wide
    // enough first.
    const QPoint centro(h->sectionViewportPosition(seccion) + h->sectionSize(seccion) / 2, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, centro);
}

// The sort and the Enter direction saved with a template come back with it: Enter's box ticked with
// its caption to match, the page (after "&Ejecutar") in the template's order.
TEST_F(PlanillaDb, TemplatesBringBackTheirSortAndTheEnterDirection)
{
    auto f = Abre();
    f->resize(1300, 700);
    f->show();
    QTest::mouseClick(f->CmdCargar, Qt::LeftButton);
    ClickEnTitulo(*f, "Costo");
    // The first click sorts upwards, the second downwards: costs 100, 50 and 0 give 1, 2, 3. That
    // is also the order by code, so the status text is what proves the sort.
    ClickEnTitulo(*f, "Costo");
    EXPECT_EQ(Columna(*f, "IdArticulo"), QStringList({"1", "2", "3"}));
    EXPECT_EQ(f->KxDbGrid1->StatusPanel1->text(), " Orden: Costo descendente");
    QTest::mouseClick(f->ChkAbajo, Qt::LeftButton);
    ASSERT_TRUE(f->ChkAbajo->isChecked());
    f->CboPlantilla->setEditText("Caros");
    QTest::mouseClick(f->CmdPlantilla[1], Qt::LeftButton); // Grabar

    // The operator works on: another order, Enter across.
    ClickEnTitulo(*f, "Descripcion");
    EXPECT_EQ(Columna(*f, "IdArticulo"), QStringList({"3", "2", "1"}));
    QTest::mouseClick(f->ChkAbajo, Qt::LeftButton);
    ASSERT_FALSE(f->ChkAbajo->isChecked());

    f->CboPlantilla->setEditText("Caros");
    QTest::mouseClick(f->CmdPlantilla[3], Qt::LeftButton); // Aplicar
    EXPECT_TRUE(f->ChkAbajo->isChecked());
    EXPECT_EQ(f->ChkAbajo->text(), QString::fromUtf8("ENTER avanza a &Próxima Fila"));
    // Applying the template sets the order, but the rows change with the next load.
    QTest::mouseClick(f->CmdCargar, Qt::LeftButton);
    EXPECT_EQ(Columna(*f, "IdArticulo"), QStringList({"1", "2", "3"}));
    EXPECT_EQ(f->KxDbGrid1->StatusPanel1->text(), " Orden: Costo descendente");
    EXPECT_TRUE(TestOperator().shown().empty()) << TestOperator().messages().join("|").toStdString();
    f->hide();
}

// The sheet says what it holds: the count of the matching articles beside the page once it
// arrives, titles in words, amounts grouped as the workstation writes them, the order in words.
TEST_F(PlanillaDb, TheSheetSaysWhatItHolds)
{
    // An amount over a thousand, so that the grouping sign has a place to appear.
    db->exec("UPDATE V_MA_ARTICULOS SET COSTO = 1234.5 WHERE ID = 1");
    auto f = Abre();
    QTest::mouseClick(f->CmdCargar, Qt::LeftButton);
    // The count arrives after the page, so the label is read once it is in.
    f->KxDbGrid1->EsperaConteo();
    EXPECT_EQ(f->KxDbGrid1->lblTotal->text(), QString::fromUtf8("3 artículos"));
    const std::pair<const char*, const char*> titulos[] = {{"IdArticulo", "Código"},
                                                           {"CuentaProveedor", "Cuenta Proveedor"},
                                                           {"UMCB2", "Unidad Cód. Barras 2"},
                                                           {"FHULTIMOCOSTO", "Fecha Último Costo"},
                                                           {"Costo", "Costo"}};
    KxFlexGrid* g = f->GrillaPlanilla;
    for (const auto& [campo, titulo] : titulos) {
        const int c = f->ColId(campo);
        ASSERT_GE(c, 1) << campo;
        EXPECT_EQ(g->model()->headerData(c - g->Modelo()->HeaderCols(), Qt::Horizontal).toString(), QString::fromUtf8(titulo))
            << campo;
    }
    const QString costo = g->TextMatrix(1, f->ColId("Costo"));
    EXPECT_EQ(costo, ModFormato::FmtMoneda(Currency::fromString("1234.5"), -1, true)) << costo.toStdString();
    EXPECT_TRUE(costo.contains(QLocale().groupSeparator())) << costo.toStdString();
    EXPECT_EQ(f->KxDbGrid1->StatusPanel1->text(), QString::fromUtf8(" Orden: Código ascendente"));
    EXPECT_TRUE(TestOperator().shown().empty());
}

TEST_F(PlanillaDb, ConsultarFillsTheFieldAndMovesOn)
{
    db->exec("INSERT INTO V_TA_FAMILIAS (CODIGO, IDFAMILIA, DESCRIPCION) VALUES ('01', '01', 'LACTEOS')");
    auto f = Abre();
    QString sentencia;
    // Stands in for the lookup window: it keeps the statement the window would have listed and
    // picks the first row.
    ExtConsulta::SetRespuesta([&](const ExtConsulta::Lista& l) {
        sentencia = l.Sentencia;
        return QList<int>{0};
    });
    const int i = f->IndiceCampo("FamiliaDesde");
    // The lookup works on the field that last had the focus, so the sheet is told of it before
    // CmdConsultar.
    f->TxtFields_GotFocus(i);
    f->CmdConsultar(false);
    EXPECT_TRUE(sentencia.contains("V_TA_FAMILIAS")) << sentencia.toStdString();
    EXPECT_EQ(Campo(*f, "FamiliaDesde")->text(), "01");
    EXPECT_EQ(Campo(*f, "FamiliaHasta")->text(), "01"); // the "from" field filled its empty "to"
    // The deposit field has no lookup: nothing opens, the text stays.
    Campo(*f, "Deposito")->setText("7");
    f->TxtFields_GotFocus(f->IndiceCampo("Deposito"));
    // Emptied so that any lookup opened for the deposit would show here.
    sentencia.clear();
    f->CmdConsultar(false);
    EXPECT_TRUE(sentencia.isEmpty());
    EXPECT_EQ(Campo(*f, "Deposito")->text(), "7");
}

} // namespace

} // namespace test_planilla
