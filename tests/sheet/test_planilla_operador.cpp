// The operator's day on the sheet: stray keys, boxes answered from the keyboard, windows closed
// with typing in them, and the filter frame under fast hands, on the real window.
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QMap>
#include <QStackedWidget>
#include <QDialog>
#include <QKeyEvent>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QLineEdit>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include "CajasReales.h"
#include "Eventos.h"
#include "HojaFixture.h"
#include "BusquedaCodigo.h"
#include "KxDbGrid.h"
#include "QtOperator.h"
#include "ScriptedOperator.h"
#include "articles/retail/FrmMA_ArticulosSuper.h"
#include "articles/window/ModAbrirArticulo.h"
#include "FrmBorradorPrecios.h"
#include "frmAumentoBorradorPrecios.h"
#include "AperturasPlanilla.h"

namespace test_planilla_operador {

using namespace hoja_demo;

namespace {

// F10 and two Enters, as a hand that strays does it: both questions open on "No", so nothing goes.
// The second names the article, or how many are marked.
TEST_F(ManosDemo, F10AndTwoEntersDeleteNothing)
{
    AbreActiva();
    const QString antes = db->fila(5);
    const QVariant precios = db->scalar("SELECT COUNT(*) FROM V_MA_PRECIOS WHERE IDARTICULO = '" + Cod(5) + "'");
    Pulsa(5, "Descripcion");
    // The focus on a check box of the frame, where Enter does nothing of its own.
    QWidget* campo = f->chkActivos;
    campo->setFocus();
    QCoreApplication::processEvents();
    {
        CajasReales cajas;
        Tecla(Qt::Key_F10);
        Tecla(Qt::Key_Return);
        ASSERT_EQ(cajas.cajas.size(), 1u) << cajas.Textos().join("|").toStdString();
        EXPECT_TRUE(cajas.cajas[0].texto.contains("Muy importante"));
        EXPECT_EQ(cajas.cajas[0].enfocado, "No");
    }
    // "Sí" chosen with Tab on the first: the second names the article and opens on "No" too.
    {
        CajasReales cajas({{Qt::Key_Tab, Qt::Key_Return}});
        Tecla(Qt::Key_F10);
        ASSERT_EQ(cajas.cajas.size(), 2u) << cajas.Textos().join("|").toStdString();
        EXPECT_EQ(cajas.cajas[1].texto,
                  QString::fromUtf8("¿Está seguro de que desea borrar el artículo 5 - Tornillo autorroscante AURORA 1 kg?"));
        EXPECT_EQ(cajas.cajas[1].enfocado, "No");
    }
    // Three rows marked with the keyboard: the second question counts them.
    g()->setFocus();
    QTest::keyClick(g(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(g(), Qt::Key_Down, Qt::ShiftModifier);
    campo->setFocus();
    {
        CajasReales cajas({{Qt::Key_Tab, Qt::Key_Return}});
        Tecla(Qt::Key_F10);
        ASSERT_EQ(cajas.cajas.size(), 2u) << cajas.Textos().join("|").toStdString();
        EXPECT_EQ(cajas.cajas[1].texto, QString::fromUtf8("¿Está seguro de que desea borrar los 3 artículos seleccionados?"));
        for (const CajasReales::Caja& c : cajas.cajas) EXPECT_TRUE(c.cerroConLaTecla) << qPrintable(c.texto);
    }
    EXPECT_EQ(db->fila(5), antes);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM V_MA_PRECIOS WHERE IDARTICULO = '" + Cod(5) + "'"), precios);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM V_MV_PRECIOSHIS"), 0);
    EXPECT_TRUE(TestOperator().shown().empty());
}

const QString kAbandonar = QString::fromUtf8("¿Realmente desea abandonar la carga de datos?");

QLineEdit* CampoDe(QWidget* forma, const char* dataField)
{
    for (QLineEdit* t : forma->findChildren<QLineEdit*>())
        if (t->property("DataField").toString().compare(QLatin1String(dataField), Qt::CaseInsensitive) == 0) return t;
    return nullptr;
}

// A description typed over in the form, then the road that leaves it: the question comes first
// (No focused), "No" keeps the window and what was typed, "Sí" leaves it and nothing is written.
// The standard form is left by its close box, the retail form by Escape.
TEST_F(ManosDemo, EveryRoadOutOfAnArticleFormWithTypingAsksFirst)
{
    struct Caso {
        const char *retail, *clase;
        bool escape;
    };
    for (const Caso& c : {Caso{"NO", "frmMA_Articulos", false}, Caso{"SI", "FrmMA_ArticulosSuper", true}}) {
        SCOPED_TRACE(c.clase);
        AbreConEdicion(c.retail);
        const QString antes = db->fila(4);
        g()->setRow(Fila(4));
        QWidget* campo = f->chkActivos;
        campo->setFocus();
        QCoreApplication::processEvents();
        EnElFormulario(campo, c.clase, [&](QDialog* forma) {
            QLineEdit* d = CampoDe(forma, "descripcion");
            ASSERT_NE(d, nullptr);
            d->setFocus();
            d->selectAll();
            QTest::keyClicks(d, "MESA NUEVA");
            auto sale = [&] {
                if (c.escape) QTest::keyClick(d, Qt::Key_Escape);
                else forma->close();
                QCoreApplication::processEvents();
            };
            TestOperator().expectMsgBox(kAbandonar, MsgBoxResult::No);
            sale();
            EXPECT_TRUE(forma->isVisible());
            EXPECT_EQ(d->text(), "MESA NUEVA");
            ASSERT_EQ(TestOperator().shown().size(), 1u);
            EXPECT_EQ(TestOperator().shown()[0].style & 0x300, MsgBoxStyle::DefaultButton2);
            TestOperator().expectMsgBox(kAbandonar, MsgBoxResult::Yes);
            sale();
            EXPECT_FALSE(forma->isVisible());
        });
        EXPECT_EQ(db->fila(4), antes);
        EXPECT_TRUE(f->isVisible());
        TestOperator().clear();
        f.reset();
    }
}

// The sheet closed by its box while a cell holds a value typed and not confirmed asks first: "No"
// keeps the sheet and the typing; without typing it closes at once.
TEST_F(ManosDemo, TheSheetClosedWithACellBeingTypedAsksFirst)
{
    AbreActiva();
    const QString antes = db->fila(5);
    Pulsa(5, "Descripcion");
    Teclea("Otra cosa");
    ASSERT_FALSE(f->EditorCelda->isHidden());
    TestOperator().expectMsgBox(kAbandonar, MsgBoxResult::No);
    f->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(f->EditorCelda->isHidden());
    EXPECT_EQ(f->EditorCelda->text(), "Otra cosa");
    // Escape drops the edit; the box then closes the sheet without a question.
    Tecla(Qt::Key_Escape);
    f->close();
    QCoreApplication::processEvents();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(db->fila(5), antes);
    EXPECT_EQ(TestOperator().shown().size(), 1u);
}

// Shows the tab page a field sits on, so that it can take the focus.
void AlaVista(QWidget* campo)
{
    for (QWidget* w = campo; w; w = w->parentWidget())
        if (auto* pila = qobject_cast<QStackedWidget*>(w->parentWidget())) pila->setCurrentWidget(w);
    QCoreApplication::processEvents();
}

// What an operator reads a numeric field by, in both article forms (the demo's price classes).
QString NombreEsperado(const QString& dataField, bool retail)
{
    // The retail form's cost panel calls its first classes by their own captions.
    if (retail && dataField.compare("precio1", Qt::CaseInsensitive) == 0) return "P.L. Proveed";
    if (retail && dataField.compare("precio2", Qt::CaseInsensitive) == 0) return "Flete";
    static const QStringList clases = {"Lista", "Mayorista", "Minorista", "Oferta", "Distribuidor", "Web", "Compulsa", "Especial"};
    static const QMap<QString, QString> nombres = {
        {"PUNTOPEDIDO", "Stock Mínimo"}, {"PUNTOMAXIMO", "Stock Máximo"}, {"STOCKOFERTA", "Stock Oferta"},
        {"COSTO", "Costo"}, {"NLCCOSTO", "Costo de la nueva lista"}, {"IMPUESTOS", "Impuestos"},
        {"TASAIVA", "Alícuota de IVA"}, {"UTILIDAD", "Utilidad (Mark UP)"}, {"KILOS", "Kilos"}, {"M3", "M3"},
        {"ANCHO", "Ancho"}, {"ESPESOR", "Espesor"}, {"LARGO", "Largo ML"}, {"ITC", "ITC"}, {"PORCSEGURO", "% Seguro"},
        {"COEFCPRA", "Coeficiente de compra"}, {"COEFSTK", "Coeficiente de stock"}, {"COEFTTE", "Coeficiente de transporte"}};
    const QString d = dataField.toUpper();
    if (d.isEmpty()) return QString();
    if (nombres.contains(d)) return nombres[d];
    const QChar n = d.back();
    if (d.startsWith("PRECIO")) return clases.value(n.digitValue() - 1);
    if (d.startsWith("UTL_P")) return "Utilidad " + clases.value(n.digitValue() - 1);
    if (d.startsWith("DTO")) return "Dto " + d.mid(3);
    if (d.startsWith("REC")) return "Recargo " + d.mid(3);
    if (d.startsWith("COEFEAN")) return "Coeficiente EAN " + d.mid(7);
    return QString();
}

// Every numeric field an operator can type into, in both article forms opened from the sheet: each
// of the five texts pasted in and Enter is refused there by one message naming the field; nothing
// of it is written, a save (F2) over one of them included. (Pasted: the key filters of some fields
// would keep letters out, a paste does not.)
TEST_F(ManosDemo, EveryNumericFieldOfTheArticleFormsRefusesWhatItCannotHold)
{
    // The money type's very top among them: stored as a real, it reads back beyond the type.
    const QStringList textos = {"abc", "1,5x", "99999999999999999999", "1e400", "-0",
                                QString("922337203685477") + QLocale().decimalPoint() + "5807"};
    for (const char* retail : {"NO", "SI"}) {
        SCOPED_TRACE(retail);
        Cfg("Retail", retail);
        ModConfiguracion::ResetModConfiguracion();
        InstalaFormularioArticulo();
        FrmMA_ArticulosSuper::Registra();
        // A barcode whose check digit holds: the save's question about it does not come first.
        db->exec("UPDATE V_MA_ARTICULOS SET CODIGOBARRA = '7791234567898' WHERE ID = 4");
        AbreActiva();
        const QString antes = db->fila(4);
        const QVariant precios = db->scalar("SELECT group_concat(COSTO || '/' || PRECIO1 || '/' || PRECIO3) FROM V_MA_PRECIOS "
                                            "WHERE IDARTICULO = '" + Cod(4) + "'");
        g()->setRow(Fila(4));
        QWidget* campo = f->chkActivos;
        campo->setFocus();
        QCoreApplication::processEvents();
        int probados = 0;
        EnElFormulario(campo, retail == QString("SI") ? "FrmMA_ArticulosSuper" : "frmMA_Articulos", [&](QDialog* forma) {
            for (QLineEdit* t : forma->findChildren<QLineEdit*>()) {
                const QString df = t->property("DataField").toString();
                const QString nombre = NombreEsperado(df, retail == QString("SI"));
                if (nombre.isEmpty() || !t->isEnabled() || t->isReadOnly()) continue;
                AlaVista(t);
                if (!t->isVisible()) continue;
                SCOPED_TRACE(df.toStdString());
                ++probados;
                const QString original = t->text();
                // A margin may be below zero, and so may the retail form's freight (class 2 there).
                const bool negativo = df.compare("Utilidad", Qt::CaseInsensitive) == 0 || df.startsWith("Utl_P", Qt::CaseInsensitive) ||
                                      (retail == QString("SI") && df.compare("precio2", Qt::CaseInsensitive) == 0);
                for (const QString& texto : textos) {
                    if (negativo && texto == "-0") continue;
                    // A box of few characters keeps a longer text out by itself.
                    if (t->maxLength() < texto.size()) continue;
                    TestOperator().clear();
                    TestOperator().answerMsgBox(MsgBoxResult::OK);
                    t->setFocus();
                    t->selectAll();
                    QApplication::clipboard()->setText(texto);
                    QTest::keyClick(t, Qt::Key_V, Qt::ControlModifier);
                    ASSERT_EQ(t->text(), texto);
                    QTest::keyClick(t, Qt::Key_Return);
                    ASSERT_EQ(TestOperator().messages().size(), 1) << qPrintable(texto);
                    EXPECT_TRUE(TestOperator().messages()[0].startsWith(QString::fromUtf8("%1: «%2»").arg(nombre, texto)))
                        << qPrintable(texto) << " " << TestOperator().messages()[0].toStdString();
                    // The field keeps what was typed, focused and selected, for its correction.
                    EXPECT_EQ(t->text(), texto);
                    EXPECT_EQ(QApplication::focusWidget(), t);
                    EXPECT_EQ(t->selectedText(), texto);
                }
                TestOperator().clear();
                t->selectAll();
                QApplication::clipboard()->setText(original);
                QTest::keyClick(t, Qt::Key_V, Qt::ControlModifier);
            }
            // A save over a value refused: refused again, by its message, and nothing written.
            QLineEdit* minimo = CampoDe(forma, "PuntoPedido");
            ASSERT_NE(minimo, nullptr);
            AlaVista(minimo);
            minimo->setFocus();
            minimo->selectAll();
            QApplication::clipboard()->setText("abc");
            QTest::keyClick(minimo, Qt::Key_V, Qt::ControlModifier);
            TestOperator().clear();
            TestOperator().expectMsgBox(QString::fromUtf8("Stock Mínimo: «abc» no es un número."));
            QTest::keyClick(minimo, Qt::Key_F2);
            EXPECT_TRUE(forma->isVisible());
            TestOperator().clear();
            TestOperator().expectMsgBox(kAbandonar, MsgBoxResult::Yes);
            forma->close();
        });
        EXPECT_GT(probados, 25);
        EXPECT_EQ(db->fila(4), antes);
        EXPECT_EQ(db->scalar("SELECT group_concat(COSTO || '/' || PRECIO1 || '/' || PRECIO3) FROM V_MA_PRECIOS WHERE IDARTICULO = '" +
                             Cod(4) + "'"),
                  precios);
        TestOperator().clear();
        f.reset();
    }
}

// A value the field cannot hold, typed and Enter, as the operator does it with the real boxes: one
// Spanish box naming the field and what it takes (no Abort/Retry/Ignore), the focus back on the field
// with the text selected; leaving and coming back brings no box; the typing that follows goes into
// the field, corrects it, and the save stores the corrected value.
TEST_F(ManosDemo, ARefusedValueIsCorrectedInItsFieldWithNoBoxComingBack)
{
    Cfg("Retail", "NO");
    InstalaFormularioArticulo();
    db->exec("UPDATE V_MA_ARTICULOS SET CODIGOBARRA = '7791234567898' WHERE ID = 4");
    AbreActiva();
    g()->setRow(Fila(4));
    QWidget* campo = f->chkActivos;
    campo->setFocus();
    QCoreApplication::processEvents();
    QStringList botones;
    EnElFormulario(campo, "frmMA_Articulos", [&](QDialog* forma) {
        QLineEdit* maximo = CampoDe(forma, "PuntoMaximo");
        ASSERT_NE(maximo, nullptr);
        AlaVista(maximo);
        CajasReales cajas({}, [&](QDialog* caja) {
            for (QAbstractButton* b : caja->findChildren<QAbstractButton*>()) botones << b->text();
        });
        auto activa = [&] {
            forma->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(forma));
        };
        maximo->setFocus();
        maximo->selectAll();
        QTest::keyClicks(maximo, "99999999999999999999");
        QTest::keyClick(maximo, Qt::Key_Return);
        activa();
        ASSERT_EQ(cajas.cajas.size(), 1u);
        EXPECT_TRUE(cajas.cajas[0].texto.startsWith(QString::fromUtf8("Stock Máximo: «99999999999999999999» es mayor de lo que "
                                                                    "admite.\nAdmite un número de 0 a ")))
            << cajas.cajas[0].texto.toStdString();
        EXPECT_EQ(QApplication::focusWidget(), maximo);
        EXPECT_EQ(maximo->selectedText(), "99999999999999999999");
        // Away to another field and back: the same text brings no box.
        QLineEdit* kilos = CampoDe(forma, "Kilos");
        ASSERT_NE(kilos, nullptr);
        AlaVista(kilos);
        QTest::mouseClick(kilos, Qt::LeftButton);
        AlaVista(maximo);
        QTest::mouseClick(maximo, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_EQ(cajas.cajas.size(), 1u);
        EXPECT_EQ(QApplication::focusWidget(), maximo);
        // The correction typed over the selection lands in the field.
        maximo->selectAll();
        QTest::keyClicks(maximo, "50");
        QTest::keyClick(maximo, Qt::Key_Return);
        EXPECT_EQ(maximo->text(), "50");
        EXPECT_EQ(cajas.cajas.size(), 1u) << cajas.Textos().join("|").toStdString();
        QTest::keyClick(forma->focusWidget() ? forma->focusWidget() : forma, Qt::Key_F2);
        EXPECT_EQ(cajas.cajas.size(), 1u) << cajas.Textos().join("|").toStdString();
        if (forma->isVisible()) forma->hide();
    });
    EXPECT_EQ(botones, QStringList({"Aceptar"}));
    EXPECT_DOUBLE_EQ(db->scalar("SELECT PUNTOMAXIMO FROM V_MA_ARTICULOS WHERE ID = 4").toDouble(), 50);
}

// The family filters through their code search, as a keyboard does it (each Enter's release reaches
// whatever has the focus after its press): the codes go into the family fields, nothing into
// Descripción, and the first click on "&Ejecutar" loads those families. Ctrl+A in a field opens no
// search and keeps its selection; an empty result says so.
TEST_F(ManosDemo, TheFilterFrameUnderFastHands)
{
    AbreActiva();
    QLineEdit* desde = Filtro("FamiliaDesde");
    QLineEdit* hasta = Filtro("FamiliaHasta");
    QLineEdit* desc = Filtro("Descripcion");
    auto enter = [&] {
        QTest::keyPress(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
    };
    desde->setFocus();
    QCoreApplication::processEvents();
    Teclea("1");
    ASSERT_TRUE(f->BusquedaCodigo1 && !f->BusquedaCodigo1->isHidden());
    enter();
    hasta->setFocus();
    hasta->selectAll();
    Teclea("2");
    enter();
    EXPECT_EQ(desde->text(), "1");
    EXPECT_EQ(hasta->text(), "2");
    EXPECT_EQ(desc->text(), "");
    EXPECT_TRUE(f->BusquedaCodigo1->isHidden());
    QTest::mouseClick(f->CmdCargar, Qt::LeftButton);
    QCoreApplication::processEvents();
    const int filas = g()->Rows() - 1;
    EXPECT_GT(filas, 0);
    EXPECT_LT(filas, 60);
    for (int r = 1; r < g()->Rows(); ++r)
        EXPECT_LE(g()->TextMatrix(r, f->ColId("IdFamilia")).trimmed().toInt(), 2) << r;

    // Ctrl+A selects the field's text, and nothing else happens.
    desde->setFocus();
    QCoreApplication::processEvents();
    QTest::keyClick(desde, Qt::Key_A, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(desde->selectedText(), "1");
    EXPECT_TRUE(f->BusquedaCodigo1->isHidden());

    // No article matches: the operator is told.
    desc->setText("zzzz");
    TestOperator().clear();
    QTest::mouseClick(f->CmdCargar, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(g()->TextMatrix(1, g()->Cols() - 1).trimmed().isEmpty());
    ASSERT_FALSE(TestOperator().shown().empty());
    EXPECT_EQ(TestOperator().shown().back().kind, "notice");
    EXPECT_EQ(TestOperator().shown().back().text, QString::fromUtf8("Ningún artículo cumple con los filtros indicados."));
    TestOperator().clear();
}

// Keys that reach the window faster than the code search opens (the first opening also opens its
// connection): each goes to whatever has the focus when it is delivered, and the search ends up with
// every one of them, in order. `tandas`: how many of the key events (a press and a release per
// letter) are waiting each time the window is free again.
TEST_F(ManosDemo, KeysTypedWhileTheCodeSearchOpensAllLandInOrder)
{
    const QString texto = "yerba";
    const std::vector<std::vector<int>> llegadas = {
        {10},               // all of it while the first key is handled
        {3, 7},             // the next key pressed before the first is released
        {1, 2, 2, 2, 2, 1}, // each key pressed with the last one's release
        {2, 2, 2, 2, 2},    // one key at a time
    };
    for (const std::vector<int>& tandas : llegadas) {
        SCOPED_TRACE(::testing::PrintToString(tandas));
        f.reset();
        AbreActiva();
        QLineEdit* desc = Filtro("Descripcion");
        QTest::mouseClick(desc, Qt::LeftButton);
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), desc);
        QWindow* ventana = f->windowHandle();
        int evento = 0;
        for (int n : tandas) {
            for (int i = 0; i < n; ++i, ++evento) {
                const QChar c = texto.at(evento / 2);
                const auto tipo = evento % 2 == 0 ? QEvent::KeyPress : QEvent::KeyRelease;
                QCoreApplication::postEvent(ventana, new QKeyEvent(tipo, Qt::Key_A + (c.unicode() - 'a'), Qt::NoModifier, QString(c)));
            }
            for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        }
        BusquedaCodigo* b = f->BusquedaCodigo1;
        ASSERT_TRUE(b && !b->isHidden());
        EXPECT_EQ(b->TxtBusqueda->text(), texto);
        EXPECT_EQ(QApplication::focusWidget(), b->TxtBusqueda);
        // The list is the search of what the box shows.
        EXPECT_TRUE(b->UltimaSentencia().contains("'%" + texto + "%'", Qt::CaseInsensitive)) << qPrintable(b->UltimaSentencia());
        ASSERT_GT(b->LstBusqueda->count(), 0);
        for (int r = 0; r < b->LstBusqueda->count(); ++r)
            EXPECT_TRUE(b->LstBusqueda->item(r)->text().contains(texto, Qt::CaseInsensitive)) << r;
        Tecla(Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_TRUE(b->isHidden());
        EXPECT_EQ(desc->text(), texto);
    }
    EXPECT_TRUE(TestOperator().shown().empty());
}

// A load that finds nothing: the notice takes the keyboard and Enter answers it; then the focus
// goes where the operator clicks, and the page's one empty row opens nothing: no editor under a
// key or a double click, no form and no box under Enter.
TEST_F(ManosDemo, AfterTheEmptyResultNoticeTheHandsGoWhereTheyClick)
{
    AbreActiva();
    QLineEdit* desc = Filtro("Descripcion");
    desc->setText("zzzz");
    QPointer<QMessageBox> aviso;
    {
        auto antes = SetOperator(std::make_unique<QtOperator>());
        QTest::mouseClick(f->CmdCargar, Qt::LeftButton);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<QMessageBox*>(w); m && m->isVisible()) aviso = m;
        SetOperator(std::move(antes));
    }
    ASSERT_TRUE(aviso);
    EXPECT_EQ(aviso->text(), QString::fromUtf8("Ningún artículo cumple con los filtros indicados."));
    ASSERT_TRUE(QTest::qWaitFor([&] { return aviso && aviso->isActiveWindow(); }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !aviso || !aviso->isVisible(); }, 1000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == f.get(); }, 1000));
    EXPECT_TRUE(f->EditorCelda->isHidden());

