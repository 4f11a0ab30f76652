#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>

#include <memory>
#include <vector>

#include "AperturasPlanilla.h"
#include "BusquedaCodigo.h"
#include "CfgMasUsadas.h"
#include "ConexionesRemotas.h"
#include "DB_Dll.h"
#include "Dll_Display.h"
#include "ExportarDbGridExcel.h"
#include "ExtSistema.h"
#include "ExtUtil.h"
#include "articles/window/FormularioArticulo.h"
#include "FrmTarVelCFG.h"
#include "Frm_PlanillaEdt.h"
#include "KxDbGrid.h"
#include "KxFlexGrid.h"
#include "HojaLibreOffice.h"
#include "LeeLibroExcel.h"
#include "Lbf_CtrlDisplay.h"
#include "ModFormato.h"
#include "articles/window/ModAbrirArticulo.h"
#include "ModConfiguracion.h"
#include "ModGlobal.h"
#include "replication/ModGruposEmp.h"
#include "PlanillaComandos.h"
#include "ScriptedOperator.h"
#include "SqliteProvider.h"
#include "TestDb.h"
#include "UtilVek.h"
#include "Win1252.h"

namespace test_planilla_comandos {

using namespace PlanillaComandos;

namespace {


// ---- rules without a window ------------------------------------------------------------------------

TEST(ReglasComandos, PublishLineFileNamesAndFillers)
{
    EXPECT_EQ(LineaComandoPublicar("SRV", "VENTAS", "VENTAS", "VENTAS", "rivo@"),
              "@server=SRV; @dbname=VENTAS;@usuario=VENTAS; @Password=VENTAS; @ParametroAdicional=0 |ModoCatalogo; rivo@");
    struct Caso {
        const char *elegido, *archivo;
    };
    for (const Caso& c : {Caso{"C:\\datos\\lista", "C:\\datos\\lista.xls"}, Caso{"/tmp/lista.2024.txt", "/tmp/lista.xls"},
                          Caso{"/tmp/a.b/lista", "/tmp/a.b/lista.xls"}, Caso{"C:\\a.b\\lista.csv", "C:\\a.b\\lista.xls"},
                          Caso{"lista.xls", "lista.xls"}})
        EXPECT_EQ(NombreArchivoXls(c.elegido), c.archivo) << c.elegido;
    EXPECT_EQ(TextoCeldaHtml(0), "");
    EXPECT_EQ(TextoCeldaHtml(1), "&nbsp");
    EXPECT_EQ(TextoCeldaHtml(2), "&nbsp;&nbsp;");
    EXPECT_EQ(EscapaHtml("a<b & O'Neil \"x\">"), "a&lt;b &amp; O&#39;Neil &quot;x&quot;&gt;");
    for (const char* t : {"IdArticulo", " Código ", "Código de Barras", "CODIGOBARRADUN"})
        EXPECT_TRUE(EsColumnaCodigo(QString::fromUtf8(t))) << t;
    for (const char* t : {"ID", "Costo", "Descripción", "Tasa IVA", ""})
        EXPECT_FALSE(EsColumnaCodigo(QString::fromUtf8(t))) << t;
    EXPECT_EQ(CampoPrecioClase("3"), "precio3");
    EXPECT_EQ(CampoPrecioClase("9"), "precio1");
    EXPECT_EQ(CampoPrecioClase(" "), "precio1");
    EXPECT_EQ(ValorSeleccion({"3 - CODIGO", "15 - Lista", "7 - A - B"}), "3|15|7|");
    EXPECT_EQ(ValorSeleccion({}), "");
    // The code of a deletion is a value: an apostrophe cannot end the literal.
    EXPECT_EQ(SentenciasBorraArticulo("O'B").value(3), "DELETE FROM V_MA_ARTICULOS WHERE IDARTICULO = 'O''B'");
}

// ---- the sheet on a database -------------------------------------------------------------------------

// The article form's standard edition as the tests see it: records what it was opened with.
struct Aperturas {
    QStringList codigos;
    QVector<bool> precios, borrador;
    std::function<void()> mientras; // what the operator does while the form is open
};

class FichaDoble : public FormularioArticulo {
public:
    explicit FichaDoble(Aperturas& a) : m_a(a) {}
    void SetTextoCodigo(const QString& t) override { m_codigo = t; }
    QString TextoCodigo() const override { return m_codigo; }
    void OcultaChkLimpiar() override {}
    void SetCaption(const QString&) override {}
    QString Caption() const override { return QString(); }
    void MuestraModal() override
    {
        m_a.codigos << m_codigo;
        m_a.precios << pLlamadaPrecios;
        m_a.borrador << Articulos::gBorrador;
        if (m_a.mientras) m_a.mientras();
    }
    void MuestraSinEsperar() override {}

private:
    Aperturas& m_a;
    QString m_codigo;
};

class ComandosDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        Limpia();
        qputenv("TARVEL_PROGRAM_DIR", programa.path().toUtf8());
        gExtUtil().setArchivoErrores(programa.filePath("KXERR.LOG"));
        ExtSistema::SetShellHook([this](const ExtSistema::ShellRequest& r) {
            pedidos.push_back(r);
            return true;
        });
        RegistroFormularios::InstalaFabrica(RegistroFormularios::Edicion::Estandar,
                                            [this] { return std::make_unique<FichaDoble>(fichas); });
        DB_Dll& m = ModGlobal::gDB();
        m.gServidor = "#SQLITE";
        m.gDBName = db.path();
        m.gUsuario = "prueba";
        m.gUserPassWord = "secreto";
        m.OpenServerADODB(false, 3, QString(), false, false);
        ASSERT_TRUE(m.gOpenFlag);
        m.gEsAdmin = true;
        ModGlobal::gUsuarioSistema = "ANA";
        Fixture();
    }
    void TearDown() override
    {
        EXPECT_TRUE(TestOperator().allAnswersUsed());
        AperturasPlanilla::Instala({});
        RegistroFormularios::LiberaFormulario(RegistroFormularios::Edicion::Estandar);
        RegistroFormularios::InstalaFabrica(RegistroFormularios::Edicion::Estandar, {});
        ExtSistema::SetShellHook({});
        qunsetenv("TARVEL_PROGRAM_DIR");
        Limpia();
    }
    // Another station writes while a question is on screen: it must get the lock at once.
    void OtraEstacion(const QString& sql)
    {
        QString error;
        EXPECT_TRUE(TestDb::OtraEstacionEscribe(db.path(), sql, 500, &error)) << error.toStdString();
    }
    static void Limpia()
    {
        LiberaDisplay();
        ModGruposEmp::ResetModGruposEmp();
        ConexionesRemotas::ResetConexionesRemotas();
        Articulos::ResetArticulos();
        ModGlobal::ResetSessionGlobals();
        ModConfiguracion::ResetModConfiguracion();
        ModCfgMasUsadas::ResetCfgMasUsadas();
        ResetExtUtil();
        TestOperator().clear();
    }
    void Config(const QString& clave, const QString& valor)
    {
        db.exec(QString("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', '%1', '%2')")
                    .arg(clave, QString(valor).replace("'", "''")));
    }
    // Articles A1, B'2 and C3, each with an equivalence, a draft row and a price row.
    void Fixture()
    {
        const QStringList clases = {"Lista", "Mayorista", "Minorista", "Oferta", "Distribuidor", "Web", "Compulsa", "Especial"};
        for (int k = 1; k <= 8; ++k) Config(QString("NOM_PCLASE%1").arg(k), clases[k - 1]);
        db.exec("INSERT INTO TA_USUARIOS (NOMBRE, PASSWORD, SISTEMA) VALUES ('ANA', '', 'zm400qt')");
        db.exec("INSERT INTO V_MA_PRECIOSCAB (IDLISTA, NOMBRE, TIPOLISTA) VALUES ('   1', 'GENERAL', 'V')");
        for (const Articulo& a : articulos) {
            const QString c = QString(a.codigo).replace("'", "''");
            db.exec(QString("INSERT INTO V_MA_ARTICULOS (ID, IDARTICULO, DESCRIPCION, IDTIPO, COSTO, PRECIO1, PRECIO3, "
                            "SUSPENDIDO) VALUES (%1, '%2', '%3', 'M1', %4, %5, %6, 0)")
                        .arg(a.id)
                        .arg(c, a.descripcion)
                        .arg(a.costo)
                        .arg(a.costo * 2)
                        .arg(a.costo * 3));
            db.exec("INSERT INTO S_TA_EQUIV (IdArticulo, IDUNIDAD, IDUNIDAD_EQUIV, Coeficiente) VALUES ('" + c + "', 'CAJA', 'UN', 12)");
            db.exec("INSERT INTO V_MA_PRECIOS_BORRADOR (IDARTICULO, IDLISTA) VALUES ('" + c + "', '   1')");
            if (a.id != 3)
                db.exec("INSERT INTO V_MA_PRECIOS (IDLISTA, IDARTICULO, TIPOLISTA, TIPO, DESCRIPCIONARTICULO, COSTO, PRECIO3) "
                        "VALUES ('   1', '" + c + "', 'V', 'M1', '" + QString(a.descripcion).replace("'", "''") + "', " +
                        QString::number(a.costo) + ", " + QString::number(a.costo * 4) + ")");
        }
    }
    std::unique_ptr<Frm_PlanillaEdt> Abre(const QString& modo = QString())
    {
        ModGlobal::gParametroAdicional = modo;
        auto f = std::make_unique<Frm_PlanillaEdt>();
        f->Form_Load();
        f->CmdCargar_Click();
        return f;
    }
    // Every table's rows of one article.
    int Filas(const QString& codigo)
    {
        const QString w = "IDARTICULO = '" + QString(codigo).replace("'", "''") + "'";
        return db.count("V_MA_ARTICULOS", w) + db.count("S_TA_EQUIV", w) + db.count("V_MA_PRECIOS_BORRADOR", w) +
               db.count("V_MA_PRECIOS", w);
    }
    static int FilaDe(Frm_PlanillaEdt& f, const QString& codigo)
    {
        const int c = f.ColId("IdArticulo");
        for (int r = 1; r < f.GrillaPlanilla->Rows(); ++r)
            if (f.GrillaPlanilla->TextMatrix(r, c).trimmed() == codigo) return r;
        return -1;
    }
    static void Marca(Frm_PlanillaEdt& f, int desde, int hasta)
    {
        f.GrillaPlanilla->setRow(desde);
        f.GrillaPlanilla->setRowSel(hasta);
    }
    // The operator drags the description before the code: column 1 no longer holds the codes.
    static void MueveColumnas(Frm_PlanillaEdt& f)
    {
        KxFlexGrid* g = f.GrillaPlanilla;
        for (int r = 0; r < g->Rows(); ++r) {
            const QString t = g->TextMatrix(r, 1);
            g->setTextMatrix(r, 1, g->TextMatrix(r, 2));
            g->setTextMatrix(r, 2, t);
        }
    }
    void Programa(const QString& nombre)
    {
        QFile f(programa.filePath(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }

    struct Articulo {
        int id;
        const char *codigo, *descripcion;
        int costo;
    };
    const std::vector<Articulo> articulos = {{1, "A1", "Arroz", 10}, {2, "B'2", "Bizcochos", 20}, {3, "C3", "Cafe", 30}};
    QTemporaryDir programa;
    TestDb db{"planilla.db"};
    std::vector<ExtSistema::ShellRequest> pedidos;
    Aperturas fichas;
};

// The first question counts the articles marked.
QString Primera(int n)
{
    return QString("Muy importante...\r\n") +
           (n == 1 ? QString("Esta opcion borra el articulo seleccionado") : QString("Esta opcion borra los %1 articulos seleccionados").arg(n)) +
           "\r\n-Esta seguro de Continuar...?";
}
// The last question names how many articles go, or the one article.
QString Ultima(int n) { return QString::fromUtf8("¿Está seguro de que desea borrar los %1 artículos seleccionados?").arg(n); }

TEST_F(ComandosDb, DeletesTheMarkedArticlesWithTheirRowsAndReplicates)
{
    // A point of sale holding the same article: the deletion reaches it after the commit.
    db.exec("INSERT INTO V_TA_TPV (CODIGO, Descripcion, Server, Dbname, Usuario) VALUES ('   1', 'Local', '#SQLITE', 'TPV1', 'u')");
    const QString ruta = QDir(db.dir()).filePath("TPV1.db");
    TestDb::BuildSchema(ruta);
    auto tpv = [&](const QString& sql) {
        ModGruposEmp::EsperaEnvio(); // what the sender was asked has landed
        SqliteProvider p;
        ConnectionParams params;
        params.database = ruta;
        p.open(params);
        QVariant v;
        if (sql.startsWith("SELECT")) {
            auto rs = p.queryNative(sql);
            v = rs && !rs->eof() ? rs->value(0) : QVariant();
        } else {
            p.executeNative(sql);
        }
        p.close();
        return v;
    };
    tpv("INSERT INTO V_MA_ARTICULOS (ID, IDARTICULO) VALUES (1, 'A1'), (2, 'B''2'), (3, 'C3')");
    auto f = Abre();
    ASSERT_EQ(FilaDe(*f, "A1"), 1);
    MueveColumnas(*f);
    Marca(*f, 1, 2);
    TestOperator().answerMsgBox(MsgBoxResult::Yes).answerMsgBox(MsgBoxResult::Yes);
    f->UtilVek1_click("borrar");

    EXPECT_EQ(TestOperator().messages(), QStringList({Primera(2), Ultima(2)}));
    EXPECT_EQ(TestOperator().titles(), QStringList({"Atención!", "Ultimo Aviso?"}));
    // Both open on "No"; what was deleted is told after.
    for (int i : {0, 1}) EXPECT_EQ(TestOperator().shown()[size_t(i)].style & 0x300, MsgBoxStyle::DefaultButton2);
    EXPECT_EQ(TestOperator().shown().back().kind, "notice");
    EXPECT_EQ(TestOperator().shown().back().text, QString::fromUtf8("Se borraron 2 artículos."));
    EXPECT_EQ(Filas("A1"), 0);
    EXPECT_EQ(Filas("B'2"), 0);
    EXPECT_EQ(Filas("C3"), 4 - 1); // its rows stay (it has no price row)
    EXPECT_EQ(db.count("V_MV_PRECIOSHIS"), 2);
    EXPECT_EQ(db.count("V_MV_PRECIOSHIS", "IDARTICULO = 'B''2' AND OBSERVACIONES = 'BAJA DESDE LA PLANILLA' AND IDUNIDAD = '' "
                                          "AND IDLISTA = '' AND MONEDA = '' AND COSTO = 0 AND PRECIO1 = 0 AND PRECIO8 = 0 "
                                          "AND USUARIO LIKE '%|%|ANA' AND FECHAHORA IS NOT NULL"),
              1);
    // The page shown was read again and the count lowered by the two: only the article left.
    EXPECT_EQ(FilaDe(*f, "A1"), -1);
    EXPECT_EQ(FilaDe(*f, "C3"), 1);
    EXPECT_EQ(f->GrillaPlanilla->Rows(), 2);
    EXPECT_EQ(f->KxDbGrid1->lblTotal->text().toStdString(), "1 artículos");
    EXPECT_EQ(tpv("SELECT GROUP_CONCAT(IDARTICULO) FROM V_MA_ARTICULOS").toString(), "C3");
}

TEST_F(ComandosDb, NoAtEitherQuestionDeletesNothing)
{
    auto f = Abre();
    Marca(*f, 1, 3);
    TestOperator().answerMsgBox(MsgBoxResult::No);
    f->UtilVek1_click("BORRAR");
    EXPECT_EQ(TestOperator().messages(), QStringList({Primera(3)}));
    TestOperator().clear();
    TestOperator().answerMsgBox(MsgBoxResult::Yes).answerMsgBox(MsgBoxResult::No);
    f->UtilVek1_click("BORRAR");
    EXPECT_EQ(TestOperator().messages(), QStringList({Primera(3), Ultima(3)}));
    for (const Articulo& a : articulos) EXPECT_EQ(Filas(a.codigo), a.id == 3 ? 3 : 4) << a.codigo;
    EXPECT_EQ(db.count("V_MV_PRECIOSHIS"), 0);
}

TEST_F(ComandosDb, UpwardRangeDeletesFromTheCurrentRowUp)
{
    auto f = Abre();
    Marca(*f, 3, 1);
    TestOperator().answerMsgBox(MsgBoxResult::Yes).answerMsgBox(MsgBoxResult::Yes);
    f->UtilVek1_click("BORRAR");
    EXPECT_EQ(db.count("V_MA_ARTICULOS"), 0);
    QStringList orden;
    for (int id = 1; id <= 3; ++id)
        orden << db.scalar(QString("SELECT IDARTICULO FROM V_MV_PRECIOSHIS WHERE ID = %1").arg(id)).toString();
    EXPECT_EQ(orden, QStringList({"C3", "B'2", "A1"}));
}

TEST_F(ComandosDb, RefusedDeletionLeavesTheArticleAsItWasAndSaysSo)
{
    // The database refuses to delete A1 (still used elsewhere).
    db.exec("CREATE TRIGGER EnUso BEFORE DELETE ON V_MA_ARTICULOS WHEN OLD.IDARTICULO = 'A1' "
            "BEGIN SELECT RAISE(ABORT, 'articulo en uso'); END");
    struct Caso {
        int respuesta;
        bool sigueConElOtro;
    };
    for (const Caso c : {Caso{MsgBoxResult::Abort, false}, Caso{MsgBoxResult::Ignore, true}}) {
        auto f = Abre();
        TestOperator().clear();
        Marca(*f, FilaDe(*f, "A1"), FilaDe(*f, "B'2"));
        // Another station writes while the refusal is on screen: nothing of the deletion holds it.
        TestOperator()
            .answerMsgBox(MsgBoxResult::Yes)
            .answerMsgBox(MsgBoxResult::Yes)
            .expectMsgBox("articulo en uso", c.respuesta,
                          [&] { OtraEstacion("UPDATE V_MA_ARTICULOS SET DESCRIPCION = DESCRIPCION WHERE IDARTICULO = 'A1'"); })
            .answerMsgBox(MsgBoxResult::OK);
        f->UtilVek1_click("BORRAR");
        EXPECT_TRUE(TestOperator().messages().value(2).contains("articulo en uso")) << TestOperator().messages().join("|").toStdString();
        EXPECT_TRUE(TestOperator().messages().value(3).startsWith("El articulo A1 no se borro"));
        EXPECT_EQ(Filas("A1"), 4) << c.respuesta;
        EXPECT_EQ(db.count("V_MV_PRECIOSHIS", "IDARTICULO = 'A1'"), 0);
        EXPECT_EQ(Filas("B'2"), c.sigueConElOtro ? 0 : 4) << c.respuesta;
        // The notice after names what went, and only that.
        const ScriptedOperator::Shown& ultimo = TestOperator().shown().back();
        if (c.sigueConElOtro)
            EXPECT_EQ(ultimo.text, QString::fromUtf8("Se borró el artículo B'2 - Bizcochos."));
        else
            EXPECT_NE(ultimo.kind, "notice");
    }
}

// Retry after a refusal deletes the article again from its start, in a transaction of its own:
// the refusal mended while the question was on screen, it goes whole.
TEST_F(ComandosDb, RetryAfterARefusedDeletionDeletesTheArticleWhole)
{
    db.exec("CREATE TRIGGER EnUso BEFORE DELETE ON V_MA_ARTICULOS WHEN OLD.IDARTICULO = 'A1' "
            "BEGIN SELECT RAISE(ABORT, 'articulo en uso'); END");
    auto f = Abre();
    TestOperator().clear();
    Marca(*f, FilaDe(*f, "A1"), FilaDe(*f, "A1"));
    TestOperator()
        .answerMsgBox(MsgBoxResult::Yes)
        .answerMsgBox(MsgBoxResult::Yes)
        .expectMsgBox("articulo en uso", MsgBoxResult::Retry, [&] { OtraEstacion("DROP TRIGGER EnUso"); });
    f->UtilVek1_click("BORRAR");
    EXPECT_EQ(Filas("A1"), 0);
    EXPECT_EQ(db.count("V_MV_PRECIOSHIS", "IDARTICULO = 'A1'"), 1);
    EXPECT_EQ(TestOperator().shown().back().kind, "notice");
}

TEST_F(ComandosDb, DraftModeNeitherDeletesNorStartsTheEditor)
{
    Programa("Artorn");
    auto f = Abre("BORRADOR");
    Marca(*f, 1, 1);
    int tecla = 121;
    f->Form_KeyDown(tecla, 0);
    f->UtilVek1_click("BORRAR");
    tecla = 114;
    f->Form_KeyDown(tecla, 0);
    EXPECT_TRUE(TestOperator().shown().empty());
    EXPECT_TRUE(pedidos.empty());
    EXPECT_EQ(Filas("A1"), 4);
    // F11 is not available (its button is hidden); F12 opens the prices, on the draft.
    QTest::keyClick(f->GrillaPlanilla, Qt::Key_F11);
    EXPECT_TRUE(fichas.codigos.isEmpty());
    QTest::keyClick(f->GrillaPlanilla, Qt::Key_F12);
    ASSERT_EQ(fichas.codigos, QStringList({"A1"}));
    EXPECT_TRUE(fichas.precios.value(0));
    EXPECT_TRUE(fichas.borrador.value(0));
}

// Every opening reads the style file as it stands: created under another case, renamed and
// changed between two windows, each window (its own style and its bar's theme) takes what is there now.
TEST_F(ComandosDb, EachOpeningTakesTheStyleFileAsItStands)
{
    const QString seccion =
        ExtSistema().UsuarioEquipo().toUpper() + '_' + ModGlobal::gDB().gDBName.toUpper() + QStringLiteral("Styles");
    struct Paso {
        const char* archivo; // null: no file
        int estilo;
        int esperado, barra;
    };
    const Paso pasos[] = {
        {nullptr, 0, 4, 5},        // none: the default style
        {"zm400QT.ini", 1, 1, 2},  // created under another case
        {"ZM400qt.INI", 3, 3, 4},  // renamed and changed
        {"ZM400qt.INI", 0, 0, 1},  // changed again
    };
    QString anterior;
    for (const Paso& p : pasos) {
        if (!anterior.isEmpty()) { ASSERT_TRUE(QFile::remove(programa.filePath(anterior))); }
        anterior = p.archivo ? QString::fromLatin1(p.archivo) : QString();
        if (p.archivo) {
            QFile f(programa.filePath(anterior));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(Win1252::Encode("[" + seccion + "]\r\nStyles=" + QString::number(p.estilo) + "\r\n"));
        }
        const auto f = Abre();
        EXPECT_EQ(f->property("EstiloAplicado").toInt(), p.esperado) << (p.archivo ? p.archivo : "no file");
        EXPECT_EQ(f->UtilVek1->Estilo(), p.barra) << (p.archivo ? p.archivo : "no file");
    }
}

TEST_F(ComandosDb, AFormClosedForGoodDoesNotComeBack)
{
    auto f = Abre();
    f->GrillaPlanilla->setRow(FilaDe(*f, "A1"));
    // Keys typed in the form while it is open; F11 from a filter field goes on to its parents.
    QWidget forma;
    fichas.mientras = [&] {
        QTest::keyClick(&forma, Qt::Key_A);
        QTest::keyClick(&forma, Qt::Key_Escape);
    };
    QTest::keyClick(f->TxtFields[0], Qt::Key_F11);
    EXPECT_EQ(fichas.codigos, QStringList({"A1"}));
    QTest::keyClick(f->TxtFields[7], Qt::Key_F12);
    EXPECT_EQ(fichas.codigos, QStringList({"A1", "A1"}));
    EXPECT_TRUE(TestOperator().shown().empty());
}

// Cancelled at its print preview, the grid's export asks for no file and writes none.
TEST_F(ComandosDb, TheGridsExportCancelledAtThePreviewWritesNothing)
{
    auto f = Abre();
    TestOperator().expectPreview(false);
    QToolBar* barra = f->KxDbGrid1->Toolbar1;
    QTest::mouseClick(barra->widgetForAction(f->KxDbGrid1->Boton("Excel")), Qt::LeftButton);
    ASSERT_EQ(TestOperator().shown().size(), 1u) << TestOperator().messages().join("|").toStdString();
    EXPECT_EQ(TestOperator().shown()[0].kind, "preview");
    EXPECT_TRUE(QDir(programa.path()).entryList({"*.xlsx"}, QDir::Files).isEmpty());
}

// The grid's "Exportar a Excel", clicked as the operator does: a print preview of the page first, then
// the file, with codes and barcodes as text (a leading 0 kept) and every amount a number (a zero tax
// too), and a line that says where the file went.
TEST_F(ComandosDb, TheGridsExportPreviewsAndWritesCodesAsTextAndAmountsAsNumbers)
{
    db.exec("UPDATE V_MA_ARTICULOS SET CODIGOBARRA = '0779123456789', IMPUESTOS = 0 WHERE IDARTICULO = 'A1'");
    auto f = Abre();
    const QString archivo = programa.filePath("hoja.xlsx");
    TestOperator().expectPreview().answerSaveFile(archivo);
    QToolBar* barra = f->KxDbGrid1->Toolbar1;
    QTest::mouseClick(barra->widgetForAction(f->KxDbGrid1->Boton("Excel")), Qt::LeftButton);
    ASSERT_EQ(TestOperator().shown().size(), 3u) << TestOperator().messages().join("|").toStdString();
    EXPECT_EQ(TestOperator().shown()[0].kind, "preview");
    EXPECT_EQ(TestOperator().shown()[1].kind, "save");
    EXPECT_EQ(TestOperator().shown()[2].kind, "notice");
    EXPECT_EQ(TestOperator().shown()[2].text, "Planilla exportada a " + archivo);
    // The preview holds the page's rows.
    const QString pdf = programa.filePath("vista.pdf");
    {
        QFile v(pdf);
        ASSERT_TRUE(v.open(QIODevice::WriteOnly));
        v.write(TestOperator().lastPreviewPdf());
    }
    QProcess texto;
    texto.start("pdftotext", {pdf, "-"});
    ASSERT_TRUE(texto.waitForFinished(20000));
    const QString enVista = QString::fromUtf8(texto.readAllStandardOutput());
    EXPECT_TRUE(enVista.contains("Bizcochos")) << enVista.left(400).toStdString();
    EXPECT_TRUE(enVista.contains("0779123456789"));

    LibroLeido libro;
    ASSERT_TRUE(LeeLibroExcel(archivo, libro));
    const LibroExcel::Hoja& h = libro.hoja;
    auto columna = [&](const char* titulo) {
        for (int c = 1; c <= h.Columnas; ++c)
            if (h.Texto(1, c).compare(QString::fromUtf8(titulo), Qt::CaseInsensitive) == 0) return c;
        ADD_FAILURE() << titulo;
        return 0;
    };
    int fila = 0;
    for (int r = 2; r <= h.Filas; ++r)
        if (h.Texto(r, columna("Descripción")) == "Arroz") fila = r;
    ASSERT_GT(fila, 0);
    const struct {
        const char* titulo;
        bool numero;
        const char* valor;
    } casos[] = {{"Código", false, "A1"}, {"Código de Barras", false, "0779123456789"}, {"Costo", true, "10"},
                 {"Impuestos", true, "0"}, {"Minorista", true, "30"}};
    for (const auto& c : casos) {
        const int k = columna(c.titulo);
        if (!k) continue;
        EXPECT_EQ(libro.numerica[fila][k], c.numero) << c.titulo;
        EXPECT_EQ(h.Texto(fila, k).toStdString(), c.valor) << c.titulo;
    }
    // The header row stays in view; each column is as wide as in the grid, and its numbers share one
    // format (whole rates beside rates with decimals, amounts beside round amounts).
    EXPECT_EQ(h.FilasFijas, 1);
    const KxFlexGrid* grilla = f->KxDbGrid1->MsFlexGrid;
    const QAbstractItemModel* modelo = grilla->model();
    int medidas = 0;
    for (int l = 0; l < modelo->columnCount(); ++l) {
        if (grilla->isColumnHidden(l) || grilla->columnWidth(l) <= 0) continue;
        const QString titulo = modelo->headerData(l, Qt::Horizontal).toString();
        const int k = columna(titulo.toUtf8().constData());
        if (!k) continue;
        ++medidas;
        EXPECT_NEAR(h.AnchoColumna.value(k), LibroExcel::AnchoEnCaracteres(grilla->columnWidth(l)), 0.2) << titulo.toStdString();
        QSet<QString> formatos;
        for (int r = 2; r <= h.Filas; ++r)
            if (libro.numerica[r][k]) formatos << h.Celdas[r][k].Formato;
        EXPECT_LE(formatos.size(), 1) << titulo.toStdString() << ": " << QStringList(formatos.values()).join(" | ").toStdString();
    }
    EXPECT_GT(medidas, 5);
}

// The workbook, opened in the desktop's spreadsheet under the operator's locale: each cell shows what
// the grid showed (a cost with all its decimals, the barcode with its leading zero) and holds it as
// a number or a text as the grid's column is.
TEST_F(ComandosDb, TheDesktopsSpreadsheetShowsTheGridsWorkbookAsTheGridShowsIt)
{
    db.exec("UPDATE V_MA_ARTICULOS SET CODIGOBARRA = '0779123456789', COSTO = 1.2345 WHERE IDARTICULO = 'A1'");
    auto f = Abre();
    const QString archivo = programa.filePath("hoja.xlsx");
    TestOperator().answerSaveFile(archivo);
    ASSERT_FALSE(ExportarDbGridExcel(static_cast<const QTableView*>(f->KxDbGrid1->MsFlexGrid), false).isEmpty());
    const KxFlexGrid* grilla = f->KxDbGrid1->MsFlexGrid;
    const QAbstractItemModel* modelo = grilla->model();
    int filaGrilla = -1;
    QMap<QString, int> columnasGrilla;
    for (int c = 0; c < modelo->columnCount(); ++c) columnasGrilla[modelo->headerData(c, Qt::Horizontal).toString()] = c;
    for (int r = 0; r < modelo->rowCount(); ++r)
        if (modelo->index(r, columnasGrilla.value("Código")).data().toString().trimmed() == "A1") filaGrilla = r;
    ASSERT_GE(filaGrilla, 0);
    QString error;
    const HojaLeida h = LeeConLibreOffice(archivo, &error);
    ASSERT_FALSE(h.isEmpty()) << error.toStdString();
    int fila = -1;
    for (int r = 1; r < h.size(); ++r)
        if (!h[r].isEmpty() && h[r][0].texto == "A1") fila = r;
    ASSERT_GT(fila, 0);
    int vistos = 0;
    for (int k = 0; k < h[0].size(); ++k) {
        const QString titulo = h[0][k].texto;
        const QString enGrilla = modelo->index(filaGrilla, columnasGrilla.value(titulo, -1)).data().toString().trimmed();
        const CeldaLeida c = h[fila].value(k);
        if (titulo == "Costo") {
            ++vistos;
            EXPECT_EQ(c.tipo, "float");
            EXPECT_EQ(c.valor, "1.2345");
            EXPECT_EQ(c.texto, enGrilla) << "all four decimals";
            EXPECT_EQ(enGrilla, ModFormato::FmtMoneda(Currency::fromString("1.2345"), 4));
        } else if (titulo == "Código de Barras") {
            ++vistos;
            EXPECT_EQ(c.tipo, "string");
            EXPECT_EQ(c.texto, "0779123456789");
        } else if (titulo == "Minorista" || titulo == "Impuestos") {
            ++vistos;
            EXPECT_EQ(c.tipo, "float") << titulo.toStdString();
            EXPECT_EQ(c.texto, enGrilla) << titulo.toStdString();
        }
    }
    EXPECT_EQ(vistos, 4);
}

// Siblings that are not installed: F3 and "Publicar Lista" each say so once, naming the program.
TEST_F(ComandosDb, SiblingsNotInstalledAreToldOnceByName)
{
    auto f = Abre();
    TestOperator().expectMsgBox(QString::fromUtf8("El programa Artorn (el editor de artículos) no está instalado en esta estación."));
    QTest::keyClick(f->GrillaPlanilla, Qt::Key_F3);
    TestOperator().expectMsgBox(QString::fromUtf8("El programa Zq_Sendor (el publicador de catálogos) no está instalado en esta estación."));
    QTest::mouseClick(f->CmdPublicar, Qt::LeftButton);
    EXPECT_EQ(TestOperator().messages().size(), 2) << TestOperator().messages().join("|").toStdString();
    for (const QString& m : TestOperator().messages()) {
        EXPECT_FALSE(m.contains(programa.path())) << m.toStdString();
        EXPECT_FALSE(m.contains("(53)")) << m.toStdString();
    }
    EXPECT_TRUE(pedidos.empty());
}

TEST_F(ComandosDb, EveryCommandKeyReachesItsHandler)
{
    Programa("Artorn");
    Programa("Zq_Sendor.exe");
    QStringList abiertos;
    int aumentos = 0;
    std::vector<QWidget*> borradores;
    AperturasPlanilla::Aperturas a;
    a.borrador = [&] {
        auto* w = new QWidget;
        borradores.push_back(w);
        return w;
    };
    a.aumento = [&](KxFlexGrid* grilla, QWidget*) { aumentos += grilla->Rows() - 1; };
    a.preciosVenta = [&](const QString& codigo) { abiertos << codigo; };
    AperturasPlanilla::Instala(a);
    auto f = Abre();
    KxFlexGrid* g = f->GrillaPlanilla;
    g->setRow(FilaDe(*f, "B'2"));

    // F11 and F12: the article form on the row's article, for the article and for its prices.
    QTest::keyClick(g, Qt::Key_F11);
    QTest::keyClick(g, Qt::Key_F12);
    EXPECT_EQ(fichas.codigos, QStringList({"B'2", "B'2"}));
    EXPECT_EQ(fichas.precios, QVector<bool>({false, true}));
    EXPECT_EQ(fichas.borrador, QVector<bool>({false, false}));
    EXPECT_TRUE(Articulos::gLlamadaInterna);
    // "[Enter] Precios de Venta".
    f->CmdPreciosVenta_Click();
    EXPECT_EQ(abiertos, QStringList({"B'2"}));
    EXPECT_EQ(Articulos::gCod, "B'2");

    // F3: the article master editor starts with the suite command line and BORRAR is enabled.
    f->UtilVek1->setBorrarEnabled(false);
    QTest::keyClick(g, Qt::Key_F3);
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_TRUE(pedidos[0].destino.endsWith("Artorn"));
    EXPECT_TRUE(pedidos[0].argumentos.value(0).contains("; @ParametroAdicional=@ParametroAdicional=; "));
    EXPECT_TRUE(f->UtilVek1->ItemEnabled("BORRAR"));
    // F10: the deletion asks first.
    TestOperator().answerMsgBox(MsgBoxResult::No);
    QTest::keyClick(g, Qt::Key_F10);
    EXPECT_EQ(TestOperator().messages(), QStringList({Primera(1)}));
    TestOperator().clear();

    // "Publicar Lista": the uploader with its own line, an argument list, no password.
    f->CmdPublicar->click();
    ASSERT_EQ(pedidos.size(), 2u);
    EXPECT_TRUE(pedidos[1].programa);
    EXPECT_TRUE(pedidos[1].destino.endsWith("Zq_Sendor.exe"));
    EXPECT_EQ(pedidos[1].argumentos, QStringList({"@server=#SQLITE; @dbname=" + db.path() + ";@usuario=prueba; @Password=" +
                                                  db.path() + "; @ParametroAdicional=0 |ModoCatalogo; rivo@"}));

    // The draft windows: one more each click; the increase, then its reminder.
    f->cmdVerBorrador->click();
    f->cmdVerBorrador->click();
    ASSERT_EQ(borradores.size(), 2u);
    EXPECT_TRUE(borradores[0]->isVisible() && borradores[1]->isVisible());
    for (QWidget* w : borradores) w->close();
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    f->cmdAumento->click();
    EXPECT_EQ(aumentos, 3);
    EXPECT_EQ(TestOperator().titles(), QStringList({"Aviso"}));
    TestOperator().clear();

    // Check boxes.
    f->chkMuestraStock->click();
    f->chkStockMinimo->click();
    EXPECT_FALSE(f->chkMuestraStock->isChecked());
    f->chkMuestraStock->click();
    EXPECT_FALSE(f->chkStockMinimo->isChecked());
    f->ChkAbajo->click();
    EXPECT_EQ(f->ChkAbajo->text(), QString::fromUtf8("ENTER avanza a &Próxima Fila"));
    f->ChkAbajo->click();
    EXPECT_EQ(f->ChkAbajo->text(), QString::fromUtf8("ENTER avanza a &Próxima Columna"));

    // Over the code search only F5 acts: the typed text goes to the filter field, then CONSULTAR.
    const int i = f->IndiceCampo("Deposito");
    f->TxtFields_GotFocus(i);
    f->BusquedaFiltros()->show();
    f->BusquedaCodigo1->TextoIngresado = "7";
    int tecla = 114;
    f->Form_KeyDown(tecla, 0);
    EXPECT_EQ(pedidos.size(), 2u);
    f->UtilVek1->setConsultaEnabled(true);
    tecla = 116;
    f->Form_KeyDown(tecla, 0);
    EXPECT_EQ(f->TxtFields[i]->text(), "7");
    EXPECT_TRUE(f->BusquedaCodigo1->isHidden()); // CONSULTAR hides the search

    // Esc on the grid is the grid's; elsewhere CANCELAR is disabled, and the sheet, the program's
    // window, is not closed by the key: its CERRAR does.
    QSignalSpy comandos(f->UtilVek1, &UtilVek::click);
    QTest::keyClick(g, Qt::Key_Escape);
    QTest::keyClick(f->TxtFields[0], Qt::Key_Escape);
    EXPECT_EQ(comandos.count(), 0);
    f->UtilVek1_click("CERRAR");
    EXPECT_TRUE(f->isHidden());
    EXPECT_TRUE(TestOperator().shown().empty());
}

TEST_F(ComandosDb, WindowsNotInstalledSaySo)
{
    auto f = Abre();
    TestOperator().answerMsgBox(MsgBoxResult::OK).answerMsgBox(MsgBoxResult::OK).answerMsgBox(MsgBoxResult::OK);
    f->cmdVerBorrador_Click();
    f->cmdAumento_Click();
    f->CmdPreciosVenta_Click();
    EXPECT_EQ(TestOperator().titles(), QStringList({"Atencion", "Atencion", "Atencion"}));
    // A row whose ID is not a number: the failed conversion goes to the error treatment.
    f->GrillaPlanilla->setTextMatrix(1, f->GrillaPlanilla->Cols() - 1, "x");
    f->GrillaPlanilla->setRow(1);
    TestOperator().clear();
    TestOperator().answerMsgBox(MsgBoxResult::Abort);
    f->CmdPreciosVenta_Click();
    EXPECT_EQ(TestOperator().shown().size(), 1u);
    // A disabled grid opens nothing.
    f->GrillaPlanilla->setEnabled(false);
    f->cmdArticulos_Click();
    f->cmdEditar_Click();
    EXPECT_TRUE(fichas.codigos.isEmpty());
}

TEST_F(ComandosDb, RowWithoutAnIdOpensByItsCodeOrNothing)
{
    QStringList abiertos;
    AperturasPlanilla::Aperturas a;
    a.preciosVenta = [&](const QString& codigo) { abiertos << codigo; };
    AperturasPlanilla::Instala(a);
    auto f = Abre();
    KxFlexGrid* g = f->GrillaPlanilla;
    const int fila = FilaDe(*f, "C3");
    g->setTextMatrix(fila, g->Cols() - 1, "0");
    g->setRow(fila);
    f->cmdArticulos_Click(); // by the code of the row
    f->cmdEditar_Click();    // the grid has its "ID" column: nothing opens
    f->CmdPreciosVenta_Click();
    EXPECT_EQ(fichas.codigos, QStringList({"C3"}));
    EXPECT_TRUE(abiertos.isEmpty());
    EXPECT_TRUE(TestOperator().shown().empty());
}

// ---- export ---------------------------------------------------------------------------------------------

TEST_F(ComandosDb, ExportWritesTheSheetAsAnEscapedHtmlTable)
{
    auto f = Abre();
    KxFlexGrid* g = f->GrillaPlanilla;
    // Two articles, three data columns and the key.
    g->setRows(3);
    g->setCols(5);
    const QStringList titulos = {"", "IdArticulo", " Costo ", "Descripcion", "ID"};
    const QStringList fila1 = {"", "A1", "10", "Té <verde> & O'Neil", "1"};
    const QStringList fila2 = {"", "B2", "  ", "Café", "2"};
    for (int c = 0; c < 5; ++c) {
        g->setTextMatrix(0, c, titulos[c]);
        g->setTextMatrix(1, c, fila1[c]);
        g->setTextMatrix(2, c, fila2[c]);
    }
    g->setRow(1);
    g->setCol(2);
    QTemporaryDir salida;
    QDir(salida.path()).mkdir("a.b");
    const QString esperado = salida.filePath("a.b/lista.xls");
    TestOperator().answerSaveFile(salida.filePath("a.b/lista.2024.txt")).answerMsgBox(MsgBoxResult::Yes);
    f->CmdExcel_Click();
    EXPECT_EQ(TestOperator().messages().value(0), "Se ha creado la planilla: " + esperado + "\r\n-Desea abrirla ahora?");
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].operacion, "open");
    EXPECT_EQ(pedidos[0].destino, esperado);
    // The operator's cell stays where it was.
    EXPECT_EQ(g->Row(), 1);
    EXPECT_EQ(g->Col(), 2);

