#pragma once

#include <QDate>
#include <QDialog>
#include <QStringList>
#include <QVariant>

#include <array>
#include <functional>

#include "Currency.h"

class QComboBox;
class QLineEdit;
class UCTecladoNum;

// The currency and exchange-rate dialog "Ingrese Moneda y Cotización": the currency, the rate and
// the quantity of foreign currency of a payment line, with the amount always quantity x rate.
// The keypad edits the field that had the focus last.
class EstadoCotiz {
public:
    enum Campo { Ninguno = 0, Cotiz = 1, Cantidad = 2, Importe = 3 };

    // Loading: the currencies of TA_MONEDAS, the first one selected.
    EstadoCotiz();

    QString Moneda;
    Currency Cotizacion;
    QVariant ID;
    bool Cancelar = false;
    QDate FechaAsiento;

    QStringList Monedas;
    int PosicionMoneda = -1;
    bool MonedaHabilitada = true;

    void CargarMonedas();
    void CargarCotizacionMoneda(int) {}
    void SeleccionaMoneda(int posicion); // out of the list: no selection
    void ObtieneTxtImporte();

    QString Texto(Campo c) const { return m_textos[c]; }
    // A text change of a field (typed, or written by the caller).
    void SetTexto(Campo c, const QString& texto);
    void GanaFoco(Campo c);
    void PierdeFoco(Campo c);
    // An accept key in a field; the window then moves the focus on.
    void TeclaAceptar(Campo c);
    int CampoTeclado() const { return mCampoTeclado; }

    // The keypad: what the dialog writes into it, and its two events.
    std::function<void(const QString&)> ImporteTeclado;
    std::function<void()> PasaFoco;
    void TecladoModificado(const QString& TextoImporte);
    void TecladoAceptado();

    // True when the dialog hides.
    bool Aceptar();
    void CancelarClick() { Cancelar = true; }

private:
    std::array<QString, 4> m_textos;
    int mCampoTeclado = Ninguno;
};

class FrmCotiz : public QDialog {
    Q_OBJECT
public:
    explicit FrmCotiz(EstadoCotiz& estado, QWidget* parent = nullptr);

    QComboBox* CmbMoneda = nullptr;
    QLineEdit* TxtCotiz = nullptr;
    QLineEdit* TxtCantidad = nullptr;
    QLineEdit* TxtImporte = nullptr;
    UCTecladoNum* UCTecladoNum1 = nullptr;
    QLineEdit* Campo(EstadoCotiz::Campo c) const;
    void Refresca();

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void keyPressEvent(QKeyEvent* ev) override;

private:
    EstadoCotiz& m_estado;
    bool m_copiando = false;
};

// Shows the dialog modally over the state; tests install their own.
using MostradorCotiz = std::function<void(EstadoCotiz&)>;
MostradorCotiz SetMostradorCotiz(MostradorCotiz m);
void MuestraCotiz(EstadoCotiz& estado);