    QTest::mouseClick(desc, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), desc);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(desc->text(), "zzz");
    EXPECT_TRUE(f->EditorCelda->isHidden());

    // The empty row under the hands.
    ASSERT_TRUE(f->FilaSinArticulo(1));
    const QRect celda = g()->visualRect(g()->model()->index(0, f->ColId("Descripcion") - 1));
    QTest::mouseClick(g()->viewport(), Qt::LeftButton, {}, celda.center());
    ASSERT_EQ(QApplication::focusWidget(), g());
    for (Qt::Key k : {Qt::Key_A, Qt::Key_Space, Qt::Key_Return, Qt::Key_5}) {
        QTest::keyClick(QApplication::focusWidget(), k);
        QCoreApplication::processEvents();
        EXPECT_TRUE(f->EditorCelda->isHidden()) << k;
        EXPECT_EQ(QApplication::focusWidget(), g()) << k;
    }
    QTest::mouseDClick(g()->viewport(), Qt::LeftButton, {}, celda.center());
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->EditorCelda->isHidden());
    EXPECT_EQ(QApplication::activeWindow(), f.get());
    EXPECT_TRUE(TestOperator().shown().empty());
}

// A family chosen in its code search, then "&Ejecutar" clicked once: the field the click leaves
// is validated first, and its statements let events through (as on a machine where each one
// outlasts the screen's refresh). The click's release, come meanwhile, still follows its press: the
// first click loads. Then a key on the empty description opens the search with nothing of the
// family's in it, and Escape leaves the description empty.
TEST_F(ManosDemo, TheFirstClickOnEjecutarAfterAFamilyPopupLoads)
{
    struct Fin {
        ~Fin() { Eventos::EspaciadoSiempre(false); }
    } fin;
    for (bool aceptada : {true, false}) {
        SCOPED_TRACE(aceptada ? "accepted with Enter" : "search still open");
        f.reset();
        AbreActiva();
        Eventos::EspaciadoSiempre(true);
        QLineEdit* desde = Filtro("FamiliaDesde");
        QLineEdit* desc = Filtro("Descripcion");
        QTest::mouseClick(desde, Qt::LeftButton);
        Teclea("1");
        ASSERT_TRUE(f->BusquedaCodigo1 && !f->BusquedaCodigo1->isHidden());
        if (aceptada) {
            Tecla(Qt::Key_Return);
            QCoreApplication::processEvents();
            ASSERT_TRUE(f->BusquedaCodigo1->isHidden());
            ASSERT_NE(QApplication::focusWidget(), desde);
        }
        // The click as the mouse gives it: its release is already waiting when the press is handled.
        QWindow* ventana = f->windowHandle();
        const QPoint punto = f->CmdCargar->mapTo(f.get(), f->CmdCargar->rect().center());
        QCoreApplication::postEvent(ventana, new QMouseEvent(QEvent::MouseButtonRelease, punto, punto, f->mapToGlobal(punto),
                                                             Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
        QTest::mousePress(ventana, Qt::LeftButton, {}, punto);
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        EXPECT_EQ(desde->text(), "1");
        EXPECT_FALSE(f->CmdCargar->isDown());
        ASSERT_GT(g()->Rows() - 1, 0);
        EXPECT_FALSE(f->FilaSinArticulo(1));
        for (int r = 1; r < g()->Rows(); ++r) EXPECT_EQ(g()->TextMatrix(r, f->ColId("IdFamilia")).trimmed(), "1") << r;

        Eventos::EspaciadoSiempre(false);
        QTest::mouseClick(desc, Qt::LeftButton);
        Tecla(Qt::Key_Backspace);
        ASSERT_FALSE(f->BusquedaCodigo1->isHidden());
        EXPECT_EQ(f->BusquedaCodigo1->TxtBusqueda->text(), "");
        Tecla(Qt::Key_Escape);
        EXPECT_EQ(desc->text(), "");
    }
    EXPECT_TRUE(TestOperator().shown().empty());
}

// "Aumentar %  o  MarkUP" left by its Salir, with the mouse: what `enDialogo` does meanwhile, then
// Salir.
void AumentoYSalir(Frm_PlanillaEdt& hoja, const std::function<void(frmAumentoBorradorPrecios*)>& enDialogo = {})
{
    bool abierto = false;
    QTimer operador;
    operador.setInterval(30);
    QObject::connect(&operador, &QTimer::timeout, [&] {
        auto* d = qobject_cast<frmAumentoBorradorPrecios*>(QApplication::activeModalWidget());
        if (abierto || !d) return;
        abierto = true;
        operador.stop();
        if (enDialogo) enDialogo(d);
        QTest::mouseClick(d->cmdSalir, Qt::LeftButton);
    });
    operador.start();
    QTest::mouseClick(hoja.cmdAumento, Qt::LeftButton);
    EXPECT_TRUE(abierto);
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// The reminder over the sheet, when one is up.
QMessageBox* Recordatorio()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<QMessageBox*>(w); m && m->isVisible()) return m;
    return nullptr;
}

// The draft windows shown, closed as they are counted.
int BorradoresVistos()
{
    int vistas = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<FrmBorradorPrecios*>(w); b && b->isVisible()) {
            ++vistas;
            b->close();
        }
    return vistas;
}

