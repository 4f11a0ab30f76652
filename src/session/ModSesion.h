#pragma once

#include <QString>
#include <QStringList>

#include <functional>

struct ParametrosAcceso;

// Session registration and shut-down: the run's row in Control_Acceso, its end stamp, the release
// of the program-wide objects, and the services of the window layer the start-up relies on.
namespace ModSesion {

// What the start-up and the session rows use of the window layer (progress notice, login form,
// statement builder), which sits above this folder. The window layer installs them at start
// (ModArranque::InstalaServicios); tests install their own. An empty notice or release does
// nothing, an empty login form counts as cancelled, and an empty script service runs the script
// on the main connection itself and shows a failure's description in a plain box.
struct Servicios {
    std::function<void(const QString& titulo, bool permiteCancelar)> CartelInicio;
    std::function<void(const QString& l1, const QString& l2, const QString& l3)> CartelMostrar;
    std::function<void()> CartelCerrar;
    // The login form, filled from the values given, shown modally. True when the operator left it
    // with "Conectar"; the boxes as typed come back in the same values.
    std::function<bool(ParametrosAcceso& valores)> MuestraAcceso;
    // Runs the statements as one transaction script on the main connection, showing its own error
    // box; true when it ran.
    std::function<bool(const QStringList& sentencias)> EjecutaScript;
    // Releases the window layer's shared objects (progress notice, form helper), in that order.
    std::function<void()> LiberaObjetosVentanas;
    // Prepares the lookup dialog and its definition file in the program folder.
    std::function<void(const QString& carpetaPrograma)> PreparaConsultas;
};
Servicios& ServiciosVentanas();

// The scale-label mask read by both article forms at their initialisation (empty until then).
inline QString gTipoEAN;
// Reads gTipoEAN from the configuration key "TIPOEAN" (trimmed) and returns the number of "C"
// letters in it, 5 when it has none.
int CargaTipoEAN();

// Records the run's session row. An empty Programa means the running executable's name (and
// the caller's variable gets it). Every failing step is skipped.
void RegistraIngresoTarea(QString& Programa);
void RegistraIngresoTarea(const QString& Programa = QString());
// The statement RegistraIngresoTarea reads the user's task with.
QString SentenciaTarea(const QString& Usuario, const QString& Programa);
// The key a program's name is recorded under ("TARVEL2" is "TARVEL").
QString ClavePrograma(const QString& Programa);

// Stamps the end of the run's row (only while it has none).
void RegistraEgreso();
// RegistraEgreso, then releases the program-wide objects; a later use creates fresh ones.
void LiberaObjetosGlobales();

// The host of a server text: after the first "/", before the first ":".
QString ObtieneIP(const QString& Servidor);

// The performance-log hook: it returns at once and writes nothing. Tests may watch the labels.
void LogRendimiento(const QString& Etiqueta, float Inicio, const QString& Detalle = QString());
using LogRendimientoObservador = std::function<void(const QString& etiqueta, const QString& detalle)>;
LogRendimientoObservador SetLogRendimientoObservador(LogRendimientoObservador observador);
// Seconds since midnight (the reading Inicio is taken from).
float Timer();
// Seconds elapsed since Inicio; 0 below 0.01, a day added when midnight passed.
float SegundosTranscurridos(float Inicio);
float SegundosTranscurridos(float Inicio, float Ahora);

// Present date and time as the session rows store it: the server's clock when it answers, else
// the workstation's, written 'yyyy-mm-ddThh:mm:ss'.
QString AhoraTexto();

void ResetModSesion(); // tests

} // namespace ModSesion
