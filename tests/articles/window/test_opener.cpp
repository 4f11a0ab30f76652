/*
 * Checks how Articulos::AbrirFichaArticulo chooses, prepares, shows and releases the article form.
 * The fixture swaps the factories of both editions for one that builds a double, and each double
 * writes what happens to it into a log owned by the fixture. A test states its request through the
 * Articulos globals or a command line, adds configuration and draft rows where needed, calls the
 * opener, and then reads the log. The log has to live outside the form because a modal opening
 * destroys the form before control returns to the test.
 */
#include <QLineEdit>
#include <QPalette>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>

#include "EnPantalla.h"
#include "../common/CommonFixture.h"
#include "ExtUtil.h"
#include "articles/window/FormularioArticulo.h"
#include "articles/window/ModAbrirArticulo.h"

namespace test_opener {

namespace {

using RegistroFormularios::Edicion;

// What the double forms saw, for the test to read after the opener released them.
struct Bitacora {
    int creados = 0;
    int liberados = 0;
    QStringList codigos;            // every text put into the code field
    QString caption;
    bool chkOculto = false;
    std::set<std::pair<int, int>> solapasOcultas;
    int activaciones = 0;
    int modales = 0;
    int sinEsperar = 0;
    // Taken at the modal showing, so it stays false when the form was never activated or was shown
    // without waiting.
    bool activadoAntesDeMostrar = false;
    // Public variables as they stood when the form was shown.
    bool interna = false, precios = false, aceptar = true, cancelar = true, borrador = false;
    // Marks of the price fields at the modal showing.
    QString tooltipPrecio1, tooltipCosto;
    bool negritaPrecio1 = false, negritaCosto = false;
    QColor colorPrecio1, colorCosto;
};

// Serves for either edition; the log passed in tells them apart. It keeps a reference to that log
// and writes to it even while being destroyed, so the log must outlive the form.
class FormularioDoble : public FormularioArticulo {
public:
    FormularioDoble(Bitacora& b, bool cargaPoneBorrador) : m_b(b)
    {
        ++m_b.creados;
        if (cargaPoneBorrador) // the retail load under PreciosArticulosPorBorrador
            Articulos::gBorrador = true;
        // The order matters: the other methods reach the fields by position, 0 for the code, 1 for
        // COSTO and 2 for PRECIO1.
        for (const char* campo : {"IdArticulo", "COSTO", "PRECIO1"}) {
            auto* t = new QLineEdit;
            SetDataField(t, QString::fromLatin1(campo));
            m_campos.push_back(t);
        }
        // The values on screen that a draft row is compared with. A draft of 10 and 25.5 therefore
        // agrees on the cost and differs on the price.
        m_campos[1]->setProperty("text", QStringLiteral("10"));
        m_campos[2]->setProperty("text", QStringLiteral("20"));
    }
    ~FormularioDoble() override
    {
        ++m_b.liberados;
        // The edits are created without a parent, so no Qt object deletes them and the form has
        // to.
        qDeleteAll(m_campos);
    }
    void SetTextoCodigo(const QString& texto) override
    {
        m_b.codigos << texto;
        // The text is also kept in the field, so that TextoCodigo gives back what was last put in.
        // The cast holds because the constructor fills the array with QLineEdit objects alone.
        static_cast<QLineEdit*>(m_campos[0])->setText(texto);
    }
    QString TextoCodigo() const override { return static_cast<QLineEdit*>(m_campos[0])->text(); }
    void OcultaChkLimpiar() override { m_b.chkOculto = true; }
    void SetCaption(const QString& c) override { m_b.caption = c; }
    QString Caption() const override { return m_b.caption; }
    void SetSolapaVisible(int control, int indice, bool visible) override
    {
        // Only hiding is recorded, as a pair of control and tab index. Showing a tab again does
        // not take its pair out of the set.
        if (!visible)
            m_b.solapasOcultas.insert({control, indice});
    }
    void Form_Activate() override { ++m_b.activaciones; }
    ControlArray TxtFieldsArreglo() const override { return m_campos; }
    // Opens no window and returns at once, so the opener runs on to its release step. Everything a
    // test wants to know about the form's state must be copied here, while the form and its fields
    // still exist.
    void MuestraModal() override
    {
        ++m_b.modales;
        m_b.activadoAntesDeMostrar = m_b.activaciones > 0;
        m_b.interna = pLlamadaInterna;
        m_b.precios = pLlamadaPrecios;
        // Both log values start as true, so the false the tests expect can only come from this
        // copy.
        m_b.aceptar = pAceptar;
        m_b.cancelar = pCancelar;
        m_b.borrador = pBorrador;
        auto* costo = static_cast<QLineEdit*>(m_campos[1]);
        auto* precio = static_cast<QLineEdit*>(m_campos[2]);
        m_b.tooltipCosto = costo->toolTip();
        m_b.tooltipPrecio1 = precio->toolTip();
        m_b.negritaCosto = costo->font().bold();
        m_b.negritaPrecio1 = precio->font().bold();
        m_b.colorCosto = costo->palette().color(QPalette::Text);
        m_b.colorPrecio1 = precio->palette().color(QPalette::Text);
    }
    // Counts the call and copies nothing else, so the rest of the log is left as it was.
    void MuestraSinEsperar() override { ++m_b.sinEsperar; }

private:
    Bitacora& m_b;
    ControlArray m_campos;
};

// Gives each test two logs, one per edition, and one stored article, A1. A log with creados at 0
// proves that the edition was not touched.
class AbrirFichaTest : public CommonDbTest {
protected:
    void SetUp() override
    {
        CommonDbTest::SetUp();
        Articulos::ResetArticulos();
        // InstalaFabrica hands back the factory it replaces, which TearDown needs. The lambda
        // reads retailPoneBorrador when a form is built, so a test may still change it after
        // SetUp.
        m_prevRetail = RegistroFormularios::InstalaFabrica(Edicion::Retail, [this] {
            return std::make_unique<FormularioDoble>(retail, retailPoneBorrador);
        });
        m_prevEstandar = RegistroFormularios::InstalaFabrica(Edicion::Estandar, [this] {
            return std::make_unique<FormularioDoble>(estandar, false);
        });
        // The blanks around the description are deliberate: the captions expected below have it
        // trimmed.
        db->exec("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION) VALUES ('A1', ' Tornillo 5mm ')");
    }
    void TearDown() override
    {
        // Any form still loaded goes first, while the logs it refers to exist and before the
        // former factories return. The stand-alone case shows its form without waiting, so one may
        // be left here.
        RegistroFormularios::LiberaFormulario(Edicion::Retail);
        RegistroFormularios::LiberaFormulario(Edicion::Estandar);
        RegistroFormularios::InstalaFabrica(Edicion::Retail, m_prevRetail);
        RegistroFormularios::InstalaFabrica(Edicion::Estandar, m_prevEstandar);
        Articulos::ResetArticulos();
        CommonDbTest::TearDown();
    }
    // Puts the globals in the state that an internal caller leaves before it opens the form. All
    // four are written, so nothing carries over from an earlier request in the same test.
    void PideInterna(const QString& codigo, bool borrador, bool precios)
    {
        Articulos::gLlamadaInterna = true;
        Articulos::gCod = codigo;
        Articulos::gBorrador = borrador;
        Articulos::gLlamadaPrecios = precios;
    }