    QFile file(esperado);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.contains("T\xe9 ")); // the workstation code page, not UTF-8, and named
    const QString texto = Win1252::Decode(bytes);
    QStringList lineas = texto.split("\r\n");
    ASSERT_EQ(lineas.takeLast(), "");
    ASSERT_EQ(lineas.size(), 13 + 5 + 2 + 3);
    EXPECT_EQ(lineas.mid(0, 5), QStringList({"<html>", "<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">",
                                             "", "</head>", ""}));
    EXPECT_EQ(lineas[7], "<H1 ALIGN = CENTER>" + f->windowTitle() + "</H1>");
    EXPECT_EQ(lineas[13], "<TH bgcolor = \"yellow\">" + TextoCeldaHtml(6) + TextoCeldaHtml(6));
    EXPECT_EQ(lineas[15], "<TH bgcolor = \"yellow\">" + TextoCeldaHtml(6) + "Costo" + TextoCeldaHtml(6));
    // No path of the station in the file; the code column's cells are text to both spreadsheets,
    // a number carries its value.
    EXPECT_EQ(lineas[5], "<body text=\"navy\">");
    EXPECT_FALSE(texto.contains(programa.path())) << texto.toStdString();
    const QString codigo = "<TD style=\"mso-number-format:'\\@'\" sdnum=\"1033;0;@\">";
    EXPECT_EQ(lineas[18], "<TR> <TD>&nbsp" + codigo + "A1<TD sdval=\"10\" sdnum=\"1033;0;0\">10<TD>T\u00e9 &lt;verde&gt; &amp; O&#39;Neil"
                          "<TD sdval=\"1\" sdnum=\"1033;0;0\">1");
    EXPECT_EQ(lineas[19], "<TR> <TD>&nbsp" + codigo + "B2<TD>&nbsp<TD>Caf\u00e9<TD sdval=\"2\" sdnum=\"1033;0;0\">2");
    EXPECT_EQ(lineas.mid(20), QStringList({"</TABLE>", "</BODY>", "</HTML>"}));

    // Read back as HTML: the table holds the sheet's titles and cells.
    QTextDocument doc;
    doc.setHtml(texto);
    QTextTable* tabla = nullptr;
    for (QTextBlock b = doc.begin(); b.isValid() && !tabla; b = b.next()) tabla = QTextCursor(b).currentTable();
    ASSERT_NE(tabla, nullptr);
    ASSERT_EQ(tabla->rows(), 3);
    ASSERT_EQ(tabla->columns(), 5);
    auto celda = [&](int r, int c) {
        QTextTableCell x = tabla->cellAt(r, c);
        QTextCursor cur = x.firstCursorPosition();
        cur.setPosition(x.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        return cur.selectedText().remove(QChar(0x00a0)).trimmed();
    };
    EXPECT_EQ(celda(0, 2), "Costo");
    EXPECT_EQ(celda(1, 1), "A1");
    EXPECT_EQ(celda(1, 3), "Té <verde> & O'Neil");
    EXPECT_EQ(celda(2, 3), "Café");
    EXPECT_EQ(celda(2, 4), "2");
}

