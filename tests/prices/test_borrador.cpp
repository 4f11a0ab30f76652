#include <QRegularExpression>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <gtest/gtest.h>

#include "TextosImporte.h"

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>

#include <sqlite3.h>

#include "EnPantalla.h"
#include "BorradorPrecios.h"
#include "CorridaRegistrada.h"
#include "CfgMasUsadas.h"
#include "ConexionesRemotas.h"
#include "DB_Dll.h"
#include "Dll_Display.h"
#include "ExtSistema.h"
#include "ExtUtil.h"
#include "FrmBorradorPrecios.h"
#include "KxDbGrid.h"
#include "KxFlexGrid.h"
#include "ModConfiguracion.h"
#include "ModFormato.h"
#include "ModGlobal.h"
#include "PrecioBorrador.h"
#include "ScriptedOperator.h"
#include "SqliteProvider.h"
#include "TestDb.h"
#include "Win1252.h"
#include "articles/window/ModAbrirArticulo.h"
#include "replication/Diario.h"
#include "replication/ModGruposEmp.h"
#include "AperturasPlanilla.h"

namespace test_borrador {

using namespace PrecioBorrador;

namespace {

const QColor kVerde(0, 255, 0);
const QColor kRojo(255, 0, 0);

// ---- statements without a database -------------------------------------------------------------------

TEST(BorradorReglas, ThresholdAndGridQuery)
{
    EXPECT_EQ(CondicionUmbral(Currency()), "");
    EXPECT_EQ(CondicionUmbral(Currency::fromInt(-3)), "");
    const QString c = CondicionUmbral(Currency::fromString("2.5"));
    EXPECT_TRUE(c.startsWith(" and ((ABS(GrupoLista1-GrupoLista1Ant) > 2.5) OR (ABS(GrupoLista2-GrupoLista2Ant) > 2.5 AND "
                             "ABS(GrupoLista2-GrupoLista2Ant)  <> 0) OR "))
        << c.toStdString();
    EXPECT_TRUE(c.endsWith("(ABS(GrupoLista8-GrupoLista8Ant) > 2.5 AND ABS(GrupoLista8-GrupoLista8Ant)  <> 0))"));
    EXPECT_FALSE(c.contains("GrupoLista9"));

    const QString q = ConsultaGrilla(TipoClave::Ean, {"", "L1 - Lista 1", " - Lista Base", "L]x - Rara [1]"},
                                     Currency::fromInt(1), "O'Neil");
    EXPECT_TRUE(q.startsWith("SELECT EAN,DESCRIPCION,PRESENTACION,MARCA,CODIGOARTPROVEEDOR,PRECIO_PROVEEDOR,DESCUENTOS,"
                             "RECARGOS,PRECIO_FLETE,PRECIO_SEGURO,COSTO,GRUPOLISTA1 AS [L1 - Lista 1] ,GRUPOLISTA1ANT AS "
                             "[ANT_L1 - Lista 1] ,GRUPOLISTA2 AS [ - Lista Base] ,GRUPOLISTA2ANT AS [ANT_- Lista Base] "))
        << q.toStdString();
    // A bracket in a list's name cannot end the caption.
    EXPECT_TRUE(q.contains(",GRUPOLISTA3 AS [L)x - Rara (1)] ,GRUPOLISTA3ANT AS [ANT_L)x - Rara (1)] "));
    EXPECT_TRUE(q.contains(" FROM AUX_BORRADOR_PRECIOS WHERE USUARIO = 'O''Neil' and ((ABS("));
    EXPECT_TRUE(q.endsWith("  ORDER BY  [EAN] ASC"));

    EXPECT_EQ(GrupoDeEtiqueta({"", "L1 - Lista 1"}, "l1 - LISTA 1"), 1);
    EXPECT_EQ(GrupoDeEtiqueta({"", "L1 - Lista 1"}, "L2 - Lista 2"), 2);
    EXPECT_EQ(SentenciaUsuarios(false, "D'Ana"),
              "SELECT USUARIO FROM V_MA_PRECIOS_BORRADOR WHERE USUARIO = 'D''Ana' GROUP BY USUARIO");
    EXPECT_EQ(SentenciaBorraFila("A'1", "V", "L1"),
              "DELETE V_MA_PRECIOS_BORRADOR WHERE IDARTICULO = 'A''1' AND TIPOLISTA = 'V' AND IDLISTA = 'L1'");
    EXPECT_EQ(CondicionFila("A1", "B", ""), "IDARTICULO = 'A1' AND TIPOLISTA = 'B' AND (IDLISTA IS NULL OR IDLISTA = '')");
}

// ---- the window on a database with one point of sale ----------------------------------------------------

class Borrador : public ::testing::Test {
protected:
    void SetUp() override
    {
        Limpia();
        qputenv("TARVEL_PROGRAM_DIR", db.dir().toUtf8());
        gExtUtil().setArchivoErrores(QDir(db.dir()).filePath("KXERR.LOG"));
        TestDb::BuildSchema(QDir(db.dir()).filePath("TPV1.db"));
        DB_Dll& m = ModGlobal::gDB();
        m.gServidor = "#SQLITE";
        m.gDBName = db.path();
        m.gUsuario = "prueba";
        m.gUserPassWord = "prueba";
        m.OpenServerADODB(false, 3, QString(), false, false);
        ASSERT_TRUE(m.gOpenFlag);
        ModGlobal::gUsuarioSistema = "ANA";

        db.exec("INSERT INTO V_TA_TPV (CODIGO, Descripcion, Server, Dbname, Usuario) VALUES ('1', 'Local', '#SQLITE', "
                "'TPV1', 'u1')");
        db.exec("INSERT INTO TA_USUARIOS (NOMBRE, ADMINISTRADOR) VALUES ('ANA', 1), ('BETO', 0), ('CARLA', 0)");
        db.exec("INSERT INTO V_TA_TIPOARTICULO (IDTIPO, DESCRIPCION) VALUES ('T1', 'Marca X')");
        // The lists sell at class 1; their margins are at two decimals; the standard edition's classes.
        db.exec("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'CLASEPRECIOVENTA', '1'), "
                "('DATOS', 'CANTIDADDECIMALESARTICULOS', '2'), ('DATOS', 'NOM_PCLASE1', 'Lista'), "
                "('DATOS', 'NOM_PCLASE2', 'Mayorista'), ('DATOS', 'NOM_PCLASE3', 'Minorista')");
        db.exec("INSERT INTO V_MA_PRECIOSCAB (IDLISTA, NOMBRE, TIPOLISTA, GRUPO) VALUES ('L1', 'Lista 1', 'V', 'MAYOR'), "
                "('L2', 'Lista 2', 'V', 'MAYOR'), ('L3', 'Lista 3', 'V', NULL)");
        for (const QString& base : {principal, tpv}) {
            const QString arts =
                "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, COSTO, PRECIO1, CODIGOBARRA, IDTIPO, "
                "POLITICAPRECIOS, DTO1, REC1) VALUES ('A1', 'Yerba', 50, 100, '7790001', 'T1', 'P1', 5.5, 2.25), "
                "('A2', 'Azucar', 40, 80, '7790002', 'T1', 'P1', 0, 0), ('A3', 'Cafe', 60, 120, '7790003', NULL, 'P1', 0, 0)";
            const QString precios =
                "INSERT INTO V_MA_PRECIOS (IDLISTA, NOMBRE, IDARTICULO, TIPOLISTA, COSTO, PRECIO1, PRECIO9, "
                "IDARTICULOPROVEEDOR) VALUES ('L1', 'Lista 1', 'A1', 'V', 50, 100, 3, 'PRV-1'), "
                "('L2', 'Lista 2', 'A1', 'V', 50, 100, 3, NULL), ('L1', 'Lista 1', 'A2', 'V', 40, 80, 0, 'PRV-2'), "
                "('L3', 'Lista 3', 'A3', 'V', 60, 120, 0, NULL)";
            Exec(base, arts);
            Exec(base, precios);
        }
        // ANA raises A1 in list L1; BETO lowers A2 in list L1 and stages A1's group MAYOR; the standard
        // form staged A3's master prices (no user); a row staged outside; a row of a missing article.
        const QString draft =
            "INSERT INTO V_MA_PRECIOS_BORRADOR (IDARTICULO, TIPOLISTA, IDLISTA, NOMBRE, USUARIO, COSTO, PRECIO1, PRECIO2, "
            "PRECIO9, UTILIDAD, FHOFERTADESDE, IDARTICULOPROVEEDOR, POLITICAPRECIOS, DTO1) VALUES "
            "('A1', 'V', 'L1', 'Lista 1', 'ANA', 55, 110, 0, 4, 100, '2026-03-01T00:00:00', 'PRV-1', NULL, 0), "
            "('A2', 'V', 'L1', 'Lista 1', 'BETO', 40, 70, 0, 0, 75, NULL, 'PRV-2', NULL, 0), "
            "('A1', 'G', '', 'MAYOR', 'BETO', 56, 120, 0, 0, 114, NULL, NULL, NULL, 0), "
            "('A3', 'B', '', 'Lista Base', NULL, 65, 130, 140, 0, 100, NULL, NULL, 'P2', 7), "
            "('A9', 'M', '', '', 'EXT', 1, 1, 0, 0, 0, NULL, NULL, NULL, 0), "
            "('ZZ', 'V', 'L1', 'Lista 1', 'ANA', 1, 1, 0, 0, 0, NULL, NULL, NULL, 0)";
        Exec(principal, draft);
        Exec(tpv, draft);
    }
    void TearDown() override
    {
        EXPECT_TRUE(TestOperator().allAnswersUsed());
        ventana.reset();
        AperturasPlanilla::Instala({});
        ExtSistema::SetShellHook({});
        qunsetenv("TARVEL_PROGRAM_DIR");
        Limpia();
    }
    static void Limpia()
    {
        TestOperator().clear();
        LiberaDisplay();
        ModGruposEmp::ResetModGruposEmp();
        ConexionesRemotas::ResetConexionesRemotas();
        ModCfgMasUsadas::ResetCfgMasUsadas();
        ModConfiguracion::ResetModConfiguracion();
        ModGlobal::ResetSessionGlobals();
        ResetExtUtil();
        Articulos::gCod.clear();
        Articulos::gBorrador = false;
    }

    // Plain SQLite on the main database ("") or on the point of sale ("TPV1").
    void Exec(const QString& base, const QString& sql)
    {
        if (base.isEmpty()) return db.exec(sql);
        ModGruposEmp::EsperaEnvio(); // what the sender was asked has landed
        SqliteProvider p;
        ConnectionParams params;
        params.database = QDir(db.dir()).filePath(base + ".db");
        p.open(params);
        p.executeNative(sql);
        p.close();
    }
    QVariant Valor(const QString& base, const QString& sql)
    {
        if (base.isEmpty()) return db.scalar(sql);
        ModGruposEmp::EsperaEnvio(); // what the sender was asked has landed
        SqliteProvider p;
        ConnectionParams params;
        params.database = QDir(db.dir()).filePath(base + ".db");
        p.open(params);
        auto rs = p.queryNative(sql);
        const QVariant v = rs && !rs->eof() ? rs->value(0) : QVariant();
        p.close();
        return v;
    }
    int Borradores(const QString& base, const QString& w)
    {
        return Valor(base, "SELECT COUNT(*) FROM V_MA_PRECIOS_BORRADOR WHERE " + w).toInt();
    }

    // The thirty lines applied in pieces of twelve, the process ended once the first piece was
    // delivered (exit code 9).
    void CortaTrasElPrimerTramo()
    {
        FrmBorradorPrecios& f = Abre();
        f.Estado.RenglonesPorTramo = 12;
        Selecciona(Fila("M0001"), Fila("M0030"));
        ModGruposEmp::Diario::SetEsperaTrasConfirmar(true); // each batch's delivery before the next batch
        ModGruposEmp::SetAlConfirmar([](const QString&, bool confirmado) {
            if (confirmado) std::_Exit(9);
        });
        TestOperator().answerMsgBox(MsgBoxResult::Yes);
        f.cmdAplicar_Click();
    }

    // Every one of the thirty applied, here and at the point of sale, none left in the draft.
    void TreintaAplicados()
    {
        for (const QString& base : {principal, tpv}) {
            SCOPED_TRACE(base.toStdString());
            EXPECT_EQ(Valor(base, "SELECT COUNT(*) FROM V_MA_PRECIOS WHERE IDARTICULO LIKE 'M%' AND PRECIO1 = COSTO * 3").toInt(), 30);
            EXPECT_EQ(Borradores(base, "IDARTICULO LIKE 'M%'"), 0);
        }
    }

