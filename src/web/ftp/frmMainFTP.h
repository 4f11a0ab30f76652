#pragma once

#include <QWidget>

#include <cstdint>
#include <memory>

class cFTP;
class QElapsedTimer;
class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

// The interactive FTP browser: connect, list the current remote folder, move through folders, move
// files up and down, rename and delete them, create and remove folders. The connection values are
// kept per user between uses (the password protected).
class frmMainFTP : public QWidget {
    Q_OBJECT
public:
    explicit frmMainFTP(QWidget* parent = nullptr);
    ~frmMainFTP() override;

    cFTP& mFTP() { return *m_ftp; }
    void Form_Load();
    void ListarDirectorio();
    void cmdConnect_Click();
    void cmdDisconnect_Click();
    void cmdRefresh_Click() { ListarDirectorio(); }
    void TxtDir_KeyPress(int KeyAscii);
    void lv_DblClick();
    void cmdDownload_Click();
    void cmdUpload_Click();
    void cmdRename_Click();
    void cmdDelete_Click();
    void cmdCreateDir_Click();
    void FileTransferProgress(std::int32_t lCurrentBytes, std::int32_t lTotalBytes);

    // Where the per-user values are kept (tests point it at a file of their own; empty: the
    // platform's per-user store).
    static void SetArchivoAjustes(const QString& ruta);

    QGroupBox* FraC = nullptr;
    QLineEdit *txtServer = nullptr, *txtUser = nullptr, *txtPassword = nullptr, *TxtProxy = nullptr,
              *TxtProxyPass = nullptr, *TxtDir = nullptr;
    QRadioButton *optBin = nullptr, *optAscii = nullptr, *optActive = nullptr, *optPassive = nullptr;
    QPushButton *cmdConnect = nullptr, *cmdDisconnect = nullptr, *cmdDownload = nullptr, *cmdDelete = nullptr,
                *cmdRefresh = nullptr, *cmdUpload = nullptr, *cmdRename = nullptr, *cmdCreateDir = nullptr;
    QTreeWidget* lv = nullptr;
    QProgressBar* pb = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    // The selected row's text, and whether it names a folder; false with nothing selected.
    bool seleccion(QString& nombre, bool& carpeta) const;
    void informaFallo();
    std::unique_ptr<cFTP> m_ftp;
};

// The runner's browser: opened without waiting for a blank job, closed after every job.
void InstalaNavegadorFTP();
