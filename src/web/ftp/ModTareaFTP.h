#pragma once

#include <QString>

#include <functional>

class FrmNotificacionRecepcioon;

// The FTP job runner: one job given as a text of items "KEY=value;" (DOWNLOAD, SERVER, USUARIO,
// PASSWORD, PUERTO, ARCHIVO, DIRWEB, DIRDESTINO, PROXY, PROXYPASS) is carried out unattended:
// connect (with the fallback server when the first refuses), make the remote folder current
// (created level by level), then upload, download or delete one file, move every file of a folder,
// or upload each file named in the command list "ComandosI.txt" (one retry per failed file).
namespace ModTareaFTP {

// Resultado: true when the runner starts, false once any file of the command list went up.
// CarpetaComandos: folder of the command list; an empty one becomes the program folder (and the
// caller's variable receives it). A blank job opens the FTP browser window instead.
void EjecutarTareaFTP(const QString& Tarea, bool& Resultado, QString& CarpetaComandos);

// The value of an item: from the second character after its name (found anywhere, without regard
// to case) up to the first ";" after the name. False when there is no ";" after it.
bool LeeClave(const QString& Tarea, const QString& Clave, QString& Valor);

// The FTP browser window: opened for a blank job, closed after every job. The FTP area installs
// them (tests install recorders).
struct Navegador {
    std::function<void()> abre;
    std::function<void()> cierra;
};
Navegador InstalaNavegador(Navegador n);

// The notice window the runner shows beside the task bar (created on first use).
FrmNotificacionRecepcioon& Notificacion();
// What the notice showed, in order: "caption|title|info" (tests read it).
const QStringList& HistorialAvisos();
// The command-list lines (trimmed) that went up whole in the last job, in order: the caller of a
// command-list upload tells by it which files were sent.
const QStringList& EnviadosUltimaTarea();
void OlvidaEnviados();
void ResetModTareaFTP();

} // namespace ModTareaFTP