    // Thirty articles, M0001 to M0030, each with its list L1 row marked by the trigger and a plain
    // draft row of ANA's for it, here and at the point of sale.
    void TreintaEnElBorrador()
    {
        const QString arts = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30) "
                             "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, COSTO) SELECT printf('M%04d', i), 'Masivo', i FROM n";
        const QString precios = "INSERT INTO V_MA_PRECIOS (IDLISTA, NOMBRE, IDARTICULO, TIPOLISTA, COSTO, PRECIO1, DESDETRIGGER) "
                                "SELECT 'L1', 'Lista 1', IDARTICULO, 'V', COSTO, COSTO * 2, 1 FROM V_MA_ARTICULOS WHERE IDARTICULO LIKE 'M%'";
        const QString draft = "INSERT INTO V_MA_PRECIOS_BORRADOR (IDARTICULO, TIPOLISTA, IDLISTA, NOMBRE, USUARIO, COSTO, PRECIO1) "
                              "SELECT IDARTICULO, 'V', 'L1', 'Lista 1', 'ANA', COSTO, COSTO * 3 FROM V_MA_ARTICULOS WHERE IDARTICULO LIKE 'M%'";
        for (const QString& base : {principal, tpv}) {
            Exec(base, arts);
            Exec(base, precios);
            Exec(base, draft);
        }
    }

    FrmBorradorPrecios& Abre()
    {
        ventana = std::make_unique<FrmBorradorPrecios>();
        ventana->Form_Load();
        return *ventana;
    }
    KxFlexGrid& Grilla() { return *ventana->KxDbGrid1->MsFlexGrid; }
    // The grid's keys (column 1) from row 1, in order.
    QStringList Claves()
    {
        QStringList l;
        for (int r = 1; r < Grilla().Rows(); ++r)
            if (!Grilla().TextMatrix(r, 1).trimmed().isEmpty()) l << Grilla().TextMatrix(r, 1).trimmed();
        return l;
    }
    QStringList Captions()
    {
        QStringList l;
        for (int c = 1; c < Grilla().Cols(); ++c) l << Grilla().TextMatrix(0, c);
        return l;
    }
    int Fila(const QString& clave)
    {
        for (int r = 1; r < Grilla().Rows(); ++r)
            if (Grilla().TextMatrix(r, 1).trimmed() == clave) return r;
        return -1;
    }
    int Col(const QString& caption) { return int(Captions().indexOf(caption)) + 1; }
    void EligeUsuario(const QString& u) { ventana->cboUsuarios->setCurrentIndex(ventana->cboUsuarios->findText(u)); }
    void Selecciona(int desde, int hasta)
    {
        Grilla().setRow(desde);
        Grilla().setRowSel(hasta);
    }

    TestDb db{"principal.db"};
    const QString principal;
    const QString tpv = "TPV1";
    std::unique_ptr<FrmBorradorPrecios> ventana;
};

TEST_F(Borrador, UsersListAndPerUserLoadColouredByDirection)
{
    FrmBorradorPrecios& f = Abre();
    QStringList usuarios;
    for (int i = 0; i < f.cboUsuarios->count(); ++i) usuarios << f.cboUsuarios->itemText(i);
    EXPECT_EQ(usuarios, QStringList({"Todos", "ANA", "BETO", "EXT"}));
    // The administrator opens on his own rows; a row of a missing article is not reviewed.
    EXPECT_EQ(f.cboUsuarios->currentText(), "ANA");
    EXPECT_EQ(Claves(), QStringList({"A1"}));
    EXPECT_EQ(Captions().mid(11, 2), QStringList({"L1 - Lista 1", "ANT_L1 - Lista 1"}));
    // The titles the operator reads are words; the grid keeps the query's names for the apply.
    QStringList vistos;
    for (int c = 1; c < Grilla().Cols(); ++c) vistos << Grilla().Modelo()->tituloVisible(c);
    EXPECT_EQ(vistos.mid(0, 3), QStringList({QString::fromUtf8("Código"), QString::fromUtf8("Descripción"),
                                             QString::fromUtf8("Presentación")}));
    // The standard edition's classes 1 to 3 by their names; each list's price before by the list's.
    EXPECT_EQ(vistos.mid(5, 8), QStringList({"Lista", "Descuentos", "Recargos", "Mayorista", "Minorista", "Costo",
                                             "L1 - Lista 1", "Ant. L1 - Lista 1"}));
    EXPECT_EQ(ventana->KxDbGrid1->OrdenEnPalabras(), QString::fromUtf8("Código ascendente"));
    EXPECT_EQ(Grilla().CellBackColorAt(Fila("A1"), Col("L1 - Lista 1")), kVerde);
    EXPECT_EQ(db.count("AUX_BORRADOR_PRECIOS", "USUARIO = 'ANA'"), 1);
    EXPECT_EQ(db.count("V_MA_PRECIOS_BORRADOR", "IDARTICULO = 'ZZ'"), 1);

    EligeUsuario("BETO");
    EXPECT_EQ(Claves(), QStringList({"A1", "A2"}));
    EXPECT_EQ(Grilla().CellBackColorAt(Fila("A2"), Col("L1 - Lista 1")), kRojo);

    // Every user's rows in one review keyed by the operator; the master row without a user too.
    EligeUsuario("Todos");
    EXPECT_EQ(Claves(), QStringList({"A1", "A2", "A3"}));
    EXPECT_EQ(Captions().mid(11, 6), QStringList({"L1 - Lista 1", "ANT_L1 - Lista 1", " - MAYOR", "ANT_- MAYOR", " - Lista Base",
                                                  "ANT_- Lista Base"}));
    EXPECT_EQ(f.Estado.ListasBorrador, QStringList({"", "L1 - Lista 1", " - MAYOR", " - Lista Base"}));
    EXPECT_EQ(Grilla().CellBackColorAt(Fila("A1"), Col("L1 - Lista 1")), kVerde);
    EXPECT_EQ(Grilla().CellBackColorAt(Fila("A2"), Col("L1 - Lista 1")), kRojo);
    // A group row compares with the group's first list, a master row with the article's own price.
    EXPECT_EQ(Grilla().CellBackColorAt(Fila("A3"), Col(" - Lista Base")), kVerde);
    EXPECT_EQ(db.scalar("SELECT GRUPOLISTA2ANT FROM AUX_BORRADOR_PRECIOS WHERE IDARTICULO = 'A1'").toDouble(), 100.0);
    EXPECT_EQ(db.scalar("SELECT GRUPOLISTA3ANT FROM AUX_BORRADOR_PRECIOS WHERE IDARTICULO = 'A3'").toDouble(), 120.0);
    EXPECT_EQ(db.count("AUX_BORRADOR_PRECIOS", "USUARIO = 'ANA'"), 3);
    EXPECT_EQ(db.scalar("SELECT GRUPOLISTA1ANT FROM AUX_BORRADOR_PRECIOS WHERE IDARTICULO = 'A2'").toDouble(), 80.0);
    // The article's columns come from its first draft row and its master record.
    EXPECT_EQ(db.scalar("SELECT MARCA || '|' || EAN || '|' || CODIGOPROVEEDOR || '|' || DESCUENTOS || '|' || RECARGOS || "
                        "'|' || PRECIOOFERTA9ANT_1 FROM AUX_BORRADOR_PRECIOS WHERE IDARTICULO = 'A1'")
                  .toString(),
              "Marca X|7790001|PRV-1|" + EnPantalla("5.5 + 0 + 0 + 0 + 0 + 0|2.25 + 0 + 0") + "|4"); // as the operator reads them

    // The threshold keeps the articles that moved by more than the amount: A1's group by 20; A2 and
    // A3's master prices by 10.
    f.TxtOmitir->setText("15");
    f.CmdCargar_Click();
    EXPECT_EQ(Claves(), QStringList({"A1"}));
    f.TxtOmitir->setText("-5");
    f.CmdCargar_Click();
    EXPECT_EQ(Claves().size(), 3);
}

// The retail edition's classes 1 to 3 are its cost panel's: supplier price, freight, insurance.
TEST_F(Borrador, TheRetailEditionNamesItsCostPanelsClasses)
{
    db.exec("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'RETAIL', 'SI')");
    Abre();
    QStringList vistos;
    for (int c = 1; c < Grilla().Cols(); ++c) vistos << Grilla().Modelo()->tituloVisible(c);
    EXPECT_EQ(vistos.mid(5, 5), QStringList({"Precio Proveedor", "Descuentos", "Recargos", "Flete", "Seguro"}));
}

// The operator selects lines as in any grid: Shift+Ctrl+End from the first line takes every line to
// the last, Shift+click from a line takes those between; "&Borrar" and "&Aplicar" then ask about them.
TEST_F(Borrador, ShiftSelectsEveryLineBetweenForDeleteAndApply)
{
    FrmBorradorPrecios& f = Abre();
    f.resize(1000, 600);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EligeUsuario("Todos");
    ASSERT_EQ(Claves(), QStringList({"A1", "A2", "A3"}));
    KxFlexGrid& g = Grilla();
    const auto centro = [&](int fila, int col) {
        return g.visualRect(g.model()->index(fila - g.Modelo()->HeaderRows(), col - g.Modelo()->HeaderCols())).center();
    };
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, centro(Fila("A1"), 2));
    QTest::keyClick(&g, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(std::abs(g.RowSel() - g.Row()) + 1, 3);
    TestOperator().answerMsgBox(MsgBoxResult::No);
    QTest::mouseClick(f.cmdBorrar, Qt::LeftButton);
    ASSERT_EQ(TestOperator().messages().size(), 1);
    EXPECT_TRUE(TestOperator().messages()[0].contains("los 3 renglones seleccionados")) << TestOperator().messages()[0].toStdString();
    EXPECT_EQ(Borradores(principal, "TIPOLISTA <> 'M'"), 5);

    // Shift+click from A1 to A2: the two lines applied, A3 left staged.
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, centro(Fila("A1"), 2));
    QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::ShiftModifier, centro(Fila("A2"), 2));
    TestOperator().answerMsgBox(MsgBoxResult::Yes);
    QTest::mouseClick(f.cmdAplicar, Qt::LeftButton);
    ASSERT_EQ(TestOperator().messages().size(), 2);
    EXPECT_TRUE(TestOperator().messages()[1].contains("los 2 renglones seleccionados")) << TestOperator().messages()[1].toStdString();
    for (const QString& base : {principal, tpv}) {
        EXPECT_EQ(Borradores(base, "IDARTICULO IN ('A1', 'A2')"), 0) << base.toStdString();
        EXPECT_EQ(Borradores(base, "IDARTICULO = 'A3'"), 1) << base.toStdString();
    }
    EXPECT_EQ(Claves(), QStringList({"A3"}));
}

// The variation threshold, an amount the operator types, through the keys with the texts operators
// type: the load filters on exactly the amount the field shows (read back with the one reader), or
// the field refuses with the system's message and nothing is loaded. es_AR groups with "." and C
// with ",".
TEST_F(Borrador, TheThresholdFiltersOnTheAmountTheFieldShowsOrIsRefused)
{
    FrmBorradorPrecios& f = Abre();
    f.show();
    EligeUsuario("Todos");
    for (const ImporteTecleado& t : kImportesTecleados) {
        SCOPED_TRACE(t.tecleado);
        // A threshold at zero or below keeps every article.
        const char* leido = t.importe;
        const QString antes = f.KxDbGrid1->sql();
        if (!leido) TestOperator().answerMsgBox(MsgBoxResult::OK);
        f.TxtOmitir->setFocus();
        f.TxtOmitir->selectAll();
        QTest::keyClicks(f.TxtOmitir, t.tecleado);
        QTest::mouseClick(f.CmdCargar, Qt::LeftButton);
        if (leido) {
            EXPECT_TRUE(TestOperator().messages().isEmpty()) << qPrintable(TestOperator().messages().join(" / "));
            const Currency esperado = Currency::fromString(QString(leido));
            Currency mostrado;
            ASSERT_TRUE(ModFormato::LeeImporte(f.TxtOmitir->text(), mostrado));
            EXPECT_EQ(mostrado, esperado);
            const QString sql = f.KxDbGrid1->sql();
            if (esperado > Currency()) EXPECT_TRUE(sql.contains("(ABS(GrupoLista1-GrupoLista1Ant) > " + esperado.toString() + ")")) << qPrintable(sql);
            else EXPECT_FALSE(sql.contains("ABS(")) << qPrintable(sql);
        } else {
            ASSERT_EQ(TestOperator().messages().size(), 1);
            EXPECT_TRUE(TestOperator().messages()[0].startsWith(f.LblMensaje->text().trimmed() + QString::fromUtf8(": «%1»").arg(QString(t.tecleado).trimmed())))
                << qPrintable(TestOperator().messages()[0]);
            EXPECT_EQ(f.KxDbGrid1->sql(), antes);
        }
        TestOperator().clear();
    }
}

TEST_F(Borrador, UserWithoutRightsSeesOnlyHisOwnRows)
{
    ModGlobal::gUsuarioSistema = "BETO";
    FrmBorradorPrecios& f = Abre();
    EXPECT_EQ(f.cboUsuarios->count(), 1);
    EXPECT_EQ(f.cboUsuarios->currentText(), "BETO");
    EXPECT_EQ(Claves(), QStringList({"A1", "A2"}));
    ventana.reset();

    ModGlobal::gUsuarioSistema = "CARLA";
    FrmBorradorPrecios& g = Abre();
    EXPECT_EQ(g.cboUsuarios->count(), 0);
    EXPECT_TRUE(Claves().isEmpty());
    EXPECT_TRUE(TestOperator().shown().empty());
}

