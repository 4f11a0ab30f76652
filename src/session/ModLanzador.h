#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The launcher of sibling programs, documents and web addresses, and the opener of the cloud
// web modules it hands Edge items to.
namespace ModLanzador {

// The suite command line handed to a sibling. The password item carries the hand-over value
// (the database name, which the sibling reads as "use the stored password"), never the
// operator's password: a command line can be read by every user of the machine.
QString LineaComandoHermano(const QString& ParametroAdicional);

// Starts the program, Edge window or web module named by Opcion ("shell:Artorn",
// "SHELL:Fichor.EXE", "msedge --app=...", a local web-module address ...). Resultado: the task
// number of a started program, 1 for an address or window opened, else unchanged. Opcion and ParametroAdicional may come back
// changed. A program is started with the command line as its one argument, never through a
// shell; one that is missing or does not start is told once (AvisaHermanoNoIniciado).
void MenuExes(QString& Opcion, QString& ParametroAdicional, long& Resultado);

// The program file a launch names, found as MenuExes finds it (the name without regard to case, a
// final ".exe" optional); `encontrado` tells whether it is installed.
QString ProgramaHermano(const QString& ruta, bool* encontrado);
// What a sibling of the suite is, in the operator's words ("el editor de artículos"); "" for one
// this program does not know.
QString QueEsHermano(const QString& programa);
// The one box that tells a sibling is not installed here (or, `instalado`, would not start),
// naming it.
void AvisaHermanoNoIniciado(const QString& programa, bool instalado);

bool AbrirEdge(const QString& Texto);
QString RutaEdge();
void AbrirArchivo(const QString& Ruta, bool Minimizado);
void AbrirURL(const QString& Url);

// ---- cloud web modules --------------------------------------------------------------------------

// What a ticket request of the cloud service carries. The passwords are only handed to the
// service; nothing here writes them anywhere.
struct PedidoTicket {
    QString base;        // scheme and host of the module address
    QString modulo;      // module path
    QString servidor, baseDatos, usuarioBase, claveBase; // the main connection
    QString usuario, clave;                                // the application user
    QString sesion;      // program | user | computer
    QString idBase;      // configuration "KESACORE_IDBASE"
};
// The cloud service's client: fills the address to open and returns true, or returns false with
// the reason. Until the client is installed, every request fails.
using SolicitaTicket = std::function<bool(const PedidoTicket& pedido, QString& direccion, QString& error)>;
SolicitaTicket SetSolicitaTicket(SolicitaTicket cliente);

// The module address inside a launch item: the address after "--app=" (quoted with " or ', or up
// to the first blank) when it holds "directo=1"; base and module split from it. False when the
// item is no cloud module.
bool LeeModuloKesaCore(const QString& Item, QString& Base, QString& Modulo);
// True when the item is a cloud module (whatever the outcome of opening it); failures and errors
// are shown (title "KesaCore") when MostrarMensajes.
bool AbrirModuloKesaCore(const QString& Item, bool MostrarMensajes);

} // namespace ModLanzador
