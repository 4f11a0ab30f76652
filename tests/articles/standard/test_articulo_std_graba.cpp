#include <gtest/gtest.h>

#include <QTabBar>
#include <QTabWidget>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include <memory>

#include "CodigoGuardado.h"
#include "articles/standard/Articulo.h"
#include "articles/ArticulosFixture.h"
#include "articles/ImportesArticulo.h"
#include "ExtPlanilla.h"
#include "FrmPreciosLP.h"
#include "UtilVek.h"
#include "articles/standard/frmMA_Articulos.h"
#include "articles/window/ModAbrirArticulo.h"
#include "replication/ModGruposEmp.h"
#include "SqliteProvider.h"

namespace test_articulo_std_graba {

namespace {

using Estandar = ::Articulo;
const QStringList kPuntosVenta = {"TPV1", "TPV2"};

// The main database with two points of sale (files beside it), units, categories, two sale lists
// and a component article, and the standard form's state over it.
class ArticuloStdGraba : public ArticulosTest {
protected:
    void SetUp() override
    {
        ArticulosTest::SetUp();
        Articulos::ResetArticulos();
        ModGruposEmp::ResetModGruposEmp();
        ModGlobal::SetNombreEjecutable("Tarvel");
        gExtUtil().setArchivoErrores(temp.filePath("KXERR.LOG"));
        Config("CantidadDecimalesArticulos", "2");
        db->exec("INSERT INTO TA_USUARIOS (NOMBRE) VALUES ('ANA')");
        db->exec("INSERT INTO V_TA_UNIDAD (IDUNIDAD, DESCRIPCION) VALUES ('UN', 'Unidad'), ('CJ', 'Caja'), ('KG', 'Kilo')");
        db->exec("INSERT INTO V_TA_CATEGORIAARTICULO VALUES ('C1', 'MUEBLES'), ('C2', 'MADERA')");
        db->exec("INSERT INTO V_MA_PRECIOSCAB (IDLISTA, NOMBRE, TIPOLISTA) VALUES ('L1', 'Lista 1', 'V'), ('L2', 'Lista 2', 'V')");
        Articulo("TAB", "UN", 4);
        db->exec("INSERT INTO V_TA_TPV (CODIGO, Descripcion, Server, Dbname, Usuario) VALUES "
                 "('1', 'Local 1', '#SQLITE', 'TPV1', 'u1'), ('2', 'Local 2', '#SQLITE', 'TPV2', 'u2')");
        for (const QString& d : kPuntosVenta)
            TestDb::BuildSchema(QDir(db->dir()).filePath(d + ".db"));
        a = std::make_unique<Estandar>();
        a->Form_Load();
    }
    void TearDown() override
    {
        a.reset();
        ModGruposEmp::ResetModGruposEmp();
        Articulos::ResetArticulos();
        ArticulosTest::TearDown();
    }

    int CuentaEn(const QString& base, const QString& tabla, const QString& donde)
    {
        ModGruposEmp::EsperaEnvio(); // what the sender was asked has landed
        SqliteProvider p;
        ConnectionParams params;
        params.database = QDir(db->dir()).filePath(base + ".db");
        p.open(params);
        auto rs = p.queryNative("SELECT COUNT(*) FROM " + tabla + " WHERE " + donde);
        const int n = rs && !rs->eof() ? rs->value(0).toInt() : -1;
        p.close();
        return n;
    }
    void ExecEn(const QString& base, const QString& sql)
    {
        ModGruposEmp::EsperaEnvio(); // what the sender was asked has landed
        SqliteProvider p;
        ConnectionParams params;
        params.database = QDir(db->dir()).filePath(base + ".db");
        p.open(params);
        p.executeNative(sql);
        p.close();
    }
    // A row here and at both points of sale.
    void EnTodas(const QString& sql)
    {
        db->exec(sql);
        for (const QString& d : kPuntosVenta)
            ExecEn(d, sql);
    }
    void Abre(const QString& codigo)
    {
        a->TxtFields[0].Texto = codigo;
        a->CampoValida(a->TxtFields[0]);
        ASSERT_TRUE(a->mModificacion);
    }

    // A new article with two categories, a purchase unit, a component and a task.
    void NuevaMesa()
    {
        a->TxtFields[0].Texto = "MESA";
        a->CampoValida(a->TxtFields[0]);
        ASSERT_TRUE(a->mAlta);
        a->SetTexto("descripcion", "Mesa de pino");
        a->SetTexto("IdUnidad", "UN");
        a->SetTexto("UD_CPRA", "CJ");
        a->TxtCoeficiente[0].Texto = "12";
        a->SetTexto("Costo", "10");
        a->SetTexto("precio1", "12");
        a->SetTexto("precio2", "15.5");
        a->mCategorias = QVariantList{QVariant(), "C1", "C2"};
        a->MSFlexGrid2.SetTextMatrix(1, 0, "TAB");
        a->MSFlexGrid2.SetTextMatrix(1, 2, "UN");
        a->MSFlexGrid2.SetTextMatrix(1, 3, "2");
        a->MSFlexGrid2.SetTextMatrix(1, 4, "0");
        a->MSFlexGrid4.SetTextMatrix(1, 0, "7");
        a->MSFlexGrid4.SetTextMatrix(1, 1, "ARMADO");
        a->MSFlexGrid4.SetTextMatrix(1, 2, "30");
        a->MSFlexGrid4.SetTextMatrix(1, 3, "0");
    }

    // The rows of MESA in one database: article, categories, equivalences, components, tasks,
    // sale rows of L1 and of L2.
    QList<int> FilasMesa(const std::function<int(const QString&, const QString&)>& cuenta)
    {
        const QString w = "IDARTICULO = 'MESA'";
        return {cuenta("V_MA_ARTICULOS", w),     cuenta("V_MA_ARTCATREL", w), cuenta("S_TA_EQUIV", w),
                cuenta("V_MA_INSUMOS", w),       cuenta("V_MA_INSUMOSTAREAS", w),
                cuenta("V_MA_PRECIOS", w + " AND IDLISTA = 'L1'"), cuenta("V_MA_PRECIOS", w + " AND IDLISTA = 'L2'")};
    }
    QList<int> Aqui() { return FilasMesa([&](const QString& t, const QString& w) { return db->count(t, w); }); }
    QList<int> En(const QString& d) { return FilasMesa([&](const QString& t, const QString& w) { return CuentaEn(d, t, w); }); }

