/*
 * Checks the article form against a temporary SQLite database, through the window, through the
 * model behind it and through the form registry. The fixture resets the process-wide session
 * state, opens the database through the global connection and stores one article with a single
 * component. One test loads that article in the window, destroys the window and loads it again
 * with the model alone, expecting equal values. The other gets the form from the registry's
 * factory and uses it through its general interface.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>

#include <memory>

#include "ArticuloSuper.h"
#include "CfgMasUsadas.h"
#include "DB_Dll.h"
#include "ExtUtil.h"
#include "FrmMA_ArticulosSuper.h"
#include "ModAbrirArticulo.h"
#include "ModConfiguracion.h"
#include "ModGlobal.h"
#include "TestDb.h"

namespace {

class FrmArticulosSuperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // State left by an earlier test in the same process is dropped before the new connection
        // is set up.
        Limpia();
        db = std::make_unique<TestDb>("superfrm.db");
        DB_Dll& m = ModGlobal::gDB();
        m.gServidor = QStringLiteral("#SQLITE");
        m.gDBName = db->path();
        m.gUsuario = QStringLiteral("prueba");
        m.gUserPassWord = QStringLiteral("prueba");
        m.OpenServerADODB(false, 3, QString(), false, false);
        // A fatal failure here makes GoogleTest skip the test body, but TearDown still runs.
        ASSERT_TRUE(m.gOpenFlag);
        m.gEsAdmin = true;
        ModGlobal::gUsuarioSistema = QStringLiteral("ANA");
        db->exec("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'CantidadDecimalesArticulos', '2')");
        db->exec("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'UsaTareasEnArticulos', 'SI')");
        // The cost shown is worked out from the supplier list price (class 1) and what is added to it.
        db->exec("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, COSTO, PRECIO1, USATALLE, PERECEDERO) VALUES "
                 "('                    12345', 'MESA ROBLE', 100.5, 100.5, 1, 0)");
        db->exec("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, COSTO) VALUES ('TAB', 'TABLA', 10.5)");
        // The parent code is stored padded with leading spaces, while the tests open it as plain
        // "12345", so the lookup has to match the two.
        db->exec("INSERT INTO V_MA_INSUMOS (IDARTICULO, IDARTICULOINSUMO, IDUNIDADINSUMO, CANTIDAD) VALUES "
                 "('                    12345', 'TAB', 'UN', 2)");
    }
    void TearDown() override
    {
        // The globals go first, while the database they were pointed at still exists.
        Limpia();
        db.reset();
    }
    static void Limpia()
    {
        ArticuloSuper::Liberar();
        ModGlobal::ResetSessionGlobals();
        ModConfiguracion::ResetModConfiguracion();
        ModCfgMasUsadas::ResetCfgMasUsadas();
        Articulos::ResetArticulos();
        ResetExtUtil();
    }
    std::unique_ptr<TestDb> db;
};

TEST_F(FrmArticulosSuperTest, OpenedByCodeShowsTheModelsValues)
{
    auto frm = std::make_unique<FrmMA_ArticulosSuper>();
    ASSERT_EQ(frm->TxtFields.size(), 70);
    EXPECT_EQ(frm->TxtFields[0]->property("DataField").toString(), "IdArticulo");
    EXPECT_EQ(frm->SSTab1->count(), 7);
    EXPECT_EQ(frm->SSTab1->tabText(6), "Planilla");
    EXPECT_EQ(frm->SSTab2->count(), 3);
    EXPECT_FALSE(frm->SSTab1->isTabEnabled(2));
    frm->Modelo().ChkLimpiar = 0;
    frm->SetTextoCodigo("12345");
    frm->pLlamadaInterna = true;
    // Activation does the loading: the code and the internal-call flag must be set before it.
    frm->Form_Activate();
    EXPECT_EQ(frm->TxtFields[1]->text(), "MESA ROBLE");
    EXPECT_EQ(frm->TxtFields[8]->text(), "100.50");
    EXPECT_TRUE(frm->ChkFields[8]->isChecked());
    EXPECT_FALSE(frm->TxtFields[0]->isEnabled());
    EXPECT_TRUE(frm->SSTab1->isTabEnabled(4));
    // Stops the test before item(1, 0) could be a null pointer.
    ASSERT_GE(frm->MSFlexGrid2->rowCount(), 2);
    EXPECT_EQ(frm->MSFlexGrid2->item(1, 0)->text(), "TAB");
    // Quantity 2 times the component's cost of 10.5 gives 21.00.
    EXPECT_EQ(frm->MSFlexGrid2->item(1, 5)->text(), "21.00");

    // The same article through the model alone, with no window, gives the same values.
    frm.reset();
    // The model went with the window, so the values checked below can't be left over from it.
    EXPECT_FALSE(ArticuloSuper::Existe());
    ArticuloSuper& a = ArticuloSuper::Global();
    a.ChkLimpiar = 0;
    a.AbreArticulo("12345");
    EXPECT_EQ(a.TxtFields[1].Texto, "MESA ROBLE");
    EXPECT_EQ(a.TxtFields[8].Texto, "100.50");
    EXPECT_EQ(a.ChkFields[8].Value, 1);
    EXPECT_EQ(a.MSFlexGrid2.TextMatrix(1, 5), "21.00");
}

TEST_F(FrmArticulosSuperTest, RegisteredAsTheRetailEdition)
{
    FrmMA_ArticulosSuper::Registra();
    FormularioArticulo* f = RegistroFormularios::Formulario(RegistroFormularios::Edicion::Retail);
    ASSERT_NE(f, nullptr);
    EXPECT_NE(dynamic_cast<FrmMA_ArticulosSuper*>(f), nullptr);
    f->SetTextoCodigo("TAB");
    EXPECT_EQ(f->TextoCodigo(), "TAB");
    EXPECT_EQ(f->Caption(), "Maestro de Articulos");
    RegistroFormularios::LiberaFormulario(RegistroFormularios::Edicion::Retail);
    // Limpia doesn't touch the registry, so the test replaces its own factory with an empty one
    // after releasing the form.
    RegistroFormularios::InstalaFabrica(RegistroFormularios::Edicion::Retail, {});
}

} // namespace
