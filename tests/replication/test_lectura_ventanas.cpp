// What each article window read of an article, as the operator types into it: the sheet's row, both
// article forms, the quick entry and the sale prices form, on the station cases' shop (a main file
// and three points of sale). Three saves in one opening store each typed value and ask nothing; a
// second station (a process of the station program) changes the same article while the window
// shows it, one field each or the same one, saving first or last: nothing either typed is lost
// untold, a save asks at most once, naming only what its operator typed, and every point of sale
// ends as the main database.
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "AperturasPlanilla.h"
#include "CajasReales.h"
#include "DB_Dll.h"
#include "Dll_Display.h"
#include "EstacionesFixture.h"
#include "ExtUtil.h"
#include "FrmMsgBox.h"
#include "FrmPreciosVenta.h"
#include "Frm_PlanillaEdt.h"
#include "KxDbGrid.h"
#include "KxFlexGrid.h"
#include "ModConfiguracion.h"
#include "ModFormato.h"
#include "ModGlobal.h"
#include "ScriptedOperator.h"
#include "articles/quickentry/FrmArtAlta.h"
#include "articles/quickentry/FrmArtAltaEstado.h"
#include "articles/retail/ArticuloSuper.h"
#include "articles/retail/FrmMA_ArticulosSuper.h"
#include "articles/standard/frmMA_Articulos.h"
#include "articles/window/ModAbrirArticulo.h"
#include "replication/ModGruposEmp.h"

namespace test_lectura_ventanas {

using namespace estaciones;

namespace {

// Shows the tab page a field sits on, so that it can take the focus.
void AlaVista(QWidget* campo)
{
    for (QWidget* w = campo; w; w = w->parentWidget())
        if (auto* pila = qobject_cast<QStackedWidget*>(w->parentWidget())) pila->setCurrentWidget(w);
    QCoreApplication::processEvents();
}

// The field of a form bound to that data field, enabled.
QLineEdit* CampoDe(QWidget* forma, const QString& dataField)
{
    for (QLineEdit* t : forma->findChildren<QLineEdit*>())
        if (t->property("DataField").toString().compare(dataField, Qt::CaseInsensitive) == 0 && t->isEnabled()) return t;
    return nullptr;
}

// A field typed over and accepted with Enter, as the operator does it.
void Escribe(QLineEdit* e, const QString& texto)
{
    ASSERT_NE(e, nullptr);
    AlaVista(e);
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, texto);
    QTest::keyClick(e, Qt::Key_Return);
}

// The barcode of the shop's article Ai, as the station program makes it.
QString Barra(int i)
{
    const QString base = QStringLiteral("779%1").arg(i, 9, 10, QLatin1Char('0'));
    int suma = 0;
    for (int k = 0; k < 12; ++k) suma += (base[k].unicode() - '0') * (k % 2 ? 3 : 1);
    return base + QString::number((10 - suma % 10) % 10);
}

// One window of this station over an article: opened on it (its read), a field typed, saved with
// its own key. The question it met, answered as the case says, is recorded by the scripted operator.
class Ventana {
public:
    virtual ~Ventana() = default;
    virtual void Abre(const QString& codigo) = 0;
    // The field by the name the station program gives it (a data field, or "lista:<row>:<title>").
    virtual void Teclea(const QString& campo, const QString& texto) = 0;
    virtual void Graba() = 0;
    // What the field shows once the save is done, where the window still shows the article.
    virtual std::optional<QString> Muestra(const QString& campo) const
    {
        (void)campo;
        return std::nullopt;
    }
};

// The retail form on its own: the code typed (or the one it kept) and Enter show the article; F2
// saves, and the form is ready for the next one with the code where it was.
class Minorista : public Ventana {
public:
    void Abre(const QString& codigo) override
    {
        if (!m_frm) {
            m_frm = std::make_unique<FrmMA_ArticulosSuper>();
            m_frm->Modelo().ChkLimpiar = 1;
            m_frm->show();
            m_frm->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(m_frm.get()));
            m_frm->Form_Activate();
        }
        Escribe(m_frm->TxtFields[0], codigo);
        ASSERT_TRUE(m_frm->Modelo().EsModificacion) << codigo.toStdString();
    }
    void Teclea(const QString& campo, const QString& texto) override { Escribe(CampoDe(m_frm.get(), campo), texto); }
    void Graba() override { QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : m_frm.get(), Qt::Key_F2); }
    // "&Mantener valores" keeps what the form showed for the next article.
    std::optional<QString> Muestra(const QString& campo) const override
    {
        const int i = m_frm->Modelo().IndiceCampo(campo);
        return i < 0 ? std::nullopt : std::optional<QString>(m_frm->TxtFields[i]->text());
    }