TEST_F(Borrador, ApplyWritesListsMasterAndPointOfSaleThenReloads)
{
    FrmBorradorPrecios& f = Abre();
    EligeUsuario("Todos");
    ASSERT_EQ(Claves(), QStringList({"A1", "A2", "A3"}));
    // Selected from the bottom up: A3 then A2; A1 stays.
    Selecciona(3, 2);
    TestOperator().answerMsgBox(MsgBoxResult::Yes);
    f.cmdAplicar_Click();
    ASSERT_EQ(TestOperator().messages().size(), 1);
    EXPECT_EQ(TestOperator().messages()[0],
              "Esta opcion aplicará los 2 renglones seleccionados\r\n-Esta seguro de Continuar...?");
    EXPECT_EQ(TestOperator().titles()[0], "Atención!");
    // What it did, in one line: the two articles applied, and what the draft still holds.
    EXPECT_EQ(f.lblResultado->text(),
              QString::fromUtf8("Se aplicaron los precios de 2 artículos; quedan %1 en el borrador.")
                  .arg(Valor(principal, "SELECT COUNT(DISTINCT IDARTICULO) FROM V_MA_PRECIOS_BORRADOR").toInt()));

    for (const QString& base : {principal, tpv}) {
        SCOPED_TRACE(base.toStdString());
        // A "V" row: the list row, stamped with the user who staged it.
        EXPECT_EQ(Valor(base, "SELECT PRECIO1 || '|' || UTILIDAD || '|' || USUARIO || '|' || DESDETRIGGER FROM V_MA_PRECIOS "
                              "WHERE IDARTICULO = 'A2' AND IDLISTA = 'L1'")
                      .toString(),
                  "70.0|75.0|BETO|0");
        // A "B" row: the article master, its policy code kept as a code.
        EXPECT_EQ(Valor(base, "SELECT COSTO || '|' || PRECIO1 || '|' || PRECIO2 || '|' || POLITICAPRECIOS || '|' || DTO1 "
                              "FROM V_MA_ARTICULOS WHERE IDARTICULO = 'A3'")
                      .toString(),
                  "65.0|130|140|P2|7.0");
        EXPECT_EQ(Borradores(base, "IDARTICULO IN ('A2', 'A3')"), 0);
        EXPECT_EQ(Borradores(base, "TIPOLISTA = 'M'"), 0);
        EXPECT_EQ(Borradores(base, "IDARTICULO = 'A1'"), 2);
    }
    EXPECT_EQ(Claves(), QStringList({"A1"}));
}

TEST_F(Borrador, ApplyGroupRowWritesEveryListOfTheGroup)
{
    FrmBorradorPrecios& f = Abre();
    EligeUsuario("Todos");
    Selecciona(Fila("A1"), Fila("A1"));
    // While the run lets window events through, the window's commands are off.
    int eventos = 0, habilitados = 0;
    f.Estado.ProcesaEventos = [&] {
        ++eventos;
        habilitados += f.cmdAplicar->isEnabled() + f.CmdCargar->isEnabled() + f.cboUsuarios->isEnabled();
    };
    TestOperator().answerMsgBox(MsgBoxResult::Yes);
    f.cmdAplicar_Click();
    EXPECT_GT(eventos, 0);
    EXPECT_EQ(habilitados, 0);
    EXPECT_TRUE(f.cmdAplicar->isEnabled());
    EXPECT_TRUE(TestOperator().messages().value(0).startsWith("Atención, hay solo un registro seleccionado (A1), \r\n"))
        << TestOperator().messages().value(0).toStdString();
    for (const QString& base : {principal, tpv}) {
        SCOPED_TRACE(base.toStdString());
        // Rows apply in the order read (here the group row first): the "V" row has the last word on
        // L1; L2 only gets the group's prices and keeps its quantity offer.
        EXPECT_EQ(Valor(base, "SELECT PRECIO1 || '|' || PRECIO9 || '|' || USUARIO || '|' || FHOFERTADESDE FROM V_MA_PRECIOS "
                              "WHERE IDARTICULO = 'A1' AND IDLISTA = 'L1'")
                      .toString(),
                  "110.0|4.0|ANA|2026-03-01T00:00:00");
        EXPECT_EQ(Valor(base, "SELECT PRECIO1 || '|' || PRECIO9 FROM V_MA_PRECIOS WHERE IDARTICULO = 'A1' AND IDLISTA = 'L2'")
                      .toString(),
                  "120.0|3.0");
        EXPECT_EQ(Borradores(base, "IDARTICULO = 'A1'"), 0);
    }
}

TEST_F(Borrador, NoAtTheQuestionChangesNothing)
{
    FrmBorradorPrecios& f = Abre();
    EligeUsuario("Todos");
    const QString antes = f.KxDbGrid1->UltimaSentenciaPagina;
    const long leidas = f.KxDbGrid1->FilasLeidas();
    Selecciona(1, 3);
    TestOperator().answerMsgBox(MsgBoxResult::No).answerMsgBox(MsgBoxResult::No);
    f.cmdAplicar_Click();
    f.cmdBorrar_Click();
    EXPECT_EQ(TestOperator().messages().value(1),
              "Muy importante...\r\nEsta opcion borra del borrador los 3 renglones seleccionados\r\n-Esta seguro de Continuar...?");
    EXPECT_EQ(db.count("V_MA_PRECIOS_BORRADOR"), 6);
    EXPECT_EQ(Borradores(tpv, "1 = 1"), 6);
    EXPECT_EQ(db.scalar("SELECT PRECIO1 FROM V_MA_PRECIOS WHERE IDARTICULO = 'A2' AND IDLISTA = 'L1'").toDouble(), 80.0);
    EXPECT_EQ(f.KxDbGrid1->FilasLeidas(), leidas);
    EXPECT_EQ(f.KxDbGrid1->UltimaSentenciaPagina, antes);
}

TEST_F(Borrador, RefusedUpdateIsReportedAndItsRowStays)
{
    db.exec("CREATE TRIGGER T_RECHAZA BEFORE UPDATE ON V_MA_PRECIOS WHEN NEW.IDARTICULO = 'A2' "
            "BEGIN SELECT RAISE(ABORT, 'precio rechazado'); END");
    FrmBorradorPrecios& f = Abre();
    EligeUsuario("BETO");
    Selecciona(1, 2);
    TestOperator().answerMsgBox(MsgBoxResult::Yes).answerMsgBox(MsgBoxResult::OK);
    f.cmdAplicar_Click();
    ASSERT_EQ(TestOperator().messages().size(), 2);
    EXPECT_TRUE(TestOperator().messages()[1].contains("precio rechazado"));
    EXPECT_EQ(Borradores(principal, "IDARTICULO = 'A2'"), 1);
    EXPECT_EQ(Borradores(tpv, "IDARTICULO = 'A2'"), 1);
    EXPECT_EQ(Valor(tpv, "SELECT PRECIO1 FROM V_MA_PRECIOS WHERE IDARTICULO = 'A2' AND IDLISTA = 'L1'").toDouble(), 80.0);
    EXPECT_EQ(Borradores(principal, "IDARTICULO = 'A1'"), 0);
    EXPECT_EQ(Claves(), QStringList({"A2"}));
}

TEST_F(Borrador, ARefusedListUndoesTheArticleUpdateOfItsMarkedRow)
{
    // A marked row writes the article and then its list; the list is refused: neither lands.
    db.exec("UPDATE V_MA_PRECIOS_BORRADOR SET NOMBRE = '*Lista 1' WHERE IDARTICULO = 'A2'");
    db.exec("CREATE TRIGGER T_RECHAZA BEFORE UPDATE ON V_MA_PRECIOS WHEN NEW.IDARTICULO = 'A2' "
            "BEGIN SELECT RAISE(ABORT, 'precio rechazado'); END");
    FrmBorradorPrecios& f = Abre();
    EligeUsuario("BETO");
    Selecciona(Fila("A2"), Fila("A2"));
    TestOperator().answerMsgBox(MsgBoxResult::Yes).answerMsgBox(MsgBoxResult::OK);
    f.cmdAplicar_Click();
    for (const QString& base : {principal, tpv}) {
        EXPECT_DOUBLE_EQ(Valor(base, "SELECT COSTO FROM V_MA_ARTICULOS WHERE IDARTICULO = 'A2'").toDouble(), 40.0) << base.toStdString();
        EXPECT_DOUBLE_EQ(Valor(base, "SELECT PRECIO1 FROM V_MA_ARTICULOS WHERE IDARTICULO = 'A2'").toDouble(), 80.0) << base.toStdString();
    }
    EXPECT_EQ(Borradores(principal, "IDARTICULO = 'A2'"), 1);
}

TEST_F(Borrador, ARowAnotherStationStagesForAnotherListOfTheKindSurvivesTheApply)
{
    FrmBorradorPrecios& f = Abre();
    EligeUsuario("Todos");
    Selecciona(Fila("A1"), Fila("A1"));
    // While this station applies A1 (its rows already read), a second station stages A1 in list L3.
    bool staged = false;
    f.Estado.ProcesaEventos = [&] {
        if (staged) return;
        staged = true;
        ASSERT_TRUE(TestDb::OtraEstacionEscribe(db.path(), "INSERT INTO V_MA_PRECIOS_BORRADOR (IDARTICULO, TIPOLISTA, IDLISTA, "
                                                           "NOMBRE, USUARIO, PRECIO1) VALUES ('A1', 'V', 'L3', 'Lista 3', 'CARLA', 99)"));
    };
    TestOperator().answerMsgBox(MsgBoxResult::Yes);
    f.cmdAplicar_Click();
    ASSERT_TRUE(staged);
    // The rows applied are gone; the second station's row is still staged, unapplied.
    EXPECT_EQ(Borradores(principal, "IDARTICULO = 'A1' AND IDLISTA = 'L1'"), 0);
    EXPECT_EQ(Borradores(principal, "IDARTICULO = 'A1' AND TIPOLISTA = 'G'"), 0);
    EXPECT_EQ(Borradores(principal, "IDARTICULO = 'A1' AND IDLISTA = 'L3' AND USUARIO = 'CARLA'"), 1);
    EXPECT_EQ(db.count("V_MA_PRECIOS", "IDARTICULO = 'A1' AND IDLISTA = 'L3'"), 0);
    EXPECT_EQ(db.scalar("SELECT PRECIO1 FROM V_MA_PRECIOS WHERE IDARTICULO = 'A1' AND IDLISTA = 'L1'").toDouble(), 110.0);
}

TEST_F(Borrador, ThirtyOneListsAreRefusedBeforeTheReviewIsTouched)
{
    for (int n = 4; n <= 31; ++n)
        db.exec(QString("INSERT INTO V_MA_PRECIOS_BORRADOR (IDARTICULO, TIPOLISTA, IDLISTA, NOMBRE, USUARIO, PRECIO1) VALUES "
                        "('A2', 'V', 'X%1', 'Lista %1', 'BETO', %1)")
                    .arg(n));
    // BETO's draft: L1, the group MAYOR and 28 more lists make 30; one more does not fit.
    BorradorPrecios b;
    db.exec("INSERT INTO AUX_BORRADOR_PRECIOS (USUARIO, IDARTICULO) VALUES ('ANA', 'VIEJO')");
    EXPECT_TRUE(b.GeneraBorradorAuxiliar("BETO"));
    EXPECT_EQ(b.ListasBorrador.size(), 31);
    EXPECT_EQ(db.count("AUX_BORRADOR_PRECIOS", "USUARIO = 'ANA' AND GRUPOLISTA30 = 31"), 1);
    db.exec("INSERT INTO V_MA_PRECIOS_BORRADOR (IDARTICULO, TIPOLISTA, IDLISTA, NOMBRE, USUARIO, PRECIO1) VALUES "
            "('A2', 'V', 'X32', 'Lista 32', 'BETO', 32)");

    // Through the window: the message names the list that did not fit; nothing is written; the grid is empty.
    FrmBorradorPrecios& f = Abre();
    const QString antes = db.scalar("SELECT GROUP_CONCAT(IDARTICULO || ':' || COALESCE(GRUPOLISTA1, '')) FROM "
                                    "AUX_BORRADOR_PRECIOS WHERE USUARIO = 'ANA'")
                              .toString();
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    EligeUsuario("BETO");
    ASSERT_GE(TestOperator().messages().size(), 1);
    const QString m = TestOperator().messages().last();
    EXPECT_TRUE(m.contains("X32 - Lista 32")) << m.toStdString();
    EXPECT_TRUE(m.contains("30")) << m.toStdString();
    EXPECT_EQ(TestOperator().titles().last(), "Aviso");
    EXPECT_EQ(db.scalar("SELECT GROUP_CONCAT(IDARTICULO || ':' || COALESCE(GRUPOLISTA1, '')) FROM AUX_BORRADOR_PRECIOS "
                        "WHERE USUARIO = 'ANA'")
                  .toString(),
              antes);
    EXPECT_TRUE(Claves().isEmpty());
    EXPECT_EQ(f.Estado.ListasBorrador, QStringList({""}));
    // ANA's own rows still fit.
    TestOperator().clear();
    EligeUsuario("ANA");
    EXPECT_EQ(Claves(), QStringList({"A1"}));
}


