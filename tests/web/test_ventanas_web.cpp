#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSettings>
#include <QTest>
#include <QTreeWidget>
#include <QApplication>
#include <QImage>

#include "ExtUtil.h"
#include "LocalFtpServer.h"
#include "SubirWebFixture.h"
#include "ftp/cFTP.h"
#include "ftp/frmMainFTP.h"
#include "publishing/FrmSubirWeb.h"
#include "AperturasPlanilla.h"

namespace test_ventanas_web {

namespace {

void Selecciona(frmMainFTP& f, const QString& nombre)
{
    const auto items = f.lv->findItems(nombre, Qt::MatchExactly, 0);
    ASSERT_EQ(items.size(), 1) << nombre.toStdString();
    f.lv->setCurrentItem(items[0]);
    items[0]->setSelected(true);
}

} // namespace

TEST_F(SubirWebTest, FtpBrowserConnectsListsAndKeepsTheValuesProtected)
{
    REQUIERE_FTP(srv);
    const QString ajustes = temp.filePath("ftp.ini");
    frmMainFTP::SetArchivoAjustes(ajustes);
    Escribe(srv.path("uno.txt"), "12345");
    QDir(srv.root()).mkdir(QStringLiteral("sub"));
    {
        frmMainFTP f;
        f.Form_Load();
        EXPECT_EQ(f.windowTitle(), QStringLiteral("No Conectado."));
        f.txtServer->setText(QStringLiteral("127.0.0.1:%1").arg(srv.port()));
        f.txtUser->setText(LocalFtpServer::usuario());
        f.txtPassword->setText(QStringLiteral("mala"));
        TestOperator().answerMsgBox(1);
        f.cmdConnect_Click();
        EXPECT_EQ(TestOperator().messages().value(0), QStringLiteral("No se pudo conectar"));
        EXPECT_FALSE(QFile::exists(ajustes)); // a failed connect stores nothing
        f.txtPassword->setText(LocalFtpServer::clave());
        f.cmdConnect_Click();
        EXPECT_TRUE(f.windowTitle().startsWith(QStringLiteral("Conectado a 127.0.0.1:")));
        ASSERT_EQ(f.lv->topLevelItemCount(), 3);
        EXPECT_EQ(f.lv->topLevelItem(0)->text(0), QStringLiteral(".."));
        const auto uno = f.lv->findItems(QStringLiteral("uno.txt"), Qt::MatchExactly, 0);
        ASSERT_EQ(uno.size(), 1);
        EXPECT_EQ(uno[0]->text(1), QStringLiteral("5"));
        EXPECT_EQ(uno[0]->text(3), QStringLiteral(" -  -  -  -  N  -  -  -  - "));
        EXPECT_EQ(f.lv->findItems(QStringLiteral("sub"), Qt::MatchExactly, 0)[0]->text(1), QStringLiteral("< DIRECTORIO >"));

        // ".." and nothing selected do nothing; a folder row is not downloaded or renamed.
        Selecciona(f, QStringLiteral(".."));
        f.cmdDelete_Click();
        Selecciona(f, QStringLiteral("sub"));
        f.cmdDownload_Click();
        f.cmdRename_Click();
        EXPECT_EQ(TestOperator().shown().size(), 1u);
        // A file deleted after the question (no blank before the name).
        Selecciona(f, QStringLiteral("uno.txt"));
        TestOperator().answerMsgBox(MsgBoxResult::Yes).answerMsgBox(1);
        f.cmdDelete_Click();
        EXPECT_EQ(TestOperator().shown()[1].text, QStringLiteral("Esta usted seguro que desea eliminaruno.txt?"));
        EXPECT_EQ(TestOperator().shown()[2].text, QStringLiteral("El Archivo uno.txt fue eliminado correctamente."));
        EXPECT_FALSE(QFile::exists(srv.path("uno.txt")));
        // Double click enters a folder; a name typed that does not exist changes nothing, silently.
        Selecciona(f, QStringLiteral("sub"));
        f.lv_DblClick();
        EXPECT_EQ(f.TxtDir->text(), QStringLiteral("/sub"));
        f.TxtDir->setText(QStringLiteral("/no_existe"));
        f.TxtDir_KeyPress(13);
        EXPECT_EQ(f.mFTP().GetFTPDirectory(), QStringLiteral("/sub"));
    }
    // Up, rename, a new folder and down again through the window's dialogs.
    {
        frmMainFTP f;
        f.Form_Load();
        f.txtServer->setText(QStringLiteral("127.0.0.1:%1").arg(srv.port()));
        TestOperator().clear();
        f.cmdConnect_Click();
        const QString origen = temp.filePath("subir.txt");
        Escribe(origen, "contenido");
        TestOperator().answerOpenFile(origen).answerMsgBox(1);
        f.cmdUpload_Click();
        EXPECT_TRUE(TestOperator().messages().value(0).startsWith(QStringLiteral("Subida de archivos completa en ")));
        EXPECT_EQ(Lee(srv.path("subir.txt")), QByteArray("contenido"));
        Selecciona(f, QStringLiteral("subir.txt"));
        TestOperator().answerInput(QStringLiteral(" renombrado.txt ")).answerMsgBox(1);
        f.cmdRename_Click();
        EXPECT_EQ(Lee(srv.path("renombrado.txt")), QByteArray("contenido"));
        TestOperator().answerInput(QStringLiteral("nueva")).answerMsgBox(1);
        f.cmdCreateDir_Click();
        EXPECT_TRUE(QDir(srv.path("nueva")).exists());
        Selecciona(f, QStringLiteral("renombrado.txt"));
        TestOperator().answerSaveFile(temp.filePath("bajado.txt")).answerMsgBox(1);
        f.lv_DblClick(); // a file row downloads
        EXPECT_EQ(Lee(temp.filePath("bajado.txt")), QByteArray("contenido"));
        EXPECT_TRUE(TestOperator().messages().last().startsWith(QStringLiteral("Bajada completada en ")));
        EXPECT_FALSE(f.pb->isVisible());
    }
    QSettings s(ajustes, QSettings::IniFormat);
    const QString guardada = s.value(QStringLiteral("Settings/Password")).toString();
    EXPECT_FALSE(guardada.contains(LocalFtpServer::clave()));
    EXPECT_TRUE(guardada.startsWith(QStringLiteral("S1:"))) << guardada.toStdString(); // sealed: no keyring here
    frmMainFTP otra;
    otra.Form_Load();
    EXPECT_EQ(otra.txtPassword->text(), LocalFtpServer::clave());
    EXPECT_EQ(otra.txtUser->text(), LocalFtpServer::usuario());
    // A password stored plain by an earlier version is still read.
    s.setValue(QStringLiteral("Settings/Password"), QStringLiteral("plana"));
    s.sync();
    frmMainFTP vieja;
    vieja.Form_Load();
    EXPECT_EQ(vieja.txtPassword->text(), QStringLiteral("plana"));
    // And the encoded form of the version before: read once, written sealed.
    for (const QString& anterior : {QStringLiteral("plana"), QStringLiteral("enc:") + gExtUtil().Codifica(QStringLiteral("codificada"))}) {
        s.setValue(QStringLiteral("Settings/Password"), anterior);
        s.sync();
        frmMainFTP f;
        f.Form_Load();
        s.sync();
        EXPECT_TRUE(s.value(QStringLiteral("Settings/Password")).toString().startsWith(QStringLiteral("S1:"))) << anterior.toStdString();
        frmMainFTP luego;
        luego.Form_Load();
        EXPECT_EQ(luego.txtPassword->text(), f.txtPassword->text());
    }
    frmMainFTP::SetArchivoAjustes(QString());
}

TEST_F(SubirWebTest, PublishingWindowShowsTheStateAndTheSheetSetsItsTitle)
{
    const auto previas = AperturasPlanilla::Instaladas();
    InstalaSubirWeb();
    ASSERT_TRUE(static_cast<bool>(AperturasPlanilla::Instaladas().tituloSubirWeb));
    AperturasPlanilla::Instaladas().tituloSubirWeb(QStringLiteral("Publicar Lista 1 General Clase de precio 1"));
    FrmSubirWeb& v = VentanaSubirWeb();
    EXPECT_EQ(v.lblTitulo->text(), QStringLiteral("Publicar Lista 1 General Clase de precio 1"));
    EXPECT_FALSE(v.isVisible());

    // Ticking the maker-server box by hand fills, masks and locks the server fields.
    v.chkCfgServerKesa->click();
    QLineEdit* sitio = v.TxtFields[static_cast<size_t>(v.Estado().IndiceCampo(QStringLiteral("FTPSERVER")))];
    EXPECT_EQ(sitio->text(), AjustesPublicacion::Actuales().hostWebKesa + QStringLiteral("/catalogo"));
    EXPECT_EQ(sitio->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(sitio->isEnabled());
    EXPECT_EQ(Valor("CATALOGO_SERVER_KESA"), QStringLiteral("SI"));
    v.chkCfgServerKesa->click();
    EXPECT_TRUE(sitio->text().isEmpty());
    EXPECT_TRUE(sitio->isEnabled());
    v.close(); // only the window closes under this program's name
    AperturasPlanilla::Instala(previas);
    ModTareaFTP::InstalaNavegador({});
}

// The scheduled-task frame's close icon lights its shape while the mouse is over it; a move over
// the frame, the tabs or the window itself puts it back to rest.
TEST_F(SubirWebTest, TaskFrameIconLightsUnderTheMouseAndRestsWhenItLeaves)
{
    FrmSubirWeb w;
    w.Form_Load();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.cmdCrearTarea->click();
    ASSERT_TRUE(w.frmTareaProgramada->isVisible());
    ASSERT_EQ(w.Shape2.size(), 1u);
    const QColor reposo(200, 200, 200);
    const QColor cara = w.palette().color(QPalette::Button);
    ASSERT_NE(cara, reposo);
    // The fill colour as drawn: a point inside the shape's border, beside the icon.
    const auto relleno = [&] {
        const QImage img = w.Shape2[0]->grab().toImage();
        return img.pixelColor(3, img.height() / 2);
    };
    EXPECT_EQ(relleno(), reposo);

    const struct {
        QWidget* sobre;
        bool encendida;
    } pasos[] = {{w.Image1, true}, {w.frmTareaProgramada, false}, {w.Image1, true}, {w.SSTab1, false},
                 {w.Image1, true}, {&w, false}};
    for (const auto& p : pasos) {
        // Onto the icon's middle; onto a point of the frame, the tabs or the window that no child covers.
        QPoint punto = p.sobre->rect().center();
        if (p.sobre != w.Image1) {
            bool hallado = false;
            for (int y = 2; y < p.sobre->height() && !hallado; y += 3)
                for (int x = 2; x < p.sobre->width() && !hallado; x += 3)
                    if (!p.sobre->childAt(x, y)) {
                        punto = QPoint(x, y);
                        hallado = true;
                    }
            ASSERT_TRUE(hallado) << p.sobre->objectName().toStdString();
        }
        QTest::mouseMove(p.sobre, punto);
        QApplication::processEvents();
        const QString donde = p.sobre->objectName();
        EXPECT_EQ(w.Estado().Shape2Relleno[0], p.encendida ? cara : reposo) << donde.toStdString();
        EXPECT_EQ(relleno(), p.encendida ? cara : reposo) << donde.toStdString();
        EXPECT_EQ(w.Estado().ImagenActiva, 0);
    }
    // The state alone: an index without a shape greys them all.
    w.Estado().ImagenMouse(0);
    w.Estado().ImagenMouse(3);
    EXPECT_EQ(w.Estado().Shape2Relleno[0], reposo);
    w.close();
}

} // namespace test_ventanas_web