private:
    std::unique_ptr<FrmMA_ArticulosSuper> m_frm;
};

// The standard form on its own, the same way.
class Estandar : public Ventana {
public:
    void Abre(const QString& codigo) override
    {
        if (!m_frm) {
            m_frm = std::make_unique<frmMA_Articulos>();
            m_frm->show();
            m_frm->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(m_frm.get()));
        }
        Escribe(m_frm->TxtFields[0], codigo);
        ASSERT_TRUE(m_frm->Modelo().mModificacion) << codigo.toStdString();
    }
    void Teclea(const QString& campo, const QString& texto) override { Escribe(CampoDe(m_frm.get(), campo), texto); }
    void Graba() override { QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : m_frm.get(), Qt::Key_F2); }

private:
    std::unique_ptr<frmMA_Articulos> m_frm;
};

// The quick entry as its quick-load button opens it (it stays for the next article): the article's
// barcode typed and Enter show it.
class Alta : public Ventana {
public:
    ~Alta() override
    {
        if (m_frm) m_frm->close();
    }
    void Abre(const QString& codigo) override
    {
        ArtAlta& s = ArtAlta::Global();
        if (!m_frm) {
            s.DesdeConsulta = true;
            m_frm = std::make_unique<FrmArtAlta>();
            s.Form_Load();
            s.BuscaArticulo = [] { return QString(); };
            s.BuscaCodigoTabla = [](const QString&) { return QString(); };
            m_frm->Refresca();
            m_frm->show();
            m_frm->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(m_frm.get()));
        }
        Escribe(campo(ArtAlta::iCodigo), Barra(codigo.mid(1).toInt()));
        ASSERT_TRUE(s.ArticuloExistente) << codigo.toStdString();
    }
    void Teclea(const QString& c, const QString& texto) override
    {
        ArtAlta& s = ArtAlta::Global();
        for (int i = 0; i < s.TxtFields.size(); ++i)
            if (s.TxtFields[i].DataField.compare(c, Qt::CaseInsensitive) == 0) return Escribe(campo(i), texto);
        ADD_FAILURE() << c.toStdString();
    }
    void Graba() override { QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : m_frm.get(), Qt::Key_F2); }

private:
    QLineEdit* campo(int i) const { return m_frm->findChild<QLineEdit*>(QStringLiteral("TxtFields_%1").arg(i)); }
    std::unique_ptr<FrmArtAlta> m_frm;
};

