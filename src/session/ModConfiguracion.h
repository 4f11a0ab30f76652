#pragma once

#include <QString>
#include <QVariant>

#include <functional>

// The configuration store over TA_CONFIGURACION (main database) and its copy in the statistics
// database, with the in-memory cache that only the suite's sales programs switch on.
//
// A read gives the stored text, one blank when the key has no row, and the empty text when the
// main connection is closed or an error was not ignored.
namespace ModConfiguracion {

// Name of the configuration table that Cfg, CfgAux, GrabaCfg and the cache use; a blank one
// becomes "TA_CONFIGURACION".
inline QString gTablaConfiguracion;
// The whole table has been preloaded into the cache.
inline bool gCacheConfiguracionCargada = false;

// The value of Clave. ValorAux (when given) receives the auxiliary value. Group "DATOS" (any
// case) finds the key in any group.
QString Cfg(const QString& Clave, QString* ValorAux = nullptr, const QString& Grupo = QStringLiteral("DATOS"));
// The auxiliary value of Clave (of the row whose VALOR is Valor, when Valor is not empty).
// The value as stored, blanks around it kept (names and colours the sheet uses as they are); Null
// or blanks alone read empty, no row one blank. Read afresh, past the cache.
QString CfgGuardado(const QString& Clave, const QString& Grupo = QStringLiteral("DATOS"));
QString CfgAux(const QString& Clave, const QString& Valor = QString());
// Writes (or, with Borrar, deletes) the key's row. The key is stored trimmed and upper-cased and
// the row is looked up by that form. A write the database refuses goes to the error treatment.
void GrabaCfg(const QString& Clave, const QVariant& Valor, const QString& ValorAux = QString(),
              bool PoliticaNegocio = false, const QString& Grupo = QStringLiteral("DATOS"), bool Recortar = true,
              bool Borrar = false);
// The same over the statistics database's table (no group condition, no cache).
QString CfgKX(const QString& Clave, QString* ValorAux = nullptr);
void GrabaCfgKX(const QString& Clave, const QVariant& Valor, const QString& ValorAux = QString(),
                bool PoliticaNegocio = false, const QString& Grupo = QStringLiteral("DATOS"), bool Recortar = true);

// ---- the start's reading -------------------------------------------------------------------------
// From the program's start to its first page the configuration is read whole, with one statement
// at its first read, and the start's reads (Cfg) are answered from what it read: a key without a
// row reads as one without a row does. A key the start writes (GrabaCfg) is read from the database
// again. Switched off, every read goes to the database as before.
void CfgLecturaArranque(bool activa);
bool CfgLecturaArranqueActiva();

// ---- cache -------------------------------------------------------------------------------------
// Reads the whole table into the cache (sales programs only); Forzar reloads a loaded cache.
void CfgCachePrecargarConfiguracion(bool Forzar);
// True when the running executable (ModGlobal::NombreEjecutable) is one of the sales programs.
bool CfgCacheActiva();
QString CfgCacheClave(const QString& Clave, const QString& Grupo);
void CfgCacheCrear();
bool CfgCacheLeer(const QString& Clave, QString& Valor, QString& ValorAux, const QString& Grupo);
void CfgCacheGuardar(const QString& Clave, const QString& Valor, const QString& ValorAux, const QString& Grupo);
// An empty key empties the whole cache.
void CfgCacheQuitar(const QString& Clave, const QString& Grupo);
// Entries in the cache (0 when it was never created).
int CfgCacheEntradas();
bool CfgCacheExiste();

// The performance log the preload reports to (label, detail). It writes nothing unless a hook is
// installed; tests install one to read the reports.
using LogRendimientoHook = std::function<void(const QString& etiqueta, const QString& detalle)>;
LogRendimientoHook SetLogRendimientoHook(LogRendimientoHook hook);

// Back to the start: table name blank, no cache.
void ResetModConfiguracion();

} // namespace ModConfiguracion