TEST_F(Borrador, BarcodeNobodyCarriesIsListedAndStays)
{
    FrmBorradorPrecios& f = Abre();
    f.OptEAN->setChecked(true);
    ASSERT_EQ(Claves(), QStringList({"7790001"}));
    db.exec("UPDATE V_MA_ARTICULOS SET CODIGOBARRA = '' WHERE IDARTICULO = 'A1'");
    Selecciona(1, 1);
    TestOperator().answerMsgBox(MsgBoxResult::Yes).answerMsgBox(MsgBoxResult::OK);
    f.cmdAplicar_Click();
    ASSERT_EQ(TestOperator().messages().size(), 2);
    EXPECT_EQ(TestOperator().messages()[1],
              "1 renglon(es) NO se aplicaron porque no se encontro el articulo por codigo de barras (EAN):\r\n  - 7790001"
              "\r\n\r\nSiguen en el borrador. Cargue con 'Codigo Interno' y aplique de nuevo.");
    EXPECT_EQ(TestOperator().titles()[1], "Aviso");
    EXPECT_EQ(Borradores(principal, "IDARTICULO = 'A1'"), 2);
    // The run went on to its end: rows staged outside are purged.
    EXPECT_EQ(Borradores(principal, "TIPOLISTA = 'M'"), 0);
}

TEST_F(Borrador, DeleteRemovesEveryUsersRowsOfTheArticleEverywhere)
{
    FrmBorradorPrecios& f = Abre();
    EligeUsuario("BETO");
    Selecciona(Fila("A1"), Fila("A1"));
    TestOperator().answerMsgBox(MsgBoxResult::Yes);
    f.cmdBorrar_Click();
    EXPECT_EQ(Borradores(principal, "IDARTICULO = 'A1'"), 0);
    EXPECT_EQ(Borradores(tpv, "IDARTICULO = 'A1'"), 0);
    EXPECT_EQ(Borradores(principal, "IDARTICULO = 'A2'"), 1);
    EXPECT_EQ(db.scalar("SELECT PRECIO1 FROM V_MA_PRECIOS WHERE IDARTICULO = 'A1' AND IDLISTA = 'L1'").toDouble(), 100.0);
    EXPECT_EQ(Claves(), QStringList({"A2"}));
}

// "&Borrar" over several lines is one action: the second article's deletion refused, the first
// one's rows stay too, here and at the point of sale, and the box says why.
TEST_F(Borrador, ARefusedDeleteLeavesEverySelectedLineInTheDraft)
{
    db.exec("CREATE TRIGGER T_RECHAZA BEFORE DELETE ON V_MA_PRECIOS_BORRADOR WHEN OLD.IDARTICULO = 'A2' "
            "BEGIN SELECT RAISE(ABORT, 'borrado rechazado'); END");
    FrmBorradorPrecios& f = Abre();
    EligeUsuario("BETO");
    ASSERT_EQ(Claves(), QStringList({"A1", "A2"}));
    Selecciona(Fila("A1"), Fila("A2"));
    TestOperator().answerMsgBox(MsgBoxResult::Yes).answerMsgBox(MsgBoxResult::OK);
    QTest::mouseClick(f.cmdBorrar, Qt::LeftButton);
    ASSERT_EQ(TestOperator().messages().size(), 2);
    EXPECT_TRUE(TestOperator().messages()[1].contains("borrado rechazado"));
    for (const QString& base : {principal, tpv}) {
        EXPECT_EQ(Borradores(base, "IDARTICULO = 'A1'"), 2) << base.toStdString();
        EXPECT_EQ(Borradores(base, "IDARTICULO = 'A2'"), 1) << base.toStdString();
    }
    EXPECT_EQ(Claves(), QStringList({"A1", "A2"}));

    // Without the refusal both go, everywhere.
    db.exec("DROP TRIGGER T_RECHAZA");
    Selecciona(Fila("A1"), Fila("A2"));
    TestOperator().answerMsgBox(MsgBoxResult::Yes);
    QTest::mouseClick(f.cmdBorrar, Qt::LeftButton);
    for (const QString& base : {principal, tpv})
        EXPECT_EQ(Borradores(base, "IDARTICULO IN ('A1', 'A2')"), 0) << base.toStdString();
}

TEST_F(Borrador, ExportWritesTheReviewAsAnHtmlTable)
{
    FrmBorradorPrecios& f = Abre();
    EligeUsuario("Todos");
    ExtSistema::SetShellHook([](const ExtSistema::ShellRequest&) { return true; });
    const QString carpeta = QDir(db.dir()).filePath("a.b");
    QDir().mkpath(carpeta);
    Grilla().setRow(1);
    Grilla().setCol(2);
    const int filaAntes = Grilla().Row(), columnaAntes = Grilla().Col();
    TestOperator().answerSaveFile(carpeta + "/revision.txt").answerMsgBox(MsgBoxResult::No);
    f.cmdExportar_Click();
    const QString ruta = carpeta + "/revision.xls";
    EXPECT_EQ(TestOperator().messages().value(0), "Se ha creado la planilla: " + ruta + "\r\n-Desea abrirla ahora?");
    QFile archivo(ruta);
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    const QStringList lineas = Win1252::Decode(archivo.readAll()).split("\r\n");
    ASSERT_GE(lineas.size(), 16);
    EXPECT_EQ(lineas.mid(0, 5), QStringList({"<html>", "<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">",
                                             "", "</head>", ""}));
    EXPECT_EQ(lineas[7], QString::fromUtf8("<H1 ALIGN = CENTER>Revisión del Borrador de Precios</H1>"));
    const QString relleno = "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;";
    EXPECT_EQ(lineas[14], "<TH bgcolor = \"yellow\">" + relleno + "IDARTICULO" + relleno);
    // Header lines: one per grid column; then one line per data row.
    const int cols = Grilla().Cols();
    const int primeraFila = 13 + cols;
    QStringList filas;
    for (int i = primeraFila; i < lineas.size() && lineas[i].startsWith("<TR> "); ++i) filas << lineas[i];
    ASSERT_EQ(filas.size(), 3);
    // A cell's tag; a code cell's marks it as text ("IDARTICULO" keeps its leading zeros).
    static const QRegularExpression celda(QStringLiteral("<TD[^>]*>"));
    const QStringList celdas = filas[0].mid(5).split(celda).mid(1);
    ASSERT_EQ(celdas.size(), cols);
    EXPECT_TRUE(filas[0].contains("<TD style=\"mso-number-format:'\\@'\" sdnum=\"1033;0;@\">A1<TD>")) << filas[0].toStdString();
    EXPECT_EQ(celdas[1], "A1");
    EXPECT_EQ(celdas[2], "Yerba");
    // A3 has no value for the first list: an empty cell.
    EXPECT_EQ(filas[2].mid(5).split(celda).mid(1).value(Col("L1 - Lista 1")), "&nbsp");
    EXPECT_EQ(lineas.mid(primeraFila + 3, 3), QStringList({"</TABLE>", "</BODY>", "</HTML>"}));
    // The operator's current cell stays where it was.
    EXPECT_EQ(Grilla().Row(), filaAntes);
    EXPECT_EQ(Grilla().Col(), columnaAntes);
}

TEST_F(Borrador, SalePricesOpenForTheLinesArticle)
{
    FrmBorradorPrecios& f = Abre();
    QStringList abiertos;
    AperturasPlanilla::Aperturas a;
    a.preciosVenta = [&](const QString& codigo) { abiertos << codigo; };
    AperturasPlanilla::Instala(a);
    ModGlobal::gParametroAdicional = "Borrador";
    f.OptProveedor->setChecked(true);
    ASSERT_EQ(Claves(), QStringList({"PRV-1"}));
    Grilla().setRow(1);
    QTest::keyClick(&Grilla(), Qt::Key_Return);
    EXPECT_EQ(abiertos, QStringList({"A1"}));
    EXPECT_TRUE(Articulos::gBorrador);

    AperturasPlanilla::Instala({});
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    f.CmdPreciosVenta_Click();
    EXPECT_TRUE(TestOperator().messages().value(0).contains("Precios de Venta"));
}

TEST_F(Borrador, SheetOpensTheInstalledWindowLoaded)
{
    InstalaBorrador();
    const auto crea = AperturasPlanilla::Instaladas().borrador;
    ASSERT_TRUE(crea);
    std::unique_ptr<QWidget> w(crea());
    auto* f = qobject_cast<FrmBorradorPrecios*>(w.get());
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->isVisible());
    // A title of its own, not the draft sheet's.
    EXPECT_EQ(f->windowTitle(), QString::fromUtf8("Revisión del Borrador de Precios"));
    EXPECT_EQ(f->KxDbGrid1->MsFlexGrid->TextMatrix(1, 1).trimmed(), "A1");
}

// A review grid of the tests' own: captions in row 0, the selection from Row to RowSel.
class GrillaFija : public GrillaRevision {
public:
    QVector<QStringList> celdas;
    int fila = 1, filaSel = 1;
    int Rows() const override { return int(celdas.size()); }
    int Cols() const override { return celdas.isEmpty() ? 0 : int(celdas[0].size()); }
    int Row() const override { return fila; }
    int RowSel() const override { return filaSel; }
    void SetRow(int r) override { fila = filaSel = r; }
    QString TextMatrix(int r, int c) const override { return celdas.value(r).value(c); }
};

TEST_F(Borrador, ApplyWithoutKeyColumnWritesNothingAndReloads)
{
    BorradorPrecios b;
    GrillaFija g;
    g.celdas = {{"", "DESCRIPCION"}, {"1", "Yerba"}};
    TestOperator().answerMsgBox(MsgBoxResult::Yes).answerMsgBox(MsgBoxResult::OK);
    EXPECT_TRUE(b.Aplicar(g));
    EXPECT_EQ(TestOperator().messages().value(1),
              "No se encontro en la grilla la columna del articulo (IDARTICULO, EAN o CODIGOPROVEEDOR).\r\n"
              "Vuelva a cargar el borrador con 'Cargar' y aplique de nuevo.");
    EXPECT_EQ(db.count("V_MA_PRECIOS_BORRADOR"), 6);
}

TEST_F(Borrador, UnresolvedLinesListTheFirstTenAndTheEmptyKeys)
{
    BorradorPrecios b;
    GrillaFija g;
    g.celdas << QStringList{"", "EAN"} << QStringList{"1", ""};
    for (int i = 2; i <= 12; ++i) g.celdas << QStringList{QString::number(i), QString("X%1").arg(i)};
    g.fila = 1;
    g.filaSel = 12;
    TestOperator().answerMsgBox(MsgBoxResult::Yes).answerMsgBox(MsgBoxResult::OK);
    EXPECT_TRUE(b.Aplicar(g));
    const QString m = TestOperator().messages().value(1);
    EXPECT_TRUE(m.startsWith("12 renglon(es) NO se aplicaron porque no se encontro el articulo por codigo de barras (EAN):"
                             "\r\n  - (renglon 1, sin codigo de barras)\r\n  - X2\r\n"))
        << m.toStdString();
    EXPECT_TRUE(m.contains("\r\n  - X10\r\n  ...\r\n\r\nSiguen en el borrador."));
    EXPECT_FALSE(m.contains("X11"));
    EXPECT_EQ(g.Row(), 12);
    EXPECT_EQ(db.count("V_MA_PRECIOS_BORRADOR", "TIPOLISTA = 'M'"), 0);
}

TEST_F(Borrador, RebuildGroupsLabelsWhateverTheCaseAndCutsDescriptions)
{
    db.exec("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, CODIGOBARRA) VALUES ('A4', '" + QString(60, 'd') +
            "', '7790004')");
    db.exec("INSERT INTO V_MA_PRECIOS_BORRADOR (IDARTICULO, TIPOLISTA, IDLISTA, NOMBRE, USUARIO, PRECIO1) VALUES "
            "('A4', 'V', 'L1', 'Lista 1', 'DORA', 10), ('A4', 'V', 'l1', 'LISTA 1', 'DORA', 20)");
    BorradorPrecios b;
    b.GeneraBorradorAuxiliar("DORA");
    EXPECT_EQ(b.ListasBorrador, QStringList({"", "L1 - Lista 1"}));
    EXPECT_EQ(db.scalar("SELECT LENGTH(DESCRIPCION) || '|' || GRUPOLISTA1 || '|' || GRUPOLISTA1ANT FROM AUX_BORRADOR_PRECIOS "
                        "WHERE USUARIO = 'ANA'")
                  .toString(),
              "50|20|0");
    // Another operator's review is left alone.
    db.exec("INSERT INTO AUX_BORRADOR_PRECIOS (USUARIO, IDARTICULO) VALUES ('BETO', 'A1')");
    b.GeneraBorradorAuxiliar("NADIE");
    EXPECT_EQ(db.count("AUX_BORRADOR_PRECIOS", "USUARIO = 'ANA'"), 0);
    EXPECT_EQ(db.count("AUX_BORRADOR_PRECIOS", "USUARIO = 'BETO'"), 1);
    EXPECT_EQ(b.ListasBorrador, QStringList({""}));
}

