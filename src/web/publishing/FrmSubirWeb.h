#pragma once

#include <QWidget>

#include <vector>

#include "publishing/SubirWeb.h"

class FrmMsg;
class QCheckBox;
class QFrame;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QProgressBar;
class QRadioButton;
class QStatusBar;
class QTabWidget;
class QVBoxLayout;

// The catalogue publishing window: its controls over the state and rules of SubirWeb.
class FrmSubirWeb : public QWidget {
    Q_OBJECT
public:
    explicit FrmSubirWeb(QWidget* parent = nullptr);
    ~FrmSubirWeb() override;

    SubirWeb& Estado() { return m; }
    void Form_Load();
    // Loads the icons of the style of the user's INI section (a missing picture leaves the icon as it was).
    void BuscarImagen();
    // Copies the state into the controls.
    void Refresca();

    QTabWidget* SSTab1 = nullptr;
    QLabel* lblTitulo = nullptr;
    QLabel* LblGrabado = nullptr;
    QProgressBar* PicMsg = nullptr;
    std::vector<QLineEdit*> TxtFields;
    QCheckBox *chkCfgServerKesa = nullptr, *chkCfgCatalogoWeb = nullptr, *chkCfgQrPredeterminado = nullptr,
              *chkQrPredeterminado = nullptr, *chkIgnorarPrecio = nullptr;
    QLineEdit *txtcorreo = nullptr, *txtLink = nullptr, *txtURLQR = nullptr;
    QPushButton *CmdPublicar = nullptr, *cmdPublicarTodo = nullptr, *cmdPublicarImagenes = nullptr,
                *CmdCopiarLink = nullptr, *CmdVerCatalogo = nullptr, *cmdGenerarQR = nullptr, *cmdCopiarURL = nullptr,
                *CmdGuardar = nullptr, *cmdGrabar = nullptr, *cmdEditar = nullptr, *cmdGenerarScriptImagenes = nullptr,
                *cmdCrearTarea = nullptr, *CmdAceptar = nullptr, *cmdSalir = nullptr, *cmdEditarCatalogo = nullptr,
                *Image1 = nullptr;
    std::vector<QRadioButton*> optSizeQR;
    QLabel *Label6 = nullptr, *Label7 = nullptr;
    QGroupBox *Frame4 = nullptr, *FrmCatalogoWeb = nullptr, *frmTareaProgramada = nullptr, *Frame3 = nullptr,
              *Frame5 = nullptr;
    std::vector<QFrame*> Shape2; // the shapes under the task frame's icons, by index
    QStatusBar* sbStatusBar = nullptr;
    FrmMsg* Mensajes = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The constructor's steps, in the order the window is built.
    void armaCampos();
    void armaPaginaPublicar();
    void armaPaginaConfigurar();
    void armaPie(QVBoxLayout* izquierda);
    void armaTareaProgramada(QHBoxLayout* raiz);
    void conectaEventos();
    QLineEdit* campo(const QString& dataField);
    void PintaShape2();
    SubirWeb m;
    bool m_refrescando = false;
};

// The window the sheet's catalogue list fills (created hidden on first use).
FrmSubirWeb& VentanaSubirWeb();
