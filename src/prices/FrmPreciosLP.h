#pragma once

#include <QDialog>
#include <QString>
#include <QVector>

#include <functional>

#include "PreciosLP.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Lista de Precios": the cost, the eight class prices and the currency of one purchase or
// sale list of the article, for the row of the article form's list view that was checked.
// The rules are in PreciosLP; the window copies them into its controls.
class FrmPreciosLP : public QDialog {
    Q_OBJECT
public:
    explicit FrmPreciosLP(QWidget* parent = nullptr);

    PreciosLP Estado;

    QLabel* lblTitulo = nullptr;
    QVector<QLineEdit*> TxtFields; // as the state's: 0..7 the classes, 8 the cost
    QVector<QLabel*> lblPrecio;    // lblPrecio1 .. lblPrecio8
    QComboBox* cboMoneda = nullptr;
    QPushButton* cmdDatosAct = nullptr;
    QPushButton* CmdAceptar = nullptr;
    QPushButton* cmdCancelar = nullptr;

    void Form_Load();
    void Form_Activate();
    void Refresca();

    // What the article form's item-check handler does for a row just checked: the dialog for
    // that row, shown modally; the outcome is in the row (new sub-items, or unchecked).
    // Lvw: "LvwCompras" or "LvwVentas". An unchecked row opens nothing.
    static void AbreLista(const FormularioPreciosLP& Formulario, const QString& Lvw, PreciosLP::Fila& Item,
                          QWidget* parent = nullptr);

    void MuestraModal();
    // The modal show; tests replace it and drive the window from it.
    using Muestra = std::function<void(FrmPreciosLP&)>;
    static Muestra SetMuestra(Muestra m);

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void showEvent(QShowEvent* e) override;
    // It closes only through its buttons.
    void reject() override {}

private:
    void cierraSiDescargado();
    bool m_refrescando = false;
};
