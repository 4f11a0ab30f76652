#pragma once

// The sheet on the demo database (the generator's catalogue) with three point-of-sale files beside
// it, for the sheet's window cases: the database, the open sheet and the operator's hands on it.
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "articles/retail/ArticuloSuper.h"
#include "articles/retail/FrmMA_ArticulosSuper.h"
#include "articles/standard/frmMA_Articulos.h"
#include "articles/window/ModAbrirArticulo.h"
#include "CfgMasUsadas.h"
#include "ConexionesRemotas.h"
#include "DB_Dll.h"
#include "Dll_Display.h"
#include "ExtUtil.h"
#include "Frm_PlanillaEdt.h"
#include "FrmBorradorPrecios.h"
#include "FrmMsgBox.h"
#include "KxDbGrid.h"
#include "KxFlexGrid.h"
#include "ModConfiguracion.h"
#include "ModGlobal.h"
#include "replication/ModGruposEmp.h"
#include "ScriptedOperator.h"
#include "SqliteProvider.h"
#include "TestDb.h"

namespace hoja_demo {

inline const QStringList kPuntosVenta = {"TPV1", "TPV2", "TPV3"};

// The demo database of 60 articles (standard and retail) and an empty database for the targets,
// copied for each case from templates made once.
struct Plantillas {
    QString demo, vacia, retail;
    QTemporaryDir dir;
    bool ok = false;
    Plantillas()
    {
        demo = TestDb::DemoTemplate(60);
        retail = TestDb::DemoTemplate(60, true);
        ok = !demo.isEmpty() && !retail.isEmpty();
        vacia = dir.filePath("vacia.db");
        TestDb::BuildSchema(vacia);
    }
};
inline Plantillas& plantillas()
{
    static Plantillas p;
    return p;
}

class Sqlite {
public:
    explicit Sqlite(const QString& ruta)
    {
        ConnectionParams params;
        params.database = ruta;
        m_db.open(params);
    }
    ~Sqlite() { m_db.close(); }
    void exec(const QString& sql) { m_db.executeNative(sql); }
    QVariant scalar(const QString& sql)
    {
        auto rs = m_db.queryNative(sql);
        return rs && !rs->eof() && rs->fieldCount() > 0 ? rs->value(0) : QVariant();
    }
    // The whole article row as text (to see that nothing changed).
    QString fila(int id)
    {
        auto rs = m_db.queryNative(QString("SELECT * FROM V_MA_ARTICULOS WHERE ID = %1").arg(id));
        QStringList l;
        for (int i = 0; rs && !rs->eof() && i < rs->fieldCount(); ++i) l << rs->value(i).toString();
        return l.join('|');
    }

private:
    SqliteProvider m_db;
};

inline QString Cod(int n) { return QString::number(n).rightJustified(25, ' '); }

class EdicionDemo : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!plantillas().ok) GTEST_SKIP() << "the demo generator (tarvel_demo_db) is not built";
        Limpia();
        m_temp = qgetenv("TEMP");
        qputenv("TEMP", carpeta.path().toUtf8());
        gExtUtil().setArchivoErrores(carpeta.filePath("KXERR.LOG"));
        FrmMsgBox::SetMilisegundosPorSegundo(1);
        principal = carpeta.filePath("principal.db");
        QFile::copy(Retail() ? plantillas().retail : plantillas().demo, principal);
        for (const QString& n : kPuntosVenta) QFile::copy(plantillas().vacia, Ruta(n));
        db = std::make_unique<Sqlite>(principal);
        db->exec("INSERT INTO V_TA_TPV (CODIGO, Descripcion, Server, Dbname, Usuario) VALUES "
                 "('   1', 'Local 1', '#SQLITE', 'TPV1', 'u'), ('   2', 'Local 2', '#SQLITE', 'TPV2', 'u'), "
                 "('   3', 'Local 3', '#SQLITE', 'TPV3', 'u')");
        Cfg("GRP_Deshabilitado", "1");
        Cfg("CantidadDecimalesArticulos", "2");
        DB_Dll& m = ModGlobal::gDB();
        m.gServidor = "#SQLITE";
        m.gDBName = principal;
        m.gUsuario = "demo";
        m.gUserPassWord = "demo";
        m.OpenServerADODB(false, 3, QString(), false, false);
        ASSERT_TRUE(m.gOpenFlag);
        m.gEsAdmin = true;
        ModGlobal::gUsuarioSistema = "ADMIN";
    }
    void TearDown() override
    {
        if (!plantillas().ok) return;
        EXPECT_TRUE(TestOperator().allAnswersUsed());
        f.reset();
        Limpia();
        db.reset();
        if (m_temp.isEmpty()) qunsetenv("TEMP");
        else qputenv("TEMP", m_temp);
    }
    static void Limpia()
    {
        ArticuloSuper::Liberar();
        Articulos::ResetArticulos();
        ModGruposEmp::ResetModGruposEmp();
        ConexionesRemotas::ResetConexionesRemotas();
        LiberaDisplay();
        ModGlobal::ResetSessionGlobals();
        ModConfiguracion::ResetModConfiguracion();
        ModCfgMasUsadas::ResetCfgMasUsadas();
        ResetExtUtil();
        TestOperator().clear();
    }
    void Cfg(const QString& clave, const QString& valor)
    {
        db->exec(QString("DELETE FROM TA_CONFIGURACION WHERE CLAVE = '%1'").arg(clave));
        db->exec(QString("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', '%1', '%2')").arg(clave, valor));
    }
    // The catalogue made for the retail edition instead of the standard one.
    virtual bool Retail() const { return false; }
    QString Ruta(const QString& n) const { return carpeta.filePath(n + ".db"); }
    QVariant Destino(const QString& n, const QString& sql)
    {
        ModGruposEmp::EsperaEnvio();
        Sqlite d(Ruta(n));
        return d.scalar(sql);
    }
    Frm_PlanillaEdt& Abre()
    {
        f = std::make_unique<Frm_PlanillaEdt>();
        f->Form_Load();
        f->show();
        f->CmdCargar_Click();
        return *f;
    }
    KxFlexGrid* g() { return f->GrillaPlanilla; }
    // The row of the article with that ID.
    int Fila(int id)
    {
        for (int r = 1; r < g()->Rows(); ++r)
            if (g()->TextMatrix(r, g()->Cols() - 1).trimmed().toInt() == id) return r;
        return -1;
    }
    QString Celda(int id, const QString& titulo) { return g()->TextMatrix(Fila(id), f->ColId(titulo)); }
    // A cell's editor opened (a double click) given a text, as a paste gives it, and confirmed
    // with Enter.
    void Edita(int id, const QString& titulo, const QString& texto)
    {
        const int c = f->ColId(titulo);
        ASSERT_GE(c, 0) << qPrintable(titulo);
        g()->setRow(Fila(id));
        g()->setCol(c);
        f->KxDbGrid1_MsFlexGridDblClick();
        ASSERT_FALSE(f->EditorCelda->isHidden()) << qPrintable(titulo);
        f->EditorCelda->setText(texto);
        f->KxDbGrid1_txtEditKeyDown(13, 0);
        QCoreApplication::processEvents();
    }
    double Num(const QString& sql) { return db->scalar(sql).toDouble(); }

    QTemporaryDir carpeta;
    QString principal;
    std::unique_ptr<Sqlite> db;
    std::unique_ptr<Frm_PlanillaEdt> f;

