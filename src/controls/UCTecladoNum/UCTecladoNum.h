#pragma once

#include <QWidget>

#include <array>

#include "EstadoTecladoNum.h"

class QLineEdit;
class QPushButton;

// The on-screen numeric keypad: digit and point keys, "Supr" and "OK" beside a hidden text box
// that keeps the keyboard focus. The host writes the text through SetImporte and hears of every
// change and of OK.
class UCTecladoNum : public QWidget {
    Q_OBJECT
public:
    explicit UCTecladoNum(QWidget* parent = nullptr);

    void SetImporte(const QString& texto);
    QString Texto() const { return m_estado.Texto(); }
    EstadoTecladoNum& Estado() { return m_estado; }
    QPushButton* Boton(int indice) const { return m_botones[indice]; }
    QPushButton* CmdBorrar() const { return m_borrar; }
    QPushButton* CmdAceptar() const { return m_aceptar; }
    QLineEdit* TxtImporte() const { return m_txt; }

signals:
    void ImporteModificado(const QString& TextoImporte);
    void ImporteAceptado();

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    void Pinta();

    EstadoTecladoNum m_estado;
    std::array<QPushButton*, 11> m_botones{};
    QPushButton* m_borrar = nullptr;
    QPushButton* m_aceptar = nullptr;
    QLineEdit* m_txt = nullptr;
};