// The spreadsheet users open the export with reads it as the sheet shows it, in the operator's
// locale: the heading's and the texts' accents, the codes with their leading zeros, the amounts as
// numbers with every decimal they show (four of a cost, grouped thousands), the dates as the dates
// the sheet shows (day first), with their time when they have one.
TEST_F(ComandosDb, TheDesktopsSpreadsheetReadsTheHtmlExportAsTheSheetShowsIt)
{
    auto f = Abre();
    KxFlexGrid* g = f->GrillaPlanilla;
    const QStringList titulos = {"", "Código", "Costo", "Precio", "Fecha", "Última Act. de Costo", "Descripción", "ID"};
    const QStringList fila = {"", "00123", ModFormato::FmtMoneda(Currency::fromString("1.2345"), 4),
                              ModFormato::FmtMoneda(Currency::fromString("1234.5"), 2, true),
                              "05/03/2024", "05/03/2024 06:04:15", "Té con leche", "7"};
    g->setRows(2);
    g->setCols(int(titulos.size()));
    for (int c = 0; c < titulos.size(); ++c) {
        g->setTextMatrix(0, c, titulos[c]);
        g->setTextMatrix(1, c, fila[c]);
    }
    QTemporaryDir salida;
    TestOperator().answerSaveFile(salida.filePath("planilla")).answerMsgBox(MsgBoxResult::No);
    f->CmdExcel_Click();
    QString error;
    const HojaLeida h = LeeConLibreOffice(salida.filePath("planilla.xls"), &error);
    ASSERT_FALSE(h.isEmpty()) << error.toStdString();
    EXPECT_GE(FilaQueEmpiezaCon(h, f->windowTitle()), 0) << "the heading with its accents";
    const int encabezado = FilaQueEmpiezaCon(h, "Código");
    ASSERT_GE(encabezado, 0);
    ASSERT_GT(h.size(), encabezado + 1);
    QVector<CeldaLeida> leida = h[encabezado + 1];
    // The sheet's fixed column is the table's first: its empty cell comes first.
    while (!leida.isEmpty() && leida.first().valor.trimmed().isEmpty() && leida.first().tipo != "float") leida.removeFirst();
    ASSERT_GE(leida.size(), 7) << h.size();
    auto es = [](const CeldaLeida& c, const char* tipo, const QString& valor) {
        return ::testing::AssertionResult(c.tipo == tipo && c.valor == valor)
               << c.tipo.toStdString() << " " << c.valor.toStdString() << " shown as " << c.texto.toStdString();
    };
    EXPECT_TRUE(es(leida[0], "string", "00123"));
    EXPECT_TRUE(es(leida[1], "float", "1.2345"));
    EXPECT_EQ(leida[1].texto, fila[2]);
    EXPECT_TRUE(es(leida[2], "float", "1234.5"));
    EXPECT_TRUE(es(leida[3], "date", "2024-03-05"));
    EXPECT_TRUE(leida[3].texto.contains("2024")) << leida[3].texto.toStdString();
    EXPECT_TRUE(es(leida[4], "date", "2024-03-05T06:04:15"));
    EXPECT_TRUE(es(leida[5], "string", "Té con leche"));
    EXPECT_TRUE(es(leida[6], "float", "7"));
}

