#pragma once

#include <QDialog>
#include <QString>

#include <functional>

#include "ConfirmarCosto.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;

// "Confirmar Actualización": the records that an article's cost change makes stale, with the
// operator's authorisation of their update and its progress. The rules are in ConfirmarCosto.
class FrmConfirmar : public QDialog {
    Q_OBJECT
public:
    explicit FrmConfirmar(QWidget* parent = nullptr);

    ConfirmarCosto Estado;

    QLabel* lblTitulo = nullptr;
    QTreeWidget* LvwActualizar = nullptr;
    QProgressBar* PBActualizando = nullptr;
    QPushButton* cmdAutorizar = nullptr;
    QPushButton* cmdCancelar = nullptr;

    // The load: the first search, the style; the window shows the state.
    void Form_Load();
    // The search again (when the modal window becomes active).
    void Form_Activate();
    void cmdAutorizar_Click();
    void cmdCancelar_Click();
    // Copies the state into the controls.
    void Refresca();

    // The modal show; tests replace it (they press the buttons from it).
    void MuestraModal();
    using Muestra = std::function<void(FrmConfirmar&)>;
    static Muestra SetMuestra(Muestra m);

protected:
    void showEvent(QShowEvent* e) override;
    // No control box: the window ends only through its buttons.
    void reject() override {}

private:
    void cierraSiDescargado();
    bool m_activando = false;
};

// How an article form's save asks the confirmation: quotations before the article is written
// (Insumos false), composed articles after it (Insumos true).
namespace ModConfirmar {

struct Confirmacion {
    QString Codigo;          // text of the form's code field
    QString LblTitulo;       // the caption the form gives the title label
    QString pMonedaOriginal; // the form's currency number
    bool Insumos = false;
    bool HayDatos = false;   // out: there was something to confirm (the window was shown)
    bool gCancelo = false;   // out: the operator refused
};

// A fresh window per confirmation. Quotation mode takes the operator's authorisation only: the
// quotations are recomputed by the composition call that follows the write, once the item's new
// cost is in the price lists.
void Confirma(Confirmacion& d);
// Installs the window as the retail article form's cost confirmation.
void InstalaConfirmar();
// Drops a pending quotation update (tests).
void Reset();

} // namespace ModConfirmar