    std::unique_ptr<Estandar> a;
};

// ---- the save of a new article -------------------------------------------------------------------------------

TEST_F(ArticuloStdGraba, ANewArticleLandsWithEveryRowHereAndAtEachPointOfSale)
{
    NuevaMesa();
    TestOperator().answerMsgBox(MsgBoxResult::Yes); // into every sale list
    a->UtilVek1_click("grabar");
    EXPECT_FALSE(a->mHayError);
    EXPECT_TRUE(a->pAceptar);
    ASSERT_EQ(TestOperator().titles().size(), 1);
    EXPECT_EQ(TestOperator().titles().at(0), "ATENCIÓN");

    // Article, two categories, the purchase unit with the identity row, component, task, both lists.
    const QList<int> esperado{1, 2, 2, 1, 1, 1, 1};
    EXPECT_EQ(Aqui(), esperado);
    for (const QString& d : kPuntosVenta)
        EXPECT_EQ(En(d), esperado) << d.toStdString();

    EXPECT_EQ(Valor("V_MA_ARTICULOS", "DESCRIPCION", "IDARTICULO = 'MESA'").toString(), "Mesa de pino");
    EXPECT_FALSE(Valor("V_MA_ARTICULOS", "FHALTA", "IDARTICULO = 'MESA'").isNull());
    EXPECT_FALSE(Valor("V_MA_ARTICULOS", "FHULTIMOCOSTO", "IDARTICULO = 'MESA'").isNull());
    EXPECT_EQ(Valor("V_MA_ARTICULOS", "DESDETRIGGER", "IDARTICULO = 'MESA'").toInt(), 0);
    EXPECT_DOUBLE_EQ(Valor("S_TA_EQUIV", "COEFICIENTE", "IDARTICULO = 'MESA' AND IDUNIDAD = 'CJ' AND IDUNIDAD_EQUIV = 'UN'").toDouble(), 12);
    EXPECT_DOUBLE_EQ(Valor("S_TA_EQUIV", "COEFICIENTE", "IDARTICULO = 'MESA' AND IDUNIDAD = 'UN' AND IDUNIDAD_EQUIV = 'UN'").toDouble(), 1);
    EXPECT_EQ(Valor("V_MA_PRECIOS", "MODIFICAPRECIOS", "IDARTICULO = 'MESA' AND IDLISTA = 'L2'").toString(), "0123");
    EXPECT_EQ(Valor("V_MA_PRECIOS", "NOMBRE", "IDARTICULO = 'MESA' AND IDLISTA = 'L2'").toString(), "Lista 2");
    EXPECT_DOUBLE_EQ(Valor("V_MA_PRECIOS", "PRECIO2", "IDARTICULO = 'MESA' AND IDLISTA = 'L1'").toDouble(), 15.5);
    EXPECT_DOUBLE_EQ(Valor("V_MA_PRECIOS", "COSTO", "IDARTICULO = 'MESA' AND IDLISTA = 'L1'").toDouble(), 10);
    EXPECT_EQ(db->count("AUX_ERR"), 0);
    // The form is ready for the next article.
    EXPECT_FALSE(a->mAlta);
    EXPECT_FALSE(a->mGrabando);
    EXPECT_FALSE(ModGlobal::gDB().gCnn->inTransaction());
}

TEST_F(ArticuloStdGraba, AnsweringNoToTheSaleListsSavesTheArticleWithoutThem)
{
    NuevaMesa();
    TestOperator().answerMsgBox(MsgBoxResult::No);
    a->UtilVek1_click("GRABAR");
    EXPECT_FALSE(a->mHayError);
    EXPECT_EQ(Aqui(), (QList<int>{1, 2, 2, 1, 1, 0, 0}));
}

TEST_F(ArticuloStdGraba, AScriptFailingAtItsLastStatementLeavesNothingAnywhere)
{
    // The sale row of L2 is the script's last statement; the database refuses it.
    db->exec("CREATE TRIGGER rechaza_l2 BEFORE INSERT ON V_MA_PRECIOS WHEN NEW.IDLISTA = 'L2' "
             "BEGIN SELECT RAISE(ABORT, 'lista cerrada'); END");
    NuevaMesa();
    TestOperator().answerMsgBox(MsgBoxResult::Yes).answerMsgBox(MsgBoxResult::OK);
    a->GrabaArticulo();
    EXPECT_TRUE(a->mHayError);
    EXPECT_EQ(TestOperator().titles().size(), 2); // the question and the database's message
    const QList<int> nada{0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Aqui(), nada);
    for (const QString& d : kPuntosVenta)
        EXPECT_EQ(En(d), nada) << d.toStdString();
    EXPECT_FALSE(ModGlobal::gDB().gCnn->inTransaction());
}

// The save itself refuses what no column or point of sale can hold, however the field got it (set
// by code, past the window's checks): one message naming the field, nothing written anywhere.
TEST_F(ArticuloStdGraba, TheSaveRefusesAValueNoColumnCanHoldAndWritesNothing)
{
    for (const ValorQueNoCabe& c : ValoresQueNoCaben()) {
        SCOPED_TRACE(c.campo);
        NuevaMesa();
        a->SetTexto(c.campo, c.texto);
        TestOperator().expectMsgBox(QString::fromUtf8(c.dice));
        a->GrabaArticulo();
        EXPECT_TRUE(a->mHayError);
        EXPECT_TRUE(TestOperator().allAnswersUsed());
        TestOperator().clear();
        const QList<int> nada{0, 0, 0, 0, 0, 0, 0};
        EXPECT_EQ(Aqui(), nada);
        for (const QString& d : kPuntosVenta) EXPECT_EQ(En(d), nada) << d.toStdString();
        a->Inicializa();
    }
}

TEST_F(ArticuloStdGraba, ADuplicateCodeKeepsTheTypedValuesAndWritesNothing)
{
    NuevaMesa();
    // Another station stored the code meanwhile.
    Articulo("MESA", "UN", 1);
    TestOperator().answerMsgBox(MsgBoxResult::No).answerMsgBox(MsgBoxResult::OK);
    a->GrabaArticulo();
    EXPECT_TRUE(a->mHayError);
    EXPECT_TRUE(a->mConservaDetalle);
    EXPECT_EQ(Valor("V_MA_ARTICULOS", "DESCRIPCION", "IDARTICULO = 'MESA'").toString(), "MESA");
    EXPECT_EQ(db->count("V_MA_ARTCATREL", "IDARTICULO = 'MESA'"), 0);
}

// ---- the save through the window's toolbar -------------------------------------------------------------------

// The operator's hands on the window: a field typed over and accepted with Enter, a toolbar item
// clicked, a sale list ticked in its view (its dialog takes the master's amounts, class 1 typed).
class ArticuloStdVentana : public ArticuloStdGraba {
protected:
    void SetUp() override
    {
        ArticuloStdGraba::SetUp();
        // The list dialog is accepted only with a currency.
        Config("UsaMultilesMonedas", "SI");
        db->exec("INSERT INTO TA_MONEDAS (CODIGO, DESCRIPCION) VALUES (1, 'Pesos')");
        Estandar::ConfirmaCosto() = [this](const Estandar::Confirmacion& c) { confirmaciones << (c.Insumos ? "insumos" : "cotizaciones"); };
        FrmPreciosLP::SetMuestra([this](FrmPreciosLP& d) {
            d.cmdDatosAct->click();
            d.TxtFields[0]->selectAll();
            QTest::keyClicks(d.TxtFields[0], claseLista);
            d.CmdAceptar->click();
        });
        frm = std::make_unique<frmMA_Articulos>();
        frm->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frm.get()));
    }
    void TearDown() override
    {
        frm.reset();
        FrmPreciosLP::SetMuestra({});
        Estandar::ConfirmaCosto() = {};
        ArticuloStdGraba::TearDown();
    }
    void Escribe(int i, const QString& texto)
    {
        QLineEdit* e = frm->TxtFields[i];
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, texto);
        QTest::keyClick(e, Qt::Key_Return);
    }
    void Toolbar(const QString& clave)
    {
        UtilVek* b = frm->UtilVek1;
        ASSERT_TRUE(b->ItemEnabled(clave));
        const QRectF r = b->Elemento(b->FindItem(clave)).Caja;
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(int(r.center().x() / UtilVek::kTwipsPorPixel), int(r.center().y() / UtilVek::kTwipsPorPixel)));
    }
    // A new article typed into the form: code, description, unit, cost and class 1 (15). With
    // "&Mantener valores" unticked the new code is prepared without the "Altas" notice.
    void TipeaMesaNueva()
    {
        ASSERT_FALSE(frm->ChkLimpiar->isChecked());
        Escribe(0, "MESA");
        ASSERT_TRUE(frm->Modelo().mAlta);
        Escribe(1, "Mesa de pino");
        Escribe(7, "UN");
        Escribe(8, "10");
        Escribe(10, "15");
    }
    void Tilda(const QString& lista)
    {
        // The operator first brings the lists' page up (its tab clicked); that refreshes the view.
        for (QWidget* w = frm->LvwVentas; w && w != frm.get(); w = w->parentWidget())
            if (QWidget* pila = w->parentWidget())
                if (auto* pestanas = qobject_cast<QTabWidget*>(pila->parentWidget()); pestanas && pestanas->indexOf(w) >= 0)
                    QTest::mouseClick(pestanas->tabBar(), Qt::LeftButton, {}, pestanas->tabBar()->tabRect(pestanas->indexOf(w)).center());
        ASSERT_TRUE(frm->LvwVentas->isVisible());
        for (int i = 0; i < frm->LvwVentas->topLevelItemCount(); ++i)
            if (QTreeWidgetItem* it = frm->LvwVentas->topLevelItem(i); it->text(1) == lista) {
                // Ticked as the operator does: the list's line made current, then the space bar.
                frm->LvwVentas->setFocus();
                frm->LvwVentas->setCurrentItem(it);
                QTest::keyClick(frm->LvwVentas, Qt::Key_Space);
                // The tick refreshes the view: its line is found again.
                bool marcada = false;
                for (int j = 0; j < frm->LvwVentas->topLevelItemCount(); ++j)
                    if (QTreeWidgetItem* l = frm->LvwVentas->topLevelItem(j); l->text(1) == lista)
                        marcada = l->checkState(0) == Qt::Checked;
                EXPECT_TRUE(marcada) << lista.toStdString();
                return;
            }
        ADD_FAILURE() << "no list " << lista.toStdString();
    }
    // Price rows of the article in one database, per list.
    QList<int> Listas(const QString& base, const QString& articulo)
    {
        QList<int> n;
        for (const char* l : {"L1", "L2", "L3"}) {
            const QString w = "IDARTICULO = '" + articulo + "' AND IDLISTA = '" + l + "'";
            n << (base.isEmpty() ? db->count("V_MA_PRECIOS", w) : CuentaEn(base, "V_MA_PRECIOS", w));
        }
        return n;
    }

    std::unique_ptr<frmMA_Articulos> frm;
    QStringList confirmaciones;
    QString claseLista = "20";
};

