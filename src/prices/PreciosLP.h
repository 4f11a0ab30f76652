#pragma once

#include <QString>
#include <QStringList>

#include <array>

#include "Currency.h"

// What the price list dialog reads of the article form that opens it (the standard article
// form implements it): its bound fields by data field, its currency combo and its class names.
class FormularioPreciosLP {
public:
    virtual ~FormularioPreciosLP() = default;
    // The text of the form's field bound to the data field (matched without regard to case).
    virtual QString TextoCampo(const QString& dataField) const = 0;
    // The entries of the currency combo, first to last, and its text.
    virtual QStringList ListaMonedas() const = 0;
    virtual QString TextoMoneda() const = 0;
    // The display name of price class n (1 to 8): the form's NOM_PCLASEn.
    virtual QString NombreClase(int n) const = 0;
};

// The rules of the price list dialog FrmPreciosLP: the cost, the eight class prices and the
// currency of one purchase or sale list of the article, entered into the list view row that
// was checked. Nothing is written to the database: the article form saves the row later.
class PreciosLP {
public:
    // A checked row of the form's list view: sub-item 1 the list's name, 2 its id, 3 the cost,
    // 4 to 11 the class prices, 12 the currency (sub-item 0 is the row's own text).
    struct Fila {
        bool Checked = false;
        QStringList SubItems;
        QString SubItem(int i) const { return SubItems.value(i); }
        void SetSubItem(int i, const QString& t);
    };
    // One entry field of the control array TxtFields.
    struct Campo {
        QString DataField;
        QString Texto;
        bool Enabled = true;
    };

    // ---- set by the caller before the load ------------------------------------------------------
    QString Lvw;                                       // name of the list view: "LvwCompras" or "LvwVentas"
    Fila* Item = nullptr;                              // the checked row
    const FormularioPreciosLP* frmMA_Articulos = nullptr; // the calling article form
    Currency TasaIVAArt;                               // the article's VAT rate in percent

    // ---- the dialog's controls -----------------------------------------------------------------
    // TxtFields(0) .. (7) "Precio1" .. "Precio8", TxtFields(8) "COSTO".
    std::array<Campo, 9> TxtFields;
    std::array<QString, 8> lblPrecio;                  // captions of the class rows
    QStringList cboMonedaList;
    QString cboMonedaText;
    bool cmdAceptarEnabled = false;                    // disabled at design time
    QString lblTitulo;
    // The field the activation gave the focus to (-1: none, the field was disabled), or the one
    // "&Aceptar" refused as no number.
    int Foco = -1;
    bool Descargado = false;

    PreciosLP();

    void Form_Load();
    void Form_Activate();
    void CargaDatosItem();
    void CopiaMonedas();
    void CargaPreciosLista();
    void HabilitaAceptar();
    // The field just left (the validate event): class 1 and class 2 coupled through VAT.
    void CampoValida(int Index);
    void CmdAceptar_Click();
    void cmdCancelar_Click();
    void cmdDatosAct_Click();

    // The field's text changed (typing): the accept button follows.
    void SetTexto(int Index, const QString& texto);
    void cboMoneda_Click(const QString& texto);
    // Index of the field bound to the data field, without regard to case; -1 when none.
    int IndiceCampo(const QString& dataField) const;
    QString Texto(const QString& dataField) const;

private:
    int CantDecimales = 0;
};