// Supplier price, freight and insurance are the master row's classes 1 to 3, whichever row of the
// article the rebuild meets first; a sale list's classes never stand under them.
TEST_F(Borrador, CostColumnsComeFromTheMasterRowOnly)
{
    db.exec("INSERT INTO V_MA_PRECIOS_BORRADOR (IDARTICULO, TIPOLISTA, IDLISTA, NOMBRE, USUARIO, COSTO, PRECIO1, PRECIO2, "
            "PRECIO3) VALUES ('A2', 'B', '', 'Lista Base', 'BETO', 40, 33, 44, 55)");
    FrmBorradorPrecios& f = Abre();
    EligeUsuario("Todos");
    ASSERT_EQ(f.cboUsuarios->currentText(), "Todos");
    const struct {
        const char* articulo;
        const char* proveedor; // "" for an empty cell
        const char* flete;
        const char* seguro;
    } casos[] = {
        {"A1", "", "", ""},         // only sale lists and a group staged
        {"A2", "33", "44", "55"},   // a list's row first, the master row after it
        {"A3", "130", "140", "0"},  // the master row alone
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.articulo);
        const int r = Fila(c.articulo);
        ASSERT_GT(r, 0);
        const std::pair<const char*, const char*> celdas[] = {
            {"PRECIO_PROVEEDOR", c.proveedor}, {"PRECIO_FLETE", c.flete}, {"PRECIO_SEGURO", c.seguro}};
        for (const auto& [columna, esperado] : celdas) {
            const QString texto = Grilla().TextMatrix(r, Col(columna)).trimmed();
            if (QString(esperado).isEmpty()) {
                EXPECT_TRUE(texto.isEmpty()) << columna << " " << texto.toStdString();
                continue;
            }
            Currency leido;
            ASSERT_TRUE(ModFormato::LeeImporte(texto, leido)) << columna << " " << texto.toStdString();
            EXPECT_EQ(leido, Currency::fromInt(QString(esperado).toInt())) << columna;
        }
    }
}

// The row numbers keep to their own strip: the first column starts where the numbers end, before
// and after the operator scrolls down a review of three-figure line numbers.
TEST_F(Borrador, RowNumbersLeaveTheFirstColumnWholeAfterScrolling)
{
    db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 150) "
            "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, COSTO) SELECT printf('M%04d', i), 'Masivo', i FROM n");
    db.exec("INSERT INTO V_MA_PRECIOS_BORRADOR (IDARTICULO, TIPOLISTA, IDLISTA, NOMBRE, USUARIO, COSTO, PRECIO1) "
            "SELECT IDARTICULO, 'V', 'L1', 'Lista 1', 'ANA', COSTO, COSTO * 3 FROM V_MA_ARTICULOS WHERE IDARTICULO LIKE 'M%'");
    FrmBorradorPrecios& f = Abre();
    f.resize(1000, 600);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    KxFlexGrid& g = Grilla();
    ASSERT_GT(g.Rows(), 150);
    const auto revisa = [&](const char* cuando) {
        SCOPED_TRACE(cuando);
        QCoreApplication::processEvents();
        QHeaderView* numeros = g.verticalHeader();
        EXPECT_LE(numeros->geometry().right(), g.viewport()->geometry().left() - 1);
        EXPECT_EQ(g.horizontalHeader()->geometry().left(), g.viewport()->geometry().left());
        // What the numbers need fits in their strip.
        const QString mayor = QString::number(g.Rows() - 1);
        EXPECT_GE(numeros->width(), numeros->fontMetrics().horizontalAdvance(mayor));
    };
    revisa("loaded");
    g.setColWidth(0, g.ColWidth(0) * 2);
    revisa("widened");
    g.setFocus();
    g.setRow(1);
    g.setCol(1);
    for (int i = 0; i < 60; ++i) QTest::keyClick(&g, Qt::Key_PageDown);
    revisa("scrolled down");
    QTest::keyClick(&g, Qt::Key_End, Qt::ControlModifier);
    revisa("at the end");
    for (int i = 0; i < 14; ++i) QTest::keyClick(&g, Qt::Key_Right);
    revisa("right");
    for (int i = 0; i < 14; ++i) QTest::keyClick(&g, Qt::Key_Left);
    revisa("back left");
}

TEST_F(Borrador, DeleteOfAnUnknownBarcodeDeletesNothingSilently)
{
    FrmBorradorPrecios& f = Abre();
    f.OptEAN->setChecked(true);
    db.exec("UPDATE V_MA_ARTICULOS SET CODIGOBARRA = NULL WHERE IDARTICULO = 'A1'");
    Selecciona(1, 1);
    TestOperator().answerMsgBox(MsgBoxResult::Yes);
    f.cmdBorrar_Click();
    EXPECT_EQ(TestOperator().messages().size(), 1);
    EXPECT_EQ(db.count("V_MA_PRECIOS_BORRADOR"), 6);
}

TEST_F(Borrador, EscapeSavesTheWindowsValuesAndHidesIt)
{
    FrmBorradorPrecios& f = Abre();
    f.show();
    f.OptEAN->setChecked(true);
    f.TxtOmitir->setText("15");
    f.Form_KeyDown(Qt::Key_Escape, 0);
    EXPECT_FALSE(f.isVisible());
    ventana.reset();
    FrmBorradorPrecios& g = Abre();
    EXPECT_TRUE(g.OptEAN->isChecked());
    EXPECT_EQ(g.TxtOmitir->text(), "15");
    EXPECT_EQ(Claves(), QStringList({"7790001"}));

    // A template command without a template name only says so.
    g.CboPlantilla->setEditText("");
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    g.AplicarPlantilla("Nueva");
    EXPECT_EQ(TestOperator().messages().value(0), "Debe seleccionar una plantilla");
    EXPECT_EQ(TestOperator().titles().value(0), "Aviso al Operador");
}

TEST_F(Borrador, SecondUserStagingTheSameListTakesTheRowOver)
{
    for (const QString& usuario : {QString("ANA"), QString("BETO")}) {
        RecordsetPtr rs = AbreFilaLista("A3", "L3");
        ASSERT_TRUE(rs);
        rs->setField("Nombre", "Lista 3");
        rs->setField("Precio1", usuario == "ANA" ? 130 : 125);
        rs->setField("Usuario", usuario);
        rs->update();
        ModGlobal::gDB().CierraRecordset(rs);
    }
    EXPECT_EQ(db.scalar("SELECT COUNT(*) || '|' || MAX(PRECIO1) || '|' || MAX(USUARIO) FROM V_MA_PRECIOS_BORRADOR WHERE "
                        "IDARTICULO = 'A3' AND TIPOLISTA = 'V'")
                  .toString(),
              "1|125|BETO");
    EXPECT_EQ(CondicionFilaLista("A'3", "L3"), "IDARTICULO = 'A''3' AND TIPOLISTA = 'V' AND IDLISTA = 'L3'");
}

// Many lines go in pieces of a transaction each, a statement for many rows: every list row takes
// its staged prices here and at the point of sale, the applied rows leave the draft, and the run's
// record counts every line.
TEST_F(Borrador, AnApplyOfManyLinesLandsEveryRowHereAndAtThePointOfSale)
{
    const QString arts = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30) "
                         "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, COSTO) SELECT printf('M%04d', i), 'Masivo', i FROM n";
    const QString precios = "INSERT INTO V_MA_PRECIOS (IDLISTA, NOMBRE, IDARTICULO, TIPOLISTA, COSTO, PRECIO1, PRECIO9, DESDETRIGGER) "
                            "SELECT 'L1', 'Lista 1', IDARTICULO, 'V', COSTO, COSTO * 2, 5, 1 FROM V_MA_ARTICULOS WHERE IDARTICULO LIKE 'M%'";
    const QString draft = "INSERT INTO V_MA_PRECIOS_BORRADOR (IDARTICULO, TIPOLISTA, IDLISTA, NOMBRE, USUARIO, COSTO, PRECIO1, PRECIO9, "
                          "UTILIDAD) SELECT IDARTICULO, 'V', 'L1', 'Lista 1', 'ANA', COSTO, COSTO * 3, 6, 200 FROM V_MA_ARTICULOS "
                          "WHERE IDARTICULO LIKE 'M%'";
    for (const QString& base : {principal, tpv}) {
        Exec(base, arts);
        Exec(base, precios);
        Exec(base, draft);
    }
    FrmBorradorPrecios& f = Abre();
    f.Estado.RenglonesPorTramo = 12;
    ASSERT_EQ(Fila("M0030") - Fila("M0001"), 29);
    Selecciona(Fila("M0001"), Fila("M0030"));
    TestOperator().answerMsgBox(MsgBoxResult::Yes);
    f.cmdAplicar_Click();
    EXPECT_EQ(TestOperator().messages().size(), 1);
    for (const QString& base : {principal, tpv}) {
        SCOPED_TRACE(base.toStdString());
        EXPECT_EQ(Valor(base, "SELECT COUNT(*) FROM V_MA_PRECIOS WHERE IDARTICULO LIKE 'M%' AND PRECIO1 = COSTO * 3 AND PRECIO9 = 6 "
                              "AND UTILIDAD = 200 AND USUARIO = 'ANA' AND DESDETRIGGER = 0")
                      .toInt(),
                  30);
        EXPECT_EQ(Borradores(base, "IDARTICULO LIKE 'M%'"), 0);
        EXPECT_EQ(Borradores(base, "IDARTICULO = 'A1'"), 2);
    }
    EXPECT_EQ(db.scalar("SELECT ALCANZADOS FROM AUX_CORRIDAS WHERE PROCESO = 'BORRADOR' ORDER BY ID DESC").toInt(), 30);
}

// The banner of an apply of many lines is drawn where it is time to draw the window, and the lines
// after it wait for the next time: once a drawing went past the interval between two (here the
// first one), every later line drew it again, a repaint of the window each, until the next piece.
TEST_F(Borrador, AnApplysBannerIsDrawnWhenItIsTimeNotAtEveryLine)
{
    TreintaEnElBorrador();
    FrmBorradorPrecios& f = Abre();
    f.Estado.RenglonesPorTramo = 12;
    int dibujos = 0;
    const auto dibuja = f.Estado.Cartel;
    f.Estado.Cartel = [&](const QString& t) {
        if (!t.isEmpty() && dibujos++ == 0) std::this_thread::sleep_for(std::chrono::milliseconds(60));
        dibuja(t);
    };
    Selecciona(Fila("M0001"), Fila("M0030"));
    TestOperator().answerMsgBox(MsgBoxResult::Yes);
    f.cmdAplicar_Click();
    f.Estado.Cartel = dibuja;
    EXPECT_EQ(TestOperator().messages().size(), 1);
    EXPECT_EQ(Borradores(principal, "IDARTICULO LIKE 'M%'"), 0);
    // The first line of each of the three pieces, and the one after the first drawing at most.
    EXPECT_LE(dibujos, 4);
}

// An apply cut short after its first piece, started again over the same lines: the operator is
// asked first, before anything is written, and finishing it (the default) applies the lines it
// lacked, here and at the point of sale; the cut run is closed and the new one finished.
// Its lines recorded in one transaction, or a part at a time (here a part for each piece of them),
// each part committed before the next: cut, it stands recorded whole either way.
class BorradorCortado : public Borrador, public ::testing::WithParamInterface<bool> {
protected:
    void TearDown() override
    {
        CorridaRegistrada::SetMsPorParte(-1);
        Borrador::TearDown();
    }
};

TEST_P(BorradorCortado, AnApplyCutShortIsFinishedOverTheLinesItLacked)
{
    CorridaRegistrada::SetMsPorParte(GetParam() ? 0 : -1);
    TreintaEnElBorrador();
    EXPECT_EXIT(
        {
            CorridaRegistrada::SetMsPorParte(GetParam() ? 0 : -1);
            CortaTrasElPrimerTramo();
        },
        ::testing::ExitedWithCode(9), "");
    ASSERT_EQ(db.count("AUX_CORRIDAS", "FIN IS NULL AND CERRADA IS NULL AND ALCANZADOS = 12 AND TOTAL = 30"), 1);
    ASSERT_EQ(db.count("AUX_CORRIDAS_ALCANCE", "ALCANZADO = 0"), 18);
    ASSERT_EQ(db.count("AUX_CORRIDAS_ALCANCE", "ALCANZADO = 1"), 12);
    ASSERT_EQ(Borradores(principal, "IDARTICULO LIKE 'M%'"), 18);

    // The review shows the lines still staged: none of them was applied already.
    FrmBorradorPrecios& f = Abre();
    f.Estado.RenglonesPorTramo = 12;
    ASSERT_EQ(Fila("M0030") - Fila("M0013"), 17);
    Selecciona(Fila("M0013"), Fila("M0030"));
    TestOperator().answerMsgBox(MsgBoxResult::Yes);
    TestOperator().expectMsgBox("no termino: alcanzo 12 de 30 articulos", MsgBoxResult::Yes);
    f.cmdAplicar_Click();
    ASSERT_EQ(TestOperator().messages().size(), 2);
    const QString m = TestOperator().messages()[1];
    EXPECT_TRUE(m.contains("Si: se aplica solo a los 18 articulos que le faltan")) << m.toStdString();
    EXPECT_TRUE(m.contains("No: se inicia de nuevo, y 0 articulos que ya alcanzo se aplicarian por segunda vez")) << m.toStdString();
    TreintaAplicados();
    EXPECT_EQ(db.count("AUX_CORRIDAS", "FIN IS NULL AND CERRADA IS NOT NULL"), 1);
    EXPECT_EQ(db.count("AUX_CORRIDAS", "FIN IS NOT NULL AND ALCANZADOS = 18 AND TOTAL = 18"), 1);
    EXPECT_EQ(db.count("AUX_CORRIDAS_ALCANCE"), 0);
}