// Rates, weights, quantities, a component's quantity and a unit coefficient are shown as the
// operator reads numbers and read back the same way: a value typed with the workstation's decimal
// mark is stored as that number, here and at the points of sale; one left alone stays as it was.
TEST_F(ArticuloStdVentana, NumbersAreShownAndReadInTheWorkstationsNotation)
{
    EnTodas("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD, COSTO, UD_CPRA, TASAIVA, DTO1, DTO3, REC1, "
            "KILOS, M3, PUNTOPEDIDO, PUNTOMAXIMO, ITC) VALUES ('SILLA', 'Silla', 'UN', 10, 'CJ', 10.5, 7.5, 0.25, 1.75, "
            "2.125, 0.35, 3.5, 12.5, 1.5)");
    Config("PIVA", "10.5"); // the rate the configuration enables
    db->exec("INSERT INTO V_MA_INSUMOS (IDARTICULO, IDARTICULOINSUMO, IDUNIDADINSUMO, CANTIDAD, CLASEPR) VALUES "
             "('SILLA', 'TAB', 'UN', 2.5, 0)");
    Equiv("SILLA", "UN", "CJ", "12.5"); // the purchase unit by the inverse row
    Escribe(0, "SILLA");
    ASSERT_TRUE(frm->Modelo().mModificacion);
    auto campo = [&](const char* dataField) { return frm->Modelo().IndiceCampo(QString::fromLatin1(dataField)); };
    const struct {
        const char* campo;
        const char* muestra;
    } mostrados[] = {{"Dto1", "7.5"}, {"Dto3", "0.25"}, {"Rec1", "1.75"},        {"Kilos", "2.125"},      {"M3", "0.35"},
                     {"ITC", "1.5"},  {"TasaIVA", "10.5"}, {"PuntoPedido", "3.5"}, {"PuntoMaximo", "12.5"}};
    for (const auto& c : mostrados)
        EXPECT_EQ(frm->TxtFields[campo(c.campo)]->text(), EnPantalla(c.muestra)) << c.campo;
    EXPECT_EQ(frm->Modelo().MSFlexGrid2.TextMatrix(1, 3), EnPantalla("2.5"));
    EXPECT_EQ(frm->Modelo().TxtCoeficiente[0].Texto, EnPantalla("0.08"));

    const auto& tecleados = kNumerosTecleados;
    for (const auto& c : tecleados)
        Escribe(campo(c.campo), EnPantallaConMiles(c.tecleado));
    ASSERT_TRUE(TestOperator().shown().empty()) << TestOperator().messages().join("|").toStdString();
    QTest::keyClick(frm->TxtFields[1], Qt::Key_F2);
    EXPECT_TRUE(TestOperator().shown().empty()) << TestOperator().messages().join("|").toStdString();
    const QString w = "IDARTICULO = 'SILLA'";
    for (const auto& c : tecleados) {
        EXPECT_DOUBLE_EQ(Valor("V_MA_ARTICULOS", c.columna, w).toDouble(), c.guardado) << c.campo;
        for (const QString& d : kPuntosVenta)
            EXPECT_EQ(CuentaEn(d, "V_MA_ARTICULOS", w + QStringLiteral(" AND %1 = %2").arg(c.columna).arg(c.guardado)), 1)
                << c.campo << " " << d.toStdString();
    }
    for (const auto& [columna, guardado] : {std::pair{"DTO1", 7.5}, {"DTO3", 0.25}, {"ITC", 1.5}, {"TASAIVA", 10.5}})
        EXPECT_DOUBLE_EQ(Valor("V_MA_ARTICULOS", columna, w).toDouble(), guardado) << columna;
    EXPECT_DOUBLE_EQ(Valor("V_MA_INSUMOS", "CANTIDAD", w).toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(Valor("S_TA_EQUIV", "COEFICIENTE", w + " AND IDUNIDAD = 'CJ'").toDouble(), 0.08);
}

TEST_F(ArticuloStdVentana, GrabarWithAScriptTheDatabaseRefusesKeepsTheFormAndWritesNothingAnywhere)
{
    EnTodas("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD, COSTO) VALUES ('SILLA', 'Silla', 'UN', 10)");
    db->exec("CREATE TRIGGER rechaza_silla BEFORE UPDATE ON V_MA_ARTICULOS WHEN NEW.DESCRIPCION = 'Silla nueva' "
             "BEGIN SELECT RAISE(ABORT, 'articulo bloqueado'); END");
    Escribe(0, "SILLA");
    ASSERT_TRUE(frm->Modelo().mModificacion);
    Escribe(1, "Silla nueva");
    Escribe(8, "12");
    Tilda("Lista 1"); // written first, inside the save
    ASSERT_TRUE(TestOperator().shown().empty());
    const QString costo = frm->TxtFields[8]->text();

    TestOperator().answerMsgBox(MsgBoxResult::OK); // the database's message
    Toolbar("GRABAR");
    ASSERT_EQ(TestOperator().messages().size(), 1);
    EXPECT_TRUE(TestOperator().messages().at(0).contains("articulo bloqueado")) << TestOperator().messages().at(0).toStdString();
    // No roll-up of a cost that was never stored, no acceptance, the typed values stay.
    EXPECT_EQ(confirmaciones, QStringList{"cotizaciones"});
    EXPECT_TRUE(frm->Modelo().mHayError);
    EXPECT_FALSE(frm->Modelo().pAceptar);
    EXPECT_FALSE(frm->pAceptar);
    EXPECT_TRUE(frm->isVisible());
    EXPECT_EQ(frm->TxtFields[0]->text(), "SILLA");
    EXPECT_EQ(frm->TxtFields[1]->text(), "Silla nueva");
    EXPECT_EQ(frm->TxtFields[8]->text(), costo);
    // Nothing anywhere: neither the article nor the ticked list, here or at the points of sale.
    EXPECT_EQ(Valor("V_MA_ARTICULOS", "DESCRIPCION", "IDARTICULO = 'SILLA'").toString(), "Silla");
    EXPECT_DOUBLE_EQ(Valor("V_MA_ARTICULOS", "COSTO", "IDARTICULO = 'SILLA'").toDouble(), 10);
    EXPECT_EQ(Listas({}, "SILLA"), (QList<int>{0, 0, 0}));
    for (const QString& d : kPuntosVenta) {
        EXPECT_EQ(CuentaEn(d, "V_MA_ARTICULOS", "IDARTICULO = 'SILLA' AND DESCRIPCION = 'Silla' AND COSTO = 10"), 1);
        EXPECT_EQ(Listas(d, "SILLA"), (QList<int>{0, 0, 0}));
    }
    EXPECT_FALSE(ModGlobal::gDB().gCnn->inTransaction());
    // The refused script is logged with the database's message, as every failed save is.
    ASSERT_EQ(db->count("AUX_ERR"), 1);
    EXPECT_EQ(db->count("AUX_ERR", "Descripcion LIKE '%articulo bloqueado%'"), 1);

    // Once the database takes it, the same form saves everything and only then confirms and clears.
    db->exec("DROP TRIGGER rechaza_silla");
    Toolbar("GRABAR");
    EXPECT_FALSE(frm->Modelo().mHayError);
    EXPECT_TRUE(frm->pAceptar);
    EXPECT_EQ(confirmaciones, (QStringList{"cotizaciones", "cotizaciones", "insumos"}));
    EXPECT_TRUE(frm->TxtFields[1]->text().isEmpty());
    EXPECT_EQ(Valor("V_MA_ARTICULOS", "DESCRIPCION", "IDARTICULO = 'SILLA'").toString(), "Silla nueva");
    EXPECT_EQ(Listas({}, "SILLA"), (QList<int>{1, 0, 0}));
    EXPECT_DOUBLE_EQ(Valor("V_MA_PRECIOS", "PRECIO1", "IDARTICULO = 'SILLA' AND IDLISTA = 'L1'").toDouble(), 20);
    for (const QString& d : kPuntosVenta) {
        EXPECT_EQ(CuentaEn(d, "V_MA_ARTICULOS", "IDARTICULO = 'SILLA' AND DESCRIPCION = 'Silla nueva' AND COSTO = 12"), 1);
        EXPECT_EQ(Listas(d, "SILLA"), (QList<int>{1, 0, 0})) << d.toStdString();
    }
    EXPECT_EQ(db->count("AUX_ERR"), 1);
}

TEST_F(ArticuloStdVentana, ANewArticleWithTwoListsTickedAndYesToEveryListHasOneRowPerList)
{
    db->exec("INSERT INTO V_MA_PRECIOSCAB (IDLISTA, NOMBRE, TIPOLISTA) VALUES ('L3', 'Lista 3', 'V')");
    TipeaMesaNueva();
    Tilda("Lista 1");
    Tilda("Lista 2");
    TestOperator().answerMsgBox(MsgBoxResult::Yes); // into every sale list
    Toolbar("GRABAR");
    EXPECT_FALSE(frm->Modelo().mHayError);
    EXPECT_TRUE(frm->pAceptar);
    EXPECT_EQ(TestOperator().titles().last(), "ATENCIÓN");
    EXPECT_EQ(db->count("V_MA_ARTICULOS", "IDARTICULO = 'MESA'"), 1);
    // One row per list: the ticked lists with the amounts of their dialog, the other with the form's.
    EXPECT_EQ(Listas({}, "MESA"), (QList<int>{1, 1, 1}));
    EXPECT_DOUBLE_EQ(Valor("V_MA_PRECIOS", "PRECIO1", "IDARTICULO = 'MESA' AND IDLISTA = 'L1'").toDouble(), 20);
    EXPECT_DOUBLE_EQ(Valor("V_MA_PRECIOS", "PRECIO1", "IDARTICULO = 'MESA' AND IDLISTA = 'L2'").toDouble(), 20);
    EXPECT_DOUBLE_EQ(Valor("V_MA_PRECIOS", "PRECIO1", "IDARTICULO = 'MESA' AND IDLISTA = 'L3'").toDouble(), 15);
    for (const QString& d : kPuntosVenta) {
        EXPECT_EQ(CuentaEn(d, "V_MA_ARTICULOS", "IDARTICULO = 'MESA'"), 1);
        EXPECT_EQ(Listas(d, "MESA"), (QList<int>{1, 1, 1})) << d.toStdString();
        EXPECT_EQ(CuentaEn(d, "V_MA_PRECIOS", "IDARTICULO = 'MESA' AND IDLISTA = 'L1' AND PRECIO1 = 20"), 1);
    }
    EXPECT_EQ(db->count("AUX_ERR"), 0);
}

// A family typed on the form gives it the family's policy and the prices it makes; CANCELAR leaves
// the stored article as it was, GRABAR stores policy and prices, here and at the points of sale.
TEST_F(ArticuloStdVentana, AFamilysPolicyLandsWithTheSaveOrNotAtAll)
{
    db->exec("INSERT INTO v_ta_politicaprecios (CODIGO, DESCRIPCION, CLASE1) VALUES ('P30', 'treinta', 30)");
    db->exec("INSERT INTO V_TA_FAMILIAS (CODIGO, IDFAMILIA, DESCRIPCION, IDPOLITICA) VALUES ('F1', 'F1', 'Con politica', 'P30')");
    EnTodas("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD, COSTO, PRECIO1) VALUES ('SILLA', 'Silla', 'UN', 100, 110)");
    auto guardado = [&](const QString& base) {
        const QString sql = "SELECT IFNULL(POLITICAPRECIOS, '') || '|' || printf('%.2f', PRECIO1) FROM V_MA_ARTICULOS WHERE IDARTICULO = 'SILLA'";
        if (base.isEmpty()) return db->scalar(sql).toString();
        ModGruposEmp::EsperaEnvio(); // what the sender was asked has landed
        SqliteProvider p;
        ConnectionParams params;
        params.database = QDir(db->dir()).filePath(base + ".db");
        p.open(params);
        auto rs = p.queryNative(sql);
        const QString v = rs && !rs->eof() ? rs->value(0).toString() : QString();
        p.close();
        return v;
    };
    Escribe(0, "SILLA");
    Escribe(23, "F1");
    EXPECT_EQ(frm->Modelo().Texto("PoliticaPrecios"), "P30");
    EXPECT_EQ(gExtUtil().ValorCurrency(frm->Modelo().Texto("precio1")), Currency::fromInt(130));
    EXPECT_EQ(guardado({}), "|110.00");
    TestOperator().answerMsgBox(MsgBoxResult::Yes); // leave the article
    Toolbar("CANCELAR");
    EXPECT_EQ(guardado({}), "|110.00");
    Escribe(0, "SILLA");
    Escribe(23, "F1");
    Toolbar("GRABAR");
    EXPECT_FALSE(frm->Modelo().mHayError) << TestOperator().messages().join("|").toStdString();
    for (const QString& base : {QString(), QStringLiteral("TPV1"), QStringLiteral("TPV2")})
        EXPECT_EQ(guardado(base), "P30|130.00") << base.toStdString();
}

// NUEVO after an article with categories: the new article starts with the category field empty
// and is saved with no category, here and at the points of sale; the shown article keeps its own.
TEST_F(ArticuloStdVentana, ANewArticleAfterOneWithCategoriesIsSavedWithoutThem)
{
    EnTodas("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD, COSTO) VALUES ('SILLA', 'Silla', 'UN', 10)");
    EnTodas("INSERT INTO V_MA_ARTCATREL (IDARTICULO, IDCATEGORIA) VALUES ('SILLA', 'C1'), ('SILLA', 'C2')");
    Escribe(0, "SILLA");
    ASSERT_TRUE(frm->Modelo().mModificacion);
    ASSERT_FALSE(frm->TxtFields[frm->Modelo().IndiceCampo("IDCATEGORIA")]->text().isEmpty());
    // Nothing typed over the article shown: it is left without a question.
    Toolbar("CANCELAR");
    Toolbar("NUEVO");
    QTest::keyClick(frm->TxtFields[0], Qt::Key_Return);
    ASSERT_TRUE(frm->Modelo().mAlta);
    const QString codigo = frm->TxtFields[0]->text().trimmed();
    EXPECT_TRUE(frm->TxtFields[frm->Modelo().IndiceCampo("IDCATEGORIA")]->text().isEmpty());
    Escribe(1, "Banqueta");
    Escribe(7, "UN");
    TestOperator().answerMsgBox(MsgBoxResult::No); // not into every sale list
    Toolbar("GRABAR");
    EXPECT_FALSE(frm->Modelo().mHayError) << TestOperator().messages().join("|").toStdString();
    const QString nuevo = "IDARTICULO = '" + CodigoGuardado::Articulo(codigo) + "'";
    EXPECT_EQ(db->count("V_MA_ARTICULOS", nuevo), 1);
    EXPECT_EQ(db->count("V_MA_ARTCATREL", nuevo), 0);
    EXPECT_EQ(db->count("V_MA_ARTCATREL", "IDARTICULO = 'SILLA'"), 2);
    for (const QString& d : kPuntosVenta) {
        EXPECT_EQ(CuentaEn(d, "V_MA_ARTICULOS", nuevo), 1) << d.toStdString();
        EXPECT_EQ(CuentaEn(d, "V_MA_ARTCATREL", nuevo), 0) << d.toStdString();
        EXPECT_EQ(CuentaEn(d, "V_MA_ARTCATREL", "IDARTICULO = 'SILLA'"), 2) << d.toStdString();
    }
}

// Numeric list codes are stored right-aligned ("   7"); the view shows them trimmed. A ticked one and
// "Sí" to every sale list still give one row per list, each under its stored code, here and at the
// points of sale.
TEST_F(ArticuloStdVentana, NumericListCodesGiveOneRowPerListInTheirStoredForm)
{
    db->exec("INSERT INTO V_MA_PRECIOSCAB (IDLISTA, NOMBRE, TIPOLISTA) VALUES ('   7', 'Lista 7', 'V'), ('   8', 'Lista 8', 'V')");
    TipeaMesaNueva();
    Tilda("Lista 7");
    TestOperator().answerMsgBox(MsgBoxResult::Yes); // into every sale list
    Toolbar("GRABAR");
    EXPECT_FALSE(frm->Modelo().mHayError);
    EXPECT_TRUE(frm->pAceptar);
    const QString w = "IDARTICULO = 'MESA' AND TIPOLISTA = 'V'";
    EXPECT_EQ(db->count("V_MA_PRECIOS", w), 4);
    EXPECT_EQ(db->count("V_MA_PRECIOS", w + " AND IDLISTA = '   7' AND PRECIO1 = 20"), 1);
    EXPECT_EQ(db->count("V_MA_PRECIOS", w + " AND IDLISTA = '   8' AND PRECIO1 = 15"), 1);
    EXPECT_EQ(db->count("V_MA_PRECIOS", w + " AND TRIM(IDLISTA) IN ('7', '8') AND IDLISTA NOT LIKE '   %'"), 0);
    for (const QString& d : kPuntosVenta) {
        EXPECT_EQ(CuentaEn(d, "V_MA_PRECIOS", w), 4) << d.toStdString();
        EXPECT_EQ(CuentaEn(d, "V_MA_PRECIOS", w + " AND IDLISTA = '   7' AND PRECIO1 = 20"), 1) << d.toStdString();
    }
}

// A policy code that is no longer in the policy table zeroes cost and prices on the form; the
// save never stores those zeros in place of the article's own, only what the operator typed.
TEST_F(ArticuloStdGraba, APolicyMissingFromItsTableNeverZeroesTheStoredPrices)
{
    Articulo("LAMPARA", "UN", 80, "PRECIO1, PRECIO2, POLITICAPRECIOS", "120, 130, 'ZZZ'");
    Abre("LAMPARA");
    EXPECT_TRUE(gExtUtil().ValorCurrency(a->Texto("Costo")).isZero());
    EXPECT_TRUE(gExtUtil().ValorCurrency(a->Texto("Precio1")).isZero());
    // Saved as it stands: the missing policy is refused and nothing is written.
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    a->UtilVek1_click("GRABAR");
    EXPECT_EQ(TestOperator().messages(), QStringList{"La Politica informada no existe"});
    EXPECT_FALSE(a->pAceptar);
    // The policy taken off and class 2 typed: class 2 is the operator's, the rest stays as stored.
    a->SetTexto("PoliticaPrecios", "");
    a->SetTexto("Precio2", "95");
    a->UtilVek1_click("GRABAR");
    EXPECT_TRUE(a->pAceptar);
    EXPECT_DOUBLE_EQ(Valor("V_MA_ARTICULOS", "COSTO", "IDARTICULO = 'LAMPARA'").toDouble(), 80);
    EXPECT_DOUBLE_EQ(Valor("V_MA_ARTICULOS", "PRECIO1", "IDARTICULO = 'LAMPARA'").toDouble(), 120);
    EXPECT_DOUBLE_EQ(Valor("V_MA_ARTICULOS", "PRECIO2", "IDARTICULO = 'LAMPARA'").toDouble(), 95);
    EXPECT_TRUE(Valor("V_MA_ARTICULOS", "FHULTIMOCOSTO", "IDARTICULO = 'LAMPARA'").isNull());
}

// ---- an existing article ---------------------------------------------------------------------------------------

TEST_F(ArticuloStdGraba, SavingAParentBringsItsVariantsInLine)
{
    Articulo("MESA", "UN", 5, "CODIGOBARRA", "'111'");
    Articulo("MESA|H|M|ROJO", "UN", 5, "TALLEDEFAULT, COLORDEFAULT, CODIGOBARRA", "'M', 'ROJO', '222'");
    Articulo("MESA|H|XX|AZUL", "UN", 5, "TALLEDEFAULT, COLORDEFAULT", "'XX', 'AZUL'");
    // A code that would match MESA% as a pattern is no variant of MESA.
    Articulo("MESAS|H|M|ROJO", "UN", 5, "TALLEDEFAULT", "'M'");
    db->exec("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR, DESCRIPCION) VALUES "
             "('DATOS', 'TALLE_ART_1', 'Mediano', 'M'), ('DATOS', 'COLOR_ART_1', 'Rojo', 'ROJO')");
    Abre("MESA");
    a->SetTexto("descripcion", "Mesa nueva");
    a->SetTexto("Costo", "8");
    a->GrabaArticulo();
    ASSERT_FALSE(a->mHayError);
    // Every variant took the update: no database message.
    EXPECT_TRUE(TestOperator().shown().empty());
    EXPECT_EQ(Valor("V_MA_ARTICULOS", "DESCRIPCION", "IDARTICULO = 'MESA|H|M|ROJO'").toString(), "Mesa nueva H Mediano Rojo");
    // A size without a name leaves its blank; a colour without one ends in a blank trimmed away.
    EXPECT_EQ(Valor("V_MA_ARTICULOS", "DESCRIPCION", "IDARTICULO = 'MESA|H|XX|AZUL'").toString(), "Mesa nueva H");
    EXPECT_DOUBLE_EQ(Valor("V_MA_ARTICULOS", "COSTO", "IDARTICULO = 'MESA|H|M|ROJO'").toDouble(), 8);
    // The variant's own columns stay.
    EXPECT_EQ(Valor("V_MA_ARTICULOS", "CODIGOBARRA", "IDARTICULO = 'MESA|H|M|ROJO'").toString(), "222");
    EXPECT_EQ(Valor("V_MA_ARTICULOS", "TALLEDEFAULT", "IDARTICULO = 'MESA|H|M|ROJO'").toString(), "M");
    EXPECT_DOUBLE_EQ(Valor("V_MA_ARTICULOS", "COSTO", "IDARTICULO = 'MESAS|H|M|ROJO'").toDouble(), 5);
}

TEST_F(ArticuloStdGraba, AnExistingArticleRewritesItsRowsAndTheCostOfItsSaleRows)
{
    Articulo("MESA", "UN", 0);
    db->exec("INSERT INTO V_MA_PRECIOS (IDLISTA, NOMBRE, IDARTICULO, TIPOLISTA, COSTO) VALUES ('L1', 'Lista 1', 'MESA', 'V', 0)");
    db->exec("INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, IDARTICULO, CANTIDAD, COSTO) VALUES ('REM', '0001', 'MESA', 3, 0)");
    db->exec("INSERT INTO V_MA_ARTCATREL (IDARTICULO, IDCATEGORIA) VALUES ('MESA', 'C1')");
    Abre("MESA");
    a->SetTexto("Costo", "12.5");
    a->mCategorias = QVariantList{QVariant(), "C2"};
    a->mDocumentos = {Estandar::DocumentoRelacionado{"plano's.pdf", ""}};
    a->GrabaArticulo();
    ASSERT_FALSE(a->mHayError);
    EXPECT_DOUBLE_EQ(Valor("V_MA_ARTICULOS", "COSTO", "IDARTICULO = 'MESA'").toDouble(), 12.5);
    EXPECT_EQ(Valor("V_MA_ARTCATREL", "IDCATEGORIA", "IDARTICULO = 'MESA'").toString(), "C2");
    EXPECT_EQ(db->count("V_MA_ARTCATREL", "IDARTICULO = 'MESA'"), 1);
    EXPECT_DOUBLE_EQ(Valor("V_MA_PRECIOS", "COSTO", "IDARTICULO = 'MESA'").toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(Valor("V_MV_STOCK", "COSTO", "IDARTICULO = 'MESA'").toDouble(), 12.5);
    EXPECT_EQ(Valor("V_MA_ARTICULOS_REL", "RUTA_ARCHIVO", "IDARTICULO = 'MESA'").toString(), "plano's.pdf");
}

// ---- deletion ---------------------------------------------------------------------------------------------------

class ArticuloStdBorra : public ArticuloStdGraba {
protected:
    void ConFilas()
    {
        EnTodas("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD) VALUES ('MESA', 'x', 'UN')");
        EnTodas("INSERT INTO S_TA_EQUIV (IdArticulo, IDUNIDAD, IDUNIDAD_EQUIV, Coeficiente) VALUES ('MESA', 'CJ', 'UN', 6)");
        EnTodas("INSERT INTO V_MA_PRECIOS (IDLISTA, NOMBRE, IDARTICULO, TIPOLISTA) VALUES ('L2', 'Lista 2', 'MESA', 'V')");
        EnTodas("INSERT INTO V_MA_PRECIOS_BORRADOR (IDARTICULO, TIPOLISTA, IDLISTA) VALUES ('MESA', 'B', '')");
        db->exec("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD, TALLEDEFAULT) VALUES ('MESA|H|M|ROJO', 'x', 'UN', 'M')");
        db->exec("INSERT INTO S_TA_EQUIV (IdArticulo, IDUNIDAD, IDUNIDAD_EQUIV, Coeficiente) VALUES ('MESA|H|M|ROJO', 'CJ', 'UN', 6)");
    }
    QList<int> Filas(const std::function<int(const QString&, const QString&)>& cuenta)
    {
        const QString w = "IDARTICULO = 'MESA'";
        return {cuenta("V_MA_ARTICULOS", w), cuenta("S_TA_EQUIV", w), cuenta("V_MA_PRECIOS", w), cuenta("V_MA_PRECIOS_BORRADOR", w)};
    }
    QList<int> AquiB() { return Filas([&](const QString& t, const QString& w) { return db->count(t, w); }); }
    QList<int> EnB(const QString& d) { return Filas([&](const QString& t, const QString& w) { return CuentaEn(d, t, w); }); }
    int Variante(const QString& tabla) { return db->count(tabla, "IDARTICULO = 'MESA|H|M|ROJO'"); }
    static void UnaConfirmacion()
    {
        ASSERT_GE(TestOperator().shown().size(), 1u);
        EXPECT_EQ(TestOperator().shown().at(0).text, "Confirma la baja de este registro?");
        EXPECT_EQ(TestOperator().shown().at(0).title, "Atención!");
        EXPECT_EQ(TestOperator().shown().at(0).style, MsgBoxStyle::YesNo | MsgBoxStyle::Exclamation | MsgBoxStyle::DefaultButton2);
    }
};

TEST_F(ArticuloStdBorra, NoChangesNothing)
{
    ConFilas();
    Abre("MESA");
    TestOperator().answerMsgBox(MsgBoxResult::No);
    a->UtilVek1_click("borrar");
    UnaConfirmacion();
    EXPECT_TRUE(a->mModificacion);
    EXPECT_FALSE(a->mBaja);
    EXPECT_EQ(a->TxtFields[0].Texto, "MESA");
    EXPECT_EQ(AquiB(), (QList<int>{1, 1, 1, 1}));
    EXPECT_EQ(Variante("V_MA_ARTICULOS"), 1);
}

TEST_F(ArticuloStdBorra, TheArticleGoesWithItsRowsAndVariantsEverywhere)
{
    ConFilas();
    Abre("MESA");
    TestOperator().answerMsgBox(MsgBoxResult::Yes);
    a->UtilVek1_click("BORRAR");
    UnaConfirmacion();
    EXPECT_FALSE(a->mHayError);
    EXPECT_FALSE(a->mBaja);
    EXPECT_EQ(AquiB(), (QList<int>{0, 0, 0, 0}));
    for (const QString& d : kPuntosVenta)
        EXPECT_EQ(EnB(d), (QList<int>{0, 0, 0, 0})) << d.toStdString();
    EXPECT_EQ(Variante("V_MA_ARTICULOS"), 0);
    EXPECT_EQ(Variante("S_TA_EQUIV"), 0);
    EXPECT_EQ(db->count("V_MA_ARTICULOS", "IDARTICULO = 'TAB'"), 1);
}

TEST_F(ArticuloStdBorra, ARefusedDeletionLeavesEverythingAndTheNextSaveSuspendsTheArticle)
{
    ConFilas();
    db->exec("CREATE TRIGGER no_borra BEFORE DELETE ON V_MA_ARTICULOS WHEN OLD.IDARTICULO = 'MESA' "
             "BEGIN SELECT RAISE(ABORT, 'en uso'); END");
    Abre("MESA");
    TestOperator().answerMsgBox(MsgBoxResult::Yes).answerMsgBox(MsgBoxResult::OK);
    a->UtilVek1_click("BORRAR");
    UnaConfirmacion();
    ASSERT_EQ(TestOperator().shown().size(), 2u);
    EXPECT_TRUE(TestOperator().shown().at(1).text.contains("en uso"));
    // Nothing was deleted anywhere; the form keeps the article with its deletion pending.
    EXPECT_TRUE(a->mHayError);
    EXPECT_TRUE(a->mBaja);
    EXPECT_EQ(a->TxtFields[0].Texto, "MESA");
    EXPECT_EQ(AquiB(), (QList<int>{1, 1, 1, 1}));
    for (const QString& d : kPuntosVenta)
        EXPECT_EQ(EnB(d), (QList<int>{1, 1, 1, 1})) << d.toStdString();
    EXPECT_EQ(Variante("V_MA_ARTICULOS"), 1);
    EXPECT_FALSE(ModGlobal::gDB().gCnn->inTransaction());

    // The code validated again counts the article as existing; its save suspends it.
    a->CampoValida(a->TxtFields[0]);
    a->GrabaArticulo();
    EXPECT_FALSE(a->mHayError);
    EXPECT_EQ(Valor("V_MA_ARTICULOS", "SUSPENDIDO", "IDARTICULO = 'MESA'").toInt(), 1);
}

// A variant that refuses its deletion brings the error treatment's Abort/Retry/Ignore with the
// parent's deletion undone and the database free: another station writes while the box is up (and
// takes the refusal's cause away). Abort deletes nothing anywhere; Retry deletes the parent and
// its variants whole, here and at each point of sale.
TEST_F(ArticuloStdBorra, AVariantRefusingItsDeletionIsAskedWithNothingHeldAndRetryDeletesItAll)
{
    ConFilas();
    db->exec("CREATE TABLE BLOQUEO (X INTEGER)");
    db->exec("INSERT INTO BLOQUEO VALUES (1)");
    db->exec("CREATE TRIGGER no_borra_variante BEFORE DELETE ON V_MA_ARTICULOS WHEN OLD.IDARTICULO = 'MESA|H|M|ROJO' AND "
             "EXISTS (SELECT 1 FROM BLOQUEO) BEGIN SELECT RAISE(ABORT, 'variante en uso'); END");
    auto otraEstacion = [&](const QString& sql) {
        return [this, sql] {
            EXPECT_EQ(AquiB(), (QList<int>{1, 1, 1, 1})) << "nothing of the deletion stands while the box is up";
            QString error;
            EXPECT_TRUE(TestDb::OtraEstacionEscribe(db->path(), sql, 500, &error)) << error.toStdString();
        };
    };
    Abre("MESA");
    TestOperator()
        .answerMsgBox(MsgBoxResult::Yes)
        .expectMsgBox("variante en uso", MsgBoxResult::Abort, otraEstacion("UPDATE V_MA_PRECIOSCAB SET NOMBRE = NOMBRE"));
    a->UtilVek1_click("BORRAR");
    UnaConfirmacion();
    EXPECT_EQ(AquiB(), (QList<int>{1, 1, 1, 1}));
    for (const QString& d : kPuntosVenta)
        EXPECT_EQ(EnB(d), (QList<int>{1, 1, 1, 1})) << d.toStdString();
    EXPECT_EQ(Variante("V_MA_ARTICULOS"), 1);

    TestOperator().clear();
    Abre("MESA");
    TestOperator()
        .answerMsgBox(MsgBoxResult::Yes)
        .expectMsgBox("variante en uso", MsgBoxResult::Retry, otraEstacion("DELETE FROM BLOQUEO"));
    a->UtilVek1_click("BORRAR");
    UnaConfirmacion();
    EXPECT_FALSE(a->mHayError);
    EXPECT_EQ(AquiB(), (QList<int>{0, 0, 0, 0}));
    for (const QString& d : kPuntosVenta)
        EXPECT_EQ(EnB(d), (QList<int>{0, 0, 0, 0})) << d.toStdString();
    EXPECT_EQ(Variante("V_MA_ARTICULOS"), 0);
    EXPECT_EQ(Variante("S_TA_EQUIV"), 0);
}

// ---- draft mode -------------------------------------------------------------------------------------------------

TEST_F(ArticuloStdGraba, DraftModeWritesTheDraftRowOnly)
{
    Articulo("MESA", "UN", 5, "PRECIO1", "10");
    db->exec("INSERT INTO V_MA_PRECIOS (IDLISTA, NOMBRE, IDARTICULO, TIPOLISTA, COSTO) VALUES ('L1', 'Lista 1', 'MESA', 'V', 5)");
    a->pBorrador = true;
    Abre("MESA");
    // Unchanged prices (10 typed as 10.00): nothing is staged.
    a->SetTexto("precio1", "10.00");
    a->SetTexto("descripcion", "otra");
    a->UtilVek1_click("GRABAR");
    EXPECT_EQ(db->count("V_MA_PRECIOS_BORRADOR"), 0);

    Abre("MESA");
    a->SetTexto("precio1", "11");
    a->UtilVek1_click("GRABAR");
    Abre("MESA");
    a->SetTexto("precio1", "12");
    a->SetTexto("Costo", "6");
    a->UtilVek1_click("GRABAR");
    EXPECT_FALSE(a->mHayError);
    ASSERT_EQ(db->count("V_MA_PRECIOS_BORRADOR"), 1);
    EXPECT_DOUBLE_EQ(Valor("V_MA_PRECIOS_BORRADOR", "PRECIO1", "IDARTICULO = 'MESA'").toDouble(), 12);
    EXPECT_EQ(Valor("V_MA_PRECIOS_BORRADOR", "TIPOLISTA", "IDARTICULO = 'MESA'").toString(), "B");
    EXPECT_EQ(Valor("V_MA_PRECIOS_BORRADOR", "NOMBRE", "IDARTICULO = 'MESA'").toString(), "Lista Base");
    EXPECT_EQ(Valor("V_MA_PRECIOS_BORRADOR", "IDLISTA", "IDARTICULO = 'MESA'").toString(), "");
    // The article itself keeps its prices and description and gets no rows of the save.
    EXPECT_DOUBLE_EQ(Valor("V_MA_ARTICULOS", "PRECIO1", "IDARTICULO = 'MESA'").toDouble(), 10);
    EXPECT_EQ(Valor("V_MA_ARTICULOS", "DESCRIPCION", "IDARTICULO = 'MESA'").toString(), "MESA");
    EXPECT_EQ(db->count("S_TA_EQUIV", "IDARTICULO = 'MESA'"), 0);
    // The typed cost is staged with the draft row: the sale rows keep theirs until it is applied.
    EXPECT_DOUBLE_EQ(Valor("V_MA_PRECIOS_BORRADOR", "COSTO", "IDARTICULO = 'MESA'").toDouble(), 6);
    EXPECT_DOUBLE_EQ(Valor("V_MA_PRECIOS", "COSTO", "IDARTICULO = 'MESA'").toDouble(), 5);
    for (const QString& d : kPuntosVenta)
        EXPECT_EQ(CuentaEn(d, "V_MA_PRECIOS_BORRADOR", "IDARTICULO = 'MESA' AND TIPOLISTA = 'B'"), 1) << d.toStdString();
}

// Two stations staging one article's draft from the standard form: another station staged a price
// and the cost since this form showed the article. The price typed here is asked first (its value
// staged now, the value typed); the cost this operator did not change keeps what the other station
// staged, and so does the price answered No.
TEST_F(ArticuloStdGraba, DraftModeAsksWhereAnotherStationStagedTheSamePriceSinceTheArticleWasShown)
{
    Articulo("MESA", "UN", 5, "PRECIO1", "10");
    a->pBorrador = true;
    for (const int respuesta : {MsgBoxResult::No, MsgBoxResult::Yes}) {
        SCOPED_TRACE(respuesta == MsgBoxResult::No ? "No" : "Yes");
        db->exec("DELETE FROM V_MA_PRECIOS_BORRADOR");
        Abre("MESA");
        db->exec("INSERT INTO V_MA_PRECIOS_BORRADOR (IDARTICULO, TIPOLISTA, IDLISTA, NOMBRE, COSTO, PRECIO1, USUARIO) "
                 "VALUES ('MESA', 'B', '', 'Lista Base', 7, 15, 'OTRA')");
        a->SetTexto("precio1", "13");
        TestOperator().clear();
        TestOperator().answerMsgBox(respuesta);
        a->UtilVek1_click("GRABAR");
        EXPECT_FALSE(a->mHayError);
        const QStringList cajas = TestOperator().messages();
        ASSERT_EQ(cajas.size(), 1) << cajas.join("|").toStdString();
        EXPECT_TRUE(cajas[0].contains("(borrador)") && cajas[0].contains("15") && cajas[0].contains("13")) << cajas[0].toStdString();
        ASSERT_EQ(db->count("V_MA_PRECIOS_BORRADOR"), 1);
        EXPECT_DOUBLE_EQ(Valor("V_MA_PRECIOS_BORRADOR", "PRECIO1", "IDARTICULO = 'MESA'").toDouble(), respuesta == MsgBoxResult::No ? 15 : 13);
        EXPECT_DOUBLE_EQ(Valor("V_MA_PRECIOS_BORRADOR", "COSTO", "IDARTICULO = 'MESA'").toDouble(), 7);
        // Nothing live changed.
        EXPECT_DOUBLE_EQ(Valor("V_MA_ARTICULOS", "PRECIO1", "IDARTICULO = 'MESA'").toDouble(), 10);
        TestOperator().clear();
    }
}

} // namespace

namespace {

// ---- the toolbar -----------------------------------------------------------------------------------------------

TEST_F(ArticuloStdGraba, GrabarWritesThePriceListsFirstAndConfirmsAChangedCostAroundTheSave)
{
    Articulo("SILLA", "UN", 10);
    QStringList pasos;
    QList<double> costos; // the stored cost when the lists are written
    a->GrabaListasMarcadas = [&](bool ventas) {
        pasos << (ventas ? "ventas" : "compras");
        costos << Valor("V_MA_ARTICULOS", "COSTO", "IDARTICULO = 'SILLA'").toDouble();
    };
    Estandar::ConfirmaCosto() = [&](const Estandar::Confirmacion& c) {
        pasos << (c.Insumos ? "insumos" : "cotizaciones");
        EXPECT_EQ(c.LblTitulo, "El cambio en el Costo del Articulo SILLA afecta el costo de los siguientes articulos:");
    };
    Abre("SILLA");
    a->UtilVek1_click("GRABAR"); // the cost as shown: no confirmation
    EXPECT_EQ(pasos, (QStringList{"compras", "ventas"}));
    pasos.clear();
    Abre("SILLA");
    a->SetTexto("Costo", "12");
    a->UtilVek1_click("GRABAR");
    // The quotations are asked about before the save's transaction opens; the lists go first
    // inside it, the roll-up once it has committed.
    EXPECT_EQ(pasos, (QStringList{"cotizaciones", "compras", "ventas", "insumos"}));
    EXPECT_EQ(costos, (QList<double>{10, 10, 10, 10}));
    EXPECT_EQ(a->CodigoActual, "SILLA");
    EXPECT_DOUBLE_EQ(Valor("V_MA_ARTICULOS", "COSTO", "IDARTICULO = 'SILLA'").toDouble(), 12);

    // Draft mode never confirms, whatever the cost.
    pasos.clear();
    a->pBorrador = true;
    Abre("SILLA");
    a->SetTexto("Costo", "14");
    a->UtilVek1_click("GRABAR");
    EXPECT_EQ(pasos, (QStringList{"compras", "ventas"}));
    Estandar::ConfirmaCosto() = {};
}

TEST_F(ArticuloStdGraba, ARefusedValidationWritesNothingAndAnInternalFormIsHiddenAfterTheSave)
{
    NuevaMesa();
    bool listas = false;
    a->GrabaListasMarcadas = [&](bool) { listas = true; };
    a->ValidaAntesDeGrabar = [] { return false; };
    a->Tab = Estandar::TabInsumos;
    a->UtilVek1_click("GRABAR");
    EXPECT_FALSE(listas);
    EXPECT_FALSE(a->mGrabando);
    EXPECT_EQ(a->Tab, Estandar::TabDatosGenerales);
    EXPECT_EQ(db->count("V_MA_ARTICULOS", "IDARTICULO = 'MESA'"), 0);

    a->ValidaAntesDeGrabar = [] { return true; };
    a->pLlamadaInterna = true;
    int ocultas = 0;
    a->OcultaFormulario = [&] { ++ocultas; };
    TestOperator().answerMsgBox(MsgBoxResult::No);
    a->UtilVek1_click("GRABAR");
    EXPECT_EQ(db->count("V_MA_ARTICULOS", "IDARTICULO = 'MESA'"), 1);
    EXPECT_EQ(ocultas, 1);
    EXPECT_TRUE(a->pCancelar);
    EXPECT_FALSE(a->pAceptar);
}

TEST_F(ArticuloStdGraba, ReporteNamesTheArticleAndPlanillaShowsTheList)
{
    QString reporte, seleccion;
    QStringList sub;
    Estandar::ImprimeReporte() = [&](const QString& r, const QString& s, const QString&, const QStringList& l) {
        reporte = r;
        seleccion = s;
        sub = l;
    };
    a->TxtFields[0].Texto = "O'HARA";
    a->UtilVek1_click("reporte");
    EXPECT_EQ(reporte, "MA_ART5");
    EXPECT_EQ(seleccion, "{V_MA_ARTICULOS.IdArticulo} = 'O''HARA'");
    EXPECT_EQ(sub, (QStringList{"PreciosHistoricos", "Saldos", "Lista de Precios"}));
    Estandar::ImprimeReporte() = {};

    QString titulo, clave;
    ExtPlanilla::SetMuestra([&](ExtPlanilla::FrmPlanilla& v) {
        titulo = v.windowTitle();
        clave = v.ColumnaClave;
    });
    a->UtilVek1_click("PLANILLA");
    ExtPlanilla::SetMuestra({});
    EXPECT_EQ(titulo, QString::fromUtf8("Artículos"));
    EXPECT_EQ(clave, "ARTICULO");
}

// ---- statements of the save -----------------------------------------------------------------------------------

TEST_F(ArticuloStdGraba, TheRecordFollowsTheFormsRules)
{
    Config("ART_CuentaContable", "4.1");
    a = std::make_unique<Estandar>();
    a->Form_Load();
    NuevaMesa();
    a->TxtFields[0].Texto = "123";
    a->CampoValida(a->TxtFields[0]);
    a->CheckDe("Pesable")->Value = 1;
    a->CheckDe("Exento")->Value = 1;
    a->CheckDe("Exento")->Visible = false; // a hidden box writes 0
    a->ChkProduccion = 1;
    a->SetTexto("Procedencia", "Italia");
    a->TxtCondicionMayor = " 5 ";
    a->TxtCondicionClase = "2";
    TestOperator().answerMsgBox(MsgBoxResult::No);
    a->GrabaArticulo();
    ASSERT_FALSE(a->mHayError);
    const QString w = "TRIM(IDARTICULO) = '123'"; // a numeric code is stored right-aligned
    EXPECT_EQ(a->Texto("CodigoBarra"), "00123");
    EXPECT_EQ(Valor("V_MA_ARTICULOS", "CODIGOBARRA", w).toString().trimmed(), "00123");
    EXPECT_EQ(Valor("V_MA_ARTICULOS", "PESABLE", w).toInt(), 1);
    EXPECT_EQ(Valor("V_MA_ARTICULOS", "EXENTO", w).toInt(), 0);
    EXPECT_EQ(Valor("V_MA_ARTICULOS", "PROCEDENCIA", w).toString(), "PRODUCCION");
    EXPECT_EQ(Valor("V_MA_ARTICULOS", "CUENTACONTABLE", w).toString(), "4.1");
    EXPECT_TRUE(Valor("V_MA_ARTICULOS", "CUENTAPROVEEDOR", w).isNull());
    EXPECT_DOUBLE_EQ(Valor("V_MA_ARTICULOS", "ANCHO", w).toDouble(), 5);

    // Unticked, an origin that reads PRODUCCION (any case) is cleared.
    Abre("123");
    a->ChkProduccion = 0;
    a->SetTexto("Procedencia", "produccion");
    a->GrabaArticulo();
    EXPECT_EQ(Valor("V_MA_ARTICULOS", "PROCEDENCIA", w).toString(), "");
}

TEST_F(ArticuloStdGraba, UnitsComponentsAndSharedEquivalences)
{
    // Another article shares (CJ, UN, 12) and (UN, KG, 0.5) with everybody.
    db->exec("INSERT INTO S_TA_EQUIV (IdArticulo, IDUNIDAD, IDUNIDAD_EQUIV, Coeficiente, PARATODOS) VALUES "
             "('TAB', 'PQ', 'UN', 3, 1), ('TAB', 'UN', 'KG', 0.5, 1)");
    NuevaMesa();
    a->SetTexto("UD_CPRA", "un"); // the base unit in other letters: no row
    a->SetTexto("UD_STOCK", "CJ");
    a->TxtCoeficiente[1].Texto = "0.00"; // no coefficient: 1
    a->SetTexto("UMCB1", "KG");
    for (Estandar::Campo& c : a->txtCoefEAN)
        if (c.DataField.compare("CoefEAN1", Qt::CaseInsensitive) == 0)
            c.Texto = "2,5";
    a->MSFlexGrid2.SetTextMatrix(1, 4, "3");
    a->MSFlexGrid2.AgregaFila();
    a->MSFlexGrid2.AgregaFila();
    a->MSFlexGrid2.SetTextMatrix(2, 0, "*");
    a->MSFlexGrid2.SetTextMatrix(2, 1, "Tornillo 3mm");
    a->MSFlexGrid2.SetTextMatrix(2, 2, "UN");
    a->MSFlexGrid2.SetTextMatrix(2, 3, "4");
    a->MSFlexGrid2.SetTextMatrix(3, 0, "TAB");
    a->MSFlexGrid2.SetTextMatrix(3, 3, "0"); // no quantity: not written
    TestOperator().answerMsgBox(MsgBoxResult::No);
    a->GrabaArticulo();
    ASSERT_FALSE(a->mHayError);
    const QString w = "IDARTICULO = 'MESA'";
    EXPECT_EQ(db->count("S_TA_EQUIV", w + " AND IDUNIDAD = 'un' AND IDUNIDAD_EQUIV = 'UN' AND COEFICIENTE <> 1"), 0);
    EXPECT_DOUBLE_EQ(Valor("S_TA_EQUIV", "COEFICIENTE", w + " AND IDUNIDAD = 'CJ' AND IDUNIDAD_EQUIV = 'UN'").toDouble(), 1);
    EXPECT_DOUBLE_EQ(Valor("S_TA_EQUIV", "COEFICIENTE", w + " AND IDUNIDAD = 'KG' AND IDUNIDAD_EQUIV = 'UN'").toDouble(), 2.5);
    EXPECT_EQ(db->count("S_TA_EQUIV", w + " AND IDUNIDAD = 'UN' AND IDUNIDAD_EQUIV = 'UN'"), 1);
    // The shared rows copied, marked shared.
    EXPECT_DOUBLE_EQ(Valor("S_TA_EQUIV", "COEFICIENTE", w + " AND IDUNIDAD = 'PQ' AND PARATODOS = 1").toDouble(), 3);
    EXPECT_DOUBLE_EQ(Valor("S_TA_EQUIV", "COEFICIENTE", w + " AND IDUNIDAD_EQUIV = 'KG' AND PARATODOS = 1").toDouble(), 0.5);
    EXPECT_EQ(db->count("V_MA_INSUMOS", w), 2);
    EXPECT_EQ(Valor("V_MA_INSUMOS", "CLASEPR", w + " AND IDARTICULOINSUMO = 'TAB'").toInt(), 3);
    EXPECT_DOUBLE_EQ(Valor("V_MA_INSUMOS", "CANTIDAD", w + " AND IDARTICULOINSUMO = '*Tornillo 3mm'").toDouble(), 4);
}

TEST_F(ArticuloStdGraba, ClosingWritesFamilyAutomaticBarcodeAndImageFlag)
{
    Config("ValidaFamilia", "no");
    Config("CodigoBarraAutomatico", "SI");
    a = std::make_unique<Estandar>();
    a->Form_Load();
    NuevaMesa();
    a->SetTexto("IdFamilia", " F9 ");
    a->SetTexto("CodigoBarra", "999");
    a->mImagenModificada = true;
    a->mDocumentos = {Estandar::DocumentoRelacionado{}, Estandar::DocumentoRelacionado{"  a.pdf  ", " nota "}};
    TestOperator().answerMsgBox(MsgBoxResult::No);
    a->GrabaArticulo();
    ASSERT_FALSE(a->mHayError);
    EXPECT_EQ(Valor("V_TA_FAMILIAS", "DESCRIPCION", "IDFAMILIA = 'F9'").toString(), "F9");
    const QString id = Valor("V_MA_ARTICULOS", "ID", "IDARTICULO = 'MESA'").toString();
    EXPECT_EQ(Valor("V_MA_ARTICULOS", "CODIGOBARRA", "IDARTICULO = 'MESA'").toString().trimmed(), id);
    EXPECT_EQ(Valor("V_MA_ARTICULOS", "MODIFICOIMAGEN", "IDARTICULO = 'MESA'").toString(), "1");
    EXPECT_FALSE(a->mImagenModificada);
    EXPECT_EQ(db->count("V_MA_ARTICULOS_REL", "IDARTICULO = 'MESA'"), 1);
    EXPECT_EQ(Valor("V_MA_ARTICULOS_REL", "OBSERVACIONES", "IDARTICULO = 'MESA'").toString(), "nota");
    // The automatic barcode reached the points of sale with the row.
    for (const QString& d : kPuntosVenta)
        EXPECT_EQ(CuentaEn(d, "V_MA_ARTICULOS", "IDARTICULO = 'MESA' AND TRIM(CODIGOBARRA) = '" + id + "'"), 1) << d.toStdString();
}

} // namespace

namespace {

// ---- failure path ---------------------------------------------------------------------------------------------

// A closing write belongs to the save's transaction: when the database refuses it and the operator
// gives up, the article and all its rows are taken back and nothing reaches the points of sale;
// when the operator skips it, the rest of the save lands.
TEST_F(ArticuloStdGraba, AFailingClosingWriteAbandonedTakesTheWholeSaveBack)
{
    db->exec("CREATE TRIGGER rechaza_doc BEFORE INSERT ON V_MA_ARTICULOS_REL "
             "BEGIN SELECT RAISE(ABORT, 'documento rechazado'); END");
    NuevaMesa();
    a->mDocumentos = {Estandar::DocumentoRelacionado{"a.pdf", ""}};
    TestOperator().answerMsgBox(MsgBoxResult::No).answerMsgBox(MsgBoxResult::Abort);
    a->GrabaArticulo();
    EXPECT_TRUE(a->mHayError);
    ASSERT_EQ(TestOperator().shown().size(), 2u);
    const QList<int> nada{0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Aqui(), nada);
    for (const QString& d : kPuntosVenta)
        EXPECT_EQ(En(d), nada) << d.toStdString();
    EXPECT_FALSE(ModGlobal::gDB().gCnn->inTransaction());

    TestOperator().clear();
    TestOperator().answerMsgBox(MsgBoxResult::No).answerMsgBox(MsgBoxResult::Ignore);
    a->GrabaArticulo();
    EXPECT_EQ(Aqui(), (QList<int>{1, 2, 2, 1, 1, 0, 0}));
    for (const QString& d : kPuntosVenta)
        EXPECT_EQ(En(d), (QList<int>{1, 2, 2, 1, 1, 0, 0})) << d.toStdString();
    EXPECT_EQ(db->count("V_MA_ARTICULOS_REL"), 0);
}

// Every question of a save is asked with the database free: another station writes while each is
// on screen. A refusal the operator answers with Retry runs the whole save again, and a variant a
// save could not bring in line is told once the save has landed.
TEST_F(ArticuloStdGraba, AnotherStationWritesWhileEveryQuestionOfTheSaveIsOnScreen)
{
    auto otraEstacion = [&](const QString& sql) {
        return [this, sql] {
            QString error;
            EXPECT_TRUE(TestDb::OtraEstacionEscribe(db->path(), sql, 500, &error)) << error.toStdString();
        };
    };
    const QString escribe = "UPDATE V_MA_PRECIOSCAB SET NOMBRE = NOMBRE";
    db->exec("CREATE TABLE BLOQUEO (X INTEGER)");
    db->exec("CREATE TRIGGER rechaza_doc BEFORE INSERT ON V_MA_ARTICULOS_REL WHEN EXISTS (SELECT 1 FROM BLOQUEO) "
             "BEGIN SELECT RAISE(ABORT, 'documento rechazado'); END");
    db->exec("INSERT INTO BLOQUEO VALUES (1)");
    NuevaMesa();
    a->mDocumentos = {Estandar::DocumentoRelacionado{"a.pdf", ""}};
    // The other station takes the refusal's cause away while its question is up.
    TestOperator()
        .expectMsgBox("todas las listas de precios de ventas", MsgBoxResult::Yes, otraEstacion(escribe))
        .expectMsgBox("", MsgBoxResult::Retry, otraEstacion("DELETE FROM BLOQUEO"));
    a->GrabaArticulo();
    EXPECT_FALSE(a->mHayError);
    EXPECT_EQ(TestOperator().shown().size(), 2u);
    const QList<int> todo{1, 2, 2, 1, 1, 1, 1};
    EXPECT_EQ(Aqui(), todo);
    for (const QString& d : kPuntosVenta)
        EXPECT_EQ(En(d), todo) << d.toStdString();
    EXPECT_EQ(db->count("V_MA_ARTICULOS_REL", "IDARTICULO = 'MESA'"), 1);

    // A variant refused its update: the parent's save lands and the refusal is told after it.
    TestOperator().clear();
    Articulo("MESA|H|M|ROJO", "UN", 5, "TALLEDEFAULT, COLORDEFAULT", "'M', 'ROJO'");
    db->exec("CREATE TRIGGER rechaza_variante BEFORE UPDATE ON V_MA_ARTICULOS WHEN OLD.IDARTICULO = 'MESA|H|M|ROJO' "
             "BEGIN SELECT RAISE(ABORT, 'variante cerrada'); END");
    Abre("MESA");
    a->SetTexto("Costo", "8");
    TestOperator().expectMsgBox("", MsgBoxResult::OK, otraEstacion(escribe));
    a->GrabaArticulo();
    EXPECT_FALSE(a->mHayError);
    EXPECT_EQ(TestOperator().shown().size(), 1u);
    EXPECT_DOUBLE_EQ(Valor("V_MA_ARTICULOS", "COSTO", "IDARTICULO = 'MESA'").toDouble(), 8);
    EXPECT_DOUBLE_EQ(Valor("V_MA_ARTICULOS", "COSTO", "IDARTICULO = 'MESA|H|M|ROJO'").toDouble(), 5);
}

// Another station saved the article while this form showed it. F2 writes what the operator
// changed and leaves the rest as the other station wrote it, here and at every point of sale; a
// column both changed is asked first (its name, its value now, the value typed), and the answer
// decides which one stays.
TEST_F(ArticuloStdVentana, ASaveKeepsWhatAnotherStationChangedAndAsksWhereBothChangedOneField)
{
    const struct {
        const char* codigo;
        const char* otra;      // what the other station saved meanwhile
        int campo;             // the field the operator types into
        const char* tecleado;
        int respuesta;         // the answer to the question (0: no question)
        const char* esperado;  // the row as it ends, everywhere
    } casos[] = {
        {"SILLA1", "DESCRIPCION = 'Silla roja'", 7, "CJ", 0, "DESCRIPCION = 'Silla roja' AND IDUNIDAD = 'CJ'"},
        {"SILLA2", "COSTO = 20", 1, "Silla azul", 0, "DESCRIPCION = 'Silla azul' AND COSTO = 20"},
        {"SILLA3", "PUNTOPEDIDO = 7", 8, "12", 0, "PUNTOPEDIDO = 7 AND COSTO = 12"},
        {"SILLA4", "DESCRIPCION = 'Silla roja'", 1, "Silla azul", MsgBoxResult::Yes, "DESCRIPCION = 'Silla azul'"},
        {"SILLA5", "DESCRIPCION = 'Silla roja', IDUNIDAD = 'KG'", 1, "Silla azul", MsgBoxResult::No,
         "DESCRIPCION = 'Silla roja' AND IDUNIDAD = 'KG'"},
    };
    for (const auto& c : casos) {
        const QString w = QStringLiteral("IDARTICULO = '%1'").arg(c.codigo);
        EnTodas(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD, COSTO, PUNTOPEDIDO) VALUES "
                               "('%1', 'Silla', 'UN', 10, 2)")
                    .arg(c.codigo));
        Escribe(0, c.codigo);
        ASSERT_TRUE(frm->Modelo().mModificacion) << c.codigo;
        EnTodas(QStringLiteral("UPDATE V_MA_ARTICULOS SET %1 WHERE %2").arg(c.otra, w));
        Escribe(c.campo, c.tecleado);
        ASSERT_TRUE(TestOperator().shown().empty()) << TestOperator().messages().join("|").toStdString();
        if (c.respuesta)
            TestOperator().answerMsgBox(c.respuesta);
        QTest::keyClick(frm->TxtFields[1], Qt::Key_F2);
        const QStringList cajas = TestOperator().messages();
        if (c.respuesta) {
            ASSERT_EQ(cajas.size(), 1) << c.codigo << cajas.join("|").toStdString();
            EXPECT_TRUE(cajas[0].contains("Descripci") && cajas[0].contains("Silla roja") && cajas[0].contains("Silla azul"))
                << cajas[0].toStdString();
            EXPECT_EQ(TestOperator().shown()[0].style & MsgBoxStyle::DefaultButton2, MsgBoxStyle::DefaultButton2);
        } else {
            EXPECT_TRUE(cajas.isEmpty()) << c.codigo << cajas.join("|").toStdString();
        }
        EXPECT_EQ(db->count("V_MA_ARTICULOS", w + " AND " + c.esperado), 1) << c.codigo;
        for (const QString& d : kPuntosVenta)
            EXPECT_EQ(CuentaEn(d, "V_MA_ARTICULOS", w + " AND " + c.esperado), 1) << c.codigo << " " << d.toStdString();
        TestOperator().clear();
    }
}


