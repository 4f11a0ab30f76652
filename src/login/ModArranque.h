#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class frmAcceso;

// What the start-up of the session folder uses of the windows: this module plugs the progress
// notice, the login form and the statement builder into it (ModSesion::ServiciosVentanas) and
// the login form into the connection's parameter prompt.
namespace ModArranque {

// Installs every service; main() calls it before ModInicio::VerificaConexion.
void InstalaServicios();

// The start-up's login form, created (and loaded) on first use; it stays loaded between the
// attempts.
frmAcceso& FormularioAcceso();
void LiberaFormularioAcceso();

// The counters list of the voucher engine's counters tab: for each row (category text, column-8
// value) with a category, the value is added to that category's element of
// ModFormato::gListaTotalizador, which starts with one empty element.
void TotalizadorControl(const QList<QPair<QString, QVariant>>& filas);

} // namespace ModArranque
