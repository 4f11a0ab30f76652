#pragma once

#include <QPixmap>
#include <QVector>
#include <QWidget>

class QLabel;
class QPushButton;
class QTimer;

// The progress notice's window: borderless, translucent, centred, three text lines, a looping
// picture and an optional cancel button whose caption is the cancel flag ("Abortado").
class Lbf_CtrlDisplay : public QWidget {
    Q_OBJECT
public:
    explicit Lbf_CtrlDisplay(QWidget* parent = nullptr);

    QVector<QLabel*> LblCtrol;          // the three lines
    QLabel* Image1 = nullptr;           // the animation frame
    QVector<QPixmap> ImageList1;        // frames 1..12 at indexes 0..11
    QTimer* Timer1 = nullptr;           // 100 ms animation tick
    QPushButton* CmdDisplayCancelar = nullptr;

    int CuadroActual() const { return m_cuadro; }

    void Timer1_Timer();
    void CmdDisplayCancelar_Click();

private:
    void Form_Load();
    void MuestraCuadro(int n);
    short m_cuadro = 0;
};
