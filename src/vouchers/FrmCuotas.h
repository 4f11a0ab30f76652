#pragma once

#include <QDialog>
#include <QString>

#include <array>
#include <functional>

#include "Currency.h"

class QLabel;
class QLineEdit;

// The card instalments and surcharge dialog "Cobranzas con Tarjetas de Crédito. ": the plans of
// the card account (TA_MONEDAS_BILLETE), the plan that covers the typed instalments, the surcharge
// and the amount to charge, and the card number, coupon and authorisation.
class EstadoCuotas {
public:
    enum Campo { CUOTAS, IMPORTE, RECARGO, TOTAL, SOCIO, CUPONNRO, AUTORIZACION, PERCEPCIONES, CantidadCampos };
    static constexpr int CantidadPlanes = 24;

    QString pCuenta;
    bool pAceptar = false;
    Currency pRecargoTjt;
    Currency pTotalTjt;
    Currency pTotalPer;

    // Loading (the inputs are set before): heading, plans, "TOTAL", "PERCEPCIONES" and the
    // configuration of the surcharge base.
    void Cargar();
    void CargarCuotas();
    bool CuotaValida();
    void CalculaRecargo();
    void CampoValida(Campo c);
    bool ErrorValidacion() const { return mErrorValidacion; }

    QString Titulo;
    QString Texto(Campo c) const { return m_textos[c]; }
    void SetTexto(Campo c, const QString& t) { m_textos[c] = t; }
    std::array<QString, CantidadPlanes> TxtBilletes;  // instalments of each plan
    std::array<QString, CantidadPlanes> TxtCantidad;  // surcharge percent of each plan
    std::array<bool, CantidadPlanes> Resaltado{};     // the chosen plan (yellow)
    bool ExcluirPercepciones() const { return mExcluirPercepciones; }

    // Box events: the focus comes in (marked for validation), an accept key (true: the focus
    // moves on), the focus moves on from the box.
    void GanaFoco(Campo c) { m_marcado[c] = true; }
    bool TeclaAceptar(Campo c);
    void SaleFoco(Campo c);

    void Aceptar();
    void Cancelar();
    void Descarga() { Cancelar(); }

    static QString TextoPlano(const Currency& c);
    // The caption beside a field, which names it in a refusal.
    static QString Leyenda(Campo c);

private:
    std::array<QString, CantidadCampos> m_textos;
    std::array<bool, CantidadCampos> m_marcado{};
    bool mErrorValidacion = false;
    bool mExcluirPercepciones = false;
};

class FrmCuotas : public QDialog {
    Q_OBJECT
public:
    explicit FrmCuotas(EstadoCuotas& estado, QWidget* parent = nullptr);
    QLineEdit* TxtFields[EstadoCuotas::CantidadCampos] = {};
    QLineEdit* TxtBilletes[EstadoCuotas::CantidadPlanes] = {};
    QLineEdit* TxtCantidad[EstadoCuotas::CantidadPlanes] = {};
    QLabel* LBLTARJETA = nullptr;
    void Refresca();

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void keyPressEvent(QKeyEvent* ev) override;
    void closeEvent(QCloseEvent* ev) override;

private:
    EstadoCuotas& m_estado;
};

using MostradorCuotas = std::function<void(EstadoCuotas&)>;
MostradorCuotas SetMostradorCuotas(MostradorCuotas m);
// Loads the state and shows the dialog modally.
void MuestraCuotas(EstadoCuotas& estado);