INSTANTIATE_TEST_SUITE_P(Borrador, BorradorCortado, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "EnPartes" : "DeUnaVez"; });

// A run its process left while recording its lines (let go by nobody, its beat left) holds no
// list and is neither offered to finish nor told: the next apply runs whole and lets it go with
// the lines it had recorded.
TEST_F(Borrador, AnApplyLeftWhileRecordingItsLinesIsNeitherOfferedNorToldAndIsLetGo)
{
    TreintaEnElBorrador();
    ModGlobal::gDB().EjecutaConsultaSQL(
        "INSERT INTO AUX_CORRIDAS (PROCESO, TOTAL, ALCANZADOS, INICIO, PC, USUARIO, AVISADO, INSTANCIA, CLAVE, LATIDO, "
        "DEFINICION, CERRADA) VALUES ('BORRADOR', 30, 0, GETDATE(), ?, 'ANA', 0, ?, '*', GETDATE(), 'BORRADOR|*', GETDATE())",
        {ExtSistema().NombreEquipo(), QUuid::createUuid().toString(QUuid::Id128)});
    const QString dejada = Valor(principal, "SELECT MAX(ID) FROM AUX_CORRIDAS").toString();
    db.exec("INSERT INTO AUX_CORRIDAS_ALCANCE (CORRIDA, IDARTICULO, ALCANZADO) SELECT " + dejada +
            ", IDARTICULO, 0 FROM V_MA_ARTICULOS WHERE IDARTICULO BETWEEN 'M0001' AND 'M0012'");
    EXPECT_TRUE(CorridaRegistrada::Inconclusas().isEmpty());
    EXPECT_TRUE(CorridaRegistrada::EnCurso("*").isEmpty());

    FrmBorradorPrecios& f = Abre();
    Selecciona(Fila("M0001"), Fila("M0030"));
    TestOperator().answerMsgBox(MsgBoxResult::Yes);
    f.cmdAplicar_Click();
    EXPECT_EQ(TestOperator().messages().size(), 1);
    TreintaAplicados();
    EXPECT_EQ(db.count("AUX_CORRIDAS", "ID = " + dejada + " AND FIN IS NULL AND LATIDO IS NULL"), 1);
    EXPECT_EQ(db.count("AUX_CORRIDAS", "FIN IS NOT NULL AND ALCANZADOS = 30"), 1);
    EXPECT_EQ(db.count("AUX_CORRIDAS_ALCANCE"), 0);
}

// An apply whose record another station closed while it waited (found gone and taken over there)
// applies no piece more, and says so with nothing held.
TEST_F(Borrador, AnApplyWhoseRecordAnotherStationTookOverWritesNothingMore)
{
    TreintaEnElBorrador();
    FrmBorradorPrecios& f = Abre();
    f.Estado.RenglonesPorTramo = 12;
    Selecciona(Fila("M0001"), Fila("M0030"));
    bool cerrada = false;
    ModGruposEmp::Diario::SetEsperaTrasConfirmar(true); // each batch's delivery before the next batch
    ModGruposEmp::SetAlConfirmar([&](const QString&, bool confirmado) {
        if (confirmado && !cerrada) {
            cerrada = true;
            db.exec("UPDATE AUX_CORRIDAS SET CERRADA = '2026-12-19T10:00:00', SIGUE = 99");
        }
    });
    TestOperator().answerMsgBox(MsgBoxResult::Yes);
    TestOperator().expectMsgBox("Otra estacion retomo esta aplicacion del borrador");
    f.cmdAplicar_Click();
    ModGruposEmp::SetAlConfirmar({});
    EXPECT_EQ(TestOperator().messages().size(), 2);
    EXPECT_EQ(db.count("V_MA_PRECIOS", "IDARTICULO LIKE 'M%' AND PRECIO1 = COSTO * 3"), 12) << "the first piece alone";
    EXPECT_EQ(Borradores(principal, "IDARTICULO LIKE 'M%'"), 18);
}

// A piece of the apply is journalled for the points of sale in its own transaction, as one entry
// for each target holding every change of the piece (list rows, then the applied rows' deletions),
// which the point of sale takes once it is sent.
TEST_F(Borrador, APieceOfTheApplyIsOneJournalEntryForThePointOfSale)
{
    for (const QString& base : {principal, tpv}) {
        Exec(base, "INSERT INTO V_MA_PRECIOS (IDLISTA, NOMBRE, IDARTICULO, TIPOLISTA, PRECIO1) VALUES ('L2', 'Lista 2', 'A2', 'V', 80)");
        Exec(base, "INSERT INTO V_MA_PRECIOS_BORRADOR (IDARTICULO, TIPOLISTA, IDLISTA, NOMBRE, USUARIO, PRECIO1) VALUES "
                   "('A2', 'V', 'L2', 'Lista 2', 'BETO', 75)");
    }
    FrmBorradorPrecios& f = Abre();
    EligeUsuario("Todos");
    Selecciona(Fila("A2"), Fila("A2"));
    ModGruposEmp::Diario::SetEnvioTrasConfirmar(false);
    TestOperator().answerMsgBox(MsgBoxResult::Yes);
    f.cmdAplicar_Click();
    ModGruposEmp::Diario::SetEnvioTrasConfirmar(true);
    // A2's two list rows and their deletions, then the purge of the outside rows.
    EXPECT_EQ(db.scalar("SELECT GROUP_CONCAT(DESTINO || ':' || CAMBIOS, ' ') FROM AUX_REPLICACION").toString().toStdString(),
              "TPV|1:4 TPV|1:1");
    EXPECT_EQ(Valor(tpv, "SELECT PRECIO1 FROM V_MA_PRECIOS WHERE IDARTICULO = 'A2' AND IDLISTA = 'L2'").toDouble(), 80.0);
    ModGruposEmp::EnviaPendientes();
    EXPECT_EQ(Valor(tpv, "SELECT PRECIO1 FROM V_MA_PRECIOS WHERE IDARTICULO = 'A2' AND IDLISTA = 'L2'").toDouble(), 75.0);
    EXPECT_EQ(Borradores(tpv, "IDARTICULO = 'A2'"), 0);
}

TEST_F(Borrador, NumericCodeKeepsItsStoredFormThroughTheApply)
{
    const QString siete = QString(24, ' ') + "7";
    db.exec("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION) VALUES ('" + siete + "', 'Te')");
    db.exec("INSERT INTO V_MA_PRECIOS (IDLISTA, IDARTICULO, TIPOLISTA, PRECIO1) VALUES ('L3', '" + siete + "', 'V', 10)");
    db.exec("INSERT INTO V_MA_PRECIOS_BORRADOR (IDARTICULO, TIPOLISTA, IDLISTA, NOMBRE, USUARIO, PRECIO1) VALUES ('" + siete +
            "', 'V', 'L3', 'Lista 3', 'ANA', 12)");
    FrmBorradorPrecios& f = Abre();
    ASSERT_EQ(Claves(), QStringList({"7", "A1"}));
    Selecciona(Fila("7"), Fila("7"));
    TestOperator().answerMsgBox(MsgBoxResult::Yes);
    f.cmdAplicar_Click();
    EXPECT_EQ(db.scalar("SELECT PRECIO1 FROM V_MA_PRECIOS WHERE IDARTICULO = '" + siete + "'").toDouble(), 12.0);
    EXPECT_EQ(db.count("V_MA_PRECIOS_BORRADOR", "IDARTICULO = '" + siete + "'"), 0);
    EXPECT_EQ(Claves(), QStringList({"A1"}));
}

// Numeric list codes are stored right-aligned ("   4"): a list row and a group row of such lists
// land in the lists, here and at the point of sale, and leave the draft.
TEST_F(Borrador, NumericListCodesKeepTheirStoredFormThroughTheApply)
{
    db.exec("INSERT INTO V_MA_PRECIOSCAB (IDLISTA, NOMBRE, TIPOLISTA, GRUPO) VALUES ('   4', 'Cuatro', 'V', NULL), "
            "('   5', 'Cinco', 'V', 'NUM'), ('   6', 'Seis', 'V', 'NUM')");
    for (const QString& base : {principal, tpv})
        Exec(base, "INSERT INTO V_MA_PRECIOS (IDLISTA, NOMBRE, IDARTICULO, TIPOLISTA, PRECIO1) VALUES ('   4', 'Cuatro', 'A3', 'V', "
                   "10), ('   5', 'Cinco', 'A3', 'V', 10), ('   6', 'Seis', 'A3', 'V', 10)");
    for (const QString& base : {principal, tpv})
        Exec(base, "INSERT INTO V_MA_PRECIOS_BORRADOR (IDARTICULO, TIPOLISTA, IDLISTA, NOMBRE, USUARIO, PRECIO1) VALUES "
                   "('A3', 'V', '   4', 'Cuatro', 'ANA', 44), ('A3', 'G', '', 'NUM', 'ANA', 55)");
    FrmBorradorPrecios& f = Abre();
    EligeUsuario("Todos");
    Selecciona(Fila("A3"), Fila("A3"));
    TestOperator().answerMsgBox(MsgBoxResult::Yes);
    f.cmdAplicar_Click();
    EXPECT_EQ(TestOperator().messages().size(), 1) << TestOperator().messages().join(" | ").toStdString();
    for (const QString& base : {principal, tpv}) {
        EXPECT_EQ(Valor(base, "SELECT PRECIO1 FROM V_MA_PRECIOS WHERE IDARTICULO = 'A3' AND IDLISTA = '   4'").toDouble(), 44.0)
            << base.toStdString();
        EXPECT_EQ(Valor(base, "SELECT PRECIO1 FROM V_MA_PRECIOS WHERE IDARTICULO = 'A3' AND IDLISTA = '   5'").toDouble(), 55.0)
            << base.toStdString();
        EXPECT_EQ(Valor(base, "SELECT PRECIO1 FROM V_MA_PRECIOS WHERE IDARTICULO = 'A3' AND IDLISTA = '   6'").toDouble(), 55.0)
            << base.toStdString();
        EXPECT_EQ(Borradores(base, "IDARTICULO = 'A3'"), 0) << base.toStdString();
    }
}

TEST_F(Borrador, RefusedDeleteOfAnAppliedRowAnsweredAbortEndsTheRun)
{
    db.exec("CREATE TRIGGER T_NO_BORRA BEFORE DELETE ON V_MA_PRECIOS_BORRADOR WHEN OLD.IDARTICULO = 'A2' "
            "BEGIN SELECT RAISE(ABORT, 'borrado rechazado'); END");
    FrmBorradorPrecios& f = Abre();
    EligeUsuario("Todos");
    const long leidas = f.KxDbGrid1->FilasLeidas();
    Selecciona(Fila("A2"), Fila("A3"));
    TestOperator().answerMsgBox(MsgBoxResult::Yes).answerMsgBox(MsgBoxResult::Abort);
    f.cmdAplicar_Click();
    ASSERT_EQ(TestOperator().messages().size(), 2);
    EXPECT_TRUE(TestOperator().messages()[1].contains("borrado rechazado"));
    // A2's row and its deletion are one transaction: its list row is as it was and the row stays
    // staged, here and at the point of sale. The run stopped there: A3 untouched, "M" not purged, no reload.
    EXPECT_EQ(db.scalar("SELECT PRECIO1 FROM V_MA_PRECIOS WHERE IDARTICULO = 'A2' AND IDLISTA = 'L1'").toDouble(), 80.0);
    EXPECT_EQ(Valor(tpv, "SELECT PRECIO1 FROM V_MA_PRECIOS WHERE IDARTICULO = 'A2' AND IDLISTA = 'L1'").toDouble(), 80.0);
    EXPECT_EQ(db.count("V_MA_PRECIOS_BORRADOR", "IDARTICULO = 'A2'"), 1);
    EXPECT_EQ(Borradores(tpv, "IDARTICULO = 'A2'"), 1);
    EXPECT_FALSE(ModGlobal::gDB().gCnn->inTransaction());
    EXPECT_EQ(db.count("V_MA_PRECIOS_BORRADOR", "IDARTICULO = 'A3'"), 1);
    EXPECT_EQ(db.count("V_MA_PRECIOS_BORRADOR", "TIPOLISTA = 'M'"), 1);
    EXPECT_EQ(f.KxDbGrid1->FilasLeidas(), leidas);
    EXPECT_FALSE(f.FrmCartel->isVisible());
    EXPECT_TRUE(f.cmdAplicar->isEnabled());
}

