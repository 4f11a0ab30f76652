#pragma once

#include <QString>

#include <functional>
#include <memory>

#include "ExtForm.h"

// What the article-form opener needs of either edition of the article form (the retail form
// FrmMA_ArticulosSuper and the standard form frmMA_Articulos). Each form derives from it and
// installs its factory in the registry below; the opener only ever reaches a form through here.
class FormularioArticulo {
public:
    virtual ~FormularioArticulo() = default;

    // Public variables of both forms, in their declaration order.
    bool pLlamadaInterna = false; // opened from inside the program: load the code on activation, return when closed
    bool pLlamadaPrecios = false; // select the price sub-tab on activation
    bool pCancelar = false;
    bool pAceptar = false;
    bool pBorrador = false;       // the save writes price changes to the price draft

    // TxtFields(0), the code field (data field IdArticulo).
    virtual void SetTextoCodigo(const QString& texto) = 0;
    virtual QString TextoCodigo() const = 0;
    // Hides ChkLimpiar ("&Mantener valores").
    virtual void OcultaChkLimpiar() = 0;
    virtual void SetCaption(const QString& caption) = 0;
    virtual QString Caption() const = 0;
    // Per-tab visibility of the standard form's tab controls: control 1 is SSTab1, 2 is SSTab2.
    // The retail form has no such tabs to hide.
    virtual void SetSolapaVisible(int control, int indice, bool visible)
    {
        (void)control; (void)indice; (void)visible;
    }
    // The activation work (also run directly by the opener before the standard form is shown).
    virtual void Form_Activate() {}
    // TxtFields: the data-field text boxes (the draft marks paint those bound to price columns).
    virtual ControlArray TxtFieldsArreglo() const { return {}; }
    // What the sheet's write-back asks of the standard form, hidden: accept the code field (the
    // article is loaded), copy the loaded base article to its size/colour variants, and the
    // price-history notice. An edition without them does nothing.
    virtual void CampoValidaCodigo() {}
    virtual void ActualizaTalleColor(bool modificacion) { (void)modificacion; }
    virtual void NovedadPreciosHis(const QString& Art) { (void)Art; }
    // Modal showing: returns when the form is hidden or closed.
    virtual void MuestraModal() = 0;
    // Shown without waiting and without owner (a program started for one article).
    virtual void MuestraSinEsperar() = 0;
};

// The forms' global variables: one instance per edition, created on first touch through the
// factory the form installed, released by whoever closes it (the opener after the modal showing).
namespace RegistroFormularios {

enum class Edicion { Retail, Estandar };
using Fabrica = std::function<std::unique_ptr<FormularioArticulo>()>;

// Installs the edition's factory; returns the previous one (tests put theirs back).
Fabrica InstalaFabrica(Edicion edicion, Fabrica fabrica);
// The loaded instance of the edition, created (and so loaded) on first touch; null when no form
// of that edition is installed.
FormularioArticulo* Formulario(Edicion edicion);
// True when the edition's instance exists (without creating it).
bool HayFormulario(Edicion edicion);
// Unloads and releases the instance; the next touch creates a fresh form.
void LiberaFormulario(Edicion edicion);

} // namespace RegistroFormularios