TEST_F(ComandosDb, AnExportCancelledFromItsNoticeWritesNothingAndLeavesTheFileThereAsItWas)
{
    auto f = Abre();
    KxFlexGrid* g = f->GrillaPlanilla;
    QTemporaryDir salida;
    const QString ruta = salida.filePath("lista.xls");
    {
        QFile antes(ruta);
        ASSERT_TRUE(antes.open(QIODevice::WriteOnly));
        antes.write("la de ayer");
    }
    g->setRows(400);
    g->setCols(3);
    for (int r = 0; r < 400; ++r)
        for (int c = 0; c < 3; ++c) g->setTextMatrix(r, c, QString::number(r * 3 + c));
    // "Cancelar" on the notice while the rows are written.
    bool visto = false;
    QTimer espia;
    QObject::connect(&espia, &QTimer::timeout, [&] {
        if (Lbf_CtrlDisplay* v = gDisplay().Ventana(); v && v->isVisible() && !visto) {
            visto = true;
            EXPECT_TRUE(v->CmdDisplayCancelar->isVisible());
            v->CmdDisplayCancelar_Click();
        }
    });
    espia.start(0);
    TestOperator().answerSaveFile(ruta);
    f->CmdExcel_Click();
    espia.stop();
    EXPECT_TRUE(visto);
    // No "Se ha creado": the one box shown was the file dialog.
    EXPECT_EQ(TestOperator().shown().size(), 1u);
    EXPECT_TRUE(pedidos.empty());
    QFile despues(ruta);
    ASSERT_TRUE(despues.open(QIODevice::ReadOnly));
    EXPECT_EQ(despues.readAll(), QByteArray("la de ayer"));
    EXPECT_EQ(QDir(salida.path()).entryList(QDir::Files), QStringList({"lista.xls"}));
}