    Bitacora retail, estandar;
    bool retailPoneBorrador = false;

private:
    RegistroFormularios::Fabrica m_prevRetail, m_prevEstandar;
};

// Only "SI" chooses the retail edition, with case and surrounding blanks ignored; "S", "NO" and a
// missing key give the standard one.
TEST_F(AbrirFichaTest, LaClaveRetailEligeLaEdicion)
{
    struct Caso { const char* valor; bool esRetail; };
    const Caso casos[] = {{"SI", true}, {"si", true}, {" Si ", true}, {"NO", false}, {"S", false}, {nullptr, false}};
    for (const Caso& c : casos) {
        // Both the stored row and whatever the configuration module holds must go, or the previous
        // case could answer for this one.
        db->exec("DELETE FROM TA_CONFIGURACION");
        ModConfiguracion::ResetModConfiguracion();
        if (c.valor)
            Config("retail", QString::fromLatin1(c.valor));
        // Safe to clear between cases only because the previous form was already released, as the
        // liberados check confirms.
        retail = {};
        estandar = {};
        PideInterna(" A1 ", false, false);
        Articulos::AbrirFichaArticulo();
        const Bitacora& usada = c.esRetail ? retail : estandar;
        const Bitacora& otra = c.esRetail ? estandar : retail;
        EXPECT_EQ(usada.modales, 1) << (c.valor ? c.valor : "(sin clave)");
        EXPECT_EQ(otra.creados, 0);
        // The code goes in trimmed, twice (the load may clear it), and the form is released.
        EXPECT_EQ(usada.codigos, QStringList({"A1", "A1"}));
        EXPECT_EQ(usada.liberados, 1);
        EXPECT_TRUE(usada.interna);
        EXPECT_FALSE(usada.aceptar);
        EXPECT_FALSE(usada.cancelar);
        EXPECT_FALSE(usada.borrador);
        EXPECT_TRUE(usada.caption.isEmpty());
        EXPECT_TRUE(usada.solapasOcultas.empty());
        EXPECT_FALSE(usada.chkOculto);
    }
}

// The request is made once and opened twice. Since precios is overwritten at each showing, finding
// it true at the end means the flag was still in force for the second form.
TEST_F(AbrirFichaTest, CadaAperturaCreaUnFormularioNuevo)
{
    PideInterna("A1", false, true);
    Articulos::AbrirFichaArticulo();
    Articulos::AbrirFichaArticulo();
    EXPECT_EQ(estandar.creados, 2);
    EXPECT_EQ(estandar.liberados, 2);
    EXPECT_TRUE(estandar.precios);
    EXPECT_FALSE(RegistroFormularios::HayFormulario(Edicion::Estandar));
}

TEST_F(AbrirFichaTest, UnFormularioYaCargadoSeUsaYSeLibera)
{
    Config("retail", "SI");
    // Asking for the form loads it, so creados is already 1 before the opener runs. It must stay
    // 1: the opener takes the loaded form and still releases it afterwards.
    ASSERT_NE(RegistroFormularios::Formulario(Edicion::Retail), nullptr); // the hidden price engine
    PideInterna("A1", false, false);
    Articulos::AbrirFichaArticulo();
    EXPECT_EQ(retail.creados, 1);
    EXPECT_EQ(retail.modales, 1);
    EXPECT_FALSE(RegistroFormularios::HayFormulario(Edicion::Retail));
}

TEST_F(AbrirFichaTest, EstandarEnBorradorOcultaSolapasYMarcaDiferencias)
{
    // The cost equals the 10 on the form and gets no mark, while 25.5 against 20 gets bold type,
    // the colour and a tooltip with the draft price. If the 'V' row below were read, 99 would
    // differ from both.
    db->exec("INSERT INTO V_MA_PRECIOS_BORRADOR (IDARTICULO, TIPOLISTA, COSTO, PRECIO1) VALUES ('A1', 'B', 10, 25.5)");
    // A draft row of another list kind is no article-master row.
    db->exec("INSERT INTO V_MA_PRECIOS_BORRADOR (IDARTICULO, TIPOLISTA, COSTO, PRECIO1) VALUES ('A1', 'V', 99, 99)");
    PideInterna("A1", true, true);
    Articulos::AbrirFichaArticulo();
    EXPECT_EQ(estandar.caption, "Borrador de Cambios de Precios (A1 - Tornillo 5mm)");
    const std::set<std::pair<int, int>> ocultas = {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 0}, {2, 2}};
    EXPECT_EQ(estandar.solapasOcultas, ocultas);
    EXPECT_TRUE(estandar.chkOculto);
    EXPECT_TRUE(estandar.borrador);
    // Activation has to come before the modal showing, since that call blocks in a real form.
    EXPECT_TRUE(estandar.activadoAntesDeMostrar);
    EXPECT_EQ(estandar.modales, 1);
    EXPECT_TRUE(estandar.negritaPrecio1);
    EXPECT_EQ(estandar.colorPrecio1, QColor(192, 0, 0));
    EXPECT_EQ(estandar.tooltipPrecio1, EnPantalla("25.50"));
    EXPECT_FALSE(estandar.negritaCosto);
    EXPECT_TRUE(estandar.tooltipCosto.isEmpty());
}

// ZZ9 is neither an article nor a draft row. The caption keeps its fixed parts around the empty
// description, and the opening goes ahead.
TEST_F(AbrirFichaTest, EstandarEnBorradorSinFilaNoMarcaNadaYCodigoInexistenteDaDescripcionVacia)
{
    PideInterna("ZZ9", true, false);
    Articulos::AbrirFichaArticulo();
    EXPECT_EQ(estandar.caption, "Borrador de Cambios de Precios (ZZ9 - )");
    EXPECT_FALSE(estandar.negritaPrecio1);
    EXPECT_TRUE(estandar.tooltipPrecio1.isEmpty());
}

TEST_F(AbrirFichaTest, RetailEnBorradorSoloCaptionYMantenerValores)
{
    Config("retail", "SI");
    // 99 differs from the 20 on the form, so the standard edition would mark it; the retail one
    // must leave the field alone.
    db->exec("INSERT INTO V_MA_PRECIOS_BORRADOR (IDARTICULO, TIPOLISTA, PRECIO1) VALUES ('A1', 'B', 99)");
    PideInterna("A1", true, false);
    Articulos::AbrirFichaArticulo();
    EXPECT_EQ(retail.caption, "Borrador de Cambios de Precios (A1 - Tornillo 5mm)");
    EXPECT_TRUE(retail.chkOculto);
    EXPECT_TRUE(retail.borrador);
    EXPECT_TRUE(retail.solapasOcultas.empty());
    EXPECT_EQ(retail.activaciones, 0);
    EXPECT_FALSE(retail.negritaPrecio1);
}

TEST_F(AbrirFichaTest, LaCargaDelRetailPuedeEncenderElBorrador)
{
    Config("retail", "SI");
    // The request itself says no draft, and the flag comes on while the form is being built. The
    // opener must therefore read gBorrador after creating the form, not before.
    retailPoneBorrador = true;
    PideInterna("A1", false, false);
    Articulos::AbrirFichaArticulo();
    EXPECT_TRUE(Articulos::gBorrador);
    EXPECT_TRUE(retail.borrador);
    EXPECT_EQ(retail.caption, "Borrador de Cambios de Precios (A1 - Tornillo 5mm)");
}

TEST_F(AbrirFichaTest, CargaLosValoresDeRedondeoEnCadaLlamada)
{
    PideInterna("A1", false, false);
    Articulos::AbrirFichaArticulo();
    EXPECT_EQ(Articulos::gRedondeoArticulos, 0.0f); // missing keys read as a blank
    EXPECT_EQ(Articulos::gDecimalesArticulos, 0.0f);
    Config("RedondeoDecimalesArticulos", "0.05");
    Config("CantidadDecimalesArticulos", "2");
    // Drops what the module may hold from the first opening, when both keys were missing, so the
    // second one reads the new rows.
    ModConfiguracion::ResetModConfiguracion();
    Articulos::AbrirFichaArticulo();
    EXPECT_EQ(Articulos::gRedondeoArticulos, 0.05f);
    EXPECT_EQ(Articulos::gDecimalesArticulos, 2.0f);
}

TEST_F(AbrirFichaTest, ItemsDeLaLineaDeComando)
{
    // An item runs from its name to the next ";". Blanks around the name and value are dropped and
    // so is an "=" inside the value, which is how " A=1 " becomes "A1".
    Articulos::SetLineaComando("@Server=x;@LlamadaInterna=1;@Cod= A=1 ;@LlamadaPrecios = 1;@Borrador=1");
    Articulos::AbrirFichaArticulo();
    EXPECT_TRUE(Articulos::gLlamadaInterna);
    EXPECT_EQ(Articulos::gCod, "A1");
    EXPECT_TRUE(Articulos::gLlamadaPrecios);
    EXPECT_FALSE(Articulos::gBorrador); // the last item has no ";" after it
    EXPECT_EQ(estandar.modales, 1);
    EXPECT_EQ(estandar.codigos.value(0), "A1");
    EXPECT_TRUE(estandar.precios);
}

// The command line only fills in what the caller left unset: B2 does not replace A1, and a 0 does
// not turn off a flag. Of the values tried, only "1" turns the draft flag on.
TEST_F(AbrirFichaTest, ValoresDelLlamadorNoSeSobreescriben)
{
    struct Caso { const char* borrador; bool esperado; };
    const Caso casos[] = {{"1", true}, {"SI", false}, {"-1", false}, {"0", false}};
    for (const Caso& c : casos) {
        // Also puts gBorrador back to false; otherwise the true of the first case would remain for
        // the others.
        PideInterna("A1", false, false);
        Articulos::SetLineaComando(QStringLiteral("@LlamadaInterna=0;@Cod=B2;@Borrador=%1;@LlamadaPrecios=0;")
                                       .arg(QString::fromLatin1(c.borrador)));
        Articulos::LeeValoresLineaComando();
        EXPECT_TRUE(Articulos::gLlamadaInterna);
        EXPECT_EQ(Articulos::gCod, "A1");
        EXPECT_EQ(Articulos::gBorrador, c.esperado) << c.borrador;
        EXPECT_FALSE(Articulos::gLlamadaPrecios);
    }
    // A flag that is True stays True.
    Articulos::gBorrador = true;
    Articulos::SetLineaComando("@Borrador=0;");
    Articulos::LeeValoresLineaComando();
    EXPECT_TRUE(Articulos::gBorrador);
}

// The item name is matched without regard to case and the value is trimmed, but an item with no
// closing ";" reads as empty.
TEST_F(AbrirFichaTest, ItemIdArticuloPorLaMismaRegla)
{
    Articulos::SetLineaComando("@IDARTICULO= 77 ;x");
    EXPECT_EQ(Articulos::ItemLineaComando("@IdArticulo"), "77");
    Articulos::SetLineaComando("@IdArticulo=77");
    EXPECT_EQ(Articulos::ItemLineaComando("@IdArticulo"), "");
}

TEST_F(AbrirFichaTest, ProgramaIniciadoParaUnArticuloSeConectaPorSuLineaDeComando)
{
    // The connection comes from the program's own command line: the session starts unconnected.
    db->exec(QStringLiteral("INSERT INTO TA_USUARIOS (NOMBRE, PASSWORD, SISTEMA, ADMINISTRADOR) VALUES "
                            "('ANA', '%1', 'zm400qt', 1)")
                 .arg(ExtUtil().Codifica("Clave1")));
    Config("retail", "SI");
    Config("RedondeoDecimalesArticulos", "0.05");
    // Forgets the session's connection but not the database file, so the rows written above are
    // there when the opener connects again by path.
    Limpia();
    ASSERT_FALSE(ModGlobal::gDB().gOpenFlag);
    // User and password are given in another case than the stored ones and still log in; the
    // session keeps the user name as typed. With no @LlamadaInterna item the opening counts as
    // stand-alone.
    Articulos::SetLineaComando("@Server=#SQLITE;@DbName=" + db->path() + ";@Usuario=ana;@Password=CLAVE1;@Cod=A1;");
    Articulos::AbrirFichaArticulo();
    const DB_Dll& m = ModGlobal::gDB();
    EXPECT_TRUE(m.gOpenFlag);
    EXPECT_EQ(m.gDBName, db->path());
    EXPECT_EQ(ModGlobal::gUsuarioSistema, "ana");
    EXPECT_FALSE(Articulos::gLlamadaInterna);
    EXPECT_EQ(Articulos::gCod, "A1");
    // The key "retail" and the rounding are read over the connection just made.
    EXPECT_EQ(Articulos::gRedondeoArticulos, 0.05f);
    // A stand-alone form is shown without waiting, and the opener does not put the code into it
    // even though gCod holds A1.
    EXPECT_EQ(retail.sinEsperar, 1);
    EXPECT_EQ(retail.modales, 0);
    EXPECT_EQ(estandar.creados, 0);
    EXPECT_FALSE(retail.interna); // a stand-alone window: no public variable was set
    EXPECT_TRUE(retail.codigos.isEmpty());
    EXPECT_TRUE(TestOperator().shown().empty());
}

} // namespace

} // namespace test_opener