// After the increase dialog, left with Salir (with nothing run, and in the draft mode, whose
// reminder comes over the sheet, takes the keyboard and holds no click), the first click on a cell
// selects it and the keys typed after it start its edit. The reminder goes with Enter, or with a
// click on "&Ver Borrador", the button it names, which shows the draft at once (a box that held the
// sheet lost that click).
TEST_F(ManosDemo, AfterTheIncreaseTheFirstClickOnACellTakesTheTyping)
{
    InstalaAumento();
    InstalaBorrador();
    struct Real {
        std::unique_ptr<OperatorInterface> antes = SetOperator(std::make_unique<QtOperator>());
        ~Real() { SetOperator(std::move(antes)); }
    } real;
    // A box that holds the sheet is a fault here: closed, so that the case goes on to fail.
    int retenida = 0;
    QTimer guardia;
    QObject::connect(&guardia, &QTimer::timeout, [&] {
        if (auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ++retenida;
            m->close();
        }
    });
    guardia.start(50);
    for (bool borrador : {false, true}) {
        SCOPED_TRACE(borrador ? "into the draft, reminder answered" : "left at once");
        f.reset();
        Cfg("RETAIL", borrador ? "SI" : "NO");
        Cfg("PreciosArticulosPorBorrador", borrador ? "SI" : "NO");
        ModConfiguracion::ResetModConfiguracion();
        AbreActiva();
        AumentoYSalir(*f);
        QMessageBox* r = Recordatorio();
        ASSERT_EQ(r != nullptr, borrador);
        if (r) {
            // Over the sheet (a box of no window may open anywhere, behind it too), with the keys.
            EXPECT_EQ(r->text(), AperturasPlanilla::kAvisoBorrador);
            EXPECT_EQ(r->parentWidget() ? r->parentWidget()->window() : nullptr, f.get());
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
            EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget()->window() : nullptr, r);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCoreApplication::processEvents();
            EXPECT_EQ(Recordatorio(), nullptr);
        }
        Pulsa(5, "Descripcion");
        Teclea("Mesa");
        EXPECT_FALSE(f->EditorCelda->isHidden());
        EXPECT_EQ(f->EditorCelda->text(), "Mesa");
        Tecla(Qt::Key_Escape);
        if (!borrador) continue;
        // The reminder up again: its "&Ver Borrador", clicked once, shows the draft, and it goes.
        AumentoYSalir(*f);
        ASSERT_NE(Recordatorio(), nullptr);
        QTest::mouseClick(f->cmdVerBorrador, Qt::LeftButton);
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        EXPECT_EQ(BorradoresVistos(), 1);
        EXPECT_EQ(Recordatorio(), nullptr);
    }
    EXPECT_EQ(retenida, 0);
    EXPECT_TRUE(TestOperator().shown().empty());
}