// Another station saved the article's list prices while the form showed them: F2 writes the list
// prices the operator changed (none here) and leaves the ones the other station wrote, here and at
// every point of sale.
TEST_F(ArticuloStdVentana, ASaveKeepsTheListPricesAnotherStationChangedSinceTheFormShowedThem)
{
    EnTodas("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD, COSTO) VALUES ('SILLA', 'Silla', 'UN', 10)");
    EnTodas("INSERT INTO V_MA_PRECIOS (IDLISTA, NOMBRE, IDARTICULO, TIPOLISTA, COSTO, PRECIO1, PRECIO2) VALUES "
            "('L1', 'Lista 1', 'SILLA', 'V', 10, 12, 13)");
    Escribe(0, "SILLA");
    ASSERT_TRUE(frm->Modelo().mModificacion);
    EnTodas("UPDATE V_MA_PRECIOS SET PRECIO1 = 15 WHERE IDARTICULO = 'SILLA' AND IDLISTA = 'L1'");
    Escribe(1, "Silla azul");
    ASSERT_TRUE(TestOperator().shown().empty()) << TestOperator().messages().join("|").toStdString();
    QTest::keyClick(frm->TxtFields[1], Qt::Key_F2);
    EXPECT_TRUE(TestOperator().shown().empty()) << TestOperator().messages().join("|").toStdString();
    const QString w = "IDARTICULO = 'SILLA' AND IDLISTA = 'L1' AND PRECIO1 = 15 AND PRECIO2 = 13 AND COSTO = 10";
    EXPECT_EQ(db->count("V_MA_PRECIOS", w), 1);
    for (const QString& d : kPuntosVenta) EXPECT_EQ(CuentaEn(d, "V_MA_PRECIOS", w), 1) << d.toStdString();
    EXPECT_EQ(db->count("V_MA_ARTICULOS", "IDARTICULO = 'SILLA' AND DESCRIPCION = 'Silla azul'"), 1);
}

} // namespace

