#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class Recordset;

// Free article codes, the supplier cost list, the default-size test, file fields and the joined
// payment description.
namespace ModCodigos {

// Why the last free-code search failed; empty after a search without trouble.
extern QString gErrorCodigoLibre;

// The next free numeric article code after the codes in use (from Inicio on); empty when none.
QString BuscaCodigoLibre(double Inicio = 0);
QString BuscaNumeroLibre(double Inicio);
// The code text of a number: zero-filled to "ART_AnchoCodigo" when "ART_RellenarCodigo" is "SI".
QString FormatoCodigoLibre(double Numero);
// True when the code is taken, or cannot be checked.
bool CodigoEnUso(const QString& Codigo);

// Records the article's cost in the supplier's purchase list (created when the supplier has
// none), header and row in one transaction. True and Mensaje "OK" when the row was written.
// IdArticulo and CodigoArtProveedor come back trimmed and fitted to 25, Cuenta trimmed.
bool ActualizaListaCostoProveedor(QString& IdArticulo, QString& Costo, QString& Cuenta, QString& CodigoArtProveedor,
                                  const QString& Moneda, QString& Mensaje, bool ListaRequerida);

// The purchase list of a supplier account as its row in VT_PROVEEDORES names it (idLista, trimmed)
// and the supplier's name; false (both empty) when the account is no supplier with a list of its own.
bool ListaDelProveedor(const QString& Cuenta, QString& IdLista, QString& Nombre);
// The statement that writes an article's row in a supplier's purchase list (kind "C", no VAT): the
// list fitted to 4, the article and the supplier's code to 25, the currency to 4. Empty when it
// cannot be built.
QString FilaListaProveedor(const QString& IdLista, const QString& Nombre, const QString& IdArticulo, const QString& Costo,
                           const QString& Moneda, const QString& Cuenta, const QString& CodigoArtProveedor);

// True when any article carries a default size.
bool UsaTalleDefault();
// The rows UsaTalleDefault looks for (a WHERE clause's condition of V_MA_ARTICULOS).
QString CondicionTalleDefault();

// The whole file into a binary field of the current row (nothing for an empty or unreadable file).
void CargaArchivoEnCampo(Recordset& Registros, const QString& Campo, const QString& Ruta);
// The file into a binary field in chunks: the remainder of 1024 first, then the 1024-byte blocks.
void CargaArchivoEnCampoPorBloques(Recordset& Registros, const QString& Campo, const QString& Ruta);
// The same chunks handed to a writer (the first one replaces the field's value, the next append).
void CargaArchivoPorBloques(const QString& Ruta, const std::function<void(const QByteArray&)>& AppendChunk);

// "first | second", or the second alone when the first is empty or "1"; at most 200 characters.
QString UneDescripcion(const QString& Texto1, const QString& Texto2);

void Reset();

} // namespace ModCodigos
