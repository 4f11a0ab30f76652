#pragma once

#include <QString>
#include <QVariant>

// The start-up: the suite command line, the main connection, the user check and the login
// attempts. VerificaConexion is the first step of every window that starts a run.
namespace ModInicio {

// Session values of the start-up that live nowhere else.
inline QString gMenu;          // @Menu (kept, not used further)
inline QVariant gFlatToolbars; // INI "FlatToolbars" of gSeccionIni as a number

// The items of a command text, each read the way the suite's programs read them.
struct LineaComando {
    QString ParametroAdicional;
    QString Menu;
    QString Servidor;
    QString DbName;
    QString Usuario;
    QString UsuarioLogeado;
    QString Password;
    QString Caja;
    bool hayParametroAdicional = false, hayMenu = false, hayServidor = false, hayDbName = false,
         hayUsuario = false, hayUsuarioLogeado = false, hayPassword = false, hayCaja = false;
};

// One item: found at the first occurrence of its name anywhere in the text, without regard to
// case; the value runs from after the name to the first ";" at or after it, every "=" removed,
// trimmed. Without a following ";" the value is empty, except @ParametroAdicional, which then
// takes the 19 characters after its name. presente=false (and empty) when the name is absent.
QString ValorItem(const QString& texto, const QString& item, bool* presente = nullptr);
LineaComando LeeLineaComando(const QString& texto);
// The process command line: the program's arguments joined with single blanks.
QString LineaComandoProceso();
// The text with a non-empty @Password value replaced by "****" (for anything shown or written).
QString OcultaClaveLineaComando(const QString& texto);

// Installation settings of the start-up, read once from "ZM400qt.INI" in the program folder,
// section "Inicio" (keys as named); a missing key keeps its default.
struct AjustesInicio {
    // "TraspasoPorNombreDeBase" (SI/NO): the suite launcher's hand-over rules of the user check —
    // a user named like the database is accepted, and a password equal to the database name means
    // "use the stored password". Off, both count as an ordinary user and password.
    bool traspasoPorNombreDeBase = true;
    // "ClavePorDefecto": the INI connection defaults' password (stored encoded with Codifica).
    QString clavePorDefecto;
    // "MarcaLineaComando": the marker siblings' command lines carry.
    QString marcaLineaComando = QStringLiteral("rivo@");
    // "DireccionWeb": the supplier's address shown by the login form.
    QString direccionWeb;
};
AjustesInicio& Ajustes();
void SetAjustes(const AjustesInicio& ajustes);

// The command text of the INI connection defaults (step "INI defaults" of the start-up).
QString LineaComandoDesdeIni();

// The start-up. UltimoValor allows the INI defaults when the command text is empty; Comando
// replaces the process command line when not empty; ConnString goes to the open (an Oracle
// string is built when it is empty); lCursor is handed on. On return the session is open; any
// failure ends the program (TerminateProgram(1)).
void VerificaConexion(bool UltimoValor, const QString& Comando, QString& ConnString, long lCursor);

// True when the application user and password are accepted; sets gUsuarioSistema and the
// administrator flag of the main connection. Raises what the database raises.
bool UsuarioValido(const QString& Usuario, const QString& Clave);

// Exit code of a start that did not open a session.
constexpr int SalidaSinSesion = 1;

void ResetModInicio(); // tests

} // namespace ModInicio