namespace {

TEST_F(ArticuloStdGraba, NuevoProposesTheNextFreeCodeAndCancelarAsksFirst)
{
    a->TxtFields[0].Texto = "TECLEADO";
    a->UtilVek1_click("nuevo");
    EXPECT_TRUE(a->mAlta);
    EXPECT_FALSE(a->TxtFields[0].Texto.trimmed().isEmpty());
    EXPECT_NE(a->TxtFields[0].Texto, "TECLEADO");

    a->SetTexto("descripcion", "algo");
    TestOperator().answerMsgBox(MsgBoxResult::No);
    a->UtilVek1_click("CANCELAR");
    EXPECT_EQ(a->Texto("descripcion"), "algo");
    ASSERT_EQ(TestOperator().shown().size(), 1u);
    EXPECT_EQ(TestOperator().shown().at(0).title, "Aviso al Operador");
    EXPECT_EQ(TestOperator().shown().at(0).style, MsgBoxStyle::YesNo | MsgBoxStyle::Question | MsgBoxStyle::DefaultButton2);

    a->pLlamadaInterna = true;
    int ocultas = 0;
    a->OcultaFormulario = [&] { ++ocultas; };
    TestOperator().answerMsgBox(MsgBoxResult::Yes);
    a->UtilVek1_click("CANCELAR");
    EXPECT_EQ(ocultas, 1);
    EXPECT_TRUE(a->pCancelar);
    EXPECT_EQ(db->count("V_MA_ARTICULOS"), 1); // nothing saved
}

// Every amount field of the standard form, for each text of the table: what it shows after Enter
// is what the save stores here and at every point of sale, or it refuses the text with its message.
TEST_F(ArticuloStdVentana, EveryAmountFieldStoresWhatItShowsOrRefuses)
{
    EnTodas("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD, COSTO, TASAIVA, PRECIO1, KILOS) VALUES "
            "('SILLA', 'Silla', 'UN', 10, 21, 12.5, 2)");
    EnTodas("INSERT INTO V_MA_PRECIOS (IDLISTA, NOMBRE, IDARTICULO, TIPOLISTA, COSTO) VALUES ('L1', 'Lista 1', 'SILLA', 'V', 10)");
    Config("PIVA", "21");
    const QString w = "IDARTICULO = 'SILLA'";
    for (const ImporteTecleado& tabla : kImportesTecleados) {
        const char* t = tabla.tecleado;
        const QString texto = QString::fromLatin1(t);
        frm.reset();
        frm = std::make_unique<frmMA_Articulos>();
        frm->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frm.get()));
        Escribe(0, "SILLA");
        ASSERT_TRUE(frm->Modelo().mModificacion);
        const QVector<int> campos = CamposNumericos(*frm);
        ASSERT_GE(campos.size(), 10);
        const QStringList textos = TecleaEnTodosYGraba(*frm, campos, tabla);
        ASSERT_TRUE(TestOperator().shown().empty()) << t << ": " << TestOperator().messages().join("|").toStdString();
        for (int k = 0; k < campos.size(); ++k) {
            const int i = campos[k];
            const QString df = frm->Modelo().TxtFields[i].DataField.trimmed();
            Currency mostrado;
            ASSERT_TRUE(textos[k].trimmed().isEmpty() || ModFormato::LeeImporte(textos[k], mostrado))
                << t << " " << df.toStdString() << " shows " << textos[k].toStdString();
            EXPECT_EQ(S(Currency::fromDouble(Valor("V_MA_ARTICULOS", df, w).toDouble())), S(mostrado))
                << t << " " << df.toStdString() << " shows " << textos[k].toStdString();
            for (const QString& d : kPuntosVenta)
                EXPECT_EQ(S(Currency::fromDouble(EnPuntoVenta(d, "SELECT " + df + " FROM V_MA_ARTICULOS WHERE " + w).toDouble())),
                          S(mostrado))
                    << t << " " << df.toStdString() << " at " << d.toStdString();
            // The sale list takes the cost the field shows.
            if (df.compare(QLatin1String("Costo"), Qt::CaseInsensitive) == 0) {
                EXPECT_EQ(S(Currency::fromDouble(Valor("V_MA_PRECIOS", "COSTO", w + " AND TIPOLISTA = 'V'").toDouble())), S(mostrado))
                    << t << " list row";
            }
        }
    }
}

