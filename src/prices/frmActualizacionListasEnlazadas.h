#pragma once

#include <QDialog>
#include <QString>
#include <QVector>

class QLabel;
class QLineEdit;
class QPushButton;

// "Actualización de precio": up to ten links between sale lists (origin, destination, percentage),
// kept in the configuration as CFG_LISTA_ENLAZADA_0 .. 9. "Aplicar" stores and applies the valid
// links through the increase engine and then recomputes the mark-up of every sale row.
class frmActualizacionListasEnlazadas : public QDialog {
    Q_OBJECT
public:
    static constexpr int kFilas = 10;
    explicit frmActualizacionListasEnlazadas(QWidget* parent = nullptr);

    void Form_Load();
    void cmdAplicar_Click();
    void cmdSalir_Click();
    void corrigeMkRetail();
    void CmdConsultar();
    void Form_KeyDown(int KeyCode, int Shift);

    QLabel* Label4 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QVector<QLineEdit*> txtOrigen, txtDestino, txtPorcentaje;
    QPushButton* cmdAplicar = nullptr;
    QPushButton* cmdSalir = nullptr;
    QLabel* lblEstado = nullptr;
    QLabel* PicMsg = nullptr;
    // The origin or destination box that last had the focus; F5 fills it.
    QLineEdit* mListaActiva = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};
