#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

#include "Currency.h"
#include "DbProvider.h"

// The customer's web shop: its MySQL database (accounts, catalogues, categories, sellers,
// customers, articles and prices), filled from the main database by deleting what the shop holds
// for a table and inserting the current rows again, one statement per row, each table in one
// transaction of the shop connection (a cancelled or abandoned table is rolled back whole); and the
// image uploads of the web publication to the shop's own FTP server.
namespace KWBMySQL {

// Values of the web publication, set by the publishing window from its fields: the local folder
// of the web images, and host, password and user of the shop's FTP server. The uploads change
// the folder (the "thumbs3" folder of SHOPCART_CARPETAIMG) and cut the host before its first "/".
inline QString gRutaImagenesWeb;
inline QString gFTPServidor;
inline QString gFTPClave;   // never logged or shown
inline QString gFTPUsuario;

// ODBC driver and port of the shop database: installation settings, "ZM400qt.INI" in the program
// folder, section "TiendaWeb", keys "DriverMySQL" and "PuertoMySQL"; the defaults when absent.
QString DriverMySQL();
int PuertoMySQL();

// The shop connection: one for the whole program, replaced at every ConectarMySQL; null before
// the first one (or when it could not be opened).
DbProviderPtr gCnnMySQL();

// The calling window of a synchronisation run, reached by name: a member left empty is a control
// the window does not have. The publishing window fills the ones it has.
struct VentanaSincronizacion {
    std::function<void(const QString& texto)> LblGrabado;               // caption, refreshed at once
    std::function<void(double porcentaje, const QString& texto)> PicMsg; // percentage bar (red)
    std::function<void(int indice, const QString& texto)> LblInfo;      // element of the label array
};

// Opens the shop connection (server, database, user, password; the fifth text is not used). A
// failure has been shown by the error treatment; the run started afterwards fails into the
// error box at its first statement.
void ConectarMySQL(const QString& Servidor, const QString& Base, const QString& Usuario, const QString& Clave,
                   const QString& Extra = QString());
void AbrirConexionMySQL(const QString& Servidor, const QString& Base, const QString& Usuario, const QString& Clave);
// The connection text of the shop database; the password part is masked unless ConClave.
QString CadenaConexionMySQL(const QString& Servidor, const QString& Base, const QString& Usuario,
                            const QString& Clave, bool ConClave);

// The synchronisation run. NroCatalogo blank: the full run (rubros, vendedores, clientes,
// articulos, precios; an empty IdLista becomes IDLISTA_ENVIAR_WEB, in the caller's variable too);
// otherwise the catalogue run (cuentas with the logo, the catalogue's articulos and rubros unless
// the shop is a point-of-sale terminal, catalogos). Tabla exactly "rubros", "clientes",
// "articulos" or "precios" sends that table alone, with LblInfo(Indice) as its label.
// Formulario may be null. True when every step landed; false when the run was left or a step's
// error was ignored or refused (what the other steps sent stays).
bool EnviarCatalogoWeb(QString& NroCatalogo, VentanaSincronizacion* Formulario, QString& Tabla, int& Indice,
                       QString& IdLista);

// The sale price of an article in a sale list, in the class ClasePrecioVenta (4 when blank); 0
// when the list has no row for it or the list is "||||".
Currency PrecioVentaArticulo(const QString& IdArticulo, const QString& IdLista);

// ---- values in shop statements ---------------------------------------------------------------------
// Text form: NULL for a Null value, else the text between apostrophes with every apostrophe
// doubled, and every backslash doubled too unless the shop connection's server reads backslashes
// as plain characters (its SQL mode holds NO_BACKSLASH_ESCAPES). Dates are written
// "YYYY-MM-DD HH:MM:SS".
QString TextoTienda(const QVariant& valor);
// Quoted form: as TextoTienda of a value that is never Null.
QString ComillasTienda(const QString& valor);
// Date form: "YYYY-MM-DD" in the text form; an empty or unreadable value has no date (NULL).
QString FechaTienda(const QVariant& valor);
// Whether the shop connection's server takes a backslash as an escape (true when it could not be
// asked: doubling is the form that can never end a literal).
bool BarraEsEscape();
// Number form: four-decimal fixed point with ".", no quotes, 0 for Null.
QString NumeroTienda(const QVariant& valor);

// ---- image uploads to the shop's FTP server ----------------------------------------------------------
// Archivos: entries 1 to the last are file names relative to the local folder (entry 0 unused).
// HayError: the job runner's result, set when no file went up.
void SubirImagenesWordPress(const QStringList& Archivos, bool& HayError);
void SubirImagenesWeb(const QStringList& Archivos, bool& HayError);

// The frame shared by the three uploads (KWBImgWeb's SubirImagenesArticulosWeb is the third).
enum class DestinoSubida { WordPress, Web, ArticulosWeb };
void SubirImagenesTienda(DestinoSubida Destino, const QStringList& Archivos, bool& HayError);

// The job runner of the FTP area: runs one job text (its keys DOWNLOAD, SERVER, USUARIO,
// PASSWORD, ARCHIVO, DIRWEB, DIRDESTINO ...) over the command list "ComandosI.txt" of
// CarpetaComandos (empty: the program folder). Resultado: set when no file was sent. The FTP area
// installs it; until then a job sends nothing and reports Resultado set.
using EjecutorTareaFTP = std::function<void(const QString& Tarea, bool& Resultado, QString& CarpetaComandos)>;
EjecutorTareaFTP InstalaEjecutorTareaFTP(EjecutorTareaFTP ejecutor);
void EjecutarTareaFTP(const QString& Tarea, bool& Resultado, QString& CarpetaComandos);

// The FTP job text of an upload ("DOWNLOAD=NO;SERVER=...;DIRDESTINO=...;").
QString TareaSubida(const QString& Servidor, const QString& Usuario, const QString& Clave, const QString& DirWeb,
                    const QString& DirDestino);
// The command list in the program folder; whether the FTP job runner is there (an upload without
// it tells the operator and sends nothing).
QString ArchivoComandos();
bool ClienteFTPInstalado();
// The local folder of the web images (gRutaImagenesWeb; a relative one is the program folder's),
// with its final separator.
QString CarpetaImagenesLocal();

// ---- text and file helpers ---------------------------------------------------------------------------
// Writes the text and CR LF (replacing the file when Sobrescribir, else appending).
void GrabarArchivoTexto(const QString& Archivo, const QString& Texto, bool Sobrescribir);
QString DevuelveTexto(const QString& Texto);
// Trimmed, normalised, with "_" in place of "/", " ", ",", ".", "%", "&" and "@".
QString LimpiarTextoWeb(const QString& Texto);

// ---- tests -------------------------------------------------------------------------------------------
// Replaces the opening of the shop connection (a stand-in database); the hook receives the
// connection parameters built from the arguments. Returns the previous hook.
using AperturaTienda = std::function<DbProviderPtr(const ConnectionParams& params)>;
AperturaTienda SetAperturaTienda(AperturaTienda apertura);
// Drops the connection and puts the publication values back to their start.
void ResetKWBMySQL();

} // namespace KWBMySQL