private:
    QByteArray m_temp;
};

// ---- the operator's hands: real key and mouse events on the window ---------------------------------------

class ManosDemo : public EdicionDemo {
protected:
    Frm_PlanillaEdt& AbreActiva()
    {
        Abre();
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
        return *f;
    }
    // A click on a cell of the grid, as the mouse does it.
    void Pulsa(int id, const QString& titulo)
    {
        const int fila = Fila(id), col = f->ColId(titulo);
        ASSERT_GE(fila, 0);
        ASSERT_GE(col, 0) << qPrintable(titulo);
        g()->setTopRow(fila);
        QCoreApplication::processEvents();
        const QRect r = g()->visualRect(g()->model()->index(fila - 1, col - 1));
        ASSERT_TRUE(r.isValid()) << qPrintable(titulo);
        QTest::mouseClick(g()->viewport(), Qt::LeftButton, {}, r.center());
        ASSERT_EQ(g()->Row(), fila);
        ASSERT_EQ(g()->Col(), col);
    }
    // What has the focus. A box that closed gives the window back its activation, as the window
    // manager does (the offscreen platform has none).
    QWidget* Enfocado()
    {
        if (!QApplication::focusWidget() && f && f->isVisible() && !QApplication::activeModalWidget()) {
            f->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
        }
        return QApplication::focusWidget();
    }
    // Keys typed into whatever has the focus, one after another (the focus may move between them).
    void Teclea(const QString& texto)
    {
        for (QChar c : texto) {
            QWidget* w = Enfocado();
            ASSERT_NE(w, nullptr);
            QTest::keyClick(w, c.toLatin1());
        }
    }
    void Tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QWidget* w = Enfocado();
        ASSERT_NE(w, nullptr);
        QTest::keyClick(w, k, m);
    }
    QLineEdit* Filtro(const char* dataField) { return f->TxtFields.value(f->IndiceCampo(dataField)); }
    // The sheet opened, active, with the article form of the edition `retail` ("SI" or "NO") for F11.
    void AbreConEdicion(const char* retail)
    {
        Cfg("Retail", retail);
        ModConfiguracion::ResetModConfiguracion();
        InstalaFormularioArticulo();
        FrmMA_ArticulosSuper::Registra();
        AbreActiva();
    }
    // The article form of the edition (retail or standard) opened with F11 over the article's
    // row: one field typed and left with Tab, then F2, which closes it asking nothing.
    void EnElFormularioDe(int id, bool retail, const char* dataField, const QString& texto);
    // The sheet loaded holds some of the catalogue, each row's description with the text.
    void SoloConDescripcion(const char* texto)
    {
        ASSERT_GT(g()->Rows(), 1);
        for (int r = 1; r < g()->Rows(); ++r)
            EXPECT_TRUE(g()->TextMatrix(r, f->ColId("Descripcion")).contains(texto, Qt::CaseInsensitive)) << r;
        EXPECT_LT(g()->Rows() - 1, 60);
    }
};

