/*
 * Runs the desktop program's shared windows and helpers for real and checks what they leave in
 * widgets, files and the database. Scripted answers are queued on TestOperator before a call that
 * asks for them, and its log of what was shown is read afterwards. A window that runs its own
 * modal loop is driven by CuandoModal, which must be armed before the blocking call. Several
 * objects and settings live for the whole process (the progress notice, the sales form, the form
 * helper, the length of a "second", the task bar, the port pattern), so tests release or restore
 * them before they end.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

#include "CommonFixture.h"
#include "Dll_Display.h"
#include "Currency.h"
#include "ExportarDbGridExcel.h"
#include "ModFormato.h"
#include "LeeLibroExcel.h"
#include "ExtForm.h"
#include "FrmInputBox.h"
#include "FrmMsgBox.h"
#include "FrmMvVentas.h"
#include "Lbf_CtrlDisplay.h"
#include "ModBarraEstado.h"
#include "ModNotificacion.h"
#include "MsgBoxTemporal.h"
#include "clsInputBox.h"

namespace test_dialogs {

using namespace ModBarraEstado;

namespace {
// Runs `fn` on the modal window of class T once it is up (the window's own load lets events run,
// so a plain zero timer could fire before the window shows).
template <class T>
void CuandoModal(std::function<void(T*)> fn)
{
    // Looks for the window among every visible top-level widget, not only the active modal one
    // (under load the activation may lag); gives up after a deadline so no test can hang.
    auto* t = new QTimer;
    // Repeats every 2 ms, because the first ticks may find no window yet; the lambda itself ends
    // the timer, on success or at the deadline.
    t->setInterval(2);
    // Shared by value with the lambda: this function returns before the first tick, so a local
    // clock would be gone by then.
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    // Captures copies for the same reason. What `fn` itself captures by reference stays alive
    // because the caller is blocked in its modal call while the ticks come.
    QObject::connect(t, &QTimer::timeout, [t, fn, started] {
        // Only from inside the window's own event loop: a tick that comes while the window is still
        // being shown (its load lets events through) would end it before its loop starts, and the
        // loop would then wait for ever.
        if (QThread::currentThread()->loopLevel() == 0)
            return;
        // The active modal window is tried first; a window of another type gives null here and
        // leads to the wider search.
        T* w = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!w || !w->isVisible()) {
            // Forgets a window that is of the right type but not visible, so that without a
            // visible candidate the result is "not found yet".
            w = nullptr;
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* cand = qobject_cast<T*>(top); cand && cand->isVisible()) { w = cand; break; }
        }
        if (!w) {
            // After ten seconds the test is marked as failed and each visible dialog is rejected,
            // so that the blocked call returns. Before the deadline a miss just waits for the next
            // tick.
            if (started->elapsed() > 10000) {
                t->stop();
                t->deleteLater();
                ADD_FAILURE() << "the expected window never showed";
                for (QWidget* top : QApplication::topLevelWidgets())
                    if (auto* d = qobject_cast<QDialog*>(top); d && d->isVisible()) d->reject();
            }
            return;
        }
        // Stopped before `fn` runs: `fn` may let events through, and another tick would then call
        // it a second time on the same window.
        t->stop();
        t->deleteLater();
        fn(w);
    });
    t->start();
}
} // namespace

// ---- status bar, icon, start-up notices --------------------------------------------------------

namespace {
// Joins the test database to a main window that is never shared between tests, so each test starts
// with a status bar that has no panels.
class BarraEstadoTest : public CommonDbTest {
protected:
    void SetUp() override
    {
        CommonDbTest::SetUp();
        // The three parts come back joined by dots in the VERSION panel, as "V.2.0.15".
        SetVersionPrograma(2, 0, 15);
        ventana.setObjectName("Frm_PlanillaEdt");
        ventana.resize(1000, 300);
    }
    // Reads a panel by its key. The result is dereferenced at once, so InicializaBarraEstado must
    // have built the panels first.
    QString Panel(const char* clave) { return PanelBarraEstado(ventana.statusBar(), QString(clave))->text(); }
    QMainWindow ventana;
};
} // namespace

TEST_F(BarraEstadoTest, SietePanelesConSusTextos)
{
    // The only row of the table. With gCaja empty the bar takes this one, shows number and
    // description, and writes "1" back to gCaja.
    db->exec("INSERT INTO V_TA_Cajas (IdCajas, Descripcion) VALUES ('1', 'Caja principal')");
    ModGlobal::gCaja.clear();
    InicializaBarraEstado(ventana.statusBar(), "");
    EXPECT_EQ(Panel("VERSION"), "V.2.0.15");
    EXPECT_EQ(Panel("SERVER"), "Srv: #SQLITE");
    // An embedded database's file by its name, whole in its panel at the window's width; its path
    // in the tip.
    QLabel* base = PanelBarraEstado(ventana.statusBar(), "BASEDEDATOS");
    EXPECT_EQ(base->text(), "Db: " + QFileInfo(db->path()).fileName());
    EXPECT_EQ(base->toolTip(), "Db: " + db->path());
    // The panels get their real widths only once the window is laid out and shown, so the check
    // that the file name fits has to wait for it.
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    EXPECT_LE(base->fontMetrics().horizontalAdvance(base->text()), base->contentsRect().width());
    EXPECT_EQ(Panel("USUARIO"), "Uid: ANA");
    EXPECT_EQ(Panel("CAJA"), "1 Caja principal");
    EXPECT_EQ(ModGlobal::gCaja, "1");
    // The seventh panel, counted from 0, is reached by position and holds the day's date.
    EXPECT_EQ(PanelBarraEstado(ventana.statusBar(), 6)->text(), QDate::currentDate().toString("dd/MM/yyyy"));
    EXPECT_EQ(Panel("MENSAJE"), "");
    // The row already existed, so showing it must not have added another.
    EXPECT_EQ(db->count("V_TA_Cajas"), 1);
    // Later calls change the message alone.
    ModGlobal::gUsuarioSistema = "OTRO";
    // The user name was changed just before this call. If the panels were rebuilt, USUARIO would
    // read "OTRO"; if they were added again, there would be more than seven labels.
    InicializaBarraEstado(ventana.statusBar(), "Publicar catalogo ");
    EXPECT_EQ(Panel("MENSAJE"), "Publicar catalogo ");
    EXPECT_EQ(Panel("USUARIO"), "Uid: ANA");
    EXPECT_EQ(ventana.statusBar()->findChildren<QLabel*>().size(), 7);
}

TEST_F(BarraEstadoTest, CajaQueFaltaSeAgrega)
{
    // No row has this number, so the bar has to create it, with a description made from the
    // number: "CAJA 3".
    ModGlobal::gCaja = "3";
    ModGlobal::gUsuarioSistema.clear();
    InicializaBarraEstado(ventana.statusBar(), "");
    EXPECT_EQ(Panel("CAJA"), "3 CAJA 3");
    EXPECT_EQ(Panel("USUARIO"), "Uid: prueba") << "the database login without an application user";
    EXPECT_EQ(db->scalar("SELECT Descripcion FROM V_TA_Cajas WHERE trim(IdCajas) = '3'").toString(), "CAJA 3");
    // A second window of the same run finds it: no second row.
    QMainWindow otra;
    // Uses a fresh bar, so the lookup runs again in full and must now find the row that the first
    // call inserted.
    InicializaBarraEstado(otra.statusBar(), "");
    EXPECT_EQ(db->count("V_TA_Cajas"), 1);
}

TEST_F(BarraEstadoTest, AnchosSiguenLaBarraAunqueSeaAncha)
{
    // 2400 pixels are 36,000 twips: more than a 16-bit width, the panels still share the bar.
    ventana.resize(2400, 200);
    InicializaBarraEstado(ventana.statusBar(), "x");
    ventana.show();
    // Lets the layout hand out the widths before they are measured.
    QCoreApplication::processEvents();
    const int version = PanelBarraEstado(ventana.statusBar(), "VERSION")->width();
    const int mensaje = PanelBarraEstado(ventana.statusBar(), "MENSAJE")->width();
    // A floor in pixels, so that the ratio below isn't taken from collapsed panels, where rounding
    // would decide it.
    EXPECT_GT(version, 60);
    // MENSAJE is six times as wide as VERSION; the half unit of tolerance covers whole-pixel
    // widths and margins.
    EXPECT_NEAR(double(mensaje) / version, 6.0, 0.5);
    ventana.hide();
}

TEST(InicioTest, AvisoDeInicioYIcono)
{
    QWidget splash;
    // MuestraEstadoInicio is passed no window, so the names of the splash and its label have to be
    // set before the first call.
    splash.setObjectName("frmSplash");
    auto* lbl = new QLabel(&splash);
    lbl->setObjectName("lblVersion");
    lbl->hide();
    splash.show();
    // Text of blanks alone is shown as "...", in the title as well as in the label, and the hidden
    // label is brought up. Other text is trimmed, as the next call shows.
    MuestraEstadoInicio("   ", false);
    EXPECT_EQ(splash.windowTitle(), "KESA GESTION - ...");
    EXPECT_EQ(lbl->text(), "...");
    EXPECT_FALSE(lbl->isHidden());
    MuestraEstadoInicio(" Conectando ", true);
    EXPECT_EQ(lbl->text(), "Conectando");
    splash.hide();

    QWidget form;
    AsignaIconoFormulario(&form);
    EXPECT_FALSE(form.windowIcon().isNull());
    EXPECT_FALSE(IconoPrograma().pixmap(32, 32).isNull());
}

TEST(PorcentajeTest, LeyendaYBarra)
{
    // The percentage is rounded to a whole number and appended after a blank. The text has no
    // ceiling: 150 reads "150%", while the bar drawn below stops at the full width.
    EXPECT_EQ(TextoPorcentaje(" Avance: 3/9", 0), " Avance: 3/9 %");
    EXPECT_EQ(TextoPorcentaje("A", 45.6), "A 46%");
    EXPECT_EQ(TextoPorcentaje("A", 150), "A 150%");
    const QColor rojo(255, 0, 0);
    const QFont f;
    const QImage vacia = ImagenPorcentaje(QSize(200, 20), 0, rojo, "A", Qt::black, Qt::white, f);
    EXPECT_EQ(vacia.pixelColor(1, 1), QColor(Qt::white));
    // 45.6% of 200 pixels is 91.2, so the colour must reach pixel 89 and be over by pixel 93; the
    // gap between the two samples leaves room for rounding at the edge.
    const QImage media = ImagenPorcentaje(QSize(200, 20), 45.6, rojo, "A", Qt::black, Qt::white, f);
    EXPECT_EQ(media.pixelColor(1, 1), rojo);
    EXPECT_EQ(media.pixelColor(89, 1), rojo);
    EXPECT_EQ(media.pixelColor(93, 1), QColor(Qt::white));
    // Beyond 100% the bar fills the image to its last corner pixel.
    const QImage llena = ImagenPorcentaje(QSize(200, 20), 150, rojo, "A", Qt::black, Qt::white, f);
    EXPECT_EQ(llena.pixelColor(199, 19), rojo);
    QLabel caja;
    caja.resize(200, 20);
    DibujaPorcentaje(&caja, 45.6, rojo, " Avance: ");
    // The caption's own trailing blank stays and the number brings another, hence the two blanks
    // before "46%".
    EXPECT_EQ(caja.property("Leyenda").toString(), " Avance:  46%");
    EXPECT_FALSE(caja.pixmap().isNull());
}

// ---- progress notice ---------------------------------------------------------------------------

namespace {
// Frees the shared notice after each test, since an open window or a pending cancellation would
// otherwise reach the next one.
class DisplayTest : public ::testing::Test {
protected:
    void TearDown() override { LiberaDisplay(); }
    // Reads a line of the shared notice, so it is valid only between CartelInicio and
    // CartelCerrar.
    static QString Linea(int i) { return gDisplay().Ventana()->LblCtrol[i]->text(); }
};
} // namespace

TEST_F(DisplayTest, AbreMuestraYCierra)
{
    Dll_Display& d = gDisplay();
    // Asking for the shared notice creates no window; CartelInicio does.
    EXPECT_EQ(d.Ventana(), nullptr);
    d.CartelInicio("Exportando", true);
    Lbf_CtrlDisplay* v = d.Ventana();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->isVisible());
    EXPECT_TRUE(v->Timer1->isActive());
    EXPECT_EQ(v->Timer1->interval(), 100);
    EXPECT_EQ(v->windowTitle(), "Exportando");
    EXPECT_TRUE(v->CmdDisplayCancelar->isVisible());
    EXPECT_EQ(v->CmdDisplayCancelar->text(), "&Cancelar");
    EXPECT_NEAR(v->windowOpacity(), 200.0 / 255.0, 0.01);
    // Starts as true so that the check after the call proves that CartelMostrar writes the flag
    // even when nothing was cancelled.
    bool cancelado = true;
    d.CartelMostrar(cancelado, "uno", "dos", 3);
    EXPECT_FALSE(cancelado);
    EXPECT_EQ(Linea(0), "uno");
    EXPECT_EQ(Linea(2), "3");
    // Lines left out of the call keep their text, so "dos" is still there from the call before.
    d.CartelMostrar(cancelado, "solo la primera");
    EXPECT_EQ(Linea(0), "solo la primera");
    EXPECT_EQ(Linea(1), "dos");
    // The two kinds of "nothing" differ: nullopt skips the first line and leaves it as it was,
    // while a null QVariant empties the second.
    d.CartelMostrar(cancelado, std::nullopt, QVariant());
    EXPECT_EQ(Linea(0), "solo la primera");
    EXPECT_EQ(Linea(1), "") << "a Null blanks its line";
    EXPECT_EQ(Linea(2), "3");
    d.CartelCerrar();
    EXPECT_EQ(d.Ventana(), nullptr);
}

TEST_F(DisplayTest, CancelarLlegaAlQueLlama)
{
    Dll_Display& d = gDisplay();
    d.CartelInicio("Proceso largo", true);
    // The operator clicks while the first call lets events run: that call still says no, the next yes.
    QTimer::singleShot(0, [&] { QTest::mouseClick(d.Ventana()->CmdDisplayCancelar, Qt::LeftButton); });
    // Counts the calls until the cancellation is seen. The first lets the click in but still
    // answers no, and the second answers yes, so two are expected; the limit of 100 ends the loop
    // if the click never lands.
    int pasos = 0;
    bool cancelado = false;
    for (int i = 0; i < 100; ++i) {
        ++pasos;
        if (d.CartelMostrar(cancelado, i))
            break;
    }
    EXPECT_TRUE(cancelado);
    EXPECT_EQ(pasos, 2);
    // Without closing, a new start keeps the cancellation; after closing it starts clear.
    d.CartelInicio("Otra vez", true);
    // Called with no lines, it only reports the cancellation, which is still pending because no
    // CartelCerrar came between the two starts.
    EXPECT_TRUE(d.CartelMostrar(cancelado));
    d.CartelCerrar();
    d.CartelInicio("Limpio", true);
    EXPECT_FALSE(d.CartelMostrar(cancelado));
    d.CartelCerrar();
}

TEST_F(DisplayTest, SinCancelarYAnimacion)
{
    Dll_Display d; // an instance of its own has its own window
    d.CartelInicio("Sin boton", false);
    EXPECT_NE(d.Ventana(), gDisplay().Ventana());
    EXPECT_FALSE(d.Ventana()->CmdDisplayCancelar->isVisible());
    bool cancelado = true;
    EXPECT_FALSE(d.CartelMostrar(cancelado));
    Lbf_CtrlDisplay* v = d.Ventana();
    EXPECT_EQ(v->Image1->property("Cuadro").toInt(), 1);
    // The animation runs on its own timer; the ticks below are driven by hand from wherever a tick
    // of the timer (on a slow machine, during the show) left it: frames 1 to 12, then 1 again.
    ASSERT_TRUE(v->Timer1->isActive());
    // Stopped so that no tick of its own can slip between the thirteen made by hand.
    v->Timer1->stop();
    QList<int> cuadros, esperados;
    // Starts from the frame now shown. n % 12 + 1 takes 5 to 6 and 12 back to 1, and thirteen
    // steps pass through the wrap wherever the count began.
    for (int i = 0, n = v->CuadroActual(); i < 13; ++i) {
        v->Timer1_Timer();
        cuadros << v->Image1->property("Cuadro").toInt();
        n = n % 12 + 1;
        esperados << n;
    }
    EXPECT_EQ(cuadros, esperados);
    // In Qt, changing the window flags of a visible widget hides it, so the visibility check below
    // proves that the notice is shown again.
    d.Siempre_Visible(true);
    EXPECT_TRUE(d.Ventana()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(d.Ventana()->isVisible());
    d.CartelCerrar();
    // Closing a closed notice is harmless.
    d.CartelCerrar();
    EXPECT_EQ(d.Ventana(), nullptr);
}

// ---- timed message box -------------------------------------------------------------------------

namespace {
// Makes a "second" last 5 ms, so timed boxes close quickly. The setting is static, so TearDown
// puts back 1000 for the tests that follow.
class AvisoTest : public ::testing::Test {
protected:
    void SetUp() override { FrmMsgBox::SetMilisegundosPorSegundo(5); }
    void TearDown() override { FrmMsgBox::SetMilisegundosPorSegundo(1000); }
};
} // namespace

TEST_F(AvisoTest, SeCierraSolaTrasSuEspera)
{
    int imagen = -1;
    QString titulo;
    // Only looks at the box and does not close it, so the return of MsgBoxTemporal proves that the
    // box ended by itself.
    CuandoModal<FrmMsgBox>([&](FrmMsgBox* f) {
        titulo = f->windowTitle();
        for (int i = 0; i < 5; ++i)
            if (!f->Image1[i]->isHidden())
                imagen = i;
    });
    // Four units of 5 ms give a wait of 20 ms, during which the 2 ms polling must find the box.
    // Style 48 picks picture 3.
    MsgBoxTemporal("Precio sin cambios", 48, "Aviso", 4);
    EXPECT_EQ(titulo, "Aviso");
    EXPECT_EQ(imagen, 3) << "the exclamation picture";
    ASSERT_EQ(TestOperator().shown().size(), 1u);
    EXPECT_EQ(TestOperator().shown()[0].kind, "notice");
    EXPECT_EQ(TestOperator().shown()[0].text, "Precio sin cambios");
}

TEST_F(AvisoTest, SinEsperaLoCierraElOperador)
{
    // One answer for each box, queued beforehand: without a timed wait the box goes to the
    // operator, who has to reply.
    TestOperator().answerMsgBox(MsgBoxResult::OK).answerMsgBox(MsgBoxResult::OK).answerMsgBox(MsgBoxResult::OK);
    MsgBoxTemporal("Debe seleccionar al menos un color.", 64, "Aviso", 0);
    // A wait of 33 is past the longest timed one, 32, so this box is treated like those with a
    // wait of 0.
    MsgBoxTemporal("Mas de 32 segundos", 16, "Aviso", 33);
    MsgBoxTemporal("Con botones", 20, "Aviso", 0);
    ASSERT_EQ(TestOperator().shown().size(), 3u);
    EXPECT_EQ(TestOperator().messages(), QStringList({"Debe seleccionar al menos un color.", "Mas de 32 segundos", "Con botones"}));
    EXPECT_EQ(TestOperator().shown()[0].style, 64);
    EXPECT_EQ(TestOperator().shown()[1].style, 16);
    // Style 20 was asked for, but it reaches the operator as 0, whereas 64 and 16 arrive
    // unchanged.
    EXPECT_EQ(TestOperator().shown()[2].style, 0);
    EXPECT_EQ(TestOperator().titles()[0], "Aviso");
}

TEST_F(AvisoTest, ImagenPorEstiloYAceptarAntesDeTiempo)
{
    struct Caso {
        int estilo, imagen;
    };
    // Only the four exact icon styles have a picture of their own. Anything else, such as 20 or 0,
    // falls to picture 4.
    for (const Caso& c : {Caso{16, 0}, Caso{64, 1}, Caso{32, 2}, Caso{48, 3}, Caso{20, 4}, Caso{0, 4}})
        EXPECT_EQ(IndiceImagenAviso(c.estilo), c.imagen) << c.estilo;
    // -1 stands for "no timed end". With 5 ms to the second, 32 gives 160 ms, and 33 is already
    // out of range.
    EXPECT_EQ(FrmMsgBox::MilisegundosEspera(0), -1);
    EXPECT_EQ(FrmMsgBox::MilisegundosEspera(32), 32 * 5);
    EXPECT_EQ(FrmMsgBox::MilisegundosEspera(33), -1);
    // Used directly, as the sheet does; "&Aceptar" ends it at once.
    FrmMsgBox::SetMilisegundosPorSegundo(1000);
    FrmMsgBox f;
    f.Mensaje = "codigo inexistente KG";
    f.Titulo = "Aviso al operador";
    // Thirty real seconds this time, so the click on the button, and not the timer, is what ends
    // the box.
    f.Espera = 30;
    // Armed before MostrarModal, which does not return until the box is closed.
    CuandoModal<FrmMsgBox>([](FrmMsgBox* m) { m->CmdAceptar->click(); });
    f.MostrarModal();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    // On closing, the form drops its title and message and goes back to its defaults, so the text
    // of one notice can't show up in the next.
    EXPECT_EQ(f.windowTitle(), "ATENCION");
    EXPECT_EQ(f.LblMensaje->text(), "");
    EXPECT_EQ(TestOperator().shown().size(), 1u);
}

// ---- input box ---------------------------------------------------------------------------------

TEST(InputBoxTest, CuadroSimplePasaPorElOperador)
{
    // No password character is set here, so Abrir asks through the operator and no dialog of the
    // program's own has to be driven.
    clsInputBox ib;
    ib.Titulo("Comentarios");
    ib.TextoDetalle("Ingrese los comentarios que desee hacer acerca del archivo relacionado");
    ib.Icono(1);
    ib.Multiline(true);
    ib.RespuestaDefault("nada");
    // Answers are used in order. The `false` of the second one means cancelled, and Abrir then
    // returns an empty text although "escrito" had been typed.
    TestOperator().answerInput("Factura escaneada").answerInput("escrito", false);
    EXPECT_EQ(ib.Abrir(), "Factura escaneada");
    EXPECT_EQ(ib.Abrir(), "") << "cancelled";
    ASSERT_EQ(TestOperator().shown().size(), 2u);
    EXPECT_EQ(TestOperator().shown()[0].kind, "input");
    EXPECT_EQ(TestOperator().shown()[0].title, "Comentarios");
    EXPECT_EQ(TestOperator().shown()[0].text, "Ingrese los comentarios que desee hacer acerca del archivo relacionado");
    EXPECT_TRUE(ib.Multiline());
    // 40000 doesn't fit a signed 16-bit number, whose top is 32767. The call throws before storing
    // anything, so the icon is still 1.
    EXPECT_THROW(ib.Icono(40000), ProgramError);
    EXPECT_EQ(ib.Icono(), 1);
}

TEST(InputBoxTest, ConClaveUsaElDialogoPropio)
{
    clsInputBox ib;
    ib.Titulo("Clave");
    // A password character makes Abrir use FrmInputBox in place of the operator's simple box, so
    // each opening below needs its own CuandoModal.
    ib.PassWordChar("*");
    ib.RespuestaDefault("propuesta");
    // Accepted at once: the proposed answer.
    CuandoModal<FrmInputBox>([](FrmInputBox* f) { f->CmdAceptar->click(); });
    EXPECT_EQ(ib.Abrir(), "propuesta");
    // Typed over a mask: the typed text.
    CuandoModal<FrmInputBox>([](FrmInputBox* f) {
        // DialogoAbierto gives the dialog while it is up and null after it closes, as the last
        // check of this test shows.
        EXPECT_EQ(f, clsInputBox::DialogoAbierto());
        EXPECT_EQ(f->txtfields->echoMode(), QLineEdit::Password);
        // Replaces the proposed "propuesta" that the field opened with; Return in the field then
        // accepts, like the button.
        f->txtfields->setText("secreto");
        QTest::keyClick(f->txtfields, Qt::Key_Return);
    });
    EXPECT_EQ(ib.Abrir(), "secreto");
    // Esc, the cancel button and the close box give nothing.
    CuandoModal<FrmInputBox>([](FrmInputBox* f) { QTest::keyClick(f, Qt::Key_Escape); });
    EXPECT_EQ(ib.Abrir(), "");
    CuandoModal<FrmInputBox>([](FrmInputBox* f) { f->CmdCancelar->click(); });
    EXPECT_EQ(ib.Abrir(), "");
    CuandoModal<FrmInputBox>([](FrmInputBox* f) { f->close(); });
    EXPECT_EQ(ib.Abrir(), "");
    EXPECT_EQ(clsInputBox::DialogoAbierto(), nullptr);
}

TEST(InputBoxTest, ImagenDelEncabezado)
{
    struct Caso {
        int icono;
        const char* imagen;
    };
    // Numbers without a picture of their own, here 4 and 9, fall back to the one used for 0.
    for (const Caso& c : {Caso{0, "ImKXS"}, Caso{1, "ImgCortaplumas"}, Caso{2, "ImgConfiguracion"}, Caso{3, "ImgCandado"},
                          Caso{4, "ImKXS"}, Caso{5, "Imgusuarios"}, Caso{6, "imgLibro"}, Caso{9, "ImKXS"}}) {
        clsInputBox ib;
        ib.Icono(c.icono);
        FrmInputBox f;
        // Fills the dialog without opening it, so the picture can be checked without a modal loop.
        ib.PreparaDialogo(f);
        EXPECT_EQ(f.ImgPrincipal->property("Origen").toString(), c.imagen) << c.icono;
        // Copies of a QPixmap share one cache key, so equal keys mean that the header shows the
        // very picture held by the named label.
        EXPECT_EQ(f.ImgPrincipal->pixmap().cacheKey(), f.findChild<QLabel*>(c.imagen)->pixmap().cacheKey());
    }
}

// ---- task-bar notice ---------------------------------------------------------------------------

TEST(NotificacionTest, LugarSegunLaBarraDeTareas)
{
    using namespace ModNotificacion;
    // Screen and form are in twips, 15 to the pixel, so this screen is 1920 by 1080 pixels; the
    // task bar's rectangle is in pixels.
    const QSize pantalla(28800, 16200), form(6375, 2190);
    const auto con = [](QRect r) { return BarraTareas{true, true, r}; };
    // Bottom bar: Left is 28800 - 6375 = 22425. Top takes off the form and the bar, 16200 - 2190 -
    // 40 * 15 = 13410.
    Ubicacion u = CalculaUbicacion(con(QRect(0, 1040, 1920, 40)), pantalla, form);
    EXPECT_EQ(u.Dock, Anclaje::Abajo);
    EXPECT_EQ(u.Left, 22425);
    EXPECT_EQ(u.Top, 13410);
    // A bar on the left pushes the form right by its width, 62 * 15 = 930, and the form rests on
    // the bottom edge of the screen.
    u = CalculaUbicacion(con(QRect(0, 0, 62, 1080)), pantalla, form);
    EXPECT_EQ(u.Dock, Anclaje::Izquierda);
    EXPECT_EQ(u.Left, 930);
    EXPECT_EQ(u.Top, 16200 - 2190);
    // A bar on the right is taken off the far side: 60 * 15 = 900.
    u = CalculaUbicacion(con(QRect(1860, 0, 60, 1080)), pantalla, form);
    EXPECT_EQ(u.Dock, Anclaje::Derecha);
    EXPECT_EQ(u.Left, 28800 - 6375 - 900);
    // A bar on top puts the form just below it, at 30 * 15 = 450.
    u = CalculaUbicacion(con(QRect(0, 0, 1920, 30)), pantalla, form);
    EXPECT_EQ(u.Dock, Anclaje::Arriba);
    EXPECT_EQ(u.Top, 450);
    u = CalculaUbicacion(con(QRect(0, 0, 600, 1080)), pantalla, form);
    EXPECT_FALSE(u.Mover) << "right edge exactly 600";
    // With a default BarraTareas the form goes to the bottom right corner with nothing taken off
    // for a bar, and keeps the size it was given.
    u = CalculaUbicacion(BarraTareas{}, pantalla, QSize(6000, 2000));
    EXPECT_EQ(u.Dock, Anclaje::Abajo);
    EXPECT_FALSE(u.Redimensionar);
    EXPECT_EQ(u.Left, 28800 - 6000);
    EXPECT_EQ(u.Top, 16200 - 2000);
}

TEST(NotificacionTest, MostrarYCerrarConSuAnimacion)
{
    using namespace ModNotificacion;
    QScreen* s = QGuiApplication::primaryScreen();
    ASSERT_NE(s, nullptr);
    const QRect g = s->geometry();
    // Puts a made-up bar of 40 pixels in place of the desktop's, so the expected position depends
    // only on the size of the primary screen. The nullopt at the end takes it away again.
    SetBarraTareas(BarraTareas{true, true, QRect(0, g.height() - 40, g.width(), 40)});
    {
        QWidget aviso;
        aviso.setObjectName("FrmNotificacionRecepcioon");
        // A second argument of 0 shows the notice and 1, used further down, hides it.
        EXPECT_EQ(MuestraNotificacion(&aviso, 0, 220, 5, 6375, 2190), 0) << "taller than 1515 twips: no slide";
        EXPECT_TRUE(aviso.isVisible());
        EXPECT_EQ(aviso.width(), 6375 / 15);
        EXPECT_EQ(aviso.x(), g.width() - 6375 / 15);
        // The bar's 40 pixels are the 600 twips taken off here. On a screen 1080 pixels high this
        // gives (16200 - 2190 - 600) / 15 = 894.
        EXPECT_EQ(aviso.y(), (g.height() * 15 - 2190 - 600) / 15);
        EXPECT_NEAR(aviso.windowOpacity(), 220.0 / 255.0, 0.01);
        EXPECT_EQ(MuestraNotificacion(&aviso, 1, 220, 5, 6375, 2190), 335);
        EXPECT_FALSE(aviso.isVisible());
        EXPECT_EQ(MuestraNotificacion(&aviso, 1, 220, 0, 6375, 2190), 1001);
    }
    SetBarraTareas(std::nullopt);
}

// ---- sales form placeholder, export, form-binding helper ---------------------------------------

TEST(VentasTest, PuertoDeComanderaYMiembrosVacios)
{
    QTemporaryDir dir;
    // The port number replaces %1, so port 2 writes to com2.txt in a temporary folder.
    const QString ruta = QDir(dir.path()).filePath("com%1.txt");
    // Port 2 is given its file before it is opened. Port 9 gets none, which is why opening it
    // throws at the end.
    QFile(ruta.arg(2)).open(QIODevice::WriteOnly);
    MSComm::SetPatronDispositivo(ruta);
    FrmMvVentas& v = gFrmMvVentas();
    EXPECT_FALSE(v.isVisible());
    EXPECT_EQ(v.txtfields.size(), 3);
    EXPECT_EQ(DataFieldOf(v.txtfields[2]), "numero");
    Currency recargo = Currency::fromInt(5);
    // The amount is passed in a variable so that the test can see it come back unchanged.
    v.AgregoRegargo(recargo);
    EXPECT_EQ(recargo, Currency::fromInt(5));
    v.MSComm1.CommPort = 2;
    v.MSComm1.SetPortOpen(true);
    EXPECT_TRUE(v.MSComm1.PortOpen());
    v.MSComm1.Output("Mesa 4\r\n1 x Café\r\n");
    // Closed before the file is read, so that the whole output has reached it.
    v.MSComm1.SetPortOpen(false);
    QFile f(ruta.arg(2));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The text goes out with one byte for each character: "é" arrives as 0xE9 and not as the two
    // bytes of UTF-8.
    EXPECT_EQ(f.readAll(), QByteArray("Mesa 4\r\n1 x Caf\xe9\r\n"));
    // Writing to a closed port is an error and is not silently dropped.
    EXPECT_THROW(v.MSComm1.Output("x"), ProgramError);
    v.MSComm1.CommPort = 9;
    EXPECT_THROW(v.MSComm1.SetPortOpen(true), ProgramError);
    MSComm::SetPatronDispositivo(QString());
    LiberaFrmMvVentas();
}

TEST(ExportarTest, GrillaAUnaPlanilla)
{
    QTemporaryDir dir;
    QStandardItemModel m(2, 3);
    m.setHorizontalHeaderLabels({"Codigo", "Descripcion", "Alta"});
    m.setItem(0, 0, new QStandardItem("0001"));
    m.setItem(0, 1, new QStandardItem("Tornillo <M4> & tuerca"));
    m.setData(m.index(0, 2), QDate(2024, 3, 5));
    m.setItem(1, 0, new QStandardItem("0002"));
    QTableView vista;
    vista.setModel(&m);
    // Hides the codes, so the sheet's first column must be "Descripcion"; the loop further down
    // checks that no code got in.
    vista.setColumnHidden(0, true);
    // Stored as formatted text, as a grid shows an amount, to prove that the export turns it back
    // into a number.
    m.setItem(1, 1, new QStandardItem(ModFormato::FmtMoneda(Currency::fromString("1234.5"), 1, true)));
    const QString archivo = QDir(dir.path()).filePath("articulos.xlsx");
    // The print preview of the rows, then the file's name; a line says where it went.
    TestOperator().expectPreview().answerSaveFile(archivo).answerSaveFile("");
    EXPECT_EQ(ExportarDbGridExcel(&vista, true, "", "Articulos", 2), archivo);
    ASSERT_EQ(TestOperator().shown().size(), 3u);
    EXPECT_EQ(TestOperator().shown()[0].kind, "preview");
    EXPECT_EQ(TestOperator().shown()[1].kind, "save");
    EXPECT_EQ(TestOperator().shown()[2].text, "Planilla exportada a " + archivo);
    TestOperator().clear();
    // An empty file name stands for a cancelled save; the last export of this test uses it.
    TestOperator().answerSaveFile("");
    LibroLeido libro;
    ASSERT_TRUE(LeeLibroExcel(archivo, libro));
    // Rows and columns count from 1: the title is row 1, the headings are row 2 and the data
    // starts at row 3.
    const LibroExcel::Hoja& h = libro.hoja;
    EXPECT_EQ(h.Texto(1, 1), "Articulos");
    EXPECT_TRUE(h.Celdas[1][1].Negrita);
    EXPECT_EQ(h.Celdas[1][1].Color, 255);
    EXPECT_EQ(h.Texto(2, 1), "Descripcion");
    EXPECT_EQ(h.Texto(2, 2), "Alta");
    EXPECT_TRUE(h.Celdas[2][1].Negrita && h.Celdas[2][1].Bordes);
    EXPECT_EQ(h.Texto(3, 1), "Tornillo <M4> & tuerca");
    // The date reads as text in year-first form, while its cell is marked as numeric.
    EXPECT_EQ(h.Texto(3, 2), "2024/03/05");
    EXPECT_TRUE(libro.numerica[3][2]); // a date
    EXPECT_EQ(h.Texto(4, 1), "1234.5"); // the amount the operator reads, as a number
    EXPECT_TRUE(libro.numerica[4][1]);
    for (int r = 1; r <= h.Filas; ++r)
        for (int c = 1; c <= h.Columnas; ++c) EXPECT_NE(h.Texto(r, c), "0001") << "hidden columns stay out";
    EXPECT_EQ(ExportarDbGridExcel(&vista, false), "") << "cancelled";
    EXPECT_EQ(TestOperator().shown()[0].kind, "save");
    // The export puts up the shared progress notice, so it is released here as well.
    LiberaDisplay();
}

// "Cancelar" on the export's notice stops it: no workbook is written and nothing says it was.
TEST(ExportarTest, CancelarEnElCartelNoEscribeLaPlanilla)
{
    // A thousand rows give the notice time to appear and let events run before the export could
    // finish.
    QTemporaryDir dir;
    QStandardItemModel m(1000, 2);
    for (int r = 0; r < m.rowCount(); ++r) {
        m.setItem(r, 0, new QStandardItem(QString::number(r)));
        m.setItem(r, 1, new QStandardItem("Fila"));
    }
    QTableView vista;
    vista.setModel(&m);
    const QString archivo = QDir(dir.path()).filePath("cortada.xlsx");
    TestOperator().answerSaveFile(archivo);
    Dll_Display& d = gDisplay();
    // The click comes at the first moment the notice is up and lets events run.
    QTimer clic;
    // An interval of 0 fires on each pass of the event loop, so the click comes as early as it
    // can.
    clic.setInterval(0);
    QObject::connect(&clic, &QTimer::timeout, [&] {
        // Ticks that come before the notice is up, for instance while the file name is being
        // asked, do nothing.
        if (!d.Ventana() || !d.Ventana()->isVisible()) return;
        // Stopped before the click, so that it is made once. The stopped timer is also the later
        // proof that the notice was seen.
        clic.stop();
        QTest::mouseClick(d.Ventana()->CmdDisplayCancelar, Qt::LeftButton);
    });
    clic.start();
    EXPECT_EQ(ExportarDbGridExcel(&vista, false), "");
    EXPECT_FALSE(clic.isActive()) << "the notice never showed";
    EXPECT_FALSE(QFile::exists(archivo));
    // The one entry is the request for a file name, so no message claimed that a workbook was
    // written.
    ASSERT_EQ(TestOperator().shown().size(), 1u) << TestOperator().messages().join("|").toStdString();
    EXPECT_EQ(TestOperator().shown()[0].kind, "save");
    EXPECT_EQ(d.Ventana(), nullptr);
    TestOperator().clear();
    LiberaDisplay();
}

namespace {
class ExtFormTest : public CommonDbTest {};
} // namespace

TEST_F(ExtFormTest, ArregloDeControlesYTeclas)
{
    QWidget form;
    auto* lay = new QVBoxLayout(&form);
    ControlArray TxtFields;
    // The order gives the indices: NOMBRE is 0, VALOR is 1 and ID is 2, each box tied to its
    // database field.
    for (const char* df : {"NOMBRE", "VALOR", "ID"})
        lay->addWidget(AgregaAlArreglo(TxtFields, new QLineEdit(&form), "TxtFields", df));
    auto* chk = new QCheckBox(&form);
    lay->addWidget(chk);
    ExtForm& ef = gExtForm();
    // Field names are matched without regard to case; a name that no control has gives -1.
    EXPECT_EQ(ef.IndiceCampo("valor", TxtFields), 1);
    EXPECT_EQ(ef.IndiceCampo("NADA", TxtFields), -1);
    EXPECT_EQ(ControlIndex(TxtFields[2]), 2);
    EXPECT_EQ(ControlIndex(chk), -1);
    EXPECT_EQ(TipoControl(TxtFields[0]), "TextBox");

    // The plain code 13 counts as an accept key too, besides Qt's own two codes.
    for (int k : {int(Qt::Key_Return), int(Qt::Key_Enter), 13})
        EXPECT_TRUE(ef.EsTeclaAceptar(k)) << k;
    int tab = Qt::Key_Tab;
    EXPECT_FALSE(ef.EsTeclaAceptar(tab));

    form.show();
    // Keyboard focus is only given inside the active window, so without this the focus checks
    // below would have nothing to read.
    QApplication::setActiveWindow(&form);
    TxtFields[0]->setFocus();
    ef.PasaFoco(13, TxtFields[0]);
    EXPECT_EQ(QApplication::focusWidget(), TxtFields[1]);
    ef.PasaFoco(Qt::Key_Tab, TxtFields[1]);
    EXPECT_EQ(QApplication::focusWidget(), TxtFields[1]) << "only an accept key moves on";

    // Prepared for TA_CONFIG_FORM: NOMBRE is a 50-character text, ID a number.
    ef.InicializaControles(TxtFields, "TA_CONFIG_FORM", ModGlobal::gDB().gConnString);
    auto* nombre = static_cast<QLineEdit*>(TxtFields[0]);
    auto* id = static_cast<QLineEdit*>(TxtFields[2]);
    EXPECT_EQ(nombre->maxLength(), 50);
    // FiltraTecla changes the key in place: 0 means that the key is swallowed. The same 'x' passes
    // in the text field and is stopped in the numeric one.
    int k = 'x';
    ef.FiltraTecla(nombre, k);
    EXPECT_EQ(k, 'x');
    ef.FiltraTecla(id, k);
    EXPECT_EQ(k, 0);
    // A point typed in a numeric field becomes the decimal mark in use, whichever it is.
    k = '.';
    ef.FiltraTecla(id, k);
    EXPECT_EQ(QString(QChar(k)), ef.CaracterDecimal());
    // The number now has its mark, so a comma, which would also turn into one, is refused.
    id->setText("1" + ef.CaracterDecimal() + "5");
    k = ',';
    ef.FiltraTecla(id, k);
    EXPECT_EQ(k, 0) << "one decimal separator only";
    // With everything selected the key would replace the old mark, so it is accepted again.
    id->selectAll();
    k = '.';
    ef.FiltraTecla(id, k);
    EXPECT_EQ(QString(QChar(k)), ef.CaracterDecimal()) << "the selection the key replaces holds no mark";
    // A percentage where the field takes one; a formula keeps its operators, its marks turned.
    id->clear();
    k = '%';
    ef.FiltraTecla(id, k);
    EXPECT_EQ(k, 0);
    id->setProperty("AdmitePorcentaje", true);
    k = '%';
    ef.FiltraTecla(id, k);
    EXPECT_EQ(k, '%');
    id->setProperty("AdmiteFormula", true);
    // The first number already has its mark; the point tested further down belongs to the number
    // after the plus sign.
    id->setText("1" + ef.CaracterDecimal() + "5+2");
    for (int tecla : {'+', '*', '('}) {
        k = tecla;
        ef.FiltraTecla(id, k);
        EXPECT_EQ(k, tecla);
    }
    k = '.';
    ef.FiltraTecla(id, k);
    EXPECT_EQ(QString(QChar(k)), ef.CaracterDecimal()) << "each number of a formula has its own mark";
    // The same box is used again below as an ordinary number, so both permissions are taken away.
    id->setProperty("AdmitePorcentaje", false);
    id->setProperty("AdmiteFormula", false);

    // VALOR is NULL to check that it loads as an empty text; ID is left to the database, which
    // gives 1 to the first row.
    db->exec("INSERT INTO TA_CONFIG_FORM (FORMULARIO, NOMBRE, VALOR) VALUES ('F', 'Juan', NULL)");
    RecordsetPtr rs;
    ModGlobal::gDB().AbrirRecordset("SELECT ID, NOMBRE, VALOR FROM TA_CONFIG_FORM", rs);
    ef.CargaControles(TxtFields, *rs);
    EXPECT_EQ(nombre->text(), "Juan");
    EXPECT_EQ(static_cast<QLineEdit*>(TxtFields[1])->text(), "");
    EXPECT_EQ(id->text(), "1");

    ef.ResaltaControl(nombre);
    EXPECT_TRUE(nombre->property("Resaltado").toBool());
    // One control is highlighted at a time: marking the second one gives the first its own colour
    // back.
    ef.ResaltaControl(id);
    EXPECT_FALSE(nombre->property("Resaltado").toBool());
    // BaseSinResaltar keeps the colour a field had before it was highlighted. Both boxes began
    // alike, so the value kept by `id` is the one that `nombre` must show again.
    EXPECT_EQ(nombre->palette().color(QPalette::Base), id->property("BaseSinResaltar").value<QColor>());

    chk->setChecked(true);
    ef.LimpiaFormulario(&form);
    EXPECT_EQ(nombre->text(), "");
    EXPECT_FALSE(chk->isChecked());
    form.hide();
    // Released while the form and its controls still exist, since the helper has worked with them.
    LiberaExtForm();
}

} // namespace test_dialogs
