#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Payment-means accounts of the application user, batch texts of voucher lines, import
// dispatches and the card-terminal payment means.
namespace ModCuentas {

// The statement of the pick list of payment-means accounts: every one when the user has no rows
// in MA_CUENTAS_USUARIOS, else the user's own.
QString SentenciaMediosDePago(bool UsuarioConCuentas);
// The pick list of payment-means accounts; the chosen account's optional code, "" when none.
QString SeleccionaMedioDePago();
// The lookup dialog that shows the pick list: the statement and the key column in, the chosen
// key out ("" when cancelled). Installed by the lookup dialog's module; without one nothing is
// chosen.
using PickListHook = std::function<QString(const QString& Sentencia, const QString& CampoClave)>;
PickListHook SetPickListHook(PickListHook hook);

// True when the account of the typed optional code is allowed to the user (a user without rows
// may use every account). The argument becomes the account code ("" when none has that code).
bool CuentaHabilitadaUsuario(QString& CodigoOpcional);

// The batches with a positive quantity, each followed by one blank. Character 255 is removed
// from the batch list in place.
QString Cuenta_Series_Lotes(QString& Lotes, const QString& Cantidades);
// Splits at "|": one trimmed element per item and one empty element at the end.
void Cuenta_Series_Y_Lotes(const QString& Lista, QStringList& Partes);

// The control text and origin of the import dispatch of a batch; each written only when found.
void OrigenDespacho(const QString& NroLote, QString& ControladoPor, QString& IdOrigen);

// True when the payment means is paid through the card terminal ("Mercado_Pago" settings).
bool EsMedioPagoPoint(const QString& MedioPago);

} // namespace ModCuentas