// The same refusal asked about with nothing of the apply held: another station writes while the
// box is up (it takes the cause away), and Retry applies the row and deletes it, here and at the
// point of sale; the run goes on to the next line.
TEST_F(Borrador, ARefusedDeleteIsAskedAboutWithTheDatabaseFreeAndRetryAppliesTheRow)
{
    db.exec("CREATE TABLE BLOQUEO (X INTEGER)");
    db.exec("INSERT INTO BLOQUEO VALUES (1)");
    db.exec("CREATE TRIGGER T_NO_BORRA BEFORE DELETE ON V_MA_PRECIOS_BORRADOR WHEN OLD.IDARTICULO = 'A2' AND EXISTS "
            "(SELECT 1 FROM BLOQUEO) BEGIN SELECT RAISE(ABORT, 'borrado rechazado'); END");
    FrmBorradorPrecios& f = Abre();
    EligeUsuario("Todos");
    Selecciona(Fila("A2"), Fila("A3"));
    TestOperator().answerMsgBox(MsgBoxResult::Yes).expectMsgBox("borrado rechazado", MsgBoxResult::Retry, [&] {
        EXPECT_EQ(db.count("V_MA_PRECIOS_BORRADOR", "IDARTICULO = 'A2'"), 1) << "nothing of the row stands while the box is up";
        QString error;
        EXPECT_TRUE(TestDb::OtraEstacionEscribe(db.path(), "DELETE FROM BLOQUEO", 500, &error)) << error.toStdString();
    });
    f.cmdAplicar_Click();
    EXPECT_EQ(TestOperator().messages().size(), 2);
    for (const QString& base : {principal, tpv}) {
        SCOPED_TRACE(base.toStdString());
        EXPECT_EQ(Valor(base, "SELECT PRECIO1 FROM V_MA_PRECIOS WHERE IDARTICULO = 'A2' AND IDLISTA = 'L1'").toDouble(), 70.0);
        EXPECT_EQ(Borradores(base, "IDARTICULO IN ('A2', 'A3')"), 0);
    }
    EXPECT_FALSE(ModGlobal::gDB().gCnn->inTransaction());
}

TEST_F(Borrador, TemplatesAreSavedAppliedAndDeletedByName)
{
    FrmBorradorPrecios& f = Abre();
    EXPECT_EQ(f.CboPlantilla->currentText(), "General");
    f.OptEAN->setChecked(true);
    f.TxtOmitir->setText("7");
    f.CboPlantilla->setEditText("Mia");
    f.AplicarPlantilla("Grabar");
    EXPECT_GE(f.CboPlantilla->findText("Mia"), 0);
    f.OptIdArticulo->setChecked(true);
    f.TxtOmitir->setText("0");
    f.CboPlantilla->setEditText("Mia");
    f.AplicarPlantilla("Aplicar");
    EXPECT_TRUE(f.OptEAN->isChecked());
    EXPECT_EQ(f.TxtOmitir->text(), "7");
    f.CboPlantilla->setEditText("Mia");
    TestOperator().answerMsgBox(MsgBoxResult::Yes);
    f.AplicarPlantilla("eliminar");
    EXPECT_EQ(TestOperator().messages().value(0), "Seguro desea borrar la plantilla Mia");
    EXPECT_LT(f.CboPlantilla->findText("Mia"), 0);
}

TEST_F(Borrador, SalePricesFindTheArticleByTheKeyColumnsCaptionWhereverItWasMoved)
{
    GrillaFija g;
    g.celdas = {{"", "DESCRIPCION", "COSTO", "CODIGOPROVEEDOR"}, {"1", "Yerba", "55", "PRV-2"}};
    g.fila = g.filaSel = 1;
    EXPECT_EQ(BorradorPrecios::ArticuloLineaActual(g, TipoClave::Proveedor), "A2");
    g.celdas = {{"", "DESCRIPCION", "IDARTICULO"}, {"1", "Cafe", "A3"}};
    EXPECT_EQ(BorradorPrecios::ArticuloLineaActual(g, TipoClave::Interno), "A3");
    // Without the key column nothing opens.
    EXPECT_EQ(BorradorPrecios::ArticuloLineaActual(g, TipoClave::Ean), "");
}

// The operator sorts the review by a list's column and applies that list away: the reload, whose
// statement no longer has the list, neither sorts by its title nor reports a database error; a click
// on a list's title, before the window is laid out or after, runs no statement; while the apply runs,
// the grid's own sort and page commands wait.
TEST_F(Borrador, SortedByAListThatTheApplyTakesAwayTheReviewReloadsCleanly)
{
    db.exec("INSERT INTO V_MA_PRECIOS_BORRADOR (IDARTICULO, TIPOLISTA, IDLISTA, NOMBRE, USUARIO, COSTO, PRECIO1) VALUES "
            "('A2', 'V', 'L3', 'Lista 3', 'ANA', 40, 95)");
    FrmBorradorPrecios& f = Abre();
    ASSERT_EQ(Claves(), QStringList({"A1", "A2"}));
    const int lista1 = Col("L1 - Lista 1");
    ASSERT_GT(lista1, 0);
    ASSERT_GT(Col("L3 - Lista 3"), 0);
    QHeaderView* titulos = Grilla().horizontalHeader();
    const auto clicTitulo = [&](int c) {
        const int seccion = c - Grilla().Modelo()->HeaderCols();
        QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {},
                          QPoint(titulos->sectionViewportPosition(seccion) + 4, titulos->height() / 2));
    };
    const auto sinMensajes = [] { return TestOperator().messages().join(" | ").toStdString(); };
    clicTitulo(lista1);
    EXPECT_TRUE(TestOperator().messages().isEmpty()) << sinMensajes();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    clicTitulo(lista1);
    EXPECT_TRUE(TestOperator().messages().isEmpty()) << sinMensajes();
    EXPECT_EQ(Claves(), QStringList({"A1", "A2"}));

    // Sorted by list 1: its column, from the cell the operator clicked.
    const int a1 = Fila("A1");
    QTest::mouseClick(Grilla().viewport(), Qt::LeftButton, {}, Grilla().RectCelda(a1, lista1).center() - Grilla().viewport()->pos());
    ASSERT_EQ(Grilla().Col(), lista1);
    QTest::mouseClick(f.KxDbGrid1->ImgOrdenDesc, Qt::LeftButton);
    EXPECT_TRUE(f.KxDbGrid1->UltimaSentenciaPagina.contains("GRUPOLISTA")) << f.KxDbGrid1->UltimaSentenciaPagina.toStdString();
    EXPECT_EQ(f.KxDbGrid1->OrdenSent(), 2);
    EXPECT_TRUE(TestOperator().messages().isEmpty()) << sinMensajes();

    // A1's line alone applied; the grid's sort and page commands tried meanwhile do nothing.
    const int fila = Fila("A1");
    QTest::mouseClick(Grilla().viewport(), Qt::LeftButton, {}, Grilla().RectCelda(fila, lista1).center() - Grilla().viewport()->pos());
    int intentos = 0;
    f.Estado.ProcesaEventos = [&] {
        ++intentos;
        QTest::mouseClick(f.KxDbGrid1->ImgOrdenAsc, Qt::LeftButton);
        QTest::keyClick(&Grilla(), Qt::Key_PageDown);
        QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {}, QPoint(4, titulos->height() / 2));
        QCoreApplication::processEvents();
    };
    TestOperator().answerMsgBox(MsgBoxResult::Yes);
    QTest::mouseClick(f.cmdAplicar, Qt::LeftButton);
    EXPECT_GT(intentos, 0);
    ASSERT_EQ(TestOperator().messages().size(), 1) << sinMensajes();
    EXPECT_TRUE(TestOperator().messages()[0].startsWith("Atención, hay solo un registro seleccionado"));
    EXPECT_EQ(Borradores(principal, "IDARTICULO = 'A1'"), 0);

    // The reload: A2 and its list 3 only, in the statement's own order; every command works again.
    EXPECT_EQ(Claves(), QStringList({"A2"}));
    EXPECT_EQ(Col("L1 - Lista 1"), 0);
    EXPECT_GT(Col("L3 - Lista 3"), 0);
    EXPECT_EQ(f.KxDbGrid1->OrdenSent(), 0);
    EXPECT_FALSE(f.KxDbGrid1->UltimaSentenciaPagina.contains("Lista 1")) << f.KxDbGrid1->UltimaSentenciaPagina.toStdString();
    EXPECT_TRUE(f.cmdAplicar->isEnabled());
    EXPECT_TRUE(f.KxDbGrid1->ImgOrdenAsc->isEnabled());
    QTest::mouseClick(f.CmdCargar, Qt::LeftButton);
    EXPECT_EQ(Claves(), QStringList({"A2"}));
    EXPECT_EQ(TestOperator().messages().size(), 1) << sinMensajes();
}

// ---- the piece straight from the draft table --------------------------------------------------------

// The statements of the main connection that write a piece straight from the draft table.
struct Directos {
    explicit Directos(sqlite3* db) : m_db(db) { sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &Traza, this); }
    ~Directos() { sqlite3_trace_v2(m_db, 0, nullptr, nullptr); }
    static int Traza(unsigned, void* yo, void*, void* x)
    {
        if (QByteArray(static_cast<const char*>(x)).startsWith("UPDATE V_MA_PRECIOS SET COSTO = v.TV_COSTO"))
            ++static_cast<Directos*>(yo)->n;
        return 0;
    }
    sqlite3* m_db;
    int n = 0;
};

sqlite3* Principal() { return static_cast<SqliteProvider&>(*ModGlobal::gDB().gCnn).handle(); }

// Each list row's written columns, their stored type and value, in code order.
QString Escrito(const std::function<QVariant(const QString&)>& valor, const QString& donde)
{
    QStringList columnas{"COSTO"};
    for (int k = 1; k <= 10; ++k) columnas << QString("PRECIO%1").arg(k);
    columnas << "CantidadOf2" << "CantidadOf3" << "UTILIDAD" << "FHOFERTADESDE" << "FHOFERTAHASTA" << "DESDETRIGGER" << "USUARIO";
    QStringList partes;
    for (const QString& c : columnas) partes << QString("'%1=' || typeof(%1) || ':' || quote(%1)").arg(c);
    return valor("SELECT group_concat(x, ' | ') FROM (SELECT IDARTICULO || ' ' || IDLISTA || ' ' || " + partes.join(" || ' ' || ") +
                 " AS x FROM V_MA_PRECIOS WHERE " + donde + " ORDER BY IDARTICULO, IDLISTA)")
        .toString();
}

// Draft rows that the straight road must leave to the old one (more than four decimals, a real a
// hair off its four-decimal value, text amounts, a user with trailing blanks, an offer date with a
// time, an amount past 10^11, written or only read) beside plain rows at the edges of what it takes
// (Null amounts, whole numbers stored as integers and as reals, four decimals, negative, just under
// 10^11, an amount it only reads with more decimals, a code with a quote, a backslash and an
// accented letter). Applied one piece per line (each plain row
// straight from the draft) and all in one piece (which holds the others, so every row goes the
// old way), every written column of every list row holds the same stored type and value, here and
// at the point of sale, and the draft keeps none of them.
TEST_F(Borrador, EveryRowLandsAlikeStraightFromTheDraftOrTheOldWay)
{
    struct Caso {
        const char* articulo;
        // COSTO, PRECIO1, PRECIO2, PRECIO9, CANTIDADOF2, UTILIDAD, USUARIO, FHOFERTADESDE, DTO1 (read, not written)
        const char* valores;
        bool llano;
    };
    const Caso casos[] = {
        {"T01", "NULL, NULL, NULL, NULL, NULL, NULL, 'ANA', NULL, NULL", true},
        {"T02", "100, 250.0, -7.25, 3, 2, 30, 'BETO', NULL, 5", true},
        {"T03", "12.3456, 0.1, 99999999999.9999, 0.0001, 1.5, 33.3333, 'Ñandú', NULL, 99999999999", true},
        {"T04", "1.23456, 10.00005, 5, 5, 5, 33.333333, 'ANA', NULL, 0", false},
        {"T05", "'12,5', 'x', 5, 5, 5, 40, 'ANA', NULL, 0", false},
        {"T06", "10, 20, 30, 4, 5, 40, 'CARLA  ', NULL, 0", false},
        {"T07", "10, 20, 30, 4, 5, 40, 'ANA', '2026-03-01T15:30:00', 0", false},
        {"T08", "150000000000, 20, 30, 4, 5, 40, 'ANA', NULL, 0", false},
        {"T09", "10, 20, 0.30000000000000004, 4, 5, 40, 'ANA', NULL, 0", false},
        {"T10", "10, 20, 30, -0.00005, 5, 40, 'ANA', NULL, 0", false},
        {"T11", "10, 20, 30, -0.0005, 5, -12345678901.2345, 'ANA', NULL, -2.5", true},
        {"T12", "10, 20, 30, 4, 5, 40, 'ANA', NULL, 150000000000", false},
        {"T13", "10, 20, 30, 4, 5, 40, 'ANA', NULL, 0.123456", true},
        {"T14'Ñ\\", "10, 20, 30, 4, 5, 40, 'ANA', NULL, 0", true},
    };
    int llanos = 0;
    for (const Caso& c : casos) llanos += c.llano ? 1 : 0;
    auto prepara = [&] {
        for (const QString& base : {principal, tpv}) {
            Exec(base, "DELETE FROM V_MA_PRECIOS WHERE IDARTICULO LIKE 'T%'");
            Exec(base, "DELETE FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO LIKE 'T%'");
            for (const Caso& c : casos) {
                const QString a = "'" + QString::fromUtf8(c.articulo).replace("'", "''") + "'";
                Exec(base, "INSERT OR IGNORE INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION) VALUES (" + a + ", 'Caso')");
                Exec(base, "INSERT INTO V_MA_PRECIOS (IDLISTA, NOMBRE, IDARTICULO, TIPOLISTA, COSTO, PRECIO1, PRECIO9, DESDETRIGGER, "
                           "FHOFERTADESDE, USUARIO) VALUES ('L1', 'Lista 1', " + a + ", 'V', 1, 1, 1, 1, '2025-01-01T00:00:00', 'X')");
                Exec(base, "INSERT INTO V_MA_PRECIOS_BORRADOR (IDARTICULO, TIPOLISTA, IDLISTA, NOMBRE, COSTO, PRECIO1, PRECIO2, "
                           "PRECIO9, CANTIDADOF2, UTILIDAD, USUARIO, FHOFERTADESDE, DTO1) VALUES (" + a + ", 'V', 'L1', 'Lista 1', " +
                               QString::fromUtf8(c.valores) + ")");
            }
        }
    };
    // One apply of every case's line, `porTramo` lines a piece: what each base holds then.
    auto aplica = [&](int porTramo, int directos) {
        prepara();
        FrmBorradorPrecios& f = Abre();
        EligeUsuario("Todos");
        f.Estado.RenglonesPorTramo = porTramo;
        Selecciona(Fila("T01"), Fila(QString::fromUtf8("T14'Ñ\\")));
        EXPECT_EQ(Fila(QString::fromUtf8("T14'Ñ\\")) - Fila("T01"), 13);
        Directos traza(Principal());
        TestOperator().answerMsgBox(MsgBoxResult::Yes);
        f.cmdAplicar_Click();
        EXPECT_EQ(traza.n, directos);
        EXPECT_EQ(TestOperator().messages().size(), 1) << TestOperator().messages().join(" | ").toStdString();
        TestOperator().clear();
        QStringList quedan;
        for (const QString& base : {principal, tpv})
            quedan << QString::number(Borradores(base, "IDARTICULO LIKE 'T%'"));
        EXPECT_EQ(quedan.join(' '), "0 0");
        return std::make_pair(Escrito([&](const QString& q) { return Valor(principal, q); }, "IDARTICULO LIKE 'T%'"),
                              Escrito([&](const QString& q) { return Valor(tpv, q); }, "IDARTICULO LIKE 'T%'"));
    };
    const auto porFila = aplica(1, llanos);
    const auto entero = aplica(1000, 0);
    EXPECT_EQ(porFila.first.toStdString(), entero.first.toStdString());
    EXPECT_EQ(porFila.second.toStdString(), entero.second.toStdString());
    EXPECT_EQ(porFila.first.toStdString(), porFila.second.toStdString());
    // The plain rows' values as the draft held them, a Null as 0, with their article's cost.
    EXPECT_TRUE(porFila.first.contains("T01 L1 COSTO=real:0.0 PRECIO1=real:0.0")) << porFila.first.toStdString();
    EXPECT_TRUE(porFila.first.contains("PRECIO2=real:99999999999.9999")) << porFila.first.toStdString();
    EXPECT_TRUE(porFila.first.contains("FHOFERTADESDE=null:NULL FHOFERTAHASTA=null:NULL DESDETRIGGER=integer:0 USUARIO=text:'BETO'"))
        << porFila.first.toStdString();
}