// Ctrl+A then Backspace or Delete in a filter field, as the operator clears it, Ctrl let go after
// the A or before it (fast hands): the selection goes whole and no search opens over the field.
TEST_F(ManosDemo, CtrlAThenBackspaceClearsTheWholeFilter)
{
    AbreActiva();
    struct Caso {
        const char* campo;
        bool ctrlAntes; // Ctrl released before the A
        Qt::Key tecla;
    };
    for (const Caso& c : {Caso{"Descripcion", false, Qt::Key_Backspace}, Caso{"Descripcion", true, Qt::Key_Backspace},
                          Caso{"Descripcion", true, Qt::Key_Delete}, Caso{"FamiliaHasta", true, Qt::Key_Backspace},
                          Caso{"CodigoDesde", true, Qt::Key_Backspace}}) {
        SCOPED_TRACE(std::string(c.campo) + (c.ctrlAntes ? " Ctrl up first " : " ") + std::to_string(c.tecla));
        QLineEdit* t = Filtro(c.campo);
        ASSERT_NE(t, nullptr);
        t->setText("123");
        QTest::mouseClick(t, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), t);
        QTest::keyPress(t, Qt::Key_Control, Qt::ControlModifier);
        QTest::keyPress(t, Qt::Key_A, Qt::ControlModifier);
        if (c.ctrlAntes) {
            QTest::keyRelease(t, Qt::Key_Control, Qt::NoModifier);
            QTest::keyRelease(t, Qt::Key_A, Qt::NoModifier);
        } else {
            QTest::keyRelease(t, Qt::Key_A, Qt::ControlModifier);
            QTest::keyRelease(t, Qt::Key_Control, Qt::NoModifier);
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(t->selectedText(), "123");
        EXPECT_TRUE(!f->BusquedaCodigo1 || f->BusquedaCodigo1->isHidden());
        Tecla(c.tecla);
        QCoreApplication::processEvents();
        EXPECT_EQ(t->text(), "");
        if (f->BusquedaCodigo1 && !f->BusquedaCodigo1->isHidden()) {
            EXPECT_EQ(f->BusquedaCodigo1->TxtBusqueda->text(), "");
            Tecla(Qt::Key_Escape);
            EXPECT_EQ(t->text(), "");
        }
        t->clear();
    }
    EXPECT_TRUE(TestOperator().shown().empty());
}

