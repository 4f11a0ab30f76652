#pragma once

#include <QPointer>
#include <QString>
#include <QVariant>

#include <optional>

class Lbf_CtrlDisplay;

// The progress notice that long operations show between their steps. Modeless: the operation
// goes on on the window thread and calls CartelMostrar after each step, which lets pending
// window events run; that is how a click on "Cancelar" is noticed:
//
//   gDisplay().CartelInicio("Exportando", true);
//   for (...) { bool cancelado; gDisplay().CartelMostrar(cancelado, n, codigo); if (cancelado) break; }
//   gDisplay().CartelCerrar();
class Dll_Display {
public:
    Dll_Display() = default;
    ~Dll_Display();
    Dll_Display(const Dll_Display&) = delete;
    Dll_Display& operator=(const Dll_Display&) = delete;

    void CartelInicio(const QString& Titulo, bool PermiteCancelar);
    // Lines not passed keep their text; a Null value blanks its line. Cancelado is True from the
    // call after a click on the cancel button until CartelCerrar. Returns Cancelado as well.
    bool CartelMostrar(bool& Cancelado, const std::optional<QVariant>& L1 = std::nullopt,
                       const std::optional<QVariant>& l2 = std::nullopt,
                       const std::optional<QVariant>& l3 = std::nullopt);
    void CartelCerrar();
    void Siempre_Visible(bool vNewValue);

    // The window while one exists (tests), else null.
    Lbf_CtrlDisplay* Ventana() const;

private:
    Lbf_CtrlDisplay* form();
    static QString TextoSinNulo(const QVariant& v);
    QPointer<Lbf_CtrlDisplay> m_form;
};

// The shared progress notice, created on first use; it lives for the whole run.
Dll_Display& gDisplay();
void LiberaDisplay();
