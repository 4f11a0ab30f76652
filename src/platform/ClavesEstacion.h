#pragma once

#include <QString>

#include <functional>

// Passwords the station keeps in its own files (the registered connections of BASES.TXT ...).
// Where the desktop runs a keyring (the Secret Service) the password goes there and the file holds
// a reference to it ("K1:" and the entry's name); otherwise the file holds the password sealed with
// a key of this installation (libsodium's secretbox: "S1:", then the nonce and the sealed text in
// base64), the key kept in the program's data folder, readable by its user only. A key found
// damaged is never written over: it is kept aside (estacion.key.danada…) and a new one made for
// what is sealed from then on. The old form
// (ExtUtil::Codifica's hex, from a key compiled into the program) is read as well, and reported so
// that the caller writes the new form in its place.
namespace ClavesEstacion {

// The stored form of a password. `cuenta` names it in the keyring ("BASES.TXT SRV / VENTAS").
// An empty password is stored as an empty text. Raises ProgramError when neither store can take it.
QString Guarda(const QString& clave, const QString& cuenta);

// The password of a stored form; *vieja is set when the form is the old one, so the caller rewrites
// it with Guarda. A text that is no stored form of any kind gives an empty password.
// A stored form that cannot be read (the installation's key damaged, missing or another's, the
// keyring not answering or without the entry) is never read as an empty password: with `cuenta`
// given (the password as the operator knows it: "la conexión registrada VENTAS") the operator is
// told which password could not be read and why, and asked for it; what they type is the password,
// with *vieja set so that the caller stores it anew (an answer cancelled gives an empty text, and
// *vieja is not set). Without `cuenta` nothing is asked and *ilegible says so.
QString Lee(const QString& guardada, bool* vieja = nullptr, const QString& cuenta = QString(), bool* ilegible = nullptr);

// How a password that could not be read is asked for (the program installs its masked input box;
// without one the operator's input box asks): the text says which and why; false when cancelled.
using PideClave = std::function<QString(const QString& texto, bool& aceptada)>;
void SetPideClave(PideClave pide);

// A password kept in an INI file of the program (section `seccion`, key `clave`): read through Lee;
// one of the old form is written back at once in the new form (a file that cannot be written keeps
// it as it was). An empty or missing key gives an empty text.
QString LeeIni(const QString& archivo, const QString& seccion, const QString& clave);

// Whether the desktop's keyring is used: where a session bus runs, unless the setting
// TARVEL_LLAVERO is "0" (the tests' own, so that they never need a keyring).
bool UsaLlavero();

} // namespace ClavesEstacion
