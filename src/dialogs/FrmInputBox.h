#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The input box's dialog: a header with a picture and the explanatory text, one answer line,
// "&Aceptar" (Enter) and "&Cancelar" (Esc). clsInputBox fills and shows it.
class FrmInputBox : public QDialog {
    Q_OBJECT
public:
    explicit FrmInputBox(QWidget* parent = nullptr);

    bool pTimerActivo = false;
    bool pAcepto = false;

    QFrame* FrmEncabezado = nullptr;
    QLabel* ImgPrincipal = nullptr;
    QLabel* lblDescripcion = nullptr;
    QLineEdit* txtfields = nullptr;
    QPushButton* CmdAceptar = nullptr;
    QPushButton* CmdCancelar = nullptr;
    // Hidden sources of the header picture.
    QLabel* imgLibro = nullptr;
    QLabel* Imgusuarios = nullptr;
    QLabel* ImKXS = nullptr;
    QLabel* ImgCandado = nullptr;
    QLabel* ImgCortaplumas = nullptr;
    QLabel* ImgConfiguracion = nullptr;

    void CmdAceptar_Click();
    void CmdCancelar_Click();
    void Ocultar();

private:
    void Form_Load();
};
