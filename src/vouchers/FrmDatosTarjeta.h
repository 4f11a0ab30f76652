#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QTextEdit;

// The card data dialog "Datos Tarjeta de Credito": member number, coupon, instalments,
// authorisation and remarks of a card payment line. A magnetic-card reader's text ("%b" number
// "&" holder "&" ...) typed into the member field is split into the number and the holder.
class EstadoDatosTarjeta {
public:
    enum Campo { SOCIO, CUPONNRO, CUOTAS, AUTORIZACION, OBSERVACIONES, CantidadCampos };
    // What a key or a button asks of the window.
    enum Accion { Nada, PasaFoco, FocoCupon, Ocultar };

    QString pCodigoCta;
    QString pDescripcionCta;
    QString SocioNro;
    QString CuponNro;
    QString Cuotas;
    QString Autorizacion;
    QString Observaciones;

    // Loading: the title line and the variables into the fields.
    void Cargar();
    void AsignarDatos();
    void TomarDatos();
    void InicializaDatos();
    // The instalments are a whole number: a text that is none is refused, naming the field.
    void CampoValida(Campo c);

    QString Titulo;
    QString Texto(Campo c) const { return m_textos[c]; }
    void SetTexto(Campo c, const QString& t) { m_textos[c] = t; }
    int MaxLengthSocio = 20;
    static QString DataField(Campo c);

    Accion TeclaAceptar(Campo c);
    Accion Aceptar();
    Accion CancelarClick();

private:
    QString m_textos[CantidadCampos];
    bool mErrorValidacion = false;
};

class FrmDatosTarjeta : public QDialog {
    Q_OBJECT
public:
    explicit FrmDatosTarjeta(EstadoDatosTarjeta& estado, QWidget* parent = nullptr);
    QLineEdit* TxtFields[EstadoDatosTarjeta::CantidadCampos] = {};
    QLabel* lblTarjeta = nullptr;
    void Refresca();

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void keyPressEvent(QKeyEvent* ev) override;

private:
    void Ejecuta(EstadoDatosTarjeta::Accion a, int desde);
    EstadoDatosTarjeta& m_estado;
};

using MostradorDatosTarjeta = std::function<void(EstadoDatosTarjeta&)>;
MostradorDatosTarjeta SetMostradorDatosTarjeta(MostradorDatosTarjeta m);
// Loads the state (as showing the dialog does) and shows it modally.
void MuestraDatosTarjeta(EstadoDatosTarjeta& estado);