TEST_F(ComandosDb, CancelledExportWritesNothing)
{
    auto f = Abre();
    TestOperator().answerSaveFile(QString());
    f->CmdExcel_Click();
    EXPECT_EQ(TestOperator().shown().size(), 1u);
}

// ---- catalogue list ---------------------------------------------------------------------------------------

TEST_F(ComandosDb, CatalogueOfTheMasterOrOfOneList)
{
    QStringList titulos;
    AperturasPlanilla::Aperturas a;
    a.tituloSubirWeb = [&](const QString& t) { titulos << t; };
    AperturasPlanilla::Instala(a);
    auto f = Abre();
    db.exec("INSERT INTO V_MV_INSERT (IdInsert, IdArticulo) VALUES (7, 'VIEJO'), (0, 'PREVIO')");
    Config("CLASEDEPRECIODEFAULT", "3");
    Config("VREL_LISTAPR", "");
    f->CrearCatalogo();
    EXPECT_EQ(db.count("V_MV_INSERT", "IdInsert = 0"), 3);
    EXPECT_EQ(db.count("V_MV_INSERT", "IdInsert = 7"), 1); // other loads stay
    EXPECT_EQ(db.scalar("SELECT PRECIO FROM V_MV_INSERT WHERE IdArticulo = 'B''2'").toDouble(), 60);
    EXPECT_EQ(db.count("V_MV_INSERT", "IdArticulo = 'A1' AND marca = 'M1' AND DescripcionArticulo = 'Arroz' AND "
                                      "VigenciaHasta = '31/12/9999' AND COSTO = '10' AND FINALIZADO = 0"),
              1);
    EXPECT_EQ(titulos, QStringList({"Publicar Lista   Clase de precio 3"}));

    // A list: only its price rows, with the list's name in the title; the first call's rows go.
    db.exec("UPDATE TA_CONFIGURACION SET VALOR = '1' WHERE CLAVE = 'VREL_LISTAPR'");
    db.exec("UPDATE TA_CONFIGURACION SET VALOR = '9' WHERE CLAVE = 'CLASEDEPRECIODEFAULT'");
    ModConfiguracion::ResetModConfiguracion();
    f->CrearCatalogo();
    EXPECT_EQ(db.count("V_MV_INSERT", "IdInsert = 0"), 2);
    EXPECT_EQ(db.count("V_MV_INSERT", "IdArticulo = 'C3'"), 0);
    EXPECT_EQ(db.count("V_MV_INSERT", "IdArticulo = 'A1' AND IdLista = '1' AND DescripcionArticulo = 'Arroz'"), 1);
    EXPECT_EQ(titulos.value(1), "Publicar Lista 1 GENERAL Clase de precio 9");
}