// A value no column holds, in every numeric field of the standard form: refused where it is typed,
// and a save asked for with it still there writes nothing here or at any point of sale.
TEST_F(ArticuloStdVentana, ValuesNoColumnHoldsAreRefusedWhereTyped)
{
    EnTodas("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD, COSTO, TASAIVA, PRECIO1) VALUES "
            "('SILLA', 'Silla', 'UN', 10, 21, 12.5)");
    Config("PIVA", "21");
    const QString w = "IDARTICULO = 'SILLA'";
    auto abre = [&] {
        frm.reset();
        frm = std::make_unique<frmMA_Articulos>();
        frm->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frm.get()));
        Escribe(0, "SILLA");
    };
    abre();
    const QVector<int> campos = CamposNumericos(*frm, false);
    ASSERT_GE(campos.size(), 10);
    for (const QString& texto : kTextosSinCabida) {
        for (int i : campos) {
            const QString df = frm->Modelo().TxtFields[i].DataField.trimmed();
            QLineEdit* e = frm->TxtFields[i];
            const QVariant antes = Valor("V_MA_ARTICULOS", df, w);
            const QString mostrado = e->text();
            TestOperator().clear();
            TestOperator().answerMsgBox(MsgBoxResult::OK);
            TecleaEnCampo(e, texto);
            const QString tecleado = e->text();
            if (!TestOperator().shown().empty()) {
                // Refused as it came in (a paste): the field kept its own text.
                EXPECT_EQ(TestOperator().shown().front().title.toStdString(), "Aviso al operador...") << df.toStdString();
                EXPECT_EQ(tecleado, mostrado) << df.toStdString();
                TestOperator().clear();
                continue;
            }
            QTest::keyClick(e, Qt::Key_Return);
            if (TestOperator().shown().empty()) {
                // A key the field's filter drops never reaches the screen: what it shows is a number.
                Currency c;
                EXPECT_NE(tecleado, texto) << df.toStdString() << " took " << texto.toStdString();
                EXPECT_TRUE(ImporteMostrado(e, c)) << df.toStdString() << " shows " << e->text().toStdString();
                continue;
            }
            EXPECT_EQ(TestOperator().shown().front().title.toStdString(), "Aviso al operador...")
                << df.toStdString() << ": " << TestOperator().shown().front().text.toStdString();
            TestOperator().clear();
            TestOperator().answerMsgBox(MsgBoxResult::OK);
            QTest::keyClick(e, Qt::Key_F2);
            EXPECT_EQ(TestOperator().shown().size(), 1u) << df.toStdString() << ": " << TestOperator().messages().join("|").toStdString();
            TestOperator().clear();
            EXPECT_EQ(Valor("V_MA_ARTICULOS", df, w), antes) << df.toStdString();
            for (const QString& d : kPuntosVenta)
                EXPECT_EQ(EnPuntoVenta(d, "SELECT " + df + " FROM V_MA_ARTICULOS WHERE " + w), antes) << df.toStdString() << " at " << d.toStdString();
            // The field's own text back for the next one.
            TecleaEnCampo(e, mostrado);
            QTest::keyClick(e, Qt::Key_Return);
            ASSERT_TRUE(TestOperator().shown().empty()) << df.toStdString() << ": " << TestOperator().messages().join("|").toStdString();
        }
    }
}

} // namespace

} // namespace test_articulo_std_graba