// The family chosen in its "from" field's search fills the empty "to" field, which takes the focus
// with the copy selected; the operator's first click there keeps the selection, so what is typed
// replaces the copy instead of going after it.
TEST_F(ManosDemo, AClickOnTheFilledToFieldTypesOverIt)
{
    AbreActiva();
    QLineEdit* desde = Filtro("FamiliaDesde");
    QLineEdit* hasta = Filtro("FamiliaHasta");
    QTest::mouseClick(desde, Qt::LeftButton);
    Teclea("1");
    ASSERT_TRUE(f->BusquedaCodigo1 && !f->BusquedaCodigo1->isHidden());
    Tecla(Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(desde->text(), "1");
    ASSERT_EQ(hasta->text(), "1");
    ASSERT_EQ(QApplication::focusWidget(), hasta);
    ASSERT_EQ(hasta->selectedText(), "1");
    QTest::mouseClick(hasta, Qt::LeftButton, {}, QPoint(hasta->width() - 4, hasta->height() / 2));
    ASSERT_EQ(QApplication::focusWidget(), hasta);
    EXPECT_EQ(hasta->selectedText(), "1");
    Teclea("2");
    QCoreApplication::processEvents();
    EXPECT_EQ(hasta->text(), "2");
    if (!f->BusquedaCodigo1->isHidden()) {
        EXPECT_EQ(f->BusquedaCodigo1->TxtBusqueda->text(), "2");
        Tecla(Qt::Key_Escape);
    }
    EXPECT_EQ(hasta->text(), "2");
    EXPECT_EQ(desde->text(), "1");
    EXPECT_TRUE(TestOperator().shown().empty());
}

// Enter on a cell the operator cannot edit (the ID, the code), with "ENTER avanza a &Próxima
// Columna" as it stands and ticked: the sale prices of that row's article open while the cursor is
// still on it, though the form's loading lets events through with a Down already waiting (the hand
// that went on); the cursor stays on the cell and no editor opens.
TEST_F(ManosDemo, EnterOnAReadOnlyCellOpensTheSalePricesOfItsRowBeforeTheCursorMoves)
{
    QStringList abiertos;
    const AperturasPlanilla::Aperturas antes = AperturasPlanilla::Instaladas();
    AperturasPlanilla::Instaladas().preciosVenta = [&](const QString& codigo) {
        // As the form's statements do while it loads.
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        abiertos << codigo + "@" + QString::number(g()->Row()) + "," + QString::number(g()->Col());
    };
    AbreActiva();
    QWindow* ventana = f->windowHandle();
    for (const char* titulo : {"ID", "IdArticulo"})
        for (bool abajo : {false, true}) {
            SCOPED_TRACE(std::string(titulo) + (abajo ? " ticked" : ""));
            abiertos.clear();
            f->ChkAbajo->setChecked(abajo);
            Pulsa(5, titulo);
            const int fila = g()->Row(), col = g()->Col();
            QCoreApplication::postEvent(ventana, new QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier));
            QCoreApplication::postEvent(ventana, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier));
            QTest::keyClick(ventana, Qt::Key_Return);
            for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
            EXPECT_EQ(abiertos, QStringList{QString("5@%1,%2").arg(fila).arg(col)});
            EXPECT_EQ(g()->Col(), col);
            EXPECT_TRUE(f->EditorCelda->isHidden());
            g()->setRow(fila);
        }
    AperturasPlanilla::Instala(antes);
    EXPECT_TRUE(TestOperator().shown().empty());
}

