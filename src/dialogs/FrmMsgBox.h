#pragma once

#include <QDialog>
#include <QString>
#include <QVector>

class QFrame;
class QLabel;
class QPushButton;

// "Aviso al operador": a notice of the program's own look that hides itself after Espera seconds.
//
// MostrarModal() is the modal show. A notice with a wait (1 to 32 seconds) is recorded through
// Operator().notice and shows this window, which closes by itself; one without a wait (0 or less,
// or beyond the 16-bit milliseconds: 33 and more) must be accepted by the operator and so is a
// plain message box through Operator().msgBox.
class FrmMsgBox : public QDialog {
    Q_OBJECT
public:
    explicit FrmMsgBox(QWidget* parent = nullptr);

    QString Titulo;
    QString Mensaje;
    short Espera = 0;
    short Boton = 0;
    // Message-box style of the picture shown (16, 32, 48, 64; anything else the default one).
    int EstiloIcono = 0;

    QPushButton* CmdAceptar = nullptr;
    QFrame* Line1 = nullptr;
    QVector<QLabel*> Image1; // 0 critical, 1 information, 2 question, 3 exclamation, 4 default
    QLabel* LblMensaje = nullptr;

    void ActualizarLeyenda();
    // Shows the notice modally and returns when it has closed.
    void MostrarModal();
    void CmdAceptar_Click();

    // The length of a waited second in milliseconds (1000); tests shorten it.
    static void SetMilisegundosPorSegundo(int ms);
    static int MilisegundosPorSegundo();
    // Milliseconds of a wait of `espera` seconds, -1 when there is none (the product is 16-bit).
    static int MilisegundosEspera(short espera);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Form_Load();
    void Form_Activate();
    bool m_cargado = false;
    bool m_esperando = false;
};
