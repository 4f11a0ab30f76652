#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <QStringList>

#include <cstdint>
#include <functional>

// Voucher numbering: the letter of a voucher by VAT conditions, the voucher book ("talonario")
// that numbers a type, the next number, the number check against the book, the move of the book's
// last number at save time, and the accounting-entry numbers and sub-ledgers.
//
// Nothing is reserved when a number is proposed: the number is taken when the caller saves the
// voucher (the last-number update and its control row run in the caller's transaction script;
// the control row's key refuses a number that another save already took).
namespace ModNumeracion {

// The voucher book in use: set by the book choice and by the number check, read by the check and
// the last-number update. 0 at program start; never reset during a run.
inline std::int16_t gTalonario = 0;

// Accepted voucher letters.
inline constexpr const char* kLetrasValidas = "A,B,C,E,R,X,M";

// "A", "B" or "C" from the issuer's and the customer's VAT condition codes.
QString ObtieneLetraComprobante(const QString& CondicionIvaEmisor, const QString& CondicionIvaCliente);
// The same rule at a given server time (ObtieneLetraComprobante passes the server's clock).
QString LetraPorCondiciones(const QString& CondicionIvaEmisor, const QString& CondicionIvaCliente, const QDateTime& Ahora);

// Proposes branch, number and letter of the next voucher of TC from its voucher book; with
// Verificar the proposal is moved past the numbers stored vouchers and entries already use.
// Errors go to the error treatment ("Obtener_Nro_Comprobante").
void Obtener_Nro_Comprobante(QString& TC, QString& Sucursal, QString& Numero, QString& Letra,
                             bool& NumeracionModificable, bool Verificar, const QString& Reservado = QString(),
                             const QString& UnidadNegocio = QString(), bool SinNumeracionBase = false);

// True when the voucher has an accounting entry; Asiento then receives "mm - nnnnnn".
bool ObtieneAsientoComprobante(const QString& TC, const QString& Sucursal, const QString& Numero,
                               const QString& Letra, QString& Asiento, const QString& Cuenta = QString(),
                               bool SinBloqueo = true);

// Checks letter and number against the voucher book (letters, external types, range, expiry).
// An empty Letra becomes "X"; Mensaje holds the reason of a False answer and is emptied on True.
bool ValidaNumeracionComprobante(const QString& TC, const QString& Sucursal, const QString& Numero, QString& Letra,
                                 QString& Mensaje, const QString& FechaControl);

// Moves the voucher book on at save time: Numero is the number the book gives next. With
// SoloSentencias the statements (last number and control row) come back in Sentencias for the
// caller's script; otherwise the book row is changed at once. Errors: "ConsultaComprobante".
void ActualizaUltimoNroComprobante(QString& TC, const QString& SistemaTalonario, const QString& Sucursal,
                                   const QString& Numero, QString& Letra, bool SoloSentencias, QString& Sentencias,
                                   bool ForzarControl = false, bool SinActualizarUltimo = false);

// The type whose books number TC (configuration NUM_<TC>), or TC itself.
QString NumerarEnBaseA(const QString& TC);

// Chooses the voucher book of TC and hands back its branch, proposed number, letter, upper limit
// and renumbering flag; sets gTalonario. Errors: "Obtener_Nro_Comprobante_Contable".
void Obtener_Nro_Comprobante_Contable(QString& TC, QString& Sucursal, QString& Numero, QString& Letra,
                                      bool& NumeracionModificable, const QString& FechaControl,
                                      const QString& UnidadNegocio, QString& NroHasta);

// The sub-ledger of the accounting entries of a voucher type; four blanks when it has none.
QString ObtieneTipoRegCont(const QString& TC);

// The next accounting-entry number of a month, period and registration type (at least 1; 0 only
// when an error ended the routine).
long ValidaTCRegistraciones(const QVariant& MesOperativo, const QVariant& Periodo, const QString& TipoReg);

// Saves a numbered voucher in one transaction: Sentencias gives the save's statements for a
// voucher number (branch, number and letter joined), the book's last-number statements follow
// them. When another station saved the number first (a voucher table's key refuses it), the next
// free number is proposed and the save runs again, so that two stations never keep one number.
// True once saved: Sucursal, Numero and Letra then hold the number taken. An empty Numero asks
// for a proposal first. Any other refusal is shown and nothing is written.
bool GrabaComprobanteNumerado(const QString& TC, const QString& SistemaTalonario, QString& Sucursal, QString& Numero,
                              QString& Letra, const std::function<QStringList(const QString& IdComprobante)>& Sentencias);

// Installs the voucher books as the numbering of the stock vouchers (the production egress "PE"
// among them), in place of the highest number stored in the stock movements.
void InstalaNumeracionStock();

void ResetModNumeracion();

} // namespace ModNumeracion