// ---- field definitions -----------------------------------------------------------------------------------

TEST_F(ComandosDb, FieldDefinitionsListChooseAndStore)
{
    // Positions of the view's columns, as the listing numbers them.
    QStringList nombres;
    {
        RecordsetPtr rs;
        ModGlobal::gDB().AbrirRecordset("SELECT TOP 1 * FROM V_MA_ARTICULOS", rs);
        for (int p = 0; p < rs->fieldCount(); ++p) nombres << rs->fieldName(p);
    }
    int precio1 = -1;
    for (int p = 0; p < nombres.size(); ++p)
        if (nombres[p].compare("PRECIO1", Qt::CaseInsensitive) == 0) precio1 = p;
    ASSERT_GT(precio1, 0);
    auto textos = [](QListWidget* l) {
        QStringList t;
        for (int i = 0; i < l->count(); ++i) t << l->item(i)->text();
        return t;
    };
    {
        FrmTarVelCFG d;
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8("Definición de Campos a Visualizar"));
        EXPECT_FALSE(d.CmbDefinicion->isEnabled());
        EXPECT_EQ(d.lstSeleccionado->count(), 0); // a key not stored: nothing chosen
        const QStringList todos = textos(d.lstTodos);
        ASSERT_EQ(todos.size(), nombres.size() - 1); // position 0 is never offered
        EXPECT_EQ(todos[0], "1 - " + nombres[1]);
        EXPECT_TRUE(todos.contains(QString::number(precio1) + " - Lista"));
        // Moves: ">" to the end of the chosen ones, Up on the first does nothing, "<" to the end.
        d.lstTodos->setCurrentRow(1);
        d.cmdAgregar_Click();
        d.lstTodos->setCurrentRow(0);
        d.cmdAgregar_Click();
        EXPECT_EQ(textos(d.lstSeleccionado), QStringList({todos[1], todos[0]}));
        d.lstSeleccionado->setCurrentRow(0);
        d.cmdSubir_Click();
        d.lstSeleccionado->setCurrentRow(1);
        d.cmdBajar_Click();
        EXPECT_EQ(textos(d.lstSeleccionado), QStringList({todos[1], todos[0]}));
        d.cmdBajar_Click();
        d.lstSeleccionado->setCurrentRow(0);
        d.cmdBajar_Click();
        EXPECT_EQ(textos(d.lstSeleccionado), QStringList({todos[0], todos[1]}));
        d.lstSeleccionado->setCurrentRow(0);
        d.cmdQuitar_Click();
        EXPECT_EQ(textos(d.lstTodos).last(), todos[0]);
        d.CmdAceptar_Click();
        EXPECT_EQ(ModConfiguracion::Cfg("TARVEL"), "2|");
        // All, then none.
        d.cmdAgregarTodos_Click();
        d.CmdAceptar_Click();
        QString todas;
        for (const QString& t : textos(d.lstSeleccionado)) todas += PosicionItem(t) + "|";
        EXPECT_EQ(ModConfiguracion::Cfg("TARVEL"), todas);
        EXPECT_EQ(todas.count('|'), nombres.size() - 1);
        d.cmdQuitartodos_Click();
        d.CmdAceptar_Click();
        EXPECT_EQ(ModConfiguracion::Cfg("TARVEL"), "");
    }
    {
        FrmTarVelCFG d;
        EXPECT_EQ(d.lstSeleccionado->count(), 0);
    }
    // A stored choice: position 15 stands for class 1 whatever column is there; the last position
    // without its bar is lost.
    ModConfiguracion::GrabaCfg("TARVEL", "3|15|7");
    FrmTarVelCFG d;
    EXPECT_EQ(textos(d.lstSeleccionado), QStringList({"3 - " + nombres[3], "15 - Lista"}));
    EXPECT_FALSE(textos(d.lstTodos).contains("3 - " + nombres[3]));
    EXPECT_EQ(d.lstTodos->count(), nombres.size() - 2 - (precio1 == 15 ? 1 : 0));
}

} // namespace

} // namespace test_planilla_comandos
