#pragma once

#include <functional>

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

// The reconnection window: shown modeless while the attempts run; its buttons act between
// attempts.
class frmReconectar : public QDialog {
    Q_OBJECT
public:
    explicit frmReconectar(QWidget* parent = nullptr);

    bool Cancelar = false;   // "Cerrar Sistema" pressed
    bool Reintentar = false; // "Reintentar" pressed

    QLabel* lblMensaje = nullptr;
    QProgressBar* prgIntentos = nullptr;
    QPushButton* CmdReintentar = nullptr;
    QPushButton* cmdCancelar = nullptr;

    void CmdReintentar_Click();
    void cmdCancelar_Click();

    // The window style is applied by the window layer, which installs this at start-up.
    static void SetAplicaEstilo(std::function<void(QWidget*)> aplica);

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Form_Load();
};