// Enter after a cell typed, with "ENTER avanza a &Próxima Columna" as the operator leaves it or
// ticks it with the mouse: unticked the cursor goes to the next column of the row (as the caption
// says), ticked ("&Próxima Fila") to the next row of the column.
TEST_F(ManosDemo, EnterAfterACellGoesWhereTheCheckBoxSays)
{
    AbreActiva();
    for (bool fila : {false, true}) {
        SCOPED_TRACE(fila ? "Próxima Fila" : "Próxima Columna");
        if (f->ChkAbajo->isChecked() != fila) QTest::mouseClick(f->ChkAbajo, Qt::LeftButton);
        ASSERT_EQ(f->ChkAbajo->isChecked(), fila);
        EXPECT_EQ(f->ChkAbajo->text(), fila ? QString::fromUtf8("ENTER avanza a &Próxima Fila")
                                            : QString::fromUtf8("ENTER avanza a &Próxima Columna"));
        Pulsa(5, "Descripcion");
        const int r = g()->Row(), c = g()->Col();
        Teclea(fila ? "Mesa" : "Silla");
        Tecla(Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_TRUE(f->EditorCelda->isHidden());
        EXPECT_EQ(g()->Row(), fila ? r + 1 : r);
        EXPECT_EQ(g()->Col(), fila ? c : c + 1);
        EXPECT_EQ(db->scalar("SELECT DESCRIPCION FROM V_MA_ARTICULOS WHERE ID = 5").toString().trimmed(), fila ? "Mesa" : "Silla");
    }
    EXPECT_TRUE(TestOperator().shown().empty());
}

// Escape, twice, in every filter field of the sheet, as it is and after a key that opened its code
// search (and a click back into it): the search closes, the field keeps what was typed, no box
// comes, the sheet stays open on its connection, and "&Ejecutar" still loads its rows.
TEST_F(ManosDemo, EscapeInEveryFilterFieldAndItsSearchLeavesTheSheetWorking)
{
    AbreActiva();
    DbProvider* conexion = ModGlobal::gDB().gCnn.get();
    for (QLineEdit* campo : f->TxtFields) {
        if (!campo->isVisible()) continue;
        const QString nombre = campo->property("DataField").toString();
        SCOPED_TRACE(nombre.toStdString());
        for (bool tecleado : {false, true}) {
            QTest::mouseClick(campo, Qt::LeftButton);
            ASSERT_EQ(QApplication::focusWidget(), campo);
            if (tecleado && nombre != "FechaAlta") Teclea("9");
            Tecla(Qt::Key_Escape);
            QCoreApplication::processEvents();
            if (f->BusquedaCodigo1) {
                EXPECT_TRUE(f->BusquedaCodigo1->isHidden());
            }
            QTest::mouseClick(campo, Qt::LeftButton);
            Tecla(Qt::Key_Escape);
            QCoreApplication::processEvents();
            ASSERT_TRUE(f->isVisible());
            EXPECT_EQ(ModGlobal::gDB().gCnn.get(), conexion);
            ASSERT_TRUE(ModGlobal::gDB().gCnn && ModGlobal::gDB().gCnn->isOpen());
            ASSERT_TRUE(TestOperator().shown().empty()) << qPrintable(TestOperator().messages().join("|"));
            campo->clear();
        }
    }
    QTest::mouseClick(f->CmdCargar, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_GT(g()->Rows() - 1, 1);
    EXPECT_FALSE(f->FilaSinArticulo(1));
    EXPECT_EQ(ModGlobal::gDB().gCnn.get(), conexion);
    EXPECT_TRUE(TestOperator().shown().empty()) << qPrintable(TestOperator().messages().join("|"));
    // Closed by its CERRAR with a field typed and not validated yet: the closing validates nothing
    // on the connection it released.
    QLineEdit* hasta = Filtro("ProveedorHasta");
    QTest::mouseClick(hasta, Qt::LeftButton);
    Teclea("9");
    Tecla(Qt::Key_Escape);
    ASSERT_EQ(hasta->text(), "9");
    f->UtilVek1_click("CERRAR");
    QCoreApplication::processEvents();
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(TestOperator().shown().empty()) << qPrintable(TestOperator().messages().join("|"));
}

// A NUL in a filter that no validation saw (set as a template sets it), then "&Ejecutar": one box
// naming the field, the field keeps its text without it, nothing is loaded; the next click loads.
TEST_F(ManosDemo, ANulInAFilterIsRefusedByTheLoadWithOneBox)
{
    AbreActiva();
    QLineEdit* desc = Filtro("Descripcion");
    desc->setText(QString("Torn") + QChar(0) + "illo");
    TestOperator().expectMsgBox(QString::fromUtf8("carácter nulo"));
    QTest::mouseClick(f->CmdCargar, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(TestOperator().messages().size(), 1) << qPrintable(TestOperator().messages().join("|"));
    EXPECT_EQ(desc->text(), "Tornillo");
    TestOperator().clear();
    QTest::mouseClick(f->CmdCargar, Qt::LeftButton);
    QCoreApplication::processEvents();
    SoloConDescripcion("Tornillo");
    EXPECT_TRUE(TestOperator().shown().empty()) << qPrintable(TestOperator().messages().join("|"));
}

} // namespace

} // namespace test_planilla_operador
