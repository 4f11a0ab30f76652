#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSettings>
#include <QTreeWidget>

#include "LocalFtpServer.h"
#include "SubirWebFixture.h"
#include "ftp/cFTP.h"
#include "ftp/frmMainFTP.h"
#include "publishing/FrmSubirWeb.h"
#include "sheet/AperturasPlanilla.h"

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
