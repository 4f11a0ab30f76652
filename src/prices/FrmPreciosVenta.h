#pragma once

#include <QDialog>
#include <QVector>

#include "PreciosVenta.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

// The window "Modificacion de Precios de Venta" over one PreciosVenta: it copies the state into
// its controls and hands their events to the state. One instance for the whole program, shown
// without waiting; opening it again while it is open only brings it to the front.
class FrmPreciosVenta : public QDialog {
    Q_OBJECT
public:
    explicit FrmPreciosVenta(QWidget* parent = nullptr);
    ~FrmPreciosVenta() override;

    // Opens the single instance for an article (the code as the caller has it): the caller's
    // steps (gCod, the draft switch by the mode word), then the load, then shown.
    static FrmPreciosVenta* Abre(const QString& codigo);
    static FrmPreciosVenta* Instancia();

    PreciosVenta& Modelo() { return m; }
    void Refresca();

    QVector<QLineEdit*> TxtFields;
    QCheckBox* ChkExento = nullptr;
    QComboBox* cboMoneda = nullptr;
    QTableWidget* MSFlexGrid6 = nullptr;
    QLineEdit* txtEditV = nullptr;
    QToolButton* cmdDesagrupar = nullptr;
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCancelar = nullptr;
    QLabel* Label2 = nullptr; // " En Borrador", the title of the draft panel
    QPlainTextEdit* txtToolsTips = nullptr;
    QFrame* FrmCompulsa = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    // Whether the current column takes a number (a mark-up, or a price that takes a formula too):
    // the editor's filter properties set for it.
    bool filtraNumero(QLineEdit* editor) const;
    // The editor's text was refused: selected, and remembered as refused.
    void rechazado();
    QString m_rechazado; // the editor's text last refused (null: none)
    void keyPressEvent(QKeyEvent* e) override;

private:
    void abreEditor();
    void cierraEditor();
    void cambiaCelda(int r, int c, int pr, int pc);
    void muestraCompulsa();
    void aceptar();

    PreciosVenta m;
    QLabel* etiquetasCompulsa[12] = {};
    bool m_refrescando = false;
};

// Installs the window as the sheet's opener of the sale prices.
void InstalaPreciosVenta();