// The article form of the sheet's current row, opened with F11: `dentro` runs on it once it is up;
// a form still open after that is closed so that the case ends.
inline void EnElFormulario(QWidget* campo, const char* clase, const std::function<void(QDialog*)>& dentro)
{
    bool hecho = false;
    QTimer operador;
    operador.setInterval(30);
    QObject::connect(&operador, &QTimer::timeout, [&] {
        auto* forma = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (hecho || !forma || !forma->inherits(clase)) return;
        hecho = true;
        operador.stop();
        dentro(forma);
        if (forma->isVisible()) {
            ADD_FAILURE() << "the form is still open";
            forma->hide();
        }
    });
    operador.start();
    QTest::keyClick(campo, Qt::Key_F11);
    EXPECT_TRUE(hecho) << clase;
}

// `abre` opens a modal window of class W; `dentro` runs on it once, when it is up. True when it ran.
template <class W>
bool EnModal(const std::function<void()>& abre, const std::function<void(W*)>& dentro)
{
    bool hecho = false;
    QTimer operador;
    operador.setInterval(30);
    QObject::connect(&operador, &QTimer::timeout, [&] {
        auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
        if (hecho || !w) return;
        hecho = true;
        operador.stop();
        dentro(w);
    });
    operador.start();
    abre();
    return hecho;
}

// The enabled line edit of a form bound to that data field.
inline QLineEdit* CampoDe(QWidget* forma, const char* dataField)
{
    for (QLineEdit* t : forma->findChildren<QLineEdit*>())
        if (t->property("DataField").toString().compare(QLatin1String(dataField), Qt::CaseInsensitive) == 0 && t->isEnabled())
            return t;
    return nullptr;
}

// Shows the tab page a field sits on, so that it can take the focus.
inline void AlaVista(QWidget* campo)
{
    for (QWidget* w = campo; w; w = w->parentWidget())
        if (auto* pila = qobject_cast<QStackedWidget*>(w->parentWidget())) pila->setCurrentWidget(w);
    QCoreApplication::processEvents();
}

// A form's field bound to that data field typed over, as the operator does, and left with Tab.
inline void TecleaCampo(QWidget* forma, const char* dataField, const QString& texto)
{
    QLineEdit* t = CampoDe(forma, dataField);
    ASSERT_NE(t, nullptr) << dataField;
    AlaVista(t);
    t->setFocus();
    t->selectAll();
    QTest::keyClicks(t, texto);
    QTest::keyClick(t, Qt::Key_Tab);
}

// "&Aplicar" of the draft window over every line it lists (`lineas` of them, where given).
inline void AplicaElBorrador(int lineas = 0)
{
    FrmBorradorPrecios borrador;
    borrador.Form_Load();
    borrador.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&borrador));
    QTest::mouseClick(borrador.CmdCargar, Qt::LeftButton);
    KxFlexGrid& grilla = *borrador.KxDbGrid1->MsFlexGrid;
    ASSERT_GE(grilla.Rows(), 2);
    if (lineas > 0) {
        ASSERT_EQ(grilla.Rows() - 1, lineas);
    }
    QTest::mouseClick(grilla.viewport(), Qt::LeftButton, {}, grilla.RectCelda(1, 1).center() - grilla.viewport()->pos());
    if (grilla.Rows() > 2)
        QTest::mouseClick(grilla.viewport(), Qt::LeftButton, Qt::ShiftModifier,
                          grilla.RectCelda(grilla.Rows() - 1, 1).center() - grilla.viewport()->pos());
    TestOperator().clear();
    TestOperator().answerMsgBox(MsgBoxResult::Yes);
    QTest::mouseClick(borrador.cmdAplicar, Qt::LeftButton);
    TestOperator().clear();
    borrador.hide();
}

inline void ManosDemo::EnElFormularioDe(int id, bool retail, const char* dataField, const QString& texto)
{
    g()->setRow(Fila(id));
    QWidget* campo = f->chkActivos;
    campo->setFocus();
    QCoreApplication::processEvents();
    EnElFormulario(campo, retail ? "FrmMA_ArticulosSuper" : "frmMA_Articulos", [&](QDialog* forma) {
        forma->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(forma));
        TecleaCampo(forma, dataField, texto);
        QTest::keyClick(forma->focusWidget() ? forma->focusWidget() : forma, Qt::Key_F2);
        EXPECT_FALSE(forma->isVisible()) << TestOperator().messages().join("|").toStdString();
        EXPECT_TRUE(TestOperator().shown().empty()) << TestOperator().messages().join("|").toStdString();
        if (forma->isVisible()) forma->hide();
    });
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

} // namespace hoja_demo
