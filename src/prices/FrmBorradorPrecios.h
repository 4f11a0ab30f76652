#pragma once

#include <QString>
#include <QWidget>

#include "BorradorPrecios.h"

class KxDbGrid;
class ReglaFila;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolBar;

// "Borrador de Cambios de Precios": the price draft of one user or of all, one line per article
// with the staged and the current price of every list met, coloured by direction; applies,
// deletes, exports and opens the sale prices of a line. The rules live in BorradorPrecios; this
// window copies them into its controls and hands its events over.
class FrmBorradorPrecios : public QWidget {
    Q_OBJECT
public:
    explicit FrmBorradorPrecios(QWidget* parent = nullptr);

    BorradorPrecios Estado;

    // ---- event handlers ---------------------------------------------------------------------------
    void Form_Load();
    void CargarUsers();
    void cboUsuarios_Click();
    void CmdCargar_Click();
    void cmdAplicar_Click();
    void cmdBorrar_Click();
    void cmdExportar_Click();
    void CmdPreciosVenta_Click();
    void cmdSalir_Click();
    void KxDbGrid1_MSFlexGridKeyPress(int* KeyAscii);
    void KxDbGrid1_MSFlexGridRowColChange();
    void Form_KeyDown(int KeyCode, int Shift);
    void AplicarPlantilla(const QString& Cual);

    // The key column the options choose.
    PrecioBorrador::TipoClave Clave() const;

    // ---- controls -----------------------------------------------------------------------------------
    QPushButton* CmdPreciosVenta = nullptr;
    QPushButton* CmdCargar = nullptr;
    QPushButton* cmdBorrar = nullptr;
    QPushButton* cmdAplicar = nullptr;
    QPushButton* cmdExportar = nullptr;
    QPushButton* cmdSalir = nullptr;
    QRadioButton* OptIdArticulo = nullptr;
    QRadioButton* OptEAN = nullptr;
    QRadioButton* OptProveedor = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* cboUsuarios = nullptr;
    QLabel* LblMensaje = nullptr;
    QLineEdit* TxtOmitir = nullptr;
    QLabel* Label2_0 = nullptr; // "Bajó"
    QLabel* Label2_1 = nullptr; // "Aumentó"
    KxDbGrid* KxDbGrid1 = nullptr;
    ReglaFila* PicRegla = nullptr;
    QToolBar* TbarPlantilla = nullptr;
    QComboBox* CboPlantilla = nullptr;
    QFrame* FrmCartel = nullptr;
    QLabel* LblMostrar = nullptr;
    // What the last apply or deletion did.
    QLabel* lblResultado = nullptr;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // While a load, an apply or a delete lets window events run, the window's commands wait.
    class Ocupado;
    void construye();
    void habilita(bool si);
    int m_ocupado = 0;
    void muestraCartel(const QString& texto);
};

// Installs the draft window as the one the article sheet's "&Ver Borrador" opens.
void InstalaBorrador();