// The sale prices form as the sheet opens it over an article: a cell of a list's row typed
// ("lista:<row>:<title>"), F2 saves and closes it.
class Precios : public Ventana {
public:
    ~Precios() override
    {
        if (m_frm) m_frm->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void Abre(const QString& codigo) override
    {
        AperturasPlanilla::Instaladas().preciosVenta(codigo);
        m_frm = FrmPreciosVenta::Instancia();
        ASSERT_TRUE(m_frm);
    }
    void Teclea(const QString& c, const QString& texto) override
    {
        PreciosVenta& m = m_frm->Modelo();
        const QString fila = c.section(QLatin1Char(':'), 1, 1), titulo = c.section(QLatin1Char(':'), 2);
        int r = -1;
        for (int i = 1; i < m.MSFlexGrid6.Rows() && r < 0; ++i)
            if (m.MSFlexGrid6.TextMatrix(i, 0).trimmed() == fila) r = i;
        ASSERT_GT(r, 0) << fila.toStdString();
        m_frm->MSFlexGrid6->setCurrentCell(r, m.ColGrid(titulo));
        QTest::keyClick(m_frm->MSFlexGrid6, texto.at(0).toLatin1());
        QTest::keyClicks(m_frm->txtEditV, texto.mid(1));
        QTest::keyClick(m_frm->txtEditV, Qt::Key_Return);
    }
    void Graba() override
    {
        QTest::keyClick(m_frm->MSFlexGrid6, Qt::Key_F2);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private:
    QPointer<FrmPreciosVenta> m_frm;
};

// The sheet filtered to the article, as the operator finds it in a large catalogue: a cell typed
// and confirmed with Enter is its save.
class Hoja : public Ventana {
public:
    void Abre(const QString& codigo) override
    {
        if (m_hoja && m_codigo == codigo) return;
        m_codigo = codigo;
        m_hoja = std::make_unique<Frm_PlanillaEdt>();
        m_hoja->Form_Load();
        m_hoja->show();
        m_hoja->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_hoja.get()));
        for (const char* filtro : {"CodigoDesde", "CodigoHasta"})
            if (QLineEdit* e = m_hoja->TxtFields.value(m_hoja->IndiceCampo(QLatin1String(filtro)))) e->setText(codigo);
        m_hoja->CmdCargar_Click();
        m_hoja->KxDbGrid1->EsperaConteo();
    }
    void Teclea(const QString& c, const QString& texto) override { m_campo = c, m_texto = texto; }
    void Graba() override
    {
        KxFlexGrid* g = m_hoja->GrillaPlanilla;
        int fila = -1;
        for (int r = 1; r < g->Rows() && fila < 0; ++r)
            if (g->TextMatrix(r, m_hoja->ColId(QStringLiteral("IdArticulo"))).trimmed() == m_codigo) fila = r;
        ASSERT_GT(fila, 0);
        const int col = m_hoja->ColId(m_campo);
        ASSERT_GE(col, 0) << m_campo.toStdString();
        // A click on the cell, the keys typed on it, Enter.
        g->setTopRow(fila);
        QCoreApplication::processEvents();
        const QRect r = g->visualRect(g->model()->index(fila - 1, col - 1));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
        for (QChar ch : m_texto) QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
    std::optional<QString> Muestra(const QString& campo) const override
    {
        KxFlexGrid* g = m_hoja->GrillaPlanilla;
        for (int r = 1; r < g->Rows(); ++r)
            if (g->TextMatrix(r, m_hoja->ColId(QStringLiteral("IdArticulo"))).trimmed() == m_codigo)
                return g->TextMatrix(r, m_hoja->ColId(campo));
        return std::nullopt;
    }

private:
    std::unique_ptr<Frm_PlanillaEdt> m_hoja;
    QString m_codigo, m_campo, m_texto;
};

// The shop: the station program's catalogue of a few articles, its main file open here as a
// station opens it.
class Lecturas : public Estaciones {
protected:
    int Articulos() const override { return 8; }
    void SetUp() override
    {
        Estaciones::SetUp();
        // The supplier's list price is class 1, as in the demo catalogue (the cost comes from it);
        // the sale lists show the sale, survey, suggested and offer classes.
        Ejecuta(principal, "INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'ClasePrecioListaProv', '1'), "
                           "('DATOS', 'ClasePrecioCompulsa', '5'), ('DATOS', 'ClasePrecioSugerido', '6'), "
                           "('DATOS', 'ClasePrecioOferta', '7'), ('DATOS', 'NOM_PCLASE1', 'Lista'), ('DATOS', 'NOM_PCLASE4', 'Venta'), "
                           "('DATOS', 'NOM_PCLASE5', 'Compulsa'), ('DATOS', 'NOM_PCLASE6', 'Sugerido'), "
                           "('DATOS', 'NOM_PCLASE7', 'Oferta')");
        Limpia();
        m_temp = qgetenv("TEMP");
        qputenv("TEMP", dir.path().toUtf8());
        gExtUtil().setArchivoErrores(dir.filePath("KXERR.LOG"));
        FrmMsgBox::SetMilisegundosPorSegundo(1);
        DB_Dll& m = ModGlobal::gDB();
        m.gServidor = "#SQLITE";
        m.gDBName = principal;
        m.gUsuario = "EMPRESA";
        m.gUserPassWord = "EMPRESA";
        m.OpenServerADODB(false, 3, QString(), false, false);
        ASSERT_TRUE(m.gOpenFlag);
        m.gEsAdmin = true;
        ModGlobal::gUsuarioSistema = "ANA";
        m_aperturas = AperturasPlanilla::Instaladas();
        InstalaPreciosVenta();
    }
    void TearDown() override
    {
        EXPECT_TRUE(TestOperator().allAnswersUsed());
        AperturasPlanilla::Instala(m_aperturas);
        ModGruposEmp::EnviaPendientes();
        ModGruposEmp::EsperaEnvio();
        Limpia();
        if (m_temp.isEmpty()) qunsetenv("TEMP");
        else qputenv("TEMP", m_temp);
    }
    static void Limpia()
    {
        ArticuloSuper::Liberar();
        ArtAlta::Liberar();
        Articulos::ResetArticulos();
        ModGruposEmp::ResetModGruposEmp();
        LiberaDisplay();
        ModConfiguracion::ResetModConfiguracion();
        TestOperator().clear();
    }
    QVariant Aqui(const QString& sql) const { return Valor(principal, sql); }
    // What the points of sale still lack, sent now.
    void AlDia()
    {
        ModGruposEmp::EnviaPendientes();
        ModGruposEmp::EsperaEnvio();
    }

private:
    QByteArray m_temp;
    AperturasPlanilla::Aperturas m_aperturas;
};

using Fabrica = std::function<std::unique_ptr<Ventana>()>;
template <class V> Fabrica De()
{
    return [] { return std::make_unique<V>(); };
}

// ---- three saves in one opening ---------------------------------------------------------------------

struct Tres {
    const char* ventana;
    Fabrica crea;
    const char* campo;
    const char* textos[3];
    const char* consulta; // what the save stored, %1 the article's code
    const char* guardados[3];
};

void PrintTo(const Tres& t, std::ostream* os) { *os << t.ventana; }

class TresGrabaciones : public Lecturas, public ::testing::WithParamInterface<Tres> {};

// Each value typed in turn into one field of the same article and saved, the window open all
// along: each is stored with no question (the second save is no other station's change of the
// first), here and at every point of sale, and the window shows what it stored.
TEST_P(TresGrabaciones, EachSaveStoresWhatWasTypedAndAsksNothing)
{
    const Tres& c = GetParam();
    const QString codigo = QStringLiteral("A2");
    std::unique_ptr<Ventana> v = c.crea();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(c.textos[i]);
        v->Abre(codigo);
        v->Teclea(QString::fromLatin1(c.campo), QString::fromUtf8(c.textos[i]));
        v->Graba();
        EXPECT_TRUE(TestOperator().shown().empty()) << TestOperator().messages().join("|").toStdString();
        TestOperator().clear();
        AlDia();
        for (const QString& f : Archivos())
            EXPECT_EQ(Valor(f, QString::fromLatin1(c.consulta).arg(codigo)).toString().toStdString(), c.guardados[i]) << f.toStdString();
    }
    EXPECT_EQ(Diferencias(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ventanas, TresGrabaciones,
    ::testing::Values(
        Tres{"MinoristaDescripcion", De<Minorista>(), "descripcion", {"PRIMERA", "SEGUNDA", "TERCERA"},
             "SELECT DESCRIPCION FROM V_MA_ARTICULOS WHERE IDARTICULO = '%1'", {"PRIMERA", "SEGUNDA", "TERCERA"}},
        Tres{"MinoristaListaProveedor", De<Minorista>(), "precio1", {"150", "160", "170"},
             "SELECT printf('%.2f %.2f', PRECIO1, COSTO) FROM V_MA_ARTICULOS WHERE IDARTICULO = '%1'",
             {"150.00 150.00", "160.00 160.00", "170.00 170.00"}},
        Tres{"EstandarDescripcion", De<Estandar>(), "descripcion", {"PRIMERA", "SEGUNDA", "TERCERA"},
             "SELECT DESCRIPCION FROM V_MA_ARTICULOS WHERE IDARTICULO = '%1'", {"PRIMERA", "SEGUNDA", "TERCERA"}},
        Tres{"EstandarListaProveedor", De<Estandar>(), "precio1", {"150", "160", "170"},
             "SELECT printf('%.2f %.2f', PRECIO1, COSTO) FROM V_MA_ARTICULOS WHERE IDARTICULO = '%1'",
             {"150.00 150.00", "160.00 160.00", "170.00 170.00"}},
        Tres{"AltaDescripcion", De<Alta>(), "Descripcion", {"PRIMERA", "SEGUNDA", "TERCERA"},
             "SELECT DESCRIPCION FROM V_MA_ARTICULOS WHERE IDARTICULO = '%1'", {"PRIMERA", "SEGUNDA", "TERCERA"}},
        Tres{"AltaPrecio", De<Alta>(), "Precio", {"150", "160", "170"},
             "SELECT printf('%.2f', PRECIO4) FROM V_MA_ARTICULOS WHERE IDARTICULO = '%1'", {"150.00", "160.00", "170.00"}},
        Tres{"PreciosVenta", De<Precios>(), "lista:GENERAL:Venta", {"140", "150", "160"},
             "SELECT printf('%.2f', PRECIO4) FROM V_MA_PRECIOS WHERE IDARTICULO = '%1' AND IDLISTA = '   1'",
             {"140.00", "150.00", "160.00"}},
        Tres{"HojaCosto", De<Hoja>(), "Costo", {"120", "130", "140"},
             "SELECT printf('%.2f', COSTO) FROM V_MA_ARTICULOS WHERE IDARTICULO = '%1'", {"120.00", "130.00", "140.00"}},
        Tres{"HojaDescripcion", De<Hoja>(), "Descripcion", {"PRIMERA", "SEGUNDA", "TERCERA"},
             "SELECT DESCRIPCION FROM V_MA_ARTICULOS WHERE IDARTICULO = '%1'", {"PRIMERA", "SEGUNDA", "TERCERA"}}),
    [](const ::testing::TestParamInfo<Tres>& i) { return std::string(i.param.ventana); });

// A count of the article's row, or of its list 1's row, where the condition holds (%1 its code).
#define ART(c) "SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE IDARTICULO = '%1' AND " c
#define LISTA(c) "SELECT COUNT(*) FROM V_MA_PRECIOS WHERE IDARTICULO = '%1' AND IDLISTA = '   1' AND " c

// ---- what a save writes -----------------------------------------------------------------------------

struct Solo {
    const char* ventana;
    Fabrica crea;
    const char* campo;
    const char* texto;
    const char* columna;  // the column the field is stored in (of the article, or of list 1's row)
    const char* guardado; // a count of the row holding it, %1 the article's code
};
void PrintTo(const Solo& s, std::ostream* os) { *os << s.ventana; }

class SoloLoTecleado : public Lecturas, public ::testing::WithParamInterface<Solo> {
protected:
    // The article's row and its list rows whole, but the column typed and the marks every save
    // stamps (the user, the trigger's).
    QString Filas(const QString& ruta, const QString& codigo, const QString& columna) const
    {
        SqliteProvider p;
        ConnectionParams params;
        params.database = ruta;
        p.open(params);
        QStringList filas;
        for (const QString& tabla : {QStringLiteral("V_MA_ARTICULOS"), QStringLiteral("V_MA_PRECIOS")}) {
            RecordsetPtr rs = p.queryNative("SELECT * FROM " + tabla + " WHERE IDARTICULO = '" + codigo + "' ORDER BY 1");
            for (; rs && !rs->eof(); rs->moveNext()) {
                QStringList f;
                for (int i = 0; i < rs->fieldCount(); ++i) {
                    const QString n = rs->fieldName(i).toUpper();
                    if (n == columna.toUpper() || n == QLatin1String("USUARIO") || n == QLatin1String("DESDETRIGGER")) continue;
                    f << n + '=' + rs->value(i).toString();
                }
                filas << f.join(',');
            }
        }
        p.close();
        return filas.join('\n');
    }
};

// One field typed and saved: the article's row and its lists' rows hold what they held in every
// other column (no price worked out again, no date of the last cost stamped), here and at every
// point of sale.
TEST_P(SoloLoTecleado, ASaveWritesOnlyTheFieldTyped)
{
    const Solo& c = GetParam();
    const QString codigo = QStringLiteral("A3");
    QStringList antes;
    for (const QString& f : Archivos()) antes << Filas(f, codigo, QString::fromLatin1(c.columna));
    std::unique_ptr<Ventana> v = c.crea();
    v->Abre(codigo);
    v->Teclea(QString::fromLatin1(c.campo), QString::fromLatin1(c.texto));
    v->Graba();
    EXPECT_TRUE(TestOperator().shown().empty()) << TestOperator().messages().join("|").toStdString();
    v.reset();
    AlDia();
    for (int i = 0; i < Archivos().size(); ++i)
        EXPECT_EQ(Filas(Archivos()[i], codigo, QString::fromLatin1(c.columna)).toStdString(), antes[i].toStdString())
            << Archivos()[i].toStdString();
    // And the field typed is stored.
    EXPECT_EQ(Aqui(QString::fromLatin1(c.guardado).arg(codigo)).toInt(), 1);
    EXPECT_EQ(Diferencias(), 0);
}

INSTANTIATE_TEST_SUITE_P(Ventanas, SoloLoTecleado,
                         ::testing::Values(Solo{"Minorista", De<Minorista>(), "descripcion", "OTRA", "DESCRIPCION", ART("DESCRIPCION = 'OTRA'")},
                                           Solo{"Estandar", De<Estandar>(), "descripcion", "OTRA", "DESCRIPCION", ART("DESCRIPCION = 'OTRA'")},
                                           Solo{"Alta", De<Alta>(), "Descripcion", "OTRA", "DESCRIPCION", ART("DESCRIPCION = 'OTRA'")},
                                           Solo{"Precios", De<Precios>(), "lista:GENERAL:Compulsa", "99", "PRECIO5", LISTA("PRECIO5 = 99")},
                                           Solo{"Hoja", De<Hoja>(), "Descripcion", "OTRA", "DESCRIPCION", ART("DESCRIPCION = 'OTRA'")}),
                         [](const ::testing::TestParamInfo<Solo>& i) { return std::string(i.param.ventana); });

// ---- two stations on one article --------------------------------------------------------------------

// One side's change: the field typed, the text, and what the row holds once it landed (a count of
// rows, %1 the article's code).
struct Cambio {
    const char* campo;
    const char* texto;
    const char* condicion;
};
struct Dos {
    const char* nombre;
    Fabrica crea;     // this station's window
    Cambio aqui;
    const char* forma; // the other station's road (the station program's "edita")
    Cambio alli;
    const char* rotulo;   // the field as a question names it; null: a different field each
    const char* derivado; // a column listed under it, derived from it
};
void PrintTo(const Dos& d, std::ostream* os) { *os << d.nombre; }

class DosEstaciones : public Lecturas {
protected:
    const QString kCostoAnterior = QStringLiteral("2000-01-01T00:00:00");
    enum Orden { PrimeroAqui, PrimeroAlli };
    struct Vuelta {
        QStringList cajas;    // this station's boxes
        std::optional<QString> muestra; // what this window's field shows after its save
        Salida alli;          // the other station's output
        QString codigo;
    };
    // The other station shows the article, this window shows it, then each saves in that order;
    // `respuesta` is the later one's answer to a question.
    Vuelta Corre2(const Dos& d, Orden orden, int articulo, int respuesta)
    {
        Vuelta v;
        v.codigo = "A" + QString::number(articulo);
        const QString graba = dir.filePath(QStringLiteral("graba-%1").arg(articulo));
        QHash<QString, QString> variables = Equipo("PC2");
        variables.insert("TARVEL_ESTACION_GRABA", graba);
        if (respuesta == MsgBoxResult::No) variables.insert("TARVEL_ESTACION_CONFLICTO", "conserva");
        Estacion alli({principal, "edita", d.forma, v.codigo, d.alli.campo, d.alli.texto}, QString(), variables);
        EXPECT_TRUE(alli.EsperaLinea("abierto")) << alli.salida().Texto().toStdString();
        std::unique_ptr<Ventana> w = d.crea();
        w->Abre(v.codigo);
        auto suelta = [&] { QFile(graba).open(QIODevice::WriteOnly); };
        // The date of the last cost as the first save left it, set apart from any a save stamps.
        auto marcaCosto = [&] { Ejecuta(principal, "UPDATE V_MA_ARTICULOS SET FHULTIMOCOSTO = '" + kCostoAnterior + "' WHERE IDARTICULO = '" + v.codigo + "'"); };
        if (orden == PrimeroAlli) {
            suelta();
            EXPECT_TRUE(alli.EsperaLinea("pendientes")) << alli.salida().Texto().toStdString();
            marcaCosto();
            if (d.rotulo) TestOperator().answerMsgBox(respuesta);
        }
        w->Teclea(QString::fromLatin1(d.aqui.campo), QString::fromLatin1(d.aqui.texto));
        w->Graba();
        v.muestra = w->Muestra(QString::fromLatin1(d.aqui.campo));
        v.cajas = TestOperator().messages();
        TestOperator().clear();
        if (orden == PrimeroAqui) {
            marcaCosto();
            suelta();
        }
        v.alli = alli.Termina();
        w.reset();
        AlDia();
        return v;
    }
    int Filas(const QString& ruta, const char* condicion, const QString& codigo) const
    {
        return Valor(ruta, QString::fromLatin1(condicion).arg(codigo)).toInt();
    }
};

class CamposDistintos : public DosEstaciones, public ::testing::WithParamInterface<Dos> {};
class MismoCampo : public DosEstaciones, public ::testing::WithParamInterface<Dos> {};

// A different field at each station, saved in both orders: both changes land, nobody is asked,
// and every point of sale holds the article as the main database does.
TEST_P(CamposDistintos, BothChangesLandAndNobodyIsAsked)
{
    const Dos& d = GetParam();
    int articulo = 0;
    for (Orden orden : {PrimeroAqui, PrimeroAlli}) {
        const Vuelta v = Corre2(d, orden, ++articulo, 0);
        const std::string donde = std::string(orden == PrimeroAqui ? "here first: " : "there first: ") +
                                  (v.cajas.join("|") + "\n--\n" + v.alli.Texto()).toStdString();
        EXPECT_TRUE(v.cajas.isEmpty()) << donde;
        EXPECT_EQ(v.alli.Cifra("cajas"), 0) << donde;
        EXPECT_EQ(v.alli.Con("ok " + v.codigo), 1) << donde;
        for (const QString& f : Archivos()) {
            EXPECT_EQ(Filas(f, d.aqui.condicion, v.codigo), 1) << f.toStdString() << " " << donde;
            EXPECT_EQ(Filas(f, d.alli.condicion, v.codigo), 1) << f.toStdString() << " " << donde;
        }
        // The later save changed no cost: the date of the last cost is the first one's.
        const Cambio& segundo = orden == PrimeroAqui ? d.alli : d.aqui;
        if (!QString::fromLatin1(segundo.condicion).contains("COSTO")) {
            EXPECT_EQ(Aqui("SELECT FHULTIMOCOSTO FROM V_MA_ARTICULOS WHERE IDARTICULO = '" + v.codigo + "'").toString(), kCostoAnterior)
                << donde;
        }
    }
    EXPECT_EQ(Diferencias(), 0);
    Integros();
}

// The same field at both stations, saved in both orders: the later save asks once, naming that
// field alone (what it derives listed under it) with the value now and the one it would write;
// Yes stands its value, No the other station's, here and at every point of sale.
TEST_P(MismoCampo, TheLaterSaveAsksOnceAndTheAnswerStands)
{
    const Dos& d = GetParam();
    int articulo = 0;
    for (Orden orden : {PrimeroAqui, PrimeroAlli}) {
        for (const int respuesta : {MsgBoxResult::Yes, MsgBoxResult::No}) {
            const Vuelta v = Corre2(d, orden, ++articulo, respuesta);
            const std::string donde = std::string(orden == PrimeroAqui ? "here first, " : "there first, ") +
                                      (respuesta == MsgBoxResult::Yes ? "yes: " : "no: ") +
                                      (v.cajas.join("|") + "\n--\n" + v.alli.Texto()).toStdString();
            // The later one asked, once, and nothing else was shown either side.
            QStringList preguntas;
            if (orden == PrimeroAlli) {
                EXPECT_EQ(v.alli.Cifra("cajas"), 0) << donde;
                preguntas = v.cajas;
            } else {
                EXPECT_TRUE(v.cajas.isEmpty()) << donde;
                EXPECT_EQ(v.alli.Cifra("cajas"), 1) << donde;
                for (const QString& l : v.alli.lineas)
                    if (l.startsWith("caja Cambio en otra estación")) preguntas << l;
            }
            ASSERT_EQ(preguntas.size(), 1) << donde;
            const QString& p = preguntas[0];
            // The field by its caption, once; no other field the operator did not type.
            EXPECT_TRUE(p.contains(QStringLiteral("- ") + QString::fromUtf8(d.rotulo))) << donde;
            EXPECT_EQ(p.count(QStringLiteral("- ")), 1) << donde;
            if (d.derivado) {
                EXPECT_TRUE(p.contains(QStringLiteral("    ") + QString::fromUtf8(d.derivado) + QStringLiteral(": ahora "))) << donde;
            }
            EXPECT_TRUE(p.contains("No: queda lo que grabó la otra estación")) << donde;
            const Cambio& preguntado = orden == PrimeroAlli ? d.aqui : d.alli;
            const Cambio& otro = orden == PrimeroAlli ? d.alli : d.aqui;
            const Cambio& queda = respuesta == MsgBoxResult::Yes ? preguntado : otro;
            for (const QString& f : Archivos())
                EXPECT_EQ(Filas(f, queda.condicion, v.codigo), 1) << f.toStdString() << " " << donde;
            // Answered here, the field shows what stayed: the other station's value on No.
            if (orden == PrimeroAlli && v.muestra) {
                const QString t = QString::fromLatin1(queda.texto);
                Currency esperado, mostrado;
                if (ModFormato::LeeImporte(t, esperado))
                    EXPECT_TRUE(ModFormato::LeeImporte(*v.muestra, mostrado) && mostrado == esperado) << v.muestra->toStdString() << " " << donde;
                else
                    EXPECT_EQ(v.muestra->trimmed(), t) << donde;
            }
        }
    }
    EXPECT_EQ(Diferencias(), 0);
    Integros();
}


auto NombreDos = [](const ::testing::TestParamInfo<Dos>& i) { return std::string(i.param.nombre); };

INSTANTIATE_TEST_SUITE_P(
    Ventanas, CamposDistintos,
    ::testing::Values(
        // The retail form's supplier list price (its cost and prices follow) against a description.
        Dos{"Minorista", De<Minorista>(), {"precio1", "150", ART("PRECIO1 = 150 AND COSTO = 150")}, "estandar",
            {"descripcion", "OTRA B", ART("DESCRIPCION = 'OTRA B'")}, nullptr, nullptr},
        Dos{"Estandar", De<Estandar>(), {"descripcion", "OTRA A", ART("DESCRIPCION = 'OTRA A'")}, "super",
            {"precio1", "150", ART("PRECIO1 = 150 AND COSTO = 150")}, nullptr, nullptr},
        Dos{"Alta", De<Alta>(), {"Precio", "150", ART("PRECIO4 = 150")}, "super", {"descripcion", "OTRA B", ART("DESCRIPCION = 'OTRA B'")},
            nullptr, nullptr},
        Dos{"Precios", De<Precios>(), {"lista:GENERAL:Venta", "140", LISTA("PRECIO4 = 140")}, "super",
            {"descripcion", "OTRA B", ART("DESCRIPCION = 'OTRA B'")}, nullptr, nullptr},
        Dos{"Hoja", De<Hoja>(), {"Costo", "120", ART("COSTO = 120")}, "estandar", {"descripcion", "OTRA B", ART("DESCRIPCION = 'OTRA B'")},
            nullptr, nullptr}),
    NombreDos);

INSTANTIATE_TEST_SUITE_P(
    Ventanas, MismoCampo,
    ::testing::Values(
        Dos{"Minorista", De<Minorista>(), {"precio1", "150", ART("PRECIO1 = 150 AND COSTO = 150")}, "super",
            {"precio1", "160", ART("PRECIO1 = 160 AND COSTO = 160")}, "P.L. Proveed.", "Costo"},
        Dos{"Estandar", De<Estandar>(), {"descripcion", "OTRA A", ART("DESCRIPCION = 'OTRA A'")}, "estandar",
            {"descripcion", "OTRA B", ART("DESCRIPCION = 'OTRA B'")}, "Descripción", nullptr},
        Dos{"Alta", De<Alta>(), {"Descripcion", "OTRA A", ART("DESCRIPCION = 'OTRA A'")}, "estandar",
            {"descripcion", "OTRA B", ART("DESCRIPCION = 'OTRA B'")}, "Descripción", nullptr},
        Dos{"Precios", De<Precios>(), {"lista:GENERAL:Venta", "140", LISTA("PRECIO4 = 140")}, "super",
            {"lista:GENERAL:Venta", "150", LISTA("PRECIO4 = 150")}, "GENERAL, Venta", "GENERAL, MK REAL"},
        Dos{"Hoja", De<Hoja>(), {"Costo", "120", ART("COSTO = 120")}, "alta", {"Costo", "130", ART("COSTO = 130")}, "Costo", nullptr}),
    NombreDos);

// The real question, over the sheet: Enter answers it as its default does, No, and what the other
// station saved stays, in the cell as in every file; the box stands within the screen. With
// TARVEL_CAPTURAS naming a folder its picture is kept there.
TEST_F(DosEstaciones, TheQuestionsDefaultKeepsWhatTheOtherStationSaved)
{
    const QString codigo = QStringLiteral("A5");
    const QString graba = dir.filePath(QStringLiteral("graba-real"));
    QHash<QString, QString> variables = Equipo("PC2");
    variables.insert("TARVEL_ESTACION_GRABA", graba);
    Estacion alli({principal, "edita", "alta", codigo, "Costo", "130"}, QString(), variables);
    ASSERT_TRUE(alli.EsperaLinea("abierto")) << alli.salida().Texto().toStdString();
    Hoja hoja;
    hoja.Abre(codigo);
    QFile(graba).open(QIODevice::WriteOnly);
    ASSERT_TRUE(alli.EsperaLinea("pendientes")) << alli.salida().Texto().toStdString();
    const QString capturas = qEnvironmentVariable("TARVEL_CAPTURAS");
    std::unique_ptr<CajasReales> cajas = std::make_unique<CajasReales>(std::vector<std::vector<Qt::Key>>{}, [&](QDialog* caja) {
        if (!capturas.isEmpty()) caja->grab().save(QDir(capturas).filePath("cambio-en-otra-estacion.png"));
    });
    hoja.Teclea("Costo", "120");
    hoja.Graba();
    const std::vector<CajasReales::Caja> vistas = cajas->cajas;
    cajas.reset();
    ASSERT_EQ(vistas.size(), 1u);
    EXPECT_EQ(vistas[0].titulo, QString::fromUtf8("Cambio en otra estación"));
    EXPECT_TRUE(vistas[0].enfocado.contains("No")) << vistas[0].enfocado.toStdString();
    EXPECT_TRUE(vistas[0].enPantalla);
    EXPECT_TRUE(vistas[0].cerroConLaTecla);
    Currency mostrado;
    ASSERT_TRUE(ModFormato::LeeImporte(hoja.Muestra("Costo").value_or(QString()), mostrado));
    EXPECT_EQ(mostrado, Currency::fromInt(130));
    alli.Termina();
    AlDia();
    for (const QString& f : Archivos())
        EXPECT_EQ(Valor(f, QStringLiteral(ART("COSTO = 130")).arg(codigo)).toInt(), 1) << f.toStdString();
    EXPECT_EQ(Diferencias(), 0);
}

} // namespace

} // namespace test_lectura_ventanas
