#pragma once

#include <QDialog>
#include <QVector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTableWidget;
class VentasTotales;

// The sale totals and payment-means window ("Totales"): the totals tab with the amount boxes and
// the payment tab with the quick entry, the payment grid and its totals. It copies the state of
// VentasTotales into its controls and hands every event to it; it closes when the state hides.
class FrmMvVentasTotales : public QDialog {
    Q_OBJECT
public:
    explicit FrmMvVentasTotales(VentasTotales& estado, QWidget* parent = nullptr);
    // Shows the window modally for the state; returns when the state has hidden itself.
    static void Presenta(VentasTotales& estado);

    void Refresca();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Tras();
    // The quick-entry box the state's last step works on takes the focus.
    void FocoEntradaRapida();
    void CeldaEditada(int fila, int columna);

    VentasTotales& s;
    QTabWidget* SSTab1 = nullptr;
    QVector<QLineEdit*> TxtFields;
    QVector<QLabel*> Etiquetas;
    QLineEdit* TxtAux1 = nullptr;
    QLineEdit* TxtAux2 = nullptr;
    QLabel* LblDescAux = nullptr;
    QLabel* lblVuelto = nullptr;
    QLabel* LBLTOTAL = nullptr;
    QLabel* Label2 = nullptr;
    QTableWidget* MSFlexGrid2 = nullptr;
    QLineEdit *TxtTot_Debitos = nullptr, *TxtTot_Cobrado = nullptr, *TxtTot_Creditos = nullptr,
              *TxtTot_Descuentos = nullptr, *TxtAnticipo = nullptr, *TxtImporteRecargo = nullptr;
    QCheckBox* ChkImprimeCobranza = nullptr;
    bool m_refrescando = false;
};

// Installs the window as the one the voucher totals create, shown as this Qt window.
void InstalaVentasTotales();
