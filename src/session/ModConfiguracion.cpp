#include "ModConfiguracion.h"

#include <array>

#include <QHash>
#include <QPair>
#include <QSet>

#include <optional>

#include "DB_Dll.h"
#include "ExtUtil.h"
#include "ModErrores.h"
#include "ModGlobal.h"
#include "Recordset.h"

namespace ModConfiguracion {

namespace {

// The connection's messages kept quiet while it lives (a read whose failure is no one's to see).
struct Callado {
    explicit Callado(DB_Dll& d) : db(d), antes(d.SinMensajes) { db.SinMensajes = true; }
    ~Callado() { db.SinMensajes = antes; }
    Callado(const Callado&) = delete;
    Callado& operator=(const Callado&) = delete;
    DB_Dll& db;
    bool antes;
};

const QString kTablaPorDefecto = QStringLiteral("TA_CONFIGURACION");
const QString kGrupoGeneral = QStringLiteral("DATOS");

// The cache exists only once created (only the sales programs create it).
std::optional<QHash<QString, QPair<QString, QString>>>& cache()
{
    static std::optional<QHash<QString, QPair<QString, QString>>> c;
    return c;
}

// The start's reading (CfgLecturaArranque): every row of the table, by group and key and by key
// alone (the first row of a key, as a read without a group finds it), read once.
struct LecturaArranque {
    bool activa = false;
    bool leida = false;
    QString de; // the database and table it was read from
    QHash<QString, QPair<QString, QString>> porGrupo; // "GRUPO|CLAVE"
    QHash<QString, QPair<QString, QString>> porClave; // "CLAVE"
    QSet<QString> aparte; // keys read from the database: too long to be kept, or written since
};

LecturaArranque& arranque()
{
    static LecturaArranque a;
    return a;
}

LogRendimientoHook& logHook()
{
    static LogRendimientoHook h;
    return h;
}

void logRendimiento(const QString& etiqueta, const QString& detalle)
{
    if (logHook()) logHook()(etiqueta, detalle);
}

void tablaPorDefecto()
{
    if (gTablaConfiguracion.trimmed().isEmpty()) gTablaConfiguracion = kTablaPorDefecto;
}

bool esGrupoGeneral(const QString& grupo)
{
    return grupo.compare(kGrupoGeneral, Qt::CaseInsensitive) == 0;
}

// A field's value through the shared helper: never Null.
QString valorCampo(const QVariant& v)
{
    return gExtUtil().ValorCampoTexto(v);
}

QString valorCampo(const RecordsetPtr& rs, const QString& campo)
{
    return valorCampo(rs->field(campo));
}

// A stored value as it is, blanks around it kept (class names, colours); Null and a value of blanks
// alone read empty. Callers trim where the value is a word to compare.
QString valorGuardado(const RecordsetPtr& rs, const QString& campo)
{
    const QVariant v = rs->field(campo);
    if (!v.isValid() || v.isNull()) return QString();
    const QString t = v.toString();
    return t.trimmed().isEmpty() ? QString() : (v.typeId() == QMetaType::QString ? t : valorCampo(v));
}

// "[FECHA DESDE]" and "[FECHA HASTA]" are read with the whole statement upper-cased.
QString ajustaFecha(const QString& clave, const QString& sql)
{
    const QString c = clave.trimmed();
    if (c.compare(QLatin1String("[FECHA DESDE]"), Qt::CaseInsensitive) == 0
        || c.compare(QLatin1String("[FECHA HASTA]"), Qt::CaseInsensitive) == 0)
        return sql.toUpper();
    return sql;
}

// What the answer of the error treatment asks for.
enum class Seguir { Reintentar, Siguiente, Salir };

Seguir trata(const ProgramError& e, const QString& rutina, bool permiteReintento)
{
    const int r = ModErrores::TratamientoErroresComun(e, 18, rutina);
    if (r == 4 && permiteReintento) return Seguir::Reintentar;
    if (r == 5) return Seguir::Siguiente;
    return Seguir::Salir;
}

// Runs the steps of one routine under its error treatment: Ignore goes on with the next step,
// Retry (where the routine honours it) runs the failing step again, any other answer leaves.
// Returns false when the routine was left.
template <class F> bool ejecutaPaso(const QString& rutina, bool permiteReintento, F&& paso)
{
    for (;;) {
        try {
            paso();
            return true;
        } catch (const ProgramTerminated&) {
            throw;
        } catch (...) {
            const Seguir s = trata(ToProgramError(std::current_exception(), rutina), rutina, permiteReintento);
            if (s == Seguir::Reintentar) continue;
            return s == Seguir::Siguiente;
        }
    }
}

// The steps are called in place, in their order, with no function object made for each: a
// configuration read is two of them.
template <class... F> bool ejecutaPasos(const QString& rutina, bool permiteReintento, F&&... pasos)
{
    return (ejecutaPaso(rutina, permiteReintento, pasos) && ...);
}

// The recordset the data layer left closed after a failure it has already reported.
bool abierto(const RecordsetPtr& rs)
{
    return rs && rs->isOpen();
}

// Shared by Cfg and CfgKX: the read of VALOR / valoraux.
struct Lectura {
    bool salio = false;
    bool fila = false;
    QString valor;
    QString aux;
};

Lectura leeClave(DB_Dll& db, const QString& sql, const QString& rutina, bool permiteReintento, bool comoEsta = false)
{
    Lectura l;
    RecordsetPtr rs;
    QString sentencia = sql;
    const bool completo = ejecutaPasos(rutina, permiteReintento,
        [&] { db.AbrirRecordset(sentencia, rs, nullptr, 0, 1, -1, true); },
        [&] {
            if (!abierto(rs)) {
                l.salio = true; // the data layer reported the failure; nothing to read
                return;
            }
            if (rs->eof()) {
                l.valor = QStringLiteral(" ");
                l.aux.clear();
            } else {
                l.fila = true;
                l.valor = comoEsta ? valorGuardado(rs, QStringLiteral("Valor")) : valorCampo(rs, QStringLiteral("Valor"));
                l.aux = comoEsta ? valorGuardado(rs, QStringLiteral("ValorAux")) : valorCampo(rs, QStringLiteral("ValorAux"));
            }
        });
    if (rs && rs->isOpen()) db.CierraRecordset(rs);
    if (!completo) l.salio = true;
    return l;
}

} // namespace

namespace {

// The start's reading, read now when it was not (or was read from another database or table).
// False when the key is to be read from the database.
bool leeDeArranque(DB_Dll& db, const QString& Clave, const QString& Grupo, QString& valor, QString& aux)
{
    LecturaArranque& a = arranque();
    const QString de = db.gServidor + QLatin1Char('|') + db.gDBName + QLatin1Char('|') + gTablaConfiguracion.trimmed().toUpper();
    if (!a.leida || a.de != de) {
        a.leida = false;
        a.porGrupo.clear();
        a.porClave.clear();
        a.aparte.clear();
        RecordsetPtr rs;
        const QString sql = QStringLiteral("SELECT CLAVE, GRUPO, VALOR, VALORAUX, CASE WHEN DATALENGTH(VALOR) > 8000 OR "
                                           "DATALENGTH(VALORAUX) > 8000 THEN 1 ELSE 0 END AS Excedido FROM ")
                            + gTablaConfiguracion + QStringLiteral(" with(nolock)");
        {
            // A failure here is no one's to see: the reads go to the database one by one, as before.
            const Callado callado(db);
            try {
                db.AbrirRecordset(sql, rs, nullptr, 0, 1, -1, true);
            } catch (const ProgramTerminated&) {
                throw;
            } catch (...) {
                rs.reset();
            }
        }
        if (!abierto(rs)) {
            a.activa = false;
            return false;
        }
        for (; !rs->eof(); rs->moveNext()) {
            const QString clave = valorCampo(rs, QStringLiteral("Clave")).trimmed().toUpper();
            if (rs->field(QStringLiteral("Excedido")).toInt() == 1) {
                a.aparte.insert(clave);
                continue;
            }
            const auto par = qMakePair(valorCampo(rs, QStringLiteral("Valor")), valorCampo(rs, QStringLiteral("ValorAux")));
            const QString grupo = valorCampo(rs, QStringLiteral("Grupo")).trimmed().toUpper();
            if (!a.porClave.contains(clave)) a.porClave.insert(clave, par);
            const QString k = grupo + QLatin1Char('|') + clave;
            if (!a.porGrupo.contains(k)) a.porGrupo.insert(k, par);
        }
        db.CierraRecordset(rs);
        a.leida = true;
        a.de = de;
    }
    const QString clave = Clave.trimmed().toUpper();
    if (a.aparte.contains(clave)) return false;
    const auto& tabla = esGrupoGeneral(Grupo) ? a.porClave : a.porGrupo;
    const auto it = tabla.constFind(esGrupoGeneral(Grupo) ? clave : Grupo.trimmed().toUpper() + QLatin1Char('|') + clave);
    if (it == tabla.constEnd()) {
        valor = QStringLiteral(" ");
        aux.clear();
    } else {
        valor = it->first;
        aux = it->second;
    }
    return true;
}

} // namespace

void CfgLecturaArranque(bool activa)
{
    LecturaArranque& a = arranque();
    a = LecturaArranque{};
    a.activa = activa;
}

bool CfgLecturaArranqueActiva()
{
    return arranque().activa;
}

// ---- reads -------------------------------------------------------------------------------------

QString Cfg(const QString& Clave, QString* ValorAux, const QString& Grupo)
{
    DB_Dll& db = ModGlobal::gDB();
    if (!db.gOpenFlag) return QString();
    tablaPorDefecto();

    if (CfgCacheActiva()) {
        QString v, a;
        if (CfgCacheLeer(Clave, v, a, Grupo)) {
            if (ValorAux) *ValorAux = a;
            return v;
        }
    }
    if (arranque().activa) {
        QString v, a;
        if (leeDeArranque(db, Clave, Grupo, v, a)) {
            if (Clave.compare(QLatin1String("THEME"), Qt::CaseInsensitive) == 0 && v.trimmed().isEmpty())
                v = QStringLiteral("1");
            if (ValorAux) *ValorAux = a;
            return v;
        }
    }

    // The statement of a key is the same at every read: the last few are kept with what made them.
    struct Hecha {
        QString tabla, clave, grupo, sql;
    };
    static std::array<Hecha, 8> hechas;
    static size_t siguiente = 0;
    const Hecha* hecha = nullptr;
    for (const Hecha& h : hechas)
        if (!h.sql.isEmpty() && h.clave == Clave && h.grupo == Grupo && h.tabla == gTablaConfiguracion) {
            hecha = &h;
            break;
        }
    if (!hecha) {
        QString sql = QStringLiteral("SELECT VALOR, valoraux FROM ") + gTablaConfiguracion
                      + QStringLiteral(" with(nolock) WHERE CLAVE = ") + DB_Dll::SQLValue(Clave.trimmed(), QStringLiteral("'"));
        if (!esGrupoGeneral(Grupo)) sql += QStringLiteral(" AND GRUPO = ") + DB_Dll::SQLValue(Grupo, QStringLiteral("'"));
        Hecha& nueva = hechas[siguiente++ % hechas.size()];
        nueva = {gTablaConfiguracion, Clave, Grupo, ajustaFecha(Clave, sql)};
        hecha = &nueva;
    }

    const QString sql = hecha->sql;
    Lectura l = leeClave(db, sql, QStringLiteral("Cfg"), false);
    if (l.salio) return QString();

    if (Clave.compare(QLatin1String("THEME"), Qt::CaseInsensitive) == 0 && l.valor.trimmed().isEmpty())
        l.valor = QStringLiteral("1");
    if (ValorAux) *ValorAux = l.aux;
    if (CfgCacheActiva()) CfgCacheGuardar(Clave, l.valor, l.aux, Grupo);
    return l.valor;
}

QString CfgGuardado(const QString& Clave, const QString& Grupo)
{
    DB_Dll& db = ModGlobal::gDB();
    if (!db.gOpenFlag) return QString();
    tablaPorDefecto();
    QString sql = QStringLiteral("SELECT VALOR, valoraux FROM ") + gTablaConfiguracion
                  + QStringLiteral(" with(nolock) WHERE CLAVE = ") + DB_Dll::SQLValue(Clave.trimmed(), QStringLiteral("'"));
    if (!esGrupoGeneral(Grupo)) sql += QStringLiteral(" AND GRUPO = ") + DB_Dll::SQLValue(Grupo, QStringLiteral("'"));
    const Lectura l = leeClave(db, sql, QStringLiteral("Cfg"), false, true);
    return l.salio ? QString() : l.valor;
}

QString CfgAux(const QString& Clave, const QString& Valor)
{
    DB_Dll& db = ModGlobal::gDB();
    tablaPorDefecto();
    QString sql = QStringLiteral("SELECT VALOR, valoraux FROM ") + gTablaConfiguracion
                  + QStringLiteral(" with(nolock) WHERE CLAVE = ") + DB_Dll::SQLValue(Clave.trimmed(), QStringLiteral("'"));
    if (!Valor.isEmpty()) sql += QStringLiteral(" AND VALOR = ") + DB_Dll::SQLValue(Valor, QStringLiteral("'"));
    sql = ajustaFecha(Clave, sql);

    RecordsetPtr rs;
    QString resultado;
    const bool completo = ejecutaPasos(QStringLiteral("CfgAux"), false,
        [&] { db.AbrirRecordset(sql, rs, nullptr, 0, 1, -1, true); },
        [&] {
            if (!abierto(rs)) return;
            resultado = rs->eof() ? QStringLiteral(" ") : valorCampo(rs, QStringLiteral("Valoraux"));
        });
    if (rs && rs->isOpen()) db.CierraRecordset(rs);
    return completo ? resultado : QString();
}

QString CfgKX(const QString& Clave, QString* ValorAux)
{
    DB_Dll& db = ModGlobal::gDBEstadisticas();
    QString sql = QStringLiteral("SELECT VALOR, valoraux FROM ") + kTablaPorDefecto
                  + QStringLiteral(" with(nolock) WHERE CLAVE = ") + DB_Dll::SQLValue(Clave.trimmed(), QStringLiteral("'"));
    sql = ajustaFecha(Clave, sql);

    Lectura l = leeClave(db, sql, QStringLiteral("CfgKX"), true);
    if (l.salio) return QString();
    if (Clave.compare(QLatin1String("THEME"), Qt::CaseInsensitive) == 0 && l.valor.trimmed().isEmpty())
        l.valor = QStringLiteral("1");
    if (ValorAux) *ValorAux = l.aux;
    return l.valor;
}

// ---- writes ------------------------------------------------------------------------------------

namespace {

// The write shared by GrabaCfg and GrabaCfgKX. The row is looked up by the key as it is stored
// (trimmed, upper case), so a key typed with blanks around it updates its own row.
void grabaEn(DB_Dll& db, const QString& tabla, const QString& rutina, const QString& Clave, const QVariant& Valor,
             const QString& ValorAux, bool PoliticaNegocio, const QString& Grupo, bool Recortar, bool Borrar,
             bool filtraGrupo, bool recortaAuxSiempre)
{
    const QString claveGuardada = Clave.trimmed().toUpper();
    QString sql = QStringLiteral("SELECT * FROM ") + tabla + QStringLiteral(" WHERE CLAVE = ")
                  + DB_Dll::SQLValue(claveGuardada, QStringLiteral("'"));
    if (filtraGrupo && !esGrupoGeneral(Grupo))
        sql += QStringLiteral(" AND GRUPO = ") + DB_Dll::SQLValue(Grupo, QStringLiteral("'"));

    RecordsetPtr rs;
    bool terminado = false; // nothing more to write (deleted, or nothing to delete)
    bool nueva = false;     // the key had no row: one is added
    ejecutaPasos(rutina, true,
        [&] { db.AbrirRecordset(sql, rs, db.gCnn, 2, 3, -1, true); },
        [&] {
            // A failure of the open has been reported by the data layer; nothing to write on.
            if (!abierto(rs)) {
                terminado = true;
                return;
            }
            if (rs->eof()) {
                if (Borrar) {
                    terminado = true;
                    return;
                }
                rs->addNew();
                nueva = true;
            } else if (Borrar) {
                rs->deleteCurrent();
                terminado = true;
            }
        },
        [&] {
            if (terminado) return;
            QString valor = valorCampo(Valor);
            if (Recortar) valor = valor.trimmed();
            const QString aux = (Recortar || recortaAuxSiempre) ? ValorAux.trimmed() : ValorAux;
            // A row that already holds every value, as stored, is not written again (a save that
            // sets the same mark each time writes nothing for it).
            if (!nueva) {
                auto igual = [&](const char* campo, const QString& v) {
                    const QVariant g = rs->field(QString::fromLatin1(campo));
                    return !g.isNull() && g.toString() == v;
                };
                const QVariant politica = rs->field(QStringLiteral("PoliticaNegocio"));
                if (igual("Grupo", Grupo) && igual("Clave", claveGuardada) && igual("valor", valor) && !politica.isNull()
                    && (politica.toLongLong() != 0) == PoliticaNegocio && (ValorAux.isEmpty() || igual("ValorAux", aux))) {
                    terminado = true;
                    return;
                }
            }
            rs->setField(QStringLiteral("Grupo"), Grupo);
            rs->setField(QStringLiteral("Clave"), claveGuardada);
            rs->setField(QStringLiteral("valor"), valor);
            rs->setField(QStringLiteral("PoliticaNegocio"), PoliticaNegocio);
            // An empty auxiliary value keeps the stored one.
            if (!ValorAux.isEmpty()) rs->setField(QStringLiteral("ValorAux"), aux);
        },
        [&] {
            if (terminado) return;
            // In a transaction of its own where none is open: it takes the write lock as it begins,
            // so that another station holding the file is waited for in view and asked about after
            // the installation's wait, as every save is (alone, the write waited the whole command
            // time-out without a word).
            DbProvider* c = db.gCnn.get();
            const bool propia = c && c->isOpen() && !c->inTransaction();
            if (propia) c->beginTransaction();
            try {
                rs->update();
                if (propia) c->commitTransaction();
            } catch (...) {
                if (propia && c->isOpen() && c->inTransaction()) RunIgnoringErrors({[&] { c->rollbackTransaction(); }});
                throw;
            }
        });
    if (rs && rs->isOpen()) {
        try {
            db.CierraRecordset(rs);
        } catch (...) {
        }
    }
}

} // namespace

void GrabaCfg(const QString& Clave, const QVariant& Valor, const QString& ValorAux, bool PoliticaNegocio,
              const QString& Grupo, bool Recortar, bool Borrar)
{
    tablaPorDefecto();
    DB_Dll& db = ModGlobal::gDB();
    grabaEn(db, gTablaConfiguracion, QStringLiteral("GrabaCfg"), Clave, Valor, ValorAux, PoliticaNegocio, Grupo,
            Recortar, Borrar, true, false);
    CfgCacheQuitar(Clave, Grupo);
    if (arranque().activa) arranque().aparte.insert(Clave.trimmed().toUpper());
}

void GrabaCfgKX(const QString& Clave, const QVariant& Valor, const QString& ValorAux, bool PoliticaNegocio,
                const QString& Grupo, bool Recortar)
{
    DB_Dll& db = ModGlobal::gDBEstadisticas();
    grabaEn(db, kTablaPorDefecto, QStringLiteral("GrabaCfgKX"), Clave, Valor, ValorAux, PoliticaNegocio, Grupo,
            Recortar, false, false, true);
}

// ---- cache -------------------------------------------------------------------------------------

bool CfgCacheActiva()
{
    static const QStringList programasVenta = {
        QStringLiteral("Gastrel"), QStringLiteral("FS_Gastrel"), QStringLiteral("FS_GastrelH"),
        QStringLiteral("Morvisk"), QStringLiteral("MorviskG"),   QStringLiteral("MorviskGEP"),
        QStringLiteral("Tembrix")};
    // Asked before every configuration read: worked out again only when the name changes.
    static QString nombre;
    static bool visto = false;
    static bool activa = false;
    const QString actual = ModGlobal::NombreEjecutable();
    if (!visto || actual != nombre) {
        visto = true;
        nombre = actual;
        activa = programasVenta.contains(actual.toUpper(), Qt::CaseInsensitive);
    }
    return activa;
}

QString CfgCacheClave(const QString& Clave, const QString& Grupo)
{
    tablaPorDefecto();
    return gTablaConfiguracion.trimmed().toUpper() + QLatin1Char('|') + Grupo.trimmed().toUpper() + QLatin1Char('|')
           + Clave.trimmed().toUpper();
}

void CfgCacheCrear()
{
    if (!cache()) cache().emplace();
}

bool CfgCacheLeer(const QString& Clave, QString& Valor, QString& ValorAux, const QString& Grupo)
{
    CfgCacheCrear();
    const auto it = cache()->constFind(CfgCacheClave(Clave, Grupo));
    if (it == cache()->constEnd()) return false;
    Valor = it->first;
    ValorAux = it->second;
    return true;
}

void CfgCacheGuardar(const QString& Clave, const QString& Valor, const QString& ValorAux, const QString& Grupo)
{
    CfgCacheCrear();
    cache()->insert(CfgCacheClave(Clave, Grupo), qMakePair(Valor, ValorAux));
}

void CfgCacheQuitar(const QString& Clave, const QString& Grupo)
{
    if (!cache()) return;
    if (Clave.trimmed().isEmpty()) {
        cache()->clear();
        gCacheConfiguracionCargada = false;
        return;
    }
    cache()->remove(CfgCacheClave(Clave, Grupo));
}

int CfgCacheEntradas()
{
    return cache() ? int(cache()->size()) : 0;
}

bool CfgCacheExiste()
{
    return bool(cache());
}

void CfgCachePrecargarConfiguracion(bool Forzar)
{
    if (!CfgCacheActiva()) return;
    DB_Dll& db = ModGlobal::gDB();
    if (!db.gOpenFlag) return;
    tablaPorDefecto();
    CfgCacheCrear();
    if (gCacheConfiguracionCargada && !Forzar) return;

    RecordsetPtr rs;
    try {
        cache()->clear();
        QString sql = QStringLiteral(
                          "SELECT CLAVE, GRUPO, CASE WHEN DATALENGTH(VALOR) > 8000 THEN NULL ELSE VALOR END AS VALOR, "
                          "CASE WHEN DATALENGTH(VALORAUX) > 8000 THEN NULL ELSE VALORAUX END AS VALORAUX, "
                          "CASE WHEN DATALENGTH(VALOR) > 8000 OR DATALENGTH(VALORAUX) > 8000 THEN 1 ELSE 0 END AS "
                          "Excedido, DATALENGTH(VALOR) AS BytesValor, DATALENGTH(VALORAUX) AS BytesValorAux FROM ")
                      + gTablaConfiguracion + QStringLiteral(" with(nolock)");
        {
            // The preload never shows errors; the performance log gets them.
            const Callado callado(db);
            db.AbrirRecordset(sql, rs, nullptr, 0, 1, -1, true);
        }
        if (!abierto(rs))
            throw db.UltimoError.number() != 0 ? db.UltimoError
                                               : ProgramError(3704, QStringLiteral("No se pudo leer la configuracion."),
                                                              QStringLiteral("CfgCachePrecargarConfiguracion"), sql);
        int excedidas = 0;
        while (!rs->eof()) {
            QString grupo = valorCampo(rs, QStringLiteral("Grupo")).trimmed();
            if (grupo.isEmpty()) grupo = kGrupoGeneral;
            const QVariant excedido = rs->field(QStringLiteral("Excedido"));
            if (excedido.toInt() != 1) {
                CfgCacheGuardar(valorCampo(rs, QStringLiteral("Clave")), valorCampo(rs, QStringLiteral("valor")),
                                valorCampo(rs, QStringLiteral("ValorAux")), grupo);
            } else {
                ++excedidas;
                logRendimiento(QStringLiteral("CfgCachePrecargarConfiguracion clave excedida, no se cachea"),
                               QStringLiteral("Clave=") + valorCampo(rs, QStringLiteral("Clave"))
                                   + QStringLiteral(" Grupo=") + grupo + QStringLiteral(" BytesValor=")
                                   + valorCampo(rs, QStringLiteral("BytesValor")) + QStringLiteral(" BytesValorAux=")
                                   + valorCampo(rs, QStringLiteral("BytesValorAux")));
            }
            rs->moveNext();
        }
        db.CierraRecordset(rs);
        gCacheConfiguracionCargada = true;
        logRendimiento(QStringLiteral("CfgCachePrecargarConfiguracion"),
                       QStringLiteral("Claves=") + QString::number(CfgCacheEntradas()) + QStringLiteral(" Excedidas=")
                           + QString::number(excedidas));
    } catch (const ProgramTerminated&) {
        throw;
    } catch (...) {
        const ProgramError e = ToProgramError(std::current_exception(), QStringLiteral("CfgCachePrecargarConfiguracion"));
        if (rs && rs->isOpen()) rs->close();
        logRendimiento(QStringLiteral("CfgCachePrecargarConfiguracion error"),
                       QStringLiteral("Err=") + QString::number(e.number()) + QLatin1Char(' ') + e.description());
    }
}

LogRendimientoHook SetLogRendimientoHook(LogRendimientoHook hook)
{
    LogRendimientoHook old = std::move(logHook());
    logHook() = std::move(hook);
    return old;
}

void ResetModConfiguracion()
{
    arranque() = LecturaArranque{};
    gTablaConfiguracion.clear();
    gCacheConfiguracionCargada = false;
    cache().reset();
}

} // namespace ModConfiguracion