// A line whose list row the main database no longer holds (the list went after the line was
// staged), applied beside a line that goes the old way, in a piece of its own and in one piece with
// it: that row is written nowhere, the point of sale's own row stays as it was, and the line leaves
// the draft; the other line lands here and at the point of sale.
TEST_F(Borrador, ALineWhoseListRowTheMainDatabaseLacksIsWrittenNowhere)
{
    for (const int porTramo : {1, 1000}) {
        SCOPED_TRACE(porTramo);
        for (const QString& base : {principal, tpv}) {
            Exec(base, "DELETE FROM V_MA_PRECIOS WHERE IDARTICULO LIKE 'T%'");
            Exec(base, "DELETE FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO LIKE 'T%'");
            for (const QString a : {"T01", "T02"}) {
                Exec(base, "INSERT OR IGNORE INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION) VALUES ('" + a + "', 'Caso')");
                Exec(base, "INSERT INTO V_MA_PRECIOS (IDLISTA, NOMBRE, IDARTICULO, TIPOLISTA, COSTO, PRECIO1) VALUES ('L1', 'Lista 1', '" +
                               a + "', 'V', 1, 1)");
            }
            Exec(base, "INSERT INTO V_MA_PRECIOS_BORRADOR (IDARTICULO, TIPOLISTA, IDLISTA, NOMBRE, PRECIO1, USUARIO, FHOFERTADESDE) "
                       "VALUES ('T01', 'V', 'L1', 'Lista 1', 50, 'ANA', NULL), "
                       "('T02', 'V', 'L1', 'Lista 1', 60, 'ANA', '2026-03-01T15:30:00')");
        }
        Exec(principal, "DELETE FROM V_MA_PRECIOS WHERE IDARTICULO = 'T01'");
        FrmBorradorPrecios& f = Abre();
        EligeUsuario("Todos");
        f.Estado.RenglonesPorTramo = porTramo;
        Selecciona(Fila("T01"), Fila("T02"));
        TestOperator().answerMsgBox(MsgBoxResult::Yes);
        f.cmdAplicar_Click();
        EXPECT_EQ(TestOperator().messages().size(), 1) << TestOperator().messages().join(" | ").toStdString();
        TestOperator().clear();
        EXPECT_EQ(Borradores(principal, "IDARTICULO LIKE 'T%'"), 0);
        EXPECT_EQ(Borradores(tpv, "IDARTICULO LIKE 'T%'"), 0);
        EXPECT_EQ(Valor(principal, "SELECT COUNT(*) FROM V_MA_PRECIOS WHERE IDARTICULO = 'T01'").toInt(), 0);
        EXPECT_EQ(Valor(tpv, "SELECT PRECIO1 FROM V_MA_PRECIOS WHERE IDARTICULO = 'T01'").toDouble(), 1.0);
        EXPECT_EQ(Valor(principal, "SELECT PRECIO1 FROM V_MA_PRECIOS WHERE IDARTICULO = 'T02'").toDouble(), 60.0);
        EXPECT_EQ(Valor(tpv, "SELECT PRECIO1 FROM V_MA_PRECIOS WHERE IDARTICULO = 'T02'").toDouble(), 60.0);
    }
}

// Another station stages one of a piece's rows again and stages the article for another list,
// holding the write lock from before the piece's transaction until after it began: the piece
// reads its rows under the lock and lands what the draft holds then, both lists here and at the
// point of sale, for a piece that goes straight from the draft and for one that goes the old way
// (its row carries an offer date).
TEST_F(Borrador, RowsStagedAgainBeforeThePieceTookTheLockLandAsTheyStandThen)
{
    for (const bool llano : {true, false}) {
        SCOPED_TRACE(llano ? "straight" : "old way");
        for (const QString& base : {principal, tpv}) {
            Exec(base, "DELETE FROM V_MA_PRECIOS WHERE IDARTICULO = 'S1'");
            Exec(base, "INSERT OR IGNORE INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION) VALUES ('S1', 'Sal')");
            Exec(base, "INSERT INTO V_MA_PRECIOS (IDLISTA, NOMBRE, IDARTICULO, TIPOLISTA, PRECIO1) VALUES ('L1', 'Lista 1', 'S1', 'V', 1), "
                       "('L3', 'Lista 3', 'S1', 'V', 1)");
            Exec(base, QString("INSERT INTO V_MA_PRECIOS_BORRADOR (IDARTICULO, TIPOLISTA, IDLISTA, NOMBRE, USUARIO, PRECIO1, "
                               "FHOFERTADESDE) VALUES ('S1', 'V', 'L1', 'Lista 1', 'ANA', 10, %1)")
                           .arg(llano ? "NULL" : "'2026-05-01T00:00:00'"));
        }
        FrmBorradorPrecios& f = Abre();
        EligeUsuario("Todos");
        Selecciona(Fila("S1"), Fila("S1"));
        Directos traza(Principal());
        // The other station takes the lock once this one's run is recorded, before its piece, and
        // lets it go half a second later.
        std::promise<void> tomado;
        std::future<void> tomadoYa = tomado.get_future();
        std::thread otra;
        const auto cartel = f.Estado.Cartel;
        f.Estado.Cartel = [&](const QString& t) {
            cartel(t);
            if (otra.joinable() || !t.startsWith("Aplicando")) return;
            otra = std::thread([&] {
                SqliteProvider p;
                ConnectionParams params;
                params.database = db.path();
                p.open(params);
                p.executeNative("BEGIN IMMEDIATE; UPDATE V_MA_PRECIOS_BORRADOR SET PRECIO1 = 20, USUARIO = 'BETO' WHERE "
                                "IDARTICULO = 'S1' AND IDLISTA = 'L1'; INSERT INTO V_MA_PRECIOS_BORRADOR (IDARTICULO, TIPOLISTA, "
                                "IDLISTA, NOMBRE, USUARIO, PRECIO1) VALUES ('S1', 'V', 'L3', 'Lista 3', 'BETO', 30)");
                tomado.set_value();
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                p.executeNative("COMMIT");
                p.close();
            });
            tomadoYa.wait();
        };
        TestOperator().answerMsgBox(MsgBoxResult::Yes);
        f.cmdAplicar_Click();
        ASSERT_TRUE(otra.joinable());
        otra.join();
        EXPECT_EQ(traza.n, llano ? 1 : 0);
        EXPECT_EQ(TestOperator().messages().size(), 1) << TestOperator().messages().join(" | ").toStdString();
        TestOperator().clear();
        for (const QString& base : {principal, tpv}) {
            SCOPED_TRACE(base.toStdString());
            EXPECT_EQ(Valor(base, "SELECT group_concat(IDLISTA || '=' || PRECIO1 || ' ' || USUARIO, ', ') FROM (SELECT * FROM "
                                  "V_MA_PRECIOS WHERE IDARTICULO = 'S1' ORDER BY IDLISTA)")
                          .toString()
                          .toStdString(),
                      "L1=20.0 BETO, L3=30.0 BETO");
            EXPECT_EQ(Borradores(base, "IDARTICULO = 'S1'"), 0);
        }
        ventana.reset();
    }
}

// A piece that cannot go whole (A1's list row and its group's row name list L1 both) goes row by
// row; another station stages the list row again after the group's row landed: the list row lands
// as the draft holds it when its own transaction takes the lock, here and at the point of sale.
TEST_F(Borrador, ARowStagedAgainWhileTheRowsGoOneByOneLandsAsItStandsThen)
{
    FrmBorradorPrecios& f = Abre();
    EligeUsuario("Todos");
    Selecciona(Fila("A1"), Fila("A1"));
    int filas = 0;
    f.Estado.ProcesaEventos = [&] {
        if (++filas != 1) return;
        ASSERT_TRUE(TestDb::OtraEstacionEscribe(db.path(), "UPDATE V_MA_PRECIOS_BORRADOR SET PRECIO1 = 130, USUARIO = 'CARLA' "
                                                           "WHERE IDARTICULO = 'A1' AND TIPOLISTA = 'V' AND IDLISTA = 'L1'"));
    };
    TestOperator().answerMsgBox(MsgBoxResult::Yes);
    f.cmdAplicar_Click();
    ASSERT_GE(filas, 2);
    for (const QString& base : {principal, tpv}) {
        SCOPED_TRACE(base.toStdString());
        EXPECT_EQ(Valor(base, "SELECT group_concat(IDLISTA || '=' || PRECIO1 || ' ' || USUARIO, ', ') FROM (SELECT * FROM "
                              "V_MA_PRECIOS WHERE IDARTICULO = 'A1' ORDER BY IDLISTA)")
                      .toString()
                      .toStdString(),
                  "L1=130.0 CARLA, L2=120.0 BETO");
        EXPECT_EQ(Borradores(base, "IDARTICULO = 'A1'"), 0);
    }
}

// A run recorded a piece of its articles at a time records each article once: twice in a piece,
// in another letter case or with trailing blanks, or again in a later piece; each as the first
// line named it, a quote, a backslash and an accented letter kept.
TEST_F(Borrador, ARunRecordsEachOfItsArticlesOnceWhicheverPieceNamesIt)
{
    const QString raro = QString::fromUtf8("Q'\\Ñ");
    const QList<QStringList> piezas{{"X1", "x1 ", raro, "X2"}, {"X2", "X3", raro}, {"x3", "X4"}};
    CorridaRegistrada::Alcance a;
    a.definicion = "PRUEBA|*";
    a.lotes = [&piezas, k = 0](QStringList& p) mutable {
        if (k >= piezas.size()) return false;
        p = piezas[k++];
        return true;
    };
    CorridaRegistrada c("BORRADOR", QString(), QVariant(), 9, "*", &a);
    ASSERT_FALSE(c.Ocupada());
    EXPECT_EQ(c.Total(), 5);
    EXPECT_EQ(CorridaRegistrada::Faltantes(c.Id(), true).join('|').toStdString(),
              QStringList({raro, "X1", "X2", "X3", "X4"}).join('|').toStdString());
    c.Cuenta(QVariant(QStringLiteral("x2")));
    c.Cuenta(QVariant(raro));
    c.Guarda();
    EXPECT_EQ(CorridaRegistrada::Faltantes(c.Id(), true).join('|').toStdString(), "X1|X3|X4");
}

} // namespace

} // namespace test_borrador
